#include "inst/shortcuts.h"

#include "inst/inst_process.h"
#include "inst/install_modes.h"
#include "inst/inst_text.h"
#include "platform/safe_file.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

namespace orv::inst {

namespace fs = std::filesystem;

std::string ApplicationsFolder(const std::string& InstallFolder, const platform::TEnvironment& Env) {
  if (NormalizeFolderPath(InstallFolder) == "/opt/orv")
    return "/usr/share/applications";
  auto value = [&](const char* Name) { return Env ? Env(Name).value_or("") : std::string(); };
  if (!value("XDG_DATA_HOME").empty())
    return NormalizeFolderPath(value("XDG_DATA_HOME")) + "/applications";
  if (!value("HOME").empty())
    return NormalizeFolderPath(value("HOME")) + "/.local/share/applications";
  return {};
}

std::string ShortcutFileName(const std::string& Folder, bool Is64Bit) {
  return Folder + (Is64Bit ? "/sql-orv-summit-64bit.desktop" : "/sql-orv-summit.desktop");
}

bool ResolveLaunchExecutable(const std::string& InstallFolder, const TOrvupdatePackageManifest& Manifest,
                             std::string& ExecutablePath, std::string& Error, bool& Is64Bit) {
  ExecutablePath.clear();
  Error.clear();
  Is64Bit = IsX64Package(Manifest);
  std::string relative = TrimBlanks(Manifest.LaunchExecutable);
  if (relative.empty())
    relative = TrimBlanks(Manifest.MainExecutable);
  if (relative.empty()) {
    Error = "Package manifest does not declare a launch or main executable.";
    return false;
  }
  if (!IsSafeRelativePath(relative)) {
    Error = fmt::format("Package executable path \"{}\" is invalid.", relative);
    return false;
  }
  const std::string path = AbsolutePath(InstallFolder + "/" + ManifestPathText(relative));
  if (!IsPathInsideFolder(path, InstallFolder)) {
    Error = fmt::format("Package executable path \"{}\" resolves outside the install folder.", relative);
    return false;
  }
  ExecutablePath = path;
  return true;
}

std::string ResolveShortcutIcon(const std::string& InstallFolder, const TOrvupdatePackageManifest& Manifest,
                                const std::string& ExecutablePath) {
  for (const TOrvupdatePackageFile& file : Manifest.Files) {
    const std::string extension = LowerAscii(fs::path(ManifestPathText(file.TargetPath)).extension().string());
    if (extension != ".svg" && extension != ".png")
      continue;
    const std::string icon = AbsolutePath(InstallFolder + "/" + ManifestPathText(file.TargetPath));
    if (IsPathInsideFolder(icon, InstallFolder))
      return icon;
  }
  return fs::path(ExecutablePath).filename().string();
}

/// A value of the Exec key: the program quoted, with the characters that are reserved inside
/// quotes escaped, and the escape itself written as the file format wants it.
static std::string QuotedExec(const std::string& Program) {
  std::string text = "\"";
  for (char c : Program) {
    if (c == '"' || c == '`' || c == '$')
      text += "\\\\";
    if (c == '\\')
      text += "\\\\\\";
    if (c == '%')
      text += '%';
    text += c;
  }
  return text + "\"";
}

/// A plain string value: line breaks and the escape character are written escaped.
static std::string PlainValue(const std::string& Text) {
  std::string text;
  for (char c : Text) {
    if (c == '\\')
      text += "\\\\";
    else if (c == '\n')
      text += "\\n";
    else if (c == '\r')
      text += "\\r";
    else
      text += c;
  }
  return text;
}

std::string DesktopEntryText(const std::string& Target, bool Is64Bit, const std::string& Icon) {
  const std::string folder = fs::path(Target).parent_path().string();
  return fmt::format("[Desktop Entry]\n"
                     "Type=Application\n"
                     "Name={}\n"
                     "GenericName=Database schema and data comparison\n"
                     "Comment=SQL Server + Oracle + MySQL Compare and View tool\n"
                     "Exec={}\n"
                     "Path={}\n"
                     "Icon={}\n"
                     "Terminal=false\n"
                     "Categories=Development;Database;\n"
                     "StartupWMClass=orvmain\n",
                     Is64Bit ? "SQL Orv Summit (64-bit)" : "SQL Orv Summit", QuotedExec(Target), PlainValue(folder),
                     PlainValue(Icon));
}

bool CreateStartMenuShortcut(const std::string& Target, bool Is64Bit, const std::string& Icon,
                             const std::string& Folder, std::string& ShortcutPath, std::string& Error) {
  ShortcutPath.clear();
  Error.clear();
  const std::string target = NormalizeFolderPath(Target);
  std::error_code error;
  if (target.empty() || !fs::is_regular_file(target, error)) {
    Error = fmt::format("Shortcut target \"{}\" was not found.", Target);
    return false;
  }
  if (Folder.empty()) {
    Error = "The applications folder is not available.";
    return false;
  }
  const std::string path = ShortcutFileName(Folder, Is64Bit);
  try {
    // The user's own applications folder is made as the user's other folders are; the entry
    // is readable by all, as the desktop's menus expect whatever the umask.
    fs::create_directories(Folder);
    WriteInstalledFile(path, DesktopEntryText(target, Is64Bit, Icon));
  } catch (const std::exception& failure) {
    // The folder or the file cannot be written: the error result names the shortcut.
    Error = fmt::format("Failed creating shortcut \"{}\": {}", path, failure.what());
    return false;
  }
  ShortcutPath = path;
  return true;
}

bool RefreshShortcutFromManifest(const std::string& InstallFolder, const TOrvupdatePackageManifest& Manifest,
                                 const platform::TEnvironment& Env, std::string& ShortcutPath, std::string& Error) {
  ShortcutPath.clear();
  std::string executable;
  bool is_64bit = false;
  if (!ResolveLaunchExecutable(InstallFolder, Manifest, executable, Error, is_64bit))
    return false;
  return CreateStartMenuShortcut(executable, is_64bit, ResolveShortcutIcon(InstallFolder, Manifest, executable),
                                 ApplicationsFolder(InstallFolder, Env), ShortcutPath, Error);
}

/// The Exec value with the file format's escapes undone.
static std::string UnescapeValue(const std::string& Text) {
  std::string text;
  for (size_t index = 0; index < Text.size(); ++index) {
    if (Text[index] != '\\' || index + 1 == Text.size()) {
      text += Text[index];
      continue;
    }
    const char next = Text[++index];
    text += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next;
  }
  return text;
}

/// The first argument of an Exec command: quoted with its escapes, or up to the first blank.
static std::string FirstExecArgument(const std::string& Command) {
  std::string text = TrimBlanks(Command);
  if (text.empty() || text[0] != '"')
    return text.substr(0, text.find(' '));
  std::string program;
  for (size_t index = 1; index < text.size(); ++index) {
    if (text[index] == '\\' && index + 1 < text.size()) {
      program += text[++index];
      continue;
    }
    if (text[index] == '"')
      break;
    program += text[index];
  }
  return program;
}

bool ReadShortcutTarget(const std::string& ShortcutFile, std::string& Target) {
  Target.clear();
  std::ifstream in(ShortcutFile);
  if (!in)
    return false;
  std::string line;
  bool in_entry = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (!line.empty() && line[0] == '[') {
      in_entry = line == "[Desktop Entry]";
      continue;
    }
    if (!in_entry || line.rfind("Exec=", 0) != 0)
      continue;
    Target = TrimBlanks(FirstExecArgument(UnescapeValue(line.substr(5))));
    return !Target.empty();
  }
  return false;
}

