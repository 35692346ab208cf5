// Fuzz target: any bytes as a file from the disk: decoded by its byte-order
// mark, read as the settings file at start-up (through read_text_file),
// then written back as save_settings would, and read as the board list
// (hardware.lst, choosing its first board and loading that board's command
// files, the input among them as common.txt); as a program's data file on
// drive A:, read through LINE INPUT #, INPUT # and INPUT$ (which must give
// back every byte); and as a drive path, whose PC path must lie inside the
// drive folder; as the flash folder's savedvars.txt, read through VAR
// RESTORE (which restores whole or not at all, inside the element limit),
// and as its library.bas, read as at start-up and prepared before a program;
// as the settings group I2CDevices, whose devices must stay within what
// a device holds and be written back the same after a second reading; as a
// saved network_log.txt, loaded by the replay loader and replayed to its
// end into a running program; as an address typed into the Web Browser or
// clicked in its page, whose request keeps its five header lines, and as a
// program's reply to it, shown as a page; as the text of the WiFiSim group, whose
// networks must come out within their bounds and read back the same once
// written, and as the time server's fixed answer (NTPTime), which is a
// date of 1970 to 2099 that its own stamp reads back as, or none; as a
// picture on drive A:, drawn by LOAD IMAGE onto a small screen (which
// keeps its size, whatever the picture held) and saved back;
// as a firmware file offered to Copy UF2 File..., of which only the first
// block is read and which is a UF2 file exactly when that block is whole
// and starts with the magic number;
// and saved and copied through the atomic writer with a fault at a byte the
// input chooses, or at the commit, which must fail and leave the old file
// whole.

#include "fuzz_common.h"
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <QDir>
#include <QFile>
#include "environment/boards.h"
#include "environment/status_bar.h"
#include "environment/settings.h"
#include "hardware/drive.h"
#include "hardware/display.h"
#include "hardware/flash.h"
#include "hardware/i2c.h"
#include "hardware/i2c_settings.h"
#include "hardware/pico_device.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"
#include "interpreter/files.h"
#include "interpreter/scanner.h"
#include "platform/files.h"
#include "interpreter/program.h"
#include "interpreter/arrays.h"
#include "interpreter/struct_records.h"
#include "interpreter/structures.h"
#include "interpreter/text_files.h"
#include "interpreter/date_functions.h"
#include "interpreter/interrupts.h"
#include "interpreter/run.h"
#include "network/log_replay.h"
#include "network/messages.h"
#include "network/network_log.h"
#include "network/network_reset.h"
#include "network/web_client.h"
#include "network/web_browser.h"
#include "network/wifi.h"
#include "platform/clock.h"

namespace {

// The settings back to their defaults, in this process's own folder, with
// the values other parts keep handed to them.
void default_settings() {
  tarvelo::reset_settings();
  tarvelo::settings_folder = tarvelo_fuzz::private_folder() + QStringLiteral("/settings");
  tarvelo::apply_settings_to_globals();
}

// The settings file of this process, named once by a first load_settings
// (which also makes its folder). Later inputs overwrite it in place; every
// load_settings sets every field back to its default before reading.
const QString& settings_file() {
  static QString path;
  if (path.isEmpty()) {
    default_settings();
    tarvelo::load_settings();
    path = tarvelo::settings_path;
  }
  return path;
}

// A commands folder of this process's own, for the board list and the
// command file each input is written as.
const QString& commands_folder_of_process() {
  static QString folder;
  if (folder.isEmpty()) {
    folder = tarvelo_fuzz::private_folder() + QStringLiteral("/commands/");
    QDir().mkpath(folder);
  }
  return folder;
}

void write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
  file.write(bytes);
}

// A TYPE with every kind of member, nested and array members among them,
// entered as TYPE blocks enter it.
void enter_fixed_type() {
  using namespace tarvelo;
  auto member = [](const char* name, int64_t is_string, int64_t is_integer, int64_t length = 255) {
    TypeMember m;
    m.name = m.display_name = QString::fromLatin1(name);
    m.is_string = is_string;
    m.is_integer = is_integer;
    m.string_length = length;
    return m;
  };
  TypeDefinition inner;
  inner.display_name = QStringLiteral("INNER");
  inner.members = {member("X", 0, 1), member("S$", 1, 0, 5)};
  TypeDefinition outer;
  outer.display_name = QStringLiteral("OUTER");
  TypeMember nested = member("N", 0, 0);
  nested.is_nested = 1;
  nested.nested_type = QStringLiteral("INNER");
  TypeMember values = member("V", 0, 0);
  values.dimensions = 1;
  values.upper_bound_1 = 2;
  outer.members = {member("A", 0, 1), member("T$", 1, 0, 3), member("B", 0, 0), nested, values, member("U$", 1, 0)};
  type_map.insert(QStringLiteral("INNER"), inner);
  type_map.insert(QStringLiteral("OUTER"), outer);
}

