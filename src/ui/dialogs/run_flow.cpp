#include "ui/dialogs/run_flow.h"

#include "app/tab_model.h"
#include "core/diagnostics.h"
#include "model/file_schema.h"
#include "project/layouts.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "ui/base/caption_marks.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/dialog_services_dimmer.h"

#include <exception>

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

void AnswerRunFlow(const TTabRunState& Tab, const std::string& Msg, TStatusResult Status, bool& DoCancel,
                   int64_t CurPos, int64_t TotalCount) {
  // The command hears the cancel request even from a tab that shows nothing any more.
  DoCancel = Tab.Cancelling;
  if (Tab.Closing || Tab.Cancelling || !Tab.Dimmer || Msg.empty())
    return;
  ShowRunFlow(Tab.Tabs, Tab.Entry, *Tab.Dimmer, Msg, Status, CurPos, TotalCount);
}

TfDimmer* DimForRun(TfDimmer* Dimmer, QWidget* Root, const std::string& Text) {
  if (!Dimmer)
    return Dlg().DimWithMsg(Root, Text, true);
  Dimmer->ShowWaitMsg(Text, true);
  return Dimmer;
}

void EndRunWait(TfDimmer*& Dimmer) {
  if (!Dimmer)
    return;
  Dlg().ClearDim(Dimmer);
  Dimmer = nullptr;
}

void EndRunWait(QPointer<TfDimmer>& Dimmer) {
  if (!Dimmer)
    return;
  Dlg().ClearDim(Dimmer);
  Dimmer = nullptr;
}

void ToastSnapshotEnd(const TCommandData& Data, TConnectSide Side, TStatusResult Status,
                      bool (*IsFailed)(TStatusResult), int DurationMs) {
  if (IsFailed(Status)) {
    Dlg().Toast(CommandText(Data, "The snapshot could not be saved"), DurationMs);
    return;
  }
  Dlg().Toast(Side != TConnectSide::csiSource ? "Target Snapshot saved" : "Source Snapshot saved", DurationMs);
}

void MarkRunOver(TProjectListItem& Entry) {
  Entry.Running = false;
  Entry.LastRun = NowAsDateTime();
  Entry.UpdateMsg.clear();
}

void MarkRunLoaded(TProjectListItem& Entry) {
  Entry.ItemStatus = TItemStatus::psLoadDone;
  Entry.RunStyle = TRunStyle::rsNormal;
}

TCompareLayout* LoadedRunLayout(TTabManager& Tabs, const TProjectListItem& Entry,
                                std::unique_ptr<TCompareLayout>& Own) {
  if (Tabs.ProjectFilesMgr)
    if (TSystemLayoutCfg* system = Tabs.ProjectFilesMgr->SysLayout())
      if (TCompareLayouts* layouts = system->CompareLayoutsList())
        if (TCompareLayout* layout = layouts->GetProjectLayout(Entry.ID))
          return layout;
  if (!Own)
    Own = std::make_unique<TCompareLayout>();
  return Own.get();
}

void SelectLoadedRun(TTabManager& Tabs, TProjectListItem* Entry, QObject* Root, const std::string& Text,
                     TStatusResult Status) {
  // Only a widget still there after the project manager's turn hears of it.
  const QPointer<QObject> root(Root);
  Tabs.ShowPMAlert(Entry, Text, Status, TTabAction::taSelect, TTabType::ttNA);
  if (root)
    PostWindowMessage(root, wmPMSelected);
}

void GuardRunEnd(std::string_view Category, std::string_view Where, const std::string& ToastLead, int DurationMs,
                 const std::function<void()>& Show) {
  try {
    Show();
  } catch (const std::exception& e) {
    AddCaughtDiagnostic(Category, Where, TDiagnosticTell::dtTellUser);
    Dlg().Toast(ToastLead + e.what(), DurationMs);
  }
}

} // namespace orv::ui
