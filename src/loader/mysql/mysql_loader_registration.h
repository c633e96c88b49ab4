#pragma once
// RegisterMySQLLoader: makes the MySQL physical connection and loader known to TServer.

namespace orv {

/// Registers TMySQLPhysicalConnect and TMySQLLoad for ltMySQL, and the MySQL model classes;
/// calling it again changes nothing.
void RegisterMySQLLoader();

} // namespace orv
