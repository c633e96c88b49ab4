// The updater's file work: waiting for a process, the folders an uninstall refuses, and the
// payload copy's protected file and its checks before anything is written.

#include "inst/install_record.h"
#include "inst/shortcuts.h"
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

  // A program that is there but cannot be started (no execute bit, not even for root) is named.
  inst::TOrvupdatePackageManifest manifest;
  manifest.LaunchExecutable = "bin/orvmain";
  ::chmod((install + "/bin/orvmain").c_str(), 0644);
  std::string message;
  EXPECT_FALSE(RestartApplication(install, manifest, message));
  EXPECT_EQ(message, "Failed restarting \"" + install + "/bin/orvmain\" after update.");
}

} // namespace
} // namespace orv::updater

namespace orv::updater {
namespace {

/// A program that started the update and does not end within the wait fails the run as a
/// hand-off, before anything of the install folder is written.
TEST(PackageApply, AParentThatDoesNotEndFailsTheUpdateBeforeAnythingIsWritten) {
  test::TTestFolder folder;
  const std::string install = folder / "orv";
  folder.Write("orv/launch", "old");
  folder.Write("pkg/payload/launch", "new");
  std::string digest;
  int64_t size = 0;
  inst::FileDigest(folder / "pkg/payload/launch", digest, size);
  folder.Write("pkg/orvupdate-package.json",
               R"({"format_version":1,"package_id":"p","package_version":"1","architecture":"x64",)"
               R"("payload_root":"payload","launch_executable":"launch","allow_inplace_update":true,)"
               R"("files":[{"source":"launch","target":"launch","sha256":")" + digest + R"(","size":3}]})");
  const pid_t parent = ::fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    ::sleep(5);
    ::_exit(0);
  }
  inst::TOrvupdateRequest request;
  request.Mode = inst::TOrvupdateMode::oumUpdate;
  request.PackagePath = folder / "pkg";
  request.InstallPath = install;
  request.ParentPid = static_cast<uint32_t>(parent);
  TServicingContext context;
  context.CanWrite = [](const std::string&) { return true; };
  context.ParentWaitMs = 50;
  std::string report;
  const int exit_code = ApplyPackage(request, "/usr/lib/orv/orvupdate", context, report);
  ::kill(parent, SIGKILL);
  ::waitpid(parent, nullptr, 0);
  EXPECT_EQ(exit_code, 20);
  EXPECT_EQ(report, std::string("Orvupdate update handoff failed.") + kTwoBreaks + "Timed out waiting for process " +
                        std::to_string(parent) + " to exit before update apply.");
  EXPECT_EQ(test::ReadText(install + "/launch"), "old");
}

/// A folder this user may not write is updated by the same request run through the elevation
/// command, without /restart; the restart then happens here, as the user.
TEST(ElevatedApply, RunsThroughTheElevationCommandAndRestartsAsTheUser) {
  test::TTestFolder folder;
  const std::string install = folder / "orv";
  const std::string marker = folder / "restarted";
  // The restarted program records what it was given to show.
  folder.Write("orv/launch", "#!/bin/sh\nprintf '%s' \"$ORV_UPDATE_MESSAGE\" > '" + marker + ".part'\nmv '" + marker +
                                 ".part' '" + marker + "'\n");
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
      // Nothing was replaced: the program that closed for the update starts again and shows
      // the refusal, rather than leave the user with no program and no word.
      EXPECT_EQ(exit_code, 20);
      EXPECT_EQ(report.rfind(kElevationRefused, 0), 0u) << report;
      EXPECT_NE(report.find("Restarted Application: " + install + "/launch"), std::string::npos) << report;
      for (int tick = 0; tick < 100 && !std::filesystem::exists(marker); ++tick)
        ::usleep(50000);
      EXPECT_EQ(test::ReadText(marker), kElevationRefused);
      EXPECT_EQ(std::getenv("ORV_UPDATE_MESSAGE"), nullptr) << "the updater's own environment is put back";
      std::filesystem::remove(marker);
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

namespace orv::updater {
namespace {

/// Runs Work in a child that has become the user nobody and gives back what it returned:
/// as root nothing refuses a delete, but the user nobody is still bound by a sticky folder
/// that root owns. Empty when the child could not become that user.
std::string AsNobody(const std::function<std::string()>& Work) {
  const uid_t nobody = 65534;
  int ends[2];
  if (::pipe(ends) != 0)
    return {};
  const pid_t child = ::fork();
  if (child < 0)
    return {};
  if (child == 0) {
    ::close(ends[0]);
    std::string said;
    if (::setgid(nobody) == 0 && ::setuid(nobody) == 0)
      said = Work();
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
  return said;
}

// A file, an emptied sub-folder or the install folder itself that cannot be removed stops the
// work with its full path; what went before stays gone, what comes after is not touched. Root
// deletes anything, so the work runs as nobody on folders root owns: a sticky folder keeps
// root's entries from another user.
TEST(InstallCleanup, WhatCannotBeDeletedStopsTheCleanupWithItsPath) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to hand the work to another user";
  // Its folders are entered by the other user: as a usual umask leaves them.
  test::TUmask umask(022);
  namespace fs = std::filesystem;
  test::TTestFolder folder;
  ::chmod(folder.Path().c_str(), 0755);
  const auto sticky = [](const std::string& Path) {
    fs::create_directories(Path);
    ::chmod(Path.c_str(), 01777);
  };
  const auto open = [](const std::string& Path) {
    fs::create_directories(Path);
    ::chmod(Path.c_str(), 0777);
  };
  const auto record = [](std::initializer_list<const char*> Paths) {
    inst::TInstallRecord r;
    for (const char* path : Paths)
      r.Files.push_back({path, "", 0});
    return r;
  };
  // A root-owned file in a sticky install folder; the file after it must stay. Its name holds
  // a line feed, which the message shows escaped: the report's lines stay its own.
  const std::string files = folder / "files";
  sticky(files);
  const std::string locked = folder.Write("files/a\nline", "a");
  const std::string after = folder.Write("files/b", "b");
  // A sub-folder root owns in a sticky install folder: its file goes, the folder cannot.
  const std::string folders = folder / "folders";
  sticky(folders);
  open(folders + "/sub");
  folder.Write("folders/sub/f", "f");
  // The install folder itself, emptied, in a sticky parent.
  sticky(folder / "parent");
  const std::string whole = folder / "parent/orv";
  open(whole);
  folder.Write("parent/orv/f", "f");

  const std::string said = AsNobody([&] {
    if (::access(files.c_str(), W_OK) != 0)
      return std::string("(out of reach)");
    std::string out;
    const auto run = [&](const std::function<bool(int&, std::string&)>& Step) {
      int removed = 0;
      std::string error;
      const bool done = Step(removed, error);
      out += std::to_string(done) + "|" + error + "|" + std::to_string(removed) + "\n";
    };
    run([&](int& Removed, std::string& Error) { return CleanInstallFolder(files, record({"a\nline", "b"}), "", Removed, Error); });
    run([&](int& Removed, std::string& Error) { return CleanInstallFolder(folders, record({"sub/f"}), "", Removed, Error); });
    run([&](int& Removed, std::string& Error) { return RemoveInstallFolder(whole, record({"f"}), "", Removed, Error); });
    return out;
  });
  if (said.empty() || said == "(out of reach)")
    GTEST_SKIP() << "the test folder is out of the other user's reach";
  EXPECT_EQ(said, "0|Failed deleting file \"" + files + "/a\\000Aline\".|0\n" +
                      "0|Failed deleting directory \"" + folders + "/sub\".|1\n" +
                      "0|Failed deleting install directory \"" + whole + "\".|1\n");
  EXPECT_TRUE(fs::exists(locked));
  EXPECT_TRUE(fs::exists(after)) << "the cleanup stopped at the first failure";
  EXPECT_FALSE(fs::exists(folders + "/sub/f")) << "what was deleted before the failure stays deleted";
  EXPECT_TRUE(fs::exists(whole));
}

// An uninstall whose cleanup fails at a file stops there with exit 20 and the file's message:
// the install record, which stands for the uninstall entry, and the cleanup copy's work are
// left as they were.
TEST(UninstallRun, AFileThatCannotBeDeletedFailsTheUninstallAndLeavesTheRecord) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to hand the work to another user";
  // Its files are read by the other user: as a usual umask leaves them.
  test::TUmask umask(022);
  namespace fs = std::filesystem;
  test::TTestFolder folder;
  ::chmod(folder.Path().c_str(), 0755);
  const std::string install = folder / "orv";
  fs::create_directories(install);
  ::chmod(install.c_str(), 01777);
  const std::string program = folder.Write("orv/orvmain", "m");
  inst::TInstallRecord record;
  record.Files.push_back({"orvmain", "", 0});
  std::string error;
  ASSERT_TRUE(inst::WriteInstallRecord(install, record, error)) << error;
  const std::string record_text = test::ReadText(inst::InstallRecordPath(install));
  const std::string said = AsNobody([&] {
    if (::access(install.c_str(), W_OK) != 0)
      return std::string("(out of reach)");
    inst::TOrvupdateRequest request;
    inst::InitUpdateRequest(request);
    request.Mode = inst::TOrvupdateMode::oumUninstall;
    request.InstallPath = install;
    request.Quiet = true;
    TServicingContext context;
    const std::string data = folder / "data";
    context.Env = [data](const std::string& Name) -> std::optional<std::string> {
      if (Name == "XDG_DATA_HOME")
        return data;
      if (Name == "HOME")
        return std::string("/nonexistent");
      return std::nullopt;
    };
    std::string report;
    const int code = ExecuteUninstall(request, folder / "elsewhere/orvupdate", context, report);
    return std::to_string(code) + "|" + report;
  });
  if (said.empty() || said == "(out of reach)")
    GTEST_SKIP() << "the test folder is out of the other user's reach";
  EXPECT_EQ(said, "20|Failed removing installed files.\r\n\r\nFailed deleting file \"" + program + "\".");
  EXPECT_TRUE(fs::exists(program));
  EXPECT_EQ(test::ReadText(inst::InstallRecordPath(install)), record_text) << "the record is not rewritten";
}

// A shortcut into the install folder that cannot be deleted stops the removal with its path;
// the entries before it stay removed. As root nothing refuses the delete, so the removal runs
// as nobody on a sticky applications folder that root owns.
TEST(ShortcutRemoval, AShortcutThatCannotBeDeletedIsNamed) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to hand the work to another user";
  // Its files are read by the other user: as a usual umask leaves them.
  test::TUmask umask(022);
  namespace fs = std::filesystem;
  test::TTestFolder folder;
  ::chmod(folder.Path().c_str(), 0755);
  const std::string install = folder / "orv";
  const std::string applications = folder / "data/applications";
  fs::create_directories(applications);
  ::chmod((folder / "data").c_str(), 0755);
  ::chmod(applications.c_str(), 01777);
  const std::string entry = "[Desktop Entry]\nExec=\"" + install + "/orvmain\"\n";
  const std::string locked = folder.Write("data/applications/sql-orv-summit.desktop", entry);
  const std::string env_data = folder / "data";
  const std::string said = AsNobody([&] {
    if (::access(applications.c_str(), W_OK) != 0)
      return std::string("(out of reach)");
    const platform::TEnvironment env = [&](const std::string& Name) -> std::optional<std::string> {
      return Name == "XDG_DATA_HOME" ? std::optional<std::string>(env_data) : std::nullopt;
    };
    int removed = 0;
    std::string error;
    const bool done = inst::RemoveInstallShortcuts(install, env, removed, error);
    return std::to_string(done) + "|" + error + "|" + std::to_string(removed);
  });
  if (said.empty() || said == "(out of reach)")
    GTEST_SKIP() << "the test folder is out of the other user's reach";
  EXPECT_EQ(said, "0|Failed deleting shortcut \"" + locked + "\".|0");
  EXPECT_TRUE(fs::exists(locked));
}

// An uninstall plan lists its six phases in order; the updater file kept for the cleanup copy
// is the running one when it runs from the folder, else the folder's own.
TEST(UninstallRun, ThePlansPhasesAndTheUpdaterItKeeps) {
  test::TTestFolder folder;
  const std::string install = folder / "orv";
  std::filesystem::create_directories(install);
  std::string error;
  ASSERT_TRUE(inst::WriteInstallRecord(install, inst::TInstallRecord(), error)) << error;
  inst::TOrvupdateRequest request;
  inst::InitUpdateRequest(request);
  request.Mode = inst::TOrvupdateMode::oumUninstall;
  TServicingContext context;
  TOrvupdateUninstallPlan plan;
  // Without an install path the folder is the running updater's own.
  ASSERT_TRUE(BuildUninstallPlan(request, install + "/orvupdate", context, plan)) << plan.ValidationError;
  EXPECT_EQ(plan.InstallPath, install);
  using S = TOrvupdateUninstallStep;
  EXPECT_EQ(plan.Steps, (TOrvupdateUninstallStepArray{S::ousRequestLarchShutdown, S::ousWaitForLarchExit,
                                                       S::ousRemovePackageFiles, S::ousRemoveShortcuts,
                                                       S::ousRemoveUninstallRegistration, S::ousLaunchCleanup}));
  EXPECT_EQ(UpdaterPathToKeep(install + "/", install + "/bin/orvupdate"), install + "/bin/orvupdate");
  EXPECT_EQ(UpdaterPathToKeep(install + "/", folder / "elsewhere/orvupdate"), install + "/orvupdate");
}

// A cleanup copy that cannot be started fails the uninstall after the main phase: the files
// it removed stay removed, and the report says why no copy runs.
TEST(UninstallRun, ACleanupCopyNotStartedFailsTheRun) {
  namespace fs = std::filesystem;
  test::TTestFolder folder;
  const std::string install = folder / "orv";
  const std::string program = folder.Write("orv/orvmain", "m");
  inst::TInstallRecord record;
  record.Files.push_back({"orvmain", "", 0});
  std::string error;
  ASSERT_TRUE(inst::WriteInstallRecord(install, record, error)) << error;
  TServicingContext context;
  const std::string data = folder / "data";
  context.Env = [data](const std::string& Name) -> std::optional<std::string> {
    if (Name == "XDG_DATA_HOME")
      return data;
    if (Name == "HOME")
      return std::string("/nonexistent");
    return std::nullopt;
  };
  inst::TOrvupdateRequest request;
  inst::InitUpdateRequest(request);
  request.Mode = inst::TOrvupdateMode::oumUninstall;
  request.InstallPath = install;
  request.Quiet = true;
  std::string report;
  // The updater's own file has gone before the hand-off.
  EXPECT_EQ(ExecuteUninstall(request, folder / "gone/orvupdate", context, report), 20);
  EXPECT_EQ(report, "Failed launching cleanup helper.\r\n\r\nThe current Orvupdate executable path is required "
                    "for cleanup handoff.");
  EXPECT_FALSE(fs::exists(program)) << "what the main phase removed stays removed";
}

} // namespace
} // namespace orv::updater
