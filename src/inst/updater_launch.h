#pragma once
// The updater's command line as a caller writes it, and the starting of programs: an argument
// vector, a new session, no shell.

#include "inst/inst_types.h"

#include <sys/types.h>

#include <cstdint>

#include <string>
#include <vector>

namespace orv::inst {

/// The updater's file name in an install folder.
inline constexpr const char* kUpdaterFileName = "orvupdate";

/// "/" + name + "=" + value, the whole in double quotes when the value holds a blank.
std::string QuoteSwitch(const std::string& Name, const std::string& Value);
/// The switches of a request, blank-separated: mode, caller, package, install path, log,
/// session, parent id, quiet, restart.
std::string ComposeUpdaterArguments(const TOrvupdateRequest& Request);
/// The same switches as separate arguments, unquoted: how the request is passed to a process.
std::vector<std::string> ComposeUpdaterArgv(const TOrvupdateRequest& Request);
/// The quoted absolute updater path, a blank, the arguments: the text form shown in the
/// install record.
std::string ComposeUpdaterCommandLine(const std::string& UpdaterPath, const TOrvupdateRequest& Request);
/// The updater beside File: File's folder + "/orvupdate".
std::string UpdaterPathBeside(const std::string& File);

/// The environment variable through which the updater tells the program it starts again what
/// to show as it starts (why an update did not go ahead).
inline constexpr const char* kUpdateMessageVariable = "ORV_UPDATE_MESSAGE";

/// Starts Program with Args (Args[0] is argv[0]) in its own session, working in Folder, not
/// waiting. False with Error naming the program when it cannot be started.
bool SpawnDetached(const std::string& Program, const std::vector<std::string>& Args,
                   const std::string& Folder, pid_t& Pid, std::string& Error);
/// Starts Program as above and waits for its end; ExitCode is its status, or 128 + signal.
/// Exited, when given, says whether it ended by itself (and so has a status of its own).
bool RunAndWait(const std::string& Program, const std::vector<std::string>& Args,
                const std::string& Folder, int& ExitCode, std::string& Error, bool* Exited = nullptr);

/// Runs the updater at UpdaterPath with Request and waits without a time limit. True only means
/// the updater ran to its end; ExitCode is then its status (0 success). False with Error:
/// "Could not locate Orvupdate executable ...", "Failed launching Orvupdate ..." or, for an
/// updater ended by a signal, "Could not read the Orvupdate exit code."; ExitCode left at
/// 4294967295.
bool RunUpdaterAndWait(const std::string& UpdaterPath, const TOrvupdateRequest& Request, uint32_t& ExitCode,
                       std::string& Error);

} // namespace orv::inst
