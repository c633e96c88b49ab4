/*
 * Takes one install or update from a package to its exit code and report. ApplyPackage drives the
 * other functions in a fixed order: unpack, plan, verify, wait for the parent, hand off to a copy,
 * refuse while the program runs, elevate if needed, then copy, register and restart. A step that
 * fails, or passes the work on, ends the run there. The plan carries the resolved paths and the
 * manifest between steps, while the request stays as given because a copy or an elevated run
 * receives it again. This code returns 0 for done or handed off, 20 for failures, 22 for a running
 * program and 23 for a blocked update; an elevated run's code is passed on.
 */
#include "updater/package_apply.h"

#include "core/visible_text.h"
#include "inst/install_record.h"
#include "inst/inst_process.h"
#include "inst/install_modes.h"
#include "inst/inst_text.h"
#include "inst/shortcuts.h"
#include "inst/update_archive.h"
#include "inst/updater_launch.h"
#include "updater/install_files.h"
#include "updater/update_copy.h"

#include <fmt/format.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace orv::updater {

namespace fs = std::filesystem;
using inst::TOrvupdateMode;

// An explicit path wins; otherwise the updater is taken to sit in the install folder, so
// "/opt/app/orvupdate" gives "/opt/app". With neither the result is empty, which BuildPackagePlan
// refuses.
std::string ResolveApplyInstallPath(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable) {
  if (!Request.InstallPath.empty())
    return inst::WithoutTrailingSlash(inst::AbsolutePath(Request.InstallPath));
  if (OwnExecutable.empty())
    return {};
  return inst::WithoutTrailingSlash(fs::path(inst::AbsolutePath(OwnExecutable)).parent_path().string());
}

bool BuildPackagePlan(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                      TOrvupdatePackagePlan& Plan) {
  // Starts from an empty plan, so nothing of an earlier use survives a refusal.
  Plan = TOrvupdatePackagePlan();
  Plan.Mode = Request.Mode;
  Plan.InstallPath = ResolveApplyInstallPath(Request, OwnExecutable);
  if (Request.Mode != TOrvupdateMode::oumInstall && Request.Mode != TOrvupdateMode::oumUpdate) {
    Plan.ValidationError = "Package plan requires install or update mode.";
    return false;
  }
  if (Plan.InstallPath.empty()) {
    Plan.ValidationError = "An install path is required for package apply.";
    return false;
  }
  // Fills the package root, manifest path and manifest together; on failure the reason is read
  // from the manifest's own ValidationError.
  if (!inst::ResolvePackageManifest(Request.PackagePath, Plan.PackageRoot, Plan.ManifestPath, Plan.Manifest)) {
    Plan.ValidationError = Plan.Manifest.ValidationError;
    return false;
  }
  return true;
}

std::string DescribePackagePlan(const TOrvupdatePackagePlan& Plan) {
  return fmt::format("Mode: {}\r\nInstall Path: {}\r\nPackage Root: {}\r\nManifest: {}\r\n{}",
                     inst::UpdateModeToText(Plan.Mode), Plan.InstallPath, Plan.PackageRoot, Plan.ManifestPath,
                     inst::DescribePackageManifest(Plan.Manifest));
}

std::string InPlaceBlockMessage(const inst::TOrvupdatePackageManifest& Manifest) {
  // The package's own words, shown and logged: on one line, with nothing that could end it.
  const std::string message = OneLineText(inst::TrimBlanks(Manifest.UpdateBlockMessage));
  // A message that is blank after trimming falls back to the general text, so the user is never
  // shown an empty refusal.
  return message.empty() ? "This release cannot be applied in place. Run setup for this version." : message;
}

bool ResolveRestartExecutable(const std::string& InstallFolder, const inst::TOrvupdatePackageManifest& Manifest,
                              std::string& ExecutablePath, std::string& Error) {
  ExecutablePath.clear();
  Error.clear();
  // The launch executable goes first, and the main one is used only when that is empty.
  const std::string relative = inst::FirstNonEmpty(Manifest.LaunchExecutable, Manifest.MainExecutable);
  if (relative.empty()) {
    Error = "The package manifest does not declare an application to restart.";
    return false;
  }
  // The text is judged first and the joined path after it, so a path has to pass both tests before
  // it can be started.
  if (!inst::IsSafeRelativePath(relative)) {
    Error = fmt::format("The launch path \"{}\" is invalid.", relative);
    return false;
  }
  const std::string path = inst::AbsolutePath(InstallFolder + "/" + inst::ManifestPathText(relative));
  if (!IsInsideFolder(path, InstallFolder)) {
    Error = fmt::format("The launch path \"{}\" resolves outside the install folder.", relative);
    return false;
  }
  std::error_code error;
  // Looks in the install folder and not in the package, so it has to run after the files are in
  // place.
  if (!fs::is_regular_file(path, error)) {
    Error = fmt::format("The restart application \"{}\" was not found after update.", path);
    return false;
  }
  ExecutablePath = path;
  return true;
}

