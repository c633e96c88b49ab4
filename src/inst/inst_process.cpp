/*
 * Brings paths into a comparable form and uses them to find a program of an install folder that is
 * still running. The search first lists the executables lying directly in the folder, then walks
 * /proc for a process whose image has one of those names and that same folder. Folders are
 * compared as text, so they must pass through NormalizeFolderPath first. Errors are not raised: an
 * unreadable folder or process counts as nothing found.
 */
#include "inst/inst_process.h"

#include "inst/inst_text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace orv::inst {

namespace fs = std::filesystem;

// Works on the text alone: "/opt/a/../b" becomes "/opt/b" and links stay unresolved. A slash at
// the end survives, which is why callers add WithoutTrailingSlash.
std::string AbsolutePath(const std::string& Path) {
  if (Path.empty())
    return {};
  std::error_code error;
  fs::path absolute = fs::absolute(Path, error);
  if (error)
    absolute = Path;
  return absolute.lexically_normal().string();
}

std::string WithoutTrailingSlash(std::string Path) {
  // The size test keeps the root folder "/" from becoming an empty path.
  while (Path.size() > 1 && Path.back() == '/')
    Path.pop_back();
  return Path;
}

std::string NormalizeFolderPath(const std::string& Path) {
  if (TrimBlanks(Path).empty())
    return {};
  const std::string absolute = AbsolutePath(Path);
  std::error_code error;
  // Resolves links in the part of the path that exists and keeps the rest, so a folder not yet
  // created can be normalized too.
  fs::path canonical = fs::weakly_canonical(absolute, error);
  if (error)
    canonical = absolute;
  return WithoutTrailingSlash(canonical.lexically_normal().string());
}

bool IsPathInsideFolder(const std::string& Path, const std::string& Folder) {
  const std::string path = NormalizeFolderPath(Path);
  const std::string folder = NormalizeFolderPath(Folder);
  if (path.empty() || folder.empty())
    return false;
  // The added slash keeps "/opt/larch2/x" from counting as inside "/opt/larch". The folder itself
  // is not inside either, as the path must be longer than the prefix.
  const std::string prefix = folder == "/" ? folder : folder + "/";
  return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> ListInstallExecutables(const std::string& Folder, const std::string& OwnExecutable) {
  std::vector<std::string> names;
  const std::string folder = NormalizeFolderPath(Folder);
  std::error_code error;
  if (folder.empty() || !fs::is_directory(folder, error))
    return names;
  const std::string own = fs::path(OwnExecutable).filename().string();
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    struct stat info {};
    // stat follows links, so a link to an executable file is listed under the link's own name. One
    // execute bit, whether for owner, group or others, is enough.
    if (::stat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & 0111) == 0)
      continue;
    const std::string name = it->path().filename().string();
    if (name != own)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

/// The path of a process's executable; empty when it cannot be read.
static std::string ProcessImagePath(const std::string& ProcFolder) {
  std::error_code error;
  std::string target = fs::read_symlink(ProcFolder + "/exe", error).string();
  if (error)
    return {};
  // A replaced or removed program still runs under its old name.
  const std::string deleted = " (deleted)";
  // Linux adds this suffix once the file is unlinked. "/opt/larch/tool (deleted)" is cut to
  // "/opt/larch/tool", so its name and folder can still match.
  if (target.size() > deleted.size() && target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0)
    target.resize(target.size() - deleted.size());
  return target;
}

// Stops at the first match, so one process is reported even if several run. Process is reset at
// the start and stays in its default state when the answer is false.
bool FindRunningInstallProcess(const std::string& Folder, const std::string& OwnExecutable,
                               TOrvupdateRunningProcess& Process) {
  Process = TOrvupdateRunningProcess();
  if (NormalizeFolderPath(Folder).empty())
    return false;
  const std::string folder = NormalizeFolderPath(Folder);
  const std::vector<std::string> list = ListInstallExecutables(Folder, OwnExecutable);
  const std::set<std::string> names(list.begin(), list.end());
  if (names.empty())
    return false;
  const std::string self = std::to_string(::getpid());
  std::error_code error;
  for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
    const std::string pid = it->path().filename().string();
    // Only entries made up of digits are processes; the updater's own is left out, as it would
    // otherwise find itself.
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self)
      continue;
    // A program of the same name elsewhere (another install, another user's build) is not
    // this folder's: only an executable inside the folder counts.
    const std::string image = ProcessImagePath(it->path().string());
    const std::string name = fs::path(image).filename().string();
    // The parent must equal the folder exactly, so programs in subfolders do not count, in line
    // with the list of names. A process whose image cannot be read is passed over.
    if (image.empty() || !names.count(name) || fs::path(image).parent_path().string() != folder)
      continue;
    Process.ProcessId = static_cast<uint32_t>(std::stoul(pid));
    Process.ImagePath = name;
    return true;
  }
  return false;
}

std::string OwnExecutablePath() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.string();
}

} // namespace orv::inst
