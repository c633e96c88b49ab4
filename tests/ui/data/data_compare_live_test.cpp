// The data compare tab on the test servers, through the window's tabs and the controller: a
// comparison of seeded tables, one in-target row unchecked in the row grid, F9, and on MariaDB
// Execute in the script tab; after the refresh only that row differs, and with everything
// checked nothing does. "Print Compare Details" opens the report tab behind "Generating
// report...".

#include "app/cmd_line_parse.h"
#include "app/cmd_line_runner.h"
#include "app/on_completion_host.h"
#include "app/run_services.h"
#include "core/cmd_line_data.h"
#include "core/log_file.h"
#include "model/on_completion.h"
#include "app/on_completion_standin.h"
#include "app/tab_closer.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "support/settings_home_test.h"
#include "support/test_servers.h"
#include "ui/data/data_cmp.h"
#include "ui/data/data_compare.h"
#include "ui/data/summary_model.h"
#include "ui/data/summary_rules.h"
#include "ui/support/toast_texts.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/script/script_tab_fixture.h"
#include "ui/widgets/syn_edit.h"
#include "exec/result_rows.h"
#include "model/connection.h"
#include "model/link_settings.h"

#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

namespace orv::ui::test_script {
namespace {

class TFakeReportForm : public TTabForm {
public:
  void ThreadDone(int, TCUAction Action, TConnectSide, TCommandData& Data, const TBaseProject*,
                  TStatusResult AStatus, bool&) override {
    if (Action != TCUAction::taPrint)
      return;
    Status = AStatus;
    Text = CommandText(Data);
  }
  std::string Text;
  bool IsBrowser() const override { return true; }
  std::optional<TStatusResult> Status;
};

class DataCompareLiveTest : public ScriptTabFixture {
protected:
  void TearDown() override {
    ScriptTabFixture::TearDown();
    RegisterBrowserTabs(TBrowserTabSupport{});
    SetReportService(nullptr);
    SetOnCompletionService(nullptr);
  }

  /// A data compare project of the two databases with the server's password stored.
  std::string SaveDataProject(const std::string& Name, const std::string& Type, const orv::test::TTestServer& Server,
                              const std::string& SourceDb, const std::string& TargetDb) {
    std::unique_ptr<TBaseProject> p;
    TBaseProject::CreateProject(TProjectType::ptDataCompare, p, FManager->Preferences());
    auto* project = dynamic_cast<TDataCompareProject*>(p.get());
    project->SetProjectName(Name);
    project->SetFilePath(FProjects);
    project->SetSourceType(Type);
    project->SetTargetType(Type);
    const std::pair<TBaseConnection*, std::string> sides[] = {
        {project->SourceConnection(), SourceDb}, {project->TargetConnection(), TargetDb}};
    for (const auto& [side, database] : sides) {
      side->SetServerName(Server.Host);
      dynamic_cast<TLinkSettings&>(*side).Port = Server.Port;
      side->SetUserName(Server.User);
      side->SetDatabase(database);
      side->SetSavePassword(true);
      side->SetPassword(Server.Password);
    }
    project->CreateOptions();
    project->SetUpdateMode(1);
    EXPECT_TRUE(project->SaveProject(false)) << project->ProcessError();
    return project->FullFileName();
  }

  TProjectListItem* DataEntry(const std::string& Name, const std::string& File) {
    TProjectListItem* entry = Entry(Name, File, TProjectType::ptDataCompare);
    entry->SetAskSrcPassword(false);
    entry->SetAskTgtPassword(false);
    return entry;
  }

  /// The entry's data compare tab, run to its end.
  TfDataCompare* RunDataTab(TProjectListItem& Entry) {
    TTabItem* run = Tabs().RunProjectTab(Entry, false);
    auto* form = run ? dynamic_cast<TfDataCompare*>(run->Form.get()) : nullptr;
    if (!form || !PumpUntil([form] { return !form->IsPending(); }))
      return nullptr;
    EXPECT_NE(Entry.ItemStatus, TItemStatus::psLoadFailed) << Entry.AlertMsg;
    return form;
  }

  static TResultTotals Totals(TfDataCompare& Form) {
    return Form.Project() ? Form.Project()->GetCompareTotals() : TResultTotals{};
  }

  /// Shows table t's rows and unchecks its in-target row of key Key.
  bool UncheckInTargetRow(TfDataCompare& Form, const std::string& Key) {
    Form.DisplayCompare(0);
    TfDataCmp* grid = Form.RowGrid();
    if (!grid)
      return false;
    for (int row = 0; row < grid->Model()->rowCount(); ++row) {
      if (grid->Model()->Status(row) != 2 || grid->Model()->Cells(row)[3] != Key)
        continue;
      grid->FocusRow(row);
      grid->CheckClicked(row);
      return !grid->Model()->RowChecked(row);
    }
    return false;
  }

