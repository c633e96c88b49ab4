#pragma once
// Registration of the MySQL and MariaDB model classes that snapshots create by name.

namespace orv {

/// Registers the neutral model classes and the 25 MySQL classes; calling it again does nothing.
void RegisterMySQLClasses();

} // namespace orv
