// The program's open files: file numbers #1 to #10 on drive A: files and
// the COM ports, OPEN, CLOSE, SEEK, PRINT #'s output, INPUT # and LINE
// INPUT #, and INPUT$, EOF, LOC and LOF. A disk file's position and size
// are kept here, so reads and writes mix in any order and EOF follows
// from them alone.

#include "interpreter/files.h"
#include <algorithm>
#include "environment/status_bar.h"
#include "hardware/serial_terminal_window.h"
#include "hardware/com_ports.h"
#include "hardware/drive.h"
#include "interpreter/calls.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/immediate.h"
#include "interpreter/number_format.h"
#include "interpreter/numeric.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace tarvelo {

// Serves the file statements and functions from one table of records indexed directly by file
// number, so slot 0 goes unused. A handler parses its operands from the scan text, with errors
// left in error_flag, then works on the record, whose file_kind (0 closed, 1 disk, 2 COM) picks
// the path. Disk transfers pass an explicit offset and update position and size in the record; COM
// transfers use buffers kept per port. com_file_number maps a port back to its file number, so
// opening and closing must change it together with the record.
std::array<FileRecord, 11> file_table{};

// Values start at 1 so that 0 can mean "no mode read". Their order must match the word list in
// read_open_mode, which is indexed by mode - 1.
enum FileMode { mode_input = 1, mode_output, mode_append, mode_random };

// A COM read that finds no whole line tries again this often.
static constexpr int64_t com_retry_ms = 20;

static QString number_text(int64_t n) { return QString::number(n); }

// There is no range check here: callers must already know n is 1 to 10, or the index leaves the
// table.
static FileRecord& record_of(int64_t n) { return file_table[static_cast<size_t>(n)]; }

// True means the error is already raised and the caller only has to return. Where it is called
// matters: OPEN and SEEK ask before acting, CLOSE and INPUT # only after their work is done.
static bool trailing_text_refused() {
  if (at_end_of_statement()) return false;
  raise_syntax_error();
  return true;
}

// The "#" is optional. Evaluating and rounding can each raise an error, so error_flag is tested
// after both. 0 can never be a valid file number, so it serves as the failure result.
int64_t read_file_number() {
  accept_token('#');
  double value = evaluate_number();
  if (error_flag) return 0;
  int64_t n = rounded_integer(value);
  if (error_flag) return 0;
  if (n < 1 || n > 10) {
    raise_error(QStringLiteral("File number must be 1 to 10"));
    return 0;
  }
  return n;
}

// A 0 from read_file_number already has its error raised, so it is passed on without raising a
// second one.
int64_t read_open_file_number() {
  int64_t n = read_file_number();
  if (n == 0) return 0;
  if (record_of(n).file_kind == 0) {
    raise_error(QStringLiteral("File number #") + number_text(n) + QStringLiteral(" is not open"));
    return 0;
  }
  return n;
}

// Raises nothing: a number outside 1 to 10 gives 0, the same as a closed one, so callers may pass
// an unchecked number.
int64_t file_kind_of(int64_t file_number) {
  if (file_number < 1 || file_number > 10) return 0;
  return record_of(file_number).file_kind;
}

// ---- OPEN, CLOSE, SEEK ------------------------------------------------

// COM1 or COM2, alone or followed by ":" and settings; 0 for a file name.
static int com_port_named(const QString& name) {
  // "com1:9600" becomes "COM1:9600" and gives 1. "COM10" gives 0 because its fifth character is
  // not ":", and so is opened as a file name. The size test has to come before text[3] is read.
  const QString text = name.trimmed().toUpper();
  if (text.size() < 4 || !text.startsWith(QStringLiteral("COM"))) return 0;
  if (text[3] != u'1' && text[3] != u'2') return 0;
  if (text.size() > 4 && text[4] != u':') return 0;
  return text[3] == u'1' ? 1 : 2;
}

