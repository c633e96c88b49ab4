/*
 * Checks a diff that matches two string sequences in order. Items go in as pairs or as whole
 * lists, Execute fills Compares, and most tests flatten that through Describe and compare text. A
 * side without a partner shows -1. FillChangesLists, called after Execute, turns the results into
 * two lists whose lines face each other.
 */
#include "compare/string_sequence_diff.h"

#include "core/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

using K = TChangeKind;

/// Results as "kind:src/tgt:origsrc/origtgt" joined by blanks.
std::string Describe(const std::vector<TStringDiffResult>& Results) {
  std::string out;
  for (const TStringDiffResult& r : Results) {
    if (!out.empty())
      out += ' ';
    // The ordinal of Kind picks the letter: 0 is N (equal), 1 is A (source only), 2 is D (target
    // only), 3 is M (paired but different). Reordering the enumerators would change these letters
    // without a compile error.
    out += std::string(1, "NADM"[Ord(r.Kind)]) + ":" + std::to_string(r.SrcIndex) + "/" +
           std::to_string(r.TgtIndex) + ":" + std::to_string(r.OriginalSrcIndex) + "/" +
           std::to_string(r.OriginalTgtIndex);
  }
  return out;
}

TEST(StringSequenceDiffTest, PairsOfItemsAlignByOrder) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Pairs;
    bool CaseSensitive;
    std::string Expected;
  };
  // In the first case the empty target value is not added, so source a, b, c meets target a, c: b
  // has no partner and c pairs at 2/1, because positions count per side.
  const TCase cases[] = {
      {"a source-only string is an addition", {{"a", "a"}, {"b", "c"}, {"c", ""}}, false,
       "N:0/0:0/0 A:1/-1:1/-1 N:2/1:2/1"},
      {"case ignored", {{"ID", "id"}}, false, "N:0/0:0/0"},
      {"case kept", {{"ID", "id"}}, true, "M:0/0:0/0"},
      {"a target-only string is a deletion", {{"a", "a"}, {"", "x"}}, false,
       "N:0/0:0/0 D:-1/1:-1/1"},
      {"nothing at all", {}, false, ""},
      {"one side empty", {{"", "x"}, {"", "y"}}, false, "D:-1/0:-1/0 D:-1/1:-1/1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TStringSequenceDiff diff;
    for (const auto& [src, tgt] : c.Pairs)
      diff.AddItem(src, tgt);
    // Called after the items are in, so the flag must still apply to strings already added: ID
    // against id gives N or M by it.
    diff.SetCaseSensitive(c.CaseSensitive);
    ASSERT_TRUE(diff.Execute());
    EXPECT_EQ(Describe(diff.Compares), c.Expected);
    EXPECT_EQ(diff.Count(), static_cast<int>(diff.Compares.size()));
  }
}

TEST(StringSequenceDiffTest, EmptyValuesAddNothingToTheirSide) {
  TStringSequenceDiff diff;
  diff.AddItem("a", "");
  diff.AddItem(std::vector<std::string>{"", "b"});
  ASSERT_EQ(diff.SrcItems().size(), 1u);
  ASSERT_EQ(diff.TgtItems().size(), 1u);
  // b came with the second pair but is the first target item, hence index 0.
  EXPECT_EQ(diff.TgtItems()[0].Index, 0);
  try {
    diff.AddItem({"a", "b", "c"});
    FAIL() << "three values accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Cannot insert more or less than two items into Diff.Strings");
  }
}

TEST(StringSequenceDiffTest, CollidingHashesAreToldApartByText) {
  // Every string hashes alike: equal hashes alone must not make two names equal.
  TStringSequenceDiff diff;
  diff.SetHashFunction([](std::string_view) { return 7u; });
  diff.AddItem("id", "id");
  diff.AddItem("name", "title");
  diff.AddItem("x", "x");
  ASSERT_TRUE(diff.Execute());
  EXPECT_EQ(Describe(diff.Compares), "N:0/0:0/0 M:1/1:1/1 N:2/2:2/2");
}

TEST(StringSequenceDiffTest, SecondExecuteGivesTheSameResult) {
  TStringSequenceDiff diff;
  diff.AddItem("a", "b");
  diff.AddItem("c", "c");
  ASSERT_TRUE(diff.Execute());
  const std::string first = Describe(diff.Compares);
  ASSERT_TRUE(diff.Execute());
  EXPECT_EQ(Describe(diff.Compares), first);
}

TEST(StringSequenceDiffTest, ListsKeepEmptyLinesAndFillTheChangeLists) {
  TStringList src{"id", "", "name", "x"};
  TStringList tgt{"id", "", "title"};
  TObject marker;
  src.SetObjects(0, &marker);
  // AddLists counts an empty line as an item, unlike AddItem. Index follows the offset while
  // OriginalIndex stays 0-based, and the filled lists must be the same in both passes.
  for (const bool zero_offset : {true, false}) {
    SCOPED_TRACE(zero_offset ? "0-based" : "1-based");
    TStringSequenceDiff diff;
    diff.SetZeroOffset(zero_offset);
    diff.AddLists(src, tgt);
    ASSERT_EQ(diff.SrcItems().size(), 4u);
    EXPECT_EQ(diff.SrcItems()[0].Index, zero_offset ? 0 : 1);
    EXPECT_EQ(diff.SrcItems()[0].OriginalIndex, 0);
    ASSERT_TRUE(diff.Execute());
    TStringList left, right;
    // name and title face each other on one line. x has no partner, so the right side gets an
    // empty filler line, which carries no object.
    diff.FillChangesLists(src, left, tgt, right);
    EXPECT_EQ(left.ToVector(), (std::vector<std::string>{"id", "", "name", "x"}));
    EXPECT_EQ(right.ToVector(), (std::vector<std::string>{"id", "", "title", ""}));
    EXPECT_EQ(left.Objects(0), &marker);
    EXPECT_EQ(right.Objects(3), nullptr);
  }
}

} // namespace
} // namespace orv
