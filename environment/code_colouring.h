#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>

namespace tarvelo {

// Upper-case word -> style 4 (command keyword) or 5 (function keyword).
extern QHash<QString, int> keyword_classes;

// The fixed command words and the language's other reserved words,
// "|"-separated: all of them colour as commands.
QString keyword_colour_list();

// Fills keyword_classes from the fixed lists and the chosen board's lists,
// a later entry replacing an earlier one.
void fill_keyword_classes();

// A-Z, a-z, 0-9, "_" and ".".
bool is_editor_word_char(int character);

// The style of every byte of one line's UTF-8 text (without its line end).
QByteArray mmbasic_line_styles(const QByteArray& line);

void reset_code_colouring();

}  // namespace tarvelo
