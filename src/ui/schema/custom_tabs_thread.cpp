#include "ui/schema/custom_tabs_thread.h"

#include "ui/schema/custom_tabs.h"

#include "core/main_thread_queue.h"

#include <map>
#include <mutex>

namespace orv {

namespace fs = std::filesystem;

// One lock per custom tab file, for the runs of every view of the process.
static std::mutex& CustomTabsFileLock(const fs::path& File) {
  static std::mutex registry_lock;
  static std::map<std::string, std::unique_ptr<std::mutex>> locks;
  std::error_code error;
  const std::string key = fs::absolute(File, error).lexically_normal().string();
  std::lock_guard<std::mutex> guard(registry_lock);
  std::unique_ptr<std::mutex>& lock = locks[key];
  if (!lock)
    lock = std::make_unique<std::mutex>();
  return *lock;
}

TCustomTabsThread::TCustomTabsThread(TCustomTabMgr& Manager, fs::path TabJsonFilename,
                                     TThreadTabsRunType ThreadExecType)
    : FManager(Manager), FFileName(std::move(TabJsonFilename)), FType(ThreadExecType) {}

TCustomTabsThread::~TCustomTabsThread() {
  *FAlive = false;
  // The worker only reads or writes its file: joining it needs nothing of the main thread.
  if (FThread.joinable())
    FThread.join();
}

void TCustomTabsThread::Start(TDoneEvent OnDone) {
  FOnDone = std::move(OnDone);
  if (FType == TThreadTabsRunType::trtSave) {
    try {
      TCustomTabsSaveText save = CustomTabsSaveText(FManager, FFileName);
      FSaveText = std::move(save.Text);
      FOutcome = std::move(save.Outcome);
    } catch (const std::exception& e) {
      // A programming error of the manager (a tab without its panel): the run ends with it.
      FOutcome = {false, "Custom tabs of " + FFileName.string() + ": " + e.what(), {}};
    }
  } else {
    FLoaded = std::make_unique<TCustomTabMgr>();
  }
  FThread = std::thread([this] { Execute(); });
}

void TCustomTabsThread::Execute() {
  {
    // A request made while another run works on the same file waits for it.
    std::lock_guard<std::mutex> file_lock(CustomTabsFileLock(FFileName));
    try {
      if (FType == TThreadTabsRunType::trtLoad)
        FOutcome = LoadCustomTabs(*FLoaded, FFileName, Stamp);
      else if (FSaveText)
        FOutcome = WriteCustomTabs(FFileName, *FSaveText);
    } catch (const std::exception& e) {
      // A programming error of the reader: the run ends with it.
      FOutcome = {false, "Custom tabs of " + FFileName.string() + ": " + e.what(), {}};
    }
  }
  // Posted before the flag is set: a WaitDone that sees the flag joins a worker that has
  // nothing left to do.
  FManager.Queue().Post([this, alive = FAlive] {
    if (*alive)
      Deliver();
  });
  FFinished = true;
}

void TCustomTabsThread::Deliver() {
  if (FDelivered)
    return;
  FDelivered = true;
  if (FLoaded)
    FManager.AdoptLoadedTabs(*FLoaded);
  if (FOnDone)
    FOnDone(*this);
}

void TCustomTabsThread::WaitDone() {
  if (FThread.joinable())
    FThread.join();
  Deliver();
}

} // namespace orv