static int read_open_mode() {
  if (!accept_keyword(QStringLiteral("FOR"))) {
    raise_error(QStringLiteral("Expected FOR INPUT, OUTPUT, APPEND or RANDOM"));
    return 0;
  }
  static const char* const words[] = {"INPUT", "OUTPUT", "APPEND", "RANDOM"};
  for (int mode = mode_input; mode <= mode_random; ++mode)
    if (accept_keyword(QString::fromLatin1(words[mode - 1]))) return mode;
  raise_error(QStringLiteral("Expected INPUT, OUTPUT, APPEND or RANDOM"));
  return 0;
}

static void open_com_port(int64_t n, int port, const QString& spec) {
  // A port belongs to one file number at a time, since com_file_number has room for only one
  // owner.
  if (com_file_number[static_cast<size_t>(port)] != 0) {
    raise_error(QStringLiteral("COM") + number_text(port) + QStringLiteral(" is already open"));
    return;
  }
  com_file_number[static_cast<size_t>(port)] = n;
  // Both buffers are emptied so that characters left from an earlier use of the port are neither
  // read nor sent under the new file number.
  com_receive_buffer[static_cast<size_t>(port)].clear();
  com_transmit_buffer[static_cast<size_t>(port)].clear();
  FileRecord& record = record_of(n);
  record = FileRecord();
  record.file_kind = 2;
  record.com_port = port;
  serial_terminal_log(port, QStringLiteral("*"),
                      QStringLiteral("opened as #") + number_text(n) + QStringLiteral("   (") + spec.trimmed() +
                          QStringLiteral(")"));
  show_serial_terminal(1, 0);
}

static void open_disk_file(int64_t n, int mode, const QString& name) {
  // The path conversion can raise an error of its own, so error_flag is tested before anything is
  // opened.
  const QString pc = drive_path_to_pc_path(name);
  if (error_flag) return;
  int64_t handle = 0;
  if (mode == mode_input) {
    // For INPUT, a path of any other kind leaves handle at 0 and ends in the same "File not found"
    // as a failed open.
    if (path_kind(pc) == 1) handle = open_data_file(pc, data_file_read_only);
    if (handle == 0) {
      raise_error(QStringLiteral("File not found: ") + name);
      return;
    }
  } else {
    // Only OUTPUT discards the old contents; APPEND and RANDOM both open the file with its
    // contents kept.
    handle = open_data_file(pc, mode == mode_output ? data_file_truncate : data_file_read_write);
    if (handle == 0) {
      raise_error(QStringLiteral("Cannot open ") + name);
      return;
    }
  }
  // The record is filled only once a handle exists, so a failed OPEN leaves the file number closed
  // and free to use.
  FileRecord& record = record_of(n);
  record = FileRecord();
  record.file_kind = 1;
  record.file_handle = handle;
  record.file_mode = mode;
  // A negative size is taken as an empty file. Position counts from 0: appending to a file of 120
  // bytes starts at 120, which LOC reports as 121.
  record.size = std::max<int64_t>(0, data_file_size(handle));
  record.position = mode == mode_append ? record.size : 0;
}

void open_command(const QString& rest) {
  set_scan_text(rest);
  const QString name = evaluate_string_expression();
  if (error_flag) return;
  const int port = com_port_named(name);
  int mode = 0;
  // A COM port takes no FOR clause: AS must follow its name directly.
  if (port == 0) {
    mode = read_open_mode();
    if (error_flag) return;
  }
  if (!accept_keyword(QStringLiteral("AS"))) {
    raise_error(QStringLiteral("Expected AS #n"));
    return;
  }
  const int64_t n = read_file_number();
  // Everything is parsed before the open, so a malformed statement cannot truncate a file or claim
  // a port.
  if (n == 0 || trailing_text_refused()) return;
  if (record_of(n).file_kind != 0) {
    raise_error(QStringLiteral("File number #") + number_text(n) + QStringLiteral(" is already open"));
    return;
  }
  if (port != 0) open_com_port(n, port, name);
  else open_disk_file(n, mode, name);
}

