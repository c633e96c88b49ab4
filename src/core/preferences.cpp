#include "core/preferences.h"

#include <filesystem>

namespace orv {

const char* const kOracleSystemSchemas =
    "ANONYMOUS,CTXSYS,DBSNMP,DIP,DMSYS,EXFSYS,MDDATA,MDSYS,MGMT_VIEW,ODM,ODM_MTR,OLAPSYS,"
    "ORDPLUGINS,ORDSYS,OUTLN,PUBLIC,QS,QS_ADM,QS_CB,QS_CBADM,QS_CS,QS_ES,QS_OS,QS_WS,RMAN,SCOTT,"
    "SI_INFORMTN_SCHEMA,SYS,SYSMAN,SYSTEM,WKPROXY,WKSYS,WK_TEST,WMSYS,XDB";

ORV_IMPLEMENT_CLASS(TLarchFolders)
void TLarchFolders::DeclareProperties(TClassBuilder<TLarchFolders>& B) {
  B.Field("ProjectFolder", &TLarchFolders::ProjectFolder);
  B.Field("TmpDataFolder", &TLarchFolders::TmpDataFolder);
  B.Field("ReportFolder", &TLarchFolders::ReportFolder);
  B.Field("ScriptFolder", &TLarchFolders::ScriptFolder);
  B.Field("SysCfgFilename", &TLarchFolders::SysCfgFilename);
  B.Field("HintsFolder", &TLarchFolders::HintsFolder);
  B.Field("AppFolder", &TLarchFolders::AppFolder).Public();
  B.Field("AppFolder64", &TLarchFolders::AppFolder64).Public();
  B.Field("CustomTabsJson", &TLarchFolders::CustomTabsJson).Public();
}

ORV_IMPLEMENT_CLASS(TGeneralSettings)
void TGeneralSettings::DeclareProperties(TClassBuilder<TGeneralSettings>& B) {
  using T = TGeneralSettings;
  B.Field("SavePassWithServer", &T::SavePassWithServer);
  B.Field("DefaultProjectType", &T::DefaultProjectType);
  B.Field("AutoRefreshAfterCompare", &T::AutoRefreshAfterCompare);
  B.Field("AutoHideEmptyAlerts", &T::AutoHideEmptyAlerts);
  B.Field("TabDisplay", &T::TabDisplay);
  B.Field("LogFolder", &T::LogFolder);
  B.Field("AutoUpdateCheck", &T::AutoUpdateCheck);
  B.Field("NextCheck", &T::NextCheck).AsType(TypeInfoDateTime());
  B.Field("LowColorMode", &T::LowColorMode);
  B.Prop("SnapshotList", &T::SnapshotList, &T::SetSnapshotList);
  B.Field("AutoCheckDM", &T::AutoCheckDM);
  B.Field("HideTrans", &T::HideTrans);
  B.Field("FBContactAllowed", &T::FBContactAllowed);
  B.Field("FBEmail", &T::FBEmail);
  B.Field("AutoSaveProject", &T::AutoSaveProject);
  B.Field("AutoPersistFilters", &T::AutoPersistFilters);
  B.Field("NoPersistTextFilter", &T::NoPersistTextFilter);
  B.Field("AutoJumpToRun", &T::AutoJumpToRun);
  B.Field("AllowTabMove", &T::AllowTabMove);
  B.Field("SoundFile", &T::SoundFile);
  B.Field("TabHistoryAsLastFocus", &T::TabHistoryAsLastFocus);
  B.Field("AllowDelete", &T::AllowDelete);
  B.Field("KeepSwitchState", &T::KeepSwitchState);
  B.Field("DefaultPersistCustomTabs", &T::DefaultPersistCustomTabs);
  B.Field("FormatProjectXML", &T::FormatProjectXML);
  B.Field("SaveProjLog", &T::SaveProjLog);
  B.Field("AllowSingleFeature", &T::AllowSingleFeature);
  B.Field("AlternateRowColor", &T::AlternateRowColor);
}

void TGeneralSettings::SetToDefault() {
  AutoUpdateCheck = AutoCheckDM = HideTrans = DefaultPersistCustomTabs = FBContactAllowed =
      SavePassWithServer = AlternateRowColor = true;
  AutoRefreshAfterCompare = AutoHideEmptyAlerts = LowColorMode = AutoSaveProject =
      AutoPersistFilters = NoPersistTextFilter = AutoJumpToRun = AllowTabMove =
          TabHistoryAsLastFocus = AllowDelete = KeepSwitchState = FormatProjectXML = SaveProjLog =
              AllowSingleFeature = false;
  DefaultProjectType = 0;
  TabDisplay = 0;
  SoundFile.clear();
  FBEmail.clear();
  LogFolder.clear();
}

void TGeneralSettings::SetSnapshotList(const std::string& Value) {
  FSnapshotList = Value;
  if (!FSnapshotList.empty() && FSnapshotList.find('|') == std::string::npos)
    for (char& c : FSnapshotList)
      if (c == ',')
        c = '|';
}

ORV_IMPLEMENT_CLASS(TEditorSettings)
void TEditorSettings::DeclareProperties(TClassBuilder<TEditorSettings>& B) {
  B.Field("SQLDisplayTabs", &TEditorSettings::SQLDisplayTabs);
  B.Field("TabStops", &TEditorSettings::TabStops);
  B.Field("CurrentStyle", &TEditorSettings::CurrentStyle);
  B.Field("CurrentStyleName", &TEditorSettings::CurrentStyleName);
}

void TEditorSettings::SetToDefault() {
  SQLDisplayTabs = false;
  TabStops = 3;
  CurrentStyle = -1;
  CurrentStyleName.clear();
}

ORV_IMPLEMENT_CLASS(TDBSettings)
void TDBSettings::DeclareProperties(TClassBuilder<TDBSettings>& B) {
  using T = TDBSettings;
  B.Field("ConnectionTimeout", &T::ConnectionTimeout);
  B.Field("CommandTimeout", &T::CommandTimeout);
  B.Field("DriverType", &T::DriverType);
  B.Field("ServerSide", &T::ServerSide);
  B.Field("XActState", &T::XActState);
  B.Field("XActSingle", &T::XActSingle);
  B.Field("NoExec", &T::NoExec);
  B.Field("LoadSystemDatabases", &T::LoadSystemDatabases);
  B.Field("UseExternalDLL", &T::UseExternalDLL);
  B.Field("EmbeddedMySQL", &T::EmbeddedMySQL);
  B.Field("SystemSchemaFilter", &T::SystemSchemaFilter);
  B.Field("PGIgnoreCaseSort", &T::PGIgnoreCaseSort);
  B.Field("UseCleanPostgreSQLLoader", &T::UseCleanPostgreSQLLoader);
}

void TDBSettings::SetToDefault() {
  ConnectionTimeout = 30;
  CommandTimeout = 30;
  DriverType = 0;
  ServerSide = XActState = XActSingle = NoExec = LoadSystemDatabases = UseExternalDLL =
      EmbeddedMySQL = PGIgnoreCaseSort = UseCleanPostgreSQLLoader = false;
  SystemSchemaFilter = kOracleSystemSchemas;
}

ORV_IMPLEMENT_CLASS(TPreferences)
void TPreferences::DeclareProperties(TClassBuilder<TPreferences>& B) {
  using T = TPreferences;
  B.Prop("LarchFolders", &T::LarchFolders, &T::SetLarchFolders);
  B.ReadOnly("Proxy", &T::Proxy);
  B.ReadOnly("Email", &T::Email);
  B.Prop("MonitorHistory", &T::MonitorHistory, &T::SetMonitorHistory);
  B.Prop("GeneralSettings", &T::GeneralSettings, &T::SetGeneralSettings);
  B.Prop("EditorSettings", &T::EditorSettings, &T::SetEditorSettings);
  B.Prop("DBSettings", &T::DBSettings, &T::SetDBSettings);
}

TPreferences::TPreferences() : TPreferences(TLarchSuggestedFolders{}) {}

TPreferences::TPreferences(const TLarchSuggestedFolders& ASuggstedFolders)
    : FLarchFolders(std::make_unique<TLarchFolders>()),
      FProxy(std::make_unique<TLarchWebSettings>()),
      FEmail(std::make_unique<TLarchSmtpSettings>()),
      FMonitorHistory(std::make_unique<TMonitorHistory>()),
      FGeneralSettings(std::make_unique<TGeneralSettings>()),
      FEditorSettings(std::make_unique<TEditorSettings>()),
      FDBSettings(std::make_unique<TDBSettings>()), FSuggested(ASuggstedFolders) {
  FLarchFolders->CustomTabsJson = "LarchTabs_";
  std::error_code ec;
  bool has_app_data = !FSuggested.UserAppData.empty() &&
                      std::filesystem::is_directory(FSuggested.UserAppData, ec);
  FLarchFolders->HintsFolder =
      has_app_data ? FSuggested.UserAppData : FSuggested.LarchProjectFolder;
}

TPreferences::~TPreferences() = default;

// The tree is never without one of its parts: a nil value leaves the current object in place.
template <class T> void TPreferences::Replace(std::unique_ptr<T>& Slot, std::unique_ptr<T> Value) {
  if (Value)
    Slot = std::move(Value);
}

void TPreferences::SetLarchFolders(std::unique_ptr<TLarchFolders> Value) {
  Replace(FLarchFolders, std::move(Value));
}
void TPreferences::SetMonitorHistory(std::unique_ptr<TMonitorHistory> Value) {
  Replace(FMonitorHistory, std::move(Value));
}
void TPreferences::SetGeneralSettings(std::unique_ptr<TGeneralSettings> Value) {
  Replace(FGeneralSettings, std::move(Value));
}
void TPreferences::SetEditorSettings(std::unique_ptr<TEditorSettings> Value) {
  Replace(FEditorSettings, std::move(Value));
}
void TPreferences::SetDBSettings(std::unique_ptr<TDBSettings> Value) {
  Replace(FDBSettings, std::move(Value));
}

void TPreferences::AddSnapshotFile(const std::string& Filename) {
  const std::string& list = FGeneralSettings->SnapshotList();
  if (list.find(Filename) != std::string::npos)
    return;
  FGeneralSettings->SetSnapshotList(list.empty() ? Filename : list + "|" + Filename);
}

} // namespace orv