  /// F9, then the script tab's script; nil without one. WhileScripting runs as soon as the
  /// script is asked for, while it is being made.
  TfSvrSync* ScriptFromTab(TfDataCompare& Form, TProjectListItem& Entry,
                           const std::function<void()>& WhileScripting = {}) {
    Form.Action("aDataScript")->trigger();
    if (WhileScripting)
      WhileScripting();
    // The script tab opens once the row grid's checks are written, from the indexer's report.
    if (!PumpUntil([&Form] { return !Form.SyncWaiting(); }))
      return nullptr;
    TTabItem* tab = Tabs().FindActiveTab(&Entry, {TTabType::ttDataScript});
    auto* script = tab ? dynamic_cast<TfSvrSync*>(tab->Form.get()) : nullptr;
    if (!script || !PumpUntil([script] { return !script->Pending(); }))
      return nullptr;
    return script;
  }

  /// Executes the script tab's script to its end; its error count. The script tab offers its
  /// Execute button for SQL Server, Oracle and MySQL targets only; a PostgreSQL target's script
  /// is run through the same call the button makes.
  int Execute(TfSvrSync& Script) {
    const TBaseProject* project = Script.GetCurrentProject();
    const TBaseConnection* target = project ? project->TargetConnection() : nullptr;
    if (target && target->ConnectType() != TConnectType::ctPostgres) {
      EXPECT_TRUE(Script.ExecuteButton()->isEnabled());
    }
    Script.StartScriptExecution();
    EXPECT_TRUE(PumpUntil([&] { return !Script.Runner()->Running() && !Script.IsScripting(); }));
    const TResultRows* rows = Script.Runner()->Runner().Runner();
    return rows ? rows->FTotalErrors : -1;
  }

  /// Executes the script made with in-target row 3 unchecked: after the refresh only that row
  /// differs; the next script, everything checked, leaves nothing that differs.
  void ExecuteAndExpectOnlyTheUncheckedRowLeft(TfDataCompare& Form, TProjectListItem& Entry, TfSvrSync& Script) {
    EXPECT_EQ(Execute(Script), 0);
    ASSERT_NO_FATAL_FAILURE(CloseScriptAndRefresh(Form, Entry));
    TResultTotals totals = Totals(Form);
    EXPECT_EQ(totals.FInSource, 0);
    EXPECT_EQ(totals.FDifferent, 0);
    EXPECT_EQ(totals.FInTarget, 1) << "the unchecked row stays, and only it";
    TfSvrSync* again = ScriptFromTab(Form, Entry);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Execute(*again), 0);
    ASSERT_NO_FATAL_FAILURE(CloseScriptAndRefresh(Form, Entry));
    totals = Totals(Form);
    EXPECT_EQ(totals.FInSource + totals.FDifferent + totals.FInTarget, 0);
  }

  /// Closes the script tab (a finished script refreshes the comparison) and waits for the
  /// comparison's new results.
  void CloseScriptAndRefresh(TfDataCompare& Form, TProjectListItem& Entry) {
    if (TTabItem* tab = Tabs().FindActiveTab(&Entry, {TTabType::ttDataScript}))
      if (TTabBarItem* bar = Tabs().FindTab(tab))
        Tabs().Closer().DoCloseTab(bar);
    PumpUntil([&] {
      Tabs().Closer().Timer()->Fire();
      return Tabs().FindActiveTab(&Entry, {TTabType::ttDataScript}) == nullptr;
    });
    const bool refreshed = Form.IsPending();
    if (!refreshed)
      Form.Refresh();
    ASSERT_TRUE(PumpUntil([&] { return !Form.IsPending() && Form.Project(); }, 30))
        << "refreshed by the script tab: " << refreshed << " pending: " << Form.IsPending() << " alert: "
        << Entry.AlertMsg << " toasts: " << ::testing::PrintToString(FServices.Toasts);
  }
};

TEST_F(DataCompareLiveTest, OnMariaDBAnUncheckedRowIsAllThatDiffersAfterTheScriptRan) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_ds");
  orv::test::TMySQLTestDatabase target(server, "_dt");
  for (auto* db : {&source, &target})
    db->Exec("create table t (id integer primary key, v varchar(10))");
  source.Exec("insert into t values (1, 'a'), (2, 'b'), (4, 'new')");
  target.Exec("insert into t values (2, 'b'), (3, 'c'), (4, 'old'), (5, 'e')");
  const std::string file = SaveDataProject("LiveData", "TMySQLConnection", server, source.Name, target.Name);
  Start();
  TProjectListItem* entry = DataEntry("LiveData", file);
  TfDataCompare* form = RunDataTab(*entry);
  ASSERT_NE(form, nullptr) << ::testing::PrintToString(FServices.Toasts);
  ASSERT_EQ(form->Model()->rowCount(), 1);
  TResultTotals totals = Totals(*form);
  EXPECT_EQ(totals.FInSource, 1);
  EXPECT_EQ(totals.FDifferent, 1);
  EXPECT_EQ(totals.FInTarget, 2);

