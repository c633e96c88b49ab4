/*
 * Aligns two ordered string lists by giving each distinct string a number and handing the two
 * number sequences to TDiff. The adding methods append to a source and a target vector, which
 * nothing here empties; Execute reads both and rebuilds Compares, and FillChangesLists turns that
 * result into text lines, so it belongs after Execute. Case sensitivity takes effect when Execute
 * runs, the zero offset when an item is added and again when the lists are filled.
 */
#include "compare/string_sequence_diff.h"

#include "compare/diff_change_lists.h"
#include "core/hash_lookup3.h"
#include "core/string_list.h"
#include "core/text_compare.h"

#include <stdexcept>
#include <unordered_map>

namespace orv {

TStringSequenceDiff::TStringSequenceDiff() = default;
TStringSequenceDiff::~TStringSequenceDiff() = default;

void TStringSequenceDiff::AddTo(std::vector<TStringDiffItem>& Items, const std::string& Value,
                                int OriginalIndex) {
  TStringDiffItem item;
  item.Value = Value;
  // The position counts only what this side already holds, so a skipped empty value leaves no gap.
  // With FZeroOffset false the first item gets 1 and the second 2.
  item.Index = static_cast<int32_t>(Items.size()) + (FZeroOffset ? 0 : 1);
  item.OriginalIndex = OriginalIndex == -1 ? item.Index : OriginalIndex;
  Items.push_back(std::move(item));
}

void TStringSequenceDiff::AddItem(const std::string& ASrcValue, const std::string& ATgtValue) {
  AddItemObject(ASrcValue, ATgtValue, -1, -1);
}

void TStringSequenceDiff::AddItem(std::initializer_list<std::string> AValues) {
  AddItem(std::vector<std::string>(AValues));
}

void TStringSequenceDiff::AddItem(const std::vector<std::string>& AValues) {
  if (AValues.size() != 2)
    throw std::invalid_argument("Cannot insert more or less than two items into Diff.Strings");
  AddItem(AValues[0], AValues[1]);
}

void TStringSequenceDiff::AddItemObject(const std::string& ASrcValue,
                                        const std::string& ATgtValue, int ASrcIndex,
                                        int ATgtIndex) {
  // Each side is tested alone, so the two values of one call may land on different positions:
  // after ("a", "") and ("b", "x") with the zero offset, b has Index 1 but x has Index 0.
  if (!ASrcValue.empty())
    AddTo(FSrcItems, ASrcValue, ASrcIndex);
  if (!ATgtValue.empty())
    AddTo(FTgtItems, ATgtValue, ATgtIndex);
}

void TStringSequenceDiff::AddLists(const TStringList& SrcList, const TStringList& TgtList) {
  // Going straight to AddTo keeps the empty lines that AddItemObject would drop, so in a fresh
  // object the positions still match the line numbers.
  for (int line = 0; line < SrcList.Count(); ++line)
    AddTo(FSrcItems, SrcList[line], line);
  for (int line = 0; line < TgtList.Count(); ++line)
    AddTo(FTgtItems, TgtList[line], line);
}

std::string TStringSequenceDiff::Folded(const std::string& Value) const {
  return FCaseSensitive ? Value : LowerCaseAscii(Value);
}

namespace {
/// The hash of a folded value: the injected one, else lookup3 over UTF-16LE.
struct THashOf {
  const TStringSequenceDiff::THashFunction* Hash;
  size_t operator()(const std::string& Value) const {
    return (Hash && *Hash) ? (*Hash)(Value) : Hash::Lookup3Utf16(Value, 0);
  }
};
} // namespace

bool TStringSequenceDiff::Execute() {
  Compares.clear();
  // Strings are told apart by their hash, and by their text where two hashes collide: every
  // distinct folded value gets its own number, and the difference runs on those numbers.
  std::unordered_map<std::string, int32_t, THashOf> numbers(16, THashOf{&FHash});
  // Both calls share one map, so a string present on both sides gets the same number. With case
  // ignored, source a, B, a becomes 0, 1, 0 and target b, c then becomes 1, 2.
  auto number_all = [&](const std::vector<TStringDiffItem>& Items) {
    std::vector<int32_t> result;
    result.reserve(Items.size());
    for (const TStringDiffItem& item : Items) {
      // The size is read before the insertion and is therefore the next free number; a value
      // already known keeps its old one.
      const auto [at, added] =
          numbers.try_emplace(Folded(item.Value), static_cast<int32_t>(numbers.size()));
      result.push_back(at->second);
    }
    return result;
  };
  const std::vector<int32_t> src = number_all(FSrcItems);
  const std::vector<int32_t> tgt = number_all(FTgtItems);

  TDiff diff;
  if (!diff.Execute(src.empty() ? nullptr : src.data(), tgt.empty() ? nullptr : tgt.data(),
                    static_cast<int>(src.size()), static_cast<int>(tgt.size())))
    return false;
  Compares.reserve(diff.Compares().size());
  for (const TCompareRec& rec : diff.Compares()) {
    TStringDiffResult result;
    const bool has_src = rec.Kind != TChangeKind::ckAdd;
    const bool has_tgt = rec.Kind != TChangeKind::ckDelete;
    // In an add record oldIndex1 is merely the last source index reported before it and may be -1,
    // so it must not be looked up. The absent side keeps its -1 defaults.
    if (has_src) {
      const TStringDiffItem& item = FSrcItems[static_cast<size_t>(rec.oldIndex1)];
      result.SrcIndex = item.Index;
      result.OriginalSrcIndex = item.OriginalIndex;
    }
    if (has_tgt) {
      const TStringDiffItem& item = FTgtItems[static_cast<size_t>(rec.oldIndex2)];
      result.TgtIndex = item.Index;
      result.OriginalTgtIndex = item.OriginalIndex;
    }
    // Told from the source's side: what only the source has, the target would have to add.
    switch (rec.Kind) {
    case TChangeKind::ckNone:
      result.Kind = TChangeKind::ckNone;
      break;
    case TChangeKind::ckAdd:
      result.Kind = TChangeKind::ckDelete;
      break;
    case TChangeKind::ckDelete:
      result.Kind = TChangeKind::ckAdd;
      break;
    case TChangeKind::ckModify:
      result.Kind = TChangeKind::ckModify;
      break;
    }
    Compares.push_back(result);
  }
  return true;
}

void TStringSequenceDiff::FillChangesLists(const TStringList& OriginalSrc, TStringList& SrcList,
                                          const TStringList& OriginalTgt, TStringList& TgtList) const {
  FillDiffChangeLists(Compares, FZeroOffset, OriginalSrc, SrcList, OriginalTgt, TgtList);
}

} // namespace orv
