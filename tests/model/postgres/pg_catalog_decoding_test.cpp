// Capabilities, server identity and the decoding of PostgreSQL catalog rows, offline: codes into
// enumerations, the supported tests, the errors for codes the model cannot guess, the JSON
// normal form of type parts, and typed reading of result rows.

#include "model/postgres/pg_catalog_sql.h"
#include "model/postgres/pg_policy_catalog.h"
#include "model/postgres/pg_relation_catalog.h"
#include "model/postgres/pg_routine_catalog.h"
#include "model/postgres/pg_structure_catalog.h"
#include "model/postgres/pg_table_catalog.h"
#include "model/postgres/pg_trigger_catalog.h"
#include "model/postgres/pg_type_catalog.h"

#include "core/rtti.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orv {
namespace {

using C = TPostgreSQLCapability;
namespace Catalog = PostgreSQL::Catalog;
namespace TableCatalog = PostgreSQL::TableCatalog;
namespace StructureCatalog = PostgreSQL::StructureCatalog;
namespace TypeCatalog = PostgreSQL::TypeCatalog;

// Passes only if Call throws E, or a type derived from it, with exactly this message. Silence is
// recorded as a failure, and an exception of another type is not caught here, so it reaches the
// test framework, which reports it. Failures here are non-fatal, so the caller's loop goes on to
// its next case.
template <class E> void ExpectError(const std::function<void()>& Call, const std::string& Message) {
  try {
    Call();
    ADD_FAILURE() << "no error, expected: " << Message;
  } catch (const E& e) {
    EXPECT_EQ(e.what(), Message);
  }
}

// All lookups run on the same result object in a deliberate order, so an index that remembers its
// last position would be caught when a name is repeated, lies further back or does not exist.
// Unknown and empty names both give -1.
TEST(PostgreSQLCatalogResultTest, ColumnsAreFoundInAnyOrderOfLookups) {
  TPostgreSQLCatalogResult result;
  result.ColumnNames = {"oid", "name", "owner", "kind"};
  result.Rows = {{std::string("7"), std::string("t"), std::nullopt, std::string("r")}};
  // In select order, out of it, the same column twice, and a column the result lacks.
  const std::pair<const char*, int> lookups[] = {{"oid", 0},   {"name", 1}, {"owner", 2},
                                                 {"kind", 3},  {"name", 1}, {"name", 1},
                                                 {"oid", 0},   {"gone", -1}, {"kind", 3},
                                                 {"owner", 2}, {"kind", 3}, {"", -1}};
  for (const auto& [name, index] : lookups) {
    SCOPED_TRACE(name);
    EXPECT_EQ(result.ColumnIndex(name), index);
  }
  const TPostgreSQLResultRow row(result, 0);
  EXPECT_EQ(row.Text("kind"), "r");
  EXPECT_EQ(row.Oid("oid"), 7u);
  // A null value in an existing column reads as empty text, whereas a column the result does not
  // have is an error. Callers can thus tell a null from a misspelt column name only by the
  // exception.
  EXPECT_EQ(row.Text("owner"), "");
  EXPECT_THROW(row.Text("gone"), EPostgreSQLCatalogRow);
}

TEST(PostgreSQLCapabilitiesTest, NamesSetsAndCsv) {
  TPostgreSQLCapabilities caps = TPostgreSQLCapabilities::FromValues({C::pgcExtensions});
  caps.Include(C::pgcSchemas);
  // The CSV follows a fixed order and not the order of insertion: extensions went in first but is
  // written after schemas.
  EXPECT_EQ(caps.ToCSV(), "schemas,extensions");
  EXPECT_EQ(TPostgreSQLCapabilities::Empty().ToCSV(), "");

  const auto beyond = static_cast<TPostgreSQLCapability>(16);
  caps.Include(beyond);
  // Including a value outside the enumeration must leave the bits untouched. Comparing the whole
  // bit pattern also catches a stray bit that ToCSV might not show.
  EXPECT_EQ(caps.FValues.Bits(), TPostgreSQLCapabilitySet({C::pgcSchemas, C::pgcExtensions}).Bits());
  EXPECT_FALSE(caps.Supports(beyond));
  EXPECT_TRUE(caps.Supports(C::pgcExtensions));
  EXPECT_FALSE(caps.Supports(C::pgcProcedures));

  EXPECT_EQ(PostgreSQL::Contracts::CapabilityName(C::pgcRestrictivePolicies),
            "restrictive-policies");
  EXPECT_EQ(PostgreSQL::Contracts::CapabilityName(C::pgcIndexIncludeColumns),
            "index-include-columns");
  // The value that Include drops silently is an error once its name is asked for, since there is
  // no text to return.
  ExpectError<std::out_of_range>([&] { PostgreSQL::Contracts::CapabilityName(beyond); },
                                 "Unknown PostgreSQL capability");
}

// Validity needs a positive number and a version and database name that are not blank. The search
// path may be empty, as the 12.17 case shows.
TEST(PostgreSQLServerIdentityTest, ValidityAndVersionParts) {
  const struct {
    int32_t Num;
    std::string Version, Database, SearchPath;
    bool Valid;
    int32_t Major, Patch;
  } cases[] = {
      {160004, "16.4", "db", "\"$user\", public", true, 16, 4},
      {120017, "12.17", "db", "", true, 12, 17},
      {0, "16.4", "db", "", false, 0, 0},
      {-1, "16.4", "db", "", false, 0, 0},
      {150000, "15.0", "  ", "", false, 15, 0},
      {150000, " ", "db", "", false, 15, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Num);
    const auto id = TPostgreSQLServerIdentity::Create(c.Num, c.Version, c.Database, c.SearchPath);
    EXPECT_EQ(id.IsValid(), c.Valid);
    // The parts come from the number and not from the version text: 160004 / 10000 is 16 and
    // 160004 % 10000 is 4. They are filled in even when a blank name makes the identity invalid,
    // but a zero or negative number gives 0 for both.
    EXPECT_EQ(id.MajorVersion(), c.Major);
    EXPECT_EQ(id.PatchVersion(), c.Patch);
  }
}

// Codes are case-sensitive: 'i' is an index and 'I' a partitioned one, while 'S' is a sequence and
// 's' is unknown. Visible and supported are separate answers. A foreign table or a temporary table
// ('t' as persistence) can be seen but is not supported, and a toast table is neither. An unknown
// kind is still decoded and shown, not thrown.
TEST(PostgreSQLRelationDecodingTest, KindsPersistenceAndSupport) {
  using K = TPostgreSQLRelationKind;
  using P = TPostgreSQLPersistence;
  const struct {
    char Kind, Persistence;
    K ExpectedKind;
    std::string Name;
    bool Visible, Supported;
  } cases[] = {
      {'r', 'p', K::pgrkTable, "table", true, true},
      {'r', 'u', K::pgrkTable, "table", true, true},
      {'r', 't', K::pgrkTable, "table", true, false},
      {'i', 'p', K::pgrkIndex, "index", true, true},
      {'I', 'p', K::pgrkPartitionedIndex, "partitioned-index", true, true},
      {'S', 'p', K::pgrkSequence, "sequence", true, true},
      {'s', 'p', K::pgrkUnknown, "unknown", true, false},
      {'t', 'p', K::pgrkToastTable, "toast-table", false, false},
      {'f', 'p', K::pgrkForeignTable, "foreign-table", true, false},
      {'p', 'p', K::pgrkPartitionedTable, "partitioned-table", true, true},
      {'m', 'p', K::pgrkMaterializedView, "materialized-view", true, true},
      {'c', 'p', K::pgrkCompositeType, "composite-type", true, true},
      {'x', 'p', K::pgrkUnknown, "unknown", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.Kind) + c.Persistence);
    TPostgreSQLRelationRow row;
    row.SchemaName = "s";
    row.Name = "My\"Rel";
    row.RelKind = c.Kind;
    row.RelPersistence = c.Persistence;
    const TPostgreSQLCatalogObject object = Catalog::CatalogObjectFromRow(row);
    EXPECT_EQ(object.Kind, c.ExpectedKind);
    EXPECT_EQ(Catalog::RelationKindName(object.Kind), c.Name);
    EXPECT_EQ(object.IsUserVisible(), c.Visible);
    EXPECT_EQ(object.IsSupported(), c.Supported);
    // A double quote inside a PostgreSQL name is doubled, so My"Rel is written as "My""Rel". Both
    // parts are quoted even when, like s, they would not need it.
    EXPECT_EQ(object.QualifiedSQLName(), "\"s\".\"My\"\"Rel\"");
  }
  EXPECT_EQ(Catalog::PersistenceFromCode('z'), P::pgpUnknown);
  // An unrecognised code from the catalog decodes to a named "unknown" value, but a number that is
  // no member of the enumeration is a programming error and throws.
  ExpectError<std::out_of_range>(
      [] { Catalog::RelationKindName(static_cast<TPostgreSQLRelationKind>(99)); },
      "Unknown PostgreSQL relation kind");
  TPostgreSQLCatalogObject unnamed;
  unnamed.SchemaName = "s";
  // With a schema but no relation name there is no valid qualified name, so the call throws
  // instead of returning a dangling "s". prefix.
  EXPECT_THROW(unnamed.QualifiedSQLName(), std::invalid_argument);
}

