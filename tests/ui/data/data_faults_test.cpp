// Faults of the data compare tab mended: a cancelled run's results are freed with their files,
// a row choice that never reached its index file stops the script until a refresh, and the
// script waits for the choices' writes by their report.

#include "datacompare/result_file.h"
#include "ui/data/data_cmp.h"
#include "ui/data/data_tab_fixture.h"

#include <QtGui/QAction>
#include <QtWidgets/QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace orv::ui {
namespace {

using testing::HasSubstr;

class DataTabFaultsTest : public DataCompareTabTest {};

TEST_F(DataTabFaultsTest, ACancelledRunFreesTheResultsItDeliveredWithTheirFiles) {
  auto project = ComparedProject();
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < project->DataCompareResults()->Count(); ++i) {
    const std::filesystem::path data = project->DataCompareResults()->As<TDC_Result>(i)->Filename;
    files.push_back(data);
    files.push_back(ResultIndexFileName(data));
  }
  ASSERT_EQ(files.size(), 6u);
  for (const auto& file : files)
    ASSERT_TRUE(std::filesystem::exists(file)) << file;

  FEntry = Entry();
  FItem.PMItem = FEntry;
  FItem.TabType = TTabType::ttDataCompare;
  FForm = std::make_unique<TfDataCompare>(*FMaster->Tabs(), FItem, FMaster->centralWidget());
  FForm->FormInit(FEntry, FManager.get());
  FForm->SetCancelCmd(true);
  FItem.Project = project;
  TCommandData data;
  bool cancel = false;
  FForm->ThreadDone(1, TCUAction::taRunProject, TConnectSide::csiBoth, data, project.get(),
                    TStatusResult::srProjectDone, cancel);
  EXPECT_TRUE(cancel);
  EXPECT_TRUE(FForm->IsPending()) << "the tab keeps waiting";
  EXPECT_EQ(project->DataCompareResults(), nullptr);
  for (const auto& file : files)
    EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

TEST_F(DataTabFaultsTest, AFailedSelectionWriteNamesTheTableAndRefusesTheScript) {
  TfDataCompare& form = Open(ComparedProject());
  form.Tree()->setCurrentIndex(form.Model()->index(RowOf("orders"), 0));
  TfDataCmp& grid = *form.RowGrid();
  TDC_Result* orders = form.CurrentResult(RowOf("orders"));
  // The index file goes while the grid shows its rows: the indexer cannot write the change.
  std::filesystem::remove(ResultIndexFileName(orders->Filename));
  grid.FocusRow(0);
  grid.CheckClicked(0);
  grid.WaitForIndexer();
  ASSERT_EQ(grid.SelectionWriteFailures().size(), 1u);
  orv::test::CloseAllToasts();
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    form.Action("aDataScript")->trigger();
    Pump();
    EXPECT_FALSE(form.ScriptingActive());
    EXPECT_EQ(FMaster->Tabs()->FindActiveTab(FEntry, {TTabType::ttDataScript}), nullptr) << "no script tab";
    const std::vector<std::string> toasts = orv::test::VisibleToastTexts();
    ASSERT_FALSE(toasts.empty());
    EXPECT_THAT(toasts.back(), HasSubstr("The row selection of sales.orders could not be saved"));
    orv::test::CloseAllToasts();
  }
}

// The script reads the row choices from the index files: it goes on from the indexer's report
// that they are written, not by running the window's events until then. A second request
// meanwhile is refused, and a tab that goes meanwhile is never used.
TEST_F(DataTabFaultsTest, TheScriptGoesOnFromTheIndexersReportAndRefusesASecondRequestMeanwhile) {
  TfDataCompare& form = Open(ComparedProject());
  form.Tree()->setCurrentIndex(form.Model()->index(RowOf("orders"), 0));
  TfDataCmp& grid = *form.RowGrid();
  TDC_Result* orders = form.CurrentResult(RowOf("orders"));
  // The change cannot be written, so the script's answer, when it comes, is a toast.
  std::filesystem::remove(ResultIndexFileName(orders->Filename));
  orv::test::CloseAllToasts();
  const auto refusals = [] {
    int count = 0;
    for (const std::string& toast : orv::test::VisibleToastTexts())
      count += toast.find("could not be saved") != std::string::npos;
    return count;
  };
  grid.FocusRow(0);
  grid.CheckClicked(0);
  form.Action("aDataScript")->trigger();
  EXPECT_TRUE(form.SyncWaiting()) << "the batch has not reported yet";
  EXPECT_TRUE(form.ScriptingActive());
  EXPECT_EQ(form.FilterText(), "Script active - Read Only Mode");
  EXPECT_EQ(refusals(), 0);
  form.Action("aDataScript")->trigger();
  form.DoSync(TSyncOnComp::socNone);
  // The writes end (their reports are posted by then); the window's turn delivers them.
  grid.WaitForIndexer();
  EXPECT_TRUE(form.SyncWaiting()) << "the report comes on the window's turn, not from the wait";
  Pump();
  EXPECT_FALSE(form.SyncWaiting());
  EXPECT_FALSE(form.ScriptingActive());
  EXPECT_EQ(refusals(), 1) << "one answer: the requests made meanwhile were refused";
  orv::test::CloseAllToasts();

  // Asked again while another change is written, then the tab goes: the report finds it gone.
  grid.FocusRow(4);
  grid.CheckClicked(4);
  form.Action("aDataScript")->trigger();
  ASSERT_TRUE(form.SyncWaiting());
  grid.WaitForIndexer();
  FForm.reset();
  Pump();
  EXPECT_EQ(refusals(), 0);
}

} // namespace
} // namespace orv::ui
