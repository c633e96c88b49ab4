// The definition fill of SQL Server loads: after a recorded live load and after a snapshot
// load every module gets its compare text, the loaded texts stay as the server gave them, and
// the load options come back unchanged.

#include "loader/sqlserver/sql_load_fixture.h"

#include "script/sqlserver/sqlsvr_definition_fill.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/table.h"
#include "project/schema_option_families.h"

#include <map>

namespace orv::test {
namespace {

class TSQLDefinitionFill : public TSQLLoadFixture {
protected:
  void SetUp() override {
    TSQLLoadFixture::SetUp();
    InstallSqlServerScriptServices();
    // The loader fixture's tear-down takes the fill away again.
    InstallSqlServerDefinitionFill();
  }

  static bool Encrypted(const std::string& Definition) {
    return ContainsText(Definition, "encrypt");
  }
  /// Name and both texts of every module of the schema (views, routines, table triggers).
  static std::map<std::string, std::pair<std::string, std::string>> Modules(TSchema& Schema) {
    std::map<std::string, std::pair<std::string, std::string>> texts;
    auto& schema = dynamic_cast<TBaseSchema&>(Schema);
    auto add = [&](TObject* Item) {
      if (auto* definition = dynamic_cast<TBaseDefinition*>(Item); definition &&
                                                                   definition->HasExtDef())
        texts[definition->DisplayName()] = {definition->Definition(), definition->MappedDef};
    };
    for (TBaseList* list : {&schema.Views(), &schema.Procedures(), &schema.Functions()})
      for (TObject* item : *list)
        add(item);
    for (TObject* item : schema.Tables())
      for (TObject* trigger : dynamic_cast<TBaseTable*>(item)->Triggers())
        add(trigger);
    return texts;
  }
};

TEST_F(TSQLDefinitionFill, LiveAndSnapshotLoadsGetTheSameCompareTexts) {
  SetSQLServerDefinitionFill(nullptr);
  std::unique_ptr<TSchema> bare = Load();
  ASSERT_NE(bare, nullptr);
  InstallSqlServerDefinitionFill();
  std::unique_ptr<TSchema> filled = Load();
  ASSERT_NE(filled, nullptr);

  const auto before = Modules(*bare);
  const auto after = Modules(*filled);
  ASSERT_FALSE(after.empty());
  ASSERT_EQ(before.size(), after.size());
  for (const auto& [name, texts] : after) {
    EXPECT_EQ(texts.first, before.at(name).first) << name << ": the loaded text is kept";
    EXPECT_FALSE(texts.second.empty()) << name << " has no compare text";
    if (!Encrypted(texts.first)) {
      EXPECT_NE(texts.second.find(texts.first.substr(0, 6)), std::string::npos)
          << name << ": " << texts.second;
    }
  }

  // The snapshot of the filled schema loads with the same compare texts, and saving it again
  // gives the same file: the fill writes nothing that a snapshot stores.
  bool ok = false;
  info.SnapshotName = (dir / "filled.xml").string();
  SaveSnapshotFile(filled.get(), info, dir.string(), ok);
  TSnapshotConnection snapshot;
  snapshot.Filename = info.SnapshotName;
  TServer side(&snapshot, TConnectSide::csiSource, nullptr, &options);
  side.LoadSchema(/*AsDataLoad=*/false);
  std::unique_ptr<TSchema> reloaded = side.TakeSchema();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(Modules(*reloaded), after);
  ExpectSnapshotRoundTrip(*filled);

  // Project options with script options: the fill writes without comments and GO lines, and
  // the options get their values back.
  TOptions project;
  project.SetOptionsType(TOptionsType::otSSComp);
  project.GetScriptOptions()->AddGO = true;
  project.GetScriptOptions()->AddComments = true;
  EXPECT_TRUE(FillSqlServerDefinitions(*filled, &project, nullptr));
  EXPECT_TRUE(project.GetScriptOptions()->AddGO);
  EXPECT_TRUE(project.GetScriptOptions()->AddComments);
  for (const auto& [name, texts] : Modules(*filled)) {
    if (Encrypted(texts.first))
      continue;
    EXPECT_EQ(texts.second.find("\nGO\r\n"), std::string::npos) << name;
    EXPECT_EQ(texts.second.rfind("--", 0), std::string::npos) << name;
  }
  EXPECT_FALSE(FillSqlServerDefinitions(*filled, nullptr, nullptr));
}

} // namespace
} // namespace orv::test
