// The line and word comparison behind the side-by-side panes and reports.

#include "exec/report/line_rows.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using enum TLineMark;

std::vector<TLineMark> Marks(const TLineComparison& C) {
  std::vector<TLineMark> marks;
  for (const auto& row : C.Rows)
    marks.push_back(row.Mark);
  return marks;
}

TLineCompareOptions Opts(bool Case, bool Tabs, bool Spaces, bool OnlyDiffs = false) {
  return {Case, Tabs, Spaces, OnlyDiffs};
}

TEST(LineCompareTest, RowsMarksAndCounts) {
  struct TCase {
    std::string Name;
    std::vector<std::string> Left, Right;
    TLineCompareOptions Options;
    std::vector<TLineMark> Marks;
    int32_t DiffCount;
    int32_t Counter;
  };
  const TCase cases[] = {
      {"both empty", {}, {}, {}, {}, 0, 1},
      {"right empty", {"a", "b", "c"}, {}, {}, {lmDeleted, lmDeleted, lmDeleted}, 3, 1},
      {"left empty", {}, {"a", "b"}, {}, {lmAdded, lmAdded}, 2, 1},
      {"identical", {"a", "b"}, {"a", "b"}, {}, {lmEqual, lmEqual}, 0, 3},
      {"case inside quotes", {"SELECT 'X' FROM [T]"}, {"select 'x' from [t]"}, Opts(true, false, false),
       {lmEqual}, 0, 2},
      {"case kept", {"SELECT"}, {"select"}, Opts(false, false, false), {lmChanged}, 1, 2},
      {"spaces between words", {"a  b"}, {"a b"}, Opts(true, false, true), {lmEqual}, 0, 2},
      {"spaces inside quotes", {"'a  b'"}, {"'a b'"}, Opts(true, false, true), {lmChanged}, 1, 2},
      {"spaces inside brackets", {"[a  b]"}, {"[a b]"}, Opts(true, false, true), {lmChanged}, 1, 2},
      {"spaces inside double quotes", {"\"a  b\""}, {"\"a b\""}, Opts(true, false, true), {lmChanged}, 1, 2},
      {"tabs dropped", {"a\t\tb"}, {"a\tb"}, Opts(true, true, false), {lmEqual}, 0, 2},
      // All words match, but the count says there is a difference: it must be findable.
      {"tabs only, words equal", {"a\tb"}, {"a\t\tb"}, Opts(true, false, false), {lmChanged}, 1, 2},
      {"inserted line", {"a", "c"}, {"a", "b", "c"}, {}, {lmEqual, lmAdded, lmEqual}, 1, 4},
      {"deleted line", {"a", "b", "c"}, {"a", "c"}, {}, {lmEqual, lmDeleted, lmEqual}, 1, 4},
      {"differences only", {"a", "b", "c", "d"}, {"a", "x", "c", "d", "e"}, Opts(true, false, false, true),
       {lmChanged, lmAdded}, 2, 3},
      {"differences only, words equal", {"k", "a\tb"}, {"k", "a\t\tb"}, Opts(true, false, false, true),
       {lmChanged}, 1, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TLineComparison result = CompareLines(c.Left, c.Right, c.Options);
    EXPECT_EQ(c.Marks, Marks(result));
    EXPECT_EQ(c.DiffCount, result.DiffCount);
    EXPECT_EQ(c.Counter, result.LineCounter);
    EXPECT_EQ("", result.Error);
    for (const auto& row : result.Rows) {
      if (row.Mark == lmAdded) {
        EXPECT_EQ("", row.Left) << "placeholder";
      }
      if (row.Mark == lmDeleted) {
        EXPECT_EQ("", row.Right) << "placeholder";
      }
    }
  }
}

TEST(LineCompareTest, RowsKeepTheLinesAsGivenAndNumberThePanes) {
  const auto full = CompareLines({"SELECT 'X'", "b"}, {"select 'x'", "c", "d"}, {});
  ASSERT_EQ(3u, full.Rows.size());
  EXPECT_EQ("SELECT 'X'", full.Rows[0].Left);
  EXPECT_EQ("select 'x'", full.Rows[0].Right);
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3}), (std::vector<int32_t>{full.Rows[0].Number, full.Rows[1].Number,
                                                                  full.Rows[2].Number}));
  const auto only = CompareLines({"a", "b", "c"}, {"a", "x", "c"}, Opts(true, false, false, true));
  ASSERT_EQ(1u, only.Rows.size());
  EXPECT_EQ(0, only.Rows[0].Number);
  // The word runs carry the pane lines of the shorter listing.
  ASSERT_EQ(1u, only.WordDiffs.size());
  EXPECT_EQ(1, only.WordDiffs[0].fLine);
  const auto all = CompareLines({"a", "b", "c"}, {"a", "x", "c"}, {});
  ASSERT_EQ(1u, all.WordDiffs.size());
  EXPECT_EQ(2, all.WordDiffs[0].fLine);
  EXPECT_TRUE(CompareLines({"a", "b"}, {"a", "b"}, {}).WordDiffs.empty());
}

