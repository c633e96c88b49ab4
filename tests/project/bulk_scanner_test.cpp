/*
 * Runs the two bulk handlers, one that searches a folder for project files and one that checks the
 * entries of the project list, against real files in a temporary home. Each scan works on its own
 * thread and reports through the main thread queue, so nothing is heard until the test processes
 * that queue. Results land in the handler's ScanList, which filtering, import, ID repair and
 * replacing then work on. Changes to projects are made in memory and marked for saving, while the
 * list entries are updated directly.
 */
#include "project_test_support.h"

#include "project/bulk_scanner.h"
#include "project/project_files_manager.h"
#include "project/schema_compare_project.h"

#include "model/sql_connection.h"

#include "core/main_thread_queue.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

namespace orv {
namespace {

namespace fs = std::filesystem;

class BulkScannerTest : public test::TProjectFolderTest {
protected:
  void SetUp() override {
    TProjectFolderTest::SetUp();
    // The base SetUp must have run first, since the manager is built on its FManager and its list
    // file lies in FProjects.
    FFiles = std::make_unique<TProjectFilesManager>(FManager.get(), &FQueue);
    FFiles->NewFilename = FProjects + "SLSS_ProjectList7.xml";
    ASSERT_TRUE(FFiles->Load());
  }
  void TearDown() override {
    // The files manager goes before the base tears down what it was built on.
    TProjectFilesManager::WaitAndFree(FFiles);
    TProjectFolderTest::TearDown();
  }

  // Runs a scan to its end on this (the main) thread; the task and text it ended with.
  std::pair<TScanTask, std::string> RunToEnd(TBulkHandler& H, const std::function<void()>& Start) {
    // The placeholder text shows up in a failing check if the scan never reports its end.
    std::pair<TScanTask, std::string> end{TScanTask::stScan, "<not finished>"};
    bool done = false;
    // Set before Start so that the end cannot be missed. The callback refers to locals of this
    // call, so a later scan on the same handler needs a new callback, as another RunToEnd gives
    // it.
    H.OnFinishedTask = [&](TScanTask Task, const std::string& Text) {
      end = {Task, Text};
      done = true;
    };
    Start();
    // The end arrives through the queue, so this thread has to keep processing it. The limit on
    // rounds turns a scan that hangs into a failed check.
    for (int i = 0; !done && i < 20000; ++i)
      FQueue.WaitAndProcess(1);
    EXPECT_TRUE(done) << "the scan ended";
    return end;
  }

  // The fixture tree copied where links can be added: a link to the tree itself (a loop), a
  // link to a folder outside with a valid project, and a link to that project's file.
  std::string FinderTree() {
    const fs::path root = FHome.Root() / "tree";
    fs::copy(test::FixturePath("project/finder"), root, fs::copy_options::recursive);
    const fs::path outside = FHome.Root() / "outside";
    fs::create_directories(outside);
    fs::copy_file(root / "sales_compare.xlp", outside / "escaped.xlp");
    // Made after the copy, so the copy itself meets no loop. A search that followed this link
    // would enter the same tree again and again.
    fs::create_directory_symlink(root, root / "sub" / "loop");
    fs::create_directory_symlink(outside, root / "outside_link");
    fs::create_symlink(outside / "escaped.xlp", root / "linked.xlp");
    return root.string();
  }

  // Writes a real project file and returns its full name. The ID is set as given, so two files can
  // share one on purpose. The target has a server but no database, which is why its list text is
  // just "target".
  std::string SaveProject(const std::string& Name, const std::string& Folder,
                          const std::string& Server, int32_t ProjectID) {
    TSchemaCompareProject p(nullptr, Prefs());
    p.SetProjectName(Name);
    p.SetFilePath(Folder);
    p.SetSourceType("TSQLConnection");
    p.SourceConnection()->SetServerName(Server);
    p.SourceConnection()->SetDatabase("db");
    p.SetTargetType("TSQLConnection");
    p.TargetConnection()->SetServerName("target");
    p.ProjectID = ProjectID;
    EXPECT_TRUE(p.SaveProject(false)) << p.ProcessError();
    return p.FullFileName();
  }

