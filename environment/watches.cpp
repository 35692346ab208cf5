// The three conditional breakpoints (watch rows) under the command box:
// their controls and the table's header, reading the rows, evaluating them
// after each statement of the main program, their lamps, and the variable
// boxes' lists with the pin labels. The slice decides when to check and
// pauses; the Variables view is variables_view.cpp's.

#include "environment/watches.h"
#include <algorithm>
#include <vector>
#include <QStringList>
#include "environment/numbers.h"
#include "environment/variables_view.h"
#include "hardware/pin_io.h"
#include "hardware/pins.h"
#include "interpreter/arrays.h"
#include "interpreter/number_format.h"
#include "interpreter/run_position.h"
#include "platform/desktop.h"
#include "platform/drawing.h"

namespace tarvelo {

std::array<ConditionalBreakpoint, watch_row_count> conditional_breakpoints;
int watches_active = 0;
int watch_lamp = -1;
std::array<int, watch_column_count> watch_column_widths{};
QHash<QString, int> pin_labels;

static const char* const condition_items[] = {"",          "Value Change", "Value Increase", "Value Decrease",
                                              "Equals Target", "> Target",  "< Target",       "Rising Edge",
                                              "Falling Edge"};

static const char* const column_captions[watch_column_count] = {"Variable", "Current Value", "Break On...", "Target"};

static const char* const column_tips[watch_column_count] = {
    "Choose a variable to watch", nullptr, "Stop the program on the line where this happens to the variable",
    "The value for Equals Target (a number, or text for a string variable)"};

static bool watch_table_exists() { return control_exists(control_watch_header); }

// ---- the controls ----

void create_watch_rows() {
  create_control(control_watch_header, window_main, control_canvas, control_command_area, QString());
  set_control_accessible_name(control_watch_header, QStringLiteral("Watch table header"));
  set_control_accessible_description(control_watch_header,
                                     QStringLiteral("Columns: On, Variable, Current Value, Break On..., Target"));
  for (int i = 0; i < watch_row_count; ++i) {
    const int lamp = control_first_watch_lamp + i, on = control_first_watch_on + i;
    const int clear = control_first_watch_clear + i, variable = control_first_watch_variable + i;
    const int value = control_first_watch_value + i, condition = control_first_watch_condition + i;
    const int target = control_first_watch_target + i;
    create_control(lamp, window_main, control_canvas, control_command_area, QString());
    set_control_tooltip(lamp, QStringLiteral("Lights up when this row stopped the program"));
    create_control(on, window_main, control_check_box, control_command_area, QString());
    set_control_state(on, 1);
    set_control_tooltip(on, QStringLiteral("Use this row's Break On (untick to keep it but not stop)"));
    create_control(clear, window_main, control_button, control_command_area, QStringLiteral("X"));
    set_control_tooltip(clear, QStringLiteral("Clear this row: no variable, no Break On, no target"));
    create_control(variable, window_main, control_list_combo, control_command_area, QString());
    add_control_item(variable, QString());
    set_combo_opening_action(variable, [i] { fill_watch_box(i); });
    set_control_tooltip(variable, QString::fromUtf8(column_tips[0]));
    create_control(value, window_main, control_field, control_command_area, QString());
    set_editor_read_only(value, 1);
    create_control(condition, window_main, control_list_combo, control_command_area, QString());
    for (const char* item : condition_items) add_control_item(condition, QString::fromUtf8(item));
    set_control_selection(condition, 0);
    set_control_tooltip(condition, QString::fromUtf8(column_tips[2]));
    create_control(target, window_main, control_field, control_command_area, QString());
    set_control_tooltip(target, QString::fromUtf8(column_tips[3]));
    // The row's controls are read with their row and column, not by tips
    // that change as texts are cut.
    const QString n = QString::number(i + 1);
    set_control_accessible_name(lamp, QStringLiteral("Watch row ") + n + QStringLiteral(" lamp"));
    set_control_accessible_name(on, QStringLiteral("Watch row ") + n + QStringLiteral(" On"));
    set_control_accessible_name(clear, QStringLiteral("Clear watch row ") + n);
    set_control_accessible_name(variable, QStringLiteral("Watch row ") + n + QStringLiteral(" Variable"));
    set_control_accessible_name(value, QStringLiteral("Watch row ") + n + QStringLiteral(" Current Value"));
    set_control_accessible_name(condition, QStringLiteral("Watch row ") + n + QStringLiteral(" Break On"));
    set_control_accessible_name(target, QStringLiteral("Watch row ") + n + QStringLiteral(" Target"));
  }
}

// ---- drawing ----

static void draw_watch_lamps() {
  const int face = system_button_face_rgb();
  for (int i = 0; i < watch_row_count; ++i) {
    if (!begin_canvas_drawing(control_first_watch_lamp + i)) continue;
    fill_box(0, 0, drawing_width(), drawing_height(), face);
    if (i == watch_lamp) {
      fill_circle(drawing_width() / 2.0, drawing_height() / 2.0, 6, 0xFF1E1E);
      outline_circle(drawing_width() / 2.0, drawing_height() / 2.0, 6, 0x282828);
    }
    end_canvas_drawing();
  }
}

// The caption cut a character at a time until it fits from 2 pixels into
// its column.
static void draw_column_caption(int left, int width, const QString& caption, int band) {
  QString text = caption;
  while (!text.isEmpty() && 2 + drawing_text_width(text) > width) text.chop(1);
  if (!text.isEmpty()) draw_text(left + 2, (band - drawing_text_height(text)) / 2, text, 0x000000);
}

static void draw_watch_header() {
  if (!begin_canvas_drawing(control_watch_header)) return;
  const int w = drawing_width(), band = 20, grey = 0xA0A0A0;
  fill_box(0, 0, w, drawing_height(), 0xFFFFFF);
  fill_box(0, 0, w, band, 0xE4E4E4);
  select_drawing_font(QStringLiteral("Segoe UI"), 9, 1);
  draw_column_caption(24, 24, QStringLiteral("On"), band);
  std::vector<int> lines = {0, 24, 48, 72};
  int left = 72;
  for (int k = 0; k < watch_column_count; ++k) {
    const int width = watch_column_widths[static_cast<size_t>(k)];
    draw_column_caption(left, width, QString::fromUtf8(column_captions[k]), band);
    left += width;
    lines.push_back(std::min(left, w - 1));
  }
  draw_line(0, 0.5, w, 0.5, grey);
  draw_line(0, band + 0.5, w, band + 0.5, grey);
  for (int x : lines) draw_line(x + 0.5, 0, x + 0.5, drawing_height(), grey);
  end_canvas_drawing();
}

// The row's control in column k: variable box, value field, condition
// box, target field.
static int column_control(int k, int row) {
  static const int firsts[watch_column_count] = {control_first_watch_variable, control_first_watch_value,
                                                 control_first_watch_condition, control_first_watch_target};
  return firsts[k] + row;
}

// What a column needs: its caption from 2 pixels in with 2 to spare, and
// its controls' frames around their widest text with the 2-pixel gap to
// the next column. The variable boxes count their choices only (a box may
// hold 400,001 names); the condition boxes every item, so the column does
// not move as a choice changes.
static int caption_need(int k) {
  select_drawing_font(QStringLiteral("Segoe UI"), 9, 1);
  return 4 + drawing_text_width(QString::fromUtf8(column_captions[k]));
}

static int entries_need(int k) {
  int widest = 0;
  for (int i = 0; i < watch_row_count; ++i) {
    const int control = column_control(k, i);
    if (k == 2) {
      for (int item = 0; item < control_item_count(control); ++item)
        widest = std::max(widest, control_text_width(control, control_item_text(control, item)));
    } else {
      widest = std::max(widest, control_text_width(control, control_text(control)));
    }
  }
  const int control = column_control(k, 0);
  const int frame = std::max(0, control_rect(control).width - control_text_room(control));
  return widest + frame + 2;
}

std::array<int, watch_column_count> share_watch_columns(int room, const std::array<int, watch_column_count>& floors,
                                                        const std::array<int, watch_column_count>& needs) {
  std::array<int, watch_column_count> widths{};
  room = std::max(0, room);
  int64_t floor_sum = 0, need_sum = 0, extra_sum = 0;
  for (int k = 0; k < watch_column_count; ++k) {
    floor_sum += floors[static_cast<size_t>(k)];
    const int need = std::max(needs[static_cast<size_t>(k)], floors[static_cast<size_t>(k)]);
    need_sum += need;
    extra_sum += need - floors[static_cast<size_t>(k)];
  }
  for (int k = 0; k < watch_column_count; ++k) {
    const auto at = static_cast<size_t>(k);
    const int64_t need = std::max(needs[at], floors[at]);
    int64_t width;
    if (need_sum <= 0) width = room / watch_column_count;
    else if (floor_sum >= room) width = room * floors[at] / std::max<int64_t>(1, floor_sum);
    else if (need_sum <= room) width = need + (room - need_sum) * need / need_sum;
    else width = floors[at] + (room - floor_sum) * (need - floors[at]) / std::max<int64_t>(1, extra_sum);
    widths[at] = static_cast<int>(width);
  }
  // What integer division left over goes to the last column.
  int used = 0;
  for (int width : widths) used += width;
  widths[watch_column_count - 1] += room - used;
  return widths;
}

static void place_watch_columns() {
  for (int i = 0; i < watch_row_count; ++i) {
    const int y = 72 + 26 * i;
    int left = 72;
    for (int k = 0; k < watch_column_count; ++k) {
      const int width = watch_column_widths[static_cast<size_t>(k)];
      set_control_rect(column_control(k, i), left, y, std::max(0, width - 2), k % 2 == 0 ? 24 : 23);
      left += width;
    }
  }
}

// A control whose text does not fit offers the whole text in its tip.
static void tip_cut_texts() {
  for (int k = 0; k < watch_column_count; ++k) {
    const QString tip = column_tips[k] ? QString::fromUtf8(column_tips[k]) : QString();
    for (int i = 0; i < watch_row_count; ++i) {
      const int control = column_control(k, i);
      const QString text = control_text(control);
      const bool cut = control_text_width(control, text) > control_text_room(control);
      set_control_tooltip(control, !cut ? tip : tip.isEmpty() ? text : tip + u'\n' + text);
    }
  }
  QStringList cut_captions;
  for (int k = 0; k < watch_column_count; ++k)
    if (caption_need(k) > watch_column_widths[static_cast<size_t>(k)]) cut_captions << QString::fromUtf8(column_captions[k]);
  set_control_tooltip(control_watch_header, cut_captions.join(QStringLiteral(" | ")));
}

// Shares the row's width among the four columns by what they need; lays
// them out again only when the shares change.
static void fit_watch_columns(bool force) {
  if (!watch_table_exists()) return;
  const int room = control_rect(control_command_area).width - 72;
  std::array<int, watch_column_count> floors{}, needs{};
  for (int k = 0; k < watch_column_count; ++k) {
    floors[static_cast<size_t>(k)] = caption_need(k);
    needs[static_cast<size_t>(k)] = entries_need(k);
  }
  const auto widths = share_watch_columns(room, floors, needs);
  if (force || widths != watch_column_widths) {
    watch_column_widths = widths;
    place_watch_columns();
    draw_watch_header();
  }
  tip_cut_texts();
}

void layout_command_pane() {
  if (!control_exists(control_command_area)) return;
  const int w = control_rect(control_command_area).width;
  set_control_rect(control_command_label, 0, 6, 70, 18);
  set_control_rect(control_command_box, 72, 2, w - 142, 24);
  set_control_rect(control_command_run, w - 66, 2, 66, 24);
  if (!watch_table_exists()) return;
  set_control_rect(control_watch_title, 2, 32, w - 4, 18);
  set_control_rect(control_watch_header, 0, 50, w, 21);
  for (int i = 0; i < watch_row_count; ++i) {
    const int y = 72 + 26 * i;
    set_control_rect(control_first_watch_lamp + i, 3, y + 3, 18, 18);
    set_control_rect(control_first_watch_on + i, 29, y + 3, 18, 18);
    set_control_rect(control_first_watch_clear + i, 48, y + 1, 22, 22);
  }
  // Equal quarters first: the controls' frames are measured at a width
  // they have.
  const int quarter = std::max(0, (w - 72) / watch_column_count);
  watch_column_widths.fill(quarter);
  place_watch_columns();
  fit_watch_columns(true);
  draw_watch_lamps();
}

void set_watch_lamp(int row) {
  if (row == watch_lamp) return;
  watch_lamp = row;
  draw_watch_lamps();
}

void put_out_watch_lamps() { set_watch_lamp(-1); }

// ---- the rows ----

// Trimmed, and one pair of enclosing double quotes taken off.
static QString target_of(const QString& text) {
  QString target = text.trimmed();
  if (target.size() > 1 && target.startsWith(u'"') && target.endsWith(u'"')) target = target.mid(1, target.size() - 2);
  return target;
}

void read_watch_rows() {
  if (!watch_table_exists()) return;
  watches_active = 0;
  for (int i = 0; i < watch_row_count; ++i) {
    ConditionalBreakpoint& row = conditional_breakpoints[static_cast<size_t>(i)];
    const QString variable = control_text(control_first_watch_variable + i);
    int condition = control_selection(control_first_watch_condition + i);
    if (condition < 0 || !control_state(control_first_watch_on + i)) condition = break_on_none;
    const QString target = target_of(control_text(control_first_watch_target + i));
    if (variable != row.variable || condition != row.condition || target != row.target) {
      row.variable = variable;
      row.condition = condition;
      row.target = target;
      row.primed = 0;
    }
    if (!row.variable.isEmpty() && row.condition != break_on_none) watches_active = 1;
  }
  fit_watch_columns(false);
}

void arm_watches() {
  read_watch_rows();
  put_out_watch_lamps();
  for (ConditionalBreakpoint& row : conditional_breakpoints) row.primed = 0;
}

void clear_watch_row(int row) {
  if (row < 0 || row >= watch_row_count) return;
  set_control_selection(control_first_watch_variable + row, 0);
  set_control_selection(control_first_watch_condition + row, 0);
  set_control_text(control_first_watch_target + row, QString());
}

// ---- what a row watches ----

struct WatchedValue {
  int is_pin = 0;
  int is_array = 0;
  int64_t kind = 0;
  double number = 0;
  QString text;
};

// The innermost variable of that key, or the pin of that label; false when
// there is neither now.
static bool look_up_watched(const QString& name, WatchedValue& out) {
  if (auto pin = pin_labels.constFind(name); pin != pin_labels.constEnd()) {
    out.is_pin = 1;
    out.number = pin_value(pin.value());
    out.text = number_to_text(out.number);
    return true;
  }
  for (int64_t level = call_depth; level >= 0; --level) {
    VariablePlace place = find_place_in_level(level, name);
    if (!place) continue;
    out.is_array = !place.is_element() && place.record->dimensions > 0;
    out.kind = place_kind(place);
    out.number = out.kind == 0 ? place_number(place) : 0;
    out.text = out.is_array ? listed_value_text(*place.record)
                            : out.kind == 0 ? number_to_text(out.number) : place_text(place);
    return true;
  }
  return false;
}

QString watch_value_text(const QString& name) {
  WatchedValue value;
  if (name.isEmpty() || !look_up_watched(name, value)) return QString();
  if (value.kind == 1 && !value.is_array) return u'"' + value.text + u'"';
  return value.text;
}

static bool target_met(const ConditionalBreakpoint& row, const WatchedValue& value) {
  if (value.kind == 1) {
    const int order = QString::compare(value.text, row.target, Qt::CaseSensitive);
    if (row.condition == break_on_above_target) return order > 0;
    if (row.condition == break_on_below_target) return order < 0;
    return order == 0;
  }
  if (row.target.isEmpty()) return false;
  const double target = decimal_text_to_number(row.target);
  if (row.condition == break_on_above_target) return value.number > target;
  if (row.condition == break_on_below_target) return value.number < target;
  return value.number == target;
}

// The word of the message when the row fires after this evaluation, else
// nullptr.
static const char* fired_word(const ConditionalBreakpoint& row, const WatchedValue& value, bool met) {
  const bool number = value.kind == 0;
  switch (row.condition) {
    case break_on_change: return value.text != row.previous_text ? "changed" : nullptr;
    case break_on_increase: return number && value.number > row.previous_number ? "increased" : nullptr;
    case break_on_decrease: return number && value.number < row.previous_number ? "decreased" : nullptr;
    case break_on_equals_target: return met && !row.target_met ? "reached the target" : nullptr;
    case break_on_above_target: return met && !row.target_met ? "went above the target" : nullptr;
    case break_on_below_target: return met && !row.target_met ? "went below the target" : nullptr;
    case break_on_rising_edge: return number && row.previous_number == 0 && value.number != 0 ? "rising edge" : nullptr;
    case break_on_falling_edge:
      return number && row.previous_number != 0 && value.number == 0 ? "falling edge" : nullptr;
    default: return nullptr;
  }
}

int check_watches(QString& message) {
  int fired = -1;
  for (int i = 0; i < watch_row_count; ++i) {
    ConditionalBreakpoint& row = conditional_breakpoints[static_cast<size_t>(i)];
    if (row.condition == break_on_none || row.variable.isEmpty()) continue;
    WatchedValue value;
    // Gone for now (a LOCAL whose SUB returned) or an array: what the row
    // saw last stays for when it is back.
    if (!look_up_watched(row.variable, value) || value.is_array) continue;
    const bool met = target_met(row, value);
    if (!row.primed) {
      row.primed = 1;
    } else if (const char* word = fired_word(row, value, met); word && fired < 0) {
      fired = i;
      message = QStringLiteral("Break On: ") + row.variable + u' ' + QString::fromUtf8(word) + QStringLiteral(" (") +
                row.previous_text + QStringLiteral(" -> ") + value.text + u')';
      if (value.is_pin) message += QStringLiteral(", changed on the Pico picture while this line ran");
    }
    row.previous_text = value.text;
    row.previous_number = value.number;
    row.target_met = met ? 1 : 0;
  }
  return fired;
}

// ---- the variable boxes' lists ----

static QString header_pin_suffix(int gp, const QString& before) {
  const int pin = header_pin_of_gp(gp);
  return pin ? QStringLiteral(" (pin ") + QString::number(pin) + before : QString();
}

// The named pins sorted ignoring case, then the unnamed pins in use by GP.
static QStringList build_pin_labels() {
  pin_labels.clear();
  QStringList named, in_use;
  for (int gp = 0; gp < gp_pin_count; ++gp) {
    const QString& name = pin_name[static_cast<size_t>(gp)];
    const QString n = QString::number(gp);
    QString label;
    if (!name.isEmpty()) {
      const QString with_pin = header_pin_suffix(gp, QStringLiteral(", GP") + n + u')');
      label = name + (with_pin.isEmpty() ? QStringLiteral(" (GP") + n + u')' : with_pin);
      named << label;
    } else if (pin_mode[static_cast<size_t>(gp)] != pin_off && pin_mode[static_cast<size_t>(gp)] != pin_reserved) {
      const QString with_pin = header_pin_suffix(gp, QStringLiteral(")"));
      label = QStringLiteral("GP") + n + (with_pin.isEmpty() ? QStringLiteral(" (on-board)") : with_pin);
      in_use << label;
    } else {
      continue;
    }
    pin_labels.insert(label, gp);
  }
  named.sort(Qt::CaseInsensitive);
  return named + in_use;
}

// Ignoring case as the folded texts would compare, without making them:
// one folded copy of each of 400,001 element names cost more than the
// sort itself.
static char16_t folded(char16_t c) {
  if (c < 128) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
  return QChar(c).toCaseFolded().unicode();
}

static bool before_ignoring_case(const QString& a, const QString& b) {
  const qsizetype length = std::min(a.size(), b.size());
  const char16_t* x = reinterpret_cast<const char16_t*>(a.constData());
  const char16_t* y = reinterpret_cast<const char16_t*>(b.constData());
  for (qsizetype i = 0; i < length; ++i) {
    if (x[i] == y[i]) continue;
    const char16_t fx = folded(x[i]), fy = folded(y[i]);
    if (fx != fy) return fx < fy;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// Every key of the levels in use, once, without constants and structure
// entries, sorted ignoring case.
static QStringList watchable_names() {
  QStringList names;
  for (int64_t level = 0; level <= call_depth; ++level) {
    for_each_listed_entry(level, [&](const QString& key, const VariableRecord& record) {
      if (!record.is_constant && !key.endsWith(QStringLiteral("{}"))) names << key;
    });
  }
  std::sort(names.begin(), names.end(), before_ignoring_case);
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

// A box's choice that is not in the list now stays in the box as its own
// item, so a row watching a LOCAL picks it up again when its SUB is
// entered again.
// The list is built once and handed on whole: each copy of 400,001 names
// costs as much as the names themselves.
static void refill_variable_box(int box, QStringList entries) {
  const QString chosen = control_text(box);
  int row = chosen.isEmpty() ? 0 : static_cast<int>(entries.indexOf(chosen)) + 1;
  entries.prepend(QString());
  if (row <= 0 && !chosen.isEmpty()) {
    entries << chosen;
    row = static_cast<int>(entries.size()) - 1;
  }
  set_control_items(box, entries);
  set_control_selection(box, row);
}

void fill_watch_box(int row) {
  if (!watch_table_exists() || row < 0 || row >= watch_row_count) return;
  QStringList entries = watchable_names();
  entries << build_pin_labels();
  refill_variable_box(control_first_watch_variable + row, std::move(entries));
}

void refresh_watch_lists() {
  if (!watch_table_exists()) return;
  // The pins' labels stay current for the rows that watch a pin; the
  // names wait until a box is opened.
  build_pin_labels();
  for (int i = 0; i < watch_row_count; ++i) {
    const QString text = watch_value_text(control_text(control_first_watch_variable + i));
    if (control_text(control_first_watch_value + i) != text) set_control_text(control_first_watch_value + i, text);
  }
  fit_watch_columns(false);
}

void reset_watches() {
  conditional_breakpoints = {};
  watches_active = 0;
  watch_lamp = -1;
  watch_column_widths = {};
  pin_labels.clear();
}

}  // namespace tarvelo
