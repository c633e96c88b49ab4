/*
 * Exercises the project list and the objects kept around it: project groups, servers, history
 * items, and compare and view layouts. Many tests build a list in memory with Add, which hands
 * back a pointer to an entry of the list, change its fields directly and then call the operation
 * under test. Tests that need preferences or project files derive from a project-folder fixture,
 * and the deletion test checks the disk as well as the returned message. IDs tie the parts
 * together, so several tests check when an ID is given, kept or refused.
 */
#include "project_test_support.h"

#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/history_list.h"
#include "project/layouts.h"
#include "project/options.h"
#include "project/project_groups.h"
#include "project/project_list.h"

#include "model/connection.h"
#include "model/filter_list.h"
#include "model/on_completion.h"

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
  // The untitled number is read without regard to case, so this counts as 5 and the next name gets
  // 6. "Untitled five" holds no number and does not count.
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
  // The entries hold IDs 0, 1 and 2. Deletes go by index, highest first so that both indexes stay
  // valid, and the next Add gives 3 instead of reusing 1.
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
  // Raising the mark to 12 first fixes the numbers handed out: the two -1 entries become 12 and 13
  // in list order, while 5 and 9 stay.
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
  // One above the largest ID would overflow, so NextID stops at INT32_MAX. Add then has no unused
  // ID to give and throws without leaving an extra entry in the list.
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
  // A clash has two forms: the same name apart from case, or different names that give one file
  // name. The slash, the question mark and outer spaces drop out of a file name, so "ord/ers"
  // becomes orders.xlp; the dot stays, so "order.s" is allowed.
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

// CreateDupName picks the first free name in the folder of the given file: _Copy, then _Copy2 and
// so on. A _Copy suffix with one character after it is dropped first, so "Sales_Copy3" starts
// again from "Sales"; with two characters, as in "Sales_Copy12", the whole name is the base.
TEST(ProjectListTest, DuplicateNamesSkipFilesThatExist) {
  test::TTempFolder dir;
  const std::string org = (dir / "Sales.xlp").string();
  TProjectListItem item;
  EXPECT_EQ(item.CreateDupName("Sales", org), "Sales_Copy");
  WriteBytes(dir / "Sales_Copy.xlp", "x");
  EXPECT_EQ(item.CreateDupName("Sales", org), "Sales_Copy2");
  EXPECT_EQ(item.CreateDupName("Sales_Copy3", org), "Sales_Copy2");
  EXPECT_EQ(item.CreateDupName("Sales_Copy12", org), "Sales_Copy12_Copy");
  // One character after the suffix, counted as a character and not as its two bytes.
  EXPECT_EQ(item.CreateDupName("Sales_Copy\xC3\xA9", org), "Sales_Copy2");
  EXPECT_EQ(item.CreateDupName("Sales_Copy\xC3\xA9\xC3\xA9", org), "Sales_Copy\xC3\xA9\xC3\xA9_Copy");
  // With Sales_Copy and Sales_Copy2 to Sales_Copy97 on disk the search gives up, and the caller
  // has to be ready for an empty name.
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
  // Descending order does not move favourites to the end: z leads the list or its group in both
  // directions. ssGroupName down also reverses the groups, so group 2 comes first; ssGroupRunDate
  // down keeps group 1 first and reverses the dates within it, 20 before 10. c has a LastRun of 0
  // and so sorts as the latest.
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
  // Favourites are ranks without gaps, and 0 means none. Clearing the entry at index 1 moves rank
  // 3 down to 2, so making it a favourite again appends it as 3.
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
  // A group ID used by an entry but absent from the groups gets a group made for it. ID 4 is
  // missing, so a second group appears; the 2 in its name is not the ID.
  grouped.SetActiveGroups(groups);
  ASSERT_EQ(groups.Count(), 2);
  EXPECT_EQ(groups.GetItem(1)->GroupID, 4);
  EXPECT_EQ(groups.GetItem(1)->GroupName, "Unknown Group 2");
  EXPECT_EQ(groups.ActiveCount(), 2);
  // The editor's group choice offers each name with the GroupID that choosing it gives.
  zero->GroupName = "General";
  std::vector<TGroupChoice> choices{{"kept", 9}};
  groups.ListSet(&choices);
  EXPECT_EQ(choices, (std::vector<TGroupChoice>{{"kept", 9}, {"General", 0}, {"Unknown Group 2", 4}}));
  groups.ListSet(nullptr);

  TServerList servers;
  TServerListItem* s = servers.Add();
  s->ServerName = "Host";
  s->DatabaseName = "a";
  // AddDB takes the index of an item whose server name is reused. A database already listed for
  // that server returns the existing item; a new one goes ahead of it, so index 0 then holds "b".
  // Index 5 is out of range and gives null.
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
  // The text is a two-digit font size followed by one-character flags, where Y means on and a
  // blank means off.
  item.ScriptDisplayCfg = "12Y Y";
  EXPECT_TRUE(item.Script_ShowSpecial());
  EXPECT_TRUE(item.Script_Whole());
  EXPECT_FALSE(item.Script_RegEx());
  // A snapshot counts as having its password although none was set, so there is nothing to ask
  // for.
  item.SourceType = TConnectType::ctSnapshot;
  EXPECT_FALSE(item.AskSrcPassword());
  EXPECT_TRUE(item.HasSourcePassword());
  item.ProjectType = TProjectType::ptHelpBuilder;
  EXPECT_EQ(item.ProjectTypeText(), "Help Builder");
  item.SetLastSaved(1.5);
  EXPECT_TRUE(item.Saved());
  EXPECT_FALSE(item.IsNew);
}

