// The schema view's custom tabs in the main window, offscreen, on the SQL Server snapshot: the
// tabs come back when the view is opened again, survive a refresh, a save asked for during the
// automatic save waits for it, a damaged tab file is toasted and kept aside while the view
// goes on, and the Tabs drop-down's commands.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "app/tab_closer.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "support/fixtures.h"
#include "ui/support/toast_texts.h"
#include "ui/schema/custom_tabs.h"
#include "ui/schema/custom_tabs_runner.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view.h"
#include "ui/schema/schema_view_panels.h"
#include "ui/schema/tabs_mgmt_panel.h"
#include "ui/shell/master_form.h"
#include "ui/support/master_window_test.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

std::string TabsFileText(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class CustomTabsViewTest : public test::TMasterWindowTest {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMasterWindowTest::SetUp());
    const fs::path snapshot = orv::test::FixturesDir() / "ui" / "schema_compare" / "sqlserver_source.xml";
    const std::string file = SaveSnapshotProject(TProjectType::ptSchemaView, "Sales", snapshot);
    StartMaster();
    // A Ctrl key an earlier test left down would make a tree click keep the shown details.
    if (QWindow* window = FMaster->windowHandle())
      QTest::keyRelease(window, Qt::Key_Control);
    Pump();
    FEntry = AddEntry("Sales", file, TProjectType::ptSchemaView);
    FEntry->SourceType = TConnectType::ctSnapshot;
  }

  /// Opens the view and waits for its schema and for the load of its saved tabs.
  TfSchemaView* Open() {
    TTabItem* tab = FMaster->Tabs()->RunProjectTab(*FEntry, false);
    auto* form = tab ? dynamic_cast<TfSchemaView*>(tab->Form.get()) : nullptr;
    if (!form)
      return nullptr;
    EXPECT_TRUE(PumpUntil([&] { return !form->IsPending() && !form->CustomTabsRunning(); }));
    Pump();
    return form;
  }
  void CloseView() {
    FMaster->Tabs()->Closer().CloseTabByItem(FEntry, TTabType::ttSchemaView);
    Pump();
  }
  fs::path TabsFile() const { return fs::path(FProjects) / "LarchTabs_sql01_sales.json"; }
  /// The custom tabs in bar order: caption and tag.
  static std::vector<std::pair<std::string, int>> BarTabs(TfSchemaView& Form) {
    std::vector<std::pair<std::string, int>> out;
    for (int tab_idx = 0; tab_idx < Form.TabBar()->Count(); ++tab_idx) {
      TLTabBarItem& item = Form.TabBar()->Tab(tab_idx);
      if (Form.CustomTabID(&item) != 0)
        out.emplace_back(item.Caption, item.Tag);
    }
    return out;
  }
  static TSynEdit& Editor(TfSchemaView& Form, int TabID) {
    return static_cast<TDataPage*>(Form.CustomTabPanel(TabID)->DataPage())->Editor();
  }

  TProjectListItem* FEntry = nullptr;
};

