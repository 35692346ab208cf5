// Drive A:: the folder that stands for it, the program's current folder on
// it, the mapping of a program's paths into that folder and the commands
// that work on the drive directly. The mapping is the boundary between a
// program and the user's own files: whatever a program writes, the path
// stays inside the folder or is refused.

#include "hardware/drive.h"
#include <vector>
#include <QDateTime>
#include "environment/program_files.h"
#include "environment/status_bar.h"
#include "interpreter/calls.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/files.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace tarvelo {

QString drive_folder;
QString drive_cwd = QStringLiteral("/");
QString dir_list;
int64_t dir_index = 0;

// A drive file read whole is at most this big.
static constexpr int64_t drive_file_limit = 256LL * 1024 * 1024;

void ensure_drive_folder() {
  if (drive_folder.isEmpty()) drive_folder = documents_folder() + QStringLiteral("/Tarvelo Drive A/");
  drive_folder = absolute_file_path(from_native_separators(drive_folder));
  if (!drive_folder.endsWith(u'/')) drive_folder += u'/';
  if (path_kind(drive_folder) == 0) make_one_folder(drive_folder.chopped(1));
}

void choose_drive_folder() {
  ensure_drive_folder();
  QString chosen = request_folder(QStringLiteral("Folder used as the Pico's drive A:"), drive_folder);
  if (chosen.isEmpty()) return;
  drive_folder = chosen;
  ensure_drive_folder();
  // The old current folder belongs to the old drive.
  reset_drive_state();
  set_status_text(QStringLiteral("Drive A: is ") + drive_folder);
}

// ---- paths ------------------------------------------------------------

// Spaces only: a tab or a line end at either end is part of the name, and
// refused with it.
static QString trim_spaces(const QString& text) {
  qsizetype start = 0, end = text.size();
  while (start < end && text[start] == u' ') ++start;
  while (end > start && text[end - 1] == u' ') --end;
  return text.mid(start, end - start);
}

static bool has_drive_letter(const QString& path, QChar letter) {
  return path.size() >= 2 && path[0].toUpper() == letter && path[1] == u':';
}

QString normalise_drive_path(const QString& path) {
  QString text = trim_spaces(path);
  text.replace(u'\\', u'/');
  if (has_drive_letter(text, u'A')) text.remove(0, 2);
  if (!text.startsWith(u'/')) text.prepend(drive_cwd);
  QStringList kept;
  for (const QString& part : text.split(u'/')) {
    if (part.isEmpty() || part == QStringLiteral(".")) continue;
    if (part == QStringLiteral("..")) {
      if (!kept.isEmpty()) kept.removeLast();
      continue;
    }
    kept.append(part);
  }
  if (kept.isEmpty()) return QStringLiteral("/");
  return u'/' + kept.join(u'/');
}

// A ":" past the drive letter, a control character or NUL: a name the
// board's FAT drive could not hold, and one a PC path must never get.
static bool unsafe_name_text(const QString& text) {
  for (QChar c : text)
    if (c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
  return false;
}

static bool unsafe_drive_text(const QString& path) {
  QString text = trim_spaces(path);
  if (has_drive_letter(text, u'A')) text.remove(0, 2);
  return unsafe_name_text(text);
}

// The refusal names the file as written, its control characters as "?" so
// the message stays one readable line.
static void refuse_name(const QString& path) {
  QString shown = trim_spaces(path);
  for (QChar& c : shown)
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) c = u'?';
  raise_error(QStringLiteral("Invalid file name ") + shown + QStringLiteral(" (\":\" after A: or a control character)"));
}

static QString folder_without_slash(const QString& folder) {
  return folder.size() > 1 && folder.endsWith(u'/') ? folder.chopped(1) : folder;
}

// Inside the drive folder once every link is followed.
static bool inside_drive_folder(const QString& pc_path) {
  const QString root = resolved_path(folder_without_slash(drive_folder));
  const QString resolved = resolved_path(folder_without_slash(pc_path));
  if (root.isEmpty() || resolved.isEmpty()) return false;
  return resolved == root || resolved.startsWith(root.endsWith(u'/') ? root : root + u'/');
}

// The normalised drive path's parts joined onto the folder, each matching
// an existing name ignoring case (FAT keeps the case first written); the
// last part stays as written when match_last is 0.
static QString join_onto_folder(const QString& normalised, int match_last) {
  if (normalised == QStringLiteral("/")) return drive_folder;
  const QStringList parts = normalised.mid(1).split(u'/');
  QString pc = drive_folder;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    QString name = parts[i];
    if ((!last || match_last) && path_kind(pc + name) == 0) {
      const QString existing = entry_name_ignoring_case(folder_without_slash(pc), name);
      if (!existing.isEmpty()) name = existing;
    }
    pc += name;
    if (!last) pc += u'/';
  }
  return pc;
}

