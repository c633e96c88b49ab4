#include "app/on_completion_host.h"

#include "app/action_thread.h"
#include "app/control_unit.h"
#include "app/tab_model.h"

#include "compare/compare_results.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "exec/data_exports.h"
#include "exec/on_completion.h"
#include "exec/report/print_request.h"
#include "exec/std_data_display.h"
#include "platform/cancel_signals.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "script/make_script_engine.h"

#include <map>

namespace orv {

namespace {

TOncScriptTabMaker& ScriptTabMaker() {
  static TOncScriptTabMaker maker;
  return maker;
}

/// The comparison view of a run tab without a display.
class THeadlessCompareForm : public TOncCompareForm {
public:
  explicit THeadlessCompareForm(TTabItem& Tab) : FTab(Tab) {}
  TProjectType Kind() const override {
    const TBaseProject* project = FTab.Form ? FTab.Form->GetCurrentProject() : nullptr;
    return project ? project->ProjectType() : TProjectType::ptSchemaCompare;
  }
  int64_t CurrentTotalSelected() const override {
    const TBaseProject* project = FTab.Form ? FTab.Form->GetCurrentProject() : nullptr;
    // A data comparison counts its rows with a difference.
    if (const auto* data = dynamic_cast<const TDataCompareProject*>(project)) {
      const TResultTotals totals = data->GetCompareTotals();
      return totals.FInSource + totals.FDifferent + totals.FInTarget;
    }
    if (const auto* compare = dynamic_cast<const TSchemaCompareProject*>(project))
      if (const auto* results = dynamic_cast<const TCompareResults*>(compare->CompareResults()))
        return results->TotalSelected();
    return 0;
  }
  bool ScriptExecute() override { return false; }
  void ShowOnCStatus(const std::string&, bool) override {}
  void ScriptExecuted() override {}
  bool ProcessBulkDataOnC(TCompleteItem& Step, std::string& Error) override {
    auto* project = dynamic_cast<TDataCompareProject*>(FTab.Form ? FTab.Form->GetCurrentProject() : nullptr);
    if (!project) {
      Error = "the tab has no data comparison";
      return false;
    }
    std::vector<std::string> failures;
    RunBulkExportStep(*project, Step, failures);
    if (failures.empty())
      return true;
    Error = failures.front();
    return false;
  }

private:
  TTabItem& FTab;
};

class THost : public TOnCompletionService, public TOncController {
public:
  explicit THost(TManagePreferences& Preferences) : FPreferences(Preferences) {}

  void Run(const TOnCPassThru& PassThru, TTabManager& Tabs) override {
    FTabs = &Tabs;
    if (!FHandler)
      FHandler = std::make_unique<TOnCHandler>(*this, FPreferences.Preferences());
    TTabItem* tab = PassThru.ATabItem;
    if (!tab || !PassThru.AProject) {
      if (tab)
        tab->OnCThreading = false;
      return;
    }
    Bind(*tab);
    // Without a view nothing has applied the project's initial selection: the steps' data
    // script would read the selection the comparison left.
    if (!dynamic_cast<TOncCompareForm*>(tab->Form.get()))
      if (const auto* data = dynamic_cast<const TDataCompareProject*>(PassThru.AProject))
        data->ApplyInitialSelection();
    try {
      // The run's own command goes on: a command line that deploys hands on taRunWithCompletion,
      // which makes the deployment follow the steps and skips their display step.
      FHandler->ProcessOnComplete(tab->TabID, PassThru.Action, PassThru.ConnectSide, nullptr,
                                  *PassThru.AProject, PassThru.AStatus);
    } catch (const std::exception& e) {
      // Whatever the On Completion steps raise before their own commands start: the finished
      // run must still be released below, so the tabs are told why the steps stopped.
      Tabs.OnCompletionUnavailable(PassThru, std::string("On Completion stopped: ") + e.what());
    }
    // The steps' own commands may still be ending; the tab waits for them through OnC.
    tab->OnCThreading = false;
  }

  int ActiveOnC() const override { return FHandler ? FHandler->ActiveOnC : 0; }

  void TabClosing(TTabManager& Tabs, int TabID) override {
    if (FTabs == &Tabs && FHandler)
      FHandler->TabClosing(TabID);
  }

  void TabsGone(TTabManager& Tabs) override {
    if (FTabs != &Tabs)
      return;
    // The commands end (and are waited for) while the tab manager's queue still runs; the
    // stand-in forms refer to its tabs. A later run binds the next tab manager afresh.
    FThreads.clear();
    FRunners.clear();
    FForms.clear();
    FHandler.reset();
    FTabs = nullptr;
  }

