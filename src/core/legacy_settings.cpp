#include "core/legacy_settings.h"

#include "core/collection.h"
#include "core/diagnostics.h"
#include "core/pf_xml.h"
#include "core/preferences.h"

#include <chrono>
#include <ctime>

namespace orv {

// The local time now, as a day count from 1899-12-30.
static TDateTime NowAsDateTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  double seconds = static_cast<double>(now) + static_cast<double>(local.tm_gmtoff);
  return 25569.0 + seconds / 86400.0;
}

ORV_IMPLEMENT_CLASS(TSQLServerSystemSettings)
void TSQLServerSystemSettings::DeclareProperties(TClassBuilder<TSQLServerSystemSettings>& B) {
  B.Field("DriverType", &TSQLServerSystemSettings::DriverType);
  B.Field("LoadSystemDatabases", &TSQLServerSystemSettings::LoadSystemDatabases);
}

ORV_IMPLEMENT_CLASS(TMySQLSystemSettings)
void TMySQLSystemSettings::DeclareProperties(TClassBuilder<TMySQLSystemSettings>& B) {
  B.Field("UseExternalDLL", &TMySQLSystemSettings::UseExternalDLL);
  B.Field("EmbeddedMySQL", &TMySQLSystemSettings::EmbeddedMySQL);
}

ORV_IMPLEMENT_CLASS(TOracleSystemSettings)
void TOracleSystemSettings::DeclareProperties(TClassBuilder<TOracleSystemSettings>& B) {
  B.Field("SystemSchemaFilter", &TOracleSystemSettings::SystemSchemaFilter);
}

TOracleSystemSettings::TOracleSystemSettings() : SystemSchemaFilter(kOracleSystemSchemas) {}

ORV_IMPLEMENT_CLASS(TLegacySystemSettings)
void TLegacySystemSettings::DeclareProperties(TClassBuilder<TLegacySystemSettings>& B) {
  using T = TLegacySystemSettings;
  B.Field("ProjectListFilename", &T::ProjectListFilename);
  B.Field("ProjectFolder", &T::ProjectFolder);
  B.Field("Reportfolder", &T::Reportfolder);
  B.Field("Scriptfolder", &T::Scriptfolder);
  B.Field("Tempfolder", &T::Tempfolder);
  B.Field("Saveformat", &T::Saveformat);
  B.Field("SysCfgFilename", &T::SysCfgFilename);
  B.Field("SavePassWithServer", &T::SavePassWithServer);
  B.Field("DefaultProjectType", &T::DefaultProjectType);
  B.Field("AutoRefreshAfterCompare", &T::AutoRefreshAfterCompare);
  B.Field("AutoHideEmptyAlerts", &T::AutoHideEmptyAlerts);
  B.Field("SQLDisplayTabs", &T::SQLDisplayTabs);
  B.Field("TabStops", &T::TabStops);
  B.Field("TabDisplay", &T::TabDisplay);
  B.Field("LogFolder", &T::LogFolder);
  B.Field("AutoUpdateCheck", &T::AutoUpdateCheck);
  B.Field("NextCheck", &T::NextCheck).AsType(TypeInfoDateTime());
  B.Field("LowColorMode", &T::LowColorMode);
  B.Field("HTTP_Proxy", &T::HTTP_Proxy);
  B.Field("HTTP_Port", &T::HTTP_Port);
  B.Field("HTTP_User", &T::HTTP_User);
  B.Field("HTTP_Password", &T::HTTP_Password);
  B.Field("HTTP_Proxy_Active", &T::HTTP_Proxy_Active);
  B.Field("HTTP_Proxy_Type", &T::HTTP_Proxy_Type);
  B.Field("Email_Host", &T::Email_Host);
  B.Field("Email_Port", &T::Email_Port);
  B.Field("Email_User", &T::Email_User);
  B.Field("Email_password", &T::Email_password);
  B.Field("Email_TLS", &T::Email_TLS);
  B.Field("Email_Sender", &T::Email_Sender);
  B.Field("Warnings", &T::Warnings).AsType(TypeInfoAnsiString());
  B.ReadOnly("SQLServerSettings", &T::SQLServerSettings);
  B.ReadOnly("MySQLSettings", &T::MySQLSettings);
  B.ReadOnly("OracleSettings", &T::OracleSettings);
  B.Field("SnapshotList", &T::SnapshotList);
  B.Field("AutoCheckDM", &T::AutoCheckDM);
  B.Field("HideTrans", &T::HideTrans);
  B.Field("FBContactAllowed", &T::FBContactAllowed);
  B.Field("FBEmail", &T::FBEmail);
  B.Field("IsMaximised", &T::IsMaximised);
  B.Field("MonitorPlacement", &T::MonitorPlacement);
  B.Field("StBounds", &T::StBounds);
  B.Field("ResetVersion", &T::ResetVersion);
  B.Field("ConnectionTimeout", &T::ConnectionTimeout);
  B.Field("CommandTimeout", &T::CommandTimeout);
  B.Field("AutoSaveProject", &T::AutoSaveProject);
  B.Field("AutoPersistFilters", &T::AutoPersistFilters);
  B.Field("NoPersistTextFilter", &T::NoPersistTextFilter);
  B.Field("ServerSide", &T::ServerSide);
  B.Field("AutoJumpToRun", &T::AutoJumpToRun);
  B.Field("ShowStartupNotice", &T::ShowStartupNotice);
  B.Field("AllowTabMove", &T::AllowTabMove);
  B.Field("StartupMsgState", &T::StartupMsgState);
  B.Field("SoundFile", &T::SoundFile);
  B.Field("TabHistoryAsLastFocus", &T::TabHistoryAsLastFocus);
  B.Field("XActState", &T::XActState);
  B.Field("XActSingle", &T::XActSingle);
  B.Field("NoExec", &T::NoExec);
  B.Field("AllowDelete", &T::AllowDelete);
  B.Field("FormatProjectXML", &T::FormatProjectXML);
  B.Field("PGIgnoreCaseSort", &T::PGIgnoreCaseSort);
  B.Field("KeepSwitchState", &T::KeepSwitchState);
  B.Field("DefaultPersistCustomTabs", &T::DefaultPersistCustomTabs);
  B.Field("DoneFirstSchema", &T::DoneFirstSchema).Public();
  B.Field("DoneFirstData", &T::DoneFirstData).Public();
  B.Field("SystemSettingsFilename", &T::SystemSettingsFilename).Public();
}

