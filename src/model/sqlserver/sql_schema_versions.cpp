/*
 * Builds one schema class per SQL Server version, plus two for Azure SQL Database, as inheritance
 * chains in which a later class adds to or replaces what its parent set up. Constructors run from
 * base to derived, so the last ChangeStoreClass on a list and the last SchemaVersion assignment
 * are the ones that hold. Object kinds and list image numbers are resolved at run time by
 * overrides that mostly call up the same chain. The classes from 2008 to 2025 descend in a single
 * line from TSQL2005Schema, while the 2000 class and the Azure pair branch off separately.
 */
#include "model/sqlserver/sql_schema_versions.h"

#include "model/sqlserver/sql_broker.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_role.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_sequence.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"

#include "model/catalog.h"
#include "model/constraint_object.h"
#include "model/model_text.h"

namespace orv {

// This class derives from TSQLSvrBaseSchema and TSQL2005Schema from TSQLSvrSchema, so neither
// inherits the other's registrations. The nine names below appear again in the 2005 list, and a
// change to a shared one has to be made in both places.
ORV_IMPLEMENT_DIALECT_CLASS(TSQL2000Schema, TOrigin::tdboSQLSvr)
void TSQL2000Schema::DeclareProperties(TClassBuilder<TSQL2000Schema>& B) {
  B.Field("UDTs", &TSQL2000Schema::FUDTs);
  B.Field("Users", &TSQL2000Schema::FUsers);
  B.Field("Roles", &TSQL2000Schema::FRoles);
  B.Field("Catalogs", &TSQL2000Schema::FCatalogs);
  B.Field("Defaults", &TSQL2000Schema::FDefaults);
  B.Field("Rules", &TSQL2000Schema::FRules);
  B.Field("Properties", &TSQL2000Schema::FProperties);
  B.Field("Diagrams", &TSQL2000Schema::FDiagrams);
  B.Field("HasSysDiagrams", &TSQL2000Schema::HasSysDiagrams);
}

TSQL2000Schema::TSQL2000Schema() {
  // The base constructor has already created the lists by this point; only the class of their
  // items is chosen here.
  FCatalogs->ChangeStoreClass(TCatalog::StaticClass());
  FUDTs->ChangeStoreClass(TSQL2000UDT::StaticClass());
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005Schema, TOrigin::tdboSQLSvr)
void TSQL2005Schema::DeclareProperties(TClassBuilder<TSQL2005Schema>& B) {
  B.Field("UDTs", &TSQL2005Schema::FUDTs);
  B.Field("Users", &TSQL2005Schema::FUsers);
  B.Field("Roles", &TSQL2005Schema::FRoles);
  B.Field("Catalogs", &TSQL2005Schema::FCatalogs);
  B.Field("Defaults", &TSQL2005Schema::FDefaults);
  B.Field("Rules", &TSQL2005Schema::FRules);
  B.Field("Properties", &TSQL2005Schema::FProperties);
  B.Field("Diagrams", &TSQL2005Schema::FDiagrams);
  B.Field("HasSysDiagrams", &TSQL2005Schema::HasSysDiagrams);
  B.Field("Synonyms", &TSQL2005Schema::FSynonyms);
  B.Field("DDLTriggers", &TSQL2005Schema::FDDLTriggers);
  B.Field("Schemas", &TSQL2005Schema::FSchemas);
  B.Field("Assemblies", &TSQL2005Schema::FAssemblies);
  B.Field("XMLSchemaCollections", &TSQL2005Schema::FXMLSchemaCollections);
  B.Field("PartitionSchemes", &TSQL2005Schema::FPartitionSchemes);
  B.Field("PartitionFunctions", &TSQL2005Schema::FPartitionFunctions);
  B.Field("MessageTypes", &TSQL2005Schema::FMessageTypes);
  B.Field("Contracts", &TSQL2005Schema::FContracts);
  B.Field("Queues", &TSQL2005Schema::FQueues);
  B.Field("Services", &TSQL2005Schema::FServices);
  B.Field("Routes", &TSQL2005Schema::FRoutes);
  B.Field("RemoteServiceBindings", &TSQL2005Schema::FRemoteServiceBindings);
  B.Field("BrokerPriorities", &TSQL2005Schema::FBrokerPriorities);
  B.Field("AsymmetricKeys", &TSQL2005Schema::FAsymmetricKeys);
  B.Field("Certificates", &TSQL2005Schema::FCertificates);
  B.Field("SymmetricKeys", &TSQL2005Schema::FSymmetricKeys);
  B.Field("EventNotifications", &TSQL2005Schema::FEventNotifications);
  B.Field("FileSpaces", &TSQL2005Schema::FFileSpaces);
}

// The comparer is passed down as a function pointer. Later versions up to 2025 inherit this
// override, while the Azure classes do not derive from TSQL2005Schema and so do not get it.
void TSQL2005Schema::SortTables() { SortTableLists(&TSQL2005Index::SortIndex); }

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2008Schema, TOrigin::tdboSQLSvr)
void TSQL2008Schema::DeclareProperties(TClassBuilder<TSQL2008Schema>& B) {
  // Only what this level adds over TSQL2005Schema is named, a pattern the later versions follow; a
  // level with nothing to add has an empty body.
  B.Field("Stoplists", &TSQL2008Schema::FStoplists);
  B.Field("PlanGuides", &TSQL2008Schema::FPlanGuides);
}

