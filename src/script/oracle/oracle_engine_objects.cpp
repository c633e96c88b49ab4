// Changed Oracle objects other than tables: the general rule (sub-items, definition changes,
// owner changes), functions, database triggers, object types with the columns and code that
// use them, users, tablespaces and schemas.

#include "script/oracle/oracle_make_script_engine.h"

#include "script/compare_links.h"
#include "script/oracle/oracle_type_alter.h"

#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/catalog.h"
#include "model/column.h"
#include "model/extended_property.h"
#include "model/index.h"
#include "model/oracle/oracle_definitions.h"
#include "model/oracle/oracle_security.h"
#include "model/permission.h"
#include "model/role.h"
#include "model/routines.h"
#include "model/schema.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/udt.h"
#include "model/view.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>
#include <vector>

namespace orv {

using D = TDescription;
using S = TObjectStatus;

namespace {

// A null Object gives false, as dynamic_cast of a null pointer yields null, so callers may pass a
// side of the comparison that has no object.
bool IsOracleView(const TBasicObject* Object) {
  return dynamic_cast<const TOracleView*>(Object) != nullptr;
}

/// Whether the column is declared with the type: linked to it, or naming its owner and name
/// (a load that did not keep the links).
bool UsesType(const TColumn& Column, const TUDT& Type) {
  // A link settles the question by identity alone, and names are not consulted. A column must
  // therefore be tested against the type of its own side: a target column linked to the target
  // type does not match the source type, even when both have the same name.
  if (Column.UDT)
    return Column.UDT == &Type;
  // The test for an empty owner keeps out columns that merely share a name with the type. If
  // column and type both had an empty owner and the name ADDRESS, the two equalities would hold,
  // yet the answer is still false.
  return !Column.UDTOwner.empty() && Column.UDTOwner == Type.GetOwner() &&
         Column.GetDataType() == Type.GetName();
}

// Returns the first column whose name matches, as a pointer into the table's own list, or null
// when there is none. List entries that are not TColumn are passed over.
TColumn* FindColumnNamed(const TBaseTable& Table, const std::string& Name) {
  for (TObject* c : Table.Columns())
    if (auto* column = dynamic_cast<TColumn*>(c); column && SameText(column->ColName, Name))
      return column;
  return nullptr;
}

} // namespace

// Lists the target columns declared with the type that will still exist after the script: their
// table has a source counterpart and is kept, and that counterpart has a column of the same name.
// The source column's type is not looked at, so a column that moves to another type still counts.
// The pairs hold target objects, with the column first.
std::vector<std::pair<TColumn*, TBaseTable*>>
TOracle_MakeScriptEngine::KeptColumnsUsing(const TUDT& Type) {
  std::vector<std::pair<TColumn*, TBaseTable*>> kept;
  // Without a target schema the list is empty, which ScriptModifiedUDT takes to mean that no
  // column data is at stake.
  if (!FTargetSchema)
    return kept;
  for (TObject* t : FTargetSchema->Tables()) {
    auto* table = dynamic_cast<TBaseTable*>(t);
    if (!table)
      continue;
    for (TObject* c : table->Columns()) {
      auto* column = dynamic_cast<TColumn*>(c);
      if (!column || !UsesType(*column, Type))
        continue;
      auto* source_table = dynamic_cast<TBaseTable*>(LocateSrcTable(table));
      if (source_table && IsKeptInTarget(source_table, TObjectType::otTable, false) &&
          FindColumnNamed(*source_table, column->ColName))
        kept.emplace_back(column, table);
    }
  }
  return kept;
}

// Works from the most specific difference to the most general: forced replacement, sub-items,
// definition, other changed properties, and last sub-property differences such as the owner. The
// definition step runs even if sub-items were scripted, while the steps after it run only if
// nothing has been scripted yet. The result tells the caller whether the change was dealt with.
bool TOracle_MakeScriptEngine::ScriptModifiedObject(TCompareResult& Result, bool Forced) {
  if (!FScripter)
    return false;
  TBasicObject* source = SourceOf(Result);
  TBasicObject* target = TargetOf(Result);
  auto* source_object = dynamic_cast<TBaseObject*>(source);
  auto* target_object = dynamic_cast<TBaseObject*>(target);
  // NewScript takes a drop action and then a create action. Here the drop slot is tdNone, so the
  // object is replaced by the single given action without a separate drop.
  const auto replace_item = [&](D Action) {
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone, Action, false);
  };
  // Both sides must be materialized views. If only one is, the object follows the general path.
  const bool materialized = dynamic_cast<TOracleMaterializedView*>(source) &&
                            dynamic_cast<TOracleMaterializedView*>(target);
  // There is no CREATE OR REPLACE MATERIALIZED VIEW, and ALTER cannot change the query: the
  // view is dropped and built again, with the views, after its base tables are altered, as the
  // query may read new columns.
  const auto rebuild_materialized = [&] {
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdDropMaterialView, D::tdCreateView,
                         false);
  };
  // A forced run returns before the sub-results are visited, so the object is scripted once as a
  // whole and its items get no scripts of their own here.
  if (Forced) {
    if (materialized)
      rebuild_materialized();
    else
      replace_item(D::tdCreateObject);
    return true;
  }
  bool scripted = false;
  // A return inside the callback ends only the current sub-result. This flag turns the remaining
  // calls into no-ops and makes the method return right after the walk.
  bool stop = false;
  ForEachSubResult(Result, [&](TCompareResult& Sub) {
    if (stop)
      return;
    TBasicObject* sub_source = SourceOf(Sub);
    TBasicObject* sub_target = TargetOf(Sub);
    // The kind is read from whichever side has the item, the source first, so an index present
    // only in the target is recognised as well.
    const bool view_index =
        dynamic_cast<TIndex*>(sub_source ? sub_source : sub_target) && IsOracleView(source);
    switch (Sub.Status()) {
    // Statuses are seen from the target: osAdded is an item that only the target has, so it is
    // dropped, and osDeleted is one that only the source has, so it is created. Swapping the two
    // would reverse the script.
    case S::osAdded: {
      if (!sub_target)
        return;
      // The order of the tests matters. A permission on a function matches the permission test
      // first and gets tdDropPerm, and never reaches the function branch further down. An action
      // left at tdNone means that the item has no drop of its own.
      D action = D::tdNone;
      if (dynamic_cast<TTrigger*>(sub_target) && IsOracleView(target))
        action = D::tdDropViewTrigger;
      else if (dynamic_cast<TExtendedProperty*>(sub_target))
        action = D::tdDropProperty;
      else if (dynamic_cast<TPermission*>(sub_target))
        action = D::tdDropPerm;
      else if (view_index)
        action = static_cast<TIndex*>(sub_target)->IsClustered ? D::tdDropViewIndex
                                                                : D::tdDropViewSecIndex;
      else if (dynamic_cast<TOracleUDT*>(source)) {
        ScriptModifiedUDT(Result, false);
        return;
      } else if (dynamic_cast<TUserFunction*>(source)) {
        RecreateDependentColumnExpressions(dynamic_cast<TBaseObject*>(sub_target));
        action = D::tdDropObjectItem;
      }
      if (action != D::tdNone) {
        FScripter->NewDropScript(sub_target, target_object, action);
        // An extra item of a package, package body or procedure is removed by creating the whole
        // object again from the source, which lacks the item.
        scripted = true;
      } else if (dynamic_cast<TOraclePackage*>(source) ||
                 dynamic_cast<TOraclePackageBody*>(source) ||
                 dynamic_cast<TStoredProcedure*>(source)) {
        FScripter->NewScript(source, source_object, target, target_object, D::tdNone,
                             dynamic_cast<TOraclePackage*>(source)       ? D::tdCreatePackage
                             : dynamic_cast<TOraclePackageBody*>(source) ? D::tdCreatePackBody
                                                                         : D::tdCreateObject,
                             false);
        scripted = true;
      }
      return;
    }
    case S::osDeleted: {
      if (!sub_source)
        return;
      // Unlike the drop case, the default here is a real action, so an item of a kind not tested
      // below is still created as a plain object item.
      D action = D::tdCreateObjectItem;
      if (dynamic_cast<TTrigger*>(sub_source) && IsOracleView(source))
        action = D::tdCreateViewTrigger;
      else if (dynamic_cast<TExtendedProperty*>(sub_source))
        action = D::tdCreateExtProp;
      else if (dynamic_cast<TPermission*>(sub_source))
        action = D::tdCreatePerm;
      else if (view_index)
        action = static_cast<TIndex*>(sub_source)->IsClustered ? D::tdCreateViewIndex
                                                                : D::tdCreateSecViewIndex;
      FScripter->NewCreateScript(sub_source, source_object, action);
      scripted = true;
      return;
    }
    case S::osModified: {
      if (materialized) {
        replace_item(D::tdAlterDefObject);
        scripted = true;
        stop = true;
        return;
      }
      if (!sub_source)
        return;
      scripted = true;
      if (dynamic_cast<TExtendedProperty*>(sub_source)) {
        FScripter->NewCreateScript(sub_source, source_object, D::tdAlterExtProp);
      } else if (dynamic_cast<TPermission*>(sub_source)) {
        FScripter->NewScript(sub_source, source_object, sub_target, target_object, D::tdNone,
                             D::tdAlterPerm, false);
      } else if (view_index) {
        const bool clustered = static_cast<TIndex*>(sub_source)->IsClustered;
        FScripter->NewDropScript(sub_target, target_object,
                                 clustered ? D::tdDropViewIndex : D::tdDropViewSecIndex);
        FScripter->NewCreateScript(sub_source, source_object,
                                   clustered ? D::tdCreateViewIndex : D::tdCreateSecViewIndex);
      } else if (dynamic_cast<TOracleUDT*>(source)) {
        ScriptModifiedUDT(Result, false);
      } else if (dynamic_cast<TUserFunction*>(source)) {
        if (auto* function = dynamic_cast<TUserFunction*>(sub_target))
          RecreateDependentColumnExpressions(function);
        FScripter->NewScript(sub_source, source_object, sub_target, target_object, D::tdNone,
                             D::tdAlterObjectItem, false);
      } else if (dynamic_cast<TStoredProcedure*>(source)) {
        if (const auto* definition = dynamic_cast<const TBaseDefinition*>(source);
            definition && definition->HasExtDef())
          FScripter->NewScript(sub_source, source_object, sub_target, target_object, D::tdNone,
                               D::tdAlterDefObject, false);
      } else {
        // An item of the remaining kinds has no alter action and is replaced. The drop is
        // requested before the create because both concern the same item.
        FScripter->NewDropScript(sub_target, target_object, D::tdDropObjectItem);
        FScripter->NewCreateScript(sub_source, source_object, D::tdCreateObjectItem);
      }
      return;
    }
    case S::osSame:
    case S::osColOrderDiffers:
      return;
    }
  });
  if (stop)
    return true;
  // The rebuild returns at once, as the general definition step below would otherwise also request
  // an alter of the same view.
  if (Result.DefinitionModified && materialized) {
    rebuild_materialized();
    return true;
  }
  if ((Result.DefinitionModified || Result.Changed("AnsiNulls") || Result.Changed("Quoted")) &&
      source) {
    D action = D::tdAlterDefObject;
    // The special actions apply only to a source with HasExtDef. Other objects keep
    // tdAlterDefObject, whatever their kind.
    if (const auto* definition = dynamic_cast<const TBaseDefinition*>(source);
        definition && definition->HasExtDef()) {
      if (dynamic_cast<const TBaseView*>(source)) {
        action = D::tdAlterDefView;
      } else if (dynamic_cast<const TTrigger*>(source)) {
        // The trigger is replaced by two scripts: this one holds only the drop, and replace_item
        // below adds the create. Leaving the action at tdAlterDefObject would follow the drop with
        // an alter.
        FScripter->NewScript(source, nullptr, target, nullptr, D::tdDropTrigger, D::tdNone, false);
        action = D::tdCreateTrigger;
      } else if (dynamic_cast<const TUserFunction*>(source)) {
        if (dynamic_cast<TUserFunction*>(target) && FTargetSchema)
          RecreateDependentColumnExpressions(target_object);
      }
    }
    replace_item(action);
    scripted = true;
  }
  // Covers a changed property that no earlier step handled. It is skipped once something is
  // scripted, so an object does not get a second replacement for the same comparison.
  if (!scripted && Result.AnyChanged()) {
    replace_item(D::tdAlterDefObject);
    scripted = true;
  }
  // Past this point nothing has been scripted, only sub-properties differ, and both sides exist.
  if (scripted || !Result.SubPropertyModified || !source || !target)
    return scripted;
  if (!source_object || !target_object)
    return true;
  // When only the owner or an application role's default schema differs, a small script for that
  // is enough and the object is not replaced. Both scripts can be issued for one role, as the flag
  // is read after both tests.
  bool owner_change = false;
  if (Result.Changed("Principal") && source_object->Principal() != target_object->Principal()) {
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdAlterAuth, D::tdNone, false);
    owner_change = true;
  }
  const auto* source_role = dynamic_cast<const TRole*>(source);
  const auto* target_role = dynamic_cast<const TRole*>(target);
  if (source_object->ObjectType() == TObjectType::otRole && source_role && target_role &&
      source_role->AppRole && source_role->DefaultSchema != target_role->DefaultSchema) {
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdAlterCommon, false);
    owner_change = true;
  }
  if (owner_change)
    return true;
  if (dynamic_cast<TOracleUDT*>(source)) {
    ScriptModifiedUDT(Result, false);
  } else if (dynamic_cast<TUserFunction*>(source)) {
    if (dynamic_cast<TUserFunction*>(target) && FTargetSchema)
      RecreateDependentColumnExpressions(target_object);
    // The project setting chooses between creating the function anew and altering its definition.
    replace_item(DropAndRecreateForced() ? D::tdCreateObject : D::tdAlterDefObject);
  } else {
    replace_item(D::tdAlterDefObject);
  }
  return true;
}