  TProjectListItem* AddEntry(const std::string& Name, const std::string& File, int32_t ID) {
    TProjectListItem* e = FFiles->ProjectList()->Add();
    e->ProjectName = Name;
    e->ProjectFilename = File;
    // Replaces the ID that Add has already given out, so a test can create duplicates; the number
    // given by Add still counts as used.
    e->ID = ID;
    e->SetLastSaved(1);
    return e;
  }

  // Declared before FFiles because members are destroyed in reverse order: the manager holds a
  // pointer to the queue, which must outlive it.
  TMainThreadQueue FQueue;
  std::unique_ptr<TProjectFilesManager> FFiles;
};

TEST_F(BulkScannerTest, TheFinderKeepsOnlyValidProjectsInsideItsFolder) {
  const std::string root = FinderTree();
  TFinder finder(FFiles.get(), Prefs());
  int progress = 0;
  finder.OnFlowCallback = [&](TScanTask, int, int) { ++progress; };
  auto end = RunToEnd(finder, [&] { finder.FindProjects(root, /*IncludeSubPath=*/true); });
  EXPECT_EQ(end.first, TScanTask::stFind) << end.second;
  EXPECT_GT(progress, 0);
  // Found: everything with the extension in real, visible folders; never through a link.
  EXPECT_EQ(finder.FoundFiles(), 7);
  // A multiset, so a file kept twice, for instance once more through a link, would show up as an
  // extra name. Of the seven files found, three are kept.
  std::multiset<std::string> kept;
  for (const auto& item : finder.ScanList()) {
    kept.insert(item->FProjectFileName);
    EXPECT_TRUE(item->IsProjectCorrect);
    // rfind with start 0 can match only at the very beginning, so 0 means that the path starts
    // with root.
    EXPECT_EQ(item->FProjectPath.rfind(root, 0), 0u) << "stays inside the folder";
  }
  EXPECT_EQ(kept, (std::multiset<std::string>{"sales_compare.xlp", "stock_view.xlp",
                                              "duplicate_name.xlp"}));

  // Importing the checked ones stops at the first that cannot be imported (the second project
  // of one name), with its reason; the one imported before it stays.
  for (const auto& item : finder.ScanList())
    item->CheckedState = TScanItem::TCheckedState::csChecked;
  // Import goes through ScanList in order, so sorting by file name fixes the outcome:
  // duplicate_name.xlp goes in, sales_compare.xlp is refused for its name, and stock_view.xlp is
  // not reached.
  std::stable_sort(finder.ScanList().begin(), finder.ScanList().end(),
                   [](const auto& A, const auto& B) {
                     return A->FProjectFileName < B->FProjectFileName;
                   });
  EXPECT_EQ(finder.ImportCheckedProjects(), 1);
  TProjectList& list = *FFiles->ProjectList();
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetItem(0)->ProjectName, "Sales compare");
  EXPECT_EQ(fs::path(list.GetItem(0)->ProjectFilename).filename(), "duplicate_name.xlp");
  EXPECT_FALSE(list.GetItem(0)->IsNew);
  EXPECT_TRUE(fs::exists(list.GetItem(0)->ProjectFilename)) << "the entry names the file found";
  // The project imported last becomes the active one.
  EXPECT_EQ(FFiles->ProjectSettings()->LastActive, list.GetItem(0)->ID);
  const TScanItem& refused = *finder.ScanList()[1];
  ASSERT_EQ(refused.FProjectFileName, "sales_compare.xlp");
  EXPECT_NE(refused.FProjectIssue.find("already has a project named \"Sales compare\""),
            std::string::npos)
      << refused.FProjectIssue;
  EXPECT_EQ(finder.ErrorTxt(), refused.FProjectIssue);

