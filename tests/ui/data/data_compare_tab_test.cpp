// The data compare tab's remaining paths, offscreen on results the engine wrote: a load without
// a project, a filter that hides everything closing the row grid, the "Script Running" refusal,
// the On Completion lock that only its own entry's end releases, the history run, an export
// with no rows, and the faults mended: closing while the script runs, the initial selection
// applied to every table (also without a view) and a difference count past 32 bits.

#include "app/control_types.h"
#include "app/on_completion_host.h"
#include "app/on_completion_standin.h"
#include "core/base_list.h"
#include "core/log_file.h"
#include "core/preferences.h"
#include "model/connection.h"
#include "model/on_completion.h"
#include "ui/base/window_events.h"
#include "ui/data/data_cmp.h"
#include "ui/data/data_tab_fixture.h"
#include "ui/data/summary_rules.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/support/hosted_page.h"

#include <QtCore/QTimer>
#include <QtCore/QCoreApplication>
#include <QtCore/QItemSelectionModel>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace orv::ui {
namespace {

using testing::Contains;
using testing::HasSubstr;

/// Answers the next standard dialog with Answer once it shows; its text and caption are kept.
struct TDialogAnswer {
  std::string Text;
  std::string Title;
  bool Shown = false;
};
// Returns at once, so it has to be called before the line that opens the dialog: that line blocks
// in the dialog's own event loop, and it is this loop that runs the queued poll. If no dialog
// shows, the record stays empty and Shown stays false, which is why the tests assert Shown before
// they read Title or Text.
std::shared_ptr<TDialogAnswer> AnswerNextDialog(int Answer) {
  auto seen = std::make_shared<TDialogAnswer>();
  // The function captures the pointer to itself because each timer shot works on a copy, and the
  // copy needs the pointer to queue the next shot. For the same reason the stored function can be
  // emptied at the end of a poll: the code then running is the timer's copy, not the one being
  // cleared.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [seen, poll, Answer] {
    TfStdDlg* dialog = Dlg().DialogForm();
    // A dialog that exists but is not visible yet counts as none, and the poll looks again 5 ms
    // later.
    if (!dialog || !dialog->isVisible()) {
      QTimer::singleShot(5, *poll);
      return;
    }
    seen->Shown = true;
    seen->Title = dialog->windowTitle().toStdString();
    // The texts of all labels are joined without a separator and in the order Qt finds them, so
    // tests look for a substring of Text and not for the whole. They are read before the answer is
    // given, while the dialog is still open.
    for (QLabel* label : dialog->findChildren<QLabel*>())
      seen->Text += label->text().toStdString();
    SetModalResult(dialog, Answer);
    *poll = nullptr; // the poll ends; nothing holds the answer any longer
  };
  QTimer::singleShot(0, *poll);
  return seen;
}

class DataCompareTabMoreTest : public DataCompareTabTest {
protected:
  /// The tab as Open makes it, Prepare run on the entry before the run ends.
  TfDataCompare& OpenPrepared(std::shared_ptr<TDataCompareProject> Project,
                              const std::function<void(TProjectListItem&)>& Prepare) {
    // The order matters: Prepare changes the entry before the form is initialised with it and
    // before the run's end arrives, so both see the prepared flags. The run's end is delivered by
    // calling ThreadDone directly; no comparison is run here.
    FEntry = Entry();
    Prepare(*FEntry);
    FItem.PMItem = FEntry;
    FItem.TabType = TTabType::ttDataCompare;
    FForm = std::make_unique<TfDataCompare>(*FMaster->Tabs(), FItem, FMaster->centralWidget());
    FForm->FocusTimerFactory = FocusTimers;
    FForm->FormInit(FEntry, FManager.get());
    // The parameter is empty after this move, so the call below takes its pointer from
    // FItem.Project, which keeps the project alive for the form.
    FItem.Project = std::move(Project);
    TCommandData data;
    bool cancel = false;
    FForm->ThreadDone(1, TCUAction::taRunProject, TConnectSide::csiBoth, data, FItem.Project.get(),
                      TStatusResult::srProjectDone, cancel);
    FForm->Widget()->resize(1100, 700);
    test::ShowHostedForm(*FForm);
    Pump();
    return *FForm;
  }
};

