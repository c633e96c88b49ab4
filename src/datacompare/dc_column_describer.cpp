// The column describer of a side: its dialect's script manager over the side's schema gives the
// type text and the select expression of a column; the stand-in's text fills in what a manager
// leaves empty or cannot describe.

#include "datacompare/data_mapper.h"

#include "script/mysql/mysql_script_manager.h"
#include "script/oracle/oracle_script_manager.h"
#include "script/postgres/pg_display_script_manager.h"
#include "script/sqlserver/sqlsvr_script_manager.h"

#include "core/diagnostics.h"
#include "model/base_schema.h"
#include "model/column.h"
#include "project/options.h"

#include <memory>

namespace orv {

namespace {

class TManagerDescriber : public TDCColumnDescriber {
public:
  TManagerDescriber(std::unique_ptr<TScriptManager> Manager, std::unique_ptr<TDCColumnDescriber> Fallback)
      : FManager(std::move(Manager)), FFallback(std::move(Fallback)) {}

  std::string DataTypeText(const TColumn& Column) const override {
    // The type text is matched by name ("nvarchar (max)") by the readers and the data
    // scripts: it is written without brackets around the type's name.
    FManager->WithBrackets = false;
    std::string text = Describe(Column, TDescription::tdDataType);
    return text.empty() ? FFallback->DataTypeText(Column) : text;
  }
  std::string SelectColumn(const TColumn& Column) const override {
    FManager->WithBrackets = true;
    std::string text = Describe(Column, TDescription::tdSelectColumn);
    return text.empty() ? FFallback->SelectColumn(Column) : text;
  }
  std::string RawSelectColumn(const TColumn& Column) const override {
    FManager->WithBrackets = true;
    std::string text = Describe(Column, TDescription::tdRawSelectColumn);
    return text.empty() ? FFallback->SelectColumn(Column) : text;
  }

private:
  std::string Describe(const TColumn& Column, TDescription Kind) const {
    try {
      // The managers take a mutable object for every describe but only read a column.
      // Writers indent what they write into a column list; a describe is one item.
      const std::string text = FManager->Describe(const_cast<TColumn*>(&Column), Kind);
      const auto first = text.find_first_not_of(" \t\r\n");
      return first == std::string::npos ? std::string()
                                        : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    } catch (const std::exception&) {
      // An empty text makes the caller describe the column by the fallback's plain rules; the
      // manager's failure is recorded for the run's log.
      AddCaughtDiagnostic("datacompare", "A column could not be described by the target's script manager");
      return {};
    }
  }

  std::unique_ptr<TScriptManager> FManager;
  std::unique_ptr<TDCColumnDescriber> FFallback;
};

std::unique_ptr<TScriptManager> ManagerFor(TBaseSchema& Schema) {
  switch (Schema.GetSchemaType()) {
  case TLoadType::ltSQLServer: {
    auto manager = std::make_unique<TSQLScriptManager>(&Schema, nullptr, nullptr, false);
    manager->ShowExtended = false;
    manager->ShowProperties = false;
    manager->IncludeAddionalObjects = false;
    return manager;
  }
  case TLoadType::ltMySQL: return std::make_unique<TMySQLScriptManager>(&Schema, nullptr, nullptr, false);
  case TLoadType::ltPostgres:
    return std::make_unique<TPostgreSQLDisplayScriptManager>(&Schema, nullptr, nullptr, false);
  case TLoadType::ltOracle: return std::make_unique<TOracleScriptManager>(&Schema, nullptr, nullptr, false);
  }
  return nullptr;
}

} // namespace

std::unique_ptr<TDCColumnDescriber> MakeColumnDescriber(TBaseSchema& Schema, TOptions* Options,
                                                        const TMapList* MapList) {
  std::unique_ptr<TScriptManager> manager;
  try {
    manager = ManagerFor(Schema);
    if (manager && Options)
      manager->SetOptions(Options);
    // The project's name map renames what the scripts name, so the columns are described as
    // the scripts will write them.
    if (manager && MapList)
      manager->SetMapList(MapList);
  } catch (const std::exception&) {
    manager.reset();
  }
  if (!manager)
    return MakeStandInDescriber(Schema);
  manager->GenScriptMode = TGenScriptMode::gsmCompare;
  manager->ScriptHintMode = THintMode::hmNone;
  return std::make_unique<TManagerDescriber>(std::move(manager), MakeStandInDescriber(Schema));
}

} // namespace orv
