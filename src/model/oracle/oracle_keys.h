#pragma once
// The Oracle keys and comments: index columns, indexes with their storage and partitioning,
// primary-key, unique and check constraints with their enforcing index, foreign keys, and
// comments kept as extended properties.

#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/oracle/oracle_types.h"

#include <memory>
#include <string>

namespace orv {

class TOracleConstraintCol : public TConstraintCol {
  ORV_CLASS(TOracleConstraintCol, TConstraintCol)
public:
  TOracleConstraintCol() = default;

  std::string TableOwner;
  std::string TableName;
  std::string InTableOwner;
  std::string InTableName;
  std::string InColName;
  std::string OutTableOwner;
  std::string OutTableName;
  std::string OutColName;

  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
};

class TOracleIndex : public TIndex {
  ORV_CLASS(TOracleIndex, TIndex)
public:
  TOracleIndex();
  ~TOracleIndex() override;

  /// The tablespace a script puts the object in when tablespaces are mapped to the users'
  /// defaults.
  std::string MappedTablespace;
  std::string IndexOwner;
  bool SysName = false;
  std::string OwnerOwner;
  std::string OwnerName;
  TIndexOwner OwnerType = TIndexOwner::ioTable;
  bool Unusable = false;
  bool Compressed = false;
  int32_t CompressionKey = 0;
  std::string DomainOwner;
  std::string DomainName;
  std::string DomainParams;
  /// For the key index of an index-organised table: the position of the last column kept in
  /// the index segment.
  std::string LastColumn;
  int32_t IniTrans = 2;
  int32_t MaxTrans = 0;
  std::string InitialExtent;
  std::string NextExtent;
  std::string MinExtent;
  std::string MaxExtent;
  std::string PCTIncrease = "0";
  int32_t PCTFree = 10;
  int32_t PCTThreshold = 0;
  int32_t Freelists = 1;
  int32_t FreelistGroups = 1;
  bool Logging = false;
  std::string BufferPool;
  std::string Degree;
  std::string Instances;
  bool Partitioned = false;
  TPartitionType PartitionType = TPartitionType::ptNone;
  TPartitionType PartitionSubType = TPartitionType::ptNone;
  int32_t PartitionCount = 0;
  int32_t PartitionSubCount = 0;
  std::string PartitionInterval;
  bool PartitionLocal = false;
  /// Published by TOracle11Index only.
  bool Visible = false;
  const TBaseList& Partitions() const { return *FPartitions; }
  TBaseList& Partitions() { return *FPartitions; }
  const TBaseList& PartitionCols() const { return *FPartitionCols; }
  TBaseList& PartitionCols() { return *FPartitionCols; }
  const TBaseList& SubpartitionCols() const { return *FSubpartitionCols; }
  TBaseList& SubpartitionCols() { return *FSubpartitionCols; }
  const TBaseList& BitmapColumns() const { return *FBitmapColumns; }
  TBaseList& BitmapColumns() { return *FBitmapColumns; }

  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// IndexName, a point and the owner (the table's owner when IndexOwner is empty).
  std::string GetDictName(const TObject* AObject) const override;
  /// Expressions bare, names in double quotes with UseBrackets unless already quoted, " DESC"
  /// after descending columns.
  std::string DisplayColumns(const TBaseList* AList, bool UseBrackets,
                             bool IgnoreSort) const override;
  /// Attaches a copied index to its Oracle table; a copied primary key becomes a primary-key
  /// constraint with an enforcing index, and this index is dropped.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;

protected:
  std::string GetIndexGroupValue() const { return GetIndexGroup(); }
  void SetIndexGroupValue(const std::string& Value) { IndexGroup = Value; }

private:
  void BecomePrimaryKey(const TIndex& Source, class TOracleTable& Table);

  std::unique_ptr<TBaseList> FPartitions;
  std::unique_ptr<TBaseList> FPartitionCols;
  std::unique_ptr<TBaseList> FSubpartitionCols;
  std::unique_ptr<TBaseList> FBitmapColumns;
};

/// Servers from 11 on: with the Visible flag.
class TOracle11Index : public TOracleIndex {
  ORV_CLASS(TOracle11Index, TOracleIndex)
public:
  TOracle11Index() = default;
};

class TOracleConstraint : public TConstraint {
  ORV_CLASS(TOracleConstraint, TConstraint)
public:
  TOracleConstraint();
  ~TOracleConstraint() override;

  bool Deferrable = false;
  bool Deferred = false;
  bool Validated = false;
  bool Rely = false;
  bool Invalid = false;
  std::string IndexOwner;
  std::string IndexName;
  TOracleIndex* Indexed() const { return FIndexed.get(); }
  void SetIndexed(std::unique_ptr<TOracleIndex> Value) { FIndexed = std::move(Value); }

  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// ConstraintName, a point and IndexOwner.
  std::string GetDictName(const TObject* AObject) const override;
  std::string DisplayColumns(const TBaseList* AList, bool UseBrackets,
                             bool IgnoreSort) const override;
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;

  /// Primary key, then unique, check and converted constraints, each group by name.
  static int SortConstraint(const TObject* Item1, const TObject* Item2);

private:
  std::unique_ptr<TOracleIndex> FIndexed;
};

class TOracleForeignKey : public TForeignKey {
  ORV_CLASS(TOracleForeignKey, TForeignKey)
public:
  TOracleForeignKey();

  bool Deferrable = false;
  bool Deferred = false;
  bool Validated = false;
  bool SysName = false;
  bool Rely = false;
  /// The ON UPDATE rule of a source key of another dialect ("CASCADE", "SET NULL", ...),
  /// which Oracle cannot hold; empty when there was none. Not published.
  std::string LostUpdateRule;
  /// The display name of the source key's referenced table, for a key converted from another
  /// dialect.
  std::string InternalRefTableName;

  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// Oracle has no ON UPDATE action: one copied from another dialect is dropped.
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;
  /// KeyName without one pair of enclosing double quotes.
  std::string GetCompareName() const override;
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
};

class TOracleExtendedProperty : public TExtendedProperty {
  ORV_CLASS(TOracleExtendedProperty, TExtendedProperty)
public:
  TOracleExtendedProperty() = default;

  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  /// Comments on constraints and indexes of other dialects are dropped.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
};

} // namespace orv
