// The run of a tab's command as the compare tabs share it: the wait's dimmer, the toast of a
// snapshot's end, and the guard around showing a finished run.

#include "ui/dialogs/run_flow.h"

#include "core/diagnostics.h"
#include "project/base_project.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/support/toast_texts.h"
#include "ui/support/ui_test_support.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace orv::ui {
namespace {

bool IsOnlyCommandFailure(TStatusResult Status) {
  return Status == TStatusResult::srCmdFail || Status == TStatusResult::srCmdFailErr;
}

class RunFlowTest : public testing::Test {
protected:
  void SetUp() override {
    FMain = new QMainWindow;
    FMain->resize(800, 600);
    FRegion = new QWidget(FMain);
    FMain->setCentralWidget(FRegion);
    FMain->show();
    SetDialogMainForm(FMain);
    orv::test::CloseAllToasts();
    ClearDiagnostics();
  }
  void TearDown() override {
    orv::test::CloseAllToasts();
    delete FMain.data();
    SetDialogMainForm(nullptr);
    test::ProcessEventsNow();
  }
  static std::string LastToast() {
    const std::vector<std::string> toasts = orv::test::VisibleToastTexts();
    return toasts.empty() ? std::string() : toasts.back();
  }

  QPointer<QMainWindow> FMain;
  QPointer<QWidget> FRegion;
};

// A refresh of a tab that still has its dimmer shows the new text in it, rather than dimming
// the tab twice; the end of the wait takes it away, whichever kind of field the tab keeps.
TEST_F(RunFlowTest, TheWaitKeepsOneDimmerAndItsEndClearsTheField) {
  TfDimmer* dimmer = DimForRun(nullptr, FRegion, "Waiting for compare...");
  ASSERT_NE(nullptr, dimmer);
  EXPECT_EQ("Waiting for compare...", dimmer->WaitText());
  EXPECT_EQ(dimmer, DimForRun(dimmer, FRegion, "Waiting for Data Compare Results..."));
  EXPECT_EQ("Waiting for Data Compare Results...", dimmer->WaitText());
  EndRunWait(dimmer);
  EXPECT_EQ(nullptr, dimmer);
  EndRunWait(dimmer); // a wait already over: nothing to clear

  QPointer<TfDimmer> kept = DimForRun(nullptr, FRegion, "Waiting for compare...");
  ASSERT_FALSE(kept.isNull());
  EndRunWait(kept);
  EXPECT_TRUE(kept.isNull());
  test::ProcessEventsNow();
  EXPECT_FALSE(Dlg().IsDimActive());
}

// Each tab says which statuses of a snapshot save are failures; the text of a failure is the
// command's own, or a plain one when the command gave none.
TEST_F(RunFlowTest, ASnapshotsEndIsToldByItsStatusSideAndText) {
  struct TCase {
    TStatusResult Status;
    TConnectSide Side;
    TCommandData Data;
    bool (*IsFailed)(TStatusResult);
    std::string Toast;
  };
  const TCase cases[] = {
      {TStatusResult::srCmdSuccess, TConnectSide::csiSource, {}, IsFailureStatus, "Source Snapshot saved"},
      {TStatusResult::srCmdSuccess, TConnectSide::csiTarget, {}, IsFailureStatus, "Target Snapshot saved"},
      {TStatusResult::srCmdSuccess, TConnectSide::csiBoth, {}, IsFailureStatus, "Target Snapshot saved"},
      {TStatusResult::srCmdFail, TConnectSide::csiSource, std::string("disk full"), IsFailureStatus, "disk full"},
      {TStatusResult::srCmdFailErr, TConnectSide::csiTarget, {}, IsOnlyCommandFailure,
       "The snapshot could not be saved"},
      {TStatusResult::srSaveFailed, TConnectSide::csiTarget, {}, IsFailureStatus, "The snapshot could not be saved"},
      // The schema compare tab counts only a failed command as a failed snapshot.
      {TStatusResult::srSaveFailed, TConnectSide::csiTarget, {}, IsOnlyCommandFailure, "Target Snapshot saved"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Toast);
    orv::test::CloseAllToasts();
    ToastSnapshotEnd(c.Data, c.Side, c.Status, c.IsFailed, 6000);
    EXPECT_EQ(c.Toast, LastToast());
  }
}

// Showing a finished run runs on the window's thread at the end of a command's message: what
// it throws stops there, is recorded for the user, and toasted with the tab's own lead.
TEST_F(RunFlowTest, AFailureShowingAFinishedRunIsToastedAndRecorded) {
  bool came_after = false;
  GuardRunEnd("data compare", "Showing a finished data comparison failed", "Could not generate Data Compare display ",
              6000, [&] {
                throw std::runtime_error("no layout");
                came_after = true;
              });
  EXPECT_FALSE(came_after);
  EXPECT_EQ("Could not generate Data Compare display no layout", LastToast());
  const std::vector<TDiagnosticLine> lines = DiagnosticLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ("data compare", lines.back().Category);
  EXPECT_NE(std::string::npos, lines.back().Text.find("Showing a finished data comparison failed"));
  EXPECT_NE(std::string::npos, lines.back().Text.find("no layout"));
  EXPECT_EQ(TDiagnosticTell::dtTellUser, lines.back().Tell);

  orv::test::CloseAllToasts();
  ClearDiagnostics();
  bool shown = false;
  GuardRunEnd("schema compare", "Showing a finished comparison failed", "lead ", 6000, [&] { shown = true; });
  EXPECT_TRUE(shown);
  EXPECT_EQ("", LastToast()) << "a run shown in full is not toasted";
  EXPECT_TRUE(DiagnosticLines().empty());
}

} // namespace
} // namespace orv::ui