// Each later version runs this constructor first and then overrides parts of it. For a
// TSQL2016Schema the item class of FTables goes from TSQL2008Table through TSQL2012Table and
// TSQL2014Table to TSQL2016Table, while FQueues keeps the TSQL2008Queue set here because no later
// constructor touches it.
TSQL2008Schema::TSQL2008Schema() {
  FTables->ChangeStoreClass(TSQL2008Table::StaticClass());
  FViews->ChangeStoreClass(TSQL2008View::StaticClass());
  FUDTs->ChangeStoreClass(TSQL2008UDT::StaticClass());
  FUsers->ChangeStoreClass(TSQL2005User::StaticClass());
  FRoles->ChangeStoreClass(TSQL2005Role::StaticClass());
  FFunctions->ChangeStoreClass(TSQL2008UserFunction::StaticClass());
  FQueues->ChangeStoreClass(TSQL2008Queue::StaticClass());
  SchemaVersion = CompatSchemaVersion = TSQLServerVersion::sv10;
}

TSet<TObjectType> TSQL2008Schema::ObjectKinds() const {
  using enum TObjectType;
  // The union keeps the parent's kinds, so a kind added at one level reaches all later versions
  // that build on it. A TSQL2022Schema, which has no override, reports the 2005 set plus the three
  // kinds each from 2008, 2012 and 2016.
  return TSQL2005Schema::ObjectKinds() |
         TSet<TObjectType>{otStoplist, otPlanGuide, otBrokerPriority};
}

bool TSQL2008Schema::AssignUDTToObjects(bool KeepUDT) {
  // The return value is the parent's alone; the pass over table types below does not alter it.
  const bool result = TSQL2005Schema::AssignUDTToObjects(KeepUDT);
  // Table types carry their columns in a table of their own, held by the type and not by FTables,
  // so they need this separate pass. Items that are not a TSQLUDT, and types without a table, are
  // skipped.
  for (TObject* item : *FUDTs)
    if (auto* udt = dynamic_cast<TSQLUDT*>(item); udt && udt->Table())
      AssignUDTsToColumns(udt->Table()->Columns(), KeepUDT);
  return result;
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2012Schema, TOrigin::tdboSQLSvr)
void TSQL2012Schema::DeclareProperties(TClassBuilder<TSQL2012Schema>& B) {
  B.Field("FileTables", &TSQL2012Schema::FFileTables);
  B.Field("FileTablesState", &TSQL2012Schema::FileTablesState);
  B.Field("FileTablesDIR", &TSQL2012Schema::FileTablesDIR);
  B.Field("SearchPropertyList", &TSQL2012Schema::FSearchPropertyList);
  // Published through a getter that lends out the list owned by the schema, so the property offers
  // no way to put another list in its place.
  B.ReadOnly("Sequences", &TSQL2012Schema::SequencesList);
}

