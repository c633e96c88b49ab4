/*
 * Builds the in-memory model of a SQL Server database: constructors decide which class each object
 * list stores, and later passes link, sort, convert and clean what has been loaded into those
 * lists. Most overrides in TSQLSvrBaseSchema and TSQLSvrSchema call or ask the parent class first
 * and then add only their own kinds, so an inherited answer wins over a local one. The lists own
 * their items, while the links that MakeInTables and AssignUDTsToColumns set between items are
 * plain pointers into those lists. Conversion from another dialect hooks into SetFK, and clean-up
 * after a snapshot load into SnapshotLoad_Cleanup.
 */
#include "model/sqlserver/sql_schema.h"

#include "model/constraint.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/model_text.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_database_objects.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_partition.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_replication.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_synonym.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"

#include "core/text_compare.h"

#include <map>

namespace orv {

// ---- TSQLSvrBaseSchema ------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQLSvrBaseSchema, TOrigin::tdboSQLSvr)
void TSQLSvrBaseSchema::DeclareProperties(TClassBuilder<TSQLSvrBaseSchema>&) {}

// The lists named in the initializers are new at this level. The tables, views, procedures and
// other lists used in the body already exist, because the TBaseSchema constructor has run by then,
// and are only switched to the SQL Server item classes.
TSQLSvrBaseSchema::TSQLSvrBaseSchema()
    : FProperties(MakeOwningList("Database Properties", TSQLDatabaseProperties::StaticClass())),
      FDefaults(MakeOwningList("Defaults", TSQLDefault::StaticClass())),
      FRules(MakeOwningList("Rules", TSQLRule::StaticClass())),
      FDiagrams(MakeOwningList("Diagrams", TDiagram::StaticClass())),
      FPublisherInfo(std::make_unique<TSQLRepPublish>()) {
  // The properties list stays part of the model but is flagged as not visible.
  FProperties->IsVisible = false;
  // These are the SQL Server 2000 level classes. A derived constructor runs after this one and may
  // switch a list again, as TSQLSvrSchema does for tables; the last call decides the class.
  FTables->ChangeStoreClass(TSQL2000Table::StaticClass());
  FViews->ChangeStoreClass(TSQLView::StaticClass());
  FProcedures->ChangeStoreClass(TSQLStoredProcedure::StaticClass());
  FFunctions->ChangeStoreClass(TSQLUserFunction::StaticClass());
  FUDTs->ChangeStoreClass(TSQLUDT::StaticClass());
  FUsers->ChangeStoreClass(TSQLUser::StaticClass());
  FRoles->ChangeStoreClass(TSQLRole::StaticClass());
  FSynonyms->ChangeStoreClass(TSQLSynonym::StaticClass());
  FDDLTriggers->ChangeStoreClass(TSQLTrigger::StaticClass());
  FCatalogs->ChangeStoreClass(TSQLCatalog::StaticClass());
}

// Defaulted here and not in the header, because the header only forward-declares TSQLRepPublish
// and the unique_ptr that holds it needs the complete type to delete it.
TSQLSvrBaseSchema::~TSQLSvrBaseSchema() = default;

// The base set of kinds, which a derived class widens by a union with its own.
// ObjectIDPartofSchema calls it virtually, so one lookup serves every level.
TSet<TObjectType> TSQLSvrBaseSchema::ObjectKinds() const {
  using enum TObjectType;
  return {otTable, otView,  otSP,      otFunction, otDefault, otRule,      otUDT,
          otUser,  otRole, otDB,       otCatalog,  otDiagram, otDDLTrigger};
}

// Tells whether a numeric kind exists in this schema class. For example the ordinal of otAssembly
// gives false on a plain TSQLSvrBaseSchema and true on a TSQLSvrSchema, whose ObjectKinds adds
// that kind.
bool TSQLSvrBaseSchema::ObjectIDPartofSchema(int ID) const {
  // The range check has to come before the cast, so that a number that is no TObjectType never
  // reaches the set as an enumeration value.
  if (!EnumInfoOf<TObjectType>().InRange(ID))
    return false;
  return ObjectKinds().Contains(static_cast<TObjectType>(ID));
}

// Sorts the column list inside each full-text index of the table; the order of the indexes
// themselves does not change. Items of another class are skipped.
static void SortFullTextColumnsOf(TBaseTable& Table) {
  for (TObject* item : Table.FullTextIndexes())
    if (auto* index = dynamic_cast<TFullTextIndex*>(item))
      index->FullTextColumns().Sort(&TSQLFullTextColumn::SortFTColumns);
}

// The index order is a parameter, so a derived schema can reuse the whole pass with its own
// comparison. The comparison must accept any two items of an index list and give a consistent
// order.
void TSQLSvrBaseSchema::SortTableLists(int (*IndexCompare)(const TObject*, const TObject*)) {
  for (TObject* item : *FTables) {
    auto* table = dynamic_cast<TBaseTable*>(item);
    if (!table)
      continue;
    // SortColsByName chooses the column order for all tables of the schema at once; it is not a
    // setting per table.
    table->Columns().Sort(SortColsByName ? &TColumn::SortColumnName : &TColumn::SortColumn);
    table->Indexes().Sort(IndexCompare);
    table->Triggers().SortNameOwnerList();
    table->Constraints().Sort(&TConstraint::SortConstraint);
    table->ForeignKeys().Sort(&TForeignKey::ForeignKeySort);
    table->Properties().Sort(&TExtendedProperty::SortProperty);
    table->Permissions().Sort(&TSQLPermission::SortPermission);
    SortFullTextColumnsOf(*table);
  }
}

// The default index order; SortViews uses the same comparison for the indexes of views.
void TSQLSvrBaseSchema::SortTables() { SortTableLists(&TIndex::SortIndex); }

// Sets the back pointers from contained items to their holder. They are not owning and are not
// updated when an item moves to another table, so run this again after the lists have been changed
// and before anything reads the pointers.
void TSQLSvrBaseSchema::MakeInTables() {
  TBaseSchema::MakeInTables();
  // Keys, checks, indexes and foreign keys point back to the table or view that holds them:
  // the writers name the table of an item from it.
  for (TObject* item : *FTables) {
    auto* table = dynamic_cast<TBaseTable*>(item);
    if (!table)
      continue;
    // Primary and unique keys and check constraints sit in two lists but share the TConstraint
    // base, so one loop links both.
    for (const TBaseList* list : {&table->Constraints(), &table->CheckConstraints()})
      for (TObject* object : *list)
        if (auto* constraint = dynamic_cast<TConstraint*>(object))
          constraint->InTable = table;
    for (TObject* object : table->Indexes())
      if (auto* index = dynamic_cast<TIndex*>(object))
        index->InTableView = table;
    for (TObject* object : table->ForeignKeys())
      if (auto* key = dynamic_cast<TForeignKey*>(object))
        key->FKTable = table;
  }
  // Indexed views use the same InTableView field as tables, so a reader of an index need not know
  // which kind of holder it has.
  for (TObject* item : *FViews)
    if (auto* view = dynamic_cast<TBaseView*>(item))
      for (TObject* object : view->Indexes())
        if (auto* index = dynamic_cast<TIndex*>(object))
          index->InTableView = view;
  // A table type keeps its columns in an inner table of its own, which is not in the Tables list
  // and so is not reached by the loop over tables. The other kinds of user-defined type are
  // skipped, as is a table type whose inner table is not set.
  for (TObject* item : *FUDTs) {
    auto* udt = dynamic_cast<TSQLUDT*>(item);
    if (!udt || udt->UDTType != TUDTType::utTableType || !udt->Table())
      continue;
    for (TObject* col : udt->Table()->Columns())
      if (auto* column = dynamic_cast<TColumn*>(col))
        column->InTable = udt->Table();
  }
}

// Completes full-text indexes that arrive from a MySQL conversion with the marker
// kCvtFromMySQLCatalog in place of a catalog name. Each gets the table's primary key as its unique
// index and a real catalog name. Both outcomes replace the marker, so a second run passes over the
// indexes already handled.
void TSQLSvrBaseSchema::ResolveConvertedFullTextCatalogs() {
  for (TObject* item : *FTables) {
    auto* table = dynamic_cast<TSQLTable*>(item);
    if (!table || table->FullTextIndexes().Empty())
      continue;
    // Only the first full-text index is looked at: SQL Server allows one full-text index per
    // table.
    auto* index = dynamic_cast<TSQLFullTextIndex*>(table->FullTextIndexes().First());
    if (!index || index->Catalog != kCvtFromMySQLCatalog)
      continue;
    // Looked up again for each table, so a catalog made for one table is reused by the next. With
    // no catalogs and three converted tables, the first adds CvtCatalog and the other two find it
    // as the first item.
    std::string catalog;
    if (!FCatalogs->Empty())
      if (auto* first = dynamic_cast<TBaseObject*>(FCatalogs->First()))
        catalog = first->GetName();
    // SQL Server requires a unique key index for a full-text index, and the primary key takes that
    // part here.
    index->UniqueIndex = table->FindPKName();
    if (index->UniqueIndex.empty()) {
      // Without a primary key there is no unique key: the index stays inactive.
      index->Catalog.clear();
      // Leaving before the catalog step means that no catalog is created just for tables that
      // cannot use one.
      continue;
    }
    if (catalog.empty()) {
      // Reached when the schema has no catalog, or when its first one gives no name.
      auto made = std::make_unique<TSQLCatalog>();
      made->SetName("CvtCatalog");
      made->SetPrincipal("dbo");
      // The name has to be read before the move below, after which made is null.
      catalog = made->GetName();
      FCatalogs->Add(std::move(made));
    }
    index->Catalog = catalog;
  }
}

// The inherited step runs first, and the catalogs are resolved afterwards. The source object is
// not needed for that, since the marker in the index tells which ones to convert.
void TSQLSvrBaseSchema::SetFK(TObject* SourceObject) {
  TBaseSchema::SetFK(SourceObject);
  ResolveConvertedFullTextCatalogs();
}

// Sorts the indexes and triggers inside each view; the order of the views themselves is not
// touched.
void TSQLSvrBaseSchema::SortViews() {
  for (TObject* item : *GetViews())
    if (auto* view = dynamic_cast<TBaseView*>(item)) {
      view->Indexes().Sort(&TIndex::SortIndex);
      view->Triggers().SortNameOwnerList();
    }
}

// When the inherited step returns false, the lists of this level stay as they are and the caller
// gets false.
bool TSQLSvrBaseSchema::ClearLists() {
  if (!TBaseSchema::ClearLists())
    return false;
  for (TBaseList* list : {FProperties.get(), FDefaults.get(), FRules.get(), FDiagrams.get()})
    list->Clear();
  return true;
}

// Returns the object's own list and not a copy, so the pointer is good only as long as the table
// or view lives. Any other object, and a null Find, gives nullptr, because dynamic_cast of a null
// pointer is null.
const TBaseList* TSQLSvrBaseSchema::TriggersForObject(const TBaseObject* Find) const {
  if (const auto* table = dynamic_cast<const TSQLTable*>(Find))
    return &table->Triggers();
  if (const auto* view = dynamic_cast<const TSQLView*>(Find))
    return &view->Triggers();
  return nullptr;
}

// The parent class is asked first, and the switch only serves kinds for which it has no list. The
// result points to a list the schema still owns; nullptr means that the kind has no list at this
// level.
TBaseList* TSQLSvrBaseSchema::GetSearchList(TObjectType ValueType) const {
  if (TBaseList* list = TBaseSchema::GetSearchList(ValueType))
    return list;
  switch (ValueType) {
  case TObjectType::otDefault: return FDefaults.get();
  case TObjectType::otRule: return FRules.get();
  case TObjectType::otCatalog: return FCatalogs.get();
  case TObjectType::otDiagram: return FDiagrams.get();
  case TObjectType::otDDLTrigger: return FDDLTriggers.get();
  default: return nullptr;
  }
}

// Tries the kinds of TBaseSchema first and then the ones below in the order written. When objects
// of two kinds match, the earlier kind is returned, so the order matters.
TBaseObject* TSQLSvrBaseSchema::FindAnyObject(const TBaseObject* Value, bool IgnoreCase,
                                              const std::string& MapOwnerName) const {
  if (TBaseObject* found = TBaseSchema::FindAnyObject(Value, IgnoreCase, MapOwnerName))
    return found;
  for (TObjectType type : {TObjectType::otDefault, TObjectType::otRule, TObjectType::otCatalog,
                           TObjectType::otDiagram, TObjectType::otDDLTrigger})
    if (TBaseObject* found = FindSchemaObject(Value, type, IgnoreCase, MapOwnerName))
      return found;
  return nullptr;
}

void TSQLSvrBaseSchema::RemoveDiagramData() {
  FDiagrams->Clear();
  HasSysDiagrams = false;
  for (TObject* item : *GetViews()) {
    auto* view = dynamic_cast<TSQLView*>(item);
    if (!view)
      continue;
    TBaseList& props = view->Properties();
    // Runs from the last item to the first, because deleting an item shifts the ones behind it.
    // With panes at 1 and 2, deleting 2 and then 1 misses nothing, while a forward loop would step
    // over the second.
    for (int k = props.Count() - 1; k >= 0; --k)
      if (auto* prop = dynamic_cast<TExtendedProperty*>(props[k]);
          prop && StartsText("MS_DiagramPane", prop->PropName))
        props.Delete(k);
  }
}

TBaseObject* TSQLSvrBaseSchema::GetObjectByID(int32_t AID, TObjectType ObjType) const {
  if (ObjType != TObjectType::otTable)
    return nullptr;
  for (TObject* item : *FTables)
    if (auto* table = dynamic_cast<TBaseObject*>(item); table && table->ID() == AID)
      return table;
  return nullptr;
}

// A display text per enumeration value, in ordinal order.
template <class E> static std::string TextOf(E Value, std::initializer_list<const char*> Texts) {
  // The ordinal is used as the position in Texts, so each list below must follow the declaration
  // order of its enumeration. For a TGridLevel, ordinal 2 gives "Medium", and ordinal 4 lies past
  // the four texts and gives an empty string.
  const int ordinal = Ord(Value);
  if (ordinal < 0 || ordinal >= static_cast<int>(Texts.size()))
    return {};
  return *(Texts.begin() + ordinal);
}

std::string TSQLSvrBaseSchema::CvtTrackChanges(TTrackChanges Value) const {
  return TextOf(Value, {"Manual", "Auto", "Off"});
}
std::string TSQLSvrBaseSchema::CvtLockEscalation(TLockEscalation Value) const {
  return TextOf(Value, {"Not Defined", "Table", "Disable", "Auto"});
}
std::string TSQLSvrBaseSchema::CvtDataCompression(TDataCompression Value) const {
  return TextOf(Value, {"None", "Row", "Page", "Columnstore", "Columnstore_Archive"});
}
std::string TSQLSvrBaseSchema::CvtSpatialIndexType(TSpatialIndexType Value) const {
  // Ordinal 0 has an empty text on purpose of the list's positions: without that entry, "Geometry"
  // would move to ordinal 0.
  return TextOf(Value, {"", "Geometry", "Geography"});
}
std::string TSQLSvrBaseSchema::CvtGridLevel(TGridLevel Value) const {
  return TextOf(Value, {"Not Defined", "Low", "Medium", "High"});
}
std::string TSQLSvrBaseSchema::CvtAccessLevel(TAccessLevel Value) const {
  return TextOf(Value, {"Safe", "External", "Unsafe"});
}
std::string TSQLSvrBaseSchema::CvtAlgorithmType(TAlgorithmType Value) const {
  return TextOf(Value, {"RSA512", "RSA1024", "RSA2048", "RC2", "RC4", "DES", "TripleDES", "DESX",
                        "AES128", "AES192", "AES256"});
}
std::string TSQLSvrBaseSchema::CvtEncryptionType(TEncryptionType Value) const {
  return TextOf(Value, {"None", "Master", "Password", "Service"});
}
std::string TSQLSvrBaseSchema::CvtValidationType(TValidationType Value) const {
  return TextOf(Value, {"None", "XML", "Empty"});
}
std::string TSQLSvrBaseSchema::CvtSentBy(TSentBy Value) const {
  return TextOf(Value, {"Initiator", "Target", "Any"});
}
std::string TSQLSvrBaseSchema::CvtScopeType(TScopeType Value) const {
  return TextOf(Value, {"Object", "SQL", "Template"});
}

// ---- TSQLSvrSchema ----------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQLSvrSchema, TOrigin::tdboSQLSvr)
void TSQLSvrSchema::DeclareProperties(TClassBuilder<TSQLSvrSchema>&) {}

// The base constructor has already filled the shared lists with 2000 level classes. The
// initializers add the lists new at this level, and the body then replaces the item classes that
// have a 2005 version.
TSQLSvrSchema::TSQLSvrSchema()
    : FStoplists(MakeOwningList("FullText Stoplists", TSQLStoplist::StaticClass())),
      FPlanGuides(MakeOwningList("Plan Guides", TSQLPlanGuide::StaticClass())),
      FBrokerPriorities(MakeOwningList("Broker Priorities", TSQLBrokerPriority::StaticClass())),
      FAssemblies(MakeOwningList("Assemblies", TAssembly::StaticClass())),
      FXMLSchemaCollections(
          MakeOwningList("XML Schema Collections", TXMLSchemaCollection::StaticClass())),
      FMessageTypes(MakeOwningList("Message Types", TMessageType::StaticClass())),
      FContracts(MakeOwningList("Contracts", TContract::StaticClass())),
      FQueues(MakeOwningList("Queues", TQueue::StaticClass())),
      FServices(MakeOwningList("Services", TService::StaticClass())),
      FRoutes(MakeOwningList("Routes", TRoute::StaticClass())),
      FRemoteServiceBindings(
          MakeOwningList("Remote Service Bindings", TRemoteServiceBinding::StaticClass())),
      FSchemas(MakeOwningList("Schemas", TDBSchema::StaticClass())),
      FPartitionFunctions(MakeOwningList("Partition Functions", TPartitionFunction::StaticClass())),
      FPartitionSchemes(MakeOwningList("Partition Schemes", TPartitionScheme::StaticClass())),
      FCertificates(MakeOwningList("Certificates", TCertificate::StaticClass())),
      FAsymmetricKeys(MakeOwningList("Asymmetric Keys", TAsymmetricKey::StaticClass())),
      FSymmetricKeys(MakeOwningList("Symmetric Keys", TSymmetricKey::StaticClass())),
      FEventNotifications(MakeOwningList("Event Notifications", TEventNotification::StaticClass())),
      FFileSpaces(MakeOwningList("File Spaces", TSQLFileSpace::StaticClass())),
      FSecurityPolicy(MakeOwningList("Security Policy", TSQLSecurityPolicy::StaticClass())),
      FColEncKeys(MakeOwningList("Column Enc Key", TColumnEncKey::StaticClass())),
      FColMasterKeys(MakeOwningList("Column Master Key", TColumnMasterKey::StaticClass())),
      FSearchPropertyList(
          MakeOwningList("Search Property Lists", TSearchPropertyList::StaticClass())) {
  // Rules, defaults, synonyms, DDL triggers and catalogs are not switched here and keep the
  // classes set by TSQLSvrBaseSchema.
  FTables->ChangeStoreClass(TSQL2005Table::StaticClass());
  FViews->ChangeStoreClass(TSQL2005View::StaticClass());
  FUDTs->ChangeStoreClass(TSQL2005UDT::StaticClass());
  FUsers->ChangeStoreClass(TSQL2005User::StaticClass());
  FRoles->ChangeStoreClass(TSQL2005Role::StaticClass());
  FProcedures->ChangeStoreClass(TSQL2005StoredProcedure::StaticClass());
  FFunctions->ChangeStoreClass(TSQL2005UserFunction::StaticClass());
  FFileSpaces->IsVisible = false;
  // Both versions are raised together from the sv8 default of the base class, so they start out
  // equal.
  SchemaVersion = CompatSchemaVersion = TSQLServerVersion::sv9;
}

TSQLSvrSchema::~TSQLSvrSchema() = default;

TSet<TObjectType> TSQLSvrSchema::ObjectKinds() const {
  using enum TObjectType;
  // A union with the inherited set, so a kind added to the base class is valid here as well.
  return TSQLSvrBaseSchema::ObjectKinds() |
         TSet<TObjectType>{otSynonym,         otAssembly,        otXMLSchemaCollection,
                           otMessageType,     otContract,        otQueue,
                           otService,         otRoute,           otRemoteServiceBinding,
                           otSchema,          otPartitionFunction, otPartitionScheme,
                           otCertificate,     otAsymmetricKey,   otSymmetricKey,
                           otEventNotification};
}

// The inherited word is used whenever there is one, and the map below is only for kinds the parent
// class leaves empty. AsDisplay is passed on to the parent and has no effect on the words added
// here.
std::string TSQLSvrSchema::CvtObjectType(TObjectType Value, bool AsPlural, bool AsDisplay) const {
  std::string word = TSQLSvrBaseSchema::CvtObjectType(Value, AsPlural, AsDisplay);
  if (!word.empty())
    return word;
  // Handled apart from the map because the plural is irregular; the map's words form theirs by
  // adding an "s". An assembly file shares the word of its assembly.
  if (Value == TObjectType::otAssembly || Value == TObjectType::otAssemblyFile)
    return AsPlural ? "Assemblies" : "Assembly";
  static const std::map<TObjectType, std::string> kWords = {
      {TObjectType::otXMLSchemaCollection, "XML Schema Collection"},
      {TObjectType::otRemoteServiceBinding, "Remote Service Binding"},
      {TObjectType::otAsymmetricKey, "Asymmetric Key"},
      {TObjectType::otSymmetricKey, "Symmetric Key"},
      {TObjectType::otEventNotification, "Event Notification"},
      {TObjectType::otStoplist, "FullText Stoplist"},
      {TObjectType::otPlanGuide, "Plan Guide"},
      {TObjectType::otFileTable, "File Table"}};
  auto it = kWords.find(Value);
  if (it == kWords.end())
    return {};
  // For example otPlanGuide gives "Plan Guide", or "Plan Guides" with AsPlural.
  return AsPlural ? it->second + "s" : it->second;
}

// The word is joined directly to the inherited text, so that text has to end with its own comma or
// be empty. The comma at the end lets a further class append in the same way.
std::string TSQLSvrSchema::OwnerNameList() const {
  return TSQLSvrBaseSchema::OwnerNameList() + "Principal,";
}

// For a source from Oracle, also creates one schema object for each name in SchemasList. With
// "HR,SALES" the list gets two TDBSchema items, HR and SALES.
void TSQLSvrSchema::SetFK(TObject* SourceObject) {
  TSQLSvrBaseSchema::SetFK(SourceObject);
  // An existing schema list is left alone, which also keeps a second call from adding the same
  // names again. The null test on SourceObject comes before the dialect test that uses it.
  if (!FSchemas->Empty() || !SourceObject ||
      !ModelText::IsFromDialect(SourceObject, TOrigin::tdboOracle) || SchemasList.empty())
    return;
  TStringList names;
  names.SetCommaText(SchemasList);
  for (int k = 0; k < names.Count(); ++k) {
    auto schema = std::make_unique<TDBSchema>();
    schema->SetName(names[k]);
    FSchemas->Add(std::move(schema));
  }
}

static const std::string kGoLine = "GO\r\n";

// Cuts one "GO" line off the end of each definition. "END", a line break and "GO" with its line
// break is 9 characters; the last 4 go and the first 5, "END" with its line break, stay. The match
// is exact: lower case or a missing final line break leaves the text unchanged.
static void DropTrailingGo(TBaseList& List) {
  for (TObject* item : List) {
    auto* def = dynamic_cast<TBaseDefinition*>(item);
    if (!def)
      continue;
    const std::string& text = def->Definition();
    // The length is tested first, because the subtraction is unsigned and would wrap around for a
    // text shorter than the GO line.
    if (text.size() >= kGoLine.size() &&
        text.compare(text.size() - kGoLine.size(), kGoLine.size(), kGoLine) == 0)
      def->SetDefinition(text.substr(0, text.size() - kGoLine.size()));
  }
}

void TSQLSvrSchema::SnapshotLoad_Cleanup() {
  TSQLSvrBaseSchema::SnapshotLoad_Cleanup();
  // An index object without a catalog name counts as no index, and passing nullptr takes it off
  // the view.
  for (TObject* item : *GetViews())
    if (auto* view = dynamic_cast<TSQLView*>(item);
        view && view->FullTextIndex() && view->FullTextIndex()->Catalog.empty())
      view->SetFullTextIndex(nullptr);
  for (TBaseList* list : {GetViews(), FProcedures.get(), FFunctions.get(), FUDTs.get()})
    DropTrailingGo(*list);
}

// Image numbers for the lists, found by the exact list name, including case. A number from the
// parent class wins, and an unknown name gives back the parent's negative result. The keys have to
// match the names given to MakeOwningList in the constructor.
int TSQLSvrSchema::ListImageIndex(const std::string& ListName) const {
  const int base = TSQLSvrBaseSchema::ListImageIndex(ListName);
  if (base >= 0)
    return base;
  static const std::map<std::string, int> kImages = {
      {"Assemblies", 15},          {"XML Schema Collections", 16}, {"Message Types", 17},
      {"Contracts", 18},           {"Queues", 19},                 {"Services", 20},
      {"Routes", 21},              {"Remote Service Bindings", 22}, {"Schemas", 23},
      {"Partition Functions", 24}, {"Partition Schemes", 25},      {"Certificates", 26},
      {"Asymmetric Keys", 27},     {"Symmetric Keys", 28},         {"Event Notifications", 29},
      {"Sequences", 30},           {"Packages", 31},               {"FullText Stoplists", 32},
      {"Plan Guides", 33},         {"Broker Priorities", 34},      {"Search Property Lists", 43}};
  auto it = kImages.find(ListName);
  return it == kImages.end() ? base : it->second;
}

// Changes only the ASCII letters A to Z and leaves all other bytes alone, so the result does not
// depend on the locale and multi-byte characters stay whole.
static std::string LowerAtoZ(std::string Text) {
  for (char& c : Text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return Text;
}

// Extends the list built by the parent class, and the caller owns the result.
std::unique_ptr<TStringList> TSQLSvrSchema::GetSchemaList() const {
  std::unique_ptr<TStringList> names = TSQLSvrBaseSchema::GetSchemaList();
  for (TObject* item : *FSchemas) {
    auto* schema = dynamic_cast<TDBSchema*>(item);
    if (!schema)
      continue;
    // The comparison ignores case, so "DBO" passes the system filter too and is added as "dbo".
    const bool is_dbo = SameText(schema->SchemaName, "dbo");
    if (!is_dbo && !AllowSysSchema && schema->IsSystem)
      continue;
    names->Add(LowerAtoZ(schema->SchemaName));
  }
  return names;
}

// Replaces the type of a column by the name and owner of the user-defined type with the same ID. A
// column with UDTType 257 and a type 257 named Phone of owner dbo gets the data type Phone and the
// UDTOwner dbo. A column without a match keeps its data type.
void TSQLSvrSchema::AssignUDTsToColumns(TBaseList& Columns, bool KeepUDT) const {
  for (TObject* item : Columns) {
    auto* column = dynamic_cast<TColumn*>(item);
    // A negative UDTType marks a column without a user-defined type; 0 is still looked up.
    if (!column || column->UDTType < 0)
      continue;
    for (TObject* u : *FUDTs) {
      auto* udt = dynamic_cast<TUDT*>(u);
      if (!udt || udt->ID() != column->UDTType)
        continue;
      column->SetDataType(udt->GetName());
      column->UDTOwner = udt->GetOwner();
      // The stored pointer refers to an item owned by the FUDTs list, so it must not be used after
      // that type has been removed. Without KeepUDT only the name and owner are set.
      if (KeepUDT)
        column->UDT = udt;
      break;
    }
  }
}

// The types must be loaded before this runs, since the columns are matched against FUDTs. The
// result is true even when some columns found no type.
bool TSQLSvrSchema::AssignUDTToObjects(bool KeepUDT) {
  for (TObject* item : *FTables)
    if (auto* table = dynamic_cast<TBaseTable*>(item))
      AssignUDTsToColumns(table->Columns(), KeepUDT);
  return true;
}

TBaseList* TSQLSvrSchema::GetSearchList(TObjectType ValueType) const {
  if (TBaseList* list = TSQLSvrBaseSchema::GetSearchList(ValueType))
    return list;
  if (ValueType == TObjectType::otSynonym)
    return FSynonyms.get();
  if (ValueType == TObjectType::otAssembly)
    return FAssemblies.get();
  return nullptr;
}

// Assemblies are tried last, so one is returned only when no inherited kind has a match.
TBaseObject* TSQLSvrSchema::FindAnyObject(const TBaseObject* Value, bool IgnoreCase,
                                          const std::string& MapOwnerName) const {
  if (TBaseObject* found = TSQLSvrBaseSchema::FindAnyObject(Value, IgnoreCase, ""))
    return found;
  return FindSchemaObject(Value, TObjectType::otAssembly, IgnoreCase, MapOwnerName);
}

TAssembly* TSQLSvrSchema::GetAssemblyFromFileID(int32_t Value) const {
  for (TObject* item : *FAssemblies)
    if (auto* assembly = dynamic_cast<TAssembly*>(item); assembly && assembly->ID() == Value)
      return assembly;
  return nullptr;
}

// Sorts within each stoplist; the order of the stoplists in the list does not change.
void TSQLSvrSchema::SortStopLists() {
  for (TObject* item : *FStoplists)
    if (auto* stoplist = dynamic_cast<TSQLStoplist*>(item))
      stoplist->SortWords();
}

} // namespace orv
