/*
 * Runs one side of a comparison, from connection description to loaded schema, and keeps the
 * process-wide table of functions that make connections and loaders for the kinds of server. A
 * load goes through Connect, which makes the physical connection on first use, then CreateLoader,
 * which fits a loader to it; LoadSchema moves the loader's schema into the side, has its
 * dependencies analysed and announces it through OnCallback. Errors gather in FErrorMsg, which
 * Connect clears at its start, while progress goes out through FFlow. FCancel is looked at after a
 * progress step and is not reset once set, so a cancelled TServer stays cancelled.
 */
#include "loader/server.h"

#include "core/diagnostics.h"

#include "core/log_file.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/text_compare.h"
#include "loader/load.h"
#include "loader/physical_connect.h"
#include "loader/snapshot_load.h"
#include "model/connection.h"
#include "model/schema.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace orv {

namespace {

/// One kind of server: how its side is made, and whether it may be used.
struct TSideRow {
  // The three pointers are filled independently and may be null: no Physical or Loader means that
  // part is not registered, no Enabled means the kind has no switch.
  TPhysicalConnectFactory Physical = nullptr;
  TLoaderFactory Loader = nullptr;
  TSideEnabled Enabled = nullptr;
  std::string DisabledMessage;
};

// The registrations shared by the whole process. Lock guards Rows and Analysis; readers copy what
// they need under it and call the copied functions after releasing it, so a slow factory or
// analysis does not hold up a registration.
struct TFactories {
  TFactories() {
    // The PostgreSQL loader is switched off until the preferences or the environment turn it
    // on, whether or not it is registered yet.
    TSideRow& postgres = Rows[TLoadType::ltPostgres];
    postgres.Enabled = &UseCleanPostgreSQLLoader;
    // The fixed text, then the way to switch it on, which the text alone does not give.
    postgres.DisabledMessage =
        "The clean PostgreSQL loader is disabled in database preferences.\n"
        "Switch it on with SQLLARCH_USE_CLEAN_PG_LOADER=1 for a run, or with the preference "
        "UseCleanPostgreSQLLoader (DBSettings in LarchOptions.xml) for every run.";
  }

  std::mutex Lock;
  std::map<TLoadType, TSideRow> Rows;
  TDependencyAnalysis Analysis = nullptr;
};

// A function-local static is built on the first call, so a registration made during static
// initialisation of another source file finds the table ready, whatever the initialisation order.
TFactories& Factories() {
  static TFactories factories;
  return factories;
}

} // namespace

// Only the Physical field of the row is written, and the row is created if absent. The PostgreSQL
// switch set in the constructor therefore survives registration, and the connection and loader
// factories may be registered in either order. A second registration of the same kind replaces the
// first.
void RegisterPhysicalConnectFactory(TLoadType LoadType, TPhysicalConnectFactory Factory) {
  std::lock_guard guard(Factories().Lock);
  Factories().Rows[LoadType].Physical = Factory;
}

void RegisterLoaderFactory(TLoadType LoadType, TLoaderFactory Factory) {
  std::lock_guard guard(Factories().Lock);
  Factories().Rows[LoadType].Loader = Factory;
}

void SetDependencyAnalysis(TDependencyAnalysis Analysis) {
  std::lock_guard guard(Factories().Lock);
  Factories().Analysis = Analysis;
}

/// The row of a kind, copied (a registration may come meanwhile); empty for an unknown kind.
static TSideRow SideRow(TLoadType LoadType) {
  std::lock_guard guard(Factories().Lock);
  const auto it = Factories().Rows.find(LoadType);
  return it == Factories().Rows.end() ? TSideRow{} : it->second;
}

// Looks only at the registration, not at the kind's switch; TServer::PhysicalConnect is where the
// switch is applied.
std::unique_ptr<TBasePhysicalConnect> CreatePhysicalConnect(TLoadType LoadType, TManagePreferences* Preferences) {
  const TSideRow row = SideRow(LoadType);
  return row.Physical ? row.Physical(Preferences) : nullptr;
}

