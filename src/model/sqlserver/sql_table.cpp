/*
 * Sets up the SQL Server table model for each server generation and adapts values and keys copied
 * from other tables. Constructors run from base to derived, each switching the item classes of the
 * shared lists to its own generation, so the last switch along the chain holds. Most settings are
 * fields of TSQL2008Table, and the DeclareProperties of later classes decide which of them a
 * generation publishes. During a copy, TransStr adapts single property values, while SetTableView
 * builds what needs the whole source table, such as primary-key indexes from Oracle and a default
 * partition. The remaining methods answer questions about a table by scanning its columns or
 * indexes.
 */
#include "model/sqlserver/sql_table.h"

#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/model_text.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_constraint.h"
#include "model/sqlserver/sql_convert.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_permission.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_trigger.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"

namespace orv {

using ModelText::IsFromDialect;

static bool IsOracleSource(const TObject* Object) {
  return IsFromDialect(Object, TOrigin::tdboOracle);
}

// ---- TSQLTable --------------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQLTable, TOrigin::tdboSQLSvr)
void TSQLTable::DeclareProperties(TClassBuilder<TSQLTable>& B) {
  B.Field("Constraints", &TSQLTable::FConstraints);
  B.Field("CheckConstraints", &TSQLTable::FCheckConstraints);
  B.Field("ForeignKeys", &TSQLTable::FForeignKeys);
  B.Field("Permissions", &TSQLTable::FPermissions);
  B.Field("Triggers", &TSQLTable::FTriggers);
}

// FPartitions is made for every generation, but it is published only from TSQL2008Table on. The
// classes set here are the starting point; derived constructors replace them where their
// generation has newer ones.
TSQLTable::TSQLTable()
    : FPartitions(MakeOwningList("Partitions", TSQLTablePartition::StaticClass())) {
  FColumns->ChangeStoreClass(TSQLColumn::StaticClass());
  FIndexes->ChangeStoreClass(TSQLIndex::StaticClass());
  FIndexList->ChangeStoreClass(TSQLIndex::StaticClass());
  FTriggers->ChangeStoreClass(TSQLTrigger::StaticClass());
  FPermissions->ChangeStoreClass(TSQLPermission::StaticClass());
  FFullTextIndexes->ChangeStoreClass(TSQLFullTextIndex::StaticClass());
}

TSQLTable::~TSQLTable() = default;

std::string TSQLTable::TransStr(const std::string& Value, const std::string& PropName,
                                const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TBaseTable::TransStr(Value, PropName, ObjClass, FuncMapList);
  // Double quotes are removed throughout the name, not just at its ends; letter case stays as the
  // source has it.
  if (PropName == "Name" && IsOracleSource(ObjClass))
    std::erase(result, '"');
  return result;
}

// Picks the index class by hand, because SetTableView builds the index itself instead of leaving
// it to the list. The tests must run from the most derived class down, since a table also counts
// as each of its base classes: a 2016 table stops at the 2014 test, and would get a TSQL2008Index
// if the 2008 test came first.
std::unique_ptr<TIndex> TSQLTable::NewPrimaryKeyIndex() const {
  if (Is<TSQL2014Table>())
    return std::make_unique<TSQL2014Index>();
  if (Is<TSQL2012Table>())
    return std::make_unique<TSQL2012Index>();
  // TSQLAzure12Table derives from TSQL2008Table, so it has to be tested before it.
  if (Is<TSQLAzure12Table>())
    return std::make_unique<TSQLAZ12Index>();
  if (Is<TSQL2008Table>())
    return std::make_unique<TSQL2008Index>();
  if (Is<TSQLAzureTable>())
    return std::make_unique<TSQLAZIndex>();
  if (Is<TSQL2005Table>())
    return std::make_unique<TSQL2005Index>();
  return std::make_unique<TSQLIndex>();
}

// Runs the base class's work first and adds to it only for an Oracle source. Oracle keeps the
// primary key among the constraints, while here it lives in FIndexes, where FindPKName looks for
// it.
void TSQLTable::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TBaseTable::SetTableView(TableViewObject, OriginalObject);
  const auto* source = dynamic_cast<const TBaseTable*>(OriginalObject);
  if (!source || !IsOracleSource(source))
    return;
  for (TObject* item : source->Constraints()) {
    const auto* key = dynamic_cast<const TConstraint*>(item);
    if (!key || !key->IsPK())
      continue;
    std::unique_ptr<TIndex> index = NewPrimaryKeyIndex();
    // The constraint's name becomes the index's name, without the quotes that may enclose it.
    index->SetIndexName(ModelText::RemoveEnclosingQuotes(key->ConstraintName));
    // A plain pointer back to this table, which takes ownership of the index further down.
    index->InTableView = this;
    index->IndexType = TIndexType::itPrimary;
    index->Statistic = false;
    index->IsUnique = true;
    index->IsClustered = true;
    for (TObject* c : key->Columns()) {
      // The try block covers one column at a time, so a failure costs that column and not the rest
      // of the key.
      try {
        // The cast to a reference throws std::bad_cast for an item of another class, which leads
        // to the handler below.
        const auto& key_col = dynamic_cast<const TConstraintCol&>(*c);
        auto col = std::make_unique<TConstraintCol>();
        col->ColName = ModelText::RemoveEnclosingQuotes(key_col.ColName);
        // The position is copied and not counted anew, so a column left out leaves a gap: of
        // positions 1, 2 and 3 without the second, 1 and 3 remain.
        col->ColPos = key_col.ColPos;
        col->SetActive(key_col.GetActive());
        col->SortDir = key_col.SortDir;
        index->Columns().Add(std::move(col));
      } catch (const std::exception&) {
        // A key column that cannot be carried over is left out.
        AddCaughtDiagnostic("model", "A key column could not be carried over");
      }
    }
    // The index is added with whatever columns came through, even if some were left out.
    FIndexes->Add(std::move(index));
  }
}

