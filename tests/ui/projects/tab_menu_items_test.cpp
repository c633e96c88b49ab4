// Every item of the project manager's and the project editor's main menus chosen once from
// the window's menu bar, on the window as the program makes it (its preferences dialog too)
// and the tabs as it opens them: each does what its command does, is disabled where its
// command cannot run, or says why it did nothing.

#include "model/snapshot_connection.h"
#include "app/tab_closer.h"
#include "core/preferences.h"
#include "project/base_project.h"
#include "project/project_groups.h"
#include "ui/dialogs/color_manager_form.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/projects/bulk_manager_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_form.h"
#include "ui/projects/pm_panels.h"
#include "ui/projects/preferences_form.h"
#include "ui/projects/project_manager_form.h"
#include "ui/projects/repair_form.h"
#include "ui/support/master_window_test.h"
#include "ui/support/menu_table.h"
#include "ui/support/toast_texts.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/widgets/row_list.h"
#include "ui/widgets/row_list_viewport.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

class TabMenuItemsTest : public test::TMasterWindowTest {
protected:
  /// The window with the program's own preferences dialog, as the program's start makes it.
  void StartProgramWindow() {
    TMasterServices services;
    services.Preferences = FManager.get();
    services.Queue = &FQueue;
    services.Terminate = [](int) {};
    services.MakePreferencesDialog = [this]() -> std::unique_ptr<TPreferencesDialog> {
      return std::make_unique<TQtPreferencesDialog>(FMaster.get(), &FQueue,
                                                    FMaster ? FMaster->HintController() : nullptr);
    };
    FMaster = std::make_unique<TfMainWindow>(&FCmd, std::move(services));
    FMaster->resize(1100, 800);
    FMaster->show();
    Pump();
    QApplication::setActiveWindow(FMaster.get());
  }
  TTabManager& Tabs() { return *FMaster->Tabs(); }
  /// The preferences dialog while it is up over the dimmed window.
  TfPreferences* OpenPreferences() const {
    for (TfPreferences* dialog : FMaster->findChildren<TfPreferences*>())
      if (dialog->isVisible())
        return dialog;
    return nullptr;
  }
  TfProjectManager& PM() { return *dynamic_cast<TfProjectManager*>(Tabs().ProjectMgr()); }
  /// A schema comparison of the two example snapshots, entered in the list and shown.
  TProjectListItem* CompareEntry(const std::string& Name) {
    const fs::path examples = fs::path(ORV_SOURCE_DIR) / "examples";
    const std::string file =
        SaveSnapshotProject(TProjectType::ptSchemaCompare, Name, examples / "source.xml", examples / "target.xml");
    TProjectListItem* entry = AddEntry(Name, file, TProjectType::ptSchemaCompare);
    entry->SourceType = TConnectType::ctSnapshot;
    entry->TargetType = TConnectType::ctSnapshot;
    entry->IsNew = false;
    PM().RefreshProjectList();
    PM().FocusNode(entry, true);
    Pump();
    return entry;
  }
  QAction* Item(const char* Menu, const char* Caption) {
    return test::ExpectMenuItem(FMaster->MergedMenus(), Menu, Caption);
  }
  /// Chooses the item as the menu bar does; false when it is missing or disabled.
  bool Choose(const char* Menu, const char* Caption) {
    return test::ChooseMenuItem(Item(Menu, Caption), [this] { Pump(); });
  }
  static bool Toasted(const std::string& Text) {
    const std::vector<std::string> toasts = orv::test::VisibleToastTexts();
    return std::find(toasts.begin(), toasts.end(), Text) != toasts.end();
  }
  int TabsOf(TTabType Type) {
    int count = 0;
    for (TTabItem* tab : Tabs().Tabs())
      count += tab->TabType == Type ? 1 : 0;
    return count;
  }
  /// Back on the project manager, its menus merged.
  void BackToProjects() {
    // A tab just opened may still select itself on a later turn: wait until the manager's
    // menus are the ones merged, and stay so.
    for (int settled = 0; settled < 3;) {
      Tabs().SelectFirstTab();
      Pump();
      const std::vector<QMenu*> merged = FMaster->MergedMenus();
      const QList<QMenu*> own = PM().MainMenus();
      settled = !merged.empty() && !own.isEmpty() && merged.front() == own.front() ? settled + 1 : 0;
    }
  }
  /// Closes every tab but the project manager's.
  void CloseProjectTabs() {
    std::vector<TTabItem*> open;
    for (TTabItem* tab : Tabs().Tabs())
      if (tab->TabType != TTabType::ttProjectMgr)
        open.push_back(tab);
    for (TTabItem* tab : open)
      Tabs().Closer().CloseTabByItem(tab->PMItem, TTabType::ttNA);
    Pump();
  }
  TfEditProject* OpenEditor(TProjectListItem& Entry) {
    TTabItem* tab = Tabs().EditProjectEditTab(&Entry);
    auto* editor = tab ? dynamic_cast<TfEditProject*>(tab->Form.get()) : nullptr;
    if (!editor)
      return nullptr;
    Tabs().SelectTabByItem(tab);
    if (!PumpUntil([editor] { return editor->GetCurrentProject() && editor->Source; }))
      return nullptr;
    Pump();
    return editor;
  }

