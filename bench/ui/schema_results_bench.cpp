// The schema compare tab's results over a 20,000-table comparison: building the rows for each
// grouping, a filter run over the rows, a sort of the rows, the count of the checks, and one
// painted screen of the tree.
// Runs on Qt's offscreen platform unless another one is set; ORV_BENCH_TABLES replaces the
// number of tables.
#include "compare/compare_results.h"
#include "model/filter_list.h"
#include "model/sqlserver/sql_table.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/result_filter.h"
#include "ui/schema/results_view.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// An unset or empty variable gives 20000. Other text goes through atoi, which reads the leading
// digits and gives 0 when there are none.
int Tables() {
  const char* count = std::getenv("ORV_BENCH_TABLES");
  return count && *count ? std::atoi(count) : 20000;
}

/// A comparison of Tables() table pairs in one result group: a tenth missing on each side, a
/// fifth different, the rest the same.
struct TBenchResults {
  // Owns the tables that the results point to with plain pointers. It is declared before Results,
  // so it is destroyed after it and those pointers never outlive their tables.
  std::vector<std::unique_ptr<orv::TSQLTable>> Objects;
  orv::TCompareResults Results;
  TBenchResults() {
    auto& group = Results.AddGroup(std::make_unique<orv::TCompareResultGroup>("Tables"));
    const int count = Tables();
    // Makes a new table on each call, so a pair's two sides are separate objects with the same
    // name and owner. The multiplier scatters the names instead of leaving them in creation order:
    // with 20,000 tables, pair 1 is table_7919 and pair 3 is table_3757 (23,757 - 20,000).
    auto table = [&](int I) {
      auto t = std::make_unique<orv::TSQLTable>();
      t->SetName("table_" + std::to_string((I * 7919) % count));
      t->SetOwner(I % 3 ? "dbo" : "sales");
      Objects.push_back(std::move(t));
      return Objects.back().get();
    };
    for (int i = 0; i < count; ++i) {
      auto result = std::make_unique<orv::TCompareResult>();
      // The last digit of i picks the status: 0 added, 1 deleted, 2 and 3 modified, 4 to 9 the
      // same. For 20,000 pairs that makes 2,000, 2,000, 4,000 and 12,000.
      const int kind = i % 10;
      const orv::TObjectStatus status = kind == 0   ? orv::TObjectStatus::osAdded
                                        : kind == 1 ? orv::TObjectStatus::osDeleted
                                        : kind < 4  ? orv::TObjectStatus::osModified
                                                    : orv::TObjectStatus::osSame;
      result->SetStatus(status);
      // An added pair gets only a target and a deleted one only a source; the others get both. So
      // 20,000 pairs hold 36,000 tables.
      if (status != orv::TObjectStatus::osAdded)
        result->SetSource(table(i));
      if (status != orv::TObjectStatus::osDeleted)
        result->SetTarget(table(i));
      group.AddResult(std::move(result));
    }
  }
};

// Built on the first call and kept until the program ends, so the benchmarks here all work on the
// same comparison.
TBenchResults& Results() {
  static TBenchResults results;
  return results;
}

void BM_BuildRows(benchmark::State& AState) {
  const auto style = static_cast<orv::TGroupStyle>(AState.range(0));
  orv::TCompareRows rows;
  for (auto _ : AState) {
    rows.Build(&Results().Results, style);
    benchmark::DoNotOptimize(rows.AllRows().size());
  }
  AState.SetLabel(style == orv::TGroupStyle::gsNone ? "flat" : style == orv::TGroupStyle::gsObjects ? "by object" : "by difference");
}
BENCHMARK(BM_BuildRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);


