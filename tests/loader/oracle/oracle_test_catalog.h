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
  std::string rows;
  for (const std::string& row : Rows)
    rows += (rows.empty() ? "" : ",") + (row == "<null>" ? "[null]" : "[\"" + row + "\"]");
  return fmt::format(R"({{"sql": "{}", "columns": [{{"name": "{}", "type": "ftString"}}], "rows": [{}]}})",
                     Sql, Column, rows);
}

inline const char* kPrivilegeSql = "Select privilege From sys.user_sys_privs";
inline const char* kRoleSql =
    "Select role From session_roles Where role in (''DBA'', ''SELECT_CATALOG_ROLE'')";

/// The statements every load sends before its first family, answered for a server of
/// Version with the given privileges.
inline std::vector<std::string> FrameEntries(const std::string& Version,
                                      const std::vector<std::string>& Privileges = {"CREATE SESSION"},
                                      const std::vector<std::string>& Users = {"HR", "SALES"}) {
  std::string role_sql = kRoleSql;
  for (size_t at = role_sql.find("''"); at != std::string::npos; at = role_sql.find("''", at + 1))
    role_sql.replace(at, 2, "'");
  return {TextEntry(TOraclePhysicalConnect::kVersionQuery, {Version}, "VERSION"),
          TextEntry(kPrivilegeSql, Privileges, "PRIVILEGE"),
          TextEntry(role_sql, {"SELECT_CATALOG_ROLE"}, "ROLE"),
          TextEntry("Select users.username From sys.all_users users "
                    "where not users.username in ('SYS','SYSTEM') Order by users.username",
                    Users, "USERNAME")};
}

inline std::vector<db::TFixtureEntry> Parse(const std::vector<std::string>& Entries) {
  std::string json = "[";
  for (const std::string& entry : Entries)
    json += (json.size() > 1 ? "," : "") + entry;
  return db::ParseFixture(json + "]", "oracle test");
}

/// Empty answers for the table-side families of a privileged login.
inline std::vector<db::TFixtureEntry> EmptyFamilies(const TOraclePhysicalConnect& Connect, TOracleVersion V) {
  const std::string clusters = Connect.GetObjFilterQuery("", "c.owner", "cluster");
  std::vector<db::TFixtureEntry> entries;
  for (const std::vector<std::string>& lines :
       {OracleQueuesQuery(Connect.GetObjFilterQuery("q.name", "q.owner", "queue")),
        OracleTablesQuery(V, Connect.GetObjFilterQuery("tbls.table_name", "tbls.owner", "table")),
        OracleExternalTablesQuery(Connect.GetObjFilterQuery("etbl.table_name", "etbl.owner", "table")),
        OracleClustersQuery(V, true, clusters), OracleClusterColumnsQuery(true, clusters),
        OracleViewsQuery(V, Connect.GetObjFilterQuery("vws.view_name", "vws.owner", "view")),
        OracleConstraintsQuery(V, Connect.GetObjFilterQuery("cons.constraint_name", "cons.owner", "constraint")),
        OracleIndexesQuery(V, Connect.GetObjFilterQuery("inds.index_name", "inds.owner", "index"), ""),
        OracleForeignKeysQuery(Connect.GetObjFilterQuery("cons.constraint_name", "cons.owner", "foreign key"))})
    entries.push_back(db::TFixtureEntry{.Sql = JoinOracleLines(lines)});
  return entries;
}


} // namespace orv::test
