#pragma once
// Registration of the SQL Server model classes that snapshots and list copies create by name.

namespace orv {

/// Registers the model classes (RegisterModelClasses) and then every class of the SQL Server
/// family, in the family's fixed order. Call once at start-up, before any snapshot is read;
/// calling it again does nothing.
void RegisterSQLServerClasses();

} // namespace orv