  std::vector<std::string> FQuestions;
};

TEST_F(TabMenuItemsTest, TheProjectManagersFileItemsOpenRunCopyImportExportAndDeleteProjects) {
  StartProgramWindow();
  BackToProjects();
  TProjectListItem* entry = CompareEntry("MenuFiles");
  PM().Services.Ask = [this](const std::string& Text, const std::string& Caption) {
    FQuestions.push_back(Text + " [" + Caption + "]");
    return true;
  };

  ASSERT_TRUE(Choose("&File", "&Edit Project"));
  EXPECT_NE(nullptr, Tabs().FindActiveTab(entry, {TTabType::ttProjectEdit}));
  BackToProjects();

  ASSERT_TRUE(Choose("&File", "&Run Project"));
  TTabItem* run = Tabs().FindActiveTab(entry, {TTabType::ttSchemaCompare});
  ASSERT_NE(nullptr, run);
  ASSERT_TRUE(PumpUntil([&] { return !entry->Running; }));
  BackToProjects();

  PM().FocusNode(entry, true);
  const int duplicates = TabsOf(TTabType::ttProjectDup);
  ASSERT_TRUE(Choose("&File", "&Duplicate Project"));
  EXPECT_EQ(duplicates + 1, TabsOf(TTabType::ttProjectDup));
  BackToProjects();

  const int projects = FMaster->ProjectFiles()->ProjectList()->Count();
  ASSERT_TRUE(Choose("&File", "&New Project"));
  EXPECT_GT(FMaster->ProjectFiles()->ProjectList()->Count(), projects);
  ASSERT_NE(nullptr, PM().FocusedItem());
  EXPECT_TRUE(PM().FocusedItem()->IsNew);
  EXPECT_NE(nullptr, Tabs().FindActiveTab(PM().FocusedItem(), {TTabType::ttProjectEdit}));
  BackToProjects();

  // Import adds the chosen project and opens it.
  const fs::path import = fs::path(FProjects) / "imported.xlp";
  fs::copy_file(fs::path(ORV_SOURCE_DIR) / "tests/fixtures/project/finder/sales_compare.xlp", import);
  PM().Services.ImportFiles = [&] { return std::vector<std::string>{import.string()}; };
  ASSERT_TRUE(Choose("&File", "Import Project"));
  TProjectListItem* imported = FMaster->ProjectFiles()->ProjectList()->FindByName("Sales compare");
  ASSERT_NE(nullptr, imported);
  EXPECT_NE(nullptr, Tabs().FindActiveTab(imported, {TTabType::ttProjectImport}));
  BackToProjects();

  // Export writes the focused project to the file chosen and says so.
  orv::test::CloseAllToasts();
  PM().FocusNode(entry, true);
  const fs::path exported = fs::path(FProjects) / "exported" / "copy.xlp";
  fs::create_directories(exported.parent_path());
  PM().Services.ExportFile = [&] { return exported.string(); };
  ASSERT_TRUE(Choose("&File", "Export Project"));
  EXPECT_TRUE(fs::exists(exported));
  EXPECT_TRUE(Toasted("Project exported to " + exported.string())) << ::testing::PrintToString(orv::test::VisibleToastTexts());

  // Delete asks, then takes the project off the list.
  PM().FocusNode(entry, true);
  FQuestions.clear();
  ASSERT_TRUE(Choose("&File", "Delete Project"));
  EXPECT_EQ(std::vector<std::string>{"Delete MenuFiles project [Confirmation]"}, FQuestions);
  EXPECT_TRUE(entry->ScheduleForDelete);
  EXPECT_EQ(nullptr, Tabs().FindActiveTab(entry, {TTabType::ttSchemaCompare})) << "its tabs went with it";

  // Exit closes the window.
  CloseProjectTabs();
  BackToProjects();
  ASSERT_TRUE(Choose("&File", "E&xit"));
  EXPECT_TRUE(PumpUntil([&] { return !FMaster->isVisible(); }, 10));
}

