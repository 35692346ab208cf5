// The Variables view (list 8): one row for every entry of every call level
// in use, with its type, value, the pin it names and that pin's use, and
// its scope; refreshed by the 300 ms timer, and a double-click changes the
// value of a row's variable in the level it was listed from. The entries
// are the variable store's listing (interpreter/arrays).

#include "environment/variables_view.h"
#include "interpreter/structures.h"
#include <algorithm>
#include <QElapsedTimer>
#include "environment/numbers.h"
#include "environment/settings.h"
#include "environment/status_bar.h"
#include "environment/watches.h"
#include "hardware/pins.h"
#include "interpreter/arrays.h"
#include "interpreter/calls.h"
#include "interpreter/interrupts.h"
#include "interpreter/number_format.h"
#include "interpreter/run.h"
#include "interpreter/run_position.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"

namespace tarvelo {

std::vector<VariablesViewRow> variables_view_rows;
QString variables_view_text;
// Set by forget_variables_view: the next refresh fills the list whatever
// the text.
static int variables_view_forgotten = 1;

static const QString structure_suffix = QStringLiteral("{}");

QString listed_value_text(const VariableRecord& record) {
  if (record.dimensions == 2)
    return QStringLiteral("array (") + QString::number(record.upper_bound_1) + QStringLiteral(", ") +
           QString::number(record.upper_bound_2) + u')';
  if (record.dimensions == 1) return QStringLiteral("array (") + QString::number(record.upper_bound_1) + u')';
  if (record.kind == 0) return number_to_text(record.number);
  return u'"' + record.text + u'"';
}

void create_variables_view_columns() {
  static const struct {
    const char* title;
    int width;
  } columns[] = {{"Name", 80}, {"Type", 60}, {"Value", 70}, {"Pin", 70}, {"Use", 55}, {"Scope", 60}};
  for (const auto& column : columns) add_list_column(control_variables_list, QString::fromUtf8(column.title), column.width);
}

static QString scope_of(int64_t level) {
  return level == 0 ? QStringLiteral("global") : call_frames[static_cast<size_t>(level)].procedure_name;
}

static QString type_text(const VariableRecord& record) {
  const QString type = record.kind == 1        ? QStringLiteral("STRING")
                       : record.is_integer != 0 ? QStringLiteral("INTEGER")
                                                : QStringLiteral("FLOAT");
  return record.is_constant ? QStringLiteral("CONST ") + type : type;
}

static QString pin_use_text(int gp) {
  const size_t p = static_cast<size_t>(gp);
  switch (pin_mode[p]) {
    case pin_digital_out: return QStringLiteral("Output");
    case pin_digital_in: return pin_interrupt_kind[p] ? QStringLiteral("Interrupt") : QStringLiteral("Input");
    case pin_analogue_in: return QStringLiteral("Analog in");
    case pin_pwm: return servo_flag[p] ? QStringLiteral("Servo") : QStringLiteral("PWM");
    case pin_reserved: return pin_device_label[p];
    default: return QStringLiteral("Off");
  }
}

// A structure entry NAME{}: shown as NAME, of type STRUCT, valued by its
// TYPE's name and, for an array of structures, its bounds. Its members are
// ordinary entries of their own (NAME.MEMBER) with rows of their own.
static void structure_row_columns(const QString& key, const VariableRecord& record, QString& name, QString& type,
                                  QString& value) {
  name = key.left(key.size() - structure_suffix.size());
  type = QStringLiteral("STRUCT");
  // The TYPE as the program wrote it; the entry keeps its upper-case key.
  auto type_found = type_map.constFind(record.text);
  value = QStringLiteral("AS ") + (type_found != type_map.constEnd() ? type_found->display_name : record.text);
  if (record.dimensions == 2)
    value += QStringLiteral(" (") + QString::number(record.upper_bound_1) + QStringLiteral(", ") +
             QString::number(record.upper_bound_2) + u')';
  else if (record.dimensions == 1)
    value += QStringLiteral(" (") + QString::number(record.upper_bound_1) + u')';
}

static QString row_text(const QString& key, const VariableRecord& record, int64_t level) {
  QString name = key, type, value, pin, use;
  if (key.endsWith(structure_suffix)) {
    structure_row_columns(key, record, name, type, value);
  } else {
    type = type_text(record);
    value = listed_value_text(record);
    if (auto found = pin_variable_map.constFind(key); found != pin_variable_map.constEnd()) {
      const int gp = found.value();
      const int header = header_pin_of_gp(gp);
      pin = QStringLiteral("GP") + QString::number(gp);
      if (header) pin += QStringLiteral(" (pin ") + QString::number(header) + u')';
      use = pin_use_text(gp);
    }
  }
  return name + u'\t' + type + u'\t' + value + u'\t' + pin + u'\t' + use + u'\t' + scope_of(level);
}

static std::vector<VariablesViewRow> listed_rows() {
  std::vector<VariablesViewRow> rows;
  std::vector<QString> folded_names;
  for (int64_t level = 0; level <= call_depth; ++level)
    for_each_listed_entry(level, [&](const QString& key, const VariableRecord& record) {
      rows.push_back({row_text(key, record, level), key, level});
      folded_names.push_back(rows.back().text.section(u'\t', 0, 0).toCaseFolded());
    });
  // The map's own order is no order: by the whole text ignoring case, and
  // rows alike in that (recursion) by their level. The TAB after a name
  // comes before any character of a name, so the folded names decide
  // wherever they differ; sorting by them first is several times faster
  // on a store of 200,000 elements than comparing whole texts ignoring case.
  std::vector<size_t> order(rows.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (int names = folded_names[a].compare(folded_names[b])) return names < 0;
    const int texts = QString::compare(rows[a].text, rows[b].text, Qt::CaseInsensitive);
    return texts != 0 ? texts < 0 : rows[a].level < rows[b].level;
  });
  std::vector<VariablesViewRow> sorted;
  sorted.reserve(rows.size());
  for (size_t i : order) sorted.push_back(std::move(rows[i]));
  return sorted;
}

