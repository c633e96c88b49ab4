/*
 * Lets an update replace the updater that runs it. The running process copies itself into a
 * private temporary folder and starts the copy with its own process id as ParentPid; the copy
 * waits for that process to end before it applies the package. A nonzero ParentPid therefore marks
 * the second stage and keeps the copy from handing off again. The folder and file name prefixes
 * tie the making of a copy to its later recognition and removal, so they must change together.
 */
#include "updater/update_copy.h"

#include "inst/install_record.h"
#include "inst/inst_process.h"
#include "inst/inst_text.h"
#include "inst/updater_launch.h"
#include "updater/install_files.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace orv::updater {

namespace fs = std::filesystem;

// The result becomes part of a file name, so slashes and dots must not survive: "../a 7" gives
// "---a-7". An empty id gives "default".
std::string SanitizeSessionId(const std::string& Text) {
  std::string name;
  for (char c : Text) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    name += keep ? c : '-';
  }
  name = inst::TrimBlanks(name);
  return name.empty() ? "default" : name;
}

std::string ResolveTempFolder(const std::string& Folder, const TServicingContext& Context) {
  std::string folder = inst::TrimBlanks(Folder);
  if (folder.empty())
    folder = Context.Value("TMPDIR");
  if (folder.empty())
    folder = "/tmp";
  return inst::NormalizeFolderPath(folder);
}

std::string UpdateHelperPath(const inst::TOrvupdateRequest& Request, const std::string& Folder) {
  return inst::WithoutTrailingSlash(Folder) + "/orvupdate-update-" + SanitizeSessionId(Request.SessionId);
}

// Both paths go through the same normalisation before the exact comparison, so a different
// spelling of the same target still matches.
bool PackageTargetsFile(const inst::TOrvupdatePackageManifest& Manifest, const std::string& InstallFolder,
                        const std::string& File) {
  const std::string file = inst::NormalizeFolderPath(File);
  for (const inst::TOrvupdatePackageFile& entry : Manifest.Files)
    if (inst::NormalizeFolderPath(InstallFolder + "/" + inst::ManifestPathText(entry.TargetPath)) == file)
      return true;
  return false;
}

// A hand-off is needed only when all four hold: update mode, no parent yet, the updater lies
// inside the install folder, and the package replaces that very file. An updater the package
// leaves alone applies the update directly.
bool NeedsUpdateHandoff(const inst::TOrvupdateRequest& Request, const inst::TOrvupdatePackageManifest& Manifest,
                        const std::string& InstallFolder, const std::string& OwnExecutable) {
  return Request.Mode == inst::TOrvupdateMode::oumUpdate && Request.ParentPid == 0 &&
         IsInsideFolder(OwnExecutable, InstallFolder) && PackageTargetsFile(Manifest, InstallFolder, OwnExecutable);
}

bool WaitForParentExit(const inst::TOrvupdateRequest& Request, std::string& Message, int WaitMs) {
  Message.clear();
  if (Request.ParentPid == 0 || WaitForProcessExit(Request.ParentPid, WaitMs))
    return true;
  Message = fmt::format("Timed out waiting for process {} to exit before update apply.", Request.ParentPid);
  return false;
}

