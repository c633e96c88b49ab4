/*
 * Takes an install apart in a fixed order: the plan resolves and checks the folder, a search looks
 * for a program still running from it, then files, shortcuts and record are dealt with and the
 * cleanup copy is started for the rest. Results 21 and 22 come before the first deletion, so the
 * folder is untouched; 20 can come after files are gone. The record has to be rewritten before the
 * cleanup copy starts, because that copy works from what is left in it.
 */
#include "updater/uninstall.h"

#include "inst/install_record.h"
#include "inst/inst_process.h"
#include "inst/inst_text.h"
#include "inst/shortcuts.h"
#include "inst/updater_launch.h"
#include "updater/cleanup.h"
#include "updater/install_files.h"

#include <fmt/format.h>

#include <filesystem>

namespace orv::updater {

namespace fs = std::filesystem;

std::string NormalizeUninstallPath(const std::string& Path) { return inst::NormalizeFolderPath(Path); }

std::string ResolveUninstallInstallPath(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable) {
  // An install path in the request wins over the updater's own location. Without one, an updater
  // at /opt/larch/orvupdate gives /opt/larch; with neither, the empty result makes
  // BuildUninstallPlan refuse.
  if (!Request.InstallPath.empty())
    return NormalizeUninstallPath(Request.InstallPath);
  if (OwnExecutable.empty())
    return {};
  return NormalizeUninstallPath(fs::path(inst::AbsolutePath(OwnExecutable)).parent_path().string());
}

void AddUninstallStep(TOrvupdateUninstallStepArray& Steps, TOrvupdateUninstallStep Step) { Steps.push_back(Step); }

bool BuildUninstallPlan(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                        const TServicingContext& Context, TOrvupdateUninstallPlan& Plan) {
  // Clears steps and errors of an earlier use of the same plan. The folder is filled in before the
  // mode check, so a refused plan can still name it.
  Plan = TOrvupdateUninstallPlan();
  Plan.InstallPath = ResolveUninstallInstallPath(Request, OwnExecutable);
  if (Request.Mode != inst::TOrvupdateMode::oumUninstall) {
    Plan.ValidationError = "Uninstall preflight requires uninstall mode.";
    return false;
  }
  if (Plan.InstallPath.empty()) {
    Plan.ValidationError = "The uninstall install path could not be resolved.";
    return false;
  }
  // The refusal comes back as its own text; an empty text means the folder is accepted.
  Plan.ValidationError = RefusedUninstallFolder(Plan.InstallPath, Context);
  if (!Plan.ValidationError.empty())
    return false;
  // This read is a check only: the record is dropped on return, and a failure leaves its reason in
  // ValidationError.
  inst::TInstallRecord record;
  if (!inst::ReadInstallRecord(Plan.InstallPath, record, Plan.ValidationError))
    return false;
  // Added only after the last check, so a refused plan has no steps.
  for (TOrvupdateUninstallStep step :
       {TOrvupdateUninstallStep::ousRequestLarchShutdown, TOrvupdateUninstallStep::ousWaitForLarchExit,
        TOrvupdateUninstallStep::ousRemovePackageFiles, TOrvupdateUninstallStep::ousRemoveShortcuts,
        TOrvupdateUninstallStep::ousRemoveUninstallRegistration, TOrvupdateUninstallStep::ousLaunchCleanup})
    AddUninstallStep(Plan.Steps, step);
  return true;
}

// A blank path falls back to the path of the running process.
std::string ResolveCurrentExecutable(const std::string& Path) {
  if (!inst::TrimBlanks(Path).empty())
    return inst::AbsolutePath(Path);
  return inst::AbsolutePath(inst::OwnExecutablePath());
}

// Gives the one path the removal must spare. An updater running inside the folder is spared
// itself; one running from elsewhere, say /tmp/x, spares the standard updater name inside the
// install folder instead.
std::string UpdaterPathToKeep(const std::string& InstallFolder, const std::string& OwnExecutable) {
  if (IsInsideFolder(OwnExecutable, InstallFolder))
    return OwnExecutable;
  return inst::WithoutTrailingSlash(inst::AbsolutePath(InstallFolder)) + "/" + inst::kUpdaterFileName;
}


int ExecuteUninstall(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                     const TServicingContext& Context, std::string& Report) {
  TOrvupdateUninstallPlan plan;
  if (!BuildUninstallPlan(Request, OwnExecutable, Context, plan)) {
    Report = std::string("Orvupdate uninstall preflight failed.") + kTwoBreaks + plan.ValidationError;
    return 21;
  }
  const std::string own = ResolveCurrentExecutable(OwnExecutable);
  inst::TOrvupdateRunningProcess running;
  if (inst::FindRunningInstallProcess(plan.InstallPath, own, running)) {
    Report = fmt::format("SQL Larch is still running. Close it and rerun uninstall.{}Process: {}\r\nProcess Id: {}",
                         kTwoBreaks, running.ImagePath, running.ProcessId);
    return 22;
  }
  std::vector<std::string> lines{"Orvupdate uninstall main phase completed.", "", "Install Path: " + plan.InstallPath};
  const std::string keep = UpdaterPathToKeep(plan.InstallPath, own);
  inst::TInstallRecord record;
  std::string message;
  // The plan does not carry the record it checked, so it is loaded again for the removal.
  inst::ReadInstallRecord(plan.InstallPath, record, message);
  int removed = 0;
  if (!CleanInstallFolder(plan.InstallPath, record, keep, removed, message)) {
    Report = std::string("Failed removing installed files.") + kTwoBreaks + message;
    return 20;
  }
  lines.push_back(fmt::format("Removed Install Items: {}", removed));
  int shortcuts = 0;
  // A shortcut failure only adds a warning line: the files are already gone, and stopping here
  // would leave the rest without its cleanup.
  if (inst::RemoveInstallShortcuts(plan.InstallPath, Context.Env, shortcuts, message))
    lines.push_back(fmt::format("Removed Shortcuts: {}", shortcuts));
  else
    lines.push_back("Shortcut Cleanup Warning: " + message);
  // The record now lists only what is left for the cleanup copy, which removes it with them.
  std::vector<inst::TInstalledFile> left;
  // symlink_status looks at the link itself, so a link whose target was just deleted still counts
  // as left over.
  for (const inst::TInstalledFile& file : record.Files)
    if (fs::exists(fs::symlink_status(plan.InstallPath + "/" + inst::ManifestPathText(file.Path))))
      left.push_back(file);
  record.Files = left;
  if (inst::WriteInstallRecord(plan.InstallPath, record, message))
    lines.push_back(fmt::format("Install Record Left For Cleanup: {} file(s)", left.size()));
  else
    lines.push_back("Uninstall Registration Warning: " + message);
  // On failure the report holds only this error; the lines gathered so far are not shown, though
  // their removals have happened.
  if (!LaunchCleanupHelper(Request, own, plan.InstallPath, Context, message)) {
    Report = std::string("Failed launching cleanup helper.") + kTwoBreaks + message;
    return 20;
  }
  lines.push_back("Cleanup: " + message);
  Report.clear();
  for (size_t index = 0; index < lines.size(); ++index)
    Report += (index == 0 ? "" : "\r\n") + lines[index];
  Report = inst::TrimBlanks(Report);
  return 0;
}

} // namespace orv::updater
