/*
 * Holds the object lists of a database schema and does the work that spans several of them. Once
 * the lists are filled, MakeInTables gives columns their table and calls SetFK, which points
 * foreign keys at the referenced tables and ends by linking columns to user-defined types, so
 * tables and types must be loaded first. These links are plain pointers to objects in the lists.
 * Searches by type meet in FindSchemaObject, which picks a list and compares name and owner. Other
 * methods sort child lists and turn codes into text.
 */
#include "model/base_schema.h"

#include <fmt/format.h>

#include "model/catalog.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/definitions.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/full_text.h"
#include "model/index.h"
#include "model/model_text.h"
#include "model/permission.h"
#include "model/role.h"
#include "model/routines.h"
#include "model/sequence.h"
#include "model/synonym.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/udt.h"
#include "model/user.h"
#include "model/view.h"

#include "core/text_compare.h"

#include <map>

namespace orv {

ORV_IMPLEMENT_CLASS(TBaseSchema)
void TBaseSchema::DeclareProperties(TClassBuilder<TBaseSchema>& B) {
  // BaseListLoop walks the published properties, so a list takes part in it only if it is declared
  // as one. Views go through their getter and are read-only here.
  B.Field("Tables", &TBaseSchema::FTables);
  B.ReadOnly("Views", &TBaseSchema::GetViews);
  B.Field("Procedures", &TBaseSchema::FProcedures);
  B.Field("Functions", &TBaseSchema::FFunctions);
}

TBaseSchema::TBaseSchema()
    : FCatalogs(MakeOwningList("Catalogs", TCatalog::StaticClass())),
      FViews(MakeOwningList("Views", TBaseView::StaticClass())),
      FProcedures(MakeOwningList("Procedures", TStoredProcedure::StaticClass())),
      FFunctions(MakeOwningList("Functions", TUserFunction::StaticClass())),
      FUDTs(MakeOwningList("User Defined Types", TUDT::StaticClass())),
      FUsers(MakeOwningList("Users", TBaseUser::StaticClass())),
      FRoles(MakeOwningList("Roles", TRole::StaticClass())),
      FSynonyms(MakeOwningList("Synonyms", TSynonym::StaticClass())),
      FSequences(MakeOwningList("Sequences", TBaseSequence::StaticClass())),
      FDDLTriggers(MakeOwningList("DDL Triggers", TTrigger::StaticClass())) {
  // FTables is not created in the initializers above, so it must exist before this body runs; here
  // it is only told which class to hold.
  FTables->ChangeStoreClass(TBaseTable::StaticClass());
  FViews->SetUseHashList(true);
  FSequences->SetUseHashList(true);
  SetFuncMapList(NewDataMapList(TProcessStyle::psSQLServer, this));
}

TBaseSchema::~TBaseSchema() = default;

// ID is the ordinal of a TObjectType, not the database id of an object. Only tables, views and
// stored procedures count; a function gives false.
bool TBaseSchema::ObjectIDPartofSchema(int ID) const {
  return ID == Ord(TObjectType::otTable) || ID == Ord(TObjectType::otView) ||
         ID == Ord(TObjectType::otSP);
}

// SortFTColumn is called on an object, so the first column lends itself to the comparison. Its
// pointer stays valid during the sort, which reorders pointers and not the columns themselves.
static void SortFullTextColumns(TBaseTable& Table) {
  for (TObject* item : Table.FullTextIndexes()) {
    auto* fti = dynamic_cast<TFullTextIndex*>(item);
    if (!fti || fti->FullTextColumns().Empty())
      continue;
    auto* first = dynamic_cast<TFullTextColumn*>(fti->FullTextColumns().First());
    if (!first)
      continue;
    fti->FullTextColumns().Sort(
        [first](const TObject* a, const TObject* b) { return first->SortFTColumn(a, b); });
  }
}

// Orders the child lists within the tables; the order of the tables themselves is left as it is.
void TBaseSchema::SortTables() {
  for (TObject* item : *FTables) {
    auto* table = dynamic_cast<TBaseTable*>(item);
    if (!table)
      continue;
    table->Columns().Sort(&TColumn::SortColumn);
    table->Constraints().Sort(&TConstraint::SortConstraint);
    table->ForeignKeys().Sort(&TForeignKey::ForeignKeySort);
    table->Properties().Sort(&TExtendedProperty::SortProperty);
    table->Permissions().Sort(&TPermission::SortPermission);
    SortFullTextColumns(*table);
  }
}

// Sets the back pointer from column to table and then lets SetFK resolve the other links. SetFK
// ignores its argument, hence the nullptr.
void TBaseSchema::MakeInTables() {
  for (TObject* item : *FTables) {
    auto* table = dynamic_cast<TBaseTable*>(item);
    if (!table)
      continue;
    for (TObject* col : table->Columns())
      if (auto* column = dynamic_cast<TColumn*>(col))
        column->InTable = table;
  }
  SetFK(nullptr);
}

// Resolves keys through two lookup maps, in which the first table stays when a name and owner pair
// or an id occurs twice, since try_emplace does not overwrite. An unresolved key costs one warning
// and the loop goes on; an exception ends the linking and becomes a warning as well.
void TBaseSchema::SetFK(TObject*) {
  try {
    // Name lookups go through one map built per call: a schema may hold thousands of tables.
    std::map<std::pair<std::string, std::string>, TBaseTable*> by_name;
    std::map<int32_t, TBaseTable*> by_id;
    for (TObject* item : *FTables)
      if (auto* table = dynamic_cast<TBaseTable*>(item)) {
        by_name.try_emplace({table->GetName(), table->GetOwner()}, table);
        by_id.try_emplace(table->ID(), table);
      }
    for (TObject* item : *FTables) {
      auto* table = dynamic_cast<TBaseTable*>(item);
      if (!table)
        continue;
      for (TObject* k : table->ForeignKeys()) {
        auto* key = dynamic_cast<TForeignKey*>(k);
        if (!key)
          continue;
        // Reset first, so that a repeated call cannot leave a pointer from an earlier one on a key
        // that no longer resolves.
        key->RefTable = nullptr;
        // A key with a RefConstraintName is matched by table name and owner, with upper and lower
        // case told apart; any other key is matched by RefTableID. The constraint name only
        // selects the way and is not compared itself.
        if (!key->RefConstraintName.empty()) {
          auto it = by_name.find({key->RefTableName, key->RefTableOwner});
          if (it != by_name.end())
            key->RefTable = it->second;
        } else if (auto it = by_id.find(key->RefTableID); it != by_id.end()) {
          key->RefTable = it->second;
        }
        // An unresolved key is reported and the others go on: a silent gap would later script
        // the key as missing.
        if (!key->RefTable)
          SchemaAlerts().AddAlert(
              TErrorState::esWarning, "Foreign Keys",
              fmt::format("Foreign key {} of {} references {}, which is not in the schema",
                          key->KeyName, table->DisplayName(),
                          key->RefTableOwner.empty() ? key->RefTableName
                                                     : key->RefTableOwner + "." + key->RefTableName),
              static_cast<int32_t>(TObjectType::otTable), table->DisplayName(), false);
      }
    }
    // Reached only when the loop over the keys ended without an exception.
    AssignUDTToObjects(true);
  } catch (const std::exception& e) {
    SchemaAlerts().AddAlert(TErrorState::esWarning, "Foreign Keys",
                            std::string("Foreign keys could not all be linked: ") + e.what(), -1,
                            "", false);
    // Keys resolved so far stay resolved; a schema that cannot be fully linked still loads.
  }
}

void TBaseSchema::SortViews() {
  for (TObject* item : *GetViews())
    if (auto* view = dynamic_cast<TBaseView*>(item))
      view->Indexes().Sort(&TIndex::SortIndex);
}

void TBaseSchema::SortProcedures() { FProcedures->SortNameOwnerList(); }

bool TBaseSchema::ClearLists() {
  for (TBaseList* list : {FCatalogs.get(), FTables.get(), FViews.get(), FProcedures.get(),
                          FFunctions.get(), FUDTs.get(), FUsers.get(), FRoles.get(),
                          FSynonyms.get(), FDDLTriggers.get()})
    list->Clear();
  return true;
}

// Names are matched exactly: "Views" gives 1, while "views" or a name missing from the map gives
// -1. The map is built once, on the first call.
int TBaseSchema::ListImageIndex(const std::string& ListName) const {
  static const std::map<std::string, int> kImages = {
      {"Tables", 0},     {"Views", 1},
      {"Procedures", 2}, {"Triggers", 3},
      {"Functions", 4},  {"Defaults", 5},
      {"Rules", 6},      {"User Defined Types", 7},
      {"Users", 8},      {"Roles", 9},
      {"Database Properties", 10}, {"Catalogs", 11},
      {"Diagrams", 12},  {"Synonyms", 13},
      {"DDL Triggers", 14}};
  auto it = kImages.find(ListName);
  return it == kImages.end() ? -1 : it->second;
}

// Only a table yields a list, and it is the table's own, not a copy. A view, another object or a
// null pointer gives nullptr, which the caller has to test for.
const TBaseList* TBaseSchema::TriggersForObject(const TBaseObject* Find) const {
  if (const auto* table = dynamic_cast<const TBaseTable*>(Find))
    return &table->Triggers();
  return nullptr;
}

// Does nothing and reports success; both arguments are ignored.
bool TBaseSchema::AssignTriggers(TBaseObject*, TBaseList*) { return true; }

// Gives an empty list and not nullptr, so the result can be used without a null test.
std::unique_ptr<TStringList> TBaseSchema::GetSchemaList() const {
  return std::make_unique<TStringList>();
}

// Matches columns to types by id. A negative UDTType is passed over, and an id that matches no
// type leaves column->UDT as it was, without an alert. With KeepUDT false nothing is touched, and
// the result is true in either case.
bool TBaseSchema::AssignUDTToObjects(bool KeepUDT) {
  if (!KeepUDT)
    return true;
  std::map<int32_t, TUDT*> by_id;
  for (TObject* item : *FUDTs)
    if (auto* udt = dynamic_cast<TUDT*>(item))
      by_id.try_emplace(udt->ID(), udt);
  for (TObject* item : *FTables) {
    auto* table = dynamic_cast<TBaseTable*>(item);
    if (!table)
      continue;
    for (TObject* col : table->Columns()) {
      auto* column = dynamic_cast<TColumn*>(col);
      if (!column || column->UDTType < 0)
        continue;
      if (auto it = by_id.find(column->UDTType); it != by_id.end())
        column->UDT = it->second;
    }
  }
  return true;
}

// Returns the first object in list order with the same name and owner. A non-empty MapOwnerName
// replaces the owner of Value: sales.Orders with MapOwnerName "dbo" finds dbo.Orders. IgnoreCase
// applies to name and owner alike. The result points to the object in the list, and nullptr means
// no match or a missing argument.
TBaseObject* TBaseSchema::FindActualSchemaObject(const TBaseObject* Value,
                                                 const TBaseList* SrchList, bool IgnoreCase,
                                                 const std::string& MapOwnerName) const {
  if (!Value || !SrchList)
    return nullptr;
  auto fold = [IgnoreCase](const std::string& s) { return IgnoreCase ? AnsiLowerCase(s) : s; };
  const std::string name = fold(Value->GetName());
  const std::string owner = fold(MapOwnerName.empty() ? Value->GetOwner() : MapOwnerName);
  for (TObject* item : *SrchList) {
    auto* candidate = dynamic_cast<TBaseObject*>(item);
    if (candidate && fold(candidate->GetName()) == name && fold(candidate->GetOwner()) == owner)
      return candidate;
  }
  return nullptr;
}

// A type without a case gives nullptr, which FindSchemaObject passes on as no match. Synonyms and
// sequences have lists but cannot be reached through this method.
TBaseList* TBaseSchema::GetSearchList(TObjectType ValueType) const {
  switch (ValueType) {
  case TObjectType::otTable: return FTables.get();
  case TObjectType::otView: return GetViews();
  case TObjectType::otSP: return FProcedures.get();
  case TObjectType::otFunction: return FFunctions.get();
  case TObjectType::otUDT: return FUDTs.get();
  case TObjectType::otUser: return FUsers.get();
  case TObjectType::otRole: return FRoles.get();
  default: return nullptr;
  }
}

TBaseObject* TBaseSchema::FindSchemaObject(const TBaseObject* Value, TObjectType ValueType,
                                           bool IgnoreCase,
                                           const std::string& MapOwnerName) const {
  TBaseList* list = GetSearchList(ValueType);
  if (!list)
    return nullptr;
  return FindActualSchemaObject(Value, list, IgnoreCase, MapOwnerName);
}

TBaseObject* TBaseSchema::FindTable(const TBaseObject* Value, bool IgnoreCase,
                                    const std::string& MapOwnerName) const {
  return FindSchemaObject(Value, TObjectType::otTable, IgnoreCase, MapOwnerName);
}

// Tries the types in the order given and returns the first hit, so a table is found before a view
// of the same name and owner. The owner mapping passed in is ignored, and the owner of Value
// itself is compared.
TBaseObject* TBaseSchema::FindAnyObject(const TBaseObject* Value, bool IgnoreCase,
                                        const std::string&) const {
  for (TObjectType type : {TObjectType::otTable, TObjectType::otView, TObjectType::otSP,
                           TObjectType::otFunction, TObjectType::otUDT, TObjectType::otUser,
                           TObjectType::otRole})
    if (TBaseObject* found = FindSchemaObject(Value, type, IgnoreCase, ""))
      return found;
  return nullptr;
}

void TBaseSchema::SortPermsAndProps(TBaseList& AList) {
  for (TObject* item : AList) {
    auto* def = dynamic_cast<TGeneralDefinition*>(item);
    if (!def)
      continue;
    def->Properties().Sort(&TExtendedProperty::SortProperty);
    def->Permissions().Sort(&TPermission::SortPermission);
  }
}

// Calls ProcessFunc for published properties that are stored, visible lists, and hands Item2 and
// Item3 through untouched. The first false ends the walk and is returned. True means that no call
// refused, which also holds when no list qualified.
bool TBaseSchema::BaseListLoop(const TListProcessFunc& ProcessFunc, void* Item2, void* Item3) {
  for (const TPropInfo* prop : ClassType().PublishedProperties()) {
    if (prop->Kind() != TTypeKind::tkClass || !prop->IsStored(*this))
      continue;
    auto* list = dynamic_cast<TBaseList*>(prop->GetObject(*this));
    if (!list || !list->IsVisible)
      continue;
    if (!ProcessFunc(*list, Item2, Item3))
      return false;
  }
  return true;
}

// The numbers are the action codes of SQL Server's sysprotects, such as 193 for "Select". An
// unlisted code gives an empty string.
std::string TBaseSchema::CvtActions(int Value) const {
  switch (Value) {
  case 26: return "References";
  case 178: return "CreateFunction";
  case 193: return "Select";
  case 195: return "Insert";
  case 196: return "Delete";
  case 197: return "Update";
  case 198: return "CreateTable";
  case 207: return "CreateView";
  case 222: return "CreateProcedure";
  case 224: return "Execute";
  case 233: return "CreateDefault";
  case 236: return "CreateRule";
  default: return {};
  }
}

// Goes with CvtActions: action 193 with protection 204 reads as "Select" and "Grant_W_Grant". An
// unlisted value gives an empty string here too.
std::string TBaseSchema::CvtProtect(int Value) const {
  switch (Value) {
  case 204: return "Grant_W_Grant";
  case 205: return "Grant";
  case 206: return "Deny";
  default: return {};
  }
}

// itPXML and itXML share the text "XML", so the type cannot be recovered from it, and itJson gives
// an empty string. Without a default label a compiler can warn about a new enumerator; the last
// return serves values outside the enumeration.
std::string TBaseSchema::CvtIndexType(TIndexType Value) const {
  switch (Value) {
  case TIndexType::itPrimary: return "Primary";
  case TIndexType::itIndex: return "Index";
  case TIndexType::itPXML: return "XML";
  case TIndexType::itXML: return "XML";
  case TIndexType::itFunction: return "Function";
  case TIndexType::itReverse: return "Reverse";
  case TIndexType::itSpatial: return "Spatial";
  case TIndexType::itBitmap: return "Bitmap";
  case TIndexType::itFunctionReverse: return "FunctionReverse";
  case TIndexType::itFunctionBitmap: return "FunctionBitmap";
  case TIndexType::itCluster: return "Cluster";
  case TIndexType::itIOT: return "IOT";
  case TIndexType::itDomain: return "Domain";
  case TIndexType::itColumnStore: return "ColumnStore";
  case TIndexType::itClusterColumnStore: return "ClusterColumnStore";
  case TIndexType::itHashIndex: return "HashIndex";
  case TIndexType::itJson: return {};
  }
  return {};
}

// ctConverted gives an empty string, so the result does not tell it from a value that has no case.
std::string TBaseSchema::CvtConstraintType(TConstraintType Value) const {
  switch (Value) {
  case TConstraintType::ctUnique: return "Unique";
  case TConstraintType::ctCheck: return "Check";
  case TConstraintType::ctPrimary: return "Primary";
  case TConstraintType::ctExclusion: return "Exclusion";
  case TConstraintType::ctConverted: return {};
  }
  return {};
}

std::string TBaseSchema::CvtSortDirection(TSortDirection Value) const {
  switch (Value) {
  case TSortDirection::sdNA: return "NA";
  case TSortDirection::sdAsc: return "Asc";
  case TSortDirection::sdDesc: return "Desc";
  }
  return {};
}

// raRestrict comes back empty, unlike raNone, which has the text "None".
std::string TBaseSchema::CvtReferentialAction(TReferentialAction Value) const {
  switch (Value) {
  case TReferentialAction::raNone: return "None";
  case TReferentialAction::raCascade: return "Cascade";
  case TReferentialAction::raSetNull: return "SetNull";
  case TReferentialAction::raSetDefault: return "SetDefault";
  case TReferentialAction::raRestrict: return {};
  }
  return {};
}

// Numbered procedures are reported as "SQL", so the text only tells CLR procedures from the
// others.
std::string TBaseSchema::CvtProcedureType(TProcedureType Value) const {
  switch (Value) {
  case TProcedureType::ptSQL: return "SQL";
  case TProcedureType::ptCLR: return "CLR";
  case TProcedureType::ptNumbered: return "SQL";
  }
  return {};
}

std::string TBaseSchema::CvtFunctionType(TFunctionType Value) const {
  switch (Value) {
  case TFunctionType::ftInline: return "Inline";
  case TFunctionType::ftScalar: return "Scalar";
  case TFunctionType::ftTable: return "Table";
  case TFunctionType::ftCLRScalar: return "CLRScalar";
  case TFunctionType::ftCLRTable: return "CLRTable";
  case TFunctionType::ftAggregate: return "Aggregate";
  }
  return {};
}

std::string TBaseSchema::CvtTriggerType(TTriggerType Value) const {
  switch (Value) {
  case TTriggerType::ttSQL: return "SQL";
  case TTriggerType::ttCLR: return "CLR";
  }
  return {};
}

std::string TBaseSchema::CvtTriggerOwner(TTriggerOwner Value) const {
  switch (Value) {
  case TTriggerOwner::toTable: return "Table";
  case TTriggerOwner::toView: return "View";
  case TTriggerOwner::toDB: return "DB";
  }
  return {};
}

std::string TBaseSchema::CvtUDTType(TUDTType Value) const {
  switch (Value) {
  case TUDTType::utUserDefined: return "UserDefined";
  case TUDTType::utCLRType: return "CLRType";
  case TUDTType::utTableType: return "TableType";
  }
  return {};
}

// As in the converters before it, a value without a case gives an empty string and raises no
// error.
std::string TBaseSchema::CvtUserType(TUserType Value) const {
  switch (Value) {
  case TUserType::utSQL: return "SQL";
  case TUserType::utWinUser: return "WinUser";
  case TUserType::utWinGroup: return "WinGroup";
  case TUserType::utCert: return "Cert";
  case TUserType::utKey: return "Key";
  }
  return {};
}

} // namespace orv
