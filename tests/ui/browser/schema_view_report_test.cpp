// The schema view's "Schema Tree" report of a MySQL source in the window's print tab, shown by
// the embedded browser. The engine needs a display: without one (run under xvfb-run) the case
// skips itself.

#include "browser_script.h"
#include "app/on_completion_host.h"
#include "app/on_completion_standin.h"
#include "ui/schema/schema_view_cmd_fixture.h"
#include "ui/shell/browser/browser_tab.h"
#include "ui/shell/browser/browser_tab_form.h"
#include "ui/shell/browser/embedded_browser.h"
#include "ui/shell/master_forms.h"
#include "ui/support/ui_test_support.h"

#include <QtGui/QAction>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

namespace orv::ui {
namespace {

class SchemaViewReportTabTest : public test::TSchemaViewFixture {
protected:
  void TearDown() override {
    TSchemaViewFixture::TearDown();
    SetReportService(nullptr);
    SetOnCompletionService(nullptr);
    RegisterBrowserTabs(TBrowserTabSupport{});
  }
};

TEST_F(SchemaViewReportTabTest, SchemaTreeOfAMySQLSourceOpensInTheBrowserTab) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_SKIP() << "no display (run under xvfb-run): the embedded browser is not started";
  InstallOnCompletionHost(*FManager);
  RegisterBrowserTabSupport();
  Embedded::Browser::InitializeBrowser();
  if (!Embedded::Browser::IsBrowserInitialized())
    GTEST_SKIP() << "the embedded browser (Chromium of Qt WebEngine) is not available here";
  TfSchemaView* form = OpenView("Shop", MySQLSnapshot());
  ASSERT_NE(form, nullptr);
  form->Action("aPrintTree")->trigger();
  TTabItem* print = FMaster->Tabs()->FindActiveTab(FEntry, {TTabType::ttPrint});
  ASSERT_NE(print, nullptr) << "the report has a print tab";
  auto* tab = dynamic_cast<TBrowserTabForm*>(print->Form.get());
  ASSERT_NE(tab, nullptr);
  ASSERT_NE(tab->Browser(), nullptr);
  TfEdgeBrowser* browser = tab->Browser();
  ASSERT_TRUE(PumpUntil([&] {
    return browser->ReadyState() == TReadyState::rsReady && !browser->IsLoading() && !browser->FileLabelText().empty();
  })) << browser->StatusText();
  EXPECT_EQ(browser->FileLabelText(), form->GetCurrentProject()->PrintFilename) << "the page is the report written";
  const std::string text = test::EvaluateScript(*browser, "document.body.innerText").toString().toStdString();
  EXPECT_NE(text.find("Sales on MYSRV"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("Tables (3)"), std::string::npos) << text.substr(0, 400);
  // The objects stand in collapsed sections: the page holds them, though they are not shown.
  const std::string all = test::EvaluateScript(*browser, "document.body.textContent").toString().toStdString();
  EXPECT_NE(all.find("customers"), std::string::npos);
  EXPECT_TRUE(form->GetCurrentProject()->PrintList().empty()) << "the command took its one request";
  // The print has ended: Refresh is back.
  ASSERT_TRUE(PumpUntil([&] { return !form->PrintRunning(); }));
  EXPECT_TRUE(form->Action("aRefreshSchema")->isEnabled());
}

} // namespace
} // namespace orv::ui
