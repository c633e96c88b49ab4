/*
 * Resets a servicing request and turns its mode, its caller and the updater's exit codes into
 * fixed English words. The functions are independent of each other and keep no state.
 */
#include "inst/inst_types.h"

namespace orv::inst {

void InitUpdateRequest(TOrvupdateRequest& Request) { Request = TOrvupdateRequest(); }

std::string UpdateModeToText(TOrvupdateMode Mode) {
  switch (Mode) {
  case TOrvupdateMode::oumInstall:
    return "install";
  case TOrvupdateMode::oumUpdate:
    return "update";
  case TOrvupdateMode::oumUninstall:
    return "uninstall";
  case TOrvupdateMode::oumCleanup:
    return "cleanup";
  case TOrvupdateMode::oumInteractive:
    // Leaves the switch, so this mode and a number cast from outside the enum share the return
    // below it.
    break;
  }
  return "interactive";
}

std::string UpdateCallerToText(TOrvupdateCaller Caller) {
  switch (Caller) {
  case TOrvupdateCaller::oucSetup:
    return "setup";
  case TOrvupdateCaller::oucLarch:
    return "larch";
  case TOrvupdateCaller::oucWindowsUninstall:
    return "uninstall";
  case TOrvupdateCaller::oucCleanupCopy:
    return "cleanup";
  case TOrvupdateCaller::oucUnknown:
    // Shares the final return with values that match no case.
    break;
  }
  return "unknown";
}

// These phrases must stay in step with the codes the updater returns; gaps such as 1 or 11 reach
// the default.
std::string UpdaterExitCodeText(uint32_t Code) {
  switch (Code) {
  case 0:
    return "done";
  case 2:
    return "the command line was refused";
  case 10:
    return "no servicing mode was given";
  case 20:
    return "the package was refused or the servicing run failed";
  case 21:
    return "the folder is not an install that can be removed";
  case 22:
    return "a program of the install folder is running";
  case 23:
    return "the package cannot be applied in place";
  default:
    return "unknown exit code";
  }
}

} // namespace orv::inst
