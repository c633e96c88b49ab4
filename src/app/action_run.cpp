// The project run of a command thread: both sides load at once on load threads of their own,
// then the schema comparison (with the table rebuild checks) or the data comparison.

#include "app/action_thread.h"

#include "compare/compare_engine.h"
#include "core/alert_list.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "datacompare/data_mapper.h"
#include "datacompare/data_reader.h"
#include "datacompare/data_reader_registry.h"
#include "datacompare/dc_engine.h"
#include "exec/result_rows.h"
#include "loader/physical_connect.h"
#include "loader/server.h"
#include "model/base_schema.h"
#include "model/connection.h"
#include "model/schema.h"
#include "model/snapshot_connection.h"
#include "platform/exception_name.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "project/schema_compare_project.h"
#include "script/recreate_check.h"

#include <chrono>
#include <condition_variable>
#include <tuple>
#include <memory>
#include <filesystem>

namespace orv {

/// One project run: the schemas the load threads deliver, and whether a side failed.
struct TRunProject {
  TBaseProject* CurrentProject = nullptr;
  std::mutex Lock;
  std::condition_variable SourceEnded;
  bool SourceDone = false;
  std::unique_ptr<TSchema> SrcSchema;
  std::unique_ptr<TSchema> TgtSchema;
  bool Abort = false;
  std::string Error;
};

void TActionThread::RunProject() {
  FCancelAction = false;
  if (FCurrentProject->ProjectType() == TProjectType::ptSchemaView)
    LoadViewSchema();
  else
    LoadBothSchemas(true);
}

void TActionThread::LoadViewSchema() {
  if (!FCurrentProject->SourceConnection()) {
    Report(TStatusResult::srCmdFail, FForSide, "Source Connection is empty", FCurrentProject);
    return;
  }
  if (!SourceSvr)
    return;
  // Reported as a schema load, so that DoCallback attaches the schema to the project.
  SourceSvr->Action = TCUAction::taLoadSchema;
  RunTask(SourceSvr.get(), [](TServer& S) { S.LoadSchema(false); });
}

void TActionThread::LoadDataSchema() {
  if (LoadBothSchemas(false))
    ReportNoData(TStatusResult::srLoadDone, TConnectSide::csiBoth, FCurrentProject);
}

void TActionThread::LoadCallback(TRunProject& Run, TServer& Server, TConnectSide ConnectSide,
                                 const TCommandData& Data, TStatusResult AStatus) {
  std::lock_guard guard(Run.Lock);
  if (AStatus == TStatusResult::srLoadDone || AStatus == TStatusResult::srLoadDoneNoDep) {
    // The run takes the schema from the server that reports it.
    if (CommandSchema(Data))
      (ConnectSide == TConnectSide::csiSource ? Run.SrcSchema : Run.TgtSchema) = Server.TakeSchema();
    return;
  }
  // Progress-like statuses of a load are not failures.
  if (AStatus == TStatusResult::srFlowStart || AStatus == TStatusResult::srFlowProgress ||
      AStatus == TStatusResult::srFlowDone || AStatus == TStatusResult::srNone)
    return;
  Run.Abort = true;
  std::string error;
  if (const auto* text = std::get_if<std::string>(&Data))
    error = *text;
  // What the side knows beyond the fixed text (file, line and column of a snapshot; the
  // driver's own message) goes with it, as a run of two snapshot files shows it.
  for (int i = 0; i < Server.Alerts().Count(); ++i) {
    const std::string& detail = Server.Alerts().Items(i)->Msg;
    if (!detail.empty() && error.find(detail) == std::string::npos)
      error += (error.empty() ? "" : ": ") + detail;
  }
  AddLoadError(Run, error);
}

void TActionThread::AddLoadError(TRunProject& Run, const std::string& Error) {
  // Both sides load at once and may both fail (no password for either): each is named, never
  // only the one that failed last.
  if (Error.empty() || Run.Error.find(Error) != std::string::npos)
    return;
  Run.Error += (Run.Error.empty() ? "" : "; and ") + Error;
}

bool TActionThread::LoadBothSchemas(bool AsRun) {
  auto run = std::make_unique<TRunProject>();
  run->CurrentProject = FCurrentProject;
  const bool as_data_load = FCurrentProject->ProjectType() == TProjectType::ptDataCompare;
  bool ok = false;
  try {
    auto load = [&](TServer* Server, TConnectSide Side) {
      struct TEnd {
        TRunProject& R;
        bool Source;
        ~TEnd() {
          if (!Source)
            return;
          std::lock_guard guard(R.Lock);
          R.SourceDone = true;
          R.SourceEnded.notify_all();
        }
      } end{*run, Side == TConnectSide::csiSource};
      if (!Server)
        return;
      Server->Action = FCurrentAction;
      Server->OnCallback = [this, &run, Server, Side](int, TCUAction, TConnectSide, TCommandData& Data,
                                                      const TBaseProject*, TStatusResult AStatus,
                                                      bool& DoCancel) {
        LoadCallback(*run, *Server, Side, Data, AStatus);
        DoCancel = FCancelAction;
      };
      try {
        Server->LoadSchema(as_data_load);
      } catch (const std::exception& e) {
        std::lock_guard guard(run->Lock);
        run->Abort = true;
        AddLoadError(*run, e.what());
      }
      if (TBasePhysicalConnect* connect = Server->PhysicalConnect())
        connect->CloseConnection();
    };
    {
      std::jthread source([&] { load(SourceSvr.get(), TConnectSide::csiSource); });
      // The target starts a second after the source, or as soon as the source is done.
      {
        std::unique_lock guard(run->Lock);
        run->SourceEnded.wait_for(guard, std::chrono::seconds(1), [&] { return run->SourceDone; });
      }
      std::jthread target([&] { load(TargetSvr.get(), TConnectSide::csiTarget); });
    }
    if (FCancelAction)
      run->Abort = true;
    if (!run->Abort && run->SrcSchema && run->TgtSchema) {
      if (!AsRun) {
        if (auto* data = dynamic_cast<TDataCompareProject*>(FCurrentProject)) {
          auto take = [](std::unique_ptr<TSchema>& From) {
            auto* base = dynamic_cast<TBaseSchema*>(From.get());
            if (base)
              From.release();
            return std::unique_ptr<TBaseSchema>(base);
          };
          data->SetSourceDataSchema(take(run->SrcSchema));
          data->SetTargetDataSchema(take(run->TgtSchema));
        }
      } else if (FCurrentProject->ProjectType() == TProjectType::ptDataCompare) {
        CompareData(*run);
      } else {
        CompareSchemas(run.get());
      }
      ok = true;
    } else {
      WaitForFlow();
      run->SrcSchema.reset();
      run->TgtSchema.reset();
      if (run->Error.empty())
        Report(TStatusResult::srCmdFail, TConnectSide::csiBoth,
               FCancelAction ? "The run was cancelled" : "failed to load schema", FCurrentProject);
      else
        Report(TStatusResult::srCmdFail, FForSide, run->Error, FCurrentProject);
    }
  } catch (const std::exception& e) {
    Report(TStatusResult::srCmdFailErr, FForSide, platform::ExceptionClassName(e) + ": " + e.what(),
           FCurrentProject);
    ok = false;
  }
  WaitForFlow();
  return ok;
}

void TActionThread::CompareSchemas(TRunProject* Run) {
  auto* project = dynamic_cast<TSchemaCompareProject*>(FCurrentProject);
  if (!project) {
    Report(TStatusResult::srCmdFail, TConnectSide::csiBoth, "Schema compare failed with internal error",
           FCurrentProject);
    return;
  }
  if (Run) {
    if (Run->SrcSchema)
      project->SetSourceSchema(std::move(Run->SrcSchema), false);
    if (Run->TgtSchema)
      project->SetTargetSchema(std::move(Run->TgtSchema), false);
  }
  CompareAfterLoad(*project);
}

void TActionThread::CompareAfterLoad(TSchemaCompareProject& Project) {
  Progress("Comparing source and target schema", TStatusResult::srFlowStart, 95, 100, nullptr);
  TCompareEngine engine(&Project);
  // While the engine runs a cancel stops the engine itself; one that came before is seen
  // below, as RequestCancel sets the flag before it looks for the engine.
  struct TRunningEngine {
    TActionThread& Thread;
    TRunningEngine(TActionThread& AThread, TCompareEngine& Engine) : Thread(AThread) {
      std::lock_guard guard(Thread.FServerLock);
      Thread.FCompareEngine = &Engine;
    }
    ~TRunningEngine() {
      std::lock_guard guard(Thread.FServerLock);
      Thread.FCompareEngine = nullptr;
    }
  };
  bool compared = false;
  {
    TRunningEngine running(*this, engine);
    if (FCancelAction)
      engine.SetClosingDown(true);
    compared = engine.CompareSchemas();
    if (compared && !FCancelAction)
      CheckTableRecreate();
  }
  if (FCancelAction) {
    // A cancelled compare, stopped part way or not, ends as a cancelled run does: its results
    // are gone, so that nothing reads them as complete (or as "no differences").
    engine.CancelCompare();
    WaitForFlow();
    Report(TStatusResult::srCmdFail, TConnectSide::csiBoth, "The run was cancelled", &Project);
  } else if (compared) {
    Progress("Completed compare", TStatusResult::srFlowDone, 100, 100, nullptr);
    WaitForFlow();
    ReportNoData(TStatusResult::srProjectDone, TConnectSide::csiBoth, &Project);
  } else {
    const std::string& error = engine.ErrorMsg();
    WaitForFlow();
    Report(TStatusResult::srCmdFail, TConnectSide::csiBoth,
           "Schema compare failed with internal error" + (error.empty() ? "" : ": " + error),
           &Project);
  }
  WaitForFlow();
}

void TActionThread::SwitchAndCompare() {
  auto* project = dynamic_cast<TSchemaCompareProject*>(FCurrentProject);
  if (!project)
    throw std::runtime_error("Only a schema comparison can be switched");
  project->SwitchConnections();
  std::unique_ptr<TSchema> source = project->ReleaseSourceSchema();
  std::unique_ptr<TSchema> target = project->ReleaseTargetSchema();
  project->SetSourceSchema(std::move(target), true);
  project->SetTargetSchema(std::move(source), true);
  CompareAfterLoad(*project);
}

void TActionThread::CheckTableRecreate() {
  Progress("Checking recreate and mapping rules for modified tables", TStatusResult::srFlowProgress,
           96, 100, nullptr);
  auto* project = dynamic_cast<TSchemaCompareProject*>(FCurrentProject);
  if (!project || !project->SourceSchema())
    return;
  CheckModifiedTablesAfterCompare(*project, Preferences() ? Preferences()->Preferences() : nullptr);
}

static std::string LoadTypeName(TLoadType Type) {
  switch (Type) {
  case TLoadType::ltSQLServer: return "SQL Server";
  case TLoadType::ltMySQL: return "MySQL";
  case TLoadType::ltOracle: return "Oracle";
  case TLoadType::ltPostgres: return "PostgreSQL";
  }
  return "this kind of server";
}

bool TActionThread::CreateDataReaders(TDataCompareProject& Project, TBaseDCEngine& Engine) {
  TBaseConnection* sides[2] = {Project.SourceConnection(), Project.TargetConnection()};
  std::unique_ptr<TBaseDataReader> readers[2];
  for (int i = 0; i < 2; ++i) {
    if (!sides[i]) {
      Report(TStatusResult::srCmdFail, FForSide,
             i == 0 ? "Source Connection missing" : "Target Connection missing", &Project);
      return false;
    }
    if (dynamic_cast<TSnapshotConnection*>(sides[i])) {
      Report(TStatusResult::srNotSupported, i == 0 ? TConnectSide::csiSource : TConnectSide::csiTarget,
             "A data comparison needs a live connection on both sides: a snapshot holds no rows",
             &Project);
      return false;
    }
    try {
      readers[i] = CreateDataReader(sides[i]->GetLoadType(), *sides[i], Preferences());
    } catch (const std::exception& e) {
      // The side cannot be reached: the run fails with the connection's own text.
      Report(TStatusResult::srCmdFail, i == 0 ? TConnectSide::csiSource : TConnectSide::csiTarget,
             e.what(), &Project);
      return false;
    }
    if (!readers[i]) {
      // Until a dialect's row reader is built its rows cannot be read; the run says so.
      Report(TStatusResult::srNotSupported, i == 0 ? TConnectSide::csiSource : TConnectSide::csiTarget,
             "Data comparison of " + LoadTypeName(sides[i]->GetLoadType()) +
                 " rows is not available in this build (no row reader for it)",
             &Project);
      return false;
    }
    readers[i]->IsTgt = i == 1;
    readers[i]->Connection = sides[i];
    readers[i]->LoadOptions = Project.Options();
  }
  std::tie(readers[0]->ConvertTo, readers[1]->ConvertTo) =
      ReaderConversions(sides[0]->GetLoadType(), sides[1]->GetLoadType());
  Engine.SetSrcReader(std::move(readers[0]));
  Engine.SetTgtReader(std::move(readers[1]));
  return true;
}

std::unique_ptr<TDC_DataMapper> TActionThread::MapData(TDataCompareProject& Project) {
  const bool adaptive = Project.UpdateModeType() == TDataCompareProjectType::dcptAdaptive &&
                        !Project.PreserveSessionMapOnRefresh;
  if (adaptive)
    Project.ResetAdaptiveRunState();
  auto mapper = std::make_unique<TDC_DataMapper>(&Project);
  // A run refreshes the stored map by the project's type: a persistent project stops on a
  // missing table or drops a table with a missing column as its settings say, and pairs no new
  // tables the user has not seen.
  mapper->Running = true;
  mapper->SetSrcMapNotAvail();
  Project.NothingToCompare = false;
  Project.MapLeftOutTables = 0;
  const bool mapped = mapper->Map(true);
  Project.MapLeftOutTables = mapper->LeftOutTables();
  if (!mapped) {
    Report(TStatusResult::srCmdFail, FForSide, "Table missing, project set to stop on missing table.",
           &Project);
    return nullptr;
  }
  if (Project.MappedTables().Count() == 0) {
    Project.NothingToCompare = true;
    Report(TStatusResult::srCmdFail, FForSide,
           Project.ShownSettings ? "Has the schema changed? Nothing found to Data Compare."
                                 : "Nothing found to Data Compare. Try editing the project and Select Tables.",
           &Project);
    return nullptr;
  }
  if (adaptive || (Project.UpdateModeType() == TDataCompareProjectType::dcptSemiAdaptive &&
                   Project.AutoNTSTable()))
    mapper->MarkAllAsSelected();
  if (Project.SelectedMapped() == 0) {
    Report(TStatusResult::srCmdFail, FForSide,
           "There are tables available but nothing selected. Edit project.", &Project);
    return nullptr;
  }
  return mapper;
}

std::string TActionThread::ActiveDataTables() const {
  std::lock_guard lock(FSkipMutex);
  return FActiveDataTables;
}

bool TActionThread::RequestDataTableSkips(const std::string& AList) {
  std::lock_guard lock(FSkipMutex);
  if (FActiveDataTables.empty())
    return false;
  FPendingSkips = AList;
  return true;
}

void TActionThread::CompareData(TRunProject& Run) {
  auto* project = dynamic_cast<TDataCompareProject*>(FCurrentProject);
  if (!project) {
    Report(TStatusResult::srCmdFail, FForSide, "The project is no data comparison", FCurrentProject);
    return;
  }
  auto take = [](std::unique_ptr<TSchema>& From) {
    auto* base = dynamic_cast<TBaseSchema*>(From.get());
    if (base)
      From.release();
    return std::unique_ptr<TBaseSchema>(base);
  };
  project->SetSourceDataSchema(take(Run.SrcSchema));
  project->SetTargetDataSchema(take(Run.TgtSchema));
  Progress("Mapping tables and columns for data compare", TStatusResult::srFlowProgress, 10, 100,
           project);
  TBaseDCEngine engine;
  engine.SetLoadOptions(project->Options());
  if (Preferences()) {
    // The run's temporary data folder; when it is not set or cannot be made, the script folder,
    // else the report folder, else the project folder. The engine works on a copy: the user's
    // preferences are shared with the window and never written from this thread.
    const TLarchFolders& folders = *Preferences()->Preferences()->LarchFolders();
    folders.EnsureSubFolders();
    engine.TempFolder = folders.TmpDataFolder;
    engine.FallbackFolders = {folders.ScriptFolder, folders.ReportFolder, folders.ProjectFolder};
  }
  // The desktop's sleep hold lives on the main thread: asked there, at most every ten seconds.
  engine.KeepAwake = [this, last = std::chrono::steady_clock::time_point()]() mutable {
    const auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::seconds(10))
      return;
    last = now;
    Queue().Post([] { RunPlatform().KeepSystemAwake(); });
  };
  engine.OnProcess = [this, project, &engine](const std::string& Text, int64_t Position, int64_t Total) {
    {
      // The engine's tables are touched on this thread only: the window's skips wait here.
      std::lock_guard lock(FSkipMutex);
      if (FPendingSkips) {
        engine.UpdateTables(*FPendingSkips);
        FPendingSkips.reset();
      }
      FActiveDataTables = engine.ActiveTables();
    }
    Progress(Text, TStatusResult::srFlowProgress, Position, Total, project);
    return FCancelAction.load();
  };
  std::unique_ptr<TDC_DataMapper> mapper;
  struct TEnd {
    TActionThread& T;
    TDataCompareProject& P;
    TBaseDCEngine& E;
    ~TEnd() {
      {
        std::lock_guard lock(T.FSkipMutex);
        T.FActiveDataTables.clear();
        T.FPendingSkips.reset();
      }
      P.PreserveSessionMapOnRefresh = false;
      for (TBaseDataReader* reader : {E.SrcReader(), E.TgtReader()})
        if (reader)
          reader->EndReader();
    }
  } end{*this, *project, engine};
  if (!CreateDataReaders(*project, engine))
    return;
  mapper = MapData(*project);
  if (!mapper)
    return;
  engine.MappedTables = &project->MappedTables();
  engine.StoreDiffData = project->StoreDiffData;
  engine.StoreInSourceData = project->StoreInSourceData;
  engine.StoreIdenticalData = project->StoreIdenticalData;
  engine.StoreInTargetData = project->StoreInTargetData;
  engine.SelectAll = project->Selection_CheckAll();
  engine.SelectSource = !project->Selection_RCSource();
  engine.SelectTarget = !project->Selection_RCTarget();
  engine.SelectDiff = !project->Selection_RCDiff();
  const bool compared = engine.Compare();
  WaitForFlow();
  if (!compared || FCancelAction) {
    // A failed or stopped comparison never reads as "no differences".
    std::string why = engine.FatalErrorMsg();
    if (why.empty())
      why = FCancelAction ? "The data comparison was cancelled" : "The data comparison failed";
    Report(TStatusResult::srCmdFail, FForSide, why, project);
    return;
  }
  if (project->DataCompareResults()) {
    Report(TStatusResult::srCmdFail, FForSide,
           "You must free the data compare results in main thread before refresh", project);
    return;
  }
  // What the map refresh and the run met on the way (a table or view gone since the setup, a
  // column lost) stays with the results: the tab lists the target schema's alerts.
  if (auto* target = dynamic_cast<TSchema*>(project->TargetDataSchema())) {
    for (int k = 0; k < mapper->AlertList().Count(); ++k)
      target->SchemaAlerts().AddAlert(TErrorState::esWarning, "Data Map", mapper->AlertList()[k], -1, "", false);
    if (engine.DataAlerts().Count() > 0)
      target->SchemaAlerts().AddList(&engine.DataAlerts());
  }
  project->SetDataCompareResults(engine.ReleaseDataResults());
  ReportNoData(TStatusResult::srProjectDone, FForSide, project);
}

} // namespace orv
