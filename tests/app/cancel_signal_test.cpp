// orvmain as a user's shell sees it when the run is interrupted or its files are read by
// someone else: a signal cancels the run (no script, no temporary file, 128 + signal), the
// password values leave the process list, and a saved project's password stays its owner's.

#include "core/core_settings.h"
#include "core/log_file.h"
#include "db/db_connection.h"
#include "db/db_query.h"
#include "core/password_key.h"
#include "core/manage_preferences.h"
#include "model/link_settings.h"
#include "model/mysql_connection.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/project_classes.h"
#include "project/schema_compare_project.h"

#include "core/settings_env.h"
#include "loader/mysql/mysql_test_database.h"
#include "support/settings_home_test.h"
#include "support/db/db_test_helpers.h"
#include "support/test_servers.h"
#include "support/file_text.h"
#include "support/home_files.h"
#include "support/run_orvmain.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace orv {
namespace {

using test::ReadText;

/// One whole number the query gives (a count).
int64_t CountOf(test::TMySQLTestDatabase& Db, const std::string& Sql) {
  std::unique_ptr<db::TDbQuery> query = Db.Admin().CreateQuery();
  query->SetSQL(Sql);
  query->Open();
  const int64_t count = query->Eof() ? -1 : query->AsInt64(0);
  query->Close();
  return count;
}

/// How a deployment signalled while its script runs ends: the target stops changing within a
/// second, the exit status says cancelled, and standard error and the log say how far it got.
struct TDeploymentStop {
  int64_t AtSignal = 0;
  int64_t OneSecondLater = 0;
  int64_t AtEnd = 0;
  int Status = 0;
};

class OrvmainSignalTest : public test::TSettingsHomeTest {
protected:
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FHome.Set("XDG_RUNTIME_DIR", (FHome.Root() / "run").string());
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    FManager->Preferences()->LarchFolders()->ProjectFolder = FProjects;
  }

  std::string SaveProject(const std::string& Name, const test::TTestServer& Server,
                          const std::string& SourceDb, const std::string& TargetDb,
                          const test::TLiveProject& How = {}) {
    return SaveLiveProject(Name, "TMySQLConnection", Server, SourceDb, TargetDb, How);
  }