TEST_F(TabMenuItemsTest, TheCommandsOfOneProjectSayThereIsNoneOnAGroupRow) {
  StartProgramWindow();
  BackToProjects();
  CompareEntry("MenuGroupRow");
  if (!PM().DisplayWithGroups) {
    ASSERT_TRUE(Choose("&Edit", "Show in Groups"));
  }
  // Export without a project focused (the first row is a group row) says so.
  orv::test::CloseAllToasts();
  PM().List()->SetFocusedIndex(0);
  Pump();
  ASSERT_EQ(nullptr, PM().FocusedItem()) << "the first row is its group's";
  const fs::path exported = fs::path(FProjects) / "not_exported.xlp";
  PM().Services.ExportFile = [&] { return exported.string(); };
  ASSERT_TRUE(Choose("&File", "Export Project"));
  EXPECT_TRUE(Toasted("No selected project or the details are unavailable"));
  EXPECT_FALSE(fs::exists(exported));
  // So do the commands that need one project: nothing opens or runs for a group.
  const size_t tabs = Tabs().Tabs().size();
  for (const char* caption : {"&Edit Project", "&Run Project", "&Duplicate Project"}) {
    SCOPED_TRACE(caption);
    orv::test::CloseAllToasts();
    PM().List()->SetFocusedIndex(0);
    Pump();
    ASSERT_TRUE(Choose("&File", caption));
    EXPECT_TRUE(Toasted("No selected project or the details are unavailable"))
        << ::testing::PrintToString(orv::test::VisibleToastTexts());
    EXPECT_EQ(tabs, Tabs().Tabs().size());
  }
}

TEST_F(TabMenuItemsTest, CtrlEnterOnAGroupRowRenamesTheGroupRatherThanEditingNothing) {
  StartProgramWindow();
  BackToProjects();
  CompareEntry("MenuRename");
  if (!PM().DisplayWithGroups) {
    ASSERT_TRUE(Choose("&Edit", "Show in Groups"));
  }
  // Edit Project holds Ctrl+Enter too: on a group row the key is the list's, and opens the
  // group's rename.
  orv::test::CloseAllToasts();
  PM().List()->SetFocusedIndex(0);
  QApplication::setActiveWindow(FMaster.get());
  PM().List()->Viewport().setFocus();
  ASSERT_NE(nullptr, QApplication::focusWidget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier);
  Pump();
  EXPECT_TRUE(PM().GroupRenamePanel()->isVisible());
  EXPECT_FALSE(Toasted("No selected project or the details are unavailable"));
  PM().GroupRenamePanel()->Cancel();
  Pump();
}

