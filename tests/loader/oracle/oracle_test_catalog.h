/*
 * Builds fixture entries, each pairing a SQL statement with its recorded answer, along two routes
 * that both end in db::TFixtureEntry. Answers with rows start as JSON text from TextEntry or
 * FrameEntries and become entries once Parse has joined and read them. Empty answers skip JSON:
 * FamilyStatements builds the statements from a connect object and a version, and EmptyFamilies
 * wraps each one directly. Both routes yield the same vector type, so a test can combine their
 * results. The helpers share no mutable state of their own.
 */
#pragma once
// Recorded answers shared by the Oracle loader tests: the statements every load sends before
// its first family, and empty answers for families a test does not look at.

#include "db/fixture_file.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_physical_connect.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace orv::test {

/// A catalog entry answering Sql with one text column and Rows.
inline std::string TextEntry(const std::string& Sql, const std::vector<std::string>& Rows,
                      const std::string& Column = "TEXT") {
  // Each row becomes a one-element JSON array, and the exact text <null> becomes a JSON null
  // instead of a string. Rows {"A", "<null>"} give ["A"],[null]. An empty string still adds [""],
  // so rows.empty() is true only before the first row and the commas fall correctly.
  std::string rows;
  for (const std::string& row : Rows)
    rows += (rows.empty() ? "" : ",") + (row == "<null>" ? "[null]" : "[\"" + row + "\"]");
  // Doubled braces are fmt's escape for literal ones. Sql, Column and the row values go in
  // verbatim, so a double quote or backslash in them must already be JSON-escaped by the caller.
  return fmt::format(R"({{"sql": "{}", "columns": [{{"name": "{}", "type": "ftString"}}], "rows": [{}]}})",
                     Sql, Column, rows);
}

inline const char* kPrivilegeSql = "Select privilege From sys.user_sys_privs";
inline const char* kRoleSql =
    "Select role From session_roles Where role in (''DBA'', ''SELECT_CATALOG_ROLE'')";

/// The statements every load sends before its first family, answered for a server of
/// Version with the given privileges and enabled roles.
inline std::vector<std::string> FrameEntries(const std::string& Version,
                                      const std::vector<std::string>& Privileges = {"CREATE SESSION"},
                                      const std::vector<std::string>& Users = {"HR", "SALES"},
                                      const std::vector<std::string>& Roles = {"SELECT_CATALOG_ROLE"}) {
  // Works on a copy because kRoleSql spells its quotes doubled, while the entry needs single ones:
  // ''DBA'' becomes 'DBA'.
  std::string role_sql = kRoleSql;
  // The search resumes one past the quote just written, so that quote is never paired again with
  // one that follows it.
  for (size_t at = role_sql.find("''"); at != std::string::npos; at = role_sql.find("''", at + 1))
    role_sql.replace(at, 2, "'");
  // The entries run version, privileges, roles, users, whereas the parameters put Users before
  // Roles. Users is recorded as given: the SYS and SYSTEM exclusion is only part of the statement
  // text and filters nothing here.
  return {TextEntry(TOraclePhysicalConnect::kVersionQuery, {Version}, "VERSION"),
          TextEntry(kPrivilegeSql, Privileges, "PRIVILEGE"),
          TextEntry(role_sql, Roles, "ROLE"),
          TextEntry("Select users.username From sys.all_users users "
                    "where not users.username in ('SYS','SYSTEM') Order by users.username",
                    Users, "USERNAME")};
}

// Joins JSON objects such as those from TextEntry into one array and has db::ParseFixture read it.
inline std::vector<db::TFixtureEntry> Parse(const std::vector<std::string>& Entries) {
  std::string json = "[";
  // A size above 1 means something already follows the opening bracket, so a comma is due. With no
  // entries the text is simply [].
  for (const std::string& entry : Entries)
    json += (json.size() > 1 ? "," : "") + entry;
  return db::ParseFixture(json + "]", "oracle test");
}

