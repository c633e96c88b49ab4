#include "platform/environment.h"

#include <cstdlib>

namespace orv::platform {

std::optional<std::string> ProcessEnvironment(const std::string& Name) {
  const char* value = std::getenv(Name.c_str());
  if (!value || !*value)
    return std::nullopt;
  return std::string(value);
}

std::string NoDisplayReason(const TEnvironment& Env) {
  const std::string platform = Env("QT_QPA_PLATFORM").value_or("");
  // The platform may carry options after a colon ("xcb:..."); a list tries each in turn.
  const std::string name = platform.substr(0, platform.find_first_of(":;"));
  const bool needs_display = name.empty() || name == "xcb" || name.rfind("wayland", 0) == 0;
  if (!needs_display || Env("DISPLAY") || Env("WAYLAND_DISPLAY"))
    return {};
  return "no display is available (DISPLAY and WAYLAND_DISPLAY are not set)";
}

std::string WithTrailingSlash(std::string Path) {
  if (!Path.empty() && Path.back() != '/')
    Path += '/';
  return Path;
}

} // namespace orv::platform
