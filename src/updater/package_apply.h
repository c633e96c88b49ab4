#pragma once
// The install and update modes: check the package, wait for the caller, hand off when the
// update replaces the running updater, refuse while a program of the folder runs, copy the
// payload, refresh the desktop entry and the install record, and restart on request.

#include "inst/inst_types.h"
#include "inst/package_manifest.h"
#include "updater/servicing_context.h"

#include <string>

namespace orv::updater {

struct TOrvupdatePackagePlan {
  inst::TOrvupdateMode Mode = inst::TOrvupdateMode::oumInteractive;
  std::string PackageRoot;
  std::string ManifestPath;
  std::string InstallPath;
  inst::TOrvupdatePackageManifest Manifest;
  std::string ValidationError;
};

/// The dismissed or refused elevation prompt.
inline constexpr const char* kElevationRefused =
    "SQL Larch needs permission to update files in this install folder. Approve the authentication prompt to "
    "continue.";

/// Whether Path names a ZIP archive (by its first bytes): a package given as its archive.
bool IsZipArchive(const std::string& Path);
std::string ResolveApplyInstallPath(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable);
bool BuildPackagePlan(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                      TOrvupdatePackagePlan& Plan);
std::string DescribePackagePlan(const TOrvupdatePackagePlan& Plan);
std::string InPlaceBlockMessage(const inst::TOrvupdatePackageManifest& Manifest);
bool ResolveRestartExecutable(const std::string& InstallFolder, const inst::TOrvupdatePackageManifest& Manifest,
                              std::string& ExecutablePath, std::string& Error);
/// Starts the launch executable in its own session, in its folder, without arguments; with
/// ShowOnStart, that text in inst::kUpdateMessageVariable of its environment.
bool RestartApplication(const std::string& InstallFolder, const inst::TOrvupdatePackageManifest& Manifest,
                        std::string& Message, const std::string& ShowOnStart = {});
/// Whether this process may write Folder (or, while it does not exist, its nearest parent).
bool CanWriteInstallFolder(const std::string& Folder);
/// The elevated run's arguments: the elevation command, the updater, the request's switches
/// with the resolved install folder and without /restart (the restart is the user's).
std::vector<std::string> ElevatedArgv(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                                      const std::string& InstallFolder, const TServicingContext& Context);
int ApplyPackage(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                 const TServicingContext& Context, std::string& Report);

} // namespace orv::updater
