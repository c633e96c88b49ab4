#include "project_test_support.h"

#include "project/project_files_manager.h"

#include "model/filter_list.h"

#include "core/main_thread_queue.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <thread>

namespace orv {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;

class ListFilesTest : public test::TProjectFolderTest {
protected:
  std::unique_ptr<TProjectFilesManager> MakeManager() {
    auto m = std::make_unique<TProjectFilesManager>(FManager.get(), &FQueue);
    m->NewFilename = ListFile();
    return m;
  }
  std::string ListFile() const { return FProjects + "SLSS_ProjectList7.xml"; }
  std::string HistoryFile() const { return FProjects + "LarchProjectHistory.xml"; }
  std::string LayoutFile() const { return FProjects + "SystemCfg.xml"; }

  // A list with two saved entries, a group, a server with a secret and a layout per entry.
  void Fill(TProjectFilesManager& M) {
    TProjectList& list = *M.ProjectList();
    for (const char* name : {"Alpha", "Beta"}) {
      TProjectListItem* e = list.Add();
      e->ProjectName = name;
      e->ProjectFilename = FProjects + name + ".xlp";
      e->SetLastSaved(45000.5);
      M.SysLayout()->CompareLayoutsList()->GetProjectLayout(e->ID);
      THistoryItem* h = M.HistoryList()->Add();
      h->PID = e->ID;
      h->HistoryName = name;
    }
    M.ProjectGroups()->Add()->GroupName = "Group & one";
    TServerListItem* s = M.ServersList()->Add();
    s->ServerName = "db1";
    s->Password = "server-secret";
  }

  TMainThreadQueue FQueue;
};

TEST_F(ListFilesTest, AMissingListLoadsEmptyAndAFullSaveWritesAllFiles) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load()) << m->ErrorMsg();
  EXPECT_EQ(m->ProjectList()->Count(), 0);
  Fill(*m);
  m->ProjectList()->Add()->ProjectName = "never saved";
  ASSERT_TRUE(m->Save(TListProtectType::ptAll)) << m->Lists().ErrorMsg();
  EXPECT_EQ(m->LastChanged(), 0);
  EXPECT_EQ(m->ProjectList()->Count(), 2) << "the unsaved entry is dropped";

  const std::string list_xml = ReadBytes(ListFile());
  EXPECT_EQ(list_xml.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(
      test::TopLevelElements(list_xml.substr(3)),
      (std::vector<std::string>{"ProjectList", "ProjectSettings", "ProjectGroups", "ServerList"}));
  EXPECT_EQ(list_xml.find("never saved"), std::string::npos);
  EXPECT_EQ(list_xml.find("server-secret"), std::string::npos);
  EXPECT_NE(list_xml.find("<Password></Password>"), std::string::npos)
      << "a server that does not save its password stores none";
  EXPECT_EQ(list_xml.find("\r\n"), std::string::npos) << "one line unless formatted";
  EXPECT_TRUE(fs::exists(HistoryFile()));
  EXPECT_TRUE(fs::exists(LayoutFile()));

  auto again = MakeManager();
  ASSERT_TRUE(again->Load()) << again->ErrorMsg();
  ASSERT_EQ(again->ProjectList()->Count(), 2);
  EXPECT_EQ(again->ProjectList()->GetItem(1)->ProjectName, "Beta");
  EXPECT_FALSE(again->ProjectList()->GetItem(1)->IsNew);
  EXPECT_EQ(again->ProjectGroups()->GetItem(0)->GroupName, "Group & one");
  EXPECT_EQ(again->HistoryList()->Count(), 2);
  EXPECT_EQ(again->SysLayout()->CompareLayoutsList()->Count(), 2);
}

