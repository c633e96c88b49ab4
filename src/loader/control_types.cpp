#include "loader/control_types.h"

#include "project/base_project.h"

namespace orv {

std::string CommandText(const TCommandData& Data, const std::string& Fallback) {
  const auto* text = std::get_if<std::string>(&Data);
  return text ? *text : Fallback;
}

TSchema* CommandSchema(const TCommandData& Data) {
  const auto* schema = std::get_if<TSchema*>(&Data);
  return schema ? *schema : nullptr;
}

std::unique_ptr<TMakeScriptResult> TakeScriptResult(TCommandData& Data) {
  auto* script = std::get_if<std::unique_ptr<TMakeScriptResult>>(&Data);
  return script ? std::move(*script) : nullptr;
}

std::unique_ptr<TBaseProject> TakeProject(TCommandData& Data) {
  auto* project = std::get_if<std::unique_ptr<TBaseProject>>(&Data);
  return project ? std::move(*project) : nullptr;
}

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
