// The SQL Server engine's changes that reach over other objects: a user-defined type that is
// rebuilt moves every column of that type off it and back, with the routines, computed
// columns, defaults and schema-bound views on those columns; and a changed view that is
// re-created whole or keeps its place while its full-text index changes.

#include "script/sqlserver/sqlsvr_make_script_engine.h"

#include "script/compare_links.h"
#include "script/script_errors.h"
#include "script/sqlserver/sqlsvr_engine_parts.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/extended_property.h"
#include "model/permission.h"
#include "model/base_schema.h"
#include "model/routines.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_udt.h"
#include "model/table.h"
#include "model/udt.h"
#include "model/view.h"

namespace orv {

using D = TDescription;
using S = TObjectStatus;

namespace {

bool StartsWithBracket(const std::string& Text) { return !Text.empty() && Text.front() == '['; }

/// Whether ALTER can express the change of the type: only its bindings may differ.
bool ChangesInPlace(const TSQLUDT& Source, const TUDT& Target, const TCompareResult& Result,
                    bool ForceRecreate) {
  if (ForceRecreate || Source.BaseType != Target.BaseType || Source.Size() != Target.Size() ||
      Source.Nullable != Target.Nullable || Source.Assembly != Target.Assembly ||
      Source.AssemblyClass != Target.AssemblyClass || Source.UDTType != Target.UDTType)
    return false;
  // A CLR or table type is described by its definition text, so a change there also forces the
  // rebuild. For other kinds the fields compared above settle it and DefinitionModified is
  // ignored.
  const bool defined_by_text =
      Source.UDTType == TUDTType::utCLRType || Source.UDTType == TUDTType::utTableType;
  return !(defined_by_text && Result.DefinitionModified);
}

/// The column of SourceTable typed with SourceType, when the table's name matches.
TColumn* MatchingSourceColumn(const TSchema* SourceSchema, const TBaseTable& TargetTable,
                              const TUDT& SourceType, TBaseTable*& SourceTable) {
  // SourceTable is set as soon as the names match, even if no column is found, so only the
  // returned column tells success. The column's type is matched by object address, not by name.
  SourceTable = nullptr;
  if (!SourceSchema)
    return nullptr;
  for (TObject* object : SourceSchema->Tables()) {
    auto* table = dynamic_cast<TBaseTable*>(object);
    if (!table || !SameText(table->GetName(), TargetTable.GetName()))
      continue;
    SourceTable = table;
    for (TObject* c : table->Columns())
      if (auto* column = dynamic_cast<TColumn*>(c); column && column->UDT == &SourceType)
        return column;
    return nullptr;
  }
  return nullptr;
}

/// The type dropped and created again, with every target column of it moved off and back.
void RebuildUDT(TSQLSvr_MakeScriptEngine& Engine, TScriptManager& Scripter, TSQLUDT& Source,
                TUDT& Target) {
  // SQL Server refuses to drop a type while a column or routine still uses it, so these have to
  // let go first. The requests are not made in that order: the drop of the type is asked for
  // before its columns are moved. The phase tag given with each request tells the steps apart, so
  // keep each tag with its step.
  if (!Target.RuleName.empty())
    Scripter.NewDropScript(&Target, &Target, D::tdUnbindRule);
  Scripter.NewDropScript(&Target, nullptr, D::tdDropUDT);
  Engine.DropRoutinesUsingType(&Target);
  Scripter.NewCreateScript(&Source, nullptr, D::tdCreateUDTObject);
  TDependSorter2* drop = Scripter.DependSortDrop();
  TDependSorter2* create = Scripter.DependSortCreate();
  if (Engine.TargetSchema())
    for (TObject* t : Engine.TargetSchema()->Tables()) {
      auto* table = dynamic_cast<TBaseTable*>(t);
      if (!table)
        continue;
      for (TObject* c : table->Columns()) {
        auto* column = dynamic_cast<TColumn*>(c);
        if (!column || column->UDT != &Target)
          continue;
        TBaseTable* source_table = nullptr;
        TColumn* source_column = MatchingSourceColumn(Engine.SourceSchema(), *table, Source, source_table);
        // A column cannot change its type while computed columns are built on it, so those are
        // handled first, along with their keys.
        Engine.RecreateComputedColumns(column->ColName, table, /*WithKeys=*/true, /*AllItems=*/false);
        if (StartsWithBracket(column->DefaultValue))
          ProtectDrop(drop, column, table, D::tdDropDefault);
        // The target's default is taken off here, and the source's own is bound further down only
        // when the source column passes its check.
        if (source_column) {
          // Normally the steps form a pair: one moves the target column off the type, the other
          // gives the column the source's type. When the check turns the source column away, only
          // the first is requested, with tdNone in place of the create phase.
          if (Engine.CheckSourceTableItem(source_column, source_table)) {
            Scripter.NewDropScript(column, table, D::tdAlterDownUDT);
            Scripter.NewCreateScript(source_column, source_table, D::tdAlterUpUDT);
            if (dynamic_cast<TSQLBaseColumn*>(source_column) &&
                StartsWithBracket(source_column->DefaultValue))
              ProtectCreate(create, source_column, source_table, D::tdBindDefault);
          } else {
            Scripter.NewScript(source_column, source_table, column, table, D::tdAlterDownUDT,
                                 D::tdNone, false);
          }
        }
        // Schema binding forbids changing a column that a view reads, so such views have to make
        // way for the type change.
        Engine.RecreateDependentSchemaBoundViews(table);
        Engine.CheckForSchemaBoundPermDrops();
      }
    }
  Engine.AddDependentsToMakeList(&Target, /*ForDrop=*/false);
  if (!Target.GetDefaultName().empty())
    Scripter.NewDropScript(&Target, &Target, D::tdUnBindUDT);
}

/// The type kept in place: only its default and rule bindings follow the source.
void AlterUDTBindings(TScriptManager& Scripter, TSQLUDT& Source, TUDT& Target) {
  // Name and owner both count, so the same default name under another owner is a change. A binding
  // the source no longer has is dropped; one that differs, such as d1 becoming d2, goes through
  // the alter step.
  const bool default_changed = Source.GetDefaultName() != Target.GetDefaultName() ||
                               Source.GetDefaultOwner() != Target.GetDefaultOwner();
  const bool rule_changed =
      Source.RuleName != Target.RuleName || Source.RuleOwner != Target.RuleOwner;
  if (default_changed && Source.GetDefaultName().empty())
    Scripter.NewDropScript(&Target, nullptr, D::tdDropDefault);
  else if (rule_changed && Source.RuleName.empty())
    Scripter.NewDropScript(&Target, nullptr, D::tdDropRule);
  else if (default_changed || rule_changed)
    Scripter.NewScript(&Source, nullptr, &Target, nullptr, D::tdNone, D::tdAlterUDTObject,
                         false);
}

} // namespace

// ---- User-defined types -------------------------------------------------------------------------

void TSQLSvr_MakeScriptEngine::ScriptModifiedUDT(TCompareResult& ResValue, bool ForceRecreate) {
  // A result lacking one side is passed over silently, while objects of the wrong class throw. The
  // source must be a TSQLUDT, the target only a TUDT.
  if (!SourceOf(ResValue) || !TargetOf(ResValue) || !FScripter)
    return;
  auto* source = dynamic_cast<TSQLUDT*>(SourceOf(ResValue));
  auto* target = dynamic_cast<TUDT*>(TargetOf(ResValue));
  if (!source || !target)
    throw EScriptStepError("Cannot have null UDTs for alter script");
  if (!ChangesInPlace(*source, *target, ResValue, ForceRecreate))
    RebuildUDT(*this, *FScripter, *source, *target);
  else
    AlterUDTBindings(*FScripter, *source, *target);
  ForEachSubResult(ResValue, [&](TCompareResult& Sub) {
    TBasicObject* ss = SourceOf(Sub);
    TBasicObject* st = TargetOf(Sub);
    // The status is told from the target's side: osAdded is an item only the target has and is
    // dropped, osDeleted one only the source has and is created. This runs after a rebuild as well
    // as after a change of bindings.
    switch (Sub.Status()) {
    case S::osAdded:
      if (dynamic_cast<TExtendedProperty*>(st))
        FScripter->NewDropScript(st, target, D::tdDropProperty);
      else if (dynamic_cast<TPermission*>(st))
        FScripter->NewDropScript(st, target, D::tdDropPerm);
      break;
    case S::osDeleted:
      if (dynamic_cast<TExtendedProperty*>(ss))
        FScripter->NewCreateScript(ss, source, D::tdCreateExtProp);
      else if (dynamic_cast<TPermission*>(ss))
        FScripter->NewCreateScript(ss, source, D::tdCreatePerm);
      break;
    case S::osModified:
      if (dynamic_cast<TExtendedProperty*>(ss))
        FScripter->NewCreateScript(ss, source, D::tdAlterExtProp);
      else if (dynamic_cast<TPermission*>(ss))
        FScripter->NewScript(ss, source, st, target, D::tdNone, D::tdAlterPerm, false);
      break;
    case S::osSame:
    case S::osColOrderDiffers:
      break;
    }
  });
}

// Walks the target's dependencies on the type, drops the functions and procedures found there and
// asks for their creation again where they are to stay. Returns the last routine found, or null
// when there is none or when the type, target schema or scripter is missing.
TBaseObject* TSQLSvr_MakeScriptEngine::DropRoutinesUsingType(TBaseObject* TargetType) {
  if (!TargetType || !FTargetSchema || !FScripter)
    return nullptr;
  TBaseObject* last = nullptr;
  for (TObject* object : FTargetSchema->ComplexDependencyList()) {
    auto* dependency = dynamic_cast<TDependency*>(object);
    if (!dependency || dependency->ReferencedID != TargetType->ID())
      continue;
    TBaseObject* routine = FindObjectByID(dependency, /*FromSource=*/false, /*Referenced=*/false);
    const bool function = dynamic_cast<TUserFunction*>(routine) != nullptr;
    if (!function && !dynamic_cast<TStoredProcedure*>(routine))
      continue;
    last = routine;
    const TObjectType kind = function ? TObjectType::otFunction : TObjectType::otSP;
    const TMakeItem* item = FindMakeItem(routine, kind, /*Reverse=*/false);
    const TCompareResult* result = item ? item->CompareResult : nullptr;
    // A routine selected in its own right is created again from the source side of its compare
    // result. For a function, the column expressions that call it are dealt with first, since the
    // server will not drop a function they use.
    if (result && (result->Selected() || result->ScriptSelected)) {
      if (function)
        RecreateDependentColumnExpressions(dynamic_cast<TBaseObject*>(TargetOf(*result)));
      FScripter->NewDropScript(routine, nullptr, D::tdDropObject);
      if (IsKeptInTarget(routine, kind, false) && SourceOf(*result))
        FScripter->NewCreateScript(SourceOf(*result), nullptr, D::tdCreateObject);
      continue;
    }
    // An unselected routine is dropped only because it stands in the type's way. If it is kept, it
    // comes back from its source counterpart, or, for a function without one, from the target's
    // own definition.
    FScripter->NewDropScript(routine, nullptr, D::tdDropDependObject);
    if (!IsKeptInTarget(routine, kind, false))
      continue;
    TBaseObject* source = LocateSrcObject(routine, kind);
    if (source)
      FScripter->NewCreateScript(source, nullptr, D::tdCreateObject);
    else if (function)
      FScripter->NewCreateScript(routine, nullptr, D::tdCreateObject);
  }
  return last;
}

// ---- Views --------------------------------------------------------------------------------------

bool TSQLSvr_MakeScriptEngine::ScriptModifiedView(TCompareResult& ResValue, bool& ReCreate) {
  ReCreate = false;
  auto* source = dynamic_cast<TBaseView*>(SourceOf(ResValue));
  auto* target = dynamic_cast<TBaseView*>(TargetOf(ResValue));
  if (!source || !target || !FScripter || !IsEncryptedScriptable(ResValue))
    return false;
  bool result = TMakeScriptEngine::ScriptModifiedView(ResValue, ReCreate);
  // Once the view is created anew, its full-text index is handled as a whole and the sub-results
  // are skipped; scripting them too could drop the same index twice.
  if (ReCreate) {
    ScriptViewFullTextIndex(target, source, /*DropOnly=*/true);
    return result;
  }
  ForEachSubResult(ResValue, [&](TCompareResult& Sub) {
    TBasicObject* ss = SourceOf(Sub);
    TBasicObject* st = TargetOf(Sub);
    const bool column = dynamic_cast<TSQLFullTextColumn*>(ss ? ss : st) != nullptr;
    const bool index = dynamic_cast<TSQLFullTextIndex*>(ss ? ss : st) != nullptr;
    if (!column && !index)
      return;
    const D drop_phase = column ? D::tdDropFullTextIndexCol : D::tdDropFullTextIndex;
    const D create_phase = column ? D::tdCreateFullTextIndexCol : D::tdCreateFullTextIndex;
    // A modified item counts as both: it is dropped in its target form and created in its source
    // form, not altered. The null tests below cover items that exist on one side only.
    const bool drops = Sub.Status() == S::osAdded || Sub.Status() == S::osModified;
    const bool creates = Sub.Status() == S::osDeleted || Sub.Status() == S::osModified;
    if (drops && st) {
      FScripter->NewDropScript(st, target, drop_phase);
      // A full-text step turns the result to true even if the base method returned false for the
      // view itself.
      result = true;
    }
    if (creates && ss) {
      FScripter->NewCreateScript(ss, source, create_phase);
      result = true;
    }
  });
  return result;
}

} // namespace orv
