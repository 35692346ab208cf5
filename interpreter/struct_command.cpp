// The STRUCT statement and the STRUCT( ) function: whole-structure
// operations over the member variables the structures keep in the store,
// and SAVE / LOAD of the binary records of interpreter/struct_records
// through the file layer's byte transfers.
//
// Caches: none.

#include "interpreter/struct_command.h"
#include <algorithm>
#include <QRegularExpression>
#include "interpreter/arrays.h"
#include "interpreter/console.h"
#include "interpreter/errors.h"
#include "interpreter/executor.h"
#include "interpreter/files.h"
#include "interpreter/number_format.h"
#include "interpreter/numeric.h"
#include "interpreter/scanner.h"
#include "interpreter/sort.h"
#include "interpreter/struct_records.h"
#include "interpreter/variables.h"

namespace tarvelo {

namespace {

// A reference of the wanted form (1 structure, 2 NAME().MEMBER); else the
// message, unless reading it raised one already.
bool read_reference(StructRef& ref, int form, const QString& message) {
  // The form must match exactly, so a well-formed reference of the other kind also ends in the
  // caller's message.
  if (parse_structure_reference(ref) == form) return true;
  if (!error_flag) raise_error(message);
  return false;
}

// On failure the error is already raised, so callers only have to return.
bool expect_comma(const QString& message) {
  if (accept_token(',')) return true;
  raise_error(message);
  return false;
}

// Nothing may follow; true when nothing did.
bool statement_ends() {
  // The call is unconditional, and whether it found anything is read back from error_flag. The
  // commands do this check before they change any member, so a stray trailing token leaves the
  // structures as they were.
  raise_syntax_error();
  return !error_flag;
}

int64_t element_count_of(const StructRef& ref) {
  return array_element_count(ref.dimensions, ref.upper_bound_1, ref.upper_bound_2);
}

// The element suffixes of a reference's records: every element of a whole
// array in flat order, else the one reference.
std::vector<QString> record_suffixes(const StructRef& ref) {
  // A plain structure without an index also gives one entry, its empty suffix, so loops over the
  // result run once for it.
  if (!ref.all_elements) return {ref.index_suffix};
  std::vector<QString> suffixes;
  const int64_t count = element_count_of(ref);
  for (int64_t k = 0; k < count; ++k)
    suffixes.push_back(element_key_from_index(QString(), ref.dimensions, ref.upper_bound_1, k));
  return suffixes;
}

// Only the kind is set; the number and text keep what a new ValueRecord holds. CLEAR stores this
// as the reset value.
ValueRecord empty_value(int64_t kind) {
  ValueRecord value;
  value.kind = kind;
  return value;
}

void copy_command() {
  StructRef source, destination;
  if (!read_reference(source, 1, QStringLiteral("Source must be a structure variable"))) return;
  if (!accept_keyword(QStringLiteral("TO"))) {
    raise_error(QStringLiteral("Use STRUCT COPY source TO destination"));
    return;
  }
  if (!read_reference(destination, 1, QStringLiteral("Destination must be a structure variable"))) return;
  if (!statement_ends()) return;
  // Form 1 covers both a() and a single element, so the mix has to be refused separately.
  if (source.all_elements != destination.all_elements) {
    raise_error(QStringLiteral("STRUCT COPY: use () on both, or single elements on both"));
    return;
  }
  // Types are compared by name alone: two TYPEs with identical members still do not match.
  if (source.type_name != destination.type_name) {
    raise_error(QStringLiteral("Structure type mismatch"));
    return;
  }
  // Only the element counts are compared, and a larger destination is allowed: 5 elements into 8
  // pass, 8 into 5 are refused. This comes before any member is copied.
  if (source.all_elements && element_count_of(destination) < element_count_of(source)) {
    raise_error(QStringLiteral("STRUCT COPY: the destination array is smaller than the source"));
    return;
  }
  copy_structure_members(destination, source);
}

void clear_structure_command() {
  StructRef ref;
  if (!read_reference(ref, 1, QStringLiteral("Expected a structure variable")) || !statement_ends()) return;
  std::vector<MemberPath> paths;
  list_structure_members(ref, paths);
  for (const MemberPath& path : paths) {
    // The path's own kind goes to both the store and the empty value, so a string member gets a
    // string and a numeric one a number. After an error the members already cleared stay cleared.
    store_variable_by_name(ref.level, path.key, path.kind, path.is_integer, empty_value(path.kind));
    if (error_flag) return;
  }
}

void swap_command() {
  const QString message = QStringLiteral("Expected a structure variable or element");
  StructRef first, second;
  if (!read_reference(first, 1, message)) return;
  // A whole array also reads as form 1, so it is turned away here; SWAP works on one structure or
  // element at a time.
  if (first.all_elements) {
    raise_error(message);
    return;
  }
  if (!expect_comma(QStringLiteral("Use STRUCT SWAP var1, var2"))) return;
  if (!read_reference(second, 1, message)) return;
  if (second.all_elements) {
    raise_error(message);
    return;
  }
  if (!statement_ends()) return;
  std::vector<MemberPath> a, b;
  if (!list_member_pairs(first, second, a, b)) return;
  // The shorter list bounds the loop, so neither index can run past its end. An error stops it
  // with the earlier pairs already exchanged.
  for (size_t k = 0; k < std::min(a.size(), b.size()) && !error_flag; ++k) {
    // Both values are read before either is stored; storing first would overwrite the value the
    // other side still needs.
    ValueRecord from_a, from_b;
    read_variable_value(first.level, a[k].key, a[k].kind, from_a);
    read_variable_value(second.level, b[k].key, b[k].kind, from_b);
    store_variable_by_name(first.level, a[k].key, a[k].kind, a[k].is_integer, from_b);
    // Skipped when the first store failed, so the second structure's member keeps its own value.
    if (!error_flag) store_variable_by_name(second.level, b[k].key, b[k].kind, b[k].is_integer, from_a);
  }
}

void sort_structures_command() {
  StructRef ref;
  if (!read_reference(ref, 2, QStringLiteral("Use STRUCT SORT array().member [, flags]"))) return;
  int64_t flags = 0;
  if (accept_token(',')) {
    // Flags can be any numeric expression, so its evaluation may itself raise an error and has to
    // be checked before going on. Without the comma they stay 0.
    flags = rounded_integer(evaluate_number());
    if (error_flag) return;
  }
  if (!statement_ends()) return;
  struct_sort(ref, flags);
}

// EXTRACT structarray().member, destarray() and INSERT srcarray(),
// structarray().member.
void transfer_member_command(bool extract) {
  const QString word = extract ? QStringLiteral("EXTRACT") : QStringLiteral("INSERT");
  const QString usage = extract ? QStringLiteral("Use STRUCT EXTRACT structarray().member, destarray()")
                                : QStringLiteral("Use STRUCT INSERT srcarray(), structarray().member");
  StructRef ref;
  int64_t plain_level = 0;
  QString plain_name;
  if (extract) {
    // The two words take their arguments in opposite orders, but both branches fill the same ref,
    // plain_level and plain_name, and everything after them is shared.
    if (!read_reference(ref, 2, usage) || !expect_comma(usage)) return;
    if (!read_array_argument(&plain_level)) return;
    plain_name = last_array_name;
  } else {
    if (!read_array_argument(&plain_level)) return;
    // The name is copied out of the shared last_array_name at once, because the structure
    // reference parsed next may read other arrays.
    plain_name = last_array_name;
    if (!expect_comma(usage) || !read_reference(ref, 2, usage)) return;
  }
  if (!statement_ends()) return;
  // Both headers are looked up only after the whole statement is parsed, so no expression in an
  // index can run between the lookup and the transfer.
  VariableRecord* member = find_member_array(ref);
  if (!member) return;
  VariableRecord* plain = header_in_level(plain_level, plain_name);
  if (!plain) {
    raise_error(array_not_declared_text(plain_name));
    return;
  }
  if (plain->dimensions != 1) {
    raise_error(QStringLiteral("STRUCT ") + word + QStringLiteral(" needs a one-dimensional array"));
    return;
  }
  const int64_t count = array_element_count(*member);
  // The counts must be equal, unlike COPY, where the destination may be larger: 10 member values
  // need exactly 10 plain elements.
  if (array_element_count(*plain) != count) {
    raise_error(QStringLiteral("STRUCT ") + word +
                QStringLiteral(": both arrays must have the same number of elements"));
    return;
  }
  // With kind and is_integer equal on both sides, each value moves without conversion between
  // string and number or between integer and floating point.
  if (plain->kind != member->kind || plain->is_integer != member->is_integer) {
    raise_error(QStringLiteral("STRUCT ") + word + QStringLiteral(": the member and the array must be the same type"));
    return;
  }
  // Choosing source and destination here lets one loop serve both directions; element k goes to
  // element k by flat position.
  VariableRecord& from = extract ? *member : *plain;
  VariableRecord& to = extract ? *plain : *member;
  for (int64_t k = 0; k < count && !error_flag; ++k) {
    ValueRecord value;
    place_to_value(flat_element(from, k), value);
    assign_place(flat_element(to, k), value);
  }
}

void print_command() {
  StructRef ref;
  if (!read_reference(ref, 1, QStringLiteral("Expected a structure variable")) || !statement_ends()) return;
  // A single structure prints without a heading. Its empty suffix also tells struct_print_members
  // to expand members that are arrays themselves.
  if (!ref.all_elements && ref.index_suffix.isEmpty()) {
    struct_print_members(ref.level, ref.base_path, QString(), ref.type_name, QString());
    return;
  }
  for (const QString& suffix : record_suffixes(ref)) {
    print_console_line(ref.base_path.toLower() + suffix + u':');
    struct_print_members(ref.level, ref.base_path, suffix, ref.type_name, QString());
    if (error_flag) return;
  }
}

// SAVE #n, s and LOAD #n, s: one record per structure or element.
void record_transfer_command(bool save) {
  const QString word = save ? QStringLiteral("SAVE") : QStringLiteral("LOAD");
  skip_blanks();
  // Tested before the number is read, so a missing file number gets this message instead of one
  // from the expression reader.
  if (at_end_of_statement() || peek_char() == u',') {
    raise_error(QStringLiteral("Expected #filenumber"));
    return;
  }
  const int64_t file_number = read_open_file_number();
  if (error_flag) return;
  if (file_kind_of(file_number) != 1) {
    raise_error(QStringLiteral("Not a disk file"));
    return;
  }
  if (!expect_comma(QStringLiteral("Use STRUCT ") + word + QStringLiteral(" #n, variable"))) return;
  StructRef ref;
  const int form = parse_structure_reference(ref);
  // A member reference parses correctly and raises nothing, so it needs its own message. For any
  // other form, an error already raised by the parser is kept.
  if (form == 2) {
    raise_error(QStringLiteral("Cannot save/load a structure member: use the whole structure"));
    return;
  }
  if (form != 1) {
    if (!error_flag) raise_error(QStringLiteral("Expected a structure variable"));
    return;
  }
  if (!statement_ends()) return;
  RecordLayout layout;
  // The layout depends on the type alone, so it is worked out once and reused for every element,
  // and a type too large fails before a byte is transferred.
  if (!record_layout(ref.type_name, layout)) {
    raise_error(QStringLiteral("STRUCT ") + word + QStringLiteral(": a record of TYPE ") + ref.type_name +
                QStringLiteral(" is too large"));
    return;
  }
  std::vector<MemberPath> paths;
  std::vector<ValueRecord> values;
  for (const QString& suffix : record_suffixes(ref)) {
    // The vector is reused between elements and expand_type_members adds to it, so the previous
    // element's paths must go first. Afterwards paths[k] and values[k] stand for the same member,
    // in the order the record layout uses.
    paths.clear();
    expand_type_members(ref.base_path, suffix, ref.type_name, paths);
    if (save) {
      values.assign(paths.size(), ValueRecord());
      for (size_t k = 0; k < paths.size(); ++k) read_variable_value(ref.level, paths[k].key, paths[k].kind, values[k]);
      // Records follow one another in the file in flat element order. A failed write ends the
      // command, leaving the earlier records written.
      if (!file_write_bytes(file_number, encode_record(layout, values))) return;
      continue;
    }
    QByteArray bytes;
    if (!file_read_bytes(file_number, layout.size, &bytes)) return;
    // A partial record is an error and none of it is stored. With 20-byte records and 50 bytes
    // left, two elements are loaded and the third, given only 10 bytes, raises the message.
    if (bytes.size() < layout.size) {
      raise_error(QStringLiteral("Reading past the end of file #") + QString::number(file_number));
      return;
    }
    decode_record(layout, bytes, values);
    for (size_t k = 0; k < paths.size() && k < values.size() && !error_flag; ++k)
      store_variable_by_name(ref.level, paths[k].key, paths[k].kind, paths[k].is_integer, values[k]);
    if (error_flag) return;
  }
}

// Strings are shown between quotes with their content unchanged, so a quote inside one is not
// doubled.
QString value_text(int64_t level, const QString& key, int64_t kind) {
  ValueRecord value;
  read_variable_value(level, key, kind, value);
  return kind == 1 ? u'"' + value.text + u'"' : number_to_text(value.number);
}

}  // namespace

// Prints one line per plain member and calls itself for nested types. Two names are built side by
// side: path, which leads to the value in the store, and shown, which is what the user reads.
void struct_print_members(int64_t level, const QString& base, const QString& suffix, const QString& type_name,
                          const QString& prefix) {
  const std::vector<TypeMember> members = type_map.value(type_name).members;
  for (const TypeMember& member : members) {
    const QString path = base + u'.' + member.name;
    const QString shown = prefix + u'.' + member.display_name;
    // A key carries one element suffix, at its very end. When the caller already gave one, it is
    // used as it stands and the member counts as single; otherwise an array member is walked
    // through all its elements.
    const bool each_element = member.dimensions > 0 && suffix.isEmpty();
    const int64_t count =
        each_element ? array_element_count(member.dimensions, member.upper_bound_1, member.upper_bound_2) : 1;
    if (member.is_nested) {
      for (int64_t k = 0; k < count && !error_flag; ++k) {
        const QString at =
            each_element ? element_key_from_index(QString(), member.dimensions, member.upper_bound_1, k) : suffix;
        // The suffix travels down separately, since the store key has it after the last member
        // name, while the printed prefix shows it right behind the nested member it indexes.
        struct_print_members(level, path, at, member.nested_type, shown + (each_element ? at : QString()));
      }
      continue;
    }
    QString line = shown + QStringLiteral(" = ");
    for (int64_t k = 0; k < count; ++k) {
      const QString at =
          each_element ? element_key_from_index(QString(), member.dimensions, member.upper_bound_1, k) : suffix;
      if (k > 0) line += QStringLiteral(", ");
      // An array member's values share one line, as in ".x = 1, 2, 3". is_string serves directly
      // as the kind, 1 for strings and 0 for numbers.
      line += value_text(level, path + at, member.is_string);
    }
    print_console_line(line);
  }
}

// Sorts a list of positions by the key member first, then moves every member column into that
// order. The keys are copied out beforehand, so comparing never touches the store.
void struct_sort(const StructRef& ref, int64_t flags) {
  QString key_name;
  VariableRecord* key_header = find_member_array(ref, &key_name);
  if (!key_header) return;
  const int64_t count = array_element_count(*key_header);
  if (count < 2) return;
  const int64_t kind = key_header->kind;
  // Only the vector of the key's kind gets elements; the other stays empty and must not be
  // indexed.
  std::vector<double> numbers(static_cast<size_t>(kind == 0 ? count : 0));
  std::vector<QString> texts(static_cast<size_t>(kind == 1 ? count : 0));
  for (int64_t k = 0; k < count; ++k) {
    VariablePlace place = flat_element(*key_header, k);
    if (kind == 0)
      numbers[static_cast<size_t>(k)] = place_number(place);
    else
      texts[static_cast<size_t>(k)] = (flags & sort_ignore_case) ? place_text(place).toUpper() : place_text(place);
  }
  // Case is dealt with by upper-casing the copied keys once, so the flag is taken out before
  // comparing. The stored strings keep their case.
  const int64_t compare_flags = flags & ~sort_ignore_case;
  // Stands in for the text arguments when the key is numeric, as texts is empty then.
  static const QString no_text;
  // order[k] becomes the old position of the element that ends up at k. Ascending keys 30, 10, 20
  // give 1, 2, 0.
  std::vector<int64_t> order(static_cast<size_t>(count));
  for (int64_t k = 0; k < count; ++k) order[static_cast<size_t>(k)] = k;
  // a before b when b belongs after a: the order SORT gives, stable.
  std::stable_sort(order.begin(), order.end(), [&](int64_t a, int64_t b) {
    const size_t i = static_cast<size_t>(a), j = static_cast<size_t>(b);
    return sort_compare(kind == 0 ? numbers[j] : 0, kind == 1 ? texts[j] : no_text, kind == 0 ? numbers[i] : 0,
                        kind == 1 ? texts[i] : no_text, kind, compare_flags);
  });
  // Every member of an element moves with it: each parallel array is read
  // once and written back once in the new order.
  std::vector<MemberPath> paths;
  // Only the length of this suffix matters below: cutting that many characters off a member's key
  // leaves the name its array header is found under.
  const QString sample = element_key_from_index(QString(), 1, ref.upper_bound_1, 0);
  expand_type_members(ref.base_path, sample, ref.type_name, paths);
  std::vector<ValueRecord> column(static_cast<size_t>(count));
  for (const MemberPath& path : paths) {
    VariableRecord* header = header_in_level(ref.level, path.key.left(path.key.size() - sample.size()));
    // The order holds positions up to count - 1, so an array of another size cannot be rearranged
    // by it and is left alone.
    if (!header || array_element_count(*header) != count) continue;
    // The whole column is read before the first write, since writing in place would destroy values
    // still to be moved. With order 1, 2, 0 a column A, B, C is written back as B, C, A.
    for (int64_t k = 0; k < count; ++k) place_to_value(flat_element(*header, k), column[static_cast<size_t>(k)]);
    for (int64_t k = 0; k < count && !error_flag; ++k)
      assign_place(flat_element(*header, k), column[static_cast<size_t>(order[static_cast<size_t>(k)])]);
  }
}

void struct_command(const QString& rest) {
  // The readers below all work on the shared scan text, so it must be set before the first word is
  // read.
  set_scan_text(rest);
  const QString word = read_name();
  if (word == QStringLiteral("COPY")) return copy_command();
  if (word == QStringLiteral("CLEAR")) return clear_structure_command();
  if (word == QStringLiteral("SWAP")) return swap_command();
  if (word == QStringLiteral("SORT")) return sort_structures_command();
  if (word == QStringLiteral("EXTRACT")) return transfer_member_command(true);
  if (word == QStringLiteral("INSERT")) return transfer_member_command(false);
  if (word == QStringLiteral("PRINT")) return print_command();
  if (word == QStringLiteral("SAVE")) return record_transfer_command(true);
  if (word == QStringLiteral("LOAD")) return record_transfer_command(false);
  raise_error(QStringLiteral("STRUCT supports COPY, CLEAR, SWAP, SORT, EXTRACT, INSERT, PRINT, SAVE and LOAD"));
}

// ---- STRUCT( ) ----

namespace {

// A TYPE or member name: a bare name that is no variable, else the trimmed
// upper-cased text of a string expression.
QString read_type_name_argument() {
  // The position is saved because reading the name consumes it, and an expression has to be read
  // again from its start.
  ScanState start = save_scan();
  const QString name = read_name();
  const QChar next = peek_char();
  // The name stands for itself only when a comma or parenthesis follows directly. An existing
  // variable of that name wins, and its value is then used as the type or member name.
  if (!name.isEmpty() && (next == u',' || next == u')') && !find_variable(name)) return name;
  restore_scan(start);
  return evaluate_string_expression().trimmed().toUpper();
}

bool expect_close() {
  if (accept_token(')')) return true;
  raise_error(QStringLiteral("Expected )"));
  return false;
}

// STRUCT(FIND array().member, value [, start [, sizevar]]).
void find_function(ValueRecord& out) {
  StructRef ref;
  if (!read_reference(ref, 2, QStringLiteral("Expected a structure array, e.g. STRUCT(FIND a().member, value)")))
    return;
  // An early check only, so an unusable array is reported before the value is evaluated; the
  // pointer is not kept.
  if (!find_member_array(ref)) return;
  if (!expect_comma(QStringLiteral("Use STRUCT(FIND array().member, value)"))) return;
  ValueRecord value;
  evaluate_expression(value);
  if (error_flag) return;
  int64_t start = option_base;
  VariablePlace size_place;
  if (accept_token(',')) {
    // The start may be left empty to reach the size variable, as in value, , size; it then stays
    // at the option base.
    if (peek_char() != u',') {
      start = rounded_integer(evaluate_number());
      if (error_flag) return;
    }
    if (accept_token(',')) {
      size_place = read_variable_reference();
      if (error_flag) return;
      if (place_kind(size_place) != 0) {
        raise_error(QStringLiteral("Size variable must be numeric"));
        return;
      }
    }
  }
  if (!expect_close()) return;
  // The size variable alone decides the kind of search: with it the value is a regular expression,
  // without it the match is exact and case-sensitive.
  const bool regex = static_cast<bool>(size_place);
  // Found again: the value and start may have run a FUNCTION that changed the arrays.
  VariableRecord* member = find_member_array(ref);
  if (!member) return;
  QRegularExpression pattern;
  if (regex) {
    if (member->kind != 1) {
      raise_error(QStringLiteral("Regex search only works with string members"));
      return;
    }
    if (value.kind != 1) {
      raise_error(QStringLiteral("Regex pattern must be a string"));
      return;
    }
    if (!value.text.isValidUtf16()) {
      raise_error(QStringLiteral("Regex pattern is not valid text (a lone surrogate)"));
      return;
    }
    pattern.setPattern(value.text);
    if (!pattern.isValid()) {
      raise_error(QStringLiteral("Bad regex pattern: ") + pattern.errorString());
      return;
    }
  } else if (member->kind == 1 && value.kind != 1) {
    raise_error(QStringLiteral("Type mismatch: expected string value"));
    return;
  } else if (member->kind == 0 && value.kind != 0) {
    raise_error(QStringLiteral("Type mismatch: expected numeric value"));
    return;
  }
  const int64_t count = array_element_count(*member);
  int64_t found = -1;
  int64_t match_length = 0;
  // k counts from 0 while start and the result count from the option base. With base 1, start 3
  // begins at k = 2 and a match there gives 3. A start below the base is raised to it; one past
  // the end searches nothing.
  for (int64_t k = std::max<int64_t>(start, option_base) - option_base; k < count; ++k) {
    VariablePlace element = flat_element(*member, k);
    if (!regex) {
      if (member->kind == 0 ? place_number(element) == value.number : place_text(element) == value.text) {
        found = k + option_base;
        break;
      }
      continue;
    }
    const QString& text = place_text(element);
    if (!text.isValidUtf16()) {
      raise_error(QStringLiteral("Regex search: ") + ref.base_path + QStringLiteral(".") + ref.member_name + u'(' +
                  QString::number(k + option_base) + QStringLiteral(") is not valid text (a lone surrogate)"));
      return;
    }
    const QRegularExpressionMatch match = pattern.match(text);
    // A match the engine gave up on (too much backtracking) is no answer.
    if (!match.isValid()) {
      raise_error(QStringLiteral("Regex search gave up: the pattern is too costly for ") + ref.base_path + u'.' +
                  ref.member_name + u'(' + QString::number(k + option_base) + u')');
      return;
    }
    // The pattern is not anchored, so a match anywhere within the element counts, and the first
    // such element ends the search.
    if (match.hasMatch()) {
      found = k + option_base;
      match_length = match.capturedLength(0);
      break;
    }
  }
  // Written even when nothing matched, so the size variable then holds 0 and not a length from an
  // earlier search.
  if (regex) {
    assign_place_number(size_place, static_cast<double>(match_length));
    if (error_flag) return;
  }
  // -1 means not found, which no element's index can equal, as found is otherwise k plus the
  // option base.
  set_number_value(out, static_cast<double>(found));
}

void layout_function(const QString& word, ValueRecord& out) {
  const QString type_name = read_type_name_argument();
  if (error_flag) return;
  if (word == QStringLiteral("SIZEOF")) {
    // Only the size is wanted, so both output pointers are null; a negative size is how an unknown
    // type is reported.
    const int64_t size = type_layout(type_name, QString(), nullptr, nullptr);
    if (size < 0) {
      raise_error(QStringLiteral("Structure type not found"));
      return;
    }
    if (expect_close()) set_number_value(out, static_cast<double>(size));
    return;
  }
  if (!expect_comma(QStringLiteral("Use STRUCT(") + word + QStringLiteral(" type$, member$)"))) return;
  const QString member = read_type_name_argument();
  if (error_flag) return;
  // Both start negative so that a member the layout does not contain can be told from one at
  // offset 0.
  int64_t offset = -1, code = -1;
  if (type_layout(type_name, member, &offset, &code) < 0) {
    raise_error(QStringLiteral("Structure type not found"));
    return;
  }
  if (code < 0) {
    raise_error(QStringLiteral("Unknown structure member ") + member);
    return;
  }
  // OFFSET and TYPE share the same lookup and differ only in which result they give. The value is
  // set only once the closing parenthesis has been read.
  if (expect_close()) set_number_value(out, static_cast<double>(word == QStringLiteral("OFFSET") ? offset : code));
}

}  // namespace

// Reads on from the current scan position and, unlike struct_command, does not set the scan text.
// The function chosen reads its own closing parenthesis.
void struct_function(ValueRecord& out) {
  if (!accept_token('(')) {
    raise_error(QStringLiteral("Expected ("));
    return;
  }
  const QString word = read_name();
  if (word == QStringLiteral("FIND")) return find_function(out);
  if (word == QStringLiteral("SIZEOF") || word == QStringLiteral("OFFSET") || word == QStringLiteral("TYPE"))
    return layout_function(word, out);
  raise_error(QStringLiteral("STRUCT( ) supports FIND, SIZEOF, OFFSET and TYPE"));
}

}  // namespace tarvelo