  // Unchecking the refused one lets the rest go in.
  finder.ScanList()[1]->CheckedState = TScanItem::TCheckedState::csUnchecked;
  // The first item is already in the list, so it is unchecked too. Only stock_view.xlp is left to
  // import, hence the count of 1, and the error text of the earlier attempt is cleared.
  finder.ScanList()[0]->CheckedState = TScanItem::TCheckedState::csUnchecked;
  EXPECT_EQ(finder.ImportCheckedProjects(), 1);
  EXPECT_EQ(finder.ErrorTxt(), "");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.GetItem(1)->ProjectName, "Stock view");
  EXPECT_EQ(list.GetItem(1)->Source(), "db-host:stock");
  EXPECT_EQ(FFiles->ProjectSettings()->LastActive, list.GetItem(1)->ID);
}

// The end of a scan reports a handler that no longer runs: a new scan started from the end
// of the last one runs, and its own end arrives.
TEST_F(BulkScannerTest, AScanStartedFromTheEndOfTheLastOneRuns) {
  AddEntry("One", SaveProject("One", FProjects, "srv", 0), 0);
  TScanner scanner(FFiles.get(), Prefs());
  int ends = 0;
  // Starts as true so that the check below fails if no end is ever reported.
  bool running_at_end = true;
  scanner.OnFinishedTask = [&](TScanTask, const std::string&) {
    running_at_end = scanner.ThreadRunning();
    // Only the first end starts another scan; without the count each end would start the next one.
    if (++ends == 1)
      scanner.LoadProjectList();
  };
  scanner.LoadProjectList();
  for (int i = 0; ends < 2 && i < 20000; ++i)
    FQueue.WaitAndProcess(1);
  EXPECT_EQ(ends, 2) << "the second scan ran to its end";
  EXPECT_FALSE(running_at_end);
  EXPECT_TRUE(scanner.HasRun());
  // One item after two scans: a new scan replaces the list of the last one instead of adding to
  // it.
  ASSERT_EQ(scanner.ScanList().size(), 1u);
  EXPECT_TRUE(scanner.ScanList()[0]->IsProjectCorrect);
}

// A scanner or finder going away while its thread waits for the main thread (a progress report
// handed over, or posted) joins the thread without running the queue, and what the thread had
// queued reaches nobody.
TEST_F(BulkScannerTest, AScanGoingAwayWhileItReportsEndsWithoutTheQueue) {
  AddEntry("One", SaveProject("One", FProjects, "srv", 0), 0);
  AddEntry("Two", SaveProject("Two", FProjects, "srv", 1), 1);
  const std::string tree = FinderTree();
  // Declared outside both blocks because callbacks still queued may outlive the handlers, and the
  // counter must be there to show whether one of them ran.
  int heard = 0;
  auto listen = [&](TBulkHandler& H) {
    H.OnFlowCallback = [&](TScanTask, int, int) { ++heard; };
    H.OnFinishedTask = [&](TScanTask, const std::string&) { ++heard; };
  };
  {
    // The scanner is destroyed at the end of this block, while its thread still waits for an
    // answer. The destructor has to release that wait, or joining the thread would block for good.
    TScanner scanner(FFiles.get(), Prefs());
    listen(scanner);
    scanner.LoadProjectList();
    // Its first progress report waits for this thread, which runs nothing of the queue.
    while (!FQueue.HasPending())
      std::this_thread::yield();
  }
  {
    TFinder finder(FFiles.get(), Prefs());
    listen(finder);
    finder.FindProjects(tree, true);
    while (!FQueue.HasPending())
      std::this_thread::yield();
  }
  EXPECT_EQ(heard, 0) << "nothing of the queue ran";
  // Only now does the queue run what was left in it, after both handlers are gone. These calls
  // must notice that and do nothing.
  FQueue.ProcessPending();
  EXPECT_EQ(heard, 0) << "what the threads queued found them gone";
  // A scan that is cut short must also give back its hold on the project list, or later scans
  // would find it busy.
  EXPECT_TRUE(FFiles->CanEnterMgr(TListProtectType::ptAll)) << "no guard left taken";
}

