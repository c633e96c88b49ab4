// The project manager's two maintenance tools on the real window, as a user works them from
// its Tools menu: the bulk project loader searches a folder for project files and adds the one
// that is not in the list yet; Maintain Project List refuses while project tabs are open, and
// once they are closed checks every entry against its project file.

#include "app/tab_model.h"
#include "journey_checks.h"
#include "journey_steps.h"
#include "project/view_projects.h"
#include "ui/dialogs/toast.h"
#include "ui/projects/bulk_manager_form.h"
#include "ui/projects/repair_form.h"
#include "ui/shell/master_form.h"
#include "ui/widgets/tab_bar.h"

#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "model/connection.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace orv::ui::journey {
namespace {

void ToolsSettle(int Ms = 400) { QTest::qWait(Ms); }

/// Clicks Tools > Caption of the menu bar while the project manager is the selected tab.
void ClickToolsItem(TfMainWindow& Window, const QString& Caption, const std::string& Step) {
  QMenuBar* bar = Window.menuBar();
  QAction* top = nullptr;
  for (QAction* action : bar->actions())
    if (action->isVisible() && action->menu() && action->text() == "&Tools")
      top = action;
  ASSERT_NE(top, nullptr) << "[" << Step << "] the menu bar has no Tools";
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
  QMenu* menu = top->menu();
  ASSERT_TRUE(PumpUntil([menu] { return menu->isVisible(); }, 10)) << "[" << Step << "] Tools did not open";
  QAction* item = nullptr;
  for (QAction* action : menu->actions())
    if (!action->isSeparator() && action->text() == Caption)
      item = action;
  if (!item) {
    ADD_FAILURE() << "[" << Step << "] Tools has no \"" << Caption.toStdString() << "\"";
    QTest::keyClick(menu, Qt::Key_Escape);
    return;
  }
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
  PumpUntil([menu] { return !menu->isVisible(); }, 5);
  ToolsSettle();
}

void SelectProjectManager(TfMainWindow& Window) {
  TLTabBar* bar = Window.TabBar();
  ASSERT_GT(bar->Count(), 0);
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ShownTabPoint(*bar, 0));
  ToolsSettle();
}

/// The timed red message shown under an edit, when one shows.
std::string ShownTimerMessage(QWidget* Edit) {
  if (!Edit || !Edit->parentWidget())
    return {};
  for (QLabel* label : Edit->parentWidget()->findChildren<QLabel*>("TimerMsg", Qt::FindDirectChildrenOnly))
    if (label->isVisible())
      return label->text().toStdString();
  return {};
}

/// Whether the bar's tab of that caption is a project's tab (not the project manager's, not
/// help).
bool IsProjectTab(TfMainWindow& Window, const std::string& Caption) {
  for (TTabItem* tab : Window.Tabs()->Tabs())
    if (!tab->Closed && tab->TabCaption == Caption)
      return tab->TabType != TTabType::ttProjectMgr && tab->TabType != TTabType::ttHelp;
  return true; // a tab the model does not name is tried as well
}

/// The shown push button of that caption on a box the program put up (its message boxes are
/// pop-ups over a dimmed window, not always Qt's modal widget), or nil.
QAbstractButton* ShownButton(const QString& Caption) {
  for (QWidget* widget : QApplication::allWidgets())
    if (auto* button = qobject_cast<QPushButton*>(widget);
        button && button->isVisible() && button->isEnabled() && button->text().remove('&') == Caption)
      return button;
  return nullptr;
}

/// Checks the row's box as the user does: the row made current, then Space.
void CheckRow(QTreeView* List, int Row) {
  const QModelIndex index = List->model()->index(Row, 0);
  List->setFocus(Qt::OtherFocusReason);
  List->setCurrentIndex(index);
  QTest::keyClick(List->viewport(), Qt::Key_Space);
  ToolsSettle(200);
}