TEST_F(CustomTabsViewTest, ClosingAndReopeningTheViewRestoresItsTabs) {
  TfSchemaView* form = Open();
  ASSERT_NE(nullptr, form);
  ASSERT_NE(nullptr, form->CustomTabs());
  const std::string query = "select \"id\"\r\nfrom orders -- \xC3\xA9t\xC3\xA9";
  TCustomTabItem& first = form->CustomTabs()->CreateNewTab("Query", query);
  form->CustomTabs()->CreateNewDocumentTab("Notes", "read me");
  EXPECT_EQ("Execute a query against sales", form->CustomBarTab(first.TabID)->Hint);
  EXPECT_EQ("Reference document", form->CustomBarTab(form->CustomTabs()->GetTabItem(1)->TabID)->Hint);
  // The user renames the query tab, drags the document before it and edits the query.
  form->TabBar()->Tab(1).Caption = "Orders";
  form->TabBar()->MoveTab(form->TabBar()->Tab(2), 1);
  form->CustomTabs()->SelectTabItem(first);
  Editor(*form, first.TabID).SetText(query + "\r\nwhere id > 1");
  CloseView();

  ASSERT_TRUE(fs::exists(TabsFile()));
  struct stat info {};
  ASSERT_EQ(0, ::stat(TabsFile().c_str(), &info));
  EXPECT_EQ(0600u, info.st_mode & 0777u) << "the file holds query text";

  form = Open();
  ASSERT_NE(nullptr, form);
  const std::vector<std::pair<std::string, int>> expected = {{"Notes", 2}, {"Orders", 0}};
  EXPECT_EQ(expected, BarTabs(*form)) << "captions, kinds and the dragged order come back";
  const bool group_shown = form->GroupInfo()->isVisibleTo(form->Widget());
  TCustomTabItem* orders = form->CustomTabs()->GetTabItem(0);
  ASSERT_NE(nullptr, orders);
  form->SelectBarTab(orders->TabID);
  Pump();
  EXPECT_EQ(query + "\r\nwhere id > 1", Editor(*form, orders->TabID).Text());
  EXPECT_TRUE(form->CustomTabPanel(orders->TabID)->isVisibleTo(form->Widget()));
  EXPECT_FALSE(form->Details()->isVisibleTo(form->Widget())) << "the tab's panel takes the details' place";
  EXPECT_FALSE(form->GroupInfo()->isVisibleTo(form->Widget()));
  TCustomTabItem* notes = form->CustomTabs()->GetTabItem(1);
  EXPECT_EQ("Reference document", form->CustomBarTab(notes->TabID)->Hint) << "the loaded one is a document again";
  form->SelectBarTab(notes->TabID);
  Pump();
  EXPECT_EQ("read me", Editor(*form, notes->TabID).Text());
  EXPECT_TRUE(Editor(*form, notes->TabID).ReadOnly());
  form->TabBar()->SetSelectedTab(&form->TabBar()->Tab(0));
  EXPECT_EQ(group_shown, form->GroupInfo()->isVisibleTo(form->Widget()));
  EXPECT_EQ(!group_shown, form->Details()->isVisibleTo(form->Widget())) << "Schema Details shows what it showed";
  EXPECT_FALSE(form->CustomTabPanel(notes->TabID)->isVisibleTo(form->Widget()));
  // Closing a tab on the bar takes its model along.
  ASSERT_TRUE(form->TabBar()->TryCloseTab(*form->CustomBarTab(notes->TabID)));
  EXPECT_EQ(1, form->CustomTabs()->Count());
  EXPECT_TRUE(orv::test::VisibleToastTexts().empty());
}

TEST_F(CustomTabsViewTest, ARefreshKeepsVirtualAndDocumentTabs) {
  TfSchemaView* form = Open();
  ASSERT_NE(nullptr, form);
  const fs::path big = fs::path(FProjects) / "big.sql";
  std::ofstream(big, std::ios::binary) << "select 1;\r\nselect 2;\r\n";
  TCustomTabItem& large = form->CustomTabs()->CreateNewTab("Query");
  large.SetIsVirtual(true);
  large.SetSQLContent(big.string());
  // The editor reads the file in the background; its end comes through the window's turns.
  EXPECT_TRUE(PumpUntil([&] {
    const TVirtualSynEditStringList* store = Editor(*form, large.TabID).OwnStore();
    return !store || !store->Loading();
  }));
  form->CustomTabs()->FinishedAnyThreads();
  form->CustomTabs()->CreateNewDocumentTab("Laravel 13 Doc - orders", "doc text");
  form->Refresh();
  EXPECT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();

  ASSERT_EQ(2, form->CustomTabs()->Count());
  TCustomTabItem& again = *form->CustomTabs()->GetTabItem(0);
  EXPECT_TRUE(again.IsVirtual());
  EXPECT_EQ(big.string(), again.SQLContent());
  EXPECT_TRUE(form->CustomTabs()->GetTabItem(1)->IsDocument());
  const std::vector<std::pair<std::string, int>> expected = {{"Query", 0}, {"Laravel 13 Doc - orders", 2}};
  EXPECT_EQ(expected, BarTabs(*form));
  form->SelectBarTab(again.TabID);
  form->CustomTabs()->FinishedAnyThreads();
  Pump();
  TSynEdit& editor = Editor(*form, again.TabID);
  ASSERT_NE(nullptr, editor.OwnStore());
  EXPECT_TRUE(PumpUntil([&] { return !editor.OwnStore()->Loading(); }));
  EXPECT_EQ(big, editor.OwnStore()->ListFileName()) << "the editor shows the file from disk again";
  EXPECT_EQ("select 1;", editor.LineText(0));
  // The save before the refresh wrote both, the large one by its path.
  const std::string saved = TabsFileText(TabsFile());
  EXPECT_NE(std::string::npos, saved.find("\"IsVirtual\":true")) << saved;
  EXPECT_NE(std::string::npos, saved.find("\"IsDocument\":true")) << saved;
  EXPECT_FALSE(form->CustomTabsRunner()->TimerRunning()) << "the automatic save waits for the next save";
  form->DoSaveCustomTabs();
  form->CustomTabsRunner()->WaitIdle();
  EXPECT_TRUE(form->CustomTabsRunner()->TimerRunning());
}

