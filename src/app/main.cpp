// orvmain: the main program. Its start lives in the application library, where the window's
// journey tests run the very same start in their own process.

#include "app/orv_main.h"

int main(int argc, char** argv) { return orv::OrvMain(argc, argv); }
