// The schema compare tab's display options, alerts and information panel: the texts without a
// display as tables, then the panels in the tab over a SQL Server snapshot pair.

#include "app/tab_model.h"
#include "core/log_file.h"
#include "project/layouts.h"
#include "ui/schema/display_options.h"
#include "ui/schema/compare_display.h"
#include "ui/schema/info_panel.h"
#include "ui/schema/layout_text.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/results_view.h"
#include "ui/theme/color_list.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/qt_colors.h"
#include "ui/dialogs/alerts_panel.h"
#include "ui/widgets/tab_bar.h"

#include "compare_tab_fixture.h"

#include <QtCore/QEvent>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace orv {
namespace {

// Both hints of a kind are checked together. The second argument picks the side, false for the
// source and true for the target, so ctOracle has to give "Oracle Source" and then "Oracle
// Target". A hint with the right kind but the wrong side fails too.
TEST(CompareInfoPanelTest, SideIconHintsByConnectionKind) {
  const struct {
    TConnectType Kind;
    const char* Source;
    const char* Target;
  } cases[] = {
      {TConnectType::ctSQLServer, "SQL Server Source", "SQL Server Target"},
      {TConnectType::ctOracle, "Oracle Source", "Oracle Target"},
      {TConnectType::ctMySQL, "MySQL Source", "MySQL Target"},
      {TConnectType::ctSnapshot, "Snapshot Source", "Snapshot Target"},
      {TConnectType::ctPostgres, "PostgreSQL Source", "PostgreSQL Target"},
      {TConnectType::ctBackup, "Backup Source", "Backup Target"},
      {TConnectType::ctFolder, "Folder Source", "Folder Target"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SideIconHint(c.Kind, false), c.Source);
    EXPECT_EQ(SideIconHint(c.Kind, true), c.Target);
  }
}

// The cases fix the order in which the note is decided. Without rows it is empty whatever the
// counts say, as with 3 of 10. A selection filter then gives its fixed text, even with 0 filtered.
// After that the count decides: 0 is silent, 1 takes the singular, 2 the plural, and 10 of 10 gets
// a sentence of its own in place of a number.
TEST(CompareInfoPanelTest, FilterNoteAndPanelHeight) {
  using A = TFilterAction;
  const struct {
    bool HasRows;
    int Filtered, Total;
    A Action;
    const char* Note;
  } cases[] = {
      {false, 3, 10, A::faExclude, ""},
      {true, 0, 10, A::faExclude, ""},
      {true, 0, 10, A::faSelection, "Filters set to change selection"},
      {true, 4, 10, A::faSelection, "Filters set to change selection"},
      {true, 1, 10, A::faInclude, "1 object filtered from results"},
      {true, 2, 10, A::faExclude, "2 objects filtered from results"},
      {true, 10, 10, A::faExclude, "Everything has been filtered out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Note);
    EXPECT_EQ(FilterNoteText(c.HasRows, c.Filtered, c.Total, c.Action), c.Note);
  }
  // Both flags give 55, the second alone 40 and neither 28. The live panel has to reach the same
  // three heights in TheInformationPanelGrowsForTheLockAndTheSwitchedWarning, so a changed height
  // has to be changed in both tests.
  EXPECT_EQ(InfoPanelHeight(true, true), 55);
  EXPECT_EQ(InfoPanelHeight(false, true), 40);
  EXPECT_EQ(InfoPanelHeight(false, false), 28);
}

} // namespace
} // namespace orv

namespace orv::ui {
namespace {

// The class adds nothing to the shared fixture. It is there because TEST_F takes the suite's name
// from its class, and GoogleTest builds a fresh fixture object for each test, so members changed
// in one test do not reach the next.
class SchemaComparePanelsTest : public test::TCompareTabFixture {};

// The action works as a toggle: the first trigger drops the panel and the last one hides it. In
// between, the test works the panel's own boxes and looks for the effect in the form's layout and
// model, not in the boxes alone.
TEST_F(SchemaComparePanelsTest, CtrlDDropsTheDisplayOptionsWhichRegroupSortAndKeepTheLayout) {
  TfSchemaCompare* form = RunPair("Display", SqlPair(false), SqlPair(true));
  // An ASSERT, because the rest of the test dereferences the form. A run that gave no tab ends
  // this one test here instead of bringing down the whole program.
  ASSERT_NE(form, nullptr);
  QAction* display = form->Action("aDisplay");
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
  EXPECT_TRUE(form->Button("bDisplayOptions")->isVisible());
  display->trigger();
  EXPECT_TRUE(form->DisplayOptionsDropped());
  TCompareDisplayOptions* options = form->DisplayOptions();
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->height(), TCompareDisplayOptions::kHeight);
  // The box's index is compared with the enum's value directly, so the entries of cbGroup have to
  // stay in the order of TGroupStyle. Index 2 below stands for gsDifferences by the same rule.
  EXPECT_EQ(options->cbGroup->currentIndex(), static_cast<int>(form->Layout()->GroupStyle));
  EXPECT_EQ(options->cbSort->count(), 10);
  EXPECT_FALSE(options->bNewStyle->isVisible());

