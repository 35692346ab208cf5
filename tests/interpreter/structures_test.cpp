/*
 * Checks user-defined TYPEs of the interpreter from declaration to use: parsing faults and limits,
 * expansion by DIM, the byte layout of records, pattern search over a member, and BOUND of
 * structure arrays. Faults in TYPE blocks come from prepare, which returns the message and leaves
 * the statement number in block_fault_statement. Tests that need variables go through
 * load_program, match_blocks and run in that order, then look at what is left in the variable
 * levels and in array_slots_held. The layout tests share one TYPE text and one hand-written
 * record, so encoding and decoding are held to the same bytes.
 */
#include <cmath>
#include <limits>
#include "flow_fixture.h"
#include "interpreter/arrays.h"
#include "interpreter/struct_records.h"
#include "interpreter/structures.h"

using namespace tarvelo;
using tarvelo_test::FlowFixture;

namespace {

// Element counts below rest on option_base 0, where DIM a(n) has n + 1 elements. It is set after
// FlowFixture::SetUp, so the value holds whatever that call does.
struct StructuresTest : FlowFixture {
  void SetUp() override {
    FlowFixture::SetUp();
    option_base = 0;
  }
  static QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }
  // Leaves kind at its default, which the layout test later compares with the kind of decoded
  // numbers; text sets kind 1.
  static ValueRecord number(double value) {
    ValueRecord v;
    v.number = value;
    return v;
  }
  static ValueRecord text(const QString& value) {
    ValueRecord v;
    v.kind = 1;
    v.text = value;
    return v;
  }
};

// Statements count from 1 and here each line is one statement. A fault in a member names the
// member's line, while a fault of the whole block (no name, no members, no END TYPE) names its
// TYPE line.
TEST_F(StructuresTest, TypeBlockFaultsAreReportedAtTheirStatement) {
  struct Case {
    const char* program;
    const char* message;
    int64_t statement;
  };
  // Names are compared without regard to case: TYPE A clashes with TYPE a, and member X with x,
  // and the message shows the spelling of the second one. A member may only use a TYPE that is
  // already complete, so the forward use of b fails at statement 2 although b follows. LENGTH
  // 255.5 is refused, so a fraction above 255 does not slip in as 255.
  const Case cases[] = {
      {"TYPE\nx AS INTEGER\nEND TYPE", "Use TYPE name (then the members, then END TYPE)", 1},
      {"TYPE a b\nx AS INTEGER\nEND TYPE", "Use TYPE name (then the members, then END TYPE)", 1},
      {"TYPE a\nx AS INTEGER\nEND TYPE\nTYPE A\ny AS FLOAT\nEND TYPE", "TYPE A is defined twice", 4},
      {"TYPE a\nEND TYPE", "TYPE a has no members", 1},
      {"TYPE a\nAS INTEGER\nEND TYPE", "Member name expected, e.g. x AS INTEGER", 2},
      {"TYPE a\nx, AS INTEGER\nEND TYPE", "Member name expected, e.g. x AS INTEGER", 2},
      {"TYPE a\nx INTEGER\nEND TYPE", "Expected AS, e.g. x AS INTEGER", 2},
      {"TYPE a\nx(3 AS INTEGER\nEND TYPE", "Expected )", 2},
      {"TYPE a\ns AS STRING LENGTH 0\nEND TYPE", "STRING LENGTH must be 1 to 255", 2},
      {"TYPE a\ns AS STRING LENGTH 255.5\nEND TYPE", "STRING LENGTH must be 1 to 255", 2},
      {"TYPE a\nx AS a\nEND TYPE", "A TYPE can't contain itself", 2},
      {"TYPE a\nx AS b\nEND TYPE\nTYPE b\ny AS FLOAT\nEND TYPE",
       "Structure type not found (a TYPE used inside another must be defined first)", 2},
      {"TYPE a\nx AS INTEGER extra\nEND TYPE", "Syntax error near 'extra'", 2},
      {"TYPE a\nx AS INTEGER\ny, X AS FLOAT\nEND TYPE", "Member X is in TYPE a twice", 3},
      {"TYPE a\nx AS INTEGER\n", "TYPE without END TYPE", 1},
  };
  for (const Case& c : cases) {
    // An empty string from prepare means the blocks were accepted; the program text is printed on
    // failure because many cases share a message.
    EXPECT_EQ(prepare(QString::fromUtf8(c.program)), c.message) << c.program;
    EXPECT_EQ(block_fault_statement, c.statement) << c.program;
  }
}

