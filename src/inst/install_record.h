#pragma once
// The install record "orv-install.json" in the install folder: what the list of installed
// programs would hold (name, publisher, folder, uninstall command, size, version, icon), plus
// the version, the prefix and every installed file with its SHA-256 and size. The uninstall
// removes only what it lists.

#include "inst/package_manifest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::inst {

inline constexpr const char* kInstallRecordName = "orv-install.json";
inline constexpr const char* kPublisherName = "SQL Larch";

struct TInstalledFile {
  /// Relative to the install folder, with "/".
  std::string Path;
  std::string Sha256;
  int64_t Size = 0;
};

struct TInstallRecord {
  std::string KeyName;
  std::string DisplayName;
  std::string Publisher;
  std::string InstallLocation;
  std::string UninstallString;
  std::string QuietUninstallString;
  std::string InstallDate;
  int NoModify = 1;
  int NoRepair = 1;
  /// Absent when the folder's size is 0 or could not be summed.
  std::optional<int64_t> EstimatedSize;
  std::string DisplayVersion;
  std::string DisplayIcon;
  std::string Version;
  std::string Prefix;
  std::vector<TInstalledFile> Files;
};

/// Trimmed "x64" or "win64", letter case ignored.
bool IsX64Architecture(const std::string& Architecture);
/// Only ASCII letters, digits, "-" and "_" stay.
std::string FilterKeyCharacters(const std::string& Text);
/// The product code filtered, else the product name filtered, else "SQLLarch"; then "-" and
/// the trimmed architecture in lower case when there is one.
std::string UninstallKeyName(const std::string& ProductCode, const std::string& ProductName,
                             const std::string& Architecture);
/// The trimmed product name (else "SQL Orv"), the trimmed version, " (64-bit)".
std::string UninstallDisplayName(const std::string& ProductName, const std::string& Version,
                                 const std::string& Architecture);
std::string FirstNonEmpty(const std::string& Text1, const std::string& Text2);
/// "\" read as "/", trimmed.
std::string NormalizeRelativePath(const std::string& Path);
/// InstallFolder + "/" + the relative path, absolute; empty when the relative path is empty
/// or the result does not lie inside the folder.
std::string ResolveInstallFile(const std::string& InstallFolder, const std::string& RelativePath);
/// The installed updater's command that uninstalls, with " /quiet" when Quiet.
std::string UninstallCommandLine(const std::string& UpdaterPath, bool Quiet);
/// Bytes of every file below Folder; nullopt on any error or a missing folder.
std::optional<uint64_t> FolderSizeBytes(const std::string& Folder);
/// Whole KB rounded up, at most 2147483647; 0 for a missing folder or any error.
int64_t EstimatedSizeKB(const std::string& Folder);

std::string InstallRecordPath(const std::string& InstallFolder);
std::string InstallRecordText(const TInstallRecord& Record);
/// The record of InstallFolder; false with Error naming the file when it is missing or not a
/// record.
bool ReadInstallRecord(const std::string& InstallFolder, TInstallRecord& Record, std::string& Error);
/// Writes the record through a temporary file beside it.
bool WriteInstallRecord(const std::string& InstallFolder, const TInstallRecord& Record, std::string& Error);

/// Writes the record of an installation: its entry values and every file of Targets (relative
/// paths) with the digest and size found on disk. False with Warning when the updater is
/// missing or the record cannot be written.
bool RegisterUninstall(const std::string& InstallFolder, const std::string& LaunchRelativePath,
                       const std::string& UpdaterRelativePath, const std::string& ProductCode,
                       const std::string& ProductName, const std::string& DisplayVersion,
                       const std::string& PackageVersion, const std::string& Architecture,
                       const std::vector<std::string>& Targets, std::string& KeyName, std::string& Warning);
bool RegisterUninstallFromManifest(const std::string& InstallFolder, const TOrvupdatePackageManifest& Manifest,
                                   std::string& KeyName, std::string& Warning);

/// The installer's form: product "ORVSU", name "SQL Orv", no versions, "x64" or "x86"; the
/// record lists the launch executable and the updater.
bool RegisterSetupUninstall(const std::string& InstallFolder, const std::string& LaunchRelativePath,
                            const std::string& UpdaterRelativePath, bool Is64Bit, std::string& KeyName,
                            std::string& Warning);

/// Hex SHA-256 of a file's bytes and its size; false when it cannot be read.
bool FileDigest(const std::string& File, std::string& Sha256, int64_t& Size);

} // namespace orv::inst