// A path whose entry (a link) leads off the folder raises an error, or with
// outside_is_none gives an empty path and no error.
static QString map_drive_path(const QString& path, int match_last, int outside_is_none = 0) {
  if (has_drive_letter(trim_spaces(path), u'B')) {
    raise_error(QStringLiteral("Drive B: is not simulated (only A:)"));
    return QString();
  }
  if (unsafe_drive_text(path)) {
    refuse_name(path);
    return QString();
  }
  ensure_drive_folder();
  QString pc = join_onto_folder(normalise_drive_path(path), match_last);
  if (!inside_drive_folder(pc)) {
    if (outside_is_none) return QString();
    raise_error(trim_spaces(path) + QStringLiteral(" leads outside drive A:"));
    return QString();
  }
  return pc;
}

QString drive_path_to_pc_path(const QString& path) { return map_drive_path(path, 1); }

QString drive_cwd_text() {
  if (drive_cwd == QStringLiteral("/")) return QStringLiteral("A:/");
  return QStringLiteral("A:") + folder_without_slash(drive_cwd);
}

// The drive path of a PC path inside the folder: "/" or "/a/b".
static QString drive_path_of(const QString& pc_path) {
  QString rest = pc_path.mid(drive_folder.size());
  if (rest.endsWith(u'/')) rest.chop(1);
  return u'/' + rest;
}

// ---- RENAME, COPY, KILL, MKDIR, RMDIR, CHDIR, DRIVE --------------------

static void rename_entry(const QString& name, const QString& new_name) {
  const QString from = drive_path_to_pc_path(name);
  if (error_flag) return;
  const QString to = map_drive_path(new_name, 0);
  const QString existing = drive_path_to_pc_path(new_name);
  if (error_flag) return;
  if (path_kind(from) == 0) {
    raise_error(QStringLiteral("Cannot rename ") + name);
    return;
  }
  if (to == from) return;
  // The same entry under another case of its name is a change of case.
  const bool same_entry = resolved_path(existing) == resolved_path(from);
  if (path_kind(to) != 0 || (path_kind(existing) != 0 && !same_entry)) {
    raise_error(QStringLiteral("Cannot rename ") + name + QStringLiteral(" (") + new_name + QStringLiteral(" exists)"));
    return;
  }
  if (!rename_path(from, to)) raise_error(QStringLiteral("Cannot rename ") + name);
}

static void copy_entry(const QString& name, const QString& new_name) {
  const QString from = drive_path_to_pc_path(name);
  if (error_flag) return;
  const QString to = drive_path_to_pc_path(new_name);
  if (error_flag) return;
  if (path_kind(from) == 1 && path_kind(to) != 0 && resolved_path(from) == resolved_path(to)) {
    raise_error(QStringLiteral("Cannot copy ") + name + QStringLiteral(" onto itself"));
    return;
  }
  if (path_kind(from) == 1 && file_size_bytes(from) > drive_file_byte_limit) {
    raise_error(QStringLiteral("Cannot copy ") + name);
    return;
  }
  const int64_t copy = begin_file_copy(from, to);
  if (!copy) {
    raise_error(QStringLiteral("Cannot copy ") + name);
    return;
  }
  // The statement stays where it is between steps, the window's events
  // handled as a statement's wait handles them, so Stop (and the runner's
  // deadline, which comes as Stop) ends a long copy; a stopped one leaves
  // no part of itself and the older destination whole.
  for (;;) {
    const int step = copy_file_step(copy);
    if (step == 0) return;
    if (step < 0) {
      raise_error(QStringLiteral("Cannot copy ") + name);
      return;
    }
    if (statement_wait_step(0, all_events)) {
      cancel_file_copy(copy);
      raise_error(QStringLiteral("Stopped"));
      return;
    }
  }
}

static void remove_folder(const QString& name, const QString& pc) {
  if (path_kind(pc) != 2) {
    raise_error(QStringLiteral("Directory not found: ") + name);
    return;
  }
  const QString cwd = join_onto_folder(normalise_drive_path(drive_cwd), 1);
  if (pc == drive_folder || resolved_path(pc) == resolved_path(cwd)) {
    raise_error(QStringLiteral("Cannot remove directory ") + name +
                (pc == drive_folder ? QStringLiteral(" (the drive's root)") : QStringLiteral(" (the current directory)")));
    return;
  }
  std::vector<FolderEntry> entries;
  list_folder(pc, entries);
  if (!entries.empty()) {
    raise_error(QStringLiteral("Directory ") + name + QStringLiteral(" is not empty"));
    return;
  }
  if (!remove_empty_folder(pc)) raise_error(QStringLiteral("Cannot remove directory ") + name);
}

