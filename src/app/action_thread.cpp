#include "app/action_thread.h"

#include "app/task_pool.h"

#include "compare/compare_engine.h"

#include "core/core_settings.h"
#include "core/crypto.h"
#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "core/xml_reader.h"
#include "loader/physical_connect.h"
#include "loader/server.h"
#include "model/connection.h"
#include "model/link_settings.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "project/view_projects.h"
#include "script/script_handler.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <typeinfo>

namespace orv {

TActionThread::TActionThread(TMainThreadQueue& Queue, TCUAction AAction, std::string AProjectName,
                             TProjectType AProjectType, TControlCallback AOnCallback)
    : FQueue(Queue), FCurrentAction(AAction), FOnCallback(std::move(AOnCallback)),
      FProjectFileName(std::move(AProjectName)), FProjectType(AProjectType) {}

TActionThread::TActionThread(TMainThreadQueue& Queue, TCUAction AAction,
                             std::unique_ptr<TBaseConnection> AConnect, TControlCallback AOnCallback)
    : FQueue(Queue), FCurrentAction(AAction), FOnCallback(std::move(AOnCallback)),
      FConnection(std::move(AConnect)) {}

TActionThread::~TActionThread() {
  // The receivers go with the one that owns this thread: a worker waiting to hand over a
  // result is let go instead of being served, so that the join below needs no queue running.
  Abandon();
  Wait();
  FQueue.Forget(this);
}

void TActionThread::Abandon() {
  FAbandoned = true;
  RequestCancel();
  // Refuses this thread's hand-overs, the one waiting now included (its Send ends with
  // ESendAbandoned, which DoCallback takes as a cancel).
  FQueue.Abandon(this);
  // Progress queued before now is dropped only because its receiver is going away; a worker
  // waiting for its delivery goes on.
  FChannels.CloseAll();
}

void TActionThread::SetTabID(int Value) {
  FTabID = Value;
  if (FFlow)
    FFlow->SetTabID(Value);
}

void TActionThread::SetOnFlowCallback(TFlowControlCallback Callback) {
  FOnFlowCallback = Callback;
  FFlow = std::make_shared<TFlowChannel>(FQueue, std::move(Callback), FTabID);
  FChannels.Add(FFlow);
}

void TActionThread::Start() {
  FThread = std::jthread([this] { Execute(); });
}

void TActionThread::RequestCancel() {
  FCancelAction = true;
  // A make-and-run waiting for its script stops waiting.
  FWaitForScript = false;
  FWaitForScript.notify_all();
  std::lock_guard guard(FServerLock);
  if (SourceSvr)
    SourceSvr->DoCancel();
  if (TargetSvr)
    TargetSvr->DoCancel();
  if (FScriptHandler)
    FScriptHandler->SetCancel(true);
  if (FCompareEngine)
    FCompareEngine->SetClosingDown(true);
}

void TActionThread::Wait() {
  if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id())
    FThread.join();
}

void TActionThread::ApplyTempPassword(TBaseConnection& Connection, const TTempPassword& Password,
                                      bool IsSource) {
  // A password given for this run (the command line's /SP, one typed at the run) is the
  // explicit value and wins over a saved one, as the client libraries let an explicit value
  // win; and every server kind here takes a password, PostgreSQL included.
  const bool set = IsSource ? Password.IsSrcSet : Password.IsTgtSet;
  if (!set || dynamic_cast<TSnapshotConnection*>(&Connection))
    return;
  // A password typed for one run in its marked form is the older hexadecimal cipher text
  // ("!" + lower-case hex), not the form the program stores in its files.
  const std::string& value = IsSource ? Password.Src : Password.Tgt;
  Connection.SetPassword(Crypto::DecryptPasswordHexL(value));
}

