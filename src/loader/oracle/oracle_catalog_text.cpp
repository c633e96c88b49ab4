/*
 * Builds the text of Oracle catalog queries as lists of lines, which JoinOracleLines turns into
 * one statement; nothing here talks to a server. Where a server version or missing privilege rules
 * a column out, a null takes its place in the select list, so that a reader by position, such as
 * TOracleCatalogRow, finds the same column at the same index. Version tests compare enumerators
 * with >= and <, so TOracleVersion must stay in ascending order. Filter is inserted as given,
 * after AND where the query has conditions of its own and after WHERE where it has none.
 */
#include "loader/oracle/oracle_catalog_text.h"

namespace orv {

using enum TOracleVersion;

// The line feed also serves as the blank between words, since most lines end without one. It is
// added once sql holds text, so empty lines at the front vanish: {"", "a"} gives "a", while {"a",
// "", "b"} keeps its blank line.
std::string JoinOracleLines(const std::vector<std::string>& Lines) {
  std::string sql;
  for (const std::string& line : Lines)
    sql += (sql.empty() ? "" : "\n") + line;
  return sql;
}

// Gives one select list of 49 columns for all versions: counting from 0, read_only is 30,
// flash_cache 32, qtype 47 and partitioned 48, whether real or null. A new column in the middle
// shifts every later index. The COALESCE pairs take the table's own storage value first and the
// default of its partitioned form second.
std::vector<std::string> OracleTablesQuery(TOracleVersion V, const std::string& Filter) {
  // The extent columns are numbers in tbls but text in ptbl, and COALESCE wants one type, hence
  // the casts to varchar2. The column list is split over lines that carry their own commas, so a
  // conditional line must bring its comma in both of its forms.
  std::vector<std::string> lines = {
      "Select tbls.table_name, tbls.owner, com.comments,",
      "COALESCE(tbls.tablespace_name, ptbl.def_tablespace_name),",
      "tbls.cluster_owner, tbls.cluster_name, tbls.iot_type, tbls.iot_name,",
      "COALESCE(tbls.pct_free, ptbl.def_pct_free), COALESCE(tbls.pct_used, ptbl.def_pct_used),",
      "COALESCE(tbls.ini_trans, ptbl.def_ini_trans), COALESCE(tbls.max_trans, ptbl.def_max_trans),",
      "COALESCE(cast(tbls.initial_extent as varchar2(40)), ptbl.def_initial_extent),",
      "COALESCE(cast(tbls.next_extent as varchar2(40)), ptbl.def_next_extent),",
      "COALESCE(cast(tbls.min_extents as varchar2(40)), ptbl.def_min_extents),",
      "COALESCE(cast(tbls.max_extents as varchar2(40)), ptbl.def_max_extents),",
      "COALESCE(cast(tbls.pct_increase as varchar2(40)), ptbl.def_pct_increase),",
      "COALESCE(tbls.freelists, ptbl.def_freelists),",
      "COALESCE(tbls.freelist_groups, ptbl.def_freelist_groups),",
      "tbls.logging, tbls.degree, tbls.instances, tbls.cache, tbls.table_lock,",
      "tbls.table_type_owner, tbls.table_type, tbls.temporary, tbls.duration,",
      "tbls.secondary, tbls.nested,",
      V >= svo11i ? "atbl.read_only," : "null as read_only,",
      "COALESCE(atbl.buffer_pool, ptbl.def_buffer_pool),"};
  // Both branches add two columns, flash_cache and cell_flash_cache, so row_movement stays at
  // index 34.
  if (V >= svo11_2i) {
    lines.push_back("COALESCE(atbl.flash_cache, ptbl.def_flash_cache),");
    lines.push_back("COALESCE(atbl.cell_flash_cache, ptbl.def_cell_flash_cache),");
  } else {
    lines.push_back("null as flash_cache, null as cell_flash_cache,");
  }
  // sys.all_tables lists relational tables but not object tables, so for an object table the atbl
  // side of the left join is Null and the value comes from tbls.
  lines.push_back("tbls.row_movement, tbls.dependencies, COALESCE(atbl.compression, tbls.compression),");
  lines.push_back(V >= svo11i ? "COALESCE(atbl.compress_for, tbls.compress_for),"
                              : "null as compress_for,");
  lines.push_back("ptbl.partitioning_type, ptbl.subpartitioning_type, ptbl.partition_count,");
  lines.push_back("ptbl.def_subpartition_count,");
  lines.push_back(V >= svo11i ? "ptbl.ref_ptn_constraint_name, ptbl.interval,"
                              : "null as ref_ptn_constraint_name, null as interval,");
  lines.push_back("ntbl.parent_table_name, ntbl.parent_table_column, ntbl.return_type");
  // This line and the next have their comma in front, because the line before them ends without
  // one.
  lines.push_back(V >= svo10i ? ",qt.type as qtype" : ",null as qtype");
  lines.push_back(",tbls.partitioned");
  // The left joins keep a table that has no partitioning, nested table or comment; an inner join
  // on any of them would drop it from the load.
  for (const char* line :
       {"From sys.all_all_tables tbls", "Left Join sys.all_tables atbl", "On tbls.owner = atbl.owner",
        "And tbls.table_name = atbl.table_name", "Left Join all_part_tables ptbl",
        "On tbls.owner = ptbl.owner", "And tbls.table_name = ptbl.table_name",
        "Left Join all_nested_tables ntbl", "On tbls.owner = ntbl.owner",
        "And tbls.table_name = ntbl.table_name"})
    lines.push_back(line);
  // This test must match the one that selects qt.type above: the alias qt exists in the statement
  // just when this join is added.
  if (V >= svo10i)
    for (const char* line : {"Left Join all_queue_tables qt", "On tbls.owner = qt.owner",
                             "And tbls.table_name = qt.queue_table"})
      lines.push_back(line);
  // The comment's table_type is tested in the join and not in the Where, so a table without a
  // comment row survives. NVL is needed because object_id_type is Null for a relational table, and
  // Null <> 'SYSTEM GENERATED' is not true in SQL, which would exclude the row.
  for (const char* line :
       {"Left Join all_tab_comments com", "On tbls.owner = com.owner",
        "And tbls.table_name = com.table_name", "And com.table_type = 'TABLE'",
        "Where tbls.dropped <> 'YES' AND", "      tbls.nested = 'NO' AND",
        "      NVL(tbls.object_id_type,'$') <> 'SYSTEM GENERATED' AND", "      tbls.secondary = 'N'"})
    lines.push_back(line);
  // Filter refers to this query's aliases: "tbls.owner = 'A'" becomes " AND tbls.owner = 'A'". AND
  // binds tighter than OR, so a filter with alternatives has to come in parentheses to stay under
  // the conditions above.
  if (!Filter.empty())
    lines.push_back(" AND " + Filter);
  // The name sorts before the owner, so tables of the same name in several schemas come next to
  // each other.
  lines.push_back("Order By tbls.table_name, tbls.owner");
  return lines;
}

// The left join gives one row per location: a table with three files comes as three rows that
// differ in location alone, and a table with none as one row with a Null location. A reader has to
// fold the rows of one table together.
std::vector<std::string> OracleExternalTablesQuery(const std::string& Filter) {
  std::vector<std::string> lines = {"Select etbl.owner, etbl.table_name, etbl.type_name,",
                                    "etbl.default_directory_name, etbl.access_parameters,",
                                    "etbl.reject_limit, eloc.location",
                                    "From sys.all_external_tables etbl",
                                    "Left Join sys.all_external_locations eloc",
                                    "On etbl.owner = eloc.owner",
                                    "And etbl.table_name = eloc.table_name"};
  // There is no fixed condition here, so the filter opens the WHERE itself; without a filter the
  // statement has none.
  if (!Filter.empty())
    lines.push_back("WHERE " + Filter);
  // Sorting by table and owner keeps the rows of a table with several locations together.
  lines.push_back("Order By etbl.table_name, etbl.owner");
  return lines;
}

// Privileged selects the dba_ views and otherwise the user_ views, which have no owner column; the
// null as owner holds index 0 so that cluster_name is at 1 both ways. The left join to the hash
// expressions keeps clusters that have none, with hash_expression Null.
std::vector<std::string> OracleClustersQuery(TOracleVersion V, bool Privileged,
                                             const std::string& Filter) {
  std::vector<std::string> lines = {
      Privileged ? "Select c.owner, c.cluster_name, c.tablespace_name, c.pct_free,"
                 : "Select null as owner, c.cluster_name, c.tablespace_name, c.pct_free,",
      "c.pct_used, c.key_size, c.ini_trans, c.max_trans, c.initial_extent,",
      "c.next_extent, c.min_extents, c.max_extents, c.pct_increase, c.freelists,",
      "c.freelist_groups, c.degree, c.instances, c.cache, c.dependencies,",
      "c.single_table, c.buffer_pool,",
      V >= svo11_2i ? "c.flash_cache, c.cell_flash_cache,"
                    : "null as flash_cache, null as cell_flash_cache,",
      "c.cluster_type, c.hashkeys, h.hash_expression"};
  // The select list above was already chosen by Privileged, so this branch must follow the same
  // flag: c.owner does not exist in sys.user_clusters.
  if (Privileged) {
    lines.push_back("From sys.dba_clusters c Left Join sys.dba_cluster_hash_expressions h On "
                    "c.owner = h.owner And c.cluster_name = h.cluster_name");
    if (!Filter.empty())
      lines.push_back("WHERE " + Filter);
    lines.push_back("Order by c.cluster_name, c.owner");
  } else {
    // Filter is not used on this path, since the view holds the connected user's clusters alone
    // and has no owner to compare. The join likewise goes by cluster_name only.
    lines.push_back("From sys.user_clusters c Left Join sys.user_cluster_hash_expressions h On "
                    "c.cluster_name = h.cluster_name");
    lines.push_back("Order by c.cluster_name");
  }
  return lines;
}

// Returns one row per pairing of a cluster column with a table column, so a cluster of two columns
// shared by two tables gives four rows, sorted together by cluster name.
std::vector<std::string> OracleClusterColumnsQuery(bool Privileged, const std::string& Filter) {
  // As in OracleClustersQuery, the user's view lacks an owner, so index 0 is null and Filter is
  // left out.
  if (!Privileged)
    return {"Select null as owner, c.cluster_name, c.clu_column_name, c.table_name, "
            "c.tab_column_name",
            "From sys.user_clu_columns c", "Order By c.cluster_name"};
  std::vector<std::string> lines = {
      "Select c.owner, c.cluster_name, c.clu_column_name, c.table_name, c.tab_column_name",
      "From sys.dba_clu_columns c"};
  if (!Filter.empty())
    lines.push_back("WHERE " + Filter);
  lines.push_back("Order By c.cluster_name, c.owner");
  return lines;
}

} // namespace orv

