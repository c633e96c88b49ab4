// orvmain run unattended on saved projects with snapshot sides: exit statuses, the command-line
// log lines and the failures of a name or a file, as a user's script sees them.

#include "app/cmd_line_parse.h"
#include "app/cmd_line_runner.h"
#include "app/run_services.h"
#include "app/single_instance.h"
#include "app/on_completion_host.h"
#include "app/on_completion_standin.h"
#include "app/tab_model.h"
#include "model/on_completion.h"

#include "core/core_settings.h"
#include "core/crypto.h"
#include "core/password_key.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "model/link_settings.h"
#include "model/mysql_connection.h"
#include "model/pg_connection.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/project_classes.h"
#include "project/project_list.h"
#include "project/options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"
#include "project/data_compare_project.h"
#include "datacompare/data_reader_registry.h"
#include "datacompare/memory_data_reader.h"
#include "script/make_script_engine.h"
#include "script/script_registry.h"

#include "core/log_file.h"
#include "core/settings_env.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "support/fixtures.h"
#include "support/settings_home_test.h"
#include "support/test_servers.h"
#include "support/shell_text.h"
#include "support/file_text.h"
#include "support/home_files.h"
#include "support/run_orvmain.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace orv {
namespace {

using test::ReadText;

/// A log's text as UTF-8 with LF line ends, whatever encoding it was written in.
std::string ReadLog(const fs::path& File) {
  if (!fs::exists(File))
    return {};
  std::string text = ReadLogFile(File);
  std::erase(text, '\r');
  return text;
}

class CmdLineRunTest : public test::TSettingsHomeTest {
protected:
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FHome.Set("XDG_RUNTIME_DIR", (FHome.Root() / "run").string());
    // The project folder orvmain finds by default in the test's home.
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    FManager->Preferences()->LarchFolders()->ProjectFolder = FProjects;
  }

  /// A saved project whose sides are snapshot files; its full file name.
  std::string SaveProject(TProjectType Type, const std::string& Name, const std::string& Source,
                          const std::string& Target = "") {
    std::unique_ptr<TBaseProject> p;
    TBaseProject::CreateProject(Type, p, FManager->Preferences());
    p->SetProjectName(Name);
    p->SetFilePath(FProjects);
    p->SetSourceType("TSnapshotConnection");
    static_cast<TSnapshotConnection*>(p->SourceConnection())->Filename =
        fs::absolute(Source).string();
    if (auto* compare = dynamic_cast<TSchemaCompareProject*>(p.get())) {
      compare->SetTargetType("TSnapshotConnection");
      static_cast<TSnapshotConnection*>(compare->TargetConnection())->Filename =
          fs::absolute(Target).string();
    }
    p->CreateOptions();
    EXPECT_TRUE(p->SaveProject(false)) << p->ProcessError();
    return p->FullFileName();
  }

  /// The process status of orvmain run with no display and the test's own home.
  int RunOrvmain(const std::vector<std::string>& Args, const std::string& Variables = "",
                 const std::string& Folder = "") {
    test::TUnattended how = InHome(Variables);
    how.Unset = {"ORV_SRC_PASSWORD", "ORV_TGT_PASSWORD"};
    how.Folder = Folder;
    const test::TUnattendedRun run = test::RunOrvmain(Args, how);
    EXPECT_EQ(run.Signal, 0) << run.Command;
    return run.Status;
  }

  /// Every log file of that project name under the test's home, joined, with LF line ends.
  std::string ProjectLog(const std::string& Name) {
    std::string text = test::ProjectLogUnder(FHome.Root(), Name);
    std::erase(text, '\r');
    return text;
  }

  /// Removes the project's logs from the test's home, so that a case reads its own run's.
  void RemoveProjectLogs(const std::string& Name) {
    for (const fs::path& log : test::FilesNamed(FHome.Root(), test::ProjectLogName(Name)))
      fs::remove(log);
  }

  static std::string PasswordVariables(const std::string& Password) {
    return " ORV_SRC_PASSWORD=" + test::ShellQuoted(Password) + " ORV_TGT_PASSWORD=" + test::ShellQuoted(Password);
  }

  std::string StdErr() { return ReadText(FHome.Root() / "stderr.txt"); }
};

const char* kSource = "examples/source.xml";
const char* kTarget = "examples/target.xml";

TEST_F(CmdLineRunTest, ComparisonsExitWithTheirCodeAndLogTheirEnd) {
  const std::string same = SaveProject(TProjectType::ptSchemaCompare, "Same", kSource, kSource);
  const std::string differ = SaveProject(TProjectType::ptSchemaCompare, "Differ", kSource, kTarget);
  struct TCase {
    std::vector<std::string> Args;
    int Status;
    std::string Project;
  };
  const std::vector<TCase> cases = {
      {{"/Q:2", same}, 0, "Same"},
      {{"-Q:2", differ}, 5, "Differ"},
      // A name without extension and folder is looked for in the project folder.
      {{"/Q:2", "Differ"}, 5, "Differ"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args.back());
    EXPECT_EQ(RunOrvmain(c.Args), c.Status) << StdErr();
    const std::string log = ProjectLog(c.Project);
    EXPECT_NE(log.find(" CLI Compare completed for project \"" + c.Project + "\"\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Exit code " + std::to_string(c.Status)), std::string::npos) << log;
    // The comparison's summary joins the lines of the run, which it leaves in place.
    EXPECT_NE(log.find("Schema Compare Project: " + c.Project + " "), std::string::npos) << log;
    EXPECT_NE(log.find("Compare Complete: Located "), std::string::npos) << log;
    EXPECT_NE(log.find("Not found in Source Total: "), std::string::npos) << log;
    EXPECT_NE(log.find("Total Source Alerts: "), std::string::npos) << log;
    EXPECT_LT(log.find("Schema Compare Project: "), log.find(" CLI Compare completed for project")) << log;
  }
}

TEST_F(CmdLineRunTest, LevelOneWritesNoCompareLine) {
  const std::string same = SaveProject(TProjectType::ptSchemaCompare, "Quiet", kSource, kSource);
  EXPECT_EQ(RunOrvmain({"/Q", same}), 0) << StdErr();
  EXPECT_EQ(ProjectLog("Quiet").find("Compare completed"), std::string::npos);
}

TEST_F(CmdLineRunTest, FailuresOfANameOrFileGiveTheirCodeAndLine) {
  const std::string junk = FProjects + "junk.xlp";
  std::ofstream(junk) << "this is no project";
  const std::string differ = SaveProject(TProjectType::ptSchemaCompare, "Differ", kSource, kTarget);
  struct TCase {
    std::vector<std::string> Args;
    int Status;
    std::string LogFile;
    std::string Line;
  };
  const std::vector<TCase> cases = {
      {{"/Q", FProjects + "nothere.xlp"}, 1, FProjects + "nothere.log",
       "Cannot find project file " + FProjects + "nothere.xlp"},
      {{"/Q", "nothere"}, 1, FProjects + "nothere.log",
       "Cannot find project file " + FProjects + "nothere.xlp"},
      {{"/Q", junk}, 2, FProjects + "junk.log", "Cannot process project file " + junk},
      // A hard code stays, and the next project still runs.
      {{"/Q:2", FProjects + "gone.xlp", differ}, 1, FProjects + "gone.log",
       "Cannot find project file " + FProjects + "gone.xlp"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args.back());
    fs::remove(c.LogFile);
    EXPECT_EQ(RunOrvmain(c.Args), c.Status);
    EXPECT_NE(StdErr().find(c.Line), std::string::npos) << StdErr();
    EXPECT_EQ(ReadLog(c.LogFile).rfind(c.Line, 0), 0u) << ReadLog(c.LogFile);
  }
  EXPECT_NE(ProjectLog("Differ").find("Compare completed for project \"Differ\""),
            std::string::npos);
}

TEST_F(CmdLineRunTest, ASchemaViewWithoutCompletionStepsComparesNothing) {
  const std::string view = SaveProject(TProjectType::ptSchemaView, "Viewed", kSource);
  EXPECT_EQ(RunOrvmain({"/Q:2", view}), 9) << StdErr();
  EXPECT_NE(ProjectLog("Viewed").find("Exit code 9999 returned as process status 9"),
            std::string::npos)
      << ProjectLog("Viewed");
}

TEST_F(CmdLineRunTest, ADataCompareOfSnapshotsIsRefusedAndTheNextRuns) {
  const std::string rows = SaveProject(TProjectType::ptDataCompare, "Rows", kSource, kSource);
  const std::string same = SaveProject(TProjectType::ptSchemaCompare, "After", kSource, kSource);
  EXPECT_EQ(RunOrvmain({"/Q:2", rows, same}), 2);
  EXPECT_NE(StdErr().find("Project \"Rows\""), std::string::npos) << StdErr();
  EXPECT_NE(StdErr().find("a snapshot holds no rows"), std::string::npos) << StdErr();
  EXPECT_NE(ProjectLog("After").find("Compare completed for project \"After\""),
            std::string::npos);
}

