#pragma once
// The error texts after which a MySQL script cannot go on: a lost connection or a full disk.

#include <string_view>

namespace orv {

/// Whether Message (case ignored) reports a lost connection or exhausted disk space.
bool IsMySQLFatalScriptError(std::string_view Message);

} // namespace orv
