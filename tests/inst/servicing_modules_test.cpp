// The request's texts, the updater's command-line writer, the install-folder paths, the
// install record's naming and size rules, the log's place and entries, and the desktop entry.

#include "inst/install_record.h"
#include "inst/inst_logging.h"
#include "inst/inst_process.h"
#include "inst/inst_types.h"
#include "inst/shortcuts.h"
#include "inst/updater_launch.h"
#include "inst_test_folder.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <sys/file.h>

#include <fcntl.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <regex>

namespace orv::inst {
namespace {

// Only the two paths are set. Digest and size are left as the type's defaults, so a digest found
// later in the install record was not supplied here.
TOrvupdatePackageFile PackageEntry(std::string Source, std::string Target) {
  TOrvupdatePackageFile file;
  file.SourcePath = std::move(Source);
  file.TargetPath = std::move(Target);
  return file;
}

// Stands in for the process environment, so the tests neither depend on the real variables nor
// change them. The map is captured by value because the returned function outlives the argument.
platform::TEnvironment EnvOf(std::map<std::string, std::string> Values) {
  return [Values](const std::string& Name) -> std::optional<std::string> {
    auto it = Values.find(Name);
    // A variable set to an empty text is reported as unset, so callers see one kind of absence.
    if (it == Values.end() || it->second.empty())
      return std::nullopt;
    return it->second;
  };
}

TEST(ServicingRequest, TextsOfModeAndCaller) {
  // Numbers without a name of their own fall back to a default text: a mode reads as interactive
  // and a caller as unknown.
  EXPECT_EQ(UpdateModeToText(static_cast<TOrvupdateMode>(9)), "interactive");
  EXPECT_EQ(UpdateModeToText(TOrvupdateMode::oumCleanup), "cleanup");
  EXPECT_EQ(UpdateCallerToText(TOrvupdateCaller::oucWindowsUninstall), "uninstall");
  EXPECT_EQ(UpdateCallerToText(static_cast<TOrvupdateCaller>(-1)), "unknown");
  // Every value of both tables, as command lines, log names and log lines use them.
  const std::pair<TOrvupdateMode, const char*> modes[] = {
      {TOrvupdateMode::oumInteractive, "interactive"}, {TOrvupdateMode::oumInstall, "install"},
      {TOrvupdateMode::oumUpdate, "update"},           {TOrvupdateMode::oumUninstall, "uninstall"},
      {TOrvupdateMode::oumCleanup, "cleanup"}};
  for (const auto& [mode, text] : modes)
    EXPECT_EQ(UpdateModeToText(mode), text);
  const std::pair<TOrvupdateCaller, const char*> callers[] = {
      {TOrvupdateCaller::oucUnknown, "unknown"}, {TOrvupdateCaller::oucSetup, "setup"},
      {TOrvupdateCaller::oucLarch, "larch"},     {TOrvupdateCaller::oucWindowsUninstall, "uninstall"},
      {TOrvupdateCaller::oucCleanupCopy, "cleanup"}, {static_cast<TOrvupdateCaller>(5), "unknown"}};
  for (const auto& [caller, text] : callers)
    EXPECT_EQ(UpdateCallerToText(caller), text);
  // A reset request: interactive, unknown caller, empty texts, no parent, both flags off.
  TOrvupdateRequest request;
  // Each field checked below first gets a value other than its reset value, so one that
  // InitUpdateRequest passed over would show up.
  request.Mode = TOrvupdateMode::oumUpdate;
  request.Caller = TOrvupdateCaller::oucLarch;
  request.PackagePath = request.InstallPath = request.LogPath = request.SessionId = "x";
  request.ValidationError = "x";
  request.ParentPid = 7;
  request.Quiet = request.Restart = true;
  InitUpdateRequest(request);
  EXPECT_EQ(request.Mode, TOrvupdateMode::oumInteractive);
  EXPECT_EQ(request.Caller, TOrvupdateCaller::oucUnknown);
  // The joined text is empty only if all five texts are.
  EXPECT_EQ(request.PackagePath + request.InstallPath + request.LogPath + request.SessionId +
                request.ValidationError,
            "");
  EXPECT_EQ(request.ParentPid, 0u);
  EXPECT_FALSE(request.Quiet || request.Restart);
}

TEST(UpdaterLaunch, CommandLines) {
  TOrvupdateRequest uninstall;
  uninstall.Mode = TOrvupdateMode::oumUninstall;
  uninstall.Caller = TOrvupdateCaller::oucWindowsUninstall;
  uninstall.Quiet = true;
  // The program path is quoted even without a blank in it, unlike the arguments, which get quotes
  // when they need them.
  EXPECT_EQ(ComposeUpdaterCommandLine("/opt/orv/orvupdate", uninstall),
            "\"/opt/orv/orvupdate\" /uninstall /caller=uninstall /quiet");

  TOrvupdateRequest full;
  full.Mode = TOrvupdateMode::oumUpdate;
  full.Caller = TOrvupdateCaller::oucLarch;
  full.PackagePath = "/tmp/pkg";
  full.InstallPath = "/home/a b/orv";
  full.LogPath = "/l.log";
  full.SessionId = "s1";
  full.ParentPid = 42;
  full.Quiet = true;
  full.Restart = true;
  // The switches come in a fixed order. Where a value has a blank, the quotes go around the whole
  // switch and not just the value, so it is split back into one argument.
  EXPECT_EQ(ComposeUpdaterArguments(full), "/update /caller=larch /package=/tmp/pkg \"/installpath=/home/a b/orv\" "
                                           "/log=/l.log /session=s1 /parentpid=42 /quiet /restart");
  // Index 3 is the install path because the vector starts with the mode: /update, /caller,
  // /package, /installpath. The program itself is not part of it.
  EXPECT_EQ(ComposeUpdaterArgv(full)[3], "/installpath=/home/a b/orv") << "an argument vector needs no quotes";

  TOrvupdateRequest bare;
  bare.Mode = TOrvupdateMode::oumInstall;
  // Fields at their defaults are left out: an unknown caller, empty texts, a parent id of 0 and
  // flags that are off add no switch.
  EXPECT_EQ(ComposeUpdaterArguments(bare), "/install");
  EXPECT_EQ(UpdaterPathBeside("/opt/orv/orvmain"), "/opt/orv/orvupdate");
}

TEST(UpdaterLaunch, RunAndWaitGivesTheUpdatersOwnExitCodeOnly) {
  test::TTestFolder folder;
  TOrvupdateRequest request;
  request.Mode = TOrvupdateMode::oumInstall;
  // Starts at 0, which would read as success, so the checks show that a failed run overwrites it.
  // The failure value 4294967295 is the largest uint32_t, the same bits as -1.
  uint32_t code = 0;
  std::string error;
  const std::string missing = folder / "none/orvupdate";
  EXPECT_FALSE(RunUpdaterAndWait(missing, request, code, error));
  EXPECT_EQ(error, "Could not locate Orvupdate executable \"" + missing + "\".");
  EXPECT_EQ(code, 4294967295u);
  // A file that is there but cannot be run.
  const std::string plain = folder.Write("plain/orvupdate", "not a program");
  ::chmod(plain.c_str(), 0644);
  // The file is found this time but has no execute bit, so the message speaks of launching and no
  // longer of locating.
  EXPECT_FALSE(RunUpdaterAndWait(plain, request, code, error));
  EXPECT_EQ(error, "Failed launching Orvupdate \"" + plain + "\".");
  EXPECT_EQ(code, 4294967295u);

  // A run counts when the updater ends by itself, with whatever code: 21 is handed through and is
  // no error. In the last row the shell kills itself with a signal, so there is no exit code to
  // read and the call returns false.
  const struct {
    const char* Body;
    bool Ran;
    uint32_t Code;
    const char* Error;
  } cases[] = {
      {"exit 21", true, 21, ""},
      {"exit 0", true, 0, ""},
      {"kill -9 $$", false, 4294967295u, "Could not read the Orvupdate exit code."},
  };
  for (const auto& item : cases) {
    const std::string updater = folder.Write("bin/orvupdate", std::string("#!/bin/sh\n") + item.Body + "\n");
    ::chmod(updater.c_str(), 0755);
    // code and error still hold the values of the run before. The first row expects an empty error
    // right after a failed launch, so a completed run has to clear the old text.
    EXPECT_EQ(RunUpdaterAndWait(updater, request, code, error), item.Ran) << item.Body;
    EXPECT_EQ(code, item.Code) << item.Body;
    EXPECT_EQ(error, item.Error) << item.Body;
  }
}

// A caller that leaves its children to the system (SIGCHLD ignored) cannot wait for the
// updater's status: the run is told as a wait that did not complete, never as an outcome.
TEST(UpdaterLaunch, AWaitThatCannotCompleteIsToldNotTakenForAnExitCode) {
  test::TTestFolder folder;
  TOrvupdateRequest request;
  request.Mode = TOrvupdateMode::oumInstall;
  const std::string updater = folder.Write("bin/orvupdate", "#!/bin/sh\nexit 0\n");
  ::chmod(updater.c_str(), 0755);
  // before keeps the previous handling of SIGCHLD. The setting belongs to the whole process, and
  // later tests that wait for children would fail if it stayed ignored.
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &before), 0);
  uint32_t code = 0;
  std::string error;
  // The result is kept in a variable so that the signal handling can be put back before anything
  // is checked. With SIGCHLD ignored the system discards the child's status when it ends, and
  // waiting for it then reports an error although the script exited with 0.
  const bool ran = RunUpdaterAndWait(updater, request, code, error);
  ::sigaction(SIGCHLD, &before, nullptr);
  EXPECT_FALSE(ran);
  EXPECT_EQ(error, "Waiting for Orvupdate did not complete successfully.");
  EXPECT_EQ(code, 4294967295u);
}

