#pragma once
// TPreferences: the user's preferences tree saved as "LarchOptions.xml" (folders, general
// behaviour, script editor, database defaults, proxy and e-mail servers, window placement).
// The published properties below are the file format.

#include "core/core_settings.h"
#include "core/monitor_history.h"
#include "core/web_settings.h"

#include <array>
#include <memory>
#include <string>

namespace orv {

/// The output styles of CheckOutputFolder.
inline constexpr int kOutputScript = 0;
inline constexpr int kOutputReport = 1;
inline constexpr int kOutputProject = 2;
inline constexpr int kOutputTempData = 3;

class TLarchFolders : public TPersistent {
  ORV_CLASS(TLarchFolders, TPersistent)
public:
  TLarchFolders() = default;

  std::string ProjectFolder;
  std::string TmpDataFolder;
  std::string ReportFolder;
  std::string ScriptFolder;
  /// Relative to the project folder: the project-list layout file.
  std::string SysCfgFilename;
  std::string HintsFolder;
  // Public, not in the file.
  std::string AppFolder;
  std::string AppFolder64;
  std::string CustomTabsJson;

  /// AProjectFolder + "Reports/", "Script/", "Temp/"; three empty texts when AProjectFolder is
  /// empty or holds a NUL, a control character or a wildcard.
  static std::array<std::string, 3> GetSuggested(const std::string& AProjectFolder);
  /// Creates TmpDataFolder, ScriptFolder and ReportFolder when missing; failures are ignored.
  void EnsureSubFolders() const;
};

class TGeneralSettings : public TPersistent {
  ORV_CLASS(TGeneralSettings, TPersistent)
public:
  TGeneralSettings() { SetToDefault(); }
  void SetToDefault();

  bool SavePassWithServer = true;
  /// 0 none chosen, 1 schema compare, 2 data compare, 3 schema view.
  int32_t DefaultProjectType = 0;
  bool AutoRefreshAfterCompare = false;
  bool AutoHideEmptyAlerts = false;
  /// 1 project name; any other value database name.
  int32_t TabDisplay = 0;
  std::string LogFolder;
  bool AutoUpdateCheck = true;
  TDateTime NextCheck = 0;
  bool LowColorMode = false;
  /// Snapshot files used so far, separated by "|". Older lists used ",", which the setter
  /// turns into "|" when the text holds no "|".
  const std::string& SnapshotList() const { return FSnapshotList; }
  void SetSnapshotList(const std::string& Value);
  bool AutoCheckDM = true;
  bool HideTrans = true;
  bool FBContactAllowed = true;
  std::string FBEmail;
  bool AutoSaveProject = false;
  bool AutoPersistFilters = false;
  bool NoPersistTextFilter = false;
  bool AutoJumpToRun = false;
  bool AllowTabMove = false;
  std::string SoundFile;
  bool TabHistoryAsLastFocus = false;
  bool AllowDelete = false;
  bool KeepSwitchState = false;
  bool DefaultPersistCustomTabs = true;
  bool FormatProjectXML = false;
  bool SaveProjLog = false;
  bool AllowSingleFeature = false;
  bool AlternateRowColor = true;

private:
  std::string FSnapshotList;
};

class TEditorSettings : public TPersistent {
  ORV_CLASS(TEditorSettings, TPersistent)
public:
  TEditorSettings() { SetToDefault(); }
  void SetToDefault();

  bool SQLDisplayTabs = false;
  int32_t TabStops = 3;
  int32_t CurrentStyle = -1;
  std::string CurrentStyleName;
};

/// The Oracle schemas treated as system schemas unless the user says otherwise.
extern const char* const kOracleSystemSchemas;

class TDBSettings : public TPersistent {
  ORV_CLASS(TDBSettings, TPersistent)
public:
  TDBSettings() { SetToDefault(); }
  void SetToDefault();

  int32_t ConnectionTimeout = 30;
  int32_t CommandTimeout = 30;
  int32_t DriverType = 0;
  bool ServerSide = false;
  bool XActState = false;
  bool XActSingle = false;
  bool NoExec = false;
  bool LoadSystemDatabases = false;
  bool UseExternalDLL = false;
  bool EmbeddedMySQL = false;
  std::string SystemSchemaFilter;
  bool PGIgnoreCaseSort = false;
  bool UseCleanPostgreSQLLoader = false;
};

class TPreferences : public TPersistent {
  ORV_CLASS(TPreferences, TPersistent)
public:
  TPreferences();
  explicit TPreferences(const TLarchSuggestedFolders& ASuggstedFolders);
  ~TPreferences() override;

  TLarchFolders* LarchFolders() const { return FLarchFolders.get(); }
  void SetLarchFolders(std::unique_ptr<TLarchFolders> Value);
  TLarchWebSettings* Proxy() const { return FProxy.get(); }
  TLarchSmtpSettings* Email() const { return FEmail.get(); }
  TMonitorHistory* MonitorHistory() const { return FMonitorHistory.get(); }
  void SetMonitorHistory(std::unique_ptr<TMonitorHistory> Value);
  TGeneralSettings* GeneralSettings() const { return FGeneralSettings.get(); }
  void SetGeneralSettings(std::unique_ptr<TGeneralSettings> Value);
  TEditorSettings* EditorSettings() const { return FEditorSettings.get(); }
  void SetEditorSettings(std::unique_ptr<TEditorSettings> Value);
  TDBSettings* DBSettings() const { return FDBSettings.get(); }
  void SetDBSettings(std::unique_ptr<TDBSettings> Value);

  const TLarchSuggestedFolders& Suggested() const { return FSuggested; }

  /// Appends Filename to the snapshot list unless the list's text already contains it.
  void AddSnapshotFile(const std::string& Filename);

  /// The folder (ending with "/") where a file named AFileName of the given output style goes,
  /// for a project kept in CurProjectFolder (empty: the preferences' project folder). May create
  /// the sub-folder a relative name asks for.
  std::string CheckOutputFolder(const std::string& CurProjectFolder, const std::string& AFileName,
                                int Style) const;
  /// APath when it exists, else the project folder's Script folder, the project folder, or the
  /// documents folder, whichever exists first; empty when none does. Ends with "/".
  std::string Validate(const std::string& APath) const;

private:
  template <class T> static void Replace(std::unique_ptr<T>& Slot, std::unique_ptr<T> Value);

  std::unique_ptr<TLarchFolders> FLarchFolders;
  std::unique_ptr<TLarchWebSettings> FProxy;
  std::unique_ptr<TLarchSmtpSettings> FEmail;
  std::unique_ptr<TMonitorHistory> FMonitorHistory;
  std::unique_ptr<TGeneralSettings> FGeneralSettings;
  std::unique_ptr<TEditorSettings> FEditorSettings;
  std::unique_ptr<TDBSettings> FDBSettings;
  TLarchSuggestedFolders FSuggested;
};

} // namespace orv
