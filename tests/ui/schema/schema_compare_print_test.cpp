// The schema compare tab's reports: the request each report button sends, the rows it carries
// (a copy the request keeps alive), the print tab it opens and what a refused or impossible
// print leaves behind. The print tab here is a stand-in for the browser tab that records what
// the print command reports.

#include "app/on_completion_host.h"
#include "app/on_completion_standin.h"
#include "app/control_unit.h"
#include "app/run_services.h"
#include "app/tab_model.h"
#include "app/tab_closer.h"
#include "compare/compare_results.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/password_key.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "loader/postgres/pg_test_database.h"
#include "model/link_settings.h"
#include "model/snapshot_connection.h"
#include "model/sqlserver/sql_table.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "support/fixtures.h"
#include "support/test_servers.h"
#include "ui/theme/svg_icons.h"
#include "ui/dialogs/toast.h"
#include "exec/report/print_request.h"
#include "ui/schema/compare_report_rows.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_forms.h"

#include "compare_tab_fixture.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>

#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace orv {
namespace {

using PS = TObjectStatus;

/// A comparison of tables under owner "dbo", one result per name.
class TPrintRowsFixture {
public:
  // The results own the group. The reference returned is what Add expects, so a test makes its
  // groups before its rows.
  TCompareResultGroup& Group(const std::string& Name) {
    return Results.AddGroup(std::make_unique<TCompareResultGroup>(Name));
  }
  // The status decides which sides exist: osAdded has only a target, osDeleted only a source, and
  // the others both. Adding "orders" as osModified therefore makes two tables, and "lines" as
  // osDeleted makes one.
  TCompareResult& Add(TCompareResultGroup& Group, PS Status, const std::string& Name) {
    // Each call makes a new table, so source and target are separate objects even though they
    // share a name and an owner.
    auto make = [&]() {
      auto table = std::make_unique<TSQLTable>();
      table->SetObjectType(TObjectType::otTable);
      table->SetName(Name);
      table->SetOwner("dbo");
      Objects.push_back(std::move(table));
      // The raw pointer stays good while the list grows: the vector moves its unique_ptrs around,
      // not the tables they own.
      return Objects.back().get();
    };
    auto result = std::make_unique<TCompareResult>();
    result->SetStatus(Status);
    if (Status != PS::osAdded)
      result->SetSource(make());
    if (Status != PS::osDeleted)
      result->SetTarget(make());
    return Group.AddResult(std::move(result));
  }
  // The tables live here and the results only point at them. Members are destroyed in reverse
  // order, so with this order the results go before the tables they refer to.
  std::vector<std::unique_ptr<TBaseObject>> Objects;
  TCompareResults Results;
};

// The six reports are built from the same rows with the options at their defaults. Three of them
// take a copy of the rows, and only the report on the selected object names a node as well.
TEST(ComparePrintRequestTest, EachReportCarriesTheOptionsAndOnlyTheComparisonReportsCarryRows) {
  TPrintRowsFixture f;
  TCompareResultGroup& tables = f.Group("Tables");
  f.Add(tables, PS::osModified, "orders");
  f.Add(tables, PS::osDeleted, "lines");
  TCompareRows rows;
  rows.Build(&f.Results, TGroupStyle::gsNone);
  // Without grouping the rows stand at the top level, so this is the second of the two, and its
  // node number in the copy has to be 1.
  const TResult* focused = rows.Row(-1, 1);

  struct TCase {
    TTabPrintAction Action;
    bool WithRows;
  };
  const TCase cases[] = {
      {TTabPrintAction::tpaSCExecSummary, false},   {TTabPrintAction::tpaSCCompareSummary, true},
      {TTabPrintAction::tpaSCCompareDetails, true}, {TTabPrintAction::tpaSCSelectedObject, true},
      {TTabPrintAction::tpaSCSource, false},        {TTabPrintAction::tpaSCTarget, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Action));
    const TPrintData request = ComparePrintRequest(c.Action, {}, rows, focused);
    EXPECT_EQ(request.PrintAction, c.Action);
    EXPECT_FALSE(request.IgnoreFilters) << "both options as designed";
    // This field has the opposite sense of the Only Checked option: with the option off it is
    // true, and with it on, further down, it is false. IgnoreFilters goes through as it is.
    EXPECT_TRUE(request.IgnoreChecked) << "both options as designed: checked and unchecked rows";
    EXPECT_FALSE(request.AsHTML);
    EXPECT_EQ(request.ForceProjectType, TProjectType::ptNone);
    EXPECT_TRUE(request.AName.empty());
    EXPECT_EQ(request.ATree != nullptr, c.WithRows);
    // ATree is a plain pointer and Keep is the owner behind it, so the two have to name the same
    // object. For reports without rows both are null, and the comparison holds there too.
    EXPECT_EQ(request.Keep.get(), request.ATree) << "the request keeps its own rows alive";
    EXPECT_EQ(request.ANode != nullptr, c.Action == TTabPrintAction::tpaSCSelectedObject);
  }
  const TPrintData checked =
      ComparePrintRequest(TTabPrintAction::tpaSCCompareDetails, {/*OnlyChecked=*/true, /*IgnoreFilters=*/true}, rows,
                          nullptr);
  EXPECT_FALSE(checked.IgnoreChecked) << "Only Checked leaves the unchecked results out";
  EXPECT_TRUE(checked.IgnoreFilters);