// A project file written by hand with a value that is no value, a misspelled element, a
// connection kind or a project type that does not exist: the run is refused before anything
// connects, naming the file, the side and the field, never run on a default (a port "42x85"
// read as 3306 compared another server's database).
TEST_F(CmdLineRunTest, ABadProjectValueIsRefusedNamingTheFileTheSideAndTheField) {
  const std::string example = ReadText("examples/mariadb-schema.xlp");
  ASSERT_FALSE(example.empty());
  auto edit = [&](std::string Text, const std::string& From, const std::string& To, bool Last = false) {
    const size_t at = Last ? Text.rfind(From) : Text.find(From);
    EXPECT_NE(at, std::string::npos) << From;
    return at == std::string::npos ? Text : Text.replace(at, From.size(), To);
  };
  // Both sides name a server and a user: only what the case breaks is missing.
  std::string base = example;
  for (int side = 0; side < 2; ++side) {
    base = edit(base, "<ServerName></ServerName>", "<ServerName>127.0.0.1</ServerName>");
    base = edit(base, "<UserName></UserName>", "<UserName>someone</UserName>");
  }
  struct TCase {
    const char* Name;
    std::string Text;
    std::string Says;
  };
  const TCase cases[] = {
      {"port", edit(base, "<Port></Port>", "<Port>42x85</Port>", /*Last=*/true),
       "\": the target connection's Port \"42x85\" is not a whole number"},
      {"misspelled element", edit(base, "<Database>orv_example_source</Database>", "<Databse>orv_example_source</Databse>"),
       "The source connection's details are incomplete: its Database is empty; the project file's <Databse> is no "
       "field of a TMySQLConnection"},
      {"target type", edit(base, "<TargetType>TMySQLConnection</TargetType>", "<TargetType>TMySQLConection</TargetType>"),
       "\": Cannot create source type because cannot find Connection.Types.TMySQLConection"},
      {"project type", edit(base, "<ProjectType>0</ProjectType>", "<ProjectType>7</ProjectType>"),
       "\": the project type \"7\" (ProjectType) is not one this program runs: 0 schema comparison, 1 data "
       "comparison, 2 schema view"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = FHome.Root() / "handwritten.xlp";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.Text;
    EXPECT_EQ(RunOrvmain({"/Q:2", file.string()}, " ORV_SRC_PASSWORD=x ORV_TGT_PASSWORD=x"), 2) << StdErr();
    EXPECT_NE(StdErr().find(file.string()), std::string::npos) << StdErr();
    EXPECT_NE(StdErr().find(c.Says), std::string::npos) << StdErr();
  }
}

TEST_F(CmdLineRunTest, SwitchesAndRequestsThatRunNothing) {
  EXPECT_EQ(RunOrvmain({"-Z", "x.xlp"}), 2);
  EXPECT_NE(StdErr().find("Unknown switch -Z"), std::string::npos) << StdErr();
  EXPECT_EQ(RunOrvmain({"--version"}), 0);
  EXPECT_NE(ReadText(FHome.Root() / "stdout.txt").find("SQL Larch"), std::string::npos);
  EXPECT_EQ(RunOrvmain({"--help"}), 0);
  EXPECT_NE(ReadText(FHome.Root() / "stdout.txt").find("orvmain {{[}"), std::string::npos);
  EXPECT_EQ(RunOrvmain({"/Q", "/SPF:" + FProjects + "no-such-file"}), 2);
  EXPECT_NE(StdErr().find("no-such-file"), std::string::npos) << StdErr();
}

// A word that starts like a switch is no switch: "/Report" once read as "/R" and deployed, and
// a typo such as "/r" became a project that could not be found while the real project ran.
// Either is refused with the usage before anything is read or connected; what looks like a
// path stays a project.
TEST_F(CmdLineRunTest, AnUnknownOrGuessedSwitchIsRefusedBeforeAnythingRuns) {
  const std::string differ = SaveProject(TProjectType::ptSchemaCompare, "Guessed", kSource, kTarget);
  struct TCase {
    std::vector<std::string> Args;
    int Status;
    std::string Says;
  };
  const std::vector<TCase> cases = {
      {{"/Q:2", "/Report", differ}, 2, "Unknown switch /Report"},
      {{"/Q:2", "/RR", differ}, 2, "Unknown switch /RR"},
      {{"/Q:2", "/Run", differ}, 2, "Unknown switch /Run"},
      {{"/Q:2", "-Run", differ}, 2, "Unknown switch -Run"},
      {{"/Q:2", "/R:1", differ}, 2, "The switch /R:1 takes no value"},
      {{"/Q:2", "/r", differ}, 2, "Unknown switch /r"},
      {{"/Q:2", "/X", differ}, 2, "Unknown switch /X"},
      {{"/Q:2", "/X:2", differ}, 2, "Unknown switch /X:2"},
      {{"/Q:2", differ, "/q"}, 2, "Unknown switch /q"},
      // A path, a project file name or an existing entry is a project, not a switch.
      {{"/Q:2", FProjects + "gone.xlp", differ}, 1, "Cannot find project file " + FProjects + "gone.xlp"},
      {{"/Q:2", "/gone.xlp", differ}, 1, "Cannot find project file /gone.xlp"},
      {{"/Q:2", "/tmp", differ}, 1, "Cannot find project file /tmp.xlp"},
      // Word forms the switch table keeps for switches that only say how a run is shown.
      {{"/Quiet", "/Log", "/L:2", differ}, 5, ""},
  };
  for (const TCase& c : cases) {
    std::string trace;
    for (const std::string& a : c.Args)
      trace += a + " ";
    SCOPED_TRACE(trace);
    fs::remove_all(FProjects + "Script");
    RemoveProjectLogs("Guessed");
    EXPECT_EQ(RunOrvmain(c.Args), c.Status) << StdErr();
    EXPECT_NE(StdErr().find(c.Says), std::string::npos) << StdErr();
    if (c.Status != 2) {
      EXPECT_NE(ProjectLog("Guessed").find("Compare completed for project \"Guessed\""), std::string::npos);
      continue;
    }
    // The usage follows the refusal, and nothing of the project ran.
    EXPECT_NE(StdErr().find("orvmain {{[}"), std::string::npos) << StdErr();
    EXPECT_EQ(ProjectLog("Guessed"), "");
  }
}


TEST_F(CmdLineRunTest, LiveMariaDBSidesCompareWithPasswordsFromTheVariables) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  source.Exec("create table t (id integer primary key, v varchar(10))");
  target.Exec("create table t (id integer primary key, v varchar(10))");
  const std::string file = SaveLiveProject("LiveMy", "TMySQLConnection", server, source.Name,
                                           target.Name);
  EXPECT_EQ(ReadText(file).find(server.Password.empty() ? "\x01" : server.Password),
            std::string::npos);
  EXPECT_EQ(RunOrvmain({"/Q:2", file}, PasswordVariables(server.Password)), 0) << StdErr();
  target.Exec("alter table t add column w integer");
  EXPECT_EQ(RunOrvmain({"/Q:2", file}, PasswordVariables(server.Password)), 5) << StdErr();
  EXPECT_EQ(ProjectLog("LiveMy").find(server.Password.empty() ? "\x01" : server.Password),
            std::string::npos);
  // The databases named on the command line stand in for the project's, for this run only.
  const std::string elsewhere = SaveLiveProject("LiveMyElsewhere", "TMySQLConnection", server,
                                                "orv_no_such_db_s", "orv_no_such_db_t");
  EXPECT_EQ(RunOrvmain({"/Q:2", elsewhere}, PasswordVariables(server.Password)), 2);
  EXPECT_EQ(RunOrvmain({"/Q:2", "/SD:" + source.Name, "-TD=" + target.Name, elsewhere},
                       PasswordVariables(server.Password)),
            5)
      << StdErr();
  EXPECT_NE(ReadText(elsewhere).find("orv_no_such_db_s"), std::string::npos);
}

// A password given for the run in its marked hexadecimal form ("!" + lower-case hex of the
// older cipher) reaches the server deciphered, not as typed; a plain one is used as it is.
TEST_F(CmdLineRunTest, ARunsPasswordInItsHexFormReachesTheServerDeciphered) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_hs");
  test::TMySQLTestDatabase target(server, "_ht");
  source.Exec("create table t (id integer primary key)");
  target.Exec("create table t (id integer primary key)");
  const std::string file = SaveLiveProject("HexPassword", "TMySQLConnection", server, source.Name, target.Name);
  // No key file in the home: the run deciphers under the program's built-in key.
  const std::string hex = "!" + Crypto::EncryptString(server.Password, Crypto::DefaultPasswordKeyText(),
                                                      Crypto::TKeyForm::kfDigest, -1, Crypto::TCipherMode::cmCBCx);
  ASSERT_GT(hex.size(), 1u);
  EXPECT_EQ(RunOrvmain({"/Q:2", "/SP:" + hex, "/TP:" + server.Password, file}), 0) << StdErr();
  EXPECT_EQ(RunOrvmain({"/Q:2", file}, PasswordVariables(hex)), 0) << StdErr();
  // The hex text itself is no password: typed as the password it would be refused.
  EXPECT_NE(RunOrvmain({"/Q:2", file}, PasswordVariables(hex.substr(1))), 0);
}

TEST_F(CmdLineRunTest, LivePostgreSQLSidesCompareWithPasswordsFromTheVariables) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_cli_src");
  test::TPgTestDatabase target(server, "orv_cli_tgt");
  source.Exec("create table t (id integer primary key, v text)");
  target.Exec("create table t (id integer primary key, v text)");
  const std::string file = SaveLiveProject("LivePg", "TPGConnection", server, source.Name(),
                                           target.Name());
  // The PostgreSQL loader is switched on for the run, as a user does in the preferences.
  const std::string variables =
      PasswordVariables(server.Password) + " SQLLARCH_USE_CLEAN_PG_LOADER=1";
  EXPECT_EQ(RunOrvmain({"/Q:2", file}, variables), 0) << StdErr();
  target.Exec("create table extra (id integer)");
  EXPECT_EQ(RunOrvmain({"/Q:2", file}, variables), 5) << StdErr();
}

TEST_F(CmdLineRunTest, ASecondStartRunsItsProjectsOnlyQuietly) {
  const std::string same = SaveProject(TProjectType::ptSchemaCompare, "Second", kSource, kSource);
  const TSingleInstance first(FHome.Env());
  ASSERT_TRUE(first.IsFirstTime());
  EXPECT_EQ(first.LockFile(), (FHome.Root() / "run" / "orv" / "orvmain.lock").string());
  EXPECT_FALSE(TSingleInstance(FHome.Env()).IsFirstTime());
  EXPECT_EQ(RunOrvmain({"/L:2", same}), 2);
  EXPECT_NE(StdErr().find("already running"), std::string::npos) << StdErr();
  EXPECT_EQ(RunOrvmain({"/Q:2", same}), 0) << StdErr();
  // Nobody listens yet: a monitor request that reaches no one is not a success.
  EXPECT_EQ(RunOrvmain({"/M:2"}), 2);
  EXPECT_NE(StdErr().find("did not take the monitor request"), std::string::npos) << StdErr();
}

TEST_F(CmdLineRunTest, ASecondStartWithAProjectRaisesTheWindowAndRunsNothing) {
  const std::string same = SaveProject(TProjectType::ptSchemaCompare, "Raised", kSource, kSource);
  TSingleInstance first(FHome.Env());
  ASSERT_TRUE(first.IsFirstTime());
  std::atomic<int> raises{0};
  std::atomic<int> monitor{-1};
  ASSERT_TRUE(first.Listen([&](int Monitor) { monitor = Monitor; }, [&] {
    ++raises;
    return true;
  }));
  EXPECT_EQ(RunOrvmain({"/L:2", same}), 2);
  EXPECT_EQ(raises.load(), 1);
  EXPECT_NE(StdErr().find("brought to the front and the projects named were not run"),
            std::string::npos) << StdErr();
  EXPECT_EQ(ProjectLog("Raised"), "");
  // With a monitor request the window moves as well; the project still does not run.
  EXPECT_EQ(RunOrvmain({"/M:1", same}), 2);
  EXPECT_EQ(monitor.load(), 1);
  EXPECT_EQ(raises.load(), 2);
  EXPECT_EQ(ProjectLog("Raised"), "");
}

