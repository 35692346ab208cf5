// The WEB statement's reading of its arguments, its forms not carried out
// yet, latency and loss as a program meets them, and passwords that never
// reach a log.

#include "network_fixture.h"
#include "interpreter/immediate.h"
#include "network/web_command.h"
#include "network/wifi_sim_actions.h"

using namespace tarvelo;
using tarvelo_test::NetworkFixture;

namespace {

using WebCommandTest = NetworkFixture;

// The arguments are read past without being used, so words that are no variable must not raise an
// error. What is left over is the only sign that the list was broken.
TEST_F(WebCommandTest, TheRestOfAnArgumentListIsSkippedBareWordsAndEmptyArraysAmongIt) {
  struct Row {
    const char* text;
    const char* left;  // what the scan has not read after it
  } rows[] = {
      {"", ""},
      {", 1, 0", ""},
      {", QOS_ONE, RETAIN", ""},
      {", buffer%(), 2", ""},
      {", x$ + \"a\", TRUE_WORD(), 2", ""},
      // Text after a skipped word with no comma after it is left unread,
      // without an error: a broken expression is skipped as far as a word
      // and its bracket reach.
      {", 1 junk", "junk"},
      {", 1 + , 2", "1 + , 2"},
      {", x$ + \"a\", (1", "1"},
      {"  , \"a\" \"b\"", "\"b\""},
  };
  for (const Row& row : rows) {
    clear_error();
    set_scan_text(QString::fromUtf8(row.text));
    skip_remaining_arguments();
    EXPECT_EQ(error_flag, 0) << row.text << ": " << error_message.toStdString();
    // In ", 1 junk" the 1 is read and the scan stops for want of a comma. In ", 1 + , 2" the comma
    // is taken but the expression breaks, so the scan is left at its start.
    EXPECT_EQ(rest_of_statement(), QString::fromUtf8(row.left)) << row.text;
  }
  // An error already pending stops it where it is.
  set_scan_text(QStringLiteral(", 1"));
  // With an error pending not even the comma is taken, and the first error's message is kept.
  raise_error(QStringLiteral("before"));
  skip_remaining_arguments();
  EXPECT_EQ(error_message, QStringLiteral("before"));
  EXPECT_EQ(rest_of_statement(), QStringLiteral(", 1"));
  clear_error();
}

TEST_F(WebCommandTest, AnInterruptTargetIsASubAFunctionOrALabelOfTheProgram) {
  load_program(QStringLiteral("SUB OnSub\nEND SUB\nFUNCTION OnFn()\nEND FUNCTION\nHere:\nPRINT 1\n"));
  match_blocks();
  struct Row {
    const char* text;
    bool found;
  } rows[] = {{"OnSub", true}, {"onfn", true}, {"HERE", true}, {"Elsewhere", false}, {"", false}};
  // Names are found whatever their case, so "onfn" finds OnFn. A missing name is given in capitals
  // in the message, and an empty one leaves nothing after "called ".
  for (const Row& row : rows) {
    clear_error();
    set_scan_text(QString::fromUtf8(row.text));
    QString name;
    EXPECT_EQ(read_interrupt_target(QStringLiteral("WEB UDP INTERRUPT"), name), row.found) << row.text;
    if (!row.found) {
      EXPECT_EQ(error_message, QStringLiteral("WEB UDP INTERRUPT: no SUB or label called ") +
                                   QString::fromUtf8(row.text).toUpper());
    }
  }
  clear_error();
}

TEST_F(WebCommandTest, AScanOfNoNetworksStoresAnEmptyLongStringAndPrintsNothing) {
  wifi_network_count = 0;
  // The long string is filled with "old" first, so a length of 0 shows that the scan emptied it
  // and did not just leave it alone.
  run_program({"DIM s%(10)", "LONGSTRING APPEND s%(), \"old\"", "WEB SCAN s%()", "PRINT LLEN(s%())", "WEB SCAN",
               "PRINT \"end\""});
  EXPECT_EQ(lines(), QStringList({" 0", "end"}));
}

// Loss applies to what comes in from outside. The program's own publish comes back to it even at
// 100 percent, and what it sends is logged as usual.
TEST_F(WebCommandTest, AtFullLossEveryIncomingMessageIsLostButALoopedBackPublishIsNot) {
  packet_loss_percent = 100;
  // No interrupt is named in the CONNECT, so the publish sets MM.MESSAGE$ at once and the next
  // statement can print it. The endless loop at the end keeps the run alive for the two messages
  // from outside.
  start(QStringLiteral("WEB MQTT CONNECT \"b\"\nWEB MQTT SUBSCRIBE \"t/#\"\nWEB MQTT PUBLISH \"t/1\", \"mine\"\n"
                       "PRINT MM.MESSAGE$\nWEB UDP SEND \"10.0.0.1\", 9, \"out\"\nDO\nLOOP\n"));
  // Stops at the first printed line, or after five slices if nothing is ever printed.
  for (int i = 0; i < 5 && lines().isEmpty(); ++i) run_slice();
  deliver_network_message(1, QStringLiteral("t/2"), QStringLiteral("from outside"));
  deliver_network_message(2, QStringLiteral("10.0.0.2"), QStringLiteral("packet"));
  end_program_run(QStringLiteral("Stopped"));
  EXPECT_EQ(lines(), QStringList({"mine"}));
  // The publish is there twice, once as sent and once as received. A lost message is logged by its
  // text alone, without topic or address.
  EXPECT_EQ(message_lines(), QStringList({"# MQTT CONNECT b", "# SUBSCRIBE t/#", "# PUBLISH t/1 | mine",
                                          "MQTT t/1 | mine", "# UDP SEND 10.0.0.1:9 | out",
                                          "lost (Packet loss): from outside", "lost (Packet loss): packet"}));
}

// The two CONNECTs wait 400 ms each, which gives 400 and 800. Subscribing, publishing, sending a
// packet and scanning add nothing, so the last time is 800 again.
TEST_F(WebCommandTest, LatencyDelaysTheRoundTripsOfARunAndNothingElse) {
  set_network_latency(400);
  run_program({"DIM x%(30)", "t = TIMER", "WEB CONNECT", "PRINT TIMER - t", "WEB MQTT CONNECT \"b\"", "PRINT TIMER - t",
               "WEB MQTT SUBSCRIBE \"a\"", "WEB MQTT PUBLISH \"a\", \"b\"", "WEB UDP SEND \"h\", 1, \"d\"",
               "WEB SCAN x%()", "PRINT TIMER - t"});
  EXPECT_EQ(lines(), QStringList({"Connecting to Tarvelo", "Connected 192.168.1.50", " 400", " 800", " 800"}));
  // Typed in the command box, even while a program runs, a command never waits.
  run_state = 1;
  at_prompt = 1;
  execute_statement(QStringLiteral("WEB CONNECT"));
  EXPECT_EQ(error_flag, 0) << error_message.toStdString();
  EXPECT_EQ(run_state, 1);
}

// Each secret is a different text, so a failure tells which statement let it out. The broker's
// user name is held to the same rule as the passwords.
TEST_F(WebCommandTest, PasswordsNeverReachALogOrAMessage) {
  save_wifi_network(QStringLiteral("Loft"), QStringLiteral("Loft-Secret-1"), QStringLiteral("3"), 1);
  // IGNORE carries the run past the refused passwords to the statements after them. The last PRINT
  // puts an error message into the console, so that is searched too.
  run_program({"ON ERROR IGNORE", "OPTION WIFI \"Loft\", \"Wrong-Secret-2\"",
               "WEB CONNECT \"Loft\", \"Typed-Secret-3\"", "WEB CONNECT \"Loft\", \"Loft-Secret-1\"",
               "WEB MQTT CONNECT \"broker\", 1883, \"User-Secret-4\", \"Broker-Secret-5\"",
               "WEB MQTT SUBSCRIBE \"#\"", "WEB MQTT PUBLISH \"t\", \"hello\"", "PRINT MM.ERRMSG$"});
  // These actions work outside any program, so what they write is covered as well.
  choose_wifi_network_row(3);
  connect_chosen_wifi_network();
  remove_chosen_wifi_network();
  // Gathers both logs, the text of the saved file and the console into one text to search.
  QString everything = log_lines(wifi_log).join(u'\n') + log_lines(messages_log).join(u'\n') +
                       network_log_file_text() + lines().join(u'\n') + wifi_log_lines_without_stamps().join(u'\n');
  // Shows that there was something to search: with empty logs the checks below would pass without
  // proving a thing.
  EXPECT_TRUE(everything.contains(QStringLiteral("Connected to Loft")));
  for (const char* secret : {"Loft-Secret-1", "Wrong-Secret-2", "Typed-Secret-3", "User-Secret-4", "Broker-Secret-5"})
    EXPECT_FALSE(everything.contains(QString::fromUtf8(secret))) << secret;
}

}  // namespace