  /// Runs File and sends Signal once it has run for Delay: the run ends as cancelled, with
  /// nothing left behind.
  void CancelRun(const std::vector<std::string>& Files, const test::TTestServer& Server, int Signal,
                 std::chrono::milliseconds Delay) {
    SCOPED_TRACE(strsignal(Signal));
    std::vector<std::string> args = {"/Q:2", "/SP:" + Server.Password, "-TP=" + Server.Password};
    args.insert(args.end(), Files.begin(), Files.end());
    const pid_t run = Start(args, Environment());
    // The signal goes once the program has taken over its command line (a sanitizer build
    // starts slowly), and then after Delay of its run.
    const std::string proc = "/proc/" + std::to_string(run) + "/cmdline";
    for (int i = 0; i < 2000 && ReadText(proc).find("/SP:***") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(Delay);
    // The passwords given for the run are not in the process list.
    const std::string cmdline = ReadText(proc);
    EXPECT_EQ(cmdline.find(Server.Password), std::string::npos);
    EXPECT_NE(cmdline.find("/SP:***"), std::string::npos);
    EXPECT_NE(cmdline.find("-TP=***"), std::string::npos);
    ::kill(run, Signal);
    EXPECT_EQ(Wait(run), 128 + Signal) << ReadText(FHome.Root() / "stderr.txt");
    EXPECT_NE(ReadText(FHome.Root() / "stderr.txt").find("cancelled"), std::string::npos);
    EXPECT_EQ(LeftOver(), std::vector<std::string>{});
  }

  /// orvmain's argument vector and environment for a run in the test's home.
  std::vector<std::string> Environment(const std::string& Extra = "") const {
    std::vector<std::string> env;
    for (const auto& [name, value] : HomeVariables())
      env.push_back(name + "=" + value);
    env.push_back("PATH=/usr/bin:/bin");
    if (!Extra.empty())
      env.push_back(Extra);
    return env;
  }

  pid_t Start(const std::vector<std::string>& Args, const std::vector<std::string>& Env) {
    return test::StartOrvmain(Args, Env, FHome.Root() / "stderr.txt");
  }

  static int Wait(pid_t Child) { return test::WaitStatus(Child); }

  /// Runs File with /R and sends Signal once Trigger has reached Threshold, then watches State
  /// (what the target holds).
  TDeploymentStop SignalDeployment(const std::string& File, const test::TTestServer& Server, int Signal,
                                   const std::function<int64_t()>& Trigger, int64_t Threshold,
                                   const std::function<int64_t()>& State,
                                   const std::function<void()>& AfterSignal = {}) {
    TDeploymentStop stop;
    const pid_t run = Start({"/Q:2", "/R", "/SP:" + Server.Password, "/TP:" + Server.Password, File}, Environment());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    int status = 0;
    while (Trigger() < Threshold) {
      // A trigger that never comes is the test's fault, not the program's: said, not waited out.
      if (std::chrono::steady_clock::now() >= deadline) {
        ADD_FAILURE() << "the deployment never reached the point the signal waits for";
        break;
      }
      if (::waitpid(run, &status, WNOHANG) == run) {
        // It ended before its script ran far enough: the caller's checks say how.
        stop.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        stop.AtSignal = -1;
        stop.OneSecondLater = stop.AtEnd = State();
        return stop;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(run, Signal);
    stop.AtSignal = Trigger();
    if (AfterSignal)
      AfterSignal();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    stop.OneSecondLater = State();
    stop.Status = Wait(run);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    stop.AtEnd = State();
    return stop;
  }

  std::string ProjectLog(const std::string& Name) const { return test::ProjectLogUnder(FHome.Root(), Name); }

  /// Files under the project folder that are neither projects nor logs.
  std::vector<std::string> LeftOver() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(FProjects)) {
      if (!e.is_regular_file())
        continue;
      const std::string ext = e.path().extension().string();
      const std::string name = e.path().filename().string();
      if (ext == ".xlp" || ext == ".log" || name == "LarchOptions.xml" ||
          name == "LarchProjectList.xml" || name == "LarchHistory.xml" || name == "LarchLayout.xml")
        continue;
      names.push_back(e.path().string());
    }
    return names;
  }
};

/// A MariaDB schema large enough that its load outlasts the signal's delay.
void CreateManyTables(test::TMySQLTestDatabase& Db, int Count) {
  for (int i = 0; i < Count; ++i)
    Db.Exec("create table t" + std::to_string(i) +
            " (id int primary key, a varchar(20), b int, key kb (b))");
}

} // namespace

// The projects run one after another: the signal stops the one that runs, and those after it
// end as cancelled without comparing.
TEST_F(OrvmainSignalTest, SigintAndSigtermCancelSchemaComparisonsAndSaveNothing) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  CreateManyTables(source, 40);
  std::vector<std::string> files;
  for (int i = 0; i < 40; ++i)
    files.push_back(SaveProject("Cancel" + std::to_string(i), server, source.Name, target.Name));
  for (int signal : {SIGINT, SIGTERM})
    CancelRun(files, server, signal, std::chrono::milliseconds(500));
}

// The data comparison's result files ("DC_Larch_Tmp….Tmp" in the Temp folder) go with it.
TEST_F(OrvmainSignalTest, SigintAndSigtermCancelADataComparisonAndLeaveNoResultFiles) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  for (auto* db : {&source, &target}) {
    db->Exec("create table t (id int primary key, v varchar(20))");
    db->Exec("insert into t select seq, concat('value ', seq) from seq_1_to_300000");
  }
  target.Exec("update t set v = 'changed' where id % 3 = 0");
  std::vector<std::string> files;
  for (int i = 0; i < 12; ++i)
    files.push_back(SaveProject("CancelData" + std::to_string(i), server, source.Name, target.Name,
                                {.Type = TProjectType::ptDataCompare}));
  for (int signal : {SIGINT, SIGTERM})
    CancelRun(files, server, signal, std::chrono::milliseconds(1200));
}