// Each whole record of the input decoded; encoding what was decoded and
// decoding it again must give the same values, bit for bit.
void decode_records(const QByteArray& bytes) {
  using namespace tarvelo;
  enter_fixed_type();
  RecordLayout layout;
  if (!record_layout(QStringLiteral("OUTER"), layout) || layout.size % 8 != 0) std::abort();
  std::vector<ValueRecord> first, second;
  for (qsizetype at = 0; at + layout.size <= bytes.size(); at += layout.size) {
    decode_record(layout, bytes.mid(at, layout.size), first);
    const QByteArray again = encode_record(layout, first);
    if (again.size() != layout.size) std::abort();
    decode_record(layout, again, second);
    for (size_t k = 0; k < first.size(); ++k)
      if (first[k].kind != second[k].kind || first[k].text != second[k].text ||
          std::memcmp(&first[k].number, &second[k].number, sizeof(double)) != 0)
        std::abort();
  }
  clear_type_map();
}

// The drive folder of this process.
const QString& drive_of_process() {
  static QString folder;
  if (folder.isEmpty()) {
    folder = tarvelo_fuzz::private_folder() + QStringLiteral("/drive/");
    QDir().mkpath(folder);
  }
  return folder;
}

void open_data_file_as_1() {
  tarvelo::clear_error();
  tarvelo::close_file_number(1);
  tarvelo::execute_statement(QStringLiteral("OPEN \"data.bin\" FOR INPUT AS #1"));
  if (tarvelo::error_flag || tarvelo::file_kind_of(1) != 1) std::abort();
}

// Runs the reading statement until the end of the file; every statement
// must move on, so the loop ends.
void read_to_the_end(const QString& statement) {
  using namespace tarvelo;
  open_data_file_as_1();
  while (file_table[1].position < file_table[1].size) {
    const int64_t before = file_table[1].position;
    clear_error();
    execute_statement(statement);
    // Only a line over the string limit may stop a reader.
    if (error_flag && error_message != QStringLiteral("String too long")) std::abort();
    if (error_flag) break;
    if (file_table[1].position <= before) std::abort();
  }
  clear_error();
}

// INPUT$ in small pieces gives back exactly the file's bytes.
void read_back_bytes(const QByteArray& bytes) {
  using namespace tarvelo;
  open_data_file_as_1();
  QByteArray back;
  for (;;) {
    ValueRecord value;
    set_scan_text(QStringLiteral("INPUT$(37, #1)"));
    evaluate_expression(value);
    if (error_flag || value.kind != 1) std::abort();
    if (value.text.isEmpty()) break;
    for (QChar c : value.text) {
      if (c.unicode() > 255) std::abort();
      back.append(static_cast<char>(c.unicode()));
    }
  }
  if (back != bytes) std::abort();
}

// STRUCT LOAD reads the file record by record into a fixed TYPE: each load
// moves on, or stops with an error (a short last record).
void load_as_records() {
  using namespace tarvelo;
  enter_fixed_type();
  clear_error();
  execute_statement(QStringLiteral("DIM r AS OUTER"));
  if (error_flag) std::abort();
  open_data_file_as_1();
  while (file_table[1].position < file_table[1].size) {
    const int64_t before = file_table[1].position;
    execute_statement(QStringLiteral("STRUCT LOAD #1, r"));
    if (error_flag) break;
    if (file_table[1].position <= before) std::abort();
  }
  clear_error();
  close_file_number(1);
  clear_type_map();
}

