#include "model/postgres/pg_table_catalog.h"

#include "model/postgres/pg_catalog_columns.h"
#include "model/postgres/pg_catalog_sql.h"
#include "model/postgres/pg_identifier.h"

#include "model/model_text.h"

namespace orv {

using C = TPostgreSQLCapability;

std::string TPostgreSQLSchema::SQLName() const { return TPostgreSQLIdentifier::Quote(Name); }

// A code letter that the decoders don't recognise makes the column unsupported even when its type
// is complete: GeneratedCode 'x' decodes to pggkUnknown and yields false. The formatted type is
// trimmed first, so one made of spaces counts as missing.
bool TPostgreSQLColumn::IsSupported() const {
  return IdentityKind != TPostgreSQLIdentityKind::pgikUnknown &&
         GeneratedKind != TPostgreSQLGeneratedKind::pggkUnknown && TypeOid != 0 &&
         !ModelText::Trimmed(FormattedType).empty();
}

std::string TPostgreSQLColumn::SQLName() const { return TPostgreSQLIdentifier::Quote(Name); }

// Uses the catalog's own type name, without length or precision. A varchar(20) column gives
// "pg_catalog"."varchar", while FormattedType reads character varying(20).
std::string TPostgreSQLColumn::QualifiedTypeSQLName() const {
  return TPostgreSQLQualifiedName::Create(TypeSchemaName, TypeName).ToSQL();
}

namespace PostgreSQL::TableCatalog {

namespace {

/// One probe column: true when the catalog table has that column.
struct TProbeColumn {
  // Serves as the SQL alias in the probe and as the lookup key when the row is read back.
  const char* ResultColumn;
  const char* CatalogTable; // nullptr: a fixed true, or (with no column) the table's existence
  const char* CatalogColumn;
  TPostgreSQLCapability Capability;
};

// The order of the result columns is part of the probe's contract.
constexpr TProbeColumn kProbeColumns[] = {
    {"supports_identity_columns", "pg_attribute", "attidentity", C::pgcIdentityColumns},
    {"supports_generated_columns", "pg_attribute", "attgenerated", C::pgcGeneratedColumns},
    {"supports_index_include_columns", "pg_index", "indnkeyatts", C::pgcIndexIncludeColumns},
    {"supports_nulls_not_distinct", "pg_index", "indnullsnotdistinct", C::pgcNullsNotDistinct},
    {"supports_procedures", "pg_proc", "prokind", C::pgcProcedures},
    {"supports_extensions", nullptr, nullptr, C::pgcExtensions},
    {"supports_multiranges", "pg_range", "rngmultitypid", C::pgcMultiranges},
    {"supports_row_level_security", "pg_policy", nullptr, C::pgcRowLevelSecurity},
    {"supports_restrictive_policies", "pg_policy", "polpermissive", C::pgcRestrictivePolicies},
};

// Looked up by name through pg_class rather than by a regclass literal: a literal naming a
// catalog table the server lacks would fail the whole probe.
std::string CatalogTableTest(const char* Table) {
  // The pg_catalog schema test keeps a user table of the same name from passing for the server's
  // own.
  return std::string("select 1 from pg_catalog.pg_class pc join pg_catalog.pg_namespace pn on "
                     "pn.oid = pc.relnamespace where pn.nspname = 'pg_catalog' and pc.relname = '") +
         Table + "'";
}

// Table and column names go into the SQL literals unescaped, so entries of kProbeColumns must not
// contain a quote.
std::string ProbeExpression(const TProbeColumn& Column) {
  // This test has to come first: an entry without a table has no column either, and appending a
  // null pointer to a string is undefined.
  if (!Column.CatalogTable)
    return "true";
  if (!Column.CatalogColumn)
    return "exists (" + CatalogTableTest(Column.CatalogTable) + ")";
  return std::string("exists (select 1 from pg_catalog.pg_attribute pa join pg_catalog.pg_class "
                     "pc on pc.oid = pa.attrelid join pg_catalog.pg_namespace pn on pn.oid = "
                     "pc.relnamespace where pn.nspname = 'pg_catalog' and pc.relname = '") +
         Column.CatalogTable + "' and pa.attname = '" + Column.CatalogColumn +
         "' and not pa.attisdropped)";
}

} // namespace

// The select has no from clause and each item is a constant or an exists test, so the server
// answers with one row even when it has none of the columns. The text begins: select exists (...)
// as supports_identity_columns, exists (...) as supports_generated_columns.
std::string CapabilityQuery() {
  std::string sql = "select ";
  bool first = true;
  for (const TProbeColumn& column : kProbeColumns) {
    if (!first)
      sql += ", ";
    first = false;
    sql += ProbeExpression(column) + " as " + column.ResultColumn;
  }
  return sql;
}

TPostgreSQLCapabilities CapabilitiesFromProbeRow(const TPostgreSQLResultRow& Row) {
  TPostgreSQLCapabilities capabilities;
  // Schemas have no entry in kProbeColumns, so this capability is granted without asking the
  // server.
  capabilities.Include(C::pgcSchemas);
  for (const TProbeColumn& column : kProbeColumns)
    if (Row.Bool(column.ResultColumn))
      capabilities.Include(column.Capability);
  return capabilities;
}

TPostgreSQLCapabilities ProbeCapabilities(TPostgreSQLCatalogReader& Reader) {
  const TPostgreSQLCatalogResult result = Reader.Run(CapabilityQuery(), {});
  // Checked before row 0 is touched. An empty result is an error here, not a server without
  // capabilities.
  if (result.Rows.empty())
    throw EPostgreSQLCatalogRow("PostgreSQL capability query returned no row");
  return CapabilitiesFromProbeRow(TPostgreSQLResultRow(result, 0));
}

// The settings arrive as text, hence the int4 cast on the version number. The search path is the
// setting as written, so an entry such as "$user" is not replaced by a schema name.
std::string ServerIdentityQuery() {
  return "select pg_catalog.current_setting('server_version_num')::pg_catalog.int4 as "
         "server_version_num, pg_catalog.current_setting('server_version') as server_version, "
         "pg_catalog.current_database() as database_name, "
         "pg_catalog.current_setting('search_path') as search_path";
}

TPostgreSQLServerIdentity ReadServerIdentity(TPostgreSQLCatalogReader& Reader) {
  const TPostgreSQLCatalogResult result = Reader.Run(ServerIdentityQuery(), {});
  if (result.Rows.empty())
    throw EPostgreSQLCatalogRow("PostgreSQL identity query returned no row");
  const TPostgreSQLResultRow row(result, 0);
  return TPostgreSQLServerIdentity::Create(row.Int32("server_version_num"),
                                           row.Text("server_version"), row.Text("database_name"),
                                           row.Text("search_path"));
}

using SR = TPostgreSQLSchemaRow;
// Each entry ties a result column name to its SQL expression and to the member that receives it. A
// new field needs an entry here, or it keeps its default.
static const TPostgreSQLCatalogColumns<SR> kSchemaColumns = {
    {"oid", "n.oid", &SR::Oid},
    {"schema_name", "n.nspname", &SR::Name},
    {"owner_name", "o.rolname", &SR::OwnerName},
};

std::string SchemaCatalogQuery() {
  return "select " + Columns::SelectList(kSchemaColumns) +
         " from pg_catalog.pg_namespace n "
         "join pg_catalog.pg_roles o on o.oid = n.nspowner "
         "where " +
         Sql::SystemSchemaClauses("n") + "order by n.nspname, n.oid";
}

TPostgreSQLSchemaRow SchemaRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(kSchemaColumns, Row);
}

TPostgreSQLSchema SchemaFromRow(TPostgreSQLSchemaRow Row) {
  return Columns::Embedded<TPostgreSQLSchema>(std::move(Row));
}

using CR = TPostgreSQLColumnRow;
// The two code columns also name a capability and a blank "char" to select where the server lacks
// the column; blank is what PostgreSQL stores for an ordinary column, so it decodes to none. For a
// generated column, default_expression holds the generation expression. The extension lookup is a
// scalar subquery, so limit 1 keeps several matches from failing the query, and a type outside any
// extension gives an empty string.
static const TPostgreSQLCatalogColumns<CR> kColumnColumns = {
    {"relation_oid", "a.attrelid", &CR::RelationOid},
    {"ordinal", "a.attnum::pg_catalog.int4", &CR::Ordinal},
    {"column_name", "a.attname", &CR::Name},
    {"type_oid", "a.atttypid", &CR::TypeOid},
    {"type_schema_name", "tn.nspname", &CR::TypeSchemaName},
    {"type_name", "t.typname", &CR::TypeName},
    {"formatted_type", "pg_catalog.format_type(a.atttypid, a.atttypmod)", &CR::FormattedType},
    {"attnotnull", "a.attnotnull", &CR::IsNotNull},
    {"atthasdef", "a.atthasdef", &CR::HasDefault},
    {"default_expression", "coalesce(pg_catalog.pg_get_expr(ad.adbin, ad.adrelid), '')",
     &CR::DefaultExpression},
    {"identity_code", "a.attidentity", &CR::IdentityCode, C::pgcIdentityColumns,
     "''::pg_catalog.\"char\""},
    {"generated_code", "a.attgenerated", &CR::GeneratedCode, C::pgcGeneratedColumns,
     "''::pg_catalog.\"char\""},
    {"attislocal", "a.attislocal", &CR::IsLocal},
    {"attinhcount", "a.attinhcount::pg_catalog.int4", &CR::InheritedCount},
    {"collation_schema_name", "coalesce(cn.nspname::pg_catalog.text, '')",
     &CR::CollationSchemaName},
    {"collation_name", "coalesce(co.collname::pg_catalog.text, '')", &CR::CollationName},
    {"type_extension_name",
     "coalesce((select e.extname::pg_catalog.text from pg_catalog.pg_depend d "
     "join pg_catalog.pg_extension e on e.oid = d.refobjid "
     "where d.classid = 'pg_catalog.pg_type'::pg_catalog.regclass and d.objid = a.atttypid "
     "and d.refclassid = 'pg_catalog.pg_extension'::pg_catalog.regclass "
     "and d.deptype = 'e' order by e.extname limit 1), '')",
     &CR::TypeExtensionName},
};

// The left joins keep columns that have no default or no collation. Positive attnum leaves out
// system columns such as ctid, and temporary relations are skipped. Dropped columns leave gaps in
// the ordinals: after dropping the second of three columns, the rows carry 1 and 3, so an ordinal
// is not a position in the result. Sorting by relation and then attnum keeps the columns of one
// relation together in order.
std::string ColumnCatalogQuery(TPostgreSQLCapabilitySet Capabilities) {
  return "select " + Columns::SelectList(kColumnColumns, Capabilities) +
         " from pg_catalog.pg_attribute a "
         "join pg_catalog.pg_class c on c.oid = a.attrelid "
         "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
         "join pg_catalog.pg_type t on t.oid = a.atttypid "
         "join pg_catalog.pg_namespace tn on tn.oid = t.typnamespace "
         "left join pg_catalog.pg_attrdef ad on ad.adrelid = a.attrelid and ad.adnum = a.attnum "
         "left join pg_catalog.pg_collation co on co.oid = a.attcollation "
         "left join pg_catalog.pg_namespace cn on cn.oid = co.collnamespace "
         "where a.attnum > 0 and not a.attisdropped "
         "and c.relkind in ('r', 'p', 'v', 'm') and c.relpersistence <> 't' and " +
         Sql::SystemSchemaClauses("n") + "order by a.attrelid, a.attnum";
}

TPostgreSQLColumnRow ColumnRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(kColumnColumns, Row);
}

