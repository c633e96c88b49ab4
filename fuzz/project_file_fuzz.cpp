// Fuzz target: any bytes as a project file, read the ways the program reads a saved project: the
// older-file check and import of the project finder, the stored-name look-up of a save, and the
// full load of each project type.

#include "fuzz_input_file.h"

#include "project/base_project.h"
#include "project/project_classes.h"
#include "project/project_list.h"

#include "core/core_settings.h"
#include "core/manage_preferences.h"
#include "core/password_key.h"
#include "core/preferences.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

using namespace orv;

namespace {

// Ends in abort, so the fuzzer keeps the input as a crash; callers rely on it not returning.
[[noreturn]] void Fail(const char* Why) {
  std::fprintf(stderr, "project_file: %s\n", Why);
  std::abort();
}

/// Preferences whose home, settings and every folder lie inside the fuzz folder, so that what
/// a load would write can only land there.
struct TFuzzPreferences {
  // The folders, the password key and the class registrations are all in place before LoadSettings
  // runs. The constructor runs once per process, through the static in the entry point.
  TFuzzPreferences() {
    const std::filesystem::path root = fuzz::TFuzzFolder::Get().Path();
    const std::filesystem::path home = root / "home";
    std::filesystem::create_directories(home / ".config");
    std::filesystem::create_directories(home / "Documents");
    Vars = {{"HOME", home.string()},
            {"XDG_CONFIG_HOME", (home / ".config").string()},
            {"XDG_DATA_HOME", (home / ".local" / "share").string()},
            {"XDG_DATA_DIRS", (root / "machine").string()},
            {"ORV_INSTALL_PREFIX", (root / "prefix").string()}};
    // The closing slash matters: the script, report and temporary folders below are made by plain
    // appending, as in Projects + "Script/".
    Projects = (root / "projects").string() + "/";
    std::filesystem::create_directories(Projects);
    Crypto::SetPasswordKeyText("fuzz key");
    RegisterSettingsClasses();
    RegisterProjectClasses();
    // The look-up owns a copy of Vars and answers from it alone. A name outside the five gives
    // nullopt, and the real environment is not consulted.
    Core = std::make_unique<TLarchCoreSettings>(
        "", "orvmain", [vars = Vars](const std::string& Name) -> std::optional<std::string> {
          auto it = vars.find(Name);
          if (it == vars.end())
            return std::nullopt;
          return it->second;
        });
    Core->UpdateProjectFolder(Projects);
    Manager = std::make_unique<TManagePreferences>(*Core);
    if (!Manager->LoadSettings(Projects))
      Fail("the preferences cannot be set up");
    TLarchFolders& folders = *Manager->Preferences()->LarchFolders();
    folders.ProjectFolder = Projects;
    folders.ScriptFolder = Projects + "Script/";
    folders.ReportFolder = Projects + "Reports/";
    folders.TmpDataFolder = Projects + "Temp/";
  }

