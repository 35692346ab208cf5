// Fuzz target: any program text through preparation (the statement table,
// block matching as the check runs it, the DATA table) and the
// whole-program check, and the crunch of LOAD ,C, AUTOSAVE CRUNCH and the
// library. Nothing runs; no input may crash, hang or corrupt memory here.

#include "fuzz_common.h"
#include "environment/code_window.h"
#include "environment/program_check.h"
#include "interpreter/program.h"
#include "interpreter/program_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  const QString text = tarvelo_fuzz::bytes_to_text(data, size);
  // Crunching what is crunched already changes nothing.
  const QString crunched = crunch_program_text(text);
  if (crunch_program_text(crunched) != crunched) std::abort();
  set_editor_text(text);
  // The check loads the editor's text into the statement table and matches
  // its blocks in check mode before its own passes; the table it leaves is
  // the one the DATA table is gathered from.
  check_program();
  build_data_table();
  tarvelo_fuzz::reset_all_state();
  return 0;
}
