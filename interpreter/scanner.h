#pragma once
#include <cstddef>
#include <cstdint>
#include <QString>

namespace tarvelo {

// One cursor over the text of one statement, shared by every reader. Code
// that scans another text in the middle saves and restores the scan.
//
// The text is either the scanner's own share of it or one borrowed from a
// holder that keeps it alive and unchanged: the statements of the program
// and their heads, which are switched to for every statement, where taking
// a share would count references atomically each time.
extern const QString* scan_source;
extern int64_t scan_pos;  // 1-based; scan_len + 1 means used up
extern int64_t scan_len;

inline const QString& scan_text() { return *scan_source; }

// A borrowed text is saved by its address: states are restored while the
// statement that saved them runs, and its text lives as long.
struct ScanState {
  const QString* source;
  QString owned;
  int64_t pos;
  int64_t len;
};
ScanState save_scan();
void restore_scan(const ScanState& state);

// These few run for every character and operand the evaluator looks at, so
// they are inline.
inline bool is_blank(QChar c) { return c == u' ' || c == u'\t'; }

inline bool is_name_start_char(QChar c) {
  char16_t u = c.unicode();
  return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_';
}

inline bool is_name_char(QChar c) {
  char16_t u = c.unicode();
  return is_name_start_char(c) || (u >= u'0' && u <= u'9') || u == u'.';
}

bool starts_with_digit(const QString& text);

// Equal strings, told apart without comparing when they share storage, as
// the copies of one name or statement a run passes around mostly do.
inline bool same_string(const QString& a, const QString& b) {
  return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

// Scans text from its start, keeping a share of it.
void set_scan_text(const QString& text);
// Scans text from its start without a share: text must stay alive and
// unchanged for as long as the scan, or a state saved from it, is read.
void borrow_scan_text(const QString& text);
// Takes a share of a borrowed text, so the scan outlives its holder.
void own_scan_text();
// The same when the borrowed text lies within the object at begin, which
// is about to go.
inline void own_scan_text_within(const void* begin, size_t size) {
  const char* at = reinterpret_cast<const char*>(scan_source);
  const char* from = static_cast<const char*>(begin);
  if (at >= from && at < from + size) own_scan_text();
}

inline void skip_blanks() {
  const QChar* text = scan_source->constData();
  while (scan_pos <= scan_len && is_blank(text[scan_pos - 1])) ++scan_pos;
}

// The next character after blanks, not consumed; QChar() at the end.
inline QChar peek_char() {
  skip_blanks();
  return scan_pos >= 1 && scan_pos <= scan_len ? scan_source->constData()[scan_pos - 1] : QChar();
}
// Whether the next character is the ASCII letter upper in either case:
// operators are probed on every operand at every level, and this rules most
// of them out before a keyword is compared.
inline bool starts_word_with(char16_t upper) {
  QChar c = peek_char();
  return c == QChar(upper) || c == QChar(upper + 32);
}

bool accept_token(const QString& token);
bool accept_token(char token);
bool accept_keyword(const QString& word);
// Whether text is word, ASCII letters in either case (keywords are ASCII).
bool text_is_keyword(QStringView text, QStringView word);
QString read_name();
bool at_end_of_statement();
QString rest_of_statement();
void raise_syntax_error();
bool read_optional_int_argument(int64_t& out);

int64_t find_whole_word(const QString& text, const QString& word);
bool is_single_bracket_group(const QString& text);

void reset_scanner();

}  // namespace tarvelo