// A deployment signalled while its script runs stops between statements, as the window's Cancel
// does: the target stops changing within a second, and the run says how far it got, for Ctrl+C
// (SIGINT) as for SIGTERM.
TEST_F(OrvmainSignalTest, ASignalStopsASchemaDeploymentBetweenStatements) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  constexpr int kTables = 300;
  CreateManyTables(source, kTables);
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    test::TMySQLTestDatabase target(server, "_t" + std::to_string(signal));
    const std::string name = "DeploySchema" + std::to_string(signal);
    const std::string file = SaveProject(name, server, source.Name, target.Name);
    const std::string tables =
        "select count(*) from information_schema.tables where table_schema = '" + target.Name + "'";
    const auto count = [&] { return CountOf(target, tables); };
    const TDeploymentStop stop = SignalDeployment(file, server, signal, count, 20, count);
    const std::string err = ReadText(FHome.Root() / "stderr.txt");
    EXPECT_EQ(stop.Status, 128 + signal) << err;
    EXPECT_GE(stop.AtSignal, 20) << "the script was running when the signal came\n" << err;
    EXPECT_EQ(stop.OneSecondLater, stop.AtEnd) << err;
    EXPECT_LT(stop.AtEnd, kTables) << "the script did not run to its end\n" << err;
    const std::string how_far = "The script run was cancelled after ";
    EXPECT_NE(err.find(how_far), std::string::npos) << err;
    EXPECT_NE(ProjectLog(name).find(how_far), std::string::npos) << ProjectLog(name);
    EXPECT_EQ(ProjectLog(name).find("Deployment script completed with 0 error(s)"), std::string::npos);
    // The last word says what the run left: no file, and a target that keeps what the script's
    // statements changed (MariaDB commits each CREATE TABLE at once).
    EXPECT_NE(err.find("orvmain: cancelled by signal " + std::to_string(signal) +
                       "; no file was saved; a script stopped part-way on its target, project \"" + name +
                       "\": The script run was cancelled after "),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("no transaction was open: what they changed stays on the target"), std::string::npos) << err;
    EXPECT_EQ(err.find("no deployment script was running"), std::string::npos) << err;
    // The log records the status the process ended with, not the code the run had reached.
    EXPECT_NE(ProjectLog(name).find("returned as process status " + std::to_string(128 + signal) +
                                    " (the run was cancelled by signal " + std::to_string(signal) + ")"),
              std::string::npos)
        << ProjectLog(name);
  }
}

