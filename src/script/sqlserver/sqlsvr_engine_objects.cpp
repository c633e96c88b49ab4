// The SQL Server engine's changed objects: the one operation that alters an object in place or
// drops and creates it again, with the requests of its sub-items, owner and settings; its front
// ends for functions, diagrams and schemas; and what a re-created default, assembly or view
// full-text index drags along.

#include "script/sqlserver/sqlsvr_make_script_engine.h"

#include "script/compare_links.h"
#include "script/sqlserver/sqlsvr_engine_parts.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/extended_property.h"
#include "model/full_text.h"
#include "model/index.h"
#include "model/permission.h"
#include "model/role.h"
#include "model/base_schema.h"
#include "model/routines.h"
#include "model/sqlserver/sql_assembly.h"
#include "model/sqlserver/sql_default_rule.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_routines.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "model/sqlserver/sql_udt.h"
#include "model/sqlserver/sql_user.h"
#include "model/sqlserver/sql_view.h"
#include "model/table.h"
#include "model/trigger.h"
#include "model/view.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "sqltext/def_convert.h"

namespace orv {

using D = TDescription;
using S = TObjectStatus;

namespace {

// Null when there is no project, no project options or no script options, so callers test the
// pointer before they read a setting.
const TScriptOptions* ScriptOptionsOf(const TBaseProject* Project) {
  return Project && Project->Options() ? Project->Options()->GetScriptOptions() : nullptr;
}

/// A changed definition, or a changed module setting that only the definition carries.
bool DefinitionChanged(const TCompareResult& Result) {
  return Result.DefinitionModified || Result.Changed("AnsiNulls") || Result.Changed("Quoted");
}

// False for a null object and for kinds that are not a TBaseDefinition. It gates the definition
// step, so a changed AnsiNulls on such an object goes through the general alter instead.
bool CarriesDefinition(const TBasicObject* Object) {
  const auto* definition = dynamic_cast<const TBaseDefinition*>(Object);
  return definition && definition->HasExtDef();
}

// Cases where altering in place is not attempted, whatever the caller asked for. The first two
// tests look at the source side only, so a target that alone is memory-optimized or natively
// compiled does not trigger them.
bool ForcesRecreate(const TCompareResult& Result) {
  const TBasicObject* source = SourceOf(Result);
  const TBasicObject* target = TargetOf(Result);
  if (const auto* table = dynamic_cast<const TUDTTable*>(source); table && table->IsMemoryOpt)
    return true;
  if (const auto* procedure = dynamic_cast<const TSQLStoredProcedure*>(source);
      procedure && procedure->NativeCompile)
    return true;
  const auto* s = dynamic_cast<const TBaseObject*>(source);
  const auto* t = dynamic_cast<const TBaseObject*>(target);
  // One direction only: a source object that is not a system object replacing a target that is
  // one. The reverse does not force anything.
  if (s && t && !s->SystemObject() && t->SystemObject())
    return true;
  return Result.Changed("ExecuteAs");
}

// An empty assembly name matches nothing, so modules written in T-SQL are passed over when
// dependants are collected. Case is ignored for ASCII letters: "Geo" matches "GEO".
bool ImplementedIn(const std::string& Assembly, const std::string& Name) {
  return !Assembly.empty() && LowerCaseAscii(Assembly) == LowerCaseAscii(Name);
}

} // namespace

// ---- Sub-items and definitions of a changed object --------------------------------------------

/// The definition step of a changed object: altered in place, or dropped and created again
/// where its kind cannot be altered.
static void ScriptChangedDefinition(TSQLSvr_MakeScriptEngine& Engine, TScriptManager& Scripter,
                                    TCompareResult& ResValue) {
  // Each branch either returns after its own requests or falls through to the alter at the end.
  // Views and triggers always return; functions fall through after their dependants, and
  // assemblies do so only when altering them is allowed.
  TBasicObject* rs = SourceOf(ResValue);
  TBasicObject* rt = TargetOf(ResValue);
  if (auto* view = dynamic_cast<TBaseView*>(rs)) {
    auto* target_view = dynamic_cast<TBaseView*>(rt);
    // A view whose schema binding differs is dropped and created from the source. With equal
    // binding, or with a target that is not a view, AlterViewItem takes over.
    if (target_view && target_view->SchemaBound != view->SchemaBound) {
      Scripter.NewDropScript(rt, nullptr, D::tdDropView);
      Scripter.NewCreateScript(rs, nullptr, D::tdCreateView);
    } else {
      Engine.AlterViewItem(view, target_view);
    }
    return;
  }
  if (dynamic_cast<TTrigger*>(rs)) {
    // Two requests instead of one: the first carries only a drop phase, the second only a create
    // phase, with tdNone in the other slot.
    Scripter.NewScript(rs, nullptr, rt, nullptr, D::tdDropTrigger, D::tdNone, false);
    Scripter.NewScript(rs, nullptr, rt, nullptr, D::tdNone, D::tdCreateTrigger, false);
    return;
  }
  if (dynamic_cast<TUserFunction*>(rs)) {
    // SQL Server refuses to alter a function that a computed column, default or check constraint
    // still uses, so the expressions built on the target function are dealt with before the alter
    // is requested. Without a target schema there are no columns to search.
    if (auto* function = dynamic_cast<TUserFunction*>(rt); function && Engine.TargetSchema())
      Engine.RecreateDependentColumnExpressions(function);
  } else if (auto* assembly = dynamic_cast<TAssembly*>(rs)) {
    const TScriptOptions* options = ScriptOptionsOf(Engine.Project());
    // Missing options count as "alter not allowed", so the assembly is then re-created.
    if (!options || !options->AllowAssemblyAlter) {
      // Has to come before the assembly's own drop: SQL Server will not drop an assembly while
      // modules or types are still implemented in it.
      Engine.RecreateAssemblyDependants(assembly, dynamic_cast<TBaseObject*>(rt));
      Scripter.NewDropScript(rt, nullptr, D::tdDropAssembly);
      Scripter.NewCreateScript(rs, nullptr, D::tdCreateAssembly);
      return;
    }
  }
  // The common end for functions, for assemblies that may be altered and for all kinds without a
  // branch above.
  Scripter.NewScript(rs, nullptr, rt, nullptr, D::tdNone, D::tdAlterDefObject, false);
}

/// A sub-item only the target holds; true when it was handled.
static bool ScriptRemovedSubItem(TSQLSvr_MakeScriptEngine& Engine, TScriptManager& Scripter,
                                 TCompareResult& ResValue, TCompareResult& Sub) {
  // Everything here is dropped from the target, so the sub-item and its parent are both taken from
  // the target side. The kind of the parent is also judged there.
  TBasicObject* st = TargetOf(Sub);
  auto* rt = dynamic_cast<TBaseObject*>(TargetOf(ResValue));
  if (!st)
    return false;
  auto* view = dynamic_cast<TSQLView*>(rt);
  // Only a view's trigger is taken here. A trigger of any other parent matches none of the later
  // tests either and ends in false.
  if (dynamic_cast<TTrigger*>(st) && view) {
    Scripter.NewDropScript(st, rt, D::tdDropViewTrigger);
    return true;
  }
  if (dynamic_cast<TExtendedProperty*>(st)) {
    Scripter.NewDropScript(st, rt, D::tdDropProperty);
    return true;
  }
  if (dynamic_cast<TPermission*>(st)) {
    Scripter.NewDropScript(st, rt, D::tdDropPerm);
    return true;
  }
  // Once the parent is a view the decision ends in this block. A sub-item that is neither an index
  // nor a full-text index returns false and never reaches the tests for types, functions and
  // procedures.
  if (view) {
    if (auto* index = dynamic_cast<TIndex*>(st)) {
      Scripter.NewDropScript(st, rt,
                               index->IsClustered ? D::tdDropViewIndex : D::tdDropViewSecIndex);
      return true;
    }
    if (dynamic_cast<TFullTextIndex*>(st)) {
      Engine.ScriptViewFullTextIndex(view, nullptr, /*DropOnly=*/true);
      return true;
    }
    return false;
  }
  if (dynamic_cast<TSQLUDT*>(st)) {
    Engine.ScriptModifiedUDT(ResValue, /*ForceRecreate=*/false);
    return false;
  }
  if (auto* function = dynamic_cast<TUserFunction*>(st)) {
    // Comes before the drop, because column expressions that still call the function would block
    // it.
    Engine.RecreateDependentColumnExpressions(function);
    Scripter.NewDropScript(st, rt, D::tdDropObjectItem);
    return true;
  }
  if (dynamic_cast<TStoredProcedure*>(st)) {
    // A numbered group is written as a whole: one member less re-creates the group.
    auto* rs = dynamic_cast<TBaseObject*>(SourceOf(ResValue));
    // The parent stands as both object and owner in the two requests: the target's group goes, the
    // source's group comes. With members 1, 2 and 3 in the target and 1 and 2 in the source, the
    // whole group is dropped and two members are created.
    Scripter.NewDropScript(rt, rt, D::tdDropObject);
    Scripter.NewCreateScript(rs, rs, D::tdCreateObject);
    return true;
  }
  return false;
}

/// A sub-item only the source holds.
static bool ScriptNewSubItem(TSQLSvr_MakeScriptEngine& Engine, TScriptManager& Scripter,
                             TCompareResult& ResValue, TCompareResult& Sub) {
  TBasicObject* ss = SourceOf(Sub);
  auto* rs = dynamic_cast<TBaseObject*>(SourceOf(ResValue));
  if (!ss)
    return false;
  // Judged on the source parent, since that is the side being written. Triggers, indexes and
  // full-text indexes of other parents fall to the general tdCreateObjectItem at the end of the
  // chain.
  const bool view = dynamic_cast<TSQLView*>(rs) != nullptr;
  if (dynamic_cast<TTrigger*>(ss) && view)
    Scripter.NewCreateScript(ss, rs, D::tdCreateViewTrigger);
  else if (dynamic_cast<TSQLFullTextIndex*>(ss) && view)
    Scripter.NewCreateScript(ss, rs, D::tdCreateFullTextIndex);
  else if (dynamic_cast<TExtendedProperty*>(ss))
    Scripter.NewCreateScript(ss, rs, D::tdCreateExtProp);
  else if (dynamic_cast<TPermission*>(ss))
    Scripter.NewCreateScript(ss, rs, D::tdCreatePerm);
  else if (auto* index = dynamic_cast<TIndex*>(ss); index && view)
    Scripter.NewCreateScript(ss, rs,
                               index->IsClustered ? D::tdCreateViewIndex : D::tdCreateSecViewIndex);
  else if (ss->ClassName() == "TSQLLogin")
    Engine.CheckPrincipalSchema(ss, rs, TargetOf(Sub), dynamic_cast<TBaseObject*>(TargetOf(ResValue)),
                         Sub.Status());
  else
    Scripter.NewCreateScript(ss, rs, D::tdCreateObjectItem);
  // True for each branch above, so any source-only sub-item marks its parent as handled and
  // suppresses the parent's general alter.
  return true;
}

/// A sub-item both sides hold, changed.
static bool ScriptChangedSubItem(TSQLSvr_MakeScriptEngine& Engine, TScriptManager& Scripter,
                                 TCompareResult& ResValue, TCompareResult& Sub) {
  // The order of the tests matters: a view's trigger must be tried before the plain trigger, and
  // the drop-and-create pair at the end takes whatever no test claimed.
  TBasicObject* ss = SourceOf(Sub);
  TBasicObject* st = TargetOf(Sub);
  TBasicObject* rs_item = SourceOf(ResValue);
  auto* rs = dynamic_cast<TBaseObject*>(rs_item);
  auto* rt = dynamic_cast<TBaseObject*>(TargetOf(ResValue));
  if (!ss)
    return false;
  if (dynamic_cast<TExtendedProperty*>(ss)) {
    // Goes through NewCreateScript with the source property alone; the tdAlterExtProp phase is
    // what marks it as a change of an existing property.
    Scripter.NewCreateScript(ss, rs, D::tdAlterExtProp);
  } else if (dynamic_cast<TPermission*>(ss)) {
    Scripter.NewScript(ss, rs, st, rt, D::tdNone, D::tdAlterPerm, false);
  } else if (auto* index = dynamic_cast<TIndex*>(ss); index && dynamic_cast<TSQLView*>(rs)) {
    // The view's full-text index hangs on its unique index: it goes and comes back around it.
    Engine.ScriptViewFullTextIndex(rt, rs, /*DropOnly=*/false);
    // The drop precedes the create, and both follow the full-text requests, since SQL Server does
    // not let go of a unique index that serves as a full-text key.
    Scripter.NewDropScript(st, rt,
                             index->IsClustered ? D::tdDropViewIndex : D::tdDropViewSecIndex);
    Scripter.NewCreateScript(ss, rs,
                               index->IsClustered ? D::tdCreateViewIndex : D::tdCreateSecViewIndex);
  } else if (dynamic_cast<TSQLUDT*>(ss)) {
    Engine.ScriptModifiedUDT(ResValue, /*ForceRecreate=*/false);
  } else if (dynamic_cast<TUserFunction*>(ss)) {
    // The dependants are looked up by the target's function, the one the existing columns refer
    // to. If the target side is no function, only the alter is requested.
    if (auto* function = dynamic_cast<TUserFunction*>(st))
      Engine.RecreateDependentColumnExpressions(function);
    Scripter.NewScript(ss, rs, st, rt, D::tdNone, D::tdAlterObjectItem, false);
  } else if (dynamic_cast<TAssemblyFile*>(ss)) {
    // One alter of the assembly, carried by its first changed file.
    if (!Scripter.ObjExistsForAction(rs, D::tdAlterAssembly))
      Scripter.NewScript(ss, rs, st, rt, D::tdNone, D::tdAlterAssembly, false);
  } else if (dynamic_cast<TStoredProcedure*>(ss)) {
    // When the parent's own definition has changed, ScriptChangedDefinition already requests the
    // alter. Asking here as well would request it once for the group and again for each changed
    // member.
    if (!DefinitionChanged(ResValue) && CarriesDefinition(rs_item))
      Scripter.NewScript(ss, rs, st, rt, D::tdNone, D::tdAlterDefObject, false);
  } else if (dynamic_cast<TTrigger*>(ss) && dynamic_cast<TBaseView*>(rs)) {
    Scripter.NewScript(ss, rs, st, rt, D::tdDropViewTrigger, D::tdNone, false);
    Scripter.NewScript(ss, rs, st, rt, D::tdNone, D::tdCreateViewTrigger, false);
  } else if (dynamic_cast<TTrigger*>(ss)) {
    Scripter.NewScript(ss, rs, st, rt, D::tdDropTrigger, D::tdNone, false);
    Scripter.NewScript(ss, nullptr, st, rt, D::tdNone, D::tdCreateTrigger, false);
  } else if (dynamic_cast<TSQLLogin*>(ss)) {
    // The status passed on is osModified here, one of the two that CheckPrincipalSchema acts on.
    Engine.CheckPrincipalSchema(ss, rs, st, rt, Sub.Status());
  } else {
    Scripter.NewScript(ss, rs, st, rt, D::tdDropObjectItem, D::tdNone, false);
    Scripter.NewScript(ss, rs, st, rt, D::tdNone, D::tdCreateObjectItem, false);
  }
  return true;
}

// ---- The changed object -------------------------------------------------------------------------

bool TSQLSvr_MakeScriptEngine::ScriptModifiedObject(TCompareResult& ResValue, bool ReCreate) {
  // Returns before any request is added when there is no scripter or IsEncryptedScriptable refuses
  // the pair. The three front ends below ignore the returned value.
  if (!FScripter || !IsEncryptedScriptable(ResValue))
    return false;
  TBasicObject* rs = SourceOf(ResValue);
  TBasicObject* rt = TargetOf(ResValue);
  // The caller can ask for re-creation but cannot prevent it: ForcesRecreate only adds cases to
  // those requested.
  ReCreate = ReCreate || ForcesRecreate(ResValue);
  auto* view_s = dynamic_cast<TBaseView*>(rs);
  auto* view_t = dynamic_cast<TBaseView*>(rt);
  const bool binding_changed = view_s && view_t && view_s->SchemaBound != view_t->SchemaBound;
  if (!ReCreate && binding_changed) {
    FScripter->NewDropScript(rt, nullptr, D::tdDropView);
    FScripter->NewCreateScript(rs, nullptr, D::tdCreateView);
  }
  if (ReCreate) {
    // SQL Server will not drop a default that is still bound to a column, so the bindings are
    // taken off and put back around the re-creation.
    if (dynamic_cast<TSQLDefault*>(rs))
      RebindDefaultColumns(dynamic_cast<TBaseObject*>(rs), dynamic_cast<TBaseObject*>(rt));
    if (auto* function = dynamic_cast<TUserFunction*>(rt); function && FTargetSchema)
      RecreateDependentColumnExpressions(function);
    // Drop and create are separate requests, each with tdNone in its unused slot. The return below
    // skips the sub-item, definition and owner steps, so nothing is altered on top of the new
    // object.
    FScripter->NewScript(rs, nullptr, rt, nullptr, D::tdDropObject, D::tdNone, false);
    FScripter->NewScript(rs, nullptr, rt, nullptr, D::tdNone, D::tdCreateObject, false);
    return false;
  }
  auto* rs_object = dynamic_cast<TBaseObject*>(rs);
  auto* rt_object = dynamic_cast<TBaseObject*>(rt);
  // handled tells whether the change is covered and so blocks the general alters further down;
  // result is what the caller gets. They part in the owner step, which can clear handled but
  // leaves result true.
  bool handled = false;
  bool result = false;
  ForEachSubResult(ResValue, [&](TCompareResult& Sub) {
    bool sub_handled = false;
    switch (Sub.Status()) {
    // Statuses are seen from the target: osAdded is an item only the target has, so it is removed,
    // and osDeleted is one the target lacks, so it is created. Swapping the two would delete what
    // should be added.
    case S::osAdded:
      sub_handled = ScriptRemovedSubItem(*this, *FScripter, ResValue, Sub);
      break;
    case S::osDeleted:
      sub_handled = ScriptNewSubItem(*this, *FScripter, ResValue, Sub);
      break;
    case S::osModified:
      sub_handled = ScriptChangedSubItem(*this, *FScripter, ResValue, Sub);
      break;
    case S::osSame:
    case S::osColOrderDiffers:
      break;
    }
    // The flags are only ever set here, so one handled sub-item is enough, whatever the order of
    // the sub-results.
    if (sub_handled)
      handled = result = true;
  });
  // Runs after the sub-items, and for objects without an external definition not at all; their
  // change falls to the general alter below.
  if (DefinitionChanged(ResValue) && CarriesDefinition(rs)) {
    ScriptChangedDefinition(*this, *FScripter, ResValue);
    handled = result = true;
  }
  // The flag alone is not enough: the two principals are also compared, so an owner request needs
  // a real difference and both sides as TBaseObject.
  if (ResValue.Changed("Principal") && rs_object && rt_object &&
      rs_object->Principal() != rt_object->Principal()) {
    FScripter->NewScript(rs, nullptr, rt, nullptr, D::tdNone, D::tdCreateAuth, false);
    result = true;
    // Overwrites what the steps above found. If the owner is the only changed property, handled is
    // true and the owner request stands alone; if anything else changed too, it becomes false and
    // the general alter below follows.
    handled = ResValue.OnlyChanged("Principal");
  }
  // Catches changed properties that no step above covered.
  if (!handled && ResValue.AnyChanged()) {
    FScripter->NewScript(rs, nullptr, rt, nullptr, D::tdNone, D::tdAlterDefObject, false);
    handled = result = true;
  }
  // What remains is a difference flagged only as SubPropertyModified. It needs both sides;
  // otherwise the result so far is returned.
  if (handled || !ResValue.SubPropertyModified || !rs_object || !rt_object)
    return result;
  result = true;
  auto* role_s = dynamic_cast<TRole*>(rs);
  auto* role_t = dynamic_cast<TRole*>(rt);
  // An application role whose default schema differs gets its own tdAlterCommon request. Any other
  // role difference takes the general alter at the end of the chain.
  if (rs_object->ObjectType() == TObjectType::otRole && role_s && role_t && role_s->AppRole &&
      role_s->DefaultSchema != role_t->DefaultSchema)
    FScripter->NewScript(rs, nullptr, rt, nullptr, D::tdNone, D::tdAlterCommon, false);
  else if (dynamic_cast<TSQLUDT*>(rs))
    ScriptModifiedUDT(ResValue, /*ForceRecreate=*/false);
  else if (!dynamic_cast<TUserFunction*>(rs))
    FScripter->NewScript(rs, nullptr, rt, nullptr, D::tdNone, D::tdAlterDefObject, false);
  return result;
}

// ---- Front ends ---------------------------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::ScriptModifiedFunction(TCompareResult& ResValue) {
  // An exception becomes an alert that names the source object, and the requests added before it
  // stay. The run therefore goes on with the next object.
  try {
    if (!IsEncryptedScriptable(ResValue))
      return;
    const TScriptOptions* options = ScriptOptionsOf(FProject);
    // Either the project setting or the function itself can ask for re-creation. When neither
    // does, ScriptModifiedObject may still decide on it through ForcesRecreate.
    ScriptModifiedObject(ResValue, (options && options->DropAndRecreateObjects) ||
                                       FunctionNeedsRecreate(ResValue));
  } catch (const std::exception& error) {
    if (FScripter)
      AlertStepFailed(*FScripter, SourceOf(ResValue), "Scripting the change", &error);
  }
}