// With the preference to format project files, each of the three list files has a line per
// element, and reads back as the one-line form does.
TEST_F(ListFilesTest, FormattedListFilesHaveALinePerElement) {
  Prefs()->GeneralSettings()->FormatProjectXML = true;
  auto m = MakeManager();
  ASSERT_TRUE(m->Load()) << m->ErrorMsg();
  Fill(*m);
  ASSERT_TRUE(m->Save(TListProtectType::ptAll)) << m->Lists().ErrorMsg();
  for (const std::string& file : {ListFile(), HistoryFile(), LayoutFile()}) {
    SCOPED_TRACE(file);
    const std::string xml = ReadBytes(file);
    EXPECT_EQ(xml.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(xml.find("\r\n"), std::string::npos);
    // Every tag ends its line but an empty value's start tag, which its end tag follows.
    for (size_t at = xml.find("><"); at != std::string::npos; at = xml.find("><", at + 1))
      EXPECT_EQ(xml.compare(at + 1, 2, "</"), 0) << xml.substr(at > 40 ? at - 40 : 0, 80);
  }
  auto again = MakeManager();
  ASSERT_TRUE(again->Load()) << again->ErrorMsg();
  EXPECT_EQ(again->ProjectList()->Count(), 2);
  EXPECT_EQ(again->HistoryList()->Count(), 2);
  EXPECT_EQ(again->SysLayout()->CompareLayoutsList()->Count(), 2);
  EXPECT_EQ(again->ProjectGroups()->GetItem(0)->GroupName, "Group & one");
}

TEST_F(ListFilesTest, SaveTypesWriteOnlyTheirFiles) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m);
  m->Save(TListProtectType::ptHistory);
  m->Save(TListProtectType::ptConfig);
  EXPECT_FALSE(fs::exists(HistoryFile()));
  EXPECT_FALSE(fs::exists(LayoutFile()));
  ASSERT_TRUE(m->Save(TListProtectType::ptProject));
  EXPECT_TRUE(fs::exists(ListFile()));
  EXPECT_FALSE(fs::exists(HistoryFile()));
  // The list object's own save types.
  bool done = false, ok = false;
  m->Lists().OnSaveComplete = [&](TObject*, bool Success) { done = true, ok = Success; };
  m->Lists().SaveAll(TListProtectType::ptHistory);
  while (!done)
    FQueue.WaitAndProcess(5);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(fs::exists(HistoryFile()));
  EXPECT_FALSE(fs::exists(LayoutFile()));
}

TEST_F(ListFilesTest, CleanUpDropsStaleLayoutsAndKeepsTheDefault) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m);
  TCompareLayouts& layouts = *m->SysLayout()->CompareLayoutsList();
  const int32_t alpha = m->ProjectList()->GetItem(0)->ID;
  layouts.Add()->LayoutID = alpha; // a repeat
  layouts.Add()->LayoutID = 77;    // no such entry
  layouts.MakeAsDefault(0);
  ASSERT_TRUE(m->Save(TListProtectType::ptAll));
  std::vector<int32_t> ids;
  for (int i = 0; i < layouts.Count(); ++i)
    ids.push_back(layouts.GetItem(i)->LayoutID);
  EXPECT_EQ(ids, (std::vector<int32_t>{alpha, m->ProjectList()->GetItem(1)->ID, -1}));
}

// New projects copy the default layouts: they survive every kind of save and the next start.
TEST_F(ListFilesTest, DefaultLayoutsSurviveEverySaveAndReload) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m);
  TCompareLayouts& compare = *m->SysLayout()->CompareLayoutsList();
  compare.GetItem(0)->FontSize = 14;
  compare.MakeAsDefault(0);
  TViewLayouts& view = *m->SysLayout()->ViewLayouts();
  view.GetProjectLayout(m->ProjectList()->GetItem(1)->ID)->SQLFontSize = 12;
  view.MakeAsDefault(0);
  for (TListProtectType type : {TListProtectType::ptProject, TListProtectType::ptAll,
                                TListProtectType::ptConfig, TListProtectType::ptAll}) {
    SCOPED_TRACE(static_cast<int>(type));
    ASSERT_TRUE(m->Lists().IsLoaded());
    bool done = false;
    m->Lists().OnSaveComplete = [&](TObject*, bool) { done = true; };
    m->Lists().SaveAll(type);
    while (!done)
      FQueue.WaitAndProcess(5);
    ASSERT_NE(compare.FindLayout(-1), nullptr);
    ASSERT_NE(view.FindLayout(-1), nullptr);
  }
  auto again = MakeManager();
  ASSERT_TRUE(again->Load());
  TCompareLayout* compare_default = again->SysLayout()->CompareLayoutsList()->FindLayout(-1);
  TViewLayout* view_default = again->SysLayout()->ViewLayouts()->FindLayout(-1);
  ASSERT_NE(compare_default, nullptr);
  ASSERT_NE(view_default, nullptr);
  EXPECT_EQ(compare_default->FontSize, 14);
  EXPECT_EQ(view_default->SQLFontSize, 12);
  EXPECT_EQ(again->SysLayout()->CompareLayoutsList()->GetProjectLayout(40)->FontSize, 14)
      << "a new project copies the default";
}

