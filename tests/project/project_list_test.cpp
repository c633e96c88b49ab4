#include "project_test_support.h"

#include "project/layouts.h"
#include "project/project_list.h"

#include "model/filter_list.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::WriteBytes;

std::vector<std::string> Names(const TProjectList& L) {
  std::vector<std::string> out;
  for (int i = 0; i < L.Count(); ++i)
    out.push_back(L.GetItem(i)->ProjectName);
  return out;
}

TEST(ProjectListTest, AddGivesTheSmallestFreeIDAndTheNextUntitledName) {
  TProjectList list;
  TProjectListItem* first = list.Add();
  EXPECT_EQ(first->ID, 0);
  EXPECT_EQ(first->ProjectName, "Untitled 1");
  EXPECT_TRUE(first->IsNew);
  list.Add()->ID = 3;
  list.GetItem(1)->ProjectName = "UNTITLED 5";
  list.Add()->ProjectName = "Untitled five";
  list.GetItem(2)->ID = 1;
  TProjectListItem* next = list.Add();
  EXPECT_EQ(next->ID, 2);
  EXPECT_EQ(next->ProjectName, "Untitled 6");
  next->ProjectName = "orders";
  EXPECT_FALSE(first->AllowProjectName("ORDERS"));
  EXPECT_TRUE(next->AllowProjectName("ORDERS"));
}

TEST(ProjectListTest, DuplicateNamesSkipFilesThatExist) {
  test::TTempFolder dir;
  const std::string org = (dir / "Sales.xlp").string();
  TProjectListItem item;
  EXPECT_EQ(item.CreateDupName("Sales", org), "Sales_Copy");
  WriteBytes(dir / "Sales_Copy.xlp", "x");
  EXPECT_EQ(item.CreateDupName("Sales", org), "Sales_Copy2");
  EXPECT_EQ(item.CreateDupName("Sales_Copy3", org), "Sales_Copy2");
  EXPECT_EQ(item.CreateDupName("Sales_Copy12", org), "Sales_Copy12_Copy");
  for (int i = 2; i <= 97; ++i)
    WriteBytes(dir / ("Sales_Copy" + std::to_string(i) + ".xlp"), "x");
  EXPECT_EQ(item.CreateDupName("Sales", org), "");
}

