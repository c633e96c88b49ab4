/*
 * Checks a diff that matches values wherever they stand, so a mere change of order counts as
 * equal. What stays unmatched is then paired by position: the same position on both sides gives a
 * modification, otherwise an addition or a deletion. Execute rebuilds Compares on each run, and
 * FillChangesLists uses it to line up the two lists.
 */
#include "compare/value_list_diff.h"

#include "core/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv {
namespace {

/// Results as "kind:src/tgt:origsrc/origtgt" joined by blanks.
std::string Describe(const std::vector<TColDiffResult>& Results) {
  std::string out;
  for (const TColDiffResult& r : Results) {
    if (!out.empty())
      out += ' ';
    out += std::string(1, "NADM"[Ord(r.Kind)]) + ":" + std::to_string(r.SrcIndex) + "/" +
           std::to_string(r.TgtIndex) + ":" + std::to_string(r.OriginalSrcIndex) + "/" +
           std::to_string(r.OriginalTgtIndex);
  }
  return out;
}

TEST(ValueListDiffTest, PairsByValueWhateverTheOrder) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<std::string, std::string>> Pairs;
    bool CaseSensitive;
    std::string Expected;
  };
  // With source a, q, b and target a, b, r, the value b matches at 2/1. That leaves q at source 1
  // and r at target 2; the positions differ, so they become A and D instead of one M. Name and
  // FullName both stand at 1 and do become M. A deletion repeats the target position in both
  // original fields, as in D:-1/2:2/2.
  const TCase cases[] = {
      {"a renamed column and a new one",
       {{"Id", "Id"}, {"Name", "FullName"}, {"X", ""}}, false,
       "N:0/0:0/0 M:1/1:1/1 A:2/-1:2/-1"},
      {"a swap is no change", {{"a", "b"}, {"b", "a"}}, false, "N:0/1:0/1 N:1/0:1/0"},
      {"case ignored", {{"ID", "id"}}, false, "N:0/0:0/0"},
      {"case kept", {{"ID", "id"}}, true, "M:0/0:0/0"},
      {"different positions stay apart", {{"a", "a"}, {"q", "b"}, {"b", "r"}}, false,
       "N:0/0:0/0 A:1/-1:1/-1 N:2/1:2/1 D:-1/2:2/2"},
      {"empty values take no position", {{"a", ""}, {"", ""}, {"b", "b"}}, false,
       "A:0/-1:0/-1 N:1/0:1/0"},
      {"only the target", {{"", "x"}}, false, "D:-1/0:0/0"},
      {"bytes that are no text stay apart", {{"\xff", "\xfe"}, {"a", "a"}}, false,
       "M:0/0:0/0 N:1/1:1/1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNewDiff diff;
    // Set before the items go in; these cases do not show what a later change would do to values
    // already added.
    diff.SetCaseSensitive(c.CaseSensitive);
    for (const auto& [src, tgt] : c.Pairs)
      diff.AddItem(src, tgt);
    ASSERT_TRUE(diff.Execute());
    EXPECT_EQ(Describe(diff.Compares), c.Expected);
  }
}

TEST(ValueListDiffTest, SecondExecuteReplacesTheResult) {
  TNewDiff diff;
  diff.AddItem("Id", "Id");
  diff.AddItem("Name", "FullName");
  ASSERT_TRUE(diff.Execute());
  const std::string first = Describe(diff.Compares);
  ASSERT_TRUE(diff.Execute());
  EXPECT_EQ(Describe(diff.Compares), first);
  // Two pairs give two results; an Execute that appended to the old ones would leave four.
  EXPECT_EQ(diff.Count(), 2);
}

TEST(ValueListDiffTest, ArrayFormTakesExactlyTwoValues) {
  TNewDiff diff;
  diff.AddItem({"a", "b"});
  EXPECT_EQ(diff.SrcHash().size(), 1u);
  // Caught by hand because the exact message is checked as well as the exception type.
  try {
    diff.AddItem(std::vector<std::string>{"a"});
    FAIL() << "one value accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Cannot insert more or less than 2 items into NewDiff");
  }
}

TEST(ValueListDiffTest, ChangeListsLineUpBothSides) {
  const TStringList src{"Id", "Name", "X"};
  const TStringList tgt{"Id", "FullName"};
  for (const bool zero_offset : {true, false}) {
    SCOPED_TRACE(zero_offset ? "0-based" : "1-based");
    TNewDiff diff;
    diff.SetZeroOffset(zero_offset);
    diff.AddItem("Id", "Id");
    diff.AddItem("Name", "FullName");
    diff.AddItem("X", "");
    ASSERT_TRUE(diff.Execute());
    TStringList left, right;
    diff.FillChangesLists(src, left, tgt, right);
    EXPECT_EQ(left.ToVector(), (std::vector<std::string>{"Id", "Name", "X"}));
    // X has no target value, so an empty line faces it and both sides keep three lines, whichever
    // offset is used.
    EXPECT_EQ(right.ToVector(), (std::vector<std::string>{"Id", "FullName", ""}));
  }
}

TEST(ValueListDiffTest, ListsCarryTheirLineNumbers) {
  const TStringList src{"b", "a", "c"};
  const TStringList tgt{"a", "b"};
  TNewDiff diff;
  diff.AddLists(src, tgt);
  EXPECT_TRUE(diff.FHasOriginal);
  ASSERT_TRUE(diff.Execute());
  EXPECT_EQ(Describe(diff.Compares), "N:0/1:0/1 N:1/0:1/0 A:2/-1:2/-1");
}

} // namespace
} // namespace orv
