// The catalog statements of object types, code, triggers, security principals, grants,
// tablespaces, synonyms, sequences, materialized views, database links, dependencies and
// supplemental log groups.

#include "loader/oracle/oracle_catalog_text.h"

namespace orv {

using enum TOracleVersion;

namespace {

using TLines = std::vector<std::string>;

void AddAll(TLines& Lines, std::initializer_list<const char*> More) {
  for (const char* line : More)
    Lines.emplace_back(line);
}

/// Adds Prefix + Filter when the filter is not empty.
void AddFilter(TLines& Lines, const char* Prefix, const std::string& Filter) {
  if (!Filter.empty())
    Lines.push_back(Prefix + Filter);
}

} // namespace

std::string OracleLiteral(const std::string& Value) {
  std::string text = "'";
  for (char c : Value) {
    text += c;
    if (c == '\'')
      text += '\'';
  }
  return text + "'";
}

std::vector<std::string> OracleTypesQuery(const std::string& Filter) {
  TLines lines = {"Select typs.owner, typs.type_name, objs.status,",
                  "objs.last_ddl_time, typs.supertype_owner, typs.supertype_name",
                  "From sys.all_types typs",
                  "Inner Join sys.all_objects objs",
                  "On typs.owner = objs.owner",
                  "And typs.type_name = objs.object_name",
                  "WHERE NVL(objs.SUBOBJECT_NAME,'.') <> '$VSN_1'"};
  AddFilter(lines, " AND ", Filter);
  lines.emplace_back("Order by typs.owner, typs.type_name");
  return lines;
}

std::vector<std::string> OracleCollectionTypesQuery(const std::string& Filter) {
  TLines lines = {"Select cols.owner, cols.type_name, cols.elem_type_owner,",
                  "cols.elem_type_name, cols.length, cols.precision, cols.scale",
                  "From sys.all_coll_types cols"};
  AddFilter(lines, "WHERE ", Filter);
  lines.emplace_back("Order by cols.owner, cols.type_name");
  return lines;
}

std::vector<std::string> OracleProceduresQuery(const std::string& TypeList,
                                               const std::string& Filter) {
  TLines lines = {"Select objs.object_type, objs.owner, objs.object_name, objs.status, objs.last_ddl_time",
                  "From sys.all_objects objs", "Where objs.object_type in (" + TypeList + ")"};
  AddFilter(lines, " AND ", Filter);
  lines.emplace_back("Order by objs.owner, objs.object_name");
  return lines;
}

std::vector<std::string> OracleSourceQuery(const std::string& Filter) {
  TLines lines = {"Select s.type, s.owner, s.name, s.text, s.line", "From sys.all_source s"};
  AddFilter(lines, "WHERE ", Filter);
  lines.emplace_back("Order by s.type, s.owner, s.name, s.line");
  return lines;
}

std::vector<std::string> OracleTriggersQuery(const std::string& Filter) {
  TLines lines = {"Select trgs.trigger_name, trgs.owner,",
                  "objs.last_ddl_time, trgs.base_object_type,",
                  "trgs.table_owner, trgs.table_name, trgs.description,",
                  "trgs.trigger_body, trgs.status, objs.status",
                  "From sys.all_triggers trgs",
                  "Inner Join sys.all_objects objs",
                  "On trgs.owner = objs.owner",
                  "And trgs.trigger_name = objs.object_name",
                  "Where objs.object_type = 'TRIGGER'"};
  AddFilter(lines, " AND ", Filter);
  lines.emplace_back("Order by trgs.trigger_name, trgs.owner");
  return lines;
}

std::vector<std::string> OracleUsersQuery(const std::string& Filter) {
  TLines lines = {"Select users.user_id, users.username, users.password,",
                  "users.created, users.account_status, users.default_tablespace,",
                  "users.temporary_tablespace, users.profile, privs.granted_role,",
                  "privs.admin_option, privs.default_role, users.external_name",
                  "From sys.dba_users users",
                  "Left Join sys.dba_role_privs privs",
                  "On users.username = privs.grantee"};
  AddFilter(lines, " WHERE ", Filter);
  lines.emplace_back("Order by users.username, privs.granted_role");
  return lines;
}

std::vector<std::string> OracleQuotasQuery(const std::string& Filter) {
  TLines lines = {"Select quota.username, quota.tablespace_name, quota.max_bytes",
                  "From sys.dba_ts_quotas quota"};
  AddFilter(lines, " WHERE ", Filter);
  lines.emplace_back("Order By quota.username, quota.tablespace_name");
  return lines;
}

std::vector<std::string> OracleReducedUsersQuery(const std::string& Placeholder, bool CurrentOnly) {
  return {"Select users.user_id, users.username, " + OracleLiteral(Placeholder) + " as password,",
          "users.created, users.account_status, users.default_tablespace,",
          "users.temporary_tablespace, ",
          "users.external_name",
          CurrentOnly ? "From sys.user_users users" : "From sys.dba_users users",
          "Order by users.username"};
}

std::vector<std::string> OracleRolesQuery() {
  return {"Select roles.user#, roles.name, roles.password, roles.ctime,",
          "privs.granted_role, privs.admin_option, privs.default_role",
          "From sys.user$ roles",
          "Inner Join sys.dba_roles filter",
          "On roles.name = filter.role",
          "Left Join sys.dba_role_privs privs",
          "On roles.name = privs.grantee",
          "Order By roles.name, privs.granted_role"};
}

std::vector<std::string> OracleObjectGrantsQuery(const std::string& Filter,
                                                 const std::string& GranteeFilter) {
  const std::string connector = Filter.empty() ? "WHERE " : "AND ";
  TLines lines = {"Select privs.grantee, privs.owner, privs.table_name, privs.grantor, "
                  "privs.privilege, privs.grantable, privs.hierarchy, null as column_name",
                  "From dba_tab_privs privs"};
  AddFilter(lines, "WHERE ", Filter);
  if (!GranteeFilter.empty())
    lines.push_back(connector + "privs.grantee IN (" + GranteeFilter + ")");
  lines.emplace_back("Union All Select privs.grantee, privs.owner, privs.table_name, "
                     "privs.grantor, privs.privilege, privs.grantable, null as hierarchy, "
                     "privs.column_name");
  lines.emplace_back("From dba_col_privs privs");
  AddFilter(lines, "WHERE ", Filter);
  if (!GranteeFilter.empty())
    lines.push_back(connector + "privs.grantee IN (" + GranteeFilter + ")");
  return lines;
}

std::vector<std::string> OracleSystemGrantsQuery(const std::string& Filter,
                                                 const std::string& GranteeFilter,
                                                 bool ObjectFilterUsed) {
  TLines lines = {"Select privs.grantee, privs.privilege, privs.admin_option",
                  "From sys.dba_sys_privs privs"};
  AddFilter(lines, "WHERE ", Filter);
  if (!GranteeFilter.empty())
    lines.push_back(std::string(ObjectFilterUsed ? "AND " : "WHERE ") + "privs.grantee IN (" +
                    GranteeFilter + ")");
  return lines;
}

std::vector<std::string> OracleTablespacesQuery(TOracleVersion V) {
  const bool ten = V >= svo10i;
  TLines lines = {"Select spaces.tablespace_name, spaces.contents,",
                  ten ? "spaces.bigfile," : "null bigfile,",
                  "dfiles.file_name, ROUND(dfiles.bytes/1048576) bytes, spaces.block_size, "
                  "dfiles.autoextensible,",
                  "spaces.logging, spaces.force_logging, spaces.status, spaces.extent_management,",
                  "spaces.allocation_type, spaces.segment_space_management,",
                  ten ? "spaces.retention," : "null as retention,",
                  // Temporary files are sized in mebibytes like data files.
                  "tfiles.file_name, ROUND(tfiles.bytes/1048576) tfilesbytes, tfiles.autoextensible,",
                  ten ? "groups.group_name," : "null as group_name,",
                  "ROUND(spaces.initial_extent/1024) extent",
                  "From sys.dba_tablespaces spaces",
                  "Left Join sys.dba_data_files dfiles",
                  "On spaces.tablespace_name = dfiles.tablespace_name",
                  "Left Join sys.dba_temp_files tfiles",
                  "On spaces.tablespace_name = tfiles.tablespace_name"};
  if (ten)
    AddAll(lines, {"Left Join sys.dba_tablespace_groups groups",
                   "On spaces.tablespace_name = groups.tablespace_name"});
  AddAll(lines, {"Where spaces.tablespace_name NOT IN ('SYSAUX', 'SYSTEM', 'TEMP', 'UNDOTBS1', 'USERS')",
                 "Order By spaces.tablespace_name"});
  return lines;
}

std::vector<std::string> OracleSynonymsQuery(const std::string& Filter) {
  TLines lines = {"Select s.synonym_name, s.owner, s.table_owner,", "s.table_name, s.db_link",
                  "From sys.all_synonyms s"};
  AddFilter(lines, " WHERE ", Filter);
  lines.emplace_back("Order By s.synonym_name, s.owner");
  return lines;
}

std::vector<std::string> OracleSequencesQuery(const std::string& Filter) {
  TLines lines = {"Select s.sequence_name, s.sequence_owner, s.increment_by,",
                  "cast(s.min_value as varchar2(30)), cast(s.max_value as varchar2(30)),",
                  "s.cycle_flag, s.cache_size, s.order_flag,", "s.last_number",
                  "From sys.all_sequences s"};
  AddFilter(lines, " WHERE ", Filter);
  lines.emplace_back("Order By s.sequence_name, s.sequence_owner");
  return lines;
}

std::vector<std::string> OracleMaterializedViewsQuery(const std::string& Filter) {
  TLines lines = {"Select mv.owner, mv.mview_name, mv.container_name, mv.query,",
                  "mv.updatable, mv.rewrite_enabled, mv.refresh_mode,",
                  "mv.refresh_method, mv.build_mode, mv.use_no_index,",
                  "mv.compile_state, mv.master_rollback_seg, mv.master_link,",
                  "sp.refresh_method, sp.next, sp.start_with",
                  "From all_mviews mv",
                  "Inner Join sys.all_snapshots sp",
                  "On mv.owner = sp.owner",
                  "And mv.mview_name = sp.name"};
  AddFilter(lines, " WHERE ", Filter);
  lines.emplace_back("Order by mv.mview_name, mv.owner");
  return lines;
}

std::vector<std::string> OracleMaterializedViewLogsQuery(TOracleVersion V,
                                                         const std::string& Filter) {
  const bool full = V >= svo11_2i;
  TLines lines = {"SELECT ml.log_owner, ml.master, ml.log_table, ml.rowids,",
                  "ml.primary_key, ml.object_id, ml.sequence, ml.include_new_values,",
                  full ? "ml.commit_scn_based," : "null as commit_scn_based,",
                  "ml.filter_columns,",
                  full ? "ml.purge_asynchronous, ml.purge_start, ml.purge_interval"
                       : "null as purge_asynchronous, null as purge_start, null as purge_interval",
                  "FROM sys.all_mview_logs ml"};
  AddFilter(lines, " WHERE ", Filter);
  lines.emplace_back("Order by ml.master, ml.log_owner");
  return lines;
}

std::vector<std::string> OracleDBLinksQuery(bool DBARole, const std::string& Filter) {
  if (!DBARole)
    return {"Select null as owner, d.db_link, d.username, d.host,",
            "(Select DBMS_METADATA.GET_DDL('DB_LINK', d.db_link) From Dual) as Definition",
            "From sys.user_db_links d", "Order by d.db_link"};
  TLines lines = {"Select d.owner, d.db_link, d.username, d.host,",
                  "(Select DBMS_METADATA.GET_DDL('DB_LINK', d.db_link, d.owner) From Dual) as Definition",
                  "From sys.all_db_links d"};
  AddFilter(lines, "WHERE ", Filter);
  lines.emplace_back("Order by d.db_link, d.owner");
  return lines;
}

std::vector<std::string> OracleDependenciesQuery(const std::string& OwnerFilter,
                                                 const std::string& ReferencedFilter) {
  TLines lines = {"SELECT dep.owner, dep.name, dep.type, dep.REFERENCED_OWNER, "
                  "dep.REFERENCED_NAME, dep.REFERENCED_TYPE, dep.DEPENDENCY_TYPE",
                  "FROM sys.all_dependencies dep"};
  if (!OwnerFilter.empty()) {
    lines.push_back("WHERE (" + OwnerFilter);
    lines.push_back(ReferencedFilter.empty() ? ")" : "OR " + ReferencedFilter + ")");
  } else if (!ReferencedFilter.empty()) {
    lines.push_back("WHERE " + ReferencedFilter);
  }
  if (!ReferencedFilter.empty())
    lines.emplace_back("AND NVL(dep.REFERENCED_OWNER,'$') NOT IN ('SYS','XDB')");
  lines.emplace_back("Order by dep.owner, dep.name, dep.type");
  return lines;
}

std::vector<std::string> OracleLogGroupsQuery(const std::string& Filter) {
  TLines lines = {"Select l.owner, l.table_name, l.log_group_name, l.log_group_type,",
                  "l.always, l.generated, c.column_name, c.position, c.logging_property",
                  "From sys.all_log_groups l",
                  "Left Join sys.all_log_group_columns c",
                  "On l.owner = c.owner",
                  "And l.table_name = c.table_name",
                  "And l.log_group_name = c.log_group_name"};
  AddFilter(lines, "WHERE ", Filter);
  lines.emplace_back("Order by l.owner, l.table_name, l.log_group_name, c.position");
  return lines;
}

} // namespace orv
