// The schema view's object tree over 100,000 objects (80,000 tables of three columns and
// 20,000 views, in two owners): building the tree's nodes, a filter run over every node, a
// search by name and a deep search through the display script manager's texts, both to the
// last object, and the tree view showing one screen of the built model. ORV_BENCH_OBJECTS
// replaces the number of objects.
#include "app/run_services.h"
#include "model/column.h"
#include "model/sqlserver/sql_column.h"
#include "model/dependency.h"
#include "model/filter_list.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"
#include "model/definitions.h"
#include "project/view_projects.h"
#include "script/script_manager.h"
#include "script/script_registry.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_tree_nodes.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

int Objects() {
  const char* count = std::getenv("ORV_BENCH_OBJECTS");
  return count && *count ? std::atoi(count) : 100000;
}

// The manager is given plain pointers to the schema, so Schema is declared first and is destroyed
// after Manager.
struct TBenchSchema {
  std::unique_ptr<orv::TSQL2019Schema> Schema = std::make_unique<orv::TSQL2019Schema>();
  std::unique_ptr<orv::TScriptManager> Manager;
  orv::TSchemaViewProject Project;
  TBenchSchema() {
    const int count = Objects();
    // Multiplies before dividing so small counts round late: 7 objects give 28 / 5 = 5 tables and
    // 2 views, where 7 / 5 * 4 would give 4 tables.
    const int tables = count * 4 / 5;
    for (int i = 0; i < count; ++i) {
      // Tables and views draw from one run of numbers, scattered so that the tree's sort has work
      // to do: with 100,000 objects, object 1 is object_7919 and object 13 is object_2947.
      const std::string name = "object_" + std::to_string((i * 7919) % count);
      const std::string owner = i % 3 ? "dbo" : "sales";
      if (i < tables) {
        auto table = std::make_unique<orv::TSQL2017Table>();
        table->SetName(name);
        table->SetOwner(owner);
        // Three columns for each of the 80,000 tables make 240,000 column objects in the default
        // schema.
        for (const char* column_name : {"id", "name", "placed"}) {
          auto column = std::make_unique<orv::TSQL2017Column>();
          column->ColName = column_name;
          column->SetDataType("int");
          table->Columns().Add(std::move(column));
        }
        Schema->Tables().Add(std::move(table));
      } else {
        auto view = std::make_unique<orv::TSQL2008View>();
        view->SetName(name);
        view->SetOwner(owner);
        // Each view's text ends in its own index, so no two views share a definition: view 80,000
        // reads "create view object_20000 as select id from orders where id > 80000".
        view->SetDefinition("create view " + name + " as select id from orders where id > " + std::to_string(i));
        Schema->Views().Add(std::move(view));
      }
    }
    // The same schema is passed in both schema places, as there is no second one to compare with.
    Manager = orv::ScriptRegistry().CreateManager(orv::TLoadType::ltSQLServer, Schema.get(), Schema.get(), nullptr,
                                                  false);
    Project.SetSourceType("TSQLConnection");
    Project.CreateOptions();
    // Without a manager or options the schema is still usable: the build, filter and name search
    // benchmarks need no texts, and only the deep search checks for them.
    if (Manager && Project.Options()) {
      Manager->SetOptions(Project.Options());
      Manager->GenScriptMode = orv::TGenScriptMode::gsmDisplay;
    }
  }
};

// Built on the first call and shared by every benchmark here, so 100,000 objects are made once for
// the whole run.
TBenchSchema& Bench() {
  static TBenchSchema schema;
  return schema;
}

void WireTexts(orv::ui::TSchemaTreeNodes& Nodes) {
  orv::TScriptManager* manager = Bench().Manager.get();
  // The lambda keeps a plain pointer to the manager, which stays valid because the shared schema
  // outlives each benchmark's nodes. Without a manager each text is empty, which the deep search
  // benchmark reports as an error.
  Nodes.ObjectText = [manager](orv::TBaseObject& Object) -> std::string {
    if (!manager)
      return {};
    // The cast gives null for anything but a table, so views take the call without a description
    // kind.
    if (dynamic_cast<orv::TBaseTable*>(&Object))
      return manager->Describe(&Object, orv::TDescription::tdTable);
    return manager->Describe(&Object);
  };
}

