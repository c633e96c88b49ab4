// The On Completion handler's script steps: starting the script's generation and taking its
// result and alerts, showing it in a runner, and the file work of the save, move and execute
// steps and of a written report.
#include "exec/on_completion.h"
#include "exec/on_completion_rules.h"

#include "platform/safe_file.h"

#include "exec/mail_sender.h"
#include "exec/script_save.h"
#include "exec/std_data_display.h"

#include "core/alert_list.h"
#include "core/cmd_line_data.h"
#include "core/main_thread_queue.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/text_file_encoding.h"
#include "core/utility_helper.h"
#include "core/visible_text.h"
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

void TOnCHandler::StartScriptGeneration(int TabID, TOncTab& Tab, TCompleteItem& Step, TBaseProject& Project,
                                        TCUAction Command) {
  if (TProjectListItem* item = Tab.PMItem) {
    Project.SetIgnoreDependents(item->IgnoreDependents);
    Project.AllowDependDrop = item->AllowDependDrops;
    item->AlertMsg.clear();
    item->AlertMsgTarget.clear();
    item->ItemStatus = TItemStatus::psNone;
    item->DataItemStatus = TItemStatus::psNone;
    item->GeneratingScript = true;
    FController.UpdateVisibleRows(item);
  }
  Tab.CurrentOnC = &Step;
  Tab.OnCThreading = true;
  TOncCmdDone done;
  if (Command != TCUAction::taMakeScriptAndRun)
    done = [this, project = &Project](int Id, const TOncCmdResult& Result) { ScriptOncThreadDone(Id, Result, *project); };
  FController.ReplayCmd(TabID, Command, TConnectSide::csiBoth, Project, std::move(done));
}

void TOnCHandler::HandleScriptResult(int TabID, TOncTab& Tab, const TOncCmdResult& Result, TBaseProject& Project) {
  const auto action = ActionOf(Tab.CurrentOnC);
  if (!action)
    return;
  // Said before the script is saved or run: whoever reads the console or the log learns what
  // the script leaves out whatever becomes of it.
  if (*action == TCompAction::caSyncSave || *action == TCompAction::caExecuteSync)
    ReportScriptAlerts(Tab, Project, Result.Alerts.get());
  if (*action == TCompAction::caSyncSave) {
    if (!ShowOncScript(Tab, Project, Result, *action))
      SaveScript(Project, Tab);
  } else if (*action == TCompAction::caExecuteSync) {
    Tab.OnCScriptErrors = 0;
    Tab.OnCScriptLost = false;
    if (!ShowOncScript(Tab, Project, Result, *action))
      ExecuteScript(TabID, Project, Tab);
  }
}

static bool IsDataLossAlert(const TAlertListItem& Alert) {
  // A drop the script makes, or a change that may lose what the target holds: the statement is
  // in the script, so the script is whole; the alert warns of what running it costs.
  // A column drop's alert is not flagged as a drop (it concerns its table), so its words tell.
  return Alert.IsDrop || ContainsText(Alert.Msg, "loss of data") || ContainsText(Alert.Msg, "data may be lost") ||
         ContainsText(Alert.Msg, "data loss may occur");
}

static bool IsTransferAlert(const TAlertListItem& Alert) {
  // A table the script rebuilds or alters in place, and how its rows cross to the new form (a
  // column of another name feeding it, a NOT NULL column without a default): the statements are
  // in the script, so it is whole; the alert warns that running it may not carry every row or
  // value as it is, or may fail on the target's rows.
  return StartsText("Recreating ", Alert.Msg) || ContainsText(Alert.Msg, "Table Create") ||
         ContainsText(Alert.Msg, "may fail");
}

static bool LeavesScriptIncomplete(const TAlertListItem& Alert) {
  return IsCriticalAlert(Alert.AlertType) && !IsDataLossAlert(Alert) && !IsTransferAlert(Alert);
}

bool ScriptIsIncomplete(const TAlertList* Alerts) {
  if (!Alerts)
    return false;
  for (int i = 0; i < Alerts->Count(); ++i)
    if (const TAlertListItem* alert = Alerts->Items(i); alert && LeavesScriptIncomplete(*alert))
      return true;
  return false;
}

