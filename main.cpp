// Tarvelo's entry point.

#include "environment/start_up.h"

int main(int argc, char** argv) { return tarvelo::ide_main(argc, argv); }