TLegacySystemSettings::TLegacySystemSettings()
    : NextCheck(NowAsDateTime()), FSQLServerSettings(std::make_unique<TSQLServerSystemSettings>()),
      FMySQLSettings(std::make_unique<TMySQLSystemSettings>()),
      FOracleSettings(std::make_unique<TOracleSystemSettings>()) {}

TLegacySystemSettings::~TLegacySystemSettings() = default;

bool TLegacySystemSettings::WarningFlag(TLegacyWarning Flag) const {
  size_t pos = static_cast<size_t>(Flag);
  return Warnings.size() >= pos && Warnings[pos - 1] == 'Y';
}

void TLegacySystemSettings::SetWarningFlag(TLegacyWarning Flag, bool Value) {
  size_t pos = static_cast<size_t>(Flag);
  if (Warnings.size() < pos)
    Warnings.resize(pos, ' ');
  Warnings[pos - 1] = Value ? 'Y' : ' ';
}

ORV_IMPLEMENT_CLASS(TSystemSettings)
void TSystemSettings::DeclareProperties(TClassBuilder<TSystemSettings>&) {}

static std::string WithSlash(std::string Path) {
  if (!Path.empty() && Path.back() != '/')
    Path += '/';
  return Path;
}

bool TLegacySystemSettings::Load(const std::string& APath) {
  TPFXML xml;
  bool ok = xml.LoadObjectFromFile("SystemSettings", WithSlash(APath) + SystemSettingsFilename,
                                   this);
  FLastError = ok ? std::string() : xml.LastError();
  return ok;
}

bool TLegacySystemSettings::LoadProjectHistory(TCollection& History) {
  TPFXML xml;
  try {
    xml.LoadListtFromFile("HistoryItems", WithSlash(ProjectFolder) + SystemSettingsFilename,
                          &History);
  } catch (const std::exception&) {
    // A damaged history is no reason to stop the conversion; the history simply stays empty.
    AddCaughtDiagnostic("settings", "The old history could not be read while converting the settings");
  }
  return true;
}

} // namespace orv
