#pragma once
// The program's desktop entry: a freedesktop ".desktop" file pointing at the package's launch
// executable, refreshed after every install and update, removed on uninstall.

#include "inst/package_manifest.h"
#include "platform/environment.h"

#include <string>

namespace orv::inst {

/// The folder of the desktop entries for an install folder: /usr/share/applications for the
/// all-users install /opt/orv, else $XDG_DATA_HOME/applications (~/.local/share/applications).
std::string ApplicationsFolder(const std::string& InstallFolder, const platform::TEnvironment& Env);
/// Folder + "/sql-orv-summit-64bit.desktop" or "/sql-orv-summit.desktop".
std::string ShortcutFileName(const std::string& Folder, bool Is64Bit);
bool ResolveLaunchExecutable(const std::string& InstallFolder, const TOrvupdatePackageManifest& Manifest,
                             std::string& ExecutablePath, std::string& Error, bool& Is64Bit);
/// The icon of the entry: the first payload target that is an ".svg" or ".png" picture,
/// installed; else the launch executable's base name (a theme icon).
std::string ResolveShortcutIcon(const std::string& InstallFolder, const TOrvupdatePackageManifest& Manifest,
                                const std::string& ExecutablePath);
/// The entry's text for Target.
std::string DesktopEntryText(const std::string& Target, bool Is64Bit, const std::string& Icon);
bool CreateStartMenuShortcut(const std::string& Target, bool Is64Bit, const std::string& Icon,
                             const std::string& Folder, std::string& ShortcutPath, std::string& Error);
bool RefreshShortcutFromManifest(const std::string& InstallFolder, const TOrvupdatePackageManifest& Manifest,
                                 const platform::TEnvironment& Env, std::string& ShortcutPath, std::string& Error);
/// The program of the entry's Exec key; false when there is none or the file cannot be read.
bool ReadShortcutTarget(const std::string& ShortcutFile, std::string& Target);
void RemoveEmptyShortcutFolders(const std::string& Folder, const std::string& DeletedShortcut);
/// Deletes every ".desktop" file below the applications folder whose program lies inside the
/// install folder; entries that cannot be read or point elsewhere stay.
bool RemoveInstallShortcuts(const std::string& InstallFolder, const platform::TEnvironment& Env, int& RemovedCount,
                            std::string& Error);

} // namespace orv::inst
