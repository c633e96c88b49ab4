// The checks that a selection of target-only objects can be dropped without leaving anything
// behind that needs them, the drop order of tables, and the view closure of a column type
// change.

#include "script/postgres/pg_adapter_collectors.h"
#include "script/postgres/pg_plan_order.h"

#include "compare/postgres/pg_schema_mapping.h"
#include "model/postgres/pg_model_column.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_objects.h"
#include "model/postgres/pg_model_routines.h"
#include "model/postgres/pg_model_sequence.h"
#include "model/postgres/pg_model_table.h"
#include "model/postgres/pg_model_type.h"
#include "model/postgres/pg_model_view.h"
#include "model/postgres/pg_schema_model.h"

#include <algorithm>
#include <map>
#include <set>

namespace orv::PostgreSQL::Adapter {

// Case-insensitive substring test. Only A to Z are folded, by adding 32 ('N' is 78 and becomes
// 'n', 110); other bytes are compared as they are.
static bool ContainsText(const std::string& AText, const std::string& APart) {
  auto lower = [](std::string AValue) {
    for (char& c : AValue)
      if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c + 32);
    return AValue;
  };
  return lower(AText).find(lower(APart)) != std::string::npos;
}

// A model may have no view list at all; that counts as having no views.
static bool ModelHasViews(const TPostgreSQLModelLookup& AModel) {
  const TBaseList* views = AModel.Model().GetViews();
  return views && views->Count() > 0;
}

// Finds a planned removal by table display name and constraint name. The result points to the
// entry the list still owns, so the caller can change it in place; null means no such removal is
// planned.
TPostgreSQLConstraintRemoval* FindConstraintRemoval(TChangeList<TPostgreSQLConstraintRemoval>& ARemovals,
                                                    const std::string& ATable, const std::string& AName) {
  for (auto& removal : ARemovals)
    if (removal->Table && removal->Table->DisplayName() == ATable && removal->ConstraintName == AName)
      return removal.get();
  return nullptr;
}

// Refuses the selection if something that stays would still need a dropped table. It first goes
// through the dependency rows, then through partitions and foreign keys, and in the second pass it
// also edits ARemovals, so it must run before the removals are turned into statements.
void ValidateTableDrops(const TPostgreSQLModelLookup& ATarget, const TIdentitySet& ATables,
                        const TIdentitySet& AViews, TChangeList<TPostgreSQLConstraintRemoval>& ARemovals) {
  // With views but no dependency rows there is no way to tell which view reads a dropped table. A
  // model without views may go on.
  if (ModelHasViews(ATarget) && !ATarget.HasDependencies())
    Refuse("PostgreSQL table drops require loaded view dependencies");
  if (ATarget.HasDependencies())
    for (const TDependency* row : ATarget.DependencyRows()) {
      // Rows about a table that stays say nothing about this drop.
      if (!ATables.count(row->ReferencedName))
        continue;
      // A view that reads the table must be selected as well, because the drop does not take it
      // along.
      if (const TPostgreSQLModelView* view = ATarget.FindViewByDisplayName(row->ReferencingName)) {
        if (!AViews.count(view->DisplayName()))
          Refuse(Format("Select dependent view %s before dropping table %s", view->DisplayName(),
                        row->ReferencedName));
        continue;
      }
      // A sequence tied to a column goes with its table. With sales.orders selected, a sequence
      // whose owning table is orders in sales needs no selection of its own.
      if (const TPostgreSQLModelSequence* sequence = ATarget.FindSequenceByDisplayName(row->ReferencingName);
          sequence && sequence->OwnershipKind != "none" &&
          ATables.count(sequence->OwnedTableOwner + "." + sequence->OwnedTableName))
        continue;
      // Both ends are being dropped, so the link disappears with them.
      if (ATables.count(row->ReferencingName))
        continue;
      // What reaches this point is neither a selected view, nor a sequence tied to a dropped
      // table, nor a dropped table, so its fate is unknown and the plan stops.
      Refuse(Format("PostgreSQL table %s has an unsupported dependency from %s", row->ReferencedName,
                    row->ReferencingName));
    }
  for (TObject* item : ATarget.Model().Tables()) {
    auto* table = dynamic_cast<const TPostgreSQLModelTable*>(item);
    if (!table)
      continue;
    const std::string name = table->DisplayName();
    // Built for each table, but it has a meaning only together with IsPartition in the test below.
    const std::string parent = table->PartitionParentSchema + "." + table->PartitionParentName;
    // The server drops partitions together with their parent, so an unselected child would vanish
    // without having been chosen.
    if (table->IsPartition && ATables.count(parent) && !ATables.count(name))
      Refuse(Format("Select partition child %s before dropping parent table %s", name, parent));
    // Only keys that point to a dropped table matter here; a key from a dropped table to one that
    // stays goes with its own table.
    for (TObject* sub : table->ForeignKeys()) {
      auto* key = dynamic_cast<const TPostgreSQLModelForeignKey*>(sub);
      if (!key || !key->RefTable || !ATables.count(key->RefTable->DisplayName()))
        continue;
      // The key is already planned for removal, so it only has to be moved ahead of the table
      // drops. This test comes before the next one, which lets a surviving table keep its place in
      // the plan when its key is being removed.
      if (TPostgreSQLConstraintRemoval* removal = FindConstraintRemoval(ARemovals, name, key->KeyName)) {
        removal->BeforeTableDrops = true;
        continue;
      }
      // The referencing table stays and nothing removes its key, so the drop of the referenced
      // table would fail on the server.
      if (!ATables.count(name))
        Refuse(Format("Remove foreign key %s from %s before dropping table %s", key->KeyName, name,
                      key->RefTable->DisplayName()));
      // Both tables go. Removing the key first means that a cycle, such as a referencing b and b
      // referencing a, does not block either drop; a table that references itself gets a removal
      // too.
      auto removal = std::make_unique<TPostgreSQLConstraintRemoval>();
      removal->Table = table;
      removal->ConstraintName = key->KeyName;
      removal->DependencyOrder = 0;
      removal->BeforeTableDrops = true;
      ARemovals.push_back(std::move(removal));
    }
  }
}

