// The Variables view (list 8): one row for every entry of every call level
// in use, with its type, value, the pin it names and that pin's use, and
// its scope; an array's row opens to a row for each element made so far.
// The list asks for the rows it draws (a row list), so the 300 ms timer's
// refresh lists the entries and counts the open arrays' elements, never
// visiting an element the view does not show. A double-click changes the
// value of a row's variable or element in the level it was listed from.

#include "environment/variables_view.h"
#include "interpreter/structures.h"
#include <algorithm>
#include <QSet>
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

static int64_t view_row_count();
static ListRow view_row(int64_t row);

void create_variables_view_columns() {
  static const struct {
    const char* title;
    int width;
  } columns[] = {{"Name", 80}, {"Type", 60}, {"Value", 70}, {"Pin", 70}, {"Use", 55}, {"Scope", 60}};
  for (const auto& column : columns) add_list_column(control_variables_list, QString::fromUtf8(column.title), column.width);
  set_list_row_source(control_variables_list, ListRowSource{view_row_count, view_row});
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

// ---- the rows ----

namespace {
// One entry of a level's map as a row of the view; an array open in the
// view has a row for each element made so far after it, reached by rank.
struct ListedEntry {
  QString key;
  int64_t level = 0;
  QString text;
  QString folded_name;
  bool array = false;
  bool open = false;
  std::vector<int64_t> ranks;  // the made elements' ranks, while open
  int64_t first_row = 0;
};
std::vector<ListedEntry> listed;
int64_t listed_row_count = 0;
// The arrays open in the view: level, TAB and key.
QSet<QString> open_arrays;
}  // namespace

int64_t variables_view_listings = 0;

static int64_t view_row_count() { return listed_row_count; }

static QString open_key(int64_t level, const QString& key) { return QString::number(level) + u'\t' + key; }

static bool ends_with_brackets(const QString& key) {
  return key.size() >= 2 && key.endsWith(QStringLiteral("()"));
}

// The entries of every level in use, each once, sorted by their whole text
// ignoring case and rows alike in that (recursion) by their level; the
// elements of an open array are counted, not listed.
static void list_entries() {
  std::vector<ListedEntry> entries;
  for (int64_t level = 0; level <= call_depth; ++level) {
    const VariableMap& map = variable_level(level);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
      ListedEntry entry;
      entry.key = it.key();
      entry.level = level;
      entry.text = row_text(it.key(), it.value(), level);
      entry.folded_name = entry.text.section(u'\t', 0, 0).toCaseFolded();
      entry.array = ends_with_brackets(it.key()) && it.value().elements.get();
      entry.open = entry.array && open_arrays.contains(open_key(level, it.key()));
      if (entry.open) made_element_ranks(it.value(), entry.ranks);
      entries.push_back(std::move(entry));
    }
  }
  // The TAB after a name comes before any character of a name, so the
  // folded names decide wherever they differ.
  std::sort(entries.begin(), entries.end(), [](const ListedEntry& a, const ListedEntry& b) {
    if (int names = a.folded_name.compare(b.folded_name)) return names < 0;
    const int texts = QString::compare(a.text, b.text, Qt::CaseInsensitive);
    return texts != 0 ? texts < 0 : a.level < b.level;
  });
  int64_t row = 0;
  for (ListedEntry& entry : entries) {
    entry.first_row = row;
    row += 1 + (entry.open ? entry.ranks.back() : 0);
  }
  listed = std::move(entries);
  listed_row_count = row;
  ++variables_view_listings;
}

// The entry of a row and, for an element's row, the element's rank (-1
// for the entry's own row); false past the rows.
static bool entry_of_row(int64_t row, size_t& entry, int64_t& rank) {
  if (row < 0 || row >= listed_row_count) return false;
  auto after = std::upper_bound(listed.begin(), listed.end(), row,
                                [](int64_t r, const ListedEntry& e) { return r < e.first_row; });
  entry = static_cast<size_t>(after - listed.begin()) - 1;
  rank = row - listed[entry].first_row - 1;
  return true;
}

// What the user picked out in the view: the entry or element of a row by
// its key, level and scope.
struct ChosenRow {
  QString key;
  int64_t level = -1;
  QString scope;
  QString text;
  int64_t slot = -1;  // an element's slot in its array
};