TEST_F(StructuresTest, TypesAndMembersStopAtTheirLimits) {
  QString types;
  // Each TYPE takes three statements, so 32 of them fill statements 1 to 96 and the one too many
  // starts at 97.
  for (int t = 1; t <= 32; ++t) types += QStringLiteral("TYPE t%1\nx AS INTEGER\nEND TYPE\n").arg(t);
  EXPECT_EQ(prepare(types), "");
  EXPECT_EQ(type_map.size(), 32);
  EXPECT_EQ(prepare(types + QStringLiteral("TYPE t33\nx AS INTEGER\nEND TYPE")), "Too many TYPEs (32 at most)");
  EXPECT_EQ(block_fault_statement, 97);

  QString members = QStringLiteral("TYPE wide\n");
  // TYPE wide is statement 1 and m1 to m16 are 2 to 17, so the refused m17 is statement 18.
  for (int m = 1; m <= 16; ++m) members += QStringLiteral("m%1 AS FLOAT\n").arg(m);
  EXPECT_EQ(prepare(members + QStringLiteral("END TYPE")), "");
  EXPECT_EQ(prepare(members + QStringLiteral("m17 AS FLOAT\nEND TYPE")), "Too many members in TYPE wide (16 at most)");
  EXPECT_EQ(block_fault_statement, 18);
}

// Each TYPE holds sixteen of the one before: the tenth would make 16^9
// entries. It is refused before a single entry is made.
TEST_F(StructuresTest, NestedTypesCannotExpandWithoutBound) {
  // t0 has one entry and each further TYPE multiplies by 16, so t2 expands to 16 * 16 = 256
  // entries, well under the limit of 65536, while t9 is far past it.
  QString program = QStringLiteral("TYPE t0\nx AS INTEGER\nEND TYPE\n");
  for (int t = 1; t <= 9; ++t) {
    program += QStringLiteral("TYPE t%1\n").arg(t);
    for (int m = 0; m < 16; ++m) program += QStringLiteral("m%1 AS t%2\n").arg(m).arg(t - 1);
    program += QStringLiteral("END TYPE\n");
  }
  // small comes first so that the run shows both outcomes: it must exist in full after the DIM of
  // huge has failed.
  program += QStringLiteral("DIM small AS t2\nDIM huge AS t9\n");
  load_program(program);
  ASSERT_NE(match_blocks(), 0);
  EXPECT_EQ(run(), "Not enough memory for HUGE: a structure may hold at most 65536 members");
  // The last of the 256 entries; finding it shows that the expansion ran to its end.
  EXPECT_TRUE(find_variable_in_level(0, QStringLiteral("SMALL.M15.M15.X")));
  // Walks the keys of level 0 rather than looking up one name, since a half-made structure could
  // leave an entry under any member path.
  for (auto it = variable_level(0).cbegin(); it != variable_level(0).cend(); ++it)
    EXPECT_FALSE(it.key().startsWith(QStringLiteral("HUGE"))) << it.key().toStdString();
}

// The array elements of a structure count against the one limit of all
// arrays, and one that would pass it makes nothing.
TEST_F(StructuresTest, AStructureArrayPastTheElementLimitMakesNothing) {
  // With bounds 0 to 10000000 each member needs 10000001 elements. One member alone would fit in
  // 16777216, but a and b together need 20000002, so the check has to add up the members before
  // making the first.
  load_program(QStringLiteral("TYPE pair\na AS INTEGER\nb AS FLOAT\nEND TYPE\nDIM many(10000000) AS pair"));
  ASSERT_NE(match_blocks(), 0);
  EXPECT_EQ(run(), "Not enough memory for MANY(): all arrays together may hold at most 16777216 elements");
  EXPECT_FALSE(find_variable_in_level(0, QStringLiteral("MANY{}")));
  // The count of held elements must stay at 0 too; a reservation left behind by the refused DIM
  // would shrink the room for later arrays.
  EXPECT_EQ(array_slots_held, 0);
}