// Fills AOrdered with the deepest partitions first and, within one depth, by name. Earlier
// contents are discarded.
void BuildOrderedTableDrops(const TPostgreSQLModelLookup& ATarget, const TIdentitySet& ATables,
                            std::vector<const TPostgreSQLModelTable*>& AOrdered) {
  AOrdered.clear();
  std::map<const TPostgreSQLModelTable*, int32_t> depth;
  for (const std::string& name : ATables) {
    const TPostgreSQLModelTable* table = ATarget.FindTableByDisplayName(name);
    if (!table)
      Refuse("PostgreSQL target drop plan contains an unknown table");
    AOrdered.push_back(table);
    // The depth is looked up once per table and kept, so the comparator below finds an entry for
    // each table it is given.
    depth[table] = ATarget.PartitionDepth(*table);
  }
  // A table of depth 2 is placed before one of depth 1, hence before its parent. The name decides
  // ties, so the same selection gives the same script.
  std::sort(AOrdered.begin(), AOrdered.end(), [&](const TPostgreSQLModelTable* A, const TPostgreSQLModelTable* B) {
    if (depth[A] != depth[B])
      return depth[A] > depth[B];
    return ScriptPlan::OrdinalLess(A->DisplayName(), B->DisplayName());
  });
}

// A sequence may go when it stands alone, no surviving column default draws from it, and its known
// dependents are dropped too.
void ValidateSequenceDrops(const TPostgreSQLModelLookup& ATarget, const TIdentitySet& ASequences,
                           const TIdentitySet& ATables, const TIdentitySet& AViews) {
  for (const std::string& name : ASequences) {
    const TPostgreSQLModelSequence* sequence = ATarget.FindSequenceByDisplayName(name);
    // A name the target does not know is refused with the same message as a sequence tied to a
    // column.
    if (!sequence || sequence->OwnershipKind != "none")
      Refuse(Format("Only standalone PostgreSQL sequences can be dropped independently: %s", name));
    for (TObject* item : ATarget.Model().Tables()) {
      auto* table = dynamic_cast<const TPostgreSQLModelTable*>(item);
      // A table in the drop set takes its defaults with it, so they cannot block the sequence.
      if (!table || ATables.count(table->DisplayName()))
        continue;
      // The use is found by text: a default like nextval('app.order_id_seq'::regclass) holds both
      // nextval and the name order_id_seq, so it blocks the drop of that sequence.
      for (TObject* sub : table->Columns())
        if (auto* column = dynamic_cast<const TColumn*>(sub);
            column && ContainsText(column->DefaultValue, "nextval") &&
            ContainsText(column->DefaultValue, sequence->GetName()))
          Refuse(Format("Remove the default on %s.%s before dropping sequence %s", table->DisplayName(),
                        column->ColName, sequence->DisplayName()));
    }
  }
  // Missing rows are no reason to refuse here, unlike for tables; the default scan above has
  // already run.
  if (!ATarget.HasDependencies())
    return;
  for (const TDependency* row : ATarget.DependencyRows())
    if (ASequences.count(row->ReferencedName) && !ATables.count(row->ReferencingName) &&
        !AViews.count(row->ReferencingName))
      Refuse(Format("PostgreSQL sequence %s has an unsupported dependency from %s", row->ReferencedName,
                    row->ReferencingName));
}

