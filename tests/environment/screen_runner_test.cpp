// tarvelo-run --screen: the screen a program case drew, read back from the
// PNG the runner wrote, pixel by pixel against the fonts' own bits.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include "hardware/fonts.h"
#include "platform/desktop_fixture.h"

using namespace tarvelo;

namespace {

// Runs the runner of this build tree on a case of tests/programs with
// --screen; the exit code, or -1.
int run_with_screen(const QString& program, const QString& screen_file) {
  start_test_desktop();
  // The runner is found from the test binary's own folder, so the current directory does not
  // matter for it. The program's path, in contrast, is resolved against the current directory.
  QString runner = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../tools/tarvelo-run"));
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(environment);
  process.start(runner, {QStringLiteral("--screen"), screen_file, QDir::current().absoluteFilePath(program)});
  // A runner that cannot start, crashes or takes over two minutes gives -1, which matches neither
  // exit code the tests expect.
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return -1;
  return process.exitCode();
}

// Drops the alpha byte, so that colours compare as plain 0xRRGGBB.
uint32_t rgb_at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

TEST(ScreenRunnerTest, TextInEachBuiltInFontMatchesTheFontsBitsOnTheWrittenScreen) {
  QTemporaryDir folder;
  QString png = folder.filePath(QStringLiteral("screen.png"));
  ASSERT_EQ(run_with_screen(QStringLiteral("../programs/screen_fonts.bas"), png), 0);
  QImage screen(png);
  // A PNG that is missing or unreadable gives a null image, whose size is 0 by 0, so it stops here
  // before any pixel is read.
  ASSERT_EQ(screen.size(), QSize(320, 240));
  load_builtin_fonts();
  int y = 0;
  for (int f = 1; f <= builtin_font_count; ++f) {
    const FontRecord& font = builtin_font_table[f];
    int w = static_cast<int>(font.width), h = static_cast<int>(font.height);
    const char16_t text[] = {u'8', u'A'};
    for (int i = 0; i < 2; ++i) {
      int64_t k = text[i] - font.first;
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
          // Glyph bits lie end to end without padding. In an 8 by 12 font starting at character
          // 32, 'A' has k = 33 and its bits begin at 33 * 96 = 3168. The range checks come first,
          // so a character the font lacks is expected as a blank cell and font_bit is not asked.
          bool set = k >= 0 && k < font.count && font_bit(font, k * w * h + r * w + c);
          ASSERT_EQ(rgb_at(screen, i * w + c, y + r), set ? 0xFFFF00u : 0x0000FFu)
              << "font " << f << " character " << i << " at " << c << "," << r;
        }
    }
    // The pixel just right of the second cell is untouched, so the text is exactly two cells wide.
    EXPECT_EQ(rgb_at(screen, 2 * w, y), 0u) << "font " << f;
    y += h;
  }
  // The frame two pixels thick, the circle's left extreme.
  EXPECT_EQ(rgb_at(screen, 200, 10), 0xFF0000u);
  EXPECT_EQ(rgb_at(screen, 201, 11), 0xFF0000u);
  EXPECT_EQ(rgb_at(screen, 202, 12), 0u);
  EXPECT_EQ(rgb_at(screen, 229, 29), 0xFF0000u);
  EXPECT_EQ(rgb_at(screen, 240, 100), 0x00FF00u);
  EXPECT_EQ(rgb_at(screen, 239, 100), 0u);
}

TEST(ScreenRunnerTest, NoPanelWritesNoScreen) {
  QTemporaryDir folder;
  QString png = folder.filePath(QStringLiteral("screen.png"));
  ASSERT_EQ(run_with_screen(QStringLiteral("../programs/display_panel.bas"), png), 1);
  EXPECT_FALSE(QFile::exists(png));
}

}  // namespace
