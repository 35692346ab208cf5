// The list of recently used program files behind File > Recent: adding a
// path, choosing an entry and clearing the list. The menu's captions are
// built by the menus; the list's settings key by the settings.

#include "environment/recent_files.h"
#include "environment/menus.h"
#include "environment/program_files.h"
#include "environment/settings.h"
#include "environment/status_bar.h"
#include "environment/windows.h"
#include "interpreter/run.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace tarvelo {

QStringList recent_files;

static void rebuild_menu() {
  if (!menu_bar_menus(window_main).empty()) build_main_menu();
}

void add_recent_file(const QString& path) {
  if (path.isEmpty()) return;
  for (qsizetype i = recent_files.size() - 1; i >= 0; --i)
    if (recent_files[i].compare(path, Qt::CaseInsensitive) == 0) recent_files.removeAt(i);
  recent_files.prepend(path);
  while (recent_files.size() > max_recent_files) recent_files.removeLast();
  rebuild_menu();
}

void open_recent_file(int index) {
  if (index < 0 || index >= recent_files.size()) return;
  QString path = recent_files[index];
  if (!is_regular_file(path)) {
    show_message_box(box_warning, box_title(QString()),
                     QStringLiteral("Cannot find ") + path + QStringLiteral("\nIt has been taken off the Recent list."));
    recent_files.removeAt(index);
    rebuild_menu();
    return;
  }
  if (run_state != 0) {
    set_status_text(QStringLiteral("Stop the program first, then open ") + file_name_of(path));
    return;
  }
  // A file too large to read is refused there with "Cannot open ".
  open_program_file(path);
}

void clear_recent_files() {
  recent_files.clear();
  rebuild_menu();
}

void reset_recent_files() { recent_files.clear(); }

}  // namespace tarvelo
