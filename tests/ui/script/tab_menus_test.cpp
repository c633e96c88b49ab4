// Every tab's main menus as the table in tests/fixtures/ui/tab_menus.txt gives them (caption,
// shortcut, shown or hidden, picture), merged into the real window, and every item of the
// schema compare and script tabs chosen once on the example snapshots: it does what its
// command does, or is disabled where the command cannot run.

#include "script_tab_fixture.h"

#include "core/alert_list.h"
#include "model/filter_list.h"
#include "project/layouts.h"
#include "project/project_list.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/schema/compare_filter_bar.h"
#include "ui/base/hosted_form.h"
#include "ui/projects/project_manager_form.h"
#include "ui/schema/schema_view.h"
#include "ui/shell/master_forms.h"
#include "ui/support/a11y_audit.h"
#include "ui/support/menu_table.h"
#include "ui/support/toast_texts.h"
#include "ui/widgets/syn_edit.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace orv::ui::test_script {
namespace {

namespace fs = std::filesystem;
using orv::ui::test::MenuItem;
using orv::ui::test::MenuTableRows;
using orv::ui::test::MergedMenuRows;

class TabMenusTest : public ScriptTabFixture {
protected:
  std::vector<QMenu*> Merged() const { return FMaster->MergedMenus(); }
  /// Compares the merged menus with the table's rows of Tab; ORV_DUMP_MENUS prints them.
  void ExpectTable(const std::string& Tab) {
    SCOPED_TRACE(Tab);
    const std::vector<std::string> shown = MergedMenuRows(Tab, Merged());
    if (std::getenv("ORV_DUMP_MENUS"))
      for (const std::string& row : shown)
        std::cout << row << "\n";
    EXPECT_EQ(MenuTableRows(Tab), shown);
  }
  /// The window's menu bar shows the merged menus before "Help", the tab's "&Edit" in place
  /// of the window's own.
  void ExpectMergedInBar() {
    std::vector<QMenu*> bar;
    for (QAction* action : FMaster->menuBar()->actions())
      if (action->isVisible() && action->menu())
        bar.push_back(action->menu());
    const std::vector<QMenu*> merged = Merged();
    ASSERT_GE(bar.size(), merged.size() + 2);
    EXPECT_EQ("Help", bar.back()->title().toStdString());
    EXPECT_EQ(merged, std::vector<QMenu*>(bar.end() - 1 - std::ptrdiff_t(merged.size()), bar.end() - 1));
  }
  TfSchemaCompare* OpenCompare(TProjectListItem& Entry) {
    TTabItem* run = Tabs().RunProjectTab(Entry, false);
    auto* form = run ? dynamic_cast<TfSchemaCompare*>(run->Form.get()) : nullptr;
    if (!form || !PumpUntil([form] { return !form->IsPending(); }))
      return nullptr;
    Pump();
    return form;
  }
};

TEST_F(TabMenusTest, EveryTabMergesTheMenusOfTheTable) {
  Start();
  Tabs().SelectFirstTab();
  Pump();
  ExpectTable("project manager");
  ExpectMergedInBar();

  TProjectListItem* entry = Entry("MenuCompare", SnapshotProject("MenuCompare"));
  ASSERT_NE(OpenCompare(*entry), nullptr);
  ExpectTable("schema compare");
  ExpectMergedInBar();

  ASSERT_NE(OpenScriptTab(*entry), nullptr);
  Pump();
  ExpectTable("script");
  ExpectMergedInBar();

  TTabItem* edit = Tabs().EditProjectEditTab(entry);
  ASSERT_NE(edit, nullptr);
  Tabs().SelectTabByItem(edit);
  Pump();
  ExpectTable("project editor");

  const fs::path examples = fs::path(ORV_SOURCE_DIR) / "examples";
  const std::string view_file = SaveSnapshotProject(TProjectType::ptSchemaView, "MenuView", examples / "source.xml");
  TProjectListItem* view_entry = Entry("MenuView", view_file, TProjectType::ptSchemaView);
  view_entry->SourceType = TConnectType::ctSnapshot;
  TTabItem* view = Tabs().RunProjectTab(*view_entry, false);
  ASSERT_NE(view, nullptr);
  auto* view_form = dynamic_cast<TfSchemaView*>(view->Form.get());
  ASSERT_NE(view_form, nullptr);
  ASSERT_TRUE(PumpUntil([view_form] { return !view_form->IsPending(); }));
  Pump();
  ExpectTable("schema view");

  TTabItem* data = Tabs().CreateBlankTab("MenuData", -1, TTabType::ttDataCompare);
  ASSERT_NE(data, nullptr);
  Tabs().SelectTabByItem(data);
  Pump();
  ExpectTable("data compare");
}

// Every form the window makes builds its menus from actions it has (a missing one fails the
// form's start) and hands the window one root and the menus it names, none of them empty. Shown
// before any run, each input is read by its label or a name of its own, and each button by a name.
TEST_F(TabMenusTest, EveryFormBuildsTheMenusItNamesAndNoneIsEmpty) {
  Start();
  auto expect_menus = [](TTabForm* Form, const std::string& Caption) {
    SCOPED_TRACE(Caption);
    auto* hosted = dynamic_cast<THostedForm*>(Form);
    ASSERT_NE(nullptr, hosted);
    EXPECT_NE(nullptr, hosted->RootWidget());
    std::vector<std::string> titles;
    for (QMenu* menu : hosted->MainMenus()) {
      ASSERT_NE(nullptr, menu);
      titles.push_back(menu->title().toStdString());
      const QList<QAction*> items = menu->actions();
      EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](QAction* Item) { return !Item->isSeparator(); }))
          << menu->title().toStdString() << " is empty";
    }
    EXPECT_EQ(Form->Menus(), titles);
  };
  expect_menus(Tabs().ProjectMgr(), "project manager");
  const std::pair<TTabType, const char*> kinds[] = {
      {TTabType::ttProjectEdit, "project editor"}, {TTabType::ttSchemaCompare, "schema compare"},
      {TTabType::ttSchemaView, "schema view"},     {TTabType::ttDataCompare, "data compare"},
      {TTabType::ttScript, "script"},              {TTabType::ttDataScript, "data script"}};
  for (const auto& [kind, caption] : kinds) {
    TTabItem* tab = Tabs().CreateBlankTab(caption, -1, kind);
    ASSERT_NE(nullptr, tab) << caption;
    Tabs().SelectTabByItem(tab);
    Pump();
    expect_menus(tab->Form.get(), caption);
    QWidget* root = TabFormWidget(tab->Form.get());
    ASSERT_NE(nullptr, root) << caption;
    EXPECT_EQ("", orv::ui::test::DescribeA11yFaults(orv::ui::test::A11yFaults(root))) << caption;
  }
}

