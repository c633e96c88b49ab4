// The tab manager's command line: its exit code and log, the temporary entries it runs, and
// the walk over its projects, each started once the tab before it has gone.

#include "app/tab_model.h"

#include "app/action_thread.h"
#include "app/tab_closer.h"
#include "app/control_unit.h"
#include "app/on_completion_standin.h"

#include "compare/compare_results.h"
#include "exec/data_run_log.h"
#include "exec/on_completion.h"
#include "exec/schema_run_log.h"
#include "exec/script_run_texts.h"
#include "core/visible_text.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/alert_list.h"
#include "core/log_file.h"
#include "core/text_compare.h"
#include "model/on_completion.h"
#include "model/base_schema.h"
#include "model/schema.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/project_list.h"
#include "platform/cancel_signals.h"
#include "project/schema_compare_project.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

namespace orv {

// ---- The command line ----

void TTabManager::UpdateCmdLineExitCode(int32_t AValue, const std::string& AProjectFile,
                                        bool AllowSoftReset) {
  if (!FCurrentCmdLineData)
    return;
  std::lock_guard guard(FLogLock);
  FCurrentCmdLineData->MergeExitCode(AValue, AProjectFile, AllowSoftReset);
}

void TTabManager::UpdateCmdLineScriptErrors(int64_t Count, const std::string& AProjectFile) {
  if (!FCurrentCmdLineData)
    return;
  std::lock_guard guard(FLogLock);
  FCurrentCmdLineData->MergeScriptErrors(Count, AProjectFile);
}

void TTabManager::NoteStoppedScript(const TBaseProject& Project, const std::string& How) {
  if (!FCurrentCmdLineData)
    return;
  std::lock_guard guard(FLogLock);
  FCurrentCmdLineData->StoppedScripts.push_back("project \"" + Project.ProjectName() + "\": " + How);
}

void TTabManager::UpdateCmdLineCompareExitCode(const TBaseProject* AProject) {
  if (!FCurrentCmdLineData || !AProject)
    return;
  int32_t code = kExitNoDifferences;
  if (AProject->ProjectType() == TProjectType::ptSchemaView && !OnCompletionActive(*AProject)) {
    code = kExitNothingCompared;
  } else if (const auto* compare = dynamic_cast<const TSchemaCompareProject*>(AProject);
             compare && dynamic_cast<const TCompareResults*>(compare->CompareResults())) {
    code = static_cast<const TCompareResults*>(compare->CompareResults())->HasDifference()
               ? kExitDifferencesFound
               : kExitNoDifferences;
  } else {
    // A table the comparison left out may hold differences: the run never reads as the same.
    const TResultTotals totals = AProject->GetCompareTotals();
    code = totals.FInSource + totals.FDifferent + totals.FInTarget + totals.FNumNotCompared <= 0
               ? kExitNoDifferences
               : kExitDifferencesFound;
  }
  UpdateCmdLineExitCode(code, AProject->FullFileName(), false);
}

void TTabManager::RecordLogFile(const std::string& ALogName) {
  const std::string name = TrimmedText(ALogName);
  std::lock_guard guard(FLogLock);
  if (name.empty() || std::find(FLogFiles.begin(), FLogFiles.end(), name) != FLogFiles.end())
    return;
  FLogFiles.push_back(name);
}

void TTabManager::RecordLogFile(const TBaseProject& AProject) { RecordLogFile(AProject.LogFileName()); }

std::vector<std::string> TTabManager::LogFiles() const {
  std::lock_guard guard(FLogLock);
  return FLogFiles;
}

void TTabManager::AppendLine(const std::string& LogFile, const std::string& Line) {
  if (LogFile.empty())
    return;
  std::lock_guard guard(FLogLock);
  // The same writer as the On Completion lines, so that one log never mixes encodings. A log
  // that cannot be opened or written gets no line (the writer takes back a part-line); the run
  // goes on, its exit code unchanged.
  TLogFile log;
  if (!log.Open(LogFile, /*Append=*/true, /*NoHeader=*/true))
    return;
  std::string_view rest = Line;
  if (!rest.empty() && rest.back() == '\n')
    rest.remove_suffix(1);
  for (;;) {
    const size_t end = rest.find('\n');
    log.WriteLine(rest.substr(0, end), end == std::string_view::npos);
    if (end == std::string_view::npos)
      break;
    rest.remove_prefix(end + 1);
  }
}

void TTabManager::WriteCmdLogLine(const TBaseProject* AProject, const std::string& AText,
                                  int ALevel) {
  if (!FCurrentCmdLineData || !FCurrentCmdLineData->IsAutoLog ||
      FCurrentCmdLineData->CmdLogLevel < ALevel || !AProject)
    return;
  const std::string log = TrimmedText(AProject->LogFileName());
  if (log.empty())
    return;
  // One entry, one line: what the text carries from a server or a file breaks none.
  AppendLine(log, CmdLogTimeStamp() + " CLI " + VisibleText(AText));
}

void TTabManager::FileError(const std::string& LogFile, const std::string& Text) {
  if (OnError)
    OnError(Text);
  if (!FCurrentCmdLineData || !FCurrentCmdLineData->IsAutoLog)
    return;
  RecordLogFile(LogFile);
  AppendLine(LogFile, Text);
}

void TTabManager::WriteExitStatus() {
  if (!FCurrentCmdLineData)
    return;
  // The status is decided here, once, and the logs say the one the process ends with: a run a
  // signal cancelled ends with 128 + the signal, whatever its code was.
  TCmdLineData& data = *FCurrentCmdLineData;
  const int signal = platform::CancelSignal();
  data.EndStatus = RunProcessStatus(data.ExitErrorCode, signal);
  if (!data.IsAutoLog)
    return;
  const std::string line =
      CmdLogTimeStamp() + " CLI " + ExitStatusLogText(data.ExitErrorCode, data.ScriptErrorCount, signal);
  for (const std::string& log : LogFiles())
    AppendLine(log, line);
}

void TTabManager::ApplyCmdLineOverrides(TProjectListItem* Entry) {
  if (!Entry || !FCurrentCmdLineData)
    return;
  Entry->ClearConnectionOverrides();
  if (!FCurrentCmdLineData->IsTmpProject)
    return;
  const TCmdLineData& d = *FCurrentCmdLineData;
  Entry->OverrideSrcServer = d.SrcServer;
  Entry->OverrideTgtServer = d.TgtServer;
  Entry->OverrideSrcUser = d.SrcUser;
  Entry->OverrideTgtUser = d.TgtUser;
  Entry->OverrideSrcDB = d.SrcDB;
  Entry->OverrideTgtDB = d.TgtDB;
  Entry->OverrideSrcPassword = d.SrcPass;
  Entry->OverrideTgtPassword = d.TgtPass;
  if (!Entry->IsTemporary && Entry->HasConnectionOverrides() &&
      std::find(FOverrideItems.begin(), FOverrideItems.end(), Entry) == FOverrideItems.end())
    FOverrideItems.push_back(Entry);
}

void TTabManager::CleanUpCmdLineItems() {
  for (TProjectListItem* entry : FOverrideItems)
    entry->ClearConnectionOverrides();
  FOverrideItems.clear();
  ReleaseTemporaryItems();
}

void TTabManager::ReleaseTemporaryItems() {
  if (FTemporaryItems.empty())
    return;
  if (!FProjectList) {
    FTemporaryItems.clear();
    return;
  }
  // A tab that still refers to its entry (one the user closed during the run, waiting for the
  // clean-up pass; a result that arrives later) keeps it until that tab has gone.
  std::vector<TProjectListItem*> freeing;
  std::vector<TProjectListItem*> kept;
  for (TProjectListItem* entry : FTemporaryItems) {
    if (FProjectList->IndexOf(entry) < 0)
      continue;
    (RefersToProjectItem(entry) ? kept : freeing).push_back(entry);
  }
  FTemporaryItems = std::move(kept);
  if (freeing.empty())
    return;
  // The project manager's rows point at the entries they show, and the run put a row up for
  // this one: the rows go first and are built again once the entries have gone, so that no
  // paint in between reaches a freed entry.
  TProjectManagerForm* manager = FProjectManager;
  if (manager)
    manager->ClearList();
  for (TProjectListItem* entry : freeing)
    FProjectList->RemoveEntry(FProjectList->IndexOf(entry));
  if (manager && !manager->IsDestroying() && !ClosingApplication())
    manager->RefreshProjectList();
}

void TTabManager::ForgetTemporaryItem(const TProjectListItem* Entry) {
  if (!Entry)
    FTemporaryItems.clear();
  else
    std::erase(FTemporaryItems, Entry);
}

void TTabManager::RunOrStart(TProjectListItem& Entry, bool AsGroup, std::function<void()> Then) {
  if (FCurrentCmdLineData && FCurrentCmdLineData->IsAutoLog)
    Entry.DoDefaultLog = true;
  if (Entry.IsTemporary &&
      std::find(FTemporaryItems.begin(), FTemporaryItems.end(), &Entry) == FTemporaryItems.end())
    FTemporaryItems.push_back(&Entry);
  TTabItem* tab = RunProjectTab(Entry, true);
  if (AsGroup) {
    Then();
    return;
  }
  // A completion step, or the user, may close the tab meanwhile: it is found again by its
  // identity once nothing runs, and the next project starts once it has gone.
  const int id = tab ? tab->TabID : -1;
  WhenIdle([this, id, Then = std::move(Then)] {
    GuardCmdLine([&] {
      TTabItem* still = id >= 0 ? FindTab(id) : nullptr;
      if (!still) {
        Then();
        return;
      }
      CloseTabItem(still, /*DoWait=*/true, [this, Then] { GuardCmdLine(Then); });
    });
  });
}

void TTabManager::RunNamedProject(const std::string& Name, bool AsGroup, std::function<void()> Then) {
  TProjectListItem* entry = FProjectList ? FProjectList->FindByName(Name) : nullptr;
  if (!entry) {
    RunProjectFile(Name, AsGroup, std::move(Then));
    return;
  }
  ApplyCmdLineOverrides(entry);
  RunOrStart(*entry, AsGroup, std::move(Then));
}

void TTabManager::RunProjectFile(const std::string& Name, bool AsGroup, std::function<void()> Then) {
  fs::path path = TrimmedText(Name);
  if (!path.has_extension())
    path += kProjectFileExt;
  std::error_code ec;
  // A bare name is the file in the current folder when there is one there, else the one in the
  // project folder; a failure names every file looked for.
  std::string tried;
  if (!path.has_parent_path()) {
    const fs::path here = fs::absolute(path, ec);
    std::error_code missing;
    if (!ec && fs::is_regular_file(here, missing)) {
      path = here;
    } else {
      if (!ec)
        tried = " (nor " + here.string() + ")";
      path = fs::path(FPreferences.Preferences()->LarchFolders()->ProjectFolder) / path;
    }
  }
  const std::string file = path.string();
  if (fs::exists(path, ec)) {
    TProjectListItem* entry = nullptr;
    std::string error;
    const bool made = FProjectList && FProjectList->ImportV6Project(file, entry, error, false);
    if (made && entry) {
      ApplyCmdLineOverrides(entry);
      RunOrStart(*entry, AsGroup, std::move(Then));
    } else if (entry) {
      ApplyCmdLineOverrides(entry);
      RunOrStart(*entry, AsGroup, std::move(Then));
    } else {
      UpdateCmdLineExitCode(kExitCannotProcess, file, false);
      FileError(fs::path(path).replace_extension(".log").string(),
                "Cannot process project file " + file + (error.empty() ? "" : ": " + error));
      Then();
    }
    return;
  }
  const std::string stem = path.stem().string();
  TProjectListItem* entry = stem.empty() || !FProjectList ? nullptr : FProjectList->FindByName(stem);
  if (!entry) {
    UpdateCmdLineExitCode(kExitFileNotFound, file, false);
    FileError(fs::path(path).replace_extension(".log").string(),
              "Cannot find project file " + file + tried);
    Then();
    return;
  }
  ApplyCmdLineOverrides(entry);
  RunOrStart(*entry, AsGroup, std::move(Then));
}

void TTabManager::WaitForGroup(std::function<void()> Then) {
  WhenIdle([this, Then = std::move(Then)] {
    GuardCmdLine([&] {
      // The group's tabs close one after the other, each once the one before it has gone.
      auto open = std::make_shared<std::vector<int>>();
      for (size_t i = 1; i < FTabs.size(); ++i)
        if (!FTabs[i]->Closing && !FTabs[i]->Closed)
          open->push_back(FTabs[i]->TabID);
      auto close_next = std::make_shared<std::function<void()>>();
      *close_next = [this, open, close_next, Then] {
        GuardCmdLine([&] {
          while (!open->empty()) {
            const int id = open->front();
            open->erase(open->begin());
            if (TTabItem* tab = FindTab(id)) {
              CloseTabItem(tab, /*DoWait=*/true, [close_next] { (*close_next)(); });
              return;
            }
          }
          // The last one breaks the cycle the continuation holds of itself.
          const std::function<void()> then = Then;
          *close_next = nullptr;
          then();
        });
      };
      (*close_next)();
    });
  });
}

bool TTabManager::QuitNotice(const std::string& Name) {
  if (!FQuitRequested)
    return false;
  // A quit step ended the program: what was still to run is said, never skipped quietly.
  if (OnError)
    OnError("A quit step of the On Completion steps ended the run before " + Name + " ran");
  return true;
}

void TTabManager::GuardCmdLine(const std::function<void()>& Then) {
  try {
    Then();
  } catch (const std::exception& e) {
    CmdLineStopped(e.what());
  }
}

void TTabManager::CmdLineStopped(const std::string& Why) {
  // Nothing a run throws may leave the command line waiting for ever or read as success.
  FCmdLineSteps.clear();
  if (FCurrentCmdLineData) {
    UpdateCmdLineExitCode(kExitCannotProcess, "", false);
    FCurrentCmdLineData->HasCmdLine = false;
  }
  if (OnError)
    OnError("The command line stopped: " + Why);
  const std::function<void()> finished = std::move(FCmdLineFinished);
  FCmdLineFinished = nullptr;
  if (finished)
    finished();
}

void TTabManager::NextCmdLineStep() {
  if (FCmdLineSteps.empty())
    return;
  TCmdLineStep step = std::move(FCmdLineSteps.front());
  FCmdLineSteps.erase(FCmdLineSteps.begin());
  GuardCmdLine([&] { step([this] { NextCmdLineStep(); }); });
}

bool TTabManager::HandleCmdLine(TCmdLineData* CmdLineData, std::function<void()> Finished) {
  if (!CmdLineData || !CmdLineData->HasCmdLine) {
    CleanUpCmdLineItems();
    if (Finished)
      Finished();
    return true;
  }
  FCurrentCmdLineData = CmdLineData;
  // The window moves to the monitor the command line names before anything runs: the first
  // project starts on a later turn, after the move.
  if (CmdLineData->IsChangeMonitor && FShell) {
    TPostedMessage message;
    message.Message = TTabMessage::ChangeMonitor;
    message.WParam = CmdLineData->NewMonitor;
    Post(message);
  }
  // The passwords given for the run are used as typed ones: for that side's connection of any
  // kind, without being stored.
  FControl.TempPassword.Src = CmdLineData->SrcPass;
  FControl.TempPassword.IsSrcSet = !CmdLineData->SrcPass.empty();
  FControl.TempPassword.Tgt = CmdLineData->TgtPass;
  FControl.TempPassword.IsTgtSet = !CmdLineData->TgtPass.empty();
  FCmdLineFinished = std::move(Finished);
  FCmdLineSteps.clear();
  // Each project of a list runs once the one before it has ended and its tab has gone; a quit
  // step stops each list at its next name, with a line saying so.
  auto one_by_one = [this](const std::vector<std::string>& Names, bool Named) {
    auto stopped = std::make_shared<bool>(false);
    for (const std::string& name : Names)
      FCmdLineSteps.push_back([this, name, Named, stopped](std::function<void()> Next) {
        if (*stopped || QuitNotice(name)) {
          *stopped = true;
          Next();
          return;
        }
        auto then = [this, Next] {
          CleanUpCmdLineItems();
          Next();
        };
        if (Named)
          RunNamedProject(name, /*AsGroup=*/false, then);
        else
          RunProjectFile(name, /*AsGroup=*/false, then);
      });
  };
  if (!CmdLineData->ProjectList.empty()) {
    if (CmdLineData->ProjectListIsGroup) {
      for (const std::string& name : CmdLineData->ProjectList)
        FCmdLineSteps.push_back([this, name](std::function<void()> Next) {
          RunNamedProject(name, /*AsGroup=*/true, std::move(Next));
        });
      FCmdLineSteps.push_back([this](std::function<void()> Next) {
        WaitForGroup([this, Next] {
          CleanUpCmdLineItems();
          Next();
        });
      });
    } else {
      one_by_one(CmdLineData->ProjectList, /*Named=*/true);
    }
  }
  one_by_one(CmdLineData->FileList, /*Named=*/false);
  FCmdLineSteps.push_back([this, CmdLineData](std::function<void()>) {
    WriteExitStatus();
    CmdLineData->HasCmdLine = false;
    CleanUpCmdLineItems();
    const std::function<void()> finished = std::move(FCmdLineFinished);
    FCmdLineFinished = nullptr;
    if (finished)
      finished();
  });
  FQueue.Post([self = std::weak_ptr<TTabManager*>(FSelf)] {
    if (const std::shared_ptr<TTabManager*> tabs = self.lock())
      (*tabs)->NextCmdLineStep();
  });
  return true;
}

} // namespace orv