// Tells whether a changed function must be dropped and created instead of altered. ALTER FUNCTION
// cannot turn one kind of function into another, say scalar into table-valued, so the headers are
// compared and not just the bodies.
bool TSQLSvr_MakeScriptEngine::FunctionNeedsRecreate(const TCompareResult& ResValue) {
  const auto* source = dynamic_cast<const TUserFunction*>(SourceOf(ResValue));
  const auto* target = dynamic_cast<const TUserFunction*>(TargetOf(ResValue));
  if (!source || !target)
    return false;
  // CLR functions are re-created on any change, even when their definition is untouched, which is
  // why this test stands before the one on DefinitionModified.
  if (source->FunctionType == TFunctionType::ftCLRScalar ||
      source->FunctionType == TFunctionType::ftCLRTable)
    return true;
  if (!ResValue.DefinitionModified)
    return false;
  TDefConvert convert;
  // These switches keep mere formatting out of the header comparison: case, comments, line breaks,
  // tabs and spacing.
  convert.SetIgnoreCase(true);
  convert.SetIgnoreComments(true);
  convert.SetIgnoreCRLF(true);
  convert.SetIgnoreTabs(true);
  convert.SetIgnoreWhiteSpace(true);
  convert.SetStrictDefinitionCompare(true);
  // The comparison's result is the answer itself: true means re-create.
  return convert.CompareFunctionHeader(source->Definition(), target->Definition());
}

