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
    break;
  }
  return "unknown";
}

} // namespace orv::inst