// The type is compared in lower case and in full, so "UniqueIdentifier" matches.
std::string TSQLTable::FindUniqIdentInCols() const {
  for (TObject* item : *FColumns)
    if (auto* col = dynamic_cast<TColumn*>(item);
        col && LowerCaseAscii(col->GetDataType()) == "uniqueidentifier")
      return BracketName(col->ColName);
  return {};
}

// The loop runs to the end and each primary-key index overwrites the name, which is why the last
// one wins.
std::string TSQLTable::FindPKName() const {
  std::string name;
  for (TObject* item : *FIndexes)
    if (auto* index = dynamic_cast<TIndex*>(item); index && index->IsPK())
      name = index->DisplayName();
  return name;
}

bool TSQLTable::HasSparseCols() const {
  // Only TSQL2008Column and its descendants have the flag. Columns of older generations fail the
  // cast, so their tables answer false.
  for (TObject* item : *FColumns)
    if (auto* col = dynamic_cast<TSQL2008Column*>(item); col && col->IsSparse)
      return true;
  return false;
}

// ---- TSQL2000Table ----------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2000Table, TOrigin::tdboSQLSvr)
void TSQL2000Table::DeclareProperties(TClassBuilder<TSQL2000Table>& B) {
  B.Field("Properties", &TSQL2000Table::FProperties);
  B.Prop("FileGroup", &TSQL2000Table::GetFileGroup, &TSQL2000Table::SetFileGroupField);
  B.Prop("TextFileGroup", &TSQL2000Table::GetTextFileGroup, &TSQL2000Table::SetTextFileGroupField);
  // The principal is left out when two tables are compared.
  B.NotCompared("Principal");
}

TSQL2000Table::TSQL2000Table() {
  FColumns->ChangeStoreClass(TSQL2000Column::StaticClass());
  FConstraints->ChangeStoreClass(TSQL2000Constraint::StaticClass());
  FCheckConstraints->ChangeStoreClass(TSQL2000Constraint::StaticClass());
}

// Replaces the translation of TSQLTable instead of extending it: the value is returned as it came,
// apart from the file group below.
std::string TSQL2000Table::TransStr(const std::string& Value, const std::string& PropName,
                                    const TObject* ObjClass, TDataMapList* FuncMapList) {
  this->FuncMapList = FuncMapList;
  // The test for TSQL2005Table covers every later generation derived from it. TSQLAzureTable
  // derives straight from TSQLTable and so needs a test of its own. A file group from another 2000
  // table is kept.
  if (PropName == "FileGroup" && ObjClass &&
      (ObjClass->Is<TSQL2005Table>() || ObjClass->Is<TSQLAzureTable>()))
    return {};
  return Value;
}

