#pragma once
// The recorded HR catalog loaded through the Oracle loader, for the tests of each family: the
// loader, its connection and the recorded driver stay open for direct calls of single steps.

#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_loader_registration.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "core/alert_list.h"
#include "db/recorded_connection.h"
#include "model/oracle/oracle_classes.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle_connection.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "support/fixtures.h"

#include "oracle_test_catalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::test {

class TOracleHRTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterOracleClasses();
    RegisterOracleLoader();
    RegisterOptionClasses();
    info.SetServerName("db1");
    info.ServiceName = "ORCL";
    info.SetUserName("hr");
    info.SetPassword("s3cret!");
    info.SystemSchemaFilter = "'SYS','SYSTEM'";
    info.SetSchemaToInclude("'HR'");
    options.SetOptionsType(TOptionsType::otOraComp);
    // The recorded grants are those of every grantee, not only of the filtered schemas.
    options.CompareOptions()->AllowPermissionsIfUserPresent = false;
  }

  /// A loader on a recorded server of Version answering Entries (and the frame); nothing run.
  void Prepare(std::vector<db::TFixtureEntry> Entries, const std::string& Version = "11.2.0.4.0",
               const std::vector<std::string>& Privileges = {"CREATE SESSION", "SELECT ANY DICTIONARY"}) {
    auto db = std::make_unique<db::TRecordedConnection>();
    db->SetDialectOf(db::TDbProvider::dpOracle);
    db->AddEntries(Parse(FrameEntries(Version, Privileges)));
    db->AddEntries(std::move(Entries));
    recorded = db.get();
    connect = std::make_unique<TOraclePhysicalConnect>(std::move(db));
    connect->SetConnection(&info);
    loader = std::make_unique<TOracleLoad>(connect.get(), nullptr);
    loader->LoadOptions = &options;
    uint32_t ticks = 0;
    // Every progress report reaches the handler: no throttling in tests.
    loader->TickCount = [ticks]() mutable { return ticks += 1000; };
  }

  /// The HR catalog, changed by Change first.
  static std::vector<db::TFixtureEntry> HREntries(
      const std::function<void(std::vector<db::TFixtureEntry>&)>& Change = nullptr) {
    std::vector<db::TFixtureEntry> entries =
        db::LoadFixtureFile(FixturePath("oracle/hr_11_2_catalog.json"));
    if (Change)
      Change(entries);
    return entries;
  }

  /// The entry of the HR catalog whose statement begins with Start.
  static db::TFixtureEntry& EntryStarting(std::vector<db::TFixtureEntry>& Entries, const std::string& Start) {
    for (db::TFixtureEntry& entry : Entries)
      if (entry.Sql.rfind(Start, 0) == 0)
        return entry;
    throw std::logic_error("no entry starts with " + Start);
  }

  /// Loads the HR catalog; the schema stays with the loader.
  TOracleSchema& LoadHR(const std::function<void(std::vector<db::TFixtureEntry>&)>& Change = nullptr) {
    Prepare(HREntries(Change));
    ok = loader->LoadSchema();
    return dynamic_cast<TOracleSchema&>(*loader->Schema());
  }

  /// A fresh schema of Version's class on the loader with the given privileges, the connection
  /// open, for a direct call of one step.
  TOracleSchema& FreshSchema(bool SelectAnyDictionary = true, bool DBARole = false) {
    connect->ReOpen();
    loader->SetSchema(NewOracleSchemaFor(connect->ServerVersion()));
    auto& schema = dynamic_cast<TOracleSchema&>(*loader->Schema());
    schema.SelectAnyDictionary = SelectAnyDictionary;
    schema.DBARole = DBARole;
    loader->SetSchemaFilter(connect->SchemaToInclude);
    connect->ReOpen();
    recorded->ClearStatements();
    return schema;
  }

  std::string Alerts() const {
    std::string text;
    for (int i = 0; i < loader->SchemaAlerts()->Count(); ++i)
      text += loader->SchemaAlerts()->Items(i)->Msg + "\n";
    return text;
  }

  /// The statements sent since the last ClearStatements, one per line, white space normalised.
  std::vector<std::string> Sent() const {
    std::vector<std::string> sent;
    for (const db::TRecordedStatement& statement : recorded->Statements())
      sent.push_back(db::NormalizeStatement(statement.Sql));
    return sent;
  }

  template <class T> static T* Named(const TBaseList& List, const std::string& Name) {
    for (TObject* item : List)
      if (auto* object = dynamic_cast<T*>(item); object && object->GetName() == Name)
        return object;
    return nullptr;
  }

  TOracleConnection info;
  TOptions options;
  db::TRecordedConnection* recorded = nullptr;
  std::unique_ptr<TOraclePhysicalConnect> connect;
  std::unique_ptr<TOracleLoad> loader;
  bool ok = false;
};

/// One entry answering Lines with Columns (all text) and Rows; "<null>" is a Null.
inline db::TFixtureEntry Answer(const std::vector<std::string>& Lines,
                                const std::vector<std::string>& Columns,
                                const std::vector<std::vector<std::string>>& Rows) {
  db::TFixtureEntry entry{.Sql = JoinOracleLines(Lines)};
  for (const std::string& column : Columns) {
    db::TFieldDef def;
    def.Name = column;
    def.DataType = db::TFieldType::ftString;
    entry.Columns.push_back(def);
  }
  for (const std::vector<std::string>& row : Rows) {
    db::TDbRow cells;
    for (const std::string& cell : row)
      cells.push_back(cell == "<null>" ? db::TDbCell{} : db::TDbCell{false, cell});
    entry.Rows.push_back(std::move(cells));
  }
  return entry;
}

} // namespace orv::test
