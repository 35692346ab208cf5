// Menus, popup menus and toolbars. Every item carries a menu id; choosing
// it, or clicking a toolbar button, queues the menu event of that id for
// the window it belongs to. Check marks are the program's to set: Qt's own
// toggle on a click is undone before the event is queued. Items are set by
// id either in the menu bars or in one popup, never both at once.

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include "platform/desktop_internal.h"
#include "platform/events.h"

namespace tarvelo {

// One menu, popup or submenu. Its index in menus is the handle callers hold, so a slot stays in
// place after its menu is deleted and the QPointer simply turns null; a handle must be tested for
// both range and a live menu.
struct MenuSlot {
  QPointer<QMenu> menu;
  int window = -1;  // popups: the window they were last shown over
  // Set on the popup's top slot alone. A submenu of popup 4 has popup 0 and in_popup 4, so a
  // lookup by popup number finds the popup itself and not one of its submenus.
  int popup = 0;    // a popup menu's own number
  int in_popup = 0;  // the popup the menu belongs to (itself or as a submenu); 0: a menu bar's
};

// The bar is a child of its window's frame and the buttons belong to the bar, so these guarded
// pointers turn null when the frame goes. The window is fixed at creation and receives the
// buttons' events.
struct ToolbarSlot {
  QPointer<QToolBar> bar;
  int window = -1;
  QHash<int, QPointer<QAction>> buttons;
};

// An item and the popup it belongs to (0: a menu bar's). The same id may
// stand in a menu bar and in popups at once (Edit > Copy and the code
// editor's Copy): an item is found by id within its own kind only.
struct MenuItemSlot {
  QPointer<QAction> action;
  int popup = 0;
};

// Grows only at the end and is emptied only by reset_menus_and_toolbars: erasing a slot in between
// would shift the handles after it, including those kept by the items' click handlers.
static std::vector<MenuSlot> menus;
static QMultiHash<int, MenuItemSlot> menu_actions;
static QHash<int, ToolbarSlot> toolbars;

// Equal keys lie next to each other in a QMultiHash, so the walk stops at the first other key. The
// most recently added item comes first, which makes it the one the single-value getters report,
// while the setters change every match.
static QList<QAction*> actions_of(int id, int popup) {
  QList<QAction*> found;
  for (auto it = menu_actions.find(id); it != menu_actions.end() && it.key() == id; ++it)
    if (it->action && it->popup == popup) found << it->action.data();
  return found;
}

// Items of menus that were deleted or emptied leave empty pointers behind.
static void forget_deleted_actions() {
  // erase already gives the next position, so the iterator steps forward only when the entry is
  // kept.
  for (auto it = menu_actions.begin(); it != menu_actions.end();) {
    if (it->action) ++it;
    else it = menu_actions.erase(it);
  }
}

// Deletes the window's menus but keeps their slots, so other handles keep their meaning. Popups
// are left alone even if last shown over this window: their in_popup is not 0.
void clear_menu_bar(int window) {
  QMainWindow* frame = window_frame(window);
  if (!frame) return;
  for (MenuSlot& slot : menus)
    if (slot.menu && slot.window == window && !slot.in_popup) {
      // Submenus are children of their menu and die with it. A parent's slot always comes before
      // its submenus' slots, so those pointers are already null when the loop reaches them and
      // nothing is deleted twice.
      delete slot.menu.data();
      slot.menu = nullptr;
    }
  frame->menuBar()->clear();
  forget_deleted_actions();
}

// Handles in the order the titles stand in the bar, which need not be the order of the slots. The
// test for a live menu comes first because a deleted slot and an action without a menu would both
// compare as null.
std::vector<int> menu_bar_menus(int window) {
  std::vector<int> found;
  QMainWindow* frame = window_frame(window);
  if (!frame) return found;
  for (QAction* action : frame->menuBar()->actions())
    for (int i = 0; i < static_cast<int>(menus.size()); ++i)
      if (menus[i].menu && action->menu() == menus[i].menu) found.push_back(i);
  return found;
}

QString menu_title(int menu) {
  if (menu < 0 || menu >= static_cast<int>(menus.size()) || !menus[menu].menu) return QString();
  return menus[menu].menu->title();
}

// Gives -1 for null and for a menu that has no slot here.
static int handle_of(const QMenu* menu) {
  for (int i = 0; i < static_cast<int>(menus.size()); ++i)
    if (menu && menus[i].menu == menu) return i;
  return -1;
}

// Lists the entries from top to bottom. A submenu carries its handle and title but no id, a
// separator just its flag and state, and an ordinary item the id that add_menu_item stored as the
// action's data. A bad handle gives an empty list.
std::vector<MenuEntry> menu_entries(int menu) {
  std::vector<MenuEntry> found;
  if (menu < 0 || menu >= static_cast<int>(menus.size()) || !menus[menu].menu) return found;
  for (QAction* action : menus[menu].menu->actions()) {
    MenuEntry entry;
    entry.separator = action->isSeparator() ? 1 : 0;
    if (action->menu()) {
      entry.submenu = handle_of(action->menu());
      entry.caption = action->menu()->title();
    } else if (!entry.separator) {
      entry.id = action->data().toInt();
      entry.caption = action->text();
    }
    entry.enabled = action->isEnabled() ? 1 : 0;
    entry.checked = action->isChecked() ? 1 : 0;
    found.push_back(entry);
  }
  return found;
}

int popup_menu_handle(int popup) {
  for (int i = 0; i < static_cast<int>(menus.size()); ++i)
    if (menus[i].popup == popup && menus[i].menu) return i;
  return -1;
}

// A negative parent_menu puts the menu in the window's menu bar. Otherwise the window argument is
// ignored, and window and in_popup are taken from the parent, so everything below a popup counts
// as that popup's. The result is the new slot's index: with three slots present it is 3. Gives -1
// when the parent or the window is gone.
int add_menu(int window, int parent_menu, const QString& caption) {
  QMenu* menu = nullptr;
  int in_popup = 0;
  if (parent_menu >= 0) {
    if (parent_menu >= static_cast<int>(menus.size()) || !menus[parent_menu].menu) return -1;
    menu = menus[parent_menu].menu->addMenu(caption);
    window = menus[parent_menu].window;
    in_popup = menus[parent_menu].in_popup;
  } else {
    QMainWindow* frame = window_frame(window);
    if (!frame) return -1;
    menu = frame->menuBar()->addMenu(caption);
  }
  menus.push_back({menu, window, 0, in_popup});
  return static_cast<int>(menus.size()) - 1;
}

static int menu_window(int menu) {
  // A submenu of a popup reports over the window the popup was shown on.
  const MenuSlot& slot = menus[menu];
  return slot.window;
}

void add_menu_item(int menu, int id, const QString& caption, int enabled, int checked) {
  if (menu < 0 || menu >= static_cast<int>(menus.size()) || !menus[menu].menu) return;
  QAction* action = menus[menu].menu->addAction(caption);
  action->setEnabled(enabled != 0);
  // An item that starts without a mark is not checkable, so a click does not toggle it;
  // set_items_checked makes it checkable when it first gets a mark.
  action->setCheckable(checked != 0);
  action->setChecked(checked != 0);
  action->setData(id);
  // The handler keeps the handle, not a reference to the slot, because menus may move its slots as
  // it grows. The window is read at the click, not here, since show_popup_menu can change it after
  // the item was made.
  QObject::connect(action, &QAction::triggered, [action, menu, id](bool now_checked) {
    if (action->isCheckable()) {
      QSignalBlocker quiet(action);
      // Qt has flipped the mark by the time triggered arrives: a ticked item comes with
      // now_checked false and is set back to true. The blocker keeps this second change from
      // raising toggled.
      action->setChecked(!now_checked);
    }
    post_menu_event(menu_window(menu), id);
  });
  // Inserted beside any earlier item of the same id, not in its place, so one call by id reaches
  // all of them.
  menu_actions.insert(id, {action, menus[menu].in_popup});
}

void add_menu_separator(int menu) {
  if (menu >= 0 && menu < static_cast<int>(menus.size()) && menus[menu].menu) menus[menu].menu->addSeparator();
}

// The action is made checkable before the mark is set, as only a checkable action can show one.
// Clearing a mark leaves it checkable. Signals are blocked so that a change by the program raises
// none.
static void set_items_checked(const QList<QAction*>& actions, int checked) {
  for (QAction* action : actions) {
    QSignalBlocker quiet(action);
    if (checked) action->setCheckable(true);
    action->setChecked(checked != 0);
  }
}

static void set_items_enabled(const QList<QAction*>& actions, int enabled) {
  for (QAction* action : actions) action->setEnabled(enabled != 0);
}

static void set_items_caption(const QList<QAction*>& actions, const QString& caption) {
  for (QAction* action : actions) action->setText(caption);
}

// These three read the first match and give false or an empty text when no item has the id, so
// "missing" and "off" look alike; the exists functions tell them apart.
static bool first_checked(const QList<QAction*>& actions) { return !actions.isEmpty() && actions.first()->isChecked(); }
static bool first_enabled(const QList<QAction*>& actions) { return !actions.isEmpty() && actions.first()->isEnabled(); }
static QString first_caption(const QList<QAction*>& actions) {
  return actions.isEmpty() ? QString() : actions.first()->text();
}

// Popup 0 selects the menu bars of all windows together: the id is not narrowed to one window, so
// a change shows in each window that has the item.
void set_menu_item_checked(int id, int checked) { set_items_checked(actions_of(id, 0), checked); }
void set_menu_item_enabled(int id, int enabled) { set_items_enabled(actions_of(id, 0), enabled); }
void set_menu_item_caption(int id, const QString& caption) { set_items_caption(actions_of(id, 0), caption); }
bool menu_item_exists(int id) { return !actions_of(id, 0).isEmpty(); }
bool menu_item_checked(int id) { return first_checked(actions_of(id, 0)); }
bool menu_item_enabled(int id) { return first_enabled(actions_of(id, 0)); }
QString menu_item_caption(int id) { return first_caption(actions_of(id, 0)); }

// Popup 0 would be the menu bars: a popup's own calls never reach them.
static QList<QAction*> popup_actions(int popup, int id) {
  return popup > 0 ? actions_of(id, popup) : QList<QAction*>();
}

void set_popup_item_checked(int popup, int id, int checked) { set_items_checked(popup_actions(popup, id), checked); }
void set_popup_item_enabled(int popup, int id, int enabled) { set_items_enabled(popup_actions(popup, id), enabled); }
void set_popup_item_caption(int popup, int id, const QString& caption) {
  set_items_caption(popup_actions(popup, id), caption);
}
bool popup_item_exists(int popup, int id) { return !popup_actions(popup, id).isEmpty(); }
bool popup_item_checked(int popup, int id) { return first_checked(popup_actions(popup, id)); }
bool popup_item_enabled(int popup, int id) { return first_enabled(popup_actions(popup, id)); }
QString popup_item_caption(int popup, int id) { return first_caption(popup_actions(popup, id)); }

static int popup_handle(int popup) { return popup_menu_handle(popup); }

// Gives the handle to fill with add_menu_item. Calling it again for the same popup empties the
// menu but keeps the handle and the QMenu. Numbers below 1 are refused, because 0 marks the menu
// bars.
int create_popup_menu(int popup) {
  if (popup <= 0) return -1;
  int handle = popup_handle(popup);
  if (handle >= 0) {
    menus[handle].menu->clear();
    forget_deleted_actions();
    return handle;
  }
  // The QMenu has no parent, so no window deletes it; it lives until reset_menus_and_toolbars.
  menus.push_back({new QMenu, 0, popup, popup});
  return static_cast<int>(menus.size()) - 1;
}

bool popup_menu_exists(int popup) { return popup_handle(popup) >= 0; }

// The position is relative to the window's inner widget and is turned into screen coordinates.
void show_popup_menu(int popup, int window, int x, int y) {
  int handle = popup_handle(popup);
  QMainWindow* frame = window_frame(window);
  if (handle < 0 || !frame) return;
  // Stored before the menu opens: popup() returns at once, and a later click reads the window from
  // this slot.
  menus[handle].window = window;
  menus[handle].menu->popup(desktop_windows[window].inner->mapToGlobal(QPoint(x, y)));
}

// ---- toolbars ---------------------------------------------------------

void create_toolbar(int toolbar, int window) {
  QMainWindow* frame = window_frame(window);
  if (!frame || toolbars.contains(toolbar)) return;
  auto* bar = new QToolBar(frame);
  bar->setMovable(false);
  bar->setFloatable(false);
  bar->setIconSize(QSize(24, 24));
  bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  frame->addToolBar(Qt::TopToolBarArea, bar);
  toolbars.insert(toolbar, {bar, window, {}});
}

// Both tests are needed: the entry stays in the map after the bar was deleted along with its
// frame.
bool toolbar_exists(int toolbar) { return toolbars.contains(toolbar) && toolbars[toolbar].bar; }

// Null for an unknown toolbar, an unknown id or a deleted button. The functions below rely on it:
// setters then do nothing and getters give false, 0 or an empty text.
static QAction* toolbar_button(int toolbar, int id) {
  if (!toolbar_exists(toolbar)) return nullptr;
  return toolbars[toolbar].buttons.value(id).data();
}

void toolbar_add_button(int toolbar, int id, const QString& text, const QString& tooltip, int toggle,
                        const QImage& icon) {
  if (!toolbar_exists(toolbar)) return;
  ToolbarSlot& slot = toolbars[toolbar];
  QAction* action = slot.bar->addAction(QIcon(QPixmap::fromImage(icon)), text);
  action->setToolTip(tooltip);
  action->setCheckable(toggle != 0);
  // Copied by value, so the handler needs no lookup in toolbars; unlike a popup, a toolbar stays
  // with one window.
  int window = slot.window;
  QObject::connect(action, &QAction::triggered, [action, window, id](bool now_checked) {
    if (action->isCheckable()) {
      QSignalBlocker quiet(action);
      // The same undo as for menu items: a toggle button keeps its old state until the program
      // calls toolbar_set_checked.
      action->setChecked(!now_checked);
    }
    post_menu_event(window, id);
  });
  slot.buttons.insert(id, action);
}

void toolbar_add_separator(int toolbar) {
  if (toolbar_exists(toolbar)) toolbars[toolbar].bar->addSeparator();
}

void toolbar_set_text(int toolbar, int id, const QString& text) {
  if (QAction* action = toolbar_button(toolbar, id)) action->setText(text);
}

void toolbar_set_tooltip(int toolbar, int id, const QString& text) {
  if (QAction* action = toolbar_button(toolbar, id)) action->setToolTip(text);
}

void toolbar_set_enabled(int toolbar, int id, int enabled) {
  if (QAction* action = toolbar_button(toolbar, id)) action->setEnabled(enabled != 0);
}

// Does not make the button checkable; that is settled by toggle in toolbar_add_button.
void toolbar_set_checked(int toolbar, int id, int checked) {
  QAction* action = toolbar_button(toolbar, id);
  if (!action) return;
  QSignalBlocker quiet(action);
  action->setChecked(checked != 0);
}

QString toolbar_button_text(int toolbar, int id) {
  QAction* action = toolbar_button(toolbar, id);
  return action ? action->text() : QString();
}

bool toolbar_button_enabled(int toolbar, int id) {
  QAction* action = toolbar_button(toolbar, id);
  return action && action->isEnabled();
}

bool toolbar_button_checked(int toolbar, int id) {
  QAction* action = toolbar_button(toolbar, id);
  return action && action->isChecked();
}

// maximumWidth stays at QWIDGETSIZE_MAX until toolbar_fix_width sets a fixed width, which is how
// the two cases are told apart.
int toolbar_button_width(int toolbar, int id) {
  QAction* action = toolbar_button(toolbar, id);
  if (!action) return 0;
  QWidget* button = toolbars[toolbar].bar->widgetForAction(action);
  if (!button) return 0;
  // A fixed width wins over what the text would ask for.
  return button->maximumWidth() < QWIDGETSIZE_MAX ? button->maximumWidth() : button->sizeHint().width();
}

QString toolbar_button_tooltip(int toolbar, int id) {
  QAction* action = toolbar_button(toolbar, id);
  return action ? action->toolTip() : QString();
}

// Asks Qt's accessibility layer for the name it would report for the button, which can differ from
// the text. Empty if the button has no widget or no accessible interface.
QString toolbar_button_accessible_name(int toolbar, int id) {
  QAction* action = toolbar_button(toolbar, id);
  if (!action || !toolbar_exists(toolbar)) return QString();
  QWidget* button = toolbars[toolbar].bar->widgetForAction(action);
  QAccessibleInterface* face = button ? QAccessible::queryAccessibleInterface(button) : nullptr;
  return face ? face->text(QAccessible::Name) : QString();
}

bool toolbar_button_toggles(int toolbar, int id) {
  QAction* action = toolbar_button(toolbar, id);
  return action && action->isCheckable();
}

// Ids from left to right with 0 for a separator: button 5, a separator and button 7 give 5, 0, 7.
// The hash has no order of its own, so the bar's actions lead and each is looked up by its
// pointer.
std::vector<int> toolbar_button_ids(int toolbar) {
  std::vector<int> ids;
  if (!toolbar_exists(toolbar)) return ids;
  const ToolbarSlot& slot = toolbars[toolbar];
  for (QAction* action : slot.bar->actions()) {
    if (action->isSeparator()) {
      ids.push_back(0);
      continue;
    }
    for (auto it = slot.buttons.begin(); it != slot.buttons.end(); ++it)
      if (it.value() == action) ids.push_back(it.key());
  }
  return ids;
}

// Keeps the button one width while its text changes, so its neighbours do not shift. The wide text
// must be in place while sizeHint is read; the real text goes in afterwards, when the width no
// longer follows it.
void toolbar_fix_width(int toolbar, int id, const QString& wide_text, const QString& text) {
  QAction* action = toolbar_button(toolbar, id);
  if (!action) return;
  QWidget* button = toolbars[toolbar].bar->widgetForAction(action);
  action->setText(wide_text);
  if (button) button->setFixedWidth(button->sizeHint().width());
  action->setText(text);
}

// Deletes the popups, which have no parent, and their submenus with them; menu bar menus belong to
// their frames and are only forgotten. The deletes come before the clears because the slots hold
// the pointers. Handles start again at 0, so none from before may be used.
void reset_menus_and_toolbars() {
  for (MenuSlot& slot : menus)
    if (slot.popup && slot.menu) delete slot.menu.data();
  menus.clear();
  menu_actions.clear();
  // The pointer is null if the frame already took the bar with it, and deleting null does nothing.
  for (ToolbarSlot& slot : toolbars) delete slot.bar.data();
  toolbars.clear();
}

}  // namespace tarvelo