// The clean-up drops entries only. An unsaved entry may name the user's older project file, and
// an entry whose project failed to load still names a file worth keeping; even with the
// preference that lets deletes remove files, a save never deletes one.
TEST_F(ListFilesTest, CleanUpBeforeASaveNeverDeletesAFile) {
  Prefs()->GeneralSettings()->AllowDelete = true;
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m);
  struct TCase {
    const char* File;
    bool IsNew, IsTemporary, ScheduleForDelete;
  } cases[] = {
      {"older.xlp", true, false, false},
      {"failed to load.xlp", false, false, true},
      {"temporary.xlp", true, true, false},
  };
  for (const TCase& c : cases) {
    test::WriteBytes(File(c.File), "the user's file");
    TProjectListItem* e = m->ProjectList()->Add();
    e->ProjectFilename = File(c.File);
    e->IsNew = c.IsNew;
    e->IsTemporary = c.IsTemporary;
    e->ScheduleForDelete = c.ScheduleForDelete;
    e->AlsoRemoveFile = true;
  }
  ASSERT_TRUE(m->Save(TListProtectType::ptProject));
  EXPECT_EQ(m->ProjectList()->Count(), 2) << "the three entries are dropped";
  for (const TCase& c : cases)
    EXPECT_EQ(ReadBytes(File(c.File)), "the user's file") << c.File;
}

// A tab still loading or editing a new project refers to its entry, and its results arrive
// after a save of the list: the save leaves the entry where it is (never in the file) until the
// tab lets go, and only then does a save drop it.
TEST_F(ListFilesTest, ASaveKeepsAnUnsavedEntryInUseButNeverWritesIt) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m);
  TProjectList* list = m->ProjectList();
  TProjectListItem* held = list->Add();
  held->ProjectName = "Being Edited";
  TProjectListItem* dropped = list->Add();
  dropped->ProjectName = "Abandoned";
  list->EntryInUse = [held](const TProjectListItem* Entry) { return Entry == held; };
  ASSERT_TRUE(m->Save(TListProtectType::ptAll));
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->GetItem(2), held);
  EXPECT_EQ(held->ProjectName, "Being Edited") << "the entry is the one the tab holds";
  std::string xml = ReadBytes(ListFile());
  EXPECT_EQ(xml.find("Being Edited"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("Abandoned"), std::string::npos) << xml;

  list->EntryInUse = nullptr;
  ASSERT_TRUE(m->Save(TListProtectType::ptAll));
  EXPECT_EQ(list->Count(), 2);
  auto again = MakeManager();
  ASSERT_TRUE(again->Load());
  EXPECT_EQ(again->ProjectList()->Count(), 2);
}

