#pragma once
// Stand-in for the Oracle load settings that say how user passwords were loaded: the
// placeholder texts stored in place of passwords the load could not or may not read, and
// whether password hashes were kept. The user writer reads them only through these two calls,
// so the loader's own settings replace this file without touching the writer.

#include <string>

namespace orv {

class TOptions;

/// Whether the load kept password hashes that a script may write as IDENTIFIED BY VALUES.
bool OraScriptPasswordHashes(const TOptions* Options);
/// Whether Password is no password at all: empty or one of the load's placeholder texts.
bool OraPasswordIsPlaceholder(const std::string& Password, const TOptions* Options);

} // namespace orv
