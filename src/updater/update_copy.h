#pragma once
// The temporary copies of the updater: the hand-off copy that applies an update which
// replaces the running updater's own file, and the shared rules of the copies' private
// folders. A copy checks as a copy, and removes itself and its folder when it ends.

#include "inst/inst_types.h"
#include "inst/package_manifest.h"
#include "updater/servicing_context.h"

#include <functional>
#include <string>

namespace orv::updater {

/// The private folders of the copies: "<temporary folder>/sql-larch-orvupdate-XXXXXX".
inline constexpr const char* kHelperFolderPrefix = "sql-larch-orvupdate-";

/// ASCII letters, digits, "-" and "_" stay, everything else becomes "-"; trimmed; "default"
/// when nothing is left.
std::string SanitizeSessionId(const std::string& Text);
/// Folder trimmed; else $TMPDIR; else /tmp; normalised.
std::string ResolveTempFolder(const std::string& Folder, const TServicingContext& Context);
/// Folder + "/orvupdate-update-" + the session name.
std::string UpdateHelperPath(const inst::TOrvupdateRequest& Request, const std::string& Folder);
bool PackageTargetsFile(const inst::TOrvupdatePackageManifest& Manifest, const std::string& InstallFolder,
                        const std::string& File);
bool NeedsUpdateHandoff(const inst::TOrvupdateRequest& Request, const inst::TOrvupdatePackageManifest& Manifest,
                        const std::string& InstallFolder, const std::string& OwnExecutable);
/// True at once without a parent; else waits for it to end, up to WaitMs; on time-out false with
/// "Timed out waiting for process %d to exit before update apply.".
bool WaitForParentExit(const inst::TOrvupdateRequest& Request, std::string& Message, int WaitMs = kParentWaitMs);

/// Makes a private folder (0700) under the temporary folder and copies the running program
/// into it under the name that Name gives for that folder; the copy's SHA-256 must equal the
/// running program's. False with Error; nothing is left behind then.
bool MakeHelperCopy(const TServicingContext& Context, const std::function<std::string(const std::string&)>& Name,
                    std::string& CopyPath, std::string& Error);
/// Whether Executable is one of the temporary copies (by its folder's and its own name).
bool IsHelperCopy(const std::string& Executable);
/// A copy removes its own file and its private folder once its run is done.
void RemoveHelperCopy(const std::string& Executable);

bool LaunchUpdateHelper(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                        const std::string& InstallFolder, const TServicingContext& Context, std::string& Message);

} // namespace orv::updater
