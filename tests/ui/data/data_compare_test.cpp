// The data compare tab in the main window, offscreen, on results the compare engine wrote from
// rows in memory: waiting, the summary after the run, the load failures, the result filter and
// its notice, find, what clicks choose for the script, the read-only state, the On Completion
// lock, the run log, exports and the bulk step.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/base_list.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/log_file.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "datacompare/dc_engine.h"
#include "datacompare/memory_data_reader.h"
#include "model/filter_list.h"
#include "model/mysql/mysql_schema.h"
#include "model/on_completion.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "ui/base/window_events.h"
#include "ui/data/data_compare.h"
#include "ui/data/summary_model.h"
#include "ui/data/summary_rules.h"
#include "ui/dialogs/toast.h"
#include "ui/shell/master_form.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

using testing::HasSubstr;

std::vector<std::string> DataToasts() {
  std::vector<std::string> out;
  for (int i = 0; i < TfToast::StackCount(); ++i)
    if (TfToast* toast = TfToast::StackItem(i); toast && toast->isVisible())
      out.push_back(toast->MessageLabel()->text().toStdString());
  return out;
}

void CloseDataToasts() {
  for (int i = 0; i < TfToast::StackCount(); ++i)
    if (TfToast* toast = TfToast::StackItem(i))
      toast->close();
  QCoreApplication::processEvents();
}

TLarchData IdField(int32_t Value) {
  TLarchData field;
  field.ValType = 9;
  field.Value.assign(reinterpret_cast<const char*>(&Value), 4);
  return field;
}
TLarchData NameField(const std::string& Value) {
  TLarchData field;
  field.ValType = 1;
  field.Value = Value;
  return field;
}

class DataCompareTabTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallRunServices();
    FProjects = FHome.SuggestedProjectFolder();
    fs::create_directories(FProjects);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FProjects);
    FManager = std::make_unique<TManagePreferences>(*FCore);
    ASSERT_TRUE(FManager->LoadSettings(FProjects));
    TMasterServices services;
    services.Preferences = FManager.get();
    services.Queue = &FQueue;
    services.Terminate = [](int) {};
    FMaster = std::make_unique<TfMaster7>(&FCmd, std::move(services));
    FMaster->resize(1200, 800);
    FMaster->show();
    CloseDataToasts();
  }
  void TearDown() override {
    FForm.reset();
    FMaster.reset();
    CloseDataToasts();
  }
  void Pump() {
    for (int i = 0; i < 3; ++i) {
      FQueue.ProcessPending();
      QCoreApplication::processEvents();
    }
  }

  void AddTable(TDataCompareProject& Project, const std::string& Owner, const std::string& Name) {
    TDCTable* table = Project.MappedTables().Add();
    table->SrcTable = table->TgtTable = Name;
    table->SrcOwner = table->TgtOwner = Owner;
    table->SetSelected(true);
    for (const char* column_name : {"id", "name"}) {
      TDCColumn* column = table->MappedCols().Add();
      column->SrcCol = column->TgtCol = column_name;
      column->SetSrcType(std::string(column_name) == "id" ? "int" : "varchar(20)");
      column->SetTgtType(column->SrcType());
      column->Selected = true;
      column->IndexPos = std::string(column_name) == "id" ? 1 : -1;
    }
  }

  /// A compared project of three tables: orders (a row of every outcome), people (two
  /// different rows) and stock (equal).
  std::shared_ptr<TDataCompareProject> ComparedProject() {
    auto project = std::make_shared<TDataCompareProject>(nullptr, FManager->Preferences());
    project->SetProjectName("Shop");
    project->SetSourceType("TMySQLConnection");
    project->SetTargetType("TMySQLConnection");
    project->CreateOptions();
    TBaseDCEngine engine;
    engine.TempFolder = FTemp.string();
    fs::create_directories(FTemp);
    engine.MappedTables = &project->MappedTables();
    auto source = std::make_unique<TMemoryDataReader>();
    auto target = std::make_unique<TMemoryDataReader>();
    target->IsTgt = true;
    auto rows = [](std::vector<std::pair<int, std::string>> Values) {
      std::vector<TLarchRow> out;
      for (auto& [id, name] : Values)
        out.push_back({IdField(id), NameField(name)});
      return out;
    };
    AddTable(*project, "sales", "orders");
    source->SetRows("orders", rows({{1, "a"}, {2, "b"}, {4, "old"}}));
    target->SetRows("orders", rows({{2, "b"}, {3, "c"}, {4, "new"}}));
    AddTable(*project, "hr", "people");
    source->SetRows("people", rows({{1, "x"}, {2, "y"}}));
    target->SetRows("people", rows({{1, "x2"}, {2, "y2"}}));
    AddTable(*project, "ops", "stock");
    source->SetRows("stock", rows({{1, "s"}}));
    target->SetRows("stock", rows({{1, "s"}}));
    engine.SetSrcReader(std::move(source));
    engine.SetTgtReader(std::move(target));
    EXPECT_TRUE(engine.Compare());
    project->SetDataCompareResults(engine.ReleaseDataResults());
    project->SetTargetDataSchema(std::make_unique<TMySQLSchema>());
    return project;
  }

  TProjectListItem* Entry() {
    TProjectList* list = FMaster->ProjectFiles()->ProjectList();
    TProjectListItem* entry = list->Add();
    entry->ProjectName = "Shop";
    entry->ProjectType = TProjectType::ptDataCompare;
    return entry;
  }

  /// The tab, waiting, then handed the finished run.
  TfDataCompare& Open(std::shared_ptr<TDataCompareProject> Project, TStatusResult Status = TStatusResult::srProjectDone) {
    FEntry = Entry();
    FItem.PMItem = FEntry;
    FItem.TabType = TTabType::ttDataCompare;
    FForm = std::make_unique<TfDataCompare>(*FMaster->Tabs(), FItem, FMaster->centralWidget());
    FForm->FormInit(FEntry, FManager.get());
    EXPECT_TRUE(FForm->IsPending());
    EXPECT_EQ(FForm->WaitText(), "Waiting for Data Compare Results...");
    FItem.Project = std::move(Project);
    TCommandData data;
    bool cancel = false;
    FForm->ThreadDone(1, TCUAction::taRunProject, TConnectSide::csiBoth, data, FItem.Project.get(), Status, cancel);
    FForm->Widget()->resize(1100, 700);
    FForm->Show();
    Pump();
    return *FForm;
  }

  int RowOf(const std::string& Name) const {
    for (int row = 0; row < FForm->Model()->rowCount(); ++row)
      if (FForm->Model()->Result(row)->SrcName == Name)
        return row;
    return -1;
  }

  orv::test::TSettingsHome FHome;
  std::string FProjects;
  fs::path FTemp = FHome.Root() / "dctemp";
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
  TMainThreadQueue FQueue;
  TCmdLineData FCmd;
  std::unique_ptr<TfMaster7> FMaster;
  TProjectListItem* FEntry = nullptr;
  TTabItem FItem;
  std::unique_ptr<TfDataCompare> FForm;
};