TEST_F(CmdLineRunTest, ASecondStartHandsItsMonitorToTheFirst) {
  TSingleInstance first(FHome.Env());
  ASSERT_TRUE(first.IsFirstTime());
  std::atomic<int> asked{-1};
  ASSERT_TRUE(first.Listen([&](int Monitor) { asked = Monitor; }));
  EXPECT_EQ(RunOrvmain({"-M:2"}), 0) << StdErr();
  EXPECT_EQ(asked.load(), 2);
  EXPECT_EQ(RunOrvmain({"/M"}), 0) << StdErr();
  EXPECT_EQ(asked.load(), 0);
  // The socket is the user's own, in the private runtime folder.
  struct stat st {};
  ASSERT_EQ(::stat(first.SocketFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(CmdLineRunTest, ASecondStartWithoutProjectsAsksTheFirstToRaiseItsWindow) {
  TSingleInstance first(FHome.Env());
  ASSERT_TRUE(first.IsFirstTime());
  std::atomic<int> raises{0};
  std::atomic<bool> has_window{false};
  ASSERT_TRUE(first.Listen([](int) {}, [&] {
    ++raises;
    return has_window.load();
  }));
  // An unattended first run has no window to show: the second start says so.
  EXPECT_EQ(RunOrvmain({}), 2);
  EXPECT_NE(StdErr().find("without a window"), std::string::npos) << StdErr();
  has_window = true;
  EXPECT_EQ(RunOrvmain({}), 0) << StdErr();
  EXPECT_EQ(raises.load(), 2);
}

// Runs the runner in this process and records the order in which the run tabs open and close,
// and how many were open when a tab closed.
struct TRunWatch {
  std::vector<std::string> Events;
  int Open = 0;
  int MostOpen = 0;

  void On(const std::string& File, bool Started) {
    const std::string name = fs::path(File).stem().string();
    Events.push_back((Started ? "start " : "end ") + name);
    Open += Started ? 1 : -1;
    MostOpen = std::max(MostOpen, Open);
  }
};

TEST_F(CmdLineRunTest, AGroupRunsAtOnceAndNamesRunOneAfterAnother) {
  InstallRunServices();
  SaveProject(TProjectType::ptSchemaCompare, "A", kSource, kTarget);
  SaveProject(TProjectType::ptSchemaCompare, "B", kSource, kSource);
  struct TCase {
    std::string Arg;
    bool Group;
  };
  for (const TCase& c : {TCase{"[A, B]", true}, TCase{"A", false}}) {
    SCOPED_TRACE(c.Arg);
    TCmdLineData data;
    std::vector<std::string> args = {"/Q:2", c.Arg};
    if (!c.Group)
      args.push_back("B");
    ParseCmdLine(args, data);
    TCmdLineRunner runner(data, *FManager);
    TRunWatch watch;
    runner.OnRunState = [&](const std::string& File, bool Started) { watch.On(File, Started); };
    runner.HandleCmdLine();
    EXPECT_EQ(data.ExitErrorCode, kExitDifferencesFound);
    EXPECT_FALSE(data.HasCmdLine);
    ASSERT_EQ(watch.Events.size(), 4u);
    if (c.Group) {
      // Both tabs were open before either ended.
      EXPECT_EQ(watch.MostOpen, 2);
      EXPECT_EQ(watch.Events[0].substr(0, 5), "start");
      EXPECT_EQ(watch.Events[1].substr(0, 5), "start");
    } else {
      EXPECT_EQ(watch.Events, (std::vector<std::string>{"start A", "end A", "start B", "end B"}));
    }
  }
}

TEST_F(CmdLineRunTest, AFileOfAListedNameRunsTheEntryAndOverridesLastOneRun) {
  InstallRunServices();
  // The listed project compares equal sides; a copy of its file under another name, with the
  // same project name, compares different ones: the run of the copy runs the listed entry.
  const std::string listed = SaveProject(TProjectType::ptSchemaCompare, "Listed", kSource, kSource);
  const std::string loose = SaveProject(TProjectType::ptSchemaCompare, "Loose", kSource, kSource);
  const std::string copy = FProjects + "copy.xlp";
  {
    const std::string differ = SaveProject(TProjectType::ptSchemaCompare, "Listed2", kSource, kTarget);
    std::string text = ReadText(differ);
    for (size_t at = text.find("Listed2"); at != std::string::npos; at = text.find("Listed2", at))
      text.replace(at, 7, "Listed");
    std::ofstream(copy) << text;
  }
  TCmdLineData data;
  ParseCmdLine({"/Q:2", "/SD:elsewhere", copy, loose}, data);
  TCmdLineRunner runner(data, *FManager);
  TProjectList& list = *runner.Tabs().ProjectList();
  TProjectListItem* entry = nullptr;
  std::string error;
  ASSERT_TRUE(list.ImportV6Project(listed, entry, error, /*DoAdd=*/true)) << error;
  ASSERT_NE(entry, nullptr);
  const int listedCount = list.Count();
  std::vector<std::string> seen;
  runner.OnRunState = [&](const std::string& File, bool Started) {
    if (!Started)
      return;
    // While it runs, the entry carries the command line's database; a loose file has its own
    // temporary entry in the list.
    const TProjectListItem* running = list.FindByFilename(File);
    ASSERT_NE(running, nullptr) << File;
    seen.push_back(fs::path(File).filename().string() + (running->IsTemporary ? " temporary" : "") +
                   " " + running->OverrideSrcDB);
  };
  runner.HandleCmdLine();
  EXPECT_EQ(seen, (std::vector<std::string>{"Listed.xlp elsewhere", "Loose.xlp temporary elsewhere"}));
  // The snapshot sides ignore the database: the listed entry's equal sides were compared.
  EXPECT_EQ(data.ExitErrorCode, kExitNoDifferences);
  // After the run the listed entry has no overrides left and the temporary entry is gone.
  EXPECT_EQ(list.Count(), listedCount);
  EXPECT_FALSE(entry->HasConnectionOverrides());
  EXPECT_EQ(list.FindByName("Loose"), nullptr);
}

TLarchData IntField(int32_t Value) {
  TLarchData field;
  field.ValType = 9;
  field.Value.assign(reinterpret_cast<const char*>(&Value), 4);
  return field;
}
TLarchData TextField(const std::string& Value) {
  TLarchData field;
  field.ValType = 1;
  field.Value = Value;
  return field;
}

/// Serves the rows of table "t" for both sides of a kind until the dialect readers are in; the
/// rows of the target side are Target. The readers it stood in for are put back as it goes, so
/// that later tests of the same process read the servers again.
struct TStandInReaders {
  std::vector<TLoadType> Kinds;
  std::vector<TDataReaderFactory> Replaced;
  TStandInReaders(std::vector<TLoadType> AKinds, std::vector<std::pair<int, std::string>> Target)
      : Kinds(std::move(AKinds)) {
    for (TLoadType kind : Kinds)
      Replaced.push_back(RegisterDataReaderFactory(kind, [Target, made = std::make_shared<int>(0)](
                                          TBaseConnection&, TManagePreferences*) {
        auto reader = std::make_unique<TMemoryDataReader>();
        std::vector<TLarchRow> rows;
        // A run asks for the source's reader first, then the target's.
        const bool is_target = (*made)++ % 2 == 1;
        for (const auto& [id, v] : is_target ? Target
                                             : std::vector<std::pair<int, std::string>>{{1, "a"}, {2, "b"}})
          rows.push_back({IntField(id), TextField(v)});
        reader->SetRows("t", std::move(rows));
        return std::unique_ptr<TBaseDataReader>(std::move(reader));
      }));
  }
  ~TStandInReaders() {
    for (size_t i = 0; i < Kinds.size(); ++i)
      RegisterDataReaderFactory(Kinds[i], std::move(Replaced[i]));
  }
};

TEST_F(CmdLineRunTest, DataCompareProjectsRunOnLiveSidesOfBothServers) {
  InstallRunServices();
  struct TCase {
    std::vector<std::pair<int, std::string>> TargetRows;
    int32_t Code;
  };
  const std::vector<TCase> cases = {{{{1, "a"}, {2, "b"}}, kExitNoDifferences},
                                    {{{1, "a"}, {2, "x"}, {3, "c"}}, kExitDifferencesFound}};
  auto run = [&](const std::string& File, const std::string& Password, int32_t Expected) {
    TCmdLineData data;
    ParseCmdLine({"/Q:2", File}, data);
    data.SrcPass = data.TgtPass = Password;
    TCmdLineRunner runner(data, *FManager);
    std::string errors;
    runner.OnError = [&](const std::string& Line) { errors += Line + "\n"; };
    runner.HandleCmdLine();
    EXPECT_EQ(data.ExitErrorCode, Expected) << errors;
  };
  bool any = false;
  if (const auto my = test::MariaDBTestServer()) {
    any = true;
    test::TMySQLTestDatabase source(*my, "_s");
    test::TMySQLTestDatabase target(*my, "_t");
    for (auto* db : {&source, &target})
      db->Exec("create table t (id integer primary key, v varchar(10))");
    const std::string file = SaveLiveProject("DataMy", "TMySQLConnection", *my, source.Name,
                                             target.Name, {.Type = TProjectType::ptDataCompare});
    for (const TCase& c : cases) {
      TStandInReaders readers({TLoadType::ltMySQL}, c.TargetRows);
      run(file, my->Password, c.Code);
    }
  }
  if (const auto pg = test::PostgresTestServer()) {
    any = true;
    test::TPgTestDatabase source(*pg, "orv_cli_dsrc");
    test::TPgTestDatabase target(*pg, "orv_cli_dtgt");
    for (auto* db : {&source, &target})
      db->Exec("create table t (id integer primary key, v text)");
    const std::string file = SaveLiveProject("DataPg", "TPGConnection", *pg, source.Name(),
                                             target.Name(), {.Type = TProjectType::ptDataCompare});
    // The PostgreSQL loader is switched on for the run, as a user does in the preferences.
    ::setenv("SQLLARCH_USE_CLEAN_PG_LOADER", "1", 1);
    struct TUnset {
      ~TUnset() { ::unsetenv("SQLLARCH_USE_CLEAN_PG_LOADER"); }
    } unset;
    for (const TCase& c : cases) {
      TStandInReaders readers({TLoadType::ltPostgres}, c.TargetRows);
      run(file, pg->Password, c.Code);
    }
  }
  if (!any)
    GTEST_SKIP() << "no test server: run through scripts/test to start the test servers";
}

TEST_F(CmdLineRunTest, ADataCompareWithNothingToCompareSaysWhyAndComparesNothing) {
  ORV_REQUIRE_MARIADB(server);
  InstallRunServices();
  test::TMySQLTestDatabase source(server, "_ns");
  test::TMySQLTestDatabase target(server, "_nt");
  // No table of one side has a partner on the other: the mapping finds nothing.
  source.Exec("create table only_here (id integer primary key)");
  target.Exec("create table only_there (id integer primary key)");
  const std::string file = SaveLiveProject("NothingMapped", "TMySQLConnection", server, source.Name,
                                           target.Name, {.Type = TProjectType::ptDataCompare});
  auto run = [&]() {
    TCmdLineData data;
    ParseCmdLine({"/Q:2", file}, data);
    data.SrcPass = data.TgtPass = server.Password;
    TCmdLineRunner runner(data, *FManager);
    std::string errors;
    runner.OnError = [&](const std::string& Line) { errors += Line + "\n"; };
    runner.HandleCmdLine();
    // Nothing compared has its own code (process status 9), neither "no differences" nor a
    // run that broke.
    EXPECT_EQ(data.ExitErrorCode, kExitNothingCompared) << errors;
    EXPECT_EQ(ProcessExitStatus(data.ExitErrorCode), 9);
    EXPECT_NE(errors.find("\"NothingMapped\" (" + file + "): nothing was compared: "), std::string::npos) << errors;
    return errors;
  };
  std::string errors = run();
  EXPECT_NE(errors.find("Nothing found to Data Compare. Try editing the project and Select Tables."),
            std::string::npos)
      << errors;
  // A project whose wizard was completed once: its tables have gone since.
  {
    std::unique_ptr<TBaseProject> p;
    ASSERT_EQ(TBaseProject::CreateAndLoadProject(file, TProjectType::ptDataCompare, p, FManager->Preferences()),
              TItemStatus::psNone);
    auto* data = dynamic_cast<TDataCompareProject*>(p.get());
    ASSERT_NE(data, nullptr);
    data->ShownSettings = true;
    ASSERT_TRUE(p->SaveProject(false)) << p->ProcessError();
  }
  errors = run();
  EXPECT_NE(errors.find("Has the schema changed? Nothing found to Data Compare."), std::string::npos) << errors;
}

TEST_F(CmdLineRunTest, DeploymentOnAPostgreSQLTargetIsRefused) {
  ORV_REQUIRE_POSTGRES(server);
  test::TPgTestDatabase source(server, "orv_cli_rsrc");
  test::TPgTestDatabase target(server, "orv_cli_rtgt");
  source.Exec("create table t (id integer primary key, v text)");
  const std::string file = SaveLiveProject("DeployPg", "TPGConnection", server, source.Name(),
                                           target.Name());
  const std::string variables =
      PasswordVariables(server.Password) + " SQLLARCH_USE_CLEAN_PG_LOADER=1";
  EXPECT_EQ(RunOrvmain({"/Q:2", "/R", file}, variables), 2) << StdErr();
  EXPECT_NE(StdErr().find("Automatic make-and-run is disabled for PostgreSQL preview scripts."),
            std::string::npos)
      << StdErr();
}

TEST_F(CmdLineRunTest, DeploymentOnMariaDBCountsTheErrorsOfItsScript) {
  ORV_REQUIRE_MARIADB(server);
  InstallRunServices();
  if (!ScriptRegistry().CreateEngine(TLoadType::ltMySQL, FManager->Preferences()))
    GTEST_SKIP() << "the MySQL script engine is not registered yet: deployment (/R) on MariaDB "
                    "needs it";
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  source.ExecAll({"create table a (id integer primary key)", "create table b (id integer primary key)",
                  "create table c (id integer primary key)"});
  // A target user who may read the target but not change it: each of the three creates fails.
  const std::string reader = "orv_ro_" + std::to_string(::getpid());
  const std::string reader_password = "ro-pass-" + std::to_string(::getpid());
  source.Exec("CREATE USER '" + reader + "'@'127.0.0.1' IDENTIFIED BY '" + reader_password + "'");
  source.AtEnd("DROP USER IF EXISTS '" + reader + "'@'127.0.0.1'");
  source.Exec("GRANT SELECT ON `" + target.Name + "`.* TO '" + reader + "'@'127.0.0.1'");
  const std::string denied = SaveLiveProject("DeployDenied", "TMySQLConnection", server, source.Name,
                                             target.Name, {.TargetUser = reader});
  const std::string both_passwords = " ORV_SRC_PASSWORD=" + test::ShellQuoted(server.Password) +
                                     " ORV_TGT_PASSWORD=" + test::ShellQuoted(reader_password);
  EXPECT_EQ(RunOrvmain({"/Q:2", "/R", denied}, both_passwords), 3) << StdErr();
  EXPECT_NE(ProjectLog("DeployDenied").find("Deployment script completed with 3 error(s)"),
            std::string::npos)
      << ProjectLog("DeployDenied");
  EXPECT_NE(ProjectLog("DeployDenied").find("Exit code 3"), std::string::npos);
  // The deployment's own lines: its start (a CLI line and the dated one) and its summary.
  {
    const std::string log = ProjectLog("DeployDenied");
    const size_t start = log.find(" CLI Starting deployment script execution\n");
    EXPECT_NE(start, std::string::npos) << log;
    EXPECT_NE(log.find("Starting Deployment Script execution at "), std::string::npos) << log;
    EXPECT_NE(log.find("3 Errors occurred during deployment"), std::string::npos) << log;
    EXPECT_LT(start, log.find("Deployment script completed with 3 error(s)")) << log;
  }
  // With a user who may: the differences (5) of the same project file give way to 0.
  const std::string clean = SaveLiveProject("DeployClean", "TMySQLConnection", server, source.Name,
                                            target.Name);
  EXPECT_EQ(RunOrvmain({"/Q:2", "/R", clean}, PasswordVariables(server.Password)), 0) << StdErr();
  EXPECT_NE(ProjectLog("DeployClean").find("Deployment script completed with 0 error(s)"),
            std::string::npos)
      << ProjectLog("DeployClean");
  EXPECT_EQ(RunOrvmain({"/Q:2", clean}, PasswordVariables(server.Password)), 0) << StdErr();
}

/// Stands in for the On Completion handler: records the hand-off and ends it as a handler does.
class TRecordingOnCompletion : public TOnCompletionService {
public:
  void Run(const TOnCPassThru& PassThru, TTabManager& Tabs) override {
    Seen.push_back(PassThru);
    Projects.push_back(PassThru.AProject ? PassThru.AProject->ProjectName() : "");
    Tabs.UpdateCmdLineExitCode(kExitNoDifferences, PassThru.AProject->FullFileName(), false);
    PassThru.ATabItem->OnCThreading = false;
  }
  std::vector<TOnCPassThru> Seen;
  std::vector<std::string> Projects;
};

TEST_F(CmdLineRunTest, ARunWithCompletionStepsEndsThroughItsHandler) {
  InstallRunServices();
  const std::string file = SaveProject(TProjectType::ptSchemaCompare, "WithSteps", kSource, kTarget);
  {
    std::unique_ptr<TBaseProject> p;
    ASSERT_EQ(LoadProjectFile(file, TProjectType::ptSchemaCompare, p, *FManager), TItemStatus::psNone);
    p->OnCompletion()->Active = true;
    p->OnCompletion()->Add()->SetAnAction(TCompAction::caSyncSave).ItemName = "x.sql";
    ASSERT_TRUE(p->SaveProject(false));
  }
  // orvmain hands the run to the On Completion steps, which save the script; the differences
  // still give 5.
  EXPECT_EQ(RunOrvmain({"/Q:2", file}), 5) << StdErr();
  EXPECT_NE(ProjectLog("WithSteps").find("CLI On Completion starting with 1 step(s)"), std::string::npos);
  EXPECT_EQ(StdErr().find(kOnCompletionMissing), std::string::npos) << StdErr();
  {
    // Without a handler the run fails and says why.
    TCmdLineData data;
    ParseCmdLine({"/Q:2", file}, data);
    TCmdLineRunner runner(data, *FManager);
    std::string errors;
    runner.OnError = [&](const std::string& Line) { errors += Line; };
    runner.HandleCmdLine();
    EXPECT_EQ(data.ExitErrorCode, kExitCannotProcess);
    EXPECT_NE(errors.find(kOnCompletionMissing), std::string::npos) << errors;
  }
  // The steps get the run's own command; only a command line that deploys (/R) asks them for
  // the automatic deployment after them.
  const struct {
    std::vector<std::string> Args;
    TCUAction Action;
  } cases[] = {{{"/Q:2", file}, TCUAction::taRunProject}, {{"/Q:2", "/R", file}, TCUAction::taRunWithCompletion}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args[1]);
    auto handler = std::make_shared<TRecordingOnCompletion>();
    SetOnCompletionService(handler);
    TCmdLineData data;
    ParseCmdLine(c.Args, data);
    TCmdLineRunner runner(data, *FManager);
    runner.HandleCmdLine();
    SetOnCompletionService(nullptr);
    ASSERT_EQ(handler->Seen.size(), 1u);
    EXPECT_EQ(handler->Seen[0].Action, c.Action);
    EXPECT_EQ(handler->Seen[0].AStatus, TStatusResult::srProjectDone);
    EXPECT_EQ(handler->Projects[0], "WithSteps");
    // The comparison's own code counts with steps as without them.
    EXPECT_EQ(data.ExitErrorCode, kExitDifferencesFound);
  }
}

/// Saves Project's On Completion steps, switched on: each an action and its name.
void SetSteps(TBaseProject& Project, const std::vector<std::pair<TCompAction, std::string>>& Steps) {
  Project.OnCompletion()->Active = true;
  for (const auto& [action, name] : Steps)
    Project.OnCompletion()->Add()->SetAnAction(action).ItemName = name;
}

// /R on a project with active steps: the steps run, then the script is made and run on the
// target, and the run ends as a deployment does (0 for a clean one); the target then compares
// equal. The display step of such a run is skipped, never reported as wanting a display.
TEST_F(CmdLineRunTest, ARunWithStepsAndDeploymentDeploysAfterItsSteps) {
  InstallRunServices();
  bool any = false;
  const auto check_log = [&](const std::string& Name) {
    const std::string log = ProjectLog(Name);
    const size_t step = log.find("CLI On Completion step 1/");
    const size_t start = log.find("CLI Starting deployment script execution");
    const size_t done = log.find("CLI Deployment script completed with 0 error(s)");
    EXPECT_NE(step, std::string::npos) << log;
    EXPECT_NE(done, std::string::npos) << log;
    EXPECT_LT(step, start) << log;
    EXPECT_LT(start, done) << log;
    EXPECT_LT(done, log.find("CLI On Completion complete")) << log;
    EXPECT_EQ(log.find("needs a display"), std::string::npos) << log;
  };
  if (const auto my = test::MariaDBTestServer()) {
    any = true;
    if (!ScriptRegistry().CreateEngine(TLoadType::ltMySQL, FManager->Preferences()))
      GTEST_SKIP() << "the MySQL script engine is not registered";
    test::TMySQLTestDatabase source(*my, "_rs");
    test::TMySQLTestDatabase target(*my, "_rt");
    source.ExecAll({"create table a (id integer primary key, v varchar(20))", "create table b (id integer primary key)"});
    const std::string script = (FHome.Root() / "steps-my.sql").string();
    const std::string file =
        SaveLiveProject("StepsMy", "TMySQLConnection", *my, source.Name, target.Name,
                        {.Adjust = [&](TBaseProject& P) {
                           SetSteps(P, {{TCompAction::caDisplaySync, ""}, {TCompAction::caSyncSave, script}});
                         }});
    EXPECT_EQ(RunOrvmain({"/Q:2", "/R", file}, PasswordVariables(my->Password)), 0) << StdErr();
    EXPECT_TRUE(fs::exists(script)) << "the save step ran before the deployment";
    check_log("StepsMy");
    // Compared again, the target has what the source has.
    EXPECT_EQ(RunOrvmain({"/Q:2", file}, PasswordVariables(my->Password)), 0) << StdErr() << ProjectLog("StepsMy");
  }
  if (const auto pg = test::PostgresTestServer()) {
    any = true;
    test::TPgTestDatabase source(*pg, "orv_cli_wsrc");
    test::TPgTestDatabase target(*pg, "orv_cli_wtgt");
    source.Exec("create table t (id integer primary key, v text); insert into t values (1, 'a'), (2, 'b'), (3, 'c')");
    target.Exec("create table t (id integer primary key, v text); insert into t values (1, 'a'), (2, 'x')");
    const std::string script = (FHome.Root() / "steps-pg.sql").string();
    const std::string file = SaveLiveProject(
        "StepsPg", "TPGConnection", *pg, source.Name(), target.Name(),
        {.Type = TProjectType::ptDataCompare,
         .Adjust = [&](TBaseProject& P) { SetSteps(P, {{TCompAction::caSyncSave, script}}); }});
    const std::string variables = PasswordVariables(pg->Password) + " SQLLARCH_USE_CLEAN_PG_LOADER=1";
    EXPECT_EQ(RunOrvmain({"/Q:2", "/R", file}, variables), 0) << StdErr() << ProjectLog("StepsPg");
    check_log("StepsPg");
    EXPECT_EQ(RunOrvmain({"/Q:2", file}, variables), 0) << StdErr() << ProjectLog("StepsPg");
  }
  if (!any)
    GTEST_SKIP() << "no test server: run through scripts/test to start the test servers";
}

// The close-tab and quit steps on the command line: a close ends the steps (the later ones but
// a run-project step are not performed) and starts the next project; a quit ends the run, the
// projects after it are not started, and the code is that of what ran.
TEST_F(CmdLineRunTest, CloseTabAndQuitStepsEndTheStepsAndTheRun) {
  InstallRunServices();
  const std::string next = SaveProject(TProjectType::ptSchemaCompare, "NextOne", kSource, kTarget);
  const std::string skipped = (FHome.Root() / "after-close.sql").string();
  const std::string closing = SaveProject(TProjectType::ptSchemaCompare, "Closing", kSource, kTarget);
  {
    std::unique_ptr<TBaseProject> p;
    ASSERT_EQ(LoadProjectFile(closing, TProjectType::ptSchemaCompare, p, *FManager), TItemStatus::psNone);
    SetSteps(*p, {{TCompAction::caCloseTab, ""}, {TCompAction::caSyncSave, skipped}, {TCompAction::caRunProject, "NextOne"}});
    ASSERT_TRUE(p->SaveProject(false));
  }
  InstallOnCompletionHost(*FManager);
  {
    TCmdLineData data;
    ParseCmdLine({"/Q:2", closing}, data);
    // Declared before the runner: its tabs still report as the runner ends.
    std::vector<std::string> seen;
    TCmdLineRunner runner(data, *FManager);
    // The next project is run from the list, by its name.
    TProjectListItem* entry = nullptr;
    std::string error;
    ASSERT_TRUE(runner.Tabs().ProjectList()->ImportV6Project(next, entry, error, /*DoAdd=*/true)) << error;
    runner.OnRunState = [&](const std::string& File, bool Started) {
      seen.push_back(fs::path(File).stem().string() + (Started ? " opened" : " closed"));
    };
    runner.HandleCmdLine();
    EXPECT_EQ(data.ExitErrorCode, kExitDifferencesFound);
    // The step closed its tab as it started the next project, which ran in a tab of its own.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "Closing opened");
    EXPECT_EQ(seen[1], "NextOne opened");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Closing closed"), seen.end());
    for (const TTabItem* tab : runner.Tabs().Tabs())
      EXPECT_FALSE(tab->PMItem && tab->PMItem->ProjectName == "Closing") << "the closed tab is still there";
    runner.OnRunState = nullptr;
  }
  SetOnCompletionService(nullptr);
  SetReportService(nullptr);
  EXPECT_FALSE(fs::exists(skipped)) << "a step after the close ran";
  EXPECT_NE(ProjectLog("NextOne").find("Compare completed for project \"NextOne\""), std::string::npos)
      << ProjectLog("NextOne");
  EXPECT_NE(ProjectLog("Closing").find("On Completion step 1/3: close tab"), std::string::npos)
      << ProjectLog("Closing");

  const std::string quitting = SaveProject(TProjectType::ptSchemaCompare, "Quitting", kSource, kSource);
  const std::string never = SaveProject(TProjectType::ptSchemaCompare, "NeverRun", kSource, kTarget);
  const std::string snapshot = (FHome.Root() / "never.xml").string();
  {
    std::unique_ptr<TBaseProject> p;
    ASSERT_EQ(LoadProjectFile(quitting, TProjectType::ptSchemaCompare, p, *FManager), TItemStatus::psNone);
    SetSteps(*p, {{TCompAction::caCloseTab, ""}, {TCompAction::caSaveSnap, snapshot}, {TCompAction::caQuit, ""}});
    ASSERT_TRUE(p->SaveProject(false));
  }
  EXPECT_EQ(RunOrvmain({"/Q:2", quitting, never}), 0) << StdErr();
  EXPECT_FALSE(fs::exists(snapshot)) << "the snapshot step between close and quit ran";
  EXPECT_EQ(ProjectLog("NeverRun").find("Compare completed"), std::string::npos) << ProjectLog("NeverRun");
  EXPECT_NE(StdErr().find("A quit step of the On Completion steps ended the run before " + never + " ran"),
            std::string::npos)
      << StdErr();
}



/// The project in File with its On Completion steps switched on and one save-script step
/// writing to Script.
void AddSaveStep(const std::string& File, const std::string& Script, TManagePreferences& Manager) {
  std::unique_ptr<TBaseProject> p;
  ASSERT_EQ(LoadProjectFile(File, TProjectType::ptSchemaCompare, p, Manager), TItemStatus::psNone);
  p->OnCompletion()->Active = true;
  p->OnCompletion()->Add()->SetAnAction(TCompAction::caSyncSave).ItemName = Script;
  ASSERT_TRUE(p->SaveProject(false)) << p->ProcessError();
}

// The program's On Completion host outlives every tab manager it serves (the window's, a
// runner's): the commands its steps ran post to that manager's queue, so they go with the
// manager. Taken down after the run (as orvmain does once the window has closed), the host has
// nothing left that reaches the queue that went (a sanitizer build reports a freed queue).
TEST_F(CmdLineRunTest, TheCompletionHostLetsGoOfARunnersCommandsWhenTheRunnerGoes) {
  InstallRunServices();
  const std::string file = SaveProject(TProjectType::ptSchemaCompare, "HostSteps", kSource, kTarget);
  const std::string script = (FHome.Root() / "host-steps.sql").string();
  ASSERT_NO_FATAL_FAILURE(AddSaveStep(file, script, *FManager));
  InstallOnCompletionHost(*FManager);
  TCmdLineData data;
  ParseCmdLine({"/Q:2", file}, data);
  {
    TCmdLineRunner runner(data, *FManager);
    runner.HandleCmdLine();
  }
  EXPECT_EQ(data.ExitErrorCode, kExitDifferencesFound);
  EXPECT_TRUE(fs::exists(script)) << "the step saved the script through the host's command";
  EXPECT_EQ(OnCompletionService().ActiveOnC(), 0);
  SetOnCompletionService(nullptr);
  SetReportService(nullptr);
}

// A snapshot whose view lost its text, compared with one without the view: whichever
// dialect's writers leave the view out, the run's console and its log name the view and say
// that the script is incomplete; the script is still saved and the run ends with 5.
TEST_F(CmdLineRunTest, AScriptThatLeavesAViewOutSaysSoOnTheConsoleAndInTheLog) {
  InstallRunServices();
  struct TCase {
    const char* Name;
    const char* Seed;
    std::string Alert;
    /// The classes the snapshot of the schema's server version holds.
    std::vector<std::pair<std::string, std::string>> Classes = {};
  };
  const TCase cases[] = {
      {"SQLServer", "fuzz/snapshot_load/seed_sqlserver.xml",
       "script alert: Not scripted: view dbo.v_orders has no definition: The view's text is missing; it was "
       "left out of the script.",
       {{"\"SQLTable\"", "\"SQL2017Table\""}, {"\"SQLColumn\"", "\"SQL2017Column\""}, {"\"SQLView\"", "\"SQL2012View\""}}},
      {"Oracle", "fuzz/snapshot_load/seed_oracle.xml",
       "script alert: View: The view \"dbo\".\"v_orders\" is left out: it has no definition"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string seed = ReadText(test::FixturePath(c.Seed));
    for (const auto& [from, to] : c.Classes)
      for (std::size_t at = seed.find(from); at != std::string::npos; at = seed.find(from, at + to.size()))
        seed.replace(at, from.size(), to);
    const std::string view = "<Definition>create view v_orders as select id from orders where id &gt; 0</Definition>";
    ASSERT_NE(seed.find(view), std::string::npos);
    std::string source = seed;
    source.replace(source.find(view), view.size(), "<Definition></Definition>");
    std::string target = seed;
    const std::size_t from = target.find("<Views>") + std::string("<Views>").size();
    target.erase(from, target.find("</Views>") - from);
    const fs::path work = FHome.Root() / c.Name;
    fs::create_directories(work);
    std::ofstream(work / "source.xml") << source;
    std::ofstream(work / "target.xml") << target;
    const std::string name = std::string("LeftOut") + c.Name;
    const std::string file =
        SaveProject(TProjectType::ptSchemaCompare, name, (work / "source.xml").string(), (work / "target.xml").string());
    const fs::path script = work / "sync.sql";
    AddSaveStep(file, script.string(), *FManager);
    EXPECT_EQ(RunOrvmain({"/Q:2", file}), 5) << StdErr();
    EXPECT_TRUE(fs::exists(script)) << StdErr();
    const std::string prefix = "Project \"" + name + "\": ";
    for (const std::string& line : {prefix + c.Alert, prefix + "the sync script is incomplete (1 critical alert)"}) {
      EXPECT_NE(StdErr().find(line), std::string::npos) << StdErr();
      EXPECT_NE(ProjectLog(name).find(line), std::string::npos) << ProjectLog(name);
    }
  }
}

// A column the target has and the source lacks is dropped by a statement of the script: its
// alert warns of lost data as a table drop's does, and the script is whole.
TEST_F(CmdLineRunTest, AColumnDropIsADataLossWarningOfACompleteScript) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_dcs");
  test::TMySQLTestDatabase target(server, "_dct");
  source.Exec("create table product (id integer primary key, name varchar(40))");
  target.Exec("create table product (id integer primary key, name varchar(40), discontinued integer)");
  target.Exec("create table legacy (id integer primary key)");
  const std::string file = SaveLiveProject("DropColumn", "TMySQLConnection", server, source.Name, target.Name);
  const fs::path script = FHome.Root() / "drop-column.sql";
  ASSERT_NO_FATAL_FAILURE(AddSaveStep(file, script.string(), *FManager));
  EXPECT_EQ(RunOrvmain({"/Q:2", file}, PasswordVariables(server.Password)), 5) << StdErr();
  EXPECT_NE(ReadText(script).find("DROP COLUMN `discontinued`"), std::string::npos) << ReadText(script);
  const std::string prefix = "Project \"DropColumn\": ";
  for (const std::string& line :
       {prefix + "script data-loss warning: Drop Column: The Column discontinued on Table ",
        prefix + "the sync script is complete; 2 statements in it may lose data (see the data-loss warnings)"}) {
    EXPECT_NE(StdErr().find(line), std::string::npos) << line << "\n" << StdErr();
    EXPECT_NE(ProjectLog("DropColumn").find(line), std::string::npos) << ProjectLog("DropColumn");
  }
  EXPECT_EQ(StdErr().find("incomplete"), std::string::npos) << StdErr();
}

/// What a CI job reads of one run: the status, the lines on standard error and in the log,
/// and whether the script file is there.
struct TProcessCase {
  const char* Name;
  /// Makes the case's files and returns orvmain's arguments (after /Q:2).
  std::function<std::vector<std::string>()> Arrange;
  int Status;
  std::vector<std::string> StdErrHas;
  std::vector<std::string> LogHas;
  /// The script file of the case, and whether it must exist after the run.
  std::string Script;
  bool ScriptExists = false;
  std::string Folder{};
  std::string Project = "P";
};

TEST_F(CmdLineRunTest, ExitCodesMessagesAndFilesACIJobCanTrust) {
  InstallRunServices();
  const fs::path work = FHome.Root() / "work";
  fs::create_directories(work);
  const std::string out = (work / "out").string();
  const std::string script = out + "/sync.sql";
  const std::string good = ReadText(kSource);
  ASSERT_FALSE(good.empty());
  const std::string truncated = (work / "truncated.xml").string();
  std::ofstream(truncated, std::ios::binary) << good.substr(0, 3000);
  const std::string unreadable = (work / "unreadable.xml").string();
  std::ofstream(unreadable, std::ios::binary) << good;
  fs::permissions(unreadable, fs::perms::none);
  const std::string blocker = (work / "a-file").string();
  std::ofstream(blocker) << "not a folder";

  auto project = [&](const std::string& Source, const std::string& Target, const std::string& Save) {
    fs::remove_all(out);
    const std::string file = SaveProject(TProjectType::ptSchemaCompare, "P", Source, Target);
    if (!Save.empty())
      AddSaveStep(file, Save, *FManager);
    return file;
  };
  const std::vector<TProcessCase> cases = {
      {"differences, no step", [&] { return std::vector<std::string>{project(kSource, kTarget, "")}; }, 5, {},
       {"CLI Compare completed for project \"P\""}, script, false},
      {"differences, a save step", [&] { return std::vector<std::string>{project(kSource, kTarget, script)}; }, 5,
       {}, {"CLI On Completion starting with 1 step(s)", "Saved Deployment Script " + script,
            "Exit code 5 returned as process status 5"},
       script, true},
      {"no differences, a save step", [&] { return std::vector<std::string>{project(kSource, kSource, script)}; }, 0,
       {}, {"No script written: no differences"}, script, false},
      {"a stale script of an earlier run",
       [&] {
         const std::string file = project(kSource, kSource, script);
         fs::create_directories(out);
         std::ofstream(script) << "-- the script of yesterday's run";
         return std::vector<std::string>{file};
       },
       0, {}, {"No script written: no differences; the script of an earlier run at " + script + " was removed"},
       script, false},
      {"an unwritable script folder",
       [&] { return std::vector<std::string>{project(kSource, kTarget, blocker + "/sub/sync.sql")}; }, 2,
       {"The sync script could not be saved to " + blocker + "/sub/sync.sql", "Not a directory"},
       {"The sync script could not be saved to " + blocker + "/sub/sync.sql"}, blocker + "/sub/sync.sql", false},
      {"a missing snapshot",
       [&] { return std::vector<std::string>{project((work / "gone.xml").string(), kTarget, script)}; }, 2,
       {"Could not locate the snapshot file " + (work / "gone.xml").string()},
       {"Could not locate the snapshot file " + (work / "gone.xml").string()}, script, false},
      {"a truncated snapshot", [&] { return std::vector<std::string>{project(truncated, kTarget, script)}; }, 2,
       {"Failed to load schema", "truncated.xml", "line 1, column"}, {"truncated.xml\": malformed XML at line 1"},
       script, false},
      {"a bare project file in the current folder",
       [&] {
         project(kSource, kTarget, "");
         fs::copy_file(FProjects + "P.xlp", work / "here.xlp", fs::copy_options::overwrite_existing);
         fs::remove(FProjects + "P.xlp");
         return std::vector<std::string>{"here.xlp"};
       },
       5, {}, {"CLI Compare completed for project \"P\""}, "", false, work.string()},
      {"a bare project file that is nowhere", [&] { return std::vector<std::string>{"nowhere.xlp"}; }, 1,
       {"Cannot find project file " + FProjects + "nowhere.xlp (nor " + (work / "nowhere.xlp").string() + ")"}, {},
       "", false, work.string()},
  };
  for (const TProcessCase& c : cases) {
    SCOPED_TRACE(c.Name);
    RemoveProjectLogs("P");
    std::vector<std::string> args{"/Q:2"};
    for (const std::string& arg : c.Arrange())
      args.push_back(arg);
    EXPECT_EQ(RunOrvmain(args, "", c.Folder), c.Status) << StdErr();
    for (const std::string& text : c.StdErrHas)
      EXPECT_NE(StdErr().find(text), std::string::npos) << text << "\n" << StdErr();
    const std::string log = ProjectLog(c.Project);
    for (const std::string& text : c.LogHas)
      EXPECT_NE(log.find(text), std::string::npos) << text << "\n" << log;
    if (!c.Script.empty()) {
      EXPECT_EQ(fs::exists(c.Script), c.ScriptExists) << c.Script;
    }
  }
  // Unreadable is unreadable only to a user whom the file's mode binds.
  if (::geteuid() != 0) {
    project(unreadable, kTarget, script);
    EXPECT_EQ(RunOrvmain({"/Q:2", FProjects + "P.xlp"}), 2) << StdErr();
    EXPECT_NE(StdErr().find("unreadable.xml"), std::string::npos) << StdErr();
    EXPECT_NE(StdErr().find("ermission denied"), std::string::npos) << StdErr();
  }
}

TEST_F(CmdLineRunTest, ALogWithCompletionStepsHasOneEncoding) {
  InstallRunServices();
  const std::string script = (FHome.Root() / "out" / "one.sql").string();
  const std::string file = SaveProject(TProjectType::ptSchemaCompare, "OneEncoding", kSource, kTarget);
  AddSaveStep(file, script, *FManager);
  ASSERT_EQ(RunOrvmain({"/Q:2", file}), 5) << StdErr();
  const std::vector<fs::path> logs = test::FilesNamed(FHome.Root(), test::ProjectLogName("OneEncoding"));
  ASSERT_FALSE(logs.empty());
  const fs::path log = logs.back();
  const std::string bytes = ReadText(log);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
  EXPECT_EQ(bytes.size() % 2, 0u) << "an odd byte count is a line written in 8-bit text";
  // Every line of the log decodes from UTF-16: a line of 8-bit text would read as CJK.
  const std::string text = ReadLog(log);
  for (const char* line : {"CLI On Completion starting with 1 step(s)", "CLI On Completion begin with 1 step(s)",
                           "Saved Deployment Script", "CLI On Completion complete", "CLI Exit code 5"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_EQ(text.find("begin with 1 step(s)"), text.rfind("begin with 1 step(s)")) << "written once";
  // And the tool a user would reach for agrees.
  if (std::system("command -v file >/dev/null 2>&1") == 0) {
    const std::string command = "file -b " + test::ShellQuoted(log.string()) + " >" + test::ShellQuoted((FHome.Root() / "file.txt").string());
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(ReadText(FHome.Root() / "file.txt").find("UTF-16, little-endian"), std::string::npos)
        << ReadText(FHome.Root() / "file.txt");
  }
}

// What a run says on standard error it says once in its log, each entry a line of its own: two
// runs of one project append two runs' entries, the exit status line last of each, and nothing
// after it but the next run's header.
TEST_F(CmdLineRunTest, EveryLogEntryIsALineOfItsOwnWrittenOnce) {
  InstallRunServices();
  const std::string script = (FHome.Root() / "out" / "lines.sql").string();
  const std::string file = SaveProject(TProjectType::ptSchemaCompare, "Lines", kSource, kTarget);
  AddSaveStep(file, script, *FManager);
  std::vector<std::string> notices;
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(RunOrvmain({"/Q:2", file}), 5) << StdErr();
    std::istringstream err(StdErr());
    for (std::string line; std::getline(err, line);)
      if (run == 0 && !line.empty())
        notices.push_back(line);
  }
  ASSERT_FALSE(notices.empty()) << "the project's script has data-loss warnings to say";
  const std::vector<fs::path> logs = test::FilesNamed(FHome.Root(), test::ProjectLogName("Lines"));
  ASSERT_FALSE(logs.empty());
  const fs::path log = logs.back();
  const std::string text = ReadLogFile(log);
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last entry is a whole line";
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? text.size() : end + 2;
  }
  for (const std::string& line : lines)
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a line break inside an entry: " << line;
  for (const std::string& notice : notices) {
    const auto count = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line == notice || (line.size() > notice.size() + 5 && line.ends_with(" CLI " + notice));
    });
    EXPECT_EQ(count, 2) << "once a run: " << notice << "\n" << text;
  }
  std::vector<size_t> ends;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find("CLI Exit code 5 returned as process status 5") != std::string::npos) {
      EXPECT_TRUE(lines[i].ends_with("CLI Exit code 5 returned as process status 5")) << lines[i];
      ends.push_back(i);
    }
  ASSERT_EQ(ends.size(), 2u) << text;
  EXPECT_EQ(ends[1], lines.size() - 1) << text;
  EXPECT_EQ(lines[ends[0] + 1], "SQL Larch Log File") << text;
}

