// Filegroups of the source that the target lacks, written through the filegroup writer.

#include "sqlsvr_fixture.h"

#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_script_manager.h"
#include "script/sqlserver/sqlsvr_script_services.h"

#include "core/alert_list.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_schema.h"

namespace orv::test {
namespace {

// A filegroup writer that names the file space it was asked for.
class TFileSpaceProbe : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;
  // Writes one comment line per object, without a GO, so the manager's result shows exactly which
  // filegroups it asked for and in what order.
  bool Describe() override {
    AddStr("-- filegroup " + GetScriptObject()->DisplayName(), TEOC::teNo);
    return true;
  }
};

// The schema must be a SQL Server one; the cast to a reference throws std::bad_cast for any other.
// The schema's list takes ownership of the new file space.
void AddSpace(TSchema& Schema, const std::string& Name, const std::string& Type) {
  auto space = std::make_unique<TSQLFileSpace>();
  space->SetName(Name);
  space->TypeCode = Type;
  dynamic_cast<TSQLSvrSchema&>(Schema).FileSpaces().Add(std::move(space));
}

TEST(TSQLManagerFileSpaces, MissingFilegroupsByNameAndType) {
  InstallSqlServerScriptServices();
  // The registry is shared by the whole process, so its state is kept here and put back at the
  // end; otherwise later tests would get the probe as their filegroup writer.
  const TScriptRegistry::TState saved = ScriptRegistry().Save();
  ScriptRegistry().RegisterWriter(
      TLoadType::ltSQLServer, "TSQLFileSpaceScript",
      [](TSchema* S, TSchema* T, TBasicObject* O, TMapList* M, TScriptManager* Mgr)
          -> std::unique_ptr<TBaseScript> { return std::make_unique<TFileSpaceProbe>(S, T, O, M, Mgr); });
  TPreferences preferences;
  TOptions options;
  options.SetOptionsType(TOptionsType::otSSComp);
  auto source = TSqlSvrFixture::MakeSchema<TSQL2019Schema>();
  auto target = TSqlSvrFixture::MakeSchema<TSQL2019Schema>();
  // PRIMARY matches primary, as case does not count. Data2 is missing and gets written. MemData
  // gets no line, the target having an FX space under another name. Clash exists in the target
  // with another type, so it is written and also raises the alert.
  AddSpace(*source, "PRIMARY", "FG");
  AddSpace(*source, "Data2", "FG");
  AddSpace(*source, "MemData", "FX");
  AddSpace(*source, "Clash", "FG");
  AddSpace(*target, "primary", "FG");
  AddSpace(*target, "Mem", "FX");
  AddSpace(*target, "Clash", "FD");
  TAlertList alerts;
  TSQLScriptManager manager(source.get(), target.get(), &preferences, false);
  manager.SetOptions(&options);
  manager.SetAlerts(&alerts);
  manager.GenScriptAs = 2019;
  EXPECT_EQ(manager.Describe_MissingFileSpaces(), "-- filegroup Data2\r\n-- filegroup Clash\r\n");
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->Header, "Conflicted Data Space Name");
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esBad);
  // At these two levels nothing is written, though the same filegroups are still missing.
  for (int level : {2006, 2000}) {
    manager.GenScriptAs = level;
    EXPECT_EQ(manager.Describe_MissingFileSpaces(), "") << level;
  }
  ScriptRegistry().Restore(saved);
}

} // namespace
} // namespace orv::test
