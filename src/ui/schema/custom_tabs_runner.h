#pragma once
// TCustomTabsRunner: the schema view's side of its custom tabs without the toolkit: which file
// a load reads and a save writes, the load and save runs it starts (one at a time: a request
// made while one runs first finishes that one, joining its worker, which needs nothing of the
// main thread), the automatic save every five minutes by an injected clock, and the toast of a
// failed run.

#include "ui/schema/custom_tabs_file.h"
#include "ui/schema/custom_tabs_thread.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orv {

class TCustomTabMgr;

struct TCustomTabsPlace {
  std::filesystem::path ProjectFolder;
  /// The preferences' prefix, "LarchTabs_" by default.
  std::string Prefix = "LarchTabs_";
  std::string ServerName;
  std::string DatabaseName;
};

class TCustomTabsRunner {
public:
  /// Milliseconds of a steady clock.
  using TClock = std::function<int64_t()>;
  using TToast = std::function<void(const std::string& Message)>;
  static constexpr int64_t kAutoSaveMs = 300000;

  /// Throws std::invalid_argument without a database name.
  TCustomTabsRunner(TCustomTabMgr& Manager, const TCustomTabsPlace& Place, TToast Toast,
                    TClock Clock);
  /// Finishes a running load or save (WaitIdle).
  ~TCustomTabsRunner();

  const TCustomTabsFileNames& FileNames() const { return FNames; }
  /// Whether the project keeps its custom tabs; switching starts a save.
  bool Persist() const { return FPersist; }
  void SetPersist(bool Value);
  /// Takes the project's setting as it stands (the timer runs only with it), saving nothing.
  void UsePersist(bool Value);

  /// Loads the tabs from the current file, or an older one while the current is missing.
  void StartLoad();
  /// Saves the tabs to the current file.
  void StartSave();
  bool Running() const { return FRunning; }
  bool Saving() const { return FSaving; }
  /// Finishes the running load or save now: joins its worker and delivers its end (a load's
  /// tabs, the toast, OnRunDone) at once, running nothing else of the main-thread queue.
  void WaitIdle();

  /// The automatic save: runs while the project keeps its tabs and no run is going.
  bool TimerRunning() const { return FTimerRunning; }
  void PauseAutoSave(bool Pause);
  /// Called by the view's timer; starts a save once five minutes passed since the timer ran.
  void Tick();

  int RunsDone() const { return FRunsDone; }
  /// Told on the main thread after each run has ended (and its failure was toasted).
  std::function<void()> OnRunDone;
  /// The stamp of a kept file; tests give their own.
  TStampClock Stamp = UtcFileStamp;

private:
  void Start(const std::filesystem::path& File, TThreadTabsRunType Type);
  void RunDone(TCustomTabsThread& Sender);

  TCustomTabMgr& FManager;
  TCustomTabsFileNames FNames;
  TToast FToast;
  TClock FClock;
  std::unique_ptr<TCustomTabsThread> FThread;
  /// The run whose end is being delivered when the next one starts from it: it goes with the
  /// start after.
  std::unique_ptr<TCustomTabsThread> FEnded;
  bool FPersist = false;
  bool FSaving = false;
  bool FRunning = false;
  bool FTimerRunning = true;
  int64_t FTimerFrom = 0;
  int FRunsDone = 0;
};

} // namespace orv
