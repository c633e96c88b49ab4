/*
 * Defines the Oracle table on top of TBaseTable: what it publishes, which Oracle classes its lists
 * store, and a few lookups and conversions. The constructor switches the inherited lists to Oracle
 * item classes and creates the lists for partitions, templates and log groups. SetTableView
 * supplies LOB storage for a table that comes from MySQL, and TransStr adjusts the name when the
 * other side is SQL Server. Children are owned level by level: the table owns its log groups, and
 * a log group owns its log columns.
 */
#include "model/oracle/oracle_table.h"

#include "model/model_text.h"
#include "model/oracle/oracle_column.h"
#include "model/oracle/oracle_conversion.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_partition.h"
#include "model/oracle/oracle_security.h"

#include "core/text_compare.h"

namespace orv {

using namespace OracleConversion;

ORV_IMPLEMENT_DIALECT_CLASS(TOracleSubpartitionTemplate, TOrigin::tdboOracle)
void TOracleSubpartitionTemplate::DeclareProperties(TClassBuilder<TOracleSubpartitionTemplate>& B) {
  B.Field("Subpartition", &TOracleSubpartitionTemplate::Subpartition);
  B.Field("Position", &TOracleSubpartitionTemplate::Position);
  B.Field("Tablespace", &TOracleSubpartitionTemplate::Tablespace);
  B.Field("HighBound", &TOracleSubpartitionTemplate::HighBound);
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleLogColumn, TOrigin::tdboOracle)
void TOracleLogColumn::DeclareProperties(TClassBuilder<TOracleLogColumn>& B) {
  B.Field("ColName", &TOracleLogColumn::ColName);
  B.Field("Position", &TOracleLogColumn::Position);
  B.Field("Logging", &TOracleLogColumn::Logging);
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleLogGroup, TOrigin::tdboOracle)
void TOracleLogGroup::DeclareProperties(TClassBuilder<TOracleLogGroup>& B) {
  B.Field("LogGroup", &TOracleLogGroup::LogGroup);
  B.Field("LogGroupType", &TOracleLogGroup::LogGroupType);
  B.Field("Always", &TOracleLogGroup::Always);
  B.Field("Generated", &TOracleLogGroup::Generated);
  B.Field("LogColumns", &TOracleLogGroup::FLogColumns);
}

TOracleLogGroup::TOracleLogGroup()
    : FLogColumns(MakeOwningList("LogGroupColumns", TOracleLogColumn::StaticClass())) {}

TOracleLogGroup::~TOracleLogGroup() = default;

std::string TOracleLogGroup::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOracleLogGroup>(AObject);
}

