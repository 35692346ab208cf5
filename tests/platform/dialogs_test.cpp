/*
 * Checks message boxes and requesters in two ways: scripted, with answers taken from a queue and
 * every call recorded, and real, with Qt's dialogs opened and answered by the test. The fixture
 * turns scripting on, and a test of the real boxes or font requester first sets scripted_boxes to
 * 0. Such a dialog holds its caller until it is closed, so the answer is arranged beforehand with
 * a zero timer that fires in the dialog's own event loop. The timer's function finds the dialog
 * among the top-level widgets, notes or changes what it shows and closes it, and the checks follow
 * once the call returns. The other tests cover the texts for fonts and file patterns, and the
 * width of the input requester.
 */
#include <functional>
#include <QApplication>
#include <QAbstractButton>
#include <QFontDialog>
#include <QMessageBox>
#include <QTimer>
#include "platform/desktop_fixture.h"
#include "platform/desktop_internal.h"

namespace tarvelo {
namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class DialogsTest : public DesktopTest {};

TEST_F(DialogsTest, ScriptedBoxesAreAnsweredInOrderAndRecorded) {
  scripted_answers = {answer_no, answer_cancel};
  EXPECT_EQ(show_message_box(box_yes_no, box_title(QStringLiteral("Check")), QStringLiteral("Run anyway?")), answer_no);
  EXPECT_EQ(show_message_box(box_yes_no_cancel, box_title(QString()), QStringLiteral("Save?")), answer_cancel);
  // An empty queue agrees.
  EXPECT_EQ(show_message_box(box_yes_no, box_title(QString()), QStringLiteral("Again?")), answer_yes);
  // A box that found the queue empty is recorded like the others.
  ASSERT_EQ(shown_boxes.size(), 3u);
  // box_title puts the program's name before the given title, and an empty title leaves the name
  // alone, without the dash.
  EXPECT_EQ(shown_boxes[0].title, QStringLiteral("Tarvelo - Check"));
  EXPECT_EQ(shown_boxes[0].icon, icon_question);
  EXPECT_EQ(shown_boxes[1].title, QStringLiteral("Tarvelo"));
  EXPECT_EQ(shown_boxes[2].text, QStringLiteral("Again?"));
}

TEST_F(DialogsTest, ScriptedRequestersGiveTheirAnswersOrCancel) {
  // Each requester takes the next text: open, save, font, colour, input, then several files parted
  // by newlines. The empty second text makes the save requester act as cancelled. The folder
  // requester comes seventh, finds nothing left and is cancelled too.
  scripted_requester_answers = {QStringLiteral("/tmp/a.bas"), QString(), QStringLiteral("Consolas,12,1,0"),
                                QStringLiteral("16711680"), QStringLiteral("typed"),
                                QStringLiteral("/tmp/x.bas\n/tmp/y.bas")};
  EXPECT_EQ(request_open_file(QStringLiteral("Open MMBasic program"), QString(),
                              QStringLiteral("MMBasic programs (*.bas)|*.bas|All files (*.*)|*.*")),
            QStringLiteral("/tmp/a.bas"));
  EXPECT_EQ(request_save_file(QStringLiteral("Save MMBasic program"), QString(), QString()), QString());
  FontSpec font{QStringLiteral("Segoe UI"), 9, 0, 0};
  ASSERT_TRUE(request_font(QStringLiteral("Font"), font));
  EXPECT_EQ(font.name, QStringLiteral("Consolas"));
  EXPECT_EQ(font.size, 12);
  EXPECT_EQ(font.bold, 1);
  int colour = 0;
  ASSERT_TRUE(request_colour(QStringLiteral("Colour"), colour));
  // The answer is decimal text: 16711680 is 255 times 65536, or 0xFF0000.
  EXPECT_EQ(colour, 0xFF0000);
  QString answer;
  ASSERT_TRUE(request_input(QStringLiteral("Tarvelo"), QStringLiteral("Name?"), QStringLiteral("x"), answer));
  EXPECT_EQ(answer, QStringLiteral("typed"));
  EXPECT_EQ(request_open_files(QStringLiteral("Send"), QString(), QString()),
            QStringList({QStringLiteral("/tmp/x.bas"), QStringLiteral("/tmp/y.bas")}));
  EXPECT_EQ(request_folder(QStringLiteral("Folder"), QString()), QString());
  ASSERT_EQ(shown_requesters.size(), 7u);
  EXPECT_EQ(shown_requesters[0].title, QStringLiteral("Open MMBasic program"));
  // The record holds the font as it was passed in, not the Consolas that came back in the same
  // variable.
  EXPECT_EQ(shown_requesters[2].start, QStringLiteral("Segoe UI,9,0,0"));
  // For an input requester the pattern field holds the prompt.
  EXPECT_EQ(shown_requesters[4].pattern, QStringLiteral("Name?"));
}

// The pattern alternates names and masks between bars, with semicolons inside a mask. Qt wants the
// masks in brackets after the name, parted by spaces, and ";;" between filters.
// "Pictures|*.bmp;*.png" has no brackets and gets them, while "All files (*.*)" already has its
// mask and must not get it twice.
TEST_F(DialogsTest, FilePatternsBecomeQtFilters) {
  struct Row {
    const char* pattern;
    const char* filter;
  } rows[] = {
      {"MMBasic programs (*.bas)|*.bas|All files (*.*)|*.*", "MMBasic programs (*.bas);;All files (*.*)"},
      {"Pictures|*.bmp;*.png", "Pictures (*.bmp *.png)"},
      {"", ""},
  };
  for (const Row& row : rows)
    EXPECT_EQ(file_pattern_to_filter(QLatin1String(row.pattern)), QLatin1String(row.filter)) << row.pattern;
}

// The text is name, size, bold, italic. A size that is a number but out of range, such as 5,
// becomes 10 and the rest is kept; a size that is no number, or an empty name, makes the whole
// text fail.
TEST_F(DialogsTest, FontTextsOutsideTheSizeRangeUseTen) {
  FontSpec font;
  ASSERT_TRUE(font_from_text(QStringLiteral("Consolas,5,0,1"), font));
  EXPECT_EQ(font.size, 10);
  EXPECT_EQ(font.italic, 1);
  EXPECT_FALSE(font_from_text(QStringLiteral("Consolas,big,0,0"), font));
  EXPECT_FALSE(font_from_text(QStringLiteral(",10,0,0"), font));
}

// The real box: program text must appear as typed, never as markup.
TEST_F(DialogsTest, RealMessageBoxShowsProgramTextAsPlainText) {
  scripted_boxes = 0;
  // Starts at a value that is no text format. Qt::PlainText is 0, so a start of 0 would pass even
  // if the box was never found.
  int format = -1;
  QString shown_text;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        format = box->textFormat();
        shown_text = box->text();
        box->button(QMessageBox::Yes)->click();
      }
  });
  int answer = show_message_box(box_yes_no, box_title(QString()), QStringLiteral("<b>bold</b> & more"));
  EXPECT_EQ(answer, answer_yes);
  // QMessageBox guesses the format by default and would show this text in bold, so plain text has
  // to be set outright.
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(shown_text, QStringLiteral("<b>bold</b> & more"));
}

