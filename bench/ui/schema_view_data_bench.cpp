// The schema view's data page over 1,000,000 rows with the row limiter off: the rows handler
// taking every report of the worker (delivery), the grid showing them (node count and one
// painted screen), scrolling through them (a painted screen at ten places), and the memory
// the held rows take per row. Runs on Qt's offscreen platform unless another one is set;
// ORV_BENCH_ROWS replaces the number of rows.
#include "exec/data_rows.h"
#include "model/pg_connection.h"
#include "project/project_list.h"
#include "ui/schema/data_page.h"

#include <QtGui/QImage>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

int Rows() {
  const char* count = std::getenv("ORV_BENCH_ROWS");
  return count && *count ? std::atoi(count) : 1000000;
}

class TBenchService : public orv::TInteractService {
public:
  void Interact(int, const orv::TBaseConnection& Connection, const std::string&,
                orv::TInteractCallback Callback) override {
    MaxRecords = Connection.MaxRecords;
    Last = std::move(Callback);
  }
  int32_t MaxRecords = 0;
  orv::TInteractCallback Last;
};

/// A page bound to a recorded service, its query run with the limiter off.
struct TBenchPage {
  orv::TProjectListItem Item;
  orv::TPGConnection Connection;
  TBenchService Service;
  orv::ui::TDataPage Page;
  TBenchPage() {
    Item.SetAskSrcPassword(false);
    Item.TmpConnect = &Connection;
    Page.Bind(&Item, nullptr, &Service);
    Page.resize(1200, 800);
    Page.show();
    Page.SetQuery("SELECT * FROM big", false);
    Page.SetLimiterOn(false);
    Page.RunQuery();
  }
  ~TBenchPage() { Item.TmpConnect = nullptr; }
  void Report(orv::TInteractReport R) {
    bool cancel = false;
    Service.Last(1, R, cancel);
  }
  void Deliver(int Count) {
    orv::TInteractReport header;
    header.Status = orv::TDataStatus::dsHeader;
    header.Header = std::make_unique<orv::TRowHeader>();
    for (int i = 0; i < 4; ++i)
      header.Header->ColHeader.push_back({i, "c" + std::to_string(i), 0, 20, 0, -1, "String"});
    Report(std::move(header));
    for (int row = 0; row < Count; ++row) {
      orv::TInteractReport report;
      report.Status = orv::TDataStatus::dsRow;
      report.Row = std::make_unique<orv::TRowData>();
      report.Row->ColData = {std::to_string(row), "customer name " + std::to_string(row % 977),
                             "2026-12-19", std::to_string(row * 3) + ".25"};
      Report(std::move(report));
    }
  }
  void End() { Report(orv::TInteractReport()); }
};

void BM_DeliverRows(benchmark::State& State) {
  const int rows = Rows();
  for (auto _ : State) {
    State.PauseTiming();
    auto page = std::make_unique<TBenchPage>();
    if (page->Service.MaxRecords != -1)
      State.SkipWithError("the limiter is on");
    State.ResumeTiming();
    page->Deliver(rows);
    page->End();
    State.PauseTiming();
    if (page->Page.ShownRowCount() != rows)
      State.SkipWithError("not every row is shown");
    page.reset();
    State.ResumeTiming();
  }
  State.SetItemsProcessed(State.iterations() * rows);
}
BENCHMARK(BM_DeliverRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShowRows(benchmark::State& State) {
  for (auto _ : State) {
    State.PauseTiming();
    auto page = std::make_unique<TBenchPage>();
    page->Deliver(Rows());
    State.ResumeTiming();
    // The end of the load: the grid takes every row and paints its first screen.
    page->End();
    const QImage screen = page->Page.Grid().viewport()->grab().toImage();
    benchmark::DoNotOptimize(screen.bits());
    State.PauseTiming();
    if (page->Page.ShownRowCount() != Rows())
      State.SkipWithError("not every row is shown");
    page.reset();
    State.ResumeTiming();
  }
}
BENCHMARK(BM_ShowRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ScrollRows(benchmark::State& State) {
  TBenchPage page;
  page.Deliver(Rows());
  page.End();
  QScrollBar* bar = page.Page.Grid().verticalScrollBar();
  for (auto _ : State) {
    for (int step = 0; step < 10; ++step) {
      bar->setValue(bar->maximum() / 9 * step);
      const QImage screen = page.Page.Grid().viewport()->grab().toImage();
      benchmark::DoNotOptimize(screen.bits());
    }
  }
  State.SetItemsProcessed(State.iterations() * 10);
}
BENCHMARK(BM_ScrollRows)->Unit(benchmark::kMillisecond);

void BM_MemoryPerRow(benchmark::State& State) {
  const int rows = Rows();
  for (auto _ : State) {
    const size_t before = mallinfo2().uordblks;
    TBenchPage page;
    page.Deliver(rows);
    page.End();
    const size_t after = mallinfo2().uordblks;
    State.counters["bytes_per_row"] =
        static_cast<double>(after - before) / static_cast<double>(rows);
  }
}
BENCHMARK(BM_MemoryPerRow)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