/// A schema view project of a name no list entry has, saved in Folder as an older copy would
/// lie there: the loader must find, load and offer it.
void SaveLooseProject(TTabManager& Tabs, const std::filesystem::path& Folder) {
  std::filesystem::create_directories(Folder);
  TSchemaViewProject project(nullptr, Tabs.Preferences().Preferences());
  project.SetProjectName("Journey loose view");
  project.SetSourceType("TMySQLConnection");
  project.SourceConnection()->SetServerName("journey-host");
  project.SourceConnection()->SetDatabase("sales");
  project.SetFilePath(Folder.string());
  ASSERT_TRUE(project.SaveProject(false)) << project.ProcessError();
}

void WalkBulkLoader(TfMainWindow& Window, const std::filesystem::path& Loose) {
  const std::string step = "40-bulk-loader";
  SelectProjectManager(Window);
  ClickToolsItem(Window, "Bulk Import", step);
  auto* bulk = dynamic_cast<TfBulkManager*>(Window.findChild<QWidget*>("fBulkManager"));
  ASSERT_TRUE(bulk && bulk->isVisible()) << "[" << step << "] Tools > Bulk Import showed no loader";
  ASSERT_TRUE(PumpUntil([bulk] { return bulk->IsLoaded(); }, 10));
  // The side pane lies over the list's right edge on a project manager narrower than 1200
  // pixels, and beside it on a wider one.
  if (QWidget* pane = Window.findChild<QWidget*>("slideHistory"); pane && pane->parentWidget()) {
    QWidget* base = pane->parentWidget();
    QWidget* list = base->findChild<QWidget*>("vEd");
    ASSERT_NE(list, nullptr) << "[" << step << "] no project list beside the pane";
    const bool docked = base->parentWidget() && base->parentWidget()->width() >= 1200;
    EXPECT_EQ(pane->geometry().right() + 1, base->width()) << "[" << step << "] the pane is not at the right edge";
    EXPECT_EQ(list->width(), docked ? base->width() - pane->width() : base->width())
        << "[" << step << "] project manager " << (base->parentWidget() ? base->parentWidget()->width() : 0)
        << " wide: the list is " << list->width() << " of " << base->width();
  } else {
    ADD_FAILURE() << "[" << step << "] no side pane";
  }
  AfterStep(Window, step);

  // A scan needs a folder.
  TypeInto(bulk->eFind, "");
  ClickButton(bulk->bScan);
  ToolsSettle(200);
  EXPECT_EQ(ShownTimerMessage(bulk->eFind), "A blank path is not allowed") << "[" << step << "]";
  AfterStep(Window, step + "-blank-path");

  // A folder without project files says so under the folder and stays on the search page.
  const std::filesystem::path empty = Loose.parent_path() / "no projects here";
  std::filesystem::create_directories(empty);
  TypeInto(bulk->eFind, empty.string());
  ClickButton(bulk->bScan);
  ASSERT_TRUE(PumpUntil([bulk] { return !bulk->ThreadRunning(); }, 60)) << "[" << step << "] the search never ended";
  ToolsSettle(200);
  EXPECT_EQ(ShownTimerMessage(bulk->eFind), "No project files found in " + empty.string()) << "[" << step << "]";
  EXPECT_EQ(bulk->Cards->currentIndex(), 0) << "[" << step << "] an empty search left the search page";
  AfterStep(Window, step + "-empty-folder");

  TypeInto(bulk->eFind, Loose.string());
  ClickButton(bulk->bScan);
  ASSERT_TRUE(PumpUntil([bulk] { return !bulk->ThreadRunning(); }, 60)) << "[" << step << "] the search never ended";
  ToolsSettle();
  ASSERT_EQ(bulk->Cards->currentIndex(), 1) << "[" << step << "] no results page: "
                                            << ShownTimerMessage(bulk->eFind);
  ASSERT_EQ(bulk->vtList->model()->rowCount(), 1) << "[" << step << "] the one loose project is not listed";
  EXPECT_EQ(bulk->lSelected->text().toStdString(), "None checked");
  AfterStep(Window, step + "-found");

  CheckRow(bulk->vtList, 0);
  EXPECT_EQ(bulk->lSelected->text().toStdString(), "1 Project checked") << "[" << step << "]";
  const int toasts = TfToast::StackCount();
  // Add asks first; the journey answers Yes.
  bool answered = false;
  QTimer yes;
  yes.setInterval(150);
  QObject::connect(&yes, &QTimer::timeout, [&answered, &Window, step] {
    if (answered)
      return;
    if (QAbstractButton* button = ShownButton("Yes")) {
      TakePicture(Window, step + "-asks");
      answered = true;
      QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }
  });
  yes.start();
  ClickButton(bulk->bAddProjects);
  PumpUntil([&] { return answered && !QApplication::activeModalWidget(); }, 20);
  yes.stop();
  EXPECT_TRUE(answered) << "[" << step << "] Add Projects asked nothing";
  ASSERT_TRUE(PumpUntil([&] { return !NewestToastSince(toasts).empty(); }, 10)) << "[" << step << "] no toast after Add";
  EXPECT_EQ(NewestToastSince(toasts), "Imported 1 project") << "[" << step << "]";
  ToolsSettle();
  AfterStep(Window, step + "-added");

  ClickButton(bulk->bClose);
  ASSERT_TRUE(PumpUntil([&] { return !Window.findChild<QWidget*>("fBulkManager") ||
                                     !Window.findChild<QWidget*>("fBulkManager")->isVisible(); }, 20))
      << "[" << step << "] the loader did not close";
  ToolsSettle();
  AfterStep(Window, step + "-closed");
}

