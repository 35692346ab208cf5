// The whole-program check: finds faults of the program's text without
// running any of it (quotes and brackets, block structure, commands and
// functions against the chosen board's lists, argument counts, undeclared
// names, missing jump targets), keeps the problem list and reports it. The
// code window draws the marks; the block matcher adds its own fault here.

#include "environment/program_check.h"
#include <algorithm>
#include <QStringList>
#include "environment/boards.h"
#include "environment/code_window.h"
#include "environment/status_bar.h"
#include "interpreter/block_match.h"
#include "interpreter/builtins.h"
#include "interpreter/declarations.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/mm_values.h"
#include "interpreter/program.h"
#include "interpreter/program_commands.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "platform/dialogs.h"

namespace tarvelo {

// Problems stand here in the order they are found until check_program sorts them by line;
// report_check_problems and mark_problems then read the list. It keeps its contents until the next
// check, clear_check_problems or a reset.
std::vector<CheckProblem> problem_list;
// Not 0 while the check works for Check and Deploy: refusals that only say the simulator can't
// carry something out are then held back, while other faults are still added.
int deploy_check_mode = 0;
// Used as a set: the keys are upper case and the value is always 1.
QHash<QString, int> known_words;

// A word listed here is accepted wherever a name is looked up, so it raises neither the "not
// declared" problem nor the "not a known function" one. It does not become a command by standing
// here.
const QString known_word_list = QStringLiteral(
    "|THEN|TO|STEP|AND|OR|NOT|XOR|MOD|AS|INTEGER|FLOAT|STRING|UNTIL|EXPLICIT|DEFAULT|NONE|BASE|DIN|DOUT|PULLUP|"
    "PULLDOWN|OFF|ON|IS|ELSEIF|ENDIF|LET|STATIC|AIN|PWM|INTH|INTL|INTB|SKIP|ABORT|IGNORE|CLEAR|MM.ERRNO|MM.ERRMSG$|"
    "INPUT|OUTPUT|APPEND|RANDOM|FILE|DIR|ALL|WRITE|READ|CHECK|OPEN|CLOSE|COM1|COM2|I2C|I2C2|SPI|SPI2|SLAVE|NOW|"
    "PRESERVE|LENGTH|SUM|MEAN|MEDIAN|SD|MAGNITUDE|DOTPRODUCT|LOG10|COSH|SINH|TANH|RAND|SET|SCALE|ADD|CLAMP|V_PRINT|"
    "M_PRINT|VERSION|CPUSPEED|DEVICE|PLATFORM|CURRENT|PATH|DRIVE|SDCARD|BOOT|SOUND|TOUCH|UPTIME|HPOS|VARCNT|EXISTS|"
    "FILESIZE|PINNO|GP|AUTORUN|INT64|UINT64|INT32|UINT32|INT16|UINT16|INT8|UINT8|SINGLE|DOUBLE|BIG|FIRMWARE|SEND|"
    "RECEIVE|CRUNCH|OVERWRITE|ERASE|DISK|COMMANDS|FUNCTIONS|RESTART|SLEEP|START|GETTIME|SETTIME|GETREG|SETREG|"
    "FREQUENCY|COPY|SWAP|SORT|EXTRACT|INSERT|FIND|SIZEOF|OFFSET|TYPE|SAVE|LOAD|RESTORE|HW|IP|ADDRESS|CONNECT|NTP|"
    "SCAN|MQTT|TCP|TRANSMIT|UDP|PUBLISH|SUBSCRIBE|UNSUBSCRIBE|INTERRUPT|PAGE|CODE|WIFI|");


// WEB sub-commands a WEB statement may begin with, and the words that
// name parts of a statement rather than variables.
static const QString web_sub_commands =
    QStringLiteral("|CONNECT|NTP|SCAN|MQTT|TCP|TRANSMIT|UDP|OPEN|CLOSE|SMTP|REQUEST|");
static const QString web_statement_words = QStringLiteral(
    "|CONNECT|NTP|SCAN|MQTT|PUBLISH|SUBSCRIBE|UNSUBSCRIBE|CLOSE|OPEN|TCP|CLIENT|STREAM|REQUEST|INTERRUPT|READ|SEND|"
    "TRANSMIT|PAGE|FILE|CODE|UDP|SMTP|");
static const QString image_statement_words = QStringLiteral("|BMP|JPG|PNG|IMAGE|READ|WRITE|CLOSE|");
// SETPIN's modes and the pin functions a set of pins is given to: SPI
// there is a bus, not the SPI( ) function.
static const QString setpin_statement_words = QStringLiteral("|IR|COM1|COM2|I2C|I2C2|SPI|SPI2|");

// The bars around the word make it match a whole entry, so PAG does not match |PAGE|. The
// comparison is case-sensitive, so the word must be in upper case already. An empty word looks for
// two bars in a row, which the lists used here don't contain.
static bool in_word_list(const QString& list, const QString& word) {
  return list.contains(u'|' + word + u'|');
}

// ---- the problem list ----

int add_problem(int64_t source_line, const QString& message) {
  // The same message on the same line is kept once, and 1 tells the caller it was there already.
  // That lets check_structure add the matcher's fault again without doubling it.
  for (const CheckProblem& p : problem_list)
    if (p.source_line == source_line && p.message == message) return 1;
  // Past the limit the problem is dropped without a sign: the result is 0 here too, so 0 does not
  // prove that it was stored.
  if (static_cast<int>(problem_list.size()) < max_check_problems) problem_list.push_back({source_line, message});
  return 0;
}

void clear_check_problems() { problem_list.clear(); }

// Lets statements_pass stop early, since further problems would be dropped anyway.
static bool problem_list_full() { return static_cast<int>(problem_list.size()) >= max_check_problems; }

// ---- helpers ----

QString strip_type_suffix(const QString& name) {
  // Takes off one suffix character at most. Names are stored and looked up this way so that N%, N!
  // and N count as one declared name.
  if (name.endsWith(u'%') || name.endsWith(u'!') || name.endsWith(u'$')) return name.left(name.size() - 1);
  return name;
}

struct ArgumentRange {
  int64_t least = 0, most = 0;
};

// The check asks for every word it meets, so the fixed text of counts is
// read into a table once; the first entry of a name holds.
static const QHash<QString, ArgumentRange>& argument_ranges() {
  // The lambda runs on the first call only, so a later change to function_argument_counts would
  // not be seen. An entry has the form NAME=2,3, which gives least 2 and most 3; one without an
  // equals sign is skipped.
  static const QHash<QString, ArgumentRange> table = [] {
    QHash<QString, ArgumentRange> ranges;
    for (const QString& entry : function_argument_counts.split(u'|', Qt::SkipEmptyParts)) {
      qsizetype equals = entry.indexOf(u'=');
      if (equals < 0) continue;
      QString range = entry.mid(equals + 1);
      QString name = entry.left(equals);
      if (!ranges.contains(name))
        ranges.insert(name, {range.section(u',', 0, 0).toLongLong(), range.section(u',', 1, 1).toLongLong()});
    }
    return ranges;
  }();
  return table;
}

// The pointer leads into the static table. It stays valid because nothing is inserted after the
// table is built. Null means the name has no entry.
static const ArgumentRange* find_argument_range(const QString& name) {
  const QHash<QString, ArgumentRange>& table = argument_ranges();
  auto found = table.constFind(name);
  return found == table.constEnd() ? nullptr : &*found;
}

// When the name has no entry the result is false and least and most keep the values the caller
// gave them.
bool function_argument_range(const QString& name, int64_t& least, int64_t& most) {
  const ArgumentRange* range = find_argument_range(name);
  if (!range) return false;
  least = range->least;
  most = range->most;
  return true;
}

// True only for functions that can't do without an argument. A function whose least count is 0, or
// one without an entry, gives false, so check_word does not refuse it as a variable name here.
static bool takes_arguments(const QString& name) {
  const ArgumentRange* range = find_argument_range(name);
  return range && range->least > 0;
}

// Counts the commas at the outermost level after the bracket at open_pos, plus one. For "(a,
// b(1,2))" with open_pos 0 the inner comma is at depth 1, so the result is 2 and close_pos is 10.
// Blanks alone give 0, and "(,)" gives 2. Without a closing bracket close_pos stays -1 and the
// count covers the rest of the text.
int64_t count_arguments(const QString& text, qsizetype open_pos, qsizetype& close_pos) {
  close_pos = -1;
  bool in_string = false, content = false;
  int depth = 0;
  int64_t commas = 0;
  for (qsizetype i = open_pos + 1; i < text.size(); ++i) {
    QChar c = text[i];
    if (c == u'"') {
      in_string = !in_string;
      content = true;
    } else if (in_string) {
      content = true;
    } else if (c == u'(') {
      ++depth;
      content = true;
    } else if (c == u')') {
      if (depth == 0) {
        close_pos = i;
        break;
      }
      --depth;
    } else if (c == u',' && depth == 0) {
      ++commas;
    } else if (!is_blank(c)) {
      content = true;
    }
  }
  return content || commas > 0 ? commas + 1 : 0;
}

// Gives the same counts as count_arguments for each opening bracket, but in one pass with a stack,
// so a statement with many nested calls is not read again for each. The result has one entry per
// character of the text; entries at positions without an opening bracket outside a string keep
// their defaults.
void count_every_bracket(const QString& text, std::vector<BracketArguments>& by_position) {
  by_position.assign(static_cast<size_t>(text.size()), BracketArguments{});
  struct Open {
    qsizetype at;
    int64_t commas = 0;
    bool content = false;
  };
  std::vector<Open> open;
  bool in_string = false;
  auto settle = [&](const Open& bracket, qsizetype close) {
    by_position[static_cast<size_t>(bracket.at)] = {bracket.content || bracket.commas > 0 ? bracket.commas + 1 : 0,
                                                    close};
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'"') {
      in_string = !in_string;
      if (!open.empty()) open.back().content = true;
    } else if (in_string) {
      if (!open.empty()) open.back().content = true;
    } else if (c == u'(') {
      // A nested bracket is content of the one around it. Marking it now is enough, because what
      // follows up to its closing bracket is credited to the inner one only.
      if (!open.empty()) open.back().content = true;
      open.push_back({i});
    } else if (c == u')') {
      // A closing bracket with no partner is passed over here; check_quotes_and_brackets reports
      // it.
      if (open.empty()) continue;
      settle(open.back(), i);
      open.pop_back();
    } else if (open.empty()) {
      continue;
    } else if (c == u',') {
      ++open.back().commas;
    } else if (!is_blank(c)) {
      open.back().content = true;
    }
  }
  // Brackets never closed still get the count reached at the end of the text, with -1 as their
  // closing position.
  for (const Open& bracket : open) settle(bracket, -1);
}

