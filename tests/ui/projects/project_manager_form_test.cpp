// The project manager tab offscreen over a tab manager with fake commands, on a folder of ten
// projects in three groups: rows, refreshes, groups, the save timer, the search box, the
// commands and the password prompt.

#include "ui/projects/project_manager_form.h"

#include "ui/projects/pm_panels.h"
#include "ui/projects/bulk_manager_form.h"
#include "ui/projects/repair_form.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/hints_types.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/widgets/row_list.h"
#include "ui/projects/pm_contracts.h"
#include "ui/widgets/row_list_viewport.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include "app/control_unit.h"
#include "app/support/tab_doubles.h"
#include "app/tab_standins.h"
#include "app/tab_closer.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "core/trace_ids.h"
#include "project/base_project.h"
#include "project/history_list.h"
#include "project/layouts.h"
#include "project/project_files_manager.h"
#include "project/project_groups.h"
#include "project/project_list.h"
#include "support/settings_home_test.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "ui/data/data_skip.h"

#include <QtCore/QTimer>

#include <algorithm>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QtGui/QAccessible>

#include "ui/support/a11y_audit.h"
#include "ui/support/hosted_page.h"

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

/// The project manager with the test's services; edit and run tabs are the stand-ins.
class TPMFactory : public TTabFormFactory {
public:
  // The services are kept by value and a copy goes to the form, so the fixture's local variable
  // may end. Their lambdas refer to the fixture, which outlives the tabs.
  TPMFactory(QWidget* AHost, TPMFormServices AServices) : FHost(AHost), FServices(std::move(AServices)) {}
  // Set after construction, because the tab manager is created later than the factory. MakeForm
  // dereferences it, so it has to be set before the first tab is opened.
  TTabManager* Tabs = nullptr;
  std::unique_ptr<TTabForm> MakeForm(TTabType AType, TTabItem& ATab) override {
    switch (AType) {
    case TTabType::ttProjectMgr: return std::make_unique<TfProjectManager>(*Tabs, FHost, FServices);
    case TTabType::ttProjectEdit:
    case TTabType::ttProjectDup:
    case TTabType::ttProjectImport: return std::make_unique<TEditTabStandIn>();
    default: return std::make_unique<TRunTabStandIn>(*Tabs, ATab);
    }
  }

private:
  QWidget* FHost;
  TPMFormServices FServices;
};

// Runs a real project manager form, tab manager and files manager, with fakes for the commands,
// the tab bar and the shell. A test seeds the saved list if it wants one, calls Start, then acts
// through PM() and reads the results from the rows, FBar, Questions and Toasts.
class ProjectManagerFormTest : public orv::test::TSettingsHomeTest {
protected:
  void SetUp() override {
    // The macro makes a fatal failure inside the helper stop this SetUp too; a plain call would
    // carry on with managers that may not have been created.
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    FControl = std::make_unique<TControlUnit>(FQueue, FCore.get(), FManager.get());
    FCommands = std::make_unique<orv::test::TFakeCommands>(*FControl);
    FHost.resize(1118, 760);
    // A layout constructed with a widget is installed on it and owned by it, so the pointer need
    // not be kept. The zero margins below let the hosted form use the full width of the host.
    new QVBoxLayout(&FHost);
    FHost.layout()->setContentsMargins(0, 0, 0, 0);
  }
  void TearDown() override {
    // The tabs go first, because their forms work with the files manager and the control unit. The
    // files manager is waited for next, and the control unit follows when nothing uses it any
    // more.
    FTabs.reset();
    if (FFiles)
      TProjectFilesManager::WaitAndFree(FFiles);
    FControl.reset();
  }

  /// Ten projects: "Default" (0) with four, "Sales" (1) with four, "Ops" (2, collapsed) with two.
  void SeedTenInThreeGroups() {
    // Works with a files manager of its own and leaves only a saved list behind. Start loads that
    // list with a second one, so the seeding has to come before Start to have an effect.
    TProjectFilesManager files(FManager.get());
    files.Load();
    TProjectGroups& groups = *files.ProjectGroups();
    groups.Clear();
    const char* names[] = {"Default", "Sales", "Ops"};
    for (int g = 0; g < 3; ++g) {
      TProjectGroup* group = groups.Add();
      group->GroupID = g;
      group->GroupName = names[g];
      // Only group 2 is collapsed. Its two projects have rows that are hidden, which gives the 8
      // visible projects out of 10 that many tests count.
      group->Expanded = g != 2;
    }
    const int group_of[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2};
    // By kind these are five schema compares (P0, P3, P4, P6, P8), three data compares (P1, P5,
    // P9) and two schema views (P2, P7). The filter tests rely on these numbers, so a change here
    // changes their expected counts.
    const TProjectType type_of[] = {TProjectType::ptSchemaCompare, TProjectType::ptDataCompare,
                                    TProjectType::ptSchemaView,    TProjectType::ptSchemaCompare,
                                    TProjectType::ptSchemaCompare, TProjectType::ptDataCompare,
                                    TProjectType::ptSchemaCompare, TProjectType::ptSchemaView,
                                    TProjectType::ptSchemaCompare, TProjectType::ptDataCompare};
    for (int i = 0; i < 10; ++i) {
      TProjectListItem* e = files.ProjectList()->Add();
      e->ProjectName = "P" + std::to_string(i);
      e->ProjectFilename = FProjects + e->ProjectName + ".xlp";
      e->ProjectType = type_of[i];
      e->ProjectGroupID = group_of[i];
      e->SetSource("src" + std::to_string(i) + ":db");
      e->SetTarget("tgt" + std::to_string(i) + ":db");
      // With both questions off a run starts at once. The password test switches one of them on
      // again for the project it needs.
      e->SetAskSrcPassword(false);
      e->SetAskTgtPassword(false);
      // A higher number means a later run, so P9 is the most recent and P0 the oldest. The sorting
      // test depends on this order.
      e->LastRun = 45000 + i;
      // An entry that still counts as new is dropped by the form's load unless a tab refers to it,
      // so the seeded ones must be marked as saved.
      e->IsNew = false;
    }
    files.ProjectSettings()->SetGroupsOn(true);
    ASSERT_TRUE(files.Save(TListProtectType::ptAll)) << files.ErrorMsg();
  }

