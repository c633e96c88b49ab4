#pragma once
// The table map of a data compare project: mapped table pairs and one-sided candidates
// (TDCTable in TDC_Tables), each with its column pairs and candidates (TDCColumn in
// TDC_Columns), its key columns and the active-column string that gives the result rows'
// field layout.

#include "core/collection.h"
#include "model/map_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv {

ORV_ENUM(TDCMapState, cmsMapped, cmsNoTarget, cmsNoSource, cmsIgnored, cmsLost)
ORV_ENUM(TCompareState, csNotStarted, csError, csDone, csAbandon)
/// Whether a key with no marked column falls back to every comparable column.
enum class TKeyChoice { kcAutomatic, kcAsMarked };

ORV_ENUM(TMapColSortStyle, mcssName, mcssTgtName, mcssPos, mcssIndPos)
/// How one side's server orders a column's type as its row reader asks for it: told by the
/// mapper from the side's dialect, or left to the type's name where it did not.
enum class TKeyOrder : uint8_t { koByName, koOrdered, koUnordered };

class TDCColumn : public TCollectionItem {
  ORV_CLASS(TDCColumn, TCollectionItem)
public:
  TDCColumn() = default;

  std::string SrcCol;
  std::string TgtCol;
  /// The type texts read without "[" and "]".
  std::string SrcType() const;
  void SetSrcType(const std::string& Value) { FSrcType = Value; }
  std::string SrcBaseType;
  std::string TgtType() const;
  void SetTgtType(const std::string& Value) { FTgtType = Value; }
  std::string TgtBaseType;
  bool SrcComputed = false;
  bool TgtComputed = false;
  TDCMapState MapState = TDCMapState::cmsMapped;
  std::string SrcCvt;
  bool SrcOC = false;
  std::string TgtCvt;
  bool TgtOC = false;
  bool Selected = false;
  int32_t IndexPos = -1;

  // Not persisted.
  bool IsNew = false;
  /// Whether the source's (SrcLost) or the target's (TgtLost) query of the table's last read
  /// lacked the column. The two sides check their queries at once, each marking only its own
  /// flag, so neither can undo what the other found.
  bool SrcLost = false;
  bool TgtLost = false;
  int32_t OriginalColPos = 0;
  bool IgnoreCompare = false;
  bool SrcNotScriptable = false;
  bool TgtNotScriptable = false;
  bool IsSrcIdentity = false;
  bool IsTgtIdentity = false;
  bool IsSrcGUID = false;
  bool IsTgtGUID = false;
  bool IsSrcIgnoreType = false;
  bool IsTgtIgnoreType = false;
  bool IsSrcClr = false;
  bool IsTgtClr = false;
  std::string SrcOwner;
  std::string TgtOwner;
  bool IsSrcUnicode = false;
  bool IsTgtUnicode = false;
  bool IsSrcAllowNull = false;
  bool IsTgtAllowNull = false;
  TKeyOrder SrcKeyOrder = TKeyOrder::koByName;
  TKeyOrder TgtKeyOrder = TKeyOrder::koByName;
  /// What a side's row reader found its server holds the values in (not persisted): the type
  /// under any domains (a domain over money holds money), and, for a value whose literal must
  /// name its type to be read (a composite type, or a domain or array of one), that type's
  /// quoted, qualified name. Empty where the reader did not say.
  std::string SrcValueType, TgtValueType;
  std::string SrcLiteralType, TgtLiteralType;

  /// False for large-object, variant and XML types, for a type either side's server cannot
  /// order, and for columns not scriptable on a side; a type both sides order (a PostgreSQL
  /// text) is allowed whatever its name.
  bool AllowedInIndex() const;
  /// A value the target's server computes (a generated column there), or one a script cannot
  /// write or read as data: left out of the comparison, and of every INSERT and UPDATE the
  /// script writes. Whether a value is written follows the target's column: one the source
  /// computes and the target holds plainly is compared and written like any other.
  bool ServerWritten() const {
    return TgtComputed || TgtNotScriptable || (SrcNotScriptable && !SrcComputed);
  }
  /// Left out of the comparison whatever the key: written by the target's server, or of a type
  /// either side ignores.
  bool LeftOutOfCompare() const { return ServerWritten() || IsSrcIgnoreType || IsTgtIgnoreType; }
  /// Missing from either side's query: the column cannot be compared.
  bool Lost() const { return SrcLost || TgtLost; }
  bool Active() const { return !Lost() && !IgnoreCompare; }
  void Assign(const TPersistent* Source) override;

private:
  std::string FSrcType;
  std::string FTgtType;
};

class TDC_Columns : public TBaseCollection {
  ORV_CLASS(TDC_Columns, TBaseCollection)
public:
  TDC_Columns() : TBaseCollection(TDCColumn::StaticClass()) {}

  bool AutoUpdate = false;
  bool Undefined = true;