// Puts words into known_words in upper case. The bars at both ends of a list give empty pieces,
// which are skipped, and a word met twice does no harm.
static void add_words(const QString& list) {
  for (const QString& word : list.split(u'|')) {
    QString w = word.trimmed().toUpper();
    if (!w.isEmpty()) known_words.insert(w, 1);
  }
}

// The board's lists the known words were last built from. These copies
// share the board's tables until a board change or a reloaded command file
// writes to them, which parts them from the copies.
static QHash<QString, int> known_words_commands;
static QHash<QString, int> known_words_functions;
// Needed for the first check: while the copies and the board's tables are still empty they may
// compare as shared, and without this flag the words would then never be built.
static bool known_words_built = false;

void build_known_words() {
  known_words.clear();
  add_words(simulated_command_list);
  add_words(builtin_function_list);
  add_words(known_word_list);
  for (auto it = board_commands.cbegin(); it != board_commands.cend(); ++it) add_words(it.key());
  for (auto it = board_functions.cbegin(); it != board_functions.cend(); ++it) add_words(it.key());
  // Taken after the words are added, so that the copies stand for exactly the tables the words
  // came from. The assignment shares the data instead of copying the entries.
  known_words_commands = board_commands;
  known_words_functions = board_functions;
  known_words_built = true;
}