// The layout: a at 0; s (LENGTH 3) at 8, four bytes; b aligned to 16; the
// nested n at 24 (one INTEGER, 8 bytes); v(0), v(1) at 32 and 40; z
// (LENGTH 2) at 48, three bytes; padded to 56.
static const char* layout_types =
    "TYPE inner\nx AS INTEGER\nEND TYPE\n"
    "TYPE rec\na AS INTEGER\ns AS STRING LENGTH 3\nb AS FLOAT\nn AS inner\nv(1) AS INTEGER\n"
    "z AS STRING LENGTH 2\nEND TYPE";

// Numbers are stored with the low byte first: 258 is 0x0102 and appears as 02 01. A string has its
// length in front of its characters, which is why LENGTH 3 takes four bytes. Padding is written as
// zeros, so whole records can be compared as text.
static const char* hand_written_record =
    "feffffffffffffff"   // a = -2
    "0268690000000000"   // s = "hi", then padding to 16
    "000000000000f83f"   // b = 1.5
    "0201000000000000"   // n.x = 258
    "0200000000002000"   // v(0) = 2^53 + 2
    "0000000000000080"   // v(1) = -2^63
    "02417a0000000000";  // z = "\u0141z" keeps the low byte 0x41, then padding

TEST_F(StructuresTest, RecordLayoutMatchesTheHandWrittenTable) {
  ASSERT_EQ(prepare(QString::fromUtf8(layout_types)), "");
  RecordLayout layout;
  ASSERT_TRUE(record_layout(QStringLiteral("REC"), layout));
  EXPECT_EQ(layout.size, 56);
  // Columns are code, offset and string_length. INTEGER has code 4, FLOAT 1 and STRING 2. The
  // nested n appears as its single INTEGER at 24, and v(1) as two fields because its indexes run
  // from 0 to 1.
  const int64_t expected[][3] = {{4, 0, 0}, {2, 8, 3}, {1, 16, 0}, {4, 24, 0}, {4, 32, 0}, {4, 40, 0}, {2, 48, 2}};
  ASSERT_EQ(layout.fields.size(), std::size(expected));
  for (size_t i = 0; i < layout.fields.size(); ++i) {
    EXPECT_EQ(layout.fields[i].code, expected[i][0]) << i;
    EXPECT_EQ(layout.fields[i].offset, expected[i][1]) << i;
    EXPECT_EQ(layout.fields[i].string_length, expected[i][2]) << i;
  }
  int64_t offset = -1, code = -1;
  // The result is the size of the whole TYPE, not of the member; offset and code of the member
  // come back through the pointers.
  EXPECT_EQ(type_layout(QStringLiteral("REC"), QStringLiteral("B"), &offset, &code), 56);
  EXPECT_EQ(offset, 16);
  EXPECT_EQ(code, 1);
  // Asked for by name, the nested member has code 128 as a structure, while record_layout lists
  // the code 4 of the INTEGER inside it.
  EXPECT_EQ(type_layout(QStringLiteral("REC"), QStringLiteral("N"), &offset, &code), 56);
  EXPECT_EQ(offset, 24);
  EXPECT_EQ(code, 128);
  // An unknown TYPE gives -1, and here both pointers may be null.
  EXPECT_EQ(type_layout(QStringLiteral("NONE"), QString(), nullptr, nullptr), -1);

  // One value for each flattened field, in the order of layout.fields. The two large numbers are
  // exact as doubles, so a difference in the bytes can only come from the encoding.
  const std::vector<ValueRecord> values = {number(-2),
                                           text(QStringLiteral("hi")),
                                           number(1.5),
                                           number(258),
                                           number(9007199254740994.0),
                                           number(-9223372036854775808.0),
                                           text(QString(QChar(0x141)) + u'z')};
  EXPECT_EQ(encode_record(layout, values).toHex(), QByteArray(hand_written_record));

  std::vector<ValueRecord> read;
  decode_record(layout, hex(hand_written_record), read);
  ASSERT_EQ(read.size(), values.size());
  // Texts are left out of this loop because z does not come back as it went in: U+0141 keeps only
  // its low byte 0x41 and is read as A.
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].kind, values[i].kind) << i;
    EXPECT_EQ(read[i].number, values[i].number) << i;
  }
  EXPECT_EQ(read[1].text, QStringLiteral("hi"));
  EXPECT_EQ(read[6].text, QStringLiteral("Az"));
}