// FItem.Project is not set here and Load is called directly. The failure has to end up on the
// entry as a status and a message, with an empty grid in the tab.
TEST_F(DataCompareTabMoreTest, ALoadWithoutAProjectMarksTheEntry) {
  FEntry = Entry();
  FItem.PMItem = FEntry;
  FForm = std::make_unique<TfDataCompare>(*FMaster->Tabs(), FItem, FMaster->centralWidget());
  FForm->FormInit(FEntry, FManager.get());
  FForm->Load();
  EXPECT_EQ(FEntry->ItemStatus, TItemStatus::psLoadFailed);
  EXPECT_EQ(FEntry->AlertMsg, "Could not load the project");
  EXPECT_EQ(FForm->Model()->rowCount(), 0);
}

// The tab item does hold a compared project with results, so the empty grid shows that the failed
// status decides what is displayed, not the presence of results.
TEST_F(DataCompareTabMoreTest, AFailedRunSaysWhyInTheTabAndReadsAsNoResults) {
  FEntry = Entry();
  FItem.PMItem = FEntry;
  FItem.TabType = TTabType::ttDataCompare;
  FForm = std::make_unique<TfDataCompare>(*FMaster->Tabs(), FItem, FMaster->centralWidget());
  FForm->FormInit(FEntry, FManager.get());
  FItem.Project = ComparedProject();
  // The reason of the failure travels as the command's data; the same text is expected on the
  // entry and in the tab's status.
  TCommandData data = std::string("Lost connection to server during query");
  bool cancel = false;
  FForm->ThreadDone(1, TCUAction::taRunProject, TConnectSide::csiBoth, data, FItem.Project.get(),
                    TStatusResult::srCmdFail, cancel);
  Pump();
  EXPECT_EQ(FEntry->ItemStatus, TItemStatus::psLoadFailed);
  EXPECT_EQ(FEntry->AlertMsg, "Lost connection to server during query");
  EXPECT_EQ(FForm->StatusText(), "Lost connection to server during query") << "the tab itself says why";
  EXPECT_EQ(FForm->Model()->rowCount(), 0) << "nothing is shown as if it were the results";
  EXPECT_FALSE(FForm->Action("aDataScript")->isEnabled());
}

// The two filter buttons are toggles, and between them they cover all the tables: switching both
// off leaves 0 tables, switching both on again brings them back. The row grid has to go with the
// last table, or it would go on showing rows of a table no longer listed.
TEST_F(DataCompareTabMoreTest, AFilterThatHidesEveryTableClosesTheRowGridAndClearingItFocusesTheFirst) {
  TfDataCompare& form = Open(ComparedProject());
  ASSERT_NE(form.RowGrid(), nullptr) << "the first table's rows show as the tab opens";
  form.Action("aDiffFilter")->trigger();
  form.Action("aEqualFilter")->trigger();
  EXPECT_EQ(form.FilterText(), "Everything has been filtered out");
  EXPECT_EQ(form.Summary().TotalAfterFilter(), 0);
  EXPECT_EQ(form.RowGrid(), nullptr);
  form.Action("aDiffFilter")->trigger();
  form.Action("aEqualFilter")->trigger();
  EXPECT_EQ(form.FilterText(), "");
  EXPECT_EQ(form.FocusedRow(), 0);
  ASSERT_NE(form.RowGrid(), nullptr);
  // The pointers are compared, so the reopened grid has to work on the very result object of the
  // first visible row.
  EXPECT_EQ(form.RowGrid()->CurrentResult, form.CurrentResult(0));
}