void read_as_drive_file(const QByteArray& bytes) {
  using namespace tarvelo;
  drive_folder = drive_of_process();
  reset_drive_state();
  {
    QFile file(drive_folder + QStringLiteral("data.bin"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(bytes);
  }
  read_to_the_end(QStringLiteral("LINE INPUT #1, a$"));
  read_to_the_end(QStringLiteral("INPUT #1, a, b$, c"));
  read_back_bytes(bytes);
  load_as_records();
  close_file_number(1);
  clear_error();
}

void check_as_uf2_file(const QByteArray& bytes) {
  using namespace tarvelo;
  const QString path = tarvelo_fuzz::private_folder() + QStringLiteral("/fw.uf2");
  write_file(path, bytes);
  QByteArray head;
  if (!read_file_head(path, 512, head) || head != bytes.left(512)) std::abort();
  const bool magic = bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0x55 &&
                     static_cast<unsigned char>(bytes[1]) == 0x46 && static_cast<unsigned char>(bytes[2]) == 0x32 &&
                     static_cast<unsigned char>(bytes[3]) == 0x0A;
  if (is_uf2_block(head) != (bytes.size() >= 512 && magic)) std::abort();
}

void read_as_flash_files(const QByteArray& bytes) {
  using namespace tarvelo;
  flash_folder = tarvelo_fuzz::private_folder() + QStringLiteral("/flash/");
  ensure_flash_folder();
  write_file(flash_folder + QStringLiteral("savedvars.txt"), bytes);
  clear_error();
  execute_statement(QStringLiteral("DIM g(3), t$(2, 2)"));
  execute_statement(QStringLiteral("VAR RESTORE"));
  if (array_slots_held > array_slot_limit) std::abort();
  // A refused file leaves the program's arrays as they were.
  if (error_flag && (!header_in_level(0, QStringLiteral("G")) || header_in_level(0, QStringLiteral("G"))->upper_bound_1 != 3))
    std::abort();
  clear_error();
  write_file(flash_folder + QStringLiteral("library.bas"), bytes);
  read_library_text();
  load_program(QStringLiteral("PRINT 1\n"));
  // The program's own statement comes after the library's.
  if (statement_count < 1 || statement_table[statement_count].source_line != 1) std::abort();
  library_text.clear();
  clear_error();
}

// A picture must load whole or be refused with one of LOAD IMAGE's own
// messages, and never change the screen's size.
void load_as_picture(const QByteArray& bytes) {
  using namespace tarvelo;
  drive_folder = drive_of_process();
  write_file(drive_folder + QStringLiteral("pic.bmp"), bytes);
  select_display_panel(QStringLiteral("ST7735S"), QString());
  for (const char* statement : {"LOAD IMAGE \"pic\"", "LOAD PNG \"pic.bmp\", -3, 70"}) {
    clear_error();
    execute_statement(QString::fromLatin1(statement));
    if (error_flag && !error_message.startsWith(QStringLiteral("Cannot read pic.bmp ("))) std::abort();
    if (screen_image.width() != 160 || screen_image.height() != 80) std::abort();
  }
  clear_error();
  execute_statement(QStringLiteral("SAVE IMAGE \"back\", 150, 70"));
  if (error_flag) std::abort();
  clear_error();
  reset_display();
}

// The input as a path a program names: refused, or inside the folder.
void map_as_drive_path(const QString& path) {
  using namespace tarvelo;
  drive_folder = drive_of_process();
  clear_error();
  const QString pc = drive_path_to_pc_path(path);
  if (!error_flag) {
    const QString root = resolved_path(drive_folder.chopped(1));
    const QString resolved = resolved_path(pc);
    if (!pc.startsWith(drive_folder) && pc != drive_folder) std::abort();
    if (resolved != root && !resolved.startsWith(root + u'/')) std::abort();
    for (QChar c : pc)
      if (c.unicode() < 0x20 || c == u':') std::abort();
  }
  clear_error();
  reset_drive_state();
}

QByteArray file_bytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) std::abort();
  return file.readAll();
}

// The input saved over an old file and copied over another, the disk
// failing at byte limit of the write (or, at -1, at the commit): every
// failure leaves the old file as it was; a write the limit does not reach
// replaces it whole.
void save_with_fault(const QByteArray& bytes, int64_t limit) {
  using namespace tarvelo;
  const QString folder = tarvelo_fuzz::private_folder() + QStringLiteral("/writer/");
  QDir().mkpath(folder);
  const QString saved = folder + QStringLiteral("saved.bin"), copied = folder + QStringLiteral("copied.bin");
  const QString source = folder + QStringLiteral("source.bin");
  const QByteArray old_bytes("the old file");
  write_file(saved, old_bytes);
  write_file(copied, old_bytes);
  write_file(source, bytes);
  const bool fits = limit >= bytes.size();
  for (int private_to_user = 0; private_to_user < 2; ++private_to_user) {
    file_write_limit = limit;
    file_commit_fault = limit < 0;
    const bool done = save_file_atomically(saved, bytes, private_to_user);
    file_write_limit = -1;
    file_commit_fault = 0;
    if (done != fits || file_bytes(saved) != (fits ? bytes : old_bytes)) std::abort();
    if (fits) write_file(saved, old_bytes);
  }
  file_write_limit = limit;
  file_commit_fault = limit < 0;
  const bool copy_done = copy_file_atomically(source, copied);
  file_write_limit = -1;
  file_commit_fault = 0;
  if (copy_done != fits || file_bytes(copied) != (fits ? bytes : old_bytes)) std::abort();
  // No temporary file is left beside them.
  if (QDir(folder).entryList(QDir::Files).size() != 3) std::abort();
}

