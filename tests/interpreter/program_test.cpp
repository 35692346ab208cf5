/*
 * Feeds short program texts to the loader and its helpers and checks the global tables they leave
 * behind. load_program() splits a text into statement_table and fills label_map;
 * build_data_table() and run_declarations_pass() work on that loaded program, so they come after
 * it. The helpers for single-line IFs, argument lists and line counts take their text directly and
 * need no loaded program.
 */
#include <gtest/gtest.h>
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/program.h"

using namespace tarvelo;

namespace {

struct ProgramTest : ::testing::Test {
  // The loader's results are globals, so they are reset before a test reads them.
  void SetUp() override {
    reset_errors();
    reset_program_store();
    reset_executor();
  }
  static QStringList statements() {
    QStringList out;
    for (int64_t i = 1; i <= statement_count; ++i) out << statement_table[i].statement_text;
    return out;
  }
  static std::vector<int64_t> lines() {
    std::vector<int64_t> out;
    for (int64_t i = 1; i <= statement_count; ++i) out.push_back(statement_table[i].source_line);
    return out;
  }
};

TEST_F(ProgramTest, SplitsStatementsAtColonsOutsideStringsAndDropsComments) {
  struct Row { const char* text; QStringList statements; };
  // A colon after THEN on the same line stays inside the one IF statement, but when THEN ends the
  // line, the next line splits into b = 1 and c = 2. REM takes the rest of its line, colons
  // included, while REMARK is an ordinary name. A tab becomes a blank even inside a string.
  const Row rows[] = {
      {"a = 1 : b = 2", {"a = 1", "b = 2"}},
      {"PRINT \"a:b\" : x = 1", {"PRINT \"a:b\"", "x = 1"}},
      {"PRINT 1 ' note: here", {"PRINT 1"}},
      {"PRINT \"it's\" ' gone", {"PRINT \"it's\""}},
      {"IF a THEN b = 1 : c = 2 ELSE d = 3", {"IF a THEN b = 1 : c = 2 ELSE d = 3"}},
      {"IF a THEN\nb = 1 : c = 2", {"IF a THEN", "b = 1", "c = 2"}},
      {"rem whole line\nREM: x = 1", {"x = 1"}},
      {"REM note : x = 1", {"x = 1"}},
      {"REMARK = 2", {"REMARK = 2"}},
      {"PRINT \"a\tb\"", {"PRINT \"a b\""}},
      {"CLS: PRINT 1", {"CLS", "PRINT 1"}},
      {"LOOP: x = 1", {"LOOP", "x = 1"}},
      {"   \n\n  ", {}},
  };
  for (const Row& row : rows) {
    load_program(row.text);
    EXPECT_EQ(statements(), row.statements) << row.text;
  }
}

// Keys are kept as text, so 10 and 010 are two labels, and names are stored in capitals. The lone
// 20 and End.Here both point at statement 4, the next one after them.
TEST_F(ProgramTest, LineNumbersAndLabelsNameTheNextStatement) {
  load_program("10 PRINT 1\n010 PRINT 2\nStart:\n\nx = 1\n20\nEnd.Here: y = 2\n");
  EXPECT_EQ(statements(), QStringList({"PRINT 1", "PRINT 2", "x = 1", "y = 2"}));
  EXPECT_EQ(label_map.value("10"), 1);
  EXPECT_EQ(label_map.value("010"), 2);
  EXPECT_EQ(label_map.value("START"), 3);
  EXPECT_EQ(label_map.value("20"), 4);
  EXPECT_EQ(label_map.value("END.HERE"), 4);
  EXPECT_EQ(lines(), std::vector<int64_t>({1, 2, 5, 7}));
}

// A colon or a letter straight after the digits keeps them from being a label; a blank or the line
// end is what makes them one.
TEST_F(ProgramTest, DigitsFollowedByOtherTextAreNoLineNumber) {
  load_program("10:PRINT 1\n5x = 2\n");
  EXPECT_FALSE(label_map.contains("10"));
  EXPECT_FALSE(label_map.contains("5"));
}

TEST_F(ProgramTest, WordsThatEndAtAColonAreNoLabels) {
  struct Row { const char* text; QStringList statements; };
  const Row rows[] = {
      {"REM: PRINT 1", {"PRINT 1"}},
      {"rem:\nx = 1", {"x = 1"}},
      {"CLS: PRINT 2", {"CLS", "PRINT 2"}},
      {"Loop: x = 2", {"Loop", "x = 2"}},
  };
  for (const Row& row : rows) {
    load_program(row.text);
    EXPECT_EQ(statements(), row.statements) << row.text;
    EXPECT_TRUE(label_map.isEmpty()) << row.text;
  }
}

TEST_F(ProgramTest, LabelAfterTheLastStatementEndsTheProgram) {
  load_program("PRINT 1\nFinish:");
  // With one statement loaded, 2 is statement_count + 1, one past the last entry.
  EXPECT_EQ(label_map.value("FINISH"), 2);
}

TEST_F(ProgramTest, LibraryStatementsComeFirstWithNegativeLines) {
  library_text = "a = 1\nb = 2 : c = 3\n";
  load_program("PRINT a");
  ASSERT_EQ(statement_count, 4);
  EXPECT_EQ(lines(), std::vector<int64_t>({-1, -2, -2, 1}));
  EXPECT_EQ(statement_table[4].statement_text, QStringLiteral("PRINT a"));
}

TEST_F(ProgramTest, StatementTableGrowsKeepingEntries) {
  QString text;
  for (int i = 0; i < 1000; ++i) text += QStringLiteral("x = %1\n").arg(i);
  load_program(text);
  ASSERT_EQ(statement_count, 1000);
  EXPECT_EQ(statement_table[1].statement_text, QStringLiteral("x = 0"));
  EXPECT_EQ(statement_table[1000].statement_text, QStringLiteral("x = 999"));
}

TEST_F(ProgramTest, SingleLineIfTest) {
  // Text after THEN decides: trailing blanks give false, a comment still gives true, and a THEN
  // inside a string does not count.
  struct Row { const char* text; bool single; };
  const Row rows[] = {{"IF a THEN b", true},   {"if a then  ", false},     {"IFX = 1", false},
                      {"IF a$ = \"THEN x\"", false}, {"IF a THEN ' c", true}, {"PRINT IF", false}};
  for (const Row& row : rows) EXPECT_EQ(is_single_line_if(row.text), row.single) << row.text;
}

TEST_F(ProgramTest, ArgumentListSplitsAtTopLevelCommasOnly) {
  struct Row { const char* text; QStringList items; };
  const Row rows[] = {
      {"", {""}},
      {"a, b", {"a", "b"}},
      {"f(1, 2), \"x,y\"", {"f(1, 2)", "\"x,y\""}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
  };
  // One list serves the whole loop, so a split has to replace what the row before left in it.
  QStringList list;
  for (const Row& row : rows) {
    split_argument_list(row.text, list);
    EXPECT_EQ(list, row.items) << row.text;
  }
}

TEST_F(ProgramTest, DataTableGathersItemsInProgramOrder) {
  load_program("DATA 1, \"a,b\", (2, 3)\nPRINT 1\nIF x THEN DATA 9\ndata red , 1-2-2024");
  build_data_table();
  EXPECT_EQ(data_count, 5);
  // Items stay unevaluated text with their quotes, and the DATA inside a single-line IF is passed
  // over.
  EXPECT_EQ(data_items, QStringList({"1", "\"a,b\"", "(2, 3)", "red", "1-2-2024"}));
  EXPECT_EQ(data_lines, std::vector<int64_t>({1, 1, 1, 4, 4}));
  EXPECT_EQ(read_pointer, 0);
}

TEST_F(ProgramTest, DeclarationsPassLeavesSettingsThatOutliveTheRunAlone) {
  // Off beforehand makes a change visible, since the program asks for ON.
  autorun_setting = "Off";
  load_program("OPTION AUTORUN ON\nOPTION EXPLICIT\n");
  run_declarations_pass();
  EXPECT_EQ(autorun_setting, QStringLiteral("Off"));
  EXPECT_EQ(option_explicit, 0);  // options run again when the program runs
  EXPECT_EQ(error_flag, 0);
  EXPECT_EQ(current_statement, 1);
}

TEST_F(ProgramTest, CountTextLines) {
  struct Row { const char* text; int64_t lines; };
  // A final LF closes a line instead of opening an empty one, so two lines count as 2 with or
  // without it.
  const Row rows[] = {{"", 0}, {"a", 1}, {"a\nb", 2}, {"a\nb\n", 2}, {"\n", 1}, {"\n\n", 2}};
  for (const Row& row : rows) EXPECT_EQ(count_text_lines(row.text), row.lines) << row.text;
}

}  // namespace
