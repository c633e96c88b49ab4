// The On Completion steps that do not concern the sync script itself: report, e-mail, snapshot,
// custom script and bulk export.

#include "exec/on_completion.h"

#include "exec/mail_sender.h"
#include "exec/report/base_print.h"
#include "loader/snapshot_load.h"

#include "core/cmd_line_data.h"
#include "core/log_file.h"
#include "core/main_thread_queue.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "core/web_settings.h"
#include "model/connection.h"
#include "model/on_completion.h"
#include "platform/safe_file.h"
#include "project/base_project.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <utility>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace orv {

namespace fs = std::filesystem;

namespace {

std::string Trim(std::string_view Text) { return std::string(Utility::Helper::TrimText(Text)); }

bool IsComparisonKind(TProjectType Type) {
  return Type == TProjectType::ptSchemaCompare || Type == TProjectType::ptDataCompare;
}

/// Comma text: entries split at commas, an entry in double quotes may hold commas and blanks.
std::vector<std::string> CommaEntries(const std::string& Text) {
  std::vector<std::string> entries;
  std::string current;
  bool quoted = false;
  // A double quote only switches the quoted state and is itself dropped, so the text "a,b", c
  // (quotes as shown) gives the two entries a,b and c. A quote left open makes the rest of the
  // text one entry.
  for (char c : Text) {
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (c == ',' && !quoted) {
      // Blank entries are skipped: a,,b gives two entries, not three.
      if (!Trim(current).empty())
        entries.push_back(Trim(current));
      current.clear();
      continue;
    }
    current += c;
  }
  // The last entry has no comma after it, so it is still held in current when the loop ends.
  if (!Trim(current).empty())
    entries.push_back(Trim(current));
  return entries;
}

/// The reports a report step's PrintAction names, with the words the refusal uses for them.
struct TReportKind {
  TCompPrintAction Step;
  TTabPrintAction Report;
  const char* Name;
};
// The script row has no report of its own, and no project type lists it as fitting. It is here so
// that a refusal can name it as "script".
constexpr TReportKind kReportKinds[] = {
    {TCompPrintAction::paSchemaSrc, TTabPrintAction::tpaSCSource, "source schema tree"},
    {TCompPrintAction::paCompSchema, TTabPrintAction::tpaSCCompareSummary, "comparison summary"},
    {TCompPrintAction::paCoSchemaDetail, TTabPrintAction::tpaSCCompareDetails, "full comparison"},
    {TCompPrintAction::paData, TTabPrintAction::tpaDCSummary, "data comparison summary"},
    {TCompPrintAction::paDataDetail, TTabPrintAction::tpaDCDetails, "data comparison details"},
    {TCompPrintAction::paScript, TTabPrintAction::tpaNull, "script"},
    {TCompPrintAction::paSchemaTgt, TTabPrintAction::tpaSCTarget, "target schema tree"},
};

/// The row of Action; a value that no row has (a hand-written 9) reads as no report.
TReportKind ReportKindRow(TCompPrintAction Action) {
  for (const TReportKind& kind : kReportKinds)
    if (kind.Step == Action)
      return kind;
  return {Action, TTabPrintAction::tpaNull, "no report"};
}

/// The PrintAction values that make a report of a project of Type, as the project editor
/// offers them.
std::vector<TCompPrintAction> FittingReportKinds(TProjectType Type) {
  using P = TCompPrintAction;
  switch (Type) {
  case TProjectType::ptSchemaCompare:
    return {P::paSchemaSrc, P::paCompSchema, P::paCoSchemaDetail, P::paSchemaTgt};
  case TProjectType::ptDataCompare:
    return {P::paData, P::paDataDetail};
  case TProjectType::ptSchemaView:
  case TProjectType::ptSnapshot:
    return {P::paSchemaSrc};
  case TProjectType::ptHelpBuilder:
  case TProjectType::ptNone:
    return {};
  }
  return {};
}

std::string ReportProjectWords(TProjectType Type) {
  switch (Type) {
  case TProjectType::ptSchemaCompare: return "a schema comparison";
  case TProjectType::ptDataCompare: return "a data comparison";
  case TProjectType::ptSchemaView: return "a schema view";
  case TProjectType::ptSnapshot: return "a snapshot project";
  case TProjectType::ptHelpBuilder:
  case TProjectType::ptNone: return "this kind of project";
  }
  return "this kind of project";
}

/// The report a step's PrintAction makes for Project. A data comparison reads the stored 0,
/// which a step written without a PrintAction holds, as its summary, as the project editor shows
/// such a data report step. A kind that does not fit the project throws, naming the kinds that do.
TTabPrintAction ReportKindFor(const TBaseProject& Project, TCompPrintAction Action) {
  const TProjectType type = Project.ProjectType();
  // This comes before the check against the fitting kinds because paSchemaSrc is not among those
  // of a data comparison: without it the stored 0 would be refused.
  if (type == TProjectType::ptDataCompare && Action == TCompPrintAction::paSchemaSrc)
    return TTabPrintAction::tpaDCSummary;
  const std::vector<TCompPrintAction> fitting = FittingReportKinds(type);
  if (std::find(fitting.begin(), fitting.end(), Action) != fitting.end())
    return ReportKindRow(Action).Report;
  std::string offered;
  // Builds a readable list: a comma goes between entries and " or " before the last, so three
  // kinds read as "A, B or C". The test for i == 0 comes first so that a single kind gets no
  // separator.
  for (size_t i = 0; i < fitting.size(); ++i)
    offered += fmt::format("{}{} ({})", i == 0 ? "" : i + 1 == fitting.size() ? " or " : ", ",
                           static_cast<int>(fitting[i]), ReportKindRow(fitting[i]).Name);
  const std::string kind = fmt::format("PrintAction {} ({})", static_cast<int>(Action), ReportKindRow(Action).Name);
  // Project types with an empty list of fitting kinds get a message of their own, as there is
  // nothing to offer instead.
  if (offered.empty())
    throw std::runtime_error(fmt::format("Project \"{}\": the report step's {} does not fit {}, which makes no reports",
                                         Project.ProjectName(), kind, ReportProjectWords(type)));
  throw std::runtime_error(fmt::format("Project \"{}\": the report step's {} does not fit {}; its reports are PrintAction {}",
                                       Project.ProjectName(), kind, ReportProjectWords(type), offered));
}

/// An absolute output name is the user's exact choice: its folder is made when missing, so that
/// the writer uses it as given rather than falling back to another folder.
void CreateAbsoluteFolder(const std::string& Name) {
  const fs::path path(Trim(Name));
  std::error_code ec;
  // A relative or bare name is left alone. The error code keeps a folder that cannot be made from
  // throwing here, and it is not reported at this point.
  if (path.is_absolute() && path.has_parent_path())
    fs::create_directories(path.parent_path(), ec);
}

} // namespace