  // Loads the list, wires the tab manager and then opens the project manager tab. All the setters
  // have to come before CreateProjectManager, since the form is built there and may use the
  // factory, the command port and the files manager at once.
  void Start() {
    FFiles = std::make_unique<TProjectFilesManager>(FManager.get(), &FQueue);
    FFiles->Load();
    TPMFormServices services;
    // Questions are recorded as text followed by the caption in brackets and answered with Answer.
    // A question without a caption therefore appears with " []" at its end.
    services.Ask = [this](const std::string& AText, const std::string& ACaption) {
      Questions.push_back(AText + " [" + ACaption + "]");
      return Answer;
    };
    services.Toast = [this](const std::string& AText) { Toasts.push_back(AText); };
    // The form asks this function for the held keys, so a test sets the Modifiers field and no
    // real keyboard state is involved.
    services.Modifiers = [this] { return Modifiers; };
    services.ImportFiles = [this] { return ImportChoice; };
    services.ExportFile = [this] { return ExportChoice; };
    FFactory = std::make_unique<TPMFactory>(&FHost, services);
    FTabs = std::make_unique<TTabManager>(*FControl, FQueue, *FManager, FFiles->ProjectList());
    // Closes the circle between the two objects: the manager gets the factory below, and the
    // factory needs the manager to build forms.
    FFactory->Tabs = FTabs.get();
    FTabs->SetTabBar(&FBar);
    FTabs->SetShell(&FShell);
    FTabs->SetFormFactory(FFactory.get());
    FTabs->SetCommandPort(FCommands.get());
    FTabs->ProjectFilesMgr = FFiles.get();
    FHost.show();
    FTabs->CreateProjectManager();
    test::ShowHostedForm(PM());
    PM().Widget()->resize(1118, 760);
    Pump();
    PM().FocusFirst();
  }
  void Pump() {
    // Handling a queued call can post Qt events and the other way round, so a few rounds are made.
    // A chain of postings that is longer than three rounds would need another Pump.
    for (int i = 0; i < 3; ++i) {
      FQueue.ProcessPending();
      QCoreApplication::processEvents();
    }
  }
  // Valid only after Start. The cast checks that the factory really built the project manager
  // form.
  TfProjectManager& PM() { return *dynamic_cast<TfProjectManager*>(FTabs->ProjectMgr()); }
  TProjectList& List() { return *FFiles->ProjectList(); }
  // Gives null when the name is not in the list, which some tests use to check that an entry has
  // gone.
  TProjectListItem* Named(const std::string& AName) { return List().FindByName(AName); }
  TRowList& Rows() { return *PM().List(); }
  // Counts project rows by their Visible flag, which a collapsed group or a filter clears. Group
  // rows are left out, and hidden rows remain in the list, so RowCount does not change with them.
  int VisibleItems() {
    int n = 0;
    for (int32_t i = 0; i < Rows().RowCount(); ++i)
      n += Rows().GetRow(i).Kind == TVirtualRowKind::vrkItem && Rows().GetRow(i).Visible ? 1 : 0;
    return n;
  }
  // An entry without a row, such as one marked for deletion after a refresh, has a negative index
  // and counts as not visible.
  bool RowVisible(const std::string& AName) {
    const int32_t row = PM().RowIndexOfItem(Named(AName));
    return row >= 0 && Rows().GetRow(row).Visible;
  }
  /// The run tabs opened.
  int RunCalls() const {
    // Counts the run tabs that are open now, not the runs started so far: closing a run tab lowers
    // the number again. Tests therefore compare with a count taken just before the action.
    int n = 0;
    for (TTabItem* tab : FTabs->Tabs())
      n += tab->TabType == TTabType::ttSchemaCompare || tab->TabType == TTabType::ttDataCompare ||
                   tab->TabType == TTabType::ttSchemaView
               ? 1
               : 0;
    return n;
  }
  /// A click at the centre of a rectangle of a row.
  void ClickRow(int32_t ARow, const TPMRect& ARect) {
    const QRect view = Rows().GetRowViewRect(ARow);
    // The rectangle already holds viewport coordinates, because LayoutOf builds it from the row's
    // place in the view. Nothing has to be added for the row.
    const QPoint at((ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2);
    (void)view;
    QTest::mouseClick(&Rows().Viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  // Builds the same layout the form uses, so that clicks land on its zones. The result holds for
  // the row's present place and height: take it again after anything that moves rows or adds an
  // alert. Only project rows may be asked, as Data is cast without a check.
  TPMItemLayout LayoutOf(int32_t ARow) {
    const QRect r = Rows().GetRowViewRect(ARow);
    const TProjectListItem* item = static_cast<TProjectListItem*>(Rows().GetRow(ARow).Data);
    // QRect::right and bottom name the last pixel inside, while this layout takes edges one past
    // the end, hence the + 1. A row 100 pixels wide from 0 has right() 99 and is passed on as 0 to
    // 100.
    return PMLayout::BuildItemLayout(MakeRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1),
                                       item->ProjectType != TProjectType::ptSchemaView,
                                       !item->AlertMsg.empty());
  }

  // Declared ahead of the objects that are given a reference or pointer to it, so it is destroyed
  // after them.
  TMainThreadQueue FQueue;
  std::unique_ptr<TControlUnit> FControl;
  std::unique_ptr<orv::test::TFakeCommands> FCommands;
  std::unique_ptr<TProjectFilesManager> FFiles;
  orv::test::TFakeTabBar FBar;
  orv::test::TFakeShell FShell;
  QWidget FHost;
  std::unique_ptr<TPMFactory> FFactory;
  std::unique_ptr<TTabManager> FTabs;
  std::vector<std::string> Questions, Toasts;
  // Yes unless a test says otherwise; it is returned for every question asked through the
  // services.
  bool Answer = true;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
  std::vector<std::string> ImportChoice;
  std::string ExportChoice;
};

TEST_F(ProjectManagerFormTest, AnEmptyListOpensANewEditTab) {
  Start();
  // The project manager's own tab and the edit tab for the new entry.
  ASSERT_EQ(2, FBar.Count());
  EXPECT_EQ(1, List().Count());
  TProjectListItem* entry = List().GetItem(0);
  EXPECT_TRUE(entry->IsNew);
  // The edit tab holds the unsaved new entry, so a load keeps it (its results still arrive
  // there); once the tab has gone, the next load drops it.
  PM().LoadList();
  ASSERT_EQ(1, List().Count());
  EXPECT_EQ(entry, List().GetItem(0));
  for (TTabItem* tab : FTabs->Tabs())
    if (tab->PMItem == entry) {
      tab->Form->SetThreadRunning(false);
      FTabs->Closer().CloseTabItem(FTabs->FindTab(tab), true);
    }
  FTabs->Closer().ClearClosedTabs();
  // The second half of the test means something only if the reference is really gone, so this is
  // asserted before the next load.
  ASSERT_FALSE(FTabs->RefersToProjectItem(entry));
  PM().LoadList();
  EXPECT_EQ(0, List().Count());
}

TEST_F(ProjectManagerFormTest, RowsGroupsAndAlertHeights) {
  SeedTenInThreeGroups();
  Start();
  ASSERT_EQ(1, FBar.Count()) << "a list with entries opens no tab";
  // Three group rows and ten project rows. The two projects of the collapsed group are among them,
  // since hiding a row does not remove it.
  ASSERT_EQ(13, Rows().RowCount());
  int groups = 0;
  for (int32_t i = 0; i < Rows().RowCount(); ++i) {
    const TVirtualRow row = Rows().GetRow(i);
    EXPECT_EQ(row.Kind == TVirtualRowKind::vrkGroup ? 36 : 54, row.Height);
    groups += row.Kind == TVirtualRowKind::vrkGroup ? 1 : 0;
  }
  EXPECT_EQ(3, groups);
  EXPECT_EQ(8, VisibleItems()) << "the collapsed group hides its two";
  EXPECT_EQ("Details  (8 shown out of 10)", PM().DetailLabel()->text().toStdString());

  // An alert grows the row; its close button clears it and the error status.
  TProjectListItem* p0 = Named("P0");
  PM().FocusNode(p0, true);
  // The status is set by hand as a failed connection would, so the test can see that closing the
  // alert resets it along with the message.
  p0->ItemStatus = TItemStatus::psCntFailed;
  PM().ProcessingError("Login failed|details", p0);
  const int32_t row = PM().RowIndexOfItem(p0);
  // The alert adds 30 to the usual 54. The layout for the click is taken after this, because only
  // a row with an alert has a close button.
  EXPECT_EQ(84, Rows().GetRow(row).Height);
  ClickRow(row, LayoutOf(row).AlertCloseRect);
  EXPECT_EQ(54, Rows().GetRow(row).Height);
  EXPECT_TRUE(p0->AlertMsg.empty());
  EXPECT_EQ(TItemStatus::psNone, p0->ItemStatus);
}

// A group row's number counts its projects not marked for deletion; with a search text, the
// ones that match, a collapsed group's included.
TEST_F(ProjectManagerFormTest, AGroupRowCountsItsProjectsOrItsMatches) {
  SeedTenInThreeGroups();
  Start();
  // Finds the group's row by going through the rows and comparing names. It answers -1 when there
  // is no such row, which cannot be mistaken for a group that counts 0 projects.
  auto count_of = [&](const std::string& Group) {
    for (int32_t i = 0; i < Rows().RowCount(); ++i) {
      const TVirtualRow row = Rows().GetRow(i);
      if (row.Kind == TVirtualRowKind::vrkGroup && FFiles->ProjectGroups()->GetItem(row.GroupIndex)->GroupName == Group)
        return PM().GroupRowChildCount(i);
    }
    return -1;
  };
  EXPECT_EQ(4, count_of("Default"));
  EXPECT_EQ(4, count_of("Sales"));
  EXPECT_EQ(2, count_of("Ops"));
  // This only marks the entry; it stays in the list until a save. The refresh afterwards is what
  // brings the row and the count up to date.
  PM().DeleteProjectItem(Named("P1"), false);
  PM().RefreshProjectList();
  EXPECT_EQ(3, count_of("Default")) << "an entry marked for deletion is not counted";
  // The small letter finds "P8", so the search does not tell capitals from small letters.
  PM().ApplyFilterText("p8");
  EXPECT_EQ(1, count_of("Ops")) << "the collapsed group's match";
  EXPECT_EQ(0, count_of("Default"));
  EXPECT_EQ(0, PM().GroupRowChildCount(PM().RowIndexOfItem(Named("P0")))) << "a project row has no number";
}

// The commands on the focused project and the header's: Change Group moves the project into the
// chosen group (its current one ticked), the favourite entry marks and clears it, the header's
// check buttons tick and clear every shown project only, and Collapse All keeps the focus on
// the focused project's group.
TEST_F(ProjectManagerFormTest, ChangeGroupFavouriteCheckAllAndCollapseAllActOnWhatIsShown) {
  SeedTenInThreeGroups();
  Start();
  TProjectListItem* p0 = Named("P0");
  PM().FocusNode(p0, true);
  // Opening the menu prepares it for the focused row, so the project has to be focused first and
  // the sub-menu is looked up only afterwards.
  PM().PopMenuPopup();
  QMenu* change = nullptr;
  for (QAction* item : PM().PopMenu()->actions())
    if (item->menu() && item->text() == "Change Group")
      change = item->menu();
  ASSERT_NE(nullptr, change);
  ASSERT_TRUE(change->isEnabled());
  std::vector<std::string> entries;
  QAction* sales = nullptr;
  // Each entry is noted with a star when it is ticked, which puts the names, their order and the
  // current group into one comparison.
  for (QAction* entry : change->actions()) {
    entries.push_back(entry->text().toStdString() + (entry->isChecked() ? "*" : ""));
    if (entry->text() == "Sales")
      sales = entry;
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"Default*", "Ops", "Sales"}));
  ASSERT_NE(nullptr, sales);
  sales->trigger();
  // Sales was seeded with the group ID 1, and that ID is what is stored in the project. The
  // position in the menu, where Sales comes third, has nothing to do with it.
  EXPECT_EQ(1, p0->ProjectGroupID);
  // Compares with P4, which has been in Sales from the start. The row's GroupIndex follows the
  // sorted order of the groups and is not the group ID, so a fixed number would be misleading
  // here.
  EXPECT_EQ(Rows().GetRow(PM().RowIndexOfItem(Named("P4"))).GroupIndex, Rows().GetRow(PM().RowIndexOfItem(p0)).GroupIndex)
      << "the row now stands under Sales";

  PM().FocusNode(Named("P3"), true);
  PM().aMarkFavoriteExecute();
  // Favourite is a number and not a flag: 0 means none, and a mark only has to make it greater
  // than 0.
  EXPECT_GT(Named("P3")->Favourite, 0);
  // Focused again, because marking a favourite can rearrange the rows, and the command works on
  // whatever project has the focus.
  PM().FocusNode(Named("P3"), true);
  PM().aMarkFavoriteExecute();
  EXPECT_EQ(0, Named("P3")->Favourite);

  PM().Widget()->findChild<QToolButton*>("iAllCheck")->click();
  for (int i = 0; i < 10; ++i) {
    const TProjectListItem* e = Named("P" + std::to_string(i));
    // P0 to P7 belong to the two open groups and P8 and P9 to the collapsed one, so the limit is
    // 8.
    EXPECT_EQ(i < 8, e->Selected) << e->ProjectName << ": only shown projects (Ops is collapsed)";
  }
  PM().Widget()->findChild<QToolButton*>("iAllUnCheck")->click();
  for (int i = 0; i < 10; ++i)
    EXPECT_FALSE(Named("P" + std::to_string(i))->Selected);

  TProjectListItem* p5 = Named("P5");
  PM().FocusNode(p5, true);
  // Noted before the collapse, while P5 still has a visible row to ask.
  const int32_t group_index = Rows().GetRow(PM().RowIndexOfItem(p5)).GroupIndex;
  PM().aCollapseAllExecute();
  EXPECT_EQ(0, VisibleItems());
  // With the focus on a group row there is no focused project, so null is the expected answer
  // here. The checks that follow show that a row is focused nonetheless.
  EXPECT_EQ(nullptr, PM().FocusedItem());
  ASSERT_GE(Rows().FocusedIndex(), 0);
  EXPECT_EQ(TVirtualRowKind::vrkGroup, Rows().GetRow(Rows().FocusedIndex()).Kind);
  EXPECT_EQ(group_index, Rows().GetRow(Rows().FocusedIndex()).GroupIndex) << "the focus stays on Sales";
}