  const TPrintData object = ComparePrintRequest(TTabPrintAction::tpaSCSelectedObject, {}, rows, focused);
  // ANode is an untyped pointer to an int holding the node's number, not a pointer to a row. A
  // reader has to cast it accordingly.
  EXPECT_EQ(*static_cast<const int*>(object.ANode), 1) << "the focused row's node in the copy";
  const TPrintData unfocused = ComparePrintRequest(TTabPrintAction::tpaSCSelectedObject, {}, rows, nullptr);
  EXPECT_EQ(unfocused.ANode, nullptr) << "no focused row: a request without a row";
}

// The request is built first and everything it was built from is then taken away, so a copy that
// still pointed into the rows or objects would show here.
TEST(ComparePrintRequestTest, TheCopyHoldsTheReportColumnsAndOutlivesTheTabsRows) {
  TPrintRowsFixture f;
  TCompareResultGroup& tables = f.Group("Tables");
  f.Add(tables, PS::osModified, "orders");
  f.Add(tables, PS::osAdded, "lines");
  f.Add(tables, PS::osSame, "items");
  TCompareRows rows;
  // Grouped on purpose: the rows now include group rows, which the copy has to leave out.
  rows.Build(&f.Results, TGroupStyle::gsDifferences);
  // The filter hides the equal row.
  for (const auto& row : rows.AllRows())
    if (row->ObjectStatus() == PS::osSame)
      row->Visible = false;
  TPrintData request = ComparePrintRequest(TTabPrintAction::tpaSCCompareDetails, {}, rows, nullptr);
  rows.Clear();
  f.Objects.clear();
  // The tab's rows and objects are gone (a closed tab); the request's copy is whole.
  const auto* tree = dynamic_cast<const TReportTree*>(request.ATree);
  ASSERT_NE(tree, nullptr);
  // The filtered row is counted too. The copy keeps it and marks it as not visible, which is why
  // the visible total below is 2.
  ASSERT_EQ(tree->NodeCount(), 3) << "item rows only, no group rows";
  ASSERT_EQ(tree->ColumnCount(), 7);
  int visible = 0;
  bool found_added = false;
  // Grouping by difference can change the order of the rows, so the added one is found by its
  // target name in column 5 and not by its position.
  for (int node = 0; node < tree->NodeCount(); ++node) {
    visible += tree->NodeVisible(node) ? 1 : 0;
    if (tree->Text(node, 5) == "lines") {
      found_added = true;
      EXPECT_EQ(tree->Text(node, 6), "dbo") << "column 6 holds the target's owner";
      EXPECT_EQ(tree->Text(node, 2), "") << "a result only in the target has no source name";
    }
  }
  EXPECT_TRUE(found_added);
  EXPECT_EQ(visible, 2);
  // Node numbers outside 0 to 2 are answered and not treated as errors: -1 and 3 are not visible,
  // and node 7 has an empty text.
  EXPECT_FALSE(tree->NodeVisible(-1));
  EXPECT_FALSE(tree->NodeVisible(3));
  EXPECT_EQ(tree->Text(7, 1), "");
  // Replacing the request releases the copy here, after the rows and objects are gone, so letting
  // go of it must not need them either. The tree pointer above is no longer valid from this point.
  request = TPrintData();
}

} // namespace
} // namespace orv

