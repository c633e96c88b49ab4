// The project editor's rules as tables: name checks against the project list, the
// data-compare settings line, the project card's box and the name map as include lists.

#include "model/map_list.h"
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

TEST(EditProjectRulesTest, MapIncludeListKeepsTheNamesCaseAndDoublesQuotes) {
  TMapList map;
  auto add = [&map](const char* Source, const char* Target) {
    TMapItem* item = map.Add();
    item->SetSourceName(Source);
    item->SetTargetName(Target);
    return item;
  };
  add("Sales", "sales");
  add("O'Brien", "ob");
  add("", "orphan");              // a new source side is left out of the source list
  add("bad", "x")->SourceFailed = true;
  EXPECT_EQ(MapIncludeList(map, false), "'Sales','O''Brien'");
  EXPECT_EQ(MapIncludeList(map, true), "'sales','ob','orphan','x'");
  EXPECT_EQ(map.SchemaMapList(TMapSide::msSource), "SALES,O'BRIEN") << "the map's own list stays as it was";
}

} // namespace
} // namespace orv::ui