// The other lists are fixed, so the table is rebuilt only for the board's.
static void use_current_known_words() {
  // Compares the identity of the tables, not their contents, so it costs next to nothing. Tables
  // with equal contents but separate data only lead to an unneeded rebuild. The copies hold on to
  // the old data, so a new table can't turn up in its place and pass for it.
  if (known_words_built && known_words_commands.isSharedWith(board_commands) &&
      known_words_functions.isSharedWith(board_functions))
    return;
  build_known_words();
}

// ---- the maps of one check ----

struct CheckContext {
  // Filled by declarations_pass and only read in the second pass. There are no scopes: parameters
  // and LOCAL names go into the same maps as global ones, so a name declared in one SUB counts as
  // declared in the whole program.
  bool option_explicit = false;
  QHash<QString, int64_t> procedures;  // name -> parameter count
  QHash<QString, int> declared;        // names without their suffix
  QHash<QString, int> arrays;          // with and without the suffix
};

// An array A$ enters "A" into the declared names and both "A$" and "A" into the arrays, so either
// spelling followed by a bracket is later taken as an element.
static void declare_name(CheckContext& ctx, const QString& name, bool array) {
  if (name.isEmpty()) return;
  ctx.declared.insert(strip_type_suffix(name), 1);
  if (array) {
    ctx.arrays.insert(name, 1);
    ctx.arrays.insert(strip_type_suffix(name), 1);
  }
}

// Reads the name at the start of an item (after the type words) and whether
// a bracket follows it.
static void declare_item(CheckContext& ctx, const QString& item, bool skip_type_words) {
  // The scanner has a single shared text and position, so this ends whatever scan the caller had
  // under way. Callers split their list into items first and scan afterwards.
  set_scan_text(item);
  if (skip_type_words) {
    // The tests do the work and the body is empty: each accepted type word is consumed, so for
    // "INTEGER count" the name read next is COUNT and not INTEGER.
    while (accept_keyword(QStringLiteral("INTEGER")) || accept_keyword(QStringLiteral("FLOAT")) ||
           accept_keyword(QStringLiteral("STRING"))) {
    }
  }
  QString name = read_name();
  declare_name(ctx, name, peek_char() == u'(');
}

static void register_declared_names(const QString& list, CheckContext& ctx) {
  QStringList items;
  split_argument_list(list, items);
  for (const QString& item : items) declare_item(ctx, item, true);
}

// For P.X the part before the first dot is looked up, so the word passes when P is declared. The
// member's own name is not compared with the TYPE. A word that begins with a dot never passes.
static bool is_declared_member(const QString& word, const CheckContext& ctx) {
  qsizetype dot = word.indexOf(u'.');
  return dot > 0 && ctx.declared.contains(word.left(dot));
}

// GP and one or two digits: GP5 and GP15 match, GP and GP123 do not.
static bool is_gp_name(const QString& word) {
  if (word.size() < 3 || word.size() > 4 || !word.startsWith(QStringLiteral("GP"))) return false;
  for (qsizetype i = 2; i < word.size(); ++i)
    if (word[i] < u'0' || word[i] > u'9') return false;
  return true;
}

// Used only under OPTION EXPLICIT. The word must be in upper case, since the known words are
// stored that way.
static bool is_known_name(const QString& word, const CheckContext& ctx) {
  return known_words.contains(word) || is_declared_member(word, ctx) ||
         ctx.declared.contains(strip_type_suffix(word)) || ctx.procedures.contains(word) ||
         label_map.contains(word) || is_gp_name(word);
}

// ---- pass 1: declarations ----

static void declare_procedure(const QString& rest, CheckContext& ctx) {
  set_scan_text(rest);
  QString name = read_name();
  if (name.isEmpty()) return;
  int64_t parameters = 0;
  // scan_pos counts from 1, and string positions from 0. After the name in "Foo(a, b)" it is 4, so
  // open is 3, the place of the bracket.
  qsizetype open = scan_pos - 1;
  if (open < rest.size() && rest[open] == u'(') {
    qsizetype close = -1;
    parameters = count_arguments(rest, open, close);
    if (close >= 0) {
      QStringList items;
      // The text between the brackets: with open 3 and close 8, four characters from position 4,
      // "a, b". Without a closing bracket the parameters are counted but not declared; the missing
      // bracket is reported in the second pass.
      split_argument_list(rest.mid(open + 1, close - open - 1), items);
      for (const QString& item : items) declare_item(ctx, item, false);
    }
  }
  // A second procedure of the same name replaces the first one's parameter count.
  ctx.procedures.insert(name, parameters);
  // The name also goes in without its suffix, so a FUNCTION F$ makes F known as well.
  declare_name(ctx, name, false);
}

static QString statement_keyword(const QString& text, QString& rest) {
  set_scan_text(text);
  QString keyword;
  // The question mark is short for PRINT. It is no name character for read_name to take, so it is
  // stepped over by hand before the rest is read.
  if (peek_char() == u'?') {
    keyword = QStringLiteral("PRINT");
    skip_blanks();
    ++scan_pos;
  } else {
    keyword = read_name();
  }
  rest = rest_of_statement();
  return keyword;
}

