// The main window's update side against the HTTPS stub: the manual check and its toasts,
// "Update Now" staging the published package, starting orvupdate from the program folder and
// closing the window, and the folder without an updater.

#include "app/tab_model.h"
#include "app/web/update_client.h"
#include "app/web/web_config.h"
#include "app/web_test_support.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/toast.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_updates.h"
#include "ui/support/toast_texts.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

/// What the updater hands over when the authentication prompt was dismissed.
constexpr const char* kElevationDeclinedText = "SQL Larch needs permission to update files in this install folder.";

bool ToastContains(const std::string& Text) {
  for (const std::string& shown : orv::test::VisibleToastTexts())
    if (shown.find(Text) != std::string::npos)
      return true;
  return false;
}

class UpdateNowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!::orv::test::HaveTestCerts() || !::orv::test::HaveSystemPython("ssl"))
      GTEST_SKIP() << "no test CA or no python3 for the HTTPS stub";
    FFolder = fs::path(FHome.SuggestedProjectFolder()).parent_path() / "update-now";
    fs::create_directories(FFolder / "program");
    fs::create_directories(FFolder / "staging");
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FHome.SuggestedProjectFolder());
    FManager = std::make_unique<TManagePreferences>(*FCore);
    ASSERT_TRUE(FManager->LoadSettings(FHome.SuggestedProjectFolder()));
    orv::test::CloseAllToasts();
  }
  void TearDown() override {
    FMaster.reset();
    FServer.reset();
    SetWebConfig(std::nullopt);
    orv::test::CloseAllToasts();
    Dlg().ClearDim();
  }

  /// Serves a version check that offers an in-place x64 package, and that package.
  void StartStub() {
    const fs::path archive = FFolder / "pkg.zip";
    // Entries as an archiver on Linux writes them: plain files with their mode.
    const std::string script = "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\n"
                               "for n,d in (('orvupdate-package.json','{}'),('payload/bin/orvmain','m')):\n"
                               "  i=zipfile.ZipInfo(n)\n  i.external_attr=0o100644<<16\n  z.writestr(i,d)\n"
                               "z.close()\n";
    std::ofstream(FFolder / "zip.py") << script;
    ASSERT_EQ(0, std::system((std::string(::orv::test::kSystemPython) + " '" + (FFolder / "zip.py").string() + "' '" +
                              archive.string() + "'")
                                 .c_str()));
    FPort = 0;
    // The reply names the package by the stub's port, which is known only once it runs: the
    // package route is served from a file written after the start.
    nlohmann::json routes = {{"/api/vercheck", {{"file", (FFolder / "reply.json").string()}}},
                             {"/pkg.zip", {{"file", archive.string()}, {"type", "application/zip"}}}};
    std::ofstream(FFolder / "routes.json") << routes.dump();
    std::ofstream(FFolder / "reply.json") << "{}";
    const auto certs = ::orv::test::TestCertDir();
    FServer = std::make_unique<::orv::test::TChildServer>(std::vector<std::string>{
        ::orv::test::kSystemPython, (::orv::test::AppSupportDir() / "https_stub.py").string(), (certs / "server.pem").string(),
        (certs / "server.key").string(), (FFolder / "routes.json").string(), (FFolder / "requests.log").string()});
    ASSERT_TRUE(FServer->Running());
    FPort = FServer->Port();
    char hash[65] = {};
    {
      const std::string command = "sha256sum '" + archive.string() + "'";
      FILE* pipe = ::popen(command.c_str(), "r");
      ASSERT_NE(nullptr, pipe);
      ASSERT_EQ(64u, std::fread(hash, 1, 64, pipe));
      ::pclose(pipe);
    }
    const nlohmann::json reply = {
        {"status", "ok"},
        {"message", "SQL Larch 7.4 is out. <a>Release notes</a>"},
        {"version_state",
         {{"update_available", true},
          {"available_version", "7.4"},
          {"allow_inplace_update", true},
          {"package_artifacts",
           {{"x64",
             {{"filename", "orv-7.4.zip"},
              {"file_hash", std::string(hash)},
              {"download_url", "https://127.0.0.1:" + std::to_string(FPort) + "/pkg.zip"}}}}}}}};
    std::ofstream(FFolder / "reply.json") << reply.dump();
    TWebConfig config;
    config.Endpoint = "https://127.0.0.1:" + std::to_string(FPort) + "/api/";
    config.CAFile = (certs / "ca.pem").string();
    SetWebConfig(config);
  }

  /// Automatic checks off unless Auto: the manual check is then the only one.
  void Start(bool Auto = false) {
    FManager->Preferences()->GeneralSettings()->AutoUpdateCheck = Auto;
    TMasterServices services;
    services.Preferences = FManager.get();
    services.Queue = &FQueue;
    FMaster = std::make_unique<TfMainWindow>(&FCmd, std::move(services));
    FMaster->Updates()->StartOptions.ProgramFolder = FFolder / "program";
    FMaster->Updates()->Client()->StagingParent = FFolder / "staging";
    FMaster->show();
    PumpUntil([] { return false; }, 300);
  }

  bool PumpUntil(const std::function<bool()>& Done, int TimeoutMs = 20000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
    while (!Done()) {
      if (std::chrono::steady_clock::now() >= deadline)
        return false;
      FQueue.ProcessPending();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }

  /// A program folder whose orvupdate writes its arguments, one a line, to args.txt.
  void StubUpdater() {
    const std::string record = (FFolder / "args.txt").string();
    std::ofstream(FFolder / "program/orvupdate")
        << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record << ".part'\nmv '" << record
        << ".part' '" << record << "'\n";
    fs::permissions(FFolder / "program/orvupdate", fs::perms::owner_all);
  }

  void CheckNow() {
    FMaster->Action("aCheckUpdates")->trigger();
    EXPECT_TRUE(ToastContains(TMasterUpdates::kContacting));
    ASSERT_TRUE(PumpUntil([&] { return FMaster->Action("aUpdate")->isVisible(); }));
  }

  ::orv::test::TSettingsHome FHome;
  fs::path FFolder;
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
  TMainThreadQueue FQueue;
  TCmdLineData FCmd;
  std::unique_ptr<::orv::test::TChildServer> FServer;
  int FPort = 0;
  std::unique_ptr<TfMainWindow> FMaster;
};

