#pragma once
#include <array>
#include <QHash>
#include <QString>

namespace tarvelo {

constexpr int watch_row_count = 3;
// Variable, Current Value, Break On..., Target.
constexpr int watch_column_count = 4;

// What a watch row breaks on: the index of its condition box's item.
enum BreakOnCondition {
  break_on_none = 0,
  break_on_change = 1,
  break_on_increase = 2,
  break_on_decrease = 3,
  break_on_equals_target = 4,
  break_on_above_target = 5,
  break_on_below_target = 6,
  break_on_rising_edge = 7,
  break_on_falling_edge = 8,
};

// One row of the watch table as last read from its controls, with what
// its last evaluation saw.
struct ConditionalBreakpoint {
  QString variable;  // a variable's key or a pin label; empty: nothing watched
  int condition = break_on_none;  // none also while the row's On box is unticked
  QString target;
  QString previous_text;
  double previous_number = 0;
  int primed = 0;  // evaluated once since it was (re)armed: only then can it fire
  int target_met = 0;
};

extern std::array<ConditionalBreakpoint, watch_row_count> conditional_breakpoints;
// Some row has a variable and a condition: only then does the slice check.
extern int watches_active;
// The row whose lamp is lit, -1 none.
extern int watch_lamp;
// The columns' widths from x 72, gap to the next column included; each
// laid out again only when a column's share changes (reset with the rows).
extern std::array<int, watch_column_count> watch_column_widths;
// Pin label -> GP number, rebuilt with the variable boxes' lists.
extern QHash<QString, int> pin_labels;

// The watch table's controls in the command area (the caption is made
// with the window); rows start empty with their On boxes ticked.
void create_watch_rows();
// Places the command row and the watch table in the command area.
void layout_command_pane();
// The row's room shared by the columns: each gets at least its floor (its
// caption) while there is room for the floors, then its need (caption and
// widest text); room beyond the needs is spread by need, too little room
// by what each needs beyond its floor.
std::array<int, watch_column_count> share_watch_columns(int room, const std::array<int, watch_column_count>& floors,
                                                        const std::array<int, watch_column_count>& needs);

// Reads the three rows from their controls; a row whose variable,
// condition or target changed is un-primed.
void read_watch_rows();
// The start of every run: rows read again, lamps out, every row un-primed.
void arm_watches();
// After a statement of the main program: the first row that fired (its
// message set), or -1. Every row watching something is evaluated.
int check_watches(QString& message);
void set_watch_lamp(int row);
void put_out_watch_lamps();
// The Clear button's row: no variable, no condition, no target.
void clear_watch_row(int row);
// What opening a row's variable box does: fills it with every variable
// name of the levels in use (elements made so far included, constants and
// structure entries left out), sorted ignoring case, then the pin labels;
// its choice stays chosen.
void fill_watch_box(int row);
// Brings the pin labels up to date and shows each row's current value; the
// boxes are filled only as they are opened.
void refresh_watch_lists();
// The value a row's current-value field shows for a variable key or pin
// label; empty when there is no such thing now.
QString watch_value_text(const QString& name);

void reset_watches();

}  // namespace tarvelo
