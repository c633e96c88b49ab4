// The updater's file work: waiting for a process, the folders an uninstall refuses, and the
// payload copy's protected file and its checks before anything is written.

#include "inst/install_record.h"
#include "inst_test_folder.h"
#include "support/file_text.h"
#include "updater/install_files.h"
#include "updater/cleanup.h"
#include "updater/package_apply.h"
#include "updater/uninstall.h"
#include "updater/update_copy.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>

namespace orv::updater {
namespace {

TEST(ProcessWait, EndedMissingAndRunningProcesses) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::pause();
    ::_exit(0);
  }
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitForProcessExit(static_cast<uint32_t>(child), 200)) << "a running process is waited for";
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));
  ::kill(child, SIGKILL);
  EXPECT_TRUE(WaitForProcessExit(static_cast<uint32_t>(child), 5000)) << "an ended, unreaped process has ended";
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(WaitForProcessExit(static_cast<uint32_t>(child), 5000));
  EXPECT_TRUE(WaitForProcessExit(2147483000u, 5000)) << "no such process";
}

TEST(UninstallFolders, OnlyAFolderThatAnInstallCouldOwn) {
  TServicingContext context;
  const std::map<std::string, std::string> values{{"HOME", "/home/u"}, {"XDG_DATA_HOME", "/d/data"}, {"TMPDIR", "/t"}};
  context.Env = [values](const std::string& Name) -> std::optional<std::string> {
    auto it = values.find(Name);
    return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
  };
  struct TCase {
    const char* Folder;
    bool Refused;
  } cases[] = {{"/", true},           {"/home/u/", true},       {"/d/data", true},          {"/home/u/.local", true},
               {"/usr", true},        {"", true},               {"/home/u/.local/opt/orv", false},
               {"/opt/orv", false},   {"/home/u/Documents/orv", false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Folder);
    EXPECT_EQ(!RefusedUninstallFolder(c.Folder, context).empty(), c.Refused);
  }
}

TEST(PayloadCopy, ProtectedFileIsSkippedAndSizesAreChecked) {
  test::TTestFolder folder;
  folder.Write("pkg/payload/a", "aaa");
  folder.Write("pkg/payload/u", "new updater");
  const std::string install = folder / "orv";
  const std::string updater = folder.Write("orv/u", "old updater");
  inst::TOrvupdatePackageManifest manifest;
  manifest.PayloadRoot = "payload";
  for (const char* name : {"a", "u"}) {
    inst::TOrvupdatePackageFile file;
    file.SourcePath = file.TargetPath = name;
    inst::FileDigest(folder / (std::string("pkg/payload/") + name), file.Sha256, file.Size);
    file.SizeGiven = true;
    manifest.Files.push_back(file);
  }
  int copied = 0;
  int skipped = 0;
  std::string error;
  ASSERT_TRUE(CopyPackagePayload(folder / "pkg", install, manifest, updater, copied, skipped, error)) << error;
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(test::ReadText(updater), "old updater");
  EXPECT_EQ(test::ReadText(install + "/a"), "aaa");

  // A right first file is not put in place beside a wrong second one.
  folder.Write("pkg/payload/a", "bbb");
  inst::FileDigest(folder / "pkg/payload/a", manifest.Files[0].Sha256, manifest.Files[0].Size);
  manifest.Files[1].Size += 1;
  EXPECT_FALSE(CopyPackagePayload(folder / "pkg", install, manifest, "", copied, skipped, error));
  EXPECT_EQ(error, "Package file \"u\" does not match the SHA-256 digest and size of its manifest entry.");
  EXPECT_EQ(test::ReadText(install + "/a"), "aaa");
  EXPECT_EQ(test::ReadText(updater), "old updater");
  manifest.Files[0].SizeGiven = false;
  EXPECT_FALSE(CopyPackagePayload(folder / "pkg", install, manifest, "", copied, skipped, error));
  EXPECT_EQ(error, "Package file \"a\" has no SHA-256 digest and size in the manifest.");
  manifest.Files[0].SizeGiven = true;
  manifest.PayloadRoot = "missing";
  EXPECT_FALSE(CopyPackagePayload(folder / "pkg", install, manifest, "", copied, skipped, error));
  EXPECT_EQ(error, "Package payload folder \"" + (folder / "pkg/missing") + "\" was not found.");
  manifest.PayloadRoot = "payload";

  // Paths that leave their folder, and a source that is not there, stop the copy before it
  // writes anything (the manifest's own rule refuses such paths first; this is the copy's guard).
  struct TCase {
    const char* Source;
    const char* Target;
    std::string Error;
  };
  const TCase cases[] = {
      {"../outside", "a", "Package file \"../outside\" resolves outside the payload root."},
      {"a", "../outside", "Package target \"../outside\" resolves outside the install root."},
      {"gone", "gone", "Package file \"" + (folder / "pkg/payload/gone") + "\" was not found."},
      {"a", "adir",
       "Failed copying \"" + (folder / "pkg/payload/a") + "\" to \"" + install + "/adir\": the target is a folder"},
  };
  std::filesystem::create_directories(install + "/adir");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Source);
    inst::TOrvupdatePackageManifest bad = manifest;
    bad.Files.resize(1);
    bad.Files[0].SourcePath = c.Source;
    bad.Files[0].TargetPath = c.Target;
    EXPECT_FALSE(CopyPackagePayload(folder / "pkg", install, bad, "", copied, skipped, error));
    EXPECT_EQ(error, c.Error);
    EXPECT_FALSE(std::filesystem::exists(folder / "outside"));
  }
}