TEST_F(UpdateNowTest, TheStartCheckOffersThePackageWithoutContactingToast) {
  StartStub();
  Start(/*Auto=*/true);
  ASSERT_TRUE(PumpUntil([&] { return FMaster->Action("aUpdate")->isVisible(); }));
  EXPECT_FALSE(ToastContains(TMasterUpdates::kContacting));
  EXPECT_TRUE(PumpUntil([] { return ToastContains("Use Update Now to install this release in place."); }, 2000))
      << "an available update is told of";
}

TEST_F(UpdateNowTest, AManualCheckOffersTheInPlacePackage) {
  StartStub();
  Start();
  EXPECT_FALSE(FMaster->Action("aUpdate")->isVisible());
  CheckNow();
  EXPECT_TRUE(FMaster->Action("aUpdate")->isEnabled());
  EXPECT_EQ("Download and install 7.4", FMaster->Action("aUpdate")->toolTip().toStdString());
  EXPECT_TRUE(PumpUntil([] { return ToastContains("Use Update Now to install this release in place."); }, 2000));
  EXPECT_TRUE(ToastContains("SQL Larch 7.4 is out."));
  EXPECT_FALSE(ToastContains("Release notes")) << "the link part is not shown";
}

TEST_F(UpdateNowTest, UpdateNowStagesStartsTheUpdaterAndClosesTheWindow) {
  StartStub();
  StubUpdater();
  Start();
  CheckNow();
  FMaster->Action("aUpdate")->trigger();
  const fs::path record = FFolder / "args.txt";
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(record); })) << ::testing::PrintToString(orv::test::VisibleToastTexts());
  std::ifstream in(record);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);)
    args.push_back(line);
  ASSERT_EQ(9u, args.size());
  EXPECT_EQ("/update", args[0]);
  EXPECT_EQ("/caller=larch", args[1]);
  EXPECT_EQ(0u, args[2].rfind("/package=" + (FFolder / "staging").string() + "/SQLLarch-Update-orv-7.4-", 0)) << args[2];
  EXPECT_TRUE(fs::exists(args[2].substr(9) + "/orvupdate-package.json")) << "the staged package is handed over";
  EXPECT_EQ("/installpath=" + (FFolder / "program").string(), args[3]);
  EXPECT_EQ("/parentpid=" + std::to_string(::getpid()), args[6]);
  EXPECT_EQ("/quiet", args[7]);
  EXPECT_EQ("/restart", args[8]);
  EXPECT_TRUE(PumpUntil([&] { return !FMaster->isVisible(); })) << "the window closes for the updater";
}

TEST_F(UpdateNowTest, AFolderWithoutTheUpdaterSaysSoAndStaysOpen) {
  StartStub();
  Start();
  CheckNow();
  FMaster->Action("aUpdate")->trigger();
  ASSERT_TRUE(PumpUntil([] { return ToastContains("orvupdate is not installed in this SQL Larch folder."); }))
      << ::testing::PrintToString(orv::test::VisibleToastTexts()) << " enabled " << FMaster->Action("aUpdate")->isEnabled()
      << " dim " << (Dlg().GetDimmer() != nullptr);
  EXPECT_TRUE(FMaster->Action("aUpdate")->isEnabled()) << "it can be tried again";
  EXPECT_TRUE(FMaster->isVisible());
  EXPECT_EQ(nullptr, Dlg().GetDimmer());
}