void WalkRepair(TfMainWindow& Window) {
  const std::string step = "41-maintain-project-list";
  SelectProjectManager(Window);
  if (Window.Tabs()->ProjectTabCount() > 0) {
    const int toasts = TfToast::StackCount();
    ClickToolsItem(Window, "Maintain Project List", step);
    EXPECT_EQ(NewestToastSince(toasts), "All project tabs must be closed before running any maintenance.")
        << "[" << step << "]";
    const QWidget* refused = Window.findChild<QWidget*>("fRepair");
    EXPECT_TRUE(!refused || !refused->isVisible()) << "[" << step << "] the repair opened beside project tabs";
    // Every project tab is closed as the user closes them; a question about unsaved edits is
    // answered No (nothing is saved), anything else with its default.
    QTimer no;
    no.setInterval(150);
    QObject::connect(&no, &QTimer::timeout, [] {
      if (QAbstractButton* button = ShownButton("No")) {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        return;
      }
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->reject();
    });
    no.start();
    TLTabBar* bar = Window.TabBar();
    for (int pass = 0; pass < 4 && Window.Tabs()->ProjectTabCount() > 0; ++pass)
      for (int i = bar->Count() - 1; i >= 1; --i) {
        if (!IsProjectTab(Window, bar->Tab(i).Caption))
          continue;
        bar->TryCloseTab(bar->Tab(i));
        ToolsSettle(300);
        i = std::min(i, bar->Count());
      }
    no.stop();
    std::string left;
    for (TTabItem* tab : Window.Tabs()->Tabs())
      if (!tab->Closed && tab->TabType != TTabType::ttProjectMgr && tab->TabType != TTabType::ttHelp)
        left += " \"" + tab->TabCaption + "\"";
    ASSERT_EQ(Window.Tabs()->ProjectTabCount(), 0) << "[" << step << "] project tabs stayed open:" << left;
    SelectProjectManager(Window);
  }
  ClickToolsItem(Window, "Maintain Project List", step);
  auto* repair = dynamic_cast<TfRepair*>(Window.findChild<QWidget*>("fRepair"));
  ASSERT_TRUE(repair && repair->isVisible()) << "[" << step << "] Tools > Maintain Project List showed nothing";
  ASSERT_TRUE(PumpUntil([repair] { return repair->IsLoaded() && !repair->ThreadRunning(); }, 120))
      << "[" << step << "] the scan never ended";
  ToolsSettle();
  ASSERT_EQ(repair->Cards->currentIndex(), 1) << "[" << step << "] " << repair->lTitle->text().toStdString();
  const int missing = repair->Scanner()->MissingCount();
  EXPECT_EQ(repair->lMissing->text().toStdString(),
            missing == 0 ? std::string("All projects found") : std::to_string(missing) + " projects not found")
      << "[" << step << "]";
  const TScanItem* loose = nullptr;
  for (TScanItem* item : repair->Rows()->Items())
    if (item && TScanRowsModel::NameText(*item, TScanRowsModel::TKind::kRepair) == "Journey loose view")
      loose = item;
  ASSERT_NE(loose, nullptr) << "[" << step << "] the project the loader added is not in the list";
  EXPECT_FALSE(loose->IsProjectMissing) << "[" << step << "] " << loose->FProjectIssue;
  EXPECT_FALSE(loose->IsPathCorrect) << "[" << step << "] it lies outside the project folder";
  AfterStep(Window, step);

  // Replace needs a checked project.
  {
    const int toasts = TfToast::StackCount();
    ClickButton(repair->bReplace);
    ASSERT_TRUE(PumpUntil([&] { return !NewestToastSince(toasts).empty(); }, 10)) << "[" << step << "] no toast";
    EXPECT_EQ(NewestToastSince(toasts), "At least one item must be checked for Replace") << "[" << step << "]";
    AfterStep(Window, step + "-nothing-checked");
  }

  // More shows the rest of the replace values.
  ClickButton(repair->bMore);
  ToolsSettle(200);
  EXPECT_EQ(repair->bMore->text().toStdString(), "Less");
  AfterStep(Window, step + "-more");
  ClickButton(repair->bMore);
  ToolsSettle(200);

  ClickButton(repair->bClose);
  ASSERT_TRUE(PumpUntil([&] { return !Window.findChild<QWidget*>("fRepair") ||
                                     !Window.findChild<QWidget*>("fRepair")->isVisible(); }, 30))
      << "[" << step << "] the repair view did not close";
  ToolsSettle();
  AfterStep(Window, step + "-closed");
}

} // namespace