void RemoveEmptyShortcutFolders(const std::string& Folder, const std::string& DeletedShortcut) {
  const std::string top = NormalizeFolderPath(Folder);
  fs::path current = fs::path(DeletedShortcut).parent_path();
  std::error_code error;
  while (NormalizeFolderPath(current.string()) != top && IsPathInsideFolder(current.string(), top) &&
         fs::is_directory(current, error) && fs::is_empty(current, error)) {
    fs::remove(current, error);
    current = current.parent_path();
  }
}

bool RemoveInstallShortcuts(const std::string& InstallFolder, const platform::TEnvironment& Env, int& RemovedCount,
                            std::string& Error) {
  RemovedCount = 0;
  Error.clear();
  const std::string folder = ApplicationsFolder(InstallFolder, Env);
  std::error_code error;
  if (folder.empty() || !fs::is_directory(folder, error))
    return true;
  std::vector<std::string> doomed;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error) || it->path().extension() != ".desktop")
      continue;
    std::string target;
    if (ReadShortcutTarget(it->path().string(), target) && IsPathInsideFolder(target, InstallFolder))
      doomed.push_back(it->path().string());
  }
  for (const std::string& shortcut : doomed) {
    if (!fs::remove(shortcut, error) || error) {
      Error = fmt::format("Failed deleting shortcut \"{}\".", shortcut);
      return false;
    }
    ++RemovedCount;
    RemoveEmptyShortcutFolders(folder, shortcut);
  }
  return true;
}

} // namespace orv::inst