// IDs name projects in the layouts and the history: one given once is never given again, also
// after a restart. The mark is the last element of the list settings, so a list file from
// before it reads as ever and the mark then starts above every ID still named anywhere.
TEST_F(ListFilesTest, ProjectIDsAreNeverReusedAcrossSavesAndRestarts) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m); // IDs 0 and 1
  m->ProjectList()->Delete(1);
  m->HistoryList()->Delete(1); // nothing but the mark remembers 1 now
  ASSERT_TRUE(m->Save(TListProtectType::ptAll));
  const std::string xml = ReadBytes(ListFile());
  EXPECT_NE(xml.find("<UseRegEx>0</UseRegEx><NextProjectID>2</NextProjectID></ProjectSettings>"),
            std::string::npos)
      << xml;

  auto again = MakeManager();
  ASSERT_TRUE(again->Load());
  EXPECT_EQ(again->ProjectList()->Add()->ID, 2) << "not 1, the ID of the deleted project";

  // The same file as an older program wrote it: no mark. Only "Alpha" (0) is left, but the
  // history still names 5 and a layout 7 when the file is read.
  std::string older = xml;
  older.erase(older.find("<NextProjectID>"),
              std::string("<NextProjectID>2</NextProjectID>").size());
  test::WriteBytes(ListFile(), older);
  m->HistoryList()->Add()->PID = 5;
  m->SysLayout()->CompareLayoutsList()->Add()->LayoutID = 7;
  bool done = false;
  m->Lists().OnSaveComplete = [&](TObject*, bool) { done = true; };
  m->Lists().SaveAll(TListProtectType::ptConfig);
  while (!done)
    FQueue.WaitAndProcess(5);
  done = false;
  m->Lists().SaveAll(TListProtectType::ptHistory);
  while (!done)
    FQueue.WaitAndProcess(5);
  auto old_file = MakeManager();
  ASSERT_TRUE(old_file->Load()) << old_file->ErrorMsg();
  ASSERT_EQ(old_file->ProjectList()->Count(), 1);
  EXPECT_EQ(old_file->ProjectList()->Add()->ID, 8);
}

TEST_F(ListFilesTest, FiltersNotMarkedPersistReachTheFileEmpty) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m);
  TProjectListItem* e = m->ProjectList()->GetItem(0);
  e->FilterList()->Add()->Value = "kept-in-memory";
  e->DataFilterList()->Persist = true;
  e->DataFilterList()->Add()->Value = "persisted";
  ASSERT_TRUE(m->Save(TListProtectType::ptProject));
  const std::string xml = ReadBytes(ListFile());
  EXPECT_EQ(xml.find("kept-in-memory"), std::string::npos);
  EXPECT_NE(xml.find("persisted"), std::string::npos);
  EXPECT_EQ(e->FilterList()->Count(), 1);
}

TEST_F(ListFilesTest, HistoryIsAlignedWithTheListWhenLoaded) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m);
  m->HistoryList()->Add()->PID = 99;
  m->HistoryList()->GetItem(0)->HistoryName = "old name";
  ASSERT_TRUE(m->Save(TListProtectType::ptAll));
  auto again = MakeManager();
  ASSERT_TRUE(again->Load());
  ASSERT_EQ(again->HistoryList()->Count(), 2);
  EXPECT_EQ(again->HistoryList()->GetItem(0)->HistoryName, "Alpha");
}

// A save that fails half-way (here: the file size limit is hit while writing) leaves the old
// list file as it was, reports the failure, and leaves no temporary file behind.
TEST_F(ListFilesTest, AFailedSaveKeepsTheOldFile) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m);
  ASSERT_TRUE(m->Save(TListProtectType::ptProject));
  const std::string before = ReadBytes(ListFile());
  for (int i = 0; i < 200; ++i) {
    TProjectListItem* e = m->ProjectList()->Add();
    e->ProjectName = "Bulk entry " + std::to_string(i);
    e->SetLastSaved(1);
  }
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = before.size() + 100;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool saved = m->Save(TListProtectType::ptProject);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  EXPECT_FALSE(saved);
  EXPECT_NE(m->Lists().ErrorMsg().find("Cannot save Project List. Cause was "), std::string::npos);
  EXPECT_NE(m->Lists().ErrorMsg().find(ListFile()), std::string::npos) << m->Lists().ErrorMsg();
  EXPECT_EQ(ReadBytes(ListFile()), before);
  for (const auto& entry : fs::directory_iterator(FProjects))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  EXPECT_TRUE(m->CanEnterMgr(TListProtectType::ptAll)) << "the guard is released";
}

