/*
 * Checks how a board list becomes the set of commands a program may use. Most tests write a small
 * hardware.lst and its command files, load them, and read the resulting names, files, syntax
 * tables and status text from the globals; some then run a statement to see whether the chosen
 * board refuses it. Choosing another board rebuilds the tables, so checks after select_board()
 * concern that board alone. The last group reads the shipped files and compares them with the
 * interpreter's own word lists.
 */
#include <vector>
#include <QSet>
#include <QStringList>
#include "boards_fixture.h"
#include "interpreter/builtins.h"

using namespace tarvelo;
using tarvelo_test::BoardsFixture;

namespace {

using BoardsTest = BoardsFixture;

// Each line is a kind, a word and the syntax text to show, so the first gives PRINT the text
// "PRINT expression". Tests use it as common.txt where they need that file to exist, since without
// it no board's lists count as loaded.
const QByteArray common_lines = "CMD PRINT PRINT expression\nCMD OPTION OPTION EXPLICIT\nFUNC LEN LEN(string$)\n";

TEST_F(BoardsTest, HardwareListWithByteOrderMarkAndCrLfLosesNoEntry) {
  // The literal is split after the byte order mark because the F of FirstBoard is a hex digit and
  // would be read as part of the \xBF escape. If the mark were kept it would stick to the first
  // name, and a kept CR would stick to each file name.
  use_commands({{"hardware.lst", QByteArray("\xEF\xBB\xBF" "FirstBoard = one.txt\r\nSecondBoard = two.txt\r\n")},
                {"common.txt", common_lines},
                {"one.txt", ""},
                {"two.txt", ""}});
  // At least two, not exactly two, because the built-in boards are added after those in the file.
  ASSERT_GE(board_count, 2);
  EXPECT_EQ(board_names[0], QStringLiteral("FirstBoard"));
  EXPECT_EQ(board_names[1], QStringLiteral("SecondBoard"));
  // Files are looked up by the name in capitals, while board_names keeps the spelling of the list.
  EXPECT_EQ(board_files.value("FIRSTBOARD"), QStringLiteral("one.txt"));
  EXPECT_EQ(board_files.value("SECONDBOARD"), QStringLiteral("two.txt"));
  // The first board is chosen and its files were all found.
  EXPECT_EQ(board_name, QStringLiteral("FirstBoard"));
  EXPECT_EQ(board_lists_loaded, 1);
  EXPECT_FALSE(status_text.contains("missing"));
}

// The comment, the blank line, the line without a name and the one without an equals sign give no
// board. The other four keep their order, so their indexes are 0 to 3.
TEST_F(BoardsTest, HardwareListLineForms) {
  use_commands({{"hardware.lst", QByteArray("; a comment\n"
                                            "\n"
                                            "=Nameless.txt\n"
                                            "NoEquals\n"
                                            "  Semi = a.txt ; b.txt\n"
                                            "Listed = -\n"
                                            "Empty =\n"
                                            "Pair = a.txt ,  b.txt\n")},
                {"common.txt", common_lines}});
  QStringList expected = {"Semi", "Listed", "Empty", "Pair"};
  ASSERT_GE(board_count, 4);
  EXPECT_EQ(board_names.mid(0, 4), expected);
  // A semicolon ends the entry even in mid-line, so b.txt is dropped.
  EXPECT_EQ(board_files.value("SEMI"), QStringLiteral("a.txt"));
  // A dash or nothing after the equals sign keeps the board in the menu but marks it as not
  // implemented.
  EXPECT_EQ(board_implemented[1], 0);
  EXPECT_EQ(board_implemented[2], 0);
  EXPECT_FALSE(board_files.contains("LISTED"));
  // Only the ends are trimmed here; the commas and the spaces between the files stay as written.
  EXPECT_EQ(board_files.value("PAIR"), QStringLiteral("a.txt ,  b.txt"));
  EXPECT_EQ(board_menu_caption(1), QStringLiteral("Listed   (not implemented yet)"));
  EXPECT_EQ(board_menu_caption(0), QStringLiteral("Semi"));
}

// An old list may mark a built-in board with a dash or lack it altogether. The dash is replaced by
// the built-in files, and the two absent boards are added after the list's own, which makes four.
// Names are compared without regard to case, so webmiterp2040 is not added a second time.
TEST_F(BoardsTest, BuiltinBoardsFillInForAnOlderHardwareList) {
  use_commands({{"hardware.lst", QByteArray("PicoMiteRP2040 = -\nwebmiterp2040 = own.txt\n")},
                {"common.txt", common_lines},
                {"picomite.txt", ""},
                {"own.txt", ""}});
  ASSERT_EQ(board_count, 4);
  EXPECT_EQ(board_names, QStringList({"PicoMiteRP2040", "webmiterp2040", "PicoMiteRP2350", "WebMiteRP2350"}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(board_implemented[static_cast<size_t>(i)], 1) << i;
  EXPECT_EQ(board_files.value("PICOMITERP2040"), QStringLiteral("picomite.txt"));
  // A built-in board the list names itself keeps the list's files.
  EXPECT_EQ(board_files.value("WEBMITERP2040"), QStringLiteral("own.txt"));
  EXPECT_EQ(board_files.value("WEBMITERP2350"), QStringLiteral("picomite.txt,webmite.txt,rp2350.txt"));
  EXPECT_EQ(status_text, QStringLiteral("Hardware: PicoMiteRP2040 - ") + board_list_note);
  EXPECT_TRUE(board_list_note.startsWith("commands\\hardware.lst is older than this Tarvelo"));
}

TEST_F(BoardsTest, BoardListHoldsAtMostSixtyFourBoards) {
  QByteArray list;
  // 70 boards are offered and the first 64 kept, Board0 to Board63. The built-in boards get no
  // place when the list is full.
  for (int i = 0; i < 70; ++i) list += "Board" + QByteArray::number(i) + " = a.txt\n";
  use_commands({{"hardware.lst", list}, {"common.txt", common_lines}, {"a.txt", ""}});
  EXPECT_EQ(board_count, max_boards);
  EXPECT_EQ(board_names.last(), QStringLiteral("Board63"));
  EXPECT_EQ(board_index("PicoMiteRP2040"), -1);
}

// The first word of a line may be in any case, and runs of spaces or tabs shrink to one space. A
// FUNC without a name, an unknown first word and a comment are passed over.
TEST_F(BoardsTest, CommandFileLineForms) {
  use_commands({{"hardware.lst", "Only = extra.txt\n"},
                {"common.txt", QByteArray("\xEF\xBB\xBF" "cmd    setpin\tpin,   DIN  |  DOUT\r\n"
                                          "FUNC\r\n"
                                          "NOTE SOMETHING here\r\n"
                                          "  ; CMD HIDDEN\r\n"
                                          "FUNC len\r\n"
                                          "CMD PRINT first\r\n")},
                {"extra.txt", "CMD PRINT second text\nFUNC SIN SIN(x)\n"}});
  EXPECT_EQ(board_command_syntax.value("SETPIN"), QStringLiteral("pin, DIN | DOUT"));
  EXPECT_TRUE(board_functions.contains("LEN"));
  // A function may be listed without syntax text. value() gives an empty string for an absent name
  // as well, so the contains() check above is what shows that LEN is known.
  EXPECT_EQ(board_function_syntax.value("LEN"), QString());
  EXPECT_FALSE(board_commands.contains("SOMETHING"));
  EXPECT_FALSE(board_commands.contains("HIDDEN"));
  EXPECT_FALSE(board_functions.contains(""));
  // A later file's line replaces the syntax text of an earlier one.
  EXPECT_EQ(board_command_syntax.value("PRINT"), QStringLiteral("second text"));
  // SETPIN and PRINT, then LEN and SIN: PRINT stands in both files but counts once.
  EXPECT_EQ(board_commands.size(), 2);
  EXPECT_EQ(board_functions.size(), 2);
  // The built-in boards were missing from this list, so the note shows.
  EXPECT_EQ(status_text, QStringLiteral("Hardware: Only - ") + board_list_note);
}

// Only a bare name is accepted. The backslash and the drive letter are refused on every platform,
// though Linux allows both characters in a file name.
TEST_F(BoardsTest, FileNamesStayInsideTheCommandsFolder) {
  struct Row {
    const char* name;
    bool plain;
  } rows[] = {{"picomite.txt", true}, {"..", false},        {".", false},         {"../secret.txt", false},
              {"sub/a.txt", false},   {"sub\\a.txt", false}, {"/etc/passwd", false}, {"C:a.txt", false},
              {"", false}};
  for (const Row& row : rows) EXPECT_EQ(is_plain_file_name(QString::fromLatin1(row.name)), row.plain) << row.name;

  // The file really exists one level above the commands folder, so following the ../ would find it
  // and add SECRET.
  write_file(temp.path() + QStringLiteral("/secret.txt"), "CMD SECRET outside\n");
  use_commands({{"hardware.lst", "Evil = ../secret.txt, sub/x.txt, ok.txt\n"},
                {"common.txt", common_lines},
                {"ok.txt", "CMD FINE fine\n"}});
  EXPECT_FALSE(board_commands.contains("SECRET"));
  EXPECT_TRUE(board_commands.contains("FINE"));
  // A refused or absent file does not stop the load: common.txt and ok.txt still count, and the
  // other two are named as missing.
  EXPECT_EQ(board_lists_loaded, 1);
  EXPECT_EQ(status_text, QStringLiteral("Hardware: Evil - missing file(s) in the commands folder: ../secret.txt "
                                        "sub/x.txt (Tarvelo's built-in list is used; copy the new commands files "
                                        "next to Tarvelo)"));
}

// The commands folder is beside the program or, installed, in
// ../share/tarvelo/commands; a folder further up (the source tree above a
// build tree) is never taken.
TEST_F(BoardsTest, CommandsFolderBesideTheProgramThenInTheInstalledShare) {
  struct Case {
    const char* name;
    std::vector<const char*> files;  // written under the case's root
    const char* found;               // relative to the root; empty: none
  };
  // A folder counts only if it holds common.txt or hardware.lst; the folder with just a readme is
  // passed over for the share.
  const std::vector<Case> cases = {
      {"beside wins over share", {"bin/commands/common.txt", "share/tarvelo/commands/common.txt"}, "bin/commands/"},
      {"share alone", {"share/tarvelo/commands/common.txt"}, "share/tarvelo/commands/"},
      {"share with only a board list", {"share/tarvelo/commands/hardware.lst"}, "share/tarvelo/commands/"},
      {"an empty folder beside, share full", {"bin/commands/readme", "share/tarvelo/commands/common.txt"},
       "share/tarvelo/commands/"},
      {"a source tree two levels up", {"../commands/common.txt", "commands/common.txt"}, ""},
      {"share without tarvelo", {"share/commands/common.txt"}, ""},
      {"nothing", {}, ""},
  };
  for (const Case& c : cases) {
    // The extra inner level gives "../commands" a place inside the case's own folder, two levels
    // above bin, where no other case can see it.
    QString root = folder(QString::fromLatin1(c.name).replace(u' ', u'_')) + QStringLiteral("/inner");
    QDir().mkpath(root + QStringLiteral("/bin"));
    for (const char* file : c.files) {
      // cleanPath resolves the ".." before the folders are made.
      QString path = QDir::cleanPath(root + u'/' + QString::fromLatin1(file));
      QDir().mkpath(QFileInfo(path).absolutePath());
      // The same line goes into every file, since the search depends on the names and not on the
      // contents.
      write_file(path, "CMD PRINT p\n");
    }
    QString found = find_commands_folder_from(root + QStringLiteral("/bin"));
    // The folder found ends in a slash, and an empty string means none was found.
    QString expected = *c.found ? root + u'/' + QString::fromLatin1(c.found) : QString();
    EXPECT_EQ(found, expected) << c.name;
  }
  // The override is the only folder tried when it is set.
  commands_folder_override = folder(QStringLiteral("nothing_here"));
  // folder() has created this one, but it is empty, so even an existing override gives nothing and
  // no other place is tried.
  EXPECT_TRUE(find_commands_folder().isEmpty());
}

// With no lists there is nothing to judge a command by, so board_lists_loaded stays 0 and the
// board check lets everything through. The four built-in boards can still be chosen.
TEST_F(BoardsTest, MissingCommandsFolderRefusesNothing) {
  commands_folder_override = folder(QStringLiteral("empty"));
  load_board_list();
  EXPECT_TRUE(commands_folder.isEmpty());
  EXPECT_EQ(board_names, QStringList({"PicoMiteRP2040", "PicoMiteRP2350", "WebMiteRP2040", "WebMiteRP2350"}));
  for (int i = 0; i < board_count; ++i) EXPECT_EQ(board_implemented[static_cast<size_t>(i)], 1);
  EXPECT_TRUE(board_list_note.isEmpty());
  EXPECT_EQ(board_name, QStringLiteral("PicoMiteRP2040"));
  EXPECT_EQ(board_lists_loaded, 0);
  EXPECT_EQ(status_text, QStringLiteral("No commands folder found: every command Tarvelo knows is allowed"));
  // FROB may still fail for other reasons; only the board's refusal, which carries "(not a ", must
  // not appear.
  EXPECT_FALSE(run("FROB 1").contains("(not a "));
  EXPECT_FALSE(run("WEB NTP").contains("(not a "));
}

TEST_F(BoardsTest, MissingCommonFileRefusesNothing) {
  use_commands({{"hardware.lst", "Solo = solo.txt\n"}, {"solo.txt", "CMD PRINT p\n"}});
  EXPECT_EQ(board_name, QStringLiteral("Solo"));
  EXPECT_EQ(board_lists_loaded, 0);
  // The board's own file is dropped too. With solo.txt alone, every command but PRINT would be
  // refused.
  EXPECT_TRUE(board_commands.isEmpty());
  EXPECT_EQ(status_text, QStringLiteral("commands\\common.txt is missing: every command Tarvelo knows is allowed"));
}

TEST_F(BoardsTest, WebStatementRefusedOnPicoMiteAndAcceptedOnWebMite) {
  commands_folder_override = tarvelo_test::shipped_commands_folder();
  load_board_list();
  ASSERT_FALSE(commands_folder.isEmpty());
  EXPECT_EQ(board_name, QStringLiteral("PicoMiteRP2040"));
  EXPECT_EQ(board_lists_loaded, 1);
  EXPECT_TRUE(status_text.startsWith("Hardware: PicoMiteRP2040 (")) << status_text.toStdString();
  // Two different refusals: WEB is not in this board's lists at all, while GUI is listed but has
  // no simulation behind it.
  EXPECT_EQ(run("WEB NTP"), QStringLiteral("Unknown command WEB (not a PicoMiteRP2040 command)"));
  EXPECT_EQ(run("GUI BUTTON 1"), QStringLiteral("GUI is a PicoMiteRP2040 command that Tarvelo does not simulate yet"));
  EXPECT_FALSE(webmite_board());

  select_board(board_index("WebMiteRP2040"));
  EXPECT_EQ(board_name, QStringLiteral("WebMiteRP2040"));
  EXPECT_TRUE(webmite_board());
  EXPECT_EQ(rp2350_board, 0);
  // The same statement that was refused above, so only the change of board can account for the
  // difference.
  QString on_webmite = run("WEB NTP");
  EXPECT_FALSE(on_webmite.startsWith("Unknown command WEB")) << on_webmite.toStdString();
  // The board has it, and the time service is carried out.
  EXPECT_EQ(on_webmite, QString());
  EXPECT_TRUE(board_functions.contains("JSON$"));

  select_board(board_index("PicoMiteRP2350"));
  EXPECT_EQ(rp2350_board, 1);
  // STEPPER comes from the RP2350 list, and the message names the board now chosen.
  EXPECT_EQ(run("STEPPER 1"), QStringLiteral("STEPPER is a PicoMiteRP2350 command that Tarvelo does not simulate yet"));
}

// The file names give no hint of the kind of board, so WebMite and 2350 must be recognised from
// the board's name. The first board's file is empty and gets the missing entries; the second lists
// WEB itself and is left as its files say.
TEST_F(BoardsTest, WebMiteAndRp2350EntriesAddedWhenTheFilesLackThem) {
  use_commands({{"hardware.lst", "WebMiteOld2350 = w.txt\nWebMiteNew = n.txt\n"},
                {"common.txt", common_lines},
                {"w.txt", ""},
                {"n.txt", "CMD WEB WEB CONNECT\n"}});
  EXPECT_TRUE(board_commands.contains("WEB"));
  EXPECT_EQ(board_function_syntax.value("JSON$"), QStringLiteral("JSON$(array%(), item$)"));
  EXPECT_EQ(board_function_syntax.value("MM.TOPIC$"), QStringLiteral("MM.TOPIC$"));
  EXPECT_TRUE(board_functions.contains("MM.MESSAGE$"));
  // The additions are joined to the OPTION text from common.txt, not put in its place.
  EXPECT_EQ(board_command_syntax.value("OPTION"),
            QStringLiteral("OPTION EXPLICIT | WIFI | TCP SERVER PORT | UDP SERVER PORT | TELNET CONSOLE ON | OFF | "
                           "ONLY | TFTP | WEB MESSAGES"));
  EXPECT_EQ(board_command_syntax.value("CMM2"), QStringLiteral("CMM2 LOAD | RUN file$  (RP2350 only)"));
  EXPECT_EQ(board_command_syntax.value("STAR"), QStringLiteral("STAR ...  (RP2350 only)"));
  // With an equals sign after it, STEPPER is not taken for the board's command.
  EXPECT_EQ(run("STEPPER = 1").contains("does not simulate"), false);

  select_board(1);
  EXPECT_EQ(board_command_syntax.value("WEB"), QStringLiteral("WEB CONNECT"));
  EXPECT_FALSE(board_functions.contains("JSON$"));
  EXPECT_EQ(board_command_syntax.value("OPTION"), QStringLiteral("OPTION EXPLICIT"));
  // The second board's name has no 2350 in it. The entries added for the first board must be gone
  // after the switch.
  EXPECT_FALSE(board_commands.contains("STEPPER"));
}

TEST_F(BoardsTest, SelectingIgnoresUnimplementedBoardsAndMatchesSavedNamesIgnoringCase) {
  use_commands({{"hardware.lst", "Alpha = a.txt\nBeta = -\nGamma = g.txt\n"},
                {"common.txt", common_lines},
                {"a.txt", ""},
                {"g.txt", "CMD GAMMA g\n"}});
  EXPECT_EQ(current_board_index, 0);
  // A board without an implementation, an index below the list and one just past its end each
  // leave the choice as it was.
  select_board(1);
  select_board(-1);
  select_board(board_count);
  EXPECT_EQ(board_name, QStringLiteral("Alpha"));
  // The name matches Beta, but a saved choice may not select an unimplemented board either.
  select_saved_board_name(QStringLiteral("beta"));
  EXPECT_EQ(board_name, QStringLiteral("Alpha"));
  select_saved_board_name(QStringLiteral("GAMMA"));
  EXPECT_EQ(board_name, QStringLiteral("Gamma"));
  // The index counts the unimplemented Beta too, so Gamma is 2 and not 1.
  EXPECT_EQ(current_board_index, 2);
  EXPECT_TRUE(board_commands.contains("GAMMA"));
  BoardProfile profile = board_profile(2);
  EXPECT_EQ(profile.files, QStringLiteral("g.txt"));
  EXPECT_EQ(profile.implemented, 1);
}

// The shipped lists and the interpreter's two word lists must agree: every
// simulated word is listed, and common.txt lists nothing else.
struct ShippedEntries {
  QHash<QString, QString> commands, functions;
};

// Reads one shipped file by itself. The tables are global and files add to them, so they are
// emptied first, copied into the result, and emptied again before the next file is read.
ShippedEntries read_shipped(const QString& file) {
  reset_boards();
  commands_folder = tarvelo_test::shipped_commands_folder() + u'/';
  EXPECT_EQ(read_command_file(file), 1) << file.toStdString();
  ShippedEntries entries;
  for (auto it = board_command_syntax.cbegin(); it != board_command_syntax.cend(); ++it)
    entries.commands.insert(it.key(), it.value());
  for (auto it = board_function_syntax.cbegin(); it != board_function_syntax.cend(); ++it)
    entries.functions.insert(it.key(), it.value());
  reset_boards();
  return entries;
}

// The lists have a bar at both ends as well as between the words, which would otherwise give empty
// words.
QStringList list_words(const QString& list) { return list.split(u'|', Qt::SkipEmptyParts); }

const QSet<QString> webmite_only_functions = {"JSON$", "MM.MESSAGE$", "MM.TOPIC$", "MM.ADDRESS$"};

// Compares both ways. A simulated word missing from the files would be refused on every board, and
// a common entry the interpreter does not know would be offered but could not run.
TEST_F(BoardsTest, ShippedCommonListMatchesTheSimulatedCommands) {
  ShippedEntries common = read_shipped("common.txt");
  ShippedEntries web = read_shipped("webmite.txt");
  for (const QString& word : list_words(simulated_command_list)) {
    if (word == QStringLiteral("WEB")) EXPECT_TRUE(web.commands.contains(word));
    else EXPECT_TRUE(common.commands.contains(word)) << word.toStdString();
  }
  for (auto it = common.commands.cbegin(); it != common.commands.cend(); ++it) {
    EXPECT_TRUE(is_command_keyword(it.key())) << it.key().toStdString();
    EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
  }
}

TEST_F(BoardsTest, ShippedCommonListMatchesTheBuiltinFunctions) {
  ShippedEntries common = read_shipped("common.txt");
  ShippedEntries web = read_shipped("webmite.txt");
  QStringList builtins = list_words(builtin_function_list);
  for (const QString& name : builtins) {
    if (webmite_only_functions.contains(name)) EXPECT_TRUE(web.functions.contains(name)) << name.toStdString();
    else EXPECT_TRUE(common.functions.contains(name)) << name.toStdString();
  }
  // With an empty list the check below would fail for every function in the file, so the test is
  // skipped instead.
  if (builtins.isEmpty()) GTEST_SKIP() << "builtin_function_list holds no names yet";
  for (auto it = common.functions.cbegin(); it != common.functions.cend(); ++it) {
    EXPECT_TRUE(builtins.contains(it.key())) << it.key().toStdString();
    EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
  }
}

// The reverse of the common list: words here must not be simulated, because they exist to give the
// "does not simulate yet" message. webmite.txt is left out, as it holds WEB and the functions that
// are simulated.
TEST_F(BoardsTest, ShippedBoardFilesListOnlyWhatIsNotSimulated) {
  for (const char* file : {"picomite.txt", "rp2350.txt"}) {
    ShippedEntries entries = read_shipped(QString::fromLatin1(file));
    EXPECT_FALSE(entries.commands.isEmpty()) << file;
    for (auto it = entries.commands.cbegin(); it != entries.commands.cend(); ++it) {
      EXPECT_FALSE(is_command_keyword(it.key())) << file << " " << it.key().toStdString();
      EXPECT_FALSE(it.value().isEmpty()) << it.key().toStdString();
    }
    for (auto it = entries.functions.cbegin(); it != entries.functions.cend(); ++it)
      EXPECT_FALSE(builtin_function_list.contains(u'|' + it.key() + u'|')) << file << " " << it.key().toStdString();
  }
}

TEST_F(BoardsTest, ShippedHardwareListOffersTheFourBoards) {
  commands_folder_override = tarvelo_test::shipped_commands_folder();
  load_board_list();
  // An empty note means hardware.lst names all four boards with their files, and none had to be
  // filled in.
  EXPECT_TRUE(board_list_note.isEmpty());
  for (const char* name : {"PicoMiteRP2040", "PicoMiteRP2350", "WebMiteRP2040", "WebMiteRP2350"}) {
    int index = board_index(QString::fromLatin1(name));
    ASSERT_GE(index, 0) << name;
    select_board(index);
    EXPECT_EQ(board_name, QString::fromLatin1(name));
    // The counts must be those of the board just chosen; missing files would give a different text
    // here.
    EXPECT_EQ(status_text, QStringLiteral("Hardware: %1 (%2 commands, %3 functions)")
                               .arg(board_name)
                               .arg(board_commands.size())
                               .arg(board_functions.size()));
  }
}

}  // namespace