TEST_F(DataCompareTabTest, TheTabWaitsThenShowsASummaryRowPerTableSortedByOwnerAndName) {
  TfDataCompare& form = Open(ComparedProject());
  EXPECT_FALSE(form.IsPending());
  EXPECT_EQ(form.WaitText(), "");
  ASSERT_EQ(form.Model()->rowCount(), 3);
  EXPECT_EQ(form.Model()->Result(0)->SrcOwner, "hr");
  EXPECT_EQ(form.Model()->Result(2)->SrcOwner, "sales");
  const int orders = RowOf("orders");
  EXPECT_EQ(form.Model()->data(form.Model()->index(orders, scInSource), Qt::DisplayRole).toString(), "1");
  EXPECT_EQ(form.Model()->data(form.Model()->index(orders, scInSource), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_FALSE(form.Model()->data(form.Model()->index(RowOf("stock"), scDifferent), Qt::CheckStateRole).isValid())
      << "a kind without rows has no box";
  EXPECT_EQ(form.CurrentTotalSelected(), 5) << "1 + 1 + 1 rows of orders, 2 of people";
  EXPECT_EQ(form.Button("iDiff")->text().toStdString(), " 2");
  EXPECT_EQ(form.Button("iDiff")->toolTip().toStdString(), "Rows: 3");
  EXPECT_TRUE(form.Action("aDataRefresh")->isEnabled());
  EXPECT_EQ(form.Caption().rfind("DC", 0), 0u);
}

TEST_F(DataCompareTabTest, LoadFailuresMarkTheEntry) {
  auto project = ComparedProject();
  project->SetTargetDataSchema(nullptr);
  Open(project);
  EXPECT_EQ(FEntry->ItemStatus, TItemStatus::psLoadFailed);
  EXPECT_EQ(FEntry->AlertMsg, "Target Schema failed to load");
  auto empty = ComparedProject();
  empty->SetDataCompareResults(nullptr);
  Open(empty);
  EXPECT_EQ(FEntry->AlertMsg, "Data compare has no results");
}

TEST_F(DataCompareTabTest, TheResultFilterHidesRowsAndSaysHowMany) {
  TfDataCompare& form = Open(ComparedProject());
  form.Action("aDiffFilter")->trigger();
  EXPECT_EQ(form.TotalFiltered(), 2);
  EXPECT_EQ(form.FilterText(), "2 objects filtered from results");
  EXPECT_TRUE(form.Tree()->isRowHidden(RowOf("orders"), QModelIndex()));
  EXPECT_FALSE(form.Tree()->isRowHidden(RowOf("stock"), QModelIndex()));
  EXPECT_EQ(form.FocusedRow(), RowOf("stock")) << "the focus moves to a visible row";
  form.Action("aEqualFilter")->trigger();
  EXPECT_EQ(form.FilterText(), "Everything has been filtered out");
  form.Action("aDiffFilter")->trigger();
  form.Action("aEqualFilter")->trigger();
  EXPECT_EQ(form.FilterText(), "");
  EXPECT_EQ(form.TotalAfterFilter(), 3);
}

TEST_F(DataCompareTabTest, FindWalksTheVisibleRowsAndCanIgnoreOwners) {
  TfDataCompare& form = Open(ComparedProject());
  form.FindBox()->setText("sales");
  form.RunFind(true, false);
  EXPECT_EQ(form.FocusedRow(), RowOf("orders"));
  form.Action("aFindIgnoreName")->trigger();
  form.FindBox()->setText("ops");
  form.RunFind(true, false);
  EXPECT_EQ(form.FocusedRow(), RowOf("orders")) << "\"ops\" is an owner only";
}

TEST_F(DataCompareTabTest, ClicksChooseWhatIsScripted) {
  TfDataCompare& form = Open(ComparedProject());
  const int orders = RowOf("orders");
  form.CellClicked(orders, scInSource);
  EXPECT_FALSE(form.CurrentResult(orders)->InSourceSel());
  EXPECT_EQ(form.Model()->data(form.Model()->index(orders, scInSource), Qt::CheckStateRole).toInt(), Qt::Unchecked);
  form.Action("aSelectNone")->trigger();
  EXPECT_FALSE(form.CurrentResult(RowOf("people"))->DiffSel());
  form.Action("aSelectAll")->trigger();
  EXPECT_TRUE(form.CurrentResult(RowOf("people"))->DiffSel());
  form.CellClicked(orders, scOptions, 1);
  EXPECT_TRUE(form.CurrentResult(orders)->Options.Contains(TDC_ScriptOption::dcsoNoFK));
}

TEST_F(DataCompareTabTest, NothingToScriptToastsAndLogs) {
  auto project = ComparedProject();
  project->SetDataCompareResults(std::make_unique<TBaseList>("Data Compare Results", TDC_Result::StaticClass()));
  ASSERT_NE(project->OnCompletion(), nullptr);
  project->OnCompletion()->LogFileName = (FHome.Root() / "dc.log").string();
  TfDataCompare& form = Open(project);
  FEntry->DoDefaultLog = true;
  form.Action("aDataScript")->trigger();
  EXPECT_THAT(DataToasts(), testing::Contains("Please select one or more objects to script"));
  EXPECT_THAT(ReadLogFile(project->LogFileName()), HasSubstr("Data Compare Project: Shop has nothing to script"));
}

TEST_F(DataCompareTabTest, OnCompletionLocksTheTabUntilItsEnd) {
  auto project = ComparedProject();
  project->OnCompletion()->Active = true;
  TfDataCompare& form = Open(project);
  EXPECT_EQ(form.OnCText(), "Running On Completion Events");
  EXPECT_FALSE(form.Action("aDataRefresh")->isEnabled());
  EXPECT_FALSE(form.Action("aDataScript")->isEnabled());
  form.ShowOnCStatus("On Completion Events finished", /*End=*/true);
  Pump();
  EXPECT_TRUE(form.Action("aDataRefresh")->isEnabled());
  EXPECT_TRUE(form.Action("aDataScript")->isEnabled());
}

TEST_F(DataCompareTabTest, TheRunLogIsWrittenWhenTheEntryAsksForIt) {
  auto project = ComparedProject();
  project->OnCompletion()->LogFileName = (FHome.Root() / "run.log").string();
  project->OnCompletion()->ActiveLog = true;
  project->OnCompletion()->Active = true;
  Open(project);
  const std::string log = ReadLogFile(project->LogFileName());
  EXPECT_THAT(log, HasSubstr("Data Compare Results "));
  EXPECT_THAT(log, HasSubstr("1 table is the same and combined"));
  EXPECT_EQ(project->OnCompletion()->LastDErrorCount, 5);
}

TEST_F(DataCompareTabTest, AnExportOfTheFocusedTableIsToldInAToast) {
  TfDataCompare& form = Open(ComparedProject());
  const fs::path out = FHome.Root() / "exports";
  fs::create_directories(out);
  std::string asked;
  form.AskFolder = [&](const std::string& Start) {
    asked = Start;
    return out.string();
  };
  form.FindBox()->setText("people");
  form.RunFind(true, false);
  form.Action("aExportDiff")->trigger();
  EXPECT_TRUE(fs::exists(out / "hr_people_Diff.csv"));
  EXPECT_THAT(DataToasts(), testing::Contains("Export complete, saved 4 rows to " + (out / "hr_people_Diff.csv").string()));
  CloseDataToasts();
  form.AskFolder = [](const std::string&) { return std::string(); };
  form.Action("aExportInSrc")->trigger();
  EXPECT_TRUE(DataToasts().empty()) << "a cancelled folder choice exports nothing";
}

TEST_F(DataCompareTabTest, TheBulkStepOfOnCompletionWritesItsFiles) {
  TfDataCompare& form = Open(ComparedProject());
  TCompleteItem& step = *static_cast<TDataCompareProject*>(form.GetCurrentProject())->OnCompletion()->Add();
  step.SetAnAction(TCompAction::caBulkDataExport);
  step.ItemName = (FHome.Root() / "bulk").string();
  step.BulkExportStyle = 3;
  std::string error;
  EXPECT_TRUE(form.ProcessBulkDataOnC(step, error)) << error;
  EXPECT_TRUE(fs::exists(FHome.Root() / "bulk" / "sales_orders_Diff.csv"));
  EXPECT_TRUE(fs::exists(FHome.Root() / "bulk" / "hr_people_Diff.csv"));
  EXPECT_FALSE(fs::exists(FHome.Root() / "bulk" / "ops_stock_Diff.csv"));
}

} // namespace
} // namespace orv::ui
