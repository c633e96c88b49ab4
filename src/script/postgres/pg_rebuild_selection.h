#pragma once
// Whether the selection holds a PostgreSQL table that carries a forced recreate, and the
// rebuild plan of that table when it can be built.

#include "script/postgres/pg_script_plan.h"

#include <memory>
#include <string>

namespace orv {

class TCompareResults;
class TMapList;
class TPostgreSQLSchemaModel;

/// What the rebuild selection found: a selected forced recreate (HasRebuild), whether its
/// plan could be built (CanBuild) and, when not, the message that blocks it.
struct TPostgreSQLTableRebuildSelectionReport {
  bool HasRebuild = false;
  bool CanBuild = false;
  std::string BlockingMessage;
};

namespace PostgreSQL::Adapter {

/// The rebuild plan of the selected forced recreate, or nil; AReport says which.
std::unique_ptr<TPostgreSQLScriptPlan> PrepareSelectedTableRebuild(
    const TPostgreSQLSchemaModel& ASource, const TPostgreSQLSchemaModel& ATarget,
    const TCompareResults& AResults, const TMapList* AMap,
    std::unique_ptr<TPostgreSQLTableRebuildSelectionReport>& AReport);

} // namespace PostgreSQL::Adapter

} // namespace orv
