// Rows that share their key. A table without a key constraint (its key every comparable
// column, text and large values left out), a unique key over columns that hold NULL, or a key
// the user chose can give several rows on either side that the key does not tell apart. Paired
// one by one in reading order they would pair at random, and the script's UPDATE or DELETE of
// "the row with this key" would meet any of them: such a group is compared as a whole.

#include "datacompare/dc_engine.h"

#include "core/alert_list.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

namespace orv {

namespace {

/// Reads, into Next, the rows after Current while they share its key, moving each into Extra;
/// Next is left holding the first row after them (empty at the end). False when the read
/// failed.
template <typename TSameKey>
bool ReadAhead(TBaseDataReader& Reader, const TLarchRow& Current, TLarchRow& Next, std::vector<TLarchRow>& Extra,
               TSameKey&& SameKey, int (*Unreadable)(const TLarchRow&)) {
  TLarchRow* const slot = Reader.RecData;
  Reader.RecData = &Next;
  bool read = true;
  for (;;) {
    if (!Reader.Next()) {
      read = false;
      break;
    }
    if (Reader.GetEOF()) {
      Next.clear();
      break;
    }
    Reader.LoadRecData();
    // A row that cannot be read, or a failed load, is the merge's to report as the next row.
    if (Reader.ErrorState == TErrorState::esFatal || Unreadable(Next) >= 0 || !SameKey(Current, Next))
      break;
    Extra.push_back(std::move(Next));
    Next.clear();
  }
  Reader.RecData = slot;
  return read;
}

} // namespace

bool TBaseDCEngine::CompareKeyGroup(TDCTable& Table) {
  TDC_Result& result = *FCurrentResult;
  FGroupSources.clear();
  FGroupTargets.clear();
  // A row whose key cannot be compared ends the group; the merge reports it as the next row.
  auto same_key = [&](bool Target) {
    return [&, Target](const TLarchRow& A, const TLarchRow& B) {
      try {
        return CompareKeyRows(A, B, Table, !Target, Target) == 0;
      } catch (const std::exception&) {
        return false;
      }
    };
  };
  if (!ReadAhead(*FSrcReader, FSrcRecData, FSrcNext, FGroupSources, same_key(false), &UnreadableField) ||
      !ReadAhead(*FTgtReader, FTgtRecData, FTgtNext, FGroupTargets, same_key(true), &UnreadableField)) {
    const bool target = FTgtReader->ErrorState == TErrorState::esFatal && FSrcReader->ErrorState != TErrorState::esFatal;
    const TBaseDataReader& side = target ? *FTgtReader : *FSrcReader;
    FailTable(fmt::format("The {} side failed while reading {} at row {}: {}; the table was not compared to its end",
                          target ? "target" : "source", target ? Table.TgtTable : Table.SrcTable, FCurrentTableRow,
                          side.LastReadError.empty() ? std::string("the read stopped") : side.LastReadError));
    return false;
  }
  // The rows read ahead become the current ones once the group is stored.
  auto advance = [&] {
    std::swap(FSrcRecData, FSrcNext);
    std::swap(FTgtRecData, FTgtNext);
    FSrcPeeked = FTgtPeeked = true;
  };

  if (FGroupSources.empty() && FGroupTargets.empty()) {
    // One row each: a pair the key tells apart, as ever.
    switch (CompareFields(Table)) {
    case TRowOutcome::roIdentical:
      ++result.Identical;
      if (StoreIdenticalData)
        StoreRow(TRowOutcome::roIdentical, 1, FSrcRecData);
      break;
    case TRowOutcome::roDifferent:
      ++result.Different;
      if (StoreDiffData) {
        StoreRow(TRowOutcome::roDiffSource, 1, FSrcRecData);
        StoreRow(TRowOutcome::roDiffTarget, 2, FTgtRecData);
      }
      break;
    default:
      ++result.Errors;
      break;
    }
    advance();
    return true;
  }

  // Several rows share the key. Alike rows pair as the same rows, and the rest of the source
  // is inserted. A target row left over is deleted by its key, which meets any row of the
  // group: that is right only while the target's rows of the group are all alike. Otherwise
  // the target's rows give way to the source's, each deleted and inserted, which leaves the
  // group as the source has it whichever row each statement meets.
  FGroupSources.insert(FGroupSources.begin(), std::move(FSrcRecData));
  FGroupTargets.insert(FGroupTargets.begin(), std::move(FTgtRecData));
  const std::vector<TLarchRow>& sources = FGroupSources;
  const std::vector<TLarchRow>& targets = FGroupTargets;
  std::vector<bool> taken(targets.size(), false);
  std::vector<bool> matched(sources.size(), false);
  size_t pairs = 0;
  for (size_t source_idx = 0; source_idx < sources.size(); ++source_idx)
    for (size_t target_idx = 0; !matched[source_idx] && target_idx < targets.size(); ++target_idx)
      if (!taken[target_idx] && RowsAlike(Table, sources[source_idx], targets[target_idx])) {
        taken[target_idx] = matched[source_idx] = true;
        ++pairs;
      }
  // A target whose script meets a row by all its values deletes the very row left over.
  bool targets_alike = FTgtReader->RowsMetExactly();
  if (!targets_alike) {
    targets_alike = true;
    for (size_t target_idx = 1; targets_alike && target_idx < targets.size(); ++target_idx)
      targets_alike = RowsAlike(Table, targets.front(), targets[target_idx]);
  }
  const bool keep_pairs = pairs == targets.size() || targets_alike;
  for (size_t source_idx = 0; source_idx < sources.size(); ++source_idx) {
    if (keep_pairs && matched[source_idx]) {
      ++result.Identical;
      if (StoreIdenticalData)
        StoreRow(TRowOutcome::roIdentical, 1, sources[source_idx]);
      continue;
    }
    ++result.InSource;
    if (StoreInSourceData)
      StoreRow(TRowOutcome::roInSource, 1, sources[source_idx]);
  }
  for (size_t target_idx = 0; target_idx < targets.size(); ++target_idx) {
    if (keep_pairs && taken[target_idx])
      continue;
    ++result.InTarget;
    if (StoreInTargetData)
      StoreRow(TRowOutcome::roInTarget, 2, targets[target_idx]);
  }
  FSrcRecData.clear();
  FTgtRecData.clear();
  advance();
  return true;
}

} // namespace orv