// Columns whose expressions depend on the target function are handled before the function itself
// is scripted. The drop-and-recreate setting is passed on as Forced, which makes
// ScriptModifiedObject skip the item-by-item comparison.
void TOracle_MakeScriptEngine::ScriptModifiedFunction(TCompareResult& Result) {
  auto* target = dynamic_cast<TBaseObject*>(TargetOf(Result));
  Guarded("ScriptModifiedFunction", target ? target : dynamic_cast<TBaseObject*>(SourceOf(Result)),
          [&] {
            if (dynamic_cast<TUserFunction*>(target) && FTargetSchema)
              RecreateDependentColumnExpressions(target);
            ScriptModifiedObject(Result, DropAndRecreateForced());
          });
}

void TOracle_MakeScriptEngine::ScriptModifiedTrigger(TCompareResult& Result) {
  auto* source = dynamic_cast<TTrigger*>(SourceOf(Result));
  auto* target = dynamic_cast<TTrigger*>(TargetOf(Result));
  Guarded("ScriptModifiedTrigger", source ? static_cast<TBaseObject*>(source) : target, [&] {
    if (!FScripter)
      return;
    // True means that the change has been scripted without replacing the trigger. Only otherwise
    // is it dropped and created from the source.
    if (ScriptTriggerInPlace(Result, source, target))
      return;
    FScripter->NewDropScript(TargetOf(Result), nullptr, D::tdDropTrigger);
    FScripter->NewCreateScript(SourceOf(Result), nullptr, D::tdCreateTrigger);
  });
}

