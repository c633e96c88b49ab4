#include "project_test_support.h"

#include "project/layouts.h"
#include "project/project_list.h"

#include "model/filter_list.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

using test::ReadBytes;
using test::WriteBytes;

std::vector<std::string> Names(const TProjectList& L) {
  std::vector<std::string> out;
  for (int i = 0; i < L.Count(); ++i)
    out.push_back(L.GetItem(i)->ProjectName);
  return out;
}

TEST(ProjectListTest, AddGivesANewIDAndTheNextUntitledName) {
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
  EXPECT_EQ(next->ID, 5) << "above every ID given (4 went to the third entry before it took 1), "
                            "not the gap at 2";
  EXPECT_EQ(next->ProjectName, "Untitled 6");
}

// Layouts and history items refer to projects by ID: a new project must never take over the ID
// of one that was deleted, not even of the last one.
TEST(ProjectListTest, IDsOfDeletedProjectsAreNeverGivenAgain) {
  TProjectList list;
  for (int i = 0; i < 3; ++i)
    list.Add();
  list.Delete(2);
  list.Delete(1);
  EXPECT_EQ(list.Add()->ID, 3);
  while (list.Count() > 0)
    list.Delete(0);
  EXPECT_EQ(list.NextID(), 4);
  list.RaiseNextID(2);
  EXPECT_EQ(list.Add()->ID, 4) << "the mark is never lowered";
}

// An entry without an ID (a hand-edited or very old list) gets a fresh one; the others keep
// theirs, or their layouts and history would pass to other projects.
TEST(ProjectListTest, OnlyEntriesWithoutAnIDAreNumbered) {
  TProjectList list;
  TProjectGroups groups;
  groups.Add()->GroupID = 0;
  for (int32_t id : {5, -1, 9, -1})
    list.Add()->ID = id;
  list.RaiseNextID(12);
  list.SetActiveGroups(groups);
  std::vector<int32_t> ids;
  for (int i = 0; i < list.Count(); ++i)
    ids.push_back(list.GetItem(i)->ID);
  EXPECT_EQ(ids, (std::vector<int32_t>{5, 12, 9, 13}));
}

// An ID at the top of the range (only a hand-edited file holds one) fills the list; it never
// wraps to a negative ID or one that is in use.
TEST(ProjectListTest, TheLargestIDFillsTheListInsteadOfWrapping) {
  TProjectList list;
  list.Add()->ID = INT32_MAX;
  EXPECT_EQ(list.NextID(), INT32_MAX);
  EXPECT_THROW(list.Add(), std::runtime_error);
  EXPECT_EQ(list.Count(), 1);
  TProjectList marked;
  marked.RaisePastID(INT32_MAX);
  EXPECT_EQ(marked.NextID(), INT32_MAX);
}

TEST(ProjectListTest, NamesThatGiveOneFileNameAreRefused) {
  TProjectList list;
  TProjectListItem* orders = list.Add();
  orders->ProjectName = "orders";
  TProjectListItem* other = list.Add();
  struct TCase {
    const char* Name;
    const char* Clash; // empty: allowed
  } cases[] = {
      {"ORDERS", "A project named \"orders\" is already in the project list"},
      {"ord/ers", "The project name \"ord/ers\" gives the same file name \"orders.xlp\" as the "
                  "project \"orders\"; choose another name"},
      {"Orders?", "The project name \"Orders?\" gives the same file name \"Orders.xlp\" as the "
                  "project \"orders\"; choose another name"},
      {" orders ", "The project name \" orders \" gives the same file name \"orders.xlp\" as the "
                   "project \"orders\"; choose another name"},
      {"orders 2", ""},
      {"order.s", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(other->ProjectNameClash(c.Name), c.Clash);
    EXPECT_EQ(other->AllowProjectName(c.Name), std::string(c.Clash).empty());
  }
  EXPECT_TRUE(orders->AllowProjectName("ORD/ERS")) << "an entry never clashes with itself";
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

class ProjectFileDeleteTest : public test::TProjectFolderTest {};

// The project file named by a list entry comes from the list file, which anyone can edit: the
// user's delete only ever removes a regular project file inside the project folder, never
// another file, never through a link, and says why it refused.
TEST_F(ProjectFileDeleteTest, DeletingAnEntryRemovesOnlyAProjectFileOfTheProjectFolder) {
  namespace fs = std::filesystem;
  const fs::path projects(FProjects);
  const fs::path outside = FHome.Root() / "outside";
  fs::create_directories(outside);
  fs::create_directories(projects / "sub");
  WriteBytes(projects / "keep.txt", "important");
  WriteBytes(projects / "p.xlp", "project");
  WriteBytes(projects / "sub" / "q.xlp", "project");
  WriteBytes(projects / "temp.xlp", "project");
  WriteBytes(outside / "o.xlp", "someone else's");
  fs::create_symlink(projects / "keep.txt", projects / "link.xlp");
  fs::create_directory_symlink(outside, projects / "linked_dir");

  struct TCase {
    std::string File;
    bool Temporary;
    bool Deleted;
    const char* Refusal; // a part of the message; empty: none
  } cases[] = {
      {FProjects + "p.xlp", false, true, ""},
      {FProjects + "sub/q.xlp", false, true, ""},
      {FProjects + "missing.xlp", false, false, ""},
      {FProjects + "temp.xlp", /*Temporary=*/true, false, ""},
      {FProjects + "keep.txt", false, false, "is not a project file (.xlp)"},
      {FProjects + "link.xlp", false, false, "it is a link"},
      {(outside / "o.xlp").string(), false, false, "lies outside the project folder"},
      {FProjects + "linked_dir/o.xlp", false, false, "lies outside the project folder"},
      {FProjects + "sub/../../outside/o.xlp", false, false, "lies outside the project folder"},
  };
  TProjectList list(FManager.get());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    const bool existed = fs::exists(fs::symlink_status(c.File));
    TProjectListItem* e = list.Add();
    e->ProjectFilename = c.File;
    e->IsTemporary = c.Temporary;
    e->AlsoRemoveFile = true;
    const std::string refusal = list.Delete(list.Count() - 1);
    EXPECT_EQ(list.Count(), 0) << "the entry goes in every case";
    EXPECT_EQ(fs::exists(fs::symlink_status(c.File)), existed && !c.Deleted);
    if (*c.Refusal == 0) {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_NE(refusal.find(c.Refusal), std::string::npos) << refusal;
      EXPECT_NE(refusal.find(c.File), std::string::npos) << "names the file: " << refusal;
    }
  }
  EXPECT_EQ(ReadBytes(projects / "keep.txt"), "important");
  EXPECT_EQ(ReadBytes(outside / "o.xlp"), "someone else's");

  // Without the preference or the entry asking, a delete keeps the file.
  TProjectListItem* kept = list.Add();
  kept->ProjectFilename = FProjects + "temp.xlp";
  EXPECT_EQ(list.Delete(0), "");
  EXPECT_TRUE(fs::exists(projects / "temp.xlp"));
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
