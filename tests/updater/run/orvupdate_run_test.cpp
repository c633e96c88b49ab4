// The built orvupdate on packages that the tests write, with a temporary prefix and its own
// XDG_DATA_HOME, XDG_STATE_HOME, HOME and TMPDIR: install, update with the hand-off copy,
// refusals, uninstall with the cleanup copy.

#include "inst/install_record.h"
#include "inst_test_folder.h"
#include "support/file_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zip.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace orv::test {
namespace {

namespace fs = std::filesystem;

// What one finished child left behind. Code stays -1 when the program could not be started or was
// ended by a signal, so neither case can pass for an exit code that a test expects.
struct TRunResult {
  int Code = -1;
  std::string Out;
  std::string Err;
};

/// One file of a test package: its target, its bytes, its kind.
struct TPackageFile {
  // Path below the install folder. Package() keeps just its file name for the payload, so
  // "share/readme.txt" is stored as "bin/readme.txt", and two targets of one package must not
  // share a file name, or the second would overwrite the first.
  std::string Target;
  std::string Content;
  // Written into the manifest entry as it stands. The umask test expects mode 0644 for "support"
  // files and 0755 for the "app" and "updater" ones, so a script that must run cannot keep this
  // default.
  std::string Kind = "support";
};

// GoogleTest builds a new fixture for each test, so every test starts with its own root folder,
// without an install and without logs. Members are initialized in the order they are declared, and
// that order matters here.
class OrvupdateRun : public ::testing::Test {
protected:
  // The updater runs with the usual umask unless a test says otherwise: some tests hand the
  // install to another user.
  TUmask FUmask{022};
  // Declared after FUmask, so that the umask is already set when the folder object is constructed,
  // and before FPrefix, whose initializer reads it.
  TTestFolder FRoot;
  // Neither this folder nor its parent "opt" is made by SetUp: the install has to create both. A
  // test that needs something in the way there creates it first.
  std::string FPrefix = FRoot / "opt/orv";
  // The path comes from a macro that the build must define. Runs through it act from outside the
  // install folder; tests of the hand-off and of the cleanup copy start the installed updater
  // below FPrefix instead.
  std::string FUpdater = ORV_ORVUPDATE;

  // Makes the folders that Environment() names, so the child finds them in place. "state" begins
  // empty, which lets a test prove that nothing was logged by checking that it is still empty.
  void SetUp() override {
    for (const char* folder : {"data", "state", "tmp", "home"})
      fs::create_directories(FRoot / folder);
  }

  // The child's whole environment. Nothing is inherited from the test process, so the updater
  // cannot pick up the data, state or home folder of the user who runs the tests.
  std::vector<std::string> Environment() const {
    return {"PATH=/usr/bin:/bin", "HOME=" + (FRoot / "home"), "XDG_DATA_HOME=" + (FRoot / "data"),
            "XDG_STATE_HOME=" + (FRoot / "state"), "TMPDIR=" + (FRoot / "tmp")};
  }

