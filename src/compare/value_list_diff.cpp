/*
 * Compares two string lists by value, wherever the strings stand, and then reads a removal and an
 * arrival at the same position as a modification. The adding methods fill a source and a target
 * vector; Execute sorts views of both, merges them through AddResult into Compares, reorders the
 * results by original source index and lets PairResults join what the merge left apart. AddLists
 * switches the object to original line numbers, and nothing here switches it back; that changes
 * how results are ordered and paired. FillChangesLists works from the results of the last Execute.
 */
#include "compare/value_list_diff.h"

#include "compare/diff_change_lists.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "core/text_encoding.h"

#include <algorithm>
#include <stdexcept>

namespace orv {

TNewDiff::TNewDiff() = default;
TNewDiff::~TNewDiff() = default;

void TNewDiff::AddItem(const std::string& ASrcValue, const std::string& ATgtValue) {
  AddItemObject(ASrcValue, ATgtValue, -1, -1);
}

void TNewDiff::AddItem(std::initializer_list<std::string> AValues) {
  AddItem(std::vector<std::string>(AValues));
}

void TNewDiff::AddItem(const std::vector<std::string>& AValues) {
  if (AValues.size() != 2)
    throw std::invalid_argument("Cannot insert more or less than 2 items into NewDiff");
  AddItem(AValues[0], AValues[1]);
}

void TNewDiff::AddItemObject(const std::string& ASrcValue, const std::string& ATgtValue,
                             int ASrcIndex, int ATgtIndex) {
  const int shift = FZeroOffset ? 0 : 1;
  TColDiff pair;
  // Folding happens on adding, so the case setting in force at this call decides for these values.
  pair.SrcValue = FCaseSensitive ? ASrcValue : LowerCaseAscii(ASrcValue);
  pair.TgtValue = FCaseSensitive ? ATgtValue : LowerCaseAscii(ATgtValue);
  // Both positions are taken before either vector grows. For an empty value it is the place the
  // next value of that side would get.
  pair.SrcIndex = static_cast<int32_t>(FSrcHash.size()) + shift;
  pair.TgtIndex = static_cast<int32_t>(FTgtHash.size()) + shift;
  pair.OriginalSrcIndex = ASrcIndex;
  pair.OriginalTgtIndex = ATgtIndex;
  // Each vector stores the whole pair, so a target entry also knows the source index given in the
  // same call; Execute needs that to place deletions.
  if (!ASrcValue.empty())
    FSrcHash.push_back(pair);
  if (!ATgtValue.empty())
    FTgtHash.push_back(std::move(pair));
}

void TNewDiff::AddLists(const TStringList& SrcList, const TStringList& TgtList) {
  FHasOriginal = true;
  // The shorter list is padded with empty values, which are not stored. Blank lines are not stored
  // either, but later lines keep their numbers: a, blank, b yields positions 0 and 1 with original
  // indexes 0 and 2.
  for (int line = 0; line < SrcList.Count() || line < TgtList.Count(); ++line) {
    const bool has_src = line < SrcList.Count();
    const bool has_tgt = line < TgtList.Count();
    AddItemObject(has_src ? SrcList[line] : std::string(), has_tgt ? TgtList[line] : std::string(),
                  has_src ? line : -1, has_tgt ? line : -1);
  }
}

namespace {
/// A pair with its value as big-endian UTF-16, whose byte order is the order of code units.
/// Bytes that are no UTF-8 read as one replacement character, so the value's own bytes decide
/// between such keys.
struct TSortedPair {
  // Pair and Value point into the vector that was sorted, so it must not change while these views
  // are in use.
  const TColDiff* Pair;
  std::string Key;
  const std::string* Value;
  int32_t Index;
};

int CompareValues(const TSortedPair& A, const TSortedPair& B) {
  if (const int keys = A.Key.compare(B.Key); keys != 0)
    return keys;
  return A.Value->compare(*B.Value);
}
} // namespace

static std::vector<TSortedPair> SortedBy(const std::vector<TColDiff>& Pairs, bool BySource) {
  std::vector<TSortedPair> sorted;
  sorted.reserve(Pairs.size());
  for (const TColDiff& pair : Pairs) {
    const std::string& value = BySource ? pair.SrcValue : pair.TgtValue;
    sorted.push_back({&pair, Utf8ToUtf16Bytes(value, TTextEncoding::teUTF16BE), &value,
                      BySource ? pair.SrcIndex : pair.TgtIndex});
  }
  std::stable_sort(sorted.begin(), sorted.end(), [](const TSortedPair& a, const TSortedPair& b) {
    if (const int values = CompareValues(a, b); values != 0)
      return values < 0;
    // Equal values stay in the order they were added, so duplicates match first with first.
    return a.Index < b.Index;
  });
  return sorted;
}

bool TNewDiff::Execute() {
  // A second run reports the inputs once more, not twice.
  Compares.clear();
  const std::vector<TSortedPair> src = SortedBy(FSrcHash, /*BySource=*/true);
  const std::vector<TSortedPair> tgt = SortedBy(FTgtHash, /*BySource=*/false);
  size_t s = 0, t = 0;
  while (s < src.size() || t < tgt.size()) {
    const bool s_live = s < src.size();
    const bool t_live = t < tgt.size();
    // With one side used up, 0 is a mere filler; the branches test the live flags before they
    // trust it. Sources b, a against targets a, c run as a matched, b added, c deleted.
    const int order = (s_live && t_live) ? CompareValues(src[s], tgt[t]) : 0;
    if (s_live && t_live && order == 0) {
      AddResult(TChangeKind::ckNone, src[s].Pair->SrcIndex, tgt[t].Pair->TgtIndex,
                src[s].Pair->OriginalSrcIndex, tgt[t].Pair->OriginalTgtIndex);
      ++s;
      ++t;
    } else if (s_live && (!t_live || order < 0)) {
      AddResult(TChangeKind::ckAdd, src[s].Pair->SrcIndex, -1, src[s].Pair->OriginalSrcIndex,
                t_live ? tgt[t].Pair->OriginalTgtIndex : -1);
      ++s;
    } else {
      // The original source index comes from the call that added this target value, which sorts
      // the deletion to the source line it stood beside. It is -1 for a line past the end of the
      // source, and such results sort to the front.
      AddResult(TChangeKind::ckDelete, -1, tgt[t].Pair->TgtIndex, tgt[t].Pair->OriginalSrcIndex,
                tgt[t].Pair->OriginalTgtIndex);
      ++t;
    }
  }
  // Bringing results of one position together is what lets PairResults find partners. Ties keep
  // the order of the merge.
  std::stable_sort(Compares.begin(), Compares.end(),
                   [](const TColDiffResult& a, const TColDiffResult& b) {
                     return a.OriginalSrcIndex < b.OriginalSrcIndex;
                   });
  PairResults();
  return true;
}

void TNewDiff::AddResult(TChangeKind Kind, int32_t Src, int32_t Tgt, int32_t OrigSrc,
                         int32_t OrigTgt) {
  // A value that left a position, next to one that arrived at the same position, is a rename.
  const TChangeKind opposite = Kind == TChangeKind::ckAdd ? TChangeKind::ckDelete
                                                           : TChangeKind::ckAdd;
  const bool pairs = (Kind == TChangeKind::ckAdd || Kind == TChangeKind::ckDelete) &&
                     !Compares.empty() && Compares.back().Kind == opposite;
  // The merged result takes the side's original index too, as the pairing pass does, so that
  // a modification never points nowhere on one of its sides.
  if (pairs) {
    // Only the unbroken run of opposite kind at the end of the list is searched. Source x and
    // target y, both at 0, first give an addition with SrcIndex 0; the deletion with Tgt 0 then
    // finds it and turns it into a modification 0/0 instead of adding a record.
    for (auto it = Compares.rbegin(); it != Compares.rend() && it->Kind == opposite; ++it) {
      if (Kind == TChangeKind::ckAdd && it->TgtIndex == Src) {
        it->Kind = TChangeKind::ckModify;
        it->SrcIndex = Src;
        it->OriginalSrcIndex = FHasOriginal ? OrigSrc : Src;
        return;
      }
      if (Kind == TChangeKind::ckDelete && it->SrcIndex == Tgt) {
        it->Kind = TChangeKind::ckModify;
        it->TgtIndex = Tgt;
        it->OriginalTgtIndex = FHasOriginal ? OrigTgt : Tgt;
        return;
      }
    }
  }
  TColDiffResult result;
  result.SrcIndex = Src;
  result.TgtIndex = Tgt;
  result.Kind = Kind;
  if (FHasOriginal) {
    result.OriginalSrcIndex = OrigSrc;
    result.OriginalTgtIndex = OrigTgt;
  } else {
    // Without the callers' indexes, results sort by the position on the side that has them.
    result.OriginalSrcIndex = Kind == TChangeKind::ckDelete ? Tgt : Src;
    result.OriginalTgtIndex = Tgt;
  }
  Compares.push_back(result);
}

// Meant for additions and deletions only: any other kind would be read as a deletion. FindPartner
// tests a record's kind before asking for its position.
int32_t TNewDiff::OwnPosition(const TColDiffResult& Result) const {
  if (Result.Kind == TChangeKind::ckAdd)
    return FHasOriginal ? Result.OriginalSrcIndex : Result.SrcIndex;
  return FHasOriginal ? Result.OriginalTgtIndex : Result.TgtIndex;
}

// Index must be an addition or a deletion and must not be the last record, as the one after it is
// read unchecked. Partner may be set even when the answer is false.
bool TNewDiff::FindPartner(size_t Index, size_t& Partner) const {
  const TColDiffResult& result = Compares[Index];
  const TChangeKind opposite = result.Kind == TChangeKind::ckAdd ? TChangeKind::ckDelete
                                                                  : TChangeKind::ckAdd;
  const int32_t position = OwnPosition(result);
  if (!FHasOriginal) {
    const TColDiffResult& next = Compares[Index + 1];
    Partner = Index + 1;
    return next.Kind == opposite && OwnPosition(next) == position;
  }
  for (size_t later = Index + 1; later < Compares.size(); ++later) {
    const TColDiffResult& candidate = Compares[later];
    if (candidate.Kind != opposite || OwnPosition(candidate) != position)
      continue;
    Partner = later;
    // The first later record of opposite kind and equal position settles the matter. It counts
    // only when an unchanged record follows it directly, so a candidate at the very end is refused
    // and no further one is tried.
    return later + 1 < Compares.size() && Compares[later + 1].Kind == TChangeKind::ckNone;
  }
  return false;
}

void TNewDiff::PairResults() {
  size_t i = 0;
  // Writing the bound as i + 1 keeps an empty list from wrapping around and guarantees FindPartner
  // its next record.
  while (i + 1 < Compares.size()) {
    TColDiffResult& result = Compares[i];
    const bool candidate =
        result.Kind == TChangeKind::ckAdd || result.Kind == TChangeKind::ckDelete;
    size_t partner = 0;
    if (!candidate || !FindPartner(i, partner)) {
      ++i;
      continue;
    }
    const TColDiffResult other = Compares[partner];
    if (result.Kind == TChangeKind::ckAdd) {
      result.TgtIndex = other.TgtIndex;
      result.OriginalTgtIndex = other.OriginalTgtIndex;
    } else {
      result.SrcIndex = other.SrcIndex;
      result.OriginalSrcIndex = other.OriginalSrcIndex;
    }
    result.Kind = TChangeKind::ckModify;
    // The partner lies after i, so erasing it leaves the merged record in place. The index is not
    // advanced here; the next pass sees ckModify and moves on.
    Compares.erase(Compares.begin() + static_cast<std::ptrdiff_t>(partner));
  }
}

void TNewDiff::FillChangesLists(const TStringList& OriginalSrc, TStringList& SrcList,
                               const TStringList& OriginalTgt, TStringList& TgtList) const {
  FillDiffChangeLists(Compares, FZeroOffset, OriginalSrc, SrcList, OriginalTgt, TgtList);
}

} // namespace orv
