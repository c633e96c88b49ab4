// The schema compare tab in the main window, offscreen, over the real controller on snapshot
// pairs: the waiting state, the tree after the run, the caption, the checks and their count,
// the focused row's display, refresh, the run log, the On Completion messages and failures.

#include "app/run_services.h"
#include "app/tab_closer.h"
#include "app/tab_model.h"
#include "app/tab_standins.h"
#include "compare/compare_results.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/log_file.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "core/string_list.h"
#include "model/on_completion.h"
#include "model/oracle/oracle_schema.h"
#include "model/oracle_connection.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "project/base_project.h"
#include "project/layouts.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "support/fixtures.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/toast.h"
#include "ui/schema/compare_display.h"
#include "ui/schema/results_view.h"
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"
#include "ui/support/master_window_test.h"
#include "ui/support/toast_texts.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QLocale>
#include <QtGui/QAccessible>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// Reads the bytes as they stand: binary mode keeps "\r\n" as two characters, which the log test
// compares. A file that cannot be opened reads as an empty string and raises no error.
std::string ReadFile(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A test calls Start() before it touches FMaster, then saves a project, adds an entry for it and
// runs that in a tab. Project files may be saved before or after Start(). The forms handed back
// are plain pointers into the tab, so they are not to be used once the tab has closed.
class SchemaCompareTabTest : public test::TMasterWindowTest {
protected:
  // Two levels above the fixtures folder, then into examples: fixtures at /r/tests/fixtures give
  // /r/examples.
  static fs::path Examples() { return orv::test::FixturesDir().parent_path().parent_path() / "examples"; }

  /// A saved comparison of two snapshot files.
  std::string SaveProject(const std::string& Name, const fs::path& Source, const fs::path& Target,
                          const std::function<void(TSchemaCompareProject&)>& Change = nullptr) {
    // Change may be empty, and calling an empty std::function throws, so it is tested first. The
    // static_cast holds as long as the project handed to the lambda is of the type asked for here,
    // ptSchemaCompare.
    return SaveSnapshotProject(TProjectType::ptSchemaCompare, Name, Source, Target, [&](TBaseProject& Project) {
      if (Change)
        Change(static_cast<TSchemaCompareProject&>(Project));
    });
  }

  void Start() { StartMaster(); }
  TProjectListItem* Entry(const std::string& Name, const std::string& File) {
    return AddEntry(Name, File, TProjectType::ptSchemaCompare);
  }
  /// Runs the entry in its tab until the tab is ready (or gone).
  TfSchemaCompare* Run(TProjectListItem* Entry, TTabItem** Tab = nullptr) {
    // Gives null both when no tab opens and when the tab's form is of another kind, so callers
    // check one pointer for either.
    TTabItem* tab = FMaster->Tabs()->RunProjectTab(*Entry, false);
    if (!tab)
      return nullptr;
    auto* form = dynamic_cast<TfSchemaCompare*>(tab->Form.get());
    if (!form)
      return nullptr;
    // Filled before the wait, so the caller has the tab even when the run fails. By then the tab
    // may be gone, which is why the failed-run test passes the pointer to FindTab and does not
    // read through it.
    if (Tab)
      *Tab = tab;
    // The id is kept because the tab item itself may be destroyed while events are pumped.
    const int id = tab->TabID;
    // The tab is looked up afresh at each poll, and the order of the three conditions matters: a
    // tab that is missing or closed ends the wait before form->IsPending() is reached, so a form
    // that went away with its tab is not touched. A wait that runs out is reported by EXPECT, and
    // the form is still returned.
    EXPECT_TRUE(PumpUntil([&] {
      TTabItem* t = FMaster->Tabs()->FindTab(id);
      return !t || t->Closed || !form->IsPending();
    }));
    // One more turn of the event loop, so that what the end of the run queued has taken effect
    // before the caller looks.
    Pump();
    return form;
  }
  /// Closes the entry's compare tab as the user would, and waits until it has gone.
  void CloseTabOf(TProjectListItem* Entry) {
    // The ASSERTs here leave this helper and not the calling test, which goes on after a failure
    // with the failure recorded.
    TTabItem* tab = FMaster->Tabs()->FindActiveTab(Entry, {TTabType::ttSchemaCompare});
    ASSERT_NE(nullptr, tab);
    // Taken while the tab surely exists; after the close, the id is what the wait can still ask
    // about.
    const int id = tab->TabID;
    FMaster->Tabs()->Closer().CloseTabByItem(Entry, TTabType::ttSchemaCompare);
    FMaster->Tabs()->Closer().ClearClosedTabs(); // rather than waiting for the closer's timer
    ASSERT_TRUE(PumpUntil([&] { return FMaster->Tabs()->FindTab(id) == nullptr; }));
    Pump();
  }
  // Needs Start() first. Out is filled before the run, so the entry can be examined even when the
  // form comes back null.
  TfSchemaCompare* RunMySQLPair(const std::string& Name, TProjectListItem** Out = nullptr) {
    const std::string file = SaveProject(Name, Examples() / "source.xml", Examples() / "target.xml");
    TProjectListItem* entry = Entry(Name, file);
    if (Out)
      *Out = entry;
    return Run(entry);
  }
};

TEST_F(SchemaCompareTabTest, TheTabWaitsThenShowsTheTreeCaptionedByItsConnections) {
  const std::string file = SaveProject("Shop", Examples() / "source.xml", Examples() / "target.xml");
  Start();
  TProjectListItem* entry = Entry("Shop", file);
  // Run() would pump until the compare has ended. This test has to see the tab before that, so it
  // opens the tab itself and lets no event through until the waiting state has been checked.
  TTabItem* tab = FMaster->Tabs()->RunProjectTab(*entry, false);
  ASSERT_NE(nullptr, tab);
  auto* form = dynamic_cast<TfSchemaCompare*>(tab->Form.get());
  ASSERT_NE(nullptr, form) << "the comparison has a tab of its own";
  EXPECT_TRUE(form->IsPending());
  EXPECT_EQ("Waiting for compare...", form->WaitText());
  EXPECT_FALSE(form->Action("aRefresh")->isEnabled());
  // isVisibleTo asks whether the tree would show if the form's widget did, so the answer does not
  // depend on whether the tab is on screen.
  EXPECT_FALSE(form->Tree()->isVisibleTo(form->Widget()));
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  EXPECT_EQ("", form->WaitText());
  EXPECT_TRUE(form->Action("aRefresh")->isEnabled());
  EXPECT_TRUE(form->Tree()->isVisibleTo(form->Widget()));
  EXPECT_GT(form->Model()->rowCount(), 0);
  // rfind with position 0 can match at the very start and nowhere else, so 0 means "begins with"
  // and npos means it does not. The other prefix checks in these tests work the same way.
  EXPECT_EQ(0, form->Caption().rfind("SC: ", 0));
  // MySQL has no owners to show.
  EXPECT_TRUE(form->Tree()->isColumnHidden(1));
  EXPECT_TRUE(form->Tree()->isColumnHidden(5));
  EXPECT_FALSE(entry->Running);
  EXPECT_EQ(TItemStatus::psLoadDone, entry->ItemStatus);
  EXPECT_NE(nullptr, form->GetCurrentProject());
  // The count label reads the checks: every difference starts checked.
  const TCheckedCount count = CountChecked(form->Rows());
  EXPECT_EQ(count.Text, form->SelectedText());
  EXPECT_EQ(form->CurrentTotalSelected(), count.Checked);
}

TEST_F(SchemaCompareTabTest, AFailedRunClosesTheTabWithTheControllersText) {
  // The source path names a file the load is expected not to find. The target is the usual
  // example, so the failure comes from the source side.
  const std::string file = SaveProject("Broken", Examples() / "missing-source.xml", Examples() / "target.xml");
  Start();
  TProjectListItem* entry = Entry("Broken", file);
  TTabItem* tab = nullptr;
  TfSchemaCompare* form = Run(entry, &tab);
  // Checks just the pointer Run() returned. The tab has closed by now, so the form is not read
  // through from here on.
  ASSERT_NE(nullptr, form);
  TTabBarItem* bar = FMaster->Tabs()->FindTab(tab);
  // Two outcomes pass: the tab's bar item is already gone, or it is still there but hidden.
  EXPECT_TRUE(!bar || !bar->Visible) << "the failed run's tab closes";
  EXPECT_EQ(TItemStatus::psLoadFailed, entry->ItemStatus);
  // The controller's text stays on the entry in the project manager.
  ASSERT_NE(nullptr, FMaster->Tabs()->ProjectMgr());
  const std::string shown = entry->AlertMsg;
  EXPECT_FALSE(shown.empty());
  // A generic text would tell the user nothing about the failed load, so the entry must hold
  // something more particular.
  EXPECT_NE("Internal error", shown);
}

TEST_F(SchemaCompareTabTest, ProgressOutsideTheFlowStatusesChangesNothingButTheCancel) {
  Start();
  TfSchemaCompare* form = RunMySQLPair("Flow");
  ASSERT_NE(nullptr, form);
  bool cancel = false;
  // The compare has ended, so no wait panel is up. The text passed in must not bring one back, and
  // cancel stays false because nobody has asked for a cancel.
  form->Flow(0, TCUAction::taRunProject, TConnectSide::csiBoth, "text", nullptr, TStatusResult::srFlowStart,
             cancel, 1, 2);
  EXPECT_FALSE(cancel);
  EXPECT_EQ("", form->WaitText()) << "no dimmer: nothing shown";
  // Once a cancel is asked for, Flow must set the caller's flag on whatever status comes next,
  // even one that shows nothing. Here the text and numbers are the same as before, so the flag is
  // the one thing that differs.
  form->SetCancelCmd(true);
  form->Flow(0, TCUAction::taRunProject, TConnectSide::csiBoth, "text", nullptr, TStatusResult::srProjectDone,
             cancel, 1, 2);
  EXPECT_TRUE(cancel);
  // The request is withdrawn so that later callbacks to this form are not told to cancel.
  form->SetCancelCmd(false);
}

// The SQL Server loader names a step "Loading Indexes && Constraints", as its label was
// written; the wait panel and the project's row are plain text and show one "&".
TEST_F(SchemaCompareTabTest, AProgressTextShowsADoubledAmpersandAsOne) {
  const std::string file = SaveProject("Amp", Examples() / "source.xml", Examples() / "target.xml");
  Start();
  TProjectListItem* entry = Entry("Amp", file);
  TTabItem* tab = FMaster->Tabs()->RunProjectTab(*entry, false);
  ASSERT_NE(nullptr, tab);
  auto* form = dynamic_cast<TfSchemaCompare*>(tab->Form.get());
  ASSERT_NE(nullptr, form);
  // The texts below are shown while the tab waits, so it must still be pending. No event is pumped
  // between opening the tab and reading WaitText, so what is read is the text of the call just
  // above it.
  ASSERT_TRUE(form->IsPending());
  bool cancel = false;
  form->Flow(0, TCUAction::taRunProject, TConnectSide::csiSource, "Loading Indexes && Constraints",
             nullptr, TStatusResult::srFlowProgress, cancel, 1, 2);
  // The pair "&&" becomes one "&" both on the wait panel and on the entry's row, so the two places
  // cannot differ.
  EXPECT_EQ("Loading Indexes & Constraints", form->WaitText());
  EXPECT_EQ("Loading Indexes & Constraints", entry->UpdateMsg);
  form->Flow(0, TCUAction::taRunProject, TConnectSide::csiSource, "Loading R&D", nullptr,
             TStatusResult::srFlowProgress, cancel, 1, 2);
  EXPECT_EQ("Loading R&D", form->WaitText()) << "a lone ampersand of a name stays";
  // Lets the real compare finish, so that the test does not end in the middle of a run.
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
}

TEST_F(SchemaCompareTabTest, ChecksCountAndSurviveARefresh) {
  Start();
  TProjectListItem* entry = nullptr;
  TfSchemaCompare* form = RunMySQLPair("Checks", &entry);
  ASSERT_NE(nullptr, form);
  TCompareRows& rows = form->Rows();
  TResult* first = nullptr;
  int differing = 0;
  // Rows that cannot be checked stay out of the count, as they do in the label. The first
  // checkable row is kept as the one to uncheck.
  for (const auto& row : rows.AllRows())
    if (row->CanCheck()) {
      ++differing;
      if (!first)
        first = row.get();
    }
  ASSERT_NE(nullptr, first) << "the example pair differs";
  EXPECT_EQ("All " + std::to_string(differing) + " Selected", form->SelectedText());
  // A click on the check cell unchecks the row.
  const QModelIndex cell = form->Model()->IndexOf(first, 4);
  ASSERT_TRUE(cell.isValid());
  // Brings the row into view first, so that visualRect gives a rectangle in the viewport whose
  // centre lies on the check cell.
  form->Tree()->scrollTo(cell);
  const QRect rect = form->Tree()->visualRect(cell);
  // The tree's press handler is called directly, without a mouse event, so no press position has
  // to be mapped to a cell.
  form->Tree()->OnCellPress(cell, rect.center(), Qt::NoModifier);
  EXPECT_FALSE(first->Selected);
  // With five differing rows, "All 5 Selected" turns into "4 Selected of 5".
  EXPECT_EQ(std::to_string(differing - 1) + " Selected of " + std::to_string(differing), form->SelectedText());
  // The key is made now, while the row exists. After the refresh the row is known by this key and
  // no longer by its pointer.
  const std::string key = UnselectedKey(*first);
  // The entry keeps the keys of unchecked rows, which is what lets an uncheck outlive the rows
  // themselves.
  EXPECT_TRUE(entry->IsUnselected(key));

  // A refresh compares again and may replace the row objects, so "first" must not be used after
  // this call.
  form->Refresh();
  EXPECT_TRUE(form->IsPending());
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  int unchecked = 0;
  // Checks two things at once: each unchecked row found carries the remembered key, and the
  // counter shows that there is exactly one such row.
  for (const auto& row : form->Rows().AllRows())
    if (row->CanCheck() && !row->Selected) {
      ++unchecked;
      EXPECT_EQ(key, UnselectedKey(*row));
    }
  EXPECT_EQ(1, unchecked) << "the unchecked row stays unchecked after F5";

  // The header's glyphs: check all, uncheck all.
  form->CheckAll();
  EXPECT_EQ("All " + std::to_string(differing) + " Selected", form->SelectedText());
  form->UncheckAll();
  EXPECT_EQ("None Selected of " + std::to_string(differing), form->SelectedText());
  // Nothing checked: the script is refused.
  EXPECT_EQ(0, form->CurrentTotalSelected());
}

// The check boxes are painted pictures: readers get each row's check state from the tree's
// accessible cells, and their toggle checks the row as a click does.
TEST_F(SchemaCompareTabTest, EachRowsCheckBoxReachesReadersAndItsToggleChecksTheRow) {
  Start();
  TfSchemaCompare* form = RunMySQLPair("Readers");
  ASSERT_NE(nullptr, form);
  // Grouping is needed for the checks on group rows below, and the order matters: the groups are
  // built first and then opened.
  form->ChangeGroupStyle(1);
  // 0 opens the groups and 1, used near the end of this test, closes them. With the groups closed
  // the loop below would meet group rows alone.
  form->ExpandContract(0);
  QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(form->Tree());
  ASSERT_NE(nullptr, tree);
  EXPECT_EQ(QAccessible::Tree, tree->role());
  EXPECT_EQ("Compare results", tree->text(QAccessible::Name).toStdString());
  QAccessibleTableInterface* table = tree->tableInterface();
  ASSERT_NE(nullptr, table);
  ASSERT_EQ(7, table->columnCount());
  // Children are counted by cell, seven to a row, with the header as one more row: three shown
  // rows give (3 + 1) * 7 = 28.
  EXPECT_EQ((table->rowCount() + 1) * 7, tree->childCount()) << "the header row, then every shown row";
  EXPECT_EQ("Selected", table->columnDescription(4).toStdString());
  EXPECT_EQ("Source Name", table->columnDescription(2).toStdString());

  // Walks the shown rows and compares what a reader is told with the row objects behind them, then
  // returns the number of check boxes. It is run again after each change, so the accessible state
  // is tested against the current rows. It assumes open groups, since it expects each group row to
  // be expanded.
  auto check_every_row = [&](const char* When) {
    SCOPED_TRACE(When);
    int boxes = 0, groups = 0;
    for (int r = 0; r < table->rowCount(); ++r) {
      // ShownRow turns a position on screen into a model index, and RowAt gives null for a group
      // row, which is how the two kinds of row are told apart below.
      const TResult* row = form->Model()->RowAt(form->Tree()->ShownRow(r));
      QAccessibleInterface* check = table->cellAt(r, 4);
      if (!check) {
        // ADD_FAILURE and continue stand in for an ASSERT, which returns without a value and so
        // cannot be used in a lambda that returns int.
        ADD_FAILURE() << "row " << r << " has no check cell";
        continue;
      }
      if (!row) {
        ++groups;
        EXPECT_FALSE(table->cellAt(r, 0)->text(QAccessible::Name).isEmpty()) << "group row " << r << " is unnamed";
        EXPECT_TRUE(table->cellAt(r, 0)->state().expanded) << "group row " << r;
        // A group row has a cell in the check column too, but it must not be offered as something
        // to check.
        EXPECT_FALSE(check->state().checkable);
        continue;
      }
      EXPECT_EQ(row->CanCheck(), check->state().checkable) << row->SourceName << row->TargetName;
      EXPECT_EQ(row->Selected, check->state().checked) << row->SourceName << row->TargetName;
      // A row without a difference has no box to tick, so its cell reads as a plain tree item.
      EXPECT_EQ(row->CanCheck() ? QAccessible::CheckBox : QAccessible::TreeItem, check->role());
      EXPECT_EQ(row->SourceName, table->cellAt(r, 2)->text(QAccessible::Name).toStdString());
      EXPECT_EQ(ObjectStatusName(row->ObjectStatus()), table->cellAt(r, 3)->text(QAccessible::Name).toStdString());
      boxes += row->CanCheck() ? 1 : 0;
    }
    EXPECT_GT(groups, 0);
    // The rows walked cover the whole tree, so the group rows met must be as many as the groups
    // there are.
    EXPECT_EQ(form->Rows().GroupCount(), groups);
    return boxes;
  };
  const int boxes = check_every_row("as run");
  ASSERT_GT(boxes, 0) << "the example pair differs";

  // The first check box's toggle unchecks its row, as a click does, and back.
  int first = -1;
  // The loop's condition stops it at the first hit, because "first" is then no longer negative. If
  // no row has a box it stays at -1 and the ASSERT below fails.
  for (int r = 0; r < table->rowCount() && first < 0; ++r)
    if (table->cellAt(r, 4)->role() == QAccessible::CheckBox)
      first = r;
  ASSERT_GE(first, 0);
  QAccessibleInterface* check = table->cellAt(first, 4);
  QAccessibleActionInterface* actions = check->actionInterface();
  ASSERT_NE(nullptr, actions);
  EXPECT_EQ(QStringList{QAccessibleActionInterface::toggleAction()}, actions->actionNames());
  TResult* row = form->Model()->RowAt(form->Tree()->ShownRow(first));
  const std::string name = check->text(QAccessible::Name).toStdString();
  // A row that exists on the target side alone has an empty source name, so its target name is the
  // one the label must contain. Both branches are strings held by the row, so the reference stays
  // good as long as the row does.
  const std::string& object = row->SourceName.empty() ? row->TargetName : row->SourceName;
  EXPECT_EQ(0u, name.rfind("Check ", 0)) << name;
  EXPECT_NE(std::string::npos, name.find(object)) << name;
  // The toggle goes through the accessible action alone. The row, the label and the same "check"
  // interface are then read again, which shows that the interface reports live state and not the
  // state at the time it was fetched.
  actions->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_FALSE(row->Selected);
  EXPECT_FALSE(check->state().checked);
  EXPECT_EQ(std::to_string(boxes - 1) + " Selected of " + std::to_string(boxes), form->SelectedText());
  check_every_row("one unchecked");
  actions->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(row->Selected);
  EXPECT_TRUE(check->state().checked);
  form->UncheckAll();
  check_every_row("all unchecked");
  EXPECT_FALSE(check->state().checked);

  // A collapsed group's rows are not shown, so not read; the focus event's cell is the
  // current one.
  form->ExpandContract(1);
  EXPECT_EQ(form->Rows().GroupCount(), table->rowCount());
  EXPECT_EQ((table->rowCount() + 1) * 7, tree->childCount());
  // With the groups closed, group 0 is the first shown row, so the focus is expected at cell (0,
  // 0).
  form->Tree()->setCurrentIndex(form->Model()->GroupIndex(0));
  form->Tree()->setFocus();
  Pump();
  // Whether a widget gets the keyboard focus depends on the window platform, so the focused cell
  // is checked only if the tree really has it.
  if (form->Tree()->hasFocus()) {
    // Compares pointers, so cellAt and focusChild must hand out the same interface object for the
    // same cell.
    EXPECT_EQ(table->cellAt(0, 0), tree->focusChild());
  }
}

TEST_F(SchemaCompareTabTest, GroupingsAndTheJumpBetweenGroups) {
  Start();
  TfSchemaCompare* form = RunMySQLPair("Groups");
  ASSERT_NE(nullptr, form);
  // Style 2 groups by kind of difference and makes four groups, numbered 0 to 3. Group 3 is
  // therefore the last one in the checks below.
  form->ChangeGroupStyle(2);
  ASSERT_EQ(TGroupStyle::gsDifferences, form->Layout()->GroupStyle);
  ASSERT_EQ(4, form->Model()->rowCount());
  EXPECT_EQ("Not in Target", form->Model()->GroupAt(form->Model()->index(0, 0))->GroupName);
  form->ExpandContract(0);
  // From the first group's rows Ctrl+Down reaches the next group, Ctrl+Up comes back.
  form->SetNewFocusGroup(0);
  form->FocusNextGroup();
  EXPECT_EQ(1, form->Tree()->currentIndex().row());
  EXPECT_TRUE(form->Model()->IsGroupRow(form->Tree()->currentIndex()));
  form->FocusPreviousGroup();
  EXPECT_EQ(0, form->Tree()->currentIndex().row());
  form->SetNewFocusGroup(3);
  form->FocusNextGroup();
  EXPECT_EQ(3, form->Tree()->currentIndex().row()) << "from the last group the focus stays";
  // Pressed in the tree: from an item row Ctrl+Up reaches the row's own group, not the one above.
  const QModelIndex item = form->Model()->index(0, 0, form->Model()->GroupIndex(1));
  ASSERT_TRUE(item.isValid());
  form->Tree()->setCurrentIndex(item);
  // The keys are sent to the tree itself, so its own key handling is tested and not just the
  // form's methods. From an item of group 1 the first key gives group 1, and Ctrl+Down from there
  // gives group 2.
  QTest::keyClick(form->Tree(), Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(form->Model()->GroupIndex(1), form->Tree()->currentIndex());
  QTest::keyClick(form->Tree(), Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(form->Model()->GroupIndex(2), form->Tree()->currentIndex());
  form->ChangeGroupStyle(1);
  EXPECT_GT(form->Model()->rowCount(), 0);
  EXPECT_TRUE(form->Model()->IsGroupRow(form->Model()->index(0, 0)));
  // Style 0 is the flat list. Its first row is a result and not a group, and with nothing to open
  // or close the action is hidden.
  form->ChangeGroupStyle(0);
  EXPECT_FALSE(form->Model()->IsGroupRow(form->Model()->index(0, 0)));
  EXPECT_FALSE(form->Action("aExpandContract")->isVisible());
}

// "Revert to default" gives the tab the layout the user saved as the default, not the factory
// values; without a default it gives the factory values.
TEST_F(SchemaCompareTabTest, RevertToDefaultTakesTheSavedDefaultLayout) {
  Start();
  TfSchemaCompare* form = RunMySQLPair("Default layout");
  ASSERT_NE(nullptr, form);
  // The form and the layout list share this one object, so edits made through this pointer are
  // edits of the tab's own layout.
  TCompareLayout* layout = form->Layout();
  TCompareLayouts* layouts = FMaster->ProjectFiles()->SysLayout()->CompareLayoutsList();
  ASSERT_GE(layouts->FindLayoutIndex(layout), 0) << "the tab's layout is the project's own";
  // 20 is no grouping but the menu's "Revert to default". No default has been saved yet, so
  // factory values are expected: grouped by objects, font size 10.
  form->ChangeGroupStyle(20);
  EXPECT_EQ(TGroupStyle::gsObjects, layout->GroupStyle) << "factory values without a default";
  EXPECT_EQ(10, layout->FontSize);

  layout->FontSize = 15;
  layout->TabsOrder = "43210";
  form->ChangeGroupStyle(2);
  // The default must keep the values of this moment. The edits that follow change the tab's
  // layout, and the revert still has to find 15, "43210" and the grouping by differences.
  FMaster->ProjectFiles()->SysLayout()->MakeLayoutDefault(layout);
  // Each value is moved away from the saved default before the revert. Otherwise the checks below
  // would pass even if the revert did nothing.
  layout->FontSize = 11;
  layout->TabsOrder = "01234";
  form->ChangeGroupStyle(0);
  ASSERT_EQ(TGroupStyle::gsNone, layout->GroupStyle);
  // The layout object stays the same one, and its values are overwritten in place: the "layout"
  // pointer taken at the start shows the default's values.
  form->ChangeGroupStyle(20);
  EXPECT_EQ(TGroupStyle::gsDifferences, layout->GroupStyle);
  EXPECT_EQ(15, layout->FontSize);
  EXPECT_EQ("43210", layout->TabsOrder);
  // The tree must be rebuilt as well as the layout changed: four rows at the top level are the
  // four difference groups.
  EXPECT_EQ(4, form->Model()->rowCount()) << "the tree is grouped as the default says";
}

TEST_F(SchemaCompareTabTest, ARightPressOnAHeaderCyclesThatColumnsAlignment) {
  Start();
  TfSchemaCompare* form = RunMySQLPair("Align");
  ASSERT_NE(nullptr, form);
  QHeaderView* header = form->Tree()->header();
  ASSERT_FALSE(form->Rows().AllRows().empty());
  const TResult* item = form->Rows().AllRows().front().get();
  // Reads the alignment the model gives to a cell of the column, with the vertical part masked off
  // so that it can be compared with a plain left, centre or right.
  const auto align = [&](int Column) {
    const QModelIndex at = form->Model()->IndexOf(item, Column);
    return Qt::Alignment(at.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
  };
  const auto press = [&](int Column) {
    // The middle of the column: one that starts at 180 and is 100 wide is pressed at x = 230.
    // sectionViewportPosition allows for scrolling, and the events go to the viewport because that
    // is where a header takes its mouse input.
    const QPoint at(header->sectionViewportPosition(Column) + header->sectionSize(Column) / 2, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(header->viewport(), Qt::RightButton, Qt::NoModifier, at);
  };
  // Left, centre, right, left, from wherever the layout started the column.
  const auto next = [](Qt::Alignment A) {
    // Whatever is neither left nor centre is followed by left, which closes the cycle.
    return A == Qt::AlignLeft ? Qt::AlignHCenter : A == Qt::AlignHCenter ? Qt::AlignRight : Qt::AlignLeft;
  };
  // Noted before the first press, since a left press on a header would normally change the
  // sorting.
  const int sorted_by = header->sortIndicatorSection();
  const Qt::SortOrder sorted_order = header->sortIndicatorOrder();
  const Qt::Alignment start = align(2);
  const Qt::Alignment other = align(1);
  Qt::Alignment expected = start;
  for (int i = 0; i < 3; ++i) {
    press(2);
    expected = next(expected);
    EXPECT_EQ(expected, align(2)) << "press " << i + 1;
  }
  EXPECT_EQ(start, align(2)) << "three presses come round";
  // A fourth press leaves the column one step from where it began. After three presses a fault
  // that turned the other columns too would have come round unseen, so the comparison with column
  // 1 is made now.
  press(2);
  EXPECT_EQ(next(start), align(2));
  EXPECT_EQ(other, align(1)) << "only the pressed column turns";
  EXPECT_EQ(sorted_by, header->sortIndicatorSection()) << "a right press does not sort";
  EXPECT_EQ(sorted_order, header->sortIndicatorOrder());
}

TEST_F(SchemaCompareTabTest, TheColumnsComeBackFromTheLayoutAndGoBackIntoIt) {
  Start();
  TfSchemaCompare* form = RunMySQLPair("ColumnLayout");
  ASSERT_NE(nullptr, form);
  QHeaderView* header = form->Tree()->header();
  const int width = form->Tree()->viewport()->width();
  // The first six widths stored below add up to 657 and the last column gets the rest. A viewport
  // wider than 700 leaves that column at least 44.
  ASSERT_GT(width, 700);
  TCompareLayout* layout = form->Layout();
  // The layout is edited behind the form's back, so nothing changes on screen until the refresh
  // reads it.
  layout->IsNew = false;
  layout->ManualColumnsSz = true;
  layout->AutoSave = true;
  // The last two columns trade places: column 5 is shown in position 6 and column 6 in position 5.
  layout->ColumnsOrder = "0123465";
  // One letter for each column, counted from 0: the third letter, R, makes column 2 right-aligned.
  layout->ColumnsAlign = "CLRCCLL";
  // The seven widths fill the viewport exactly. At a width of 900 the last one is 243, and 657 +
  // 243 = 900.
  layout->ColumnsWidths = "80,100,300,32,45,100," + std::to_string(width - 657) + ",";
  form->Refresh();
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  EXPECT_EQ(300, header->sectionSize(2));
  EXPECT_EQ(80, header->sectionSize(0));
  EXPECT_EQ(6, header->visualIndex(5));
  EXPECT_EQ(5, header->visualIndex(6));
  ASSERT_FALSE(form->Rows().AllRows().empty());
  const QModelIndex item = form->Model()->IndexOf(form->Rows().AllRows().front().get(), 2);
  EXPECT_EQ(Qt::AlignRight, Qt::Alignment(item.data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask);
  // Width 100 is stored for this column, but a stored width must not bring a hidden owner column
  // back.
  EXPECT_TRUE(header->isSectionHidden(1)) << "a MySQL pair has no owners";

  // A cycled alignment is written back with the columns as they stand.
  const QPoint at(header->sectionViewportPosition(2) + 10, header->height() / 2);
  // The press alone is enough, with no release after it. Right is followed by left, so the third
  // letter goes from R to L and "CLRCCLL" becomes "CLLCCLL".
  QTest::mousePress(header->viewport(), Qt::RightButton, Qt::NoModifier, at);
  EXPECT_EQ("0123465", layout->ColumnsOrder);
  EXPECT_EQ("CLLCCLL", layout->ColumnsAlign);
  EXPECT_EQ("80,", layout->ColumnsWidths.substr(0, 3));
  // The split position is saved along with the columns, as the height the tree has at this moment.
  EXPECT_EQ(form->Tree()->height(), layout->SplitHeight);

  // Too little of the width stored: the widths are computed again.
  layout->ColumnsWidths = "80,100,300,32,45,100,50,";
  form->Refresh();
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  // Widths and order are judged apart: the width of 300 is dropped here, while the swapped columns
  // stay as stored.
  EXPECT_NE(300, header->sectionSize(2));
  EXPECT_EQ(6, header->visualIndex(5)) << "the order still comes from the layout";
  // A new width of the tab forgets the user's widths.
  FMaster->resize(1100, 800);
  Pump();
  // The flag was set to true above, so false here can come only from what the form did since then.
  EXPECT_FALSE(layout->ManualColumnsSz);
}

TEST_F(SchemaCompareTabTest, QuickFocusMovesShowOneResult) {
  Start();
  TfSchemaCompare* form = RunMySQLPair("Focus");
  ASSERT_NE(nullptr, form);
  // Let the first display happen, then move the focus ten times before the timer fires.
  form->FocusTimer().stop();
  const int before = form->ShownResults();
  form->FocusTimer().setInterval(60000); // the test fires it
  std::string shown_source;
  form->OnShowResult = [&](const TResult&, const std::string& Source, const std::string&) { shown_source = Source; };
  std::vector<QModelIndex> items;
  for (const auto& row : form->Rows().AllRows())
    items.push_back(form->Model()->IndexOf(row.get()));
  // Two rows are the least that will do: setting the current index to the row that is already
  // current is no change and would start nothing.
  ASSERT_GT(items.size(), 1U);
  // The remainder wraps round when there are fewer than ten rows: three rows are visited as 0, 1,
  // 2, 0, 1 and so on.
  for (int i = 0; i < 10; ++i)
    form->Tree()->setCurrentIndex(items[i % items.size()]);
  Pump();
  // The events have been pumped by now, so a display made at once for each move would already have
  // been counted.
  EXPECT_EQ(before, form->ShownResults()) << "nothing shown before the timer fires";
  ASSERT_TRUE(form->FocusTimer().isActive());
  // QTimer's timeout is a private signal and cannot be emitted from here, so it is invoked by
  // name. The direct connection runs the handler before this call returns.
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  EXPECT_EQ(before + 1, form->ShownResults());
  // Ten moves give one display, and it is that of the row where the focus ended, not of one it
  // passed.
  EXPECT_EQ(form->Model()->RowAt(form->Tree()->currentIndex()), form->ShownRow());
  // Invoking the signal does not stop the timer by itself, so the handler has to do it.
  EXPECT_FALSE(form->FocusTimer().isActive());
  const TResult* row = form->ShownRow();
  // A row that only the target holds has no source to describe, so the text is checked only if
  // there is one.
  if (row->CResult->Source()) {
    EXPECT_FALSE(shown_source.empty()) << "the source side is described";
  }
}

TEST_F(SchemaCompareTabTest, OnCompletionMessagesLockAndReleaseTheTab) {
  Start();
  TfSchemaCompare* form = RunMySQLPair("OnC");
  ASSERT_NE(nullptr, form);
  form->LockForOmComp(false);
  EXPECT_EQ("Running On Completion Events", form->OnCText());
  EXPECT_FALSE(form->Action("aScript")->isEnabled());
  EXPECT_FALSE(form->Action("aRefresh")->isEnabled());
  // false says that more steps follow, so the tab stays locked.
  form->ShowOnCStatus("Step 1 of 2", false);
  // The status travels as an event, so it shows only after the event loop has turned.
  Pump();
  EXPECT_EQ("Step 1 of 2", form->OnCText());
  EXPECT_TRUE(form->DispOnComp());
  // true marks the last status. It unlocks the tab and gives both actions back.
  form->ShowOnCStatus("Done", true);
  Pump();
  EXPECT_FALSE(form->DispOnComp());
  EXPECT_TRUE(form->Action("aScript")->isEnabled());
  EXPECT_TRUE(form->Action("aRefresh")->isEnabled());
  // A status that arrives while the tab waits is still freed (the event owns it) and shows
  // nothing.
  form->Pending(true);
  form->ShowOnCStatus("late", true);
  Pump();
  EXPECT_NE("late", form->OnCText());
}

TEST_F(SchemaCompareTabTest, TheRunLogIsWrittenWhenTheEntryAsksForIt) {
  const fs::path log = fs::path(FProjects) / "run.log";
  const std::string file = SaveProject("Logged", Examples() / "source.xml", Examples() / "target.xml",
                                       [&](TSchemaCompareProject& Project) {
                                         Project.OnCompletion()->LogFileName = log.string();
                                       });
  Start();
  TProjectListItem* entry = Entry("Logged", file);
  // Set before the run, since the log is written in the course of it.
  entry->DoDefaultLog = true;
  TfSchemaCompare* form = Run(entry);
  ASSERT_NE(nullptr, form);
  // The file is found through the project's own LogFileName and not through the path given above.
  const std::string text = ReadLogFile(form->Project()->LogFileName());
  EXPECT_NE(std::string::npos, text.find("Schema Compare Project: Logged ")) << text;
  // With 10 objects of which 4 are the same, the line reads "Located 10 Objects, 6 Different and 4
  // Equal".
  EXPECT_NE(std::string::npos,
            text.find("Compare Complete: Located " + std::to_string(form->Rows().Total) + " Objects, " +
                      std::to_string(form->Rows().Total - form->Rows().TotalSame) + " Different and " +
                      std::to_string(form->Rows().TotalSame) + " Equal"))
      << text;
}

// Needs no window, as SideInfoText is a free function. The same "hint" string is passed to each
// call on purpose: what one call leaves in it shows whether the next one clears it.
TEST(SchemaCompareInfoTest, EachSideReadsByItsConnectionAndSchema) {
  std::string hint;
  // A connection is required, while the schema may be null, as the calls below show.
  EXPECT_THROW(SideInfoText(nullptr, nullptr, hint), std::exception);

  TSQLConnection server;
  server.SetServerName("sql01");
  server.SetDatabase("sales");
  TSQL2000Schema sql_schema;
  sql_schema.ServerVersion = "8.00.2039";
  EXPECT_EQ(server.DisplayName(), SideInfoText(&server, &sql_schema, hint));
  EXPECT_EQ("Actual Version: 8.00.2039", hint);
  // "hint" still holds the version from the call before, so an empty string afterwards proves that
  // it was reset.
  EXPECT_EQ(server.DisplayName(), SideInfoText(&server, nullptr, hint));
  EXPECT_EQ("", hint) << "no version without a schema";

  TOracleConnection oracle;
  oracle.SetServerName("orcl");
  // The list is stored with quotes round each name and shown without them: 'HR','SCOTT' becomes
  // (HR,SCOTT).
  oracle.SetSchemaToInclude("'HR','SCOTT'");
  TOracle12Schema oracle_schema;
  EXPECT_EQ(oracle.DisplayName() + " (HR,SCOTT)", SideInfoText(&oracle, &oracle_schema, hint));
  EXPECT_EQ("", hint);
  EXPECT_EQ(oracle.DisplayName(), SideInfoText(&oracle, nullptr, hint)) << "Oracle is told by its schema";

  TSnapshotConnection snapshot;
  TSQL2000Schema taken;
  // Created counts days from 30 December 1899, with the time of day as the fraction, so .5 is
  // midday. Only the day is shown.
  taken.Created = 46373.5; // 17 December 2026, midday
  // Formatted by the same locale the label uses, so the test does not depend on the machine's date
  // style.
  const QString day = QLocale().toString(QDate(2026, 12, 17), QLocale::ShortFormat);
  EXPECT_EQ(snapshot.DisplayName() + " (" + day.toStdString() + ")", SideInfoText(&snapshot, &taken, hint));
  EXPECT_EQ(snapshot.DisplayName(), SideInfoText(&snapshot, nullptr, hint));
}

TEST_F(SchemaCompareTabTest, AFailedLogSaveIsToldNamingTheFile) {
  Start();
  TfSchemaCompare* form = RunMySQLPair("LogSave");
  ASSERT_NE(nullptr, form);
  auto* results = dynamic_cast<TCompareResults*>(form->Project()->CompareResults());
  ASSERT_NE(nullptr, results);
  // The results take the list over, and "lines" is empty after the move. The one known line makes
  // the saved file predictable to the byte.
  auto lines = std::make_unique<TStringList>();
  lines->Add("line one");
  results->SetLogFile(std::move(lines));
  const fs::path good = fs::path(FProjects) / "compare.txt";
  EXPECT_TRUE(form->SaveLogTo(good.string()));
  // Each line ends in "\r\n" whatever the platform, the last one included.
  EXPECT_EQ("line one\r\n", ReadFile(good));
  // The folder does not exist, so the file cannot be created. The save must fail and not make the
  // folder.
  const fs::path bad = fs::path(FProjects) / "no-such-folder" / "compare.txt";
  // Clears earlier messages, so that a toast found below comes from the failed save.
  orv::test::CloseAllToasts();
  EXPECT_FALSE(form->SaveLogTo(bad.string()));
  bool told = false;
  // The path is looked for inside the text, so the wording around it may change.
  for (const std::string& text : orv::test::VisibleToastTexts())
    told = told || text.find(bad.string()) != std::string::npos;
  EXPECT_TRUE(told) << ::testing::PrintToString(orv::test::VisibleToastTexts());
}

TEST_F(SchemaCompareTabTest, TheDisplayShowsTheFocusedResultSideBySide) {
  Start();
  TfSchemaCompare* form = RunMySQLPair("Display");
  ASSERT_NE(nullptr, form);
  // A one-sided table: its missing side is named so, and MySQL offers no foreign key,
  // property or permission tab.
  const TResult* one_sided = nullptr;
  // Without a break the last matching row wins. Which one it is does not matter, as long as it is
  // a table with a source and no target.
  for (const auto& row : form->Rows().AllRows())
    if (row->CResult->Source() && !row->CResult->Target() && row->TypeImgID == 0)
      one_sided = row.get();
  ASSERT_NE(nullptr, one_sided) << "the example pair has a table only the source holds";
  form->SetNewFocusNode(one_sided);
  // Runs the delayed display now. Without this the checks below would still see the result that
  // was shown before.
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  TfCompareDisplay* display = form->Display();
  ASSERT_NE(nullptr, display);
  EXPECT_TRUE(display->isVisibleTo(form->Widget()));
  EXPECT_EQ("Target: Object not in database", display->TargetTitle());
  EXPECT_EQ(0, display->SourceTitle().rfind("Source: ", 0));
  EXPECT_EQ(TLocalCompareState::lcsSource, display->CompareState());
  const std::vector<std::string> tabs = display->VisibleTabs();
  // Looks for each name inside the tab's text and not for an equal text, so a caption that adds
  // something to the name is caught too.
  for (const char* hidden : {"Foreign Keys", "Properties", "Permissions"})
    for (const std::string& tab : tabs)
      EXPECT_EQ(std::string::npos, tab.find(hidden)) << tab;
  EXPECT_EQ("SQL", tabs.front());
  EXPECT_GT(display->Panel()->LeftText.size(), 0U) << "the source's definition is shown";
  // The missing side is left blank, so the source's text stands against nothing.
  EXPECT_TRUE(display->Panel()->RightText.empty());
  // A grid tab turns to the grids page; the text options leave the menu.
  display->SelectTab(dtColumns);
  EXPECT_EQ(1, display->PageIndex());
  EXPECT_FALSE(display->OptionAction("mShowDiffsOnly")->isVisible());
  display->SelectTab(dtSQL);
  EXPECT_EQ(0, display->PageIndex());
  // Differences-only is kept in the layout and opens the next result so.
  display->OptionAction("mShowDiffsOnly")->trigger();
  EXPECT_TRUE(form->Layout()->ShowDiffsOnly);
  EXPECT_TRUE(display->Panel()->IsHintVisible());
  EXPECT_EQ(display->Panel()->HintText(), "  Displaying differences only");
  // Moves to another result to show that the option is taken from the layout again and is not a
  // state of the result shown before.
  form->SetNewFocusNode(form->Rows().AllRows().front().get());
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  EXPECT_TRUE(display->Panel()->ShowOnlyDiffs);
}

TEST_F(SchemaCompareTabTest, ASQLServerPairShowsItsOwnersAndEveryTabOfATable) {
  const fs::path fixtures = orv::test::FixturesDir() / "ui" / "schema_compare";
  const std::string file = SaveProject("Sales", fixtures / "sqlserver_source.xml", fixtures / "sqlserver_target.xml");
  Start();
  TProjectListItem* entry = Entry("Sales", file);
  TfSchemaCompare* form = Run(entry);
  ASSERT_NE(nullptr, form);
  ASSERT_FALSE(form->IsPending()) << entry->AlertMsg;
  EXPECT_EQ(TItemStatus::psLoadDone, entry->ItemStatus) << entry->AlertMsg;
  // The owner columns, 1 on the source side and 5 on the target side, are the two that stay hidden
  // for a MySQL pair.
  EXPECT_FALSE(form->Tree()->isColumnHidden(1));
  EXPECT_FALSE(form->Tree()->isColumnHidden(5));
  // The information panel: each snapshot with the day it was taken, the project by name.
  const TSchema* source = form->Project()->SourceSchema();
  ASSERT_NE(nullptr, source);
  // Worked out like the label's own date: the cast drops the time of day, and the whole days are
  // added to 30 December 1899.
  const QString taken =
      QLocale().toString(QDate(1899, 12, 30).addDays(qint64(source->Created)), QLocale::ShortFormat);
  EXPECT_TRUE(form->SourceLabel()->toolTip().endsWith(" (" + taken + ")")) << form->SourceLabel()->toolTip().toStdString();
  EXPECT_TRUE(form->SourceLabel()->toolTip().startsWith(QString::fromStdString(
      form->Project()->SourceConnection()->DisplayName())));
  EXPECT_EQ("Schema Compare: Sales", form->ProjectLabel()->text().toStdString());
  // The counts of each kind with a leading blank; with differences the direction can be changed.
  const std::pair<const char*, const char*> counts[] = {{"iSum", " 4"}, {"iAdded", " 1"}, {"iDiff", " 1"}, {"iDelete", " 1"}};
  for (const auto& [name, text] : counts)
    EXPECT_EQ(text, form->Button(name)->text().toStdString()) << name;
  EXPECT_EQ("Change compare and scripting direction", form->Button("bDirection")->toolTip().toStdString());
  EXPECT_EQ(std::string::npos, form->Button("iDelete")->toolTip().toStdString().find("Don't forget"));
  const TResult* table = nullptr;
  for (const auto& row : form->Rows().AllRows())
    if (row->TypeImgID == 0 && row->ObjectStatus() == TObjectStatus::osModified)
      table = row.get();
  ASSERT_NE(nullptr, table);
  // The owner is stored apart from the name. The display joins the two, which is why its title is
  // checked below for "Source: dbo.".
  EXPECT_EQ("dbo", table->SourceOwner);
  form->SetNewFocusNode(table);
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  ASSERT_NE(nullptr, form->Display());
  const std::vector<std::string> tabs = form->Display()->VisibleTabs();
  EXPECT_EQ(8U, tabs.size()) << ::testing::PrintToString(tabs);
  EXPECT_EQ(0, form->Display()->SourceTitle().rfind("Source: dbo.", 0));
  // Every definition reads in the pair's own dialect, on both sides.
  for (const auto& row : form->Rows().AllRows())
    for (const bool from_target : {false, true}) {
      // The backtick is MySQL's quote for names, so a single one in a SQL Server definition shows
      // that the wrong dialect wrote it.
      const std::string text = form->ObjectDefinition(row->CResult, from_target);
      EXPECT_EQ(std::string::npos, text.find('`')) << row->SourceName << row->TargetName << "\n" << text;
    }
  // And again with the direction reversed.
  form->ChangeDirection();
  // Waits for both the command and the tab's waiting state to end, since the rows are read
  // straight afterwards.
  ASSERT_TRUE(PumpUntil([&] { return !form->CommandRunning() && !form->IsPending(); }));
  Pump();
  ASSERT_TRUE(entry->SwitchActive);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(form->Rows().AllRows().empty());
  for (const auto& row : form->Rows().AllRows())
    for (const bool from_target : {false, true}) {
      const std::string text = form->ObjectDefinition(row->CResult, from_target);
      EXPECT_EQ(std::string::npos, text.find('`')) << "reversed " << row->SourceName << row->TargetName << "\n" << text;
    }
}

/// Commands that are recorded and never run: the tab waits for an end the test gives.
class THeldPort : public TTabCommandPort {
public:
  // Notes the action and gives back no thread, so nothing runs and the form stays in the state it
  // took when it issued the command.
  std::shared_ptr<TActionThread> CmdEvent(int, TCUAction Action, const std::string&, TProjectType, TConnectSide,
                                          TControlCallback, TFlowControlCallback) override {
    Actions.push_back(Action);
    return nullptr;
  }
  std::shared_ptr<TActionThread> ReplayCmd(int, TCUAction Action, TBaseProject*, TConnectSide, TControlCallback,
                                           TFlowControlCallback) override {
    Actions.push_back(Action);
    return nullptr;
  }
  void ConnectCommand(TCUAction, const TObject*, TControlCallback) override {}
  std::vector<TCUAction> Actions;
};

// Compares the whole text, so a message that merely contains the wording does not count.
bool Toasted(const std::string& Text) {
  for (const std::string& shown : orv::test::VisibleToastTexts())
    if (shown == Text)
      return true;
  return false;
}

TEST_F(SchemaCompareTabTest, ScriptNeedsACheckedRowAndOpensTheScriptTabOnce) {
  Start();
  TProjectListItem* entry = nullptr;
  TfSchemaCompare* form = RunMySQLPair("Scripted", &entry);
  ASSERT_NE(nullptr, form);
  // Put in after the compare has run for real, so that it catches only the commands that follow.
  // The tabs hold a plain pointer to this local object, so it is taken out again at the end,
  // before it goes out of scope.
  THeldPort port;
  FMaster->Tabs()->SetCommandPort(&port);
  // 8 unchecks the rows and 7, used further down, checks them.
  form->CheckSelectedRows(8);
  orv::test::CloseAllToasts();
  form->Action("aScript")->trigger();
  EXPECT_TRUE(Toasted("Please select one or more objects to script")) << ::testing::PrintToString(orv::test::VisibleToastTexts());
  // The refused press must leave no lock behind, or the next press would be ignored.
  EXPECT_FALSE(form->NoSync());
  form->CheckSelectedRows(7);
  form->Action("aScript")->trigger();
  // From here until the script tab closes, the form holds back a second script.
  EXPECT_TRUE(form->NoSync());
  EXPECT_FALSE(form->Action("aScript")->isEnabled());
  EXPECT_FALSE(form->Action("aSingleScript")->isEnabled());
  int script_tabs = 0;
  for (TTabItem* tab : FMaster->Tabs()->Tabs())
    if (tab->TabType == TTabType::ttScript) {
      ++script_tabs;
      EXPECT_EQ("Script Scripted", tab->TabCaption);
    }
  EXPECT_EQ(1, script_tabs);
  EXPECT_EQ(std::vector<TCUAction>{TCUAction::taMakeScript}, port.Actions);
  // A second press while the script tab is open opens no other.
  form->Script();
  script_tabs = 0;
  for (TTabItem* tab : FMaster->Tabs()->Tabs())
    script_tabs += tab->TabType == TTabType::ttScript;
  EXPECT_EQ(1, script_tabs);
  // The script tab closing without a run gives the Script action back.
  form->SyncTabClosed(false, false, false);
  EXPECT_FALSE(form->NoSync());
  EXPECT_TRUE(form->Action("aScript")->isEnabled());
  FMaster->Tabs()->SetCommandPort(nullptr);
}

// Script Single opens the script tab for this tab and keeps itself enabled; it always shows its
// script, and without a checked row it is refused as Script is.
TEST_F(SchemaCompareTabTest, ASingleScriptOpensTheScriptTabAndStaysOffered) {
  Start();
  FManager->Preferences()->GeneralSettings()->AllowSingleFeature = true;
  TProjectListItem* entry = nullptr;
  TfSchemaCompare* form = RunMySQLPair("Single", &entry);
  ASSERT_NE(nullptr, form);
  THeldPort port;
  FMaster->Tabs()->SetCommandPort(&port);
  // Starts from "never", so that the change to "always" can be seen. The change is made even when
  // the script is refused for want of a checked row.
  entry->ScriptDisplay = TScriptDisplay::sdNever;
  form->CheckSelectedRows(8);
  orv::test::CloseAllToasts();
  form->Action("aSingleScript")->trigger();
  EXPECT_TRUE(Toasted("Please select one or more objects to script"));
  EXPECT_EQ(TScriptDisplay::sdAlways, entry->ScriptDisplay);
  EXPECT_FALSE(form->NoSync());
  EXPECT_TRUE(port.Actions.empty());

  form->CheckSelectedRows(7);
  // Set to true beforehand, because the script run has to clear it.
  entry->Updated = true;
  form->Action("aSingleScript")->trigger();
  EXPECT_TRUE(entry->AsSingleScript);
  EXPECT_FALSE(entry->Updated);
  EXPECT_TRUE(form->NoSync());
  EXPECT_FALSE(form->Action("aScript")->isEnabled());
  EXPECT_TRUE(form->Action("aSingleScript")->isEnabled()) << "Single stays offered after Single";
  EXPECT_EQ(std::vector<TCUAction>{TCUAction::taMakeScript}, port.Actions);
  int script_tabs = 0;
  for (TTabItem* tab : FMaster->Tabs()->Tabs())
    script_tabs += tab->TabType == TTabType::ttScript;
  EXPECT_EQ(1, script_tabs);
  // Script afterwards is a whole script again.
  form->SyncTabClosed(false, false, false);
  // The flag from the single script is still on the entry, so Script must reset it and not merely
  // leave it alone.
  form->Action("aScript")->trigger();
  EXPECT_FALSE(entry->AsSingleScript);
  FMaster->Tabs()->SetCommandPort(nullptr);
}

TEST_F(SchemaCompareTabTest, OneCommandAtATime) {
  Start();
  TProjectListItem* entry = nullptr;
  TfSchemaCompare* form = RunMySQLPair("OneAtATime", &entry);
  ASSERT_NE(nullptr, form);
  THeldPort port;
  FMaster->Tabs()->SetCommandPort(&port);
  // The switch runs: nothing else may start on the project meanwhile.
  form->ChangeDirection();
  ASSERT_EQ(std::vector<TCUAction>{TCUAction::taSwitch}, port.Actions);
  for (const char* name : {"aRefresh", "aScript", "aSingleScript", "aSnapshot", "aPrint", "aDirection"})
    EXPECT_FALSE(form->Action(name)->isEnabled()) << name;
  // These go past the disabled actions straight to the methods, each of which has to refuse by
  // itself while a command runs.
  form->Refresh();
  form->ChangeDirection();
  form->DoSync(TSyncOnComp::socNone);
  EXPECT_EQ(std::vector<TCUAction>{TCUAction::taSwitch}, port.Actions) << "no second command";
  // The switch fails: the entry's direction is what it was before the request.
  EXPECT_TRUE(entry->SwitchActive);
  TCommandData data = std::string("Schema compare failed with internal error");
  bool cancel = false;
  // Delivers the failure as the command's thread would, with the error text as its data.
  form->ThreadDone(0, TCUAction::taSwitch, TConnectSide::csiBoth, data, form->Project(), TStatusResult::srCmdFail,
                   cancel);
  EXPECT_FALSE(entry->SwitchActive);
  FMaster->Tabs()->SetCommandPort(nullptr);
}

TEST_F(SchemaCompareTabTest, ASnapshotEndOnlyToastsAndNeverEndsAnotherWait) {
  Start();
  TfSchemaCompare* form = RunMySQLPair("Snap");
  ASSERT_NE(nullptr, form);
  form->Pending(true); // a refresh waits
  orv::test::CloseAllToasts();
  TCommandData data;
  bool cancel = false;
  // The end of a snapshot arrives through the same ThreadDone as the end of a compare. The action
  // tells them apart, and the side passed in decides that the toast says "Target".
  form->ThreadDone(-1, TCUAction::taSaveSnapshot, TConnectSide::csiTarget, data, form->Project(),
                   TStatusResult::srCmdSuccess, cancel);
  EXPECT_TRUE(Toasted("Target Snapshot saved"));
  EXPECT_TRUE(form->IsPending()) << "the refresh still waits";
  EXPECT_EQ("Waiting for compare...", form->WaitText());
  EXPECT_FALSE(form->Action("aRefresh")->isEnabled());
}

TEST_F(SchemaCompareTabTest, TheSwitchedDirectionShowsItselfAndClosingRestoresTheEntry) {
  Start();
  TProjectListItem* entry = nullptr;
  TfSchemaCompare* form = RunMySQLPair("Switched", &entry);
  ASSERT_NE(nullptr, form);
  // Both values are the opposite of what the switch sets, so the change and the later return can
  // each be seen.
  entry->AutoRefresh = true;
  entry->PreventOnComp = false;
  const int total = form->Total();
  form->ChangeDirection();
  ASSERT_TRUE(PumpUntil([&] { return !form->CommandRunning(); }));
  Pump();
  EXPECT_TRUE(entry->SwitchActive);
  EXPECT_EQ(total, form->Total());
  // Columns keep their positions and trade their names: column 1, a source column before, now
  // reads as target, and column 6 as source.
  EXPECT_EQ("Target Owner", form->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  EXPECT_EQ("Source Name", form->Model()->headerData(6, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  EXPECT_TRUE(form->WarnSwitchVisible());
  EXPECT_EQ("Updating Source: generated scripts will change the original source database", form->WarnSwitchText());
  EXPECT_TRUE(entry->PreventOnComp);
  EXPECT_FALSE(entry->AutoRefresh);
  orv::test::CloseAllToasts();
  // Called directly because the action is disabled, as the check after the next one shows. The
  // method must give its reason in a toast.
  form->SingleScript();
  EXPECT_TRUE(Toasted("Single object scripting is currently blocked in switched mode"));
  EXPECT_FALSE(form->Action("aSingleScript")->isEnabled());
  // The display names the sides the other way round.
  ASSERT_NE(nullptr, form->Display());
  form->SetNewFocusNode(form->Rows().AllRows().front().get());
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  EXPECT_EQ(0, form->Display()->SourceTitle().rfind("Target: ", 0));
  // The form is asked first and closed after, as the window does it. Closing puts the entry's
  // settings back, so only the entry is looked at from here on.
  ASSERT_TRUE(form->CloseQuery());
  form->Close();
  EXPECT_TRUE(entry->AutoRefresh);
  EXPECT_FALSE(entry->PreventOnComp);
  EXPECT_FALSE(entry->SwitchActive);
}

// "Keep switch in session": a direction switched in one tab of the entry outlives that tab, and
// the next tab of the entry compares the reversed way again; without it a new tab compares the
// normal way.
TEST_F(SchemaCompareTabTest, AKeptSwitchComesBackInTheNextTabOfTheEntry) {
  Start();
  // Two passes through the same steps, with the preference set before the tab opens. Each pass has
  // an entry of its own, so a switch kept by the first cannot reach the second.
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept" : "not kept");
    FManager->Preferences()->GeneralSettings()->KeepSwitchState = keep;
    TProjectListItem* entry = nullptr;
    TfSchemaCompare* form = RunMySQLPair(keep ? "Kept" : "NotKept", &entry);
    ASSERT_NE(nullptr, form);
    entry->AutoRefresh = true;
    entry->PreventOnComp = false;
    form->ChangeDirection();
    ASSERT_TRUE(PumpUntil([&] { return !form->CommandRunning(); }));
    Pump();
    ASSERT_TRUE(entry->SwitchActive);
    CloseTabOf(entry);
    // The one value that depends on the preference: it stays true when the switch is kept and
    // returns to false when it is not.
    EXPECT_EQ(keep, entry->SwitchActive);
    EXPECT_TRUE(entry->AutoRefresh) << "the entry's own settings come back with the tab";
    EXPECT_FALSE(entry->PreventOnComp);
    TfSchemaCompare* again = Run(entry);
    ASSERT_NE(nullptr, again);
    // Run() waits just for the pending state to end. A kept switch can still be running as a
    // command after that, and the headers are right only once it is done.
    ASSERT_TRUE(PumpUntil([&] { return !again->CommandRunning(); }));
    Pump();
    EXPECT_EQ(keep, entry->SwitchActive);
    EXPECT_EQ(keep, again->WarnSwitchVisible());
    EXPECT_EQ(keep ? "Target Owner" : "Source Owner",
              again->Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    // The entry was given back its own false when the first tab closed, so true here was set anew
    // by the second tab's switch.
    EXPECT_EQ(keep, entry->PreventOnComp) << "a reversed comparison runs no On Completion steps";
    // The tab is closed before the next pass changes the preference.
    CloseTabOf(entry);
  }
}

} // namespace
} // namespace orv::ui
