// MATH and SORT: the ordering test's table, the fast stable sort against
// the plain insertion sort by the same test on random arrays (numbers with
// ties and NaN, strings with empties and mixed case, every flag, random
// ranges), the statistics against sorting and summing by hand on random
// arrays, and the long line V_PRINT writes.

#include <algorithm>
#include <cmath>
#include <random>
#include "evaluator_fixture.h"
#include "statement_message.h"
#include "interpreter/console.h"
#include "interpreter/numeric.h"
#include "interpreter/sort.h"

using namespace tarvelo;
using tarvelo_test::EvaluatorFixture;

namespace {

const double nan_value = std::nan("");
const double inf = HUGE_VAL;

// Arrays are made by DIM like a program's own, then filled and read directly through header and
// flat_element, so no number or string has to pass through BASIC source text.
struct MathSortTest : EvaluatorFixture {
  static std::string statement(const QString& text) { return tarvelo_test::statement_message(text); }
  static void run(const QString& text) { ASSERT_EQ(statement(text), "") << text.toStdString(); }
  // Arrays are looked up by their upper-case names, so the tests can write the name as the program
  // does.
  static VariableRecord& header(const QString& name) {
    int64_t level = 0;
    VariableRecord* found = find_array_header(name.toUpper(), level);
    EXPECT_NE(found, nullptr);
    return *found;
  }
};

// True means that a has to move behind b. Kind 0 compares the numbers, kind 1 the texts; flag 1
// reverses the order and flag 2 ignores case. NaN ranks above infinity, so it comes last going up
// and first going down. Equal values give false under either direction, 0.0 against -0.0 and NaN
// against NaN included, and a stable sort relies on that.
TEST_F(MathSortTest, SortCompareTellsWhichBelongsAfter) {
  struct Row {
    double a;
    const char* a_text;
    double b;
    const char* b_text;
    int64_t kind;
    int64_t flags;
    bool after;
  };
  const Row rows[] = {
      {2, "", 1, "", 0, 0, true},
      {1, "", 2, "", 0, 0, false},
      {1, "", 1, "", 0, 0, false},
      {1, "", 1, "", 0, 1, false},
      {1, "", 2, "", 0, 1, true},
      {0.0, "", -0.0, "", 0, 0, false},
      {nan_value, "", 5, "", 0, 0, true},
      {5, "", nan_value, "", 0, 0, false},
      {nan_value, "", inf, "", 0, 0, true},
      {nan_value, "", 5, "", 0, 1, false},
      {5, "", nan_value, "", 0, 1, true},
      {nan_value, "", nan_value, "", 0, 0, false},
      {nan_value, "", nan_value, "", 0, 1, false},
      {-inf, "", inf, "", 0, 1, true},
      // Flags 2 and 4 leave numbers alone.
      {2, "", 1, "", 0, 6, true},
      {0, "b", 0, "a", 1, 0, true},
      {0, "a", 0, "b", 1, 0, false},
      {0, "a", 0, "b", 1, 1, true},
      {0, "a", 0, "B", 1, 0, true},
      {0, "a", 0, "B", 1, 2, false},
      {0, "a", 0, "A", 1, 2, false},
      {0, "A", 0, "a", 1, 2, false},
      {0, "", 0, "a", 1, 0, false},
      {0, "", 0, "a", 1, 4, true},
      {0, "", 0, "a", 1, 5, true},
      {0, "a", 0, "", 1, 4, false},
      {0, "a", 0, "", 1, 5, false},
      {0, "", 0, "", 1, 4, false},
      {0, "ab", 0, "a", 1, 0, true},
      {0, "Z", 0, "a", 1, 0, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(sort_compare(row.a, QString::fromLatin1(row.a_text), row.b, QString::fromLatin1(row.b_text), row.kind,
                           row.flags),
              row.after)
        << row.a << " '" << row.a_text << "' vs " << row.b << " '" << row.b_text << "' kind " << row.kind
        << " flags " << row.flags;
  }
}

// The plain insertion sort by sort_compare: each element moves down past
// every earlier one that belongs after it.
struct Element {
  double number;
  QString text;
  // The subscript the element had before sorting, which is what SORT writes to the index array.
  int64_t from;
};
void insertion_sort(std::vector<Element>& items, int64_t kind, int64_t flags) {
  for (size_t k = 1; k < items.size(); ++k) {
    Element taken = items[k];
    size_t at = k;
    // The walk stops at the first element that does not belong after the taken one. Ties stop it
    // as well, so equal elements keep their order.
    while (at > 0 && sort_compare(items[at - 1].number, items[at - 1].text, taken.number, taken.text, kind, flags)) {
      items[at] = items[at - 1];
      --at;
    }
    items[at] = taken;
  }
}

// NaN is unequal to itself, so a plain comparison would fail on correctly placed NaN elements.
bool same_number(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

// The index array is what makes stability visible: two equal 3s look the same in the sorted array,
// but their old subscripts show whether they changed places.
TEST_F(MathSortTest, FastSortGivesTheInsertionSortsOrderForEveryFlag) {
  std::mt19937 random(20261217);
  // 3 and -1 appear twice, so ties are frequent even in short arrays.
  const double pool[] = {3, -1, 0, 2.5, 3, nan_value, -inf, inf, -1, 7};
  const char* words[] = {"b", "B", "", "a", "A", "ab", "b", "", "Zed", "zed"};
  for (int trial = 0; trial < 400; ++trial) {
    reset_whole_interpreter();
    // Base, kind and flags step at different rates, which gives 2 * 2 * 8 = 32 combinations, each
    // met at least 12 times in 400 trials. Trial 13 has base 1, numbers and flags 3.
    option_base = trial % 2;
    const int64_t kind = (trial / 2) % 2;
    const int64_t flags = (trial / 4) % 8;
    const int64_t size = 1 + static_cast<int64_t>(random() % 40);
    // The bound that gives exactly size elements: size 5 ends at 4 under base 0 and at 5 under
    // base 1.
    const int64_t upper = option_base + size - 1;
    const QString name = kind ? QStringLiteral("s$") : QStringLiteral("v");
    run(QStringLiteral("DIM %1(%2), ix%(%2)").arg(name).arg(upper));
    std::vector<Element> items;
    for (int64_t k = 0; k < size; ++k) {
      const size_t pick = random() % 10;
      // flat_element counts from 0 whatever the base is, so the subscript stored below is k +
      // option_base.
      VariablePlace place = flat_element(header(name), k);
      if (kind) assign_place_string(place, QString::fromLatin1(words[pick]));
      else assign_place_number(place, pool[pick]);
      items.push_back({kind ? 0 : pool[pick], kind ? QString::fromLatin1(words[pick]) : QString(), k + option_base});
    }
    const int64_t start = option_base + static_cast<int64_t>(random() % static_cast<uint64_t>(size));
    // From 0 up to all elements from start on: start 3 with upper 5 gives 0 to 3. A count of 0
    // must leave both arrays as they were.
    const int64_t count = static_cast<int64_t>(random() % static_cast<uint64_t>(upper - start + 2));
    run(QStringLiteral("SORT %1(), ix%(), %2, %3, %4").arg(name).arg(flags).arg(start).arg(count));
    // start is a subscript; taking off option_base turns it into an offset in items. Just this
    // part is sorted and copied back, so the elements around it are expected unchanged.
    std::vector<Element> part(items.begin() + (start - option_base), items.begin() + (start - option_base + count));
    insertion_sort(part, kind, flags);
    std::copy(part.begin(), part.end(), items.begin() + (start - option_base));
    for (int64_t k = 0; k < size; ++k) {
      const Element& want = items[static_cast<size_t>(k)];
      const VariablePlace got = flat_element(header(name), k);
      if (kind)
        ASSERT_EQ(place_text(got), want.text) << "trial " << trial << " element " << k;
      else
        ASSERT_TRUE(same_number(place_number(got), want.number)) << "trial " << trial << " element " << k;
      // Inside the range the index array holds the old subscripts; outside it keeps the 0 it had
      // from DIM.
      const bool sorted = k >= start - option_base && k < start - option_base + count;
      ASSERT_EQ(place_number(flat_element(header(QStringLiteral("ix%")), k)), sorted ? want.from : 0)
          << "trial " << trial << " index " << k;
    }
  }
}

TEST_F(MathSortTest, StatisticsAgreeWithSortingAndSummingOnRandomArrays) {
  std::mt19937 random(41);
  std::uniform_real_distribution<double> spread(-1000, 1000);
  for (int trial = 0; trial < 60; ++trial) {
    reset_whole_interpreter();
    // Sizes run from 1 to 60, so odd and even medians and the single element are covered. The base
    // is 0 after the reset, hence DIM with size - 1.
    const int64_t size = 1 + trial;
    run(QStringLiteral("DIM a(%1)").arg(size - 1));
    std::vector<double> values;
    for (int64_t k = 0; k < size; ++k) {
      // Whole numbers repeat, so ties and equal middles occur.
      const double v = trial % 3 == 0 ? std::round(spread(random) / 100) : spread(random);
      values.push_back(v);
      assign_place_number(flat_element(header(QStringLiteral("a")), k), v);
    }
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    // An even count has two middle elements and takes their mean: 1, 2, 4, 9 gives 3.
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    double sum = 0;
    for (double v : values) sum += v;
    const double mean = sum / static_cast<double>(n);
    double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    // The divisor is n - 1, the sample deviation; one element would divide by zero and is defined
    // as 0.
    const double sd = n < 2 ? 0 : std::sqrt(squares / static_cast<double>(n - 1));
    // max_element and min_element return the first of equal values, so MATH has to report the
    // first position as well. Under base 0 this offset is also the subscript.
    const size_t max_at = static_cast<size_t>(std::max_element(values.begin(), values.end()) - values.begin());
    const size_t min_at = static_cast<size_t>(std::min_element(values.begin(), values.end()) - values.begin());
    EXPECT_DOUBLE_EQ(number(QStringLiteral("MATH(MEDIAN a())")), median) << trial;
    EXPECT_DOUBLE_EQ(number(QStringLiteral("MATH(SUM a())")), sum) << trial;
    EXPECT_DOUBLE_EQ(number(QStringLiteral("MATH(MEAN a())")), mean) << trial;
    // The tolerance grows with the result, since rounding differs with the way the squares are
    // summed.
    EXPECT_NEAR(number(QStringLiteral("MATH(SD a())")), sd, 1e-9 * (1 + sd)) << trial;
    // MAX stores the position in i as a side effect. Adding i * 0 leaves the value alone, and the
    // next line reads i.
    EXPECT_DOUBLE_EQ(number(QStringLiteral("MATH(MAX a(), i) + i * 0")), sorted.back()) << trial;
    EXPECT_EQ(number(QStringLiteral("i")), static_cast<double>(max_at)) << trial;
    EXPECT_DOUBLE_EQ(number(QStringLiteral("MATH(MIN a(), j)")), sorted.front()) << trial;
    EXPECT_EQ(number(QStringLiteral("j")), static_cast<double>(min_at)) << trial;
    // The array itself is left as it was.
    for (int64_t k = 0; k < size; ++k)
      ASSERT_EQ(place_number(flat_element(header(QStringLiteral("a")), k)), values[static_cast<size_t>(k)]);
  }
}

// e(0) has one element under base 0; with the base raised to 1 afterwards the range runs from 1 to
// 0 and holds none. Functions that need a value report this, while SET and SORT have nothing to do
// and succeed.
TEST_F(MathSortTest, AnArrayWithNoElementsUnderTheBaseIsEmpty) {
  run(QStringLiteral("DIM e(0)"));
  option_base = 1;
  EXPECT_EQ(error_of(QStringLiteral("MATH(SUM e())")), "The array is empty");
  EXPECT_EQ(error_of(QStringLiteral("MATH(MAX e(), i)")), "The array is empty");
  EXPECT_EQ(statement(QStringLiteral("MATH SET 1, e()")), "");
  EXPECT_EQ(statement(QStringLiteral("SORT e()")), "");
}

TEST_F(MathSortTest, APrintedLinePastTheLongestStringGoesOnOnTheNext) {
  run(QStringLiteral("DIM s$(3)"));
  for (int64_t k = 0; k < 4; ++k)
    assign_place_string(flat_element(header(QStringLiteral("s$")), k), QString(30000, QChar(static_cast<char16_t>(u'a' + k))));
  // Removes earlier output, so the two lines counted below are those of V_PRINT.
  clear_console_output();
  run(QStringLiteral("MATH V_PRINT s$()"));
  // Two strings and their separator take 60002 characters, and a third would make 90004. The line
  // therefore breaks after the comma, whose blank is dropped. ASSERT is needed because the lines
  // are indexed next.
  ASSERT_EQ(console_lines.size(), 2);
  EXPECT_EQ(console_lines[0], QString(30000, u'a') + QStringLiteral(", ") + QString(30000, u'b') + QStringLiteral(","));
  EXPECT_EQ(console_lines[1], QString(30000, u'c') + QStringLiteral(", ") + QString(30000, u'd'));
}

}  // namespace
