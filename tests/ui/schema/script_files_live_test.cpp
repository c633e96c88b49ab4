// A large script file against MariaDB through the interactive worker: a generated 30 MB script
// loaded into a query tab's editor runs from disk, and its rows are there afterwards.

#include "ui/schema/script_file_rules.h"
#include "ui/schema/script_files.h"

#include "app/run_services.h"
#include "core/core_settings.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "exec/interactive_worker.h"
#include "loader/mysql/mysql_test_database.h"
#include "model/mysql_connection.h"
#include "project/project_list.h"
#include "support/test_servers.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

class ScriptFilesLiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallRunServices();
    FProjects = FHome.SuggestedProjectFolder();
    fs::create_directories(FProjects);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FProjects);
    FManager = std::make_unique<TManagePreferences>(*FCore);
    ASSERT_TRUE(FManager->LoadSettings(FProjects));
    FWorker = std::make_unique<TInteractiveWorker>(FQueue, FManager.get());
    FItem.SetAskSrcPassword(false);
  }
  void TearDown() override {
    // Both pointers can still be null here: SetUp may stop at its assertion before the worker
    // exists, and a test may end before it opens a tab.
    if (FPanel)
      FPanel->StopAllData();
    // Loads are stopped first and the worker is given time to become idle. Only then does the
    // panel go, and the worker after it, because the data page was attached with a plain pointer
    // to the worker.
    if (FWorker)
      FWorker->WaitIdle(60000);
    FPanel.reset();
    FWorker.reset();
    FItem.TmpConnect = nullptr;
    std::error_code error;
    // The overload with an error code doesn't throw when the script was never written or its path
    // is empty.
    fs::remove(FScript, error);
  }
  /// A query tab: the details panel with its data page only.
  void OpenQueryTab(TBaseConnection& Connection) {
    FItem.TmpConnect = &Connection;
    FPanel = std::make_unique<TfSchemaDetails>(nullptr, FManager->Preferences());
    FPanel->resize(1000, 600);
    AttachDataPage(*FPanel, &FItem, nullptr, nullptr, nullptr, FWorker.get());
    FPanel->SetQuery("", false);
  }
  // Valid only after OpenQueryTab, which creates the panel and attaches the data page.
  TDataPage* Page() const { return static_cast<TDataPage*>(FPanel->DataPage()); }
  // Runs the main-thread queue and Qt's events by turns on the test's own thread, so work handed
  // to either can go on during the wait. Done is asked once more at the end, so a condition met in
  // the last pass counts even when the deadline has gone by.
  bool PumpUntil(const std::function<bool()>& Done, int Seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    while (!Done() && std::chrono::steady_clock::now() < deadline) {
      FQueue.WaitAndProcess(20);
      QCoreApplication::processEvents();
    }
    return Done();
  }

  orv::test::TSettingsHome FHome;
  std::string FProjects;
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
  // Declared before the worker that refers to it, so it is also destroyed after it.
  TMainThreadQueue FQueue;
  std::unique_ptr<TInteractiveWorker> FWorker;
  TProjectListItem FItem;
  std::unique_ptr<TfSchemaDetails> FPanel;
  fs::path FScript;
};

TEST_F(ScriptFilesLiveTest, AGeneratedThirtyMegabyteScriptRunsFromDiskAndItsRowsExist) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase db(server);
  db.Exec("CREATE TABLE big_rows (id INT PRIMARY KEY, note VARCHAR(40))");
  // 30 MB of INSERTs of 500 rows each.
  FScript = fs::temp_directory_path() / ("orv-live-script-" + std::to_string(getpid()) + ".sql");
  // Counts the ids from 1 without a gap, so at the end it is both the expected number of rows and
  // the highest id.
  int64_t rows = 0;
  {
    std::ofstream out(FScript, std::ios::binary);
    int64_t bytes = 0;
    // Whole statements are written until the total reaches 30,000,000 bytes, so the file ends up
    // to one statement above that.
    while (bytes < 30 * 1000 * 1000) {
      std::string statement = "INSERT INTO big_rows (id, note) VALUES ";
      for (int i = 0; i < 500; ++i) {
        ++rows;
        // Only the first row goes without a comma: "(1,'row 1 of the script'),(2,'row 2 of the
        // script')".
        statement += (i ? ",(" : "(") + std::to_string(rows) + ",'row " + std::to_string(rows) + " of the script')";
      }
      statement += ";\n";
      out << statement;
      bytes += static_cast<int64_t>(statement.size());
    }
  }
  // Ensures the file is above the size at which scripts stop going into the editor whole;
  // otherwise the run from disk wouldn't be tested. The stream's block has closed by now, so the
  // size is final.
  ASSERT_GT(fs::file_size(FScript), static_cast<uintmax_t>(kLargeScriptBytes));
  auto connection = db.Connection();
  OpenQueryTab(*connection);
  TScriptFiles& files = *FPanel->ScriptFiles();
  files.LoadScriptFile(FScript);
  ASSERT_TRUE(files.HoldsLargeFile());
  ASSERT_TRUE(PumpUntil([&] { return !files.Loading(); }, 120));
  Page()->RunQuery();
  // RunQuery only starts the run. Without this check, a run that never began would satisfy the
  // wait below at once.
  ASSERT_TRUE(Page()->AnyActiveDataRows()) << Page()->Messages().toStdString();
  ASSERT_TRUE(PumpUntil([&] { return !Page()->AnyActiveDataRows(); }, 600));
  EXPECT_FALSE(Page()->AnyFailedDataRows()) << Page()->Messages().toStdString();

  auto check = db.Admin().CreateQuery();
  check->SetSQL("SELECT COUNT(*), MAX(id) FROM big_rows");
  check->Open();
  // The ids are unique and positive, so a count and a maximum that both equal rows mean every id
  // from 1 to rows arrived, the last statement's included.
  EXPECT_EQ(check->AsString(0), std::to_string(rows));
  EXPECT_EQ(check->AsString(1), std::to_string(rows));
}

} // namespace
} // namespace orv::ui
