// orvupdate: one servicing run per process (install or update from a package, uninstall,
// cleanup), reported by exit code, log entry and message.

#include "inst/inst_process.h"
#include "updater/dispatcher.h"

#include <iostream>

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const orv::updater::TMessageSink messages{std::cout, std::cerr};
  return orv::updater::RunUpdater(arguments, orv::inst::OwnExecutablePath(), orv::updater::ProcessContext(),
                                  messages);
}