/// Whether the kind's switch lets a side of it be used.
static bool SideEnabled(const TSideRow& Row, const TManagePreferences* Preferences) {
  return !Row.Enabled || Row.Enabled(Preferences);
}

bool UseCleanPostgreSQLLoader(const TManagePreferences* Preferences) {
  return CleanPostgreSQLSwitchedOn(Preferences ? Preferences->Preferences() : nullptr);
}

// The preference and the variable are joined by "or": a variable set to "0" does not switch off
// what the preferences switched on. With the preference off or absent, " Yes " is trimmed and
// lowered to "yes" and gives true, while an unset variable, "0" or any other word gives false.
bool CleanPostgreSQLSwitchedOn(const TPreferences* Preferences) {
  if (Preferences && Preferences->DBSettings() && Preferences->DBSettings()->UseCleanPostgreSQLLoader)
    return true;
  const char* value = std::getenv("SQLLARCH_USE_CLEAN_PG_LOADER");
  if (!value)
    return false;
  const std::string text = LowerCaseAscii(TrimWhitespace(value));
  return text == "1" || text == "true" || text == "yes" || text == "on";
}

// ---- TServer ----------------------------------------------------------------------------------

ORV_IMPLEMENT_CLASS(TServer)
void TServer::DeclareProperties(TClassBuilder<TServer>&) {}

// The options are copied into an object the side owns, so the caller's may go away afterwards.
// With null AOptions FLoadOptions stays null, and code that reads through it has to test for that.
// The connection and the preferences are only borrowed and must outlive the side.
TServer::TServer(TBaseConnection* AConnection, TConnectSide ASide,
                 TManagePreferences* AManagePreferences, const TOptions* AOptions)
    : FConnection(AConnection), FConnectSide(ASide), FManagePreferences(AManagePreferences) {
  if (AOptions) {
    FLoadOptions = std::make_unique<TOptions>();
    FLoadOptions->Assign(AOptions);
  }
}

// Delegates to the other constructor for the options copy. FProject is set in the body because a
// delegating constructor cannot initialise members itself; it stays null for a side made without a
// project, which then loads without a map list or filters.
TServer::TServer(TBaseConnection* AConnection, TConnectSide ASide,
                 TManagePreferences* AManagePreferences, TBaseProject* AProject)
    : TServer(AConnection, ASide, AManagePreferences,
              AProject ? static_cast<const TOptions*>(AProject->Options()) : nullptr) {
  FProject = AProject;
}

// Closes whatever a command left open, such as the connection PrepareDataLoad keeps. ClosePhysical
// lets no exception out, which matters here because one leaving a destructor ends the program.
TServer::~TServer() { ClosePhysical(); }

// The cancel handler captures this side. Since the side owns the flow, anyone else who keeps the
// handler must not call it after the side is gone.
void TServer::SetFlow(std::unique_ptr<TFlowCallback> Flow) {
  FFlow = std::move(Flow);
  if (FFlow)
    FFlow->SetOnCancel([this] { DoCancel(); });
}

// Moves the schema out, so a second call returns null and AnalyseComplexDepend has nothing left to
// work on.
std::unique_ptr<TSchema> TServer::TakeSchema() { return std::move(FSchema); }

std::string TServer::SideName() const {
  return FConnectSide == TConnectSide::csiTarget ? "Target" : "Source";
}

// Closes the connection but keeps the object, so its ErrorMsg can still be read and a later
// Connect opens the same object again.
void TServer::ClosePhysical() {
  if (!FPhysicalConnect)
    return;
  try {
    FPhysicalConnect->CloseConnection();
  } catch (...) {
    // Closing after the command is done: the command's own outcome is already reported.
    AddCaughtDiagnostic("load", "A connection could not be closed after its command");
  }
}

// These kinds are read from files or have no server session. Connect reports them as connected at
// once, without looking at any file.
static bool HasNoPhysicalConnection(const TBaseConnection& Connection) {
  const TConnectType kind = Connection.ConnectType();
  return kind == TConnectType::ctSnapshot || kind == TConnectType::ctBackup ||
         kind == TConnectType::ctFolder;
}

