#include "model/postgres/pg_model_triggers.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TPostgreSQLModelTrigger)
void TPostgreSQLModelTrigger::DeclareProperties(TClassBuilder<TPostgreSQLModelTrigger>& B) {
  // Declared again with the inherited accessors: it keeps the inherited place in files.
  B.Prop("Definition", &TBaseDefinition::Definition, &TBaseDefinition::SetDefinition);
  B.Field("EnabledMode", &TPostgreSQLModelTrigger::EnabledMode);
}

ORV_IMPLEMENT_CLASS(TPostgreSQLModelEventTrigger)
void TPostgreSQLModelEventTrigger::DeclareProperties(
    TClassBuilder<TPostgreSQLModelEventTrigger>& B) {
  B.Prop("Definition", &TBaseDefinition::Definition, &TBaseDefinition::SetDefinition);
  B.Field("EventName", &TPostgreSQLModelEventTrigger::EventName);
  B.Field("TagsJSON", &TPostgreSQLModelEventTrigger::TagsJSON);
  B.Field("EnabledMode", &TPostgreSQLModelEventTrigger::EnabledMode);
  B.Field("RoleOwner", &TPostgreSQLModelEventTrigger::RoleOwner);
}

TPostgreSQLModelEventTrigger::TPostgreSQLModelEventTrigger() {
  SetObjectType(TObjectType::otDDLTrigger);
  TriggerOwner = TTriggerOwner::toDB;
  SetHasExtDef(true);
}

std::string TPostgreSQLModelEventTrigger::NoCompareList() const {
  return TTrigger::NoCompareList() +
         " TriggerType, TriggerOwner, OwnerFound, Enabled, OwnerOwner, OwnerName, ";
}

ORV_IMPLEMENT_CLASS(TPostgreSQLModelRule)
void TPostgreSQLModelRule::DeclareProperties(TClassBuilder<TPostgreSQLModelRule>& B) {
  B.Field("RelationSchema", &TPostgreSQLModelRule::RelationSchema);
  B.Field("RelationName", &TPostgreSQLModelRule::RelationName);
}

TPostgreSQLModelRule::TPostgreSQLModelRule() {
  SetObjectType(TObjectType::otRule);
  SetHasExtDef(true);
}

std::string TPostgreSQLModelRule::DisplayName() const {
  return RelationSchema + "." + RelationName + "." + GetName();
}

} // namespace orv