// A deployment signalled before its script reaches the target (while the sides load, or while
// the script is made) says that once: no script was running on a target, and no line says a
// script run was cancelled. A signal that comes later says how far the script got instead;
// never both.
TEST_F(OrvmainSignalTest, AnEarlySignalOfADeploymentSaysOnlyThatNoScriptRan) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  CreateManyTables(source, 300);
  for (const bool after_start : {false, true}) {
    SCOPED_TRACE(after_start ? "once the deployment has started" : "as the run starts");
    test::TMySQLTestDatabase target(server, after_start ? "_t2" : "_t1");
    const std::string name = after_start ? "EarlyDeploy2" : "EarlyDeploy1";
    const std::string file = SaveProject(name, server, source.Name, target.Name);
    const pid_t run = Start({"/Q:2", "/R", "/SP:" + server.Password, "/TP:" + server.Password, file}, Environment());
    const std::string proc = "/proc/" + std::to_string(run) + "/cmdline";
    for (int i = 0; i < 2000 && ReadText(proc).find("/SP:***") == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The deployment's first log line comes before its script is made.
    for (int i = 0; after_start && i < 20000 && ProjectLog(name).find("Starting deployment script execution") ==
                                                     std::string::npos;
         ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ::kill(run, SIGINT);
    const int status = Wait(run);
    const std::string err = ReadText(FHome.Root() / "stderr.txt");
    EXPECT_EQ(status, 130) << err;
    const bool none_ran = err.find("no deployment script was running on a target") != std::string::npos;
    const bool stopped = err.find("a script stopped part-way on its target") != std::string::npos;
    EXPECT_NE(none_ran, stopped) << err;
    if (!after_start) {
      EXPECT_TRUE(none_ran) << err;
    }
    if (none_ran) {
      EXPECT_EQ(err.find("The script run was cancelled"), std::string::npos) << err;
      EXPECT_EQ(CountOf(target, "select count(*) from information_schema.tables where table_schema = '" +
                                    target.Name + "'"),
                0)
          << "nothing reached the target\n"
          << err;
    }
  }
}

TEST_F(OrvmainSignalTest, ASignalStopsADataDeploymentBetweenStatements) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  for (auto* db : {&source, &target}) {
    db->Exec("create table t (id int primary key, v varchar(20))");
    db->Exec("insert into t select seq, concat('value ', seq) from seq_1_to_60000");
  }
  target.Exec("update t set v = 'changed' where id % 2 = 0");
  const std::string file =
      SaveProject("DeployData", server, source.Name, target.Name, {.Type = TProjectType::ptDataCompare});
  // A session of the test's own holds one of the rows the script changes: the script's UPDATE
  // of it waits there, so the signal comes while the script runs however fast the machine is.
  // The row is let go once the signal is sent; the UPDATE then ends and the run stops before
  // its next statement.
  std::unique_ptr<db::TDbConnection> holder =
      test::MariaDBRowHolder(server, target.Name, "select v from t where id = 2000 for update");
  // The data script changes its rows in one transaction: the run's own session (the same
  // user's, so the process list shows it) waits in it for the held row until the signal. An
  // UPDATE that has run for a second is that wait: the script's checks before its first change
  // try its statements on no row, UPDATEs that wait for nothing, and a single row by its key
  // takes milliseconds. (The server's transaction table is no witness: it left the waiting
  // transaction out while its own status listed it in LOCK WAIT, and the test then waited out
  // its deadline before the signal.)
  const std::string updating =
      "select count(*) from information_schema.processlist where command = 'Query' and time >= 1 and info like "
      "'UPDATE %' and db = '" + target.Name + "'";
  const std::string fixed = "select 30000 - count(*) from t where v = 'changed'";
  const TDeploymentStop stop = SignalDeployment(
      file, server, SIGINT, [&] { return CountOf(target, updating); }, 1, [&] { return CountOf(target, fixed); },
      [&] { holder->ExecSQL("rollback"); });
  const std::string err = ReadText(FHome.Root() / "stderr.txt");
  EXPECT_EQ(stop.Status, 128 + SIGINT) << err;
  EXPECT_GE(stop.AtSignal, 0) << "the script was running when the signal came\n" << err;
  EXPECT_EQ(stop.OneSecondLater, stop.AtEnd) << err;
  // The transaction the script had open is rolled back: the rows are as they were.
  EXPECT_EQ(stop.AtEnd, 0) << err;
  const std::string how_far = "The script run was cancelled after ";
  EXPECT_NE(err.find(how_far), std::string::npos) << err;
  EXPECT_NE(err.find("the open transaction was rolled back"), std::string::npos) << err;
  EXPECT_NE(ProjectLog("DeployData").find(how_far), std::string::npos) << ProjectLog("DeployData");
  // The data script the deployment wrote for itself goes with its run, a stopped one too: no
  // copy of it stays in the script folder, and the last word says nothing was saved.
  EXPECT_NE(err.find("no file was saved"), std::string::npos) << err;
  EXPECT_EQ(LeftOver(), std::vector<std::string>{});
  EXPECT_NE(ProjectLog("DeployData").find("returned as process status 130 (the run was cancelled by signal 2)"),
            std::string::npos)
      << ProjectLog("DeployData");
}

