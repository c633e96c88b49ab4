#pragma once
// A fake controller and tab model for the On Completion tests: commands answer through the
// main-thread queue with the outcome a test chose, the print command makes real reports, and
// everything the sequencer asks of the tab manager is recorded.

#include "exec/on_completion.h"
#include "exec/report/print_request.h"
#include "exec/std_data_display.h"

#include "core/cmd_line_data.h"
#include "core/log_file.h"
#include "core/main_thread_queue.h"
#include "core/preferences.h"
#include "model/model_classes.h"
#include "model/on_completion.h"
#include "project/data_compare_project.h"
#include "project/option_classes.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace orv::test {

class TFakeForm : public TOncCompareForm {
public:
  TProjectType FKind = TProjectType::ptSchemaCompare;
  int64_t FSelected = 1;
  std::vector<std::string> Statuses;
  int ScriptExecutes = 0;
  int ScriptsExecuted = 0;
  TProjectType Kind() const override { return FKind; }
  int64_t CurrentTotalSelected() const override { return FSelected; }
  bool Headless = false;
  bool ScriptExecute() override {
    ++ScriptExecutes;
    return !Headless;
  }
  void ShowOnCStatus(const std::string& Text, bool End) override { Statuses.push_back(Text + (End ? " [end]" : "")); }
  void ScriptExecuted() override { ++ScriptsExecuted; }
};

/// Answers every Interact with the reports a test queued: a list of (status, text) rows, then
/// the end. Records the connection's query and file.
class TFakeInteract : public TInteractService {
public:
  explicit TFakeInteract(TMainThreadQueue& Queue) : FQueue(Queue) {}
  struct TRun {
    std::string Query;
    std::string File;
    bool FileExisted = false;
  };
  std::vector<TRun> Runs;
  std::vector<std::pair<TDataStatus, std::string>> Rows;
  /// The rows from this one on come a turn of the queue later, as from a worker slower than
  /// the main thread; -1: every report at once.
  int LaterFrom = -1;
  /// What the end report says of how far the script got; nothing when unset.
  std::optional<TScriptRunFigures> EndFigures;

  void Interact(int ID, const TBaseConnection& Connection, const std::string& QueryFilename,
                TInteractCallback Callback) override {
    Runs.push_back({Connection.ObjectQuery, QueryFilename, std::filesystem::exists(QueryFilename)});
    std::vector<std::function<void()>> reports;
    for (const auto& [status, text] : Rows) {
      reports.push_back([=, status = status, text = text] {
        TInteractReport report;
        report.Row = std::make_unique<TRowData>();
        report.Row->ColData = {text};
        report.Row->Status = static_cast<int32_t>(status);
        report.Status = status;
        report.Msg = text;
        bool cancel = false;
        Callback(ID, report, cancel);
      });
    }
    reports.push_back([=, figures = EndFigures] {
      TInteractReport end;
      end.Status = TDataStatus::dsDone;
      end.Figures = figures;
      bool cancel = false;
      Callback(ID, end, cancel);
    });
    const size_t first_later = LaterFrom < 0 ? reports.size() : static_cast<size_t>(LaterFrom);
    for (size_t i = 0; i < std::min(first_later, reports.size()); ++i)
      FQueue.Post(reports[i]);
    if (first_later >= reports.size())
      return;
    std::vector<std::function<void()>> later(reports.begin() + static_cast<std::ptrdiff_t>(first_later), reports.end());
    FQueue.Post([this, later] {
      for (const auto& report : later)
        FQueue.Post(report);
    });
  }

private:
  TMainThreadQueue& FQueue;
};

class TFakeController : public TOncController {
public:
  explicit TFakeController(TPreferences& Preferences) : FPreferences(Preferences), FFakeInteract(FQueue) {}

  TOnCHandler* Handler = nullptr;
  TCmdLineData Cmd;
  bool CommandLine = true;
  std::map<int, std::unique_ptr<TOncTab>> Tabs;
  std::vector<std::unique_ptr<TProjectListItem>> Items;
  std::vector<std::unique_ptr<TStdDataDisplay>> Runners;
  TInteractService* InteractService = nullptr;

  // What a command answers, by command; srCmdSuccess unless set.
  std::map<TCUAction, TStatusResult> Outcome;
  /// A command that never answers (a hung worker) closes the tab instead.
  std::set<TCUAction> CloseTabInstead;
  /// A command whose tab closes while it runs: the close comes first, then the answer.
  std::set<TCUAction> CloseTabBeforeAnswer;
  /// Runs as a tab goes (what went with it, its project say).
  std::function<void()> OnTabGone;
  /// Posted while a command runs, before its answer (a report that comes during a step).
  std::function<void()> DuringCommand;
  TOncCmdResult ScriptResult;

