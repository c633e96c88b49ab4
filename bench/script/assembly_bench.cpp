// The script framework at size: a generated comparison of 10,000 tables (5,000 new ones with two
// triggers, a check constraint, a property and a permission each, 5,000 dropped ones with three
// triggers each): 50,000 script steps. PreparePrimary builds the make list; GoMakeScripts registers the steps
// and assembles the script through a dialect that writes one line per step.

#include "../support/peak_memory.h"
#include "script/make_script_engine.h"
#include "script/script_manager.h"

#include "core/preferences.h"
#include "model/base_schema.h"
#include "model/constraint.h"
#include "model/extended_property.h"
#include "model/permission.h"
#include "model/table.h"
#include "model/trigger.h"
#include "project/options.h"
#include "project/schema_compare_project.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace orv {
namespace {

/// 10,000 tables; ORV_BENCH_TABLES changes the size (a smoke run, or a check of the growth).
const int kTables = [] {
  // Text that is no number counts as 0 and is raised to 2, the smallest size that has both a new
  // table and a dropped one.
  const char* value = std::getenv("ORV_BENCH_TABLES");
  return value ? std::max(2, std::atoi(value)) : 10000;
}();

// Stands in for a real dialect: a step costs one short line, so the time measured is mostly that
// of the framework around it.
class TLineManager : public TScriptManager {
public:
  using TScriptManager::TScriptManager;
  // With AsFinalScript off nothing is written, so such calls cannot swell the line count that
  // GoMakeScripts checks.
  void Describe(TDependItem& Item, bool IsDrop) override {
    if (!AsFinalScript)
      return;
    // A drop names the object on the target side, a create the one made from the source side. A
    // null object still gives a line, with only the action in it.
    const TBasicObject* object = IsDrop ? Item.TgtDepend : Item.CreateSourceItem();
    Script().Add(EnumName(IsDrop ? Item.DropAction : Item.CreateAction) + " " +
                 (object ? object->DisplayName() : std::string()));
  }
  // With ChangeState false only the text is wanted and the counters stay as they are. Otherwise
  // this raises the open count, and the closing method lowers it and adds one to the total.
  std::string Describe_Top_Running_Trans(bool ChangeState) override {
    if (ChangeState)
      ++FTransactionCount;
    return "BEGIN";
  }
  std::string Describe_Bot_Running_Trans(bool ChangeState) override {
    if (ChangeState) {
      --FTransactionCount;
      ++FTotalTrans;
    }
    return "COMMIT";
  }
};

class TLineEngine : public TMakeScriptEngine {
public:
  using TMakeScriptEngine::TMakeScriptEngine;
  // The project goes in first because the scripter is built from the engine's source and target
  // schemas, and the scripter must exist before it can take the options.
  void Attach(TBaseProject& Project) {
    SetProject(&Project);
    SetScripter(std::make_unique<TLineManager>(SourceSchema(), TargetSchema(), nullptr, false));
    Scripter()->SetOptions(Project.Options());
    CreateAlerts();
  }
  // Needs the make list that PreparePrimary builds. The loop only registers steps; the text is
  // assembled by GoMakeScripts at the end, once all of them are known.
  void GenerateScript() override {
    TMakeScriptEngine::GenerateScript();
    TScriptManager& s = *Scripter();
    for (const auto& item : MakeList()) {
      auto* source = dynamic_cast<TBaseObject*>(SourceOf(*item->CompareResult));
      auto* target = dynamic_cast<TBaseObject*>(TargetOf(*item->CompareResult));
      // osDeleted marks a table present only in the source, so it is created in the target;
      // osAdded marks one present only in the target, so it is dropped. Other statuses register
      // nothing.
      if (item->Status == TObjectStatus::osDeleted) {
        s.NewCreateScript(source, nullptr, TDescription::tdCreateObject);
        ScriptNewTableSubItems(source);
      } else if (item->Status == TObjectStatus::osAdded) {
        // The triggers are registered before the drop of the table that owns them.
        DropObjectTriggers(target);
        s.NewDropScript(target, nullptr, TDescription::tdDropTable);
      }
    }
    s.GoMakeScripts();
  }
};

// The project is given the address of Preferences, so Preferences is declared first and destroyed
// last. Start holds bare pointers to results that the project owns through its groups, and is
// valid only while the project keeps them.
struct TBenchData {
  TPreferences Preferences;
  std::unique_ptr<TSchemaCompareProject> Project;
  TCompareResults* Results = nullptr;
  std::vector<TResult> Start;

