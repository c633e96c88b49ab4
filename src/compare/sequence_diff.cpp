#include "compare/sequence_diff.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace orv {

static constexpr int32_t kForwardNone = -2147483647;
static constexpr int32_t kBackwardNone = 2147483647;

TDiff::TDiff() = default;
TDiff::~TDiff() = default;

void TDiff::Clear() {
  FCompareList.clear();
  FDiffList.clear();
  fLastCompareRec = TCompareRec{};
  FRunStart = 0;
  FDiffStats = TDiffStats{};
  Ints1 = Ints2 = nullptr;
  Chrs1 = Chrs2 = nullptr;
  FInputLen1 = FInputLen2 = 0;
}

TCompareRec TDiff::GetCompare(int Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range(fmt::format("Diff record {} is outside the result of {} records",
                                        Index, Count()));
  return FCompareList[static_cast<size_t>(Index)];
}

namespace {
/// Clears the executing flag on every way out.
class TExecutingGuard {
public:
  explicit TExecutingGuard(std::atomic<bool>& Flag) : FFlag(Flag) {}
  ~TExecutingGuard() { FFlag.store(false); }
  TExecutingGuard(const TExecutingGuard&) = delete;
  TExecutingGuard& operator=(const TExecutingGuard&) = delete;

private:
  std::atomic<bool>& FFlag;
};
} // namespace

static void CheckInput(const void* Input, int Len, int Side, const char* Form) {
  if (Len > 0 && !Input)
    throw EDiffRange(fmt::format("Invalid {} diff input: sequence {} is missing for length {}",
                                 Form, Side, Len));
}

bool TDiff::Execute(const int32_t* pints1, const int32_t* pints2, int len1, int len2) {
  bool idle = false;
  if (!FExecuting.compare_exchange_strong(idle, true))
    return false;
  TExecutingGuard guard(FExecuting);
  Clear();
  CheckInput(pints1, len1, 1, "integer");
  CheckInput(pints2, len2, 2, "integer");
  FCompareInts = true;
  Ints1 = pints1;
  Ints2 = pints2;
  return Run(len1, len2);
}

bool TDiff::Execute(const char* pchrs1, const char* pchrs2, int len1, int len2) {
  bool idle = false;
  if (!FExecuting.compare_exchange_strong(idle, true))
    return false;
  TExecutingGuard guard(FExecuting);
  Clear();
  CheckInput(pchrs1, len1, 1, "character");
  CheckInput(pchrs2, len2, 2, "character");
  FCompareInts = false;
  Chrs1 = reinterpret_cast<const unsigned char*>(pchrs1);
  Chrs2 = reinterpret_cast<const unsigned char*>(pchrs2);
  return Run(len1, len2);
}

bool TDiff::Run(int len1, int len2) {
  FInputLen1 = len1;
  FInputLen2 = len2;
  CheckRange({0, 0, len1, len2});
  FCompareList.reserve(static_cast<size_t>(len1) + static_cast<size_t>(len2));
  FDiffList.reserve(1024);
  // Last in, first out: the left part of a split is pushed last, so changes are reported from
  // left to right.
  FDiffList.push_back({0, 0, len1, len2});
  while (!FDiffList.empty()) {
    const TRange range = FDiffList.back();
    FDiffList.pop_back();
    ProcessRange(range);
  }
  CorrectModifies();
  AddChange(fLastCompareRec.oldIndex1, FInputLen1 - fLastCompareRec.oldIndex1 - 1,
            TChangeKind::ckNone);
  FDiffList.clear();
  FDiffList.shrink_to_fit();
  DiagF.clear();
  DiagF.shrink_to_fit();
  DiagB.clear();
  DiagB.shrink_to_fit();
  return true;
}

int32_t TDiff::A(int32_t Index) const { return FCompareInts ? Ints1[Index] : Chrs1[Index]; }

int32_t TDiff::B(int32_t Index) const { return FCompareInts ? Ints2[Index] : Chrs2[Index]; }

void TDiff::CheckRange(const TRange& Range) const {
  const int32_t oa = Range.Offset1, ob = Range.Offset2, na = Range.Length1, nb = Range.Length2;
  const int32_t la = FInputLen1, lb = FInputLen2;
  const bool valid = oa >= 0 && na >= 0 && oa <= la && la - oa >= na && ob >= 0 && nb >= 0 &&
                     ob <= lb && lb - ob >= nb;
  if (valid)
    return;
  throw EDiffRange(fmt::format("Invalid {} diff range: source {}+{} of {}, target {}+{} of {}",
                               FCompareInts ? "integer" : "character", oa, na, la, ob, nb, lb));
}