TEST(LineCompareTest, RowsNameTheLinesOfBothTexts) {
  // Left and right line of each row, 0 on a placeholder side; the differences-only view keeps
  // the lines' own numbers although the rows' places no longer tell them.
  using TLines = std::vector<std::pair<int32_t, int32_t>>;
  const auto lines = [](const TLineComparison& C) {
    TLines out;
    for (const auto& row : C.Rows)
      out.emplace_back(row.LeftLine, row.RightLine);
    return out;
  };
  const std::vector<std::string> left{"a", "b", "c", "d"}, right{"a", "x", "c", "y", "d", "e"};
  EXPECT_EQ((TLines{{1, 1}, {2, 2}, {3, 3}, {0, 4}, {4, 5}, {0, 6}}), lines(CompareLines(left, right, {})));
  EXPECT_EQ((TLines{{2, 2}, {0, 4}, {0, 6}}), lines(CompareLines(left, right, Opts(true, false, false, true))));
  EXPECT_EQ((TLines{{1, 0}, {2, 0}}), lines(CompareLines({"a", "b"}, {}, {})));
  EXPECT_EQ((TLines{{0, 1}}), lines(CompareLines({}, {"a"}, Opts(true, false, false, true))));
}

TEST(LineCompareTest, ChangedLinesOfEqualNamesPairFirst) {
  // Pairs of left and right lines of the changed rows, as "left|right" ("" on a placeholder side).
  const auto pairs = [](const TLineComparison& C) {
    std::vector<std::string> out;
    for (const auto& row : C.Rows)
      if (row.Mark != lmEqual)
        out.push_back(row.Left + "|" + row.Right);
    return out;
  };
  struct TCase {
    const char* Name;
    std::vector<std::string> Left, Right;
    std::vector<std::string> Pairs;
  };
  const TCase cases[] = {
      // A column the target has in another's place: each column's line faces its own.
      {"a column in another's place",
       {"CREATE TABLE `c` (", "  `id` int,", "  `status` enum('a','b'),", "  `note` text", ")"},
       {"CREATE TABLE `c` (", "  `id` int,", "  `fax` varchar(30),", "  `status` enum('a','b','c'),", "  `note` text",
        ")"},
       {"|  `fax` varchar(30),", "  `status` enum('a','b'),|  `status` enum('a','b','c'),"}},
      {"a leading comma and other quotes",
       {"  , \"qty\" int", "  , [price] money"},
       {"  , [price] decimal", "  , \"qty\" bigint"},
       {"  , \"qty\" int|", "  , [price] money|  , [price] decimal", "|  , \"qty\" bigint"}},
      // Lines without a name of their own pair by place, as before.
      {"unnamed lines", {"(", "-- one"}, {"-- two", ")"}, {"(|-- two", "-- one|)"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TLineComparison result = CompareLines(c.Left, c.Right, {});
    EXPECT_EQ(c.Pairs, pairs(result));
    EXPECT_EQ(result.DiffCount, static_cast<int32_t>(c.Pairs.size()));
  }
}

TEST(LineCompareTest, WordsAreCutAtTheirSeparators) {
  struct TCase {
    std::string Line;
    TLineCompareOptions Options;
    std::vector<TWordRecord> Words;
  };
  const TCase cases[] = {
      {"", {}, {}},
      {"select a", {}, {{1, 6}, {7, 2}}},
      {"a, b", {}, {{1, 1}, {2, 3}}},        // the comma and space start the next word
      {"f(a)", {}, {{1, 2}, {3, 2}}},        // a parenthesis is inside its word
      {"'a b', c", {}, {{1, 5}, {6, 3}}},    // no cut inside quotes
      {"[a b] c", {}, {{1, 5}, {6, 2}}},     // nor inside brackets
      {"a\t\tb", {}, {{1, 1}, {2, 3}}},      // the blank between tabs joins the next word
      {"a  b", Opts(true, false, true), {{1, 1}, {2, 3}}},
      {"\xC3\xA9 x", {}, {{1, 1}, {2, 2}}},  // columns count UTF-16 code units, not bytes
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    std::vector<int32_t> hashes{42};
    std::vector<TWordRecord> words{{9, 9}};
    ParseWordsToHash(c.Line, c.Options, hashes, words);
    EXPECT_EQ(c.Words, words);
    EXPECT_EQ(words.size(), hashes.size());
  }
}

TEST(LineCompareTest, ChangedWordsBecomeRuns) {
  struct TCase {
    std::string Left, Right;
    std::vector<TWordDiff> Runs; // fLine, fDiffType, fRangeR, fStartPosR, fRangeL, fStartPosL
  };
  const TCase cases[] = {
      // The run covers the comma, the space and the word.
      {"a, b", "a, c", {{1, 2, 3, 2, 3, 2}}},
      // A space that ends a word is its text: "a" at the end and "a " differ.
      {"select a", "select a b", {{1, 2, 2, 7, 2, 7}, {1, 1, 2, 9, 0, 0}}},
      // Two adjacent changed words form one run, of the same length on both sides.
      {"x a b y", "x c d y", {{1, 2, 4, 2, 4, 2}}},
      {"x a b y", "x cc dd y", {{1, 2, 6, 2, 4, 2}}},
      {"a b c", "a c", {{1, 3, 0, 0, 2, 2}}},
      {"f(a)", "f(b)", {{1, 2, 2, 3, 2, 3}}},
      {"'a b'", "'a c'", {{1, 2, 5, 1, 5, 1}}},
      {"\xC3\xA9 x", "\xC3\xA9 y", {{1, 2, 2, 2, 2, 2}}},
      {"a\tb", "a\t\tb", {}},
      {"SELECT X", "select x", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Left + " | " + c.Right);
    std::vector<TWordDiff> runs;
    EXPECT_EQ(!c.Runs.empty(), CompareLineWords(c.Left, c.Right, 1, {}, runs));
    EXPECT_EQ(c.Runs, runs);
  }
}

TEST(LineCompareTest, LineBreakDifferencesAreMarkedOnTheirLines) {
  const std::string left = "a\r\nb\nc", right = "a\nb\r\nc";
  const auto result = CompareLines(SplitLines(left), SplitLines(right), {});
  EXPECT_EQ(0, result.DiffCount);
  std::vector<int32_t> marks;
  EXPECT_TRUE(FindCRLFDiff(left, right, result.DiffCount, result.Rows.size(), {}, marks));
  EXPECT_EQ((std::vector<int32_t>{2, 1, 0}), marks);

  struct TCase {
    std::string Name, Left, Right;
    int32_t DiffCount;
  };
  const TCase unmarked[] = {
      {"letter case only", "SELECT\r\nX", "select\r\nx", 0},
      {"identical", "a\nb", "a\nb", 0},
      {"lines differ", "a\r\nb", "a\nc", 1},
  };
  for (const TCase& c : unmarked) {
    SCOPED_TRACE(c.Name);
    std::vector<int32_t> kept{7};
    EXPECT_FALSE(FindCRLFDiff(c.Left, c.Right, c.DiffCount, 2, {}, kept));
    EXPECT_EQ(std::vector<int32_t>{7}, kept) << "marks stay until a check that runs";
  }
}

TEST(LineCompareTest, LineBreakMarksStayInsideThePanes) {
  // Every line of the left text ends in CR LF, of the right in LF; the marks array has room for
  // fewer lines than the walk counts, and nothing is written past it.
  std::vector<int32_t> marks;
  EXPECT_TRUE(FindCRLFDiff("a\r\nb\r\nc\r\n", "a\nb\nc\n", 0, 2, {}, marks));
  EXPECT_EQ((std::vector<int32_t>{2, 2}), marks);
  EXPECT_TRUE(FindCRLFDiff("a b\nc", "a  b\r\nc", 0, 2, Opts(true, false, true), marks));
  EXPECT_EQ((std::vector<int32_t>{1, 0}), marks);
}

} // namespace
} // namespace orv
