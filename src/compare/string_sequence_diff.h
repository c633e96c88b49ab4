#pragma once
// TStringSequenceDiff: two ordered lists of strings (a table's column names on each side, the
// lines of two texts) aligned by their order through the sequence difference.

#include "compare/sequence_diff.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TObject;
class TStringList;

/// One input string with its position on its side and the caller's own index.
struct TStringDiffItem {
  std::string Value;
  int32_t Index = 0;
  int32_t OriginalIndex = 0;
};

/// One aligned position; -1 where that side is absent. Kinds are told from the source's point
/// of view: ckAdd is a string only the source has, ckDelete one only the target has.
struct TStringDiffResult {
  int32_t SrcIndex = -1;
  int32_t TgtIndex = -1;
  int32_t OriginalSrcIndex = -1;
  int32_t OriginalTgtIndex = -1;
  TChangeKind Kind = TChangeKind::ckNone;
};

/// One line of a change list.
struct TTextItem {
  std::string Txt;
  TObject* Obj = nullptr;
};

class TStringSequenceDiff {
public:
  /// The hash of a (folded) value; lookup3 over its UTF-16LE bytes unless replaced.
  using THashFunction = std::function<uint32_t(std::string_view)>;

  TStringSequenceDiff();
  ~TStringSequenceDiff();
  TStringSequenceDiff(const TStringSequenceDiff&) = delete;
  TStringSequenceDiff& operator=(const TStringSequenceDiff&) = delete;

  /// Adds each non-empty value to its side; an empty value adds nothing to that side.
  void AddItem(const std::string& ASrcValue, const std::string& ATgtValue);
  /// Exactly two values (source, target); throws std::invalid_argument for any other number.
  void AddItem(std::initializer_list<std::string> AValues);
  void AddItem(const std::vector<std::string>& AValues);
  /// As AddItem, with the caller's indexes; -1 means the item's own Index.
  void AddItemObject(const std::string& ASrcValue, const std::string& ATgtValue, int ASrcIndex,
                     int ATgtIndex);
  /// Every line of each list, empty lines included, with its 0-based line number.
  void AddLists(const TStringList& SrcList, const TStringList& TgtList);

  /// Fills Compares (emptied first); false when the underlying difference refused to run.
  bool Execute();

  /// Appends one line per result to SrcList and TgtList: the source or target line of the
  /// original lists at the result's Index, a blank line where that side is absent or the
  /// position lies outside the list.
  void FillChangesLists(const TStringList& OriginalSrc, TStringList& SrcList,
                        const TStringList& OriginalTgt, TStringList& TgtList) const;

  int Count() const { return static_cast<int>(Compares.size()); }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  bool ZeroOffset() const { return FZeroOffset; }
  /// Set before adding items: with false, Index values start at 1.
  void SetZeroOffset(bool Value) { FZeroOffset = Value; }
  const std::vector<TStringDiffItem>& SrcItems() const { return FSrcItems; }
  const std::vector<TStringDiffItem>& TgtItems() const { return FTgtItems; }

  /// Replaces the hash (tests inject collisions); an empty function restores lookup3.
  void SetHashFunction(THashFunction Hash) { FHash = std::move(Hash); }

  std::vector<TStringDiffResult> Compares;

private:
  void AddTo(std::vector<TStringDiffItem>& Items, const std::string& Value, int OriginalIndex);
  std::string Folded(const std::string& Value) const;

  std::vector<TStringDiffItem> FSrcItems;
  std::vector<TStringDiffItem> FTgtItems;
  bool FCaseSensitive = false;
  bool FZeroOffset = true;
  THashFunction FHash;
};

} // namespace orv
