/*
 * Runs BASIC declaration statements one at a time and checks both the message they give and the
 * entries they leave in the variable store. A test passes source text to the fixture's statement
 * helper, then reads globals as listed copies or looks directly into call level 1. Statements
 * within a test share one store, so their order matters: a name declared by one line is still
 * declared on the next. Tests of local and static variables bracket their statements with
 * enter_sub and leave_sub, which stand in for a real call by setting up and emptying frame 1.
 */
#include <optional>
#include "flow_fixture.h"
#include "statement_message.h"
#include "interpreter/arrays.h"
#include "interpreter/builtins.h"

using namespace tarvelo;
using tarvelo_test::FlowFixture;

namespace {

struct DeclarationsTest : FlowFixture {
  // Runs one statement at the main program; the pending message or "".
  static std::string statement(const QString& text) { return tarvelo_test::statement_message(text); }
  struct StatementMessage {
    const char* statement;
    const char* message;
  };
  // The rows run in order against the same store, so what an earlier row declares is still there
  // for a later one. A mismatch is reported with its statement and the remaining rows still run.
  static void expect_messages(std::initializer_list<StatementMessage> rows) {
    for (const StatementMessage& row : rows) EXPECT_EQ(statement(row.statement), row.message) << row.statement;
  }
  // A global entry as the store lists it: scalars and headers, and made
  // elements under their keys.
  static std::optional<VariableRecord> global(const QString& key) {
    // The caller gets a record of its own, so changing it does not change the store. Tests that
    // need to alter a variable go through find_variable_in_level instead.
    VariableRecord record;
    if (!listed_entry(0, key, record)) return std::nullopt;
    return record;
  }