// Has three outcomes. If the type itself is unchanged, only its properties and permissions are
// scripted; if kept columns use it and the change can be expressed as ALTER TYPE, it is altered in
// place; otherwise it is dropped and created again, and the columns and code that use it are taken
// along.
void TOracle_MakeScriptEngine::ScriptModifiedUDT(TCompareResult& Result, bool Forced) {
  TBasicObject* source_item = SourceOf(Result);
  TBasicObject* target_item = TargetOf(Result);
  if (!source_item || !target_item || !FScripter)
    return;
  auto* source = dynamic_cast<TOracleUDT*>(source_item);
  auto* target = dynamic_cast<TUDT*>(target_item);
  // Missing sides have already returned quietly, so this is reached only by an object of the wrong
  // class. The source must be an Oracle type, while any TUDT will do as target.
  if (!source || !target)
    throw std::runtime_error("Cannot have null UDTs for alter script");
  // True means that the type itself has to change, not yet that it will be dropped: the in-place
  // branch below can still take it.
  const bool recreate = Forced || source->GetName() != target->GetName() ||
                        Result.Changed("TypeBody") || Result.DefinitionModified ||
                        source->Size() != target->Size() || source->Nullable != target->Nullable ||
                        source->UDTType != target->UDTType;
  if (!recreate) {
    ForEachSubResult(Result, [&](TCompareResult& Sub) {
      TBasicObject* s = SourceOf(Sub);
      TBasicObject* t = TargetOf(Sub);
      // The kind comes from the side that exists. For a permission found only in the target, s is
      // null and t is tested, the status is osAdded, and the result is a tdDropPerm script.
      const bool property = dynamic_cast<TExtendedProperty*>(s ? s : t) != nullptr;
      const bool permission = dynamic_cast<TPermission*>(s ? s : t) != nullptr;
      if (!property && !permission)
        return;
      if (Sub.Status() == S::osAdded && t)
        FScripter->NewDropScript(t, target, property ? D::tdDropProperty : D::tdDropPerm);
      else if (Sub.Status() == S::osDeleted && s)
        FScripter->NewCreateScript(s, source, property ? D::tdCreateExtProp : D::tdCreatePerm);
      else if (Sub.Status() == S::osModified && s) {
        if (property)
          FScripter->NewCreateScript(s, source, D::tdAlterExtProp);
        else
          FScripter->NewScript(s, source, t, target, D::tdNone, D::tdAlterPerm, false);
      }
    });
    return;
  }
  // Columns of kept tables declared with the type hold data that a FORCE drop throws away.
  const std::vector<std::pair<TColumn*, TBaseTable*>> kept = KeptColumnsUsing(*target);
  // The in-place route is taken only when there is data to keep, the run is not forced, the type
  // body is the same and the ALTER statements can be worked out. A target that is not an Oracle
  // type counts as having an empty body. With no kept columns the type is recreated even if it
  // could be altered.
  if (!kept.empty() && !Forced && !Result.Changed("TypeBody") &&
      source->TypeBody == (dynamic_cast<TOracleUDT*>(target)
                               ? static_cast<TOracleUDT*>(target)->TypeBody
                               : std::string()) &&
      OracleTypeAlterStatements(*source, *target, source->GetName()).has_value()) {
    // Altered in place, with CASCADE, the columns keep their values.
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdAlterUDTObject, false);
    return;
  }
  for (const auto& [column, table] : kept)
    FScripter->AddAlert(
        TErrorState::esFatal, "Possible loss of data",
        fmt::format("Type {} is dropped with FORCE and created again: Oracle marks column {} of {} "
                    "unused and its data is lost",
                    target->DisplayName(), column->ColName, table->DisplayName()),
        -1, "", false);
  // The dependent code is handled between the drop and the create of the type. The target object
  // is passed because dependency rows are matched by its ID.
  FScripter->NewDropScript(target, nullptr, D::tdDropUDT);
  RecreateComplexDependants(target);
  ProtectCreate(FScripter->DependSortCreate(), source, source, D::tdCreateUDTObject);
  if (!FTargetSchema)
    return;
  // This walk covers all target columns declared with the type, not just those in kept, since
  // columns of tables or names that do not survive also stand in the way.
  for (TObject* t : FTargetSchema->Tables()) {
    auto* table = dynamic_cast<TBaseTable*>(t);
    if (!table)
      continue;
    // Remembered per table so that the dependent views and permissions are handled once after its
    // columns, not once for each column.
    bool uses = false;
    for (TObject* c : table->Columns()) {
      auto* column = dynamic_cast<TColumn*>(c);
      if (!column || !UsesType(*column, *target))
        continue;
      uses = true;
      auto* source_table = dynamic_cast<TBaseTable*>(LocateSrcTable(table));
      TColumn* source_column = nullptr;
      if (source_table)
        for (TObject* sc : source_table->Columns())
          if (auto* candidate = dynamic_cast<TColumn*>(sc);
              candidate && UsesType(*candidate, *source))
            source_column = candidate;
      // Virtual columns built on this column are dealt with before its own script, and also when
      // no source column is found.
      DropVirtualColumnsUsing(column->ColName, table, true);
      if (source_column) {
        // If the source item passes the check, the column gets a down step and an up step around
        // the change of the type. Otherwise it gets only the down step, and nothing brings it
        // back.
        if (CheckSourceTableItem(source_column, source_table)) {
          FScripter->NewScript(source_column, source_table, column, table, D::tdAlterDownUDT,
                               D::tdAlterUpUDT, false);
          DropDependViews(table);
        } else {
          FScripter->NewScript(source_column, source_table, column, table, D::tdAlterDownUDT,
                               D::tdNone, false);
        }
      }
    }
    if (uses) {
      RecreateDependentSchemaBoundViews(table);
      CheckForSchemaBoundPermDrops();
    }
  }
  AddDependentAlterItems(target);
}