// Returns null both for a kind without a connection and for one that is switched off or not
// registered, and sets no error text; Connect works out which message applies. The switch is
// tested only until the connection exists, after which the cached object is returned.
TBasePhysicalConnect* TServer::PhysicalConnect() {
  if (FPhysicalConnect || !FConnection || HasNoPhysicalConnection(*FConnection))
    return FPhysicalConnect.get();
  const TSideRow row = SideRow(FConnection->GetLoadType());
  if (!SideEnabled(row, FManagePreferences) || !row.Physical)
    return nullptr;
  FPhysicalConnect = row.Physical(FManagePreferences);
  return FPhysicalConnect.get();
}

std::unique_ptr<TLoad> TServer::CreateLoader(bool) {
  TPreferences* preferences = FManagePreferences ? FManagePreferences->Preferences() : nullptr;
  std::unique_ptr<TLoad> loader;
  if (FConnection->ConnectType() == TConnectType::ctSnapshot) {
    auto snapshot = std::make_unique<TSnapshotLoad>(preferences);
    // For a snapshot this checks only the connection's class and that its file is a regular file;
    // the contents are read later, by the loader's own load methods.
    if (!snapshot->OpenConnection(FConnection)) {
      auto* snap = dynamic_cast<TSnapshotConnection*>(FConnection);
      const std::string file = snap ? snap->Filename : std::string();
      // The error_code form of exists reports a failure as false instead of throwing, so an
      // unreadable path ends up in the "missing" message.
      std::error_code ec;
      // A path that is there but no file (a folder) is not "missing": saying so would send
      // the user looking for a file that exists.
      FErrorMsg = !file.empty() && std::filesystem::exists(file, ec)
                      ? fmt::format("Snapshot file {} is not a file", file)
                      : fmt::format("Snapshot file {} is missing", file);
      return nullptr;
    }
    snapshot->LoadOptions = FLoadOptions.get();
    if (FProject) {
      snapshot->SetMapList(FProject->MapList());
      snapshot->SetObjFilter(FProject->ObjectLoadFilter());
      snapshot->SetColFilter(FProject->ColumnLoadFilter());
    }
    snapshot->IsTarget = FConnectSide == TConnectSide::csiTarget;
    return snapshot;
  }
  TBasePhysicalConnect* physical = PhysicalConnect();
  if (!physical)
    return nullptr;
  // The row is looked up again because a connection may be registered without a loader, and
  // because a connection cached earlier says nothing about the switch now.
  const TSideRow row = SideRow(FConnection->GetLoadType());
  if (!SideEnabled(row, FManagePreferences) || !row.Loader)
    return nullptr;
  // The loader works on the side's own connection, passed by reference, so it must not be used
  // after the side is destroyed. A factory may also refuse by returning null.
  loader = row.Loader(*physical, FManagePreferences);
  if (!loader)
    return nullptr;
  // Each kind reads its own packet limit (MySQL asks the server); the others keep none.
  physical->Set_MaxPacket();
  loader->LoadOptions = FLoadOptions.get();
  // A SQL Server side reads system objects and databases exactly when its load options ask.
  if (auto* sql = dynamic_cast<TSQLConnection*>(FConnection); sql && FLoadOptions)
    if (const auto* load = dynamic_cast<const TSQLSvrLoadOptions*>(FLoadOptions->LoadOptions()))
      sql->LoadSystemDatabases = load->LoadSystemObjects;
  // For a live side the object and column filters go to the physical connection, whereas for a
  // snapshot they go to the loader, which has no connection behind it.
  if (FProject) {
    loader->SetMapList(FProject->MapList());
    physical->SetObjFilter(FProject->ObjectLoadFilter());
    physical->SetColFilter(FProject->ColumnLoadFilter());
  }
  loader->IsTarget = FConnectSide == TConnectSide::csiTarget;
  return loader;
}