TEST_F(TabMenusTest, TheSchemaCompareItemsDoWhatTheirCommandsDo) {
  Start();
  TProjectListItem* entry = Entry("MenuItems", SnapshotProject("MenuItems"));
  TfSchemaCompare* form = OpenCompare(*entry);
  ASSERT_NE(form, nullptr);
  const std::vector<QMenu*> menus = Merged();
  auto item = [&](const char* Menu, const char* Caption) {
    QAction* found = MenuItem(menus, Menu, Caption);
    EXPECT_NE(found, nullptr) << Menu << " " << Caption;
    return found;
  };

  // Toggles: the item and the tool button show the same state, whichever was used.
  for (const auto& [caption, action] : {std::pair{"Include Dependencies", "aIgnoreDepend"},
                                        std::pair{"Allow Drop", "aAllowDrop"}}) {
    SCOPED_TRACE(caption);
    QAction* toggle = item("&Edit", caption);
    ASSERT_NE(toggle, nullptr);
    const bool before = form->Action(action)->isChecked();
    EXPECT_EQ(before, toggle->isChecked());
    toggle->trigger();
    EXPECT_EQ(!before, form->Action(action)->isChecked());
    EXPECT_EQ(!before, toggle->isChecked());
    form->Action(action)->trigger();
    EXPECT_EQ(before, toggle->isChecked()) << "the item follows the button";
  }

  // Check All and Uncheck All: the script has something to make, then nothing.
  QAction* uncheck = item("&Edit", "Uncheck All");
  QAction* check = item("&Edit", "Check All");
  ASSERT_TRUE(uncheck && check);
  uncheck->trigger();
  EXPECT_EQ(0, form->CurrentTotalSelected());
  // With nothing selected Generate Sync Script says so instead of doing nothing.
  orv::test::CloseAllToasts();
  QAction* generate = item("&File", "Generate Sync Script");
  ASSERT_NE(generate, nullptr);
  EXPECT_TRUE(generate->isEnabled());
  generate->trigger();
  Pump();
  EXPECT_EQ(nullptr, Tabs().FindActiveTab(entry, {TTabType::ttScript}));
  const std::vector<std::string> toasts = orv::test::VisibleToastTexts();
  EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Please select one or more objects to script"), toasts.end());
  check->trigger();
  EXPECT_GT(form->CurrentTotalSelected(), 0);

  // Snapshots of snapshot sides cannot be saved: both items are disabled, as their commands.
  EXPECT_FALSE(item("&File", "Save Source Snapshot")->isEnabled());
  EXPECT_FALSE(item("&File", "Save Target Snapshot")->isEnabled());

  // Search: Find text puts the focus in the find box, Show/Hide Filters drops the filters.
  FMaster->activateWindow();
  item("&Search", "Find text")->trigger();
  Pump();
  ASSERT_NE(form->FilterBar(), nullptr);
  EXPECT_TRUE(form->FilterBar()->eFind->hasFocus());
  QAction* filters = item("&Search", "Show/Hide Filters");
  filters->trigger();
  Pump();
  EXPECT_TRUE(form->FilterBar()->bFilter->IsPanelVislble());
  filters->trigger();
  Pump();
  EXPECT_FALSE(form->FilterBar()->bFilter->IsPanelVislble());
  EXPECT_TRUE(item("&Search", "Next Search")->isEnabled());
  EXPECT_TRUE(item("&Search", "Previous Search")->isEnabled());

  // Toggle Expand Groups flips the groups of the results tree.
  ASSERT_NE(form->Layout(), nullptr);
  const bool expanded = form->Layout()->ExpandAll;
  item("&Edit", "Toggle Expand Groups")->trigger();
  EXPECT_NE(expanded, form->Layout()->ExpandAll);

  // Display Options drops the display options and takes them away again.
  QAction* display = item("&Edit", "Display Options");
  display->trigger();
  Pump();
  EXPECT_TRUE(form->DisplayOptionsDropped());
  display->trigger();
  Pump();
  EXPECT_FALSE(form->DisplayOptionsDropped());

  // Edit Project opens the project's editor tab.
  item("&Edit", "Edit Project")->trigger();
  Pump();
  EXPECT_NE(nullptr, Tabs().FindActiveTab(entry, {TTabType::ttProjectEdit}));
  Tabs().SelectTabByItem(Tabs().FindActiveTab(entry, {TTabType::ttSchemaCompare}));
  Pump();

  // Generate Sync Script opens the script tab; then the item is disabled until it closes.
  generate->trigger();
  Pump();
  EXPECT_NE(nullptr, Tabs().FindActiveTab(entry, {TTabType::ttScript}));
  EXPECT_FALSE(generate->isEnabled());
}

