// Fuzz target: any program text through preparation (the statement table,
// block matching as the check runs it) and the whole-program check. Nothing
// runs; no input may crash, hang or corrupt memory here.

#include "fuzz_common.h"
#include "environment/code_window.h"
#include "environment/program_check.h"
#include "interpreter/block_match.h"
#include "interpreter/program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  tarvelo_fuzz::reset_all_state();
  QString text = tarvelo_fuzz::bytes_to_text(data, size);
  load_program(text);
  check_mode = 1;
  match_blocks();
  check_mode = 0;
  build_data_table();
  set_editor_text(text);
  check_program();
  return 0;
}