void TSQLSvr_MakeScriptEngine::ScriptModifiedDiagram(TCompareResult& ResValue) {
  try {
    auto* source = dynamic_cast<TDiagram*>(SourceOf(ResValue));
    auto* target = dynamic_cast<TDiagram*>(TargetOf(ResValue));
    if (!source || !target || !FScripter)
      return;
    // A difference in the stored diagram data or in its version replaces the whole diagram, as
    // neither is altered in place here.
    if (source->DSRefData != target->DSRefData || source->Version != target->Version) {
      FScripter->NewDropScript(target, nullptr, D::tdDropObject);
      FScripter->NewCreateScript(source, nullptr, D::tdCreateObject);
    }
    // Runs whether or not the diagram was replaced, because sub-items and the owner can differ
    // while data and version are equal.
    ScriptModifiedObject(ResValue, false);
  } catch (const std::exception& error) {
    if (FScripter)
      AlertStepFailed(*FScripter, SourceOf(ResValue), "Scripting the change", &error);
  }
}

void TSQLSvr_MakeScriptEngine::ScriptModifiedSchema(TCompareResult& ResValue, bool ReCreate) {
  try {
    // Both sides must be a TDBSchema. For any other pair nothing is requested and no alert is
    // raised.
    if (dynamic_cast<TDBSchema*>(SourceOf(ResValue)) && dynamic_cast<TDBSchema*>(TargetOf(ResValue)))
      ScriptModifiedObject(ResValue, ReCreate);
  } catch (const std::exception& error) {
    if (FScripter)
      AlertStepFailed(*FScripter, SourceOf(ResValue), "Scripting the change", &error);
  }
}