// At every width down to the window's minimum each tool button of the compare and script tabs
// shows its whole caption (or its picture), and the information line's texts do not overlap.
TEST_F(TabMenusTest, ToolBarCaptionsFitDownToTheWindowsMinimumWidth) {
  Start();
  TProjectListItem* entry = Entry("MenuBars", SnapshotProject("MenuBars"));
  TfSchemaCompare* form = OpenCompare(*entry);
  ASSERT_NE(form, nullptr);
  // A filter note on the information line.
  ASSERT_NE(entry->FilterList(), nullptr);
  entry->FilterList()->Add();
  form->SetFilterNote(std::max(1, form->Total() - 1));
  auto check_bar = [&](QWidget* Bar) {
    if (std::getenv("ORV_DUMP_MENUS")) {
      std::cout << "bar " << Bar->objectName().toStdString() << " " << Bar->width() << " min "
                << Bar->minimumSizeHint().width() << "\n";
      for (QWidget* child : Bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
          std::cout << "  " << child->objectName().toStdString() << " " << child->metaObject()->className() << " x "
                    << child->x() << " w " << child->width() << " hint " << child->sizeHint().width() << " min "
                    << child->minimumSizeHint().width() << "\n";
    }
    for (QToolButton* button : Bar->findChildren<QToolButton*>()) {
      if (!button->isVisible() || button->objectName().isEmpty())
        continue;
      SCOPED_TRACE(button->objectName().toStdString() + " \"" + button->text().toStdString() + "\"");
      EXPECT_GE(button->width(), button->sizeHint().width()) << "the caption is cut";
      EXPECT_GT(button->height(), 0);
    }
  };
  auto check_info = [&](QWidget* Info) {
    std::vector<QWidget*> shown;
    for (QWidget* child : Info->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isVisible() && child->width() > 1)
        shown.push_back(child);
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        SCOPED_TRACE(shown[i]->objectName().toStdString() + " / " + shown[j]->objectName().toStdString());
        EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry())) << "they overlap";
      }
    for (QWidget* child : shown)
      EXPECT_LE(child->geometry().right(), Info->width()) << child->objectName().toStdString();
  };
  for (const int width : {1400, 1100, 1000, 950, 900, 876}) {
    SCOPED_TRACE(width);
    FMaster->resize(width, 700);
    Pump();
    QWidget* root = form->Widget();
    ASSERT_NE(root, nullptr);
    check_bar(root->findChild<QWidget*>("PM"));
    QWidget* info = root->findChild<QWidget*>("gpInfo");
    check_bar(info);
    check_info(info);
    QLabel* note = info->findChild<QLabel*>("lFilter");
    ASSERT_NE(note, nullptr);
    EXPECT_NE(std::string::npos, note->text().toStdString().find("filtered from results"));
    EXPECT_GE(note->width(), note->sizeHint().width()) << "the note is whole";
    // Change Direction is its picture.
    QToolButton* direction = info->findChild<QToolButton*>("bDirection");
    ASSERT_NE(direction, nullptr);
    EXPECT_FALSE(direction->icon().isNull());
    EXPECT_EQ(Qt::ToolButtonIconOnly, direction->toolButtonStyle());
  }

  TfSvrSync* script = OpenScriptTab(*entry);
  ASSERT_NE(script, nullptr);
  for (const int width : {1100, 876}) {
    SCOPED_TRACE(width);
    FMaster->resize(width, 700);
    Pump();
    check_bar(script->findChild<QWidget*>("PM"));
  }

  // The other tabs' tool bars at the window's minimum width.
  TTabItem* edit = Tabs().EditProjectEditTab(entry);
  ASSERT_NE(edit, nullptr);
  Tabs().SelectTabByItem(edit);
  FMaster->resize(876, 700);
  Pump();
  if (QWidget* root = TabFormWidget(edit->Form.get()))
    if (QWidget* bar = root->findChild<QWidget*>("PM"))
      check_bar(bar);
}

