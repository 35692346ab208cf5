// Fonts and the windows sized by them: the character cell of a font, the
// windows whose rows name a font sized to 80 columns, the module slots'
// fonts and Always On Top boxes (by the rows), the code font and the code
// editor's word wrap. The code appearance itself is code_window.cpp's.

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <cmath>
#include "environment/code_window.h"
#include "environment/console_window.h"
#include "environment/layout.h"
#include "environment/settings.h"
#include "environment/status_bar.h"
#include "environment/tool_windows.h"
#include "environment/windows.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace tarvelo {

int module_on_top[11] = {};
int code_word_wrap = 0;

static const int style_bold = 256;
static const int style_italic = 512;

// ---- fonts ------------------------------------------------------------

FontSpec stored_font(const QString& name, int size, int style) {
  FontSpec font;
  font.name = name.isEmpty() ? QStringLiteral("Consolas") : name;
  font.size = valid_font_size(size);
  font.bold = (style & style_bold) ? 1 : 0;
  font.italic = (style & style_italic) ? 1 : 0;
  return font;
}

int stored_font_style(const FontSpec& font) { return (font.bold ? style_bold : 0) | (font.italic ? style_italic : 0); }

FontSpec console_font_spec() {
  const OptionsSettings& o = settings_record.options;
  return stored_font(o.console_font_name, o.console_font_size, o.console_font_style);
}

FontCell measure_font_cell(const FontSpec& font) {
  FontCell cell;
  if (!desktop_started()) return cell;
  QImage scratch(4, 4, QImage::Format_RGB32);
  QPainter painter(&scratch);
  if (!painter.isActive()) return cell;
  QFont made = make_font(font);
  made.setStyleStrategy(QFont::PreferQuality);
  painter.setFont(made);
  QFontMetricsF metrics(painter.font(), &scratch);
  double width = metrics.horizontalAdvance(QStringLiteral("MMMMMMMMMM")) / 10.0;
  double height = metrics.size(Qt::TextSingleLine, QStringLiteral("Mg")).height();
  // Only a sane cell is used; anything else keeps the 8 x 16 fallback.
  if (!std::isfinite(width) || !std::isfinite(height) || width < 0.5 || height < 0.5 || width > 1000 ||
      height > 1000)
    return cell;
  cell.width = static_cast<int>(std::lround(width));
  cell.height = static_cast<int>(std::lround(height));
  return cell;
}

// A row's font: its module slot's, else the console's.
static FontSpec row_font(const ToolWindowRow& row) {
  return row.module_slot ? module_slot_font(row.module_slot) : console_font_spec();
}

void size_windows_to_fonts(int force_console) {
  for (const ToolWindowRow& row : all_tool_windows()) {
    if (!row.sized_to_font || !window_exists(row.window)) continue;
    // The console is sized to its font only when asked (its font changed).
    if (!row.module_slot && !force_console) continue;
    FontCell cell = measure_font_cell(row_font(row));
    // A toolbar lies outside the platform's inner area, so it adds nothing
    // to the inner height.
    set_window_inner_size(row.window, qMax(80 * cell.width + 30, row.font_min_width),
                          row.font_rows * cell.height + row.font_extra_height);
    lay_out_tool_window(row.window);
  }
}

// ---- module slots -----------------------------------------------------

static int valid_slot(int slot) { return slot >= 1 && slot <= module_slot_count ? slot : 3; }

int module_slot_window(int slot) { return module_slot_row(valid_slot(slot)).window; }

int module_slot_on_top_box(int slot) { return module_slot_row(valid_slot(slot)).on_top_box; }

FontSpec module_slot_font(int slot) {
  const ModuleSlotSettings& s = settings_record.modules[valid_slot(slot) - 1];
  return stored_font(s.font_name, s.font_size, s.font_style);
}

// The control that shows a slot's font, as its row says; most slots have
// none.
static int pane_font_control(int slot) {
  if (slot < 1 || slot > module_slot_count) return -1;
  int control = module_slot_row(slot).font_control;
  return control ? control : -1;
}

void apply_pane_font(int slot) {
  int control = pane_font_control(slot);
  if (control < 0) return;
  ModuleSlotSettings& s = settings_record.modules[slot - 1];
  if (s.font_name.isEmpty()) s.font_name = QStringLiteral("Consolas");
  set_control_font(control, module_slot_font(slot));
}

static bool choose_font(FontSpec& font) { return request_font(QStringLiteral("Font"), font); }

void choose_pane_font(int slot) {
  if (pane_font_control(slot) < 0) return;
  FontSpec font = module_slot_font(slot);
  if (!choose_font(font)) return;
  ModuleSlotSettings& s = settings_record.modules[slot - 1];
  s.font_name = font.name;
  s.font_size = font.size;
  s.font_style = stored_font_style(font);
  apply_pane_font(slot);
  size_windows_to_fonts(0);
}

void apply_module_on_top(int slot) {
  int k = valid_slot(slot);
  int window = module_slot_window(k);
  int box = module_slot_on_top_box(k);
  if (window_exists(window)) set_window_on_top(window, module_on_top[k]);
  if (control_exists(box)) set_control_state(box, module_on_top[k]);
}

void set_module_on_top(int slot, int on) {
  if (slot < 1 || slot > module_slot_count) return;
  module_on_top[slot] = on ? 1 : 0;
  apply_module_on_top(slot);
}

// ---- the code editor --------------------------------------------------

void choose_code_font() {
  OptionsSettings& o = settings_record.options;
  FontSpec font = stored_font(o.font_name, o.font_size, o.font_style);
  if (!choose_font(font)) return;
  o.font_name = font.name;
  o.font_size = font.size;
  o.font_style = stored_font_style(font);
  apply_code_appearance();
  set_status_text(QStringLiteral("Code font: ") + o.font_name + u' ' + QString::number(o.font_size));
}

void choose_console_font() {
  OptionsSettings& o = settings_record.options;
  FontSpec font = console_font_spec();
  if (!choose_font(font)) return;
  o.console_font_name = font.name;
  o.console_font_size = font.size;
  o.console_font_style = stored_font_style(font);
  apply_console_font();
  size_windows_to_fonts(1);
  set_status_text(QStringLiteral("Console font: ") + o.console_font_name + u' ' + QString::number(o.console_font_size));
}

void apply_word_wrap() {
  set_menu_item_checked(menu_word_wrap, code_word_wrap);
  set_menu_item_checked(menu_capitalise_as_you_type, capitalise_as_you_type);
  set_editor_wrap(control_code_editor_control, code_word_wrap);
}

void reset_layout_fonts() {
  for (int& on_top : module_on_top) on_top = 0;
  code_word_wrap = 0;
}

}  // namespace tarvelo
