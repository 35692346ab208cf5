// VAR SAVE, VAR RESTORE and VAR CLEAR over savedvars.txt in the flash
// folder. The file is read into a map from store key to the rest of its
// line, changed, and written back whole; RESTORE checks every line before
// it changes a variable, so a damaged file restores nothing. Arrays are
// made only through interpreter/arrays.

#include "interpreter/saved_variables.h"
#include <algorithm>
#include <cstring>
#include <vector>
#include <QHash>
#include "hardware/flash.h"
#include "interpreter/arrays.h"
#include "interpreter/errors.h"
#include "interpreter/program.h"
#include "interpreter/scanner.h"
#include "interpreter/structures.h"
#include "interpreter/text_files.h"
#include "interpreter/variables.h"
#include "platform/files.h"

namespace tarvelo {

// Asks for the flash folder on each call, so reading, writing and deleting all go through the same
// step before they touch the file.
QString savedvars_path() {
  ensure_flash_folder();
  return flash_folder + QStringLiteral("savedvars.txt");
}

// Acts only when path_kind gives 1; for another result it returns without deleting and without
// raising an error.
void delete_savedvars() {
  const QString path = savedvars_path();
  if (path_kind(path) == 1) delete_file(path);
}

// ---- the file -----------------------------------------------------------

void read_savedvars(SavedVariables& map) {
  map.clear();
  QByteArray bytes;
  // A failed read raises no error and leaves the map empty: VAR SAVE then starts from nothing, and
  // VAR RESTORE finds no entries to restore.
  if (!read_file_bytes(savedvars_path(), bytes)) return;
  const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
  for (QString line : lines) {
    // Lines end in CR LF and the split is at LF, so the CR would otherwise stay on the last field
    // and fail its hex check.
    if (line.endsWith(u'\r')) line.chop(1);
    const qsizetype tab = line.indexOf(u'\t');
    // Drops lines with no TAB (-1) or an empty key (0), among them the empty piece after the last
    // CR LF.
    if (tab <= 0) continue;
    // Only the first TAB is cut away; those between the other fields stay in the value. If a key
    // occurs twice, the later line wins.
    map.insert(line.left(tab), line.mid(tab + 1));
  }
}

// The text's characters count as a quarter of its hex field.
static int64_t saved_size(const SavedVariables& map) {
  int64_t size = 0;
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    const qsizetype tab = it.value().lastIndexOf(u'\t');
    // For key A$ with text HI the hex field is 00480049, so the line counts 2 + 8 / 4 + 8 = 12.
    // This relies on the text being the last field of the line.
    size += it.key().size() + (it.value().size() - tab - 1) / 4 + 8;
  }
  return size;
}

bool write_saved_variables(const SavedVariables& map) {
  // Checked before anything is written; a total of exactly the limit still passes.
  if (saved_size(map) > saved_variables_limit) {
    raise_error(QStringLiteral("VAR SAVE: the saved variables would need more than 16KB"));
    return false;
  }
  QString text;
  for (auto it = map.cbegin(); it != map.cend(); ++it)
    text += it.key() + u'\t' + it.value() + QStringLiteral("\r\n");
  const QString path = savedvars_path();
  if (save_file_atomically(path, text.toUtf8(), 0)) return true;
  raise_error(QStringLiteral("VAR SAVE: can't write ") + path);
  return false;
}

// Each UTF-16 unit becomes four digits, so A gives 0041 and a TAB gives 0009. A TAB or line break
// inside a text therefore can't split its line in the file. A character outside the 16-bit range
// takes two units, eight digits.
QString hex_encode_text(const QString& text) {
  QString hex;
  hex.reserve(text.size() * 4);
  for (QChar c : text) hex += QStringLiteral("%1").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
  return hex;
}

// Hex digits only: no sign, blank or "0x" that the number readers allow.
static bool hex_digits_only(QStringView text) {
  // An empty text passes, which hex_decode_text needs for empty strings; number_from_bits refuses
  // an empty field itself.
  for (QChar c : text)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'))) return false;
  return true;
}

