// Changed Oracle tables: whether a table is altered in place or recreated, the table-attribute
// alter, renamed keys, and the steps of the table's constraints, indexes and other sub-items.

#include "script/oracle/oracle_make_script_engine.h"

#include "script/compare_links.h"

#include "compare/compare_results.h"

#include "core/text_compare.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/oracle/oracle_keys.h"
#include "model/oracle/oracle_table.h"
#include "model/permission.h"
#include "model/schema.h"
#include "model/table.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/ora_options.h"
#include "project/schema_compare_project.h"
#include "project/schema_option_families.h"

namespace orv {

using D = TDescription;
using S = TObjectStatus;

namespace {

// Decides for a changed table between recreating it and altering it in place, and schedules the
// matching steps on FScripter. ScriptModifiedTable settles the table itself, while
// Table_RecreateTest answers the same question for one column. ScriptModTableNonColumns sends the
// differing sub-items, apart from a renamed key pair, by status to TableMod_CheckRemove,
// TableMod_CheckNew or TableMod_CheckModified. The source is the wanted state and the target is
// what gets changed: osAdded marks an item found in the target, to be dropped, and osDeleted one
// found in the source, to be created.
const TOptions* OptionsOf(const TBaseProject* Project) {
  return Project ? Project->Options() : nullptr;
}

// One differing field is enough. ScriptModifiedTable turns a true answer into a recreate, but asks
// only when data compression is compared or tablespaces are ignored.
bool PartitionOrCompressionDiffers(const TOracleTable& S, const TOracleTable& T) {
  return S.IsPartitioned != T.IsPartitioned || S.PartitionType != T.PartitionType ||
         S.Compression != T.Compression || S.CompressFor != T.CompressFor;
}

// A difference in what the table is (index-organised, of an object type, nested or external) leads
// to a recreate whatever the options say. PhysicalDiffers, by contrast, leads to an alter in
// place.
bool StructureDiffers(const TOracleTable& S, const TOracleTable& T) {
  return S.IOTType != T.IOTType || S.IOTName != T.IOTName || S.TypeOwner != T.TypeOwner ||
         S.TypeName != T.TypeName || S.Nested != T.Nested || S.NestedTable != T.NestedTable ||
         S.NestedReturnType != T.NestedReturnType || S.ExternalName != T.ExternalName ||
         S.ExternalDirectory != T.ExternalDirectory || S.ExternalAccess != T.ExternalAccess;
}

// ScriptModifiedTable answers a difference here with an alter step, provided attributes and
// physical attributes are both compared. LOGGING is no part of this test, because it has its own
// option there.
bool PhysicalDiffers(const TOracleTable& S, const TOracleTable& T) {
  return S.PCTFree != T.PCTFree || S.PCTUsed != T.PCTUsed || S.IniTrans != T.IniTrans ||
         S.MaxTrans != T.MaxTrans || S.InitialExtent != T.InitialExtent ||
         S.MinExtent != T.MinExtent || S.MaxExtent != T.MaxExtent || S.Freelists != T.Freelists ||
         S.FreelistGroups != T.FreelistGroups;
}

// A check, an object that is no constraint and a null pointer all give false, since dynamic_cast
// of null is null. ScriptModTableNonColumns relies on a true answer when it later uses static_cast
// to TConstraint.
bool IsKey(const TBasicObject* Object) {
  const auto* constraint = dynamic_cast<const TConstraint*>(Object);
  return constraint && (constraint->ConstraintType == TConstraintType::ctUnique ||
                        constraint->ConstraintType == TConstraintType::ctPrimary);
}

/// A primary-key index for the create actions: an Oracle XML index never counts.
bool IsPKIndex(const TIndex& Index) {
  return Index.IsPK() && !(dynamic_cast<const TOracleIndex*>(&Index) &&
                           Index.IndexType == TIndexType::itXML);
}

// TableMod_CheckNew and TableMod_CheckModified both answer such a key by recreating the whole
// table instead of adding or changing the key alone.
bool IsClusteredUnique(const TBasicObject* Object) {
  const auto* constraint = dynamic_cast<const TConstraint*>(Object);
  return constraint && constraint->ConstraintType == TConstraintType::ctUnique &&
         constraint->IsClustered;
}

/// The tablespace a table goes to when tablespaces are mapped automatically: the one the
/// comparison mapped it to (the default tablespace of the target user its owner maps to), else
/// the one its loader recorded.
std::string AutoMappedTablespace(const TBaseProject* Project, const TOracleTable& Table) {
  const auto* project = dynamic_cast<const TSchemaCompareProject*>(Project);
  // With another kind of project, or without comparison results, this is null and the loader's
  // value is used. An empty mapping counts as no mapping, so it does not hide the loader's value
  // either.
  const auto* results =
      project ? dynamic_cast<const TCompareResults*>(project->CompareResults()) : nullptr;
  if (results)
    if (std::string mapped = results->MappedTablespace(&Table); !mapped.empty())
      return mapped;
  return Table.MappedTablespace;
}

} // namespace

// Returns the base class's answer and hands the recreate decision back through ReCreate. The
// recreate tests come first, so the base class starts from their result; the alter steps come last
// and are meant for a table that stays. With CheckOnly set the decision is still made, but none of
// the alter steps below is scheduled.
bool TOracle_MakeScriptEngine::ScriptModifiedTable(TCompareResult& ResValue, bool& ReCreate,
                                                   bool CheckOnly) {
  auto* source = dynamic_cast<TBaseTable*>(SourceOf(ResValue));
  auto* target = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  if (!source || !target) {
    // ReCreate is an output, so it is set on this early return too; otherwise the caller would
    // read whatever it held before.
    ReCreate = false;
    return false;
  }
  ReCreate = ResValue.ForceTableRecreate;
  const TOptions* options = OptionsOf(FProject);
  const auto* table_options =
      options ? dynamic_cast<const TOraTableOptions*>(options->GetTableOptions()) : nullptr;
  const auto* compare =
      options ? dynamic_cast<const TOraCompareOptions*>(options->GetCompareOptions()) : nullptr;
  auto* s = dynamic_cast<TOracleTable*>(source);
  auto* t = dynamic_cast<TOracleTable*>(target);
  const bool ignore_tablespaces = compare && compare->IgnoreTablespaces;
  // The partition test may ask for a recreate, but never takes back one that the comparison
  // already demanded.
  if (((!ReCreate && table_options && !table_options->IgnoreDataCompression) ||
       ignore_tablespaces) &&
      s && t && PartitionOrCompressionDiffers(*s, *t))
    ReCreate = true;
  if (!ReCreate && s && t && StructureDiffers(*s, *t))
    ReCreate = true;
  const bool answer = TMakeScriptEngine::ScriptModifiedTable(ResValue, ReCreate, CheckOnly);
  // ReCreate is tested after the base call, so a recreate decided by then suppresses the in-place
  // steps. Altering a table that is about to be replaced would be wasted work.
  if (ReCreate || CheckOnly || !s || !t || !FScripter)
    return answer;
  const auto alter = [&] {
    FScripter->NewScript(s, s, t, t, D::tdNone, D::tdAlterTableItemEx, false);
  };
  const TScriptOptions* script = options ? options->GetScriptOptions() : nullptr;
  const TBaseCompareOptions* base_compare = options ? options->GetCompareOptions() : nullptr;
  if (script && !(base_compare && base_compare->IgnoreTablespaces)) {
    // With automatic mapping the recorded names do not count, only where each table ends up. A
    // source in tablespace A and a target in B, both mapped to C, need no step; without automatic
    // mapping the same pair differs in FileGroup and is altered.
    if (script->AutoMapTablespaces
            ? AutoMappedTablespace(FProject, *s) != AutoMappedTablespace(FProject, *t)
            : s->FileGroup != t->FileGroup)
      alter();
  }
  if (const auto* ora = dynamic_cast<const TOraBaseCompareOptions*>(base_compare);
      ora && !ora->IgnoreAttributes) {
    if (!ora->IgnorePhysicalAttributes && PhysicalDiffers(*s, *t))
      alter();
    // Logging is its own option: a LOGGING change is written whether or not the physical
    // attributes are compared.
    if (!ora->IgnoreLogging && s->Logging != t->Logging)
      alter();
    if (s->Instances != t->Instances || s->Cache != t->Cache || s->Degree != t->Degree)
      alter();
  }
  return answer;
}

// Names are in lower case and wrapped in commas, so a search for a name with its commas finds
// whole names: ",raw," does not match inside ",long raw,". Keep the leading and the trailing comma
// when adding a type, or the first and last names stop matching.
std::string TOracle_MakeScriptEngine::RecreateDataTypes() {
  return ",bfile,blob,clob,long,long raw,nclob,raw,,timestamp,timestamp with time zone,"
         "timestamp with local time zone,";
}

// A yes from the base class is final, while a no is followed by the Oracle reasons for a recreate.
// DataType_test is a comma-wrapped list in the form that RecreateDataTypes returns.
bool TOracle_MakeScriptEngine::Table_RecreateTest(TCompareResult* CheckItem,
                                                  const std::string& DataType_test,
                                                  bool IgnoreCase) {
  if (TMakeScriptEngine::Table_RecreateTest(CheckItem, DataType_test, IgnoreCase))
    return true;
  if (!CheckItem)
    return false;
  if (const auto* target = dynamic_cast<const TColumn*>(TargetOf(*CheckItem));
      target && target->GUIDCol)
    return true;
  const auto* source = dynamic_cast<const TColumn*>(SourceOf(*CheckItem));
  // The column exists in the source and is to be added to the target, so there is no old column to
  // compare with. The type list decides alone here: a new clob column is looked up as ",clob,",
  // and the tests below are not reached.
  if (CheckItem->Status() == S::osDeleted)
    return source && DataType_test.find("," + source->GetDataType() + ",") != std::string::npos;
  // The name is searched for the prefix anywhere, so an owner in front, as in MDSYS.SDO_GEOMETRY,
  // still matches.
  if (source && LowerCaseAscii(source->GetDataType()).find("sdo_") != std::string::npos)
    return true;
  return CheckItem->Changed("Lob") || CheckItem->Changed("VArray");
}

// Works on one group of sub-items at a time. For constraints it first looks for a key that merely
// changed its name, then sends the remaining items to the handler for their status.
void TOracle_MakeScriptEngine::ScriptModTableNonColumns(TCompareResultGroup& AProps,
                                                        TCompareResult& Parent) {
  // The totals must be calculated before TotalDifferent is read, since the early return depends on
  // them.
  AProps.CalcTotals();
  if (AProps.TotalDifferent == 0)
    return;
  const TBasicObject* new_key = nullptr;
  const TBasicObject* old_key = nullptr;
  if (AProps.ObjectType() == "Constraints") {
    TCompareResult* dropped = nullptr;
    TCompareResult* added = nullptr;
    // The names follow the target: dropped is a key found only there, added one found only in the
    // source. The last match on each side is kept, so at most one pair is tried for a rename.
    for (TObject* object : AProps.Results()) {
      auto* r = dynamic_cast<TCompareResult*>(object);
      if (!r)
        continue;
      if (r->Status() == S::osAdded && IsKey(TargetOf(*r)))
        dropped = r;
      else if (r->Status() == S::osDeleted && IsKey(SourceOf(*r)))
        added = r;
    }
    if (dropped && added && FScripter) {
      const auto* a = static_cast<const TConstraint*>(SourceOf(*added));
      const auto* b = static_cast<const TConstraint*>(TargetOf(*dropped));
      // The same columns in the same order mean the same key under another name, so PK_A (ID) and
      // PK_B (ID) need a rename and no rebuild. The lists are compared as text: (A, B) and (B, A)
      // differ, and both keys then go through the loop below.
      if (a->DisplayColumns(nullptr, true, false) == b->DisplayColumns(nullptr, true, false)) {
        FScripter->NewScript(SourceOf(*added), dynamic_cast<TBaseObject*>(SourceOf(Parent)),
                             TargetOf(*dropped), dynamic_cast<TBaseObject*>(TargetOf(Parent)),
                             D::tdNone, D::tdRenameObject, false);
        new_key = SourceOf(*added);
        old_key = TargetOf(*dropped);
      }
    }
  }
  for (TObject* object : AProps.Results()) {
    auto* item = dynamic_cast<TCompareResult*>(object);
    if (!item)
      continue;
    // Both halves of a renamed pair are still in the results; without this skip the key would be
    // renamed and also dropped and created. The null tests matter as well: without them an item
    // with no source would equal an unset new_key and be passed over.
    if ((new_key && SourceOf(*item) == new_key) || (old_key && TargetOf(*item) == old_key))
      continue;
    if (item->Status() == S::osAdded)
      TableMod_CheckRemove(*item, Parent);
    else if (item->Status() == S::osDeleted)
      TableMod_CheckNew(*item, Parent);
    else if (item->Status() == S::osModified)
      TableMod_CheckModified(*item, Parent);
  }
}

// Returns true once the drop has been registered, by the base class or here, and false when there
// is no scripter or no target object.
bool TOracle_MakeScriptEngine::TableMod_CheckRemove(TCompareResult& Item,
                                                    TCompareResult& ResValue) {
  if (TMakeScriptEngine::TableMod_CheckRemove(Item, ResValue))
    return true;
  auto* table = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  TBasicObject* target = TargetOf(Item);
  if (!FScripter || !target)
    return false;
  TDependSorter2* drop = FScripter->DependSortDrop();
  // An index needs more than its own drop: foreign keys in the target schema that reference it and
  // objects that depend on it are protected too. Without a target schema there is no table list to
  // search, so the foreign key part is left out.
  if (auto* index = dynamic_cast<TIndex*>(target)) {
    ProtectDrop(drop, index, table,
                index->IndexType == TIndexType::itXML ? D::tdDropXMLIndex : D::tdDropIndex);
    if (FTargetSchema)
      ProtectReferencingFKs(&FTargetSchema->Tables(), index->InTableView, index->IndexName(), 1,
                            false);
    ProtectIndexDependents(index, index->InTableView, true, false);
    return true;
  }
  ProtectDrop(drop, target, table, D::tdDropTableItem);
  return true;
}

// Returns true when the base class has dealt with the item or the whole table is to be recreated.
// After scheduling a create for the single item it returns false, so false does not mean that
// nothing was done.
bool TOracle_MakeScriptEngine::TableMod_CheckNew(TCompareResult& Item, TCompareResult& ResValue) {
  if (TMakeScriptEngine::TableMod_CheckNew(Item, ResValue))
    return true;
  auto* table = dynamic_cast<TBaseTable*>(SourceOf(ResValue));
  TBasicObject* source = SourceOf(Item);
  if (!FScripter || !source)
    return false;
  TDependSorter2* create = FScripter->DependSortCreate();
  // This test must stand before the general constraint branch, which would otherwise schedule a
  // plain create. ResetDependent runs ahead of the recreate, in the same order as in
  // TableMod_CheckModified.
  if (IsClusteredUnique(source)) {
    FScripter->ResetDependent(FResetPos);
    ScriptReCreateTable(ResValue, D::tdRecreateTable);
    return true;
  }
  if (dynamic_cast<TConstraint*>(source)) {
    FScripter->NewCreateScript(source, table, D::tdCreateTableItem);
    return false;
  }
  if (auto* index = dynamic_cast<TIndex*>(source)) {
    if (IsPKIndex(*index)) {
      ProtectCreate(create, index, table, D::tdCreateTablePK);
      // Records that a primary key has been scheduled. An XML index does not get here, because
      // IsPKIndex excludes it even when its IsPK answers true.
      DidCreatePK = true;
    } else {
      ProtectCreate(create, index, table, D::tdCreateTableItem);
    }
    return false;
  }
  ProtectCreate(create, source, table, D::tdCreateTableItem);
  return false;
}

// The base class runs first and its answer is kept in framework, which some branches return and
// others replace with true. Constraints are handled first, then foreign keys and indexes, and last
// the changes confined to sub-properties.
bool TOracle_MakeScriptEngine::TableMod_CheckModified(TCompareResult& Item,
                                                      TCompareResult& ResValue) {
  const bool framework = TMakeScriptEngine::TableMod_CheckModified(Item, ResValue);
  if (!FScripter)
    return framework;
  auto* source_table = dynamic_cast<TBaseTable*>(SourceOf(ResValue));
  auto* target_table = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  TBasicObject* source = SourceOf(Item);
  TBasicObject* target = TargetOf(Item);
  TDependSorter2* drop = FScripter->DependSortDrop();
  TDependSorter2* create = FScripter->DependSortCreate();
  // Does nothing unless the target is a TOracleConstraint and a target schema is set.
  const auto protect_referencing = [&] {
    if (auto* constraint = dynamic_cast<TOracleConstraint*>(target); constraint && FTargetSchema)
      ProtectReferencingFKs(&FTargetSchema->Tables(), constraint->InTable,
                            constraint->ConstraintName, 1, false);
  };
  if ((Item.ConstraintModified || Item.CheckConstraintModified) &&
      dynamic_cast<TConstraint*>(source)) {
    if (IsClusteredUnique(source)) {
      FScripter->ResetDependent(FResetPos);
      ScriptReCreateTable(ResValue, D::tdRecreateTable);
      return true;
    }
    // Foreign keys can reference a primary or unique key but never a check, so a change to a check
    // alone leaves them untouched.
    if (Item.ConstraintModified)
      protect_referencing();
    // An index-organised table keeps its key: the key is the table's storage.
    if (const auto* oracle = dynamic_cast<const TOracleTable*>(target_table);
        oracle && oracle->IOTType != TIOTType::itOff)
      return true;
    const auto* s = dynamic_cast<const TOracleConstraint*>(source);
    const auto* t = dynamic_cast<const TOracleConstraint*>(target);
    // The enabled and validated states can be changed by ALTER TABLE ... MODIFY CONSTRAINT, so the
    // key and its index stay in place. Returning here keeps the drop and create below from being
    // scheduled as well.
    if (Item.ConstraintModified && s && t &&
        (s->Validated != t->Validated || s->Disabled != t->Disabled)) {
      FScripter->NewScript(source, source_table, target, target_table, D::tdNone,
                           D::tdAlterOraConstraint, false);
      return true;
    }
    // The XML and spatial indexes of the table hang on its primary key.
    ProtectIndexDependents(target, target_table, false, false);
    // Oracle cannot change a constraint's columns or condition in place, so it is dropped and
    // created again. The drop has to be scheduled first, since the new constraint may carry the
    // same name as the old one.
    FScripter->NewScript(nullptr, nullptr, target, target_table, D::tdDropConstraint, D::tdNone,
                         true);
    FScripter->NewScript(source, source_table, target, target_table, D::tdNone,
                         D::tdCreateTableItem, false);
    return true;
  }
  if (Item.ConstraintModified || Item.CheckConstraintModified ||
      (Item.IndexModified && dynamic_cast<TIndex*>(source))) {
    if (dynamic_cast<TForeignKey*>(source)) {
      ProtectDrop(drop, target, target_table, D::tdDropRefFK);
      ProtectCreate(create, source, source_table, D::tdCreateRefFK);
      return framework;
    }
    if (Item.IndexModified || Item.ConstraintModified)
      protect_referencing();
    if (auto* index = dynamic_cast<TIndex*>(source)) {
      auto* target_index = dynamic_cast<TIndex*>(target);
      if (target_index) {
        ProtectIndexDependents(target_index, target_index->InTableView, false, false);
        D action = D::tdDropIndex;
        // The kind of the target index selects the drop, because that is the index that exists.
        // The source index selects the create further down, so a change of kind drops by the old
        // kind and creates by the new one.
        switch (target_index->IndexType) {
        case TIndexType::itPrimary: action = D::tdDropPK; break;
        case TIndexType::itPXML: action = D::tdDropXMLIndex; break;
        case TIndexType::itXML: action = D::tdDropSecXMLIndex; break;
        default: break;
        }
        ProtectDrop(drop, target_index, target_table, action);
      }
      ProtectCreate(create, index, source_table,
                    IsPKIndex(*index) ? D::tdCreateTablePK : D::tdCreateTableItem);
      return framework;
    }
    ProtectCreate(create, source, source_table, D::tdAlterTableItem);
    return framework;
  }
  if (Item.SubPropertyModified && !Item.Properties().Empty())
    ProcessTableSubItems(&Item.Properties(), source_table, target_table, 0);
  else if (dynamic_cast<TExtendedProperty*>(source) || dynamic_cast<TPermission*>(source))
    ProtectCreate(create, source, source_table, D::tdAlterTableItem);
  return true;
}

// Handles the differences nested inside one modified item. The result tells whether at least one
// sub-item was added, deleted or modified; the last parameter is not used.
bool TOracle_MakeScriptEngine::ProcessTableSubItems(TBaseList* Groups, TBaseObject* SourceTable,
                                                    TBaseObject* TargetTable, int) {
  if (!Groups || !FScripter)
    return false;
  bool any = false;
  TDependSorter2* drop = FScripter->DependSortDrop();
  TDependSorter2* create = FScripter->DependSortCreate();
  for (TObject* g : *Groups) {
    auto* group = dynamic_cast<TCompareResultGroup*>(g);
    if (!group)
      continue;
    for (TObject* r : group->Results()) {
      auto* sub = dynamic_cast<TCompareResult*>(r);
      if (!sub)
        continue;
      TBasicObject* source = SourceOf(*sub);
      TBasicObject* target = TargetOf(*sub);
      switch (sub->Status()) {
      case S::osAdded:
        any = true;
        // The drop action follows the object's type: index first, then constraint, and the general
        // table item for the rest.
        ProtectDrop(drop, target, TargetTable,
                    dynamic_cast<TIndex*>(target)        ? D::tdDropIndex
                    : dynamic_cast<TConstraint*>(target) ? D::tdDropConstraint
                                                         : D::tdDropTableItem);
        break;
      case S::osDeleted:
        any = true;
        if (dynamic_cast<TExtendedProperty*>(source))
          FScripter->NewCreateScript(source, SourceTable, D::tdCreateExtProp);
        else if (dynamic_cast<TPermission*>(source))
          FScripter->NewCreateScript(source, SourceTable, D::tdCreatePerm);
        else
          FScripter->NewScript(source, SourceTable, target, TargetTable, D::tdNone,
                               D::tdCreateTableItem, false);
        break;
      case S::osModified:
        any = true;
        // A modified foreign key is dropped and created again through the two sorters, whereas
        // other modified sub-items get a single alter step.
        if (dynamic_cast<TForeignKey*>(source)) {
          ProtectDrop(drop, target, TargetTable, D::tdDropRefFK);
          ProtectCreate(create, source, SourceTable, D::tdCreateRefFK);
        } else {
          ProtectCreate(create, source, SourceTable, D::tdAlterTableItem);
        }
        break;
      case S::osSame:
      case S::osColOrderDiffers:
        break;
      }
    }
  }
  return any;
}

} // namespace orv
