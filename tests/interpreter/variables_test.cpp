/*
 * Exercises the variable store of the interpreter: creating, finding, assigning and clearing
 * records that are kept by key in numbered levels, with the globals in level 0. Many tests put
 * source text in the scanner with set_scan_text and let the reference functions read it, then
 * compare the key, level and record they deliver. Failures show in error_flag and error_message,
 * which stay set until clear_error, so rows that expect an error clear it before the next one.
 * option_base, option_default, option_explicit and call_depth are shared state that changes the
 * results. The last test covers the stamp of VariableMap on its own, without the fixture.
 */
#include "interpreter/evaluator_fixture.h"

using namespace tarvelo;
using tarvelo_test::EvaluatorFixture;

namespace {

using VariablesTest = EvaluatorFixture;

ValueRecord number_value(double n) {
  ValueRecord v;
  set_number_value(v, n);
  return v;
}

ValueRecord string_value(const QString& s) {
  ValueRecord v;
  set_string_value(v, s);
  return v;
}

TEST_F(VariablesTest, IntegerStoresRoundHalfAwayFromZero) {
  struct Row {
    double stored, expected;
  };
  // Halves move away from zero, so -0.5 becomes -1 and not 0. 1e20 is beyond the 64-bit integers
  // and must pass through unchanged instead of being clamped. F gets the same values and shows
  // that only integer variables round.
  const Row rows[] = {{2.5, 3}, {-2.5, -3}, {3.5, 4}, {0.49, 0}, {-0.5, -1}, {1e20, 1e20}};
  VariableRecord* n = declare("N%", 0, 1);
  VariableRecord* f = declare("F", 0);
  for (const Row& row : rows) {
    assign_variable(*n, number_value(row.stored));
    assign_variable(*f, number_value(row.stored));
    EXPECT_EQ(n->number, row.expected) << row.stored;
    EXPECT_EQ(f->number, row.stored) << row.stored;
  }
  EXPECT_EQ(error_flag, 0);
}

TEST_F(VariablesTest, StoresRefuseTheOtherKindAndConstants) {
  VariableRecord* s = declare("A$", 1);
  assign_variable(*s, number_value(5));
  EXPECT_EQ(error_message, QStringLiteral("Expected a string"));
  clear_error();
  VariableRecord* n = declare("N", 0);
  assign_variable(*n, string_value("5"));
  EXPECT_EQ(error_message, QStringLiteral("Expected a number"));
  clear_error();
  // Set directly on the record, so that the 4 checked at the end can only have survived because
  // the assignment was refused.
  n->number = 4;
  n->is_constant = 1;
  assign_variable(*n, number_value(6));
  EXPECT_EQ(error_message, QStringLiteral("Cannot change a constant"));
  EXPECT_EQ(n->number, 4);
}

TEST_F(VariablesTest, SuffixesMakeDifferentVariables) {
  struct Row {
    const char* name;
    int64_t option_default;
    int64_t kind, is_integer;
  };
  // option_default counts only for a name without a suffix: 0 makes it a plain number, 1 an
  // integer and 2 a string. A suffix wins over it, so A! stays non-integer under 1 and A% is an
  // integer under 2.
  const Row rows[] = {
      {"A", 0, 0, 0}, {"A%", 0, 0, 1}, {"A!", 0, 0, 0}, {"A$", 0, 1, 0},
      {"A", 1, 0, 1}, {"A!", 1, 0, 0}, {"A", 2, 1, 0},  {"A%", 2, 0, 1},
  };
  for (const Row& row : rows) {
    option_default = static_cast<int>(row.option_default);
    // Both start at -1, a value no row expects, so an output that is not written fails the row.
    int64_t kind = -1, is_integer = -1;
    type_from_suffix(row.name, kind, is_integer);
    EXPECT_EQ(kind, row.kind) << row.name << " " << row.option_default;
    EXPECT_EQ(is_integer, row.is_integer) << row.name << " " << row.option_default;
  }
  option_default = 0;
  declare("A", 0)->number = 1;
  declare("A%", 0, 1)->number = 2;
  // The suffix is part of the key; assigning to A must leave the 2 in A% alone.
  assign_variable(*find_variable("A"), number_value(9));
  EXPECT_EQ(find_variable("A%")->number, 2);
}

TEST_F(VariablesTest, LookupSeesTheCurrentLevelThenTheGlobals) {
  create_variable(0, "G", 0, 0);
  create_variable(1, "L", 0, 0);
  create_variable(2, "M", 0, 0);
  create_variable(2, "G", 0, 0);
  // From depth 2 the search looks at level 2 and then at level 0, skipping level 1. G exists in
  // both and the inner one hides the global.
  call_depth = 2;
  EXPECT_EQ(find_variable_scope("G"), 2);
  EXPECT_EQ(find_variable_scope("M"), 2);
  EXPECT_EQ(find_variable_scope("L"), -1);  // a caller's locals are invisible
  call_depth = 0;
  EXPECT_EQ(find_variable_scope("G"), 0);
  EXPECT_EQ(find_variable_scope("M"), -1);
  EXPECT_EQ(find_variable("M"), nullptr);
}

TEST_F(VariablesTest, AddingAnExistingKeyResetsIt) {
  VariableRecord* v = create_variable(0, "X", 0, 0);
  v->number = 5;
  // Takes the returned pointer anew rather than relying on the old one. The number 5 is gone and
  // the kind is the new one: creating over a key replaces its content.
  v = create_variable(0, "X", 1, 0);
  EXPECT_EQ(v->number, 0);
  EXPECT_EQ(v->kind, 1);
}

TEST_F(VariablesTest, ReferencesCreateUndeclaredScalarsInTheGlobals) {
  // Inside a call an undeclared name is still made in level 0, so the value outlives the call;
  // level 1 must not get a copy.
  call_depth = 1;
  set_scan_text("count$");
  QString key;
  int64_t level = -1;
  VariablePlace record = read_variable_reference(&key, &level);
  ASSERT_TRUE(record);
  EXPECT_EQ(key, QStringLiteral("COUNT$"));
  EXPECT_EQ(level, 0);
  EXPECT_EQ(place_kind(record), 1);
  EXPECT_NE(find_variable_in_level(0, "COUNT$"), nullptr);
  EXPECT_EQ(find_variable_in_level(1, "COUNT$"), nullptr);

  // Once a local exists it is found before the globals, and the reference reports level 1.
  create_variable(1, "LOC", 0, 0);
  set_scan_text("loc");
  read_variable_reference(&key, &level);
  EXPECT_EQ(level, 1);

  // With option_explicit an unknown name is an error instead of a new variable, and the place
  // returned tests false.
  option_explicit = 1;
  set_scan_text("other");
  EXPECT_FALSE(read_variable_reference());
  EXPECT_EQ(error_message, QStringLiteral("OTHER is not declared"));
  clear_error();
  set_scan_text("= 1");
  EXPECT_FALSE(read_variable_reference());
  EXPECT_EQ(error_message, QStringLiteral("Variable name expected"));
}

TEST_F(VariablesTest, ElementReferencesRoundCheckAndCreate) {
  declare_array("A%", 0, 5);
  declare_array("M", 0, 3, 4);
  struct Row {
    const char* text;
    int base;
    const char* key;  // "" when it fails
    const char* error;
  };
  // Indexes are rounded like integer stores: 2.5 selects element 3, and -0.5 becomes -1, which is
  // out of bounds even with base 0. The upper bound itself is valid, so A%(5) works and A%(6) does
  // not. Keys are written without spaces, whatever the source had.
  const Row rows[] = {
      {"A%(2.5)", 0, "A%(3)", ""},
      {"A%(-0.5)", 0, "", "Index out of bounds"},
      {"A%(-0.5)", 1, "", "Index out of bounds"},
      {"A%(0)", 1, "", "Index out of bounds"},
      {"A%(5)", 1, "A%(5)", ""},
      {"A%(6)", 0, "", "Index out of bounds"},
      {"M(3, 4)", 0, "M(3,4)", ""},
      {"M(1)", 0, "", "Array M has 2 dimension(s)"},
      {"A%(1, 2)", 0, "", "Array A% has 1 dimension(s)"},
      {"M(1, 5)", 0, "", "Index out of bounds"},
      {"Z(1)", 0, "", "Array Z is not declared (use DIM Z(n))"},
      {"A%(1", 0, "", "Expected )"},
  };
  for (const Row& row : rows) {
    // Changed after the arrays were declared: the lower bound is taken from option_base when the
    // element is referenced, so A%(0) fails under base 1.
    option_base = row.base;
    set_scan_text(row.text);
    // The name has to be read first; array_element_reference goes on at the bracket where
    // read_name stopped.
    QString name = read_name();
    QString key;
    int64_t level = -1;
    VariablePlace element = array_element_reference(name, &key, &level);
    if (*row.key) {
      ASSERT_TRUE(element) << row.text << ": " << error_message.toStdString();
      EXPECT_EQ(key, QString(row.key)) << row.text;
      EXPECT_EQ(level, 0);
      // The entry can be found now because a valid reference creates the element, and it takes the
      // integer flag from its array.
      EXPECT_EQ(entry(0, row.key)->is_integer, QString(row.key).contains('%') ? 1 : 0);
    } else {
      EXPECT_FALSE(element) << row.text;
      EXPECT_EQ(error_message.toStdString(), row.error) << row.text;
    }
    clear_error();
  }
}

TEST_F(VariablesTest, IndexesOutsideTheIntegerRangeAreRefused) {
  declare_array("A", 0, 5);
  // Too large for a 64-bit integer, so it must be refused before it is converted; the message
  // differs from that of an index merely past the bound.
  set_scan_text("A(1E300)");
  QString name = read_name();
  EXPECT_FALSE(array_element_reference(name));
  EXPECT_EQ(error_message, QStringLiteral("Number out of bounds"));
}

TEST_F(VariablesTest, FlatOrderRunsFirstIndexFastestFromOptionBase) {
  // With bound 3 and base 0 the first index has 4 values, so flat index 7 = 3 + 1 * 4 is (3,1).
  // Bounds 3 and 4 give 4 * 5 = 20 elements.
  EXPECT_EQ(element_key_from_index("A", 2, 3, 7), QStringLiteral("A(3,1)"));
  EXPECT_EQ(element_key_from_index("A", 2, 3, 0), QStringLiteral("A(0,0)"));
  EXPECT_EQ(element_key_from_index("A", 1, 3, 2), QStringLiteral("A(2)"));
  EXPECT_EQ(array_element_count(2, 3, 4), 20);
  option_base = 1;
  EXPECT_EQ(array_element_count(2, 3, 4), 12);
  // With base 1 the first index has 3 values, so flat index 3 = 0 + 1 * 3 is the first of the
  // second column, (1,2).
  EXPECT_EQ(element_key_from_index("A", 2, 3, 3), QStringLiteral("A(1,2)"));
  EXPECT_EQ(element_key_from_index("A", 1, 3, 0), QStringLiteral("A(1)"));
  EXPECT_EQ(array_element_count(1, 0, 0), 0);  // bound below the base
  EXPECT_EQ(array_element_count(2, 3, -4), 0);
  // Absurd bounds saturate rather than overflow.
  EXPECT_EQ(array_element_count(2, INT64_MAX, INT64_MAX), INT64_MAX);
  option_base = 0;
  // From base 0 the count would be INT64_MAX + 1, which does not fit, so a single dimension must
  // saturate as well.
  EXPECT_EQ(array_element_count(1, INT64_MAX, 0), INT64_MAX);
}

TEST_F(VariablesTest, WholeArrayWalkVisitsEveryElementOnce) {
  declare_array("W$", 1, 2, 1);
  // Bounds 2 and 1 give 3 * 2 = 6 elements. Each gets its own flat index as text, so the checks
  // below show where the walk put it: 2 at (2,0) and 3 at (0,1).
  int64_t count = array_element_count(2, 2, 1);
  for (int64_t k = 0; k < count; ++k) {
    VariablePlace element = array_element_at(0, "W$", k);
    ASSERT_TRUE(element);
    EXPECT_EQ(place_kind(element), 1);
    assign_place_string(element, QString::number(k));
  }
  EXPECT_EQ(entry(0, "W$(2,0)")->text, QStringLiteral("2"));
  EXPECT_EQ(entry(0, "W$(0,1)")->text, QStringLiteral("3"));
  int64_t listed = 0;
  for_each_listed_entry(0, [&](const QString&, const VariableRecord&) { ++listed; });
  // The header of the array is listed next to its six elements; a walk that made an element twice
  // or missed one would change the sum.
  EXPECT_EQ(listed, 1 + 6);
  EXPECT_FALSE(array_element_at(0, "NONE", 0));
}

TEST_F(VariablesTest, StoringByNameAndReadingByName) {
  // The store goes by the integer flag it is given, so 1.5 becomes 2.
  store_variable_by_name(1, "T%", 0, 1, number_value(1.5));
  EXPECT_EQ(find_variable_in_level(1, "T%")->number, 2);
  ValueRecord out;
  read_variable_value(1, "T%", 0, out);
  EXPECT_EQ(out.number, 2);
  // T% exists only in level 1. Reading it in level 0 gives the empty value of the requested kind,
  // here an empty string.
  read_variable_value(0, "T%", 1, out);
  EXPECT_EQ(out.kind, 1);
  EXPECT_TRUE(out.text.isEmpty());
  EXPECT_EQ(find_variable_in_level(0, "T%"), nullptr);  // reading never creates

  declare_array("D", 0, 3);
  // Only D(2) gets an entry. D(1) reads as 0 because elements without an entry count as zero, and
  // reading must not create one.
  store(0, "D(2)", 8);
  EXPECT_EQ(find_array_element(0, "D", 2), 8);
  EXPECT_EQ(find_array_element(0, "D", 1), 0);
  read_variable_value(find_variable_scope("NONE"), "NONE", 0, out);  // level -1: nothing there
  EXPECT_EQ(out.number, 0);
  EXPECT_FALSE(entry(0, "D(1)"));
}

TEST_F(VariablesTest, GlobalNumbersBySetterSkipStringsAndConstants) {
  // Made on demand as an integer because of its suffix, so 2.5 is stored as 3.
  set_global_number_by_name("KEY%", 2.5);
  EXPECT_EQ(find_variable_in_level(0, "KEY%")->number, 3);
  set_global_number_by_name("IR$", 4);  // made as a number whatever the suffix
  EXPECT_EQ(find_variable_in_level(0, "IR$")->kind, 0);
  EXPECT_EQ(find_variable_in_level(0, "IR$")->number, 4);
  declare("S$", 1)->text = "x";
  // An existing string or constant is left as it is without an error, and so is the empty name
  // further down. Callers get no sign that nothing was stored.
  set_global_number_by_name("S$", 1);
  VariableRecord* c = declare("C", 0);
  c->is_constant = 1;
  set_global_number_by_name("C", 1);
  EXPECT_EQ(c->number, 0);
  EXPECT_EQ(find_variable_in_level(0, "S$")->text, QStringLiteral("x"));
  set_global_number_by_name("", 1);
  EXPECT_EQ(error_flag, 0);
}

TEST_F(VariablesTest, KeyHelpers) {
  struct Row {
    const char* key;
    const char* base;
    const char* without_index;
  };
  // The base name ends at the first dot, bracket or brace, which leads from a member back to its
  // structure. The other helper cuts only the index in round brackets, so the member path and the
  // braces stay.
  const Row rows[] = {
      {"A", "A", "A"},
      {"A(1,2)", "A", "A"},
      {"P.X", "P", "P.X"},
      {"P.ARR(3)", "P", "P.ARR"},
      {"S{}", "S", "S{}"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(variable_base_name(row.key), QString(row.base)) << row.key;
    EXPECT_EQ(name_without_index(row.key), QString(row.without_index)) << row.key;
  }
}

TEST_F(VariablesTest, ArrayArgumentsNeedEmptyBrackets) {
  declare_array("ARR", 0, 4);
  struct Row {
    const char* text;
    const char* error;
  };
  // Names are compared and reported in upper case, and leading spaces are allowed. A bare name or
  // an index is refused because the whole array is meant.
  const Row rows[] = {
      {" arr()", ""},
      {"", "Array expected, e.g. a()"},
      {"arr", "Array expected, e.g. ARR()"},
      {"arr(1)", "Array expected, e.g. ARR()"},
      {"nope()", "Array NOPE is not declared (use DIM NOPE(n))"},
  };
  for (const Row& row : rows) {
    set_scan_text(row.text);
    int64_t level = -1;
    VariableRecord* header = read_array_argument(&level);
    EXPECT_EQ(error_flag ? error_message.toStdString() : std::string(), row.error) << row.text;
    EXPECT_EQ(header != nullptr, *row.error == 0) << row.text;
    clear_error();
  }
  // Later rows failed, one of them with another name, yet the name remembered is still that of the
  // array that was found.
  EXPECT_EQ(last_array_name, QStringLiteral("ARR"));
}

TEST_F(VariablesTest, ClearingLevelsKeepsTheOnesBelow) {
  create_variable(0, "G", 0, 0);
  create_variable(3, "L", 0, 0);
  // Clears from the given level upwards, so level 3 goes although level 2 was never filled, and
  // the globals stay. Only reset_variables removes those.
  clear_variable_levels(1);
  EXPECT_NE(find_variable_in_level(0, "G"), nullptr);
  EXPECT_EQ(find_variable_in_level(3, "L"), nullptr);
  reset_variables();
  EXPECT_EQ(find_variable_in_level(0, "G"), nullptr);
}

}  // namespace

// Guards the rule for code that keeps a pointer to a record: the pointer holds only while the
// stamp is the one seen when it was taken. VariableMap shares storage between copies, so a lookup
// that looks harmless can move records.
TEST(VariableMapStampTest, EveryChangeThatMayMoveRecordsRenewsTheStamp) {
  using tarvelo::VariableMap;
  VariableMap a;
  a.insert(QStringLiteral("X"), tarvelo::VariableRecord());
  uint64_t before = a.stamp;
  a.find(QStringLiteral("X"))->number = 2;  // a write to its own storage keeps it
  EXPECT_EQ(a.stamp, before);
  VariableMap b = a;  // shared storage: the next write to either moves a's records
  EXPECT_NE(b.stamp, a.stamp);
  // Even a lookup that writes nothing separates the shared storage, since find returns a record
  // that may be changed. Addresses taken before are no longer those of a.
  a.find(QStringLiteral("X"));
  EXPECT_NE(a.stamp, before);
  before = a.stamp;
  // The key does not exist, but the stamp is renewed all the same; a needless renewal costs one
  // lookup, a missing one leaves a stale pointer in use.
  a.remove(QStringLiteral("Y"));
  EXPECT_NE(a.stamp, before);
  before = b.stamp;
  b = a;
  EXPECT_NE(b.stamp, before);
  before = a.stamp;
  a.clear();
  EXPECT_NE(a.stamp, before);
}