  TDCColumn* Add() { return static_cast<TDCColumn*>(TBaseCollection::Add()); }
  TDCColumn* Items(int Index) const { return static_cast<TDCColumn*>(TBaseCollection::Items(Index)); }
  /// Adds a copy of every item of Source (nothing for nil or itself).
  void Append(const TDC_Columns* Source);
  void Assign(const TPersistent* Source) override;
  int ActiveCount() const;
  /// Forgets what the last read found missing, before the table is read again.
  void ClearLost();
  /// Active columns that are Selected or in the key.
  int SelectedCount() const;
  void SortByOrgPos();
  void SortList(TMapColSortStyle Style, bool Ascending);
};

/// The file form of a table's remembered unmapped columns: an element with no content, so the
/// list always reads back empty.
class TColList : public TPersistent {
  ORV_CLASS(TColList, TPersistent)
public:
  TColList() = default;
};

class TDCTable : public TCollectionItem {
  ORV_CLASS(TDCTable, TCollectionItem)
public:
  TDCTable();
  ~TDCTable() override;

  std::string SrcTable;
  std::string SrcOwner;
  int32_t SrcPos = 0;
  std::string TgtTable;
  std::string TgtOwner;
  int32_t TgtPos = 0;
  TDCMapState MapState = TDCMapState::cmsMapped;
  bool Selected() const { return FSelected; }
  /// True also sets Include.
  void SetSelected(bool Value);
  std::string SrcFilter;
  std::string TgtFilter;
  bool IsSrcView = false;
  bool IsTgtView = false;
  bool IsUpdatable = true;
  bool HasCustomIndex = false;
  std::string IndexName;
  TDC_Columns& MappedCols() const { return *FMappedCols; }
  TDC_Columns* MappedColsPtr() const { return FMappedCols.get(); }
  TColList* UnusedColsElement() const { return FUnusedColsElement.get(); }
  std::string VisColSizes;
  std::string VisColSizesSBS;

  // Not persisted.
  /// The key columns, in key order; they belong to MappedCols.
  const std::vector<TDCColumn*>& IndexCols() const { return FIndexCols; }
  bool IdentInsIsON = false;
  TDC_Columns& UnMappedCols() const { return *FUnMappedCols; }
  TCompareState CompareState = TCompareState::csNotStarted;
  bool SrcNotAvail = false;
  bool TgtNotAvail = false;
  bool TgtHasPK = false;
  bool NewMap = false;
  bool Include = false;
  int32_t LastColCount = -1;

  void Assign(const TPersistent* Source) override;
  /// Rebuilds the key: the columns with IndexPos >= 0, else every comparable column (their
  /// IndexPos set to their position), in IndexPos order.
  /// With kcAsMarked a table without marked columns keeps an empty key (a custom key being
  /// built column by column).
  void CalcIndexCols(TKeyChoice Choice = TKeyChoice::kcAutomatic);
  /// "X" per active mapped column, " X" for one whose conversions are both compare-only.
  const std::string& GetActiveColumns() const;
  bool IsActiveColumn(int ColNum) const;
  bool HasIdentity() const;
  int SelectedMappedCols() const;
  /// Remembers Column's source name as unmapped (once).
  void AddToUnused(const TDCColumn& Column);
  bool IsUnSelectedCol(const TDCColumn& Column) const;
  /// The remembered hashes; not persisted.
  const std::vector<int32_t>& UnusedCols() const { return FUnusedCols; }

private:
  /// A generated key column is read and paired; out of the key it is not compared.
  void KeepKeyColumnsRead();

  bool FSelected = false;
  std::unique_ptr<TDC_Columns> FMappedCols;
  std::unique_ptr<TDC_Columns> FUnMappedCols;
  std::vector<TDCColumn*> FIndexCols;
  std::vector<int32_t> FUnusedCols;
  std::unique_ptr<TColList> FUnusedColsElement = std::make_unique<TColList>();
  mutable std::string FActiveColumns;
  mutable bool FActiveColumnsBuilt = false;
};

class TDC_Tables : public TBaseCollection {
  ORV_CLASS(TDC_Tables, TBaseCollection)
public:
  TDC_Tables() : TBaseCollection(TDCTable::StaticClass()) {}

  bool AutoUpdate = false;
  bool Undefined = true;
  int32_t LastTableCount = -1;

  TDCTable* Add() { return static_cast<TDCTable*>(TBaseCollection::Add()); }
  TDCTable* Items(int Index) const { return static_cast<TDCTable*>(TBaseCollection::Items(Index)); }
  void Assign(const TPersistent* Source) override;
  int ActiveCount() const;
  int NewCount() const;
  int ExistCount() const;
  void AdjustIncluded(int Style);
  void MarkNewInclude(int State);
  /// "state:owner.table" of every selected table, comma-separated.
  std::string MapTableList() const;
  void SortList(TMapSortStyle Style, bool Ascending);
  void Loaded() override;
};

/// Ordinal comparison of two UTF-8 texts in UTF-16 code-unit order.
int CompareUtf16Ordinal(const std::string& A, const std::string& B);

} // namespace orv
