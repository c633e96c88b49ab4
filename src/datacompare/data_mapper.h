#pragma once
// TDC_DataMapper: builds and keeps the table map of a data compare project from its two data
// schemas: one-sided candidates, automatic pairing of tables and columns by normalised names,
// keys, manual mapping, and the refresh of a stored map against changed schemas. It changes the
// project's collections in place and owns nothing of the project. The refresh is in
// data_mapper_refresh.cpp.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TBaseColumn;
class TBaseList;
class TBaseObject;
class TBaseSchema;
class TColumn;
class TDataCompareProject;
class TDCColumn;
class TMapList;
class TOptions;
class TDCTable;
class TDC_Columns;
class TStringList;

/// How a side describes a column: its type text and its select expression, as the side's
/// dialect script manager writes them.
class TDCColumnDescriber {
public:
  virtual ~TDCColumnDescriber() = default;
  virtual std::string DataTypeText(const TColumn& Column) const = 0;
  virtual std::string SelectColumn(const TColumn& Column) const = 0;
  /// The select expression that reads the column's stored bytes (a CLR value as binary).
  virtual std::string RawSelectColumn(const TColumn& Column) const { return SelectColumn(Column); }
};

/// The stand-in describer: declared type; name in brackets, back-quotes or double quotes by the
/// schema's dialect (closing quote doubled).
std::unique_ptr<TDCColumnDescriber> MakeStandInDescriber(const TBaseSchema& Schema);

/// The describer of a side: the dialect's script manager over Schema (with Options and the
/// project's name map when given), the stand-in's text where the manager gives none.
std::unique_ptr<TDCColumnDescriber> MakeColumnDescriber(TBaseSchema& Schema, TOptions* Options,
                                                        const TMapList* MapList = nullptr);

class TDC_DataMapper {
public:
  /// Throws std::invalid_argument "Data Mapper failed because the project is Nil", or
  /// "Data Mapper does not support source schema %s" for a schema of no known dialect.
  explicit TDC_DataMapper(TDataCompareProject* AProject);
  ~TDC_DataMapper();
  TDC_DataMapper(const TDC_DataMapper&) = delete;
  TDC_DataMapper& operator=(const TDC_DataMapper&) = delete;

  /// Builds or refreshes the map; false when a data schema is missing or a run must stop on a
  /// missing table.
  bool Map(bool WithUpdate);
  bool UpdateMapped();
  void SetSrcMapNotAvail();
  void MarkAllAsSelected();

  int AutoMapTables(bool Force);
  int GuessMapTables(bool Force);
  void AutoMapColumns(TDCTable& MapItem);
  bool AddNewMapEntry(TDCTable* ASrc, TDCTable* ATgt, bool RemoveUnmap, bool Force);
  void DoMapCol(TDCTable& MTable, const TDCColumn& ASrcCol, const TDCColumn& ATgtCol, bool RemoveUnmap);
  void DoUnMapCol(TDCTable& MTable, int AMapColPos, TDCTable* NewSrc, TDCTable* NewTgt);
  void UnMapTable(TDCTable& MTable);
  void RemoveMapTable(int Index);
  void RemoveUnMapTable(const TDCTable* UnMapItem);
  int RemoveAutoMapTables();
  /// Copies the table's source-only candidate columns to UnMapSrc and its target-only ones to
  /// UnMapTgt (each side only when given).
  void TransferUnmapCols(const TDCTable& MTable, TDCTable* UnMapSrc, TDCTable* UnMapTgt);
  /// Sorts the mapped columns by their original position.
  void SortMapCols(TDCTable& MTable);
  void SetIndexTo(const std::string& AIndexName, TDCTable& MTable);
  void AddIndexForCustom(int Idx, TDCTable& MTable);
  void RemoveIndexForCustom(int Index, TDCTable& MTable);
  /// Starts a custom key of no columns: the columns are then added one by one, and no
  /// automatic key fills an empty one meanwhile.
  void ClearIndexForCustom(TDCTable& MTable);
  void NoIndex(TDCTable& MTable);
  int CustomIndexColsSelected(const TDCTable& MTable) const;
  std::string GetIndexList(const TDCTable& MTable) const;
  void LoadUnmappedTables();
  void LoadUnmappedViews();

  int NumMappedSelected() const;
  int NumNotIncluded() const;
  int NumUnavailSrc() const;
  int NumUnavailTgt() const;
  int NumUnmappedObjects() const;
  int NumNoKey() const;

  TDataCompareProject& Project() const { return *FProject; }
  TStringList& AlertList() const { return *FAlertList; }
  bool Running = false;
  /// The selected pairs the last refresh took out of the map for a reason (a side or its key
  /// gone, no columns, a mapped column missing): tables the run was asked to compare and does
  /// not. A partition compared through its partitioned table is not counted.
  int LeftOutTables() const { return FLeftOutTables; }
  bool SrcIsMySQL = false;
  bool TgtIsMySQL = false;

  /// The name as it is compared: options' case, underscore and blank rules; quotes dropped.
  std::string CleanName(const std::string& Name) const;

private:
  struct TSide;
  using TPartnerTest = std::function<bool(const TDCTable& Source, const TDCTable& Target)>;
  int PairCandidates(bool Force, const TPartnerTest& IsPartner);
  bool NamesMatch(const std::string& Name, const std::string& Owner, const std::string& WantName,
                  const std::string& WantOwner, bool TargetFlag) const;
  bool MayRebuildMap() const;
  bool WantsAutoMapTables() const;
  void AddNewEntry(TDCTable& MapItem, TBaseObject* Object, int ItemPos, bool Target);
  void AddSchemaColumns(TDCTable& MapItem, TBaseObject& Object, bool Target);
  void FillColumnSide(TDCColumn& Column, const TColumn& Source, bool Target, int Position);
  TBaseObject* FindSchemaTable(const std::string& Name, const std::string& Owner, bool View, bool Target,
                               int* Position) const;
  const TColumn* FindSchemaColumn(const TBaseList& Columns, const std::string& Name, bool Target,
                                  int* Position) const;
  bool Excluded(const TColumn& Column) const;
  /// Whether an ignore option (IgnoreTimestamps, IgnoreBinary, the identity and GUID options)
  /// leaves the mapped pair out of the comparison: its type is excluded on either side and it is
  /// not a column of the target's key.
  bool LeftOutOfCompare(const TDCTable& MapItem, const TDCColumn& Column) const;
  const TDCColumn* FindUnmappedColumn(const TDCTable& MapItem, const TDCColumn& SourceCandidate) const;
  bool UpdateMappedColumns(TDCTable& MapItem, TBaseObject& Source, TBaseObject& Target);
  void RefreshColumn(const TDCTable& MapItem, TDCColumn& Column, const TColumn* Source, int SourcePos,
                     const TColumn* Target, int TargetPos, bool Warnings, int MapState, const std::string& SourceTable,
                     const std::string& TargetTable);

  TDataCompareProject* FProject;
  std::unique_ptr<TSide> FSource;
  std::unique_ptr<TSide> FTarget;
  std::unique_ptr<TStringList> FAlertList;
  std::vector<const TBaseObject*> FFoundTables;
  int FLeftOutTables = 0;
};

} // namespace orv