// The project manager's tool buttons take their widths from their captions in the font this
// machine has (never narrower than the form's own), at the widest window and the narrowest;
// the search field takes the room left between them.
TEST_F(TabMenusTest, TheProjectManagersButtonsFitTheirCaptionsInTheMachinesFont) {
  Start();
  // A first start opens a new project's editor: the project manager is the first tab.
  Tabs().SelectFirstTab();
  QWidget* manager = TabFormWidget(Tabs().ProjectMgr());
  ASSERT_NE(manager, nullptr);
  QWidget* bar = manager->findChild<QWidget*>("PM");
  ASSERT_NE(bar, nullptr);
  for (const int width : {1400, 876}) {
    SCOPED_TRACE(width);
    FMaster->resize(width, 700);
    ASSERT_TRUE(PumpUntil([&] { return bar->isVisible() && manager->width() <= width; }, 10));
    Pump();
    std::vector<std::string> shown;
    for (QToolButton* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
      if (!button->isVisible())
        continue;
      shown.push_back(button->objectName().toStdString());
      SCOPED_TRACE(shown.back() + " \"" + button->text().toStdString() + "\"");
      EXPECT_GE(button->width(), button->sizeHint().width()) << "the caption is cut";
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"bNewProject", "bDuplicate", "bImport", "bExport", "bRun", "bEdit",
                                               "bFilter", "bHistory"}));
    QWidget* search = bar->findChild<QWidget*>("eFind");
    QWidget* edit = bar->findChild<QWidget*>("bEdit");
    QWidget* filter = bar->findChild<QWidget*>("bFilter");
    QWidget* history = bar->findChild<QWidget*>("bHistory");
    ASSERT_TRUE(search && edit && filter && history);
    EXPECT_GT(search->x(), edit->geometry().right()) << "the search field is clear of the buttons";
    EXPECT_LT(search->geometry().right(), filter->x());
    EXPECT_GT(search->width(), 0);
    EXPECT_LE(history->geometry().right(), manager->width()) << "History is inside the form";
  }
}

