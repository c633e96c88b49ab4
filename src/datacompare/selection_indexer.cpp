/*
 * Gathers row selection changes into batches and writes each batch to the index files on a thread
 * of its own. TIndexer2 fills one batch at a time and starts it behind the newest running one; the
 * batch then applies its items in order through its own TDC_Data. Failed files stay with the batch
 * until it has finished and are then merged into TIndexer2, whose lists have no lock and so belong
 * to one thread.
 */
#include "datacompare/selection_indexer.h"

#include "datacompare/result_reader.h"

#include <algorithm>

namespace orv {

// Destroying a std::thread that is still joinable would end the process.
TIndexer::~TIndexer() { Wait(); }

void TIndexer::Start(std::shared_ptr<TIndexer> Previous, std::function<void()> OnDone) {
  FPrevious = std::move(Previous);
  FOnDone = std::move(OnDone);
  FThread = std::thread([this] { Execute(); });
}

void TIndexer::Wait() {
  if (FThread.joinable())
    FThread.join();
}

void TIndexer::Execute() {
  // Batches run in the order they were started, so the later choice for an entry wins.
  if (FPrevious) {
    FPrevious->WaitDone();
    // If this was the last reference, the earlier batch is destroyed here, which joins its thread.
    FPrevious.reset();
  }
  TDC_Data data;
  std::string open_file;
  bool opened = false;
  for (const TSaveIndexItem& item : FItems) {
    // Neighbouring items of one file share one open: files A, A, B open twice, but A, B, A three
    // times.
    if (item.Filename != open_file) {
      data.Close();
      open_file = item.Filename;
      opened = data.Open(open_file, /*ReadOnly=*/false);
    }
    if (!opened) {
      NoteFailure(item.Filename);
      continue;
    }
    if (item.DoClearManual) {
      for (int64_t row = 0; row < data.TotalRows(); ++row)
        data.WriteSelectChange(row, item.NewSelect, 0, /*IsManual=*/false);
      continue;
    }
    if (!data.WriteSelectChange(item.Row, item.NewSelect, item.DType, item.IsManual))
      NoteFailure(item.Filename);
  }
  data.Close();
  FItems.clear();
  // Set only after the last NoteFailure: from here on Prune may read FFailedFiles from another
  // thread.
  FFinished = true;
  FDonePromise.set_value();
  if (FOnDone)
    FOnDone();
}

void TIndexer::NoteFailure(const std::string& Filename) {
  ++FFailed;
  if (std::find(FFailedFiles.begin(), FFailedFiles.end(), Filename) == FFailedFiles.end())
    FFailedFiles.push_back(Filename);
}

TIndexer2::~TIndexer2() {
  FCurrent.reset();
  WaitAll();
}

void TIndexer2::AddItem(const std::string& Filename, int64_t Row, bool NewSelect, int DType, bool IsManual,
                        bool DoClear) {
  if (!FCurrent)
    FCurrent = std::make_shared<TIndexer>();
  FCurrent->AddItem({Filename, Row, NewSelect, DType, IsManual, DoClear});
}

void TIndexer2::ClearManual(const std::string& Filename, bool Selected) {
  AddItem(Filename, 0, Selected, 0, false, true);
}

bool TIndexer2::Execute() {
  Prune();
  if (!FCurrent)
    return false;
  // Waiting for the newest is enough, as it waits for its own predecessor: batch 3 waits for 2,
  // and 2 for 1.
  std::shared_ptr<TIndexer> previous = FRunning.empty() ? nullptr : FRunning.back();
  FCurrent->Start(previous, FOnBatchDone);
  FRunning.push_back(std::move(FCurrent));
  return true;
}

bool TIndexer2::Active() {
  Prune();
  return FCurrent || !FRunning.empty();
}

void TIndexer2::WaitAll() {
  for (auto& indexer : FRunning) {
    indexer->Wait();
    Collect(*indexer);
  }
  FRunning.clear();
}

std::vector<std::string> TIndexer2::FailedFiles() {
  Prune();
  return FFailedFiles;
}

void TIndexer2::Collect(const TIndexer& Indexer) {
  for (const std::string& file : Indexer.FailedFiles())
    if (std::find(FFailedFiles.begin(), FFailedFiles.end(), file) == FFailedFiles.end())
      FFailedFiles.push_back(file);
}

void TIndexer2::Prune() {
  // A finished batch may still be the one a later batch waits for; the shared owner keeps it.
  // Its failures are kept before it goes.
  std::erase_if(FRunning, [this](const std::shared_ptr<TIndexer>& Indexer) {
    if (!Indexer->Finished())
      return false;
    Collect(*Indexer);
    return true;
  });
}

} // namespace orv
