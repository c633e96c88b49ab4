#pragma once
// Start-up registration of the Oracle writers by the class names that ScriptClass gives.

namespace orv {

/// Idempotent; installs the script framework's services first.
void InstallOracleScriptServices();

} // namespace orv
