// The row list over 300,000 rows of mixed heights: relayout, a paint of the visible band and
// hit tests. It runs on Qt's offscreen platform unless another one is set.
#include "ui/widgets/row_list.h"
#include "ui/widgets/row_list_viewport.h"

#include "../support/qt_bench_main.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 300000;

// Makes 6,000 groups, each a group row followed by 49 items: rows 0 to 49 carry group number 0,
// rows 50 to 99 number 1. All the adds stand between one BeginUpdate and one EndUpdate.
void Fill(orv::ui::TRowList& AList) {
  AList.BeginUpdate();
  for (int i = 0; i < kRows; ++i)
    AList.AddRow(i % 50 == 0 ? orv::ui::TVirtualRowKind::vrkGroup : orv::ui::TVirtualRowKind::vrkItem,
                 i % 7 == 0 ? 80 : 0, nullptr, i / 50, i % 97 != 0, i);
  AList.EndUpdate();
}

void BM_Relayout(benchmark::State& AState) {
  orv::ui::TRowList list;
  list.resize(800, 600);
  Fill(list);
  for (auto _ : AState) {
    list.RecalcPositions();
    benchmark::DoNotOptimize(list.Model().TotalHeight());
  }
  AState.SetItemsProcessed(AState.iterations() * kRows);
}
BENCHMARK(BM_Relayout)->Unit(benchmark::kMillisecond);

void BM_PaintBand(benchmark::State& AState) {
  orv::ui::TRowList list;
  list.resize(800, 600);
  Fill(list);
  const int max_top = list.Viewport().MaxScrollTop();
  int step = 0;
  for (auto _ : AState) {
    // The product is taken in 64 bits because step * 427,626 passes the int range from step 5,022
    // on. Dividing by max_top + 1 lets the last position come up too, and keeps the divisor at 1
    // when nothing scrolls.
    list.Viewport().SetScrollTop(int((int64_t(step++) * 7919 * 54) % (max_top + 1)));
    list.Viewport().PaintBackBuffer();
  }
}
BENCHMARK(BM_PaintBand)->Unit(benchmark::kMicrosecond);

void BM_HitTest(benchmark::State& AState) {
  orv::ui::TRowList list;
  list.resize(800, 600);
  Fill(list);
  // Used as the divisor below, so hit positions run from 0 to total - 1 and stay inside the rows.
  const int total = list.Model().TotalHeight();
  int step = 0;
  for (auto _ : AState)
    benchmark::DoNotOptimize(list.Model().VisibleRowAt(int((int64_t(step++) * 104729) % total)));
}
BENCHMARK(BM_HitTest);

} // namespace

int main(int argc, char** argv) { return orv::bench::RunQtBenchmarks(argc, argv); }
