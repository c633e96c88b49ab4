/*
 * Turns a compare project or a bare connection into a script and hands the outcome to the caller
 * through OnCallback. The schema, data and database builders each set FCurrentAction first, check
 * their inputs, and take an engine from the script registry into FMakeScript, which they release
 * once the outcome is reported. PostgreSQL schema scripts bypass that engine and go through a
 * planner of free functions. Cancellation lives in FCancel and is passed on to the engine, so a
 * request made before the engine exists can still reach it.
 */
#include "script/script_handler.h"

#include "loader/server.h"
#include "loader/target_reader.h"
#include "script/postgres/pg_script_manager_adapter.h"
#include "script/postgres/pg_script_plan.h"

#include "script/script_errors.h"
#include "script/script_registry.h"

#include "compare/compare_results.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "model/connection.h"
#include "model/schema.h"
#include "project/base_project.h"
#include "project/schema_compare_project.h"
#include "sqltext/client_command_lines.h"

namespace orv {

TScriptHandler::TScriptHandler(TBaseProject* AScriptProject, TPreferences* APreferences)
    : FPreferences(APreferences), FProject(AScriptProject) {}

TScriptHandler::TScriptHandler(TBaseProject* AScriptProject,
                               const TManagePreferences& AManagePreferences)
    : FPreferences(AManagePreferences.Preferences()), FProject(AScriptProject) {}

// Serves BuildNewDBScript, which reads FConnection and never FProject. The schema and data
// builders need a handler made by one of the project constructors.
TScriptHandler::TScriptHandler(TBaseConnection* AScriptConnection, TPreferences* APreferences)
    : FPreferences(APreferences), FConnection(AScriptConnection) {}

TScriptHandler::~TScriptHandler() = default;

// The flag is stored before the engine is told, so a request that arrives while no engine exists
// is remembered; BuildSchemaScript copies it into the engine it creates. Passing false only lowers
// the flag and sends nothing to a running engine.
void TScriptHandler::SetCancel(bool Value) {
  FCancel.store(Value);
  if (FMakeScript && Value)
    FMakeScript->SetCancelScript(true);
}

// Every report of this class ends here, tagged with the FCurrentAction of the running builder, so
// a builder must set that before its first report. Without a receiver the data is simply dropped,
// including a finished script.
void TScriptHandler::DoCallback(TCommandData Data, TStatusResult Status) {
  if (!OnCallback)
    return;
  bool cancel = FCancel.load();
  OnCallback(-1, FCurrentAction, TConnectSide::csiBoth, Data, FProject, Status, cancel);
}

void TScriptHandler::ReportFailure(const std::string& Message) {
  DoCallback(Message, TStatusResult::srCmdFail);
}

// Carries either kind of outcome: schema scripts pass their text with an empty file name, while
// data scripts pass an empty text with the name of the file that was written. Alerts may be null,
// as they are for PostgreSQL. Ownership of the result moves into the callback data.
void TScriptHandler::ReportScript(const std::string& Script, const std::string& FileName,
                                  std::unique_ptr<TAlertList> Alerts) {
  auto result = std::make_unique<TMakeScriptResult>();
  result->ActiveScript = Script;
  result->ActiveScriptFileName = FileName;
  result->FAlerts = std::move(Alerts);
  // A receiver that keeps the result and its alerts moves them out.
  DoCallback(std::move(result), TStatusResult::srProjectDone);
}

// BuildDataScript attaches this to the engine's OnProcess, so it runs in the middle of
// GenerateScript. It translates the engine's run status for FFlow and carries a cancel request in
// both directions; Status itself is only read.
void TScriptHandler::DoFlowMessage(const std::string& Msg, int32_t CurRec, int32_t TotalRec,
                                   TRunStatus& Status) {
  TStatusResult flow = TStatusResult::srFlowStart;
  switch (Status) {
  case TRunStatus::rsError:
  case TRunStatus::rsNotSupported:
  case TRunStatus::rsUnknown: flow = TStatusResult::srFlowFail; break;
  case TRunStatus::rsProgress: flow = TStatusResult::srFlowProgress; break;
  case TRunStatus::rsCancel: flow = TStatusResult::srFlowDone; break;
  case TRunStatus::rsOK:
  case TRunStatus::rsConnecting:
  case TRunStatus::rsConnectDone: flow = TStatusResult::srFlowStart; break;
  }
  // Repeats a pending cancel to the engine on each message, even when FFlow is not set.
  if (FCancel && FMakeScript)
    FMakeScript->SetCancelScript(true);
  if (FFlow) {
    // FFlow gets a local copy that it may change. If it comes back true, it goes through SetCancel
    // so that both the flag and the engine learn of it.
    bool cancel = FCancel.load();
    FFlow->DoFlowCallback(-1, TCUAction::taMakeScript, TConnectSide::csiBoth, Msg, FProject, flow,
                          cancel, CurRec, TotalRec);
    if (cancel)
      SetCancel(true);
  }
}

// ---- Schema scripts ------------------------------------------------------------------------

/// Why a T-SQL or Oracle script may not be handed out (empty: it may): sqlcmd and SQL*Plus read
/// a script line by line, so a line that begins inside a name, a literal or a comment from the
/// source and starts with one of their commands would run that command where the script is
/// applied. Such a name is refused rather than rewritten: no T-SQL or Oracle form writes every
/// name and literal without its line breaks (a comment's text or a column name takes no
/// expression), and names like these are made to attack, not to be kept.
static std::string LineClientRefusal(TLoadType Kind, const std::string& Text) {
  // An empty answer means the text may be handed out, so MySQL scripts pass without being scanned.
  if (Kind != TLoadType::ltSQLServer && Kind != TLoadType::ltOracle)
    return {};
  const TLineClient client = Kind == TLoadType::ltSQLServer ? TLineClient::lcSqlCmd : TLineClient::lcSqlPlus;
  const std::optional<TClientCommandLine> found = FindClientCommandLine(Text, client);
  return found ? ClientCommandRefusal(*found, client) : std::string();
}

// Flattens the compare groups into FResultList, the rows the engine starts from. The rows keep
// pointers to the compare results and their property lists, so Results must stay alive and
// unchanged in place while the list is in use. With null Results the list is left empty, with the
// rows of an earlier run already cleared.
void TScriptHandler::BuildResultList(TMakeScriptEngine& Engine, TCompareResults* Results) {
  FResultList.clear();
  if (TScriptManager* scripter = Engine.Scripter()) {
    if (scripter->DependSortCreate())
      scripter->DependSortCreate()->ClearProtection();
    if (scripter->DependSortDrop())
      scripter->DependSortDrop()->ClearProtection();
  }
  if (!Results)
    return;
  // When everything is selected, no dependency can have been left out, so the need list is
  // skipped. It comes before the loop because the loop copies the selection flags and generation
  // status into the rows.
  if (Results->TotalNotSelected() > 0 && !FProject->IgnoreDependents())
    Engine.CreateNeedList(*Results);
  for (int g = 0; g < Results->ResultGroups().Count(); ++g) {
    auto* group = Results->ResultGroups().As<TCompareResultGroup>(g);
    if (!group)
      continue;
    for (TObject* object : group->Results()) {
      auto* r = dynamic_cast<TCompareResult*>(object);
      if (!r)
        continue;
      // An object found only in the target, in an unsupported group, gets a row even if both of
      // its statuses are osSame. Otherwise a row is skipped only when both agree: Status osSame
      // with a different GenStatus still yields a row.
      const bool unsupported_drop = group->NotSupportedGroup && TargetOf(*r) && !SourceOf(*r);
      if (r->Status() == TObjectStatus::osSame && r->GenStatus() == TObjectStatus::osSame &&
          !unsupported_drop)
        continue;
      TResult t;
      // The ID is the group's index, so all rows from one group share it; CResult is what tells
      // them apart.
      t.ID = g;
      t.GroupID = 0;
      const auto* source = dynamic_cast<const TBaseObject*>(SourceOf(*r));
      const auto* target = dynamic_cast<const TBaseObject*>(TargetOf(*r));
      if (source) {
        t.SourceName = source->GetName();
        t.SourceOwner = source->GetOwner();
      }
      if (target) {
        t.TargetName = target->GetName();
        t.TargetOwner = target->GetOwner();
      }
      // The source decides the type where both sides exist; the target is used for objects that
      // have no source.
      if (source)
        t.TypeImgID = Ord(source->ObjectType());
      else if (target)
        t.TypeImgID = Ord(target->ObjectType());
      // A row counts as selected whether the user chose it or the script needs it. For example,
      // Selected false with ScriptSelected true gives a selected row with FromDepend true, whose
      // Status comes from GenStatus. With Selected true and ScriptSelected false, FromDepend is
      // false and Status is the plain compare status.
      t.Selected = r->Selected() || r->ScriptSelected;
      t.StateImgID = Ord(r->Status());
      t.PropertyList = &r->Properties();
      t.NotSupported = false;
      t.Status = Ord(r->ScriptSelected ? r->GenStatus() : r->Status());
      t.FromDepend = r->ScriptSelected && !r->Selected();
      t.ForceRecreate = r->ForceTableRecreate;
      t.CResult = r;
      FResultList.push_back(std::move(t));
    }
  }
  // Must follow the loop: the rows have taken their copies of the flags by now, so resetting the
  // groups cannot change what was collected.
  for (TObject* object : Results->ResultGroups())
    Engine.ResetSelected(dynamic_cast<TCompareResultGroup*>(object));
}

// Called only from BuildSchemaScript, which has already proved the project type that the
// static_cast relies on and whose handlers turn anything thrown here into a failure report.
void TScriptHandler::BuildPostgresScript() {
  auto* project = static_cast<TSchemaCompareProject*>(FProject);
  if (!CleanPostgreSQLSwitchedOn(FPreferences)) {
    ReportFailure("Clean PostgreSQL scripting is disabled. Enable the PostgreSQL preview option "
                  "to generate a create-only script.");
    return;
  }
  const TPostgresScriptPlanner planner = ScriptRegistry().PostgresPlanner();
  // The planner is a set of callables, and either may be empty in a build without PostgreSQL
  // support, so both are tested before the first call.
  if (!planner.IsCleanModel || !planner.BuildCleanScript) {
    ReportFailure("PostgreSQL script planning is not available in this build.");
    return;
  }
  TSchema* source = project->SourceSchema();
  TSchema* target = project->TargetSchema();
  // The null tests come first because IsCleanModel takes references. Both sides must pass, the
  // target as well as the source.
  if (!source || !target || !planner.IsCleanModel(*source) || !planner.IsCleanModel(*target)) {
    ReportFailure("Clean PostgreSQL scripting requires both schemas to be loaded by the clean "
                  "PostgreSQL loader.");
    return;
  }
  const std::string text =
      planner.BuildCleanScript(*source, *target,
                               dynamic_cast<TCompareResults*>(project->CompareResults()),
                               ScriptMapList(project));
  // Planning runs in one call without seeing FCancel, so a request made meanwhile is honoured here
  // by discarding the finished text.
  if (FCancel) {
    ReportFailure("Script generation was cancelled");
    return;
  }
  ReportScript(text, "", nullptr);
}

// PreparePrimary has to run before either form of generation; SingleScript only chooses between
// the two.
void TScriptHandler::RunEngine(TMakeScriptEngine& Engine) {
  Engine.PreparePrimary();
  if (SingleScript)
    Engine.GenerateSingleScript();
  else
    Engine.GenerateScript();
}

void TScriptHandler::BuildSchemaScript() {
  FCurrentAction = TCUAction::taMakeScript;
  auto* project = dynamic_cast<TSchemaCompareProject*>(FProject);
  if (!project || !project->TargetSchema()) {
    ReportFailure("Schema script generation requires a compare project with a target schema");
    return;
  }
  const TLoadType kind = project->TargetSchema()->GetSchemaType();
  try {
    if (kind == TLoadType::ltPostgres) {
      BuildPostgresScript();
      return;
    }
    FMakeScript = ScriptRegistry().CreateEngine(kind, FPreferences);
    if (!FMakeScript) {
      ReportFailure("Schema script generation is not available for " + LoadTypeDisplayName(kind) +
                    " targets in this build");
      return;
    }
    TMakeScriptEngine& engine = *FMakeScript;
    // The source schema is optional, unlike the target, whose type selects the engine. The engine
    // borrows both dependency lists from the schemas.
    if (TSchema* source = project->SourceSchema())
      engine.SetSourceDepList(&source->ComplexDependencyList());
    engine.SetTargetDepList(&project->TargetSchema()->ComplexDependencyList());
    engine.AsSingleScript = false;
    engine.SetProject(project);
    // Catches a cancel raised before FMakeScript was set, when SetCancel had no engine to tell.
    if (FCancel)
      engine.SetCancelScript(true);
    BuildResultList(engine, dynamic_cast<TCompareResults*>(project->CompareResults()));
    engine.SetStartResultList(&FResultList);
    // What the script will meet on a live target (rows a change refuses, rights it lacks) is
    // read while it is written, through a connection of the reader's own.
    std::unique_ptr<TTargetReader> reader =
        project->TargetConnection() ? MakeTargetReader(*project->TargetConnection(), nullptr) : nullptr;
    engine.SetTargetReader(reader.get());
    RunEngine(engine);
    // The reader is local to this block while the engine outlives it, so the pointer is withdrawn
    // before the reader is destroyed.
    engine.SetTargetReader(nullptr);
    // The order matters: a cancelled run is reported as such even if it also left an error, and
    // the text is only fetched and checked for client commands when neither applies.
    const bool cancelled = FCancel || engine.CancelScript();
    if (cancelled)
      ReportFailure("Script generation was cancelled");
    else if (!engine.ErrorMsg.empty())
      ReportFailure(engine.ErrorMsg);
    else if (std::string text = engine.ScriptText(), why = LineClientRefusal(kind, text); !why.empty())
      ReportFailure("No script was written: " + why);
    else
      ReportScript(text, "", engine.TakeAlerts());
  } catch (const EScriptCancelled& error) {
    ReportFailure(error.what());
  } catch (const std::exception& error) {
    ReportFailure(error.what());
  } catch (...) {
    // Any failure at all must end in the one report the caller waits for.
    ReportFailure("Script generation failed with an internal error");
  }
  // Reached after success and after a caught failure alike. The borrowed lists are detached before
  // the engine is destroyed.
  if (FMakeScript) {
    FMakeScript->SetSourceDepList(nullptr);
    FMakeScript->SetTargetDepList(nullptr);
    FMakeScript->SetStartResultList(nullptr);
    FMakeScript.reset();
  }
}

// ---- Data and database scripts -----------------------------------------------------------

void TScriptHandler::BuildDataScript() {
  FCurrentAction = TCUAction::taGenDataScript;
  auto* project = dynamic_cast<TSchemaCompareProject*>(FProject);
  TBaseConnection* target = project ? project->TargetConnection() : nullptr;
  if (!target) {
    ReportFailure("Data script generation requires a compare project with a target connection");
    return;
  }
  const TConnectType type = target->ConnectType();
  const bool live = type == TConnectType::ctSQLServer || type == TConnectType::ctOracle ||
                    type == TConnectType::ctMySQL || type == TConnectType::ctPostgres;
  if (live)
    FMakeScript = ScriptRegistry().CreateDataEngine(target->GetLoadType(), FPreferences);
  // Covers two cases with one message: a connection that is not one of the four live types, for
  // which no engine was requested, and a live type the registry has no data engine for.
  if (!FMakeScript) {
    ReportFailure("Data script generation is not available for this target connection type");
    return;
  }
  TMakeScriptEngine& engine = *FMakeScript;
  engine.AsSingleScript = false;
  engine.SetProject(project);
  engine.OnProcess = [this](const std::string& msg, int32_t cur, int32_t total,
                            TRunStatus& status) { DoFlowMessage(msg, cur, total, status); };
  engine.GenerateScript();
  if (FCancel || engine.CancelScript())
    ReportFailure(engine.ScriptFileName());
  else if (!engine.ErrorMsg.empty())
    // No file was kept: a name reported as the script would read as success.
    ReportFailure("No data script was written: " + engine.ErrorMsg);
  else
    ReportScript("", engine.ScriptFileName(), engine.TakeAlerts());
  engine.SetSourceDepList(nullptr);
  engine.SetTargetDepList(nullptr);
  FMakeScript.reset();
}

void TScriptHandler::BuildNewDBScript() {
  FCurrentAction = TCUAction::taMakeDatabase;
  if (!FConnection) {
    ReportFailure("Database creation requires a connection");
    return;
  }
  // Tested ahead of the switch so that PostgreSQL gets its own advice instead of the general
  // message in the default case.
  if (FConnection->GetLoadType() == TLoadType::ltPostgres) {
    ReportFailure("PostgreSQL database creation is not available yet. Create the database with "
                  "an administrator tool, then select it in the project connection.");
    return;
  }
  TLoadType kind = TLoadType::ltSQLServer;
  switch (FConnection->ConnectType()) {
  case TConnectType::ctSQLServer: kind = TLoadType::ltSQLServer; break;
  case TConnectType::ctOracle: kind = TLoadType::ltOracle; break;
  case TConnectType::ctMySQL: kind = TLoadType::ltMySQL; break;
  default:
    ReportFailure("Database creation is not available for this connection type");
    return;
  }
  FMakeScript = ScriptRegistry().CreateEngine(kind, FPreferences);
  if (!FMakeScript) {
    ReportFailure("Database creation is not available for " + LoadTypeDisplayName(kind) +
                  " connections in this build");
    return;
  }
  // There is no project here; the engine works from the connection's CreateInfo alone, and its
  // return value is passed on as the callback data.
  FMakeScript->SetProject(nullptr);
  FMakeScript->AsSingleScript = false;
  DoCallback(FMakeScript->Generate_DBCreateScript(FConnection->CreateInfo), FCancel ? TStatusResult::srCmdFail : TStatusResult::srCmdSuccess);
  FMakeScript.reset();
}

// Returns the plan to the caller directly: nothing is reported through OnCallback, and neither
// FCancel nor FMakeScript is touched.
std::unique_ptr<TPostgreSQLScriptPlan> TScriptHandler::BuildPostgreSQLPreviewPlan() const {
  return PostgreSQL::ScriptManagerAdapter::BuildPostgreSQLPreviewPlan(FProject, FPreferences);
}

} // namespace orv
