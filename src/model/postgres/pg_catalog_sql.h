#pragma once
// SQL fragments that every PostgreSQL catalog query shares: the system-schema filter, the
// extension-member filter and qualified-name rendering done by the server.

#include <string>

namespace orv::PostgreSQL::Sql {

/// The predicate that leaves out the server's own schemas for the namespace alias Alias (a
/// plain lower-case SQL alias of this code, never a user value; anything else throws
/// std::invalid_argument).
std::string SystemSchemaClauses(const std::string& Alias);

/// "not exists" a pg_depend row making the whole object OidExpr of catalog Catalog (for example
/// "pg_proc") a member of an extension or a part of another object: DepTypes is the SQL list of
/// dependency types, "'e'" or "'e', 'i'". Dependencies of the object's columns do not count.
std::string NotExtensionMember(const std::string& Catalog, const std::string& OidExpr,
                               const std::string& DepTypes);

/// quote_ident(schema) || '.' || quote_ident(name) for the two SQL expressions.
std::string QuotedName(const std::string& SchemaExpr, const std::string& NameExpr);

/// The server's qualified, quoted name of the pg_proc row whose oid is OidExpr, or NULL when
/// OidExpr is 0.
std::string FunctionNameByOid(const std::string& OidExpr);

} // namespace orv::PostgreSQL::Sql
