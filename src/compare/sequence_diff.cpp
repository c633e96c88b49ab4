#include "compare/sequence_diff.h"

#include <fmt/format.h>

#include <algorithm>

namespace orv {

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
  Search(TSearch::seDiagonalOrder);
  // The fixed diagonal order decides among equally short scripts, but now and then it settles
  // on a longer one; the textbook search then gives a shortest script instead.
  if (HasScriptShorterThan(ResultDistance()))
    Search(TSearch::seShortest);
  FDiffList.clear();
  FDiffList.shrink_to_fit();
  DiagF.clear();
  DiagF.shrink_to_fit();
  DiagB.clear();
  DiagB.shrink_to_fit();
  return true;
}

void TDiff::Search(TSearch Kind) {
  FSearch = Kind;
  FCompareList.clear();
  FDiffList.clear();
  fLastCompareRec = TCompareRec{};
  FRunStart = 0;
  FDiffStats = TDiffStats{};
  // Last in, first out: the left part of a split is pushed last, so changes are reported from
  // left to right.
  FDiffList.push_back({0, 0, FInputLen1, FInputLen2});
  while (!FDiffList.empty()) {
    const TRange range = FDiffList.back();
    FDiffList.pop_back();
    ProcessRange(range);
  }
  CorrectModifies();
  AddChange(fLastCompareRec.oldIndex1, FInputLen1 - fLastCompareRec.oldIndex1 - 1,
            TChangeKind::ckNone);
}

int64_t TDiff::ResultDistance() const {
  return int64_t(FDiffStats.adds) + FDiffStats.deletes + 2 * int64_t(FDiffStats.modifies);
}