static void change_folder(const QString& name, const QString& pc) {
  if (path_kind(pc) != 2) {
    raise_error(QStringLiteral("Directory not found: ") + name);
    return;
  }
  QString path = drive_path_of(pc);
  drive_cwd = path == QStringLiteral("/") ? path : path + u'/';
}

void file_command(const QString& keyword, const QString& rest) {
  set_scan_text(rest);
  const QString name = evaluate_string_expression();
  if (error_flag) return;
  QString new_name;
  const bool two_names = keyword == QStringLiteral("RENAME") || keyword == QStringLiteral("COPY");
  if (two_names) {
    const QString word = keyword == QStringLiteral("RENAME") ? QStringLiteral("AS") : QStringLiteral("TO");
    if (!accept_keyword(word)) {
      raise_error(QStringLiteral("Expected ") + word + QStringLiteral(" and the new name"));
      return;
    }
    new_name = evaluate_string_expression();
    if (error_flag) return;
  }
  if (!at_end_of_statement()) {
    raise_syntax_error();
    return;
  }
  if (keyword == QStringLiteral("DRIVE")) {
    const QString drive = name.trimmed().toUpper();
    if (drive != QStringLiteral("A:") && drive != QStringLiteral("A")) raise_error(QStringLiteral("Only drive A: is simulated"));
    return;
  }
  if (keyword == QStringLiteral("RENAME")) return rename_entry(name, new_name);
  if (keyword == QStringLiteral("COPY")) return copy_entry(name, new_name);
  const QString pc = drive_path_to_pc_path(name);
  if (error_flag) return;
  if (keyword == QStringLiteral("KILL")) {
    if (!delete_file(pc)) raise_error(QStringLiteral("Cannot delete ") + name + QStringLiteral(" (not found)"));
  } else if (keyword == QStringLiteral("MKDIR")) {
    if (!make_one_folder(folder_without_slash(pc))) raise_error(QStringLiteral("Cannot create directory ") + name);
  } else if (keyword == QStringLiteral("RMDIR")) {
    remove_folder(name, pc);
  } else if (keyword == QStringLiteral("CHDIR")) {
    change_folder(name, pc);
  }
}

// ---- FILES and DIR$ ---------------------------------------------------

// The FAT drive's wildcards, ignoring case: "*" any run, "?" one character;
// "*.*" matches every name, with a dot or without.
static bool wildcard_match(const QString& pattern, const QString& name) {
  if (pattern == QStringLiteral("*.*")) return true;
  qsizetype p = 0, n = 0, star = -1, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      resume = n;
    } else if (star >= 0) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  return p == pattern.size();
}

// A pattern as a folder (mapped like every path) and a name pattern; the
// folder is the current one when the pattern names none.
struct DrivePattern {
  QString folder;  // PC path, ending in "/"
  QString names;
};

// The folder's entries a program may use: a link that leads out of the
// drive is not one of them (what it points to is the user's, not the
// board's, down to its size).
static void list_drive_folder(const QString& folder, std::vector<FolderEntry>& entries) {
  list_folder(folder_without_slash(folder), entries);
  std::erase_if(entries, [&](const FolderEntry& entry) {
    return entry.is_link && !inside_drive_folder(folder + entry.name);
  });
}

static bool read_pattern(const QString& pattern, DrivePattern& out) {
  QString text = trim_spaces(pattern);
  text.replace(u'\\', u'/');
  qsizetype cut = text.lastIndexOf(u'/');
  QString folder = cut >= 0 ? text.left(cut + 1) : QString();
  out.names = text.mid(cut + 1);
  if (cut < 0 && (has_drive_letter(text, u'A') || has_drive_letter(text, u'B'))) {
    folder = text.left(2);
    out.names = text.mid(2);
  }
  if (out.names.isEmpty()) out.names = QStringLiteral("*");
  if (unsafe_name_text(out.names)) {
    refuse_name(pattern);
    return false;
  }
  out.folder = drive_path_to_pc_path(folder);
  if (error_flag) return false;
  if (!out.folder.endsWith(u'/')) out.folder += u'/';
  return true;
}

static QString right_aligned_size(int64_t size) {
  QString text = QString::number(size).left(10);
  return QString(10 - text.size(), u' ') + text;
}

