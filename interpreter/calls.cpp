// SUB and FUNCTION calls: the call frames, entering a procedure with its
// arguments by value or by reference, the nested loop that runs a FUNCTION
// called from an expression, and leaving a procedure. Interrupt routines are
// entered through enter_procedure by interrupts.cpp; the statements inside a
// procedure belong to the executor and the run.
//
// Caches: procedure_lookups, what procedure_map says of a name, per name
// text's address, read again when the names' meaning changes; and, all
// cleared by reset_calls, procedure_headers, a SUB or FUNCTION
// header read once per header statement and read again when its text
// differs; builtin_name_cache, whether a name is a built-in, per name;
// name_arguments, a by-reference argument's name and lookup per place
// (text address and position), read again when the names' meaning changes.

#include "interpreter/calls.h"
#include <algorithm>
#include <memory>
#include "environment/breakpoint_count.h"
#include "environment/debugger.h"
#include "environment/main_loop.h"
#include "interpreter/arrays.h"
#include "interpreter/block_match.h"
#include "interpreter/control_flow.h"
#include "interpreter/declarations.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/immediate.h"
#include "interpreter/structures.h"
#include "interpreter/interrupts.h"
#include "interpreter/numeric.h"
#include "interpreter/expression_cache.h"
#include "interpreter/expression_tree.h"
#include "interpreter/program.h"
#include "interpreter/run.h"
#include "interpreter/scanner.h"
#include "interpreter/statement_compiler.h"
#include "interpreter/text_cache.h"
#include "platform/clock.h"