TEST_F(TabMenuItemsTest, TheProjectManagersEditSearchAndToolsItemsGroupFilterAndDockTheirPanels) {
  StartProgramWindow();
  BackToProjects();
  TProjectListItem* entry = CompareEntry("MenuTools");

  // Show in Groups switches the grouping; the group items need it.
  for (int pass = 0; pass < 2; ++pass) {
    const bool grouped = PM().DisplayWithGroups;
    SCOPED_TRACE(grouped);
    EXPECT_EQ(grouped, Item("&Edit", "Show in Groups")->isChecked());
    EXPECT_EQ(grouped, Item("&Edit", "Expand All Groups")->isEnabled());
    EXPECT_EQ(grouped, Item("&Edit", "Collapse All Groups")->isEnabled());
    ASSERT_TRUE(Choose("&Edit", "Show in Groups"));
    EXPECT_NE(grouped, PM().DisplayWithGroups);
  }
  if (!PM().DisplayWithGroups) {
    ASSERT_TRUE(Choose("&Edit", "Show in Groups"));
  }
  ASSERT_TRUE(PM().DisplayWithGroups);
  TProjectGroups& groups = *FMaster->ProjectFiles()->ProjectGroups();
  ASSERT_GT(groups.Count(), 0);
  auto all_expanded = [&](bool Expanded) {
    for (int i = 0; i < groups.Count(); ++i)
      if (groups.GetItem(i)->Expanded != Expanded)
        return false;
    return true;
  };
  ASSERT_TRUE(Choose("&Edit", "Collapse All Groups"));
  EXPECT_TRUE(all_expanded(false));
  ASSERT_TRUE(Choose("&Edit", "Expand All Groups"));
  EXPECT_TRUE(all_expanded(true));

  // History docks the history panel at the right and takes it away again.
  ASSERT_TRUE(Choose("&Edit", "History"));
  EXPECT_TRUE(PM().SidePanel()->isVisible());
  EXPECT_TRUE(PM().HistoryPanel()->isVisible());
  EXPECT_TRUE(Item("&Edit", "History")->isChecked());
  ASSERT_TRUE(Choose("&Edit", "History"));
  EXPECT_FALSE(PM().SidePanel()->isVisible());

  // Preferences opens the preferences dialog; cancelling it changes nothing.
  bool dialog_shown = false;
  QTimer::singleShot(100, [&] {
    if (auto* dialog = OpenPreferences()) {
      dialog_shown = true;
      dialog->reject();
    }
  });
  ASSERT_TRUE(Choose("&Edit", "Preferences"));
  EXPECT_TRUE(dialog_shown);

  // Show/Hide Filters shows the filter panel and hides it; Find text puts the focus in the box.
  ASSERT_TRUE(Choose("&Search", "Show/Hide Filters"));
  EXPECT_TRUE(PM().FilterPanel()->isVisible());
  ASSERT_TRUE(Choose("&Search", "Show/Hide Filters"));
  EXPECT_FALSE(PM().FilterPanel()->isVisible());
  QApplication::setActiveWindow(FMaster.get());
  PM().List()->setFocus();
  ASSERT_TRUE(Choose("&Search", "&Find text"));
  EXPECT_TRUE(PM().Widget()->findChild<QLineEdit*>("eFind")->hasFocus());

  // Maintenance needs every project tab closed, and says so.
  ASSERT_NE(nullptr, OpenEditor(*entry));
  BackToProjects();
  orv::test::CloseAllToasts();
  ASSERT_TRUE(Choose("&Tools", "Maintain Project List"));
  EXPECT_TRUE(Toasted("All project tabs must be closed before running any maintenance."));
  EXPECT_EQ(nullptr, PM().Repair());
  CloseProjectTabs();
  BackToProjects();
  ASSERT_TRUE(Choose("&Tools", "Maintain Project List"));
  ASSERT_NE(nullptr, PM().Repair());
  EXPECT_TRUE(PM().SidePanel()->isVisible());
  EXPECT_TRUE(PM().Repair()->isVisible());
  ASSERT_TRUE(PumpUntil([&] { return !PM().Repair() || !PM().Repair()->ThreadRunning(); }));

  // Bulk Import docks the bulk project manager in its place.
  ASSERT_TRUE(Choose("&Tools", "Bulk Import"));
  ASSERT_NE(nullptr, PM().BulkManager());
  EXPECT_TRUE(PM().BulkManager()->isVisible());
  EXPECT_TRUE(PM().SidePanel()->isVisible());
}

// The editor's Add New Group asks in the program's input dialog over the editor, titled
// "Change Details" with the label "Add a new group:", and the group typed there takes the
// project.
TEST_F(TabMenuItemsTest, AddNewGroupAsksInItsInputDialogAndTheTypedGroupTakesTheProject) {
  StartProgramWindow();
  BackToProjects();
  TProjectListItem* entry = CompareEntry("Grouping");
  TfEditProject* editor = OpenEditor(*entry);
  ASSERT_NE(nullptr, editor);
  bool asked = false;
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* widget : QApplication::allWidgets()) {
      auto* dialog = dynamic_cast<TfStdDlg*>(widget);
      if (!dialog || !dialog->isVisible() || !dialog->Edit())
        continue;
      poll.stop();
      asked = true;
      EXPECT_EQ(dialog->MessageLabel()->text().toStdString(), "Add a new group:");
      auto* title = dialog->TitlePanel()->findChild<QLabel*>("lTitle");
      ASSERT_NE(nullptr, title);
      EXPECT_EQ(title->text().toStdString(), "Change Details");
      EXPECT_TRUE(dialog->Edit()->text().isEmpty()) << "no preset name";
      QTest::keyClicks(dialog->Edit(), "Typed group");
      dialog->findChild<QPushButton*>("OK")->click();
      return;
    }
  });
  poll.start();
  editor->Widget()->findChild<QPushButton*>("bGroupAdd")->click();
  poll.stop();
  ASSERT_TRUE(asked);
  EXPECT_GE(FMaster->ProjectFiles()->ProjectGroups()->IndexOf("Typed group"), 0);
  EXPECT_EQ("Typed group", editor->cbProjectGroup->currentText().toStdString());
  EXPECT_TRUE(entry->IsGroupChanged);
}

