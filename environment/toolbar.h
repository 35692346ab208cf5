#pragma once
#include <QString>
#include "environment/numbers.h"

namespace tarvelo {

// Adds a button with its drawn icon; a button without an icon is not added.
void add_toolbar_button(int id, const QString& text, const QString& tooltip, int toggle, int toolbar);
void set_toolbar_button_text(int toolbar, int id, const QString& text);
// Sizes the button for wide_text, keeps that width and then shows text, so
// the toolbar does not shift when the text later switches.
void fix_toolbar_button_width(int toolbar, int id, const QString& wide_text, const QString& text);

// Toolbar 0 with its buttons (once, on window 0).
void build_main_toolbar();
// Toolbar 1 with its buttons (once, on window 1).
void build_console_toolbar();

}  // namespace tarvelo