// An unreadable list is reported with its name and is never overwritten by an empty one.
TEST_F(ListFilesTest, AnUnreadableListIsReportedAndNotOverwritten) {
  const std::string broken = "\xEF\xBB\xBF<ProjectManager><ProjectList Class=\"ProjectList\">";
  test::WriteBytes(ListFile(), broken);
  auto m = MakeManager();
  EXPECT_FALSE(m->Load());
  EXPECT_NE(m->ErrorMsg().find(ListFile()), std::string::npos) << m->ErrorMsg();
  EXPECT_FALSE(m->Save(TListProtectType::ptAll));
  EXPECT_EQ(ReadBytes(ListFile()), broken);
}

// The history and layouts are read only after the list: when the list cannot be read, a full
// save, or one of the list object's own history or layout saves, must leave their files alone.
TEST_F(ListFilesTest, AnUnreadableListLeavesTheHistoryAndLayoutFilesAlone) {
  {
    auto m = MakeManager();
    ASSERT_TRUE(m->Load());
    Fill(*m);
    ASSERT_TRUE(m->Save(TListProtectType::ptAll));
  }
  const std::string history = ReadBytes(HistoryFile());
  const std::string layouts = ReadBytes(LayoutFile());
  ASSERT_NE(history.find("Alpha"), std::string::npos);
  test::WriteBytes(ListFile(), "\xEF\xBB\xBF<ProjectManager><ProjectList Class=\"ProjectList\">");
  auto m = MakeManager();
  ASSERT_FALSE(m->Load());
  EXPECT_FALSE(m->Save(TListProtectType::ptAll));
  // A scan's lock finds no list to walk and keeps no guard.
  TProjectList* locked = m->GetAndLockProjectList("The scan");
  EXPECT_EQ(locked, nullptr);
  EXPECT_NE(m->ErrorMsg().find("The scan found no project list"), std::string::npos)
      << m->ErrorMsg();
  EXPECT_TRUE(m->CanEnterMgr(TListProtectType::ptProject));
  for (TListProtectType type : {TListProtectType::ptHistory, TListProtectType::ptConfig}) {
    bool done = false, ok = true;
    m->Lists().OnSaveComplete = [&](TObject*, bool Success) { done = true, ok = Success; };
    m->Lists().SaveAll(type);
    while (!done)
      FQueue.WaitAndProcess(5);
    EXPECT_FALSE(ok) << "a refused file is a failed save";
  }
  EXPECT_EQ(ReadBytes(HistoryFile()), history);
  EXPECT_EQ(ReadBytes(LayoutFile()), layouts);
  EXPECT_TRUE(m->CanEnterMgr(TListProtectType::ptAll));
}

// A save asked for by a queued call while another save waits for its end (a timer, say) runs
// after it, from the queue, never in its middle; and neither leaves a guard taken: one left
// taken would make every later reader wait for ever.
TEST_F(ListFilesTest, ASaveStartedWhileOneRunsLeavesNoGuardTaken) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m);
  bool nested_ran = false, nested_ok = false;
  FQueue.Post([&] {
    nested_ran = true;
    nested_ok = m->Save(TListProtectType::ptProject);
  });
  ASSERT_TRUE(m->Save(TListProtectType::ptAll)) << m->Lists().ErrorMsg();
  EXPECT_FALSE(nested_ran) << "the queued call waits for the running save";
  while (!nested_ran || FQueue.HasPending())
    FQueue.WaitAndProcess(5);
  EXPECT_TRUE(nested_ok);
  EXPECT_TRUE(m->CanEnterMgr(TListProtectType::ptHistory));
  EXPECT_TRUE(m->CanEnterMgr(TListProtectType::ptConfig));
  EXPECT_TRUE(m->CanEnterMgr(TListProtectType::ptAll));
}