TEST_F(DataCompareTabMoreTest, RefreshWhileTheScriptRunsIsRefusedAndChangesNothing) {
  TfDataCompare& form = Open(ComparedProject());
  const TBaseList* results = form.Project()->DataCompareResults();
  // The entry's flag alone stands for a running script; nothing is executing in this test.
  FEntry->DataScripting = true;
  auto seen = AnswerNextDialog(mrOk);
  form.Action("aDataRefresh")->trigger();
  ASSERT_TRUE(seen->Shown);
  EXPECT_EQ(seen->Title, "Script Running");
  EXPECT_THAT(seen->Text, HasSubstr("A script is currently executing and refresh may result in unexpected data loss."));
  EXPECT_FALSE(form.IsPending());
  // The same list object as before means the results were neither reloaded nor replaced; an equal
  // row count alone would not prove that.
  EXPECT_EQ(form.Project()->DataCompareResults(), results);
  EXPECT_EQ(form.Model()->rowCount(), 3);
  FEntry->DataScripting = false;
}

TEST_F(DataCompareTabMoreTest, TheOnCompletionLockEndsOnlyWithItsOwnEntrysEnd) {
  auto project = ComparedProject();
  // Set before Open, because the lock is already expected when Open returns.
  project->OnCompletion()->Active = true;
  TfDataCompare& form = Open(project);
  ASSERT_EQ(form.OnCText(), "Running On Completion Events");
  // Another entry's end, and a status that is not the end, leave the lock.
  PostWindowMessage(form.Widget(), wmOnCScriptDone, 0, FEntry->ID + 1000);
  form.ShowOnCStatus("Running Bulk Data Export", /*End=*/false);
  Pump();
  EXPECT_FALSE(form.Action("aDataRefresh")->isEnabled());
  EXPECT_EQ(form.OnCText(), "Running Bulk Data Export");
  // Only the entry ID differs from the message posted earlier, so the ID is what decides whether
  // the lock is released.
  PostWindowMessage(form.Widget(), wmOnCScriptDone, 0, FEntry->ID);
  Pump();
  EXPECT_TRUE(form.Action("aDataRefresh")->isEnabled());
  EXPECT_TRUE(form.Action("aExportBulk")->isEnabled());
  EXPECT_EQ(form.OnCText(), "");
  EXPECT_FALSE(form.DispOnComp());
}

// With differences the entry is set to run its script by itself and stays a history run. Without
// any, both flags end up false, so the entry is not left waiting for a script that has nothing to
// do.
TEST_F(DataCompareTabMoreTest, AHistoryRunScriptsAtOnceOnlyWhenItFoundDifferences) {
  OpenPrepared(ComparedProject(), [](TProjectListItem& Entry) { Entry.AsHistory = true; });
  EXPECT_TRUE(FEntry->AutoRunScript) << "the data script was asked for, to run by itself";
  EXPECT_EQ(FEntry->ScriptDisplay, TScriptDisplay::sdAlways);
  EXPECT_TRUE(FEntry->AsHistory);

  auto same = ComparedProject();
  // An empty result list takes the place of the compared tables, so the second run has no
  // differences while the rest of the project stays as in the first.
  same->SetDataCompareResults(std::make_unique<TBaseList>("Data Compare Results", TDC_Result::StaticClass()));
  OpenPrepared(same, [](TProjectListItem& Entry) { Entry.AsHistory = true; });
  EXPECT_FALSE(FEntry->AutoRunScript);
  EXPECT_FALSE(FEntry->AsHistory) << "nothing to script: the entry is no longer a history run";
}

