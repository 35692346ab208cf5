// Start-up of the application.

#include "environment/start_up.h"
#include <cstdio>

namespace tarvelo {

int ide_main(int argc, char** argv) {
  std::fprintf(stderr, "Tarvelo: the desktop is not built yet\n");
  return 1;
}

}  // namespace tarvelo