TEST_F(CmdLineRunTest, LiveSidesThatFailToConnectNameHostPortAndDatabase) {
  const std::optional<test::TTestServer> pg = test::PostgresTestServer();
  const std::optional<test::TTestServer> my = test::MariaDBTestServer();
  if (!pg && !my)
    GTEST_SKIP() << "no test server: run through scripts/test to start the test servers";
  struct TLiveCase {
    const char* Name;
    const test::TTestServer* Server;
    const char* Type;
    int Port;
    std::string Database;
    std::vector<std::string> StdErrHas;
  };
  std::vector<TLiveCase> cases;
  // A port nothing listens on: the one just below the server's own is free on a test machine
  // as often as any.
  if (pg) {
    cases.push_back({"PostgreSQL, unreachable port", &*pg, "TPGConnection", 1, pg->Database,
                     {"127.0.0.1:1", "database \"" + pg->Database + "\""}});
    cases.push_back({"PostgreSQL, missing database", &*pg, "TPGConnection", pg->Port, "orv_no_such_database",
                     {pg->Host + ":" + std::to_string(pg->Port), "database \"orv_no_such_database\"",
                      "does not exist"}});
  }
  if (my) {
    cases.push_back({"MariaDB, unreachable port", &*my, "TMySQLConnection", 1, my->Database,
                     {"127.0.0.1:1", "database \"" + my->Database + "\""}});
    cases.push_back({"MariaDB, missing database", &*my, "TMySQLConnection", my->Port, "orv_no_such_database",
                     {my->Host + ":" + std::to_string(my->Port), "database \"orv_no_such_database\"",
                      "Unknown database"}});
  }
  for (const TLiveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TTestServer server = *c.Server;
    server.Port = c.Port;
    const std::string file = SaveLiveProject("Unreached", c.Type, server, c.Database, c.Database);
    EXPECT_EQ(RunOrvmain({"/Q:2", file}, PasswordVariables(server.Password) + " SQLLARCH_USE_CLEAN_PG_LOADER=1"),
              2)
        << StdErr();
    for (const std::string& text : c.StdErrHas)
      EXPECT_NE(StdErr().find(text), std::string::npos) << text << "\n" << StdErr();
    EXPECT_NE(ProjectLog("Unreached").find(c.StdErrHas.front()), std::string::npos) << ProjectLog("Unreached");
  }
}