// Runs over the whole program before a statement is checked, so a SUB, DIM or OPTION EXPLICIT
// further down already counts for the statements above it.
static void declarations_pass(CheckContext& ctx) {
  for (int64_t s = 1; s <= statement_count; ++s) {
    QString rest;
    QString keyword = statement_keyword(statement_table[static_cast<size_t>(s)].statement_text, rest);
    if (keyword == QStringLiteral("OPTION")) {
      // Position 1 means that EXPLICIT is the first word after OPTION; the word further along does
      // not switch the rule on.
      if (find_whole_word(rest, QStringLiteral("EXPLICIT")) == 1) ctx.option_explicit = true;
    } else if (keyword == QStringLiteral("SUB") || keyword == QStringLiteral("FUNCTION")) {
      declare_procedure(rest, ctx);
    } else if (keyword == QStringLiteral("TYPE")) {
      set_scan_text(rest);
      declare_name(ctx, read_name(), false);
    } else if (keyword == QStringLiteral("DIM") || keyword == QStringLiteral("LOCAL") ||
               keyword == QStringLiteral("CONST") || keyword == QStringLiteral("STATIC")) {
      // Without OPTION EXPLICIT a loop variable declares itself, which keeps a loop variable named
      // like a board function from being refused as that function. With it, the variable needs its
      // own DIM.
      register_declared_names(rest, ctx);
    } else if (keyword == QStringLiteral("FOR") && !ctx.option_explicit) {
      set_scan_text(rest);
      declare_name(ctx, read_name(), false);
    }
  }
}

// ---- pass 2: each statement ----

struct StatementCheck {
  // One statement as check_statement fills it in, step by step. The text keeps its own case. The
  // syntax is set only when check_command_word accepts the keyword, so it stays empty for
  // assignments and procedure calls.
  int64_t line = 0;
  QString text;
  QString keyword;
  QString rest;
  QString syntax;  // the board's syntax text of the command, upper case
  bool procedure_call = false;
  bool command = false;  // the keyword is a command, not a name given a value
};

static void check_quotes_and_brackets(const StatementCheck& st) {
  bool in_string = false;
  int64_t depth = 0;
  for (QChar c : st.text) {
    if (c == u'"') {
      in_string = !in_string;
    } else if (!in_string && c == u'(') {
      ++depth;
    } else if (!in_string && c == u')') {
      // The depth never goes below 0, so a stray closing bracket can't cancel a later opening one:
      // "a) (b" gives both "Unexpected )" and "Missing )".
      if (depth == 0) add_problem(st.line, QStringLiteral("Unexpected )"));
      else --depth;
    }
  }
  if (in_string) add_problem(st.line, QStringLiteral("Missing closing quote"));
  if (depth > 0) add_problem(st.line, QStringLiteral("Missing )"));
}

static void normalise_keyword(StatementCheck& st) {
  // Brings the two-word forms to the one-word keyword, so that both spellings are looked up alike.
  // END alone, or END with other words such as SUB, stays END. The rest is left as it was, so for
  // ELSE IF it still begins with IF.
  if (st.keyword != QStringLiteral("ELSE") && st.keyword != QStringLiteral("END")) return;
  QString upper = st.rest.toUpper();
  if (st.keyword == QStringLiteral("ELSE") && find_whole_word(upper, QStringLiteral("IF")) == 1) {
    st.keyword = QStringLiteral("ELSEIF");
  } else if (st.keyword == QStringLiteral("END") && upper == QStringLiteral("IF")) {
    st.keyword = QStringLiteral("ENDIF");
  } else if (st.keyword == QStringLiteral("END") && upper == QStringLiteral("SELECT")) {
    st.keyword = QStringLiteral("ENDSELECT");
  }
}

static bool is_normalised_block_word(const QString& keyword) {
  return keyword == QStringLiteral("ELSEIF") || keyword == QStringLiteral("ENDIF") ||
         keyword == QStringLiteral("ENDSELECT");
}

// Tabs count as blanks, and the word comes back in upper case. Empty text gives an empty word,
// which check_command_word reports as an unknown WEB command.
static QString first_word(const QString& text) {
  QString t = text;
  t.replace(u'\t', u' ');
  t = t.trimmed();
  qsizetype blank = t.indexOf(u' ');
  return (blank < 0 ? t : t.left(blank)).toUpper();
}

// The refusal of a command or a form of it not carried out yet, as the
// run raises it; Check and Deploy lets it pass to the real board.
static void add_not_simulated_problem(const StatementCheck& st, const QString& what) {
  if (!deploy_check_mode) add_problem(st.line, not_simulated_text(what, false));
}

// Gives false when the statement's checks end here.
static bool check_command_word(StatementCheck& st) {
  // Only ENDSELECT is looked up under END; ELSEIF and ENDIF are looked up as they stand.
  QString key = st.keyword == QStringLiteral("ENDSELECT") ? QStringLiteral("END") : st.keyword;
  // Until the board's lists are loaded the interpreter's own keywords decide, and afterwards only
  // the board's list does.
  if (!board_lists_loaded && !is_command_keyword(key)) {
    add_problem(st.line, QStringLiteral("Unknown command ") + st.keyword);
    return false;
  }
  if (board_lists_loaded && !board_commands.contains(key)) {
    add_problem(st.line, QStringLiteral("Unknown command ") + st.keyword + QStringLiteral(" (not a ") + board_name +
                             QStringLiteral(" command)"));
    return false;
  }
  // A board command without a row is not carried out at all.
  QString unsimulated = find_command_row(st.keyword) ? unsimulated_command(st.keyword, st.rest.toUpper()) : st.keyword;
  if (!unsimulated.isEmpty()) {
    add_not_simulated_problem(st, unsimulated);
    // Check and Deploy checks a command the simulator will carry out as
    // it will be carried out; the board's own commands it leaves alone.
    if (!deploy_check_mode || !find_command_row(st.keyword)) return false;
  }
  if (key == QStringLiteral("WEB")) {
    QString word = first_word(st.rest);
    if (!in_word_list(web_sub_commands, word)) {
      add_problem(st.line, QStringLiteral("Unknown WEB command ") + word);
      return false;
    }
  }
  // Words that appear in this text, such as option words of the command, are later not reported as
  // undeclared variables. A command without a syntax text gets an empty one, which excuses
  // nothing.
  st.syntax = board_command_syntax.value(key).toUpper();
  return true;
}

