// The two toolbars: their buttons in order with texts, tooltips and toggle
// flags, each with an icon from icons.cpp. Which buttons are enabled is
// decided by update_run_controls in menus.cpp.

#include "environment/toolbar.h"
#include "environment/icons.h"
#include "environment/windows.h"
#include "platform/desktop.h"

namespace tarvelo {

struct ToolbarButtonRow {
  int id;  // 0: a separator
  const char* text;
  const char* tooltip;
  int toggle;
};

static const ToolbarButtonRow main_buttons[] = {
    {100, "New", "New program (Ctrl+N)", 0},
    {101, "Open", "Open a .bas file (Ctrl+O)", 0},
    {102, "Save", "Save (Ctrl+S)", 0},
    {0, nullptr, nullptr, 0},
    {149, "Check", "Check the whole program for faults without running it (Ctrl+F7)", 0},
    {196, "Deploy", "Check the program and send it to a real Pico on a COM port (F2)", 0},
    {107, "Run", "Run, or continue after Pause (F5)", 0},
    {108, "Pause", "Pause the program (F6)", 0},
    {109, "Break", "Break into the program (Esc)", 0},
    {142, "Stop", "Stop the program (Shift+F5)", 0},
    {0, nullptr, nullptr, 0},
    {110, "Step", "Run to the next line (F7)", 0},
    {111, "Step Over", "Jump over the next line without running it (F10)", 0},
    {112, "Step Into", "One statement, going into SUBs (F11)", 0},
    {0, nullptr, nullptr, 0},
    {113, "Trace", "Follow the code line by line (F8)", 1},
};

static const ToolbarButtonRow console_buttons[] = {
    {114, "Clear", "Clear the console", 0},
    {116, "Copy Selected", "Copy the selected console text", 0},
    {115, "Copy All", "Copy the whole console to the clipboard", 0},
    {177, "Font", "Choose the console font", 0},
    {154, "Ctrl+C", "Send Ctrl+C to the real Pico (when monitoring it)", 0},
};

void add_toolbar_button(int id, const QString& text, const QString& tooltip, int toggle, int toolbar) {
  QImage icon = draw_toolbar_icon(id);
  if (icon.isNull()) return;
  toolbar_add_button(toolbar, id, text, tooltip, toggle, icon);
}

void set_toolbar_button_text(int toolbar, int id, const QString& text) { toolbar_set_text(toolbar, id, text); }

void fix_toolbar_button_width(int toolbar, int id, const QString& wide_text, const QString& text) {
  toolbar_fix_width(toolbar, id, wide_text, text);
}

template <size_t n>
static void add_rows(int toolbar, const ToolbarButtonRow (&rows)[n]) {
  for (const ToolbarButtonRow& row : rows) {
    if (row.id == 0) toolbar_add_separator(toolbar);
    else
      add_toolbar_button(row.id, QString::fromUtf8(row.text), QString::fromUtf8(row.tooltip), row.toggle, toolbar);
  }
}

void build_main_toolbar() {
  if (!window_exists(window_main) || toolbar_exists(main_toolbar)) return;
  create_toolbar(main_toolbar, window_main);
  add_rows(main_toolbar, main_buttons);
  fix_toolbar_button_width(main_toolbar, 109, QStringLiteral("Continue"), QStringLiteral("Break"));
}

void build_console_toolbar() {
  if (!window_exists(window_console) || toolbar_exists(console_toolbar)) return;
  create_toolbar(console_toolbar, window_console);
  add_rows(console_toolbar, console_buttons);
  // Sending Ctrl+C waits for the console to monitor a real Pico.
  toolbar_set_enabled(console_toolbar, 154, 0);
}

}  // namespace tarvelo