// The returned status and FErrorMsg belong together: on failure the text is the reason, on success
// it is empty or holds a notice from the connection. An unsupported server is left open here, so
// closing is up to the caller or the destructor.
TStatusResult TServer::Connect() {
  FErrorMsg.clear();
  if (HasNoPhysicalConnection(*FConnection))
    return TStatusResult::srConnected;
  TBasePhysicalConnect* physical = PhysicalConnect();
  if (!physical) {
    // A missing connection has two causes, told apart by the switch: a kind that is switched off
    // gets its own message with the way to turn it on, any other gets the general text.
    const TSideRow row = SideRow(FConnection->GetLoadType());
    FErrorMsg = SideEnabled(row, FManagePreferences)
                    ? "No physical connection implementation is available."
                    : row.DisabledMessage;
    return TStatusResult::srNotSupported;
  }
  try {
    if (FLoadOptions && FLoadOptions->LoadOptions())
      FConnection->Encrypt = FLoadOptions->LoadOptions()->EncryptedConnection;
    if (physical->OpenConnection(FConnection)) {
      if (physical->IsSupported()) {
        // The connection changed a setting by itself: the test shows that, not a plain success.
        FErrorMsg = physical->ConnectNotice();
        return TStatusResult::srConnected;
      }
      FErrorMsg = physical->ErrorMsg().empty()
                      ? "Connected successfully but this server version is not supported."
                      : physical->ErrorMsg();
      return TStatusResult::srNotSupported;
    }
    // The text is put together before the state check, because that check closes and reopens the
    // same physical connection and could change its ErrorMsg. It is replaced only if the check
    // finds a state to name.
    FErrorMsg = fmt::format("{} database connect failed: {}", SideName(), physical->ErrorMsg());
    std::string state;
    if (dynamic_cast<TSQLConnection*>(FConnection) && CheckDatabaseState(FConnection->Database(), state))
      FErrorMsg = state;
    return TStatusResult::srConnectError;
  } catch (const std::exception& e) {
    FErrorMsg = e.what();
    return TStatusResult::srConnectError;
  }
}

// Message is non-empty exactly when the result is true: it is cleared first, and cleared again if
// the probe throws. A blank database name or a connection that is not SQL Server gives false
// without contacting the server.
bool TServer::CheckDatabaseState(const std::string& Database, std::string& Message) {
  // Database may be the connection's own, which the probe empties for a while.
  const std::string wanted = Database;
  Message.clear();
  auto* sql = dynamic_cast<TSQLConnection*>(FConnection);
  TBasePhysicalConnect* physical = sql ? PhysicalConnect() : nullptr;
  if (!physical || wanted.find_first_not_of(" \t") == std::string::npos)
    return false;
  const std::string database = sql->Database();
  auto close = [physical] {
    try {
      physical->CloseConnection();
    } catch (const std::exception&) {
      AddCaughtDiagnostic("connect", "closing the connection after the database state probe");
    }
  };
  // The failed attempt is closed first, since the same object is about to be opened with other
  // settings.
  close();
  sql->SetDatabase("");
  bool known = false;
  try {
    if (physical->OpenConnection(sql)) {
      std::string state = physical->DescribeDatabaseState(wanted);
      if (!state.empty()) {
        // A state such as RECOVERY_PENDING reads "recovery pending" in the message: underscores
        // become spaces, then the text is lowered. An empty state leaves the original connect
        // error standing.
        std::replace(state.begin(), state.end(), '_', ' ');
        Message = fmt::format("{} connect failed: database is in {} state", SideName(), LowerCaseAscii(state));
        known = true;
      }
    }
  } catch (const std::exception&) {
    // The probe only explains a failure already reported; its own failure adds nothing.
    AddCaughtDiagnostic("connect", "asking the server for the database's state");
    Message.clear();
    known = false;
  }
  // The connection description belongs to the caller, so its database has to be put back whether
  // the probe succeeded, failed or threw a standard exception.
  sql->SetDatabase(database);
  close();
  return known;
}