void TActionThread::DoCallback(int, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                               const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
  const bool loaded = AStatus == TStatusResult::srLoadDone || AStatus == TStatusResult::srLoadDoneNoDep;
  if (loaded && (Action == TCUAction::taLoadSchema || Action == TCUAction::taLoadSchemaPreview ||
                 Action == TCUAction::taLoadDataSchema)) {
    TServer* server = ConnectSide == TConnectSide::csiSource ? SourceSvr.get() : TargetSvr.get();
    std::unique_ptr<TSchema> schema;
    // Without a project the receiver gets the schema as the server holds it.
    if (server && CommandSchema(Data) && FCurrentProject)
      schema = server->TakeSchema();
    if (FCurrentProject && schema) {
      // The server hands over the schema it loaded; the project owns it from now on.
      if (ConnectSide == TConnectSide::csiSource)
        FCurrentProject->SetSourceSchema(std::move(schema), false);
      else if (auto* compare = dynamic_cast<TSchemaCompareProject*>(FCurrentProject))
        compare->SetTargetSchema(std::move(schema), false);
    }
    WaitForFlow();
  }
  if (!FOnCmdCallback && !FOnCallback)
    return;
  const bool sent = SendToMain([&] {
    bool cancel = FCancelAction;
    try {
      if (FOnCmdCallback)
        FOnCmdCallback(FOnCallback, FCurrentAction, ConnectSide, Data, AProject, AStatus, cancel);
      else
        FOnCallback(FTabID, FCurrentAction, ConnectSide, Data, AProject, AStatus, cancel);
    } catch (...) {
      // A receiver's failure is the receiver's: the command and the other receivers go on.
      AddCaughtDiagnostic("tabs", "A command's receiver failed on its result");
    }
    if (cancel)
      FCancelAction = true;
  });
  if (!sent)
    DoCancel = true;
}

bool TActionThread::SendToMain(const std::function<void()>& Call) {
  try {
    FQueue.Send(Call, this);
    return true;
  } catch (const ESendAbandoned&) {
    // The owner has gone: the result has nobody to reach, and the command stops here, quietly
    // (no further report, which would be refused the same way).
    FCancelAction = true;
    return false;
  }
}

void TActionThread::Report(TStatusResult Status, TConnectSide Side, const std::string& Text,
                           const TBaseProject* Project) {
  TCommandData text = Text;
  bool cancel = false;
  DoCallback(FTabID, FCurrentAction, Side, text, Project, Status, cancel);
}

void TActionThread::ReportNoData(TStatusResult Status, TConnectSide Side,
                                 const TBaseProject* Project) {
  TCommandData none;
  bool cancel = false;
  DoCallback(FTabID, FCurrentAction, Side, none, Project, Status, cancel);
}

void TActionThread::WaitForFlow() {
  if (FFlow)
    FFlow->DoYield();
}

void TActionThread::Progress(const std::string& Msg, TStatusResult Status, int64_t CurPos,
                             int64_t Total, const TBaseProject* Project) {
  if (!FFlow)
    return;
  bool cancel = false;
  FFlow->DoFlowCallback(FTabID, FCurrentAction, FForSide, &Msg, Project, Status, cancel, CurPos,
                        Total);
  if (cancel)
    FCancelAction = true;
}

void TActionThread::SetCoreSettings(std::unique_ptr<TLarchCoreSettings> Value) {
  FCoreSettings = std::move(Value);
}

void TActionThread::SetOwnPreferences(std::unique_ptr<TManagePreferences> Value) {
  FManagePreferences = std::move(Value);
  FSharedPreferences = nullptr;
}

TManagePreferences* TActionThread::Preferences() const {
  return FSharedPreferences ? FSharedPreferences : FManagePreferences.get();
}

void TActionThread::CreatePreferences() {
  if (FSharedPreferences || FManagePreferences || !FCoreSettings)
    return;
  // A settings file being saved by the main thread at this moment can fail to read once: try
  // again, five times in all, before the command reports that it has no settings.
  for (int attempt = 0; attempt < 5; ++attempt) {
    try {
      auto preferences = std::make_unique<TManagePreferences>(*FCoreSettings);
      if (preferences->LoadSettings("")) {
        FManagePreferences = std::move(preferences);
        return;
      }
    } catch (const std::exception&) {
      AddCaughtDiagnostic("settings", "loading the settings for a command");
    }
  }
}

void TActionThread::Execute() {
  try {
    ExecuteSteps();
  } catch (const ESendAbandoned&) {
    // Its owner has gone: nobody waits for a result any more, and the end is only noted.
    AddCaughtDiagnostic("commands", "A command ended after the one it worked for had gone");
  } catch (const std::exception& e) {
    Report(TStatusResult::srConnectInvalid, FForSide, e.what(), FCurrentProject);
  } catch (...) {
    // Every command ends in one result, so that nobody waits for ever.
    Report(TStatusResult::srConnectInvalid, FForSide, "Internal error, unknown failure",
           FCurrentProject);
  }
  {
    std::lock_guard guard(FServerLock);
    SourceSvr.reset();
    TargetSvr.reset();
  }
  // An abandoned command's owner has gone, and with it whoever waits for the end.
  std::function<void()> finished = FAbandoned ? nullptr : FOnFinished;
  FFinished = true;
  if (finished)
    finished();
}

