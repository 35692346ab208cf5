#pragma once
#include <cstdint>
#include <vector>
#include <QHash>
#include <QString>
#include <QStringList>

namespace tarvelo {

// One row of the board list.
struct BoardProfile {
  QString name;
  QString files;  // comma-separated command file names
  int implemented = 0;
};

constexpr int max_boards = 64;

// The board list: parallel tables indexed 0 to board_count - 1.
extern QStringList board_names;
extern std::vector<int> board_implemented;
// Upper-case board name -> its command files; implemented boards only.
extern QHash<QString, QString> board_files;
extern int board_count;

// The four boards this Tarvelo knows without a hardware.lst.
extern const QString builtin_board_list;

// The folder of hardware.lst and the command files, ending in "/"; empty
// when none was found.
extern QString commands_folder;
// Set by code (tests) to use that folder instead of searching for one.
extern QString commands_folder_override;
extern QString board_list_note;
extern int current_board_index;

// The chosen board's command lists; nothing is refused until they load.
extern int board_lists_loaded;
extern QHash<QString, int> board_commands;
extern QHash<QString, int> board_functions;
// The syntax text of each command and function of the chosen board.
extern QHash<QString, QString> board_command_syntax;
extern QHash<QString, QString> board_function_syntax;
extern QString board_name;
extern int rp2350_board;

bool webmite_board();

QString find_commands_folder();
// The search of find_commands_folder for a program in program_dir.
QString find_commands_folder_from(const QString& program_dir);
// A command file name from hardware.lst that stays inside the folder.
bool is_plain_file_name(const QString& name);
// 1 when commands_folder + file was read; adds to the lists, never clears.
int read_command_file(const QString& file);
// Reads hardware.lst (with the built-in boards merged in) and chooses the
// first implemented board.
void load_board_list();
void load_board_lists(const QString& board);
// Ignores an index out of range or an unimplemented board.
void select_board(int index);
// The saved Hardware setting, matched ignoring case.
void select_saved_board_name(const QString& name);
// The Hardware menu caption of a board.
QString board_menu_caption(int index);
BoardProfile board_profile(int index);

void reset_boards();

}  // namespace tarvelo
