// Triggers with their header, body and state, attached to their table or view, or kept among
// the schema and database triggers.

#include "loader/oracle/oracle_catalog_row.h"
#include "loader/oracle/oracle_catalog_text.h"
#include "loader/oracle/oracle_load.h"
#include "loader/oracle/oracle_physical_connect.h"

#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle/oracle_table.h"

namespace orv {

// Reads the trigger rows of the catalog, builds one TOracleTrigger from each and hands it to
// MapTriggers, which gives it to its table or view, or else to the schema's DDL trigger list.
// Tables and views must be loaded before, as a trigger whose parent is not found is dropped at the
// end of its turn. A trigger that is placed is also listed in the schema's Triggers by plain
// pointer. When the ticker asks to stop, the loop ends early, the query is still closed, and
// Finish gives the result.
bool TOracleLoad::LoadTriggers() {
  if (FPhysicalConnect->IsStopLoad("Trigger"))
    return true;
  TOracleSchema& schema = OraSchema();
  TOracleRowTicker ticker(*this, "Loading Triggers");
  try {
    TGeneralQuery& q =
        OpenLines(OracleTriggersQuery(ObjFilter("trgs.trigger_name", "trgs.owner", "trigger")));
    for (TOracleCatalogRow row(*this, q); !q.Eof(); q.Next()) {
      if (!ticker.Tick())
        break;
      auto trigger = std::make_unique<TOracleTrigger>();
      trigger->UseOraName = true;
      trigger->SetName(row.Quoted(0, "Trigger name is null"));
      trigger->SetOwner(row.Quoted(1, "Trigger owner is null"));
      row.ModifiedInto(2, *trigger);
      const std::string base = row.Text(3);
      // SCHEMA gives toDB here and the DDL object type below. A base that is none of the four
      // texts gets toDB too, but keeps the object type it was created with.
      trigger->TriggerOwner = base == "TABLE" ? TTriggerOwner::toTable
                              : base == "VIEW" ? TTriggerOwner::toView
                                               : TTriggerOwner::toDB;
      if (base == "SCHEMA" || base == "DATABASE")
        trigger->SetObjectType(TObjectType::otDDLTrigger);
      trigger->TriggerType = TTriggerType::ttSQL;
      trigger->OwnerOwner = row.Quoted(4);
      trigger->OwnerName = row.Quoted(5);
      trigger->TrigDef = row.Text(6);
      trigger->TrigBody = row.Text(7);
      trigger->SetDefinition("TRIGGER " + trigger->TrigDef + trigger->TrigBody);
      trigger->Enabled = row.Text(8, {}, "ENABLED") == "ENABLED";
      trigger->Valid = row.Text(9, {}, "VALID") == "VALID";
      trigger->SetHasExtDef(true);
      // Taken before the call below, which moves the object out and leaves trigger empty.
      TOracleTrigger* attached = trigger.get();
      if (MapTriggers(trigger))
        schema.Triggers().Add(attached);
    }
    q.Close();
  } catch (const std::exception& e) {
    return FailStep(e, "Triggers");
  }
  return ticker.Finish();
}

// Trigger comes by reference so that ownership moves only once a parent is found; otherwise it
// stays with the caller. OwnerOwner HR and OwnerName EMP look up the key HR.EMP.
bool TOracleLoad::MapTriggers(std::unique_ptr<TOracleTrigger>& Trigger) {
  TOracleSchema& schema = OraSchema();
  try {
    const std::string key = Trigger->OwnerOwner + "." + Trigger->OwnerName;
    switch (Trigger->TriggerOwner) {
    case TTriggerOwner::toTable:
      if (auto* table = dynamic_cast<TBaseTable*>(schema.Tables().GetDict(key))) {
        table->Triggers().Add(std::move(Trigger));
        return true;
      }
      return false;
    case TTriggerOwner::toView:
      if (auto* view = dynamic_cast<TBaseView*>(schema.Views().GetDict(key))) {
        view->Triggers().Add(std::move(Trigger));
        return true;
      }
      return false;
    default:
      schema.DDLTriggers().Add(std::move(Trigger));
      return true;
    }
  } catch (const std::exception& e) {
    AddAlert(e.what(), TErrorState::esBad, "Map Triggers");
    return false;
  }
}

} // namespace orv
