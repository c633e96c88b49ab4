// Every item of the data compare tab's menus, as the table in tests/fixtures/ui/tab_menus.txt
// gives them, chosen once on a tab the window runs against the test MariaDB server: two
// tables, one with a row of each kind and one the same on both sides. Each item does what its
// command does; a command that cannot run says so.

#include "app/on_completion_host.h"
#include "app/on_completion_standin.h"
#include "app/tab_closer.h"
#include "loader/mysql/mysql_test_database.h"
#include "project/dc_result.h"
#include "support/test_servers.h"
#include "ui/data/bulk_data_export.h"
#include "ui/data/data_cmp.h"
#include "ui/data/data_compare.h"
#include "ui/data/dc_item.h"
#include "ui/data/summary_model.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/script/script_tab_fixture.h"
#include "ui/support/menu_table.h"
#include "ui/support/toast_texts.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orv::ui::test_script {
namespace {

namespace fs = std::filesystem;
using orv::ui::test::MenuItem;
using orv::ui::test::MenuTableRows;
using orv::ui::test::MergedMenuRows;
using testing::Contains;
using testing::HasSubstr;

// Keeps the window open when it is asked to close, and counts the requests.
class TDataCloseCounter : public QObject {
public:
  int Requests = 0;

protected:
  // Returning true swallows the close event before the window's own handler sees it; any other
  // event returns false and goes on as usual.
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() != QEvent::Close)
      return false;
    ++Requests;
    // A close event starts out accepted, and Qt hides the window if it comes back that way, so
    // swallowing it is not enough: it must be refused as well.
    Event->ignore();
    return true;
  }
};

// The report tab the print items open, standing in for the browser.
class TMenuReportForm : public TTabForm {
public:
  // Records the status of the print action alone, so other actions reported to this form cannot be
  // mistaken for a finished print.
  void ThreadDone(int, TCUAction Action, TConnectSide, TCommandData&, const TBaseProject*, TStatusResult AStatus,
                  bool&) override {
    if (Action == TCUAction::taPrint)
      Status = AStatus;
  }
  bool IsBrowser() const override { return true; }
  // Empty until the print action reports back; the print loop below pumps until it has a value.
  std::optional<TStatusResult> Status;
};

