#pragma once
// The uninstall mode: refuse while a program of the folder runs or when the folder is not an
// install's, remove the recorded files but the running updater, the desktop entry, and hand
// the rest to the cleanup copy.

#include "inst/inst_types.h"
#include "updater/servicing_context.h"

#include <string>
#include <vector>

namespace orv::updater {

enum class TOrvupdateUninstallStep {
  ousRequestLarchShutdown,
  ousWaitForLarchExit,
  ousRemovePackageFiles,
  ousRemoveShortcuts,
  ousRemoveUninstallRegistration,
  ousLaunchCleanup
};
using TOrvupdateUninstallStepArray = std::vector<TOrvupdateUninstallStep>;

struct TOrvupdateUninstallPlan {
  std::string InstallPath;
  TOrvupdateUninstallStepArray Steps;
  std::string ValidationError;
};

std::string NormalizeUninstallPath(const std::string& Path);
std::string ResolveUninstallInstallPath(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable);
void AddUninstallStep(TOrvupdateUninstallStepArray& Steps, TOrvupdateUninstallStep Step);
/// Refuses another mode, an unresolved folder, a folder that no install owns ("/", $HOME, the
/// XDG folders) and a folder without a readable install record.
bool BuildUninstallPlan(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                        const TServicingContext& Context, TOrvupdateUninstallPlan& Plan);
std::string ResolveCurrentExecutable(const std::string& Path);
std::string UpdaterPathToKeep(const std::string& InstallFolder, const std::string& OwnExecutable);
int ExecuteUninstall(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                     const TServicingContext& Context, std::string& Report);

} // namespace orv::updater