// The preferences open as the program's own pop-up over the dimmed window: borderless, titled
// by its top bar, open while the focus is elsewhere; Escape cancels and changes nothing.
TEST_F(TabMenuItemsTest, PreferencesOpenOverTheDimmedWindowAndEscapeCancels) {
  StartProgramWindow();
  BackToProjects();
  const bool sort_case = FManager->Preferences()->DBSettings()->PGIgnoreCaseSort;
  bool seen = false;
  QTimer::singleShot(100, [&] {
    TfPreferences* dialog = OpenPreferences();
    if (!dialog)
      return;
    seen = true;
    EXPECT_TRUE(FMaster->IsDimActive()) << "the window is dimmed under the dialog";
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint) || !dialog->isWindow());
    ASSERT_NE(nullptr, dialog->pTop);
    auto* title = dialog->pTop->findChild<QLabel*>("lTitle");
    ASSERT_NE(nullptr, title);
    EXPECT_EQ(title->text(), "Preferences");
    EXPECT_TRUE(dialog->IgnoreCMExit()) << "it stays open when the focus leaves it";
    for (const char* menu : {"&File", "&Edit", "&Search", "&Tools"}) {
      for (QAction* item : FMaster->menuBar()->actions()) {
        if (item->text() == menu) {
          EXPECT_FALSE(item->isEnabled()) << menu << " is held while the dialog is up";
        }
      }
    }
    // Its own keys reach it, not the window's menus of the same letters.
    QTest::keyClick(dialog->eDataFolder, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(dialog->CurrentCard(), 5) << "Alt+E shows the Email card";
    QTest::keyClick(dialog->eHost, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(dialog->CurrentCard(), 1) << "Alt+P shows the Project Settings card";
    dialog->findChild<QCheckBox*>("cbPGSort")->setChecked(!sort_case);
    QTest::keyClick(dialog->cbPGSort, Qt::Key_Escape);
  });
  ASSERT_TRUE(Choose("&Edit", "Preferences"));
  ASSERT_TRUE(seen);
  EXPECT_EQ(nullptr, OpenPreferences());
  EXPECT_FALSE(FMaster->IsDimActive());
  EXPECT_EQ(sort_case, FManager->Preferences()->DBSettings()->PGIgnoreCaseSort) << "cancelled: nothing written";
}

// Saving the preferences with a new group sort case orders the groups again at once: the
// window rebuilds its list rather than only repainting it.
TEST_F(TabMenuItemsTest, SavingTheGroupSortCaseReordersTheGroupsAtOnce) {
  StartProgramWindow();
  BackToProjects();
  TProjectGroups& groups = *FMaster->ProjectFiles()->ProjectGroups();
  groups.Clear();
  const char* names[] = {"alpha", "Zeta"};
  for (int g = 0; g < 2; ++g) {
    TProjectGroup* group = groups.Add();
    group->GroupID = g;
    group->GroupName = names[g];
    group->Expanded = true;
    TProjectListItem* entry = CompareEntry(std::string("Sorted") + names[g]);
    entry->ProjectGroupID = g;
  }
  FManager->Preferences()->DBSettings()->PGIgnoreCaseSort = false;
  PM().DisplayWithGroups = true;
  PM().RefreshProjectList();
  Pump();
  auto group_order = [this] {
    std::vector<std::string> order;
    for (int32_t i = 0; i < PM().List()->RowCount(); ++i) {
      const TVirtualRow row = PM().List()->GetRow(i);
      if (row.Kind == TVirtualRowKind::vrkGroup)
        order.push_back(FMaster->ProjectFiles()->ProjectGroups()->GetItem(row.GroupIndex)->GroupName);
    }
    return order;
  };
  ASSERT_EQ(group_order(), (std::vector<std::string>{"Zeta", "alpha"})) << "upper case first by case";

  bool saved = false;
  QTimer::singleShot(100, [&] {
    if (auto* dialog = OpenPreferences()) {
      dialog->findChild<QCheckBox*>("cbPGSort")->setChecked(true);
      // Alt+S is the dialog's Save, not the window's Search menu.
      QTest::keyClick(dialog->eDataFolder, Qt::Key_S, Qt::AltModifier);
      saved = dialog->result() == TfPreferences::Accepted;
      if (!saved)
        dialog->reject();
    }
  });
  ASSERT_TRUE(Choose("&Edit", "Preferences"));
  ASSERT_TRUE(saved);
  Pump();
  EXPECT_TRUE(FManager->Preferences()->DBSettings()->PGIgnoreCaseSort);
  EXPECT_EQ(group_order(), (std::vector<std::string>{"alpha", "Zeta"})) << "sorted without case once saved";
}