void TDiff::ProcessRange(const TRange& Range) {
  CheckRange(Range);
  int32_t oa = Range.Offset1, ob = Range.Offset2, na = Range.Length1, nb = Range.Length2;
  while (na > 0 && nb > 0 && A(oa) == B(ob)) {
    ++oa;
    ++ob;
    --na;
    --nb;
  }
  while (na > 0 && nb > 0 && A(oa + na - 1) == B(ob + nb - 1)) {
    --na;
    --nb;
  }
  if (na == 0) {
    AddChange(oa, nb, TChangeKind::ckAdd);
    return;
  }
  if (nb == 0) {
    AddChange(oa, na, TChangeKind::ckDelete);
    return;
  }
  if (na == 1 && nb == 1) {
    // The pair becomes one modification.
    AddChange(oa, 1, TChangeKind::ckDelete);
    AddChange(oa, 1, TChangeKind::ckAdd);
    return;
  }
  MiddleSnake(oa, ob, na, nb);
}

namespace {
/// The furthest points per diagonal of one middle-snake search. Diagonals that a long search
/// reaches beyond the first allocation grow the arrays, keeping their values.
class TDiagonals {
public:
  TDiagonals(std::vector<int32_t>& Forward, std::vector<int32_t>& Backward, int32_t& Offset,
             int64_t Low, int64_t High)
      : FForward(Forward), FBackward(Backward), FOffset(Offset) {
    FLow = Low;
    FHigh = High;
    FOffset = static_cast<int32_t>(-Low);
    const size_t size = static_cast<size_t>(High - Low + 1);
    FForward.assign(size, kForwardNone);
    FBackward.assign(size, kBackwardNone);
  }

  void Reach(int64_t Low, int64_t High) {
    if (Low >= FLow && High <= FHigh)
      return;
    const int64_t margin = (FHigh - FLow + 1) / 2 + 2;
    const int64_t low = std::min(Low, FLow) - margin;
    const int64_t high = std::max(High, FHigh) + margin;
    std::vector<int32_t> forward(static_cast<size_t>(high - low + 1), kForwardNone);
    std::vector<int32_t> backward(forward.size(), kBackwardNone);
    std::copy(FForward.begin(), FForward.end(), forward.begin() + (FLow - low));
    std::copy(FBackward.begin(), FBackward.end(), backward.begin() + (FLow - low));
    FForward.swap(forward);
    FBackward.swap(backward);
    FLow = low;
    FHigh = high;
    FOffset = static_cast<int32_t>(-low);
  }

  int32_t& F(int64_t k) { return FForward[static_cast<size_t>(k + FOffset)]; }
  int32_t& B(int64_t k) { return FBackward[static_cast<size_t>(k + FOffset)]; }

private:
  std::vector<int32_t>& FForward;
  std::vector<int32_t>& FBackward;
  int32_t& FOffset;
  int64_t FLow = 0;
  int64_t FHigh = 0;
};
} // namespace

void TDiff::MiddleSnake(int32_t oa, int32_t ob, int32_t na, int32_t nb) {
  TDiagonals diag(DiagF, DiagB, FDiagOffset, -(static_cast<int64_t>(na) + 1),
                  static_cast<int64_t>(nb) + 1);
  const int64_t t = static_cast<int64_t>(nb) - na;
  diag.F(1) = -1;
  diag.B(t + 1) = nb;
  int64_t end_x = 0, end_y = 0;

  // Each snake reports whether the two searches met; end_x and end_y hold its point.
  auto forward = [&](int64_t k) {
    int64_t y = diag.F(k - 1) < diag.F(k + 1) ? diag.F(k + 1) : int64_t{diag.F(k - 1)} + 1;
    int64_t x = y - k;
    // Points off the grid (from diagonals no path reaches yet) never advance.
    while (x >= -1 && y >= -1 && x < na - 1 && y < nb - 1 && A(oa + static_cast<int32_t>(x) + 1) ==
                                                                 B(ob + static_cast<int32_t>(y) + 1)) {
      ++x;
      ++y;
    }
    diag.F(k) = static_cast<int32_t>(std::clamp<int64_t>(y, kForwardNone, kBackwardNone));
    end_x = x;
    end_y = y;
    return diag.F(k) >= diag.B(k);
  };
  auto backward = [&](int64_t k) {
    int64_t y = diag.B(k - 1) < diag.B(k + 1) ? diag.B(k - 1) : int64_t{diag.B(k + 1)} - 1;
    int64_t x = y - k;
    while (x >= 0 && y >= 0 && x < na && y < nb &&
           A(oa + static_cast<int32_t>(x)) == B(ob + static_cast<int32_t>(y))) {
      --x;
      --y;
    }
    diag.B(k) = static_cast<int32_t>(std::clamp<int64_t>(y, kForwardNone, kBackwardNone));
    end_x = x;
    end_y = y;
    return diag.F(k) >= diag.B(k);
  };

  bool met = false;
  for (int64_t p = 0; !met; ++p) {
    if (p > static_cast<int64_t>(na) + nb + 2)
      throw std::logic_error(fmt::format(
          "Sequence difference: no middle snake in range {}+{}, {}+{}", oa, na, ob, nb));
    if (t < 0) {
      diag.Reach(t - p - 1, p + 1);
      for (int64_t k = p; !met && k >= t + 1; --k)
        met = forward(k);
      for (int64_t k = t - p; !met && k <= t - 1; ++k)
        met = forward(k);
      for (int64_t k = t - p; !met && k <= -1; ++k)
        met = backward(k);
      for (int64_t k = p; !met && k >= 1; --k)
        met = backward(k);
    } else {
      diag.Reach(-p - 1, t + p + 1);
      for (int64_t k = -p; !met && k <= t - 1; ++k)
        met = forward(k);
      for (int64_t k = t + p; !met && k >= t + 1; --k)
        met = forward(k);
      for (int64_t k = t + p; !met && k >= 1; --k)
        met = backward(k);
      for (int64_t k = -p; !met && k <= -1; ++k)
        met = backward(k);
    }
    if (!met)
      met = forward(t);
    if (!met)
      met = backward(0);
  }

  const bool inside = end_x >= -1 && end_x < na && end_y >= -1 && end_y < nb;
  const bool splits = !(end_x == -1 && end_y == -1) && !(end_x == na - 1 && end_y == nb - 1);
  if (!inside || !splits)
    throw std::logic_error(fmt::format(
        "Sequence difference: bad middle snake ({}, {}) in range {}+{}, {}+{}", end_x, end_y, oa,
        na, ob, nb));
  const auto x = static_cast<int32_t>(end_x);
  const auto y = static_cast<int32_t>(end_y);
  FDiffList.push_back({oa + x + 1, ob + y + 1, na - x - 1, nb - y - 1});
  FDiffList.push_back({oa, ob, x + 1, y + 1});
}