// FFileTables is the one list this class creates and owns itself; the others come from the base
// classes and only have their item class changed. The list name must stay equal to the text tested
// in ListImageIndex.
TSQL2012Schema::TSQL2012Schema()
    : FFileTables(MakeOwningList("File Tables", TSQLFileTable::StaticClass())) {
  FTables->ChangeStoreClass(TSQL2012Table::StaticClass());
  FViews->ChangeStoreClass(TSQL2012View::StaticClass());
  FSequences->ChangeStoreClass(TSequence::StaticClass());
  SchemaVersion = CompatSchemaVersion = TSQLServerVersion::sv11;
}

TSQL2012Schema::~TSQL2012Schema() = default;

TSet<TObjectType> TSQL2012Schema::ObjectKinds() const {
  using enum TObjectType;
  return TSQL2008Schema::ObjectKinds() |
         TSet<TObjectType>{otSequence, otSearchPropertyList, otFileTable};
}

int TSQL2012Schema::ListImageIndex(const std::string& ListName) const {
  // The parent is asked first, and 44 is used only when it has no image, shown by a negative
  // number. An image the parent gives for this name would therefore win.
  const int image = TSQL2008Schema::ListImageIndex(ListName);
  if (image < 0 && ListName == "File Tables")
    return 44;
  return image;
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2014Schema, TOrigin::tdboSQLSvr)
void TSQL2014Schema::DeclareProperties(TClassBuilder<TSQL2014Schema>&) {}

TSQL2014Schema::TSQL2014Schema() {
  FTables->ChangeStoreClass(TSQL2014Table::StaticClass());
  SchemaVersion = CompatSchemaVersion = TSQLServerVersion::sv14;
}

// Compares one joined key per procedure: "GetOrders" owned by "dbo" becomes "GetOrders dbo" and
// sorts before "GetOrders sales". The owner thus decides only between equal names. It is static so
// that Sort can take it as a plain function.
int TSQL2014Schema::SortNameOwner(const TObject* Item1, const TObject* Item2) {
  const auto* a = dynamic_cast<const TSQLStoredProcedure*>(Item1);
  const auto* b = dynamic_cast<const TSQLStoredProcedure*>(Item2);
  // Items that are not stored procedures compare as equal, which also keeps the null cast results
  // from being used below.
  if (!a || !b)
    return 0;
  return CompareSortKeys(a->SortName() + " " + a->SortOWner(),
                         b->SortName() + " " + b->SortOWner());
}

void TSQL2014Schema::SortProcedures() { FProcedures->Sort(&TSQL2014Schema::SortNameOwner); }

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2016Schema, TOrigin::tdboSQLSvr)
void TSQL2016Schema::DeclareProperties(TClassBuilder<TSQL2016Schema>& B) {
  B.Field("ColMasterKeys", &TSQL2016Schema::FColMasterKeys);
  B.Field("ColEncKeys", &TSQL2016Schema::FColEncKeys);
  B.Field("SecurityPolicy", &TSQL2016Schema::FSecurityPolicy);
  B.Field("IsRemoteDataArchiveEnabled", &TSQL2016Schema::IsRemoteDataArchiveEnabled);
}

TSQL2016Schema::TSQL2016Schema() {
  FTables->ChangeStoreClass(TSQL2016Table::StaticClass());
  SchemaVersion = CompatSchemaVersion = TSQLServerVersion::sv16;
}