static bool chosen_of_row(int64_t row, ChosenRow& out) {
  size_t e = 0;
  int64_t rank = -1;
  if (!entry_of_row(row, e, rank)) return false;
  const ListedEntry& entry = listed[e];
  out = ChosenRow{entry.key, entry.level, entry.text.section(u'\t', 5), entry.text, -1};
  if (rank < 0) return true;
  // Found again: what the program did since the listing may have moved it.
  const QString name = entry.key.chopped(2);
  const VariableRecord* header = entry.level <= call_depth ? header_in_level(entry.level, name) : nullptr;
  const int64_t slot = header ? made_element_slot(*header, entry.ranks, rank) : -1;
  if (slot < 0) return false;
  out.key = element_key_at_slot(name, *header, slot);
  out.slot = slot;
  out.text = row_text(out.key, element_record_at_slot(*header, slot), entry.level);
  return true;
}

static ListRow view_row(int64_t row) {
  size_t e = 0;
  int64_t rank = -1;
  if (!entry_of_row(row, e, rank)) return ListRow();
  const ListedEntry& entry = listed[e];
  if (rank < 0) return ListRow{entry.text, 0, entry.array ? (entry.open ? 2 : 1) : 0};
  ChosenRow element;
  if (!chosen_of_row(row, element)) return ListRow{QString(), 1, 0};
  return ListRow{element.text, 1, 0};
}

// The row of what was chosen, in the rows listed now; -1 when it is gone.
static int64_t row_of_chosen(const ChosenRow& chosen) {
  for (const ListedEntry& entry : listed) {
    if (entry.level != chosen.level) continue;
    if (chosen.slot < 0) {
      if (entry.key == chosen.key) return entry.first_row;
      continue;
    }
    if (!entry.open || !chosen.key.startsWith(entry.key.chopped(1))) continue;
    const VariableRecord* header = header_in_level(entry.level, entry.key.chopped(2));
    const int64_t rank = header ? made_element_rank(*header, entry.ranks, chosen.slot) : -1;
    if (rank >= 0) return entry.first_row + 1 + rank;
  }
  return -1;
}

// Lists the entries again and has the view ask for what it shows; the row
// chosen stays chosen where it went.
static void show_listing() {
  ChosenRow chosen;
  const bool had_choice = chosen_of_row(control_selection(control_variables_list), chosen);
  list_entries();
  QString text;
  for (const ListedEntry& entry : listed) text += entry.text + u'\n';
  variables_view_text = text;
  list_rows_changed(control_variables_list);
  if (had_choice) set_control_selection(control_variables_list, static_cast<int>(row_of_chosen(chosen)));
  variables_view_forgotten = 0;
}

void refresh_variables_view() {
  refresh_watch_lists();
  if (!control_exists(control_variables_list) || !settings_record.main.show_vars) return;
  show_listing();
}

void forget_variables_view() {
  variables_view_text.clear();
  variables_view_forgotten = 1;
}

void open_or_close_variables_row() {
  size_t e = 0;
  int64_t rank = -1;
  if (!entry_of_row(control_selection(control_variables_list), e, rank) || rank >= 0 || !listed[e].array) return;
  const QString key = open_key(listed[e].level, listed[e].key);
  if (!open_arrays.remove(key)) open_arrays.insert(key);
  show_listing();
}

// ---- changing a value ----

// The chosen row's variable, when its level is still the one it was
// listed from; an empty place otherwise.
static VariablePlace place_of_row(const ChosenRow& row) {
  if (row.level < 0 || row.level > call_depth) return {};
  if (scope_of(row.level) != row.scope) return {};
  return find_place_in_level(row.level, row.key);
}

static QString shown_name(const ChosenRow& row) { return row.text.section(u'\t', 0, 0); }

// A number as typed: the whole answer (blanks around it aside) must be one.
static bool answer_number(const QString& answer, double& number) {
  const QString trimmed = answer.trimmed();
  qsizetype used = 0;
  number = decimal_text_to_number(trimmed, &used);
  return used > 0 && used == trimmed.size();
}

static void store_answer(const ChosenRow& row, const QString& name, const QString& current,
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
  ChosenRow row;
  if (!chosen_of_row(control_selection(control_variables_list), row)) return;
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
  listed.clear();
  listed_row_count = 0;
  open_arrays.clear();
  variables_view_text.clear();
  variables_view_forgotten = 1;
}

}  // namespace tarvelo
