/*
 * Composes the text of the queries that read tables, columns, indexes, constraints and related
 * objects from the SQL Server catalog views; nothing here connects to a server or runs a query. A
 * statement comes back as a list of lines, which JoinCatalogLines turns into one text. The version
 * sets and the context's flags decide which lines go in, and a column taken from an optional view
 * needs its join added further down under a matching condition. Filters arrive as ready text that
 * starts with AND, so a statement either has a WHERE before them or cuts that word off. The
 * functions share no state, and their result sets relate to one another through ids such as
 * object_id and index_id.
 */
#include "loader/sqlserver/sql2005_catalog_text.h"

#include "loader/sqlserver/sql_server_version.h"

namespace orv {

using VS = TSQLVersionSet;

// The line break is also the blank between clauses: many lines end without a space, so joining
// them with nothing between would run words together.
std::string JoinCatalogLines(const std::vector<std::string>& Lines) {
  std::string sql;
  for (const std::string& line : Lines) {
    // The test looks at the text so far, not at the position in the list. Empty lines at the start
    // therefore leave no break, while later ones do: "", "a", "", "b" gives "a", a blank line and
    // "b".
    if (!sql.empty())
      sql += "\n";
    sql += line;
  }
  return sql;
}

// The result continues an existing WHERE, since it starts with AND, and is empty when system
// objects are wanted. For the alias tbl it begins " AND tbl.is_ms_shipped <> 1". The alias must be
// that of a view with both is_ms_shipped and object_id.
std::string NotShippedFilter(const TSQLCatalogContext& C, const std::string& Alias) {
  if (C.LoadSystemObjects)
    return {};
  // The flag alone misses objects that the database tools create in a user database; those carry
  // an extended property instead. Class 1 with minor_id 0 means the property sits on the object
  // itself and not on one of its columns.
  std::string text = " AND " + Alias + ".is_ms_shipped <> 1";
  if (!C.IgnoreExtendedProperties)
    text += " AND NOT EXISTS (Select 1 From sys.extended_properties ep WITH (NOLOCK) Where "
            "ep.major_id = " +
            Alias + ".object_id And ep.minor_id = 0 And ep.class = 1 And ep.name = "
                    "N'microsoft_database_tools_support')";
  return text;
}

// Shortens the version test that guards the optional columns. A column and the join it comes from
// must be tested with sets that agree, or the statement names an alias it never joined.
static bool In(const TSQLCatalogContext& C, VS Set) { return InVersionSet(C.Version, Set); }

// Indexes belong to tables, views and, once loaded, the tables of table types; the system
// tables' too when the objects shipped with the server are read.
static std::string IndexOwnerTypes(const TSQLCatalogContext& C) {
  // With both flags set the result is obj.type in ('U', 'V', 'TT', 'S'). The text relies on the
  // calling statement to join its objects catalog under the alias obj.
  std::string types = C.IncludeTableTypes ? "'U', 'V', 'TT'" : "'U', 'V'";
  if (C.LoadSystemObjects)
    types += ", 'S'";
  return "obj.type in (" + types + ")";
}

// The catalog of objects and columns that holds the system objects too when they are read.
static std::string IndexObjectsCatalog(const TSQLCatalogContext& C) {
  // The index statements join this catalog with an inner join, so an object absent from it loses
  // its indexes as well.
  return C.LoadSystemObjects ? "sys.all_objects" : "sys.objects";
}
// Follows the same flag as IndexObjectsCatalog. IndexColumnsStatement inner joins both, and if one
// were the narrower catalog, the index columns of system objects would silently drop out.
static std::string IndexColumnsCatalog(const TSQLCatalogContext& C) {
  return C.LoadSystemObjects ? "sys.all_columns" : "sys.columns";
}

// The table of a table type counts as shipped; its indexes are the type's own.
static std::string IndexOwnerNotShipped(const TSQLCatalogContext& C) {
  // The parentheses are needed because AND binds tighter than OR: without them any row of type
  // 'TT' would pass, whatever the conditions before it say. The callers add this text only when
  // system objects are not loaded.
  return C.IncludeTableTypes ? " AND (obj.is_ms_shipped <> 1 Or obj.type = 'TT')"
                             : " AND obj.is_ms_shipped <> 1";
}


// A table can come back in several rows: from sv10 on, with file groups read, the join to
// sys.partitions gives one row per partition of its heap or clustered index. A table with three
// partitions yields three rows that differ in partition_number and perhaps data_compression, so a
// reader has to group by object_id.
std::vector<std::string> TablesStatement(const TSQLCatalogContext& C) {
  // Tested again below where the joins are added. The aliases dspace, textdsspace, icol, fspace
  // and par exist only when this is true, which is why the column lists switch to nulls on the
  // same value.
  const bool groups = C.TotalFileGroups > 0;
  std::vector<std::string> l = {"Select tbl.object_id, tbl.name, s.name as owner,",
                                "dp.name as principal, tbl.modify_date,"};
  // These lines end with a comma because the IsMSShipped expression follows in every case. After
  // that expression the convention turns round and optional groups begin with their comma, so that
  // any of them can be left out.
  l.push_back(groups ? "dspace.name as tablegroup, textdsspace.name as textimagegroup, "
                       "icol.column_id as partitioncol,"
                     : "null as tablegroup, null as textimagegroup, null as partitioncol,");
  // Shipped tables are filtered out by the WHERE below in this case, so the flag is a constant and
  // needs no lookup.
  if (!C.LoadSystemObjects) {
    l.push_back("CAST(0 As bit) As IsMSShipped");
  } else if (C.IgnoreExtendedProperties) {
    l.push_back("CAST(Case When tbl.is_ms_shipped = 1 Then 1 Else 0 End AS bit) As IsMSShipped");
  } else {
    // The inner Select must return at most one row to be used as a value. It does, because an
    // extended property's name is unique for one class, major_id and minor_id. The test matches
    // the one in NotShippedFilter, so a table made by the database tools counts as shipped here
    // too.
    l.push_back("CAST(Case When tbl.is_ms_shipped = 1 Then 1");
    l.push_back("When (Select major_id From sys.extended_properties WITH (NOLOCK) Where major_id "
                "= tbl.object_id And minor_id = 0 And class = 1 ");
    l.push_back("And name = N'microsoft_database_tools_support') IS Not Null Then 1 Else 0 End "
                "AS bit) As IsMSShipped");
  }
  // Below sv10 nothing stands in for this group, so the memory columns after it come five places
  // earlier there. Any reading by position has to allow for that; reading by name does not.
  if (In(C, VS::vs10AndLater)) {
    // Both forms supply three columns. The real ones need the fspace and par joins, which are
    // added only with file groups.
    l.push_back(groups ? ", fspace.name as filestream, par.data_compression, par.partition_number"
                       : ", null as filestream, null as data_compression, null as partition_number");
    l.push_back(", tbl.lock_escalation, trk.is_track_columns_updated_on");
  }
  // The version alone is not enough: with AllowMemoryBased off, the three columns are null even on
  // a server that has them.
  if (In(C, VS::vs14AndLater) && C.AllowMemoryBased)
    l.push_back(", tbl.is_memory_optimized, tbl.durability, tbl.durability_desc");
  else
    l.push_back(", null as is_memory_optimized, null as durability, null as durability_desc");
  // This group and the two after it have no null fillers. They stand at the end of the select
  // list, so leaving them out moves none of the columns before them, but a reader must test the
  // version before asking for them.
  if (In(C, VS::vs16AndLater))
    l.insert(l.end(), {", tbl.temporal_type, tbl.history_table_id, "
                       "tbl.is_remote_data_archive_enabled, tbl.is_external",
                       ", per.name as periodname", ", per.period_type", ", per.start_column_id",
                       ", per.end_column_id", ", rdat.remote_table_name", ", rdat.filter_predicate",
                       ", rdat.migration_direction", ", rdat.is_migration_paused"});
  // Relies on a version in this set also being in the sv16 set; otherwise these columns would take
  // the places of the temporal and remote archive columns.
  if (In(C, VS::vs17AndLater))
    l.insert(l.end(), {", tbl.history_retention_period", ", tbl.history_retention_period_unit_desc",
                       ", tbl.is_node", ", tbl.is_edge"});
  // The same set guards the ledger conditions in the WHERE below, which use two of these columns.
  if (In(C, VS::vs22OnPremises))
    l.insert(l.end(), {", tbl.ledger_type", ", tbl.ledger_view_id", ", tbl.is_dropped_ledger_table"});
  // The principal is left joined because principal_id is null for a table that simply belongs to
  // its schema's owner; an inner join would lose those tables.
  l.insert(l.end(), {"From sys.tables tbl WITH (NOLOCK)", "Left Join sys.schemas s WITH (NOLOCK)",
                     "On tbl.schema_id = s.schema_id",
                     "Left Join sys.database_principals dp WITH (NOLOCK)",
                     "On tbl.principal_id = dp.principal_id"});
  // Index id 0 is the heap and 1 the clustered index, so idx stands for the table's own storage,
  // and nonclustered indexes add no rows. The 'FX' test belongs in the ON clause: a table whose
  // LOB space is of that type keeps its row with a null textimagegroup, where a WHERE would drop
  // it. The partition_ordinal test keeps ordinary key columns from multiplying the row.
  if (groups)
    l.insert(l.end(), {"Left Join sys.indexes idx WITH (NOLOCK)", "On tbl.object_id = idx.object_id",
                       "And idx.index_id <= 1", "Left Join sys.data_spaces as dspace WITH (NOLOCK)",
                       "On idx.data_space_id = dspace.data_space_id",
                       "Left Join sys.data_spaces as textdsspace WITH (NOLOCK)",
                       "On tbl.lob_data_space_id = textdsspace.data_space_id AND textdsspace.type "
                       "<> 'FX'",
                       "Left Join sys.index_columns icol WITH (NOLOCK)",
                       "On idx.object_id = icol.object_id And idx.index_id = icol.index_id",
                       "And icol.partition_ordinal != 0"});
  // The joins for the sv10 and sv16 columns chosen above. The sv16 joins are nested in here while
  // their columns were tested on their own, so each version of the sv16 set must also belong to
  // the sv10 set.
  if (In(C, VS::vs10AndLater)) {
    // Restricted to index ids 0 and 1 for the same reason as idx: the partitions of nonclustered
    // indexes would repeat the table.
    if (groups)
      l.insert(l.end(), {"Left Join sys.filegroups as fspace WITH (NOLOCK)",
                         "On tbl.filestream_data_space_id = fspace.data_space_id",
                         "Left Join sys.partitions as par WITH (NOLOCK)",
                         "On tbl.object_id = par.object_id", "And par.index_id <=1"});
    l.insert(l.end(), {"Left Join sys.change_tracking_tables as trk WITH (NOLOCK)",
                       "On tbl.object_id = trk.object_id"});
    // A table without a period or a remote archive has no row in these views; the left joins keep
    // it and leave the columns null.
    if (In(C, VS::vs16AndLater))
      l.insert(l.end(), {"Left Join sys.periods as per WITH (NOLOCK)",
                         "On tbl.object_id = per.object_id",
                         "Left Join sys.remote_data_archive_tables as rdat WITH (NOLOCK)",
                         "On tbl.object_id = rdat.object_id"});
  }
  // This condition is unconditional, and the ones that follow depend on it: they all start with
  // AND and need a WHERE to continue. TableIsFake is 1 for tables the server only materializes on
  // demand.
  l.push_back("WHERE OBJECTPROPERTY(tbl.object_id, N'TableIsFake') = 0");
  // The check for an empty text keeps a blank line out of the statement when system objects are
  // loaded.
  if (std::string shipped = NotShippedFilter(C, "tbl"); !shipped.empty())
    l.push_back(shipped);
  // FileTables are listed by FileTablesStatement, so they are kept out of this result.
  if (In(C, VS::vs11OnPremises))
    l.push_back("AND tbl.is_filetable = 0");
  // Exactly the tables that LedgerTablesStatement returns are left out here: dropped ledger tables
  // and those with ledger_type 1. ISNULL makes a missing dropped flag count as 0; a bare
  // comparison with null would drop the table.
  if (In(C, VS::vs22OnPremises))
    l.push_back("AND (CAST(ISNULL(tbl.is_dropped_ledger_table, 0) AS bit) = 0) AND "
                "(tbl.ledger_type <> 1)");
  // Added as it stands, since a WHERE is already there.
  if (!C.ObjectFilter.empty())
    l.push_back(C.ObjectFilter);
  // Rows of one table stand together, but the order of its partitions among themselves is not
  // fixed.
  l.push_back("Order By tbl.object_id");
  return l;
}

// 0 table object_id, 1 name, 2 owner, 3 user_type_id; sv14 on premises: 4 is_memory_optimized.
std::vector<std::string> TableTypesStatement(const TSQLCatalogContext& C) {
  // The name and owner are those of the table behind the type, as sys.objects holds it. The
  // user_type_id is what leads to the type itself, and object_id is what its columns and indexes
  // refer to.
  std::vector<std::string> l = {"Select tbl.object_id, tbl.name, s.name as owner, tts.user_type_id"};
  // Needs no alias because of the joined views only sys.table_types has this column. It is the
  // last column, so no filler is needed on other versions.
  if (In(C, VS::vs14OnPremises))
    l.push_back(", is_memory_optimized");
  l.insert(l.end(), {"From sys.table_types tts", "Inner Join sys.objects tbl",
                     "On tts.type_table_object_id = tbl.object_id",
                     "Left Join sys.schemas s WITH (NOLOCK)", "On tbl.schema_id = s.schema_id"});
  // No WHERE precedes, so the five characters of " AND " are cut off: " AND tbl.name = N'a'"
  // becomes " WHERE tbl.name = N'a'". The filter must start with exactly those five; a shorter
  // non-empty text makes substr throw std::out_of_range.
  if (!C.ObjectFilter.empty())
    l.push_back(" WHERE " + C.ObjectFilter.substr(5));
  l.push_back("Order By tbl.object_id");
  return l;
}

// The counterpart of the ledger conditions in TablesStatement: a table with ledger_type 2 that is
// not dropped appears there, and once dropped it appears here. No version is passed in, so the
// caller must ask only where these ledger columns exist. The rows come in no promised order.
std::vector<std::string> LedgerTablesStatement() {
  return {"SELECT tbl.name as name, s.name as owner, tbl.object_id, "
          "ISNULL(tbl.is_dropped_ledger_table, 0) as dropped, tbl.ledger_type",
          "FROM sys.tables tbl WITH (NOLOCK)",
          "LEFT JOIN sys.schemas s WITH (NOLOCK) ON tbl.schema_id = s.schema_id",
          "WHERE (CAST(ISNULL(tbl.is_dropped_ledger_table, 0) AS bit) = 1) OR (tbl.ledger_type = 1)"};
}

// Columns: 0 object_id, 1 column_id, 2 name, 3 type name, 4 base type name, 5 max_length,
// 6 precision, 7 scale, 8 is_nullable, 9 is_identity, 10 is_computed, 11 collation_name,
// 12 computed definition, 13 is_persisted, 14 seed, 15 increment, 16 identity not for
// replication, 17 is_rowguidcol, 18 default_object_id, 19 rule_object_id, 20 type owner,
// 21 is_user_defined, 22 xml_collection_id, 23 collection name, 24 collection owner,
// 25 is_xml_document, 26 is_ansi_padded; sv10+: 27 is_sparse, 28 is_column_set,
// 29 is_filestream; sv16+: 30 is_masked, 31 masking_function, 32 encryption_type,
// 33 encryption key name, 34 encryption_algorithm_name, 35 generated_always_type, 36 is_hidden;
// sv17+: 37 graph_type; sv22 on premises: 38 ledger_view_column_type; sv25/AZ12:
// 39 vector_dimensions, 40 vector_base_type; sv16+: 41 column_encryption_key_id,
// 42 column_encryption_key_database_name.
std::vector<std::string> ColumnsStatement(const TSQLCatalogContext& C) {
  // The objects and columns catalogs switch together because they are inner joined; the narrower
  // one would decide which rows survive.
  const std::string objects = C.LoadSystemObjects ? "sys.all_objects" : "sys.objects";
  const std::string columns = C.LoadSystemObjects ? "sys.all_columns" : "sys.columns";
  // Gives one row per column. The select list must keep the order listed above even when a version
  // lacks a column, so each optional piece below has a null form with the same number of columns.
  std::vector<std::string> l = {
      "Select Col.object_id, Col.column_id, Col.name, typ.name as typename, "
      "btyp.name as basetype, Col.max_length, Col.precision, Col.scale,",
      "Col.is_nullable, Col.is_identity, Col.is_computed, Col.collation_name, "
      "cc.definition as computed_definition, cc.is_persisted,",
      "idc.seed_value, idc.increment_value, idc.is_not_for_replication, Col.is_rowguidcol, "
      "Col.default_object_id, Col.rule_object_id,",
      "ts.name as typeowner, typ.is_user_defined, Col.xml_collection_id, xsc.name as "
      "collectionname, xss.name as collectionowner, Col.is_xml_document, Col.is_ansi_padded"};
  // Each piece starts with its own comma, so new columns can be appended after the last one
  // without touching the lines before.
  l.push_back(In(C, VS::vs10AndLater) ? ", Col.is_sparse, Col.is_column_set, Col.is_filestream"
                                      : ", null as is_sparse, null as is_column_set, null as "
                                        "is_filestream");
  // Seven columns either way, positions 30 to 36. The aliases mc and cek are joined further down
  // under the same version test.
  if (In(C, VS::vs16AndLater))
    l.push_back(", Col.is_masked, mc.masking_function, Col.encryption_type, cek.name as "
                "encryptionkey, Col.encryption_algorithm_name, Col.generated_always_type, "
                "Col.is_hidden");
  else
    l.push_back(", null as is_masked, null as masking_function, null as encryption_type, null "
                "as encryptionkey, null as encryption_algorithm_name, null as "
                "generated_always_type, null as is_hidden");
  l.push_back(In(C, VS::vs17AndLater) ? ", Col.graph_type" : ", null as graph_type");
  l.push_back(In(C, VS::vs22OnPremises) ? ", Col.ledger_view_column_type"
                                        : ", null as ledger_view_column_type");
  l.push_back(In(C, VS::vs25AndAZ12) ? ", Col.vector_dimensions, Col.vector_base_type"
                                     : ", null as vector_dimensions, null as vector_base_type");
  // The Always Encrypted key's id and the database that holds it, after the older columns so
  // that their positions stay.
  l.push_back(In(C, VS::vs16AndLater) ? ", Col.column_encryption_key_id, "
                                        "Col.column_encryption_key_database_name"
                                      : ", null as column_encryption_key_id, null as "
                                        "column_encryption_key_database_name");
  // The base type is found by matching typ.system_type_id with a user_type_id, which are equal for
  // built-in types: sysname has user type 256 and system type 231, and 231 is nvarchar. CLR types
  // such as geometry have no such match, so basetype is null for them. Computed, identity and XML
  // collection data are left joined because an ordinary column has no row there.
  l.insert(l.end(),
           {"From " + columns + " Col WITH (NOLOCK)",
            "Inner Join " + objects + " obj WITH (NOLOCK) On Col.object_id = obj.object_id",
            "Inner Join sys.types typ On Col.user_type_id = typ.user_type_id",
            "Left Join sys.types btyp On typ.system_type_id = btyp.user_type_id",
            "Left Join sys.schemas ts On typ.schema_id = ts.schema_id",
            "Left Join sys.computed_columns cc WITH (NOLOCK) On Col.object_id = cc.object_id And "
            "Col.column_id = cc.column_id",
            "Left Join sys.identity_columns idc WITH (NOLOCK) On Col.object_id = idc.object_id "
            "And Col.column_id = idc.column_id",
            "Left Join sys.xml_schema_collections xsc WITH (NOLOCK) On Col.xml_collection_id = "
            "xsc.xml_collection_id",
            "Left Join sys.schemas xss On xsc.schema_id = xss.schema_id"});
  if (In(C, VS::vs16AndLater))
    l.insert(l.end(), {"Left Join sys.masked_columns mc WITH (NOLOCK) On Col.object_id = "
                       "mc.object_id And Col.column_id = mc.column_id",
                       "Left Join sys.column_encryption_keys cek WITH (NOLOCK) On "
                       "Col.column_encryption_key_id = cek.column_encryption_key_id"});
  // Only these object types are read, even with LoadSystemObjects set: that flag widens the
  // catalogs and drops the shipped test, but adds no type 'S' as the index statements do.
  l.push_back(C.IncludeTableTypes ? "Where obj.type in ('U', 'TT')" : "Where obj.type = 'U'");
  if (!C.LoadSystemObjects)
    l.push_back(" AND obj.is_ms_shipped <> 1");
  // Added as it stands after the WHERE above. This statement uses ColumnFilter and not
  // ObjectFilter, so columns can come back for tables that an object filter excluded.
  if (!C.ColumnFilter.empty())
    l.push_back(C.ColumnFilter);
  // The column that replication adds to a table for tracking row versions, recognized by its name
  // alone.
  if (C.IgnoreReplicationSettings)
    l.push_back(" AND Col.name <> 'msrepl_tran_version'");
  // A dropped ledger column stays in the catalog under a generated name; it is no column of
  // the table any more.
  if (In(C, VS::vs22OnPremises))
    l.push_back("AND CAST(ISNULL(Col.is_dropped_ledger_column, 0) AS bit) = 0");
  // Column ids can have gaps after columns were dropped, so the order counts and not the number:
  // ids 1, 2 and 4 are the first, second and third column.
  l.push_back("Order By Col.object_id, Col.column_id");
  return l;
}

// Indexes: 0 object_id, 1 index_id, 2 name, 3 type, 4 is_unique, 5 is_primary_key,
// 6 is_unique_constraint, 7 fill_factor, 8 is_padded, 9 ignore_dup_key, 10 allow_row_locks,
// 11 allow_page_locks, 12 is_disabled, 13 no_recompute, 14 data space name, 15 has_filter,
// 16 filter_definition, 17 data_compression; sv19+: 18 optimize_for_sequential_key;
// 19 xml index: secondary_type_desc, 20 primary xml index name; 21 hash bucket_count;
// sv25/AZ12: 22 vector metric, 23 vector type; 24 partition_number; sv22+: 25 xml_compression;
// then is_system_named of the key constraint, by name.
std::vector<std::string> IndexesStatement(const TSQLCatalogContext& C) {
  // Below sv10 an index has no filter or compression columns and sys.partitions is not joined, so
  // each place that uses par tests this flag.
  const bool sv10 = In(C, VS::vs10AndLater);
  std::vector<std::string> l = {
      "Select idx.object_id, idx.index_id, idx.name, idx.type, idx.is_unique, "
      "idx.is_primary_key, idx.is_unique_constraint,",
      "idx.fill_factor, idx.is_padded, idx.ignore_dup_key, idx.allow_row_locks, "
      "idx.allow_page_locks, idx.is_disabled, st.no_recompute,"};
  // Without file groups the alias ds is never joined, hence the null. The name can also be that of
  // a partition scheme, since both are data spaces.
  l.push_back(C.TotalFileGroups > 0 ? "ds.name as indexgroup," : "null as indexgroup,");
  l.push_back(sv10 ? "idx.has_filter, idx.filter_definition, par.data_compression"
                   : "null as has_filter, null as filter_definition, null as data_compression");
  l.push_back(In(C, VS::vs19AndLater) ? ", idx.optimize_for_sequential_key"
                                      : ", null as optimize_for_sequential_key");
  // The first Azure generation has no XML indexes (nor their catalog view).
  const bool xml = C.Version != TSQLServerVersion::svAZ;
  // For a secondary XML index, pxi is the primary one it is built on; for the primary itself and
  // for other kinds of index the name is null.
  l.push_back(xml ? ", xi.secondary_type_desc, pxi.name as primaryxmlindex"
                  : ", null as secondary_type_desc, null as primaryxmlindex");
  l.push_back(In(C, VS::vs14AndLater) ? ", hi.bucket_count" : ", null as bucket_count");
  l.push_back(In(C, VS::vs25AndAZ12) ? ", vi.distance_metric, vi.vector_index_type"
                                     : ", null as distance_metric, null as vector_index_type");
  // One row per partition: each partition keeps its own compression.
  l.push_back(sv10 ? ", par.partition_number" : ", null as partition_number");
  // No filler on older versions: is_system_named stands at position 25 below sv22 and at 26 from
  // there on. The alias par requires these versions to be in the sv10 set too.
  if (In(C, VS::vs22AndLater))
    l.push_back(", par.xml_compression");
  // Whether the server named the key of a primary key or UNIQUE constraint; read by name.
  l.push_back(", kc.is_system_named");
  // Statistics that belong to an index carry the index's id as stats_id. The left join keeps
  // indexes that have no statistics, with a null no_recompute.
  l.insert(l.end(),
           {"From sys.indexes idx WITH (NOLOCK)",
            "Inner Join " + IndexObjectsCatalog(C) +
                " obj WITH (NOLOCK) On idx.object_id = obj.object_id",
            "Left Join sys.stats st WITH (NOLOCK) On idx.object_id = st.object_id And "
            "idx.index_id = st.stats_id"});
  if (xml)
    l.insert(l.end(),
             {"Left Join sys.xml_indexes xi WITH (NOLOCK) On idx.object_id = xi.object_id And "
              "idx.index_id = xi.index_id",
              "Left Join sys.indexes pxi WITH (NOLOCK) On xi.object_id = pxi.object_id And "
              "xi.using_xml_index_id = pxi.index_id"});
  // The kind-specific joins from here on are left joins as well, because an index has a row only
  // in the views of its own kind. An inner join would reduce the whole result to, say, hash
  // indexes.
  if (C.TotalFileGroups > 0)
    l.push_back("Left Join sys.data_spaces ds WITH (NOLOCK) On idx.data_space_id = "
                "ds.data_space_id");
  // This join repeats an index for each partition: one with four partitions gives four rows with
  // the same object_id and index_id. Columns other than the partition's own are equal in all of
  // them.
  if (sv10)
    l.push_back("Left Join sys.partitions par WITH (NOLOCK) On idx.object_id = par.object_id "
                "And idx.index_id = par.index_id");
  if (In(C, VS::vs14AndLater))
    l.push_back("Left Join sys.hash_indexes hi WITH (NOLOCK) On idx.object_id = hi.object_id "
                "And idx.index_id = hi.index_id");
  if (In(C, VS::vs25AndAZ12))
    l.push_back("Left Join sys.vector_indexes vi WITH (NOLOCK) On idx.object_id = vi.object_id "
                "And idx.index_id = vi.index_id");
  // Only the index behind a PRIMARY KEY or UNIQUE constraint finds a row here; for a plain index
  // is_system_named is null, not 0.
  l.push_back("Left Join sys.key_constraints kc WITH (NOLOCK) On idx.object_id = "
              "kc.parent_object_id And idx.index_id = kc.unique_index_id");
  // Index id 0 is the heap, which is no index. Hypothetical indexes hold statistics only, left by
  // tuning tools, and can't be used for access.
  l.push_back("Where " + IndexOwnerTypes(C) + " And idx.index_id > 0 And idx.is_hypothetical = 0");
  if (!C.LoadSystemObjects)
    l.push_back(IndexOwnerNotShipped(C));
  // The heaps, whose name is null, are already excluded; this comparison would drop a row with a
  // null name too.
  if (C.IgnoreReplicationSettings)
    l.push_back("  AND idx.name NOT LIKE 'MSmerge_%'");
  // Keeps the partitions of an index together and in number order; the alias par may be named only
  // when it was joined.
  l.push_back(sv10 ? "Order By idx.object_id, idx.index_id, par.partition_number"
                   : "Order By idx.object_id, idx.index_id");
  return l;
}

// 0 object_id, 1 index_id, 2 column name, 3 key_ordinal, 4 is_descending_key,
// 5 is_included_column, 6 partition_ordinal.
std::vector<std::string> IndexColumnsStatement(const TSQLCatalogContext& C) {
  // Uses the same owner types and shipped test as IndexesStatement, but not its tests for
  // hypothetical and replication indexes. Rows can therefore name an index that the other
  // statement left out, and a reader must be ready to skip them.
  std::vector<std::string> l = {
      "Select ic.object_id, ic.index_id, Col.name, ic.key_ordinal, ic.is_descending_key, "
      "ic.is_included_column, ic.partition_ordinal",
      "From sys.index_columns ic WITH (NOLOCK)",
      "Inner Join " + IndexObjectsCatalog(C) + " obj WITH (NOLOCK) On ic.object_id = obj.object_id",
      "Inner Join " + IndexColumnsCatalog(C) +
          " Col WITH (NOLOCK) On ic.object_id = Col.object_id And ic.column_id = Col.column_id",
      "Where " + IndexOwnerTypes(C) + " And ic.index_id > 0"};
  if (!C.LoadSystemObjects)
    l.push_back(IndexOwnerNotShipped(C));
  // Included columns all have key_ordinal 0, so index_column_id settles their order. A
  // partitioning column the server added by itself also has key_ordinal 0 but is not marked as
  // included, so it comes first: with keys a and b, included c and partitioning column p the order
  // is p, a, b, c.
  l.push_back("Order By ic.object_id, ic.index_id, ic.is_included_column, ic.key_ordinal, "
              "ic.index_column_id");
  return l;
}

// 0 object_id, 1 index_id, 2 spatial_index_type, 3 bounding_box_xmin, 4 ymin, 5 xmax,
// 6 ymax, 7 level_1_grid, 8 level_2_grid, 9 level_3_grid, 10 level_4_grid, 11 cells_per_object.
std::vector<std::string> SpatialTessellationStatement(const TSQLCatalogContext&) {
  // The context is not used: no object filter applies, and the caller must ask only on versions
  // that have spatial indexes. The bounding box is null for geography indexes, which cover the
  // globe and have none.
  return {"Select tes.object_id, tes.index_id, ind.spatial_index_type, tes.bounding_box_xmin, "
          "tes.bounding_box_ymin,",
          "tes.bounding_box_xmax, tes.bounding_box_ymax, tes.level_1_grid, tes.level_2_grid, "
          "tes.level_3_grid, tes.level_4_grid, tes.cells_per_object",
          "From sys.spatial_index_tessellations tes WITH (NOLOCK)",
          "Inner Join sys.spatial_indexes ind WITH (NOLOCK) On ind.object_id = tes.object_id And "
          "ind.index_id = tes.index_id",
          "Where ind.is_hypothetical = 0", "Order By tes.object_id, tes.index_id"};
}

// 0 object_id, 1 catalog, 2 unique index name, 3 is_enabled, 4 change_tracking_state,
// 5 stoplist name, 6 file group, 7 stoplist_id (null: no stoplist), 8 search property list.
std::vector<std::string> FullTextIndexesStatement(const TSQLCatalogContext& C) {
  // A table has at most one full-text index, so this gives one row per object_id. The two flags
  // guard columns here and the matching joins below.
  const bool sv10 = In(C, VS::vs10AndLater);
  const bool sv11 = In(C, VS::vs11AndLater);
  std::vector<std::string> l = {
      "Select fti.object_id, ftc.name as catalog, si.name as indexname, fti.is_enabled, "
      "fti.change_tracking_state",
      sv10 ? ", fts.name as stoplistname, dspace.name as filegroup, fti.stoplist_id as sid"
           : ", null as stoplistname, null as filegroup, null as sid",
      sv11 ? ", rsl.name as search_property_list_name" : ", null as search_property_list_name",
      "From sys.fulltext_indexes fti WITH (NOLOCK)",
      "Inner Join sys.fulltext_catalogs ftc WITH (NOLOCK) On fti.fulltext_catalog_id = "
      "ftc.fulltext_catalog_id",
      "Inner Join sys.indexes si WITH (NOLOCK) On fti.object_id = si.object_id And "
      "fti.unique_index_id = si.index_id"};
  // A null stoplist name does not mean there is no stoplist: the system stoplist has id 0 and no
  // row in sys.fulltext_stoplists. That is why the id is returned beside the name.
  if (sv10)
    l.insert(l.end(), {"Left Join sys.fulltext_stoplists fts WITH (NOLOCK) On fti.stoplist_id = "
                       "fts.stoplist_id",
                       "Left Join sys.data_spaces dspace WITH (NOLOCK) On fti.data_space_id = "
                       "dspace.data_space_id"});
  if (sv11)
    l.push_back("Left Join sys.registered_search_property_lists rsl WITH (NOLOCK) On "
                "fti.property_list_id = rsl.property_list_id");
  l.push_back("Order By fti.object_id");
  return l;
}

// 0 object_id, 1 column name, 2 type column name, 3 language_id, 4 statistical_semantics.
std::vector<std::string> FullTextColumnsStatement(const TSQLCatalogContext& C) {
  // The type column names the column that holds the document's file type, which only columns with
  // binary documents need. It is left joined so that plain text columns are not lost.
  return {"Select icols.object_id, col.name, tcol.name as typecol, icols.language_id",
          In(C, VS::vs11AndLater) ? ", icols.statistical_semantics"
                                  : ", null as statistical_semantics",
          "From sys.fulltext_index_columns icols WITH (NOLOCK)",
          "Inner Join sys.columns col WITH (NOLOCK) On icols.object_id = col.object_id And "
          "icols.column_id = col.column_id",
          "Left Join sys.columns tcol WITH (NOLOCK) On icols.object_id = tcol.object_id And "
          "icols.type_column_id = tcol.column_id",
          "Order By icols.object_id, icols.column_id"};
}

// 0 object_id, 1 index_id, 2 path_id, 3 path_type, 4 name, 5 path, 6 xquery_type_description,
// 7 xquery_max_length, 8 type name, 9 max_length, 10 precision, 11 scale, 12 collation_name,
// 13 is_node, 14 is_singleton.
std::vector<std::string> SelectiveXmlPathsStatement() {
  // The SQL type is left joined because a path can be declared with an XQuery type or with none,
  // and then has no user_type_id. No version is passed in, so the caller must know that the view
  // exists.
  return {"Select sp.object_id, sp.index_id, sp.path_id, sp.path_type, sp.name, sp.path, "
          "sp.xquery_type_description, sp.xquery_max_length,",
          "typ.name as typename, sp.max_length, sp.precision, sp.scale, sp.collation_name, "
          "sp.is_node, sp.is_singleton",
          "From sys.selective_xml_index_paths sp WITH (NOLOCK)",
          "Left Join sys.types typ On sp.user_type_id = typ.user_type_id",
          "Order By sp.object_id, sp.index_id, sp.path_id"};
}

// 0 object_id, 1 index_id, 2 xml_index_type, 3 path_id, 4 SecXMLID, 5 SecXMLName, 6 uri,
// 7 prefix. One row per index: the writer declares one namespace.
std::vector<std::string> SelectiveXmlIndexesStatement() {
  // Types below 2 are the ordinary primary and secondary XML indexes. Both subqueries need Top 1,
  // as a value can't have two rows, and the same order, so that uri and prefix come from one
  // declaration: with prefixes a and b, both take the row of a.
  return {"Select xi.object_id, xi.index_id, xi.xml_index_type, xi.path_id,",
          "xi2.index_id AS SecXMLID, xi2.name AS SecXMLName,",
          "(Select Top 1 ns.uri From sys.selective_xml_index_namespaces ns WITH (NOLOCK) Where "
          "ns.object_id = xi.object_id And ns.index_id = xi.index_id Order By ns.prefix) AS uri,",
          "(Select Top 1 ns.prefix From sys.selective_xml_index_namespaces ns WITH (NOLOCK) Where "
          "ns.object_id = xi.object_id And ns.index_id = xi.index_id Order By ns.prefix) AS prefix",
          "From sys.xml_indexes xi WITH (NOLOCK)",
          "Left Join sys.xml_indexes xi2 WITH (NOLOCK) On xi.object_id = xi2.object_id And "
          "xi.using_xml_index_id = xi2.index_id",
          "Where xi.xml_index_type >= 2", "Order By xi.object_id, xi.index_id"};
}

// 0 object_id, 1 index_id, 2 optimize_for_array_search.
std::vector<std::string> JsonIndexOptionsStatement() {
  // Only for a server that has sys.json_indexes; this function and the next one take no version
  // and can't check it.
  return {"Select ji.object_id, ji.index_id, ji.optimize_for_array_search",
          "From sys.json_indexes ji WITH (NOLOCK)", "Order By ji.object_id, ji.index_id"};
}

// 0 object_id, 1 index_id, 2 path_id, 3 path.
std::vector<std::string> JsonIndexPathsStatement() {
  // The path_id is returned to identify a path, but takes no part in the order.
  return {"Select jp.object_id, jp.index_id, jp.path_id, jp.path",
          "From sys.json_index_paths jp WITH (NOLOCK)",
          // In path order, so that two databases declaring the same paths in another order
          // compare alike.
          "Order By jp.object_id, jp.index_id, jp.path"};
}

// 0 data_space_id, 1 name, 2 type, 3 is_default.
std::vector<std::string> DataSpacesStatement() {
  // With partition schemes left out, a data space name returned for a table or an index may have
  // no match in this list.
  return {"select", "data_space_id, name, type, is_default", "from sys.data_spaces ds",
          "where type <> 'PS'", "order by is_default desc, type"};
}

// 0 object_id, 1 name, 2 owner, 3 directory_name, 4 filegroup, 5 filename_collation_name,
// 6 is_enabled.
std::vector<std::string> FileTablesStatement(const TSQLCatalogContext& C) {
  // No selected column comes from tbl; the join only provides that alias for conditions in the
  // object filter. The file group is the FILESTREAM one, where the table's files are stored, not
  // the one that holds its rows.
  std::vector<std::string> l = {
      "select", "ft.object_id, st.name, sh.name as owner, ft.directory_name,",
      "ds.name as filegroup, ft.filename_collation_name,", "ft.is_enabled", "from sys.filetables ft",
      "inner join sys.tables st on st.object_id = ft.object_id",
      "left join sys.schemas sh on st.schema_id = sh.schema_id",
      "left join sys.all_objects tbl on tbl.object_id = st.object_id",
      "left join sys.data_spaces ds on ds.data_space_id = st.filestream_data_space_id"};
  // Cuts the leading " AND " off as TableTypesStatement does, and with the same requirement on the
  // filter's first five characters.
  if (!C.ObjectFilter.empty())
    l.push_back("WHERE " + C.ObjectFilter.substr(5));
  l.push_back("Order By ft.object_id");
  return l;
}

// 0 object_id, 1 stats_id, 2 name, 3 no_recompute, 4 column name, 5 stats_column_id,
// 6 type (0 table, 1 view), 7 filter_definition (sv10 and later with svAZ).
std::vector<std::string> StatisticsStatement(const TSQLCatalogContext& C) {
  // One row per statistics column: statistics on a and b give two rows, with stats_column_id 1 and
  // 2. The user_created test leaves out statistics the server made by itself or keeps for an
  // index. In the Order By, type is the computed 0 or 1 of the select list, which puts tables
  // first.
  std::vector<std::string> l = {"Select s.object_id, s.stats_id, s.name, s.no_recompute,",
                                "oc.name as colname, sc.stats_column_id,",
                                "Case o.type When 'U' Then 0 Else 1 End as type"};
  // The last column and without a filler, so a reader must make the same version test before
  // asking for position 7.
  if (In(C, VS::vs10AndLaterWithAZ))
    l.push_back(", s.filter_definition");
  l.insert(l.end(), {"From sys.stats s WITH (NOLOCK)", "Inner Join sys.stats_columns sc WITH (NOLOCK)",
                     "On s.stats_id = sc.stats_id", "And s.object_id = sc.object_id",
                     "Inner Join sys.objects o WITH (NOLOCK)", "On s.object_id = o.object_id",
                     "Inner Join sys.columns oc WITH (NOLOCK)", "On o.object_id = oc.object_id",
                     "And sc.column_id = oc.column_id", "Where user_created = 1",
                     "And o.type in (N'U','V')",
                     "Order By type, s.object_id, s.name, sc.stats_column_id"});
  return l;
}

// 0 parent_object_id, 1 object_id, 2 name, 3 referenced_object_id, 4 referenced table name,
// 5 referenced owner, 6 delete_referential_action, 7 update_referential_action,
// 8 is_disabled, 9 is_not_trusted, 10 is_not_for_replication, 11 referenced key name.
std::vector<std::string> ForeignKeysStatement(const TSQLCatalogContext& C) {
  // One row per key; its column pairs come from ForeignKeyColumnsStatement, matched on object_id.
  // The optional WHERE consists of an OR without parentheses, so another condition can't simply be
  // appended with AND. The referenced key is left joined, so a key whose index isn't found still
  // comes back, with a null refkey.
  std::vector<std::string> l = {
      "Select fk.parent_object_id, fk.object_id, fk.name, fk.referenced_object_id, "
      "rt.name as reftable, rs.name as refowner,",
      "fk.delete_referential_action, fk.update_referential_action, fk.is_disabled, "
      "fk.is_not_trusted, fk.is_not_for_replication, ki.name as refkey",
      "From sys.foreign_keys fk WITH (NOLOCK)",
      "Inner Join sys.objects rt WITH (NOLOCK) On fk.referenced_object_id = rt.object_id",
      "Inner Join sys.schemas rs WITH (NOLOCK) On rt.schema_id = rs.schema_id",
      "Left Join sys.indexes ki WITH (NOLOCK) On fk.referenced_object_id = ki.object_id And "
      "fk.key_index_id = ki.index_id"};
  // The keys of objects shipped with the server are read with those objects only.
  if (!C.LoadSystemObjects)
    l.push_back("Where fk.is_ms_shipped = 0 Or fk.is_ms_shipped is null");
  // No object filter of its own: a key is read when both its tables were.
  l.push_back("Order By fk.parent_object_id, fk.object_id");
  return l;
}

// 0 constraint_object_id, 1 column name, 2 referenced column name.
std::vector<std::string> ForeignKeyColumnsStatement(const TSQLCatalogContext&) {
  // Each row pairs a column with the one it refers to, and constraint_column_id keeps the pairs in
  // their declared order. The shipped test is not repeated here, so rows can belong to keys that
  // ForeignKeysStatement left out.
  return {"Select fkc.constraint_object_id, pc.name as colname, rc.name as refcolname",
          "From sys.foreign_key_columns fkc WITH (NOLOCK)",
          "Inner Join sys.columns pc WITH (NOLOCK) On fkc.parent_object_id = pc.object_id And "
          "fkc.parent_column_id = pc.column_id",
          "Inner Join sys.columns rc WITH (NOLOCK) On fkc.referenced_object_id = rc.object_id "
          "And fkc.referenced_column_id = rc.column_id",
          "Order By fkc.constraint_object_id, fkc.constraint_column_id"};
}

// 0 parent_object_id, 1 object_id, 2 name, 3 definition, 4 is_disabled, 5 is_not_trusted,
// 6 is_not_for_replication, 7 is_system_named, 8 column name (null for a table check).
std::vector<std::string> CheckConstraintsStatement(const TSQLCatalogContext& C) {
  // A table check has parent_column_id 0, which no column has, so the left join leaves colname
  // null; an inner join would lose those checks. Neither an object filter nor a shipped test
  // applies, so checks of tables that were not read can come back.
  std::vector<std::string> l = {
      "Select chk.parent_object_id, chk.object_id, chk.name, chk.definition, chk.is_disabled, "
      "chk.is_not_trusted, chk.is_not_for_replication, chk.is_system_named, Col.name as colname",
      std::string("From sys.check_constraints chk WITH (NOLOCK)"),
      std::string("Left Join ") + (C.LoadSystemObjects ? "sys.all_columns" : "sys.columns") +
          " Col WITH (NOLOCK) On chk.parent_object_id = Col.object_id And "
          "chk.parent_column_id = Col.column_id"};
  // A check that replication does not enforce is the replication's when its settings are
  // ignored.
  if (C.IgnoreReplicationSettings)
    l.push_back("Where chk.is_not_for_replication <> 1");
  // Within a table the checks come in name order.
  l.push_back("Order By chk.parent_object_id, chk.name");
  return l;
}

// 0 parent_object_id, 1 parent_column_id, 2 object_id, 3 name, 4 definition, 5 is_system_named.
// The object filter of the defaults names the constraints and their schemas.
std::vector<std::string> DefaultConstraintsStatement(const TSQLCatalogContext& C) {
  // The column is given by its id, not by name, so a default is matched to a row of
  // ColumnsStatement through parent_object_id and parent_column_id.
  std::vector<std::string> l = {"Select dc.parent_object_id, dc.parent_column_id, dc.object_id, "
                                "dc.name, dc.definition, dc.is_system_named",
                                "From sys.default_constraints dc WITH (NOLOCK)"};
  // The schema join and the WHERE exist only for the filter, which may name s. Here the filter
  // keeps its leading AND, because the TableIsFake test stands before it. Without a filter the
  // defaults of all tables are returned.
  if (!C.ObjectFilter.empty())
    l.insert(l.end(), {"Left Join sys.schemas s WITH (NOLOCK) On dc.schema_id = s.schema_id",
                       "Where OBJECTPROPERTY(dc.parent_object_id, N'TableIsFake') = 0" +
                           C.ObjectFilter});
  l.push_back("Order By dc.parent_object_id, dc.parent_column_id");
  return l;
}

// 0 object_id, 1 name, 2 owner, 3 modify_date, 4 definition. The columns name their binding
// by id.
std::vector<std::string> BoundObjectsStatement(const TSQLCatalogContext& C, bool IsRule) {
  // Default constraints are of type 'D' as well but have their table as parent; parent_object_id 0
  // keeps only the stand-alone objects. They match default_object_id and rule_object_id in
  // ColumnsStatement. The module is left joined, so an object whose text can't be found is still
  // listed, with a null definition.
  std::vector<std::string> l = {
      "Select obj.object_id, obj.name, s.name as owner, obj.modify_date, m.definition",
      "From sys.objects obj WITH (NOLOCK)",
      "Inner Join sys.schemas s WITH (NOLOCK) On obj.schema_id = s.schema_id",
      "Left Join sys.sql_modules m WITH (NOLOCK) On obj.object_id = m.object_id",
      std::string("Where obj.type = '") + (IsRule ? "R" : "D") + "' And obj.parent_object_id = 0"};
  // Follows the WHERE above unchanged, so its conditions can use the aliases obj and s.
  if (!C.ObjectFilter.empty())
    l.push_back(C.ObjectFilter);
  l.push_back("Order By obj.object_id");
  return l;
}

} // namespace orv
