// LOAD IMAGE and SAVE IMAGE through tarvelo-run: the program cases
// image_load and image_mono run on a copy of their drive folders, and the
// screen they leave (--screen) and the BMP files they wrote are read back
// pixel by pixel.
#include <gtest/gtest.h>
#include <cstdlib>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include "platform/desktop_fixture.h"

using namespace tarvelo;

namespace {

struct CaseRun {
  QTemporaryDir folder;
  QString drive;
  QImage screen;
  int code = -1;
};

// Runs a case of tests/programs with a copy of its drive folder and
// --screen; fills the run's exit code, screen and drive folder.
void run_case(const QString& name, CaseRun& run) {
  start_test_desktop();
  run.drive = run.folder.filePath(QStringLiteral("drive"));
  const QString source = QDir::current().absoluteFilePath(QStringLiteral("../programs/") + name + QStringLiteral(".drive"));
  QDir().mkpath(run.drive);
  QDirIterator files(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    const QString target = run.drive + u'/' + QDir(source).relativeFilePath(path);
    if (files.fileInfo().isDir()) QDir().mkpath(target);
    else QFile::copy(path, target);
  }
  const QString png = run.folder.filePath(QStringLiteral("screen.png"));
  QString runner = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../tools/tarvelo-run"));
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(environment);
  process.start(runner, {QStringLiteral("--drive"), run.drive, QStringLiteral("--screen"), png,
                         QDir::current().absoluteFilePath(QStringLiteral("../programs/") + name + QStringLiteral(".bas"))});
  if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) return;
  run.code = process.exitCode();
  run.screen = QImage(png);
}

uint32_t rgb_at(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// The fixture picture pic.bmp (pic.png has the same colours), row by row.
const uint32_t pic[3][4] = {{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF},
                            {0x112233, 0x445566, 0x778899, 0xAABBCC},
                            {0x010203, 0xFA8005, 0x000000, 0x804020}};

void expect_pic_at(const QImage& screen, int left, int top, const char* what) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      int x = left + c, y = top + r;
      if (x < 0 || y < 0 || x >= screen.width() || y >= screen.height()) continue;
      EXPECT_EQ(rgb_at(screen, x, y), pic[r][c]) << what << " at " << x << "," << y;
    }
}

bool near_colour(uint32_t got, uint32_t want, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((got >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

// A BMP SAVE IMAGE wrote: 24 bits a pixel, and every pixel equal to the
// screen's area at (x, y).
void expect_bmp_of_area(const QString& path, const QImage& screen, int x, int y, int w, int h) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QByteArray bytes = file.readAll();
  ASSERT_GE(bytes.size(), 54);
  EXPECT_EQ(bytes.left(2), QByteArray("BM"));
  EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24u) << "bits a pixel";
  const int row_bytes = (w * 3 + 3) / 4 * 4;
  EXPECT_EQ(bytes.size(), 54 + row_bytes * h);
  QImage saved = QImage::fromData(bytes, "BMP");
  ASSERT_EQ(saved.size(), QSize(w, h)) << path.toStdString();
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      ASSERT_EQ(rgb_at(saved, c, r), rgb_at(screen, x + c, y + r)) << path.toStdString() << " at " << c << "," << r;
}

TEST(ImageRunnerTest, PicturesLandAtTheirPlacesCutAtTheScreensEdges) {
  CaseRun run;
  run_case(QStringLiteral("image_load"), run);
  ASSERT_EQ(run.code, 0);
  ASSERT_EQ(run.screen.size(), QSize(320, 240));
  const QImage& s = run.screen;
  expect_pic_at(s, 0, 0, "BMP");
  // The PNG's half-transparent pixel keeps its colour: copied, not blended.
  expect_pic_at(s, 10, 0, "PNG");
  expect_pic_at(s, 60, 0, "PNG named .jpg");
  expect_pic_at(s, 70, 0, "PNG through LOAD BMP");
  expect_pic_at(s, -2, 100, "negative x");
  EXPECT_EQ(rgb_at(s, 2, 100), 0u);
  expect_pic_at(s, 100, -1, "negative y");
  EXPECT_EQ(rgb_at(s, 100, 2), 0u);
  expect_pic_at(s, 318, 238, "bottom right corner");
  expect_pic_at(s, 0, 50, "x left out");
  // Infinite and huge positions draw nothing; NaN ones are refused.
  for (int x = 0; x < 12; ++x) EXPECT_EQ(rgb_at(s, x, 5), 0u) << x;
  for (int y = 3; y < 50; ++y) EXPECT_EQ(rgb_at(s, 1, y), 0u) << y;
  // The JPEG: red on the left, blue on the right, within its losses.
  for (int y : {2, 8, 13}) {
    EXPECT_TRUE(near_colour(rgb_at(s, 24, y), 0xFF0000, 24)) << std::hex << rgb_at(s, 24, y);
    EXPECT_TRUE(near_colour(rgb_at(s, 46, y), 0x0000FF, 24)) << std::hex << rgb_at(s, 46, y);
  }
  EXPECT_EQ(rgb_at(s, 52, 8), 0u);
  EXPECT_EQ(rgb_at(s, 30, 16), 0u);
  // SAVE IMAGE of the whole screen, of an area clipped at the top left
  // (its size kept) and of one running off the bottom right.
  expect_bmp_of_area(run.drive + QStringLiteral("/whole.bmp"), s, 0, 0, 320, 240);
  expect_bmp_of_area(run.drive + QStringLiteral("/corner.bmp"), s, 0, 0, 30, 30);
  expect_bmp_of_area(run.drive + QStringLiteral("/edge.bmp"), s, 300, 230, 20, 10);
  // Nothing was written for the refused areas but the last, clipped one.
  expect_bmp_of_area(run.drive + QStringLiteral("/out.bmp"), s, 0, 0, 5, 5);
}

TEST(ImageRunnerTest, AMonochromePanelKeepsAPicturesColours) {
  CaseRun run;
  run_case(QStringLiteral("image_mono"), run);
  ASSERT_EQ(run.code, 0);
  ASSERT_EQ(run.screen.size(), QSize(84, 48));
  const QImage& s = run.screen;
  expect_pic_at(s, 0, 0, "BMP on N5110");
  // The BOX behind it went through the panel's colours: white.
  EXPECT_EQ(rgb_at(s, 5, 5), 0xFFFFFFu);
  // The 32 x 16 JPEG at (70, 40): its top left 14 x 8 pixels, all red.
  for (int y = 40; y < 48; ++y)
    for (int x = 70; x < 84; ++x) EXPECT_TRUE(near_colour(rgb_at(s, x, y), 0xFF0000, 24)) << x << "," << y;
  EXPECT_EQ(rgb_at(s, 69, 40), 0xFFFFFFu);
  expect_bmp_of_area(run.drive + QStringLiteral("/shot.bmp"), s, 0, 0, 84, 48);
  expect_bmp_of_area(run.drive + QStringLiteral("/part.bmp"), s, 2, 1, 3, 47);
}

}  // namespace