/// Runs Command through the shell with Variables in front; its exit status.
int Shell(const std::string& Variables, const std::string& Command, const fs::path& Output) {
  return test::RunShell("env " + Variables + " " + Command + " >" + test::ShellQuoted(Output.string()) + " 2>&1").Status;
}

/// The file the log says a save step wrote.
std::string SavedScript(const std::string& Log) {
  const std::string mark = "Saved Deployment Script ";
  const size_t at = Log.rfind(mark);
  if (at == std::string::npos)
    return {};
  const size_t end = Log.find('\n', at);
  return Log.substr(at + mark.size(), end == std::string::npos ? std::string::npos : end - at - mark.size());
}

TEST_F(CmdLineRunTest, EveryExampleProjectRunsAndItsScriptConverges) {
  const std::optional<test::TTestServer> pg = test::PostgresTestServer();
  const std::optional<test::TTestServer> my = test::MariaDBTestServer();
  if (!pg || !my)
    GTEST_SKIP() << "no test servers: run through scripts/test to start the test servers";
  const fs::path fixtures = "tests/fixtures/app/examples";
  // The PostgreSQL path switched on, as the PostgreSQL template asks: the loader by its variable
  // below, the scripts by the preference.
  FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  ASSERT_TRUE(FManager->SaveSettings());
  const fs::path output = FHome.Root() / "client.txt";
  int examples = 0;
  for (const auto& entry : fs::directory_iterator("examples")) {
    if (entry.path().extension() != ".xlp")
      continue;
    ++examples;
    const std::string stem = entry.path().stem().string();
    SCOPED_TRACE(entry.path().string());
    const std::string text = ReadText(entry.path());
    const bool postgres = text.find("TPGConnection") != std::string::npos;
    const bool live_target = postgres || text.find("<TargetType>TMySQLConnection") != std::string::npos;
    const std::string name = ReadText(entry.path()).substr(text.find("<ProjectName>") + 13,
                                                         text.find("</ProjectName>") - text.find("<ProjectName>") - 13);
    if (!live_target) {
      // The shipped snapshot pair: no database to apply its script to.
      EXPECT_EQ(RunOrvmain({"/Q:2", entry.path().string()}), 5) << StdErr();
      continue;
    }
    const test::TTestServer& server = postgres ? *pg : *my;
    const std::string source = "orv_ex_" + std::to_string(::getpid()) + "_s";
    const std::string target = "orv_ex_" + std::to_string(::getpid()) + "_t";
    // The plain clients, as a user's job would call them.
    const std::string client_env =
        postgres ? "PGHOST=" + server.Host + " PGPORT=" + std::to_string(server.Port) + " PGUSER=" + server.User +
                       " PGPASSWORD=" + test::ShellQuoted(server.Password)
                 : "MYSQL_PWD=" + test::ShellQuoted(server.Password);
    auto client = [&](const std::string& Database, const std::string& Sql, bool IsFile) {
      if (postgres)
        return "psql -X -q -v ON_ERROR_STOP=1 -d " + test::ShellQuoted(Database) + (IsFile ? " -f " : " -c ") + test::ShellQuoted(Sql);
      return "mariadb -h " + server.Host + " -P " + std::to_string(server.Port) + " -u " + test::ShellQuoted(server.User) +
             " " + (Database.empty() ? std::string() : test::ShellQuoted(Database)) +
             (IsFile ? " < " + test::ShellQuoted(Sql) : " -e " + test::ShellQuoted(Sql));
    };
    const std::string admin_db = postgres ? "postgres" : "";
    for (const std::string& db : {source, target}) {
      Shell(client_env, client(admin_db, "drop database if exists " + db, false), output);
      ASSERT_EQ(Shell(client_env, client(admin_db, "create database " + db, false), output), 0) << ReadText(output);
    }
    for (const auto& [db, side] : {std::pair{source, "source"}, std::pair{target, "target"}}) {
      const fs::path sql = fixtures / (stem + "." + side + ".sql");
      if (fs::exists(sql)) {
        ASSERT_EQ(Shell(client_env, client(db, sql.string(), true), output), 0) << sql << "\n" << ReadText(output);
      }
    }
    // Server, user and database from the switches; the port from the client library's
    // environment, as the templates leave it.
    const std::string variables = PasswordVariables(server.Password) + " SQLLARCH_USE_CLEAN_PG_LOADER=1" +
                                  (postgres ? " PGPORT=" : " MYSQL_TCP_PORT=") + std::to_string(server.Port);
    std::vector<std::string> args{"/Q:2", "/TS:" + server.Host, "/TU:" + server.User, "/TD:" + target};
    const std::vector<std::string> source_args{"/SS:" + server.Host, "/SU:" + server.User, "/SD:" + source};
    fs::path project = entry.path();
    if (text.find("<SourceType>TSnapshotConnection") == std::string::npos) {
      args.insert(args.end(), source_args.begin(), source_args.end());
    } else {
      // The snapshot is taken again, from the database the shipped one was taken from, through
      // a save-snapshot step; the template runs beside it (a relative snapshot name is found
      // beside its project).
      const fs::path beside = FHome.Root() / "snapshot-example";
      fs::create_directories(beside);
      const size_t at = text.find("<Filename>") + 10;
      const std::string snapshot = text.substr(at, text.find("</Filename>") - at);
      const fs::path taker = beside / "take-snapshot.xlp";
      std::ofstream(taker) << "<Project><ProjectName>Take Snapshot</ProjectName><ProjectType>2</ProjectType>"
                              "<SourceType>TMySQLConnection</SourceType><SourceConnection Class=\"MySQLConnection\">"
                              "<SavePassword>0</SavePassword><Database>x</Database><Port>0</Port></SourceConnection>"
                              "<OnCompletion Class=\"OnCompletion\"><OnCompletion><Active>1</Active></OnCompletion>"
                              "<OnCompletionItem Class=\"CompleteItem\"><ActionID>10</ActionID><ItemName>"
                           << (beside / snapshot).string()
                           << "</ItemName></OnCompletionItem></OnCompletion></Project>";
      std::vector<std::string> take{"/Q:2"};
      take.insert(take.end(), source_args.begin(), source_args.end());
      take.push_back(taker.string());
      ASSERT_EQ(RunOrvmain(take, variables), 0) << StdErr();
      ASSERT_TRUE(fs::exists(beside / snapshot)) << ProjectLog("Take Snapshot");
      // The shipped snapshot is refreshed from this one by running the test with the variable
      // naming where to copy it.
      if (const char* keep = std::getenv("ORV_EXAMPLE_SNAPSHOT_OUT"); keep && *keep)
        fs::copy_file(beside / snapshot, keep, fs::copy_options::overwrite_existing);
      project = beside / entry.path().filename();
      fs::copy_file(entry.path(), project, fs::copy_options::overwrite_existing);
    }
    args.push_back(project.string());
    EXPECT_EQ(RunOrvmain(args, variables), 5) << StdErr();
    const std::string script = SavedScript(ProjectLog(name));
    ASSERT_FALSE(script.empty()) << ProjectLog(name);
    ASSERT_TRUE(fs::exists(script)) << script;
    // A script written as UTF-16 goes to the client as UTF-8 (MySQL and PostgreSQL scripts are
    // UTF-8 already).
    std::string apply = script;
    if (ReadText(script).rfind("\xFF\xFE", 0) == 0) {
      apply = (FHome.Root() / "script-utf8.sql").string();
      ASSERT_EQ(Shell("", "iconv -f UTF-16 -t UTF-8 " + test::ShellQuoted(script) + " -o " + test::ShellQuoted(apply), output), 0);
    }
    EXPECT_EQ(Shell(client_env, client(target, apply, true), output), 0)
        << ReadText(output) << "\n" << ReadText(apply);
    EXPECT_EQ(RunOrvmain(args, variables), 0) << StdErr() << "\n" << ReadText(script);
    EXPECT_NE(ProjectLog(name).find("No script written: no differences"), std::string::npos) << ProjectLog(name);
    EXPECT_FALSE(fs::exists(script)) << "the script of the first run is not left for the second";
    for (const std::string& db : {source, target})
      Shell(client_env, client(admin_db, "drop database if exists " + db, false), output);
  }
  EXPECT_GE(examples, 5);
}