// ---- TSQL2005Table and TSQLAzureTable ---------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2005Table, TOrigin::tdboSQLSvr)
void TSQL2005Table::DeclareProperties(TClassBuilder<TSQL2005Table>& B) {
  B.Field("PartitionCol", &TSQL2005Table::PartitionCol);
  B.Field("FullTextIndexes", &TSQL2005Table::FFullTextIndexes);
  B.Field("Properties", &TSQL2005Table::FProperties);
  B.Prop("FileGroup", &TSQL2005Table::GetFileGroup, &TSQL2005Table::SetFileGroupField);
  B.Prop("TextFileGroup", &TSQL2005Table::GetTextFileGroup, &TSQL2005Table::SetTextFileGroupField);
}

// The switches shared by TSQL2005Table and TSQLAzureTable, which are siblings and cannot inherit
// them from each other. Columns and ColList get the same class, so both views of the columns
// agree. Indexes and triggers are left to the callers.
static void SwitchCommon2005(TBaseList& Columns, TBaseViewList& ColList, TBaseList& Constraints,
                             TBaseList& CheckConstraints, TBaseList& Permissions,
                             const TClass& ColumnClass) {
  Columns.ChangeStoreClass(ColumnClass);
  ColList.ChangeStoreClass(ColumnClass);
  Constraints.ChangeStoreClass(TSQL2005Constraint::StaticClass());
  CheckConstraints.ChangeStoreClass(TSQL2005Constraint::StaticClass());
  Permissions.ChangeStoreClass(TSQL2005Permission::StaticClass());
}

TSQL2005Table::TSQL2005Table() {
  SwitchCommon2005(*FColumns, *FColList, *FConstraints, *FCheckConstraints, *FPermissions,
                   TSQL2005Column::StaticClass());
  FIndexes->ChangeStoreClass(TSQL2005Index::StaticClass());
  FIndexList->ChangeStoreClass(TSQL2005Index::StaticClass());
  FTriggers->ChangeStoreClass(TSQL2005Trigger::StaticClass());
}

// Brings a type text into the form the lists in CanHaveTextImage use: " VarChar (MAX) " becomes
// "varchar(max)".
static std::string NormalisedType(const std::string& Type) {
  std::string t = LowerCaseAscii(ModelText::Trimmed(Type));
  std::erase(t, ' ');
  return t;
}

// A column counts in any of four ways: its declared type is a large one, its base type is, its
// base type is a variable-length one with raw size -1, or it has a user-defined type with raw size
// -1. So nvarchar with raw size -1 counts, and nvarchar with raw size 50 does not.
bool TSQL2005Table::CanHaveTextImage() const {
  // IsMemoryOpt is declared one class further down, in TSQL2008Table, hence the cast. A
  // memory-optimized table answers false whatever its columns are.
  if (const auto* t2008 = dynamic_cast<const TSQL2008Table*>(this); t2008 && t2008->IsMemoryOpt)
    return false;
  static const std::string kLobTypes = "text,ntext,image,xml,geometry,geography";
  for (TObject* item : *FColumns) {
    const auto* col = dynamic_cast<const TColumn*>(item);
    if (!col)
      continue;
    const std::string data_type = NormalisedType(col->GetDataType());
    // The base type is looked at as well, because a column of a user-defined type shows that
    // type's name as its data type.
    const std::string base_type = NormalisedType(col->BaseType);
    if (IsBaseTypeIn(data_type, kLobTypes + ",varchar(max),nvarchar(max),varbinary(max)") ||
        IsBaseTypeIn(base_type, kLobTypes) ||
        (col->RawSize() == -1 && IsBaseTypeIn(base_type, "varchar,nvarchar,varbinary")) ||
        (col->UDTType >= 0 && col->RawSize() == -1))
      return true;
  }
  return false;
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAzureTable, TOrigin::tdboSQLSvr)
void TSQLAzureTable::DeclareProperties(TClassBuilder<TSQLAzureTable>&) {}

