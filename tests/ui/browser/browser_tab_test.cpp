// The browser tab on a real engine: the report writer's page for a small comparison opened
// from a folder whose name holds a blank and a percent sign, zoom, the forced dark preview,
// Save as PDF, Auto Delete on close; and without a usable engine: a missing helper program,
// the creation time-out, a report file that has gone, and the default browser taking over.
// The cases that start the engine need a display (the test runs under Xvfb).

#include "browser_script.h"
#include "report_fixture.h"

#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/toast.h"
#include "ui/shell/browser/browser_tab.h"
#include "ui/shell/browser/browser_tab_form.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_forms.h"
#include "app/tab_model.h"
#include "app/tab_closer.h"
#include "core/cmd_line_data.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "ui/shell/browser/browser_url.h"
#include "ui/base/window_events.h"
#include "ui/data/data_compare.h"
#include "ui/data/data_views_fixture.h"
#include "project/project_files_manager.h"
#include "ui/shell/browser/embedded_browser.h"
#include "ui/support/ui_test_support.h"

#include "core/core_settings.h"
#include "platform/settings_store.h"
#include "project/project_list.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtPrintSupport/QPrinter>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <unistd.h>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using orv::test::ReadFile;

std::string LastToast() {
  for (int i = TfToast::StackCount() - 1; i >= 0; --i)
    if (TfToast* toast = TfToast::StackItem(i))
      return toast->MessageLabel()->text().toStdString();
  return {};
}

void CloseToasts() {
  for (int i = 0; i < TfToast::StackCount(); ++i)
    if (TfToast* toast = TfToast::StackItem(i))
      toast->close();
}

// Sets an environment variable for one scope, putting back what was there.
class TScopedEnv {
public:
  TScopedEnv(const char* Name, const char* Value) : FName(Name) {
    if (const char* old = std::getenv(Name))
      FOld = old;
    if (Value)
      setenv(Name, Value, 1);
    else
      unsetenv(Name);
  }
  ~TScopedEnv() {
    if (FOld)
      setenv(FName, FOld->c_str(), 1);
    else
      unsetenv(FName);
  }

private:
  const char* FName;
  std::optional<std::string> FOld;
};

// The default browser as the tests see it: every URL handed to it, and its answer.
struct TRecordingOpener {
  std::vector<std::string> Urls;
  bool Answer = true;
  Embedded::Browser::TOpenUrl Previous;
  TRecordingOpener() {
    Previous = Embedded::Browser::SetDefaultBrowserOpener([this](const std::string& Url) {
      Urls.push_back(Url);
      return Answer;
    });
  }
  ~TRecordingOpener() { Embedded::Browser::SetDefaultBrowserOpener(Previous); }
};

// A browser whose engine never answers the request to create it.
class TSilentBrowser : public TfEdgeBrowser {
protected:
  bool StartBrowserCreation(std::string&) override { return true; }
};

class BrowserTabTest : public orv::test::ReportFixture {
protected:
  void SetUp() override {
    ReportFixture::SetUp();
    FOddReports = FFolder.Path() / "a b%c";
    fs::create_directories(FOddReports);
    FPreferences.LarchFolders()->ReportFolder = FOddReports.string() + "/";
    FMain.resize(1100, 800);
    FMain.show();
    SetDialogMainForm(&FMain);
    FItem.ProjectName = "Sales";
    FItem.AutoDeletePrint = false;
  }
  void TearDown() override {
    CloseToasts();
    test::ProcessEventsNow();
    SetDialogMainForm(nullptr);
    ReportFixture::TearDown();
  }
  static bool HasDisplay() { return QGuiApplication::platformName() == "xcb"; }