class DataTabMenuItemsTest : public ScriptTabFixture {
protected:
  // The registrations live outside the fixture, and the form factory the test registers captures
  // the test's locals by reference, so they are replaced here before another test can call it.
  void TearDown() override {
    ScriptTabFixture::TearDown();
    RegisterBrowserTabs(TBrowserTabSupport{});
    SetReportService(nullptr);
    SetOnCompletionService(nullptr);
  }
  /// The entry's data compare tab, run by the window to its end.
  TfDataCompare* RunDataTab(TProjectListItem& Entry) {
    TTabItem* run = Tabs().RunProjectTab(Entry, false);
    auto* form = run ? dynamic_cast<TfDataCompare*>(run->Form.get()) : nullptr;
    // Null stands for three failures: no tab was run, its form is of another type, or the
    // comparison was still pending when PumpUntil gave up.
    if (!form || !PumpUntil([form] { return !form->IsPending(); }))
      return nullptr;
    // Lets messages queued at the end of the run be handled before the caller looks at the form.
    Pump();
    return form;
  }
  // Looks the item up afresh on each call, because the merged menus change with the active tab. A
  // missing item throws with its menu and caption, which fails the test by name instead of
  // triggering a null action.
  QAction* Item(const std::string& Menu, const std::string& Caption) {
    QAction* found = MenuItem(FMaster->MergedMenus(), Menu, Caption);
    if (!found)
      throw std::runtime_error("no item " + Menu + " | " + Caption);
    return found;
  }
  // Compares the whole text, unlike the substring match used for the export toasts.
  static bool Toasted(const std::string& Text) {
    const std::vector<std::string> toasts = orv::test::VisibleToastTexts();
    return std::find(toasts.begin(), toasts.end(), Text) != toasts.end();
  }
  static std::vector<std::string> FilesIn(const fs::path& Folder) {
    std::vector<std::string> names;
    if (fs::is_directory(Folder))
      for (const auto& entry : fs::directory_iterator(Folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no fixed order; sorting lets two listings be compared
    // directly. A folder that does not exist gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Finds a row by its exact source name, so the test does not depend on the order of the tables.
  // Gives -1 when there is none, which callers check before using the row.
  int RowOf(TfDataCompare& Form, const std::string& Name) {
    for (int row = 0; row < Form.Model()->rowCount(); ++row)
      if (Form.Model()->Result(row)->SrcName == Name)
        return row;
    return -1;
  }
};

TEST_F(DataTabMenuItemsTest, EveryItemOfTheDataCompareTabDoesWhatItsCommandDoes) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_ms");
  orv::test::TMySQLTestDatabase target(server, "_mt");
  for (auto* db : {&source, &target}) {
    db->Exec("create table t1 (id integer primary key, v varchar(10))");
    db->Exec("create table t2 (id integer primary key)");
    db->Exec("insert into t2 values (1)");
  }
  // With the target's rows below, t1 has one row of each kind: id 1 in the source, id 3 in the
  // target, id 4 different and id 2 equal. Table t2 holds the same single row on both sides.
  source.Exec("insert into t1 values (1, 'a'), (2, 'b'), (4, 'new')");
  target.Exec("insert into t1 values (2, 'b'), (3, 'c'), (4, 'old')");
  orv::test::TLiveProject how;
  how.Type = TProjectType::ptDataCompare;
  how.StoredPassword = server.Password;
  const std::string file = SaveLiveProject("MenuData", "TMySQLConnection", server, source.Name, target.Name, how);
  Start();
  TProjectListItem* entry = Entry("MenuData", file, TProjectType::ptDataCompare);
  // The password is stored with the project, so neither side should stop the run to ask for it.
  entry->SetAskSrcPassword(false);
  entry->SetAskTgtPassword(false);
  TfDataCompare* form = RunDataTab(*entry);
  ASSERT_NE(form, nullptr) << entry->AlertMsg;
  ASSERT_EQ(form->Model()->rowCount(), 2) << entry->AlertMsg;
  const int t1 = RowOf(*form, "t1");
  const int t2 = RowOf(*form, "t2");
  ASSERT_GE(t1, 0);
  ASSERT_GE(t2, 0);

  // The loaded tab shows the table's menus; no alerts, no Alerts item.
  EXPECT_EQ(MenuTableRows("data compare"), MergedMenuRows("data compare", FMaster->MergedMenus()));

  // ---- File > Export: each kind of the focused table into the folder asked for ----------
  const fs::path out = fs::path(FProjects) / "menu exports";
  fs::create_directories(out);
  int asked = 0;
  // Answers the folder question without a dialog and counts how often it is put.
  form->AskFolder = [&](const std::string&) {
    ++asked;
    return out.string() + "/";
  };
  // The exports work on the focused table, and t1 is the one with rows of every kind.
  form->Tree()->setCurrentIndex(form->Model()->index(t1, 0));
  Pump();
  const TDC_Result* result = form->CurrentResult(t1);
  ASSERT_NE(result, nullptr);
  // The exported file's name starts with owner and table. With an empty owner and table t1, In
  // Source Rows is expected in "_t1_InSrc.csv".
  const std::string base = result->SrcOwner + "_" + result->SrcName;
  struct TKind {
    const char* Caption;
    const char* Suffix;
  };
  for (const TKind kind : {TKind{"All Rows", "_All.csv"}, TKind{"In Source Rows", "_InSrc.csv"},
                           TKind{"In Target Rows", "_InTgt.csv"}, TKind{"Different Rows", "_Diff.csv"},
                           TKind{"All Not Equal Rows", "_AllDiff.csv"}}) {
    SCOPED_TRACE(kind.Caption);
    // Clears the toast of the kind before, which would otherwise satisfy the check below even if
    // this export said nothing.
    orv::test::CloseAllToasts();
    Item("&File > Export", kind.Caption)->trigger();
    Pump();
    const fs::path written = out / (base + kind.Suffix);
    EXPECT_TRUE(fs::exists(written)) << ::testing::PrintToString(FilesIn(out));
    EXPECT_THAT(orv::test::VisibleToastTexts(), Contains(HasSubstr("Export complete, saved ")));
  }
  // One question for each of the five kinds: the folder is not remembered from one export to the
  // next.
  EXPECT_EQ(5, asked);
  // The drop-down's options: Save as HTML writes HTML; Side by Side and Only Checked are
  // check items of the export.
  for (auto [caption, flag] : {std::pair{"Save as HTML", &TfDataCompare::SaveAsHtml},
                               std::pair{"Side by Side", &TfDataCompare::SideBySide},
                               std::pair{"Only Checked", &TfDataCompare::OnlyChecked}}) {
    SCOPED_TRACE(caption);
    QAction* option = Item("&File > Export", caption);
    // The flag is read through a member pointer, so the same steps check that it starts off and
    // that one trigger sets both the flag and the item's check mark.
    EXPECT_FALSE(form->*flag);
    option->trigger();
    EXPECT_TRUE(form->*flag);
    EXPECT_TRUE(option->isChecked());
    // Save as HTML stays on for the export that follows; the other two are switched off again.
    if (std::string(caption) != "Save as HTML")
      option->trigger();
  }
  Item("&File > Export", "In Source Rows")->trigger();
  Pump();
  EXPECT_TRUE(fs::exists(out / (base + "_InSrc.html"))) << ::testing::PrintToString(FilesIn(out));
  // Back to CSV, since the bulk export below is expected to write a .csv file.
  Item("&File > Export", "Save as HTML")->trigger();
  EXPECT_FALSE(form->SaveAsHtml);
  // A cancelled folder question exports nothing.
  form->AskFolder = [](const std::string&) { return std::string(); };
  const std::vector<std::string> before_cancel = FilesIn(out);
  Item("&File > Export", "Different Rows")->trigger();
  Pump();
  EXPECT_EQ(before_cancel, FilesIn(out));
  // Bulk Export opens its dialog; Export writes the tables' kinds into the folder it asks for.
  const fs::path bulk = fs::path(FProjects) / "menu bulk";
  fs::create_directories(bulk);
  form->AskBulkFolder = [&](const std::string&) { return bulk.string() + "/"; };
  bool dialog_seen = false;
  QTimer poll;
  // A zero interval fires on every pass of the event loop. The dialog has to be handled while the
  // Bulk Export trigger is still running, because the timer is stopped as soon as that call
  // returns.
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TfBulkDataExport* dialog = form->BulkDialog();
    // The dialog may not exist yet or not be shown yet; the next timeout looks again.
    if (!dialog || !dialog->isVisible())
      return;
    // Stopped before the click, so that the handler cannot run a second time if the export
    // processes events.
    poll.stop();
    dialog_seen = true;
    dialog->ExportClicked();
  });
  poll.start();
  orv::test::CloseAllToasts();
  Item("&File > Export", "Bulk Export")->trigger();
  // Needed when the dialog never appeared: a timer left running could press Export at some later
  // point of the test.
  poll.stop();
  Pump();
  EXPECT_TRUE(dialog_seen);
  EXPECT_THAT(FilesIn(bulk), Contains(base + "_InSrc.csv"));
  EXPECT_TRUE(Toasted("Bulk Data Export complete"));

