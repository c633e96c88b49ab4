// The On Completion data report with its detail pages (one page a compared table, every row
// the result keeps), as orvmain runs it: a report's pages replace its earlier ones, the log
// names each page with its size, and a signal stops the step at once, saying exactly which
// files were saved.

#include "core/log_file.h"
#include "loader/mysql/mysql_test_database.h"
#include "model/on_completion.h"
#include "project/project_classes.h"
#include "support/file_text.h"
#include "support/home_files.h"
#include "support/run_orvmain.h"
#include "support/settings_home_test.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <thread>

namespace fs = std::filesystem;

namespace orv {
namespace {

class DataReportStepTest : public test::TSettingsHomeTest {
protected:
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FHome.Set("XDG_RUNTIME_DIR", (FHome.Root() / "run").string());
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    FOut = FHome.Root() / "out";
    fs::create_directories(FOut);
  }

  /// A data comparison of Source and Target whose steps save the data script and write the
  /// data report with its detail pages to out/report.html.
  std::string SaveReportProject(const std::string& Name, const test::TTestServer& Server, const std::string& Source,
                                const std::string& Target) {
    return SaveLiveProject(Name, "TMySQLConnection", Server, Source, Target,
                           {.Type = TProjectType::ptDataCompare, .Adjust = [&](TBaseProject& P) {
                              P.OnCompletion()->Active = true;
                              P.OnCompletion()->Add()->SetAnAction(TCompAction::caSyncSave).ItemName = "";
                              TCompleteItem& report = P.OnCompletion()->Add()->SetAnAction(TCompAction::caDataReport);
                              report.PrintAction = TCompPrintAction::paDataDetail;
                              report.ItemName = (FOut / "report.html").string();
                            }});
  }

  /// orvmain started in the test's home, its output in stderr.txt.
  pid_t Start(const std::string& File, const std::string& Password) {
    std::vector<std::string> env;
    for (const auto& [name, value] : HomeVariables())
      env.push_back(name + "=" + value);
    env.push_back("PATH=/usr/bin:/bin");
    env.push_back("ORV_SRC_PASSWORD=" + Password);
    env.push_back("ORV_TGT_PASSWORD=" + Password);
    return test::StartOrvmain({"/Q:2", File}, env, FHome.Root() / "stderr.txt");
  }
  static int Wait(pid_t Child) { return test::WaitStatus(Child); }
  int Run(const std::string& File, const std::string& Password) { return Wait(Start(File, Password)); }
  std::string StdErr() const { return test::ReadText(FHome.Root() / "stderr.txt"); }

  std::string ProjectLog(const std::string& Name) const { return test::ProjectLogUnder(FHome.Root(), Name); }

  /// The detail pages under the home, by name, with their sizes; temporary files too.
  std::map<std::string, uintmax_t> Pages() const {
    std::map<std::string, uintmax_t> pages;
    for (const auto& entry : fs::recursive_directory_iterator(FHome.Root()))
      if (entry.is_regular_file() && entry.path().filename().string().starts_with("DCD_"))
        pages[entry.path().string()] = entry.file_size();
    return pages;
  }

  fs::path FOut;
};

// Two runs of one report write the same pages, the second replacing the first's; a table that
// left the comparison takes its page with it. Each page is named in the log with its size.
TEST_F(DataReportStepTest, AReportsPagesReplaceItsEarlierPagesAndTheLogNamesThem) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  for (auto* db : {&source, &target})
    db->ExecAll({"create table a (id int primary key, v varchar(20))", "create table b (id int primary key, w int)",
                 "insert into a select seq, concat('v', seq) from seq_1_to_50", "insert into b select seq, seq from seq_1_to_30"});
  target.Exec("update a set v = 'changed' where id = 7");
  const std::string file = SaveReportProject("Pages", server, source.Name, target.Name);