// The copy a refresh rebuilds the tabs from took the model's text, which holds the editor's
// only after a save: a project that does not keep its tabs lost the user's edits.
TEST_F(CustomTabsViewTest, ARefreshKeepsEditedTextAndDraggedPlacesWithoutPersisting) {
  TfSchemaView* form = Open();
  ASSERT_NE(nullptr, form);
  form->SetPersistTabs(false);
  form->CustomTabsRunner()->WaitIdle();
  TCustomTabItem& query = form->CustomTabs()->CreateNewTab("Query", "select 1");
  form->CustomTabs()->CreateNewDocumentTab("Doc", "text");
  form->CustomTabs()->SelectTabItem(query);
  Editor(*form, query.TabID).SetText("select 42");
  form->TabBar()->MoveTab(*form->CustomBarTab(query.TabID), 2);
  form->Refresh();
  EXPECT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  const std::vector<std::pair<std::string, int>> expected = {{"Doc", 2}, {"Query", 0}};
  EXPECT_EQ(expected, BarTabs(*form));
  TCustomTabItem* again = form->CustomTabs()->GetTabItem(0);
  ASSERT_NE(nullptr, again);
  EXPECT_EQ("select 42", again->SQLContent());
  form->SelectBarTab(again->TabID);
  EXPECT_EQ("select 42", Editor(*form, again->TabID).Text());
}

TEST_F(CustomTabsViewTest, ASaveAskedForDuringAnAutoSaveWaitsForIt) {
  TfSchemaView* form = Open();
  ASSERT_NE(nullptr, form);
  TCustomTabsRunner* runner = form->CustomTabsRunner();
  ASSERT_NE(nullptr, runner);
  ASSERT_TRUE(runner->TimerRunning());
  TCustomTabItem& tab = form->CustomTabs()->CreateNewTab("Query", "select 1");
  int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now().time_since_epoch())
                    .count();
  form->CustomTabsClock = [&now] { return now; };
  form->CustomTabsTimerTick();
  EXPECT_FALSE(runner->Running()) << "five minutes have not passed";
  now += TCustomTabsRunner::kAutoSaveMs;
  const int runs = runner->RunsDone();
  form->CustomTabsTimerTick();
  ASSERT_TRUE(runner->Saving()) << "the automatic save runs";
  // The automatic save read the editor as it started; the user edits it while the file is written.
  Editor(*form, tab.TabID).SetText("select 2");
  form->DoSaveCustomTabs();
  EXPECT_EQ(runs + 1, runner->RunsDone()) << "the asked save started once the automatic one had ended";
  EXPECT_TRUE(runner->Saving());
  EXPECT_TRUE(PumpUntil([&] { return !runner->Running(); }));
  EXPECT_EQ(runs + 2, runner->RunsDone());
  EXPECT_NE(std::string::npos, TabsFileText(TabsFile()).find("select 2"));
  // A tab closed during the automatic save waits for it too: the run's end comes first.
  now += TCustomTabsRunner::kAutoSaveMs;
  form->CustomTabsTimerTick();
  ASSERT_TRUE(runner->Saving());
  ASSERT_TRUE(form->TabBar()->TryCloseTab(*form->CustomBarTab(tab.TabID)));
  EXPECT_EQ(runs + 3, runner->RunsDone());
  EXPECT_EQ(0, form->CustomTabs()->Count());
  EXPECT_TRUE(orv::test::VisibleToastTexts().empty());
}

