// The custom tabs of the schema view without the toolkit: the tab file's names, its content
// and round trip, the damaged files that are kept aside, the refresh snapshot, and the load and
// save runs that never share a file.

#include "ui/schema/custom_tabs.h"
#include "ui/schema/custom_tabs_file.h"
#include "ui/schema/custom_tabs_runner.h"
#include "ui/schema/custom_tabs_thread.h"

#include "core/main_thread_queue.h"
#include "core/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// A tab bar and its panels, as the view keeps them.
class TFakeTabHost : public ICustomTabHost {
public:
  // One bar tab and its panel in a single record. A non-empty VirtualFile means the panel shows a
  // file from disk, and PullText then ignores Text.
  struct TTab {
    int ID;
    std::string Caption;
    bool Document;
    std::string Text;
    std::string VirtualFile;
  };
  std::vector<TTab> Tabs;
  // IDs start at 100 and are not reused after a close, so an ID cannot pass for a bar index: the
  // first tab is ID 100 at index 0.
  int NextID = 100;
  int Calls = 0;

  int AddBarTab(const std::string& Name, bool IsDocument) override {
    ++Calls;
    Tabs.push_back({NextID, Name, IsDocument, {}, {}});
    return NextID++;
  }
  // Searches by ID each time because moves and closes shift the indexes. Returns -1 for an ID that
  // is not on the bar.
  int BarTabIndex(int TabID) const override {
    for (std::size_t tab_idx = 0; tab_idx < Tabs.size(); ++tab_idx)
      if (Tabs[tab_idx].ID == TabID)
        return static_cast<int>(tab_idx);
    return -1;
  }
  int BarTabCount() const override { return static_cast<int>(Tabs.size()); }
  std::string BarTabCaption(int TabID) const override { return Tab(TabID).Caption; }
  void SetBarTabCaption(int TabID, const std::string& Caption) override {
    ++Calls;
    Tab(TabID).Caption = Caption;
  }
  // Index counts the places left after the tab is taken out. With A, B, C, moving A to 2 leaves B,
  // C and then gives B, C, A. The tab is copied first because the erase would invalidate a
  // reference to it.
  void MoveBarTab(int TabID, int Index) override {
    ++Calls;
    TTab tab = Tab(TabID);
    Tabs.erase(Tabs.begin() + BarTabIndex(TabID));
    Tabs.insert(Tabs.begin() + Index, tab);
  }
  void SetBarTabKind(int TabID, bool IsDocument) override {
    ++Calls;
    Tab(TabID).Document = IsDocument;
  }
  // Clearing VirtualFile turns a file-backed panel back into a plain one; otherwise PullText would
  // go on returning the old path.
  void PushText(int TabID, const std::string& Text, bool IsDocument) override {
    ++Calls;
    Tab(TabID).Text = Text;
    Tab(TabID).Document = IsDocument;
    Tab(TabID).VirtualFile.clear();
  }
  // Stores just the path and calls Done before returning, so a caller must cope with a callback
  // that comes at once. For a missing file it returns false, leaves the tab unchanged and does not
  // call Done.
  bool LoadVirtualFile(int TabID, const std::string& Path, bool, std::function<void()> Done) override {
    ++Calls;
    if (!fs::exists(Path))
      return false;
    Tab(TabID).VirtualFile = Path;
    Done();
    return true;
  }
  // The flag tells the caller how to read the string: true means it is the path of a file, false
  // that it is the text itself.
  TPulled PullText(int TabID) override {
    ++Calls;
    const TTab& tab = Tab(TabID);
    return tab.VirtualFile.empty() ? TPulled{tab.Text, false} : TPulled{tab.VirtualFile, true};
  }
  // An unknown ID is ignored here, whereas the members that go through Tab() throw for it.
  void CloseTab(int TabID) override {
    ++Calls;
    const int at = BarTabIndex(TabID);
    if (at >= 0)
      Tabs.erase(Tabs.begin() + at);
  }
  void SelectBarTab(int TabID) override {
    ++Calls;
    Selected = TabID;
  }
  int Selected = 0;
  // For an unknown ID the index -1 becomes the largest std::size_t, so at() throws
  // std::out_of_range. The reference holds only until a tab is added, moved or closed.
  TTab& Tab(int TabID) { return Tabs.at(static_cast<std::size_t>(BarTabIndex(TabID))); }
  const TTab& Tab(int TabID) const { return Tabs.at(static_cast<std::size_t>(BarTabIndex(TabID))); }
};

