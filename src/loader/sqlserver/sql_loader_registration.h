#pragma once
// Registers the SQL Server physical connection and loader with one side of a comparison.

#include <memory>

namespace orv {

class TBasePhysicalConnect;
class TLoad;
class TManagePreferences;

/// The loader for a connected SQL Server side, chosen by the server version.
std::unique_ptr<TLoad> MakeSQLServerLoader(TBasePhysicalConnect& Connect,
                                           TManagePreferences* Preferences);

/// Idempotent. SQL Server 2005 to 2025 and both Azure generations load through the catalog
/// views; SQL Server 7 and 2000 (and an unrecognised version) through the system tables.
void RegisterSQLServerLoader();

} // namespace orv
