#include "loader/control_types.h"

namespace orv {

void TFlowCallback::DoFlowCallback(int ATabID, TCUAction Action, TConnectSide Side,
                                   const std::string& Msg, const TBaseProject* AProject,
                                   TStatusResult Status, bool& Cancel, int64_t CurPos,
                                   int64_t Total) {
  if (FHandler)
    FHandler(ATabID, Action, Side, Msg, AProject, Status, CurPos, Total);
  if (Cancelled())
    Cancel = true;
}

void TFlowCallback::Cancel() {
  FCancelled = true;
  if (FOnCancel)
    FOnCancel();
}

bool IsFailureStatus(TStatusResult Status) {
  switch (Status) {
  case TStatusResult::srNotSupported:
  case TStatusResult::srConnectFail:
  case TStatusResult::srConnectError:
  case TStatusResult::srConnectInvalid:
  case TStatusResult::srCmdFail:
  case TStatusResult::srCmdFailErr:
  case TStatusResult::srSaveFailed:
    return true;
  default:
    return false;
  }
}

} // namespace orv