  ASSERT_TRUE(UncheckInTargetRow(*form, "3"));
  // While the script is made the results are read-only: a count cell, the header's check
  // areas and Space change nothing.
  const auto selected = form->CurrentResult(0)->InSrcTotal;
  TfSvrSync* script = ScriptFromTab(*form, *entry, [&] {
    EXPECT_TRUE(form->ScriptingActive());
    EXPECT_EQ(form->FilterText(), "Script active - Read Only Mode");
    form->Summary().CellClicked(0, scInSource);
    form->Summary().HeaderClicked(scInSource, 20);
    form->Action("aSelectNone")->trigger();
    EXPECT_TRUE(form->CurrentResult(0)->InSourceSel());
    EXPECT_EQ(form->CurrentResult(0)->InSrcTotal, selected);
    EXPECT_THAT(orv::test::VisibleToastTexts(),
                ::testing::Contains("While generating the script the results are read-only"));
  });
  ASSERT_NE(script, nullptr) << ::testing::PrintToString(FServices.Toasts);
  ASSERT_NO_FATAL_FAILURE(ExecuteAndExpectOnlyTheUncheckedRowLeft(*form, *entry, *script));

  // "Print Compare Details": the report tab opens behind "Generating report...".
  std::string dim_text;
  TFakeReportForm* report = nullptr;
  TBrowserTabSupport support;
  support.Initialized = [] { return true; };
  support.Initialize = [] { return true; };
  support.MakeForm = [&](TTabManager&, TTabType, QWidget*) -> std::unique_ptr<TTabForm> {
    if (TfDimmer* dimmer = Dlg().GetDimmer(); dimmer && dimmer->MsgPanel())
      dim_text = dimmer->MsgPanel()->text().toStdString();
    auto made = std::make_unique<TFakeReportForm>();
    report = made.get();
    return made;
  };
  RegisterBrowserTabs(support);
  InstallOnCompletionHost(*FManager);
  form->Action("aPrintDetails")->trigger();
  EXPECT_EQ(dim_text, "Generating report...");
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return report->Status.has_value(); }));
  EXPECT_FALSE(IsFailureStatus(*report->Status)) << report->Text;
  EXPECT_NE(Tabs().FindActiveTab(entry, {TTabType::ttPrint}), nullptr);
}

TEST_F(DataCompareLiveTest, OnPostgreSQLAnUncheckedRowIsAllThatDiffersAfterTheScriptRan) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase source(server, "orv_ds");
  orv::test::TPgTestDatabase target(server, "orv_dt");
  for (auto* db : {&source, &target})
    db->Exec("create table t (id integer primary key, v varchar(10))");
  source.Exec("insert into t values (1, 'a'), (2, 'b'), (4, 'new')");
  target.Exec("insert into t values (2, 'b'), (3, 'c'), (4, 'old'), (5, 'e')");
  const std::string file = SaveDataProject("PgData", "TPGConnection", server, source.Name(), target.Name());
  FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  Start();
  TProjectListItem* entry = DataEntry("PgData", file);
  TfDataCompare* form = RunDataTab(*entry);
  ASSERT_NE(form, nullptr) << entry->AlertMsg << ::testing::PrintToString(FServices.Toasts);
  const TResultTotals totals = Totals(*form);
  EXPECT_EQ(totals.FInSource, 1);
  EXPECT_EQ(totals.FDifferent, 1);
  EXPECT_EQ(totals.FInTarget, 2);
  ASSERT_TRUE(UncheckInTargetRow(*form, "3"));
  TfSvrSync* script = ScriptFromTab(*form, *entry);
  ASSERT_NE(script, nullptr) << ::testing::PrintToString(FServices.Toasts);
  // The editor reads the script file in the background.
  std::string text;
  EXPECT_TRUE(PumpUntil([&] {
    text = script->Runner()->Editor().Text();
    return text.find("Data Synchronization script") != std::string::npos &&
           text.find("Just a moment") == std::string::npos;
  }, 20));
  // The row with key 5 is deleted, the unchecked one with key 3 is not.
  auto count = [&](const std::string& What) {
    int found = 0;
    for (size_t at = text.find(What); at != std::string::npos; at = text.find(What, at + 1))
      ++found;
    return found;
  };
  EXPECT_EQ(count("DELETE FROM"), 1) << text;
  EXPECT_EQ(count("\"id\"=5"), 1) << text;
  EXPECT_EQ(count("\"id\"=3"), 0) << text;
  EXPECT_EQ(count("INSERT INTO"), 1) << text;
  EXPECT_EQ(count("UPDATE "), 1) << text;
  ASSERT_NO_FATAL_FAILURE(ExecuteAndExpectOnlyTheUncheckedRowLeft(*form, *entry, *script));
}

} // namespace
} // namespace orv::ui::test_script