TEST_F(DataCompareTabMoreTest, AnExportWithoutRowsOrIntoAFolderThatCannotBeWrittenSaysSo) {
  TfDataCompare& form = Open(ComparedProject());
  form.AskFolder = [this](const std::string&) { return FHome.Root().string(); };
  // The export works on the tree's current row, so the row is chosen before the action is
  // triggered. Table stock has no rows that are only in the target, which gives the empty export.
  form.Tree()->setCurrentIndex(form.Model()->index(RowOf("stock"), 0));
  form.Action("aExportInTgt")->trigger();
  EXPECT_THAT(orv::test::VisibleToastTexts(), Contains("There were no rows found to export"));
  // A folder that cannot be written: the failure is told and nothing is written.
  orv::test::CloseAllToasts();
  // A regular file in the place of the folder makes the export fail for every user, while a folder
  // with its write permission removed could still be written by a privileged one.
  const std::filesystem::path file = FHome.Root() / "a file";
  { std::ofstream(file) << "not a folder"; }
  form.AskFolder = [&file](const std::string&) { return file.string(); };
  form.Tree()->setCurrentIndex(form.Model()->index(RowOf("orders"), 0));
  form.Action("aExportDiff")->trigger();
  const std::vector<std::string> toasts = orv::test::VisibleToastTexts();
  // The toasts were closed before this export, so exactly one means that the failure is told once
  // and no success message stands beside it.
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_THAT(toasts[0], testing::StartsWith("Export failed with "));
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

TEST_F(DataCompareTabMoreTest, SpaceFlipsTheSelectedTablesKindsAndEscapeEmptiesTheFindBox) {
  TfDataCompare& form = Open(ComparedProject());
  const int orders = RowOf("orders");
  const int stock = RowOf("stock");
  form.Tree()->setCurrentIndex(form.Model()->index(orders, 0));
  form.Tree()->selectionModel()->select(form.Model()->index(orders, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  // sendEvent delivers the key before it returns, so the effect can be checked on the next line
  // without pumping events.
  QCoreApplication::sendEvent(form.Tree(), &space);
  EXPECT_FALSE(form.CurrentResult(orders)->InSourceSel());
  EXPECT_FALSE(form.CurrentResult(orders)->DiffSel());
  EXPECT_FALSE(form.CurrentResult(orders)->InTargetSel());
  EXPECT_TRUE(form.CurrentResult(RowOf("people"))->DiffSel()) << "a table not selected keeps its choice";
  EXPECT_TRUE(form.CurrentResult(stock)->DiffSel()) << "a kind without rows is not flipped";
  // "Select all" rows of the summary (Action 3): every visible table flips back.
  form.Summary().CheckSelectedRows(3);
  // Each table is flipped from its own state and not set to a common one: orders goes from
  // unchecked to checked, while people, still checked until now, becomes unchecked.
  EXPECT_TRUE(form.CurrentResult(orders)->InSourceSel());
  EXPECT_FALSE(form.CurrentResult(RowOf("people"))->DiffSel());

  form.FindBox()->setText("orders");
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(form.FindBox(), &escape);
  EXPECT_TRUE(form.FindBox()->text().isEmpty());
}

TEST_F(DataCompareTabMoreTest, TheEndOfItsEntrysScriptsAsksForARefreshOrRefreshesByItself) {
  TfDataCompare& form = Open(ComparedProject());
  // Disabled by hand so that the action shows whether a message was acted on: it stays disabled
  // after the other entry's message and is enabled after its own.
  form.Action("aDataScript")->setEnabled(false);
  FEntry->DataUpdated = true;
  // Without auto refresh the end of the scripts only leads to the hint on the button, so the tab
  // must not become pending.
  FEntry->AutoRefresh = false;
  PostWindowMessage(form.Widget(), wmScriptsDone, 0, FEntry->ID + 1000);
  Pump();
  EXPECT_FALSE(form.Action("aDataScript")->isEnabled()) << "another entry's scripts";
  PostWindowMessage(form.Widget(), wmScriptsDone, 0, FEntry->ID);
  Pump();
  EXPECT_TRUE(form.Action("aDataScript")->isEnabled());
  EXPECT_THAT(form.Button("bScript")->toolTip().toStdString(), HasSubstr("Scripts have run and refresh is required."));
  // The button keeps its own hint when its action changes again (a run disables and enables it).
  form.Action("aDataScript")->setEnabled(false);
  form.Action("aDataScript")->setEnabled(true);
  EXPECT_THAT(form.Button("bScript")->toolTip().toStdString(), HasSubstr("Scripts have run and refresh is required."));
  EXPECT_FALSE(form.IsPending()) << "without auto refresh the user refreshes";
}

TEST_F(DataCompareTabMoreTest, TheScriptButtonIsFramedInRedUntilItsEntryScriptsAndShowsTheScriptsState) {
  TfDataCompare& form = Open(ComparedProject());
  QToolButton* script = form.Button("bScript");
  auto framed = [script] { return script->property("ShowFrame").toBool(); };
  auto image = [&form] { return form.Action("aDataScript")->property("ImageIndex").toInt(); };
  struct Case {
    bool Scripting;
    bool Updated;
    bool Framed;
  };
  // The frame is expected only in the first case, with no script running and none having run;
  // either flag alone is enough to remove it.
  const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Scripting) + " " + std::to_string(c.Updated));
    FEntry->DataScripting = c.Scripting;
    FEntry->DataUpdated = c.Updated;
    // The frame is worked out again from the entry's two flags when the entry is selected, so each
    // case sets the flags first and then calls this.
    form.PMSelected();
    EXPECT_EQ(framed(), c.Framed);
    EXPECT_EQ(script->styleSheet().contains("#FF0000"), c.Framed) << "the frame is red";
  }
  FEntry->DataScripting = false;
  FEntry->DataUpdated = false;
  form.PMSelected();
  ASSERT_TRUE(framed());
  // Both flags are still false here, a state that framed the button a moment ago, so the frame is
  // removed by this call and not by a change of the entry.
  form.SyncFilterButtons();
  EXPECT_FALSE(framed()) << "a load takes the frame away";
  EXPECT_EQ(script->toolTip().toStdString(), "Generate data deployment script for the target database.");

  // Scripts that ran frame it again, asking for a refresh.
  FEntry->DataUpdated = true;
  FEntry->AutoRefresh = false;
  PostWindowMessage(form.Widget(), wmScriptsDone, 0, FEntry->ID);
  Pump();
  EXPECT_TRUE(framed());

  // The script's picture: done once its tab closed complete, waiting while results come.
  form.SyncTabClosed(false, false, false);
  // The first argument tells whether the script was complete. The pair of calls shows that it
  // alone changes the picture: false leaves it, true sets it to done.
  EXPECT_NE(image(), kScriptImageDone) << "an incomplete script keeps the picture";
  form.SyncTabClosed(true, false, false);
  EXPECT_EQ(image(), kScriptImageDone);
  // New results make the finished script outdated, so the picture goes back from done to waiting.
  form.Pending(false);
  EXPECT_EQ(image(), kScriptImageWaiting);
}

