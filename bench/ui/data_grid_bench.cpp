// The data compare tab's grids: a 1,000,000-row result of one table (half identical, a fifth
// different pairs, the rest one-sided) opened in the row grid, paged to "Different", filtered,
// searched to its last row and one screen painted; and a summary of 10,000 tables loaded,
// sorted and filtered. Offscreen unless another platform is set; ORV_BENCH_ROWS and
// ORV_BENCH_TABLES replace the sizes.
#include "core/base_list.h"
#include "datacompare/dc_engine.h"
#include "datacompare/memory_data_reader.h"
#include "project/data_compare_project.h"
#include "project/dc_result.h"
#include "project/dc_tables.h"
#include "ui/data/data_cmp.h"
#include "ui/data/row_rules.h"
#include "ui/data/summary_model.h"
#include "ui/data/summary_rules.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// An unset or empty variable gives Default. Other text goes through atoi, so "500x" gives 500 and
// text without a leading number gives 0, not Default.
int EnvCount(const char* Name, int Default) {
  const char* count = std::getenv(Name);
  return count && *count ? std::atoi(count) : Default;
}

// The value is stored as the four raw bytes of the integer in the machine's own byte order, not as
// digits: 258 becomes 02 01 00 00 on a little-endian machine.
orv::TLarchData BenchId(int32_t Value) {
  orv::TLarchData field;
  field.ValType = 9;
  field.Value.assign(reinterpret_cast<const char*>(&Value), 4);
  return field;
}

orv::TLarchData BenchName(std::string Value) {
  orv::TLarchData field;
  field.ValType = 1;
  field.Value = std::move(Value);
  return field;
}

/// One table compared from rows in memory into result files of a folder of its own.
struct TBenchComparison {
  // The process id in the folder name keeps two runs at the same time out of each other's files.
  std::filesystem::path Folder = std::filesystem::temp_directory_path() / ("orv_data_grid_bench_" + std::to_string(::getpid()));
  std::shared_ptr<orv::TDataCompareProject> Project = std::make_shared<orv::TDataCompareProject>(nullptr, nullptr);
  int Rows = EnvCount("ORV_BENCH_ROWS", 1000000);

