#pragma once
// Registration of the Oracle model classes that snapshots create by name.

namespace orv {

/// Registers the neutral model classes and the 46 Oracle classes; calling it again does
/// nothing.
void RegisterOracleClasses();

} // namespace orv
