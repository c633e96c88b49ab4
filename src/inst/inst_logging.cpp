/*
 * Works out where the updater's log lies and appends one time-stamped entry to it. AppendLogLine
 * drives the rest: it resolves the path, creates the folders, then opens, checks and locks the
 * file before it formats and writes the text. A path in the request wins over the folder derived
 * from the environment. Logging is best effort, so a step that fails drops the entry and reports
 * nothing to the caller.
 */
#include "inst/inst_logging.h"

#include "core/visible_text.h"
#include "inst/inst_process.h"
#include "inst/inst_text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>

namespace orv::inst {

namespace fs = std::filesystem;

std::string NormalizeLogFolder(const std::string& Path) { return WithoutTrailingSlash(AbsolutePath(Path)); }

std::string LogRootFolder(const std::string& OwnExecutable, const platform::TEnvironment& Env, bool AsRoot) {
  // An Env without a function and an unset variable both read as empty, so each simply passes the
  // choice to the next candidate.
  auto value = [&](const char* Name) { return Env ? Env(Name).value_or("") : std::string(); };
  std::string root = value("XDG_STATE_HOME");
  if (root.empty() && AsRoot)
    root = "/var/log";
  if (root.empty() && !value("HOME").empty())
    root = value("HOME") + "/.local/state";
  if (root.empty())
    root = value("TMPDIR");
  if (root.empty() && !OwnExecutable.empty())
    root = fs::path(AbsolutePath(OwnExecutable)).parent_path().string();
  if (root.empty()) {
    std::error_code error;
    root = fs::current_path(error).string();
  }
  return NormalizeLogFolder(root);
}

std::string DefaultLogPath(const TOrvupdateRequest& Request, const std::string& Root) {
  if (!Request.LogPath.empty())
    return AbsolutePath(Request.LogPath);
  return NormalizeLogFolder(Root) + "/SQL Larch/Logs/orvupdate-" + UpdateModeToText(Request.Mode) + ".log";
}

std::string ResolveLogPath(const TOrvupdateRequest& Request, const std::string& OwnExecutable,
                           const platform::TEnvironment& Env, bool AsRoot) {
  // Tested here as well as in DefaultLogPath, so that a given path spares the search for a root
  // folder.
  if (!Request.LogPath.empty())
    return AbsolutePath(Request.LogPath);
  return DefaultLogPath(Request, LogRootFolder(OwnExecutable, Env, AsRoot));
}

std::string FormatLogEntry(TOrvupdateMode Mode, const std::string& Text) {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  // The report's own lines stay; any other control character (from a name it quotes) is
  // written escaped, so that an entry never carries a terminal sequence.
  return std::string(stamp) + " [" + UpperAscii(UpdateModeToText(Mode)) + "] " +
         VisibleText(Text, TLineBreaks::lbKeep) + "\r\n";
}

// Climbs to the nearest existing folder, then creates the missing ones on the way back. With
// /var/log present, "/var/log/SQL Larch/Logs" makes "SQL Larch" first and "Logs" second.
bool MakePrivateFolders(const std::string& Folder) {
  if (Folder.empty())
    return false;
  std::error_code error;
  if (fs::is_directory(Folder, error))
    return true;
  const fs::path parent = fs::path(Folder).parent_path();
  if (!parent.empty() && parent != fs::path(Folder) && !MakePrivateFolders(parent.string()))
    return false;
  // EEXIST can mean that another process made the folder in the meantime, which is fine, or that a
  // file has the name; the directory test tells them apart.
  if (::mkdir(Folder.c_str(), 0700) == 0 || errno == EEXIST)
    return fs::is_directory(Folder, error);
  return false;
}

void AppendLogLine(const TOrvupdateRequest& Request, const std::string& OwnExecutable, const std::string& Text,
                   const platform::TEnvironment& Env, bool AsRoot, std::string& LogPath) {
  // Set before anything can fail, so the caller knows the intended path even when no entry is
  // written.
  LogPath = ResolveLogPath(Request, OwnExecutable, Env, AsRoot);
  if (!MakePrivateFolders(fs::path(LogPath).parent_path().string()))
    return;
  // A link planted at the log's name must never redirect the entry into another file.
  const int handle = ::open(LogPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (handle < 0)
    return;
  struct stat info {};
  // Only a regular file is written to. The lock does not wait: if another process holds it, this
  // entry is dropped rather than holding up the update.
  if (::fstat(handle, &info) == 0 && S_ISREG(info.st_mode) && ::flock(handle, LOCK_EX | LOCK_NB) == 0) {
    const std::string entry = FormatLogEntry(Request.Mode, Text);
    size_t written = 0;
    while (written < entry.size()) {
      // A write may take only part of the entry, so the loop goes on from the first unwritten byte
      // and repeats a call that a signal interrupted.
      const ssize_t count = ::write(handle, entry.data() + written, entry.size() - written);
      if (count < 0 && errno == EINTR)
        continue;
      if (count <= 0)
        break;
      written += static_cast<size_t>(count);
    }
    ::flock(handle, LOCK_UN);
  }
  ::close(handle);
}

} // namespace orv::inst