void files_command(const QString& rest) {
  set_scan_text(rest);
  QString pattern = QStringLiteral("*");
  if (!at_end_of_statement()) {
    pattern = evaluate_string_expression();
    if (error_flag) return;
    if (!at_end_of_statement()) {
      raise_syntax_error();
      return;
    }
  }
  DrivePattern where;
  if (!read_pattern(pattern, where)) return;
  std::vector<FolderEntry> entries;
  list_drive_folder(where.folder, entries);
  flush_console_line();
  const QString path = drive_path_of(where.folder);
  print_console_line(path == QStringLiteral("/") ? QStringLiteral("A:/") : QStringLiteral("A:") + path);
  int64_t folders = 0, files = 0;
  for (const FolderEntry& entry : entries) {
    if (!wildcard_match(where.names, entry.name)) continue;
    if (entry.is_folder) {
      ++folders;
      print_console_line(QStringLiteral("     <DIR>  ") + entry.name);
    } else {
      ++files;
      print_console_line(right_aligned_size(entry.size) + QStringLiteral("  ") + entry.name);
    }
  }
  print_console_line(QString::number(folders) + QStringLiteral(" director") +
                     (folders == 1 ? QStringLiteral("y") : QStringLiteral("ies")) + QStringLiteral(", ") +
                     QString::number(files) + QStringLiteral(" file") + (files == 1 ? QString() : QStringLiteral("s")));
}

static void start_dir_search(const QString& pattern, int kind) {
  DrivePattern where;
  if (!read_pattern(pattern, where)) return;
  dir_list.clear();
  dir_index = 0;
  std::vector<FolderEntry> entries;
  list_drive_folder(where.folder, entries);
  for (const FolderEntry& entry : entries) {
    const bool wanted = kind == 3 || (kind == 2) == (entry.is_folder != 0);
    if (wanted && wildcard_match(where.names, entry.name)) dir_list += entry.name + u'\n';
  }
}

void dir_function(ValueRecord& out) {
  if (accept_token('(')) {
    if (!accept_token(')')) {
      const QString pattern = evaluate_string_expression();
      if (error_flag) return;
      int kind = 1;
      if (accept_token(',')) {
        const QString word = read_name();
        kind = word == QStringLiteral("FILE") ? 1 : word == QStringLiteral("DIR") ? 2 : word == QStringLiteral("ALL") ? 3 : 0;
        if (kind == 0) {
          raise_error(QStringLiteral("Expected FILE, DIR or ALL"));
          return;
        }
      }
      if (!accept_token(')')) {
        raise_error(QStringLiteral("Expected )"));
        return;
      }
      start_dir_search(pattern, kind);
      if (error_flag) return;
    }
  }
  ++dir_index;
  const QStringList names = dir_list.split(u'\n', Qt::SkipEmptyParts);
  set_string_value(out, dir_index <= names.size() ? names[dir_index - 1] : QString());
}

// ---- file helpers -----------------------------------------------------

bool read_drive_bytes(const QString& name, QByteArray& bytes) {
  bytes.clear();
  const QString pc = drive_path_to_pc_path(name);
  if (error_flag) return false;
  if (path_kind(pc) != 1) {
    raise_error(QStringLiteral("Cannot find ") + name + QStringLiteral(" on drive A:"));
    return false;
  }
  if (!read_whole_file(pc, drive_file_limit, bytes)) {
    raise_error(QStringLiteral("Cannot open ") + name);
    return false;
  }
  return true;
}

bool read_drive_file(const QString& name, QString& text) {
  text.clear();
  QByteArray bytes;
  if (!read_drive_bytes(name, bytes)) return false;
  const qsizetype zero = bytes.indexOf('\0');
  if (zero >= 0) bytes.truncate(zero);
  text = QString::fromUtf8(bytes);
  return true;
}

bool write_text_file(const QString& pc_path, const QString& text) {
  QString crlf = text;
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return save_file_atomically(pc_path, crlf.toUtf8(), 0);
}

QString add_bas_extension(const QString& name) {
  const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
  return name.mid(cut + 1).contains(u'.') ? name : name + QStringLiteral(".bas");
}

QString loaded_file_on_drive() {
  if (program_file.isEmpty()) return QString();
  ensure_drive_folder();
  const QString file = absolute_file_path(from_native_separators(program_file));
  if (!file.startsWith(drive_folder, Qt::CaseInsensitive)) return QString();
  return file_name_of(file);
}

QString file_date_text(const QString& pc_path) {
  int64_t modified_ns = 0, size = 0;
  if (!file_time_and_size(pc_path, modified_ns, size)) return QString();
  return QDateTime::fromMSecsSinceEpoch(modified_ns / 1000000).toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

void reset_drive_state() {
  drive_cwd = QStringLiteral("/");
  dir_list.clear();
  dir_index = 0;
}

bool drive_current_directory(const QString&, QString& directory) {
  directory = drive_cwd_text();
  return true;
}

bool drive_entry_at(const QString&, const QString& path, int& kind, int64_t& size, int off_drive_is_none) {
  kind = 0;
  size = 0;
  const QString pc = map_drive_path(path, 1, off_drive_is_none);
  if (error_flag) return false;
  if (pc.isEmpty()) return true;
  const int found = path_kind(pc);
  kind = found == 1 || found == 2 ? found : 0;
  if (kind == 1) size = file_size_bytes(pc);
  return true;
}

}  // namespace tarvelo
