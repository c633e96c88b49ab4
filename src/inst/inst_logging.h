#pragma once
// The servicing log: where the updater's log file is, and the one entry each run appends.

#include "inst/inst_types.h"
#include "platform/environment.h"

#include <string>

namespace orv::inst {

std::string NormalizeLogFolder(const std::string& Path);
/// $XDG_STATE_HOME; else /var/log for root, ~/.local/state for others; then $TMPDIR, the
/// folder of OwnExecutable, the current folder.
std::string LogRootFolder(const std::string& OwnExecutable, const platform::TEnvironment& Env, bool AsRoot);
/// The request's LogPath made absolute, else Root + "/SQL Larch/Logs/orvupdate-<mode>.log".
std::string DefaultLogPath(const TOrvupdateRequest& Request, const std::string& Root);
std::string ResolveLogPath(const TOrvupdateRequest& Request, const std::string& OwnExecutable,
                           const platform::TEnvironment& Env, bool AsRoot);
/// "yyyy-mm-dd hh:mm:ss [MODE] " + Text + CR LF, in local time.
std::string FormatLogEntry(TOrvupdateMode Mode, const std::string& Text);
/// Appends one entry; never fails the run: any error loses the entry. The folders are made
/// private (0700), the file is opened without following a link and shut to other writers
/// while the entry is written.
void AppendLogLine(const TOrvupdateRequest& Request, const std::string& OwnExecutable, const std::string& Text,
                   const platform::TEnvironment& Env, bool AsRoot, std::string& LogPath);

/// Creates Folder and its missing parents with mode 0700 (existing ones keep theirs).
bool MakePrivateFolders(const std::string& Folder);

} // namespace orv::inst
