// The helpers shared by the PostgreSQL statement builders, and the role, privilege and schema
// statements.

#include "script/postgres/pg_ddl_builders.h"

#include "script/postgres/pg_ddl_text.h"

#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_objects.h"

#include <array>
#include <string_view>

namespace orv::PostgreSQL::DDL {

using namespace Text;

// Scans left to right and never rescans inserted text, so a value that itself holds "%s" is copied
// as it stands. The first "%s" takes First and any later one takes Second. "Unsupported PostgreSQL
// %s privilege: %s" with "table" and "FOO" gives "Unsupported PostgreSQL table privilege: FOO".
std::string Text::FormatMessage(std::string_view Pattern, std::string_view First,
                                std::string_view Second) {
  std::string result;
  int used = 0;
  for (size_t pos = 0; pos < Pattern.size(); ++pos) {
    // The length test keeps the look-ahead inside Pattern; a lone "%" at the end is copied as
    // plain text.
    if (Pattern[pos] == '%' && pos + 1 < Pattern.size() && Pattern[pos + 1] == 's') {
      result += used++ == 0 ? First : Second;
      ++pos;
      continue;
    }
    result += Pattern[pos];
  }
  return result;
}

// Common exit for the builders that pass on a stored definition instead of composing one. Label
// only names the object in the error. The text goes through trimmed and otherwise unparsed, and
// gets a ";" only when it lacks one, so a definition already ending in ";" isn't terminated twice.
std::string TerminatedDefinitionSQL(const std::string& Definition, const std::string& Label) {
  const std::string text = TrimSQLText(Definition);
  if (text.empty())
    throw EPostgreSQLDDL(Label + " definition cannot be empty");
  if (text.find('\0') != std::string::npos)
    throw EPostgreSQLDDL(Label + " definition contains a null character");
  return Terminated(text);
}

// Roles.

static constexpr const char* kRoleNameEmpty = "PostgreSQL role name cannot be empty";

// Writes one keyword for each flag, the negative form included, so the statement doesn't depend on
// the server's defaults. Each keyword carries its own trailing blank, which lets CreateRoleSQL
// append CONNECTION LIMIT directly.
static std::string RoleAttributes(const TPostgreSQLModelRole& Role) {
  struct TAttribute {
    bool TPostgreSQLModelRole::*Field;
    const char* On;
    const char* Off;
  };
  static constexpr std::array<TAttribute, 7> kAttributes = {{
      {&TPostgreSQLModelRole::CanLogin, "LOGIN ", "NOLOGIN "},
      {&TPostgreSQLModelRole::SuperUser, "SUPERUSER ", "NOSUPERUSER "},
      {&TPostgreSQLModelRole::CreateDB, "CREATEDB ", "NOCREATEDB "},
      {&TPostgreSQLModelRole::CreateRole, "CREATEROLE ", "NOCREATEROLE "},
      {&TPostgreSQLModelRole::InheritPrivileges, "INHERIT ", "NOINHERIT "},
      {&TPostgreSQLModelRole::Replication, "REPLICATION ", "NOREPLICATION "},
      {&TPostgreSQLModelRole::BypassRLS, "BYPASSRLS ", "NOBYPASSRLS "},
  }};
  std::string text;
  // Field is a pointer to member: attribute.Field is resolved first, then applied to Role. A new
  // flag needs only a new row in the table and the matching array size.
  for (const TAttribute& attribute : kAttributes)
    text += Role.*attribute.Field ? attribute.On : attribute.Off;
  return text;
}

// Returns one CREATE ROLE statement, followed by one GRANT for each role listed in MemberOf. The
// grants come last because the new role must exist before it can become a member.
std::string CreateRoleSQL(const TPostgreSQLModelRole* ARole) {
  if (!ARole || IsBlank(ARole->GetName()))
    throw EPostgreSQLDDL(kRoleNameEmpty);
  const TPostgreSQLModelRole& role = *ARole;
  const std::string name = Q(role.GetName());
  std::string text = "CREATE ROLE " + name + " WITH " + RoleAttributes(role);
  text += "CONNECTION LIMIT " + std::to_string(role.ConnectionLimit);
  // A blank ValidUntil leaves the clause out, and PostgreSQL then sets no password expiry.
  if (!IsBlank(role.ValidUntil))
    text += " VALID UNTIL " + QuoteLiteral(role.ValidUntil);
  text += ";";
  const std::string& members = role.MemberOf;
  size_t start = 0;
  // The "<=" admits one last pass with start at the end, where substr still returns an empty
  // string instead of throwing. For "a," the first pass takes "a" and moves start to 2; the second
  // finds an empty piece, skips it and moves start to 3, which ends the loop.
  while (start <= members.size() && !IsBlank(members)) {
    size_t comma = members.find(',', start);
    if (comma == std::string::npos)
      comma = members.size();
    const std::string piece = TrimSQLText(members.substr(start, comma - start));
    if (!piece.empty())
      text += kCRLF + ("GRANT " + Q(piece) + " TO " + name + ";");
    start = comma + 1;
  }
  return text;
}

std::string DropRoleSQL(const TPostgreSQLModelRole* ARole) {
  if (!ARole || IsBlank(ARole->GetName()))
    throw EPostgreSQLDDL(kRoleNameEmpty);
  return "DROP ROLE " + Q(ARole->GetName()) + ";";
}

// Privileges.

static constexpr int32_t kWithGrantOption = 204;

// Kinds are matched by exact spelling. Columns and views use the TABLE keyword because that is
// PostgreSQL's grammar; the column name itself is added by PrivilegeClause, next to the privilege.
TGrantTarget GrantTargetSQL(const TPostgreSQLModelGrant& AGrant) {
  const std::string& kind = AGrant.ObjectKind;
  if (kind == "schema")
    return {"SCHEMA", Q(AGrant.SchemaName)};
  if (kind == "table" || kind == "column" || kind == "view" || kind == "materialized-view")
    return {"TABLE", QualifiedNameSQL(AGrant.SchemaName, AGrant.ObjectName)};
  if (kind == "sequence")
    return {"SEQUENCE", QualifiedNameSQL(AGrant.SchemaName, AGrant.ObjectName)};
  if ((kind == "function" || kind == "procedure") &&
      AGrant.IdentityArguments.find('\0') != std::string::npos)
    throw EPostgreSQLDDL("PostgreSQL routine identity arguments cannot contain a zero byte");
  // The argument list is part of the target because overloaded routines share a name. It is
  // inserted unquoted, being a list of types and not one identifier.
  if (kind == "function" || kind == "procedure")
    return {kind == "function" ? "FUNCTION" : "PROCEDURE",
            QualifiedNameSQL(AGrant.SchemaName, AGrant.ObjectName) + "(" +
                AGrant.IdentityArguments + ")"};
  if (kind == "type")
    return {"TYPE", QualifiedNameSQL(AGrant.SchemaName, AGrant.ObjectName)};
  throw EPostgreSQLDDL("Unsupported PostgreSQL grant object kind: " + kind);
}

/// The privileges an object kind allows, each framed by blanks for a whole-word match.
static std::string_view AllowedPrivileges(const std::string& Kind) {
  if (Kind == "column")
    return " SELECT INSERT UPDATE REFERENCES ";
  if (Kind == "table" || Kind == "view" || Kind == "materialized-view")
    return " SELECT INSERT UPDATE DELETE TRUNCATE REFERENCES TRIGGER MAINTAIN ";
  if (Kind == "sequence")
    return " USAGE SELECT UPDATE ";
  if (Kind == "schema")
    return " CREATE USAGE ";
  if (Kind == "function" || Kind == "procedure")
    return " EXECUTE ";
  if (Kind == "type")
    return " USAGE ";
  // An unknown kind yields an empty list, in which no privilege can be found, so GrantPrivilegeSQL
  // refuses them all.
  return {};
}

// Returns the privilege trimmed and in upper case, so " select " becomes "SELECT", while the error
// message shows the stored spelling.
std::string GrantPrivilegeSQL(const TPostgreSQLModelGrant& AGrant) {
  const std::string privilege = UpperCaseAscii(TrimSQLText(AGrant.PrivilegeName));
  if (privilege.empty())
    throw EPostgreSQLDDL("PostgreSQL grant privilege cannot be empty");
  // Needed beside the list search: "SELECT INSERT" framed by blanks does occur in the table list
  // and would otherwise pass as one privilege.
  const bool plain_word = privilege.find_first_of(" \t\r\n") == std::string::npos;
  if (!plain_word ||
      AllowedPrivileges(AGrant.ObjectKind).find(" " + privilege + " ") == std::string_view::npos)
    throw EPostgreSQLDDL(FormatMessage("Unsupported PostgreSQL %s privilege: %s", AGrant.ObjectKind,
                                       AGrant.PrivilegeName));
  if (!AGrant.Column.empty() && AGrant.ObjectKind != "column")
    throw EPostgreSQLDDL("PostgreSQL column privilege requires a column grant");
  return privilege;
}

// PUBLIC must stay unquoted, since it is a keyword for all roles; in quotes it would be read as a
// role name.
std::string GranteeSQL(const std::string& AGrantee) {
  const std::string grantee = TrimSQLText(AGrantee);
  if (SameText(grantee, "PUBLIC"))
    return "PUBLIC";
  return Q(grantee);
}

// Builds the part GRANT and REVOKE share, without the final ";", so that GrantSQL can still append
// its option. The target is resolved first, so an unsupported object kind is reported before a bad
// privilege.
static std::string PrivilegeClause(const TPostgreSQLModelGrant& Grant, const char* Verb,
                                   const char* Direction) {
  const TGrantTarget target = GrantTargetSQL(Grant);
  std::string text = std::string(Verb) + " " + GrantPrivilegeSQL(Grant);
  if (!Grant.Column.empty())
    text += " (" + Q(Grant.Column) + ")";
  text += " ON " + target.Keyword + " " + target.Target + " " + Direction + " " +
          GranteeSQL(Grant.User);
  return text;
}

std::string GrantSQL(const TPostgreSQLModelGrant* AGrant) {
  if (!AGrant)
    throw EPostgreSQLDDL("PostgreSQL grant cannot be nil");
  std::string text = PrivilegeClause(*AGrant, "GRANT", "TO");
  if (AGrant->ProtectType == kWithGrantOption)
    text += " WITH GRANT OPTION";
  return text + ";";
}

// ProtectType plays no part here: a plain REVOKE in PostgreSQL withdraws the privilege together
// with its grant option.
std::string RevokeSQL(const TPostgreSQLModelGrant* AGrant) {
  if (!AGrant)
    throw EPostgreSQLDDL("PostgreSQL grant cannot be nil");
  return PrivilegeClause(*AGrant, "REVOKE", "FROM") + ";";
}

// Schemas.

std::string CreateSchemaSQL(const std::string& ASchema) { return "CREATE SCHEMA " + Q(ASchema) + ";"; }

// Without CASCADE, PostgreSQL applies RESTRICT and refuses to drop a schema that still holds
// objects.
std::string DropSchemaSQL(const std::string& ASchema, TPostgreSQLCascade ACascade) {
  return "DROP SCHEMA " + Q(ASchema) +
         (ACascade == TPostgreSQLCascade::pgcCascade ? " CASCADE" : "") + ";";
}

// ATargetSchema is the name the schema has when the statement runs, and ASourceSchema the name it
// receives. Swapping the arguments would reverse the rename.
std::string RenameSchemaSQL(const std::string& ATargetSchema, const std::string& ASourceSchema) {
  RequireText(ATargetSchema, "PostgreSQL target schema name");
  RequireText(ASourceSchema, "PostgreSQL source schema name");
  return "ALTER SCHEMA " + Q(ATargetSchema) + " RENAME TO " + Q(ASourceSchema) + ";";
}

std::string AlterSchemaOwnerSQL(const std::string& ASchema, const std::string& AOwner) {
  RequireText(ASchema, "PostgreSQL schema name");
  RequireText(AOwner, "PostgreSQL schema owner");
  return "ALTER SCHEMA " + Q(ASchema) + " OWNER TO " + Q(AOwner) + ";";
}

} // namespace orv::PostgreSQL::DDL