// Does nothing for a number out of range and has no effect on a closed one, so it can be called
// without checking first.
void close_file_number(int64_t n) {
  if (n < 1 || n > 10) return;
  FileRecord& record = record_of(n);
  if (record.file_kind == 1) {
    close_data_file(record.file_handle);
  } else if (record.file_kind == 2) {
    // Pending output is flushed while the port still belongs to this file number. Setting
    // com_file_number to 0 afterwards is what lets open_com_port take the port again.
    flush_com_transmit(record.com_port);
    serial_terminal_log(record.com_port, QStringLiteral("*"), QStringLiteral("closed"));
    com_file_number[static_cast<size_t>(record.com_port)] = 0;
  }
  record = FileRecord();
}

void close_command(const QString& rest) {
  set_scan_text(rest);
  if (at_end_of_statement()) {
    raise_error(QStringLiteral("CLOSE needs a file number, e.g. CLOSE #1"));
    return;
  }
  // Each number is closed as soon as it is read. In CLOSE #1, #2 with #2 not open, #1 is closed
  // before the error comes, and a number listed twice fails the second time.
  do {
    const int64_t n = read_open_file_number();
    if (n == 0) return;
    close_file_number(n);
  } while (accept_token(','));
  trailing_text_refused();
}

// The statement's open [#]n and the "," after it; 0 with the error raised.
static int64_t read_number_and_comma(const QString& rest, const QString& missing_comma) {
  set_scan_text(rest);
  const int64_t n = read_open_file_number();
  if (n == 0) return 0;
  if (accept_token(',')) return n;
  raise_error(missing_comma);
  return 0;
}

void seek_command(const QString& rest) {
  const int64_t n = read_number_and_comma(rest, QStringLiteral("Expected ,"));
  if (n == 0) return;
  const double value = evaluate_number();
  if (error_flag) return;
  const int64_t position = rounded_integer(value);
  if (error_flag || trailing_text_refused()) return;
  FileRecord& record = record_of(n);
  if (record.file_kind == 2) {
    raise_error(QStringLiteral("SEEK only works on files"));
    return;
  }
  // SEEK counts from 1 and the record from 0: SEEK #1, 5 stores 4, while 0 or a negative number
  // goes to the start. A position past the end is accepted, and EOF is then true.
  record.position = std::max<int64_t>(position, 1) - 1;
}

// ---- writing ----------------------------------------------------------

static bool write_disk_bytes(int64_t n, const QByteArray& bytes) {
  FileRecord& record = record_of(n);
  if (record.file_mode == mode_input) {
    raise_error(QStringLiteral("File #") + number_text(n) + QStringLiteral(" is open for INPUT"));
    return false;
  }
  // Appending always writes at the end, wherever SEEK left the position.
  if (record.file_mode == mode_append) record.position = record.size;
  // The limit is tested on where the write would end, before any byte goes out, so a refused write
  // leaves the file unchanged.
  if (record.position + bytes.size() > drive_file_byte_limit) {
    raise_error(QStringLiteral("Cannot write to file #") + number_text(n));
    return false;
  }
  // After a failed write the position is not advanced, even if some bytes reached the disk.
  if (!write_data_file(record.file_handle, record.position, bytes)) {
    // What did reach the disk counts towards the size.
    record.size = std::max<int64_t>(record.size, data_file_size(record.file_handle));
    raise_error(QStringLiteral("Cannot write to file #") + number_text(n));
    return false;
  }
  // Overwriting inside the file leaves its size alone: 10 bytes at position 20 of a 100-byte file
  // give position 30, size 100. The same write at 95 makes both 105.
  record.position += bytes.size();
  record.size = std::max(record.size, record.position);
  return true;
}

// A closed or invalid number is ignored without an error. Latin-1 gives one byte per character,
// which keeps positions equal to character counts. A failed disk write shows only in error_flag,
// as nothing is returned.
void write_to_channel(int64_t n, const QString& text) {
  if (n < 1 || n > 10) return;
  const FileRecord& record = record_of(n);
  if (record.file_kind == 1) write_disk_bytes(n, text.toLatin1());
  else if (record.file_kind == 2) com_transmit(record.com_port, text);
}

