// Runs one MMBasic program the way the Run command does and prints the
// console: a test and benchmark tool.

#include <cstdio>

int main(int argc, char** argv) {
  std::fprintf(stderr, "tarvelo-run: not built yet\n");
  return 1;
}
