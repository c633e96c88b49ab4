#include "script/sqlserver/sqlsvr_definition_fill.h"

#include "script/sqlserver/sqlsvr_script_manager.h"

#include "loader/sqlserver/sql2005_load.h"
#include "model/base_schema.h"
#include "model/schema.h"
#include "project/options.h"
#include "project/schema_option_families.h"

namespace orv {

namespace {

/// Comment hints and GO lines are off while the compare texts are written; the options are
/// the caller's, so they get their values back afterwards.
class TScriptSwitchesOff {
public:
  explicit TScriptSwitchesOff(TScriptOptions* Options) : FOptions(Options) {
    if (!FOptions)
      return;
    FAddComments = FOptions->AddComments;
    FAddGO = FOptions->AddGO;
    FOptions->AddComments = false;
    FOptions->AddGO = false;
  }
  ~TScriptSwitchesOff() {
    if (!FOptions)
      return;
    FOptions->AddComments = FAddComments;
    FOptions->AddGO = FAddGO;
  }
  TScriptSwitchesOff(const TScriptSwitchesOff&) = delete;
  TScriptSwitchesOff& operator=(const TScriptSwitchesOff&) = delete;

private:
  TScriptOptions* FOptions;
  bool FAddComments = false;
  bool FAddGO = false;
};

} // namespace

bool FillSqlServerDefinitions(TSchema& Schema, TOptions* LoadOptions, TMapList* MapList) {
  if (!LoadOptions)
    return false;
  // The writers find the table of every column, key and index through its back link; a live
  // load leaves those unset, so the schema is linked first.
  if (auto* schema = dynamic_cast<TBaseSchema*>(&Schema))
    schema->MakeInTables();
  TSQLScriptManager manager(&Schema, nullptr, nullptr, false);
  manager.SetOptions(LoadOptions);
  manager.SetMapList(MapList);
  TScriptOptions* script = LoadOptions->GetScriptOptions();
  TScriptSwitchesOff switches(script ? script : LoadOptions->InternalScriptOptions());
  manager.ShowExtended = false;
  manager.ShowProperties = false;
  manager.IncludeAddionalObjects = false;
  manager.GenScriptMode = TGenScriptMode::gsmCompare;
  manager.ScriptHintMode = THintMode::hmNone;
  // The compare text (a whole create script, its triggers and indexes included, without GO
  // lines) goes to the mapped definition only: scripts build each object from the loaded
  // text, which must stay as the server gave it.
  manager.FillDefinitions(&Schema, true);
  return true;
}

void InstallSqlServerDefinitionFill() { SetSQLServerDefinitionFill(&FillSqlServerDefinitions); }

} // namespace orv
