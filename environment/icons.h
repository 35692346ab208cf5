#pragma once
#include <QImage>

class QPainter;

namespace tarvelo {

constexpr int toolbar_icon_size = 24;

// Draws one icon's shapes on a transparent 24 x 24 image; a command's row
// names its painter.
using IconPainter = void (*)(QPainter&);

// The toolbar icon of a menu id, from its command's painter; a null image
// for an id that has none.
QImage draw_toolbar_icon(int id);

// The painters, by the command they stand for.
void draw_new_icon(QPainter& p);
void draw_open_icon(QPainter& p);
void draw_save_icon(QPainter& p);
void draw_run_icon(QPainter& p);
void draw_pause_icon(QPainter& p);
void draw_break_icon(QPainter& p);
void draw_stop_icon(QPainter& p);
void draw_step_icon(QPainter& p);
void draw_step_over_icon(QPainter& p);
void draw_step_into_icon(QPainter& p);
void draw_trace_icon(QPainter& p);
void draw_clear_icon(QPainter& p);
void draw_copy_all_icon(QPainter& p);
void draw_copy_selected_icon(QPainter& p);
void draw_check_icon(QPainter& p);
void draw_ctrl_c_icon(QPainter& p);
void draw_font_icon(QPainter& p);
void draw_deploy_icon(QPainter& p);

}  // namespace tarvelo
