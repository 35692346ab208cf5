// Fuzz target: any bytes as a file from the disk: decoded by its byte-order
// mark, read as a text file, and read as the settings file at start-up,
// then written back as save_settings would.

#include "fuzz_common.h"
#include <QFile>
#include "environment/settings.h"
#include "interpreter/program.h"
#include "interpreter/text_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tarvelo;
  tarvelo_fuzz::reset_all_state();
  QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QString decoded = normalise_line_ends(decode_text_bytes(bytes));
  count_text_lines(decoded);

  reset_settings();
  settings_folder = tarvelo_fuzz::private_folder() + QStringLiteral("/settings");
  load_settings();  // makes the folder and names settings_path
  {
    QFile file(settings_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(bytes);
  }
  int loaded = 0;
  read_text_file(settings_path, loaded);
  load_settings();
  settings_file_text();
  return 0;
}