// Does nothing for a status other than the two failures, so it can be given any result. With a Why
// of "disk full" the message is Failure, a colon and "disk full"; with an empty Why it is Failure
// alone.
void TOnCHandler::CommandCheck(TOncTab& Tab, TBaseProject& Project, TStatusResult Status, const std::string& Failure,
                               const std::string& Why) {
  if (Status != TStatusResult::srCmdFail && Status != TStatusResult::srCmdFailErr)
    return;
  // The fixed text first, then why: the file and the system's reason when a write failed.
  StepFailed(&Tab, Project, Why.empty() ? Failure : Failure + ": " + Why);
}

void TOnCHandler::PrintReport(int TabID, TCompleteItem& Step, TBaseProject& Project, TOncTab& Tab) {
  TPrintData request;
  // This may throw when the kind does not fit the project. It stands before any change to the tab
  // or the project, so a refused report leaves no print item queued and no step marked as waiting.
  request.PrintAction = ReportKindFor(Project, Step.PrintAction);
  request.AsHTML = true;
  request.IgnoreFilters = false;
  request.IgnoreChecked = false;
  // Only a schema comparison's form hands over its result tree. The cast is needed because the
  // form returns it as const while the request holds a plain pointer; the tree stays the form's.
  if (Tab.Form && Tab.Form->Kind() == TProjectType::ptSchemaCompare)
    request.ATree = const_cast<TReportTree*>(Tab.Form->ResultTree());
  request.AName = Step.CalcFileName(Step.ItemName, &Step, false, false);
  // The tab and the request share one page list. LogReportPages later reads the page names through
  // the tab's pointer, so this must be set before the request is handed to the project.
  Tab.ReportPages = request.DetailPages = std::make_shared<TReportDetailPages>();
  CreateAbsoluteFolder(request.AName);
  PostStatus(TabID, "Generating report");
  // The report builds off-screen; no script is held while it runs.
  SQLDetail = nullptr;
  Project.AddPrintItem(request);
  // Raised before the command starts, so that a result arriving during the call finds the step
  // already marked as running. The callback keeps a pointer to the project, which must therefore
  // outlive the command.
  Tab.OnCThreading = true;
  FController.ReplayCmd(TabID, TCUAction::taPrint, TConnectSide::csiBoth, Project,
                        [this, project = &Project](int Id, const TOncCmdResult& Result) {
                          ScriptOncThreadDone(Id, Result, *project);
                        });
}