static void check_procedure_call(const StatementCheck& st, const CheckContext& ctx) {
  int64_t count = 0;
  qsizetype close = -1;
  // Without brackets the arguments are wrapped in a pair, so one counter serves both forms: for
  // "Foo 1, 2" it counts "(1, 2)" and gives 2.
  if (st.rest.startsWith(u'(')) count = count_arguments(st.rest, 0, close);
  else if (!st.rest.isEmpty()) count = count_arguments(u'(' + st.rest + u')', 0, close);
  int64_t parameters = ctx.procedures.value(st.keyword);
  // Only too many arguments are a problem; fewer than the parameters pass. A rest that begins with
  // an equals sign gives the name a value, as a FUNCTION does with its result, and is no call.
  if (!st.rest.startsWith(u'=') && count > parameters)
    add_problem(st.line, QStringLiteral("Too many arguments for ") + st.keyword + QStringLiteral(" (it takes ") +
                             QString::number(parameters) + u')');
}

// ---- the words of a statement ----

struct WordScan {
  // The state check_words carries from word to word. The two references must outlive it, and
  // previous holds the last word in upper case.
  const StatementCheck& st;
  const CheckContext& ctx;
  qsizetype pos = 0;
  QString previous;
  // Becomes false once a word or a number has been passed; strings and other characters leave it
  // as it is.
  bool first = true;
  // Every bracket's arguments, counted when the first call needs them.
  mutable std::vector<BracketArguments> brackets;
};

// Covers 12, .5 and the prefixes &H, &B and &O in either case. Without the prefixes the digits of
// &HFF would be read as a variable named HFF.
static bool is_number_start(const QString& text, qsizetype i) {
  QChar c = text[i];
  QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
  if (c >= u'0' && c <= u'9') return true;
  if (c == u'.' && next >= u'0' && next <= u'9') return true;
  QChar base = next.toUpper();
  return c == u'&' && (base == u'H' || base == u'B' || base == u'O');
}

// Gives the text's length when only blanks follow, so callers must test the position before they
// use it.
static qsizetype follower_position(const QString& text, qsizetype i) {
  while (i < text.size() && is_blank(text[i])) ++i;
  return i;
}

static void check_function_word(const QString& word, qsizetype bracket, const WordScan& scan) {
  const StatementCheck& st = scan.st;
  const CheckContext& ctx = scan.ctx;
  // Comes first because the brackets after an array hold subscripts, not arguments: neither their
  // number nor a function of the same name matters then.
  if (ctx.arrays.contains(word) || ctx.arrays.contains(strip_type_suffix(word))) return;
  // Empty means not counted yet. The count is made at most once for a statement, and not at all
  // when no word needs it.
  if (scan.brackets.empty()) count_every_bracket(st.text, scan.brackets);
  const int64_t count = scan.brackets[static_cast<size_t>(bracket)].count;
  // The program's own procedure goes before a built-in function of the same name, so the
  // built-in's argument range is not applied to it.
  if (ctx.procedures.contains(word)) {
    int64_t parameters = ctx.procedures.value(word);
    if (count > parameters)
      add_problem(st.line, QStringLiteral("Too many arguments for ") + word + QStringLiteral(" (it takes ") +
                               QString::number(parameters) + u')');
    return;
  }
  int64_t least = 0, most = 0;
  if (!function_argument_range(word, least, most)) {
    // A board function this interpreter computes is no problem.
    // The keyword of a command is no function, whatever follows it.
    bool keyword = scan.first && st.command;
    if (board_lists_loaded && board_functions.contains(word) && !is_builtin_function(word) && !keyword) {
      if (!deploy_check_mode) add_problem(st.line, not_simulated_text(word, true));
    } else if (!known_words.contains(word) && !is_declared_member(word, ctx)) {
      add_problem(st.line, word + QStringLiteral("( ) is not a known function, or an array that has not been DIMmed"));
    }
    return;
  }
  // PIN( ) at the start of a statement sets a pin and is not a use of the function, so the board's
  // function list does not decide there.
  if (board_lists_loaded && !board_functions.contains(word) && !(word == QStringLiteral("PIN") && scan.first))
    add_problem(st.line, word + QStringLiteral(" is not available on ") + board_name);
  if (count >= least && count <= most) return;
  if (least != most)
    add_problem(st.line, word + QStringLiteral(" needs ") + QString::number(least) + QStringLiteral(" to ") +
                             QString::number(most) + QStringLiteral(" arguments, not ") + QString::number(count));
  else
    add_problem(st.line, word + QStringLiteral(" needs ") + QString::number(least) +
                             QStringLiteral(" argument(s), not ") + QString::number(count));
}