// Binary mode keeps CR and LF as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string FileText(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the text is on disk before the
// next line runs. An existing file is replaced.
void WriteText(const fs::path& File, const std::string& Text) {
  std::ofstream(File, std::ios::binary) << Text;
}

// The manager is built on Host and Queue, so it is declared after them: it is created last and
// destroyed first.
struct TTabsRun {
  TMainThreadQueue Queue;
  TFakeTabHost Host;
  std::unique_ptr<TCustomTabMgr> Manager = std::make_unique<TCustomTabMgr>(Host, Queue);

  // Makes a new thread object for each run and returns once it is done, so a test can check the
  // manager and the file right away. The stamp is set before Start and is fixed, which makes the
  // name of a kept damaged file predictable.
  TCustomTabsOutcome Run(const fs::path& File, TThreadTabsRunType Type) {
    TCustomTabsThread thread(*Manager, File, Type);
    thread.Stamp = [] { return std::string("20260102-030405"); };
    thread.Start();
    thread.WaitDone();
    return thread.Outcome();
  }
};

TEST(CustomTabsFileNames, EachNameInFullAndTheOlderForms) {
  const fs::path folder = "/p/";
  const std::string db25 = "abcdefghijklmnopqrstuvwxy";
  const TCustomTabsFileNames names = CustomTabsFileNames(folder, "LarchTabs_", "srv ", db25);
  // The blank after "srv" is dropped and all 25 letters of the database stay. The first older form
  // joins the server directly to the first 16 letters, "a" to "p"; the second has the whole
  // database name and no server.
  EXPECT_EQ(names.Current, "/p/LarchTabs_srv_abcdefghijklmnopqrstuvwxy.json");
  ASSERT_EQ(names.Older.size(), 2u);
  EXPECT_EQ(names.Older[0], "/p/LarchTabs_srvabcdefghijklmnop.json");
  EXPECT_EQ(names.Older[1], "/p/LarchTabs_abcdefghijklmnopqrstuvwxy.json");
  // A database name of blanks alone is refused, as it would leave nothing to tell its file from
  // another's.
  EXPECT_THROW(CustomTabsFileNames(folder, "LarchTabs_", "srv", "  "), std::invalid_argument);
}

// Raw names made paths ("/", ".."), and names sharing their first 16 characters shared one
// file, so one database's tabs overwrote another's.
TEST(CustomTabsFileNames, RawNamesNeitherMakePathsNorShareFiles) {
  const fs::path folder = "/p/";
  struct TCase {
    std::string Server;
    std::string Database;
  };
  // Joined by a plain underscore, "a" with "b_c" and "a_b" with "c" would both give a_b_c. The
  // 300-letter database is longer than a file name may be.
  const TCase cases[] = {
      {"srv", "../../etc/passwd"}, {"srv", "a/b"},          {"srv", "ab"},
      {"a", "b_c"},                {"a_b", "c"},            {"srv", "sales_2024_q1_europe"},
      {"srv", "sales_2024_q1_asia"}, {"srv", "x:y\\z"},     {"srv", std::string(300, 'd')},
  };
  std::map<fs::path, std::string> seen;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Server + " / " + c.Database);
    const TCustomTabsFileNames names = CustomTabsFileNames(folder, "LarchTabs_", c.Server, c.Database);
    EXPECT_EQ(names.Current.parent_path(), "/p");
    // The limit is in bytes, which is what size() counts; common Linux file systems take no longer
    // name.
    EXPECT_LE(names.Current.filename().string().size(), 255u);
    EXPECT_EQ(names.Current.extension(), ".json");
    // The older names are opened for reading, so they must stay in the folder too. Normalizing
    // resolves "..", which a plain parent_path() would leave hidden in the path.
    for (const fs::path& older : names.Older)
      EXPECT_EQ(older.lexically_normal().parent_path(), "/p");
    // emplace leaves an existing entry alone and returns it, so on a clash "at" names the database
    // that took the file first.
    const auto [at, fresh] = seen.emplace(names.Current, c.Database);
    EXPECT_TRUE(fresh) << "shares " << names.Current << " with " << at->second;
  }
}