/// The History button opens the project history pane beside or over the list; its rows and
/// header keep their heights and the type images their size. The button closes it again.
void WalkHistoryPane(TfMainWindow& Window) {
  const std::string step = "39-history";
  SelectProjectManager(Window);
  auto* button = Window.findChild<QAbstractButton*>("bHistory");
  ASSERT_NE(button, nullptr) << "[" << step << "] no History button";
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  ToolsSettle();
  auto* tree = Window.findChild<QTreeView*>("vHistory");
  ASSERT_TRUE(tree && tree->isVisible()) << "[" << step << "] History showed no pane";
  EXPECT_EQ(tree->header()->height(), 24) << "[" << step << "]";
  EXPECT_EQ(tree->iconSize(), QSize(24, 24)) << "[" << step << "]";
  if (tree->model()->rowCount() > 0) {
    EXPECT_EQ(tree->visualRect(tree->model()->index(0, 1)).height(), 28) << "[" << step << "]";
  }
  AfterStep(Window, step);
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
  ToolsSettle();
  EXPECT_FALSE(tree->isVisible()) << "[" << step << "] the second click left the pane open";
}

void WalkProjectListTools(TfMainWindow& Window) {
  const auto loose = std::filesystem::path(std::getenv("HOME")) / "Documents" / "older projects";
  SaveLooseProject(*Window.Tabs(), loose);
  if (::testing::Test::HasFatalFailure())
    return;
  WalkHistoryPane(Window);
  WalkBulkLoader(Window, loose);
  WalkRepair(Window);
}

} // namespace orv::ui::journey