  // What happened.
  std::vector<std::pair<TCUAction, TConnectSide>> Replayed;
  std::vector<std::string> Alerts;
  std::vector<int32_t> ExitCodes;
  std::vector<std::string> RanProjects;
  std::vector<int> ClosedTabs;
  std::vector<std::string> LogFiles;
  int Quits = 0;

  TFakeInteract& FakeInteract() { return FFakeInteract; }

  TMainThreadQueue& Queue() override { return FQueue; }
  const TCmdLineData* CurrentCmdLine() const override { return &Cmd; }
  bool IsCommandLineRun() const override { return CommandLine; }
  TOncTab* FindTabItemByID(int TabID) override {
    auto found = Tabs.find(TabID);
    return found == Tabs.end() ? nullptr : found->second.get();
  }
  TProjectListItem* FindProjectItem(const std::string& ProjectName) override {
    for (auto& item : Items)
      if (item->ProjectName == ProjectName)
        return item.get();
    return nullptr;
  }
  std::function<void()> RunProjectHook;
  void RunProjectTab(TProjectListItem& Item) override {
    if (RunProjectHook)
      RunProjectHook();
    RanProjects.push_back(Item.ProjectName);
  }
  void CloseTab(int TabID, TProjectListItem*, TTabType) override {
    ClosedTabs.push_back(TabID);
    Handler->TabClosing(TabID);
    Tabs.erase(TabID);
  }
  /// Runs when a script tab of a step has been made (a test's chance to change the world).
  std::function<void()> AfterScriptTab;
  TStdDataDisplay& OpenScriptTab(TOncTab& Parent, TBaseProject&) override {
    Runners.push_back(std::make_unique<TStdDataDisplay>(Parent.PMItem, Interact(), nullptr));
    Runners.back()->Queue = &FQueue;
    if (AfterScriptTab)
      FQueue.Post(AfterScriptTab);
    return *Runners.back();
  }
  void ReplayCmd(int TabID, TCUAction Action, TConnectSide Side, TBaseProject& Project, TOncCmdDone Done) override {
    Replayed.push_back({Action, Side});
    if (CloseTabInstead.count(Action) || CloseTabBeforeAnswer.count(Action)) {
      FQueue.Post([this, TabID] {
        // The tab manager tells the steps that a tab goes before it does.
        Handler->TabClosing(TabID);
        Tabs.erase(TabID);
        if (OnTabGone)
          OnTabGone();
      });
      if (CloseTabInstead.count(Action))
        return;
    }
    if (DuringCommand)
      FQueue.Post(DuringCommand);
    TOncCmdResult result = ScriptResult;
    result.Action = Action;
    result.Side = Side;
    result.Status = Outcome.count(Action) ? Outcome[Action] : TStatusResult::srCmdSuccess;
    if (Action == TCUAction::taPrint) {
      const TPrintData request = Project.GetAndRemovePrintItem();
      PrintKinds.push_back(request.PrintAction);
      std::string error;
      const bool ok = RunPrintRequest(Project, &FPreferences, request, error);
      result.Status = ok ? TStatusResult::srCmdSuccess : TStatusResult::srCmdFail;
      result.Message = error;
      PrintErrors.push_back(error);
    }
    FQueue.Post([this, TabID, result, Done] {
      if (Done)
        Done(TabID, result);
      else
        Handler->StepCommandEnded(TabID);
    });
  }
  std::vector<std::string> PrintErrors;
  /// The report of each print request, in the order they came.
  std::vector<TTabPrintAction> PrintKinds;
  TInteractService& Interact() override { return InteractService ? *InteractService : FFakeInteract; }
  void PostPassThrough(int TabID, const TOncCmdResult& Result, TBaseProject& Project) override {
    FQueue.Post([=, this, project = &Project] {
      Handler->ProcessOnComplete(TabID, Result.Action, Result.Side, &Result, *project, Result.Status);
    });
  }
  bool CheckForCancel(const TOncTab&) override { return false; }
  void UpdateCmdLineExitCode(int32_t Code, const std::string&, bool) override { ExitCodes.push_back(Code); }
  void RecordLogFile(const std::string& Name) override { LogFiles.push_back(Name); }
  void ShowPMAlert(TProjectListItem*, const std::string& Msg, TStatusResult Status) override {
    if (Status != TStatusResult::srFlowProgress)
      Alerts.push_back(Msg);
  }
  void ShowRunNotice(TProjectListItem*, const std::string& Msg) override { Notices.push_back(Msg); }
  std::vector<std::string> Notices;
  void StopItemRun(TProjectListItem*) override {}
  /// The busy tags the tab bar was told, in order.
  std::vector<int32_t> TabTags;
  void TabBarTagChanged(const TOncTab& Tab) override { TabTags.push_back(Tab.TabBarTag); }
  void UpdateVisibleRows(TProjectListItem*) override {}
  void CloseApplication() override { ++Quits; }

private:
  TPreferences& FPreferences;
  TMainThreadQueue FQueue;
  TFakeInteract FFakeInteract;
};

