// The data compare tab between the start and the end of its run: the progress it shows, a run
// that fails, an entry without a project file, the snapshot notices, a run that ends for a tab
// that lost its entry, and the row grid's value zoom locking the tab's commands.

#include "ui/data/data_cmp.h"
#include "exec/data_exports.h"
#include "ui/base/window_events.h"
#include "ui/data/data_tab_fixture.h"
#include "ui/data/bulk_data_export.h"
#include "ui/theme/color_layout.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"

#include <QtGui/QAction>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orv::ui {
namespace {

using testing::Contains;

class DataCompareRunEndTest : public DataCompareTabTest {
protected:
  /// The tab waiting for its run, as the tab manager leaves it.
  TfDataCompare& Waiting() {
    FEntry = Entry();
    FEntry->DataRunning = true;
    FItem.PMItem = FEntry;
    FItem.TabType = TTabType::ttDataCompare;
    FForm = std::make_unique<TfDataCompare>(*FMaster->Tabs(), FItem, FMaster->centralWidget());
    FForm->FocusTimerFactory = FocusTimers;
    FForm->FormInit(FEntry, FManager.get());
    return *FForm;
  }
  void End(TCUAction Action, TStatusResult Status, const std::string& Text = {},
           TConnectSide Side = TConnectSide::csiBoth) {
    TCommandData data = Text;
    bool cancel = false;
    FForm->ThreadDone(1, Action, Side, data, FItem.Project.get(), Status, cancel);
    Pump();
  }
};

TEST_F(DataCompareRunEndTest, ProgressShowsInTheWaitPanelAndOnTheEntryUntilTheUserCancels) {
  TfDataCompare& form = Waiting();
  bool cancel = true;
  form.Flow(1, TCUAction::taRunProject, TConnectSide::csiBoth, "Comparing sales.orders", nullptr,
            TStatusResult::srFlowProgress, cancel, 3, 7);
  EXPECT_FALSE(cancel) << "the tab's own cancel flag goes back";
  EXPECT_EQ(form.WaitText(), "Comparing sales.orders");
  EXPECT_EQ(FEntry->UpdateMsg, "Comparing sales.orders");
  EXPECT_EQ(FEntry->ProgressPosition, 3);
  EXPECT_EQ(FEntry->ProgressTotal, 7);
  // A status that is no progress changes nothing shown.
  form.Flow(1, TCUAction::taRunProject, TConnectSide::csiBoth, "Saved", nullptr, TStatusResult::srSaved, cancel,
            0, 0);
  EXPECT_EQ(form.WaitText(), "Comparing sales.orders");
  // Once the user cancelled, the run hears it and nothing more is shown.
  form.SetCancelCmd(true);
  form.Flow(1, TCUAction::taRunProject, TConnectSide::csiBoth, "Comparing sales.items", nullptr,
            TStatusResult::srFlowProgress, cancel, 4, 7);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(FEntry->UpdateMsg, "Comparing sales.orders");
}

// A failed run used to leave the entry marked running: the project manager kept its progress
// text and refused to run it again.
TEST_F(DataCompareRunEndTest, AFailedRunEndsTheEntrysRunAsASuccessfulOneDoes) {
  for (const bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "failed" : "done");
    Waiting();
    FEntry->UpdateMsg = "Comparing sales.orders";
    FEntry->RunStyle = TRunStyle::rsRefreshData;
    FEntry->LastRun = 0;
    FItem.Project = ComparedProject();
    End(TCUAction::taRunProject, fails ? TStatusResult::srCmdFail : TStatusResult::srProjectDone,
        fails ? "Lost connection" : "");
    EXPECT_FALSE(FEntry->DataRunning);
    EXPECT_FALSE(FEntry->IsActive());
    EXPECT_EQ(FEntry->UpdateMsg, "");
    EXPECT_EQ(FEntry->RunStyle, TRunStyle::rsNormal);
    EXPECT_GT(FEntry->LastRun, 0);
    EXPECT_EQ(FEntry->ItemStatus, fails ? TItemStatus::psLoadFailed : TItemStatus::psLoadDone);
    FForm.reset();
  }
}

TEST_F(DataCompareRunEndTest, AnEntryWithoutAProjectFileOpensItsEditorInsteadOfFailing) {
  Waiting();
  End(TCUAction::taEditProject, TStatusResult::srCmdSuccess);
  TTabItem* editor = FMaster->Tabs()->FindActiveTab(FEntry, {TTabType::ttProjectEdit});
  EXPECT_NE(editor, nullptr) << "the project's edit tab opens";
  EXPECT_NE(FEntry->ItemStatus, TItemStatus::psLoadFailed) << "nothing failed";
  EXPECT_FALSE(FEntry->DataRunning);
  EXPECT_EQ(FForm->Model()->rowCount(), 0);
}