// Prepares the target's columns for the loss of the type; the drop of the type itself is not
// requested here.
void TOracle_MakeScriptEngine::ScriptDroppedUDT(TCompareResult& Result) {
  auto* type = dynamic_cast<TUDT*>(TargetOf(Result));
  Guarded("ScriptDroppedUDT", type, [&] {
    if (!type || !FTargetSchema || !FScripter)
      return;
    for (TObject* t : FTargetSchema->Tables()) {
      auto* table = dynamic_cast<TBaseTable*>(t);
      if (!table)
        continue;
      for (TObject* c : table->Columns()) {
        auto* column = dynamic_cast<TColumn*>(c);
        if (!column || !UsesType(*column, *type))
          continue;
        DropVirtualColumnsUsing(column->ColName, table, true);
        TBaseObject* source_table = LocateSrcTable(table);
        // A table that is not kept needs no column script, as its columns go with it. For a kept
        // table the alert is raised only if the source still has a column of that name, because
        // otherwise the column was to be removed anyway.
        if (source_table && IsKeptInTarget(source_table, TObjectType::otTable, false)) {
          if (auto* kept_table = dynamic_cast<TBaseTable*>(source_table);
              kept_table && FindColumnNamed(*kept_table, column->ColName))
            FScripter->AddAlert(
                TErrorState::esFatal, "Possible loss of data",
                fmt::format("Type {} is dropped with FORCE: Oracle marks column {} of {} unused "
                            "and its data is lost",
                            type->DisplayName(), column->ColName, table->DisplayName()),
                -1, "", false);
          FScripter->NewScript(nullptr, nullptr, column, table, D::tdAlterDownUDT, D::tdNone,
                               false);
          DropDependViews(table);
        }
      }
    }
  });
}

