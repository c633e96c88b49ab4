// The updater's command-line reader and the name and argument rules of its temporary copies.

#include "updater/cleanup.h"
#include "updater/command_line.h"
#include "updater/dispatcher.h"
#include "updater/update_copy.h"

#include "inst_test_folder.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <stdexcept>

namespace orv::updater {
namespace {

using inst::TOrvupdateCaller;
using inst::TOrvupdateMode;

TEST(UpdaterDispatcher, TextsOfAModeWithoutAFlowAndOfAnEscapedError) {
  inst::TOrvupdateRequest request;
  inst::InitUpdateRequest(request);
  request.Mode = TOrvupdateMode::oumInteractive;
  request.PackagePath = "/p";
  request.Restart = true;
  EXPECT_EQ(DescribeRequest(request),
            "Orvupdate parsed the servicing request, but the handler is not implemented yet.\r\n\r\nMode: " +
                inst::UpdateModeToText(request.Mode) + "\r\nCaller: " + inst::UpdateCallerToText(request.Caller) +
                "\r\nPackage: /p\r\nInstall Path: \r\nLog: \r\nSession: \r\nRestart: yes");
  EXPECT_EQ(YesNoText(false), "no");
  // The type name comes without its namespace, then the message.
  EXPECT_EQ(DescribeUnhandledException(std::invalid_argument("bad cast")),
            "Unhandled Orvupdate exception: invalid_argument: bad cast");
}

// A failure that escapes a flow ends the run through the last guard: exit 20, the text logged
// and told on standard error, whether the failure is a standard error object or anything else.
TEST(UpdaterDispatcher, AnEscapedFailureIsLoggedToldAndExits20) {
  struct TCase {
    const char* Name;
    std::function<void()> Raise;
    std::string Said;
  } cases[] = {
      {"standard", [] { throw std::runtime_error("store gone"); },
       "Unhandled Orvupdate exception: runtime_error: store gone"},
      {"foreign", [] { throw 7; }, "Unhandled Orvupdate fault outside the standard exception hierarchy."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    test::TTestFolder folder;
    bool raised = false;
    TServicingContext context;
    // The uninstall's first look at the surroundings fails; the guard's log entry then finds them.
    context.Env = [&](const std::string& Name) -> std::optional<std::string> {
      if (!raised) {
        raised = true;
        c.Raise();
      }
      if (Name == "XDG_STATE_HOME")
        return folder / "state";
      return std::nullopt;
    };
    std::ostringstream out;
    std::ostringstream err;
    const TMessageSink messages{out, err};
    EXPECT_EQ(RunUpdater({"/uninstall", "/installpath=" + (folder / "orv"), "/quiet"}, folder / "orvupdate", context,
                         messages),
              20);
    EXPECT_TRUE(raised);
    EXPECT_EQ(err.str(), c.Said + "\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(test::ReadText(folder / "state/SQL Larch/Logs/orvupdate-uninstall.log").find(c.Said), std::string::npos);
  }
}

TEST(UpdaterCommandLine, RefusalsAndTheirMessages) {
  const std::string cwd = std::filesystem::current_path().string();
  struct TCase {
    std::vector<std::string> Args;
    bool Ok;
    const char* Error;
  } cases[] = {
      {{}, true, ""},
      {{"/quiet", "/bogus"}, false, "Unsupported switch \"bogus\"."},
      {{"install"}, false, "Unsupported argument \"install\"."},
      {{""}, false, "Unsupported argument \"\"."},
      {{"/=x"}, false, "Unsupported argument \"/=x\"."},
      {{"/Install=YES", "/INSTALL", "/package=p", "/installpath=i"}, true, ""},
      {{"/install", "/update"}, false, "Only one servicing mode can be specified."},
      {{"/update", "/caller="}, false, "Unknown caller \"\"."},
      {{"/update", "/caller=nobody"}, false, "Unknown caller \"nobody\"."},
      {{"/cleanup", "/parentpid=0"}, false, "Invalid parent process id \"0\"."},
      {{"/cleanup", "/parentpid=-4"}, false, "Invalid parent process id \"-4\"."},
      {{"/cleanup", "/parentpid=abc"}, false, "Invalid parent process id \"abc\"."},
      {{"/cleanup", "/parentpid=4294967295"}, false, "Invalid parent process id \"4294967295\"."},
      {{"/update", "/package=p"}, true, ""},
      {{"/install", "/package=p"}, false, "An install path is required for install mode."},
      {{"/install", "/package=", "/installpath=i"}, false, "A package path is required for install and update modes."},
      {{"/cleanup", "/installpath=i"}, false, "A parent process id is required for cleanup mode."},
      {{"/cleanup", "/parentpid=5"}, false, "An install path is required for cleanup mode."},
      {{"/caller=setup"}, false, "A servicing mode is required when command-line arguments are provided."},
      {{"-uninstall", "-QUIET"}, true, ""},
      {{"/update", "/BOGUS=1"}, false, "Unsupported switch \"bogus\"."},
      {{"/cleanup", "/installpath=i", "/parentpid=2147483647"}, true, ""},
      {{"/cleanup", "/installpath=i", "/parentpid=2147483648"}, false,
       "Invalid parent process id \"2147483648\"."},
      {{"/cleanup", "/installpath=i", "/parentpid=$7FFFFFFF"}, true, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args.empty() ? "(none)" : c.Args[0] + " " + (c.Args.size() > 1 ? c.Args[1] : ""));
    inst::TOrvupdateRequest request;
    EXPECT_EQ(ParseArguments(c.Args, request), c.Ok);
    EXPECT_EQ(request.ValidationError, c.Error);
  }
}

TEST(UpdaterCommandLine, FieldsAsRead) {
  inst::TOrvupdateRequest request;
  ASSERT_TRUE(ParseArguments({"/update", "/caller=Setup", "/package=pkg", "/session=a b=c", "/parentpid=0x10",
                              "/log=/l.log", "/restart=no", "/quiet"},
                             request));
  EXPECT_EQ(request.Mode, TOrvupdateMode::oumUpdate);
  EXPECT_EQ(request.Caller, TOrvupdateCaller::oucSetup);
  EXPECT_EQ(request.PackagePath, std::filesystem::current_path().string() + "/pkg");
  EXPECT_EQ(request.SessionId, "a b=c");
  EXPECT_EQ(request.ParentPid, 16u);
  EXPECT_EQ(request.LogPath, "/l.log");
  EXPECT_TRUE(request.Restart);
  EXPECT_TRUE(request.Quiet);

  // A switch given twice keeps its last value; "$" reads hexadecimal too.
  ASSERT_TRUE(ParseArguments({"/update", "/package=a", "/package=b", "/session=one", "/session=two",
                              "/parentpid=$1F"},
                             request));
  EXPECT_EQ(request.PackagePath, std::filesystem::current_path().string() + "/b");
  EXPECT_EQ(request.SessionId, "two");
  EXPECT_EQ(request.ParentPid, 31u);
  // A new read starts from a reset request.
  ASSERT_TRUE(ParseArguments({"/uninstall"}, request));
  EXPECT_EQ(request.PackagePath, "");
  EXPECT_EQ(request.ParentPid, 0u);
  EXPECT_EQ(request.Caller, TOrvupdateCaller::oucUnknown);

  // Reading stops at the refusal: a /quiet after it is never seen.
  ASSERT_FALSE(ParseArguments({"/bogus", "/quiet"}, request));
  EXPECT_FALSE(request.Quiet);
  ASSERT_FALSE(ParseArguments({"/quiet", "/bogus"}, request));
  EXPECT_TRUE(request.Quiet);
}

TEST(UpdaterCopies, SessionNamesAndCleanupArguments) {
  struct TCase {
    const char* Session;
    const char* Name;
  } cases[] = {{"abc 12/x", "abc-12-x"}, {"", "default"}, {"larch-20261218", "larch-20261218"}, {"ä", "--"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Session);
    EXPECT_EQ(SanitizeSessionId(c.Session), c.Name);
  }
  inst::TOrvupdateRequest request;
  request.SessionId = "abc 12/x";
  EXPECT_EQ(UpdateHelperPath(request, "/t/"), "/t/orvupdate-update-abc-12-x");
  request.SessionId = "setup-uninstall-20261218-0600";
  request.LogPath = "/var/l.log";
  EXPECT_EQ(CleanupHelperPath(request, "/t"), "/t/orvupdate-cleanup-setup-uninstall-20261218-0600");
  EXPECT_EQ(BuildCleanupArguments(request, "/opt/my orv", 77),
            "/cleanup /caller=cleanup \"/installpath=/opt/my orv\" /parentpid=77 /quiet /log=/var/l.log "
            "/session=setup-uninstall-20261218-0600");
  request.LogPath = "/a b/l.log";
  request.SessionId.clear();
  EXPECT_EQ(BuildCleanupArguments(request, "/o", 1), "/cleanup /caller=cleanup /installpath=/o /parentpid=1 /quiet "
                                                     "\"/log=/a b/l.log\"");

  TServicingContext context;
  context.Env = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
  EXPECT_EQ(ResolveTempFolder("", context), "/tmp");
  EXPECT_TRUE(IsHelperCopy("/tmp/sql-larch-orvupdate-Ab12Cd/orvupdate-update-default"));
  EXPECT_FALSE(IsHelperCopy("/opt/orv/orvupdate"));
  EXPECT_FALSE(IsHelperCopy("/tmp/elsewhere/orvupdate-cleanup-default"));
}

// A run hands off only when it is an update, has no parent, runs from the install folder and
// the package replaces its own file.
TEST(UpdaterCopies, HandOffDecision) {
  inst::TOrvupdatePackageManifest manifest;
  manifest.Files.emplace_back().SourcePath = "bin/orvmain";
  manifest.Files.back().TargetPath = "orvmain";
  inst::TOrvupdatePackageManifest with_updater = manifest;
  with_updater.Files.emplace_back().SourcePath = "bin/orvupdate";
  with_updater.Files.back().TargetPath = "orvupdate";
  struct TCase {
    const char* Name;
    TOrvupdateMode Mode;
    uint32_t Parent;
    const char* Own;
    bool Updater;
    bool HandsOff;
  } cases[] = {
      {"update from the folder, package has the updater", TOrvupdateMode::oumUpdate, 0, "/opt/orv/orvupdate", true, true},
      {"package without the updater: applied in place", TOrvupdateMode::oumUpdate, 0, "/opt/orv/orvupdate", false, false},
      {"a run with a parent never hands off", TOrvupdateMode::oumUpdate, 42, "/opt/orv/orvupdate", true, false},
      {"an install never hands off", TOrvupdateMode::oumInstall, 0, "/opt/orv/orvupdate", true, false},
      {"run from outside the folder", TOrvupdateMode::oumUpdate, 0, "/tmp/x/orvupdate", true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    inst::TOrvupdateRequest request;
    request.Mode = c.Mode;
    request.ParentPid = c.Parent;
    EXPECT_EQ(NeedsUpdateHandoff(request, c.Updater ? with_updater : manifest, "/opt/orv", c.Own), c.HandsOff);
  }
}

TEST(UpdaterCopies, ParentWait) {
  inst::TOrvupdateRequest request;
  std::string message = "old";
  EXPECT_TRUE(WaitForParentExit(request, message, 10)) << "no parent: at once";
  EXPECT_EQ(message, "");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::sleep(5);
    ::_exit(0);
  }
  request.ParentPid = static_cast<uint32_t>(child);
  EXPECT_FALSE(WaitForParentExit(request, message, 50));
  EXPECT_EQ(message, "Timed out waiting for process " + std::to_string(child) + " to exit before update apply.");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_TRUE(WaitForParentExit(request, message, 1000)) << "an ended parent";
}

// The cleanup copy waits for the uninstall that started it; a parent that outlives the wait
// leaves the folder alone.
TEST(UpdaterCopies, CleanupGivesUpOnAParentThatOutlivesTheWait) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("orv-cleanup-wait-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "orv");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::sleep(5);
    ::_exit(0);
  }
  inst::TOrvupdateRequest request;
  request.Mode = TOrvupdateMode::oumCleanup;
  request.InstallPath = (folder / "orv").string();
  request.ParentPid = static_cast<uint32_t>(child);
  TServicingContext context;
  std::string message;
  EXPECT_FALSE(RunCleanup(request, "/elsewhere/orvupdate-cleanup-x", context, message, 50));
  EXPECT_EQ(message, "Timed out waiting for process " + std::to_string(child) + " to exit before cleanup.");
  EXPECT_TRUE(std::filesystem::exists(folder / "orv"));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  std::filesystem::remove_all(folder);
}

} // namespace
} // namespace orv::updater