  /// The schema comparison report of the fixture, written into the odd folder.
  std::string WriteReport() {
    TSchemaCompareProject& project = MakeSchemaProject("Sales", TLoadType::ltMySQL);
    auto writer = Writer<TMySQLPrint>(project);
    EXPECT_TRUE(writer->PrintSchemaCompare(nullptr, std::nullopt)) << writer->ErrorMsg();
    project.PrintFilename = writer->PrintFileName();
    EXPECT_EQ(fs::path(project.PrintFilename).parent_path(), FOddReports);
    return project.PrintFilename;
  }
  void ReportDone(TfEdgeBrowser& Form, TStatusResult Status = TStatusResult::srProjectDone) {
    TCommandData data;
    bool cancel = false;
    Form.ThreadDone(1, TCUAction::taPrint, TConnectSide::csiBoth, data, FSchemaProject.get(), Status, cancel);
  }
  /// A print tab in the main window with the report shown.
  std::unique_ptr<TfEdgeBrowser> OpenReport(const std::string& Report) {
    auto form = std::make_unique<TfEdgeBrowser>(&FMain);
    form->setGeometry(0, 0, 1100, 800);
    form->CreateBrowser(&FItem);
    form->show();
    ReportDone(*form);
    EXPECT_TRUE(test::ProcessEventsUntil([&] { return !form->IsLoading() && !form->FileLabelText().empty(); }, 20000))
        << form->StatusText();
    EXPECT_EQ(form->FileLabelText(), Report);
    return form;
  }

  fs::path FOddReports;
  QMainWindow FMain;
  TProjectListItem FItem;
};

TEST_F(BrowserTabTest, ReportFromAFolderWithBlankAndPercentOpensAsAnEncodedFileUrl) {
  if (!HasDisplay())
    GTEST_SKIP() << "no display (run under xvfb-run): the embedded browser is not started";
  const std::string report = WriteReport();
  std::vector<std::string> alerts;
  auto form = std::make_unique<TfEdgeBrowser>(&FMain);
  form->OnProjectAlert = [&](TProjectListItem*, const std::string& Msg, TStatusResult) { alerts.push_back(Msg); };
  form->setGeometry(0, 0, 1100, 800);
  form->CreateBrowser(&FItem);
  form->show();
  ReportDone(*form);
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return !form->IsLoading() && !form->FileLabelText().empty(); }, 20000))
      << form->StatusText();
  ASSERT_EQ(form->ReadyState(), TReadyState::rsReady) << form->StatusText();

  const std::string folder_url = "file://" + std::regex_replace(std::regex_replace(FOddReports.string(), std::regex("%"), "%25"),
                                                                std::regex(" "), "%20");
  EXPECT_NE(form->CurrentUrl().find("/a%20b%25c/"), std::string::npos) << form->CurrentUrl();
  EXPECT_EQ(form->CurrentUrl(), folder_url + "/" + fs::path(report).filename().string());
  EXPECT_EQ(form->FileLabelText(), report) << "the label shows the file, decoded";
  EXPECT_EQ(form->ReportsPath(), FOddReports.string());
  EXPECT_TRUE(form->AsReports());
  EXPECT_TRUE(form->aSavePDF->isVisible());
  EXPECT_EQ(alerts, std::vector<std::string>{"Print ready"});
  // The page is the report itself, not an error page.
  EXPECT_NE(test::EvaluateScript(*form, "document.body.innerText").toString().indexOf("orders"), -1);

  // The zoom track bar: 20 % a step; the engine shows no less than a quarter.
  const struct {
    int Position;
    double Factor, Applied;
  } zooms[] = {{1, 0.2, 0.25}, {9, 1.8, 1.8}, {5, 1.0, 1.0}};
  for (const auto& zoom : zooms) {
    SCOPED_TRACE(zoom.Position);
    form->tbZoom->setValue(zoom.Position);
    EXPECT_DOUBLE_EQ(form->ZoomFactor(), zoom.Factor);
    EXPECT_NEAR(form->AppliedZoomFactor(), zoom.Applied, 1e-9);
  }

  // The forced dark preview turns the page's own dark rules on, and off again.
  const QString background = "getComputedStyle(document.body).backgroundColor";
  const QString light = test::EvaluateScript(*form, background).toString();
  form->aDarkToggle->trigger();
  EXPECT_EQ(LastToast(), "Forced dark mode preview enabled.");
  EXPECT_EQ(form->aDarkToggle->toolTip().toStdString(), "Return the browser preview to the system color scheme");
  const QString dark = test::EvaluateScript(*form, background).toString();
  EXPECT_NE(dark, light) << light.toStdString();
  form->aDarkToggle->trigger();
  EXPECT_EQ(LastToast(), "Forced dark mode preview disabled.");
  EXPECT_EQ(test::EvaluateScript(*form, background).toString(), light);

  // Auto Delete on: the report goes when the tab closes.
  form->aAutoDeleteReport->setChecked(true);
  EXPECT_TRUE(FItem.AutoDeletePrint);
  form->close();
  EXPECT_EQ(form->ReadyState(), TReadyState::rsClosed);
  EXPECT_FALSE(fs::exists(report));
}

