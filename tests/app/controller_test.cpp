// The controller and its command threads on saved projects with snapshot sides: the side a
// command runs for, the results of loads, runs and refusals, the order of a run's progress and
// result, and the commands that must end in exactly one result.

#include "app/action_thread.h"
#include "app/control_unit.h"
#include "app/run_services.h"

#include "compare/compare_results.h"
#include "compare/schema_convert.h"

#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "datacompare/data_reader.h"
#include "model/pg_connection.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/schema_compare_project.h"
#include "project/view_projects.h"

#include "support/fixtures.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace orv {
namespace {

struct TResult {
  TCUAction Action;
  TConnectSide Side;
  TStatusResult Status;
  std::string Text;
  const TBaseProject* Project;
};

class ControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallRunServices();
    FProjects = (FHome.Documents() / "SQL Orv").string() + "/";
    fs::create_directories(FProjects);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FProjects);
    FManager = std::make_unique<TManagePreferences>(*FCore);
    ASSERT_TRUE(FManager->LoadSettings(FProjects));
    FControl = std::make_unique<TControlUnit>(FQueue, FCore.get(), FManager.get());
  }

  std::string SaveProject(const std::string& Name, const std::string& Source,
                          const std::string& Target) {
    std::unique_ptr<TBaseProject> p;
    TBaseProject::CreateProject(TProjectType::ptSchemaCompare, p, FManager->Preferences());
    p->SetProjectName(Name);
    p->SetFilePath(FProjects);
    p->SetSourceType("TSnapshotConnection");
    static_cast<TSnapshotConnection*>(p->SourceConnection())->Filename = fs::absolute(Source).string();
    auto* compare = static_cast<TSchemaCompareProject*>(p.get());
    compare->SetTargetType("TSnapshotConnection");
    static_cast<TSnapshotConnection*>(compare->TargetConnection())->Filename =
        fs::absolute(Target).string();
    p->CreateOptions();
    EXPECT_TRUE(p->SaveProject(false)) << p->ProcessError();
    return p->FullFileName();
  }

  TControlCallback Collect() {
    return [this](int, TCUAction Action, TConnectSide Side, TCommandData& Data, const TBaseProject* Project,
                  TStatusResult Status, bool&) {
      std::string text;
      const bool is_text = Status == TStatusResult::srCmdFail || Status == TStatusResult::srConnectInvalid ||
                           Status == TStatusResult::srCmdFailErr || Status == TStatusResult::srNotSupported;
      if (is_text)
        text = CommandText(Data);
      Results.push_back({Action, Side, Status, text, Project});
      // A project handed to the receiver belongs to it.
      if (std::unique_ptr<TBaseProject> owned = TakeProject(Data))
        Owned.push_back(std::move(owned));
    };
  }
  TFlowControlCallback CollectFlow() {
    return [this](int, TCUAction, TConnectSide, const std::string& Msg, const TBaseProject*, TStatusResult,
                  bool&, int64_t CurPos, int64_t) {
      Events.push_back(Msg + "@" + std::to_string(CurPos));
    };
  }
  void Wait(const std::shared_ptr<TActionThread>& Thread) {
    while (!Thread->Finished())
      FQueue.WaitAndProcess(10);
    FQueue.ProcessPending();
  }
  /// The project of a file, loaded through the controller.
  TBaseProject* Load(const std::string& File) {
    Wait(FControl->CmdEventWaitable(1, TCUAction::taLoadProject, File, TProjectType::ptSchemaCompare,
                                    TConnectSide::csiBoth, Collect(), nullptr));
    EXPECT_FALSE(Owned.empty());
    Results.clear();
    return Owned.empty() ? nullptr : Owned.back().get();
  }

  test::TSettingsHome FHome;
  std::string FProjects;
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
  TMainThreadQueue FQueue;
  std::unique_ptr<TControlUnit> FControl;
  std::vector<TResult> Results;
  std::vector<std::string> Events;
  std::vector<std::unique_ptr<TBaseProject>> Owned;
};

const char* kSource = "examples/source.xml";
const char* kTarget = "examples/target.xml";

// A command works on its own copy of the install and folder settings: the window moving the
// project folder while the command runs (on another thread) neither races with it nor
// changes the folders the command started with.
TEST_F(ControllerTest, ACommandHasItsOwnCopyOfTheFolderSettings) {
  const std::string file = SaveProject("OwnFolders", kSource, kTarget);
  auto thread = FControl->CmdEventWaitable(1, TCUAction::taRunProject, file,
                                           TProjectType::ptSchemaCompare, TConnectSide::csiSource,
                                           Collect(), nullptr);
  ASSERT_NE(thread->CoreSettings(), nullptr);
  EXPECT_NE(thread->CoreSettings(), FCore.get());
  ASSERT_NE(thread->Preferences(), nullptr);
  EXPECT_EQ(&thread->Preferences()->CoreSettings(), thread->CoreSettings());
  EXPECT_EQ(thread->CoreSettings()->ProjectFolder(), FProjects);
  FCore->UpdateProjectFolder((FHome.Documents() / "Moved").string());
  EXPECT_EQ(thread->CoreSettings()->ProjectFolder(), FProjects);
  Wait(thread);
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srProjectDone);
}

