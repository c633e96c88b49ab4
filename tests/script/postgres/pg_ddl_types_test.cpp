// The PostgreSQL statements about user types, extensions, policies and row security.

#include "script/postgres/pg_ddl_builders.h"

#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_grant.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"

#include "pg_script_test_support.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using namespace PostgreSQL::DDL;
using test::Outcome;

// Checks the statements for user types, extensions, policies and row security, with much of the
// weight on what must be refused. The factories Type and Policy give objects that are alike except
// for the fields a test varies, and RunCases or a local loop compares each builder's outcome with
// the expected text. Two themes cut across the object kinds: a zero byte stops the statement
// wherever it is stored, and a null object is reported by parameter name. Policy commands and
// roles get a test of their own, because they are written into the SQL unquoted.
void RunCases(const std::vector<test::TBuilderCase>& Cases) {
  for (const test::TBuilderCase& c : Cases) {
    SCOPED_TRACE(c.Label);
    EXPECT_EQ(Outcome(c.Build), c.Expected);
  }
}

// Makes a type s.ty with nothing but its kind set. The definition and owner stay empty, so a fresh
// object serves the blank-definition and blank-owner refusals as it is. The kind is stored as
// given, which lets callers try other letter cases.
std::unique_ptr<TPostgreSQLModelType> Type(const char* Kind) {
  auto type = std::make_unique<TPostgreSQLModelType>();
  type->SetOwner("s");
  type->SetName("ty");
  type->TypeKind = Kind;
  return type;
}

