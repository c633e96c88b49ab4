#pragma once
// TMasterConfig: the installer's configuration and driver. It stages the carried package and
// orvupdate privately, runs orvupdate to install into the "orv" product folder, clears what
// earlier releases left, hands the first settings to the main program and uninstalls.

#include "inst/package_manifest.h"
#include "platform/environment.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv {
class TLarchCoreSettings;
class TManagePreferences;
class TPreferences;
} // namespace orv

namespace orv::installer {

/// What one run of the installer takes from its surroundings; tests pass their own.
struct TSetupContext {
  platform::TEnvironment Env = platform::ProcessEnvironment;
  bool AsRoot = false;
  /// The installer's own file: where its payloads and companion files are.
  std::string SetupPath;
};
TSetupContext ProcessSetupContext();

class TMasterConfig {
public:
  /// Interactive: the wizard owns the configuration (the updater may show its result);
  /// false for console runs.
  TMasterConfig(TSetupContext Context, bool Interactive);
  ~TMasterConfig();
  TMasterConfig(const TMasterConfig&) = delete;
  TMasterConfig& operator=(const TMasterConfig&) = delete;

  std::string APP_PROGNAME;
  std::string APP64_PROGNAME;
  /// The last operation's error, or its success text where it gives one.
  std::string Alert;
  /// Non-fatal problems of the last install.
  std::string Warning;
  /// The program to start after a successful install; empty until then.
  std::string ExecFilename;

  TManagePreferences& ManagePreferences() const { return *FManagePreferences; }
  TPreferences& Preferences() const;
  TLarchCoreSettings& CoreSettings() const { return *FCoreSettings; }
  const TSetupContext& Context() const { return FContext; }

  bool InstallUsingEmbeddedPackage(const std::string& InstallFolderPath);
  bool InstallUsingPackage(const std::string& InstallFolderPath, const std::string& PackagePath);
  bool RunUpdaterInstall(const std::string& InstallFolderPath, const std::string& PackageRoot,
                         const std::string& UpdaterPath, const std::string& SessionId,
                         const inst::TOrvupdatePackageManifest& Manifest);
  /// Stages orvupdate into InstallPath and writes the install record for it; a warning text,
  /// empty when both worked. The install operations do not need it (orvupdate records itself).
  std::string RefreshLegacyInstallArtifacts(const std::string& InstallPath, const std::string& AppExecutableName,
                                            bool Is64Bit);
  /// A legacy main program, or the main program of the chosen install folder, is running.
  bool IsLarchRunning() const;

  bool HasLegacyExecutables(const std::string& Folder) const;
  std::string ResolveInstallFolder(const std::string& Folder, bool KeepLegacyLayout) const;
  /// Where an install goes, for the console: "for all users (run as root) into /opt/orv,
  /// desktop entry in /usr/share/applications, log /var/log/...", or the same for this user.
  std::string InstallPlaceText() const;
  /// Clears the legacy layout from the parent of a freshly installed product folder; the lines
  /// of what could not be removed.
  std::string RemoveLegacyExecutables(const std::string& InstallFolder) const;

  /// Creates Value and stores it in the preference FolderName names ("App Folder64", "Project
  /// Folder", ...); Alert holds the success text or the error.
  bool SetFolder(const std::string& Value, const std::string& FolderName);
  void SetDefaultFolders();
  /// The chosen program folder (64-bit preference, else 32-bit, else the default).
  std::string ProgramFolder() const;

  /// Runs the installed orvupdate to uninstall (or the fallback). False when nothing was
  /// uninstalled; Alert says what happened.
  bool Uninstall();
  /// Without an installed updater: deletes the main executables from the stored folders; true
  /// only when one was removed.
  bool FinishUninstall();

  /// The console install with its progress lines on Out.
  bool SilentInstall(const std::string& PackagePath, std::ostream& Out);

  /// The staging folder of the last install (removed at its end), for tests.
  const std::string& LastStagingFolder() const { return FLastStaging; }

private:
  /// Stages the updater in a private folder, removed after a successful install and kept after a
  /// failed one (the alert names it), and runs the install of PackagePath, or of the package this
  /// program carries (staged there too) when it is empty.
  bool InstallStaged(const std::string& InstallFolderPath, const std::string& PackagePath);
  bool InstallFromStaging(const std::string& InstallFolderPath, const std::string& PackagePath,
                          const std::string& Staging, const std::string& SessionId);
  bool StageSetupPackage(const std::string& Staging, std::string& PackageFolder, std::string& Error) const;
  bool StageUpdaterExecutable(const std::string& Target, std::string& Error) const;
  bool CheckFoldersAndSave(const std::string& ProgramFolder, std::ostream& Out);

  TSetupContext FContext;
  bool FInteractive;
  std::unique_ptr<TLarchCoreSettings> FCoreSettings;
  std::unique_ptr<TManagePreferences> FManagePreferences;
  std::string FLastStaging;
};

/// The whole console program: runs the actions of the command line, writing to Out. Ran is
/// false when there were none (the wizard runs); the result is the process exit code.
int HandleSetupCommandLine(const std::vector<std::string>& Arguments, const TSetupContext& Context,
                           std::ostream& Out, bool& Ran);

} // namespace orv::installer
