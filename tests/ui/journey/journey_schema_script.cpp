// The schema comparison's script as a user works it: the script tab's menus opened from the
// menu bar and their items clicked, the script saved through the save box, printed, copied;
// Execute against the project's target (a scratch database the journey made), back to the
// compare tab, Refresh, and the comparison finds nothing left to do.

#include "app/tab_model.h"
#include "journey_checks.h"
#include "journey_steps.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare.h"
#include "ui/script/script_services.h"
#include "ui/script/std_data_display_form.h"
#include "ui/script/svr_sync_form.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_forms.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QTimer>
#include <QtGui/QAccessible>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace orv::ui::journey {
namespace {

TTabItem* ScriptJourneyActiveTab(TfMainWindow& Window) {
  return Window.Tabs() ? Window.Tabs()->ActiveTabItem() : nullptr;
}

void ScriptJourneySettle(int Ms = 400) { QTest::qWait(Ms); }

/// The menu bar's menu of that title (as shown, "&File") while the selected tab is shown.
QMenu* BarMenu(TfMainWindow& Window, const QString& Title) {
  for (QAction* top : Window.menuBar()->actions())
    if (top->isVisible() && top->menu() && top->text() == Title)
      return top->menu();
  return nullptr;
}

QAction* MenuItemOf(QMenu* Menu, const QString& Caption) {
  if (!Menu)
    return nullptr;
  for (QAction* item : Menu->actions())
    if (!item->isSeparator() && item->text() == Caption)
      return item;
  return nullptr;
}

/// Opens a menu of the menu bar as the user does, with a click on its title.
QMenu* OpenBarMenu(TfMainWindow& Window, const QString& Title, const std::string& Step) {
  QMenuBar* bar = Window.menuBar();
  QAction* top = nullptr;
  for (QAction* action : bar->actions())
    if (action->isVisible() && action->menu() && action->text() == Title)
      top = action;
  if (!top) {
    ADD_FAILURE() << "[" << Step << "] the menu bar has no \"" << Title.toStdString() << "\"";
    return nullptr;
  }
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(top).center());
  QMenu* menu = top->menu();
  EXPECT_TRUE(PumpUntil([menu] { return menu->isVisible(); }, 10))
      << "[" << Step << "] \"" << Title.toStdString() << "\" did not open";
  return menu;
}

void CloseBarMenu(QMenu* Menu) {
  if (Menu && Menu->isVisible()) {
    QTest::keyClick(Menu, Qt::Key_Escape);
    PumpUntil([Menu] { return !Menu->isVisible(); }, 5);
  }
  // Leaves the menu bar's own keyboard mode too.
  if (QWidget* popup = QApplication::activePopupWidget())
    popup->close();
}

/// Answers the boxes a command opens with Answer, polled while the command runs (it may run
/// the event loop of its own box before returning).
class TBoxAnswerer {
public:
  explicit TBoxAnswerer(std::function<bool(QWidget&)> Answer) : FAnswer(std::move(Answer)) {
    FPoll.setInterval(150);
    QObject::connect(&FPoll, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal && modal->isVisible() && modal != FLast) {
        FLast = modal;
        ScriptJourneySettle(300);
        if (FAnswer(*modal))
          ++FAnswered;
      }
    });
    FPoll.start();
  }
  int Answered() const { return FAnswered; }

private:
  std::function<bool(QWidget&)> FAnswer;
  QTimer FPoll;
  QWidget* FLast = nullptr;
  int FAnswered = 0;
};

/// Clicks an item of a menu bar's menu as the user does: the title, then the item.
void ClickBarMenuItem(TfMainWindow& Window, const QString& Title, const QString& Caption, const std::string& Step) {
  QMenu* menu = OpenBarMenu(Window, Title, Step);
  QAction* item = MenuItemOf(menu, Caption);
  if (!item) {
    ADD_FAILURE() << "[" << Step << "] \"" << Title.toStdString() << "\" has no \"" << Caption.toStdString() << "\"";
    CloseBarMenu(menu);
    return;
  }
  EXPECT_TRUE(item->isEnabled()) << "[" << Step << "] \"" << Caption.toStdString() << "\" is disabled";
  if (!item->isEnabled()) {
    CloseBarMenu(menu);
    return;
  }
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
  PumpUntil([menu] { return !menu->isVisible(); }, 5);
  ScriptJourneySettle();
}

bool ClickButtonCaptioned(QWidget& Box, const QStringList& Captions) {
  for (QPushButton* button : Box.findChildren<QPushButton*>())
    if (button->isVisible() && button->isEnabled() && Captions.contains(button->text().remove('&'))) {
      QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
      return true;
    }
  return false;
}

