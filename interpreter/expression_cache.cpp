// Cached forms of the expressions the text path reads: the second time an
// expression is met at the same place of the same text it is read once
// into an expression tree (interpreter/expression_tree) and evaluated from
// the tree from then on, with the text reading's results, errors and end
// position. An element assignment's target NAME(...) is kept the same way,
// in a slot marked as a target. With the compiler switched off nothing is
// kept: every expression is read from its text.
//
// Caches: per place (a text's address and a position), the tree read at its
// second meeting; cleared by the reset, read again when what names mean
// changes (name_meaning_generation).

#include "interpreter/expression_cache.h"
#include <memory>
#include <vector>
#include "interpreter/errors.h"
#include "interpreter/expression_tree.h"
#include "interpreter/scanner.h"
#include "interpreter/statement_compiler.h"
#include "interpreter/text_cache.h"

namespace tarvelo {

int64_t name_meaning_generation = 0;
int64_t cached_form_evaluations = 0;

namespace {

// 0 free, 1 met once, 2 kept, 3 read from the text only. Only a kept tree
// holds its text: another text at a freed address taken for the one met
// once is simply read, and one taken for a text-only place is read from the
// text, which is always right. A target slot keeps an element assignment's
// NAME(...), never an expression.
struct Slot {
  const QChar* source = nullptr;
  int64_t pos = 0;
  int64_t len = 0;
  int64_t generation = -1;
  int state = 0;
  bool target = false;
  std::shared_ptr<const ExpressionTree> tree;
};

constexpr size_t slot_count = 4096;
std::vector<Slot> cache_slots;
std::vector<size_t> taken_slots;  // the slots not free since the last reset

Slot& slot_for(const QChar* data, int64_t pos) {
  if (cache_slots.empty()) cache_slots.resize(slot_count);
  const size_t index = place_slot(data, pos, slot_count);
  if (cache_slots[index].state == 0) taken_slots.push_back(index);
  return cache_slots[index];
}

}  // namespace

// Longer texts are always read from the text: their forms would hold too
// much memory for what they save.
constexpr int64_t longest_cached_text = 4096;

namespace {

// The tree of the scan position's place, read at its second meeting;
// nullptr while it is to be read from the text. target_name: the place is
// an element assignment's target of that name.
const ExpressionTree* cached_tree_here(const QString* target_name) {
  if (!compiler_enabled || scan_len > longest_cached_text) return nullptr;
  Slot& slot = slot_for(scan_text().constData(), scan_pos);
  const bool target = target_name != nullptr;
  if (slot.source != scan_text().constData() || slot.pos != scan_pos || slot.len != scan_len ||
      slot.generation != name_meaning_generation || slot.state == 0 || slot.target != target) {
    // Met for the first time here: texts made afresh for each evaluation
    // never come back, so nothing is read until the second meeting.
    slot.source = scan_text().constData();
    slot.pos = scan_pos;
    slot.len = scan_len;
    slot.generation = name_meaning_generation;
    slot.state = 1;
    slot.target = target;
    slot.tree.reset();
    return nullptr;
  }
  if (slot.state == 3) return nullptr;
  if (slot.state == 1) {
    slot.tree = read_expression_tree(target_name);
    slot.state = slot.tree ? 2 : 3;
  }
  return slot.tree.get();
}

}  // namespace

bool evaluate_cached_expression(ValueRecord& out) {
  const ExpressionTree* tree = cached_tree_here(nullptr);
  if (!tree) return false;
  ++cached_form_evaluations;
  evaluate_tree(*tree, out);
  return true;
}

bool evaluate_cached_target(VariableRecord* header, int64_t level, const QString& name, ElementIndexes& read,
                          VariablePlace& out) {
  const ExpressionTree* tree = cached_tree_here(&name);
  if (!tree) return false;
  // Held: evaluating the indexes may reuse the slot.
  std::shared_ptr<const ExpressionTree> held = tree->shared_from_this();
  ++cached_form_evaluations;
  out = evaluate_target_tree(*tree, header, level, read);
  if (!error_flag) {
    set_scan_text(tree->source);
    scan_pos = tree->end;
  }
  return true;
}

void reset_expression_cache() {
  // Only the slots taken since the last reset are emptied: the table itself
  // stays for the next run.
  for (size_t index : taken_slots) cache_slots[index] = Slot();
  taken_slots.clear();
  cached_form_evaluations = 0;
}

}  // namespace tarvelo