TEST_F(BulkScannerTest, FinderEndsWithItsErrorTexts) {
  const fs::path empty = FHome.Root() / "empty";
  fs::create_directories(empty);
  TFinder finder(FFiles.get(), Prefs());
  auto end = RunToEnd(finder, [&] { finder.FindProjects(empty.string(), true); });
  // A search without any project file ends as an error, not as a success with zero results.
  EXPECT_EQ(end.first, TScanTask::stError);
  EXPECT_EQ(end.second, "No project files found in " + empty.string());
  EXPECT_EQ(finder.ErrorTxt(), end.second);

  // Without descending only the top folder counts.
  const std::string root = FinderTree();
  TFinder top(FFiles.get(), Prefs());
  RunToEnd(top, [&] { top.FindProjects(root, /*IncludeSubPath=*/false); });
  // Three of the seven files found with subfolders lie directly in the root.
  EXPECT_EQ(top.FoundFiles(), 3);
}

TEST_F(BulkScannerTest, FinderFilters) {
  const std::string root = FinderTree();
  TFinder finder(FFiles.get(), Prefs());
  RunToEnd(finder, [&] { finder.FindProjects(root, true); });
  auto names = [&](TBulkHandler::TScanFilter F) {
    std::multiset<std::string> out;
    // Reads the name from the loaded project, so each item the filter accepts must have one.
    for (TScanItem* item : finder.GetEnumerator(F).ToArray())
      out.insert(item->FProject->ProjectName());
    return out;
  };
  // No filter has been set yet, so all three kept projects pass.
  EXPECT_EQ(names(TBulkHandler::TScanFilter::sfFilter).size(), 3u);
  finder.FilterProjectType = {TProjectType::ptSchemaView};
  EXPECT_EQ(names(TBulkHandler::TScanFilter::sfFilter), (std::multiset<std::string>{"Stock view"}));
  // Setting the server filter also makes the text search cover both sides. The type filter still
  // holds ptSchemaView here, yet the result is the project which that filter had left out.
  finder.SetServerFilter("SRV-EAST");
  EXPECT_EQ(finder.TextFilter, TBulkHandler::TTextfilter::tfBoth);
  EXPECT_EQ(names(TBulkHandler::TScanFilter::sfFilter),
            (std::multiset<std::string>{"Sales compare"}))
      << "with a text filter the type filter does not apply";
}