class ProjectListEntryTest : public test::TProjectFolderTest {};

// What the list shows of a project comes from the loaded project: its sides, passwords and, for
// a data compare project, the data script's auto-delete default.
TEST_F(ProjectListEntryTest, AProjectsDataReachesItsEntry) {
  TDataCompareProject project(nullptr, Prefs());
  project.SetProjectName("Orders");
  project.SetSourceType("TMySQLConnection");
  project.SourceConnection()->SetServerName("src");
  project.SourceConnection()->SetDatabase("a");
  project.SourceConnection()->SetPassword("p1");
  project.SetTargetType("TMySQLConnection");
  project.TargetConnection()->SetServerName("tgt");
  project.TargetConnection()->SetPassword("p2");
  project.TargetConnection()->SetSavePassword(true);
  project.CreateOptions();
  ASSERT_NE(project.Options()->GetDataScriptOptions(), nullptr);
  project.Options()->GetDataScriptOptions()->Default_AutoDelete = false;

  TProjectList list;
  TProjectListItem* entry = list.Add();
  // Assigning copies the display name, type and password of each connection. SetSavePassword was
  // called for the target alone, so the entry still has to ask for the source password although it
  // holds "p1".
  entry->AssignProjectData(&project);
  EXPECT_EQ(entry->ProjectName, "Orders");
  EXPECT_EQ(entry->ProjectFilename, project.FullFileName());
  EXPECT_EQ(entry->ProjectType, TProjectType::ptDataCompare);
  EXPECT_EQ(entry->Source(), project.SourceConnection()->DisplayName());
  EXPECT_EQ(entry->SourceType, TConnectType::ctMySQL);
  EXPECT_EQ(entry->Target(), project.TargetConnection()->DisplayName());
  EXPECT_EQ(entry->SourcePassword, "p1");
  EXPECT_EQ(entry->TargetPassword, "p2");
  EXPECT_TRUE(entry->AskSrcPassword()) << "the source password is not saved";
  EXPECT_FALSE(entry->AskTgtPassword()) << "the target password is saved";
  EXPECT_FALSE(entry->AutoDeleteDS);
  EXPECT_FALSE(entry->IsNew);
  entry->AssignProjectData(nullptr); // does nothing
  EXPECT_EQ(entry->ProjectName, "Orders");
}