// The real box shows the buttons of its kind and the icon it was given, or
// the usual one of its kind.
TEST_F(DialogsTest, RealMessageBoxShowsItsButtonsAndIcon) {
  using Buttons = QMessageBox::StandardButtons;
  struct Row {
    int kind;
    int icon;  // -1: the kind's usual icon
    QMessageBox::Icon shown;
    Buttons buttons;
  } rows[] = {
      {box_information, -1, QMessageBox::Information, QMessageBox::Ok},
      {box_warning, -1, QMessageBox::Warning, QMessageBox::Ok},
      {box_error, -1, QMessageBox::Critical, QMessageBox::Ok},
      {box_yes_no, -1, QMessageBox::Question, Buttons(QMessageBox::Yes | QMessageBox::No)},
      {box_yes_no_cancel, -1, QMessageBox::Question, Buttons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)},
      {box_yes_no, icon_warning, QMessageBox::Warning, Buttons(QMessageBox::Yes | QMessageBox::No)},
      {box_information, icon_error, QMessageBox::Critical, QMessageBox::Ok},
  };
  scripted_boxes = 0;
  for (const Row& row : rows) {
    // No row expects NoIcon, so a box that was not found fails the check.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Buttons buttons;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
          icon = box->icon();
          buttons = box->standardButtons();
          // The kinds have different buttons, so the first one is pressed, whichever it is; the
          // test needs the box closed, not a certain answer.
          box->buttons().first()->click();
        }
    });
    // Leaves the icon out of the call, so that the default argument is tested and not just a
    // passed -1.
    if (row.icon < 0) show_message_box(row.kind, box_title(QString()), QStringLiteral("text"));
    else show_message_box(row.kind, box_title(QString()), QStringLiteral("text"), row.icon);
    EXPECT_EQ(icon, row.shown) << row.kind << " " << row.icon;
    EXPECT_EQ(buttons, row.buttons) << row.kind << " " << row.icon;
    // Real boxes are recorded too, with the icon that was settled on: a box_yes_no without an icon
    // has its usual one in the record.
    EXPECT_EQ(shown_boxes.back().icon, row.icon < 0 ? usual_box_icon(row.kind) : row.icon);
  }
}

