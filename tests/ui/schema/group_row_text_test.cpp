// The group rows' texts, pictures and counters by grouping, filtered children and checks.

#include "ui/schema/compare_rows.h"
#include "ui/schema/group_row_text.h"

#include <gtest/gtest.h>

#include <string>

namespace orv {
namespace {

// Sets Children to Total, so any filtering in these tests comes from the separate counts: 5 in the
// group and 4 in the counts means one child filtered away.
TResultGroup MakeGroup(int Type, int ID, const std::string& Name, int Total, bool NotSupported = false) {
  TResultGroup group;
  group.GroupType = Type;
  group.GroupID = ID;
  group.GroupName = Name;
  group.Total = Total;
  group.Children = Total;
  group.NotSupported = NotSupported;
  group.GroupObjectType = 0;
  return group;
}

TEST(GroupRowTextTest, TheSelectionTextCountsTheDifferingChildren) {
  struct Case {
    // In order: children left by the filter, selected, differing, and the total. {5, 1, 3, 5}
    // reads "1 Selected of 3" because the selection is measured against the 3 that differ, not the
    // 5.
    TGroupChildCounts Counts;
    std::string Expected;
  } cases[] = {
      {{5, 3, 3, 5}, "(All 3 Selected)"},
      {{5, 0, 3, 5}, "(None Selected of 3)"},
      {{5, 1, 3, 5}, "(1 Selected of 3)"},
      {{5, 0, 0, 5}, ""},
      {{0, 0, 0, 0}, "No Objects"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    EXPECT_EQ(c.Expected, GroupSelectionText(c.Counts));
  }
}

TEST(GroupRowTextTest, TheTextNamesTheFilteredChildrenByGrouping) {
  struct Case {
    TResultGroup Group;
    TGroupChildCounts Counts;
    std::string Text;
    // Type 0 puts the filter note before the selection text, type 1 wraps both in one pair of
    // brackets. The note counts total minus remaining, 4 - 2 = 2, and 1 takes the singular
    // "object".
    bool Glyphs, Counters;
  } cases[] = {
      {MakeGroup(0, 0, "Tables", 5), {5, 3, 3, 5}, "5 Tables (All 3 Selected)", true, true},
      {MakeGroup(0, 0, "Tables", 5), {4, 3, 3, 5}, "5 Tables - Filtered 1 object (All 3 Selected)", true, true},
      // Every child filtered away and none differs: no selection text.
      {MakeGroup(0, 0, "Tables", 5), {0, 0, 0, 5}, "5 Tables - Filtered 5 objects", true, true},
      {MakeGroup(1, 1, "Different", 4), {2, 1, 4, 4}, "4 Different (Filtered 2 objects: (1 Selected of 4))", true,
       false},
      {MakeGroup(1, 3, "Same", 2), {2, 0, 0, 2}, "2 Same", false, false},
      {MakeGroup(1, 4, "Not Supported", 1), {1, 0, 1, 1}, "1 Not Supported (None Selected of 1)", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const TGroupRowLook look = GroupRowLook(c.Group, c.Counts);
    EXPECT_EQ(c.Text, look.Text);
    EXPECT_EQ(c.Glyphs, look.CheckGlyphs);
    EXPECT_EQ(c.Counters, look.Counters);
  }
}

TEST(GroupRowTextTest, AGroupTheSchemaCannotScriptShowsOnlyItsChildrenCount) {
  const TGroupRowLook look = GroupRowLook(MakeGroup(0, 0, "Not Supported Objects", 3, true), {3, 0, 3, 3});
  EXPECT_FALSE(look.CheckGlyphs);
  EXPECT_FALSE(look.Counters);
  // The count carries a leading space, which is part of the expected text.
  EXPECT_EQ(" 3", look.SumText);
  EXPECT_TRUE(look.SmallImage);
  EXPECT_EQ(23, look.Image);
  // By difference, the picture follows the kind: not in target, different, not in source, same.
  const int expected[] = {2, 3, 1, 0, 23};
  // The group's ID indexes the table, so ID 0 expects picture 2; ID 4 shares picture 23 with the
  // unsupported group above.
  for (int id = 0; id < 5; ++id)
    EXPECT_EQ(expected[id], GroupRowLook(MakeGroup(1, id, "g", 1), {1, 0, 1, 1}).Image);
}

} // namespace
} // namespace orv
