#pragma once
// TCustomTabsThread: one load or save of a schema view's custom tab file, on a thread of its
// own. Everything it does to the view goes through the main-thread queue, so whoever waits for
// it keeps that queue running. Two runs never work on one file at once: a run waits for the one
// that holds its file.

#include "ui/schema/custom_tabs_file.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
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
  /// Waits for the run (running the main-thread queue when on the main thread).
  ~TCustomTabsThread();
  TCustomTabsThread(const TCustomTabsThread&) = delete;
  TCustomTabsThread& operator=(const TCustomTabsThread&) = delete;

  void Start(TDoneEvent OnDone = {});
  /// Whether the run has ended (its done event may still be queued).
  bool Finished() const { return FFinished; }
  /// Waits until the run has ended and its done event has run, running the main-thread queue
  /// meanwhile; to be called on the main thread.
  void WaitPumping();

  const std::filesystem::path& TabJsonFilename() const { return FFileName; }
  TThreadTabsRunType ThreadExecType() const { return FType; }
  /// What the run found; read after it has ended.
  const TCustomTabsOutcome& Outcome() const { return FOutcome; }
  const std::string& ErrorMsg() const { return FOutcome.Message; }

  /// The stamp of a file kept aside; tests give their own.
  TStampClock Stamp = UtcFileStamp;

private:
  void Execute();

  TCustomTabMgr& FManager;
  std::filesystem::path FFileName;
  TThreadTabsRunType FType;
  TDoneEvent FOnDone;
  TCustomTabsOutcome FOutcome;
  std::atomic<bool> FFinished{false};
  std::atomic<bool> FDoneRun{false};
  /// Cleared when the object goes, so that a done event still queued does nothing.
  std::shared_ptr<std::atomic<bool>> FAlive = std::make_shared<std::atomic<bool>>(true);
  std::thread FThread;
};

} // namespace orv