// Every start-up failure is a message and an exit code, never an abort: a key file that cannot
// be used matters only to a run that reads or writes a stored password, and a start that would
// open the window says that no display is there.
TEST_F(OrvmainSignalTest, StartUpFailuresAreMessagesNeverAborts) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  source.Exec("create table t (id int primary key)");
  const std::string plain = SaveProject("NoStoredPassword", server, source.Name, target.Name);
  const std::string stored =
      SaveProject("StoredPassword", server, source.Name, target.Name, {.StoredPassword = server.Password});
  const fs::path config = FHome.Env()("XDG_CONFIG_HOME").value_or((FHome.Root() / ".config").string());
  const fs::path key = config / "orv" / "password.key";
  const fs::path blocker = FHome.Root() / "not-a-folder";
  std::ofstream(blocker) << "x";
  auto open_key = [&] {
    fs::create_directories(key.parent_path());
    std::ofstream(key) << "a key others may read";
    fs::permissions(key, fs::perms(0644));
  };
  struct TCase {
    const char* Name;
    std::function<void()> Arrange;
    std::vector<std::string> Args;
    /// A variable given instead of the home's.
    std::string Override;
    int Status;
    std::string Says;
  };
  // The first run writes the project's log; a later one finds a folder in its place.
  fs::path log;
  auto log_is_a_folder = [&] {
    for (const fs::path& found : test::FilesNamed(FHome.Root(), test::ProjectLogName("NoStoredPassword")))
      log = found;
    ASSERT_FALSE(log.empty());
    fs::remove(log);
    fs::create_directory(log);
  };
  const std::string sp = "/SP:" + server.Password, tp = "/TP:" + server.Password;
  const TCase cases[] = {
      {"key file 0644, no stored password", open_key, {"/Q:2", sp, tp, plain}, "", 5, ""},
      {"key file 0644, a stored password", open_key, {"/Q:2", stored}, "", 2,
       "password key file \"" + key.string() + "\" is open to group or others (mode 0644)"},
      {"key file cannot be made", [] {}, {"/Q:2", sp, tp, plain},
       "ORV_PASSWORD_KEY_FILE=" + (blocker / "password.key").string(), 5, ""},
      {"no display", [] {}, {}, "", 2, "orvmain: no project given, and no display is available"},
      {"the log cannot be written", log_is_a_folder, {"/Q:2", sp, tp, plain}, "", 5, "cannot be written"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove_all(key.parent_path() / "password.key");
    c.Arrange();
    std::vector<std::string> env = Environment(c.Override);
    const int status = Wait(Start(c.Args, env));
    const std::string err = ReadText(FHome.Root() / "stderr.txt");
    EXPECT_EQ(status, c.Status) << err;
    EXPECT_EQ(err.find("terminate called"), std::string::npos) << err;
    if (!c.Says.empty()) {
      EXPECT_NE(err.find(c.Says), std::string::npos) << err;
    }
    else
      EXPECT_EQ(err.find("password key file"), std::string::npos) << err;
  }
  EXPECT_NE(ReadText(FHome.Root() / "stderr.txt").find("the log \"" + log.string() + "\" cannot be written"),
            std::string::npos);
}

