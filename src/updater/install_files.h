#pragma once
// File work of a servicing run: waiting for a process, copying a package's payload into the
// install folder (checked, then put in place all at once), and removing what an install
// record lists.

#include "inst/install_record.h"
#include "inst/package_manifest.h"
#include "updater/servicing_context.h"

#include <cstdint>
#include <string>

namespace orv::updater {

/// True when the process has ended (or never existed) within Milliseconds. A process that
/// exists but cannot be watched is polled; only "no such process" counts as ended at once.
bool WaitForProcessExit(uint32_t ProcessId, int Milliseconds);
bool IsInsideFolder(const std::string& Path, const std::string& Folder);
/// False when Path1 normalises to empty; else whether both normalised paths are equal.
bool SamePath(const std::string& Path1, const std::string& Path2);

/// The checks of CopyPackagePayload with each payload file's SHA-256 and size, before anything
/// is written: an update that is handed on to a copy is refused here, by this run, already.
bool VerifyPackagePayload(const std::string& PackageRoot, const std::string& InstallFolder,
                          const inst::TOrvupdatePackageManifest& Manifest, std::string& Error);
/// Copies every payload file into the install folder. Every file must carry its SHA-256 and
/// size; each is written under a temporary name beside its target while its digest is
/// taken, and only when all are written and match are they renamed into place, so a failure
/// leaves the installation as it was. The protected path is skipped.
bool CopyPackagePayload(const std::string& PackageRoot, const std::string& InstallFolder,
                        const inst::TOrvupdatePackageManifest& Manifest, const std::string& ProtectedPath,
                        int& CopiedCount, int& SkippedCount, std::string& Error);

/// Why Folder must not be emptied by an uninstall ("/", $HOME, an XDG folder of the user);
/// empty when it may.
std::string RefusedUninstallFolder(const std::string& Folder, const TServicingContext& Context);
/// Deletes the record's files (not the protected path) and the folders they leave empty,
/// never the install folder itself. RemovedCount counts files and folders.
bool CleanInstallFolder(const std::string& InstallFolder, const inst::TInstallRecord& Record,
                        const std::string& ProtectedPath, int& RemovedCount, std::string& Error);
/// CleanInstallFolder, then the record itself and the install folder when nothing else is
/// left in it; a folder holding anything more stays, with "Install directory ... is not empty
/// after cleanup.".
bool RemoveInstallFolder(const std::string& InstallFolder, const inst::TInstallRecord& Record,
                         const std::string& ProtectedPath, int& RemovedCount, std::string& Error);

} // namespace orv::updater