TEST_F(CmdLineRunTest, RoutinesTheTargetUserMayNotReadAreNamedInAWarning) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  for (test::TMySQLTestDatabase* db : {&source, &target})
    db->ExecAll({"create table t (id integer primary key)",
                 "create procedure count_t() select count(*) from t"});
  // A target user who may run the procedure but not read its text.
  const std::string reader = "orv_rx_" + std::to_string(::getpid());
  const std::string reader_password = "rx-pass-" + std::to_string(::getpid());
  source.Exec("CREATE USER '" + reader + "'@'127.0.0.1' IDENTIFIED BY '" + reader_password + "'");
  source.AtEnd("DROP USER IF EXISTS '" + reader + "'@'127.0.0.1'");
  source.Exec("GRANT SELECT ON `" + target.Name + "`.* TO '" + reader + "'@'127.0.0.1'");
  source.Exec("GRANT EXECUTE ON PROCEDURE `" + target.Name + "`.`count_t` TO '" + reader + "'@'127.0.0.1'");
  const std::string file = SaveLiveProject("Hidden", "TMySQLConnection", server, source.Name, target.Name,
                                           {.TargetUser = reader});
  const std::string passwords =
      " ORV_SRC_PASSWORD=" + test::ShellQuoted(server.Password) + " ORV_TGT_PASSWORD=" + test::ShellQuoted(reader_password);
  RunOrvmain({"/Q:2", file}, passwords);
  for (const std::string& text : {std::string("Project \"Hidden\": Target load warning: "),
                                   std::string("The definition of count_t is not visible to the loading user")}) {
    EXPECT_NE(StdErr().find(text), std::string::npos) << StdErr();
    EXPECT_NE(ProjectLog("Hidden").find(text), std::string::npos) << ProjectLog("Hidden");
  }
}


