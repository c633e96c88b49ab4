/*
 * Defines the Oracle views, code objects, types, sequences, synonyms, links and queues: what they
 * save and compare, which item classes their lists hold, and how their values change on the way
 * from SQL Server or MySQL. The DeclareProperties functions name the fields for snapshots and
 * comparison, and the constructors prepare the lists before items are loaded into them. In a copy,
 * TransStr receives one property at a time, cuts names to Oracle's length and passes definitions
 * to TranslatedDefinition. TOracleUDT also keeps a size text, which is rebuilt when its element
 * type is set.
 */
#include "model/oracle/oracle_definitions.h"

#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_conversion.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_partition.h"
#include "model/oracle/oracle_security.h"
#include "model/translator_services.h"

#include "core/hash_lookup3.h"
#include "core/text_compare.h"

#include <fmt/format.h>

namespace orv {

using namespace OracleConversion;

// A definition translated into Oracle: the result is also kept as the mapped definition.
static std::string TranslatedDefinition(TBaseDefinition& Target, const std::string& Value,
                                        TProcessStyle From, TDataMapList* FuncMapList) {
  // Storing and returning the same text keeps the mapped definition equal to the one that the
  // copied property receives. A second translation replaces the first.
  Target.MappedDef = CvtSrcToTgtDef(Value, From, TProcessStyle::psOracle, FuncMapList);
  return Target.MappedDef;
}

// ---- Views --------------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TOracleView, TOrigin::tdboOracle)
void TOracleView::DeclareProperties(TClassBuilder<TOracleView>& B) {
  using V = TOracleView;
  // Indexes, columns and triggers are reached through a getter alone, so the lists that the
  // constructor prepared stay in use. Columns are declared but do not count when two views are
  // compared.
  B.ReadOnly("Indexes", &V::IndexesList);
  B.ReadOnly("Columns", &V::ColumnsList).NotCompared();
  B.ReadOnly("Triggers", &V::TriggersList);
  B.Field("OIDText", &V::OIDText);
  B.Field("TypeOwner", &V::TypeOwner);
  B.Field("TypeName", &V::TypeName);
  B.Field("Superview", &V::Superview);
  B.Field("IsReadOnly", &V::IsReadOnly);
  B.Field("WithCheckName", &V::WithCheckName).NotCompared();
  B.Field("Editioning", &V::Editioning);
  B.Field("Constraints", &V::FConstraints);
  B.Field("Permissions", &V::FPermissions);
  B.Field("Properties", &V::FProperties);
}

TOracleView::TOracleView()
    : FConstraints(MakeOwningList("View Constraints", TOracleConstraint::StaticClass())) {
  UseOraName = true;
  // The lists get their Oracle item classes while they are still empty, so that items added later
  // are Oracle ones. The constraint list needs no such call, as it is made with its class.
  Indexes().ChangeStoreClass(TOracleIndex::StaticClass());
  Columns().ChangeStoreClass(TOracleColumn::StaticClass());
  Triggers().ChangeStoreClass(TOracleTrigger::StaticClass());
  FPermissions->ChangeStoreClass(TOraclePermission::StaticClass());
  FProperties->ChangeStoreClass(TOracleExtendedProperty::StaticClass());
  for (TBaseList *list :
       {&Indexes(), &Columns(), &Triggers(), FConstraints.get(), FProperties.get()})
    list->SetUseHashList(true);
}

TOracleView::~TOracleView() = default;

// The overrides of this function in the file each pass their own class as the template argument. A
// new class needs an override that names itself, not the class it was copied from.
std::string TOracleView::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOracleView>(AObject);
}

std::string TOracleView::TransStr(const std::string& Value, const std::string& PropName,
                                  const TObject* ObjClass, TDataMapList* FuncMapList) {
  // Properties and sources not named here come back unchanged. From SQL Server the name and owner
  // are cut to 30 characters but not quoted, unlike a column name, which goes through FixedQuoted.
  // From MySQL only the definition changes.
  if (IsSQLServer(ObjClass)) {
    if (PropName == "Name" || PropName == "Owner")
      return Fixed(*this, Value);
    if (PropName == "Definition")
      return TranslatedDefinition(*this, Value, TProcessStyle::psSQLServer, FuncMapList);
  } else if (IsMySQL(ObjClass) && PropName == "Definition") {
    return TranslatedDefinition(*this, Value, TProcessStyle::psMySQL, FuncMapList);
  }
  return Value;
}

