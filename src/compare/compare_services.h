#pragma once
// The comparison layer's installs into the seams of the layers below it.

namespace orv {

/// Installs the dependency analysis that every loaded schema runs (SQL Server, Oracle and
/// MySQL schemas are analysed, every schema gets its create and drop sorters). Idempotent.
void InstallCompareServices();

} // namespace orv
