// The create sort of a script: 200,000 steps over 50,000 objects (tables with their keys and
// indexes, views, procedures and functions) with their dependency rows: fill, order, final list.

#include "compare/graph_depend_sorter.h"
#include "core/base_list.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_view.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using orv::TDescription;

// Times the create sort on one generated script that is reused for all iterations. MakeScript
// creates the objects, gives each its steps and links objects through rows that hold display
// names; BM_CreateSort then takes the steps through AddCreateList, MakeCreate and
// SetFinalDependList, in that order. The steps point to the objects without owning them, and as
// members are destroyed in reverse order, Steps goes before Objects. An untimed first pass checks
// that every step comes back to the script.
struct TScript {
  std::vector<std::unique_ptr<orv::TBaseObject>> Objects;
  std::unique_ptr<orv::TBaseList> Rows;
  orv::TDependItemList Steps;
};

std::unique_ptr<orv::TBaseObject> MakeObject(int Index) {
  std::unique_ptr<orv::TBaseObject> object;
  // Of every ten objects, five are tables, two views, two procedures and one a function; 50,000
  // objects thus hold 25,000 tables.
  switch (Index % 10) {
  case 0: case 1: case 2: case 3: case 4:
    object = std::make_unique<orv::TSQLTable>();
    break;
  case 5: case 6:
    object = std::make_unique<orv::TSQLView>();
    break;
  case 7: case 8:
    object = std::make_unique<orv::TSQLStoredProcedure>();
    break;
  default:
    object = std::make_unique<orv::TSQLUserFunction>();
  }
  object->SetOwner(Index % 7 == 0 ? "sales" : "dbo");
  object->SetName("object_" + std::to_string(Index));
  return object;
}

TScript MakeScript(int ObjectCount, int StepsPerObject) {
  // The fixed seed gives the same rows on every run, so timings can be compared.
  std::mt19937 random(1234);
  TScript script;
  script.Rows = std::make_unique<orv::TBaseList>("Dependencies", orv::TDependency::StaticClass());
  for (int index = 0; index < ObjectCount; ++index)
    script.Objects.push_back(MakeObject(index));
  const TDescription actions[] = {TDescription::tdCreateObject, TDescription::tdCreateTablePK,
                                  TDescription::tdCreateAllIndexes, TDescription::tdCreateExtProps};
  for (int index = 0; index < ObjectCount; ++index) {
    orv::TBaseObject* object = script.Objects[size_t(index)].get();
    for (int step_index = 0; step_index < StepsPerObject; ++step_index) {
      auto step = std::make_unique<orv::TDependItem>();
      step->SrcDepend = object;
      step->SrcTable = object;
      // With four steps per object each action occurs once, whatever the type of the object.
      step->CreateAction = actions[step_index % 4];
      script.Steps.push_back(std::move(step));
    }
    // Two or three rows per object on earlier objects; every hundredth procedure also calls a
    // procedure that calls it back, a cycle the sort has to break.
    auto add_row = [&](int Referencing, int Referenced) {
      auto row = std::make_unique<orv::TDependency>();
      row->ReferencingName = script.Objects[size_t(Referencing)]->DisplayName();
      row->ReferencedName = script.Objects[size_t(Referenced)]->DisplayName();
      script.Rows->AddItem(std::move(row));
    };
    const int rows = 2 + index % 2;
    // The remainder lies between 0 and index - 1, so these rows point only to earlier objects and
    // cannot form a cycle. Object 0 is left out, which also avoids a division by zero. The same
    // object may be drawn twice: object 1 gets three rows, all on object 0.
    for (int row_index = 0; row_index < rows && index > 0; ++row_index)
      add_row(index, int(random() % unsigned(index)));
    // True for 1007, 2007 and so on. Object 1007 is paired with 998, and both are procedures by
    // their last digits, 7 and 8. Index 7 is excluded because 7 - 9 would be negative.
    if (index % 1000 == 7 && index >= 10) {
      add_row(index, index - 9);
      add_row(index - 9, index);
    }
  }
  return script;
}

void BM_CreateSort(benchmark::State& State) {
  const int objects = static_cast<int>(State.range(0));
  TScript script = MakeScript(objects, 4);
  const size_t step_count = script.Steps.size();
  {
    orv::TDependSorter3 sorter(script.Rows.get(), nullptr, nullptr, orv::TLoadType::ltSQLServer);
    sorter.AddCreateList(script.Steps);
    sorter.MakeCreate();
    sorter.SetFinalDependList(script.Steps);
    if (script.Steps.size() != step_count || sorter.FinalList().size() != 0 ||
        sorter.Status() == orv::TDependSorter3Status::ds3NotRun)
      State.SkipWithError("the sort lost steps");
    State.counters["cycle_breaks"] = sorter.CycleBreakCount();
  }
  for (auto _ : State) {
    // The sorter is new each time, but the steps arrive in the order the previous pass left them.
    orv::TDependSorter3 sorter(script.Rows.get(), nullptr, nullptr, orv::TLoadType::ltSQLServer);
    sorter.AddCreateList(script.Steps);
    sorter.MakeCreate();
    sorter.SetFinalDependList(script.Steps);
    benchmark::DoNotOptimize(script.Steps.data());
  }
  State.SetItemsProcessed(State.iterations() * int64_t(step_count));
  State.counters["steps"] = double(step_count);
  State.counters["rows"] = script.Rows->Count();
}

} // namespace

BENCHMARK(BM_CreateSort)->Arg(50000)->Unit(benchmark::kMillisecond);
