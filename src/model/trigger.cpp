/*
 * Registers a trigger's fields with the class builder and gives every new trigger its object type,
 * with Quoted and AnsiNulls switched on before any caller sets them.
 */
#include "model/trigger.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TTrigger)
void TTrigger::DeclareProperties(TClassBuilder<TTrigger>& B) {
  B.Field("ParentID", &TTrigger::ParentID).NotCompared();
  B.Field("TriggerType", &TTrigger::TriggerType);
  B.Field("TriggerOwner", &TTrigger::TriggerOwner);
  B.Field("Enabled", &TTrigger::Enabled);
  B.Field("OwnerOwner", &TTrigger::OwnerOwner);
  B.Field("OwnerName", &TTrigger::OwnerName);
  B.Field("OwnerFound", &TTrigger::OwnerFound);
}

TTrigger::TTrigger() {
  SetObjectType(TObjectType::otTrigger);
  Quoted = true;
  AnsiNulls = true;
}

} // namespace orv
