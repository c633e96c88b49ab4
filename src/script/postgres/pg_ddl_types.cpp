// The PostgreSQL statements about user types (domains, enums, composite and range types),
// extensions, row-level security policies and the row-security switches of tables.

#include "script/postgres/pg_ddl_builders.h"

#include "script/postgres/pg_ddl_text.h"

#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_type.h"

namespace orv::PostgreSQL::DDL {

using namespace Text;

// Gives the builders a reference after a single null check; ParameterName ends up in the
// exception, so it should follow any renaming of the parameter.
template <class T> static const T& RequireArgument(const T* AObject, const char* ParameterName) {
  if (!AObject)
    throw EArgumentNilException(ParameterName);
  return *AObject;
}

static std::string CascadeClause(TPostgreSQLCascade ACascade) {
  return ACascade == TPostgreSQLCascade::pgcCascade ? " CASCADE" : "";
}

// Types.

static bool IsKind(const TPostgreSQLModelType& Type, const char* Kind) {
  return SameText(Type.TypeKind, Kind);
}

static std::string TypeName(const TPostgreSQLModelType& Type) {
  return QualifiedNameSQL(Type.GetOwner(), Type.GetName());
}

// Only domains have a keyword of their own; enums, composites and ranges all go by TYPE.
// PostgreSQL's DOMAIN statements refuse a type that isn't a domain, so the choice follows
// TypeKind.
static std::string TypeKeyword(const TPostgreSQLModelType& Type) {
  return IsKind(Type, "domain") ? "DOMAIN" : "TYPE";
}

/// The type argument, refused with Message unless it is of Kind.
static const TPostgreSQLModelType& RequireKind(const TPostgreSQLModelType* AType, const char* Kind,
                                               const char* Message) {
  // A null type throws EArgumentNilException before the kind is looked at; a type of the wrong
  // kind throws EPostgreSQLDDL with the caller's Message. Builders for one kind of type call this
  // first, so no text is built for the wrong one.
  const auto& type = RequireArgument(AType, "AType");
  if (!IsKind(type, Kind))
    throw EPostgreSQLDDL(Message);
  return type;
}

std::string CreateTypeSQL(const TPostgreSQLModelType* AType) {
  const auto& type = RequireArgument(AType, "AType");
  // Serves every kind of type, because the whole statement comes from the model and is only
  // trimmed and terminated.
  return TerminatedDefinitionSQL(type.TypeDefinition(), "PostgreSQL type " + type.DisplayName());
}

std::string DropTypeSQL(const TPostgreSQLModelType* AType, TPostgreSQLCascade ACascade) {
  const auto& type = RequireArgument(AType, "AType");
  return "DROP " + TypeKeyword(type) + " " + TypeName(type) + CascadeClause(ACascade) + ";";
}

// Takes the new owner from the model's RoleOwner, so the caller passes a type that already holds
// the wanted value.
std::string AlterTypeOwnerSQL(const TPostgreSQLModelType* AType) {
  const auto& type = RequireArgument(AType, "AType");
  RequireText(type.RoleOwner, "PostgreSQL type owner");
  return "ALTER " + TypeKeyword(type) + " " + TypeName(type) + " OWNER TO " + Q(type.RoleOwner) + ";";
}

// ATargetType carries the name the type has now and ASourceName the name it gets. The new name is
// not qualified, as a rename keeps the type in its schema.
std::string RenameTypeSQL(const TPostgreSQLModelType* ATargetType, const std::string& ASourceName) {
  const auto& type = RequireArgument(ATargetType, "ATargetType");
  RequireText(ASourceName, "PostgreSQL source type name");
  return "ALTER " + TypeKeyword(type) + " " + TypeName(type) + " RENAME TO " + Q(ASourceName) + ";";
}

// Enum values are string literals and not identifiers, hence QuoteLiteral where other builders use
// Q.
std::string AddEnumValueSQL(const TPostgreSQLModelType* AType, const std::string& ANewValue,
                            const std::string& APlacementValue, TPostgreSQLEnumPlacement APlacement) {
  const auto& type =
      RequireKind(AType, "enum", "PostgreSQL enum value addition requires an enum type");
  if (ANewValue.find('\0') != std::string::npos)
    throw EPostgreSQLDDL("PostgreSQL enum value cannot contain a zero byte");
  // The placement value is checked even when APlacement leaves it out of the statement, so a zero
  // byte in it throws either way.
  if (APlacementValue.find('\0') != std::string::npos)
    throw EPostgreSQLDDL("PostgreSQL enum placement value cannot contain a zero byte");
  std::string text = "ALTER TYPE " + TypeName(type) + " ADD VALUE " + QuoteLiteral(ANewValue);
  // For any placement other than pgepBefore no position is written, and PostgreSQL puts the new
  // value at the end. Adding "b" before "c" ends in ADD VALUE 'b' BEFORE 'c'.
  if (APlacement == TPostgreSQLEnumPlacement::pgepBefore)
    text += " BEFORE " + QuoteLiteral(APlacementValue);
  return text + ";";
}

// One builder covers both directions: a blank DomainDefault drops the default, any other text sets
// it.
std::string AlterDomainDefaultSQL(const TPostgreSQLModelType* AType) {
  const auto& type =
      RequireKind(AType, "domain", "PostgreSQL domain default alteration requires a domain");
  const std::string head = "ALTER DOMAIN " + TypeName(type);
  if (IsBlank(type.DomainDefault))
    return head + " DROP DEFAULT;";
  RequireText(type.DomainDefault, "PostgreSQL domain default");
  // The default is an SQL expression and goes in unquoted, so a string default must bring its own
  // quotes: 0 gives SET DEFAULT 0, and 'x' gives SET DEFAULT 'x'.
  return head + " SET DEFAULT " + type.DomainDefault + ";";
}

// The DomainNotNull flag picks the direction. SET NOT NULL makes PostgreSQL check the columns that
// use the domain, so it fails when they already hold nulls.
std::string AlterDomainNullabilitySQL(const TPostgreSQLModelType* AType) {
  const auto& type =
      RequireKind(AType, "domain", "PostgreSQL domain nullability alteration requires a domain");
  return "ALTER DOMAIN " + TypeName(type) + (type.DomainNotNull ? " SET NOT NULL;" : " DROP NOT NULL;");
}

// Adds the constraint as NOT VALID, which makes PostgreSQL enforce it for new data without
// checking the stored rows. ValidateDomainConstraintSQL builds the statement that checks those
// later.
std::string AddDomainConstraintSQL(const TPostgreSQLModelType* AType, const std::string& AName,
                                   const std::string& ADefinition) {
  const auto& type =
      RequireKind(AType, "domain", "PostgreSQL domain constraint addition requires a domain");
  RequireText(AName, "PostgreSQL domain constraint name");
  RequireText(ADefinition, "PostgreSQL domain constraint definition");
  std::string definition = TrimSQLText(ADefinition);
  // The suffix is taken off here because the return line appends it again, and it must not appear
  // twice. "CHECK (VALUE > 0) NOT VALID" loses its last 9 characters, is trimmed to "CHECK (VALUE
  // > 0)", and gets the suffix back at the end.
  if (EndsWithAscii(definition, "NOT VALID"))
    definition = TrimSQLText(definition.substr(0, definition.size() - 9));
  // The blank or parenthesis after CHECK is part of the test, so a longer word that merely starts
  // with those letters is refused. The test runs after the suffix is removed, so a definition of
  // just "NOT VALID" is empty by now and fails too.
  if (!StartsWithAscii(definition, "CHECK ") && !StartsWithAscii(definition, "CHECK("))
    throw EPostgreSQLDDL("PostgreSQL domain constraints must be CHECK constraints");
  return "ALTER DOMAIN " + TypeName(type) + " ADD CONSTRAINT " + Q(AName) + " " + definition +
         " NOT VALID;";
}

std::string DropDomainConstraintSQL(const TPostgreSQLModelType* AType, const std::string& AName) {
  const auto& type =
      RequireKind(AType, "domain", "PostgreSQL domain constraint removal requires a domain");
  RequireText(AName, "PostgreSQL domain constraint name");
  return "ALTER DOMAIN " + TypeName(type) + " DROP CONSTRAINT " + Q(AName) + ";";
}

// Makes PostgreSQL check existing data against a constraint added as NOT VALID; the statement
// fails if a stored value breaks it. It has to run after the constraint has been added.
std::string ValidateDomainConstraintSQL(const TPostgreSQLModelType* AType, const std::string& AName) {
  const auto& type =
      RequireKind(AType, "domain", "PostgreSQL domain constraint validation requires a domain");
  RequireText(AName, "PostgreSQL domain constraint name");
  return "ALTER DOMAIN " + TypeName(type) + " VALIDATE CONSTRAINT " + Q(AName) + ";";
}

// The attribute name is quoted, but the type is only trimmed, because a type such as numeric(10,2)
// is not a single identifier. RESTRICT makes PostgreSQL refuse the change when typed tables are
// built on this composite type.
std::string AddCompositeAttributeSQL(const TPostgreSQLModelType* AType, const std::string& AName,
                                     const std::string& AAttributeType) {
  const auto& type = RequireKind(AType, "composite",
                                 "PostgreSQL composite attribute addition requires a composite type");
  RequireText(AName, "PostgreSQL composite attribute name");
  RequireText(AAttributeType, "PostgreSQL composite attribute type");
  return "ALTER TYPE " + TypeName(type) + " ADD ATTRIBUTE " + Q(AName) + " " +
         TrimSQLText(AAttributeType) + " RESTRICT;";
}

std::string DropCompositeAttributeSQL(const TPostgreSQLModelType* AType, const std::string& AName) {
  const auto& type = RequireKind(AType, "composite",
                                 "PostgreSQL composite attribute removal requires a composite type");
  RequireText(AName, "PostgreSQL composite attribute name");
  return "ALTER TYPE " + TypeName(type) + " DROP ATTRIBUTE " + Q(AName) + " RESTRICT;";
}

// Both names are unqualified, since attributes exist only inside their type.
std::string RenameCompositeAttributeSQL(const TPostgreSQLModelType* AType,
                                        const std::string& AOldName, const std::string& ANewName) {
  const auto& type = RequireKind(AType, "composite",
                                 "PostgreSQL composite attribute rename requires a composite type");
  RequireText(AOldName, "PostgreSQL old composite attribute name");
  RequireText(ANewName, "PostgreSQL new composite attribute name");
  // The comparison is exact, so a change of case alone, such as "Name" to "name", counts as a
  // rename; quoted identifiers keep their case in PostgreSQL.
  if (AOldName == ANewName)
    throw EPostgreSQLDDL("PostgreSQL composite attribute rename requires different names");
  return "ALTER TYPE " + TypeName(type) + " RENAME ATTRIBUTE " + Q(AOldName) + " TO " +
         Q(ANewName) + " RESTRICT;";
}

// Changes the type in place and keeps the attribute's name and position, unlike a drop followed by
// an add. PostgreSQL refuses it while a table column uses the composite type.
std::string AlterCompositeAttributeTypeSQL(const TPostgreSQLModelType* AType,
                                           const std::string& AName,
                                           const std::string& AAttributeType) {
  const auto& type = RequireKind(
      AType, "composite", "PostgreSQL composite attribute type change requires a composite type");
  RequireText(AName, "PostgreSQL composite attribute name");
  RequireText(AAttributeType, "PostgreSQL composite attribute type");
  return "ALTER TYPE " + TypeName(type) + " ALTER ATTRIBUTE " + Q(AName) + " SET DATA TYPE " +
         TrimSQLText(AAttributeType) + " RESTRICT;";
}

// Extensions.

std::string CreateExtensionSQL(const TPostgreSQLModelExtension* AExtension) {
  // IF NOT EXISTS makes the statement harmless to repeat, but an extension that is already
  // installed stays as it is, with its present schema and version.
  const auto& extension = RequireArgument(AExtension, "AExtension");
  std::string text = "CREATE EXTENSION IF NOT EXISTS " + Q(extension.GetName());
  // When the schema is empty the clause is left out, and PostgreSQL chooses the place from the
  // extension's control file or the current creation schema. An empty version likewise selects the
  // default version.
  if (!extension.SchemaName.empty())
    text += " WITH SCHEMA " + Q(extension.SchemaName);
  // The version is written as a literal because it is free text to PostgreSQL, not a number.
  if (!extension.Version.empty())
    text += " VERSION " + QuoteLiteral(extension.Version);
  return text + ";";
}

std::string DropExtensionSQL(const TPostgreSQLModelExtension* AExtension, TPostgreSQLCascade ACascade) {
  const auto& extension = RequireArgument(AExtension, "AExtension");
  return "DROP EXTENSION " + Q(extension.GetName()) + CascadeClause(ACascade) + ";";
}

// Policies.

static std::string PolicyLabel(const TPostgreSQLModelPolicy& Policy) {
  return Policy.RelationSchema + "." + Policy.RelationName + "." + Policy.GetName();
}

// An allow list, needed because CreatePolicySQL writes the command unquoted. An empty command
// matches nothing and is refused.
static bool IsPolicyCommand(const std::string& Command) {
  for (const char* known : {"ALL", "SELECT", "INSERT", "UPDATE", "DELETE"})
    if (SameText(Command, known))
      return true;
  return false;
}

// Bytes from 0x80 up count as letters, as in PostgreSQL's own scanner, so UTF-8 names pass. The
// cast matters because char may be signed, and such bytes would then compare as negative.
static bool IsIdentifierStart(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || C == '_' ||
         static_cast<unsigned char>(C) >= 0x80;
}

static bool IsIdentifierChar(char C) { return IsIdentifierStart(C) || (C >= '0' && C <= '9') || C == '$'; }

/// The length of the role name at Pos of Roles (a quoted name with its quotes), or 0 when none
/// starts there. PUBLIC and the CURRENT_USER-like keywords read as plain names.
static size_t RoleNameLength(const std::string& Roles, size_t Pos) {
  if (Roles[Pos] == '"') {
    size_t end = Pos + 1;
    for (;;) {
      end = Roles.find('"', end);
      if (end == std::string::npos)
        return 0;
      // Two quotes in a row are an escaped quote inside the name, so the search goes on behind
      // them. For "a""b" the scan finds the quote at 2, sees another at 3, resumes at 4 and closes
      // at 5, which gives a length of 6.
      if (end + 1 < Roles.size() && Roles[end + 1] == '"') {
        end += 2;
        continue;
      }
      // A closing quote right after the opening one means an empty name, which PostgreSQL doesn't
      // allow, so it returns 0 like any other mismatch.
      return end == Pos + 1 ? 0 : end + 1 - Pos;
    }
  }
  if (!IsIdentifierStart(Roles[Pos]))
    return 0;
  size_t end = Pos + 1;
  while (end < Roles.size() && IsIdentifierChar(Roles[end]))
    ++end;
  return end - Pos;
}

/// Whether Roles is a comma-separated list of role names, quoted or plain, with blanks around
/// them; nothing else may reach the script from a stored role list.
static bool IsRoleList(const std::string& Roles) {
  // This has to come before the scan: skip_blanks treats every byte up to 0x20 as a blank, and a
  // zero byte would slip through as one.
  if (Roles.find('\0') != std::string::npos)
    return false;
  auto skip_blanks = [&](size_t Pos) {
    while (Pos < Roles.size() && static_cast<unsigned char>(Roles[Pos]) <= 0x20)
      ++Pos;
    return Pos;
  };
  size_t pos = skip_blanks(0);
  // Each pass reads one name, then needs either the end of the text or a comma. "app, other"
  // passes; "app other" fails at the "o", where a comma should be.
  for (;;) {
    // Reached at the end of the text only when a name is still due, so an empty or blank list and
    // a trailing comma as in "app," are refused.
    if (pos >= Roles.size())
      return false;
    const size_t length = RoleNameLength(Roles, pos);
    if (length == 0)
      return false;
    pos = skip_blanks(pos + length);
    if (pos == Roles.size())
      return true;
    if (Roles[pos] != ',')
      return false;
    pos = skip_blanks(pos + 1);
  }
}

// Validates everything that goes in unquoted before it builds any text. The clauses are then added
// in the order PostgreSQL's grammar demands: AS, FOR, TO, USING, WITH CHECK.
std::string CreatePolicySQL(const TPostgreSQLModelPolicy* APolicy) {
  const auto& policy = RequireArgument(APolicy, "APolicy");
  // Both texts come from snapshot files too: only what a policy can hold goes into the script.
  if (!IsPolicyCommand(policy.CommandName))
    throw EPostgreSQLDDL("PostgreSQL policy " + PolicyLabel(policy) +
                         " has an unsupported command: " + policy.CommandName);
  // An empty role list is valid: the TO clause is left out and PostgreSQL applies the policy to
  // PUBLIC.
  if (!policy.Roles.empty() && !IsRoleList(policy.Roles))
    throw EPostgreSQLDDL("PostgreSQL policy " + PolicyLabel(policy) +
                         " has an unsupported role list: " + policy.Roles);
  // The expressions can't be quoted or checked against a list, since they are arbitrary SQL; a
  // zero byte is the one thing refused here.
  for (const std::string* expression : {&policy.UsingExpression, &policy.CheckExpression})
    if (expression->find('\0') != std::string::npos)
      throw EPostgreSQLDDL("PostgreSQL policy " + PolicyLabel(policy) +
                           " expression cannot contain a zero byte");
  std::string text = "CREATE POLICY " + Q(policy.GetName()) + " ON " +
                     QualifiedNameSQL(policy.RelationSchema, policy.RelationName);
  // Only the restrictive form is written, as PostgreSQL creates policies as permissive by default.
  if (!policy.Permissive)
    text += " AS RESTRICTIVE";
  text += " FOR " + policy.CommandName;
  if (!policy.Roles.empty())
    text += " TO " + policy.Roles;
  // The parentheses belong to the clause syntax, so they are added here whatever the stored
  // expression holds. An empty expression omits the clause.
  if (!policy.UsingExpression.empty())
    text += " USING (" + policy.UsingExpression + ")";
  if (!policy.CheckExpression.empty())
    text += " WITH CHECK (" + policy.CheckExpression + ")";
  return text + ";";
}

// Policy names are unique per table only, so the relation is part of the statement.
std::string DropPolicySQL(const TPostgreSQLModelPolicy* APolicy) {
  const auto& policy = RequireArgument(APolicy, "APolicy");
  return "DROP POLICY " + Q(policy.GetName()) + " ON " +
         QualifiedNameSQL(policy.RelationSchema, policy.RelationName) + ";";
}

// Row security.

static std::string TableName(const TPostgreSQLModelTable& Table) {
  return QualifiedNameSQL(Table.GetOwner(), Table.GetName());
}

// Writes the state held in RowSecurity, not just the enabling form: a table with the flag off gets
// DISABLE.
std::string EnableRowSecuritySQL(const TPostgreSQLModelTable* ATable) {
  const auto& table = RequireArgument(ATable, "ATable");
  return "ALTER TABLE " + TableName(table) +
         (table.RowSecurity ? " ENABLE ROW LEVEL SECURITY;" : " DISABLE ROW LEVEL SECURITY;");
}

// FORCE decides whether the policies also bind the table's owner, who otherwise bypasses them. It
// is a switch separate from ENABLE and takes effect only while row security is on.
std::string ForceRowSecuritySQL(const TPostgreSQLModelTable* ATable) {
  const auto& table = RequireArgument(ATable, "ATable");
  return "ALTER TABLE " + TableName(table) +
         (table.ForceRowSecurity ? " FORCE ROW LEVEL SECURITY;" : " NO FORCE ROW LEVEL SECURITY;");
}

// Emits both switches even when they match PostgreSQL's defaults, so the script sets the full
// state whatever the table had before. The two statements are parted by a line break, with none
// after the last; a null table throws in the helpers.
std::string RowSecuritySQL(const TPostgreSQLModelTable* ATable) {
  return EnableRowSecuritySQL(ATable) + kCRLF + ForceRowSecuritySQL(ATable);
}

} // namespace orv::PostgreSQL::DDL
