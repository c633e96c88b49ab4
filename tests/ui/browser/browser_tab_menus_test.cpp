// The browser tabs' "&File" menu in the window's menu bar, as the table in
// tests/fixtures/ui/tab_menus.txt gives it, and each of its items chosen once: on the help tab
// the window opens from its Help button, and on the print tab a schema compare report opens.
// The engine needs a display: without one (run under xvfb-run) the cases skip themselves.

#include "browser_script.h"
#include "app/on_completion_host.h"
#include "app/on_completion_standin.h"
#include "core/settings_env.h"
#include "platform/settings_store.h"
#include "project/project_list.h"
#include "ui/schema/compare_tab_fixture.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/browser/browser_tab.h"
#include "ui/shell/browser/browser_tab_form.h"
#include "ui/shell/browser/embedded_browser.h"
#include "ui/shell/master_forms.h"
#include "ui/support/menu_table.h"
#include "ui/support/toast_texts.h"
#include "ui/support/ui_test_support.h"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::ui {
namespace {

using orv::ui::test::MenuItem;
using orv::ui::test::MenuTableRows;
using orv::ui::test::MergedMenuRows;

// Keeps the window open when it is asked to close, and counts the requests.
class TCloseCounter : public QObject {
public:
  int Requests = 0;

protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() != QEvent::Close)
      return false;
    ++Requests;
    Event->ignore();
    return true;
  }
};

class BrowserTabMenusTest : public test::TCompareTabFixture {
protected:
  void SetUp() override {
    if (QGuiApplication::platformName() != "xcb")
      GTEST_SKIP() << "no display (run under xvfb-run): the embedded browser is not started";
    TCompareTabFixture::SetUp();
    RegisterBrowserTabSupport();
    Embedded::Browser::InitializeBrowser();
    ASSERT_TRUE(Embedded::Browser::IsBrowserInitialized());
  }
  void TearDown() override {
    if (QGuiApplication::platformName() != "xcb")
      return;
    TCompareTabFixture::TearDown();
    SetReportService(nullptr);
    SetOnCompletionService(nullptr);
    RegisterBrowserTabs(TBrowserTabSupport{});
  }
  std::vector<QMenu*> Merged() const { return FMaster->MergedMenus(); }
  void ExpectTable(const std::string& Tab) {
    SCOPED_TRACE(Tab);
    const std::vector<std::string> shown = MergedMenuRows(Tab, Merged());
    EXPECT_EQ(MenuTableRows(Tab), shown);
    // The window shows them before its Help menu, in place of its own of the same title.
    std::vector<QMenu*> bar;
    for (QAction* action : FMaster->menuBar()->actions())
      if (action->isVisible() && action->menu())
        bar.push_back(action->menu());
    ASSERT_FALSE(bar.empty());
    EXPECT_EQ("Help", bar.back()->title().toStdString());
    EXPECT_NE(std::find(bar.begin(), bar.end(), Merged().front()), bar.end());
  }
  /// The File menu's item of that caption; a missing one ends the test.
  QAction* Item(const char* Caption) {
    QAction* found = MenuItem(Merged(), "&File", Caption);
    if (!found)
      throw std::runtime_error(std::string("no File item ") + Caption);
    return found;
  }
  bool Ready(TfEdgeBrowser& Browser) {
    return PumpUntil([&] {
      return Browser.ReadyState() == TReadyState::rsReady && !Browser.IsLoading() &&
             !Browser.CurrentUrl().empty();
    });
  }
  /// Dark Mode, Refresh and Exit, the items both tabs share.
  void ExpectSharedItems(TfEdgeBrowser& Browser) {
    orv::test::CloseAllToasts();
    QAction* dark = Item("Dark Mode");
    ASSERT_NE(dark, nullptr);
    EXPECT_FALSE(dark->isChecked());
    dark->trigger();
    EXPECT_TRUE(dark->isChecked());
    EXPECT_EQ(dark->toolTip().toStdString(), "Return the browser preview to the system color scheme");
    std::vector<std::string> toasts = orv::test::VisibleToastTexts();
    EXPECT_NE(std::find(toasts.begin(), toasts.end(), "Forced dark mode preview enabled."), toasts.end());
    dark->trigger();
    EXPECT_FALSE(dark->isChecked());

    // Refresh loads the page again: a mark left in the page is gone.
    const std::string url = Browser.CurrentUrl();
    test::EvaluateScript(Browser, "window.orvMark = 7");
    EXPECT_EQ(7, test::EvaluateScript(Browser, "window.orvMark").toInt());
    Item("Refresh")->trigger();
    ASSERT_TRUE(PumpUntil(
        [&] { return Ready(Browser) && test::EvaluateScript(Browser, "typeof window.orvMark").toString() == "undefined"; }, 20))
        << Browser.StatusText();
    EXPECT_EQ(url, Browser.CurrentUrl());

    // Exit asks the window to close, after the menu has gone.
    TCloseCounter closes;
    FMaster->installEventFilter(&closes);
    Item("Exit")->trigger();
    EXPECT_EQ(0, closes.Requests) << "not inside the menu's handler";
    Pump();
    EXPECT_EQ(1, closes.Requests);
    FMaster->removeEventFilter(&closes);
  }
};