/// The statements of every catalog family a load of Version sends through Connect (a login
/// with SELECT ANY DICTIONARY and no DBA role, grants not limited to the schema filter).
inline std::vector<std::vector<std::string>> FamilyStatements(const TOraclePhysicalConnect& Connect,
                                                              TOracleVersion V) {
  // Shorthand for the object filter of one family. The column names carry the alias their
  // statement uses, such as tbls or cons, so an alias renamed in a query must be renamed here too.
  // An empty Name is passed where only the owner column is given.
  const auto f = [&](const char* Name, const char* Owner, const char* Kind) {
    return Connect.GetObjFilterQuery(Name, Owner, Kind);
  };
  // Shared by the cluster and cluster column statements, so both carry the same filter.
  const std::string clusters = f("", "c.owner", "cluster");
  // One inner vector per statement, holding its lines. Column-level families take their filter
  // from GetColFilterQuery rather than f, and dependencies take two, one on the owner and one on
  // the referenced owner.
  return {OracleQueuesQuery(f("q.name", "q.owner", "queue")),
          OracleTablesQuery(V, f("tbls.table_name", "tbls.owner", "table")),
          OracleExternalTablesQuery(f("etbl.table_name", "etbl.owner", "table")),
          OracleClustersQuery(V, true, clusters), OracleClusterColumnsQuery(true, clusters),
          OracleColumnsQuery(Connect.GetColFilterQuery("cols.qualified_col_name", "cols.owner")),
          OracleRefsQuery(Connect.GetColFilterQuery("r.column_name", "r.owner")),
          OracleLobsQuery(V, Connect.GetColFilterQuery("l.column_name", "l.owner")),
          OracleVArraysQuery(Connect.GetColFilterQuery("v.parent_table_column", "v.owner")),
          OracleViewsQuery(V, f("vws.view_name", "vws.owner", "view")),
          OracleViewColumnsQuery(Connect.GetColFilterQuery("vcols.column_name", "vcols.owner")),
          OracleConstraintsQuery(V, f("cons.constraint_name", "cons.owner", "constraint")),
          OracleIndexesQuery(V, f("inds.index_name", "inds.owner", "index"), ""),
          OracleBitmapJoinQuery(f("inds.index_name", "inds.index_owner", "index")),
          OracleForeignKeysQuery(f("cons.constraint_name", "cons.owner", "foreign key")),
          OracleUsersQuery(f("", "users.username", "users")),
          OracleQuotasQuery(f("", "quota.username", "users")),
          OracleRolesQuery(),
          OracleTablespacesQuery(V),
          OracleTypesQuery(f("typs.type_name", "typs.owner", "user defined type")),
          OracleCollectionTypesQuery(f("", "cols.owner", "user defined type")),
          OracleProceduresQuery("'PROCEDURE', 'FUNCTION', 'PACKAGE', 'PACKAGE BODY'",
                                f("objs.object_name", "objs.owner", "")),
          OracleSourceQuery(f("", "s.owner", "source")),
          OracleTriggersQuery(f("trgs.trigger_name", "trgs.owner", "trigger")),
          OracleSynonymsQuery(f("s.synonym_name", "s.owner", "synonym")),
          OracleSequencesQuery(f("s.sequence_name", "s.sequence_owner", "sequence")),
          OracleObjectGrantsQuery(f("", "privs.owner", "permission"), ""),
          OracleSystemGrantsQuery(f("", "privs.grantee", "permission"), "", false),
          OracleMaterializedViewsQuery(f("mv.mview_name", "mv.owner", "materialized view")),
          OracleMaterializedViewLogsQuery(V, f("", "ml.log_owner", "materialized view")),
          OracleDBLinksQuery(false, ""),
          OracleLobPartitionsQuery(V, f("", "p.table_owner", "partition")),
          OracleIndexPartitionsQuery(V, f("", "p.index_owner", "partition")),
          OracleTablePartitionsQuery(V, f("", "p.table_owner", "partition")),
          OracleSubpartitionTemplatesQuery(f("", "p.user_name", "partition")),
          OraclePartitionKeysQuery(f("", "p.owner", "partition")),
          OracleLogGroupsQuery(f("", "l.owner", "log group")),
          OracleDependenciesQuery(f("", "dep.owner", ""), f("", "dep.REFERENCED_OWNER", ""))};
}

/// Empty answers for every family of a privileged login.
inline std::vector<db::TFixtureEntry> EmptyFamilies(const TOraclePhysicalConnect& Connect, TOracleVersion V) {
  std::vector<db::TFixtureEntry> entries;
  // Only Sql is set, so the other fields keep their defaults. The text bypasses JSON and needs no
  // escaping, unlike in TextEntry. Since filters and version shape the statements, Connect and V
  // should match those of the load being tested.
  for (const std::vector<std::string>& lines : FamilyStatements(Connect, V))
    entries.push_back(db::TFixtureEntry{.Sql = JoinOracleLines(lines)});
  return entries;
}

} // namespace orv::test
