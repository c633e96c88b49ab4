/*
 * Turns the installer's command line into installs and uninstalls of the product, nearly all of it
 * done by a separate updater process. HandleSetupCommandLine builds a fresh TMasterConfig for each
 * action, whose constructor loads or creates the stored settings. An install then settles and
 * saves the folders, stages the package and updater in a private folder, runs the updater and
 * waits for its exit code, and finally clears an earlier release's files. An uninstall runs the
 * updater found in the installed folder, or deletes the old program files itself when there is
 * none. Methods report through their bool result together with the shared Alert and Warning texts.
 */
#include "installer/master_config.h"

#include "core/product_version.h"

#include "core/core_settings.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/product_version.h"
#include "inst/inst_logging.h"
#include "inst/inst_process.h"
#include "inst/install_modes.h"
#include "inst/inst_text.h"
#include "inst/install_record.h"
#include "inst/shortcuts.h"
#include "inst/update_archive.h"
#include "inst/updater_launch.h"
#include "installer/larch_conf_base.h"
#include "installer/library_check.h"

#include <fmt/format.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>

namespace fs = std::filesystem;

namespace orv::installer {

namespace {

// True only for a regular file. A folder, a missing path or one that cannot be examined gives
// false, and the error_code overload keeps such cases from throwing.
bool FileExists(const std::string& Path) {
  std::error_code error;
  return fs::is_regular_file(Path, error);
}

// Both sides are made absolute first, so a relative and an absolute spelling of one path compare
// equal.
bool SamePath(const std::string& A, const std::string& B) {
  return inst::AbsolutePath(A) == inst::AbsolutePath(B);
}

// Best effort: a failure to delete is dropped, because the callers' result is already decided by
// then. An empty name is skipped, so a staging folder that was never made leads to no delete at
// all.
void RemoveQuietly(const std::string& Folder) {
  std::error_code ignored;
  if (!Folder.empty())
    fs::remove_all(Folder, ignored);
}

/// Copies a companion file into the staging folder unless it is that file already.
bool CopyCompanion(const std::string& From, const std::string& To, std::string& Error) {
  // fs::copy_file reports an error when source and target are the same file. That can happen when
  // RefreshLegacyInstallArtifacts stages the updater into the very folder orvsetup runs from, and
  // it counts as success here.
  if (SamePath(From, To))
    return true;
  std::error_code error;
  fs::copy_file(From, To, fs::copy_options::overwrite_existing, error);
  if (error) {
    Error = error.message();
    return false;
  }
  return true;
}

} // namespace

// The effective user id decides, so a run through sudo counts as root. AsRoot then steers the
// default program folder, the log path and the wording of InstallPlaceText.
TSetupContext ProcessSetupContext() {
  TSetupContext context;
  context.AsRoot = ::geteuid() == 0;
  context.SetupPath = inst::OwnExecutablePath();
  return context;
}

// Leaves the object ready for any action. The core settings come first because the preferences are
// built on them and load from their project folder; the program folders and legacy names set at
// the end are what the install and uninstall methods read afterwards.
TMasterConfig::TMasterConfig(TSetupContext Context, bool Interactive)
    : FContext(std::move(Context)), FInteractive(Interactive) {
  FCoreSettings = std::make_unique<TLarchCoreSettings>(FContext.SetupPath, FContext.SetupPath, FContext.Env);
  // Only a result of rrNone leads to defaults being created and saved. Every other result keeps
  // what the settings object holds, so a folder chosen in an earlier run is not overwritten by the
  // default.
  if (FCoreSettings->LoadFromRegistry() == TRegistryResult::rrNone) {
    FCoreSettings->CreateDefaultData(false);
    // The main program's own defaults name a system folder; an install goes where this user
    // can write without elevation unless a folder is chosen.
    const std::string folder = DefaultProgramFolder(FContext.Env, FContext.AsRoot);
    FCoreSettings->SetProgramFolder(true, folder);
    FCoreSettings->SetProgramFolder(false, folder);
    FCoreSettings->SaveToRegistry();
  }
  FManagePreferences = std::make_unique<TManagePreferences>(*FCoreSettings);
  FManagePreferences->LoadSettings(FCoreSettings->ProjectFolder());
  // The program folders in the core settings win over whatever LoadSettings put into the
  // preferences. Uninstall and FinishUninstall read the core settings directly, so both have to
  // start from the same folders.
  TLarchFolders& folders = *Preferences().LarchFolders();
  folders.AppFolder = FCoreSettings->LarchData().AppFolder;
  folders.AppFolder64 = FCoreSettings->LarchData().App64Folder;
  // These two names feed BuildLegacyExecutableNames, the running check and FinishUninstall. They
  // are the old executables' names; the current program is kMainExecutableName.
  APP_PROGNAME = kLegacyAppName;
  APP64_PROGNAME = kLegacyApp64Name;
}

// Defined here, where the types owned through the pointers made in the constructor are complete,
// as deleting them requires.
TMasterConfig::~TMasterConfig() = default;

TPreferences& TMasterConfig::Preferences() const { return *FManagePreferences->Preferences(); }

// The 64-bit folder wins over the 32-bit one, and the default applies only when both are blank.
// The result is the folder as stored, usually a base such as "/opt/"; callers pass it through
// ResolveInstallFolder to get "/opt/orv".
std::string TMasterConfig::ProgramFolder() const {
  const TLarchFolders& folders = *Preferences().LarchFolders();
  if (!inst::TrimBlanks(folders.AppFolder64).empty())
    return folders.AppFolder64;
  if (!inst::TrimBlanks(folders.AppFolder).empty())
    return folders.AppFolder;
  return DefaultProgramFolder(FContext.Env, FContext.AsRoot);
}

// Puts an executable orvupdate at Target, taken from the payload at the end of the setup file or,
// when no valid trailer can be read, from a copy beside it. The trailer alone decides which source
// is used: once it reads well, the result of SavePayloadToFile is final.
bool TMasterConfig::StageUpdaterExecutable(const std::string& Target, std::string& Error) const {
  Error.clear();
  if (inst::TrimBlanks(Target).empty()) {
    Error = "A target path is required to stage orvupdate.";
    return false;
  }
  TSetupPayloads payloads;
  std::string payload_error;
  if (ReadSetupPayloads(FContext.SetupPath, payloads, payload_error)) {
    // A carried updater that fails its digest is never replaced by a companion: it is refused.
    return SavePayloadToFile(FContext.SetupPath, payloads.UpdaterOffset, payloads.UpdaterSize,
                             payloads.UpdaterSha256, Target, true, Error);
  }
  const std::string companion = inst::UpdaterPathBeside(FContext.SetupPath);
  if (FileExists(companion)) {
    std::string copy_error;
    if (!CopyCompanion(companion, Target, copy_error)) {
      Error = "Could not stage orvupdate: " + copy_error;
      return false;
    }
    std::error_code ignored;
    // The copy takes over the companion's own mode, which may lack the execute bit. Mode 0700 lets
    // this user start it; a failure here is ignored and would show up when the updater is run.
    fs::permissions(Target, fs::perms::owner_all, fs::perm_options::replace, ignored);
    return true;
  }
  // Reached only when both sources are absent. The reason the trailer was not accepted is
  // appended, so the message tells a setup file without payloads from one whose sizes do not fit.
  Error = "Could not locate embedded orvupdate and companion copy was unavailable" +
          (payload_error.empty() ? std::string(".") : ": " + payload_error);
  return false;
}

// Chooses its source as StageUpdaterExecutable does: the carried archive, or a companion zip only
// when there is no readable trailer. Either way the archive lands under one name in Staging and is
// unpacked into its "package" sub-folder. PackageFolder is set before anything can fail, so it
// means something only when the result is true.
bool TMasterConfig::StageSetupPackage(const std::string& Staging, std::string& PackageFolder,
                                      std::string& Error) const {
  Error.clear();
  PackageFolder = Staging + "/package";
  const std::string archive = Staging + "/setup-package.zip";
  TSetupPayloads payloads;
  std::string payload_error;
  if (ReadSetupPayloads(FContext.SetupPath, payloads, payload_error)) {
    if (!SavePayloadToFile(FContext.SetupPath, payloads.PackageOffset, payloads.PackageSize,
                           payloads.PackageSha256, archive, false, Error))
      return false;
  } else {
    const std::string companion = FindCompanionUpdateZip(FContext.SetupPath);
    if (companion.empty()) {
      Error = "Could not locate embedded setup package archive and companion copy was unavailable" +
              (payload_error.empty() ? std::string(".") : ": " + payload_error);
      return false;
    }
    std::string copy_error;
    if (!CopyCompanion(companion, archive, copy_error)) {
      Error = "Could not stage setup package archive: " + copy_error;
      return false;
    }
  }
  try {
    inst::ExtractUpdateArchive(archive, PackageFolder);
  } catch (const std::exception& error) {
    // A damaged archive or a file that cannot be written: the error result says why.
    Error = std::string("Could not extract setup package archive: ") + error.what();
    return false;
  }
  std::error_code ignored;
  // The unpacked folder is all that later steps use. A leftover archive does no harm to the
  // install, so this failure is not reported.
  fs::remove(archive, ignored);
  return true;
}

// The empty package path is the signal InstallFromStaging looks for to unpack the setup file's own
// package.
bool TMasterConfig::InstallUsingEmbeddedPackage(const std::string& InstallFolderPath) {
  return InstallStaged(InstallFolderPath, "");
}

bool TMasterConfig::InstallUsingPackage(const std::string& InstallFolderPath, const std::string& PackagePath) {
  Alert.clear();
  Warning.clear();
  // A package that does not validate makes no staging folder.
  std::string root;
  std::string manifest_path;
  inst::TOrvupdatePackageManifest manifest;
  // The resolved values are used only for this check and then dropped. InstallFromStaging resolves
  // the same path again and works with its own result.
  if (!inst::ResolvePackageManifest(PackagePath, root, manifest_path, manifest)) {
    Alert = manifest.ValidationError;
    return false;
  }
  return InstallStaged(InstallFolderPath, PackagePath);
}

// Owns the staging folder for both kinds of install: creates it, runs the install inside it, and
// decides from the result whether it is deleted or kept. FLastStaging is recorded even when
// creation failed, and is then empty.
bool TMasterConfig::InstallStaged(const std::string& InstallFolderPath, const std::string& PackagePath) {
  Alert.clear();
  Warning.clear();
  const std::string session = NewSetupSessionId();
  std::string error;
  const std::string staging = MakeStagingFolder(session, FContext.Env, error);
  FLastStaging = staging;
  if (staging.empty()) {
    Alert = error;
    return false;
  }
  // A successful install removes the staged copies; a failed one leaves them for inspection and
  // its alert says where they are.
  const bool installed = InstallFromStaging(InstallFolderPath, PackagePath, staging, session);
  // The note is appended to the Alert the failed step has set, so it has to come after
  // InstallFromStaging. The existence check keeps the message from pointing at a folder that is
  // gone.
  if (installed)
    RemoveQuietly(staging);
  else if (std::error_code ec; fs::exists(staging, ec))
    Alert += fmt::format(" The staged files are kept for inspection in \"{}\".", staging);
  return installed;
}

// Gathers the two things an install needs, a validated package root and a runnable updater, and
// stops at the first failure with its reason in Alert. A package given by the caller is used where
// it lies; only the updater is staged then, and it comes from the setup file or its companion, not
// from that package.
bool TMasterConfig::InstallFromStaging(const std::string& InstallFolderPath, const std::string& PackagePath,
                                       const std::string& Staging, const std::string& SessionId) {
  std::string error;
  std::string package_folder = PackagePath;
  if (package_folder.empty() && !StageSetupPackage(Staging, package_folder, error)) {
    Alert = error;
    return false;
  }
  std::string root;
  std::string manifest_path;
  inst::TOrvupdatePackageManifest manifest;
  if (!inst::ResolvePackageManifest(package_folder, root, manifest_path, manifest)) {
    Alert = manifest.ValidationError;
    return false;
  }
  const std::string updater = Staging + "/" + inst::kUpdaterFileName;
  if (!StageUpdaterExecutable(updater, error)) {
    Alert = error;
    return false;
  }
  return RunUpdaterInstall(InstallFolderPath, root, updater, SessionId, manifest);
}

// Runs the staged updater against the product folder and waits for it. Two failures are kept
// apart: the updater could not be run, where Alert carries the launch error, and it ran but
// returned a non-zero code, where Alert explains the code and names the log.
bool TMasterConfig::RunUpdaterInstall(const std::string& InstallFolderPath, const std::string& PackageRoot,
                                      const std::string& UpdaterPath, const std::string& SessionId,
                                      const inst::TOrvupdatePackageManifest& Manifest) {
  Alert.clear();
  Warning.clear();
  // False asks for the product folder even when an old layout is present: a chosen "/opt" or
  // "/opt/orv" both give "/opt/orv". The old files in "/opt" are dealt with after the install.
  const std::string folder = ResolveInstallFolder(InstallFolderPath, false);
  inst::TOrvupdateRequest request;
  inst::InitUpdateRequest(request);
  request.Mode = inst::TOrvupdateMode::oumInstall;
  request.Caller = inst::TOrvupdateCaller::oucSetup;
  request.PackagePath = PackageRoot;
  request.InstallPath = folder;
  request.LogPath = SetupLogPath(FContext.SetupPath, FContext.Env, FContext.AsRoot);
  request.Quiet = true;
  request.SessionId = SessionId;
  uint32_t code = 0;
  std::string error;
  if (!inst::RunUpdaterAndWait(UpdaterPath, request, code, error)) {
    Alert = error;
    return false;
  }
  if (code != 0) {
    // Orvupdate has said why on standard error and in the log: the code's meaning and the log go here.
    Alert = fmt::format("Orvupdate install failed with exit code {}. Reason: {}. Log: \"{}\".", code,
                        inst::UpdaterExitCodeText(code), request.LogPath);
    return false;
  }
  // Old executables go only after the updater has returned 0, so a failed install leaves the
  // earlier release in place. Trouble in this cleanup becomes a Warning and does not turn the
  // install into a failure.
  Warning = RemoveLegacyExecutables(folder);
  if (!inst::TrimBlanks(Manifest.LaunchExecutable).empty())
    ExecFilename = folder + "/" + inst::ManifestPathText(Manifest.LaunchExecutable);
  return true;
}

// Returns an empty text on success, otherwise the sentence to show. Registration names the updater
// as the uninstaller, so the updater is staged first and nothing is registered when that fails.
std::string TMasterConfig::RefreshLegacyInstallArtifacts(const std::string& InstallPath,
                                                         const std::string& AppExecutableName, bool Is64Bit) {
  std::string error;
  if (inst::TrimBlanks(InstallPath).empty()) {
    error = "An install path is required to stage orvupdate.";
  } else if (StageUpdaterExecutable(NormalizeFolder(InstallPath) + "/" + inst::kUpdaterFileName, error)) {
    std::string key;
    std::string warning;
    if (!inst::RegisterSetupUninstall(NormalizeFolder(InstallPath), AppExecutableName, inst::kUpdaterFileName,
                                      Is64Bit, key, warning))
      return "Uninstall registration warning: " + warning;
    return {};
  }
  return "Could not install orvupdate for uninstall support: " + error;
}

// Finds running programs by reading each process's "exe" link under /proc. A match is either the
// exact path of the installed main executable or, in any folder, the file name of the old 64-bit
// program with case ignored.
bool TMasterConfig::IsLarchRunning() const {
  const std::string installed = ResolveInstallFolder(ProgramFolder(), false) + "/" + kMainExecutableName;
  std::error_code error;
  for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
    const std::string pid = it->path().filename().string();
    // Process folders have purely numeric names; entries such as "self" or "meminfo" are passed
    // over.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos)
      continue;
    std::error_code link_error;
    std::string target = fs::read_symlink(it->path() / "exe", link_error).string();
    // The link may be unreadable, for instance when the process has ended meanwhile or belongs to
    // another user. Such an entry is skipped without ending the search.
    if (link_error)
      continue;
    // Linux appends this text to the link once the running file has been unlinked or replaced.
    // "/opt/orv/orvmain (deleted)" is cut back by 10 characters to "/opt/orv/orvmain", so a
    // program still running from a replaced file is found too.
    const std::string deleted = " (deleted)";
    if (target.size() > deleted.size() && target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0)
      target.resize(target.size() - deleted.size());
    if (target == installed || inst::SameTextAscii(fs::path(target).filename().string(), APP64_PROGNAME))
      return true;
  }
  return false;
}

