#pragma once
#include <QByteArray>
#include <QString>

namespace tarvelo {

// Files larger than this are refused by every text reader.
constexpr qint64 max_text_file_bytes = 64LL * 1024 * 1024;

// Decodes a whole file's bytes by its byte-order mark: UTF-32 LE/BE, UTF-8,
// UTF-16 LE/BE; without a mark, UTF-8 when the bytes are valid UTF-8, else
// Windows-1252. Line ends are left as they are.
QString decode_text_bytes(const QByteArray& bytes);

QString decode_windows_1252(const QByteArray& bytes);
// Characters the code page lacks become "?".
QByteArray encode_windows_1252(const QString& text);

// CR LF and lone CR become LF.
QString normalise_line_ends(const QString& text);

// Reads a regular file of at most max_text_file_bytes; false otherwise.
bool read_file_bytes(const QString& path, QByteArray& bytes);

}  // namespace tarvelo