TEST_F(DataCompareTabMoreTest, TheTabsCaptionAndHintNameTheConnectionsOrTheProject) {
  // MySQL connections: the caption names their databases, the hint their servers.
  auto name = [](TDataCompareProject& Project) {
    for (auto [side, server] : {std::pair{Project.SourceConnection(), "alpha"}, {Project.TargetConnection(), "beta"}}) {
      side->SetServerName(server);
      // The database names differ from the server names, alphadb against alpha, so a caption built
      // from the servers would not match the expected text.
      side->SetDatabase(std::string(server) + "db");
    }
  };
  auto project = ComparedProject();
  name(*project);
  TfDataCompare& form = Open(project);
  EXPECT_EQ(form.Caption(), "DC: alphadb - betadb");
  EXPECT_EQ(FItem.TabCaption, "DC: alphadb - betadb");
  EXPECT_THAT(FItem.TabHint, testing::StartsWith("Data Compare: "));
  // Copied now because the second Open writes its caption and hint into the same FItem.
  const std::string hint = FItem.TabHint;
  // With this setting the caption takes the project's name, Shop, instead of the databases. It is
  // set before the second tab opens, and that project gets the same connections, so the hint must
  // come out equal.
  FManager->Preferences()->GeneralSettings()->TabDisplay = 1;
  auto named = ComparedProject();
  name(*named);
  Open(named);
  EXPECT_EQ(FItem.TabCaption, "DC: Shop");
  EXPECT_EQ(FItem.TabHint, hint) << "the hint still names the connections";
}

