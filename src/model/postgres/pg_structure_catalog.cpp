/*
 * Supplies the catalog queries for constraints, indexes and sequences and reads their result rows.
 * For each of the three, one column table drives both the select list and the reading, so the two
 * stay in step. Constraints take one more step, in which ConstraintFromRow decodes their
 * single-letter codes; index and sequence rows are returned as read. The index query alone depends
 * on the server's capabilities, through columns that have a fallback expression.
 */
#include "model/postgres/pg_structure_catalog.h"

#include "model/postgres/pg_catalog_columns.h"
#include "model/postgres/pg_catalog_sql.h"

namespace orv {

using C = TPostgreSQLCapability;

bool TPostgreSQLConstraint::IsSupported() const {
  // The definition is '' when the server gives none, as the column table replaces NULL. A
  // constraint type that ConstraintKindFromCode does not list, such as 'n' for not-null, counts as
  // unsupported even with a definition.
  return Kind != TPostgreSQLConstraintKind::pgckUnknown && !Definition.empty();
}

namespace PostgreSQL::StructureCatalog {

std::string SystemSchemaExclusion(const std::string& Alias) {
  return Sql::SystemSchemaClauses(Alias);
}

using KR = TPostgreSQLConstraintRow;
// Column lists arrive as attribute numbers in constraint order: conkey {3,1} becomes "3,1", and a
// NULL array becomes ''. The numbers refer to pg_attribute.attnum, which keeps gaps for dropped
// columns, so they are not positions in a list of the live columns. coninhcount is cast so that
// its type stays the same whatever width the server stores.
static const TPostgreSQLCatalogColumns<KR> kConstraintColumns = {
    {"oid", "con.oid", &KR::Oid},
    {"relation_oid", "con.conrelid", &KR::RelationOid},
    {"confrelid", "con.confrelid", &KR::ReferencedRelationOid},
    {"conindid", "con.conindid", &KR::SupportingIndexOid},
    {"conparentid", "con.conparentid", &KR::ParentConstraintOid},
    {"conname", "con.conname", &KR::Name},
    {"definition", "coalesce(pg_catalog.pg_get_constraintdef(con.oid, false), '')",
     &KR::Definition},
    {"column_ordinals", "coalesce(pg_catalog.array_to_string(con.conkey, ','), '')",
     &KR::ColumnOrdinals},
    {"referenced_column_ordinals", "coalesce(pg_catalog.array_to_string(con.confkey, ','), '')",
     &KR::ReferencedColumnOrdinals},
    {"contype", "con.contype", &KR::KindCode},
    {"confupdtype", "con.confupdtype", &KR::UpdateActionCode},
    {"confdeltype", "con.confdeltype", &KR::DeleteActionCode},
    {"confmatchtype", "con.confmatchtype", &KR::MatchCode},
    {"condeferrable", "con.condeferrable", &KR::IsDeferrable},
    {"condeferred", "con.condeferred", &KR::IsInitiallyDeferred},
    {"convalidated", "con.convalidated", &KR::IsValidated},
    {"conislocal", "con.conislocal", &KR::IsLocal},
    {"connoinherit", "con.connoinherit", &KR::NoInherit},
    {"coninhcount", "con.coninhcount::pg_catalog.int4", &KR::InheritedCount},
};

std::string ConstraintCatalogQuery() {
  // Constraints of domains have conrelid 0 and are left out. The order by relation keeps the
  // constraints of one table together, sorted by name.
  return "select " + Columns::SelectList(kConstraintColumns) +
         " from pg_catalog.pg_constraint con "
         "join pg_catalog.pg_class c on c.oid = con.conrelid "
         "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
         "where con.conrelid <> 0 and " +
         SystemSchemaExclusion("n") + "order by con.conrelid, con.conname, con.oid";
}

TPostgreSQLConstraintRow ConstraintRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(kConstraintColumns, Row);
}

TPostgreSQLConstraint ConstraintFromRow(TPostgreSQLConstraintRow Row) {
  // The raw codes stay in the base part beside the decoded values, so an unknown code can still be
  // seen after decoding.
  auto c = Columns::Embedded<TPostgreSQLConstraint>(std::move(Row));
  c.Kind = ConstraintKindFromCode(c.KindCode);
  c.UpdateAction = ReferentialActionFromCode(c.UpdateActionCode);
  c.DeleteAction = ReferentialActionFromCode(c.DeleteActionCode);
  c.MatchKind = MatchKindFromCode(c.MatchCode);
  return c;
}

// The letters have a meaning per column: 'c' is a check constraint here but CASCADE as a
// referential action, and 'p' is a primary key here but PARTIAL as a match kind. A code must
// therefore go to the function for its own column. Unlisted codes give the unknown value and do
// not throw.
TPostgreSQLConstraintKind ConstraintKindFromCode(char Code) {
  using K = TPostgreSQLConstraintKind;
  switch (Code) {
  case 'c': return K::pgckCheck;
  case 'f': return K::pgckForeignKey;
  case 'p': return K::pgckPrimaryKey;
  case 'u': return K::pgckUnique;
  case 'x': return K::pgckExclusion;
  case 't': return K::pgckTrigger;
  default: return K::pgckUnknown;
  }
}

// PostgreSQL stores a blank in the action columns of constraints that are not foreign keys, so
// pgraUnknown is the normal result for those and no sign of a bad row.
TPostgreSQLReferentialAction ReferentialActionFromCode(char Code) {
  using A = TPostgreSQLReferentialAction;
  switch (Code) {
  case 'a': return A::pgraNoAction;
  case 'r': return A::pgraRestrict;
  case 'c': return A::pgraCascade;
  case 'n': return A::pgraSetNull;
  case 'd': return A::pgraSetDefault;
  default: return A::pgraUnknown;
  }
}

// As with the actions, a constraint that is not a foreign key has a blank here and decodes to
// pgmkUnknown.
TPostgreSQLMatchKind MatchKindFromCode(char Code) {
  using M = TPostgreSQLMatchKind;
  switch (Code) {
  case 'f': return M::pgmkFull;
  case 'p': return M::pgmkPartial;
  case 's': return M::pgmkSimple;
  default: return M::pgmkUnknown;
  }
}

using IR = TPostgreSQLIndexRow;
// Expressions and operator classes are joined by chr(31), since an expression such as coalesce(a,
// b) has commas of its own. A default operator class is written as '' and not as NULL, because
// string_agg skips NULL and the later entries would move up: with a special class on the second of
// three key columns, the first and third entries are empty. In attribute_ordinals a 0 marks an
// expression. Ordinals and expressions cover INCLUDE columns as well, while options and operator
// classes exist for key columns alone, so those lists can be shorter.
static const TPostgreSQLCatalogColumns<IR> kIndexColumns = {
    {"oid", "i.indexrelid", &IR::Oid},
    {"relation_oid", "i.indrelid", &IR::RelationOid},
    {"parent_index_oid", "coalesce(pi.oid, 0::pg_catalog.oid)", &IR::ParentIndexOid},
    {"schema_name", "n.nspname", &IR::SchemaName},
    {"index_name", "ic.relname", &IR::Name},
    {"owner_name", "o.rolname", &IR::OwnerName},
    {"access_method", "am.amname", &IR::AccessMethod},
    {"tablespace_name", "coalesce(ts.spcname::pg_catalog.text, '')", &IR::TablespaceName},
    {"definition", "pg_catalog.pg_get_indexdef(i.indexrelid)", &IR::Definition},
    {"predicate", "coalesce(pg_catalog.pg_get_expr(i.indpred, i.indrelid, true), '')",
     &IR::Predicate},
    {"parent_index_schema", "coalesce(pn.nspname::pg_catalog.text, '')", &IR::ParentIndexSchema},
    {"parent_index_name", "coalesce(pi.relname::pg_catalog.text, '')", &IR::ParentIndexName},
    {"attribute_ordinals", "pg_catalog.array_to_string(i.indkey::pg_catalog.int2[], ',')",
     &IR::AttributeOrdinals},
    {"attribute_expressions",
     "coalesce((select pg_catalog.string_agg(pg_catalog.pg_get_indexdef(i.indexrelid, "
     "k.column_no, true), pg_catalog.chr(31) order by k.column_no) "
     "from pg_catalog.generate_series(1, i.indnatts::pg_catalog.int4) as k(column_no)), '')",
     &IR::AttributeExpressions},
    {"attribute_options", "pg_catalog.array_to_string(i.indoption::pg_catalog.int2[], ',')",
     &IR::AttributeOptions},
    {"attribute_operator_classes",
     "coalesce((select pg_catalog.string_agg(case when oc.opcdefault then '' "
     "when ocn.nspname = 'pg_catalog' then pg_catalog.quote_ident(oc.opcname) "
     "else pg_catalog.quote_ident(ocn.nspname) || '.' || pg_catalog.quote_ident(oc.opcname) "
     "end, pg_catalog.chr(31) order by k.column_no) "
     "from pg_catalog.unnest(i.indclass::pg_catalog.oid[]) with ordinality as "
     "k(opclass_oid, column_no) "
     "join pg_catalog.pg_opclass oc on oc.oid = k.opclass_oid "
     "join pg_catalog.pg_namespace ocn on ocn.oid = oc.opcnamespace), '')",
     &IR::AttributeOperatorClasses},
    {"relpersistence", "ic.relpersistence", &IR::PersistenceCode},
    {"indnatts", "i.indnatts::pg_catalog.int4", &IR::TotalAttributeCount},
    // Without INCLUDE columns every index column is a key column.
    {"indnkeyatts", "i.indnkeyatts::pg_catalog.int4", &IR::KeyAttributeCount,
     C::pgcIndexIncludeColumns, "i.indnatts::pg_catalog.int4"},
    {"indisunique", "i.indisunique", &IR::IsUnique},
    {"indisprimary", "i.indisprimary", &IR::IsPrimary},
    {"indisexclusion", "i.indisexclusion", &IR::IsExclusion},
    {"indimmediate", "i.indimmediate", &IR::IsImmediate},
    {"indisclustered", "i.indisclustered", &IR::IsClustered},
    {"indisvalid", "i.indisvalid", &IR::IsValid},
    {"indisready", "i.indisready", &IR::IsReady},
    {"indislive", "i.indislive", &IR::IsLive},
    {"indisreplident", "i.indisreplident", &IR::IsReplicaIdentity},
    {"nulls_not_distinct", "i.indnullsnotdistinct", &IR::NullsNotDistinct, C::pgcNullsNotDistinct,
     "false"},
    {"is_partitioned", "ic.relkind = 'I'", &IR::IsPartitioned},
    {"is_partition", "ic.relispartition", &IR::IsPartition},
};

std::string IndexCatalogQuery(TPostgreSQLCapabilitySet Capabilities) {
  // The schema is taken from the table, as an index always lives in the schema of its table. The
  // parent index, its schema and the tablespace come by left joins: an index that is no partition,
  // or one in the database's default tablespace (reltablespace 0), must keep its row, and the
  // column table turns the missing values into 0 or ''.
  return "select " + Columns::SelectList(kIndexColumns, Capabilities) +
         " from pg_catalog.pg_index i "
         "join pg_catalog.pg_class ic on ic.oid = i.indexrelid "
         "join pg_catalog.pg_class tc on tc.oid = i.indrelid "
         "join pg_catalog.pg_namespace n on n.oid = tc.relnamespace "
         "join pg_catalog.pg_roles o on o.oid = ic.relowner "
         "join pg_catalog.pg_am am on am.oid = ic.relam "
         "left join pg_catalog.pg_inherits inh on inh.inhrelid = ic.oid and ic.relispartition "
         "left join pg_catalog.pg_class pi on pi.oid = inh.inhparent "
         "left join pg_catalog.pg_namespace pn on pn.oid = pi.relnamespace "
         "left join pg_catalog.pg_tablespace ts on ts.oid = ic.reltablespace "
         "where " +
         SystemSchemaExclusion("n") + "order by i.indrelid, ic.relname, i.indexrelid";
}

TPostgreSQLIndexRow IndexRowFromResult(const TPostgreSQLResultRow& Row) {
  // No capability set is needed: a fallback changes the SQL expression, while the column's name
  // and member stay the same.
  return Columns::ReadRow(kIndexColumns, Row);
}

using QR = TPostgreSQLSequenceRow;
// A sequence that no column owns has no dependency row, so both owner columns fall back to 0. One
// owned by the third column of a table has that table's OID in owned_relation_oid and 3 in
// owned_column_ordinal, again an attribute number.
static const TPostgreSQLCatalogColumns<QR> kSequenceColumns = {
    {"oid", "s.seqrelid", &QR::Oid},
    {"type_oid", "s.seqtypid", &QR::TypeOid},
    {"owned_relation_oid", "coalesce(d.refobjid, 0::pg_catalog.oid)", &QR::OwnedRelationOid},
    {"schema_name", "n.nspname", &QR::SchemaName},
    {"sequence_name", "c.relname", &QR::Name},
    {"owner_name", "o.rolname", &QR::OwnerName},
    {"formatted_type", "pg_catalog.format_type(s.seqtypid, null)", &QR::FormattedType},
    {"seqstart", "s.seqstart", &QR::StartValue},
    {"seqincrement", "s.seqincrement", &QR::IncrementValue},
    {"seqmin", "s.seqmin", &QR::MinimumValue},
    {"seqmax", "s.seqmax", &QR::MaximumValue},
    {"seqcache", "s.seqcache", &QR::CacheSize},
    {"seqcycle", "s.seqcycle", &QR::Cycles},
    {"owned_column_ordinal", "coalesce(d.refobjsubid, 0)::pg_catalog.int4",
     &QR::OwnedColumnOrdinal},
};

std::string SequenceCatalogQuery() {
  // Ownership is found in pg_depend: deptype 'a' is a sequence tied by OWNED BY or serial, 'i' one
  // behind an identity column. The two class conditions are needed because OIDs are unique only
  // within one catalog, and refclassid also rules out dependencies on other things, such as the
  // schema. The left join keeps the sequences without an owner.
  return "select " + Columns::SelectList(kSequenceColumns) +
         " from pg_catalog.pg_sequence s "
         "join pg_catalog.pg_class c on c.oid = s.seqrelid "
         "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
         "join pg_catalog.pg_roles o on o.oid = c.relowner "
         "left join pg_catalog.pg_depend d on d.classid = 'pg_catalog.pg_class'::pg_catalog.regclass "
         "and d.objid = s.seqrelid and d.objsubid = 0 "
         "and d.refclassid = 'pg_catalog.pg_class'::pg_catalog.regclass "
         "and d.deptype in ('a', 'i') "
         "where " +
         SystemSchemaExclusion("n") + "order by n.nspname, c.relname, c.oid";
}

TPostgreSQLSequenceRow SequenceRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(kSequenceColumns, Row);
}

} // namespace PostgreSQL::StructureCatalog

} // namespace orv
