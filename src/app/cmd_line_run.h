#pragma once
// TCmdLineRun: the command line's run of its projects. It opens each project's run tab as the
// user's run would (through the tab set, TCmdLineTabs), goes on to the next project once the
// tab before it has gone (a group's members all at once, their tabs closed one by one once
// nothing runs), writes the command-line lines into each project's log, and merges every
// run's outcome into the record's exit code. It also holds the entries it overrides or makes
// for the run, and ends a command-line deployment. The tab manager owns it and forwards its
// own command-line members here.

#include "app/control_types.h"

#include "core/cmd_line_data.h"
#include "project/project_types.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orv {

class TActionThread;
class TAlertList;
class TBaseProject;
class TControlUnit;
class TMainThreadQueue;
class TManagePreferences;
class TProjectList;
class TProjectListItem;
class TProjectManagerForm;
class TTabItem;

/// What the command-line run asks of the tab set; the tab manager implements it.
class TCmdLineTabs {
public:
  virtual ~TCmdLineTabs() = default;
  /// Opens (or reuses) the entry's run tab and starts its run, as the user's run does.
  virtual TTabItem* RunProjectTab(TProjectListItem& Entry, bool ForceRun) = 0;
  virtual TTabItem* FindTab(int TabID) const = 0;
  virtual std::vector<TTabItem*> Tabs() const = 0;
  /// Closes the tab once its run has ended; Gone runs once it has gone.
  virtual void CloseTabItem(TTabItem* Tab, bool DoWait, std::function<void()> Gone) = 0;
  /// Then runs once nothing runs any more, from the main-thread queue.
  virtual void WhenIdle(std::function<void()> Then) = 0;
  /// Something that kept a tab running may have ended.
  virtual void NoteMaybeIdle() = 0;
  virtual bool RefersToProjectItem(const TProjectListItem* Entry) const = 0;
  virtual TProjectManagerForm* ProjectMgr() const = 0;
  virtual bool ClosingApplication() const = 0;
  virtual void SetTabAsActionDone(TProjectListItem* Entry, TTabType Type) = 0;
  /// Hands the end of a run to the completion actions on a later turn of the main thread.
  virtual void PostPassThrough(TTabItem& Tab, TCUAction Action, TConnectSide ConnectSide,
                               TBaseProject* AProject, TStatusResult AStatus, bool DoCancel) = 0;
  /// Moves the main window to that monitor before anything runs (nothing without a window).
  virtual void MoveToMonitor(int Monitor) = 0;
  /// A failure line of the run (orvmain writes them to standard error).
  virtual void TellError(const std::string& Line) = 0;
};

class TCmdLineRun {
public:
  TCmdLineRun(TCmdLineTabs& Tabs, TControlUnit& Control, TMainThreadQueue& Queue,
              TManagePreferences& Preferences, TProjectList* ProjectList);
  ~TCmdLineRun();
  TCmdLineRun(const TCmdLineRun&) = delete;
  TCmdLineRun& operator=(const TCmdLineRun&) = delete;

  // ---- The run of a record ----
  /// Starts the record's names and files, one after another (the group's at once), each
  /// project starting once the one before it has ended and its tab has gone; returns at once,
  /// always true. Finished, when given, is called once the last has ended and the exit status
  /// is written (at once for a record without a command line).
  bool HandleCmdLine(TCmdLineData* CmdLineData, std::function<void()> Finished);
  TCmdLineData* CurrentCmdLineData() const { return FCurrentCmdLineData; }
  void SetCurrentCmdLineData(TCmdLineData* Data) { FCurrentCmdLineData = Data; }
  /// A command line is being run: its record is set and still has its command line.
  bool Active() const { return FCurrentCmdLineData && FCurrentCmdLineData->HasCmdLine; }
  /// The window's run of an entry uses the command line's own passwords (/SP, /TP), when
  /// given, over the entry's; a view (SourceOnly) takes the source's alone.
  void ApplyPasswords(bool SourceOnly);
  /// A quit step ended the run: no further project starts.
  void NoteQuit() { FQuitRequested = true; }
  bool QuitRequested() const { return FQuitRequested; }
  /// The manager goes: nothing of the run goes on.
  void Abandon();

