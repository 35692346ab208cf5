#pragma once
#include <QFont>
#include <QString>

namespace tarvelo {

// A font as the environment stores it: a name, a size in points and the two
// styles that are kept.
struct FontSpec {
  QString name;
  int size = 10;
  int bold = 0;
  int italic = 0;
};

// The family to use for a font name: names of the fonts the program was
// designed with map onto families present here ("Consolas" onto a
// monospaced one, "Segoe UI" onto a sans-serif one, "Arial Narrow" onto a
// narrow sans-serif one).
QString font_family_for(const QString& name);
QFont make_font(const FontSpec& spec);
// Sizes outside 6 to 72 points become 10.
int valid_font_size(int size);

}  // namespace tarvelo
