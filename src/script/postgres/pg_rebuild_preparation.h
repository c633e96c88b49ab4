#pragma once
// The rebuild of one PostgreSQL table from a comparison, prepared: source and target tables
// matched, the dependants captured in both models and required to agree, their drop and
// restore texts, the inbound foreign keys of other tables, the plan, its statements and the
// preview plan that carries them.

#include "script/postgres/pg_rebuild_emitter.h"
#include "script/postgres/pg_script_plan.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

class TMapList;

class EPostgreSQLTableRebuildPreparation : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TPostgreSQLTableRebuildPreparation {
public:
  /// A fully prepared rebuild of ATargetTable into ASourceTable; ASelected (may be nil) are
  /// the identities the user selected. Throws EPostgreSQLTableRebuildPreparation for the
  /// refusals of this step and lets the closure, planner, emitter, builder and mapping errors
  /// through; nothing is returned on any error. AGrantsFromSource as the emitter takes it.
  static std::unique_ptr<TPostgreSQLTableRebuildPreparation>
  Prepare(const TPostgreSQLSchemaModel* ASourceModel, const TPostgreSQLSchemaModel* ATargetModel,
          const TPostgreSQLModelTable* ASourceTable, const TPostgreSQLModelTable* ATargetTable,
          const std::vector<std::string>* ASelected, TTableRebuildReason AReason, const TMapList* AMap,
          bool AGrantsFromSource = true);

  const TRebuildActions& Actions() const { return FActions; }
  /// The table, its identity sequences, the dependants and the inbound foreign keys.
  const std::vector<std::string>& CoveredSelections() const { return FCoveredSelections; }
  /// The covered dependants and inbound foreign keys the user did not select.
  const std::vector<std::string>& MissingSelections() const { return FMissingSelections; }
  /// "table.column" of the target columns whose data no source column receives.
  const std::vector<std::string>& UntransferredColumns() const { return FUntransferredColumns; }
  const TTableRebuildPlan* Plan() const { return FPlan.get(); }
  const TPostgreSQLTableRebuildSQL* SQL() const { return FSQL.get(); }
  const TPostgreSQLScriptPlan* PreviewPlan() const { return FPreviewPlan.get(); }
  /// Hands the preview plan over; a second call gives nil.
  std::unique_ptr<TPostgreSQLScriptPlan> DetachPreviewPlan() { return std::move(FPreviewPlan); }

private:
  TPostgreSQLTableRebuildPreparation() = default;
  void AddUnique(std::vector<std::string>& AList, const std::string& AValue);

  TRebuildActions FActions;
  std::vector<std::string> FCoveredSelections;
  std::vector<std::string> FMissingSelections;
  std::vector<std::string> FUntransferredColumns;
  std::unique_ptr<TTableRebuildPlan> FPlan;
  std::unique_ptr<TPostgreSQLScriptPlan> FPreviewPlan;
  std::unique_ptr<TPostgreSQLTableRebuildSQL> FSQL;
};

} // namespace orv