// Words that are neither variables nor functions where they stand. An exempt word skips the
// remaining checks of check_word, including the one for refused functions.
static bool word_is_exempt(const QString& word, QChar follower, qsizetype start, const WordScan& scan) {
  const StatementCheck& st = scan.st;
  const QString& prev = scan.previous;
  // What follows is a label or a SUB name; check_jump_target and the CALL test in check_statement
  // look these up.
  if (prev == QStringLiteral("GOTO") || prev == QStringLiteral("GOSUB") || prev == QStringLiteral("CALL")) return true;
  // A member after an array element, such as the x in a(1).x, is met as a word of its own.
  if (start > 0 && st.text[start - 1] == u'.') return true;
  if (scan.first && st.procedure_call) return true;
  bool call = follower == u'(';
  if ((prev == QStringLiteral("LONGSTRING") || prev == QStringLiteral("MATH")) && !call) return true;
  if (st.keyword == QStringLiteral("WEB") && !call && in_word_list(web_statement_words, word)) return true;
  if (st.keyword == QStringLiteral("SETPIN") && !call &&
      (in_word_list(setpin_statement_words, word) || word.startsWith(QStringLiteral("PWM"))))
    return true;
  bool image = st.keyword == QStringLiteral("LOAD") || st.keyword == QStringLiteral("SAVE") ||
               st.keyword == QStringLiteral("BLIT");
  return image && !call && in_word_list(image_statement_words, word);
}

static bool is_declaring_keyword(const QString& keyword) {
  return keyword == QStringLiteral("DIM") || keyword == QStringLiteral("LOCAL") || keyword == QStringLiteral("CONST") ||
         keyword == QStringLiteral("STATIC");
}

static void check_word(const QString& word, qsizetype start, qsizetype follower_at, const WordScan& scan) {
  const StatementCheck& st = scan.st;
  // A null character stands for the end of the text and matches neither the bracket nor the equals
  // sign tested below.
  QChar follower = follower_at < st.text.size() ? st.text[follower_at] : QChar();
  if (word_is_exempt(word, follower, start, scan)) return;
  // Catches a variable that takes the name of a function needing arguments, either where it is
  // given a value or in a declaring statement. An opening bracket after the word rules this out.
  if (follower != u'(' && takes_arguments(word) &&
      ((scan.first && follower == u'=') || is_declaring_keyword(st.keyword))) {
    add_problem(st.line, word + QStringLiteral(" is the name of a built-in function, so it can't be a variable: "
                                               "choose another name"));
    return;
  }
  // A name the run refuses before it reads anything after it; a variable
  // given a value is not a use of the function.
  if (!(scan.first && (follower == u'=' || st.command)) && !is_declaring_keyword(st.keyword)) {
    QString refusal = unsimulated_function_refusal(word);
    // A board function without brackets, unless the program has a name of its own like it.
    if (refusal.isEmpty() && follower != u'(' && board_lists_loaded && board_functions.contains(word) &&
        !is_builtin_function(word) && !scan.ctx.procedures.contains(word) &&
        !scan.ctx.declared.contains(strip_type_suffix(word)))
      refusal = not_simulated_text(word, true);
    // For Check and Deploy the refusal is told apart by the end of its text, so this ending must
    // stay in step with the messages the interpreter builds. A refusal with another ending is
    // reported in both modes.
    if (!refusal.isEmpty() && (!deploy_check_mode || !refusal.endsWith(QStringLiteral(" simulate yet")))) {
      add_problem(st.line, refusal);
      return;
    }
  }
  if (follower == u'(') {
    check_function_word(word, follower_at, scan);
    return;
  }
  // Without OPTION EXPLICIT an unknown name is simply a new variable, so nothing is reported.
  if (!scan.ctx.option_explicit || is_known_name(word, scan.ctx)) return;
  if (!st.syntax.isEmpty() && find_whole_word(st.syntax, word) > 0) return;
  if (scan.first && is_normalised_block_word(st.keyword)) return;
  add_problem(st.line, word + QStringLiteral(" is not declared (OPTION EXPLICIT is on)"));
}

// The item and colour names inside MM.INFO( ) and RGB( ) are not variables.
static qsizetype pass_item_names(const QString& text, qsizetype i) {
  // Steps over plain names and stops at the first thing that needs checking. In RGB(RED) it stops
  // at the closing bracket; in RGB(r%, 0, 0) it stops at r%, because a suffix or a bracket right
  // after a name marks an expression.
  for (;;) {
    i = follower_position(text, i);
    if (i >= text.size() || !is_name_start_char(text[i])) return i;
    qsizetype end = i;
    while (end < text.size() && is_name_char(text[end])) ++end;
    if (end < text.size()) {
      QChar c = text[end];
      if (c == u'%' || c == u'!' || c == u'$' || c == u'(') return i;
    }
    i = end;
  }
}

// The item of MM.INFO( ) the run refuses as not simulated yet, read as the
// run reads it: its first word and the word after it.
static void check_mm_info_item(const QString& text, qsizetype i, const StatementCheck& st) {
  // A word that is missing comes out empty, and a type suffix stays part of its word.
  QString words[2];
  for (QString& word : words) {
    i = follower_position(text, i);
    qsizetype end = i;
    if (end < text.size() && is_name_start_char(text[end]))
      while (end < text.size() && is_name_char(text[end])) ++end;
    if (end > i && end < text.size() && (text[end] == u'%' || text[end] == u'!' || text[end] == u'$')) ++end;
    word = text.mid(i, end - i).toUpper();
    i = end;
  }
  QString refusal = unsimulated_mm_info_refusal(words[0], words[1]);
  if (!refusal.isEmpty() && !deploy_check_mode) add_problem(st.line, refusal);
}

static void check_jump_target(const QString& word, qsizetype after, const StatementCheck& st) {
  // Upper case, to match the names in label_map. A line number is cut out the same way as a label,
  // since digits are name characters.
  QString rest = st.text.mid(after).trimmed().toUpper();
  qsizetype n = 0;
  while (n < rest.size() && is_name_char(rest[n])) ++n;
  QString target = rest.left(n);
  if (target.isEmpty()) add_problem(st.line, word + QStringLiteral(": label or line number expected"));
  else if (!label_map.contains(target))
    add_problem(st.line, word + QStringLiteral(": label or line ") + target + QStringLiteral(" not found"));
}