// The kind decides both the keyword, DOMAIN or TYPE, and which of the narrower changes are allowed
// at all.
TEST(PostgreSQLDDLTypeTest, TypeStatements) {
  // "Domain" is capitalised so that each accepted domain statement also shows that kinds compare
  // in any case.
  auto domain = Type("Domain"), enumeration = Type("enum"), composite = Type("composite"),
       range = Type("range");
  domain->SetTypeDefinition("CREATE DOMAIN s.ty AS integer CHECK (VALUE > 0)");
  domain->RoleOwner = "o";
  // A default is an SQL expression, so it is written without quotes: SET DEFAULT 42.
  domain->DomainDefault = "42";
  // Set to true so that the nullability statement must say SET NOT NULL.
  domain->DomainNotNull = true;
  // The default is blank and the kind is wrong; the expected message complains of the kind, so
  // that check has to come first.
  enumeration->DomainDefault = "  ";
  const auto none = TPostgreSQLCascade::pgcNoCascade;
  // Appending takes no neighbouring value, yet the placement text is still checked: the row that
  // passes a zero byte there must be refused although the text would not be written.
  const auto append = TPostgreSQLEnumPlacement::pgepAppend;
  const std::string zero("a\0b", 3);
  // A domain constraint is added unvalidated, with exactly one NOT VALID: " CHECK (VALUE > 0) not
  // valid " is trimmed, loses its own suffix and gets the upper-case one. CHECK must stand as a
  // whole word, so "check(" passes and "CHECKSUM (x)" does not, and "not valid" alone has no check
  // in it. An empty enum label is allowed and written as ''. Attribute names compare with case, so
  // a to A is a real rename, while a to a is refused.
  RunCases({
      {"create", [&] { return CreateTypeSQL(domain.get()); },
       "CREATE DOMAIN s.ty AS integer CHECK (VALUE > 0);"},
      {"create blank", [&] { return CreateTypeSQL(range.get()); },
       "EPostgreSQLDDL: PostgreSQL type s.ty definition cannot be empty"},
      {"missing", [] { return CreateTypeSQL(nullptr); }, "EArgumentNilException: AType"},
      {"drop domain in any case", [&] { return DropTypeSQL(domain.get(), none); }, "DROP DOMAIN \"s\".\"ty\";"},
      {"drop range", [&] { return DropTypeSQL(range.get(), TPostgreSQLCascade::pgcCascade); },
       "DROP TYPE \"s\".\"ty\" CASCADE;"},
      {"owner", [&] { return AlterTypeOwnerSQL(domain.get()); }, "ALTER DOMAIN \"s\".\"ty\" OWNER TO \"o\";"},
      {"owner blank", [&] { return AlterTypeOwnerSQL(range.get()); },
       "EPostgreSQLDDL: PostgreSQL type owner cannot be empty"},
      {"rename", [&] { return RenameTypeSQL(enumeration.get(), "MixedCase"); },
       "ALTER TYPE \"s\".\"ty\" RENAME TO \"MixedCase\";"},
      {"rename missing", [] { return RenameTypeSQL(nullptr, "x"); }, "EArgumentNilException: ATargetType"},
      {"rename to a blank name", [&] { return RenameTypeSQL(domain.get(), " "); },
       "EPostgreSQLDDL: PostgreSQL source type name cannot be empty"},
      {"enum value appended", [&] { return AddEnumValueSQL(enumeration.get(), "it's", "", append); },
       "ALTER TYPE \"s\".\"ty\" ADD VALUE 'it''s';"},
      {"enum value before", [&] { return AddEnumValueSQL(enumeration.get(), "", "b", TPostgreSQLEnumPlacement::pgepBefore); },
       "ALTER TYPE \"s\".\"ty\" ADD VALUE '' BEFORE 'b';"},
      {"placement checked without the flag", [&] { return AddEnumValueSQL(enumeration.get(), "a", zero, append); },
       "EPostgreSQLDDL: PostgreSQL enum placement value cannot contain a zero byte"},
      {"enum value zero byte", [&] { return AddEnumValueSQL(enumeration.get(), zero, "", append); },
       "EPostgreSQLDDL: PostgreSQL enum value cannot contain a zero byte"},
      {"enum value on a domain", [&] { return AddEnumValueSQL(domain.get(), "a", "", append); },
       "EPostgreSQLDDL: PostgreSQL enum value addition requires an enum type"},
      {"domain default", [&] { return AlterDomainDefaultSQL(domain.get()); },
       "ALTER DOMAIN \"s\".\"ty\" SET DEFAULT 42;"},
      {"domain default on an enum", [&] { return AlterDomainDefaultSQL(enumeration.get()); },
       "EPostgreSQLDDL: PostgreSQL domain default alteration requires a domain"},
      {"domain not null", [&] { return AlterDomainNullabilitySQL(domain.get()); },
       "ALTER DOMAIN \"s\".\"ty\" SET NOT NULL;"},
      {"domain constraint added unvalidated once",
       [&] { return AddDomainConstraintSQL(domain.get(), "c", " CHECK (VALUE > 0) not valid "); },
       "ALTER DOMAIN \"s\".\"ty\" ADD CONSTRAINT \"c\" CHECK (VALUE > 0) NOT VALID;"},
      {"domain constraint CHECK(", [&] { return AddDomainConstraintSQL(domain.get(), "c", "check(VALUE > 0)"); },
       "ALTER DOMAIN \"s\".\"ty\" ADD CONSTRAINT \"c\" check(VALUE > 0) NOT VALID;"},
      {"CHECKSUM is no check", [&] { return AddDomainConstraintSQL(domain.get(), "c", "CHECKSUM (x)"); },
       "EPostgreSQLDDL: PostgreSQL domain constraints must be CHECK constraints"},
      {"domain constraint blank name", [&] { return AddDomainConstraintSQL(domain.get(), " ", "CHECK (x)"); },
       "EPostgreSQLDDL: PostgreSQL domain constraint name cannot be empty"},
      {"domain constraint blank definition", [&] { return AddDomainConstraintSQL(domain.get(), "c", "\t"); },
       "EPostgreSQLDDL: PostgreSQL domain constraint definition cannot be empty"},
      {"NOT VALID alone is no check", [&] { return AddDomainConstraintSQL(domain.get(), "c", "not valid"); },
       "EPostgreSQLDDL: PostgreSQL domain constraints must be CHECK constraints"},
      {"validate domain constraint", [&] { return ValidateDomainConstraintSQL(domain.get(), "c\"d"); },
       "ALTER DOMAIN \"s\".\"ty\" VALIDATE CONSTRAINT \"c\"\"d\";"},
      {"drop domain constraint", [&] { return DropDomainConstraintSQL(domain.get(), "c"); },
       "ALTER DOMAIN \"s\".\"ty\" DROP CONSTRAINT \"c\";"},
      {"validate on a composite", [&] { return ValidateDomainConstraintSQL(composite.get(), "c"); },
       "EPostgreSQLDDL: PostgreSQL domain constraint validation requires a domain"},
      {"add attribute", [&] { return AddCompositeAttributeSQL(composite.get(), "a\"b", " text "); },
       "ALTER TYPE \"s\".\"ty\" ADD ATTRIBUTE \"a\"\"b\" text RESTRICT;"},
      {"drop attribute", [&] { return DropCompositeAttributeSQL(composite.get(), "a"); },
       "ALTER TYPE \"s\".\"ty\" DROP ATTRIBUTE \"a\" RESTRICT;"},
      {"rename attribute, case only", [&] { return RenameCompositeAttributeSQL(composite.get(), "a", "A"); },
       "ALTER TYPE \"s\".\"ty\" RENAME ATTRIBUTE \"a\" TO \"A\" RESTRICT;"},
      {"rename attribute same", [&] { return RenameCompositeAttributeSQL(composite.get(), "a", "a"); },
       "EPostgreSQLDDL: PostgreSQL composite attribute rename requires different names"},
      {"attribute type", [&] { return AlterCompositeAttributeTypeSQL(composite.get(), "a", "bigint"); },
       "ALTER TYPE \"s\".\"ty\" ALTER ATTRIBUTE \"a\" SET DATA TYPE bigint RESTRICT;"},
      {"attribute type on a domain", [&] { return AlterCompositeAttributeTypeSQL(domain.get(), "a", "bigint"); },
       "EPostgreSQLDDL: PostgreSQL composite attribute type change requires a composite type"},
  });
}