class OnCompletionFixture : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterOptionClasses();
    namespace fs = std::filesystem;
    for (const char* sub : {"Reports", "Script", "Temp"})
      fs::create_directories(FFolder.Path() / sub);
    FPreferences.LarchFolders()->ProjectFolder = FFolder.Path().string() + "/";
    FPreferences.LarchFolders()->ReportFolder = (FFolder.Path() / "Reports").string() + "/";
    FPreferences.LarchFolders()->ScriptFolder = (FFolder.Path() / "Script").string() + "/";
    FController.Handler = &FHandler;
    FHandler.DateTimeText = [] { return "17/12/2026 08:00:00"; };
    FController.Cmd.HasCmdLine = true;
    FController.Cmd.IsAutoLog = true;
    FController.Cmd.CmdLogLevel = 2;
  }

  /// A project of the type with logging on, its tab (id 7) with a fake form, its list item.
  template <class TProject> TProject& MakeProject(const std::string& Name, const std::string& Connection) {
    auto project = std::make_unique<TProject>(nullptr, &FPreferences);
    TProject& kept = *project;
    kept.SetProjectName(Name);
    kept.SetSourceType(Connection);
    kept.SetTargetType(Connection);
    kept.CreateOptions();
    kept.OnCompletion()->Active = true;
    kept.OnCompletion()->ActiveLog = true;
    kept.OnCompletion()->LogFileName = LogPath();
    FProject = std::move(project);
    auto item = std::make_unique<TProjectListItem>();
    item->ProjectName = Name;
    item->ProjectType = kept.ProjectType();
    auto tab = std::make_unique<TOncTab>();
    tab->TabID = 7;
    tab->TabType = kept.ProjectType() == TProjectType::ptDataCompare ? TTabType::ttDataCompare : TTabType::ttSchemaCompare;
    tab->PMItem = item.get();
    FForm.FKind = kept.ProjectType();
    tab->Form = &FForm;
    FController.Tabs[7] = std::move(tab);
    FController.Items.push_back(std::move(item));
    return kept;
  }

  TCompleteItem& AddStep(TCompAction Action, const std::string& ItemName = "") {
    TCompleteItem& step = *FProject->OnCompletion()->Add();
    step.SetAnAction(Action);
    step.ItemName = ItemName;
    return step;
  }

  void Run(TCUAction Action = TCUAction::taRunProject) {
    FHandler.ProcessOnComplete(7, Action, TConnectSide::csiBoth, nullptr, *FProject, TStatusResult::srCmdSuccess);
    Pump();
  }

  /// Runs the queue until the steps have ended (they go on from the queue; a data script's
  /// pages load on a task of their own), then delivers what they posted last (status lines, a
  /// deferred tab close).
  void Pump() {
    for (int turn = 0; FHandler.ActiveOnC > 0; ++turn) {
      if (turn == 2000) {
        ADD_FAILURE() << "the On Completion steps never ended";
        break;
      }
      FController.Queue().WaitAndProcess(50);
    }
    while (FController.Queue().ProcessPending() > 0) {
    }
  }

  // Inside the script folder: the project keeps a log name that names that folder as it is.
  std::string LogPath() const { return (FFolder.Path() / "Script" / "run.log").string(); }
  std::string LogText() const { return ReadLogFile(LogPath()); }

  TTempFolder FFolder;
  TPreferences FPreferences;
  TFakeController FController{FPreferences};
  TOnCHandler FHandler{FController, &FPreferences};
  TFakeForm FForm;
  std::unique_ptr<TBaseProject> FProject;
};

} // namespace orv::test