// Adds to FMakeList the objects that refer to Object according to the target's dependency rows,
// marked for forced recreation. A caller that is walking FMakeList must expect it to grow.
void TOracle_MakeScriptEngine::AddDependentAlterItems(const TBaseObject* Object) {
  if (!Object || !FTargetDepList)
    return;
  for (TObject* object : *FTargetDepList) {
    const auto* row = dynamic_cast<const TDependency*>(object);
    if (!row || row->ReferencedID != Object->ID())
      continue;
    TCompareResult* result = FindInTargetList(std::to_string(row->ReferencingID));
    // Both flags must be set for a result to be passed over as already scripted. One that is
    // selected but not ScriptSelected is still added.
    if (!result || (result->Selected() && result->ScriptSelected))
      continue;
    const auto* target = dynamic_cast<const TBaseObject*>(TargetOf(*result));
    auto item = std::make_unique<TMakeItem>();
    item->ObjectKind = target ? target->ObjectType() : kNoObjectKind;
    item->Status = S::osModified;
    item->ForceRecreate = true;
    item->FromDepend = true;
    item->CompareResult = result;
    item->SortGroup = 0;
    // The negated position reverses the usual script order: positions 3 and 7 become -3 and -7. A
    // result without a named target object gets 99 and the kind kNoObjectKind.
    item->SortPosition = target ? -target->ObjectScriptPosition() : 99;
    // Read before the push, so it equals the item's own index: with four items in the list, the
    // new one gets 4.
    item->Sequence = static_cast<int32_t>(FMakeList.size());
    FMakeList.push_back(std::move(item));
  }
}

