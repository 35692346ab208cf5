#pragma once
#include <cstdint>
#include "interpreter/evaluator.h"
#include "interpreter/scanner.h"

namespace tarvelo {

// The operators of the grammar's levels, as the readers are told them.
enum class GrammarOp : uint8_t { Or, Xor, And, Not, Compare, Shift, Add, Multiply, Power, Sign };

// The expression grammar, written once: its ten levels from OR/XOR down to
// the primaries, with the operators each level tries and the order it
// tries them in. A reader decides what a level's result is: the text
// reading evaluates while it reads (interpreter/evaluator.cpp), the tree
// reading builds a tree that is evaluated later (interpreter/
// expression_tree.cpp). A reader gives:
//   Item                    what a level reads into (a value, a node index)
//   open(out) / close()     around a whole expression (the lowest level)
//   going(item)             whether reading goes on after an operand
//   ready()                 whether a prefix level may start
//   enter() / leave()       one level of nesting (NOT, a sign)
//   combine(op, v, l, r)    l op r into l; false ends the level's loop
//   compare(op, l, r)       the one comparison into l
//   unary(op, v, item)      NOT or a sign applied to item
//   primary(grammar, out)   a bracket, a literal or a name
template <typename Reader>
struct ExpressionGrammar {
  using Item = typename Reader::Item;
  Reader& reader;

  void expression(Item& out) {
    if (!reader.open(out)) return;
    and_level(out);
    while (reader.going(out)) {
      QChar c = peek_char();
      bool is_or = (c == u'O' || c == u'o') && accept_keyword(QStringLiteral("OR"));
      if (!is_or && !((c == u'X' || c == u'x') && accept_keyword(QStringLiteral("XOR")))) break;
      Item right{};
      and_level(right);
      if (!reader.combine(is_or ? GrammarOp::Or : GrammarOp::Xor, 0, out, right)) break;
    }
    reader.close();
  }

  void and_level(Item& out) {
    not_level(out);
    while (reader.going(out) && starts_word_with(u'A') && accept_keyword(QStringLiteral("AND"))) {
      Item right{};
      not_level(right);
      if (!reader.combine(GrammarOp::And, 0, out, right)) return;
    }
  }

  void not_level(Item& out) {
    if (!reader.ready()) return;
    if (!starts_word_with(u'N') || !accept_keyword(QStringLiteral("NOT"))) {
      comparison(out);
      return;
    }
    if (!reader.enter()) return;
    not_level(out);
    reader.leave();
    reader.unary(GrammarOp::Not, 0, out);
  }

  // At most one comparison: a second operator is left for the caller.
  void comparison(Item& out) {
    shift_level(out);
    if (!reader.going(out)) return;
    ComparisonOperator op;
    if (!read_comparison_operator(op)) return;
    Item right{};
    shift_level(right);
    reader.compare(op, out, right);
  }

  void shift_level(Item& out) {
    additive_level(out);
    while (reader.going(out)) {
      QChar c = peek_char();
      if (c != u'<' && c != u'>') return;
      bool left_shift = accept_token(QStringLiteral("<<"));
      if (!left_shift && !accept_token(QStringLiteral(">>"))) return;
      Item right{};
      additive_level(right);
      if (!reader.combine(GrammarOp::Shift, left_shift ? 1 : 0, out, right)) return;
    }
  }

  void additive_level(Item& out) {
    multiplicative_level(out);
    while (reader.going(out)) {
      QChar c = peek_char();
      if (c != u'+' && c != u'-') return;
      bool plus = accept_token('+');
      if (!plus && !accept_token('-')) return;
      Item right{};
      multiplicative_level(right);
      if (!reader.combine(GrammarOp::Add, plus ? 1 : 0, out, right)) return;
    }
  }

  void multiplicative_level(Item& out) {
    power_level(out);
    MultiplicativeOperator op;
    while (reader.going(out) && read_multiplicative_operator(op)) {
      Item right{};
      power_level(right);
      if (!reader.combine(GrammarOp::Multiply, static_cast<uint8_t>(op), out, right)) return;
    }
  }

  // Left-associative: 2 ^ 3 ^ 2 is 64.
  void power_level(Item& out) {
    unary_level(out);
    while (reader.going(out) && peek_char() == u'^' && accept_token('^')) {
      Item right{};
      unary_level(right);
      if (!reader.combine(GrammarOp::Power, 0, out, right)) return;
    }
  }

  // A sign binds tighter than "^": -2 ^ 2 is 4.
  void unary_level(Item& out) {
    if (!reader.ready()) return;
    QChar c = peek_char();
    bool minus = c == u'-' && accept_token('-');
    if (!minus && !(c == u'+' && accept_token('+'))) {
      reader.primary(*this, out);
      return;
    }
    if (!reader.enter()) return;
    unary_level(out);
    reader.leave();
    reader.unary(GrammarOp::Sign, minus ? 1 : 0, out);
  }
};

}  // namespace tarvelo
