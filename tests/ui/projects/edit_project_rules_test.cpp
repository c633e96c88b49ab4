// The project editor's rules as tables: name checks against the project list, the
// data-compare settings line, the project card's box and the connection card's layout.

#include "project/project_list.h"
#include "ui/projects/edit_project_rules.h"

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

TEST(EditProjectRulesTest, TypedNamesAreCheckedByNameAndByTheFileNameTheyGive) {
  TProjectList list;
  for (const char* name : {"A", "Sales", "Sales_1", "Orders"})
    list.Add()->ProjectName = name;
  TProjectListItem* own = list.Add();
  own->ProjectName = "Mine";
  struct Case {
    std::string Edit;
    bool Ok;
    std::string Name;
    std::string EditAfter;
    std::string Error;
  };
  const Case cases[] = {
      {"Mine", true, "Mine", "Mine", ""},
      {"Fresh", true, "Fresh", "Fresh", ""},
      {"sales", false, "sales_2", "sales_2", kNameAdjusted}, // case ignored, _1 is taken
      {"ORDERS", false, "ORDERS_1", "ORDERS_1", kNameAdjusted},
      // "A?" gives the file name of "A": the variant's file is free.
      {"A?", false, "A?_1", "A?_1", kNameAdjusted},
      {"   ", false, "Mine", "Mine", kNameNeedsAlphanumeric},
      {"", false, "Mine", "Mine", kNameNeedsAlphanumeric},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Edit);
    const TNameCheck check = CheckProjectName(c.Edit, "Mine", own);
    EXPECT_EQ(check.Ok, c.Ok);
    EXPECT_EQ(check.ProjectName, c.Name);
    EXPECT_EQ(check.EditText, c.EditAfter);
    EXPECT_EQ(check.ErrorLine, c.Error);
  }
  // A project without a name takes its entry's name back.
  EXPECT_EQ(CheckProjectName(" ", "", own).ProjectName, "Mine");
}

TEST(EditProjectRulesTest, AllTwentyVariantsTakenStoresNothing) {
  TProjectList list;
  list.Add()->ProjectName = "X";
  for (int i = 1; i <= 20; ++i)
    list.Add()->ProjectName = "X_" + std::to_string(i);
  TProjectListItem* own = list.Add();
  own->ProjectName = "Mine";
  const TNameCheck check = CheckProjectName("X", "Mine", own);
  EXPECT_FALSE(check.Ok);
  EXPECT_EQ(check.ProjectName, "Mine");
  EXPECT_EQ(check.ErrorLine, kNameNotStored);
}

TEST(EditProjectRulesTest, DataCompareLineByUpdateMode) {
  struct Case {
    int32_t Mode;
    bool NewTables, NewCols, NTS;
    std::string Text;
  };
  const std::string p = "Data Compare Project is set to ";
  const Case cases[] = {
      {1, false, false, false, p + "Adaptive"},
      {2, true, true, true, p + "Persistent"},
      {3, true, true, false, p + "Semi-Adaptive with any Table && Columns schema changes auto updated"},
      {3, true, false, true, p + "Semi-Adaptive with any Column schema changes auto updated"},
      {3, false, true, true, p + "Semi-Adaptive with never seen Tables/Columns auto added"},
      {3, false, true, false, p + "Semi-Adaptive with  All available Columns auto added to project"},
      {3, false, false, false, p + "Semi-Adaptive"},
      {0, true, true, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    const TDCInfo info = DCInfoText(c.Mode, c.NewTables, c.NewCols, c.NTS);
    EXPECT_EQ(info.Text, c.Text);
    EXPECT_EQ(info.Hint.empty(), c.Mode < 1 || c.Mode > 3);
  }
}

TEST(EditProjectRulesTest, ProjectCardWidthHeightAndPlace) {
  struct Case {
    int W, H;
    int Width, Height, Left, Top;
  };
  const Case cases[] = {
      {900, 700, 884, 665, 8, 20},      {1200, 563, 1140, 534, 30, 2},
      {1700, 1000, 1445, 990, 127, 20}, {1800, 900, 1350, 855, 225, 20},
      {2400, 1200, 1200, 990, 600, 20}, {1599, 564, 1519, 535, 40, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.W);
    const TProjectBox box = ProjectCardBox(c.W, c.H);
    EXPECT_EQ(box.Width, c.Width);
    EXPECT_EQ(box.Height, c.Height);
    EXPECT_EQ(box.Left, c.Left);
    EXPECT_EQ(box.Top, c.Top);
  }
}

TEST(EditProjectRulesTest, ConnectionCardPanelsAndBars) {
  struct Case {
    const char* Name;
    TDataSourceInput In;
    TDataSourceLayout Out;
  };
  const Case cases[] = {
      // Two panels at CW = 1000: gap 4, Trunc(500 × 0.98) - 4 = 486 each.
      {"two at 1000", {1000, 600, 400, 46, 300, 300, true, false, false},
       {15, 486, 400, 10, 508, 424, false, 0, 0, 0}},
      // The frame's minimum width wins over the share.
      {"minimum width", {1000, 600, 400, 46, 520, 300, true, false, false},
       {15, 520, 400, -24, 508, 424, false, 0, 0, 0}},
      {"one at 1500", {1500, 700, 400, 46, 0, 0, false, false, false},
       {25, 1350, 400, 75, 0, 434, false, 0, 0, 0}},
      // Too low for panel and bar: top 3, the gap shrinks and the panel with it.
      {"cramped", {1000, 420, 400, 46, 0, 0, false, false, false},
       {3, 960, 369, 20, 0, 374, false, 0, 0, 0}},
      // A data comparison shows its line under the bars when there is room.
      {"data line", {1000, 700, 400, 46, 0, 0, true, true, false},
       {25, 486, 400, 10, 508, 434, true, 490, 500, 250}},
      {"data line ignored", {1000, 700, 400, 46, 0, 0, true, true, true},
       {25, 486, 400, 10, 508, 434, false, 490, 500, 250}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TDataSourceLayout out = DataSourceLayout(c.In);
    EXPECT_EQ(out.Top, c.Out.Top);
    EXPECT_EQ(out.Width, c.Out.Width);
    EXPECT_EQ(out.Height, c.Out.Height);
    EXPECT_EQ(out.SourceLeft, c.Out.SourceLeft);
    if (c.In.TwoPanels)
      EXPECT_EQ(out.TargetLeft, c.Out.TargetLeft);
    EXPECT_EQ(out.BarTop, c.Out.BarTop);
    EXPECT_EQ(out.DCVisible, c.Out.DCVisible);
    if (c.In.DataCompare) {
      EXPECT_EQ(out.DCTop, c.Out.DCTop);
      EXPECT_EQ(out.DCWidth, c.Out.DCWidth);
      EXPECT_EQ(out.DCLeft, c.Out.DCLeft);
    }
  }
}

} // namespace
} // namespace orv::ui
