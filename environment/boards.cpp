// The board list and the chosen board's command lists: reading hardware.lst
// and the command files of the commands folder, and choosing a board. The
// executor and the evaluator apply the lists; the Hardware menu and the
// keyword colours are drawn by the windows through seams.

#include "environment/boards.h"
#include "environment/code_window.h"
#include "environment/menus.h"
#include "environment/status_bar.h"
#include "interpreter/expression_cache.h"
#include "interpreter/program.h"
#include "platform/files.h"

namespace tarvelo {

// Keeps the list of boards and the commands and functions of the chosen one. load_board_list finds
// the commands folder, reads hardware.lst, fills gaps from the built-in list and selects the first
// implemented board. select_board then has load_board_lists read common.txt first and the board's
// own files after it, so a later file can replace an earlier syntax text. All of it is shared
// state at namespace level, and board_lists_loaded tells whether the lists are complete enough to
// apply.
QStringList board_names;
// Runs parallel to board_names: the same index means the same board, so both grow together in
// add_board.
std::vector<int> board_implemented;
// Keyed by the board name in upper case, with the comma-separated files as the value. Boards that
// aren't implemented have no entry.
QHash<QString, QString> board_files;
int board_count = 0;

// Boards are split at "|", the name from its files at "=", and the files at commas.
const QString builtin_board_list = QStringLiteral(
    "PicoMiteRP2040=picomite.txt|PicoMiteRP2350=picomite.txt,rp2350.txt|WebMiteRP2040=picomite.txt,webmite.txt|"
    "WebMiteRP2350=picomite.txt,webmite.txt,rp2350.txt");

// Ends in a slash when set by the search, since file names are joined straight onto it; empty when
// no folder was found.
QString commands_folder;
QString commands_folder_override;
// Set while the board list is merged and shown later by load_board_lists, whose status text would
// otherwise replace it.
QString board_list_note;
int current_board_index = 0;

// Stays 0 when the folder or common.txt is missing; the command hashes are then empty and must not
// be read as "nothing is allowed".
int board_lists_loaded = 0;
// Used as a set: names are stored in upper case and the value is always 1.
QHash<QString, int> board_commands;
QHash<QString, int> board_functions;
QHash<QString, QString> board_command_syntax;
QHash<QString, QString> board_function_syntax;
QString board_name;
int rp2350_board = 0;

bool webmite_board() { return board_name.toUpper().contains(QStringLiteral("WEBMITE")); }

// ---- finding the folder ----

static bool holds_command_lists(const QString& folder) {
  // Either file is enough, so a folder with only hardware.lst is accepted here and the missing
  // common.txt is reported later.
  return is_regular_file(folder + QStringLiteral("common.txt")) ||
         is_regular_file(folder + QStringLiteral("hardware.lst"));
}

// Beside the program (a build tree gets a copy there), then where an
// install puts it, ../share/tarvelo/commands from the program's folder, so
// a moved install still finds its own. No other folder is ever tried.
static QString sub_folder(const QString& folder, const QString& relative) {
  return folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + relative;
}

// For /opt/t/bin this tries /opt/t/bin/commands/ and then, with /opt/t as the parent,
// /opt/t/share/tarvelo/commands/. An empty result means neither holds the lists.
QString find_commands_folder_from(const QString& program_dir) {
  if (program_dir.isEmpty()) return QString();
  QString beside = sub_folder(program_dir, QStringLiteral("commands/"));
  if (holds_command_lists(beside)) return beside;
  QString above = parent_folder(program_dir);
  if (above.isEmpty()) return QString();
  QString installed = sub_folder(above, QStringLiteral("share/tarvelo/commands/"));
  return holds_command_lists(installed) ? installed : QString();
}

QString find_commands_folder() {
  // A folder set by hand is final: if it holds no lists the result is empty, and the usual places
  // aren't searched.
  if (!commands_folder_override.isEmpty()) {
    QString folder = from_native_separators(commands_folder_override);
    if (!folder.endsWith(u'/')) folder += u'/';
    return holds_command_lists(folder) ? folder : QString();
  }
  return find_commands_folder_from(from_native_separators(program_folder()));
}

// ---- command files ----

bool is_plain_file_name(const QString& name) {
  if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..")) return false;
  if (name.contains(u'/') || name.contains(u'\\') || name.contains(u':')) return false;
  return !is_absolute_path(name);
}

static QString collapse_blanks(QString line) {
  line.replace(u'\t', u' ');
  return line.simplified();
}

// Reads kind, name and syntax. "cmd print PRINT x" has blanks at 3 and 9, which gives CMD, PRINT
// and the syntax "PRINT x". Runs of blanks shrink to one, in the syntax too, and a line with only
// one word or an unknown kind is skipped.
static void add_command_line(const QString& raw) {
  QString line = collapse_blanks(raw);
  if (line.isEmpty() || line.startsWith(u';')) return;
  qsizetype kind_end = line.indexOf(u' ');
  if (kind_end < 0) return;
  QString kind = line.left(kind_end).toUpper();
  qsizetype name_end = line.indexOf(u' ', kind_end + 1);
  QString name = line.mid(kind_end + 1, name_end < 0 ? -1 : name_end - kind_end - 1).toUpper();
  QString syntax = name_end < 0 ? QString() : line.mid(name_end + 1).trimmed();
  if (name.isEmpty()) return;
  if (kind == QStringLiteral("CMD")) {
    // A name met again keeps one entry and takes the newer syntax.
    board_commands.insert(name, 1);
    board_command_syntax.insert(name, syntax);
  } else if (kind == QStringLiteral("FUNC")) {
    board_functions.insert(name, 1);
    board_function_syntax.insert(name, syntax);
  }
}

// Returns 1 once the file could be read, even if no line in it was usable, and 0 for a refused
// name or a failed read.
int read_command_file(const QString& file) {
  if (commands_folder.isEmpty() || !is_plain_file_name(file)) return 0;
  int loaded = 0;
  QString text = read_text_file(commands_folder + file, loaded);
  if (!loaded) return 0;
  for (const QString& line : text.split(u'\n')) add_command_line(line);
  return 1;
}

// ---- the board list ----

static void add_board(const QString& name, const QString& files) {
  if (board_count >= max_boards) return;
  // An empty list or "-" puts the board in the menu without making it selectable.
  bool implemented = !files.isEmpty() && files != QStringLiteral("-");
  board_names.append(name);
  board_implemented.push_back(implemented ? 1 : 0);
  if (implemented) board_files.insert(name.toUpper(), files);
  ++board_count;
}

static void read_hardware_list(const QString& text) {
  for (const QString& raw : text.split(u'\n')) {
    QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(u';')) continue;
    qsizetype equals = line.indexOf(u'=');
    // Skips lines without "=" and lines with nothing before it.
    if (equals < 1) continue;
    QString name = line.left(equals).trimmed();
    QString files = line.mid(equals + 1);
    // Cuts a comment at the end of the line: "X = a.txt, b.txt ; note" gives the name X and the
    // files "a.txt, b.txt".
    qsizetype comment = files.indexOf(u';');
    if (comment >= 0) files.truncate(comment);
    add_board(name, files.trimmed());
  }
}

