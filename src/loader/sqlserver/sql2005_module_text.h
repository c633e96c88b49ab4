#pragma once
// The catalog statements of the programmable and principal families of the SQL Server 2005+
// loader (views, routines, triggers, synonyms, extended properties, permissions), built line
// by line for the server version and the load settings. Columns are read by position, so the
// order of the select items is part of each statement.

#include "loader/sqlserver/sql2005_catalog_text.h"

#include <string>
#include <vector>

namespace orv {

/// Settings of the module statements beyond the version and the object filter.
struct TSQLModuleStatementOptions {
  /// Replication procedures and triggers (sp_MScft..., sp_MSsync..., MSmerge_...) are left out.
  bool IgnoreReplicationSettings = false;
  /// The table options are those of SQL Server (the trigger statement's shipped condition).
  bool SQLServerTableOptions = false;
  /// INSTEAD OF triggers are left out.
  bool IgnoreInsteadTriggers = false;
  /// Diagram pane properties are left out.
  bool IgnoreDiagramProperties = false;
  /// Only grants to roles, application roles and external groups are read.
  bool IgnoreUserOnlyPermissions = false;
};

/// The IsMSShipped select item of a module family: FirstLine opens the case ("CAST(Case When
/// v.is_ms_shipped = 1 Then 1 "), WhenWord starts the tools-support test ("When" or "WHEN").
std::vector<std::string> NotShippedColumn(const TSQLCatalogContext& C, const std::string& Alias,
                                          const std::string& FirstLine,
                                          const std::string& WhenWord);
/// The condition (starting with "AND") that keeps objects not shipped with the server, or
/// nothing when system objects are loaded.
std::vector<std::string> NotShippedCondition(const TSQLCatalogContext& C, const std::string& Alias);

std::vector<std::string> ViewsStatement(const TSQLCatalogContext& C);
std::vector<std::string> ViewColumnsStatement(const TSQLCatalogContext& C);
std::vector<std::string> ProceduresStatement(const TSQLCatalogContext& C,
                                             const TSQLModuleStatementOptions& O);
std::vector<std::string> NumberedProceduresStatement();
std::vector<std::string> FunctionsStatement(const TSQLCatalogContext& C);
std::vector<std::string> TriggersStatement(const TSQLCatalogContext& C,
                                           const TSQLModuleStatementOptions& O);
/// CLR procedures, functions and aggregates, their parameters and their result columns.
std::vector<std::string> CLRRoutinesStatement(const TSQLCatalogContext& C);
std::vector<std::string> CLRParametersStatement(const TSQLCatalogContext& C);
std::vector<std::string> CLRColumnsStatement(const TSQLCatalogContext& C);
std::vector<std::string> CLRTriggersStatement(const TSQLCatalogContext& C);
std::vector<std::string> SynonymsStatement(const TSQLCatalogContext& C);
/// Alias types (and, from 2008 on, the table types, completed in place).
std::vector<std::string> AliasTypesStatement(const TSQLCatalogContext& C);
std::vector<std::string> CLRTypesStatement(const TSQLCatalogContext& C);
/// Database users; Azure reads the SID as the login and no certificates or keys.
std::vector<std::string> UsersStatement(const TSQLCatalogContext& C, bool Azure);
/// The server logins with their SQL login settings, certificates, keys and credentials.
std::vector<std::string> LoginsStatement();
std::vector<std::string> RolesStatement(const TSQLCatalogContext& C,
                                        const TSQLModuleStatementOptions& O);
std::vector<std::string> FullTextCatalogsStatement(const TSQLCatalogContext& C);
std::vector<std::string> DiagramsStatement(const TSQLCatalogContext& C);
/// Object-to-object references of the 2005 catalog, and of the 2008 and later one; references
/// to types, XML schema collections and partition functions (other id spaces) are left out.
std::vector<std::string> SqlDependenciesStatement();
std::vector<std::string> ExpressionDependenciesStatement();
std::vector<std::string> ExtendedPropertiesStatement(const TSQLModuleStatementOptions& O);
std::vector<std::string> PermissionsStatement(const TSQLModuleStatementOptions& O);

} // namespace orv
