#pragma once
// TInteractiveWorker: the controller's interactive command, a script run against a target. One
// worker thread per run executes the script through the target's physical
// connection; its reports reach the main thread through the main-thread queue, at most 50 per
// pass, the end report last.

#include "exec/interact.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

namespace orv {

class TMainThreadQueue;
class TManagePreferences;

/// What one interactive run executes and how its reports travel.
struct TInteractRequest {
  /// A script file to run; empty: the query text.
  std::string QueryFilename;
  /// The text to run, with MaxRows (-1: the connection's own limit) as its row limit; nullopt:
  /// the connection's ObjectQuery and MaxRecords.
  std::optional<std::string> QueryText;
  int MaxRows = -1;
  /// The connection is checked without a database (a server's list of databases).
  bool ServerOnly = false;
  /// Each report waits on the worker until the main thread has delivered it.
  bool Synchronous = false;
};

/// A started run that its caller waits for (the waitable form).
class TInteractRunHandle {
public:
  virtual ~TInteractRunHandle() = default;
  /// The run's thread has ended: its end report was delivered, or nobody takes it any more.
  /// It never waits: a caller learns of the end from the end report itself, which arrives from
  /// the main thread's queue.
  virtual bool Ended() const = 0;
};
/// The end text of a script run stopped between statements: how many ran, how many of them
/// failed, whether the statement running was interrupted, whether the transaction the script
/// had open was rolled back, and whether what it had set aside for its rows (marked in the
/// script) was put back.
std::string CancelledRunText(int64_t Executed, int64_t Failed, bool RolledBack, bool Interrupted = false,
                             bool Restored = false);

class TInteractiveWorker : public TInteractService {
public:
  /// Reports are delivered through Queue, which the main thread runs from its event loop.
  TInteractiveWorker(TMainThreadQueue& Queue, TManagePreferences* Preferences);
  /// Asks every run to stop and waits for its thread.
  ~TInteractiveWorker() override;

  void Interact(int ID, const TBaseConnection& Connection, const std::string& QueryFilename,
                TInteractCallback Callback) override;
  void InteractWithSync(int ID, const TBaseConnection& Connection, const std::string& QueryFilename,
                        TInteractCallback Callback) override;
  void InteractToServer(int ID, const TBaseConnection& Connection, TInteractCallback Callback) override;
  /// Starts one run of Request on a copy of Connection and returns at once.
  std::shared_ptr<TInteractRunHandle> Start(int ID, const TBaseConnection& Connection, TInteractRequest Request,
                                            TInteractCallback Callback);

  /// Asks every run to stop (any thread): the statement running is interrupted, and no further
  /// one starts. The runs go on to deliver their end reports (dsCancelDone), so that their
  /// receivers learn how far they got.
  void CancelAll();

  /// Every run has ended and delivered its reports; the ended runs' threads are joined and
  /// forgotten. It runs nothing of the queue: the reports arrive from the main thread's loop.
  bool Idle();
  /// For a caller done with every run (a page or test closing): asks each run to stop, drops
  /// the reports not yet delivered (their receiver no longer wants them) and waits for the
  /// threads, running nothing of the queue. False when TimeoutMs passed first (the threads
  /// are then joined by the destructor).
  bool WaitIdle(int TimeoutMs);
  /// Reports delivered per pass of the main thread's queue.
  static constexpr int kReportsPerPass = 50;

  struct TRun;

private:
  /// Stops Run for good: no further report is delivered, and its thread no longer waits for
  /// the main thread.
  static void Abandon(TRun& Run);

  TMainThreadQueue& FQueue;
  TManagePreferences* FPreferences;
  std::mutex FLock;
  std::vector<std::shared_ptr<TRun>> FRuns;
};

} // namespace orv
