#pragma once
// What the SQL Server loader tests share: a loader over the recorded 2019 (or another)
// catalog, the catalog with one statement's answer changed, and lookups by name.

#include "loader/server.h"
#include "loader/snapshot_load.h"
#include "loader/sqlserver/sql2005_load.h"
#include "loader/sqlserver/sql_loader_registration.h"
#include "loader/sqlserver/sql_physical_connect.h"

#include "core/alert_list.h"
#include "db/recorded_connection.h"
#include "mapping/mapping_services.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/constraint_object.h"
#include "model/schema.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "support/fixtures.h"
#include "support/snapshot_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace orv::test {

/// The first item of List of class T named Name (object, column or constraint name).
template <class T> T* Find(const TBaseList& List, const std::string& Name) {
  for (TObject* item : List) {
    auto* object = dynamic_cast<T*>(item);
    if (!object)
      continue;
    if (auto* base = dynamic_cast<TBaseObject*>(object); base && base->GetName() == Name)
      return object;
    if (auto* column = dynamic_cast<TBaseColumn*>(object); column && column->ColName == Name)
      return object;
    if (auto* key = dynamic_cast<TConstraintObject*>(object); key && key->DisplayName() == Name)
      return object;
  }
  return nullptr;
}

/// The names of constraint columns, "DESC" after a descending one.
inline std::string ColumnNames(const TBaseList& Columns) {
  std::string text;
  for (TObject* item : Columns) {
    auto* column = dynamic_cast<TConstraintCol*>(item);
    text += (text.empty() ? "" : ",") + column->ColName +
            (column->SortDir == TSortDirection::sdDesc ? " DESC" : "");
  }
  return text;
}

inline std::string AlertTexts(const TAlertList& Alerts) {
  std::string text;
  for (int i = 0; i < Alerts.Count(); ++i)
    text += Alerts.Items(i)->Msg + "\n";
  return text;
}

class TSQLLoadFixture : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterSQLServerLoader();
    RegisterOptionClasses();
    // Module names are fixed up by the translator.
    InstallMappingServices();
    dir = std::filesystem::temp_directory_path() /
          ("orv-sqlload-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
    info.SetServerName("sqlhost");
    info.SetDatabase("Sales's");
    info.SetUseWinAuth(false);
    info.SetUserName("loader");
    info.SetPassword("secret");
  }
  void TearDown() override {
    SetSQLServerDefinitionFill(nullptr);
    std::filesystem::remove_all(dir);
  }

  /// A physical connection answering from Entries (the 2019 fixture when empty).
  std::unique_ptr<TSQLPhysicalConnect> Connect(std::vector<db::TFixtureEntry> Entries = {}) {
    if (Entries.empty())
      Entries = Fixture();
    auto recorded = std::make_unique<db::TRecordedConnection>();
    recorded->SetDialectOf(db::TDbProvider::dpSQLServer);
    recorded->AddEntries(std::move(Entries));
    Recorded = recorded.get();
    return std::make_unique<TSQLPhysicalConnect>(std::move(recorded));
  }
  static std::vector<db::TFixtureEntry> Fixture() {
    return db::LoadFixtureFile(FixturePath("loader/sqlserver/sql2019_catalog.json"));
  }
  /// The fixture with the first entry whose statement starts with Prefix changed by Change.
  static std::vector<db::TFixtureEntry> FixtureWith(
      const std::string& Prefix, const std::function<void(db::TFixtureEntry&)>& Change) {
    std::vector<db::TFixtureEntry> entries = Fixture();
    for (db::TFixtureEntry& entry : entries)
      if (entry.Sql.rfind(Prefix, 0) == 0) {
        Change(entry);
        return entries;
      }
    ADD_FAILURE() << "no fixture statement starts with " << Prefix;
    return entries;
  }
  /// Loads the schema from Entries (the 2019 fixture when empty); nullptr, with the alerts
  /// reported as a test failure, when the load fails.
  std::unique_ptr<TSchema> Load(std::vector<db::TFixtureEntry> Entries = {},
                                bool DataLoad = false) {
    Connection = Connect(std::move(Entries));
    Loader = std::make_unique<TSQL2005Load>(Connection.get(), nullptr);
    Loader->LoadOptions = &options;
    Connection->SetConnection(&info);
    if (!ObjectFilter.empty())
      Connection->SetObjFilter(ObjectFilter);
    const bool ok = DataLoad ? Loader->LoadDataSchema() : Loader->LoadSchema();
    EXPECT_TRUE(ok) << AlertTexts(*Loader->SchemaAlerts()) << Loader->ErrorMsg();
    return ok ? Loader->TakeSchema() : nullptr;
  }
  /// The statements the recorded connection was sent that start with Prefix.
  std::vector<std::string> Sent(const std::string& Prefix) const {
    std::vector<std::string> sent;
    for (const db::TRecordedStatement& statement : Recorded->Statements())
      if (statement.Sql.rfind(Prefix, 0) == 0)
        sent.push_back(statement.Sql);
    return sent;
  }

  /// Saves Schema as a snapshot, loads it back through a side and saves that again: both
  /// files must be the same.
  void ExpectSnapshotRoundTrip(TSchema& Schema) {
    bool ok = false;
    info.SnapshotName = (dir / "first.xml").string();
    ASSERT_EQ(SaveSnapshotFile(&Schema, info, dir.string(), ok),
              "Snapshot " + (dir / "first.xml").string() + " saved");
    TSnapshotConnection snapshot;
    snapshot.Filename = (dir / "first.xml").string();
    TServer side(&snapshot, TConnectSide::csiSource, nullptr, &options);
    std::string error;
    side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                          TStatusResult Status, bool&) {
      if (Status != TStatusResult::srLoadDone && Status != TStatusResult::srLoadDoneNoDep)
        error = CommandText(Data);
    };
    side.LoadSchema(/*AsDataLoad=*/false);
    std::unique_ptr<TSchema> reloaded = side.TakeSchema();
    ASSERT_NE(reloaded, nullptr) << error;
    info.SnapshotName = (dir / "second.xml").string();
    SaveSnapshotFile(reloaded.get(), info, dir.string(), ok);
    const std::string first = test::WithoutCreated(test::ReadFile(dir / "first.xml"));
    const std::string second = test::WithoutCreated(test::ReadFile(dir / "second.xml"));
    EXPECT_EQ(test::FirstDifference(first, second), "");
  }

  std::filesystem::path dir;
  TSQLConnection info;
  TOptions options;
  /// The object filter of the next Load ("{View}" skips the views).
  std::string ObjectFilter;
  std::unique_ptr<TSQLPhysicalConnect> Connection;
  std::unique_ptr<TSQL2005Load> Loader;
  db::TRecordedConnection* Recorded = nullptr;
};

} // namespace orv::test
