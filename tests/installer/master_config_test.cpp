// The installer's driver against a stub updater in a private HOME: folders and their texts,
// the legacy clean-up, the install and uninstall runs and their exit codes, the settings
// hand-over.

#include "core/core_settings.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/product_version.h"
#include "core/web_settings.h"
#include "inst/install_record.h"
#include "installer/larch_conf_base.h"
#include "installer/master_config.h"
#include "installer/settings_handover.h"
#include "installer_test_home.h"
#include "setup_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace orv::installer {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A stub orvupdate that records its arguments and ends with Code.
void WriteStubUpdater(const std::string& Path, int Code) {
  fs::create_directories(fs::path(Path).parent_path());
  std::ofstream(Path) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << Path << ".args\"\nexit " << Code << "\n";
  ::chmod(Path.c_str(), 0755);
}

/// An unpacked package whose manifest passes the reader.
std::string WritePackage(const test::TTestFolder& Folder, const std::string& Name) {
  Folder.Write(Name + "/payload/orvmain", "main");
  Folder.Write(Name + "/orvupdate-package.json",
               R"({"format_version":1,"package_id":"orv-test","package_version":"7.3.5.11",
                   "architecture":"x64","payload_root":"payload","main_executable":"orvmain","launch_executable":"",
                   "files":[{"source":"orvmain","target":"orvmain","kind":"app"}]})");
  return Folder / Name;
}