// Schema and name must both match exactly, so a type of the same name in another schema does not
// count.
static bool UsesType(const TBaseList& AColumns, const TBaseObject& AType) {
  for (TObject* item : AColumns)
    if (auto* column = dynamic_cast<const TPostgreSQLModelColumn*>(item);
        column && column->TypeSchema == AType.GetOwner() && column->TypeName == AType.GetName())
      return true;
  return false;
}

// Checks that no surviving table or view column has one of the types. ALateDrops receives the
// types that are still used by a column the plan itself changes; they must be dropped after that
// change.
void ValidateTypeDrops(const TPostgreSQLModelLookup& ATarget, const std::vector<const TBaseObject*>& ATypes,
                       const TIdentitySet& ATables, const TIdentitySet& AViews,
                       const std::set<const TPostgreSQLModelColumn*>& ALeavingColumns,
                       std::set<const TBaseObject*>& ALateDrops) {
  for (const TBaseObject* type : ATypes) {
    for (TObject* item : ATarget.Model().Tables()) {
      auto* table = dynamic_cast<const TPostgreSQLModelTable*>(item);
      if (!table || ATables.count(table->DisplayName()))
        continue;
      for (TObject* sub : table->Columns()) {
        auto* column = dynamic_cast<const TPostgreSQLModelColumn*>(sub);
        if (!column || column->TypeSchema != type->GetOwner() || column->TypeName != type->GetName())
          continue;
        // A column that the same plan drops or retypes stops using the type before it goes.
        if (ALeavingColumns.count(column)) {
          // The scan goes on after this, since another column of the same type may stay and must
          // still cause a refusal.
          ALateDrops.insert(type);
          continue;
        }
        Refuse(Format("Drop or alter column %s.%s before dropping type %s", table->DisplayName(),
                      column->ColName, type->DisplayName()));
      }
    }
    // Views are compared by their column types, and only those that stay count.
    if (const TBaseList* views = ATarget.Model().GetViews())
      for (TObject* item : *views)
        if (auto* view = dynamic_cast<const TPostgreSQLModelView*>(item);
            view && !AViews.count(view->DisplayName()) && UsesType(view->Columns(), *type))
          Refuse(Format("Drop view %s before dropping type %s", view->DisplayName(), type->DisplayName()));
  }
}

// A schema can go only if the tables, views, sequences, types, functions and procedures in it are
// selected too. Unknown schema names are refused before the contents are looked at.
void ValidateSchemaDrops(const TPostgreSQLModelLookup& ATarget, const TIdentitySet& ASchemas,
                         const TSchemaDropSelection& ASelection) {
  for (const std::string& schema : ASchemas)
    if (!ATarget.FindSchemaByName(schema))
      Refuse(Format("PostgreSQL target drop plan contains an unknown schema: %s", schema));
  const TPostgreSQLSchemaModel& model = ATarget.Model();
  // Shared test for one kind of object: ASelected decides whether an object is covered, and
  // AMessage takes the object's name, then its schema. A null list holds nothing to check.
  auto check = [&](const TBaseList* AList, auto ASelected, const char* AMessage) {
    if (!AList)
      return;
    for (TObject* item : *AList) {
      auto* object = dynamic_cast<const TBaseObject*>(item);
      if (object && ASchemas.count(object->GetOwner()) && !ASelected(*object))
        Refuse(Format(AMessage, object->DisplayName(), object->GetOwner()));
    }
  };
  // The returned test keeps a reference to the set, so the set must outlive it; here both belong
  // to this call.
  auto in_set = [](const TIdentitySet& ASet) {
    return [&ASet](const TBaseObject& AObject) { return ASet.count(AObject.DisplayName()) > 0; };
  };
  // Types and routines are matched by address, so the selection must hold pointers into this same
  // target model.
  auto in_list = [](const std::vector<const TBaseObject*>& AList) {
    return [&AList](const TBaseObject& AObject) {
      return std::find(AList.begin(), AList.end(), &AObject) != AList.end();
    };
  };
  check(&model.Tables(), in_set(ASelection.Tables), "Select table %s before dropping schema %s");
  check(model.GetViews(), in_set(ASelection.Views), "Select view %s before dropping schema %s");
  // A sequence is covered either as a drop of its own or through the table it belongs to.
  check(
      &model.Sequences(),
      [&](const TBaseObject& AObject) {
        return ASelection.StandaloneSequences.count(AObject.DisplayName()) > 0 ||
               ASelection.OwnedSequences.count(AObject.DisplayName()) > 0;
      },
      "Select sequence %s before dropping schema %s");
  check(&model.UDTs(), in_list(ASelection.Types), "Select type %s before dropping schema %s");
  check(&model.Functions(), in_list(ASelection.Routines), "Select function %s before dropping schema %s");
  check(&model.Procedures(), in_list(ASelection.Routines), "Select procedure %s before dropping schema %s");
}

