// What a run writes to the project before its walk: the pair's facts in the options, the same
// on every run, and nothing else of the options or the schemas.

#include "compare/compare_engine.h"

#include "core/preferences.h"
#include "model/model_classes.h"
#include "model/sqlserver/sql_classes.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

struct TPairFixture : ::testing::Test {
  TPreferences Preferences;
  TSchemaCompareProject Project{nullptr, &Preferences};
  void SetUp() override {
    RegisterModelClasses();
    RegisterSQLServerClasses();
    auto options = std::make_unique<TOptions>();
    options->SetOptionsType(TOptionsType::otSSComp);
    Project.SetOptions(std::move(options));
  }
  void Pair(std::unique_ptr<TSchema> Source, std::unique_ptr<TSchema> Target) {
    Project.SetSourceSchema(std::move(Source), false);
    Project.SetTargetSchema(std::move(Target), false);
  }
  void Compare() {
    TCompareEngine engine(&Project);
    ASSERT_TRUE(engine.CompareSchemas()) << engine.ErrorMsg();
  }
};

TEST_F(TPairFixture, EachRunRecordsThePairAndLeavesTheRestOfTheOptions) {
  TOptions& options = *Project.Options();
  TScriptOptions& script = *options.GetScriptOptions();
  script.AddComments = false;
  script.AddGO = false;
  // Left over from an earlier Azure target: a stale flag would drop permissions from the walk.
  options.AzureActive = true;
  options.Azure12Active = true;
  Pair(std::make_unique<TSQL2014Schema>(), std::make_unique<TSQL2014Schema>());
  const TSchema* source = Project.SourceSchema();
  const TSchema* target = Project.TargetSchema();
  Compare();
  EXPECT_FALSE(options.AzureActive);
  EXPECT_FALSE(options.Azure12Active);
  EXPECT_EQ(options.SourceOriginalLevel(), source->OriginalSchemaLevel);
  EXPECT_EQ(options.TargetOriginalLevel(), target->OriginalSchemaLevel);
  // A pair of one kind and level is compared as loaded, and the rest of the options stay.
  EXPECT_EQ(Project.SourceSchema(), source);
  EXPECT_EQ(Project.TargetSchema(), target);
  EXPECT_FALSE(script.AddComments);
  EXPECT_FALSE(script.AddGO);

  Pair(std::make_unique<TSQLAzureSchema>(), std::make_unique<TSQLAzureSchema>());
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Compare();
    EXPECT_TRUE(options.AzureActive);
    EXPECT_FALSE(options.Azure12Active);
    EXPECT_EQ(options.SourceOriginalLevel(), Project.SourceSchema()->OriginalSchemaLevel);
    EXPECT_FALSE(script.AddComments);
  }
}

} // namespace
} // namespace orv
