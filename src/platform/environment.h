#pragma once
// Environment lookup that callers can replace, so tests never read the real user's folders.

#include <functional>
#include <optional>
#include <string>

namespace orv::platform {

/// Looks up an environment variable; an unset or empty variable gives nullopt.
using TEnvironment = std::function<std::optional<std::string>(const std::string& Name)>;

/// The process environment.
std::optional<std::string> ProcessEnvironment(const std::string& Name);

/// Why a window cannot open here, or empty when it can: Qt's xcb and wayland platforms need
/// DISPLAY or WAYLAND_DISPLAY (a QT_QPA_PLATFORM such as offscreen needs neither). Checked
/// before a window's application object exists, which would otherwise abort the process.
std::string NoDisplayReason(const TEnvironment& Env);

/// A path with one trailing "/" added when it has none; an empty path stays empty.
std::string WithTrailingSlash(std::string Path);

} // namespace orv::platform
