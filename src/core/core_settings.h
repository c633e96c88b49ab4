#pragma once
// TLarchCoreSettings: where the program and the user's data live, the three locations kept in
// the per-user settings store between runs, and the version of the running executable.

#include "core/rtti.h"
#include "core/string_list.h"
#include "platform/environment.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

/// The stored and derived locations; every folder ends with "/" once filled.
struct TLarchRegistryFileData {
  std::string AppFolder;
  std::string App64Folder;
  std::string ProjectFolder;
  std::string AppPathName; // the executable whose version is reported
  std::string ProductCode;
  std::string ProductVersion;
  std::string ProductCoreVersion;
  std::string VersionForWeb; // sent to the update service
  std::string UserAppData;
  std::string MachineAppData;
};

/// The default folders, each ending with "/" (or empty when unknown).
struct TLarchSuggestedFolders {
  std::string ProgramFolder;
  std::string Program64Folder;
  std::string MyDocFolder;
  std::string UserAppData;
  std::string MachineAppData;
  std::string LarchAppFolder;
  std::string LarchApp64Folder;
  std::string LarchProjectFolder;
  std::string LarchTmpDataFolder;
  std::string LarchReportFolder;
  std::string LarchScriptFolder;
};

ORV_ENUM(TRegistryResult, rrNone, rrFound, rrError, rrErrorInProdVer)

/// The key and value names of the stored locations.
inline constexpr const char* kLarchRegistryKey = "\\Software\\SQL Larch V6\\SL_ORV";
inline constexpr const char* kLarchRegistryParentKey = "\\Software\\SQL Larch V6";
inline constexpr const char* kApp32LocationValue = "App32 Location";
inline constexpr const char* kApp64LocationValue = "App64 Location";
inline constexpr const char* kProjectFolderValue = "Project Folder";

/// No operation throws for store or folder problems: each reports through its result and the
/// texts in ErrorsWarnings.
class TLarchCoreSettings : public TPersistent {
  ORV_CLASS(TLarchCoreSettings, TPersistent)
public:
  TLarchCoreSettings();
  /// ApplicationName is the running executable's path, ExpectedAppName the file name the main
  /// program is expected to have. Env supplies HOME and the XDG variables (tests pass their own).
  TLarchCoreSettings(std::string ApplicationName, std::string ExpectedAppName,
                     platform::TEnvironment Env = platform::ProcessEnvironment);
  ~TLarchCoreSettings() override;

  /// A copy for a worker thread.
  std::unique_ptr<TLarchCoreSettings> Clone() const;

  const TLarchRegistryFileData& LarchData() const { return FLarchData; }
  const TLarchSuggestedFolders& SuggestedFolders() const { return FSuggestedFolders; }
  const TStringList& ErrorsWarnings() const { return FErrWarnList; }
  /// The texts of ErrorsWarnings a user is to be told at start-up: all but the note that no
  /// locations were stored yet, which every first run makes.
  std::vector<std::string> StartNotices() const;
  bool ProjectFolderChanged() const { return FProjectFolderChanged; }
  /// The project folder with a trailing "/".
  std::string ProjectFolder() const;
  bool IsWindows64bit() const;

  /// Reads the store when PerformLoad, then fills empty program and project folders with the
  /// suggested ones.
  void CreateDefaultData(bool PerformLoad);
  TRegistryResult LoadFromRegistry();
  bool SaveToRegistry();
  /// Creates the folder (with parents) and moves the suggested report, script and temp folders
  /// beneath it; false when it cannot be created. The store is not written.
  bool SetProjectFolder(const std::string& AValue);
  /// Stores a program folder (64-bit or 32-bit location) for the next SaveToRegistry: how the
  /// installer remembers where it put the program, so that its uninstall finds it again.
  void SetProgramFolder(bool Is64, const std::string& Folder);
  /// Sets the project folder without creating it and marks it changed.
  void UpdateProjectFolder(const std::string& AValue);
  /// Removes the key of the stored locations; true also when there was none.
  bool Uninstall();
  bool RegistryKeyExists();
  bool ComputeSuggestedFolders();
  /// True with Actual = Folder when it exists; otherwise a documents folder in Actual (true) or
  /// empty (false), with a warning either way.
  bool CheckProjectFolder(const std::string& Folder, std::string& Actual);
  void ReadVersionData();

  /// The settings store file in use.
  std::string StoreFileName() const;

private:
  void AddError(const std::string& Text) { FErrWarnList.Add(Text); }
  void AddException(const std::exception& E, int Where);

  platform::TEnvironment FEnv;
  std::string FApplicationName;
  std::string FExpectedAppName;
  TLarchRegistryFileData FLarchData;
  bool FActualIsExpected = true;
  bool FKeyExists = false;
  TLarchSuggestedFolders FSuggestedFolders;
  TStringList FErrWarnList;
  bool FProjectFolderChanged = false;
};

} // namespace orv
