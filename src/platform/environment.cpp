/*
 * Reads variables through getenv into strings of their own, which a later change of the
 * environment cannot alter, and closes folder paths for joining.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace orv::platform {

std::optional<std::string> ProcessEnvironment(const std::string& Name) {
  const char* value = std::getenv(Name.c_str());
  if (!value || !*value)
    return std::nullopt;
  return std::string(value);
}

std::string WithTrailingSlash(std::string Path) {
  if (!Path.empty() && Path.back() != '/')
    Path += '/';
  return Path;
}

} // namespace orv::platform