TEST_F(BrowserTabTest, SaveAndPrintWriteTheReportAsPdf) {
  if (!HasDisplay())
    GTEST_SKIP() << "no display (run under xvfb-run): the embedded browser is not started";
  const std::string report = WriteReport();
  auto form = OpenReport(report);
  ASSERT_EQ(form->ReadyState(), TReadyState::rsReady) << form->StatusText();
  const fs::path pdf = FFolder.Path() / "a b%c" / "Sales report.pdf";
  std::string asked_in;
  form->SetDefaultSavePath(FFolder.Path().string());
  form->AskPdfFileName = [&](const std::string& StartFolder) {
    asked_in = StartFolder;
    return pdf.string();
  };
  form->aSavePDF->trigger();
  const std::string saved = "Saved your PDF to " + pdf.string();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return LastToast() == saved; }, 20000)) << LastToast();
  EXPECT_EQ(asked_in, FFolder.Path().string());
  const std::string bytes = ReadFile(pdf);
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
  std::smatch box;
  ASSERT_TRUE(std::regex_search(bytes, box, std::regex(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+))")));
  EXPECT_GT(std::stod(box[1]), std::stod(box[2])) << "landscape";

  // Print goes to the printer the dialog set up: here a PDF file.
  const fs::path printed = FFolder.Path() / "printed.pdf";
  form->AskPrinter = [&](QPrinter& Printer) {
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(QString::fromStdString(printed.string()));
    return true;
  };
  form->aPrint->trigger();
  EXPECT_TRUE(form->Printing());
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return !form->Printing(); }, 20000));
  EXPECT_EQ(ReadFile(printed).rfind("%PDF", 0), 0u);
  form->AskPrinter = [](QPrinter&) { return false; };
  form->aPrint->trigger();
  EXPECT_FALSE(form->Printing()) << "a cancelled dialog prints nothing";

  // A file that cannot be written is said so.
  form->AskPdfFileName = [&](const std::string&) { return (FFolder.Path() / "no such folder" / "x.pdf").string(); };
  form->aSavePDF->trigger();
  const std::string failed = "Could not save your PDF to " + (FFolder.Path() / "no such folder" / "x.pdf").string();
  EXPECT_TRUE(test::ProcessEventsUntil([&] { return LastToast() == failed; }, 20000)) << LastToast();
}