  // ---- Edit ------------------------------------------------------------------------------
  // Select None unchecks every kind of every table; Select All checks them again.
  auto checked = [&](int Row) {
    const TDC_Result* r = form->CurrentResult(Row);
    return r->InSourceSel() || r->DiffSel() || r->InTargetSel();
  };
  Item("&Edit", "Select None")->trigger();
  EXPECT_FALSE(checked(t1));
  EXPECT_FALSE(checked(t2));
  Item("&Edit", "Select All")->trigger();
  EXPECT_TRUE(form->CurrentResult(t1)->InSourceSel() && form->CurrentResult(t1)->DiffSel() &&
              form->CurrentResult(t1)->InTargetSel());

  // Switch Window Focus moves between the summary and the row grid.
  form->DisplayCompare(t1);
  Pump();
  ASSERT_NE(form->RowGrid(), nullptr);
  // A widget has the keyboard focus only in the active window; without this the hasFocus checks
  // could fail whatever the command does.
  FMaster->activateWindow();
  form->Tree()->setFocus();
  Pump();
  Item("&Edit", "Switch Window Focus")->trigger();
  Pump();
  EXPECT_FALSE(form->Tree()->hasFocus());
  EXPECT_TRUE(form->RowGrid()->Tree()->hasFocus());
  Item("&Edit", "Switch Window Focus")->trigger();
  Pump();
  EXPECT_TRUE(form->Tree()->hasFocus());

  // Display drops the display options.
  Item("&Edit", "Display")->trigger();
  Pump();
  ASSERT_NE(form->ItemPanel(), nullptr);
  EXPECT_TRUE(form->ItemPanel()->DisplayPanel()->isVisible());
  form->ItemPanel()->DisplayPanel()->hide();
  // Item throws for a missing action, so this shows that Alerts is in the menu but hidden.
  EXPECT_FALSE(Item("&Edit", "Alerts")->isVisible());