TEST(CustomTabsFileNames, OlderFileReadUntilTheFirstSaveWritesTheNewOne) {
  TTempFolder folder;
  const TCustomTabsFileNames names =
      CustomTabsFileNames(folder.Path(), "LarchTabs_", "srv", "Shop");
  // With none of the files on disk, the current name is the answer.
  EXPECT_EQ(CustomTabsLoadName(names), names.Current);
  const std::string older_text =
      "{\"Version\":1,\"ActiveTabs\":1,\"TabOffset\":0,\"CustomTabList\":[{\"TabName\":\"Old\","
      "\"SQLContent\":\"select 1\"}]}";
  // Only the second older form exists, so the lookup has to go past the missing first one.
  WriteText(names.Older[1], older_text);
  EXPECT_EQ(CustomTabsLoadName(names), names.Older[1]);
  TTabsRun run;
  EXPECT_TRUE(run.Run(CustomTabsLoadName(names), TThreadTabsRunType::trtLoad).Ok);
  ASSERT_EQ(run.Manager->Count(), 1);
  EXPECT_EQ(run.Manager->GetTabItem(0)->TabName(), "Old");
  EXPECT_TRUE(run.Run(names.Current, TThreadTabsRunType::trtSave).Ok);
  // The older file is still there and would be found again, so this result shows that the save
  // wrote the new file and that it takes precedence.
  EXPECT_EQ(CustomTabsLoadName(names), names.Current);
  EXPECT_EQ(FileText(names.Older[1]), older_text);
}

TEST(CustomTabsFile, QueryTextRoundTripsAsAsciiOnly) {
  TTempFolder folder;
  const fs::path file = folder / "tabs.json";
  // Holds what is hard to store: doubled quotes, CR LF, a two-byte UTF-8 letter, a slash and a
  // backslash at the very end.
  const std::string query = "select \"a\"\"b\" as x\r\nfrom t -- caf\xC3\xA9 / \\";
  TTabsRun first;
  first.Manager->CreateNewTab("Query", query);
  first.Manager->CreateNewDocumentTab("Doc", "line 1\r\nline 2");
  // Only the bar's caption changes here, as when a user renames a tab; the save has to fetch it
  // from the host.
  first.Host.Tabs[0].Caption = "Renamed";
  ASSERT_TRUE(first.Run(file, TThreadTabsRunType::trtSave).Ok);
  const std::string bytes = FileText(file);
  // Without the cast, a byte such as 0xC3 is negative where char is signed and would pass as below
  // 0x80.
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char ch) {
    return static_cast<unsigned char>(ch) < 0x80 && ch != '\n' && ch != '\r';
  })) << bytes;
  // The text is escaped twice. CR first becomes a backslash and "r", then JSON doubles the
  // backslash, so the file holds two backslashes before the "r". A load has to undo both steps.
  EXPECT_NE(bytes.find("x\\\\r\\\\nfrom"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("caf\\\\u00E9"), std::string::npos) << bytes;
  // rfind from position 0 matches only at the start of the file, so this also fixes the order of
  // the first keys.
  EXPECT_EQ(bytes.rfind("{\"Version\":1,\"ActiveTabs\":2,\"TabOffset\":0,"
                        "\"CustomTabList\":[{\"TabName\":\"Renamed\",",
                        0),
            0u)
      << bytes;
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  // The mask drops the file type bits. 0600 lets only the owner read and write the file, which
  // holds query text.
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A separate manager and host, so whatever is found below can only have come from the file.
  TTabsRun second;
  ASSERT_TRUE(second.Run(file, TThreadTabsRunType::trtLoad).Ok);
  ASSERT_EQ(second.Manager->Count(), 2);
  TCustomTabItem& loaded = *second.Manager->GetTabItem(0);
  EXPECT_EQ(loaded.SQLContent(), query);
  EXPECT_EQ(loaded.TabName(), "Renamed");
  EXPECT_TRUE(second.Manager->GetTabItem(1)->IsDocument());
  // Loaded off the main thread, the text reaches the panel when its tab is selected.
  EXPECT_FALSE(loaded.ContentLoadedToForm());
  second.Manager->EnsureTabLoaded(loaded.TabID);
  EXPECT_EQ(second.Host.Tab(loaded.TabID).Text, query);
  EXPECT_EQ(second.Host.Tab(loaded.TabID).Caption, "Renamed");
}