TEST_F(StructuresTest, DecodingNeverReadsPastAMember) {
  ASSERT_EQ(prepare(QString::fromUtf8(layout_types)), "");
  RecordLayout layout;
  ASSERT_TRUE(record_layout(QStringLiteral("REC"), layout));
  QByteArray bytes = hex(hand_written_record);
  // Offset 8 is the length byte of s and 48 that of z. A decoder that believed them would run into
  // the following members or past the 56 bytes of the record.
  bytes[8] = static_cast<char>(0xFF);   // s claims 255 characters of its 3
  bytes[48] = static_cast<char>(0x03);  // z claims 3 of its 2
  std::vector<ValueRecord> read;
  decode_record(layout, bytes, read);
  // The claimed length is cut to 3, so the padding byte after "hi" becomes part of the text; the
  // explicit 3 keeps that zero character in the expected string.
  EXPECT_EQ(read[1].text, QString::fromLatin1("hi\0", 3));
  EXPECT_EQ(read[6].text, QStringLiteral("Az"));
  EXPECT_EQ(read[2].number, 1.5);  // the next member is untouched
  // Longer texts are cut to LENGTH when encoded.
  std::vector<ValueRecord> values(layout.fields.size());
  // Only s is given a value. Its eight bytes come out as length 3, then abc, then four zeros up to
  // b at 16.
  values[1] = text(QStringLiteral("abcdef"));
  const QByteArray out = encode_record(layout, values);
  EXPECT_EQ(out.mid(8, 8).toHex(), QByteArray("0361626300000000"));
}

TEST_F(StructuresTest, IntegersSaturateAndRoundHalfAwayFromZero) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // 2^63 is one more than INT64_MAX and must saturate, while -2^63 fits exactly. The literal
  // 9007199254740993.0 is 2^53 + 1, which a double cannot hold, so it is already ...992 before the
  // call. 6031291296451183 lies where doubles are 1 apart: adding 0.5 and cutting off would tie to
  // the even neighbour and give ...184.
  const struct {
    double value;
    int64_t expected;
  } cases[] = {{2.5, 3},
               {-2.5, -3},
               {2.4999, 2},
               {nan, 0},
               {inf, INT64_MAX},
               {-inf, INT64_MIN},
               {9223372036854775808.0, INT64_MAX},
               {-9223372036854775808.0, INT64_MIN},
               {9007199254740993.0, 9007199254740992},
               {6031291296451183.0, 6031291296451183},
               {4611686018427387904.0, 4611686018427387904}};
  for (const auto& c : cases) EXPECT_EQ(record_integer(c.value), c.expected) << c.value;
}