void BM_SortByName(benchmark::State& AState) {
  orv::TCompareRows rows;
  rows.Build(&Results().Results, orv::TGroupStyle::gsDifferences);
  bool desc = false;
  for (auto _ : AState) {
    // The direction flips on each pass, descending first, so a pass never gets rows already sorted
    // the way it is about to sort them.
    desc = !desc;
    rows.SortRows([desc](const orv::TResult& A, const orv::TResult& B) {
      const int c = orv::CompareRowsFor(A, B, 2, 3, nullptr);
      // Both directions use a strict comparison, so two equal rows give false either way. A sort
      // needs that: with >= or <=, each of two equal rows would come before the other.
      return desc ? c > 0 : c < 0;
    });
  }
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

void BM_CheckAllAndCount(benchmark::State& AState) {
  orv::TCompareRows rows;
  rows.Build(&Results().Results, orv::TGroupStyle::gsObjects);
  int action = 8;
  for (auto _ : AState) {
    // Starting from 8, the first pass uses action 7, the next 8, and so on. No pass repeats the
    // action of the one before it on rows that already had it applied.
    action = action == 8 ? 7 : 8;
    orv::CheckRows(rows, action, {}, -1, nullptr);
    benchmark::DoNotOptimize(orv::CountChecked(rows).Checked);
  }
}
BENCHMARK(BM_CheckAllAndCount)->Unit(benchmark::kMillisecond);

void BM_PaintScreen(benchmark::State& AState) {
  orv::TCompareRows rows;
  rows.Build(&Results().Results, orv::TGroupStyle::gsDifferences);
  orv::ui::TResultsModel model;
  // The model works on rows through a pointer and the tree on the model through another. The
  // declaration order rows, model, tree makes them go away in reverse, so neither pointer is left
  // dangling.
  model.SetRows(&rows);
  orv::ui::TResultsTree tree(nullptr);
  tree.setModel(&model);
  tree.setItemDelegate(new orv::ui::TResultsDelegate(model, tree));
  tree.resize(1200, 700);
  // The groups are opened before the timing, so no timed paint includes the first layout of a
  // group's children.
  for (int g = 0; g < rows.GroupCount(); ++g) {
    tree.setFirstColumnSpanned(g, {}, true);
    tree.expand(model.GroupIndex(g));
  }
  QImage image(1200, 700, QImage::Format_ARGB32_Premultiplied);
  int step = 0;
  for (auto _ : AState) {
    // Moves 397 rows on in the second group for each paint (rows 0, 397, 794) and wraps at the
    // group's end, so paints land on different parts of the tree.
    tree.scrollTo(model.IndexOf(rows.Row(1, (step++ * 397) % rows.RowCount(1))));
    // Lives for one pass only: its destructor ends painting on the image before the next pass
    // opens a painter on it.
    QPainter painter(&image);
    tree.render(&painter);
  }
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond);

} // namespace

/// One filter run over every row: equal objects hidden by the result row, and a text row on the
/// names joined by Or, under Exclude.
void BM_FilterRun(benchmark::State& AState) {
  orv::TCompareRows rows;
  rows.Build(&Results().Results, orv::TGroupStyle::gsNone);
  orv::TFilterList filter;
  filter.FilterAction = orv::TFilterAction::faExclude;
  orv::TFilterItem* result_row = filter.Add();
  result_row->FilterObject = orv::TFilterObject::fioResult;
  result_row->SystemFilter = true;
  result_row->SetResultFilters(1, true);
  orv::TFilterItem* text_row = filter.Add();
  text_row->FilterObject = orv::TFilterObject::fioObjectName;
  text_row->FilterOperator = orv::TFilterOperator::foStartsWith;
  // With 20,000 tables, 11,111 names start with this text: table_1, table_10 to table_19, and so
  // on up to table_19999. Of the 8,000 pairs that are not equal, 4,444 have such a name, so 3,556
  // pairs match neither filter row.
  text_row->Value = "table_1";
  text_row->RowAction = orv::TFilterRowAction::fraOr;
  orv::TFilterRunSource source;
  // Nothing is grouped here, so the rows are read with -1 where the other benchmarks pass a group
  // number.
  for (int i = 0; i < rows.RowCount(-1); ++i)
    source.Rows.push_back(rows.Row(-1, i));
  // Gives the filter one side of a row at a time. A side without a name returns false before any
  // value is written, as for the source of an added table. Name is the owner and the name joined
  // by a dot, such as dbo.table_7919.
  source.Values = [](const orv::TResult& Row, bool FromTarget, bool, orv::TFilterCompareValues& Values) {
    const std::string& name = FromTarget ? Row.TargetName : Row.SourceName;
    if (name.empty())
      return false;
    Values.ObjectType = "Tables";
    Values.ObjectName = name;
    Values.SchemaName = FromTarget ? Row.TargetOwner : Row.SourceOwner;
    Values.Name = Values.SchemaName + "." + name;
    return true;
  };
  // The result before timing: equal objects and names from table_1 are hidden, the rest shown.
  const orv::TFilterRunTotals check = orv::RunCompareFilter(filter, source);
  // A filter that hides nothing, or everything, would still give a time, but not for the mixed
  // case meant here. The run stops before the timed loop instead.
  if (check.TotalFiltered == 0 || check.TotalAfterFilter == 0) {
    AState.SkipWithError("the filter run hid nothing or everything");
    return;
  }
  for (auto _ : AState) {
    const orv::TFilterRunTotals totals = orv::RunCompareFilter(filter, source);
    benchmark::DoNotOptimize(totals.TotalFiltered);
  }
  AState.SetItemsProcessed(AState.iterations() * static_cast<int64_t>(source.Rows.size()));
  // Taken from the run before the timing; the timed runs use the same filter and rows.
  AState.counters["hidden"] = check.TotalFiltered;
}
BENCHMARK(BM_FilterRun)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // Must come before QApplication is made, because its constructor loads the platform plugin. A
  // platform already set in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt takes its own options out of argc and argv here, so the benchmark library parses only what
  // is left.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
