// The check's known words come from the chosen board's command lists and
// are kept between checks: every change of those lists must reach them.

#include <string>
#include <vector>
#include "boards_fixture.h"

using namespace tarvelo;

namespace {

const QString undeclared = QStringLiteral(" is not declared (OPTION EXPLICIT is on)");

// The names the check reports as undeclared, in its order; any other
// problem fails the test.
std::vector<std::string> undeclared_names(const QString& program) {
  set_editor_text(program);
  check_program();
  std::vector<std::string> names;
  for (const CheckProblem& p : problem_list) {
    EXPECT_TRUE(p.message.endsWith(undeclared)) << p.message.toStdString();
    names.push_back(p.message.chopped(undeclared.size()).toStdString());
  }
  return names;
}

// GADGET is a command of the first board only, WIDGET of the second; under
// OPTION EXPLICIT a board's own command names are no undeclared variables.
const QString program = QStringLiteral("OPTION EXPLICIT\nDIM x\nx = GADGET + WIDGET\n");
using Names = std::vector<std::string>;

struct CheckKnownWordsTest : tarvelo_test::BoardsFixture {
  void SetUp() override {
    BoardsFixture::SetUp();
    use_commands({{"hardware.lst", QByteArray("FirstBoard = one.txt\nSecondBoard = two.txt\n")},
                  {"common.txt", QByteArray("CMD DIM DIM name\nCMD OPTION OPTION EXPLICIT\n")},
                  {"one.txt", QByteArray("CMD GADGET GADGET speed\n")},
                  {"two.txt", QByteArray("CMD WIDGET WIDGET size\n")}});
    ASSERT_EQ(board_name, QStringLiteral("FirstBoard"));
    ASSERT_EQ(board_lists_loaded, 1);
  }
};

TEST_F(CheckKnownWordsTest, ChoosingAnotherBoardChangesTheKnownWords) {
  EXPECT_EQ(undeclared_names(program), Names{"WIDGET"});
  select_board(board_index(QStringLiteral("SecondBoard")));
  ASSERT_EQ(board_name, QStringLiteral("SecondBoard"));
  EXPECT_EQ(undeclared_names(program), Names{"GADGET"});
  select_board(board_index(QStringLiteral("FirstBoard")));
  EXPECT_EQ(undeclared_names(program), Names{"WIDGET"});
}

TEST_F(CheckKnownWordsTest, ReloadedCommandFileChangesTheKnownWords) {
  EXPECT_EQ(undeclared_names(program), Names{"WIDGET"});
  write_file(commands_folder + QStringLiteral("one.txt"), "CMD GADGET GADGET speed\nCMD WIDGET WIDGET size\n");
  load_board_lists(board_name);
  EXPECT_EQ(undeclared_names(program), Names{});
  // A file read on top of the lists, without clearing them, counts too.
  write_file(commands_folder + QStringLiteral("three.txt"), "CMD GIZMO GIZMO\n");
  ASSERT_EQ(read_command_file(QStringLiteral("three.txt")), 1);
  EXPECT_EQ(undeclared_names(program + QStringLiteral("x = GIZMO\n")), Names{});
}

TEST_F(CheckKnownWordsTest, ResetsKeepTheWordsInStepWithTheLists) {
  EXPECT_EQ(undeclared_names(program), Names{"WIDGET"});
  reset_program_check();
  EXPECT_EQ(undeclared_names(program), Names{"WIDGET"});
  // Without any board lists only the words every board knows are left.
  reset_boards();
  EXPECT_EQ(undeclared_names(program), (Names{"GADGET", "WIDGET"}));
}

}  // namespace