TEST(ProjectListTest, SortStylesKeepFavouritesFirst) {
  TProjectList list;
  struct TEntry {
    const char* Name;
    int Group, Favourite;
    double LastRun;
  };
  for (const TEntry& e : std::vector<TEntry>{
           {"b", 1, 0, 10}, {"a", 1, 0, 20}, {"z", 1, 1, 5}, {"c", 2, 0, 0}, {"d", 2, 0, 30}}) {
    TProjectListItem* item = list.Add();
    item->ProjectName = e.Name;
    item->ProjectGroupID = e.Group;
    item->Favourite = e.Favourite;
    item->LastRun = e.LastRun;
  }
  list.Loaded();
  struct TCase {
    TSortStyle Style;
    bool Ascending;
    std::vector<std::string> Expected;
  };
  const std::vector<TCase> cases = {
      {TSortStyle::ssProjectName, true, {"z", "a", "b", "c", "d"}},
      {TSortStyle::ssProjectName, false, {"z", "d", "c", "b", "a"}},
      {TSortStyle::ssGroupName, false, {"d", "c", "z", "b", "a"}},
      {TSortStyle::ssGroupRunDate, false, {"z", "a", "b", "c", "d"}}, // never run sorts as now
      {TSortStyle::ssRunDate, true, {"z", "b", "a", "d", "c"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(EnumName(c.Style) + (c.Ascending ? " up" : " down"));
    list.Sort(c.Style, c.Ascending);
    EXPECT_EQ(Names(list), c.Expected);
  }
}

TEST(ProjectListTest, FavouritesGroupsAndServers) {
  TProjectList list;
  for (int i = 0; i < 3; ++i)
    list.Add()->Favourite = i + 1;
  list.ClearFavourite(1);
  EXPECT_EQ(list.GetItem(0)->Favourite, 1);
  EXPECT_EQ(list.GetItem(1)->Favourite, 0);
  EXPECT_EQ(list.GetItem(2)->Favourite, 2);
  list.MakeFavourite(1);
  EXPECT_EQ(list.GetItem(1)->Favourite, 3);

  TProjectGroups groups;
  TProjectList grouped;
  grouped.Add()->ProjectGroupID = 0;
  grouped.Add()->ProjectGroupID = 4;
  TProjectGroup* zero = groups.Add();
  zero->GroupID = 0;
  grouped.SetActiveGroups(groups);
  ASSERT_EQ(groups.Count(), 2);
  EXPECT_EQ(groups.GetItem(1)->GroupID, 4);
  EXPECT_EQ(groups.GetItem(1)->GroupName, "Unknown Group 2");
  EXPECT_EQ(groups.ActiveCount(), 2);

  TServerList servers;
  TServerListItem* s = servers.Add();
  s->ServerName = "Host";
  s->DatabaseName = "a";
  EXPECT_EQ(servers.AddDB(0, "A"), s) << "same database, other case";
  TServerListItem* made = servers.AddDB(0, "b");
  EXPECT_EQ(servers.Count(), 2);
  EXPECT_EQ(servers.GetItem(0), made);
  EXPECT_EQ(made->ServerName, "Host");
  EXPECT_EQ(servers.AddDB(5, "c"), nullptr);
}

TEST(ProjectListTest, EntryTextsAndScriptViewerSettings) {
  TProjectListItem item;
  item.SetSource("srv:db");
  EXPECT_EQ(item.ShortSource(), "db");
  item.SetSource("");
  EXPECT_EQ(item.ShortSource(), "db") << "an empty value leaves the short text";
  EXPECT_EQ(item.ScriptFontSize(), 9);
  item.SetScriptFontSize(12);
  EXPECT_EQ(item.ScriptDisplayCfg, "12");
  item.ScriptDisplayCfg = "12Y Y";
  EXPECT_TRUE(item.Script_ShowSpecial());
  EXPECT_TRUE(item.Script_Whole());
  EXPECT_FALSE(item.Script_RegEx());
  item.SourceType = TConnectType::ctSnapshot;
  EXPECT_FALSE(item.AskSrcPassword());
  EXPECT_TRUE(item.HasSourcePassword());
  item.ProjectType = TProjectType::ptHelpBuilder;
  EXPECT_EQ(item.ProjectTypeText(), "Help Builder");
  item.SetLastSaved(1.5);
  EXPECT_TRUE(item.Saved());
  EXPECT_FALSE(item.IsNew);
}

// The project file named by a list entry comes from the list file: deleting an entry only ever
// removes a regular project file, never another file and never through a link.
TEST(ProjectListTest, DeletingAnEntryRemovesOnlyItsProjectFile) {
  test::TTempFolder dir;
  WriteBytes(dir / "keep.txt", "important");
  WriteBytes(dir / "p.xlp", "project");
  std::filesystem::create_symlink(dir / "keep.txt", dir / "link.xlp");
  TProjectList list;
  for (const char* name : {"keep.txt", "link.xlp", "p.xlp"}) {
    TProjectListItem* e = list.Add();
    e->ProjectFilename = (dir / name).string();
    e->AlsoRemoveFile = true;
  }
  while (list.Count() > 0)
    list.Delete(0);
  EXPECT_TRUE(std::filesystem::exists(dir / "keep.txt"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.xlp"));
  EXPECT_FALSE(std::filesystem::exists(dir / "p.xlp"));
}

TEST(LayoutsTest, ProjectLayoutsDefaultsAndLooks) {
  TCompareLayouts layouts;
  TCompareLayout* fresh = layouts.GetProjectLayout(7);
  EXPECT_TRUE(fresh->IsNew);
  EXPECT_EQ(fresh->ColumnsOrder, "0123465");
  EXPECT_EQ(fresh->DCOptionsText, "0000");
  fresh->FontSize = 14;
  fresh->ResultsSort = -3;
  fresh->ColumnsWidths = "10,20,";
  layouts.MakeAsDefault(0);
  layouts.MakeAsDefault(0);
  int defaults = 0;
  for (int i = 0; i < layouts.Count(); ++i)
    defaults += layouts.GetItem(i)->LayoutID == kDefaultLayoutID ? 1 : 0;
  EXPECT_EQ(defaults, 1);
  TCompareLayout* copy = layouts.GetProjectLayout(8);
  EXPECT_EQ(copy->FontSize, 14);
  EXPECT_EQ(copy->ResultsSort, -3);
  EXPECT_EQ(copy->ColumnsWidths, "") << "widths are the project's own";
  EXPECT_EQ(layouts.GetProjectLayout(7), fresh);
  EXPECT_FALSE(fresh->IsNew);

  TCompareLayout l;
  l.ServerType = 3;
  l.AutoSave = false;
  l.RevertToV5Look();
  EXPECT_EQ(l.ServerType, 3);
  EXPECT_FALSE(l.AutoSave);
  EXPECT_EQ(l.ColumnsAlign, "LLLCCLL");
  l.DCOptionsText.clear();
  l.SetDCOptions(4, true);
  EXPECT_EQ(l.DCOptionsText, "0001");
  EXPECT_FALSE(l.GetDCOptions(5));
}

} // namespace
} // namespace orv
