/*
 * Matches a table of the source model with its counterpart in the target model and prepares the
 * whole rebuild: plan, dependency actions, SQL and a preview script. Prepare first establishes
 * that both models show the same dependants and the same edges between them, then turns each
 * dependant and each inbound foreign key into a drop and restore pair, and only then builds the
 * plan and emits the statements. Target objects supply the drop side, source objects the restore
 * side. Source names have to pass through AMap before they are compared with target names. A
 * mismatch throws, so a result is either whole or absent.
 */
#include "script/postgres/pg_rebuild_preparation.h"

#include "script/postgres/pg_adapter_lookup.h"
#include "script/postgres/pg_ddl_builders.h"
#include "script/postgres/pg_rebuild_casts.h"
#include "script/postgres/pg_rebuild_planner.h"
#include "script/postgres/pg_view_restore.h"

#include "compare/postgres/pg_schema_mapping.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include <algorithm>
#include <set>

namespace orv {

namespace DDL = PostgreSQL::DDL;
using PostgreSQL::Adapter::Format;
using PostgreSQL::Adapter::TPostgreSQLModelLookup;
using PostgreSQL::Adapter::Trim;
namespace Mapping = PostgreSQL::SchemaMapping;

namespace {

// Being noreturn, it lets the callers go on without a return statement and use the pointers they
// have just checked.
[[noreturn]] void Refuse(const std::string& AMessage) { throw EPostgreSQLTableRebuildPreparation(AMessage); }

bool Contains(const std::vector<std::string>& AList, const std::string& AValue) {
  return std::find(AList.begin(), AList.end(), AValue) != AList.end();
}

/// The edges "referenced U+0001 referencing" inside the closure of ARoot.
std::set<std::string> ClosureEdges(const TPostgreSQLSchemaModel& AModel, const std::string& ARoot,
                                   const std::vector<std::string>& AClosure) {
  // An empty set would be the wrong answer here: two graphs that were never loaded would compare
  // as equal.
  if (!AModel.ViewDependenciesLoaded)
    Refuse("PostgreSQL rebuild dependency graph is not loaded");
  std::set<std::string> edges;
  for (TObject* item : AModel.ComplexDependencyList()) {
    auto* row = dynamic_cast<const TDependency*>(item);
    if (!row)
      Refuse("PostgreSQL rebuild dependency graph contains an unexpected object");
    if (row->Ignore || row->DependType != TDepType::dtStd)
      continue;
    // Keeps rows whose referenced side is the root or a member. A row whose dependant is the root
    // itself makes no edge, as the root is never a member of its own closure. Repeated rows
    // collapse in the set, so the two models may differ in how often they list a dependency.
    if (row->ReferencedName != ARoot && !Contains(AClosure, row->ReferencedName))
      continue;
    if (Contains(AClosure, row->ReferencingName))
      edges.insert(row->ReferencedName + '\x01' + row->ReferencingName);
  }
  return edges;
}

// Only the source side is mapped, because the target's names are already the ones to match. A null
// on either side counts as different, which lets Prepare pass the result of a failed key search
// straight in. The caller pairs the referencing tables, so their names are not compared here.
bool SameInboundKey(const TPostgreSQLModelForeignKey* ASource, const TPostgreSQLModelForeignKey* ATarget,
                    const TMapList* AMap) {
  return ASource && ATarget && ASource->KeyName == ATarget->KeyName &&
         Mapping::MapQualifiedName(ASource->RefTableOwner, AMap) == ATarget->RefTableOwner &&
         ASource->RefTableName == ATarget->RefTableName &&
         Trim(Mapping::MapDefinitionSchemas(ASource->Definition, AMap)) == Trim(ATarget->Definition) &&
         ASource->Deferrable == ATarget->Deferrable && ASource->InitiallyDeferred == ATarget->InitiallyDeferred &&
         ASource->Validated == ATarget->Validated && ASource->MatchKind == ATarget->MatchKind;
}

// The copy's INSERT ... SELECT converts a column only by the server's implicit and assignment
// casts: a type change without one would be refused by the server at the copy, after the
// script has begun. It is refused here instead, with its reason.
void RefuseCastlessCopies(const TTableRebuildPlan& APlan, const TPostgreSQLModelTable& ASource,
                          const TPostgreSQLModelTable& ATarget, const TPostgreSQLSchemaModel* ASourceModel,
                          const TPostgreSQLSchemaModel* ATargetModel, const TMapList* AMap) {
  namespace TR = PostgreSQL::TableRebuild;
  // Transfers speak in terms of the copy, the models in terms of the comparison, so the names
  // cross over: the transfer's source column belongs to ATarget, the old table, and its target
  // column to ASource, the new definition.
  for (int32_t idx = 0; idx < APlan.GetTransferCount(); ++idx) {
    const TTableRebuildColumnTransfer& transfer = APlan.GetTransfer(idx);
    const TPostgreSQLModelColumn* old_column = TR::FindColumnByName(ATarget, transfer.SourceName());
    const TPostgreSQLModelColumn* new_column = TR::FindColumnByName(ASource, transfer.TargetName());
    if (!old_column || !new_column)
      continue;
    // The built-in types live in pg_catalog in every database, so that schema is exempt from
    // mapping. Other schemas are mapped to make both sides comparable: if app maps to live, an
    // unchanged type app.mood must be seen as live.mood, or it would look like a different type.
    const std::string new_schema = new_column->TypeSchema == "pg_catalog"
                                       ? new_column->TypeSchema
                                       : Mapping::MapQualifiedName(new_column->TypeSchema, AMap);
    // The argument order is old type, then new type, since casts have a direction; the models
    // follow the same order, target before source.
    if (TR::HasCopyCast({old_column->TypeSchema, old_column->TypeName}, {new_schema, new_column->TypeName},
                        ATargetModel, ASourceModel))
      continue;
    Refuse(Format("PostgreSQL table rebuild cannot copy %s.%s ", ATarget.DisplayName(), old_column->ColName) +
           Format("from %s to %s: no implicit or assignment cast leads from the old type to the new",
                  old_column->GetDataType(), new_column->GetDataType()));
  }
}

} // namespace

// Keeps the order of first insertion; the comparison is exact, case included.
void TPostgreSQLTableRebuildPreparation::AddUnique(std::vector<std::string>& AList, const std::string& AValue) {
  if (!Contains(AList, AValue))
    AList.push_back(AValue);
}

// ATargetTable must be the very object held by ATargetModel, because the search for inbound keys
// recognises the table by its address. Besides this class's own refusals, exceptions of the
// closure and planner functions pass through uncaught.
std::unique_ptr<TPostgreSQLTableRebuildPreparation> TPostgreSQLTableRebuildPreparation::Prepare(
    const TPostgreSQLSchemaModel* ASourceModel, const TPostgreSQLSchemaModel* ATargetModel,
    const TPostgreSQLModelTable* ASourceTable, const TPostgreSQLModelTable* ATargetTable,
    const std::vector<std::string>* ASelected, TTableRebuildReason AReason, const TMapList* AMap,
    bool AGrantsFromSource) {
  if (!ASourceModel || !ATargetModel || !ASourceTable || !ATargetTable)
    Refuse("PostgreSQL rebuild preparation requires source and target models and tables");
  // Names have to agree exactly here, which is stricter than the planner's later comparison
  // without regard to case.
  if (Mapping::MapQualifiedName(ASourceTable->GetOwner(), AMap) != ATargetTable->GetOwner() ||
      ASourceTable->GetName() != ATargetTable->GetName())
    Refuse("PostgreSQL rebuild preparation cannot match the source and target tables");
  // The copy takes the columns the model has: a column the load left out would be lost.
  if (!ATargetTable->LeftOutColumns.empty())
    Refuse(Format("PostgreSQL table rebuild of %s would lose the values of its column(s) %s, whose type, "
                  "identity or generated kind this program does not know",
                  ATargetTable->DisplayName(), ATargetTable->LeftOutColumns));
  // Takes a source name to its target name: if app maps to live, the source's app.v1 is looked for
  // as live.v1. Names taken from the target model are not passed through it.
  auto map = [AMap](const std::string& AName) { return Mapping::MapQualifiedName(AName, AMap); };
  std::unique_ptr<TPostgreSQLTableRebuildPreparation> result(new TPostgreSQLTableRebuildPreparation());
  const std::string source_name = ASourceTable->DisplayName();
  // Selections that this rebuild takes care of. Besides the table they include the identity
  // sequences owned by it in either model, each under its own model's name; when both names are
  // equal, AddUnique keeps one entry.
  result->AddUnique(result->FCoveredSelections, source_name);
  for (const auto& [model, table] : {std::pair{ASourceModel, ASourceTable}, std::pair{ATargetModel, ATargetTable}})
    for (TObject* item : model->Sequences())
      if (auto* sequence = dynamic_cast<const TPostgreSQLModelSequence*>(item);
          sequence && sequence->OwnershipKind == "identity" && sequence->OwnedTableOwner == table->GetOwner() &&
          sequence->OwnedTableName == table->GetName())
        result->AddUnique(result->FCoveredSelections, sequence->DisplayName());

  std::vector<std::string> source_closure, source_auto, target_closure, target_auto;
  bool source_complete = false, target_complete = false;
  PostgreSQL::TableRebuild::CaptureRebuildClosure(ASourceModel, source_name, ASelected, &source_closure,
                                                  &source_auto, source_complete);
  // The selection holds source names, so none is passed for the target side.
  PostgreSQL::TableRebuild::CaptureRebuildClosure(ATargetModel, ATargetTable->DisplayName(), nullptr,
                                                  &target_closure, &target_auto, target_complete);
  // Past this point both closures are known to be complete and in a usable creation order, which
  // is what the true flag given to BuildTableRebuildPlan further down rests on.
  if (!source_complete || !target_complete)
    Refuse(Format("PostgreSQL rebuild dependency capture is incomplete for %s", source_name));
  // Neither list holds duplicates, so equal sizes together with every mapped source entry being
  // found mean equal sets, provided the map keeps distinct names distinct. The size test alone
  // catches a dependant that exists only in the target.
  if (source_closure.size() != target_closure.size())
    Refuse(Format("PostgreSQL source and target rebuild dependency closures differ for %s", source_name));
  for (const std::string& entry : source_closure)
    if (!Contains(target_closure, map(entry)))
      Refuse(Format("PostgreSQL source and target rebuild dependency closures differ at %s", entry));
  // Equal members may still be wired differently, for example v2 reading v1 in one model and the
  // table in the other, so the edges are compared too.
  std::set<std::string> source_edges;
  for (const std::string& edge : ClosureEdges(*ASourceModel, source_name, source_closure)) {
    // The map takes one name at a time, so each edge is split at the separator, mapped in halves
    // and joined again.
    const size_t split = edge.find('\x01');
    source_edges.insert(map(edge.substr(0, split)) + '\x01' + map(edge.substr(split + 1)));
  }
  if (source_edges != ClosureEdges(*ATargetModel, map(source_name), target_closure))
    Refuse(Format("PostgreSQL source and target rebuild dependency edges differ for %s", source_name));

  const TPostgreSQLModelLookup source(*ASourceModel), target(*ATargetModel);
  // With a nil ASelected nothing is selected, so every dependant and inbound key ends up in
  // FMissingSelections.
  auto selected = [ASelected](const std::string& AIdentity) { return ASelected && Contains(*ASelected, AIdentity); };
  // Follows the closure, so actions are stored in creation order: restoring works from front to
  // back, while dropping needs the reverse. For each entry views are tried first, then functions,
  // then procedures, and a find in just one model is refused, which also covers an object that
  // changed its kind.
  for (const std::string& entry : source_closure) {
    result->AddUnique(result->FCoveredSelections, entry);
    if (!selected(entry))
      result->AddUnique(result->FMissingSelections, entry);
    const std::string mapped = map(entry);
    const TPostgreSQLModelView* source_view = source.FindViewByDisplayName(entry);
    const TPostgreSQLModelView* target_view = target.FindViewByDisplayName(mapped);
    if (source_view || target_view) {
      if (!source_view || !target_view)
        Refuse(Format("PostgreSQL rebuild view is not present in both models: %s", entry));
      // The drop is written from the target's view, the one that exists now, and the restore from
      // the source's. Without a cascade the server rejects the drop if something still depends on
      // the view, instead of silently removing that as well.
      result->FActions.push_back(std::make_unique<TPostgreSQLTableRebuildDependencyAction>(
          entry, DDL::DropViewSQL(target_view, TPostgreSQLCascade::pgcNoCascade),
          PostgreSQL::Restore::ViewRestoreSQL(*source_view, *ASourceModel)));
      continue;
    }
    const TPostgreSQLModelFunction* source_function = source.FindFunctionByDisplayName(entry);
    const TPostgreSQLModelFunction* target_function = target.FindFunctionByDisplayName(mapped);
    if (source_function || target_function) {
      if (!source_function || !target_function)
        Refuse(Format("PostgreSQL rebuild function is not present in both models: %s", entry));
      result->FActions.push_back(std::make_unique<TPostgreSQLTableRebuildDependencyAction>(
          entry, DDL::DropFunctionSQL(target_function, TPostgreSQLCascade::pgcNoCascade),
          PostgreSQL::Restore::FunctionRestoreSQL(*source_function)));
      continue;
    }
    const TPostgreSQLModelProcedure* source_procedure = source.FindProcedureByDisplayName(entry);
    const TPostgreSQLModelProcedure* target_procedure = target.FindProcedureByDisplayName(mapped);
    // Tables, sequences and user types can enter a closure too, as ModelHoldsIdentity accepts
    // them, but there is no drop and restore pair for them, so the rebuild stops here.
    if (!source_procedure && !target_procedure)
      Refuse(Format("PostgreSQL rebuild dependency has no reviewed lifecycle: %s", entry));
    if (!source_procedure || !target_procedure)
      Refuse(Format("PostgreSQL rebuild procedure is not present in both models: %s", entry));
    result->FActions.push_back(std::make_unique<TPostgreSQLTableRebuildDependencyAction>(
        entry, DDL::DropProcedureSQL(target_procedure, TPostgreSQLCascade::pgcNoCascade),
        PostgreSQL::Restore::ProcedureRestoreSQL(*source_procedure)));
  }

  // Other tables' keys into the table go before the swap and come back after it.
  for (TObject* item : ATargetModel->Tables()) {
    // The target model decides which keys matter, since only constraints that exist now can block
    // dropping the old table. The table's own keys, including those that point back to itself, are
    // not inbound and are skipped.
    auto* other = dynamic_cast<const TPostgreSQLModelTable*>(item);
    if (!other || other == ATargetTable)
      continue;
    for (TObject* sub : other->ForeignKeys()) {
      auto* key = dynamic_cast<const TPostgreSQLModelForeignKey*>(sub);
      if (!key || key->RefTableOwner != ATargetTable->GetOwner() || key->RefTableName != ATargetTable->GetName())
        continue;
      // The key is put back on the source model's version of the referencing table, so that table
      // has to be found by its mapped name; without it the key would be dropped with no way to
      // restore it.
      const TPostgreSQLModelTable* referencing = nullptr;
      for (TObject* candidate : ASourceModel->Tables())
        if (auto* table = dynamic_cast<const TPostgreSQLModelTable*>(candidate);
            table && map(table->DisplayName()) == other->DisplayName()) {
          referencing = table;
          break;
        }
      if (!referencing)
        Refuse(Format("Inbound foreign-key table is not present in the source model: %s", other->DisplayName()));
      const TPostgreSQLModelForeignKey* source_key = nullptr;
      for (TObject* candidate : referencing->ForeignKeys())
        if (auto* k = dynamic_cast<const TPostgreSQLModelForeignKey*>(candidate); k && k->KeyName == key->KeyName) {
          source_key = k;
          break;
        }
      // Also refuses a key that the source lacks, as source_key is then still null. A changed key
      // is not altered along the way: the rebuild restores exactly what it took down.
      if (!SameInboundKey(source_key, key, AMap))
        Refuse(Format("Inbound foreign key must be unchanged for table rebuild: %s.%s", other->DisplayName(),
                      key->KeyName));
      // Keys have no display name of their own, so one is put together from the source table and
      // the key, as in app.lines.foreign-key.fk_order. A selection has to use this same form to
      // count as selected.
      const std::string identity = referencing->DisplayName() + ".foreign-key." + key->KeyName;
      // Keys join the list only now, after the closures have been compared and walked, because the
      // target closure has no such entries. From here the list serves as the plan's dependencies,
      // with the keys behind the objects.
      source_closure.push_back(identity);
      result->AddUnique(result->FCoveredSelections, identity);
      if (!selected(identity))
        result->AddUnique(result->FMissingSelections, identity);
      result->FActions.push_back(std::make_unique<TPostgreSQLTableRebuildDependencyAction>(
          identity, DDL::DropConstraintSQL(other, key->KeyName, TPostgreSQLCascade::pgcNoCascade),
          DDL::AddForeignKeySQL(referencing, source_key, TPostgreSQLValidation::pgvValidate)));
    }
  }

  // The checks on table kind, persistence and partitions happen in this call, so an unsuitable
  // table is refused only after its dependants have been matched.
  result->FPlan = PostgreSQL::TableRebuild::BuildTableRebuildPlan(ASourceTable, ATargetTable, AReason,
                                                                  &source_closure, /*AClosureComplete=*/true);
  // Needs the plan's transfers, and comes before the SQL is emitted so that a refused type change
  // leaves no statements behind.
  RefuseCastlessCopies(*result->FPlan, *ASourceTable, *ATargetTable, ASourceModel, ATargetModel, AMap);
  // The table name is put in front so that the entries stay clear outside this plan; they name
  // columns of the old table.
  for (const std::string& column : result->FPlan->UntransferredColumns())
    result->FUntransferredColumns.push_back(ATargetTable->DisplayName() + "." + column);
  // Both the plan and the complete action list, keys included, have to be ready before this call.
  result->FSQL = PostgreSQL::TableRebuild::EmitTableRebuildSQL(ASourceTable, ATargetTable, result->FPlan.get(),
                                                               &result->FActions, ASourceModel, ATargetModel,
                                                               AGrantsFromSource);
  // The preview holds the statements with mapped schemas, while FSQL keeps them as emitted. All
  // get the same phase, and their names count from 1, so index 0 of live.orders becomes
  // live.orders.rebuild.1.
  result->FPreviewPlan = std::make_unique<TPostgreSQLScriptPlan>();
  const std::string root = map(source_name);
  for (int32_t idx = 0; idx < result->FSQL->Count(); ++idx)
    result->FPreviewPlan->Add(TPostgreSQLScriptPhase::pgspReviewedScript, root,
                              root + ".rebuild." + std::to_string(idx + 1),
                              Mapping::MapDefinitionSchemasQuoted(result->FSQL->GetStatement(idx), AMap));
  return result;
}

} // namespace orv
