// Stand-in for the table rebuild selection until the rebuild through a replacement table
// exists: it reports that no rebuild is selected, so a forced recreate reaches the in-place
// table check, which refuses it.

#include "script/postgres/pg_rebuild_selection.h"

namespace orv::PostgreSQL::Adapter {

std::unique_ptr<TPostgreSQLScriptPlan> PrepareSelectedTableRebuild(
    const TPostgreSQLSchemaModel&, const TPostgreSQLSchemaModel&, const TCompareResults&,
    const TMapList*, std::unique_ptr<TPostgreSQLTableRebuildSelectionReport>& AReport) {
  AReport = std::make_unique<TPostgreSQLTableRebuildSelectionReport>();
  return nullptr;
}

} // namespace orv::PostgreSQL::Adapter