// A zero code means that the column has no identity or generation rule, which is supported. Any
// other unrecognised code decodes to an unknown kind, and one such kind is enough to make the
// column unsupported, even when the other code is fine.
TEST(PostgreSQLColumnDecodingTest, IdentityAndGeneratedKinds) {
  using I = TPostgreSQLIdentityKind;
  using G = TPostgreSQLGeneratedKind;
  const struct {
    char Identity, Generated;
    I ExpectedIdentity;
    G ExpectedGenerated;
    bool Supported;
  } cases[] = {
      {'\0', '\0', I::pgikNone, G::pggkNone, true},
      {'a', 's', I::pgikAlways, G::pggkStored, true},
      {'d', 'v', I::pgikByDefault, G::pggkVirtual, true},
      {'q', '\0', I::pgikUnknown, G::pggkNone, false},
      {'\0', 'z', I::pgikNone, G::pggkUnknown, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.Identity) + c.Generated);
    TPostgreSQLColumnRow row;
    row.Name = "id";
    row.TypeOid = 23;
    row.FormattedType = "integer";
    row.IdentityCode = c.Identity;
    row.GeneratedCode = c.Generated;
    const TPostgreSQLColumn column = TableCatalog::ColumnFromRow(row);
    EXPECT_EQ(column.IdentityKind, c.ExpectedIdentity);
    EXPECT_EQ(column.GeneratedKind, c.ExpectedGenerated);
    EXPECT_EQ(column.IsSupported(), c.Supported);
  }
  // One row is changed step by step so that a single condition fails each time: first a blank type
  // text with a good type number, then a good text with the number 0.
  TPostgreSQLColumnRow untyped;
  untyped.Name = "x";
  untyped.TypeOid = 23;
  untyped.FormattedType = "  ";
  EXPECT_FALSE(TableCatalog::ColumnFromRow(untyped).IsSupported());
  untyped.FormattedType = "integer";
  untyped.TypeOid = 0;
  EXPECT_FALSE(TableCatalog::ColumnFromRow(untyped).IsSupported());
  untyped.TypeSchemaName = "pg_catalog";
  untyped.TypeName = "int4";
  // The qualified type name is built from the schema and type names alone, so it works here
  // although the type number is still 0.
  EXPECT_EQ(TableCatalog::ColumnFromRow(untyped).QualifiedTypeSQLName(), "\"pg_catalog\".\"int4\"");
  EXPECT_EQ(TableCatalog::ColumnFromRow(untyped).SQLName(), "\"x\"");
}

