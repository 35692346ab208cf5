#pragma once
#include <QString>
#include "interpreter/control_flow.h"
#include "interpreter/not_simulated.h"
#include "interpreter/run_position.h"

namespace tarvelo {

extern int in_execute;
extern int option_explicit;
extern int option_default;  // 0 float, 1 integer, 2 string
extern int option_base;
// OPTION AUTORUN: "On", "Off" or a flash slot "1" to "3".
extern QString autorun_setting;

// What a statement's handler is given: the keyword as the executor
// normalised it, the rest after it as written and in upper case.
struct StatementCall {
  const QString& text;
  const QString& keyword;
  const QString& rest;
  const QString& rest_upper;
  FlowWord flow;
};

// One statement keyword: its handler (none: the statement is read as an
// assignment or a SUB call, as an unknown word is) and whether it is
// carried out yet. By form, unsimulated_form names the form the rest asks
// for when that form is not carried out yet, and gives nullptr otherwise.
struct CommandRow {
  const char* keyword;
  void (*handler)(const StatementCall& call);
  Simulation simulation;
  const char* (*unsimulated_form)(const QString& rest_upper) = nullptr;
  // In the list of statement keywords; ENDSELECT is only the executor's
  // spelling of END SELECT.
  bool listed = true;
};

const CommandRow* find_command_row(const QString& keyword);
// The 116 statement keywords of the table, each between "|", whether
// carried out yet or not: the words the interpreter knows as commands.
extern const QString simulated_command_list;
bool is_command_keyword(const QString& keyword);
// A keyword of the list that is carried out (in some form at least).
bool is_simulated_command(const QString& keyword);
// The keywords carried out, in the list's order, each between "|".
QString carried_out_command_list();
// Empty when the statement keyword with this rest is carried out; else
// the name of what is not simulated yet (the keyword, or its form, such
// as "LINE INPUT #"). An unknown keyword gives the empty text.
QString unsimulated_command(const QString& keyword, const QString& rest_upper);

// What the executor reads of a statement before it dispatches, for the
// statement compiler: the keyword as normalised (empty when the statement
// does not start with a name), the rest as written and in upper case, and
// which way run_statement would take.
struct StatementShape {
  QString keyword;
  QString rest;
  QString rest_upper;
  int64_t scan_after = 1;  // the scan position after the keyword
  FlowWord flow = FlowWord::Other;
  bool runs_handler = false;  // its row's handler runs
  const CommandRow* row = nullptr;
  bool plain_assignment = false;    // NAME = ..., NAME a plain variable
  bool element_assignment = false;  // NAME(...) = ..., unless NAME is a SUB
};
// False when the board's lists or the row's state refuse the statement as
// things stand (running it raises why), or it is no statement the compiler
// may take (EXECUTE running); nothing is raised here.
bool statement_shape(const QString& text, StatementShape& shape);

// Runs one statement; errors are left pending for the caller.
void execute_statement(const QString& text);
// The same for statement index of the program table, whose text is given.
void execute_table_statement(int64_t index, const QString& text);
void refuse_in_single_line_if(const QString& what);
void execute_text_command(const QString& rest);

void reset_executor();

}  // namespace tarvelo
