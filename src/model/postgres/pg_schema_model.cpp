/*
 * Gives the neutral schema model its PostgreSQL shape. The constructor creates the lists for
 * schemas, extensions and rules and sets the PostgreSQL class for objects in the inherited lists;
 * DeclareProperties registers what a snapshot carries. View dependencies refer to their objects by
 * name as well as by pointer, and SnapshotLoad_Cleanup finds the pointers again from the names, so
 * it has to run once the tables and views are loaded.
 */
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

#include <unordered_map>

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
  // The order of views comes from the catalog's dependency rows, which no definition is read
  // for; a snapshot that lost them could not create two views, nor rebuild a table under one.
  B.Field("ViewDependenciesLoaded", &TPostgreSQLSchemaModel::ViewDependenciesLoaded)
      .NotCompared();
  // Registered through a getter, because the list belongs to the base class, which hands it out by
  // ComplexDependencyList().
  B.ReadOnly("ComplexDependencyList", &TPostgreSQLSchemaModel::ViewDependencyList).NotCompared();
}

TPostgreSQLSchemaModel::TPostgreSQLSchemaModel()
    : FSchemas(MakeOwningList("Schemas", TPostgreSQLModelSchema::StaticClass())),
      FExtensions(MakeOwningList("Extensions", TPostgreSQLModelExtension::StaticClass())),
      FRules(MakeOwningList("Rules", TPostgreSQLModelRule::StaticClass())) {
  SetFuncMapList(NewDataMapList(TProcessStyle::psPG, this));
  // The inherited lists were made by the base constructor. Their class is changed here, before an
  // object is added, so that they hold PostgreSQL objects from the start.
  FTables->ChangeStoreClass(TPostgreSQLModelTable::StaticClass());
  FViews->ChangeStoreClass(TPostgreSQLModelView::StaticClass());
  FSequences->ChangeStoreClass(TPostgreSQLModelSequence::StaticClass());
  FFunctions->ChangeStoreClass(TPostgreSQLModelFunction::StaticClass());
  FProcedures->ChangeStoreClass(TPostgreSQLModelProcedure::StaticClass());
  FUDTs->ChangeStoreClass(TPostgreSQLModelType::StaticClass());
  FRoles->ChangeStoreClass(TPostgreSQLModelRole::StaticClass());
  FDDLTriggers->ChangeStoreClass(TPostgreSQLModelEventTrigger::StaticClass());
  auto dependencies = MakeOwningList("PostgreSQL Dependencies", TDependency::StaticClass());
  // The rows are bookkeeping for the order of views, not database objects of their own.
  dependencies->IsVisible = false;
  ReplaceComplexDependencyList(std::move(dependencies));
}

TPostgreSQLSchemaModel::~TPostgreSQLSchemaModel() {
  // The lists added here go first; the inherited ones follow with the base.
  FRules.reset();
  FExtensions.reset();
  FSchemas.reset();
}

TBaseList* TPostgreSQLSchemaModel::GetSearchList(TObjectType ValueType) const {
  // FRules is declared in this class, so the base search cannot know of it.
  if (ValueType == TObjectType::otRule)
    return FRules.get();
  return TBaseSchema::GetSearchList(ValueType);
}

std::unique_ptr<TStringList> TPostgreSQLSchemaModel::GetSchemaList() const {
  auto names = std::make_unique<TStringList>();
  // PostgreSQL names that differ in case are different schemas: "Sales" and "sales" both stay in
  // the list. The settings come before the first Add, because a TStringList ignores duplicates
  // only while it is sorted.
  names->SetCaseSensitive(true);
  names->SetDuplicates(TDuplicates::dupIgnore);
  names->SetSorted(true);
  for (TObject* item : *FSchemas)
    if (auto* schema = dynamic_cast<TBaseObject*>(item))
      names->Add(schema->GetName());
  return names;
}

int TPostgreSQLSchemaModel::ListImageIndex(const std::string& ListName) const {
  // The neutral images win: the names below are tried only when the base has no image for the
  // list.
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

void TPostgreSQLSchemaModel::SnapshotLoad_Cleanup() {
  // Tables and views share one map, as PostgreSQL keeps both in one namespace per schema. The key
  // must have the same form as the names in the dependency rows. emplace keeps the first entry, so
  // for equal names the table is found and not the view.
  std::unordered_map<std::string, TBaseObject*> relations;
  for (const TBaseList* list : {FTables.get(), FViews.get()})
    for (TObject* item : *list)
      if (auto* object = dynamic_cast<TBaseObject*>(item))
        relations.emplace(object->DisplayName(), object);
  auto find = [&relations](const std::string& Name) -> TBaseObject* {
    const auto found = relations.find(Name);
    return found == relations.end() ? nullptr : found->second;
  };
  TBaseList& rows = ComplexDependencyList();
  // Goes backwards because Delete moves the later rows down: if row 1 of 0, 1 and 2 is dropped,
  // the old row 2, already handled, becomes row 1 and the loop goes on with row 0.
  for (int row_idx = rows.Count() - 1; row_idx >= 0; --row_idx) {
    auto* row = dynamic_cast<TDependency*>(rows[row_idx]);
    TBaseObject* referencing = row ? find(row->ReferencingName) : nullptr;
    TBaseObject* referenced = row ? find(row->ReferencedName) : nullptr;
    // A row with just one end found is dropped as well, so the rows that stay have both pointers
    // set.
    if (!referencing || !referenced) {
      rows.Delete(row_idx);
      continue;
    }
    row->ReferencingObject = referencing;
    row->ReferencedObject = referenced;
  }
}

} // namespace orv
