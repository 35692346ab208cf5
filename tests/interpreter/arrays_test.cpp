// Arrays held in one block per header: bounds and their messages, element
// existence as the store lists it, shapes kept across OPTION BASE and REDIM,
// the one limit on all arrays together, and a statement read first from its
// text and then from its cached tree giving the same result.

#include <set>
#include "evaluator_fixture.h"
#include "statement_message.h"
#include "interpreter/declarations.h"
#include "interpreter/expression_cache.h"

using namespace tarvelo;
using tarvelo_test::EvaluatorFixture;

namespace {

struct ArraysTest : EvaluatorFixture {
  // Runs one statement at the main program; the pending message or "".
  static std::string statement(const QString& text) { return tarvelo_test::statement_message(text); }
  // The message the text raises as an expression, "" when none; unlike
  // error_of, the cached forms stay, so the same text object is read from
  // its tree from the second time on.
  static std::string message_of(const QString& text) {
    evaluate(text);
    std::string message = error_flag ? error_message.toStdString() : std::string();
    clear_error();
    expression_depth = 0;
    return message;
  }
  static void run(std::initializer_list<const char*> texts) {
    for (const char* text : texts) ASSERT_EQ(statement(QString::fromLatin1(text)), "") << text;
  }
  // The keys of level 0 as the store lists them.
  static std::set<std::string> listed_keys() {
    std::set<std::string> keys;
    for_each_listed_entry(0, [&](const QString& key, const VariableRecord&) { keys.insert(key.toStdString()); });
    return keys;
  }
};

TEST_F(ArraysTest, BoundsAndTheirMessagesUnderEitherOptionBase) {
  struct Row {
    int base;
    const char* reference;
    double value;  // when error is empty
    const char* error;
  };
  const Row rows[] = {
      {0, "v(0)", 10, ""},
      {0, "v(5)", 15, ""},
      {0, "v(6)", 0, "Index out of bounds"},
      {0, "v(-1)", 0, "Index out of bounds"},
      {0, "v(2.5)", 13, ""},
      {0, "v(-0.5)", 0, "Index out of bounds"},
      {1, "v(0)", 0, "Index out of bounds"},
      {1, "v(1)", 11, ""},
      {1, "v(5)", 15, ""},
      {1, "v(0.5)", 11, ""},
      {0, "m(0, 0)", 0, ""},
      {0, "m(3, 4)", 34, ""},
      {0, "m(4, 4)", 0, "Index out of bounds"},
      {0, "m(3, 5)", 0, "Index out of bounds"},
      {1, "m(0, 1)", 0, "Index out of bounds"},
      {1, "m(1, 0)", 0, "Index out of bounds"},
      {1, "m(1, 1)", 11, ""},
      {0, "m(1)", 0, "Array M has 2 dimension(s)"},
      {0, "v(1, 1)", 0, "Array V has 1 dimension(s)"},
      {0, "m(1, \"a\")", 0, "Expected a number"},
      {0, "v(1", 0, "Expected )"},
      {0, "w(1)", 0, "Array W is not declared (use DIM W(n))"},
  };
  run({"DIM v(5), m(3, 4)"});
  for (int i = 0; i <= 5; ++i) ASSERT_EQ(statement(QStringLiteral("v(%1) = %2").arg(i).arg(10 + i)), "");
  for (int i = 0; i <= 3; ++i)
    for (int j = 0; j <= 4; ++j) ASSERT_EQ(statement(QStringLiteral("m(%1, %2) = %1%2").arg(i).arg(j)), "");
  for (const Row& row : rows) {
    option_base = row.base;
    const QString text = QString::fromLatin1(row.reference);
    // Read and written, each from the text once and then from its cached tree.
    const QString write = text + QStringLiteral(" = 99");
    const QString restore = text + QStringLiteral(" = ") + QString::number(row.value);
    for (int pass = 0; pass < 3; ++pass) {
      EXPECT_EQ(message_of(text), row.error) << row.reference << " base " << row.base << " pass " << pass;
      EXPECT_EQ(statement(write), row.error) << write.toStdString() << " pass " << pass;
      if (*row.error) continue;
      EXPECT_EQ(number(text), 99) << row.reference << " pass " << pass;
      EXPECT_EQ(statement(restore), "");
      EXPECT_EQ(number(text), row.value) << row.reference << " pass " << pass;
    }
  }
  EXPECT_GT(cached_form_evaluations, 0);
}

// The block holds indexes from 0 whatever OPTION BASE said at the DIM: an
// element of index 0 made under OPTION BASE 0 after a DIM under 1 is there.
TEST_F(ArraysTest, ChangingOptionBaseAfterTheDimMovesNoElement) {
  run({"OPTION BASE 1", "DIM a(3), m(2, 2)", "a(1) = 1", "a(3) = 3", "m(2, 1) = 21", "m(1, 2) = 12"});
  EXPECT_EQ(error_of("a(0)"), "Index out of bounds");
  run({"OPTION BASE 0", "a(0) = 9", "m(0, 2) = 2", "m(2, 0) = 20"});
  EXPECT_EQ(number("a(0) + a(1) * 10 + a(3) * 100"), 319);
  EXPECT_EQ(number("m(2, 1)"), 21);
  EXPECT_EQ(number("m(1, 2)"), 12);
  EXPECT_EQ(number("m(0, 2) + m(2, 0)"), 22);
  // The flat walk counts from the OPTION BASE in force, first index fastest.
  VariableRecord* m = find_variable_in_level(0, "M()");
  ASSERT_EQ(array_element_count(*m), 9);
  EXPECT_EQ(place_number(flat_element(*m, 5)), 21);  // (2, 1)
  EXPECT_EQ(place_number(flat_element(*m, 7)), 12);  // (1, 2)
  option_base = 1;
  ASSERT_EQ(array_element_count(*m), 4);
  EXPECT_EQ(place_number(flat_element(*m, 1)), 21);
  EXPECT_EQ(place_number(flat_element(*m, 2)), 12);
  EXPECT_FALSE(flat_element(*m, 4));
}

TEST_F(ArraysTest, ElementsAreListedOnceMadeByAnyAccess) {
  run({"DIM a(5), m$(2, 1), n"});
  EXPECT_EQ(listed_keys(), (std::set<std::string>{"A()", "M$()", "N"}));
  EXPECT_EQ(number("a(2)"), 0);  // a read makes the element too
  run({"a(4) = 8", "m$(1, 1) = \"x\"", "INC a(5)", "INC a(0), 3"});
  EXPECT_EQ(listed_keys(),
            (std::set<std::string>{"A()", "A(0)", "A(2)", "A(4)", "A(5)", "M$()", "M$(1,1)", "N"}));
  EXPECT_EQ(entry(0, "A(4)")->number, 8);
  EXPECT_EQ(entry(0, "A(0)")->number, 3);
  EXPECT_EQ(entry(0, "M$(1,1)")->text, QStringLiteral("x"));
  EXPECT_EQ(entry(0, "M$(1,1)")->kind, 1);
  EXPECT_FALSE(entry(0, "A(1)"));
  // An element never accessed reads as zero, and is listed from then on.
  EXPECT_EQ(find_array_element(0, "A", 1), 0);
  EXPECT_FALSE(entry(0, "A(1)"));

  run({"REDIM PRESERVE a(4)"});
  EXPECT_EQ(listed_keys(), (std::set<std::string>{"A()", "A(0)", "A(2)", "A(4)", "M$()", "M$(1,1)", "N"}));
  EXPECT_EQ(entry(0, "A(4)")->number, 8);
  run({"REDIM a(4)"});
  EXPECT_EQ(listed_keys(), (std::set<std::string>{"A()", "M$()", "M$(1,1)", "N"}));
  run({"ERASE m$"});
  EXPECT_EQ(listed_keys(), (std::set<std::string>{"A()", "N"}));
}

TEST_F(ArraysTest, RedimPreserveKeepsTheValuesInsideBothBounds) {
  run({"DIM a(3), m(1, 2)"});
  for (int i = 0; i <= 3; ++i) ASSERT_EQ(statement(QStringLiteral("a(%1) = %1 + 1").arg(i)), "");
  run({"m(0, 0) = 1", "m(1, 0) = 2", "m(0, 2) = 5", "m(1, 2) = 6"});
  run({"REDIM PRESERVE a(6)"});
  EXPECT_EQ(number("a(0) + a(1) + a(2) + a(3)"), 10);
  EXPECT_EQ(number("a(6)"), 0);
  run({"REDIM PRESERVE a(1)"});
  EXPECT_EQ(number("a(0) * 10 + a(1)"), 12);
  EXPECT_EQ(error_of("a(2)"), "Index out of bounds");
  run({"REDIM PRESERVE a(3)"});
  EXPECT_EQ(number("a(2) + a(3)"), 0);  // dropped by the shrink
  run({"REDIM PRESERVE m(1, 4)", "m(1, 4) = 9"});
  EXPECT_EQ(number("m(0, 0) + m(1, 0) * 10 + m(0, 2) * 100 + m(1, 2) * 1000"), 6521);
  run({"REDIM PRESERVE m(1, 1)"});
  EXPECT_EQ(number("m(0, 0) + m(1, 0) * 10"), 21);
  EXPECT_EQ(error_of("m(0, 2)"), "Index out of bounds");
}

TEST_F(ArraysTest, AllArraysTogetherHaveOneLimitAndAnArrayPastItIsNotMade) {
  const std::string refused = "Not enough memory for %1(): all arrays together may hold at most 16777216 elements";
  auto refusal = [&](const char* name) { return QString::fromStdString(refused).arg(name).toStdString(); };
  // 10,000,001 slots, then exactly what is left.
  run({"DIM big(10000000)", "big(10000000) = 1"});
  const int64_t held = array_slots_held;
  EXPECT_EQ(statement("DIM more(6777215)"), refusal("MORE"));
  EXPECT_EQ(find_variable_in_level(0, "MORE()"), nullptr);
  EXPECT_EQ(array_slots_held, held);
  run({"DIM more(6777214)"});
  EXPECT_EQ(array_slots_held, array_slot_limit);
  EXPECT_EQ(statement("DIM one(0)"), refusal("ONE"));
  EXPECT_EQ(statement("DIM s$(1, 1)"), refusal("S$"));
  // REDIM past it leaves the array as it was.
  EXPECT_EQ(statement("REDIM PRESERVE big(10000001)"), refusal("BIG"));
  EXPECT_EQ(find_variable_in_level(0, "BIG()")->upper_bound_1, 10000000);
  EXPECT_EQ(number("big(10000000)"), 1);
  // Removing an array gives its room back.
  run({"ERASE more", "DIM one(0)", "REDIM PRESERVE big(10000010)"});
  EXPECT_EQ(number("big(10000000)"), 1);
  run({"ERASE big, one"});
  EXPECT_EQ(array_slots_held, 0);
  // Bounds no memory could hold are refused the same way, not overflowed.
  EXPECT_EQ(statement("DIM huge(1E18)"), refusal("HUGE"));
  EXPECT_EQ(statement("DIM wide(100000, 100000)"), refusal("WIDE"));
  EXPECT_EQ(statement("DIM sq(9.2E18, 9.2E18)"), refusal("SQ"));
  EXPECT_EQ(array_slots_held, 0);
}

// What every block holds is counted while it lives, copies included, so the
// limit neither drifts nor leaks.
TEST_F(ArraysTest, HeldSlotsFollowEveryBlockAndItsCopies) {
  run({"DIM a(9), m(2, 3)"});
  EXPECT_EQ(array_slots_held, 10 + 12);
  {
    VariableMap copy = variable_level(0);
    copy.find(QStringLiteral("A()"));  // the copy's first write takes blocks of its own
    EXPECT_EQ(array_slots_held, 2 * (10 + 12));
  }
  EXPECT_EQ(array_slots_held, 10 + 12);
  run({"REDIM a(19)"});
  EXPECT_EQ(array_slots_held, 20 + 12);
  static_store.insert(QStringLiteral("P|M()"), *find_variable_in_level(0, "M()"));
  EXPECT_EQ(array_slots_held, 20 + 24);
  run({"CLEAR"});
  EXPECT_EQ(array_slots_held, 0);
  run({"DIM a(2)"});
  reset_whole_interpreter();
  EXPECT_EQ(array_slots_held, 0);
}

TEST_F(ArraysTest, ElementAssignmentsGiveTheTextReadingsResultFromTheirCachedTree) {
  run({"DIM a(5), s$(2), m%(2, 2), x"});
  struct Row {
    const char* text;
    const char* error;
  };
  const Row rows[] = {
      {"a(2.5) = 7", ""},
      {"a (1) = a(3) + 1", ""},
      {"m%(1, 2) = 2.5", ""},
      {"s$(x + 1) = \"t\" + s$(1)", ""},
      {"a(1, 2) = 5", "Array A has 1 dimension(s)"},
      {"m%(1) = 5", "Array M% has 2 dimension(s)"},
      {"a(9) = 1", "Index out of bounds"},
      {"a(\"x\") = 1", "Expected a number"},
      {"a(1) = \"s\"", "Expected a number"},
      {"s$(1) = 1", "Expected a string"},
      {"a(1) 5", "Expected ="},
      {"a(1 = 5", "Expected )"},
      {"z(1) = 1", "Array Z is not declared (use DIM Z(n))"},
      {"a(1) = 1 2", "Syntax error near '2'"},
      {"a(1E300) = 1", "Number out of bounds"},
      {"a(1 / 0) = 1", "Divide by zero"},
      {"a(6) = 1 / 0", "Index out of bounds"},
  };
  for (const Row& row : rows) {
    const QString text = QString::fromLatin1(row.text);
    for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(statement(text), row.error) << row.text << " pass " << pass;
  }
  EXPECT_EQ(number("a(3)"), 7);
  EXPECT_EQ(number("a(1)"), 8);
  EXPECT_EQ(number("m%(1, 2)"), 3);
  EXPECT_EQ(evaluate("s$(1)").text, QStringLiteral("ttt"));
}

}  // namespace