TEST_F(BrowserTabTest, TheHelpTabOpensTheHostOfTheSetting) {
  if (!HasDisplay())
    GTEST_SKIP() << "no display (run under xvfb-run): the embedded browser is not started";
  TScopedEnv config("XDG_CONFIG_HOME", FFolder.Path().c_str());
  platform::TSettingsStore store = platform::TSettingsStore::ForUser(platform::ProcessEnvironment);
  store.WriteString(kLarchRegistryKey, "Help Host", "data:text/html,<title>Larch help</title>Help pages");
  store.Save();
  // Opened as the tab manager opens it: the help request waits in the form's queue, and the
  // form need not be shown for it.
  std::unique_ptr<TfEdgeBrowser> form(OpenHelpTab(&FMain));
  EXPECT_EQ(form->windowTitle().toStdString(), "Help");
  ASSERT_TRUE(test::ProcessEventsUntil(
      [&] { return form->ReadyState() == TReadyState::rsReady && !form->IsLoading() && form->CurrentUrl().rfind("data:", 0) == 0; },
      20000))
      << form->StatusText();
  EXPECT_EQ(test::EvaluateScript(*form, "document.title").toString().toStdString(), "Larch help");
  EXPECT_FALSE(form->aSavePDF->isVisible()) << "no report actions on the help tab";
}

TEST_F(BrowserTabTest, AReportFileThatHasGoneIsNamedOnTheWaitingPanel) {
  WriteReport();
  const std::string gone = (FOddReports / "gone.html").string();
  FSchemaProject->PrintFilename = gone;
  TSilentBrowser form;
  ReportDone(form);
  EXPECT_EQ(form.StatusText(), "The generated report HTML could not be found.\r\nExpected file: " + gone);
  EXPECT_TRUE(form.StatusVisible());
  EXPECT_EQ(LastToast(), "Failed to locate the generated report HTML");
  EXPECT_TRUE(form.CanClose());

  // Another status is the command's own message, or a general one.
  ReportDone(form, TStatusResult::srCmdFail);
  EXPECT_EQ(LastToast(), "Failed to create the report");
}

TEST_F(BrowserTabTest, AMissingHelperFailsAndTheReportGoesToTheDefaultBrowser) {
  const std::string report = WriteReport();
  TScopedEnv config("XDG_CONFIG_HOME", FFolder.Path().c_str());
  for (const bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    TScopedEnv helper("QTWEBENGINEPROCESS_PATH", "/nonexistent/libexec/QtWebEngineProcess");
    TRecordingOpener opener;
    opener.Answer = answer;
    Embedded::Browser::InitializeBrowser();
    EXPECT_TRUE(Embedded::Browser::BrowserInitFailed());
    EXPECT_FALSE(Embedded::Browser::IsBrowserInitialized());
    TfEdgeBrowser form;
    form.CreateBrowser(&FItem);
    EXPECT_EQ(form.ReadyState(), TReadyState::rsFailed);
    const std::string missing =
        "Embedded browser initialization failed because QtWebEngineProcess is missing.\r\n"
        "Expected file: /nonexistent/libexec/QtWebEngineProcess\r\n";
    EXPECT_EQ(form.StatusText().rfind(missing, 0), 0u) << form.StatusText();
    EXPECT_FALSE(form.IsContextReady());

    ReportDone(form);
    ASSERT_EQ(opener.Urls.size(), 1u);
    EXPECT_EQ(opener.Urls[0], ToFileUrl(report));
    EXPECT_NE(opener.Urls[0].find("/a%20b%25c/"), std::string::npos);
    if (answer) {
      EXPECT_EQ(LastToast(), "Opened in your default browser.");
      EXPECT_NE(form.StatusText().find("\r\n\r\nOpened in your default browser."), std::string::npos);
    } else {
      EXPECT_EQ(LastToast(), "Failed to create the browser");
    }

    // Help goes the same way, to the help site's host.
    opener.Urls.clear();
    form.SetAsReports(false);
    form.OpenHelp();
    EXPECT_EQ(opener.Urls, std::vector<std::string>{std::string("https://") + Embedded::Browser::kDefaultHelpHost});
    if (!answer) {
      EXPECT_EQ(LastToast(), "Could not open help in your default browser.");
    }
    CloseToasts();
  }
  if (::geteuid() == 0) {
    // As root the sandbox cannot run, and the program does not switch it off itself.
    TScopedEnv sandbox("QTWEBENGINE_DISABLE_SANDBOX", nullptr);
    TfEdgeBrowser form;
    form.CreateBrowser(nullptr);
    EXPECT_EQ(form.ReadyState(), TReadyState::rsFailed);
    EXPECT_NE(form.StatusText().find("root user"), std::string::npos) << form.StatusText();
  }
}