void TServer::DoCallback(TCommandData Data, TStatusResult AStatus) {
  if (!OnCallback)
    return;
  // The callback takes a plain bool by reference, which an atomic cannot supply, so a copy is
  // passed. Only true is written back: a callback that leaves the copy false must not undo a
  // cancel that arrived from another thread while it ran.
  bool cancel = FCancel;
  OnCallback(-1, Action, FConnectSide, Data, FProject, AStatus, cancel);
  if (cancel)
    FCancel = true;
}

void TServer::DoCallbackText(const std::string& Text, TStatusResult AStatus) {
  DoCallback(Text, AStatus);
}

void TServer::DoFlow(const std::string& Text, TStatusResult AStatus, int64_t CurPos,
                     int64_t TotalCount) {
  if (!FFlow)
    return;
  // Same rule as in DoCallback: the flow can raise the cancel but not withdraw it.
  bool cancel = FCancel;
  FFlow->DoFlowCallback(-1, Action, FConnectSide, Text, FProject, AStatus, cancel, CurPos,
                        TotalCount);
  if (cancel)
    FCancel = true;
}

void TServer::AddDetail(TErrorState Level, const std::string& Detail) {
  if (Detail.empty())
    return;
  FAlerts.AddAlert(Level, SideName(), Detail, -1, "", false);
  // A run without a log open loses nothing: the detail is in the alerts.
  WriteLogLine(fmt::format("{}: {}", SideName(), Detail), /*Close=*/false);
}

// Copies the details into the side because the loader and its alerts are destroyed when LoadSchema
// returns. The loader's own error comes first, then its alerts in order; an empty error text is
// dropped by AddDetail.
void TServer::KeepLoaderDetail(const TLoad& Loader) {
  AddDetail(TErrorState::esBad, Loader.ErrorMsg());
  if (const TAlertList* alerts = Loader.SchemaAlerts())
    for (int i = 0; i < alerts->Count(); ++i)
      AddDetail(alerts->Items(i)->AlertType, alerts->Items(i)->Msg);
}

// The first error wins. If Connect left "Source database connect failed: ...", that text is sent
// with srCmdFail and Text is ignored; if FErrorMsg is empty, Text is stored and sent with
// srCmdFailErr. A caller that wants its own text shown must clear FErrorMsg beforehand.
void TServer::ReportError(const std::string& Text) {
  TStatusResult status = TStatusResult::srCmdFail;
  if (FErrorMsg.empty()) {
    FErrorMsg = Text;
    status = TStatusResult::srCmdFailErr;
  }
  DoCallbackText(FErrorMsg, status);
}

TStatusResult TServer::RunStatusToStatusResult(TRunStatus Status) {
  switch (Status) {
  case TRunStatus::rsOK:
    return TStatusResult::srCmdSuccess;
  case TRunStatus::rsError:
    return TStatusResult::srCmdFail;
  case TRunStatus::rsNotSupported:
    return TStatusResult::srNotSupported;
  case TRunStatus::rsConnecting:
    return TStatusResult::srFlowStart;
  case TRunStatus::rsProgress:
    return TStatusResult::srFlowProgress;
  case TRunStatus::rsConnectDone:
    return TStatusResult::srFlowDone;
  case TRunStatus::rsUnknown:
  case TRunStatus::rsCancel:
    return TStatusResult::srNone;
  }
  return TStatusResult::srNone;
}

// The flag is tested after the flow has been called, so a cancel raised inside that very call
// already stops the loader at this step. Status is the loader's own variable, and rsCancel in it
// is the request to stop.
void TServer::LoaderProgress(const std::string& Msg, int CurRec, int TotalRec,
                             TRunStatus& Status) {
  DoFlow(Msg, RunStatusToStatusResult(Status), CurRec, TotalRec);
  if (FCancel)
    Status = TRunStatus::rsCancel;
}