/// The class of a default connection, for a project that has no connection of a side.
static std::string DefaultConnectionType() {
  return TBaseConnection::GetDefaultTypeAsStr(TAllowedConnectType::actSQLServer);
}

/// A side whose Port element is present but empty leaves the port to the client library, as
/// port 0 does (the reader keeps a number's default for an empty element).
static void EmptyPortsMeanDefault(const std::string& File, TBaseProject& Project) {
  TLoadXML xml;
  xml.LoadFromFile(File);
  if (!xml.LoadXML() || !xml.TopNode())
    return;
  for (const TXMLItem* side = xml.TopNode()->Child; side; side = side->Next) {
    TBaseConnection* connection = SameText(side->NodeName, "SourceConnection")   ? Project.SourceConnection()
                                  : SameText(side->NodeName, "TargetConnection") ? Project.TargetConnection()
                                                                                 : nullptr;
    auto* link = dynamic_cast<TLinkSettings*>(connection);
    if (!link)
      continue;
    for (const TXMLItem* field = side->Child; field; field = field->Next)
      if (SameText(field->NodeName, "Port") && Utility::Helper::TrimText(field->NodeContent).empty())
        link->Port = 0;
  }
}

/// The elements under a side's element of the project file that are no field of Connection
/// (a misspelled <Databse>), in the file's order.
static std::vector<std::string> UnknownSideFields(const std::string& File, const char* SideElement,
                                                  const TBaseConnection& Connection) {
  std::vector<std::string> unknown;
  if (File.empty())
    return unknown;
  TLoadXML xml;
  xml.LoadFromFile(File);
  if (!xml.LoadXML() || !xml.TopNode())
    return unknown;
  const auto& properties = Connection.ClassType().PublishedProperties();
  for (const TXMLItem* side = xml.TopNode()->Child; side; side = side->Next) {
    if (!SameText(side->NodeName, SideElement))
      continue;
    for (const TXMLItem* field = side->Child; field; field = field->Next) {
      const bool known = std::any_of(properties.begin(), properties.end(),
                                     [&](const TPropInfo* Prop) { return SameText(Prop->Name(), field->NodeName); });
      if (!known)
        unknown.emplace_back(field->NodeName);
    }
  }
  return unknown;
}

/// What a side whose details do not validate lacks: the first detail it finds empty (a port of 0
/// for Oracle's), and the elements of the file under that side that are no field of it.
static std::string IncompleteSideText(const TBaseConnection& Connection, TConnectSide Side, const std::string& File) {
  const bool source = Side == TConnectSide::csiSource;
  std::string text = std::string("The ") + (source ? "source" : "target") + " connection's details are incomplete";
  if (const std::string missing = Connection.MissingDetail(); !missing.empty())
    text += (missing == "Port" ? ": its Port is 0" : ": its " + missing + " is empty");
  const std::vector<std::string> unknown =
      UnknownSideFields(File, source ? "SourceConnection" : "TargetConnection", Connection);
  for (size_t i = 0; i < unknown.size(); ++i)
    text += (i == 0 ? "; the project file's " : ", ") + ("<" + unknown[i] + ">");
  if (!unknown.empty())
    text += std::string(unknown.size() == 1 ? " is no field" : " are no fields") + " of a " +
            Connection.ClassName() + " (a misspelled element?)";
  return text;
}

/// Why a project file of ProjectType Text cannot run: the kinds there are.
static std::string UnknownProjectTypeText(const std::string& File) {
  TLoadXML xml;
  xml.LoadFromFile(File);
  std::string value;
  if (xml.LoadXML() && xml.TopNode())
    for (const TXMLItem* child = xml.TopNode()->Child; child; child = child->Next)
      if (SameText(child->NodeName, "ProjectType"))
        value = TrimmedText(child->NodeContent);
  return "the project type \"" + value +
         "\" (ProjectType) is not one this program runs: 0 schema comparison, 1 data comparison, 2 schema view";
}

