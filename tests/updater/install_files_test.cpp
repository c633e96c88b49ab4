// The updater's file work: waiting for a process, the folders an uninstall refuses, and the
// payload copy's protected file and its checks before anything is written.

#include "inst/install_record.h"
#include "inst_test_folder.h"
#include "support/file_text.h"
#include "updater/install_files.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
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
    inst::TOrvupdatePackageFile file{name, name};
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
}

} // namespace
} // namespace orv::updater