// The manager's commands, tool bar, filter panel and header as the user reads them: captions,
// hints and keys in tables.
TEST_F(ProjectManagerFormTest, CommandsFilterPanelAndHeaderShowTheirCaptionsHintsAndKeys) {
  Start();
  struct TCommand {
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* Keys;
  } commands[] = {
      {"aNewProject", "&New Project", "Create a new project", "Ctrl+N"},
      {"aDuplicate", "&Duplicate", "Copy the selected project and create a new project using the copied details.", ""},
      {"aImport", "Import", "Import a project.\r\rIf you delete a project it can be added back into the project list by using import.", ""},
      {"aExport", "Export", "Copy the current project to a new location. Basically this is the same a copying from File Manager.", ""},
      {"aRunProject", "Run", "Execute the selected project.", ""},
      {"aEditProject", "Edit", "Edit the selected project", "Ctrl+Return"},
      {"aFindAndRun", "Find and Run", "", ""},
      {"aHistory", "History", "Show a list of recent project activity", "Ctrl+H"},
      {"aDeleteProject", "Delete Project", "", ""},
      {"aCollapseAll", "Collapse All Groups", "", ""},
      {"aExpandAllGroups", "Expand All Groups", "", ""},
      {"aRunAllChecked", "Run All Checked", "Run All Checked Projects", ""},
      {"aEditAllChecked", "Edit All Checked", "Edit All Checked Projects", ""},
      {"aDeleteAllChecked", "Delete All Checked", "Delete All Checked Projects", ""},
      {"aRepair", "Maintain Project List", "", ""},
      {"aBulkImport", "Bulk Import", "", ""},
      {"aSort", "Sort", "Sort List", ""},
      {"aFilter", "Filter", "Change the way the Project List is displayed\rRestrict to specific project types, remove or display Project Groups", "F4"},
      {"aApplyFilter", "&Find text", "", "Ctrl+F"},
      {"aShowGroups", "Show in Groups", "Show project items in groups", ""},
      {"aUseRegEx", "Use RegEx", "When using text filter apply using RegEx", ""},
  };
  for (const TCommand& c : commands) {
    SCOPED_TRACE(c.Name);
    QAction* action = PM().Action(c.Name);
    ASSERT_NE(nullptr, action);
    EXPECT_EQ(action->text().toStdString(), c.Caption);
    // An empty hint in the table means that the tool tip is not checked. The caption and the keys
    // are compared for each command, so an empty Keys does state that there is no shortcut.
    if (*c.Hint) {
      EXPECT_EQ(action->toolTip().toStdString(), c.Hint);
    }
    EXPECT_EQ(action->shortcut().toString().toStdString(), c.Keys);
  }
  // Controls: the caption each shows and its hint (line breaks as Qt shows them).
  struct TControl {
    const char* Name;
    const char* Caption;
    const char* Hint;
  } controls[] = {
      {"bImport", "Import", "Import a project and add to the project list.\r\n\r\nIf you delete a project it can be added back \r\ninto the project list by using import."},
      {"bExport", "Export", "Copy the current project to a new file location. \r\nBasically this is the same a copying from File Manager."},
      {"eFind", "", "Filter projects. Shortcuts: /sc Schema Compare, /dc Data Compare, /sv Schema View; /s source only; /t target only; /r regex."},
      {"bSchemaFilter", "Schema Compare", "Hide Schema Compare projects"},
      {"bDatafilter", "Data Compare", "Hide Data Compare Projects"},
      {"bViewFilter", "Schema View", "Hide Schema View projects"},
      {"bUnchecked", "Show Checked", "Show checked projects"},
      {"cbGroups", "Show in Groups", "Show project items in groups"},
      {"cbUseRegEx", "Use RegEx", "When using text filter apply using RegEx"},
      {"cbSortList", "", "Sort the project list"},
      {"iExpandCollapse", "", "Expand/Contract all groups"},
      {"iAllCheck", "", "Check All Projects"},
      {"iAllUnCheck", "", "De-check All Projects"},
      {"iGroupRun", "", "Run All Checked"},
      {"bEditAll", "", "Edit All Checked"},
      {"iDeleteGroup", "", "Delete All Checked"},
      {"lProject", "Project", nullptr},
  };
  for (const TControl& c : controls) {
    SCOPED_TRACE(c.Name);
    QWidget* widget = PM().Widget()->findChild<QWidget*>(c.Name);
    ASSERT_NE(nullptr, widget);
    // An empty caption skips the check, as needed for the search box and the buttons with a glyph
    // only. Captions are read from buttons and labels; another kind of widget would need its own
    // branch here.
    if (*c.Caption) {
      QString caption;
      if (auto* button = qobject_cast<QAbstractButton*>(widget))
        caption = button->text();
      else if (auto* label = qobject_cast<QLabel*>(widget))
        caption = label->text();
      EXPECT_EQ(caption.toStdString(), c.Caption);
    }
    if (c.Hint) {
      // The table's "\r\n" is reduced to "\n", which is what a control's tool tip holds. The
      // command hints above are compared as they stand, with their carriage returns.
      EXPECT_EQ(widget->toolTip(), QString::fromUtf8(c.Hint).remove(QLatin1Char('\r')));
    }
  }
  EXPECT_EQ(PM().SearchBox()->placeholderText().toStdString(), "Filter List");
  auto* sort = PM().Widget()->findChild<QComboBox*>("cbSortList");
  std::vector<std::string> sorts;
  for (int i = 0; i < sort->count(); ++i)
    sorts.push_back(sort->itemText(i).toStdString());
  // The position in this list is also the stored sort value: 0 is the most recent run first, 3 the
  // names descending. Changing the order would change the meaning of settings already saved.
  EXPECT_EQ(sorts, (std::vector<std::string>{"By Run Date Recent", "By Run Date Oldest", "By Name Ascending",
                                             "By Name Descending"}));
}

// A screen reader finds the manager's fields and buttons by name ("Check All Projects" among
// them) and reads each visible row as its project, with its check box, or its group.
TEST_F(ProjectManagerFormTest, FieldsButtonsAndRowsHaveNames) {
  SeedTenInThreeGroups();
  Start();
  const auto faults = test::A11yFaults(PM().Widget());
  EXPECT_TRUE(faults.empty()) << test::DescribeA11yFaults(faults);
  QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&Rows());
  ASSERT_NE(list, nullptr);
  // The accessible children stand for the visible rows only, so their numbers are not row indexes
  // once a group is collapsed.
  ASSERT_EQ(list->childCount(), Rows().VisibleRowCount());
  TProjectListItem* p0 = Named("P0");
  const int32_t row = PM().RowIndexOfItem(p0);
  int ordinal = -1;
  // Translates P0's row index into its place among the visible rows. If P0 has no visible row the
  // value stays -1 and the ASSERT below ends the test before child is called with it.
  for (int i = 0; i < list->childCount(); ++i)
    if (Rows().VisibleRowAt(i) == row)
      ordinal = i;
  ASSERT_GE(ordinal, 0);
  EXPECT_EQ(list->child(ordinal)->text(QAccessible::Name).left(2), "P0");
  EXPECT_TRUE(list->child(ordinal)->state().checkable);
  EXPECT_EQ(list->child(ordinal)->state().checked, p0->Selected);
  EXPECT_EQ(list->child(0)->role(), QAccessible::Grouping);
  EXPECT_FALSE(list->child(0)->text(QAccessible::Name).isEmpty());
  // The row's cells: its check box, then the texts it paints, name and kind first.
  QAccessibleInterface* item = list->child(ordinal);
  ASSERT_GE(item->childCount(), 3);
  QAccessibleInterface* check = item->child(0);
  EXPECT_EQ(check->role(), QAccessible::CheckBox);
  EXPECT_EQ(check->text(QAccessible::Name), "Check P0");
  EXPECT_EQ(check->state().checked, p0->Selected);
  // The field is changed directly, without a refresh or an event. The check box must still report
  // the new state, so the accessible object has to read it from the project each time it is asked.
  p0->Selected = !p0->Selected;
  EXPECT_EQ(check->state().checked, p0->Selected);
  EXPECT_EQ(item->child(1)->text(QAccessible::Name).toStdString(), p0->ProjectName);
  EXPECT_EQ(item->child(2)->text(QAccessible::Name).toStdString(), p0->ProjectTypeText());
  EXPECT_EQ(list->child(0)->childCount(), 1); // a group row: its name
}

// The row keys, typed into the list: Left goes to the project's group and then closes it, Right
// opens it, Ctrl+Up and Ctrl+Down step between groups (the first stays first), Space checks a
// project, Enter runs a project and toggles a group.
TEST_F(ProjectManagerFormTest, TheRowKeysMoveBetweenGroupsToggleThemCheckAndRun) {
  SeedTenInThreeGroups();
  Start();
  TRowList& rows = Rows();
  rows.Viewport().setFocus();
  // Sends the key to the viewport, where the list takes its input, and then lets queued work
  // finish, so each check sees the rows in their settled state.
  auto key = [&](Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    QTest::keyClick(&rows.Viewport(), AKey, AModifiers);
    Pump();
  };
  TProjectGroups& groups = *FFiles->ProjectGroups();
  // The groups are shown sorted: found by name.
  const int32_t default_index = groups.IndexOf("Default");
  const int32_t sales_index = groups.IndexOf("Sales");
  ASSERT_GE(default_index, 0);
  ASSERT_GE(sales_index, 0);
  TProjectGroup* default_group = groups.GetItem(default_index);
  TProjectGroup* sales = groups.GetItem(sales_index);
  // These row indexes remain valid through the whole test: collapsing a group hides its rows but
  // leaves them in the list, so nothing below them moves up.
  const int32_t default_row = PM().RowIndexOfGroup(default_index);
  const int32_t sales_row = PM().RowIndexOfGroup(sales_index);
  ASSERT_GE(default_row, 0);
  ASSERT_GT(sales_row, default_row);

  PM().FocusNode(Named("P4"), true);
  // The first Left only moves the focus to the group and leaves it open; it takes a second one,
  // pressed on the group row, to close it.
  key(Qt::Key_Left);
  EXPECT_EQ(sales_row, rows.FocusedIndex()) << "Left on a project goes to its group's row";
  key(Qt::Key_Left);
  EXPECT_FALSE(sales->Expanded);
  EXPECT_FALSE(RowVisible("P4"));
  key(Qt::Key_Right);
  EXPECT_TRUE(sales->Expanded);
  EXPECT_TRUE(RowVisible("P4"));
  // Sorted by name the groups read Default, Ops (collapsed), Sales.
  const int32_t ops_row = PM().RowIndexOfGroup(groups.IndexOf("Ops"));
  // Makes sure of the order the next steps count on. Ops is collapsed, and Ctrl+Up must still stop
  // at it on the way from Sales to Default.
  ASSERT_TRUE(default_row < ops_row && ops_row < sales_row);
  key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(ops_row, rows.FocusedIndex());
  key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(default_row, rows.FocusedIndex());
  key(Qt::Key_Up, Qt::ControlModifier);
  EXPECT_EQ(default_row, rows.FocusedIndex()) << "the first group has none above it";
  key(Qt::Key_Down, Qt::ControlModifier);
  EXPECT_EQ(ops_row, rows.FocusedIndex());

  TProjectListItem* p0 = Named("P0");
  PM().FocusNode(p0, true);
  const bool checked = p0->Selected;
  key(Qt::Key_Space);
  EXPECT_NE(checked, p0->Selected);
  // Counted before the key, so the check is about this one run and not about the number of tabs
  // open by then.
  const int runs = RunCalls();
  key(Qt::Key_Return);
  EXPECT_EQ(runs + 1, RunCalls()) << "Enter on a project runs it";

  PM().FocusNode(Named("P1"), true);
  // Left on a project is used here to reach the group row, and the ASSERT makes sure of it: on a
  // project row, Enter would start a run in place of closing the group.
  key(Qt::Key_Left);
  ASSERT_EQ(default_row, rows.FocusedIndex());
  key(Qt::Key_Return);
  EXPECT_FALSE(default_group->Expanded) << "Enter on a group row toggles it";
}

