#include "model/postgres/pg_view_catalog.h"

#include "model/postgres/pg_catalog_sql.h"

#include "model/model_text.h"

namespace orv {

bool TPostgreSQLView::IsSupported() const {
  return (FKind == TPostgreSQLRelationKind::pgrkView ||
          FKind == TPostgreSQLRelationKind::pgrkMaterializedView) &&
         !ModelText::Trimmed(FDefinition).empty();
}

namespace PostgreSQL::ViewCatalog {

std::string ViewCatalogQuery() {
  return "select c.oid as relation_oid, n.nspname as schema_name, c.relname as view_name, "
         "o.rolname as owner_name, c.relkind, "
         "coalesce(pg_catalog.pg_get_viewdef(c.oid, true), '') as definition, "
         "c.relispopulated as is_populated, "
         "coalesce(pg_catalog.array_to_string(c.reloptions, ','), '') as view_options "
         "from pg_catalog.pg_class c "
         "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
         "join pg_catalog.pg_roles o on o.oid = c.relowner "
         "where c.relkind in ('v', 'm') and " +
         Sql::SystemSchemaClauses("n") + "order by n.nspname, c.relname, c.oid";
}

std::string ViewDependencyQuery() {
  return "select distinct rw.ev_class as referencing_relation_oid, "
         "d.refobjid as referenced_relation_oid "
         "from pg_catalog.pg_rewrite rw "
         "join pg_catalog.pg_depend d on d.classid = 'pg_catalog.pg_rewrite'::pg_catalog.regclass "
         "and d.objid = rw.oid and d.refclassid = 'pg_catalog.pg_class'::pg_catalog.regclass "
         "and d.deptype = 'n' "
         "join pg_catalog.pg_class v on v.oid = rw.ev_class "
         "join pg_catalog.pg_namespace vn on vn.oid = v.relnamespace "
         "join pg_catalog.pg_class rc on rc.oid = d.refobjid "
         "join pg_catalog.pg_namespace rn on rn.oid = rc.relnamespace "
         "where v.relkind in ('v', 'm') and rc.relkind in ('r', 'p', 'v', 'm') "
         "and rc.oid <> v.oid and " +
         Sql::SystemSchemaClauses("vn") + "and " + Sql::SystemSchemaClauses("rn") +
         "order by referencing_relation_oid, referenced_relation_oid";
}

TPostgreSQLViewRow ViewRowFromResult(const TPostgreSQLResultRow& Row) {
  TPostgreSQLViewRow r;
  r.RelationOid = Row.Oid("relation_oid");
  r.SchemaName = Row.Text("schema_name");
  r.Name = Row.Text("view_name");
  r.OwnerName = Row.Text("owner_name");
  r.KindCode = Row.Code("relkind");
  r.Definition = Row.Text("definition");
  r.IsPopulated = Row.Bool("is_populated");
  r.Options = Row.Text("view_options");
  return r;
}

TPostgreSQLViewDependencyRow ViewDependencyRowFromResult(const TPostgreSQLResultRow& Row) {
  return {Row.Oid("referencing_relation_oid"), Row.Oid("referenced_relation_oid")};
}

TPostgreSQLView ViewFromRow(const TPostgreSQLViewRow& Row) {
  return {Row.RelationOid,
          Row.SchemaName,
          Row.Name,
          Row.OwnerName,
          Catalog::RelationKindFromCode(Row.KindCode),
          Row.Definition,
          Row.IsPopulated,
          Row.Options};
}

} // namespace PostgreSQL::ViewCatalog

} // namespace orv