namespace orv {

using enum TOracleVersion;

// Reads the columns of ordinary tables and of nested storage tables as one set, cols, then adds
// nesting, substitutability, type restriction and comment by left joins, so a column with none of
// these still gives its row.
std::vector<std::string> OracleColumnsQuery(const std::string& Filter) {
  // Both halves of the UNION ALL use this one string, because SQL pairs their columns by position;
  // a name added here has to exist in both sys.all_tab_cols and sys.all_nested_table_cols.
  const std::string columns =
      "OWNER, TABLE_NAME, COLUMN_NAME, DATA_TYPE, DATA_TYPE_MOD, DATA_TYPE_OWNER, DATA_LENGTH, "
      "DATA_PRECISION, DATA_SCALE, NULLABLE, COLUMN_ID, DEFAULT_LENGTH, DATA_DEFAULT, "
      "NUM_DISTINCT, LOW_VALUE, HIGH_VALUE, DENSITY, NUM_NULLS, CHARACTER_SET_NAME, "
      "CHAR_COL_DECL_LENGTH, AVG_COL_LEN, CHAR_LENGTH, CHAR_USED, V80_FMT_IMAGE, DATA_UPGRADED, "
      "HIDDEN_COLUMN, VIRTUAL_COLUMN, SEGMENT_COLUMN_ID, INTERNAL_COLUMN_ID, QUALIFIED_COL_NAME";
  // The nest join looks from the parent's side: it matches a column to the nested table stored for
  // it, by parent table and qualified_col_name. Substitutable comes from the column's own
  // attributes first and from the nested table's elements when those are Null.
  std::vector<std::string> lines = {
      "Select cols.owner, cols.table_name, cols.column_id, cols.qualified_col_name,",
      "cols.data_type_owner, cols.data_type, cols.data_type_mod, cols.data_length,",
      "cols.data_precision, cols.data_scale, cols.char_length, cols.char_used,",
      "cols.nullable, cols.data_default, cols.virtual_column, cols.hidden_column,",
      "nest.table_name as nest_table_name, nest.return_type as nest_return_type,",
      "COALESCE(attr.substitutable, nest.element_substitutable) as substitutable,",
      "cons.cons_type_owner, cons.cons_type_name, cons.cons_type_only, com.comments",
      "FROM (SELECT " + columns + " FROM sys.all_tab_cols UNION ALL SELECT " + columns +
          " FROM sys.all_nested_table_cols) cols",
      "Left Join sys.all_nested_tables nest", "On cols.owner = nest.table_type_owner",
      "And cols.table_name = nest.parent_table_name",
      "And cols.qualified_col_name = nest.parent_table_column",
      "Left Join sys.all_obj_colattrs attr", "On cols.owner = attr.owner",
      "And cols.table_name = attr.table_name", "And cols.column_name = attr.column_name",
      "Left Join sys.all_cons_obj_columns cons", "On cols.owner = cons.owner",
      "And cols.table_name = cons.table_name", "And cols.column_name = cons.column_name",
      "Left Join sys.all_col_comments com", "On cols.owner = com.owner",
      "And cols.table_name = com.table_name", "And cols.column_name = com.column_name"};
  if (!Filter.empty())
    lines.push_back(" WHERE " + Filter);
  // Hidden columns have a Null column_id, which Oracle sorts last in ascending order, so they
  // follow the numbered columns of their table.
  lines.push_back("Order By cols.table_name, cols.owner, cols.column_id");
  return lines;
}

// The rows start their sort with table name and owner, as those of OracleColumnsQuery do, but then
// go by column name rather than column_id.
std::vector<std::string> OracleRefsQuery(const std::string& Filter) {
  std::vector<std::string> lines = {"Select r.owner, r.table_name, r.column_name, r.with_rowid,",
                                    "r.is_scoped, r.scope_table_owner, r.scope_table_name",
                                    "From sys.all_refs r"};
  if (!Filter.empty())
    lines.push_back(" WHERE " + Filter);
  lines.push_back("Order By r.table_name, r.owner, r.column_name");
  return lines;
}

// Has three version steps, not two: below svo11i five columns are null, from svo11i up to svo11_2i
// only segment_created is, and from svo11_2i none. Counting from 0, securefile stays at 18 and
// segment_created at 19 in each case.
std::vector<std::string> OracleLobsQuery(TOracleVersion V, const std::string& Filter) {
  std::vector<std::string> lines = {
      "Select l.owner, l.table_name, l.column_name, l.segment_name,",
      "l.tablespace_name, l.index_name, l.chunk, l.pctversion, l.retention,",
      "l.freepools, l.cache, l.logging,",
      V >= svo11i ? "l.encrypt, l.compression, l.deduplication,"
                  : "null as encrypt, null as compression, null as deduplication,",
      "l.in_row, l.Format, l.partitioned,",
      V >= svo11_2i ? "l.securefile, l.segment_created"
      : V >= svo11i ? "l.securefile, null as segment_created"
                    : "null as securefile, null as segment_created",
      "From sys.all_lobs l"};
  if (!Filter.empty())
    lines.push_back(" WHERE " + Filter);
  lines.push_back("Order By l.table_name, l.owner, l.column_name");
  return lines;
}

// The table and column here are the parent's, so a row is matched to its column by
// parent_table_name and parent_table_column; lob_name names the LOB that stores the array, if
// there is one.
std::vector<std::string> OracleVArraysQuery(const std::string& Filter) {
  std::vector<std::string> lines = {"Select v.owner, v.parent_table_name, v.parent_table_column,",
                                    "v.type_owner, v.type_name, v.lob_name, v.storage_spec,",
                                    "v.return_type, v.element_substitutable",
                                    "From sys.all_varrays v"};
  if (!Filter.empty())
    lines.push_back(" WHERE " + Filter);
  lines.push_back("Order By v.parent_table_name, v.owner, v.parent_table_column");
  return lines;
}

} // namespace orv

