#pragma once
// TLegacySystemSettings: the flat settings file "SystemSettings.xml" that came before
// "LarchOptions.xml". Its published properties are that file's format; its defaults are what a
// conversion takes for elements an older file lacks. Nothing writes this file any more.

#include "core/core_types.h"
#include "core/rtti.h"

#include <memory>
#include <string>

namespace orv {

class TCollection;

class TSQLServerSystemSettings : public TPersistent {
  ORV_CLASS(TSQLServerSystemSettings, TPersistent)
public:
  TSQLServerSystemSettings() = default;
  TADODriverType DriverType = TADODriverType::adtUnknown;
  bool LoadSystemDatabases = false;
};

class TMySQLSystemSettings : public TPersistent {
  ORV_CLASS(TMySQLSystemSettings, TPersistent)
public:
  TMySQLSystemSettings() = default;
  bool UseExternalDLL = false;
  bool EmbeddedMySQL = false;
  bool LoadSystemDatabases = false; // not in the file
};

class TOracleSystemSettings : public TPersistent {
  ORV_CLASS(TOracleSystemSettings, TPersistent)
public:
  TOracleSystemSettings();
  std::string SystemSchemaFilter;
};

/// The positions (from 1) of the display flags kept in the Warnings text.
enum class TLegacyWarning {
  lwHideStructureCompleted = 1,
  lwHideStructureWarning,
  lwHideStructureNotUpdated,
  lwHideDataCompleted,
  lwHideDataWarning,
  lwHideDataNotUpdated,
  lwHideBetaWarning,
  lwResetReports,
  lwHideFirstSchema,
  lwHideFirstData,
  lwNoWarnColor,
};

class TLegacySystemSettings : public TPersistent {
  ORV_CLASS(TLegacySystemSettings, TPersistent)
public:
  TLegacySystemSettings();
  ~TLegacySystemSettings() override;

  std::string ProjectListFilename = "SLSS_ProjectList";
  std::string ProjectFolder;
  std::string Reportfolder;
  std::string Scriptfolder;
  std::string Tempfolder;
  int32_t Saveformat = 0;
  std::string SysCfgFilename = "SystemCfg.xml";
  bool SavePassWithServer = true;
  int32_t DefaultProjectType = 0;
  bool AutoRefreshAfterCompare = false;
  bool AutoHideEmptyAlerts = false;
  bool SQLDisplayTabs = false;
  int32_t TabStops = 0;
  TTabNameStyle TabDisplay = TTabNameStyle::tnsDB;
  std::string LogFolder;
  bool AutoUpdateCheck = true;
  TDateTime NextCheck = 0; // the moment of creation
  bool LowColorMode = false;
  std::string HTTP_Proxy;
  int32_t HTTP_Port = 0;
  std::string HTTP_User;
  std::string HTTP_Password;
  bool HTTP_Proxy_Active = false;
  int32_t HTTP_Proxy_Type = 0;
  std::string Email_Host;
  int32_t Email_Port = 0;
  std::string Email_User;
  std::string Email_password;
  int32_t Email_TLS = 0;
  std::string Email_Sender;
  /// One character per display flag: "Y" set, blank clear.
  std::string Warnings;
  TSQLServerSystemSettings* SQLServerSettings() const { return FSQLServerSettings.get(); }
  TMySQLSystemSettings* MySQLSettings() const { return FMySQLSettings.get(); }
  TOracleSystemSettings* OracleSettings() const { return FOracleSettings.get(); }
  std::string SnapshotList;
  bool AutoCheckDM = true;
  bool HideTrans = true;
  bool FBContactAllowed = false;
  std::string FBEmail;
  bool IsMaximised = false;
  int32_t MonitorPlacement = 0;
  std::string StBounds;
  int32_t ResetVersion = 1982;
  int32_t ConnectionTimeout = 30;
  int32_t CommandTimeout = 30;
  bool AutoSaveProject = false;
  bool AutoPersistFilters = false;
  bool NoPersistTextFilter = false;
  bool ServerSide = false;
  bool AutoJumpToRun = false;
  bool ShowStartupNotice = true;
  bool AllowTabMove = false;
  int32_t StartupMsgState = -1;
  std::string SoundFile;
  bool TabHistoryAsLastFocus = true;
  bool XActState = true;
  bool XActSingle = true;
  bool NoExec = true;
  bool AllowDelete = false;
  bool FormatProjectXML = false;
  bool PGIgnoreCaseSort = false;
  bool KeepSwitchState = false;
  bool DefaultPersistCustomTabs = true;

  // Kept, not in the file.
  bool DoneFirstSchema = false;
  bool DoneFirstData = false;
  std::string SystemSettingsFilename = "SystemSettings.xml";
  std::string HistoryFileName = "LarchProjectHistory.xml";
  std::string InternalErrors;
  std::string CustomTabsPrefix = "LarchTabs_";
  int32_t MaxTabCount = 20;
  bool MaxTabReached = false;
  TDateTime MaxTabReachedAt = 0;
  bool SaveProjLog = false;

  /// True only when Warnings reaches the flag's position and holds "Y" there.
  bool WarningFlag(TLegacyWarning Flag) const;
  /// Pads Warnings with blanks up to the flag's position, then stores "Y" or a blank.
  void SetWarningFlag(TLegacyWarning Flag, bool Value);

  /// Reads APath (ending with "/") + "SystemSettings.xml"; elements the file lacks keep their
  /// defaults. False when the file is missing or the reader rejects it.
  bool Load(const std::string& APath);
  /// Why the last Load failed, naming the file.
  const std::string& LastError() const { return FLastError; }
  /// Fills History from the node "HistoryItems" of "SystemSettings.xml" in ProjectFolder.
  /// Always true: an older file without history leaves History as it was.
  bool LoadProjectHistory(TCollection& History);

private:
  std::unique_ptr<TSQLServerSystemSettings> FSQLServerSettings;
  std::unique_ptr<TMySQLSystemSettings> FMySQLSettings;
  std::unique_ptr<TOracleSystemSettings> FOracleSettings;
  std::string FLastError;
};

/// The class the preferences manager creates for the older file; it adds nothing.
class TSystemSettings : public TLegacySystemSettings {
  ORV_CLASS(TSystemSettings, TLegacySystemSettings)
public:
  TSystemSettings() = default;
};

} // namespace orv
