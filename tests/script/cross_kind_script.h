#pragma once
// A source schema compared against an empty target of another kind of server, and the script
// of every difference, for the cross-kind tests.

#include "script/schema_script_run.h"
#include "script/script_handler.h"

#include "compare/compare_engine.h"
#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "core/alert_list.h"
#include "project/options.h"
#include "project/schema_compare_project.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::test {

struct TTargetRun {
  std::string Script;
  std::vector<std::string> Alerts;
  /// The alerts of the converted source schema (what the conversion could not carry).
  std::vector<std::string> SchemaAlerts;
  std::string Failure;
};

/// Compares Source (loaded through SourceType) with the empty Target of TargetType and scripts
/// every difference; Failure says what went wrong.
inline TTargetRun ScriptAgainstEmpty(std::unique_ptr<TSchema> Source, const std::string& SourceType,
                                     std::unique_ptr<TSchema> Target,
                                     const std::string& TargetType) {
  TTargetRun run;
  TSchemaCompareProject project(nullptr, nullptr);
  project.SetSourceType(SourceType);
  project.SetTargetType(TargetType);
  project.CreateOptions();
  project.Options()->GetScriptOptions()->Comments = "Cross-kind %action%";
  if (!Source) {
    run.Failure = "the source did not load";
    return run;
  }
  project.SetSourceSchema(std::move(Source), false);
  project.SetTargetSchema(std::move(Target), false);
  TCompareEngine compare(&project);
  if (!compare.CompareSchemas()) {
    run.Failure = "compare failed: " + compare.ErrorMsg();
    return run;
  }
  if (TSchema* converted = project.SourceSchema())
    for (int i = 0; i < converted->SchemaAlerts().Count(); ++i)
      run.SchemaAlerts.push_back(converted->SchemaAlerts().Items(i)->Msg);
  TCompareResults& results = *compare.CompareResults();
  for (int i = 0; i < results.ResultGroups().Count(); ++i)
    if (TCompareResultGroup* group = results.Group(i))
      for (TObject* item : group->Results())
        if (auto* result = dynamic_cast<TCompareResult*>(item))
          result->SetSelected(result->Status() != TObjectStatus::osSame);
  TScriptHandler handler(&project, static_cast<TPreferences*>(nullptr));
  TSchemaScriptRun script = BuildSchemaScript(handler);
  run.Script = std::move(script.Script);
  run.Alerts = std::move(script.Alerts);
  run.Failure = std::move(script.Failure);
  return run;
}

/// With ORV_CROSS_KIND_DUMP naming a folder, the script and its alerts are written there as
/// Name, for reading by eye.
inline void DumpRun(const TTargetRun& Run, const std::string& Name) {
  const char* dump = std::getenv("ORV_CROSS_KIND_DUMP");
  if (!dump || !*dump)
    return;
  std::ofstream out(std::filesystem::path(dump) / Name, std::ios::binary);
  out << Run.Script;
  for (const std::string& alert : Run.Alerts)
    out << "-- alert " << alert << "\n";
  for (const std::string& alert : Run.SchemaAlerts)
    out << "-- schema alert " << alert << "\n";
}

} // namespace orv::test