  // Enters call level 1 as a SUB named name, the way a call does.
  static void enter_sub(const QString& name) {
    call_depth = 1;
    CallFrame& frame = call_frames[1];
    // The frame is reused by every simulated call, so variables and static names from the last one
    // must go first. A leftover static name would make STATIC take its variable as already set up
    // in this call.
    frame.variables.clear();
    frame.procedure_name = name;
    frame.static_names.clear();
    frame.for_base = for_depth;
  }
  static void leave_sub() {
    // Statics are saved while the frame still holds their values and while the call depth is still
    // 1. Clearing the variables first would leave nothing to carry to the next call.
    save_static_variables(1);
    call_frames[1].variables.clear();
    call_depth = 0;
  }
};

TEST_F(DeclarationsTest, DimTypesFromKeywordSuffixAndAsClause) {
  struct Row {
    const char* statement;
    const char* key;
    int64_t kind;
    int64_t is_integer;
  };
  const Row rows[] = {
      {"DIM INTEGER a, b$", "B$", 0, 1},      {"DIM INTEGER a, b$", "A", 0, 1},
      {"DIM s AS STRING", "S", 1, 0},         {"DIM n% AS FLOAT", "N%", 0, 0},
      {"DIM t$", "T$", 1, 0},                 {"DIM STRING q(3)", "Q()", 1, 0},
      {"DIM k AS INTEGER = 2.5", "K", 0, 1},
  };
  for (const Row& row : rows) {
    // Two rows run the same DIM to look at different names, so the store is set up afresh for each
    // row. Without this the second run would stop with "already declared".
    SetUp();
    ASSERT_EQ(statement(row.statement), "") << row.statement;
    std::optional<VariableRecord> record = global(row.key);
    ASSERT_TRUE(record) << row.statement;
    EXPECT_EQ(record->kind, row.kind) << row.statement;
    EXPECT_EQ(record->is_integer, row.is_integer) << row.statement;
  }
  // K comes from the last row, after which nothing resets the store. Its initialiser 2.5 is
  // rounded to 3 on the way into an integer.
  EXPECT_EQ(global("K")->number, 3);
}

TEST_F(DeclarationsTest, DimArraysKeepTheirBounds) {
  ASSERT_EQ(statement("DIM m(3, 4), v(10)"), "");
  EXPECT_EQ(global("M()")->dimensions, 2);
  EXPECT_EQ(global("M()")->upper_bound_1, 3);
  EXPECT_EQ(global("M()")->upper_bound_2, 4);
  EXPECT_EQ(global("V()")->dimensions, 1);
  EXPECT_EQ(global("V()")->upper_bound_1, 10);
  // A fractional bound is rounded like an integer value: 2.5 gives an upper bound of 3.
  ASSERT_EQ(statement("DIM r(2.5)"), "");
  EXPECT_EQ(global("R()")->upper_bound_1, 3);
}

TEST_F(DeclarationsTest, DimValueListsFillInFlatOrder) {
  ASSERT_EQ(statement("DIM a(2) = (1, 2, 3)"), "");
  EXPECT_EQ(global("A(0)")->number, 1);
  EXPECT_EQ(global("A(2)")->number, 3);
  // Flat order lets the first index run fastest. With bounds (1, 2) there are 2 * 3 = 6 elements,
  // and element (i, j) takes the value at position i + 2 * j, counted from 0: (1,0) is position 1
  // and gets 2, (0,1) is position 2 and gets 3, (1,2) is position 5 and gets 6.
  ASSERT_EQ(statement("DIM m(1, 2) = (1, 2, 3, 4, 5, 6)"), "");
  EXPECT_EQ(global("M(0,0)")->number, 1);
  EXPECT_EQ(global("M(1,0)")->number, 2);
  EXPECT_EQ(global("M(0,1)")->number, 3);
  EXPECT_EQ(global("M(1,2)")->number, 6);
  EXPECT_EQ(statement("DIM b(2) = (1, 2)"), "Not enough values for B() (it has 3 elements)");
  // A list that runs short is an error, yet the values already read stay stored.
  EXPECT_EQ(global("B(1)")->number, 2);
  EXPECT_EQ(statement("DIM c(2) = (1, 2, 3, 4)"), "Too many values for C() (it has 3 elements)");
  EXPECT_FALSE(global("C(3)"));
  EXPECT_EQ(statement("DIM d(2) = 1"), "Expected ( before the list of values");
  EXPECT_EQ(statement("DIM e$(1) = (\"x\", 2)"), "Expected a string");
}

TEST_F(DeclarationsTest, LengthStopsBeforeTheInitialiser) {
  struct Row {
    const char* statement;
    const char* key;
    const char* text;
  };
  // The first = outside parentheses ends the length and starts the initialiser. In LENGTH (1 = 1)
  // = "f" the inner = is therefore a comparison within the length, and "f" is what gets stored.
  const Row rows[] = {
      {"DIM s$ LENGTH 10 = \"abc\"", "S$", "abc"},
      {"DIM t AS STRING LENGTH 2 * 4 + 1 = \"de\"", "T", "de"},
      {"DIM u$ LENGTH (1 = 1) = \"f\"", "U$", "f"},
      {"DIM v$ LENGTH 8", "V$", ""},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(statement(row.statement), "") << row.statement;
    ASSERT_TRUE(global(row.key).has_value()) << row.statement;
    EXPECT_EQ(global(row.key)->text, row.text) << row.statement;
  }
  ASSERT_EQ(statement("DIM w$(1) LENGTH 4 = (\"g\", \"h\")"), "");
  EXPECT_EQ(global("W$(1)")->text, "h");
  expect_messages({
      {"DIM x$ LENGTH \"a\" = \"b\"", "Expected a number"},
      {"DIM y$ LENGTH = \"b\"", "Syntax error near '= \"b\"'"},
  });
}

TEST_F(DeclarationsTest, DimErrors) {
  expect_messages({
      {"DIM", "Variable name expected"},
      {"DIM a(3", "Expected )"},
      {"DIM x AS LONG", "Expected INTEGER, FLOAT or STRING"},
      {"DIM x y", "Syntax error near 'y'"},
      {"DIM LEN = 3", "LEN is the name of a built-in function, so it can't be a variable: choose another name"},
      {"DIM mid$(3)", "MID$ is the name of a built-in function, so it can't be a variable: choose another name"},
      {"DIM z = \"a\"", "Expected a number"},
  });
  // The suffix is part of the name: LEN and MID$ are built-ins, but LEN% and MID are free to use.
  EXPECT_EQ(statement("DIM LEN% = 3, MID = 1"), "");
}

TEST_F(DeclarationsTest, NamesTheEvaluatorReadsAsBuiltInsCannotBeVariables) {
  // PI, TIMER and the like are resolved before variables: a variable of that
  // name could be stored but never read back.
  EXPECT_TRUE(is_builtin_function_name("DIR$"));
  EXPECT_TRUE(is_builtin_function_name("LEN()"));
  EXPECT_FALSE(is_builtin_function_name("LEN%"));
  EXPECT_FALSE(is_builtin_function_name("MID"));
  // These two rows ask only that both functions agree, whichever answer they give.
  EXPECT_EQ(is_builtin_function_name("PI"), is_builtin_function("PI"));
  EXPECT_EQ(is_builtin_function_name("TIMER"), is_builtin_function("TIMER"));
}

TEST_F(DeclarationsTest, ASecondDimFailsButAPredeclaredOneIsInitialisedAgain) {
  ASSERT_EQ(statement("DIM a(5)"), "");
  EXPECT_EQ(statement("DIM a(5)"), "A() is already declared");
  EXPECT_EQ(statement("DIM x = 1"), "");
  EXPECT_EQ(statement("DIM x = 2"), "X is already declared");
  // An entry here lets one DIM go through on a name that already exists. That DIM uses the entry
  // up, so x = 7 is accepted and x = 8 is refused again.
  predeclared_names.insert("X", 1);
  EXPECT_EQ(statement("DIM x = 7"), "");
  EXPECT_EQ(global("X")->number, 7);
  EXPECT_FALSE(predeclared_names.contains("X"));
  EXPECT_EQ(statement("DIM x = 8"), "X is already declared");
}

TEST_F(DeclarationsTest, ConstKindsAndErrors) {
  ASSERT_EQ(statement("CONST n = 3, s = \"a\", k% = 3.6"), "");
  EXPECT_EQ(global("N")->is_integer, 0);
  EXPECT_EQ(global("N")->is_constant, 1);
  EXPECT_EQ(global("S")->kind, 1);
  EXPECT_EQ(global("K%")->number, 4);
  EXPECT_EQ(statement("CONST a(3) = 1"), "Expected CONST name = value");
  EXPECT_EQ(statement("CONST b"), "Expected CONST name = value");
  // With this option set, a constant without a suffix still keeps its fraction.
  option_default = 1;
  ASSERT_EQ(statement("CONST f = 2.5"), "");
  EXPECT_EQ(global("F")->number, 2.5);
}

TEST_F(DeclarationsTest, DimAndConstInsideASubWorkOnEveryCall) {
  // The same statement declares its global again on each call; a different
  // statement still finds it declared.
  load_program("SUB s\nDIM g(2) = (1, 2, 3)\nCONST c = 5\nDIM g(1)\nEND SUB");
  for (int call = 0; call < 3; ++call) {
    enter_sub("S");
    // The statement number is what tells a repeated declaration from a second one, so it must
    // match the text being run. SUB s is entry 1, which puts the two DIMs at 2 and 4 and the CONST
    // at 3.
    current_statement = 2;
    EXPECT_EQ(statement(statement_table[2].statement_text), "") << call;
    current_statement = 3;
    EXPECT_EQ(statement(statement_table[3].statement_text), "") << call;
    current_statement = 4;
    EXPECT_EQ(statement(statement_table[4].statement_text), "G() is already declared") << call;
    leave_sub();
  }
  // The refused DIM g(1) has not replaced the array: its third element is still there after the
  // last call.
  EXPECT_EQ(global("G(2)")->number, 3);
  EXPECT_EQ(global("C")->is_constant, 1);
}

TEST_F(DeclarationsTest, LocalDeclaresInTheCallLevelOnly) {
  ASSERT_EQ(statement("DIM x = 1"), "");
  enter_sub("S");
  // A global of the same name does not stand in the way of LOCAL; only a second declaration in the
  // same call level does.
  EXPECT_EQ(statement("LOCAL x = 2"), "");
  EXPECT_EQ(find_variable_in_level(1, "X")->number, 2);
  EXPECT_EQ(global("X")->number, 1);
  EXPECT_EQ(statement("LOCAL x"), "X is already declared");
  leave_sub();
}

TEST_F(DeclarationsTest, StaticKeepsItsValueBetweenCalls) {
  EXPECT_EQ(statement("STATIC x"), "STATIC can only be used inside a SUB or FUNCTION");
  enter_sub("COUNTER");
  ASSERT_EQ(statement("STATIC x = 5, n"), "");
  EXPECT_EQ(find_variable_in_level(1, "X")->number, 5);
  // Changing the record directly plays the part of the SUB's body. leave_sub stores the 6 under
  // the procedure and variable name, and the next call's STATIC takes it from there instead of its
  // initialiser 5.
  find_variable_in_level(1, "X")->number = 6;
  leave_sub();
  EXPECT_TRUE(static_store.contains("COUNTER|X"));
  enter_sub("COUNTER");
  ASSERT_EQ(statement("STATIC x = 5, n"), "");
  EXPECT_EQ(find_variable_in_level(1, "X")->number, 6);
  leave_sub();
}

TEST_F(DeclarationsTest, StaticRunAgainInTheSameCallSkipsItsNames) {
  enter_sub("LOOPER");
  ASSERT_EQ(statement("STATIC t = 1"), "");
  // The value differs from the initialiser, so a STATIC that ran it again would show up as 1.
  find_variable_in_level(1, "T")->number = 9;
  EXPECT_EQ(statement("STATIC t = 1"), "");
  EXPECT_EQ(find_variable_in_level(1, "T")->number, 9);
  // A new name in the same statement is still declared.
  EXPECT_EQ(statement("STATIC t = 1, u = 2"), "");
  EXPECT_EQ(find_variable_in_level(1, "U")->number, 2);
  leave_sub();
}

TEST_F(DeclarationsTest, StaticArraysAndTheTypeKeywordCarryOver) {
  enter_sub("P");
  ASSERT_EQ(statement("STATIC INTEGER h(2), w"), "");
  EXPECT_EQ(find_variable_in_level(1, "W")->is_integer, 1);
  ASSERT_EQ(statement("h(1) = 4"), "");
  leave_sub();
  enter_sub("P");
  ASSERT_EQ(statement("STATIC INTEGER h(2), w"), "");
  EXPECT_EQ(find_variable_in_level(1, "H()")->upper_bound_1, 2);
  VariableRecord element;
  ASSERT_TRUE(listed_entry(1, "H(1)", element));
  EXPECT_EQ(element.number, 4);
  leave_sub();
}

TEST_F(DeclarationsTest, RedimKeepsOrDropsElements) {
  ASSERT_EQ(statement("DIM a(20)"), "");
  for (int i = 0; i <= 20; ++i) ASSERT_EQ(statement(QStringLiteral("a(%1) = %1").arg(i)), "");
  ASSERT_EQ(statement("REDIM PRESERVE a(10)"), "");
  EXPECT_EQ(global("A()")->upper_bound_1, 10);
  EXPECT_EQ(global("A(10)")->number, 10);
  // Shrinking with PRESERVE drops the elements past the new bound, while A(10), the last one
  // inside it, keeps its value.
  EXPECT_FALSE(global("A(11)"));
  ASSERT_EQ(statement("REDIM a(30)"), "");
  // Without PRESERVE the old elements go, and a new one is not listed until it has been made.
  EXPECT_FALSE(global("A(0)"));
  EXPECT_EQ(global("A()")->upper_bound_1, 30);

  ASSERT_EQ(statement("DIM m(2, 9)"), "");
  ASSERT_EQ(statement("m(2, 9) = 7"), "");
  EXPECT_EQ(global("M(2,9)")->number, 7);
  ASSERT_EQ(statement("REDIM PRESERVE m(2, 5)"), "");
  EXPECT_FALSE(global("M(2,9)"));
  // The first dimension would go from 2 to 3, which is enough for a refusal even though the last
  // one changes too.
  EXPECT_EQ(statement("REDIM PRESERVE m(3, 9)"), "With PRESERVE only the last dimension can change");
}

TEST_F(DeclarationsTest, RedimErrors) {
  ASSERT_EQ(statement("DIM a(3)"), "");
  expect_messages({
      {"REDIM a", "Expected array(dimensions)"},
      {"REDIM (3)", "Expected array(dimensions)"},
      {"REDIM a(3", "Expected )"},
      {"REDIM z(3)", "Array Z is not declared (DIM it first)"},
      {"REDIM a(3, 3)", "REDIM cannot change the number of dimensions of A()"},
      {"REDIM a(-1)", "Dimensions out of bounds"},
      {"REDIM a(3) x", "Syntax error near 'x'"},
  });
}

TEST_F(DeclarationsTest, EraseRemovesScalarsAndArraysTogether) {
  // A scalar and an array may share a name, since they are kept under the separate keys A and A().
  // The array ab checks that ERASE a does not also take names that merely begin with A.
  ASSERT_EQ(statement("DIM a, a(3), ab(2)"), "");
  ASSERT_EQ(statement("a(1) = 1"), "");
  EXPECT_TRUE(global("A(1)"));
  ASSERT_EQ(statement("ERASE a"), "");
  EXPECT_FALSE(global("A"));
  EXPECT_FALSE(global("A()"));
  EXPECT_FALSE(global("A(1)"));
  EXPECT_TRUE(global("AB()"));
  ASSERT_EQ(statement("ERASE ab()"), "");
  EXPECT_FALSE(global("AB()"));
  EXPECT_EQ(statement("ERASE a"), "ERASE: cannot find A");
  EXPECT_EQ(statement("ERASE"), "ERASE: variable name expected");
  EXPECT_EQ(statement("ERASE q(1)"), "ERASE takes whole arrays, e.g. dat()");
}

TEST_F(DeclarationsTest, EraseInsideASubLooksAtTheCallLevelFirst) {
  ASSERT_EQ(statement("DIM x, y"), "");
  enter_sub("S");
  ASSERT_EQ(statement("LOCAL x"), "");
  ASSERT_EQ(statement("ERASE x, y"), "");
  EXPECT_EQ(find_variable_in_level(1, "X"), nullptr);
  // One ERASE can reach both levels: x is found in the call and its global stays, while y has no
  // local and so the global goes.
  EXPECT_TRUE(global("X"));
  EXPECT_FALSE(global("Y"));
  leave_sub();
}

TEST_F(DeclarationsTest, ClearRemovesGlobalsAndStatics) {
  ASSERT_EQ(statement("DIM x, a(2)"), "");
  // The entry is put in by hand, so CLEAR has a static to remove without a call having made one.
  static_store.insert("S|X", VariableRecord());
  enter_sub("S");
  EXPECT_EQ(statement("CLEAR"), "CLEAR cannot be used inside a SUB or FUNCTION");
  leave_sub();
  EXPECT_EQ(statement("CLEAR 1"), "Syntax error near '1'");
  ASSERT_EQ(statement("CLEAR"), "");
  EXPECT_TRUE(variable_level(0).isEmpty());
  EXPECT_TRUE(static_store.isEmpty());
  EXPECT_EQ(statement("DIM x"), "");
}

TEST_F(DeclarationsTest, ArgumentCountTableHoldsEveryEntry) {
  // The number of = signs pins the size of the table, so 81 has to change along with its entries.
  EXPECT_EQ(function_argument_counts.count(u'='), 81);
  EXPECT_EQ(least_argument_count("MID$"), 2);
  EXPECT_EQ(least_argument_count("PI"), 0);
  // A name without an entry gives -1, which keeps it apart from PI, whose least count is 0.
  EXPECT_EQ(least_argument_count("MID"), -1);
  EXPECT_TRUE(function_argument_counts.endsWith(u'|'));
}

}  // namespace
