// orvmain: the main program. Until the desktop window exists it runs the engine's
// end-to-end path from the command line.

#include "app/version.h"

#include <cstdio>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::printf("%s %s\n", orv::kProductName, orv::kProductVersion);
  return 0;
}
