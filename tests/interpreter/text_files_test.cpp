/*
 * Checks how text files become program text and how Windows-1252 is encoded again. Bytes are
 * written to a temporary folder and read back through read_text_file, which returns the text and
 * reports success in loaded. Because an empty file and a refused one both give an empty text,
 * loaded is the only way to tell them apart.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "interpreter/program.h"
#include "interpreter/text_files.h"

using namespace tarvelo;

namespace {

// Reuses one file name: opening with WriteOnly empties the file, so no bytes of an earlier row
// remain.
QString write_bytes(const QTemporaryDir& dir, const QByteArray& bytes) {
  QString path = dir.filePath("file.txt");
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  f.close();
  return path;
}

TEST(TextFiles, EveryMarkAndTheMarklessFormsDecode) {
  const QString expected = QString::fromUtf8("Grüße €\nline 2\n");
  struct Row { const char* name; QByteArray bytes; };
  // The lengths are given because the marks of UTF-32 contain zero bytes. The little-endian one
  // begins with the UTF-16 mark FF FE, so the longer mark has to be tried first.
  QByteArray utf16le("\xFF\xFE", 2), utf16be("\xFE\xFF", 2), utf32le("\xFF\xFE\0\0", 4), utf32be("\0\0\xFE\xFF", 4);
  for (QChar c : QString::fromUtf8("Grüße €\r\nline 2\r\n")) {
    char16_t u = c.unicode();
    utf16le.append(char(u & 0xFF)).append(char(u >> 8));
    utf16be.append(char(u >> 8)).append(char(u & 0xFF));
    utf32le.append(char(u & 0xFF)).append(char(u >> 8)).append('\0').append('\0');
    utf32be.append('\0').append('\0').append(char(u >> 8)).append(char(u & 0xFF));
  }
  // The line ends differ between rows, yet CR, LF and CR LF must each come out as one LF. FC and
  // DF are not valid UTF-8 here, which leads to Windows-1252.
  const Row rows[] = {
      {"utf8 mark", QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Grüße €\r\nline 2\n").toUtf8()},
      {"utf8 without mark", QString::fromUtf8("Grüße €\rline 2\n").toUtf8()},
      {"windows-1252", QByteArray("Gr\xFC\xDF" "e \x80\nline 2\n")},
      {"utf16 le", utf16le},
      {"utf16 be", utf16be},
      {"utf32 le", utf32le},
      {"utf32 be", utf32be},
  };
  QTemporaryDir dir;
  for (const Row& row : rows) {
    int loaded = 0;
    QString text = read_text_file(write_bytes(dir, row.bytes), loaded);
    EXPECT_EQ(loaded, 1) << row.name;
    EXPECT_EQ(text, expected) << row.name;
  }
}

TEST(TextFiles, AnEmptyFileLoadsAsTheEmptyText) {
  QTemporaryDir dir;
  int loaded = 0;
  EXPECT_EQ(read_text_file(write_bytes(dir, QByteArray()), loaded), QString());
  EXPECT_EQ(loaded, 1);
}

TEST(TextFiles, RefusesWhatIsNotARegularFile) {
  QTemporaryDir dir;
  // Starts at 1, so a 0 afterwards was really set by the call.
  int loaded = 1;
  EXPECT_EQ(read_text_file(dir.path(), loaded), QString());
  EXPECT_EQ(loaded, 0);
  loaded = 1;
  read_text_file(dir.filePath("missing.bas"), loaded);
  EXPECT_EQ(loaded, 0);
  loaded = 1;
  read_text_file(QString(), loaded);
  EXPECT_EQ(loaded, 0);
}

TEST(TextFiles, RefusesFilesOverTheSizeLimit) {
  QTemporaryDir dir;
  QString path = dir.filePath("big.txt");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Gives the file its size without building the content in memory.
  ASSERT_TRUE(f.resize(max_text_file_bytes + 1));
  f.close();
  int loaded = 1;
  EXPECT_EQ(read_text_file(path, loaded), QString());
  EXPECT_EQ(loaded, 0);
}

TEST(TextFiles, Windows1252RoundTripsItsOwnCharacters) {
  QByteArray all;
  // Covers the bytes 1 to 255, including those to which Windows-1252 assigns no character.
  for (int b = 1; b < 256; ++b) all.append(char(b));
  EXPECT_EQ(encode_windows_1252(decode_windows_1252(all)), all);
  // The arrow has no byte in Windows-1252 and becomes a question mark.
  EXPECT_EQ(encode_windows_1252(QString::fromUtf8("€→")), QByteArray("\x80?"));
}

}  // namespace
