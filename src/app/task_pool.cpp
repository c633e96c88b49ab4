/*
 * Hands each submitted task to one of a fixed set of threads through a locked queue and blocks the
 * caller until that task has ended. A future carries the end of the task, or its exception, back
 * to the caller.
 */
#include "app/task_pool.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace orv {

namespace {

class TTaskPool {
public:
  explicit TTaskPool(int Size) {
    for (int i = 0; i < Size; ++i)
      FThreads.emplace_back([this](std::stop_token Stop) { Work(Stop); });
  }
  ~TTaskPool() {
    for (auto& thread : FThreads)
      thread.request_stop();
    FArrived.notify_all();
  }

  void Run(const std::function<void()>& Task) {
    std::packaged_task<void()> job([&Task] { Task(); });
    std::future<void> done = job.get_future();
    {
      std::lock_guard guard(FLock);
      FJobs.push_back(std::move(job));
    }
    FArrived.notify_one();
    done.get();
  }

private:
  void Work(std::stop_token Stop) {
    for (;;) {
      std::packaged_task<void()> job;
      {
        std::unique_lock guard(FLock);
        // The wait yields false only when a stop is requested and the queue is empty, so jobs
        // already queued still run before a thread ends.
        if (!FArrived.wait(guard, Stop, [this] { return !FJobs.empty(); }))
          return;
        job = std::move(FJobs.front());
        FJobs.pop_front();
      }
      job();
    }
  }

  std::mutex FLock;
  std::condition_variable_any FArrived;
  std::deque<std::packaged_task<void()>> FJobs;
  // Declared last so that the threads are joined before the queue, condition and lock they use are
  // destroyed.
  std::vector<std::jthread> FThreads;
};

} // namespace

void RunPoolTask(const std::function<void()>& Task) {
  // Four threads: a bracketed group runs several commands at once, each waiting on one task.
  static TTaskPool pool(4);
  pool.Run(Task);
}

} // namespace orv