// Message has two uses: the path of the started program on success, the reason on failure. Callers
// put "Restarted Application: " or "Restart Warning: " before it.
bool RestartApplication(const std::string& InstallFolder, const inst::TOrvupdatePackageManifest& Manifest,
                        std::string& Message, const std::string& ShowOnStart) {
  std::string executable;
  if (!ResolveRestartExecutable(InstallFolder, Manifest, executable, Message))
    return false;
  pid_t pid = 0;
  std::string error;
  // The restarted program inherits the text through its environment; this process's own
  // environment is put back at once.
  const char* held = std::getenv(inst::kUpdateMessageVariable);
  // Copied into a string because the setenv below may overwrite or release the storage that getenv
  // pointed to.
  const std::optional<std::string> before = held ? std::optional<std::string>(held) : std::nullopt;
  // With an empty text the variable is left alone, so the program inherits whatever value this
  // process already had.
  if (!ShowOnStart.empty())
    ::setenv(inst::kUpdateMessageVariable, ShowOnStart.c_str(), 1);
  // Must stay between setting the variable and putting it back, because the child takes its
  // environment at this moment.
  const bool spawned =
      inst::SpawnDetached(executable, {executable}, fs::path(executable).parent_path().string(), pid, error);
  // A variable that was not set before is removed again and not left as an empty one.
  if (before)
    ::setenv(inst::kUpdateMessageVariable, before->c_str(), 1);
  else
    ::unsetenv(inst::kUpdateMessageVariable);
  if (!spawned) {
    Message = fmt::format("Failed restarting \"{}\" after update.", executable);
    return false;
  }
  Message = executable;
  return true;
}

bool CanWriteInstallFolder(const std::string& Folder) {
  fs::path folder = inst::NormalizeFolderPath(Folder);
  std::error_code error;
  // The folder may not exist yet, so the nearest existing parent decides: for "/opt/app/new" with
  // only "/opt" present, "/opt" is tested. The comparison with parent_path ends the climb at "/",
  // which is its own parent.
  while (!folder.empty() && !fs::exists(folder, error) && folder != folder.parent_path())
    folder = folder.parent_path();
  return !folder.empty() && ::access(folder.c_str(), W_OK) == 0;
}

std::vector<std::string> ElevatedArgv(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                                      const std::string& InstallFolder, const TServicingContext& Context) {
  inst::TOrvupdateRequest elevated = Request;
  // The elevated run must not start the program, which would then run with the raised rights;
  // ApplyElevated restarts it afterwards as this user.
  elevated.Restart = false;
  // The resolved folder is passed on, so the elevated run does not have to work it out from its
  // own location.
  elevated.InstallPath = InstallFolder;
  // The elevation command comes first and gets the updater's absolute path and the composed
  // request as its arguments.
  std::vector<std::string> argv{Context.ElevationCommand(), inst::AbsolutePath(OwnExecutable)};
  for (std::string& part : inst::ComposeUpdaterArgv(elevated))
    argv.push_back(std::move(part));
  return argv;
}


/// Runs the same request with the rights to write the folder, then restarts as this user.
static int ApplyElevated(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                         const TOrvupdatePackagePlan& Plan, const TServicingContext& Context, std::string& Report) {
  const std::vector<std::string> argv = ElevatedArgv(Request, OwnExecutable, Plan.InstallPath, Context);
  int code = 0;
  std::string error;
  // The program closed itself for this update: when the elevated run cannot go ahead, nothing
  // was replaced, so it is started again and shows why instead of leaving the user with none.
  const auto restart_with = [&](const std::string& Shown) {
    if (!Request.Restart)
      return;
    std::string message;
    const bool restarted = RestartApplication(Plan.InstallPath, Plan.Manifest, message, Shown);
    // Appends to Report, so Report has to hold the failure text before this helper is called.
    Report += std::string("\r\n\r\n") + (restarted ? "Restarted Application: " : "Restart Warning: ") + message;
  };
  // False means that the command could not be run at all, so code says nothing yet and only error
  // is used.
  if (!inst::RunAndWait(argv[0], argv, "", code, error)) {
    Report = std::string("Orvupdate package apply failed.") + kTwoBreaks + error;
    // Shown refers to Report itself here; that works because the restart has read the text before
    // the helper appends to it.
    restart_with(Report);
    return 20;
  }
  // pkexec's codes for a dismissed prompt and for a refused authorisation.
  if (code == 126 || code == 127) {
    Report = kElevationRefused;
    restart_with(kElevationRefused);
    return 20;
  }
  std::vector<std::string> lines{fmt::format("Orvupdate package apply ran with elevated rights (exit code {}).", code),
                                 "", DescribePackagePlan(Plan)};
  // Only a successful elevated run leads to a restart here. If it returns 22, for example, the
  // report names that code and the same code is returned.
  if (code == 0 && Request.Restart) {
    std::string message;
    const bool restarted = RestartApplication(Plan.InstallPath, Plan.Manifest, message);
    lines.push_back("Restart Requested: yes");
    lines.push_back((restarted ? "Restarted Application: " : "Restart Warning: ") + message);
  }
  Report.clear();
  // The first line is not empty, so the test on Report leaves out the break before that line only.
  for (const std::string& line : lines)
    Report += (Report.empty() ? "" : "\r\n") + line;
  Report = inst::TrimBlanks(Report);
  return code;
}

