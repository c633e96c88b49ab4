/*
 * Declares the properties of table triggers, event triggers and rewrite rules, and sets the object
 * type of the last two. All three are separate classes, but both trigger classes publish the
 * inherited definition text and compare it as a definition.
 */
#include "model/postgres/pg_model_triggers.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TPostgreSQLModelTrigger)
void TPostgreSQLModelTrigger::DeclareProperties(TClassBuilder<TPostgreSQLModelTrigger>& B) {
  // Declared again with the inherited accessors: it keeps the inherited place in files.
  B.Prop("Definition", &TBaseDefinition::Definition, &TBaseDefinition::SetDefinition)
      .CompareAs(TCompareKind::ckDefinition);
  B.Field("EnabledMode", &TPostgreSQLModelTrigger::EnabledMode);
}

ORV_IMPLEMENT_CLASS(TPostgreSQLModelEventTrigger)
void TPostgreSQLModelEventTrigger::DeclareProperties(
    TClassBuilder<TPostgreSQLModelEventTrigger>& B) {
  B.Prop("Definition", &TBaseDefinition::Definition, &TBaseDefinition::SetDefinition)
      .CompareAs(TCompareKind::ckDefinition);
  B.Field("EventName", &TPostgreSQLModelEventTrigger::EventName);
  B.Field("TagsJSON", &TPostgreSQLModelEventTrigger::TagsJSON);
  B.Field("EnabledMode", &TPostgreSQLModelEventTrigger::EnabledMode);
  B.Field("RoleOwner", &TPostgreSQLModelEventTrigger::RoleOwner);
  // These are left out of comparison. The enabled state still counts, through EnabledMode above.
  B.NotCompared("TriggerType");
  B.NotCompared("TriggerOwner");
  B.NotCompared("Enabled");
  B.NotCompared("OwnerOwner");
  B.NotCompared("OwnerName");
  B.NotCompared("OwnerFound");
}

TPostgreSQLModelEventTrigger::TPostgreSQLModelEventTrigger() {
  SetObjectType(TObjectType::otDDLTrigger);
  // An event trigger belongs to the database rather than to a table or view.
  TriggerOwner = TTriggerOwner::toDB;
  SetHasExtDef(true);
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

// PostgreSQL rule names are unique only within their relation, so the relation is part of the
// text: "public.orders.audit" differs from "public.items.audit". Get_SortValue returns the same
// text.
std::string TPostgreSQLModelRule::DisplayName() const {
  return RelationSchema + "." + RelationName + "." + GetName();
}

} // namespace orv
