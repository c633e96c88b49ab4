/*
 * Runs TDiff over character and integer sequences and checks the edit script it leaves behind.
 * Small cases are compared as text through Describe, which fixes the exact records. Random cases
 * go through CheckResult, which replays the records against both inputs and compares the number of
 * matches with a separately computed longest common subsequence. The remaining tests cover refused
 * input, clearing and a second call during a run. A TDiff holds one result at a time, so its
 * records and statistics have to be read before the next Execute.
 */
#include "compare/sequence_diff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace orv {
namespace {

using K = TChangeKind;

/// The records as text, one per record: kind letter, the two indexes and the two values.
std::string Describe(const TDiff& Diff, bool Chars) {
  std::string out;
  for (const TCompareRec& rec : Diff.Compares()) {
    // The kind's ordinal indexes the letters, so the enum must keep the order none, add, delete,
    // modify. Reordering it would change every expected string below.
    const char kind = "NADM"[Ord(rec.Kind)];
    auto value = [&](int32_t v) {
      if (!Chars)
        return std::to_string(v);
      // A side that takes no part in a record carries the value 0, which is printed as the digit
      // and not as a null character. The explicit std::string keeps both returns of the lambda the
      // same type.
      return v == 0 ? std::string("0") : std::string(1, static_cast<char>(v));
    };
    // Each record ends with a space, the last included, so the expected strings do too. An added x
    // at the front reads A(-1,0,0,x): the index of the absent side is the last one used there, or
    // -1 if none was.
    out += std::string(1, kind) + "(" + std::to_string(rec.oldIndex1) + "," +
           std::to_string(rec.oldIndex2) + "," + value(rec.int1) + "," + value(rec.int2) + ") ";
  }
  return out;
}

TEST(SequenceDiffTest, WorkedExamplesGiveTheirRecords) {
  struct TCase {
    std::string A, B, Records;
    TDiffStats Stats;
  };
  // The four numbers are matches, adds, deletes and modifies. For abc and abd they are 2, 0, 0 and
  // 1, because a deletion and an addition at the same place are joined into one modification.
  const TCase cases[] = {
      {"", "", "", {0, 0, 0, 0}},
      {"abc", "abc", "N(0,0,a,a) N(1,1,b,b) N(2,2,c,c) ", {3, 0, 0, 0}},
      {"", "xy", "A(-1,0,0,x) A(-1,1,0,y) ", {0, 2, 0, 0}},
      {"xy", "", "D(0,-1,x,0) D(1,-1,y,0) ", {0, 0, 2, 0}},
      {"abc", "abd", "N(0,0,a,a) N(1,1,b,b) M(2,2,c,d) ", {2, 0, 0, 1}},
      {"ab", "ba", "A(-1,0,0,b) N(0,1,a,a) D(1,1,b,0) ", {1, 1, 1, 0}},
      {"abcdef", "abxdyf",
       "N(0,0,a,a) N(1,1,b,b) M(2,2,c,x) N(3,3,d,d) M(4,4,e,y) N(5,5,f,f) ",
       {4, 0, 0, 2}},
      {"abcabba", "cbabac",
       "M(0,0,a,c) N(1,1,b,b) D(2,1,c,0) N(3,2,a,a) N(4,3,b,b) D(5,3,b,0) N(6,4,a,a) "
       "A(6,5,0,c) ",
       {4, 1, 2, 1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.A + " / " + c.B);
    TDiff diff;
    ASSERT_TRUE(diff.Execute(c.A.data(), c.B.data(), static_cast<int>(c.A.size()),
                             static_cast<int>(c.B.size())));
    EXPECT_EQ(Describe(diff, true), c.Records);
    EXPECT_EQ(diff.DiffStats().matches, c.Stats.matches);
    EXPECT_EQ(diff.DiffStats().adds, c.Stats.adds);
    EXPECT_EQ(diff.DiffStats().deletes, c.Stats.deletes);
    EXPECT_EQ(diff.DiffStats().modifies, c.Stats.modifies);
    EXPECT_EQ(diff.Count(), static_cast<int>(diff.Compares().size()));
  }
}

TEST(SequenceDiffTest, TheDiagonalOrderChoosesAmongEquallyShortScripts) {
  // Each pair has several shortest scripts; the fixed order of the diagonals picks these.
  struct TCase {
    std::string A, B, Records;
  };
  // For aa and bab, adding b, matching a and then replacing the second a would be just as short as
  // the listed script. A change in the search order shows up here even though the result is still
  // minimal.
  const TCase cases[] = {
      {"aa", "bab", "M(0,0,a,b) N(1,1,a,a) A(1,2,0,b) "},
      {"ab", "baa", "A(-1,0,0,b) N(0,1,a,a) M(1,2,b,a) "},
      {"ab", "bba", "M(0,0,a,b) N(1,1,b,b) A(1,2,0,a) "},
      {"aacdaac", "edcdcadcb",
       "M(0,0,a,e) M(1,1,a,d) N(2,2,c,c) N(3,3,d,d) M(4,4,a,c) N(5,5,a,a) A(5,6,0,d) N(6,7,c,c) "
       "A(6,8,0,b) "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.A + " / " + c.B);
    TDiff diff;
    ASSERT_TRUE(diff.Execute(c.A.data(), c.B.data(), static_cast<int>(c.A.size()),
                             static_cast<int>(c.B.size())));
    EXPECT_EQ(Describe(diff, true), c.Records);
  }
}

TEST(SequenceDiffTest, WhereTheDiagonalOrderSettlesOnALongerScriptAShortestOneIsKept) {
  // The diagonal order meets without the common b and so would replace every item; the script
  // kept has three additions, the match and two deletions.
  const std::string a = "bcc", b = "aaab";
  TDiff diff;
  ASSERT_TRUE(diff.Execute(a.data(), b.data(), 3, 4));
  // Matching b costs three additions and two deletions, five steps, against seven for dropping all
  // three items and adding all four. The match stands between the additions and the deletions, so
  // none of them join into modifications.
  EXPECT_EQ(Describe(diff, true),
            "A(-1,0,0,a) A(-1,1,0,a) A(-1,2,0,a) N(0,3,b,b) D(1,3,c,0) D(2,3,c,0) ");
  EXPECT_EQ(diff.DiffStats().matches, 1);
  EXPECT_EQ(diff.DiffStats().modifies, 0);
}

// Classic table for the longest common subsequence, kept to two rows. Column 0 stays zero in both.
// After each swap prev holds the finished row, which is why the result is read from prev, and an
// empty A gives 0. For abc and abd the answer is 2.
int BruteForceLcs(const std::vector<int32_t>& A, const std::vector<int32_t>& B) {
  std::vector<int> row(B.size() + 1, 0), prev(B.size() + 1, 0);
  for (size_t i = 1; i <= A.size(); ++i) {
    for (size_t j = 1; j <= B.size(); ++j)
      row[j] = A[i - 1] == B[j - 1] ? prev[j - 1] + 1 : std::max(prev[j], row[j - 1]);
    std::swap(row, prev);
  }
  return prev[B.size()];
}

/// Every property a result must have, checked against the two inputs.
void CheckResult(const TDiff& Diff, const std::vector<int32_t>& A, const std::vector<int32_t>& B) {
  // These are the next unused positions in A and B. Each record must take exactly the next item on
  // the sides it touches, so nothing can be skipped, repeated or put out of order.
  int next1 = 0, next2 = 0;
  TDiffStats counted;
  // Replaying matches, additions and modifications, while leaving deletions out, must give B
  // again.
  std::vector<int32_t> rebuilt;
  for (const TCompareRec& rec : Diff.Compares()) {
    const bool has1 = rec.Kind != K::ckAdd;
    const bool has2 = rec.Kind != K::ckDelete;
    if (has1) {
      ASSERT_EQ(rec.oldIndex1, next1);
      ASSERT_EQ(rec.int1, A[static_cast<size_t>(next1)]);
      ++next1;
    } else {
      ASSERT_EQ(rec.oldIndex1, next1 - 1);
      ASSERT_EQ(rec.int1, 0);
    }
    if (has2) {
      ASSERT_EQ(rec.oldIndex2, next2);
      ASSERT_EQ(rec.int2, B[static_cast<size_t>(next2)]);
      ++next2;
    } else {
      ASSERT_EQ(rec.oldIndex2, next2 - 1);
      ASSERT_EQ(rec.int2, 0);
    }
    switch (rec.Kind) {
    case K::ckNone:
      ASSERT_EQ(rec.int1, rec.int2);
      ++counted.matches;
      rebuilt.push_back(rec.int1);
      break;
    case K::ckAdd:
      ++counted.adds;
      rebuilt.push_back(rec.int2);
      break;
    case K::ckDelete:
      ++counted.deletes;
      break;
    case K::ckModify:
      ASSERT_NE(rec.int1, rec.int2);
      ++counted.modifies;
      rebuilt.push_back(rec.int2);
      break;
    }
  }
  // Without this check a script that lost the last deletions would still rebuild B and pass.
  EXPECT_EQ(next1, static_cast<int>(A.size()));
  EXPECT_EQ(next2, static_cast<int>(B.size()));
  EXPECT_EQ(rebuilt, B);
  // Having as many matches as the longest common subsequence is what makes the script a shortest
  // one, counting a modification as a deletion plus an addition.
  EXPECT_EQ(counted.matches, BruteForceLcs(A, B));
  EXPECT_EQ(Diff.DiffStats().matches, counted.matches);
  EXPECT_EQ(Diff.DiffStats().adds, counted.adds);
  EXPECT_EQ(Diff.DiffStats().deletes, counted.deletes);
  EXPECT_EQ(Diff.DiffStats().modifies, counted.modifies);
}

TEST(SequenceDiffTest, RandomInputsAgreeWithBruteForceLcs) {
  // The fixed seed makes every run test the same inputs, so a reported round number can be
  // reproduced.
  std::mt19937 random(20261217);
  TDiff diff; // one object for every case: each run starts from an empty result
  for (int round = 0; round < 600; ++round) {
    // Two to twenty distinct values: few values give many equally good scripts, many values give
    // sparse matches.
    const int alphabet = 2 + static_cast<int>(random() % 19);
    const int len1 = static_cast<int>(random() % 301);
    // Lengths far apart as well as close ones.
    const int len2 = round % 3 == 0 ? static_cast<int>(random() % 301)
                                    : std::clamp(len1 + static_cast<int>(random() % 41) - 20, 0, 300);
    std::vector<int32_t> a(static_cast<size_t>(len1)), b(static_cast<size_t>(len2));
    for (auto& v : a)
      v = 1 + static_cast<int32_t>(random() % static_cast<unsigned>(alphabet));
    // Half the cases edit a copy, so that long common runs occur.
    if (round % 2 == 0) {
      // The copy replaces b together with the length chosen above, and the edits change its size
      // again. Later code must therefore use b.size() and not len2. With 300 items there are 16
      // edits.
      b = a;
      for (int edit = 0; edit < 1 + len1 / 20; ++edit) {
        // Erasing can empty a short copy, and the remainder by its size on the next line would
        // then divide by zero.
        if (b.empty())
          break;
        const size_t at = random() % b.size();
        switch (random() % 3) {
        case 0:
          b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        case 1:
          b.insert(b.begin() + static_cast<std::ptrdiff_t>(at),
                   1 + static_cast<int32_t>(random() % static_cast<unsigned>(alphabet)));
          break;
        default:
          b[at] = 1 + static_cast<int32_t>(random() % static_cast<unsigned>(alphabet));
        }
      }
    } else {
      for (auto& v : b)
        v = 1 + static_cast<int32_t>(random() % static_cast<unsigned>(alphabet));
    }
    SCOPED_TRACE("round " + std::to_string(round));
    const bool chars = round % 4 == 1;
    if (chars) {
      // Values 1 to 20 become the letters a to t. The integer vectors are shifted in the same way
      // below, so CheckResult sees the same numbers that the character run reports.
      std::string ca(a.begin(), a.end()), cb(b.begin(), b.end());
      std::transform(ca.begin(), ca.end(), ca.begin(), [](char c) { return char('a' + c - 1); });
      std::transform(cb.begin(), cb.end(), cb.begin(), [](char c) { return char('a' + c - 1); });
      for (auto& v : a)
        v = 'a' + v - 1;
      for (auto& v : b)
        v = 'a' + v - 1;
      ASSERT_TRUE(diff.Execute(ca.data(), cb.data(), len1, static_cast<int>(cb.size())));
    } else {
      ASSERT_TRUE(diff.Execute(a.data(), b.data(), len1, static_cast<int>(b.size())));
    }
    CheckResult(diff, a, b);
    // An ASSERT inside CheckResult leaves only that helper, so the loop has to stop itself after
    // the first failing round.
    if (HasFatalFailure() || HasFailure())
      return;
  }
}

TEST(SequenceDiffTest, FirstRecordPairedWithEqualValueBecomesMatch) {
  // A deletion and an addition of the same value at the front pair into a modification whose
  // values are equal; it must read as a match, the first record included.
  const std::vector<int32_t> a = {5, 1, 2};
  const std::vector<int32_t> b = {5, 3, 4};
  TDiff diff;
  ASSERT_TRUE(diff.Execute(a.data(), b.data(), 3, 3));
  CheckResult(diff, a, b);
  for (int index = 0; index < diff.Count(); ++index) {
    const TCompareRec rec = diff.GetCompare(index);
    if (rec.Kind == K::ckModify) {
      EXPECT_NE(rec.int1, rec.int2) << "record " << index;
    }
  }
}

TEST(SequenceDiffTest, BadInputsRaiseRangeErrors) {
  const int32_t ints[] = {1, 2};
  const char chars[] = "ab";
  TDiff diff;
  // Negative lengths and a null array with a positive length are refused, on either side and for
  // both element types.
  EXPECT_THROW(diff.Execute(ints, ints, -1, 2), EDiffRange);
  EXPECT_THROW(diff.Execute(chars, chars, 2, -3), EDiffRange);
  EXPECT_THROW(diff.Execute(static_cast<const int32_t*>(nullptr), ints, 4, 2), EDiffRange);
  EXPECT_THROW(diff.Execute(chars, static_cast<const char*>(nullptr), 2, 1), EDiffRange);
  try {
    diff.Execute(ints, ints, 2, -1);
    FAIL() << "no range error";
  } catch (const EDiffRange& e) {
    // Each side is shown as start, count and total length, so the negative target length appears
    // as 0+-1 of -1.
    EXPECT_STREQ(e.what(), "Invalid integer diff range: source 0+2 of 2, target 0+-1 of -1");
  }
  EXPECT_FALSE(diff.Executing());
  // The object stays usable, and empty inputs may come without arrays.
  EXPECT_TRUE(diff.Execute(static_cast<const int32_t*>(nullptr), nullptr, 0, 0));
  EXPECT_EQ(diff.Count(), 0);
  EXPECT_THROW(diff.GetCompare(0), std::out_of_range);
}

TEST(SequenceDiffTest, ClearForgetsTheResult) {
  TDiff diff;
  ASSERT_TRUE(diff.Execute("abc", "abd", 3, 3));
  // Before this call the result held two matches and one modification, so the zeros below come
  // from Clear.
  diff.Clear();
  EXPECT_EQ(diff.Count(), 0);
  EXPECT_EQ(diff.DiffStats().modifies, 0);
  EXPECT_EQ(diff.DiffStats().matches, 0);
}

TEST(SequenceDiffTest, SecondExecuteWhileRunningIsRefused) {
  // A large input keeps the first run busy long enough for a second call to meet it.
  std::vector<int32_t> a(60000), b(60000);
  for (size_t i = 0; i < a.size(); ++i) {
    a[i] = static_cast<int32_t>(i % 7);
    b[i] = static_cast<int32_t>((i * 13) % 11);
  }
  TDiff diff;
  std::atomic<bool> done{false};
  bool first_result = false;
  std::thread runner([&] {
    first_result = diff.Execute(a.data(), b.data(), 2000, 2000);
    // Execute stands to the left of the && so that the second run takes place whatever the first
    // returned.
    first_result = diff.Execute(a.data(), b.data(), static_cast<int>(a.size()), 1500) && first_result;
    done = true;
  });
  bool refused = false;
  bool met = false;
  while (!done) {
    if (!diff.Executing())
      continue;
    met = true;
    const int32_t small[] = {1};
    refused = !diff.Execute(small, small, 1, 1);
    break;
  }
  // The join comes before first_result is read, as that flag is a plain bool written by the other
  // thread.
  runner.join();
  EXPECT_TRUE(first_result);
  if (!met)
    GTEST_SKIP() << "the first run ended before the second call";
  EXPECT_TRUE(refused);
  // A one-item input paired with itself gives a single record, so a larger count shows that the
  // records are those of the long run.
  EXPECT_GT(diff.Count(), 1) << "the running result was left alone";
}

} // namespace
} // namespace orv
