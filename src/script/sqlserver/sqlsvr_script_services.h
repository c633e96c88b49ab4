#pragma once
// Start-up registration of the SQL Server writers (by the class names that ScriptClass gives),
// and later of the SQL Server script manager and synchronisation engine.

namespace orv {

/// Idempotent; installs the script framework's services first.
void InstallSqlServerScriptServices();

} // namespace orv