std::string ReadWhole(const std::filesystem::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TTabItem* NewestTabOfType(TfMainWindow& Window, TTabType Type) {
  TTabItem* found = nullptr;
  for (TTabItem* tab : Window.Tabs()->Tabs())
    if (!tab->Closed && tab->TabType == Type)
      found = tab;
  return found;
}

void SelectTab(TfMainWindow& Window, TTabItem* Tab, const std::string& Step) {
  TLTabBar* bar = Window.TabBar();
  for (int i = 0; i < bar->Count(); ++i)
    if (bar->Tab(i).Caption == Tab->TabCaption) {
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ShownTabPoint(*bar, i));
      EXPECT_TRUE(PumpUntil([&] { return ScriptJourneyActiveTab(Window) == Tab; }, 10))
          << "[" << Step << "] a click on \"" << Tab->TabCaption << "\" did not select it";
      ScriptJourneySettle();
      return;
    }
  ADD_FAILURE() << "[" << Step << "] no tab \"" << Tab->TabCaption << "\"";
}

/// Every shown results row's check as readers get it, through the tree's accessible interface:
/// 1 checked, 0 unchecked, -1 no check box (a group row, an equal object).
std::vector<int> ReaderChecks(TResultsTree& Tree) {
  std::vector<int> checks;
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&Tree);
  QAccessibleTableInterface* table = face ? face->tableInterface() : nullptr;
  for (int row = 0; table && row < table->rowCount(); ++row) {
    QAccessibleInterface* cell = table->cellAt(row, 4);
    const QAccessible::State state = cell ? cell->state() : QAccessible::State();
    checks.push_back(!state.checkable ? -1 : state.checked ? 1 : 0);
  }
  return checks;
}

int CountOf(const std::vector<int>& Checks, int Value) { return int(std::count(Checks.begin(), Checks.end(), Value)); }

} // namespace

void SelectObjectsFromMenu(TfMainWindow& Window, const std::string& Step) {
  TTabItem* tab = ScriptJourneyActiveTab(Window);
  ASSERT_TRUE(tab && tab->TabType == TTabType::ttSchemaCompare) << "[" << Step << "] the compare tab is not selected";
  auto* form = dynamic_cast<TfSchemaCompare*>(tab->Form.get());
  ASSERT_NE(form, nullptr);
  TResultsTree& tree = *form->Tree();
  const std::vector<int> as_run = ReaderChecks(tree);
  ASSERT_EQ(int(as_run.size()), tree.ShownRowCount()) << "[" << Step << "] readers get another number of rows";
  const int boxes = CountOf(as_run, 1) + CountOf(as_run, 0);
  ASSERT_GT(boxes, 0) << "[" << Step << "] readers get no check box in the results";
  EXPECT_EQ(CountOf(as_run, 1), boxes) << "[" << Step << "] every difference starts checked";
  ClickBarMenuItem(Window, "&Edit", "Uncheck All", Step);
  EXPECT_EQ(form->CurrentTotalSelected(), 0) << "[" << Step << "] Edit > Uncheck All left objects checked";
  EXPECT_EQ(CountOf(ReaderChecks(tree), 0), boxes) << "[" << Step << "] after Uncheck All readers get checked boxes";
  AfterStep(Window, Step + "-unchecked");
  ClickBarMenuItem(Window, "&Edit", "Check All", Step);
  EXPECT_GT(form->CurrentTotalSelected(), 0) << "[" << Step << "] Edit > Check All checked nothing";
  EXPECT_EQ(CountOf(ReaderChecks(tree), 1), boxes) << "[" << Step << "] after Check All readers get unchecked boxes";

  // A click on a row's check box unchecks it for readers as well; their toggle checks it again.
  const int first = int(std::find(as_run.begin(), as_run.end(), 1) - as_run.begin());
  const QModelIndex cell = tree.ShownRow(first).siblingAtColumn(4);
  tree.scrollTo(cell);
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualRect(cell).center());
  ScriptJourneySettle(200);
  EXPECT_EQ(ReaderChecks(tree)[size_t(first)], 0) << "[" << Step << "] a click on row " << first << "'s check box";
  EXPECT_EQ(form->CurrentTotalSelected(), boxes - 1) << "[" << Step << "]";
  AfterStep(Window, Step + "-one-unchecked");
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&tree);
  QAccessibleInterface* box = face && face->tableInterface() ? face->tableInterface()->cellAt(first, 4) : nullptr;
  ASSERT_TRUE(box && box->actionInterface()) << "[" << Step << "] row " << first << "'s check box has no action";
  box->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  ScriptJourneySettle(200);
  EXPECT_EQ(ReaderChecks(tree)[size_t(first)], 1) << "[" << Step << "] the reader's toggle of row " << first;
  EXPECT_EQ(form->CurrentTotalSelected(), boxes) << "[" << Step << "] the reader's toggle did not check the row";
  AfterStep(Window, Step + "-checked");
}

