// The schema compare tab's Compare Details report in the window's print tab, shown by the
// embedded browser. The engine needs a display: without one (run under xvfb-run) the case
// skips itself.

#include "browser_script.h"
#include "app/on_completion_host.h"
#include "app/on_completion_standin.h"
#include "ui/schema/compare_tab_fixture.h"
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

// Drives the embedded browser from the compare form's print command: it runs a compare, triggers
// the action, finds the print tab and waits for the page, then reads the page's text back by
// script. The test registers services and tab support outside the fixture, so TearDown unsets them
// after each case, also after a skipped one.
class SchemaCompareReportTabTest : public test::TCompareTabFixture {
protected:
  void TearDown() override {
    // The base tears down while the services are still registered; unsetting them first would
    // leave its forms without them while they close.
    TCompareTabFixture::TearDown();
    SetReportService(nullptr);
    SetOnCompletionService(nullptr);
    RegisterBrowserTabs(TBrowserTabSupport{});
  }
};

TEST_F(SchemaCompareReportTabTest, CompareDetailsOpensInTheBrowserTab) {
  if (QGuiApplication::platformName() != "xcb")
    GTEST_SKIP() << "no display (run under xvfb-run): the embedded browser is not started";
  InstallOnCompletionHost(*FManager);
  RegisterBrowserTabSupport();
  Embedded::Browser::InitializeBrowser();
  ASSERT_TRUE(Embedded::Browser::IsBrowserInitialized());
  TfSchemaCompare* form = RunPair("Sales", SqlPair(false), SqlPair(true));
  ASSERT_NE(form, nullptr);
  form->Action("aPrintCompareDetails")->trigger();
  TTabItem* print = FMaster->Tabs()->FindActiveTab(FEntry, {TTabType::ttPrint});
  ASSERT_NE(print, nullptr) << "the report has a print tab";
  auto* tab = dynamic_cast<TBrowserTabForm*>(print->Form.get());
  ASSERT_NE(tab, nullptr);
  ASSERT_NE(tab->Browser(), nullptr);
  TfEdgeBrowser* browser = tab->Browser();
  // The page loads asynchronously, so events are pumped until all three conditions hold; a script
  // run earlier could read an unfinished page.
  ASSERT_TRUE(PumpUntil([&] {
    return browser->ReadyState() == TReadyState::rsReady && !browser->IsLoading() && !browser->FileLabelText().empty();
  })) << browser->StatusText();
  EXPECT_EQ(browser->FileLabelText(), form->Project()->PrintFilename) << "the page is the report the command wrote";
  // The script asks for innerText, which holds the rendered text only, so a heading hidden by the
  // page's styles would not be found.
  const std::string text = test::EvaluateScript(*browser, "document.body.innerText").toString().toStdString();
  EXPECT_NE(text.find("Schema Compare for Sales"), std::string::npos) << text.substr(0, 400);
  EXPECT_NE(text.find("orders"), std::string::npos) << "the page lists the compared objects";
}

} // namespace
} // namespace orv::ui