void TServer::LoadSchema(bool AsDataLoad) {
  // One status serves all steps of this method, and progress returns false as soon as it turns to
  // rsCancel, which the steps before the final one answer by returning without a result callback.
  TRunStatus status = TRunStatus::rsProgress;
  auto progress = [&](const std::string& text, int pos) {
    LoaderProgress(text, pos, 100, status);
    return status != TRunStatus::rsCancel;
  };
  // Action travels with every callback, so it is settled before the first one: anything but a
  // preview counts as a full load.
  if (Action != TCUAction::taLoadSchemaPreview)
    Action = TCUAction::taLoadSchema;
  if (!progress("Connecting to database...", 1))
    return;
  if (Connect() != TStatusResult::srConnected) {
    ReportError(fmt::format("Cannot connect to {} database", SideName()));
    return;
  }
  // A connect that switched a setting by itself (PostgreSQL's SSL) leaves its notice as the
  // error text, for a connection test to show. A load has no use for it, and left there it
  // would be taken for the load's first error: a later failure would read "Connection
  // successful" in place of its own text.
  FErrorMsg.clear();
  FAlerts.Clear();
  std::unique_ptr<TLoad> loader = CreateLoader(/*DefaultPaths=*/true);
  // CreateLoader may have left a precise reason, such as a missing snapshot file; ReportError then
  // sends that in place of this general text.
  if (!loader) {
    ReportError("Cannot create a schema loader component");
    return;
  }
  loader->OnProcess = [this](const std::string& Msg, int Cur, int Total, TRunStatus& Status) {
    LoaderProgress(Msg, Cur, Total, Status);
  };
  // Closes the connection on every way out below, exceptions included. Being declared after the
  // loader, it is destroyed first, so the connection is closed while the loader still exists.
  struct TCleanUp {
    TServer& Side;
    ~TCleanUp() { Side.ClosePhysical(); }
  } clean_up{*this};
  if (!progress("Starting Schema Load...", 1) || FCancel)
    return;
  bool loaded;
  // Only snapshots have a preview. A live side asked for one falls through to the full LoadSchema,
  // and a data load takes precedence over both.
  auto* snapshot = dynamic_cast<TSnapshotLoad*>(loader.get());
  if (AsDataLoad)
    loaded = loader->LoadDataSchema();
  else if (Action == TCUAction::taLoadSchemaPreview && snapshot)
    loaded = snapshot->LoadSchemaPreview();
  else
    loaded = loader->LoadSchema();
  // A loader stopped by the user's cancel returns false too: a cancel reports nothing, the
  // progress stream simply stops.
  if (!loaded && FCancel)
    return;
  if (!loaded) {
    KeepLoaderDetail(*loader);
    // With no error text from the loader, its last alert is the best reason to show. Otherwise the
    // fixed text is sent, and the loader's own words are found in Alerts.
    TAlertList* alerts = loader->SchemaAlerts();
    if (loader->ErrorMsg().empty() && alerts && alerts->Count() > 0)
      ReportError(alerts->Items(alerts->Count() - 1)->Msg);
    else
      ReportError(AsDataLoad ? "Failed to load data schema" : "Failed to load schema");
    return;
  }
  if (!loader->Schema()) {
    ReportError("Schema was not loadaed");
    return;
  }
  if (!progress(fmt::format("Completed {} Schema Load...", SideName()), 80))
    return;
  // The schema has to leave the loader before the loader is destroyed. The loader's alerts go with
  // it, so warnings from a successful load are not lost, and a live side also passes on the packet
  // limit fetched in CreateLoader.
  FSchema = loader->TakeSchema();
  FSchema->SchemaAlerts().InsertList(loader->SchemaAlerts());
  if (FPhysicalConnect)
    FSchema->MaxPacketSize = FPhysicalConnect->MaxPacketSize;
  // A preview ends here, without dependency analysis.
  if (Action == TCUAction::taLoadSchemaPreview) {
    progress("Finished loading schema preview...", 100);
    DoCallback(FSchema.get(), TStatusResult::srLoadDone);
    return;
  }
  if (!progress(fmt::format("Begin scanning for {} dependencies...", SideName()), 90))
    return;
  // A false result, whether from a failure or from a cancel during the analysis, does not discard
  // the schema: it is still delivered, marked srLoadDoneNoDep. The callback gets a bare pointer,
  // and ownership stays here until TakeSchema is called.
  const bool analysed = AnalyseComplexDepend();
  progress(fmt::format("Completed {} load...", SideName()), 100);
  DoCallback(FSchema.get(),
             analysed ? TStatusResult::srLoadDone : TStatusResult::srLoadDoneNoDep);
}

