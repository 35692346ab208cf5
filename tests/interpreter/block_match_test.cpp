/*
 * Checks how block statements of a program are paired and which fault is reported when they do not
 * fit. Each test passes program text to prepare(), which returns the fault message or an empty
 * string, and then reads the links stored in statement_table, the procedure tables or
 * block_fault_statement. Statements are numbered from 1, one per program line here, and a link of
 * 0 means there is none.
 */
#include "flow_fixture.h"

using namespace tarvelo;
using tarvelo_test::FlowFixture;

namespace {

struct BlockMatchTest : FlowFixture {
  // The index is not checked, so i must be a statement of the program prepared last.
  static const StatementRecord& at(int64_t i) { return statement_table[static_cast<size_t>(i)]; }
  static QString repeated(const QString& line, int times) {
    QString text;
    for (int k = 0; k < times; ++k) text += line + u'\n';
    return text;
  }
};

// block_partner leads to the next branch, to be tried when a condition fails, while block_end
// leads from any branch straight to the closing statement 5. ELSE IF in two words continues the
// chain, so one END IF closes all of it.
TEST_F(BlockMatchTest, IfChainLinksEveryBranchToTheNextAndToItsEnd) {
  ASSERT_EQ(prepare("IF a THEN\nELSEIF b THEN\nELSE IF c THEN\nELSE\nEND IF"), "");
  EXPECT_EQ(at(1).block_partner, 2);
  EXPECT_EQ(at(2).block_partner, 3);
  EXPECT_EQ(at(3).block_partner, 4);
  EXPECT_EQ(at(4).block_partner, 5);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(at(i).block_end, 5) << i;
  EXPECT_EQ(at(5).block_partner, 0);
  EXPECT_EQ(at(5).block_end, 0);
}

TEST_F(BlockMatchTest, SelectLinksCasesAndAnEmptySelectLinksItsEnd) {
  ASSERT_EQ(prepare("SELECT CASE x\nCASE 1\nCASE ELSE\nEND SELECT\nSELECT CASE y\nEND SELECT"), "");
  EXPECT_EQ(at(1).block_partner, 2);
  EXPECT_EQ(at(2).block_partner, 3);
  EXPECT_EQ(at(3).block_partner, 4);
  EXPECT_EQ(at(1).block_end, 4);
  EXPECT_EQ(at(3).block_end, 4);
  EXPECT_EQ(at(5).block_partner, 6);
  EXPECT_EQ(at(5).block_end, 6);
}

// The enclosing links name the innermost loop around a statement by its position in the text. An
// opening statement does not count itself, so FOR at 2 has enclosing_for 0, but its NEXT at 4
// still belongs to it and has 2.
TEST_F(BlockMatchTest, LoopsLinkBothWaysAndEnclosingLoopsAreTextual) {
  ASSERT_EQ(prepare("DO\nFOR i = 1 TO 2\nx = 1\nNEXT\nLOOP\nWHILE 1\nWEND"), "");
  EXPECT_EQ(at(1).block_partner, 5);
  EXPECT_EQ(at(5).block_partner, 1);
  EXPECT_EQ(at(2).block_partner, 4);
  EXPECT_EQ(at(4).block_partner, 2);
  EXPECT_EQ(at(6).block_partner, 7);
  EXPECT_EQ(at(7).block_partner, 6);
  EXPECT_EQ(at(3).enclosing_for, 2);
  EXPECT_EQ(at(3).enclosing_do, 1);
  EXPECT_EQ(at(2).enclosing_for, 0);
  EXPECT_EQ(at(2).enclosing_do, 1);
  EXPECT_EQ(at(4).enclosing_for, 2);
  EXPECT_EQ(at(5).enclosing_do, 1);
  EXPECT_EQ(at(6).enclosing_do, 0);
}

// Names are stored in upper case with their type suffix but without the parameter list. value()
// gives 0 for a missing name, which no statement has as its number.
TEST_F(BlockMatchTest, ProceduresAreRecordedByName) {
  ASSERT_EQ(prepare("SUB Show(a)\nEND SUB\nFUNCTION Twice%(n)\nEND FUNCTION"), "");
  EXPECT_EQ(procedure_map.value("SHOW"), 1);
  EXPECT_EQ(procedure_map.value("TWICE%"), 3);
  EXPECT_EQ(at(1).block_partner, 2);
  EXPECT_EQ(at(3).block_partner, 4);
  EXPECT_FALSE(function_names.contains("SHOW"));
  EXPECT_TRUE(function_names.contains("TWICE%"));
}

TEST_F(BlockMatchTest, SingleLineIfIsNoBlock) {
  EXPECT_EQ(prepare("IF a THEN b = 1\nEND IF"), "END IF without IF");
  EXPECT_EQ(block_fault_statement, 2);
}

struct FaultCase {
  const char* program;
  const char* message;
  int64_t statement;
};

// Closing faults stand at the closing statement. Blocks left open are reported at the end for the
// innermost one: of DO, FOR, DO it is the DO at 3. Names are compared without regard to case, so
// sub A repeats SUB a.
TEST_F(BlockMatchTest, StructureFaultsAreReportedAtTheirStatement) {
  const FaultCase cases[] = {
      {"x = 1\nLOOP", "LOOP without DO", 2},
      {"NEXT", "NEXT without FOR", 1},
      {"WEND", "WEND without WHILE", 1},
      {"ELSE", "ELSE without IF", 1},
      {"ELSEIF a THEN", "ELSEIF without IF", 1},
      {"ELSE IF a THEN", "ELSEIF without IF", 1},
      {"ENDIF", "END IF without IF", 1},
      {"CASE 1", "CASE without SELECT CASE", 1},
      {"END SELECT", "END SELECT without SELECT CASE", 1},
      {"FUNCTION f\nSUB g\nEND SUB\nEND FUNCTION", "SUB inside another SUB or FUNCTION", 2},
      {"SUB\nEND SUB", "SUB name expected", 1},
      {"SUB a\nEND SUB\nsub A\nEND SUB", "A is defined twice", 3},
      {"SUB a\nEND FUNCTION", "END FUNCTION without FUNCTION", 2},
      {"END SUB", "END SUB without SUB", 1},
      {"DO\nFOR i = 1 TO 2\nDO", "DO without LOOP", 3},
      {"FOR i = 1 TO 2", "FOR without NEXT", 1},
      {"WHILE 1", "WHILE without WEND", 1},
      {"IF a THEN\nIF b THEN\nEND IF", "IF without END IF", 1},
      {"SELECT CASE a", "SELECT CASE without END SELECT", 1},
      {"FUNCTION f\nx = 1", "FUNCTION without END FUNCTION", 1},
      {"TYPE point\nx AS INTEGER", "TYPE without END TYPE", 1},
      {"x = 1\nDEFINEFONT #9\n08 0C 20 01\nPRINT x", "DEFINEFONT without END DEFINEFONT", 2},
  };
  for (const FaultCase& c : cases) {
    // The framework calls SetUp() once per test, so it is called by hand to give each row a fresh
    // state.
    SetUp();
    EXPECT_EQ(prepare(c.program), c.message) << c.program;
    EXPECT_EQ(block_fault_statement, c.statement) << c.program;
  }
}

TEST_F(BlockMatchTest, BlocksAreMatchedByKindAcrossOtherBlocks) {
  // A DO opened inside an IF may close after the END IF.
  EXPECT_EQ(prepare("IF a THEN\nDO\nEND IF\nLOOP"), "");
  // The END IF at 3 has to find its IF underneath the DO that is still open, without closing that
  // DO.
  EXPECT_EQ(at(2).block_partner, 4);
}

TEST_F(BlockMatchTest, TwoHundredFiftyFourOpenBlocksAreAccepted) {
  EXPECT_EQ(prepare(repeated("DO", 254) + repeated("LOOP", 254)), "");
}

TEST_F(BlockMatchTest, TheTwoHundredFiftyFifthOpenBlockIsReportedAtTheNextStatement) {
  EXPECT_EQ(prepare(repeated("FOR i = 1 TO 2", 255) + repeated("NEXT", 255)), "Blocks nested too deeply");
  // The check runs before the next statement takes effect: 256 is the first NEXT, which would have
  // brought the depth back to 254.
  EXPECT_EQ(block_fault_statement, 256);
}

TEST_F(BlockMatchTest, AFunctionNamedLikeABuiltInIsRefused) {
  EXPECT_EQ(prepare("FUNCTION len(a$)\nEND FUNCTION"), "LEN is a built-in function and cannot be a FUNCTION name");
  // The suffix makes it another name: LEN is a built-in, LEN% is not.
  EXPECT_EQ(prepare("FUNCTION len%(a$)\nEND FUNCTION"), "");
  // A SUB is called as a statement, where the name is not taken first.
  EXPECT_EQ(prepare("SUB len(a$)\nEND SUB"), "");
}

TEST_F(BlockMatchTest, TypeBlocksAreHandedToTheStructureReader) {
  EXPECT_EQ(prepare("TYPE point\nx AS INTEGER\nEND TYPE"), "");
  EXPECT_EQ(at(1).block_partner, 3);
  // The reader's fault stands at the member statement it is in.
  EXPECT_EQ(prepare("TYPE point\nx AS INTEGER\ny INTEGER\nEND TYPE"), "Expected AS, e.g. x AS INTEGER");
  EXPECT_EQ(block_fault_statement, 3);
}

TEST_F(BlockMatchTest, ASecondMatchForgetsTheProceduresOfTheFirst) {
  // Without the clearing, a SUB removed from the program could still be found by name.
  ASSERT_EQ(prepare("SUB a\nEND SUB"), "");
  ASSERT_EQ(prepare("x = 1"), "");
  EXPECT_TRUE(procedure_map.isEmpty());
  EXPECT_EQ(error_flag, 0);
}

}  // namespace