void BM_TreeBuild(benchmark::State& AState) {
  orv::ui::TSchemaTreeNodes nodes;
  // The schema is made before the timing; each build sorts its lists and lays out the nodes.
  orv::TSchema* schema = Bench().Schema.get();
  // An untimed build whose only use is the check below: every table and view must be counted, or
  // the timed builds would measure a smaller tree.
  nodes.Build(Bench().Schema.get());
  if (nodes.TotalLevel1() != Objects())
    AState.SkipWithError("the tree does not hold every object");
  for (auto _ : AState) {
    nodes.Build(static_cast<orv::TBaseSchema*>(schema));
    benchmark::DoNotOptimize(nodes.TotalLevel1());
  }
  // The library multiplies this value by the number of passes and divides by the time: 10 builds
  // of 100,000 objects in 0.5 s show as 2,000,000 objects/s.
  AState.counters["objects/s"] = benchmark::Counter(double(nodes.TotalLevel1()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TreeBuild)->Unit(benchmark::kMillisecond);

void BM_FilterRun(benchmark::State& AState) {
  orv::ui::TSchemaTreeNodes nodes;
  nodes.Build(Bench().Schema.get());
  orv::TFilterList filter;
  filter.FilterAction = orv::TFilterAction::faExclude;
  auto* row = static_cast<orv::TFilterItem*>(filter.Add());
  row->FilterObject = orv::TFilterObject::fioObjectName;
  row->FilterOperator = orv::TFilterOperator::foContains;
  // Only names whose number begins with 7 contain this text: object_7, object_70 to object_79, and
  // so on up to object_79999, which is 11,111 of 100,000.
  row->Value = "_7";
  for (auto _ : AState) {
    nodes.ApplyFilter(&filter);
    benchmark::DoNotOptimize(nodes.TotalFiltered);
  }
  // The count is left over from the last timed pass, so the check needs no extra filter run.
  if (nodes.TotalFiltered == 0)
    AState.SkipWithError("the filter hid nothing");
  AState.counters["objects/s"] = benchmark::Counter(double(nodes.TotalLevel1()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FilterRun)->Unit(benchmark::kMillisecond);

void BM_NameSearchToTheEnd(benchmark::State& AState) {
  orv::ui::TSchemaTreeNodes nodes;
  // Names all have the form object_N, so the text searched for below is in none of them and no
  // early hit can cut the walk short.
  nodes.Build(Bench().Schema.get());
  for (auto _ : AState)
    benchmark::DoNotOptimize(nodes.FindObjectNode("no such object", 0, {}));
  AState.counters["objects/s"] = benchmark::Counter(double(nodes.TotalLevel1()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_NameSearchToTheEnd)->Unit(benchmark::kMillisecond);

void BM_DeepSearchToTheEnd(benchmark::State& AState) {
  orv::ui::TSchemaTreeNodes nodes;
  WireTexts(nodes);
  nodes.Build(Bench().Schema.get());
  // Asks for the text of the first object node as a sample. The manager is tested first, so a
  // missing one ends the check before any node is read. After an error the timed loop does not
  // run.
  if (!Bench().Manager || nodes.ObjectText(*static_cast<orv::TBaseObject*>(nodes.Node(nodes.NextAtObjectLevel(-1)).Object)).empty())
    AState.SkipWithError("no display texts to search");
  for (auto _ : AState)
    benchmark::DoNotOptimize(nodes.FindObjectNode("no such text", 0, {orv::TFindFeature::ffDeepSearch}));
  AState.counters["objects/s"] = benchmark::Counter(double(nodes.TotalLevel1()), benchmark::Counter::kIsIterationInvariantRate);
}
// Fixed at one pass, so the time shown is that of a single search and not an average.
BENCHMARK(BM_DeepSearchToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TreeViewScreen(benchmark::State& AState) {
  orv::ui::TfSchemaTree tree(nullptr);
  // Load takes no arguments, so the schema has to be set on the tree before it.
  tree.Schema = Bench().Schema.get();
  tree.Load();
  tree.resize(300, 700);
  // Opens the first top node; the loop scrolls among its children, whose number is read once
  // before the timing.
  tree.View()->expand(tree.Model()->index(0, 0));
  QImage image(300, 700, QImage::Format_ARGB32_Premultiplied);
  int step = 0;
  const int rows = tree.Model()->rowCount(tree.Model()->index(0, 0));
  for (auto _ : AState) {
    // Each paint moves 397 children further (0, 397, 794) and wraps at the end, so the view has to
    // show a different stretch of the list.
    tree.View()->scrollTo(tree.Model()->index((step++ * 397) % rows, 0, tree.Model()->index(0, 0)));
    QPainter painter(&image);
    tree.render(&painter);
  }
}
BENCHMARK(BM_TreeViewScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Runs before any benchmark. The schema and its script manager are made only when a benchmark
  // first asks for them, so both the services and the application are in place by then.
  orv::InstallRunServices();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