  // ---- TOncController ----
  TMainThreadQueue& Queue() override { return FTabs->Queue(); }
  const TCmdLineData* CurrentCmdLine() const override { return FTabs->CurrentCmdLineData(); }
  bool IsCommandLineRun() const override {
    const TCmdLineData* data = FTabs->CurrentCmdLineData();
    return data && data->HasCmdLine;
  }
  TOncTab* FindTabItemByID(int TabID) override {
    TTabItem* tab = FTabs->FindTab(TabID);
    if (!tab)
      return nullptr;
    Bind(*tab);
    return &tab->OnC;
  }
  TProjectListItem* FindProjectItem(const std::string& ProjectName) override {
    return FTabs->ProjectList() ? FTabs->ProjectList()->FindByName(ProjectName) : nullptr;
  }
  void RunProjectTab(TProjectListItem& Item) override { FTabs->RunProjectTab(Item, true); }
  void CloseTab(int TabID, TProjectListItem* Item, TTabType Type) override {
    if (TTabItem* tab = FTabs->FindTab(TabID)) {
      tab->OnC.Closed = true;
      // The stand-in view refers to the tab: it goes before the tab does.
      if (const auto form = FForms.find(TabID); form != FForms.end()) {
        if (tab->OnC.Form == form->second.get())
          tab->OnC.Form = nullptr;
        FForms.erase(form);
      }
    }
    FTabs->CloseTabFromSteps(TabID, Item, Type);
  }
  TStdDataDisplay& OpenScriptTab(TOncTab& Parent, TBaseProject& Project) override {
    if (const TOncScriptTabMaker& maker = ScriptTabMaker())
      return maker(Parent, Project);
    FRunners.push_back(std::make_unique<TStdDataDisplay>(Parent.PMItem, Interact(), nullptr));
    FRunners.back()->Queue = &Queue();
    return *FRunners.back();
  }
  void ReplayCmd(int TabID, TCUAction Action, TConnectSide Side, TBaseProject& Project,
                 TOncCmdDone Done) override {
    if (Action == TCUAction::taMakeScriptAndRun && !Done) {
      // The deployment after the steps ends through the tab manager's own deployment end: its
      // exit code, its summary and its log lines are those of a deployment without steps.
      TMainThreadQueue& queue = Queue();
      FThreads.push_back(FTabs->StartStepsDeployment(TabID, Project, [&queue, this, TabID] {
        queue.Post([this, TabID] {
          if (!FTabs)
            return;
          if (FTabs->FindTab(TabID) && FHandler)
            FHandler->StepCommandEnded(TabID);
        });
      }));
      return;
    }
    // One answer per command: its first failure, else its last result, when the thread ends.
    auto result = std::make_shared<TOncCmdResult>();
    result->Action = Action;
    result->Side = Side;
    result->Status = TStatusResult::srCmdSuccess;
    auto failed = std::make_shared<bool>(false);
    TMainThreadQueue& queue = Queue();
    auto thread = FTabs->Control().ReplayCmdWaitable(
        TabID, Action, &Project, Side,
        [result, failed](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                         TStatusResult Status, bool&) {
          if (*failed)
            return;
          if (IsFailureStatus(Status)) {
            *failed = true;
            result->Status = TStatusResult::srCmdFail;
            result->Message = CommandText(Data);
          } else if (auto* script = std::get_if<std::unique_ptr<TMakeScriptResult>>(&Data);
                     Status == TStatusResult::srProjectDone && script && *script) {
            if (result->Action == TCUAction::taMakeScript || result->Action == TCUAction::taGenDataScript) {
              result->ActiveScript = (*script)->ActiveScript;
              result->ActiveScriptFileName = (*script)->ActiveScriptFileName;
            }
            // The writers' alerts go with the script: what it leaves out must reach the run.
            result->Alerts = std::move((*script)->FAlerts);
          }
        },
        nullptr,
        // The worker has delivered everything: the answer goes out on a later turn of the queue.
        [&queue, this, TabID, result, Done, project = &Project] {
          queue.Post([this, TabID, result, Done, project] {
            // The tab manager went before the answer came: nobody is left to take it.
            if (!FTabs)
              return;
            if (Done) {
              Done(TabID, *result);
              return;
            }
            // A script the run made and ran itself: nothing comes back to a step, so what the
            // script left out is said here.
            FTabs->ReportScriptAlerts(*project, result->Alerts.get());
            if (FTabs->FindTab(TabID) && FHandler)
              FHandler->StepCommandEnded(TabID);
          });
        });
    FThreads.push_back(thread);
  }
  TInteractService& Interact() override { return FTabs->Control(); }
  void PostPassThrough(int TabID, const TOncCmdResult& Result, TBaseProject& Project) override {
    Queue().Post([this, TabID, Result, project = &Project] {
      if (!FHandler)
        return;
      FHandler->ProcessOnComplete(TabID, Result.Action, Result.Side, &Result, *project, Result.Status);
    });
  }
  // A cancelling signal, or the tab's own Stop (its form asked its command to stop), stops the
  // steps and the script they run. A tab without a form has no Stop of its own: the signal
  // alone stops its steps.
  bool CheckForCancel(const TOncTab& Tab) override {
    if (platform::CancelSignal() != 0)
      return true;
    TTabItem* tab = FTabs->FindTab(Tab.TabID);
    return tab && tab->Form && FTabs->CheckForCancel(tab);
  }
  void UpdateCmdLineExitCode(int32_t Code, const std::string& ProjectFile, bool AllowSoftReset) override {
    FTabs->UpdateCmdLineExitCode(Code, ProjectFile, AllowSoftReset);
  }
  void UpdateCmdLineScriptErrors(int64_t Count, const std::string& ProjectFile) override {
    FTabs->UpdateCmdLineScriptErrors(Count, ProjectFile);
  }
  void NoteStoppedScript(const TBaseProject& Project, const std::string& How) override {
    FTabs->NoteStoppedScript(Project, How);
  }
  void RecordLogFile(const std::string& Name) override { FTabs->RecordLogFile(Name); }
  void ShowPMAlert(TProjectListItem* Item, const std::string& Msg, TStatusResult Status) override {
    // The project manager's row shows it; an unattended run writes its failures to the console.
    FTabs->ShowPMAlert(Item, Msg, Status, TTabAction::taNone, TTabType::ttNA);
    if (IsFailureStatus(Status) && FTabs->OnError)
      FTabs->OnError(Msg);
  }
  void ScriptAlertsSaid(const std::vector<std::string>& Lines) override { FTabs->NoteScriptAlertsSaid(Lines); }
  void ShowRunNotice(TProjectListItem* Item, const std::string& Msg) override {
    FTabs->ShowPMAlert(Item, Msg, TStatusResult::srFlowDone, TTabAction::taNone, TTabType::ttNA);
    if (FTabs->OnError)
      FTabs->OnError(Msg);
  }
  // A step's script marks its comparison's tab busy (tag 21) while it runs, as the tab bar
  // paints it; the tag goes when the script or the step ends.
  void TabBarTagChanged(const TOncTab& Tab) override {
    TTabItem* tab = FTabs->FindTab(Tab.TabID);
    TTabBarItem* bar = tab ? FTabs->FindTab(tab) : nullptr;
    if (!bar || !FTabs->TabBar())
      return;
    bar->Tag = Tab.TabBarTag;
    FTabs->TabBar()->ItemChanged(bar);
  }
  void StopItemRun(TProjectListItem* Item) override {
    if (TProjectManagerForm* manager = FTabs->ProjectMgr(); manager && Item)
      manager->StopItemRun(Item);
  }
  void UpdateVisibleRows(TProjectListItem* Item) override {
    if (TProjectManagerForm* manager = FTabs->ProjectMgr(); manager && Item)
      manager->UpdateVisibleRows(Item);
  }
  void CloseApplication() override { FTabs->QuitFromSteps(); }

private:
  void Bind(TTabItem& Tab) {
    Tab.OnC.TabID = Tab.TabID;
    Tab.OnC.TabType = Tab.TabType;
    Tab.OnC.PMItem = Tab.PMItem;
    // A tab with a comparison view of its own answers the steps itself.
    if (auto* view = dynamic_cast<TOncCompareForm*>(Tab.Form.get())) {
      Tab.OnC.Form = view;
      return;
    }
    auto& form = FForms[Tab.TabID];
    if (!form)
      form = std::make_unique<THeadlessCompareForm>(Tab);
    Tab.OnC.Form = form.get();
  }

  TManagePreferences& FPreferences;
  TTabManager* FTabs = nullptr;
  std::unique_ptr<TOnCHandler> FHandler;
  std::map<int, std::unique_ptr<THeadlessCompareForm>> FForms;
  std::vector<std::unique_ptr<TStdDataDisplay>> FRunners;
  std::vector<std::shared_ptr<TActionThread>> FThreads;
};

} // namespace

/// The report writers of the execution layer, for the report command.
class TReportWriters : public TReportService {
public:
  bool Print(TBaseProject& Project, const TPrintData& Request, TManagePreferences* Preferences,
             std::string& Error) override {
    return RunPrintRequest(Project, Preferences ? Preferences->Preferences() : nullptr, Request, Error);
  }
};

void SetOnCompletionScriptTabs(TOncScriptTabMaker Maker) { ScriptTabMaker() = std::move(Maker); }

void InstallOnCompletionHost(TManagePreferences& Preferences) {
  SetReportService(std::make_shared<TReportWriters>());
  SetOnCompletionService(std::make_shared<THost>(Preferences));
}

} // namespace orv
