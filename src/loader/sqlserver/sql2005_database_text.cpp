/*
 * Builds the text of SQL Server catalog queries, mostly as lists of lines, and runs none of them.
 * A function that takes a filter puts it after the fixed joins and ahead of the Order By, since
 * Transact-SQL accepts no condition behind the sort. Where a fixed condition depends on the
 * version or on UserOnly, one flag picks both that condition and the keyword that joins the filter
 * to it. Many elements end without a space, so the lines need white space between them when they
 * are joined. No state is kept between calls.
 */
#include "loader/sqlserver/sql2005_database_text.h"

#include "loader/sqlserver/sql_server_version.h"

namespace orv {

using enum TSQLServerVersion;

namespace {

using TLines = std::vector<std::string>;

// AfterWhere tells whether Lines already holds a Where. With the filter x.name = 'a' the new line
// is " AND x.name = 'a'" if it does and " WHERE x.name = 'a'" if it does not; a wrong flag gives
// two Where clauses or an And that has none before it. The condition goes in as it stands, so it
// has to use the aliases of the statement, and an Or that follows a fixed condition needs
// parentheses of its own.
void AddFilter(TLines& Lines, const std::string& Filter, bool AfterWhere) {
  if (!Filter.empty())
    Lines.push_back((AfterWhere ? " AND " : " WHERE ") + Filter);
}

// Lines is taken by value, so a caller can pass a braced list or move its own vector in. OrderBy
// closes the statement: a condition that a caller pushed onto the result would land behind the
// sort.
TLines Finish(TLines Lines, const std::string& Filter, bool AfterWhere, const char* OrderBy) {
  AddFilter(Lines, Filter, AfterWhere);
  Lines.emplace_back(OrderBy);
  return Lines;
}

} // namespace

TLines SchemasStatement(const std::string& Filter, bool NoMergeSchemas) {
  // The Left Join keeps a schema whose principal has no matching row and leaves its owner null.
  // The other lookups in sys.database_principals are Left Joins with the same effect.
  TLines lines = {"Select s.schema_id, s.name, dp.name as owner", "From sys.schemas s WITH (NOLOCK)",
                  "Left Join sys.database_principals dp WITH (NOLOCK)",
                  "On s.principal_id = dp.principal_id"};
  AddFilter(lines, Filter, false);
  // A filter has already opened the Where at this point, so the keyword depends on it. An empty
  // Filter gives "WHERE s.name NOT like ..."; the filter s.name = 'dbo' gives " WHERE s.name =
  // 'dbo'" and then "AND s.name NOT like ...".
  if (NoMergeSchemas)
    lines.push_back(std::string(Filter.empty() ? "WHERE" : "AND") +
                    " s.name NOT like 'MSmerge_%'");
  lines.emplace_back("Order By s.name");
  return lines;
}

TLines AssembliesStatement(TSQLServerVersion Version, const std::string& Filter) {
  // The Inner Join returns one row per file, so an assembly with three files comes back three
  // times with its own columns repeated. The sort by a.name and af.file_id keeps those rows
  // together and in file order.
  TLines lines = {
      "Select a.assembly_id, a.name, dp.name as owner, a.modify_date, a.permission_set,",
      "a.is_visible, af.file_id, af.name as file_name, af.content, a.clr_name,",
      "af.assembly_id as pid",
      "From sys.assemblies a WITH (NOLOCK)",
      "Left Join sys.database_principals dp WITH (NOLOCK)",
      "On a.principal_id = dp.principal_id",
      "Inner Join sys.assembly_files af WITH (NOLOCK)",
      "On a.assembly_id = af.assembly_id"};
  // The server's own assemblies have ids up to 65535 from SQL Server 2008 on.
  const bool user_only = InVersionSet(Version, TSQLVersionSet::vs10AndLater);
  // The same flag goes to Finish as AfterWhere: for versions before 2008 no Where is written here,
  // and the filter has to open one.
  if (user_only)
    lines.emplace_back("Where a.assembly_id > 65535");
  return Finish(std::move(lines), Filter, user_only, "Order By a.name, af.file_id");
}

// The subquery yields at most one hash, as an assembly has a single file with id 1. For an unknown
// AssemblyID it yields null, the comparison matches nothing and the count is 0, so the statement
// returns a row in either case.
TLines TrustedAssemblyStatement(int32_t AssemblyID) {
  // The server lists trusted assemblies by the SHA-512 hash of their content, never by a
  // name that any assembly may carry.
  return {"Select Count(*) From sys.trusted_assemblies ta WITH (NOLOCK)",
          "Where ta.hash = (Select HASHBYTES('SHA2_512', af.content)",
          "From sys.assembly_files af WITH (NOLOCK)",
          "Where af.assembly_id = " + std::to_string(AssemblyID) + " And af.file_id = 1)"};
}

// The Where is part of the fixed text, hence the constant true for AfterWhere. Its condition is
// also the one in SQLDatabaseCounts::kXMLSchemaCollections; the two have to change together, or
// the count would include collections that this list leaves out.
TLines XMLSchemaCollectionsStatement(const std::string& Filter) {
  return Finish(
      {"Select x.xml_collection_id, x.name, s.name as owner, dp.name as principal,",
       // nvarchar keeps the text of every language the documents hold.
       "x.modify_date, Cast(XML_SCHEMA_NAMESPACE(s.name, x.name) as nvarchar(max)) as content",
       "From sys.xml_schema_collections x WITH (NOLOCK)", "Left Join sys.schemas s WITH (NOLOCK)",
       "On x.schema_id = s.schema_id", "Left Join sys.database_principals dp WITH (NOLOCK)",
       "On x.principal_id = dp.principal_id", "Where x.schema_id != 4"},
      Filter, true, "Order By x.name");
}

TLines PartitionFunctionsStatement(TSQLServerVersion Version) {
  TLines lines = {"SELECT function_id, name, modify_date, boundary_value_on_right",
                  "FROM sys.partition_functions WITH (NOLOCK)"};
  // A column the server does not know makes the whole statement fail, so is_system is named only
  // for the versions in this set. PartitionSchemesStatement follows the same rule.
  if (InVersionSet(Version, TSQLVersionSet::vs11AndLater))
    lines.emplace_back("WHERE is_system=0");
  lines.emplace_back("ORDER BY function_id");
  return lines;
}

TLines PartitionParametersStatement() {
  // sys.types also lists alias types, under the system_type_id of their base type. The condition
  // t.system_type_id = t.user_type_id keeps just the base type's own row; without it an int
  // parameter would come back once more for each alias type built on int.
  return {"Select p.function_id, p.parameter_id, p.system_type_id as datatype, p.system_type_id,",
          "p.max_length, p.precision, p.scale, p.collation_name,",
          "t.name as datatype, t.system_type_id",
          "From sys.partition_parameters p WITH (NOLOCK)",
          "Left Join sys.types t WITH (NOLOCK)",
          "On p.system_type_id = t.system_type_id",
          "And t.system_type_id = t.user_type_id",
          "Order By p.function_id, p.parameter_id"};
}

// The Case is put together in order: its opening, the branches by version, the common branches,
// then Else, End and the From clause. A branch for a further type has to go in before the Else,
// which takes types without a branch, such as int or varchar. BoundaryLiteral checks texts of
// these shapes by base type, so a changed style number has to be matched there.
TLines RangeValuesStatement(TSQLServerVersion Version) {
  // Date and time values in ISO 8601 with "T" and their full precision and offset, binary
  // values as "0x...", money with its four decimals, and floating-point values with every
  // digit where the server can give them: texts no language or DATEFORMAT changes.
  const bool all_float_digits = InVersionSet(Version, TSQLVersionSet::vs16AndLater);
  // Style 3 writes a float with 17 significant digits, enough to read the same value back. Style 2
  // writes 16 and serves the versions outside that set.
  const std::string float_style = all_float_digits ? "3" : "2";
  TLines lines = {"Select v.function_id, v.boundary_id, v.value,",
                  "SQL_VARIANT_PROPERTY(v.value, 'BaseType') as base_type,",
                  "Case SQL_VARIANT_PROPERTY(v.value, 'BaseType')"};
  // SQL Server 2005 does not know the date and time types of 2008 even in a branch not taken.
  if (InVersionSet(Version, TSQLVersionSet::vs10AndLater))
    for (const char* line :
         {"When 'date' Then Convert(nvarchar(60), Cast(v.value as date), 126)",
          "When 'time' Then Convert(nvarchar(60), Cast(v.value as time(7)), 126)"})
      lines.emplace_back(line);
  // These two types need no version test. Style 126 gives texts such as 2024-01-31T08:30:00, with
  // the "T" at index 10, where IsDateTimeText looks for it.
  lines.insert(lines.end(),
               {"When 'datetime' Then Convert(nvarchar(60), Cast(v.value as datetime), 126)",
                "When 'smalldatetime' Then Convert(nvarchar(60), Cast(v.value as smalldatetime), "
                "126)"});
  // Scale 7 is the finest these types have, so the cast cuts no digit of the fraction. Seven
  // digits is also the limit that IsISOTime sets.
  if (InVersionSet(Version, TSQLVersionSet::vs10AndLater))
    for (const char* line :
         {"When 'datetime2' Then Convert(nvarchar(60), Cast(v.value as datetime2(7)), 126)",
          "When 'datetimeoffset' Then Convert(nvarchar(60), Cast(v.value as datetimeoffset(7)), "
          "126)"})
      lines.emplace_back(line);
  // Style 1 writes two characters per byte after "0x": the bytes 00 and FF become 0x00FF. A value
  // of 8000 bytes needs 16002 characters, which is why the binary branches convert to
  // nvarchar(max) and not to a fixed length.
  lines.insert(
      lines.end(),
      {"When 'money' Then Convert(nvarchar(60), Cast(v.value as money), 2)",
       "When 'smallmoney' Then Convert(nvarchar(60), Cast(v.value as smallmoney), 2)",
       "When 'float' Then Convert(nvarchar(60), Cast(v.value as float), " + float_style + ")",
       "When 'real' Then Convert(nvarchar(60), Cast(v.value as real), " + float_style + ")",
       "When 'binary' Then Convert(nvarchar(max), Cast(v.value as varbinary(8000)), 1)",
       "When 'varbinary' Then Convert(nvarchar(max), Cast(v.value as varbinary(8000)), 1)",
       "Else Cast(v.value as nvarchar(4000)) End as value_text",
       "From sys.partition_range_values v WITH (NOLOCK)", "Order By v.function_id, v.boundary_id"});
  return lines;
}

TLines PartitionSchemesStatement(TSQLServerVersion Version) {
  // Each scheme is bound to one function, so the Inner Join gives one row per scheme and adds the
  // function's name, which a script needs in place of the id.
  TLines lines = {"SELECT s.data_space_id, s.name, f.name as function_name",
                  "FROM sys.partition_schemes s WITH (NOLOCK)",
                  "INNER JOIN sys.partition_functions f WITH (NOLOCK)",
                  "ON s.function_id = f.function_id"};
  if (InVersionSet(Version, TSQLVersionSet::vs11AndLater))
    lines.emplace_back("WHERE s.is_system=0");
  lines.emplace_back("ORDER BY s.data_space_id");
  return lines;
}

TLines DestinationDataSpacesStatement() {
  // One row per destination: a data space that serves three partitions of a scheme appears three
  // times. destination_id is the place within the scheme, so the sort gives the data spaces in
  // partition order; without it a script could pair partitions with the wrong ones.
  return {"Select dds.partition_scheme_id, dds.destination_id,", "ds.name as data_space",
          "From sys.destination_data_spaces dds WITH (NOLOCK)",
          "Inner Join sys.data_spaces ds WITH (NOLOCK)", "On dds.data_space_id = ds.data_space_id",
          "Order By dds.partition_scheme_id, dds.destination_id"};
}

TLines MessageTypesStatement(bool UserOnly, const std::string& Filter) {
  // A message type without an XML schema collection matches nothing in x and therefore nothing in
  // s. The outer joins keep its row, with collection_name and collection_owner null.
  TLines lines = {"Select m.message_type_id, m.name, dp.name as owner, m.validation,",
                  "x.name as collection_name, s.name as collection_owner",
                  "From sys.service_message_types m WITH (NOLOCK)",
                  "Left Join sys.database_principals dp WITH (NOLOCK)",
                  "On m.principal_id = dp.principal_id",
                  "Left Outer Join sys.xml_schema_collections x WITH (NOLOCK)",
                  "On m.xml_collection_id = x.xml_collection_id",
                  "Left Join sys.schemas s WITH (NOLOCK)",
                  "On x.schema_id = s.schema_id"};
  // UserOnly both writes the Where and goes to Finish as AfterWhere, and the two uses have to
  // agree. With UserOnly false, a filter on m.name opens the Where itself.
  if (UserOnly)
    lines.emplace_back("Where m.message_type_id > 14");
  return Finish(std::move(lines), Filter, UserOnly, "Order By m.name");
}

TLines ContractsStatement(bool UserOnly, const std::string& Filter) {
  // One row per message type of a contract, so a contract with two message types gives two rows
  // that differ in the mt and mu columns. The sort starts with sc.name, which keeps the rows of
  // one contract together.
  TLines lines = {"Select sc.service_contract_id, sc.name, dp.name as owner,",
                  "mt.name as message_name, mu.is_sent_by_initiator, mu.is_sent_by_target",
                  "From sys.service_contracts sc WITH (NOLOCK)",
                  "Left Join sys.database_principals dp WITH (NOLOCK)",
                  "On sc.principal_id = dp.principal_id",
                  "Inner Join sys.service_contract_message_usages mu WITH (NOLOCK)",
                  "On sc.service_contract_id = mu.service_contract_id",
                  "Inner Join sys.service_message_types mt WITH (NOLOCK)",
                  "On mu.message_type_id = mt.message_type_id"};
  if (UserOnly)
    lines.emplace_back("Where sc.service_contract_id > 6");
  return Finish(std::move(lines), Filter, UserOnly, "Order By sc.name, mt.name");
}

TLines QueuesStatement(TSQLServerVersion Version, bool UserOnly, const std::string& Filter) {
  // Neither -2 nor null has a row in sys.database_principals, so dp.name would be null for both.
  // The Case therefore names these two before it falls back on dp.name.
  TLines lines = {"Select q.object_id, q.name, s.name as owner,",
                  "q.modify_date, q.max_readers, q.activation_procedure,",
                  // A principal id is never compared with a schema id: SELF is stored as the
                  // name of the principal that created the queue, and scripts back as that.
                  "Case When q.execute_as_principal_id = -2 Then N'OWNER'",
                  "When q.execute_as_principal_id Is Null Then N'CALLER'",
                  "Else dp.name End As execute_as,",
                  "q.is_activation_enabled, q.is_receive_enabled, q.is_enqueue_enabled,",
                  "q.is_retention_enabled,",
                  "fg.name as filegroup,",
                  "q.is_ms_shipped"};
  // The select list so far ends without a comma, so this optional column brings its own in front.
  // As the last column it shifts no other: q.is_ms_shipped has the same position in all versions.
  if (InVersionSet(Version, TSQLVersionSet::vs11OnPremises))
    lines.emplace_back(",q.is_poison_message_handling_enabled");
  // The filegroup is that of the internal table which stores the queue's messages and has the
  // queue as its parent. Index id 0 is a heap and 1 a clustered index, and a table has just one of
  // the two, so index_id < 2 keeps further indexes from repeating the queue.
  for (const char* line :
       {"From sys.service_queues q WITH (NOLOCK)", "Left Join sys.schemas s WITH (NOLOCK)",
        "On q.schema_id = s.schema_id", "Left Join sys.database_principals dp WITH (NOLOCK)",
        "On q.execute_as_principal_id = dp.principal_id",
        "Inner Join sys.internal_tables it WITH (NOLOCK)", "On q.object_id = it.parent_object_id",
        "Inner Join sys.indexes i WITH (NOLOCK)", "On it.object_id = i.object_id And i.index_id < 2",
        "Inner Join sys.filegroups fg WITH (NOLOCK)", "On i.data_space_id = fg.data_space_id"})
    lines.emplace_back(line);
  if (UserOnly)
    lines.emplace_back("Where q.is_ms_shipped = 0");
  return Finish(std::move(lines), Filter, UserOnly, "Order By q.name");
}

TLines ServicesStatement(bool UserOnly, const std::string& Filter) {
  // A service with two contracts gives two rows, and one with none still gives a row with
  // contract_name null. Inner Joins to cu and sc would drop such a service from the list.
  TLines lines = {"Select s.service_id, s.name, dp.name as owner,",
                  "sq.name as queue_name, ss.name as queue_owner, sc.name as contract_name",
                  "From sys.services s WITH (NOLOCK)",
                  "Left Join sys.database_principals dp WITH (NOLOCK)",
                  "On s.principal_id = dp.principal_id",
                  "Inner Join sys.service_queues sq WITH (NOLOCK)",
                  "On s.service_queue_id = sq.object_id",
                  "Left Join sys.schemas ss WITH (NOLOCK)",
                  "On sq.schema_id = ss.schema_id",
                  "Left Join sys.service_contract_usages cu WITH (NOLOCK)",
                  "On s.service_id = cu.service_id",
                  "Left Join sys.service_contracts sc WITH (NOLOCK)",
                  "On cu.service_contract_id = sc.service_contract_id"};
  if (UserOnly)
    lines.emplace_back("Where s.service_id > 3");
  // The contracts of a service in name order, so that two servers list them alike.
  return Finish(std::move(lines), Filter, UserOnly, "Order By s.name, s.service_id, sc.name");
}

TLines RoutesStatement(const std::string& Filter) {
  // There is no fixed condition, so AfterWhere is false and a filter opens the Where. The same
  // holds for the other statements that pass false.
  return Finish({"Select r.route_id, r.name, dp.name as owner, r.remote_service_name,",
                 "r.broker_instance, r.lifetime, r.address, r.mirror_address",
                 "From sys.routes r WITH (NOLOCK)",
                 "Left Join sys.database_principals dp WITH (NOLOCK)",
                 "On r.principal_id = dp.principal_id"},
                Filter, false, "Order By r.name");
}

TLines RemoteServiceBindingsStatement(const std::string& Filter) {
  // sys.database_principals is joined twice: dp is the owner of the binding and rdp the user it
  // names for the remote service. A filter on a principal's name has to say which of the two it
  // means.
  return Finish({"Select rsb.remote_service_binding_id, rsb.name, dp.name as owner,",
                 "rsb.remote_service_name, rdp.name as remote_user, rsb.is_anonymous_on",
                 "From sys.remote_service_bindings rsb WITH (NOLOCK)",
                 "Left Join sys.database_principals dp WITH (NOLOCK)",
                 "On rsb.principal_id = dp.principal_id",
                 "Left Join sys.database_principals rdp WITH (NOLOCK)",
                 "On rsb.remote_principal_id = rdp.principal_id"},
                Filter, false, "Order By rsb.name");
}

TLines SearchPropertyListsStatement(const std::string& Filter) {
  // The properties of a list in id order, so that two servers list them alike.
  return Finish({"Select pl.property_list_id, pl.name, dp.name as owner, pl.modify_date,",
                 "pl.principal_id, rsp.property_id, rsp.property_name, rsp.property_set_guid,",
                 "rsp.property_int_id, rsp.property_description",
                 "From sys.registered_search_property_lists pl WITH (NOLOCK)",
                 "Left Join sys.registered_search_properties rsp WITH (NOLOCK)",
                 "On pl.property_list_id = rsp.property_list_id",
                 "Left Join sys.database_principals dp WITH (NOLOCK)",
                 "On pl.principal_id = dp.principal_id"},
                Filter, false, "Order By pl.name, pl.property_list_id, rsp.property_id");
}

TLines SecurityPoliciesStatement(const std::string& Filter) {
  // Policies of one name in two schemas are two policies: rows are grouped by object id.
  return Finish({"Select spo.object_id",
                 ", spo.name",
                 ", s.name as owner",
                 ", spo.type",
                 ", spo.is_enabled",
                 ", spo.is_not_for_replication",
                 ", spo.uses_database_collation",
                 ", spo.is_schema_bound",
                 ", spr.predicate_definition",
                 ", spr.predicate_type",
                 ", spr.operation",
                 ", o.name as targetname",
                 ", ss.name as targetowner",
                 "From sys.security_policies spo WITH (NOLOCK)",
                 "Left Join sys.schemas s WITH (NOLOCK)",
                 "On spo.schema_id = s.schema_id",
                 "Left Join sys.security_predicates spr WITH (NOLOCK)",
                 "On spo.object_id = spr.object_id",
                 "Left Join sys.objects o WITH (NOLOCK)",
                 "On o.object_id = spr.target_object_id",
                 "Left Join sys.schemas ss WITH (NOLOCK)",
                 "On o.schema_id = ss.schema_id"},
                Filter, false, "Order By spo.name, spo.object_id, spr.security_predicate_id");
}

TLines SequencesStatement(const std::string& Filter) {
  // The last three columns are all called name: the owning principal, the type and the type's
  // schema, in this order. Their names do not set them apart from s.name, so their positions
  // matter. The type is looked up by user_type_id, so a sequence on an alias type gets the alias's
  // name and schema.
  return Finish(
      {"SELECT s.object_id, s.name, ss.name as owner,",
       "s.modify_date, s.principal_id, s.schema_id, s.start_value, s.increment, s.minimum_value,",
       "s.maximum_value, s.is_cycling, s.is_cached, s.cache_size, s.precision, s.scale, ",
       "s.current_value, s.is_exhausted, dp.name, tp.name, sstp.name",
       "From sys.sequences s WITH (NOLOCK)", "Left Join sys.schemas ss WITH (NOLOCK)",
       "On s.schema_id = ss.schema_id", "Left Join sys.database_principals dp WITH (NOLOCK)",
       "On s.principal_id = dp.principal_id", "Left Join sys.types tp WITH (NOLOCK)",
       "On s.user_type_id = tp.user_type_id", "Left Join sys.schemas sstp WITH (NOLOCK)",
       "On tp.schema_id = sstp.schema_id"},
      Filter, false, "Order By s.name");
}

TLines CertificatesStatement(const std::string& Filter) {
  // This statement and the next two select only descriptive columns, such as thumbprint, algorithm
  // and length, and no key material.
  return Finish(
      {"Select c.certificate_id, c.name, dp.name as owner,",
       "c.pvt_key_encryption_type, c.is_active_for_begin_dialog,",
       "c.issuer_name, c.cert_serial_number, c.subject,",
       "c.start_date, c.expiry_date, Cast(c.thumbprint as varbinary(max)) as thumbprint",
       "From sys.certificates c WITH (NOLOCK)", "Left Join sys.database_principals dp WITH (NOLOCK)",
       "On c.principal_id = dp.principal_id"},
      Filter, false, "Order By c.name");
}

TLines AsymmetricKeysStatement(const std::string& Filter) {
  return Finish(
      {"Select a.asymmetric_key_id, a.name, dp.name as owner,",
       "a.pvt_key_encryption_type, Cast(a.thumbprint as varbinary(max)) as thumbprint,",
       "a.algorithm, a.key_length", "From sys.asymmetric_keys a WITH (NOLOCK)",
       "Left Join sys.database_principals dp WITH (NOLOCK)", "On a.principal_id = dp.principal_id"},
      Filter, false, "Order By a.name");
}

TLines SymmetricKeysStatement(const std::string& Filter) {
  return Finish({"Select s.symmetric_key_id, s.name, dp.name as owner,",
                 "s.key_algorithm, s.key_length, s.key_guid,", "s.create_date, s.modify_date",
                 "From sys.symmetric_keys s WITH (NOLOCK)",
                 "Left Join sys.database_principals dp WITH (NOLOCK)",
                 "On s.principal_id = dp.principal_id"},
                Filter, false, "Order By s.name");
}

TLines ColumnMasterKeysStatement(const std::string& Filter) {
  return Finish({"Select cmk.column_master_key_id, cmk.name, cmk.key_store_provider_name,",
                 "cmk.key_path", "From sys.column_master_keys cmk WITH (NOLOCK)"},
                Filter, false, "Order By cmk.name");
}

TLines ColumnEncryptionKeysStatement(const std::string& Filter) {
  // One row per encrypted value. A key can hold two values while its master key is being changed;
  // it then comes back twice, and the sort by cmk.name gives the two rows a fixed order. The last
  // column, also called name, is the master key's.
  return Finish({"Select cek.column_encryption_key_id, cek.name, cekv.encrypted_value,",
                 "cekv.encryption_algorithm_name, cmk.name",
                 "From sys.column_encryption_keys cek WITH (NOLOCK)",
                 "inner join sys.column_encryption_key_values cekv WITH (NOLOCK)",
                 "on cek.column_encryption_key_id = cekv.column_encryption_key_id",
                 "inner join sys.column_master_keys cmk WITH (NOLOCK)",
                 "on cekv.column_master_key_id = cmk.column_master_key_id"},
                Filter, false, "Order By cek.name, cmk.name");
}

// The caller binds the name to the question mark, so a name with a quote in it needs no escaping.
// No row comes back if no database bears the name.
std::string BrokerIdentityStatement() {
  return "Select service_broker_guid From sys.databases WITH (NOLOCK) Where name = ?";
}

TLines EventNotificationsStatement(const std::string& Filter) {
  // One row per event type: the types of a notification in their order.
  return Finish(
      {"Select en.object_id, en.name, dp.name as owner,", "en.modify_date, en.parent_class,",
       "q.name as queue_name, s.name as queue_owner,",
       "en.service_name, en.broker_instance, en.creator_sid, et.type_name as event_type",
       "From sys.event_notifications en WITH (NOLOCK)",
       "Left Join sys.database_principals dp WITH (NOLOCK)", "On en.principal_id = dp.principal_id",
       "Left Join sys.service_queues q WITH (NOLOCK)",
       "On en.parent_id = q.object_id And en.parent_class = 1",
       "Left Join sys.schemas s WITH (NOLOCK)", "On q.schema_id = s.schema_id",
       "Left Join sys.events e WITH (NOLOCK)", "On en.object_id = e.object_id",
       "Left Join sys.event_notification_event_types et WITH (NOLOCK)", "On e.type = et.type"},
      Filter, false, "Order By en.name, et.type_name");
}

TLines StoplistsStatement(const std::string& Filter) {
  return Finish({"Select sl.stoplist_id, sl.name, dp.name as owner, sl.modify_date",
                 "From sys.fulltext_stoplists sl WITH (NOLOCK)",
                 "Left Join sys.database_principals dp WITH (NOLOCK)",
                 "On sl.principal_id = dp.principal_id"},
                Filter, false, "Order By sl.name");
}

// Counts the system stopwords for which the inner query finds no entry with the same word and
// language. If the system list has 150 words and the stoplist holds 148 of them, Total is 2, the
// number of rows DeletedStopwordsStatement returns, so the match conditions of both have to stay
// alike. The binary collation makes the comparison exact: "The" and "the" are two words.
TLines MissingSystemStopwordsStatement(int32_t StoplistID) {
  return {"select count(*) as Total From sys.fulltext_system_stopwords ss",
          "where (select count(*) from sys.fulltext_stopwords fs",
          "where ss.stopword = fs.stopword collate Latin1_General_BIN and",
          "      ss.language_id = fs.language_id and fs.stoplist_id=" +
              std::to_string(StoplistID) + ") = 0"};
}

// The stoplist id is tested in the On clause because the Where looks for system words without a
// partner, whose fs columns are null. Tested in the Where, the id would be null for just these
// words and no row would be left.
TLines DeletedStopwordsStatement(int32_t StoplistID) {
  return {"SELECT ss.stopword, ss.language_id",
          "FROM sys.fulltext_system_stopwords ss",
          "LEFT JOIN sys.fulltext_stopwords fs",
          "ON ss.stopword = fs.stopword collate Latin1_General_BIN and",
          "   ss.language_id = fs.language_id and fs.stoplist_id=" + std::to_string(StoplistID),
          "WHERE fs.stopword is null",
          "ORDER BY ss.stopword"};
}

// The join runs the other way round, with the stoplist's words as the side that is kept, so here
// the id belongs in the Where. In the On clause it would let the words of other stoplists through,
// as they would simply find no partner.
TLines AddedStopwordsStatement(int32_t StoplistID) {
  return {"SELECT fs.stopword, fs.language_id FROM sys.fulltext_stopwords fs ",
          "LEFT JOIN sys.fulltext_system_stopwords ss ",
          "ON ss.stopword = fs.stopword collate Latin1_General_BIN and",
          "   ss.language_id = fs.language_id ",
          "WHERE ss.stopword is null and fs.stoplist_id =" + std::to_string(StoplistID)};
}

TLines StopwordsStatement(int32_t StoplistID) {
  return {"select fs.stopword, fs.language_id From sys.fulltext_stopwords fs",
          "where fs.stoplist_id =" + std::to_string(StoplistID)};
}

TLines PlanGuidesStatement(const std::string& Filter) {
  // A guide that is not tied to an object has no scope_object_id to match. The Left Joins keep it,
  // with object_name and object_owner null.
  return Finish({"Select pg.plan_guide_id, pg.name, pg.modify_date,",
                 "pg.is_disabled, pg.query_text, pg.scope_type,",
                 "pg.scope_batch, pg.parameters, pg.hints,",
                 "obj.name as object_name, s.name as object_owner",
                 "From sys.plan_guides pg WITH (NOLOCK)", "Left Join sys.objects obj WITH (NOLOCK)",
                 "On pg.scope_object_id = obj.object_id", "Left Join sys.schemas s WITH (NOLOCK)",
                 "On obj.schema_id = s.schema_id"},
                Filter, false, "Order By pg.name");
}

TLines BrokerPrioritiesStatement() {
  // A priority may leave its contract or its local service open. The name is then null and the
  // priority applies to any of them, so such rows must not be dropped by an Inner Join.
  return {"Select cp.priority_id, cp.name, sc.name as service_contract,",
          "ls.name as local_service, cp.remote_service_name, cp.priority",
          "From sys.conversation_priorities cp WITH (NOLOCK)",
          "Left Join sys.service_contracts sc WITH (NOLOCK)",
          "On cp.service_contract_id = sc.service_contract_id",
          "Left Join sys.services AS ls WITH (NOLOCK)",
          "On cp.local_service_id = ls.service_id",
          "Order By cp.name"};
}

} // namespace orv
