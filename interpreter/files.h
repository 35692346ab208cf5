#pragma once
#include <array>
#include <cstdint>
#include <QByteArray>
#include <QString>

namespace tarvelo {

// The program's file numbers #1 to #10 (entry 0 unused): a drive A: file
// or a COM port. A disk file's text is one byte per character (codes 0 to
// 255) both ways.
struct FileRecord {
  int file_kind = 0;         // 0 closed, 1 disk file, 2 COM port
  int64_t file_handle = 0;   // the platform's open file
  int com_port = 0;          // 1 or 2
  int file_mode = 0;         // 1 INPUT, 2 OUTPUT, 3 APPEND, 4 RANDOM
  int64_t position = 0;      // bytes from the start
  int64_t size = 0;          // bytes, as this record wrote them
};
extern std::array<FileRecord, 11> file_table;

void open_command(const QString& rest);
void close_command(const QString& rest);
// Closes n whatever it is; a closed number stays closed.
void close_file_number(int64_t n);
void seek_command(const QString& rest);
// [#]n at the scan: 1 to 10, or 0 with the error raised.
int64_t read_file_number();
// The same, and the number must be open.
int64_t read_open_file_number();
// PRINT #'s text (its line ends included) to open file number n.
void write_to_channel(int64_t n, const QString& text);
// The next line of n without its line end; a COM port without a whole line
// waiting sets incomplete and gives "".
QString read_file_line(int64_t n, int& incomplete);
// INPUT #n, list and LINE INPUT #n, var (rest starts at "#").
void input_from_file(const QString& rest, int line_mode);
// INPUT$, EOF, LOC and LOF with the scan after the name.
struct ValueRecord;
void file_function(const QString& name, ValueRecord& out);
// The bytes of the text as UTF-8 with CR LF line ends.
int64_t utf8_crlf_byte_count(const QString& text);

// Kind of an open file number: 0 closed, 1 disk file, 2 COM port.
int64_t file_kind_of(int64_t file_number);
// Writes bytes at the file's position (one byte per character code 0-255). Raises the file layer's
// own errors ("File #n is open for INPUT", a failed or short write) and gives false on any error.
bool file_write_bytes(int64_t file_number, const QByteArray& bytes);
// Reads up to count bytes from the file's position (fewer at the end of the file; count is checked
// against what is left before anything is allocated). Raises "File #n is open for OUTPUT" and the like;
// gives false on error.
bool file_read_bytes(int64_t file_number, int64_t count, QByteArray* bytes);

}  // namespace tarvelo