  // ---- Exit codes ----
  void UpdateCmdLineExitCode(int32_t AValue, const std::string& AProjectFile, bool AllowSoftReset);
  /// A script run on a target with Count failed statements: exit code 3, the count kept for the
  /// run's last log line; nothing for none.
  void UpdateCmdLineScriptErrors(int64_t Count, const std::string& AProjectFile);
  /// Keeps, for the run's last word, that Project's script stopped part-way on its target.
  void NoteStoppedScript(const TBaseProject& Project, const std::string& How);
  void UpdateCmdLineCompareExitCode(const TBaseProject* AProject);

  // ---- The run's log ----
  void RecordLogFile(const std::string& ALogName);
  void RecordLogFile(const TBaseProject& AProject);
  std::vector<std::string> LogFiles() const;
  void WriteCmdLogLine(const TBaseProject* AProject, const std::string& AText, int ALevel);
  /// Keeps a caught failure (any thread) for the log of the next project whose run or
  /// deployment ends.
  void NoteDiagnostic(const std::string& Category, const std::string& Text);
  /// What a script's writers left out or warned of, on the console and in the log; nothing
  /// for no alerts, and nothing of what a step of the run has said already.
  void ReportScriptAlerts(const TBaseProject& Project, const TAlertList* Alerts);
  /// Lines of a script's alerts a completion step has said: the run's deployment, whose script
  /// carries the same alerts, does not say them again.
  void NoteScriptAlertsSaid(const std::vector<std::string>& Lines);

  // ---- A run's end ----
  /// A run's progress, from a tab without a display.
  void RunProgress(TTabItem& Tab, const std::string& Msg);
  /// A run of the command line has ended (its tab's form reports it): its logs and exit code,
  /// then its steps or its deployment.
  void RunEnded(TTabItem& Tab, TCUAction Action, TConnectSide ConnectSide, const TCommandData& Data,
                TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);
  /// A tab's result while a command line runs: a run tab's ends the run as above (whether or
  /// not its tab is still open, a failure exits with 2 and hands nothing on).
  void TabResult(TTabItem* Tab, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                 const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);
  /// The deployment a command line with /R asks for after a run without steps.
  void StartDeployment(TTabItem* Tab, TBaseProject* Project);
  /// The deployment a command line with /R asks for after a run's completion steps: logged,
  /// ended and merged as a deployment without steps; OnFinished runs on the worker once the
  /// command has delivered everything.
  std::shared_ptr<TActionThread> StartStepsDeployment(int TabID, TBaseProject& Project,
                                                      std::function<void()> OnFinished);
  /// The result callback of a command-line deployment.
  void CmdLineThreadDone(int AID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                         const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);
  /// A command-line deployment runs (its end clears it, as a script tab's end does).
  bool DeploymentRunning() const { return FCmdScriptRun; }
  void ScriptEnded() { FCmdScriptRun = false; }
  /// Ends a hand-off that no completion handler can take: the reason in the logs and exit 2.
  void OnCompletionUnavailable(const TOnCPassThru& PassThru, const std::string& Why);