void TOnCHandler::LogReportPages(TBaseProject& Project, TOncTab& Tab) {
  // Taking the list out of the tab makes a second call a no-op: the pages of one report are logged
  // once.
  const std::shared_ptr<TReportDetailPages> pages = std::exchange(Tab.ReportPages, nullptr);
  if (!pages)
    return;
  for (const std::string& page : pages->Names()) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(page, ec);
    // A page whose size cannot be read is still named, only without its size. The error code is
    // fresh for each page, so one failure does not affect the next.
    SimpleLog(ec ? "Saved report page " + page : fmt::format("Saved report page {} ({} bytes)", page, size), Project,
              &Tab);
  }
}

// The connection stays null until the project type and the step's action match one of the
// supported pairs and the schema concerned is loaded. A pair that does not match falls through to
// one shared refusal, and a good one ends in the save command.
void TOnCHandler::SaveSnapshot(int TabID, TCompleteItem& Step, TBaseProject& Project, TOncTab& Tab) {
  PostStatus(TabID, "Saving snapshot");
  // A step that cannot write its snapshot says why, on the console as in the log, and fails the
  // run as a snapshot that could not be written does: the file it names is never there.
  auto refuse = [&](const std::string& Why) {
    // This only records the failure; it does not leave the function, so each use must be followed
    // by a return.
    StepFailed(&Tab, Project, "No snapshot was saved for On Completion step " + StepDescription(&Step) + ": " + Why);
  };
  const std::string name = Step.CalcFileName(Step.ItemName, &Step, false, false);
  if (name.empty()) {
    refuse("the step's file name is empty");
    return;
  }
  const auto action = Step.Action();
  // Null when the project is of another class. The schema comparison branch needs it to reach the
  // target schema, and is skipped without it.
  auto* compare = dynamic_cast<TSchemaCompareProject*>(&Project);
  TBaseConnection* connection = nullptr;
  TConnectSide side = TConnectSide::csiSource;
  if (Project.ProjectType() == TProjectType::ptDataCompare) {
    refuse("a data comparison loads the tables it compares, not the whole schema a snapshot holds; save the "
           "snapshot from a schema comparison of the same database");
    return;
  }
  if (Project.ProjectType() == TProjectType::ptSchemaCompare && compare) {
    if (action == TCompAction::caSaveSrcSnap) {
      if (!Project.SourceSchema()) {
        refuse("the source schema is not loaded");
        return;
      }
      connection = Project.SourceConnection();
    } else if (action == TCompAction::caSaveTgtSnap) {
      if (!compare->TargetSchema()) {
        refuse("the target schema is not loaded");
        return;
      }
      connection = compare->TargetConnection();
      side = TConnectSide::csiTarget;
    }
  } else if (Project.ProjectType() == TProjectType::ptSchemaView && action == TCompAction::caSaveSnap) {
    if (!Project.SourceSchema()) {
      refuse("the schema is not loaded");
      return;
    }
    connection = Project.SourceConnection();
  }
  // For example, a schema comparison whose step is caSaveSnap matches neither side above and
  // arrives here with no connection. The message then names the steps that such a project accepts.
  if (!connection) {
    refuse(Project.ProjectType() == TProjectType::ptSchemaView
               ? "a schema view has one schema: its step is \"save snapshot\""
               : "a schema comparison saves the snapshot of a side: its steps are \"save source snapshot\" and "
                 "\"save target snapshot\"");
    return;
  }
  // The file the writer will take, said whole: a relative name lies under the project folder,
  // whose folders are made for it.
  const std::string file = SnapshotFileName(
      name, FPreferences && FPreferences->LarchFolders() ? FPreferences->LarchFolders()->ProjectFolder : std::string());
  // A bare file name has an empty parent path, and there is no folder to make for it.
  if (const fs::path folder = fs::path(file).parent_path(); !folder.empty()) {
    std::error_code ec;
    fs::create_directories(folder, ec);
  }
  // The command is given only the side, not a file name, so the name travels on the connection and
  // must be set before the command starts.
  connection->SnapshotName = file;
  Tab.OnCThreading = true;
  FController.ReplayCmd(TabID, TCUAction::taSaveSnapshot, side, Project,
                        [this, project = &Project](int Id, const TOncCmdResult& Result) {
                          ScriptOncThreadDone(Id, Result, *project);
                        });
}

