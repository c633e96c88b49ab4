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
  if (!FThread.joinable())
    return;
  TMainThreadQueue& queue = FManager.Queue();
  while (!FFinished) {
    if (queue.IsMainThread())
      queue.WaitAndProcess(10);
    else
      std::this_thread::yield();
  }
  FThread.join();
}

void TCustomTabsThread::Start(TDoneEvent OnDone) {
  FOnDone = std::move(OnDone);
  FThread = std::thread([this] { Execute(); });
}

void TCustomTabsThread::Execute() {
  {
    // A request made while another run works on the same file waits for it.
    std::lock_guard<std::mutex> file_lock(CustomTabsFileLock(FFileName));
    try {
      FOutcome = FType == TThreadTabsRunType::trtLoad ? LoadCustomTabs(FManager, FFileName, Stamp)
                                                      : SaveCustomTabs(FManager, FFileName);
    } catch (const std::exception& e) {
      // A programming error of the manager (a tab without its panel): the run ends with it.
      FOutcome = {false, "Custom tabs of " + FFileName.string() + ": " + e.what(), {}};
    }
    FManager.FinishedAnyThreads();
  }
  FManager.Queue().Post([this, alive = FAlive] {
    if (!*alive)
      return;
    if (FOnDone)
      FOnDone(*this);
    FDoneRun = true;
  });
  FFinished = true;
}

void TCustomTabsThread::WaitPumping() {
  TMainThreadQueue& queue = FManager.Queue();
  while (!FFinished || !FDoneRun)
    queue.WaitAndProcess(10);
}

} // namespace orv