namespace orv::ui {
namespace {

class DataCompareCmdLineLiveTest : public orv::test::TSettingsHomeTest {
protected:
  void SetUp() override {
    InstallRunServices();
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    FManager->Preferences()->LarchFolders()->ProjectFolder = FProjects;
    InstallOnCompletionHost(*FManager);
  }
  void TearDown() override {
    SetReportService(nullptr);
    SetOnCompletionService(nullptr);
  }
};

// orvmain /Q: the unattended run compares, then its On Completion step exports the rows and
// writes its lines to the project's log.
TEST_F(DataCompareCmdLineLiveTest, AQuietRunWithABulkExportStepWritesTheFilesAndTheLogLines) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_qs");
  orv::test::TMySQLTestDatabase target(server, "_qt");
  for (auto* db : {&source, &target})
    db->Exec("create table t (id integer primary key, v varchar(10))");
  source.Exec("insert into t values (1, 'a'), (2, 'b')");
  target.Exec("insert into t values (2, 'x'), (3, 'c')");
  const std::filesystem::path out = FHome.Root() / "bulk out";
  std::unique_ptr<TBaseProject> p;
  TBaseProject::CreateProject(TProjectType::ptDataCompare, p, FManager->Preferences());
  auto* project = dynamic_cast<TDataCompareProject*>(p.get());
  project->SetProjectName("QuietBulk");
  project->SetFilePath(FProjects);
  project->SetSourceType("TMySQLConnection");
  project->SetTargetType("TMySQLConnection");
  const std::pair<TBaseConnection*, std::string> sides[] = {{project->SourceConnection(), source.Name},
                                                            {project->TargetConnection(), target.Name}};
  for (const auto& [side, database] : sides) {
    side->SetServerName(server.Host);
    dynamic_cast<TLinkSettings&>(*side).Port = server.Port;
    side->SetUserName(server.User);
    side->SetDatabase(database);
  }
  project->CreateOptions();
  project->SetUpdateMode(1);
  TOnCompletion& completion = *project->OnCompletion();
  completion.Active = true;
  completion.ActiveLog = true;
  completion.AppendLog = true;
  TCompleteItem& step = *completion.Add();
  step.SetAnAction(TCompAction::caBulkDataExport);
  step.ItemName = out.string();
  step.BulkExportStyle = 0; // all rows
  step.BulkExportMode = 0;  // CSV
  ASSERT_TRUE(project->SaveProject(false)) << project->ProcessError();
  const std::string log_file = project->LogFileName();

  TCmdLineData data;
  ParseCmdLine({"/Q:2", project->FullFileName()}, data);
  data.SrcPass = data.TgtPass = server.Password;
  TCmdLineRunner runner(data, *FManager);
  std::string errors;
  runner.OnError = [&](const std::string& Line) { errors += Line + "\n"; };
  runner.HandleCmdLine();
  EXPECT_EQ(data.ExitErrorCode, kExitDifferencesFound) << errors;

  std::vector<std::string> files;
  if (std::filesystem::is_directory(out))
    for (const auto& entry : std::filesystem::directory_iterator(out))
      files.push_back(entry.path().filename().string());
  ASSERT_EQ(files.size(), 1u) << errors;
  EXPECT_EQ(files[0], "_t_All.csv") << "a MariaDB table has no owner";
  const std::string log = ReadLogFile(log_file);
  EXPECT_NE(log.find("Data Compare Project: QuietBulk"), std::string::npos) << log;
  // The run's summary: the one table counts once for each outcome it has rows of.
  EXPECT_NE(log.find("Data Compare Results \r\n3 Tables have a combined total of 3 differences\r\n"
                     "1 Table has 1 In Source only row\r\n1 Table has 1 Different row\r\n"
                     "1 Table has 1 In Target only row\r\n"
                     "No tables have equal rows or one or more tables are empty\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Bulk Data Export completed and saved all rows for 1 table into " + out.string() + "/"),
            std::string::npos)
      << log;
}

} // namespace
} // namespace orv::ui