  // By Difference: four group rows at most, the layout keeps the grouping.
  options->cbGroup->setCurrentIndex(2);
  // QComboBox emits activated when a user picks an entry, not when setCurrentIndex is called, so
  // the test sends the signal itself after moving the index.
  emit options->cbGroup->activated(2);
  EXPECT_EQ(form->Layout()->GroupStyle, TGroupStyle::gsDifferences);
  ASSERT_GT(form->Model()->rowCount(), 0);
  EXPECT_TRUE(form->Model()->IsGroupRow(form->Model()->index(0, 0)));

  // Source Name descending: stored as a negative key, the panel shows it back.
  options->cbSort->setCurrentIndex(3);
  options->cbDesc->setChecked(true);
  // setChecked emits toggled but not clicked, hence the signal by hand. No activated was sent for
  // cbSort, yet its index has to be part of the result, so the handler has to read both boxes:
  // index 3 becomes key 4, and the descending box turns it into -4.
  emit options->cbDesc->clicked(true);
  EXPECT_EQ(form->Layout()->ResultsSort, -4);
  form->Layout()->SaveSort = true;
  // This is the way back: SetDisplayGroup refills the panel from the layout for group 2, and the
  // stored -4 has to split again into index 3 and a ticked descending box.
  options->SetDisplayGroup(2, form->Layout());
  EXPECT_EQ(options->cbSort->currentIndex(), 3);
  EXPECT_TRUE(options->cbDesc->isChecked());

  // The date column follows its box.
  options->cbShowModDate->setChecked(true);
  // The flag exists twice, in the layout and in the model. Both have to move with the box, or the
  // tree and the stored layout would disagree about the column.
  EXPECT_TRUE(form->Layout()->ShowModDate);
  EXPECT_TRUE(form->Model()->ShowModDate);

