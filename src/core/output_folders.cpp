// Where scripts, reports, projects and temporary data go: TPreferences::CheckOutputFolder and
// Validate, TLarchFolders::GetSuggested and EnsureSubFolders.

#include "core/preferences.h"
#include "core/text_compare.h"
#include "platform/environment.h"
#include "platform/file_checks.h"

#include <filesystem>

namespace orv {

namespace fs = std::filesystem;
using platform::WithTrailingSlash;
using platform::DirExists;

// Keeps everything up to and including the last slash: "sub/a.txt" gives "sub/", while a bare
// "a.txt" gives an empty string, which CheckOutputFolder takes to mean that no folder was named.
static std::string FolderPart(const std::string& Name) {
  size_t slash = Name.rfind('/');
  return slash == std::string::npos ? std::string() : Name.substr(0, slash + 1);
}

// A name from a project file must not make us create folders outside the output folder.
static bool ClimbsOut(const std::string& FolderPart) {
  // Whole path components are compared, so "a/../b/" is caught while a folder named "..a/" passes.
  for (const auto& part : fs::path(FolderPart))
    if (part == "..")
      return true;
  return false;
}

std::array<std::string, 3> TLarchFolders::GetSuggested(const std::string& AProjectFolder) {
  if (AProjectFolder.empty())
    return {};
  // Read as unsigned because the bytes of non-ASCII UTF-8 letters could be negative as plain char
  // and would then be refused as control characters.
  for (unsigned char c : AProjectFolder)
    if (c < 32 || c == '*' || c == '?')
      return {};
  std::string base = WithTrailingSlash(AProjectFolder);
  return {base + "Reports/", base + "Script/", base + "Temp/"};
}

void TLarchFolders::EnsureSubFolders() const {
  for (const std::string* folder : {&TmpDataFolder, &ScriptFolder, &ReportFolder}) {
    if (folder->empty())
      continue;
    // With an error code, a folder that cannot be created does not throw, and the loop goes on to
    // the next one.
    std::error_code ec;
    fs::create_directories(*folder, ec);
  }
}

static std::string StyleFolder(const TLarchFolders& F, int Style) {
  switch (Style) {
  case kOutputReport: return F.ReportFolder;
  case kOutputProject: return F.ProjectFolder;
  case kOutputTempData: return F.TmpDataFolder;
  default: return F.ScriptFolder;
  }
}

// For temporary data "/w/" becomes "/w/Temp/", but a path that already contains "/Temp" comes back
// unchanged, so the subfolder is not added twice.
static std::string StyleSubFolder(const std::string& P, int Style) {
  switch (Style) {
  case kOutputProject: return P;
  case kOutputReport: return P.find("/Reports") == std::string::npos ? P + "Reports/" : P;
  case kOutputTempData: return P.find("/Temp") == std::string::npos ? P + "Temp/" : P;
  default: return P.find("/Script") == std::string::npos ? P + "Script/" : P;
  }
}

// The first match wins: the folder of an absolute name, then a relative folder that exists under
// the current project, then the folder for Style. Only that last step creates a folder.
std::string TPreferences::CheckOutputFolder(const std::string& CurProjectFolder,
                                            const std::string& AFileName, int Style) const {
  const TLarchFolders& f = *FLarchFolders;
  const std::string name = TrimmedText(AFileName);
  const std::string project = WithTrailingSlash(f.ProjectFolder);
  const std::string p = CurProjectFolder.empty() ? project : WithTrailingSlash(CurProjectFolder);
  const std::string folder_part = FolderPart(name);

  if (!name.empty() && name.front() == '/') {
    if (DirExists(folder_part))
      return WithTrailingSlash(folder_part);
    return TrimmedText(CurProjectFolder).empty() ? project : WithTrailingSlash(CurProjectFolder);
  }
  if (!folder_part.empty() && DirExists(p + folder_part))
    return WithTrailingSlash(p + folder_part);

  // A project other than the configured one uses its own subfolder if that exists, else its own
  // root, and never reaches the configured folders below.
  const bool other_folder =
      CurProjectFolder.empty() || !SameText(WithTrailingSlash(CurProjectFolder), project);
  if (other_folder) {
    std::string wanted = StyleSubFolder(p, Style);
    return DirExists(wanted) ? wanted : p;
  }
  std::string style_folder = WithTrailingSlash(StyleFolder(f, Style));
  if (!DirExists(style_folder))
    return project;
  if (!folder_part.empty() && !ClimbsOut(folder_part)) {
    // The caller appends the relative name to the folder we return, so its folder must exist.
    std::error_code ec;
    fs::create_directories(style_folder + folder_part, ec);
  }
  return style_folder;
}

// Falls back from APath to the project's Script folder, the project folder and the documents
// folder; an empty result means that none of them exists.
std::string TPreferences::Validate(const std::string& APath) const {
  if (DirExists(APath))
    return WithTrailingSlash(APath);
  const std::string project = WithTrailingSlash(FLarchFolders->ProjectFolder);
  if (DirExists(project))
    return DirExists(project + "Script") ? project + "Script/" : project;
  return DirExists(FSuggested.MyDocFolder) ? WithTrailingSlash(FSuggested.MyDocFolder)
                                           : std::string();
}

} // namespace orv
