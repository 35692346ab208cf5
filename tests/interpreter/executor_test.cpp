/*
 * Runs single statements through execute_statement and checks the message they raise or the
 * globals they change, such as the options, run_state and pause_until. The run helper clears the
 * last error, executes the text and returns the message, empty on success. Board checks are
 * switched on by load_board, which fills the command list by hand, and are off in the other tests.
 * Where a statement may go on to fail for another reason, only the one unwanted message is ruled
 * out. The closing test walks the simulated command list and makes sure each dispatched word has a
 * handler.
 */
#include <gtest/gtest.h>
#include "environment/boards.h"
#include "interpreter/block_match.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "platform/clock.h"

using namespace tarvelo;

namespace {

struct ExecutorTest : ::testing::Test {
  // The interpreter's state is global, so what an earlier test left is put back here. Board lists
  // start unloaded, which turns the board check off.
  void SetUp() override {
    reset_errors();
    reset_program_store();
    reset_executor();
    board_lists_loaded = 0;
    board_commands.clear();
    board_functions.clear();
    board_name.clear();
    procedure_map.clear();
    run_state = 0;
  }
  // A virtual clock or a loaded command list left behind would reach tests that use other
  // fixtures.
  void TearDown() override {
    board_lists_loaded = 0;
    board_commands.clear();
    use_real_clock();
  }
  // The reset comes first because a pending error would make the statement a no-op. An empty
  // result means success, but an error with an empty message looks the same, so such a case has to
  // look at error_flag itself.
  static QString run(const QString& text) {
    reset_errors();
    execute_statement(text);
    return error_flag ? error_message : QString();
  }
  // The flag turns the check on, and clearing first leaves just the given words as the board's
  // commands.
  static void load_board(const QString& name, std::initializer_list<const char*> commands) {
    board_lists_loaded = 1;
    board_name = name;
    board_commands.clear();
    for (const char* c : commands) board_commands.insert(QString::fromLatin1(c), 1);
  }
};

TEST_F(ExecutorTest, SimulatedCommandListHoldsItsWords) {
  // Words are enclosed in bars, so the bars outnumber the words by one: "|A|B|" has three bars and
  // two words. The number has to be changed together with the list.
  EXPECT_EQ(simulated_command_list.count(u'|') - 1, 116);
  EXPECT_TRUE(is_simulated_command("MID$"));
  EXPECT_TRUE(is_simulated_command("TIMER"));
  EXPECT_FALSE(is_simulated_command("ENDSELECT"));
}

TEST_F(ExecutorTest, UnknownWordsAndEmptyStatements) {
  EXPECT_EQ(run("FROB 1"), QStringLiteral("Unknown command FROB"));
  // The message spells the word in capitals, whatever the case in the statement. REM takes the
  // rest of the text with it, colon included, and DATA does nothing when it is reached.
  EXPECT_EQ(run("frob"), QStringLiteral("Unknown command FROB"));
  EXPECT_EQ(run("123"), QStringLiteral("Syntax error"));
  EXPECT_EQ(run("REM anything : at all"), QString());
  EXPECT_EQ(run("DATA 1, 2"), QString());
}

TEST_F(ExecutorTest, BoardCheckRefusesWordsTheBoardLacks) {
  load_board("PicoMite", {"PRINT", "GUI", "END"});
  // With a board loaded the same unknown word gets a longer message that names the board.
  EXPECT_EQ(run("FROB 1"), QStringLiteral("Unknown command FROB (not a PicoMite command)"));
  EXPECT_EQ(run("WEB MQTT CONNECT"), QStringLiteral("Unknown command WEB (not a PicoMite command)"));
  // A variable named like a missing command can still be assigned.
  EXPECT_NE(run("FROB = 1"), QStringLiteral("Unknown command FROB (not a PicoMite command)"));
  // Nothing declares an array FROB here, so the statement may still fail in another way; only the
  // board's refusal is excluded.
  EXPECT_NE(run("FROB(1) = 1"), QStringLiteral("Unknown command FROB (not a PicoMite command)"));
  // END SELECT is looked up as END.
  EXPECT_EQ(run("END SELECT").contains("not a PicoMite"), false);
}

TEST_F(ExecutorTest, BoardCheckRefusesBoardCommandsNotSimulated) {
  // GUI is on the board's list but has no simulation, which gives a different message from a word
  // the board lacks. Followed by "=" it counts as an assignment and passes this check.
  load_board("PicoMite", {"GUI", "MID$", "PRINT"});
  EXPECT_EQ(run("GUI BUTTON 1"), QStringLiteral("GUI is a PicoMite command that Tarvelo does not simulate yet"));
  EXPECT_NE(run("GUI = 2"), QStringLiteral("GUI is a PicoMite command that Tarvelo does not simulate yet"));
}

TEST_F(ExecutorTest, ProcedureNamesPassTheBoardCheck) {
  load_board("PicoMite", {"PRINT"});
  // The map holds the name in capitals and the statement writes it in mixed case. No such SUB is
  // loaded, so only the first 15 characters, the length of "Unknown command", are compared.
  procedure_map.insert("MYSUB", 1);
  EXPECT_NE(run("MySub 1, 2").left(15), QStringLiteral("Unknown command"));
}

TEST_F(ExecutorTest, PendingErrorMakesTheStatementANoOp) {
  raise_error("earlier");
  autorun_setting = "Off";
  // Called directly, since run would clear the pending error that this test is about.
  execute_statement("OPTION AUTORUN ON");
  EXPECT_EQ(error_message, QStringLiteral("earlier"));
  EXPECT_EQ(autorun_setting, QStringLiteral("Off"));
}

TEST_F(ExecutorTest, OptionForms) {
  EXPECT_EQ(run("OPTION EXPLICIT"), QString());
  EXPECT_EQ(option_explicit, 1);
  run("OPTION DEFAULT STRING");
  // option_default holds 0 for float, 1 for integer and 2 for string. An option word that is not
  // known passes silently, while an unknown panel name is an error.
  EXPECT_EQ(option_default, 2);
  run("OPTION DEFAULT INTEGER");
  EXPECT_EQ(option_default, 1);
  run("option default float");
  EXPECT_EQ(option_default, 0);
  EXPECT_EQ(run("OPTION NONSENSE 42"), QString());
  run("OPTION AUTORUN ON");
  EXPECT_EQ(autorun_setting, QStringLiteral("On"));
  run("OPTION AUTORUN OFF");
  EXPECT_EQ(autorun_setting, QStringLiteral("Off"));
  EXPECT_EQ(run("OPTION LCDPANEL XYZ123"),
            QStringLiteral("OPTION LCDPANEL: XYZ123 is not a panel Tarvelo knows (see View > Display)"));
  EXPECT_EQ(run("OPTION WIFI \"net\""), QStringLiteral("OPTION WIFI is only on the WebMite"));
}

TEST_F(ExecutorTest, OptionBaseIsCheckedBeforeItIsStored) {
  EXPECT_EQ(run("OPTION BASE 1"), QString());
  EXPECT_EQ(option_base, 1);
  // The refused value must not reach option_base, which keeps the 1 stored before. 1E300 fails
  // earlier, at the general number range, and so brings that message instead.
  EXPECT_EQ(run("OPTION BASE 2"), QStringLiteral("OPTION BASE must be 0 or 1"));
  EXPECT_EQ(option_base, 1);
  EXPECT_EQ(run("OPTION BASE 1E300"), QStringLiteral("Number out of bounds"));
  EXPECT_EQ(option_base, 1);
}

TEST_F(ExecutorTest, OptionAutorunRange) {
  EXPECT_EQ(run("OPTION AUTORUN 2"), QString());
  // The slot is kept as text in the same setting that holds "On" and "Off", and a refused slot
  // leaves it alone.
  EXPECT_EQ(autorun_setting, QStringLiteral("2"));
  EXPECT_EQ(run("OPTION AUTORUN 4"), QStringLiteral("OPTION AUTORUN must be ON, OFF or a flash slot 1 to 3"));
  EXPECT_EQ(autorun_setting, QStringLiteral("2"));
}

TEST_F(ExecutorTest, PauseSetsTheWaitRoundingHalfAway) {
  // With the clock fixed at 1000 the end of the wait can be compared exactly.
  use_virtual_clock(1000);
  struct Row { const char* text; int64_t until; };
  // PAUSE does not block: it sets run_state to 2 and stores the end time. 0.5 rounds to 1 and
  // gives 1001; 0.4 rounds to 0 and ends at 1000, yet still enters the waiting state.
  const Row rows[] = {{"PAUSE 0.4", 1000}, {"PAUSE 0.5", 1001}, {"PAUSE 250", 1250}};
  for (const Row& row : rows) {
    // Set again for each row, because the row before left run_state at 2.
    run_state = 1;
    EXPECT_EQ(run(row.text), QString()) << row.text;
    EXPECT_EQ(run_state, 2) << row.text;
    EXPECT_EQ(pause_until, row.until) << row.text;
  }
  EXPECT_EQ(run("PAUSE -1"), QStringLiteral("Number out of bounds"));
  EXPECT_EQ(run("PAUSE 1E300"), QStringLiteral("Number out of bounds"));
  EXPECT_EQ(run("PAUSE 1 2"), QStringLiteral("Syntax error near '2'"));
}

TEST_F(ExecutorTest, ErrorStatementRaisesItsText) {
  EXPECT_EQ(run("ERROR"), QStringLiteral("Error"));
  EXPECT_EQ(run("ERROR \"bad \" + \"thing\""), QStringLiteral("bad thing"));
  reset_errors();
  // An empty message is still an error, which run could not tell from success, so the flag is
  // checked here.
  execute_statement("ERROR \"\"");
  EXPECT_EQ(error_flag, 1);
  EXPECT_EQ(error_message, QString());
}

TEST_F(ExecutorTest, EndForms) {
  run_state = 1;
  EXPECT_EQ(run("END"), QString());
  EXPECT_EQ(run_state, 0);
  // The unsupported word is quoted in the case it was typed in.
  EXPECT_EQ(run("END Whatever"), QStringLiteral("END Whatever is not supported"));
}

TEST_F(ExecutorTest, TypeOutsideAProgramIsRefused) {
  EXPECT_EQ(run("TYPE Point"), QStringLiteral("TYPE can only be used in a program (TYPE name ... END TYPE)"));
}

TEST_F(ExecutorTest, ExecuteRefusesColonsAndNesting) {
  EXPECT_EQ(run("EXECUTE \"a = 1 : b = 2\""),
            QStringLiteral("EXECUTE: multiple statements separated by : are not allowed"));
  // CHR$(34) supplies the quotes, as string literals have no escapes. Only some error is asked
  // for, not its wording.
  EXPECT_EQ(run("EXECUTE \"EXECUTE \" + CHR$(34) + \"x\" + CHR$(34)").isEmpty(), false);
  EXPECT_EQ(run("EXECUTE \"\""), QString());
  // The executed text is ERROR "a:b". A colon inside quotes does not separate statements, so it is
  // let through.
  EXPECT_EQ(run("EXECUTE \"ERROR \" + CHR$(34) + \"a:b\" + CHR$(34)"), QStringLiteral("a:b"));
}

TEST_F(ExecutorTest, ExecuteRefusesBlockStatements) {
  struct Row { const char* command; const char* message; };
  // END IF is reported in its joined form ENDIF, while END SUB and END FUNCTION keep two words.
  const Row rows[] = {
      {"LOOP", "LOOP cannot be used in EXECUTE"},
      {"WEND", "WEND cannot be used in EXECUTE"},
      {"NEXT", "NEXT cannot be used in EXECUTE"},
      {"IF 1 THEN", "IF cannot be used in EXECUTE"},
      {"ELSE", "ELSE cannot be used in EXECUTE"},
      {"END IF", "ENDIF cannot be used in EXECUTE"},
      {"SUB Foo", "SUB cannot be used in EXECUTE"},
      {"FUNCTION Foo", "FUNCTION cannot be used in EXECUTE"},
      {"END SUB", "END SUB cannot be used in EXECUTE"},
      {"end function", "END FUNCTION cannot be used in EXECUTE"},
  };
  for (const Row& row : rows) {
    // The 5 is a marker: a refused LOOP or NEXT must not move the point where the program goes on.
    // in_execute must also be back at 0 after the failure, or later statements would still count
    // as being inside EXECUTE.
    next_statement = 5;
    EXPECT_EQ(run(QStringLiteral("EXECUTE \"%1\"").arg(row.command)), QString::fromLatin1(row.message)) << row.command;
    EXPECT_EQ(next_statement, 5) << row.command;
    EXPECT_EQ(in_execute, 0);
  }
}

TEST_F(ExecutorTest, EveryDispatchedKeywordReachesAHandler) {
  // No simulated keyword may fall through to the default "Unknown command".
  for (const QString& word : simulated_command_list.split(u'|', Qt::SkipEmptyParts)) {
    // DEFINEFONT blocks are taken out before the program runs; TIMER and the
    // clock names are assignments.
    if (word == "MID$" || word == "DATE$" || word == "TIME$" || word == "TIMER" || word == "DEFINEFONT") continue;
    // The word runs without arguments, so other errors are expected and accepted; only falling
    // through to the default counts as a failure.
    QString message = run(word + " ");
    EXPECT_FALSE(message.startsWith("Unknown command")) << word.toStdString() << ": " << message.toStdString();
    // Put back by hand because words such as END or PAUSE change run_state, and the fixture resets
    // only between tests.
    run_state = 0;
    in_execute = 0;
  }
}

}  // namespace