// A program folder the user cannot write, with nothing to ask for the rights: the window stays
// open and says so rather than close for an update that cannot be applied.
TEST_F(UpdateNowTest, AnUnwritableFolderWithoutAnElevationCommandSaysSoAndStaysOpen) {
  StartStub();
  StubUpdater();
  Start();
  FMaster->Updates()->StartOptions.CanWrite = [](const std::string&) { return false; };
  FMaster->Updates()->StartOptions.Env = [](const std::string& Name) -> std::optional<std::string> {
    if (Name == "ORV_ELEVATION_COMMAND")
      return std::string("/nonexistent/pkexec");
    return std::nullopt;
  };
  CheckNow();
  FMaster->Action("aUpdate")->trigger();
  ASSERT_TRUE(PumpUntil([] { return ToastContains(kUpdateNeedsElevation); }))
      << ::testing::PrintToString(orv::test::VisibleToastTexts());
  EXPECT_FALSE(fs::exists(FFolder / "args.txt")) << "the updater is not started";
  EXPECT_TRUE(FMaster->Action("aUpdate")->isEnabled());
  EXPECT_TRUE(FMaster->isVisible());
}

// The updater starts the program again with the reason an update did not go ahead: the window
// shows it as it starts, once.
TEST_F(UpdateNowTest, TheReasonTheUpdaterLeftIsShownAtStart) {
  ::setenv(UpdateMessageVariable().c_str(), kElevationDeclinedText, 1);
  Start();
  EXPECT_TRUE(PumpUntil([] { return ToastContains(kElevationDeclinedText); }, 2000))
      << ::testing::PrintToString(orv::test::VisibleToastTexts());
  EXPECT_EQ(nullptr, std::getenv(UpdateMessageVariable().c_str())) << "told once";
}


// A check that finds no newer release: a manual one shows the service's message and keeps
// "Update Now" hidden. A check that cannot reach the service: a manual one says why, the
// automatic one at the start shows nothing.
TEST_F(UpdateNowTest, ALatestReleaseOrAFailedCheckKeepsUpdateNowHiddenAndOnlyAManualCheckSpeaks) {
  StartStub();
  std::ofstream(FFolder / "reply.json")
      << R"({"status":"ok","message":"You have the newest SQL Larch.","version_state":{"update_available":false}})";
  Start();
  FMaster->Action("aCheckUpdates")->trigger();
  ASSERT_TRUE(PumpUntil([] { return ToastContains("You have the newest SQL Larch."); }))
      << ::testing::PrintToString(orv::test::VisibleToastTexts());
  EXPECT_FALSE(FMaster->Action("aUpdate")->isVisible());
  EXPECT_EQ("SQL Larch is already on the latest available release.",
            FMaster->Action("aUpdate")->toolTip().toStdString());
  EXPECT_FALSE(ToastContains("Use Update Now")) << "no package is offered";
  FMaster.reset();
  orv::test::CloseAllToasts();

  // The service is gone.
  FServer.reset();
  Start(/*Auto=*/true);
  PumpUntil([] { return false; }, 1500);
  EXPECT_TRUE(orv::test::VisibleToastTexts().empty())
      << "a failed automatic check is silent: " << ::testing::PrintToString(orv::test::VisibleToastTexts());
  FMaster->Action("aCheckUpdates")->trigger();
  ASSERT_TRUE(PumpUntil([] {
    for (const std::string& shown : orv::test::VisibleToastTexts())
      if (shown.find(TMasterUpdates::kContacting) == std::string::npos && !shown.empty())
        return true;
    return false;
  })) << "a failed manual check says why";
  EXPECT_FALSE(FMaster->Action("aUpdate")->isVisible());
}


// Update Now closes the active tabs first: a tab whose work is still running keeps the window
// as it is, with nothing staged, no dimmer and Update Now ready for a later try.
TEST_F(UpdateNowTest, ATabThatCannotCloseStopsUpdateNow) {
  StartStub();
  StubUpdater();
  Start();
  CheckNow();
  ASSERT_NE(nullptr, FMaster->Tabs());
  TTabItem* busy = FMaster->Tabs()->CreateBlankTab("Busy", -1, TTabType::ttDataCompare);
  ASSERT_TRUE(busy && busy->Form);
  busy->Form->SetThreadRunning(true);
  FMaster->Action("aUpdate")->trigger();
  PumpUntil([] { return false; }, 500);
  EXPECT_FALSE(fs::exists(FFolder / "args.txt")) << "the updater is not started";
  EXPECT_TRUE(fs::is_empty(FFolder / "staging")) << "nothing is downloaded";
  EXPECT_EQ(nullptr, Dlg().GetDimmer());
  EXPECT_TRUE(FMaster->Action("aUpdate")->isEnabled());
  EXPECT_TRUE(FMaster->isVisible());
  busy->Form->SetThreadRunning(false);
}

} // namespace
} // namespace orv::ui
