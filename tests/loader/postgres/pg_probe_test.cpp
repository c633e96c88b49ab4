// The catalog probe's sequence over a scripted reader: the order of the reads, cancellation
// between them, and the refusal of an unusable server identity.

#include "loader/postgres/pg_probe.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

namespace {

namespace pg = PostgreSQL;

// Answers the identity and capability queries with one scripted row each and every other
// statement with no rows; keeps the statements in the order they came.
class TScriptedReader : public TPostgreSQLCatalogReader {
public:
  // Statements are matched against the text the query builders return rather than against copied
  // SQL, so rewording a query needs no change here. The parameters are ignored.
  TPostgreSQLCatalogResult Run(const std::string& Statement,
                               const TPostgreSQLParameters&) override {
    // Recorded before an answer is picked, so a read that gets no row still counts in the tests
    // that check how far the probe went.
    Statements.push_back(Statement);
    TPostgreSQLCatalogResult result;
    if (Statement == pg::TableCatalog::ServerIdentityQuery()) {
      result.ColumnNames = {"server_version_num", "server_version", "database_name",
                            "search_path"};
      // The column names are set even when the row is withheld, so the probe meets an empty result
      // with its usual columns.
      if (IdentityRow)
        result.Rows.push_back({VersionNum, std::string("16.2"), DatabaseName,
                               std::string("public")});
    } else if (Statement == pg::TableCatalog::CapabilityQuery()) {
      result.ColumnNames = {"supports_identity_columns", "supports_generated_columns",
                            "supports_index_include_columns", "supports_nulls_not_distinct",
                            "supports_procedures", "supports_extensions",
                            "supports_multiranges", "supports_row_level_security",
                            "supports_restrictive_policies"};
      // Values pair with the column names by position: the eighth of the nine is
      // supports_row_level_security, the one flag a test can change.
      if (CapabilityRow)
        result.Rows.push_back({"t", "t", "t", "t", "t", "t", "t", RowLevelSecurity, "t"});
    }
    return result;
  }

  // Grows for as long as the reader lives, so a test needs a fresh reader for each probe run.
  std::vector<std::string> Statements;
  bool IdentityRow = true;
  bool CapabilityRow = true;
  // Kept as text because rows carry text; the probe has to turn "160002" into the number 160002.
  std::string VersionNum = "160002";
  std::string DatabaseName = "sales";
  std::string RowLevelSecurity = "t";
};

// What the scripted capability row gives: everything, row-level security as asked.
TPostgreSQLCapabilitySet Capabilities(bool RowLevelSecurity) {
  // pgcSchemas is included although the scripted row has no column for it. This set must equal the
  // one the probe builds, because some query texts are made from it.
  TPostgreSQLCapabilities caps;
  for (TPostgreSQLCapability c :
       {TPostgreSQLCapability::pgcSchemas, TPostgreSQLCapability::pgcIdentityColumns,
        TPostgreSQLCapability::pgcGeneratedColumns, TPostgreSQLCapability::pgcIndexIncludeColumns,
        TPostgreSQLCapability::pgcNullsNotDistinct, TPostgreSQLCapability::pgcProcedures,
        TPostgreSQLCapability::pgcExtensions, TPostgreSQLCapability::pgcMultiranges,
        TPostgreSQLCapability::pgcRestrictivePolicies})
    caps.Include(c);
  if (RowLevelSecurity)
    caps.Include(TPostgreSQLCapability::pgcRowLevelSecurity);
  return caps.FValues;
}

// The 19 reads in their order.
std::vector<std::string> ExpectedStatements(TPostgreSQLCapabilitySet Caps, bool Policies) {
  // These 16 statements are expected in either case. With the policy query and the two closing
  // reads that makes 19, or 18 when policies are left out.
  std::vector<std::string> statements = {
      pg::TableCatalog::ServerIdentityQuery(),
      pg::TableCatalog::CapabilityQuery(),
      pg::TableCatalog::SchemaCatalogQuery(),
      pg::Catalog::RelationCatalogQuery(),
      pg::TableCatalog::ColumnCatalogQuery(Caps),
      pg::ViewCatalog::ViewCatalogQuery(),
      pg::ViewCatalog::ViewDependencyQuery(),
      pg::StructureCatalog::ConstraintCatalogQuery(),
      pg::StructureCatalog::IndexCatalogQuery(Caps),
      pg::StructureCatalog::SequenceCatalogQuery(),
      pg::RoutineCatalog::RoutineCatalogQuery(Caps),
      pg::RuleCatalog::RuleCatalogQuery(),
      pg::EventTriggerCatalog::EventTriggerCatalogQuery(),
      pg::TriggerCatalog::TriggerCatalogQuery(),
      pg::TypeCatalog::UserTypeCatalogQuery(Caps),
      pg::ExtensionCatalog::ExtensionCatalogQuery(),
  };
  // The policy read has a fixed place, after the extensions and before the roles, so it must be
  // appended here and not at the end.
  if (Policies)
    statements.push_back(pg::PolicyCatalog::PolicyCatalogQuery(Caps));
  statements.push_back(pg::RoleCatalog::RoleCatalogQuery());
  statements.push_back(pg::GrantCatalog::GrantCatalogQuery());
  return statements;
}

} // namespace