bool hex_decode_text(const QString& hex, QString& text) {
  text.clear();
  // On failure text is left empty, since it was cleared first.
  if (hex.size() % 4 != 0 || !hex_digits_only(hex)) return false;
  text.reserve(hex.size() / 4);
  for (qsizetype at = 0; at < hex.size(); at += 4)
    text += QChar(static_cast<char16_t>(QStringView(hex).mid(at, 4).toUInt(nullptr, 16)));
  return true;
}

// Keeps the exact bits instead of a decimal form, so the same double comes back: 1 gives
// 3FF0000000000000. Leading zeros are not written, so 0 gives just 0.
static QString bits_of(double number) {
  uint64_t bits = 0;
  std::memcpy(&bits, &number, sizeof bits);
  return QString::number(bits, 16).toUpper();
}

// The order of the fields must match the indexes f[0] to f[6] in read_entry. An INTEGER scalar
// holding 5 with no text gives 0, 1, 0, 0, 0, 4014000000000000 and an empty last field.
QString saved_variable_text(const VariableRecord& record) {
  const QChar tab = u'\t';
  return QString::number(record.kind) + tab + QString::number(record.is_integer) + tab +
         QString::number(record.dimensions) + tab + QString::number(record.upper_bound_1) + tab +
         QString::number(record.upper_bound_2) + tab + bits_of(record.number) + tab + hex_encode_text(record.text);
}

// ---- VAR SAVE -------------------------------------------------------------

static void save_array(SavedVariables& map, const QString& name) {
  int64_t level = 0;
  VariableRecord* header = find_array_header(name, level);
  if (!header) {
    raise_error(QStringLiteral("Array ") + name + QStringLiteral(" is not declared"));
    return;
  }
  const QString prefix = name + u'(';
  // Removes the array's earlier lines first. Elements left from a larger or differently
  // dimensioned save would not fit the new header, and element_fits would then refuse the whole
  // file. The bracket in the prefix keeps DAT from matching DATA.
  for (auto it = map.begin(); it != map.end();) it = it.key().startsWith(prefix) ? map.erase(it) : std::next(it);
  map.insert(name + QStringLiteral("()"), saved_variable_text(*header));
  const bool two = header->dimensions == 2;
  // Element lines copy the kind and number type from the header, because element_fits demands that
  // they agree. The dimensions are not copied: read_entry accepts them above 0 only on a header
  // line.
  for_each_made_element(*header, [&](int64_t first, int64_t second, const VariablePlace& place) {
    VariableRecord element;
    element.kind = header->kind;
    element.is_integer = header->is_integer;
    element.number = place_number(place);
    element.text = place_text(place);
    map.insert(two ? element_key(name, first, second) : element_key(name, first), saved_variable_text(element));
  });
}

static void save_scalar(SavedVariables& map, const QString& name) {
  VariableRecord* record = find_variable(name);
  if (!record) {
    raise_error(name + QStringLiteral(" is not declared"));
    return;
  }
  // Replaces an earlier line of the same name. An array of that name has its own key ending in (),
  // so the two don't overwrite each other.
  map.insert(name, saved_variable_text(*record));
}

// Starts from the file's present contents, so variables not named here stay saved. The names
// change only the map, and each error returns before the write: if the second of two names is
// undeclared, the first is not saved either.
static void var_save() {
  SavedVariables map;
  read_savedvars(map);
  do {
    const QString name = read_name();
    if (name.isEmpty()) {
      raise_error(QStringLiteral("VAR SAVE: variable name expected"));
      return;
    }
    bool array = false;
    if (accept_token('(')) {
      if (!accept_token(')')) {
        raise_error(QStringLiteral("VAR SAVE takes whole arrays, e.g. dat()"));
        return;
      }
      array = true;
    }
    // A structure is recognised by its name with {} added; the test comes before the choice
    // between array and scalar, so it covers both forms.
    if (find_variable(name + QStringLiteral("{}"))) {
      raise_error(QStringLiteral("VAR SAVE: Tarvelo can't save structures yet"));
      return;
    }
    if (array)
      save_array(map, name);
    else
      save_scalar(map, name);
    // The two save functions return nothing and report failure through error_flag.
    if (error_flag) return;
  } while (accept_token(','));
  // Tested before the write, so stray text after the list leaves the file as it was.
  if (!at_end_of_statement()) return raise_syntax_error();
  write_saved_variables(map);
}