bool file_write_bytes(int64_t file_number, const QByteArray& bytes) {
  if (file_kind_of(file_number) == 0) {
    raise_error(QStringLiteral("File number #") + number_text(file_number) + QStringLiteral(" is not open"));
    return false;
  }
  const FileRecord& record = record_of(file_number);
  if (record.file_kind == 2) {
    // Latin-1 maps each byte to the one character with the same code, so binary data keeps its
    // values and length on the way to the port.
    com_transmit(record.com_port, QString::fromLatin1(bytes));
    return true;
  }
  return write_disk_bytes(file_number, bytes);
}

// ---- reading ----------------------------------------------------------

static bool refuse_reading(int64_t n) {
  // INPUT and RANDOM may be read. APPEND is refused with the same message as OUTPUT.
  const int mode = record_of(n).file_mode;
  if (mode != mode_output && mode != mode_append) return false;
  raise_error(QStringLiteral("File #") + number_text(n) + QStringLiteral(" is open for OUTPUT"));
  return true;
}

static bool read_disk_bytes(int64_t n, int64_t count, QByteArray& bytes) {
  FileRecord& record = record_of(n);
  // The request is cut to what remains, so a short read is no error: with size 10 and position 8,
  // asking for 5 gives 2 bytes. After a SEEK past the end, nothing remains and the result is
  // empty.
  const int64_t left = std::max<int64_t>(0, record.size - record.position);
  if (!read_data_file(record.file_handle, record.position, std::min(count, left), bytes)) {
    raise_error(QStringLiteral("Cannot read file #") + number_text(n));
    return false;
  }
  record.position += bytes.size();
  return true;
}

// One line of a disk file: it ends at CR, LF, CR LF or NUL.
static QString read_disk_line(int64_t n) {
  FileRecord& record = record_of(n);
  if (refuse_reading(n)) return QString();
  // Unlike a byte read, which returns nothing at the end, a line read there is an error.
  if (record.position >= record.size) {
    raise_error(QStringLiteral("Reading past the end of file #") + number_text(n));
    return QString();
  }
  QByteArray line;
  QByteArray chunk;
  // The line is gathered in pieces of up to 4096 bytes until a terminator turns up, so its length
  // does not depend on the piece size.
  for (;;) {
    const int64_t at = record.position;
    if (!read_data_file(record.file_handle, at, 4096, chunk)) {
      raise_error(QStringLiteral("Cannot read file #") + number_text(n));
      return QString();
    }
    // The data ran out without a terminator: what was gathered is the last line, and moving to
    // size makes EOF true.
    if (chunk.isEmpty()) {
      record.position = record.size;
      break;
    }
    qsizetype end = 0;
    while (end < chunk.size() && chunk[end] != '\r' && chunk[end] != '\n' && chunk[end] != '\0') ++end;
    // The length is tested before appending, so the line never grows past the string limit.
    if (string_too_long(line.size() + end)) return QString();
    line.append(chunk.constData(), end);
    if (end == chunk.size()) {
      record.position = at + chunk.size();
      continue;
    }
    // Continues just past the terminator, not at the end of the piece: for "AB", CR, LF at offset
    // 0, end is 2 and position becomes 3, then 4 once the LF is skipped.
    record.position = at + end + 1;
    if (chunk[end] == '\r') {
      QByteArray next;
      // The CR may be the last byte of the piece, so the byte after it is then read separately;
      // otherwise its LF would be taken for an empty line next time.
      if (end + 1 < chunk.size()) next = chunk.mid(end + 1, 1);
      else read_data_file(record.file_handle, record.position, 1, next);
      if (next == "\n") ++record.position;
    }
    break;
  }
  return QString::fromLatin1(line);
}

// A whole line waiting in the port's buffer, taken out; none sets incomplete.
static QString read_com_line(int port, int& incomplete) {
  QString& buffer = com_receive_buffer[static_cast<size_t>(port)];
  qsizetype end = 0;
  while (end < buffer.size() && buffer[end] != u'\r' && buffer[end] != u'\n') ++end;
  // Without a terminator the buffer is left as it is, so the characters so far are still there for
  // the next try.
  if (end == buffer.size()) {
    incomplete = 1;
    return QString();
  }
  // With "12", CR, LF, "34" waiting, the line is "12", after is 4 and "34" stays in the buffer.
  QString line = buffer.left(end);
  qsizetype after = end + 1;
  if (buffer[end] == u'\r' && after < buffer.size() && buffer[after] == u'\n') ++after;
  buffer.remove(0, after);
  return line;
}