TEST(PostgreSQLProbe, ReadsTheCatalogInItsOrder) {
  TScriptedReader reader;
  int checks = 0;
  // The callback's return value asks for cancellation. Returning false each time lets the probe
  // finish while the calls are counted.
  const TPostgreSQLProbeResult result = TPostgreSQLProbe(reader, [&] {
                                          ++checks;
                                          return false;
                                        }).Execute();
  EXPECT_EQ(reader.Statements, ExpectedStatements(Capabilities(true), true));
  // Before each of the 19 reads and once after the last.
  EXPECT_EQ(checks, 20);
  EXPECT_EQ(result.FIdentity.FServerVersionNum, 160002);
  // The reader gave no dependency rows, so the flag means that the read took place, not that
  // something was found.
  EXPECT_TRUE(result.FViewDependenciesLoaded);
  EXPECT_TRUE(result.FCapabilities.Supports(TPostgreSQLCapability::pgcRowLevelSecurity));
}

TEST(PostgreSQLProbe, AServerWithoutRowLevelSecurityIsNotAskedForPolicies) {
  TScriptedReader reader;
  reader.RowLevelSecurity = "f";
  // A null callback is accepted and means that nobody can cancel the run.
  const TPostgreSQLProbeResult result = TPostgreSQLProbe(reader, nullptr).Execute();
  EXPECT_EQ(reader.Statements, ExpectedStatements(Capabilities(false), false));
  // The reader has no policy rows to give in any case, so it is the statement list above that
  // shows the query was not sent.
  EXPECT_TRUE(result.FPolicies.empty());
}

TEST(PostgreSQLProbe, ACancelStopsBeforeTheNextRead) {
  // The values cover a cancel before the first read, between the identity and capability reads, in
  // the middle, before the last read, and after all 19.
  for (int cancel_at : {1, 2, 5, 19, 20}) {
    SCOPED_TRACE(cancel_at);
    TScriptedReader reader;
    int checks = 0;
    try {
      // The counter is raised before the comparison, so the first check is number 1 and exactly
      // one check answers true.
      TPostgreSQLProbe(reader, [&] { return ++checks == cancel_at; }).Execute();
      // Reached only if Execute returns. ADD_FAILURE does not throw, so the size check below still
      // runs.
      ADD_FAILURE() << "the probe was not cancelled";
    } catch (const EPostgreSQLProbeCancelled& error) {
      EXPECT_STREQ(error.what(), "PostgreSQL schema load cancelled");
    }
    // Check n comes before read n, so cancelling at check 5 leaves 4 statements and cancelling at
    // check 1 leaves none.
    EXPECT_EQ(reader.Statements.size(), static_cast<size_t>(cancel_at - 1));
  }
}

TEST(PostgreSQLProbe, RefusesAnUnusableServerIdentity) {
  struct TCase {
    const char* Name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work only
    // on the reader passed to them.
    void (*Change)(TScriptedReader&);
    const char* Message;
  };
  // The database name in the second case is a single space, not an empty string: a blank name has
  // to be refused as well.
  const TCase cases[] = {
      {"version 0", [](TScriptedReader& r) { r.VersionNum = "0"; },
       "PostgreSQL probe returned an invalid server identity"},
      {"no database", [](TScriptedReader& r) { r.DatabaseName = " "; },
       "PostgreSQL probe returned an invalid server identity"},
      {"no identity row", [](TScriptedReader& r) { r.IdentityRow = false; },
       "PostgreSQL identity query returned no row"},
      {"no capability row", [](TScriptedReader& r) { r.CapabilityRow = false; },
       "PostgreSQL capability query returned no row"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScriptedReader reader;
    // The script must be changed before Execute, which reads the identity first.
    c.Change(reader);
    try {
      TPostgreSQLProbe(reader, nullptr).Execute();
      ADD_FAILURE() << "the identity was taken";
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), c.Message);
    }
    // Identity and capabilities are the first two reads, so a refusal must come before any catalog
    // query is sent.
    EXPECT_LE(reader.Statements.size(), 2u);
  }
}

} // namespace orv

namespace orv {

// Foreign tables, toast tables and temporary relations are read but cannot be loaded.
TEST(PostgreSQLProbeResult, RelationsAreCountedAsSupportedOrNot) {
  TPostgreSQLProbeResult result;
  // One pair fails by its kind and another by its persistence alone. The two permanent ones, a
  // table and a view, are the supported half of the four.
  const std::pair<TPostgreSQLRelationKind, TPostgreSQLPersistence> relations[] = {
      {TPostgreSQLRelationKind::pgrkTable, TPostgreSQLPersistence::pgpPermanent},
      {TPostgreSQLRelationKind::pgrkView, TPostgreSQLPersistence::pgpPermanent},
      {TPostgreSQLRelationKind::pgrkForeignTable, TPostgreSQLPersistence::pgpPermanent},
      {TPostgreSQLRelationKind::pgrkTable, TPostgreSQLPersistence::pgpTemporary},
  };
  for (const auto& [kind, persistence] : relations) {
    TPostgreSQLCatalogObject relation;
    relation.Kind = kind;
    relation.Persistence = persistence;
    result.FRelations.push_back(relation);
  }
  EXPECT_EQ(result.RelationCount(), 4u);
  EXPECT_EQ(result.SupportedRelationCount(), 2u);
  EXPECT_EQ(result.UnsupportedRelationCount(), 2u);
}

} // namespace orv