// ---- VAR RESTORE ----------------------------------------------------------

// One line of the file, read and checked.
struct SavedEntry {
  // The store key as it stands in the file, including brackets and indexes.
  QString key;
  QString name;  // without brackets
  int shape = 0;  // 0 scalar, 1 array header, 2 element
  // 0 for a number, 1 for a string.
  int64_t kind = 0;
  int64_t is_integer = 0;
  // 1 or 2 on an array header, 0 on scalars and elements.
  int64_t dimensions = 0;
  int64_t upper_bound_1 = 0;
  int64_t upper_bound_2 = 0;
  // How many indexes an element's key has; it must equal its header's dimensions.
  int64_t given = 0;
  int64_t first = 0;
  int64_t second = 0;
  double number = 0;
  QString text;
};

// Accepts names only in the upper-case form: Dat fails at its second character. The suffixes %, !
// and $ are let through in the last position.
static bool plain_name(const QString& name) {
  if (name.isEmpty() || !is_name_start_char(name[0])) return false;
  for (qsizetype i = 1; i < name.size(); ++i) {
    const bool suffix = i == name.size() - 1 && (name[i] == u'%' || name[i] == u'!' || name[i] == u'$');
    if (!suffix && (!is_name_char(name[i]) || name[i] != name[i].toUpper())) return false;
  }
  return true;
}

// Converting back and comparing accepts only the spelling the writer produces: 01 and +1 both read
// as 1 but differ from the text 1. out is set even when the result is false, so use it only on
// true.
static bool small_decimal(const QString& field, int64_t low, int64_t high, int64_t& out) {
  bool ok = false;
  out = field.toLongLong(&ok);
  return ok && out >= low && out <= high && field == QString::number(out);
}

static bool number_from_bits(const QString& field, double& number) {
  // Sixteen digits fill the 64 bits; shorter fields are valid because bits_of drops leading zeros.
  if (field.isEmpty() || field.size() > 16 || !hex_digits_only(field)) return false;
  const uint64_t bits = field.toULongLong(nullptr, 16);
  std::memcpy(&number, &bits, sizeof number);
  return true;
}

// The suffix fixes the kind; a name without one may hold either.
static bool kind_fits_name(const QString& name, int64_t kind, int64_t is_integer) {
  if (name.endsWith(u'$')) return kind == 1;
  if (name.endsWith(u'%')) return kind == 0 && is_integer == 1;
  if (name.endsWith(u'!')) return kind == 0 && is_integer == 0;
  // Without a suffix, only a string marked as an integer is refused.
  return kind == 0 || is_integer == 0;
}

// Judges one line by itself and changes no variable, only e. Whether an element agrees with its
// array's header is tested later, once all lines have been read.
static bool read_entry(const QString& key, const QString& value, SavedEntry& e) {
  const QStringList f = value.split(u'\t');
  // Seven, because read_savedvars has already taken the key off the line.
  if (f.size() != 7) return false;
  e.key = key;
  if (key.endsWith(QStringLiteral("()"))) {
    e.shape = 1;
    e.name = key.chopped(2);
  } else if (parse_element_key(key, e.name, e.given, e.first, e.second)) {
    e.shape = 2;
    // Builds the key again from the parsed parts, so that each element has one spelling. Two
    // spellings would be separate keys in the map for the same element.
    const QString canonical = e.given == 2 ? element_key(e.name, e.first, e.second) : element_key(e.name, e.first);
    if (canonical != key) return false;
  } else {
    e.name = key;
  }
  if (!plain_name(e.name)) return false;
  if (!small_decimal(f[0], 0, 1, e.kind) || !small_decimal(f[1], 0, 1, e.is_integer)) return false;
  // The second half ties dimensions to shape: a header needs 1 or 2, anything else needs 0.
  if (!small_decimal(f[2], 0, 2, e.dimensions) || (e.shape == 1) != (e.dimensions > 0)) return false;
  // The second bound must be 0 unless there are two dimensions; element_fits uses it as the limit
  // for the second index.
  if (!small_decimal(f[3], 0, array_slot_limit, e.upper_bound_1) ||
      !small_decimal(f[4], 0, e.dimensions == 2 ? array_slot_limit : 0, e.upper_bound_2))
    return false;
  // Each bound can be within the limit while the block they span together is not.
  if (e.shape == 1 && array_slots(e.dimensions, e.upper_bound_1, e.upper_bound_2) > array_slot_limit) return false;
  if (!number_from_bits(f[5], e.number) || !hex_decode_text(f[6], e.text)) return false;
  // An INTEGER holds a whole number its 64 bits can take.
  if (e.is_integer && !(e.number >= -9.2233720368547758e18 && e.number < 9.2233720368547758e18 &&
                        e.number == static_cast<double>(static_cast<int64_t>(e.number))))
    return false;
  return kind_fits_name(e.name, e.kind, e.is_integer);
}

