/*
 * Models an Oracle table as public fields for its single-valued settings and owned lists for its
 * repeated parts, such as partitions, key columns and log groups. TOracleTable holds each list
 * through a unique_ptr and hands it out by reference, and TOracleLogGroup keeps its
 * TOracleLogColumn entries the same way, so a reference from an accessor is good only while its
 * owner lives. Setting one plain field changes no other field and no list, so whoever fills or
 * edits a table must keep related members in step.
 */
#pragma once
// TOracleTable with its physical form (storage, index organisation, clustering, object and
// nested tables, external tables, partitioning, supplemental logging), and the subpartition
// template and log group entries it owns.

#include "model/oracle/oracle_types.h"
#include "model/table.h"

#include "core/string_list.h"

#include <memory>
#include <string>

namespace orv {

// Only pointers to these two classes appear below, so forward declarations are enough. Code that
// uses what GetColByID or GetPKCons returns must include the full class definitions itself.
class TOracleColumn;
class TOracleConstraint;

class TOracleSubpartitionTemplate : public TBaseObject {
  ORV_CLASS(TOracleSubpartitionTemplate, TBaseObject)
public:
  TOracleSubpartitionTemplate() = default;

  std::string Subpartition;
  int32_t Position = 0;
  std::string Tablespace;
  std::string HighBound;

  // The name leads and the position separates entries of the same name: "SP1" at position 2 gives
  // "SP1 2".
  std::string Get_SortValue() const override { return Subpartition + " " + std::to_string(Position); }
};

class TOracleLogColumn : public TBasicObject {
  ORV_CLASS(TOracleLogColumn, TBasicObject)
public:
  TOracleLogColumn() = default;

  std::string ColName;
  int32_t Position = 0;
  bool Logging = false;

  // Columns of a log group are ordered by position, not by name; position 3 gives "3".
  std::string Get_SortValue() const override { return std::to_string(Position); }
};

class TOracleLogGroup : public TBaseObject {
  ORV_CLASS(TOracleLogGroup, TBaseObject)
public:
  TOracleLogGroup();
  ~TOracleLogGroup() override;

  std::string LogGroup;
  // A new group counts as a primary-key group until told otherwise, so code that builds any other
  // kind must set the type.
  TLogGroupType LogGroupType = TLogGroupType::lgPrimaryKey;
  bool Always = false;
  bool Generated = false;
  // Both overloads dereference the pointer unchecked, so the constructor has to create the list.
  const TBaseList& LogColumns() const { return *FLogColumns; }
  TBaseList& LogColumns() { return *FLogColumns; }

  std::string Get_SortValue() const override { return LogGroup; }
  std::string GetDictName(const TObject* AObject) const override;

private:
  std::unique_ptr<TBaseList> FLogColumns;
};

class TOracleTable : public TBaseTable {
  ORV_CLASS(TOracleTable, TBaseTable)
public:
  TOracleTable();
  ~TOracleTable() override;

  /// The tablespace a script puts the object in when tablespaces are mapped to the users'
  /// defaults.
  std::string MappedTablespace;
  std::string Cluster;
  std::string ClusterOwner;
  std::string TypeOwner;
  std::string TypeName;
  TIOTType IOTType = TIOTType::itOff;
  std::string IOTName;
  /// A table made by conversion carries Oracle's default of 10.
  int32_t PCTFree = 10;
  // Oracle requires PCTFree and PCTUsed together to stay within 100; the defaults give 10 + 40 =
  // 50.
  int32_t PCTUsed = 40;
  int32_t IniTrans = 1;
  int32_t MaxTrans = 255;
  // The extent sizes and limits are texts, so each can stay empty, a state that the numeric
  // settings above cannot express.
  std::string InitialExtent;
  std::string NextExtent;
  std::string MinExtent;
  std::string MaxExtent;
  std::string PCTIncrease = "0";
  int32_t Freelists = 1;
  int32_t FreelistGroups = 1;
  bool Logging = false;
  std::string Degree;
  std::string Instances;
  bool Cache = false;
  bool TableLock = false;
  bool Temporary = false;
  bool Secondary = false;
  TTableDuration Duration = TTableDuration::tdOff;
  bool RowMovement = false;
  bool Dependencies = false;
  bool Compression = false;
  TCompressFor CompressFor = TCompressFor::cfOff;
  bool IsReadOnly = false;
  std::string BufferPool = "DEFAULT";
  bool IsPartitioned = false;
  TPartitionType PartitionType = TPartitionType::ptNone;
  TPartitionType PartitionSubType = TPartitionType::ptNone;
  // The counts are stored apart from the lists: Partitions() merely hands out its list and does
  // not set PartitionCount.
  int32_t PartitionCount = 0;
  int32_t PartitionSubCount = 0;
  std::string PartitionConstraint;
  std::string PartitionInterval;
  bool Nested = false;
  std::string NestedTable;
  std::string NestedColumn;
  TNestType NestedReturnType = TNestType::ntNone;
  std::string ExternalName;
  std::string ExternalDirectory;
  std::string ExternalAccess;
  std::string ExternalRejectLimit;
  std::string FlashCache;
  std::string CellFlashCache;

  const TBaseList& Partitions() const { return *FPartitions; }

  TBaseList& Partitions() { return *FPartitions; }
  const TBaseList& SubpartitionTemplates() const { return *FSubpartitionTemplates; }
  TBaseList& SubpartitionTemplates() { return *FSubpartitionTemplates; }
  const TBaseList& PartitionCols() const { return *FPartitionCols; }
  TBaseList& PartitionCols() { return *FPartitionCols; }
  const TBaseList& SubpartitionCols() const { return *FSubpartitionCols; }
  TBaseList& SubpartitionCols() { return *FSubpartitionCols; }
  const TBaseList& LogGroups() const { return *FLogGroups; }
  TBaseList& LogGroups() { return *FLogGroups; }
  // Unlike the accessors above, this one gives a modifiable list even from a const table, because
  // a const unique_ptr does not make its target const.
  TStringList& ExternalLocations() const { return *FExternalLocations; }

  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  std::string GetDictName(const TObject* AObject) const override;
  std::string ScriptClass() const override { return "TOracleTableScript"; }
  /// The indexes, in list order; Oracle keys live in Constraints, not here.
  TBaseViewList& GetIndexList() override;
  /// A table copied from MySQL gives its BLOB columns LOB storage.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;

  /// The first visible column at position ID, or nullptr.
  TOracleColumn* GetColByID(int32_t ID) const;
  /// The first primary-key constraint, or nullptr.
  TOracleConstraint* GetPKCons() const;

private:
  // Reading goes through GetFileGroup() while the setter below writes the inherited FileGroup
  // directly, so any rule inside GetFileGroup() applies to reads alone.
  std::string GetFileGroupValue() const { return GetFileGroup(); }
  void SetFileGroupValue(const std::string& Value) { FileGroup = Value; }
  bool GetHidden() const { return Hidden; }
  void SetHidden(bool Value) { Hidden = Value; }

  // Owning the lists by unique_ptr frees them with the table and rules out an implicit copy of it.
  // A new list needs its creation in the constructor as well as its accessors.
  std::unique_ptr<TBaseList> FPartitions;
  std::unique_ptr<TBaseList> FSubpartitionTemplates;
  std::unique_ptr<TBaseList> FPartitionCols;
  std::unique_ptr<TBaseList> FSubpartitionCols;
  std::unique_ptr<TBaseList> FLogGroups;
  std::unique_ptr<TStringList> FExternalLocations;
};

} // namespace orv