// Triggers are not switched here, so they keep the TSQLTrigger class set by TSQLTable.
TSQLAzureTable::TSQLAzureTable() {
  SwitchCommon2005(*FColumns, *FColList, *FConstraints, *FCheckConstraints, *FPermissions,
                   TSQLAzureColumn::StaticClass());
  FIndexes->ChangeStoreClass(TSQLAZIndex::StaticClass());
  FIndexList->ChangeStoreClass(TSQLAZIndex::StaticClass());
}

// ---- TSQL2008Table ----------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2008Table, TOrigin::tdboSQLSvr)
void TSQL2008Table::DeclareProperties(TClassBuilder<TSQL2008Table>& B) {
  B.Field("Filestream", &TSQL2008Table::Filestream);
  B.Field("LockEscalation", &TSQL2008Table::LockEscalation);
  B.Field("Partitions", &TSQL2008Table::FPartitions);
  B.Field("ChangesTrack", &TSQL2008Table::ChangesTrack);
  B.Field("ChangesTrackColumn", &TSQL2008Table::ChangesTrackColumn);
}

// Switches columns and indexes together with their view lists. Each pair must change as one, or
// the same table would hold items of two generations.
static void SwitchTo(TBaseList& Columns, TBaseViewList& ColList, TBaseList& Indexes,
                     TBaseViewList& IndexList, const TClass& ColumnClass, const TClass& IndexClass) {
  Columns.ChangeStoreClass(ColumnClass);
  ColList.ChangeStoreClass(ColumnClass);
  Indexes.ChangeStoreClass(IndexClass);
  IndexList.ChangeStoreClass(IndexClass);
}

// Constraints and permissions are not touched and stay at the 2005 classes.
TSQL2008Table::TSQL2008Table() {
  SwitchTo(*FColumns, *FColList, *FIndexes, *FIndexList, TSQL2008Column::StaticClass(),
           TSQL2008Index::StaticClass());
  FTriggers->ChangeStoreClass(TSQL2008Trigger::StaticClass());
  FFullTextIndexes->ChangeStoreClass(TSQL2008FullTextIndex::StaticClass());
}

// Extends the inherited translation with two rules for settings that depend on the source table as
// a whole.
std::string TSQL2008Table::TransStr(const std::string& Value, const std::string& PropName,
                                    const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TSQL2005Table::TransStr(Value, PropName, ObjClass, FuncMapList);
  const auto* source = dynamic_cast<const TSQL2008Table*>(ObjClass);
  // The text file group is dropped if either side is memory-optimized. This table's own flag
  // counts with the value it has when the property is copied; the source's flag covers the case
  // where it is not yet set.
  if (SameText(PropName, "TextFileGroup") && (IsMemoryOpt || (source && source->IsMemoryOpt)))
    return {};
  // HistoryTable_ID is not a published property, so it travels along with the name of the history
  // table. Copying that name therefore has this side effect, and a source that is no TSQL2008Table
  // leaves the id alone.
  if (PropName == "HistoryTableName" && source)
    HistoryTable_ID = source->HistoryTable_ID;
  return result;
}

void TSQL2008Table::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  TSQL2005Table::SetTableView(TableViewObject, OriginalObject);
  // Partitions that the table already has are kept; the default one is added only to an empty
  // list, so a repeated call does not add a second.
  if (!TableViewObject || !FPartitions->Empty())
    return;
  // Only a table placed directly in a schema of these generations gets the partition; the Azure 12
  // schema is tested separately.
  if (TableViewObject->Is<TSQL2008Schema>() || TableViewObject->Is<TSQLAzure12Schema>())
    AddDefaultPartition(*FPartitions, 1);
}

// The graph flags are fields of every table from 2008 on, but they count only for the generations
// that publish them. A table that is no graph table answers true even if its column list is empty.
bool TSQL2008Table::HasColumns() const {
  const bool graph_generation = Is<TSQL2017Table>() || Is<TSQLAzure12Table>();
  if (!graph_generation || (!IsGraphNode && !IsGraphEdge))
    return true;
  // A GraphType of 0 marks an ordinary column, and one such column is enough.
  for (TObject* item : *FColumns)
    if (auto* col = dynamic_cast<TSQL2008Column*>(item); col && col->GraphType == 0)
      return true;
  return false;
}