// Ctrl+Enter on a group row opens the rename strip over it; a new name is stored and the groups
// re-sorted; a blank or a change of letter case only leaves the name as it was.
TEST_F(ProjectManagerFormTest, AGroupIsRenamedInItsStripAndALetterCaseChangeChangesNothing) {
  SeedTenInThreeGroups();
  Start();
  TRowList& rows = Rows();
  TProjectGroups& groups = *FFiles->ProjectGroups();
  TGroupRenamePanel* strip = PM().GroupRenamePanel();
  ASSERT_NE(nullptr, strip);
  // Goes the user's way: focus the group row, press Ctrl+Enter, type and accept. The checks inside
  // are EXPECTs and the closed strip is checked for each name, so even a refused name has to end
  // the editing.
  auto rename = [&](const std::string& AGroup, const std::string& ATyped) {
    const int32_t index = groups.IndexOf(AGroup);
    EXPECT_GE(index, 0);
    rows.SetFocusedIndex(PM().RowIndexOfGroup(index));
    rows.Viewport().setFocus();
    QTest::keyClick(&rows.Viewport(), Qt::Key_Return, Qt::ControlModifier);
    Pump();
    EXPECT_TRUE(strip->isVisible()) << "Ctrl+Enter on a group row opens its rename strip";
    EXPECT_EQ(groups.GetItem(index), strip->Group());
    strip->FNameEdit->setText(QString::fromStdString(ATyped));
    strip->FAcceptButton->click();
    Pump();
    EXPECT_FALSE(strip->isVisible());
  };
  // The pointer is kept across the renames, while the group's index changes as the groups are
  // sorted again. Names are therefore read through it and indexes are looked up afresh.
  TProjectGroup* sales = groups.GetItem(groups.IndexOf("Sales"));
  // The blanks around the name are cut off before it is stored. "Archive" then sorts ahead of
  // "Default" and "Ops", which is why index 0 is expected.
  rename("Sales", "  Archive ");
  EXPECT_EQ("Archive", sales->GroupName);
  EXPECT_EQ(0, groups.IndexOf("Archive")) << "the groups are sorted again by name";
  rename("Archive", "ARCHIVE");
  EXPECT_EQ("Archive", sales->GroupName) << "a change of letter case changes nothing";
  rename("Archive", "   ");
  EXPECT_EQ("Archive", sales->GroupName) << "a blank name keeps the old one";
  // The new name went to the saved list.
  TProjectFilesManager saved(FManager.get());
  // Loaded by another manager from the file, since the list in memory would show the new name
  // without any save.
  saved.Load();
  EXPECT_GE(saved.ProjectGroups()->IndexOf("Archive"), 0);
}

TEST_F(ProjectManagerFormTest, ManyMissesPostOneRefreshAndACollapsedGroupOpensForItsEntry) {
  SeedTenInThreeGroups();
  Start();
  // Taken as a starting point because Start itself may already have posted refreshes.
  const int posts = PM().RefreshPostCount();
  // Added behind the form's back, so the entry has no row yet and each UpdateVisibleRows call for
  // it is a miss.
  TProjectListItem* added = List().Add();
  added->ProjectName = "Late";
  added->IsNew = false;
  for (int i = 0; i < 5; ++i)
    PM().UpdateVisibleRows(added);
  EXPECT_EQ(posts + 1, PM().RefreshPostCount());
  // The entry is noted once by its ID although it was reported five times. The single refresh then
  // works through the list, and after Pump the list must be empty.
  EXPECT_EQ(std::vector<int32_t>{added->ID}, PM().PendingRowUpdates());
  Pump();
  EXPECT_GE(PM().RowIndexOfItem(added), 0);
  EXPECT_TRUE(PM().PendingRowUpdates().empty());

  TProjectListItem* p8 = Named("P8");
  EXPECT_FALSE(RowVisible("P8"));
  PM().FocusNode(p8, true);
  EXPECT_TRUE(RowVisible("P8"));
  EXPECT_TRUE(FFiles->ProjectGroups()->GetItem(2)->Expanded);
  EXPECT_EQ(p8, PM().FocusedItem());
}

TEST_F(ProjectManagerFormTest, TheSaveTimerWaitsForProjectTabsAndForAChange) {
  SeedTenInThreeGroups();
  Start();
  // 0 stands for no unsaved change. The timer must leave it so when there is nothing to do.
  EXPECT_EQ(0, FFiles->LastChanged());
  PM().SaveTimerTimer();
  EXPECT_EQ(0, FFiles->LastChanged());
  FTabs->RunProjectTab(*Named("P1"), false);
  // The change is made while a project tab is open, so the first timer call has a reason to save
  // and a reason to wait; waiting has to win.
  FFiles->SetHasChanged();
  PM().SaveTimerTimer();
  EXPECT_NE(0, FFiles->LastChanged()) << "nothing is saved while a project tab is open";
  for (TTabItem* tab : FTabs->Tabs())
    if (tab->TabType == TTabType::ttDataCompare) {
      tab->Form->SetThreadRunning(false);
      FTabs->Closer().CloseTabItem(FTabs->FindTab(tab), true);
    }
  FTabs->Closer().ClearClosedTabs();
  ASSERT_EQ(0, FTabs->ProjectTabCount());
  // The same call as before with the tab gone. LastChanged returning to 0 is the sign that the
  // list was saved.
  PM().SaveTimerTimer();
  EXPECT_EQ(0, FFiles->LastChanged());
}

// The search box is 208 px where there is room, else the room left 12 px after the buttons and
// 8 before Filter. The buttons are as wide as their captions in this machine's font, at least
// their form widths; where every caption fits those (Calibri's metrics), the widths are the
// form's own figures.
TEST_F(ProjectManagerFormTest, TheSearchBoxWidthFollowsTheClientWidth) {
  SeedTenInThreeGroups();
  Start();
  QWidget* bar = PM().Widget()->findChild<QWidget*>("PM");
  ASSERT_NE(bar, nullptr);
  const QList<QToolButton*> buttons = bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
  // From 922 down the box gives up one pixel for each pixel of width: 921 leaves 207, and 900,
  // which is 22 less than 922, leaves 186. At 922 and above it stays at 208.
  for (auto [width, at_form_widths] : {std::pair{1118, 208}, {922, 208}, {921, 207}, {900, 186}}) {
    SCOPED_TRACE(width);
    PM().Widget()->resize(width, 600);
    Pump();
    QWidget* edit = bar->findChild<QWidget*>("bEdit");
    QWidget* filter = bar->findChild<QWidget*>("bFilter");
    ASSERT_TRUE(edit && filter);
    // The free space between the Edit and Filter buttons, measured from their real positions: 12
    // pixels after Edit and 8 before Filter are kept empty. The + 1 turns the last pixel inside
    // Edit into its outer edge.
    const int room = filter->x() - 8 - (edit->geometry().right() + 1 + 12);
    // The clamp is the rule itself: never wider than 208, and 0 rather than negative when the
    // buttons leave no room at all.
    EXPECT_EQ(std::clamp(room, 0, 208), PM().SearchBox()->width());
    EXPECT_EQ(filter->x() - 8, PM().SearchBox()->geometry().right() + 1);
    if (width == 1118) {
      EXPECT_EQ(208, PM().SearchBox()->width()) << "a wide form has room in any font";
    }
    // A button wider than its minimum has been stretched by its caption in the present font, and
    // then the fixed figures of the table do not apply. The relations checked above hold in either
    // case.
    const bool form_widths = std::all_of(buttons.begin(), buttons.end(),
                                         [](QToolButton* B) { return B->width() == B->minimumWidth(); });
    if (form_widths) {
      EXPECT_EQ(at_form_widths, PM().SearchBox()->width());
    }
    // The header's checked-project buttons sit at the right, 4 px apart; its two labels are
    // centred over the project and detail columns of the rows below.
    QWidget* del = PM().Widget()->findChild<QWidget*>("iDeleteGroup");
    QWidget* run = PM().Widget()->findChild<QWidget*>("iGroupRun");
    QWidget* edit_all = PM().Widget()->findChild<QWidget*>("bEditAll");
    ASSERT_TRUE(del && run && edit_all);
    // The x of Delete leaves its own width, one more button width and 4 pixels to the right edge,
    // so the position follows from the button size and the form's width alone.
    EXPECT_EQ(width - 2 * del->width() - 4, del->x());
    EXPECT_EQ(del->x() - 4, run->geometry().right() + 1);
    EXPECT_EQ(run->x() - 4, edit_all->geometry().right() + 1);
    // The columns are worked out for at least 320 pixels, so a very narrow list does not produce
    // columns without width.
    const TPMColumnWidths cols = PMContracts::ItemColumnWidths(std::max(PM().List()->Viewport().width(), 320));
    QWidget* project = PM().Widget()->findChild<QWidget*>("lProject");
    ASSERT_NE(project, nullptr);
    // Half of what the label leaves free in its column is placed to its left. The division is in
    // whole pixels, so the test has to compute it the same way as the form.
    EXPECT_EQ(cols.Left + (cols.Project - project->width()) / 2, project->x());
    EXPECT_EQ(cols.Left + cols.Project + (cols.Detail - PM().DetailLabel()->width()) / 2, PM().DetailLabel()->x());
  }
}

TEST_F(ProjectManagerFormTest, TheSidePaneSitsBesideTheListOnAWideFormAndOverItOnANarrowOne) {
  SeedTenInThreeGroups();
  Start();
  PM().Widget()->resize(1300, 600);
  Pump();
  PM().ShowHistory();
  Pump();
  QWidget* pane = PM().SidePanel();
  QWidget* base = pane->parentWidget();
  ASSERT_TRUE(pane->isVisible());
  // The pane takes 450 pixels from the width of the list, so no row is covered while there is
  // enough room.
  EXPECT_EQ(base->width() - 450, PM().List()->width()) << "docked: the list gives the pane its room";
  EXPECT_EQ(base->width(), pane->geometry().right() + 1);
  // 1199 is the widest form on the narrow side of the limit at 1200, and 1000 a clear case. The
  // pane is already open, so this also tests the change from docked to overlaid.
  for (int width : {1199, 1000}) {
    SCOPED_TRACE(width);
    PM().Widget()->resize(width, 600);
    Pump();
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(base->width(), PM().List()->width()) << "over the list: the rows keep their width";
    EXPECT_EQ(QRect(base->width() - 450, 0, 450, base->height()), pane->geometry());
    EXPECT_TRUE(pane->autoFillBackground()) << "the rows would show through the pane";
  }
  // The filter panel takes height from the list: the pane follows the list's height.
  PM().aFilterExecute();
  Pump();
  EXPECT_EQ(pane->geometry().height(), base->height());
  // The same command closes the filter panel again, so the pane is checked after the list has lost
  // height and after it has got it back.
  PM().aFilterExecute();
  Pump();
  EXPECT_EQ(pane->geometry().height(), base->height());
  PM().Widget()->resize(1200, 600);
  Pump();
  EXPECT_EQ(base->width() - 450, PM().List()->width()) << "docked again from 1200";
  EXPECT_EQ(base->width(), pane->geometry().right() + 1);
}

TEST_F(ProjectManagerFormTest, TheHistoryPaneTakesTheColourLayoutsGridColours) {
  Start();
  SetColorList(MakeStartColorList(FProjects));
  // The colours are taken over by this call, so it has to come after the new list is set; the pane
  // built during Start had no such list to read.
  PM().SetAllColors();
  QTreeView* tree = PM().HistoryPanel()->vHistory;
  EXPECT_EQ(tree->palette().color(QPalette::Active, QPalette::Base), ToQColor(ColorList()->BGColor("Grid", "Normal")));
  EXPECT_EQ(tree->palette().color(QPalette::Active, QPalette::Highlight), ToQColor(ColorList()->BGColor("Grid", "Focus")));
  // Takes the process-wide colour list away again, so that later tests start without it.
  SetColorList(nullptr);
}