// The fault's byte from the input's own first bytes, so the fuzzer steers
// it; the last choice is the commit.
void save_through_the_writer(const QByteArray& bytes) {
  uint32_t pick = 0;
  for (qsizetype i = 0; i < std::min<qsizetype>(4, bytes.size()); ++i)
    pick = pick << 8 | static_cast<uint8_t>(bytes[i]);
  const int64_t choices = bytes.size() + 2;
  const int64_t chosen = static_cast<int64_t>(pick % static_cast<uint32_t>(choices));
  save_with_fault(bytes, chosen == choices - 1 ? -1 : chosen);
}

// The bytes as a saved log: a file within the size limit always loads, its
// lines go in order of their due times, and replaying them one tick at a
// time on the virtual clock ends with every line taken and the logs within
// their limits.
void replay_as_network_log(const QByteArray& bytes) {
  using namespace tarvelo;
  reset_network();
  const QString path = tarvelo_fuzz::private_folder() + QStringLiteral("/network_log.txt");
  write_file(path, bytes);
  const bool loaded = load_network_replay_file(path);
  if (loaded != (bytes.size() <= replay_file_byte_limit)) std::abort();
  if (!loaded) return reset_network();
  int64_t last_due = 0;
  for (const ReplayLine& line : replay_queue) {
    if (line.due_ms < last_due) std::abort();
    last_due = line.due_ms;
  }
  run_state = 1;
  mqtt_connected = 1;
  mqtt_subscriptions.insert(QStringLiteral("#"), 1);
  udp_interrupt_handler = QStringLiteral("ONUDP");
  size_t left = replay_queue.size();
  while (replay_active) {
    if (replay_queue.empty() || replay_queue.size() > left) std::abort();
    left = replay_queue.size();
    advance_virtual_clock(std::max<int64_t>(0, replay_queue.front().due_ms - (milliseconds_now() - replay_start_ms)));
    replay_network_step();
    if (replay_queue.size() >= left) std::abort();
  }
  if (!replay_queue.empty()) std::abort();
  for (const NetworkLog* log : {&messages_log, &wifi_log})
    if (static_cast<int64_t>(log_lines(*log).size()) > network_log_line_limit || log->bytes > network_log_byte_limit)
      std::abort();
  message_queue.clear();
  run_state = 0;
  reset_network();
}

// The text as the time server's fixed answer: none, or a second of 1970 to
// 2099 whose stamp reads back as the same second.
void read_as_ntp_answer(const QString& text) {
  using namespace tarvelo;
  const int64_t seconds = ntp_answer_seconds(text);
  if (seconds == -1) return;
  if (seconds < 0 || seconds > date_to_seconds(2099, 12, 31, 23, 59, 59)) std::abort();
  if (ntp_answer_seconds(ntp_time_stamp(seconds)) != seconds) std::abort();
}

// The text as an address for the browser, typed and clicked, with a
// program serving: any request it sends has its five header lines and no
// more; then the text as the reply, shown as a page.
void browse_to(const QString& text) {
  using namespace tarvelo;
  reset_network();
  board_name = QStringLiteral("WebMiteRP2040");
  run_state = 1;
  tcp_interrupt_handler = QStringLiteral("SERVE");
  for (int clicked = 0; clicked < 2; ++clicked) {
    http_request_text.clear();
    if (clicked) browser_navigation_filter(text);
    else browser_get(text);
    if (!http_request_text.isEmpty() && (http_request_text.count(QStringLiteral("\r\n")) != 6 ||
                                         http_request_text.count(u'\n') != 6 || http_request_text.count(u'\r') != 6))
      std::abort();
  }
  browser_get(QStringLiteral("/"));
  append_to_reply(text);
  show_web_reply();
  if (http_request_open) std::abort();
  run_state = 0;
  tcp_interrupt_handler.clear();
  reset_boards();
  reset_network();
}

// The networks as the network keeps them, for comparing two readings.
QStringList network_state() {
  using namespace tarvelo;
  QStringList state = {QString::number(wifi_network_count), wifi_ssid, wifi_password, wifi_ip_address,
                       wifi_gateway, QString::number(wifi_connected), QString::number(wifi_signal_dbm), ntp_time_text};
  for (int i = 0; i < wifi_network_count; ++i) {
    const WifiNetwork& n = wifi_networks[static_cast<size_t>(i)];
    state << n.name << n.password << QString::number(n.channel) << QString::number(n.security)
          << QString::number(n.signal);
  }
  return state;
}

