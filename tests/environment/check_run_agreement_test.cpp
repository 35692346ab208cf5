// The whole-program check and the run refuse the same commands and
// functions as not carried out yet, with the same text: every word of the
// shipped command files, in each form its syntax text gives, on every
// board and without the boards' lists.

#include <string>
#include <vector>
#include <QRegularExpression>
#include "boards_fixture.h"
#include "interpreter/console.h"
#include "interpreter/interpreter_reset.h"
#include "interpreter/mm_values.h"
#include "platform/clock.h"

using namespace tarvelo;

namespace {

const QString refusal_end = QStringLiteral(" that Tarvelo does not simulate yet");

struct Entry {
  bool function;
  QString name;
  QString syntax;
};

// The CMD and FUNC lines of one shipped command file, read as the board
// reader reads them.
std::vector<Entry> shipped_entries(const QString& file) {
  std::vector<Entry> entries;
  QFile f(tarvelo_test::shipped_commands_folder() + u'/' + file);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
  for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
    QString line = raw;
    line.replace(u'\t', u' ');
    line = line.simplified();
    if (line.isEmpty() || line.startsWith(u';')) continue;
    QStringList words = line.split(u' ');
    if (words.size() < 2) continue;
    QString kind = words[0].toUpper();
    if (kind != QStringLiteral("CMD") && kind != QStringLiteral("FUNC")) continue;
    entries.push_back({kind == QStringLiteral("FUNC"), words[1].toUpper(), words.mid(2).join(u' ')});
  }
  return entries;
}

// The programs that use an entry: the bare word, the word with an
// argument, and each alternative of its syntax text that begins with it.
QStringList programs_using(const Entry& entry) {
  QStringList forms = {entry.name, entry.name + QStringLiteral(" 1"), entry.name + QStringLiteral("(1)")};
  for (const QString& alternative : entry.syntax.split(QStringLiteral(" | ")))
    if (alternative.toUpper().startsWith(entry.name)) forms << alternative.trimmed();
  QStringList programs;
  for (const QString& form : forms) programs << (entry.function ? QStringLiteral("X = ") + form : form);
  return programs;
}

QStringList check_refusals(const QString& program) {
  set_editor_text(program);
  check_program();
  QStringList found;
  for (const CheckProblem& p : problem_list)
    if (p.message.endsWith(refusal_end)) found << p.message;
  return found;
}

// The run's error message, if the run stopped with one.
QString run_error(const QString& program) {
  reset_whole_interpreter();
  reset_console();
  shown_boxes.clear();
  set_editor_text(program);
  run_or_continue();
  for (int slice = 0; slice < 2000 && run_state != 0 && run_state != 3; ++slice) {
    if (run_state == 2 && milliseconds_now() < pause_until) advance_virtual_clock(pause_until - milliseconds_now());
    run_slice();
  }
  if (run_state != 0) stop_for_command(QStringLiteral("Stopped"));
  for (auto it = shown_boxes.rbegin(); it != shown_boxes.rend(); ++it)
    if (it->kind == box_error) return it->text.section(QStringLiteral("\n\n"), -1);
  return QString();
}

struct CheckRunAgreementTest : tarvelo_test::BoardsFixture {
  void SetUp() override {
    BoardsFixture::SetUp();
    use_virtual_clock(100000);
  }
  void TearDown() override {
    use_real_clock();
    BoardsFixture::TearDown();
  }

  // with_refusals: the walk must meet words not built yet (the boards'
  // lists hold some; without them every row is carried out).
  void expect_agreement(const QString& where, bool with_refusals = true) {
    int refused = 0;
    for (const char* file : {"common.txt", "picomite.txt", "webmite.txt", "rp2350.txt"}) {
      for (const Entry& entry : shipped_entries(QString::fromLatin1(file))) {
        for (const QString& program : programs_using(entry)) {
          QStringList checked = check_refusals(program);
          QString ran = run_error(program);
          std::string label = where.toStdString() + ": " + program.toStdString();
          if (ran.endsWith(refusal_end)) {
            ++refused;
            EXPECT_FALSE(checked.isEmpty()) << label << " (the run: " << ran.toStdString() << ")";
            if (!checked.isEmpty()) EXPECT_EQ(checked.first(), ran) << label;
          } else {
            EXPECT_TRUE(checked.isEmpty()) << label << " (the check: " << checked.join(u'|').toStdString()
                                           << "; the run: " << ran.toStdString() << ")";
          }
        }
      }
    }
    // The walk saw refusals at all: the shipped files hold words not built yet.
    if (with_refusals) EXPECT_GT(refused, 0) << where.toStdString();
  }
};

TEST_F(CheckRunAgreementTest, EveryShippedWordIsRefusedByTheCheckExactlyWhenTheRunRefusesIt) {
  commands_folder_override = tarvelo_test::shipped_commands_folder();
  load_board_list();
  for (const char* board : {"PicoMiteRP2040", "PicoMiteRP2350", "WebMiteRP2040", "WebMiteRP2350"}) {
    select_board(board_index(QString::fromLatin1(board)));
    ASSERT_EQ(board_lists_loaded, 1);
    expect_agreement(QString::fromLatin1(board));
  }
}

// Every item of MM.INFO, with each word that may follow it: the check
// refuses the items whose subsystem is not built as the run refuses them.
TEST_F(CheckRunAgreementTest, EveryMmInfoItemIsRefusedByTheCheckExactlyWhenTheRunRefusesIt) {
  const QStringList followers = {"", " FILE \"a.txt\"", " DIR \"logs\"", " \"a.txt\"", " ADDRESS", " GP1", " BASE", " GP"};
  commands_folder_override = tarvelo_test::shipped_commands_folder();
  load_board_list();
  for (const char* board : {"PicoMiteRP2040", "WebMiteRP2350"}) {
    select_board(board_index(QString::fromLatin1(board)));
    ASSERT_EQ(board_lists_loaded, 1);
    for (const QString& item : mm_info_item_list.split(u'|', Qt::SkipEmptyParts)) {
      for (const QString& follower : followers) {
        QString program = QStringLiteral("PRINT MM.INFO(") + item + follower + u')';
        QStringList checked = check_refusals(program);
        QString ran = run_error(program);
        std::string label = std::string(board) + ": " + program.toStdString();
        if (ran.endsWith(refusal_end)) {
          ASSERT_EQ(checked.size(), 1) << label << " (the run: " << ran.toStdString() << ")";
          EXPECT_EQ(checked.first(), ran) << label;
        } else {
          EXPECT_TRUE(checked.isEmpty()) << label << " (the check: " << checked.join(u'|').toStdString() << ")";
        }
      }
    }
  }
}

TEST_F(CheckRunAgreementTest, WithoutTheBoardsListsTheCheckAndTheRunAgreeToo) {
  commands_folder_override = folder(QStringLiteral("none"));
  load_board_list();
  ASSERT_EQ(board_lists_loaded, 0);
  expect_agreement(QStringLiteral("no lists"), false);
}

}  // namespace
