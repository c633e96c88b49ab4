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

/// A path with one trailing "/" added when it has none; an empty path stays empty.
std::string WithTrailingSlash(std::string Path);

} // namespace orv::platform