// Judged by the first four bytes and not by the file name. A folder, a blank path or a file
// shorter than four bytes is no archive, and the caller then uses the path as it is.
bool IsZipArchive(const std::string& Path) {
  std::error_code error;
  if (inst::TrimBlanks(Path).empty() || !fs::is_regular_file(inst::AbsolutePath(Path), error))
    return false;
  std::ifstream in(inst::AbsolutePath(Path), std::ios::binary);
  char magic[4] = {};
  return in.read(magic, 4) && std::string(magic, 4) == std::string("PK\x03\x04", 4);
}

namespace {

/// A package given as its ZIP archive, unpacked for this run into a folder only this user can
/// enter, and removed again when the run ends.
struct TUnpackedPackage {
  // Empty means that nothing was unpacked and nothing will be removed.
  std::string Folder;
  TUnpackedPackage() = default;
  // Copying is ruled out because two owners would both remove the same folder, the first while the
  // other still uses it.
  TUnpackedPackage(const TUnpackedPackage&) = delete;
  TUnpackedPackage& operator=(const TUnpackedPackage&) = delete;
  ~TUnpackedPackage() {
    // Takes the error without looking at it: a folder that cannot be removed does not change the
    // outcome of the run.
    std::error_code error;
    if (!Folder.empty())
      fs::remove_all(Folder, error);
  }
};

bool UnpackPackageArchive(const std::string& Archive, const TServicingContext& Context, TUnpackedPackage& Unpacked,
                          std::string& Error) {
  std::string pattern = ResolveTempFolder("", Context) + "/sql-larch-package-XXXXXX";
  // mkdtemp creates the folder with access for its owner only and writes the chosen name over the
  // X characters, so pattern holds the real path afterwards.
  if (!::mkdtemp(pattern.data())) {
    Error = fmt::format("The package archive \"{}\" could not be unpacked: the folder \"{}\" could not be made: {}",
                        Archive, pattern, std::strerror(errno));
    return false;
  }
  // Stored before extracting, so the owner's destructor also removes a folder that was only partly
  // filled when the extractor threw.
  Unpacked.Folder = pattern;
  try {
    inst::ExtractUpdateArchive(inst::AbsolutePath(Archive), Unpacked.Folder);
  } catch (const std::exception& failure) {
    // A damaged archive or an entry that would land outside the folder (the extractor's
    // message names the archive and the entry).
    Error = fmt::format("The package archive \"{}\" could not be unpacked: {}", Archive, failure.what());
    return false;
  }
  return true;
}

} // namespace