  std::map<std::string, std::string> Vars;
  std::string Projects;
  // Manager is built on *Core, so Core is declared first: members are destroyed in reverse order,
  // and Manager goes before the object it was given.
  std::unique_ptr<TLarchCoreSettings> Core;
  std::unique_ptr<TManagePreferences> Manager;
};

// Collects paths, not contents, so rewriting fuzz.xlp for each input does not count as a change. A
// walk that meets an error stops and gives the names gathered so far.
std::set<std::string> FolderContent() {
  std::set<std::string> names;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(fuzz::TFuzzFolder::Get().Path(), ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    names.insert(it->path().string());
  return names;
}

/// The finder's check of an older file, then its import into a list of its own.
TProjectType CheckAsOlderFile(const std::string& File) {
  std::string why, name;
  TProjectType type = TProjectType::ptNone;
  const int valid = TProjectList::ValidateProject(File, why, name, type);
  // Of the results 0, 1 and 2, only 1 means accepted; 0 and 2 must come with a reason in why.
  if (valid < 0 || valid > 2)
    Fail("the older-file check gave an unknown result");
  if (valid != 1 && why.empty())
    Fail("the older-file check refused the file without saying why");
  TProjectList list;
  TProjectListItem* entry = nullptr;
  // Emptied so that the reason tested after the import is the import's own and not one left by
  // ValidateProject.
  why.clear();
  const bool imported = list.ImportV6Project(File, entry, why, /*DoAdd=*/true);
  // Both routines read the same file and must agree: with valid == 2, for example, an import that
  // succeeds is a finding.
  if (imported != (valid == 1))
    Fail("the import disagrees with the older-file check");
  if (imported && (!entry || entry->ProjectName != name))
    Fail("the import made no entry of the checked name");
  if (!imported && why.empty())
    Fail("the import failed without saying why");
  // The type set by the check counts only for an accepted file; a refused one gives ptNone
  // whatever was stored in type.
  return valid == 1 ? type : TProjectType::ptNone;
}

// Loads the file as the given type and holds the status against the project object that comes
// back. AsImported adds the step of entering the loaded project in a list.
void LoadAs(const std::string& File, TProjectType Type, TPreferences* Preferences,
            bool AsImported) {
  std::unique_ptr<TBaseProject> project;
  const TItemStatus status = TBaseProject::CreateAndLoadProject(File, Type, project, Preferences);
  // For these two types the only right answer is psInternalFail with no project object, whatever
  // the file holds.
  if (Type == TProjectType::ptHelpBuilder || Type == TProjectType::ptNone) {
    if (status != TItemStatus::psInternalFail || project)
      Fail("a type without a project class was loaded");
    return;
  }
  // A refused file is a normal outcome. The reason is read from the project, so it can be asked
  // for only when an object was made.
  if (status == TItemStatus::psLoadFailed) {
    if (project && project->ProcessError().empty())
      Fail("a failed load left no reason");
    return;
  }
  // The file was written just before, so beyond a refused load only psNone is accepted here.
  if (status != TItemStatus::psNone)
    Fail("an existing file was not loaded and not refused");
  if (!project || !project->IsLoaded())
    Fail("a load reported success without a loaded project");
  (void)project->SourceAndTarget();
  if (AsImported) {
    // What the finder does with a project it imports.
    TProjectList list;
    list.Add()->AssignProjectData(project.get());
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  // Its constructor calls TFuzzFolder::Get, so the folder object is complete first and is
  // destroyed after the preferences at exit.
  static TFuzzPreferences preferences;
  const std::string file = fuzz::TFuzzFolder::Get().Write(
      "fuzz.xlp", std::string_view(reinterpret_cast<const char*>(Data), Size));
  // Taken once, after the preferences have made their folders and the first input has been
  // written, so both belong to the baseline. Taken before the write, it would lack fuzz.xlp and
  // the comparison at the end would fail.
  static const std::set<std::string> before = FolderContent();

  const TProjectType older = CheckAsOlderFile(file);
  (void)StoredProjectName(file);
  TPreferences* prefs = preferences.Manager->Preferences();
  // Every type is tried whatever the file says it is. If the older-file check gave ptDataCompare,
  // all four loads run but only that one is also entered in a list.
  for (TProjectType type : {TProjectType::ptSchemaCompare, TProjectType::ptDataCompare,
                            TProjectType::ptSchemaView, TProjectType::ptSnapshot})
    LoadAs(file, type, prefs, /*AsImported=*/type == older);
  // A file refused by the older-file check arrives here as ptNone, which LoadAs expects to be
  // turned down.
  if (older == TProjectType::ptHelpBuilder || older == TProjectType::ptNone)
    LoadAs(file, older, prefs, /*AsImported=*/false);

  // The baseline is never renewed, so a file left behind, or one removed, by any input shows up
  // here.
  if (FolderContent() != before)
    Fail("reading a project file wrote a file");
  return 0;
}