// Drops the functions and procedures that refer to the type and creates again those that are kept.
// Dependants of other kinds are passed over. The caller runs this after requesting the drop of the
// type and before its create.
void TOracle_MakeScriptEngine::RecreateComplexDependants(const TBaseObject* Type) {
  if (!Type || !FTargetSchema || !FTargetDepList || !FScripter)
    return;
  for (TObject* object : *FTargetDepList) {
    const auto* row = dynamic_cast<const TDependency*>(object);
    if (!row || row->ReferencedID != Type->ID())
      continue;
    TBaseObject* dependant = FindObjectByID(row, false, false);
    if (!dependant)
      continue;
    const TObjectType kind = dependant->ObjectType();
    if (kind != TObjectType::otFunction && kind != TObjectType::otSP)
      continue;
    TMakeItem* item = FindMakeItem(dependant, kind, false);
    // A dependant that is itself part of the script is created from its own comparison's source,
    // so it comes back in its new form. The continue prevents a second drop below.
    if (item && item->CompareResult &&
        (item->CompareResult->Selected() || item->CompareResult->ScriptSelected)) {
      FScripter->NewDropScript(dependant, nullptr, D::tdDropObject);
      if (IsKeptInTarget(dependant, kind, false) && SourceOf(*item->CompareResult))
        FScripter->NewCreateScript(SourceOf(*item->CompareResult), nullptr, D::tdCreateObject);
      continue;
    }
    // Dependants outside the selection are dropped too. A kept one is created from its source
    // version; if none is found, a function is created from its target definition, while a
    // procedure is not created here.
    FScripter->NewDropScript(dependant, nullptr, D::tdDropDependObject);
    TBaseObject* source = LocateSrcObject(dependant, kind);
    if (!IsKeptInTarget(dependant, kind, false))
      continue;
    if (source)
      FScripter->NewCreateScript(source, nullptr, D::tdCreateObject);
    else if (kind == TObjectType::otFunction)
      FScripter->NewCreateScript(dependant, nullptr, D::tdCreateObject);
  }
}