bool TActionThread::LoadProjectFile() {
  try {
    TPreferences* prefs = Preferences() ? Preferences()->Preferences() : nullptr;
    std::unique_ptr<TBaseProject> project;
    TItemStatus status =
        TBaseProject::CreateAndLoadProject(FProjectFileName, FProjectType, project, prefs);
    // A file of another type than expected is read again as its own type.
    if (status == TItemStatus::psNone && project && project->ProjectType() != FProjectType &&
        FProjectType != TProjectType::ptNone) {
      const TProjectType type = project->ProjectType();
      project.reset();
      status = TBaseProject::CreateAndLoadProject(FProjectFileName, type, project, prefs);
    }
    if (status == TItemStatus::psMissing) {
      Report(TStatusResult::srCmdFail, TConnectSide::csiBoth, "Could not find " + FProjectFileName,
             nullptr);
      return false;
    }
    if (status != TItemStatus::psNone || !project) {
      std::string text = "Failed to load project";
      if (project && !project->ProcessError().empty())
        text += ": " + project->ProcessError();
      else if (!project && status == TItemStatus::psInternalFail)
        text += ": \"" + FProjectFileName + "\": " + UnknownProjectTypeText(FProjectFileName);
      Report(TStatusResult::srCmdFail, TConnectSide::csiBoth, text, nullptr);
      return false;
    }
    TProjectType type = project->ProjectType();
    if (dynamic_cast<TDataCompareProject*>(project.get())) {
      project->SetProjectType(TProjectType::ptDataCompare);
    } else if (dynamic_cast<TSchemaViewProject*>(project.get())) {
      project->SetProjectType(TProjectType::ptSchemaView);
    } else if (dynamic_cast<TSchemaCompareProject*>(project.get())) {
      if (type != TProjectType::ptSchemaCompare)
        project->SetProjectType(TProjectType::ptSchemaCompare);
    } else {
      Report(TStatusResult::srCmdFail, TConnectSide::csiBoth,
             "The project is corrupt and failed to load. try Maintain Project List", nullptr);
      return false;
    }
    if (!project->SourceConnection())
      project->SetSourceType(DefaultConnectionType());
    if (auto* compare = dynamic_cast<TSchemaCompareProject*>(project.get()))
      if (!compare->TargetConnection())
        compare->SetTargetType(DefaultConnectionType());
    // A project file written by hand may leave its options out: it gets the defaults of its
    // connection kinds, as a new project has them.
    if (!project->Options())
      project->CreateOptions();
    {
      // The file read: as named, or the one of that name in the project's folder.
      const std::filesystem::path named = FProjectFileName;
      std::error_code ec;
      EmptyPortsMeanDefault(std::filesystem::is_regular_file(named, ec)
                                ? named.string()
                                : project->FilePath() + named.filename().string(),
                            *project);
    }
    FOwnProject = std::move(project);
    FCurrentProject = FOwnProject.get();
    ApplyOverrides();
    return true;
  } catch (const std::exception& e) {
    FOwnProject.reset();
    FCurrentProject = nullptr;
    Report(TStatusResult::srCmdFail, TConnectSide::csiBoth, e.what(), nullptr);
    return false;
  }
}

/// Each non-empty override replaces the connection's value.
static void OverrideConnection(TBaseConnection* Connection, const std::string& Server,
                               const std::string& User, const std::string& Database,
                               const std::string& Password) {
  if (!Connection)
    return;
  if (!Server.empty())
    Connection->SetServerName(Server);
  if (!User.empty())
    Connection->SetUserName(User);
  if (!Database.empty())
    Connection->SetDatabase(Database);
  if (!Password.empty())
    Connection->SetPassword(Password);
}

void TActionThread::ApplyEntryOverrides(TBaseProject& Project, const TProjectListItem& Entry) {
  OverrideConnection(Project.SourceConnection(), Entry.OverrideSrcServer, Entry.OverrideSrcUser,
                     Entry.OverrideSrcDB, Entry.OverrideSrcPassword);
  OverrideConnection(Project.TargetConnection(), Entry.OverrideTgtServer, Entry.OverrideTgtUser,
                     Entry.OverrideTgtDB, Entry.OverrideTgtPassword);
}

void TActionThread::ApplyOverrides() {
  if (!FProjectFilesMgr || !FCurrentProject)
    return;
  TProjectList* list = FProjectFilesMgr->GetAndLockProjectList("a command thread");
  if (!list)
    return;
  if (const TProjectListItem* entry = list->FindByFilename(FProjectFileName))
    ApplyEntryOverrides(*FCurrentProject, *entry);
  FProjectFilesMgr->ExitMgr(TListProtectType::ptProject);
}