int ApplyPackage(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                 const TServicingContext& Context, std::string& Report) {
  // The package's ZIP archive itself is unpacked for this run; a copy or an elevated run that
  // this run starts gets the archive again and unpacks its own.
  TUnpackedPackage unpacked;
  // Only the plan is built from this copy. Later steps pass on Request, because the unpacked
  // folder is gone once this run returns.
  inst::TOrvupdateRequest package_request = Request;
  if (IsZipArchive(Request.PackagePath)) {
    std::string error;
    if (!UnpackPackageArchive(Request.PackagePath, Context, unpacked, error)) {
      Report = std::string("Orvupdate package validation failed.") + kTwoBreaks + error;
      return 20;
    }
    package_request.PackagePath = unpacked.Folder;
  }
  TOrvupdatePackagePlan plan;
  if (!BuildPackagePlan(package_request, OwnExecutable, plan)) {
    Report = std::string("Orvupdate package validation failed.") + kTwoBreaks + plan.ValidationError;
    return 20;
  }
  // Only updates are stopped by this flag; an install of the same package goes on.
  if (Request.Mode == TOrvupdateMode::oumUpdate && !plan.Manifest.AllowInPlaceUpdate) {
    Report = InPlaceBlockMessage(plan.Manifest);
    return 23;
  }
  // The whole package is checked here, every file against its digest and size, before this
  // run waits, hands off or writes: a refused package is this run's outcome, never a copy's.
  std::string message;
  if (!VerifyPackagePayload(plan.PackageRoot, plan.InstallPath, plan.Manifest, message)) {
    Report = std::string("Orvupdate package validation failed.") + kTwoBreaks + message;
    return 20;
  }
  // Waiting comes before the search for running processes, or a parent that is just closing could
  // be reported as still running.
  if (!WaitForParentExit(Request, message, Context.ParentWaitMs)) {
    Report = std::string("Orvupdate update handoff failed.") + kTwoBreaks + message;
    return 20;
  }
  // Asked before anything is written: when a copy has to do the work, this run starts it and ends.
  if (NeedsUpdateHandoff(Request, plan.Manifest, plan.InstallPath, OwnExecutable)) {
    if (LaunchUpdateHelper(Request, OwnExecutable, plan.InstallPath, Context, message)) {
      Report = std::string("Orvupdate update handoff launched from a temporary copy.") + kTwoBreaks + message;
      // Zero means here that the copy was started; its own result is not known to this run.
      return 0;
    }
    Report = std::string("Orvupdate update handoff failed.") + kTwoBreaks + message;
    return 20;
  }
  inst::TOrvupdateRunningProcess running;
  // Checked after the wait and before elevation, so the user is not asked for rights for an update
  // that cannot go ahead.
  if (inst::FindRunningInstallProcess(plan.InstallPath, OwnExecutable, running)) {
    Report = fmt::format("SQL Larch is still running. Close it and rerun the package apply.{}Process: {}\r\nProcess Id: {}",
                         kTwoBreaks, running.ImagePath, running.ProcessId);
    return 22;
  }
  // The context may bring its own test; without one the folder or its nearest existing parent is
  // asked.
  const bool writable = Context.CanWrite ? Context.CanWrite(plan.InstallPath) : CanWriteInstallFolder(plan.InstallPath);
  // A run with AsRoot set does not elevate again; if it still cannot write, the copy below fails
  // and gives the reason.
  if (!Context.AsRoot && !writable)
    return ApplyElevated(Request, OwnExecutable, plan, Context, Report);
  // An update always shields the running updater, an install only when the updater lies inside the
  // target. Installing into "/opt/app" with an updater in "/tmp/x" therefore protects nothing, and
  // the package's updater is copied as well.
  const bool protect = Request.Mode == TOrvupdateMode::oumUpdate || IsInsideFolder(OwnExecutable, plan.InstallPath);
  const std::string protected_path = protect ? OwnExecutable : std::string();
  int copied = 0;
  int skipped = 0;
  std::error_code error;
  // The error is not examined here, since a folder that could not be made shows up as a copy
  // failure with its reason.
  inst::MakeInstalledFolders(plan.InstallPath, error);
  if (!CopyPackagePayload(plan.PackageRoot, plan.InstallPath, plan.Manifest, protected_path, copied, skipped, message)) {
    Report = std::string("Orvupdate package apply failed.") + kTwoBreaks + message;
    return 20;
  }
  std::vector<std::string> lines{"Orvupdate package apply completed.", "", DescribePackagePlan(plan),
                                 fmt::format("Copied Files: {}", copied)};
  if (skipped > 0)
    lines.push_back(fmt::format("Skipped Files: {}", skipped));
  std::string shortcut;
  // The files are in place from here on, so a failing shortcut, registration or restart only adds
  // a warning line and the run still returns 0.
  if (inst::RefreshShortcutFromManifest(plan.InstallPath, plan.Manifest, Context.Env, shortcut, message))
    lines.push_back("Shortcut Refreshed: " + shortcut);
  else
    lines.push_back("Shortcut Refresh Warning: " + message);
  std::string key;
  if (inst::RegisterUninstallFromManifest(plan.InstallPath, plan.Manifest, key, message))
    lines.push_back("Uninstall Registration: " + key);
  else
    lines.push_back("Uninstall Registration Warning: " + message);
  if (Request.ParentPid != 0)
    lines.push_back(fmt::format("Waited For Parent: {}", Request.ParentPid));
  if (Request.Restart) {
    lines.push_back("Restart Requested: yes");
    // Comes last, so the program starts with its files, shortcut and registration already dealt
    // with. No text is passed for it to show.
    const bool restarted = RestartApplication(plan.InstallPath, plan.Manifest, message);
    lines.push_back((restarted ? "Restarted Application: " : "Restart Warning: ") + message);
  } else {
    lines.push_back("Restart Requested: no");
  }
  Report.clear();
  // Comparing with the front element makes sure that only the very first line goes without a
  // break; the empty second entry becomes a blank line.
  for (const std::string& line : lines)
    Report += (Report.empty() && &line == &lines.front() ? "" : "\r\n") + line;
  Report = inst::TrimBlanks(Report);
  return 0;
}

} // namespace orv::updater
