/*
 * Sets up the root object of a MySQL schema and its MariaDB and MySQL 8 forms by telling the lists
 * which class of object they store. Constructors run from base to derived, so the later forms
 * replace just the table class and inherit the rest: a MySQL 8 schema passes through the plain and
 * the MariaDB setting before its own. The other methods sort and clear the lists and split the
 * schema names.
 */
#include "model/mysql/mysql_schema.h"

#include "model/extended_property.h"
#include "model/model_text.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_table.h"

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLEngines, TOrigin::tdboMySQL)
void TMySQLEngines::DeclareProperties(TClassBuilder<TMySQLEngines>& B) {
  B.Field("EngineName", &TMySQLEngines::EngineName);
  B.Field("HasTransactions", &TMySQLEngines::HasTransactions);
  B.Field("IsDefault", &TMySQLEngines::IsDefault);
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLSchema, TOrigin::tdboMySQL)
void TMySQLSchema::DeclareProperties(TClassBuilder<TMySQLSchema>& B) {
  B.Field("SchemaVersion", &TMySQLSchema::SchemaVersion);
  B.Field("DefaultEngine", &TMySQLSchema::DefaultEngine);
  B.Field("Catalogs", &TMySQLSchema::FCatalogs).NotStored();
  B.Field("DefaultCharSet", &TMySQLSchema::DefaultCharSet);
  B.Field("LowercaseNames", &TMySQLSchema::LowercaseNames);
}

TMySQLSchema::TMySQLSchema()
    : FProperties(MakeOwningList("Database Properties", TExtendedProperty::StaticClass())),
      FEngines(MakeOwningList("Engine Properties", TMySQLEngines::StaticClass())) {
  SetFuncMapList(NewDataMapList(TProcessStyle::psMySQL, this));
  FTables->ChangeStoreClass(TMySQLTable::StaticClass());
  FViews->ChangeStoreClass(TMySQLView::StaticClass());
  FProcedures->ChangeStoreClass(TMySQLStoredProcedure::StaticClass());
  FFunctions->ChangeStoreClass(TMySQLUserFunction::StaticClass());
  FUsers->ChangeStoreClass(TMySQLUser::StaticClass());
  FProperties->IsVisible = false;
  for (TBaseList* list : {FTables.get(), FViews.get(), FProcedures.get(), FFunctions.get()})
    list->SetUseHashList(true);
}

TMySQLSchema::~TMySQLSchema() = default;

// ID is the ordinal of a TObjectType, not the number of a single object; a kind that is not in the
// list gives false.
bool TMySQLSchema::ObjectIDPartofSchema(int ID) const {
  for (TObjectType t : {TObjectType::otTable, TObjectType::otView, TObjectType::otSP,
                        TObjectType::otFunction, TObjectType::otUDT, TObjectType::otUser})
    if (ID == Ord(t))
      return true;
  return false;
}

void TMySQLSchema::SortTables() {
  for (TObject* item : *FTables) {
    auto* table = dynamic_cast<TBaseTable*>(item);
    if (!table)
      continue;
    TMySQLIndex::SortIndexes(table->Indexes());
    table->FullTextIndexes().Sort(&TMySQLFullTextIndex::SortFullText);
    table->Triggers().SortNameOwnerList();
  }
  TBaseSchema::SortTables();
}

bool TMySQLSchema::ClearLists() {
  // When the base clearing fails, the method stops here and the database properties stay as they
  // are.
  if (!TBaseSchema::ClearLists())
    return false;
  FProperties->Clear();
  return true;
}

std::unique_ptr<TStringList> TMySQLSchema::GetSchemaList() const {
  auto list = std::make_unique<TStringList>();
  // Without this test an empty text would yield one empty name, since the loop also adds what
  // follows the last comma.
  if (SchemasList.empty())
    return list;
  size_t start = 0;
  while (true) {
    // "a,b" gives a and b; "a,,b" gives an empty name between them, and blanks around a comma stay
    // part of the names.
    const size_t comma = SchemasList.find(',', start);
    list->Add(SchemasList.substr(start, comma == std::string::npos ? std::string::npos
                                                                   : comma - start));
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  return list;
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQLMariaSchema, TOrigin::tdboMySQL)
void TMySQLMariaSchema::DeclareProperties(TClassBuilder<TMySQLMariaSchema>&) {}
TMySQLMariaSchema::TMySQLMariaSchema() {
  FTables->ChangeStoreClass(TMySQLMariaTable::StaticClass());
}

ORV_IMPLEMENT_DIALECT_CLASS(TMySQL8Schema, TOrigin::tdboMySQL)
void TMySQL8Schema::DeclareProperties(TClassBuilder<TMySQL8Schema>&) {}
TMySQL8Schema::TMySQL8Schema() { FTables->ChangeStoreClass(TMySQL8Table::StaticClass()); }

} // namespace orv