TEST_F(BrowserTabMenusTest, TheHelpTabsFileMenuBacksRefreshesDarkensAndExits) {
  platform::TSettingsStore store = platform::TSettingsStore::ForUser(platform::ProcessEnvironment);
  store.WriteString(kLarchRegistryKey, "Help Host", "data:text/html,<title>Menu help</title>Help pages");
  store.Save();
  StartMaster(1100, 800);
  FMaster->Action("aHelp")->trigger();
  TTabItem* help = FMaster->Tabs()->FindActiveTab(nullptr, {TTabType::ttHelp});
  ASSERT_NE(help, nullptr);
  auto* form = dynamic_cast<TBrowserTabForm*>(help->Form.get());
  ASSERT_NE(form, nullptr);
  TfEdgeBrowser* browser = form->Browser();
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(Ready(*browser)) << browser->StatusText();
  Pump();
  ExpectTable("help browser");
  // Back follows the page's history: after a second page it goes back to the first.
  QAction* back = Item("Back");
  ASSERT_NE(back, nullptr);
  const std::string first = browser->CurrentUrl();
  ASSERT_TRUE(browser->SetUrl("data:text/html,<title>Second</title>More help"));
  ASSERT_TRUE(PumpUntil([&] { return Ready(*browser) && browser->CurrentUrl() != first; }, 20));
  ASSERT_TRUE(PumpUntil([&] { return back->isEnabled(); }, 10));
  back->trigger();
  ASSERT_TRUE(PumpUntil([&] { return Ready(*browser) && browser->CurrentUrl() == first; }, 20))
      << browser->CurrentUrl();
  EXPECT_EQ(test::EvaluateScript(*browser, "document.title").toString().toStdString(), "Menu help");
  ASSERT_NO_FATAL_FAILURE(ExpectSharedItems(*browser));

  // Another tab takes the menu away; back on the help tab it is there again.
  FMaster->Tabs()->SelectFirstTab();
  Pump();
  EXPECT_EQ(MenuItem(Merged(), "&File", "Dark Mode"), nullptr);
  FMaster->Tabs()->SelectTabByItem(help);
  Pump();
  ExpectTable("help browser");
}

TEST_F(BrowserTabMenusTest, ThePrintTabsFileMenuSavesPrintsAndKeepsAutoDelete) {
  InstallOnCompletionHost(*FManager);
  TfSchemaCompare* compare = RunPair("Sales", SqlPair(false), SqlPair(true));
  ASSERT_NE(compare, nullptr);
  compare->Action("aPrintCompareDetails")->trigger();
  TTabItem* print = FMaster->Tabs()->FindActiveTab(FEntry, {TTabType::ttPrint});
  ASSERT_NE(print, nullptr);
  auto* form = dynamic_cast<TBrowserTabForm*>(print->Form.get());
  ASSERT_NE(form, nullptr);
  TfEdgeBrowser* browser = form->Browser();
  ASSERT_NE(browser, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return Ready(*browser) && !browser->FileLabelText().empty(); }))
      << browser->StatusText();
  FMaster->Tabs()->SelectTabByItem(print);
  Pump();
  ExpectTable("print browser");
  // "Print ready" reaches the entry and brings its print tab to the front.
  FMaster->Tabs()->SelectFirstTab();
  Pump();
  ASSERT_NE(FMaster->Tabs()->TabBar()->SelectedTab(), FMaster->Tabs()->FindTab(print));
  ASSERT_TRUE(static_cast<bool>(browser->OnProjectAlert));
  browser->OnProjectAlert(FEntry, "Print ready", TStatusResult::srProjectDone);
  Pump();
  EXPECT_EQ(FMaster->Tabs()->TabBar()->SelectedTab(), FMaster->Tabs()->FindTab(print));

  // Save asks for a PDF file and writes it; cancelling the question writes nothing.
  const std::filesystem::path pdf = std::filesystem::path(FProjects) / "menu report.pdf";
  std::optional<std::string> asked;
  browser->AskPdfFileName = [&](const std::string& Start) {
    asked = Start;
    return std::string();
  };
  Item("Save")->trigger();
  EXPECT_TRUE(asked.has_value());
  EXPECT_FALSE(std::filesystem::exists(pdf));
  browser->AskPdfFileName = [&](const std::string&) { return pdf.string(); };
  orv::test::CloseAllToasts();
  Item("Save")->trigger();
  ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0; }, 30));
  ASSERT_TRUE(PumpUntil(
      [&] {
        const std::vector<std::string> toasts = orv::test::VisibleToastTexts();
        return std::find(toasts.begin(), toasts.end(), "Saved your PDF to " + pdf.string()) != toasts.end();
      },
      10));

  // Print shows the print dialog; declined, nothing is printed.
  int dialogs = 0;
  browser->AskPrinter = [&](QPrinter&) {
    ++dialogs;
    return false;
  };
  Item("Print")->trigger();
  EXPECT_EQ(1, dialogs);
  EXPECT_FALSE(browser->Printing());

  // Auto Delete: the item, its button and the entry agree.
  QAction* auto_delete = Item("Auto Delete");
  ASSERT_NE(auto_delete, nullptr);
  const bool before = FEntry->AutoDeletePrint;
  EXPECT_EQ(before, auto_delete->isChecked());
  auto_delete->trigger();
  EXPECT_EQ(!before, FEntry->AutoDeletePrint);
  EXPECT_EQ(!before, browser->btnAutoDelete->isChecked());
  auto_delete->trigger();
  EXPECT_EQ(before, FEntry->AutoDeletePrint);

  ASSERT_NO_FATAL_FAILURE(ExpectSharedItems(*browser));
}

} // namespace
} // namespace orv::ui
