// Text decoding for every file Tarvelo reads: byte-order marks, the UTF-8
// test for files without one, and the Windows-1252 code page, written out
// here so that no system locale changes what a file reads as. The bytes
// themselves come from platform/files.

#include "interpreter/text_files.h"
#include "interpreter/program.h"
#include "platform/files.h"
#include <QStringDecoder>

namespace tarvelo {

// 0x80 to 0x9F; the rest of the page equals Latin-1. Unassigned bytes map to
// the C1 control of the same value, as Windows does.
static const char16_t windows_1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decode_windows_1252(const QByteArray& bytes) {
  QString out;
  out.resize(bytes.size());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    out[i] = QChar(b >= 0x80 && b <= 0x9F ? windows_1252_high[b - 0x80] : char16_t(b));
  }
  return out;
}

QByteArray encode_windows_1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (QChar c : text) {
    char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.append(static_cast<char>(u));
      continue;
    }
    char found = '?';
    for (int i = 0; i < 32; ++i)
      if (windows_1252_high[i] == u) found = static_cast<char>(0x80 + i);
    out.append(found);
  }
  return out;
}

static bool starts_with(const QByteArray& bytes, std::initializer_list<unsigned char> mark) {
  if (bytes.size() < static_cast<qsizetype>(mark.size())) return false;
  qsizetype i = 0;
  for (unsigned char m : mark)
    if (static_cast<unsigned char>(bytes[i++]) != m) return false;
  return true;
}

static QString decode_with(QStringConverter::Encoding encoding, const QByteArray& body) {
  QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
  return decoder.decode(body);
}

QString decode_text_bytes(const QByteArray& bytes) {
  // UTF-32 LE begins with the UTF-16 LE mark, so it is tested first.
  if (starts_with(bytes, {0xFF, 0xFE, 0x00, 0x00})) return decode_with(QStringConverter::Utf32LE, bytes.mid(4));
  if (starts_with(bytes, {0x00, 0x00, 0xFE, 0xFF})) return decode_with(QStringConverter::Utf32BE, bytes.mid(4));
  if (starts_with(bytes, {0xEF, 0xBB, 0xBF})) return decode_with(QStringConverter::Utf8, bytes.mid(3));
  if (starts_with(bytes, {0xFF, 0xFE})) return decode_with(QStringConverter::Utf16LE, bytes.mid(2));
  if (starts_with(bytes, {0xFE, 0xFF})) return decode_with(QStringConverter::Utf16BE, bytes.mid(2));
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (!utf8.hasError()) return text;
  return decode_windows_1252(bytes);
}

QString normalise_line_ends(const QString& text) {
  QString out = text;
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(u'\r', u'\n');
  return out;
}

bool read_file_bytes(const QString& path, QByteArray& bytes) {
  return read_whole_file(path, max_text_file_bytes, bytes);
}

QString read_text_file(const QString& path, int& loaded) {
  loaded = 0;
  QByteArray bytes;
  if (!read_file_bytes(path, bytes)) return QString();
  loaded = 1;
  return normalise_line_ends(decode_text_bytes(bytes));
}

int64_t count_text_lines(const QString& text) {
  if (text.isEmpty()) return 0;
  int64_t n = text.count(u'\n');
  return text.endsWith(u'\n') ? n : n + 1;
}

}  // namespace tarvelo
