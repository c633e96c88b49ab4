#include "app/tab_standins.h"

#include "project/base_project.h"
#include "project/project_list.h"

namespace orv {

// ---- TProjectManagerStandIn ----

void TProjectManagerStandIn::LoadList() {
  FLines.clear();
  if (!FList)
    return;
  for (int i = 0; i < FList->Count(); ++i)
    FLines.push_back(FList->GetItem(i)->ProjectName);
}

std::string TProjectManagerStandIn::ShownFor(const TProjectListItem* Entry) const {
  for (auto it = FShown.rbegin(); it != FShown.rend(); ++it)
    if (it->first == Entry)
      return it->second;
  return std::string();
}

void TProjectManagerStandIn::Show(TProjectListItem* Entry, const std::string& Text) {
  FShown.emplace_back(Entry, Text);
  if (!FList || !Entry)
    return;
  for (int i = 0; i < FList->Count() && i < static_cast<int>(FLines.size()); ++i)
    if (FList->GetItem(i) == Entry)
      FLines[static_cast<size_t>(i)] = Entry->ProjectName + " - " + Text;
}

void TProjectManagerStandIn::ProcessingError(const std::string& Msg, TProjectListItem* Entry) {
  if (Entry)
    Entry->AlertMsg = Msg;
  Show(Entry, Msg);
}

void TProjectManagerStandIn::Processing(const std::string& Msg, TProjectListItem* Entry) {
  Show(Entry, Msg);
}

void TProjectManagerStandIn::StopItemRun(TProjectListItem* Entry) {
  if (Entry)
    Entry->Running = Entry->DataRunning = false;
}

// ---- TRunTabStandIn ----

void TRunTabStandIn::Flow(int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*,
                          TStatusResult AStatus, bool& DoCancel, int64_t, int64_t) {
  if (FCancelCmd)
    DoCancel = true;
  if (!Msg.empty())
    FLines.push_back(Msg);
  if (FTab.PMItem && !Msg.empty())
    FTabs.ShowPMAlert(FTab.PMItem, Msg, AStatus, TTabAction::taNone, TTabType::ttNA);
}

void TRunTabStandIn::ThreadDone(int, TCUAction, TConnectSide, TCommandData& Data,
                                const TBaseProject*, TStatusResult AStatus, bool& DoCancel) {
  if (FCancelCmd)
    DoCancel = true;
  const bool failed = IsFailureStatus(AStatus);
  // A schema view's run ends with its loaded schema rather than a comparison's end.
  const bool ended = failed || AStatus == TStatusResult::srProjectDone ||
                     AStatus == TStatusResult::srCmdSuccess || AStatus == TStatusResult::srLoadDone ||
                     AStatus == TStatusResult::srLoadDoneNoDep;
  if (!ended)
    return;
  FResult = AStatus;
  const std::string text = failed ? CommandText(Data, "The run failed") : "Run completed";
  FLines.push_back(text);
  FThreadRunning = false;
  if (TProjectListItem* entry = FTab.PMItem) {
    entry->Running = entry->DataRunning = false;
    FTabs.ShowPMAlert(entry, text, AStatus, TTabAction::taNone, TTabType::ttNA);
    FTabs.SetTabAsActionDone(entry, TTabType::ttNA);
  }
}

TTabItem* TRunTabStandIn::Script() { return FTabs.ScriptProjectTab(&FTab, nullptr, false); }

TTabItem* TRunTabStandIn::Print() { return FTabs.PrintProjectTab(&FTab); }

// ---- TEditTabStandIn ----

void TEditTabStandIn::ThreadDone(int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                                 TStatusResult AStatus, bool&) {
  FThreadRunning = false;
  if (std::unique_ptr<TBaseProject> project = TakeProject(Data))
    FProject = std::move(project);
  if (IsFailureStatus(AStatus))
    FText = CommandText(Data, "The project could not be loaded");
  else if (FProject)
    FText = FProject->ProjectName();
}

// ---- TStandInFormFactory ----

std::unique_ptr<TTabForm> TStandInFormFactory::MakeForm(TTabType Type, TTabItem& Tab) {
  switch (Type) {
  case TTabType::ttProjectMgr:
    return std::make_unique<TProjectManagerStandIn>(FTabs.ProjectList());
  case TTabType::ttProjectEdit:
  case TTabType::ttProjectDup:
  case TTabType::ttProjectImport:
    return std::make_unique<TEditTabStandIn>();
  case TTabType::ttSchemaCompare:
  case TTabType::ttSchemaView:
  case TTabType::ttDataCompare:
    return std::make_unique<TRunTabStandIn>(FTabs, Tab);
  default:
    return nullptr;
  }
}

} // namespace orv