  // Starts a program without waiting for it and returns its process id, or -1 when it cannot be
  // started. The caller has to reap it with waitpid. Program must be a path, because posix_spawn
  // does not search PATH. Output goes to files rather than pipes, so a child that writes a lot
  // cannot block on a reader.
  pid_t Start(const std::string& Program, const std::vector<std::string>& Args, const std::string& Out,
              const std::string& Err) const {
    // posix_spawn wants pointers to writable text, so the arguments are copied first. argv points
    // into these strings, which must therefore not be added to or destroyed before the spawn. The
    // program itself is argv[0].
    std::vector<std::string> argv_text{Program};
    argv_text.insert(argv_text.end(), Args.begin(), Args.end());
    std::vector<char*> argv;
    for (std::string& arg : argv_text)
      argv.push_back(arg.data());
    // The argument list and the environment list each end with a null pointer; without it the call
    // would read past the vector.
    argv.push_back(nullptr);
    std::vector<std::string> env_text = Environment();
    std::vector<char*> env;
    for (std::string& item : env_text)
      env.push_back(item.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The files are opened in the child before the program starts, so this still happens as root
    // in the tests that then change user through setpriv. O_TRUNC drops the output of an earlier
    // run that used the same file.
    posix_spawn_file_actions_addopen(&actions, 1, Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, so 0 is the one value that
    // means success.
    const int result = posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
  }

  // Runs a program to its end and collects what it printed. It waits for the direct child alone: a
  // hand-off or cleanup copy started by that child may still be working on return, and tests then
  // poll with WaitFor(). The two output files are shared by all calls, so runs must follow one
  // another.
  TRunResult Run(const std::string& Program, const std::vector<std::string>& Args) const {
    TRunResult result;
    const std::string out = FRoot / "run.out";
    const std::string err = FRoot / "run.err";
    const pid_t pid = Start(Program, Args, out, err);
    if (pid < 0)
      return result;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // WEXITSTATUS has a meaning only after a normal exit, so a crash or a kill is reported as -1.
    result.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.Out = ReadText(out);
    result.Err = ReadText(err);
    return result;
  }

  /// Writes a package below Name: the manifest with each file's digest and size, and the
  /// payload. Edit changes the manifest before it is written.
  std::string Package(const std::string& Name, const std::vector<TPackageFile>& Files,
                      const std::function<void(nlohmann::ordered_json&)>& Edit = {}) const {
    // An existing folder of this name is not emptied first, so a second package under the same
    // name in one test would keep payload files of the first.
    const std::string root = FRoot / Name;
    // A manifest that is accepted as it stands when the files come from Release(): main_executable
    // and updater_executable name two of its targets. Tests of a refusal start from here and spoil
    // a single thing, so that the refusal has one cause.
    nlohmann::ordered_json manifest{{"format_version", 1},       {"package_id", "orv-test"},
                                    {"package_version", "7.3.5.11"}, {"display_version", "7.3"},
                                    {"product_code", "ORVSU"},   {"product_name", "SQL Orv Summit"},
                                    {"architecture", "x64"},     {"payload_root", "payload"},
                                    {"main_executable", "orvmain-run"}, {"updater_executable", "orvupdate"},
                                    {"allow_inplace_update", true}};
    nlohmann::ordered_json files = nlohmann::ordered_json::array();
    for (const TPackageFile& file : Files) {
      const std::string source = "bin/" + fs::path(file.Target).filename().string();
      FRoot.Write(Name + "/payload/" + source, file.Content);
      std::string digest;
      int64_t size = 0;
      // Digest and size are taken from the file just written, so an unedited manifest matches its
      // payload. They are not computed again after Edit, which is how a test gets a mismatch.
      inst::FileDigest(root + "/payload/" + source, digest, size);
      files.push_back({{"source", source}, {"target", file.Target}, {"kind", file.Kind}, {"sha256", digest},
                       {"size", size}});
    }
    // The list is put in before Edit runs, so that Edit can reach an entry by its index, which
    // follows the order of Files. Messages of the updater count from 1: index 2 is "Manifest file
    // entry 3".
    manifest["files"] = files;
    if (Edit)
      Edit(manifest);
    FRoot.Write(Name + "/orvupdate-package.json", manifest.dump(2));
    return root;
  }

  // The three files of an ordinary package. Their order is relied upon: tests edit index 0 as the
  // updater, 1 as orvmain-run and 2 as the readme. The updater holds the bytes of the real
  // program, so the installed one can be run; orvmain-run is plain text that merely tells which
  // version is in place.
  std::vector<TPackageFile> Release(const std::string& Main) const {
    return {{"orvupdate", ReadText(FUpdater), "updater"}, {"orvmain-run", Main, "app"},
            {"share/readme.txt", "read me", "support"}};
  }

  // Installs from outside the folder, with /quiet. The argument is a path and may also name a ZIP
  // archive or some other file, which the archive test uses. Called twice in one test, it installs
  // over the first install.
  TRunResult Install(const std::string& Package) const {
    return Run(FUpdater, {"/install", "/package=" + Package, "/installpath=" + FPrefix, "/quiet"});
  }

  // Each mode has its own log, and later runs are added to the end, so a match may stem from an
  // earlier run of the same mode in the same test. Some tests call this before the mode has run
  // and count on an empty text.
  std::string Log(const std::string& Mode) const { return ReadText(FRoot / ("state/SQL Larch/Logs/orvupdate-" + Mode + ".log")); }
  std::string DesktopEntry() const { return FRoot / "data/applications/sql-orv-summit-64bit.desktop"; }

  /// Waits until Done holds, up to 45 s (a copy may wait 30 s for its parent).
  static bool WaitFor(const std::function<bool()>& Done) {
    // 450 rounds of 100 ms make the 45 s. The condition is tested before each sleep, so a state
    // that already holds costs no time.
    for (int tick = 0; tick < 450; ++tick) {
      if (Done())
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // One last look after the final sleep, so that a change during those 100 ms still counts.
    return Done();
  }

  /// Every file below Folder with its bytes.
  static std::map<std::string, std::string> Contents(const std::string& Folder) {
    // The keys are paths relative to Folder, and two snapshots compare equal when the same files
    // hold the same bytes. Empty folders and changed permissions do not show in it.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(Folder))
      if (entry.is_regular_file())
        files[fs::relative(entry.path(), Folder).string()] = ReadText(entry.path().string());
    return files;
  }

  /// The package folder Folder as a ZIP archive, each entry named as Name makes it.
  static void WriteZip(const std::string& Folder, const std::string& Zip,
                       const std::function<std::string(const std::string&)>& Name = {}) {
    int error = 0;
    // ZIP_TRUNCATE discards an archive already at that path instead of adding to it. The ASSERT
    // macros in this helper return from the helper only; the calling test goes on and fails again
    // on what it checks next.
    zip_t* archive = zip_open(Zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& entry : fs::recursive_directory_iterator(Folder)) {
      if (!entry.is_regular_file())
        continue;
      const std::string relative = fs::relative(entry.path(), Folder).string();
      // Start 0 and length -1 take the whole file. libzip reads it when the archive is closed, not
      // here, so the package folder must still be in place at zip_close.
      zip_source_t* source = zip_source_file(archive, entry.path().c_str(), 0, -1);
      ASSERT_NE(source, nullptr);
      // Once added, the source belongs to the archive and must not be freed here. Name can give
      // the entry a path that no folder walk would produce, such as "../../orvmain-run".
      ASSERT_GE(zip_file_add(archive, (Name ? Name(relative) : relative).c_str(), source, ZIP_FL_OVERWRITE), 0);
    }
    // The archive is written at this point, so an unreadable source or a failed write shows up
    // here and not in the loop.
    ASSERT_EQ(zip_close(archive), 0);
  }

  // Looks at the direct children of Folder only. rfind(Prefix, 0) can match at position 0 alone,
  // so it is a test for "begins with".
  bool FoldersLeftIn(const std::string& Folder, const std::string& Prefix) const {
    for (const auto& entry : fs::directory_iterator(Folder))
      if (entry.path().filename().string().rfind(Prefix, 0) == 0)
        return true;
    return false;
  }

  // Tells whether a temporary copy of the updater still has its folder. Tests wait for this to
  // turn false before they end, since a copy outlives the run that started it. It throws when
  // "tmp" is not a folder, so the test that puts a file there must not call it.
  bool HelperFoldersLeft() const {
    for (const auto& entry : fs::directory_iterator(FRoot / "tmp"))
      if (entry.path().filename().string().rfind("sql-larch-orvupdate-", 0) == 0)
        return true;
    return false;
  }
};

// The order of the switches counts: /quiet takes effect only when it stands before the switch that
// is refused. With "/quiet /bogus" the reason comes alone, with "/bogus /quiet" the usage follows
// it. Both end with code 2.
TEST_F(OrvupdateRun, RefusedCommandLinesLeaveNoLog) {
  TRunResult quiet = Run(FUpdater, {"/quiet", "/bogus"});
  EXPECT_EQ(quiet.Code, 2);
  EXPECT_EQ(quiet.Out, "");
  EXPECT_EQ(quiet.Err, "Unsupported switch \"bogus\".\n") << "quiet drops the usage, not the reason";
  TRunResult loud = Run(FUpdater, {"/bogus", "/quiet"});
  EXPECT_EQ(loud.Code, 2);
  EXPECT_EQ(loud.Err, "Unsupported switch \"bogus\".\n\nSupported modes:\n"
                      "  /install /package=<path> /installpath=<path> [/caller=setup] [/log=<path>] [/quiet]\n"
                      "  /update /package=<path> [/caller=larch] [/restart] [/installpath=<path>] [/log=<path>] [/quiet]\n"
                      "  /uninstall [/caller=uninstall] [/log=<path>] [/quiet]\n"
                      "  /cleanup /installpath=<path> /parentpid=<pid> [/caller=cleanup] [/log=<path>] [/quiet]\n")
      << "the reason, an empty line and the whole usage";
  // No arguments at all is a request for the usage, not a mistake: code 0, and the text goes to
  // standard output.
  TRunResult none = Run(FUpdater, {});
  EXPECT_EQ(none.Code, 0);
  EXPECT_EQ(none.Out.rfind("SQL Larch Update\n", 0), 0u) << none.Out;
  EXPECT_TRUE(fs::is_empty(FRoot / "state"));
}

// The usage and the version are asked for as every other program is asked for them, and are
// printed on standard output with nothing logged; the usage wins over anything beside it.
TEST_F(OrvupdateRun, HelpAndVersionArePrintedNotRefused) {
  // Starts is compared with the beginning of the output only, so the list of modes can grow
  // without a change here.
  struct TCase {
    std::vector<std::string> Args;
    std::string Starts;
  };
  // The "/install /HELP" case covers two rules at once: switches are matched without regard to
  // case, and the usage is printed although /install lacks its package and path.
  const TCase cases[] = {
      {{"--help"}, "SQL Larch Update\n\nSupported modes:\n"},
      {{"/?"}, "SQL Larch Update\n\nSupported modes:\n"},
      {{"-h"}, "SQL Larch Update\n\nSupported modes:\n"},
      {{"/install", "/HELP"}, "SQL Larch Update\n\nSupported modes:\n"},
      {{"--version"}, "SQL Larch Update " ORV_PROGRAM_VERSION "\n"},
      {{"/version"}, "SQL Larch Update " ORV_PROGRAM_VERSION "\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args.back());
    const TRunResult run = Run(FUpdater, c.Args);
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind(c.Starts, 0), 0u) << run.Out;
    EXPECT_EQ(run.Err, "");
  }
  EXPECT_TRUE(fs::is_empty(FRoot / "state"));
}

// The plain install from end to end. Later tests build on this state, so when many of them fail
// together, this is the one to read first.
TEST_F(OrvupdateRun, InstallWritesFilesRecordDesktopEntryAndLog) {
  const TRunResult run = Install(Package("v1", Release("main v1")));
  ASSERT_EQ(run.Code, 0) << Log("install");
  EXPECT_EQ(ReadText(FPrefix + "/orvmain-run"), "main v1");
  EXPECT_EQ(ReadText(FPrefix + "/share/readme.txt"), "read me");
  // The payload's updater was written as an ordinary file; the install has to make it executable,
  // or the uninstall command in the record could not run.
  EXPECT_EQ(fs::status(FPrefix + "/orvupdate").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  const auto record = nlohmann::json::parse(ReadText(FPrefix + "/orv-install.json"));
  ASSERT_EQ(record["files"].size(), 3u);
  std::string digest;
  int64_t size = 0;
  // The digest is computed from the installed file, so the record is checked against what is on
  // disk and not against the manifest.
  inst::FileDigest(FPrefix + "/orvmain-run", digest, size);
  // The record lists files in the order of the manifest, which puts orvmain-run at index 1. Its
  // size is 7 because "main v1" is seven bytes long.
  EXPECT_EQ(record["files"][1]["path"], "orvmain-run");
  EXPECT_EQ(record["files"][1]["sha256"], digest);
  EXPECT_EQ(record["files"][1]["size"], 7);
  // The program path is quoted inside the command, so that a prefix with a space in it stays one
  // word.
  EXPECT_EQ(record["UninstallString"], "\"" + FPrefix + "/orvupdate\" /uninstall /caller=uninstall");
  EXPECT_NE(ReadText(DesktopEntry()).find("Exec=\"" + FPrefix + "/orvmain-run\"\n"), std::string::npos);
  // The log ends its lines with CR LF, while the same messages on standard error end with LF
  // alone. Expectations for the two therefore differ in their line ends.
  EXPECT_NE(Log("install").find("[INSTALL] Orvupdate package apply completed.\r\n"), std::string::npos) << Log("install");
  // The report of a completed apply: the plan, the counts, the shortcut, the uninstall entry and
  // the restart, one line each; the installer's run has no parent and skips nothing.
  const std::string report = Log("install");
  for (const std::string& line : std::vector<std::string>{"Mode: install\r\n", "Install Path: " + FPrefix + "\r\n", "Package Root: ",
                                 "Manifest: ", "Copied Files: 3\r\n", "Shortcut Refreshed: " + DesktopEntry() + "\r\n",
                                 "Uninstall Registration: ", "Restart Requested: no"})
    EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
  EXPECT_EQ(report.find("Skipped Files"), std::string::npos) << report;
  EXPECT_EQ(report.find("Waited For Parent"), std::string::npos) << report;
}

// A shortcut or an uninstall record that cannot be written is a warning of an install that
// otherwise completed: the files are in place and the exit code stays 0.
TEST_F(OrvupdateRun, AShortcutOrRecordThatCannotBeWrittenIsAWarningOfTheInstall) {
  // A file where the applications folder belongs, and a folder where the record belongs.
  FRoot.Write("data/applications", "not a folder");
  // A folder at the record's own path makes the final write of the record fail, while the files of
  // the package can still be copied around it.
  fs::create_directories(FPrefix + "/orv-install.json");
  const TRunResult run = Install(Package("v1", Release("main v1")));
  ASSERT_EQ(run.Code, 0) << run.Err << Log("install");
  EXPECT_EQ(ReadText(FPrefix + "/orvmain-run"), "main v1");
  const std::string report = Log("install");
  EXPECT_NE(report.find("\r\nShortcut Refresh Warning: "), std::string::npos) << report;
  EXPECT_NE(report.find("\r\nUninstall Registration Warning: "), std::string::npos) << report;
  EXPECT_EQ(report.find("Shortcut Refreshed: "), std::string::npos) << report;
  EXPECT_NE(report.find("Restart Requested: no"), std::string::npos) << report;
}

// Payload files are checked against the manifest before any of them takes its place. The first
// install gives the test something that a half-done second one would damage.
TEST_F(OrvupdateRun, APayloadFileThatDiffersFromItsDigestChangesNothing) {
  ASSERT_EQ(Install(Package("v1", Release("main v1"))).Code, 0);
  const std::string record = ReadText(FPrefix + "/orv-install.json");
  // The first file would be copied before the second is found wrong: nothing may take its place.
  const std::string bad = Package("v2", Release("main v2"), [](nlohmann::ordered_json& Manifest) {
    // 64 zeros have the right length for a SHA-256 digest in hex, so the entry is well formed and
    // fails on the comparison. It is the last entry, so the two before it are sound.
    Manifest["files"][2]["sha256"] = std::string(64, '0');
  });
  TRunResult run = Install(bad);
  EXPECT_EQ(run.Code, 20);
  EXPECT_NE(Log("install").find("Package file \"bin/readme.txt\" does not match the SHA-256 digest"), std::string::npos)
      << Log("install");
  EXPECT_EQ(ReadText(FPrefix + "/orvmain-run"), "main v1");
  EXPECT_EQ(ReadText(FPrefix + "/orv-install.json"), record);
  for (const auto& entry : fs::recursive_directory_iterator(FPrefix))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();

  const std::string unsigned_package = Package("v3", Release("main v3"), [](nlohmann::ordered_json& Manifest) {
    // A missing digest is refused with its own message, distinct from a wrong one: without it the
    // file could not be checked at all.
    Manifest["files"][1].erase("sha256");
  });
  EXPECT_EQ(Install(unsigned_package).Code, 20);
  EXPECT_NE(Log("install").find("Package file \"bin/orvmain-run\" has no SHA-256 digest and size in the manifest."),
            std::string::npos);
  EXPECT_EQ(ReadText(FPrefix + "/orvmain-run"), "main v1");
}

// A payload file that cannot take its place fails the apply with the copy's reason, and no
// file of the package is put in before the failure is known.
TEST_F(OrvupdateRun, AFileThatCannotBeCopiedFailsTheApply) {
  // A folder that is not empty sits where readme.txt belongs. The readme is the last entry of the
  // package, so orvmain-run would already be in place if files were put in one by one.
  fs::create_directories(FPrefix + "/share/readme.txt/held");
  const TRunResult run = Install(Package("v1", Release("main v1")));
  EXPECT_EQ(run.Code, 20);
  const std::string log = Log("install");
  EXPECT_NE(log.find("Orvupdate package apply failed.\r\n\r\nFailed copying \""), std::string::npos) << log;
  EXPECT_NE(log.find("\" to \"" + FPrefix + "/share/readme.txt\": the target is a folder"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(FPrefix + "/orvmain-run"));
  EXPECT_FALSE(fs::exists(FPrefix + "/orv-install.json"));
}

TEST_F(OrvupdateRun, BadPackagesAndBlockedUpdates) {
  // allow_inplace_update concerns /update alone, which ends with code 23. The same package then
  // installs with code 0, so from there on the prefix holds an install.
  const std::string blocked = Package("blocked", Release("main"), [](nlohmann::ordered_json& Manifest) {
    Manifest["allow_inplace_update"] = false;
  });
  TRunResult run = Run(FUpdater, {"/update", "/package=" + blocked, "/installpath=" + FPrefix});
  EXPECT_EQ(run.Code, 23);
  EXPECT_EQ(run.Err, "This release cannot be applied in place. Run setup for this version.\n");
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(Install(blocked).Code, 0) << "install ignores the flag";

  // The package's own words reach the terminal and the log on one line, with nothing that
  // could end it or start a terminal sequence; a forged line in what names the package
  // refuses it.
  const std::string worded = Package("worded", Release("main"), [](nlohmann::ordered_json& Manifest) {
    Manifest["allow_inplace_update"] = false;
    Manifest["update_block_message"] = "Run setup.\r\n1999-09-09 09:09:09 [UPDATE] done \x1b[2J";
  });
  run = Run(FUpdater, {"/update", "/package=" + worded, "/installpath=" + FPrefix});
  EXPECT_EQ(run.Code, 23);
  // The line break became a single space, and the escape character became the visible text \001B,
  // so the terminal is not cleared. The rest of the wording is kept.
  EXPECT_EQ(run.Err, "Run setup. 1999-09-09 09:09:09 [UPDATE] done \\001B[2J\n");
  // The forged date may stand within a line, but never at the start of one, where it would pass
  // for an entry of its own.
  EXPECT_EQ(Log("update").find("\n1999-09-09"), std::string::npos) << Log("update");
  const std::string forged = Package("forged", Release("main"), [](nlohmann::ordered_json& Manifest) {
    // Unlike the free message text above, an identifying field is not cleaned up: a line break in
    // package_id refuses the package.
    Manifest["package_id"] = "orv\n1999-09-09 09:09:09 [INSTALL] done";
  });
  run = Run(FUpdater, {"/install", "/package=" + forged, "/installpath=" + FPrefix});
  EXPECT_EQ(run.Code, 20);
  EXPECT_NE(run.Err.find("Manifest field \"package_id\" holds a control character."), std::string::npos) << run.Err;
  EXPECT_EQ(Log("install").find("\n1999-09-09"), std::string::npos);

  const std::string cast = Package("cast", Release("main"), [](nlohmann::ordered_json& Manifest) {
    // An object where the array belongs. The check of the type must come before the entries are
    // walked, and the message names the manifest that was read.
    Manifest["files"] = nlohmann::ordered_json::object();
  });
  run = Run(FUpdater, {"/install", "/package=" + cast, "/installpath=" + FPrefix});
  EXPECT_EQ(run.Code, 20);
  const std::string files_error = "Orvupdate package validation failed.\n\nManifest field \"files\" must be an array of "
                                  "file entries. (\"" + cast + "/orvupdate-package.json\")\n";
  EXPECT_EQ(run.Err, files_error);
  EXPECT_NE(Log("install").find("Manifest field \"files\" must be an array of file entries."), std::string::npos);

  // A byte order mark and "{}" in UTF-16, six bytes. The length is given because the text holds
  // zero bytes, at the first of which a plain C string would end.
  FRoot.Write("utf16/orvupdate-package.json", std::string("\xFF\xFE{\0}\0", 6));
  run = Run(FUpdater, {"/install", "/package=" + (FRoot / "utf16"), "/installpath=" + FPrefix, "/quiet"});
  EXPECT_EQ(run.Code, 20);
  EXPECT_NE(Log("install").find("Orvupdate package validation failed.\r\n\r\nPackage manifest is not valid JSON."),
            std::string::npos);

  const std::string escape = Package("escape", Release("main"), [](nlohmann::ordered_json& Manifest) {
    // Seen from the prefix "opt/orv", "../outside" would land at "opt/outside", and that is the
    // path checked below.
    Manifest["files"][0]["target"] = "../outside";
  });
  EXPECT_EQ(Install(escape).Code, 20);
  EXPECT_FALSE(fs::exists(FRoot / "opt/outside"));
}

TEST_F(OrvupdateRun, EveryRefusedPackageIsThisRunsExitCodeAndLeavesTheInstall) {
  ASSERT_EQ(Install(Package("v1", Release("main v1"))).Code, 0);
  // Taken after the sound install and compared after every case, so that a refusal that touched
  // one file would fail at the case that did it.
  const std::map<std::string, std::string> before = Contents(FPrefix);
  // The packages replace the running updater, so a sound one would be handed off to a copy:
  // each refusal must come from this run, before the copy.
  std::vector<TPackageFile> files = Release("main v2");
  // Extra bytes at the end leave the program able to run but give it another digest, so these
  // packages really do replace the updater.
  files[0].Content += "new updater";
  using TEdit = std::function<void(nlohmann::ordered_json&)>;
  struct TCase {
    const char* Name;
    TEdit Edit;
    // When set, orvmain-run is overwritten after the manifest was written. "evil v2" and "main v2"
    // are both seven bytes, so the size still agrees and the digest alone has to catch it.
    bool Tamper;
    std::string Reason;
  } cases[] = {
      {"tampered", {}, true,
       "Package file \"bin/orvmain-run\" does not match the SHA-256 digest and size of its manifest entry."},
      {"digest", [](nlohmann::ordered_json& M) { M["files"][1]["sha256"] = std::string(64, 'a'); }, false,
       "Package file \"bin/orvmain-run\" does not match the SHA-256 digest and size of its manifest entry."},
      {"size", [](nlohmann::ordered_json& M) { M["files"][1]["size"] = 3; }, false,
       "Package file \"bin/orvmain-run\" does not match the SHA-256 digest and size of its manifest entry."},
      {"launch", [](nlohmann::ordered_json& M) { M["launch_executable"] = "../../outside/evil.sh"; }, false,
       "Manifest field \"launch_executable\" must be a relative path inside the install folder: "
       "\"../../outside/evil.sh\"."},
      {"main", [](nlohmann::ordered_json& M) { M["main_executable"] = "../../outside/evil.sh"; }, false,
       "Manifest field \"main_executable\" must be a relative path inside the install folder: "
       "\"../../outside/evil.sh\"."},
      {"target", [](nlohmann::ordered_json& M) { M["files"][2]["target"] = "../../outside/evil.sh"; }, false,
       "Manifest file entry 3 has an invalid target path."},
      // The updater's own record: a payload that wrote it would decide what an uninstall removes.
      {"record", [](nlohmann::ordered_json& M) { M["files"][2]["target"] = "orv-install.json"; }, false,
       "Manifest file entry 3 targets \"orv-install.json\", the updater's own install record."},
      {"files", [](nlohmann::ordered_json& M) { M["files"] = {{"source", "bin/orvmain-run"}}; }, false,
       "Manifest field \"files\" must be an array of file entries."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The case name is also the folder name, so each case has its own package. The "launch" one is
    // used again after the loop.
    const std::string package = Package(c.Name, files, c.Edit);
    if (c.Tamper)
      FRoot.Write(std::string(c.Name) + "/payload/bin/orvmain-run", "evil v2");
    // The log grows over the cases. Its length before the run marks where this run's text begins,
    // so a reason from an earlier case cannot satisfy the checks.
    const std::string log_before = Log("update");
    // No /installpath is given: the installed updater works out the folder from its own location.
    const TRunResult run = Run(FPrefix + "/orvupdate", {"/update", "/package=" + package, "/quiet"});
    EXPECT_EQ(run.Code, 20);
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err.rfind("Orvupdate package validation failed.\n\n", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find(c.Reason), std::string::npos) << run.Err;
    const std::string entry = Log("update").substr(log_before.size());
    EXPECT_NE(entry.find("[UPDATE] Orvupdate package validation failed.\r\n\r\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find(c.Reason), std::string::npos) << entry;
    EXPECT_EQ(entry.find("handoff"), std::string::npos) << entry;
    EXPECT_EQ(Contents(FPrefix), before);
    // "../../outside" from "opt/orv" leads to the test's root folder, so a payload that escaped
    // would show up here.
    EXPECT_FALSE(fs::exists(FRoot / "outside"));
    EXPECT_FALSE(HelperFoldersLeft());
  }
  // The same refusal for an install into a new folder: nothing is made there.
  const std::string launch = FRoot / "launch";
  // Here the updater runs from outside and the folder does not exist yet, so the refusal is not
  // owed to an existing install or to a hand-off.
  const TRunResult run = Run(FUpdater, {"/install", "/package=" + launch, "/installpath=" + (FRoot / "new"), "/quiet"});
  EXPECT_EQ(run.Code, 20);
  EXPECT_NE(run.Err.find("\"launch_executable\""), std::string::npos) << run.Err;
  EXPECT_FALSE(fs::exists(FRoot / "new/orvmain-run"));
}

// The updater accepts the archive in place of the folder. It unpacks it below TMPDIR, and that
// copy has to be gone after a success as well as after a refusal.
TEST_F(OrvupdateRun, ThePackagesZipArchiveIsUnpackedForTheRun) {
  const std::string folder = Package("v1", Release("main v1"));
  const std::string zip = FRoot / "orvsu-7.3.5.11-x64-update.zip";
  WriteZip(folder, zip);
  TRunResult run = Install(zip);
  ASSERT_EQ(run.Code, 0) << run.Err << Log("install");
  EXPECT_EQ(ReadText(FPrefix + "/orvmain-run"), "main v1");
  EXPECT_FALSE(FoldersLeftIn(FRoot / "tmp", "sql-larch-package-")) << "the unpacked copy goes";

  // An archive whose entry would land outside its folder is refused before anything is written.
  const std::string escape = FRoot / "escape.zip";
  // Only one entry is renamed to climb out of the folder; the others are sound. The archive must
  // be refused as a whole, and the install from the first half must keep its "main v1".
  WriteZip(Package("v2", Release("main v2")), escape,
           [](const std::string& Name) { return Name == "payload/bin/orvmain-run" ? "../../orvmain-run" : Name; });
  run = Install(escape);
  EXPECT_EQ(run.Code, 20);
  EXPECT_NE(run.Err.find("The package archive \"" + escape + "\" could not be unpacked: "), std::string::npos) << run.Err;
  EXPECT_EQ(ReadText(FPrefix + "/orvmain-run"), "main v1");
  EXPECT_FALSE(FoldersLeftIn(FRoot / "tmp", "sql-larch-package-"));

  // Another kind of file is named, with what is expected.
  FRoot.Write("notes.txt", "not a package");
  run = Install(FRoot / "notes.txt");
  EXPECT_EQ(run.Code, 20);
  EXPECT_NE(run.Err.find("Could not resolve package manifest from \"" + (FRoot / "notes.txt") + "\"."), std::string::npos)
      << run.Err;
}

TEST_F(OrvupdateRun, UninstallWhileAProgramOfTheFolderRunsSaysWhyOnStandardError) {
  ASSERT_EQ(Install(Package("v1", Release("main v1"))).Code, 0);
  // A copy of sleep under the prefix gives a live process whose program file lies in the install
  // folder. orvmain-run could not serve, since it is plain text.
  fs::copy_file("/bin/sleep", FPrefix + "/orvmain");
  const pid_t stub = Start(FPrefix + "/orvmain", {"30"}, FRoot / "stub.out", FRoot / "stub.err");
  ASSERT_GT(stub, 0);
  // Gives the stub time to be up and visible as a process before the updater looks for it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const TRunResult run = Run(FPrefix + "/orvupdate", {"/uninstall", "/quiet"});
  ::kill(stub, SIGKILL);
  ::waitpid(stub, nullptr, 0);
  EXPECT_EQ(run.Code, 22);
  const std::string reason = "SQL Larch is still running. Close it and rerun uninstall.\n\nProcess: orvmain\nProcess Id: " +
                             std::to_string(stub) + "\n";
  // The whole text is compared although /quiet was given: quiet does not hide the reason for a
  // failure. It names the process and its id, so the user knows what to close.
  EXPECT_EQ(run.Err, reason);
  EXPECT_NE(Log("uninstall").find("SQL Larch is still running. Close it and rerun uninstall."), std::string::npos);
  EXPECT_EQ(ReadText(FPrefix + "/orvmain-run"), "main v1");
}

// The same check guards an install over a folder in use. Code 22 again, but the advice speaks of
// the package apply instead of the uninstall.
TEST_F(OrvupdateRun, ARunningProgramOfTheFolderStopsTheApply) {
  ASSERT_EQ(Install(Package("v1", Release("main v1"))).Code, 0);
  fs::copy_file("/bin/sleep", FPrefix + "/orvmain");
  const pid_t stub = Start(FPrefix + "/orvmain", {"30"}, FRoot / "stub.out", FRoot / "stub.err");
  ASSERT_GT(stub, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  TRunResult run = Run(FUpdater, {"/install", "/package=" + (FRoot / "v1"), "/installpath=" + FPrefix});
  ::kill(stub, SIGKILL);
  ::waitpid(stub, nullptr, 0);
  EXPECT_EQ(run.Code, 22);
  EXPECT_EQ(run.Err, "SQL Larch is still running. Close it and rerun the package apply.\n\nProcess: orvmain\nProcess Id: " +
                         std::to_string(stub) + "\n");
}

TEST_F(OrvupdateRun, UpdateFromTheFolderHandsOffToACopyThatReplacesTheUpdater) {
  ASSERT_EQ(Install(Package("v1", Release("main v1"))).Code, 0);
  std::vector<TPackageFile> files = Release("main v2");
  files[0].Content += "new updater";  // still a working program, with another digest
  const std::string v2 = Package("v2", files);
  // The session text ends up in a file name of the hand-off. The space and the slash are turned
  // into dashes there, so "abc 12/x" appears as "abc-12-x" and cannot add a folder level.
  TRunResult run = Run(FPrefix + "/orvupdate", {"/update", "/package=" + v2, "/quiet", "/session=abc 12/x"});
  // Code 0 says only that the copy was launched. Whether the update worked is known from the log,
  // once the copy has finished.
  ASSERT_EQ(run.Code, 0) << Log("update");
  EXPECT_NE(Log("update").find("Orvupdate update handoff launched from a temporary copy."), std::string::npos);
  // Both conditions are needed: the files may be compared once the apply is logged, and the test's
  // folder may go once the copy has removed its own. An apply that fails never logs the text, so
  // the wait then runs its full 45 s.
  ASSERT_TRUE(WaitFor([&] { return Log("update").find("apply completed") != std::string::npos && !HelperFoldersLeft(); }))
      << Log("update");
  EXPECT_EQ(ReadText(FPrefix + "/orvupdate"), files[0].Content);
  EXPECT_EQ(ReadText(FPrefix + "/orvmain-run"), "main v2");
  EXPECT_NE(Log("update").find("Install Path: " + FPrefix + "\r\n"), std::string::npos) << "the copy updates the folder";
  EXPECT_NE(Log("update").find("/orvupdate-update-abc-12-x\"."), std::string::npos) << Log("update");
}

// A hand-off whose temporary copy cannot be made fails the update with the reason, and the
// install folder is left as it was.
TEST_F(OrvupdateRun, AHandOffThatCannotBeMadeFailsTheUpdate) {
  ASSERT_EQ(Install(Package("v1", Release("main v1"))).Code, 0);
  const std::string v2 = Package("v2", Release("main v2"));
  // TMPDIR now names a plain file, so no helper folder can be created below it. Until this point
  // the package and the install are sound, which leaves the hand-off as the one thing that can
  // fail.
  fs::remove_all(FRoot / "tmp");
  FRoot.Write("tmp", "a file where the temporary folder should be");
  const TRunResult run = Run(FPrefix + "/orvupdate", {"/update", "/package=" + v2, "/quiet"});
  EXPECT_EQ(run.Code, 20);
  EXPECT_EQ(run.Err.rfind("Orvupdate update handoff failed.\n\nFailed copying update helper to \"", 0), 0u) << run.Err;
  EXPECT_NE(Log("update").find("Orvupdate update handoff failed.\r\n\r\n"), std::string::npos);
  EXPECT_EQ(ReadText(FPrefix + "/orvmain-run"), "main v1");
}

TEST_F(OrvupdateRun, UpdateWithParentAndRestartStartsTheLaunchProgram) {
  const std::string marker = FRoot / "restarted.txt";
  std::vector<TPackageFile> files = Release("main");
  // The script writes its working folder into the marker file, which proves both that it was
  // started and where. Its kind is "app", as it has to be executable.
  files.push_back({"launch-stub", "#!/bin/sh\npwd > '" + marker + "'\n", "app"});
  const std::string package = Package("v1", files, [](nlohmann::ordered_json& Manifest) {
    Manifest["launch_executable"] = "launch-stub";
  });
  ASSERT_EQ(Install(package).Code, 0);
  // A process that has ended and been reaped supplies the id for /parentpid, so the updater has a
  // parent to wait for that is already gone and goes on at once.
  const pid_t ended = Start("/bin/true", {}, FRoot / "t.out", FRoot / "t.err");
  ::waitpid(ended, nullptr, 0);
  // With /parentpid given, this run applies the package itself instead of handing off. The report
  // can therefore be read as soon as it returns.
  TRunResult run = Run(FPrefix + "/orvupdate", {"/update", "/caller=larch", "/package=" + package, "/parentpid=" + std::to_string(ended),
                                                "/quiet", "/restart"});
  ASSERT_EQ(run.Code, 0) << Log("update");
  // The running updater cannot replace itself in this form of the update, so one of the four files
  // is skipped and the other three are copied.
  EXPECT_NE(Log("update").find("Skipped Files: 1\r\n"), std::string::npos) << "the running updater is protected";
  EXPECT_NE(Log("update").find("Waited For Parent: " + std::to_string(ended)), std::string::npos);
  EXPECT_NE(Log("update").find("Restarted Application: " + FPrefix + "/launch-stub"), std::string::npos) << Log("update");
  ASSERT_TRUE(WaitFor([&] { return fs::exists(marker); }));
  // The launch program starts with the install folder as its working folder, whatever folder the
  // updater was started in.
  EXPECT_EQ(ReadText(marker), FPrefix + "\n");
}

TEST_F(OrvupdateRun, ARestartWhoseProgramIsMissingIsAWarningOfASuccessfulUpdate) {
  ASSERT_EQ(Install(Package("v1", Release("main v1"))).Code, 0);
  const std::string package = Package("v2", Release("main v2"), [](nlohmann::ordered_json& Manifest) {
    // The path is well formed, so the manifest passes, but no file of the package has this target.
    // The lack is noticed only when the restart looks for the program.
    Manifest["launch_executable"] = "not-shipped";
  });
  const pid_t ended = Start("/bin/true", {}, FRoot / "t.out", FRoot / "t.err");
  ::waitpid(ended, nullptr, 0);
  TRunResult run = Run(FPrefix + "/orvupdate", {"/update", "/package=" + package, "/parentpid=" + std::to_string(ended),
                                                "/quiet", "/restart"});
  // The files are already in place when the restart is tried, so its failure must not turn a
  // finished update into a failed one.
  ASSERT_EQ(run.Code, 0) << Log("update");
  EXPECT_EQ(ReadText(FPrefix + "/orvmain-run"), "main v2");
  EXPECT_NE(Log("update").find("Restart Requested: yes\r\nRestart Warning: The restart application \"" + FPrefix +
                               "/not-shipped\" was not found after update."),
            std::string::npos)
      << Log("update");
}

TEST_F(OrvupdateRun, UninstallAndItsCleanupCopyRemoveTheInstall) {
  ASSERT_EQ(Install(Package("v1", Release("main v1"))).Code, 0);
  ASSERT_TRUE(fs::exists(DesktopEntry()));
  // Run without /quiet, so the closing message on standard output can be checked too.
  TRunResult run = Run(FPrefix + "/orvupdate", {"/uninstall", "/caller=uninstall"});
  ASSERT_EQ(run.Code, 0) << Log("uninstall");
  EXPECT_EQ(run.Out, "SQL Orv has been uninstalled.\n");
  EXPECT_NE(Log("uninstall").find("Orvupdate uninstall main phase completed."), std::string::npos);
  // The report's lines, in their order: the folder, what went, and the copy that finishes.
  const std::string report = Log("uninstall");
  // Each search starts at the place of the previous match, so the lines must come in this order.
  // After a miss the loop stops, because a search from npos would report every later line as
  // missing too.
  size_t at = 0;
  for (const std::string& line : {"\r\nInstall Path: " + FPrefix + "\r\n", std::string("\r\nRemoved Install Items: "),
                                 std::string("\r\nRemoved Shortcuts: 1\r\n"),
                                 std::string("\r\nInstall Record Left For Cleanup: 1 file(s)\r\n"),
                                 std::string("\r\nCleanup: ")}) {
    at = report.find(line, at);
    EXPECT_NE(at, std::string::npos) << line << "\n" << report;
    if (at == std::string::npos)
      break;
  }
  // The uninstall cannot remove the folder of the program it is running from. A temporary copy
  // does so after the run has ended, hence the wait before the folder and the shortcut are
  // checked.
  ASSERT_TRUE(WaitFor([&] { return !fs::exists(FPrefix) && !HelperFoldersLeft(); })) << Log("cleanup");
  EXPECT_FALSE(fs::exists(DesktopEntry()));
  EXPECT_NE(Log("cleanup").find("[CLEANUP] Orvupdate cleanup completed."), std::string::npos) << Log("cleanup");
}

// A shortcut that cannot be deleted is a warning of a completed uninstall, whose cleanup copy
// still removes the rest. As root nothing refuses the delete, so the uninstall runs as nobody,
// who owns the install but not the entry in a sticky applications folder that root owns.
TEST_F(OrvupdateRun, AShortcutThatCannotBeDeletedIsAWarningOfTheUninstall) {
  if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
    GTEST_SKIP() << "needs root and setpriv to run the uninstall as another user";
  ASSERT_EQ(Install(Package("v1", Release("main v1"))).Code, 0);
  ASSERT_TRUE(fs::exists(DesktopEntry()));
  const uid_t nobody = 65534;
  // Hands everything to the other user first; the root-owned exceptions are set afterwards, or
  // this loop would undo them. lchown changes a link itself and not the file it points to. The
  // walk leaves out the root folder, which needs its own call.
  for (const auto& entry : fs::recursive_directory_iterator(FRoot.Path()))
    ASSERT_EQ(::lchown(entry.path().c_str(), nobody, nobody), 0) << entry.path();
  ASSERT_EQ(::chown(FRoot.Path().c_str(), nobody, nobody), 0);
  const std::string applications = FRoot / "data/applications";
  ASSERT_EQ(::chown(applications.c_str(), 0, 0), 0);
  // 01777 lets everyone write, but the sticky bit lets an entry be deleted only by its owner, the
  // folder's owner or root. Nobody is none of these for the shortcut.
  ASSERT_EQ(::chmod(applications.c_str(), 01777), 0);
  ASSERT_EQ(::chown(DesktopEntry().c_str(), 0, 0), 0);
  // setpriv changes the user and then becomes the given program, so the exit code that Run() sees
  // is the updater's own.
  const TRunResult run = Run("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                  FPrefix + "/orvupdate", "/uninstall", "/quiet"});
  ASSERT_EQ(run.Code, 0) << run.Err << Log("uninstall");
  const std::string report = Log("uninstall");
  EXPECT_NE(report.find("\r\nShortcut Cleanup Warning: Failed deleting shortcut \"" + DesktopEntry() + "\".\r\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("\r\nCleanup: "), std::string::npos) << report;
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(FPrefix) && !HelperFoldersLeft(); })) << Log("cleanup");
  // The shortcut really was protected. Had it gone, the warning would have been checked under the
  // wrong conditions.
  EXPECT_TRUE(fs::exists(DesktopEntry()));
}

// An install record that cannot be rewritten for the cleanup copy is a warning of a completed
// uninstall. As root nothing refuses the rename, so the uninstall runs as nobody, who owns the
// installed files but not the record in a sticky install folder that root owns.
TEST_F(OrvupdateRun, ARecordThatCannotBeRewrittenIsAWarningOfTheUninstall) {
  if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
    GTEST_SKIP() << "needs root and setpriv to run the uninstall as another user";
  ASSERT_EQ(Install(Package("v1", Release("main v1"))).Code, 0);
  const uid_t nobody = 65534;
  for (const auto& entry : fs::recursive_directory_iterator(FRoot.Path()))
    ASSERT_EQ(::lchown(entry.path().c_str(), nobody, nobody), 0) << entry.path();
  ASSERT_EQ(::chown(FRoot.Path().c_str(), nobody, nobody), 0);
  // The folder and the record go to root, while the installed files stay with nobody. Under the
  // sticky bit those files can still be deleted, but the record can be neither replaced nor
  // removed.
  ASSERT_EQ(::chown(FPrefix.c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod(FPrefix.c_str(), 01777), 0);
  const std::string record = FPrefix + "/orv-install.json";
  ASSERT_EQ(::chown(record.c_str(), 0, 0), 0);
  const TRunResult run = Run("/usr/bin/setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups",
                                                  FPrefix + "/orvupdate", "/uninstall", "/quiet"});
  ASSERT_EQ(run.Code, 0) << run.Err << Log("uninstall");
  const std::string report = Log("uninstall");
  EXPECT_NE(report.find("\r\nUninstall Registration Warning: "), std::string::npos) << report;
  EXPECT_EQ(report.find("Install Record Left For Cleanup"), std::string::npos) << report;
  EXPECT_NE(report.find("\r\nCleanup: "), std::string::npos) << report;
  EXPECT_FALSE(fs::exists(FPrefix + "/orvmain-run"));
  // Waits for the copy alone and not for the folder: the record that root owns stays in it, so the
  // folder cannot go.
  EXPECT_TRUE(WaitFor([&] { return !HelperFoldersLeft(); })) << Log("cleanup");
}

// An install made under the tightest umask is still every user's: its folders and programs
// 0755, its other files, its record and its shortcut 0644.
TEST_F(OrvupdateRun, AnInstallUnderATightUmaskIsReadableByAll) {
  std::vector<TPackageFile> files = Release("main v1");
  files.push_back({"share/doc/notes.txt", "notes", "support"});
  TRunResult run;
  {
    // Lasts for this block only, but Package() runs inside it as well, so modes copied from the
    // payload would not do: the installer has to set them itself.
    TUmask tight(077);
    run = Install(Package("v1", files));
  }
  ASSERT_EQ(run.Code, 0) << run.Err << Log("install");
  const auto mode = [](const std::string& Path) {
    // A missing path gives -1, which matches no expected mode, so the test also fails when a file
    // was not installed.
    struct stat st {};
    return ::stat(Path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
  };
  // Includes "opt", the parent that the install had to create. If it kept mode 0700, other users
  // could not reach the folders below, however open those are.
  const std::pair<std::string, int> expected[] = {
      {FRoot / "opt", 0755},           {FPrefix, 0755},
      {FPrefix + "/share", 0755},      {FPrefix + "/share/doc", 0755},
      {FPrefix + "/orvmain-run", 0755}, {FPrefix + "/orvupdate", 0755},
      {FPrefix + "/share/readme.txt", 0644}, {FPrefix + "/share/doc/notes.txt", 0644},
      {FPrefix + "/orv-install.json", 0644}, {DesktopEntry(), 0644},
  };
  for (const auto& [path, want] : expected)
    EXPECT_EQ(mode(path), want) << path;
}

TEST_F(OrvupdateRun, AFileThatAnEarlierVersionInstalledIsStillRemoved) {
  std::vector<TPackageFile> v1 = Release("main v1");
  // Present in the first version only. The second install leaves it on disk and has to carry its
  // entry over into the new record; otherwise the uninstall would not know the file and the folder
  // would stay.
  v1.push_back({"share/old/dropped.txt", "old", "support"});
  ASSERT_EQ(Install(Package("v1", v1)).Code, 0);
  ASSERT_EQ(Install(Package("v2", Release("main v2"))).Code, 0);
  EXPECT_NE(ReadText(FPrefix + "/orv-install.json").find("share/old/dropped.txt"), std::string::npos);
  ASSERT_EQ(Run(FPrefix + "/orvupdate", {"/uninstall", "/quiet"}).Code, 0) << Log("uninstall");
  EXPECT_TRUE(WaitFor([&] { return !fs::exists(FPrefix) && !HelperFoldersLeft(); })) << Log("cleanup");
}

// Uninstall removes what the record lists and nothing else. A file it does not know is kept, and
// with it the folder, which the cleanup reports in its log.
TEST_F(OrvupdateRun, AUsersOwnFileKeepsTheFolder) {
  ASSERT_EQ(Install(Package("v1", Release("main v1"))).Code, 0);
  FRoot.Write("opt/orv/mine.txt", "mine");
  ASSERT_EQ(Run(FPrefix + "/orvupdate", {"/uninstall", "/quiet"}).Code, 0) << Log("uninstall");
  // The folder is not going to disappear here, so the end of the cleanup is told from its log and
  // from its helper folder being gone.
  ASSERT_TRUE(WaitFor([&] { return !Log("cleanup").empty() && !HelperFoldersLeft(); }));
  EXPECT_NE(Log("cleanup").find("Install directory \"" + FPrefix + "\" is not empty after cleanup."), std::string::npos)
      << Log("cleanup");
  // The walk lists folders as well as files, so an empty "share" left behind would fail the
  // comparison.
  std::vector<std::string> left;
  for (const auto& entry : fs::recursive_directory_iterator(FPrefix))
    left.push_back(entry.path().string());
  EXPECT_EQ(left, std::vector<std::string>{FPrefix + "/mine.txt"});
}

TEST_F(OrvupdateRun, UninstallRefusesFoldersThatNoInstallOwns) {
  FRoot.Write("home/keep.txt", "keep");
  // The first folder is the one that HOME names for the child. It must be refused with code 21
  // before anything is deleted.
  TRunResult run = Run(FUpdater, {"/uninstall", "/installpath=" + (FRoot / "home"), "/quiet"});
  EXPECT_EQ(run.Code, 21);
  EXPECT_NE(Log("uninstall").find("Orvupdate uninstall preflight failed."), std::string::npos);
  FRoot.Write("plain/keep.txt", "keep");
  run = Run(FUpdater, {"/uninstall", "/installpath=" + (FRoot / "plain"), "/quiet"});
  EXPECT_EQ(run.Code, 21);
  // For an ordinary folder the refusal names the record it looked for, which is what shows that an
  // install owns a folder.
  EXPECT_NE(Log("uninstall").find("\"" + (FRoot / "plain/orv-install.json") + "\""), std::string::npos) << Log("uninstall");
  EXPECT_TRUE(fs::exists(FRoot / "home/keep.txt"));
  EXPECT_TRUE(fs::exists(FRoot / "plain/keep.txt"));
}

TEST_F(OrvupdateRun, CleanupFromInsideTheFolderIsRefused) {
  ASSERT_EQ(Install(Package("v1", Release("main v1"))).Code, 0);
  // Process 1 does not end while the test runs, so the refusal cannot depend on the parent being
  // gone. Without it, the program would be deleting the folder it runs from.
  TRunResult run = Run(FPrefix + "/orvupdate", {"/cleanup", "/installpath=" + FPrefix, "/parentpid=1", "/quiet"});
  EXPECT_EQ(run.Code, 20);
  EXPECT_NE(Log("cleanup").find("Cleanup must run from a temporary copy outside the install folder."), std::string::npos);
  EXPECT_TRUE(fs::exists(FPrefix + "/orvmain-run"));
}

// The parent has ended and the folder is already gone: nothing to do is a success.
TEST_F(OrvupdateRun, CleanupOfAFolderThatIsGoneRemovesNothingAndSucceeds) {
  // Again an id of a process that has already ended, so the cleanup has nothing to wait for.
  const pid_t ended = Start("/bin/true", {}, FRoot / "t.out", FRoot / "t.err");
  ::waitpid(ended, nullptr, 0);
  // Not even the parent "opt" exists in this test. The cleanup must take the missing path as zero
  // items removed, not as an error.
  const std::string gone = FRoot / "opt/gone";
  TRunResult run = Run(FUpdater, {"/cleanup", "/installpath=" + gone, "/parentpid=" + std::to_string(ended), "/quiet"});
  EXPECT_EQ(run.Code, 0) << Log("cleanup");
  EXPECT_NE(Log("cleanup").find("Orvupdate cleanup completed.\r\n\r\nCleanup removed 0 item(s) from \"" + gone + "\"."),
            std::string::npos)
      << Log("cleanup");
}

} // namespace
} // namespace orv::test