// Comparison is case-sensitive and by whole components: "/Orv2/a" is not inside "/Orv" although
// the text begins the same. The folder is not inside itself, and an empty folder contains nothing.
// Dot components are resolved first, so "/Orv/../a" is judged as "/a".
TEST(InstallPaths, InsideFolderIsExactAndWholeComponents) {
  test::TTestFolder folder;
  struct TCase {
    std::string Path;
    std::string Folder;
    bool Inside;
  } cases[] = {
      {"/Orv/a", "/Orv/", true},     {"/Orv/a", "/orv", false},   {"/Orv", "/Orv", false},
      {"/Orv2/a", "/Orv", false},    {"/Orv/a", "", false},       {"/Orv/x/../a", "/Orv", true},
      {"/Orv/../a", "/Orv", false},  {"/a", "/", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path + " in " + c.Folder);
    EXPECT_EQ(IsPathInsideFolder(c.Path, c.Folder), c.Inside);
  }
  // A link into the folder counts where it points.
  std::filesystem::create_directories(folder / "real");
  std::filesystem::create_symlink(folder / "real", folder / "link");
  // Nothing named a was created: a path need not exist to be judged, as long as the link in front
  // of it can be resolved.
  EXPECT_TRUE(IsPathInsideFolder(folder / "link/a", folder / "real"));
  // Both the trailing slash and the link are gone from the normalized form, so two spellings of
  // one folder compare equal.
  EXPECT_EQ(NormalizeFolderPath(folder / "link/"), folder / "real");
  EXPECT_EQ(NormalizeFolderPath(" "), "");
}