// The list going away while its writer runs joins the writer without running the queue: the
// files are written whole, and the end the writer queued reaches nobody.
TEST_F(ListFilesTest, AListGoingAwayDuringASaveJoinsItsWriterWithoutTheQueue) {
  int ends = 0;
  {
    auto m = MakeManager();
    ASSERT_TRUE(m->Load());
    Fill(*m);
    m->Lists().OnSaveComplete = [&](TObject*, bool) { ++ends; };
    m->Lists().SaveAll(TListProtectType::ptAll);
  }
  EXPECT_EQ(ends, 0) << "nothing of the queue ran";
  FQueue.ProcessPending();
  EXPECT_EQ(ends, 0) << "the queued end found the list gone";
  EXPECT_NE(ReadBytes(HistoryFile()).find("Alpha"), std::string::npos);
  EXPECT_NE(ReadBytes(ListFile()).find("Group &amp; one"), std::string::npos);
}

// The windows that share the manager load it again while it has no list; a read that failed
// half-way must not leave entries that the next read then doubles.
TEST_F(ListFilesTest, ALoadAfterAFailedOneReadsTheFilesAfresh) {
  {
    auto m = MakeManager();
    ASSERT_TRUE(m->Load());
    Fill(*m);
    ASSERT_TRUE(m->Save(TListProtectType::ptAll));
  }
  const std::string good = ReadBytes(ListFile());
  // The second entry's type is out of range: the read stops there, the first entry read.
  std::string broken = good;
  const std::string type = "<ProjectType>0</ProjectType>";
  const size_t at = broken.find(type, broken.find(type) + 1);
  ASSERT_NE(at, std::string::npos);
  broken.replace(at, type.size(), "<ProjectType>99</ProjectType>");
  test::WriteBytes(ListFile(), broken);
  auto m = MakeManager();
  ASSERT_FALSE(m->Load());
  test::WriteBytes(ListFile(), good);
  ASSERT_TRUE(m->Load()) << m->ErrorMsg();
  EXPECT_EQ(m->ProjectList()->Count(), 2);
  EXPECT_EQ(m->HistoryList()->Count(), 2);
  EXPECT_EQ(m->SysLayout()->CompareLayoutsList()->Count(), 2);
  auto other = MakeManager();
  test::WriteBytes(ListFile(), broken);
  ASSERT_FALSE(other->Load());
  fs::remove(ListFile());
  ASSERT_TRUE(other->Load());
  EXPECT_EQ(other->ProjectList()->Count(), 0) << "a missing file gives an empty list";
}

// A worker thread holding the list (as the scanner does) makes a save wait; the save then
// writes what the worker changed, and the two never hold the guard together.
TEST_F(ListFilesTest, ASaveWaitsForAThreadThatHoldsTheList) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m);
  std::atomic<bool> holding{false}, released{false};
  std::thread worker([&] {
    TProjectList* list = m->GetAndLockProjectList();
    holding = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    list->GetItem(0)->ProjectName = "Changed by the worker";
    released = true;
    m->ExitMgr(TListProtectType::ptProject);
  });
  while (!holding)
    std::this_thread::yield();
  EXPECT_FALSE(m->CanEnterMgr(TListProtectType::ptAll));
  ASSERT_TRUE(m->Save(TListProtectType::ptAll));
  EXPECT_TRUE(released) << "the save ran only after the worker let go";
  worker.join();
  EXPECT_NE(ReadBytes(ListFile()).find("Changed by the worker"), std::string::npos);
}

TEST_F(ListFilesTest, TheGuardAdmitsOneHolderAtATime) {
  auto m = MakeManager();
  std::atomic<int> inside{0}, overlaps{0};
  auto hammer = [&] {
    for (int i = 0; i < 2000; ++i) {
      m->EnterMgr(TListProtectType::ptProject, /*FromSave=*/false);
      if (inside.fetch_add(1) != 0)
        ++overlaps;
      inside.fetch_sub(1);
      m->ExitMgr(TListProtectType::ptProject);
    }
  };
  std::thread a(hammer), b(hammer);
  a.join();
  b.join();
  EXPECT_EQ(overlaps.load(), 0);
  m->ExitMgr(TListProtectType::ptProject);
  EXPECT_TRUE(m->CanEnterMgr(TListProtectType::ptProject)) << "exit on a free guard stays at 0";
}