  TBenchData() {
    Project = std::make_unique<TSchemaCompareProject>(nullptr, &Preferences);
    auto source = std::make_unique<TBaseSchema>();
    auto target = std::make_unique<TBaseSchema>();
    auto options = std::make_unique<TOptions>();
    options->SetOptionsType(TOptionsType::otSSComp);
    auto results = std::make_unique<TCompareResults>();
    auto group = std::make_unique<TCompareResultGroup>("Tables");
    for (int i = 0; i < kTables; ++i) {
      // Even numbers become new tables in the source, odd ones dropped tables in the target: t0 is
      // created with two triggers, t1 dropped with three.
      const bool created = i % 2 == 0;
      TBaseSchema& schema = created ? *source : *target;
      auto table = std::make_unique<TBaseTable>();
      table->SetName("t" + std::to_string(i));
      table->SetOwner("dbo");
      table->SetID(i + 1);
      for (int k = 0; k < (created ? 2 : 3); ++k) {
        auto trigger = std::make_unique<TTrigger>();
        trigger->SetName(table->GetName() + "_tr" + std::to_string(k));
        trigger->SetOwner("dbo");
        table->Triggers().Add(std::move(trigger));
      }
      if (created) {
        table->CheckConstraints().Add(std::make_unique<TConstraint>());
        table->Properties().Add(std::make_unique<TExtendedProperty>());
        table->Permissions().Add(std::make_unique<TPermission>());
      }
      auto result = std::make_unique<TCompareResult>();
      result->SetStatus(created ? TObjectStatus::osDeleted : TObjectStatus::osAdded);
      (created ? static_cast<void>(result->SetSource(table.get()))
               : static_cast<void>(result->SetTarget(table.get())));
      result->SetSelected(true);
      TResult t;
      t.Selected = true;
      // The bare pointer is taken before the result moves into its group; the move hands over
      // ownership and leaves the object at its address. The table pointer given to the result
      // above stays good in the same way.
      t.CResult = result.get();
      t.Status = Ord(result->Status());
      t.TypeImgID = Ord(TObjectType::otTable);
      Start.push_back(t);
      group->AddResult(std::move(result));
      schema.Tables().Add(std::move(table));
    }
    Results = results.get();
    results->AddGroup(std::move(group));
    Project->SetSourceSchema(std::move(source), false);
    Project->SetTargetSchema(std::move(target), false);
    Project->SetOptions(std::move(options));
    Project->SetCompareResults(std::move(results));
  }
};

// Built on the first call and then shared. Both benchmarks call it ahead of their loops, so
// generating the data is not timed.
TBenchData& Data() {
  static TBenchData data;
  return data;
}

int64_t PeakKiB() { return static_cast<int64_t>(bench::PeakResidentKiB()); }

void PreparePrimary(benchmark::State& State) {
  TBenchData& data = Data();
  for (auto _ : State) {
    // A new engine for each iteration starts from an empty make list. Its construction, Attach and
    // destruction are part of the time here.
    TLineEngine engine(&data.Preferences);
    engine.Attach(*data.Project);
    engine.SetStartResultList(&data.Start);
    engine.PreparePrimary();
    if (engine.MakeList().size() != static_cast<std::size_t>(kTables))
      State.SkipWithError("make list incomplete");
    benchmark::DoNotOptimize(engine.MakeList().data());
  }
  State.counters["objects/s"] =
      benchmark::Counter(kTables, benchmark::Counter::kIsIterationInvariantRate);
  State.counters["peak_KiB"] = static_cast<double>(PeakKiB());
}

void GoMakeScripts(benchmark::State& State) {
  TBenchData& data = Data();
  int64_t lines = 0;
  for (auto _ : State) {
    // Only GenerateScript is timed. The engine lives on the heap so that its destruction, too, can
    // happen while the clock is stopped.
    State.PauseTiming();
    auto engine = std::make_unique<TLineEngine>(&data.Preferences);
    engine->Attach(*data.Project);
    engine->SetStartResultList(&data.Start);
    engine->PreparePrimary();
    State.ResumeTiming();
    engine->GenerateScript();
    // Read before the reset below, which destroys the scripter and its script with the engine.
    lines = engine->Scripter()->Script().Count();
    State.PauseTiming();
    engine.reset();
    State.ResumeTiming();
  }
  // 50,000 steps, each one line framed by two transaction lines.
  if (lines < kTables * 15)
    State.SkipWithError("script incomplete");
  State.counters["script_lines"] = static_cast<double>(lines);
  State.counters["tables/s"] =
      benchmark::Counter(kTables, benchmark::Counter::kIsIterationInvariantRate);
  State.counters["peak_KiB"] = static_cast<double>(PeakKiB());
}

BENCHMARK(PreparePrimary)->Unit(benchmark::kMillisecond);
// The count is fixed because the library would otherwise choose it from the timed part alone,
// while each iteration also pays for an untimed setup.
BENCHMARK(GoMakeScripts)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace orv