std::vector<std::string> ScriptAlertLines(const std::string& ProjectName, const TAlertList* Alerts) {
  std::vector<std::string> lines;
  if (!Alerts)
    return lines;
  int left_out = 0;
  int data_loss = 0;
  int transfer = 0;
  for (int i = 0; i < Alerts->Count(); ++i) {
    const TAlertListItem* alert = Alerts->Items(i);
    if (!alert || (!IsCriticalAlert(alert->AlertType) && alert->AlertType != TErrorState::esWarning))
      continue;
    const bool critical = IsCriticalAlert(alert->AlertType);
    const bool incomplete = LeavesScriptIncomplete(*alert);
    const bool loss = critical && !incomplete && IsDataLossAlert(*alert);
    const bool moves = critical && !incomplete && !loss;
    left_out += incomplete ? 1 : 0;
    data_loss += loss ? 1 : 0;
    transfer += moves ? 1 : 0;
    lines.push_back(fmt::format("Project \"{}\": script {}: {}", ProjectName,
                                incomplete ? "alert"
                                : loss     ? "data-loss warning"
                                : moves    ? "transfer warning"
                                           : "warning",
                                AlertLine(*alert)));
  }
  if (left_out > 0) {
    lines.push_back(fmt::format("Project \"{}\": the sync script is incomplete ({} critical alert{})", ProjectName,
                                left_out, left_out == 1 ? "" : "s"));
  }
  if (left_out == 0 && data_loss > 0) {
    lines.push_back(fmt::format("Project \"{}\": the sync script is complete; {} statement{} in it may lose data "
                                "(see the data-loss warning{})",
                                ProjectName, data_loss, data_loss == 1 ? "" : "s", data_loss == 1 ? "" : "s"));
  }
  if (left_out == 0 && transfer > 0) {
    lines.push_back(fmt::format("Project \"{}\": the sync script is complete; {} of its table changes may not "
                                "carry the target's rows as they are (see the transfer warning{})",
                                ProjectName, transfer, transfer == 1 ? "" : "s"));
  }
  return lines;
}

std::string FailedStatementsLine(const std::string& ProjectName, int Failed, const std::string& FirstError) {
  // One line on the console: the server's message, then the statement it names.
  const std::string first = OneLineText(FirstError);
  std::string line = fmt::format("Project \"{}\": {} statement{} of the script failed", ProjectName, Failed,
                                 Failed == 1 ? "" : "s");
  if (!first.empty())
    line += "; the first: " + std::string(Utility::Helper::TrimText(first));
  return line;
}

void TOnCHandler::ReportScriptAlerts(TOncTab& Tab, const TBaseProject& Project, const TAlertList* Alerts) {
  const std::vector<std::string> lines = ScriptAlertLines(Project.ProjectName(), Alerts);
  for (const std::string& line : lines) {
    if (Tab.StepRun && !Tab.StepRun->AlertLinesSaid.insert(line).second)
      continue;
    OutcomeLog(line, Project, &Tab);
    FController.ShowRunNotice(Tab.PMItem, line);
  }
  FController.ScriptAlertsSaid(lines);
}

// ---- script steps ------------------------------------------------------------------------

bool TOnCHandler::ShowOncScript(TOncTab& Tab, TBaseProject& Project, const TOncCmdResult& Result, TCompAction For) {
  SQLDetail = nullptr;
  TStdDataDisplay& runner = FController.OpenScriptTab(Tab, Project);
  SQLDetail = &runner;
  if (!IsDataProject(Project)) {
    runner.Load(Result.ActiveScript);
    return false;
  }
  runner.LoadFromFile(Result.ActiveScriptFileName);
  if (runner.PagesLoaded || !Tab.StepRun)
    return false;
  // The file is paged on a task of its own: the step goes on when its pages are there. A
  // runner that goes with its tab never reports; the tab's close ends the run instead.
  Tab.StepRun->Waits = TOncStepRun::TWait::wtScriptPages;
  Tab.StepRun->PagesFor = For;
  Tab.OnCThreading = true;
  runner.OnPagesLoaded = [this, alive = std::weak_ptr<char>(FAlive), TabID = Tab.TabID] {
    if (alive.lock())
      StepCommandEnded(TabID);
  };
  return true;
}

