#pragma once
// The writers of the SQL Server objects that carry definitions or hang on other objects
// (extended properties, permissions, full-text indexes, triggers, views, routines, types,
// assemblies, rules, defaults, synonyms, event notifications), registered by class name.

namespace orv {

/// Registers every writer class of the group; called once at start-up.
void RegisterSqlSvrObjectWriters();

} // namespace orv