TEST_F(ListFilesTest, ASecondSaveIsRefusedWhileOneRuns) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m);
  int completions = 0;
  std::vector<bool> results;
  m->Lists().OnSaveComplete = [&](TObject*, bool Success) {
    ++completions;
    results.push_back(Success);
  };
  m->Lists().SaveAll(TListProtectType::ptProject);
  m->Lists().SaveAll(TListProtectType::ptProject);
  EXPECT_EQ(m->Lists().ErrorMsg(), "Already saving");
  while (m->Lists().IsSaving())
    FQueue.WaitAndProcess(5);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(results.front(), false) << "the refused call reports at once";
}

TEST_F(ListFilesTest, NewItemsAndTheDefaultFileName) {
  auto m = std::make_unique<TProjectFilesManager>(FManager.get(), &FQueue);
  ASSERT_TRUE(m->Load()) << m->ErrorMsg();
  EXPECT_FALSE(m->HasNewItems());
  m->ProjectList()->Add();
  EXPECT_TRUE(m->HasNewItems());
  m->Lists().SetListFileName(FProjects + "SLSS_ProjectList.xml");
  FManager->SetHas7Convert(false);
  ASSERT_TRUE(m->Save(TListProtectType::ptProject));
  EXPECT_EQ(m->Lists().ListFileName(), ListFile());
  EXPECT_TRUE(fs::exists(ListFile()));
  TProjectFilesManager::WaitAndFree(m);
  EXPECT_EQ(m, nullptr);
}

// A guard that stays taken makes every waiter give up after its time-out, say who waited for
// which guard, and hold nothing afterwards.
TEST_F(ListFilesTest, AGuardTimeOutIsReportedAndHoldsNothing) {
  struct TCase {
    TListProtectType Held;
    TListProtectType Wanted;
    const char* Expected;
  };
  const TCase cases[] = {
      {TListProtectType::ptProject, TListProtectType::ptProject,
       "The test waited 50 ms for the project list and gave up"},
      {TListProtectType::ptHistory, TListProtectType::ptHistory,
       "The test waited 50 ms for the history list and gave up"},
      {TListProtectType::ptConfig, TListProtectType::ptConfig,
       "The test waited 50 ms for the layouts and gave up"},
      {TListProtectType::ptConfig, TListProtectType::ptAll,
       "The test waited 50 ms for the project list, history and layouts and gave up"},
      {TListProtectType::ptAll, TListProtectType::ptProject,
       "The test waited 50 ms for the project list and gave up"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    auto m = MakeManager();
    m->WaitTimeoutMs = 50;
    ASSERT_TRUE(m->EnterMgr(c.Held, /*FromSave=*/false, "The holder"));
    std::string error;
    bool entered = true;
    std::thread waiter([&] {
      entered = m->EnterMgr(c.Wanted, /*FromSave=*/false, "The test");
      error = m->ErrorMsg();
    });
    waiter.join();
    EXPECT_FALSE(entered);
    EXPECT_EQ(error.substr(0, std::string(c.Expected).size()), c.Expected) << error;
    m->ExitMgr(c.Held);
    EXPECT_TRUE(m->CanEnterMgr(TListProtectType::ptAll)) << "the failed waiter kept a guard";
  }
}

TEST_F(ListFilesTest, ASaveAndALockThatTimeOutSaySoAndChangeNothing) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m);
  ASSERT_TRUE(m->Save(TListProtectType::ptAll));
  const std::string before = ReadBytes(ListFile());
  m->WaitTimeoutMs = 50;
  ASSERT_TRUE(m->EnterMgr(TListProtectType::ptProject, /*FromSave=*/false, "The holder"));
  m->Lists().ProjectList()->GetItem(0)->ProjectName = "Not yet to be written";
  EXPECT_FALSE(m->Save(TListProtectType::ptAll));
  EXPECT_NE(m->ErrorMsg().find("The save waited 50 ms"), std::string::npos) << m->ErrorMsg();
  TProjectList* locked = nullptr;
  std::thread worker([&] { locked = m->GetAndLockProjectList("The worker"); });
  worker.join();
  EXPECT_EQ(locked, nullptr);
  EXPECT_NE(m->ErrorMsg().find("The worker waited 50 ms for the project list"), std::string::npos)
      << m->ErrorMsg();
  EXPECT_TRUE(m->HasNewItems()) << "an unknown state counts as unsaved";
  EXPECT_NE(m->ErrorMsg().find("The check for new projects waited"), std::string::npos);
  m->ExitMgr(TListProtectType::ptProject);
  EXPECT_TRUE(m->CanEnterMgr(TListProtectType::ptAll));
  EXPECT_EQ(ReadBytes(ListFile()), before);
}