// Turns an attachment entry that refers to a step, or to the log, into a file name. An empty
// result means that the entry names neither; AddAttachments then uses the entry's own text as the
// file.
std::string TOnCHandler::ResolveAttachment(const std::string& Entry, TBaseProject& Project) const {
  // Identities are hashes and may be negative; only -1 means there is none.
  const int32_t ocid = TCompleteItem::GetFileNameOCID(Entry);
  if (ocid == -1)
    return {};
  std::string name;
  if (ocid == 0) {
    name = Project.LogFileName();
  } else {
    const TCompleteItem* step = Project.OnCompletion() ? Project.OnCompletion()->GetItemFromOCID(ocid) : nullptr;
    if (!step)
      return {};
    // The name a step recorded when it wrote its file wins, since SaveScript may have resolved it
    // differently from the plain calculation below.
    if (!step->ActualFileName.empty()) {
      name = step->ActualFileName;
    } else {
      std::string folder =
          FPreferences && FPreferences->LarchFolders() ? FPreferences->LarchFolders()->ReportFolder : std::string();
      // An empty folder must stay empty: adding the slash to it would turn a relative item name
      // into one at the file system's root.
      if (!folder.empty() && folder.back() != '/')
        folder += '/';
      // The report folder is put in front only if the item name does not hold it yet. With /r as
      // the folder, a.html becomes /r/a.html, while /R/a.html is kept, as the comparison ignores
      // ASCII case.
      if (!folder.empty() && LowerCaseAscii(step->ItemName).find(LowerCaseAscii(folder)) != std::string::npos)
        name = step->CalcFileName(step->ItemName, step, false, false);
      else
        name = step->CalcFileName(folder + Trim(step->ItemName), step, false, false);
    }
  }
  // Only the last path component counts: /out.d/report gets .html, while report.v2 is taken to
  // have an extension already and stays as it is.
  if (!name.empty() && !fs::path(name).has_extension())
    name += ".html";
  return name;
}