// No program can make a lone surrogate (CHR$ stops at 255), but a text
// from outside might hold one; the pattern search refuses it rather than
// hand it to the engine.
TEST_F(StructuresTest, PatternSearchRefusesTextsThatAreNotValidUnicode) {
  load_program(QStringLiteral("TYPE e\nn$ AS STRING\nEND TYPE\nDIM a(1) AS e\na(0).n$ = \"x\""));
  ASSERT_NE(match_blocks(), 0);
  ASSERT_EQ(run(), "");
  // The index follows the member name in the key, so a(1).n$ is stored as A.N$(1).
  VariablePlace element = make_place_in_level(0, QStringLiteral("A.N$(1)"), 1, 0);
  ASSERT_TRUE(element);
  // Writes straight into the element, since no statement of the program could put the surrogate
  // there.
  assign_place_string(element, QString(QChar(0xD800)));
  // "y" does not match the "x" in element 0, so the search goes on to element 1 and meets the bad
  // text.
  evaluate_number_text(QStringLiteral("STRUCT(FIND a().n$, \"y\", , k)"));
  EXPECT_EQ(error_message, QStringLiteral("Regex search: A.N$(1) is not valid text (a lone surrogate)"));
  clear_error();
  // "x" matches at element 0, so the search ends with index 0 before it reaches the bad element
  // and no error is raised.
  EXPECT_EQ(evaluate_number_text(QStringLiteral("STRUCT(FIND a().n$, \"x\", , k)")), 0);
  EXPECT_FALSE(error_flag);
  // Now the pattern itself carries the surrogate, taken from a(1); the message names the pattern
  // and not an element.
  evaluate_number_text(QStringLiteral("STRUCT(FIND a().n$, CHR$(65) + MID$(a(1).n$, 1), , k)"));
  EXPECT_EQ(error_message, QStringLiteral("Regex pattern is not valid text (a lone surrogate)"));
}


// BOUND reads its own brackets: the argument starts after "(" and the ")"
// is left for it.
TEST_F(StructuresTest, BoundOfAStructureArrayGivesItsBounds) {
  load_program(
      QStringLiteral("TYPE p\nx AS INTEGER\nEND TYPE\nDIM q(4, 2) AS p\nDIM one AS p\nDIM r(3) AS p\nDIM plain(3)"));
  ASSERT_NE(match_blocks(), 0);
  ASSERT_EQ(run(), "");
  // Without a dimension the first one is meant, and dimension 0 gives 0. The dimension is rounded,
  // so 0.5 becomes 1 and gives the bound 4.
  const struct {
    const char* argument;
    double bound;
  } bounds[] = {{"q())", 4}, {"q(), 1)", 4}, {"q(), 2)", 2}, {"q(), 0)", 0}, {"q(), 0.5)", 4}};
  for (const auto& c : bounds) {
    set_scan_text(QString::fromUtf8(c.argument));
    ValueRecord out;
    ASSERT_TRUE(bound_of_structure_array(out)) << c.argument;
    EXPECT_EQ(out.number, c.bound) << c.argument;
    EXPECT_EQ(peek_char(), u')') << c.argument;
  }
  // A dimension that does not exist still returns true: the argument was recognised as a structure
  // array, so BOUND must not try it again as an ordinary one. The fault is in error_message.
  set_scan_text(QStringLiteral("q(), 3)"));
  ValueRecord out;
  EXPECT_TRUE(bound_of_structure_array(out));
  EXPECT_EQ(error_message, QStringLiteral("Q() has no dimension 3"));
  clear_error();
  // Anything else is left to BOUND of ordinary arrays, the scan where it was.
  for (const char* other : {"plain())", "one)", "r(1))"}) {
    // An ordinary array, a single structure and one element of a structure array are not taken.
    // Scan positions count from 1, so scan_pos 1 means not a character was used up.
    set_scan_text(QString::fromUtf8(other));
    EXPECT_FALSE(bound_of_structure_array(out)) << other;
    EXPECT_EQ(scan_pos, 1) << other;
    EXPECT_FALSE(error_flag) << other;
  }
}


// The same DIM inside a SUB declares its global again on the next call:
// the arrays it had give their room back before the new ones count.
TEST_F(StructuresTest, AStructureDeclaredAgainCountsOnlyItsNewElements) {
  // One declaration holds 9000001 elements and two would need 18000002, past the limit of
  // 16777216. The second call of make can therefore only succeed if the old elements are given
  // back before the check.
  load_program(QStringLiteral("TYPE one\nv AS FLOAT\nEND TYPE\nSUB make\nDIM big(9000000) AS one\nEND SUB\n"
                              "make\nbig(5).v = 1\nmake\nMARK big(5).v"));
  ASSERT_NE(match_blocks(), 0);
  EXPECT_EQ(run(), "");
  // big(5).v was set to 1 between the calls and reads 0 afterwards, so the new array does not keep
  // old values.
  EXPECT_EQ(marks, std::vector<double>{0});
  EXPECT_EQ(array_slots_held, 9000001);
}

}  // namespace
