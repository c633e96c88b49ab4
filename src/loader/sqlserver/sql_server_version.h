#pragma once
// The SQL Server version class of a server, its display names, the driver texts, and the
// named version sets by which the catalog loaders choose their columns.

#include "core/core_types.h"

#include <initializer_list>
#include <string>

namespace orv {

/// The version class of a product version text ("15.0.2000.5") and edition; svNA for a major
/// version outside 7 to 17 or a text without leading digits. An edition naming Azure gives
/// svAZ12 for major version 12 and svAZ otherwise, and sets IsAzure.
TSQLServerVersion ClassifySQLServerVersion(const std::string& ProductVersion,
                                           const std::string& Edition, bool& IsAzure);
/// "SQL Server 2019", "Windows Azure SQL Database V12", "Unknown Server" for svNA.
std::string SQLServerVersionText(TSQLServerVersion Version);
/// "Unknown", "Default OLE DB", ... by driver type.
std::string ADODriverTypeText(TADODriverType DriverType);

/// The named sets of server versions of the catalog loaders.
enum class TSQLVersionSet {
  vsAllButAZ,
  vs9OnPremises,
  vs10AndLater,
  vs10AndLaterWithAZ,
  vs10OnPremises,
  vs11AndLater,
  vs11OnPremises,
  vs14AndLater,
  vs14OnPremises,
  vs16AndLater,
  vs17AndLater,
  vs19AndLater,
  vs22AndLater,
  vs22OnPremises,
  vs25AndAZ12,
};

/// Whether Version belongs to Set.
bool InVersionSet(TSQLServerVersion Version, TSQLVersionSet Set);

} // namespace orv