/// Takes connections on a loopback port and counts them: a stand-in server that shows whether a
/// run tried to log in at all.
class TCountingListener {
public:
  TCountingListener() {
    FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(FSocket, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(FSocket, 8) != 0 ||
        ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    FPort = ntohs(address.sin_port);
    FThread = std::thread([this] {
      while (!FStop) {
        const int client = ::accept(FSocket, nullptr, nullptr);
        if (client < 0)
          continue;
        if (!FStop)
          ++FCount;
        ::close(client);
      }
    });
  }
  ~TCountingListener() {
    FStop = true;
    const int wake = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(FPort));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::connect(wake, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::close(wake);
    if (FThread.joinable())
      FThread.join();
    ::close(FSocket);
  }
  int Port() const { return FPort; }
  int Count() const { return FCount; }

private:
  int FSocket = -1;
  int FPort = 0;
  std::atomic<int> FCount{0};
  std::atomic<bool> FStop{false};
  std::thread FThread;
};

// A key file that is not the one the project's passwords were saved with (another key, one cut
// short, random bytes, none at all) gives no password: the run stops before it connects, so no
// garbage reaches the server as a login, and the message names the key file or where it was
// looked for. The right key file back, the run connects again.
TEST_F(OrvmainSignalTest, AStoredPasswordTheKeyFileDoesNotDecipherStopsTheRunBeforeConnecting) {
  TCountingListener server;
  ASSERT_NE(server.Port(), 0);
  const test::TTestServer stand_in{.Host = "127.0.0.1", .Port = server.Port(), .User = "someone",
                                   .Password = "the-saved-secret-7", .Database = "db"};
  const fs::path config = FHome.Env()("XDG_CONFIG_HOME").value_or((FHome.Root() / ".config").string());
  const fs::path key = config / "orv" / "password.key";
  // Saved as the program saves: under the user's own key, made by the first save.
  const std::string file = [&] {
    const char* was = std::getenv("XDG_CONFIG_HOME");
    const std::string before = was ? was : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    Crypto::SetPasswordKeyText(std::nullopt);
    Crypto::SetCreateUserPasswordKey(true);
    const std::string saved = SaveProject("KeyBound", stand_in, "s", "t", {.StoredPassword = stand_in.Password});
    Crypto::SetCreateUserPasswordKey(false);
    Crypto::SetPasswordKeyText(std::nullopt);
    if (was)
      ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    return saved;
  }();
  const std::string right = ReadText(key);
  ASSERT_FALSE(right.empty()) << "the save made no key";
  auto put_key = [&](const std::string& Bytes) {
    std::ofstream(key, std::ios::binary | std::ios::trunc) << Bytes;
    fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write);
  };
  const std::string refused = "password key file \"" + key.string() + "\" (the file holds another key";
  struct TCase {
    const char* Name;
    std::function<void()> Arrange;
    std::string Says;
  };
  const TCase cases[] = {
      {"another key", [&] { put_key("0f1e2d3c4b5a69788796a5b4c3d2e1f00f1e2d3c4b5a69788796a5b4c3d2e1f0\n"); }, refused},
      {"cut short", [&] { put_key(right.substr(0, 12)); }, refused},
      {"random bytes", [&] { put_key(std::string("\x8e\x01\xf7\x3c\xa9\x00\x5d\xee\x12\x9b\x44\xc0", 12)); },
       refused},
      {"deleted", [&] { fs::remove(key); },
       "a stored password was saved with a password key file, and there is none: it was looked for at \"" +
           key.string() + "\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Arrange();
    const int before = server.Count();
    EXPECT_EQ(Wait(Start({"/Q:2", file}, Environment())), 2);
    const std::string err = ReadText(FHome.Root() / "stderr.txt");
    EXPECT_NE(err.find(c.Says), std::string::npos) << err;
    EXPECT_EQ(err.find("built-in key"), std::string::npos) << err;
    EXPECT_EQ(server.Count(), before) << "the run connected with a password it could not decipher\n" << err;
  }
  put_key(right);
  EXPECT_EQ(Wait(Start({"/Q:2", file}, Environment())), 2);
  EXPECT_GT(server.Count(), 0) << "with its own key the run logs in\n" << ReadText(FHome.Root() / "stderr.txt");
}

// A project whose passwords are under the built-in key, in a file others may read, is said once
// by the run that opens it; the run itself saves nothing, so the file stays as it was.
TEST_F(OrvmainSignalTest, AProjectUnderTheBuiltInKeyIsSaidOnce) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  source.Exec("create table t (id int primary key)");
  Crypto::SetPasswordKeyText(Crypto::DefaultPasswordKeyText());
  const std::string file =
      SaveProject("OpenBuiltIn", server, source.Name, target.Name, {.StoredPassword = server.Password});
  Crypto::SetPasswordKeyText(std::nullopt);
  fs::permissions(file, fs::perms(0644));
  const std::string before = ReadText(file);
  EXPECT_EQ(Wait(Start({"/Q:2", file}, Environment())), 5) << ReadText(FHome.Root() / "stderr.txt");
  const std::string err = ReadText(FHome.Root() / "stderr.txt");
  const std::string notice = "Project \"OpenBuiltIn\": \"" + file +
                             "\" holds passwords under the program's built-in key and may be read by others (mode "
                             "0644): its next save re-ciphers them with your own key and makes it mode 0600";
  const size_t at = err.find(notice);
  EXPECT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find(notice, at + 1), std::string::npos) << "said once\n" << err;
  EXPECT_EQ(ReadText(file), before);
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));
}