// The project manager's timer saves when the lists changed: every change of the project list or
// the history is noted, and a completed save clears the mark. A save also writes a project folder
// the preferences changed back to the settings store, and a load drops servers without a name.
TEST_F(ListFilesTest, ChangesAreNotedAndASaveRecordsTheProjectFolder) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load()) << m->ErrorMsg();
  EXPECT_EQ(m->LastChanged(), 0);
  m->ProjectList()->Add()->ProjectName = "Gamma";
  EXPECT_NE(m->LastChanged(), 0) << "an entry added";
  m->ProjectList()->GetItem(0)->SetLastSaved(45000.5);
  m->ServersList()->Add()->ServerName = "";
  m->ServersList()->Add()->ServerName = "db2";
  fs::create_directories(FProjects + "elsewhere");
  FCore->UpdateProjectFolder(FProjects + "elsewhere/");
  ASSERT_TRUE(m->Save(TListProtectType::ptAll)) << m->Lists().ErrorMsg();
  EXPECT_EQ(m->LastChanged(), 0);
  EXPECT_EQ(FCore->ProjectFolder(), FProjects);
  TLarchCoreSettings stored("", "orvmain", FHome.Env());
  stored.LoadFromRegistry();
  EXPECT_EQ(stored.ProjectFolder(), FProjects) << "written to the settings store";

  m->HistoryList()->Add()->HistoryName = "Gamma";
  EXPECT_NE(m->LastChanged(), 0) << "a history item added";

  auto again = MakeManager();
  ASSERT_TRUE(again->Load()) << again->ErrorMsg();
  ASSERT_EQ(again->ServersList()->Count(), 1);
  EXPECT_EQ(again->ServersList()->GetItem(0)->ServerName, "db2");
  EXPECT_EQ(again->LastChanged(), 0) << "loading is no change";
  again->ProjectList()->Delete(0);
  EXPECT_NE(again->LastChanged(), 0) << "an entry deleted";
}

// The layout file and the history file are read apart: a layout file that has gone leaves the
// layouts as made, and the history is read all the same.
TEST_F(ListFilesTest, AMissingLayoutFileStillLetsTheHistoryLoad) {
  auto m = MakeManager();
  ASSERT_TRUE(m->Load());
  Fill(*m);
  ASSERT_TRUE(m->Save(TListProtectType::ptAll));
  ASSERT_TRUE(fs::remove(LayoutFile()));
  auto again = MakeManager();
  ASSERT_TRUE(again->Load()) << again->ErrorMsg();
  EXPECT_EQ(again->ProjectList()->Count(), 2);
  ASSERT_EQ(again->HistoryList()->Count(), 2);
  EXPECT_EQ(again->HistoryList()->GetItem(1)->HistoryName, "Beta");
  EXPECT_EQ(again->SysLayout()->CompareLayoutsList()->Count(), 0);
}

} // namespace
} // namespace orv