namespace orv::ui {
namespace {

/// What the print tab heard of its command.
struct TPrintTabLog {
  // A count, not a flag, so that a test with two prints can wait for the second one by itself.
  int Done = 0;
  TStatusResult Status = TStatusResult::srNone;
  std::string Text;
  std::string Page;
};

/// The print tab: records the end of its print command and reads the page it made.
class TRecordingPrintForm : public TTabForm {
public:
  // The log is shared with the fixture, so what was recorded can still be read after the tab and
  // its form are gone.
  explicit TRecordingPrintForm(std::shared_ptr<TPrintTabLog> Log) : FLog(std::move(Log)) {}
  void ThreadDone(int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject* AProject,
                  TStatusResult AStatus, bool&) override {
    // The base class's ThreadDone is not called from here, so the form has to end its own running
    // state.
    SetThreadRunning(false);
    ++FLog->Done;
    FLog->Status = AStatus;
    FLog->Text = CommandText(Data);
    // The page is read only when the project names a file. Otherwise the log keeps whatever page
    // it had, so a test of a failed print should look at the status and the text.
    if (AProject && !AProject->PrintFilename.empty()) {
      std::ifstream in(AProject->PrintFilename, std::ios::binary);
      FLog->Page.assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  bool IsBrowser() const override { return true; }

private:
  std::shared_ptr<TPrintTabLog> FLog;
};

class SchemaComparePrintTest : public test::TCompareTabFixture {
protected:
  // The base comes first because the host is installed on FManager, which is dereferenced here.
  // The browser is registered before any test opens a tab, and a test can register another one
  // over it.
  void SetUp() override {
    TCompareTabFixture::SetUp();
    // The report writers of the program, for the print command.
    InstallOnCompletionHost(*FManager);
    UseBrowser(true);
  }
  // The services, the browser registration and the key are set for the whole program, so they are
  // taken back after each test. The base is torn down first, while they are still in place.
  void TearDown() override {
    TCompareTabFixture::TearDown();
    SetReportService(nullptr);
    SetOnCompletionService(nullptr);
    RegisterBrowserTabs(TBrowserTabSupport{});
    Crypto::SetPasswordKeyText(std::nullopt);
  }

  /// The print tab's browser: available, or not on this system.
  void UseBrowser(bool Available) {
    TBrowserTabSupport support;
    support.Initialized = [Available] { return Available; };
    support.Initialize = [Available] { return Available; };
    // The factory captures this copy instead of the fixture itself, so the registration holds
    // nothing that goes away with the fixture.
    std::shared_ptr<TPrintTabLog> log = FLog;
    support.MakeForm = [log](TTabManager&, TTabType, QWidget*) -> std::unique_ptr<TTabForm> {
      return std::make_unique<TRecordingPrintForm>(log);
    };
    RegisterBrowserTabs(std::move(support));
  }

  static fs::path Pairs() { return orv::test::FixturesDir() / "ui" / "schema_compare"; }

  // Hides the base's function of the same name, so the tests here get a tab whose print requests
  // are recorded. Recording starts once the run is over, and a null form is passed on for the test
  // to assert.
  TfSchemaCompare* RunPair(const std::string& Name, const fs::path& Source, const fs::path& Target,
                           const std::function<void(TSchemaCompareProject&)>& Change = nullptr) {
    // The qualified name is needed: a plain RunPair would call this function again without end.
    TfSchemaCompare* form = TCompareTabFixture::RunPair(Name, Source, Target, Change);
    if (form)
      form->OnPrintRequest = [this](const TPrintData& Request) { FRequests.push_back(Request); };
    return form;
  }
  // A closed tab can still be in the list, so those are left out. The scan covers the IDs from 1
  // to 63; a test that opened more tabs than that would need a higher bound.
  int PrintTabs() const {
    int count = 0;
    for (int id = 1; id < 64; ++id)
      if (TTabItem* tab = FMaster->Tabs()->FindTab(id); tab && tab->TabType == TTabType::ttPrint && !tab->Closed)
        ++count;
    return count;
  }

  std::shared_ptr<TPrintTabLog> FLog = std::make_shared<TPrintTabLog>();
  // These are full copies of the requests, so each of them also keeps its rows alive. The test
  // that closes the tab has to empty the list for that reason.
  std::vector<TPrintData> FRequests;
};

// One report is followed the whole way: from the button on the dropped panel to the request, the
// print tab, the command and the page it wrote. A second one then shows that the Only Checked box
// reaches the request.
TEST_F(SchemaComparePrintTest, CompareDetailsOpensThePrintTabWithTheReportOfTheRowsShown) {
  TfSchemaCompare* form = RunPair("Sales", Pairs() / "sqlserver_source.xml", Pairs() / "sqlserver_target.xml");
  ASSERT_NE(form, nullptr);
  EXPECT_NE(form->ReportWriter(), nullptr) << "SQL Server has a report writer";
  // The panel and the menu, as designed.
  ASSERT_NE(form->PrintPanel(), nullptr);
  for (const char* name : {"bExecSummary", "bCompareSummary", "bCompDetails", "bCurrentObj", "bSourceSchema",
                           "bTargetSchema"})
    EXPECT_NE(form->Button(name), nullptr) << name;
  auto* only_checked = form->PrintPanel()->findChild<QCheckBox*>("cbChecked");
  auto* ignore_filters = form->PrintPanel()->findChild<QCheckBox*>("cbIgnoreFilter");
  ASSERT_NE(only_checked, nullptr);
  ASSERT_NE(ignore_filters, nullptr);
  EXPECT_FALSE(only_checked->isChecked());
  EXPECT_FALSE(ignore_filters->isChecked());
  // Six reports, one separator and two options make 9, and the separator has index 6, right after
  // the reports at 0 to 5.
  ASSERT_EQ(form->PrintMenu()->actions().size(), 9) << "six reports, a separator and the two options";
  EXPECT_TRUE(form->PrintMenu()->actions()[6]->isSeparator());
  EXPECT_EQ(form->Action("aPrintCompareDetails")->toolTip().toStdString(), "Display comparison results details report.");
  // The window's menu bar holds the tab's Print menu while the tab is shown.
  QMenu* merged = nullptr;
  for (QAction* item : FMaster->menuBar()->actions())
    if (item->menu() && item->menu()->title() == "Print")
      merged = item->menu();
  ASSERT_NE(merged, nullptr);
  // The same menu object has to be in the window's bar, not a second one with the same title that
  // could fall out of step.
  EXPECT_EQ(merged, form->PrintMenu());
  // The Edit menu's items are those of the menu table (tests/fixtures/ui/tab_menus.txt).
  EXPECT_EQ(form->MainMenu("&Edit")->actions().front()->text().section('\t', 0, 0).toStdString(), "Edit Project");

  // The report's button on the dropped panel: the panel closes and the request goes.
  form->Button("bPrint")->click();
  Pump();
  // Searched for from the window and not from the form's widget, as the dropped panel need not be
  // a child of the tab.
  auto* drop = form->Widget()->window()->findChild<QWidget*>("dpPrintHost");
  ASSERT_NE(drop, nullptr);
  ASSERT_TRUE(drop->isVisible()) << "Print drops its panel";
  form->Button("bCompDetails")->click();
  EXPECT_FALSE(drop->isVisible()) << "a report closes the panel";
  ASSERT_EQ(FRequests.size(), 1u);
  EXPECT_FALSE(FRequests[0].IgnoreFilters);
  EXPECT_TRUE(FRequests[0].IgnoreChecked);
  EXPECT_EQ(FRequests[0].PrintAction, TTabPrintAction::tpaSCCompareDetails);
  EXPECT_EQ(PrintTabs(), 1) << "the report opens in a print tab";
  // The click only starts the command; the page exists once the print tab has been told that it
  // ended.
  ASSERT_TRUE(PumpUntil([&] { return FLog->Done == 1; }));
  EXPECT_EQ(FLog->Status, TStatusResult::srProjectDone) << FLog->Text;
  EXPECT_NE(FLog->Page.find("Schema Compare for Sales"), std::string::npos);
  EXPECT_TRUE(form->Project()->PrintList().empty()) << "the command took the one request";

  // The On Completion report reads a copy of the rows as the filter left them.
  form->Rows().AllRows().front()->Visible = false;
  // The first row was hidden before this call because the copy takes each row's visibility as it
  // is when the copy is made. The hidden row stays in the copy, so the node count matches all rows
  // and exactly one is marked.
  const TReportTree* steps_rows = form->ResultTree();
  ASSERT_NE(steps_rows, nullptr);
  EXPECT_EQ(steps_rows->NodeCount(), static_cast<int>(form->Rows().AllRows().size()));
  int hidden = 0;
  for (int node = 0; node < steps_rows->NodeCount(); ++node)
    hidden += steps_rows->NodeVisible(node) ? 0 : 1;
  EXPECT_EQ(hidden, 1);
  // Shown again, so the rest of the test works on the rows as the comparison left them.
  form->Rows().AllRows().front()->Visible = true;

  // Only Checked through its box: the option reaches the next request.
  only_checked->setChecked(true);
  // The box on the panel and the entry in the menu are two views of one option, so ticking one has
  // to tick the other.
  EXPECT_TRUE(form->Action("aPrintOnlyChecked")->isChecked());
  form->PrintReport(TTabPrintAction::tpaSCExecSummary);
  ASSERT_EQ(FRequests.size(), 2u);
  // The option goes along even with a report that has no rows, as the null tree on the next line
  // shows.
  EXPECT_FALSE(FRequests[1].IgnoreChecked);
  EXPECT_EQ(FRequests[1].ATree, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return FLog->Done == 2; }));
  EXPECT_EQ(FLog->Status, TStatusResult::srProjectDone) << FLog->Text;
}

// The shortcut belongs to the action that drops the panel. Pressing it must not choose a report on
// the user's behalf, so there is neither a request nor a tab.
TEST_F(SchemaComparePrintTest, CtrlPAloneProducesNoReport) {
  TfSchemaCompare* form = RunPair("Keys", Pairs() / "sqlserver_source.xml", Pairs() / "sqlserver_target.xml");
  ASSERT_NE(form, nullptr);
  QAction* print = form->Action("aPrint");
  EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  print->trigger();
  Pump();
  EXPECT_TRUE(FRequests.empty());
  EXPECT_EQ(PrintTabs(), 0);
}

TEST_F(SchemaComparePrintTest, NoReportIsAskedWhileTheComparisonRunsAgain) {
  TfSchemaCompare* form = RunPair("Busy", Pairs() / "sqlserver_source.xml", Pairs() / "sqlserver_target.xml");
  ASSERT_NE(form, nullptr);
  form->Refresh();
  // Checked at once, without pumping: the tab has to count as busy from the moment of the refresh,
  // or the request below would slip through.
  ASSERT_TRUE(form->IsPending());
  form->PrintReport(TTabPrintAction::tpaSCCompareDetails);
  EXPECT_TRUE(FRequests.empty()) << "the project is being reloaded";
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  form->PrintReport(TTabPrintAction::tpaSCCompareDetails);
  // One request, not two: the one asked for during the reload was dropped and is not sent later.
  EXPECT_EQ(FRequests.size(), 1u);
  // Waits for the print to finish, so that the fixture is not torn down under a running command.
  ASSERT_TRUE(PumpUntil([&] { return FLog->Done == 1; }));
}

TEST_F(SchemaComparePrintTest, APrintWithoutABrowserLeavesNothingQueued) {
  // Replaces the browser registered in SetUp, before the tab is opened.
  UseBrowser(false);
  TfSchemaCompare* form = RunPair("NoBrowser", Pairs() / "sqlserver_source.xml", Pairs() / "sqlserver_target.xml");
  ASSERT_NE(form, nullptr);
  form->PrintReport(TTabPrintAction::tpaSCExecSummary);
  Pump();
  EXPECT_EQ(PrintTabs(), 0);
  // The command takes its request from this list, so one left behind by a refused print would be
  // served to the next.
  EXPECT_TRUE(form->Project()->PrintList().empty()) << "a print the tabs refuse stays off the list";
  const std::vector<std::string> toasts = TabToasts();
  // Other toasts may be there as well, so the text is looked for among them all.
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Embedded browser components are not available"), toasts.end());
}

// Goes one step beyond an empty list: after the refusal a different report is printed, and its
// page has to be the one that was asked for.
TEST_F(SchemaComparePrintTest, ARefusedPrintIsNotShownByTheNext) {
  TfSchemaCompare* form = RunPair("Refused", Pairs() / "sqlserver_source.xml", Pairs() / "sqlserver_target.xml");
  ASSERT_NE(form, nullptr);
  // A hidden tab is refused, with the tabs' own text.
  form->Hide();
  form->PrintReport(TTabPrintAction::tpaSCSource);
  Pump();
  EXPECT_EQ(PrintTabs(), 0);
  EXPECT_TRUE(form->Project()->PrintList().empty()) << "a print the tabs refuse stays off the list";
  const std::vector<std::string> toasts = TabToasts();
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Print failed: Attempting to print using closed tab"), toasts.end());
  form->Show();

  // The next print shows its own report, not the refused one.
  form->PrintReport(TTabPrintAction::tpaSCCompareSummary);
  // The refused print did not get as far as a print tab, so the first end recorded belongs to the
  // summary.
  ASSERT_TRUE(PumpUntil([&] { return FLog->Done == 1; }));
  EXPECT_EQ(FLog->Status, TStatusResult::srProjectDone) << FLog->Text;
  EXPECT_NE(FLog->Page.find("Compare Summary for Refused"), std::string::npos);
  EXPECT_TRUE(form->Project()->PrintList().empty());
}

/// The program's report writers, with a step of the test's own before the first report is
/// made: the tab closes while its report is being made.
class TReportAfterStep : public TReportService {
public:
  std::function<void()> Before;
  int Made = 0;
  // -1 means that no copy of the rows was seen, which 0, a copy without rows, could not tell
  // apart.
  int Nodes = -1;
  bool Print(TBaseProject& Project, const TPrintData& Request, TManagePreferences* Preferences,
             std::string& Error) override {
    if (Before) {
      // The step is moved out and the member cleared before it runs, so it happens once, for the
      // first report only. The clearing is explicit because a moved-from std::function has no
      // defined content.
      std::function<void()> step = std::move(Before);
      Before = nullptr;
      step();
    }
    // Counted before the report is written, so Made says that a report was begun and not that it
    // is finished.
    ++Made;
    if (const auto* tree = dynamic_cast<const TReportTree*>(Request.ATree))
      Nodes = tree->NodeCount();
    return RunPrintRequest(Project, Preferences ? Preferences->Preferences() : nullptr, Request, Error);
  }
};

TEST_F(SchemaComparePrintTest, ClosingTheTabWhileItsReportIsMadeLeavesTheReportWhole) {
  TfSchemaCompare* form = RunPair("Closing", Pairs() / "sqlserver_source.xml", Pairs() / "sqlserver_target.xml");
  ASSERT_NE(form, nullptr);
  // The shared pointer keeps the project alive after its tab is gone, so its list and its file can
  // be read at the end.
  std::shared_ptr<TBaseProject> project = FTab->Project;
  // Taken now, because the form and its rows no longer exist when the number is compared.
  const size_t rows = form->Rows().AllRows().size();
  ASSERT_GT(rows, 0u);
  auto reports = std::make_shared<TReportAfterStep>();
  bool freed = false;
  reports->Before = [&] {
    // Mid-print: the tab closes and its form, with its tree and rows, is freed before the
    // report reads anything.
    FMaster->Tabs()->Closer().CloseTabByItem(FEntry, TTabType::ttSchemaCompare);
    FTab->Form.reset();
    freed = true;
  };
  // Takes the place of the service installed in SetUp; TearDown removes it again.
  SetReportService(reports);
  form->MakeFirstFocusNode(true);
  form->PrintReport(TTabPrintAction::tpaSCCompareDetails);
  ASSERT_EQ(FRequests.size(), 1u);
  // The recorded request shares ownership of the copied rows. Left here, it would keep them alive
  // and hide a command that does not hold its own.
  FRequests.clear();
  // Made alone would be too early, since it rises before the writing starts. The running count
  // shows that the command has ended as well.
  ASSERT_TRUE(PumpUntil([&] { return reports->Made == 1 && FMaster->Tabs()->Control().RunningCount() == 0; }));
  // The timer is fired by hand so that the closed tabs are cleared away now and not after its
  // interval.
  FMaster->Tabs()->Closer().Timer()->Fire(); // the closed tabs go
  Pump();
  EXPECT_TRUE(freed);
  EXPECT_EQ(reports->Made, 1);
  EXPECT_EQ(reports->Nodes, static_cast<int>(rows)) << "the report read the request's own copy of the rows";
  EXPECT_TRUE(project->PrintList().empty());
  ASSERT_FALSE(project->PrintFilename.empty()) << "the report was written";
  std::ifstream in(project->PrintFilename, std::ios::binary);
  const std::string page((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(page.find("Schema Compare for Closing"), std::string::npos);
  EXPECT_NE(page.find("orders"), std::string::npos) << "the rows shown reach the report";
}

// The same snapshot serves both sides, as the differences do not matter here. What counts is that
// the tab has no writer for this kind, still lets the user ask, and leaves it to the command to
// fail with a text that says why.
TEST_F(SchemaComparePrintTest, APostgreSQLComparisonCanAskButGetsNoReport) {
  const fs::path pg = orv::test::FixturesDir() / "fuzz" / "snapshot_load" / "seed_postgres.xml";
  TfSchemaCompare* form = RunPair("Pg", pg, pg, [](TSchemaCompareProject& Project) {
    Project.SourceConnection()->SetLoadType(TLoadType::ltPostgres);
    Project.TargetConnection()->SetLoadType(TLoadType::ltPostgres);
  });
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->Project(), nullptr);
  EXPECT_EQ(form->ReportWriter(), nullptr) << "no report writer for PostgreSQL";
  EXPECT_TRUE(form->Action("aPrint")->isEnabled());
  form->PrintReport(TTabPrintAction::tpaSCCompareDetails);
  ASSERT_TRUE(PumpUntil([&] { return FLog->Done == 1; }));
  // The print tab still hears of the end, with a failed status, so the user is told in the place
  // where the report would have been.
  EXPECT_EQ(FLog->Status, TStatusResult::srCmdFail);
  EXPECT_EQ(FLog->Text, "Reporting is not available for this connection type");
  // After an On Completion lock Print stays off without a writer.
  form->LockForOmComp(false);
  // Releasing the lock gives the other tools back, but Print also depends on the writer and has to
  // stay off here.
  form->LockForOmComp(true);
  EXPECT_FALSE(form->Button("bPrint")->isEnabled());
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The same refusal as with the snapshots, but on connections that read two live databases, where
// nothing had to be set to make them PostgreSQL.
TEST_F(SchemaComparePrintTest, APostgreSQLServerComparisonGetsNoReport) {
  ORV_REQUIRE_POSTGRES(server);
  // Set before the passwords are stored on the connections below; TearDown clears it for each test
  // of the suite.
  Crypto::SetPasswordKeyText(std::string("schema-compare-print-test-key"));
  FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  orv::test::TPgTestDatabase source(server, "orv_scp_src");
  orv::test::TPgTestDatabase target(server, "orv_scp_tgt");
  // The two tables differ by the column "placed", so the comparison has a modified object to
  // report on.
  source.Exec("create table orders (id integer primary key, placed date not null)");
  target.Exec("create table orders (id integer primary key)");
  auto side = [&](TBaseConnection* Side, const std::string& Database) {
    Side->SetServerName(server.Host);
    // The port belongs to TLinkSettings. The cast is to a reference, so a connection of another
    // kind throws std::bad_cast instead of going on without a port.
    dynamic_cast<TLinkSettings&>(*Side).Port = server.Port;
    Side->SetUserName(server.User);
    Side->SetDatabase(Database);
    Side->SetSavePassword(true);
    Side->SetPassword(server.Password);
  };
  TfSchemaCompare* form = RunPair("PgPrint", "", "", [&](TSchemaCompareProject& Project) {
    // The types are set before the sides are filled in, because filling them in needs connections
    // that have TLinkSettings.
    Project.SetSourceType("TPGConnection");
    Project.SetTargetType("TPGConnection");
    side(Project.SourceConnection(), source.Name());
    side(Project.TargetConnection(), target.Name());
  });
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->Project(), nullptr);
  ASSERT_FALSE(form->IsPending());
  EXPECT_EQ(form->ReportWriter(), nullptr);
  form->PrintReport(TTabPrintAction::tpaSCCompareDetails);
  ASSERT_EQ(FRequests.size(), 1u) << "a PostgreSQL comparison can ask for a report";
  ASSERT_TRUE(PumpUntil([&] { return FLog->Done == 1; }));
  EXPECT_EQ(FLog->Status, TStatusResult::srCmdFail);
  EXPECT_EQ(FLog->Text, "Reporting is not available for this connection type");
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// A suite of its own on the plain fixture: only the look of the panel and menu is checked, so no
// report writer or recording print tab is set up.
class ComparePrintPanelTest : public test::TCompareTabFixture {};

TEST_F(ComparePrintPanelTest, ThePrintPanelAndMenuReadAsDesigned) {
  TfSchemaCompare* form = RunPair("Print panel", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  const std::string hint = "Generate an HTML report for the compare results and display in separate tab";
  EXPECT_EQ(form->Action("aPrint")->toolTip().toStdString(), hint);
  EXPECT_EQ(form->Action("aPrint")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_EQ(form->Button("bPrint")->toolTip().toStdString(), hint);
  auto* panel = form->Widget()->window()->findChild<QWidget*>("dpPrint");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->windowTitle().toStdString(), "Print Options");
  // The caption belongs to the window's title. A label with the same text would show it a second
  // time.
  for (QLabel* label : panel->findChildren<QLabel*>())
    EXPECT_NE(label->text().toStdString(), "Print Options") << "the caption is not shown on the panel";
  struct TItem {
    const char* Action;
    const char* Caption;
    const char* Hint;
    const char* Image;
  } items[] = {
      {"aPrintExecSummary", "Exec Summary", "", "chart-tree-map"},
      {"aPrintCompareSummary", "Compare Summary", "", "table-tree"},
      {"aPrintCompareDetails", "Compare Details", "Display comparison results details report.", "coins"},
      {"aPrintObject", "Selected Object", "Display comparison results details report for the current object.",
       "diagram-subtask"},
      {"aPrintSourceSchema", "Source Schema", "", "list-tree"},
      {"aPrintTargetSchema", "Target Schema", "Display structure report for the target schema", "list-tree"},
      {"aPrintOnlyChecked", "Only Checked", "", nullptr},
      {"aPrintIgnoreFilters", "Ignore Filters",
       "Compare Details Print uses the active filter to restrict the objects to show in the report.", nullptr},
  };
  EXPECT_TRUE(MasterIcons().Has("print"));
  EXPECT_FALSE(form->Action("aPrint")->icon().isNull()) << "the Print button's picture";
  std::vector<std::string> menu;
  for (QAction* action : form->PrintMenu()->actions())
    menu.push_back(action->isSeparator() ? "-" : action->objectName().toStdString());
  // The names are compared as one list, so a missing, added or moved entry fails, and the
  // separator has its place in the order as "-".
  EXPECT_EQ(menu, (std::vector<std::string>{"aPrintExecSummary", "aPrintCompareSummary", "aPrintCompareDetails",
                                            "aPrintObject", "aPrintSourceSchema", "aPrintTargetSchema", "-",
                                            "aPrintOnlyChecked", "aPrintIgnoreFilters"}));
  for (const TItem& item : items) {
    SCOPED_TRACE(item.Action);
    QAction* action = form->Action(item.Action);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text().toStdString(), item.Caption);
    // An action without a tool tip of its own gives Qt's text made from its caption, so an empty
    // hint in the table cannot be compared and is passed over.
    if (*item.Hint) {
      EXPECT_EQ(action->toolTip().toStdString(), item.Hint);
    }
    // The two options have no picture and carry null here.
    if (item.Image) {
      EXPECT_TRUE(MasterIcons().Has(item.Image)) << item.Image;
      EXPECT_FALSE(action->icon().isNull()) << "the report's picture above its caption";
      const QImage picture = MasterIcons().Render(item.Image, QSize(24, 24));
      // Counts the pixels that are not fully transparent. Of the 576 in a 24 by 24 picture, more
      // than 40 and fewer than all have to be drawn, which rules out both an empty picture and a
      // solid block.
      int inked = 0;
      for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
          inked += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
      EXPECT_GT(inked, 40) << "the picture draws something";
      EXPECT_LT(inked, 24 * 24) << "and not a filled square";
    }
  }
  for (const char* option : {"aPrintOnlyChecked", "aPrintIgnoreFilters"}) {
    QAction* action = form->Action(option);
    // The options have to be checkable and start off, which is the same default state the requests
    // without options are built with.
    EXPECT_TRUE(action->isCheckable()) << option;
    EXPECT_FALSE(action->isChecked()) << option << " is unchecked as designed";
  }
}

} // namespace
} // namespace orv::ui
