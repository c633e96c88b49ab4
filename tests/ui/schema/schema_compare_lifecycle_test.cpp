// The schema compare tab's lifecycle in the main window over the real controller: a script
// running in the entry blocks Refresh and is asked about before the tab closes, Edit and Exit,
// F7 between the tree and the display, what a refresh and a load do to the entry and the
// layout, the end of the On Completion script, and a new look reaching the display and the
// display options.

#include "compare_tab_fixture.h"

#include "project/layouts.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/schema/compare_display.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/display_grid_view.h"
#include "ui/schema/display_options.h"
#include "ui/schema/results_view.h"
#include "ui/support/dialog_answer.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/larch_cmp_panel.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QPalette>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orv::ui {
namespace {

using testing::HasSubstr;

// Runs real compares in a tab of the main window and drives the form through its actions, its
// close query and direct calls, then checks the project entry, the tab list and the widgets. Much
// of the form's work is finished by posted events or timers, so the tests check the state right
// after a call and again after Pump or PumpUntil has let the event loop run. The entry is shared
// between test and form: a test sets flags such as Scripting or DidSwitch on it to create a
// situation, and reads back what the form wrote.
class CompareTabLifecycleTest : public test::TCompareTabFixture {
protected:
  TfSchemaCompare* RunSql(const std::string& Name) { return RunPair(Name, SqlPair(false), SqlPair(true)); }
  /// Shows Row in the display as the focused-row timer does.
  void Show(TfSchemaCompare& Form, const TResult* Row) {
    Form.Tree()->setCurrentIndex(Form.Model()->IndexOf(Row));
    // Raises the timer's signal directly, so the connected slots run before this line returns
    // instead of after the timer's interval; Pump then handles what they queued.
    QMetaObject::invokeMethod(&Form.FocusTimer(), "timeout", Qt::DirectConnection);
    Pump();
  }
};

TEST_F(CompareTabLifecycleTest, AScriptRunningInTheEntryBlocksRefreshAndIsAskedAboutBeforeClosing) {
  TfSchemaCompare* form = RunSql("Script running");
  ASSERT_NE(form, nullptr);
  // The flag alone stands for a running script here. Nothing is executed, so the test itself
  // decides when the script ends.
  FEntry->Scripting = true;
  // The answer is arranged before the trigger because the dialog comes up inside it; by the time
  // trigger returns, the dialog has been shown and answered.
  auto refused = test::AnswerNextDialog(mrOk);
  form->Action("aRefresh")->trigger();
  ASSERT_TRUE(refused->Shown) << "Refresh says why it does nothing";
  EXPECT_EQ(refused->Title, "Script Running");
  EXPECT_THAT(refused->Text, HasSubstr("A script is currently executing and refresh may result in unexpected data loss. Either "
                           "wait for the script to finish or close the active script tab"));
  EXPECT_FALSE(form->IsPending()) << "no refresh started";
  // The refused refresh must also leave the loaded rows in the tree, not clear them first and then
  // stop.
  EXPECT_GT(form->Model()->rowCount(), 0);

  auto no = test::AnswerNextDialog(mrNo);
  EXPECT_FALSE(form->CloseQuery()) << "No keeps the tab";
  ASSERT_TRUE(no->Shown);
  EXPECT_EQ(no->Title, "Script Running");
  EXPECT_THAT(no->Text, HasSubstr("A script is currently executing and closing this tab will also terminate the script possibly "
                      "leaving your database in an unexpected state. Are you sure you want to close now?"));
  EXPECT_FALSE(form->IsClosing());

  // Yes: the tab waits until the script's end has been reported, then closes. Nothing waits
  // inside the close: it goes on from the script's end, and a second close meanwhile neither
  // asks again nor closes the tab under the running script.
  auto yes = test::AnswerNextDialog(mrYes, [this] { QTimer::singleShot(50, [this] { FEntry->Scripting = false; }); });
  EXPECT_FALSE(form->CloseQuery()) << "the close goes on once the script has stopped";
  EXPECT_TRUE(yes->Shown);
  EXPECT_TRUE(form->IsClosing());
  // (A question here would wait for an answer that never comes.)
  EXPECT_FALSE(form->CloseQuery()) << "the close the user agreed to is still under way";
  EXPECT_TRUE(FMaster->Tabs()->FindActiveTab(FEntry, {TTabType::ttSchemaCompare})) << "the script still runs";
  // Pumping lets the 50 ms timer clear Scripting, and the accepted close then removes the tab
  // without another call to CloseQuery.
  ASSERT_TRUE(PumpUntil([this] { return !FMaster->Tabs()->FindActiveTab(FEntry, {TTabType::ttSchemaCompare}); }));
  EXPECT_FALSE(FEntry->Scripting);
}

TEST_F(CompareTabLifecycleTest, ACompletionAfterTheCloseWasAcceptedChangesNothing) {
  TfSchemaCompare* form = RunSql("Late completion");
  ASSERT_NE(form, nullptr);
  // With no script running the close is accepted without a question. The form object still exists
  // afterwards, which is what lets a late ThreadDone reach it.
  ASSERT_TRUE(form->CloseQuery());
  ASSERT_TRUE(form->IsClosing());
  // A command that kept running reports after the close: the entry keeps what it had.
  FEntry->Running = true;
  // Known values go into the entry, and its ItemStatus is remembered, so that anything ThreadDone
  // writes shows up in the checks below.
  FEntry->LastRun = 0;
  FEntry->UpdateMsg = "still running";
  const TItemStatus status = FEntry->ItemStatus;
  TCommandData data = std::string("failed to load schema");
  bool cancel = false;
  form->ThreadDone(0, TCUAction::taRunProject, TConnectSide::csiBoth, data, form->Project(), TStatusResult::srCmdFail,
                   cancel);
  EXPECT_TRUE(FEntry->Running);
  EXPECT_EQ(FEntry->LastRun, 0);
  EXPECT_EQ(FEntry->UpdateMsg, "still running");
  EXPECT_EQ(FEntry->ItemStatus, status) << "no failure is put on the entry";
  // Success is tried after failure because the two results could write different fields; neither
  // may touch an entry whose tab is closing.
  form->ThreadDone(0, TCUAction::taRunProject, TConnectSide::csiBoth, data, form->Project(),
                   TStatusResult::srCmdSuccess, cancel);
  EXPECT_TRUE(FEntry->Running);
  EXPECT_EQ(FEntry->UpdateMsg, "still running");
}

TEST_F(CompareTabLifecycleTest, EditOpensTheEntrysEditTabAndExitAsksTheWindowToClose) {
  TfSchemaCompare* form = RunSql("Edit and exit");
  ASSERT_NE(form, nullptr);
  form->Action("aEdit")->trigger();
  Pump();
  EXPECT_NE(FMaster->Tabs()->FindActiveTab(FEntry, kEditTabs), nullptr) << "Ctrl+E opens the edit tab";
  EXPECT_EQ(form->Action("aEdit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));

  // Exit is a close request to the main window, after its handler returned; the test keeps
  // the window.
  struct TCloseCatcher : QObject {
    int Closes = 0;
    bool eventFilter(QObject*, QEvent* Event) override {
      if (Event->type() != QEvent::Close)
        return false;
      ++Closes;
      // Returning true keeps the event from the window and ignoring it refuses the close, so the
      // window survives for the rest of the test.
      Event->ignore();
      return true;
    }
  } catcher;
  FMaster->installEventFilter(&catcher);
  form->Action("aExit")->trigger();
  EXPECT_EQ(catcher.Closes, 0) << "posted, not sent from inside the handler";
  Pump();
  EXPECT_EQ(catcher.Closes, 1);
  FMaster->removeEventFilter(&catcher);
}

TEST_F(CompareTabLifecycleTest, F7MovesFromTheTreeToTheDisplaysTextAndBack) {
  TfSchemaCompare* form = RunSql("Switch windows");
  ASSERT_NE(form, nullptr);
  // Qt reports a focus widget only while one of the application's windows is active. Without this
  // line hasFocus would be false and focusWidget null, whatever F7 did.
  QApplication::setActiveWindow(FMaster.get());
  const TResult* both = nullptr;
  const TResult* target_only = nullptr;
  // Takes the first row with both sides and the first with only a target. Rows without a compare
  // result are skipped before their sides are read.
  for (const auto& row : form->Rows().AllRows()) {
    if (!row->CResult)
      continue;
    if (row->CResult->Source() && row->CResult->Target() && !both)
      both = row.get();
    if (!row->CResult->Source() && row->CResult->Target() && !target_only)
      target_only = row.get();
  }
  ASSERT_NE(both, nullptr);
  ASSERT_NE(target_only, nullptr) << "the fixture has an object only the target holds";
  QAction* f7 = form->Action("mSwitch");
  ASSERT_EQ(f7->shortcut(), QKeySequence(Qt::Key_F7));
  // The panel is fetched once and used for both rows below, so the test relies on the display
  // keeping the same panel when the focused row changes.
  TLarchCmpPanel* panel = form->Display() ? form->Display()->Panel() : nullptr;

  Show(*form, both);
  ASSERT_NE(panel, nullptr);
  form->Tree()->setFocus();
  ASSERT_TRUE(form->Tree()->hasFocus());
  f7->trigger();
  EXPECT_EQ(QApplication::focusWidget(), panel->PaneLeft().Widget()) << "the source's text first";
  f7->trigger();
  EXPECT_TRUE(form->Tree()->hasFocus()) << "and back to the tree";

  Show(*form, target_only);
  // Focus is put back on the tree because F7 goes by where the focus is: from the tree it enters
  // the text, from the text it returns.
  form->Tree()->setFocus();
  f7->trigger();
  EXPECT_EQ(QApplication::focusWidget(), panel->PaneRight().Widget()) << "no source text: the target's";
  f7->trigger();
  EXPECT_TRUE(form->Tree()->hasFocus());
}

TEST_F(CompareTabLifecycleTest, ALoadCountsTheDifferencesIntoTheEntryAndARefreshExpandsAsTheLayoutSays) {
  TfSchemaCompare* form = RunSql("Load marks");
  ASSERT_NE(form, nullptr);
  int same = 0;
  for (const auto& row : form->Rows().AllRows())
    same += row->ObjectStatus() == TObjectStatus::osSame ? 1 : 0;
  // At least one row must differ, or an error state left at zero would pass the next check.
  ASSERT_GT(form->Total(), same);
  // With a Total of 5 and two equal rows, the entry must hold 3.
  EXPECT_EQ(FEntry->ErrorState, form->Total() - same) << "the entry's error state counts what differs";

  ASSERT_NE(form->Layout(), nullptr);
  form->ChangeGroupStyle(1);
  ASSERT_GT(form->Rows().GroupCount(), 1);
  // The layout is changed only after the load and the groups are then collapsed by hand, so an
  // expanded group at the end can only come from the refresh.
  form->Layout()->ExpandAll = true;
  for (int g = 0; g < form->Rows().GroupCount(); ++g)
    form->Tree()->setExpanded(form->Model()->GroupIndex(g), false);
  // A refresh of a run that is not switched forgets an earlier switch.
  FEntry->DidSwitch = true;
  form->Action("aRefresh")->trigger();
  EXPECT_TRUE(form->IsPending());
  // Read while the refresh is still pending: the flag has to be cleared when the refresh starts,
  // not when its result arrives.
  EXPECT_FALSE(FEntry->DidSwitch);
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  // Checked again because the refresh loads the rows anew; with no groups the loop below would
  // pass without testing anything.
  ASSERT_GT(form->Rows().GroupCount(), 1);
  for (int g = 0; g < form->Rows().GroupCount(); ++g)
    EXPECT_TRUE(form->Tree()->isExpanded(form->Model()->GroupIndex(g))) << "group " << g;
}

TEST_F(CompareTabLifecycleTest, TheEndOfTheOnCompletionScriptReleasesTheLockAndOffersTheScriptAgain) {
  TfSchemaCompare* form = RunSql("OnC script");
  ASSERT_NE(form, nullptr);
  form->LockForOmComp(false);
  ASSERT_FALSE(form->Action("aScript")->isEnabled());
  ASSERT_EQ(form->OnCText(), "Running On Completion Events");
  // The call itself releases nothing. DispOnComp stays set until Pump delivers the posted message,
  // and only then are the text cleared and the actions enabled.
  form->ScriptExecuted();
  EXPECT_TRUE(form->DispOnComp()) << "message 11089 is posted";
  Pump();
  EXPECT_FALSE(form->DispOnComp());
  EXPECT_EQ(form->OnCText(), "");
  EXPECT_TRUE(form->Action("aScript")->isEnabled());
  EXPECT_TRUE(form->Action("aRefresh")->isEnabled());
  EXPECT_TRUE(form->Button("bEditProject")->isEnabled());
}

TEST_F(CompareTabLifecycleTest, ANewLookRecoloursTheDisplayAndTheSeparatorLines) {
  // The colour list is global and is installed before the run, so the form is built with it in
  // place.
  SetColorList(MakeStartColorList(FProjects));
  TfSchemaCompare* form = RunSql("New look");
  ASSERT_NE(form, nullptr);
  ASSERT_GT(form->Model()->rowCount(), 0);
  // The timer is stopped and its signal raised by hand, so the display is filled now and a pending
  // timeout does not fill it again during Pump.
  form->FocusTimer().stop();
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  Pump();
  ASSERT_NE(form->Display(), nullptr);
  auto* line = form->DisplayOptions()->findChild<QFrame*>("Shape1");
  ASSERT_NE(line, nullptr);
  // The expected colours are read from the colour list at each call, so the same checks serve both
  // looks. A widget still holding the earlier look's colours fails the second call where the two
  // looks differ.
  const auto expect_look = [&](const char* Look) {
    SCOPED_TRACE(Look);
    EXPECT_EQ(form->Display()->Panel()->DiffModLineCol, ColorList()->BGColor("Editor.DifferentRow"));
    EXPECT_EQ(line->palette().color(QPalette::WindowText), ToQColor(ColorList()->BGColor("Grid", "Normal")));
    // The column grids and their centre strip take the look as well.
    const TDisplayGridColors& grids = form->Display()->Grids()->Colors();
    EXPECT_EQ(grids.Normal, ToQColor(ColorList()->BGColor("Grid", "Normal")));
    EXPECT_EQ(grids.Different, ToQColor(TColorList::AsBlendColor(ColorList()->BGColor("Grid", "Normal"),
                                                                  ColorList()->BGColor("Editor", "DifferentRow"), 28)));
    EXPECT_EQ(grids.Centre, ToQColor(TColorList::AsBlendColor(ColorList()->BGColor("Grid", "Normal"),
                                                               ColorList()->BGColor("Editor", "Gutter"), 35)));
  };
  expect_look("light");
  // Kept by value, since the list gives a different answer for the same name once the look has
  // changed.
  const TColor light_row = ColorList()->BGColor("Editor.DifferentRow");

  const QPalette before = QApplication::palette();
  QPalette dark = before;
  dark.setColor(QPalette::Window, QColor("#202020"));
  dark.setColor(QPalette::Base, QColor("#181818"));
  dark.setColor(QPalette::WindowText, QColor("#EEEEEE"));
  dark.setColor(QPalette::Text, QColor("#EEEEEE"));
  // The palette change is the only trigger: SetColorList is not called again, so the list and the
  // widgets must both follow the palette while Pump runs.
  QApplication::setPalette(dark);
  Pump();
  ASSERT_NE(ColorList()->BGColor("Editor.DifferentRow"), light_row) << "the colour layout has a dark entry";
  expect_look("dark");
  // The palette belongs to the whole application, so it is put back before later tests build their
  // windows.
  QApplication::setPalette(before);
  Pump();
  // The window goes first because its widgets take their colours from the global list; clearing
  // the list under a living window would leave them without it. The form and line pointers are
  // dead from here on.
  FMaster.reset();
  SetColorList(nullptr);
}

} // namespace
} // namespace orv::ui