// ---- Dependants of re-created objects -----------------------------------------------------------

void TSQLSvr_MakeScriptEngine::RebindDefaultColumns(TBaseObject* SourceDefault,
                                                    TBaseObject* TargetDefault) {
  // Either side may be missing and the other then stands in for it. Only when both are null is
  // there nothing to do.
  if (!SourceDefault)
    SourceDefault = TargetDefault;
  if (!TargetDefault)
    TargetDefault = SourceDefault;
  if (!SourceDefault || !FScripter)
    return;
  // A column is bound to the default when name and owner both match exactly. Two defaults of the
  // same name under different owners are kept apart.
  const auto bound = [](const TColumn& Column, const TBaseObject& Default) {
    return Column.GetDefaultName() == Default.GetName() &&
           Column.GetDefaultOwner() == Default.GetOwner();
  };
  // Visits the columns of every table in one schema and queues a request for each bound one. A
  // missing schema or sorter skips that half and leaves the other to run.
  const auto walk = [&](TSchema* Schema, const TBaseObject& Default, TDependSorter2* Sorter,
                        bool Drop) {
    if (!Schema || !Sorter)
      return;
    for (TObject* t : Schema->Tables())
      if (auto* table = dynamic_cast<TBaseTable*>(t))
        for (TObject* c : table->Columns())
          if (auto* column = dynamic_cast<TColumn*>(c); column && bound(*column, Default)) {
            if (Drop)
              ProtectDrop(Sorter, column, table, D::tdDropDefault);
            else
              ProtectCreate(Sorter, column, table, D::tdBindDefault);
          }
  };
  // Unbinding follows the target's columns and binding the source's, so the two sets may differ.
  // If A and B are bound in the target and only B in the source, two drops and one bind are queued
  // and A stays unbound.
  walk(FTargetSchema, *TargetDefault, FScripter->DependSortDrop(), true);
  walk(FSourceSchema, *SourceDefault, FScripter->DependSortCreate(), false);
}

