#include "model/postgres/pg_structure_catalog.h"

#include "model/postgres/pg_catalog_sql.h"

namespace orv {

using C = TPostgreSQLCapability;

bool TPostgreSQLConstraint::IsSupported() const {
  return Kind != TPostgreSQLConstraintKind::pgckUnknown && !Definition.empty();
}

namespace PostgreSQL::StructureCatalog {

std::string SystemSchemaExclusion(const std::string& Alias) {
  return Sql::SystemSchemaClauses(Alias);
}

std::string ConstraintCatalogQuery() {
  return "select con.oid, con.conrelid as relation_oid, con.confrelid, con.conindid, "
         "con.conparentid, con.conname, "
         "coalesce(pg_catalog.pg_get_constraintdef(con.oid, false), '') as definition, "
         "coalesce(pg_catalog.array_to_string(con.conkey, ','), '') as column_ordinals, "
         "coalesce(pg_catalog.array_to_string(con.confkey, ','), '') as "
         "referenced_column_ordinals, "
         "con.contype, con.confupdtype, con.confdeltype, con.confmatchtype, "
         "con.condeferrable, con.condeferred, con.convalidated, con.conislocal, "
         "con.connoinherit, con.coninhcount::pg_catalog.int4 as coninhcount "
         "from pg_catalog.pg_constraint con "
         "join pg_catalog.pg_class c on c.oid = con.conrelid "
         "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
         "where con.conrelid <> 0 and " +
         SystemSchemaExclusion("n") + "order by con.conrelid, con.conname, con.oid";
}

TPostgreSQLConstraintRow ConstraintRowFromResult(const TPostgreSQLResultRow& Row) {
  TPostgreSQLConstraintRow r;
  r.Oid = Row.Oid("oid");
  r.RelationOid = Row.Oid("relation_oid");
  r.ReferencedRelationOid = Row.Oid("confrelid");
  r.SupportingIndexOid = Row.Oid("conindid");
  r.ParentConstraintOid = Row.Oid("conparentid");
  r.Name = Row.Text("conname");
  r.Definition = Row.Text("definition");
  r.ColumnOrdinals = Row.Text("column_ordinals");
  r.ReferencedColumnOrdinals = Row.Text("referenced_column_ordinals");
  r.KindCode = Row.Code("contype");
  r.UpdateActionCode = Row.Code("confupdtype");
  r.DeleteActionCode = Row.Code("confdeltype");
  r.MatchCode = Row.Code("confmatchtype");
  r.IsDeferrable = Row.Bool("condeferrable");
  r.IsInitiallyDeferred = Row.Bool("condeferred");
  r.IsValidated = Row.Bool("convalidated");
  r.IsLocal = Row.Bool("conislocal");
  r.NoInherit = Row.Bool("connoinherit");
  r.InheritedCount = Row.Int32("coninhcount");
  return r;
}

TPostgreSQLConstraint ConstraintFromRow(const TPostgreSQLConstraintRow& Row) {
  TPostgreSQLConstraint c;
  c.Oid = Row.Oid;
  c.RelationOid = Row.RelationOid;
  c.ReferencedRelationOid = Row.ReferencedRelationOid;
  c.SupportingIndexOid = Row.SupportingIndexOid;
  c.ParentConstraintOid = Row.ParentConstraintOid;
  c.Name = Row.Name;
  c.Definition = Row.Definition;
  c.ColumnOrdinals = Row.ColumnOrdinals;
  c.ReferencedColumnOrdinals = Row.ReferencedColumnOrdinals;
  c.Kind = ConstraintKindFromCode(Row.KindCode);
  c.UpdateAction = ReferentialActionFromCode(Row.UpdateActionCode);
  c.DeleteAction = ReferentialActionFromCode(Row.DeleteActionCode);
  c.MatchKind = MatchKindFromCode(Row.MatchCode);
  c.IsDeferrable = Row.IsDeferrable;
  c.IsInitiallyDeferred = Row.IsInitiallyDeferred;
  c.IsValidated = Row.IsValidated;
  c.IsLocal = Row.IsLocal;
  c.NoInherit = Row.NoInherit;
  c.InheritedCount = Row.InheritedCount;
  return c;
}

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

TPostgreSQLMatchKind MatchKindFromCode(char Code) {
  using M = TPostgreSQLMatchKind;
  switch (Code) {
  case 'f': return M::pgmkFull;
  case 'p': return M::pgmkPartial;
  case 's': return M::pgmkSimple;
  default: return M::pgmkUnknown;
  }
}

std::string IndexCatalogQuery(TPostgreSQLCapabilitySet Capabilities) {
  // Without INCLUDE columns every index column is a key column.
  const std::string key_count = Capabilities.Contains(C::pgcIndexIncludeColumns)
                                    ? "i.indnkeyatts::pg_catalog.int4"
                                    : "i.indnatts::pg_catalog.int4";
  const std::string nulls_not_distinct =
      Capabilities.Contains(C::pgcNullsNotDistinct) ? "i.indnullsnotdistinct" : "false";
  return "select i.indexrelid as oid, i.indrelid as relation_oid, "
         "coalesce(pi.oid, 0::pg_catalog.oid) as parent_index_oid, "
         "n.nspname as schema_name, ic.relname as index_name, o.rolname as owner_name, "
         "am.amname as access_method, "
         "coalesce(ts.spcname::pg_catalog.text, '') as tablespace_name, "
         "pg_catalog.pg_get_indexdef(i.indexrelid) as definition, "
         "coalesce(pg_catalog.pg_get_expr(i.indpred, i.indrelid, true), '') as predicate, "
         "coalesce(pn.nspname::pg_catalog.text, '') as parent_index_schema, "
         "coalesce(pi.relname::pg_catalog.text, '') as parent_index_name, "
         "pg_catalog.array_to_string(i.indkey::pg_catalog.int2[], ',') as attribute_ordinals, "
         "coalesce((select pg_catalog.string_agg(pg_catalog.pg_get_indexdef(i.indexrelid, "
         "k.column_no, true), pg_catalog.chr(31) order by k.column_no) "
         "from pg_catalog.generate_series(1, i.indnatts::pg_catalog.int4) as k(column_no)), '') "
         "as attribute_expressions, "
         "pg_catalog.array_to_string(i.indoption::pg_catalog.int2[], ',') as attribute_options, "
         "coalesce((select pg_catalog.string_agg(case when oc.opcdefault then '' "
         "when ocn.nspname = 'pg_catalog' then pg_catalog.quote_ident(oc.opcname) "
         "else pg_catalog.quote_ident(ocn.nspname) || '.' || pg_catalog.quote_ident(oc.opcname) "
         "end, pg_catalog.chr(31) order by k.column_no) "
         "from pg_catalog.unnest(i.indclass::pg_catalog.oid[]) with ordinality as "
         "k(opclass_oid, column_no) "
         "join pg_catalog.pg_opclass oc on oc.oid = k.opclass_oid "
         "join pg_catalog.pg_namespace ocn on ocn.oid = oc.opcnamespace), '') "
         "as attribute_operator_classes, "
         "ic.relpersistence, i.indnatts::pg_catalog.int4 as indnatts, " +
         key_count +
         " as indnkeyatts, "
         "i.indisunique, i.indisprimary, i.indisexclusion, i.indimmediate, i.indisclustered, "
         "i.indisvalid, i.indisready, i.indislive, i.indisreplident, " +
         nulls_not_distinct +
         " as nulls_not_distinct, "
         "ic.relkind = 'I' as is_partitioned, ic.relispartition as is_partition "
         "from pg_catalog.pg_index i "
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
  TPostgreSQLIndexRow r;
  r.Oid = Row.Oid("oid");
  r.RelationOid = Row.Oid("relation_oid");
  r.ParentIndexOid = Row.Oid("parent_index_oid");
  r.SchemaName = Row.Text("schema_name");
  r.Name = Row.Text("index_name");
  r.OwnerName = Row.Text("owner_name");
  r.AccessMethod = Row.Text("access_method");
  r.TablespaceName = Row.Text("tablespace_name");
  r.Definition = Row.Text("definition");
  r.Predicate = Row.Text("predicate");
  r.ParentIndexSchema = Row.Text("parent_index_schema");
  r.ParentIndexName = Row.Text("parent_index_name");
  r.AttributeOrdinals = Row.Text("attribute_ordinals");
  r.AttributeExpressions = Row.Text("attribute_expressions");
  r.AttributeOptions = Row.Text("attribute_options");
  r.AttributeOperatorClasses = Row.Text("attribute_operator_classes");
  r.PersistenceCode = Row.Code("relpersistence");
  r.TotalAttributeCount = Row.Int32("indnatts");
  r.KeyAttributeCount = Row.Int32("indnkeyatts");
  r.IsUnique = Row.Bool("indisunique");
  r.IsPrimary = Row.Bool("indisprimary");
  r.IsExclusion = Row.Bool("indisexclusion");
  r.IsImmediate = Row.Bool("indimmediate");
  r.IsClustered = Row.Bool("indisclustered");
  r.IsValid = Row.Bool("indisvalid");
  r.IsReady = Row.Bool("indisready");
  r.IsLive = Row.Bool("indislive");
  r.IsReplicaIdentity = Row.Bool("indisreplident");
  r.NullsNotDistinct = Row.Bool("nulls_not_distinct");
  r.IsPartitioned = Row.Bool("is_partitioned");
  r.IsPartition = Row.Bool("is_partition");
  return r;
}

std::string SequenceCatalogQuery() {
  return "select s.seqrelid as oid, s.seqtypid as type_oid, "
         "coalesce(d.refobjid, 0::pg_catalog.oid) as owned_relation_oid, "
         "n.nspname as schema_name, c.relname as sequence_name, o.rolname as owner_name, "
         "pg_catalog.format_type(s.seqtypid, null) as formatted_type, "
         "s.seqstart, s.seqincrement, s.seqmin, s.seqmax, s.seqcache, s.seqcycle, "
         "coalesce(d.refobjsubid, 0)::pg_catalog.int4 as owned_column_ordinal "
         "from pg_catalog.pg_sequence s "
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
  TPostgreSQLSequenceRow r;
  r.Oid = Row.Oid("oid");
  r.TypeOid = Row.Oid("type_oid");
  r.OwnedRelationOid = Row.Oid("owned_relation_oid");
  r.SchemaName = Row.Text("schema_name");
  r.Name = Row.Text("sequence_name");
  r.OwnerName = Row.Text("owner_name");
  r.FormattedType = Row.Text("formatted_type");
  r.StartValue = Row.Int64("seqstart");
  r.IncrementValue = Row.Int64("seqincrement");
  r.MinimumValue = Row.Int64("seqmin");
  r.MaximumValue = Row.Int64("seqmax");
  r.CacheSize = Row.Int64("seqcache");
  r.Cycles = Row.Bool("seqcycle");
  r.OwnedColumnOrdinal = Row.Int32("owned_column_ordinal");
  return r;
}

} // namespace PostgreSQL::StructureCatalog

} // namespace orv
