#pragma once
// Registers the SQL Server physical connection and loader with one side of a comparison.

namespace orv {

/// Idempotent. SQL Server 2005 to 2025 and both Azure generations load; a 7 or 2000 server
/// is refused with a clear message.
void RegisterSQLServerLoader();

} // namespace orv