void WalkScriptTabAndExecute(TfMainWindow& Window, const std::string& Step, bool CanExecute,
                             const std::function<void(const std::filesystem::path&)>& ApplyOutside) {
  TTabItem* tab = ScriptJourneyActiveTab(Window);
  ASSERT_TRUE(tab && tab->TabType == TTabType::ttScript) << "[" << Step << "] the script tab is not the selected tab";
  auto* script = dynamic_cast<TfSvrSync*>(tab->Form.get());
  ASSERT_NE(script, nullptr);
  ASSERT_NE(script->Runner(), nullptr) << "[" << Step << "] the script tab has no runner";
  const std::string text = script->Runner()->Editor().Text();
  EXPECT_FALSE(text.empty()) << "[" << Step << "] the script is empty";

  // Each menu opens with its items, as the tab gives them.
  const std::vector<std::pair<QString, QStringList>> menus = {
      {"&File", {"Execute", "Print", "Save", "Exit"}},
      {"&Edit", {"Copy Script", "Switch Window Focus", "Auto Refresh", "Notes"}}};
  for (const auto& [title, items] : menus) {
    QMenu* menu = OpenBarMenu(Window, title, Step);
    if (!menu)
      continue;
    for (const QString& caption : items) {
      QAction* item = MenuItemOf(menu, caption);
      EXPECT_TRUE(item && item->isVisible())
          << "[" << Step << "] \"" << title.toStdString() << "\" lacks \"" << caption.toStdString() << "\"";
    }
    ScriptJourneySettle(200);
    TakePicture(Window, Step + "-menu-" + QString(title).remove('&').toLower().toStdString());
    CloseBarMenu(menu);
  }
  ScriptJourneySettle();

  // Execute: enabled only where the target's server can run the script here.
  QAction* execute = MenuItemOf(BarMenu(Window, "&File"), "Execute");
  ASSERT_NE(execute, nullptr);
  EXPECT_EQ(execute->isEnabled(), CanExecute) << "[" << Step << "] File > Execute";
  EXPECT_EQ(script->ExecuteButton()->isEnabled(), CanExecute) << "[" << Step << "] the Execute button";

  // Copy Script puts the script on the clipboard.
  QGuiApplication::clipboard()->clear();
  ClickBarMenuItem(Window, "&Edit", "Copy Script", Step);
  EXPECT_TRUE(PumpUntil([&] { return !QGuiApplication::clipboard()->text().isEmpty(); }, 10))
      << "[" << Step << "] Copy Script left the clipboard empty";
  // The clipboard's copy has the platform-neutral CR LF line ends.
  EXPECT_EQ(QGuiApplication::clipboard()->text().remove('\r').trimmed().toStdString(),
            QString::fromStdString(text).remove('\r').trimmed().toStdString())
      << "[" << Step << "] the clipboard does not hold the script";

  // Switch Window Focus waits for the run's results beside the script.
  QAction* switch_focus = MenuItemOf(BarMenu(Window, "&Edit"), "Switch Window Focus");
  ASSERT_NE(switch_focus, nullptr);
  EXPECT_FALSE(switch_focus->isEnabled()) << "[" << Step << "] Switch Window Focus before any run";

  // Auto Refresh toggles the button with it; it is left as it was.
  const bool refresh = script->AutoRefreshButton()->isChecked();
  ClickBarMenuItem(Window, "&Edit", "Auto Refresh", Step);
  EXPECT_NE(script->AutoRefreshButton()->isChecked(), refresh) << "[" << Step << "] Auto Refresh did not toggle";
  ClickBarMenuItem(Window, "&Edit", "Auto Refresh", Step);
  EXPECT_EQ(script->AutoRefreshButton()->isChecked(), refresh) << "[" << Step << "] Auto Refresh did not toggle back";
  AfterStep(Window, Step + "-edit-items");

  const std::filesystem::path documents = std::filesystem::path(std::getenv("HOME")) / "Documents";

  // Save: the save box, the name typed into it, Enter.
  const std::filesystem::path saved = documents / (Step + ".sql");
  {
    TBoxAnswerer answer([&](QWidget& Box) {
      auto* dialog = qobject_cast<QFileDialog*>(&Box);
      if (!dialog)
        return false;
      TakePicture(Window, Step + "-save-box");
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      if (!name) {
        ADD_FAILURE() << "[" << Step << "] the save box has no file name field";
        dialog->reject();
        return true;
      }
      name->setFocus();
      QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(name, QString::fromStdString(saved.string()));
      QTest::keyClick(name, Qt::Key_Return);
      return true;
    });
    ClickBarMenuItem(Window, "&File", "Save", Step);
    EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(saved); }, 20))
        << "[" << Step << "] File > Save wrote no " << saved << "; boxes answered " << answer.Answered();
  }
  if (std::filesystem::exists(saved)) {
    EXPECT_EQ(QString::fromStdString(ReadWhole(saved)).trimmed().toStdString(),
              QString::fromStdString(text).trimmed().toStdString())
        << "[" << Step << "] the saved file is not the script";
  }
  ScriptJourneySettle();
  AfterStep(Window, Step + "-saved");

  // Print: the print box, whose printer writes a PDF here.
  const std::filesystem::path printed = documents / (Step + ".pdf");
  ScriptViewServices().PrintToPdf = printed.string();
  {
    TBoxAnswerer answer([&](QWidget& Box) {
      auto* dialog = qobject_cast<QDialog*>(&Box);
      if (!dialog)
        return false;
      TakePicture(Window, Step + "-print-box");
      if (!ClickButtonCaptioned(*dialog, {"Print", "OK"}))
        dialog->accept();
      return true;
    });
    ClickBarMenuItem(Window, "&File", "Print", Step);
    EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(printed) && std::filesystem::file_size(printed) > 0; }, 30))
        << "[" << Step << "] File > Print printed nothing; boxes answered " << answer.Answered();
  }
  ScriptViewServices().PrintToPdf.clear();
  ScriptJourneySettle();

  // Notes, when the script has any: the notes pane opens.
  if (QAction* notes = MenuItemOf(BarMenu(Window, "&Edit"), "Notes"); notes && notes->isEnabled() && notes->isVisible()) {
    ClickBarMenuItem(Window, "&Edit", "Notes", Step);
    AfterStep(Window, Step + "-notes");
  }

  if (!CanExecute) {
    // The window runs no script on this server: the saved script goes to the target with the
    // server's own client instead.
    ASSERT_TRUE(ApplyOutside) << "[" << Step << "] nothing to run the script with";
    ASSERT_TRUE(std::filesystem::exists(saved));
    ApplyOutside(saved);
  } else {
    // Execute against the target, answering Yes to what it asks.
    TBoxAnswerer answer([&](QWidget& Box) {
      TakePicture(Window, Step + "-execute-asks");
      if (!ClickButtonCaptioned(Box, {"Yes", "OK"}))
        if (auto* dialog = qobject_cast<QDialog*>(&Box))
          dialog->accept();
      return true;
    });
    ClickBarMenuItem(Window, "&File", "Execute", Step);
    EXPECT_TRUE(PumpUntil([&] { return !script->IsScripting() && !script->Runner()->Running(); }, 180))
        << "[" << Step << "] the script's run did not end";
    ScriptJourneySettle(800);
    AfterStep(Window, Step + "-executed");
    // With the results shown, Switch Window Focus moves the focus between them and the script.
    // The window's own focus widget: without a window manager the window may not be active.
    QWidget* before = Window.focusWidget();
    ClickBarMenuItem(Window, "&Edit", "Switch Window Focus", Step);
    QWidget* after = Window.focusWidget();
    EXPECT_TRUE(after && after != before) << "[" << Step << "] Switch Window Focus left the focus where it was";
    ClickBarMenuItem(Window, "&Edit", "Switch Window Focus", Step);
    EXPECT_NE(Window.focusWidget(), after) << "[" << Step << "] the second Switch Window Focus";
  }

  // Back in the compare tab, Refresh finds nothing left to do.
  TTabItem* compare = NewestTabOfType(Window, TTabType::ttSchemaCompare);
  ASSERT_NE(compare, nullptr) << "[" << Step << "] the compare tab has gone";
  SelectTab(Window, compare, Step);
  auto* form = dynamic_cast<TfSchemaCompare*>(compare->Form.get());
  ASSERT_NE(form, nullptr);
  ClickBarMenuItem(Window, "&Edit", "Refresh Compare", Step);
  // The refresh may have started and ended within the click's own events.
  PumpUntil([&] { return form->CommandRunning(); }, 10);
  ASSERT_TRUE(PumpUntil([&] { return !form->CommandRunning(); }, 180)) << "[" << Step << "] the refresh did not end";
  ScriptJourneySettle(800);
  AfterStep(Window, Step + "-refreshed");
  TCompareRows& rows = form->Rows();
  EXPECT_EQ(rows.TotalDiff + rows.TotalNIS + rows.TotalNIT, 0)
      << "[" << Step << "] after the script ran, the refresh still finds " << rows.TotalDiff << " different, "
      << rows.TotalNIS << " not in source, " << rows.TotalNIT << " not in target";
}

} // namespace orv::ui::journey