std::string TOnCHandler::ScriptSaveTarget(const TCompleteItem& Step) const {
  const std::string name = Step.CalcFileName(Step.ItemName, &Step, false, false);
  if (name.empty() || !FPreferences)
    return name;
  return ResolveScriptSaveFilename(name, *FPreferences);
}

bool TOnCHandler::HasDifferences(const TBaseProject& Project) {
  const TResultTotals totals = Project.GetCompareTotals();
  if (!IsDataProject(Project))
    return totals.FInSource + totals.FDifferent + totals.FInTarget > 0;
  // Without a table result the run's outcome is unknown here: the script decides. A table left
  // out is no proof that the tables agree: the script says what it leaves out.
  const int64_t tables = totals.FNumInSource + totals.FNumInTarget + totals.FNumDiff + totals.FNumSame;
  return tables == 0 || totals.FNumInSource + totals.FNumInTarget + totals.FNumDiff + totals.FNumNotCompared > 0;
}

std::string TOnCHandler::NothingToScript(const TOncTab& Tab, const TBaseProject& Project) const {
  if (Tab.PMItem && Tab.PMItem->AsCmdDone)
    return "the script was already made for this run";
  if (!HasDifferences(Project))
    return "no differences";
  return "no differences are selected for the script";
}

void TOnCHandler::NoScriptWritten(TBaseProject& Project, TOncTab& Tab, TCompleteItem& Step, const std::string& Why) {
  const std::string target = ScriptSaveTarget(Step);
  std::string text = "No script written: " + Why;
  std::string failure;
  // A file left at this exact path by an earlier run would pass for this run's script. Only a
  // plain file at the path the step writes is removed: never a folder, a link or anything else.
  std::error_code status_error;
  if (!target.empty() && fs::is_regular_file(fs::symlink_status(target, status_error))) {
    std::error_code remove_error;
    if (fs::remove(target, remove_error))
      text += "; the script of an earlier run at " + target + " was removed";
    else
      failure = "The script of an earlier run at " + target + " could not be removed: " + remove_error.message();
  }
  Step.ActualFileName.clear();
  Step.FileRenamePending = false;
  OutcomeLog(text, Project, &Tab);
  if (!failure.empty())
    StepFailed(&Tab, Project, failure);
}

void TOnCHandler::SaveScript(TBaseProject& Project, TOncTab& Tab) {
  TCompleteItem* step = Tab.CurrentOnC;
  if (!step || !SQLDetail)
    return;
  std::string name = step->CalcFileName(step->ItemName, step, false, false);
  if (name.empty())
    return;
  if (IsDataProject(Project)) {
    if (FPreferences)
      name = ResolveScriptSaveFilename(name, *FPreferences);
    if (name.empty())
      return;
    step->ActualFileName = name;
    step->FileRenamePending = true;
    if (Tab.PMItem)
      Tab.PMItem->AutoDeleteDS = false;
    CliLogLine(Project, "Data script will be retained as " + name, 2);
    return;
  }
  if (SQLDetail->ScriptFromFile) {
    SQLDetail->SaveScript(name);
  } else {
    // Written here, not through the runner's own save: a script that cannot be written fails
    // the run with the file and the system's reason, it is never skipped quietly.
    const std::string target = FPreferences ? ResolveScriptSaveFilename(name, *FPreferences) : name;
    if (target.empty())
      return;
    try {
      TextFileEncoding::WriteTextFileWithPreamble(target, SQLDetail->ScriptText);
    } catch (const std::exception& e) {
      step->ActualFileName.clear();
      StepFailed(&Tab, Project, "The sync script could not be saved to " + target + ": " + e.what());
      return;
    }
    SQLDetail->ScriptActualFilename = target;
  }
  const std::string saved = SQLDetail->ScriptActualFilename.empty() ? name : SQLDetail->ScriptActualFilename;
  if (!SQLDetail->ScriptActualFilename.empty())
    step->ActualFileName = SQLDetail->ScriptActualFilename;
  SaySaved("Saved Deployment Script " + saved, Project, Tab);
  SayDefaultName(step, saved, Project, Tab);
}

