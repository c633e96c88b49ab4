#pragma once
// TOnCHandler: works through a project's On Completion steps after a comparison run: shows,
// saves or executes the script, writes reports, sends e-mail, saves snapshots, runs a custom
// script, exports data, starts the next project, closes the tab or quits; it logs each step and
// merges failures into the command-line exit code.

#include "exec/interact.h"
#include "exec/on_completion_controller.h"
#include "model/on_completion.h"

#include <cstdint>
#include <functional>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace orv {

class TAlertList;
class TBaseProject;
class TCompleteItem;
class TPreferences;
class TStdDataDisplay;
class TMailSender;

/// The log text of a step ("save sync script", "run project \"P\"", ...); "unknown action"
/// for nil.
std::string StepDescription(const TCompleteItem* Step);
/// The log text of an action, a run-project step's with ItemName as the project.
std::string StepDescription(TCompAction Action, const std::string& ItemName);
/// The actions a step's ActionID may hold, each with its number ("0 display sync script, 1 save
/// sync script, ...").
std::string ValidStepActionsText();

/// What a script's writers raised, as lines for the run's console and log: one per critical or
/// warning alert ("Project "P": script alert: ..." or "... script warning: ..."), and after
/// them, when any is critical, one saying that the script is incomplete. Empty for none.
/// The project's LogScriptErrors script option (its data script options for a data
/// comparison); 0 without options.
int LogScriptErrorsOption(const TBaseProject& Project);
/// A data-loss alert (a drop, a change that may lose data) names a statement the script makes;
/// it leaves the script complete, and its line says "data-loss warning" instead of "alert".
std::vector<std::string> ScriptAlertLines(const std::string& ProjectName, const TAlertList* Alerts);

/// Whether a critical alert says the script leaves something out (data-loss alerts do not).
bool ScriptIsIncomplete(const TAlertList* Alerts);

/// The console line of a script run with failed statements: how many, and the first error on
/// one line ("Project "P": 3 statements of the script failed; the first: ...").
std::string FailedStatementsLine(const std::string& ProjectName, int Failed, const std::string& FirstError);

/// Text as a line of the project's: "Project "P": " before it, unless it starts so already.
std::string ProjectLine(const TBaseProject& Project, const std::string& Text);

/// Text with every password it may hold replaced by asterisks: the values in Secrets, and the
/// value after "password=", "pwd=" (any case, "=" or ":").
std::string MaskSecrets(const std::string& Text, const std::vector<std::string>& Secrets);

/// Where a tab's step run stands while a step's command runs (the step it is at, whether the
/// run executed its script, what it waits for): the run goes on from here when the command
/// reports its end, or when the tab closes. Kept with the tab (TOncTab::StepRun) and by every
/// resume on its way, so a resume that finds the tab gone still has what its last line needs.
struct TOncStepRun {
  enum class TWait { wtNothing, wtStep, wtAutoScript, wtScriptPages };
  TCUAction Action = TCUAction::taRunProject;
  /// The tab's project; used only while the tab is there.
  TBaseProject* Project = nullptr;
  /// The project's log, for the lines written after the tab has gone.
  std::string LogFile;
  int Index = 0;
  bool ExecutedScript = false;
  TWait Waits = TWait::wtNothing;
  /// The step whose script waits for its file's pages (save or execute).
  std::optional<TCompAction> PagesFor;
  /// The runner of this run's script (the handler's SQLDetail while the run's code runs).
  TStdDataDisplay* SQLDetail = nullptr;
  bool Ended = false;
  /// Reports of the tab that came while the run was under way, delivered after its end.
  std::vector<std::function<void()>> Held;
  /// The lines of script alerts this run has said: a second step's script (a save, then an
  /// execute) carries the same alerts and does not say them again.
  std::set<std::string> AlertLinesSaid;
};

/// An e-mail a step sent: its sender, which must outlive its send, and the step's deadline.
struct TMailSend {
  std::unique_ptr<TMailSender> Sender;
  std::vector<std::string> Temporary;
  std::string EmailTo;
  /// The answer or the deadline came (main thread only).
  bool Answered = false;
  std::mutex Lock;
  std::condition_variable Arrived;
  bool Stop = false;
  std::thread Watch;
};

class TOnCHandler {
public:
  TOnCHandler(TOncController& Controller, TPreferences* Preferences);
  ~TOnCHandler();
  TOnCHandler(const TOnCHandler&) = delete;
  TOnCHandler& operator=(const TOnCHandler&) = delete;