// Support depends on a known kind and a definition that is not empty. The actions and the match
// kind are unknown for everything but foreign keys, and that does not count against the
// constraint. So 'n' fails because of its kind although it has a definition, and the last 'c'
// fails for want of one.
TEST(PostgreSQLConstraintDecodingTest, KindsActionsAndMatch) {
  using K = TPostgreSQLConstraintKind;
  using A = TPostgreSQLReferentialAction;
  using M = TPostgreSQLMatchKind;
  const struct {
    char Kind, Update, Delete, Match;
    std::string Definition;
    K ExpectedKind;
    A ExpectedUpdate, ExpectedDelete;
    M ExpectedMatch;
    bool Supported;
  } cases[] = {
      {'p', ' ', ' ', ' ', "PRIMARY KEY (id)", K::pgckPrimaryKey, A::pgraUnknown, A::pgraUnknown,
       M::pgmkUnknown, true},
      {'f', 'a', 'n', 's', "FOREIGN KEY ...", K::pgckForeignKey, A::pgraNoAction, A::pgraSetNull,
       M::pgmkSimple, true},
      {'f', 'c', 'd', 'f', "FOREIGN KEY ...", K::pgckForeignKey, A::pgraCascade,
       A::pgraSetDefault, M::pgmkFull, true},
      {'f', 'r', 'r', 'p', "FOREIGN KEY ...", K::pgckForeignKey, A::pgraRestrict, A::pgraRestrict,
       M::pgmkPartial, true},
      {'c', ' ', ' ', ' ', "CHECK (a > 0)", K::pgckCheck, A::pgraUnknown, A::pgraUnknown,
       M::pgmkUnknown, true},
      {'u', ' ', ' ', ' ', "UNIQUE (a)", K::pgckUnique, A::pgraUnknown, A::pgraUnknown,
       M::pgmkUnknown, true},
      {'x', ' ', ' ', ' ', "EXCLUDE ...", K::pgckExclusion, A::pgraUnknown, A::pgraUnknown,
       M::pgmkUnknown, true},
      {'t', ' ', ' ', ' ', "TRIGGER", K::pgckTrigger, A::pgraUnknown, A::pgraUnknown,
       M::pgmkUnknown, true},
      {'n', ' ', ' ', ' ', "NOT NULL a", K::pgckUnknown, A::pgraUnknown, A::pgraUnknown,
       M::pgmkUnknown, false},
      {'c', ' ', ' ', ' ', "", K::pgckCheck, A::pgraUnknown, A::pgraUnknown, M::pgmkUnknown,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.Kind) + " " + c.Definition);
    TPostgreSQLConstraintRow row;
    row.KindCode = c.Kind;
    row.UpdateActionCode = c.Update;
    row.DeleteActionCode = c.Delete;
    row.MatchCode = c.Match;
    row.Definition = c.Definition;
    const TPostgreSQLConstraint con = StructureCatalog::ConstraintFromRow(row);
    EXPECT_EQ(con.Kind, c.ExpectedKind);
    // Two of the foreign keys use different update and delete codes, such as 'a' with 'n', so a
    // decoder that swapped the two would fail here.
    EXPECT_EQ(con.UpdateAction, c.ExpectedUpdate);
    EXPECT_EQ(con.DeleteAction, c.ExpectedDelete);
    EXPECT_EQ(con.MatchKind, c.ExpectedMatch);
    EXPECT_EQ(con.IsSupported(), c.Supported);
  }
}