// The real font requester starts from the stored font exactly, and OK
// without a change gives that font back, whatever family stands in for it.
TEST_F(DialogsTest, RealFontRequesterStartsFromTheStoredFontAndOkChangesNothing) {
  const FontSpec fonts[] = {
      {QStringLiteral("Consolas"), 10, 0, 0},    {QStringLiteral("Consolas"), 12, 1, 0},
      {QStringLiteral("Consolas"), 9, 0, 1},     {QStringLiteral("Courier New"), 14, 1, 1},
      {QStringLiteral("Segoe UI"), 10, 0, 0},    {QStringLiteral("DejaVu Sans Mono"), 11, 0, 0},
  };
  scripted_boxes = 0;
  for (const FontSpec& stored : fonts) {
    QFont shown;
    bool found = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFontDialog*>(w); dialog && dialog->isVisible()) {
          found = true;
          shown = dialog->currentFont();
          dialog->accept();
        }
    });
    FontSpec font = stored;
    // The stored font as text names the failing case and is also what the answer has to equal.
    std::string what = font_to_text(stored).toStdString();
    ASSERT_TRUE(request_font(QStringLiteral("Font"), font)) << what;
    // Without this, a requester that never opened would leave the checks below comparing an empty
    // QFont.
    ASSERT_TRUE(found) << what;
    // Style and size are compared but not the family, because the family shown depends on the
    // fonts installed.
    EXPECT_EQ(shown.italic(), stored.italic != 0) << what;
    EXPECT_EQ(shown.bold(), stored.bold != 0) << what;
    EXPECT_EQ(shown.pointSize(), stored.size) << what;
    // The stored name must come back even when another family was shown in its place.
    EXPECT_EQ(font_to_text(font).toStdString(), what);
  }
}