TSet<TObjectType> TSQL2016Schema::ObjectKinds() const {
  using enum TObjectType;
  // Versions 2017 to 2025 inherit this set unchanged.
  return TSQL2014Schema::ObjectKinds() |
         TSet<TObjectType>{otMasterKey, otColumnKey, otSecurityPolicy};
}

int TSQL2016Schema::ListImageIndex(const std::string& ListName) const {
  // Here the names of this level are tested before the parent is asked, the reverse of the 2012
  // order. "Column Enc Key" returns 49 at once, while "File Tables" falls through to the 2012
  // override.
  if (ListName == "Security Policy")
    return 51;
  if (ListName == "Column Enc Key")
    return 49;
  if (ListName == "Column Master Key")
    return 50;
  return TSQL2014Schema::ListImageIndex(ListName);
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2017Schema, TOrigin::tdboSQLSvr)
void TSQL2017Schema::DeclareProperties(TClassBuilder<TSQL2017Schema>&) {}

// Only the version numbers change; tables are still made as TSQL2016Table, and the same holds for
// 2019.
TSQL2017Schema::TSQL2017Schema() { SchemaVersion = CompatSchemaVersion = TSQLServerVersion::sv17; }

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2019Schema, TOrigin::tdboSQLSvr)
void TSQL2019Schema::DeclareProperties(TClassBuilder<TSQL2019Schema>&) {}

TSQL2019Schema::TSQL2019Schema() { SchemaVersion = CompatSchemaVersion = TSQLServerVersion::sv19; }

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2022Schema, TOrigin::tdboSQLSvr)
void TSQL2022Schema::DeclareProperties(TClassBuilder<TSQL2022Schema>&) {}

TSQL2022Schema::TSQL2022Schema() {
  FTables->ChangeStoreClass(TSQL2022Table::StaticClass());
  FViews->ChangeStoreClass(TSQL2022View::StaticClass());
  SchemaVersion = CompatSchemaVersion = TSQLServerVersion::sv22;
}

void TSQL2022Schema::AddDropped(const std::string& AName, const std::string& AOwner,
                                int32_t AObjectID) {
  // The braces fill TSQLLedgerHistory in member order. Name and Owner are both strings, so
  // swapping them in the struct would compile and silently exchange the values. Entries are
  // appended without a check for duplicates.
  DroppedLedgers.push_back({AName, AOwner, AObjectID, /*IsHistory=*/false});
}

void TSQL2022Schema::AddHistory(const std::string& AName, const std::string& AOwner,
                                int32_t AObjectID) {
  DroppedLedgers.push_back({AName, AOwner, AObjectID, /*IsHistory=*/true});
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2025Schema, TOrigin::tdboSQLSvr)
void TSQL2025Schema::DeclareProperties(TClassBuilder<TSQL2025Schema>&) {}

TSQL2025Schema::TSQL2025Schema() {
  FTables->ChangeStoreClass(TSQL2025Table::StaticClass());
  // The map is built for the 2025 process style, named explicitly. SchemaVersion still holds sv22
  // from the parent constructor at this moment and changes only on the next line.
  SetFuncMapList(NewDataMapList(TProcessStyle::psSQLServer25, this));
  SchemaVersion = CompatSchemaVersion = TSQLServerVersion::sv25;
}

// ---- Azure SQL Database -----------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAzureSchema, TOrigin::tdboSQLSvr)
void TSQLAzureSchema::DeclareProperties(TClassBuilder<TSQLAzureSchema>& B) {
  B.Field("UDTs", &TSQLAzureSchema::FUDTs);
  B.Field("Users", &TSQLAzureSchema::FUsers);
  B.Field("Roles", &TSQLAzureSchema::FRoles);
  B.Field("Synonyms", &TSQLAzureSchema::FSynonyms);
  B.Field("DDLTriggers", &TSQLAzureSchema::FDDLTriggers);
  B.Field("Schemas", &TSQLAzureSchema::FSchemas);
}