namespace orv {

// Sorts by owner first, unlike the table queries. The queue_table column is the link to the rows
// that OracleTablesQuery joins from all_queue_tables.
std::vector<std::string> OracleQueuesQuery(const std::string& Filter) {
  std::vector<std::string> lines = {"SELECT q.owner, q.name, q.queue_table, q.queue_type",
                                    "FROM sys.all_queues q"};
  if (!Filter.empty())
    lines.push_back("WHERE " + Filter);
  lines.push_back("Order by q.owner, q.name");
  return lines;
}

} // namespace orv

namespace orv {

using enum TOracleVersion;

// The inner join to sys.all_objects supplies last_ddl_time and status, and a view without a row
// there is left out. The object_type condition is needed because other kinds of object, such as a
// trigger, may bear the same owner and name and would double the view's row.
std::vector<std::string> OracleViewsQuery(TOracleVersion V, const std::string& Filter) {
  // Testing com.table_type in the join keeps views without a comment; the same test in the Where
  // would turn the left join into an inner one.
  std::vector<std::string> lines = {
      "Select vws.view_name, vws.owner, objs.last_ddl_time,",
      "vws.text, vws.oid_text, vws.view_type_owner, vws.view_type,",
      "vws.superview_name,",
      V >= svo11i ? "vws.read_only, vws.editioning_view, "
                  : "null as read_only, null as editioning_view,",
      "objs.status, com.comments",
      "From sys.all_views vws",
      "Inner Join sys.all_objects objs",
      "On vws.owner = objs.owner",
      "And vws.view_name = objs.object_name",
      "Left Join all_tab_comments com",
      "On vws.owner = com.owner",
      "And vws.view_name = com.table_name",
      "And com.table_type = 'VIEW'",
      "Where objs.object_type = 'VIEW'"};
  if (!Filter.empty())
    lines.push_back(" AND " + Filter);
  lines.push_back("Order By vws.view_name, vws.owner");
  return lines;
}

// sys.all_tab_cols holds the columns of tables and views alike and the query does not tell them
// apart, so rows belong to a view by owner and table_name. Hidden columns are included, with
// hidden_column to recognise them.
std::vector<std::string> OracleViewColumnsQuery(const std::string& Filter) {
  std::vector<std::string> lines = {
      "SELECT vcols.owner, vcols.table_name, vcols.column_name, vcols.column_id, vcols.hidden_column",
      "FROM sys.all_tab_cols vcols"};
  if (!Filter.empty())
    lines.push_back(" WHERE " + Filter);
  lines.push_back("ORDER BY vcols.owner, vcols.table_name, vcols.column_id");
  return lines;
}

} // namespace orv