  /// The runner holding the script of the current run, or during a report step nil. Not owned.
  TStdDataDisplay* SQLDetail = nullptr;
  /// Step runs under way (from their first step to their last line) and ProcessOnComplete
  /// calls in progress.
  int32_t ActiveOnC = 0;
  /// The longest wait for an e-mail to be sent, after which the step gives up.
  int MailWaitMs = 120000;
  /// The date-time of log lines; the locale's short date and long time unless replaced.
  std::function<std::string()> DateTimeText;

  /// A tab command has finished: starts the project's steps, or completes a step's command.
  /// The steps run until one starts a command and go on when it reports its end
  /// (StepCommandEnded), on a later turn of the main-thread queue. A report for a tab whose
  /// steps are under way is held until they end.
  void ProcessOnComplete(int TabID, TCUAction Action, TConnectSide Side, const TOncCmdResult* Data,
                         TBaseProject& Project, TStatusResult Status);
  /// A command a step started has ended (also when it failed): the tab's OnCThreading clears
  /// and the run goes on from a later turn of the queue. Nothing for a tab that has gone.
  void StepCommandEnded(int TabID);
  /// The tab is closing: its step run, if any, ends on a later turn of the queue with the line
  /// that says so; nothing of the tab is used after it.
  void TabClosing(int TabID);
  /// The completion of every worker command a step starts.
  void ScriptOncThreadDone(int TabID, const TOncCmdResult& Result, TBaseProject& Project);
  /// The rows of a script a step executes.
  void OncTabFlow(int TabID, TInteractReport& Report, bool& Cancel, TBaseProject& Project);
  /// A report step's file is written: logs where, and copies the pictures beside it.
  void ReportWritten(TBaseProject& Project, TOncTab& Tab);
  /// Logs each detail page the report step put in place, with its size, whether or not the
  /// report was saved in the end.
  void LogReportPages(TBaseProject& Project, TOncTab& Tab);

  // ---- logs ----
  /// The command-line log: written when the command line asks for a log at Level or above.
  void CliLogLine(const TBaseProject& Project, const std::string& Text, int Level);
  /// A line of the project's run log, when the project logs.
  void SimpleLog(const std::string& Text, const TBaseProject& Project, const TOncTab* Tab);
  bool ShouldLog(const TBaseProject& Project, const TOncTab* Tab) const;
  /// The script log after a step that executed a script.
  void LogExecScript(TBaseProject& Project, TOncTab& Tab, const TCompleteItem& Step);
  /// The error file LogExecScript wrote last; empty when none.
  const std::string& LastErrorFile() const { return FLastErrorFile; }

private:

  enum class TRunEnd { reNormal, reFinished, reStopped, reWaiting };
  class TDetailScope;

  /// Runs the steps from Run.Index until one waits for its command (reWaiting) or the run ends.
  TRunEnd RunSteps(int TabID, TOncStepRun& Run);
  /// What follows a step whose command has ended: the data script's move, the script log, the
  /// error counts, then the automatic script run when it is due.
  TRunEnd AfterStep(int TabID, TOncTab& Tab, TOncStepRun& Run);
  /// Goes on with a run whose step (or automatic script) waited: posted, never inside a caller.
  void Resume(int TabID, const std::shared_ptr<TOncStepRun>& Run);
  void PostResume(int TabID, const std::shared_ptr<TOncStepRun>& Run);
  /// What a run does with how its code ended: waits, or writes its last line and ends, once.
  void Conclude(int TabID, const std::shared_ptr<TOncStepRun>& Run, TRunEnd End);
  void EndRun(int TabID, const std::shared_ptr<TOncStepRun>& Run);
  void CliLogLineTo(const std::string& LogFile, const std::string& Text, int Level);
  TRunEnd PerformStep(int TabID, TOncTab& Tab, TCompleteItem& Step, int Index, TCUAction Action,
                      TBaseProject& Project, bool& ExecutedScript);
  bool NeedsAutoScript(TOncTab& Tab, int From, TCUAction Action, TBaseProject& Project) const;
  /// A step's command has ended: what its result means for the step.
  void CommandDone(int TabID, TOncTab& Tab, const TOncCmdResult& Result, TBaseProject& Project);
  void HandleScriptResult(int TabID, TOncTab& Tab, const TOncCmdResult& Result, TBaseProject& Project);
  /// The critical and warning alerts that came with a script, each as a line of the log and
  /// of the run's console, and when any is critical a line saying that the script is
  /// incomplete.
  void ReportScriptAlerts(TOncTab& Tab, const TBaseProject& Project, const TAlertList* Alerts);
  void StartScriptGeneration(int TabID, TOncTab& Tab, TCompleteItem& Step, TBaseProject& Project, TCUAction Command);
  bool RunNextProject(TOncTab& Tab, TCompleteItem& Step, TBaseProject& Project);
  TRunEnd CloseTabStep(int TabID, TOncTab& Tab, int Index, TBaseProject& Project);
  void FinishOnCompletion(TOncTab* Tab, bool PostDone);
  void PostStatus(int TabID, const std::string& Text, bool End = false);
  /// The tab's busy tag, told to the tab bar when it changes.
  void SetTabBarTag(TOncTab& Tab, int32_t Tag);
  /// A step that failed: run and command-line logs, an alert, exit code 2.
  void StepFailed(TOncTab* Tab, TBaseProject& Project, const std::string& Text);
  /// A step's outcome: one line in the run log when the project logs, else the command-line log.
  void OutcomeLog(const std::string& Text, const TBaseProject& Project, const TOncTab* Tab);
  /// A step without an ItemName wrote its file under the default name: said on the run's
  /// console and in the log, with the file it wrote. Nothing for a step that names its file.
  void SayDefaultName(const TCompleteItem* Step, const std::string& File, TBaseProject& Project, TOncTab& Tab);
  /// A file a step wrote ("Saved Deployment Script <path>", …): one line with the project's
  /// name, in the log and on the run's console.
  void SaySaved(const std::string& Line, TBaseProject& Project, TOncTab& Tab);
  std::string Now() const;