static int find_board(const QString& name) {
  QString upper = name.toUpper();
  for (int i = 0; i < board_count; ++i)
    if (board_names[i].toUpper() == upper) return i;
  return -1;
}

// An older hardware.lst may lack boards this Tarvelo has command files for.
static void merge_builtin_boards() {
  for (const QString& entry : builtin_board_list.split(u'|')) {
    QString name = entry.section(u'=', 0, 0);
    QString files = entry.section(u'=', 1);
    int index = find_board(name);
    if (index < 0) {
      // Goes on instead of stopping, since a later built-in board may already be listed and need
      // only its files.
      if (board_count >= max_boards) continue;
      // Added as not implemented at first, so the lines below give new and listed boards their
      // files in the same way.
      add_board(name, QString());
      index = board_count - 1;
    }
    // What hardware.lst says about an implemented board wins over the built-in list.
    if (board_implemented[static_cast<size_t>(index)]) continue;
    board_implemented[static_cast<size_t>(index)] = 1;
    board_files.insert(name.toUpper(), files);
    // Without a commands folder there is no old hardware.lst to speak of, so no note is made.
    if (!commands_folder.isEmpty())
      board_list_note = QStringLiteral(
          "commands\\hardware.lst is older than this Tarvelo, so the WebMite and RP2350 boards come from "
          "Tarvelo's own list (copy the new commands files)");
  }
}