TEST_F(ControllerTest, ARunConcernsBothSidesOnlyWhenStartedFromAFile) {
  const std::string file = SaveProject("Sides", kSource, kTarget);
  auto thread = FControl->CmdEventWaitable(1, TCUAction::taRunProject, file,
                                           TProjectType::ptSchemaCompare, TConnectSide::csiSource,
                                           Collect(), nullptr);
  EXPECT_EQ(thread->ForSide(), TConnectSide::csiBoth);
  Wait(thread);
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srProjectDone);
  Results.clear();
  // A replayed run keeps the side it was given, and a wrong side still ends in one result.
  TBaseProject* project = Load(file);
  thread = FControl->ReplayCmdWaitable(2, TCUAction::taRunProject, project, TConnectSide::csiSource,
                                       Collect(), nullptr);
  EXPECT_EQ(thread->ForSide(), TConnectSide::csiSource);
  Wait(thread);
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srCmdFail);
}

TEST_F(ControllerTest, ARunReportsItsPhasesBeforeItsResult) {
  TBaseProject* project = Load(SaveProject("Phases", kSource, kTarget));
  ASSERT_NE(project, nullptr);
  auto thread = FControl->ReplayCmdWaitable(3, TCUAction::taRunProject, project,
                                            TConnectSide::csiBoth, Collect(), CollectFlow());
  Wait(thread);
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srProjectDone);
  EXPECT_EQ(Results[0].Project, project);
  std::vector<std::string> phases;
  for (const std::string& e : Events)
    if (e.rfind("Comparing", 0) == 0 || e.rfind("Checking recreate", 0) == 0 || e.rfind("Completed compare", 0) == 0)
      phases.push_back(e);
  EXPECT_EQ(phases, (std::vector<std::string>{"Comparing source and target schema@95",
                                              "Checking recreate and mapping rules for modified tables@96",
                                              "Completed compare@100"}));
  ASSERT_NE(static_cast<TSchemaCompareProject*>(project)->TargetSchema(), nullptr);
}

// A data comparison maps its tables first, and says so, before it opens the sides' rows; a
// snapshot side, which holds no rows, then refuses the run in one result.
TEST_F(ControllerTest, ADataRunSaysItMapsBeforeASnapshotSideRefusesIt) {
  std::unique_ptr<TBaseProject> p;
  TBaseProject::CreateProject(TProjectType::ptDataCompare, p, FManager->Preferences());
  p->SetProjectName("DataOfSnapshots");
  p->SetFilePath(FProjects);
  p->SetSourceType("TSnapshotConnection");
  static_cast<TSnapshotConnection*>(p->SourceConnection())->Filename = fs::absolute(kSource).string();
  auto* compare = static_cast<TSchemaCompareProject*>(p.get());
  compare->SetTargetType("TSnapshotConnection");
  static_cast<TSnapshotConnection*>(compare->TargetConnection())->Filename = fs::absolute(kTarget).string();
  p->CreateOptions();
  ASSERT_TRUE(p->SaveProject(false)) << p->ProcessError();
  Wait(FControl->CmdEventWaitable(7, TCUAction::taRunProject, p->FullFileName(), TProjectType::ptDataCompare,
                                  TConnectSide::csiBoth, Collect(), CollectFlow()));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srNotSupported);
  EXPECT_EQ(Results[0].Text, "A data comparison needs a live connection on both sides: a snapshot holds no rows");
  EXPECT_NE(std::find(Events.begin(), Events.end(), "Mapping tables and columns for data compare@10"), Events.end());
}