namespace orv {

// Gives one row per constraint column: a primary key over two columns comes as two rows with
// position 1 and 2 and the same constraint data. The left join keeps a constraint without columns
// as one row with a Null column_name. Foreign keys, type 'R', are not among the types read here;
// OracleForeignKeysQuery reads them.
std::vector<std::string> OracleConstraintsQuery(TOracleVersion V, const std::string& Filter) {
  // Type 'O' marks a read-only view. It is read below svo11i, where OracleViewsQuery can give only
  // null as read_only; from svo11i on that column tells it directly.
  std::vector<std::string> lines = {
      "SELECT cons.owner, cons.table_name, cons.constraint_name,",
      "cons.constraint_type, cons.search_condition, cons.status,",
      "cons.generated, cons.deferrable, cons.deferred,",
      "cons.validated, cons.rely, cols.column_name, cols.position,",
      "cons.index_owner, cons.index_name, cons.view_related, cons.invalid",
      "FROM sys.all_constraints cons",
      "Left Join sys.all_cons_columns cols",
      "On cons.constraint_name = cols.constraint_name",
      "And cons.owner = cols.owner",
      V < TOracleVersion::svo11i ? "WHERE cons.constraint_type IN ('P', 'U', 'C', 'V', 'O')"
                                 : "WHERE cons.constraint_type IN ('P', 'U', 'C', 'V')"};
  if (!Filter.empty())
    lines.push_back(" AND " + Filter);
  // The constraint name must sort before the position, so that the rows of one constraint stay
  // together and its columns come in key order.
  lines.push_back("Order by cons.table_name, cons.owner, cons.constraint_name, cols.position");
  return lines;
}

} // namespace orv