TEST(InstallCleanup, RecordFilesGoAndTheFoldersTheyLeaveEmpty) {
  test::TTestFolder folder;
  const std::string install = folder / "orv";
  folder.Write("orv/bin/orvmain", "m");
  const std::string updater = folder.Write("orv/tools/orvupdate", "u");
  folder.Write("orv/share/help/a.html", "a");
  folder.Write("orv/share/mine.txt", "not the install's");
  inst::TInstallRecord record;
  for (const char* path : {"bin/orvmain", "tools/orvupdate", "share/help/a.html", "gone/x"})
    record.Files.push_back({path, "", 0});
  int removed = 0;
  std::string error;
  ASSERT_TRUE(CleanInstallFolder(install, record, updater, removed, error)) << error;
  // orvmain, bin, a.html, help: the updater, its folder and a file of no record stay.
  EXPECT_EQ(removed, 4);
  EXPECT_EQ(test::ReadText(updater), "u");
  EXPECT_EQ(test::ReadText(install + "/share/mine.txt"), "not the install's");
  EXPECT_FALSE(std::filesystem::exists(install + "/bin"));
  EXPECT_FALSE(std::filesystem::exists(install + "/share/help"));

  EXPECT_FALSE(CleanInstallFolder("  ", record, "", removed, error));
  EXPECT_EQ(error, "An install path is required for file cleanup.");
  EXPECT_TRUE(CleanInstallFolder(folder / "none", record, "", removed, error));
  EXPECT_EQ(removed, 0);

  // An emptied folder that cannot be removed stops the cleanup with its path.
  if (::geteuid() != 0) {
    folder.Write("orv/locked/inner/f", "f");
    ::chmod((install + "/locked").c_str(), 0555);
    inst::TInstallRecord locked;
    locked.Files.push_back({"locked/inner/f", "", 0});
    EXPECT_FALSE(CleanInstallFolder(install, locked, "", removed, error));
    EXPECT_EQ(error, "Failed deleting directory \"" + install + "/locked/inner\".");
    ::chmod((install + "/locked").c_str(), 0755);
  }
}

// The program a /restart starts after an update: the manifest's launch (else main) program,
// inside the install folder, and there.
TEST(PackageApply, TheRestartProgramIsTheManifestsOwnAndInsideTheFolder) {
  test::TTestFolder folder;
  const std::string install = folder / "orv";
  folder.Write("orv/bin/orvmain", "main");
  folder.Write("elsewhere/orvmain", "other");
  std::filesystem::create_directory_symlink(folder / "elsewhere", install + "/out");
  struct TCase {
    const char* Name;
    const char* Launch;
    const char* Main;
    bool Found;
    std::string Error;
  } cases[] = {
      {"launch program", "bin/orvmain", "", true, ""},
      {"main program when no launch program", "", "bin/orvmain", true, ""},
      {"none declared", " ", "", false, "The package manifest does not declare an application to restart."},
      {"not a relative path", "../elsewhere/orvmain", "", false, "The launch path \"../elsewhere/orvmain\" is invalid."},
      {"through a link outside", "out/orvmain", "", false,
       "The launch path \"out/orvmain\" resolves outside the install folder."},
      {"not there", "bin/gone", "", false,
       "The restart application \"" + install + "/bin/gone\" was not found after update."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    inst::TOrvupdatePackageManifest manifest;
    manifest.LaunchExecutable = c.Launch;
    manifest.MainExecutable = c.Main;
    std::string path;
    std::string error;
    EXPECT_EQ(ResolveRestartExecutable(install, manifest, path, error), c.Found);
    EXPECT_EQ(error, c.Error);
    EXPECT_EQ(path, c.Found ? install + "/bin/orvmain" : "");
  }
}

} // namespace
} // namespace orv::updater