// The positions are matched against ColPos, not against the index in the list: with PerColEnd at
// 5, the column whose ColPos is 5 is named, wherever it stands. Both positions start at -1, which
// gives an empty text.
std::string TSQL2008Table::GetPeriodCol(bool IsEnd) const {
  const int32_t position = IsEnd ? PerColEnd : PerColStart;
  if (FColumns->Empty() || position < 1)
    return {};
  for (TObject* item : *FColumns)
    if (auto* col = dynamic_cast<TBaseColumn*>(item); col && col->ColPos == position)
      return col->DisplayName();
  return {};
}

bool TSQL2008Table::HasFileStream() const {
  // As with sparse columns, the flag exists from TSQL2008Column on, and other items are passed
  // over.
  for (TObject* item : *FColumns)
    if (auto* col = dynamic_cast<TSQL2008Column*>(item); col && col->IsFilestream)
      return true;
  return false;
}

// ---- Later generations ------------------------------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2012Table, TOrigin::tdboSQLSvr)
void TSQL2012Table::DeclareProperties(TClassBuilder<TSQL2012Table>&) {}

// The column class is not switched here or in TSQL2014Table, so both generations keep
// TSQL2008Column.
TSQL2012Table::TSQL2012Table() {
  FIndexes->ChangeStoreClass(TSQL2012Index::StaticClass());
  FTriggers->ChangeStoreClass(TSQL2008Trigger::StaticClass());
  FFullTextIndexes->ChangeStoreClass(TSQL2012FullTextIndex::StaticClass());
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2014Table, TOrigin::tdboSQLSvr)
void TSQL2014Table::DeclareProperties(TClassBuilder<TSQL2014Table>& B) {
  // These three fields are declared in TSQL2008Table, so that code there can read them for any
  // later generation; publishing starts here.
  B.Field("IsMemoryOpt", &TSQL2014Table::IsMemoryOpt);
  B.Field("Durability", &TSQL2014Table::Durability);
  B.Field("DuraDesc", &TSQL2014Table::DuraDesc);
  // The durability text has a meaning only for memory-optimized tables, so for others a difference
  // in it is not reported.
  B.NotComparedWhen("DuraDesc", [](const TSQL2014Table& Table) { return !Table.IsMemoryOpt; });
}

TSQL2014Table::TSQL2014Table() {
  FIndexes->ChangeStoreClass(TSQL2014Index::StaticClass());
  FIndexList->ChangeStoreClass(TSQL2014Index::StaticClass());
  FTriggers->ChangeStoreClass(TSQL2014Trigger::StaticClass());
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2016Table, TOrigin::tdboSQLSvr)
void TSQL2016Table::DeclareProperties(TClassBuilder<TSQL2016Table>& B) {
  // From here on the temporal, stretch and external settings are published; their fields also sit
  // in TSQL2008Table.
  B.Field("TemporalType", &TSQL2016Table::TemporalType);
  B.Field("HistoryTableName", &TSQL2016Table::HistoryTableName);
  B.Field("HistoryTableOwner", &TSQL2016Table::HistoryTableOwner);
  B.Field("Is_RDA_Enabled", &TSQL2016Table::Is_RDA_Enabled);
  B.Field("IsExternal", &TSQL2016Table::IsExternal);
  B.Field("RDTableName", &TSQL2016Table::RDTableName);
  B.Field("FilterPredicate", &TSQL2016Table::FilterPredicate);
  B.Field("MigrationDir", &TSQL2016Table::MigrationDir);
  B.Field("MigrationState", &TSQL2016Table::MigrationState);
  B.Field("PeriodName", &TSQL2016Table::PeriodName);
  B.Field("PeriodType", &TSQL2016Table::PeriodType);
  B.Field("PerColumnStart", &TSQL2016Table::PerColumnStart);
  B.Field("PerColumnEnd", &TSQL2016Table::PerColumnEnd);
}

// Indexes and triggers stay at the 2014 classes.
TSQL2016Table::TSQL2016Table() {
  FColumns->ChangeStoreClass(TSQL2016Column::StaticClass());
  FColList->ChangeStoreClass(TSQL2016Column::StaticClass());
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2017Table, TOrigin::tdboSQLSvr)
void TSQL2017Table::DeclareProperties(TClassBuilder<TSQL2017Table>& B) {
  B.Field("HistoryRetentionPeriod", &TSQL2017Table::HistoryRetentionPeriod);
  B.Field("HistoryRetentionUnit", &TSQL2017Table::HistoryRetentionUnit);
  B.Field("IsGraphNode", &TSQL2017Table::IsGraphNode);
  B.Field("IsGraphEdge", &TSQL2017Table::IsGraphEdge);
}

