#include "exec/interactive_worker.h"

#include "core/main_thread_queue.h"
#include "loader/physical_connect.h"
#include "loader/server.h"
#include "model/connection.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>

namespace orv {

struct TInteractiveWorker::TRun final : TInteractRunHandle {
  explicit TRun(TMainThreadQueue& AQueue) : Queue(AQueue) {}
  bool Ended() const override { return Finished; }

  TMainThreadQueue& Queue;
  int ID = 0;
  bool Synchronous = false;
  TInteractCallback Callback;
  std::thread Thread;
  std::mutex Lock;
  std::condition_variable Delivered;
  /// Told when a report joins Pending: a synchronous run's pass waits briefly for the next one.
  std::condition_variable Arrived;
  std::deque<TInteractReport> Pending;
  bool DrainPosted = false;
  std::atomic<bool> Cancel{false};
  std::atomic<bool> Finished{false};
  /// Statements the server executed without error, and those that failed, so far.
  std::atomic<int64_t> Executed{0};
  std::atomic<int64_t> Failed{0};
  /// A cancel interrupted the statement that was running (a merged batch of many).
  std::atomic<bool> Interrupted{false};
  TBasePhysicalConnect* Connect = nullptr; // guarded by Lock
};

namespace {

constexpr auto kDeliveryWait = std::chrono::minutes(2);
// A synchronous run's worker reads its next row only after the main thread took the last, so
// a pass that returned to the event loop after every report would cost one loop turn per row
// (50,000 rows took minutes). The pass waits this long for the next report instead, and keeps
// the main thread for at most kSyncPassTime.
constexpr auto kSyncNextWait = std::chrono::milliseconds(5);
constexpr auto kSyncPassTime = std::chrono::milliseconds(25);

std::unique_ptr<TBaseConnection> CopyConnection(const TBaseConnection& Connection) {
  std::unique_ptr<TObject> made = Connection.ClassType().Create();
  auto* copy = dynamic_cast<TBaseConnection*>(made.get());
  if (!copy)
    return nullptr;
  made.release();
  std::unique_ptr<TBaseConnection> result(copy);
  result->Assign(&Connection);
  result->SetPassword(Connection.Password());
  result->SetCommandTimeout(Connection.CommandTimeout());
  result->ExecScriptAction = Connection.ExecScriptAction;
  result->ExecScriptWorkflow = Connection.ExecScriptWorkflow;
  result->ObjectQuery = Connection.ObjectQuery;
  result->QueryFileName = Connection.QueryFileName;
  result->MaxRecords = Connection.MaxRecords;
  result->IsTarget = Connection.IsTarget;
  return result;
}

} // namespace

std::string CancelledRunText(int64_t Executed, int64_t Failed, bool RolledBack, bool Interrupted, bool Restored) {
  std::string text = fmt::format("The script run was cancelled after {} statement{} ({} failed)",
                                 Executed + Failed, Executed + Failed == 1 ? "" : "s", Failed);
  if (Interrupted)
    text += "; the statement that was running was interrupted";
  if (RolledBack)
    text += "; the open transaction was rolled back";
  else if (Executed > 0)
    text += "; no transaction was open: what they changed stays on the target";
  if (Restored)
    text += "; what the script had set aside for its rows was put back as it was";
  return text;
}

TInteractiveWorker::TInteractiveWorker(TMainThreadQueue& Queue, TManagePreferences* Preferences)
    : FQueue(Queue), FPreferences(Preferences) {}

TInteractiveWorker::~TInteractiveWorker() {
  std::vector<std::shared_ptr<TRun>> runs;
  {
    std::lock_guard<std::mutex> guard(FLock);
    runs.swap(FRuns);
  }
  for (const auto& run : runs) {
    Abandon(*run);
    if (run->Thread.joinable())
      run->Thread.join();
  }
}

void TInteractiveWorker::Abandon(TRun& Run) {
  Run.Cancel = true;
  {
    std::lock_guard<std::mutex> guard(Run.Lock);
    if (Run.Connect)
      Run.Connect->SetStopDataLoad(true);
    // Nobody will take the reports any more: the thread must not wait for their delivery. A
    // drain still queued finds no callback and delivers nothing.
    Run.Pending.clear();
    Run.Callback = nullptr;
  }
  Run.Delivered.notify_all();
  Run.Arrived.notify_all();
}

// Delivers up to kReportsPerPass reports of a run on the main thread, then queues the next pass.
static void Drain(TMainThreadQueue& Queue, const std::shared_ptr<TInteractiveWorker::TRun>& Run) {
  const auto pass_end = std::chrono::steady_clock::now() + kSyncPassTime;
  bool ended = false;
  for (int delivered = 0; delivered < TInteractiveWorker::kReportsPerPass && !ended; ++delivered) {
    TInteractReport report;
    TInteractCallback callback;
    {
      std::unique_lock<std::mutex> guard(Run->Lock);
      if (Run->Pending.empty() && Run->Synchronous && delivered > 0 && Run->Callback &&
          std::chrono::steady_clock::now() < pass_end)
        Run->Arrived.wait_for(guard, kSyncNextWait, [&] { return !Run->Pending.empty() || !Run->Callback; });
      if (Run->Pending.empty())
        break;
      report = std::move(Run->Pending.front());
      Run->Pending.pop_front();
      callback = Run->Callback;
    }
    // After a cancel only end reports are handed on, each with DoCancel already set.
    bool do_cancel = Run->Cancel;
    ended = report.IsEnd();
    if (!callback || (do_cancel && !ended))
      continue;
    try {
      callback(Run->ID, report, do_cancel);
    } catch (...) {
      // A receiver that throws has asked to stop, as the callback's contract says.
      do_cancel = true;
    }
    if (do_cancel && !Run->Cancel.exchange(true)) {
      std::lock_guard<std::mutex> guard(Run->Lock);
      if (Run->Connect)
        Run->Connect->SetStopDataLoad(true);
    }
    // The worker of a synchronous run reads on once its report was taken.
    if (Run->Synchronous)
      Run->Delivered.notify_all();
  }
  bool more = false;
  {
    std::lock_guard<std::mutex> guard(Run->Lock);
    more = !Run->Pending.empty();
    Run->DrainPosted = more;
  }
  Run->Delivered.notify_all();
  if (more)
    Queue.Post([&Queue, Run] { Drain(Queue, Run); });
}

static void Push(TMainThreadQueue& Queue, const std::shared_ptr<TInteractiveWorker::TRun>& Run,
                 TInteractReport Report) {
  bool post = false;
  {
    std::lock_guard<std::mutex> guard(Run->Lock);
    if (!Run->Callback)
      return;
    Run->Pending.push_back(std::move(Report));
    post = !Run->DrainPosted;
    Run->DrainPosted = true;
  }
  Run->Arrived.notify_all();
  if (post)
    Queue.Post([&Queue, Run] { Drain(Queue, Run); });
  if (!Run->Synchronous)
    return;
  // Delivered on the main thread while this worker waits, as a synchronised call would be.
  std::unique_lock<std::mutex> guard(Run->Lock);
  Run->Delivered.wait_for(guard, kDeliveryWait, [&] { return Run->Pending.empty() || !Run->Callback; });
}

static void Report(TMainThreadQueue& Queue, const std::shared_ptr<TInteractiveWorker::TRun>& Run,
                   std::unique_ptr<TRowData> Row, TDataStatus Status, int64_t RowsProcessed,
                   TDataStatus& Answer) {
  // What a cancel interrupted is no failure of the script.
  if (Status == TDataStatus::dsExecute)
    ++Run->Executed;
  else if (Status == TDataStatus::dsError && !Run->Cancel)
    ++Run->Failed;
  TInteractReport report;
  report.Row = std::move(Row);
  report.Status = Status;
  report.RowsProcessed = static_cast<int32_t>(RowsProcessed);
  if (report.Row && !report.Row->ColData.empty())
    report.Msg = report.Row->ColData[0];
  Push(Queue, Run, std::move(report));
  // The connection stops at a report answered with a stop request.
  if (Run->Cancel)
    Answer = TDataStatus::dsPleaseStop;
}

static void RunScript(TMainThreadQueue& Queue, TManagePreferences* Preferences,
                      const std::shared_ptr<TInteractiveWorker::TRun>& Run,
                      std::unique_ptr<TBaseConnection> Connection, const TInteractRequest& Request) {
  const std::string& QueryFilename = Request.QueryFilename;
  auto end_run = [&](TDataStatus Status) {
    TInteractReport end;
    end.Status = Status;
    Push(Queue, Run, std::move(end));
  };
  // A run that never reached its first statement reports without a record: that is a failed
  // run, not a script with one statement in error.
  auto never_started = [&](std::string Why) {
    TInteractReport failed;
    failed.Status = TDataStatus::dsError;
    failed.Msg = std::move(Why);
    Push(Queue, Run, std::move(failed));
    end_run(TDataStatus::dsDone);
  };
  if (Connection && Request.QueryText) {
    Connection->ObjectQuery = *Request.QueryText;
    if (Request.MaxRows >= 0)
      Connection->MaxRecords = Request.MaxRows;
  }
  // A run against a database needs one named; listing a server's databases does not.
  if (!Connection || !Connection->Validate(/*Full=*/!Request.ServerOnly)) {
    never_started("Could not validate the connection data");
    return;
  }
  TServer server(Connection.get(), TConnectSide::csiTarget, Preferences,
                 static_cast<const TOptions*>(nullptr));
  bool ended = false;
  TStatusResult connected = TStatusResult::srConnectError;
  std::string connect_failure;
  try {
    connected = server.PrepareDataLoad();
  } catch (const std::exception& e) {
    connect_failure = e.what();
  }
  TBasePhysicalConnect* connect = server.PhysicalConnect();
  if (connected != TStatusResult::srConnected || !connect) {
    if (!server.ErrorMsg().empty())
      never_started(server.ErrorMsg());
    else if (!connect_failure.empty())
      never_started("The target could not be connected: " + connect_failure);
    else
      never_started("The target could not be connected");
    return;
  }
  connect->OnDataExecute = [&](TObject*, const std::string&, int64_t Rows, TDataStatus& Status,
                               std::unique_ptr<TRowData> Row) {
    Report(Queue, Run, std::move(Row), Status, Rows, Status);
  };
  connect->OnDataLoad = [&](TObject*, std::unique_ptr<TRowData> Row, int64_t Rows,
                            TDataStatus& Status) {
    Report(Queue, Run, std::move(Row), Status, Rows, Status);
  };
  connect->OnDataHeader = [&](TObject*, std::unique_ptr<TRowHeader> Header, TDataStatus& Status) {
    TInteractReport report;
    report.Header = std::move(Header);
    report.Status = TDataStatus::dsHeader;
    Push(Queue, Run, std::move(report));
    if (Run->Cancel)
      Status = TDataStatus::dsPleaseStop;
  };
  connect->OnDataComplete = [&](TObject*, int64_t, TDataStatus& Status, std::unique_ptr<TRowData>) {
    ended = true;
    if (const std::optional<TLostServer>& lost = connect->LostServer(); lost && !Run->Cancel) {
      // The server went away: the run stopped at that statement, and its end says where and
      // how far it got, never a script that ran to its end with errors.
      TInteractReport end;
      end.Status = TDataStatus::dsStopped;
      end.Msg = LostServerText(*lost, Run->Executed + Run->Failed, Run->Failed);
      end.RowsProcessed = static_cast<int32_t>(Run->Executed);
      Push(Queue, Run, std::move(end));
      return;
    }
    if (!Run->Cancel) {
      // The end says how far the script got, for the receiver to check against what it holds.
      TInteractReport end;
      end.Status = Status;
      TScriptRunFigures figures;
      figures.Statements = connect->ScriptStatements();
      figures.Ran = connect->ScriptRan();
      figures.Failed = Run->Failed;
      figures.Executed = Run->Executed;
      figures.ReachedEnd = connect->ScriptReachedEnd();
      end.Figures = figures;
      Push(Queue, Run, std::move(end));
      return;
    }
    // The receiver of a cancelled run learns how far it got; the reports still queued are
    // never delivered after a cancel.
    TInteractReport end;
    end.Status = TDataStatus::dsCancelDone;
    end.Msg = CancelledRunText(Run->Executed, Run->Failed, connect->RolledBackOnStop(), Run->Interrupted,
                               connect->RestoredOnStop());
    end.RowsProcessed = static_cast<int32_t>(Run->Executed);
    Push(Queue, Run, std::move(end));
  };
  {
    // A cancel reaches the connection only while it runs: it is forgotten however the run ends,
    // before the server that owns it goes.
    std::lock_guard<std::mutex> guard(Run->Lock);
    Run->Connect = connect;
  }
  struct TForgetConnect {
    TInteractiveWorker::TRun& R;
    ~TForgetConnect() {
      std::lock_guard<std::mutex> guard(R.Lock);
      R.Connect = nullptr;
    }
  };
  {
    TForgetConnect forget{*Run};
    if (Run->Cancel)
      connect->SetStopDataLoad(true);
    if (QueryFilename.empty())
      connect->ProcessScriptBlock(Connection->ObjectQuery);
    else
      connect->ProcessScriptFile(QueryFilename);
  }
  if (!ended) // the script never started (a missing file)
    never_started(connect->ErrorMsg().empty() ? std::string("The script could not be run")
                                              : connect->ErrorMsg());
}

void TInteractiveWorker::Interact(int ID, const TBaseConnection& Connection,
                                  const std::string& QueryFilename, TInteractCallback Callback) {
  TInteractRequest request;
  request.QueryFilename = QueryFilename;
  Start(ID, Connection, std::move(request), std::move(Callback));
}

void TInteractiveWorker::InteractWithSync(int ID, const TBaseConnection& Connection,
                                          const std::string& QueryFilename, TInteractCallback Callback) {
  TInteractRequest request;
  request.QueryFilename = QueryFilename;
  request.Synchronous = true;
  Start(ID, Connection, std::move(request), std::move(Callback));
}

void TInteractiveWorker::InteractToServer(int ID, const TBaseConnection& Connection, TInteractCallback Callback) {
  TInteractRequest request;
  request.ServerOnly = true;
  Start(ID, Connection, std::move(request), std::move(Callback));
}

std::shared_ptr<TInteractRunHandle> TInteractiveWorker::Start(int ID, const TBaseConnection& Connection,
                                                              TInteractRequest Request, TInteractCallback Callback) {
  auto run = std::make_shared<TRun>(FQueue);
  run->ID = ID;
  run->Synchronous = Request.Synchronous;
  run->Callback = std::move(Callback);
  std::unique_ptr<TBaseConnection> copy = CopyConnection(Connection);
  TMainThreadQueue& queue = FQueue;
  TManagePreferences* preferences = FPreferences;
  run->Thread = std::thread([&queue, preferences, run, copy = std::move(copy),
                             request = std::move(Request)]() mutable {
    // A run that fails on its way says why before its end, so that it never reads as a clean
    // run.
    auto failed = [&](const std::string& Why) {
      TInteractReport failure;
      failure.Status = TDataStatus::dsError;
      failure.Msg = "The script could not be run: " + Why;
      Push(queue, run, std::move(failure));
      Push(queue, run, TInteractReport());
    };
    try {
      RunScript(queue, preferences, run, std::move(copy), request);
    } catch (const std::exception& e) {
      failed(e.what());
    } catch (...) {
      // Nothing below throws other than std::exception; the run still ends, and says so.
      failed("an unknown failure");
    }
    // The end report is delivered after all earlier ones; wait (boundedly) for the main thread.
    std::unique_lock<std::mutex> guard(run->Lock);
    run->Delivered.wait_for(guard, kDeliveryWait,
                            [&] { return run->Pending.empty() || !run->Callback; });
    run->Finished = true;
    run->Delivered.notify_all();
  });
  std::lock_guard<std::mutex> guard(FLock);
  FRuns.push_back(run);
  return run;
}

void TInteractiveWorker::CancelAll() {
  std::lock_guard<std::mutex> guard(FLock);
  for (const auto& run : FRuns) {
    run->Cancel = true;
    std::lock_guard<std::mutex> run_guard(run->Lock);
    if (!run->Connect)
      continue;
    run->Connect->SetStopDataLoad(true);
    // A merged batch of data statements may run for many seconds: the one running stops too.
    if (run->Connect->InterruptStatement())
      run->Interrupted = true;
  }
}

bool TInteractiveWorker::Idle() {
  std::lock_guard guard(FLock);
  for (const auto& run : FRuns)
    if (!run->Finished)
      return false;
  for (const auto& run : FRuns)
    if (run->Thread.joinable())
      run->Thread.join();
  FRuns.clear();
  return true;
}

bool TInteractiveWorker::WaitIdle(int TimeoutMs) {
  std::vector<std::shared_ptr<TRun>> runs;
  {
    std::lock_guard guard(FLock);
    runs = FRuns;
  }
  // The statement running is interrupted too.
  CancelAll();
  for (const auto& run : runs)
    Abandon(*run);
  // A plain wait, not a pass of the queue: the threads no longer need the main thread, and an
  // event run here would run in the middle of the caller. A statement that does not stop when
  // asked keeps its thread until the destructor's join.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  for (const auto& run : runs) {
    std::unique_lock guard(run->Lock);
    if (!run->Delivered.wait_until(guard, deadline, [&] { return run->Finished.load(); }))
      return false;
  }
  return Idle();
}

} // namespace orv
