#pragma once
// What a script run hands the main thread, report by report, and the controller service that
// runs a script on a worker thread and delivers those reports.

#include "core/exec_types.h"
#include "core/core_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

class TBaseConnection;

/// How far a script run got, as its worker saw it. The end of every run that reached its
/// script carries it, so that a receiver can check what ran against what the script held.
struct TScriptRunFigures {
  /// Statements the script handed to the server, and of them those that ran without error
  /// (queries included).
  int64_t Statements = 0;
  int64_t Ran = 0;
  /// Errors reported, and batches reported executed (each one report of status dsExecute).
  int64_t Failed = 0;
  int64_t Executed = 0;
  /// The script was read to its end: nothing stopped it part-way.
  bool ReachedEnd = false;
};

/// Why a run that ended without a failure of its own is no success all the same: it ran none
/// of a script that holds something (HasText: the script's text or file is not empty), it
/// stopped before the script's end, or fewer executed batches reached the receiver
/// (DeliveredExecuted) than the worker reported. Empty when the run is whole, or when it
/// failed already (errors said otherwise). ScriptName names the script ("the script
/// /path/sync.sql", "the custom script").
std::string ScriptRunShortfall(const TScriptRunFigures& Figures, int64_t DeliveredExecuted, bool HasText,
                               const std::string& ScriptName);

/// One report of a running script: a record (executed batch, error, printed text, a returned
/// row, the end of a statement's rows), a column header, or nothing (the end of the run, or a
/// failure before it started). The receiver owns Row and Header.
struct TInteractReport {
  std::unique_ptr<TRowData> Row;
  std::unique_ptr<TRowHeader> Header;
  std::optional<std::string> Msg;
  TDataStatus Status = TDataStatus::dsDone;
  int32_t RowsProcessed = 0;
  /// On the end of a run that reached its script: how far it got.
  std::optional<TScriptRunFigures> Figures;

  bool HasData() const { return Row != nullptr || Header != nullptr; }
  /// The end of a run: dsDone, dsStopped or dsCancelDone without a record.
  bool IsEnd() const {
    return !HasData() && (Status == TDataStatus::dsDone || Status == TDataStatus::dsStopped ||
                          Status == TDataStatus::dsCancelDone);
  }
};

/// Called on the main thread for every report, in order. Setting DoCancel (or throwing) stops
/// the worker; from then on only end reports arrive, with DoCancel already set.
using TInteractCallback = std::function<void(int ID, TInteractReport& Report, bool& DoCancel)>;

/// The controller's interactive command: runs a script on its own worker thread against a
/// copy of Connection and returns at once. With QueryFilename the file runs, else the text in
/// Connection.ObjectQuery with Connection.MaxRecords as the row limit.
class TInteractService {
public:
  virtual ~TInteractService() = default;
  /// The connection must name its database (a run against a database); a connection that does
  /// not ends the run with "Could not validate the connection data".
  virtual void Interact(int ID, const TBaseConnection& Connection,
                        const std::string& QueryFilename, TInteractCallback Callback) = 0;
  /// As Interact, each report delivered while the worker waits for the main thread to take it
  /// (the schema view's data queries). A service without that delivery runs Interact.
  virtual void InteractWithSync(int ID, const TBaseConnection& Connection,
                                const std::string& QueryFilename, TInteractCallback Callback) {
    Interact(ID, Connection, QueryFilename, std::move(Callback));
  }
  /// The connection's object query on the server alone: the connection is checked without a
  /// database (a create-database script, whose database does not exist yet). A service
  /// without that check runs Interact.
  virtual void InteractToServer(int ID, const TBaseConnection& Connection, TInteractCallback Callback) {
    Interact(ID, Connection, std::string(), std::move(Callback));
  }
};

} // namespace orv
