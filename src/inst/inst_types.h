#pragma once
// The servicing request: one record describing one run of the updater, with its mode and
// caller.

#include <cstdint>
#include <string>

namespace orv::inst {

enum class TOrvupdateMode { oumInteractive = 0, oumInstall = 1, oumUpdate = 2, oumUninstall = 3, oumCleanup = 4 };

/// Who started the updater; recorded and passed on, never decides anything.
enum class TOrvupdateCaller {
  oucUnknown = 0,
  oucSetup = 1,
  oucLarch = 2,
  oucWindowsUninstall = 3,
  oucCleanupCopy = 4
};

struct TOrvupdateRequest {
  TOrvupdateMode Mode = TOrvupdateMode::oumInteractive;
  TOrvupdateCaller Caller = TOrvupdateCaller::oucUnknown;
  std::string PackagePath;
  std::string InstallPath;
  /// Empty: the default log of the mode.
  std::string LogPath;
  std::string SessionId;
  /// 0: no process to wait for.
  uint32_t ParentPid = 0;
  bool Quiet = false;
  bool Restart = false;
  std::string ValidationError;
};

void InitUpdateRequest(TOrvupdateRequest& Request);
/// "interactive" for any value outside install..cleanup.
std::string UpdateModeToText(TOrvupdateMode Mode);
/// "unknown" for any value outside setup..cleanup.
std::string UpdateCallerToText(TOrvupdateCaller Caller);
/// What an orvupdate exit code says, for the messages of the programs that start it; a code
/// orvupdate does not use gives "unknown exit code".
std::string UpdaterExitCodeText(uint32_t Code);

} // namespace orv::inst