// Only a COM port can set incomplete. An empty result may also be an empty line, a failed read or
// a closed number, so callers test error_flag first, then incomplete.
QString read_file_line(int64_t n, int& incomplete) {
  incomplete = 0;
  if (file_kind_of(n) == 2) return read_com_line(record_of(n).com_port, incomplete);
  if (file_kind_of(n) == 1) return read_disk_line(n);
  return QString();
}

bool file_read_bytes(int64_t file_number, int64_t count, QByteArray* bytes) {
  bytes->clear();
  if (file_kind_of(file_number) == 0) {
    raise_error(QStringLiteral("File number #") + number_text(file_number) + QStringLiteral(" is not open"));
    return false;
  }
  if (count < 0) {
    raise_error(QStringLiteral("Number out of bounds"));
    return false;
  }
  FileRecord& record = record_of(file_number);
  if (record.file_kind == 2) {
    QString& buffer = com_receive_buffer[static_cast<size_t>(record.com_port)];
    // A port read takes what has already arrived and does not wait: fewer characters than count,
    // or none, is still a success.
    const qsizetype taken = static_cast<qsizetype>(std::min<int64_t>(count, buffer.size()));
    *bytes = buffer.left(taken).toLatin1();
    buffer.remove(0, taken);
    return true;
  }
  if (refuse_reading(file_number)) return false;
  return read_disk_bytes(file_number, count, *bytes);
}

// ---- INPUT # and LINE INPUT # -------------------------------------------

// The retry of a whole statement is safe only for a statement of the
// program's own table run by the slice: a single-line IF, EXECUTE, a
// FUNCTION's body or the command box would run more than the INPUT again.
static bool can_retry_statement() {
  return in_function_call_depth == 0 && !at_prompt && !in_single_line_if && !in_execute && run_state == 1;
}

static void show_waiting(int port) {
  set_status_text(QStringLiteral("Waiting for a line on COM") + number_text(port) +
                  QStringLiteral(" - type it in the Serial Terminal"));
}

// Waits where it stands, keeping the window alive, until a line arrives on
// the port or the run is stopped ("Stopped" raised).
static QString wait_for_com_line(int64_t n) {
  const int port = record_of(n).com_port;
  show_waiting(port);
  // The caller has yet to read its variable names from the scan, so the position is saved before
  // events are handled and put back once a line is found.
  const ScanState scan = save_scan();
  for (;;) {
    // The events may have closed the port (Stop) or reopened it.
    if (statement_wait_step(com_retry_ms, all_events) || file_kind_of(n) != 2) {
      raise_error(QStringLiteral("Stopped"));
      return QString();
    }
    int incomplete = 0;
    QString line = read_com_line(record_of(n).com_port, incomplete);
    if (!incomplete) {
      restore_scan(scan);
      return line;
    }
  }
}

// INPUT #'s fields: split at every comma, trimmed, a quoted field unquoted.
static QString input_field(const QStringList& fields, qsizetype k) {
  // A line with too few fields gives empty text for the rest. As quotes do not protect a comma,
  // "a,b" in quotes becomes two fields, each keeping its single quote mark.
  if (k >= fields.size()) return QString();
  QString field = fields[k].trimmed();
  if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"')) field = field.mid(1, field.size() - 2);
  return field;
}