void load_board_list() {
  commands_folder = find_commands_folder();
  board_names.clear();
  board_implemented.clear();
  board_files.clear();
  board_count = 0;
  board_list_note.clear();
  if (!commands_folder.isEmpty()) {
    int loaded = 0;
    QString text = read_text_file(commands_folder + QStringLiteral("hardware.lst"), loaded);
    if (loaded) read_hardware_list(text);
  }
  // Runs even when nothing was read, so the built-in boards are there without hardware.lst. It
  // must come before the menu is rebuilt and a board is chosen.
  merge_builtin_boards();
  rebuild_hardware_menu();
  for (int i = 0; i < board_count; ++i) {
    if (board_implemented[static_cast<size_t>(i)]) {
      select_board(i);
      break;
    }
  }
}

// ---- a board's lists ----

static void add_if_missing(QHash<QString, int>& names, QHash<QString, QString>& syntax, const QString& name,
                           const QString& text) {
  // An entry read from the files keeps its own syntax text.
  if (names.contains(name)) return;
  names.insert(name, 1);
  syntax.insert(name, text);
}

// Boards whose files predate the network and RP2350 entries still get them.
static void add_webmite_entries() {
  // WEB stands for the whole group: if the files define it, none of the additions below are made,
  // nor is the OPTION text extended.
  if (board_commands.contains(QStringLiteral("WEB"))) return;
  add_if_missing(board_commands, board_command_syntax, QStringLiteral("WEB"),
                 QStringLiteral("WEB CONNECT | NTP | SCAN | MQTT CONNECT | PUBLISH | SUBSCRIBE | UNSUBSCRIBE | CLOSE | "
                                "OPEN TCP CLIENT | STREAM | TCP CLIENT REQUEST | STREAM | CLOSE TCP CLIENT | "
                                "TCP INTERRUPT | READ | SEND | CLOSE | TRANSMIT PAGE | FILE | CODE | UDP INTERRUPT | "
                                "SEND | SMTP | REQUEST"));
  add_if_missing(board_functions, board_function_syntax, QStringLiteral("JSON$"),
                 QStringLiteral("JSON$(array%(), item$)"));
  add_if_missing(board_functions, board_function_syntax, QStringLiteral("MM.MESSAGE$"), QStringLiteral("MM.MESSAGE$"));
  add_if_missing(board_functions, board_function_syntax, QStringLiteral("MM.TOPIC$"), QStringLiteral("MM.TOPIC$"));
  QString option = QStringLiteral("OPTION");
  // Adds to the text in place. This can't pile up, because load_board_lists clears the hashes
  // before each load.
  if (board_commands.contains(option))
    board_command_syntax[option] += QStringLiteral(
        " | WIFI | TCP SERVER PORT | UDP SERVER PORT | TELNET CONSOLE ON | OFF | ONLY | TFTP | WEB MESSAGES");
}

static void add_rp2350_entries() {
  // STEPPER is the marker for this group, as WEB is for the network entries.
  if (board_commands.contains(QStringLiteral("STEPPER"))) return;
  const char* const words[] = {"STEPPER", "ASTRO", "STAR", "LOCATION"};
  for (const char* word : words) {
    QString name = QString::fromLatin1(word);
    add_if_missing(board_commands, board_command_syntax, name, name + QStringLiteral(" ...  (RP2350 only)"));
  }
  add_if_missing(board_commands, board_command_syntax, QStringLiteral("CMM2"),
                 QStringLiteral("CMM2 LOAD | RUN file$  (RP2350 only)"));
}

