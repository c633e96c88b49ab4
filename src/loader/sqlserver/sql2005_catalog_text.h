#pragma once
// The catalog statements of the SQL Server 2005+ loader, one per object family, built line by
// line for the server version: optional columns are real columns or "null as" fillers so that
// positions never move, and every family comes in object-id order.

#include "core/core_types.h"

#include <string>
#include <vector>

namespace orv {

/// What a statement depends on besides the version.
struct TSQLCatalogContext {
  TSQLServerVersion Version = TSQLServerVersion::svNA;
  /// File groups of the database; 0 leaves out the file-group columns and joins.
  int TotalFileGroups = 0;
  bool LoadSystemObjects = false;
  bool IgnoreExtendedProperties = false;
  bool AllowMemoryBased = false;
  /// " AND <condition>" of the object filter for the family, or empty.
  std::string ObjectFilter;
  /// Table types were loaded: their columns are read with the tables'.
  bool IncludeTableTypes = false;
  /// " AND <condition>" of the column filter, or empty.
  std::string ColumnFilter;
  /// The table options leave replication's own columns and indexes out.
  bool IgnoreReplicationSettings = false;
};

/// Joins the lines with line breaks, as the statement is sent.
std::string JoinCatalogLines(const std::vector<std::string>& Lines);

/// The condition that keeps objects not shipped with the server (alias Alias), or nothing
/// when system objects are loaded.
std::string NotShippedFilter(const TSQLCatalogContext& C, const std::string& Alias);

std::vector<std::string> TablesStatement(const TSQLCatalogContext& C);
std::vector<std::string> LedgerTablesStatement();
std::vector<std::string> TableTypesStatement(const TSQLCatalogContext& C);
std::vector<std::string> ColumnsStatement(const TSQLCatalogContext& C);
std::vector<std::string> IndexesStatement(const TSQLCatalogContext& C);
std::vector<std::string> IndexColumnsStatement(const TSQLCatalogContext& C);
/// The tessellation settings of the spatial indexes.
std::vector<std::string> SpatialTessellationStatement(const TSQLCatalogContext& C);
/// Full-text indexes of tables, and their columns.
std::vector<std::string> FullTextIndexesStatement(const TSQLCatalogContext& C);
std::vector<std::string> FullTextColumnsStatement(const TSQLCatalogContext& C);
/// File groups and FILESTREAM data spaces, the default first (partition schemes are not read).
std::vector<std::string> DataSpacesStatement();
/// The FileTables of the database.
std::vector<std::string> FileTablesStatement(const TSQLCatalogContext& C);
/// The paths of selective XML indexes, and of JSON indexes.
std::vector<std::string> SelectiveXmlPathsStatement();
/// The kind of each selective XML index (2 primary, 3 secondary), the path and primary index
/// a secondary one promotes, and a primary one's XML namespace.
std::vector<std::string> SelectiveXmlIndexesStatement();
/// The array-search option of the JSON indexes.
std::vector<std::string> JsonIndexOptionsStatement();
std::vector<std::string> JsonIndexPathsStatement();
/// User-created statistics of tables and views, tables first.
std::vector<std::string> StatisticsStatement(const TSQLCatalogContext& C);
std::vector<std::string> ForeignKeysStatement(const TSQLCatalogContext& C);
std::vector<std::string> ForeignKeyColumnsStatement(const TSQLCatalogContext& C);
std::vector<std::string> CheckConstraintsStatement(const TSQLCatalogContext& C);
std::vector<std::string> DefaultConstraintsStatement(const TSQLCatalogContext& C);
/// Stand-alone defaults (IsRule false) or rules, with their bound columns.
std::vector<std::string> BoundObjectsStatement(const TSQLCatalogContext& C, bool IsRule);

} // namespace orv