TEST_F(ProjectManagerFormTest, SearchTextsAndTheirMessages) {
  SeedTenInThreeGroups();
  Start();
  PM().ApplyFilterText("/dc");
  // The three data compares are P1, P5 and P9. P9 lies in the collapsed group, which a search
  // opens to view.
  EXPECT_EQ(3, VisibleItems()) << "type matches of the collapsed group show too";
  EXPECT_EQ("Details  (3 shown out of 10)", PM().DetailLabel()->text().toStdString());
  PM().ApplyFilterText("/sc /dc");
  EXPECT_EQ(std::vector<std::string>{"Use only one project type filter: /sc, /dc or /sv."}, Toasts);
  // Still the three rows of the filter before: a search that cannot be carried out leaves the rows
  // alone and only reports.
  EXPECT_EQ(3, VisibleItems()) << "the rows stay as they were";
  Toasts.clear();
  FFiles->ProjectSettings()->UseRegEx = true;
  // The open bracket without a partner is no valid regular expression. With the switch off again
  // the same characters would be plain text.
  PM().ApplyFilterText("p(");
  EXPECT_EQ(std::vector<std::string>{"Your RegEx expression is not valid, try again or switch off regex"}, Toasts);
  FFiles->ProjectSettings()->UseRegEx = false;
  PM().ApplyFilterText("");
  EXPECT_EQ(8, VisibleItems());
  EXPECT_EQ("Details  (8 shown out of 10)", PM().DetailLabel()->text().toStdString());
  PM().aExpandAllGroupsExecute();
  // With all ten projects shown there is nothing to count, so the label goes back to its plain
  // caption.
  EXPECT_EQ("Project Details", PM().DetailLabel()->text().toStdString());
}

TEST_F(ProjectManagerFormTest, DeleteAllCheckedWithNoneCheckedAsksAboutTheFocusedProjectOnly) {
  SeedTenInThreeGroups();
  Start();
  // The seeding writes only the list, so the project file is made here for the delete to have
  // something to remove.
  std::ofstream(FProjects + "P3.xlp") << "<Project/>";
  PM().FocusNode(Named("P3"), true);
  // With Ctrl held the delete also covers the project's file, which AlsoRemoveFile records until
  // the next save.
  Modifiers = Qt::ControlModifier;
  PM().Action("aDeleteAllChecked")->trigger();
  EXPECT_EQ(std::vector<std::string>{"Delete P3 project [Confirmation]"}, Questions);
  EXPECT_TRUE(Named("P3")->ScheduleForDelete);
  EXPECT_TRUE(Named("P3")->AlsoRemoveFile);
  // The row goes at once, although the entry and its file stay until the save. Until then nothing
  // is lost on disk.
  EXPECT_FALSE(RowVisible("P3"));
  EXPECT_TRUE(fs::exists(FProjects + "P3.xlp")) << "the file goes at the next save";
  PM().SaveProjectList();
  EXPECT_FALSE(fs::exists(FProjects + "P3.xlp"));
  EXPECT_EQ(nullptr, Named("P3"));
}

TEST_F(ProjectManagerFormTest, DeletingAProjectTakesItsCompareLayoutAlongOnly) {
  SeedTenInThreeGroups();
  Start();
  TCompareLayouts* layouts = List().SysLayout() ? List().SysLayout()->CompareLayoutsList() : nullptr;
  ASSERT_NE(nullptr, layouts);
  // The IDs are noted before the delete, since the layouts are looked up by them afterwards.
  const int32_t gone = Named("P3")->ID, kept = Named("P2")->ID;
  // Makes sure that each of the two projects has a layout before the delete, so that one can
  // vanish and the other can be seen to stay.
  layouts->GetProjectLayout(gone);
  layouts->GetProjectLayout(kept);
  layouts->Add()->LayoutID = gone; // a stray second copy goes too
  // DeleteProject with null acts on the focused project, so the focus decides which one goes.
  PM().FocusNode(Named("P3"), true);
  PM().DeleteProject(nullptr);
  EXPECT_EQ(nullptr, layouts->FindLayout(gone));
  EXPECT_NE(nullptr, layouts->FindLayout(kept));
}

TEST_F(ProjectManagerFormTest, HintAnswersSetTheirPreferenceOnlyForYes) {
  Start();
  TGeneralSettings* general = FManager->Preferences()->GeneralSettings();
  THintMgr hints;
  // EventID selects the preference: 20 is the jump to the run tab, 21 the automatic save, and 22
  // neither. A Result raised by 1024 carries the same answer and also marks the hint as ignored,
  // so mrYes + 1024 sets the preference and UserIgnored together.
  struct TCase {
    int EventID;
    int Result;
    THintDlg Buttons;
    bool JumpToRun, SaveProject, Ignored;
  } const cases[] = {
      {20, mrYes, THintDlg::thdYesNo, true, false, false},
      {21, mrYes + 1024, THintDlg::thdYesNoCancel, false, true, true},
      {20, mrNo, THintDlg::thdYesNo, false, false, false},
      {21, mrNo + 1024, THintDlg::thdYesNo, false, false, true},
      {20, mrYes, THintDlg::thdOk, false, false, false}, // an OK-only hint asks nothing
      {22, mrYes, THintDlg::thdYesNo, false, false, false},
  };
  for (const TCase& c : cases) {
    // Both preferences are cleared for each row, or a yes in one row would still be seen in the
    // next.
    general->AutoJumpToRun = general->AutoSaveProject = false;
    THintItem* hint = hints.AddHint();
    hint->DlgEventID = c.EventID;
    hint->DlgType = c.Buttons;
    // As the hint controller sends it to the selected tab's form.
    SendWindowMessage(PM().Widget(), wmHintAnswer, c.Result, reinterpret_cast<std::intptr_t>(hint));
    EXPECT_EQ(c.JumpToRun, general->AutoJumpToRun) << c.EventID << " " << c.Result;
    EXPECT_EQ(c.SaveProject, general->AutoSaveProject) << c.EventID << " " << c.Result;
    EXPECT_EQ(c.Ignored, hint->UserIgnored) << c.EventID << " " << c.Result;
  }
}

TEST_F(ProjectManagerFormTest, TheMainMenusCarryTheFormsOwnActions) {
  Start();
  EXPECT_EQ((std::vector<std::string>{"&File", "&Edit", "&Search", "&Tools"}), PM().Menus());
  const QList<QMenu*> menus = PM().MainMenus();
  ASSERT_EQ(4, menus.size());
  // Notes the entries as the user sees them, with "-" for a separator, so that the grouping is
  // compared along with the captions.
  auto entries = [](const QMenu* AMenu) {
    std::vector<std::string> out;
    for (const QAction* action : AMenu->actions())
      out.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{"&New Project", "&Edit Project", "&Run Project", "&Duplicate Project", "-",
                                      "Import Project", "Export Project", "Delete Project", "-", "E&xit"}),
            entries(menus[0]));
  // Without the window there is no Preferences to show.
  EXPECT_EQ((std::vector<std::string>{"Show in Groups", "Expand All Groups", "Collapse All Groups", "History", "-"}),
            entries(menus[1]));
  EXPECT_EQ((std::vector<std::string>{"Show/Hide Filters", "&Find text"}), entries(menus[2]));
  EXPECT_EQ((std::vector<std::string>{"Maintain Project List", "Bulk Import"}), entries(menus[3]));

  // The entries do what the form's commands do.
  ASSERT_TRUE(PM().FilterPanel()->isHidden());
  // The entries are triggered by position; the comparisons above have fixed which command stands
  // at each one.
  menus[2]->actions()[0]->trigger();
  EXPECT_FALSE(PM().FilterPanel()->isHidden());
  const bool grouped = PM().DisplayWithGroups;
  menus[1]->actions()[0]->trigger();
  EXPECT_NE(grouped, PM().DisplayWithGroups) << "Show in Groups switches the grouping";
  // Counted just before the trigger, so only the tab opened by New Project makes the difference.
  const size_t tabs = FTabs->Tabs().size();
  menus[0]->actions()[0]->trigger();
  EXPECT_EQ(tabs + 1, FTabs->Tabs().size()) << "New Project opens an edit tab";
}

TEST_F(ProjectManagerFormTest, ImportSkipsOtherExtensionsAndAnExistingNameOpensThatProject) {
  SeedTenInThreeGroups();
  const std::string fixture = std::string(ORV_SOURCE_DIR) + "/tests/fixtures/project/finder/sales_compare.xlp";
  fs::copy_file(fixture, FProjects + "upper.XLP");
  Start();
  ImportChoice = {FProjects + "upper.XLP"};
  PM().aImportExecute();
  EXPECT_EQ(10, List().Count());
  EXPECT_EQ(1, FBar.Count());

  // Carries the same name as the project inside the fixture file, so the import runs into an
  // existing entry.
  TProjectListItem* existing = List().Add();
  existing->ProjectName = "Sales compare";
  existing->IsNew = false;
  PM().RefreshProjectList();
  ImportChoice = {fixture};
  PM().aImportExecute();
  ASSERT_EQ(1u, Toasts.size());
  EXPECT_NE(std::string::npos, Toasts[0].find("already has a project named \"Sales compare\""));
  // Where the import is refused the user is taken to the project in the way, so the second tab is
  // an editor for it and not for the imported file.
  ASSERT_EQ(2, FBar.Count()) << "the existing project opens for editing";
  EXPECT_EQ("Edit Sales compare", FBar.Item(1)->Caption);
  EXPECT_EQ(existing, PM().FocusedItem());
}

TEST_F(ProjectManagerFormTest, FindAndRunRunsTheCounterpartAndANewProjectIsNotDuplicated) {
  SeedTenInThreeGroups();
  Start();
  // Has the source and target of P0 but the other compare kind, which is what makes the two
  // counterparts. The search works in both directions.
  TProjectListItem* twin = List().Add();
  twin->ProjectName = "Twin";
  twin->ProjectType = TProjectType::ptDataCompare;
  twin->SetSource("src0:db");
  twin->SetTarget("tgt0:db");
  twin->SetAskSrcPassword(false);
  twin->SetAskTgtPassword(false);
  twin->IsNew = false;
  PM().RefreshProjectList();
  EXPECT_EQ(twin, PM().FindCounterpartProject(Named("P0")));
  EXPECT_EQ(Named("P0"), PM().FindCounterpartProject(twin));
  EXPECT_EQ(nullptr, PM().FindCounterpartProject(Named("P2"))) << "a schema view has none";
  PM().FocusNode(Named("P0"), true);
  // Opening the menu puts the counterpart's name into the command's caption, so the caption is
  // read only afterwards.
  PM().PopMenuPopup();
  EXPECT_EQ("Run DC \"Twin\"", PM().Action("aFindAndRun")->text().toStdString());
  PM().aFindAndRunExecute();
  EXPECT_EQ(1, RunCalls());
  EXPECT_TRUE(twin->Running || twin->DataRunning || FTabs->FindActiveTab(twin, TTabTypes{TTabType::ttDataCompare}));

  // An entry just added counts as new until it is told otherwise, and that is the state in which a
  // duplicate is refused.
  TProjectListItem* fresh = List().Add();
  PM().DupProject(fresh);
  EXPECT_EQ(std::vector<std::string>{"Save the new project first and then you can create a duplicate."}, Toasts);
}