TEST(PostgreSQLProgrammableDecodingTest, RoutineTriggerAndEventTriggerCodes) {
  TPostgreSQLRoutineRow routine;
  routine.SchemaName = "s";
  routine.Name = "f";
  routine.IdentityArguments = "integer, text";
  const struct {
    char Code;
    bool Aggregate, Procedure;
  } kinds[] = {{'f', false, false}, {'p', false, true}, {'a', true, false}};
  // The same row is decoded each time with only the kind code changed. A plain function is
  // recognised by both tests being false.
  for (const auto& k : kinds) {
    routine.KindCode = k.Code;
    const TPostgreSQLRoutine decoded = PostgreSQL::RoutineCatalog::RoutineFromRow(routine);
    EXPECT_EQ(decoded.IsAggregate(), k.Aggregate);
    EXPECT_EQ(decoded.IsProcedure(), k.Procedure);
    // The display form leaves names unquoted. The argument types are part of it, which keeps
    // overloads of one name apart.
    EXPECT_EQ(decoded.DisplayIdentity(), "s.f(integer, text)");
  }
  // Unlike a relation, a routine of a kind the model does not know is refused outright, and the
  // message carries the code so that the row can be traced.
  routine.KindCode = 'w';
  ExpectError<std::out_of_range>([&] { PostgreSQL::RoutineCatalog::RoutineFromRow(routine); },
                                 "Unsupported PostgreSQL routine kind code: w");

  const struct {
    char Code;
    std::string Mode;
    bool Enabled;
  } modes[] = {{'O', "origin", true}, {'D', "disabled", false}, {'R', "replica", true},
               {'A', "always", true}};
  // Ordinary and event triggers share the four codes and their names. Only 'D' counts as disabled:
  // a replica trigger is reported as enabled, so IsEnabled() alone does not say in which sessions
  // it fires.
  for (const auto& m : modes) {
    SCOPED_TRACE(m.Mode);
    TPostgreSQLTriggerRow trigger;
    trigger.EnabledCode = m.Code;
    const TPostgreSQLTrigger decoded = PostgreSQL::TriggerCatalog::TriggerFromRow(trigger);
    EXPECT_EQ(decoded.EnabledMode(), m.Mode);
    EXPECT_EQ(decoded.IsEnabled(), m.Enabled);
    TPostgreSQLEventTriggerRow event;
    event.EnabledCode = m.Code;
    EXPECT_EQ(PostgreSQL::EventTriggerCatalog::EventTriggerFromRow(event).EnabledMode(), m.Mode);
  }
  // Naming a mode tolerates an unknown code, while decoding a whole row with the same code throws.
  EXPECT_EQ(PostgreSQL::TriggerCatalog::EnabledModeName('X'), "unknown");
  TPostgreSQLTriggerRow bad_trigger;
  bad_trigger.EnabledCode = 'X';
  ExpectError<std::out_of_range>(
      [&] { PostgreSQL::TriggerCatalog::TriggerFromRow(bad_trigger); },
      "Unsupported PostgreSQL trigger enabled code: X");
  TPostgreSQLEventTriggerRow bad_event;
  // The lower-case form of a valid code is refused, which shows that codes are compared exactly.
  bad_event.EnabledCode = 'o';
  ExpectError<std::out_of_range>(
      [&] { PostgreSQL::EventTriggerCatalog::EventTriggerFromRow(bad_event); },
      "Unsupported PostgreSQL event-trigger enabled code: o");
}