TEST(InstallPaths, ExecutablesAreFilesWithAnExecuteBit) {
  test::TTestFolder folder;
  folder.Write("orvmain", "x");
  folder.Write("orvupdate", "x");
  folder.Write("notes.txt", "x");
  folder.Write("sub/tool", "x");
  ::chmod((folder / "orvmain").c_str(), 0755);
  ::chmod((folder / "orvupdate").c_str(), 0755);
  ::chmod((folder / "sub/tool").c_str(), 0755);
  // Just orvmain is left. notes.txt has no execute bit, and sub/tool lies in a sub-folder and is
  // not listed. orvupdate is left out by file name, since the updater path given here points to a
  // different folder.
  EXPECT_EQ(ListInstallExecutables(folder.Path(), "/elsewhere/orvupdate"), std::vector<std::string>{"orvmain"});
  TOrvupdateRunningProcess process;
  // A folder that does not exist is answered with "nothing running", not with an error.
  EXPECT_FALSE(FindRunningInstallProcess(folder / "missing", "", process));
}

// A running program counts for the install folder when it runs from that folder under one of
// its program names; the same name started from another folder does not hold this folder's
// files, and the updater's own name never counts.
TEST(InstallPaths, ARunningProgramCountsWhenItRunsFromTheFolder) {
  test::TTestFolder folder;
  std::filesystem::create_directories(folder / "orv");
  std::filesystem::create_directories(folder / "elsewhere");
  for (const char* path : {"orv/orvmain", "orv/orvupdate", "elsewhere/orvmain"})
    std::filesystem::copy_file("/bin/sleep", folder / path);
  // The copied sleep gets 30 seconds as its argument, so a process left behind by an aborted test
  // ends by itself. If exec fails, the child leaves through _exit and does not run on into the
  // rest of the test program.
  const auto start = [](const std::string& Program) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::execl(Program.c_str(), Program.c_str(), "30", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  };
  // The wait after the kill collects the ended child; without it a zombie entry would stay for as
  // long as the test program runs.
  const auto stop = [](pid_t Pid) {
    ::kill(Pid, SIGKILL);
    ::waitpid(Pid, nullptr, 0);
  };
  // Polls up to 40 times with 25 ms between, about one second in all. Directly after fork the
  // child is still the test program and could not be matched yet.
  const auto running = [&](TOrvupdateRunningProcess& Process) {
    // The program needs a moment to become the executable it was started as.
    for (int tick = 0; tick < 40; ++tick) {
      if (FindRunningInstallProcess(folder / "orv", folder / "orv/orvupdate", Process))
        return true;
      ::usleep(25000);
    }
    // Reached only after the full second, so a false answer means that no match turned up in that
    // time, not that the first look came too early.
    return false;
  };
  TOrvupdateRunningProcess process;
  // The two programs that must not count are started first and checked without the third.
  // Otherwise a match on orvmain would hide a wrong match on one of them.
  const pid_t other = start(folder / "elsewhere/orvmain");
  const pid_t updater = start(folder / "orv/orvupdate");
  EXPECT_FALSE(running(process)) << process.ImagePath << " " << process.ProcessId;
  const pid_t own = start(folder / "orv/orvmain");
  EXPECT_TRUE(running(process));
  // The result carries the bare program name, not the full path; the process id tells it from the
  // orvmain started elsewhere.
  EXPECT_EQ(process.ImagePath, "orvmain");
  EXPECT_EQ(process.ProcessId, static_cast<uint32_t>(own));
  for (pid_t pid : {other, updater, own})
    stop(pid);
}

