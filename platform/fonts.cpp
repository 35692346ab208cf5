// Fonts: the alias table from the font names the environment uses to the
// families installed on this desktop, and QFont from a stored font.

#include "platform/fonts.h"
#include <QFontDatabase>
#include <QGuiApplication>

namespace tarvelo {

struct FontAlias {
  const char* name;
  const char* families[4];
  QFont::StyleHint hint;
};

// Each entry lists its families in order of preference, the named font first, so a desktop that
// has it keeps it. The second family also serves when no application runs, so it must be filled
// in.
static const FontAlias font_aliases[] = {
    {"Consolas", {"Consolas", "DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono"}, QFont::Monospace},
    {"Courier New", {"Courier New", "Liberation Mono", "DejaVu Sans Mono", "Noto Sans Mono"}, QFont::Monospace},
    {"Segoe UI", {"Segoe UI", "DejaVu Sans", "Liberation Sans", "Noto Sans"}, QFont::SansSerif},
    {"Arial Narrow", {"Arial Narrow", "Liberation Sans Narrow", "DejaVu Sans Condensed", "Nimbus Sans Narrow"},
     QFont::SansSerif},
};

static bool family_present(const QString& family) {
  // QFontDatabase needs a running QGuiApplication, so without one no family counts as present.
  if (!QGuiApplication::instance()) return false;
  return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QString font_family_for(const QString& name) {
  for (const FontAlias& alias : font_aliases) {
    if (name.compare(QLatin1String(alias.name), Qt::CaseInsensitive) != 0) continue;
    for (const char* family : alias.families)
      if (family_present(QLatin1String(family))) return QLatin1String(family);
    // Without an application "Segoe UI" gives "DejaVu Sans" unchecked; with one but none of the
    // four installed, the desktop's own font is taken below.
    if (!QGuiApplication::instance()) return QLatin1String(alias.families[1]);
    return QFontDatabase::systemFont(alias.hint == QFont::Monospace ? QFontDatabase::FixedFont
                                                                   : QFontDatabase::GeneralFont)
        .family();
  }
  return name;
}

// A size out of range does not move to the nearest bound: 73 gives 10, not 72.
int valid_font_size(int size) { return size >= 6 && size <= 72 ? size : 10; }

QFont make_font(const FontSpec& spec) {
  QFont font(font_family_for(spec.name), valid_font_size(spec.size));
  // The hint follows the name asked for, not the family found.
  for (const FontAlias& alias : font_aliases)
    if (spec.name.compare(QLatin1String(alias.name), Qt::CaseInsensitive) == 0) font.setStyleHint(alias.hint);
  font.setBold(spec.bold != 0);
  font.setItalic(spec.italic != 0);
  return font;
}

}  // namespace tarvelo
