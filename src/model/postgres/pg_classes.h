#pragma once
// Registration of the PostgreSQL model classes that snapshots create by name.

namespace orv {

/// Registers the neutral model classes, then the 19 PostgreSQL classes. Call once at start-up,
/// before any file is read; calling it again does nothing.
void RegisterPostgreSQLClasses();

} // namespace orv
