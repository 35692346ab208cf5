/*
 * Runs single statements that store into variables, the clock or the DATA read position, and
 * checks both the error text and what was left behind. The helpers seed variables at level 0,
 * run() executes one statement and hands back its error, and the fixture's readers fetch the
 * result. State carries over between run() calls within a test, so many expectations depend on the
 * statement before. The READ tests add program text and then call build_data_table() before the
 * first READ.
 */
#include "run_fixture.h"

using namespace tarvelo;
using tarvelo_test::RunFixture;

namespace {

struct AssignmentTest : RunFixture {
  // Runs one statement as a run would and gives its error ("" for none).
  static QString run(const QString& text) {
    // An error left by an earlier statement would otherwise be reported as this one's.
    clear_error();
    execute_statement(text);
    QString message = error_flag ? error_message : QString();
    clear_error();
    return message;
  }
  static void set_text(const QString& key, const QString& text) {
    create_variable(0, key, 1, 0)->text = text;
  }
  static void set_number(const QString& key, double number, int is_integer = 0) {
    create_variable(0, key, 0, is_integer)->number = number;
  }
};

TEST_F(AssignmentTest, AssignsWithAndWithoutLet) {
  EXPECT_EQ(run("A = 2 + 3"), "");
  EXPECT_EQ(global_number("A"), 5);
  EXPECT_EQ(run("LET B$ = \"x\" + \"y\""), "");
  EXPECT_EQ(global_text("B$"), "xy");
  // Halves do not round to even on this path: 2.5 is stored as 3, whereas the BIT function takes
  // 2.5 as 2.
  EXPECT_EQ(run("N% = 2.5"), "");
  EXPECT_EQ(global_number("N%"), 3);
}

TEST_F(AssignmentTest, FaultsLeaveTheTargetUnchanged) {
  // Set once, ahead of the loop, so a row that stored something would also fail the rows after it.
  // In the first row the value 1 is complete before the stray word, so the store has to wait for
  // the end-of-statement check.
  set_number("A", 7);
  struct Row {
    const char* statement;
    const char* message;
  } rows[] = {
      {"A = 1 extra", "Syntax error near 'extra'"},
      {"A = \"text\"", "Expected a number"},
      {"LET A 1", "Expected ="},
      {"A = (1", "Expected )"},
  };
  for (const Row& row : rows) {
    QString message = run(row.statement);
    EXPECT_TRUE(message.startsWith(row.message)) << row.statement << " -> " << message.toStdString();
    EXPECT_EQ(global_number("A"), 7) << row.statement;
  }
}

// Assigning v puts timer_base v milliseconds before now, so the elapsed time reads 1000 at once
// and 1250 after the clock advances by 250. A value of 0.4 comes down to 0, which makes the base
// equal to now.
TEST_F(AssignmentTest, TimerAssignmentMovesTheBase) {
  EXPECT_EQ(run("TIMER = 1000"), "");
  EXPECT_EQ(milliseconds_now() - timer_base, 1000);
  advance_virtual_clock(250);
  EXPECT_EQ(milliseconds_now() - timer_base, 1250);
  EXPECT_EQ(run("TIMER = 0.4"), "");
  EXPECT_EQ(timer_base, milliseconds_now());
  EXPECT_TRUE(run("TIMER = 1 2").startsWith("Syntax error"));
  EXPECT_EQ(timer_base, milliseconds_now());
}

// The stored sum is rounded for an integer variable: 1 + 0.5 becomes 2. The default step of 1
// exists for numbers alone; a string target needs a string operand.
TEST_F(AssignmentTest, IncAddsOrAppends) {
  set_number("N%", 1, 1);
  EXPECT_EQ(run("INC N%, 0.5"), "");
  EXPECT_EQ(global_number("N%"), 2);
  EXPECT_EQ(run("INC N%"), "");
  EXPECT_EQ(global_number("N%"), 3);
  set_text("S$", "ab");
  EXPECT_EQ(run("INC S$, \"cd\""), "");
  EXPECT_EQ(global_text("S$"), "abcd");
  EXPECT_EQ(run("INC S$"), "INC on a string needs a value");
  EXPECT_EQ(run("INC S$, 1"), "Expected a string");
  EXPECT_EQ(run("INC N%, \"x\""), "Expected a number");
  EXPECT_TRUE(run("INC N%, 1 2").startsWith("Syntax error"));
  EXPECT_EQ(global_number("N%"), 3);
  EXPECT_EQ(global_text("S$"), "abcd");
}

// The replaced stretch and the new text may differ in length, so the string can shrink or grow: H
// + A + O gives HAO. Without a length, as many characters are replaced as the new text has. Start
// 6 is one past the end of HELLO and appends, 7 is refused, length 0 inserts, and length 99 is cut
// to what remains.
TEST_F(AssignmentTest, MidAssignmentReplacesInPlace) {
  struct Row {
    const char* statement;
    const char* result;
    const char* message;
  } rows[] = {
      {"MID$(S$, 2, 3) = \"A\"", "HAO", ""},
      {"MID$(S$, 2) = \"XY\"", "HXYLO", ""},
      {"MID$(S$, 6) = \"!\"", "HELLO!", ""},
      {"MID$(S$, 1, 0) = \">\"", ">HELLO", ""},
      {"MID$(S$, 4, 99) = \"P\"", "HELP", ""},
      {"MID$(S$, 7) = \"!\"", "HELLO", "MID$: start 7 is outside the string"},
      {"MID$(S$, 0) = \"!\"", "HELLO", "MID$: start 0 is outside the string"},
      {"MID$(S$, 1) = 5", "HELLO", "Expected a string"},
      {"MID$(S$ 1) = \"x\"", "HELLO", "Expected ,"},
      {"MID$(S$, 1 \"x\"", "HELLO", "Expected )"},
      {"MID$(S$, 1) \"x\"", "HELLO", "Expected ="},
      {"MID$ S$, 1) = \"x\"", "HELLO", "Expected ("},
      {"MID$(N, 1) = \"x\"", "HELLO", "MID$( ) = needs a string variable"},
  };
  for (const Row& row : rows) {
    set_text("S$", "HELLO");
    EXPECT_EQ(run(row.statement), row.message) << row.statement;
    EXPECT_EQ(global_text("S$"), row.result) << row.statement;
  }
}

// Unlike the MID$ form, position 6 of a five-character string is refused, because a code can be
// replaced but not appended. The value 32.5 is stored as 32, a space.
TEST_F(AssignmentTest, ByteAssignmentSetsOneCode) {
  struct Row {
    const char* statement;
    const char* result;
    const char* message;
  } rows[] = {
      {"BYTE(S$, 1) = 104", "hELLO", ""},
      {"BYTE(S$, 5) = 32.5", "HELL ", ""},
      {"BYTE(S$, 6) = 65", "HELLO", "BYTE: byte 6 is outside the string"},
      {"BYTE(S$, 1) = 256", "HELLO", "BYTE: the value must be 0 to 255"},
      {"BYTE(S$, 1) = -1", "HELLO", "BYTE: the value must be 0 to 255"},
      {"BYTE(N, 1) = 1", "HELLO", "BYTE( ) = needs a string variable"},
  };
  for (const Row& row : rows) {
    set_text("S$", "HELLO");
    EXPECT_EQ(run(row.statement), row.message) << row.statement;
    EXPECT_EQ(global_text("S$"), row.result) << row.statement;
  }
}

// Bit 63 is the sign bit of a 64-bit integer, so setting it in 0 gives -2^63, which a double holds
// exactly. The value 7 sets just the one bit: 2 becomes 3, not 7.
TEST_F(AssignmentTest, BitAssignmentSetsAndClears) {
  set_number("N%", 0, 1);
  EXPECT_EQ(run("BIT(N%, 3) = 1"), "");
  EXPECT_EQ(global_number("N%"), 8);
  EXPECT_EQ(run("BIT(N%, 3) = 0"), "");
  EXPECT_EQ(global_number("N%"), 0);
  EXPECT_EQ(run("BIT(N%, 63) = 1"), "");
  EXPECT_EQ(global_number("N%"), -9223372036854775808.0);
  EXPECT_EQ(run("BIT(N%, 64) = 1"), "BIT: the bit must be 0 to 63");
  EXPECT_EQ(run("BIT(N%, -1) = 1"), "BIT: the bit must be 0 to 63");
  EXPECT_EQ(run("BIT(S$, 1) = 1"), "BIT( ) = needs an integer variable");
  set_number("F", 2);
  EXPECT_EQ(run("BIT(F, 0) = 7"), "");
  EXPECT_EQ(global_number("F"), 3);
}

TEST_F(AssignmentTest, TimeAssignmentMovesTheClockOffset) {
  struct Row {
    const char* text;
    int64_t seconds_of_day;  // -1: refused
  } rows[] = {
      {"7:5", 7 * 3600 + 5 * 60},     {"23:59:59", 86399}, {" 00:00 ", 0},
      {"25:00", -1},                  {"12", -1},          {"12:60", -1},
      {"1:2:3:4", -1},                {"a:b", -1},         {"12:00:60", -1},
  };
  for (const Row& row : rows) {
    clock_offset = 0;
    QString message = run(QStringLiteral("TIME$ = \"") + row.text + u'"');
    if (row.seconds_of_day < 0) {
      EXPECT_EQ(message, "Invalid time (use hh:mm:ss)") << row.text;
      EXPECT_EQ(clock_offset, 0) << row.text;
      continue;
    }
    EXPECT_EQ(message, "") << row.text;
    // The double modulo below keeps the seconds of the day non-negative for times before 1970: -1
    // gives 86399.
    int64_t now = simulated_now();
    // The clock may tick between the statement and this read.
    int64_t day_seconds = ((now % 86400) + 86400) % 86400;
    EXPECT_LE(day_seconds - row.seconds_of_day, 2) << row.text;
    EXPECT_GE(day_seconds - row.seconds_of_day, 0) << row.text;
  }
  clock_offset = 0;
  EXPECT_EQ(run("TIME$ 12:00"), "Expected =");
}

TEST_F(AssignmentTest, ReadTakesItemsAsTextNeverAsExpressions) {
  // Unquoted items keep their spelling: 1-2-2024 is not computed and 1.50 keeps its final zero
  // when read into a string variable.
  append_statement("DATA red, 1-2-2024, \"quoted, comma\", 42, 1.50, &HFF, -3e2, X, \"\"", 1);
  build_data_table();
  EXPECT_EQ(run("READ A$, B$, C$"), "");
  EXPECT_EQ(global_text("A$"), "red");
  EXPECT_EQ(global_text("B$"), "1-2-2024");
  EXPECT_EQ(global_text("C$"), "quoted, comma");
  EXPECT_EQ(run("READ N, T$"), "");
  EXPECT_EQ(global_number("N"), 42);
  EXPECT_EQ(global_text("T$"), "1.50");
  EXPECT_EQ(run("READ H, E"), "");
  EXPECT_EQ(global_number("H"), 255);
  EXPECT_EQ(global_number("E"), -300);
  set_number("X", 99);
  // The item X is refused although a variable X holds 99. V exists afterwards with the value 0,
  // and the item counts as consumed: the next READ gets the empty string after it.
  EXPECT_EQ(run("READ V"), "READ: \"X\" is not a number");
  EXPECT_EQ(find_variable_in_level(0, "V")->number, 0);
  EXPECT_EQ(run("READ Q$"), "");
  EXPECT_EQ(global_text("Q$"), "");
  EXPECT_EQ(run("READ Z"), "No more DATA to READ");
}

TEST_F(AssignmentTest, ReadIntoNumberRefusesTextItems) {
  // Quoting matters: "12" is refused for a number although its characters form one. Each refused
  // item is still passed over, which is why the same READ N meets the next item on every turn of
  // the loop.
  append_statement("DATA \"abc\", 1-2, \"12\", 12abc", 1);
  build_data_table();
  const char* messages[] = {"READ: \"abc\" is not a number", "READ: \"1-2\" is not a number",
                            "READ: \"12\" is not a number", "READ: \"12abc\" is not a number"};
  for (const char* message : messages) EXPECT_EQ(run("READ N"), message);
}

TEST_F(AssignmentTest, FailedReadStoresNothingAndKeepsThePointer) {
  append_statement("DATA 2.5, 7", 1);
  build_data_table();
  EXPECT_EQ(run("READ N%"), "");
  EXPECT_EQ(global_number("N%"), 3);
  EXPECT_TRUE(run("READ M extra").startsWith("Syntax error"));
  EXPECT_EQ(find_variable_in_level(0, "M")->number, 0);
  // One item, 7, is left for two variables, so M must not be filled before P is known to have an
  // item too.
  EXPECT_EQ(run("READ M, P"), "No more DATA to READ");
  EXPECT_EQ(global_number("M"), 0);
  EXPECT_EQ(run("RESTORE"), "");
  EXPECT_EQ(run("READ M, P"), "");
  EXPECT_EQ(global_number("M"), 2.5);
  EXPECT_EQ(global_number("P"), 7);
}

TEST_F(AssignmentTest, RestoreMovesTheReadPointer) {
  // A label restores to the first DATA at or after it. RESTORE last succeeds although no DATA
  // follows; the failure comes from the READ. The unknown label is reported in upper case.
  load_program("DATA 1, 2\nsecond:\nDATA 3\nlast:\nPRINT 0\n");
  build_data_table();
  EXPECT_EQ(run("READ A, B, C"), "");
  EXPECT_EQ(global_number("C"), 3);
  EXPECT_EQ(run("RESTORE"), "");
  EXPECT_EQ(run("READ A"), "");
  EXPECT_EQ(global_number("A"), 1);
  EXPECT_EQ(run("RESTORE second"), "");
  EXPECT_EQ(run("READ A"), "");
  EXPECT_EQ(global_number("A"), 3);
  EXPECT_EQ(run("RESTORE last"), "");
  EXPECT_EQ(run("READ A"), "No more DATA to READ");
  EXPECT_EQ(run("RESTORE nowhere"), "RESTORE: label or line NOWHERE not found");
}

}  // namespace
