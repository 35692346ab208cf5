// The graphics statements' drawing state: the default colours, the current
// font and its scale. The screen and the panel are display.cpp's, the fonts
// fonts.cpp's.

#include "hardware/graphics.h"
#include "hardware/fonts.h"

namespace tarvelo {

int64_t foreground_colour = 0xFFFFFF;
int64_t background_colour = 0;
int64_t current_font = 1;
int64_t font_scale = 1;

void reset_display_drawing() {
  foreground_colour = 0xFFFFFF;
  background_colour = 0;
  current_font = 1;
  font_scale = 1;
}

bool current_font_cell(const QString&, CurrentFont& font) {
  font.number = current_font;
  font.scale = font_scale;
  bool listed = current_font >= 1 && current_font <= font_slots;
  font.width = listed ? font_table[current_font].width : 0;
  font.height = listed && font.width > 0 ? font_table[current_font].height : 0;
  return true;
}

}  // namespace tarvelo
