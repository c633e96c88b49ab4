/*
 * Deletes an install folder from a process that runs outside it, in two halves.
 * LaunchCleanupHelper copies the running updater elsewhere and starts the copy, handing over its
 * own process id and the install folder as switches. In the copy, RunCleanup waits for that
 * process to end, checks the folder and its install record, and only then deletes. RunCleanupMode
 * turns the outcome into an exit code and a report.
 */
#include "updater/cleanup.h"

#include "inst/install_record.h"
#include "inst/inst_process.h"
#include "inst/inst_text.h"
#include "inst/updater_launch.h"
#include "updater/install_files.h"
#include "updater/update_copy.h"

#include <fmt/format.h>

#include <unistd.h>

#include <filesystem>

namespace orv::updater {

namespace fs = std::filesystem;

// Folder may come with or without its trailing slash: "/tmp/" and a session sanitised to "abc"
// give "/tmp/orvupdate-cleanup-abc".
std::string CleanupHelperPath(const inst::TOrvupdateRequest& Request, const std::string& Folder) {
  return inst::WithoutTrailingSlash(Folder) + "/orvupdate-cleanup-" + SanitizeSessionId(Request.SessionId);
}

std::string QuoteSwitch(const std::string& Name, const std::string& Value) { return inst::QuoteSwitch(Name, Value); }

/// The switches, quoted for the text form or bare for an argument vector.
static std::vector<std::string> CleanupSwitches(const inst::TOrvupdateRequest& Request,
                                                const std::string& InstallFolder, uint32_t ProcessId, bool Quote) {
  // SplitSwitch strips no quotes, so a quoted value in the argument vector would carry them into
  // the path. Only the text form is quoted.
  auto valued = [&](const char* Name, const std::string& Value) {
    return Quote ? QuoteSwitch(Name, Value) : "/" + std::string(Name) + "=" + Value;
  };
  // ValidateRequest refuses cleanup mode without an install path and a parent process id, so these
  // switches are always sent.
  std::vector<std::string> parts{"/cleanup", "/caller=cleanup", valued("installpath", InstallFolder),
                                 "/parentpid=" + std::to_string(ProcessId), "/quiet"};
  if (!Request.LogPath.empty())
    parts.push_back(valued("log", Request.LogPath));
  if (!Request.SessionId.empty())
    parts.push_back(valued("session", Request.SessionId));
  return parts;
}

std::string BuildCleanupArguments(const inst::TOrvupdateRequest& Request, const std::string& InstallFolder,
                                  uint32_t ProcessId) {
  std::string text;
  for (const std::string& part : CleanupSwitches(Request, InstallFolder, ProcessId, /*Quote=*/true))
    text += (text.empty() ? "" : " ") + part;
  return text;
}

std::vector<std::string> BuildCleanupArgv(const inst::TOrvupdateRequest& Request, const std::string& InstallFolder,
                                          uint32_t ProcessId) {
  return CleanupSwitches(Request, InstallFolder, ProcessId, /*Quote=*/false);
}

bool LaunchCleanupHelper(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                         const std::string& InstallFolder, const TServicingContext& Context, std::string& Message) {
  Message.clear();
  std::error_code error;
  // With the error code passed in, a path that cannot be examined gives false here instead of an
  // exception.
  if (inst::TrimBlanks(OwnExecutable).empty() || !fs::is_regular_file(inst::TrimBlanks(OwnExecutable), error)) {
    Message = "The current Orvupdate executable path is required for cleanup handoff.";
    return false;
  }
  std::string copy;
  std::string copy_error;
  // The folder is the callback's parameter, so the name can be built for whichever folder the copy
  // goes to.
  auto name = [&](const std::string& Folder) { return CleanupHelperPath(Request, Folder); };
  if (!MakeHelperCopy(Context, name, copy, copy_error)) {
    Message = fmt::format("Failed copying cleanup helper to \"{}\": {}",
                          CleanupHelperPath(Request, ResolveTempFolder("", Context)), copy_error);
    return false;
  }
  // The first entry is the program itself; the switches follow it. The process id is this
  // process's own, the one RunCleanup waits for in the copy.
  std::vector<std::string> argv{copy};
  for (std::string& part : BuildCleanupArgv(Request, InstallFolder, static_cast<uint32_t>(::getpid())))
    argv.push_back(std::move(part));
  pid_t pid = 0;
  std::string spawn_error;
  // The copy starts in its own folder, not in the one it is about to remove. When the start fails
  // nothing will run the copy, so it is deleted here.
  if (!inst::SpawnDetached(copy, argv, fs::path(copy).parent_path().string(), pid, spawn_error)) {
    RemoveHelperCopy(copy);
    Message = fmt::format("Failed launching cleanup helper \"{}\".", copy);
    return false;
  }
  Message = fmt::format("Cleanup helper launched from \"{}\".", copy);
  return true;
}

bool RunCleanup(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                const TServicingContext& Context, std::string& Message, int WaitMs) {
  Message.clear();
  const std::string folder = inst::NormalizeFolderPath(Request.InstallPath);
  // Checked before the wait, so a wrongly placed program is refused at once and not after the full
  // timeout.
  if (IsInsideFolder(OwnExecutable, folder)) {
    Message = "Cleanup must run from a temporary copy outside the install folder.";
    return false;
  }
  // The wait comes before any deletion: the process that launched the copy may still be using the
  // folder. On a timeout nothing has been removed.
  if (!WaitForProcessExit(Request.ParentPid, WaitMs)) {
    Message = fmt::format("Timed out waiting for process {} to exit before cleanup.", Request.ParentPid);
    return false;
  }
  std::error_code error;
  int removed = 0;
  // A folder that no longer exists is a success, reported as 0 items removed.
  if (fs::exists(folder, error)) {
    // The returned text is both the verdict and the message: empty means the folder may be
    // removed.
    if (std::string refused = RefusedUninstallFolder(folder, Context); !refused.empty()) {
      Message = refused;
      return false;
    }
    // Only a folder that an install recorded is ever emptied.
    inst::TInstallRecord record;
    if (!inst::ReadInstallRecord(folder, record, Message))
      return false;
    if (!RemoveInstallFolder(folder, record, "", removed, Message))
      return false;
  }
  Message = fmt::format("Cleanup removed {} item(s) from \"{}\".", removed, folder);
  return true;
}

void RunCleanupMode(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                    const TServicingContext& Context, int& ExitCode, std::string& Report) {
  std::string message;
  if (RunCleanup(Request, OwnExecutable, Context, message)) {
    ExitCode = 0;
    Report = "Orvupdate cleanup completed.\r\n\r\n" + message;
  } else {
    // The same value as oecFailed, whichever step of RunCleanup refused or failed.
    ExitCode = 20;
    Report = "Orvupdate cleanup failed.\r\n\r\n" + message;
  }
}

} // namespace orv::updater