TEST_F(ProjectManagerFormTest, GroupDeletesKeepTheEmptyGroupAndTheOnlyGroupZeroStays) {
  SeedTenInThreeGroups();
  Start();
  PM().GroupAction(TActionType::atDelete, 2);
  // While the group holds projects the question is about them, and only they are marked. The next
  // delete finds no project left to count and asks about the group itself.
  EXPECT_EQ(std::vector<std::string>{"Delete all projects within the group? []"}, Questions);
  EXPECT_TRUE(Named("P8")->ScheduleForDelete);
  EXPECT_TRUE(Named("P9")->ScheduleForDelete);
  EXPECT_EQ(3, FFiles->ProjectGroups()->Count()) << "the group itself stays";
  Questions.clear();
  PM().GroupAction(TActionType::atDelete, 2);
  EXPECT_EQ(std::vector<std::string>{"Delete the group? []"}, Questions);
  EXPECT_EQ(2, FFiles->ProjectGroups()->Count());

  // Only group 0 is left, with nothing in it: it cannot go.
  for (int i = 0; i < List().Count(); ++i)
    PM().DeleteProjectItem(List().GetItem(i), false);
  // The calls above only mark the entries, which also keeps the list's length fixed during the
  // loop. The save removes them, and the refresh rebuilds the rows from what is left.
  PM().SaveProjectList();
  PM().RefreshProjectList();
  PM().GroupAction(TActionType::atDelete, 1);
  ASSERT_EQ(1, FFiles->ProjectGroups()->Count());
  Questions.clear();
  PM().GroupAction(TActionType::atDelete, 0);
  // The refusal comes before any question, so the user is not asked to confirm something that will
  // not be done.
  EXPECT_TRUE(Questions.empty());
  EXPECT_EQ(1, FFiles->ProjectGroups()->Count());
}

TEST_F(ProjectManagerFormTest, AltSuppressesOnCompletionAndTheToolbarRunRecordsNoHistory) {
  SeedTenInThreeGroups();
  Start();
  TProjectListItem* p4 = Named("P4");
  PM().FocusNode(p4, true);
  // Alt stays set for the rest of the test, so the toolbar run further down happens under it too
  // and can be seen to pay no attention to it.
  Modifiers = Qt::AltModifier;
  ASSERT_TRUE(PM().RunProject(p4, false, false));
  EXPECT_TRUE(p4->PreventOnComp);
  ASSERT_NE(nullptr, FFiles->HistoryList()->FindByID(p4->ID));
  // The first run creates the history entry, with a count of 1.
  EXPECT_EQ(1, FFiles->HistoryList()->FindByID(p4->ID)->Frequency);

  TProjectListItem* p5 = Named("P5");
  PM().FocusNode(p5, true);
  PM().Action("aRunProject")->trigger();
  // One tab for P4 and one for P5: the toolbar does run the project, it only leaves no trace in
  // the history.
  EXPECT_EQ(2, RunCalls());
  EXPECT_EQ(nullptr, FFiles->HistoryList()->FindByID(p5->ID)) << "the toolbar run records no history";
  EXPECT_FALSE(p5->PreventOnComp) << "nor reads Alt";
}

TEST_F(ProjectManagerFormTest, APasswordPromptRunsOnAcceptAndAFocusMoveCancels) {
  SeedTenInThreeGroups();
  Start();
  TProjectListItem* p6 = Named("P6");
  p6->SetAskSrcPassword(true);
  PM().FocusNode(p6, true);
  // False means that the run did not start; it is held back until the password has been given. The
  // panel appears only after the queued work has been processed.
  EXPECT_FALSE(PM().RunProject(p6, false, false));
  Pump();
  ASSERT_TRUE(PM().PasswordPanel()->isVisible());
  EXPECT_EQ(TItemStatus::psNeedPass, p6->ItemStatus);
  EXPECT_EQ(0, RunCalls());
  PM().PasswordPanel()->FSrcEdit->setText("pw");
  // Accept stores the password in the project and then carries out the run that was waiting,
  // without a second call to RunProject.
  PM().PasswordPanel()->Accept();
  EXPECT_EQ("pw", p6->SourcePassword);
  EXPECT_EQ(1, RunCalls());

  TProjectListItem* p0 = Named("P0");
  p0->SetAskSrcPassword(true);
  PM().FocusNode(p0, true);
  PM().RunProject(p0, false, false);
  Pump();
  ASSERT_TRUE(PM().PasswordPanel()->isVisible());
  // Moving to another project drops the waiting run together with the panel. The run count stays
  // at the 1 from the first half of the test.
  PM().FocusNode(Named("P1"), true);
  EXPECT_FALSE(PM().PasswordPanel()->isVisible());
  EXPECT_FALSE(PM().WantedToRun);
  EXPECT_EQ(1, RunCalls());
}

TEST_F(ProjectManagerFormTest, HistoryRunOfAGoneProjectRunsNothing) {
  SeedTenInThreeGroups();
  Start();
  THistoryItem* gone = FFiles->HistoryList()->Add();
  // No project has this ID, which is the state left when a project is deleted but its history is
  // not.
  gone->PID = 999;
  gone->HistoryName = "Gone";
  PM().ShowHistory();
  EXPECT_TRUE(PM().SidePanel()->isVisible());
  PM().RunHistory(999, false, false);
  EXPECT_EQ(0, RunCalls());
  // The entry is kept: a run that finds no project does not clean up the history.
  EXPECT_NE(nullptr, FFiles->HistoryList()->FindByID(999));
}

TEST_F(ProjectManagerFormTest, ADamagedListFileIsReportedAndNeverOverwritten) {
  // The file is written before Start, so the very first load meets XML that ends in the middle of
  // a tag.
  std::ofstream(FProjects + "SLSS_ProjectList7.xml") << "<ProjectManager><broken";
  Start();
  ASSERT_FALSE(Toasts.empty());
  EXPECT_EQ(0u, Toasts[0].find("The project list failed to load.\r\n"));
  EXPECT_NE(std::string::npos, Toasts[0].find("SLSS_ProjectList7.xml")) << Toasts[0];
  // Asks for a save on purpose. After a failed load the list in memory is not what the user had,
  // and writing it would replace a file that may still be repaired by hand.
  PM().SaveProjectList();
  std::ifstream in(FProjects + "SLSS_ProjectList7.xml");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ("<ProjectManager><broken", text);
}

// A save that cannot write the list file is told, once however often the timer saves again,
// and told again when it fails anew after a save that worked.
TEST_F(ProjectManagerFormTest, AFailedSaveIsToldOncePerFailure) {
  SeedTenInThreeGroups();
  Start();
  // Empties the record, so that the counts below are about the saves alone.
  Toasts.clear();
  const fs::path list = FProjects + "SLSS_ProjectList7.xml";
  auto block = [&] {
    fs::remove(list);
    // A directory stands where the list file belongs. This fails for an administrator as well,
    // whereas taking away the write permission would not.
    fs::create_directory(list); // the rename over it fails, for root too
  };
  block();
  PM().SaveProjectList();
  PM().SaveProjectList();
  // Two failed saves and one message: the failure is remembered from the first to the second.
  ASSERT_EQ(1u, Toasts.size());
  EXPECT_EQ(0u, Toasts[0].find("Cannot save Project List. Cause was ")) << Toasts[0];
  EXPECT_NE(std::string::npos, Toasts[0].find("SLSS_ProjectList7.xml")) << Toasts[0];
  fs::remove(list);
  // A save that works ends the failure, and with it the memory of having reported it. The same
  // block afterwards is therefore reported again, as the second message.
  PM().SaveProjectList();
  EXPECT_TRUE(fs::is_regular_file(list));
  EXPECT_EQ(1u, Toasts.size()) << "a save that works says nothing";
  block();
  PM().SaveProjectList();
  EXPECT_EQ(2u, Toasts.size());
  fs::remove(list);
}