void TOracleView::SetTableView(TObject*, TObject* OriginalObject) {
  // Properties that came along from a SQL Server view are emptied once the copy knows its source;
  // those from another source stay. The first argument plays no part.
  if (IsSQLServer(OriginalObject))
    FProperties->Clear();
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleMaterializedView, TOrigin::tdboOracle)
void TOracleMaterializedView::DeclareProperties(TClassBuilder<TOracleMaterializedView>& B) {
  using V = TOracleMaterializedView;
  B.Field("Updatable", &V::Updatable);
  B.Field("MasterRollback", &V::MasterRollback);
  B.Field("MasterLink", &V::MasterLink);
  B.Field("RewriteEnabled", &V::RewriteEnabled);
  B.Field("RefreshMode", &V::RefreshMode);
  B.Field("RefreshMethod", &V::RefreshMethod);
  B.Field("BuildMode", &V::BuildMode);
  B.Field("PrebuiltWithout", &V::PrebuiltWithout);
  B.Field("NoUseIndex", &V::NoUseIndex);
  B.Field("State", &V::State).NotCompared();
  B.Field("TrustedConstraints", &V::TrustedConstraints);
  B.Field("IndexType", &V::IndexType);
  B.Field("NextRefresh", &V::NextRefresh);
  B.Field("StartRefresh", &V::StartRefresh);
  B.Field("Permissions", &V::FPermissions);
}

TOracleMaterializedView::TOracleMaterializedView() {
  SetObjectType(TObjectType::otMaterializedView);
  FPermissions->ChangeStoreClass(TOraclePermission::StaticClass());
}

TOracleMaterializedView::~TOracleMaterializedView() = default;

std::string TOracleMaterializedView::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOracleMaterializedView>(AObject);
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleMaterializedViewLog, TOrigin::tdboOracle)
void TOracleMaterializedViewLog::DeclareProperties(TClassBuilder<TOracleMaterializedViewLog>& B) {
  using L = TOracleMaterializedViewLog;
  B.Field("RowId", &L::RowId);
  B.Field("PrimaryKey", &L::PrimaryKey);
  B.Field("ObjectId", &L::ObjectId);
  B.Field("Sequence", &L::Sequence);
  B.Field("IncludeNewValues", &L::IncludeNewValues);
  B.Field("PurgeAsynchronous", &L::PurgeAsynchronous);
  B.Field("PurgeStart", &L::PurgeStart);
  B.Field("PurgeInterval", &L::PurgeInterval);
  B.Field("CommitSCN", &L::CommitSCN);
  // Snapshots written while the flag was kept as the catalog's text hold "YES" or "NO".
  B.Field("FilterColumns", &L::FilterColumns).AlsoReads({{"NO", 0}, {"YES", 1}});
  B.Prop("LogTable", &L::LogTable, &L::SetLogTable);
}

TOracleMaterializedViewLog::TOracleMaterializedViewLog() {
  SetObjectType(TObjectType::otMaterializedViewLog);
}

TOracleMaterializedViewLog::~TOracleMaterializedViewLog() = default;

// ---- Procedures, functions and packages ---------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TOracleStoredProcedure, TOrigin::tdboOracle)
void TOracleStoredProcedure::DeclareProperties(TClassBuilder<TOracleStoredProcedure>& B) {
  B.Field("Title", &TOracleStoredProcedure::Title).NotCompared();
  B.Field("Permissions", &TOracleStoredProcedure::FPermissions);
}

TOracleStoredProcedure::TOracleStoredProcedure() {
  // The constructors for functions, triggers and user types repeat this set-up by hand: properties
  // get the Oracle item class and hash lookup, permissions the item class only. A change meant for
  // all four has to be made in each.
  UseOraName = true;
  FProperties->ChangeStoreClass(TOracleExtendedProperty::StaticClass());
  FProperties->SetUseHashList(true);
  FPermissions->ChangeStoreClass(TOraclePermission::StaticClass());
}

