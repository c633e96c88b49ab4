#include "model/postgres/pg_schema_model.h"

#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_triggers.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"

#include "model/model_text.h"

#include "core/text_compare.h"

namespace orv {

ORV_IMPLEMENT_CLASS(TPostgreSQLSchemaModel)
void TPostgreSQLSchemaModel::DeclareProperties(TClassBuilder<TPostgreSQLSchemaModel>& B) {
  B.Field("Schemas", &TPostgreSQLSchemaModel::FSchemas);
  B.Field("Sequences", &TPostgreSQLSchemaModel::FSequences);
  B.Field("UDTs", &TPostgreSQLSchemaModel::FUDTs);
  B.Field("Roles", &TPostgreSQLSchemaModel::FRoles);
  B.Field("Extensions", &TPostgreSQLSchemaModel::FExtensions);
  B.Field("Rules", &TPostgreSQLSchemaModel::FRules);
  // Event triggers live in the DDL Triggers list; without this property a snapshot would
  // silently lose them.
  B.Field("DDLTriggers", &TPostgreSQLSchemaModel::FDDLTriggers);
}

TPostgreSQLSchemaModel::TPostgreSQLSchemaModel()
    : FSchemas(MakeOwningList("Schemas", TPostgreSQLModelSchema::StaticClass())),
      FExtensions(MakeOwningList("Extensions", TPostgreSQLModelExtension::StaticClass())),
      FRules(MakeOwningList("Rules", TPostgreSQLModelRule::StaticClass())) {
  SetFuncMapList(NewDataMapList(TProcessStyle::psPG, this));
  FTables->ChangeStoreClass(TPostgreSQLModelTable::StaticClass());
  FViews->ChangeStoreClass(TPostgreSQLModelView::StaticClass());
  FSequences->ChangeStoreClass(TPostgreSQLModelSequence::StaticClass());
  FFunctions->ChangeStoreClass(TPostgreSQLModelFunction::StaticClass());
  FProcedures->ChangeStoreClass(TPostgreSQLModelProcedure::StaticClass());
  FUDTs->ChangeStoreClass(TPostgreSQLModelType::StaticClass());
  FRoles->ChangeStoreClass(TPostgreSQLModelRole::StaticClass());
  FDDLTriggers->ChangeStoreClass(TPostgreSQLModelEventTrigger::StaticClass());
}

TPostgreSQLSchemaModel::~TPostgreSQLSchemaModel() {
  // The lists added here go first; the inherited ones follow with the base.
  FRules.reset();
  FExtensions.reset();
  FSchemas.reset();
}

TBaseList* TPostgreSQLSchemaModel::GetSearchList(TObjectType ValueType) const {
  if (ValueType == TObjectType::otRule)
    return FRules.get();
  return TBaseSchema::GetSearchList(ValueType);
}

std::unique_ptr<TStringList> TPostgreSQLSchemaModel::GetSchemaList() const {
  auto names = std::make_unique<TStringList>();
  names->SetCaseSensitive(true);
  names->SetDuplicates(TDuplicates::dupIgnore);
  names->SetSorted(true);
  for (TObject* item : *FSchemas)
    if (auto* schema = dynamic_cast<TBaseObject*>(item))
      names->Add(schema->GetName());
  return names;
}

int TPostgreSQLSchemaModel::ListImageIndex(const std::string& ListName) const {
  const int neutral = TBaseSchema::ListImageIndex(ListName);
  if (neutral >= 0)
    return neutral;
  if (SameText(ListName, "Schemas"))
    return 23;
  if (SameText(ListName, "Sequences"))
    return 30;
  if (SameText(ListName, "Extensions"))
    return 31;
  return -1;
}

} // namespace orv