static bool same_entries(const std::vector<VariablesViewRow>& a, const std::vector<VariablesViewRow>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].key != b[i].key || a[i].level != b[i].level) return false;
  return true;
}

// The same entries in the same order only change the texts that differ, so
// the selection and the scroll position stay while a program runs.
static void show_rows(std::vector<VariablesViewRow>&& rows) {
  if (!variables_view_forgotten && same_entries(rows, variables_view_rows)) {
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].text != variables_view_rows[i].text)
        set_control_item_text(control_variables_list, static_cast<int>(i), rows[i].text);
  } else {
    const int selected = control_selection(control_variables_list);
    VariablesViewRow chosen;
    if (selected >= 0 && static_cast<size_t>(selected) < variables_view_rows.size())
      chosen = variables_view_rows[static_cast<size_t>(selected)];
    QStringList texts;
    int again = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
      texts << rows[i].text;
      if (!chosen.key.isEmpty() && rows[i].key == chosen.key && rows[i].level == chosen.level)
        again = static_cast<int>(i);
    }
    set_control_items(control_variables_list, texts);
    if (again >= 0) set_control_selection(control_variables_list, again);
  }
  variables_view_rows = std::move(rows);
  variables_view_forgotten = 0;
}

// A store of some hundred thousand entries takes a good part of a second
// to list: while the program runs, the timer's refresh then waits until the
// run has had nine times that, so the views never take more than a tenth of
// it. Small stores (under 20 ms) are listed on every tick, and a paused or
// ended run, whose values change only by the user's hand, always.
static QElapsedTimer last_refresh;
static int64_t last_refresh_cost_ms = 0;

static bool refresh_is_due() {
  if (variables_view_forgotten || run_state == 0 || paused || last_refresh_cost_ms < 20 || !last_refresh.isValid())
    return true;
  return last_refresh.elapsed() >= 10 * last_refresh_cost_ms;
}

static void list_variables() {
  refresh_watch_lists();
  if (!control_exists(control_variables_list) || !settings_record.main.show_vars) return;
  std::vector<VariablesViewRow> rows = listed_rows();
  QString text;
  for (const VariablesViewRow& row : rows) text += row.text + u'\n';
  if (text == variables_view_text && !variables_view_forgotten) return;
  variables_view_text = text;
  show_rows(std::move(rows));
}