// A test of a project's connections tries the source first, then the target, one result each.
TEST_F(ControllerTest, ATestOfAProjectTriesTheSourceThenTheTarget) {
  TBaseProject* project = Load(SaveProject("Tested", kSource, kTarget));
  ASSERT_NE(project, nullptr);
  Wait(FControl->ReplayCmdWaitable(8, TCUAction::taTestConnect, project, TConnectSide::csiBoth, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 2u);
  EXPECT_EQ(Results[0].Side, TConnectSide::csiSource);
  EXPECT_EQ(Results[1].Side, TConnectSide::csiTarget);
  for (const TResult& r : Results) {
    EXPECT_EQ(r.Action, TCUAction::taTestConnect);
    EXPECT_EQ(r.Status, TStatusResult::srConnected);
  }
}

TEST_F(ControllerTest, CommandsThatCannotRunEndInOneResultWithTheirText) {
  const std::string file = SaveProject("Refusals", kSource, kTarget);
  TBaseProject* loaded = Load(file);
  ASSERT_NE(loaded, nullptr);
  struct TCase {
    TCUAction Action;
    std::string File;   // empty: replay the loaded project
    TStatusResult Status;
    std::string Text;
  };
  const std::vector<TCase> cases = {
      {TCUAction::taLoadProject, FProjects + "missing.xlp", TStatusResult::srCmdFail,
       "Could not find " + FProjects + "missing.xlp"},
      {TCUAction::taLoadData, "", TStatusResult::srConnectInvalid, "Internal error, unknown request"},
      // Not compared yet: making or running a script says so instead of never answering.
      {TCUAction::taMakeScript, "", TStatusResult::srCmdFail,
       "Both schemas must be loaded and compared before a script is made"},
      {TCUAction::taMakeScriptAndRun, "", TStatusResult::srCmdFail,
       "Both schemas must be loaded and compared before a script is made"},
      {TCUAction::taPrint, "", TStatusResult::srCmdFail, "No report defined"},
      {TCUAction::taGenDataScript, "", TStatusResult::srCmdFail, "Only a data comparison has a data script"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(EnumName(c.Action));
    Results.clear();
    std::shared_ptr<TActionThread> thread =
        c.File.empty()
            ? FControl->ReplayCmdWaitable(4, c.Action, loaded, TConnectSide::csiBoth, Collect(), nullptr)
            : FControl->CmdEventWaitable(4, c.Action, c.File, TProjectType::ptSchemaCompare,
                                         TConnectSide::csiBoth, Collect(), nullptr);
    Wait(thread);
    ASSERT_EQ(Results.size(), 1u);
    EXPECT_EQ(Results[0].Status, c.Status);
    EXPECT_EQ(Results[0].Text, c.Text);
    EXPECT_EQ(Results[0].Action, c.Action);
  }
  // A report asked of a project whose schemas were never loaded says which side is missing.
  TPrintData request;
  request.PrintAction = TTabPrintAction::tpaSCSource;
  loaded->AddPrintItem(request);
  Results.clear();
  Wait(FControl->ReplayCmdWaitable(4, TCUAction::taPrint, loaded, TConnectSide::csiBoth, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srCmdFail);
  EXPECT_EQ(Results[0].Text, "Source schema not loaded for report");
  // With the source loaded alone, the report names the side still missing.
  Results.clear();
  Wait(FControl->ReplayCmdWaitable(4, TCUAction::taLoadSchema, loaded, TConnectSide::csiSource, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  ASSERT_EQ(Results[0].Status, TStatusResult::srLoadDone);
  ASSERT_NE(loaded->SourceSchema(), nullptr);
  loaded->AddPrintItem(request);
  Results.clear();
  Wait(FControl->ReplayCmdWaitable(4, TCUAction::taPrint, loaded, TConnectSide::csiBoth, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srCmdFail);
  EXPECT_EQ(Results[0].Text, "Target schema not loaded for report");
}

TEST_F(ControllerTest, ADeploymentToATargetThatCannotRunItFails) {
  TBaseProject* project = Load(SaveProject("NoRun", kSource, kTarget));
  ASSERT_NE(project, nullptr);
  Wait(FControl->ReplayCmdWaitable(6, TCUAction::taRunProject, project, TConnectSide::csiBoth,
                                   Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  ASSERT_EQ(Results[0].Status, TStatusResult::srProjectDone);
  Results.clear();
  Wait(FControl->ReplayCmdWaitable(6, TCUAction::taMakeScriptAndRun, project, TConnectSide::csiBoth,
                                   Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  // The script is made, but a snapshot cannot run it: a failure, not "0 errors".
  EXPECT_EQ(Results[0].Status, TStatusResult::srCmdFail);
  EXPECT_EQ(Results[0].Text, "A snapshot target cannot run a script");
  EXPECT_EQ(project->ScriptErrors().FScriptErrorCount, 0);
}

TEST_F(ControllerTest, EditingWithoutAProjectHandsOverANewOne) {
  Wait(FControl->CmdEventWaitable(5, TCUAction::taEditProject, "", TProjectType::ptSchemaCompare,
                                  TConnectSide::csiBoth, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srCmdSuccess);
  ASSERT_NE(Results[0].Project, nullptr);
  EXPECT_NE(Results[0].Project->SourceConnection(), nullptr);
  EXPECT_NE(Results[0].Project->TargetConnection(), nullptr);
}

TEST_F(ControllerTest, AConnectionCommandNeedsAConnection) {
  TSchemaCompareProject not_a_connection;
  EXPECT_THROW(FControl->ConnectCommand(TCUAction::taTestConnect, &not_a_connection, Collect()),
               std::logic_error);
  EXPECT_EQ(FControl->RunningCount(), 0);
}

TEST_F(ControllerTest, AConnectionCommandRunsOnACopyForTheSideItDescribes) {
  TSnapshotConnection connection;
  connection.Filename = fs::absolute(kTarget).string();
  connection.IsTarget = true;
  int tab_id = 0;
  TConnectSide side = TConnectSide::csiBoth;
  TStatusResult status = TStatusResult::srNone;
  FControl->ConnectCommand(TCUAction::taTestConnect, &connection,
                           [&](int ATabID, TCUAction, TConnectSide Side, TCommandData&, const TBaseProject*,
                               TStatusResult Status, bool&) {
                             tab_id = ATabID;
                             side = Side;
                             status = Status;
                           });
  // The caller's connection changes while the command runs: the command has its own copy.
  connection.Filename = "/no/such/snapshot.xml";
  while (FControl->RunningCount() > 0)
    FQueue.WaitAndProcess(10);
  FQueue.ProcessPending();
  EXPECT_EQ(tab_id, -1);
  EXPECT_EQ(side, TConnectSide::csiTarget);
  EXPECT_EQ(status, TStatusResult::srConnected);
  // A connection that fails its check ends in one result naming what is missing.
  connection.Filename.clear();
  Results.clear();
  FControl->ConnectCommand(TCUAction::taTestConnect, &connection, Collect());
  while (FControl->RunningCount() > 0)
    FQueue.WaitAndProcess(10);
  FQueue.ProcessPending();
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srConnectInvalid);
  EXPECT_EQ(Results[0].Text.rfind("Could not locate the snapshot file", 0), 0u) << Results[0].Text;
}

TEST_F(ControllerTest, AFileLoadsAsItsOwnKindAndASaveLeavesTheCallersProject) {
  // A schema view file asked for as a schema comparison loads as the schema view it is.
  std::unique_ptr<TBaseProject> view;
  TBaseProject::CreateProject(TProjectType::ptSchemaView, view, FManager->Preferences());
  view->SetProjectName("AView");
  view->SetFilePath(FProjects);
  view->SetSourceType("TSnapshotConnection");
  static_cast<TSnapshotConnection*>(view->SourceConnection())->Filename = fs::absolute(kSource).string();
  view->CreateOptions();
  ASSERT_TRUE(view->SaveProject(false)) << view->ProcessError();
  Wait(FControl->CmdEventWaitable(1, TCUAction::taLoadProject, view->FullFileName(), TProjectType::ptSchemaCompare,
                                  TConnectSide::csiBoth, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srCmdSuccess);
  ASSERT_NE(Results[0].Project, nullptr);
  EXPECT_NE(dynamic_cast<const TSchemaViewProject*>(Results[0].Project), nullptr);
  EXPECT_EQ(Results[0].Project->ProjectType(), TProjectType::ptSchemaView);
  // A schema view loads its one side, whatever side the command names.
  TBaseProject* loaded_view = Owned.back().get();
  Results.clear();
  Wait(FControl->ReplayCmdWaitable(1, TCUAction::taLoadSchema, loaded_view, TConnectSide::csiBoth, Collect(),
                                   nullptr));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srLoadDone);
  EXPECT_EQ(Results[0].Side, TConnectSide::csiSource);
  EXPECT_NE(loaded_view->SourceSchema(), nullptr) << "the loaded schema is the project's";

  // A save reports srSaved with the caller's own object, which it keeps.
  TBaseProject* project = Load(SaveProject("Saved", kSource, kTarget));
  ASSERT_NE(project, nullptr);
  Results.clear();
  Wait(FControl->ReplayCmdWaitable(2, TCUAction::taSaveProject, project, TConnectSide::csiBoth, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srSaved);
  EXPECT_EQ(Results[0].Project, project);
  EXPECT_EQ(project->ProjectName(), "Saved");
}

TEST_F(ControllerTest, ARunsPasswordsGoToTabCommandsAndNotToTheEditorsOwn) {
  // The passwords typed for one run stay with the commands of tabs; the editor's commands (no
  // tab) on another project use what was typed there.
  FControl->TempPassword.Src = "run-source";
  FControl->TempPassword.IsSrcSet = true;
  FControl->TempPassword.Tgt = "run-target";
  FControl->TempPassword.IsTgtSet = true;
  TBaseProject* project = Load(SaveProject("Pw", kSource, kTarget));
  ASSERT_NE(project, nullptr);
  // One command at a time: three at once on one project would race over the project itself.
  auto run = FControl->ReplayCmdWaitable(3, TCUAction::taRunProject, project, TConnectSide::csiBoth, Collect(), nullptr);
  EXPECT_TRUE(run->TempPassword().IsSrcSet && run->TempPassword().IsTgtSet);
  EXPECT_EQ(run->TempPassword().Tgt, "run-target");
  Wait(run);
  auto editor = FControl->ReplayCmdWaitable(-1, TCUAction::taLoadDataSchema, project, TConnectSide::csiBoth, Collect(),
                                            nullptr);
  EXPECT_FALSE(editor->TempPassword().IsSrcSet || editor->TempPassword().IsTgtSet)
      << "the editor's load took the passwords of another run";
  Wait(editor);
  auto on_completion = FControl->ReplayCmdWaitable(-2, TCUAction::taRunProject, project, TConnectSide::csiBoth,
                                                   Collect(), nullptr);
  EXPECT_TRUE(on_completion->TempPassword().IsSrcSet) << "a run's On Completion steps without a tab";
  Wait(on_completion);
}

// The Preferences form writes the window's settings in place; a command started before keeps
// the values it started with (a copy of its own, passwords too) and never reads them mid-write.
TEST_F(ControllerTest, ACommandRunsOnTheSettingsAsTheyWereWhenItStarted) {
  const std::string file = SaveProject("Settings", kSource, kTarget);
  TPreferences& window = *FManager->Preferences();
  window.LarchFolders()->ScriptFolder = FProjects + "scripts before/";
  window.GeneralSettings()->AllowDelete = true;
  window.Email()->SetPassword("mail secret");
  auto run = FControl->CmdEventWaitable(1, TCUAction::taRunProject, file, TProjectType::ptSchemaCompare,
                                        TConnectSide::csiBoth, Collect(), nullptr);
  window.LarchFolders()->ScriptFolder = FProjects + "scripts after/";
  window.GeneralSettings()->AllowDelete = false;
  Wait(run);
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srProjectDone);
  ASSERT_NE(run->Preferences(), nullptr);
  ASSERT_NE(run->Preferences(), FManager.get());
  const TPreferences& seen = *run->Preferences()->Preferences();
  EXPECT_EQ(seen.LarchFolders()->ScriptFolder, FProjects + "scripts before/");
  EXPECT_TRUE(seen.GeneralSettings()->AllowDelete);
  EXPECT_EQ(seen.Email()->GetPlainPassword(), "mail secret");
  EXPECT_EQ(seen.LarchFolders()->ProjectFolder, window.LarchFolders()->ProjectFolder);
}

TEST_F(ControllerTest, TwoCommandsRunAtTheSameTime) {
  const std::string a = SaveProject("ParA", kSource, kTarget);
  const std::string b = SaveProject("ParB", kSource, kSource);
  auto first = FControl->CmdEventWaitable(1, TCUAction::taRunProject, a, TProjectType::ptSchemaCompare,
                                          TConnectSide::csiBoth, Collect(), nullptr);
  auto second = FControl->CmdEventWaitable(2, TCUAction::taRunProject, b, TProjectType::ptSchemaCompare,
                                           TConnectSide::csiBoth, Collect(), nullptr);
  // Neither can deliver its result while this thread does not pump: both are under way.
  EXPECT_FALSE(first->Finished());
  EXPECT_FALSE(second->Finished());
  Wait(first);
  Wait(second);
  EXPECT_EQ(Results.size(), 2u);
}

// An owner going away lets its command's worker go without running the queue: the worker,
// blocked handing over its result, ends at once and the result never reaches the gone
// receiver, while another command's result, waiting beside it, still arrives from the queue.
TEST_F(ControllerTest, AnOwnerGoingAwayLetsItsWaitingWorkerEndWhileAnotherOwnersResultArrives) {
  std::vector<int> delivered;
  auto receiver = [&](int Tab) {
    return [&delivered, Tab](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                             TStatusResult, bool&) {
      delivered.push_back(Tab);
      (void)TakeProject(Data);
    };
  };
  auto gone = std::make_unique<TActionThread>(FQueue, TCUAction::taEditProject, "",
                                              TProjectType::ptSchemaCompare, receiver(1));
  auto living = std::make_unique<TActionThread>(FQueue, TCUAction::taEditProject, "",
                                                TProjectType::ptSchemaCompare, receiver(2));
  for (TActionThread* thread : {gone.get(), living.get()}) {
    thread->SetManagePreferences(FManager.get());
    thread->SetOnFlowCallback(CollectFlow());
  }
  // It hands over a new project and waits for this thread, which runs nothing of the queue.
  gone->Start();
  while (!FQueue.HasPending())
    std::this_thread::yield();
  living->Start();
  gone.reset();
  EXPECT_TRUE(delivered.empty()) << "nothing ran while the owner went";
  while (!living->Finished())
    FQueue.WaitAndProcess(10);
  FQueue.ProcessPending();
  EXPECT_EQ(delivered, std::vector<int>{2});
  living.reset();
  EXPECT_EQ(FQueue.ProcessPending(), 0);
}

} // namespace
} // namespace orv

namespace orv {
namespace {

// The interactive forms of the controller on a live server: a run against a database needs one
// named, a server-only run (a create-database script) does not, a synchronous run delivers
// each report while its worker waits, and a waitable one is awaited by its caller.
TEST_F(ControllerTest, TheInteractiveFormsCheckTheConnectionAsTheirCallersNeed) {
  ORV_REQUIRE_POSTGRES(server);
  FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  TPGConnection connection;
  connection.SetServerName(server.Host);
  connection.Port = server.Port;
  connection.SetUserName(server.User);
  connection.SetPassword(server.Password);
  connection.SetDatabase("");
  connection.ObjectQuery = "select 'on the server' as q;";
  struct TSeen {
    std::vector<std::string> Texts;
    bool Ended = false;
  };
  auto collect = [](TSeen& Seen) {
    return [&Seen](int, TInteractReport& Report, bool&) {
      if (Report.Status == TDataStatus::dsRow && Report.Row && !Report.Row->ColData.empty())
        Seen.Texts.push_back(Report.Row->ColData[0]);
      if (Report.Status == TDataStatus::dsError && Report.Msg)
        Seen.Texts.push_back(*Report.Msg);
      if (Report.IsEnd())
        Seen.Ended = true;
    };
  };
  auto wait = [this](const TSeen& Seen) {
    for (int i = 0; i < 6000 && !Seen.Ended; ++i)
      FQueue.WaitAndProcess(10);
    return Seen.Ended;
  };
  TSeen plain, server_only;
  FControl->Interact(1, connection, "", collect(plain));
  ASSERT_TRUE(wait(plain));
  EXPECT_EQ(plain.Texts, std::vector<std::string>{"Could not validate the connection data"});
  EXPECT_EQ(FControl->LastAction(), TCUAction::taLoadData);
  FControl->InteractToServer(2, connection, collect(server_only));
  ASSERT_TRUE(wait(server_only));
  EXPECT_EQ(server_only.Texts, std::vector<std::string>{"on the server"});

  connection.SetDatabase(server.Database);
  connection.ObjectQuery = "select 'synchronous' as q;";
  TSeen synchronous, waited;
  FControl->InteractWithSync(3, connection, collect(synchronous));
  ASSERT_TRUE(wait(synchronous));
  EXPECT_EQ(synchronous.Texts, std::vector<std::string>{"synchronous"});
  connection.ObjectQuery = "select 'waited for' as q;";
  std::shared_ptr<TInteractRunHandle> handle = FControl->InteractWaitable(4, connection, collect(waited));
  for (int i = 0; i < 6000 && (!handle->Ended() || FQueue.HasPending()); ++i)
    FQueue.WaitAndProcess(10);
  ASSERT_TRUE(handle->Ended());
  EXPECT_EQ(waited.Texts, std::vector<std::string>{"waited for"});
}

} // namespace
} // namespace orv

namespace orv {
namespace {

TEST_F(ControllerTest, ASwitchExchangesTheSidesAndASideThatFailsEndsTheRunOnce) {
  TBaseProject* project = Load(SaveProject("Switch", kSource, kTarget));
  ASSERT_NE(project, nullptr);
  Wait(FControl->ReplayCmdWaitable(1, TCUAction::taRunProject, project, TConnectSide::csiBoth, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  ASSERT_EQ(Results[0].Status, TStatusResult::srProjectDone);
  auto* compare = static_cast<TSchemaCompareProject*>(project);
  const TSchema* source_before = compare->SourceSchema();
  const TSchema* target_before = compare->TargetSchema();
  Results.clear();
  Wait(FControl->ReplayCmdWaitable(1, TCUAction::taSwitch, project, TConnectSide::csiBoth, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srProjectDone);
  EXPECT_EQ(compare->SourceSchema(), target_before);
  EXPECT_EQ(compare->TargetSchema(), source_before);
  EXPECT_EQ(static_cast<TSnapshotConnection*>(compare->SourceConnection())->Filename, fs::absolute(kTarget).string());

  // A target that cannot load: one failure with its text; the project keeps the schemas it had.
  TBaseProject* broken = Load(SaveProject("Broken", kSource, "examples/no-such-target.xml"));
  ASSERT_NE(broken, nullptr);
  Results.clear();
  Wait(FControl->ReplayCmdWaitable(2, TCUAction::taRunProject, broken, TConnectSide::csiBoth, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_TRUE(Results[0].Status == TStatusResult::srCmdFail || Results[0].Status == TStatusResult::srConnectInvalid)
      << EnumName(Results[0].Status);
  EXPECT_NE(Results[0].Text.find("no-such-target.xml"), std::string::npos) << Results[0].Text;
  EXPECT_EQ(static_cast<TSchemaCompareProject*>(broken)->SourceSchema(), nullptr);
}

TEST_F(ControllerTest, AProjectFileChangedOnDiskIsReadAgainAndOneThatNoLongerReadsFails) {
  const std::string file = SaveProject("Reread", kSource, kTarget);
  TBaseProject* project = Load(file);
  ASSERT_NE(project, nullptr);
  auto target_file = [](const TBaseProject* P) {
    return static_cast<TSnapshotConnection*>(static_cast<const TSchemaCompareProject*>(P)->TargetConnection())
        ->Filename;
  };
  ASSERT_EQ(target_file(project), fs::absolute(kTarget).string());
  // Changed by another program: the next command works on what the file now says.
  SaveProject("Reread", kSource, kSource);
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(10));
  Wait(FControl->ReplayCmdWaitable(1, TCUAction::taLoadProject, project, TConnectSide::csiBoth, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srCmdSuccess);
  EXPECT_EQ(target_file(project), fs::absolute(kSource).string());
  // A file that no longer reads ends the command with one failure.
  std::ofstream(file, std::ios::trunc) << "<not a project";
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(20));
  Results.clear();
  Wait(FControl->ReplayCmdWaitable(1, TCUAction::taRunProject, project, TConnectSide::csiBoth, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srCmdFail);
  EXPECT_EQ(Results[0].Text, "Failed to reload project");
  // Loaded from the file instead, it says the load failed.
  Results.clear();
  Wait(FControl->CmdEventWaitable(1, TCUAction::taRunProject, file, TProjectType::ptSchemaCompare,
                                  TConnectSide::csiBoth, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srCmdFail);
  EXPECT_EQ(Results[0].Text.rfind("Failed to load project", 0), 0u) << Results[0].Text;
  EXPECT_EQ(Results[0].Project, nullptr);
}

TEST_F(ControllerTest, ASaveAndRunWhoseSaveFailsEndsInThatFailureAlone) {
  TBaseProject* project = Load(SaveProject("NoSave", kSource, kTarget));
  ASSERT_NE(project, nullptr);
  // Its folder is a file now: the save cannot write there.
  const std::string blocked = FProjects + "blocked";
  std::ofstream(blocked) << "x";
  project->SetFilePath(blocked + "/");
  Wait(FControl->ReplayCmdWaitable(1, TCUAction::taSaveAndRun, project, TConnectSide::csiBoth, Collect(), nullptr));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srSaveFailed);
  EXPECT_EQ(Results[0].Project, project);
  EXPECT_EQ(static_cast<TSchemaCompareProject*>(project)->SourceSchema(), nullptr) << "the run went on";
}

// A Cancel pressed while the schemas are compared stops the comparison where it is, and the run
// ends as a cancelled load does: no completed compare, no results that could read as "no
// differences". The cancel comes from inside the comparison (its source conversion), so it
// lands while the engine runs, whatever the machine's speed.
TEST_F(ControllerTest, ACancelDuringTheComparisonStopsItAndEndsTheRunCancelled) {
  TBaseProject* project =
      Load(SaveProject("CancelCompare", test::FixturePath("app/cross_kind/sqlserver_shop.xml").string(), kTarget));
  ASSERT_NE(project, nullptr);
  const TSchemaConvertServices installed = SchemaConvertServices();
  struct TRestore {
    TSchemaConvertServices Services;
    ~TRestore() { SetSchemaConvertServices(std::move(Services)); }
  } restore{installed};
  std::mutex lock;
  std::condition_variable started;
  std::shared_ptr<TActionThread> thread;
  bool cancelled = false;
  bool regenerated_after_cancel = false;
  TSchemaConvertServices hooked = installed;
  hooked.AnalyseDependencies = [&](TSchema&, TSchemaCompareProject&) {
    std::unique_lock guard(lock);
    started.wait(guard, [&] { return thread != nullptr; });
    thread->RequestCancel();
    cancelled = true;
  };
  hooked.RegenerateDefinitions = [&](TSchema& Converted, TSchemaCompareProject& Project,
                                     TOptions& Options, bool UseMappedDef) {
    {
      std::lock_guard guard(lock);
      regenerated_after_cancel = cancelled;
    }
    if (installed.RegenerateDefinitions)
      installed.RegenerateDefinitions(Converted, Project, Options, UseMappedDef);
  };
  SetSchemaConvertServices(hooked);
  {
    auto started_thread = FControl->ReplayCmdWaitable(4, TCUAction::taRunProject, project,
                                                      TConnectSide::csiBoth, Collect(), CollectFlow());
    {
      std::lock_guard guard(lock);
      thread = started_thread;
    }
    started.notify_all();
    Wait(started_thread);
  }
  ASSERT_TRUE(cancelled) << "the comparison converted its source";
  EXPECT_FALSE(regenerated_after_cancel) << "the engine went on after the cancel";
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srCmdFail);
  EXPECT_EQ(Results[0].Text, "The run was cancelled");
  for (const std::string& e : Events)
    EXPECT_NE(e.rfind("Completed compare", 0), 0u) << e;
  const auto* results =
      dynamic_cast<const TCompareResults*>(static_cast<TSchemaCompareProject*>(project)->CompareResults());
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->ResultGroups().Count(), 0);

  // Uncancelled, the same pair compares to its end.
  SetSchemaConvertServices(installed);
  Results.clear();
  Events.clear();
  Wait(FControl->ReplayCmdWaitable(5, TCUAction::taRunProject, project, TConnectSide::csiBoth,
                                   Collect(), CollectFlow()));
  ASSERT_EQ(Results.size(), 1u);
  EXPECT_EQ(Results[0].Status, TStatusResult::srProjectDone) << Results[0].Text;
}

} // namespace
} // namespace orv

#include "loader/postgres/pg_test_database.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"

namespace orv {
namespace {

void PointAt(TBaseConnection* Side, const test::TTestServer& Server, const std::string& Database) {
  auto* connection = static_cast<TPGConnection*>(Side);
  connection->SetServerName(Server.Host);
  connection->Port = Server.Port;
  connection->SetUserName(Server.User);
  connection->SetPassword(Server.Password);
  connection->SetDatabase(Database);
}

// A fully adaptive project maps its tables afresh on every run, every table selected; a refresh of
// its tab keeps the map of the session, with the user's choices, for that one run only.
TEST_F(ControllerTest, AnAdaptiveRunMapsAfreshUnlessATabRefreshKeepsTheSessionMap) {
  ORV_REQUIRE_POSTGRES(server);
  FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  test::TPgTestDatabase source(server, "orv_ctl_as");
  test::TPgTestDatabase target(server, "orv_ctl_at");
  for (const auto* side : {&source, &target})
    side->Exec("create table a (id int primary key, v text); create table b (id int primary key, v text);"
               "insert into a values (1, 'one'); insert into b values (1, 'one');");
  TDataCompareProject project(nullptr, FManager->Preferences());
  project.SetProjectName("Adaptive");
  project.SetSourceType("TPGConnection");
  project.SetTargetType("TPGConnection");
  PointAt(project.SourceConnection(), server, source.Name());
  PointAt(project.TargetConnection(), server, target.Name());
  project.CreateOptions();
  ASSERT_EQ(TDataCompareProjectType::dcptAdaptive, project.UpdateModeType());
  auto run = [&] {
    // As the tab does before it runs the project again.
    project.SetDataCompareResults(nullptr);
    Results.clear();
    Wait(FControl->ReplayCmdWaitable(1, TCUAction::taRunProject, &project, TConnectSide::csiBoth, Collect(),
                                     nullptr));
    EXPECT_EQ(1u, Results.size());
    EXPECT_TRUE(!Results.empty() && Results[0].Status == TStatusResult::srProjectDone)
        << (Results.empty() ? "" : Results[0].Text);
    EXPECT_FALSE(project.PreserveSessionMapOnRefresh) << "kept for one run only";
    std::vector<std::string> compared;
    for (int k = 0; project.DataCompareResults() && k < project.DataCompareResults()->Count(); ++k)
      compared.push_back(project.DataCompareResults()->As<TDC_Result>(k)->SrcName);
    return compared;
  };
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), run()) << (Results.empty() ? "" : Results[0].Text);
  ASSERT_EQ(2, project.MappedTables().Count());
  project.MappedTables().Items(1)->SetSelected(false);
  project.PreserveSessionMapOnRefresh = true;
  EXPECT_EQ((std::vector<std::string>{"a"}), run()) << "the session's map, b left out by the user";
  project.MappedTables().Items(1)->SetSelected(false);
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), run()) << "mapped afresh, every table selected";
}

} // namespace
} // namespace orv