std::string TOracleStoredProcedure::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOracleStoredProcedure>(AObject);
}

std::string TOracleStoredProcedure::TransStr(const std::string& Value, const std::string& PropName,
                                             const TObject* ObjClass, TDataMapList* FuncMapList) {
  // The owner is dropped for a MySQL source and kept for a SQL Server one. With the name it is the
  // reverse: cut to 30 characters from SQL Server, passed on as it is from MySQL. The base
  // translation is not called.
  if (IsSQLServer(ObjClass)) {
    if (PropName == "Name")
      return Fixed(*this, Value);
    if (PropName == "Definition")
      return TranslatedDefinition(*this, Value, TProcessStyle::psSQLServer, FuncMapList);
  } else if (IsMySQL(ObjClass)) {
    if (PropName == "Owner")
      return {};
    if (PropName == "Definition")
      return TranslatedDefinition(*this, Value, TProcessStyle::psMySQL, FuncMapList);
  }
  return Value;
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleUserFunction, TOrigin::tdboOracle)
void TOracleUserFunction::DeclareProperties(TClassBuilder<TOracleUserFunction>& B) {
  B.Field("Title", &TOracleUserFunction::Title).NotCompared();
  B.Field("Permissions", &TOracleUserFunction::FPermissions);
}

TOracleUserFunction::TOracleUserFunction() {
  UseOraName = true;
  FProperties->ChangeStoreClass(TOracleExtendedProperty::StaticClass());
  FProperties->SetUseHashList(true);
  FPermissions->ChangeStoreClass(TOraclePermission::StaticClass());
}

std::string TOracleUserFunction::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOracleUserFunction>(AObject);
}

std::string TOracleUserFunction::TransStr(const std::string& Value, const std::string& PropName,
                                          const TObject* ObjClass, TDataMapList* FuncMapList) {
  // The base class translates first, and the later steps work on its result and not on Value. A
  // MySQL source gets the base result alone. Name and owner are both cut here, where a procedure
  // cuts only its name.
  std::string result = TBaseObject::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (!IsSQLServer(ObjClass))
    return result;
  if (PropName == "Name" || PropName == "Owner")
    return Fixed(*this, result);
  if (PropName == "Definition")
    return TranslatedDefinition(*this, result, TProcessStyle::psSQLServer, FuncMapList);
  return result;
}

ORV_IMPLEMENT_DIALECT_CLASS(TOraclePackage, TOrigin::tdboOracle)
void TOraclePackage::DeclareProperties(TClassBuilder<TOraclePackage>& B) {
  B.Field("Title", &TOraclePackage::Title).NotCompared();
  B.Field("Permissions", &TOraclePackage::FPermissions);
}

std::string TOraclePackage::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOraclePackage>(AObject);
}

ORV_IMPLEMENT_DIALECT_CLASS(TOraclePackageBody, TOrigin::tdboOracle)
void TOraclePackageBody::DeclareProperties(TClassBuilder<TOraclePackageBody>& B) {
  B.Field("Title", &TOraclePackageBody::Title).NotCompared();
  B.Field("Permissions", &TOraclePackageBody::FPermissions);
}

std::string TOraclePackageBody::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOraclePackageBody>(AObject);
}

// The ID depends on the name alone, so it is the same in each run and changes when the body is
// renamed. The prefix puts the kind of object into the hash, since a package and its body share a
// name. Upper-casing makes ASCII case irrelevant. The cast can give a negative ID: a hash of
// 4294967295 becomes -1.
int32_t TOraclePackageBody::OraID() const {
  return static_cast<int32_t>(
      Hash::Lookup3Utf16(UpperCaseAscii("PackageBody_" + OraQuotedName()), 0));
}