TEST_F(BrowserTabTest, TheFileLabelRevealsAnExistingFileOnly) {
  const std::string report = WriteReport();
  // No file manager answers on this bus: the file's folder goes to the desktop's opener.
  TScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
  TRecordingOpener opener;
  TSilentBrowser form;
  const struct {
    std::string Label, Toast;
    std::vector<std::string> Opened;
  } cases[] = {
      {TfEdgeBrowser::kNoFileSelected, "", {}},
      {(FOddReports / "gone.html").string(), "Could not locate the file.", {}},
      {report, "", {ToFileUrl(FOddReports.string())}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    CloseToasts();
    test::ProcessEventsNow();
    opener.Urls.clear();
    form.lFile->setText(QString::fromStdString(c.Label));
    form.FileLabelClick();
    EXPECT_EQ(LastToast(), c.Toast);
    EXPECT_EQ(opener.Urls, c.Opened);
  }
}

// A creation that ends with a negative result fails with its code in hexadecimal; a later
// result changes nothing, and a result of 0 on a fresh tab makes it ready.
TEST_F(BrowserTabTest, ANegativeCreationResultFailsWithItsCode) {
  TSilentBrowser form;
  form.CreateBrowser(nullptr);
  ASSERT_EQ(form.ReadyState(), TReadyState::rsGettingReady) << form.StatusText();
  SendWindowMessage(&form, wmBrowserCreated, static_cast<std::intptr_t>(static_cast<int32_t>(0x80070005u)));
  EXPECT_EQ(form.ReadyState(), TReadyState::rsFailed);
  EXPECT_EQ(form.StatusText(), "Embedded browser initialization failed (0x80070005).");
  SendWindowMessage(&form, wmBrowserCreated, 0);
  EXPECT_EQ(form.ReadyState(), TReadyState::rsFailed) << "only a tab getting ready takes a result";

  TSilentBrowser other;
  other.CreateBrowser(nullptr);
  SendWindowMessage(&other, wmBrowserCreated, 0);
  EXPECT_EQ(other.ReadyState(), TReadyState::rsReady);
}

// A wait for the browser ends from the event loop once the browser has stopped getting ready,
// oldest first, when the browser's queued report of its creation arrives; a wait that lasts too
// long fails the browser; a form that goes first ends none of its waits.
TEST_F(BrowserTabTest, WaitsForTheBrowserEndInOrderAndNeverAfterTheFormHasGone) {
  std::vector<std::string> ended;
  const auto record = [&](const std::string& Name) {
    return [&ended, Name](bool Ready) { ended.push_back(Name + (Ready ? " ready" : " not ready")); };
  };
  TSilentBrowser form;
  form.CreateBrowser(nullptr);
  ASSERT_EQ(form.ReadyState(), TReadyState::rsGettingReady);
  form.WhenReady(30, /*CountLoading=*/true, "late", record("first"));
  form.WhenReady(30, /*CountLoading=*/true, "late", record("second"));
  test::ProcessEventsNow();
  EXPECT_TRUE(ended.empty()) << "the browser still gets ready";
  PostWindowMessage(&form, wmBrowserCreated, 0);
  EXPECT_TRUE(ended.empty()) << "not before the report of the browser's creation arrives";
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return ended.size() == 2; }));
  EXPECT_EQ(ended, (std::vector<std::string>{"first ready", "second ready"}));
  form.WhenReady(30, /*CountLoading=*/true, "late", record("third"));
  EXPECT_EQ(ended.back(), "third ready") << "a ready browser is not waited for";

  ended.clear();
  TSilentBrowser slow;
  slow.CreateBrowser(nullptr);
  slow.WhenReady(0, /*CountLoading=*/true, "Timed out waiting for the slow browser.", record("slow"));
  auto gone = std::make_unique<TSilentBrowser>();
  gone->CreateBrowser(nullptr);
  gone->WhenReady(0, /*CountLoading=*/true, "Timed out waiting for the gone browser.", record("gone"));
  gone.reset();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return !ended.empty(); }, 10000));
  test::ProcessEventsNow();
  EXPECT_EQ(ended, std::vector<std::string>{"slow not ready"}) << "the form that went ends nothing";
  EXPECT_EQ(slow.ReadyState(), TReadyState::rsFailed);
  EXPECT_EQ(slow.StatusText(), "Timed out waiting for the slow browser.");
}

