// The HR catalog loads completely at every version class: each family's statement is the one
// of the server's version, and both chains run their steps in order.

#include "model/oracle/oracle_table.h"

#include "oracle_hr_fixture.h"

#include <map>

namespace orv {
namespace {

using namespace test;

class TOracleVersionsTest : public TOracleHRTest {
protected:
  /// The HR catalog with each statement replaced by its form for Version.
  std::vector<db::TFixtureEntry> EntriesFor(TOracleVersion Version) {
    Prepare({});
    const std::string extra = "Or (inds.owner = 'IDX_OWNER' And inds.index_name In ('EMP_NAME_UK'))";
    const std::string index_filter = connect->GetObjFilterQuery("inds.index_name", "inds.owner", "index");
    std::vector<std::vector<std::string>> from = FamilyStatements(*connect, TOracleVersion::svo11_2i);
    std::vector<std::vector<std::string>> to = FamilyStatements(*connect, Version);
    from.push_back(OracleIndexesQuery(TOracleVersion::svo11_2i, index_filter, extra));
    to.push_back(OracleIndexesQuery(Version, index_filter, extra));
    std::map<std::string, std::string> replace;
    for (size_t i = 0; i < from.size(); ++i)
      replace.emplace(db::NormalizeStatement(JoinOracleLines(from[i])), JoinOracleLines(to[i]));
    std::vector<db::TFixtureEntry> entries = HREntries();
    for (db::TFixtureEntry& entry : entries)
      if (auto found = replace.find(db::NormalizeStatement(entry.Sql)); found != replace.end())
        entry.Sql = found->second;
    return entries;
  }
  /// Object counts of a loaded schema, family by family.
  static std::string Census(const TOracleSchema& Schema) {
    std::string text;
    for (const auto& [name, count] :
         std::vector<std::pair<const char*, int>>{{"tables", Schema.Tables().Count()},
                                                  {"views", Schema.Views().Count()},
                                                  {"types", Schema.UDTs().Count()},
                                                  {"procedures", Schema.Procedures().Count()},
                                                  {"packages", Schema.PackageBodies().Count()},
                                                  {"triggers", Schema.Triggers().Count()},
                                                  {"users", Schema.Users().Count()},
                                                  {"tablespaces", Schema.Catalogs().Count()},
                                                  {"synonyms", Schema.Synonyms().Count()},
                                                  {"sequences", Schema.Sequences().Count()},
                                                  {"mviews", Schema.MaterializedViews().Count()},
                                                  {"logs", Schema.MaterializedViewLogs().Count()},
                                                  {"links", Schema.DBLinks().Count()},
                                                  {"dependencies", Schema.DependencyList().Count()}})
      text += std::string(name) + "=" + std::to_string(count) + " ";
    auto* sales = Named<TOracleTable>(Schema.Tables(), "SALES_HIST");
    text += "partitions=" + std::to_string(sales ? sales->Partitions().Count() : -1);
    return text;
  }
};

TEST_F(TOracleVersionsTest, TheCatalogLoadsCompletelyAtEveryVersionClass) {
  const std::string expected = "tables=12 views=6 types=9 procedures=3 packages=1 triggers=4 users=1 "
                               "tablespaces=4 synonyms=4 sequences=2 mviews=2 logs=1 links=2 "
                               "dependencies=5 partitions=3";
  struct TCase {
    const char* Version;
    TOracleVersion Class;
    const char* SchemaClass;
  };
  using enum TOracleVersion;
  for (const TCase& c : {TCase{"8.1.7.4.0", svo8i, "TOracle8Schema"}, TCase{"9.2.0.8.0", svo9i, "TOracle9Schema"},
                         TCase{"10.2.0.5.0", svo10i, "TOracle10Schema"},
                         TCase{"11.1.0.7.0", svo11i, "TOracle11Schema"},
                         TCase{"11.2.0.4.0", svo11_2i, "TOracle11Schema"},
                         TCase{"12.2.0.1.0", svo12, "TOracle12Schema"},
                         TCase{"19.3.0.0.0", svo19, "TOracle12Schema"}}) {
    SCOPED_TRACE(c.Version);
    std::vector<db::TFixtureEntry> entries = EntriesFor(c.Class);
    Prepare(std::move(entries), c.Version);
    std::vector<std::string> steps;
    loader->OnStep = [&](const char* Name) { steps.push_back(Name); };
    ASSERT_TRUE(loader->LoadSchema()) << Alerts();
    EXPECT_EQ(Alerts().find("statement not in fixture"), std::string::npos) << Alerts();
    auto& schema = dynamic_cast<TOracleSchema&>(*loader->Schema());
    EXPECT_EQ(schema.ClassName(), c.SchemaClass);
    EXPECT_EQ(Census(schema), expected);
    std::vector<std::string> chain;
    for (const TOracleLoad::TStep& step : TOracleLoad::SchemaChain())
      chain.push_back(step.Name);
    EXPECT_EQ(steps, chain);
    // The statements of the version went out.
    const std::string tablespaces = db::NormalizeStatement(JoinOracleLines(OracleTablespacesQuery(c.Class)));
    bool sent = false;
    for (const db::TRecordedStatement& statement : recorded->Statements())
      sent = sent || db::NormalizeStatement(statement.Sql) == tablespaces;
    EXPECT_TRUE(sent);
  }
}

TEST_F(TOracleVersionsTest, TheDataChainRunsItsStepsInOrderOnTheCatalog) {
  std::vector<db::TFixtureEntry> entries = EntriesFor(TOracleVersion::svo12);
  entries.push_back(Answer(OracleRolesQuery(), {"A", "B", "C", "D", "E", "F", "G"},
                           {{"90", "HR_ADMIN", "<null>", "<null>", "<null>", "<null>", "<null>"}}));
  Prepare(std::move(entries), "12.2.0.1.0");
  std::vector<std::string> steps;
  loader->OnStep = [&](const char* Name) { steps.push_back(Name); };
  ASSERT_TRUE(loader->LoadDataSchema()) << Alerts();
  std::vector<std::string> chain;
  for (const TOracleLoad::TStep& step : TOracleLoad::DataSchemaChain())
    chain.push_back(step.Name);
  EXPECT_EQ(steps, chain);
  auto& schema = dynamic_cast<TOracleSchema&>(*loader->Schema());
  EXPECT_EQ(schema.ClassName(), "TOracleSchema");
  EXPECT_EQ(schema.Roles().Count(), 1);
  EXPECT_EQ(schema.MaterializedViews().Count(), 0) << "no materialized views in a data load";
  EXPECT_EQ(schema.DBLinks().Count(), 0);
  EXPECT_EQ(schema.Users().Count(), 1);
}

} // namespace
} // namespace orv