namespace tarvelo {

std::array<CallFrame, max_call_level + 1> call_frames;
ValueRecord function_result;
int64_t in_function_call_depth = 0;
int nested_stop_requested = 0;

bool inside_expression_function() { return in_function_call_depth > 0; }
QString nested_input_refusal;

// What procedure_map and function_names say of a name, kept per name text
// (held, so no other text takes its address) until the program's blocks are
// matched again.
struct ProcedureLookup {
  QString name;
  int64_t generation = -1;
  int64_t header = -1;  // -1: no SUB or FUNCTION of that name
  bool is_function = false;
};

static std::array<ProcedureLookup, 64> procedure_lookups;

static const ProcedureLookup& look_up_procedure(const QString& name) {
  ProcedureLookup& slot = procedure_lookups[place_slot(name.constData(), 0, procedure_lookups.size())];
  if (slot.generation == name_meaning_generation && slot.name.constData() == name.constData() &&
      slot.name.size() == name.size())
    return slot;
  slot.name = name;
  slot.generation = name_meaning_generation;
  auto header = procedure_map.constFind(name);
  slot.header = header == procedure_map.constEnd() ? -1 : header.value();
  slot.is_function = function_names.contains(name);
  return slot;
}

bool is_procedure_name(const QString& name) { return look_up_procedure(name).header >= 0; }

int64_t procedure_header_of(const QString& name) { return look_up_procedure(name).header; }

static bool valid_statement(int64_t index) { return index >= 1 && index <= statement_count; }

static CallFrame& frame_at(int64_t level) { return call_frames[static_cast<size_t>(level)]; }

// ---- arguments ----

static bool argument_ends_here() {
  QChar c = peek_char();
  return c.isNull() || c == u',' || c == u')';
}

// Array keys end in "()": tested on every argument and write-back.
static bool ends_with_brackets(const QString& key) {
  const qsizetype n = key.size();
  return n >= 2 && key[n - 2] == u'(' && key[n - 1] == u')';
}

static bool is_whole_array_argument(const ValueRecord& arg) { return ends_with_brackets(arg.ref_name); }

// A name argument met at the same place of the same text as before: its
// name, where the name ends and whether it names a FUNCTION are kept, and
// its variable is found through a kept lookup. The slot holds the text, so
// no other text can take its address.
struct NameArgument {
  QString source;
  int64_t pos = 0;
  int64_t len = 0;
  int64_t generation = -1;
  QString name;
  int64_t name_end = 0;
  bool is_function = false;
  VariableLookupCache lookup;
};

static constexpr size_t name_argument_slots = 1024;
static std::vector<NameArgument> name_arguments;
static std::vector<size_t> taken_name_arguments;  // emptied by the reset, the table kept

// The slot of the name at the scan position, read afresh unless it is the
// one kept there.
static NameArgument& read_name_argument() {
  if (name_arguments.empty()) name_arguments.resize(name_argument_slots);
  const QChar* data = scan_text().constData();
  const size_t index = place_slot(data, scan_pos, name_argument_slots);
  NameArgument& slot = name_arguments[index];
  if (slot.source.constData() == data && slot.pos == scan_pos && slot.len == scan_len &&
      slot.generation == name_meaning_generation) {
    scan_pos = slot.name_end;
    return slot;
  }
  if (slot.generation < 0) taken_name_arguments.push_back(index);
  slot = NameArgument();
  slot.source = scan_text();
  slot.pos = scan_pos;
  slot.len = scan_len;
  slot.generation = name_meaning_generation;
  slot.name = read_name();
  slot.name_end = scan_pos;
  slot.is_function = function_names.contains(slot.name);
  return slot;
}

// A plain variable, a whole array NAME() or an element NAME(i): true when
// one of them makes up the whole argument.
static bool parse_variable_argument(ValueRecord& out) {
  if (!is_name_start_char(peek_char())) return false;
  // A name followed by an operator is no variable argument whatever it
  // names; seen before the name is made, as most arguments are expressions.
  {
    int64_t p = scan_pos;
    const QChar* text = scan_text().constData();
    while (p <= scan_len && is_name_char(text[p - 1])) ++p;
    if (p <= scan_len && (text[p - 1] == u'%' || text[p - 1] == u'!' || text[p - 1] == u'$')) ++p;
    while (p <= scan_len && is_blank(text[p - 1])) ++p;
    if (p <= scan_len && text[p - 1] != u',' && text[p - 1] != u')' && text[p - 1] != u'(') return false;
  }
  NameArgument& argument = read_name_argument();
  if (argument.is_function) return false;
  const QString name = argument.name;
  if (argument_ends_here()) {
    VariableRecord* record = find_variable_cached(name, argument.lookup);
    const int64_t level = argument.lookup.level;
    if (!record || record->dimensions != 0 || record->is_constant) return false;
    variable_to_value(*record, out);
    out.ref_name = name;
    out.ref_level = level;
    return true;
  }
  if (peek_char() != u'(') return false;
  const QString header = name + QStringLiteral("()");
  const int64_t array_level = find_variable_scope(header);
  if (array_level < 0) return false;
  ScanState before_brackets = save_scan();
  if (accept_token('(') && accept_token(')') && argument_ends_here()) {
    out.number = 0;
    out.ref_name = header;
    out.ref_level = array_level;
    return true;
  }
  restore_scan(before_brackets);
  QString key;
  int64_t level = 0;
  VariablePlace element = array_element_reference(name, &key, &level);
  // A bad index is the argument's own error; stop there.
  if (error_flag) return true;
  if (!element || !argument_ends_here()) return false;
  place_to_value(element, out);
  out.ref_name = key;
  out.ref_level = level;
  return true;
}

void parse_call_argument(ValueRecord& out) {
  out = ValueRecord();
  ScanState start = save_scan();
  if (parse_structure_argument(out)) {
    if (error_flag || argument_ends_here()) return;
  }
  restore_scan(start);
  out = ValueRecord();
  if (parse_variable_argument(out)) return;
  restore_scan(start);
  out = ValueRecord();
  evaluate_expression(out);
  out.ref_name.clear();
}

// ---- entering ----

static void take_binding(ByrefBinding& slot, const ByrefBinding& binding) {
  take_string(slot.ref_name, binding.ref_name);
  slot.ref_level = binding.ref_level;
  slot.bound_index = binding.bound_index;
}

// A binding of a parameter not yet bound by this call.
static void append_binding(CallFrame& frame, const QString& parameter_key, const ByrefBinding& binding) {
  if (frame.byref_count < frame.byref_bindings.size()) {
    auto& entry = frame.byref_bindings[frame.byref_count];
    take_string(entry.first, parameter_key);
    take_binding(entry.second, binding);
  } else {
    frame.byref_bindings.emplace_back(parameter_key, binding);
  }
  ++frame.byref_count;
}

// A parameter bound again (a name given twice) keeps only its last binding.
static void add_binding(CallFrame& frame, const QString& parameter_key, const ByrefBinding& binding) {
  for (size_t k = 0; k < frame.byref_count; ++k) {
    auto& entry = frame.byref_bindings[k];
    if (same_string(entry.first, parameter_key)) {
      take_binding(entry.second, binding);
      return;
    }
  }
  append_binding(frame, parameter_key, binding);
}

static bool bind_array_parameter(int64_t level, const QString& parameter, const ArgumentArray& args, int64_t count,
                                 int64_t i, const QString& procedure, CallFrame& frame) {
  if (i >= count || !is_whole_array_argument(args[static_cast<size_t>(i)])) {
    raise_error(QStringLiteral("Argument ") + QString::number(i + 1) + QStringLiteral(" of ") + procedure +
                QStringLiteral(" must be an array, e.g. ") + procedure + QStringLiteral(" a()"));
    return false;
  }
  const ValueRecord& arg = args[static_cast<size_t>(i)];
  // The whole array, elements and all, is copied in and written back on the way out.
  if (!copy_array_into_level(level, parameter, arg.ref_level, arg.ref_name.left(arg.ref_name.size() - 2)))
    return false;
  add_binding(frame, parameter + QStringLiteral("()"), {arg.ref_name, arg.ref_level});
  return true;
}

// Parameters and FUNCTION results are declared on every call; whether a
// name is a built-in never changes, so the answer is kept per name and a
// fresh name in the empty new level is made directly.
static QHash<QString, bool> builtin_name_cache;

static VariableRecord* declare_local(int64_t level, const QString& key, int64_t kind, int64_t is_integer) {
  auto known = builtin_name_cache.constFind(key);
  if (known == builtin_name_cache.constEnd()) known = builtin_name_cache.insert(key, is_builtin_function_name(key));
  if (known.value() || find_variable_in_level(level, key)) return declare_variable(level, key, kind, is_integer);
  return create_variable(level, key, kind, is_integer);
}

// Gives a scalar parameter its argument, the record already made.
static bool bind_scalar_argument(VariableRecord& record, const QString& parameter, int64_t kind,
                                 const ArgumentArray& args, int64_t count, int64_t i, const QString& procedure,
                                 CallFrame& frame) {
  if (i >= count) return true;
  const ValueRecord& arg = args[static_cast<size_t>(i)];
  if (is_whole_array_argument(arg)) {
    raise_error(QStringLiteral("Argument ") + QString::number(i + 1) + QStringLiteral(" of ") + procedure +
                QStringLiteral(" is an array but ") + parameter + QStringLiteral(" is not (use ") + parameter +
                QStringLiteral("())"));
    return false;
  }
  assign_variable(record, arg);
  if (error_flag) return false;
  if (!arg.ref_name.isEmpty() && arg.kind == kind)
    add_binding(frame, parameter, {arg.ref_name, arg.ref_level, static_cast<int32_t>(i)});
  return true;
}

// fresh: the name is known to be no built-in and not yet in the emptied
// level, so declaring it is making it.
static bool bind_scalar_parameter(int64_t level, const QString& parameter, int64_t kind, int64_t is_integer,
                                  const ArgumentArray& args, int64_t count, int64_t i, const QString& procedure,
                                  CallFrame& frame, bool fresh = false) {
  VariableRecord* record =
      fresh ? create_variable(level, parameter, kind, is_integer) : declare_local(level, parameter, kind, is_integer);
  if (!record) return false;
  return bind_scalar_argument(*record, parameter, kind, args, count, i, procedure, frame);
}

// Structure parameters come back as binding lines: key TAB level TAB key LF.
static void add_binding_lines(CallFrame& frame, const QString& lines) {
  for (const QString& line : lines.split(u'\n', Qt::SkipEmptyParts)) {
    QStringList parts = line.split(u'\t');
    if (parts.size() == 3) add_binding(frame, parts[0], {parts[2], parts[1].toLongLong()});
  }
}

// One parameter at the scan position of the header; false after an error.
static bool bind_parameter(int64_t level, int64_t i, const ArgumentArray& args, int64_t count,
                           const QString& procedure, CallFrame& frame) {
  QString parameter = read_name();
  if (parameter.isEmpty()) {
    raise_error(QStringLiteral("Parameter name expected"));
    return false;
  }
  bool is_array = false;
  if (accept_token('(')) {
    if (!accept_token(')')) {
      raise_error(QStringLiteral("Expected ) after the array parameter ") + parameter);
      return false;
    }
    is_array = true;
  }
  ScanState before_as = save_scan();
  if (accept_keyword(QStringLiteral("AS"))) {
    QString type_name = read_name();
    if (is_structure_type_name(type_name)) {
      const ValueRecord* arg = i < count ? &args[static_cast<size_t>(i)] : nullptr;
      ScanState header = save_scan();
      QString lines = bind_structure_argument(level, parameter, type_name, is_array ? 1 : 0, arg, i + 1, procedure);
      restore_scan(header);
      if (error_flag) return false;
      add_binding_lines(frame, lines);
      return true;
    }
    restore_scan(before_as);
  }
  int64_t kind = 0, is_integer = 0;
  type_from_suffix(parameter, kind, is_integer);
  if (!read_as_type_clause(kind, is_integer)) return false;
  if (is_array) return bind_array_parameter(level, parameter, args, count, i, procedure, frame);
  return bind_scalar_parameter(level, parameter, kind, is_integer, args, count, i, procedure, frame);
}

// The bracketed parameter list, if any; gives the number of parameters, -1
// after an error.
static int64_t bind_parameter_list(int64_t level, const ArgumentArray& args, int64_t count, const QString& procedure,
                                   CallFrame& frame) {
  if (!accept_token('(')) return 0;
  if (accept_token(')')) return 0;
  int64_t i = 0;
  for (;; ++i) {
    if (!bind_parameter(level, i, args, count, procedure, frame)) return -1;
    if (!accept_token(',')) break;
  }
  if (!accept_token(')')) {
    raise_error(QStringLiteral("Expected )"));
    return -1;
  }
  return i + 1;
}

// Binds the parameters by reading the header statement itself: for a header
// the cached form does not cover, so its faults come where the reading meets
// them.
static bool enter_with_header_text(int64_t header_statement, int64_t level, const ArgumentArray& args,
                                   int64_t count, int64_t kind, CallFrame& frame) {
  ScanState caller_scan = save_scan();
  set_scan_text(statement_table[static_cast<size_t>(header_statement)].statement_text);
  read_name();
  const QString procedure = read_name();
  bool entered = false;
  int64_t parameters = bind_parameter_list(level, args, count, procedure, frame);
  if (parameters >= 0 && count > parameters) {
    raise_error(QStringLiteral("Too many arguments for ") + procedure);
  } else if (parameters >= 0) {
    entered = true;
    if (kind == 2) {
      int64_t result_kind = 0, is_integer = 0;
      type_from_suffix(procedure, result_kind, is_integer);
      entered = read_as_type_clause(result_kind, is_integer) &&
                declare_local(level, procedure, result_kind, is_integer) != nullptr;
    }
  }
  restore_scan(caller_scan);
  return entered;
}

// ---- the parsed header ----

// A call used to read its header again on every entry. A header that reads
// without a fault is kept here, parsed, per header statement and checked
// against the statement's text, so a rebuilt statement table reads it
// afresh. Headers with a fault or a structure parameter are not kept: they
// go through bind_parameter_list, whose errors come in binding order.
struct ParameterSpec {
  QString name;
  bool fresh = false;  // no built-in, no other parameter or result of that name
  bool is_array = false;
  QString as_word;  // the name after AS, empty without AS
  bool has_type = false;
  int64_t as_kind = 0, as_integer = 0;
  // The kind the parameter is made with under kinds_default (see
  // ProcedureHeader): the suffix, OPTION DEFAULT, then AS.
  int64_t kind = 0, is_integer = 0;
};

struct ProcedureHeader {
  QString text;  // the statement text this was read from
  uint64_t serial = 0;  // this reading's own number
  QString procedure;
  bool simple = false;
  std::vector<ParameterSpec> parameters;
  bool result_fresh = false;  // the result's name is no built-in and no parameter's
  bool result_clause_ok = true;
  bool result_has_type = false;
  int64_t result_kind = 0, result_integer = 0;
  // Worked out once from the reading: some parameter has an AS word (a TYPE
  // made later may turn it into a structure), and whether a SUB's (0) or a
  // FUNCTION's (1) level keeps its bound records between calls.
  bool has_as_word = false;
  bool keeps_level[2] = {false, false};
  // The kinds the parameters and the result are made with depend on OPTION
  // DEFAULT, which a program may change between calls: they are worked out
  // again when it differs from this (-1: not yet).
  int64_t kinds_default = -1;
  int64_t made_result_kind = 0, made_result_integer = 0;
};

static std::vector<ProcedureHeader> procedure_headers;

// Reads the type clause the way read_as_type_clause does, without raising:
// false when AS is followed by no type word.
static bool read_type_clause_quietly(bool& has_type, int64_t& kind, int64_t& is_integer) {
  has_type = false;
  if (!accept_keyword(QStringLiteral("AS"))) return true;
  has_type = accept_type_word(kind, is_integer);
  return has_type;
}

static bool read_parameter_spec(ParameterSpec& spec) {
  spec.name = read_name();
  if (spec.name.isEmpty()) return false;
  if (accept_token('(')) {
    if (!accept_token(')')) return false;
    spec.is_array = true;
  }
  ScanState before_as = save_scan();
  if (accept_keyword(QStringLiteral("AS"))) {
    spec.as_word = read_name();
    if (is_structure_type_name(spec.as_word)) return false;
    restore_scan(before_as);
  }
  return read_type_clause_quietly(spec.has_type, spec.as_kind, spec.as_integer);
}

static void parse_procedure_header(ProcedureHeader& header) {
  ScanState caller_scan = save_scan();
  set_scan_text(header.text);
  read_name();
  header.procedure = read_name();
  header.simple = true;
  if (accept_token('(') && !accept_token(')')) {
    for (;;) {
      ParameterSpec spec;
      if (!read_parameter_spec(spec)) {
        header.simple = false;
        break;
      }
      header.parameters.push_back(spec);
      if (!accept_token(',')) break;
    }
    if (header.simple && !accept_token(')')) header.simple = false;
  }
  if (header.simple)
    header.result_clause_ok = read_type_clause_quietly(header.result_has_type, header.result_kind,
                                                       header.result_integer);
  // A level is empty when its parameters are bound, so a name met once and
  // no built-in is simply made.
  auto times_named = [&header](const QString& name) {
    int64_t n = name == header.procedure ? 1 : 0;
    for (const ParameterSpec& other : header.parameters)
      if (!other.is_array && other.name == name) ++n;
    return n;
  };
  for (ParameterSpec& spec : header.parameters)
    spec.fresh = !spec.is_array && times_named(spec.name) == 1 && !is_builtin_function_name(spec.name);
  header.result_fresh = times_named(header.procedure) == 1 && !is_builtin_function_name(header.procedure);
  bool all_fresh = true;
  for (const ParameterSpec& spec : header.parameters) {
    if (!spec.as_word.isEmpty()) header.has_as_word = true;
    if (!spec.fresh) all_fresh = false;
  }
  header.keeps_level[0] = all_fresh;
  header.keeps_level[1] = all_fresh && header.result_fresh;
  restore_scan(caller_scan);
}

static ProcedureHeader& procedure_header(int64_t header_statement) {
  const QString& text = statement_table[static_cast<size_t>(header_statement)].statement_text;
  if (procedure_headers.size() <= static_cast<size_t>(header_statement))
    procedure_headers.resize(static_cast<size_t>(header_statement) + 1);
  ProcedureHeader& header = procedure_headers[static_cast<size_t>(header_statement)];
  if (header.text.isNull() || !same_string(header.text, text)) {
    header = ProcedureHeader();
    header.text = text;
    header.serial = ++variable_stamp_counter;
    parse_procedure_header(header);
  }
  return header;
}

// Empties a level's map. Freeing it and making it again cost 1,950
// instructions a call where this costs 1,000 (bench/RESULTS.md, "Where the
// time goes", calls), so the parameters and the result are removed one by one,
// which keeps the storage for the next call at this level; anything else
// left (locals, array parameters) empties it the ordinary way.
static void empty_level_variables(CallFrame& frame) {
  VariableMap& variables = frame.variables;
  if (variables.isEmpty()) return;
  const size_t header = static_cast<size_t>(frame.header_statement);
  if (frame.header_statement > 0 && header < procedure_headers.size() && procedure_headers[header].simple) {
    const ProcedureHeader& kept = procedure_headers[header];
    for (const ParameterSpec& spec : kept.parameters)
      if (!spec.is_array) variables.remove(spec.name);
    variables.remove(kept.procedure);
  }
  if (!variables.isEmpty()) variables.clear();
}

// A TYPE of the name after AS makes it a structure parameter, which the
// kept header does not bind.
static bool header_binds_quickly(const ProcedureHeader& header, int64_t kind) {
  if (!header.simple || (kind == 2 && !header.result_clause_ok)) return false;
  if (!header.has_as_word) return true;
  for (const ParameterSpec& spec : header.parameters)
    if (!spec.as_word.isEmpty() && is_structure_type_name(spec.as_word)) return false;
  return true;
}

// What a record that was more than a plain number needs: out of line, so
// the usual reset is only stores.
[[gnu::noinline]] static void clear_record_fully(VariableRecord& record) {
  if (record.dimensions != 0 || record.elements.get()) record = VariableRecord();
  if (!record.text.isNull()) record.text = QString();
  if (record.charge.bytes != entry_bytes) record.charge.set(entry_bytes);
}

// What a fresh VariableRecord of that kind holds; a scalar is reset field
// by field, without making and dropping a record and its charge.
[[gnu::always_inline]] inline VariableRecord& reset_record(VariableRecord& record, int64_t kind, int64_t is_integer) {
  if (record.dimensions != 0 || record.elements.get() || !record.text.isNull() || record.charge.bytes != entry_bytes)
      [[unlikely]]
    clear_record_fully(record);
  record.is_constant = 0;
  record.number = 0;
  record.upper_bound_1 = 0;
  record.upper_bound_2 = 0;
  record.kind = kind;
  record.is_integer = is_integer;
  return record;
}

// The kinds of the parameters and the result under the present OPTION
// DEFAULT.
static void settle_kinds(ProcedureHeader& header) {
  if (header.kinds_default == option_default) return;
  for (ParameterSpec& spec : header.parameters) {
    type_from_suffix(spec.name, spec.kind, spec.is_integer);
    if (spec.has_type) {
      spec.kind = spec.as_kind;
      spec.is_integer = spec.as_integer;
    }
  }
  type_from_suffix(header.procedure, header.made_result_kind, header.made_result_integer);
  if (header.result_has_type) {
    header.made_result_kind = header.result_kind;
    header.made_result_integer = header.result_integer;
  }
  header.kinds_default = option_default;
}

// bind_kept_parameters for a level that kept its bound records, reset here
// in place in parameter order, as that does (a kept level has no array
// parameter); a number goes straight into its record (bench/RESULTS.md,
// "Calls: kept levels rebound in place, the body's statements stepped here").
static int64_t rebind_kept_parameters(const ProcedureHeader& header, const ArgumentArray& args, int64_t count,
                                      CallFrame& frame) {
  const int64_t n = static_cast<int64_t>(header.parameters.size());
  for (int64_t i = 0; i < n; ++i) {
    const ParameterSpec& spec = header.parameters[static_cast<size_t>(i)];
    VariableRecord& record = reset_record(*frame.bound[static_cast<size_t>(i)].record, spec.kind, spec.is_integer);
    if (i < count && spec.kind == 0 && args[static_cast<size_t>(i)].kind == 0) {
      const ValueRecord& arg = args[static_cast<size_t>(i)];
      if (arg.ref_name.isEmpty() || !ends_with_brackets(arg.ref_name)) {
        record.number = spec.is_integer ? round_half_away(arg.number) : arg.number;
        // A kept header's names are all different: no earlier binding to replace.
        if (!arg.ref_name.isEmpty())
          append_binding(frame, spec.name, {arg.ref_name, arg.ref_level, static_cast<int32_t>(i)});
        continue;
      }
    }
    if (!bind_scalar_argument(record, spec.name, spec.kind, args, count, i, header.procedure, frame)) return -1;
  }
  return n;
}

// bind_parameter_list over a kept header: the parameter count, -1 after an
// error. reuse: the level kept its bound records, reset here in place.
static int64_t bind_kept_parameters(int64_t level, const ProcedureHeader& header, const ArgumentArray& args,
                                    int64_t count, CallFrame& frame, bool reuse) {
  if (reuse) return rebind_kept_parameters(header, args, count, frame);
  const int64_t n = static_cast<int64_t>(header.parameters.size());
  for (int64_t i = 0; i < n; ++i) {
    const ParameterSpec& spec = header.parameters[static_cast<size_t>(i)];
    const int64_t kind = spec.kind, is_integer = spec.is_integer;
    bool bound = false;
    if (spec.is_array)
      bound = bind_array_parameter(level, spec.name, args, count, i, header.procedure, frame);
    else
      bound = bind_scalar_parameter(level, spec.name, kind, is_integer, args, count, i, header.procedure, frame,
                                    spec.fresh);
    if (!bound) return -1;
  }
  return n;
}

static bool declare_kept_result(int64_t level, const ProcedureHeader& header, CallFrame& frame, bool reuse) {
  const int64_t result_kind = header.made_result_kind, is_integer = header.made_result_integer;
  if (reuse) {
    reset_record(*frame.bound.back().record, result_kind, is_integer);
    return true;
  }
  if (header.result_fresh) return create_variable(level, header.procedure, result_kind, is_integer) != nullptr;
  return declare_local(level, header.procedure, result_kind, is_integer) != nullptr;
}

// ---- levels kept between calls ----

// Only a header of new scalar names makes a level worth keeping.
static bool header_keeps_level(const ProcedureHeader& header, int64_t kind) {
  return header.keeps_level[kind == 2 ? 1 : 0];
}

// The serial a level bound through that header reading for that kind holds:
// a FUNCTION's header entered as an interrupt binds no result.
static uint64_t bound_serial_of(const ProcedureHeader& header, int64_t kind) {
  return header.serial * 2 + (kind == 2 ? 1 : 0);
}

static bool bound_names_match(const CallFrame& frame, const ProcedureHeader& header, int64_t kind) {
  const size_t n = header.parameters.size();
  if (frame.bound.size() != n + (kind == 2 ? 1 : 0)) return false;
  for (size_t i = 0; i < n; ++i)
    if (!same_string(frame.bound[i].name, header.parameters[i].name)) return false;
  return kind != 2 || same_string(frame.bound.back().name, header.procedure);
}

static bool level_kept_for(const CallFrame& frame, int64_t header_statement, const ProcedureHeader& header,
                           int64_t kind) {
  if (frame.bound_header != header_statement || !header_keeps_level(header, kind) || !level_holds_bound(frame))
    return false;
  // The same reading bound the same names in the same order.
  return frame.bound_serial == bound_serial_of(header, kind) || bound_names_match(frame, header, kind);
}

// After a fresh entry through a kept header: notes where its records are.
static void note_bound_records(CallFrame& frame, const ProcedureHeader& header, int64_t kind,
                               int64_t header_statement) {
  frame.bound.clear();
  auto add = [&frame](const QString& name) {
    auto it = frame.variables.entries.find(name);
    if (it == frame.variables.entries.end()) return false;
    frame.bound.push_back({name, &it.value()});
    return true;
  };
  bool all = true;
  for (const ParameterSpec& spec : header.parameters) all = all && add(spec.name);
  if (kind == 2) all = all && add(header.procedure);
  frame.bound_stamp = frame.variables.stamp;
  frame.bound_header = header_statement;
  frame.bound_serial = bound_serial_of(header, kind);
  if (!all || !level_holds_bound(frame)) frame.bound_header = 0;
}

VariableRecord* find_local_record(int64_t level, const QString& key, uint64_t* serial_out, int32_t* index_out) {
  if (level > 0 && level <= max_call_level) {
    CallFrame& frame = frame_at(level);
    if (level_holds_bound(frame)) {
      int32_t index = 0;
      for (; index < static_cast<int32_t>(frame.bound.size()); ++index)
        if (same_string(frame.bound[static_cast<size_t>(index)].name, key)) break;
      if (index == static_cast<int32_t>(frame.bound.size())) index = -1;
      if (serial_out) *serial_out = frame.bound_serial;
      if (index_out) *index_out = index;
      return index < 0 ? nullptr : frame.bound[static_cast<size_t>(index)].record;
    }
  }
  return find_variable_in_level(level, key);
}

bool enter_procedure(int64_t header_statement, ArgumentArray& args, int64_t count, int64_t kind,
                     int64_t return_statement) {
  if (call_depth >= max_call_level) {
    raise_error(QStringLiteral("Too many nested SUB / FUNCTION calls"));
    return false;
  }
  if (!valid_statement(header_statement)) {
    raise_error(QStringLiteral("Unknown SUB"));
    return false;
  }
  const int64_t level = call_depth + 1;
  // The level is made in place; call_depth rises only once all is bound, so
  // a failed entry leaves the caller's level current.
  CallFrame& frame = frame_at(level);
  ProcedureHeader& kept = procedure_header(header_statement);
  const bool quick = header_binds_quickly(kept, kind);
  if (quick) settle_kinds(kept);
  const bool reuse = quick && level_kept_for(frame, header_statement, kept, kind);
  if (!reuse) {
    frame.bound_header = 0;
    empty_level_variables(frame);
  }
  frame.byref_count = 0;
  if (!frame.static_names.isEmpty()) frame.static_names.clear();
  const QString& procedure = kept.procedure;
  bool entered = false;
  if (quick) {
    int64_t parameters = bind_kept_parameters(level, kept, args, count, frame, reuse);
    if (parameters >= 0 && count > parameters)
      raise_error(QStringLiteral("Too many arguments for ") + procedure);
    else if (parameters >= 0)
      entered = kind != 2 || declare_kept_result(level, kept, frame, reuse);
    if (entered && !reuse && header_keeps_level(kept, kind)) note_bound_records(frame, kept, kind, header_statement);
  } else {
    entered = enter_with_header_text(header_statement, level, args, count, kind, frame);
  }
  if (!entered) {
    frame.byref_count = 0;
    return false;
  }
  frame.frame_kind = kind;
  frame.return_statement = return_statement;
  if (frame.procedure_name.constData() != procedure.constData() || frame.procedure_name.size() != procedure.size())
    frame.procedure_name = procedure;
  frame.header_statement = header_statement;
  frame.for_base = for_depth;
  frame.select_base = select_depth;
  call_depth = level;
  return true;
}

// ---- leaving ----

static VariableRecord* write_back_target(CallFrame& frame, size_t k, const ByrefBinding& binding) {
  if (frame.write_back_targets.size() <= k) frame.write_back_targets.resize(k + 1);
  WriteBackTarget& target = frame.write_back_targets[k];
  const VariableMap& map = variable_level(binding.ref_level);
  if (target.record && target.level == binding.ref_level && target.stamp == map.stamp &&
      map.entries.isDetached() && target.name.constData() == binding.ref_name.constData() &&
      target.name.size() == binding.ref_name.size())
    return target.record;
  VariableRecord* record = find_local_record(binding.ref_level, binding.ref_name);
  // The stamp is read after the search: a first write to shared storage renews it.
  target = {binding.ref_name, binding.ref_level, map.stamp, record};
  return record;
}

// A parameter bound to an array element: written back while the element is
// still there (made, inside its array's bounds).
static void write_back_element(const VariableRecord& mine, const ByrefBinding& binding) {
  VariablePlace caller = find_place_in_level(binding.ref_level, binding.ref_name);
  if (!caller || place_kind(caller) != mine.kind) return;
  if (mine.kind == 0)
    assign_place_number(caller, mine.number);
  else
    assign_place_string(caller, mine.text);
}

static void write_back_scalar(CallFrame& frame, size_t k, int64_t level, const QString& parameter_key,
                              const ByrefBinding& binding) {
  // A kept header's parameter i is the level's bound record i (note_bound_records).
  const bool kept = binding.bound_index >= 0 && frame.bound_header == frame.header_statement &&
                    level_holds_bound(frame) && binding.bound_index < static_cast<int32_t>(frame.bound.size());
  VariableRecord* mine = kept ? frame.bound[static_cast<size_t>(binding.bound_index)].record
                              : find_local_record(level, parameter_key);
  if (!mine) return;
  const QString& ref = binding.ref_name;
  if (!ref.isEmpty() && ref[ref.size() - 1] == u')') {
    write_back_element(*mine, binding);
    return;
  }
  VariableRecord* caller = write_back_target(frame, k, binding);
  if (!caller || caller->is_constant || caller->kind != mine->kind) return;
  if (caller->kind == 0)
    caller->number = caller->is_integer ? round_half_away(mine->number) : mine->number;
  else
    assign_string(*caller, mine->text);
}

void write_back_byref(int64_t level) {
  CallFrame& frame = frame_at(level);
  for (size_t k = 0; k < frame.byref_count; ++k) {
    const auto& [parameter_key, binding] = frame.byref_bindings[k];
    if (binding.ref_level < 0 || binding.ref_level >= level) continue;
    if (ends_with_brackets(parameter_key))
      write_back_array(level, parameter_key.left(parameter_key.size() - 2), binding.ref_level,
                       binding.ref_name.left(binding.ref_name.size() - 2));
    else
      write_back_scalar(frame, k, level, parameter_key, binding);
  }
}

static void drop_level(int64_t level) {
  CallFrame& frame = frame_at(level);
  // A single-line IF of a level that is gone must not resume later.
  if (level >= 0 && level < static_cast<int64_t>(single_line_if_resume.size())) single_line_if_resume[level].armed = 0;
  // Levels are only read at call_depth and 0, so what the header bound may
  // stay for its next call.
  if (frame.bound_header != frame.header_statement || !level_holds_bound(frame)) {
    frame.bound_header = 0;
    empty_level_variables(frame);
  }
  frame.byref_count = 0;
  if (!frame.static_names.isEmpty()) frame.static_names.clear();
}

void leave_procedure() {
  if (call_depth <= 0) {
    raise_error(QStringLiteral("END SUB / END FUNCTION without a call"));
    return;
  }
  CallFrame& frame = frame_at(call_depth);
  if (frame.frame_kind == 2) {
    clear_value(function_result);
    // A kept FUNCTION level bound its result last (note_bound_records).
    VariableRecord* result = frame.bound_header == frame.header_statement && (frame.bound_serial & 1) != 0 &&
                                     level_holds_bound(frame)
                                 ? frame.bound.back().record
                                 : find_local_record(call_depth, frame.procedure_name);
    if (result) variable_to_value(*result, function_result);
  }
  // Most FUNCTION calls bind nothing by reference.
  if (frame.byref_count > 0) write_back_byref(call_depth);
  if (for_depth > frame.for_base) for_depth = frame.for_base;
  if (select_depth > frame.select_base) select_depth = frame.select_base;
  next_statement = frame.return_statement;
  if (!frame.static_names.isEmpty()) save_static_variables(call_depth);
  const int64_t kind = frame.frame_kind;
  drop_level(call_depth);
  --call_depth;
  if (kind == 3) end_interrupt();
}

// leave_procedure for a level entered by call_number_function: no
// by-reference parameter, no STATIC, a FUNCTION's.
static void leave_number_level(CallFrame& frame) {
  if (for_depth > frame.for_base) for_depth = frame.for_base;
  if (select_depth > frame.select_base) select_depth = frame.select_base;
  next_statement = frame.return_statement;
  // drop_level's: the records stay bound, nothing was bound by reference.
  single_line_if_resume[static_cast<size_t>(call_depth)].armed = 0;
  frame.byref_count = 0;
  --call_depth;
}

void unwind_call_levels(int64_t keep_depth) {
  if (keep_depth < 0) keep_depth = 0;
  if (call_depth <= keep_depth) return;
  const CallFrame& lowest = frame_at(keep_depth + 1);
  if (for_depth > lowest.for_base) for_depth = lowest.for_base;
  if (select_depth > lowest.select_base) select_depth = lowest.select_base;
  bool interrupt_dropped = false;
  for (int64_t level = call_depth; level > keep_depth; --level) {
    if (frame_at(level).frame_kind == 3) interrupt_dropped = true;
    drop_level(level);
  }
  call_depth = keep_depth;
  if (interrupt_dropped) end_interrupt();
}

// ---- the nested loops ----

// Keeps the window alive from inside one statement: events are pumped every
// few thousand statements or 20 ms, whichever comes first.
struct KeepAlive {
  int64_t statements = 0;
  int64_t last_pump = 0;
};

static const int64_t pump_time_interval_ms = 20;

// The clock is read after every statement that was not pure and every
// 64th one, as the slice reads it.
static bool keep_alive_due(KeepAlive& alive, bool read_clock = true) {
  if (++alive.statements < pump_statement_interval && !read_clock && (alive.statements & 63) != 0) return false;
  int64_t now = coarse_milliseconds_now();
  if (alive.statements < pump_statement_interval && now - alive.last_pump < pump_time_interval_ms) return false;
  alive.statements = 0;
  alive.last_pump = now;
  return true;
}

static void pump_nested_events(NestedEvents events) {
  if (events == run_keys_only) pump_run_keys_without_waiting();
  else pump_events_without_waiting();
}

bool nested_loop_must_stop(NestedEvents events) {
  pump_nested_events(events);
  while (paused && run_state != 0 && !quit_requested) {
    sleep_milliseconds(5);
    pump_nested_events(events);
  }
  // The events may have set or cleared breakpoints.
  count_breakpoints();
  if (quit_requested) {
    nested_loop_quit = 1;
    if (run_state != 0) stop_program();
  }
  if (run_state == 0 || quit_requested) {
    nested_stop_requested = 1;
    return true;
  }
  return false;
}

void (*statement_wait_hook)() = nullptr;

bool statement_wait_step(int64_t ms, NestedEvents events) {
  sleep_milliseconds(ms);
  if (nested_loop_must_stop(events)) return true;
  if (statement_wait_hook) statement_wait_hook();
  return run_state == 0;
}

static void raise_stopped() { raise_error(QStringLiteral("Stopped")); }

// A PAUSE inside a nested loop: 1 ms sleeps until its end, the window kept
// alive meanwhile.
static void wait_out_pause() {
  KeepAlive alive{0, coarse_milliseconds_now()};
  while (milliseconds_now() < pause_until) {
    sleep_milliseconds(1);
    if (keep_alive_due(alive) && nested_loop_must_stop()) {
      raise_stopped();
      return;
    }
  }
  run_state = 1;
}

// The keep-alive of the outermost FUNCTION body now running, or none.
static KeepAlive* function_keep_alive = nullptr;

struct NestedBody {
  int64_t level = 0;             // the loop ends once call_depth is below it
  QString runoff_message;        // the body ran off the statement table (a FUNCTION's is made from its name)
  QString input_message;         // an INPUT began waiting for its answer
  int64_t statement_limit = 0;   // 0: no limit
  QString limit_message;
  const QString* function_name = nullptr;  // a FUNCTION's (the caller's string): the debugger may stop in it
};

// One statement of a nested body as the slice's step runs it (the trace
// ring, the next statement, the block flag, then its compiled form or its
// text); a compiled END SUB / END FUNCTION leaves at once. Cut from the
// FUNCTION call's path (bench/RESULTS.md, "Calls: kept levels rebound in
// place, the body's statements stepped here").
static inline void run_body_statement() {
  if (!valid_statement(current_statement)) return;
  const StatementRecord& statement = begin_table_statement();
  const CompiledStatement* form = compiled_statement(current_statement, statement.statement_text);
  if (!form) {
    run_program_statement(current_statement, statement.statement_text);
  } else if (form->kind == CompiledKind::EndProcedure && form->generation == name_meaning_generation) {
    ++compiled_statements_run;
    leave_procedure();
    statement_ran_compiled = true;
    statement_was_pure = form->pure;
  } else {
    run_compiled_statement(*form, current_statement, statement.statement_text);
  }
}

// Runs statements from current_statement until the body returns, an error
// is pending or the run has ended (then "Stopped" is raised, so the calling
// statement cannot finish with a half-made value).
static void run_nested_body(const NestedBody& body) {
  // Mostly the same literal as the caller's (a FUNCTION in a FUNCTION).
  struct InputRefusal {
    QString saved = nested_input_refusal;
    ~InputRefusal() { take_string(nested_input_refusal, saved); }
  } refusal;
  take_string(nested_input_refusal, body.input_message);
  // A SELECT inside passes no CASE on its own: the body runs no slice.
  struct CaseShortcut {
    int64_t saved = case_shortcut_budget;
    ~CaseShortcut() { case_shortcut_budget = saved; }
  } shortcut;
  case_shortcut_budget = 0;
  int64_t executed = 0;
  const bool is_function = body.function_name && !body.function_name->isEmpty();
  // The FUNCTION bodies nested in the outermost one keep the window alive on
  // its count and time, so a call reads no clock on entry (bench/RESULTS.md,
  // "Calls: kept kinds, reused bindings, one keep-alive").
  struct SharedKeepAlive {
    KeepAlive own;
    KeepAlive* saved = function_keep_alive;
    ~SharedKeepAlive() { function_keep_alive = saved; }
  } shared;
  KeepAlive* kept_alive = is_function ? function_keep_alive : nullptr;
  if (!kept_alive) {
    shared.own = {0, coarse_milliseconds_now()};
    kept_alive = &shared.own;
    if (is_function) function_keep_alive = kept_alive;
  }
  KeepAlive& alive = *kept_alive;
  for (;;) {
    if (!valid_statement(current_statement)) {
      // Made only when needed: a FUNCTION call is too frequent to build it each time.
      if (body.runoff_message.isEmpty() && is_function)
        raise_error(QStringLiteral("FUNCTION ") + *body.function_name + QStringLiteral(" has no END FUNCTION"));
      else
        raise_error(body.runoff_message);
      return;
    }
    // Only a breakpoint or a step pauses a FUNCTION.
    if (is_function && (breakpoint_count > 0 || step_mode != 0) && !at_prompt && function_should_pause()) {
      pause_in_function(*body.function_name);
      count_breakpoints();
      if (run_state == 0) {
        raise_stopped();
        return;
      }
      if (!function_should_pause()) continue;
    }
    run_body_statement();
    if (is_function) ++statement_counter;
    resume_statement = -1;
    if (error_flag) return;
    if (run_state == 0) {
      raise_stopped();
      return;
    }
    if (run_state == 3) {
      run_state = 1;
      raise_error(body.input_message);
      return;
    }
    if (run_state == 2) {
      wait_out_pause();
      if (error_flag) return;
    }
    if (call_depth < body.level) return;
    current_statement = next_statement;
    if (body.statement_limit > 0 && ++executed > body.statement_limit) {
      raise_error(body.limit_message);
      return;
    }
    // A statement that ran nothing from its text (its calls' bodies counted
    // on this keep-alive themselves) needs no clock read of its own.
    if (keep_alive_due(alive, !statement_was_pure && !statement_ran_compiled) && nested_loop_must_stop()) {
      raise_stopped();
      return;
    }
  }
}

// What the caller of a FUNCTION had going, put back whole when the
// FUNCTION ends; one that did not come back through END FUNCTION (an
// error, END, Stop) leaves none of its call levels behind.
struct CallerState {
  bool scan_kept = true;
  ScanState scan;
  RunPosition position;
};

static CallerState save_caller(bool scan_kept) {
  if (!scan_kept) return {false, {}, run_position};
  return {true, save_scan(), run_position};
}

static void restore_caller(const CallerState& saved) {
  // Mostly the FUNCTION came back through END FUNCTION: nothing to drop.
  if (call_depth > saved.position.call_depth) unwind_call_levels(saved.position.call_depth);
  run_position = saved.position;
  if (saved.scan_kept) restore_scan(saved.scan);
}

void call_user_function(const QString& name, ArgumentArray& args, int64_t count, ValueRecord& out,
                        bool scan_kept, int64_t known_header) {
  clear_value(out);
  const int64_t header = known_header >= 0 ? known_header : look_up_procedure(name).header;
  if (header < 0) {
    raise_error(QStringLiteral("Unknown FUNCTION ") + name);
    return;
  }
  if (!enter_expression_level()) return;
  const CallerState saved = save_caller(scan_kept);
  if (!enter_procedure(header, args, count, 2, -1)) {
    restore_caller(saved);
    leave_expression_level();
    return;
  }
  // Outside a run (the declarations pass) the body still runs, bounded.
  const bool outside_run = run_state == 0;
  if (outside_run) run_state = 1;
  NestedBody body;
  body.level = call_depth;
  body.input_message = QStringLiteral("INPUT can't be used in a FUNCTION called from an expression");
  body.function_name = &name;
  if (outside_run) {
    body.statement_limit = nested_statement_limit;
    body.limit_message = QStringLiteral("FUNCTION ") + name + QStringLiteral(" ran for too long and was stopped");
  }
  current_statement = header + 1;
  in_single_line_if = 0;
  if (step_mode) ++statement_counter;
  if (in_function_call_depth == 0) nested_stop_requested = 0;
  // The declarations pass runs before the first slice has counted.
  if (outside_run) count_breakpoints();
  ++in_function_call_depth;
  run_nested_body(body);
  --in_function_call_depth;
  if (outside_run) run_state = 0;
  restore_caller(saved);
  if (!error_flag) {
    // The result's text is handed over, not shared: leave_procedure makes
    // function_result afresh for every FUNCTION.
    out.kind = function_result.kind;
    out.number = function_result.number;
    if (!function_result.text.isNull() || !out.text.isNull()) out.text.swap(function_result.text);
  }
  leave_expression_level();
}

// ---- FUNCTIONs of numbers ----

// A FUNCTION whose parameters and result are floating-point numbers and
// whose body is only assignments to them and single-line IFs of such
// assignments, valued and tested by trees of numbers, its own names and
// calls of FUNCTIONs given numbers by value. Called with numbers, it enters
// its kept level in place and its body runs from this reading, each
// statement entered, counted and traced as the nested loop does it, the
// level's records the variables the debugger shows; anything else (a
// breakpoint, a step, a changed program) hands the rest of the body to the
// nested loop (bench/RESULTS.md, "FUNCTIONs of numbers").
struct NumberAssignment {
  bool present = false;
  int32_t slot = -1;  // the level's bound record assigned
  QString name;
  NumberCode value;
};

struct NumberStatement {
  CompiledKind kind = CompiledKind::Nothing;  // Assign, SingleLineIf, Nothing or EndProcedure
  NumberCode condition;         // the IF's
  NumberAssignment assignment;  // Assign's, or the IF's THEN
  NumberAssignment otherwise;   // the IF's ELSE
  bool calls = false;           // some code of it makes a call
};

struct NumberFunction {
  int64_t generation = -1;  // name_meaning_generation it was read under
  int64_t kinds_default = -1;
  bool usable = false;
  int64_t kind = 2;  // 1 SUB, 2 FUNCTION
  bool calls = false;  // some statement of the body makes a call
  int64_t parameter_count = 0;
  uint64_t bound_serial = 0;  // what its level's bound records were bound under
  QString procedure;
  std::vector<NumberStatement> body;
};

// By header statement. A reading replaced while bodies run waits until none does.
static std::vector<std::unique_ptr<NumberFunction>> number_functions;
static std::vector<std::unique_ptr<NumberFunction>> retired_number_functions;
static int64_t number_bodies_running = 0;
int64_t number_calls_made = 0;

// The longest body read this way.
constexpr size_t number_body_limit = 64;

bool function_gives_number(const QString& name) {
  const ProcedureLookup& found = look_up_procedure(name);
  if (found.header < 0 || !found.is_function || !valid_statement(found.header)) return false;
  ProcedureHeader& header = procedure_header(found.header);
  if (!header.simple || !header.result_clause_ok) return false;
  settle_kinds(header);
  return header.made_result_kind == 0;
}

static bool read_number_assignment(const CompiledStatement* form, const std::vector<QString>& names,
                                   NumberAssignment& out) {
  if (!form || form->kind != CompiledKind::Assign || form->generation != name_meaning_generation || !form->value)
    return false;
  const auto slot = std::find(names.begin(), names.end(), form->name);
  if (slot == names.end() || !write_number_code(form->value, names, out.value)) return false;
  out.present = true;
  out.slot = static_cast<int32_t>(slot - names.begin());
  out.name = form->name;
  return true;
}

// A branch of a single-line IF: nothing, or one assignment.
static bool read_number_branch(const CompiledPart& part, const std::vector<QString>& names, NumberAssignment& out) {
  if (part.text.isEmpty()) return true;
  if (part.line_number || part.statements.size() != 1) return false;
  return read_number_assignment(part.statements[0].get(), names, out);
}

static void read_number_function(NumberFunction& reading, int64_t header_statement, ProcedureHeader& header,
                                 int64_t kind) {
  reading.usable = false;
  reading.calls = false;
  reading.body.clear();
  if (!header_binds_quickly(header, kind) || !header_keeps_level(header, kind) ||
      header.parameters.size() > static_cast<size_t>(max_number_arguments))
    return;
  settle_kinds(header);
  if (kind == 2 && (header.made_result_kind != 0 || header.made_result_integer != 0)) return;
  // The level's bound records: the parameters, then a FUNCTION's result.
  std::vector<QString> names;
  for (const ParameterSpec& spec : header.parameters) {
    if (spec.is_array || spec.kind != 0 || spec.is_integer != 0) return;
    names.push_back(spec.name);
  }
  if (kind == 2) names.push_back(header.procedure);
  for (int64_t k = header_statement + 1; valid_statement(k); ++k) {
    if (reading.body.size() >= number_body_limit) return;
    const CompiledStatement* form = compiled_statement(k, statement_table[static_cast<size_t>(k)].statement_text);
    if (!form || form->generation != name_meaning_generation) return;
    NumberStatement statement;
    statement.kind = form->kind;
    if (form->kind == CompiledKind::EndProcedure) {
      reading.body.push_back(std::move(statement));
      reading.usable = true;
      return;
    }
    if (form->kind == CompiledKind::Assign) {
      if (!read_number_assignment(form, names, statement.assignment)) return;
    } else if (form->kind == CompiledKind::SingleLineIf) {
      if (!write_number_code(form->value, names, statement.condition) ||
          !read_number_branch(form->then_part, names, statement.assignment) ||
          !read_number_branch(form->else_part, names, statement.otherwise))
        return;
    } else if (form->kind != CompiledKind::Nothing) {
      return;
    }
    statement.calls = statement.condition.calls || statement.assignment.value.calls || statement.otherwise.value.calls;
    reading.calls = reading.calls || statement.calls;
    reading.body.push_back(std::move(statement));
  }
}

// The reading of the FUNCTION at header_statement, read again when the
// names' meaning or OPTION DEFAULT changed (a changed program matches its
// blocks again, which moves the names' meaning); nullptr when it is not a
// FUNCTION of numbers.
static const NumberFunction* read_number_function_again(int64_t header_statement);

static inline const NumberFunction* number_function(int64_t header_statement) {
  if (static_cast<size_t>(header_statement) < number_functions.size()) {
    const NumberFunction* reading = number_functions[static_cast<size_t>(header_statement)].get();
    if (reading && reading->generation == name_meaning_generation && reading->kinds_default == option_default)
      return reading->usable ? reading : nullptr;
  }
  return read_number_function_again(header_statement);
}

static const NumberFunction* read_number_function_again(int64_t header_statement) {
  if (number_functions.size() <= static_cast<size_t>(header_statement))
    number_functions.resize(static_cast<size_t>(header_statement) + 1);
  std::unique_ptr<NumberFunction>& slot = number_functions[static_cast<size_t>(header_statement)];
  if (!valid_statement(header_statement)) return nullptr;
  if (slot && number_bodies_running > 0) retired_number_functions.push_back(std::move(slot));
  if (!slot) slot = std::make_unique<NumberFunction>();
  slot->generation = name_meaning_generation;
  slot->kinds_default = option_default;
  ProcedureHeader& header = procedure_header(header_statement);
  slot->kind = look_up_procedure(header.procedure).is_function ? 2 : 1;
  read_number_function(*slot, header_statement, header, slot->kind);
  slot->parameter_count = static_cast<int64_t>(header.parameters.size());
  slot->bound_serial = bound_serial_of(header, slot->kind);
  slot->procedure = header.procedure;
  return slot->usable ? slot.get() : nullptr;
}

static void run_number_assignment(const NumberAssignment& assignment, const CallFrame& frame,
                                  const BoundRecord* places, bool& holds) {
  double number = 0;
  if (!run_number_code(assignment.value, frame, places, number, holds)) return;
  if (holds) {
    places[assignment.slot].record->number = number;
  } else if (VariableRecord* record = find_local_record(call_depth, assignment.name)) {
    // A call's body let the level's map be copied: found again by name.
    assign_number(*record, number);
  }
}

// An assignment or a single-line IF of the body, as their compiled forms
// run; holds as run_number_code keeps it.
static inline void run_number_statement(const NumberStatement& statement, const CallFrame& frame,
                                        const BoundRecord* places, bool& holds) {
  if (statement.kind == CompiledKind::Assign) {
    run_number_assignment(statement.assignment, frame, places, holds);
    return;
  }
  if (statement.kind != CompiledKind::SingleLineIf) return;
  double condition = 0;
  if (!run_number_code(statement.condition, frame, places, condition, holds)) return;
  const NumberAssignment& branch = condition != 0 ? statement.assignment : statement.otherwise;
  // As a single-line IF runs its one piece.
  if (!branch.present) return;
  statement_jumped = 0;
  in_single_line_if = 1;
  entered_by_jump = 0;
  ++compiled_statements_run;
  run_number_assignment(branch, frame, places, holds);
  in_single_line_if = 0;
}

// A statement the reading cannot run now goes to the nested loop: a
// breakpoint or a step may stop in it, the program may have changed, the
// level's map may no longer hold its bound records (holds).
static bool number_body_hands_over(const NumberFunction& reading, bool holds) {
  return !holds || breakpoint_count > 0 || step_mode != 0 || reading.generation != name_meaning_generation ||
         single_line_if_resume[static_cast<size_t>(call_depth)].armed;
}

// Kept out of the body's loop, which it would only make heavier.
[[gnu::noinline]] static void hand_number_body_over(int64_t level, const QString& name, double& out) {
  NestedBody body;
  body.level = level;
  body.input_message = QStringLiteral("INPUT can't be used in a FUNCTION called from an expression");
  body.function_name = &name;
  run_nested_body(body);
  if (!error_flag) out = function_result.number;
}

// The body from current_statement, as run_nested_body runs it, to its END
// FUNCTION: out gets the result. The level is call_depth.
// entered_in_place: the entry found the level as the reading binds it, with
// nothing to hand over.
static void run_number_body(const NumberFunction& reading, const QString& name, bool entered_in_place,
                            double& out) {
  // The outermost FUNCTION body keeps the window alive for those inside it.
  KeepAlive own;
  const bool outermost = function_keep_alive == nullptr;
  if (outermost) {
    own = {0, coarse_milliseconds_now()};
    function_keep_alive = &own;
  }
  KeepAlive& alive = *function_keep_alive;
  const int64_t level = call_depth;
  CallFrame& frame = frame_at(level);
  const BoundRecord* places = frame.bound.data();
  // What hands the body over changes only inside a call or the window's
  // events: looked at again after those, the level's map after events only,
  // a call's steps having looked at it after the call.
  bool look = !entered_in_place;
  bool called = false;
  bool holds = true;
  for (size_t k = 0;; ++k) {
    if (look) holds = level_holds_bound(frame);
    if ((look || called) && number_body_hands_over(reading, holds)) {
      hand_number_body_over(level, name, out);
      break;
    }
    begin_table_statement();
    ++compiled_statements_run;
    const NumberStatement& statement = reading.body[k];
    if (statement.kind == CompiledKind::EndProcedure) {
      out = places[reading.parameter_count].record->number;
      leave_number_level(frame);
      ++statement_counter;
      resume_statement = -1;
      break;
    }
    look = false;
    called = statement.calls;
    run_number_statement(statement, frame, places, holds);
    ++statement_counter;
    resume_statement = -1;
    if (error_flag) break;
    if (run_state == 0) {
      raise_stopped();
      break;
    }
    current_statement = next_statement;
    if (keep_alive_due(alive, false)) {
      look = true;
      if (nested_loop_must_stop()) {
        raise_stopped();
        break;
      }
    }
  }
  if (outermost) function_keep_alive = nullptr;
}

// A level another procedure left last: entered the general way, which
// binds the records for the body. Out of call_number_function's way.
[[gnu::noinline]] static bool enter_number_level_generally(int64_t header_statement, const double* args,
                                                           int64_t count) {
  PooledArguments pooled;
  ArgumentArray& values = pooled.args;
  if (values.size() < static_cast<size_t>(count)) values.resize(static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    clear_value(values[static_cast<size_t>(i)]);
    values[static_cast<size_t>(i)].number = args[i];
  }
  return enter_procedure(header_statement, values, count, 2, -1);
}

int call_number_function(const QString& name, int64_t header_statement, const double* args, int64_t count,
                         double& out) {
  if (header_statement < 0 || run_state != 1 || paused || breakpoint_count > 0 || step_mode != 0 ||
      call_depth >= max_call_level || !compiler_enabled)
    return 0;
  const NumberFunction* reading = number_function(header_statement);
  if (!reading || reading->kind != 2 || count != reading->parameter_count) return 0;
  const int64_t level = call_depth + 1;
  CallFrame& frame = frame_at(level);
  if (single_line_if_resume[static_cast<size_t>(level)].armed) return 0;
  if (!enter_expression_level()) return -1;
  const RunPosition saved = run_position;
  const bool in_place = frame.bound_header == header_statement && frame.bound_serial == reading->bound_serial &&
                        level_holds_bound(frame);
  if (in_place) {
    // enter_procedure over a level this header's last call left, its
    // records kept, with numbers.
    frame.byref_count = 0;
    if (!frame.static_names.isEmpty()) frame.static_names.clear();
    BoundRecord* places = frame.bound.data();
    for (int64_t i = 0; i < count; ++i) reset_record(*places[i].record, 0, 0).number = args[i];
    reset_record(*places[count].record, 0, 0);
    frame.frame_kind = 2;
    frame.return_statement = -1;
    take_string(frame.procedure_name, reading->procedure);
    frame.header_statement = header_statement;
    frame.for_base = for_depth;
    frame.select_base = select_depth;
    call_depth = level;
  } else if (!enter_number_level_generally(header_statement, args, count)) {
    run_position = saved;
    leave_expression_level();
    return -1;
  }
  current_statement = header_statement + 1;
  in_single_line_if = 0;
  if (in_function_call_depth == 0) nested_stop_requested = 0;
  ++in_function_call_depth;
  ++number_bodies_running;
  ++number_calls_made;
  run_number_body(*reading, name, in_place, out);
  if (--number_bodies_running == 0 && !retired_number_functions.empty()) retired_number_functions.clear();
  --in_function_call_depth;
  if (call_depth > saved.call_depth) unwind_call_levels(saved.call_depth);
  run_position = saved;
  leave_expression_level();
  return error_flag ? -1 : 1;
}

// One statement of a SUB of numbers' body, entered as the slice enters a
// statement it passes; false at its END SUB (not run).
static bool run_passed_number_statement(const NumberFunction& reading, int64_t header_statement, size_t k,
                                        const CallFrame& frame, const BoundRecord* places) {
  --case_shortcut_budget;
  ++cases_passed;
  current_statement = header_statement + 1 + static_cast<int64_t>(k);
  begin_table_statement();
  ++compiled_statements_run;
  const NumberStatement& statement = reading.body[k];
  bool holds = true;
  run_number_statement(statement, frame, places, holds);
  return statement.kind != CompiledKind::EndProcedure;
}

void run_number_sub_body(int64_t header_statement) {
  const NumberFunction* reading = number_function(header_statement);
  if (!reading || reading->kind != 1 || case_shortcut_budget < static_cast<int64_t>(reading->body.size())) return;
  const CallFrame& frame = frame_at(call_depth);
  if (frame.header_statement != header_statement || frame.bound_header != header_statement ||
      frame.bound_serial != reading->bound_serial || !level_holds_bound(frame))
    return;
  const BoundRecord* places = frame.bound.data();
  ++number_calls_made;
  ++number_bodies_running;
  for (size_t k = 0; k < reading->body.size(); ++k) {
    if (!run_passed_number_statement(*reading, header_statement, k, frame, places)) {
      leave_procedure();
      break;
    }
    // An error stays at its statement; after a call the slice looks again.
    if (error_flag ||
        (reading->body[k].calls && (run_state != 1 || number_body_hands_over(*reading, level_holds_bound(frame)))))
      break;
  }
  if (--number_bodies_running == 0 && !retired_number_functions.empty()) retired_number_functions.clear();
}

bool is_number_sub_without_calls(int64_t header) {
  const NumberFunction* reading = number_function(header);
  return reading && reading->kind == 1 && !reading->calls;
}

bool call_number_sub(const CompiledStatement& call) {
  const int64_t header_statement = call.jump;
  if (call_depth >= max_call_level || !compiler_enabled) return false;
  const NumberFunction* reading = number_function(header_statement);
  const size_t count = call.arguments.size();
  if (!reading || reading->kind != 1 || reading->calls || count != static_cast<size_t>(reading->parameter_count) ||
      case_shortcut_budget < static_cast<int64_t>(reading->body.size()))
    return false;
  const int64_t level = call_depth + 1;
  CallFrame& frame = frame_at(level);
  if (frame.bound_header != header_statement || frame.bound_serial != reading->bound_serial ||
      !level_holds_bound(frame) || single_line_if_resume[static_cast<size_t>(level)].armed)
    return false;
  // The arguments as run_sub_call reads them, each worked out without
  // raising or calling: else nothing is done and the general call reads them.
  double numbers[max_number_arguments];
  VariableRecord* references[max_number_arguments];
  for (size_t i = 0; i < count; ++i) {
    const CompiledArgument& argument = call.arguments[i];
    references[i] = nullptr;
    if (argument.form == CompiledArgument::Text) return false;
    VariableRecord* record =
        argument.form == CompiledArgument::Name ? find_variable_kept(argument.name, argument.lookup) : nullptr;
    if (record && record->dimensions == 0 && !record->is_constant) {
      if (record->kind != 0) return false;
      numbers[i] = record->number;
      references[i] = record;
    } else if (!quick_tree_number(*argument.tree, numbers[i])) {
      return false;
    }
  }
  // enter_procedure over the level this header's last call left; the
  // references are written back by their records, which a body without
  // calls cannot move.
  frame.byref_count = 0;
  if (!frame.static_names.isEmpty()) frame.static_names.clear();
  BoundRecord* places = frame.bound.data();
  for (size_t i = 0; i < count; ++i) reset_record(*places[i].record, 0, 0).number = numbers[i];
  frame.frame_kind = 1;
  frame.return_statement = current_statement + 1;
  take_string(frame.procedure_name, reading->procedure);
  frame.header_statement = header_statement;
  frame.for_base = for_depth;
  frame.select_base = select_depth;
  call_depth = level;
  ++number_calls_made;
  for (size_t k = 0; k < reading->body.size(); ++k) {
    if (run_passed_number_statement(*reading, header_statement, k, frame, places)) {
      if (error_flag) return true;
      continue;
    }
    // END SUB: leave_procedure's, the references written back in order.
    for (size_t i = 0; i < count; ++i) {
      VariableRecord* caller = references[i];
      if (!caller || caller->is_constant || caller->kind != 0) continue;
      const double mine = places[i].record->number;
      caller->number = caller->is_integer ? round_half_away(mine) : mine;
    }
    leave_number_level(frame);
    return true;
  }
  return true;
}

void run_sub_from_prompt(int64_t saved_depth) {
  if (call_depth <= saved_depth || run_state == 0 || error_flag) return;
  NestedBody body;
  body.level = saved_depth + 1;
  body.runoff_message = QStringLiteral("SUB has no END SUB");
  body.input_message = QStringLiteral("INPUT can't be used in a SUB called from the command box");
  body.statement_limit = nested_statement_limit;
  body.limit_message = QStringLiteral("The command ran for too long and was stopped");
  current_statement = next_statement;
  nested_stop_requested = 0;
  run_nested_body(body);
  if (error_flag) unwind_call_levels(saved_depth);
}

// ---- the SUB statement ----

static int64_t read_sub_arguments(const QString& text, ArgumentArray& args) {
  set_scan_text(text);
  if (text.isEmpty()) return 0;
  if (is_single_bracket_group(text)) {
    accept_token('(');
    return parse_argument_list(args, true);
  }
  int64_t count = 0;
  for (;;) {
    if (static_cast<int64_t>(args.size()) <= count) args.resize(args.size() + 5);
    parse_call_argument(args[static_cast<size_t>(count)]);
    if (error_flag) return count;
    ++count;
    if (!accept_token(',')) break;
  }
  return count;
}

void call_sub(const QString& name, const QString& rest) {
  const ProcedureLookup& found = look_up_procedure(name);
  const int64_t header = found.header;
  if (header < 0) {
    raise_error(QStringLiteral("Unknown SUB ") + name);
    return;
  }
  const int64_t kind = found.is_function ? 2 : 1;
  PooledArguments pooled;
  ArgumentArray& args = pooled.args;
  int64_t count = read_sub_arguments(rest.trimmed(), args);
  raise_syntax_error();
  if (error_flag) return;
  if (enter_procedure(header, args, count, kind, current_statement + 1)) next_statement = header + 1;
}

void reset_calls() {
  for (auto& frame : call_frames) frame = CallFrame();
  call_depth = 0;
  function_result = ValueRecord();
  in_function_call_depth = 0;
  nested_stop_requested = 0;
  builtin_name_cache.clear();
  procedure_headers.clear();
  number_functions.clear();
  for (ProcedureLookup& lookup : procedure_lookups) lookup = ProcedureLookup();
  for (size_t index : taken_name_arguments) name_arguments[index] = NameArgument();
  taken_name_arguments.clear();
}

}  // namespace tarvelo