TEST_F(BrowserTabTest, SixtyFourChecksWithoutABrowserTimeOut) {
  TSilentBrowser form;
  form.CreateBrowser(nullptr);
  ASSERT_EQ(form.ReadyState(), TReadyState::rsGettingReady) << form.StatusText();
  for (int check = 1; check < TfEdgeBrowser::kMaxCreateAttempts; ++check)
    form.CheckWebViewCreated();
  EXPECT_EQ(form.ReadyState(), TReadyState::rsGettingReady);
  EXPECT_EQ(form.Attempts(), 63);
  form.CheckWebViewCreated();
  EXPECT_EQ(form.ReadyState(), TReadyState::rsFailed);
  EXPECT_EQ(form.StatusText(), "Timed out waiting for the embedded browser to initialize.");
  EXPECT_FALSE(form.SetUrl("about:blank"));
  EXPECT_EQ(LastToast(), "The browser window is not ready (3)");
  form.aSavePDF->trigger();
  EXPECT_EQ(LastToast(), "The browser window is not ready.");
  form.aPrint->trigger();
  EXPECT_EQ(LastToast(), "Could not open the print dialog.");
  form.close();
  EXPECT_EQ(form.ReadyState(), TReadyState::rsClosed);
}

// The header's report buttons (Save, Print, Auto Delete) show only on a report's tab, as
// their actions do; Back, Refresh and the zoom are on every tab.
TEST_F(BrowserTabTest, TheReportButtonsShowOnlyOnAReportsTab) {
  TSilentBrowser form;
  form.resize(900, 600);
  form.show();
  test::ProcessEventsNow();
  auto button_of = [&](QAction* Action) -> QToolButton* {
    for (QToolButton* button : form.findChildren<QToolButton*>())
      if (button->defaultAction() == Action)
        return button;
    return nullptr;
  };
  for (const bool report : {false, true, false}) {
    SCOPED_TRACE(report);
    form.SetAsReports(report);
    for (QAction* action : {form.aSavePDF, form.aPrint, form.aAutoDeleteReport}) {
      SCOPED_TRACE(action->text().toStdString());
      QToolButton* button = button_of(action);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->isVisible(), report);
      EXPECT_EQ(action->isVisible(), report);
    }
    for (QAction* action : {form.aBack, form.aRefresh}) {
      QToolButton* button = button_of(action);
      ASSERT_NE(button, nullptr);
      EXPECT_TRUE(button->isVisible());
    }
    EXPECT_TRUE(form.tbZoom->isVisible());
  }
}