// "Set Refresh option as Active in Script Tab": a new project takes the preference, and the
// entry made for it starts its script tab with automatic refresh as the project has it; an
// entry already in use keeps what its script tab last chose.
TEST_F(ProjectListEntryTest, ANewEntryStartsWithTheProjectsAutomaticRefresh) {
  for (const bool preference : {true, false}) {
    SCOPED_TRACE(preference);
    Prefs()->GeneralSettings()->AutoRefreshAfterCompare = preference;
    std::unique_ptr<TBaseProject> project;
    ASSERT_EQ(TBaseProject::CreateProject(TProjectType::ptSchemaCompare, project, Prefs()),
              TItemStatus::psNone);
    project->SetProjectName(preference ? "With" : "Without");
    TProjectList list;
    TProjectListItem* entry = list.Add();
    // Set to the opposite of the preference, so a match after the first assignment proves that the
    // value came from the project.
    entry->AutoRefresh = !preference;
    entry->AssignProjectData(project.get());
    EXPECT_EQ(preference, entry->AutoRefresh);
    entry->AutoRefresh = !preference; // the user's choice in the script tab
    entry->AssignProjectData(project.get());
    EXPECT_EQ(!preference, entry->AutoRefresh) << "a later save keeps the entry's own choice";
  }
}

TEST_F(ProjectListEntryTest, FindsCountsRunStateAndDisplayFlags) {
  TProjectList list;
  TProjectListItem* a = list.Add();
  a->ProjectName = "Alpha";
  a->ProjectFilename = FProjects + "Alpha.xlp";
  a->ProjectGroupID = 1;
  TProjectListItem* b = list.Add();
  b->ProjectName = "Beta";
  // Stored with a detour through sub, so the search below must compare normalised paths and not
  // the raw text.
  b->ProjectFilename = FProjects + "sub/../Beta.xlp";
  b->ProjectGroupID = 2;

  EXPECT_EQ(list.FindByName("ALPHA"), a);
  EXPECT_EQ(list.FindByFilename(FProjects + "BETA.xlp"), b) << "full paths, case ignored";
  EXPECT_EQ(list.FindByFilename("  "), nullptr);
  EXPECT_EQ(list.FindByID(b->ID), b);
  EXPECT_EQ(list.GetProjectCommaList(a), "Beta");
  EXPECT_EQ(list.GetProjectCommaList(nullptr), "Alpha,Beta");

  // The first argument is a group ID, and -1 selects in all groups. Selecting group 2 therefore
  // leaves a, in group 1, unselected.
  list.SetSelect(2, true);
  EXPECT_FALSE(a->Selected);
  EXPECT_TRUE(b->Selected);
  list.SetSelect(-1, true);
  EXPECT_TRUE(a->Selected);
  // An entry waiting for deletion no longer counts in its group, although it is still in the list.
  b->ScheduleForDelete = true;
  EXPECT_EQ(list.CountInGroup(2), 0);
  EXPECT_EQ(list.CountInGroup(1), 1);

  a->GeneratingScript = true;
  EXPECT_EQ(list.RunningCount(), 0) << "generating a script is not running";
  EXPECT_TRUE(a->IsActive());
  a->DataComparing = true;
  EXPECT_EQ(list.RunningCount(), 1);

  TCompleteItem quit;
  quit.ActionID = 99;
  a->SwitchActive = true;
  a->ProgressTotal = 10;
  a->SetNextOnCom(&quit);
  EXPECT_TRUE(a->EnditAll());
  // A reset clears the script flag, the progress total and the chained completion item, but with
  // true an active switch survives it. The later call with false ends the switch, after which
  // DidSwitch is true.
  a->ResetVariables(/*PreserveSwitchState=*/true);
  EXPECT_TRUE(a->SwitchActive);
  EXPECT_FALSE(a->GeneratingScript);
  EXPECT_EQ(a->ProgressTotal, 0);
  EXPECT_EQ(a->NextOnCom(), nullptr);
  a->ResetVariables(/*PreserveSwitchState=*/false);
  EXPECT_FALSE(a->SwitchActive);
  EXPECT_TRUE(a->DidSwitch);

  // The text splits at the first colon, so the database part can hold further colons. Without a
  // colon ExtractDB returns the whole text.
  EXPECT_EQ(TProjectListItem::ExtractServer("srv:db:x"), "srv");
  EXPECT_EQ(TProjectListItem::ExtractDB("srv:db:x"), "db:x");
  EXPECT_EQ(TProjectListItem::ExtractDB("alone"), "alone");

  // The project file moved: the entry follows it only to a folder that holds the same file.
  std::filesystem::create_directories(FProjects + "moved");
  EXPECT_FALSE(a->ChangeProjectPath(FProjects + "moved"));
  WriteBytes(std::filesystem::path(FProjects) / "moved" / "Alpha.xlp", "x");
  EXPECT_FALSE(a->ChangeProjectPath(FProjects + "absent"));
  EXPECT_TRUE(a->ChangeProjectPath(FProjects + "moved"));
  EXPECT_EQ(a->ProjectFilename, FProjects + "moved/Alpha.xlp");

  TProjectListSettings settings;
  // The flags sit at fixed positions in six characters: compare at index 0, data at 2 and groups
  // at 4, with X for on.
  EXPECT_EQ(settings.DisplayFilter, "      ");
  settings.SetGroupsOn(true);
  EXPECT_EQ(settings.DisplayFilter, "    X ");
  settings.DisplayFilter = "X";
  EXPECT_TRUE(settings.CompareFilter());
  EXPECT_FALSE(settings.DataFilter()) << "beyond the text reads as not set";
  // Setting a flag beyond the end pads the text with blanks as far as needed: "X" grows to four
  // characters here, not to six.
  settings.SetDataFilter(true);
  EXPECT_EQ(settings.DisplayFilter, "X X ");
}