// Replaces the 0 that the field starts with in TSQL2008Table, so a 2017 or later table begins at
// -1, as TSQLAzure12Table does.
TSQL2017Table::TSQL2017Table() {
  HistoryRetentionPeriod = -1;
  HistoryRetentionUnit.clear();
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2022Table, TOrigin::tdboSQLSvr)
void TSQL2022Table::DeclareProperties(TClassBuilder<TSQL2022Table>& B) {
  B.Field("LedgerType", &TSQL2022Table::LedgerType);
  B.Field("LedgerViewName", &TSQL2022Table::LedgerViewName);
  B.Field("TransactionName", &TSQL2022Table::TransactionName);
  B.Field("SeqName", &TSQL2022Table::SeqName);
  B.Field("OperationName", &TSQL2022Table::OperationName);
  B.Field("OperationDescName", &TSQL2022Table::OperationDescName);
}

// Only the columns have a 2022 class; the indexes stay at 2014 until TSQL2025Table switches them.
TSQL2022Table::TSQL2022Table() {
  FColumns->ChangeStoreClass(TSQL2022Column::StaticClass());
  FColList->ChangeStoreClass(TSQL2022Column::StaticClass());
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQL2025Table, TOrigin::tdboSQLSvr)
void TSQL2025Table::DeclareProperties(TClassBuilder<TSQL2025Table>&) {}

TSQL2025Table::TSQL2025Table() {
  SwitchTo(*FColumns, *FColList, *FIndexes, *FIndexList, TSQL2025Column::StaticClass(),
           TSQL2025Index::StaticClass());
}

// ---- Azure version 12, FileTables, table types ------------------------------------------------

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAzure12Table, TOrigin::tdboSQLSvr)
void TSQLAzure12Table::DeclareProperties(TClassBuilder<TSQLAzure12Table>& B) {
  // TSQLAzure12Table derives from TSQL2008Table and not from the 2016 to 2022 classes, so it
  // inherits none of their declarations and repeats those it needs. Is_RDA_Enabled, IsExternal and
  // RDTableName are not among them. A setting added to one of those classes has to be added here
  // too if Azure is to publish it.
  B.Field("TemporalType", &TSQLAzure12Table::TemporalType);
  B.Field("HistoryTableName", &TSQLAzure12Table::HistoryTableName);
  B.Field("HistoryTableOwner", &TSQLAzure12Table::HistoryTableOwner);
  B.Field("FilterPredicate", &TSQLAzure12Table::FilterPredicate);
  B.Field("MigrationDir", &TSQLAzure12Table::MigrationDir);
  B.Field("MigrationState", &TSQLAzure12Table::MigrationState);
  B.Field("PeriodName", &TSQLAzure12Table::PeriodName);
  B.Field("PeriodType", &TSQLAzure12Table::PeriodType);
  B.Field("PerColumnStart", &TSQLAzure12Table::PerColumnStart);
  B.Field("PerColumnEnd", &TSQLAzure12Table::PerColumnEnd);
  B.Field("HistoryRetentionPeriod", &TSQLAzure12Table::HistoryRetentionPeriod);
  B.Field("HistoryRetentionUnit", &TSQLAzure12Table::HistoryRetentionUnit);
  B.Field("IsGraphNode", &TSQLAzure12Table::IsGraphNode);
  B.Field("IsGraphEdge", &TSQLAzure12Table::IsGraphEdge);
  B.Field("LedgerType", &TSQLAzure12Table::LedgerType);
  B.Field("LedgerViewName", &TSQLAzure12Table::LedgerViewName);
  B.Field("TransactionName", &TSQLAzure12Table::TransactionName);
  B.Field("SeqName", &TSQLAzure12Table::SeqName);
  B.Field("OperationName", &TSQLAzure12Table::OperationName);
  B.Field("OperationDescName", &TSQLAzure12Table::OperationDescName);
}

