/*
 * Loads, saves, converts and rebuilds the user's settings file around one preferences object held
 * in memory. Construction seeds first-run values; LoadSettings reads the current file over them,
 * falls back to a legacy file, and last writes a new file through RecreateSettings. SetFolders
 * moves the project folder in the core settings and the preferences together, and a save that
 * names no path follows it there. FLoadState, FErrorMsg and FResetNotice carry the outcome of a
 * load from step to step.
 */
#include "core/manage_preferences.h"

#include "core/class_registry.h"
#include "core/pf_xml.h"
#include "core/text_compare.h"
#include "platform/environment.h"
#include "platform/file_checks.h"

#include <filesystem>

namespace orv {

namespace fs = std::filesystem;
using platform::WithTrailingSlash;
using platform::DirExists;
using platform::FileExists;
using platform::ForceDirectories;

ORV_IMPLEMENT_CLASS(TManagePreferences)
void TManagePreferences::DeclareProperties(TClassBuilder<TManagePreferences>&) {}

// Keeps only a pointer to ACoreSettings, which must therefore outlive this object. The seeding
// comes last because it writes through FPreferences. Nothing is read from or written to a settings
// file here; that waits for LoadSettings.
TManagePreferences::TManagePreferences(TLarchCoreSettings& ACoreSettings)
    : FCoreSettings(&ACoreSettings) {
  const TLarchSuggestedFolders& suggested = ACoreSettings.SuggestedFolders();
  FLegacySettings = std::make_unique<TSystemSettings>();
  FLegacySettings->ProjectFolder = ACoreSettings.ProjectFolder();
  FLegacySettings->Reportfolder = suggested.LarchReportFolder;
  FLegacySettings->Scriptfolder = suggested.LarchScriptFolder;
  FLegacySettings->Tempfolder = suggested.LarchTmpDataFolder;
  FProjectFolder = ACoreSettings.ProjectFolder();
  FPreferences = std::make_unique<TPreferences>(suggested);
  SeedFirstRunValues();
}

TManagePreferences::~TManagePreferences() = default;

// Builds a second manager and copies the preferences into it by way of XML, so later edits to
// either set do not reach the other. Without Over both managers share the same core settings, and
// SetFolders on the copy then moves the project folder for both. Error texts and the reset notice
// are not carried over.
std::unique_ptr<TManagePreferences> TManagePreferences::Snapshot(TLarchCoreSettings* Over) const {
  auto copy = std::make_unique<TManagePreferences>(Over ? *Over : *FCoreSettings);
  TPFXML xml;
  if (!xml.CopyObject(kLarchOptionsCoreName, *FPreferences, *copy->FPreferences))
    throw std::runtime_error("the settings could not be copied: " + xml.LastError());
  TLarchFolders& folders = *copy->FPreferences->LarchFolders();
  // Fills the name straight from the source when the XML copy left it empty; a name that came
  // through is kept.
  if (folders.SysCfgFilename.empty())
    folders.SysCfgFilename = FPreferences->LarchFolders()->SysCfgFilename;
  // These live outside the preferences object, so CopyObject does not bring them along.
  copy->FLoadState = FLoadState;
  copy->FHas7Convert = FHas7Convert;
  copy->FProjectFolder = FProjectFolder;
  return copy;
}

// Sets the starting values in memory only; a file loaded or converted later writes over them. The
// folders come from the core settings, and the mail and proxy entries start blank with the proxy
// off.
void TManagePreferences::SeedFirstRunValues() {
  const TLarchSuggestedFolders& suggested = FCoreSettings->SuggestedFolders();
  TLarchFolders& folders = *FPreferences->LarchFolders();
  folders.ProjectFolder = FCoreSettings->ProjectFolder();
  folders.ReportFolder = suggested.LarchReportFolder;
  folders.ScriptFolder = suggested.LarchScriptFolder;
  folders.TmpDataFolder = suggested.LarchTmpDataFolder;
  folders.AppFolder = FCoreSettings->LarchData().AppFolder;
  folders.AppFolder64 = FCoreSettings->LarchData().App64Folder;

  TLarchSmtpSettings& email = *FPreferences->Email();
  email.Server.clear();
  email.User.clear();
  email.Email_Sender.clear();
  email.Port = 0;
  email.SetPassword("");
  TLarchWebSettings& proxy = *FPreferences->Proxy();
  proxy.URL.clear();
  proxy.Server.clear();
  proxy.User.clear();
  proxy.SetPassword("");
  proxy.Port = 0;
  proxy.UseProxy = false;
  proxy.ProxyAuthType = 0;
  TMonitorHistory& monitor = *FPreferences->MonitorHistory();
  monitor.SetStoredClientArea("");
  monitor.MonitorNumber = 0;
  monitor.IsMaximised = false;

  TGeneralSettings& general = *FPreferences->GeneralSettings();
  general.AutoRefreshAfterCompare = general.AutoHideEmptyAlerts = general.AutoPersistFilters =
      general.AutoJumpToRun = general.TabHistoryAsLastFocus = true;
  general.AutoCheckDM = general.HideTrans = false;
  general.TabDisplay = 2;
  FPreferences->EditorSettings()->SQLDisplayTabs = true;
  FPreferences->EditorSettings()->TabStops = 2;
}

void TManagePreferences::KeepUnreadableFile(const std::string& File, const std::string& Why) {
  // The rebuild or conversion that follows writes a new file; the user's old one is kept so that
  // a hand-edited file with one typo does not lose every setting in it. Each unreadable file
  // gets a name of its own: a second damage never overwrites the copy of the first.
  std::string kept;
  // The first copy is named File.unreadable, the next File.unreadable-2, then -3 and so on up to
  // -999. A name that exists, or whose existence cannot be determined, is passed over.
  for (int n = 1; n < 1000 && kept.empty(); ++n) {
    const std::string name = File + (n == 1 ? std::string(".unreadable") : ".unreadable-" + std::to_string(n));
    std::error_code ec;
    if (fs::exists(name, ec) || ec)
      continue;
    // Copying without an overwrite option fails if another process took the name since the check;
    // that one error moves on to the next number. Another failure, such as a full disk, would
    // recur under each name, so the search ends with kept empty.
    if (fs::copy_file(File, name, fs::copy_options::none, ec))
      kept = name;
    else if (ec != std::errc::file_exists)
      break;
  }
  // FErrorMsg takes the reader's message whole, while the notice below gets a shortened reason,
  // since it names the file itself.
  FErrorMsg = Why.empty() ? File + " could not be read" : Why;
  std::string why = Why.empty() ? std::string("it is not a settings file") : Why;
  // The reader's message names the file already.
  if (const size_t named = why.find(File); named != std::string::npos)
    why = TrimmedText(why.substr(named + File.size()));
  // Drops the punctuation left behind the file name: a rest of "\": bad tag" becomes "bad tag". If
  // nothing remains, the notice says "it is damaged".
  while (!why.empty() && (why.front() == '"' || why.front() == ':' || why.front() == ' '))
    why.erase(0, 1);
  FResetNotice = "the settings file \"" + File + "\" could not be read (" + (why.empty() ? "it is damaged" : why) +
                 "): " + (kept.empty() ? "no copy of it could be kept" : "it is kept as \"" + kept + "\"") +
                 ", and the settings start again from their defaults";
}

// An empty SettingsPath means the core settings' project folder. The current file is tried first,
// then the legacy one, then a rebuild, and FLoadState records which of these happened. The notice
// is cleared at the start, so it belongs to this load alone.
bool TManagePreferences::LoadSettings(const std::string& SettingsPath) {
  FLoadState = TPLoadState::plNone;
  FResetNotice.clear();
  std::string folder = SettingsPath.empty() ? FCoreSettings->ProjectFolder() : SettingsPath;
  if (!DirExists(folder)) {
    FErrorMsg = "Your settings path was not found";
    RecreateSettings(folder);
    if (FLoadState == TPLoadState::plError)
      return false;
    // The rebuild may have settled on a folder other than the one asked for, so the path is read
    // again from the core settings.
    folder = FCoreSettings->ProjectFolder();
  }
  const std::string file = WithTrailingSlash(folder) + kLarchOptionsFile;
  if (FileExists(file)) {
    TPFXML xml;
    if (xml.LoadObjectFromFile(kLarchOptionsCoreName, file, FPreferences.get())) {
      // After a rebuild the file just written is loaded here, and the state stays plRecreate so
      // that the caller can still tell that the settings are new.
      if (FLoadState == TPLoadState::plNone)
        FLoadState = TPLoadState::plLoaded;
      TLarchFolders& folders = *FPreferences->LarchFolders();
      if (folders.SysCfgFilename.empty())
        folders.SysCfgFilename = FLegacySettings->SysCfgFilename;
      return true;
    }
    // Has to come before the two fallbacks, since both can save a new file under this same name.
    KeepUnreadableFile(file, xml.LastError());
  }
  bool converted = LoadLegacySettings(folder);
  // LoadLegacySettings resets the state, so plNone here means that no legacy file was found. One
  // that exists but fails to load leaves plError: no defaults are then written and the result is
  // false.
  if (!converted && FLoadState == TPLoadState::plNone) {
    RecreateSettings(folder);
    return true;
  }
  return converted;
}

bool TManagePreferences::SaveSettings(TPFXML* AXML) {
  return SaveSettings(FCoreSettings->ProjectFolder(), AXML);
}

// The folder must exist already; it is not created here. A caller's AXML is used when given, so
// its LastError stays readable there, else a temporary one serves for this save.
bool TManagePreferences::SaveSettings(const std::string& SettingsPath, TPFXML* AXML) {
  if (!DirExists(SettingsPath)) {
    FErrorMsg = "Your settings path was not found";
    return false;
  }
  std::unique_ptr<TPFXML> own;
  if (!AXML) {
    own = std::make_unique<TPFXML>();
    own->KeepOnCancel = true;
    AXML = own.get();
  }
  const std::string file = WithTrailingSlash(SettingsPath) + kLarchOptionsFile;
  bool ok = AXML->SaveObjectToFile(kLarchOptionsCoreName, file, FPreferences.get());
  if (!ok)
    FErrorMsg = AXML->LastError();
  // A successful save clears FSaveError, whereas FErrorMsg keeps whatever earlier message it held.
  FSaveError = ok ? std::string() : AXML->LastError();
  return ok;
}

// The core settings decide first: if they refuse NewPath, the preferences stay as they were. The
// change is made in memory and the subfolders are ensured, but the settings file is not written;
// RecreateSettings saves right after.
bool TManagePreferences::SetFolders(const std::string& NewPath) {
  if (!FCoreSettings->SetProjectFolder(NewPath))
    return false;
  const TLarchSuggestedFolders& suggested = FCoreSettings->SuggestedFolders();
  TLarchFolders& folders = *FPreferences->LarchFolders();
  folders.ProjectFolder = WithTrailingSlash(NewPath);
  folders.ReportFolder = suggested.LarchReportFolder;
  folders.ScriptFolder = suggested.LarchScriptFolder;
  folders.TmpDataFolder = suggested.LarchTmpDataFolder;
  folders.EnsureSubFolders();
  return true;
}

// Tries Path, the suggested project folder and a folder under the documents in turn, and stops at
// the first that can be both set and saved. The preferences are saved as they stand, not reset. If
// no candidate works the state ends as plError.
void TManagePreferences::RecreateSettings(const std::string& Path) {
  FLoadState = TPLoadState::plRecreate;
  TLarchFolders& folders = *FPreferences->LarchFolders();
  if (folders.SysCfgFilename.empty())
    folders.SysCfgFilename = FLegacySettings->SysCfgFilename;

  if (DirExists(Path) && SetFolders(Path) && SaveSettings(Path, nullptr))
    return;
  const std::string suggested = FCoreSettings->SuggestedFolders().LarchProjectFolder;
  // SetFolders must run before this save, which goes to the project folder of the core settings
  // and not to a path given here.
  if (DirExists(suggested) && SetFolders(suggested) && SaveSettings(nullptr))
    return;
  // Only a missing folder is created and tried; one that exists has just failed above and is not
  // tried twice.
  if (!suggested.empty() && !DirExists(suggested) && ForceDirectories(suggested) &&
      SetFolders(suggested) && SaveSettings(nullptr))
    return;
  const std::string docs = FCoreSettings->SuggestedFolders().MyDocFolder;
  // Without a documents folder the fallback stays empty, so that no relative "SQLLarchProjects" is
  // made in the working directory.
  const std::string fallback = docs.empty() ? std::string() : docs + "SQLLarchProjects";
  if (!ForceDirectories(fallback)) {
    FLoadState = TPLoadState::plError;
    return;
  }
  if (!SetFolders(fallback) || !SaveSettings(nullptr))
    FLoadState = TPLoadState::plError;
}

// False has two meanings, told apart by FLoadState: plNone when there is no legacy file, plError
// when it could not be loaded. True comes with plLegacy.
bool TManagePreferences::LoadLegacySettings(const std::string& Path) {
  FLoadState = TPLoadState::plNone;
  const std::string file = WithTrailingSlash(Path) + FLegacySettings->SystemSettingsFilename;
  if (!FileExists(file))
    return false;
  if (!FLegacySettings->Load(WithTrailingSlash(Path))) {
    FLoadState = TPLoadState::plError;
    FErrorMsg = "Failed to load " + file;
    return false;
  }
  ConvertLegacySettings();
  FLoadState = TPLoadState::plLegacy;
  // The result is not looked at: the converted values are already in memory, so the load counts
  // even if the new file cannot be written. Once it is written, later loads find it first and skip
  // the conversion.
  SaveSettings(Path, nullptr);
  return true;
}

// Copies field by field into the live preferences. Whatever is not listed keeps its present value,
// AppFolder for example, so a new setting with a legacy counterpart needs a line here.
void TManagePreferences::ConvertLegacySettings() {
  const TSystemSettings& old = *FLegacySettings;
  TLarchFolders& folders = *FPreferences->LarchFolders();
  folders.ProjectFolder = WithTrailingSlash(old.ProjectFolder);
  folders.ReportFolder = WithTrailingSlash(old.Reportfolder);
  folders.ScriptFolder = WithTrailingSlash(old.Scriptfolder);
  folders.TmpDataFolder = WithTrailingSlash(old.Tempfolder);
  folders.SysCfgFilename = old.SysCfgFilename;

  TGeneralSettings& g = *FPreferences->GeneralSettings();
  g.SavePassWithServer = old.SavePassWithServer;
  g.DefaultProjectType = old.DefaultProjectType;
  g.AutoRefreshAfterCompare = old.AutoRefreshAfterCompare;
  g.AutoHideEmptyAlerts = old.AutoHideEmptyAlerts;
  g.TabDisplay = static_cast<int32_t>(old.TabDisplay);
  g.LogFolder = old.LogFolder;
  g.AutoUpdateCheck = old.AutoUpdateCheck;
  g.NextCheck = old.NextCheck;
  g.LowColorMode = old.LowColorMode;
  g.SetSnapshotList(old.SnapshotList);
  g.AutoCheckDM = old.AutoCheckDM;
  g.HideTrans = old.HideTrans;
  g.FBContactAllowed = old.FBContactAllowed;
  g.FBEmail = old.FBEmail;
  g.AutoSaveProject = old.AutoSaveProject;
  g.AutoPersistFilters = old.AutoPersistFilters;
  g.NoPersistTextFilter = old.NoPersistTextFilter;
  g.AutoJumpToRun = old.AutoJumpToRun;
  g.AllowTabMove = old.AllowTabMove;
  g.SoundFile = old.SoundFile;
  g.TabHistoryAsLastFocus = old.TabHistoryAsLastFocus;
  g.AllowDelete = old.AllowDelete;
  g.KeepSwitchState = old.KeepSwitchState;
  g.DefaultPersistCustomTabs = old.DefaultPersistCustomTabs;

  FPreferences->EditorSettings()->SQLDisplayTabs = old.SQLDisplayTabs;
  FPreferences->EditorSettings()->TabStops = old.TabStops;

  TLarchWebSettings& proxy = *FPreferences->Proxy();
  proxy.URL = old.HTTP_Proxy;
  proxy.Server = old.HTTP_Proxy;
  proxy.Port = old.HTTP_Port;
  proxy.User = old.HTTP_User;
  proxy.SetPassword(old.HTTP_Password);
  proxy.UseProxy = old.HTTP_Proxy_Active;
  proxy.ProxyAuthType = old.HTTP_Proxy_Type;

  TLarchSmtpSettings& email = *FPreferences->Email();
  email.Server = old.Email_Host;
  email.Port = old.Email_Port;
  email.User = old.Email_User;
  email.SetPassword(old.Email_password);
  email.Email_Sender = old.Email_Sender;

  TMonitorHistory& monitor = *FPreferences->MonitorHistory();
  monitor.IsMaximised = old.IsMaximised;
  monitor.MonitorNumber = old.MonitorPlacement;
  monitor.SetStoredClientArea(old.StBounds);
}

TProjectType TManagePreferences::GetDefaultProjectType() const {
  if (!FPreferences)
    return TProjectType::ptSchemaCompare;
  // Only 2 and 3 select another type; 0, 1 or an unknown number such as 7 gives schema compare.
  switch (FPreferences->GeneralSettings()->DefaultProjectType) {
  case 2: return TProjectType::ptDataCompare;
  case 3: return TProjectType::ptSchemaView;
  default: return TProjectType::ptSchemaCompare;
  }
}

// Prefers the "7.xml" list when both exist. FHas7Convert turns false only when the older ".xml" is
// the sole one found. With neither present the "7.xml" name is returned all the same, so the file
// need not exist.
std::string TManagePreferences::GetProjectListFilename() {
  const std::string base =
      WithTrailingSlash(FPreferences->LarchFolders()->ProjectFolder) + "SLSS_ProjectList";
  if (FileExists(base + "7.xml")) {
    FHas7Convert = true;
    return base + "7.xml";
  }
  if (FileExists(base + ".xml")) {
    FHas7Convert = false;
    return base + ".xml";
  }
  FHas7Convert = true;
  return base + "7.xml";
}

// Makes the same choice for a folder that may not be in use yet, and leaves FHas7Convert alone.
// OnlyWithV6 gives the older name without looking at the disk.
std::string TManagePreferences::GetListProspectiveFilename(const std::string& ANewPath,
                                                           bool OnlyWithV6) const {
  const std::string folder =
      ANewPath.empty() ? FPreferences->LarchFolders()->ProjectFolder : ANewPath;
  const std::string base = WithTrailingSlash(folder) + "SLSS_ProjectList";
  if (OnlyWithV6)
    return base + ".xml";
  if (FileExists(base + "7.xml"))
    return base + "7.xml";
  if (FileExists(base + ".xml"))
    return base + ".xml";
  return base + "7.xml";
}

// Hands the class records of the settings objects to the registry in one call. TManagePreferences,
// which declares no properties, is not in the list.
void RegisterSettingsClasses() {
  RegisterClasses({&TLarchFolders::StaticClass(), &TLarchWebSettings::StaticClass(),
                   &TLarchSmtpSettings::StaticClass(), &TMonitorHistory::StaticClass(),
                   &TGeneralSettings::StaticClass(), &TEditorSettings::StaticClass(),
                   &TDBSettings::StaticClass(), &TPreferences::StaticClass(),
                   &TSQLServerSystemSettings::StaticClass(), &TMySQLSystemSettings::StaticClass(),
                   &TOracleSystemSettings::StaticClass(), &TSystemSettings::StaticClass()});
}

} // namespace orv
