#pragma once
#include <cstdint>
#include <vector>
#include <QString>
#include "interpreter/variables.h"

namespace tarvelo {

// One row of the Variables view as shown: its text (Name, Type, Value,
// Pin, Use and Scope, TAB-separated), the key it was listed under and the
// call level it came from, so a change reaches that level's variable.
struct VariablesViewRow {
  QString text;
  QString key;
  int64_t level = 0;
};

extern std::vector<VariablesViewRow> variables_view_rows;
// The rows' texts joined as last shown; emptied (forget_variables_view)
// to have the next refresh fill the list again.
extern QString variables_view_text;

// "array (u1, u2)", "array (u1)", a number's text or a string in quotes.
QString listed_value_text(const VariableRecord& record);
// The columns of list 8.
void create_variables_view_columns();
// The watch boxes' lists, then, while the Variables view is shown, its rows
// when their text changed.
void refresh_variables_view();
void forget_variables_view();
// A double-click on the view: asks for a new value of the selected row's
// variable and stores it.
void change_variable_value();

void reset_variables_view();

}  // namespace tarvelo
