// orvsetup: installs SQL Orv through orvupdate, writes the main program's first settings and
// removes the product again. The command line is read before anything else: console switches
// run without a display.

#include "installer/master_config.h"

#include <iostream>

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  bool ran = false;
  const int code =
      orv::installer::HandleSetupCommandLine(arguments, orv::installer::ProcessSetupContext(), std::cout, ran);
  if (ran)
    return code;
  std::cout << "Usage: orvsetup [/U] [/P <package folder>] /S" << std::endl;
  return 0;
}