// The text as the WiFiSim group, applied to the network: every network
// within its bounds; written and read back twice, the same both times.
void read_as_wifi_group(const QString& text) {
  using namespace tarvelo;
  reset_network();
  read_settings_text(QStringLiteral("[WiFiSim]\n") + text);
  apply_wifi_sim_settings(settings_record.wifi_sim);
  if (wifi_network_count < 0 || wifi_network_count > max_wifi_networks) std::abort();
  for (int i = 0; i < wifi_network_count; ++i) {
    const WifiNetwork& n = wifi_networks[static_cast<size_t>(i)];
    if (n.channel < 1 || n.channel > 13 || (n.security != 0 && n.security != 1) || n.signal < weakest_wifi_signal ||
        n.signal > strongest_wifi_signal)
      std::abort();
  }
  if (wifi_signal_dbm < weakest_wifi_signal || wifi_signal_dbm > strongest_wifi_signal) std::abort();
  read_as_ntp_answer(ntp_time_text);
  QStringList twice[2];
  for (QStringList& state : twice) {
    gather_wifi_sim_settings(settings_record.wifi_sim);
    const QString written = settings_file_text();
    read_settings_text(written);
    apply_wifi_sim_settings(settings_record.wifi_sim);
    state = network_state();
  }
  if (twice[0] != twice[1]) std::abort();
  default_settings();
  reset_network();
}

// The group's entries as save_i2c_devices made them, one text.
QString i2c_group_text() {
  QString text;
  for (const tarvelo::SettingsEntry& entry : tarvelo::settings_record.i2c_devices)
    text += entry.key + u'=' + entry.value + u'\n';
  return text;
}

void read_as_i2c_devices(const QString& text) {
  using namespace tarvelo;
  read_settings_text(QStringLiteral("[I2CDevices]\n") + text);
  load_i2c_devices();
  if (i2c_device_count < 0 || i2c_device_count > i2c_max_devices) std::abort();
  for (int i = 0; i < i2c_device_count; ++i) {
    const I2cDevice& d = i2c_devices[static_cast<size_t>(i)];
    if (d.address < 0x08 || d.address > 0x77 || find_i2c_device(d.address) != i) std::abort();
    if (d.register_count < 1 || d.register_count > 256 || d.inputs < 0 || d.inputs > 255 || d.config > 255 ||
        d.hysteresis > 0xFFFF || d.overtemperature > 0xFFFF || !(d.temperature >= -128 && d.temperature < 128))
      std::abort();
    const int64_t now = local_seconds_now() + d.clock_offset;
    if (now < first_date_seconds || now > last_date_seconds) std::abort();
    // Every register read, the clock's among them.
    std::vector<uint8_t> bytes;
    i2c_device_read(i, 19, bytes);
  }
  save_i2c_devices();
  const QString first = i2c_group_text();
  load_i2c_devices();
  save_i2c_devices();
  if (i2c_group_text() != first) std::abort();
  default_i2c_devices();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  // Only the settings, the text decoding and the TYPEs (emptied again) are
  // touched here, so none of the interpreter's state needs a reset; the
  // settings are put back to their defaults at the end.
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  decode_records(bytes);
  QString decoded = normalise_line_ends(decode_text_bytes(bytes));
  count_text_lines(decoded);

  const QString& path = settings_file();
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(bytes);
  }
  load_settings();
  if (!settings_found) std::abort();  // the file just written must be read
  settings_file_text();
  // What the input read is let go before it ends (see reset_all_state).
  default_settings();

  const QString& folder = commands_folder_of_process();
  write_file(folder + QStringLiteral("hardware.lst"), bytes);
  write_file(folder + QStringLiteral("common.txt"), bytes);
  commands_folder_override = folder;
  load_board_list();
  // The folder just written must be used, and a board chosen from it (the
  // built-in boards are merged into any list) must have read common.txt.
  if (commands_folder != folder || !board_lists_loaded) std::abort();
  reset_boards();
  reset_status_bar();

  read_as_drive_file(bytes);
  map_as_drive_path(tarvelo_fuzz::bytes_to_text(data, size));
  read_as_flash_files(bytes);
  check_as_uf2_file(bytes);
  save_through_the_writer(bytes);
  replay_as_network_log(bytes);
  browse_to(decoded);
  read_as_wifi_group(decoded);
  read_as_ntp_answer(decoded);
  read_as_i2c_devices(decoded);
  load_as_picture(bytes);
  tarvelo_fuzz::reset_all_state();
  return 0;
}
