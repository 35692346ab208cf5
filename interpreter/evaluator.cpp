// The expression evaluator: a recursive-descent parser over the shared
// scanner that evaluates while it parses, from OR/XOR down to the primaries,
// and resolves names in their fixed order. The work of every function is
// handed to the file that owns it; only EVAL and the literals live here.
//
// Caches: name_facts_cache, a name's function row and built-in facts, per
// name; cleared by reset_evaluator and when it grows past name_facts_limit. The cached expression forms are
// expression_cache.cpp's.

#include "interpreter/comparison.h"
#include "interpreter/evaluator.h"
#include "hardware/drive.h"
#include "hardware/ds18b20.h"
#include "hardware/pin_io.h"
#include "hardware/pulse.h"
#include "interpreter/files.h"
#include "interpreter/run.h"
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include "environment/boards.h"
#include "hardware/hardware_seams.h"
#include "hardware/i2c.h"
#include "hardware/images.h"
#include "hardware/spi.h"
#include "interpreter/array_functions.h"
#include "interpreter/arrays.h"
#include "interpreter/binary_functions.h"
#include "interpreter/block_match.h"
#include "interpreter/builtins.h"
#include "interpreter/calls.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/struct_command.h"
#include "interpreter/expression_cache.h"
#include "interpreter/expression_grammar.h"
#include "interpreter/math_commands.h"
#include "interpreter/mm_values.h"
#include "interpreter/number_format.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"
#include "interpreter/variables.h"