ORV_IMPLEMENT_DIALECT_CLASS(TOracleTable, TOrigin::tdboOracle)
void TOracleTable::DeclareProperties(TClassBuilder<TOracleTable>& B) {
  using T = TOracleTable;
  B.Field("Constraints", &T::FConstraints);
  B.Field("CheckConstraints", &T::FCheckConstraints);
  B.Field("ForeignKeys", &T::FForeignKeys);
  B.Field("Permissions", &T::FPermissions);
  B.Field("Triggers", &T::FTriggers);
  B.Prop("FileGroup", &T::GetFileGroupValue, &T::SetFileGroupValue);
  B.Field("Properties", &T::FProperties);
  B.Field("Cluster", &T::Cluster);
  B.Field("ClusterOwner", &T::ClusterOwner);
  B.Field("TypeOwner", &T::TypeOwner);
  B.Field("TypeName", &T::TypeName);
  B.Field("IOTType", &T::IOTType);
  B.Field("IOTName", &T::IOTName);
  B.Field("PCTFree", &T::PCTFree);
  B.Field("PCTUsed", &T::PCTUsed);
  B.Field("IniTrans", &T::IniTrans);
  B.Field("MaxTrans", &T::MaxTrans);
  B.Field("InitialExtent", &T::InitialExtent);
  // NextExtent, Instances and MappedTablespace are published but not compared, so tables that
  // differ only in these count as alike.
  B.Field("NextExtent", &T::NextExtent).NotCompared();
  B.Field("MinExtent", &T::MinExtent);
  B.Field("MaxExtent", &T::MaxExtent);
  B.Field("PCTIncrease", &T::PCTIncrease);
  B.Field("Freelists", &T::Freelists);
  B.Field("FreelistGroups", &T::FreelistGroups);
  B.Field("Logging", &T::Logging);
  B.Field("Degree", &T::Degree);
  B.Field("Instances", &T::Instances).NotCompared();
  B.Field("Cache", &T::Cache);
  B.Field("TableLock", &T::TableLock);
  B.Field("Temporary", &T::Temporary);
  B.Field("Secondary", &T::Secondary);
  B.Field("Duration", &T::Duration);
  B.Field("RowMovement", &T::RowMovement);
  B.Field("Dependencies", &T::Dependencies);
  B.Field("Compression", &T::Compression);
  B.Field("CompressFor", &T::CompressFor);
  B.Field("IsReadOnly", &T::IsReadOnly);
  B.Field("BufferPool", &T::BufferPool);
  B.Field("IsPartitioned", &T::IsPartitioned);
  B.Field("PartitionType", &T::PartitionType);
  B.Field("PartitionSubType", &T::PartitionSubType);
  B.Field("PartitionCount", &T::PartitionCount);
  B.Field("PartitionSubCount", &T::PartitionSubCount);
  B.Field("PartitionConstraint", &T::PartitionConstraint);
  B.Field("PartitionInterval", &T::PartitionInterval);
  B.Field("Partitions", &T::FPartitions);
  B.Field("SubpartitionTemplates", &T::FSubpartitionTemplates);
  B.Field("PartitionCols", &T::FPartitionCols);
  B.Field("SubpartitionCols", &T::FSubpartitionCols);
  B.Field("Nested", &T::Nested);
  B.Field("NestedTable", &T::NestedTable);
  B.Field("NestedColumn", &T::NestedColumn);
  B.Field("NestedReturnType", &T::NestedReturnType);
  B.Field("ExternalName", &T::ExternalName);
  B.Field("ExternalDirectory", &T::ExternalDirectory);
  B.Field("ExternalAccess", &T::ExternalAccess);
  B.Field("ExternalRejectLimit", &T::ExternalRejectLimit);
  B.Field("ExternalLocations", &T::FExternalLocations);
  B.Field("LogGroups", &T::FLogGroups);
  // Hidden goes through a getter and setter, as FileGroup does, where the other properties are
  // bound straight to their members.
  B.Prop("Hidden", &T::GetHidden, &T::SetHidden);
  B.Field("MappedTablespace", &T::MappedTablespace).NotCompared();
}

TOracleTable::TOracleTable()
    : FPartitions(MakeOwningList("Partitions", TOraclePartition::StaticClass())),
      FSubpartitionTemplates(
          MakeOwningList("SubpartitionTempates", TOracleSubpartitionTemplate::StaticClass())),
      FPartitionCols(MakeOwningList("PartitionCols", TOracleColumn::StaticClass())),
      FSubpartitionCols(MakeOwningList("SubprtitionCols", TOracleColumn::StaticClass())),
      FLogGroups(MakeOwningList("LogGroups", TOracleLogGroup::StaticClass())),
      FExternalLocations(std::make_unique<TStringList>()) {
  UseOraName = true;
  // The base constructor has already created these lists when this body runs, so they are switched
  // to the Oracle item classes rather than built anew. A list added to TBaseTable needs its own
  // line here if its items have an Oracle class.
  FColumns->ChangeStoreClass(TOracleColumn::StaticClass());
  FColList->ChangeStoreClass(TOracleColumn::StaticClass());
  FIndexes->ChangeStoreClass(TOracleIndex::StaticClass());
  FIndexList->ChangeStoreClass(TOracleIndex::StaticClass());
  FConstraints->ChangeStoreClass(TOracleConstraint::StaticClass());
  FCheckConstraints->ChangeStoreClass(TOracleConstraint::StaticClass());
  FForeignKeys->ChangeStoreClass(TOracleForeignKey::StaticClass());
  FTriggers->ChangeStoreClass(TOracleTrigger::StaticClass());
  FProperties->ChangeStoreClass(TOracleExtendedProperty::StaticClass());
  FPermissions->ChangeStoreClass(TOraclePermission::StaticClass());
  // Hash lookup is turned on for the lists named here only. FColList, FIndexList and FPermissions
  // are switched to Oracle classes above but are not part of this loop.
  for (TBaseList* list : {FColumns.get(), FIndexes.get(), FConstraints.get(),
                          FCheckConstraints.get(), FForeignKeys.get(), FTriggers.get(),
                          FProperties.get()})
    list->SetUseHashList(true);
}

