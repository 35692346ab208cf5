/*
 * Checks the generated "what works" text against the tables and constants the application runs by,
 * so that the text can't drift from what a run does. The plain tests feed small lists straight to
 * format_word_list(), while those on the WhatWorksTest fixture need the started application. They
 * take the text apart with section_lines() and words_of(), which rely on its layout: CR LF line
 * ends, headings at the left edge, indented bodies and an empty line after a section. The last
 * test follows the window that shows the text through opening, resizing, refreshing, closing and
 * opening again.
 */
#include <QStringList>
#include "environment/app_fixture.h"
#include "environment/watches.h"
#include "environment/what_works.h"
#include "interpreter/evaluator.h"
#include "interpreter/executor.h"

namespace tarvelo {
namespace {

// A text that ends with CR LF gives one empty string as its last element, which callers must
// expect.
QStringList crlf_lines(const QString& text) { return text.split(QStringLiteral("\r\n")); }

// The lines of one section of the text: after its heading, up to the empty
// line that ends it.
QStringList section_lines(const QString& heading) {
  // The heading must match a whole line exactly, including the remark in brackets that some
  // headings carry.
  QStringList lines = crlf_lines(what_works_text());
  qsizetype at = lines.indexOf(heading);
  // A missing heading gives one marker line instead of an empty list, so a failed comparison names
  // the section that wasn't found.
  if (at < 0) return {QStringLiteral("<no section ") + heading + u'>'};
  QStringList body;
  for (qsizetype i = at + 1; i < lines.size() && !lines[i].isEmpty(); ++i) body << lines[i];
  return body;
}

// Trimming removes both the four-space indent and the space after a comma. A comma at the end of a
// line would show up as an empty word.
QStringList words_of(const QStringList& lines) {
  QStringList words;
  for (const QString& line : lines)
    for (const QString& word : line.split(u',')) words << word.trimmed();
  return words;
}

TEST(WordListTest, PrintsEachWordOnceSortedIgnoringCaseWithoutRem) {
  // In the third row, " REM " is dropped despite its spaces, and the empty entry disappears. "a"
  // and "B" repeat words already seen, so the first spellings stay and sort, ignoring case, to A,
  // b, c.
  struct Row {
    const char* list;
    const char* expected;
  } rows[] = {
      {"", ""},
      {"|REM||", ""},
      {"|b|A| REM |c|a||B|", "    A, b, c\r\n"},
      {"|PRINT|", "    PRINT\r\n"},
      // A first word too long for a line stands alone, after no empty line.
      {"|ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ|ZZ|",
       "    ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n    ZZ\r\n"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(format_word_list(QString::fromLatin1(row.list)), QString::fromLatin1(row.expected)) << row.list;
}

TEST(WordListTest, WrapsAtSeventyCharactersAndALongWordStandsAlone) {
  QString list = QStringLiteral("|");
  QStringList expected_words;
  for (int i = 0; i < 40; ++i) {
    // The number is padded to two digits, W00XYZ to W39XYZ, so the order in which the words are
    // built is also their sorted order.
    QString word = QStringLiteral("W%1XYZ").arg(i, 2, 10, QLatin1Char('0'));
    list += word + u'|';
    expected_words << word;
  }
  // At 75 letters the word can't fit in the 70 of a line, and its Z sorts it after the W words.
  QString long_word(75, u'Z');
  list += long_word + u'|';
  expected_words << long_word;
  QStringList lines = crlf_lines(format_word_list(list));
  // The empty piece after the final CR LF is taken off, so that the loop sees only printed lines.
  ASSERT_EQ(lines.takeLast(), QString());
  // Forty words at nine to a line take five lines, the last holding four, and the long word adds a
  // sixth.
  ASSERT_GT(lines.size(), 3);
  for (const QString& line : lines) {
    ASSERT_TRUE(line.startsWith(QStringLiteral("    "))) << line.toStdString();
    QString body = line.mid(4);
    EXPECT_FALSE(body.trimmed().isEmpty());
    // The long word is the one exception to the limit, and it has to be the whole body of its line
    // to count as one.
    if (body != long_word) {
      EXPECT_LE(body.size(), 70) << line.toStdString();
    }
  }
  // Six-letter words fill a line to 70 exactly: nine words and eight ", ".
  EXPECT_EQ(lines[0].size(), 4 + 9 * 6 + 8 * 2);
  EXPECT_EQ(lines.last(), QStringLiteral("    ") + long_word);
  // Reading the words back proves that wrapping lost, repeated and reordered none. It also shows
  // that no line ends with a comma.
  EXPECT_EQ(words_of(lines), expected_words);
}

// For tests that need the started application. The window is opened through the main window's menu
// event, the path a user's click takes.
class WhatWorksTest : public AppTest {
 protected:
  void open_what_works() {
    post_menu_event(window_main, menu_what_works);
    dispatch_waiting();
  }
};

TEST_F(WhatWorksTest, TextHasTheTitleIntroAndElevenSectionsInOrder) {
  QStringList lines = crlf_lines(what_works_text());
  ASSERT_GE(lines.size(), 5);
  // The fifth line is the empty one that closes the introduction, so the search for headings can
  // begin at index 5.
  EXPECT_EQ(lines.mid(0, 5),
            QStringList({"Tarvelo (Ver 1.1a)  -  what works and needs testing",
                         "Everything here runs in Tarvelo but has only been tried by its author.",
                         "Please try it with your own programs and report anything that behaves",
                         "differently from a real PicoMite.", ""}));
  QStringList headings;
  for (qsizetype i = 5; i < lines.size(); ++i) {
    // A heading is a line that is neither empty nor indented. The loop starts at 5, so looking one
    // line back stays within the list.
    if (lines[i].isEmpty() || lines[i].startsWith(u' ')) continue;
    headings << lines[i];
    EXPECT_TRUE(lines[i - 1].isEmpty()) << lines[i].toStdString();
  }
  EXPECT_EQ(headings,
            QStringList({"COMMANDS", "FUNCTIONS", "LANGUAGE", "PINS AND THE PICO PICTURE",
                         "MODULES (View and Window menus: a module is listed once the program uses it)",
                         "THE SIMULATED PICO (the code window is the program memory)",
                         "BOARDS (the Hardware button above the Pico picture, or Simulate > Hardware)", "GRAPHICS",
                         "A REAL PICO", "EDITOR AND DEBUGGING", "NOT SIMULATED YET"}));
  QStringList real_pico = section_lines(QStringLiteral("A REAL PICO"));
  // The second line is read next, so there must be two. The marker for a missing section is a
  // single line and stops the test here.
  ASSERT_GE(real_pico.size(), 2);
  EXPECT_TRUE(real_pico[1].startsWith(QStringLiteral("        commands Tarvelo can't run yet don't stop a deploy")));
  EXPECT_TRUE(section_lines(QStringLiteral("NOT SIMULATED YET")).join(u' ').contains(QStringLiteral("commands\\todo.txt")));
}

// The lines say what the application does: three watch rows, graphics
// not among what is not simulated, UPDATE FIRMWARE not yet (its BOOTSEL
// step waits for the Pico Device window), VAR SAVE apart from the WATCHDOG.
TEST_F(WhatWorksTest, TheLinesAgreeWithTheApplication) {
  const QString modules = section_lines(QStringLiteral("MODULES (View and Window menus: a module is listed once the "
                                                       "program uses it)")).join(u'\n');
  EXPECT_TRUE(modules.contains(QStringLiteral("the three-row watch table")));
  // The text spells the number out, so changing the constant without the wording fails here.
  EXPECT_EQ(watch_row_count, 3);
  EXPECT_FALSE(section_lines(QStringLiteral("NOT SIMULATED YET")).join(u' ').contains(QStringLiteral("graphics")));
  const QStringList pico = section_lines(QStringLiteral("THE SIMULATED PICO (the code window is the program memory)"));
  // The expected line depends on the application itself: the "(not yet)" mark must go as soon as
  // the activity log control exists. contains() on a list compares whole lines, so a stale mark
  // fails the check.
  const QString bootsel_mark = control_exists(control_activity_log) ? QString() : QStringLiteral("  (not yet)");
  EXPECT_TRUE(pico.contains(QStringLiteral("    UPDATE FIRMWARE") + bootsel_mark));
  EXPECT_TRUE(pico.contains(QStringLiteral("    VAR SAVE, VAR RESTORE and VAR CLEAR")));
  EXPECT_TRUE(pico.contains(QStringLiteral("    the WATCHDOG")));
}

// What works lists what a run carries out, from the executor's and the
// evaluator's rows; what they only know is listed as not simulated yet.
TEST_F(WhatWorksTest, CommandsAndFunctionsComeFromTheRowsARunCarriesOut) {
  // section_lines() drops the line ends, so they are put back, the final one included, to match
  // the formatter's output exactly.
  EXPECT_EQ(section_lines(QStringLiteral("COMMANDS")).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
            format_word_list(carried_out_command_list()));
  EXPECT_EQ(section_lines(QStringLiteral("FUNCTIONS")).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"),
            format_word_list(carried_out_function_list()));
  QStringList commands = words_of(section_lines(QStringLiteral("COMMANDS")));
  QStringList functions = words_of(section_lines(QStringLiteral("FUNCTIONS")));
  // A few words are named outright, because the comparisons above would also hold if a section and
  // its source were both empty.
  for (const char* word : {"PRINT", "FOR", "SETPIN", "SELECT"}) EXPECT_TRUE(commands.contains(word)) << word;
  for (const char* word : {"MID$", "PIN", "MM.ERRNO", "MM.ERRMSG$"}) EXPECT_TRUE(functions.contains(word)) << word;
  QStringList not_yet = words_of(section_lines(QStringLiteral("NOT SIMULATED YET")));
  // A command must stand in exactly one of the two sections, as is_simulated_command() decides.
  // REM is passed over because format_word_list() leaves it out.
  for (const QString& word : simulated_command_list.split(u'|', Qt::SkipEmptyParts)) {
    if (word == QStringLiteral("REM")) continue;
    bool works = is_simulated_command(word);
    EXPECT_EQ(commands.contains(word), works) << word.toStdString();
    EXPECT_EQ(not_yet.contains(word), !works) << word.toStdString();
  }
  // The same rule for functions, decided by is_simulated_function().
  for (const QString& name : builtin_function_list.split(u'|', Qt::SkipEmptyParts)) {
    bool works = is_simulated_function(name);
    EXPECT_EQ(functions.contains(name), works) << name.toStdString();
    EXPECT_EQ(not_yet.contains(name), !works) << name.toStdString();
  }
}

TEST_F(WhatWorksTest, HelpMenuOpensOneWindowThatClosingDestroys) {
  EXPECT_FALSE(window_exists(window_what_works));
  open_what_works();
  ASSERT_TRUE(window_exists(window_what_works));
  EXPECT_TRUE(window_shown(window_what_works));
  EXPECT_EQ(window_title(window_what_works), QStringLiteral("Tarvelo - What works"));
  // The control hands its text back with LF line ends, so the expected text is folded the same
  // way.
  QString shown = what_works_text();
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_EQ(control_text(control_what_works_text), shown);
  // Control 79 fills the window, also after a resize.
  set_window_inner_size(window_what_works, 500, 400);
  // The new size is announced with an event_size record and dispatched before the rectangles are
  // compared.
  EventRecord size;
  size.kind = event_size;
  size.window = window_what_works;
  post_event(size);
  dispatch_waiting();
  DesktopRect inner = window_inner_rect(window_what_works);
  DesktopRect text = control_rect(control_what_works_text);
  EXPECT_EQ(text.width, inner.width);
  EXPECT_EQ(text.height, inner.height);
  // Opening it again refreshes the one window.
  set_control_text(control_what_works_text, QStringLiteral("stale"));
  open_what_works();
  EXPECT_EQ(control_text(control_what_works_text), shown);
  EventRecord close;
  close.kind = event_close;
  close.window = window_what_works;
  post_event(close);
  dispatch_waiting();
  EXPECT_FALSE(window_exists(window_what_works));
  // The close event names its window, and the main window must outlive it.
  EXPECT_TRUE(window_exists(window_main));
  // After the close there is no window left to refresh, so this opening has to build it again,
  // text included.
  open_what_works();
  EXPECT_TRUE(window_shown(window_what_works));
  EXPECT_EQ(control_text(control_what_works_text), shown);
}

}  // namespace
}  // namespace tarvelo