TPostgreSQLColumn ColumnFromRow(TPostgreSQLColumnRow Row) {
  auto column = Columns::Embedded<TPostgreSQLColumn>(std::move(Row));
  // The codes are read from the new column because Row has been moved from. Both kinds default to
  // none, so a column built without these two steps would look ordinary whatever its codes say.
  column.IdentityKind = IdentityKindFromCode(column.IdentityCode);
  column.GeneratedKind = GeneratedKindFromCode(column.GeneratedCode);
  return column;
}

TPostgreSQLIdentityKind IdentityKindFromCode(char Code) {
  switch (Code) {
  case '\0': return TPostgreSQLIdentityKind::pgikNone;
  case 'a': return TPostgreSQLIdentityKind::pgikAlways;
  case 'd': return TPostgreSQLIdentityKind::pgikByDefault;
  // Reporting an unfamiliar code instead of throwing lets the remaining columns load;
  // IsSupported() then turns this one down.
  default: return TPostgreSQLIdentityKind::pgikUnknown;
  }
}

TPostgreSQLGeneratedKind GeneratedKindFromCode(char Code) {
  switch (Code) {
  case '\0': return TPostgreSQLGeneratedKind::pggkNone;
  case 's': return TPostgreSQLGeneratedKind::pggkStored;
  case 'v': return TPostgreSQLGeneratedKind::pggkVirtual;
  default: return TPostgreSQLGeneratedKind::pggkUnknown;
  }
}

} // namespace PostgreSQL::TableCatalog

} // namespace orv
