#pragma once
#include <QByteArray>
#include <QString>

namespace tarvelo {

// Texts going to and coming from a real Pico: its console speaks the
// Windows-1252 code page and sends terminal codes among its text.

// Drops terminal control sequences and control characters (CR, LF and TAB
// stay), then makes CR LF and lone CR into LF.
QString clean_pico_text(const QString& text);
// The received bytes as text: NULs dropped, the rest decoded as Windows-1252.
QString pico_bytes_to_text(const QByteArray& bytes);
// The index of the first character the code page cannot carry, or -1.
qsizetype first_character_outside_code_page(const QString& text);
// "Line N holds X, which the Pico's code page cannot carry: nothing was
// sent" for the first such character of the program, or the empty text.
QString code_page_refusal(const QString& program);

}  // namespace tarvelo