void TOracle_MakeScriptEngine::ScriptModifiedUser(TCompareResult& Result) {
  auto* source = dynamic_cast<TOracleUser*>(SourceOf(Result));
  auto* target = dynamic_cast<TOracleUser*>(TargetOf(Result));
  if (!source || !target || !FScripter)
    return;
  const bool attributes = source->DefaultSchema != target->DefaultSchema ||
                          source->TempSchema != target->TempSchema ||
                          source->Profile != target->Profile || source->Status != target->Status;
  // The user exists: it is altered (tablespaces, profile, account state), never created again.
  if (Result.DefinitionModified || attributes)
    FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdAlterObject, false);
  // Permissions are left alone after a definition change, or when attributes are the only
  // difference. If the profile differs and sub-properties differ as well, the user is altered and
  // the permissions below are then replaced.
  if (Result.DefinitionModified || (attributes && !Result.SubPropertyModified))
    return;
  // Permissions are replaced as a whole, not compared: each one in the target is dropped, then a
  // single script creates those of the source user. The drop needs no source side, and the create
  // needs no target side.
  for (TObject* p : target->Permissions())
    if (auto* permission = dynamic_cast<TBasicObject*>(p))
      FScripter->NewScript(nullptr, nullptr, permission, target, D::tdDropPerm, D::tdNone, false);
  FScripter->NewScript(source, source, nullptr, nullptr, D::tdNone, D::tdCreatePerms, false);
}

