#pragma once
// The selection indexer: the views queue row selection changes, and worker threads write them
// into the index files, so the views never wait for the writes. The changes of one file are
// applied in the order they were queued: a later batch waits for the earlier ones of its file.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace orv {

struct TSaveIndexItem {
  std::string Filename;
  int64_t Row = 0;
  bool NewSelect = false;
  int DType = 0;
  bool IsManual = false;
  bool DoClearManual = false;
};

/// One batch of changes, applied on a thread of its own once started.
class TIndexer {
public:
  TIndexer() = default;
  ~TIndexer();
  TIndexer(const TIndexer&) = delete;
  TIndexer& operator=(const TIndexer&) = delete;

  void AddItem(TSaveIndexItem Item) { FItems.push_back(std::move(Item)); }
  /// Starts the thread, which first waits for Previous (the earlier batch) to finish, and
  /// calls OnDone (when given) on that thread as its last act, once the batch has finished.
  void Start(std::shared_ptr<TIndexer> Previous, std::function<void()> OnDone = {});
  bool Started() const { return FThread.joinable() || FFinished; }
  bool Finished() const { return FFinished; }
  /// Joins the thread; only the owner (TIndexer2, on the main thread) calls it.
  void Wait();
  /// Blocks until the batch has been applied; any thread may call it.
  void WaitDone() const { FDone.wait(); }
  /// Items that could not be applied (file missing, entry absent or of another outcome).
  int Failed() const { return FFailed; }
  /// The files of the failed items, each once; read only once the batch has finished.
  const std::vector<std::string>& FailedFiles() const { return FFailedFiles; }

private:
  void NoteFailure(const std::string& Filename);

  void Execute();

  std::vector<TSaveIndexItem> FItems;
  std::thread FThread;
  std::shared_ptr<TIndexer> FPrevious;
  std::function<void()> FOnDone;
  std::atomic<bool> FFinished{false};
  std::promise<void> FDonePromise;
  std::shared_future<void> FDone = FDonePromise.get_future().share();
  std::atomic<int> FFailed{0};
  std::vector<std::string> FFailedFiles;
};

class TIndexer2 {
public:
  TIndexer2() = default;
  /// Waits for running batches; batches never started are dropped unapplied.
  ~TIndexer2();

  void AddItem(const std::string& Filename, int64_t Row, bool NewSelect, int DType, bool IsManual, bool DoClear);
  void ClearManual(const std::string& Filename, bool Selected);
  /// Starts the batch being filled; false when nothing was queued since the last start.
  bool Execute();
  /// Called on a batch's own thread each time a started batch has finished (its failures are
  /// counted from then on): the owner hands it over to its own thread, so that it goes on from
  /// the writes' end instead of waiting for them. Set before the first batch starts.
  void SetOnBatchDone(std::function<void()> OnDone) { FOnBatchDone = std::move(OnDone); }
  /// Whether a batch is queued or running.
  bool Active();
  /// Waits until every started batch has finished.
  void WaitAll();
  /// The files of which a finished batch could not write a change, each once, since the last
  /// ClearFailures; batches still running are not counted yet.
  std::vector<std::string> FailedFiles();
  void ClearFailures() { FFailedFiles.clear(); }

private:
  void Prune();
  void Collect(const TIndexer& Indexer);

  std::vector<std::string> FFailedFiles;
  std::function<void()> FOnBatchDone;

  std::shared_ptr<TIndexer> FCurrent;
  std::vector<std::shared_ptr<TIndexer>> FRunning;
};

} // namespace orv