void input_from_file(const QString& rest, int line_mode) {
  const int64_t n = read_number_and_comma(rest, QStringLiteral("Expected , after the file number"));
  if (n == 0) return;
  int incomplete = 0;
  QString line = read_file_line(n, incomplete);
  if (error_flag) return;
  if (incomplete) {
    if (can_retry_statement()) {
      // Nothing has been taken from the buffer or assigned yet, so the statement can start again
      // from its beginning: it is made the next one, and the run pauses until the retry time.
      next_statement = current_statement;
      pause_until = milliseconds_now() + com_retry_ms;
      run_state = 2;
      show_waiting(record_of(n).com_port);
      return;
    }
    line = wait_for_com_line(n);
    if (error_flag) return;
  }
  // The line came: the status bar no longer asks for it.
  if (status_text.startsWith(QStringLiteral("Waiting for a line on COM")))
    set_status_text(QStringLiteral("Running   (Pause / Break on the toolbar, Esc = Break, Shift+F5 = Stop)"));
  const QStringList fields = line_mode ? QStringList() : line.split(u',');
  for (qsizetype k = 0;; ++k) {
    VariablePlace place = read_variable_reference();
    if (error_flag || !place) return;
    const QString text = line_mode ? line : input_field(fields, k);
    ValueRecord value;
    if (place_kind(place) == 0) set_number_value(value, decimal_text_to_number(text));
    else set_string_value(value, text);
    assign_place(place, value);
    if (error_flag) return;
    // LINE INPUT # fills a single variable, so a comma after it is refused below as trailing text.
    if (line_mode || !accept_token(',')) break;
  }
  trailing_text_refused();
}

// ---- INPUT$, EOF, LOC, LOF ----------------------------------------------

void file_function(const QString& name, ValueRecord& out) {
  if (!accept_token('(')) {
    raise_error(QStringLiteral("Expected ("));
    return;
  }
  // INPUT$ alone has a count before the file number; the other functions go straight to the
  // number.
  const bool input = name == QStringLiteral("INPUT$");
  int64_t count = 0;
  if (input) {
    const double value = evaluate_number();
    if (error_flag) return;
    count = rounded_integer(value);
    if (error_flag) return;
    if (!accept_token(',')) {
      raise_error(QStringLiteral("Expected , and the file number"));
      return;
    }
  }
  const int64_t n = read_open_file_number();
  if (n == 0) return;
  if (!accept_token(')')) {
    raise_error(QStringLiteral("Expected )"));
    return;
  }
  const FileRecord& record = record_of(n);
  if (input) {
    // What is left bounds the text before the string limit is asked.
    int64_t left = record.file_kind == 2 ? com_receive_buffer[static_cast<size_t>(record.com_port)].size()
                                         : std::max<int64_t>(0, record.size - record.position);
    // A large count is harmless near the end: with 12 bytes left, only 12 is tested against the
    // limit. A negative count skips the test and is refused by file_read_bytes.
    if (count > 0 && string_too_long(std::min(count, left))) return;
    QByteArray bytes;
    if (!file_read_bytes(n, count, &bytes)) return;
    set_string_value(out, QString::fromLatin1(bytes));
    return;
  }
  const int64_t waiting =
      record.file_kind == 2 ? com_receive_buffer[static_cast<size_t>(record.com_port)].size() : 0;
  if (name == QStringLiteral("EOF")) {
    // For a port this only says that nothing is waiting now; it can turn false again when more
    // characters arrive.
    const bool at_end = record.file_kind == 2 ? waiting == 0 : record.position >= record.size;
    set_number_value(out, at_end ? 1 : 0);
  } else if (name == QStringLiteral("LOC")) {
    // On disk this is the 1-based position SEEK takes, so SEEK to LOC's value stays in place. For
    // a port it is the number of characters waiting.
    set_number_value(out, static_cast<double>(record.file_kind == 2 ? waiting : record.position + 1));
  } else if (name == QStringLiteral("LOF")) {
    // A port has no length, so LOF gives a fixed 256 there, whatever is waiting.
    set_number_value(out, static_cast<double>(record.file_kind == 2 ? 256 : record.size));
  }
}

// Expects line ends as a lone LF, because an existing CR LF would be counted with a second CR. For
// "é" and LF the result is 4: two bytes for the letter, then CR and LF.
int64_t utf8_crlf_byte_count(const QString& text) {
  QString crlf = text;
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return crlf.toUtf8().size();
}

}  // namespace tarvelo