void TActionThread::ReturnProject() {
  if (!FCurrentProject) {
    TPreferences* prefs = Preferences() ? Preferences()->Preferences() : nullptr;
    TBaseProject::CreateProject(FProjectType == TProjectType::ptNone ? TProjectType::ptSchemaCompare
                                                                      : FProjectType,
                                FOwnProject, prefs);
    FCurrentProject = FOwnProject.get();
    if (FCurrentProject) {
      FCurrentProject->SetSourceType(DefaultConnectionType());
      if (auto* compare = dynamic_cast<TSchemaCompareProject*>(FCurrentProject))
        compare->SetTargetType(DefaultConnectionType());
    }
  }
  HandOverProject();
}

void TActionThread::HandOverProject() {
  // A project the thread made or loaded goes with the result: a receiver that keeps it moves it
  // out, and one that does not frees it. A replayed project stays its caller's.
  const TBaseProject* project = FCurrentProject;
  TCommandData data;
  if (FOwnProject)
    data = std::move(FOwnProject);
  FCurrentProject = nullptr;
  bool cancel = false;
  DoCallback(FTabID, FCurrentAction, FForSide, data, project, TStatusResult::srCmdSuccess, cancel);
}

void TActionThread::ReturnDuplicate() {
  if (!FCurrentProject) {
    Report(TStatusResult::srCmdFail, FForSide, "Original project not found", nullptr);
    return;
  }
  ReturnProject();
}

/// A relative snapshot file of a project is looked for beside the project file first, then in
/// the current folder; the first that exists is used. Returns the paths looked at, for the
/// message when none exists.
static std::vector<std::string> ResolveSnapshotFile(TSnapshotConnection& Connection,
                                                    const TBaseProject* Project) {
  namespace fs = std::filesystem;
  const fs::path name = Connection.Filename;
  std::error_code ec;
  if (name.empty() || name.is_absolute())
    return {name.string()};
  std::vector<fs::path> candidates;
  if (Project && !Project->FilePath().empty())
    candidates.push_back(fs::absolute(fs::path(Project->FilePath()) / name, ec));
  candidates.push_back(fs::absolute(name, ec));
  std::vector<std::string> tried;
  for (const fs::path& candidate : candidates) {
    const fs::path normal = candidate.lexically_normal();
    if (fs::is_regular_file(normal, ec)) {
      // Found beside the project: the run reads it from there. Found in the current folder:
      // the name stays as the project holds it.
      if (&candidate == &candidates.front() && candidates.size() > 1)
        Connection.Filename = normal.string();
      return {normal.string()};
    }
    if (std::find(tried.begin(), tried.end(), normal.string()) == tried.end())
      tried.push_back(normal.string());
  }
  return tried;
}

std::unique_ptr<TServer> TActionThread::CreateServer(TBaseConnection* Connection,
                                                     TConnectSide Side) {
  ApplyTempPassword(*Connection, FTempPassword, Side == TConnectSide::csiSource);
  std::vector<std::string> snapshot_tried;
  if (auto* snapshot = dynamic_cast<TSnapshotConnection*>(Connection))
    snapshot_tried = ResolveSnapshotFile(*snapshot, FCurrentProject);
  const bool full = FCurrentAction != TCUAction::taTestConnect &&
                    FCurrentAction != TCUAction::taLoadDatabases &&
                    FCurrentAction != TCUAction::taLoadServers &&
                    FCurrentAction != TCUAction::taServerDefaults &&
                    FCurrentAction != TCUAction::taMakeDatabase;
  if (!Connection->Validate(full)) {
    std::string text = IncompleteSideText(*Connection, Side, FCurrentProject ? FCurrentProject->OwnFile() : "");
    if (dynamic_cast<TSnapshotConnection*>(Connection)) {
      // The message names every path looked at, so that the user sees where it was expected.
      text = "Could not locate the snapshot file";
      for (size_t i = 0; i < snapshot_tried.size(); ++i)
        text += (i == 0 ? " " : " or ") + snapshot_tried[i];
    }
    Report(TStatusResult::srConnectInvalid, Side, text, FCurrentProject);
    return nullptr;
  }
  auto server = std::make_unique<TServer>(Connection, Side, Preferences(), FCurrentProject);
  server->OnCallback = [this](int ATabID, TCUAction Action, TConnectSide ConnectSide, TCommandData& Data,
                              const TBaseProject* AProject, TStatusResult AStatus, bool& DoCancel) {
    DoCallback(ATabID, Action, ConnectSide, Data, AProject, AStatus, DoCancel);
  };
  if (FOnFlowCallback)
    server->SetFlow(TFlowChannel::MakeWorkerFlow(FQueue, FOnFlowCallback, FTabID, &FChannels));
  server->Action = FCurrentAction;
  return server;
}