// The trigger and index classes are Azure's own, while full-text indexes use the 2008 class. The
// retention defaults match those of TSQL2017Table, which is not a base of this class.
TSQLAzure12Table::TSQLAzure12Table() {
  SwitchTo(*FColumns, *FColList, *FIndexes, *FIndexList, TSQLAzure12Column::StaticClass(),
           TSQLAZ12Index::StaticClass());
  FTriggers->ChangeStoreClass(TSQLAZTrigger::StaticClass());
  FFullTextIndexes->ChangeStoreClass(TSQL2008FullTextIndex::StaticClass());
  IsMemoryOpt = false;
  HistoryRetentionPeriod = -1;
  HistoryRetentionUnit.clear();
}

std::string TSQLAzure12Table::TransStr(const std::string& Value, const std::string& PropName,
                                       const TObject* ObjClass, TDataMapList* FuncMapList) {
  std::string result = TSQL2008Table::TransStr(Value, PropName, ObjClass, FuncMapList);
  // The unit INFINITE becomes an empty text, the same value the constructor sets, so a table that
  // states it and one that says nothing about it read alike.
  if (PropName == "HistoryRetentionUnit" && SameText(result, "INFINITE"))
    return {};
  return result;
}

ORV_IMPLEMENT_DIALECT_CLASS(TSQLAzure12MTable, TOrigin::tdboSQLSvr)
void TSQLAzure12MTable::DeclareProperties(TClassBuilder<TSQLAzure12MTable>& B) {
  // The memory settings are published only by this subclass; a plain TSQLAzure12Table has the
  // fields but does not publish them.
  B.Field("IsMemoryOpt", &TSQLAzure12MTable::IsMemoryOpt);
  B.Field("Durability", &TSQLAzure12MTable::Durability);
  B.Field("DuraDesc", &TSQLAzure12MTable::DuraDesc);
}

TSQLAzure12MTable::TSQLAzure12MTable() { IsMemoryOpt = false; }

ORV_IMPLEMENT_DIALECT_CLASS(TSQLFileTable, TOrigin::tdboSQLSvr)
void TSQLFileTable::DeclareProperties(TClassBuilder<TSQLFileTable>& B) {
  // Unlike the settings of the server generations, these fields are declared in TSQLFileTable
  // itself. The settings published by TSQL2008Table and its bases come on top of them.
  B.Field("IsEnabled", &TSQLFileTable::IsEnabled);
  B.Field("Directory", &TSQLFileTable::Directory);
  B.Field("FTCollation", &TSQLFileTable::FTCollation);
  B.Field("PrimaryKey", &TSQLFileTable::PrimaryKey);
  B.Field("StreamIDConstraintName", &TSQLFileTable::StreamIDConstraintName);
  B.Field("FullPathConstraintName", &TSQLFileTable::FullPathConstraintName);
}

// The object type set here tells a FileTable apart from an ordinary table, whose class it
// otherwise shares.
TSQLFileTable::TSQLFileTable() { SetObjectType(TObjectType::otFileTable); }

ORV_IMPLEMENT_DIALECT_CLASS(TUDTTable, TOrigin::tdboSQLSvr)
void TUDTTable::DeclareProperties(TClassBuilder<TUDTTable>& B) {
  // TUDTTable has its own field of this name, because its base TSQL2005Table has none; the one in
  // TSQL2008Table belongs to another branch.
  B.Field("IsMemoryOpt", &TUDTTable::IsMemoryOpt);
  // The name and the lists below are left out of the comparison of this inner table, though they
  // remain its properties.
  B.NotCompared("Name");
  B.NotCompared("Columns");
  B.NotCompared("Indexes");
  B.NotCompared("Constraints");
  B.NotCompared("ForeignKeys");
  B.NotCompared("Properties");
}

// The base is the 2005 table, but columns and indexes are raised to the 2008 classes, so that
// questions such as HasSparseCols, which look for TSQL2008Column, find their flags. Constraints
// keep the 2005 class.
TUDTTable::TUDTTable() {
  FColumns->ChangeStoreClass(TSQL2008Column::StaticClass());
  FIndexes->ChangeStoreClass(TSQL2008Index::StaticClass());
  FPermissions->ChangeStoreClass(TSQL2005Permission::StaticClass());
}

} // namespace orv