// Refuses when something outside the selection still reads a selected view.
void ValidateDependentViewDrops(const TPostgreSQLModelLookup& AModel, const TIdentitySet& AViews) {
  const TBaseList* views = AModel.Model().GetViews();
  // A single view cannot have another view reading it, so missing rows matter only from the second
  // view on.
  if (views && views->Count() > 1 && !AModel.HasDependencies())
    Refuse("PostgreSQL view drops require loaded view dependencies");
  if (!AModel.HasDependencies())
    return;
  for (const TDependency* row : AModel.DependencyRows()) {
    if (!AViews.count(row->ReferencedName))
      continue;
    const TPostgreSQLModelView* view = AModel.FindViewByDisplayName(row->ReferencingName);
    // A dependent that is not a view gives null here and is refused as well.
    if (!view || !AViews.count(view->DisplayName()))
      Refuse(Format("Select dependent view %s before dropping %s", row->ReferencingName, row->ReferencedName));
  }
}

// Adds to AClosure the views that read the seeds directly or through other views, so they can be
// rebuilt around a column type change.
void ExpandDependentViews(const TPostgreSQLModelLookup* AModel, const TIdentitySet& ASeeds,
                          std::vector<std::string>& AClosure) {
  if (!AModel)
    Refuse("PostgreSQL dependency expansion requires a schema model");
  if (ModelHasViews(*AModel) && !AModel->HasDependencies())
    Refuse("PostgreSQL column type changes require loaded view dependencies");
  if (!AModel->HasDependencies())
    return;
  // Holds the seeds and each view found so far; a row counts once its referenced name is in here.
  TIdentitySet known = ASeeds;
  bool added = true;
  // Passes repeat until one adds nothing. With seed t and the rows "b reads a" and "a reads t",
  // the first pass adds a, the second adds b, and the third ends the loop.
  while (added) {
    added = false;
    for (const TDependency* row : AModel->DependencyRows()) {
      // The search in AClosure keeps a view from being added twice, for instance when it reads two
      // known objects, and so also ends the loop on cyclic rows.
      if (!known.count(row->ReferencedName) ||
          std::find(AClosure.begin(), AClosure.end(), row->ReferencingName) != AClosure.end())
        continue;
      const TPostgreSQLModelView* view = AModel->FindViewByDisplayName(row->ReferencingName);
      // Dependents of another kind, including materialized views and names that are no view, stop
      // the expansion.
      if (!view || view->Materialized || view->RelationKind != "view")
        Refuse(Format("PostgreSQL type change depends on an unsupported view kind: %s", row->ReferencingName));
      // The list is in order of discovery, which is not a drop or create order: if b reads t and
      // a, and the row for t comes first, b may stand before a.
      AClosure.push_back(view->DisplayName());
      known.insert(view->DisplayName());
      added = true;
    }
  }
}

// Rebuilding a view for a type change must not bring in other differences, so each view in the
// closure has to be the same on both sides.
void ValidateDependentViewsUnchanged(const TPostgreSQLModelLookup& ASource,
                                     const TPostgreSQLModelLookup& ATarget,
                                     const std::vector<std::string>& AClosure, const TMapList* AMap) {
  for (const std::string& name : AClosure) {
    const TPostgreSQLModelView* source = ASource.FindViewByDisplayName(name);
    // The closure holds source names; the target view is looked up under its mapped schema.
    const TPostgreSQLModelView* target =
        ATarget.FindViewByDisplayName(SchemaMapping::MapQualifiedName(name, AMap));
    // False for null, so a view missing on either side is refused before its fields are read.
    auto regular = [](const TPostgreSQLModelView* AView) {
      return AView && !AView->Materialized && AView->RelationKind == "view";
    };
    // Definitions are compared without outer whitespace; owner, options and population must match
    // exactly.
    if (!regular(source) || !regular(target) || Trim(source->Definition()) != Trim(target->Definition()) ||
        source->RoleOwner != target->RoleOwner || source->Options != target->Options ||
        source->Populated != target->Populated)
      Refuse(Format("PostgreSQL type change can rebuild only an unchanged regular view: %s", name));
  }
}

} // namespace orv::PostgreSQL::Adapter