// A damaged settings file is said once on standard error, by the run that finds it, with the
// copy it keeps; a second damage keeps a copy of its own, and the first copy stays as it was.
TEST_F(OrvmainSignalTest, ADamagedSettingsFileIsSaidOnceAndEveryCopyIsKept) {
  const std::string options = FProjects + "LarchOptions.xml";
  const std::string good = ReadText(options);
  ASSERT_FALSE(good.empty());
  const std::string damages[] = {good.substr(0, good.size() / 3), std::string("\x01\xfe random", 9)};
  for (size_t i = 0; i < std::size(damages); ++i) {
    SCOPED_TRACE(i);
    std::ofstream(options, std::ios::binary | std::ios::trunc) << damages[i];
    EXPECT_EQ(Wait(Start({"/Q", FProjects + "nothere.xlp"}, Environment())), 1);
    const std::string err = ReadText(FHome.Root() / "stderr.txt");
    const std::string copy = options + (i == 0 ? ".unreadable" : ".unreadable-2");
    const std::string said = "orvmain: the settings file \"" + options + "\" could not be read (";
    const size_t at = err.find(said);
    EXPECT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(said, at + 1), std::string::npos) << "said once\n" << err;
    EXPECT_NE(err.find("it is kept as \"" + copy + "\", and the settings start again from their defaults"),
              std::string::npos)
        << err;
    EXPECT_EQ(ReadText(copy), damages[i]);
  }
  EXPECT_EQ(ReadText(options + ".unreadable"), damages[0]);
  // The defaults put in its place read again without a word.
  EXPECT_EQ(Wait(Start({"/Q", FProjects + "nothere.xlp"}, Environment())), 1);
  EXPECT_EQ(ReadText(FHome.Root() / "stderr.txt").find("settings file"), std::string::npos);
}

// A run killed while it saved the preferences left its temporary file: the next start
// removes it, and leaves those of a process that still runs.
TEST_F(OrvmainSignalTest, TheNextStartClearsTheTemporaryFilesOfAKilledRun) {
  const pid_t gone = ::fork();
  if (gone == 0)
    ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string stale = FProjects + "LarchOptions.xml.tmp-" + std::to_string(gone) + "-0";
  const std::string live = FProjects + "Other.xlp.tmp-" + std::to_string(::getpid()) + "-0";
  std::ofstream(stale) << "<LarchOptions";
  std::ofstream(live) << "x";
  const pid_t run = Start({"/Q", FProjects + "nothere.xlp"}, Environment());
  EXPECT_EQ(Wait(run), 1) << ReadText(FHome.Root() / "stderr.txt");
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
}

// A data comparison killed outright (no cancel, no clean-up of its own) leaves its result
// files; the next start knows them by the dead run's process id and removes them.
TEST_F(OrvmainSignalTest, TheNextStartClearsTheResultFilesOfAKilledDataComparison) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  for (auto* db : {&source, &target}) {
    db->Exec("create table t (id int primary key, v varchar(20))");
    db->Exec("insert into t select seq, concat('value ', seq) from seq_1_to_300000");
  }
  target.Exec("update t set v = 'changed' where id % 3 = 0");
  const std::string file =
      SaveProject("KillData", server, source.Name, target.Name, {.Type = TProjectType::ptDataCompare});
  auto result_files = [&] {
    std::vector<std::string> names;
    for (const std::string& name : LeftOver())
      if (name.find("DC_Larch_Tmp") != std::string::npos)
        names.push_back(name);
    return names;
  };
  const pid_t run = Start({"/Q:2", "/SP:" + server.Password, "/TP:" + server.Password, file}, Environment());
  for (int i = 0; i < 3000 && result_files().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ::kill(run, SIGKILL);
  EXPECT_EQ(Wait(run), 128 + SIGKILL);
  ASSERT_FALSE(result_files().empty()) << "the comparison wrote its result files before the kill\n"
                                       << ReadText(FHome.Root() / "stderr.txt");
  const pid_t next = Start({"/Q", FProjects + "nothere.xlp"}, Environment());
  EXPECT_EQ(Wait(next), 1) << ReadText(FHome.Root() / "stderr.txt");
  EXPECT_EQ(result_files(), std::vector<std::string>{});
}