void TOracle_MakeScriptEngine::ScriptModifiedCatalog(TCompareResult& Result) {
  auto* named = dynamic_cast<TBaseObject*>(SourceOf(Result) ? SourceOf(Result) : TargetOf(Result));
  Guarded("ScriptModifiedCatalog", named, [&] {
    TBasicObject* source = SourceOf(Result);
    TBasicObject* target = TargetOf(Result);
    if (!source || !target || !FScripter)
      return;
    auto* catalog = dynamic_cast<TCatalog*>(source);
    if (!catalog)
      throw std::runtime_error("Catalog expected however not defined in Alter");
    bool rebuild = false;
    for (TObject* g : Result.Properties())
      if (auto* group = dynamic_cast<TCompareResultGroup*>(g)) {
        // The totals must be calculated before TotalDifferent is read. One differing entry in any
        // group is enough to force the rebuild.
        group->CalcTotals();
        rebuild = rebuild || group->TotalDifferent > 0;
      }
    const auto* target_catalog = dynamic_cast<const TCatalog*>(target);
    // A different FileGroup or owner also leads to a drop and create; other differences are
    // handled by altering the object.
    if (target_catalog && (catalog->FileGroup != target_catalog->FileGroup ||
                           catalog->GetOwner() != target_catalog->GetOwner()))
      rebuild = true;
    if (rebuild) {
      FScripter->NewDropScript(target, nullptr, D::tdDropObject);
      FScripter->NewCreateScript(source, nullptr, D::tdCreateCatalog);
    } else {
      FScripter->NewScript(source, nullptr, target, nullptr, D::tdNone, D::tdAlterObject, false);
    }
  });
}

void TOracle_MakeScriptEngine::ScriptModifiedSchema(TCompareResult& Result, bool Forced) {
  auto* named = dynamic_cast<TBaseObject*>(SourceOf(Result) ? SourceOf(Result) : TargetOf(Result));
  Guarded("ScriptModifiedSchema", named, [&] {
    // Both sides must be Oracle schemas. The casts also reject a null side, so a schema present on
    // one side only produces nothing here.
    if (!dynamic_cast<TOraDBSchema*>(SourceOf(Result)) ||
        !dynamic_cast<TOraDBSchema*>(TargetOf(Result)))
      return;
    const TScriptOptions* script =
        FProject && FProject->Options() ? FProject->Options()->GetScriptOptions() : nullptr;
    // Either the caller or the project option can force the replacement. The options pointer is
    // tested first, so a project without script options runs unforced.
    ScriptModifiedObject(Result, script && (Forced || script->DropAndRecreateObjects));
  });
}

} // namespace orv