static void clear_board_lists() {
  // Reported here and again once the new lists are filled, so both changes of the known names are
  // announced.
  names_may_have_changed();
  board_commands.clear();
  board_functions.clear();
  board_command_syntax.clear();
  board_function_syntax.clear();
}

// Loads in a fixed order: clear, common.txt, the board's files, then the built-in additions, which
// must come last because they only fill gaps. The keyword classes are rebuilt on every way out,
// also when loading stops early.
void load_board_lists(const QString& board) {
  clear_board_lists();
  board_name = board;
  rp2350_board = board.contains(QStringLiteral("2350")) ? 1 : 0;
  // Set to 1 only after all files were tried, so both early returns leave it at 0.
  board_lists_loaded = 0;
  if (commands_folder.isEmpty()) {
    build_keyword_classes();
    set_status_text(QStringLiteral("No commands folder found: every command Tarvelo knows is allowed"));
    return;
  }
  if (!read_command_file(QStringLiteral("common.txt"))) {
    build_keyword_classes();
    set_status_text(QStringLiteral("commands\\common.txt is missing: every command Tarvelo knows is allowed"));
    return;
  }
  QString missing;
  for (const QString& field : board_files.value(board.toUpper()).split(u',')) {
    QString file = field.trimmed();
    if (file.isEmpty()) continue;
    // A missing board file doesn't stop the load; its name is collected for the status text and
    // the other files still count.
    if (!read_command_file(file)) missing += u' ' + file;
  }
  if (webmite_board()) add_webmite_entries();
  if (rp2350_board) add_rp2350_entries();
  board_lists_loaded = 1;
  names_may_have_changed();
  build_keyword_classes();
  // Missing files are reported before the note about an old hardware.lst, as the status text holds
  // one message.
  if (!missing.isEmpty()) {
    set_status_text(QStringLiteral("Hardware: ") + board + QStringLiteral(" - missing file(s) in the commands folder:") +
                    missing +
                    QStringLiteral(" (Tarvelo's built-in list is used; copy the new commands files next to Tarvelo)"));
  } else if (!board_list_note.isEmpty()) {
    set_status_text(QStringLiteral("Hardware: ") + board + QStringLiteral(" - ") + board_list_note);
  } else {
    set_status_text(QStringLiteral("Hardware: ") + board + QStringLiteral(" (") + QString::number(board_commands.size()) +
                    QStringLiteral(" commands, ") + QString::number(board_functions.size()) +
                    QStringLiteral(" functions)"));
  }
}

// ---- choosing ----

void select_board(int index) {
  // An index out of range or a board without files changes nothing, so the former board stays
  // chosen.
  if (index < 0 || index >= board_count || !board_implemented[static_cast<size_t>(index)]) return;
  current_board_index = index;
  load_board_lists(board_names[index]);
  show_chosen_board(index);
}

void select_saved_board_name(const QString& name) {
  if (name.isEmpty()) return;
  int index = find_board(name);
  // An unknown name keeps the present board, and the present board's own name doesn't load the
  // lists again.
  if (index < 0 || index == current_board_index) return;
  select_board(index);
}

QString board_menu_caption(int index) {
  if (index < 0 || index >= board_count) return QString();
  if (board_implemented[static_cast<size_t>(index)]) return board_names[index];
  return board_names[index] + QStringLiteral("   (not implemented yet)");
}

// For an index out of range the profile comes back as constructed, with nothing filled in.
BoardProfile board_profile(int index) {
  BoardProfile profile;
  if (index < 0 || index >= board_count) return profile;
  profile.name = board_names[index];
  profile.implemented = board_implemented[static_cast<size_t>(index)];
  profile.files = board_files.value(profile.name.toUpper());
  return profile;
}

void reset_boards() {
  board_names.clear();
  board_implemented.clear();
  board_files.clear();
  board_count = 0;
  commands_folder.clear();
  // Cleared as well, so the next load_board_list searches from the program's folder unless the
  // override is set again.
  commands_folder_override.clear();
  board_list_note.clear();
  current_board_index = 0;
  board_lists_loaded = 0;
  clear_board_lists();
  board_name.clear();
  rp2350_board = 0;
}

}  // namespace tarvelo
