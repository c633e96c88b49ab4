#pragma once
// The catalog statements of the SQL Server 7 and 2000 loader over the system tables
// (dbo.sysobjects, syscolumns, syscomments, sysindexes, sysusers, sysprotects and others), one
// per object family, built line by line. Every family comes in object-id order so that the
// loader can merge rows with its id-ordered object lists.

#include "core/core_types.h"

#include <string>
#include <vector>

namespace orv {

/// What a legacy statement depends on besides the family.
struct TSQL2000CatalogContext {
  TSQLServerVersion Version = TSQLServerVersion::sv8;
  /// The connection loads system objects (LoadSystemDatabases).
  bool LoadSystemObjects = false;
  /// Columns are read without their collation.
  bool IgnoreCollationOrder = false;
  /// " AND <condition>" of the object filter of the family, or empty.
  std::string ObjectFilter;
  /// " AND <condition>" of the column filter, or empty.
  std::string ColumnFilter;
};

/// The module families read from sysobjects by xtype, with their counts and definitions.
enum class TSQL2000ModuleKind { mkView, mkProcedure, mkFunction, mkTrigger };

std::vector<std::string> Sql2000TablesStatement(const TSQL2000CatalogContext& C);
std::vector<std::string> Sql2000ColumnsStatement(const TSQL2000CatalogContext& C);
std::vector<std::string> Sql2000ConstraintsStatement(const TSQL2000CatalogContext& C);
/// The full-text catalogs; the filter condition follows " WHERE ".
std::vector<std::string> Sql2000CatalogsStatement(const std::string& FilterCondition);
std::vector<std::string> Sql2000FullTextColumnsStatement(const TSQL2000CatalogContext& C);
std::vector<std::string> Sql2000IndexesStatement(const TSQL2000CatalogContext& C);
std::vector<std::string> Sql2000ForeignKeysStatement(const TSQL2000CatalogContext& C);

/// The count of a module family (with the two trailing blanks of the count text).
std::string Sql2000ModuleCountStatement(TSQL2000ModuleKind Kind, bool LoadSystemObjects);
/// Views, procedures, functions or triggers with their header columns.
std::vector<std::string> Sql2000ModulesStatement(TSQL2000ModuleKind Kind,
                                                 const TSQL2000CatalogContext& C);
/// The syscomments rows of a family (views, procedures, functions), in id and colid order.
std::vector<std::string> Sql2000DefinitionsStatement(TSQL2000ModuleKind Kind,
                                                     bool LoadSystemObjects);
/// The syscomments rows of one trigger.
std::vector<std::string> Sql2000TriggerDefinitionStatement(int32_t TriggerID,
                                                           bool LoadSystemObjects);

std::string Sql2000UserTypesCountStatement();
std::vector<std::string> Sql2000UserTypesStatement(const TSQL2000CatalogContext& C);
std::string Sql2000UsersCountStatement();
std::vector<std::string> Sql2000UsersStatement();
std::string Sql2000RolesCountStatement();
std::vector<std::string> Sql2000RolesStatement();
std::string Sql2000PermissionsCountStatement();
std::vector<std::string> Sql2000PermissionsStatement(bool LoadSystemObjects);
std::vector<std::string> Sql2000ViewColumnPermissionsStatement();
std::string Sql2000PropertiesCountStatement();
std::vector<std::string> Sql2000PropertiesStatement();
std::vector<std::string> Sql2000DependenciesStatement(bool LoadSystemObjects);
std::string Sql2000DiagramsCountStatement();
std::vector<std::string> Sql2000DiagramsStatement(TSQLServerVersion Version);

} // namespace orv