// What the user changes in the real font requester is what comes back; a
// family standing in for the stored name replaces it only when chosen.
TEST_F(DialogsTest, RealFontRequesterGivesBackWhatTheUserChanged) {
  struct Row {
    // Gets the font the dialog shows and alters it in place. Setting a style name does not set
    // QFont's bold or italic flag, so the Oblique and Bold rows, with answers ending 0,1 and 1,0,
    // show that the style chosen by name counts. The first three rows keep Consolas although a
    // family may stand in for it; only the last one chooses a family.
    std::function<void(QFont&)> change;
    const char* answer;
  } rows[] = {
      {[](QFont& f) { f.setPointSize(16); }, "Consolas,16,0,0"},
      {[](QFont& f) { f.setStyleName(QStringLiteral("Oblique")); }, "Consolas,10,0,1"},
      {[](QFont& f) { f.setStyleName(QStringLiteral("Bold")); }, "Consolas,10,1,0"},
      {[](QFont& f) { f.setFamily(QStringLiteral("DejaVu Serif")); }, "DejaVu Serif,10,0,0"},
  };
  scripted_boxes = 0;
  for (const Row& row : rows) {
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFontDialog*>(w); dialog && dialog->isVisible()) {
          // As the user picks in the lists: the style by its name.
          QFont font = dialog->currentFont();
          row.change(font);
          dialog->setCurrentFont(font);
          dialog->accept();
        }
    });
    FontSpec font{QStringLiteral("Consolas"), 10, 0, 0};
    ASSERT_TRUE(request_font(QStringLiteral("Font"), font)) << row.answer;
    EXPECT_EQ(font_to_text(font).toStdString(), row.answer);
  }
  // Cancel leaves the font alone.
  QTimer::singleShot(0, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QFontDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
  });
  FontSpec font{QStringLiteral("Consolas"), 10, 0, 0};
  // A cancelled requester returns false, and the caller's font must still hold what it held
  // before.
  EXPECT_FALSE(request_font(QStringLiteral("Font"), font));
  EXPECT_EQ(font_to_text(font), QStringLiteral("Consolas,10,0,0"));
}

TEST(FontsTest, DesignFontNamesMapOntoInstalledFamilies) {
  // A plain TEST has no fixture to start the desktop, and Qt needs its application object before
  // fonts can be used.
  start_test_desktop();
  QFont mono = make_font({QStringLiteral("Consolas"), 12, 1, 0});
  EXPECT_EQ(mono.pointSize(), 12);
  EXPECT_TRUE(mono.bold());
  EXPECT_FALSE(font_family_for(QStringLiteral("Consolas")).isEmpty());
  // A name with no mapping passes through unchanged.
  EXPECT_EQ(font_family_for(QStringLiteral("Some Font")), QStringLiteral("Some Font"));
  // A size of 99 is out of range and becomes 10, as it does when a font is read from text.
  EXPECT_EQ(make_font({QStringLiteral("Segoe UI"), 99, 0, 0}).pointSize(), 10);
}

// The input requester is wide enough for its caption's whole title beside
// the caption's boxes, with a short prompt as well as a long one.
TEST_F(DialogsTest, InputRequesterFitsItsWholeTitle) {
  const QString title = QStringLiteral("Tarvelo - Change Value");
  // The width is measured with the font Qt gives to MDI window titles, made bold, so that a
  // caption drawn in bold fits as well.
  QFont caption = QApplication::font("QMdiSubWindowTitleBar");
  caption.setBold(true);
  // Three caption boxes of 24 each and 24 to spare: 96 on top of the title's own width.
  const int needed = QFontMetrics(caption).horizontalAdvance(title) + 3 * 24 + 24;
  for (const QString& prompt : {QStringLiteral("New value for X:"), QStringLiteral("New value for A_LONG_NAME$(12):")}) {
    // Only makes the dialog; the test shows it without waiting for an answer, so no timer is
    // needed. With no parent given to own it, the test deletes it at the end of each turn.
    QInputDialog* dialog = make_input_requester(nullptr, title, prompt, QStringLiteral("1"));
    dialog->show();
    EXPECT_GE(dialog->width(), needed) << prompt.toStdString();
    EXPECT_EQ(dialog->windowTitle(), title);
    EXPECT_EQ(dialog->textValue(), QStringLiteral("1"));
    delete dialog;
  }
}

}  // namespace
}  // namespace tarvelo