// The one enumerator of a handler accepts by its filter, never a saved item; counting leaves
// its place; the check marks and the type filter go back to their start.
TEST_F(BulkScannerTest, TheEnumeratorAcceptsByItsFilter) {
  TScanner scanner(FFiles.get(), Prefs());
  struct TItemCase {
    bool Missing, Correct, PathCorrect;
    TScanItem::TSaveState Save;
  };
  // The items are made by hand without a scan, one for each state the filters tell apart. The last
  // is missing, incorrect and outside its folder, so several filters would take it if it were not
  // already saved.
  const TItemCase items[] = {
      {true, false, true, TScanItem::TSaveState::ssNone},      // 0 missing
      {false, false, true, TScanItem::TSaveState::ssNone},     // 1 incorrect
      {false, true, false, TScanItem::TSaveState::ssRequired}, // 2 outside the folder
      {false, true, true, TScanItem::TSaveState::ssNone},      // 3 correct
      {true, false, false, TScanItem::TSaveState::ssSaved},    // 4 saved: never shown
  };
  for (const TItemCase& c : items) {
    auto item = std::make_unique<TScanItem>();
    item->IsProjectMissing = c.Missing;
    item->IsProjectCorrect = c.Correct;
    item->IsPathCorrect = c.PathCorrect;
    item->SaveState = c.Save;
    item->FProjectType = TProjectType::ptSchemaCompare;
    item->CheckedState = TScanItem::TCheckedState::csChecked;
    scanner.ScanList().push_back(std::move(item));
  }
  using F = TBulkHandler::TScanFilter;
  // Turns the accepted items back into their places in ScanList by comparing addresses, so the
  // cases can be written as plain indexes.
  const auto accepted = [&](F Filter) {
    std::vector<size_t> at;
    for (TScanItem* item : scanner.GetEnumerator(Filter).ToArray())
      for (size_t i = 0; i < scanner.ScanList().size(); ++i)
        if (scanner.ScanList()[i].get() == item)
          at.push_back(i);
    return at;
  };
  EXPECT_EQ(accepted(F::sfNone), (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_EQ(accepted(F::sfMissing), (std::vector<size_t>{0}));
  // A missing project is not correct either, so item 0 passes this filter as well as the one for
  // missing items.
  EXPECT_EQ(accepted(F::sfIncorrect), (std::vector<size_t>{0, 1}));
  EXPECT_EQ(accepted(F::sfPath), (std::vector<size_t>{2}));
  EXPECT_EQ(accepted(F::sfAll), (std::vector<size_t>{0, 1, 2, 3})) << "the correct one by its filter";
  EXPECT_EQ(accepted(F::sfFilter), (std::vector<size_t>{1, 2, 3})) << "a missing item never";

  // MoveNext stops at item 0. Count then finds items 0 and 1, and Current must still be item 0
  // afterwards.
  TBulkHandler::TScanEnum& e = scanner.GetEnumerator(F::sfIncorrect);
  ASSERT_TRUE(e.MoveNext());
  EXPECT_EQ(e.Count(), 2);
  EXPECT_EQ(e.Current(), scanner.ScanList()[0].get()) << "counting keeps the place";
  // As every caller gets the same object, asking for another filter in the middle of a walk
  // affects that walk. The helpers here loop over ToArray for this reason.
  EXPECT_EQ(&scanner.GetEnumerator(), &e) << "one enumerator for every caller";

  scanner.ClearChecked();
  for (const auto& item : scanner.ScanList())
    EXPECT_EQ(item->CheckedState, TScanItem::TCheckedState::csNone);
  scanner.FilterProjectType = {};
  // All the items are of type ptSchemaCompare, so this filter accepts none; the reset brings back
  // the three it took before.
  scanner.SetTypeFilter(TProjectType::ptSchemaView);
  EXPECT_EQ(accepted(F::sfFilter), std::vector<size_t>{});
  scanner.ResetTypeFilter();
  EXPECT_EQ(accepted(F::sfFilter), (std::vector<size_t>{1, 2, 3}));
}

// The scanner's text search looks in the project name and the servers and databases of the
// sides the filter names, ignoring case unless asked, and a whole word stands between
// characters that are neither letters nor digits, accented letters being letters.
TEST_F(BulkScannerTest, TheSearchTextFollowsItsOptions) {
  TScanner scanner(FFiles.get(), Prefs());
  // The bytes C3 A9 are an accented e in UTF-8. A test for letters that went byte by byte would
  // see a word end before them.
  const char* const servers[] = {"prod-db1", "proddb", "PROD", "caf\xC3\xA9", "Caf\xC3\xA9 box"};
  for (size_t i = 0; i < std::size(servers); ++i) {
    auto project = std::make_unique<TSchemaCompareProject>(nullptr, Prefs());
    project->SetProjectName("P" + std::to_string(i));
    project->SetSourceType("TSQLConnection");
    project->SourceConnection()->SetServerName(servers[i]);
    project->SetTargetType("TSQLConnection");
    // Only the first project has "mirror", and only on its target side, so the cases can tell the
    // two sides apart.
    project->TargetConnection()->SetServerName(i == 0 ? "mirror" : "target");
    auto item = std::make_unique<TScanItem>();
    item->IsProjectMissing = false;
    item->IsProjectCorrect = true;
    item->FProjectType = TProjectType::ptSchemaCompare;
    item->FProject = std::move(project);
    scanner.ScanList().push_back(std::move(item));
  }
  using O = TStringSearchOption;
  using T = TBulkHandler::TTextfilter;
  struct TCase {
    std::string Text;
    TStringSearchOptions Options;
    T Sides;
    std::vector<size_t> Found;
  };
  // As a whole word "prod" is found in prod-db1, where a hyphen follows, and in PROD, but not in
  // proddb, where a letter follows. "caf" is never whole because an accented letter comes next.
  // "p3" is found although only the source side is searched, since the project name counts for
  // either side.
  const TCase cases[] = {
      {"prod", {O::soDown}, T::tfBoth, {0, 1, 2}},
      {"prod", {O::soDown, O::soMatchCase}, T::tfBoth, {0, 1}},
      {"prod", {O::soDown, O::soWholeWord}, T::tfBoth, {0, 2}},
      {"caf", {O::soDown, O::soWholeWord}, T::tfBoth, {}},
      {"caf\xC3\xA9", {O::soDown, O::soWholeWord}, T::tfBoth, {3, 4}},
      {"mirror", {O::soDown}, T::tfSource, {}},
      {"mirror", {O::soDown}, T::tfTarget, {0}},
      {"p3", {O::soDown, O::soWholeWord}, T::tfSource, {3}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text + " " + std::to_string(static_cast<int>(c.Sides)));
    scanner.SetSearchText(c.Text);
    scanner.SearchOptions = c.Options;
    scanner.TextFilter = c.Sides;
    std::vector<size_t> found;
    for (TScanItem* item : scanner.GetEnumerator(TBulkHandler::TScanFilter::sfFilter).ToArray())
      for (size_t i = 0; i < scanner.ScanList().size(); ++i)
        if (scanner.ScanList()[i].get() == item)
          found.push_back(i);
    EXPECT_EQ(found, c.Found);
  }
}

TEST_F(BulkScannerTest, TheScannerChecksEveryEntry) {
  // The trailing slash gives the folder the same form as FProjects, to which file names are
  // appended directly.
  const std::string outside = (FHome.Root() / "elsewhere").string() + "/";
  fs::create_directories(outside);
  TProjectListItem* good = AddEntry("Good", SaveProject("Good", FProjects, "srv", 5), 5);
  good->SetSource("srv:db");
  good->SetTarget("target");
  // The entry says old-srv while its file says new-srv. The file wins, and the scan corrects the
  // entry's text.
  TProjectListItem* stale = AddEntry("Stale", SaveProject("Stale", FProjects, "new-srv", 6), 6);
  stale->SetSource("old-srv:db");
  stale->SetTarget("target");
  AddEntry("Elsewhere", SaveProject("Elsewhere", outside, "srv", 7), 7)->SetSource("srv:db");
  // No file is written under this name, so the entry is reported as missing.
  AddEntry("Gone", FProjects + "gone.xlp", 8);
  // Twin's project has the same ID as Good's, both in its file and in the list.
  TProjectListItem* twin = AddEntry("Twin", SaveProject("Twin", FProjects, "srv", 5), 5);
  twin->SetSource("srv:db");
  twin->SetTarget("target");

  TScanner scanner(FFiles.get(), Prefs());
  int steps = 0;
  // Counts only reports with a total of 5, one for each entry, so a report with another total does
  // not disturb the sum.
  scanner.OnFlowCallback = [&](TScanTask, int, int Total) { steps += Total == 5 ? 1 : 0; };
  auto end = RunToEnd(scanner, [&] { scanner.LoadProjectList(); });
  EXPECT_EQ(end.first, TScanTask::stScan);
  EXPECT_EQ(steps, 5);
  ASSERT_EQ(scanner.ScanList().size(), 5u);
  EXPECT_EQ(scanner.MissingCount(), 1);
  EXPECT_EQ(scanner.IncorrectPathCount(), 1);
  EXPECT_EQ(scanner.AutoAdjusted(), 2) << "the stale entry and the outside one (no target text)";
  EXPECT_EQ(stale->Source(), "new-srv:db");
  EXPECT_EQ(scanner.ScanList()[3]->FProjectIssue, "Project file not found");
  // Of the entries sharing an ID, the later one is marked and the first keeps its number, so only
  // one needs repair.
  EXPECT_TRUE(scanner.ScanList()[4]->FIsIDDuplicate);
  EXPECT_FALSE(scanner.ScanList()[0]->FIsIDDuplicate);

  EXPECT_EQ(scanner.FixIDValues(), 1);
  EXPECT_EQ(twin->ID, 10) << "above every ID given before (the five entries took 0 to 4, and "
                             "the highest set by hand is 8); never an ID a project once had";
  // The new ID goes into the loaded project as well as the list entry. The file still has the old
  // one, so the item is marked as needing a save.
  EXPECT_EQ(scanner.ScanList()[4]->FProject->ProjectID, 10);
  EXPECT_EQ(scanner.ScanList()[4]->SaveState, TScanItem::TSaveState::ssRequired);
}

// The list is locked only while the items are made; an entry dropped after that (by a save's
// clean-up or the user) is checked from what was copied, is not corrected, and is never reached
// through its item again.
TEST_F(BulkScannerTest, AnEntryDroppedDuringTheScanIsNotReachedAgain) {
  // All three share ID 1 and name an outdated server, so each would be corrected if it stayed in
  // the list.
  for (const char* name : {"First", "Dropped", "Last"})
    AddEntry(name, SaveProject(name, FProjects, "new-srv", 1), 1)->SetSource("old-srv:db");
  TScanner scanner(FFiles.get(), Prefs());
  scanner.OnFlowCallback = [&](TScanTask, int APos, int) {
    if (APos == 2) // before the second entry is checked
      FFiles->ProjectList()->RemoveEntry(1);
  };
  auto end = RunToEnd(scanner, [&] { scanner.LoadProjectList(); });
  EXPECT_EQ(end.first, TScanTask::stScan) << end.second;
  ASSERT_EQ(scanner.ScanList().size(), 3u);
  const TScanItem& dropped = *scanner.ScanList()[1];
  EXPECT_EQ(dropped.FProjectItem, nullptr);
  EXPECT_FALSE(dropped.IsProjectMissing) << "checked from the copied file name";
  EXPECT_TRUE(dropped.FIsIDDuplicate);
  EXPECT_EQ(scanner.AutoAdjusted(), 2) << "only the entries still in the list are corrected";
  // After the removal index 1 of the project list is "Last", while index 1 of ScanList is still
  // the dropped item.
  EXPECT_EQ(FFiles->ProjectList()->GetItem(1)->Source(), "new-srv:db");
  // "First" keeps ID 1 and "Last" gets a new one. The dropped item is marked as a duplicate too
  // but has no entry left to repair, so the count is 1 and not 2.
  EXPECT_EQ(scanner.FixIDValues(), 1) << "the last entry still shares its ID";
  EXPECT_NE(FFiles->ProjectList()->GetItem(1)->ID, 1);
}

TEST_F(BulkScannerTest, ReplaceChangesOnlyWhatMatches) {
  AddEntry("One", SaveProject("One", FProjects, "host\\inst", 1), 1);
  AddEntry("Two", SaveProject("Two", FProjects, "plainhost", 2), 2);
  TScanner scanner(FFiles.get(), Prefs());
  RunToEnd(scanner, [&] { scanner.LoadProjectList(); });
  for (const auto& item : scanner.ScanList())
    item->CheckedState = TScanItem::TCheckedState::csChecked;
  EXPECT_EQ(scanner.ReplaceUsingFilter(nullptr), 0) << "no search text, nothing replaced";
  scanner.SetSearchText("host");
  scanner.TextFilter = TBulkHandler::TTextfilter::tfSource;
  scanner.ReplaceServerText = "newhost";
  // ReplaceAuth is one above the AuthType it sets, so 2 gives 1; 0, used further down, leaves the
  // type as it is.
  scanner.ReplaceAuth = 2;
  EXPECT_EQ(scanner.ReplaceUsingFilter(nullptr), 2);
  // With an instance part only the match is replaced, so host\inst becomes newhost\inst. The plain
  // name plainhost is replaced as a whole and becomes newhost, not plainnewhost.
  EXPECT_EQ(scanner.ScanList()[0]->FProject->SourceConnection()->ServerName(), "newhost\\inst");
  EXPECT_EQ(scanner.ScanList()[1]->FProject->SourceConnection()->ServerName(), "newhost");
  EXPECT_EQ(static_cast<TSQLConnection*>(scanner.ScanList()[1]->FProject->SourceConnection())
                ->AuthType(),
            1);
  // The list entry's source text follows the project at once, without a new scan.
  EXPECT_EQ(scanner.ScanList()[1]->FProjectItem->Source(), "newhost:db");
  int asked = 0;
  scanner.OnSaveRequired = [&](TScanItem&) { ++asked; };
  scanner.SaveChanged();
  EXPECT_EQ(asked, 2);
  // Clears the marks left by the first replace, so that the next one starts from items that count
  // as unchanged.
  for (const auto& item : scanner.ScanList()) {
    item->FProject->SourceConnection()->ConnectDataChanged = false;
    item->SaveState = TScanItem::TSaveState::ssNone;
  }
  scanner.SetSearchText("newhost");
  scanner.ReplaceServerText = "newhost";
  scanner.ReplaceAuth = 0;
  EXPECT_EQ(scanner.ReplaceUsingFilter(nullptr), 0) << "the same value is no change";
}

// Lower-casing may change a character's length (U+0130 becomes two characters): the replace
// must still cut the server name at the places of the match in the original text.
TEST_F(BulkScannerTest, ReplaceIgnoringCaseKeepsTheRestOfTheServerName) {
  struct TCase {
    const char* Server;
    const char* Search;
    const char* Expected;
  };
  // U+0130 takes two bytes, but its lower-case form, i with a combining dot, takes three. In the
  // first case "host" starts at byte 2 of the original and at byte 3 of the lowered text; cutting
  // the original at 3 would keep the h and swallow the backslash. The last case shows that every
  // match in a name is replaced.
  const TCase cases[] = {
      {"\xC4\xB0host\\inst", "host", "\xC4\xB0new\\inst"},
      {"\xC4\xB0host\\inst", "\xC4\xB0HOST", "new\\inst"},
      {"HostA,hostb", "HOST", "newA,newb"},
  };
  int32_t id = 1;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Server + std::string(" / ") + c.Search);
    const std::string name = "Case" + std::to_string(id);
    AddEntry(name, SaveProject(name, FProjects, c.Server, id), id);
    TScanner scanner(FFiles.get(), Prefs());
    RunToEnd(scanner, [&] { scanner.LoadProjectList(); });
    // The list keeps the entries of earlier cases, so the one just added is the last. Only that
    // item is checked.
    TScanItem& item = *scanner.ScanList().back();
    item.CheckedState = TScanItem::TCheckedState::csChecked;
    scanner.SetSearchText(c.Search);
    scanner.TextFilter = TBulkHandler::TTextfilter::tfSource;
    scanner.ReplaceServerText = "new";
    scanner.ReplaceUsingFilter(nullptr);
    EXPECT_EQ(item.FProject->SourceConnection()->ServerName(), c.Expected);
    ++id;
  }
}

TEST_F(BulkScannerTest, AScanWaitsNotForABusyListButSaysSo) {
  TScanner scanner(FFiles.get(), Prefs());
  // Held by this thread for the whole scan, so the scan finds the list taken and must end with an
  // error rather than wait.
  FFiles->EnterMgr(TListProtectType::ptProject, false);
  auto end = RunToEnd(scanner, [&] { scanner.LoadProjectList(); });
  FFiles->ExitMgr(TListProtectType::ptProject);
  EXPECT_EQ(end.first, TScanTask::stError);
  EXPECT_EQ(end.second, "The project list is currently busy. Please try the scan again.");
  // The same scanner works again once the list is free. An empty project list is a normal end with
  // no items, unlike a folder search that finds nothing.
  auto empty = RunToEnd(scanner, [&] { scanner.LoadProjectList(); });
  EXPECT_EQ(empty.first, TScanTask::stScan);
  EXPECT_TRUE(scanner.ScanList().empty());
}

} // namespace
} // namespace orv