bool TServer::AnalyseComplexDepend() {
  if (!FSchema)
    return false;
  TRunStatus status = TRunStatus::rsProgress;
  LoaderProgress(fmt::format("Analyzing {} dependencies...", SideName()), 93, 100, status);
  if (status == TRunStatus::rsCancel)
    return false;
  TDependencyAnalysis analysis;
  {
    // Only the pointer is read under the lock; the analysis itself may take long and runs without
    // it.
    std::lock_guard guard(Factories().Lock);
    analysis = Factories().Analysis;
  }
  std::string error;
  // Until the comparison layer installs its analysis, a schema has no dependency order; it
  // still loads and compares.
  const bool ok = !analysis || analysis(*FSchema, FLoadOptions.get(), FProject, error);
  // Progress is reported before the result is looked at, so a cancel during the analysis ends
  // quietly even when the analysis also failed.
  LoaderProgress(fmt::format("Mapping {} dependencies...", SideName()), 96, 100, status);
  if (status == TRunStatus::rsCancel)
    return false;
  if (!ok) {
    AddDiagnostic("dependency-analysis", fmt::format("side {}, schema class {}: {}", SideName(),
                                                     FSchema->ClassName(), error));
    // Overwrites any older text so that ReportError sends this failure. With a reason, the
    // combined text goes out as srCmdFail; without one, the emptied FErrorMsg makes ReportError
    // send the fixed text as srCmdFailErr.
    FErrorMsg = error.empty() ? std::string() : "Cannot load dependency details: " + error;
    ReportError("Cannot load dependency details");
    return false;
  }
  LoaderProgress(fmt::format("Completed {} Analysis...", SideName()), 100, 100, status);
  return status != TRunStatus::rsCancel;
}

void TServer::SaveSnapshot(TSchema* ASchema) {
  std::string folder;
  if (FManagePreferences && FManagePreferences->Preferences() &&
      FManagePreferences->Preferences()->LarchFolders())
    folder = FManagePreferences->Preferences()->LarchFolders()->ProjectFolder;
  bool ok = false;
  // SaveSnapshotFile also writes the resolved path back to the connection's SnapshotName: "base"
  // with project folder "/p" becomes "/p/base.xml". With no folder known, a relative name stays
  // relative to the current folder.
  std::string message = SaveSnapshotFile(ASchema, *FConnection, folder, ok);
  if (ok)
    DoCallbackText(message, TStatusResult::srCmdSuccess);
  else
    ReportError(message);
}

// ---- Interactive requests ---------------------------------------------------------------------

void TServer::TestConnection() {
  TStatusResult result = Connect();
  switch (result) {
  case TStatusResult::srConnected:
    // A success may carry a notice about a setting the connection changed by itself, which the
    // user should see instead of the plain text.
    DoCallbackText(FErrorMsg.empty() ? "Connected successfully" : FErrorMsg, result);
    break;
  case TStatusResult::srConnectFail:
    DoCallbackText("Failed to connect", result);
    break;
  default:
    DoCallbackText(FErrorMsg, result);
    break;
  }
  ClosePhysical();
}

// The list goes out twice, through the callback and as the return value, which stays empty when
// the connect fails or the query throws.
std::string TServer::LoadDatabases() {
  std::string list;
  FConnection->SetDatabase("");
  TStatusResult result = Connect();
  if (result != TStatusResult::srConnected) {
    DoCallbackText(FErrorMsg, result);
    return list;
  }
  try {
    if (FPhysicalConnect)
      list = FPhysicalConnect->GetDatabaseList();
    // A query can fail without throwing, leaving only its error text, so that is checked before
    // success is reported.
    if (FPhysicalConnect && !FPhysicalConnect->ErrorMsg().empty())
      DoCallbackText(FPhysicalConnect->ErrorMsg(), TStatusResult::srCmdFail);
    else
      DoCallbackText(list, TStatusResult::srCmdSuccess);
  } catch (const std::exception& e) {
    DoCallbackText(e.what(), TStatusResult::srCmdFailErr);
  }
  ClosePhysical();
  return list;
}