// One existing file out of the legacy names is enough. ResolveInstallFolder uses this to recognise
// an old layout, where the program sat straight in the base folder.
bool TMasterConfig::HasLegacyExecutables(const std::string& Folder) const {
  if (NormalizeFolder(Folder).empty())
    return false;
  const std::string folder = platform::WithTrailingSlash(inst::TrimBlanks(Folder));
  for (const std::string& name : BuildLegacyExecutableNames(APP_PROGNAME, APP64_PROGNAME))
    if (FileExists(folder + name))
      return true;
  return false;
}

// Maps a chosen folder to the one holding the program. For "/opt" the answer is "/opt/orv", unless
// KeepLegacyLayout is set, "/opt/orv" is no directory and an old executable lies in "/opt"; then
// it is "/opt". Installs pass false and Uninstall passes true. Blank input gives an empty result
// instead of the default folder, which Uninstall relies on.
std::string TMasterConfig::ResolveInstallFolder(const std::string& Folder, bool KeepLegacyLayout) const {
  if (inst::TrimBlanks(Folder).empty())
    return {};
  const std::string base = BaseInstallFolder(Folder, FContext.Env, FContext.AsRoot);
  const std::string product = ProductInstallFolder(base, FContext.Env, FContext.AsRoot);
  std::error_code error;
  if (!KeepLegacyLayout || fs::is_directory(product, error))
    return product;
  return HasLegacyExecutables(base) ? base : product;
}

