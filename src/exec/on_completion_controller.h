#pragma once
// What the On Completion sequencer needs of the tab manager and the controller: the tab model it
// reads and writes, the comparison form of a tab, and the controller's commands. The
// application layer implements TOncController; tests drive the sequencer with a fake one.

#include "core/cmd_line_data.h"
#include "loader/control_types.h"
#include "project/project_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv {

class TAlertList;
class TBaseConnection;
class TBaseProject;
class TCompleteItem;
class TInteractService;
class TMainThreadQueue;
class TProjectListItem;
class TReportTree;
class TStdDataDisplay;
struct TCmdLineData;
struct TOncStepRun;

/// The comparison view of a tab (schema or data comparison), as the steps use it.
class TOncCompareForm {
public:
  virtual ~TOncCompareForm() = default;
  /// ptSchemaCompare or ptDataCompare.
  virtual TProjectType Kind() const = 0;
  /// Items selected for the script.
  virtual int64_t CurrentTotalSelected() const = 0;
  /// The view's script command: opens the script tab of the comparison. False when the view
  /// has no display to show it on (a headless run).
  virtual bool ScriptExecute() = 0;
  /// The On Completion status line; End marks the end of the run (the view leaves its lock).
  virtual void ShowOnCStatus(const std::string& Text, bool End) = 0;
  /// The script an On Completion step executed has ended.
  virtual void ScriptExecuted() = 0;
  /// The view's result tree, or nil.
  virtual const TReportTree* ResultTree() const { return nullptr; }
  /// Runs a bulk data export step and returns when done. False when it failed, with Error
  /// naming the first table or folder that failed; false with Error empty when the view has
  /// no bulk export.
  virtual bool ProcessBulkDataOnC(TCompleteItem& /*Step*/, std::string& /*Error*/) { return false; }
};

/// The tab model the sequencer works on; owned by the tab manager.
struct TOncTab {
  int TabID = 0;
  TTabType TabType = TTabType::ttNA;
  TProjectListItem* PMItem = nullptr;
  /// The comparison form, or nil (a tab without one).
  TOncCompareForm* Form = nullptr;
  bool Closed = false;
  /// The step being performed.
  TCompleteItem* CurrentOnC = nullptr;
  /// A worker command of the current step is running; the sequence waits while it is set.
  bool OnCThreading = false;
  /// The tab's step run from its first step to its last line, held between a step's command
  /// and the run's resume; nil when no steps run.
  std::shared_ptr<TOncStepRun> StepRun;
  /// The steps run, also between a step's end and its resume.
  bool StepsRunning() const { return StepRun != nullptr; }
  int32_t OnCScriptErrors = 0;
  /// The script of the step stopped part-way, its server gone: a failed run, said as such.
  bool OnCScriptLost = false;
  /// The script of the step ran none or only part of itself without an error of its own: a
  /// failed run, said as such.
  bool OnCScriptShort = false;
  /// The script a step runs: its name in messages (its file, when it has one), whether it holds
  /// anything, and the batches reported executed so far.
  std::string OnCScriptName;
  bool OnCScriptHasText = false;
  int64_t OnCExecuted = 0;
  /// A step hands a script to the target: what it holds is checked against what ran.
  void BeginScriptRun(std::string Name, bool HasText) {
    OnCScriptName = std::move(Name);
    OnCScriptHasText = HasText;
    OnCExecuted = 0;
    OnCScriptShort = false;
  }
  /// The error texts of this run's scripts, joined by CR LF.
  std::string OnCErrors;
  /// Write the script log after the step.
  bool OnCDoLog = false;
  /// The detail pages the current report step has put in place so far, as its writer hands
  /// them over; nil outside a report step.
  std::shared_ptr<TReportDetailPages> ReportPages;
  std::string LogName;
  /// The tab-bar item's tag (21 while a step's script runs) and data object.
  int32_t TabBarTag = 0;
  void* TabBarData = nullptr;
};

/// A finished command's result as the sequencer gets it back.
struct TOncCmdResult {
  TCUAction Action = TCUAction::taRunProject;
  TConnectSide Side = TConnectSide::csiBoth;
  TStatusResult Status = TStatusResult::srNone;
  /// A script generation's outcome: the script text (schema) or file (data).
  std::string ActiveScript;
  std::string ActiveScriptFileName;
  /// Why a failed command failed (a report writer's ErrorMsg, a snapshot save's error).
  std::string Message;
  /// What the script's writers raised while making it (objects left out, changes that may
  /// lose data); nil when the command made no script or raised nothing.
  std::shared_ptr<const TAlertList> Alerts;
};