// Last of the tab's cases: the engine it starts stays started for the process.
// The program's window opens its help tab in the embedded browser once the browser library
// has registered its support, and the tab closes as a browser does.
TEST_F(BrowserTabTest, TheMainWindowOpensItsHelpTabInTheEmbeddedBrowser) {
  if (!HasDisplay())
    GTEST_SKIP() << "no display (run under xvfb-run): the embedded browser is not started";
  TScopedEnv config("XDG_CONFIG_HOME", FFolder.Path().c_str());
  platform::TSettingsStore store = platform::TSettingsStore::ForUser(platform::ProcessEnvironment);
  store.WriteString(kLarchRegistryKey, "Help Host", "data:text/html,<title>Window help</title>Help pages");
  store.Save();
  orv::test::TSettingsHome home;
  const std::string projects = home.SuggestedProjectFolder();
  fs::create_directories(projects);
  TLarchCoreSettings core("", "orvmain", home.Env());
  core.UpdateProjectFolder(projects);
  TManagePreferences preferences(core);
  ASSERT_TRUE(preferences.LoadSettings(projects));
  TMainThreadQueue queue;
  TCmdLineData command_line;
  TMasterServices services;
  services.Preferences = &preferences;
  services.Queue = &queue;
  RegisterBrowserTabSupport();
  // The cases before may have left the engine failed on purpose: it is prepared again here.
  Embedded::Browser::InitializeBrowser();
  ASSERT_TRUE(Embedded::Browser::IsBrowserInitialized());
  {
    TfMainWindow master(&command_line, services);
    master.show();
    ASSERT_TRUE(test::ProcessEventsUntil([&] { return master.Tabs() != nullptr; }, 5000));
    master.Action("aHelp")->trigger();
    TTabItem* help = master.Tabs()->FindActiveTab(nullptr, {TTabType::ttHelp});
    ASSERT_NE(nullptr, help);
    auto* form = dynamic_cast<TBrowserTabForm*>(help->Form.get());
    ASSERT_NE(nullptr, form);
    ASSERT_NE(nullptr, form->Browser());
    EXPECT_EQ(master.BasePanel(), form->Browser()->parentWidget()) << "shown in the tabs' area";
    ASSERT_TRUE(test::ProcessEventsUntil(
        [&] {
          queue.ProcessPending();
          return form->Browser()->ReadyState() == TReadyState::rsReady && !form->Browser()->IsLoading() &&
                 form->Browser()->CurrentUrl().rfind("data:", 0) == 0;
        },
        20000))
        << form->Browser()->StatusText();
    EXPECT_EQ(test::EvaluateScript(*form->Browser(), "document.title").toString().toStdString(), "Window help");
    EXPECT_EQ(orv::TReadyState::rsReady, form->ReadyState());

    master.Tabs()->Closer().CloseSelectedTab();
    master.Tabs()->Closer().Timer()->Fire();
    EXPECT_EQ(nullptr, master.Tabs()->FindActiveTab(nullptr, {TTabType::ttHelp}));
  }
  RegisterBrowserTabs(TBrowserTabSupport{});
}