namespace orv {

// Gives one row per index column. The inner join means that an index without column rows does not
// appear, while the left joins keep indexes with no expression or partitioning. An expression is
// matched by column_position too, so in an index on (a, UPPER(b)) only the row of position 2 has a
// column_expression.
std::vector<std::string> OracleIndexesQuery(TOracleVersion V, const std::string& Filter,
                                            const std::string& Extra) {
  // Governs visibility and interval, the two columns that are null before svo11i.
  const bool v11 = V >= TOracleVersion::svo11i;
  std::vector<std::string> lines = {
      "Select inds.owner, inds.index_name, inds.index_type,",
      "inds.table_owner, inds.table_name, inds.table_type, inds.generated,",
      "inds.uniqueness, inds.status, inds.compression, inds.prefix_length,",
      "COALESCE(inds.tablespace_name, pinds.def_tablespace_name),",
      "inds.ityp_owner, inds.ityp_name, COALESCE(inds.parameters, pinds.def_parameters),",
      "inds.include_column, cols.table_owner, cols.table_name, cols.column_name,",
      "cols.column_position, cols.descend, exps.column_expression,",
      "COALESCE(inds.ini_trans, pinds.def_ini_trans),",
      "COALESCE(inds.max_trans, pinds.def_max_trans),",
      "COALESCE(cast(inds.initial_extent as varchar2(40)), pinds.def_initial_extent),",
      "COALESCE(cast(inds.next_extent as varchar2(40)), pinds.def_next_extent),",
      "COALESCE(cast(inds.min_extents as varchar2(40)), pinds.def_min_extents),",
      "COALESCE(cast(inds.max_extents as varchar2(40)), pinds.def_max_extents),",
      "COALESCE(cast(inds.pct_increase as varchar2(40)), pinds.def_pct_increase),",
      "COALESCE(inds.pct_free, pinds.def_pct_free), inds.pct_threshold,",
      "COALESCE(inds.freelists, pinds.def_freelists),",
      "COALESCE(inds.freelist_groups, pinds.def_freelist_groups),",
      "inds.logging, COALESCE(inds.buffer_pool, pinds.def_buffer_pool),",
      "inds.degree, inds.instances,",
      v11 ? "inds.visibility," : "null as visibility,",
      "inds.partitioned, pinds.partitioning_type, pinds.partition_count,",
      "pinds.subpartitioning_type, pinds.def_subpartition_count,",
      v11 ? "pinds.interval," : "null as interval,",
      "pinds.locality",
      "From sys.all_indexes inds",
      "Inner Join sys.all_ind_columns cols",
      "On inds.index_name = cols.index_name",
      "And inds.owner = cols.index_owner",
      "Left Join sys.all_ind_expressions exps",
      "On inds.index_name = exps.index_name",
      "And inds.owner = exps.index_owner",
      "And cols.column_position = exps.column_position",
      "Left Join sys.all_part_indexes pinds",
      "On inds.index_name = pinds.index_name",
      "And inds.owner = pinds.owner",
      "Where inds.dropped <> 'YES'"};
  if (!Filter.empty())
    lines.push_back(" AND " + Filter);
  // Extra goes in without a connective, so it must begin with its own. With OR it is an
  // alternative to everything before it, the dropped test included, because AND binds tighter. It
  // also goes in when Filter is empty.
  if (!Extra.empty())
    lines.push_back(Extra);
  // Indexes are grouped by their table, whose owner may differ from the index's own, and then by
  // index, with the columns in key order.
  lines.push_back("Order by inds.table_name, inds.table_owner, inds.owner, inds.index_name, "
                  "cols.column_position");
  return lines;
}

// Describes the joins of bitmap join indexes, one row per pair of inner and outer columns. The
// alias inds is the same as in OracleIndexesQuery, but the owner column here is index_owner, so a
// filter on inds.owner does not fit.
std::vector<std::string> OracleBitmapJoinQuery(const std::string& Filter) {
  std::vector<std::string> lines = {
      "Select inds.index_owner, inds.index_name,",
      "inds.inner_table_owner, inds.inner_table_name, inds.inner_table_column,",
      "inds.outer_table_owner, inds.outer_table_name, inds.outer_table_column",
      "From sys.all_join_ind_columns inds"};
  if (!Filter.empty())
    lines.push_back("WHERE " + Filter);
  // Keeps the pairs of one index together; their order within the index is not fixed.
  lines.push_back("Order by inds.index_owner, inds.index_name");
  return lines;
}

} // namespace orv

namespace orv {

// Gives one row per referencing column. The other end is named by r_owner and r_constraint_name,
// the key referred to, and not by table and columns, so a reader has to find these through that
// constraint.
std::vector<std::string> OracleForeignKeysQuery(const std::string& Filter) {
  std::vector<std::string> lines = {
      "Select cons.owner, cons.table_name, cons.constraint_name, cons.r_owner,",
      "cons.r_constraint_name, cons.deferrable, cons.deferred, cons.generated, cons.rely,",
      "cons.validated, cols.column_name, cols.position, cons.delete_rule, cons.status",
      "From sys.all_constraints cons",
      "Left Join sys.all_cons_columns cols",
      "On cons.constraint_name = cols.constraint_name",
      "And cons.owner = cols.owner",
      "Where cons.constraint_type = 'R'"};
  if (!Filter.empty())
    lines.push_back(" AND " + Filter);
  // Sorts by owner and constraint, not by table as OracleConstraintsQuery does. Position comes
  // last so that a key over (a, b) gives a and then b, the order in which they pair with the
  // referenced key's columns.
  lines.push_back("Order by cons.owner, cons.constraint_name, cols.position");
  return lines;
}

} // namespace orv