// A project saved with its password is private to its owner, and its password is ciphered with
// the owner's own key: another local user gets no password from it, even from a copy.
TEST_F(OrvmainSignalTest, AnotherUserGetsNoPasswordFromASavedProject) {
  ORV_REQUIRE_MARIADB(server);
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to make a throwaway user";
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  const std::string user = "orvkey" + std::to_string(::getpid() % 100000);
  ASSERT_EQ(std::system(("useradd --no-create-home --shell /usr/sbin/nologin " + user).c_str()), 0);
  struct TDropUser {
    std::string Name;
    ~TDropUser() { (void)std::system(("userdel " + Name + " 2>/dev/null").c_str()); }
  } drop{user};
  // The owner's first save that stores a password makes the owner's key.
  const std::string key_file = FHome.Env()("XDG_CONFIG_HOME").value_or("") + "/orv/password.key";
  const std::string file = [&] {
    const char* was = std::getenv("XDG_CONFIG_HOME");
    const std::string before = was ? was : "";
    ::setenv("XDG_CONFIG_HOME", FHome.Env()("XDG_CONFIG_HOME")->c_str(), 1);
    Crypto::SetPasswordKeyText(std::nullopt);
    Crypto::SetCreateUserPasswordKey(true);
    const std::string saved = SaveProject("Private", server, source.Name, target.Name, {.StoredPassword = server.Password});
    Crypto::SetCreateUserPasswordKey(false);
    Crypto::SetPasswordKeyText(std::nullopt);
    if (was)
      ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    return saved;
  }();
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(key_file.c_str(), &st), 0) << "no key was made";
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The owner's run logs in with the stored password.
  const pid_t own = Start({"/Q", file}, Environment());
  EXPECT_EQ(Wait(own), 0) << ReadText(FHome.Root() / "stderr.txt");
  // The other user cannot read the project, and a copy handed over gives no password.
  const fs::path other = FHome.Root() / "other";
  fs::create_directories(other / "Documents");
  fs::copy_file(file, other / "copy.xlp");
  // The program runs from a copy the other user can reach: the build folder may sit in a
  // checkout that only its owner may enter.
  const fs::path program = other / "orvmain";
  fs::copy_file(ORV_ORVMAIN, program);
  fs::permissions(program, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                               fs::perms::others_read | fs::perms::others_exec);
  ASSERT_EQ(std::system(("chown -R " + user + " " + other.string() + " && chmod 0755 " +
                         FHome.Root().string()).c_str()), 0);
  // The folders down to the project are open to others, as a usual umask leaves them (not
  // this machine's, which may be 077): what keeps the other user out is the file's own mode.
  const std::string root = fs::path(FHome.Root()).lexically_normal().string();
  for (fs::path folder = fs::path(file).lexically_normal().parent_path();
       folder.string().size() > root.size() && folder.string().rfind(root, 0) == 0; folder = folder.parent_path())
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0) << folder;
  auto as_other = [&](const std::string& Project) {
    // The test's paths hold no single quote.
    const std::string command = "setpriv --reuid=" + user + " --regid=" + user +
                                " --init-groups env -i 'HOME=" + other.string() +
                                "' 'XDG_RUNTIME_DIR=" + other.string() + "' '" + program.string() +
                                "' /Q '" + Project + "' >>'" + (other / "out.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(as_other(file), 2) << ReadText(other / "out.txt");
  EXPECT_EQ(as_other((other / "copy.xlp").string()), 2) << ReadText(other / "out.txt");
  // Without the owner's key the stored value gives no password: the run stops before it logs in.
  const std::string said = ReadText(other / "out.txt");
  EXPECT_NE(said.find("a stored password was saved with a password key file, and there is none"), std::string::npos)
      << said;
  EXPECT_EQ(said.find(server.Password), std::string::npos);
}

} // namespace orv
