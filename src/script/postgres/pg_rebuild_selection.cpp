// The selected table rebuilds of a comparison: every selected table that carries a forced
// recreate is prepared, their statements joined into one plan, and nothing else may be
// selected besides what the rebuilds cover.

#include "script/postgres/pg_rebuild_selection.h"

#include "script/postgres/pg_adapter_lookup.h"
#include "script/postgres/pg_plan_order.h"
#include "script/postgres/pg_rebuild_preparation.h"

#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "compare/postgres/pg_schema_mapping.h"
#include "model/postgres/pg_model_table.h"

#include <algorithm>

namespace orv {

// An entry is copied as it is unless it needs quotes, so plain lists stay readable. The entries my
// t and a"b give "my t","a""b" with one comma between them.
std::string CommaText(const std::vector<std::string>& AEntries) {
  std::string text;
  for (const std::string& entry : AEntries) {
    if (!text.empty())
      text += ',';
    // The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there,
    // count as 32 or less and force quotes on every accented name.
    const bool quote = std::any_of(entry.begin(), entry.end(), [](char c) {
      return static_cast<unsigned char>(c) <= 32 || c == ',' || c == '"' || c == 127;
    });
    if (!quote) {
      text += entry;
      continue;
    }
    text += '"';
    for (char c : entry)
      text += c == '"' ? std::string("\"\"") : std::string(1, c);
    text += '"';
  }
  return text;
}

std::string TPostgreSQLTableRebuildSelectionReport::SummaryText() const {
  // The order of the tests matters: without a rebuild CanBuild is true and BlockingMessage empty,
  // so HasRebuild has to be asked first.
  if (!HasRebuild)
    return "No PostgreSQL table rebuild is selected.";
  if (!CanBuild)
    return BlockingMessage;
  std::string text = "PostgreSQL table rebuild plan contains " + std::to_string(RootIdentities.size()) +
                     " table(s) and covers " + std::to_string(CoveredIdentities.size()) + " selected object(s)";
  if (!AutoIncludedIdentities.empty())
    text += " and auto-includes " + std::to_string(AutoIncludedIdentities.size()) +
            " required dependency object(s): " + CommaText(AutoIncludedIdentities);
  text += ".";
  // Their data goes with the old table; say so rather than lose it silently.
  if (!UntransferredColumns.empty())
    text += " Target columns without a source column lose their data: " + CommaText(UntransferredColumns) + ".";
  return text;
}

namespace PostgreSQL::Adapter {

namespace {

// Keeps first-seen order and drops duplicates by exact, case-sensitive comparison. The search is
// linear, which suits lists of a few names.
void AddUnique(std::vector<std::string>& AList, const std::string& AValue) {
  if (std::find(AList.begin(), AList.end(), AValue) == AList.end())
    AList.push_back(AValue);
}

} // namespace

std::unique_ptr<TPostgreSQLScriptPlan> PrepareSelectedTableRebuild(
    const TPostgreSQLSchemaModel& ASource, const TPostgreSQLSchemaModel& ATarget, const TCompareResults* AResults,
    const TMapList* AMap, std::unique_ptr<TPostgreSQLTableRebuildSelectionReport>& AReport) {
  // The report is created before any check, so the caller holds one on each return, and also when
  // an exception leaves this function. CanBuild starts false and is set only on the two successful
  // ways out.
  AReport = std::make_unique<TPostgreSQLTableRebuildSelectionReport>();
  TPostgreSQLTableRebuildSelectionReport& report = *AReport;
  if (!AResults) {
    report.BlockingMessage = "PostgreSQL rebuild diagnostics require compare results";
    return nullptr;
  }
  // The selection has to be complete before the first Prepare call, because each preparation
  // compares its dependants with the whole list to find those the user left out.
  std::vector<std::string> selection;
  std::vector<const TCompareResult*> candidates;
  for (TObject* item : AResults->ResultGroups()) {
    auto* group = dynamic_cast<const TCompareResultGroup*>(item);
    if (!group)
      continue;
    for (TObject* sub : group->Results()) {
      auto* result = dynamic_cast<const TCompareResult*>(sub);
      if (!result || !IsResultSelected(*result))
        continue;
      // The source object gives the name when it is a top-level one. An object that exists only in
      // the target is listed under its target name.
      const TBasicObject* object = IsTopLevelPostgreSQLObject(result->Source())   ? result->Source()
                                   : IsTopLevelPostgreSQLObject(result->Target()) ? result->Target()
                                                                                  : nullptr;
      if (object)
        AddUnique(selection, object->DisplayName());
      // Both sides must be tables, which also makes the static_casts and the unguarded Source()
      // calls further down valid.
      if (dynamic_cast<const TPostgreSQLModelTable*>(result->Source()) &&
          dynamic_cast<const TPostgreSQLModelTable*>(result->Target()) && HasForcedTableRecreate(*result))
        candidates.push_back(result);
    }
  }
  // Ordinal order as the plans order names: UTF-16 code units, not UTF-8 bytes.
  std::stable_sort(candidates.begin(), candidates.end(), [AMap](const TCompareResult* A, const TCompareResult* B) {
    // Sorting by mapped source name makes the statement order independent of the order of the
    // result groups. The stable sort leaves candidates with equal names as they were found.
    return ScriptPlan::OrdinalLess(SchemaMapping::MapQualifiedName(A->Source()->DisplayName(), AMap),
                                   SchemaMapping::MapQualifiedName(B->Source()->DisplayName(), AMap));
  });
  report.RebuildCount = static_cast<int32_t>(candidates.size());
  report.HasRebuild = !candidates.empty();
  // Nothing to rebuild is a success without a plan: the caller tells it from a refusal by
  // CanBuild, as both return null.
  if (candidates.empty()) {
    report.CanBuild = true;
    return nullptr;
  }
  auto plan = std::make_unique<TPostgreSQLScriptPlan>();
  for (const TCompareResult* candidate : candidates) {
    const auto* source = static_cast<const TPostgreSQLModelTable*>(candidate->Source());
    const auto* target = static_cast<const TPostgreSQLModelTable*>(candidate->Target());
    // Added before the checks, so after a refusal the last root identity is the table that caused
    // it, while RebuildCount still counts all candidates.
    report.RootIdentities.push_back(source->DisplayName());
    if (report.RootIdentity.empty())
      report.RootIdentity = source->DisplayName();
    if (EffectiveResultStatus(*candidate) != TObjectStatus::osModified) {
      report.BlockingMessage = "PostgreSQL table rebuild requires a modified source and target table";
      return nullptr;
    }
    std::unique_ptr<TPostgreSQLTableRebuildPreparation> preparation;
    try {
      preparation = TPostgreSQLTableRebuildPreparation::Prepare(&ASource, &ATarget, source, target, &selection,
                                                                TTableRebuildReason::trrRequiredStructuralChange,
                                                                AMap, AResults->PermissionsCompared());
    } catch (const EPostgreSQLTableRebuildPreparation& error) {
      // Only this step's own refusals become a blocking message. Errors of the closure, planner,
      // emitter or mapping leave the function as exceptions.
      report.BlockingMessage = error.what();
      return nullptr;
    }
    for (const std::string& identity : preparation->CoveredSelections())
      AddUnique(report.CoveredIdentities, identity);
    for (const std::string& identity : preparation->MissingSelections())
      AddUnique(report.AutoIncludedIdentities, identity);
    for (const std::string& column : preparation->UntransferredColumns())
      AddUnique(report.UntransferredColumns, column);
    const std::unique_ptr<TPostgreSQLScriptPlan> prepared = preparation->DetachPreviewPlan();
    // Add files each statement by phase again, so the statements of several tables may interleave.
    // Within one phase they keep the sorted table order and, per table, their prepared order.
    for (int32_t idx = 0; idx < prepared->Count(); ++idx) {
      const TPostgreSQLScriptStatement& statement = prepared->GetStatement(idx);
      plan->Add(statement.Phase(), statement.RootObjectName(), statement.ObjectName(), statement.SQL());
    }
  }
  // Checked after all preparations, since an object may be covered by a later table. With public.a
  // and public.v selected and only public.a and its sequence covered, public.v is unrelated and
  // the whole plan is refused.
  for (const std::string& identity : selection)
    if (std::find(report.CoveredIdentities.begin(), report.CoveredIdentities.end(), identity) ==
        report.CoveredIdentities.end())
      report.UnrelatedSelectedIdentities.push_back(identity);
  if (!report.UnrelatedSelectedIdentities.empty()) {
    // The table that must be rebuilt is named too: it is the reason the whole plan is refused.
    report.BlockingMessage = Format("PostgreSQL rebuild cannot be combined with unrelated selection %s",
                                    report.UnrelatedSelectedIdentities.front()) +
                             Format("; table %s must be rebuilt in a script of its own", report.RootIdentity);
    return nullptr;
  }
  report.CanBuild = true;
  return plan;
}

} // namespace PostgreSQL::Adapter

} // namespace orv
