/*
 * Builds two queries, one for views and materialized views and one for the relations their rewrite
 * rules read, and maps the result rows to structs. Each query shares its column table with the
 * matching row reader, so a column is added or changed in one place. ViewFromRow adds the decoded
 * kind, on which IsSupported depends.
 */
#include "model/postgres/pg_view_catalog.h"

#include "model/postgres/pg_catalog_columns.h"
#include "model/postgres/pg_catalog_sql.h"

#include "model/model_text.h"

namespace orv {

// The query turns a missing view text into '', so such a view is still read but counts as
// unsupported here.
bool TPostgreSQLView::IsSupported() const {
  return (Kind == TPostgreSQLRelationKind::pgrkView ||
          Kind == TPostgreSQLRelationKind::pgrkMaterializedView) &&
         !ModelText::Trimmed(Definition).empty();
}

namespace PostgreSQL::ViewCatalog {

using R = TPostgreSQLViewRow;
// reloptions is null for a view without options, hence the coalesce; several options are joined as
// in security_barrier=true,check_option=local.
static const TPostgreSQLCatalogColumns<R> kColumns = {
    {"relation_oid", "c.oid", &R::RelationOid},
    {"schema_name", "n.nspname", &R::SchemaName},
    {"view_name", "c.relname", &R::Name},
    {"owner_name", "o.rolname", &R::OwnerName},
    {"relkind", "c.relkind", &R::KindCode},
    {"definition", "coalesce(pg_catalog.pg_get_viewdef(c.oid, true), '')", &R::Definition},
    {"is_populated", "c.relispopulated", &R::IsPopulated},
    {"view_options", "coalesce(pg_catalog.array_to_string(c.reloptions, ','), '')", &R::Options},
};

using D = TPostgreSQLViewDependencyRow;
static const TPostgreSQLCatalogColumns<D> kDependencyColumns = {
    {"referencing_relation_oid", "rw.ev_class", &D::ReferencingRelationOid},
    {"referenced_relation_oid", "d.refobjid", &D::ReferencedRelationOid},
};

std::string ViewCatalogQuery() {
  return "select " + Columns::SelectList(kColumns) +
         " from pg_catalog.pg_class c "
         "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
         "join pg_catalog.pg_roles o on o.oid = c.relowner "
         "where c.relkind in ('v', 'm') and " +
         Sql::SystemSchemaClauses("n") + "order by n.nspname, c.relname, c.oid";
}

// The server records a view's dependencies on its rewrite rule, so the path runs from the rule to
// the view through ev_class. One relation can appear once per column used, which distinct folds
// into one row, and the rule's link to its own view is dropped by the oid test. With distinct, the
// sort may use only selected columns, so it names their aliases.
std::string ViewDependencyQuery() {
  return "select distinct " + Columns::SelectList(kDependencyColumns) +
         " from pg_catalog.pg_rewrite rw "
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
  return Columns::ReadRow(kColumns, Row);
}

TPostgreSQLViewDependencyRow ViewDependencyRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(kDependencyColumns, Row);
}

TPostgreSQLView ViewFromRow(TPostgreSQLViewRow Row) {
  auto view = Columns::Embedded<TPostgreSQLView>(std::move(Row));
  // Reads the code from view, because Row has been moved from.
  view.Kind = Catalog::RelationKindFromCode(view.KindCode);
  return view;
}

} // namespace PostgreSQL::ViewCatalog

} // namespace orv