// Myers' greedy forward search, lengths only (the furthest x per diagonal k = x - y), over the
// inputs without their common ends, and only as deep as Limit: a script within 1% of the lines
// costs a few thousand diagonals, not one per line.
bool TDiff::HasScriptShorterThan(int64_t Limit) const {
  int64_t start = 0, n = FInputLen1, m = FInputLen2;
  while (start < n && start < m && A(int32_t(start)) == B(int32_t(start)))
    ++start;
  while (n > start && m > start && A(int32_t(n - 1)) == B(int32_t(m - 1))) {
    --n;
    --m;
  }
  n -= start;
  m -= start;
  if (Limit <= 0)
    return false;
  const int64_t max_d = std::min(Limit - 1, n + m);
  std::vector<int64_t> v(static_cast<size_t>(2 * max_d + 3), 0);
  const int64_t offset = max_d + 1;
  const auto at = [&](int64_t K) -> int64_t& { return v[static_cast<size_t>(offset + K)]; };
  for (int64_t d = 0; d <= max_d; ++d)
    for (int64_t k = -d; k <= d; k += 2) {
      int64_t x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
      int64_t y = x - k;
      while (x < n && y < m && A(int32_t(start + x)) == B(int32_t(start + y))) {
        ++x;
        ++y;
      }
      at(k) = x;
      if (x >= n && y >= m)
        return true;
    }
  return false;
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

void TDiff::MiddleSnake(int32_t oa, int32_t ob, int32_t na, int32_t nb) {
  if (FSearch == TSearch::seDiagonalOrder && DiagonalOrderSnake(oa, ob, na, nb))
    return;
  ShortestSnake(oa, ob, na, nb);
}

// The middle snake with diagonals k = y - x of the range (x from oa, y from ob) and t = nb - na.
// DiagF holds, per diagonal, the y of the furthest forward point (the last item taken), DiagB the
// y of the furthest backward point (the next item still to take from the end); the two meet
// where the forward point reaches the backward one. Each pass p widens both searches by one
// diagonal on each side, in a fixed order that decides which of equally short scripts is found.
bool TDiff::DiagonalOrderSnake(int32_t oa, int32_t ob, int32_t na, int32_t nb) {
  constexpr int32_t kNotReachedF = -2147483647;
  constexpr int32_t kNotReachedB = 2147483647;
  const int64_t low = -(int64_t(na) + 1), high = int64_t(nb) + 1;
  const int64_t t = int64_t(nb) - na;
  FDiagOffset = na + 1;
  DiagF.assign(static_cast<size_t>(int64_t(na) + nb + 3), kNotReachedF);
  DiagB.assign(static_cast<size_t>(int64_t(na) + nb + 3), kNotReachedB);
  const auto slot = [&](int64_t K) { return static_cast<size_t>(K - low); };
  const auto inside = [&](int64_t K) { return K >= low && K <= high; };
  // A diagonal outside the range reads as never reached.
  const auto f = [&](int64_t K) { return inside(K) ? DiagF[slot(K)] : kNotReachedF; };
  const auto b = [&](int64_t K) { return inside(K) ? DiagB[slot(K)] : kNotReachedB; };
  DiagF[slot(1)] = -1;
  DiagB[slot(t + 1)] = nb;
  bool off_grid = false;
  bool met = false;
  // Ends the search when the two points meet on K: the range splits after (X, Y).
  const auto meet = [&](int64_t K, int64_t X, int64_t Y) {
    if (f(K) < b(K))
      return false;
    met = true;
    // A meeting point outside the range would split it into no sensible parts.
    if (X < -1 || Y < -1 || X >= na || Y >= nb || (X == -1 && Y == -1) ||
        (X == na - 1 && Y == nb - 1)) {
      off_grid = true;
      return true;
    }
    FDiffList.push_back({oa + int32_t(X) + 1, ob + int32_t(Y) + 1, na - int32_t(X) - 1,
                         nb - int32_t(Y) - 1});
    FDiffList.push_back({oa, ob, int32_t(X) + 1, int32_t(Y) + 1});
    return true;
  };
  const auto forward = [&](int64_t K) {
    if (!inside(K)) {
      off_grid = true;
      return true;
    }
    int64_t y = f(K - 1) < f(K + 1) ? f(K + 1) : int64_t(f(K - 1)) + 1;
    int64_t x = y - K;
    while (x < na - 1 && y < nb - 1 && x >= -1 && y >= -1 &&
           A(oa + int32_t(x) + 1) == B(ob + int32_t(y) + 1)) {
      ++x;
      ++y;
    }
    DiagF[slot(K)] = static_cast<int32_t>(y);
    return meet(K, x, y);
  };
  const auto backward = [&](int64_t K) {
    if (!inside(K)) {
      off_grid = true;
      return true;
    }
    int64_t y = b(K - 1) < b(K + 1) ? b(K - 1) : int64_t(b(K + 1)) - 1;
    int64_t x = y - K;
    while (x >= 0 && y >= 0 && x < na && y < nb && A(oa + int32_t(x)) == B(ob + int32_t(y))) {
      --x;
      --y;
    }
    DiagB[slot(K)] = static_cast<int32_t>(y);
    return meet(K, x, y);
  };
  // Runs Step over K = From up to To, or down to it; a bound range that runs the other way is
  // empty. True once the search ended.
  const auto up = [](int64_t From, int64_t To, const auto& Step) {
    for (int64_t k = From; k <= To; ++k)
      if (Step(k))
        return true;
    return false;
  };
  const auto down = [](int64_t From, int64_t To, const auto& Step) {
    for (int64_t k = From; k >= To; --k)
      if (Step(k))
        return true;
    return false;
  };
  const int64_t passes = int64_t(na) + nb + 2;
  for (int64_t p = 0; p <= passes && !met; ++p) {
    if (t < 0) {
      (void)(down(p, t + 1, forward) || up(t - p, t - 1, forward) || up(t - p, -1, backward) ||
             down(p, 1, backward) || forward(t) || backward(0));
    } else {
      (void)(up(-p, t - 1, forward) || down(t + p, t + 1, forward) || down(t + p, 1, backward) ||
             up(-p, -1, backward) || forward(t) || backward(0));
    }
    if (off_grid)
      return false;
  }
  return met;
}

// The middle snake of Myers' linear-space refinement: a forward search from the range's start
// and a backward search from its end, each keeping the furthest x reached per diagonal
// (k = x - y; the backward one in mirrored coordinates), until they overlap. The overlap is only
// tested where both paths have the lengths that make a shortest script (the parity rule of the
// paper), and searches that run off the grid stop widening on that side. The range is then split
// at the forward search's furthest point on the overlapping diagonal.
void TDiff::ShortestSnake(int32_t oa, int32_t ob, int32_t na, int32_t nb) {
  const int64_t n = na, m = nb;
  const int64_t max_d = (n + m + 1) / 2;
  const int64_t v_offset = max_d + 1;
  const size_t v_length = static_cast<size_t>(2 * max_d + 3);
  FDiagOffset = static_cast<int32_t>(v_offset);
  DiagF.assign(v_length, -1);
  DiagB.assign(v_length, -1);
  DiagF[static_cast<size_t>(v_offset + 1)] = 0;
  DiagB[static_cast<size_t>(v_offset + 1)] = 0;
  auto f = [&](int64_t k) -> int32_t& { return DiagF[static_cast<size_t>(v_offset + k)]; };
  auto b = [&](int64_t k) -> int32_t& { return DiagB[static_cast<size_t>(v_offset + k)]; };
  auto on_grid = [&](int64_t k) { return v_offset + k >= 0 && v_offset + k < int64_t(v_length); };
  const int64_t delta = n - m;
  const bool front = (delta & 1) != 0;
  int64_t k1start = 0, k1end = 0, k2start = 0, k2end = 0;
  for (int64_t d = 0; d < max_d; ++d) {
    for (int64_t k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
      int64_t x1 = (k1 == -d || (k1 != d && f(k1 - 1) < f(k1 + 1))) ? f(k1 + 1) : f(k1 - 1) + 1;
      int64_t y1 = x1 - k1;
      while (x1 < n && y1 < m && A(oa + int32_t(x1)) == B(ob + int32_t(y1))) {
        ++x1;
        ++y1;
      }
      f(k1) = static_cast<int32_t>(x1);
      if (x1 > n) {
        k1end += 2;
      } else if (y1 > m) {
        k1start += 2;
      } else if (front) {
        const int64_t k2 = delta - k1;
        if (on_grid(k2) && b(k2) != -1 && x1 >= n - b(k2))
          return Split(oa, ob, na, nb, x1, y1);
      }
    }
    // The backward search tries its diagonals from the top down, which among equally short
    // scripts keeps the earlier items of the first sequence.
    for (int64_t k2 = d - k2end; k2 >= -d + k2start; k2 -= 2) {
      int64_t x2 = (k2 == -d || (k2 != d && b(k2 - 1) < b(k2 + 1))) ? b(k2 + 1) : b(k2 - 1) + 1;
      int64_t y2 = x2 - k2;
      while (x2 < n && y2 < m &&
             A(oa + int32_t(n - x2 - 1)) == B(ob + int32_t(m - y2 - 1))) {
        ++x2;
        ++y2;
      }
      b(k2) = static_cast<int32_t>(x2);
      if (x2 > n) {
        k2end += 2;
      } else if (y2 > m) {
        k2start += 2;
      } else if (!front) {
        const int64_t k1 = delta - k2;
        if (on_grid(k1) && f(k1) != -1 && f(k1) >= n - x2)
          return Split(oa, ob, na, nb, f(k1), f(k1) - k1);
      }
    }
  }
  // Nothing in common: every item of the range is replaced.
  AddChange(oa, na, TChangeKind::ckDelete);
  AddChange(oa + na, nb, TChangeKind::ckAdd);
}

void TDiff::Split(int32_t oa, int32_t ob, int32_t na, int32_t nb, int64_t x, int64_t y) {
  const bool splits = x >= 0 && y >= 0 && x <= na && y <= nb && x + y > 0 && x + y < int64_t(na) + nb;
  if (!splits)
    throw std::logic_error(fmt::format(
        "Sequence difference: bad middle snake ({}, {}) in range {}+{}, {}+{}", x, y, oa, na, ob,
        nb));
  const auto x32 = static_cast<int32_t>(x);
  const auto y32 = static_cast<int32_t>(y);
  // The left part is pushed last, so that it is processed first.
  FDiffList.push_back({oa + x32, ob + y32, na - x32, nb - y32});
  FDiffList.push_back({oa, ob, x32, y32});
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
// looked at, the first one included. Pairing also reports items of the other side ahead of the
// unpaired rest of a run, so a lone addition or deletion takes the index of the last item
// reported before it on its absent side.
void TDiff::CorrectModifies() {
  int32_t last1 = -1, last2 = -1;
  for (TCompareRec& rec : FCompareList) {
    if (rec.Kind == TChangeKind::ckAdd)
      rec.oldIndex1 = last1;
    else
      last1 = rec.oldIndex1;
    if (rec.Kind == TChangeKind::ckDelete)
      rec.oldIndex2 = last2;
    else
      last2 = rec.oldIndex2;
    if (rec.Kind != TChangeKind::ckModify || rec.int1 != rec.int2)
      continue;
    rec.Kind = TChangeKind::ckNone;
    --FDiffStats.modifies;
    ++FDiffStats.matches;
  }
}

} // namespace orv