// Drops the target's triggers, procedures and functions implemented in the assembly and requests
// their source versions again, then rebuilds its CLR types. ScriptChangedDefinition calls this
// before it drops the assembly itself.
void TSQLSvr_MakeScriptEngine::RecreateAssemblyDependants(TBaseObject* SourceAssembly,
                                                          TBaseObject* TargetAssembly) {
  auto* assembly = dynamic_cast<TAssembly*>(SourceAssembly);
  auto* schema = dynamic_cast<TBaseSchema*>(FTargetSchema);
  if (!assembly || !TargetAssembly || !FScripter || !schema)
    return;
  // The source assembly's name is what the target's objects are matched against.
  const std::string name = assembly->GetName();
  // Adds only the create half, and only if the source has a counterpart. An object found in the
  // target alone is therefore dropped and not brought back.
  const auto recreate = [&](TBaseObject* Object, TObjectType Kind, D Phase) {
    if (TBaseObject* source = LocateSrcObject(Object, Kind))
      FScripter->NewCreateScript(source, nullptr, Phase);
  };
  try {
    // Shared by table, view and DDL triggers. The caller picks the create phase, since a view's
    // trigger is created in a phase of its own; the drop phase is the same for all three.
    const auto triggers = [&](const TBaseList& List, D CreatePhase) {
      for (TObject* object : List)
        if (auto* trigger = dynamic_cast<TSQLTrigger*>(object);
            trigger && ImplementedIn(trigger->Assembly, name)) {
          FScripter->NewDropScript(trigger, nullptr, D::tdDropTrigger);
          recreate(trigger, TObjectType::otTrigger, CreatePhase);
        }
    };
    for (TObject* object : schema->Tables())
      if (auto* table = dynamic_cast<TBaseTable*>(object))
        triggers(table->Triggers(), D::tdCreateTrigger);
    // The view list is reached through a pointer that can be null, unlike the other lists here.
    if (TBaseList* views = schema->GetViews())
      for (TObject* object : *views)
        if (auto* view = dynamic_cast<TBaseView*>(object))
          triggers(view->Triggers(), D::tdCreateViewTrigger);
    triggers(schema->DDLTriggers(), D::tdCreateTrigger);
    for (TObject* object : schema->Procedures())
      if (auto* procedure = dynamic_cast<TSQL2005StoredProcedure*>(object);
          procedure && ImplementedIn(procedure->Assembly, name)) {
        FScripter->NewDropScript(procedure, nullptr, D::tdDropObject);
        recreate(procedure, TObjectType::otSP, D::tdCreateObject);
      }
    for (TObject* object : schema->Functions())
      if (auto* function = dynamic_cast<TSQL2005UserFunction*>(object);
          function && ImplementedIn(function->Assembly, name)) {
        FScripter->NewDropScript(function, nullptr, D::tdDropObject);
        recreate(function, TObjectType::otFunction, D::tdCreateObject);
      }
    // Types that are not CLR types, or belong to another assembly, are passed over. So is a type
    // already in the action list, where an index other than -1 means found; this keeps it from
    // being rebuilt twice.
    for (TObject* object : schema->UDTs()) {
      auto* type = dynamic_cast<TSQLUDT*>(object);
      if (!type || type->UDTType != TUDTType::utCLRType || !ImplementedIn(type->Assembly, name) ||
          FScripter->ObjInActionList(type, nullptr, /*InTgt=*/true) != -1)
        continue;
      // A type without a source counterpart is left alone here, unlike the modules above, whose
      // drop is requested before the lookup.
      auto* source = dynamic_cast<TSQLUDT*>(LocateSrcObject(type, TObjectType::otUDT));
      if (!source)
        continue;
      // ScriptModifiedUDT works on a compare result, and an unchanged type may have none that says
      // modified. The pair is made up for this call, and ForceRecreate makes the rebuild
      // independent of any recorded difference.
      TCompareResult pair;
      pair.SetSource(source);
      pair.SetTarget(type);
      pair.SetStatus(S::osModified);
      ScriptModifiedUDT(pair, /*ForceRecreate=*/true);
    }
  } catch (const std::exception& error) {
    AlertStepFailed(*FScripter, assembly, "Re-creating the objects", &error);
  }
}