  // ---- script steps ----
  /// Opens the step's script tab with the script; true when the script's file is still being
  /// paged, the step then waiting for its pages (For: what it does with them).
  bool ShowOncScript(TOncTab& Tab, TBaseProject& Project, const TOncCmdResult& Result, TCompAction For);
  void SaveScript(TBaseProject& Project, TOncTab& Tab);
  /// Where a save step's script goes; empty when its name expands to nothing.
  std::string ScriptSaveTarget(const TCompleteItem& Step) const;
  static bool HasDifferences(const TBaseProject& Project);
  /// Why a save step has no script to write.
  std::string NothingToScript(const TOncTab& Tab, const TBaseProject& Project) const;
  /// Logs that a save step wrote no script, and why, and removes the file an earlier run left
  /// at the step's path.
  void NoScriptWritten(TBaseProject& Project, TOncTab& Tab, TCompleteItem& Step, const std::string& Why);
  void ExecuteScript(int TabID, TBaseProject& Project, TOncTab& Tab);
  bool MoveDataScript(TBaseProject& Project, TOncTab& Tab);

  // ---- report, e-mail, snapshot, custom script and bulk export (on_completion_steps.cpp) ----
  void PrintReport(int TabID, TCompleteItem& Step, TBaseProject& Project, TOncTab& Tab);
  void DoEmail(int TabID, TCompleteItem& Step, TBaseProject& Project, TOncTab& Tab);
  /// The sender answered, or the step's deadline passed first: the step's outcome, then the run
  /// goes on. Only the first of the two counts.
  void MailAnswered(int TabID, TMailSend& Send, bool TimedOut, bool Success, const std::string& Error);
  /// Lets go of the senders that have answered and finished.
  void PruneMailSends();
  void ReleaseMailSends();
  void SaveSnapshot(int TabID, TCompleteItem& Step, TBaseProject& Project, TOncTab& Tab);
  void ExecuteCustomScript(int TabID, TCompleteItem& Step, TBaseProject& Project, TOncTab& Tab);
  void RunBulkExport(int TabID, TCompleteItem& Step, TBaseProject& Project, TOncTab& Tab);
  void CommandCheck(TOncTab& Tab, TBaseProject& Project, TStatusResult Status, const std::string& Failure,
                    const std::string& Why);
  std::vector<std::string> AddAttachments(const TCompleteItem& Step, TBaseProject& Project, const TOncTab& Tab,
                                          std::vector<std::string>& Temporary);
  std::string ResolveAttachment(const std::string& Entry, TBaseProject& Project) const;
  std::vector<std::string> Secrets(const TBaseProject& Project, const TOncTab* Tab) const;
  void WriteErrorFile(const std::string& FileName, const TOncTab& Tab);

  TOncController& FController;
  TPreferences* FPreferences;
  std::string FLastErrorFile;
  std::vector<std::shared_ptr<TMailSend>> FMailSends;
  /// What the handler's posted calls hold: they do nothing once it has gone.
  std::shared_ptr<char> FAlive = std::make_shared<char>();
};

} // namespace orv
