#include "ui/dialogs/run_flow.h"

#include "app/tab_model.h"
#include "project/project_list.h"
#include "ui/dialogs/dialog_services_dimmer.h"

namespace orv::ui {

void ShowRunFlow(TTabManager& Tabs, TProjectListItem* Entry, TfDimmer& Dimmer, const std::string& Msg,
                 TStatusResult Status, int64_t CurPos, int64_t TotalCount) {
  switch (Status) {
  case TStatusResult::srFlowStart:
  case TStatusResult::srFlowProgress:
  case TStatusResult::srFlowDone:
  case TStatusResult::srFlowFail: break;
  default: return;
  }
  if (Entry) {
    Entry->UpdateMsg = Msg;
    Entry->ProgressPosition = CurPos;
    Entry->ProgressTotal = TotalCount;
  }
  Dimmer.ShowWaitMsg(Msg, true);
  if (Entry)
    Tabs.ShowPMAlert(Entry, Msg, Status, TTabAction::taNone, TTabType::ttNA);
}

} // namespace orv::ui