namespace tarvelo {

// Reset to 0 by reset_evaluator, so a run cut short while nested does not leave the next one
// starting part-way down.
int64_t expression_depth = 0;

void raise_expression_too_complex() { raise_error(QStringLiteral("Expression too complex")); }

// Declared ahead because reset_evaluator clears a cache that is defined further down, beside the
// code that fills it.
static void forget_name_facts();

// Kept by pointer, so a vector in use stays where it is while the pool grows.
static std::vector<std::unique_ptr<ArgumentArray>> argument_pool;
// Slots from 0 up to this number are held by live PooledArguments objects; the slots above it are
// free for reuse and still hold old values.
static size_t arguments_in_use = 0;

// Hands out slots as a stack. For F(G(1)) the outer call holds slot 0 while the inner one takes
// slot 1, so an inner call cannot overwrite arguments already evaluated for the outer. The vector
// comes back with its old contents and size, so users must rely on their own argument count and
// not on args.size().
static ArgumentArray& take_pooled_arguments() {
  if (arguments_in_use == argument_pool.size()) argument_pool.push_back(std::make_unique<ArgumentArray>());
  return *argument_pool[arguments_in_use++];
}

PooledArguments::PooledArguments() : args(take_pooled_arguments()) {}
// Only the counter moves, which frees the highest slot. Objects must therefore be destroyed in the
// reverse order of their creation, as locals are; one kept alive longer would have its slot handed
// to somebody else.
PooledArguments::~PooledArguments() { --arguments_in_use; }

// The pool is emptied only when no slot is in use, because a PooledArguments object still alive
// holds a reference into it. The name facts and the cached expression forms are dropped whether or
// not the pool is.
void reset_evaluator() {
  expression_depth = 0;
  if (arguments_in_use == 0) argument_pool.clear();
  forget_name_facts();
  reset_expression_cache();
}

// The character at a 1-based position, QChar() past the end.
static QChar char_at(int64_t pos) {
  // The null character returned outside the text is no digit, sign or letter, so the literal
  // readers can look one or two characters ahead, and their loops stop at the end, without testing
  // bounds themselves.
  if (pos < 1 || pos > scan_len) return QChar();
  return scan_text().at(static_cast<qsizetype>(pos - 1));
}

// Accepts ASCII digits only, whereas QChar::isDigit would also take the digits of other scripts.
static bool is_digit(QChar c) { return c >= u'0' && c <= u'9'; }

// ---- Levels ----

void evaluate_expression(ValueRecord& out) {
  // A false result falls through to reading the text, which starts at the current scan position,
  // so the cached path must leave that position unmoved when it declines. With an error already
  // pending the cache is not consulted, and the text reading just resets out and stops in open.
  if (!error_flag && evaluate_cached_expression(out)) return;
  evaluate_expression_text(out);
}

// The grammar read from the text, evaluated as it is read: each operand is
// evaluated before the operator after it is looked at, so values and errors
// come in the order of the text.
struct TextReading {
  using Item = ValueRecord;
  // out is reset before the error test, so a caller that goes on to look at the result after a
  // failure finds a fresh record and not a left-over value.
  bool open(ValueRecord& out) {
    out = ValueRecord();
    return !error_flag && enter_expression_level();
  }
  void close() { leave_expression_level(); }
  bool going(const ValueRecord&) const { return !error_flag; }
  bool ready() const { return !error_flag; }
  bool enter() { return enter_expression_level(); }
  void leave() { leave_expression_level(); }
  // The meaning of variant depends on the operator: nonzero is a left shift for Shift and a plus
  // for Add, while for Multiply it is the MultiplicativeOperator itself. A false result means that
  // out does not hold a usable value.
  bool combine(GrammarOp op, uint8_t variant, ValueRecord& out, const ValueRecord& right) {
    switch (op) {
      case GrammarOp::Or: return apply_or(true, out, right);
      case GrammarOp::Xor: return apply_or(false, out, right);
      case GrammarOp::And: return apply_and(out, right);
      case GrammarOp::Shift: return apply_shift(variant != 0, out, right);
      // apply_additive does not look at error_flag itself, unlike the other operators here, so the
      // test has to be made before the call.
      case GrammarOp::Add: return !error_flag && apply_additive(variant != 0, out, right);
      case GrammarOp::Multiply: return apply_multiplicative(static_cast<MultiplicativeOperator>(variant), out, right);
      case GrammarOp::Power: return apply_power(out, right);
      default: return false;
    }
  }
  // As with Add, the pending error is tested here because apply_comparison does not test it.
  // Without this, a failed right operand would still be compared and out overwritten.
  void compare(ComparisonOperator op, ValueRecord& out, const ValueRecord& right) {
    if (!error_flag) apply_comparison(op, out, right);
  }
  // For a sign, a nonzero variant means minus. Both functions called return at once when an error
  // is pending.
  void unary(GrammarOp op, uint8_t variant, ValueRecord& out) {
    if (op == GrammarOp::Not) apply_not(out);
    else apply_sign(variant != 0, out);
  }
  void primary(ExpressionGrammar<TextReading>&, ValueRecord& out) { evaluate_primary(out); }
};

void evaluate_expression_text(ValueRecord& out) {
  TextReading reader;
  ExpressionGrammar<TextReading>{reader}.expression(out);
}

// Enters the same grammar at its shift level instead of at the top, for callers that want an
// operand and not a whole expression.
void evaluate_shift_level(ValueRecord& out) {
  TextReading reader;
  ExpressionGrammar<TextReading>{reader}.shift_level(out);
}

// ---- Operators, shared with the cached forms ----

bool apply_or(bool is_or, ValueRecord& out, const ValueRecord& right) {
  // The left operand is checked first, so when both are strings the error comes from the left one.
  // The operation is bitwise on integers: 6 OR 3 gives 7 and 6 XOR 3 gives 5. The result is stored
  // as a double, so a pattern needing more than 53 significant bits is rounded.
  if (error_flag || !require_number(out) || !require_number(right)) return false;
  int64_t l = integer_operand(out.number);
  int64_t r = integer_operand(right.number);
  set_number_value(out, static_cast<double>(is_or ? (l | r) : (l ^ r)));
  return true;
}

bool apply_and(ValueRecord& out, const ValueRecord& right) {
  // Bitwise, like OR: 6 AND 3 gives 2. Both operands have already been evaluated by the time this
  // runs, so there is no short circuit here.
  if (error_flag || !require_number(out) || !require_number(right)) return false;
  set_number_value(out, static_cast<double>(integer_operand(out.number) & integer_operand(right.number)));
  return true;
}

void apply_not(ValueRecord& out) {
  if (error_flag || !require_number(out)) return;
  // This is a logical NOT and not a bitwise one: 0 becomes 1 and every other number becomes 0, so
  // NOT 5 is 0. The operand is not converted to an integer first, so 0.3 also counts as true.
  set_number_value(out, out.number == 0 ? 1 : 0);
}

// Orders by UTF-16 code unit, so case matters and no locale is involved. Comparing "AB" with "ABC"
// reaches index 2, where the left side yields 0 and the right side 'C', giving -1. The loop needs
// no bound because past both ends the two units are 0, which returns.
int compare_texts(const QString& left, const QString& right) {
  const QChar* l = left.constData();
  const QChar* r = right.constData();
  qsizetype left_length = left.size();
  qsizetype right_length = right.size();
  for (qsizetype i = 0;; ++i) {
    // A code unit 0 ends a text as its end would.
    char16_t a = i < left_length ? l[i].unicode() : 0;
    char16_t b = i < right_length ? r[i].unicode() : 0;
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
}

// The caller must have tested error_flag. out serves as the left operand and then receives the
// answer, always as a number, 1 or 0, even when two strings were compared.
void apply_comparison(ComparisonOperator op, ValueRecord& out, const ValueRecord& right) {
  if (out.kind != right.kind) {
    raise_error(QStringLiteral("Cannot compare a string with a number"));
    return;
  }
  // Both kinds of operand are reduced to -1, 0 or 1, so comparison_holds decides every operator
  // from the same three outcomes.
  int outcome = 0;
  if (out.kind == 1)
    outcome = compare_texts(out.text, right.text);
  else if (out.number < right.number)
    outcome = -1;
  else if (out.number > right.number)
    outcome = 1;
  set_number_value(out, comparison_holds(op, outcome) ? 1 : 0);
}

bool apply_shift(bool left_shift, ValueRecord& out, const ValueRecord& right) {
  if (error_flag || !require_number(out) || !require_number(right)) return false;
  int64_t count = integer_operand(right.number);
  // The range test must come before the shift, since C++ leaves shifting a 64-bit value by a
  // negative count or by 64 or more undefined.
  if (count < 0 || count > 63) {
    raise_error(QStringLiteral("Shift count must be 0 to 63"));
    return false;
  }
  int64_t value = integer_operand(out.number);
  // Left shifts on the unsigned pattern, so bits leaving the top are
  // defined; right shifts of signed values are arithmetic.
  int64_t shifted = left_shift ? static_cast<int64_t>(static_cast<uint64_t>(value) << count) : value >> count;
  set_number_value(out, static_cast<double>(shifted));
  return true;
}

// The caller must have tested error_flag. The kind of the left operand chooses between joining and
// adding: "A" + 1 asks for a string on the right, and 1 + "A" for a number. Minus skips the string
// branch, so a string on either side of it is refused as not a number.
bool apply_additive(bool plus, ValueRecord& out, const ValueRecord& right) {
  if (plus && out.kind == 1) {
    if (!require_string(right)) return false;
    // The length is tested before the append, so a refused join leaves out as it was.
    if (string_too_long(out.text.size() + right.text.size())) return false;
    out.text += right.text;
    return true;
  }
  if (!require_number(out) || !require_number(right)) return false;
  set_number_value(out, plus ? out.number + right.number : out.number - right.number);
  return true;
}

// The quotient and remainder of the rounded operands; the one pair whose
// result does not fit (the most negative integer and -1) gets its exact
// quotient as a double and remainder 0.
double integer_quotient(int64_t l, int64_t r) {
  // The divisor must not be 0; apply_multiplicative rejects that before calling. Division
  // truncates towards zero, so -7 and 2 give -3.
  if (l == INT64_MIN && r == -1) return 9223372036854775808.0;
  return static_cast<double>(l / r);
}

double integer_remainder(int64_t l, int64_t r) {
  // Any integer divided by -1 leaves 0, so nothing is lost by answering early, and it keeps the
  // most negative integer from reaching l % r, where the operation would overflow. Otherwise the
  // result takes the sign of l: -7 and 2 give -1. A zero divisor must be excluded by the caller.
  if (r == -1) return 0;
  return static_cast<double>(l % r);
}

bool apply_multiplicative(MultiplicativeOperator op, ValueRecord& out, const ValueRecord& right) {
  if (error_flag || !require_number(out) || !require_number(right)) return false;
  if (op == MultiplicativeOperator::Times) {
    set_number_value(out, out.number * right.number);
  } else if (op == MultiplicativeOperator::Divide) {
    if (right.number == 0) {
      raise_error(QStringLiteral("Divide by zero"));
      return false;
    }
    set_number_value(out, out.number / right.number);
  } else {
    int64_t l = integer_operand(out.number);
    int64_t r = integer_operand(right.number);
    // The test is made on the converted divisor, because a fraction that is not zero as a double
    // can become 0 as an integer and would then reach the integer division.
    if (r == 0) {
      raise_error(QStringLiteral("Divide by zero"));
      return false;
    }
    set_number_value(out, op == MultiplicativeOperator::Quotient ? integer_quotient(l, r) : integer_remainder(l, r));
  }
  return true;
}

bool apply_power(ValueRecord& out, const ValueRecord& right) {
  if (error_flag || !require_number(out) || !require_number(right)) return false;
  // Works on doubles throughout with no conversion to integers, so 2 to the power -1 is 0.5.
  set_number_value(out, std::pow(out.number, right.number));
  return true;
}

void apply_sign(bool minus, ValueRecord& out) {
  // A plus sign changes nothing but still demands a number, so a sign before a string is an error
  // in both cases.
  if (error_flag || !require_number(out)) return;
  if (minus) set_number_value(out, -out.number);
}

// Reads a comparison operator at the scan position; false when there is none.
bool read_comparison_operator(ComparisonOperator& op) {
  QChar c = peek_char();
  if (c != u'<' && c != u'>' && c != u'=') return false;
  // The two-character operators are tried first. If '<' were tried before "<=", it would take the
  // first character and leave "=" behind to be read as the start of the right operand.
  if (accept_token(QStringLiteral("<=")))
    op = ComparisonOperator::LessEqual;
  else if (accept_token(QStringLiteral(">=")))
    op = ComparisonOperator::GreaterEqual;
  else if (accept_token(QStringLiteral("<>")))
    op = ComparisonOperator::NotEqual;
  else if (accept_token('<'))
    op = ComparisonOperator::Less;
  else if (accept_token('>'))
    op = ComparisonOperator::Greater;
  else if (accept_token('='))
    op = ComparisonOperator::Equal;
  else
    return false;
  return true;
}

bool read_multiplicative_operator(MultiplicativeOperator& op) {
  QChar c = peek_char();
  // A quick look at one character spares most expressions the token attempts. A letter M only
  // makes MOD possible: when the keyword does not follow, the function ends with false.
  if (c != u'*' && c != u'/' && c != u'\\' && c != u'M' && c != u'm') return false;
  if (accept_token('*'))
    op = MultiplicativeOperator::Times;
  else if (accept_token('/'))
    op = MultiplicativeOperator::Divide;
  else if (accept_token('\\'))
    op = MultiplicativeOperator::Quotient;
  else if (accept_keyword(QStringLiteral("MOD")))
    op = MultiplicativeOperator::Remainder;
  else
    return false;
  return true;
}

// ---- Literals ----

static void read_string_literal(ValueRecord& out) {
  // scan_pos is at the opening quote; the text starts after it.
  qsizetype start = static_cast<qsizetype>(scan_pos);
  // scan_pos is 1-based, so used as a 0-based index it already points just after the opening
  // quote. For "ab" at position 1, start is 1, close is 3 and two characters are taken. The first
  // quote found ends the literal; there is no escape for a quote inside it.
  qsizetype close = scan_text().indexOf(u'"', start);
  // A quote found at or beyond scan_len lies outside the part being scanned and counts as missing.
  if (close < 0 || close >= scan_len) {
    raise_error(QStringLiteral("Missing closing quote"));
    return;
  }
  if (string_too_long(close - start)) return;
  set_string_value(out, scan_text().mid(start, close - start));
  // One step turns the 0-based index of the closing quote into a position and one more goes past
  // it: with close at 3, scanning resumes at 5.
  scan_pos = close + 2;
}

static int digit_value(QChar c, int base) {
  char16_t u = c.unicode();
  int value = 99;
  if (u >= u'0' && u <= u'9') value = u - u'0';
  else if (u >= u'A' && u <= u'F') value = u - u'A' + 10;
  else if (u >= u'a' && u <= u'f') value = u - u'a' + 10;
  // The value 99 for anything that is not a hexadecimal digit fails this test for every base, as
  // does a digit too large for the base, such as 8 in octal. The -1 is what ends the digit loop of
  // the caller.
  return value < base ? value : -1;
}

static void read_based_literal(ValueRecord& out) {
  int64_t amp = scan_pos;
  QChar letter = char_at(amp + 1).toUpper();
  int base = letter == u'H' ? 16 : letter == u'B' ? 2 : letter == u'O' ? 8 : 0;
  if (base == 0) {
    raise_syntax_error();
    return;
  }
  scan_pos = amp + 2;
  // Digits wrap modulo 2^64 and the pattern is read as signed.
  uint64_t pattern = 0;
  // For &HFF the pattern goes from 0 to 15 to 255. Sixteen F digits fill all 64 bits and read as
  // -1. With no digit after the letter the loop does not run and the value is 0.
  for (int d; (d = digit_value(char_at(scan_pos), base)) >= 0; ++scan_pos)
    pattern = pattern * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  set_number_value(out, static_cast<double>(static_cast<int64_t>(pattern)));
}

// Decimal text to double, locale-independent, using the longest valid prefix.
static void read_decimal_literal(ValueRecord& out) {
  int64_t start = scan_pos;
  while (is_digit(char_at(scan_pos)) || char_at(scan_pos) == u'.') ++scan_pos;
  QChar e = char_at(scan_pos);
  // The E belongs to the number only if a digit follows it, directly or after a sign. In 2E+3
  // digits_at lands on the 3 and the exponent is taken; in 12ELSE it stays 0, so the literal is 12
  // and scanning resumes at the E.
  if (e == u'E' || e == u'e') {
    QChar next = char_at(scan_pos + 1);
    int64_t digits_at = 0;
    if (is_digit(next))
      digits_at = scan_pos + 1;
    else if ((next == u'+' || next == u'-') && is_digit(char_at(scan_pos + 2)))
      digits_at = scan_pos + 2;
    if (digits_at) {
      scan_pos = digits_at;
      while (is_digit(char_at(scan_pos))) ++scan_pos;
    }
  }
  QString text;
  text.reserve(scan_pos - start);
  for (int64_t p = start; p < scan_pos; ++p) text += char_at(p);
  set_number_value(out, decimal_text_to_number(text));
}

// ---- Names ----

static void mm_value_reader(const QString& name, ValueRecord& out);
static void evaluate_date_form(const QString& name, ValueRecord& out);
static void evaluate_pin(const QString&, ValueRecord& out);

// Readers that need no name.
#define OUT(reader) [](const QString&, ValueRecord& out) { reader(out); }
// Readers given the name.
#define NAMED(reader) [](const QString& name, ValueRecord& out) { reader(name, out); }

// Short names that keep the table below readable, one row to a line.
constexpr Simulation yes = Simulation::simulated;
constexpr Simulation not_yet = Simulation::not_yet;

// In the order of the list of built-in names, then the two error values,
// which are not in it. A name with a reader reads its own brackets and
// arguments after the name and is not checked against the board's list;
// the others take their arguments by value and are computed by
// call_builtin_function.
static const FunctionRow function_rows[] = {
    {"RGB", OUT(rgb_function), yes},
    {"MM.FONTWIDTH", mm_value_reader, yes},
    {"MM.FONTHEIGHT", mm_value_reader, yes},
    {"JSON$", NAMED(evaluate_array_function), yes},
    {"MM.MESSAGE$", mm_value_reader, yes},
    {"MM.TOPIC$", mm_value_reader, yes},
    {"MM.ADDRESS$", mm_value_reader, yes},
    {"STRUCT", OUT(struct_function), yes},
    {"TEMPR", OUT(tempr_function), yes},
    {"BYTE", nullptr, yes},
    {"EVAL", OUT(evaluate_eval), yes},
    {"BIN2STR$", NAMED(evaluate_bin2str), yes},
    {"STR2BIN", NAMED(evaluate_bin2str), yes},
    {"BOUND", NAMED(evaluate_array_function), yes},
    {"LLEN", NAMED(evaluate_array_function), yes},
    {"LGETBYTE", NAMED(evaluate_array_function), yes},
    {"LGETSTR$", NAMED(evaluate_array_function), yes},
    {"LINSTR", NAMED(evaluate_array_function), yes},
    {"LCOMPARE", NAMED(evaluate_array_function), yes},
    {"LINPUT", NAMED(evaluate_array_function), yes},
    {"BIT", nullptr, yes},
    {"CHOICE", nullptr, yes},
    {"FIELD$", nullptr, yes},
    {"ACOS", nullptr, yes},
    {"ASIN", nullptr, yes},
    {"ATAN2", nullptr, yes},
    {"OCT$", nullptr, yes},
    {"BASE$", nullptr, yes},
    {"TRIM$", nullptr, yes},
    {"DATETIME$", evaluate_date_form, yes},
    {"EPOCH", evaluate_date_form, yes},
    {"DAY$", evaluate_date_form, yes},
    {"POS", nullptr, yes},
    {"TAB", nullptr, yes},
    {"MATH", OUT(evaluate_math_function), yes},
    {"PULSIN", OUT(pulsin_function), yes},
    {"DISTANCE", OUT(distance_function), yes},
    {"MM.INFO", OUT(evaluate_mm_info), yes},
    {"MM.INFO$", OUT(evaluate_mm_info), yes},
    {"MM.VER", mm_value_reader, yes},
    {"MM.DEVICE$", mm_value_reader, yes},
    {"MM.ERRLINE", mm_value_reader, yes},
    {"MM.CMDLINE$", mm_value_reader, yes},
    {"MM.SUPPLY", mm_value_reader, yes},
    {"MM.WIDTH", mm_value_reader, yes},
    {"MM.HEIGHT", mm_value_reader, yes},
    {"MM.HPOS", mm_value_reader, yes},
    {"MM.WATCHDOG", mm_value_reader, yes},
    {"MM.FLAGS", mm_value_reader, yes},
    {"MM.PERSISTENT", mm_value_reader, yes},
    {"MM.DISPLAY", mm_value_reader, yes},
    {"MM.HRES", mm_value_reader, yes},
    {"MM.VRES", mm_value_reader, yes},
    {"EOF", NAMED(file_function), yes},
    {"LOC", NAMED(file_function), yes},
    {"LOF", NAMED(file_function), yes},
    {"INPUT$", NAMED(file_function), yes},
    {"DIR$", OUT(dir_function), yes},
    {"CWD$", [](const QString&, ValueRecord& out) { set_string_value(out, drive_cwd_text()); }, yes},
    {"SPI", [](const QString&, ValueRecord& out) { spi_function(1, out); }, yes},
    {"SPI2", [](const QString&, ValueRecord& out) { spi_function(2, out); }, yes},
    {"MM.I2C", [](const QString&, ValueRecord& out) { set_number_value(out, read_mm_i2c()); }, yes},
    {"FORMAT$", nullptr, yes},
    {"PORT", OUT(port_function), yes},
    {"ABS", nullptr, yes},
    {"INT", nullptr, yes},
    {"FIX", nullptr, yes},
    {"CINT", nullptr, yes},
    {"SGN", nullptr, yes},
    {"SQR", nullptr, yes},
    {"SIN", nullptr, yes},
    {"COS", nullptr, yes},
    {"TAN", nullptr, yes},
    {"ATN", nullptr, yes},
    {"EXP", nullptr, yes},
    {"LOG", nullptr, yes},
    {"RND", nullptr, yes},
    {"PI", nullptr, yes},
    {"MAX", nullptr, yes},
    {"MIN", nullptr, yes},
    {"RAD", nullptr, yes},
    {"DEG", nullptr, yes},
    {"LEN", nullptr, yes},
    {"LEFT$", nullptr, yes},
    {"RIGHT$", nullptr, yes},
    {"MID$", nullptr, yes},
    {"UCASE$", nullptr, yes},
    {"LCASE$", nullptr, yes},
    {"STR$", nullptr, yes},
    {"VAL", nullptr, yes},
    {"CHR$", nullptr, yes},
    {"ASC", nullptr, yes},
    {"INSTR", nullptr, yes},
    {"SPACE$", nullptr, yes},
    {"STRING$", nullptr, yes},
    {"HEX$", nullptr, yes},
    {"BIN$", nullptr, yes},
    {"DATE$", nullptr, yes},
    {"TIME$", nullptr, yes},
    {"TIMER", nullptr, yes},
    {"INKEY$", nullptr, yes},
    {"PIN", evaluate_pin, yes},
    {"MM.ERRNO", [](const QString&, ValueRecord& out) { set_number_value(out, static_cast<double>(mm_errno)); }, yes,
     false},
    {"MM.ERRMSG$", [](const QString&, ValueRecord& out) { set_string_value(out, mm_errmsg); }, yes, false},
};

#undef OUT
#undef NAMED

// Built from the table at the first call and kept. The stored pointers refer to elements of a
// static array, so they stay valid for the life of the program and may be cached, as NameFacts
// does.
static const QHash<QString, const FunctionRow*>& function_row_map() {
  static const QHash<QString, const FunctionRow*> map = [] {
    QHash<QString, const FunctionRow*> m;
    for (const FunctionRow& row : function_rows) m.insert(QString::fromLatin1(row.name), &row);
    return m;
  }();
  return map;
}

const FunctionRow* find_function_row(const QString& name) { return function_row_map().value(name, nullptr); }

// The result has a bar before and after each name, as in |RGB|BYTE|, so a search for a name with
// its bars cannot match part of a longer name. Names keep the order of the table.
static QString function_words(bool listed_only, bool carried_out_only) {
  QString list = QStringLiteral("|");
  for (const FunctionRow& row : function_rows) {
    if ((listed_only && !row.listed) || (carried_out_only && row.simulation == not_yet)) continue;
    list += QString::fromLatin1(row.name) + u'|';
  }
  return list;
}

// Filled during start-up from the table, which stands earlier in this same file and so is ready by
// then.
const QString builtin_function_list = function_words(true, false);

// Asks for unlisted rows as well, so MM.ERRNO and MM.ERRMSG$ appear here although
// builtin_function_list leaves them out.
QString carried_out_function_list() { return function_words(false, true); }

bool is_builtin_function(const QString& name) {
  const FunctionRow* row = find_function_row(name);
  // MM.ERRNO and MM.ERRMSG$ have rows but are not listed, so they give false here while
  // is_simulated_function gives true for them.
  return row && row->listed;
}

bool is_simulated_function(const QString& name) {
  const FunctionRow* row = find_function_row(name);
  return row && row->simulation != not_yet;
}

QString unsimulated_function_refusal(const QString& name) {
  const FunctionRow* row = find_function_row(name);
  // An empty text means there is nothing to refuse: the name has no row, or its function is
  // simulated.
  if (!row || row->simulation != not_yet) return QString();
  // When board lists are loaded and the chosen board lacks the function, the message blames the
  // board and not the simulation.
  if (board_lists_loaded && !board_functions.contains(name))
    return name + QStringLiteral(" is not available on ") + board_name;
  return not_simulated_text(name, true);
}

// What never changes about a name: its row, if any. Every name of every
// expression asks, so the answers are kept per name; EVAL and EXECUTE
// bring ever new names, so the cache starts over when it has grown large.
struct NameFacts {
  const FunctionRow* row = nullptr;
  bool builtin = false;  // in the list of built-in names
  bool mm_prefixed = false;
};

static QHash<QString, NameFacts> name_facts_cache;
constexpr qsizetype name_facts_limit = 8192;

static void forget_name_facts() { name_facts_cache.clear(); }

// Returns a copy, since evaluating arguments can look up more names and so rehash or clear the
// cache, which would leave a reference dangling. Only facts drawn from the constant table are
// kept; the board lists, user functions and variables can change and are asked afresh each time.
static NameFacts name_facts(const QString& name) {
  auto found = name_facts_cache.constFind(name);
  if (found != name_facts_cache.constEnd()) return found.value();
  if (name_facts_cache.size() >= name_facts_limit) name_facts_cache.clear();
  NameFacts facts;
  facts.row = find_function_row(name);
  facts.builtin = facts.row && facts.row->listed;
  facts.mm_prefixed = name.startsWith(QStringLiteral("MM."));
  name_facts_cache.insert(name, facts);
  return facts;
}

static bool expect_open_bracket() {
  if (accept_token('(')) return true;
  raise_error(QStringLiteral("Expected ("));
  return false;
}

static bool expect_close_bracket() {
  if (accept_token(')')) return true;
  raise_error(QStringLiteral("Expected )"));
  return false;
}

// DATETIME$, EPOCH and DAY$: NOW is passed as no arguments, and an empty
// bracket pair is refused so it cannot be mistaken for NOW.
static void evaluate_date_form(const QString& name, ValueRecord& out) {
  if (!expect_open_bracket()) return;
  ArgumentArray args;
  int64_t count = 0;
  // NOW leaves count at 0, which is how call_builtin_function learns of it. parse_argument_list
  // consumes its own closing bracket, so only this branch has to expect one.
  if (accept_keyword(QStringLiteral("NOW"))) {
    if (!expect_close_bracket()) return;
  } else {
    count = parse_argument_list(args, false);
    if (error_flag) return;
    if (count == 0) {
      raise_error(name + QStringLiteral(" needs a value or NOW"));
      return;
    }
  }
  call_builtin_function(name, args, count, out);
}

static void evaluate_pin(const QString&, ValueRecord& out) {
  if (!expect_open_bracket()) return;
  pin_function_value(out);
  if (error_flag) return;
  expect_close_bracket();
}

// An MM. value is read_mm_value's to give.
static void mm_value_reader(const QString& name, ValueRecord& out) {
  // False without an error means read_mm_value does not know the name, and an error is raised so
  // that the reader does not end quietly without a value. An error it raised itself is kept.
  if (!read_mm_value(name, out) && !error_flag) raise_function_not_simulated(name);
}

// Gives true when the name was one with a reader of its own, or one not
// carried out yet, handled.
static bool evaluate_special_name(const QString& name, const NameFacts& facts, ValueRecord& out) {
  const FunctionRow* row = facts.row;
  if (row && row->simulation == not_yet) {
    raise_error(unsimulated_function_refusal(name));
    return true;
  }
  // An MM. name of no row may still be one read_mm_value knows.
  if (!row && facts.mm_prefixed && (read_mm_value(name, out) || error_flag)) return true;
  if (!row || !row->reader) return false;
  row->reader(name, out);
  return true;
}

// The chosen board's function list refuses what the board lacks and names
// what it has but this interpreter does not simulate.
static bool board_refuses(const QString& name, const NameFacts& facts) {
  if (!board_lists_loaded) return false;
  bool on_board = board_functions.contains(name);
  bool builtin = facts.builtin;
  if (on_board && !builtin) {
    // A program's own function, variable or array takes precedence over a board function that is
    // not simulated. Arrays are looked up under the name followed by "()", hence the second test.
    if (function_names.contains(name) || find_variable(name)) return false;
    if (find_variable_scope(name + QStringLiteral("()")) >= 0) return false;
    raise_function_not_simulated(name);
    return true;
  }
  if (!on_board && builtin) {
    raise_error(name + QStringLiteral(" is not available on ") + board_name);
    return true;
  }
  return false;
}

static void evaluate_function_call(const QString& name, bool user_function, ValueRecord& out) {
  // The slot must be held until the call has returned, because args refers into the pool and the
  // called function may evaluate further calls of its own.
  PooledArguments pooled;
  ArgumentArray& args = pooled.args;
  int64_t count = 0;
  // The bracket is optional, so a name such as PI or TIMER standing alone is called with a count
  // of 0.
  if (accept_token('(')) {
    count = parse_argument_list(args, user_function);
    if (error_flag) return;
  }
  if (user_function)
    call_user_function(name, args, count, out);
  else
    call_builtin_function(name, args, count, out);
}

static void evaluate_name(const QString& name, ValueRecord& out) {
  // The order of the tests below is the order of precedence: names with their own reader, the
  // board's refusal, built-in functions, user functions, array elements, and plain variables last.
  // classify_expression_name follows the same order and has to be changed along with it.
  const NameFacts facts = name_facts(name);
  if (evaluate_special_name(name, facts, out)) return;
  if (board_refuses(name, facts)) return;
  if (facts.builtin) {
    evaluate_function_call(name, false, out);
    return;
  }
  if (function_names.contains(name)) {
    evaluate_function_call(name, true, out);
    return;
  }
  if (peek_char() == u'(') {
    if (VariablePlace element = array_element_reference(name)) place_to_value(element, out);
    return;
  }
  read_plain_variable(name, out);
}

ExpressionName classify_expression_name(const QString& name) {
  const NameFacts facts = name_facts(name);
  // Other covers the names whose handling depends on their own reader or on read_mm_value, so they
  // cannot be treated as a plain call or variable.
  if ((facts.row && (facts.row->reader || facts.row->simulation == not_yet)) || facts.mm_prefixed)
    return ExpressionName::Other;
  // Both cases board_refuses examines, on the board but not built in and the reverse, show up as
  // this one inequality. Its further checks for a program's own names are not repeated, so such a
  // name is simply Other.
  if (board_lists_loaded && board_functions.contains(name) != facts.builtin) return ExpressionName::Other;
  if (facts.builtin) return ExpressionName::Builtin;
  if (function_names.contains(name)) return ExpressionName::Function;
  return ExpressionName::Variable;
}

void read_plain_variable(const QString& name, ValueRecord& out, VariableLookupCache* cache) {
  if (VariableRecord* variable = cache ? find_variable_cached(name, *cache) : find_variable(name)) {
    variable_to_value(*variable, out);
    return;
  }
  // Reading an undeclared name never creates it.
  if (option_explicit) {
    raise_error(name + QStringLiteral(" is not declared"));
    return;
  }
  // A name ending in $, or any name when option_default is 2, reads as an empty string; other
  // undeclared names read as 0.
  if (name.endsWith(u'$') || option_default == 2)
    set_string_value(out, QString());
  else
    set_number_value(out, 0);
}

void evaluate_primary(ValueRecord& out) {
  // Cleared before the error test, so no path returns with the value of an earlier operand still
  // in out.
  out = ValueRecord();
  if (error_flag) return;
  QChar c = peek_char();
  if (c.isNull()) {
    raise_error(QStringLiteral("Expression expected"));
  } else if (c == u'(') {
    ++scan_pos;
    // A bracket starts again at the top of the grammar, which is how (1 + 2) * 3 gives 9. The
    // closing bracket is left unread by the inner expression and checked here.
    evaluate_expression(out);
    if (!error_flag) expect_close_bracket();
  } else if (c == u'"') {
    read_string_literal(out);
  } else if (c == u'&') {
    read_based_literal(out);
  } else if (is_digit(c) || c == u'.') {
    read_decimal_literal(out);
  } else if (is_name_start_char(c)) {
    evaluate_name(read_name(), out);
  } else {
    raise_syntax_error();
  }
}

// ---- Arguments and EVAL ----

int64_t parse_argument_list(ArgumentArray& args, bool by_reference) {
  // The caller has already taken the opening bracket; this function takes the closing one. An
  // immediate ")" is an empty list.
  if (accept_token(')')) return 0;
  int64_t count = 0;
  for (;;) {
    // Grows by four at a time, so size() can exceed the number of arguments and only the returned
    // count is meaningful. It happens before the reference below is taken, because a resize could
    // move the elements.
    if (static_cast<int64_t>(args.size()) <= count) args.resize(args.size() + 4);
    ValueRecord& arg = args[static_cast<size_t>(count)];
    // User functions get their arguments through parse_call_argument, which can record a reference
    // to the caller's variable; built-ins get plain values with ref_name emptied.
    if (by_reference) {
      parse_call_argument(arg);
    } else {
      arg = ValueRecord();
      evaluate_expression(arg);
      arg.ref_name.clear();
    }
    // On an error the count excludes the argument that failed. Callers must test error_flag before
    // they use it.
    if (error_flag) return count;
    ++count;
    if (!accept_token(',')) break;
  }
  expect_close_bracket();
  return count;
}

void evaluate_eval(ValueRecord& out) {
  if (!expect_open_bracket()) return;
  QString text = evaluate_string_expression();
  if (error_flag || !expect_close_bracket()) return;
  // Saved after the closing bracket has been read, so the restore at the end resumes just past
  // EVAL( ). It is restored after an error too, since the scanner is shared with the statement
  // around it.
  ScanState saved = save_scan();
  set_scan_text(text);
  evaluate_expression(out);
  if (!error_flag) raise_syntax_error();
  if (error_flag)
    error_message = QStringLiteral("EVAL(\"") + text + QStringLiteral("\"): ") + error_message;
  restore_scan(saved);
}

// ---- Typed entries ----

double evaluate_number() {
  ValueRecord v;
  evaluate_expression(v);
  // The 0 returned after an error looks like a real result, so callers have to test error_flag.
  // The same goes for the empty text from evaluate_string_expression.
  if (error_flag) return 0;
  if (!require_number(v)) return 0;
  return v.number;
}

QString evaluate_string_expression() {
  ValueRecord v;
  evaluate_expression(v);
  if (error_flag) return QString();
  if (!require_string(v)) return QString();
  return v.text;
}

double evaluate_number_text(const QString& text) {
  // Replaces the shared scan text without saving it, unlike EVAL, so a caller still in the middle
  // of its own text must save and restore the scan around this call.
  set_scan_text(text);
  double n = evaluate_number();
  raise_syntax_error();
  return n;
}

bool require_number(const ValueRecord& value) {
  if (value.kind == 0) return true;
  raise_error(QStringLiteral("Expected a number"));
  return false;
}

bool require_string(const ValueRecord& value) {
  if (value.kind == 1) return true;
  raise_error(QStringLiteral("Expected a string"));
  return false;
}

void set_number_value(ValueRecord& value, double number) {
  value.kind = 0;
  value.number = number;
  // The unused half of the record is emptied whenever its kind changes, here and in the string
  // setters, so no old text or number survives in a reused record.
  value.text.clear();
}

void set_string_value(ValueRecord& value, const QString& text) {
  value.kind = 1;
  value.number = 0;
  value.text = text;
}

// Takes over the storage of a temporary text, which spares a copy when the string was built just
// for this value.
void set_string_value(ValueRecord& value, QString&& text) {
  value.kind = 1;
  value.number = 0;
  value.text = std::move(text);
}

}  // namespace tarvelo
