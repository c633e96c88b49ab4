#pragma once
// TDiff: the shortest edit script between two sequences of 32-bit integers or of bytes (Myers'
// O(ND) difference, divide and conquer on middle snakes, the diagonals tried in a fixed order
// that decides among equally short scripts), one record per aligned position.

#include "core/enum_info.h"

#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orv {

class TStringList;

/// What happened at one aligned position. Shared by every difference class.
ORV_ENUM(TChangeKind, ckNone, ckAdd, ckDelete, ckModify)

/// One aligned position. ckAdd: oldIndex1 is the last sequence-1 index reported before it (-1
/// if none) and int1 is 0; ckDelete mirrors that on the second side.
struct TCompareRec {
  TChangeKind Kind = TChangeKind::ckNone;
  int32_t oldIndex1 = -1;
  int32_t oldIndex2 = -1;
  /// The two values; the character form keeps its bytes here (0 to 255).
  int32_t int1 = 0;
  int32_t int2 = 0;

  char chr1() const { return static_cast<char>(int1); }
  char chr2() const { return static_cast<char>(int2); }
};

/// The numbers of records of each kind.
struct TDiffStats {
  int32_t matches = 0;
  int32_t adds = 0;
  int32_t deletes = 0;
  int32_t modifies = 0;
};

/// A range outside one of the inputs (or a missing input of non-zero length).
class EDiffRange : public std::out_of_range {
public:
  using std::out_of_range::out_of_range;
};

class TDiff {
public:
  TDiff();
  ~TDiff();
  TDiff(const TDiff&) = delete;
  TDiff& operator=(const TDiff&) = delete;

  /// Compares two integer arrays; a length of 0 may come with nullptr. Returns false and does
  /// nothing while another Execute runs on this object; throws EDiffRange on a bad range.
  bool Execute(const int32_t* pints1, const int32_t* pints2, int len1, int len2);
  /// The same over two byte arrays.
  bool Execute(const char* pchrs1, const char* pchrs2, int len1, int len2);

  /// Empties the result, resets the cursor and the statistics and forgets the inputs.
  void Clear();

  int Count() const { return static_cast<int>(FCompareList.size()); }
  /// A copy of the record at Index; throws std::out_of_range outside 0..Count-1.
  TCompareRec GetCompare(int Index) const;
  const std::vector<TCompareRec>& Compares() const { return FCompareList; }
  const TDiffStats& DiffStats() const { return FDiffStats; }
  bool Executing() const { return FExecuting.load(); }

  /// Two text lists for the caller's use; TDiff neither fills nor frees them.
  TStringList* Text1 = nullptr;
  TStringList* Text2 = nullptr;

private:
  struct TRange {
    int32_t Offset1, Offset2, Length1, Length2;
  };

  /// How middle snakes are found: in the fixed diagonal order, or by the textbook search,
  /// which always finds a shortest script.
  enum class TSearch { seDiagonalOrder, seShortest };

  bool Run(int len1, int len2);
  /// The whole difference with the given search, from an empty result.
  void Search(TSearch Kind);
  void ProcessRange(const TRange& Range);
  void CheckRange(const TRange& Range) const;
  void MiddleSnake(int32_t oa, int32_t ob, int32_t na, int32_t nb);
  /// The middle snake in the fixed diagonal order; false (nothing pushed) when the search
  /// leaves the diagonals of the range or meets nowhere inside it.
  bool DiagonalOrderSnake(int32_t oa, int32_t ob, int32_t na, int32_t nb);
  void ShortestSnake(int32_t oa, int32_t ob, int32_t na, int32_t nb);
  void Split(int32_t oa, int32_t ob, int32_t na, int32_t nb, int64_t x, int64_t y);
  /// Whether the whole inputs have an edit script of fewer than Limit additions and deletions.
  bool HasScriptShorterThan(int64_t Limit) const;
  /// Additions and deletions of the result, a modification counting as one of each.
  int64_t ResultDistance() const;
  void AddChange(int32_t oa, int32_t count, TChangeKind kind);
  void AppendMatch();
  void PairOrAppendAdd();
  void PairOrAppendDelete();
  void Append(const TCompareRec& Rec);
  void CorrectModifies();
  int32_t A(int32_t Index) const;
  int32_t B(int32_t Index) const;

  std::vector<TCompareRec> FCompareList;
  std::vector<TRange> FDiffList;
  std::atomic<bool> FExecuting{false};
  bool FCompareInts = true;
  std::vector<int32_t> DiagF;
  std::vector<int32_t> DiagB;
  int32_t FDiagOffset = 0;
  const int32_t* Ints1 = nullptr;
  const int32_t* Ints2 = nullptr;
  const unsigned char* Chrs1 = nullptr;
  const unsigned char* Chrs2 = nullptr;
  int32_t FInputLen1 = 0;
  int32_t FInputLen2 = 0;
  TDiffStats FDiffStats;
  TSearch FSearch = TSearch::seDiagonalOrder;
  TCompareRec fLastCompareRec;
  /// Index of the first record of the run of equal kinds that ends the list.
  size_t FRunStart = 0;
};

} // namespace orv
