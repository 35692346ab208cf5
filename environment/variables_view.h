#pragma once
#include <cstdint>
#include <vector>
#include <QString>
#include "interpreter/variables.h"

namespace tarvelo {

// The entries' rows joined as last listed (an array's row once, whatever
// its elements); emptied (forget_variables_view) to have the next refresh
// list them again.
extern QString variables_view_text;
// How many times the view has listed its entries (the tests count the
// timer's listings).
extern int64_t variables_view_listings;

// "array (u1, u2)", "array (u1)", a number's text or a string in quotes.
QString listed_value_text(const VariableRecord& record);
// The columns of list 8.
void create_variables_view_columns();
// The watch rows' current values, then, while the Variables view is shown,
// its rows.
void refresh_variables_view();
void forget_variables_view();
// A double-click on the view: asks for a new value of the selected row's
// variable or element and stores it.
void change_variable_value();
// The opener of the selected row: an array's row opens to its elements'
// rows, or closes again.
void open_or_close_variables_row();

void reset_variables_view();

}  // namespace tarvelo