// The key is built from the product code, or from the name when the code is blank, or from a fixed
// text when both are. Characters such as blanks, "/" and "!" are dropped, and the architecture is
// trimmed and put in lower case: "O R/V" with " Win64 " gives "ORV-win64". Without an architecture
// there is no dash either. The display name keeps its punctuation and adds "(64-bit)" for x64 and
// Win64.
TEST(InstallRecord, NamesAndSize) {
  struct TCase {
    const char* Code;
    const char* Name;
    const char* Version;
    const char* Arch;
    const char* Key;
    const char* Display;
  } cases[] = {
      {"ORVSU", "SQL Orv Summit", "7.3", "x64", "ORVSU-x64", "SQL Orv Summit 7.3 (64-bit)"},
      {"", "", "", "x86", "SQLLarch-x86", "SQL Orv"},
      {"O R/V", "", " 1 ", " Win64 ", "ORV-win64", "SQL Orv 1 (64-bit)"},
      {"", "Orv Prime!", "", "", "OrvPrime", "Orv Prime!"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Key);
    EXPECT_EQ(UninstallKeyName(c.Code, c.Name, c.Arch), c.Key);
    EXPECT_EQ(UninstallDisplayName(c.Name, c.Version, c.Arch), c.Display);
  }
  test::TTestFolder folder;
  EXPECT_EQ(EstimatedSizeKB(folder / "missing"), 0);
  EXPECT_EQ(EstimatedSizeKB(folder.Path()), 0);
  // One byte already counts as 1 KB, so the size is rounded up. With the 1024 bytes added below in
  // a sub-folder the sum is 1025, which gives 2.
  folder.Write("a", "1");
  EXPECT_EQ(EstimatedSizeKB(folder.Path()), 1);
  folder.Write("sub/b", std::string(1024, 'x'));
  EXPECT_EQ(EstimatedSizeKB(folder.Path()), 2);
  // An empty text stands for a refused path. Accepted ones come back with slashes, whichever
  // separator the manifest used.
  EXPECT_EQ(ResolveInstallFile(folder.Path(), "..\\x"), "");
  EXPECT_EQ(ResolveInstallFile(folder.Path(), "sub\\b"), folder / "sub/b");
}