// ---- Faults mended ----

TEST_F(DataCompareTabMoreTest, ClosingWhileTheScriptRunsCancelsItWithoutWaitingForIt) {
  TfDataCompare& form = Open(ComparedProject());
  // Only the flag is set, so no script would ever report its end; a CloseQuery that waited for one
  // could not return here.
  FEntry->DataScripting = true;
  // No keeps the tab as it was.
  auto no = AnswerNextDialog(mrNo);
  EXPECT_FALSE(form.CloseQuery());
  ASSERT_TRUE(no->Shown);
  EXPECT_EQ(no->Title, "Script Running");
  EXPECT_THAT(no->Text, HasSubstr("closing this tab will also terminate the script"));
  // The flag has to survive the refusal, as the second CloseQuery asks its question only while a
  // script counts as running.
  EXPECT_TRUE(FEntry->DataScripting);
  EXPECT_FALSE(form.CancelCmd());
  // Yes: the script is cancelled and the tab may go at once; it used to wait, pumping, for the
  // script to say it ended, while the worker still reported into it.
  auto yes = AnswerNextDialog(mrYes);
  EXPECT_TRUE(form.CloseQuery());
  ASSERT_TRUE(yes->Shown);
  EXPECT_TRUE(form.CancelCmd());
  EXPECT_FALSE(FEntry->DataScripting) << "the entry's run state is reset";
  EXPECT_EQ(FEntry->RunStyle, TRunStyle::rsNormal);
  EXPECT_FALSE(form.ThreadRunning()) << "no script tab runs: nothing holds the tab back";
}

TEST_F(DataCompareTabMoreTest, TheEndOfAReportKeepsWhatTheUserChoseAndLogsNothingMore) {
  auto project = ComparedProject();
  project->OnCompletion()->LogFileName = (FHome.Root() / "print.log").string();
  TfDataCompare& form = Open(project);
  // Set after Open, so the end of the comparison itself cannot have written the log that the last
  // check expects to be missing.
  FEntry->DoDefaultLog = true;
  const int orders = RowOf("orders");
  // The click unchecks the different rows, a choice unlike the initial one, so applying the
  // initial selection a second time would show.
  form.Summary().CellClicked(orders, scDifferent);
  ASSERT_FALSE(form.CurrentResult(orders)->DiffSel());
  const TBaseList* results = form.Project()->DataCompareResults();
  // The report command's end reaches the data tab as well as the report's tab.
  TCommandData data;
  bool cancel = false;
  // The status is the same as at the end of a comparison, and only the action, taPrint, tells the
  // two apart. Handling by status alone would load the results again and lose the choice.
  form.ThreadDone(2, TCUAction::taPrint, TConnectSide::csiBoth, data, project.get(), TStatusResult::srProjectDone,
                  cancel);
  Pump();
  EXPECT_FALSE(form.CurrentResult(orders)->DiffSel()) << "the user's choice is kept";
  EXPECT_EQ(form.Project()->DataCompareResults(), results);
  EXPECT_FALSE(std::filesystem::exists(project->LogFileName())) << "the run is not logged again";
}

