/*
 * Builds the Oracle form of the schema model: it points the inherited lists at Oracle item
 * classes, adds lists of its own, and then orders, links, clears and describes their contents.
 * SetFK completes the table dictionary, resolves foreign keys through it and ends with
 * AssignUDTToObjects, so tables, columns and types must be in their lists before it runs.
 * SortTables only reorders the lists inside the tables. Apart from clearing, the other methods
 * answer questions about names, icons, the server release and enumeration texts without changing
 * the model.
 */
#include "model/oracle/oracle_schema.h"

#include "model/model_text.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_partition.h"
#include "model/oracle/oracle_security.h"
#include "model/oracle/oracle_storage.h"
#include "model/oracle/oracle_table.h"

#include "core/text_compare.h"

#include <charconv>
#include <string_view>
#include <map>

namespace orv {

ORV_IMPLEMENT_DIALECT_CLASS(TOracleSchema, TOrigin::tdboOracle)
void TOracleSchema::DeclareProperties(TClassBuilder<TOracleSchema>& B) {
  using S = TOracleSchema;
  // The names on the left identify the lists as properties, apart from the display names given to
  // the lists in the constructor: "PackageBodies" here is "Package Bodies" there. Triggers, nested
  // tables, DB links, queues and schemas are not declared here.
  B.Field("Synonyms", &S::FSynonyms);
  B.Field("UDTs", &S::FUDTs);
  B.Field("Sequences", &S::FSequences);
  B.Field("DDLTriggers", &S::FDDLTriggers);
  B.Field("Packages", &S::FPackages);
  B.Field("PackageBodies", &S::FPackageBodies);
  B.Field("MaterializedViews", &S::FMaterializedViews);
  B.Field("MaterializedViewLogs", &S::FMaterializedViewLogs);
  B.Field("Clusters", &S::FClusters);
  B.Field("Users", &S::FUsers);
  B.Field("Tablespaces", &S::FTablespaces);
}

// Two kinds of list are made here. The owning ones free their items; FTriggers and FNestedTables
// are view lists that only refer to items owned elsewhere, which is why the destructor treats them
// separately.
TOracleSchema::TOracleSchema()
    : FPackages(MakeOwningList("Packages", TOraclePackage::StaticClass())),
      FPackageBodies(MakeOwningList("Package Bodies", TOraclePackageBody::StaticClass())),
      FMaterializedViews(
          MakeOwningList("Materialized Views", TOracleMaterializedView::StaticClass())),
      FMaterializedViewLogs(
          MakeOwningList("Materialized View Logs", TOracleMaterializedViewLog::StaticClass())),
      FDBLinks(MakeOwningList("DB Links", TOracleDBLink::StaticClass())),
      FClusters(MakeOwningList("Clusters", TOracleCluster::StaticClass())),
      FTriggers(MakeViewList("Triggers", TOracleTrigger::StaticClass())),
      FNestedTables(MakeViewList("NestedTables", TOracleColumn::StaticClass())),
      FQueues(MakeOwningList("Queues", TOracleQueue::StaticClass())),
      FSchemas(MakeOwningList("Schemas", TOraDBSchema::StaticClass())),
      FTablespaces(MakeOwningList("Tablespaces", TOracleCatalog::StaticClass())) {
  SetFuncMapList(NewDataMapList(TProcessStyle::psOracle, this));
  // The base class has already created these lists for its general item classes. Switching the
  // store class now, while the schema is still being built, makes them hold the Oracle classes
  // that the casts further down, such as the one to TOracleTable in SortTables, look for.
  FTables->ChangeStoreClass(TOracleTable::StaticClass());
  FViews->ChangeStoreClass(TOracleView::StaticClass());
  FProcedures->ChangeStoreClass(TOracleStoredProcedure::StaticClass());
  FFunctions->ChangeStoreClass(TOracleUserFunction::StaticClass());
  FUsers->ChangeStoreClass(TOracleUser::StaticClass());
  FSynonyms->ChangeStoreClass(TOracleSynonym::StaticClass());
  FUDTs->ChangeStoreClass(TOracleUDT::StaticClass());
  FSequences->ChangeStoreClass(TOracleSequence::StaticClass());
  // The inherited catalog list serves under the Oracle term but is hidden, as is the list of DB
  // links.
  FCatalogs->ListName = "Tablespaces";
  FCatalogs->IsVisible = false;
  FDBLinks->IsVisible = false;
  for (TBaseList* list : {FTables.get(), FViews.get(), FProcedures.get(), FFunctions.get(),
                          FUDTs.get(), FCatalogs.get(), FPackages.get(), FPackageBodies.get(),
                          FDBLinks.get(), FClusters.get(), FQueues.get()})
    list->SetUseHashList(true);
  // Switched off explicitly, so that these three do not depend on what the base class chose.
  FUsers->SetUseHashList(false);
  FSynonyms->SetUseHashList(false);
  FSequences->SetUseHashList(false);
}

TOracleSchema::~TOracleSchema() {
  // The reference lists go first, so that nothing refers to an item while its owner frees it.
  FTriggers->Clear();
  // This body runs before any member or base class is destroyed, so the referred items are still
  // alive here. Leaving it to the members' own destruction would tie the order to how the lists
  // are declared.
  FNestedTables->Clear();
}

std::string TOracleSchema::CvtObjectType(TObjectType Value, bool AsPlural, bool AsDisplay) const {
  const std::string plural = AsPlural ? "s" : "";
  switch (Value) {
  case TObjectType::otUDT:
    // Only this case looks at AsDisplay: the display form is "Type (User Defined)" or "Types (User
    // Defined)", and the other form is "type" even when a plural is asked for.
    return AsDisplay ? "Type" + plural + " (User Defined)" : "type";
  case TObjectType::otXMLSchemaCollection:
    return "XML Schema Collection" + plural;
  case TObjectType::otDBLink:
    return "DB Link" + plural;
  case TObjectType::otJava:
    return "Java" + plural;
  default:
    return TBaseSchema::CvtObjectType(Value, AsPlural, AsDisplay);
  }
}

bool TOracleSchema::ObjectIDPartofSchema(int ID) const {
  using O = TObjectType;
  // ID is compared with the ordinals of the listed types, so a number outside the enumeration
  // simply gives false. A new object type counts as part of the schema only once it is added here.
  for (O t : {O::otTable, O::otView, O::otSP, O::otFunction, O::otUDT, O::otUser, O::otRole,
              O::otDDLTrigger, O::otSchema, O::otSequence, O::otPackage, O::otIndex,
              O::otMaterializedView, O::otMaterializedViewLog, O::otLogin})
    if (ID == Ord(t))
      return true;
  return false;
}

std::string TOracleSchema::OwnerNameList() const {
  // In this list and the two below, the last name also ends in a comma; keep that form when adding
  // names.
  return "Owner,OwnerOwner,ParentOwner,SchemaName,CollectionOwner,UDTOwner,SuperOwner,"
         "ElementOwner,TableOwner,ClusterOwner,TypeOwner,ConsTypeOwner,ScopedOwner,DomainOwner,"
         "IndexOwner,InTableOwner,RefConstraintOwner,RefTableOwner,OutTableOwner,User,Grantor,"
         "Tablespace,";
}

std::string TOracleSchema::BrackCalcList() const { return "DefaultValue,ComputedValue,FilterDefinition,"; }

std::string TOracleSchema::ObjectNameList() const {
  return "ColName,Name,Owner,DatabaseName,Column,ActionName,User,RuleName,RuleOwner,"
         "CollectionName,CollectionOwner,UDTOwner,ConstraintName,IndexName,KeyName,";
}

// Puts the lists inside each Oracle table into a fixed order, so that the order in which items
// were added does not show. The table list itself keeps its order, and items that are not Oracle
// tables are skipped.
void TOracleSchema::SortTables() {
  for (TObject* item : *FTables) {
    auto* table = dynamic_cast<TOracleTable*>(item);
    if (!table)
      continue;
    // SortColsByName trades the Oracle column order for an alphabetical one.
    if (SortColsByName)
      table->Columns().Sort(&TColumn::SortColumnName);
    else
      table->Columns().Sort(&TOracleColumn::SortColumn);
    table->Indexes().Sort(&TIndex::SortIndex);
    for (TObject* index : table->Indexes())
      if (auto* oracle_index = dynamic_cast<TOracleIndex*>(index))
        oracle_index->Partitions().Sort(&TOraclePartition::SortColumn);
    table->Triggers().SortNameOwnerList();
    table->Partitions().Sort(&TOraclePartition::SortColumn);
    // Constraints are ordered by kind and name. The loop after this also puts the columns of the
    // items in CheckConstraints in name order; the columns of indexes and of other constraints are
    // left as they stand.
    table->Constraints().Sort(&TOracleConstraint::SortConstraint);
    for (TObject* check : table->CheckConstraints())
      if (auto* constraint = dynamic_cast<TConstraint*>(check))
        constraint->Columns().Sort(&TConstraintCol::SortColumnName);
    table->ForeignKeys().Sort(&TForeignKey::ForeignKeySort);
    table->Properties().Sort(&TExtendedProperty::SortProperty);
    table->Permissions().Sort(&TOraclePermission::SortPermission);
  }
}

// Links foreign keys to the table objects they name. The argument is not used: the whole table
// list is processed on every call.
void TOracleSchema::SetFK(TObject*) {
  // This pass must finish before keys are resolved, since a key may refer to a table further down
  // the list. A display name already in the dictionary keeps its entry, so with duplicates the
  // earlier registration wins.
  for (TObject* item : *FTables) {
    auto* table = dynamic_cast<TBaseObject*>(item);
    if (table && !FTables->GetDict(table->DisplayName()))
      FTables->UpdateDict(table->DisplayName(), table);
  }
  for (TObject* item : *FTables) {
    auto* table = dynamic_cast<TBaseTable*>(item);
    if (!table)
      continue;
    // The lookup key has the form of a display name: owner "HR" and table "EMP" give "HR.EMP".
    // When no table is found the cast yields null, so RefTable is reset and no pointer from an
    // earlier call survives; users of RefTable must expect null.
    for (TObject* fk_item : table->ForeignKeys())
      if (auto* key = dynamic_cast<TForeignKey*>(fk_item))
        key->RefTable = dynamic_cast<TBaseTable*>(
            FTables->GetDict(key->RefTableOwner + "." + key->RefTableName));
  }
  AssignUDTToObjects(true);
}

bool TOracleSchema::ClearLists() {
  // When the base class declines to clear, the Oracle lists are left untouched too, so the schema
  // is not half emptied.
  if (!TBaseSchema::ClearLists())
    return false;
  for (TBaseList* list : {FPackages.get(), FPackageBodies.get(), FMaterializedViews.get(),
                          FMaterializedViewLogs.get(), FDBLinks.get(), FClusters.get()})
    list->Clear();
  return true;
}

int TOracleSchema::ListImageIndex(const std::string& ListName) const {
  // The base class answers first, and a negative result means it does not know the list. An entry
  // below for a name the base already knows would therefore have no effect.
  const int root = TBaseSchema::ListImageIndex(ListName);
  if (root >= 0)
    return root;
  // The keys are list names as displayed, spaces included, so renaming a list in the constructor
  // means changing its key here. The map is built once, on the first call that gets this far.
  static const std::map<std::string, int> kImages = {
      {"Schemas", 23},  {"Tablespaces", 11}, {"Sequences", 30},
      {"Packages", 31}, {"Package Bodies", 48}, {"Java", 47},
      {"Materialized Views", 36}, {"Materialized View Logs", 37},
      {"DB Links", 45}, {"Clusters", 40}};
  auto it = kImages.find(ListName);
  return it == kImages.end() ? -1 : it->second;
}

const TBaseList* TOracleSchema::TriggersForObject(const TBaseObject* Find) const {
  // The result points into the table or view and stays owned by it; other objects give null.
  if (const auto* table = dynamic_cast<const TOracleTable*>(Find))
    return &table->Triggers();
  if (const auto* view = dynamic_cast<const TOracleView*>(Find))
    return &view->Triggers();
  return nullptr;
}

// Gives the schema names in lower case, either from the comma-separated SchemasList or, when that
// is empty, from the users in the model. The caller owns the returned list.
std::unique_ptr<TStringList> TOracleSchema::GetSchemaList() const {
  auto list = std::make_unique<TStringList>();
  if (SchemasList.empty()) {
    for (TObject* item : *FUsers)
      if (auto* user = dynamic_cast<TBaseObject*>(item))
        list->Add(AnsiLowerCase(user->GetName()));
    return list;
  }
  size_t start = 0;
  while (true) {
    // "HR,SALES" gives "hr" and "sales". Pieces are not trimmed, and an empty piece, as after a
    // closing comma, becomes an empty entry. The last piece has no comma after it, so it is added
    // before the loop ends.
    const size_t comma = SchemasList.find(',', start);
    list->Add(AnsiLowerCase(SchemasList.substr(
        start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  return list;
}

// Finds the user-defined type behind each typed column by exact owner and name, the name being the
// column's data type. The link is a plain pointer to an item of FUDTs, so it holds only as long as
// that item does. A column without a match keeps the UDT value it had, and the result is true
// either way.
bool TOracleSchema::AssignUDTToObjects(bool KeepUDT) {
  for (TObject* item : *FTables) {
    auto* table = dynamic_cast<TBaseTable*>(item);
    if (!table)
      continue;
    for (TObject* col_item : table->Columns()) {
      auto* col = dynamic_cast<TColumn*>(col_item);
      if (!col || col->UDTOwner.empty())
        continue;
      for (TObject* udt_item : *FUDTs) {
        auto* udt = dynamic_cast<TUDT*>(udt_item);
        if (!udt || udt->GetOwner() != col->UDTOwner || udt->GetName() != col->GetDataType())
          continue;
        if (KeepUDT)
          col->UDT = udt;
        // The first match settles the column; the search goes on with the next column.
        break;
      }
    }
  }
  return true;
}

double TOracleSchema::MainServerVersion() const {
  // The release as major.minor: "11.2.0.4.0" is 11.2, "12.1.0.2.0" 12.1, "19.0.0.0.0" and "19c"
  // 19, and a banner such as "Oracle Database 19c Enterprise Edition" gives its first number.
  // The writers tell 11.1 from 11.2 and 12.1 from 12.2 by it (SecureFiles, long names), so the
  // minor release counts; a one-digit major such as "9.2.0.8" reads as 9.2, not as no number.
  const std::string_view text = ServerVersion;
  // Text before the first digit is skipped, which is how a banner reaches its release number. An
  // empty ServerVersion has no digit and yields 8.
  const size_t first = text.find_first_of("0123456789");
  if (first == std::string_view::npos)
    return 8;
  int major = 0;
  const char* const end = text.data() + text.size();
  const auto read = std::from_chars(text.data() + first, end, major);
  // A run of digits too long for an int sets read.ec, and 0 is not accepted as a release; both end
  // in the same default of 8.
  if (read.ec != std::errc() || major == 0)
    return 8;
  // Only the minor release's digits follow the point: "11.2.0.4" must not read as 11.204.
  const char* minor_end = read.ptr;
  // For "11.2.0.4.0" read.ptr stands at the first point and the loop moves minor_end to the
  // second, so the parse below sees "11.2". For "19c" the test fails at the "c" and only "19" is
  // parsed. The length test comes first because the character after the point is read too.
  if (minor_end + 1 < end && *minor_end == '.' && minor_end[1] >= '0' && minor_end[1] <= '9')
    for (++minor_end; minor_end < end && *minor_end >= '0' && *minor_end <= '9';)
      ++minor_end;
  double version = major;
  // Unlike strtod, from_chars ignores the locale, so the point is read as the decimal sign even
  // where a comma is usual.
  std::from_chars(text.data() + first, minor_end, version);
  return version;
}

// The display text of an Oracle enumeration value: its name without the two-letter prefix;
// empty outside the enumeration.
template <class E> static std::string EnumText(E Value) {
  const TEnumInfo& info = EnumInfoOf<E>();
  // The range test comes before the name lookup, so a number cast to the enumeration from outside
  // gives an empty text. Inside the range, cfOff becomes "Off" and ioTable "Table".
  if (!info.InRange(Ord(Value)))
    return {};
  return info.NameOf(Ord(Value)).substr(2);
}

// These conversions return the text of the enumerator itself, so renaming an enumerator also
// changes what its conversion gives.
std::string TOracleSchema::CvtBuildMode(TBuildMode Value) { return EnumText(Value); }
std::string TOracleSchema::CvtCatalogType(TCatalogType Value) { return EnumText(Value); }
std::string TOracleSchema::CvtCompressFor(TCompressFor Value) { return EnumText(Value); }
std::string TOracleSchema::CvtIndexOwner(TIndexOwner Value) { return EnumText(Value); }
std::string TOracleSchema::CvtIOTType(TIOTType Value) { return EnumText(Value); }
std::string TOracleSchema::CvtLobCacheMode(TLobCacheMode Value) { return EnumText(Value); }
std::string TOracleSchema::CvtLobCompression(TLobCompression Value) { return EnumText(Value); }
std::string TOracleSchema::CvtLobDeduplication(TLobDeduplication Value) { return EnumText(Value); }
std::string TOracleSchema::CvtLobEncrypt(TLobEncrypt Value) { return EnumText(Value); }
std::string TOracleSchema::CvtLobFormat(TLobFormat Value) { return EnumText(Value); }
std::string TOracleSchema::CvtLogGroupType(TLogGroupType Value) { return EnumText(Value); }
std::string TOracleSchema::CvtMVIndexType(TMVIndexType Value) { return EnumText(Value); }
std::string TOracleSchema::CvtMVState(TMVState Value) { return EnumText(Value); }
std::string TOracleSchema::CvtNestType(TNestType Value) { return EnumText(Value); }
std::string TOracleSchema::CvtPartitionType(TPartitionType Value) { return EnumText(Value); }
std::string TOracleSchema::CvtRefreshMethod(TRefreshMethod Value) { return EnumText(Value); }
std::string TOracleSchema::CvtRefreshMode(TRefreshMode Value) { return EnumText(Value); }
std::string TOracleSchema::CvtRetention(TRetention Value) { return EnumText(Value); }
std::string TOracleSchema::CvtTableDuration(TTableDuration Value) { return EnumText(Value); }
std::string TOracleSchema::CvtUserStatus(TUserStatus Value) { return EnumText(Value); }

// The classes per release register under the same dialect and declare no properties of their own,
// so the lists declared for TOracleSchema are not extended here for any release.
ORV_IMPLEMENT_DIALECT_CLASS(TOracle8Schema, TOrigin::tdboOracle)
void TOracle8Schema::DeclareProperties(TClassBuilder<TOracle8Schema>&) {}
ORV_IMPLEMENT_DIALECT_CLASS(TOracle9Schema, TOrigin::tdboOracle)
void TOracle9Schema::DeclareProperties(TClassBuilder<TOracle9Schema>&) {}
ORV_IMPLEMENT_DIALECT_CLASS(TOracle10Schema, TOrigin::tdboOracle)
void TOracle10Schema::DeclareProperties(TClassBuilder<TOracle10Schema>&) {}
ORV_IMPLEMENT_DIALECT_CLASS(TOracle11Schema, TOrigin::tdboOracle)
void TOracle11Schema::DeclareProperties(TClassBuilder<TOracle11Schema>&) {}
ORV_IMPLEMENT_DIALECT_CLASS(TOracle12Schema, TOrigin::tdboOracle)
void TOracle12Schema::DeclareProperties(TClassBuilder<TOracle12Schema>&) {}

} // namespace orv
