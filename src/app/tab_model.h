#pragma once
// The tab model without a display: the tabs of the main window as objects, the one interface
// every run form offers the tab manager, the headless run form, and the tab manager's run,
// wait, close and command-line parts (exit codes, command-line log lines, the On Completion
// hand-off). The Qt tab bar and forms attach to the same model later.

#include "app/control_types.h"

#include "core/cmd_line_data.h"
#include "exec/on_completion_controller.h"
#include "project/project_types.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orv {

class TActionThread;
class TBaseProject;
class TCompleteItem;
class TControlUnit;
class TMainThreadQueue;
class TManagePreferences;
class TProjectList;
class TProjectListItem;
class TTabManager;

/// What the tab manager asks of the form of a tab, whatever draws it.
class TTabForm {
public:
  virtual ~TTabForm() = default;
  virtual void Flow(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
                    const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel,
                    int64_t CurPos, int64_t TotalCount) = 0;
  virtual void ThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                          const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) = 0;
  virtual void ScriptFlow(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
                          const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel,
                          int64_t CurPos, int64_t TotalCount) = 0;
  virtual void ScriptThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                                const TBaseProject* AProject, TStatusResult AStatus,
                                bool& DoCancel) = 0;
  virtual void CancelCmd() = 0;
  virtual bool ThreadRunning() const = 0;
  virtual TBaseProject* GetCurrentProject() const = 0;
};

/// One tab.
class TTabItem {
public:
  std::unique_ptr<TTabForm> Form;
  std::string TabCaption;
  int TabID = 0;
  TTabType TabType = TTabType::ttNA;
  bool Pending = false;
  bool Closing = false;
  bool Closed = false;
  std::string TabHint;
  TProjectListItem* PMItem = nullptr;
  TTabItem* ParentTab = nullptr;
  TCompleteItem* CurrentOnC = nullptr;
  /// Set while a step of the completion actions runs on a thread: the runner keeps waiting.
  bool OnCThreading = false;
  int OnCScriptErrors = 0;
  std::string OnCErrors;
  bool OnCDoLog = false;
  std::string LogName;
  /// The tab as the On Completion steps see it while they run.
  TOncTab OnC;
};

/// The run form of a tab with no display: it loads the tab's project through the controller,
/// runs it and hands the end of the run to the tab manager.
class THeadlessRunForm : public TTabForm {
public:
  THeadlessRunForm(TTabManager& Tabs, TTabItem& Tab);
  ~THeadlessRunForm() override;

  /// Loads the project file and, once it is loaded, runs it.
  void Run(const std::string& ProjectFile, TProjectType Type);

  void Flow(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
            const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel, int64_t CurPos,
            int64_t TotalCount) override;
  void ThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) override;
  void ScriptFlow(int ATabID, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
                  const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel,
                  int64_t CurPos, int64_t TotalCount) override;
  void ScriptThreadDone(int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                        const TBaseProject* AProject, TStatusResult AStatus,
                        bool& DoCancel) override;
  /// Stops the tab's commands at their next check.
  void CancelCmd() override;
  bool ThreadRunning() const override;
  TBaseProject* GetCurrentProject() const override { return FProject.get(); }

private:
  TControlCallback DoneCallback();
  TFlowControlCallback FlowCallback();

  TTabManager& FTabs;
  TTabItem& FTab;
  std::unique_ptr<TBaseProject> FProject;
  std::shared_ptr<TActionThread> FThread;
  /// The command that loaded the project, while it ends.
  std::shared_ptr<TActionThread> FPrevious;
  bool FCancel = false;
  /// A result arrives at most once per command: the run's end is handed on once.
  bool FEnded = false;
};

class TTabManager {
public:
  TTabManager(TControlUnit& Control, TMainThreadQueue& Queue, TManagePreferences& Preferences,
              TProjectList* ProjectList);
  ~TTabManager();

