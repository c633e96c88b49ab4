/*
 * Works out where the program and the user's data live, keeping three of the locations in a
 * per-user settings store. Construction computes the suggested folders from the environment.
 * Loading reads the store and falls back on those suggestions, so they have to exist first. A load
 * that finds the project folder missing picks a replacement under the documents folder and saves
 * it at once. Problems collect as texts in FErrWarnList, which a save empties before it starts.
 */
#include "core/core_settings.h"

#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "core/web_settings.h"
#include "platform/file_checks.h"
#include "platform/known_folders.h"
#include "platform/settings_store.h"

#include <fmt/format.h>

#include <filesystem>

namespace orv {

namespace fs = std::filesystem;
using platform::WithTrailingSlash;
using platform::DirExists;
using platform::FileExists;
using platform::ForceDirectories;

// Every first run finds no stored locations: a fact, not something to tell the user.
static constexpr const char* kRegistryDataMissing = "The SQL Larch Registry data is missing";

ORV_IMPLEMENT_CLASS(TLarchCoreSettings)
void TLarchCoreSettings::DeclareProperties(TClassBuilder<TLarchCoreSettings>&) {}

// The empty path counts as the expected program, so a load looks for the executable only as
// "orvmain" in the stored program folder.
TLarchCoreSettings::TLarchCoreSettings() : TLarchCoreSettings("", "orvmain") {}

TLarchCoreSettings::TLarchCoreSettings(std::string ApplicationName, std::string ExpectedAppName,
                                       platform::TEnvironment Env)
    : FEnv(std::move(Env)), FApplicationName(std::move(ApplicationName)),
      FExpectedAppName(std::move(ExpectedAppName)) {
  // File names keep their case: on this platform "OrvMain" and "orvmain" are two files. The
  // comparison below ignores case only to tell whether we run as the expected program.
  FActualIsExpected = FApplicationName.empty() ||
                      SameText(fs::path(FApplicationName).filename().string(), FExpectedAppName);
  // Needs FEnv in place; LoadFromRegistry and CreateDefaultData later draw their fallbacks from
  // the result.
  ComputeSuggestedFolders();
}

TLarchCoreSettings::~TLarchCoreSettings() = default;

// The constructor computes fresh suggestions from the environment; the assignments after it put
// this object's state over them, so a project folder chosen since then survives in the copy. The
// store is not read.
std::unique_ptr<TLarchCoreSettings> TLarchCoreSettings::Clone() const {
  auto copy = std::make_unique<TLarchCoreSettings>(FApplicationName, FExpectedAppName, FEnv);
  copy->FLarchData = FLarchData;
  copy->FActualIsExpected = FActualIsExpected;
  copy->FKeyExists = FKeyExists;
  copy->FSuggestedFolders = FSuggestedFolders;
  copy->FErrWarnList.Assign(&FErrWarnList);
  copy->FProjectFolderChanged = FProjectFolderChanged;
  return copy;
}

std::vector<std::string> TLarchCoreSettings::StartNotices() const {
  std::vector<std::string> notices;
  // The match is on the whole text: the longer message about a read only key begins with the same
  // words but is still passed on.
  for (const std::string& text : FErrWarnList.ToVector())
    if (text != kRegistryDataMissing)
      notices.push_back(text);
  return notices;
}

std::string TLarchCoreSettings::ProjectFolder() const {
  return WithTrailingSlash(FLarchData.ProjectFolder);
}

bool TLarchCoreSettings::IsWindows64bit() const { return platform::IsNative64Bit(); }

std::string TLarchCoreSettings::StoreFileName() const {
  auto folder = platform::UserConfigFolder(FEnv);
  return folder ? (*folder / "settings.ini").string() : std::string();
}

// Where tells the callers apart in the text: 1 for the suggested folders, 2 for loading, 3 for
// saving.
void TLarchCoreSettings::AddException(const std::exception& E, int Where) {
  AddError(fmt::format("An error has occurred during settings system defaults. {} ({})", E.what(),
                       Where));
}

// Calling this again discards folders set by SetProjectFolder in the suggestions, but leaves
// FLarchData.ProjectFolder alone. An exception midway leaves the fields assigned before it filled.
bool TLarchCoreSettings::ComputeSuggestedFolders() {
  try {
    platform::TKnownFolders known = platform::GetKnownFolders(FEnv);
    TLarchSuggestedFolders& s = FSuggestedFolders;
    s.ProgramFolder = known.ProgramFiles;
    s.Program64Folder = known.ProgramFiles64;
    s.MachineAppData = known.MachineAppData;
    FLarchData.MachineAppData = s.MachineAppData;
    s.UserAppData = known.UserAppData;
    FLarchData.UserAppData = s.UserAppData;
    // The documents folder as a missing project folder would be replaced by, without the
    // warnings that replacement adds.
    s.MyDocFolder = DirExists(known.Documents)         ? known.Documents
                    : DirExists(known.CommonDocuments) ? known.CommonDocuments
                                                       : known.Documents;
    // The name is appended without a separator, so ProgramFolder must already end with "/".
    s.LarchAppFolder = WithTrailingSlash(s.ProgramFolder + "SQL Larch V7");
    s.LarchApp64Folder = WithTrailingSlash(s.Program64Folder + "SQL Larch V7");
    // Without a documents folder the names below would become relative paths such as "SQL Orv/",
    // so the four are emptied instead.
    if (s.MyDocFolder.empty()) {
      s.LarchProjectFolder.clear();
      s.LarchReportFolder.clear();
      s.LarchScriptFolder.clear();
      s.LarchTmpDataFolder.clear();
      return true;
    }
    // With documents in "/home/a/Documents/" this gives "/home/a/Documents/SQL Orv/", and the
    // reports go to "/home/a/Documents/SQL Orv/Reports/".
    s.LarchProjectFolder = WithTrailingSlash(s.MyDocFolder + "SQL Orv");
    s.LarchReportFolder = s.LarchProjectFolder + "Reports/";
    s.LarchScriptFolder = s.LarchProjectFolder + "Script/";
    s.LarchTmpDataFolder = s.LarchProjectFolder + "Temp/";
    return true;
  } catch (const std::exception& e) {
    AddException(e, 1);
    return false;
  }
}

// The replacement in Actual is the documents folder itself, not a project folder; the caller
// appends "SQL Orv". Each call sets FProjectFolderChanged anew, and finding the folder clears it.
bool TLarchCoreSettings::CheckProjectFolder(const std::string& Folder, std::string& Actual) {
  if (DirExists(Folder)) {
    FProjectFolderChanged = false;
    Actual = Folder;
    return true;
  }
  FProjectFolderChanged = true;
  platform::TKnownFolders known = platform::GetKnownFolders(FEnv);
  // The user's own documents folder is tried before the common one.
  for (const std::string& docs : {known.Documents, known.CommonDocuments}) {
    if (!DirExists(docs))
      continue;
    Actual = WithTrailingSlash(docs);
    AddError("Your original project folder is missing. A new folder has been create in documents "
             "folder. The project list is now empty.");
    return true;
  }
  Actual.clear();
  AddError("The system default folders for documents could not be located. Cannot create a "
           "project folder.");
  return false;
}

// The result of the load is not looked at: whatever it left empty is filled here. A folder of
// blanks counts as empty, while other text is kept and only gets its trailing slash.
void TLarchCoreSettings::CreateDefaultData(bool PerformLoad) {
  if (PerformLoad)
    LoadFromRegistry();
  auto fill = [](std::string& Folder, const std::string& Suggested) {
    if (TrimmedText(Folder).empty())
      Folder = Suggested;
    Folder = WithTrailingSlash(Folder);
  };
  fill(FLarchData.AppFolder, FSuggestedFolders.LarchAppFolder);
  fill(FLarchData.App64Folder, FSuggestedFolders.LarchApp64Folder);
  fill(FLarchData.ProjectFolder, FSuggestedFolders.LarchProjectFolder);
}

bool TLarchCoreSettings::RegistryKeyExists() {
  try {
    auto store = platform::TSettingsStore::ForUser(FEnv);
    store.Load();
    // Both keys must exist, the same test LoadFromRegistry makes. A store that cannot be loaded
    // counts as having none.
    FKeyExists = store.KeyExists(kLarchRegistryParentKey) && store.KeyExists(kLarchRegistryKey);
  } catch (const std::exception&) {
    FKeyExists = false;
  }
  return FKeyExists;
}

// rrNone leaves FLarchData untouched. rrError can leave it partly filled, since the fields are
// assigned one by one. rrErrorInProdVer means the folders were loaded and only the version is
// lacking.
TRegistryResult TLarchCoreSettings::LoadFromRegistry() {
  // Optional, so that the store can be made inside the try block and still be used after it.
  std::optional<platform::TSettingsStore> store;
  try {
    store.emplace(platform::TSettingsStore::ForUser(FEnv));
    store->Load();
  } catch (const std::exception&) {
    AddError("The SQL Larch Registry data is missing - Cannot open read only key");
    return TRegistryResult::rrNone;
  }
  if (!store->KeyExists(kLarchRegistryParentKey) || !store->KeyExists(kLarchRegistryKey)) {
    AddError(kRegistryDataMissing);
    return TRegistryResult::rrNone;
  }
  TRegistryResult result = TRegistryResult::rrFound;
  try {
    TLarchRegistryFileData& d = FLarchData;
    d.AppPathName.clear();
    auto app32 = store->ReadString(kLarchRegistryKey, kApp32LocationValue);
    d.AppFolder = app32 ? WithTrailingSlash(*app32) : FSuggestedFolders.LarchAppFolder;
    auto app64 = store->ReadString(kLarchRegistryKey, kApp64LocationValue);
    d.App64Folder = app64 ? WithTrailingSlash(*app64) : FSuggestedFolders.LarchApp64Folder;
    // A missing value becomes empty text and goes through the same folder check as a stored one.
    d.ProjectFolder = store->ReadString(kLarchRegistryKey, kProjectFolderValue).value_or("");

    std::string actual;
    bool found_docs = CheckProjectFolder(d.ProjectFolder, actual);
    if (FProjectFolderChanged && found_docs) {
      FSuggestedFolders.LarchProjectFolder = WithTrailingSlash(actual + "SQL Orv");
      if (!DirExists(FSuggestedFolders.LarchProjectFolder) &&
          ForceDirectories(FSuggestedFolders.LarchProjectFolder))
        AddError("Created a new project folder.");
      d.ProjectFolder = FSuggestedFolders.LarchProjectFolder;
    } else if (FProjectFolderChanged) {
      // No documents folder at all: leave the choice to CreateDefaultData and the preferences,
      // rather than making "SQL Orv" relative to wherever the program was started.
      d.ProjectFolder.clear();
    } else {
      d.ProjectFolder = WithTrailingSlash(actual);
    }

    // The copy in the stored program folder is preferred over the running file. When neither
    // exists AppPathName stays empty, and the version step below is skipped.
    if (FActualIsExpected) {
      std::string expected = d.AppFolder + FExpectedAppName;
      if (FileExists(expected))
        d.AppPathName = expected;
      else if (FileExists(FApplicationName))
        d.AppPathName = FApplicationName;
    } else {
      d.AppPathName = FApplicationName;
    }
    // Storing the replacement lets the next load find it. With no replacement nothing is written,
    // and the stored value remains.
    if (FProjectFolderChanged && !d.ProjectFolder.empty()) {
      // The save starts a fresh list; the caller still has to see why the folder moved.
      std::vector<std::string> kept = FErrWarnList.ToVector();
      // A failed save does not change the result of the load; its texts follow the earlier ones in
      // the list.
      SaveToRegistry();
      std::vector<std::string> save_errors = FErrWarnList.ToVector();
      FErrWarnList.Clear();
      for (auto* list : {&kept, &save_errors})
        for (const std::string& text : *list)
          AddError(text);
    }
  } catch (const std::exception& e) {
    AddException(e, 2);
    return TRegistryResult::rrError;
  }
  if (!FLarchData.AppPathName.empty()) {
    try {
      ReadVersionData();
    } catch (const std::exception&) {
      result = TRegistryResult::rrErrorInProdVer;
    }
  }
  return result;
}

// Call it after any load: LoadFromRegistry overwrites both program folders once it finds the keys.
void TLarchCoreSettings::SetProgramFolder(bool Is64, const std::string& Folder) {
  (Is64 ? FLarchData.App64Folder : FLarchData.AppFolder) = platform::WithTrailingSlash(Folder);
}

bool TLarchCoreSettings::SaveToRegistry() {
  // Afterwards the list holds only what this save reported, so callers that need earlier texts
  // must copy them first.
  FErrWarnList.Clear();
  try {
    auto store = platform::TSettingsStore::ForUser(FEnv);
    try {
      store.Load();
    } catch (const platform::ESettingsStore&) {
      // Returns before anything is written, so a store that could not be read is not replaced.
      AddError("Cannot save the App Details to the registry");
      return false;
    }
    // Loading demands the parent key as well as the key holding the values.
    store.CreateKey(kLarchRegistryParentKey);
    store.WriteString(kLarchRegistryKey, kApp32LocationValue, FLarchData.AppFolder);
    store.WriteString(kLarchRegistryKey, kApp64LocationValue, FLarchData.App64Folder);
    store.WriteString(kLarchRegistryKey, kProjectFolderValue, FLarchData.ProjectFolder);
    store.Save();
    return true;
  } catch (const std::exception& e) {
    AddException(e, 3);
    return false;
  }
}

// The folder is created first, so a failure leaves all the settings as they were.
// FProjectFolderChanged is not touched.
bool TLarchCoreSettings::SetProjectFolder(const std::string& AValue) {
  std::string folder = WithTrailingSlash(AValue);
  if (!ForceDirectories(folder))
    return false;
  FLarchData.ProjectFolder = folder;
  FSuggestedFolders.LarchProjectFolder = folder;
  FSuggestedFolders.LarchReportFolder = folder + "Reports/";
  FSuggestedFolders.LarchScriptFolder = folder + "Script/";
  FSuggestedFolders.LarchTmpDataFolder = folder + "Temp/";
  return true;
}

// Unlike SetProjectFolder, it leaves the suggested folders as they are. The mark stays until
// CheckProjectFolder finds an existing folder.
void TLarchCoreSettings::UpdateProjectFolder(const std::string& AValue) {
  FLarchData.ProjectFolder = WithTrailingSlash(AValue);
  FProjectFolderChanged = true;
}

bool TLarchCoreSettings::Uninstall() {
  try {
    auto store = platform::TSettingsStore::ForUser(FEnv);
    store.Load();
    // Only the program's own key goes, the parent key stays; with nothing deleted the store is not
    // rewritten.
    if (store.DeleteKey(kLarchRegistryKey))
      store.Save();
    return true;
  } catch (const std::exception&) {
    AddCaughtDiagnostic("settings", "The program's settings could not be removed at uninstall");
    return false;
  }
}

// Needs AppPathName set.
void TLarchCoreSettings::ReadVersionData() {
  TVersionData v = TWebForWin::GetAppVersionData(FLarchData.AppPathName);
  FLarchData.ProductCode = v.ProductCode;
  // The names cross here: ProductVersion takes the file version, and ProductCoreVersion the
  // product version.
  FLarchData.ProductVersion = v.FileVersion;
  FLarchData.ProductCoreVersion = v.ProductVersion;
  // Upper case makes the endings match however the file is spelled: "tool64beta.exe" has the stem
  // "TOOL64BETA" and gets "-BETA", "tool_ro" gets "-RO", and other names get no suffix.
  std::string stem = UpperCaseAscii(fs::path(FLarchData.AppPathName).stem().string());
  std::string suffix;
  if (EndsText("_BETA", stem) || EndsText("64BETA", stem))
    suffix = "-BETA";
  else if (EndsText("_RO", stem) || EndsText("64RO", stem))
    suffix = "-RO";
  FLarchData.VersionForWeb =
      fmt::format("{}-{}{}", FLarchData.ProductCode, FLarchData.ProductVersion, suffix);
}

} // namespace orv