  // The print items open the report tab.
  TMenuReportForm* report = nullptr;
  TBrowserTabSupport support;
  support.Initialized = [] { return true; };
  support.Initialize = [] { return true; };
  support.MakeForm = [&](TTabManager&, TTabType, QWidget*) -> std::unique_ptr<TTabForm> {
    auto made = std::make_unique<TMenuReportForm>();
    report = made.get();
    return made;
  };
  RegisterBrowserTabs(support);
  InstallOnCompletionHost(*FManager);
  for (const char* caption : {"Print Compare Summary", "Print Compare Details"}) {
    SCOPED_TRACE(caption);
    // Reset so that the check after the trigger proves that this item made a new form, not the one
    // before it.
    report = nullptr;
    // Closes the report of the previous caption; on the first pass there is none to close.
    if (TTabItem* open = Tabs().FindActiveTab(entry, {TTabType::ttPrint}))
      if (TTabBarItem* bar = Tabs().FindTab(open))
        Tabs().Closer().DoCloseTab(bar);
    // The condition also does the work: each time it is evaluated it fires the closer's timer by
    // hand, until the print tab is gone.
    PumpUntil([&] {
      Tabs().Closer().Timer()->Fire();
      return Tabs().FindActiveTab(entry, {TTabType::ttPrint}) == nullptr;
    }, 10);
    // The print items belong to the data compare tab, so it must be in front, with its menus
    // merged, before the next one is looked up.
    Tabs().SelectTabByItem(Tabs().FindActiveTab(entry, {TTabType::ttDataCompare}));
    Pump();
    Item("&Edit", caption)->trigger();
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return report->Status.has_value(); }));
    EXPECT_FALSE(IsFailureStatus(*report->Status));
  }
  Tabs().SelectTabByItem(Tabs().FindActiveTab(entry, {TTabType::ttDataCompare}));
  Pump();

  // ---- Search ----------------------------------------------------------------------------
  FMaster->activateWindow();
  Item("&Search", "Find")->trigger();
  Pump();
  EXPECT_TRUE(form->FindBox()->hasFocus());
  // Starting on t1 means that Next has to move to reach t2.
  form->Tree()->setCurrentIndex(form->Model()->index(t1, 0));
  form->FindBox()->setText("T2");
  Item("&Search", "Next")->trigger();
  EXPECT_EQ(t2, form->FocusedRow()) << "letter case ignored";
  Item("&Search", "Previous")->trigger();
  EXPECT_EQ(t2, form->FocusedRow()) << "the only match";
  QAction* case_sensitive = Item("&Search", "Case Sensitive");
  case_sensitive->trigger();
  EXPECT_TRUE(case_sensitive->isChecked());
  // Back on t1, so that a search which still ignored case would show by moving to t2.
  form->Tree()->setCurrentIndex(form->Model()->index(t1, 0));
  Item("&Search", "Next")->trigger();
  EXPECT_EQ(t1, form->FocusedRow()) << "no table is named T2";
  case_sensitive->trigger();
  // Without an owner name there is nothing to search for, and the steps for it are skipped.
  if (!result->SrcOwner.empty()) {
    // The owner's name finds a table, but not while it is ignored.
    form->FindBox()->setText(QString::fromStdString(result->SrcOwner));
    form->Tree()->setCurrentIndex(form->Model()->index(t2, 0));
    Item("&Search", "Next")->trigger();
    EXPECT_EQ(t1, form->FocusedRow());
    QAction* ignore = Item("&Search", "&Ignore Schema Name");
    ignore->trigger();
    EXPECT_TRUE(ignore->isChecked());
    Item("&Search", "Next")->trigger();
    EXPECT_EQ(t1, form->FocusedRow()) << "nothing else matches";
    // Moved to t2 because staying on t1 would prove little: from here a search that still looked
    // at owners would go to t1, as it did above.
    form->Tree()->setCurrentIndex(form->Model()->index(t2, 0));
    Item("&Search", "Next")->trigger();
    EXPECT_EQ(t2, form->FocusedRow()) << "the owner is not searched";
    ignore->trigger();
  }
  form->FindBox()->clear();

  // ---- Filter: each hides the tables of its kind, and again shows them ---------------------
  for (const char* caption : {"Equals Filter", "In Source Filter", "Difference Filter", "In Target Filter"}) {
    SCOPED_TRACE(caption);
    QAction* filter = Item("Filter", caption);
    filter->trigger();
    Pump();
    EXPECT_TRUE(filter->isChecked());
    EXPECT_EQ(1, form->Summary().TotalFiltered());
    // Equals Filter hides t2, which has nothing but equal rows. The other three hide t1, the one
    // table with differences; its equal row does not make it fall under Equals Filter.
    EXPECT_TRUE(form->Tree()->isRowHidden(std::string(caption) == "Equals Filter" ? t2 : t1, QModelIndex()));
    // The second trigger shows the table again, so each filter starts from none hidden.
    filter->trigger();
    Pump();
    EXPECT_EQ(0, form->Summary().TotalFiltered());
  }

  // ---- Edit Project, Refresh, Script, Exit ---------------------------------------------------
  Item("&Edit", "Edit Project")->trigger();
  Pump();
  EXPECT_NE(nullptr, Tabs().FindActiveTab(entry, {TTabType::ttProjectEdit}));
  TTabItem* data_tab = Tabs().FindActiveTab(entry, {TTabType::ttDataCompare});
  ASSERT_NE(data_tab, nullptr);
  // The tab still holds the same form after the edit tab was opened, so the pointer taken at the
  // start remains usable.
  ASSERT_EQ(data_tab->Form.get(), form);
  Tabs().SelectTabByItem(data_tab);
  // The tab's menus are merged in once the selection's messages have run, not at the switch.
  PumpUntil([&] {
    return Tabs().ActiveTabItem() == data_tab && MenuItem(FMaster->MergedMenus(), "&Edit", "Refresh");
  }, 5);
  {
    // The menu titles and the active tab's type go into the failure message; -1 means that no tab
    // is active.
    std::string titles;
    for (QMenu* menu : FMaster->MergedMenus())
      titles += menu->title().toStdString() + " ";
    ASSERT_EQ(Tabs().ActiveTabItem(), data_tab)
        << titles << " active: " << (Tabs().ActiveTabItem() ? int(Tabs().ActiveTabItem()->TabType) : -1);
  }

  // Removes t1's one row that is only in the target, so a refreshed comparison differs from the
  // old one.
  target.Exec("delete from t1 where id = 3");
  Item("&Edit", "Refresh")->trigger();
  // Pending must be set by the time the trigger returns, or the wait below could end at once on
  // the old result.
  EXPECT_TRUE(form->IsPending());
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending() && form->Project(); }));
  // What is left is id 1 in the source and id 4 different, so 2; the equal row is not counted.
  // With id 3 still there it would be 3.
  EXPECT_EQ(2, form->CurrentTotalSelected()) << "the refreshed comparison";

  // With every row unchecked there is nothing to script: the user is told, and no script opens.
  Item("&Edit", "Select None")->trigger();
  orv::test::CloseAllToasts();
  Item("&Edit", "Script")->trigger();
  Pump();
  EXPECT_TRUE(Toasted("Please select one or more objects to script"));
  EXPECT_EQ(nullptr, Tabs().FindActiveTab(entry, {TTabType::ttDataScript}));
  // Checks the rows again, so that the next Script has something to write.
  Item("&Edit", "Select All")->trigger();

  Item("&Edit", "Script")->trigger();
  // The script tab opens once Select All's checks are written, from the indexer's report.
  ASSERT_TRUE(PumpUntil([&] { return !form->SyncWaiting(); }));
  TTabItem* script = Tabs().FindActiveTab(entry, {TTabType::ttDataScript});
  ASSERT_NE(script, nullptr);
  auto* sync = dynamic_cast<TfSvrSync*>(script->Form.get());
  ASSERT_NE(sync, nullptr);
  // Lets the script finish before the test leaves its tab.
  ASSERT_TRUE(PumpUntil([sync] { return !sync->Pending(); }));
  Tabs().SelectTabByItem(Tabs().FindActiveTab(entry, {TTabType::ttDataCompare}));
  Pump();

  TDataCloseCounter closes;
  FMaster->installEventFilter(&closes);
  Item("&File", "Exit")->trigger();
  // The request is put off until the event loop runs, so none has arrived when the trigger returns
  // and exactly one has after the pump.
  EXPECT_EQ(0, closes.Requests) << "not inside the menu's handler";
  Pump();
  EXPECT_EQ(1, closes.Requests);
  // From here the window can close again; with the filter in place each close would be refused.
  FMaster->removeEventFilter(&closes);
}

} // namespace
} // namespace orv::ui::test_script