// Name is a callback because the folder's final name exists only after mkdtemp has made it.
// CopyPath stays empty unless every step succeeds.
bool MakeHelperCopy(const TServicingContext& Context, const std::function<std::string(const std::string&)>& Name,
                    std::string& CopyPath, std::string& Error) {
  CopyPath.clear();
  Error.clear();
  std::string pattern = ResolveTempFolder("", Context) + "/" + kHelperFolderPrefix + "XXXXXX";
  // A fresh folder only this user can enter: nobody can plant or swap the copy before it runs.
  if (!::mkdtemp(pattern.data())) {
    Error = fmt::format("the private folder \"{}\" could not be made: {}", pattern, std::strerror(errno));
    return false;
  }
  // mkdtemp has written the real name over the X's in pattern.
  const std::string folder = pattern;
  const std::string path = Name(folder);
  // The file goes first, since rmdir removes only an empty folder.
  auto fail = [&](std::string Message) {
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
    Error = std::move(Message);
    return false;
  };
  // This link leads to the program actually running, even if its path has since been renamed or
  // replaced.
  const std::string self = "/proc/self/exe";
  try {
    fs::copy_file(self, path, fs::copy_options::overwrite_existing);
  } catch (const std::exception& failure) {
    // The copy cannot be made (std::filesystem's error): the half copy goes and the error
    // result says why.
    return fail(failure.what());
  }
  if (::chmod(path.c_str(), 0700) != 0)
    return fail(std::strerror(errno));
  std::string running;
  std::string copied;
  int64_t size = 0;
  // Both files are read back in full, so a short or altered copy is thrown away before it can be
  // started. The digests decide; size is only an output the calls require.
  if (!inst::FileDigest(self, running, size) || !inst::FileDigest(path, copied, size) || running != copied)
    return fail("the copy does not match the running Orvupdate");
  CopyPath = path;
  return true;
}

// Both names must match by prefix: sql-larch-orvupdate-a1B2c3/orvupdate-update-default is a copy,
// while the same file name in an install folder is not.
bool IsHelperCopy(const std::string& Executable) {
  const fs::path path(Executable);
  const std::string name = path.filename().string();
  const std::string folder = path.parent_path().filename().string();
  return folder.rfind(kHelperFolderPrefix, 0) == 0 &&
         (name.rfind("orvupdate-update-", 0) == 0 || name.rfind("orvupdate-cleanup-", 0) == 0);
}

// The check makes this harmless to call from an installed updater, which keeps its file. A copy
// can unlink itself while running; its folder goes only if nothing else is in it.
void RemoveHelperCopy(const std::string& Executable) {
  if (!IsHelperCopy(Executable))
    return;
  ::unlink(Executable.c_str());
  ::rmdir(fs::path(Executable).parent_path().c_str());
}

bool LaunchUpdateHelper(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                        const std::string& InstallFolder, const TServicingContext& Context, std::string& Message) {
  Message.clear();
  std::error_code error;
  // With the error code argument, a path that cannot be examined counts as no file instead of
  // throwing.
  if (inst::TrimBlanks(OwnExecutable).empty() || !fs::is_regular_file(inst::TrimBlanks(OwnExecutable), error)) {
    Message = "The installed Orvupdate executable path is required for update handoff.";
    return false;
  }
  std::string copy;
  std::string copy_error;
  auto name = [&](const std::string& Folder) { return UpdateHelperPath(Request, Folder); };
  if (!MakeHelperCopy(Context, name, copy, copy_error)) {
    Message = fmt::format("Failed copying update helper to \"{}\": {}", UpdateHelperPath(Request, ResolveTempFolder("", Context)),
                          copy_error);
    return false;
  }
  // The copy gets the install folder spelled out because its own location is now the temporary
  // folder. The process id is this process's, so it must end before the copy's wait runs out.
  inst::TOrvupdateRequest next = Request;
  next.ParentPid = static_cast<uint32_t>(::getpid());
  next.InstallPath = InstallFolder;
  // The first argument is the program's own path, by convention; the request's switches follow.
  std::vector<std::string> argv{copy};
  for (std::string& part : inst::ComposeUpdaterArgv(next))
    argv.push_back(std::move(part));
  pid_t pid = 0;
  std::string spawn_error;
  // The copy starts in its private folder, not in the folder being updated. If it cannot start,
  // nobody else would remove it, so that happens here.
  if (!inst::SpawnDetached(copy, argv, fs::path(copy).parent_path().string(), pid, spawn_error)) {
    RemoveHelperCopy(copy);
    Message = fmt::format("Failed launching update helper \"{}\".", copy);
    return false;
  }
  Message = fmt::format("Update helper launched from \"{}\".", copy);
  return true;
}

} // namespace orv::updater