TSQLAzureSchema::TSQLAzureSchema() {
  FTables->ChangeStoreClass(TSQLAzureTable::StaticClass());
  FViews->ChangeStoreClass(TSQLAzureView::StaticClass());
  FProcedures->ChangeStoreClass(TSQLAzureStoredProcedure::StaticClass());
  FUDTs->ChangeStoreClass(TSQLAzureUDT::StaticClass());
  SchemaVersion = CompatSchemaVersion = TSQLServerVersion::svAZ;
}

TSet<TObjectType> TSQLAzureSchema::ObjectKinds() const {
  using enum TObjectType;
  // A complete set, not a union with the parent's, so kinds added to the base classes do not
  // appear for Azure unless they are listed here.
  return {otTable, otView, otSP, otFunction, otUDT, otUser, otRole, otSynonym, otSchema,
          otSearchPropertyList};
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAzure12Schema, TOrigin::tdboSQLSvr)
void TSQLAzure12Schema::DeclareProperties(TClassBuilder<TSQLAzure12Schema>& B) {
  B.Field("Catalogs", &TSQLAzure12Schema::FCatalogs);
  B.Field("XMLSchemaCollections", &TSQLAzure12Schema::FXMLSchemaCollections);
  // The partition lists are published but marked as not stored, unlike the other lists registered
  // here.
  B.Field("PartitionSchemes", &TSQLAzure12Schema::FPartitionSchemes).NotStored();
  B.Field("PartitionFunctions", &TSQLAzure12Schema::FPartitionFunctions).NotStored();
  B.Field("SearchPropertyList", &TSQLAzure12Schema::FSearchPropertyList);
  B.ReadOnly("Sequences", &TSQLAzure12Schema::SequencesList);
  B.Field("ColMasterKeys", &TSQLAzure12Schema::FColMasterKeys);
  B.Field("ColEncKeys", &TSQLAzure12Schema::FColEncKeys);
  B.Field("SecurityPolicy", &TSQLAzure12Schema::FSecurityPolicy);
  // Writes go through the setter because the flag also decides the item class of FTables; setting
  // the bare field would leave the two out of step. The flag takes no part in comparison.
  B.FieldWithSetter("AllowMemoryBased", &TSQLAzure12Schema::FAllowMemoryBased,
                    &TSQLAzure12Schema::SetAllowMemoryBased)
      .NotCompared();
}

TSQLAzure12Schema::TSQLAzure12Schema() {
  // Picks the table class from the flag's initial value. SetAllowMemoryBased makes the same choice
  // later, so both places must name the same pair of classes.
  FTables->ChangeStoreClass(FAllowMemoryBased ? TSQLAzure12MTable::StaticClass()
                                              : TSQLAzure12Table::StaticClass());
  FViews->ChangeStoreClass(TSQLAzure12View::StaticClass());
  FProcedures->ChangeStoreClass(TSQLAzureStoredProcedure::StaticClass());
  FFunctions->ChangeStoreClass(TSQL2008UserFunction::StaticClass());
  FSequences->ChangeStoreClass(TSequence::StaticClass());
  FUDTs->ChangeStoreClass(TSQLAzure12UDT::StaticClass());
  SchemaVersion = CompatSchemaVersion = TSQLServerVersion::svAZ12;
}

TSet<TObjectType> TSQLAzure12Schema::ObjectKinds() const {
  using enum TObjectType;
  // Again a full replacement: an addition to the TSQLAzureSchema set has no effect here.
  return {otTable, otView, otSP, otFunction, otUDT, otUser, otRole, otSynonym, otSchema};
}

void TSQLAzure12Schema::SetAllowMemoryBased(bool Value) {
  FAllowMemoryBased = Value;
  FTables->ChangeStoreClass(Value ? TSQLAzure12MTable::StaticClass()
                                  : TSQLAzure12Table::StaticClass());
}

} // namespace orv
