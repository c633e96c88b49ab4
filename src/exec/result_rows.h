#pragma once
// TResultRows: the record store of a script run. It receives every report of the worker on the
// main thread, keeps errors, printed messages and returned rows, counts errors, stops the run
// on fatal errors or too many errors in a row, and appends the completion record.

#include "core/exec_types.h"
#include "exec/interact.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TBaseProject;
class TProjectListItem;

/// Sound and power services a run uses: keeping the machine awake and the end-of-run tune.
class TRunPlatform {
public:
  virtual ~TRunPlatform() = default;
  /// Asked at every report of a running script, so that the machine does not sleep.
  virtual void KeepSystemAwake() {}
  virtual void Beep(int /*Frequency*/, int /*DurationMs*/) {}
  virtual void Pause(int /*DurationMs*/) {}
};
/// The process's services; a no-op unless one was installed.
TRunPlatform& RunPlatform();
/// Installs Platform (not owned; nullptr restores the no-op).
void SetRunPlatform(TRunPlatform* Platform);

using TRowUpdateEvent =
    std::function<void(int32_t RowsProcessed, TDataStatus Status, const TRowData* Row)>;

class TResultRows {
public:
  TResultRows(TProjectListItem* APMItem, TBaseProject* AProject);
  ~TResultRows();
  TResultRows(const TResultRows&) = delete;
  TResultRows& operator=(const TResultRows&) = delete;

  /// Raised once at the end of a run, and when the runner stops a run.
  std::function<void()> OnDone;
  /// Raised for every listed record, and once at the end without one.
  TRowUpdateEvent OnRowUpdate;
  std::function<void()> OnStopped;
  /// Raised for every batch that executed without error.
  TRowUpdateEvent OnDataExecute;
  /// Toasts of the start checks ("A script is already running. ...").
  std::function<void(const std::string& Text)> OnToast;

  /// Frees every record.
  void Clear();
  void Stopping() { FCancelCmd = true; }
  int RowCount() const { return static_cast<int>(RowList.size()); }

  /// Starts a run of the script text Qry on the project's target connection (or the entry's
  /// temporary one); refused with a toast while a run is active or when no connection or
  /// password is known.
  void ExecQuery(const std::string& Qry, bool UseTempCon);
  /// The same for a script file.
  void ExecFileQuery(const std::string& Filename);
  /// The worker's callback; main thread only.
  void InteractFlow(int AID, TInteractReport& Report, bool& DoCancel);
  /// Stops the run with Text as its last record (no error of its own); nothing when the run
  /// was already stopped or cancelled.
  void StopRun(const std::string& Text);
  void AddFinishedStatement();

  /// 0 ready, 1 no connection in the project, 2 no temporary connection, 3 no password.
  int ResolveRunConnection(bool UseTempCon, TBaseConnection*& Connection) const;

  TInteractService* Service = nullptr;
  /// The time a run is measured against; replaceable for tests.
  std::function<TDateTime()> Now;

  int32_t FMaxRows = 1;
  int32_t FTotalErrors = 0;
  bool FDataCompareScript = false;
  std::string FActiveQuery;
  int32_t FActiveErrorCount = 0;
  int32_t FActiveValidCount = 0;
  /// The consecutive-error limit; 0 or less means none.
  int32_t FErrorStopValue = 5;
  bool FIsSyncStyle = true;
  TBaseProject* FCurProject = nullptr;
  bool FCancelCmd = false;
  bool FThreadRunning = false;
  bool FLoadStarted = false;
  std::vector<std::unique_ptr<TRowData>> RowList;
  /// Indexes into RowList of the error records, ascending.
  std::vector<int32_t> ErrorRows;
  TProjectListItem* CurPMItem;
  TBaseProject* Project;

private:
  bool StartChecks();
  void Start(TBaseConnection& Connection, const std::string& Filename);
  void ListRecord(TInteractReport& Report);
  void ListNoRecordFailure(TInteractReport& Report);
  bool* FDoCancel = nullptr;
  /// Expires with the runner, so that a report delivered later finds nobody.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

} // namespace orv