static void check_words(const StatementCheck& st, const CheckContext& ctx) {
  WordScan scan{st, ctx, 0, QString(), true, {}};
  const QString& text = st.text;
  bool target_checked = false;
  qsizetype& i = scan.pos;
  while (i < text.size()) {
    QChar c = text[i];
    if (c == u'"') {
      qsizetype close = text.indexOf(u'"', i + 1);
      // The rest of the statement belongs to the open string, and check_quotes_and_brackets has
      // reported the missing quote.
      if (close < 0) return;
      i = close + 1;
      continue;
    }
    if (is_number_start(text, i)) {
      // Passes both characters of a prefix such as &H, or one digit or dot, and then the rest of
      // the number, letters included, so no part of it is taken for a word.
      i += c == u'&' ? 2 : 1;
      while (i < text.size() && is_name_char(text[i])) ++i;
      // Any text that is no word will do: a name after a number must not look as if it followed
      // GOTO or MATH.
      scan.previous = QStringLiteral("0");
      scan.first = false;
      continue;
    }
    if (!is_name_start_char(c)) {
      ++i;
      continue;
    }
    qsizetype start = i;
    while (i < text.size() && is_name_char(text[i])) ++i;
    if (i < text.size() && (text[i] == u'%' || text[i] == u'!' || text[i] == u'$')) ++i;
    QString word = text.mid(start, i - start).toUpper();
    qsizetype follower_at = follower_position(text, i);
    check_word(word, start, follower_at, scan);
    bool bracket = follower_at < text.size() && text[follower_at] == u'(';
    bool info = word == QStringLiteral("MM.INFO") || word == QStringLiteral("MM.INFO$");
    if (bracket && info) check_mm_info_item(text, follower_at + 1, st);
    // Comes after check_word, which still judges MM.INFO or RGB itself; moving on here keeps the
    // item names from being reported as undeclared.
    if (bracket && (info || word == QStringLiteral("RGB"))) i = pass_item_names(text, follower_at + 1);
    // Only the first jump word of a statement has its target looked up.
    if ((word == QStringLiteral("GOTO") || word == QStringLiteral("GOSUB")) && !target_checked) {
      target_checked = true;
      check_jump_target(word, i, st);
    }
    // Set only now, because check_word above needs the word before this one.
    scan.previous = word;
    scan.first = false;
  }
}

static void check_statement(int64_t s, const CheckContext& ctx) {
  StatementCheck st;
  st.line = statement_table[static_cast<size_t>(s)].source_line;
  st.text = statement_table[static_cast<size_t>(s)].statement_text.trimmed();
  if (st.text.isEmpty()) return;
  // Done on the whole text before the keyword is known, so these faults are found even when a
  // later step ends the statement's checks.
  check_quotes_and_brackets(st);
  st.keyword = statement_keyword(st.text, st.rest);
  if (st.keyword.isEmpty()) {
    add_problem(st.line, QStringLiteral("Syntax error: a command or variable name was expected"));
    return;
  }
  if (st.keyword == QStringLiteral("REM")) return;
  if (st.keyword == QStringLiteral("OPTION")) {
    // Not checked further, but a form the run refuses is refused here too.
    QString unsimulated = unsimulated_command(st.keyword, st.rest.toUpper());
    if (!unsimulated.isEmpty()) add_not_simulated_problem(st, unsimulated);
    return;
  }
  normalise_keyword(st);
  // A name that is also an array is treated as the array, so "a(1) = 5" is not checked as a call.
  st.procedure_call = ctx.procedures.contains(st.keyword) && !ctx.arrays.contains(st.keyword);
  if (st.procedure_call) {
    check_procedure_call(st, ctx);
  } else {
    // The heading's name and parameters were taken in by declare_procedure, so there is nothing
    // left to look up.
    if (st.keyword == QStringLiteral("SUB") || st.keyword == QStringLiteral("FUNCTION")) return;
    // The run takes a board command followed by "(" as the command, too.
    bool command_word = is_command_keyword(st.keyword) || (board_lists_loaded && board_commands.contains(st.keyword));
    // "x = 5" and "a(1) = 5" are assignments, while "PRINT(x)" is a command, because a command
    // word followed by a bracket stays one.
    bool assignment = st.rest.startsWith(u'=') || (st.rest.startsWith(u'(') && !command_word);
    if (!assignment && !check_command_word(st)) return;
    st.command = !assignment;
  }
  // The items of DATA are constants, and unquoted words among them must not be reported as
  // variables.
  if (st.keyword == QStringLiteral("DATA")) return;
  if (st.keyword == QStringLiteral("CALL")) {
    set_scan_text(st.rest);
    QString name = read_name();
    if (!ctx.procedures.contains(name))
      add_problem(st.line, QStringLiteral("CALL: SUB ") + name + QStringLiteral(" not found"));
  }
  check_words(st, ctx);
}

static void statements_pass(const CheckContext& ctx) {
  for (int64_t s = 1; s <= statement_count && !problem_list_full(); ++s) {
    const StatementRecord& record = statement_table[static_cast<size_t>(s)];
    // A TYPE block's member lines are not statements. Only the start of a
    // block has a partner further on, so only that one's keyword is read.
    QString rest;
    if (record.block_partner > s && statement_keyword(record.statement_text, rest) == QStringLiteral("TYPE")) {
      // With TYPE at statement 4 and its partner at 8, the loop's own step goes on to 9, so
      // neither the block nor its two end lines are checked. The partners come from match_blocks,
      // which must have run before.
      s = record.block_partner;
      continue;
    }
    check_statement(s, ctx);
  }
}

// ---- the check ----