  TBenchComparison() {
    std::filesystem::create_directories(Folder);
    Project->SetSourceType("TMySQLConnection");
    Project->SetTargetType("TMySQLConnection");
    orv::TDCTable* table = Project->MappedTables().Add();
    table->SrcTable = table->TgtTable = "orders";
    table->SrcOwner = table->TgtOwner = "sales";
    table->SetSelected(true);
    for (const char* name : {"id", "name"}) {
      orv::TDCColumn* column = table->MappedCols().Add();
      column->SrcCol = column->TgtCol = name;
      column->SetSrcType(std::string(name) == "id" ? "int" : "varchar(40)");
      // Copies the type just set on the source side, so it has to follow SetSrcType.
      column->SetTgtType(column->SrcType());
      column->Selected = true;
      column->IndexPos = std::string(name) == "id" ? 1 : -1;
    }
    std::vector<orv::TLarchRow> source;
    std::vector<orv::TLarchRow> target;
    for (int id = 0; id < Rows; ++id) {
      // The last digit of the id decides the row's fate: 0 and 1 differ in name, 2 to 7 are
      // identical, 8 exists only in the source and 9 only in the target. With 1,000,000 ids that
      // makes 200,000 different, 600,000 identical and 100,000 one-sided rows each way.
      const int kind = id % 10;
      const std::string name = "customer " + std::to_string(id);
      if (kind != 9)
        source.push_back({BenchId(id), BenchName(name)});
      if (kind != 8)
        target.push_back({BenchId(id), BenchName(kind < 2 ? name + " (moved)" : name)});
    }
    orv::TBaseDCEngine engine;
    engine.TempFolder = Folder.string();
    engine.MappedTables = &Project->MappedTables();
    auto source_reader = std::make_unique<orv::TMemoryDataReader>();
    auto target_reader = std::make_unique<orv::TMemoryDataReader>();
    target_reader->IsTgt = true;
    // The rows are filed under the same table name the mapping uses; moving them avoids a second
    // copy of both sides.
    source_reader->SetRows("orders", std::move(source));
    target_reader->SetRows("orders", std::move(target));
    engine.SetSrcReader(std::move(source_reader));
    engine.SetTgtReader(std::move(target_reader));
    engine.Compare();
    // The engine is local to this constructor, so the results are handed to the project, which
    // keeps them for the benchmarks.
    Project->SetDataCompareResults(engine.ReleaseDataResults());
  }
  // The project is released before the folder that holds its result files is removed. The
  // error_code overload keeps a failed removal from throwing out of the destructor.
  ~TBenchComparison() {
    Project.reset();
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
  orv::TDC_Result* Result() const { return Project->DataCompareResults()->As<orv::TDC_Result>(0); }
};

// Built on the first call and then shared, so the rows are compared once per process. It is
// destroyed after main returns, later than the grids that borrow its pointers.
TBenchComparison& Comparison() {
  static TBenchComparison comparison;
  return comparison;
}

// The project and result are set before Load, which fills the grid from them. Host must outlive
// the grid, so callers declare it first.
std::unique_ptr<orv::ui::TfDataCmp> OpenGrid(QWidget& Host) {
  auto grid = std::make_unique<orv::ui::TfDataCmp>(&Host);
  grid->Project = Comparison().Project.get();
  grid->CurrentResult = Comparison().Result();
  grid->Widget()->resize(1200, 700);
  grid->Load();
  return grid;
}

// A filter pass reads its rows in slices between the event loop's turns: it ends here.
template <class TGrid>
void WaitForFilter(TGrid& Grid) {
  // The check needs a template: for a grid type without FilterRunning the loop is dropped instead
  // of failing to compile.
  if constexpr (requires { Grid.FilterRunning(); }) {
    while (Grid.FilterRunning())
      QCoreApplication::processEvents();
  }
}

void BM_RowGridOpen(benchmark::State& State) {
  QWidget host;
  Comparison(); // the comparison itself is not timed
  for (auto _ : State) {
    // The grid dies at the end of each iteration, so its destruction is timed along with its
    // opening.
    auto grid = OpenGrid(host);
    benchmark::DoNotOptimize(grid->Model()->rowCount());
  }
  State.SetItemsProcessed(State.iterations() * Comparison().Rows);
}
BENCHMARK(BM_RowGridOpen)->Unit(benchmark::kMillisecond);

void BM_RowGridPageToDifferent(benchmark::State& State) {
  QWidget host;
  auto grid = OpenGrid(host);
  for (auto _ : State) {
    grid->RefreshView(1);
    benchmark::DoNotOptimize(grid->Model()->rowCount());
    // Going back to the first page is timed too, and gives the next iteration a real page change.
    grid->RefreshView(0);
  }
  State.SetItemsProcessed(State.iterations() * Comparison().Rows);
}
BENCHMARK(BM_RowGridPageToDifferent)->Unit(benchmark::kMillisecond);

void BM_RowGridFilter(benchmark::State& State) {
  QWidget host;
  auto grid = OpenGrid(host);
  grid->FilterMode = true;
  for (auto _ : State) {
    grid->SearchBox()->setText("moved");
    grid->FindNext(false);
    WaitForFilter(*grid);
    // Two ids in ten are moved, so this holds for row counts that are multiples of ten: 1,000,000
    // gives 200,000. With 12 rows, four are moved while 12 / 5 is 2.
    if (grid->Model()->rowCount() != Comparison().Rows / 5)
      State.SkipWithError("the filter did not find every moved row");
    grid->ClearFilter();
  }
  State.SetItemsProcessed(State.iterations() * Comparison().Rows);
}
BENCHMARK(BM_RowGridFilter)->Unit(benchmark::kMillisecond);

void BM_RowGridSearchToLastRow(benchmark::State& State) {
  QWidget host;
  auto grid = OpenGrid(host);
  const std::string last = "customer " + std::to_string(Comparison().Rows - 1);
  for (auto _ : State) {
    // Starts each search from the top; otherwise the next one would begin at the match just found.
    grid->FocusRow(0);
    grid->SearchBox()->setText(QString::fromStdString(last));
    if (!grid->FindNext(false))
      State.SkipWithError("the last row was not found");
  }
  State.SetItemsProcessed(State.iterations() * Comparison().Rows);
}
BENCHMARK(BM_RowGridSearchToLastRow)->Unit(benchmark::kMillisecond);

void BM_RowGridPaintOneScreen(benchmark::State& State) {
  QWidget host;
  auto grid = OpenGrid(host);
  grid->Widget()->show();
  QImage image(grid->Widget()->size(), QImage::Format_ARGB32);
  int top = 0;
  for (auto _ : State) {
    grid->Tree()->scrollTo(grid->Model()->index(top, 0), QAbstractItemView::PositionAtTop);
    // Jumps far enough that each paint shows other rows; over 1,000,000 rows the position returns
    // to 0 after 25 steps. The modulo keeps the index valid and needs a grid that is not empty.
    top = (top + 40000) % grid->Model()->rowCount();
    QPainter painter(&image);
    grid->Widget()->render(&painter);
  }
}
BENCHMARK(BM_RowGridPaintOneScreen)->Unit(benchmark::kMillisecond);

/// Summary results of many tables, a fifth of them different, a tenth one-sided each way.
std::unique_ptr<orv::TBaseList> SummaryResults(int Count) {
  auto results = std::make_unique<orv::TBaseList>();
  for (int i = 0; i < Count; ++i) {
    auto result = std::make_unique<orv::TDC_Result>();
    result->SrcOwner = i % 3 ? "dbo" : "sales";
    // Scatters the names so that the sort has work: of 10,000 tables, the second is table_7919 and
    // the third table_5838. The names stay distinct unless Count is a multiple of 7919, which is
    // prime, and the product fits an int for counts up to 271,182.
    result->SrcName = "table_" + std::to_string((i * 7919) % Count);
    result->TgtOwner = result->SrcOwner;
    result->TgtName = result->SrcName;
    result->Identical = 1000 + i;
    // The three conditions never meet in one table, so six in ten have identical rows only.
    result->Different = i % 5 == 0 ? 10 : 0;
    result->InSource = i % 10 == 1 ? 3 : 0;
    result->InTarget = i % 10 == 2 ? 4 : 0;
    results->Add(std::move(result));
  }
  return results;
}

// Orders by owner, then by name as plain text, so table_10 comes before table_9. Both objects must
// be TDC_Result, as the casts are not tested.
int CompareSummaryNames(const orv::TObject* A, const orv::TObject* B) {
  const auto* left = dynamic_cast<const orv::TDC_Result*>(A);
  const auto* right = dynamic_cast<const orv::TDC_Result*>(B);
  const int owner = left->SrcOwner.compare(right->SrcOwner);
  return owner != 0 ? owner : left->SrcName.compare(right->SrcName);
}

void BM_SummaryLoadSortFilter(benchmark::State& State) {
  const int count = EnvCount("ORV_BENCH_TABLES", 10000);
  QTreeView tree;
  orv::ui::TSummaryModel model;
  tree.setModel(&model);
  orv::ui::TSummaryFilter filter;
  filter.HideEqual = true;
  for (auto _ : State) {
    // Built anew each time so that the sort meets unsorted input; the building is part of the
    // measured time.
    auto results = SummaryResults(count);
    results->Sort(CompareSummaryNames);
    model.SetResults(results.get());
    int hidden = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      const bool hide = orv::ui::IsHiddenByFilter(*model.Result(row), filter);
      tree.setRowHidden(row, QModelIndex(), hide);
      hidden += hide ? 1 : 0;
    }
    benchmark::DoNotOptimize(hidden);
    // Detaches the model before the list it points to is freed at the end of the iteration.
    model.SetResults(nullptr);
  }
  State.SetItemsProcessed(State.iterations() * count);
}
BENCHMARK(BM_SummaryLoadSortFilter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt picks its platform while this object is constructed, so the variable is set before it, and
  // widgets can only be created after it.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