  // ---- The entries the run overrides or makes ----
  /// Clears the overrides the run gave to listed entries and frees its temporary entries.
  void CleanUpCmdLineItems();
  /// Frees the remembered temporary entries that no tab refers to any more, the project
  /// manager's rows dropped first; the others stay remembered for a later pass.
  void ReleaseTemporaryItems();
  /// The entry (all of them, given none) is freed by its list elsewhere: it is forgotten here.
  void ForgetTemporaryItem(const TProjectListItem* Entry);

private:
  /// One step of the record: a project run to its end (its tab gone), a group member started,
  /// the wait for the group, the end of the record.
  enum class TStepKind { skRun, skStart, skWaitGroup, skEnd };
  struct TStep {
    TStepKind Kind = TStepKind::skEnd;
    std::string Name;
    /// A project name (else a project file).
    bool Named = false;
    /// The list the name came from: a quit step stops each list at its next name.
    int List = 0;
  };
  /// Runs the first of the steps left. A step that throws ends the command line as a failure
  /// (its Finished still called).
  void NextCmdLineStep();
  /// The current step has ended: the run's entries are cleaned up after a project run to its
  /// end (not after a group member's start), and the next step runs.
  void StepDone(bool AsGroup);
  void EndCmdLine();
  void CmdLineStopped(const std::string& Why);
  /// Runs Then, a continuation of the command line; what it throws ends the command line.
  void GuardCmdLine(const std::function<void()>& Then);
  void RunProjectFile(const std::string& Name, bool AsGroup);
  void RunNamedProject(const std::string& Name, bool AsGroup);
  void RunOrStart(TProjectListItem& Entry, bool AsGroup);
  void ApplyCmdLineOverrides(TProjectListItem* Entry);
  /// Once nothing runs, closes the group's tabs one after the other, each once the one before
  /// it has gone; then the step is done.
  void WaitForGroup();
  void CloseNextGroupTab();
  /// True, with a line saying Name did not run, once a quit step has ended the run.
  bool QuitNotice(const std::string& Name);

  std::string ProjectFileOf(const TBaseProject& Project) const;
  void Tell(const TBaseProject* Project, const std::string& Line);
  void RunFailed(const TBaseProject* Project, const std::string& Text);
  void FileError(const std::string& LogFile, const std::string& Text);
  void AppendLine(const std::string& LogFile, const std::string& Line);
  void WriteExitStatus();
  void ReportLoadWarnings(const TBaseProject& Project);
  /// Names on the console and in the log each table a data comparison left out, with why.
  void ReportTablesNotCompared(const TBaseProject& Project);
  /// Says once per file what is unsafe about its stored passwords (TBaseProject::PasswordNotice).
  void ReportPasswordNotice(const TBaseProject& Project);
  /// Says once per file what its reading passed over (TBaseProject::FileWarnings), with the file.
  void ReportProjectFileWarnings(const TBaseProject& Project);
  /// Writes the caught failures noted since the last call into Project's log.
  void WriteDiagnostics(const TBaseProject& Project);

  TCmdLineTabs& FTabs;
  TControlUnit& FControl;
  TMainThreadQueue& FQueue;
  TManagePreferences& FPreferences;
  TProjectList* FProjectList;
  TCmdLineData* FCurrentCmdLineData = nullptr;
  /// The record HandleCmdLine runs: its end clears the record's command line.
  TCmdLineData* FRecord = nullptr;
  bool FCmdScriptRun = false;
  bool FQuitRequested = false;
  std::vector<std::string> FLogFiles;
  mutable std::mutex FLogLock;
  std::set<std::string> FPasswordNoticesSaid;
  std::set<std::string> FFileWarningsSaid;
  /// Script alert lines said by the completion steps of the runs now going on.
  std::set<std::string> FScriptAlertsSaid;
  std::mutex FDiagnosticLock;
  std::vector<std::string> FDiagnostics;
  std::vector<TProjectListItem*> FOverrideItems;
  std::vector<TProjectListItem*> FTemporaryItems;
  /// The record's steps left, and what its end calls.
  std::deque<TStep> FSteps;
  std::function<void()> FFinished;
  /// The group's tabs still to close, in order.
  std::deque<int> FGroupTabs;
  /// What posted calls hold of the run: they find nothing once it has gone.
  std::shared_ptr<TCmdLineRun*> FSelf;
};

} // namespace orv