// Each narrow type change refuses a type of another kind, and the attribute and constraint
// names are checked before any text is made.
TEST(PostgreSQLDDLTypeTest, TypeChangesRefuseTypesOfAnotherKind) {
  // The upper-case kind must be accepted, and it also lets the blank-name rows get past the kind
  // check to the check on the names.
  auto enumeration = Type("enum"), composite = Type("COMPOSITE");
  // Names and definitions are valid in the rows about a wrong kind, so the kind is the only
  // possible cause. Each operation has its own wording (addition, removal, rename), which a shared
  // check must receive from its caller.
  RunCases({
      {"domain nullability on an enum", [&] { return AlterDomainNullabilitySQL(enumeration.get()); },
       "EPostgreSQLDDL: PostgreSQL domain nullability alteration requires a domain"},
      {"domain constraint added to an enum",
       [&] { return AddDomainConstraintSQL(enumeration.get(), "c", "CHECK (VALUE > 0)"); },
       "EPostgreSQLDDL: PostgreSQL domain constraint addition requires a domain"},
      {"domain constraint dropped from a composite",
       [&] { return DropDomainConstraintSQL(composite.get(), "c"); },
       "EPostgreSQLDDL: PostgreSQL domain constraint removal requires a domain"},
      {"attribute added to an enum", [&] { return AddCompositeAttributeSQL(enumeration.get(), "a", "int"); },
       "EPostgreSQLDDL: PostgreSQL composite attribute addition requires a composite type"},
      {"attribute dropped from an enum", [&] { return DropCompositeAttributeSQL(enumeration.get(), "a"); },
       "EPostgreSQLDDL: PostgreSQL composite attribute removal requires a composite type"},
      {"attribute renamed on an enum", [&] { return RenameCompositeAttributeSQL(enumeration.get(), "a", "b"); },
       "EPostgreSQLDDL: PostgreSQL composite attribute rename requires a composite type"},
      {"kind compared in any case", [&] { return DropCompositeAttributeSQL(composite.get(), "a"); },
       "ALTER TYPE \"s\".\"ty\" DROP ATTRIBUTE \"a\" RESTRICT;"},
      {"rename with a blank old name", [&] { return RenameCompositeAttributeSQL(composite.get(), " ", "b"); },
       "EPostgreSQLDDL: PostgreSQL old composite attribute name cannot be empty"},
      {"rename with a blank new name", [&] { return RenameCompositeAttributeSQL(composite.get(), "a", ""); },
       "EPostgreSQLDDL: PostgreSQL new composite attribute name cannot be empty"},
  });
}

