#include "model/postgres/pg_role_catalog.h"

#include "model/postgres/pg_catalog_columns.h"
#include "model/postgres/pg_catalog_sql.h"

namespace orv {

namespace PostgreSQL::RoleCatalog {

using R = TPostgreSQLRoleRow;
static const TPostgreSQLCatalogColumns<R> kColumns = {
    {"oid", "r.oid", &R::Oid},
    {"role_name", "r.rolname", &R::Name},
    {"rolcanlogin", "r.rolcanlogin", &R::CanLogin},
    {"rolsuper", "r.rolsuper", &R::SuperUser},
    {"rolcreatedb", "r.rolcreatedb", &R::CreateDB},
    {"rolcreaterole", "r.rolcreaterole", &R::CreateRole},
    {"rolinherit", "r.rolinherit", &R::InheritPrivileges},
    {"rolreplication", "r.rolreplication", &R::Replication},
    {"rolbypassrls", "r.rolbypassrls", &R::BypassRLS},
    {"rolconnlimit", "r.rolconnlimit", &R::ConnectionLimit},
    // The expiry is written in UTC so that the text does not depend on the session's time
    // zone or date style.
    {"valid_until",
     "case when r.rolvaliduntil is null then '' "
     "when pg_catalog.isfinite(r.rolvaliduntil) then pg_catalog.to_char(r.rolvaliduntil "
     "at time zone 'UTC', 'YYYY-MM-DD HH24:MI:SS') || '+00' "
     "else r.rolvaliduntil::pg_catalog.text end",
     &R::ValidUntil},
    {"member_of",
     "coalesce((select pg_catalog.string_agg(g.rolname, ',' order by g.rolname) "
     "from pg_catalog.pg_auth_members m join pg_catalog.pg_roles g on g.oid = m.roleid "
     "where m.member = r.oid), '')",
     &R::MemberOf},
};

std::string RoleCatalogQuery() {
  return "select " + Columns::SelectList(kColumns) +
         " from pg_catalog.pg_roles r "
         "where not pg_catalog.starts_with(r.rolname, 'pg_') "
         "order by r.rolname, r.oid";
}

TPostgreSQLRoleRow RoleRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(kColumns, Row);
}

TPostgreSQLRole RoleFromRow(TPostgreSQLRoleRow Row) {
  return Row;
}

} // namespace PostgreSQL::RoleCatalog