bool TOnCHandler::MoveDataScript(TBaseProject& Project, TOncTab& Tab) {
  if (!IsDataProject(Project) || !SQLDetail)
    return true;
  TOnCompletion& steps = *Project.OnCompletion();
  TCompleteItem* pending = nullptr;
  for (int i = 0; i < steps.Count() && !pending; ++i) {
    TCompleteItem* step = steps.GetItem(i);
    if (ActionOf(step) == TCompAction::caSyncSave && step->FileRenamePending && !step->ActualFileName.empty())
      pending = step;
  }
  if (!pending)
    return true;
  const std::string source = SQLDetail->ScriptFilename;
  const std::string destination = pending->ActualFileName;
  std::error_code ec;
  if (!source.empty() && fs::exists(source, ec) && fs::exists(destination, ec) && fs::equivalent(source, destination, ec)) {
    if (Tab.PMItem) {
      Tab.PMItem->ScriptFilename = destination;
      Tab.PMItem->AutoDeleteDS = false;
    }
    SQLDetail->ScriptActualFilename = destination;
    pending->FileRenamePending = false;
    return true;
  }
  if (source.empty() || !fs::exists(source, ec)) {
    StepFailed(&Tab, Project, "Unable to save the generated data script because the source file was not found: " + source);
    return false;
  }
  fs::rename(source, destination, ec);
  std::string why = ec ? ec.message() : std::string();
  if (ec == std::errc::cross_device_link) {
    // Across file systems the script is copied whole under a temporary name first: a disk that
    // fills never leaves half a script in place of an older one.
    why.clear();
    try {
      platform::CopyFileAtomic(source, destination);
      fs::remove(source, ec);
    } catch (const platform::ESafeWriteError& error) {
      why = error.what();
    }
  }
  if (!why.empty()) {
    StepFailed(&Tab, Project,
               fmt::format("Unable to rename generated data script from {} to {} ({})", source, destination, why));
    return false;
  }
  // A cancelled run names the script where it now is, not the name it was first saved under.
  platform::NoteSavedFileMoved(source, destination);
  SQLDetail->ScriptFilename = destination;
  SQLDetail->ScriptActualFilename = destination;
  if (Tab.PMItem) {
    Tab.PMItem->ScriptFilename = destination;
    Tab.PMItem->AutoDeleteDS = false;
  }
  if (TBaseConnection* target = Project.TargetConnection())
    target->QueryFileName = destination;
  pending->FileRenamePending = false;
  SaySaved("Saved Deployment Script " + destination, Project, Tab);
  SayDefaultName(pending, destination, Project, Tab);
  return true;
}

/// The script a step runs, as its messages name it: its file, when it has one.
static std::string RunScriptName(const TStdDataDisplay& Runner, bool Data) {
  const std::string& file = Data || Runner.ScriptActualFilename.empty() ? Runner.ScriptFilename
                                                                        : Runner.ScriptActualFilename;
  return file.empty() ? std::string("the sync script (not saved to a file)") : "the script " + file;
}

/// Whether the file a step runs holds anything as the step hands it on: the worker reads it
/// later, and one read empty is no script without statements. A text is read as it was handed:
/// its statements are what the worker finds in it.
static bool RunScriptHasText(const TStdDataDisplay& Runner, bool Data) {
  if (!Data)
    return false;
  std::error_code ec;
  const uintmax_t size = fs::file_size(Runner.ScriptFilename, ec);
  return !ec && size > 0;
}