TEST(MasterConfig, SetFolderTexts) {
  test::TInstallerHome home;
  TMasterConfig config(home.Context(), false);
  home.Folder().Write("plain-file", "x");
  struct TCase {
    std::string Value;
    const char* Name;
    bool Ok;
    std::string Alert;
  };
  const TCase cases[] = {
      {home.Path("apps"), "App Folder", true, "32-bit application installed"},
      {home.Path("apps64/orv"), "App Folder64", true, "64-bit application installed"},
      {home.Path("data"), "Project Folder", true, "Project folder created"},
      {home.Path("data/Reports"), "Report Folder", true, "Report folder created"},
      {home.Path("data/Script"), "Script Folder", true, "Script folder created"},
      {home.Path("data/Temp"), "Temp Folder", true, "Temp folder created"},
      {"  ", "Project Folder", false, "\"  \" is an invalid folder name"},
      {home.Path("plain-file/sub"), "Report Folder", false,
       "Cannot create the Report Folder \"" + home.Path("plain-file/sub") + "\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value + " " + c.Name);
    EXPECT_EQ(config.SetFolder(c.Value, c.Name), c.Ok);
    EXPECT_EQ(config.Alert, c.Alert);
  }
  const TLarchFolders& folders = *config.Preferences().LarchFolders();
  // A chosen ".../orv" is stored as its parent, with a trailing "/", in the preferences and
  // in the stored settings that the uninstall reads.
  EXPECT_EQ(folders.AppFolder64, home.Path("apps64") + "/");
  EXPECT_EQ(config.CoreSettings().LarchData().App64Folder, home.Path("apps64") + "/");
  EXPECT_EQ(folders.ReportFolder, home.Path("data/Reports") + "/");
  EXPECT_TRUE(fs::is_directory(home.Path("data/Temp")));
}

TEST(MasterConfig, DefaultProgramFolderIsTheUsersOwn) {
  test::TInstallerHome home;
  TMasterConfig config(home.Context(), false);
  EXPECT_EQ(config.ProgramFolder(), home.Path("home/.local/opt") + "/");
  EXPECT_EQ(config.ResolveInstallFolder(config.ProgramFolder(), false), home.Path("home/.local/opt/orv"));
  EXPECT_EQ(config.ResolveInstallFolder("  ", false), "");
}

// The first setup run writes the settings record with the user's own program folder, so the
// main program's first start finds it; a record that is there already is read, not replaced.
TEST(MasterConfig, AFirstRunWritesTheSettingsRecordAndALaterOneReadsIt) {
  test::TInstallerHome home;
  const std::string setup = home.Path("orvsetup");
  {
    TMasterConfig config(home.Context(), false);
  }
  TLarchCoreSettings written(setup, setup, home.Context().Env);
  ASSERT_NE(written.LoadFromRegistry(), TRegistryResult::rrNone) << "the defaults are stored";
  EXPECT_EQ(written.LarchData().App64Folder, home.Path("home/.local/opt") + "/");
  written.SetProgramFolder(true, home.Path("chosen"));
  ASSERT_TRUE(written.SaveToRegistry());
  TMasterConfig again(home.Context(), false);
  EXPECT_EQ(again.ProgramFolder(), home.Path("chosen") + "/");
}

TEST(MasterConfig, ResolveInstallFolderKeepsLegacyLayoutOnlyForUninstall) {
  test::TInstallerHome home;
  TMasterConfig config(home.Context(), false);
  home.Folder().Write("base/SQLORV7_64.exe", "old");
  EXPECT_EQ(config.ResolveInstallFolder(home.Path("base"), true), home.Path("base"));
  EXPECT_EQ(config.ResolveInstallFolder(home.Path("base"), false), home.Path("base/orv"));
  fs::create_directories(home.Path("base/orv"));
  EXPECT_EQ(config.ResolveInstallFolder(home.Path("base"), true), home.Path("base/orv"));
}

TEST(MasterConfig, RemoveLegacyExecutables) {
  test::TInstallerHome home;
  TMasterConfig config(home.Context(), false);
  const auto layout = [&](const std::string& Base, bool Main, bool Other) {
    if (Main)
      home.Folder().Write(Base + "/SQLORV7_64.exe", "old");
    if (Other)
      home.Folder().Write(Base + "/other.exe", "other");
    home.Folder().Write(Base + "/orvupdate.exe", "u");
    home.Folder().Write(Base + "/sl_chrome_sub.exe", "c");
    home.Folder().Write(Base + "/WebView2Loader.dll", "w");
    home.Folder().Write(Base + "/libEGL.dll", "e");
    home.Folder().Write(Base + "/locales/en.pak", "l");
    fs::create_directories(home.Path(Base + "/orv"));
    return home.Path(Base + "/orv");
  };
  // Only this product's legacy files: all of them go.
  EXPECT_EQ(config.RemoveLegacyExecutables(layout("only", true, false)), "");
  for (const char* name : {"SQLORV7_64.exe", "orvupdate.exe", "sl_chrome_sub.exe", "WebView2Loader.dll", "locales"})
    EXPECT_FALSE(fs::exists(home.Path(std::string("only/") + name))) << name;
  EXPECT_TRUE(fs::is_directory(home.Path("only/orv")));
  // Another program beside it: the legacy program goes, the support files stay.
  EXPECT_EQ(config.RemoveLegacyExecutables(layout("shared", true, true)), "");
  EXPECT_FALSE(fs::exists(home.Path("shared/SQLORV7_64.exe")));
  EXPECT_TRUE(fs::exists(home.Path("shared/WebView2Loader.dll")));
  EXPECT_TRUE(fs::exists(home.Path("shared/locales")));
  // No legacy program at all (a base folder like ~/.local/opt): nothing generic is touched.
  EXPECT_EQ(config.RemoveLegacyExecutables(layout("foreign", false, false)), "");
  EXPECT_TRUE(fs::exists(home.Path("foreign/libEGL.dll")));
  EXPECT_TRUE(fs::exists(home.Path("foreign/locales/en.pak")));
}

TEST(MasterConfig, RemoveLegacyReportsEachFailureOnItsLine) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root removes files from read-only folders";
  test::TInstallerHome home;
  TMasterConfig config(home.Context(), false);
  home.Folder().Write("ro/SQLORV7.exe", "a");
  home.Folder().Write("ro/SQLORV7_64.exe", "b");
  home.Folder().Write("ro/other.exe", "c");
  fs::create_directories(home.Path("ro/orv"));
  fs::permissions(home.Path("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  const std::string warning = config.RemoveLegacyExecutables(home.Path("ro/orv"));
  fs::permissions(home.Path("ro"), fs::perms::owner_all);
  EXPECT_EQ(warning, "Could not remove legacy executable " + home.Path("ro/SQLORV7.exe") +
                         "\r\nCould not remove legacy executable " + home.Path("ro/SQLORV7_64.exe"));
}

// As root nothing refuses a delete to the test itself, so the clean-up runs as an unprivileged
// user on a layout root owns: a sticky folder where that user owns the legacy program (which
// goes) but not the support file or the "locales" folder's content (which stay, each named on
// its own line, the folder with the system's reason).
TEST(MasterConfig, RemoveLegacyReportsFailedSupportRemovalsAsAnotherUser) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to hand the layout to another user";
  const uid_t nobody = 65534;
  test::TInstallerHome home;
  TMasterConfig config(home.Context(), false);
  fs::permissions(home.Folder().Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
  const std::string legacy = home.Path("sticky");
  const std::string main = home.Folder().Write("sticky/SQLORV7_64.exe", "old");
  const std::string support = home.Folder().Write("sticky/WebView2Loader.dll", "w");
  home.Folder().Write("sticky/locales/en.pak", "l");
  fs::create_directories(home.Path("sticky/orv"));
  ASSERT_EQ(::chown(main.c_str(), nobody, nobody), 0);
  ASSERT_EQ(::chmod(legacy.c_str(), 01777), 0);
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe_ends[0]);
    std::string warning = "(could not become the other user)";
    if (::setgid(nobody) == 0 && ::setuid(nobody) == 0)
      warning = ::access(legacy.c_str(), X_OK) == 0 ? config.RemoveLegacyExecutables(home.Path("sticky/orv"))
                                                    : std::string("(layout out of reach)");
    const ssize_t ignored = ::write(pipe_ends[1], warning.data(), warning.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string warning;
  char buffer[512];
  for (ssize_t got; (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;)
    warning.append(buffer, static_cast<size_t>(got));
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (warning == "(layout out of reach)")
    GTEST_SKIP() << "the test folder's parents are closed to other users";
  EXPECT_FALSE(fs::exists(main)) << warning;
  EXPECT_TRUE(fs::exists(support));
  EXPECT_EQ(warning, "Could not remove legacy support file " + support + "\r\nCould not remove legacy support folder " +
                         legacy + "/locales: " + std::strerror(EACCES));
}

// What Work returns when run as nobody in a child process.
std::string AsNobody(const std::function<std::string()>& Work) {
  const uid_t nobody = 65534;
  int ends[2];
  if (::pipe(ends) != 0)
    return "(no pipe)";
  const pid_t child = ::fork();
  if (child < 0)
    return "(no child)";
  if (child == 0) {
    ::close(ends[0]);
    std::string said = "(could not become the other user)";
    if (::setgid(nobody) == 0 && ::setuid(nobody) == 0)
      said = Work();
    const ssize_t ignored = ::write(ends[1], said.data(), said.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string said;
  char buffer[512];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<size_t>(got));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return said;
}

// The same as above for the legacy programs themselves, where root runs the tests: in a sticky
// folder root owns, nobody cannot remove root's legacy programs, and each gets its line; the
// other program keeps the support files, so nothing more is tried.
TEST(MasterConfig, RemoveLegacyReportsEachFailedProgramAsAnotherUser) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to hand the layout to another user";
  test::TInstallerHome home;
  TMasterConfig config(home.Context(), false);
  fs::permissions(home.Folder().Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
  const std::string legacy = home.Path("sticky");
  const std::string first = home.Folder().Write("sticky/SQLORV7.exe", "a");
  const std::string second = home.Folder().Write("sticky/SQLORV7_64.exe", "b");
  home.Folder().Write("sticky/other.exe", "c");
  fs::create_directories(home.Path("sticky/orv"));
  ASSERT_EQ(::chmod(legacy.c_str(), 01777), 0);
  const std::string warning = AsNobody([&] {
    return ::access(legacy.c_str(), X_OK) == 0 ? config.RemoveLegacyExecutables(home.Path("sticky/orv"))
                                               : std::string("(layout out of reach)");
  });
  if (warning == "(layout out of reach)")
    GTEST_SKIP() << "the test folder's parents are closed to other users";
  EXPECT_EQ(warning, "Could not remove legacy executable " + first + "\r\nCould not remove legacy executable " + second);
  EXPECT_TRUE(fs::exists(first));
}

TEST(MasterConfig, UpdaterLaunchFailures) {
  test::TInstallerHome home;
  TMasterConfig config(home.Context(), false);
  inst::TOrvupdatePackageManifest manifest;
  EXPECT_FALSE(config.RunUpdaterInstall(home.Path("apps"), home.Path("pkg"), home.Path("nothing/orvupdate"),
                                        "setup-1", manifest));
  EXPECT_EQ(config.Alert, "Could not locate Orvupdate executable \"" + home.Path("nothing/orvupdate") + "\".");
  WriteStubUpdater(home.Path("stub/orvupdate"), 22);
  EXPECT_FALSE(config.RunUpdaterInstall(home.Path("apps"), home.Path("pkg"), home.Path("stub/orvupdate"),
                                        "setup-1", manifest));
  EXPECT_EQ(config.Alert.rfind("Orvupdate install failed with exit code 22. Reason: a program of the install folder is "
                               "running. Log: \"",
                               0),
            0u)
      << config.Alert;
}

TEST(MasterConfig, InstallFromPackageRunsTheStagedUpdater) {
  test::TInstallerHome home;
  const std::string package = WritePackage(home.Folder(), "pkg");
  WriteStubUpdater(home.Path("orvupdate"), 0);
  TMasterConfig config(home.Context(), false);
  ASSERT_TRUE(config.InstallUsingPackage(home.Path("apps"), package)) << config.Alert;
  // The launch name comes from the main name; the staging folder is private and goes.
  EXPECT_EQ(config.ExecFilename, home.Path("apps/orv/orvmain"));
  EXPECT_FALSE(fs::exists(config.LastStagingFolder()));
  EXPECT_EQ(fs::path(config.LastStagingFolder()).parent_path(), fs::path(home.Path("tmp")));
  const std::string args = ReadText(home.Path("orvupdate.args"));
  for (const std::string& expected : {std::string("/install"), std::string("/caller=setup"), "/package=" + package,
                                      "/installpath=" + home.Path("apps/orv"), std::string("/quiet")})
    EXPECT_NE(args.find(expected + "\n"), std::string::npos) << expected << " in " << args;
  EXPECT_NE(args.find("setup-install.log"), std::string::npos) << args;
  EXPECT_NE(args.find("/session="), std::string::npos) << "the installer's session goes with the run: " << args;

  // A failing run leaves its staged copies for inspection, and its alert says where.
  WriteStubUpdater(home.Path("orvupdate"), 22);
  EXPECT_FALSE(config.InstallUsingPackage(home.Path("apps"), package));
  EXPECT_EQ(config.Alert.rfind("Orvupdate install failed with exit code 22. Reason: a program of the install folder is "
                               "running. Log: \"",
                               0),
            0u)
      << config.Alert;
  EXPECT_TRUE(fs::exists(fs::path(config.LastStagingFolder()) / "orvupdate"));
  EXPECT_NE(config.Alert.find(" The staged files are kept for inspection in \"" + config.LastStagingFolder() + "\"."),
            std::string::npos)
      << config.Alert;
}

TEST(MasterConfig, EmbeddedInstallWithoutAnyPayload) {
  test::TInstallerHome home;
  home.Folder().Write("orvsetup", "no trailer here");
  TMasterConfig config(home.Context(), false);
  EXPECT_FALSE(config.InstallUsingEmbeddedPackage(home.Path("apps")));
  EXPECT_EQ(config.Alert.rfind("Could not locate embedded setup package archive and companion copy was unavailable: ", 0),
            0u)
      << config.Alert;
}

// A setup program that carries nothing installs the update archive beside it that its own
// version names: copied into the staging folder, unpacked there and the copy deleted, then
// installed by the updater beside it.
TEST(MasterConfig, ACompanionArchiveStandsInForTheCarriedPackage) {
  test::TInstallerHome home;
  const std::string setup = home.Folder().Write("orvsetup-7.3.5.11-x64", "no trailer here");
  const std::string manifest =
      R"({"format_version":1,"package_id":"orv-test","package_version":"7.3.5.11",
          "architecture":"x64","payload_root":"payload","main_executable":"orvmain","launch_executable":"",
          "files":[{"source":"orvmain","target":"orvmain","kind":"app"}]})";
  test::ZipOf({{"orvupdate-package.json", manifest}, {"payload/orvmain", "main"}},
              home.Path("orvsu-7.3.5.11-x64-update.zip"));
  // The updater records where its package was, and what that folder held while it ran.
  std::ofstream(home.Path("orvupdate"))
      << "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in /package=*) p=\"${a#/package=}\"; ls \"$(dirname \"$p\")\" > \""
      << home.Path("staging.ls") << "\"; cp \"$p/payload/orvmain\" \"" << home.Path("seen")
      << "\";; esac; done\nexit 0\n";
  ::chmod(home.Path("orvupdate").c_str(), 0755);
  TMasterConfig config(home.Context(setup), false);
  ASSERT_TRUE(config.InstallUsingEmbeddedPackage(home.Path("apps"))) << config.Alert;
  EXPECT_EQ(ReadText(home.Path("seen")), "main");
  const std::string staged = ReadText(home.Path("staging.ls"));
  EXPECT_NE(staged.find("package\n"), std::string::npos) << staged;
  EXPECT_EQ(staged.find("setup-package.zip"), std::string::npos) << "the archive copy is deleted: " << staged;
  EXPECT_EQ(config.ExecFilename, home.Path("apps/orv/orvmain"));
}

// Without a carried updater and none beside the setup program, nothing is run.
TEST(MasterConfig, AnInstallWithoutAnyUpdaterRunsNothing) {
  test::TInstallerHome home;
  home.Folder().Write("orvsetup", "no trailer here");
  const std::string package = WritePackage(home.Folder(), "pkg");
  TMasterConfig config(home.Context(), false);
  EXPECT_FALSE(config.InstallUsingPackage(home.Path("apps"), package));
  EXPECT_EQ(config.Alert.rfind("Could not locate embedded orvupdate and companion copy was unavailable: ", 0), 0u)
      << config.Alert;
  EXPECT_FALSE(fs::exists(home.Path("apps/orv")));
  // A package that does not validate makes no staging folder and names the manifest's fault.
  home.Folder().Write("bad/orvupdate-package.json", "{}");
  const std::string before = config.LastStagingFolder();
  EXPECT_FALSE(config.InstallUsingPackage(home.Path("apps"), home.Path("bad")));
  EXPECT_FALSE(config.Alert.empty());
  EXPECT_EQ(config.LastStagingFolder(), before);
}

// A companion archive or updater beside the setup program that the user cannot read fails the
// install with the copy's reason, before any updater runs. Root reads anything, so the install
// runs as nobody, with both companions root's own and closed to others.
TEST(MasterConfig, CompanionsThatCannotBeCopiedAreNamedAndNothingRuns) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to hand the install to another user";
  const uid_t nobody = 65534;
  test::TInstallerHome home;
  home.Folder().Write("orvsetup", "no trailer here");
  const std::string package = WritePackage(home.Folder(), "pkg");
  const std::string marker = home.Path("ran");
  const std::string updater = home.Folder().Write("orvupdate", "#!/bin/sh\ntouch '" + marker + "'\n");
  test::ZipOf({{"orvupdate-package.json", "{}"}}, home.Path("orvsu-7.3.5.11-x64-update.zip"));
  for (const std::string& closed : {updater, home.Path("orvsu-7.3.5.11-x64-update.zip")})
    ASSERT_EQ(::chmod(closed.c_str(), 0600), 0);
  for (const auto& entry : fs::recursive_directory_iterator(home.Path("home")))
    ASSERT_EQ(::chown(entry.path().c_str(), nobody, nobody), 0);
  for (const char* open : {"", "home", "tmp"}) {
    const std::string path = home.Path(open);
    ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
  }
  ASSERT_EQ(::chown(home.Path("tmp").c_str(), nobody, nobody), 0);
  ASSERT_EQ(::chown(home.Path("home").c_str(), nobody, nobody), 0);
  TMasterConfig config(home.Context(), false);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ends[0]);
    std::string said = "(could not become the other user)";
    if (::setgid(nobody) == 0 && ::setuid(nobody) == 0) {
      if (::access(package.c_str(), R_OK | X_OK) != 0) {
        said = "(out of reach)";
      } else {
        said = std::to_string(config.InstallUsingPackage(home.Path("apps"), package)) + "|" + config.Alert + "\n";
        said += std::to_string(config.InstallUsingEmbeddedPackage(home.Path("apps"))) + "|" + config.Alert;
      }
    }
    const ssize_t ignored = ::write(ends[1], said.data(), said.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string said;
  char buffer[1024];
  for (ssize_t got; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<size_t>(got));
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (said == "(out of reach)")
    GTEST_SKIP() << "the test folder's parents are closed to other users";
  const std::string denied = std::strerror(EACCES);
  EXPECT_EQ(said.rfind("0|Could not stage orvupdate: " + denied, 0), 0u) << said;
  EXPECT_NE(said.find("\n0|Could not stage setup package archive: " + denied), std::string::npos) << said;
  EXPECT_NE(said.find("The staged files are kept for inspection in \""), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(marker)) << "no updater ran";
  EXPECT_FALSE(fs::exists(home.Path("apps")));
}

TEST(MasterConfig, ACarriedArchiveWithAnUnsafeEntryInstallsNothing) {
  test::TInstallerHome home;
  const std::string package = test::ZipOf({{"orvupdate-package.json", "{}"}, {"../escaped", "x"}}, home.Path("p.zip"));
  const std::string updater = "#!/bin/sh\nexit 0\n";
  std::ofstream(home.Path("orvsetup"), std::ios::binary)
      << "setup" << package << updater << ComposePayloadTrailer(package, updater);
  TMasterConfig config(home.Context(), false);
  EXPECT_FALSE(config.InstallUsingEmbeddedPackage(home.Path("apps")));
  EXPECT_EQ(config.Alert.rfind("Could not extract setup package archive: ", 0), 0u) << config.Alert;
  EXPECT_NE(config.Alert.find("../escaped"), std::string::npos) << config.Alert;
  EXPECT_FALSE(fs::exists(home.Path("apps")));
  EXPECT_FALSE(fs::exists(fs::path(config.LastStagingFolder()).parent_path() / "escaped"));
}

TEST(MasterConfig, SetupUninstallRegistration) {
  test::TInstallerHome home;
  home.Folder().Write("apps/orv/orvmain", "main");
  home.Folder().Write("apps/orv/orvupdate", "updater");
  std::string key;
  std::string warning;
  ASSERT_TRUE(inst::RegisterSetupUninstall(home.Path("apps/orv"), "orvmain", "orvupdate", true, key, warning))
      << warning;
  EXPECT_EQ(key, "ORVSU-x64");
  inst::TInstallRecord record;
  std::string error;
  ASSERT_TRUE(inst::ReadInstallRecord(home.Path("apps/orv"), record, error)) << error;
  EXPECT_EQ(record.DisplayName, "SQL Orv (64-bit)");
  EXPECT_EQ(record.DisplayIcon, home.Path("apps/orv/orvmain"));
  EXPECT_EQ(record.Files.size(), 2u);
  EXPECT_FALSE(inst::RegisterSetupUninstall(home.Path("apps/none"), "orvmain", "orvupdate", true, key, warning));
  EXPECT_EQ(warning, "The installed Orvupdate executable was not found for uninstall registration.");

  // The refresh stages the updater beside the setup program into a legacy folder first.
  WriteStubUpdater(home.Path("orvupdate"), 0);
  home.Folder().Write("legacy/SQLORV7_64.exe", "old");
  TMasterConfig config(home.Context(), false);
  EXPECT_EQ(config.RefreshLegacyInstallArtifacts(home.Path("legacy"), "SQLORV7_64.exe", true), "");
  EXPECT_TRUE(fs::exists(home.Path("legacy/orvupdate")));
  EXPECT_TRUE(inst::ReadInstallRecord(home.Path("legacy"), record, error)) << error;
  EXPECT_EQ(config.RefreshLegacyInstallArtifacts(" ", "SQLORV7_64.exe", true),
            "Could not install orvupdate for uninstall support: An install path is required to stage orvupdate.");
}

TEST(ConsoleModes, ExitCodesAndLines) {
  test::TInstallerHome home;
  WriteStubUpdater(home.Path("orvupdate"), 0);
  const std::string package = WritePackage(home.Folder(), "pkg");
  const std::string with_equals = WritePackage(home.Folder(), "pk=g2");
  struct TCase {
    std::vector<std::string> Args;
    int Code;
    std::vector<std::string> Lines;
  };
  // Where a user's install goes, said before the install and again after it.
  const std::string place = "for this user into " + home.Path("home/.local/opt/orv") + ", desktop entry in " +
                            home.Path("home/.local/share/applications") + ", log " +
                            home.Path("home/.local/state") + "/SQL Larch/Logs/setup-install.log";
  const TCase cases[] = {
      // Nothing installed yet: an uninstall that removes nothing is a failure.
      {{"/U"}, 2, {"SQL Orv was not found: there was nothing to uninstall."}},
      // "=" is removed from the package path, which then names nothing.
      {{"/P=" + with_equals, "/S"},
       2,
       {"Starting SQL Orv install...", "Preparing staged package install from " + home.Path("pkg2") + "...",
        "SQL Orv failed to install"}},
      {{"/P", package, "/S"},
       0,
       {"Starting SQL Orv install...", "Checking App folder " + home.Path("home/.local/opt") + "/...",
        "Checking other folders...", "Saving settings...", "Process done!", "Installing " + place,
        "SQL Orv installed " + place}},
      // A mistyped switch, or one the installer does not have, is refused with the usage: the
      // wizard never opens for it.
      {{"/X"}, 2, {"orvsetup: unknown switch \"/X\"", "Usage: orvsetup [switches]"}},
      {{"/P", "/pkg", "/Sx"}, 2, {"orvsetup: unknown switch \"/Sx\""}},
      {{"--version"}, 0, {std::string("SQL Larch Setup ") + kVersionFileVersion}},
      // The usage needs no display and names both install places.
      {{"--help"},
       0,
       {"Usage: orvsetup [switches]", "Run as root, orvsetup installs for all users: /opt/orv, desktop entry in"}},
      {{"-?"}, 0, {"Usage: orvsetup [switches]"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args.front());
    std::ostringstream out;
    bool ran = false;
    EXPECT_EQ(HandleSetupCommandLine(c.Args, home.Context(), out, ran), c.Code) << out.str();
    EXPECT_EQ(ran, !c.Lines.empty());
    for (const std::string& line : c.Lines)
      EXPECT_NE(out.str().find(line + "\n"), std::string::npos) << line << " in:\n" << out.str();
  }
}

// A silent install whose programs need a library this system lacks ends done, and says which
// library with the line that brings it; one that lacks nothing says nothing of libraries.
TEST(ConsoleModes, ASilentInstallNamesTheMissingLibrariesAndTheirInstallLine) {
  for (const bool lacking : {true, false}) {
    SCOPED_TRACE(lacking ? "a library missing" : "nothing missing");
    test::TInstallerHome home;
    WriteStubUpdater(home.Path("orvupdate"), 0);
    const std::string package = WritePackage(home.Folder(), "pkg");
    // The stub updater installs nothing: the list stands in the install folder beforehand.
    home.Folder().Write("home/.local/opt/orv/orv-libraries.txt",
                        lacking ? "liborv-not-on-any-system.so.7 orv-test-libs\n" : "# none\n");
    std::ostringstream out;
    bool ran = false;
    EXPECT_EQ(HandleSetupCommandLine({"/P", package, "/S"}, home.Context(), out, ran), 0) << out.str();
    const std::string notice = "SQL Orv needs shared libraries that are missing on this system: "
                               "liborv-not-on-any-system.so.7.\nsudo apt-get install orv-test-libs\n";
    EXPECT_EQ(out.str().find(notice) != std::string::npos, lacking) << out.str();
    EXPECT_EQ(out.str().find("shared libraries") != std::string::npos, lacking) << out.str();
  }
}

// A data folder that cannot be made stops the silent install before anything is installed.
TEST(ConsoleModes, ADataFolderThatCannotBeMadeIsNamed) {
  test::TInstallerHome home;
  fs::create_directories(home.Path("blocked"));
  { std::ofstream(home.Path("blocked/file")) << "a file, not a folder"; }
  TMasterConfig config(home.Context(), false);
  const std::string project = home.Path("blocked/file/Projects") + "/";
  config.Preferences().LarchFolders()->ProjectFolder = project;
  std::ostringstream out;
  EXPECT_FALSE(config.SilentInstall("", out));
  EXPECT_NE(out.str().find("Checking other folders...\nFailed creating " + project + "\n"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("Saving settings..."), std::string::npos) << out.str();
  EXPECT_FALSE(fs::exists(home.Path("home/.local/opt/orv")));
}

// Settings that cannot be saved stop the silent install before anything is installed.
TEST(ConsoleModes, SettingsThatCannotBeSavedStopTheInstall) {
  test::TInstallerHome home;
  TMasterConfig config(home.Context(), false);
  const std::string settings_folder = config.CoreSettings().ProjectFolder();
  ASSERT_FALSE(settings_folder.empty());
  // A folder where the settings file belongs: the save cannot replace it.
  const fs::path settings_file = fs::path(settings_folder) / kLarchOptionsFile;
  fs::remove(settings_file);
  fs::create_directories(settings_file / "in the way");
  std::ostringstream out;
  EXPECT_FALSE(config.SilentInstall("", out));
  EXPECT_NE(out.str().find("Saving settings...\nFailed saving settings\n"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("Process done!"), std::string::npos) << out.str();
  EXPECT_FALSE(fs::exists(home.Path("home/.local/opt/orv")));
}

// Root installs for every user: the console says so, with the system folders it writes.
TEST(ConsoleModes, TheInstallPlaceFollowsWhoRunsTheSetup) {
  test::TInstallerHome home;
  installer::TSetupContext context = home.Context();
  context.AsRoot = true;
  const TMasterConfig root(context, false);
  EXPECT_EQ(root.InstallPlaceText(), "for all users (run as root) into /opt/orv, desktop entry in "
                                     "/usr/share/applications, log " +
                                         home.Path("home/.local/state") + "/SQL Larch/Logs/setup-install.log");
  test::TInstallerHome own;
  const TMasterConfig user(own.Context(), false);
  EXPECT_EQ(user.InstallPlaceText().rfind("for this user into " + own.Path("home/.local/opt/orv") + ",", 0), 0u)
      << user.InstallPlaceText();
}

TEST(ConsoleModes, UninstallRunsTheInstalledUpdater) {
  test::TInstallerHome home;
  {
    TMasterConfig config(home.Context(), false);
    ASSERT_TRUE(config.SetFolder(home.Path("apps"), "App Folder64"));
    ASSERT_TRUE(config.CoreSettings().SaveToRegistry());
  }
  WriteStubUpdater(home.Path("apps/orv/orvupdate"), 22);
  std::ostringstream out;
  bool ran = false;
  EXPECT_EQ(HandleSetupCommandLine({"/U"}, home.Context(), out, ran), 2);
  EXPECT_EQ(out.str().rfind("SQL Orv uninstall failed with exit code 22. Reason: a program of the install folder is "
                            "running. Log: \"",
                            0),
            0u)
      << out.str();
  const std::string args = ReadText(home.Path("apps/orv/orvupdate.args"));
  EXPECT_NE(args.find("/uninstall\n"), std::string::npos) << args;
  EXPECT_NE(args.find("/installpath=" + home.Path("apps/orv") + "\n"), std::string::npos) << args;
  EXPECT_NE(args.find("/quiet\n"), std::string::npos) << args;
  // The run is the setup's, with a session of its own and the updater's own uninstall log.
  EXPECT_NE(args.find("/caller=setup\n"), std::string::npos) << args;
  EXPECT_NE(args.find("/session=setup-uninstall-"), std::string::npos) << args;
  EXPECT_NE(args.find("/log="), std::string::npos) << args;

  WriteStubUpdater(home.Path("apps/orv/orvupdate"), 0);
  std::ostringstream again;
  EXPECT_EQ(HandleSetupCommandLine({"/U"}, home.Context(), again, ran), 0);
  EXPECT_EQ(again.str(), "SQL Orv has been uninstalled\n");
}

// Without an installed updater the setup removes the two main programs itself, from the stored
// folders and their product folders, and nothing else; with no program there it says that
// nothing was found rather than that it uninstalled.
TEST(ConsoleModes, UninstallWithoutAnUpdaterRemovesOnlyTheMainPrograms) {
  test::TInstallerHome home;
  {
    TMasterConfig config(home.Context(), false);
    config.CoreSettings().SetProgramFolder(true, home.Path("legacy64"));
    config.CoreSettings().SetProgramFolder(false, home.Path("legacy32"));
    ASSERT_TRUE(config.CoreSettings().SaveToRegistry());
  }
  const std::string main64 = home.Folder().Write("legacy64/SQLORV7_64.exe", "a");
  const std::string product64 = home.Folder().Write("legacy64/orv/SQLORV7_64.exe", "b");
  const std::string main32 = home.Folder().Write("legacy32/SQLORV7.exe", "c");
  const std::string beta = home.Folder().Write("legacy64/SQLORV7_64BETA.exe", "d");
  const std::string support = home.Folder().Write("legacy64/WebView2Loader.dll", "e");
  std::ostringstream out;
  bool ran = false;
  EXPECT_EQ(HandleSetupCommandLine({"/U"}, home.Context(), out, ran), 0);
  EXPECT_EQ(out.str(), "SQL Orv has been uninstalled\n");
  for (const std::string& gone : {main64, product64, main32})
    EXPECT_FALSE(fs::exists(gone)) << gone;
  for (const std::string& kept : {beta, support})
    EXPECT_TRUE(fs::exists(kept)) << kept;
  std::ostringstream again;
  EXPECT_EQ(HandleSetupCommandLine({"/U"}, home.Context(), again, ran), 2);
  EXPECT_EQ(again.str(), "SQL Orv was not found: there was nothing to uninstall.\n");
}

// The stored 64-bit folder is gone but the 32-bit one holds the product: that one is served,
// through its updater, with the updater's own uninstall log; an updater that cannot start is
// named and nothing is claimed.
TEST(ConsoleModes, UninstallFallsBackToTheOtherStoredFolderAndNamesALaunchFailure) {
  test::TInstallerHome home;
  {
    TMasterConfig config(home.Context(), false);
    config.CoreSettings().SetProgramFolder(true, home.Path("gone"));
    config.CoreSettings().SetProgramFolder(false, home.Path("apps32"));
    ASSERT_TRUE(config.CoreSettings().SaveToRegistry());
  }
  WriteStubUpdater(home.Path("apps32/orv/orvupdate"), 0);
  std::ostringstream out;
  bool ran = false;
  EXPECT_EQ(HandleSetupCommandLine({"/U"}, home.Context(), out, ran), 0);
  EXPECT_EQ(out.str(), "SQL Orv has been uninstalled\n");
  const std::string args = ReadText(home.Path("apps32/orv/orvupdate.args"));
  EXPECT_NE(args.find("/installpath=" + home.Path("apps32/orv") + "\n"), std::string::npos) << args;
  EXPECT_NE(args.find("/log=" + home.Path("home/.local/state") + "/SQL Larch/Logs/orvupdate-uninstall.log\n"),
            std::string::npos)
      << args;
  // An updater file that cannot be run.
  ::chmod(home.Path("apps32/orv/orvupdate").c_str(), 0600);
  TMasterConfig config(home.Context(), false);
  EXPECT_FALSE(config.Uninstall());
  EXPECT_FALSE(config.Alert.empty());
  EXPECT_EQ(config.Alert.find("uninstalled"), std::string::npos) << config.Alert;
  EXPECT_NE(config.Alert.find(home.Path("apps32/orv/orvupdate")), std::string::npos) << config.Alert;
}

TEST(SettingsHandover, ProxyFields) {
  TPreferences preferences;
  TLarchWebSettings& proxy = *preferences.Proxy();
  proxy.Port = 8080;
  proxy.SetPassword("secret");
  const std::string stored = proxy.GetPassword();
  struct TCase {
    TProxyFields Fields;
    bool Ok;
    int32_t Port;
  };
  const TCase cases[] = {
      {{false, "ignored", "", "", 0, "x"}, true, 8080},
      {{true, "proxy.local", "ann", "", 2, "3128"}, true, 3128},
      {{true, "proxy.local", "ann", "", 1, "31a8"}, false, 3128},
      {{true, "proxy.local", "ann", "", 1, ""}, false, 3128},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(SetProxyData(preferences, c.Fields), c.Ok) << c.Fields.PortText;
    EXPECT_EQ(proxy.Port, c.Port);
  }
  EXPECT_EQ(proxy.Server, "proxy.local");
  EXPECT_EQ(proxy.ProxyAuthType, 1);
  // The wizard never shows the stored password: an empty field keeps it.
  EXPECT_EQ(proxy.GetPassword(), stored);
  EXPECT_TRUE(SetProxyData(preferences, {true, "p", "u", "new", 0, "1"}));
  EXPECT_EQ(proxy.GetPlainPassword(), "new");
}

TEST(SettingsHandover, HintsFileIsWrittenOnlyWhenMissing) {
  test::TTestFolder folder;
  EXPECT_TRUE(WriteHintsFile(folder / "hints"));
  EXPECT_EQ(ReadText(folder / "hints/LarchHints.json"), "{\"THintMgr\":[]}");
  folder.Write("hints/LarchHints.json", "{\"THintMgr\":[\"seen\"]}");
  EXPECT_FALSE(WriteHintsFile(folder / "hints"));
  EXPECT_EQ(ReadText(folder / "hints/LarchHints.json"), "{\"THintMgr\":[\"seen\"]}");
}

TEST(SettingsHandover, CurrentProjectTypeTexts) {
  const std::pair<int, const char*> cases[] = {{0, "Current set to Not Defined"},
                                               {1, "Current set to Schema Compare"},
                                               {2, "Current set to Data Compare"},
                                               {3, "Current set to Schema View"},
                                               {4, "Current set to Schema View"},
                                               {5, "Current set to Not Defined"},
                                               {-1, "Current set to Not Defined"}};
  for (const auto& [type, text] : cases)
    EXPECT_EQ(CurrentProjectTypeText(type), text);
}

} // namespace
} // namespace orv::installer