namespace PostgreSQL::GrantCatalog {

namespace {

/// The shared tail of one privilege source: the exploded entries of AclExpr, the owner's own
/// left out. A NULL list stands for the object kind's default privileges (Kind, as acldefault
/// takes it: those of the owner and, for routines and types, of PUBLIC); empty Kind keeps a
/// NULL list empty, as a column's is. The owner's own rights go with the object and its owner,
/// never with a grant: a script that revoked them would lock the owner out.
std::string Explode(const std::string& AclExpr, const std::string& Kind, const std::string& OwnerExpr) {
  const std::string acl =
      Kind.empty() ? AclExpr : "coalesce(" + AclExpr + ", pg_catalog.acldefault(" + Kind + ", " + OwnerExpr + "))";
  return " cross join lateral pg_catalog.aclexplode(" + acl + ") x ";
}

/// The clause that leaves the owner's own entries out, for the start of a where clause.
std::string NotOwner(const std::string& OwnerExpr) { return " x.grantee <> " + OwnerExpr + " and "; }

const std::string kEntryColumns = "x.grantor, x.grantee, x.privilege_type, x.is_grantable ";

} // namespace

std::string GrantCatalogQuery() {
  const std::string relations =
      "select case c.relkind when 'S' then 'sequence' when 'v' then 'view' "
      "when 'm' then 'materialized-view' else 'table' end as object_kind, "
      "n.nspname::pg_catalog.text as schema_name, c.relname::pg_catalog.text as object_name, "
      "''::pg_catalog.text as identity_arguments, ''::pg_catalog.text as column_name, " +
      kEntryColumns +
      "from pg_catalog.pg_class c join pg_catalog.pg_namespace n on n.oid = c.relnamespace" +
      Explode("c.relacl", "case c.relkind when 'S' then 's' else 'r' end::\"char\"", "c.relowner") +
      "where" + NotOwner("c.relowner") + "c.relkind in ('r', 'p', 'v', 'm', 'S') and " +
      Sql::SystemSchemaClauses("n") + "and " +
      Sql::NotExtensionMember("pg_class", "c.oid", "'e', 'i'");
  const std::string columns =
      "select 'column', n.nspname::pg_catalog.text, c.relname::pg_catalog.text, '', "
      "a.attname::pg_catalog.text, " +
      kEntryColumns +
      "from pg_catalog.pg_attribute a join pg_catalog.pg_class c on c.oid = a.attrelid "
      "join pg_catalog.pg_namespace n on n.oid = c.relnamespace" +
      Explode("a.attacl", "", "c.relowner") + "where" + NotOwner("c.relowner") +
      "a.attnum > 0 and not a.attisdropped and c.relkind in ('r', 'p', 'v', 'm') and " +
      Sql::SystemSchemaClauses("n") + "and " +
      Sql::NotExtensionMember("pg_class", "c.oid", "'e', 'i'");
  const std::string schemas =
      "select 'schema', n.nspname::pg_catalog.text, n.nspname::pg_catalog.text, '', '', " +
      kEntryColumns + "from pg_catalog.pg_namespace n" + Explode("n.nspacl", "'n'", "n.nspowner") + "where" +
      NotOwner("n.nspowner") +
      Sql::SystemSchemaClauses("n");
  const std::string routines =
      "select case p.prokind when 'p' then 'procedure' else 'function' end, "
      "n.nspname::pg_catalog.text, p.proname::pg_catalog.text, "
      "pg_catalog.pg_get_function_identity_arguments(p.oid), '', " +
      kEntryColumns +
      "from pg_catalog.pg_proc p join pg_catalog.pg_namespace n on n.oid = p.pronamespace" +
      Explode("p.proacl", "'f'", "p.proowner") + "where" + NotOwner("p.proowner") +
      "p.prokind in ('f', 'p') and " +
      Sql::SystemSchemaClauses("n") + "and " +
      Sql::NotExtensionMember("pg_proc", "p.oid", "'e', 'i'");
  const std::string types =
      "select 'type', n.nspname::pg_catalog.text, t.typname::pg_catalog.text, '', '', " +
      kEntryColumns +
      "from pg_catalog.pg_type t join pg_catalog.pg_namespace n on n.oid = t.typnamespace" +
      Explode("t.typacl", "'T'", "t.typowner") + "where" + NotOwner("t.typowner") +
      "t.typelem = 0 and (t.typrelid = 0 or exists (select 1 from pg_catalog.pg_class r where r.oid = "
      "t.typrelid and r.relkind = 'c')) and " + Sql::SystemSchemaClauses("n") + "and " +
      Sql::NotExtensionMember("pg_type", "t.oid", "'e', 'i'");
  // Ordered byte-wise ("C"), so that the order does not depend on the database's collation.
  return "with acl as (" + relations + " union all " + columns + " union all " + schemas +
         " union all " + routines + " union all " + types +
         "), named as (select acl.object_kind, acl.schema_name, acl.object_name, "
         "acl.identity_arguments, acl.column_name, "
         "coalesce(gr.rolname::pg_catalog.text, '') as grantor_name, "
         "case when acl.grantee = 0 then 'PUBLIC' "
         "else coalesce(ge.rolname::pg_catalog.text, '') end as grantee_name, "
         "acl.privilege_type, acl.is_grantable "
         "from acl left join pg_catalog.pg_roles gr on gr.oid = acl.grantor "
         "left join pg_catalog.pg_roles ge on ge.oid = acl.grantee) "
         "select * from named "
         "order by object_kind collate \"C\", schema_name collate \"C\", "
         "object_name collate \"C\", identity_arguments collate \"C\", "
         "column_name collate \"C\", grantee_name collate \"C\", "
         "privilege_type collate \"C\", is_grantable";
}

// The privilege sources are united under these names, so the outer query selects them all.
using G = TPostgreSQLGrantRow;
static const TPostgreSQLCatalogColumns<G> kGrantColumns = {
    {"object_kind", "", &G::ObjectKind},
    {"schema_name", "", &G::SchemaName},
    {"object_name", "", &G::ObjectName},
    {"identity_arguments", "", &G::IdentityArguments},
    {"column_name", "", &G::ColumnName},
    {"grantor_name", "", &G::GrantorName},
    {"grantee_name", "", &G::GranteeName},
    {"privilege_type", "", &G::PrivilegeName},
    {"is_grantable", "", &G::Grantable},
};

TPostgreSQLGrantRow GrantRowFromResult(const TPostgreSQLResultRow& Row) {
  return Columns::ReadRow(kGrantColumns, Row);
}

TPostgreSQLGrant GrantFromRow(TPostgreSQLGrantRow Row) {
  return Row;
}

} // namespace PostgreSQL::GrantCatalog

} // namespace orv