void TActionThread::RunTask(TServer* Server, const std::function<void(TServer&)>& Operation) {
  if (!Server)
    return;
  RunPoolTask([&] {
    struct TRelease {
      TServer& S;
      ~TRelease() {
        // The connection is closed on the thread that used it.
        if (TBasePhysicalConnect* connect = S.PhysicalConnect())
          connect->CloseConnection();
      }
    } release{*Server};
    Operation(*Server);
  });
}

void TActionThread::ProcessConnectCommand() {
  std::unique_ptr<TServer> server =
      CreateServer(FConnection.get(), FConnection->IsTarget ? TConnectSide::csiTarget
                                                            : TConnectSide::csiSource);
  if (server) {
    {
      std::lock_guard guard(FServerLock);
      SourceSvr = std::move(server);
    }
    TServer& svr = *SourceSvr;
    switch (FCurrentAction) {
    case TCUAction::taTestConnect: svr.TestConnection(); break;
    case TCUAction::taLoadDatabases: svr.LoadDatabases(); break;
    case TCUAction::taLoadSchemaNames: svr.LoadSchemaNames(); break;
    case TCUAction::taLoadSchemaPreview: svr.LoadSchema(false); break;
    case TCUAction::taServerDefaults: svr.LoadServerDefaults(); break;
    case TCUAction::taMakeDatabase: MakeDatabaseScript(); break;
    default:
      Report(TStatusResult::srConnectInvalid, FForSide, "Internal error, unknown request", nullptr);
      break;
    }
  }
  WaitForFlow();
  std::lock_guard guard(FServerLock);
  SourceSvr.reset();
  FConnection.reset();
}

void TActionThread::ExecuteSteps() {
  CreatePreferences();
  if (FConnection) {
    ProcessConnectCommand();
    return;
  }
  if ((FCurrentAction == TCUAction::taRunProject || FCurrentAction == TCUAction::taLoadDataSchema) &&
      FForSide != TConnectSide::csiBoth) {
    // A caller's error; it still ends in one result, so that nobody waits for ever.
    Report(TStatusResult::srCmdFail, FForSide, "ForSide should be csiBoth", FCurrentProject);
    return;
  }
  if ((FCurrentAction == TCUAction::taSaveProject || FCurrentAction == TCUAction::taSaveAndRun) &&
      FCurrentProject) {
    const bool formatted = Preferences() && Preferences()->Preferences()->GeneralSettings()->FormatProjectXML;
    bool saved = false;
    std::string why;
    try {
      saved = FCurrentProject->SaveProject(formatted);
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!saved) {
      if (why.empty())
        ReportNoData(TStatusResult::srSaveFailed, FForSide, FCurrentProject);
      else
        Report(TStatusResult::srSaveFailed, FForSide,
               "Could not save the project " + FCurrentProject->FullFileName() + ": " + why,
               FCurrentProject);
      return;
    }
    FProjectFileName = FCurrentProject->FullFileName();
    FProjectType = FCurrentProject->ProjectType();
    ReportNoData(TStatusResult::srSaved, FForSide, FCurrentProject);
    FCurrentProject = nullptr;
    if (FCurrentAction == TCUAction::taSaveProject || FCancelAction)
      return;
  }
  if (!FCurrentProject) {
    if (FCurrentAction == TCUAction::taEditProject && FProjectFileName.empty()) {
      ReturnProject();
      return;
    }
    if (!FProjectFileName.empty()) {
      if (!LoadProjectFile())
        return;
    } else {
      FCurrentAction = TCUAction::taEditProject;
      ReportNoData(TStatusResult::srCmdSuccess, FForSide, nullptr);
      return;
    }
  } else if (FCurrentAction != TCUAction::taLoadDataSchema &&
             FCurrentProject->HasCurrentDateTimeChanged()) {
    if (!FCurrentProject->LoadProject()) {
      Report(TStatusResult::srCmdFail, FForSide, "Failed to reload project", nullptr);
      return;
    }
  }
  switch (FCurrentAction) {
  case TCUAction::taLoadProject: {
    HandOverProject();
    return;
  }
  case TCUAction::taEditProject:
  case TCUAction::taImportProject: ReturnProject(); return;
  case TCUAction::taDupProject: ReturnDuplicate(); return;
  default: break;
  }
  if (!Preferences()) {
    Report(TStatusResult::srConnectInvalid, FForSide,
           "Cannot load system settings which are required", FCurrentProject);
    return;
  }
  if (FCurrentProject->ProjectType() == TProjectType::ptSchemaView &&
      FForSide == TConnectSide::csiBoth)
    FForSide = FCurrentProject->SourceConnection() ? TConnectSide::csiSource : TConnectSide::csiTarget;
  Dispatch();
  WaitForFlow();
  std::lock_guard guard(FServerLock);
  SourceSvr.reset();
  TargetSvr.reset();
}