  // The tabs.
  /// Opens (or reuses) the run tab of a project list entry and starts its run.
  TTabItem* RunProjectTab(TProjectListItem& Entry, bool ForceRun);
  TTabItem* GeneralTabCreation(TTabType Type, const std::string& Caption, TProjectListItem* Entry);
  TTabItem* FindTab(int TabID) const;
  /// The tabs that are open, in order.
  std::vector<TTabItem*> Tabs() const;
  /// True while a form runs a command, a tab runs a completion step on a thread, or a
  /// command-line deployment runs.
  bool AnyRunning() const;
  /// Closes a tab; with DoWait first waits (pumping the main-thread queue) while it runs.
  void CloseTabItem(TTabItem* Tab, bool DoWait);
  /// Pumps the main-thread queue until nothing runs any more.
  void WaitWhileRunning();

  // What the forms call.
  void TabFlow(TTabItem& Tab, TCUAction Action, TConnectSide ConnectSide, const std::string& Msg,
               TStatusResult AStatus, int64_t CurPos, int64_t TotalCount);
  void TabThreadDone(TTabItem& Tab, TCUAction Action, TConnectSide ConnectSide, const TCommandData& Data,
                     TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);
  /// Hands the end of a run to the completion actions on a later turn of the main thread.
  void PostPassThrough(TTabItem& Tab, TCUAction Action, TConnectSide ConnectSide,
                       TBaseProject* AProject, TStatusResult AStatus, bool DoCancel);
  /// The result callback of a command-line deployment.
  void CmdLineThreadDone(int AID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                         const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel);
  /// What a script's writers left out or warned of, on the console and in the command-line
  /// log; nothing for no alerts.
  void ReportScriptAlerts(const TBaseProject& Project, const TAlertList* Alerts);
  /// Ends a hand-off that no completion handler can take: the reason in the logs and exit 2.
  void OnCompletionUnavailable(const TOnCPassThru& PassThru, const std::string& Why);

  // The command line.
  /// Runs the record's names and files (14.142); always true.
  bool HandleCmdLine(TCmdLineData* CmdLineData);
  void UpdateCmdLineExitCode(int32_t AValue, const std::string& AProjectFile, bool AllowSoftReset);
  void UpdateCmdLineCompareExitCode(const TBaseProject* AProject);
  void RecordLogFile(const std::string& ALogName);
  void RecordLogFile(const TBaseProject& AProject);
  void WriteCmdLogLine(const TBaseProject* AProject, const std::string& AText, int ALevel);
  std::vector<std::string> LogFiles() const;

  TControlUnit& Control() const { return FControl; }
  TCmdLineData* CurrentCmdLineData() const { return FCurrentCmdLineData; }
  TProjectList* ProjectList() const { return FProjectList; }
  TManagePreferences& Preferences() const { return FPreferences; }
  TMainThreadQueue& Queue() const { return FQueue; }

  /// Every failure line of a command-line run (orvmain writes them to standard error).
  std::function<void(const std::string&)> OnError;
  /// A run tab opened (true) or closed (false), with the project file.
  std::function<void(const std::string&, bool)> OnRunState;

private:
  void RunProjectFile(const std::string& Name, bool AsGroup);
  void RunNamedProject(const std::string& Name, bool AsGroup);
  void RunOrStart(TProjectListItem& Entry, bool AsGroup);
  void ApplyCmdLineOverrides(TProjectListItem* Entry);
  void CleanUpCmdLineItems();
  void WaitForGroup();
  void StartDeployment(TTabItem* Tab, TBaseProject* Project);
  std::string ProjectFileOf(const TBaseProject& Project) const;
  void ReportLoadWarnings(const TBaseProject& Project);
  void RunFailed(const TBaseProject* Project, const std::string& Text);
  void FileError(const std::string& LogFile, const std::string& Text);
  void AppendLine(const std::string& LogFile, const std::string& Line);
  void WriteExitStatus();

  TControlUnit& FControl;
  TMainThreadQueue& FQueue;
  TManagePreferences& FPreferences;
  TProjectList* FProjectList;
  std::vector<std::unique_ptr<TTabItem>> FTabs;
  int FNextTabID = 1;
  TCmdLineData* FCurrentCmdLineData = nullptr;
  bool FCmdScriptRun = false;
  std::vector<std::string> FLogFiles;
  mutable std::mutex FLogLock;
  std::vector<TProjectListItem*> FOverrideItems;
  std::vector<TProjectListItem*> FTemporaryItems;
};

/// The local date and time as the command-line log writes it.
std::string CmdLogTimeStamp();

} // namespace orv
