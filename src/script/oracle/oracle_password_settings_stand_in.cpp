#include "script/oracle/oracle_password_settings_stand_in.h"

namespace orv {

// The texts the loader stores for a Null catalog password and for a password it cannot read.
static const char* const kNullPasswordMarker = "<password not loaded>";
static const char* const kUnreadPasswordMarker = "<password not readable>";

bool OraScriptPasswordHashes(const TOptions*) { return false; }

bool OraPasswordIsPlaceholder(const std::string& Password, const TOptions*) {
  return Password.empty() || Password == kNullPasswordMarker || Password == kUnreadPasswordMarker;
}

} // namespace orv
