#pragma once
#include <QString>

namespace tarvelo {

// Whether a statement keyword or a built-in name is carried out yet: a
// row of the keyword or function table says so, and the run, the
// whole-program check and the word lists all read the row.
enum class Simulation {
  simulated,
  not_yet,
  by_form,  // some forms are, others not yet: the row says which
};

// what + " is a " [+ board name + " "] + "command that Tarvelo does not
// simulate yet" (or "function"): the board's name stands in it while the
// chosen board's lists are loaded. The one text of every such refusal.
QString not_simulated_text(const QString& what, bool is_function);
void raise_not_simulated(const QString& what);
void raise_function_not_simulated(const QString& name);

}  // namespace tarvelo
