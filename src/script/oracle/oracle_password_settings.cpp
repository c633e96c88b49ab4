#include "script/oracle/oracle_password_settings.h"

#include "project/ora_options.h"
#include "project/options.h"

namespace orv {

static const TBaseLoadOptions* LoadOptionsOf(const TOptions* Options) {
  return Options ? Options->LoadOptions() : nullptr;
}

bool OraScriptPasswordHashes(const TOptions* Options) {
  return OraKeepPasswordHashes(LoadOptionsOf(Options));
}

bool OraPasswordIsPlaceholder(const std::string& Password, const TOptions* Options) {
  return Password.empty() || IsOraPasswordPlaceholder(Password, LoadOptionsOf(Options));
}

} // namespace orv