// Takes the new product folder and cleans its parent: for "/opt/orv" it looks in "/opt". Returns
// the problems as lines joined by CR LF, empty when there were none; a file that cannot be removed
// does not stop the rest.
std::string TMasterConfig::RemoveLegacyExecutables(const std::string& InstallFolder) const {
  const std::string folder = NormalizeFolder(InstallFolder);
  if (folder.empty())
    return {};
  const std::string legacy = fs::path(folder).parent_path().string();
  std::error_code error;
  if (legacy.empty() || !fs::is_directory(legacy, error))
    return {};
  std::vector<std::string> lines;
  bool found_main = false;
  for (const std::string& name : BuildLegacyExecutableNames(APP_PROGNAME, APP64_PROGNAME)) {
    const std::string path = legacy + "/" + name;
    if (!FileExists(path))
      continue;
    // Set when the file is found, whether or not it can then be removed: its presence shows that
    // the earlier release lived in this folder.
    found_main = true;
    if (!fs::remove(path, error) || error)
      lines.push_back("Could not remove legacy executable " + path);
  }
  // Generic support files are only this product's when its legacy program was there: a folder
  // such as ~/.local/opt holding other programs' files is never cleared.
  bool other_programs = false;
  // Runs after the legacy executables were deleted, so they no longer count. What is left with an
  // ".exe" ending in any case, and is not a kept support file, marks the folder as shared and
  // keeps the support files and "locales" in place.
  for (fs::directory_iterator it(legacy, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code kind_error;
    if (it->is_regular_file(kind_error) && name.size() > 4 && inst::SameTextAscii(name.substr(name.size() - 4), ".exe") &&
        !IsKeptSupportFile(name))
      other_programs = true;
  }
  if (found_main && !other_programs) {
    for (const std::string& name : LegacySupportFiles()) {
      const std::string path = legacy + "/" + name;
      std::error_code remove_error;
      if (FileExists(path) && (!fs::remove(path, remove_error) || remove_error))
        lines.push_back("Could not remove legacy support file " + path);
    }
    const std::string locales = legacy + "/locales";
    if (fs::is_directory(locales, error)) {
      std::error_code remove_error;
      fs::remove_all(locales, remove_error);
      if (remove_error)
        lines.push_back("Could not remove legacy support folder " + locales + ": " + remove_error.message());
    }
  }
  std::string text;
  for (const std::string& line : lines)
    text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

// Cleans up, creates if needed and records one folder, with FolderName selecting which. Alert is
// set on success as well, so callers must go by the result and not by whether Alert is empty. A
// name not in the table still gets its folder made, but nothing is recorded and Alert stays empty.
bool TMasterConfig::SetFolder(const std::string& Value, const std::string& FolderName) {
  try {
    if (inst::TrimBlanks(Value).empty()) {
      Alert = "\"" + Value + "\" is an invalid folder name";
      return false;
    }
    // Program folders are reduced to their base before being stored: "/opt/orv" becomes "/opt/"
    // here, and ResolveInstallFolder adds "orv" again when the place is needed. The other folders
    // are kept as given, only trimmed and made absolute.
    const bool is_app = FolderName == "App Folder" || FolderName == "App Folder64";
    std::string folder = inst::TrimBlanks(Value);
    if (is_app)
      folder = BaseInstallFolder(folder, FContext.Env, FContext.AsRoot);
    folder = platform::WithTrailingSlash(inst::AbsolutePath(folder));
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
      // The program's folder is every user's; the others are this user's own.
      if (is_app)
        inst::MakeInstalledFolders(folder, error);
      else
        fs::create_directories(folder, error);
      // Creation is judged by the folder being there as well as by the error code. The folder test
      // used here can throw, which the handler at the end turns into an Alert.
      if (error || !fs::is_directory(folder)) {
        Alert = "Cannot create the " + FolderName + " \"" + Value + "\"";
        return false;
      }
    }
    TLarchFolders& folders = *Preferences().LarchFolders();
    struct TRow {
      const char* Name;
      std::string* Target;
      const char* Success;
    };
    // Each row points straight into the live preferences, so assigning through Target changes them
    // at once. They reach storage only when CheckFoldersAndSave saves them.
    const TRow rows[] = {{"App Folder", &folders.AppFolder, "32-bit application installed"},
                         {"App Folder64", &folders.AppFolder64, "64-bit application installed"},
                         {"Project Folder", &folders.ProjectFolder, "Project folder created"},
                         {"Report Folder", &folders.ReportFolder, "Report folder created"},
                         {"Script Folder", &folders.ScriptFolder, "Script folder created"},
                         {"Temp Folder", &folders.TmpDataFolder, "Temp folder created"}};
    Alert.clear();
    for (const TRow& row : rows) {
      if (FolderName != row.Name)
        continue;
      *row.Target = folder;
      Alert = row.Success;
    }
    // The chosen program folder goes into the stored settings too, so that an uninstall (of
    // this run or a later one) finds the install again.
    if (is_app)
      FCoreSettings->SetProgramFolder(FolderName == "App Folder64", folder);
    return true;
  } catch (const std::exception& error) {
    // A folder that cannot be made or stored: the alert the wizard shows says why.
    Alert = error.what();
    return false;
  }
}

void TMasterConfig::SetDefaultFolders() { FManagePreferences->SetFolders(FCoreSettings->ProjectFolder()); }

// The fallback when no updater is installed. It deletes just the two old main executables, each
// looked for in the product folder and then the base of its own stored folder, and leaves
// everything else. One deleted file is enough for true.
bool TMasterConfig::FinishUninstall() {
  bool removed = false;
  auto remove_main = [&](const std::string& Stored, const std::string& Name) {
    if (inst::TrimBlanks(Stored).empty())
      return;
    const std::string base = BaseInstallFolder(Stored, FContext.Env, FContext.AsRoot);
    for (const std::string& folder : {ProductInstallFolder(base, FContext.Env, FContext.AsRoot), base}) {
      std::error_code error;
      if (FileExists(folder + "/" + Name) && fs::remove(folder + "/" + Name, error) && !error)
        removed = true;
    }
  };
  remove_main(FCoreSettings->LarchData().AppFolder, APP_PROGNAME);
  remove_main(FCoreSettings->LarchData().App64Folder, APP64_PROGNAME);
  // Nothing found is not an uninstall: saying so would report success for a run that removed
  // nothing (a wrong stored folder, say), and the console's exit code follows the answer.
  Alert = removed ? "SQL Orv has been uninstalled" : "SQL Orv was not found: there was nothing to uninstall.";
  return removed;
}

// Prefers the updater inside the installed folder, since that handles the whole uninstall, and
// turns to FinishUninstall when no folder is stored or no updater lies there. A failed or refused
// updater run is reported as such and does not lead to the fallback.
bool TMasterConfig::Uninstall() {
  const TLarchRegistryFileData& data = FCoreSettings->LarchData();
  const std::string chosen = FirstExistingFolder(data.App64Folder, data.AppFolder);
  // True keeps an old layout in view: without a "/opt/orv" directory, a program lying straight in
  // "/opt" is uninstalled from there.
  const std::string folder = ResolveInstallFolder(chosen, true);
  if (inst::TrimBlanks(folder).empty())
    return FinishUninstall();
  const std::string updater = folder + "/" + inst::kUpdaterFileName;
  if (!FileExists(updater))
    return FinishUninstall();
  inst::TOrvupdateRequest request;
  inst::InitUpdateRequest(request);
  request.Mode = inst::TOrvupdateMode::oumUninstall;
  request.Caller = inst::TOrvupdateCaller::oucSetup;
  request.InstallPath = folder;
  request.Quiet = !FInteractive;
  // NewSetupSessionId starts with "setup-", six characters, which are cut off:
  // "setup-20240131-101500" becomes "setup-uninstall-20240131-101500".
  request.SessionId = "setup-uninstall-" + NewSetupSessionId().substr(6);
  // Worked out from the request itself, so it comes after the other fields have been filled.
  request.LogPath = inst::ResolveLogPath(request, updater, FContext.Env, FContext.AsRoot);
  uint32_t code = 0;
  std::string error;
  if (!inst::RunUpdaterAndWait(updater, request, code, error)) {
    Alert = error;
    return false;
  }
  if (code != 0) {
    // The sentence users and scripts look for comes first; why and where to read more follow.
    Alert = fmt::format("SQL Orv uninstall failed with exit code {}. Reason: {}. Log: \"{}\".", code,
                        inst::UpdaterExitCodeText(code), request.LogPath);
    return false;
  }
  Alert = "SQL Orv has been uninstalled";
  return true;
}

// Makes every folder before saving, so settings are not saved here with a folder that could not be
// created. It stops at the first failure; folders already made stay.
bool TMasterConfig::CheckFoldersAndSave(const std::string& Folder, std::ostream& Out) {
  Out << fmt::format("Checking App folder {}...", Folder) << '\n';
  if (!SetFolder(Folder, "App Folder64")) {
    Out << Alert << '\n';
    return false;
  }
  Out << "Checking other folders..." << '\n';
  TLarchFolders& folders = *Preferences().LarchFolders();
  // The values are copied into this list, so SetFolder can rewrite the preferences while the loop
  // still holds the original texts for its messages.
  const std::pair<std::string, const char*> others[] = {{folders.ProjectFolder, "Project Folder"},
                                                        {folders.ReportFolder, "Report Folder"},
                                                        {folders.ScriptFolder, "Script Folder"},
                                                        {folders.TmpDataFolder, "Temp Folder"}};
  for (const auto& [value, name] : others) {
    if (!SetFolder(value, name)) {
      Out << fmt::format("Failed creating {}", value) << '\n';
      return false;
    }
  }
  Out << "Saving settings..." << '\n';
  // Preferences are saved first, and the core settings are not written if that fails.
  if (!FManagePreferences->SaveSettings() || !FCoreSettings->SaveToRegistry()) {
    Out << "Failed saving settings" << '\n';
    return false;
  }
  return true;
}

// Worked out afresh from the current folders, so the text printed before an install and the one
// after it reflect what SetFolder stored in between.
std::string TMasterConfig::InstallPlaceText() const {
  const std::string folder = ResolveInstallFolder(ProgramFolder(), false);
  const std::string applications = inst::ApplicationsFolder(folder, FContext.Env);
  return fmt::format("{} into {}, desktop entry in {}, log {}",
                     FContext.AsRoot ? "for all users (run as root)" : "for this user", folder,
                     applications.empty() ? std::string("(none: HOME is not set)") : applications,
                     SetupLogPath(FContext.SetupPath, FContext.Env, FContext.AsRoot));
}

// Both branches settle and save the folders before installing, then pass on AppFolder64 as
// SetFolder rewrote it. A given package is validated first, so a bad one changes neither folders
// nor settings.
bool TMasterConfig::SilentInstall(const std::string& PackagePath, std::ostream& Out) {
  // Root installs for every user, anyone else for themselves: said before anything is written.
  Out << "Installing " << InstallPlaceText() << '\n';
  if (!inst::TrimBlanks(PackagePath).empty()) {
    Out << fmt::format("Preparing staged package install from {}...", PackagePath) << '\n';
    std::string root;
    std::string manifest_path;
    inst::TOrvupdatePackageManifest manifest;
    if (!inst::ResolvePackageManifest(PackagePath, root, manifest_path, manifest)) {
      Out << manifest.ValidationError << '\n';
      return false;
    }
    const std::string folder = ProgramFolder();
    if (!CheckFoldersAndSave(folder, Out))
      return false;
    if (!InstallUsingPackage(Preferences().LarchFolders()->AppFolder64, root)) {
      Out << Alert << '\n';
      return false;
    }
  } else {
    const std::string folder = ProgramFolder();
    if (!CheckFoldersAndSave(folder, Out))
      return false;
    Out << fmt::format("Installing staged setup package to {}...", folder) << '\n';
    if (!InstallUsingEmbeddedPackage(Preferences().LarchFolders()->AppFolder64)) {
      Out << Alert << '\n';
      return false;
    }
  }
  Out << "Process done!" << '\n';
  // Checked after the install, because the library list is read from the installed folder. Missing
  // libraries are only printed: the install still counts as done.
  const std::string missing = MissingLibrariesMessage(
      MissingLibraries(ResolveInstallFolder(Preferences().LarchFolders()->AppFolder64, false), TLibraryResolver()));
  if (!missing.empty())
    Out << missing << '\n';
  return true;
}

// Returns the process exit code: 0 for success, 2 for an unknown switch, a failed install or an
// uninstall that removed nothing or failed. Ran tells the caller whether the command line was
// dealt with here; when it is false the code carries no meaning.
int HandleSetupCommandLine(const std::vector<std::string>& Arguments, const TSetupContext& Context,
                           std::ostream& Out, bool& Ran) {
  if (IsSetupHelpRequest(Arguments)) {
    Ran = true;
    Out << SetupUsageText();
    Out.flush();
    return 0;
  }
  if (IsSetupVersionRequest(Arguments)) {
    Ran = true;
    Out << "SQL Larch Setup " << kVersionFileVersion << '\n';
    Out.flush();
    return 0;
  }
  // A mistyped switch is said, never taken for a start of the wizard.
  if (const std::string unknown = UnknownSetupArgument(Arguments); !unknown.empty()) {
    Ran = true;
    Out << "orvsetup: unknown switch \"" << unknown << "\"\n" << SetupUsageText();
    Out.flush();
    return 2;
  }
  const std::vector<TSetupAction> actions = ParseSetupCommandLine(Arguments);
  // Set before the loop, so a failing action still counts as having run and its exit code reaches
  // the shell.
  Ran = !actions.empty();
  int exit_code = 0;
  for (const TSetupAction& action : actions) {
    if (action.Kind == TSetupAction::TKind::sakUninstall) {
      TMasterConfig config(Context, false);
      const bool done = config.Uninstall();
      if (!config.Alert.empty())
        Out << config.Alert << '\n';
      // A failed uninstall marks the exit code but lets later actions go on, while a failed
      // install returns at once. An uninstall that finds nothing, followed by an install that
      // works, therefore ends with 2.
      if (!done)
        exit_code = 2;
      continue;
    }
    Out << "Starting SQL Orv install..." << '\n';
    // A new object for each action reloads the stored settings, so an install sees what an earlier
    // action of the same command line has left.
    TMasterConfig config(Context, false);
    if (!config.SilentInstall(action.PackagePath, Out)) {
      Out << "SQL Orv failed to install" << '\n';
      Out.flush();
      return 2;
    }
    Out << "SQL Orv installed " << config.InstallPlaceText() << '\n';
  }
  Out.flush();
  return exit_code;
}

} // namespace orv::installer