// A colour of the project list changed in the preferences reaches the list's own background,
// not only the rows a repaint draws, once the dialog saves.
TEST_F(TabMenuItemsTest, ANewProjectListColourReachesTheListsBackgroundOnSave) {
  struct TPicker : TColorPageDialogs {
    bool Confirm(QWidget*, const std::string&) override { return true; }
    void Error(QWidget*, const std::string&) override {}
    void Info(QWidget*, const std::string&) override {}
    std::optional<TColor> PickColor(QWidget*, TColor, const std::vector<std::string>&) override { return 0x0A0B0C; }
  };
  auto colours = MakeStartColorList(FProjects);
  ASSERT_TRUE(colours->Save());
  SetColorList(std::move(colours));
  StartProgramWindow();
  BackToProjects();
  const QColor picked = ToQColor(0x0A0B0C);
  ASSERT_NE(PM().List()->Viewport().palette().color(QPalette::Base), picked);
  bool saved = false;
  QTimer::singleShot(100, [&] {
    TfPreferences* dialog = OpenPreferences();
    if (!dialog)
      return;
    dialog->ShowCard(3);
    auto* page = dialog->findChild<TfColorManager*>();
    ASSERT_NE(nullptr, page);
    page->SetDialogs(std::make_unique<TPicker>());
    const QString group = QString::fromStdString(TColorList::GroupDisplayName("ProjectGrid"));
    QTreeWidgetItem* normal = nullptr;
    for (int g = 0; g < page->Tree()->topLevelItemCount() && !normal; ++g)
      if (QTreeWidgetItem* root = page->Tree()->topLevelItem(g); root->text(0) == group)
        for (int c = 0; c < root->childCount() && !normal; ++c)
          if (root->child(c)->text(0) == "Normal")
            normal = root->child(c);
    if (!normal) {
      ADD_FAILURE() << "the colour page has no project list Normal entry";
      dialog->reject();
      return;
    }
    page->Tree()->setCurrentItem(normal);
    page->ColorDisplay(page->findChild<QToolButton*>("bBackLightPalette"));
    page->ColorDisplay(page->findChild<QToolButton*>("bBackDarkPalette"));
    dialog->bSaveClick();
    saved = dialog->result() == TfPreferences::Accepted;
    if (!saved)
      dialog->reject();
  });
  ASSERT_TRUE(Choose("&Edit", "Preferences"));
  ASSERT_TRUE(saved);
  Pump();
  EXPECT_EQ(PM().List()->Viewport().palette().color(QPalette::Base), picked);
  FMaster.reset();
  SetColorList(nullptr);
}