void TDiff::Append(const TCompareRec& Rec) {
  if (FCompareList.empty() || FCompareList.back().Kind != Rec.Kind)
    FRunStart = FCompareList.size();
  FCompareList.push_back(Rec);
}

void TDiff::AppendMatch() {
  TCompareRec& c = fLastCompareRec;
  c.Kind = TChangeKind::ckNone;
  ++c.oldIndex1;
  ++c.oldIndex2;
  c.int1 = A(c.oldIndex1);
  c.int2 = B(c.oldIndex2);
  Append(c);
  ++FDiffStats.matches;
}

void TDiff::PairOrAppendAdd() {
  TCompareRec& c = fLastCompareRec;
  if (c.Kind == TChangeKind::ckDelete && FRunStart < FCompareList.size()) {
    TCompareRec& rec = FCompareList[FRunStart];
    rec.Kind = TChangeKind::ckModify;
    --FDiffStats.deletes;
    ++FDiffStats.modifies;
    ++c.oldIndex2;
    rec.oldIndex2 = c.oldIndex2;
    rec.int2 = B(c.oldIndex2);
    if (++FRunStart == FCompareList.size())
      c.Kind = TChangeKind::ckModify;
    return;
  }
  c.Kind = TChangeKind::ckAdd;
  c.int1 = 0;
  ++c.oldIndex2;
  c.int2 = B(c.oldIndex2);
  Append(c);
  ++FDiffStats.adds;
}

void TDiff::PairOrAppendDelete() {
  TCompareRec& c = fLastCompareRec;
  if (c.Kind == TChangeKind::ckAdd && FRunStart < FCompareList.size()) {
    TCompareRec& rec = FCompareList[FRunStart];
    rec.Kind = TChangeKind::ckModify;
    --FDiffStats.adds;
    ++FDiffStats.modifies;
    ++c.oldIndex1;
    rec.oldIndex1 = c.oldIndex1;
    rec.int1 = A(c.oldIndex1);
    if (++FRunStart == FCompareList.size())
      c.Kind = TChangeKind::ckModify;
    return;
  }
  c.Kind = TChangeKind::ckDelete;
  c.int2 = 0;
  ++c.oldIndex1;
  c.int1 = A(c.oldIndex1);
  Append(c);
  ++FDiffStats.deletes;
}

void TDiff::AddChange(int32_t oa, int32_t count, TChangeKind kind) {
  while (fLastCompareRec.oldIndex1 < oa - 1)
    AppendMatch();
  for (int32_t i = 0; i < count; ++i) {
    switch (kind) {
    case TChangeKind::ckNone:
      AppendMatch();
      break;
    case TChangeKind::ckAdd:
      PairOrAppendAdd();
      break;
    case TChangeKind::ckDelete:
      PairOrAppendDelete();
      break;
    case TChangeKind::ckModify:
      throw std::logic_error("Sequence difference: a modification is never added directly");
    }
  }
}

// A deletion paired with an addition of the same value is no change at all. Every record is
// looked at, the first one included.
void TDiff::CorrectModifies() {
  for (TCompareRec& rec : FCompareList) {
    if (rec.Kind != TChangeKind::ckModify || rec.int1 != rec.int2)
      continue;
    rec.Kind = TChangeKind::ckNone;
    --FDiffStats.modifies;
    ++FDiffStats.matches;
  }
}

} // namespace orv