// Everything the two views show: the entries of the levels in use with
// their values and the levels' names, the pins, and whether the view is
// shown. Hashing them costs about a thousandth of listing them, so a tick
// with nothing changed (a paused or ended run) lists nothing.
static size_t views_fingerprint() {
  size_t h = qHashMulti(0, call_depth, settings_record.main.show_vars);
  for (int64_t level = 0; level <= call_depth; ++level) {
    h = qHashMulti(h, call_frames[static_cast<size_t>(level)].procedure_name);
    const VariableMap& map = variable_level(level);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
      const VariableRecord& r = it.value();
      h = qHashMulti(h, it.key(), r.kind, r.is_integer, r.is_constant, r.number, r.text, r.dimensions,
                     r.upper_bound_1, r.upper_bound_2);
      if (const ArrayBlock* block = r.elements.get()) {
        h = qHashBits(block->numbers.data(), block->numbers.size() * sizeof(double), h);
        for (const QString& text : block->texts) h = qHashMulti(h, text);
        h = qHashBits(block->made.data(), block->made.size() * sizeof(uint64_t), h);
      }
    }
  }
  h = qHashBits(pin_mode.data(), sizeof(pin_mode), h);
  h = qHashBits(pin_level.data(), sizeof(pin_level), h);
  h = qHashBits(analog_voltage.data(), sizeof(analog_voltage), h);
  h = qHashBits(pwm_duty.data(), sizeof(pwm_duty), h);
  h = qHashBits(servo_flag.data(), sizeof(servo_flag), h);
  h = qHashBits(pin_interrupt_kind.data(), sizeof(pin_interrupt_kind), h);
  for (int gp = 0; gp < gp_pin_count; ++gp)
    h = qHashMulti(h, pin_name[static_cast<size_t>(gp)], pin_device_label[static_cast<size_t>(gp)]);
  for (auto it = pin_variable_map.cbegin(); it != pin_variable_map.cend(); ++it) h = qHashMulti(h, it.key(), it.value());
  return h;
}

static size_t last_fingerprint = 0;

void refresh_variables_view() {
  const size_t fingerprint = views_fingerprint();
  if (!variables_view_forgotten && fingerprint == last_fingerprint) return;
  if (!refresh_is_due()) return;
  last_fingerprint = fingerprint;
  last_refresh.start();
  list_variables();
  last_refresh_cost_ms = last_refresh.elapsed();
  last_refresh.start();
}

void forget_variables_view() {
  variables_view_text.clear();
  variables_view_forgotten = 1;
}

// ---- changing a value ----

// The listed row's variable, when its level is still the one it was
// listed from; an empty place otherwise.
static VariablePlace place_of_row(const VariablesViewRow& row) {
  if (row.level < 0 || row.level > call_depth) return {};
  const QString scope = row.text.section(u'\t', 5);
  if (scope_of(row.level) != scope) return {};
  return find_place_in_level(row.level, row.key);
}

static QString shown_name(const VariablesViewRow& row) { return row.text.section(u'\t', 0, 0); }

// A number as typed: the whole answer (blanks around it aside) must be one.
static bool answer_number(const QString& answer, double& number) {
  const QString trimmed = answer.trimmed();
  qsizetype used = 0;
  number = decimal_text_to_number(trimmed, &used);
  return used > 0 && used == trimmed.size();
}

static void store_answer(const VariablesViewRow& row, const QString& name, const QString& current,
                         const QString& answer) {
  // The requester let events through: the row's variable is found again.
  VariablePlace place = place_of_row(row);
  if (!place || answer == current) return;
  if (place_kind(place) == 1) {
    assign_place_string(place, answer);
  } else {
    if (answer.isEmpty()) return;
    double number = 0;
    if (!answer_number(answer, number)) {
      set_status_text(name + QStringLiteral(" not changed: \"") + answer + QStringLiteral("\" is not a number"));
      return;
    }
    if (place.record->is_integer && !(number > -9.2e18 && number < 9.2e18)) {
      set_status_text(name + QStringLiteral(" not changed: ") + answer +
                      QStringLiteral(" is outside what an INTEGER holds"));
      return;
    }
    assign_place_number(place, number);
  }
  set_status_text(name + QStringLiteral(" changed to ") + answer);
  forget_variables_view();
  refresh_variables_view();
}

void change_variable_value() {
  const int selected = control_selection(control_variables_list);
  if (selected < 0 || static_cast<size_t>(selected) >= variables_view_rows.size()) return;
  const VariablesViewRow row = variables_view_rows[static_cast<size_t>(selected)];
  VariablePlace place = place_of_row(row);
  if (!place) return;
  const QString name = shown_name(row);
  if (row.key.endsWith(structure_suffix) || (!place.is_element() && place.record->dimensions > 0) ||
      (!place.is_element() && place.record->is_constant)) {
    set_status_text(name +
                    QStringLiteral(" can't be changed here (a constant, an array or a structure: change its elements)"));
    return;
  }
  const QString current = place_kind(place) == 1 ? place_text(place) : number_to_text(place_number(place));
  QString answer;
  // Cancel changes nothing; only OK on an empty field empties a string.
  if (!request_input(QStringLiteral("Tarvelo - Change Value"), QStringLiteral("New value for ") + name + u':',
                     current, answer))
    return;
  store_answer(row, name, current, answer);
}

void reset_variables_view() {
  last_refresh.invalidate();
  last_refresh_cost_ms = 0;
  last_fingerprint = 0;
  variables_view_rows.clear();
  variables_view_text.clear();
  variables_view_forgotten = 1;
}

}  // namespace tarvelo
