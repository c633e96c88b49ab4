#include "ui/dialogs/run_flow.h"

#include "app/tab_model.h"
#include "project/project_list.h"
#include "ui/base/caption_marks.h"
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
  // Loaders send some captions as their labels were written ("Indexes && Constraints"); the
  // wait panel and the project's row show them as plain text, so each "&&" is shown as one.
  const std::string shown = SingleAmpersands(Msg);
  if (Entry) {
    Entry->UpdateMsg = shown;
    Entry->ProgressPosition = CurPos;
    Entry->ProgressTotal = TotalCount;
  }
  Dimmer.ShowWaitMsg(shown, true);
  if (Entry)
    Tabs.ShowPMAlert(Entry, shown, Status, TTabAction::taNone, TTabType::ttNA);
}

} // namespace orv::ui
