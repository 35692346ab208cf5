#pragma once
#include <cstdint>
#include <QString>

namespace tarvelo {

// Files and folders of the PC as the environment uses them.

// Writes the text as UTF-8 through a temporary file that replaces the old
// one only when every byte is written.
bool save_text_file(const QString& path, const QString& text);
bool is_regular_file(const QString& path);
bool is_folder(const QString& path);
int64_t file_size_bytes(const QString& path);
QString absolute_file_path(const QString& path);
// The folder part and the name part of a path.
QString file_name_of(const QString& path);

// The user's folders; created when missing.
QString configuration_folder();
QString data_folder();
QString documents_folder();

QString clipboard_text();
void set_clipboard_text(const QString& text);

}  // namespace tarvelo