// There is no server to ask, so the whole snapshot is loaded just to read its list of schemas; the
// loaded schema is dropped on return.
std::string TServer::LoadSnapshotSchemaList() {
  FAlerts.Clear();
  std::unique_ptr<TLoad> loader = CreateLoader(/*DefaultPaths=*/true);
  if (!loader) {
    ReportError("Cannot create a schema loader component");
    FErrorMsg = "Cannot create a schema loader component";
    return {};
  }
  if (!loader->LoadSchema() || !loader->Schema()) {
    FErrorMsg = "Failed to load snapshot schema";
    return {};
  }
  return loader->Schema()->SchemasList;
}

void TServer::LoadSchemaNames() {
  if (Connect() != TStatusResult::srConnected) {
    DoCallbackText(FErrorMsg, TStatusResult::srConnectFail);
    return;
  }
  try {
    std::string list;
    if (FConnection->ConnectType() == TConnectType::ctSnapshot) {
      list = LoadSnapshotSchemaList();
      // An empty list from a snapshot counts as a failure, while an empty list from a live server
      // is a valid answer unless the connection holds an error text.
      if (list.empty()) {
        DoCallbackText(FErrorMsg, TStatusResult::srCmdFail);
        ClosePhysical();
        return;
      }
    } else if (FPhysicalConnect) {
      list = FPhysicalConnect->SchemaList();
    }
    if (FPhysicalConnect && !FPhysicalConnect->ErrorMsg().empty())
      DoCallbackText(FPhysicalConnect->ErrorMsg(), TStatusResult::srCmdFail);
    else
      DoCallbackText(list, TStatusResult::srCmdSuccess);
  } catch (const std::exception& e) {
    DoCallbackText(e.what(), TStatusResult::srCmdFailErr);
  }
  ClosePhysical();
}

void TServer::LoadServerDefaults() {
  // An Oracle server has no defaults to offer; a snapshot of an Oracle schema is no server
  // and answers as every snapshot does.
  if (FConnection->ConnectType() == TConnectType::ctOracle) {
    DoCallbackText("Feature not available to Oracle", TStatusResult::srConnectFail);
    return;
  }
  // The database is blanked for the duration of the request and put back on the failed-connect
  // path as well as after the query, since the description is shared with the caller.
  const std::string database = FConnection->Database();
  FConnection->SetDatabase("");
  if (Connect() != TStatusResult::srConnected) {
    DoCallbackText("failed", TStatusResult::srConnectFail);
    FConnection->SetDatabase(database);
    ClosePhysical();
    return;
  }
  std::string defaults;
  // A snapshot skips the query and so answers with empty defaults and success.
  if (FConnection->ConnectType() != TConnectType::ctSnapshot && FPhysicalConnect)
    defaults = FPhysicalConnect->GetServerDefaults();
  FConnection->SetDatabase(database);
  ClosePhysical();
  // Reading the error after ClosePhysical works because closing keeps the connection object.
  if (FPhysicalConnect && !FPhysicalConnect->ErrorMsg().empty())
    DoCallbackText(FPhysicalConnect->ErrorMsg(), TStatusResult::srCmdFailErr);
  else
    DoCallbackText(defaults, TStatusResult::srCmdSuccess);
}

// Answers at once with an empty list and success, without connecting.
void TServer::LoadServers() { DoCallbackText("", TStatusResult::srCmdSuccess); }

// Unlike LoadSchema, nothing here closes the connection; that falls to a later command on this
// side or to the destructor.
TStatusResult TServer::PrepareDataLoad() {
  const TStatusResult status = Connect();
  if (status != TStatusResult::srConnected)
    ReportError(fmt::format("Cannot connect to {} database", SideName()));
  return status;
}

} // namespace orv