namespace orv::updater {
namespace {

/// A folder this user may not write is updated by the same request run through the elevation
/// command, without /restart; the restart then happens here, as the user.
TEST(ElevatedApply, RunsThroughTheElevationCommandAndRestartsAsTheUser) {
  test::TTestFolder folder;
  const std::string install = folder / "orv";
  const std::string marker = folder / "restarted";
  folder.Write("orv/launch", "#!/bin/sh\ntouch '" + marker + "'\n");
  ::chmod((install + "/launch").c_str(), 0755);
  folder.Write("pkg/payload/launch", "new");
  std::string digest;
  int64_t size = 0;
  inst::FileDigest(folder / "pkg/payload/launch", digest, size);
  folder.Write("pkg/orvupdate-package.json",
               R"({"format_version":1,"package_id":"p","package_version":"1","architecture":"x64",)"
               R"("payload_root":"payload","launch_executable":"launch","allow_inplace_update":true,)"
               R"("files":[{"source":"launch","target":"launch","sha256":")" + digest + R"(","size":3}]})");
  const std::string args = folder / "args.txt";
  const std::string stub = folder.Write("elevate", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + args + "'\nexit $CODE\n");
  ::chmod(stub.c_str(), 0755);

  inst::TOrvupdateRequest request;
  request.Mode = inst::TOrvupdateMode::oumUpdate;
  request.PackagePath = folder / "pkg";
  request.InstallPath = install;
  request.Restart = true;
  request.ParentPid = 0;
  TServicingContext context;
  context.AsRoot = false;
  context.CanWrite = [](const std::string&) { return false; };
  for (const char* code : {"126", "0"}) {
    SCOPED_TRACE(code);
    ::setenv("CODE", code, 1);
    context.Env = [stub](const std::string& Name) -> std::optional<std::string> {
      if (Name == "ORV_ELEVATION_COMMAND")
        return stub;
      return std::nullopt;
    };
    std::string report;
    const int exit_code = ApplyPackage(request, "/usr/lib/orv/orvupdate", context, report);
    const std::string recorded = test::ReadText(args);
    EXPECT_EQ(recorded, "/usr/lib/orv/orvupdate\n/update\n/package=" + (folder / "pkg") + "\n/installpath=" + install + "\n");
    if (std::string(code) == "126") {
      EXPECT_EQ(exit_code, 20);
      EXPECT_EQ(report, kElevationRefused);
      EXPECT_FALSE(std::filesystem::exists(marker));
    } else {
      EXPECT_EQ(exit_code, 0) << report;
      EXPECT_NE(report.find("Restarted Application: " + install + "/launch"), std::string::npos) << report;
      for (int tick = 0; tick < 100 && !std::filesystem::exists(marker); ++tick)
        ::usleep(50000);
      EXPECT_TRUE(std::filesystem::exists(marker)) << "the restart is this user's";
    }
  }
  ::unsetenv("CODE");
}

// Each servicing step refuses a request it cannot carry out with its own sentence, before it
// touches anything.
TEST(ServicingRefusals, EachStepSaysWhyItRefuses) {
  test::TTestFolder folder;
  const std::string install = folder.Write("opt/orv/orvupdate", "stub");
  const std::string install_folder = std::filesystem::path(install).parent_path().string();
  TServicingContext context;
  using M = inst::TOrvupdateMode;
  const auto request = [&](M Mode, const std::string& InstallPath) {
    inst::TOrvupdateRequest r;
    inst::InitUpdateRequest(r);
    r.Mode = Mode;
    r.InstallPath = InstallPath;
    r.ParentPid = 0;
    return r;
  };
  struct TCase {
    const char* Name;
    std::function<std::string()> Run;
    const char* Said;
  };
  const TCase cases[] = {
      {"package plan in uninstall mode",
       [&] {
         TOrvupdatePackagePlan plan;
         EXPECT_FALSE(BuildPackagePlan(request(M::oumUninstall, install_folder), install, plan));
         return plan.ValidationError;
       },
       "Package plan requires install or update mode."},
      {"package plan without an install path",
       [&] {
         TOrvupdatePackagePlan plan;
         EXPECT_FALSE(BuildPackagePlan(request(M::oumInstall, ""), "", plan));
         return plan.ValidationError;
       },
       "An install path is required for package apply."},
      {"uninstall plan in install mode",
       [&] {
         TOrvupdateUninstallPlan plan;
         EXPECT_FALSE(BuildUninstallPlan(request(M::oumInstall, install_folder), install, context, plan));
         return plan.ValidationError;
       },
       "Uninstall preflight requires uninstall mode."},
      {"uninstall plan without a folder",
       [&] {
         TOrvupdateUninstallPlan plan;
         EXPECT_FALSE(BuildUninstallPlan(request(M::oumUninstall, ""), "", context, plan));
         return plan.ValidationError;
       },
       "The uninstall install path could not be resolved."},
      {"update hand-off without the installed updater",
       [&] {
         std::string message;
         EXPECT_FALSE(LaunchUpdateHelper(request(M::oumUpdate, install_folder), folder / "missing", install_folder,
                                         context, message));
         return message;
       },
       "The installed Orvupdate executable path is required for update handoff."},
      {"cleanup hand-off without the updater",
       [&] {
         std::string message;
         EXPECT_FALSE(LaunchCleanupHelper(request(M::oumUninstall, install_folder), " ", install_folder, context,
                                          message));
         return message;
       },
       "The current Orvupdate executable path is required for cleanup handoff."},
      {"cleanup run from inside the folder it removes",
       [&] {
         std::string message;
         EXPECT_FALSE(RunCleanup(request(M::oumCleanup, install_folder), install, context, message));
         return message;
       },
       "Cleanup must run from a temporary copy outside the install folder."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Run(), c.Said);
  }
  EXPECT_EQ(test::ReadText(install), "stub") << "nothing was touched";
}

} // namespace
} // namespace orv::updater
