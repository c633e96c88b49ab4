#pragma once
// What the user writer asks of the Oracle load settings: whether password hashes were kept,
// and whether a stored password is one of the load's placeholder texts, never a password.

#include <string>

namespace orv {

class TOptions;

/// Whether the load kept password hashes that a script may write as IDENTIFIED BY VALUES.
bool OraScriptPasswordHashes(const TOptions* Options);
/// Whether Password is no password at all: empty or one of the load's placeholder texts.
bool OraPasswordIsPlaceholder(const std::string& Password, const TOptions* Options);

} // namespace orv