TEST_F(DataCompareTabMoreTest, TheInitialSelectionReachesEveryTableAlsoThoseNeverShown) {
  auto project = ComparedProject();
  project->SetSelectionSetting(5, true); // different rows start unchecked
  TfDataCompare& form = Open(project);
  // The loop reads the results of all rows, though only the first table's rows are shown when the
  // tab opens. The other two kinds must stay checked, so the setting reaches one kind only.
  for (int row = 0; row < form.Model()->rowCount(); ++row) {
    SCOPED_TRACE(form.CurrentResult(row)->SrcName);
    EXPECT_FALSE(form.CurrentResult(row)->DiffSel());
    EXPECT_TRUE(form.CurrentResult(row)->InSourceSel());
    EXPECT_TRUE(form.CurrentResult(row)->InTargetSel());
  }
}

TEST_F(DataCompareTabMoreTest, TheInitialSelectionIsAppliedBeforeTheOnCompletionStepsOfARunWithoutAView) {
  InstallOnCompletionHost(*FManager);
  auto project = ComparedProject();
  project->SetSelectionSetting(2, true); // everything starts unchecked
  // A bare tab item without a form: the service has no tab widget to rely on, so the selection
  // must be applied to the project's results directly.
  TTabItem tab;
  tab.TabID = 77;
  tab.TabType = TTabType::ttDataCompare;
  tab.PMItem = Entry();
  TOnCPassThru pass;
  // The ID and the pointer passed along both name the same tab item.
  pass.AID = tab.TabID;
  pass.ATabItem = &tab;
  pass.AProject = project.get();
  pass.AStatus = TStatusResult::srProjectDone;
  OnCompletionService().Run(pass, *FMaster->Tabs());
  const TBaseList& results = *project->DataCompareResults();
  for (int i = 0; i < results.Count(); ++i) {
    const auto* result = results.As<TDC_Result>(i);
    SCOPED_TRACE(result->SrcName);
    // The expression is false only when all three kinds are unchecked, so a single kind left
    // checked fails the test.
    EXPECT_FALSE(result->InSourceSel() || result->DiffSel() || result->InTargetSel());
  }
  // Removes the service installed at the start, which would otherwise remain set for the tests
  // that follow. The checks above are EXPECTs and do not leave the function early, so this line is
  // reached even when one fails.
  SetOnCompletionService(nullptr);
}

TEST_F(DataCompareTabMoreTest, ADifferenceCountPast32BitsReachesTheOnCompletionCountWhole) {
  auto project = ComparedProject();
  project->OnCompletion()->LogFileName = (FHome.Root() / "big.log").string();
  project->OnCompletion()->ActiveLog = true;
  project->OnCompletion()->Active = true;
  const TBaseList& results = *project->DataCompareResults();
  // The value lies above 2^32, which is 4,294,967,296. Cut to 32 bits it would become 705,032,704,
  // so a narrowing anywhere on the way changes the sum.
  constexpr int64_t kMany = 5'000'000'000;
  int64_t total = 0;
  for (int i = 0; i < results.Count(); ++i) {
    auto* result = results.As<TDC_Result>(i);
    if (result->SrcName == "people")
      result->Different = kMany;
    // The expected sum covers all three kinds of every table, with the large count replaced before
    // it is added. Equal rows are left out, as they are no difference.
    total += result->InSource + result->Different + result->InTarget;
  }
  // No table's rows are shown: the counts are not the files'.
  FocusTimers = [] { return std::make_unique<TManualFocusTimer>(); };
  TfDataCompare& form = Open(project);
  // Nothing was unchecked, so the selected total has to equal the sum of all differences.
  EXPECT_EQ(form.CurrentTotalSelected(), total);
  EXPECT_EQ(project->OnCompletion()->LastDErrorCount, total);
  // Confirms that the test data really exceeds 32 bits, so the equality above is tested with a
  // number that needs the wider type.
  EXPECT_GT(project->OnCompletion()->LastDErrorCount, int64_t{1} << 32);
}

} // namespace
} // namespace orv::ui