// An element fits its array's line in the file: its kind and its bounds.
static bool element_fits(const SavedEntry& e, const SavedEntry* header) {
  // An element with no header line in the file fails here, as does one with two indexes under a
  // one-dimensional header.
  return header && header->kind == e.kind && header->is_integer == e.is_integer && header->dimensions == e.given &&
         e.first >= 0 && e.first <= header->upper_bound_1 && e.second >= 0 && e.second <= header->upper_bound_2;
}

// A member of a structure in the globals: its arrays follow the structure's
// shape, so a saved array never replaces one.
static bool structure_member(const QString& name) {
  // For P.X this looks for P{} in level 0. var_restore skips both the header and the elements of
  // such an array, without an error.
  const qsizetype dot = name.indexOf(u'.');
  return dot > 0 && find_variable_in_level(0, name.left(dot) + QStringLiteral("{}"));
}

static void raise_damaged(const QString& key) {
  raise_error(QStringLiteral("VAR RESTORE: savedvars.txt is damaged (") + key + QStringLiteral("), nothing restored"));
}

static int64_t held_slots(const VariableRecord* header) {
  return header && header->elements.get() ? header->elements.get()->slot_count : 0;
}

// The arrays restored replace what level 0 holds under their names, so
// their blocks together must fit beside the rest.
static bool restored_arrays_fit(const std::vector<SavedEntry>& headers) {
  // Counts each array as its new size less what it holds now. With 500 slots held and one array
  // going from 100 to 300, the total is 700.
  int64_t total = array_slots_held;
  for (const SavedEntry& e : headers)
    total += array_slots(e.dimensions, e.upper_bound_1, e.upper_bound_2) - held_slots(header_in_level(0, e.name));
  if (total <= array_slot_limit) return true;
  // Names the first array of the list, which need not be the largest.
  raise_array_memory_error(headers.empty() ? QString() : headers.front().name);
  return false;
}

static void restore_scalar(const SavedEntry& e) {
  VariableMap& globals = variable_level(0);
  VariableRecord* record = find_variable_in_level(0, e.key);
  // A constant, or a variable of the other kind, keeps its value; no error is raised and the
  // restore goes on.
  if (record && (record->is_constant || record->kind != e.kind)) return;
  if (!record) record = create_variable(0, e.key, e.kind, e.is_integer);
  // Overwritten on an existing variable too, so a name without a suffix can change between integer
  // and float.
  record->is_integer = e.is_integer;
  record->number = e.number;
  record->text = e.text;
  globals.changed();
  predeclared_names.remove(e.key);
}