static void check_structure() {
  // The matcher runs with check_mode set and must not leave it set, nor an error behind, or later
  // work would start from the state of a check. The error is therefore cleared on both sides.
  clear_error();
  check_mode = 1;
  match_blocks();
  check_mode = 0;
  // Not every fault of the matcher reaches the problem list on its own.
  if (block_fault_statement >= 1 && block_fault_statement <= statement_count && !block_fault_message.isEmpty())
    add_problem(statement_table[static_cast<size_t>(block_fault_statement)].source_line, block_fault_message);
  clear_error();
}

// The order matters: loading fills the statement table, check_structure sets the block partners
// that statements_pass jumps by, and the declarations must be complete before the statements are
// judged. The result is the number of problems kept, so it never exceeds max_check_problems.
int check_program() {
  clear_check_problems();
  use_current_known_words();
  load_program(get_program_text());
  if (statement_count == 0) {
    clear_problem_markers();
    clear_error();
    return 0;
  }
  check_structure();
  CheckContext ctx;
  declarations_pass(ctx);
  statements_pass(ctx);
  // A stable sort keeps several problems of one line in the order they were found. Sorting is
  // needed because structure faults are added before those of the statements.
  std::stable_sort(problem_list.begin(), problem_list.end(),
                   [](const CheckProblem& a, const CheckProblem& b) { return a.source_line < b.source_line; });
  mark_problems();
  clear_error();
  return static_cast<int>(problem_list.size());
}

void check_command() {
  // The check loads the program's text anew into the tables the interpreter shares, so it must not
  // start while a program is running or paused.
  if (run_state != 0) {
    set_status_text(QStringLiteral("Stop the program before checking it"));
    return;
  }
  if (check_program() > 0) {
    report_check_problems(0);
    return;
  }
  set_status_text(QStringLiteral("Check: no problems found"));
  show_message_box(box_information, box_title(QStringLiteral("Check")), QStringLiteral("No problems found."));
}

// Gives 1 when the caller may go on: with no problems, or when the question is asked and answered
// with Yes. Without the question, a list with problems always gives 0.
int report_check_problems(int ask) {
  int n = static_cast<int>(problem_list.size());
  if (n == 0) return 1;
  QString list;
  // The box lists 15 problems at most; with 20 the last line reads "... and 5 more".
  for (int i = 0; i < n && i < 15; ++i) {
    const CheckProblem& p = problem_list[static_cast<size_t>(i)];
    list += line_label_text(p.source_line) + QStringLiteral(":  ") + p.message + u'\n';
  }
  if (n > 15) list += QStringLiteral("... and ") + QString::number(n - 15) + QStringLiteral(" more\n");
  int64_t first = problem_list.front().source_line;
  // Source lines count from 1 and the code window's from 0, so 12 becomes 11. A negative line is
  // used by its size, so -12 becomes 11 too.
  show_problem_line((first < 0 ? -first : first) - 1);
  set_status_text(QString::number(n) + QStringLiteral(" problem(s) found - marked with a red ! in the code"));
  if (!ask) {
    show_message_box(box_warning, box_title(QStringLiteral("Check")),
                     QString::number(n) + QStringLiteral(" problem(s) found:\n\n") + list);
    return 0;
  }
  int answer = show_message_box(box_yes_no, box_title(QStringLiteral("Check")),
                                QString::number(n) + QStringLiteral(" problem(s) found before running:\n\n") + list +
                                    QStringLiteral("\nRun anyway?"),
                                icon_warning);
  return answer == answer_yes ? 1 : 0;
}

// The old marks go first, so an empty list leaves the code without any. Problems whose line is 0
// or negative get no mark.
void mark_problems() {
  clear_problem_markers();
  std::vector<int64_t> lines;
  for (const CheckProblem& p : problem_list)
    if (p.source_line > 0) lines.push_back(p.source_line - 1);
  if (!lines.empty()) set_problem_markers(lines);
}

void clear_problem_markers() { remove_problem_markers(); }

// ---- comments ----

static bool starts_rem_comment(const QString& text, qsizetype i) {
  // REM counts only as a word of its own: neither THEREM nor REMARK starts a comment, while REM at
  // the very end of the text does.
  if (i > 0 && is_name_char(text[i - 1])) return false;
  if (QStringView(text).mid(i, 3).compare(u"REM", Qt::CaseInsensitive) != 0) return false;
  return i + 3 >= text.size() || !is_name_char(text[i + 3]);
}

// Cuts comments up to the line's end but keeps the line breaks, so the line count is unchanged.
// With keep_strings 0 the characters inside quotes become blanks, one for one, and the quotes
// stay: PRINT "hi" becomes PRINT "  ", so a word in a string can't be found by a search.
QString strip_comments_for_scan(const QString& text, int keep_strings) {
  QString out;
  out.reserve(text.size());
  bool in_string = false;
  qsizetype i = 0;
  while (i < text.size()) {
    QChar c = text[i];
    if (c == u'\n') {
      // A missing closing quote affects its own line only; the next line starts outside a string.
      in_string = false;
      out += c;
      ++i;
      continue;
    }
    if (in_string) {
      if (c == u'"') in_string = false;
      out += c == u'"' || keep_strings ? c : QChar(u' ');
      ++i;
      continue;
    }
    if (c == u'"') {
      in_string = true;
      out += c;
      ++i;
      continue;
    }
    if (c == u'\'' || ((c == u'R' || c == u'r') && starts_rem_comment(text, i))) {
      while (i < text.size() && text[i] != u'\n') ++i;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

void reset_program_check() {
  // Only the list and the mode are reset; marks already drawn in the code window are not touched
  // here.
  problem_list.clear();
  deploy_check_mode = 0;
  // The known words stay: they follow the board's lists on their own, and a
  // check after a reset builds them again only when those lists changed.
}

}  // namespace tarvelo