TOracleTable::~TOracleTable() = default;

std::string TOracleTable::TransStr(const std::string& Value, const std::string& PropName,
                                   const TObject* ObjClass, TDataMapList* FuncMapList) {
  // The base translation runs first and for each property. Only the property spelled exactly
  // "Name" gets the further pass through Fixed, and only when ObjClass is a SQL Server object;
  // otherwise the base result is returned unchanged.
  std::string result = TBaseTable::TransStr(Value, PropName, ObjClass, FuncMapList);
  if (PropName == "Name" && IsSQLServer(ObjClass))
    return Fixed(*this, result);
  return result;
}

std::string TOracleTable::GetDictName(const TObject* AObject) const {
  return OracleDictName<TOracleTable>(AObject);
}

TBaseViewList& TOracleTable::GetIndexList() {
  // The list is rebuilt from FIndexes on each call, and without the Clear a table with three
  // indexes would have them added again on the second call. The same list object is returned each
  // time, so a caller that is still walking an earlier result must not call this again, and one
  // that changes FIndexes has to call it anew to see the change.
  FIndexList->Clear();
  FIndexList->AddAll(*FIndexes);
  return *FIndexList;
}

void TOracleTable::SetTableView(TObject* TableViewObject, TObject* OriginalObject) {
  // The base call comes first, so the loop below works on the columns as that call leaves them. A
  // table from a source other than MySQL ends here with no LOB storage added.
  TBaseTable::SetTableView(TableViewObject, OriginalObject);
  if (!IsMySQL(OriginalObject))
    return;
  for (TObject* item : *FColumns) {
    auto* col = dynamic_cast<TOracleColumn*>(item);
    // A column that already has LOB storage keeps it, so running this twice does not overwrite
    // settings made in between.
    if (!col || !SameText(col->GetDataType(), "blob") || col->Lob())
      continue;
    // The plain TOracle8Lob form is used, so no SecureFile settings are published for it. The
    // tablespace is given the table's owner name, the chunk is 8192 bytes, which is one 8 KB
    // block, and PCTVersion is 10 percent. The column takes over the object through SetLob.
    auto lob = std::make_unique<TOracle8Lob>();
    lob->Tablespace = GetOwner();
    lob->InRow = true;
    lob->Chunk = 8192;
    lob->PCTVersion = 10;
    col->SetLob(std::move(lob));
  }
}

TOracleColumn* TOracleTable::GetColByID(int32_t ID) const {
  // Hidden columns are passed over even when their position matches: with a hidden and a visible
  // column both at ColPos 3, an ID of 3 finds the visible one. The match is on ColPos, not on the
  // place in the list, and nullptr means that no visible column has that position.
  for (TObject* item : *FColumns)
    if (auto *col = dynamic_cast<TOracleColumn *>(item);
        col && !col->HiddenColumn && col->ColPos == ID)
      return col;
  return nullptr;
}

TOracleConstraint* TOracleTable::GetPKCons() const {
  // Oracle allows one primary key per table, so the first match is enough. A table without one
  // gives nullptr, which callers have to test for. The constraint stays owned by the table, but
  // the pointer is not const, so changes made through it reach the table.
  for (TObject *item : *FConstraints)
    if (auto *c = dynamic_cast<TOracleConstraint *>(item);
        c && c->ConstraintType == TConstraintType::ctPrimary)
      return c;
  return nullptr;
}

} // namespace orv
