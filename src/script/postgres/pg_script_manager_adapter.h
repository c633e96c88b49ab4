#pragma once
// The clean PostgreSQL synchronisation script of a schema comparison: the typed preview plan
// built from two PostgreSQL models, the comparison results with the user's selection and the
// project's name map, its text behind a fixed header, and the script handler's way in.

#include "script/postgres/pg_change_records.h"
#include "script/postgres/pg_script_plan.h"

#include <memory>
#include <string>

namespace orv {

class TBaseProject;
class TCompareResults;
class TMapList;
class TPostgreSQLSchemaModel;
class TPreferences;

class TPostgreSQLScriptManagerAdapter {
public:
  /// The plan of the selected changes, owned by the caller. Throws
  /// EPostgreSQLScriptManagerAdapter naming the object and the reason for every change it
  /// cannot script in place; lets the statement builders', quoting, plan and mapping errors
  /// through. Nothing is returned and nothing is changed on any error. AMap may be nil.
  static std::unique_ptr<TPostgreSQLScriptPlan> BuildPreviewPlan(const TPostgreSQLSchemaModel* ASource,
                                                                 const TPostgreSQLSchemaModel* ATarget,
                                                                 const TCompareResults* AResults,
                                                                 const TMapList* AMap,
                                                                 std::string* ARebuildSummary = nullptr);
};

namespace PostgreSQL::ScriptManagerAdapter {

/// The header lines, each ending in CR LF, and the empty line after them.
const std::string& PreviewHeader();
/// The header followed by the plan's statements; throws for a nil plan.
std::string FormatPreview(const TPostgreSQLScriptPlan* APlan, const std::string& ANote = std::string());
/// The saved script: the header, then the plan's statements in one transaction of the script's
/// own (BEGIN ... COMMIT), so that a plain client runs it whole or not at all and a rebuild's
/// LOCK TABLE finds the transaction it needs; ANote as in FormatPreview.
std::string FormatPreviewTransaction(const TPostgreSQLScriptPlan* APlan,
                                     const std::string& ANote = std::string());
/// The script handler's clean script: BuildPreviewPlan, then FormatPreviewTransaction; a table
/// rebuild's summary (the dependants it takes along unselected, the columns whose data it
/// loses) follows the header as one comment line.
std::string BuildCleanScript(const TPostgreSQLSchemaModel* ASource, const TPostgreSQLSchemaModel* ATarget,
                             const TCompareResults* AResults, const TMapList* AMap);
/// The script handler's preview of a project: refuses a project that is no schema comparison,
/// preferences without the clean PostgreSQL option, and schemas that are not both clean
/// PostgreSQL models, each with EPostgreSQLScriptManagerAdapter.
std::unique_ptr<TPostgreSQLScriptPlan> BuildPostgreSQLPreviewPlan(const TBaseProject* AProject,
                                                                  const TPreferences* APreferences);
/// Installs the clean PostgreSQL planner into the script registry (idempotent).
void RegisterPostgreSQLScriptPlanner();

} // namespace PostgreSQL::ScriptManagerAdapter

} // namespace orv