// A damaged file: the load stops, the tabs made before the failure stay, the file is kept
// aside under its own name, a toast names it, and the view goes on (a new save writes afresh).
TEST_F(CustomTabsViewTest, ADamagedTabFileIsToastedKeptAsideAndTheViewStaysUsable) {
  struct TCase {
    const char* Text;
    std::vector<std::string> Tabs;
  } cases[] = {
      {"{\"CustomTabList\":[{\"TabName\":\"Good\",\"SQLContent\":\"select 1\"},{\"TabName\":\"Bad\",\"RowCount\":"
       "\"many\"}]}",
       {"Mine", "Good"}},
      {"{\"Version\":1,\"CustomTabList\":[{\"TabName\":\"Cut", {"Mine"}},
      {"{\"Version\":1}", {"Mine"}},
  };
  TfSchemaView* form = Open();
  ASSERT_NE(nullptr, form);
  form->CustomTabs()->CreateNewTab("Mine", "select 0");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    orv::test::CloseAllToasts();
    std::ofstream(TabsFile(), std::ios::binary | std::ios::trunc) << c.Text;
    form->DoLoadCustomTabs();
    EXPECT_TRUE(PumpUntil([&] { return !form->CustomTabsRunning(); }));
    Pump();
    std::vector<std::string> names;
    for (int tab_idx = 0; tab_idx < form->CustomTabs()->Count(); ++tab_idx)
      names.push_back(form->CustomTabs()->GetTabItem(tab_idx)->TabName());
    EXPECT_EQ(c.Tabs, names);
    EXPECT_EQ(int(c.Tabs.size()), int(BarTabs(*form).size())) << "a half-read tab takes its bar tab along";
    const std::vector<std::string> toasts = orv::test::VisibleToastTexts();
    ASSERT_EQ(1u, toasts.size());
    EXPECT_NE(std::string::npos, toasts[0].find(TabsFile().string())) << toasts[0];
    EXPECT_FALSE(fs::exists(TabsFile())) << "the damaged file is moved out of the next save's way";
    while (form->CustomTabs()->Count() > 1)
      form->CustomTabs()->DeleteTab(form->CustomTabs()->GetTabItem(1)->TabID, /*WithCloseForm=*/true);
  }
  int kept = 0;
  for (const auto& entry : fs::directory_iterator(FProjects))
    kept += entry.path().filename().string().rfind("LarchTabs_sql01_sales.json.unreadable-", 0) == 0;
  EXPECT_EQ(3, kept) << "each damaged file is kept";
  ASSERT_TRUE(form->Tree()->FindItem("dbo.orders"));
  Pump();
  EXPECT_TRUE(form->Details()->isVisibleTo(form->Widget())) << "the details still follow the tree";
  form->DoSaveCustomTabs();
  form->CustomTabsRunner()->WaitIdle();
  EXPECT_NE(std::string::npos, TabsFileText(TabsFile()).find("\"Mine\""));
}

// A load appends its tabs on its own thread: a tab made meanwhile on the main thread changed
// the same list at once.
TEST_F(CustomTabsViewTest, ATabMadeWhileALoadRunsWaitsForIt) {
  TfSchemaView* form = Open();
  ASSERT_NE(nullptr, form);
  std::ofstream(TabsFile(), std::ios::binary)
      << "{\"CustomTabList\":[{\"TabName\":\"A\",\"SQLContent\":\"select 1\"},"
         "{\"TabName\":\"B\",\"SQLContent\":\"select 2\"}]}";
  form->DoLoadCustomTabs();
  ASSERT_TRUE(form->CustomTabsRunning());
  form->CustomTabs()->CreateNewTab("Mine", "select 3");
  EXPECT_FALSE(form->CustomTabsRunning()) << "the new tab waited for the load";
  std::vector<std::string> names;
  for (int tab_idx = 0; tab_idx < form->CustomTabs()->Count(); ++tab_idx)
    names.push_back(form->CustomTabs()->GetTabItem(tab_idx)->TabName());
  EXPECT_EQ((std::vector<std::string>{"A", "B", "Mine"}), names);
  EXPECT_EQ(3u, BarTabs(*form).size());
}

