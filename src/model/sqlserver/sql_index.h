#pragma once
// The SQL Server index classes by generation, with the paths of selective XML and JSON indexes,
// the order of a table's indexes and which indexes a lower generation cannot hold.

#include "model/index.h"
#include "model/sqlserver/sql_types.h"

#include "core/base_list.h"
#include "core/string_list.h"

#include <memory>
#include <string>

namespace orv {

class TSchema;

class TSQLIndex : public TIndex {
  ORV_CLASS(TSQLIndex, TIndex)
public:
  TSQLIndex();
  ~TSQLIndex() override;

  void SetIndexGroupField(const std::string& Value) { IndexGroup = Value; }

  bool ConvFromColStoreIdx = false;
  /// The primary key of a memory-optimized table.
  bool IsPrimaryKey = false;
  std::string XML_URI;
  std::string XML_Second_Name;
  std::string XML_NS_Prefix;
  /// 0 primary, 1 secondary, from 2 selective XML indexes.
  int32_t XML_Index_Type = 0;
  int32_t XML_Path_ID = 0;
  int32_t XML_Second_ID = -1;
  int32_t Bucket_count = 0;
  const TBaseList& XMLPaths() const { return *FXMLPaths; }
  TBaseList& XMLPaths() { return *FXMLPaths; }

  std::string DisplayColumns(const TBaseList* AList, bool UseBrackets,
                             bool IgnoreSort) const override;
  std::string TransStr(const std::string& Value, const std::string& PropName,
                       const TObject* ObjClass, TDataMapList* FuncMapList) override;
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;

protected:
  std::unique_ptr<TBaseList> FXMLPaths;
};

class TSQL2005Index : public TSQLIndex {
  ORV_CLASS(TSQL2005Index, TSQLIndex)
public:
  TSQL2005Index();
  ~TSQL2005Index() override;

  bool AllowRowLocks = true;
  bool AllowPageLocks = true;
  TStringList& Included() const { return *FIncluded; }
  std::string XMLPrimaryIndex;
  std::string XMLSecondaryType;
  std::string PartitionCol;
  bool IsJson = false;
  std::string VMetric;
  std::string VTypeDesc;
  /// The schema of a conversion, for the warnings of indexes left out (not owned).
  TSchema* TmpSchema = nullptr;

  /// Drops an index the target generation cannot hold; carries the included columns over.
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;
  /// An XML index of an old snapshot without a primary index name is a primary XML index.
  void FixUpSnapshot() override;
  /// An index copied from an Oracle function-based index is left out, with a warning: SQL Server
  /// indexes no expression.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;

  /// The included columns, each bracketed, joined by ", "; empty without any.
  std::string DisplayIncColumns() const;

  /// Primary keys and hash indexes first, then ordinary, spatial, columnstore and last XML
  /// indexes; within a kind clustered, then unique, then by name.
  static int SortIndex(const TObject* Item1, const TObject* Item2);

private:
  std::unique_ptr<TStringList> FIncluded;
};

class TSQL2008Index : public TSQL2005Index {
  ORV_CLASS(TSQL2008Index, TSQL2005Index)
public:
  TSQL2008Index();
  ~TSQL2008Index() override;

  std::string FilterDefinition;
  TSpatialIndexType SpatialIndexType = TSpatialIndexType::siNone;
  const TBaseList& Partitions() const { return *FPartitions; }
  TBaseList& Partitions() { return *FPartitions; }
  double BoxXMin = 0, BoxYMin = 0, BoxXMax = 0, BoxYMax = 0;
  int32_t CellsPerObject = 0;
  bool Optimize_for_sequential_key = false;
  bool XMLCompression = false;
  bool InternalNodeCol = false;

