#pragma once
// The readable class name of a caught exception, for the failure texts users read.

#include <exception>
#include <string>

namespace orv::platform {

/// The exception's class without its namespace ("runtime_error", not the compiler's mangled
/// form); the mangled name when it cannot be demangled.
std::string ExceptionClassName(const std::exception& Error);

} // namespace orv::platform