// The window going while a load still makes tabs: the tab's project is freed before its view,
// so the load's last tabs get no panels.
TEST_F(CustomTabsViewTest, AViewDestroyedWhileItsLoadRunsWaitsForItWithoutTabs) {
  TfSchemaView* form = Open();
  ASSERT_NE(nullptr, form);
  std::ofstream(TabsFile(), std::ios::binary)
      << "{\"CustomTabList\":[{\"TabName\":\"A\",\"SQLContent\":\"select 1\"},"
         "{\"TabName\":\"B\",\"SQLContent\":\"select 2\"}]}";
  form->DoLoadCustomTabs();
  ASSERT_TRUE(form->CustomTabsRunning());
  FMaster.reset();
  EXPECT_TRUE(fs::exists(TabsFile())) << "the file is left as it was";
}

// Loading the tabs by hand goes back to the first tab of the bar: the tab selected before may
// be one the load replaces.
TEST_F(CustomTabsViewTest, LoadingTheTabsSelectsTheFirstTab) {
  TfSchemaView* form = Open();
  ASSERT_NE(nullptr, form);
  form->CustomTabs()->CreateNewTab("Query", "select 1");
  form->CustomTabs()->SetLastTabAsSelected();
  ASSERT_NE(form->DetailsTab(), form->TabBar()->SelectedTab());
  form->DoLoadCustomTabs();
  EXPECT_TRUE(PumpUntil([&] { return !form->CustomTabsRunning(); }));
  EXPECT_EQ(form->DetailsTab(), form->TabBar()->SelectedTab());
  EXPECT_TRUE(orv::test::VisibleToastTexts().empty()) << "no file yet: nothing to tell";
}

TEST_F(CustomTabsViewTest, TheTabsDropDownSavesLoadsPersistsAndClears) {
  TfSchemaView* form = Open();
  ASSERT_NE(nullptr, form);
  TTabsMgmtPanel* panel = form->TabsMgmtPanel();
  ASSERT_NE(nullptr, panel);
  EXPECT_EQ("dpTabsMgmt", panel->objectName().toStdString());
  EXPECT_TRUE(panel->PersistButton()->isChecked()) << "the project keeps its tabs";
  form->CustomTabs()->CreateNewTab("Query", "select 1");
  form->CustomTabs()->CreateNewTab("Query", "select 2");
  panel->SaveButton()->click();
  form->CustomTabsRunner()->WaitIdle();
  EXPECT_NE(std::string::npos, TabsFileText(TabsFile()).find("select 2"));
  panel->ClearButton()->click();
  EXPECT_EQ(0, form->CustomTabs()->Count());
  EXPECT_EQ(1, form->TabBar()->Count()) << "only Schema Details is left";
  EXPECT_TRUE(form->CustomTabsRunner()->TimerRunning());
  panel->LoadButton()->click();
  EXPECT_TRUE(PumpUntil([&] { return !form->CustomTabsRunning(); }));
  EXPECT_EQ(2, form->CustomTabs()->Count()) << "the cleared tabs come back from the file";
  panel->PersistButton()->click();
  form->CustomTabsRunner()->WaitIdle();
  EXPECT_FALSE(form->GetCurrentProject()->PersistCustomTabs());
  EXPECT_FALSE(form->CustomTabsRunner()->TimerRunning()) << "no automatic save without persisting";
  // Without persisting, closing writes nothing and opening loads nothing.
  form->CustomTabs()->CreateNewTab("Query", "select 3");
  CloseView();
  EXPECT_EQ(std::string::npos, TabsFileText(TabsFile()).find("select 3"));
}

} // namespace
} // namespace orv::ui
