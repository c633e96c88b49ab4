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
#include "ui/widgets/row_list_viewport.h"

#include "app/control_unit.h"
#include "app/support/tab_doubles.h"
#include "app/tab_standins.h"
#include "app/tab_closer.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "project/base_project.h"
#include "project/history_list.h"
#include "project/layouts.h"
#include "project/project_files_manager.h"
#include "project/project_groups.h"
#include "project/project_list.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include "ui/data/data_skip.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QtGui/QAccessible>

#include "ui/support/a11y_audit.h"

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

/// The project manager with the test's services; edit and run tabs are the stand-ins.
class TPMFactory : public TTabFormFactory {
public:
  TPMFactory(QWidget* AHost, TPMFormServices AServices) : FHost(AHost), FServices(std::move(AServices)) {}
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

class ProjectManagerFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    FProjects = (FHome.Documents() / "SQL Orv").string() + "/";
    fs::create_directories(FProjects);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FProjects);
    FManager = std::make_unique<TManagePreferences>(*FCore);
    ASSERT_TRUE(FManager->LoadSettings(FProjects));
    FControl = std::make_unique<TControlUnit>(FQueue, FCore.get(), FManager.get());
    FCommands = std::make_unique<orv::test::TFakeCommands>(*FControl);
    FHost.resize(1118, 760);
    new QVBoxLayout(&FHost);
    FHost.layout()->setContentsMargins(0, 0, 0, 0);
  }
  void TearDown() override {
    FTabs.reset();
    if (FFiles)
      TProjectFilesManager::WaitAndFree(FFiles);
    FControl.reset();
  }

  /// Ten projects: "Default" (0) with four, "Sales" (1) with four, "Ops" (2, collapsed) with two.
  void SeedTenInThreeGroups() {
    TProjectFilesManager files(FManager.get());
    files.Load();
    TProjectGroups& groups = *files.ProjectGroups();
    groups.Clear();
    const char* names[] = {"Default", "Sales", "Ops"};
    for (int g = 0; g < 3; ++g) {
      TProjectGroup* group = groups.Add();
      group->GroupID = g;
      group->GroupName = names[g];
      group->Expanded = g != 2;
    }
    const int group_of[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2};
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
      e->SetAskSrcPassword(false);
      e->SetAskTgtPassword(false);
      e->LastRun = 45000 + i;
      e->IsNew = false;
    }
    files.ProjectSettings()->SetGroupsOn(true);
    ASSERT_TRUE(files.Save(TListProtectType::ptAll)) << files.ErrorMsg();
  }

  void Start() {
    FFiles = std::make_unique<TProjectFilesManager>(FManager.get(), &FQueue);
    FFiles->Load();
    TPMFormServices services;
    services.Ask = [this](const std::string& AText, const std::string& ACaption) {
      Questions.push_back(AText + " [" + ACaption + "]");
      return Answer;
    };
    services.Toast = [this](const std::string& AText) { Toasts.push_back(AText); };
    services.Modifiers = [this] { return Modifiers; };
    services.ImportFiles = [this] { return ImportChoice; };
    services.ExportFile = [] { return std::string(); };
    FFactory = std::make_unique<TPMFactory>(&FHost, services);
    FTabs = std::make_unique<TTabManager>(*FControl, FQueue, *FManager, FFiles->ProjectList());
    FFactory->Tabs = FTabs.get();
    FTabs->SetTabBar(&FBar);
    FTabs->SetShell(&FShell);
    FTabs->SetFormFactory(FFactory.get());
    FTabs->SetCommandPort(FCommands.get());
    FTabs->ProjectFilesMgr = FFiles.get();
    FHost.show();
    FTabs->CreateProjectManager();
    PM().Show();
    PM().Widget()->resize(1118, 760);
    Pump();
    PM().FocusFirst();
  }
  void Pump() {
    for (int i = 0; i < 3; ++i) {
      FQueue.ProcessPending();
      QCoreApplication::processEvents();
    }
  }
  TfProjectManager& PM() { return *dynamic_cast<TfProjectManager*>(FTabs->ProjectMgr()); }
  TProjectList& List() { return *FFiles->ProjectList(); }
  TProjectListItem* Named(const std::string& AName) { return List().FindByName(AName); }
  TRowList& Rows() { return *PM().List(); }
  int VisibleItems() {
    int n = 0;
    for (int32_t i = 0; i < Rows().RowCount(); ++i)
      n += Rows().GetRow(i).Kind == TVirtualRowKind::vrkItem && Rows().GetRow(i).Visible ? 1 : 0;
    return n;
  }
  bool RowVisible(const std::string& AName) {
    const int32_t row = PM().RowIndexOfItem(Named(AName));
    return row >= 0 && Rows().GetRow(row).Visible;
  }
  /// The run tabs opened.
  int RunCalls() const {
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
    const QPoint at((ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2);
    (void)view;
    QTest::mouseClick(&Rows().Viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  TPMItemLayout LayoutOf(int32_t ARow) {
    const QRect r = Rows().GetRowViewRect(ARow);
    const TProjectListItem* item = static_cast<TProjectListItem*>(Rows().GetRow(ARow).Data);
    return PMLayout::BuildItemLayout(MakeRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1),
                                       item->ProjectType != TProjectType::ptSchemaView,
                                       !item->AlertMsg.empty());
  }

  orv::test::TSettingsHome FHome;
  std::string FProjects;
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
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
  bool Answer = true;
  Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
  std::vector<std::string> ImportChoice;
};

TEST_F(ProjectManagerFormTest, AnEmptyListOpensANewEditTab) {
  Start();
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
  ASSERT_FALSE(FTabs->RefersToProjectItem(entry));
  PM().LoadList();
  EXPECT_EQ(0, List().Count());
}

TEST_F(ProjectManagerFormTest, RowsGroupsAndAlertHeights) {
  SeedTenInThreeGroups();
  Start();
  ASSERT_EQ(1, FBar.Count()) << "a list with entries opens no tab";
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
  p0->ItemStatus = TItemStatus::psCntFailed;
  PM().ProcessingError("Login failed|details", p0);
  const int32_t row = PM().RowIndexOfItem(p0);
  EXPECT_EQ(84, Rows().GetRow(row).Height);
  ClickRow(row, LayoutOf(row).AlertCloseRect);
  EXPECT_EQ(54, Rows().GetRow(row).Height);
  EXPECT_TRUE(p0->AlertMsg.empty());
  EXPECT_EQ(TItemStatus::psNone, p0->ItemStatus);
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
  ASSERT_EQ(list->childCount(), Rows().VisibleRowCount());
  TProjectListItem* p0 = Named("P0");
  const int32_t row = PM().RowIndexOfItem(p0);
  int ordinal = -1;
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
  const int32_t default_row = PM().RowIndexOfGroup(default_index);
  const int32_t sales_row = PM().RowIndexOfGroup(sales_index);
  ASSERT_GE(default_row, 0);
  ASSERT_GT(sales_row, default_row);

  PM().FocusNode(Named("P4"), true);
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
  const int runs = RunCalls();
  key(Qt::Key_Return);
  EXPECT_EQ(runs + 1, RunCalls()) << "Enter on a project runs it";

  PM().FocusNode(Named("P1"), true);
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
  TProjectGroup* sales = groups.GetItem(groups.IndexOf("Sales"));
  rename("Sales", "  Archive ");
  EXPECT_EQ("Archive", sales->GroupName);
  EXPECT_EQ(0, groups.IndexOf("Archive")) << "the groups are sorted again by name";
  rename("Archive", "ARCHIVE");
  EXPECT_EQ("Archive", sales->GroupName) << "a change of letter case changes nothing";
  rename("Archive", "   ");
  EXPECT_EQ("Archive", sales->GroupName) << "a blank name keeps the old one";
  // The new name went to the saved list.
  TProjectFilesManager saved(FManager.get());
  saved.Load();
  EXPECT_GE(saved.ProjectGroups()->IndexOf("Archive"), 0);
}

TEST_F(ProjectManagerFormTest, ManyMissesPostOneRefreshAndACollapsedGroupOpensForItsEntry) {
  SeedTenInThreeGroups();
  Start();
  const int posts = PM().RefreshPostCount();
  TProjectListItem* added = List().Add();
  added->ProjectName = "Late";
  added->IsNew = false;
  for (int i = 0; i < 5; ++i)
    PM().UpdateVisibleRows(added);
  EXPECT_EQ(posts + 1, PM().RefreshPostCount());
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
  EXPECT_EQ(0, FFiles->LastChanged());
  PM().SaveTimerTimer();
  EXPECT_EQ(0, FFiles->LastChanged());
  FTabs->RunProjectTab(*Named("P1"), false);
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
  PM().SaveTimerTimer();
  EXPECT_EQ(0, FFiles->LastChanged());
}

TEST_F(ProjectManagerFormTest, TheSearchBoxWidthFollowsTheClientWidth) {
  SeedTenInThreeGroups();
  Start();
  for (auto [width, expected] : {std::pair{1118, 208}, {922, 208}, {921, 207}, {900, 186}}) {
    SCOPED_TRACE(width);
    PM().Widget()->resize(width, 600);
    Pump();
    EXPECT_EQ(expected, PM().SearchBox()->width());
  }
}

TEST_F(ProjectManagerFormTest, SearchTextsAndTheirMessages) {
  SeedTenInThreeGroups();
  Start();
  PM().ApplyFilterText("/dc");
  EXPECT_EQ(3, VisibleItems()) << "type matches of the collapsed group show too";
  EXPECT_EQ("Details  (3 shown out of 10)", PM().DetailLabel()->text().toStdString());
  PM().ApplyFilterText("/sc /dc");
  EXPECT_EQ(std::vector<std::string>{"Use only one project type filter: /sc, /dc or /sv."}, Toasts);
  EXPECT_EQ(3, VisibleItems()) << "the rows stay as they were";
  Toasts.clear();
  FFiles->ProjectSettings()->UseRegEx = true;
  PM().ApplyFilterText("p(");
  EXPECT_EQ(std::vector<std::string>{"Your RegEx expression is not valid, try again or switch off regex"}, Toasts);
  FFiles->ProjectSettings()->UseRegEx = false;
  PM().ApplyFilterText("");
  EXPECT_EQ(8, VisibleItems());
  EXPECT_EQ("Details  (8 shown out of 10)", PM().DetailLabel()->text().toStdString());
  PM().aExpandAllGroupsExecute();
  EXPECT_EQ("Project Details", PM().DetailLabel()->text().toStdString());
}

TEST_F(ProjectManagerFormTest, DeleteAllCheckedWithNoneCheckedAsksAboutTheFocusedProjectOnly) {
  SeedTenInThreeGroups();
  Start();
  std::ofstream(FProjects + "P3.xlp") << "<Project/>";
  PM().FocusNode(Named("P3"), true);
  Modifiers = Qt::ControlModifier;
  PM().Action("aDeleteAllChecked")->trigger();
  EXPECT_EQ(std::vector<std::string>{"Delete P3 project [Confirmation]"}, Questions);
  EXPECT_TRUE(Named("P3")->ScheduleForDelete);
  EXPECT_TRUE(Named("P3")->AlsoRemoveFile);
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
  const int32_t gone = Named("P3")->ID, kept = Named("P2")->ID;
  layouts->GetProjectLayout(gone);
  layouts->GetProjectLayout(kept);
  layouts->Add()->LayoutID = gone; // a stray second copy goes too
  PM().FocusNode(Named("P3"), true);
  PM().DeleteProject(nullptr);
  EXPECT_EQ(nullptr, layouts->FindLayout(gone));
  EXPECT_NE(nullptr, layouts->FindLayout(kept));
}

TEST_F(ProjectManagerFormTest, HintAnswersSetTheirPreferenceOnlyForYes) {
  Start();
  TGeneralSettings* general = FManager->Preferences()->GeneralSettings();
  THintMgr hints;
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
  menus[2]->actions()[0]->trigger();
  EXPECT_FALSE(PM().FilterPanel()->isHidden());
  const bool grouped = PM().DisplayWithGroups;
  menus[1]->actions()[0]->trigger();
  EXPECT_NE(grouped, PM().DisplayWithGroups) << "Show in Groups switches the grouping";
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

  TProjectListItem* existing = List().Add();
  existing->ProjectName = "Sales compare";
  existing->IsNew = false;
  PM().RefreshProjectList();
  ImportChoice = {fixture};
  PM().aImportExecute();
  ASSERT_EQ(1u, Toasts.size());
  EXPECT_NE(std::string::npos, Toasts[0].find("already has a project named \"Sales compare\""));
  ASSERT_EQ(2, FBar.Count()) << "the existing project opens for editing";
  EXPECT_EQ("Edit Sales compare", FBar.Item(1)->Caption);
  EXPECT_EQ(existing, PM().FocusedItem());
}

TEST_F(ProjectManagerFormTest, FindAndRunRunsTheCounterpartAndANewProjectIsNotDuplicated) {
  SeedTenInThreeGroups();
  Start();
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
  PM().PopMenuPopup();
  EXPECT_EQ("Run DC \"Twin\"", PM().Action("aFindAndRun")->text().toStdString());
  PM().aFindAndRunExecute();
  EXPECT_EQ(1, RunCalls());
  EXPECT_TRUE(twin->Running || twin->DataRunning || FTabs->FindActiveTab(twin, TTabTypes{TTabType::ttDataCompare}));

  TProjectListItem* fresh = List().Add();
  PM().DupProject(fresh);
  EXPECT_EQ(std::vector<std::string>{"Save the new project first and then you can create a duplicate."}, Toasts);
}

TEST_F(ProjectManagerFormTest, GroupDeletesKeepTheEmptyGroupAndTheOnlyGroupZeroStays) {
  SeedTenInThreeGroups();
  Start();
  PM().GroupAction(TActionType::atDelete, 2);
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
  PM().SaveProjectList();
  PM().RefreshProjectList();
  PM().GroupAction(TActionType::atDelete, 1);
  ASSERT_EQ(1, FFiles->ProjectGroups()->Count());
  Questions.clear();
  PM().GroupAction(TActionType::atDelete, 0);
  EXPECT_TRUE(Questions.empty());
  EXPECT_EQ(1, FFiles->ProjectGroups()->Count());
}

TEST_F(ProjectManagerFormTest, AltSuppressesOnCompletionAndTheToolbarRunRecordsNoHistory) {
  SeedTenInThreeGroups();
  Start();
  TProjectListItem* p4 = Named("P4");
  PM().FocusNode(p4, true);
  Modifiers = Qt::AltModifier;
  ASSERT_TRUE(PM().RunProject(p4, false, false));
  EXPECT_TRUE(p4->PreventOnComp);
  ASSERT_NE(nullptr, FFiles->HistoryList()->FindByID(p4->ID));
  EXPECT_EQ(1, FFiles->HistoryList()->FindByID(p4->ID)->Frequency);

  TProjectListItem* p5 = Named("P5");
  PM().FocusNode(p5, true);
  PM().Action("aRunProject")->trigger();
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
  EXPECT_FALSE(PM().RunProject(p6, false, false));
  Pump();
  ASSERT_TRUE(PM().PasswordPanel()->isVisible());
  EXPECT_EQ(TItemStatus::psNeedPass, p6->ItemStatus);
  EXPECT_EQ(0, RunCalls());
  PM().PasswordPanel()->FSrcEdit->setText("pw");
  PM().PasswordPanel()->Accept();
  EXPECT_EQ("pw", p6->SourcePassword);
  EXPECT_EQ(1, RunCalls());

  TProjectListItem* p0 = Named("P0");
  p0->SetAskSrcPassword(true);
  PM().FocusNode(p0, true);
  PM().RunProject(p0, false, false);
  Pump();
  ASSERT_TRUE(PM().PasswordPanel()->isVisible());
  PM().FocusNode(Named("P1"), true);
  EXPECT_FALSE(PM().PasswordPanel()->isVisible());
  EXPECT_FALSE(PM().WantedToRun);
  EXPECT_EQ(1, RunCalls());
}

TEST_F(ProjectManagerFormTest, HistoryRunOfAGoneProjectRunsNothing) {
  SeedTenInThreeGroups();
  Start();
  THistoryItem* gone = FFiles->HistoryList()->Add();
  gone->PID = 999;
  gone->HistoryName = "Gone";
  PM().ShowHistory();
  EXPECT_TRUE(PM().SidePanel()->isVisible());
  PM().RunHistory(999, false, false);
  EXPECT_EQ(0, RunCalls());
  EXPECT_NE(nullptr, FFiles->HistoryList()->FindByID(999));
}

TEST_F(ProjectManagerFormTest, ADamagedListFileIsReportedAndNeverOverwritten) {
  std::ofstream(FProjects + "SLSS_ProjectList7.xml") << "<ProjectManager><broken";
  Start();
  ASSERT_FALSE(Toasts.empty());
  EXPECT_EQ(0u, Toasts[0].find("The project list failed to load.\r\n"));
  EXPECT_NE(std::string::npos, Toasts[0].find("SLSS_ProjectList7.xml")) << Toasts[0];
  PM().SaveProjectList();
  std::ifstream in(FProjects + "SLSS_ProjectList7.xml");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ("<ProjectManager><broken", text);
}

TEST_F(ProjectManagerFormTest, MaintenanceWaitsForProjectTabsThenItAndTheBulkLoaderDockAndClose) {
  SeedTenInThreeGroups();
  Start();
  FTabs->RunProjectTab(*Named("P1"), false);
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
  for (int i = 0; i < 2000 && PM().Repair()->ThreadRunning(); ++i) {
    FQueue.WaitAndProcess(5);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(10u, PM().Repair()->Scanner()->ScanList().size());
  PM().CloseToolPanels();
  EXPECT_EQ(nullptr, PM().Repair());
  EXPECT_FALSE(PM().SidePanel()->isVisible());

  PM().aBulkImportExecute();
  ASSERT_NE(nullptr, PM().BulkManager());
  EXPECT_EQ(591, PM().SidePanel()->width());
  PM().CloseToolPanels();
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
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      TfDataSkip* dialog = nullptr;
      for (QWidget* widget : QApplication::allWidgets())
        if (auto* skip = dynamic_cast<TfDataSkip*>(widget); skip && skip->isVisible())
          dialog = skip;
      if (!dialog)
        return;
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
    EXPECT_EQ(result, Confirm ? 1 : 2);
    return items;
  };
  EXPECT_EQ(run(true), "3:dbo.Orders,2:dbo.Log");
  EXPECT_EQ(run(false), "0:dbo.Orders,2:dbo.Log");
}

} // namespace
} // namespace orv::ui
