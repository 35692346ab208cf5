#pragma once
#include <cstdint>
#include <QString>
#include "environment/numbers.h"
#include "platform/fonts.h"

namespace tarvelo {

// Places the splitter tree in window 0, then the panes, then stores the
// layout signature.
void layout_main_window();
// Places the controls inside the panes, the command area and the pin panel.
void layout_main_panes();
void layout_code_window();
// Window 2's Dock button, in the frame made from its row.
void create_code_window();

// The sizes the panes depend on, joined with ",": code pane width and
// height, Pico pane width, Pins in use height, Variables height, Pins in
// use width, command area width and height.
QString layout_signature_text();
// A number that changes exactly when layout_signature_text does, for the
// 60 ms timer to compare with last_layout_signature.
int64_t compute_layout_signature();
extern int64_t last_layout_signature;
void store_layout_signature();

// Remembered splitter positions, -1 for none yet: splitter 4 when the code
// window was detached, splitter 5 when both side panes were hidden,
// splitter 6 when a side pane was hidden.
extern int detached_split1;
extern int remembered_split2;
extern int remembered_right_split;

// Records the normal places of windows 0, 2 (only while detached) and the
// tool windows whose rows keep one
// in the settings record; once the start-up is complete also the splitter
// positions, the maximised state and the detached flag.
void remember_window_positions();
// A shown window's normal place and size into x, y, width, height (nothing
// while it is minimised or maximised).
void record_window_place(int window, int& x, int& y, int& width, int& height);
// A saved place is used only when it is known (x is not -1) and on a
// monitor that is there; else the window is centred on window 0 (window 0
// on its screen).
void move_to_saved_place(int window, int x, int y);
// The point 60 to the right and 10 below x, y lies on a monitor.
bool is_position_on_screen(int x, int y);
// The start-up restore: window places, console size, module window sizes,
// window 0 shown (and maximised), laid out, the splitters set.
void restore_layout();
// The four splitters from the saved positions, or their start positions.
void set_splitter_start_positions();
// The code pane's start width in a splitter of that length: 40 % of it, or
// what the caption row needs when that is more and the Pico pane's
// Hardware row and the side panes still fit beside it.
int code_pane_start_width(int length);
// The width of the caption beside the Pop Out button, by the real fonts.
int code_caption_row_width();

// View > Pins In Use (menu_pins_in_use) and View > Variables (menu_variables).
void update_side_panes();
void toggle_side_pane(int id);

// Moves the code editor into window 2 (on) or back into the code pane.
void set_code_window_detached(int detached);

// A font's character cell; 8 x 16 when nothing can be drawn.
struct FontCell {
  int width = 8;
  int height = 16;
};
FontCell measure_font_cell(const FontSpec& font);
// Sizes windows 4 and 5 (and the console when force_console is set) to 80
// columns of their fonts; each window keeps its position.
void size_windows_to_fonts(int force_console);
// A font as stored: name, size (6 to 72, else 10) and the style's bold
// (256) and italic (512) bits.
FontSpec stored_font(const QString& name, int size, int style);
int stored_font_style(const FontSpec& font);
// Font 2, the console's.
FontSpec console_font_spec();

// Module slots 1 to 10: the module windows with an Always On Top box and
// stored font settings. A slot outside the table stands for slot 3.
int module_slot_window(int slot);
int module_slot_on_top_box(int slot);
// module_on_top[slot] for slots 1 to 10.
extern int module_on_top[11];
FontSpec module_slot_font(int slot);
void apply_pane_font(int slot);
void choose_pane_font(int slot);
void apply_module_on_top(int slot);
// A slot's Always On Top box: stored and applied.
void set_module_on_top(int slot, int on);

// Options > Font... and Options > Word Wrap.
void choose_code_font();
// Console Font...: the console resizes to 80 x 25 cells of the new font.
void choose_console_font();
extern int code_word_wrap;
void apply_word_wrap();

void reset_layout();
// The font and Always On Top state (layout_fonts.cpp); reset_layout calls it.
void reset_layout_fonts();

}  // namespace tarvelo
