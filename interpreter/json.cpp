// JSON$'s lookup over a JSON text: a walk along the path that skips the
// values it does not need with a scanner that only knows where a value
// ends. Nesting is counted, never recursed into, so no text is too deep;
// every position stays within the text. The long-string argument is read
// by array_functions.
//
// Caches: none.

#include "interpreter/json.h"
#include <algorithm>
#include <cstdint>

namespace tarvelo {

constexpr qsizetype json_result_limit = 255;

// The character at 1-based pos; QChar() outside the text.
static QChar char_at(const QString& text, qsizetype pos) {
  return pos >= 1 && pos <= text.size() ? text[pos - 1] : QChar();
}

static bool is_json_blank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

qsizetype json_skip_blanks(const QString& text, qsizetype pos) {
  if (pos < 1) pos = 1;
  while (pos <= text.size() && is_json_blank(text[pos - 1])) ++pos;
  return pos;
}

// pos is at an opening double quote: the position after the closing one
// (a backslash skips the character after it), or the length + 1.
static qsizetype string_end(const QString& text, qsizetype pos) {
  const qsizetype length = text.size();
  for (++pos; pos <= length; ++pos) {
    const QChar c = text[pos - 1];
    if (c == u'\\') {
      ++pos;
    } else if (c == u'"') {
      return pos + 1;
    }
  }
  return length + 1;
}

qsizetype json_value_end(const QString& text, qsizetype pos) {
  const qsizetype length = text.size();
  pos = json_skip_blanks(text, pos);
  if (pos > length) return length + 1;
  const QChar first = text[pos - 1];
  if (first == u'"') return string_end(text, pos);
  if (first == u'{' || first == u'[') {
    // The kinds of bracket are not matched: depth alone ends the value.
    int64_t depth = 0;
    while (pos <= length) {
      const QChar c = text[pos - 1];
      if (c == u'"') {
        pos = string_end(text, pos);
        continue;
      }
      if (c == u'{' || c == u'[') {
        ++depth;
      } else if ((c == u'}' || c == u']') && --depth == 0) {
        return pos + 1;
      }
      ++pos;
    }
    return length + 1;
  }
  while (pos <= length) {
    const QChar c = text[pos - 1];
    if (c == u',' || c == u'}' || c == u']' || is_json_blank(c)) break;
    ++pos;
  }
  return pos;
}

static int hex_digit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

// The four hexadecimal digits after pos as one UTF-16 unit; -1 when they
// are not all there.
static int unicode_escape(const QString& text, qsizetype pos) {
  int unit = 0;
  for (qsizetype k = 1; k <= 4; ++k) {
    const int digit = hex_digit(char_at(text, pos + k));
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

QString json_decode_string(const QString& text, qsizetype pos) {
  QString decoded;
  const qsizetype length = text.size();
  for (++pos; pos <= length; ++pos) {
    const QChar c = text[pos - 1];
    if (c == u'"') break;
    if (c != u'\\') {
      decoded += c;
      continue;
    }
    if (++pos > length) break;
    const QChar escaped = text[pos - 1];
    switch (escaped.unicode()) {
      case u'n': decoded += u'\n'; break;
      case u'r': decoded += u'\r'; break;
      case u't': decoded += u'\t'; break;
      case u'b': decoded += QChar(8); break;
      case u'f': decoded += QChar(12); break;
      case u'u': {
        // Surrogate pairs stay two units, as they are written.
        const int unit = unicode_escape(text, pos);
        if (unit < 0) {
          decoded += escaped;
        } else {
          decoded += QChar(static_cast<char16_t>(unit));
          pos += 4;
        }
        break;
      }
      default: decoded += escaped; break;
    }
  }
  return decoded;
}

// The n of an index step: decimal digits with an optional "-"; 0 when it
// is empty or not a number, saturated when it is too long to hold.
static int64_t index_number(QStringView digits) {
  digits = digits.trimmed();
  bool negative = false;
  if (digits.startsWith(u'-')) {
    negative = true;
    digits = digits.sliced(1);
  }
  if (digits.isEmpty()) return 0;
  int64_t n = 0;
  for (QChar c : digits) {
    if (c < u'0' || c > u'9') return 0;
    if (n < INT64_MAX / 10) n = n * 10 + (c.unicode() - u'0');
    else n = INT64_MAX;
  }
  return negative ? -n : n;
}

// The value at pos, the path used up.
static QString value_text(const QString& json, qsizetype pos) {
  pos = json_skip_blanks(json, pos);
  if (char_at(json, pos) == u'"') return json_decode_string(json, pos).left(json_result_limit);
  const qsizetype end = json_value_end(json, pos);
  QString raw = json.mid(pos - 1, end - pos);
  qsizetype first = 0, last = raw.size();
  while (first < last && raw[first] == u' ') ++first;
  while (last > first && raw[last - 1] == u' ') --last;
  return raw.mid(first, std::min(last - first, json_result_limit));
}

// Steps from the "[" of an array at pos to its element n; 0 when it has
// none (or the text is not an array there).
static qsizetype array_element(const QString& json, qsizetype pos, int64_t n) {
  if (n < 0 || char_at(json, pos) != u'[') return 0;
  ++pos;
  for (int64_t k = 0; k < n; ++k) {
    pos = json_skip_blanks(json, json_value_end(json, pos));
    if (char_at(json, pos) != u',') return 0;
    ++pos;
  }
  pos = json_skip_blanks(json, pos);
  return char_at(json, pos) == u']' ? 0 : pos;
}

// Steps from the "{" of an object at pos to the value of its first member
// named key; 0 when it has none (or the text is not an object there).
static qsizetype object_member(const QString& json, qsizetype pos, const QString& key) {
  if (char_at(json, pos) != u'{') return 0;
  ++pos;
  for (;;) {
    pos = json_skip_blanks(json, pos);
    if (char_at(json, pos) != u'"') return 0;
    const QString name = json_decode_string(json, pos);
    pos = json_skip_blanks(json, string_end(json, pos));
    if (char_at(json, pos) != u':') return 0;
    ++pos;
    if (name == key) return pos;
    pos = json_skip_blanks(json, json_value_end(json, pos));
    if (char_at(json, pos) != u',') return 0;
    ++pos;
  }
}

QString json_lookup(const QString& json, const QString& path) {
  qsizetype json_pos = 1, path_pos = 1;
  const qsizetype path_length = path.size();
  // Every pass takes at least one character of the path.
  while (path_pos <= path_length) {
    json_pos = json_skip_blanks(json, json_pos);
    const QChar step = path[path_pos - 1];
    if (step == u'.') {
      ++path_pos;
      continue;
    }
    if (step == u'[') {
      const qsizetype close = path.indexOf(u']', path_pos);
      if (close < 0) return QString();
      const int64_t n = index_number(QStringView(path).sliced(path_pos, close - path_pos));
      path_pos = close + 2;
      json_pos = array_element(json, json_pos, n);
    } else {
      qsizetype key_end = path_pos;
      while (key_end <= path_length && path[key_end - 1] != u'.' && path[key_end - 1] != u'[') ++key_end;
      const QString key = path.mid(path_pos - 1, key_end - path_pos);
      path_pos = key_end;
      json_pos = object_member(json, json_pos, key);
    }
    if (json_pos == 0) return QString();
  }
  return value_text(json, json_pos);
}

}  // namespace tarvelo
