#pragma once
// TCustomTabsThread: one load or save of a schema view's custom tab file, its file work on a
// thread of its own. The worker never touches the view or the manager: a save reads the panels
// on the main thread before the worker starts, and a load reads into tabs of its own that the
// manager takes over on the main thread when the run's end is delivered. So whoever waits for a
// run only joins it. Two runs never work on one file at once: a run waits for the one that
// holds its file.

#include "ui/schema/custom_tabs_file.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace orv {

class TCustomTabMgr;
class TMainThreadQueue;

enum class TThreadTabsRunType { trtLoad, trtSave };

class TCustomTabsThread {
public:
  /// Called on the main thread when the run has ended, with what it found.
  using TDoneEvent = std::function<void(TCustomTabsThread& Sender)>;

  TCustomTabsThread(TCustomTabMgr& Manager, std::filesystem::path TabJsonFilename,
                    TThreadTabsRunType ThreadExecType);
  /// Joins the run; an end not delivered yet is never delivered (a load's tabs are dropped).
  ~TCustomTabsThread();
  TCustomTabsThread(const TCustomTabsThread&) = delete;
  TCustomTabsThread& operator=(const TCustomTabsThread&) = delete;

  /// Main thread. A save reads the panels here; the file work then runs on the worker, and the
  /// end is delivered from the main-thread queue (or by WaitDone, whichever comes first).
  void Start(TDoneEvent OnDone = {});
  /// Whether the worker has ended (its end may not be delivered yet).
  bool Finished() const { return FFinished; }
  /// Whether the end has been delivered: a load's tabs are the manager's, the done event ran.
  bool Delivered() const { return FDelivered; }
  /// Main thread: joins the worker and delivers the end now, when not done yet. Runs nothing
  /// else of the queue.
  void WaitDone();

  const std::filesystem::path& TabJsonFilename() const { return FFileName; }
  TThreadTabsRunType ThreadExecType() const { return FType; }
  /// What the run found; read after it has ended.
  const TCustomTabsOutcome& Outcome() const { return FOutcome; }
  const std::string& ErrorMsg() const { return FOutcome.Message; }

  /// The stamp of a file kept aside; tests give their own.
  TStampClock Stamp = UtcFileStamp;

private:
  void Execute();
  void Deliver();

  TCustomTabMgr& FManager;
  std::filesystem::path FFileName;
  TThreadTabsRunType FType;
  TDoneEvent FOnDone;
  TCustomTabsOutcome FOutcome;
  /// A save's text, taken from the panels at the start; none when nothing is to be written.
  std::optional<std::string> FSaveText;
  /// A load's tabs, read by the worker, taken over by the manager at the end.
  std::unique_ptr<TCustomTabMgr> FLoaded;
  std::atomic<bool> FFinished{false};
  bool FDelivered = false;
  /// Cleared when the object goes, so that an end still queued does nothing.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
  std::thread FThread;
};

} // namespace orv