// A report tab that deletes its report on close tells its entry's data comparison tab, which
// drops the detail pages it kept for that report (message 11112), through the window's tabs.
TEST_F(BrowserTabTest, AnAutoDeletedReportMakesItsEntrysDataTabDropItsDetailPages) {
  // The engine is not started: a browser without its helper closes the same way.
  TScopedEnv helper("QTWEBENGINEPROCESS_PATH", "/nonexistent/libexec/QtWebEngineProcess");
  orv::test::TSettingsHome home;
  const std::string projects = home.SuggestedProjectFolder();
  fs::create_directories(projects);
  TLarchCoreSettings core("", "orvmain", home.Env());
  core.UpdateProjectFolder(projects);
  TManagePreferences preferences(core);
  ASSERT_TRUE(preferences.LoadSettings(projects));
  TMainThreadQueue queue;
  TCmdLineData command_line;
  TMasterServices services;
  services.Preferences = &preferences;
  services.Queue = &queue;
  services.Terminate = [](int) {};
  TfMainWindow master(&command_line, services);
  master.show();
  ASSERT_TRUE(test::ProcessEventsUntil([&] { return master.Tabs() != nullptr; }, 5000));
  auto pump = [&] {
    for (int i = 0; i < 3; ++i) {
      queue.ProcessPending();
      QCoreApplication::processEvents();
    }
  };

  TProjectListItem* entry = master.ProjectFiles()->ProjectList()->Add();
  entry->ProjectName = "Shop";
  entry->ProjectType = TProjectType::ptDataCompare;
  TTabItem* data_tab = master.Tabs()->CreateBlankTab("Shop", -1, TTabType::ttDataCompare);
  ASSERT_NE(data_tab, nullptr);
  data_tab->PMItem = entry;
  auto* data_form = dynamic_cast<TfDataCompare*>(data_tab->Form.get());
  ASSERT_NE(data_form, nullptr);
  data_form->FormInit(entry, &preferences);
  data_tab->Project = orv::test::ComparedShopProject(preferences.Preferences(), FFolder.Path() / "dc");
  TCommandData none;
  bool cancel = false;
  data_form->ThreadDone(1, TCUAction::taRunProject, TConnectSide::csiBoth, none, data_tab->Project.get(),
                        TStatusResult::srProjectDone, cancel);
  pump();
  ASSERT_FALSE(data_form->IsPending());
  const fs::path page = FFolder.Path() / "DCD_Shop.html";
  const fs::path report = FFolder.Path() / "DCShop.html";
  orv::test::WriteFile(page, "<html>detail</html>");
  orv::test::WriteFile(report, "<html>report</html>");
  data_form->ReportPages()->Add({page.string()});

  entry->AutoDeletePrint = true;
  entry->FileToPrint = report.string();
  std::unique_ptr<TTabForm> print = BrowserTabSupport().MakeForm(*master.Tabs(), TTabType::ttPrint, master.BasePanel());
  auto* browser_form = dynamic_cast<TBrowserTabForm*>(print.get());
  ASSERT_NE(browser_form, nullptr);
  browser_form->FormInit(entry, nullptr);
  ASSERT_EQ(browser_form->Browser()->ReadyState(), TReadyState::rsFailed);
  // The page asks to close (35595): the report goes, then the data tab's pages.
  PostWindowMessage(browser_form->Browser(), wmBrowserCloseRequested);
  pump();
  pump();
  EXPECT_FALSE(fs::exists(report));
  EXPECT_FALSE(fs::exists(page)) << "the data tab dropped its detail pages";
  EXPECT_TRUE(data_form->ReportPages()->Names().empty());
  print.reset();
  CloseToasts();
}

TEST(BrowserUrlTest, NormalizeUrlTurnsTextsIntoAddresses) {
  const std::string program = QCoreApplication::applicationDirPath().toStdString();
  struct TCase {
    std::string Text;
    bool ReportMode;
    std::string ReportsPath;
    std::string Url;
  } cases[] = {
      {"", false, "", ""},
      {"   ", true, "/r", ""},
      {" about:blank ", false, "", "about:blank"},
      {"ABOUT:config", false, "", "ABOUT:config"},
      {"Data:text/html,<b>x</b>", false, "", "Data:text/html,<b>x</b>"},
      {"https://example.org/a b", false, "", "https://example.org/a b"},
      {"ftp://files.example.org", false, "", "ftp://files.example.org"},
      {"help.example.org", false, "", "https://help.example.org"},
      {"/tmp/a b%c/r.html", false, "", "file:///tmp/a%20b%25c/r.html"},
      // "#" and "?" belong to the path, not to a fragment or a query.
      {"/tmp/x#1/r?.html", false, "", "file:///tmp/x%231/r%3F.html"},
      {"report 1.html", true, "/srv/a b%c", "file:///srv/a%20b%25c/report%201.html"},
      {"report.html", true, "", "file://" + program + "/report.html"},
      {"/abs/report.html", true, "/srv/reports", "file:///abs/report.html"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(NormalizeUrl(c.Text, c.ReportMode, c.ReportsPath), c.Url);
  }
  EXPECT_EQ(ExpandLocalPath(" sub/../r.html "), program + "/r.html");
  EXPECT_EQ(FileUrlToPath("file:///tmp/a%20b%25c/x%23y.html"), "/tmp/a b%c/x#y.html");
  EXPECT_EQ(FileUrlToPath("about:blank"), "about:blank");
}

} // namespace
} // namespace orv::ui
