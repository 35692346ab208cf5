#pragma once
#include <cstdint>
#include <QImage>
#include <QString>

namespace tarvelo {

// The display panel: which panel and orientation are chosen, the screen's
// size, and the screen image the graphics statements draw on. screen_width
// 0 means there is no display, everywhere.
extern QString panel_name;         // as in the panel table; empty for none
extern QString panel_orientation;  // LANDSCAPE, PORTRAIT, RLANDSCAPE, RPORTRAIT, or as given
extern int64_t screen_width;
extern int64_t screen_height;
extern int panel_monochrome;
extern int display_zoom;   // 1 to 4: the Display window's enlargement
extern int display_dirty;  // the screen changed since the window showed it
// width x height, black when made; kept (not shown) while no panel is chosen.
extern QImage screen_image;

constexpr int panel_count = 21;
// The panels' names in table order (the Display window's list).
QString panel_table_name(int row);
bool is_known_panel(const QString& name);

// Chooses the panel (a name the table does not hold, or an empty one, is no
// panel) and orientation, and makes a new black screen for a panel; never
// raises an error.
void select_display_panel(const QString& name, const QString& orientation);
// The panel's colour of a program colour &HRRGGBB (bits above 23 ignored):
// on a monochrome panel anything but black is white.
uint32_t panel_colour(int64_t colour);
bool display_present();
// The screen's size for MM.HRES, MM.VRES and MM.DISPLAY (0 x 0 without a
// display); what names the value asking. Always answers.
bool screen_size(const QString& what, int64_t& width, int64_t& height);
// The Display window's info line.
QString display_info_text();

// Drawing on the screen image, clipped to it; each marks nothing itself.
void screen_fill_box(int64_t x, int64_t y, int64_t width, int64_t height, uint32_t rgb);
void screen_set_pixel(int64_t x, int64_t y, uint32_t rgb);

// Start-up: no panel, LANDSCAPE, no screen.
void reset_display();

}  // namespace tarvelo