// An open project editor takes a new look at once: its step list's grid the colour layout's
// colours for that look, its top band the layout's border colour; its Run and Save buttons
// carry their glyphs.
TEST_F(TabMenuItemsTest, AnOpenEditorTakesANewLookAndItsButtonsCarryTheirGlyphs) {
  if (!ColorList())
    SetColorList(MakeStartColorList(FProjects));
  StartProgramWindow();
  BackToProjects();
  TProjectListItem* entry = CompareEntry("Looks");
  TfEditProject* editor = OpenEditor(*entry);
  ASSERT_NE(nullptr, editor);
  ASSERT_TRUE(editor->SelectTab(TEditTab::etOnCompletion));
  Pump();
  for (const char* name : {"bRun", "bSave", "bGroupAdd"}) {
    auto* button = editor->Widget()->findChild<QPushButton*>(name);
    ASSERT_NE(nullptr, button) << name;
    EXPECT_FALSE(button->icon().isNull()) << name << " shows its glyph";
  }
  // Every command of the editor that has a picture shows it beside its menu item.
  for (const char* name : {"aRunEdit", "aSaveProject", "aNewGroup", "aSwap", "aCopy", "aChangeDataCompare",
                           "aTestSource", "aTestTarget"}) {
    auto* action = editor->Widget()->findChild<QAction*>(name);
    ASSERT_NE(nullptr, action) << name;
    EXPECT_FALSE(action->icon().isNull()) << name;
  }
  auto* grid = editor->Widget()->findChild<QTreeWidget*>("VTComplete");
  ASSERT_NE(nullptr, grid);
  const std::string style = ActiveStyleName();
  for (const char* look : {kFusionDarkStyleName, kFusionLightStyleName}) {
    SCOPED_TRACE(look);
    ASSERT_TRUE(ApplyStyle(look));
    Pump();
    EXPECT_EQ(grid->palette().color(QPalette::Base), ToQColor(ColorList()->BGColor("Grid", "Normal")));
    EXPECT_EQ(editor->BandBorderColour(), ToQColor(ColorList()->BorderColor()));
  }
  ApplyStyle(style.empty() ? kSystemStyleName : style);
  Pump();
}

// With auto-save on, the user's close of an editor tab saves first: the tab stays while the
// save runs (a second close meanwhile waits for the same save) and goes once the save has
// reported its end, the project written.
TEST_F(TabMenuItemsTest, AnEditorClosedWithAutoSaveGoesOnceItsSaveHasEnded) {
  StartProgramWindow();
  BackToProjects();
  TProjectListItem* entry = CompareEntry("AutoClosed");
  TfEditProject* editor = OpenEditor(*entry);
  ASSERT_NE(nullptr, editor);
  FManager->Preferences()->GeneralSettings()->AutoSaveProject = true;
  const std::string file = editor->GetCurrentProject()->FullFileName();
  ASSERT_TRUE(fs::remove(file));
  auto edit_tab = [this, entry]() -> TTabItem* {
    for (TTabItem* tab : Tabs().Tabs())
      if (tab->TabType == TTabType::ttProjectEdit && tab->PMItem == entry && !tab->Closed)
        return tab;
    return nullptr;
  };
  TTabItem* tab = edit_tab();
  ASSERT_NE(nullptr, tab);
  TTabBarItem* item = Tabs().FindTab(tab);
  ASSERT_NE(nullptr, item);
  Tabs().Closer().DoCloseTab(item);
  EXPECT_TRUE(editor->CloseWaitsForSave());
  EXPECT_EQ(tab, edit_tab()) << "the tab stays while its save runs";
  Tabs().Closer().DoCloseTab(item);
  ASSERT_TRUE(PumpUntil([&] { return edit_tab() == nullptr; }, 60)) << "the tab never went after its save";
  EXPECT_TRUE(fs::exists(file)) << "the close saved the project first";
  Pump();
}