void TActionThread::Dispatch() {
  const TCUAction action = FCurrentAction;
  if (action == TCUAction::taGenDataScript || action == TCUAction::taMakeScript ||
      action == TCUAction::taMakeScriptAndRun) {
    try {
      if (action == TCUAction::taGenDataScript)
        GenDataScript();
      else if (action == TCUAction::taMakeScript)
        MakeScript();
      else
        MakeScriptAndRun();
    } catch (const std::exception& e) {
      Report(TStatusResult::srConnectInvalid, FForSide, e.what(), FCurrentProject);
    }
    return;
  }
  const bool source = FForSide == TConnectSide::csiSource || FForSide == TConnectSide::csiBoth;
  const bool target = FForSide == TConnectSide::csiTarget || FForSide == TConnectSide::csiBoth;
  if (source) {
    if (!FCurrentProject->SourceConnection() || FCancelAction) {
      Report(TStatusResult::srConnectInvalid, TConnectSide::csiSource, "Source Connection missing",
             FCurrentProject);
      return;
    }
    auto server = CreateServer(FCurrentProject->SourceConnection(), TConnectSide::csiSource);
    if (!server)
      return;
    std::lock_guard guard(FServerLock);
    SourceSvr = std::move(server);
  }
  if (target) {
    if (!FCurrentProject->TargetConnection() || FCancelAction) {
      Report(TStatusResult::srConnectInvalid, TConnectSide::csiTarget, "Target Connection missing",
             FCurrentProject);
      return;
    }
    auto server = CreateServer(FCurrentProject->TargetConnection(), TConnectSide::csiTarget);
    if (!server)
      return;
    std::lock_guard guard(FServerLock);
    TargetSvr = std::move(server);
  }
  if (FCancelAction)
    return;
  try {
    auto each_side = [&](const std::function<void(TServer&)>& Operation) {
      RunTask(SourceSvr.get(), Operation);
      RunTask(TargetSvr.get(), Operation);
    };
    switch (action) {
    case TCUAction::taTestConnect: each_side([](TServer& S) { S.TestConnection(); }); break;
    case TCUAction::taLoadDatabases: each_side([](TServer& S) { S.LoadDatabases(); }); break;
    case TCUAction::taLoadServers: each_side([](TServer& S) { S.LoadServers(); }); break;
    case TCUAction::taLoadSchemaNames: each_side([](TServer& S) { S.LoadSchemaNames(); }); break;
    case TCUAction::taLoadSchema:
    case TCUAction::taLoadSchemaPreview: each_side([](TServer& S) { S.LoadSchema(false); }); break;
    case TCUAction::taServerDefaults: each_side([](TServer& S) { S.LoadServerDefaults(); }); break;
    case TCUAction::taRunProject:
    case TCUAction::taSaveAndRun: RunProject(); break;
    case TCUAction::taLoadDataSchema: LoadDataSchema(); break;
    case TCUAction::taSaveSnapshot: SaveSnapshots(); break;
    case TCUAction::taSwitch: SwitchAndCompare(); break;
    case TCUAction::taPrint: PrintProject(); break;
    default: throw std::runtime_error("Internal error, unknown request");
    }
  } catch (const std::exception& e) {
    Report(TStatusResult::srConnectInvalid, FForSide, e.what(), FCurrentProject);
  }
}

} // namespace orv
