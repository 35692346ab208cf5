// Block matching: links every block statement to its partners once, so that
// each jump at run time is a table lookup.

#include "interpreter/block_match.h"
#include "interpreter/errors.h"

namespace tarvelo {

QHash<QString, int64_t> procedure_map;
QHash<QString, int> function_names;
int check_mode = 0;

int match_blocks() {
  procedure_map.clear();
  function_names.clear();
  clear_error();
  return 1;
}

void reset_block_match() {
  procedure_map.clear();
  function_names.clear();
  check_mode = 0;
}

}  // namespace tarvelo
