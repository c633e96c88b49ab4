// The table selection page of a data compare project over a map of 20,000 table pairs (a
// tenth renamed on the target, a twentieth filtered, a thirtieth without a key): the page's
// Load, a text filter applied and cleared, a sort by name and one painted screen. Offscreen
// unless another platform is set; ORV_BENCH_TABLES replaces the size.
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "project/option_classes.h"
#include "ui/data/data_selection.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

int SetupBenchCount(const char* Name, int Default) {
  const char* count = std::getenv(Name);
  return count && *count ? std::atoi(count) : Default;
}

/// A persistent project whose map holds Count pairs of five columns each.
std::unique_ptr<orv::TDataCompareProject> SetupBenchProject(int Count) {
  auto project = std::make_unique<orv::TDataCompareProject>(nullptr, nullptr);
  project->SetSourceType("TMySQLConnection");
  project->SetTargetType("TMySQLConnection");
  project->CreateOptions();
  project->SetUpdateMode(2);
  for (int i = 0; i < Count; ++i) {
    orv::TDCTable* table = project->MappedTables().Add();
    table->SrcOwner = table->TgtOwner = i % 3 ? "sales" : "hr";
    table->SrcPos = i;
    // Spread the names so that a sort has work to do.
    table->SrcTable = "orders_" + std::to_string((i * 7919) % Count);
    table->TgtTable = i % 10 == 0 ? table->SrcTable + "_hist" : table->SrcTable;
    if (i % 30 != 0)
      table->IndexName = "PRIMARY";
    table->Include = true;
    table->SetSelected(i % 30 != 0);
    if (i % 20 == 0)
      table->SrcFilter = "id > 10";
    for (const char* name : {"id", "placed", "customer", "total", "notes"}) {
      orv::TDCColumn* column = table->MappedCols().Add();
      column->SrcCol = column->TgtCol = name;
      column->Selected = true;
    }
  }
  return project;
}

struct TSetupBench {
  int Count = SetupBenchCount("ORV_BENCH_TABLES", 20000);
  std::unique_ptr<orv::TDataCompareProject> Project = SetupBenchProject(Count);
};

TSetupBench& SetupBench() {
  static TSetupBench bench;
  return bench;
}

std::unique_ptr<orv::ui::TfDataSelection> OpenSetupPage() {
  auto page = std::make_unique<orv::ui::TfDataSelection>();
  page->resize(1200, 800);
  page->SetCurrentProject(SetupBench().Project.get());
  page->Load();
  return page;
}

void BM_TableSelectionLoad(benchmark::State& State) {
  for (auto _ : State) {
    auto page = OpenSetupPage();
    benchmark::DoNotOptimize(page->vtMapped->model()->rowCount());
  }
  State.SetItemsProcessed(State.iterations() * SetupBench().Count);
}
BENCHMARK(BM_TableSelectionLoad)->Unit(benchmark::kMillisecond);

// The same, then shown and laid out: every row's height is asked for once.
void BM_TableSelectionLoadAndShow(benchmark::State& State) {
  for (auto _ : State) {
    auto page = OpenSetupPage();
    page->show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(page->vtMapped->verticalScrollBar()->maximum());
  }
  State.SetItemsProcessed(State.iterations() * SetupBench().Count);
}
BENCHMARK(BM_TableSelectionLoadAndShow)->Unit(benchmark::kMillisecond);

void BM_TableSelectionTextFilter(benchmark::State& State) {
  auto page = OpenSetupPage();
  page->show();
  for (auto _ : State) {
    page->eFilter->setText("ORDERS_1999");
    page->ApplyFilterEdit(false);
    benchmark::DoNotOptimize(page->VisibleRows().size());
    page->ApplyFilterEdit(true);
  }
  State.SetItemsProcessed(State.iterations() * SetupBench().Count);
}
BENCHMARK(BM_TableSelectionTextFilter)->Unit(benchmark::kMillisecond);

void BM_TableSelectionSortByName(benchmark::State& State) {
  auto page = OpenSetupPage();
  page->show();
  for (auto _ : State) {
    // Back to the spread order of the map first, so that every run sorts it from scratch.
    State.PauseTiming();
    SetupBench().Project->MappedTables().SortList(orv::TMapSortStyle::mssPos, true);
    State.ResumeTiming();
    page->HeaderClick(2, 10, false);
    benchmark::DoNotOptimize(page->vtMapped->model()->rowCount());
  }
  State.SetItemsProcessed(State.iterations() * SetupBench().Count);
}
BENCHMARK(BM_TableSelectionSortByName)->Unit(benchmark::kMillisecond);

void BM_TableSelectionPaintOneScreen(benchmark::State& State) {
  auto page = OpenSetupPage();
  page->show();
  QApplication::processEvents();
  QImage image(page->size(), QImage::Format_ARGB32);
  int top = 0;
  for (auto _ : State) {
    page->vtMapped->scrollTo(page->vtMapped->model()->index(top, 0), QAbstractItemView::PositionAtTop);
    top = (top + 997) % SetupBench().Count;
    QPainter painter(&image);
    page->render(&painter);
  }
}
BENCHMARK(BM_TableSelectionPaintOneScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  orv::RegisterOptionClasses();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