// ---- Triggers, types and sequences --------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TOracleTrigger, TOrigin::tdboOracle)
void TOracleTrigger::DeclareProperties(TClassBuilder<TOracleTrigger>& B) {
  B.Field("TrigDef", &TOracleTrigger::TrigDef).NotCompared();
  B.Field("TrigBody", &TOracleTrigger::TrigBody).NotCompared();
  B.Field("Permissions", &TOracleTrigger::FPermissions);
}

TOracleTrigger::TOracleTrigger() {
  UseOraName = true;
  FProperties->ChangeStoreClass(TOracleExtendedProperty::StaticClass());
  FProperties->SetUseHashList(true);
  FPermissions->ChangeStoreClass(TOraclePermission::StaticClass());
}

std::string TOracleTrigger::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOracleTrigger>(AObject);
}

std::string TOracleTrigger::TransStr(const std::string& Value, const std::string& PropName,
                                     const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TBaseObject::TransStr(Value, PropName, ObjClass, FuncMapList);
  // Only the name is changed here, and only for a SQL Server source. The trigger's definition gets
  // what the base class makes of it, with no call of TranslatedDefinition.
  return PropName == "Name" && IsSQLServer(ObjClass) ? Fixed(*this, result) : result;
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleUDT, TOrigin::tdboOracle)
void TOracleUDT::DeclareProperties(TClassBuilder<TOracleUDT>& B) {
  using U = TOracleUDT;
  B.Field("SuperOwner", &U::SuperOwner).NotCompared();
  B.Field("SuperName", &U::SuperName).NotCompared();
  B.Field("ElementOwner", &U::ElementOwner).NotCompared();
  // The setter matters when a snapshot is loaded: a plain field would store the element type and
  // leave the size text as it was computed without it.
  B.FieldWithSetter("ElementName", &U::ElementName, &U::SetElementName).NotCompared();
  B.Field("TypeBody", &U::TypeBody);
  B.Field("Title", &U::Title).NotCompared();
  B.Field("BodyTitle", &U::BodyTitle).NotCompared();
  B.Field("Permissions", &U::FPermissions);
}

TOracleUDT::TOracleUDT() {
  UseOraName = true;
  FProperties->ChangeStoreClass(TOracleExtendedProperty::StaticClass());
  FProperties->SetUseHashList(true);
  FPermissions->ChangeStoreClass(TOraclePermission::StaticClass());
}

std::string TOracleUDT::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOracleUDT>(AObject);
}

std::string TOracleUDT::TransStr(const std::string& Value, const std::string& PropName,
                                 const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TBaseObject::TransStr(Value, PropName, ObjClass, FuncMapList);
  return PropName == "Name" && IsSQLServer(ObjClass) ? Fixed(*this, result) : result;
}

void TOracleUDT::SetElementName(const std::string& Value) {
  // The name must be in place before SetRawSize runs, as that picks the form of the size by it.
  // FRawSize is passed back in, so the raw size itself does not change.
  ElementName = Value;
  // A snapshot reads the size before the element type: derive it again now.
  SetRawSize(FRawSize);
}