/// Whether a script opens its own transaction: a line that is BEGIN; alone.
static bool OpensItsOwnTransaction(const std::string& Script) {
  size_t start = 0;
  while (start < Script.size()) {
    size_t end = Script.find('\n', start);
    if (end == std::string::npos)
      end = Script.size();
    std::string_view line(Script.data() + start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
      line.remove_prefix(1);
    if (SameText(line, "BEGIN;"))
      return true;
    start = end + 1;
  }
  return false;
}

void TOnCHandler::ExecuteScript(int TabID, TBaseProject& Project, TOncTab& Tab) {
  TBaseConnection* target = Project.TargetConnection();
  if (!SQLDetail || (Project.ProjectType() != TProjectType::ptSchemaCompare && !IsDataProject(Project)))
    return;
  if (!target) {
    SimpleLog("The sync script was not executed: the project has no target connection", Project, &Tab);
    return;
  }
  const bool data = IsDataProject(Project);
  std::string file;
  if (data) {
    target->QueryFileName = SQLDetail->ScriptFilename;
    target->ExecScriptAction = TExecScriptAction::esaRunQryFile;
    target->MaxRecords = 1;
    file = SQLDetail->ScriptFilename;
  } else {
    // A PostgreSQL sync script runs in one transaction, so that a failing statement leaves the
    // target as it was (after a failure the server refuses the rest, and COMMIT ends in a
    // rollback). The script manager writes its scripts inside their own BEGIN and COMMIT; one
    // without them is wrapped here, never one that has them (a second BEGIN only draws the
    // server's warnings).
    const bool wrap = dynamic_cast<TPGConnection*>(target) && !OpensItsOwnTransaction(SQLDetail->ScriptText);
    target->ObjectQuery = wrap ? "BEGIN;\r\n" + SQLDetail->ScriptText + "\r\nCOMMIT;" : SQLDetail->ScriptText;
    target->ExecScriptAction = TExecScriptAction::esaRunQuery;
  }
  target->ExecScriptWorkflow = TExecScriptWorkflow::eswScriptBatch;
  Tab.BeginScriptRun(RunScriptName(*SQLDetail, data), RunScriptHasText(*SQLDetail, data));
  if (TProjectListItem* item = Tab.PMItem) {
    (data ? item->DataScripting : item->Scripting) = true;
    FController.UpdateVisibleRows(item);
  }
  Tab.OnCThreading = true;
  Tab.OnCDoLog = true;
  if (Tab.Form)
    Tab.Form->ShowOnCStatus("Starting sync", false);
  SetTabBarTag(Tab, 21);
  FController.Interact().Interact(TabID, *target, file,
                                  [this, project = &Project](int Id, TInteractReport& Report, bool& Cancel) {
                                    OncTabFlow(Id, Report, Cancel, *project);
                                  });
}

void TOnCHandler::ReportWritten(TBaseProject& Project, TOncTab& Tab) {
  const std::string report = Project.PrintFilename;
  if (report.empty())
    return;
  SaySaved("Saved report " + report, Project, Tab);
  SayDefaultName(Tab.CurrentOnC, report, Project, Tab);
  if (!FPreferences || !FPreferences->LarchFolders())
    return;
  // The page shows its pictures from its own folder: a report written elsewhere than the report
  // folder, where the writer keeps them, gets a copy of each beside it.
  const fs::path pictures = FPreferences->LarchFolders()->ReportFolder;
  const fs::path folder = fs::path(report).parent_path();
  std::error_code ec;
  if (pictures.empty() || folder.empty() || fs::equivalent(pictures, folder, ec))
    return;
  for (const char* name : {"arrow.png", "arrowdown.png", "plus.png", "minus.png", "equal.png", "insrc.png",
                           "intgt.png", "diff.png", "dataequal.png", "datasrc.png", "datatgt.png", "datadiff.png"}) {
    const fs::path from = pictures / name;
    if (!fs::is_regular_file(from, ec))
      continue;
    try {
      WriteSnapshotFile(folder / name, from);
    } catch (const std::exception& e) {
      OutcomeLog(std::string("The report's picture ") + name + " was not copied beside it: " + e.what(), Project,
                 &Tab);
    }
  }
}

} // namespace orv
