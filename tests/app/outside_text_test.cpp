// What orvmain takes from a server or a file reaches a terminal and a log only as the data it
// is: a name holding terminal control sequences or line breaks is shown escaped, and the
// program's own files are never written through a link another process planted.

#include "core/log_file.h"
#include "model/snapshot_connection.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"
#include "loader/mysql/mysql_test_database.h"
#include "script/make_script_engine.h"
#include "script/script_registry.h"
#include "app/run_services.h"
#include "support/file_text.h"
#include "support/home_files.h"
#include "support/run_orvmain.h"
#include "support/settings_home_test.h"
#include "support/shell_text.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace orv {
namespace {

class OutsideTextTest : public test::TSettingsHomeTest {
protected:
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FHome.Set("XDG_RUNTIME_DIR", (FHome.Root() / "run").string());
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
  }

  /// orvmain's process status, run with no display in the test's home.
  int RunOrvmain(const std::vector<std::string>& Args, const std::string& Variables = "") {
    test::TUnattended how = InHome(Variables);
    how.Unset = {"ORV_SRC_PASSWORD", "ORV_TGT_PASSWORD"};
    const test::TUnattendedRun run = test::RunOrvmain(Args, how);
    EXPECT_EQ(run.Signal, 0) << run.Command;
    return run.Status;
  }
  std::string StdErr() { return test::ReadText(FHome.Root() / "stderr.txt"); }
  std::string StdOut() { return test::ReadText(FHome.Root() / "stdout.txt"); }

  /// The project's log files under the home, each read as UTF-8.
  std::string ProjectLog(const std::string& Name) { return test::ProjectLogUnder(FHome.Root(), Name); }

  static std::string Passwords(const std::string& Source, const std::string& Target) {
    return " ORV_SRC_PASSWORD=" + test::ShellQuoted(Source) + " ORV_TGT_PASSWORD=" + test::ShellQuoted(Target);
  }
};

/// The control characters of Text, each as its code, for a failure message.
std::string ControlsIn(const std::string& Text) {
  std::string found;
  for (unsigned char c : Text)
    if (c < 0x20 && c != '\n' && c != '\r' && c != '\t')
      found += std::to_string(c) + " ";
  return found;
}

// A table name that sets the terminal's title and colours and clears its screen, in a
// statement that fails on the target: the failure is told with the name escaped, on standard
// error and in the log alike, and a line feed in a name starts no forged log line.
TEST_F(OutsideTextTest, AFailingStatementsHostileNameReachesNoTerminalNorLogRaw) {
  ORV_REQUIRE_MARIADB(server);
  InstallRunServices();
  if (!ScriptRegistry().CreateEngine(TLoadType::ltMySQL, FManager->Preferences()))
    GTEST_SKIP() << "the MySQL script engine is not registered";
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  const std::string hostile = "esc\x1b]0;PWNED\x07\x1b[31m\x1b[2J";
  const std::string forged = "lf\nCLI Exit code 0 returned";
  for (const std::string& name : {hostile, forged})
    source.Exec("create table " + source.Admin().QuoteIdentifier(name) + " (id integer primary key)");
  // A target user who may read the target but not change it: the creates fail and are told.
  const std::string reader = "orv_esc_" + std::to_string(::getpid());
  const std::string reader_password = "esc-pass-" + std::to_string(::getpid());
  source.Exec("CREATE USER '" + reader + "'@'127.0.0.1' IDENTIFIED BY '" + reader_password + "'");
  source.AtEnd("DROP USER IF EXISTS '" + reader + "'@'127.0.0.1'");
  source.Exec("GRANT SELECT ON `" + target.Name + "`.* TO '" + reader + "'@'127.0.0.1'");
  const std::string file = SaveLiveProject("Hostile", "TMySQLConnection", server, source.Name, target.Name,
                                           {.TargetUser = reader});
  EXPECT_EQ(RunOrvmain({"/Q:2", "/R", file}, Passwords(server.Password, reader_password)), 3) << StdErr();
  const std::string err = StdErr();
  const std::string log = ProjectLog("Hostile");
  ASSERT_NE(log.find("Deployment script completed with 2 error(s)"), std::string::npos) << log;
  for (const auto& [where, text] : {std::pair{"standard error", err}, {"standard output", StdOut()}, {"the log", log}}) {
    SCOPED_TRACE(where);
    EXPECT_EQ(ControlsIn(text), "") << text;
  }
  // The statement is still there to read, its name escaped as the server's message shows it.
  const std::string shown = "`esc\\001B]0;PWNED\\0007\\001B[31m\\001B[2J`";
  EXPECT_NE(err.find("In: CREATE TABLE " + shown), std::string::npos) << err;
  EXPECT_NE(log.find("In: CREATE TABLE " + shown), std::string::npos) << log;
  // The last error, laid out on one line: the name's line feed starts no line of the log.
  EXPECT_NE(log.find("In: CREATE TABLE `lf CLI Exit code 0 returned` ("), std::string::npos) << log;
  EXPECT_EQ(log.find("\nCLI Exit code 0 returned"), std::string::npos) << log;
}

// The project's log is the program's own file in its own folder: a link another process put
// at its path is not written through. The run still runs, and says which log it did not write.
TEST_F(OutsideTextTest, APlantedLinkAtTheProjectsLogIsNotWrittenThrough) {
  // A snapshot pair with differences: the run writes its summary and its exit line to the log.
  std::unique_ptr<TBaseProject> p;
  TBaseProject::CreateProject(TProjectType::ptSchemaCompare, p, FManager->Preferences());
  auto* project = static_cast<TSchemaCompareProject*>(p.get());
  project->SetProjectName("Planted");
  project->SetFilePath(FProjects);
  project->SetSourceType("TSnapshotConnection");
  project->SetTargetType("TSnapshotConnection");
  static_cast<TSnapshotConnection*>(project->SourceConnection())->Filename = fs::absolute("examples/source.xml").string();
  static_cast<TSnapshotConnection*>(project->TargetConnection())->Filename = fs::absolute("examples/target.xml").string();
  project->CreateOptions();
  ASSERT_TRUE(project->SaveProject(false)) << project->ProcessError();
  const fs::path log = project->LogFileName();
  ASSERT_FALSE(log.empty());
  const fs::path victim = FHome.Root() / "notes.txt";
  { std::ofstream(victim, std::ios::binary) << "the user's own notes\n"; }
  fs::create_directories(log.parent_path());
  fs::create_symlink(victim, log);

  EXPECT_EQ(RunOrvmain({"/Q:2", project->FullFileName()}), 5) << StdErr();
  EXPECT_EQ(test::ReadText(victim), "the user's own notes\n");
  EXPECT_TRUE(fs::is_symlink(log));
  EXPECT_NE(StdErr().find("the log \"" + log.string() + "\" is a symbolic link"), std::string::npos) << StdErr();
  // Said once, however many lines the run had for it.
  const std::string err = StdErr();
  EXPECT_EQ(err.find("is a symbolic link"), err.rfind("is a symbolic link")) << err;
}

} // namespace
} // namespace orv