/// Called on the main thread, exactly once per command, also when it fails.
using TOncCmdDone = std::function<void(int TabID, const TOncCmdResult& Result)>;

class TOncController {
public:
  virtual ~TOncController() = default;

  /// The main-thread queue the controller delivers its callbacks through.
  virtual TMainThreadQueue& Queue() = 0;
  /// The command line the program was started with, or nil.
  virtual const TCmdLineData* CurrentCmdLine() const = 0;
  /// Whether this run is unattended (command line) rather than interactive.
  virtual bool IsCommandLineRun() const = 0;

  // ---- tabs ----
  virtual TOncTab* FindTabItemByID(int TabID) = 0;
  virtual TProjectListItem* FindProjectItem(const std::string& ProjectName) = 0;
  /// Opens or reuses the item's comparison tab and starts its run.
  virtual void RunProjectTab(TProjectListItem& Item) = 0;
  /// Closes a tab (by its tab-bar item when it still exists, else by project item and type).
  virtual void CloseTab(int TabID, TProjectListItem* Item, TTabType Type) = 0;
  /// A new script tab below Parent, captioned "Script " + the project name, with a runner
  /// that the tab owns.
  virtual TStdDataDisplay& OpenScriptTab(TOncTab& Parent, TBaseProject& Project) = 0;

  // ---- commands ----
  /// Runs Action on a worker thread; Done comes on the main thread. For taPrint the command
  /// takes the project's first print request; for taMakeScriptAndRun Done may be nil, the tab
  /// manager's own completion then tells the handler (TOnCHandler::StepCommandEnded), on the
  /// main thread.
  virtual void ReplayCmd(int TabID, TCUAction Action, TConnectSide Side, TBaseProject& Project,
                         TOncCmdDone Done) = 0;
  /// The interactive command that runs a script.
  virtual TInteractService& Interact() = 0;
  /// Hands a finished command back to the project manager, which calls ProcessOnComplete with
  /// these values (queued, never inside the caller).
  virtual void PostPassThrough(int TabID, const TOncCmdResult& Result, TBaseProject& Project) = 0;
  virtual bool CheckForCancel(const TOncTab& Tab) = 0;

  // ---- results ----
  /// Merges an exit code into the command-line result.
  virtual void UpdateCmdLineExitCode(int32_t Code, const std::string& ProjectFile, bool AllowSoftReset) = 0;
  /// A script the steps ran with Count failed statements: the code 3, the count kept for the log.
  virtual void UpdateCmdLineScriptErrors(int64_t Count, const std::string& ProjectFile) {
    (void)Count;
    UpdateCmdLineExitCode(kExitScriptErrors, ProjectFile, /*AllowSoftReset=*/false);
  }
  /// A script of the steps stopped part-way on its target (How: how far it got), for the
  /// run's last word; nothing by default.
  virtual void NoteStoppedScript(const TBaseProject& Project, const std::string& How) {
    (void)Project;
    (void)How;
  }
  virtual void RecordLogFile(const std::string& Name) = 0;
  /// The project manager's message for the entry.
  virtual void ShowPMAlert(TProjectListItem* Item, const std::string& Msg, TStatusResult Status) = 0;
  /// A line for whoever watches the run that is no failure of it (what a script left out): an
  /// unattended run writes it to its console.
  virtual void ShowRunNotice(TProjectListItem* Item, const std::string& Msg) = 0;
  /// The lines of a script's alerts a step has said (on the console and in the log): the
  /// run's deployment after the steps does not say them again. Nothing by default.
  virtual void ScriptAlertsSaid(const std::vector<std::string>& /*Lines*/) {}
  virtual void StopItemRun(TProjectListItem* Item) = 0;
  /// The tab's TabBarTag changed (21 while a step's script runs, 0 after): the tab bar shows it.
  virtual void TabBarTagChanged(const TOncTab& /*Tab*/) {}
  virtual void UpdateVisibleRows(TProjectListItem* Item) = 0;
  /// Ends the program as if its main window were closed (a headless run ends its loop).
  virtual void CloseApplication() = 0;
};

} // namespace orv