  // Ctrl+D again hides the panel.
  display->trigger();
  EXPECT_FALSE(form->DisplayOptionsDropped());
}

// Two buttons are tried in turn. Saving has to write the columns although Auto Save is off, and
// resetting has to empty the column lists again and drop the marks of manual sizing.
TEST_F(SchemaComparePanelsTest, SaveDisplayLayoutWritesTheColumnsOnceAndResetClearsThem) {
  TfSchemaCompare* form = RunPair("Layout", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  form->PMSelected(); // the tab was selected: layout saving is on
  TCompareLayout* layout = form->Layout();
  // Auto Save goes off and the order and widths are emptied first, so whatever the lists hold
  // after the click was written by that click.
  layout->AutoSave = false;
  layout->ColumnsOrder.clear();
  layout->ColumnsWidths.clear();
  form->ToggleDisplayOptions();
  TCompareDisplayOptions* options = form->DisplayOptions();
  EXPECT_FALSE(options->cbAutoSave->isChecked());
  // One press is one save. If Auto Save stayed on afterwards, a single press would turn into
  // saving the user did not ask for, so both the layout's flag and its box are checked again
  // below.
  options->bSaveLayout->click();
  EXPECT_EQ(layout->ColumnsOrder.size(), 7u) << "the columns were written";
  EXPECT_FALSE(layout->ColumnsWidths.empty());
  EXPECT_FALSE(layout->AutoSave) << "Auto Save is back as it was";
  EXPECT_FALSE(options->cbAutoSave->isChecked());

  // Both marks are set by hand so that the reset has something to clear. Otherwise the checks
  // after it could pass on values that were false all along.
  layout->ManualColumnsSz = true;
  layout->ManualVSplit = true;
  options->bReset->click();
  EXPECT_FALSE(layout->ManualColumnsSz);
  EXPECT_FALSE(layout->ManualVSplit);
  EXPECT_TRUE(layout->ColumnsOrder.empty());
  EXPECT_TRUE(layout->ColumnsAlign.empty());
  EXPECT_TRUE(layout->ColumnsWidths.empty());
  // The tree itself is looked at as well as the layout: emptied column lists must not leave the
  // owner column hidden.
  EXPECT_FALSE(form->Tree()->isColumnHidden(1)) << "SQL Server shows its owners";

  // Auto Save through its box reaches the layout.
  options->cbAutoSave->setChecked(true);
  EXPECT_TRUE(layout->AutoSave);
}

// The filter is set in RunPair's callback, which gets the project to change. The test then follows
// the alert from the row in the tree, through the button that drops and hides the panel, to a
// second load.
TEST_F(SchemaComparePanelsTest, AProjectWithALoadFilterShowsItsAlertUnderTheAlertsButton) {
  TfSchemaCompare* form = RunPair("Alerts", SqlPair(false), SqlPair(true), [](TSchemaCompareProject& Project) {
    Project.SetObjectLoadFilter("{Nothing}");
  });
  ASSERT_NE(form, nullptr);
  QToolButton* alerts = form->Button("bAlerts");
  ASSERT_NE(alerts, nullptr);
  EXPECT_TRUE(alerts->isVisible());
  EXPECT_EQ(alerts->toolTip().toStdString(), "Display alerts relating to the load or schema compare");
  ASSERT_NE(form->Alerts(), nullptr);
  // This pointer is used again after the refresh, so the alerts panel and its tree have to survive
  // a reload and only their rows be filled anew.
  TAlertTree* rows = form->Alerts()->vtAlerts;
  // The tree may hold other alerts too, so the rows are searched for a part of the text instead of
  // being compared by position or number.
  bool found = false;
  for (int i = 0; i < rows->topLevelItemCount(); ++i)
    found = found || rows->topLevelItem(i)->text(0).contains("This project has filters applied to schema load");
  EXPECT_TRUE(found);
  EXPECT_GE(form->Alerts()->Warning(), 1) << "a level-3 alert counts as a warning";
  alerts->click();
  EXPECT_TRUE(form->Alerts()->dpAlerts->isVisible());
  alerts->click();
  EXPECT_FALSE(form->Alerts()->dpAlerts->isVisible());

  // A refresh loads the alerts again without doubling the filter's alert.
  form->Refresh();
  // The wait has to succeed before anything is counted. Counting while the reload still runs could
  // find the rows of the first load and prove nothing about the second.
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  // A number is needed here and not a found flag as above: an alert added twice would still be
  // found, but it makes the count 2.
  int copies = 0;
  for (int i = 0; i < rows->topLevelItemCount(); ++i)
    copies += rows->topLevelItem(i)->text(0).contains("This project has filters applied to schema load") ? 1 : 0;
  EXPECT_EQ(copies, 1);
}

TEST_F(SchemaComparePanelsTest, TheToolBarsCaptionsFollowTheTabsWidth) {
  TfSchemaCompare* form = RunPair("Narrow", SqlPair(false), SqlPair(true), [](TSchemaCompareProject& Project) {
    // The filter's only use here is to bring up an alert, since without one bAlerts stays hidden
    // and there would be no caption to follow.
    Project.SetObjectLoadFilter("{Nothing}");
  });
  ASSERT_NE(form, nullptr);
  QToolButton* alerts = form->Button("bAlerts");
  QToolButton* depend = form->Button("bIgnoreDep");
  ASSERT_TRUE(alerts && depend);
  ASSERT_TRUE(alerts->isVisible());
  ASSERT_FALSE(form->Button("bLog")->isVisible()) << "the widths below are those with one of Alerts and Log";
  ASSERT_FALSE(alerts->icon().isNull()) << "Alerts has a picture to fall back on";
  // The Depend pair keeps its captions (it has no pictures): in the compact state it stacks.
  QBoxLayout* pair = nullptr;
  // A widget does not tell which layout holds it, so the layouts under the form are asked in turn.
  // indexOf looks at a layout's direct items and gives -1 for a widget that is not among them, so
  // the one kept is the box that holds bIgnoreDep itself and not an outer one.
  for (QBoxLayout* box : form->Widget()->findChildren<QBoxLayout*>())
    if (box->indexOf(depend) >= 0)
      pair = box;
  ASSERT_NE(pair, nullptr);
  struct TCase {
    int Width;
    bool Compact, AlertsCaption;
  };
  // Below 1038 px the tool bar is compact; below 910 px Alerts loses its caption too.
  const TCase cases[] = {{1100, false, true}, {1000, true, true}, {900, true, false}};
  // The three widths lie on either side of the two limits. 1100 is above both, 1000 is under 1038
  // but over 910, so the pair stacks while Alerts keeps its caption, and 900 is under both, so the
  // caption goes too.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Width);
    form->Widget()->resize(c.Width, form->Widget()->height());
    // Called directly after the resize, so the states belong to the new width when they are
    // checked, without waiting for the event loop.
    form->SetToolStates();
    EXPECT_EQ(pair->direction() == QBoxLayout::TopToBottom, c.Compact);
    EXPECT_EQ(alerts->toolButtonStyle() != Qt::ToolButtonIconOnly, c.AlertsCaption);
  }
}

TEST_F(SchemaComparePanelsTest, WithoutAlertsTheButtonStaysHiddenAndTheSideIconsNameTheirKinds) {
  TfSchemaCompare* form = RunPair("Quiet", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->Button("bAlerts")->isVisible());
  // The alerts panel does not exist while there is nothing to show, so code that uses Alerts() has
  // to expect null.
  EXPECT_EQ(form->Alerts(), nullptr);
  auto* source = form->Widget()->findChild<QLabel*>("iSource");
  auto* target = form->Widget()->findChild<QLabel*>("iTarget");
  ASSERT_NE(source, nullptr);
  ASSERT_NE(target, nullptr);
  // The pair holds SQL Server schemas, yet the hint says Snapshot: it names the kind of connection
  // the side was read through, as in the ctSnapshot row of the hint table.
  EXPECT_EQ(source->toolTip().toStdString(), "Snapshot Source");
  EXPECT_EQ(target->toolTip().toStdString(), "Snapshot Target");
  // For an excluding filter FilterNoteText would turn a count of 3 into "3 objects filtered from
  // results". With an empty filter list the count must not get that far.
  form->SetFilterNote(3);
  EXPECT_EQ(form->FilterNote(), "") << "an empty filter list has nothing to say";
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The argument of LockForOmComp is the state the tools get: false locks them and true releases
// them. The test walks the same list of buttons in both states and tries the keyboard as well,
// because Space in the tree changes checks without going through any button.
TEST_F(SchemaComparePanelsTest, TheOnCompletionLockTakesEveryToolThatChangesTheResults) {
  TfSchemaCompare* form = RunPair("Locked", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  const char* const tools[] = {"bPrint", "bSnapshot", "bEditProject", "bIgnoreDep", "bAllowDrops", "bCheck",
                               "bUnCheck", "bDisplayOptions", "iSum", "iDelete", "iDiff", "iAdded", "bDirection"};
  form->LockForOmComp(false);
  for (const char* name : tools) {
    ASSERT_NE(form->Button(name), nullptr) << name;
    EXPECT_FALSE(form->Button(name)->isEnabled()) << name;
  }
  EXPECT_TRUE(form->DispOnComp());
  // While the steps run the checks stay as they are: Space on a differing row changes nothing.
  const TResult* differing = nullptr;
  // Any row that can be checked will do, so the loop does not stop at the first and simply keeps
  // the last one it meets.
  for (const auto& row : form->Rows().AllRows())
    if (row->CanCheck())
      differing = row.get();
  ASSERT_NE(differing, nullptr);
  // Space acts on the current row, so the row is made current first. It stays current for the
  // second key press after the release, which makes the two presses comparable.
  form->Tree()->setCurrentIndex(form->Model()->IndexOf(differing));
  // This one number serves both checks: the total has to equal it while locked and differ from it
  // once released.
  const int checked = form->CurrentTotalSelected();
  QTest::keyClick(form->Tree(), Qt::Key_Space);
  EXPECT_EQ(form->CurrentTotalSelected(), checked) << "no check while On Completion runs";
  form->LockForOmComp(true);
  for (const char* name : tools)
    EXPECT_TRUE(form->Button(name)->isEnabled()) << name;
  EXPECT_FALSE(form->DispOnComp());
  QTest::keyClick(form->Tree(), Qt::Key_Space);
  // Whether the total goes up or down depends on how the row was checked at the start, so only a
  // difference is asked for.
  EXPECT_NE(form->CurrentTotalSelected(), checked) << "released, Space toggles the row again";
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The panel is taken through its states in order: 28 at rest, 40 while locked, 28 again once
// released, and 55 after the direction is switched. The return to 28 matters, as it shows that the
// lock's height does not stay behind.
TEST_F(SchemaComparePanelsTest, TheInformationPanelGrowsForTheLockAndTheSwitchedWarning) {
  TfSchemaCompare* form = RunPair("Heights", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  auto* info = form->Widget()->findChild<QWidget*>("gpInfo");
  auto* warn = form->Widget()->findChild<QLabel*>("ISWarn");
  ASSERT_NE(info, nullptr);
  ASSERT_NE(warn, nullptr);
  EXPECT_EQ(info->height(), 28);
  form->LockForOmComp(false);
  EXPECT_EQ(info->height(), 40);
  form->LockForOmComp(true);
  EXPECT_EQ(info->height(), 28);
  // isVisibleTo asks whether the label would show if the form did, so the answer does not depend
  // on the window being on the screen.
  EXPECT_FALSE(warn->isVisibleTo(form->Widget()));
  form->ChangeDirection();
  // Both conditions are needed: the switch can run a command and also leave the project reloading,
  // and the height is settled only when neither is going on.
  ASSERT_TRUE(PumpUntil([&] { return !form->CommandRunning() && !form->IsPending(); }));
  Pump();
  EXPECT_EQ(info->height(), 55) << "the warning has a row of its own";
  EXPECT_TRUE(warn->isVisibleTo(form->Widget()));
  EXPECT_TRUE(form->WarnSwitchVisible());
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaComparePanelsTest, TheTreeTakesTheColourLayoutsGridColours) {
  // The colour list is set for the whole program and has to be in place before RunPair builds the
  // form, since the tree's palette is checked without any later change of look.
  SetColorList(MakeStartColorList(FProjects));
  TfSchemaCompare* form = RunPair("Colours", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  const QColor normal = ToQColor(ColorList()->BGColor("Grid", "Normal"));
  EXPECT_EQ(form->Tree()->palette().color(QPalette::Base), normal);
  EXPECT_EQ(form->Tree()->palette().color(QPalette::Text), ToQColor(ColorList()->FGColor("Grid", "Normal")));
  const QColor focus = ToQColor(ColorList()->BGColor("Grid", "Focus"));
  // This guards the next check. If the layout's focus colour happened to equal the application's
  // own highlight, the tree would pass without having taken anything from the layout.
  EXPECT_NE(focus, QApplication::palette().color(QPalette::Highlight)) << "the layout's own selection colour";
  EXPECT_EQ(form->Tree()->palette().color(QPalette::Highlight), focus);
  auto* results = form->Widget()->findChild<QWidget*>("pResults");
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->palette().color(QPalette::Window), normal) << "the panel around the tree takes its background";
  // The window goes first and the list after it, so no widget is left that could still ask for a
  // colour. Clearing the list keeps it from reaching the next test.
  FMaster.reset();
  SetColorList(nullptr);
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaComparePanelsTest, ANewLookReachesTheInformationPanelAndTheTree) {
  SetColorList(MakeStartColorList(FProjects));
  TfSchemaCompare* form = RunPair("Looks", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  // Palette and style belong to the application, not to the form, so both are remembered before
  // they are changed and put back at the end for the tests that follow.
  const QPalette before = QApplication::palette();
  QPalette other = before;
  other.setColor(QPalette::WindowText, QColor("#EEEEEE"));
  other.setColor(QPalette::Window, QColor("#202020"));
  QApplication::setPalette(other);
  Pump();
  auto* project = form->Widget()->findChild<QLabel*>("lProject");
  ASSERT_NE(project, nullptr);
  // A label given fixed colours by an earlier look would not follow the application's palette. The
  // header is checked in the same way for its background.
  EXPECT_EQ(project->palette().color(QPalette::WindowText), QColor("#EEEEEE"))
      << "the panels around the tree keep nothing of the last look";
  EXPECT_EQ(form->Tree()->header()->palette().color(QPalette::Window), QColor("#202020"));
  QApplication::setPalette(before);
  Pump();
  // The side labels take the direction colours of the look chosen.
  auto* source = form->Widget()->findChild<QLabel*>("lSource");
  ASSERT_NE(source, nullptr);
  // The On Completion note, shown while the steps run, keeps a red that reads on each look.
  auto* doing = form->Widget()->findChild<QLabel*>("lDoingOC");
  ASSERT_NE(doing, nullptr);
  form->LockForOmComp(false);
  // The name can be empty, in which case kSystemStyleName is applied at the end instead.
  const std::string style = ActiveStyleName();
  ASSERT_TRUE(ApplyStyle(kFusionDarkStyleName));
  Pump();
  EXPECT_TRUE(source->styleSheet().contains("#96D696")) << "the dark look's source colour: " << source->styleSheet().toStdString();
  EXPECT_TRUE(doing->styleSheet().contains("#FF7A7A")) << doing->styleSheet().toStdString();
  // The light look comes after the dark one on purpose: the labels have to replace the colours
  // they have just been given, not merely start with the right ones.
  ASSERT_TRUE(ApplyStyle(kFusionLightStyleName));
  Pump();
  EXPECT_TRUE(source->styleSheet().contains("#006600")) << "the light look's again: " << source->styleSheet().toStdString();
  EXPECT_TRUE(doing->styleSheet().contains("#C00000")) << doing->styleSheet().toStdString();
  form->LockForOmComp(true);
  ApplyStyle(style.empty() ? kSystemStyleName : style);
  Pump();
  FMaster.reset();
  SetColorList(nullptr);
}

} // namespace
} // namespace orv::ui

namespace orv {
namespace {

// The text has one digit per tab, with the tab's ID as the place and its position as the digit:
// {1, 2, 0, 3} gives "1203". Writing stops at the first position that is not a single digit, so
// {2, -1, 0} gives "2" and {3, 12, 1} gives "3". What follows is dropped and not skipped, because
// a gap would shift the later tabs to wrong IDs.
TEST(CompareLayoutTextTest, TabsOrderHoldsEachTabsPositionByItsID) {
  const struct {
    std::vector<int> Positions;
    const char* Text;
  } cases[] = {
      {{0, 1, 2, 3, 4, 5, 6, 7}, "01234567"},
      {{1, 2, 0, 3}, "1203"},
      {{2, -1, 0}, "2"},
      {{3, 12, 1}, "3"},
      {{}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(TabsOrderText(c.Positions), c.Text);
  }
}

} // namespace
} // namespace orv

namespace orv::ui {
namespace {

// A cycle shows a mix-up that a swap would hide. Were the text written by position instead of by
// tab, "12034567" would come back as "20134567", whereas a swap reads the same both ways.
TEST_F(SchemaComparePanelsTest, TheDisplaysTabOrderIsSavedAsItWasRestored) {
  TfSchemaCompare* form = RunPair("Tabs", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  form->PMSelected();
  TCompareLayout* layout = form->Layout();
  // Tab 0 at position 1, tab 1 at 2, tab 2 at 0: a cycle, not a swap.
  layout->TabsOrder = "12034567";
  layout->AutoSave = false;
  const TResult* table = nullptr;
  for (const auto& row : form->Rows().AllRows())
    if (row->TypeImgID == 0 && row->ObjectStatus() == TObjectStatus::osModified)
      table = row.get();
  ASSERT_NE(table, nullptr);
  form->SetNewFocusNode(table);
  // The timer's signal is raised by name, and the direct connection runs its handlers before the
  // call returns. The display for the focused row is therefore there on the next line without
  // waiting for the timer.
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  ASSERT_NE(form->Display(), nullptr);
  TLTabBar* bar = form->Display()->TabBar();
  ASSERT_NE(bar, nullptr);
  // The third digit of the stored text is 0, so tab 2 has to stand first.
  EXPECT_EQ(bar->IndexOf(form->Display()->GetTabItem(2)), 0) << "the stored order was applied";
  // Emptied after it was applied, so the text found below can only come from the save.
  layout->TabsOrder.clear();
  form->ToggleDisplayOptions();
  form->DisplayOptions()->bSaveLayout->click();
  EXPECT_EQ(layout->TabsOrder, "12034567");
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The tab's layout is changed, made the default, and then looked for in two places: under the
// default's own ID and in the layout handed to a project the list has not met.
TEST_F(SchemaComparePanelsTest, SaveAsDefaultMakesTheTabsLayoutTheOneNewProjectsStartWith) {
  TfSchemaCompare* form = RunPair("Default", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  TSystemLayoutCfg* system = FMaster->ProjectFiles()->SysLayout();
  ASSERT_NE(system, nullptr);
  TCompareLayouts* layouts = system->CompareLayoutsList();
  ASSERT_NE(layouts, nullptr);
  // The pointers are compared, not the contents: changes made through the form have to land in the
  // list's own object, not in a copy.
  ASSERT_EQ(form->Layout(), layouts->FindLayout(FEntry->ID)) << "the tab works on the entry's own layout";
  form->ChangeGroupStyle(2);
  form->Layout()->ResultsSort = -4;
  form->ToggleDisplayOptions();
  form->DisplayOptions()->bMakeDefault->click();
  const TCompareLayout* def = layouts->FindLayout(kDefaultLayoutID);
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->GroupStyle, TGroupStyle::gsDifferences);
  EXPECT_EQ(def->ResultsSort, -4);
  // The ID lies 1000 above the entry's, out of reach of the one project in this test, so the
  // layout has to be made anew and take its values from the default.
  TCompareLayout* fresh = layouts->GetProjectLayout(FEntry->ID + 1000);
  EXPECT_EQ(fresh->GroupStyle, TGroupStyle::gsDifferences) << "a new project starts from the default";
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// Records the text of a label each time it is shown or painted (the load holds painting back).
class TPaintedTexts : public QObject {
public:
  // The texts are kept in the order of the events, and the same text may appear more than once.
  std::vector<std::string> Texts;
  // Returning false passes the event on, so the label still shows and paints as usual while it is
  // watched. The text is read at the moment of the event, before a later change can replace it.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Paint || Event->type() == QEvent::ShowToParent)
      if (auto* label = qobject_cast<QLabel*>(Watched))
        Texts.push_back(label->text().toStdString());
    return false;
  }
};

// The note is gone again by the time the load has ended, so its final state cannot prove that it
// was there. The test listens to the label during the reload and looks through the record
// afterwards.
TEST_F(SchemaComparePanelsTest, ALoadSaysItPreparesTheFiltersAndTheNoteGoesWhenNothingWasFiltered) {
  TfSchemaCompare* form = RunPair("Preparing", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  auto* note = form->Widget()->findChild<QLabel*>("lFilter");
  ASSERT_NE(note, nullptr);
  TPaintedTexts painted;
  note->installEventFilter(&painted);
  form->Refresh();
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  // Listening ends before the checks, so the record covers the reload alone.
  note->removeEventFilter(&painted);
  EXPECT_NE(std::find(painted.Texts.begin(), painted.Texts.end(), "Preparing any filters..."), painted.Texts.end())
      << "the note shows while the rows are restored and filtered";
  EXPECT_EQ(form->FilterNote(), "") << "without a filter the loading note does not stay";
  EXPECT_FALSE(note->isVisible());
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// Each setting is checked twice, first on the tab as it was opened and then after a refresh, so a
// reload that brings the tool back or loses it is noticed.
TEST_F(SchemaComparePanelsTest, TheSingleScriptFollowsTheSettingThroughEveryReload) {
  for (const bool allowed : {false, true}) {
    SCOPED_TRACE(allowed);
    // Set before RunPair, so the first load already sees it.
    FManager->Preferences()->GeneralSettings()->AllowSingleFeature = allowed;
    TfSchemaCompare* form = RunPair(allowed ? "Single" : "NoSingle", SqlPair(false), SqlPair(true));
    ASSERT_NE(form, nullptr);
    for (int run = 0; run < 2; ++run) {
      EXPECT_EQ(form->Action("aSingleScript")->isVisible(), allowed) << "run " << run;
      EXPECT_EQ(form->Button("bSingleScript")->isVisibleTo(form->Widget()), allowed) << "run " << run;
      form->Refresh();
      ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
      Pump();
    }
  }
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The results are taken from a project that has been compared, and Load is then called directly.
// The tab has to swap a filled tree for the caption, not merely start out empty.
TEST_F(SchemaComparePanelsTest, AProjectWithoutComparisonResultsShowsTheCaptionInPlaceOfTheTree) {
  TfSchemaCompare* form = RunPair("NoResults", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  TSchemaCompareProject* project = form->Project();
  ASSERT_NE(project, nullptr);
  project->SetCompareResults(nullptr);
  form->Load();
  Pump();
  auto* caption = form->Widget()->findChild<QLabel*>("lResultsCaption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text().toStdString(), "No Compare Results Available");
  EXPECT_TRUE(caption->isVisibleTo(form->Widget()));
  EXPECT_EQ(form->Total(), 0) << "the counts are zero";
  // The tree may be hidden or not there at all; both count as not shown.
  if (auto* tree = form->Widget()->findChild<QWidget*>("vtResults")) {
    EXPECT_FALSE(tree->isVisibleTo(form->Widget()));
  }
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// Each round takes one schema out of a project that was complete, loads, and puts the schema back.
TEST_F(SchemaComparePanelsTest, ALoadWithoutOneOfTheSchemasMarksTheEntryFailedAndKeepsTheTab) {
  TfSchemaCompare* form = RunPair("OneSide", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  TSchemaCompareProject* project = form->Project();
  ASSERT_NE(project, nullptr);
  const struct {
    bool Source;
    const char* Message;
  } cases[] = {{true, "Source Schema failed to load"}, {false, "Target Schema failed to load"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Message);
    // The status is set back in each round. Otherwise the second could pass on the failure the
    // first one left on the entry.
    FEntry->SetStatus(TItemStatus::psLoadDone, "");
    // Releasing hands the schema over to this pointer, which keeps it alive during the load. It
    // has to be returned at the end of the round so that the next one misses the target alone.
    std::unique_ptr<TSchema> kept = c.Source ? project->ReleaseSourceSchema() : project->ReleaseTargetSchema();
    form->Load();
    EXPECT_EQ(FEntry->ItemStatus, TItemStatus::psLoadFailed);
    EXPECT_EQ(FEntry->AlertMsg, c.Message);
    EXPECT_TRUE(form->Widget()->updatesEnabled()) << "the window is unlocked on the way out";
    if (c.Source)
      project->SetSourceSchema(std::move(kept), false);
    else
      project->SetTargetSchema(std::move(kept), false);
  }
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// Two loads with the same flags are set against each other. With rows checked, the load ends
// early: no script tab, no log and the history mark untouched. With nothing checked, it goes on,
// clears the mark and writes the log.
TEST_F(SchemaComparePanelsTest, AHistoryRunAgainstASnapshotTargetStartsNoScriptAndUncheckedRowsEndTheHistoryMark) {
  TfSchemaCompare* form = RunPair("History", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  ASSERT_GT(form->CurrentTotalSelected(), 0) << "the fixture's differences start checked";
  FEntry->AsHistory = true;
  // A refresh for a command-line request would add its log; this load ends before that.
  const std::filesystem::path log = form->Project()->LogFileName();
  // With the old file gone, a project line found in the log later was written by one of the loads
  // below.
  std::filesystem::remove(log);
  FEntry->DoDefaultLog = true;
  FEntry->RunStyle = TRunStyle::rsRefreshSchema;
  FEntry->AsCmdDone = true;
  form->Load();
  Pump();
  EXPECT_EQ(FMaster->Tabs()->FindActiveTab(FEntry, kScriptTabs), nullptr) << "a snapshot target takes no script";
  EXPECT_EQ(ReadLogFile(log).find("Schema Compare Project"), std::string::npos) << "the load ended before the log";
  EXPECT_TRUE(FEntry->AsHistory) << "the load ended before the mark is looked at";
  EXPECT_TRUE(form->Widget()->updatesEnabled()) << "the window is unlocked on the way out";
  EXPECT_TRUE(form->Action("aScript")->isEnabled());

  form->UncheckAll();
  // The only thing changed since the first load, which makes the missing checks the reason for the
  // different outcome.
  ASSERT_EQ(form->CurrentTotalSelected(), 0);
  form->Load();
  Pump();
  EXPECT_EQ(FMaster->Tabs()->FindActiveTab(FEntry, kScriptTabs), nullptr);
  EXPECT_FALSE(FEntry->AsHistory) << "nothing checked: the run is no history run any more";
  EXPECT_NE(ReadLogFile(log).find("Schema Compare Project: History "), std::string::npos)
      << "a load that goes on writes the command-line refresh's log";
}

// The project's own setting says not to append. A command-line refresh has to append all the same,
// while a normal run starts the log again.
TEST_F(SchemaComparePanelsTest, ARefreshForACommandLineRequestAddsItsLogToTheOneWritten) {
  TfSchemaCompare* form = RunPair("CmdLog", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  TSchemaCompareProject* project = form->Project();
  ASSERT_NE(project, nullptr);
  ASSERT_NE(project->OnCompletion(), nullptr);
  // The run fixed the log's name; the loads below write to it.
  const std::filesystem::path log = project->LogFileName();
  project->OnCompletion()->AppendLog = false;
  FEntry->DoDefaultLog = true;
  const struct {
    TRunStyle Style;
    bool AsCmdDone;
    bool Kept; // the earlier text survives
  } cases[] = {{TRunStyle::rsRefreshSchema, true, true}, {TRunStyle::rsNormal, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.AsCmdDone);
    {
      // The earlier text is planted anew in each round, and the inner scope closes the stream so
      // that it is in the file before the load writes there.
      std::ofstream out(log, std::ios::trunc);
      out << "earlier run\r\n";
    }
    FEntry->RunStyle = c.Style;
    FEntry->AsCmdDone = c.AsCmdDone;
    form->Load();
    const std::string text = ReadLogFile(log);
    EXPECT_EQ(text.find("earlier run") != std::string::npos, c.Kept) << text;
    EXPECT_NE(text.find("Schema Compare Project: CmdLog "), std::string::npos) << text;
    // The setting may be overridden while the log is written, but a changed value left behind
    // would alter the user's project.
    EXPECT_FALSE(project->OnCompletion()->AppendLog) << "the project's own setting is put back";
  }
}

} // namespace
} // namespace orv::ui