// Makes a policy p on s.t, which messages call s.t.p. Command and roles are stored without any
// check, so a test can also hand in values that the builder has to refuse. Both expressions stay
// empty, which leaves out the USING and WITH CHECK clauses until a test sets them.
std::unique_ptr<TPostgreSQLModelPolicy> Policy(const char* Command, const char* Roles) {
  auto policy = std::make_unique<TPostgreSQLModelPolicy>();
  policy->SetName("p");
  policy->RelationSchema = "s";
  policy->RelationName = "t";
  policy->CommandName = Command;
  policy->Roles = Roles;
  // Permissive policies get no AS clause in the expected text; a test has to clear this flag to
  // see AS RESTRICTIVE.
  policy->Permissive = true;
  return policy;
}

TEST(PostgreSQLDDLPolicyTest, PolicyStatements) {
  // An empty role list is valid and simply leaves out the TO clause.
  auto restrictive = Policy("SELECT", "");
  restrictive->Permissive = false;
  // The builder adds its own parentheses and does not look for existing ones, so the expected text
  // has two pairs: USING ((owner = CURRENT_USER)).
  restrictive->UsingExpression = "(owner = CURRENT_USER)";
  // The list mixes a quoted name with a doubled quote, keywords, a plain name and uneven spacing.
  // It is checked but not rewritten: the expected text repeats it character for character, and the
  // lower-case command as well.
  auto full = Policy("update", R"("a""b", PUBLIC,reader , "é", current_user)");
  full->UsingExpression = "true";
  full->CheckExpression = "(score > 0)";
  RunCases({
      {"restrictive select, using only", [&] { return CreatePolicySQL(restrictive.get()); },
       "CREATE POLICY \"p\" ON \"s\".\"t\" AS RESTRICTIVE FOR SELECT USING ((owner = CURRENT_USER));"},
      {"permissive with roles and both expressions", [&] { return CreatePolicySQL(full.get()); },
       "CREATE POLICY \"p\" ON \"s\".\"t\" FOR update TO \"a\"\"b\", PUBLIC,reader , \"é\", "
       "current_user USING (true) WITH CHECK ((score > 0));"},
      {"drop", [&] { return DropPolicySQL(full.get()); }, "DROP POLICY \"p\" ON \"s\".\"t\";"},
      {"missing", [] { return CreatePolicySQL(nullptr); }, "EArgumentNilException: APolicy"},
  });
}

// Command and roles come from snapshot files too: only what a policy can hold reaches the
// script, whatever else the file says.
TEST(PostgreSQLDDLPolicyTest, CommandAndRolesFromAFileCannotCarryOtherSQL) {
  // Refusal holds only the end of the message; the common beginning, with the policy's name, is
  // added in the comparison.
  struct TCase {
    const char* Command;
    const char* Roles;
    const char* Refusal;
  };
  // Each row has one fault. The first three break the command and leave the roles empty; the
  // others use the valid command ALL, so the role list must be the cause. The roles fail for text
  // after a name, an empty piece after a comma, a quote left open, an empty quoted name, a leading
  // digit or two words without a comma. A single space is refused although an empty list is
  // accepted.
  const TCase cases[] = {
      {"SELECT; DROP TABLE x; --", "", "command: SELECT; DROP TABLE x; --"},
      {"TRUNCATE", "", "command: TRUNCATE"},
      {"", "", "command: "},
      {"ALL", "r USING (true); DROP TABLE x; --", "role list: r USING (true); DROP TABLE x; --"},
      {"ALL", "r, ", "role list: r, "},
      {"ALL", " ", "role list:  "},
      {"ALL", "\"unterminated", "role list: \"unterminated"},
      {"ALL", "\"\"", "role list: \"\""},
      {"ALL", "1abc", "role list: 1abc"},
      {"ALL", "a b", "role list: a b"},
  };
  for (const TCase& c : cases) {
    // The std::string in the middle makes both additions string joins; two C strings cannot be
    // added.
    SCOPED_TRACE(c.Command + std::string(" / ") + c.Roles);
    auto policy = Policy(c.Command, c.Roles);
    // The message must repeat the stored text unchanged, with its trailing spaces, so a reader can
    // find the value in the snapshot file.
    EXPECT_EQ(Outcome([&] { return CreatePolicySQL(policy.get()); }),
              std::string("EPostgreSQLDDL: PostgreSQL policy s.t.p has an unsupported ") + c.Refusal);
  }
}