TEST_F(ProjectManagerFormTest, MaintenanceWaitsForProjectTabsThenItAndTheBulkLoaderDockAndClose) {
  SeedTenInThreeGroups();
  Start();
  FTabs->RunProjectTab(*Named("P1"), false);
  // P1's tab is still open, so the command answers with a message and no repair panel is created.
  PM().aRepairExecute();
  EXPECT_EQ(std::vector<std::string>{"All project tabs must be closed before running any maintenance."}, Toasts);
  EXPECT_EQ(nullptr, PM().Repair());
  for (TTabItem* tab : FTabs->Tabs())
    if (tab->TabType == TTabType::ttDataCompare) {
      tab->Form->SetThreadRunning(false);
      FTabs->Closer().CloseTabItem(FTabs->FindTab(tab), true);
    }
  FTabs->Closer().ClearClosedTabs();
  ASSERT_EQ(0, FTabs->ProjectTabCount());
  PM().aRepairExecute();
  ASSERT_NE(nullptr, PM().Repair());
  EXPECT_TRUE(PM().SidePanel()->isVisible());
  EXPECT_EQ(591, PM().SidePanel()->width());
  // The scan runs in a thread and reports through the queue, so the queue has to be served for it
  // to finish. The number of turns is limited, so a scan that hangs fails the next check and does
  // not block the run.
  for (int i = 0; i < 2000 && PM().Repair()->ThreadRunning(); ++i) {
    FQueue.WaitAndProcess(5);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(10u, PM().Repair()->Scanner()->ScanList().size());
  // Closing destroys the tool as well as hiding the pane: the form's pointer to it is null again,
  // and a later command builds a new one.
  PM().CloseToolPanels();
  EXPECT_EQ(nullptr, PM().Repair());
  EXPECT_FALSE(PM().SidePanel()->isVisible());

  PM().aBulkImportExecute();
  ASSERT_NE(nullptr, PM().BulkManager());
  EXPECT_EQ(591, PM().SidePanel()->width());
  PM().CloseToolPanels();
  EXPECT_EQ(nullptr, PM().BulkManager());
  EXPECT_FALSE(PM().SidePanel()->isVisible());

  // Closing the tab set closes a docked bulk loader as well, after the list is saved.
  PM().aBulkImportExecute();
  ASSERT_NE(nullptr, PM().BulkManager());
  PM().Close();
  EXPECT_EQ(nullptr, PM().BulkManager());
  EXPECT_FALSE(PM().SidePanel()->isVisible());
}

// The skip list: the dialog over the comma list of items; OK writes the flipped item back, Cancel
// leaves the list as it was.
TEST_F(ProjectManagerFormTest, TheSkipListWritesBackOnlyWhatOkConfirms) {
  Start();
  auto run = [&](bool Confirm) {
    std::string items = "0:dbo.Orders,2:dbo.Log";
    QTimer poll;
    // An interval of 0 makes the timer fire on each pass of the event loop, so it looks for the
    // dialog again and again until ShowSkipList has brought it up.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      TfDataSkip* dialog = nullptr;
      for (QWidget* widget : QApplication::allWidgets())
        if (auto* skip = dynamic_cast<TfDataSkip*>(widget); skip && skip->isVisible())
          dialog = skip;
      if (!dialog)
        return;
      // Stopped before the clicks, since they can run events themselves, and another tick would
      // flip the row a second time.
      poll.stop();
      EXPECT_EQ(dialog->Grid()->count(), 2);
      dialog->RowClicked(0);
      if (Confirm)
        dialog->OkClicked();
      else
        dialog->CancelClicked();
    });
    poll.start();
    const int result = PM().ShowSkipList(items);
    poll.stop();
    // 1 stands for OK and 2 for Cancel. Both are checked, since the text alone would look the same
    // for a cancel and for an OK that changed nothing.
    EXPECT_EQ(result, Confirm ? 1 : 2);
    return items;
  };
  // The click changes only the number in front of the first item, from 0 to 3. The name, the
  // second item and the order remain.
  EXPECT_EQ(run(true), "3:dbo.Orders,2:dbo.Log");
  EXPECT_EQ(run(false), "0:dbo.Orders,2:dbo.Log");
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// A load drops the new and temporary entries a session left (a temporary one's file stays);
// the rows follow the sort of the settings, with and without groups; the start focuses the
// last active project.
TEST_F(ProjectManagerFormTest, ALoadDropsLeftoverEntriesTheRowsFollowTheSortAndTheLastActiveIsFocused) {
  SeedTenInThreeGroups();
  {
    // The last active project is written into the saved list by a manager of its own, because the
    // form reads it while starting.
    TProjectFilesManager files(FManager.get());
    files.Load();
    files.ProjectSettings()->LastActive = files.ProjectList()->FindByName("P5")->ID;
    ASSERT_TRUE(files.Save(TListProtectType::ptAll)) << files.ErrorMsg();
  }
  Start();
  ASSERT_NE(nullptr, Named("P5"));
  EXPECT_EQ(Named("P5"), PM().FocusedItem()) << "the last active project is focused at the start";

  const std::string temporary_file = FProjects + "Temp.xlp";
  std::ofstream(temporary_file) << "<project/>";
  TProjectListItem* temporary = List().Add();
  temporary->ProjectName = "Temp";
  temporary->ProjectFilename = temporary_file;
  temporary->IsNew = false;
  // The entry is marked as saved but temporary, so it is this flag alone that makes the load drop
  // it. "Fresh" below is dropped for being new.
  temporary->IsTemporary = true;
  TProjectListItem* fresh = List().Add();
  fresh->ProjectName = "Fresh";
  PM().LoadList();
  EXPECT_EQ(nullptr, Named("Temp"));
  EXPECT_EQ(nullptr, Named("Fresh"));
  EXPECT_EQ(10, List().Count());
  EXPECT_TRUE(fs::exists(temporary_file)) << "a temporary entry's file is never deleted";

  // Lists the names in row order for one group ID, or for all projects when the argument is
  // negative. Hidden rows are included, so the collapsed group does not shorten the plain lists.
  auto order = [&](int AGroup) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < Rows().RowCount(); ++i) {
      const TVirtualRow& row = Rows().GetRow(i);
      if (row.Kind != TVirtualRowKind::vrkItem)
        continue;
      const auto* entry = static_cast<const TProjectListItem*>(row.Data);
      if (AGroup < 0 || entry->ProjectGroupID == AGroup)
        names.push_back(entry->ProjectName);
    }
    return names;
  };
  // SortValue is 0 for the latest run first, 1 for the oldest first, 2 for names ascending and 3
  // for names descending. The seeded run dates rise with the names, so 0 and 3 give the same
  // order, and so do 1 and 2.
  struct TCase {
    int SortValue;
    bool Groups;
    std::vector<std::string> Names;
  };
  const TCase cases[] = {
      {0, true, {"P3", "P2", "P1", "P0"}},
      {1, true, {"P0", "P1", "P2", "P3"}},
      {2, true, {"P0", "P1", "P2", "P3"}},
      {3, true, {"P3", "P2", "P1", "P0"}},
      {0, false, {"P9", "P8", "P7", "P6", "P5", "P4", "P3", "P2", "P1", "P0"}},
      {3, false, {"P9", "P8", "P7", "P6", "P5", "P4", "P3", "P2", "P1", "P0"}},
      {2, false, {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.SortValue) + (c.Groups ? " grouped" : " plain"));
    FFiles->ProjectSettings()->SortValue = c.SortValue;
    PM().DisplayWithGroups = c.Groups;
    // Changing the sort value and the grouping has no effect on the rows by itself; the refresh
    // applies both.
    PM().RefreshProjectList();
    EXPECT_EQ(c.Names, order(c.Groups ? 0 : -1));
  }
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The checked delete asks with its counts (hidden and active ones named) and skips an active
// project; a single delete of an active one refuses; the context menu names its entries for the
// row; an export of a project whose file is gone says so; a duplicate of a project kept in
// another folder asks where its copy goes.
TEST_F(ProjectManagerFormTest, DeletesAskWithTheirCountsTheMenuNamesItsEntriesAndExportsAndCopiesSayWhy) {
  SeedTenInThreeGroups();
  Start();
  for (const char* name : {"P0", "P1", "P8"})
    Named(name)->Selected = true;
  // Marked as running without a tab, which is enough to make the entry count as active for the
  // deletes.
  Named("P1")->Running = true;
  Answer = false;
  PM().ProcessCheckedNodes(TActionType::atDelete, /*OnlyVisible=*/false);
  ASSERT_EQ(1u, Questions.size());
  // The three are P0, P1 and P8. P8 is the hidden one, as its group is collapsed, and P1 the
  // active one, so each note counts one project.
  EXPECT_EQ("Confirm removing 3 projects.\r\nAlso are you sure you want to remove 1 project checked but hidden "
            "from view?\r\nNote: 1 project are active and cannot be removed at this time. [Confirm Removal]",
            Questions[0]);
  EXPECT_FALSE(Named("P0")->ScheduleForDelete) << "No ends the command";
  Questions.clear();
  Answer = true;
  // With the hidden projects left out P8 is no longer counted, which makes it 2. P1 is still in
  // the number although it will be skipped, and the note says so.
  PM().ProcessCheckedNodes(TActionType::atDelete, /*OnlyVisible=*/true);
  ASSERT_EQ(1u, Questions.size());
  EXPECT_EQ("Are you sure you want to remove 2 projects from the list.\r\nNote: 1 project are active and cannot "
            "be removed at this time. [Confirm Removal]",
            Questions[0]);
  EXPECT_TRUE(Named("P0")->ScheduleForDelete);
  EXPECT_FALSE(Named("P1")->ScheduleForDelete) << "an active project is skipped";
  EXPECT_FALSE(Named("P8")->ScheduleForDelete) << "a hidden one is left when only the visible ones go";

  Questions.clear();
  PM().FocusNode(Named("P1"), true);
  PM().DeleteProject(nullptr);
  // The question comes first and the refusal second: even after a yes, the active project is not
  // marked.
  EXPECT_EQ(std::vector<std::string>{"Delete P1 project [Confirmation]"}, Questions);
  EXPECT_EQ(std::vector<std::string>{"Your project P1 is active. Close the tab and try again"}, Toasts);
  EXPECT_FALSE(Named("P1")->ScheduleForDelete);
  Named("P1")->Running = false;

  // The context menu of a project row, then of a group row.
  TProjectListItem* p2 = Named("P2");
  p2->Favourite = 1;
  PM().FocusNode(p2, true);
  PM().PopMenuPopup();
  EXPECT_EQ("Remove as Favorite", PM().Action("aMarkFavorite")->text().toStdString());
  EXPECT_EQ("Delete Project", PM().Action("aDeleteProject")->text().toStdString());
  EXPECT_EQ("Find and Run", PM().Action("aFindAndRun")->text().toStdString());
  EXPECT_FALSE(PM().Action("aFindAndRun")->isEnabled()) << "a schema view has no counterpart";
  // Takes the focus off the project, so the menu is prepared for a group row and the delete entry
  // changes its caption.
  PM().SetFocusedItem(nullptr, false);
  PM().PopMenuPopup();
  EXPECT_EQ("Mark as Favorite", PM().Action("aMarkFavorite")->text().toStdString());
  EXPECT_EQ("Delete Group", PM().Action("aDeleteProject")->text().toStdString());

  Toasts.clear();
  PM().FocusNode(Named("P3"), true);
  ExportChoice = FProjects + "out/P3 copy.xlp";
  PM().aExportExecute();
  // The seeded list names P3.xlp, but no such file was ever written, so the export fails when it
  // reads its source, before anything is copied.
  EXPECT_EQ(std::vector<std::string>{"Failed to load the existing project " + FProjects + "P3.xlp"}, Toasts);

  Questions.clear();
  const std::string elsewhere = (FHome.Documents() / "elsewhere").string() + "/";
  // Only the path in the entry is changed; the question depends on the folder it names, not on a
  // file being there.
  Named("P4")->ProjectFilename = elsewhere + "P4.xlp";
  Answer = false;
  PM().DupProject(Named("P4"));
  ASSERT_EQ(1u, Questions.size());
  EXPECT_EQ(0u, Questions[0].find("The path for the project differs from the default project path."));
  EXPECT_NE(std::string::npos, Questions[0].find("Default Path = " + FProjects));
  EXPECT_NE(std::string::npos, Questions[0].find("[Confirm Project Path]"));
  EXPECT_TRUE(Named("P4")->RevertPathToStd) << "any answer but Yes stores the copy in the project folder";
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(ProjectManagerFormTest, ItsHandlersRecordTheirTraceIdsBeforeTheyAct) {
  SeedTenInThreeGroups();
  Start();
  // The trace list is shared by the process, so whatever Start and earlier tests have recorded is
  // removed first.
  ProcessTraceList().Clear();
  PM().FocusNode(Named("P3"), true);
  PM().aExportExecute();
  // No project is checked at this point, and the handler must have recorded its ID even though it
  // finds nothing to edit.
  PM().ProcessCheckedNodes(TActionType::atEdit, true);
  PM().Action("aNewProject")->trigger();
  const TAI trace = ProcessTraceList().Snapshot();
  for (const int32_t id : {6104, 6120, 6128, 6113})
    EXPECT_NE(std::find(trace.begin(), trace.end(), id), trace.end()) << id;
  // Looks at each recorded number and not just the four expected ones, so an ID from another
  // form's range would also be noticed.
  for (const int32_t id : trace)
    EXPECT_TRUE(id >= 6101 && id <= 6195) << id << " is not one of the form's ids";
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The display filters as the user sets them in the filter panel: each type button hides its
// kind, a type shortcut overrides them, "Show Checked" keeps the checked ones, a project marked
// for deletion never shows; the settings keep what was set and a load brings it back (an
// unknown sort index as the first entry); the panel lays its buttons out by the width; the
// search box's keys apply and clear.
TEST_F(ProjectManagerFormTest, TheFilterPanelHidesByKindAndCheckKeepsItsSettingsAndLaysItselfOut) {
  SeedTenInThreeGroups();
  Start();
  // Opens the collapsed group, so that the counts below start from all ten projects and depend on
  // the filters alone.
  PM().Action("aExpandAllGroups")->trigger();
  ASSERT_EQ(10, VisibleItems());
  auto button = [&](const char* AName) { return PM().Widget()->findChild<QToolButton*>(AName); };
  ASSERT_NE(nullptr, button("bSchemaFilter"));
  // A pressed type button hides its kind: ten less the five schema compares leaves 5, and the two
  // schema views go next, which leaves the 3 data compares.
  button("bSchemaFilter")->click();
  EXPECT_EQ(5, VisibleItems()) << "the five schema comparisons are hidden";
  EXPECT_FALSE(RowVisible("P0"));
  EXPECT_TRUE(FFiles->ProjectSettings()->CompareFilter()) << "the setting keeps the button's state";
  button("bViewFilter")->click();
  EXPECT_EQ(3, VisibleItems()) << "and the two schema views";
  PM().ApplyFilterText("/sv");
  EXPECT_EQ(2, VisibleItems()) << "a type shortcut shows its kind whatever the buttons say";
  EXPECT_TRUE(RowVisible("P2"));
  PM().ApplyFilterText("");
  // Pressing the same buttons again releases them, so the check of "Show Checked" starts without
  // any type filter.
  button("bSchemaFilter")->click();
  button("bViewFilter")->click();
  Named("P1")->Selected = true;
  Named("P4")->Selected = true;
  button("bUnchecked")->click();
  EXPECT_EQ(2, VisibleItems());
  EXPECT_TRUE(RowVisible("P1"));
  EXPECT_TRUE(RowVisible("P4"));
  button("bUnchecked")->click();
  // The mark is set directly on the entry, without the delete command, so the filter has to be run
  // by hand for the row to follow.
  Named("P6")->ScheduleForDelete = true;
  PM().FilterProjectListByStyle();
  EXPECT_FALSE(RowVisible("P6")) << "marked for deletion never shows";
  Named("P6")->ScheduleForDelete = false;

  // A load brings the stored settings back into the panel.
  FFiles->ProjectSettings()->SetDataFilter(true);
  // The box has four entries, 0 to 3, so 9 lies outside and must select the first one.
  FFiles->ProjectSettings()->SortValue = 9;
  FFiles->ProjectSettings()->TextFilter = "p1";
  FFiles->ProjectSettings()->UseRegEx = true;
  // Carries the stored values into the controls, the opposite way from the clicks above, which
  // wrote the settings.
  PM().ApplyLoadedFilterSettings();
  EXPECT_TRUE(button("bDatafilter")->isChecked());
  EXPECT_EQ(0, PM().Widget()->findChild<QComboBox*>("cbSortList")->currentIndex());
  EXPECT_EQ("p1", PM().SearchBox()->text().toStdString());
  EXPECT_TRUE(PM().Widget()->findChild<QCheckBox*>("cbUseRegEx")->isChecked());
  FFiles->ProjectSettings()->UseRegEx = false;
  FFiles->ProjectSettings()->SetDataFilter(false);
  PM().ApplyLoadedFilterSettings();

  // The panel: captions and 160 px above a width of 1060 (Show Checked 132, 160 above 1500), else glyphs, 32 px.
  struct TCase {
    int Width, TypeWidth, CheckedWidth;
    bool Captions;
  };
  for (const TCase c : {TCase{1600, 160, 160, true}, TCase{1200, 160, 132, true}, TCase{1000, 32, 32, false}}) {
    SCOPED_TRACE(c.Width);
    PM().Widget()->resize(c.Width, 700);
    // Called directly because no events are processed after the resize here; the widths checked
    // below would otherwise depend on when the resize arrives.
    PM().ArrangeFilterPanel();
    EXPECT_EQ(c.TypeWidth, button("bDatafilter")->width());
    EXPECT_EQ(c.CheckedWidth, button("bUnchecked")->width());
    EXPECT_EQ(c.Captions, button("bSchemaFilter")->toolButtonStyle() != Qt::ToolButtonIconOnly);
  }

  // Enter applies the typed text; Escape clears it again.
  PM().SearchBox()->setFocus();
  PM().SearchBox()->setText("p3");
  QTest::keyClick(PM().SearchBox(), Qt::Key_Return);
  // One project matches "p3". The following Escape has to empty the box and also bring the rows
  // back, hence the count of ten again.
  EXPECT_EQ(1, VisibleItems());
  PM().SearchBox()->setFocus();
  QTest::keyClick(PM().SearchBox(), Qt::Key_Escape);
  EXPECT_EQ("", PM().SearchBox()->text().toStdString());
  EXPECT_EQ(10, VisibleItems());
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The group name zone is the drawn name alone: a press on it opens the rename strip, a press
// right of it in the name's column only focuses the group row; the row hint goes when the
// pointer leaves the list.
TEST_F(ProjectManagerFormTest, OnlyTheDrawnGroupNameRenamesAndLeavingTheListClearsItsHint) {
  SeedTenInThreeGroups();
  Start();
  TRowList& rows = Rows();
  TProjectGroups& groups = *FFiles->ProjectGroups();
  const int32_t row = PM().RowIndexOfGroup(groups.IndexOf("Sales"));
  ASSERT_GE(row, 0);
  const QRect rect = rows.GetRowViewRect(row);
  const TPMGroupLayout layout =
      PMLayout::BuildGroupLayout(MakeRect(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1));
  // The width of the name as drawn depends on the font of the machine, so the click points are
  // measured from it and not written as fixed numbers.
  const int name = PM().DrawnGroupNameWidth("Sales");
  const int y = (layout.GroupNameRect.Top + layout.GroupNameRect.Bottom) / 2;
  // The zone for the name is wider than the name itself. The test needs a point 30 pixels right of
  // the text that still lies in that zone, and this check makes sure there is one.
  ASSERT_LT(layout.GroupNameRect.Left + name + 30, layout.GroupNameRect.Right) << "room right of the name";
  TGroupRenamePanel* strip = PM().GroupRenamePanel();
  ASSERT_NE(nullptr, strip);

  QTest::mouseMove(&rows.Viewport(), QPoint(layout.GroupNameRect.Left + 2, y));
  Pump();
  EXPECT_EQ("Rename group", PM().ActiveViewportHint());
  // The event is made by hand, because QTest moves the pointer within a widget but does not send
  // the leave a real pointer would cause.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&rows.Viewport(), &leave);
  EXPECT_EQ("", PM().ActiveViewportHint()) << "leaving the list clears its hint";

  QTest::mouseClick(&rows.Viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(layout.GroupNameRect.Left + name + 30, y));
  Pump();
  EXPECT_FALSE(strip->isVisible()) << "right of the drawn name is the row, not the name";
  // The press was not lost: it gave the row the focus as a press elsewhere on the row does, and
  // only the rename was left out.
  EXPECT_EQ(row, rows.FocusedIndex());
  QTest::mouseMove(&rows.Viewport(), QPoint(layout.GroupNameRect.Left + name + 30, y));
  Pump();
  EXPECT_EQ("", PM().ActiveViewportHint());

  QTest::mouseClick(&rows.Viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(layout.GroupNameRect.Left + 2, y));
  Pump();
  EXPECT_TRUE(strip->isVisible()) << "a press on the drawn name opens the rename strip";
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The buttons of a focused group row and of a project row, pressed and double-clicked in the
// real list: check all, uncheck all, the group favourite; a double click runs a project only on
// its body (Ctrl edits it), never on its check box; the hover names each zone.
TEST_F(ProjectManagerFormTest, GroupAndProjectButtonsActAndADoubleClickRunsOnlyFromTheRowBody) {
  SeedTenInThreeGroups();
  Start();
  TRowList& rows = Rows();
  TProjectGroups& groups = *FFiles->ProjectGroups();
  TProjectGroup* sales = groups.GetItem(groups.IndexOf("Sales"));
  int32_t row = PM().RowIndexOfGroup(groups.IndexOf("Sales"));
  // The group row is focused before its buttons are used, as they belong to the focused row.
  rows.SetFocusedIndex(row);
  Pump();
  // Worked out anew for each click, because pressing a button can change or move the row.
  auto group_layout = [&](int32_t ARow) {
    const QRect r = rows.GetRowViewRect(ARow);
    return PMLayout::BuildGroupLayout(MakeRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
  };
  auto centre = [](const TPMRect& R) { return QPoint((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2); };
  QTest::mouseMove(&rows.Viewport(), centre(group_layout(row).CheckRect));
  Pump();
  EXPECT_EQ("Check all projects in group", PM().ActiveViewportHint());
  QTest::mouseClick(&rows.Viewport(), Qt::LeftButton, Qt::NoModifier, centre(group_layout(row).CheckRect));
  Pump();
  for (const char* name : {"P4", "P5", "P6", "P7"})
    EXPECT_TRUE(Named(name)->Selected) << name;
  // P0 lies in Default and shows that the button works on its own group and not on the whole list.
  EXPECT_FALSE(Named("P0")->Selected) << "another group's project";
  QTest::mouseClick(&rows.Viewport(), Qt::LeftButton, Qt::NoModifier, centre(group_layout(row).UncheckRect));
  Pump();
  EXPECT_FALSE(Named("P5")->Selected);
  QTest::mouseClick(&rows.Viewport(), Qt::LeftButton, Qt::NoModifier, centre(group_layout(row).FavouriteRect));
  Pump();
  EXPECT_GT(sales->Favourite, 0);
  // By name Sales comes last of the three groups; the favourite mark moves it ahead of Default and
  // Ops.
  EXPECT_EQ(0, groups.IndexOf("Sales")) << "a favourite group sorts first";

  TProjectListItem* p4 = Named("P4");
  PM().FocusNode(p4, true);
  Pump();
  // The rows were rearranged when Sales moved to the front, so P4's row index and its layout are
  // taken only now.
  row = PM().RowIndexOfItem(p4);
  TPMItemLayout item = LayoutOf(row);
  QTest::mouseMove(&rows.Viewport(), centre(item.RunRect));
  Pump();
  EXPECT_EQ("Run project", PM().ActiveViewportHint());
  QTest::mouseMove(&rows.Viewport(), centre(item.OnCompletionRect));
  Pump();
  EXPECT_EQ("On Completion is not configured", PM().ActiveViewportHint());
  const int runs = RunCalls();
  QTest::mouseDClick(&rows.Viewport(), Qt::LeftButton, Qt::NoModifier, centre(item.CheckRect));
  Pump();
  EXPECT_EQ(runs, RunCalls()) << "a double click on the check box runs nothing";
  // The first double click may have changed the row, so the layout is built again before the name
  // is aimed at.
  item = LayoutOf(row);
  QTest::mouseDClick(&rows.Viewport(), Qt::LeftButton, Qt::NoModifier, centre(item.ProjectNameRect));
  Pump();
  EXPECT_EQ(runs + 1, RunCalls()) << "a double click on the body runs the project";
  const int tabs = FBar.Count();
  // Ctrl is given in two places: the form asks the Modifiers service, and the mouse event carries
  // its own. Both say the same, as they would with a real key.
  Modifiers = Qt::ControlModifier;
  QTest::mouseDClick(&rows.Viewport(), Qt::LeftButton, Qt::ControlModifier, centre(LayoutOf(row).ProjectNameRect));
  Pump();
  EXPECT_EQ(tabs + 1, FBar.Count()) << "with Ctrl it opens the editor";
  EXPECT_NE(nullptr, FTabs->FindActiveTab(p4, kEditTabs));
}

} // namespace
} // namespace orv::ui