TEST(ProjectGroupsTest, SortByFavouriteThenNameAndCase) {
  TProjectGroups groups;
  for (const char* name : {"beta", "Alpha", "gamma"})
    groups.Add()->GroupName = name;
  groups.GetItem(2)->Favourite = 1;
  auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < groups.Count(); ++i)
      out.push_back(groups.GetItem(i)->GroupName);
    return out;
  };
  groups.Sort(TGroupSortStyle::gssFavName, true);
  EXPECT_EQ(names(), (std::vector<std::string>{"gamma", "Alpha", "beta"}));
  // Unlike the project list, descending order here moves the favourite to the end. That leaves
  // gamma at index 2, where the later step clears its rank.
  groups.Sort(TGroupSortStyle::gssFavName, false);
  EXPECT_EQ(names(), (std::vector<std::string>{"beta", "Alpha", "gamma"})) << "all reversed";
  groups.CaseSensitive = false;
  groups.GetItem(2)->Favourite = 0;
  groups.Sort(TGroupSortStyle::gssGroupName, true);
  EXPECT_EQ(names(), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  EXPECT_EQ(groups.GetItem(0)->GroupID, 2) << "the first group added gets 1";
}

TEST(HistoryListTest, RecentFirstAndRenamesByID) {
  THistoryList history;
  const TDateTime now = NowDateTime();
  const std::vector<std::pair<const char*, TDateTime>> items = {
      {"old", now - 30}, {"never", 0}, {"week", now - 7}};
  for (const auto& [name, used] : items) {
    THistoryItem* item = history.Add();
    item->HistoryName = name;
    item->LastUsed = used;
    item->PID = history.Count();
  }
  history.Sort(/*Ascending=*/false);
  std::vector<std::string> names;
  for (int i = 0; i < history.Count(); ++i)
    names.push_back(history.GetItem(i)->HistoryName);
  EXPECT_EQ(names, (std::vector<std::string>{"never", "week", "old"})) << "never used counts as now";

  EXPECT_FALSE(history.UpdateHistoryNameByID(1, "OLD")) << "differs only in case";
  EXPECT_TRUE(history.UpdateHistoryNameByID(1, "older"));
  EXPECT_EQ(history.FindByID(1)->HistoryName, "older");
  EXPECT_FALSE(history.UpdateHistoryNameByID(9, "none"));
  EXPECT_EQ(history.FindByID(9), nullptr);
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
  // Both links have names that look right: link.xlp carries the project extension and sits in the
  // folder, and linked_dir/o.xlp is inside by its text but resolves to the outside folder.
  fs::create_symlink(projects / "keep.txt", projects / "link.xlp");
  fs::create_directory_symlink(outside, projects / "linked_dir");

  // An empty refusal covers three outcomes: the file was removed, it was not there, or the entry
  // is temporary and its file is left alone.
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
    // symlink_status looks at the link itself. A plain exists would follow link.xlp to keep.txt
    // and judge the wrong file.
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
  // The links lead to these two files, so their contents show that no delete went through a link.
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
  // An ID without a layout gets a new one made for it. Asking for 7 again further down returns the
  // same object, which is then no longer new.
  TCompareLayout* fresh = layouts.GetProjectLayout(7);
  EXPECT_TRUE(fresh->IsNew);
  EXPECT_EQ(fresh->ColumnsOrder, "0123465");
  EXPECT_EQ(fresh->DCOptionsText, "0000");
  fresh->FontSize = 14;
  fresh->ResultsSort = -3;
  fresh->ColumnsWidths = "10,20,";
  // The argument is an index, not a project ID. The second call must replace the default made by
  // the first, so that a single item carries kDefaultLayoutID.
  layouts.MakeAsDefault(0);
  layouts.MakeAsDefault(0);
  int defaults = 0;
  for (int i = 0; i < layouts.Count(); ++i)
    defaults += layouts.GetItem(i)->LayoutID == kDefaultLayoutID ? 1 : 0;
  EXPECT_EQ(defaults, 1);
  // A layout made while a default exists starts from it: font size and sort are copied, column
  // widths are not.
  TCompareLayout* copy = layouts.GetProjectLayout(8);
  EXPECT_EQ(copy->FontSize, 14);
  EXPECT_EQ(copy->ResultsSort, -3);
  EXPECT_EQ(copy->ColumnsWidths, "") << "widths are the project's own";
  EXPECT_EQ(layouts.GetProjectLayout(7), fresh);
  EXPECT_FALSE(fresh->IsNew);

  TCompareLayout l;
  l.ServerType = 3;
  l.AutoSave = false;
  // Restores the column look but leaves the server type and AutoSave as they were.
  l.RevertToV5Look();
  EXPECT_EQ(l.ServerType, 3);
  EXPECT_FALSE(l.AutoSave);
  EXPECT_EQ(l.ColumnsAlign, "LLLCCLL");
  l.DCOptionsText.clear();
  // Options count from 1: number 4 writes the fourth character and fills the missing ones before
  // it with 0. Reading number 5, past the end, gives false.
  l.SetDCOptions(4, true);
  EXPECT_EQ(l.DCOptionsText, "0001");
  EXPECT_FALSE(l.GetDCOptions(5));
}

