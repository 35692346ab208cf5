// The one budget of a program's data: every store that would take the
// variables past it is refused with the one message and changes nothing,
// and what the holders charge comes back whole when they go.

#include "flow_fixture.h"
#include "interpreter/arrays.h"
#include "interpreter/data_budget.h"
#include "interpreter/long_strings.h"
#include "interpreter/structures.h"
#include "statement_message.h"

using namespace tarvelo;
using tarvelo_test::statement_message;

namespace {

struct DataBudgetTest : tarvelo_test::FlowFixture {
  int64_t baseline = 0;

  void SetUp() override {
    FlowFixture::SetUp();
    option_base = 0;
    clear_type_map();
    baseline = data_bytes_held;
  }
  void TearDown() override {
    reset_variables();
    reset_declarations();
    clear_type_map();
  }

  static std::string refusal(const char* name) {
    return std::string("Not enough memory for ") + name + ": all variables together may hold at most 1 GiB";
  }
  static ValueRecord value_of(const QString& expression) {
    ValueRecord value;
    set_scan_text(expression);
    evaluate_expression(value);
    EXPECT_EQ(error_flag, 0) << expression.toStdString() << ": " << error_message.toStdString();
    clear_error();
    return value;
  }
};

// One text of the most a string holds, shared by every element it is
// stored in: the budget counts each element's copy, the memory holds one.
const char* const fill_program =
    "TYPE rec\n s AS STRING\n n AS INTEGER\nEND TYPE\n"
    "DIM r AS rec\n"
    "DIM l%(10000)\n"
    "DIM top$(16)\n"
    "u$ = \"kept\"\n"
    "s$ = STRING$(65535, \"x\")\n"
    "DIM fill$(8300)\n"
    "FOR i = 0 TO 8300\n"
    "  fill$(i) = s$\n"
    "NEXT\n";

TEST_F(DataBudgetTest, AStorePastTheBudgetIsRefusedWithTheElementItWasFor) {
  load_program(QString::fromLatin1(fill_program));
  ASSERT_NE(match_blocks(), 0);
  const std::string message = run(1000000);
  clear_error();
  const int64_t stopped_at = static_cast<int64_t>(value_of(QStringLiteral("i")).number);
  // 8,192 such texts are a GiB: the fill stops just before.
  EXPECT_GT(stopped_at, 8000);
  EXPECT_LT(stopped_at, 8192);
  EXPECT_EQ(message, refusal(QStringLiteral("FILL$(%1)").arg(stopped_at).toLatin1().constData()));
  EXPECT_EQ(value_of(QStringLiteral("LEN(fill$(%1))").arg(stopped_at)).number, 0);
  EXPECT_EQ(value_of(QStringLiteral("LEN(fill$(%1))").arg(stopped_at - 1)).number, 65535);
  EXPECT_LE(data_bytes_held, data_byte_limit);
  EXPECT_GT(data_bytes_held + 2 * 65535, data_byte_limit);
}

// With the budget spent, each kind of store that would take more is
// refused with its variable's name, and the store and the budget stay as
// they were.
TEST_F(DataBudgetTest, EveryKindOfStorePastTheBudgetChangesNothing) {
  load_program(QString::fromLatin1(fill_program));
  ASSERT_NE(match_blocks(), 0);
  ASSERT_FALSE(run(1000000).empty());
  clear_error();
  const int64_t stopped_at = static_cast<int64_t>(value_of(QStringLiteral("i")).number);
  // What room is left is taken in halves, down to less than one character.
  for (int k = 16; k >= 0; --k) statement_message(QStringLiteral("top$(%1) = LEFT$(s$, %2)").arg(k).arg(1 << k));
  ASSERT_LT(data_byte_limit - data_bytes_held, 2);
  struct Row {
    QString statement;
    std::string name;
    QString unchanged;  // an expression, and the text it must still give
    QString gives;
  } rows[] = {
      {"u$ = s$", "U$", "u$", "kept"},
      {"new$ = s$", "NEW$", "new$", ""},
      {"INC u$, LEFT$(s$, 100)", "U$", "u$", "kept"},
      {"MID$(u$, 1) = s$", "U$", "u$", "kept"},
      {"r.s = s$", "R.S", "r.s", ""},
      {QStringLiteral("fill$(%1) = s$").arg(stopped_at), QStringLiteral("FILL$(%1)").arg(stopped_at).toStdString(),
       QStringLiteral("LEN(fill$(%1))").arg(stopped_at), "0"},
      {"LONGSTRING APPEND l%(), s$", "L%(0)", "LLEN(l%())", "0"},
      {"DIM big$(100000)", "BIG$()", "BOUND(fill$())", "8300"},
      {"DIM n(1000000)", "N()", "BOUND(fill$())", "8300"},
      {"REDIM PRESERVE fill$(20000)", "FILL$()", "BOUND(fill$())", "8300"},
      {"DIM p(100000) AS rec", "P()", "LEN(fill$(0))", "65535"},
  };
  for (const Row& row : rows) {
    const int64_t held = data_bytes_held;
    EXPECT_EQ(statement_message(row.statement), refusal(row.name.c_str())) << row.statement.toStdString();
    EXPECT_EQ(data_bytes_held, held) << row.statement.toStdString();
    const ValueRecord value = value_of(row.unchanged);
    EXPECT_EQ(value.kind == 1 ? value.text : QString::number(value.number), row.gives) << row.statement.toStdString();
  }
  EXPECT_EQ(find_variable_in_level(0, QStringLiteral("BIG$()")), nullptr);
  EXPECT_EQ(find_variable_in_level(0, QStringLiteral("N()")), nullptr);
  EXPECT_EQ(find_variable_in_level(0, QStringLiteral("P{}")), nullptr);
  EXPECT_EQ(find_variable_in_level(0, QStringLiteral("NEW$")), nullptr);
  // Room given back is room to use again.
  EXPECT_EQ(statement_message(QStringLiteral("ERASE fill$")), "");
  EXPECT_LT(data_bytes_held, 2 * 1024 * 1024);
  EXPECT_EQ(statement_message(QStringLiteral("u$ = s$")), "");
  EXPECT_EQ(statement_message(QStringLiteral("DIM big$(100000)")), "");
}

// Whatever a program makes, copies, keeps and removes, the budget comes
// back to where it was once its variables are gone: nothing is counted
// twice or forgotten.
TEST_F(DataBudgetTest, WhatTheVariablesChargeComesBackWholeWhenTheyGo) {
  const char* const programs[] = {
      "DIM a$(10)\na$(3) = \"abc\"\nREDIM PRESERVE a$(20)\na$(20) = STRING$(300, \"q\")\nREDIM PRESERVE a$(5)\nERASE a$",
      "x$ = STRING$(1000, \"y\")\nx$ = \"\"\ny$ = x$ + \"z\"\nERASE x$, y$",
      "DIM n(100), m(3, 3)\nn(5) = 1\nm(2, 2) = 4\nREDIM m(5, 5)\nCLEAR",
      "DIM l%(100)\nLONGSTRING APPEND l%(), STRING$(500, \"w\")\nLONGSTRING CLEAR l%()\nERASE l%",
      "TYPE pt\n x AS INTEGER\n s AS STRING\nEND TYPE\nDIM p(50) AS pt\np(3).s = \"hello\"\nDIM q AS pt\nq.s = \"x\"\nERASE p, q",
      "SUB keep\n STATIC c$, k(3)\n c$ = c$ + \"abc\"\n k(1) = k(1) + 1\nEND SUB\nkeep\nkeep\nkeep\nCLEAR",
      "SUB twice(s$, v$())\n s$ = s$ + s$\n v$(1) = s$\n LOCAL t$(4)\n t$(2) = s$\nEND SUB\nDIM w$(3)\nw$(1) = \"ab\"\n"
      "z$ = \"cd\"\ntwice z$, w$()\ntwice w$(1), w$()\nERASE w$, z$",
      "DIM s$(5)\ns$(1) = \"b\"\ns$(2) = \"a\"\nSORT s$()\nERASE s$",
  };
  for (const char* program : programs) {
    load_program(QString::fromLatin1(program));
    ASSERT_NE(match_blocks(), 0) << program;
    EXPECT_EQ(run(), "") << program;
    reset_variables();
    reset_declarations();
    clear_type_map();
    EXPECT_EQ(data_bytes_held, baseline) << program;
  }
}

// A copy of a level's map (a call's, a STATIC restore) charges the budget
// for what it holds as long as it lives.
TEST_F(DataBudgetTest, ACopyOfTheStoreIsChargedWhileItLives) {
  load_program(QStringLiteral("DIM a$(99)\na$(1) = STRING$(1000, \"c\")\nt$ = STRING$(500, \"d\")"));
  ASSERT_NE(match_blocks(), 0);
  ASSERT_EQ(run(), "");
  const int64_t used = data_bytes_held - baseline;
  EXPECT_GE(used, 100 * 8 + 2 * 1000 + 2 * 500);
  {
    VariableMap copy = variable_level(0);
    copy.find(QStringLiteral("A$()"));  // the first write takes records of its own
    EXPECT_EQ(data_bytes_held - baseline, 2 * used);
  }
  EXPECT_EQ(data_bytes_held - baseline, used);
}

}  // namespace
