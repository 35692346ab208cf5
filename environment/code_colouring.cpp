// The MMBasic colouring of the code window: which words are keywords, and
// the style of every byte of a line. It knows nothing of the editor
// component; code_window applies the styles it computes.

#include "environment/code_colouring.h"
#include "environment/boards.h"
#include "interpreter/builtins.h"
#include "interpreter/executor.h"

namespace tarvelo {

// Colouring works in two stages: fill_keyword_classes flattens the word lists into this table,
// then mmbasic_line_styles walks a line once from left to right and looks each word up in it. Keys
// are upper case because the walk upper-cases a word before the lookup. While the table is empty,
// ordinary words get style 0, but comments, strings, numbers, operators and labels still get their
// styles.
QHash<QString, int> keyword_classes;

// Made when asked: the command list is another file's global, which may not
// be initialised yet while this file's are.
QString keyword_colour_list() {
  return simulated_command_list + QStringLiteral(
    "|THEN|TO|STEP|AND|OR|NOT|XOR|MOD|AS|INTEGER|FLOAT|STRING|UNTIL|EXPLICIT|DEFAULT|NONE|BASE|DIN|DOUT|"
    "PULLUP|PULLDOWN|OFF|ON|IS|AIN|PWM|INTH|INTL|INTB|SKIP|ABORT|IGNORE|CLEAR|OUTPUT|APPEND|RANDOM|FILE|DIR|"
    "ALL|WRITE|CHECK|COM1|COM2|SLAVE|");
}

static void add_words(const QString& list, int style) {
  for (const QString& word : list.split(u'|', Qt::SkipEmptyParts)) keyword_classes.insert(word.toUpper(), style);
}

// The order of the steps decides a clash: a word in both builtin_function_list and board_commands
// ends as 4, unless board_functions, read last, turns it back to 5.
void fill_keyword_classes() {
  keyword_classes.clear();
  add_words(keyword_colour_list(), 4);
  add_words(builtin_function_list, 5);
  add_words(QStringLiteral("MM.ERRNO|MM.ERRMSG$|MM.I2C"), 5);
  for (auto it = board_commands.constBegin(); it != board_commands.constEnd(); ++it)
    keyword_classes.insert(it.key().toUpper(), 4);
  for (auto it = board_functions.constBegin(); it != board_functions.constEnd(); ++it)
    keyword_classes.insert(it.key().toUpper(), 5);
}

bool is_editor_word_char(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

static bool is_letter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
static bool is_digit(int c) { return c >= '0' && c <= '9'; }

static bool is_operator(int c) {
  static const char operators[] = "+-*/\\^=<>(),;:";
  for (const char* o = operators; *o; ++o)
    if (c == *o) return true;
  return false;
}

// Both .5 and &HFF start a number, while a lone point or & does not. Looking past the end of the
// line gives 0, so a trailing & simply fails the test.
static bool starts_number(const QByteArray& line, qsizetype i) {
  auto at = [&](qsizetype k) { return k < line.size() ? static_cast<unsigned char>(line[k]) : 0; };
  int c = at(i);
  if (is_digit(c)) return true;
  if (c == '.') return is_digit(at(i + 1));
  if (c == '&') {
    int n = at(i + 1);
    return n == 'H' || n == 'h' || n == 'B' || n == 'b' || n == 'O' || n == 'o';
  }
  return false;
}

static void fill(QByteArray& styles, qsizetype from, qsizetype to, int style) {
  for (qsizetype k = from; k < to; ++k) styles[k] = static_cast<char>(style);
}

QByteArray mmbasic_line_styles(const QByteArray& line) {
  const qsizetype n = line.size();
  QByteArray styles(n, '\0');
  auto at = [&](qsizetype k) { return k < n ? static_cast<unsigned char>(line[k]) : 0; };
  // Stays true across spaces and operators until a string, number or word is taken, so an indented
  // label still counts as one.
  bool statement_start = true;
  qsizetype i = 0;
  while (i < n) {
    int c = at(i);
    if (c == '\'') {
      fill(styles, i, n, 1);
      break;
    }
    if (c == '"') {
      qsizetype end = i + 1;
      while (end < n && at(end) != '"' && at(end) != '\r' && at(end) != '\n') ++end;
      if (end < n && at(end) == '"') ++end;
      fill(styles, i, end, 2);
      i = end;
      statement_start = false;
      continue;
    }
    if (starts_number(line, i)) {
      qsizetype end = i + 1;
      if (c == '&') ++end;  // the base letter
      while (end < n && is_editor_word_char(at(end))) ++end;
      fill(styles, i, end, 3);
      i = end;
      statement_start = false;
      continue;
    }
    if (!is_letter(c) && c != '_') {
      // One character; a colon begins a new statement.
      styles[i] = static_cast<char>(is_operator(c) ? 6 : 0);
      if (c == ':') statement_start = true;
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < n && is_editor_word_char(at(end))) ++end;
    // One type suffix at most belongs to the word, which is why names such as MM.ERRMSG$ are
    // stored with theirs.
    if (end < n && (at(end) == '$' || at(end) == '%' || at(end) == '!')) ++end;
    QString word = QString::fromLatin1(line.constData() + i, end - i).toUpper();
    if (word == QLatin1String("REM")) {
      fill(styles, i, n, 1);
      break;
    }
    int style = keyword_classes.value(word, 0);
    // Only a word that is not in the table can be a label. In "Start: x = 1" the word START gets 7
    // if no list holds it, but x does not, as no colon follows it directly.
    if (style == 0 && statement_start && at(end) == ':') style = 7;
    fill(styles, i, end, style);
    i = end;
    statement_start = false;
  }
  return styles;
}

void reset_code_colouring() { keyword_classes.clear(); }

}  // namespace tarvelo
