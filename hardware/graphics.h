#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// The drawing state of the graphics statements, back to its defaults at
// every run's start and end.
extern int64_t foreground_colour;  // &HRRGGBB, white
extern int64_t background_colour;  // black: CLS and the box behind TEXT
extern int64_t current_font;       // FONT 1 to 16
extern int64_t font_scale;

// The run reset of the drawing state.
void reset_display_drawing();

// The graphics statements, each called straight from its keyword's row
// with rest, the statement after the keyword. Faults are raised, and then
// nothing is drawn; every one but COLOUR (and COLOR) and FONT needs a
// display.
void colour_command(const QString& rest);
void font_command(const QString& rest);
// CLS's screen part (its console part has run already); without a display
// it does nothing.
void cls_screen_command(const QString& rest);
void blit_command(const QString& rest);
void pixel_command(const QString& rest);
void line_command(const QString& rest);
void box_command(const QString& rest);
void rbox_command(const QString& rest);
void circle_command(const QString& rest);
void triangle_command(const QString& rest);
void polygon_command(const QString& rest);
void text_command(const QString& rest);

// The current FONT's number and scale, and the cell size of its entry in
// the font table (0 x 0 for an entry without a bitmap), for MM.FONTWIDTH
// and MM.FONTHEIGHT; what names the item asking. Always answers.
struct CurrentFont {
  int64_t number = 1;
  int64_t scale = 1;
  int64_t width = 0;
  int64_t height = 0;
};
bool current_font_cell(const QString& what, CurrentFont& font);

}  // namespace tarvelo
