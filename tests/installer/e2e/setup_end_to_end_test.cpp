// The built setup program, end to end, in a private HOME: a silent install, an update from a
// second package with a higher version, a tampered payload, and the uninstall.

#include "core/core_settings.h"
#include "inst/install_record.h"
#include "inst/shortcuts.h"
#include "inst/update_archive.h"
#include "installer/larch_conf_base.h"
#include "inst_test_folder.h"
#include "support/unserved_display.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace orv::installer {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class SetupEndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* name : {"home", "home/.config", "home/.local/share", "home/.local/state", "tmp"})
      fs::create_directories(FRoot / name);
    // The tests may run as root, whose default program folder is the system's /opt: the
    // stored program folder keeps every run inside the test's HOME.
    const std::string home = FRoot / "home";
    TLarchCoreSettings settings("orvsetup", "orvsetup", [home](const std::string& Name) -> std::optional<std::string> {
      if (Name == "HOME")
        return home;
      if (Name == "XDG_CONFIG_HOME")
        return home + "/.config";
      if (Name == "XDG_DATA_HOME")
        return home + "/.local/share";
      return std::nullopt;
    });
    settings.CreateDefaultData(false);
    settings.SetProgramFolder(true, home + "/.local/opt");
    ASSERT_TRUE(settings.SaveToRegistry());
  }

  /// Runs Program with Args in the test's environment (and Variables); its standard output and
  /// error in Out.
  int Run(const std::string& Program, const std::vector<std::string>& Args, std::string& Out,
          const std::vector<std::string>& Variables = {}) const {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
      return -1;
    std::vector<std::string> env{"HOME=" + (FRoot / "home"), "XDG_CONFIG_HOME=" + (FRoot / "home/.config"),
                                 "XDG_DATA_HOME=" + (FRoot / "home/.local/share"),
                                 "XDG_STATE_HOME=" + (FRoot / "home/.local/state"), "TMPDIR=" + (FRoot / "tmp"),
                                 "PATH=/usr/bin:/bin"};
    env.insert(env.end(), Variables.begin(), Variables.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(pipe_fds[1], 1);
      ::dup2(pipe_fds[1], 2);
      ::close(pipe_fds[0]);
      std::vector<char*> argv{const_cast<char*>(Program.c_str())};
      for (const std::string& arg : Args)
        argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      std::vector<char*> envp;
      for (const std::string& item : env)
        envp.push_back(const_cast<char*>(item.c_str()));
      envp.push_back(nullptr);
      ::execve(Program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    ::close(pipe_fds[1]);
    Out.clear();
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0)
      Out.append(buffer, static_cast<size_t>(got));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  std::string InstallFolder() const { return FRoot / "home/.local/opt/orv"; }
  std::vector<std::string> DesktopEntries() const {
    std::vector<std::string> entries;
    std::error_code error;
    for (fs::recursive_directory_iterator it(FRoot / "home/.local/share/applications", error), end;
         !error && it != end; it.increment(error))
      if (it->path().extension() == ".desktop")
        entries.push_back(it->path().string());
    return entries;
  }
  void ExpectRecordMatchesFiles(inst::TInstallRecord& Record) const {
    std::string error;
    ASSERT_TRUE(inst::ReadInstallRecord(InstallFolder(), Record, error)) << error;
    ASSERT_FALSE(Record.Files.empty());
    for (const inst::TInstalledFile& file : Record.Files) {
      std::string digest;
      int64_t size = 0;
      ASSERT_TRUE(inst::FileDigest(InstallFolder() + "/" + file.Path, digest, size)) << file.Path;
      EXPECT_EQ(digest, file.Sha256) << file.Path;
      EXPECT_EQ(size, file.Size) << file.Path;
    }
  }
  bool StagingLeft() const {
    for (const auto& entry : fs::directory_iterator(FRoot / "tmp"))
      if (entry.path().filename().string().rfind("orvsetup-", 0) == 0)
        return true;
    return false;
  }
  /// The built package unpacked, with a higher version and one more file.
  std::string SecondPackage() const {
    const std::string root = FRoot / "package2";
    inst::ExtractUpdateArchive(ORV_PACKAGE_ZIP, root);
    nlohmann::ordered_json manifest = nlohmann::ordered_json::parse(ReadText(root + "/orvupdate-package.json"));
    manifest["package_version"] = "99.0.0.1";
    manifest["display_version"] = "99.0.0.1";
    FRoot.Write("package2/payload/release-notes.md", "# 99.0.0.1\n");
    std::string digest;
    int64_t size = 0;
    inst::FileDigest(root + "/payload/release-notes.md", digest, size);
    manifest["files"].push_back(
        {{"source", "release-notes.md"}, {"target", "release-notes.md"}, {"kind", "support"}, {"sha256", digest},
         {"size", size}});
    FRoot.Write("package2/orvupdate-package.json", manifest.dump(2));
    return root;
  }

  test::TTestFolder FRoot;
};

TEST_F(SetupEndToEnd, InstallUpdateTamperUninstall) {
  std::string out;
  // Install the carried package.
  ASSERT_EQ(Run(ORV_SETUP_FILE, {"/S"}, out), 0) << out;
  // Where it goes is said before and after: the install folder and the desktop entries' folder.
  const std::string who = ::geteuid() == 0 ? "for all users (run as root)" : "for this user";
  const std::string place = who + " into " + InstallFolder() + ", desktop entry in " +
                            (FRoot / "home/.local/share/applications") + ", log ";
  for (const std::string& line : {std::string("Starting SQL Orv install...\n"), std::string("Process done!\n"),
                                  "Installing " + place, "SQL Orv installed " + place,
                                  "Installing staged setup package to " +
                                      fs::path(InstallFolder()).parent_path().string() + "/...\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << " in:\n" << out;
  inst::TInstallRecord record;
  ExpectRecordMatchesFiles(record);
  EXPECT_EQ(record.Version, ORV_PACKAGE_VERSION);
  EXPECT_FALSE(StagingLeft());
  std::vector<std::string> entries = DesktopEntries();
  ASSERT_EQ(entries.size(), 1u);
  std::string target;
  ASSERT_TRUE(inst::ReadShortcutTarget(entries[0], target));
  EXPECT_EQ(target, InstallFolder() + "/orvmain");
  ASSERT_EQ(Run(target, {"--version"}, out), 0) << out;
  EXPECT_NE(out.find(std::string(ORV_PACKAGE_VERSION).substr(0, 5)), std::string::npos) << out;

  // Update from an unpacked package with a higher version.
  const std::string package = SecondPackage();
  ASSERT_EQ(Run(ORV_SETUP_FILE, {"/P", package, "/S"}, out), 0) << out;
  ExpectRecordMatchesFiles(record);
  EXPECT_EQ(record.Version, "99.0.0.1");
  EXPECT_TRUE(fs::exists(InstallFolder() + "/release-notes.md"));
  EXPECT_EQ(DesktopEntries().size(), 1u);
  EXPECT_FALSE(StagingLeft());

  // A changed byte inside the carried package: refused, the install stays as it was.
  std::string bytes = ReadText(ORV_SETUP_FILE);
  TSetupPayloads payloads;
  std::string error;
  ASSERT_TRUE(ReadSetupPayloads(ORV_SETUP_FILE, payloads, error)) << error;
  bytes[payloads.PackageOffset + payloads.PackageSize / 2] ^= 0x20;
  const std::string tampered = FRoot.Write("orvsetup-tampered", bytes);
  fs::permissions(tampered, fs::perms::owner_all);
  EXPECT_EQ(Run(tampered, {"/S"}, out), 2) << out;
  EXPECT_NE(out.find("does not match its SHA-256 digest"), std::string::npos) << out;
  EXPECT_NE(out.find("SQL Orv failed to install\n"), std::string::npos) << out;
  ExpectRecordMatchesFiles(record);
  EXPECT_EQ(record.Version, "99.0.0.1");
  EXPECT_TRUE(StagingLeft()) << "a failed install keeps its staged files for inspection";
  EXPECT_NE(out.find("The staged files are kept for inspection in"), std::string::npos) << out;

  // Uninstall; the cleanup copy finishes the removal after orvsetup has ended.
  ASSERT_EQ(Run(ORV_SETUP_FILE, {"/U"}, out), 0) << out;
  EXPECT_NE(out.find("SQL Orv has been uninstalled\n"), std::string::npos) << out;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (fs::exists(InstallFolder()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(InstallFolder()));
  EXPECT_TRUE(DesktopEntries().empty());
  const std::string logs = FRoot / "home/.local/state/SQL Larch/Logs";
  const std::string install_log = ReadText(logs + "/setup-install.log");
  EXPECT_NE(install_log.find("[INSTALL]"), std::string::npos) << install_log;
  std::string all_logs;
  for (const auto& entry : fs::directory_iterator(logs))
    all_logs += entry.path().filename().string() + ":\n" + ReadText(entry.path().string());
  EXPECT_NE(all_logs.find("[UNINSTALL]"), std::string::npos) << all_logs;
}

// Without a display the wizard cannot open: the program says so with its usage instead of
// aborting, and its help needs no display at all.
TEST_F(SetupEndToEnd, WithoutADisplayTheSetupSaysSoAndGivesItsUsage) {
  std::string out;
  EXPECT_EQ(Run(ORV_SETUP_FILE, {"--help"}, out), 0) << out;
  EXPECT_EQ(out.rfind("Usage: orvsetup [switches]\n", 0), 0u) << out;
  EXPECT_NE(out.find("/opt/orv"), std::string::npos) << out;
  EXPECT_EQ(Run(ORV_SETUP_FILE, {}, out), 2) << out;
  EXPECT_NE(out.find("orvsetup: no display is available (DISPLAY and WAYLAND_DISPLAY are not set) for the setup "
                     "wizard; install without one with orvsetup /S\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("Usage: orvsetup [switches]\n"), std::string::npos) << out;
  // Nor do the version and a switch it does not know, which never open the wizard.
  EXPECT_EQ(Run(ORV_SETUP_FILE, {"--version"}, out), 0) << out;
  const std::string package = ORV_PACKAGE_VERSION;
  EXPECT_EQ(out, "SQL Larch Setup " + package.substr(0, package.rfind('.')) + "\n");
  EXPECT_EQ(Run(ORV_SETUP_FILE, {"--verbose"}, out, {"DISPLAY=:0"}), 2) << out;
  EXPECT_EQ(out.rfind("orvsetup: unknown switch \"--verbose\"\nUsage: orvsetup [switches]\n", 0), 0u) << out;
}

// A display that is set but that nobody serves is no display: the same message, the usage and
// exit 2, never Qt's abort; one that hangs up on the wizard ends it with Qt's reason.
TEST_F(SetupEndToEnd, AnUnservedDisplayIsRefusedAsNoDisplayIs) {
  fs::create_directories(FRoot / "run");
  for (const test::TUnservedDisplay& display : test::UnservedDisplays(FRoot / "run")) {
    SCOPED_TRACE(display.Name);
    std::string out;
    EXPECT_EQ(Run(ORV_SETUP_FILE, {}, out, display.Variables), 2) << out;
    EXPECT_NE(out.find("orvsetup: "), std::string::npos) << out;
    EXPECT_NE(out.find(display.Says), std::string::npos) << out;
    EXPECT_NE(out.find(" for the setup wizard; install without one with orvsetup /S\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Usage: orvsetup [switches]\n"), std::string::npos) << out;
  }
  test::THangUpXServer server;
  if (server.Display().empty())
    return;
  std::string out;
  EXPECT_EQ(Run(ORV_SETUP_FILE, {}, out, {"DISPLAY=" + server.Display()}), 2) << out;
  EXPECT_NE(out.find("orvsetup: the setup wizard could not start ("), std::string::npos) << out;
}

} // namespace
} // namespace orv::installer