TEST_F(TabMenuItemsTest, TheProjectEditorsItemsSaveRunRetypeCopyAndSwapTheProject) {
  StartProgramWindow();
  BackToProjects();
  TProjectListItem* entry = CompareEntry("MenuEditor");
  TfEditProject* editor = OpenEditor(*entry);
  ASSERT_NE(nullptr, editor);
  TBaseProject& project = *editor->GetCurrentProject();

  // Snapshot sides have no driver to choose.
  EXPECT_FALSE(Item("&Edit", "Show Driver Selection")->isEnabled());

  // Swap exchanges the two snapshots; Copy makes the target the source's.
  auto file_of = [](TBaseConnection* Connection) {
    auto* snapshot = dynamic_cast<TSnapshotConnection*>(Connection);
    return snapshot ? fs::path(snapshot->Filename).filename().string() : std::string("<none>");
  };
  ASSERT_EQ("source.xml", file_of(project.SourceConnection()));
  ASSERT_EQ("target.xml", file_of(project.TargetConnection()));
  ASSERT_TRUE(Choose("&Edit", "S&wap Source and Target"));
  EXPECT_EQ("target.xml", file_of(project.SourceConnection()));
  EXPECT_EQ("source.xml", file_of(project.TargetConnection()));
  ASSERT_TRUE(Choose("&Edit", "Cop&y Source to Target"));
  EXPECT_EQ("target.xml", file_of(project.TargetConnection()));
  ASSERT_TRUE(Choose("&Edit", "S&wap Source and Target"));

  // Add New Group adds the group and puts the project in it.
  editor->AskGroupName = [](std::string& Name) {
    Name = "Menu group";
    return true;
  };
  ASSERT_TRUE(Choose("&Edit", "Add New Group"));
  EXPECT_GE(FMaster->ProjectFiles()->ProjectGroups()->IndexOf("Menu group"), 0);
  EXPECT_EQ("Menu group", editor->cbProjectGroup->currentText().toStdString());

  // A second group of that name is refused, and the editor says so.
  orv::test::CloseAllToasts();
  const int group_count = FMaster->ProjectFiles()->ProjectGroups()->Count();
  ASSERT_TRUE(Choose("&Edit", "Add New Group"));
  EXPECT_EQ(group_count, FMaster->ProjectFiles()->ProjectGroups()->Count());
  EXPECT_TRUE(Toasted("The new group name Menu group already exists."));

  // Save writes the project; Run saves and runs it in its compare tab.
  const auto written = fs::last_write_time(entry->ProjectFilename);
  ASSERT_TRUE(Choose("&File", "Save Project"));
  ASSERT_TRUE(PumpUntil([&] { return !editor->IsSaving(); }));
  EXPECT_NE(TStatusResult::srSaveFailed, editor->LastSaveStatus());
  EXPECT_NE(TStatusResult::srNone, editor->LastSaveStatus());
  EXPECT_GE(fs::last_write_time(entry->ProjectFilename), written);
  ASSERT_TRUE(Choose("&File", "Run Project"));
  ASSERT_TRUE(PumpUntil([&] { return Tabs().FindActiveTab(entry, {TTabType::ttSchemaCompare}) != nullptr; }, 20))
      << ::testing::PrintToString(orv::test::VisibleToastTexts()) << " " << editor->lProjectError->text().toStdString();
  ASSERT_TRUE(PumpUntil([&] { return !entry->Running; }));

  TTabItem* edit_tab = Tabs().FindActiveTab(entry, {TTabType::ttProjectEdit});
  ASSERT_NE(nullptr, edit_tab);
  Tabs().SelectTabByItem(edit_tab);
  Pump();

  // The type items change the project's kind and its tabs.
  struct TTypeCase {
    const char* Caption;
    TProjectType Type;
    TEditTab Tab;
  } types[] = {
      {"As Data Compare Project", TProjectType::ptDataCompare, TEditTab::etData},
      {"As Schema View Project", TProjectType::ptSchemaView, TEditTab::etFilter},
      {"As Schema Compare Project", TProjectType::ptSchemaCompare, TEditTab::etMap},
  };
  for (const TTypeCase& c : types) {
    SCOPED_TRACE(c.Caption);
    ASSERT_TRUE(Choose("&Edit", c.Caption));
    EXPECT_EQ(c.Type, editor->ProjectType());
    const std::vector<TEditTab> tabs = editor->VisibleTabs();
    EXPECT_NE(std::find(tabs.begin(), tabs.end(), c.Tab), tabs.end());
  }

  // A SQL Server side offers its driver selection, and the item shows it.
  editor->Source->SetConnectType(TConnectType::ctSQLServer);
  Pump();
  ASSERT_TRUE(Item("&Edit", "Show Driver Selection")->isEnabled());
  QWidget* drivers = editor->Source->findChild<QWidget*>("pDriverSelection");
  ASSERT_NE(nullptr, drivers);
  const bool shown = drivers->isVisible();
  ASSERT_TRUE(Choose("&Edit", "Show Driver Selection"));
  Pump();
  EXPECT_NE(shown, drivers->isVisible());

  // Exit closes the window.
  ASSERT_TRUE(Choose("&File", "Exit"));
  EXPECT_TRUE(PumpUntil([&] { return !FMaster->isVisible(); }, 10));
}

} // namespace
} // namespace orv::ui
