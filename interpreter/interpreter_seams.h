#pragma once
#include <QString>

namespace tarvelo {

// Entry points of interpreter features that are not built yet; each refuses
// with the not-simulated message until its own file replaces it.
void prompt_command(const QString& keyword, const QString& rest);
void struct_command(const QString& rest);
void var_command(const QString& rest);
void longstring_command(const QString& rest);
void sort_command(const QString& rest);
void math_command(const QString& rest);
void input_from_file(const QString& rest, int line_mode);
void open_command(const QString& rest);
void close_command(const QString& rest);
void seek_command(const QString& rest);

}  // namespace tarvelo
