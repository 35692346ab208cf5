#pragma once
#include <QString>

namespace tarvelo {

// JSON$'s lookup: one value out of a JSON text along a path of member
// names, "." separators and "[n]" indexes (from 0), found by walking the
// text once; nothing is parsed into a document. Positions are 1-based.

// The value the path leads to: a string decoded, anything else (numbers,
// true, false, null, objects, arrays) as its raw text; at most 255
// characters; "" when the path leads nowhere or the text is not JSON there.
QString json_lookup(const QString& json, const QString& path);

// The first position at or after pos that is not a space, TAB, LF or CR
// (the length + 1 at the end).
qsizetype json_skip_blanks(const QString& text, qsizetype pos);

// The string whose opening double quote is at pos, its escapes decoded, up
// to the closing quote or the end of the text.
QString json_decode_string(const QString& text, qsizetype pos);

// The position just after the value that begins at pos (after blanks);
// never past the length + 1.
qsizetype json_value_end(const QString& text, qsizetype pos);

}  // namespace tarvelo