  /// The grid level; while comparing an unset level reads as the server's default, medium.
  TGridLevel Lvl1Grid() const { return Grid(FLvl1Grid); }
  TGridLevel Lvl2Grid() const { return Grid(FLvl2Grid); }
  TGridLevel Lvl3Grid() const { return Grid(FLvl3Grid); }
  TGridLevel Lvl4Grid() const { return Grid(FLvl4Grid); }
  void SetLvl1Grid(TGridLevel Value) { FLvl1Grid = Value; }
  void SetLvl2Grid(TGridLevel Value) { FLvl2Grid = Value; }
  void SetLvl3Grid(TGridLevel Value) { FLvl3Grid = Value; }
  void SetLvl4Grid(TGridLevel Value) { FLvl4Grid = Value; }

  int Get_ObjectScriptPosition() const override { return 35; }
  bool IsPartial() const override { return !FilterDefinition.empty(); }
  /// The assignment of TBasicObject.
  void Assign(const TPersistent* Source) override;
  int64_t TransInt(int64_t Value, const std::string& PropName, const TObject* ObjClass,
                   TDataMapList* FuncMapList) override;
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;

private:
  TGridLevel Grid(TGridLevel Level) const {
    return IsComparing && Level == TGridLevel::glNotSet ? TGridLevel::glMedium : Level;
  }
  void GuessSpatialSettings();

  std::unique_ptr<TBaseList> FPartitions;
  TGridLevel FLvl1Grid = TGridLevel::glNotSet;
  TGridLevel FLvl2Grid = TGridLevel::glNotSet;
  TGridLevel FLvl3Grid = TGridLevel::glNotSet;
  TGridLevel FLvl4Grid = TGridLevel::glNotSet;
};

class TSQL2012Index : public TSQL2008Index {
  ORV_CLASS(TSQL2012Index, TSQL2008Index)
public:
  TSQL2012Index() = default;
};

class TSQL2014Index : public TSQL2012Index {
  ORV_CLASS(TSQL2014Index, TSQL2012Index)
public:
  TSQL2014Index() = default;

  bool IsPK() const override;
};

class TSQL2019Index : public TSQL2014Index {
  ORV_CLASS(TSQL2019Index, TSQL2014Index)
public:
  TSQL2019Index() = default;
};

class TSQL2025Index : public TSQL2019Index {
  ORV_CLASS(TSQL2025Index, TSQL2019Index)
public:
  TSQL2025Index();
  ~TSQL2025Index() override;

  const TBaseList& JSONPaths() const { return *FJSONPaths; }

  TBaseList& JSONPaths() { return *FJSONPaths; }
  bool Optimize_for_array_search = false;

private:
  std::unique_ptr<TBaseList> FJSONPaths;
};

class TSQLAZIndex : public TSQL2008Index {
  ORV_CLASS(TSQLAZIndex, TSQL2008Index)
public:
  TSQLAZIndex() = default;
};

class TSQLAZ12Index : public TSQL2025Index {
  ORV_CLASS(TSQLAZ12Index, TSQL2025Index)
public:
  TSQLAZ12Index() = default;

  /// Columnstore and hash indexes only fit a table that may be memory-optimized.
  void SetTableView(TObject* TableViewObject, TObject* OriginalObject) override;
};

/// One path of a selective XML index.
class TSQLXMLPath : public TBaseObject {
  ORV_CLASS(TSQLXMLPath, TBaseObject)
public:
  TSQLXMLPath() = default;

  int32_t PathID = 0;
  int32_t PathType = 0;
  std::string PathName;
  std::string Path;
  std::string XQ_TypeDesc;
  int32_t XQ_MaxLen = 0;
  std::string DataType;
  int32_t MaxLen = 0;
  int32_t Precision = 0;
  int32_t Scale = 0;
  std::string Collation;
  bool IsNode = false;
  bool IsSingleton = false;
};

/// One path of a JSON index.
class TSQLJSONPath : public TBaseObject {
  ORV_CLASS(TSQLJSONPath, TBaseObject)
public:
  TSQLJSONPath() = default;

  int32_t PathID = 0;
  std::string Path;
};

} // namespace orv