// Extensions are created with IF NOT EXISTS, so running the script again does not fail on one that
// is already installed.
TEST(PostgreSQLDDLExtensionTest, ExtensionsAndRowSecurity) {
  TPostgreSQLModelExtension bare, full;
  bare.SetName("citext");
  full.SetName("hstore");
  // Schema and version are quoted by different rules: the schema is an identifier, so its double
  // quote is doubled, and the version is a literal, so its apostrophe is.
  full.SchemaName = "a\"b";
  full.Version = "1.8'x";
  auto table = test::MakeTable("s", "t");
  // Enabling and forcing are separate flags. Each of the two tables sets just one of them, so a
  // builder that mixed them up would fail both rows.
  table->RowSecurity = true;
  auto forced = test::MakeTable("s", "f");
  forced->ForceRowSecurity = true;
  // Both row security statements are expected whatever the flags say, with DISABLE or NO FORCE for
  // a flag that is off. The script therefore also resets a table whose current state differs.
  RunCases({
      {"bare extension", [&] { return CreateExtensionSQL(&bare); }, "CREATE EXTENSION IF NOT EXISTS \"citext\";"},
      {"schema and version", [&] { return CreateExtensionSQL(&full); },
       "CREATE EXTENSION IF NOT EXISTS \"hstore\" WITH SCHEMA \"a\"\"b\" VERSION '1.8''x';"},
      {"drop", [&] { return DropExtensionSQL(&full, TPostgreSQLCascade::pgcCascade); },
       "DROP EXTENSION \"hstore\" CASCADE;"},
      {"missing", [] { return CreateExtensionSQL(nullptr); }, "EArgumentNilException: AExtension"},
      {"enabled not forced", [&] { return RowSecuritySQL(table.get()); },
       "ALTER TABLE \"s\".\"t\" ENABLE ROW LEVEL SECURITY;\r\nALTER TABLE \"s\".\"t\" NO FORCE ROW LEVEL SECURITY;"},
      {"forced not enabled", [&] { return RowSecuritySQL(forced.get()); },
       "ALTER TABLE \"s\".\"f\" DISABLE ROW LEVEL SECURITY;\r\nALTER TABLE \"s\".\"f\" FORCE ROW LEVEL SECURITY;"},
      {"missing table", [] { return ForceRowSecuritySQL(nullptr); }, "EArgumentNilException: ATable"},
  });
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// Text with a zero byte, as a snapshot file can hold it, would be cut short by the client
// library; every builder refuses it instead of writing it.
TEST(PostgreSQLDDLZeroByteTest, ZeroBytesNeverReachTheScript) {
  // The length keeps all three characters; without it the string would be just "a" and the rows
  // would test nothing.
  const std::string zero("a\0b", 3);
  TPostgreSQLModelExtension extension;
  extension.SetName("e");
  extension.Version = zero;
  TPostgreSQLModelRole role;
  role.SetName("r");
  role.ValidUntil = zero;
  TPostgreSQLModelEventTrigger trigger;
  trigger.SetName("t");
  trigger.EventName = "sql_drop";
  trigger.OwnerOwner = "s";
  trigger.OwnerName = "f";
  // The raw string holds the JSON escape as six ordinary characters, so the stored text has no
  // zero byte yet. The zero appears only when the tag is decoded, which means a check on TagsJSON
  // itself would miss it; the decoded tag has to be checked when it is quoted.
  trigger.TagsJSON = R"(["a\u0000b"])";
  TPostgreSQLModelFunction function;
  function.SetOwner("s");
  function.SetName("f");
  // Arguments are written without quoting, so literal quoting cannot catch the zero here and a
  // check of their own is needed.
  function.IdentityArguments = zero;
  TPostgreSQLModelGrant grant;
  grant.ObjectKind = "function";
  grant.SchemaName = "s";
  grant.ObjectName = "f";
  // Uses the same message as the function row, since a grant on a function writes the same kind of
  // argument list.
  grant.IdentityArguments = zero;
  grant.PrivilegeName = "EXECUTE";
  grant.User = "u";
  // Roles are empty and the command is valid, so the builder gets as far as the expressions.
  auto policy = Policy("ALL", "");
  // Policy expressions are raw SQL and are refused under the policy's full name, s.t.p, so the
  // faulty entry can be found.
  policy->CheckExpression = zero;
  // Values written as literals share one message, which does not say which field was at fault; raw
  // SQL parts have messages that name the part.
  const std::vector<test::TBuilderCase> cases = {
      {"literal", [&] { return QuoteLiteral(zero); }, "EPostgreSQLDDL: PostgreSQL literal cannot contain a zero byte"},
      {"extension version", [&] { return CreateExtensionSQL(&extension); },
       "EPostgreSQLDDL: PostgreSQL literal cannot contain a zero byte"},
      {"role valid until", [&] { return CreateRoleSQL(&role); },
       "EPostgreSQLDDL: PostgreSQL literal cannot contain a zero byte"},
      {"event trigger tag", [&] { return CreateEventTriggerSQL(&trigger); },
       "EPostgreSQLDDL: PostgreSQL literal cannot contain a zero byte"},
      {"routine arguments", [&] { return DropFunctionSQL(&function, TPostgreSQLCascade::pgcNoCascade); },
       "EPostgreSQLDDL: PostgreSQL routine identity arguments cannot contain a zero byte"},
      {"grant arguments", [&] { return GrantSQL(&grant); },
       "EPostgreSQLDDL: PostgreSQL routine identity arguments cannot contain a zero byte"},
      {"policy expression", [&] { return CreatePolicySQL(policy.get()); },
       "EPostgreSQLDDL: PostgreSQL policy s.t.p expression cannot contain a zero byte"},
  };
  for (const test::TBuilderCase& c : cases) {
    SCOPED_TRACE(c.Label);
    EXPECT_EQ(Outcome(c.Build), c.Expected);
  }
}

// A missing type, extension, policy or table is the first refusal of every builder, naming its
// parameter, before the kind of the type is looked at.
TEST(PostgreSQLDDLTypeTest, AMissingObjectIsRefusedByItsParameterName) {
  const auto none = TPostgreSQLCascade::pgcNoCascade;
  // The parameter has the same name in all the type builders listed here. Only renaming a type,
  // checked in an earlier test, reports ATargetType instead.
  const std::string type = "EArgumentNilException: AType";
  // The remaining arguments are valid, so nothing but the null object can cause the refusal. This
  // matters most for the enum, domain and attribute builders: reading the kind before the null
  // check would dereference a null pointer.
  RunCases({
      {"drop type", [&] { return DropTypeSQL(nullptr, none); }, type},
      {"type owner", [] { return AlterTypeOwnerSQL(nullptr); }, type},
      {"enum value", [] { return AddEnumValueSQL(nullptr, "a", "", TPostgreSQLEnumPlacement::pgepAppend); }, type},
      {"domain default", [] { return AlterDomainDefaultSQL(nullptr); }, type},
      {"domain nullability", [] { return AlterDomainNullabilitySQL(nullptr); }, type},
      {"domain constraint", [] { return AddDomainConstraintSQL(nullptr, "c", "CHECK (VALUE > 0)"); }, type},
      {"drop domain constraint", [] { return DropDomainConstraintSQL(nullptr, "c"); }, type},
      {"validate domain constraint", [] { return ValidateDomainConstraintSQL(nullptr, "c"); }, type},
      {"add attribute", [] { return AddCompositeAttributeSQL(nullptr, "a", "integer"); }, type},
      {"drop attribute", [] { return DropCompositeAttributeSQL(nullptr, "a"); }, type},
      {"rename attribute", [] { return RenameCompositeAttributeSQL(nullptr, "a", "b"); }, type},
      {"retype attribute", [] { return AlterCompositeAttributeTypeSQL(nullptr, "a", "integer"); }, type},
      {"drop extension", [&] { return DropExtensionSQL(nullptr, none); }, "EArgumentNilException: AExtension"},
      {"drop policy", [] { return DropPolicySQL(nullptr); }, "EArgumentNilException: APolicy"},
      {"enable row security", [] { return EnableRowSecuritySQL(nullptr); }, "EArgumentNilException: ATable"},
      {"row security", [] { return RowSecuritySQL(nullptr); }, "EArgumentNilException: ATable"},
  });
}

} // namespace
} // namespace orv