TEST_F(CmdLineRunTest, ReportsAndSnapshotsGoWhereTheyAreToldOrFailTheRun) {
  InstallRunServices();
  const fs::path work = FHome.Root() / "work";
  fs::create_directories(work);
  const std::string blocker = (work / "a-file").string();
  std::ofstream(blocker) << "not a folder";
  struct TCase {
    const char* Name;
    TProjectType Type;
    TCompAction Action;
    std::string File;
    int Status;
    std::string Message;
  };
  const std::vector<TCase> cases = {
      {"a report in a folder of its own", TProjectType::ptSchemaCompare, TCompAction::caCompReport,
       (work / "reports" / "nightly.html").string(), 5, "Saved report " + (work / "reports" / "nightly.html").string()},
      {"a report that cannot be written", TProjectType::ptSchemaCompare, TCompAction::caCompReport,
       blocker + "/sub/nightly.html", 2, "Report creation failed: "},
      {"a snapshot in a folder of its own", TProjectType::ptSchemaView, TCompAction::caSaveSnap,
       (work / "snapshots" / "snap.xml").string(), 0, "Saved snapshot " + (work / "snapshots" / "snap.xml").string()},
      {"a snapshot that cannot be written", TProjectType::ptSchemaView, TCompAction::caSaveSnap,
       blocker + "/sub/snap.xml", 2, "Snapshot creation failed: Failed to save snapshot " + blocker + "/sub/snap.xml: "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = SaveProject(c.Type, "Out", kSource, kTarget);
    {
      std::unique_ptr<TBaseProject> p;
      ASSERT_EQ(LoadProjectFile(file, c.Type, p, *FManager), TItemStatus::psNone);
      p->OnCompletion()->Active = true;
      TCompleteItem& step = p->OnCompletion()->Add()->SetAnAction(c.Action);
      step.ItemName = c.File;
      step.PrintAction = TCompPrintAction::paCoSchemaDetail;
      ASSERT_TRUE(p->SaveProject(false));
    }
    EXPECT_EQ(RunOrvmain({"/Q:2", file}), c.Status) << StdErr();
    const std::string where = c.Status == 0 || c.Status == 5 ? ProjectLog("Out") : StdErr();
    EXPECT_NE(where.find(c.Message), std::string::npos) << c.Message << "\n" << where;
    if (c.Status == 2) {
      EXPECT_NE(ProjectLog("Out").find(c.Message), std::string::npos) << ProjectLog("Out");
      EXPECT_NE(StdErr().find("Not a directory"), std::string::npos) << StdErr();
    } else {
      EXPECT_TRUE(fs::exists(c.File));
      // A report's pictures go with it.
      if (c.Action == TCompAction::caCompReport) {
        EXPECT_TRUE(fs::exists(fs::path(c.File).parent_path() / "diff.png"));
      }
    }
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A snapshot step that has nothing to save (a data comparison's source snapshot, a step of
// another kind of project) says why on the console and in the log, and fails the run as a
// snapshot not written does: no file, and never a silent success.
TEST_F(CmdLineRunTest, ASnapshotStepWithNothingToSaveSaysWhyAndFailsTheRun) {
  InstallRunServices();
  struct TCase {
    const char* Name;
    TCompAction Action;
    bool Data;
    std::string Says;
  };
  const TCase cases[] = {
      {"data comparison, source snapshot", TCompAction::caSaveSrcSnap, true,
       "No snapshot was saved for On Completion step save source snapshot: a data comparison loads the tables it "
       "compares, not the whole schema a snapshot holds"},
      {"schema comparison, a view's step", TCompAction::caSaveSnap, false,
       "No snapshot was saved for On Completion step save snapshot: a schema comparison saves the snapshot of a "
       "side"},
  };
  const std::optional<test::TTestServer> my = test::MariaDBTestServer();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<test::TMySQLTestDatabase> source, target;
    std::string file;
    if (c.Data) {
      if (!my)
        continue;
      source = std::make_unique<test::TMySQLTestDatabase>(*my, "_s");
      target = std::make_unique<test::TMySQLTestDatabase>(*my, "_t");
      for (auto* db : {source.get(), target.get()})
        db->Exec("create table t (id integer primary key, v varchar(10))");
      file = SaveLiveProject("Snap", "TMySQLConnection", *my, source->Name, target->Name,
                             {.Type = TProjectType::ptDataCompare});
    } else {
      file = SaveProject(TProjectType::ptSchemaCompare, "Snap", kSource, kTarget);
    }
    const std::string snapshot = (FHome.Root() / "snap.xml").string();
    {
      std::unique_ptr<TBaseProject> p;
      ASSERT_EQ(LoadProjectFile(file, c.Data ? TProjectType::ptDataCompare : TProjectType::ptSchemaCompare, p,
                                *FManager),
                TItemStatus::psNone);
      p->OnCompletion()->Active = true;
      p->OnCompletion()->Add()->SetAnAction(c.Action).ItemName = snapshot;
      ASSERT_TRUE(p->SaveProject(false));
    }
    EXPECT_EQ(RunOrvmain({"/Q:2", file}, c.Data ? PasswordVariables(my->Password) : ""), 2) << StdErr();
    EXPECT_NE(StdErr().find(c.Says), std::string::npos) << StdErr();
    EXPECT_NE(ProjectLog("Snap").find(c.Says), std::string::npos) << ProjectLog("Snap");
    EXPECT_FALSE(fs::exists(snapshot));
  }
}

// A PostgreSQL plan that the preview refuses ends the run with exit 2, and its reason (naming the
// object) reaches standard error and the project's log in the step's own line; no script is saved.
TEST_F(CmdLineRunTest, RefusedPostgreSQLScriptsNameTheirReasonAndExitTwo) {
  ORV_REQUIRE_POSTGRES(server);
  InstallRunServices();
  struct TCase {
    const char* Label;
    const char* SourceSQL;
    const char* TargetSQL;
    std::string Reason;
    bool PreserveColumnOrder = false;
  };
  // The refusal kinds the corpus of real schemas meets, and one of the type collectors.
  const std::vector<TCase> cases = {
      {"column in the middle", "create table t (id integer, mid text, v text)", "create table t (id integer, v text)",
       "Clean PostgreSQL preview can only add columns at the end of table public.t"},
      {"required column in the middle, order kept", "create table t (id integer, mid text not null, v text)",
       "create table t (id integer, v text)",
       "PostgreSQL table rebuild cannot populate new required column without a default: public.t.mid", true},
      {"enum value removed", "create type m as enum ('a'); create table t (id integer, x m)",
       "create type m as enum ('a', 'b'); create table t (id integer, x m)",
       "PostgreSQL enum synchronization cannot remove, relabel, or reorder values: public.m"},
  };
  int index = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Label);
    const std::string suffix = std::to_string(index++);
    test::TPgTestDatabase source(server, "orv_cli_ps" + suffix);
    test::TPgTestDatabase target(server, "orv_cli_pt" + suffix);
    source.Exec(c.SourceSQL);
    target.Exec(c.TargetSQL);
    const std::string name = "RefusedPg" + suffix;
    const std::string file = SaveLiveProject(name, "TPGConnection", server, source.Name(), target.Name());
    const std::string script = (FHome.Root() / ("refused" + suffix + ".sql")).string();
    {
      std::unique_ptr<TBaseProject> p;
      ASSERT_EQ(LoadProjectFile(file, TProjectType::ptSchemaCompare, p, *FManager), TItemStatus::psNone);
      p->OnCompletion()->Active = true;
      p->OnCompletion()->ActiveLog = true;
      p->OnCompletion()->Add()->SetAnAction(TCompAction::caSyncSave).ItemName = script;
      p->Options()->GetTableOptions()->PreserveColumnOrder = c.PreserveColumnOrder;
      ASSERT_TRUE(p->SaveProject(false));
    }
    const std::string variables = PasswordVariables(server.Password) + " SQLLARCH_USE_CLEAN_PG_LOADER=1";
    EXPECT_EQ(RunOrvmain({"/Q:2", file}, variables), 2) << StdErr();
    const std::string line = "Script generation failed for On Completion step save sync script: " + c.Reason;
    EXPECT_NE(StdErr().find(line), std::string::npos) << StdErr();
    // The project's log holds its lines in UTF-16 after the first: compare the characters.
    std::string log = ProjectLog(name);
    log.erase(std::remove(log.begin(), log.end(), '\0'), log.end());
    // One line: the command-line lines and the steps' lines share the project's log.
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(script));
  }
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// "execute sync script" runs a PostgreSQL script in one transaction: when a later statement
// fails (the target's user may create tables but does not own the one it alters), the table
// that an earlier statement created is not left behind.
TEST_F(CmdLineRunTest, AnExecutedPostgreSQLScriptThatFailsLeavesTheTargetAsItWas) {
  ORV_REQUIRE_POSTGRES(server);
  InstallRunServices();
  test::TPgTestDatabase source(server, "orv_cli_xs");
  test::TPgTestDatabase target(server, "orv_cli_xt");
  const std::string user = "orv_cli_lim_" + std::to_string(::getpid());
  target.ExecAdmin("drop role if exists " + user);
  target.ExecAdmin("create role " + user + " login password '" + server.Password + "'");
  source.Exec("create table a (id integer); create table b (id integer, extra text)");
  target.Exec("create table b (id integer); grant create, usage on schema public to " + user +
              "; grant select on b to " + user);
  const std::string file = SaveLiveProject("ExecPg", "TPGConnection", server, source.Name(), target.Name(),
                                           {.TargetUser = user});
  {
    std::unique_ptr<TBaseProject> p;
    ASSERT_EQ(LoadProjectFile(file, TProjectType::ptSchemaCompare, p, *FManager), TItemStatus::psNone);
    p->OnCompletion()->Active = true;
    p->OnCompletion()->Add()->SetAnAction(TCompAction::caExecuteSync);
    ASSERT_TRUE(p->SaveProject(false));
  }
  const std::string variables = PasswordVariables(server.Password) + " SQLLARCH_USE_CLEAN_PG_LOADER=1";
  const int status = RunOrvmain({"/Q:2", file}, variables);
  std::string log = ProjectLog("ExecPg");
  log.erase(std::remove(log.begin(), log.end(), '\0'), log.end());
  // A script with errors ends the run with 3, however many failed, never 0 or 5.
  EXPECT_EQ(status, 3) << StdErr();
  // The first failure ends the run of the script: every later statement of its transaction
  // would be refused, so it is the one error told.
  EXPECT_NE(log.find("1 Error occurred during deployment"), std::string::npos) << StdErr() << log;
  auto connection = target.Connect(target.Name());
  auto query = connection->CreateQuery();
  query->SetSQL("select count(*) from pg_catalog.pg_tables where schemaname = 'public' and tablename = 'a'");
  query->Open();
  EXPECT_EQ(query->AsString(0), "0") << "the created table stayed after the failure\n" << StdErr();
  query.reset(); // a query gives its line back to the connection as it goes
  connection.reset();
  target.Exec("drop owned by " + user);
  target.ExecAdmin("drop role if exists " + user);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// A PostgreSQL snapshot whose objects the statement builders refuse (here a table of no known
// relation kind) ends the save step in the builder's message naming the object; no script file,
// not even a partial one, is left.
TEST_F(CmdLineRunTest, ASnapshotTheBuildersRefuseEndsInTheirMessageAndSavesNothing) {
  InstallRunServices();
  const std::string seed = ReadText(test::FixturePath("fuzz/snapshot_load/seed_postgres.xml"));
  ASSERT_FALSE(seed.empty());
  const size_t tables = seed.find("<Tables>"), end = seed.find("</Tables>");
  ASSERT_NE(tables, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const fs::path source = FHome.Root() / "pg_source.xml", target = FHome.Root() / "pg_target.xml";
  std::ofstream(source, std::ios::binary) << seed;
  std::ofstream(target, std::ios::binary) << seed.substr(0, tables) + "<Tables/>" + seed.substr(end + 9);
  const std::string file = SaveProject(TProjectType::ptSchemaCompare, "BadPgSnap", source.string(), target.string());
  const std::string script = (FHome.Root() / "bad.sql").string();
  {
    std::unique_ptr<TBaseProject> p;
    ASSERT_EQ(LoadProjectFile(file, TProjectType::ptSchemaCompare, p, *FManager), TItemStatus::psNone);
    p->OnCompletion()->Active = true;
    p->OnCompletion()->Add()->SetAnAction(TCompAction::caSyncSave).ItemName = script;
    ASSERT_TRUE(p->SaveProject(false));
  }
  EXPECT_EQ(RunOrvmain({"/Q:2", file}, " SQLLARCH_USE_CLEAN_PG_LOADER=1"), 2) << StdErr();
  EXPECT_NE(StdErr().find("Script generation failed for On Completion step save sync script: PostgreSQL"),
            std::string::npos)
      << StdErr();
  EXPECT_NE(StdErr().find("PostgreSQL relation kind is not supported by table DDL:  (in dbo.customers)"),
            std::string::npos)
      << StdErr();
  EXPECT_FALSE(fs::exists(script));
  for (const auto& entry : fs::directory_iterator(FHome.Root()))
    EXPECT_EQ(entry.path().filename().string().find("bad.sql"), std::string::npos) << entry.path();
}

} // namespace
} // namespace orv