TEST(CustomTabsFile, SizesVersionsAndEscapes) {
  struct TCase {
    const char* Name;
    std::string Text;
    bool Ok;
    int Tabs;
    const char* Message;
  };
  // The first two cases sit on either side of the size limit: 14 bytes are refused although they
  // are valid JSON, 15 are accepted.
  const TCase cases[] = {
      {"14 bytes", "{\"Version\":10}", false, 0, "The saved tabs json file is corrupt"},
      {"15 bytes", "{\"Version\":1.0}", true, 0, ""},
      {"empty list, version 2", "{\"Version\":2,\"ActiveTabs\":0,\"CustomTabList\":[]}", true, 0, ""},
      {"keys in any case and order",
       "{\"customtablist\":[{\"sqlcontent\":\"x\",\"TABNAME\":\"T\",\"Unknown\":1}]}", true, 1, ""},
      {"not JSON", "this is not json at all", false, 0, "not a JSON object"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder folder;
    const fs::path file = folder / "tabs.json";
    WriteText(file, c.Text);
    // Cases named by their size are checked against the real length of their text, so that editing
    // a literal cannot silently move it off the limit.
    if (std::string(c.Name).find("bytes") != std::string::npos) {
      EXPECT_EQ(std::to_string(c.Text.size()) + " bytes", c.Name);
    }
    TTabsRun run;
    const TCustomTabsOutcome outcome = run.Run(file, TThreadTabsRunType::trtLoad);
    EXPECT_EQ(outcome.Ok, c.Ok) << outcome.Message;
    EXPECT_EQ(run.Manager->Count(), c.Tabs);
    if (c.Ok)
      continue;
    EXPECT_NE(outcome.Message.find(c.Message), std::string::npos) << outcome.Message;
    EXPECT_NE(outcome.Message.find(file.string()), std::string::npos) << outcome.Message;
  }
  TTempFolder folder;
  const fs::path file = folder / "tabs.json";
  // The file holds two backslashes before "uZZ12b". JSON decoding leaves one, and the second
  // decoding meets an escape without valid hex digits: it yields "?" and the load goes on.
  WriteText(file, "{\"CustomTabList\":[{\"SQLContent\":\"a\\\\uZZ12b\"}]}");
  TTabsRun run;
  ASSERT_TRUE(run.Run(file, TThreadTabsRunType::trtLoad).Ok);
  ASSERT_EQ(run.Manager->Count(), 1);
  EXPECT_EQ(run.Manager->GetTabItem(0)->SQLContent().substr(0, 2), "a?");
}

// A corrupt file used to be overwritten by the next save.
TEST(CustomTabsFile, DamagedFileIsKeptAsideAndTabsBeforeTheFailureStay) {
  TTempFolder folder;
  const fs::path file = folder / "tabs.json";
  // This is well-formed JSON; the failure is the word "many" where RowCount needs a number. It
  // comes in the second item, when the first has already been made.
  const std::string damaged =
      "{\"CustomTabList\":[{\"TabName\":\"Good\",\"SQLContent\":\"select 1\"},"
      "{\"TabName\":\"Bad\",\"RowCount\":\"many\"}]}";
  WriteText(file, damaged);
  TTabsRun run;
  const TCustomTabsOutcome outcome = run.Run(file, TThreadTabsRunType::trtLoad);
  EXPECT_FALSE(outcome.Ok);
  EXPECT_EQ(outcome.KeptAs, folder / "tabs.json.unreadable-20260102-030405");
  EXPECT_NE(outcome.Message.find("tabs.json.unreadable-20260102-030405"), std::string::npos);
  EXPECT_EQ(FileText(outcome.KeptAs), damaged);
  EXPECT_FALSE(fs::exists(file));
  ASSERT_EQ(run.Manager->Count(), 1);
  EXPECT_EQ(run.Manager->GetTabItem(0)->TabName(), "Good");
  // The half-read tab took its bar tab along.
  EXPECT_EQ(run.Host.Tabs.size(), 1u);
  // The view stays usable: the next save writes a fresh file beside the kept one.
  EXPECT_TRUE(run.Run(file, TThreadTabsRunType::trtSave).Ok);
  EXPECT_NE(FileText(file).find("\"Good\""), std::string::npos);
}

TEST(CustomTabsFile, SaveWritesOnlyWhenSomethingChanged) {
  TTempFolder folder;
  const fs::path file = folder / "tabs.json";
  TTabsRun run;
  // With nothing changed a save succeeds without creating the file.
  EXPECT_TRUE(run.Run(file, TThreadTabsRunType::trtSave).Ok);
  EXPECT_FALSE(fs::exists(file));
  run.Manager->CreateNewTab("Query");
  const int id = run.Manager->GetTabItem(0)->TabID;
  // The tab is gone again, but making and deleting it counts as a change. The empty list must be
  // written, or a tab closed by the user would return with the next load.
  run.Manager->DeleteTab(id, /*WithCloseForm=*/true);
  EXPECT_TRUE(run.Host.Tabs.empty());
  EXPECT_TRUE(run.Run(file, TThreadTabsRunType::trtSave).Ok);
  EXPECT_NE(FileText(file).find("\"CustomTabList\":[]"), std::string::npos);
  // A save into a folder that is gone reports it, naming the file.
  const TCustomTabsOutcome failed =
      run.Run(folder / "missing" / "tabs.json", TThreadTabsRunType::trtSave);
  EXPECT_FALSE(failed.Ok);
  EXPECT_NE(failed.Message.find("missing/tabs.json"), std::string::npos) << failed.Message;
}

// An item is found by its place on the bar, the first with that place; none for a place no
// item holds.
TEST(CustomTabs, AnItemIsFoundByItsPlaceOnTheBar) {
  TTabsRun run;
  TCustomTabItem& first = run.Manager->CreateNewTab("One");
  TCustomTabItem& second = run.Manager->CreateNewTab("Two");
  // Both references are used after further tabs were made, so the manager must keep its items at
  // fixed addresses.
  ASSERT_NE(first.OrdinalPosition(), second.OrdinalPosition());
  EXPECT_EQ(run.Manager->GetItemByIndex(first.OrdinalPosition()), &first);
  EXPECT_EQ(run.Manager->GetItemByIndex(second.OrdinalPosition()), &second);
  EXPECT_EQ(run.Manager->GetItemByIndex(42), nullptr);
  // Gives both items the same place, so the order of the manager's list decides.
  second.SetOrdinalPosition(first.OrdinalPosition());
  EXPECT_EQ(run.Manager->GetItemByIndex(first.OrdinalPosition()), &first) << "the first item of that place";
}

TEST(CustomTabs, RefreshKeepsVirtualAndDocumentTabs) {
  TTempFolder folder;
  const fs::path big = folder / "big.sql";
  WriteText(big, "select 1;\n");
  TTabsRun run;
  TCustomTabItem& query = run.Manager->CreateNewTab("Query", "select 2");
  query.SetHasRowLimited(true);
  query.SetRowCount(50);
  run.Manager->CreateNewDocumentTab("Laravel 13 Doc - t", "doc text");
  // Puts the panel on a file behind the manager's back. SaveAllViews then pulls the path with its
  // flag, and the item becomes virtual with the path as its content.
  run.Host.Tab(query.TabID).VirtualFile = big.string();
  run.Manager->SaveAllViews();
  ASSERT_TRUE(run.Manager->GetTabItem(0)->IsVirtual());
  run.Manager->SetIsRefreshing(true);
  // The rebuild needs an empty list and throws while the two tabs are still there. The refresh
  // stays open after that, so the same call works once they are deleted.
  EXPECT_THROW(run.Manager->SetIsRefreshing(false), std::logic_error);
  while (run.Manager->Count() > 0)
    run.Manager->DeleteTab(run.Manager->GetTabItem(0)->TabID, /*WithCloseForm=*/true);
  run.Manager->SetIsRefreshing(false);
  ASSERT_EQ(run.Manager->Count(), 2);
  // The item behind "query" was deleted above and that reference must not be used any more; the
  // rebuilt item is fetched afresh.
  TCustomTabItem& again = *run.Manager->GetTabItem(0);
  EXPECT_TRUE(again.IsVirtual());
  EXPECT_EQ(again.SQLContent(), big.string());
  EXPECT_TRUE(again.HasRowLimited());
  EXPECT_EQ(again.RowCount(), 50);
  EXPECT_TRUE(run.Manager->GetTabItem(1)->IsDocument());
  // Restoring the tabs is not an edit, so it leaves nothing to save.
  EXPECT_FALSE(run.Manager->Changed());
  again.EnsureContentLoaded();
  EXPECT_EQ(run.Host.Tab(again.TabID).VirtualFile, big.string());
  run.Manager->SetLastTabAsSelected();
  EXPECT_EQ(run.Host.Selected, run.Manager->GetTabItem(1)->TabID);
  run.Manager->SetTabAsSelected(0);
  EXPECT_EQ(run.Host.Selected, again.TabID);
  EXPECT_THROW(run.Manager->SetTabAsSelected(5), std::out_of_range);
  // A virtual tab whose file was deleted comes back empty, without an error.
  fs::remove(big);
  TCustomTabItem& gone = run.Manager->CreateNewTab("Query");
  // The flag is set before the content, so that the string is treated as a path. The host returns
  // false for the deleted file, and the panel stays empty instead of showing the path as text.
  gone.SetIsVirtual(true);
  gone.SetSQLContent(big.string());
  EXPECT_EQ(run.Host.Tab(gone.TabID).Text, "");
}

// Two custom-tab runs could work on one file at once; a run now waits for the one that holds
// the file.
TEST(CustomTabsThread, SecondRunOnTheSameFileWaitsForTheFirst) {
  TTempFolder folder;
  const fs::path file = folder / "tabs.json";
  // One old tab is on disk and the save writes two, so the count after the load tells which
  // content it read.
  WriteText(file, "{\"CustomTabList\":[{\"TabName\":\"Before\",\"SQLContent\":\"old\"}]}");
  TMainThreadQueue queue;
  TFakeTabHost host_a;
  TFakeTabHost host_b;
  TCustomTabMgr saver(host_a, queue);
  TCustomTabMgr loader(host_b, queue);
  saver.CreateNewTab("One", "select 1");
  saver.CreateNewTab("Two", "select 2");
  TCustomTabsThread save(saver, file, TThreadTabsRunType::trtSave);
  save.Start();
  // The save has read its panels at its start; it holds the file until its write has ended.
  while (!queue.HasPending())
    std::this_thread::yield();
  TCustomTabsThread load(loader, file, TThreadTabsRunType::trtLoad);
  load.Start();
  save.WaitDone();
  load.WaitDone();
  EXPECT_TRUE(save.Outcome().Ok);
  EXPECT_TRUE(load.Outcome().Ok) << load.Outcome().Message;
  ASSERT_EQ(loader.Count(), 2);
  EXPECT_EQ(loader.GetTabItem(1)->SQLContent(), "select 2");
}

// A run whose owner goes before its end has been delivered: the owner only joins the worker
// (the queue never runs meanwhile), and the end still queued finds nothing, so no tab is made
// for a manager that may be going too.
TEST(CustomTabsThread, ARunThatGoesBeforeItsEndIsDeliveredJoinsAndMakesNoTabs) {
  TTempFolder folder;
  const fs::path file = folder / "tabs.json";
  WriteText(file, "{\"CustomTabList\":[{\"TabName\":\"A\",\"SQLContent\":\"select 1\"}]}");
  TMainThreadQueue queue;
  TFakeTabHost host;
  TCustomTabMgr manager(host, queue);
  // Declared outside the block, so the callback's reference stays valid even if the queue were to
  // call it after the run has gone.
  bool told = false;
  {
    TCustomTabsThread load(manager, file, TThreadTabsRunType::trtLoad);
    load.Start([&](TCustomTabsThread&) { told = true; });
  }
  // The one entry left in the queue runs here, when the run object no longer exists, so it must
  // not touch that object.
  EXPECT_EQ(queue.ProcessPending(), 1) << "the end was queued before the worker ended";
  EXPECT_FALSE(told);
  EXPECT_EQ(manager.Count(), 0);
  EXPECT_TRUE(host.Tabs.empty());
  EXPECT_TRUE(fs::exists(file)) << "the file is left as it was";
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// Runner comes last because it uses the members above it, and it is therefore destroyed first. Its
// lambdas capture this, so a fixture must not be copied or moved.
struct TRunnerFixture {
  TTempFolder Folder;
  TMainThreadQueue Queue;
  TFakeTabHost Host;
  TCustomTabMgr Manager{Host, Queue};
  // The runner's clock in milliseconds. It stands still unless a test changes it, so no test has
  // to wait for the interval.
  int64_t Now = 1000;
  std::vector<std::string> Toasts;
  TCustomTabsRunner Runner{Manager, {Folder.Path(), "LarchTabs_", "srv", "Shop"},
                           [this](const std::string& Message) { Toasts.push_back(Message); },
                           [this] { return Now; }};
};

TEST(CustomTabsRunner, SaveAskedForDuringAnAutoSaveWaitsForIt) {
  TRunnerFixture f;
  // Turning persistence on starts a run by itself. It counts as done even though it has nothing to
  // write.
  f.Runner.SetPersist(true);
  f.Runner.WaitIdle();
  EXPECT_EQ(f.Runner.RunsDone(), 1);
  EXPECT_FALSE(fs::exists(f.Runner.FileNames().Current)); // nothing changed yet
  f.Manager.CreateNewTab("Query", "select 1");
  f.Runner.Tick();
  EXPECT_FALSE(f.Runner.Running());
  // Moves the clock by exactly the interval, which is already enough for the next tick to save.
  f.Now += TCustomTabsRunner::kAutoSaveMs;
  f.Runner.Tick();
  EXPECT_TRUE(f.Runner.Saving());
  EXPECT_FALSE(f.Runner.TimerRunning());
  // The save under way may have read its tabs already, so only a further save is sure to contain
  // the new name.
  f.Manager.GetTabItem(0)->SetTabName("Renamed");
  f.Runner.StartSave();
  // StartSave returned only after the automatic save had ended, which makes two runs. Its own run
  // is then under way and becomes the third in WaitIdle.
  EXPECT_EQ(f.Runner.RunsDone(), 2);
  f.Runner.WaitIdle();
  EXPECT_EQ(f.Runner.RunsDone(), 3);
  EXPECT_TRUE(f.Runner.TimerRunning());
  EXPECT_TRUE(f.Toasts.empty());
  EXPECT_NE(FileText(f.Runner.FileNames().Current).find("\"Renamed\""), std::string::npos);
}

TEST(CustomTabsRunner, FailedLoadIsToastedNamingTheFile) {
  TRunnerFixture f;
  f.Runner.Stamp = [] { return std::string("STAMP"); };
  // These are the 14 bytes that the size check refuses, so the load fails before any tab is made.
  WriteText(f.Runner.FileNames().Current, "{\"Version\":10}");
  f.Runner.StartLoad();
  f.Runner.WaitIdle();
  ASSERT_EQ(f.Toasts.size(), 1u);
  EXPECT_NE(f.Toasts[0].find("The saved tabs json file is corrupt"), std::string::npos);
  EXPECT_NE(f.Toasts[0].find(f.Runner.FileNames().Current.string()), std::string::npos);
  EXPECT_TRUE(fs::exists(f.Runner.FileNames().Current.string() + ".unreadable-STAMP"));
  // Without the project keeping its tabs the timer stays off.
  EXPECT_FALSE(f.Runner.TimerRunning());
}

} // namespace
} // namespace orv::test
