// SAVE IMAGE's writes and the picture decoding LOAD IMAGE relies on, on a
// drive folder of the test's own. The pixels a whole program draws and
// writes are tests/environment/image_runner_test's.

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include "hardware/display.h"
#include "hardware/drive.h"
#include "hardware/images.h"
#include "interpreter/run_fixture.h"
#include "interpreter/statement_message.h"
#include "platform/files.h"

using namespace tarvelo;
using tarvelo_test::statement_message;

namespace {

struct ImagesTest : tarvelo_test::RunFixture {
  QTemporaryDir disk;
  void SetUp() override {
    RunFixture::SetUp();
    ASSERT_TRUE(disk.isValid());
    drive_folder = disk.path() + u'/';
    reset_drive_state();
    reset_display();
    select_display_panel(QStringLiteral("ST7735S"), QString());  // 160 x 80
  }
  void TearDown() override {
    file_write_limit = -1;
    reset_display();
    drive_folder.clear();
    RunFixture::TearDown();
  }
  QByteArray read(const QString& name) {
    QFile file(disk.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
};

TEST_F(ImagesTest, ASaveThatCannotBeWrittenWholeKeepsTheOldFile) {
  {
    QFile old(disk.filePath(QStringLiteral("shot.bmp")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old picture");
  }
  file_write_limit = 100;
  EXPECT_EQ(statement_message(QStringLiteral("SAVE IMAGE \"shot\"")), "Cannot write shot.bmp");
  EXPECT_EQ(read(QStringLiteral("shot.bmp")), QByteArray("the old picture"));
  file_write_limit = -1;
  screen_fill_box(0, 0, 160, 80, 0x336699);
  EXPECT_EQ(statement_message(QStringLiteral("SAVE IMAGE \"shot\"")), "");
  const QByteArray bytes = read(QStringLiteral("shot.bmp"));
  EXPECT_EQ(bytes.size(), 54 + 160 * 3 * 80);
  EXPECT_EQ(QImage::fromData(bytes, "BMP").pixel(159, 79) & 0xFFFFFF, 0x336699u);
}

// A picture of the given format and size, as Qt writes it.
QByteArray picture_bytes(const char* format, int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(0xFF204060u);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

TEST_F(ImagesTest, OnlyBmpJpegAndPngAreDecodedWhateverTheName) {
  struct Row {
    const char* format;
    int expected;
  } rows[] = {{"BMP", picture_decoded}, {"PNG", picture_decoded}, {"JPG", picture_decoded},
              {"PPM", picture_unreadable}, {"XPM", picture_unreadable}, {"ICO", picture_unreadable}};
  for (const Row& row : rows) {
    QImage picture;
    const QByteArray bytes = picture_bytes(row.format, 5, 4);
    ASSERT_FALSE(bytes.isEmpty()) << row.format;
    EXPECT_EQ(decode_picture(bytes, picture), row.expected) << row.format;
    if (row.expected == picture_decoded) {
      EXPECT_EQ(picture.size(), QSize(5, 4)) << row.format;
    }
  }
  QImage picture;
  EXPECT_EQ(decode_picture(QByteArray(), picture), picture_unreadable);
  EXPECT_EQ(decode_picture(picture_bytes("PNG", 5, 4).left(40), picture), picture_unreadable);
}

uint32_t crc32_of(const QByteArray& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  return ~crc;
}

void put_big_endian(QByteArray& out, uint32_t v) {
  for (int shift : {24, 16, 8, 0}) out.append(static_cast<char>((v >> shift) & 0xFF));
}

// A PNG whose header claims w x h pixels, with the pixels of a few only.
QByteArray png_header_only(uint32_t w, uint32_t h) {
  QByteArray ihdr("IHDR");
  put_big_endian(ihdr, w);
  put_big_endian(ihdr, h);
  ihdr.append("\x08\x02\x00\x00\x00", 5);
  QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
  put_big_endian(bytes, 13);
  bytes += ihdr;
  put_big_endian(bytes, crc32_of(ihdr));
  // A few pixels' data: the reader wants to see where the pixels begin.
  QByteArray idat = QByteArray("IDAT") + qCompress(QByteArray(10, '\0')).mid(4);
  put_big_endian(bytes, static_cast<uint32_t>(idat.size() - 4));
  bytes += idat;
  put_big_endian(bytes, crc32_of(idat));
  bytes.append("\x00\x00\x00\x00IEND\xAE\x42\x60\x82", 12);
  return bytes;
}

TEST_F(ImagesTest, ThePicturesSizeIsReadFromItsHeaderBeforeDecoding) {
  QImage picture;
  EXPECT_EQ(decode_picture(picture_bytes("PNG", 16384, 1), picture), picture_decoded);
  EXPECT_EQ(picture.width(), 16384);
  struct Row {
    uint32_t w, h;
  } too_large[] = {{16385, 1}, {1, 16385}, {8193, 8192}, {1000000, 1000000}};
  for (const Row& row : too_large)
    EXPECT_EQ(decode_picture(png_header_only(row.w, row.h), picture), picture_too_large) << row.w << " x " << row.h;
  // A header the PNG reader itself finds invalid tells no size: refused all
  // the same, as no picture.
  EXPECT_EQ(decode_picture(png_header_only(0x7FFFFFFF, 0x7FFFFFFF), picture), picture_unreadable);
  // Within the limits the missing pixels make it unreadable, not too large.
  EXPECT_EQ(decode_picture(png_header_only(64, 64), picture), picture_unreadable);
}

}  // namespace
