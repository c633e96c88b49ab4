/*
 * Reads what a servicing run needs through the context's own Env, so a caller that supplies
 * another Env never reaches the real environment.
 */
#include "updater/servicing_context.h"

#include <unistd.h>

namespace orv::updater {

// An unset variable and an empty Env function both give an empty string.
std::string TServicingContext::Value(const char* Name) const { return Env ? Env(Name).value_or("") : std::string(); }

std::string TServicingContext::ElevationCommand() const {
  const std::string command = Value("ORV_ELEVATION_COMMAND");
  return command.empty() ? "pkexec" : command;
}

TServicingContext ProcessContext() {
  TServicingContext context;
  context.AsRoot = ::geteuid() == 0;
  return context;
}

} // namespace orv::updater