TEST(InstallRecord, RegistrationWritesEntryValuesAndFileDigests) {
  test::TTestFolder folder;
  const std::string install = folder / "orv";
  folder.Write("orv/orvupdate", "u");
  folder.Write("orv/bin/orvmain", "m");
  TOrvupdatePackageManifest manifest;
  manifest.ProductCode = "ORVSU";
  manifest.ProductName = "SQL Orv Summit";
  manifest.PackageVersion = "7.3.5.11";
  manifest.DisplayVersion = "7.3";
  manifest.Architecture = "x64";
  // Written with a backslash on purpose: the icon path and the file list checked below must both
  // come out with slashes.
  manifest.MainExecutable = "bin\\orvmain";
  manifest.UpdaterExecutable = "orvupdate";
  manifest.Files = {PackageEntry("bin/orvmain", "bin\\orvmain"), PackageEntry("orvupdate", "orvupdate")};
  std::string key;
  std::string warning;
  // An assertion and not an expectation, because everything after it reads the record this call
  // writes into the install folder.
  ASSERT_TRUE(RegisterUninstallFromManifest(install, manifest, key, warning)) << warning;
  EXPECT_EQ(key, "ORVSU-x64");
  const auto json = nlohmann::json::parse(test::ReadText(install + "/orv-install.json"));
  EXPECT_EQ(json["DisplayName"], "SQL Orv Summit 7.3 (64-bit)");
  // The path is quoted and the switches are those ComposeUpdaterCommandLine gives for an uninstall
  // request. The quiet form differs only by the added /quiet.
  EXPECT_EQ(json["UninstallString"], "\"" + install + "/orvupdate\" /uninstall /caller=uninstall");
  EXPECT_EQ(json["QuietUninstallString"], "\"" + install + "/orvupdate\" /uninstall /caller=uninstall /quiet");
  EXPECT_EQ(json["DisplayIcon"], install + "/bin/orvmain");
  EXPECT_EQ(json["InstallLocation"], install);
  // Only the shape is checked, eight digits, so the test does not fail when the day changes while
  // it runs.
  EXPECT_TRUE(std::regex_match(json["InstallDate"].get<std::string>(), std::regex(R"(\d{8})")))
      << "today as yyyymmdd";
  EXPECT_EQ(json["NoModify"], 1);
  EXPECT_EQ(json["EstimatedSize"], 1);
  EXPECT_EQ(json["version"], "7.3.5.11");
  ASSERT_EQ(json["files"].size(), 2u);
  EXPECT_EQ(json["files"][0]["path"], "bin/orvmain");
  // The manifest entry carries no digest, so this one and the size of 1 are taken from the
  // installed file.
  EXPECT_EQ(json["files"][0]["sha256"], "62c66a7a5dd70c3146618063c344e531e6d4b59e379808443ce962b3abd63c5a");
  EXPECT_EQ(json["files"][0]["size"], 1);

  // No folder, or no updater in it: nothing is registered and the warning says which.
  EXPECT_FALSE(RegisterUninstallFromManifest(" ", manifest, key, warning));
  EXPECT_EQ(warning, "An install path is required for uninstall registration.");
  // A copy with one field changed, so the missing updater is the only reason left for the refusal.
  TOrvupdatePackageManifest no_updater = manifest;
  no_updater.UpdaterExecutable = "gone";
  EXPECT_FALSE(RegisterUninstallFromManifest(install, no_updater, key, warning));
  EXPECT_EQ(warning, "The installed Orvupdate executable was not found for uninstall registration.");

  TInstallRecord record;
  EXPECT_FALSE(ReadInstallRecord(folder / "none", record, warning));
  EXPECT_EQ(warning, "The install record \"" + (folder / "none/orv-install.json") +
                         "\" could not be read: " + std::strerror(ENOENT) + ".")
      << "the system's reason is told";
  ASSERT_TRUE(ReadInstallRecord(install, record, warning)) << warning;
  EXPECT_EQ(record.Files.size(), 2u);
  // One path that leaves the install folder is enough to refuse the whole record. Callers then get
  // no file list at all, and the warning names the record.
  folder.Write("orv/orv-install.json", R"({"files":[{"path":"../etc/passwd"}]})");
  EXPECT_FALSE(ReadInstallRecord(install, record, warning));
  EXPECT_NE(warning.find(install + "/orv-install.json"), std::string::npos) << warning;

  // The manifest still names the updater, but the file is gone. Registration looks on disk, so the
  // uninstall command it writes never points to a program that was absent at that moment.
  std::filesystem::remove(install + "/orvupdate");
  EXPECT_FALSE(RegisterUninstallFromManifest(install, manifest, key, warning));
  EXPECT_EQ(warning, "The installed Orvupdate executable was not found for uninstall registration.");
}