// Value goes into the text only for character, UROWID and RAW elements. The element type is
// compared as it stands, so a lower-case name matches no branch and leaves the size text empty, as
// does a type not named here.
void TOracleUDT::SetRawSize(int32_t Value) {
  FRawSize = Value;
  FSize.clear();
  static const std::string kSized = ",CHAR,NCHAR,VARCHAR2,NVARCHAR2,UROWID,RAW,";
  // A snapshot keeps the element's precision and scale in Precision and Scale.
  const int32_t p = ElementPrecision >= 0 ? ElementPrecision : Precision;
  // A value of 0 or more in the Element fields wins over the general ones, and a negative one
  // counts as not known: ElementScale at -1 with Scale at 2 gives 2.
  const int32_t s = ElementScale >= 0 ? ElementScale : Scale;
  // The commas make the name match a whole entry. For NUMBER, 5 and 1 give "5, 1", 5 alone gives
  // "5", and a scale of 2 alone gives "38, 2", as 38 is Oracle's greatest precision; with neither,
  // the text stays empty.
  if (!ElementName.empty() && kSized.find("," + ElementName + ",") != std::string::npos) {
    FSize = std::to_string(Value);
  } else if (ElementName == "NUMBER") {
    // Every known scale is part of the size, as for columns: NUMBER(5,1) keeps its decimal.
    if (p >= 0)
      FSize = s >= 0 ? fmt::format("{}, {}", p, s) : std::to_string(p);
    else if (s >= 0)
      FSize = fmt::format("38, {}", s);
  } else if (ElementName == "FLOAT") {
    // The default precision of 126 is written out here, while TOracleColumn leaves it unwritten.
    FSize = std::to_string(p);
  } else if (ElementName == "TIMESTAMP") {
    // For a timestamp the scale is the number of fractional digits of the seconds.
    FSize = std::to_string(s);
  }
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleSequence, TOrigin::tdboOracle)
void TOracleSequence::DeclareProperties(TClassBuilder<TOracleSequence>& B) {
  using S = TOracleSequence;
  B.Field("IncValue", &S::IncValue);
  B.Field("MinValue", &S::MinValue);
  B.Field("MaxValue", &S::MaxValue);
  B.Field("Cycle", &S::Cycle);
  B.Field("Cache", &S::Cache);
  B.Field("Order", &S::Order);
  B.Field("LastNumber", &S::LastNumber);
  // Permissions are reached through a getter alone, so the list prepared in the constructor is the
  // one that gets filled.
  B.ReadOnly("Permissions", &S::PermissionsList);
}

TOracleSequence::TOracleSequence() {
  SetObjectType(TObjectType::otSequence);
  Permissions().ChangeStoreClass(TOraclePermission::StaticClass());
}

std::string TOracleSequence::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOracleSequence>(AObject);
}

std::string TOracleSequence::TransStr(const std::string& Value, const std::string& PropName,
                                      const TObject* ObjClass, TDataMapList* FuncMapList) {
  // The base translation runs for each source; only a name from SQL Server is then cut to 30
  // characters.
  std::string result = TBaseObject::TransStr(Value, PropName, ObjClass, FuncMapList);
  return PropName == "Name" && IsSQLServer(ObjClass) ? Fixed(*this, result) : result;
}

// ---- Synonyms, XML schema collections, links, queues and schemas --------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TOracleSynonym, TOrigin::tdboOracle)
void TOracleSynonym::DeclareProperties(TClassBuilder<TOracleSynonym>& B) {
  B.Field("Permissions", &TOracleSynonym::FPermissions);
}

TOracleSynonym::TOracleSynonym() {
  FPermissions->ChangeStoreClass(TOraclePermission::StaticClass());
}

ORV_IMPLEMENT_DIALECT_CLASS(TOraXMLSchemaCollection, TOrigin::tdboOracle)
void TOraXMLSchemaCollection::DeclareProperties(TClassBuilder<TOraXMLSchemaCollection>& B) {
  B.Field("Permissions", &TOraXMLSchemaCollection::FPermissions);
}

TOraXMLSchemaCollection::TOraXMLSchemaCollection() {
  FPermissions->ChangeStoreClass(TOraclePermission::StaticClass());
}

std::string TOraXMLSchemaCollection::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOraXMLSchemaCollection>(AObject);
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleDBLink, TOrigin::tdboOracle)
void TOracleDBLink::DeclareProperties(TClassBuilder<TOracleDBLink>& B) {
  B.Field("User", &TOracleDBLink::User);
  B.Field("Host", &TOracleDBLink::Host);
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleQueue, TOrigin::tdboOracle)
void TOracleQueue::DeclareProperties(TClassBuilder<TOracleQueue>& B) {
  // The queue table counts in a comparison, so the same queue on another table shows as a
  // difference.
  B.Field("QueueTable", &TOracleQueue::QueueTable);
}

std::string TOracleQueue::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOracleQueue>(AObject);
}

ORV_IMPLEMENT_DIALECT_CLASS(TOraDBSchema, TOrigin::tdboOracle)
void TOraDBSchema::DeclareProperties(TClassBuilder<TOraDBSchema>& B) {
  B.Field("SchemaName", &TOraDBSchema::SchemaName);
}

} // namespace orv
