#pragma once
// The cleanup copy: after an uninstall has removed what it could, a temporary copy of the
// updater waits for that run to end and removes the rest (the updater, the record, the
// folder). The cleanup mode refuses to run from inside the folder it removes.

#include "inst/inst_types.h"
#include "updater/servicing_context.h"
#include "updater/update_copy.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::updater {

/// Folder + "/orvupdate-cleanup-" + the session name.
std::string CleanupHelperPath(const inst::TOrvupdateRequest& Request, const std::string& Folder);
std::string QuoteSwitch(const std::string& Name, const std::string& Value);
/// "/cleanup /caller=cleanup", the install path, "/parentpid=" + ProcessId, "/quiet", then the
/// log and session switches when the request has them.
std::string BuildCleanupArguments(const inst::TOrvupdateRequest& Request, const std::string& InstallFolder,
                                  uint32_t ProcessId);
/// The same switches as separate, unquoted arguments.
std::vector<std::string> BuildCleanupArgv(const inst::TOrvupdateRequest& Request, const std::string& InstallFolder,
                                          uint32_t ProcessId);
bool LaunchCleanupHelper(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                         const std::string& InstallFolder, const TServicingContext& Context, std::string& Message);
/// Waits for the parent up to WaitMs, then removes the recorded install folder.
bool RunCleanup(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                const TServicingContext& Context, std::string& Message, int WaitMs = kParentWaitMs);
void RunCleanupMode(const inst::TOrvupdateRequest& Request, const std::string& OwnExecutable,
                    const TServicingContext& Context, int& ExitCode, std::string& Report);

} // namespace orv::updater