// The array takes the saved shape; an element that both the array as it is
// and the saved shape hold keeps its value by its indexes unless the file
// sets it (its elements come after the headers).
static void restore_header(const SavedEntry& e) {
  VariableRecord* header = header_in_level(0, e.name);
  // Must be worked out before the assignments below: once the header has the file's kind and
  // number type, those comparisons would be true for any array.
  const bool keep = header && header->elements.get() && header->kind == e.kind && header->is_integer == e.is_integer &&
                    header->dimensions == e.dimensions;
  if (!header) header = create_variable(0, e.key, e.kind, e.is_integer);
  header->kind = e.kind;
  header->is_integer = e.is_integer;
  header->number = e.number;
  header->text = e.text;
  if (keep)
    reshape_array(0, *header, e.name, e.upper_bound_1, e.upper_bound_2, true);
  else
    set_array_shape(0, *header, e.name, e.dimensions, e.upper_bound_1, e.upper_bound_2);
  predeclared_names.remove(e.key);
}

static void restore_element(const SavedEntry& e) {
  // Below OPTION BASE the program cannot reach it.
  if (e.first < option_base || (e.given == 2 && e.second < option_base)) return;
  const VariablePlace place = make_element_by_key(0, e.name, e.given, e.first, e.second);
  // Without a place the element is skipped and the remaining ones still follow.
  if (!place) return;
  if (e.kind == 1) {
    assign_place_string(place, e.text);
    return;
  }
  // A numeric element's line carries a number and a text, and both are put back.
  assign_place_number(place, e.number);
  set_numeric_element_text(place, e.text);
}

static void var_restore() {
  SavedVariables map;
  read_savedvars(map);
  std::vector<SavedEntry> entries;
  entries.reserve(static_cast<size_t>(map.size()));
  for (auto it = map.cbegin(); it != map.cend(); ++it) {
    SavedEntry e;
    if (!read_entry(it.key(), it.value(), e)) return raise_damaged(it.key());
    entries.push_back(e);
  }
  // Holds pointers into entries, so entries must not grow or be reordered from here on. headers
  // holds copies and can be sorted freely.
  QHash<QString, const SavedEntry*> header_of;
  for (const SavedEntry& e : entries)
    if (e.shape == 1) header_of.insert(e.name, &e);
  std::vector<SavedEntry> headers;
  for (const SavedEntry& e : entries) {
    // Elements of structure members are checked as well, though they are not restored later. A
    // missing header gives a null pointer, which element_fits refuses.
    if (e.shape == 2 && !element_fits(e, header_of.value(e.name))) return raise_damaged(e.key);
    if (e.shape == 1 && !structure_member(e.name)) headers.push_back(e);
  }
  if (!restored_arrays_fit(headers)) return;
  // Shrinking blocks go first, so the slots held never pass the limit midway.
  std::stable_sort(headers.begin(), headers.end(), [](const SavedEntry& a, const SavedEntry& b) {
    // With 500 slots held, one array growing by 200 and another shrinking by 350, growing first
    // would reach 700; shrinking first goes to 150 and then 350. The sort finishes before any
    // array changes, so the growth values stay constant while it runs.
    const auto growth = [](const SavedEntry& e) {
      return array_slots(e.dimensions, e.upper_bound_1, e.upper_bound_2) - held_slots(header_in_level(0, e.name));
    };
    return growth(a) < growth(b);
  });
  for (const SavedEntry& e : entries)
    if (e.shape == 0) restore_scalar(e);
  for (const SavedEntry& e : headers) restore_header(e);
  // Comes after all headers, because the elements need the restored shape to go into.
  for (const SavedEntry& e : entries)
    if (e.shape == 2 && !structure_member(e.name)) restore_element(e);
}

void var_command(const QString& rest) {
  // Has to come first: the keyword tests and the name reading in var_save take their input from
  // this text.
  set_scan_text(rest);
  if (accept_keyword(QStringLiteral("SAVE"))) return var_save();
  if (accept_keyword(QStringLiteral("RESTORE"))) {
    if (!at_end_of_statement()) return raise_syntax_error();
    return var_restore();
  }
  if (accept_keyword(QStringLiteral("CLEAR"))) {
    // Tested before the delete, so VAR CLEAR with anything after it leaves the file in place.
    if (!at_end_of_statement()) return raise_syntax_error();
    return delete_savedvars();
  }
  raise_error(QStringLiteral("Use VAR SAVE var [, var ...], VAR RESTORE or VAR CLEAR"));
}

}  // namespace tarvelo