// Has three outcomes, chosen by DropOnly and by the source view: a drop alone, a drop followed by
// a create, or a drop when the source is not a TSQL2005View. Nothing happens if the target view
// has no full-text index.
void TSQLSvr_MakeScriptEngine::ScriptViewFullTextIndex(TBaseObject* TargetView,
                                                       TBaseObject* SourceView, bool DropOnly) {
  auto* target = dynamic_cast<TSQL2005View*>(TargetView);
  if (!FScripter || !target || !target->FullTextIndex())
    return;
  TSQLFullTextIndex* index = target->FullTextIndex();
  if (DropOnly) {
    // The source slots are null and the create phase is tdNone, so this request can only drop.
    FScripter->NewScript(nullptr, nullptr, index, target, D::tdDropFullTextVIndex, D::tdNone,
                         false);
    return;
  }
  if (auto* source = dynamic_cast<TSQL2005View*>(SourceView)) {
    FScripter->NewDropScript(index, target, D::tdDropFullTextVIndex);
    // A source view without a full-text index gets a request with only its view.
    FScripter->NewCreateScript(source->FullTextIndex(), source, D::tdCreateFullTextIndex);
    return;
  }
  FScripter->NewScript(nullptr, nullptr, index, target, D::tdDropFullTextIndex, D::tdNone, false);
}

// Acts only on a principal that is new or changed in the source. The unnamed parameters are not
// used; they let both sub-item handlers pass the full set of objects.
void TSQLSvr_MakeScriptEngine::CheckPrincipalSchema(TBasicObject* Principal, TBaseObject*,
                                                    TBasicObject*, TBaseObject*,
                                                    TObjectStatus Status) {
  if (Status != S::osDeleted && Status != S::osModified)
    return;
  // CheckNewSchema takes an object, so one is made up to carry the login's name as its owner. For
  // any other principal the owner is left unset.
  auto placeholder = std::make_unique<TBaseObject>();
  placeholder->SetName("NA");
  if (auto* login = dynamic_cast<TSQLLogin*>(Principal); login && login->ClassName() == "TSQLLogin")
    placeholder->SetOwner(login->GetName());
  // The engine takes ownership before the check, so the raw pointer handed over outlives this
  // call. After the move the local is empty, which is why the object is read back from the list.
  FSchemaPlaceholders.push_back(std::move(placeholder));
  CheckNewSchema(FSchemaPlaceholders.back().get());
}

} // namespace orv