  ASSERT_EQ(Run(file, server.Password), 5) << StdErr();
  const std::map<std::string, uintmax_t> first = Pages();
  ASSERT_EQ(first.size(), 2u) << StdErr();
  for (const auto& [page, size] : first) {
    SCOPED_TRACE(page);
    // A detail page is UTF-16 little-endian after its byte-order mark.
    EXPECT_EQ(test::ReadText(page).substr(0, 2), "\xFF\xFE");
    EXPECT_NE(ProjectLog("Pages").find("Saved report page " + page + " (" + std::to_string(size) + " bytes)"),
              std::string::npos)
        << ProjectLog("Pages");
  }
  ASSERT_EQ(Run(file, server.Password), 5) << StdErr();
  std::map<std::string, uintmax_t> second = Pages();
  EXPECT_EQ(second, first) << "the second run's pages stand where the first's stood";

  // Table b leaves the comparison: its page goes with it, a's stays.
  for (auto* db : {&source, &target})
    db->Exec("drop table b");
  ASSERT_EQ(Run(file, server.Password), 5) << StdErr();
  const std::map<std::string, uintmax_t> third = Pages();
  ASSERT_EQ(third.size(), 1u) << StdErr();
  EXPECT_TRUE(first.contains(third.begin()->first));
  EXPECT_NE(test::ReadText(FOut / "report.html").find(fs::path(third.begin()->first).filename().string()),
            std::string::npos);
}

// A signal while the step writes a table's page stops it within a second: no page, no main
// page, no temporary file is left, and the run names exactly the files it saved (the data
// script under the name it was given in the end), each one there.
TEST_F(DataReportStepTest, ASignalStopsTheStepAtOnceAndNamesExactlyTheFilesSaved) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  for (auto* db : {&source, &target}) {
    db->Exec("create table t (id int primary key, name varchar(40), note varchar(60))");
    db->Exec("insert into t select seq, concat('name ', seq), concat('a note for row ', seq) from seq_1_to_300000");
  }
  target.Exec("update t set name = 'changed' where id % 100 = 0");
  const std::string file = SaveReportProject("Cut", server, source.Name, target.Name);

  const pid_t run = Start(file, server.Password);
  const auto writing = [&] {
    for (const auto& [page, size] : Pages())
      if (page.find(".tmp-") != std::string::npos)
        return true;
    return false;
  };
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int status = 0;
  while (!writing() && std::chrono::steady_clock::now() < give_up) {
    ASSERT_NE(::waitpid(run, &status, WNOHANG), run) << "the run ended before its page was begun\n" << StdErr();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(writing()) << StdErr();
  const auto signalled = std::chrono::steady_clock::now();
  ::kill(run, SIGINT);
  EXPECT_EQ(Wait(run), 130) << StdErr();
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - signalled);
  EXPECT_LT(took.count(), 1500) << "the step went on after the signal";
  EXPECT_EQ(Pages(), (std::map<std::string, uintmax_t>{})) << "no page and no temporary file is left";
  EXPECT_FALSE(fs::exists(FOut / "report.html"));

  // Every file named as saved is there, and the data script that is there is named.
  const std::string err = StdErr();
  const size_t at = err.find("saved before it stopped: ");
  ASSERT_NE(at, std::string::npos) << err;
  const std::string list = err.substr(at, err.find('\n', at) - at);
  std::vector<std::string> named;
  const std::regex quoted("\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), quoted); it != std::sregex_iterator(); ++it)
    named.push_back((*it)[1]);
  ASSERT_FALSE(named.empty()) << err;
  for (const std::string& name : named)
    EXPECT_TRUE(fs::is_regular_file(name)) << name << "\n" << err;
  std::vector<std::string> scripts;
  for (const auto& entry : fs::recursive_directory_iterator(FHome.Root()))
    if (entry.path().extension() == ".sql")
      scripts.push_back(entry.path().string());
  ASSERT_EQ(scripts.size(), 1u) << err;
  EXPECT_NE(std::find(named.begin(), named.end(), scripts[0]), named.end()) << scripts[0] << "\n" << err;
}

} // namespace
} // namespace orv