TEST(LayoutsTest, ViewLayoutsAndTheMissingLayoutFile) {
  TSystemLayoutCfg cfg;
  EXPECT_EQ(cfg.Version, "1.1");
  TViewLayouts& views = *cfg.ViewLayouts();
  TViewLayout* fresh = views.GetProjectLayout(3);
  EXPECT_TRUE(fresh->IsNew);
  EXPECT_EQ(fresh->LayoutID, 3);
  EXPECT_EQ(fresh->FilterRows, 1000);
  EXPECT_EQ(fresh->TreeLeft, 233);
  EXPECT_EQ(fresh->SplitHeight, 273);
  EXPECT_EQ(fresh->SQLFontSize, 9);
  EXPECT_TRUE(fresh->SizeToData);
  fresh->FilterRows = 50;
  fresh->AppendClip = true;
  // From here on a new view layout starts from these values: project 4 gets a FilterRows of 50
  // where project 3 began with 1000.
  cfg.MakeLayoutDefault(fresh);
  TViewLayout* copy = views.GetProjectLayout(4);
  EXPECT_EQ(copy->FilterRows, 50);
  EXPECT_FALSE(copy->AppendClip) << "not a value the default hands on";
  EXPECT_EQ(views.GetProjectLayout(3), fresh);
  EXPECT_FALSE(fresh->IsNew);

  const std::string missing = "/nonexistent/SystemCfg.xml";
  try {
    cfg.Load(missing);
    ADD_FAILURE() << "a missing layout file is an error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot find the System Layout Config file " + missing);
  }
  // The three are the layouts of projects 3 and 4 and the default; a load that fails must not
  // clear them.
  EXPECT_EQ(views.Count(), 3) << "the layouts stay as they were";
}

} // namespace
} // namespace orv
