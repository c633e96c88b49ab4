#pragma once
// TNewDiff: the values of two string lists paired by value whatever their order (a rebuilt
// table's columns), with a value that left a position and another that took it reported as one
// modification.

#include "compare/sequence_diff.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace orv {

class TObject;
class TStringList;

/// One input pair; values are lower-cased (A to Z) when case is ignored.
struct TColDiff {
  std::string SrcValue;
  std::string TgtValue;
  int32_t SrcIndex = 0;
  int32_t TgtIndex = 0;
  int32_t OriginalSrcIndex = -1;
  int32_t OriginalTgtIndex = -1;
};

/// One result; -1 where that side is absent. ckAdd: only the source has the value; ckDelete:
/// only the target.
struct TColDiffResult {
  int32_t SrcIndex = -1;
  int32_t TgtIndex = -1;
  int32_t OriginalSrcIndex = -1;
  int32_t OriginalTgtIndex = -1;
  TChangeKind Kind = TChangeKind::ckNone;
};

/// One line of a change list.
struct TItemRec {
  std::string Txt;
  TObject* APos = nullptr;
};

class TNewDiff {
public:
  TNewDiff();
  ~TNewDiff();
  TNewDiff(const TNewDiff&) = delete;
  TNewDiff& operator=(const TNewDiff&) = delete;

  /// One pair; an empty value means that side has no item, and positions count only non-empty
  /// values.
  void AddItem(const std::string& ASrcValue, const std::string& ATgtValue);
  /// Exactly two values; throws std::invalid_argument for any other number.
  void AddItem(std::initializer_list<std::string> AValues);
  void AddItem(const std::vector<std::string>& AValues);
  void AddItemObject(const std::string& ASrcValue, const std::string& ATgtValue, int ASrcIndex,
                     int ATgtIndex);
  /// Line by line while either list has the line; the results then carry the line numbers.
  void AddLists(const TStringList& SrcList, const TStringList& TgtList);

  /// Computes Compares afresh (a second run replaces the first result); returns true.
  bool Execute();

  /// As for the string-sequence difference: one line per result on each side, blank where the
  /// side is absent or the position lies outside the list.
  void FillChangesLists(const TStringList& OriginalSrc, TStringList& SrcList,
                        const TStringList& OriginalTgt, TStringList& TgtList) const;

  int Count() const { return static_cast<int>(Compares.size()); }
  bool CaseSensitive() const { return FCaseSensitive; }
  /// Read when items are added.
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  bool ZeroOffset() const { return FZeroOffset; }
  void SetZeroOffset(bool Value) { FZeroOffset = Value; }
  const std::vector<TColDiff>& SrcHash() const { return FSrcHash; }
  const std::vector<TColDiff>& TgtHash() const { return FTgtHash; }

  std::vector<TColDiffResult> Compares;
  /// Set by AddLists: the results carry the callers' line numbers.
  bool FHasOriginal = false;

private:
  void AddResult(TChangeKind Kind, int32_t Src, int32_t Tgt, int32_t OrigSrc, int32_t OrigTgt);
  void PairResults();
  bool FindPartner(size_t Index, size_t& Partner) const;
  int32_t OwnPosition(const TColDiffResult& Result) const;

  std::vector<TColDiff> FSrcHash;
  std::vector<TColDiff> FTgtHash;
  bool FCaseSensitive = false;
  bool FZeroOffset = true;
};

} // namespace orv