TEST_F(DataCompareRunEndTest, SnapshotSavesAndALostEntryAreToldInToasts) {
  struct TCase {
    TStatusResult Status;
    TConnectSide Side;
    std::string Text;
    std::string Toast;
  };
  const TCase cases[] = {
      {TStatusResult::srCmdSuccess, TConnectSide::csiSource, "", "Source Snapshot saved"},
      {TStatusResult::srCmdSuccess, TConnectSide::csiTarget, "", "Target Snapshot saved"},
      {TStatusResult::srCmdFail, TConnectSide::csiSource, "Disk full", "Disk full"},
      {TStatusResult::srCmdFailErr, TConnectSide::csiTarget, "No access", "No access"},
  };
  Waiting();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Toast);
    orv::test::CloseAllToasts();
    End(TCUAction::taSaveSnapshot, c.Status, c.Text, c.Side);
    EXPECT_THAT(orv::test::VisibleToastTexts(), Contains(c.Toast));
    EXPECT_TRUE(FForm->IsPending()) << "a snapshot save changes nothing else";
  }
  // A run that ends for a tab that lost its entry.
  FForm = std::make_unique<TfDataCompare>(*FMaster->Tabs(), FItem, FMaster->centralWidget());
  FForm->FormInit(nullptr, FManager.get());
  orv::test::CloseAllToasts();
  FItem.Project = ComparedProject();
  End(TCUAction::taRunProject, TStatusResult::srProjectDone);
  EXPECT_THAT(orv::test::VisibleToastTexts(), Contains("Critical internal error - missing project manager item"));
}

TEST_F(DataCompareRunEndTest, TheValueZoomLocksTheTabsCommandsUntilItCloses) {
  TfDataCompare& form = Open(ComparedProject());
  ASSERT_NE(form.RowGrid(), nullptr);
  ASSERT_TRUE(form.RowGrid()->OnZoom) << "the tab hears of the row grid's zoom";
  const char* const commands[] = {"aDataScript", "aDataRefresh", "aDataEdit", "aSelectAll", "aExportAll",
                                  "aPrintDetails"};
  form.RowGrid()->OnZoom("a", "b", false);
  for (const char* name : commands)
    EXPECT_FALSE(form.Action(name)->isEnabled()) << name;
  EXPECT_EQ(form.OnCText(), "") << "the zoom's lock shows no label";
  form.RowGrid()->OnZoom({}, {}, true);
  for (const char* name : commands)
    EXPECT_TRUE(form.Action(name)->isEnabled()) << name;
}

// The sides' labels take the program's green and blue of the look in use, again on a theme change.
TEST_F(DataCompareRunEndTest, TheSideLabelsTakeTheColoursOfTheLookInUse) {
  TfDataCompare& form = Open(ComparedProject());
  auto* source = form.Widget()->findChild<QLabel*>("lSource");
  auto* target = form.Widget()->findChild<QLabel*>("lTarget");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(source->styleSheet().contains("#006600")) << source->styleSheet().toStdString();
  EXPECT_TRUE(target->styleSheet().contains("#0066cc")) << target->styleSheet().toStdString();
  ASSERT_TRUE(ApplyStyle(kFusionDarkStyleName));
  PostWindowMessage(form.Widget(), wmThemeChanged);
  Pump();
  EXPECT_TRUE(source->styleSheet().contains("#96d696")) << source->styleSheet().toStdString();
  EXPECT_TRUE(target->styleSheet().contains("#89beff")) << target->styleSheet().toStdString();
  ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
}

// The summary grid takes the layout's "Grid" colours and the bulk dialog's grid its "DataGrid"
// ones, in either look.
TEST_F(DataCompareRunEndTest, TheSummaryAndTheBulkDialogTakeTheirGridColoursOfTheLook) {
  SetColorList(MakeStartColorList(FHome.Root().string()));
  struct TDropColours {
    ~TDropColours() { SetColorList(nullptr); }
  } drop;
  // Backgrounds no look has of its own.
  TColorLayout& grid = ColorList()->Color("Grid.Normal");
  grid.LightBackground = 0xE0F0D0;
  grid.DarkBackground = 0x203010;
  TColorLayout& data_grid = ColorList()->Color("DataGrid.Normal");
  data_grid.LightBackground = 0xD0E0F0;
  data_grid.DarkBackground = 0x102030;
  TfDataCompare& form = Open(ComparedProject());
  form.AskBulkFolder = [](const std::string&) { return std::string(); };
  QTimer::singleShot(0, [&] {
    if (TfBulkDataExport* dialog = form.BulkDialog())
      dialog->CancelClicked();
  });
  form.ExportCommand(dekBulk);
  ASSERT_NE(form.BulkDialog(), nullptr);
  auto base = [](QAbstractItemView* View) { return View->palette().color(QPalette::Base); };
  for (const char* look : {kFusionDarkStyleName, kFusionLightStyleName}) {
    SCOPED_TRACE(look);
    ASSERT_TRUE(ApplyStyle(look));
    PostWindowMessage(form.Widget(), wmThemeChanged);
    Pump();
    EXPECT_EQ(base(form.Tree()), ToQColor(ColorList()->BGColor("Grid", "Normal")));
    EXPECT_EQ(base(form.BulkDialog()->Grid()), ToQColor(ColorList()->BGColor("DataGrid", "Normal")));
  }
}

} // namespace
} // namespace orv::ui
