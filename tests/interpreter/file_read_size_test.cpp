// Found by fuzzing the file readers: every read reserved the whole size
// limit (64 MB) for any file, however small.
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include "interpreter/text_files.h"

using namespace tarvelo;

namespace {

TEST(FileReadSize, ASmallFileTakesMemoryForItsOwnSizeOnly) {
  QTemporaryDir dir;
  QString path = dir.filePath("small.bas");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("PRINT 1\n");
  f.close();
  QByteArray bytes;
  ASSERT_TRUE(read_file_bytes(path, bytes));
  EXPECT_EQ(bytes, QByteArray("PRINT 1\n"));
  EXPECT_LT(bytes.capacity(), 4096);
}

TEST(FileReadSize, AFileExactlyAtTheLimitIsReadWhole) {
  QTemporaryDir dir;
  QString path = dir.filePath("limit.txt");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_TRUE(f.resize(max_text_file_bytes));
  f.close();
  QByteArray bytes;
  ASSERT_TRUE(read_file_bytes(path, bytes));
  EXPECT_EQ(bytes.size(), max_text_file_bytes);
}

}  // namespace
