#include "exec/on_completion.h"
#include "exec/on_completion_rules.h"

#include "platform/safe_file.h"

#include "exec/mail_sender.h"
#include "exec/script_save.h"
#include "exec/interact.h"
#include "exec/std_data_display.h"

#include "core/alert_list.h"
#include "core/cmd_line_data.h"
#include "core/main_thread_queue.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/text_file_encoding.h"
#include "core/utility_helper.h"
#include "model/connection.h"
#include "model/on_completion.h"
#include "model/pg_connection.h"
#include "project/base_project.h"
#include "project/project_list.h"

#include <fmt/format.h>

#include <ctime>
#include <filesystem>

namespace orv {

namespace fs = std::filesystem;
using namespace onc_rules;

namespace {

// ActiveOnC counts a call on every way out, exceptions included.
class TActiveGuard {
public:
  explicit TActiveGuard(int32_t& Count) : FCount(Count) { ++FCount; }
  ~TActiveGuard() { --FCount; }
  TActiveGuard(const TActiveGuard&) = delete;
  TActiveGuard& operator=(const TActiveGuard&) = delete;

private:
  int32_t& FCount;
};

} // namespace

std::string ValidStepActionsText() {
  // The actions as the steps' ActionID stores them; quit keeps the 99 of the files that hold it.
  std::string text;
  for (int id = 0; id <= 99; ++id) {
    const std::optional<TCompAction> action = TCompleteItem::ActionOfID(id);
    if (!action)
      continue;
    std::string name = *action == TCompAction::caRunProject       ? std::string("run project")
                       : *action == TCompAction::caRunAfterScript ? std::string("run project after script")
                                                                  : StepDescription(*action, "");
    text += (text.empty() ? "" : ", ") + std::to_string(id) + " " + name;
  }
  return text;
}

std::string StepDescription(const TCompleteItem* Step) {
  if (!Step)
    return "unknown action";
  const auto action = Step->Action();
  if (!action)
    return "action " + std::to_string(Step->ActionID);
  return StepDescription(*action, Step->ItemName);
}

std::string StepDescription(TCompAction Action, const std::string& ItemName) {
  switch (Action) {
  case TCompAction::caDisplaySync:
    return "display sync script";
  case TCompAction::caSyncSave:
    return "save sync script";
  case TCompAction::caExecuteSync:
    return "execute sync script";
  case TCompAction::caCompReport:
    return "generate compare report";
  case TCompAction::caSchemaReport:
    return "generate schema report";
  case TCompAction::caDataReport:
    return "generate data report";
  case TCompAction::caEmailFile:
    return "email file";
  case TCompAction::caEmailLog:
    return "email log";
  case TCompAction::caRunProject:
    return "run project \"" + ItemName + "\"";
  case TCompAction::caRunAfterScript:
    return "run project after script \"" + ItemName + "\"";
  case TCompAction::caSaveSnap:
    return "save snapshot";
  case TCompAction::caSaveSrcSnap:
    return "save source snapshot";
  case TCompAction::caSaveTgtSnap:
    return "save target snapshot";
  case TCompAction::caCloseTab:
    return "close tab";
  case TCompAction::caBulkDataExport:
    return "bulk data export";
  case TCompAction::caExecScript2:
    return "execute custom script";
  case TCompAction::caQuit:
    return "quit SQL Larch";
  }
  return "action " + std::to_string(Ord(Action));
}

TOnCHandler::TOnCHandler(TOncController& Controller, TPreferences* Preferences)
    : FController(Controller), FPreferences(Preferences) {}

TOnCHandler::~TOnCHandler() { ReleaseMailSends(); }

std::string TOnCHandler::Now() const {
  if (DateTimeText)
    return DateTimeText();
  const std::time_t now = std::time(nullptr);
  std::tm when{};
  localtime_r(&now, &when);
  char text[64];
  std::strftime(text, sizeof text, "%x %X", &when);
  return text;
}

void TOnCHandler::SetTabBarTag(TOncTab& Tab, int32_t Tag) {
  if (Tab.TabBarTag == Tag)
    return;
  Tab.TabBarTag = Tag;
  FController.TabBarTagChanged(Tab);
}

void TOnCHandler::PostStatus(int TabID, const std::string& Text, bool End) {
  // Posted, as a window message would be: the view shows it when the queue next runs, and a
  // tab closed meanwhile is simply not found.
  FController.Queue().Post([this, TabID, Text, End] {
    if (TOncTab* tab = FController.FindTabItemByID(TabID); tab && tab->Form && !tab->Closed)
      tab->Form->ShowOnCStatus(Text, End);
  });
}

void TOnCHandler::OutcomeLog(const std::string& Text, const TBaseProject& Project, const TOncTab* Tab) {
  // One line in the project's log, whichever of the two logs the run keeps.
  if (ShouldLog(Project, Tab))
    SimpleLog(Text, Project, Tab);
  else
    CliLogLine(Project, Text, 2);
}

void TOnCHandler::SayDefaultName(const TCompleteItem* Step, const std::string& File, TBaseProject& Project,
                                 TOncTab& Tab) {
  if (!Step || !Utility::Helper::TrimText(Step->ItemName).empty() || File.empty())
    return;
  // A name of blanks is a name the file takes as it stands, which the user hardly meant.
  const std::string line =
      Step->ItemName.empty()
          ? fmt::format("Project \"{}\": On Completion step {} has no ItemName: its file took the default name, {}",
                        Project.ProjectName(), StepDescription(Step), File)
          : fmt::format("Project \"{}\": On Completion step {} has an ItemName of blanks only: its file was saved "
                        "as {}",
                        Project.ProjectName(), StepDescription(Step), File);
  OutcomeLog(line, Project, &Tab);
  FController.ShowRunNotice(Tab.PMItem, line);
}

void TOnCHandler::SaySaved(const std::string& Line, TBaseProject& Project, TOncTab& Tab) {
  const std::string line = ProjectLine(Project, Line);
  OutcomeLog(line, Project, &Tab);
  FController.ShowRunNotice(Tab.PMItem, line);
}

std::string ProjectLine(const TBaseProject& Project, const std::string& Text) {
  // A line of a run that may run several projects says whose it is, as every other line does.
  const std::string prefix = "Project \"" + Project.ProjectName() + "\"";
  return Text.rfind(prefix, 0) == 0 ? Text : prefix + ": " + Text;
}

void TOnCHandler::StepFailed(TOncTab* Tab, TBaseProject& Project, const std::string& Line) {
  const std::string Text = ProjectLine(Project, Line);
  OutcomeLog(Text, Project, Tab);
  if (Project.OnCompletion())
    Project.OnCompletion()->LastErrorCount = 1;
  TProjectListItem* item = Tab ? Tab->PMItem : nullptr;
  if (item)
    item->ItemStatus = TItemStatus::psInternalFail;
  FController.ShowPMAlert(item, Text, TStatusResult::srCmdFailErr);
  FController.UpdateCmdLineExitCode(kExitCannotProcess, Project.FullFileName(), /*AllowSoftReset=*/false);
}

/// Puts a run's runner into the handler's SQLDetail for the length of a call, and keeps what
/// the call left there with the run: runs of several tabs may be under way at once. A call that
/// ends its run leaves the runner where it is: the run's end (EndRun) drops it from both.
class TOnCHandler::TDetailScope {
public:
  TDetailScope(TOnCHandler& Handler, std::shared_ptr<TOncStepRun> Run) : FHandler(Handler), FRun(std::move(Run)) {
    if (FRun)
      FHandler.SQLDetail = FRun->SQLDetail;
  }
  ~TDetailScope() {
    if (FRun)
      FRun->SQLDetail = FHandler.SQLDetail;
  }
  TDetailScope(const TDetailScope&) = delete;
  TDetailScope& operator=(const TDetailScope&) = delete;

private:
  TOnCHandler& FHandler;
  std::shared_ptr<TOncStepRun> FRun;
};

static bool StartsARun(TCUAction Action) {
  return Action != TCUAction::taGenDataScript && Action != TCUAction::taMakeScript &&
         Action != TCUAction::taMakeScriptAndRun;
}

void TOnCHandler::ProcessOnComplete(int TabID, TCUAction Action, TConnectSide Side, const TOncCmdResult* Data,
                                    TBaseProject& Project, TStatusResult Status) {
  TActiveGuard active(ActiveOnC);
  TOncTab* tab = FController.FindTabItemByID(TabID);
  if (tab && tab->StepRun && StartsARun(Action)) {
    // The steps of this tab are under way: the report is handled after their end, in order.
    auto data = Data ? std::make_shared<TOncCmdResult>(*Data) : nullptr;
    tab->StepRun->Held.push_back([this, TabID, Action, Side, data, project = &Project, Status] {
      if (FController.FindTabItemByID(TabID))
        ProcessOnComplete(TabID, Action, Side, data.get(), *project, Status);
    });
    return;
  }
  TOnCompletion* steps = Project.OnCompletion();
  const int count = steps ? steps->Count() : 0;
  // A step's own command coming back is part of the run already begun: the run's first line is
  // written once.
  if (Action != TCUAction::taGenDataScript && Action != TCUAction::taMakeScript)
    CliLogLine(Project, fmt::format("On Completion begin with {} step(s)", count), 2);
  if (tab && tab->PMItem && tab->PMItem->IsOnCComplete)
    return;
  if (Action == TCUAction::taGenDataScript || Action == TCUAction::taMakeScript) {
    if (tab && Data) {
      TDetailScope scope(*this, tab->StepRun);
      HandleScriptResult(TabID, *tab, *Data, Project);
    }
    return;
  }
  if (Action == TCUAction::taMakeScriptAndRun) {
    if (tab && tab->PMItem)
      tab->PMItem->Scripting = true;
    if (tab)
      tab->OnCThreading = true;
    FController.ReplayCmd(tab ? TabID : -2, TCUAction::taMakeScriptAndRun, TConnectSide::csiBoth, Project, nullptr);
    return;
  }
  (void)Side;
  if (tab)
    SetTabBarTag(*tab, 0);
  if (static_cast<int>(Status) >= static_cast<int>(TStatusResult::srNotSupported) &&
      static_cast<int>(Status) <= static_cast<int>(TStatusResult::srCmdFailErr))
    return;
  if (!tab || count == 0)
    return;
  auto run = std::make_shared<TOncStepRun>();
  run->Action = Action;
  run->Project = &Project;
  run->LogFile = std::string(Utility::Helper::TrimText(Project.LogFileName()));
  run->SQLDetail = SQLDetail;
  tab->StepRun = run;
  ++ActiveOnC;
  TRunEnd end = TRunEnd::reNormal;
  {
    TDetailScope scope(*this, run);
    end = RunSteps(TabID, *run);
  }
  Conclude(TabID, run, end);
}

void TOnCHandler::Conclude(int TabID, const std::shared_ptr<TOncStepRun>& Run, TRunEnd End) {
  if (End == TRunEnd::reWaiting || Run->Ended)
    return;
  if (End == TRunEnd::reNormal) {
    TOncTab* tab = FController.FindTabItemByID(TabID);
    if (tab && tab->StepRun == Run)
      CliLogLine(*Run->Project, "On Completion complete", 2);
    else
      CliLogLineTo(Run->LogFile, "On Completion complete", 2);
    FinishOnCompletion(tab, /*PostDone=*/true);
  }
  EndRun(TabID, Run);
}

void TOnCHandler::EndRun(int TabID, const std::shared_ptr<TOncStepRun>& Run) {
  if (Run->Ended)
    return;
  Run->Ended = true;
  Run->Waits = TOncStepRun::TWait::wtNothing;
  Run->SQLDetail = nullptr;
  SQLDetail = nullptr;
  --ActiveOnC;
  if (TOncTab* tab = FController.FindTabItemByID(TabID); tab && tab->StepRun == Run)
    tab->StepRun.reset();
  // What came for the tab meanwhile, in the order it came.
  for (auto& held : Run->Held)
    FController.Queue().Post([alive = std::weak_ptr<char>(FAlive), call = std::move(held)] {
      if (alive.lock())
        call();
    });
  Run->Held.clear();
}

void TOnCHandler::PostResume(int TabID, const std::shared_ptr<TOncStepRun>& Run) {
  if (!Run || Run->Ended)
    return;
  FController.Queue().Post([this, alive = std::weak_ptr<char>(FAlive), TabID, Run] {
    if (alive.lock())
      Resume(TabID, Run);
  });
}

void TOnCHandler::StepCommandEnded(int TabID) {
  TOncTab* tab = FController.FindTabItemByID(TabID);
  if (!tab)
    return;
  tab->OnCThreading = false;
  PostResume(TabID, tab->StepRun);
}

void TOnCHandler::TabClosing(int TabID) {
  if (TOncTab* tab = FController.FindTabItemByID(TabID)) {
    tab->Closed = true;
    PostResume(TabID, tab->StepRun);
  }
}

void TOnCHandler::Resume(int TabID, const std::shared_ptr<TOncStepRun>& Run) {
  using TWait = TOncStepRun::TWait;
  if (Run->Ended || Run->Waits == TWait::wtNothing)
    return;
  TOncTab* tab = FController.FindTabItemByID(TabID);
  if (!tab || tab->Closed || tab->StepRun != Run) {
    // The project may have gone with its tab: the line goes to the log the run began with.
    CliLogLineTo(Run->LogFile,
                 Run->Waits == TWait::wtAutoScript
                     ? "On Completion auto-script ended early because the active tab closed"
                     : "On Completion ended early because the active tab closed",
                 2);
    EndRun(TabID, Run);
    return;
  }
  // Another command of the same step started meanwhile: its own end resumes the run.
  if (tab->OnCThreading)
    return;
  const TWait waited = Run->Waits;
  Run->Waits = TWait::wtNothing;
  TRunEnd end = TRunEnd::reNormal;
  TBaseProject& project = *Run->Project;
  try {
    TDetailScope scope(*this, Run);
    if (waited == TWait::wtScriptPages) {
      if (Run->PagesFor == TCompAction::caSyncSave)
        SaveScript(project, *tab);
      else
        ExecuteScript(TabID, project, *tab);
      Run->PagesFor.reset();
      if (tab->OnCThreading) {
        Run->Waits = TWait::wtStep;
        return;
      }
    }
    if (waited == TWait::wtAutoScript) {
      Run->ExecutedScript = true;
      end = RunSteps(TabID, *Run);
    } else {
      end = AfterStep(TabID, *tab, *Run);
      if (end == TRunEnd::reNormal)
        end = RunSteps(TabID, *Run);
    }
  } catch (const std::exception& e) {
    // What the steps raise after a command's end has nobody above it but the queue: the run
    // fails with it, said as a step's failure is.
    StepFailed(FController.FindTabItemByID(TabID), project, std::string("On Completion stopped: ") + e.what());
    end = TRunEnd::reStopped;
  }
  Conclude(TabID, Run, end);
}

/// The first error of a tab's joined error texts (each after a CR LF).
static std::string FirstOfJoinedErrors(const std::string& Joined) {
  const size_t start = Joined.find_first_not_of("\r\n");
  if (start == std::string::npos)
    return {};
  return Joined.substr(start, Joined.find("\r\n", start) - start);
}

TOnCHandler::TRunEnd TOnCHandler::RunSteps(int TabID, TOncStepRun& Run) {
  TBaseProject& Project = *Run.Project;
  TOnCompletion& steps = *Project.OnCompletion();
  const int count = steps.Count();
  while (Run.Index < count) {
    const int i = Run.Index;
    TOncTab* tab = FController.FindTabItemByID(TabID);
    if (!tab || tab->Closed) {
      CliLogLine(Project, "On Completion ended early because the active tab closed", 2);
      return TRunEnd::reStopped;
    }
    if (FController.CheckForCancel(*tab)) {
      // A cancelled run starts no further step: nothing more is saved, sent or run.
      CliLogLine(Project, "On Completion stopped: the run was cancelled", 0);
      SimpleLog("On Completion stopped: the run was cancelled", Project, tab);
      FinishOnCompletion(tab, /*PostDone=*/true);
      return TRunEnd::reFinished;
    }
    TCompleteItem& step = *steps.GetItem(i);
    tab->CurrentOnC = &step;
    CliLogLine(Project, fmt::format("On Completion step {}/{}: {}", i + 1, count, StepDescription(&step)), 2);
    TRunEnd end = TRunEnd::reNormal;
    try {
      end = PerformStep(TabID, *tab, step, i, Run.Action, Project, Run.ExecutedScript);
    } catch (const std::exception& e) {
      // A failing step is reported and the run finishes in order, never silently.
      StepFailed(FController.FindTabItemByID(TabID), Project,
                 fmt::format("On Completion step {}/{} ({}) failed: {}", i + 1, count, StepDescription(&step),
                             e.what()));
      return TRunEnd::reNormal;
    }
    if (end == TRunEnd::reFinished || end == TRunEnd::reStopped)
      return end;
    tab = FController.FindTabItemByID(TabID);
    if (!tab || tab->Closed) {
      CliLogLine(Project, "On Completion ended early because the active tab closed", 2);
      return TRunEnd::reStopped;
    }
    // The step started a command: the run goes on when it reports its end.
    if (tab->OnCThreading) {
      Run.Waits = TOncStepRun::TWait::wtStep;
      return TRunEnd::reWaiting;
    }
    end = AfterStep(TabID, *tab, Run);
    if (end != TRunEnd::reNormal)
      return end;
  }
  return TRunEnd::reNormal;
}

TOnCHandler::TRunEnd TOnCHandler::AfterStep(int TabID, TOncTab& Tab, TOncStepRun& Run) {
  TBaseProject& Project = *Run.Project;
  TOnCompletion& steps = *Project.OnCompletion();
  const int i = Run.Index;
  TCompleteItem& step = *steps.GetItem(i);
  const auto action = step.Action();
  if (IsDataProject(Project) && action &&
      ((*action == TCompAction::caSyncSave && !LaterStepIs(steps, i + 1, {TCompAction::caExecuteSync})) ||
       *action == TCompAction::caExecuteSync)) {
    if (!MoveDataScript(Project, Tab)) {
      CliLogLine(Project, "On Completion stopped because the generated data script could not be renamed", 2);
      return TRunEnd::reStopped;
    }
  }
  if (Tab.OnCDoLog)
    LogExecScript(Project, Tab, step);
  // A script that ran with errors is no success, logged or not: the run ends with 3, as a
  // deployment does, so a CI job cannot read it as "no differences".
  if (Tab.OnCScriptErrors > 0 && !Tab.OnCScriptLost && !Tab.OnCScriptShort) {
    FController.UpdateCmdLineScriptErrors(Tab.OnCScriptErrors, Project.FullFileName());
    FController.ShowRunNotice(Tab.PMItem, FailedStatementsLine(Project.ProjectName(), Tab.OnCScriptErrors,
                                                               FirstOfJoinedErrors(Tab.OnCErrors)));
  }
  Run.Index = i + 1;
  if (Run.ExecutedScript || !NeedsAutoScript(Tab, Run.Index, Run.Action, Project))
    return TRunEnd::reNormal;
  StartScriptGeneration(TabID, Tab, step, Project, TCUAction::taMakeScriptAndRun);
  TOncTab* tab = FController.FindTabItemByID(TabID);
  if (!tab || tab->Closed) {
    CliLogLine(Project, "On Completion auto-script ended early because the active tab closed", 2);
    return TRunEnd::reStopped;
  }
  if (tab->OnCThreading) {
    Run.Waits = TOncStepRun::TWait::wtAutoScript;
    return TRunEnd::reWaiting;
  }
  Run.ExecutedScript = true;
  return TRunEnd::reNormal;
}

bool TOnCHandler::NeedsAutoScript(TOncTab& Tab, int From, TCUAction Action, TBaseProject& Project) const {
  if (!Tab.PMItem || !Tab.Form || Tab.PMItem->AsCmdDone || Action != TCUAction::taRunWithCompletion)
    return false;
  if (LaterStepIs(*Project.OnCompletion(), From,
                  {TCompAction::caSyncSave, TCompAction::caExecuteSync, TCompAction::caCompReport,
                   TCompAction::caSchemaReport, TCompAction::caDataReport, TCompAction::caEmailFile,
                   TCompAction::caEmailLog, TCompAction::caSaveSnap, TCompAction::caSaveSrcSnap,
                   TCompAction::caSaveTgtSnap}))
    return false;
  return FormIsComparison(Tab);
}

TOnCHandler::TRunEnd TOnCHandler::PerformStep(int TabID, TOncTab& Tab, TCompleteItem& Step, int Index,
                                              TCUAction Action, TBaseProject& Project, bool& ExecutedScript) {
  const auto action = Step.Action();
  if (!action) {
    // A number that is no action (a misspelled <ActionID> leaves it at -1) would do nothing
    // without a word: the step is refused, naming the numbers there are.
    const int count = Project.OnCompletion() ? Project.OnCompletion()->Count() : 0;
    StepFailed(&Tab, Project,
               fmt::format("Project \"{}\": On Completion step {}/{} is refused: its ActionID {} is no action{}; "
                           "the actions are {}",
                           Project.ProjectName(), Index + 1, count, Step.ActionID,
                           Step.ActionID == -1 ? " (the step has no ActionID element, or a misspelled one)" : "",
                           ValidStepActionsText()));
    return TRunEnd::reNormal;
  }
  TProjectListItem* item = Tab.PMItem;
  const bool can_script =
      FormIsComparison(Tab) && Tab.Form->CurrentTotalSelected() > 0 && !(item && item->AsCmdDone);
  switch (*action) {
  case TCompAction::caDisplaySync:
    if (Action == TCUAction::taRunWithCompletion)
      return TRunEnd::reNormal;
    if (Tab.Form && (Tab.Form->Kind() != TProjectType::ptSchemaCompare || Tab.Form->CurrentTotalSelected() <= 0 ||
                     (item && item->AsCmdDone)))
      return TRunEnd::reNormal;
    if (!Tab.Form || !Tab.Form->ScriptExecute()) {
      SimpleLog("Displaying the sync script needs a display; the step was skipped", Project, &Tab);
      CliLogLine(Project, "Displaying the sync script needs a display; the step was skipped", 2);
    }
    return TRunEnd::reNormal;
  case TCompAction::caSyncSave:
    if (SQLDetail)
      SaveScript(Project, Tab);
    // A data comparison selects its tables whether their rows differ or not: without a
    // difference there is no script to write.
    else if (can_script && (!IsDataProject(Project) || HasDifferences(Project)))
      StartScriptGeneration(TabID, Tab, Step, Project,
                            item && item->TabType() == TTabType::ttDataCompare ? TCUAction::taGenDataScript
                                                                               : TCUAction::taMakeScript);
    else
      NoScriptWritten(Project, Tab, Step, NothingToScript(Tab, Project));
    return TRunEnd::reNormal;
  case TCompAction::caExecuteSync:
    ExecutedScript = true;
    if (SQLDetail)
      ExecuteScript(TabID, Project, Tab);
    else if (can_script)
      StartScriptGeneration(TabID, Tab, Step, Project,
                            item && item->TabType() == TTabType::ttDataCompare ? TCUAction::taGenDataScript
                                                                               : TCUAction::taMakeScript);
    return TRunEnd::reNormal;
  case TCompAction::caCompReport:
  case TCompAction::caSchemaReport:
  case TCompAction::caDataReport:
    PrintReport(TabID, Step, Project, Tab);
    return TRunEnd::reNormal;
  case TCompAction::caEmailFile:
  case TCompAction::caEmailLog:
    DoEmail(TabID, Step, Project, Tab);
    return TRunEnd::reNormal;
  case TCompAction::caSaveSnap:
  case TCompAction::caSaveSrcSnap:
  case TCompAction::caSaveTgtSnap:
    SaveSnapshot(TabID, Step, Project, Tab);
    return TRunEnd::reNormal;
  case TCompAction::caBulkDataExport:
    RunBulkExport(TabID, Step, Project, Tab);
    return TRunEnd::reNormal;
  case TCompAction::caExecScript2:
    ExecuteCustomScript(TabID, Step, Project, Tab);
    return TRunEnd::reNormal;
  case TCompAction::caRunProject:
  case TCompAction::caRunAfterScript:
    // The next project's run starts without this one's script; so do this run's later steps.
    SQLDetail = nullptr;
    if (!RunNextProject(Tab, Step, Project)) {
      CliLogLine(Project, "On Completion complete", 2);
      FinishOnCompletion(&Tab, /*PostDone=*/true);
      return TRunEnd::reFinished;
    }
    return TRunEnd::reNormal;
  case TCompAction::caCloseTab:
    return CloseTabStep(TabID, Tab, Index, Project);
  case TCompAction::caQuit:
    FinishOnCompletion(&Tab, /*PostDone=*/false);
    FController.CloseApplication();
    return TRunEnd::reFinished;
  }
  return TRunEnd::reNormal;
}

bool TOnCHandler::RunNextProject(TOncTab& Tab, TCompleteItem& Step, TBaseProject& Project) {
  if (Tab.OnCScriptErrors > Step.ErrorThreshold && Step.ErrorAction == TCompErrorAction::caStopOnError) {
    if (Tab.PMItem)
      Tab.PMItem->ItemStatus = TItemStatus::psInternalFail;
    FController.ShowPMAlert(Tab.PMItem,
                            fmt::format("Error threshold reached and On Completion stopped ({})", Tab.OnCScriptErrors),
                            TStatusResult::srCmdFailErr);
    return false;
  }
  TProjectListItem* next = FController.FindProjectItem(Step.ItemName);
  if (!next) {
    SimpleLog("Project " + Step.ItemName + " was  not found in project list", Project, &Tab);
    return false;
  }
  next->IsOnCComplete = false;
  FController.RunProjectTab(*next);
  return true;
}

TOnCHandler::TRunEnd TOnCHandler::CloseTabStep(int TabID, TOncTab& Tab, int Index, TBaseProject& Project) {
  const TTabType close_type = Tab.TabType;
  TProjectListItem* close_item = Tab.PMItem;
  TOnCompletion& steps = *Project.OnCompletion();
  if (LaterStepIs(steps, Index + 1, {TCompAction::caQuit})) {
    FinishOnCompletion(&Tab, /*PostDone=*/false);
    FController.CloseApplication();
    return TRunEnd::reFinished;
  }
  int next = -1;
  if (LaterStepIs(steps, Index + 1, {TCompAction::caRunProject, TCompAction::caRunAfterScript}, &next)) {
    Tab.CurrentOnC = steps.GetItem(next);
    RunNextProject(Tab, *steps.GetItem(next), Project);
  }
  FinishOnCompletion(&Tab, /*PostDone=*/false);
  FController.Queue().Post([this, TabID, close_item, close_type] { FController.CloseTab(TabID, close_item, close_type); });
  return TRunEnd::reFinished;
}

void TOnCHandler::FinishOnCompletion(TOncTab* Tab, bool PostDone) {
  if (!Tab)
    return;
  Tab->CurrentOnC = nullptr;
  if (TProjectListItem* item = Tab->PMItem) {
    item->AsCmdDone = false;
    item->PreventOnComp = true;
    item->SOC = TSyncOnComp::socNone;
    item->SetNextOnCom(nullptr);
    item->IsOnCComplete = true;
  }
  if (PostDone && Tab->Form)
    PostStatus(Tab->TabID, "On Completion Events finished", /*End=*/true);
}

// ---- completion callbacks ----------------------------------------------------------------

void TOnCHandler::ScriptOncThreadDone(int TabID, const TOncCmdResult& Result, TBaseProject& Project) {
  TOncTab* tab = FController.FindTabItemByID(TabID);
  if (!tab)
    return;
  // The resume comes after what this posts (the script's hand-off, its status lines).
  const std::shared_ptr<TOncStepRun> run = tab->StepRun;
  {
    TDetailScope scope(*this, run);
    CommandDone(TabID, *tab, Result, Project);
  }
  PostResume(TabID, run);
}

void TOnCHandler::CommandDone(int TabID, TOncTab& Tab, const TOncCmdResult& Result, TBaseProject& Project) {
  TOncTab* tab = &Tab;
  tab->OnCThreading = false;
  if (TProjectListItem* item = tab->PMItem) {
    item->GeneratingScript = false;
    item->Scripting = false;
    item->DataScripting = false;
    FController.StopItemRun(item);
  }
  SetTabBarTag(*tab, 0);
  PostStatus(TabID, "Running On Completion Events...");
  switch (Result.Action) {
  case TCUAction::taPrint:
    SQLDetail = nullptr;
    Project.BrowserObject = nullptr;
    LogReportPages(Project, *tab);
    CommandCheck(*tab, Project, Result.Status, "Report creation failed", Result.Message);
    if (!IsFailure(Result.Status))
      ReportWritten(Project, *tab);
    return;
  case TCUAction::taSaveSnapshot:
    CommandCheck(*tab, Project, Result.Status, "Snapshot creation failed", Result.Message);
    if (!IsFailure(Result.Status)) {
      const TBaseConnection* side =
          Result.Side == TConnectSide::csiTarget ? Project.TargetConnection() : Project.SourceConnection();
      if (side && !side->SnapshotName.empty()) {
        SaySaved("Saved snapshot " + side->SnapshotName, Project, *tab);
        SayDefaultName(tab->CurrentOnC, side->SnapshotName, Project, *tab);
      }
    }
    return;
  default:
    break;
  }
  if (!IsFailure(Result.Status)) {
    if (tab->CurrentOnC)
      FController.PostPassThrough(TabID, Result, Project);
    return;
  }
  // The reason (a refusal of the target's dialect, a failed load) is what the user acts on.
  std::string text = "Script generation failed for On Completion step " + StepDescription(tab->CurrentOnC);
  if (!Result.Message.empty())
    text += ": " + Result.Message;
  StepFailed(tab, Project, text);
  if (tab->CurrentOnC && ActionOf(tab->CurrentOnC) == TCompAction::caSyncSave)
    NoScriptWritten(Project, *tab, *tab->CurrentOnC, "the script could not be generated");
}

void TOnCHandler::OncTabFlow(int TabID, TInteractReport& Report, bool& Cancel, TBaseProject& Project) {
  TOncTab* tab = FController.FindTabItemByID(TabID);
  if (!tab)
    return;
  if (FController.CheckForCancel(*tab))
    Cancel = true;
  auto ended = [&] {
    tab->OnCThreading = false;
    if (TProjectListItem* item = tab->PMItem) {
      item->Scripting = false;
      item->DataScripting = false;
      FController.StopItemRun(item);
    }
    PostResume(TabID, tab->StepRun);
  };
  if (Report.Row) {
    const std::string text =
        Report.Msg ? *Report.Msg : (Report.Row->ColData.empty() ? std::string() : Report.Row->ColData.front());
    switch (Report.Status) {
    case TDataStatus::dsError:
      ++tab->OnCScriptErrors;
      tab->OnCErrors += "\r\n" + text;
      SetTabBarTag(*tab, 0);
      PostStatus(TabID, text);
      break;
    case TDataStatus::dsRow:
    case TDataStatus::dsExecute:
    case TDataStatus::dsPrint:
    case TDataStatus::dsBatchPrint:
      if (Report.Status == TDataStatus::dsExecute)
        ++tab->OnCExecuted;
      FController.ShowPMAlert(tab->PMItem, text, TStatusResult::srFlowProgress);
      if (Report.Status == TDataStatus::dsPrint)
        PostStatus(TabID, text);
      break;
    default:
      // A record of status dsDone ends a query's rows, not the script: the run ends with the
      // report that carries no record. The steps must not go on while the script still runs:
      // a command line that ended then would stop it, its transaction rolled back, after a run
      // logged free of errors.
      break;
    }
    Report.Row.reset();
    return;
  }
  if (Report.Header) {
    Report.Header.reset();
    return;
  }
  if (Report.Status == TDataStatus::dsError) {
    // A failure before the run started (the connection data did not validate) has no record.
    ++tab->OnCScriptErrors;
    tab->OnCErrors += "\r\n" + Report.Msg.value_or("");
    return;
  }
  if (Report.Status == TDataStatus::dsCancelDone) {
    // Stopped between statements: how far it got is an error of the run, never a clean end.
    const std::string text = Report.Msg.value_or("The script run was cancelled");
    ++tab->OnCScriptErrors;
    tab->OnCErrors += "\r\n" + text;
    OutcomeLog(text, Project, tab);
    FController.ShowRunNotice(tab->PMItem, "Project \"" + Project.ProjectName() + "\": " + text);
    if (Report.RowsProcessed > 0)
      FController.NoteStoppedScript(Project, text);
  }
  if (Report.Status == TDataStatus::dsStopped && Report.Msg) {
    // The server went away mid-script: where, how far, and what became of its transaction; a
    // failed run, not a count of statements that failed on a dead connection.
    const std::string& text = *Report.Msg;
    ++tab->OnCScriptErrors;
    tab->OnCScriptLost = true;
    tab->OnCErrors += "\r\n" + text;
    OutcomeLog(text, Project, tab);
    FController.ShowRunNotice(tab->PMItem, "Project \"" + Project.ProjectName() + "\": " + text);
    FController.UpdateCmdLineExitCode(kExitCannotProcess, Project.FullFileName(), /*AllowSoftReset=*/false);
    FController.NoteStoppedScript(Project, text);
  }
  if (Report.Status == TDataStatus::dsDone && Report.Figures) {
    // The run ended without an error of its own: it is whole only if it ran its script.
    const std::string text =
        ScriptRunShortfall(*Report.Figures, tab->OnCExecuted, tab->OnCScriptHasText, tab->OnCScriptName);
    if (!text.empty()) {
      ++tab->OnCScriptErrors;
      tab->OnCScriptShort = true;
      tab->OnCErrors += "\r\n" + text;
      OutcomeLog(text, Project, tab);
      FController.ShowRunNotice(tab->PMItem, "Project \"" + Project.ProjectName() + "\": " + text);
      FController.UpdateCmdLineExitCode(kExitCannotProcess, Project.FullFileName(), /*AllowSoftReset=*/false);
      FController.NoteStoppedScript(Project, text);
    }
  }
  if (Report.Status == TDataStatus::dsDone || Report.Status == TDataStatus::dsPleaseStop || Report.IsEnd()) {
    PostStatus(TabID, "Script complete");
    FController.Queue().Post([this, TabID] {
      if (TOncTab* t = FController.FindTabItemByID(TabID); t && t->Form && !t->Closed)
        t->Form->ScriptExecuted();
    });
    ended();
    SetTabBarTag(*tab, 0);
  }
}

} // namespace orv
