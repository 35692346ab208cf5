#include <climits>
#include "interpreter/evaluator_fixture.h"

using namespace tarvelo;
using tarvelo_test::EvaluatorFixture;

namespace {

using ElementKeysTest = EvaluatorFixture;

TEST_F(ElementKeysTest, KeysSpellIndexesInPlainDecimal) {
  struct Row {
    int64_t first, second;  // second < 0 with dims 1: one index
    int dims;
    const char* key;
  };
  const Row rows[] = {
      {0, 0, 1, "A(0)"},
      {7, 0, 1, "A(7)"},
      {-1, 0, 1, "A(-1)"},
      {1234567890123, 0, 1, "A(1234567890123)"},
      {INT64_MAX, 0, 1, "A(9223372036854775807)"},
      {INT64_MIN, 0, 1, "A(-9223372036854775808)"},
      {3, 10, 2, "A(3,10)"},
      {-2, -30, 2, "A(-2,-30)"},
  };
  for (const Row& row : rows) {
    QString key = row.dims == 1 ? element_key("A", row.first) : element_key("A", row.first, row.second);
    EXPECT_EQ(key, QString::fromLatin1(row.key));
  }
}

// What an access reads and where it lands: the element key in the header's
// level, made on first access, and the suffix read_element_suffix gives.
TEST_F(ElementKeysTest, AccessesLandOnTheKeyOfTheRoundedIndexes) {
  declare_array("M", 0, 12, 3);
  struct Row {
    const char* reference;
    const char* key;
  };
  const Row rows[] = {{"M(2.5, 1)", "M(3,1)"}, {"M(12,3)", "M(12,3)"}, {"M(0, 0.4)", "M(0,0)"}, {"M(10, 2)", "M(10,2)"}};
  for (const Row& row : rows) {
    set_scan_text(QString::fromLatin1(row.reference));
    QString name = read_name();
    QString key;
    int64_t level = -1;
    VariablePlace element = array_element_reference(name, &key, &level);
    ASSERT_TRUE(element) << row.reference;
    EXPECT_EQ(key, QString::fromLatin1(row.key));
    EXPECT_EQ(level, 0);
    VariablePlace found = find_place_in_level(0, key);
    EXPECT_EQ(found.record, element.record);
    EXPECT_EQ(found.slot, element.slot);
  }
  set_scan_text(QStringLiteral("(10, 2)"));
  EXPECT_EQ(read_element_suffix("M", 2, 12, 3), QStringLiteral("(10,2)"));
  EXPECT_EQ(error_of("M(-0.5, 0)"), "Index out of bounds");
  EXPECT_EQ(error_of("M(1)"), "Array M has 2 dimension(s)");
  EXPECT_EQ(error_of("Q(1)"), "Array Q is not declared (use DIM Q(n))");
}

// A SUB's local array hides a global one of the same name; the globals are
// found from inside the SUB when it has none.
TEST_F(ElementKeysTest, ArrayHeadersAreLookedUpInTheCurrentLevelThenTheGlobals) {
  declare_array("G", 0, 5);
  store(0, "G(2)", 20);
  call_depth = 1;
  EXPECT_EQ(number("G(2)"), 20);
  declare_array("G", 0, 5, -1, 1);
  store(1, "G(2)", 7);
  EXPECT_EQ(number("G(2)"), 7);
  clear_variable_levels(1);
  call_depth = 0;
  EXPECT_EQ(number("G(2)"), 20);
}

}  // namespace