TEST_F(TabMenusTest, TheScriptTabsItemsDoWhatTheirButtonsDo) {
  Start();
  TProjectListItem* entry = Entry("MenuScript", SnapshotProject("MenuScript"));
  TfSvrSync* form = OpenScriptTab(*entry);
  ASSERT_NE(form, nullptr);
  Pump();
  const std::vector<QMenu*> menus = Merged();
  auto item = [&](const char* Menu, const char* Caption) {
    QAction* found = MenuItem(menus, Menu, Caption);
    EXPECT_NE(found, nullptr) << Menu << " " << Caption;
    return found;
  };
  // A snapshot target cannot be run against: Execute is disabled, as its button.
  EXPECT_FALSE(item("&File", "Execute")->isEnabled());
  EXPECT_FALSE(form->ExecuteButton()->isEnabled());

  // Copy Script puts the script on the clipboard.
  FServices.ClipPlain.clear();
  item("&Edit", "Copy Script")->trigger();
  Pump();
  auto plain = [](std::string Text) {
    std::erase(Text, '\r');
    return Text;
  };
  EXPECT_EQ(plain(form->Runner()->Editor().Text()), plain(FServices.ClipPlain));

  // Print prints the script.
  const int prints = FServices.Prints;
  item("&File", "Print")->trigger();
  Pump();
  EXPECT_EQ(prints + 1, FServices.Prints);

  // Auto Refresh: the item, the button and the entry agree.
  QAction* refresh = item("&Edit", "Auto Refresh");
  const bool before = form->AutoRefreshButton()->isChecked();
  refresh->trigger();
  EXPECT_EQ(!before, form->AutoRefreshButton()->isChecked());
  EXPECT_EQ(!before, entry->AutoRefresh);
  EXPECT_EQ(!before, refresh->isChecked());

  // Auto Delete belongs to data scripts: hidden for a schema script.
  EXPECT_FALSE(item("&Edit", "Auto Delete")->isVisible());

  // Switch Window Focus is the runner's own command.
  QAction* switch_focus = item("&Edit", "Switch Window Focus");
  ASSERT_NE(form->Runner()->SwitchFocusAction(), nullptr);
  EXPECT_EQ(form->Runner()->SwitchFocusAction()->isEnabled(), switch_focus->isEnabled());

  // Notes: the script's alerts, back in their pane after it was closed, from the button too.
  if (form->ActiveAlerts() && form->ActiveAlerts()->Count() > 0) {
    EXPECT_TRUE(form->AlertPane()->isVisibleTo(form));
    form->ClearAlertDisplay();
    EXPECT_FALSE(form->AlertPane()->isVisibleTo(form));
    EXPECT_TRUE(form->NotesButton()->isVisibleTo(form)) << "the Notes button brings them back";
    item("&Edit", "Notes")->trigger();
    EXPECT_TRUE(form->AlertPane()->isVisibleTo(form));
    EXPECT_FALSE(item("&Edit", "Notes")->isEnabled()) << "while they show";
  } else {
    std::cout << "(the example script has no notes)\n";
    EXPECT_FALSE(form->NotesButton()->isVisibleTo(form)) << "no notes, no Notes button";
  }
}

} // namespace
} // namespace orv::ui::test_script
