// The statement scanner: the shared cursor every handler and the evaluator
// read their input through, and the small text helpers built on the same
// character classes. Evaluation itself lives in the evaluator.

#include "interpreter/scanner.h"
#include "interpreter/errors.h"
#include "interpreter/evaluator.h"
#include "interpreter/numeric.h"

namespace tarvelo {

static QString scan_owned;
const QString* scan_source = &scan_owned;
int64_t scan_pos = 1;
int64_t scan_len = 0;

ScanState save_scan() {
  if (scan_source == &scan_owned) return {scan_source, scan_owned, scan_pos, scan_len};
  return {scan_source, QString(), scan_pos, scan_len};
}

// The same buffer and size is the same text: taking it again would only
// count references.
static void take_scan_text(const QString& text) {
  if (scan_owned.constData() != text.constData() || scan_owned.size() != text.size()) scan_owned = text;
  scan_source = &scan_owned;
}

void restore_scan(const ScanState& state) {
  if (state.source == &scan_owned)
    take_scan_text(state.owned);
  else
    scan_source = state.source;
  scan_pos = state.pos;
  scan_len = state.len;
}

void borrow_scan_text(const QString& text) {
  scan_source = &text;
  scan_pos = 1;
  scan_len = text.size();
}

void own_scan_text() {
  if (scan_source != &scan_owned) take_scan_text(*scan_source);
}

bool starts_with_digit(const QString& text) {
  return !text.isEmpty() && text[0] >= u'0' && text[0] <= u'9';
}

static inline char16_t ascii_upper(char16_t u) { return u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - 32) : u; }

static inline QChar char_at(int64_t pos) {
  return pos >= 1 && pos <= scan_len ? scan_text().at(pos - 1) : QChar();
}

void set_scan_text(const QString& text) {
  // A text in the storage scanned already stays as it is, borrowed or not:
  // a borrowed text's holder outlives this use too.
  if (scan_source->constData() != text.constData() || scan_source->size() != text.size()) take_scan_text(text);
  scan_pos = 1;
  scan_len = text.size();
}

bool accept_token(const QString& token) {
  skip_blanks();
  int64_t n = token.size();
  if (scan_pos + n - 1 > scan_len) return false;
  if (QStringView(scan_text()).mid(scan_pos - 1, n) != token) return false;
  scan_pos += n;
  return true;
}

bool accept_token(char token) {
  skip_blanks();
  if (scan_pos > scan_len || scan_text().at(scan_pos - 1) != QLatin1Char(token)) return false;
  ++scan_pos;
  return true;
}

// Keywords are ASCII, so they are matched folding ASCII letters only, in
// place: this runs for every keyword a statement or an operator looks for.
bool text_is_keyword(QStringView text, QStringView word) {
  if (text.size() != word.size()) return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    char16_t a = text[i].unicode(), b = word[i].unicode();
    if (a != b && (a > 0x7f || b > 0x7f || ascii_upper(a) != ascii_upper(b))) return false;
  }
  return true;
}

bool accept_keyword(const QString& word) {
  skip_blanks();
  int64_t n = word.size();
  if (scan_pos + n - 1 > scan_len) return false;
  if (!text_is_keyword(QStringView(scan_text()).mid(scan_pos - 1, n), word)) return false;
  if (is_name_char(char_at(scan_pos + n))) return false;
  scan_pos += n;
  return true;
}

QString read_name() {
  skip_blanks();
  int64_t start = scan_pos;
  if (!is_name_start_char(char_at(scan_pos))) return QString();
  while (scan_pos <= scan_len && is_name_char(scan_text().at(scan_pos - 1))) ++scan_pos;
  QChar c = char_at(scan_pos);
  if (c == u'%' || c == u'!' || c == u'$') ++scan_pos;
  // Names are ASCII, so upper case is a fixed offset; toUpper's Unicode
  // tables were the costliest step of every name of every statement
  // (bench/RESULTS.md, "Where the time goes": 5,800 to 3,600 instructions a
  // statement with the statement heads step).
  qsizetype n = static_cast<qsizetype>(scan_pos - start);
  QString name(n, Qt::Uninitialized);
  const QChar* from = scan_text().constData() + (start - 1);
  QChar* to = name.data();
  for (qsizetype i = 0; i < n; ++i) {
    to[i] = QChar(ascii_upper(from[i].unicode()));
  }
  return name;
}

bool at_end_of_statement() {
  skip_blanks();
  return scan_pos > scan_len;
}

QString rest_of_statement() {
  if (scan_pos > scan_len) return QString();
  return scan_text().mid(scan_pos - 1).trimmed();
}

void raise_syntax_error() {
  if (error_flag) return;
  skip_blanks();
  if (scan_pos > scan_len) return;
  raise_error(QStringLiteral("Syntax error near '") + scan_text().mid(scan_pos - 1) + QStringLiteral("'"));
}

bool read_optional_int_argument(int64_t& out) {
  skip_blanks();
  if (scan_pos > scan_len || error_flag) return false;
  if (!accept_token(',')) return false;
  QChar c = peek_char();
  if (c == u',' || c.isNull()) return false;
  double value = evaluate_number();
  if (error_flag) return false;
  int64_t n = rounded_integer(value);
  if (error_flag) return false;
  out = n;
  return true;
}

static bool is_ascii_text(QStringView text) {
  for (QChar c : text)
    if (c.unicode() > 0x7f) return false;
  return true;
}

// A single-line IF runs this on its whole statement every time, so an ASCII
// word is compared in place, folding ASCII letters only (names and keywords
// are ASCII); positions then stay those of the text itself.
static int64_t find_ascii_word(QStringView t, QStringView w) {
  const int64_t n = t.size(), m = w.size();
  const char16_t first = ascii_upper(w[0].unicode());
  bool in_string = false;
  for (int64_t i = 0; i < n; ++i) {
    const char16_t u = t[i].unicode();
    if (u == u'"') {
      in_string = !in_string;
      continue;
    }
    if (in_string || ascii_upper(u) != first || i + m > n) continue;
    int64_t k = 1;
    while (k < m && ascii_upper(t[i + k].unicode()) == ascii_upper(w[k].unicode())) ++k;
    if (k < m) continue;
    if (i > 0 && is_name_char(t[i - 1])) continue;
    if (i + m < n && is_name_char(t[i + m])) continue;
    return i + 1;
  }
  return 0;
}

int64_t find_whole_word(const QString& text, const QString& word) {
  if (!word.isEmpty() && is_ascii_text(word)) return find_ascii_word(text, word);
  QString t = text.toUpper();
  QString w = word.toUpper();
  int64_t n = t.size(), m = w.size();
  bool in_string = false;
  for (int64_t i = 0; i < n; ++i) {
    if (t[i] == u'"') {
      in_string = !in_string;
      continue;
    }
    if (in_string) continue;
    if (i + m > n || QStringView(t).mid(i, m) != w) continue;
    if (i > 0 && is_name_char(t[i - 1])) continue;
    if (i + m < n && is_name_char(t[i + m])) continue;
    return i + 1;
  }
  return 0;
}

bool is_single_bracket_group(const QString& text) {
  if (text.isEmpty() || text[0] != u'(') return false;
  int depth = 0;
  bool in_string = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c == u'"') in_string = !in_string;
    if (in_string) continue;
    if (c == u'(') ++depth;
    else if (c == u')') {
      --depth;
      if (depth == 0) return i == text.size() - 1;
    }
  }
  return false;
}

void reset_scanner() { set_scan_text(QString()); }

}  // namespace tarvelo