// Temporary receives folders, not files. The caller owns them and must remove them with their
// contents once the mail is done with.
std::vector<std::string> TOnCHandler::AddAttachments(const TCompleteItem& Step, TBaseProject& Project,
                                                     const TOncTab& Tab, std::vector<std::string>& Temporary) {
  std::vector<std::string> files;
  const std::string log = Project.LogFileName();
  for (const std::string& entry : CommaEntries(Step.AttachmentList)) {
    std::string file;
    if (entry.find('{') != std::string::npos)
      file = ResolveAttachment(entry, Project);
    if (file.empty())
      file = entry;
    // Written before the log is copied below, so where logging is on, an attached log already
    // holds the line that announces it.
    SimpleLog("Attachment " + file, Project, &Tab);
    std::error_code ec;
    if (file == log && fs::exists(file, ec)) {
      // The log goes out with its passwords masked, as a copy of its own.
      const fs::path folder = fs::temp_directory_path() / ("orv-mail-" + std::to_string(::getpid()) + "-" +
                                                           std::to_string(Temporary.size()) + "-" +
                                                           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
      // The process id, the number of folders made so far and a clock reading keep the folder
      // apart from those of other mails, so the copy inside can keep the log's own file name.
      fs::create_directories(folder, ec);
      const fs::path copy = folder / fs::path(file).filename();
      platform::WriteFileAtomic(copy, MaskSecrets(ReadLogFile(file), Secrets(Project, &Tab)));
      Temporary.push_back(folder.string());
      file = copy.string();
    }
    files.push_back(file);
  }
  return files;
}

// The checks up to the status message return before the tab is marked as waiting, so a mail that
// is not due leaves nothing for the run to wait for.
void TOnCHandler::DoEmail(int TabID, TCompleteItem& Step, TBaseProject& Project, TOncTab& Tab) {
  if (!Tab.Form)
    return;
  // With EmailOnDiff off, a comparison with nothing selected still sends its mail. Projects that
  // are not comparisons skip this check.
  if (IsComparisonKind(Project.ProjectType()) && Tab.Form->CurrentTotalSelected() < 1 && Step.EmailOnDiff) {
    SimpleLog("No e-mail was sent: the comparison found no selected differences", Project, &Tab);
    return;
  }
  // The editor's labels: 1 "Send when Command Line", 2 "Send only when using GUI".
  const bool command_line = FController.IsCommandLineRun();
  // A RunState other than 1 or 2 sends in both kinds of run. This skip leaves no line in the log,
  // unlike the one above.
  if ((Step.RunState == 1 && !command_line) || (Step.RunState == 2 && command_line))
    return;
  PostStatus(TabID, "Sending email");
  // A local copy of the account: the fallback port and the TLS setting below change this mail's
  // settings, not the stored preferences.
  TLarchSmtpSettings settings;
  if (FPreferences && FPreferences->Email()) {
    const TLarchSmtpSettings& account = *FPreferences->Email();
    settings.Server = account.Server;
    settings.Port = account.Port;
    settings.User = account.User;
    settings.SetPassword(account.GetPassword());
    settings.Email_Sender = account.Email_Sender;
  }
  if (settings.Port == 0)
    settings.Port = 2525;
  settings.SetUseTLS(true);

  TMailMessage message;
  message.ToList = Step.EmailTo;
  message.CCList = Step.EmailCC;
  message.BCCList = Step.EmailBCC;
  message.Subject = Step.CalcFileName(Step.Subject, &Step, false, /*NoFileStrip=*/true);
  message.Body = Step.Body;
  if (Step.Action() == TCompAction::caEmailLog) {
    const std::string marker = "<Will Insert Log Here>";
    const std::string log = MaskSecrets(ReadLogFile(Project.LogFileName()), Secrets(Project, &Tab));
    // The search goes on after the inserted log, not inside it. A log that holds the marker text
    // itself would otherwise be expanded again without end.
    for (size_t at = message.Body.find(marker); at != std::string::npos; at = message.Body.find(marker, at + log.size()))
      message.Body.replace(at, marker.size(), log);
  }
  std::vector<std::string> temporary;
  message.Attachments = AddAttachments(Step, Project, Tab, temporary);
  std::unique_ptr<TMailSender> sender = MakeMailSender(settings, FController.Queue());
  if (!sender) {
    // No TMailSend owns the folders yet, so they have to be removed here; after the move below,
    // MailAnswered does it.
    for (const auto& folder : temporary) {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
    }
    StepFailed(&Tab, Project, "The e-mail was not sent: this program has no mail sender");
    return;
  }
  // The step waits for the sender's answer, or for its deadline, whichever comes first; the
  // run goes on from there. The sender lives until it has answered, after the step if need be.
  PruneMailSends();
  auto send = std::make_shared<TMailSend>();
  send->Sender = std::move(sender);
  send->Temporary = std::move(temporary);
  send->EmailTo = Step.EmailTo;
  FMailSends.push_back(send);
  // Set before Send, because the sender may answer within that call and MailAnswered then ends the
  // step at once.
  Tab.OnCThreading = true;
  const std::weak_ptr<char> alive = FAlive;
  // The sender keeps its callback: the callback must not keep the sender.
  send->Sender->Send(message, [this, alive, weak = std::weak_ptr<TMailSend>(send), TabID](bool Success,
                                                                                         const std::string& Error) {
    // Both must still exist: the send record, and the handler behind this, whose lifetime FAlive
    // tells. An answer that comes after either is gone is dropped.
    if (const auto kept = weak.lock(); kept && alive.lock())
      MailAnswered(TabID, *kept, /*TimedOut=*/false, Success, Error);
  });
  // An answer given during Send has already ended the step, and there is nothing left to watch.
  if (send->Answered)
    return;
  // The thread holds a strong reference to the send, so the lock and the condition it waits on
  // live as long as it does.
  send->Watch = std::thread([this, alive, send, TabID, wait = MailWaitMs] {
    std::unique_lock lock(send->Lock);
    // True means Stop was set, even if that happened before the wait began; false means the
    // deadline passed first.
    if (send->Arrived.wait_for(lock, std::chrono::milliseconds(wait), [&] { return send->Stop; }))
      return;
    lock.unlock();
    // The timeout goes through the queue instead of being handled on this thread, so the tab and
    // the project are not touched from here. If the answer got in first, MailAnswered finds
    // Answered set and does nothing.
    FController.Queue().Post([this, alive, send, TabID] {
      if (alive.lock())
        MailAnswered(TabID, *send, /*TimedOut=*/true, false, {});
    });
  });
}

void TOnCHandler::MailAnswered(int TabID, TMailSend& Send, bool TimedOut, bool Success, const std::string& Error) {
  // The answer and the timeout can both arrive, and the first one decides. Without this the step
  // would be ended twice, and the second call could end a later step's wait.
  if (Send.Answered)
    return;
  Send.Answered = true;
  {
    // Stop changes under the lock so that the watch cannot test it, miss the notification and then
    // sleep until its deadline.
    std::lock_guard lock(Send.Lock);
    Send.Stop = true;
  }
  Send.Arrived.notify_all();
  for (const auto& folder : Send.Temporary) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  TOncTab* tab = FController.FindTabItemByID(TabID);
  // The tab may have been closed, or its run ended, while the mail was out. The project is
  // therefore looked up again through the tab, and nothing is logged when it is not found.
  TBaseProject* project = tab && tab->StepRun ? tab->StepRun->Project : nullptr;
  if (tab && project) {
    // Tested first because a timeout also comes with Success false and an empty Error, and would
    // otherwise be reported as a failure without a reason.
    if (TimedOut)
      StepFailed(tab, *project, "The e-mail was not sent: the mail server did not answer in time");
    else if (!Success)
      StepFailed(tab, *project, "The e-mail was not sent: " + MaskSecrets(Error, Secrets(*project, tab)));
    else
      SimpleLog("E-mail sent to " + Send.EmailTo, *project, tab);
    PostStatus(TabID, "Running On Completion events...");
  }
  StepCommandEnded(TabID);
}

void TOnCHandler::PruneMailSends() {
  std::erase_if(FMailSends, [](const std::shared_ptr<TMailSend>& Send) {
    // A send that timed out counts as answered while its sender may still be at work, so both
    // conditions are needed before the sender may be destroyed.
    if (!Send->Answered || Send->Sender->Busy())
      return false;
    // Destroying a std::thread that is still joinable ends the program. The join is short, as
    // MailAnswered has already set Stop.
    if (Send->Watch.joinable())
      Send->Watch.join();
    return true;
  });
}

void TOnCHandler::ReleaseMailSends() {
  // A sender that never answered stays until the handler goes; its watch ends now.
  for (auto& send : FMailSends) {
    {
      std::lock_guard lock(send->Lock);
      send->Stop = true;
    }
    send->Arrived.notify_all();
    // The lock is released before this join: the watch must take it again to leave its wait, and
    // joining while holding it would deadlock.
    if (send->Watch.joinable())
      send->Watch.join();
  }
  FMailSends.clear();
}

void TOnCHandler::ExecuteCustomScript(int TabID, TCompleteItem& Step, TBaseProject& Project, TOncTab& Tab) {
  if (Trim(Step.ExecScript).empty())
    return;
  if (Step.ExecScriptState == 0) {
    // A mismatch ends the step before a connection is touched, so nothing is run. It is reported
    // through the item's status, an alert and the exit code, not through StepFailed.
    if (Step.GetHashScript() != Step.ExecScriptHash) {
      SimpleLog("Exec script hash compare failed - check the project", Project, &Tab);
      CliLogLine(Project, "Exec script hash compare failed - check the project", 2);
      if (Tab.PMItem)
        Tab.PMItem->ItemStatus = TItemStatus::psInternalFail;
      FController.ShowPMAlert(Tab.PMItem, "Custom script does not match hash", TStatusResult::srCmdFailErr);
      FController.UpdateCmdLineExitCode(kExitCannotProcess, Project.FullFileName(), false);
      return;
    }
    SimpleLog("Custom script hash verified", Project, &Tab);
  }
  const TOnCompletion* completion = Project.OnCompletion();
  if ((Tab.PMItem && Tab.PMItem->DoDefaultLog) || (completion && completion->Active && completion->ActiveLog)) {
    const std::string log = Trim(Project.LogFileName());
    // Best effort: the custom script runs whether or not its start reaches the log.
    TLogFile file;
    if (!log.empty() && file.Open(log, /*Append=*/true, /*NoHeader=*/false)) {
      file.WriteLine("Begin execute a custom script", false);
      file.WriteLine("Script starts with : " + Step.ExecScript.substr(0, 30), true);
    }
  }
  // ExecScriptOnSrc picks the source for any project type; the target is taken only for
  // comparisons. A schema view with the flag off thus has no connection, and its script is logged
  // as not run.
  TBaseConnection* connection = Step.ExecScriptOnSrc ? Project.SourceConnection()
                                : IsComparisonKind(Project.ProjectType()) ? Project.TargetConnection()
                                                                          : nullptr;
  if (!connection) {
    SimpleLog("The custom script was not run: the project has no such connection", Project, &Tab);
    return;
  }
  // The script's text travels on the connection, which is why Interact gets an empty file name
  // below. These fields must be set before that call.
  connection->ObjectQuery = Step.ExecScript;
  connection->ExecScriptAction = TExecScriptAction::esaRunQuery;
  connection->ExecScriptWorkflow = TExecScriptWorkflow::eswScriptBatch;
  Tab.BeginScriptRun("the custom script", /*HasText=*/false);
  if (TProjectListItem* item = Tab.PMItem) {
    item->Scripting = true;
    FController.UpdateVisibleRows(item);
  }
  Tab.OnCThreading = true;
  // Asks for the closing log lines once the script has ended; LogExecScript clears the flag again.
  Tab.OnCDoLog = true;
  if (Tab.Form)
    Tab.Form->ShowOnCStatus("Starting sync", false);
  FController.Interact().Interact(TabID, *connection, "",
                                  [this, project = &Project](int Id, TInteractReport& Report, bool& Cancel) {
                                    OncTabFlow(Id, Report, Cancel, *project);
                                  });
}

// Unlike the other steps here that start work, this one marks no wait and passes no callback: the
// export's result is known when ProcessBulkDataOnC returns.
void TOnCHandler::RunBulkExport(int TabID, TCompleteItem& Step, TBaseProject& Project, TOncTab& Tab) {
  if (!Tab.Form || Tab.Form->Kind() != TProjectType::ptDataCompare)
    return;
  PostStatus(TabID, "Running Bulk Data Export");
  std::string error;
  if (!Tab.Form->ProcessBulkDataOnC(Step, error)) {
    StepFailed(&Tab, Project, error.empty() ? "Bulk data export is not available for this view" : "Bulk Data Export failed with " + error);
    return;
  }
  // The tab is looked up again by its id, so the completion status is posted only if it still
  // exists and has its form after the export.
  if (TOncTab* tab = FController.FindTabItemByID(TabID); tab && tab->Form)
    PostStatus(TabID, "Completed Bulk Data Export");
}

} // namespace orv