// Letters have their own meaning in each catalog: here 'a' is INSERT and 'r' is SELECT, while in a
// constraint's action codes they are no action and restrict. The decoders' tables therefore cannot
// be shared.
TEST(PostgreSQLPolicyDecodingTest, CommandCodes) {
  const struct {
    char Code;
    std::string Name;
  } cases[] = {{'*', "ALL"}, {'r', "SELECT"}, {'a', "INSERT"}, {'w', "UPDATE"}, {'d', "DELETE"}};
  for (const auto& c : cases) {
    TPostgreSQLPolicyRow row;
    row.CommandCode = c.Code;
    EXPECT_EQ(PostgreSQL::PolicyCatalog::PolicyFromRow(row).CommandName(), c.Name);
  }
  TPostgreSQLPolicyRow row;
  row.CommandCode = 'x';
  ExpectError<std::out_of_range>([&] { PostgreSQL::PolicyCatalog::PolicyFromRow(row); },
                                 "Unsupported PostgreSQL policy command code: x");
}

TEST(PostgreSQLTypeDecodingTest, NormalisersWriteOneCompactForm) {
  const struct {
    // The three normalisers have the same signature, so a plain function pointer lets one loop
    // drive them all.
    std::string (*Normalize)(const std::string&);
    std::string Input, Output;
  } cases[] = {
      {TypeCatalog::NormalizeEnumLabels, "", "[]"},
      {TypeCatalog::NormalizeEnumLabels, "  ", "[]"},
      {TypeCatalog::NormalizeEnumLabels, "[\"a\", \"b\"]", "[\"a\",\"b\"]"},
      {TypeCatalog::NormalizeEnumLabels, "[\"caf\xC3\xA9\", \"q\\\"\\\\\"]",
       "[\"caf\\u00E9\",\"q\\\"\\\\\"]"},
      {TypeCatalog::NormalizeEnumLabels, "[\"tab\\there\", \"\xF0\x9F\x98\x80\"]",
       "[\"tab\\u0009here\",\"\\uD83D\\uDE00\"]"},
      {TypeCatalog::NormalizeDomainConstraints,
       "[{\"name\" : \"a\", \"definition\" : \"CHECK (VALUE > 0)\", \"validated\" : true}]",
       "[{\"name\":\"a\",\"definition\":\"CHECK (VALUE > 0)\",\"validated\":true}]"},
      {TypeCatalog::NormalizeCompositeAttributes,
       "[{\"name\" : \"x\", \"definition\" : \"integer\"}, {\"name\" : \"X\", \"definition\" : "
       "\"text\"}]",
       "[{\"name\":\"x\",\"definition\":\"integer\"},{\"name\":\"X\",\"definition\":\"text\"}]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Input);
    EXPECT_EQ(c.Normalize(c.Input), c.Output);
  }
}

// The checks go from the outside in: the text must be an array, its items must have the right
// type, their fields must be valid, and names must not repeat. Text that is not JSON at all gets
// the same message as a wrong outer type. The "validated" field is required and must be a real
// Boolean, so "yes" is refused.
TEST(PostgreSQLTypeDecodingTest, NormalisersRejectWrongShapes) {
  const struct {
    std::string (*Normalize)(const std::string&);
    std::string Input, Message;
  } cases[] = {
      {TypeCatalog::NormalizeEnumLabels, "{}", "PostgreSQL enum labels must be a JSON array"},
      {TypeCatalog::NormalizeEnumLabels, "[\"a\"", "PostgreSQL enum labels must be a JSON array"},
      {TypeCatalog::NormalizeEnumLabels, "[\"a\", 1]",
       "PostgreSQL enum labels must contain only strings"},
      {TypeCatalog::NormalizeDomainConstraints, "\"x\"",
       "PostgreSQL domain constraints must be a JSON array"},
      {TypeCatalog::NormalizeDomainConstraints, "[[]]",
       "PostgreSQL domain constraints must contain only objects"},
      {TypeCatalog::NormalizeDomainConstraints, "[{\"name\": \"a\", \"definition\": \"d\"}]",
       "PostgreSQL domain constraint metadata is invalid"},
      {TypeCatalog::NormalizeDomainConstraints,
       "[{\"name\": \"a\", \"definition\": \"d\", \"validated\": \"yes\"}]",
       "PostgreSQL domain constraint metadata is invalid"},
      {TypeCatalog::NormalizeDomainConstraints,
       "[{\"name\": \"c1\", \"definition\": \"d\", \"validated\": true}, "
       "{\"name\": \"c1\", \"definition\": \"e\", \"validated\": false}]",
       "Duplicate PostgreSQL domain constraint name: c1"},
      {TypeCatalog::NormalizeCompositeAttributes, "[1]",
       "PostgreSQL composite attributes must contain only objects"},
      {TypeCatalog::NormalizeCompositeAttributes, "not json",
       "PostgreSQL composite attributes must be a JSON array"},
      {TypeCatalog::NormalizeCompositeAttributes, "[{\"name\": 1, \"definition\": \"int\"}]",
       "PostgreSQL composite attribute metadata is invalid"},
      {TypeCatalog::NormalizeCompositeAttributes,
       "[{\"name\": \"a\", \"definition\": \"int\"}, {\"name\": \"a\", \"definition\": \"text\"}]",
       "Duplicate PostgreSQL composite attribute name: a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Input);
    // Duplicates are judged by name alone, so two entries called c1 clash even though their
    // definitions differ. Names differing only in case do not clash, as x and X in the test above
    // show.
    ExpectError<EConvertError>([&] { c.Normalize(c.Input); }, c.Message);
  }
}

TEST(PostgreSQLTypeDecodingTest, PartsBelongToTheirKindOnly) {
  TPostgreSQLUserTypeRow row;
  row.KindCode = 'e';
  row.EnumLabels = "[\"a\", \"b\"]";
  // Parts of other kinds are ignored, even when malformed.
  row.DomainConstraints = "broken";
  row.DomainDefault = "0";
  row.DomainNotNull = true;
  row.CompositeAttributes = "broken";
  // The malformed domain and composite texts would throw if they were parsed, so getting a result
  // at all proves that they were never read. The fields of other kinds come out as their empty
  // forms, not as the row's values.
  TPostgreSQLUserType type = TypeCatalog::UserTypeFromRow(row);
  EXPECT_EQ(type.KindName(), "enum");
  EXPECT_EQ(type.EnumLabels, "[\"a\",\"b\"]");
  EXPECT_EQ(type.DomainConstraints, "[]");
  EXPECT_EQ(type.DomainDefault, "");
  EXPECT_FALSE(type.DomainNotNull);
  EXPECT_EQ(type.CompositeAttributes, "[]");

  row.KindCode = 'd';
  // The broken text has to go now, because a domain does parse its constraints. The default and
  // the not-null flag set earlier were ignored for the enum and now take effect, while the
  // composite text is still broken and still unread.
  row.DomainConstraints = "";
  type = TypeCatalog::UserTypeFromRow(row);
  EXPECT_EQ(type.KindName(), "domain");
  EXPECT_EQ(type.EnumLabels, "[]");
  EXPECT_EQ(type.DomainDefault, "0");
  EXPECT_TRUE(type.DomainNotNull);

  row.KindCode = 'b';
  ExpectError<std::out_of_range>([&] { TypeCatalog::UserTypeFromRow(row); },
                                 "Unsupported PostgreSQL user type kind code: b");
  // Asking for the name of a kind outside the enumeration gives "unknown", unlike relation kinds
  // and capabilities, where the same request throws.
  type.Kind = static_cast<TPostgreSQLUserTypeKind>(9);
  EXPECT_EQ(type.KindName(), "unknown");
}

TEST(PostgreSQLResultRowTest, ReadsTypedValuesAndNamesBadColumns) {
  TPostgreSQLCatalogResult result;
  // The column called "missing" does exist and is null in the first row. The name that is really
  // not in the result is "absent", used further down.
  result.ColumnNames = {"oid", "name", "flag", "code", "count", "missing"};
  result.Rows = {{"18446744073709551615", "x", "t", "", "-5", std::nullopt},
                 {"12a", "y", "maybe", "ab", "99999999999", "f"}};
  const TPostgreSQLResultRow good(result, 0);
  // This is the largest unsigned 64-bit value, so reading it through a signed or narrower type
  // would fail or change it.
  EXPECT_EQ(good.Oid("oid"), UINT64_MAX);
  EXPECT_EQ(good.Text("name"), "x");
  EXPECT_TRUE(good.Bool("flag"));
  // Empty text reads as the zero code, the value that the column decoder takes to mean no identity
  // or generation rule.
  EXPECT_EQ(good.Code("code"), '\0');
  EXPECT_EQ(good.Int32("count"), -5);
  EXPECT_EQ(good.Text("missing"), "");
  // A null gives each reader its empty value: "", false or 0. Code that must tell null from false
  // cannot rely on these calls.
  EXPECT_FALSE(good.Bool("missing"));
  EXPECT_EQ(good.Oid("missing"), 0u);

  // Rows are indexed from 0 but messages count from 1, so index 1 is reported as row 2.
  const TPostgreSQLResultRow bad(result, 1);
  const struct {
    // The lambdas hold references to bad, which is declared before them and outlives the loop that
    // calls them.
    std::function<void()> Call;
    std::string Message;
  } cases[] = {
      {[&] { bad.Oid("oid"); },
       "PostgreSQL catalog row 2: column \"oid\" holds \"12a\", not an object identifier"},
      {[&] { bad.Bool("flag"); },
       "PostgreSQL catalog row 2: column \"flag\" holds \"maybe\", not a Boolean"},
      {[&] { bad.Code("code"); },
       "PostgreSQL catalog row 2: column \"code\" holds \"ab\", not a one-character code"},
      {[&] { bad.Int32("count"); },
       "PostgreSQL catalog row 2: column \"count\" holds \"99999999999\", not a 32-bit integer"},
      {[&] { bad.Text("absent"); }, "PostgreSQL catalog row 2: column \"absent\" is not in the result"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    ExpectError<EPostgreSQLCatalogRow>(c.Call, c.Message);
  }
  // The text is a valid number that is too large only for 32 bits, whose limit is 2147483647, so
  // the same value is read without error at 64 bits.
  EXPECT_EQ(bad.Int64("count"), 99999999999);
}

// The alias goes into the SQL text without quotes, so only a plain lower-case identifier is
// accepted. Empty text, upper case, a leading digit, a point, a blank or a semicolon all throw.
// The expected text ends in a blank, which is part of the exact comparison and lets a caller
// append more SQL directly.
TEST(PostgreSQLCatalogSqlTest, SystemSchemaExclusionTakesPlainAliasesOnly) {
  EXPECT_EQ(StructureCatalog::SystemSchemaExclusion("ns"),
            "ns.nspname not in ('pg_catalog', 'information_schema', 'pg_toast') and "
            "not pg_catalog.starts_with(ns.nspname, 'pg_temp_') and "
            "not pg_catalog.starts_with(ns.nspname, 'pg_toast_temp_') ");
  for (const std::string alias : {"", "n; drop", "N", "1n", "n.x"}) {
    SCOPED_TRACE(alias);
    EXPECT_THROW(StructureCatalog::SystemSchemaExclusion(alias), std::invalid_argument);
  }
}

// A server without one of these columns would reject the whole query if its text named it, so
// leaving out the capability has to remove the column name altogether.
TEST(PostgreSQLCatalogSqlTest, ReducedCapabilitiesSwapColumnsForConstants) {
  const TPostgreSQLCapabilitySet none;
  const TPostgreSQLCapabilitySet all = {C::pgcIdentityColumns, C::pgcGeneratedColumns,
                                        C::pgcIndexIncludeColumns, C::pgcNullsNotDistinct};
  const struct {
    std::string (*Query)(TPostgreSQLCapabilitySet);
    std::string Column;
  } cases[] = {
      {TableCatalog::ColumnCatalogQuery, "a.attidentity"},
      {TableCatalog::ColumnCatalogQuery, "a.attgenerated"},
      {StructureCatalog::IndexCatalogQuery, "i.indnkeyatts"},
      {StructureCatalog::IndexCatalogQuery, "i.indnullsnotdistinct"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Column);
    // The query with every capability is checked as well, because a misspelt column name in the
    // table would otherwise pass the second check without testing anything.
    EXPECT_NE(c.Query(all).find(c.Column), std::string::npos);
    EXPECT_EQ(c.Query(none).find(c.Column), std::string::npos);
  }
}

} // namespace
} // namespace orv