// The first source that applies wins: XDG_STATE_HOME, then /var/log for root, then .local/state
// under HOME, then TMPDIR, and last the updater's own folder. The first row is also run as root,
// which shows that the variable comes before /var/log. A trailing slash is removed, so "/s/" gives
// "/s".
TEST(ServicingLog, RootFolderInOrderOfChoice) {
  struct TCase {
    const char* Name;
    std::map<std::string, std::string> Env;
    bool Root;
    const char* Expected;
  } cases[] = {
      {"state home", {{"XDG_STATE_HOME", "/s/"}, {"HOME", "/h"}}, true, "/s"},
      {"root", {{"HOME", "/root"}}, true, "/var/log"},
      {"user", {{"HOME", "/h"}, {"TMPDIR", "/t"}}, false, "/h/.local/state"},
      {"temp", {{"TMPDIR", "/t"}}, false, "/t"},
      {"own folder", {}, false, "/opt/orv"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(LogRootFolder("/opt/orv/orvupdate", EnvOf(c.Env), c.Root), c.Expected);
  }
  TOrvupdateRequest request;
  request.Mode = TOrvupdateMode::oumUninstall;
  EXPECT_EQ(DefaultLogPath(request, "/s/"), "/s/SQL Larch/Logs/orvupdate-uninstall.log");
  // A path set in the request wins over the root folder and the name made from the mode.
  request.LogPath = "/given/x.log";
  EXPECT_EQ(DefaultLogPath(request, "/s"), "/given/x.log");
}

TEST(ServicingLog, EntriesAppendAndNeverFollowALink) {
  test::TTestFolder folder;
  const auto env = EnvOf({{"XDG_STATE_HOME", folder / "state"}});
  TOrvupdateRequest request;
  request.Mode = TOrvupdateMode::oumInstall;
  std::string path;
  // The folders do not exist yet; the first entry creates them along with the file. path is filled
  // by the call and tells where the entry went.
  AppendLogLine(request, "", "first\r\nline two", env, false, path);
  AppendLogLine(request, "", "second", env, false, path);
  EXPECT_EQ(path, folder / "state/SQL Larch/Logs/orvupdate-install.log");
  const std::string text = test::ReadText(path);
  // Two timestamps of 19 characters, 28 for the first entry's remainder and 19 for the second's
  // make 85. An assertion, because the substr calls below throw if the text is shorter than their
  // start.
  ASSERT_EQ(text.size(), 19 + 28 + 19 + 19) << text;
  // The line break inside the text is kept as it is, and the second line gets no timestamp or mode
  // of its own. The count of 28 is 11 for " [INSTALL] ", 5 + 2 + 8 for the text and 2 for the
  // closing line break.
  EXPECT_EQ(text.substr(19, 28), " [INSTALL] first\r\nline two\r\n");
  EXPECT_TRUE(std::regex_match(text.substr(0, 19), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")))
      << "the local time as yyyy-mm-dd hh:nn:ss: " << text.substr(0, 19);
  EXPECT_EQ(text.substr(19 + 28 + 19), " [INSTALL] second\r\n");
  struct stat info {};
  ASSERT_EQ(::stat((folder / "state/SQL Larch").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u) << "the log folders are private";

  // A link planted at the log's name leaves its target untouched and the entry lost.
  const std::string victim = folder.Write("victim", "keep");
  std::filesystem::create_symlink(victim, folder / "planted.log");
  request.LogPath = folder / "planted.log";
  AppendLogLine(request, "", "entry", env, false, path);
  EXPECT_EQ(test::ReadText(victim), "keep");
  // victim is a regular file, so no folder can be made below it. The call has to come back
  // quietly, since a log that cannot be written must not end a servicing run.
  request.LogPath = folder / "victim/cannot/be.log";
  AppendLogLine(request, "", "entry", env, false, path);
  EXPECT_FALSE(std::filesystem::exists(folder / "victim/cannot"));

  // While another writer holds the file its entry is the one written; this one is lost, and
  // the run goes on.
  request.LogPath = folder / "held.log";
  // Creates the file first, so that there is something to open and lock.
  AppendLogLine(request, "", "before", env, false, path);
  const std::string before = test::ReadText(path);
  // A flock lock belongs to the opened file and not to the process. This second open therefore
  // shuts out the log writer even though both run in the same program.
  const int holder = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  // The lock is released only after this call returns, on the same thread, so a writer that waited
  // for it without limit would hang here.
  AppendLogLine(request, "", "while held", env, false, path);
  ::flock(holder, LOCK_UN);
  ::close(holder);
  EXPECT_EQ(test::ReadText(path), before);
  // Nothing from the failed attempt lingers: the next entry is written as soon as the lock is
  // free.
  AppendLogLine(request, "", "after", env, false, path);
  EXPECT_NE(test::ReadText(path).find(" [INSTALL] after\r\n"), std::string::npos);
}

// A log path given relative is made absolute against the current folder.
TEST(ServicingLog, AGivenLogPathIsMadeAbsolute) {
  TOrvupdateRequest request;
  request.Mode = TOrvupdateMode::oumUpdate;
  request.LogPath = "logs/run.log";
  // Built from the real current folder, so the test does not depend on where it is started.
  const std::string expected = std::filesystem::current_path().string() + "/logs/run.log";
  EXPECT_EQ(DefaultLogPath(request, "/s"), expected);
  // ResolveLogPath handles a given path in the same way and needs no environment for it. Once the
  // path is cleared below, the environment decides the root again and the mode gives the file
  // name.
  EXPECT_EQ(ResolveLogPath(request, "/opt/orv/orvupdate", EnvOf({}), false), expected);
  request.LogPath.clear();
  EXPECT_EQ(ResolveLogPath(request, "/opt/orv/orvupdate", EnvOf({{"XDG_STATE_HOME", "/st"}}), false),
            "/st/SQL Larch/Logs/orvupdate-update.log");
}

TEST(DesktopEntry, NamesFoldersAndExecutable) {
  // The flag chooses the file name, so the entries of a 64-bit and another install can lie side by
  // side in one folder.
  EXPECT_EQ(ShortcutFileName("/a", true), "/a/sql-orv-summit-64bit.desktop");
  EXPECT_EQ(ShortcutFileName("/a", false), "/a/sql-orv-summit.desktop");
  // An install under /opt goes to the system-wide folder even though XDG_DATA_HOME is set. For
  // other places the variable comes first and HOME second.
  EXPECT_EQ(ApplicationsFolder("/opt/orv/", EnvOf({{"XDG_DATA_HOME", "/d"}})), "/usr/share/applications");
  EXPECT_EQ(ApplicationsFolder("/x", EnvOf({{"XDG_DATA_HOME", "/d"}})), "/d/applications");
  EXPECT_EQ(ApplicationsFolder("/x", EnvOf({{"HOME", "/h"}})), "/h/.local/share/applications");

  // The launch executable comes first and the main one stands in when it is blank. A value that is
  // present but invalid is an error and is not replaced by the main one; the message quotes it as
  // written. "X64" sets Is64 too, so case does not matter.
  struct TCase {
    const char* Arch;
    const char* Launch;
    const char* Main;
    bool Ok;
    bool Is64;
    const char* Error;
  } cases[] = {
      {"X64", "orvmain", "", true, true, ""},
      {"win64", "", " orvmain ", true, false, ""},
      {"x64", "..\\other", "", false, true, "Package executable path \"..\\other\" is invalid."},
      {"x64", " ", "", false, true, "Package manifest does not declare a launch or main executable."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Arch);
    TOrvupdatePackageManifest manifest;
    manifest.Architecture = c.Arch;
    manifest.LaunchExecutable = c.Launch;
    manifest.MainExecutable = c.Main;
    std::string executable;
    std::string error;
    // Starts as false, so the two refused rows, which expect true, show that the flag is set even
    // when no executable is resolved.
    bool is_64 = false;
    EXPECT_EQ(ResolveLaunchExecutable("/opt/orv", manifest, executable, error, is_64), c.Ok);
    EXPECT_EQ(is_64, c.Is64);
    EXPECT_EQ(error, c.Error);
    if (c.Ok) {
      // The second row gave " orvmain " with blanks around it; they are trimmed before the path is
      // joined.
      EXPECT_EQ(executable, "/opt/orv/orvmain");
    }
  }
}

// A program reached through a link that leaves the install folder gets no entry; an entry that
// cannot be written is named with the system's reason.
TEST(DesktopEntry, RefusalsNameTheProgramOrTheEntry) {
  test::TTestFolder folder;
  const std::string install = folder / "orv";
  folder.Write("orv/orvmain", "m");
  folder.Write("elsewhere/orvmain", "other");
  // The link lies inside the install folder and points out of it. "out/orvmain" passes the rule
  // for relative paths, so it can be refused only after links are resolved.
  std::filesystem::create_directory_symlink(folder / "elsewhere", install + "/out");
  TOrvupdatePackageManifest manifest;
  manifest.Architecture = "x64";
  manifest.LaunchExecutable = "out/orvmain";
  std::string executable;
  std::string error;
  bool is_64 = false;
  EXPECT_FALSE(ResolveLaunchExecutable(install, manifest, executable, error, is_64));
  EXPECT_EQ(error, "Package executable path \"out/orvmain\" resolves outside the install folder.");

  // The parent of this folder is a regular file, so it can neither exist nor be created, whatever
  // rights the test runs with.
  const std::string blocked = folder.Write("plain-file", "x") + "/applications";
  std::string shortcut;
  EXPECT_FALSE(CreateStartMenuShortcut(install + "/orvmain", true, "", blocked, shortcut, error));
  // rfind with position 0 tests whether the text starts with this prefix. The system's reason
  // after it is left open.
  EXPECT_EQ(error.rfind("Failed creating shortcut \"" + blocked + "/sql-orv-summit-64bit.desktop\": ", 0), 0u) << error;
  EXPECT_FALSE(std::filesystem::exists(blocked));

  // Neither XDG_DATA_HOME nor HOME: no applications folder, no entry, and removal has nothing to do.
  const std::string none = ApplicationsFolder(install, EnvOf({}));
  EXPECT_EQ(none, "");
  EXPECT_FALSE(CreateStartMenuShortcut(install + "/orvmain", true, "", none, shortcut, error));
  EXPECT_EQ(error, "The applications folder is not available.");
  // Starts at -1, so the 0 expected below has to be written by the call. Having nothing to remove
  // counts as success.
  int removed = -1;
  EXPECT_TRUE(RemoveInstallShortcuts(install, EnvOf({}), removed, error));
  EXPECT_EQ(removed, 0);
}

TEST(DesktopEntry, WrittenReadBackAndRemovedWithItsFolder) {
  test::TTestFolder folder;
  // Blanks, quotes and a dollar sign are the characters an Exec line has to quote or escape.
  // Reading the entry back below proves that writer and reader agree on it.
  const std::string install = folder / "my \"orv\" $x";
  const std::string target = folder.Write("my \"orv\" $x/orvmain", "m");
  const auto env = EnvOf({{"XDG_DATA_HOME", folder / "data"}});
  TOrvupdatePackageManifest manifest;
  manifest.Architecture = "x64";
  manifest.LaunchExecutable = "orvmain";
  // The icon is named in the manifest but never written to disk, so the Icon line checked below
  // follows from the package's file list.
  manifest.Files = {PackageEntry("icons/orvmain.svg", "icons/orvmain.svg")};
  std::string shortcut;
  std::string error;
  ASSERT_TRUE(RefreshShortcutFromManifest(install, manifest, env, shortcut, error)) << error;
  EXPECT_EQ(shortcut, folder / "data/applications/sql-orv-summit-64bit.desktop");
  const std::string text = test::ReadText(shortcut);
  EXPECT_NE(text.find("Name=SQL Orv Summit (64-bit)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Comment=SQL Server + Oracle + MySQL Compare and View tool\n"), std::string::npos);
  EXPECT_NE(text.find("Icon=" + install + "/icons/orvmain.svg\n"), std::string::npos) << text;
  std::string read;
  ASSERT_TRUE(ReadShortcutTarget(shortcut, read));
  EXPECT_EQ(read, target) << "the quoted Exec reads back as the program";
  ASSERT_TRUE(RefreshShortcutFromManifest(install, manifest, env, shortcut, error)) << "a second refresh overwrites";
  // The program must exist before an entry for it is written, or the menu would offer something
  // that cannot start.
  EXPECT_FALSE(CreateStartMenuShortcut(install + "/gone", true, "", folder / "data/applications", shortcut, error));
  EXPECT_EQ(error, "Shortcut target \"" + install + "/gone\" was not found.");

  // A user's own entry in a sub-folder pointing into the install goes too, with its folder;
  // entries that point elsewhere or cannot be read stay.
  folder.Write("data/applications/mine/sub/own.desktop", DesktopEntryText(target, false, "orvmain"));
  folder.Write("data/applications/other.desktop", "[Desktop Entry]\nExec=/usr/bin/true\n");
  folder.Write("data/applications/broken.desktop", "garbage");
  // The folder named here is the install path with a 2 added. Comparing by text prefix alone would
  // take it for part of this install.
  folder.Write("data/applications/prefix.desktop", "[Desktop Entry]\nExec=\"" + install + "2/orvmain\"\n");
  int removed = 0;
  ASSERT_TRUE(RemoveInstallShortcuts(install, env, removed, error)) << error;
  // The two are the entry written by the refresh and the user's own one.
  EXPECT_EQ(removed, 2);
  // Both sub and mine are left empty by the removal and go with the entry. The applications folder
  // itself stays, as the last check shows.
  EXPECT_FALSE(std::filesystem::exists(folder / "data/applications/mine"));
  EXPECT_TRUE(std::filesystem::exists(folder / "data/applications/other.desktop"));
  EXPECT_TRUE(std::filesystem::exists(folder / "data/applications/broken.desktop"));
  EXPECT_TRUE(std::filesystem::exists(folder / "data/applications/prefix.desktop"));
  EXPECT_TRUE(std::filesystem::exists(folder / "data/applications"));
}

} // namespace
} // namespace orv::inst
