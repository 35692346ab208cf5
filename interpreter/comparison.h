#pragma once
// The outcome test of a comparison, shared by the evaluator, the quick
// code of the expression trees and the compiled CASE lists.
#include "interpreter/evaluator.h"

namespace tarvelo {

// Whether a comparison holds for the outcome (-1, 0, 1) of its operands.
inline bool comparison_holds(ComparisonOperator op, int outcome) {
  switch (op) {
    case ComparisonOperator::LessEqual: return outcome <= 0;
    case ComparisonOperator::GreaterEqual: return outcome >= 0;
    case ComparisonOperator::NotEqual: return outcome != 0;
    case ComparisonOperator::Less: return outcome < 0;
    case ComparisonOperator::Greater: return outcome > 0;
    case ComparisonOperator::Equal: return outcome == 0;
  }
  return false;
}

}  // namespace tarvelo
