/*
 * Turns the typed plan of a schema comparison into script text and offers that to the rest of the
 * program. BuildCleanScript gets the plan and a rebuild summary from BuildPreviewPlan, and
 * FormatPreviewTransaction renders both behind the fixed header with the statements inside one
 * transaction. BuildPostgreSQLPreviewPlan is the other way in: it checks the project, the
 * preference and the two schemas and returns the plan itself, not text. The script registry
 * reaches BuildCleanScript through the planner that RegisterPostgreSQLScriptPlanner installs.
 */
#include "script/postgres/pg_script_manager_adapter.h"

#include "loader/server.h"

#include "script/script_registry.h"

#include "compare/compare_results.h"
#include "core/line_text.h"
#include "core/preferences.h"
#include "model/postgres/pg_schema_model.h"
#include "project/schema_compare_project.h"

namespace orv::PostgreSQL::ScriptManagerAdapter {

// Built once on first use, so the reference stays valid for later callers. Each output line has to
// begin with two dashes, or the server would run it as SQL, and the text has to end with an empty
// line, because HeaderWithNote cuts off exactly that CR LF.
const std::string& PreviewHeader() {
  static const std::string header =
      "-- SQL Larch clean PostgreSQL preview\r\n"
      "-- Review before execution. Complete explicitly selected blank-source target wipes, creates, "
      "reviewed column rename/add/drop/type/default/nullability, primary/unique constraints, NOT VALID "
      "check and foreign-key additions/replacements, trigger/policy replacements, row-security state, "
      "constraint validation/removal, and non-constraint index additions/replacements/removals and "
      "ordinary-table LOGGED/UNLOGGED changes are supported; these may be combined on a table. "
      "Sequence definition settings (without RESTART), isolated regular-view replacement, "
      "dependency-closed materialized-view rebuilds, and dependency-closed view/table/schema drops, "
      "unreferenced standalone sequence drops, explicitly paired name-only renames, and isolated "
      "owner or materialized population changes are also supported. Additive enum values are "
      "emitted as an isolated reviewed plan and must commit before dependent objects use them. "
      "Domain default, nullability, and CHECK constraint lifecycle changes are supported when the "
      "base type is unchanged. New or replaced validated domain constraints are added NOT VALID "
      "before validation. Composite attributes can be removed, ordinally renamed, changed with "
      "PostgreSQL's native cast rules, or appended; insertion and reordering are rejected. "
      "Unmatched names remain creation/removal changes. Other partial top-level drops remain "
      "unsupported.\r\n"
      "-- SET NOT NULL validates existing rows and rolls back the reviewed transaction if any row is "
      "null.\r\n"
      "-- WITH DATA refreshes recalculate the full materialized view and may hold locks for the "
      "duration of the reviewed transaction.\r\n"
      "-- SET LOGGED/UNLOGGED rewrites the table and its indexes and holds an exclusive lock; it "
      "preserves the logical table rather than using SQL Larch's deferred replacement-table rebuild "
      "path.\r\n"
      "-- A referenced primary/unique constraint can be dropped only after its dependent foreign "
      "keys; PostgreSQL rejects and rolls back unsafe plans.\r\n"
      "-- Column drops lose data. Type changes use PostgreSQL's implicit cast only; no USING "
      "expression or RESTART is invented. Composite attribute drops remove that field from stored "
      "composite values. Unchanged dependent regular views are rebuilt in dependency order.\r\n"
      "\r\n";
  return header;
}

/// The header, with a note (a table rebuild's summary) as one more comment line when given.
static std::string HeaderWithNote(const std::string& ANote) {
  if (ANote.empty())
    return PreviewHeader();
  // The note names objects, whose names may hold line breaks: escaped, it stays one comment.
  const std::string& header = PreviewHeader();
  // Dropping the last two characters removes the empty line but keeps the line break of the last
  // header line. The note then starts on a line of its own, and the empty line is put back after
  // it.
  return header.substr(0, header.size() - 2) + CommentLine(ANote) + "\r\n\r\n";
}

std::string FormatPreview(const TPostgreSQLScriptPlan* APlan, const std::string& ANote) {
  // Refused here because the plan is dereferenced below. A plan without statements is accepted and
  // yields the header alone.
  if (!APlan)
    throw EPostgreSQLScriptManagerAdapter("PostgreSQL preview formatting requires a typed plan");
  return HeaderWithNote(ANote) + APlan->AsSQL();
}

std::string FormatPreviewTransaction(const TPostgreSQLScriptPlan* APlan, const std::string& ANote) {
  const std::string preview = FormatPreview(APlan, ANote);
  // The header is rebuilt with the same note to learn its length, which is where the statements
  // begin. Both calls must get the same ANote, or BEGIN would land inside a comment or a
  // statement.
  const size_t statements = HeaderWithNote(ANote).size();
  // AsSQL ends without a line break, so one is put before COMMIT. An empty plan still gives a
  // BEGIN and COMMIT pair.
  return preview.substr(0, statements) + "BEGIN;\r\n" + preview.substr(statements) + "\r\nCOMMIT;\r\n";
}

std::string BuildCleanScript(const TPostgreSQLSchemaModel* ASource, const TPostgreSQLSchemaModel* ATarget,
                             const TCompareResults* AResults, const TMapList* AMap) {
  // Stays empty unless BuildPreviewPlan writes to it, and an empty note leaves the header
  // unchanged.
  std::string rebuild_summary;
  const std::unique_ptr<TPostgreSQLScriptPlan> plan =
      TPostgreSQLScriptManagerAdapter::BuildPreviewPlan(ASource, ATarget, AResults, AMap, &rebuild_summary);
  return FormatPreviewTransaction(plan.get(), rebuild_summary);
}

std::unique_ptr<TPostgreSQLScriptPlan> BuildPostgreSQLPreviewPlan(const TBaseProject* AProject,
                                                                  const TPreferences* APreferences) {
  // The checks run from project to preference to schemas, and the first that fails gives the
  // message. A null project fails the cast and is refused like one of another kind.
  const auto* project = dynamic_cast<const TSchemaCompareProject*>(AProject);
  if (!project)
    throw EPostgreSQLScriptManagerAdapter("PostgreSQL preview execution requires a schema compare project");
  if (!CleanPostgreSQLSwitchedOn(APreferences))
    throw EPostgreSQLScriptManagerAdapter(
        "Clean PostgreSQL scripting is disabled. Enable the PostgreSQL preview option first.");
  const auto* source = dynamic_cast<const TPostgreSQLSchemaModel*>(project->SourceSchema());
  const auto* target = dynamic_cast<const TPostgreSQLSchemaModel*>(project->TargetSchema());
  if (!source || !target)
    throw EPostgreSQLScriptManagerAdapter(
        "Clean PostgreSQL scripting requires both schemas to use the clean PostgreSQL model.");
  // No summary pointer is passed, so a caller of this path gets the plan without the text on a
  // rebuild's dependants and lost columns.
  return TPostgreSQLScriptManagerAdapter::BuildPreviewPlan(
      source, target, dynamic_cast<const TCompareResults*>(project->CompareResults()), ScriptMapList(project));
}

void RegisterPostgreSQLScriptPlanner() {
  // The lambdas capture nothing, so the registry may keep them as long as it likes.
  TPostgresScriptPlanner planner;
    planner.IsCleanModel = [](const TSchema& ASchema) {
      return dynamic_cast<const TPostgreSQLSchemaModel*>(&ASchema) != nullptr;
    };
    // The map goes along on this path too, so a mapped project's script names the target's schemas.
    planner.BuildCleanScript = [](TSchema& ASource, TSchema& ATarget, TCompareResults* AResults,
                                  const TMapList* AMap) {
      // The casts are by pointer, so a schema of another class arrives as null rather than raising
      // bad_cast.
      return BuildCleanScript(dynamic_cast<const TPostgreSQLSchemaModel*>(&ASource),
                              dynamic_cast<const TPostgreSQLSchemaModel*>(&ATarget), AResults, AMap);
    };
  ScriptRegistry().SetPostgresPlanner(std::move(planner));
}

} // namespace orv::PostgreSQL::ScriptManagerAdapter
