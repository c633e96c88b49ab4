// Changed SQL Server tables: whether the target can be altered in place or must be rebuilt,
// and the drop and create requests of every differing sub-item (columns, constraints,
// indexes, foreign keys, full-text indexes and their columns, triggers, extended properties,
// permissions) in their phases. Once a table is sent to a rebuild its walk ends: the rebuild
// scripts the whole table, so no in-place request of it may follow.

#include "script/sqlserver/sqlsvr_make_script_engine.h"
#include "script/sqlserver/sqlsvr_script.h"

#include "script/compare_links.h"

#include "core/text_compare.h"
#include "model/constraint.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/index.h"
#include "model/permission.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "model/sqlserver/sql_table.h"
#include "model/sqlserver/sql_trigger.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_option_families.h"
#include "project/sqlsvr_options.h"

#include <algorithm>
#include <typeinfo>

namespace orv {

using D = TDescription;
using S = TObjectStatus;

namespace {

/// The SQL Server table options of the project; nil for other option sets.
const TSQLSvrTableOptions* SqlTableOptions(const TBaseProject* Project) {
  return Project && Project->Options()
             ? dynamic_cast<const TSQLSvrTableOptions*>(Project->Options()->GetTableOptions())
             : nullptr;
}

const TScriptOptions* ScriptOptionsOf(const TBaseProject* Project) {
  return Project && Project->Options() ? Project->Options()->GetScriptOptions() : nullptr;
}

const TBaseCompareOptions* CompareOptionsOf(const TBaseProject* Project) {
  return Project && Project->Options() ? Project->Options()->GetCompareOptions() : nullptr;
}

std::string OrPrimary(const std::string& Group) { return Group.empty() ? "PRIMARY" : Group; }

TDataCompression CompressionAt(const TSQLTable& Table, int Index) {
  const auto* partition = Table.Partitions().As<TSQLTablePartition>(Index);
  return partition ? partition->Compression : TDataCompression::dcNone;
}

bool IsXMLIndex(const TIndex& Index) {
  return Index.IndexType == TIndexType::itPXML || Index.IndexType == TIndexType::itXML;
}

D CreatePhaseOfKind(int Kind) {
  switch (Kind) {
  case -1: return D::tdCreateTablePK;
  case 1: return D::tdCreatePXMLIndex;
  case 2: return D::tdCreateSecXMLIndex;
  case 3: return D::tdCreateSecSecXMLIndex;
  default: return D::tdCreateTableItem;
  }
}

D DropPhaseOfType(const TIndex& Index) {
  switch (Index.IndexType) {
  case TIndexType::itPrimary: return D::tdDropPK;
  case TIndexType::itPXML: return D::tdDropXMLIndex;
  case TIndexType::itXML: return D::tdDropSecXMLIndex;
  default: return D::tdDropIndex;
  }
}

} // namespace

// ---- In place or rebuilt --------------------------------------------------------------------

bool TSQLSvr_MakeScriptEngine::ScriptModifiedTable(TCompareResult& ResValue, bool& ReCreate,
                                                   bool CheckOnly) {
  ReCreate = false;
  FTableRebuilt = false;
  auto* s = dynamic_cast<TBaseTable*>(SourceOf(ResValue));
  auto* t = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  if (!s || !t || !FScripter)
    return false;
  FCurrentSourceTable = s;
  struct TEndTable {
    const TBaseTable*& Current;
    ~TEndTable() { Current = nullptr; }
  } end_table{FCurrentSourceTable};
  auto* s8 = dynamic_cast<TSQL2008Table*>(s);
  auto* t8 = dynamic_cast<TSQL2008Table*>(t);
  // 1. History tables follow their system-versioned table.
  if (s8 && t8 && t8->TemporalType == 1) {
    if (s8->TemporalType == 1 && !ResValue.ColumnModified &&
        s8->Is_RDA_Enabled != t8->Is_RDA_Enabled) {
      if (const auto* target = dynamic_cast<const TSQL2016Schema*>(FTargetSchema);
          target && !target->IsRemoteDataArchiveEnabled)
        FScripter->AddAlert(TErrorState::esBad, "Stretch not defined",
                            "Stretch Database functionality is not available in target database. "
                            "This may create script problems.",
                            -1, "", false);
      FScripter->NewScript(s, s, t, t, D::tdNone, D::tdAlterTableItemEx, false);
      return false;
    }
    if (ResValue.Status() == S::osModified) {
      ReCreate = true;
      ScriptReCreateTable(ResValue, D::tdCreateEarlyArchiveObject);
      FTableRebuilt = true;
      return false;
    }
  }
  // 2. Forced.
  const TScriptOptions* script = ScriptOptionsOf(FProject);
  ReCreate = ResValue.ForceTableRecreate ||
             (script && script->DropAndRecreateTables && script->DropAndRecreateObjects);
  const TSQLSvrTableOptions* options = SqlTableOptions(FProject);
  const bool ignore_groups = options && options->IgnoreFileGroups;
  const bool ignore_compression = options && options->IgnoreDataCompression;
  // 3. Storage.
  if (!ReCreate && !ignore_groups) {
    if (!SameText(OrPrimary(s->GetFileGroup()), OrPrimary(t->GetFileGroup())))
      ReCreate = true;
    const std::string st = s->GetTextFileGroup();
    const std::string tt = t->GetTextFileGroup();
    if (!(st.empty() && tt.empty()) && !SameText(OrPrimary(st), OrPrimary(tt)))
      ReCreate = true;
    if (const auto* s5 = dynamic_cast<const TSQL2005Table*>(s)) {
      const auto* t5 = dynamic_cast<const TSQL2005Table*>(t);
      if (s5->PartitionCol != (t5 ? t5->PartitionCol : std::string()))
        ReCreate = true;
    }
    if (s8 && t8) {
      if (s8->Filestream != t8->Filestream)
        ReCreate = true;
      else if (Table_CheckPartCompressionChanged(s8, t8))
        ReCreate = true;
    }
  }
  // 4. Partitions.
  if (!ReCreate && !ignore_groups && !ignore_compression && s8 && t8) {
    const int sc = s8->Partitions().Count();
    const int tc = t8->Partitions().Count();
    if (sc != tc || (sc > 0 && CompressionAt(*s8, 0) != CompressionAt(*t8, 0)))
      ReCreate = true;
  }
  // 5. Memory optimisation, 6. temporal kind.
  if (!ReCreate && s8 && t8) {
    if (s8->IsMemoryOpt != t8->IsMemoryOpt || s8->IsExternal != t8->IsExternal ||
        s8->TemporalType != t8->TemporalType ||
        (!s8->HistoryTableName.empty() && !SameText(s8->HistoryTableName, t8->HistoryTableName)) ||
        (!s8->HistoryTableOwner.empty() &&
         !SameText(s8->HistoryTableOwner, t8->HistoryTableOwner)) ||
        (t8->TemporalType == 2 && (ResValue.ColumnModified || ResValue.ConstraintModified)))
      ReCreate = true;
  }
  // 7. The shared walk over columns and sub-items.
  if (ReCreate)
    FTableRebuilt = true;
  bool result = TMakeScriptEngine::ScriptModifiedTable(ResValue, ReCreate, CheckOnly);
  if (FTableRebuilt)
    ReCreate = true;
  // 8. Change tracking and lock escalation.
  if (!CheckOnly && !ReCreate && s8 && t8 &&
      (s8->ChangesTrack != t8->ChangesTrack || s8->LockEscalation != t8->LockEscalation ||
       s8->ChangesTrackColumn != t8->ChangesTrackColumn || HistoryRetentionDiffers(*s8, *t8))) {
    if (!s8->ChangesTrack && s8->ChangesTrackColumn != t8->ChangesTrackColumn)
      FScripter->NewScript(s, s, t, t, D::tdDropTblChange, D::tdNone, false);
    else
      FScripter->NewScript(s, s, t, t, D::tdNone, D::tdAlterTableItemEx, false);
    result = true;
  }
  return result;
}

void TSQLSvr_MakeScriptEngine::RebuildFromWalk(TCompareResult& ResValue, bool ClearProtection) {
  auto* s = dynamic_cast<TBaseTable*>(SourceOf(ResValue));
  auto* t = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  if (!FScripter || FTableRebuilt)
    return;
  if (!ClearProtection)
    FScripter->ResetDependent(FResetPos);
  // The rebuild writes the whole table: the in-place items registered for it so far go.
  if (TDependSorter2* drop = FScripter->DependSortDrop(); drop && t)
    drop->RemoveAllProtectionDrop(t);
  if (TDependSorter2* create = FScripter->DependSortCreate(); create && s)
    create->RemoveAllProtectionCreate(s);
  FTableRebuilt = true;
  ScriptReCreateTable(ResValue, D::tdRecreateTable);
}

void TSQLSvr_MakeScriptEngine::ScriptModTableNonColumns(TCompareResultGroup& AProps,
                                                        TCompareResult& Parent) {
  if (FTableRebuilt)
    return;
  AProps.CalcTotals();
  if (AProps.TotalDifferent == 0)
    return;
  for (TObject* object : AProps.Results()) {
    if (FTableRebuilt)
      return;
    auto* item = dynamic_cast<TCompareResult*>(object);
    if (!item)
      continue;
    if (item->Status() == S::osAdded)
      TableMod_CheckRemove(*item, Parent);
    else if (item->Status() == S::osDeleted)
      TableMod_CheckNew(*item, Parent);
    else if (item->Status() == S::osModified)
      TableMod_CheckModified(*item, Parent);
  }
}

void TSQLSvr_MakeScriptEngine::ProcessColumns(TCompareResult& ResValue,
                                              TCompareResultGroup* ColOrderProps,
                                              TCompareResultGroup* ColNameProps, bool IgnoreCase,
                                              bool& ReCreate) {
  if (FTableRebuilt)
    return;
  TMakeScriptEngine::ProcessColumns(ResValue, ColOrderProps, ColNameProps, IgnoreCase, ReCreate);
  if (ReCreate && !ColCheckMode)
    FTableRebuilt = true;
}

bool TSQLSvr_MakeScriptEngine::Table_CheckForReCreate(TCompareResult& ResValue,
                                                      TCompareResultGroup& ColResultGroup,
                                                      const std::string& DTypes,
                                                      bool IgnoreCase) {
  return TMakeScriptEngine::Table_CheckForReCreate(ResValue, ColResultGroup, DTypes, IgnoreCase);
}

bool TSQLSvr_MakeScriptEngine::Table_CheckForChangeInName(TCompareResultGroup* ColNameProps,
                                                          const std::string& AColName,
                                                          bool IgnoreCase) {
  return TMakeScriptEngine::Table_CheckForChangeInName(ColNameProps, AColName, IgnoreCase);
}

bool TSQLSvr_MakeScriptEngine::Table_CheckForCompleteColChange(TBasicObject* SrcCol,
                                                               TBasicObject* TgtCol, bool& NotTgt,
                                                               bool& ReCreate, bool IgnoreCase) {
  return TMakeScriptEngine::Table_CheckForCompleteColChange(SrcCol, TgtCol, NotTgt, ReCreate,
                                                            IgnoreCase);
}

bool TSQLSvr_MakeScriptEngine::Table_CheckPartCompressionChanged(TBaseTable* SourceTable,
                                                                 TBaseTable* TargetTable) {
  const auto* s = dynamic_cast<const TSQL2008Table*>(SourceTable);
  const auto* t = dynamic_cast<const TSQL2008Table*>(TargetTable);
  const TSQLSvrTableOptions* options = SqlTableOptions(FProject);
  if (!s || !t || (options && options->IgnoreDataCompression))
    return false;
  const int sc = s->Partitions().Count();
  const int tc = t->Partitions().Count();
  for (int i = 0; i < std::max(sc, tc); ++i) {
    if (i < sc && i < tc) {
      if (CompressionAt(*s, i) != CompressionAt(*t, i))
        return true;
    } else if (CompressionAt(i < sc ? *s : *t, i) != TDataCompression::dcNone) {
      return true;
    }
  }
  return false;
}

int TSQLSvr_MakeScriptEngine::CheckOnContraintsForRecreate(const TCustomList* ChangeList,
                                                           TCompareResult& ChangeObject) {
  const int answer = TMakeScriptEngine::CheckOnContraintsForRecreate(ChangeList, ChangeObject);
  const auto* t = dynamic_cast<const TSQL2008Table*>(ChangeObject.Target());
  return answer == 1 && t && t->HasFileStream() ? 2 : answer;
}

// ---- Sub-items ------------------------------------------------------------------------------

int TSQLSvr_MakeScriptEngine::IndexCreateKind(const TBasicObject* Index) const {
  const auto* index = dynamic_cast<const TIndex*>(Index);
  if (!index)
    return 0;
  if (const auto* sql = dynamic_cast<const TSQL2005Index*>(index); sql && IsXMLIndex(*index)) {
    if (dynamic_cast<const TSQL2014Index*>(index) && !sql->XML_Second_Name.empty())
      return 3;
    return sql->XMLSecondaryType.empty() ? 1 : 2;
  }
  return index->IsPK() ? -1 : 0;
}

bool TSQLSvr_MakeScriptEngine::ClusteredUniqueForcesRebuild(const TBasicObject* Item,
                                                            const TBaseTable* Source) const {
  const auto* constraint = dynamic_cast<const TConstraint*>(Item);
  if (!constraint || constraint->ConstraintType != TConstraintType::ctUnique ||
      !constraint->IsClustered)
    return false;
  if (dynamic_cast<const TSQLAzureTable*>(Source))
    return true;
  const auto* table = dynamic_cast<const TSQL2008Table*>(Source);
  if (!table || !table->HasFileStream())
    return false;
  // Bracketed on both sides: a key over [id] is no key over [rowguid_id].
  const std::string guid = table->FindUniqIdentInCols();
  const std::string columns = constraint->DisplayColumns(&constraint->Columns(), true, false);
  return !guid.empty() && !columns.empty() && guid.find(columns) != std::string::npos;
}

bool TSQLSvr_MakeScriptEngine::TableMod_CheckRemove(TCompareResult& Item,
                                                    TCompareResult& ResValue) {
  if (FTableRebuilt)
    return true;
  if (TMakeScriptEngine::TableMod_CheckRemove(Item, ResValue))
    return true;
  auto* t = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  TBasicObject* item = TargetOf(Item);
  if (!t || !item || !FScripter)
    return false;
  TDependSorter2* drop = FScripter->DependSortDrop();
  if (auto* index = dynamic_cast<TIndex*>(item)) {
    const auto* s8 = dynamic_cast<const TSQL2008Table*>(ResValue.Source());
    const auto* t8 = dynamic_cast<const TSQL2008Table*>(t);
    D phase = index->IsPK() ? D::tdDropPK : D::tdDropIndex;
    if (dynamic_cast<const TSQLAzureTable*>(t) && index->IsPK()) {
      FScripter->AddAlert(TErrorState::esBad, "Cannot Drop PK",
                          "Cannot drop Primary Key on Azure Table " + t->DisplayName(), -1, "",
                          false);
      phase = D::tdDropIndex;
    } else if (IsXMLIndex(*index)) {
      phase = IndexCreateKind(index) < 2 ? D::tdDropXMLIndex : D::tdDropSecXMLIndex;
    } else if (index->IsPK() && s8 && t8 && s8->TemporalType == 2 && t8->TemporalType == 2) {
      RebuildFromWalk(ResValue, true);
      return true;
    }
    if (FTargetSchema)
      ProtectReferencingFKs(&FTargetSchema->Tables(), index->InTableView, index->IndexName(), 1,
                            false);
    ProtectIndexDependents(index, t, true, true);
    ProtectDrop(drop, index, t, phase);
    return true;
  }
  if (dynamic_cast<TSQLFullTextIndex*>(item)) {
    FScripter->NewDropScript(item, t, D::tdDropFullTextIndex);
    return true;
  }
  ProtectDrop(drop, item, t, D::tdDropTableItem);
  return true;
}

bool TSQLSvr_MakeScriptEngine::TableMod_CheckNew(TCompareResult& Item, TCompareResult& ResValue) {
  if (FTableRebuilt)
    return true;
  if (TMakeScriptEngine::TableMod_CheckNew(Item, ResValue))
    return true;
  auto* s = dynamic_cast<TBaseTable*>(SourceOf(ResValue));
  auto* t = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  TBasicObject* item = SourceOf(Item);
  if (!s || !item || !FScripter)
    return false;
  TDependSorter2* create = FScripter->DependSortCreate();
  if (dynamic_cast<TSQLFullTextIndex*>(item)) {
    ScriptFullTextIndex(s, t, false, false);
    return true;
  }
  if (dynamic_cast<TConstraint*>(item)) {
    if (ClusteredUniqueForcesRebuild(item, s))
      RebuildFromWalk(ResValue, false);
    else
      FScripter->NewCreateScript(item, s, D::tdCreateTableItem);
    return true;
  }
  if (auto* index = dynamic_cast<TIndex*>(item)) {
    const int kind = IndexCreateKind(index);
    if (kind != -1) {
      ProtectCreate(create, index, s, CreatePhaseOfKind(kind));
      return true;
    }
    if (const auto* s8 = dynamic_cast<const TSQL2008Table*>(s); s8 && s8->TemporalType == 2) {
      RebuildFromWalk(ResValue, false);
      return true;
    }
    ProtectCreate(create, index, s, D::tdCreateTablePK);
    DidCreatePK = true;
    return true;
  }
  ProtectCreate(create, item, s, D::tdCreateTableItem);
  return true;
}

bool TSQLSvr_MakeScriptEngine::TableMod_CheckModified(TCompareResult& Item,
                                                      TCompareResult& ResValue) {
  if (FTableRebuilt)
    return true;
  TMakeScriptEngine::TableMod_CheckModified(Item, ResValue);
  auto* s = dynamic_cast<TBaseTable*>(SourceOf(ResValue));
  auto* t = dynamic_cast<TBaseTable*>(TargetOf(ResValue));
  TBasicObject* si = SourceOf(Item);
  TBasicObject* ti = TargetOf(Item);
  if (!s || !t || !FScripter)
    return false;
  TScriptManager& m = *FScripter;
  TDependSorter2* drop = m.DependSortDrop();
  TDependSorter2* create = m.DependSortCreate();
  int flag = 0;
  const bool constraint_change = Item.ConstraintModified || Item.CheckConstraintModified;
  if (dynamic_cast<TSQLFullTextIndex*>(si) || dynamic_cast<TSQLFullTextIndex*>(ti)) {
    if (FullTextIndexNeedsRecreate(si, ti)) {
      ScriptFullTextIndex(s, t, false, true);
      flag = 1;
    } else if (Item.Properties().Empty()) {
      ScriptFullTextIndex(s, t, true, false);
    } else if (!ProcessTableSubItems(&Item.Properties(), s, t, 0)) {
      ScriptFullTextIndex(s, nullptr, false, false);
    }
  } else if (auto* constraint = dynamic_cast<TConstraint*>(si); constraint && constraint_change) {
    if (ClusteredUniqueForcesRebuild(constraint, s)) {
      RebuildFromWalk(ResValue, false);
      return true;
    }
    if (Item.ConstraintModified && FTargetSchema)
      if (const auto* old = dynamic_cast<const TConstraint*>(ti))
        ProtectReferencingFKs(&FTargetSchema->Tables(), old->InTable ? old->InTable : t,
                              old->ConstraintName, 1, false);
    ProtectDrop(drop, ti, t, D::tdDropConstraint);
    ProtectCreate(create, si, s, D::tdCreateTableItem);
    return true;
  } else if (constraint_change || (dynamic_cast<TIndex*>(si) && Item.IndexModified)) {
    if (dynamic_cast<TForeignKey*>(si)) {
      ProtectDrop(drop, ti, t, D::tdDropRefFK);
      ProtectCreate(create, si, s, D::tdCreateRefFK);
    } else if (auto* index = dynamic_cast<TIndex*>(si)) {
      auto* old = dynamic_cast<TIndex*>(ti);
      if ((Item.IndexModified || Item.ConstraintModified) && FTargetSchema && old)
        ProtectReferencingFKs(&FTargetSchema->Tables(), old->InTableView ? old->InTableView : t,
                              old->IndexName(), 1, false);
      if (old) {
        ProtectIndexDependents(old, t, false, false);
        ProtectDrop(drop, old, t, DropPhaseOfType(*old));
      }
      ProtectCreate(create, index, s, CreatePhaseOfKind(IndexCreateKind(index)));
    } else {
      ProtectCreate(create, si, s, D::tdAlterTableItem);
    }
    return true;
  }
  // The common tail: sub-properties of the item.
  if (Item.SubPropertyModified && !Item.Properties().Empty()) {
    const auto* st = dynamic_cast<const TSQL2008Trigger*>(si);
    const auto* tt = dynamic_cast<const TSQL2008Trigger*>(ti);
    const TBaseCompareOptions* compare = CompareOptionsOf(FProject);
    if (!(compare && compare->IgnoreDML_TriggerOrder) && st && tt &&
        (st->IsFirst != tt->IsFirst || st->IsLast != tt->IsLast)) {
      m.NewDropScript(ti, t, D::tdDropTrigger);
      m.NewCreateScript(si, nullptr, D::tdCreateTrigger);
    } else {
      ProcessTableSubItems(&Item.Properties(), s, t, flag);
    }
  } else if (dynamic_cast<TExtendedProperty*>(si) || dynamic_cast<TPermission*>(si)) {
    ProtectCreate(create, si, s, D::tdAlterTableItem);
  }
  return true;
}

bool TSQLSvr_MakeScriptEngine::ProcessTableSubItems(TBaseList* Groups, TBaseObject* SourceTable,
                                                    TBaseObject* TargetTable, int Flag) {
  if (!Groups || !FScripter)
    return false;
  TScriptManager& m = *FScripter;
  TDependSorter2* drop = m.DependSortDrop();
  TDependSorter2* create = m.DependSortCreate();
  bool handled = false;
  for (TObject* g : *Groups) {
    auto* group = dynamic_cast<TCompareResultGroup*>(g);
    if (!group)
      continue;
    for (TObject* r : group->Results()) {
      auto* result = dynamic_cast<TCompareResult*>(r);
      if (!result)
        continue;
      TBasicObject* si = SourceOf(*result);
      TBasicObject* ti = TargetOf(*result);
      switch (result->Status()) {
      case S::osAdded:
        handled = true;
        if (dynamic_cast<TSQLFullTextColumn*>(ti)) {
          if (!Flag)
            m.NewDropScript(ti, TargetTable, D::tdDropFullTextIndexCol);
        } else if (const auto* index = dynamic_cast<const TIndex*>(ti)) {
          ProtectDrop(drop, ti, TargetTable,
                      IsXMLIndex(*index) ? D::tdDropXMLIndex : D::tdDropIndex);
        } else if (dynamic_cast<TConstraint*>(ti)) {
          ProtectDrop(drop, ti, TargetTable, D::tdDropConstraint);
        } else {
          ProtectDrop(drop, ti, TargetTable, D::tdDropTableItem);
        }
        break;
      case S::osDeleted:
        handled = true;
        if (dynamic_cast<TSQLFullTextColumn*>(si)) {
          if (!Flag)
            m.NewCreateScript(si, SourceTable, D::tdCreateFullTextIndexCol);
        } else if (dynamic_cast<TExtendedProperty*>(si)) {
          m.NewCreateScript(si, SourceTable, D::tdCreateExtProp);
        } else if (dynamic_cast<TPermission*>(si)) {
          m.NewCreateScript(si, SourceTable, D::tdCreatePerm);
        } else {
          m.NewScript(si, SourceTable, ti, TargetTable, D::tdNone, D::tdCreateTableItem, false);
        }
        break;
      case S::osModified:
        handled = true;
        if (dynamic_cast<TForeignKey*>(si)) {
          ProtectDrop(drop, ti, TargetTable, D::tdDropRefFK);
          ProtectCreate(create, si, SourceTable, D::tdCreateRefFK);
        } else if (dynamic_cast<TSQLFullTextColumn*>(si)) {
          if (!Flag) {
            m.NewDropScript(ti, TargetTable, D::tdDropFullTextIndexCol);
            m.NewCreateScript(si, SourceTable, D::tdCreateFullTextIndexCol);
          }
        } else {
          ProtectCreate(create, si, SourceTable, D::tdAlterTableItem);
        }
        break;
      default: break;
      }
    }
  }
  return handled;
}

bool TSQLSvr_MakeScriptEngine::TableMod_DependFixup(TCompareResult& ResValue) {
  auto* s = dynamic_cast<TSQLTable*>(SourceOf(ResValue));
  if (FTableRebuilt || !s || dynamic_cast<TSQL2000Table*>(s) || !FScripter)
    return false;
  TDependSorter2* create = FScripter->DependSortCreate();
  bool any = false;
  for (TObject* object : s->Indexes()) {
    auto* index = dynamic_cast<TIndex*>(object);
    const int kind = IndexCreateKind(index);
    if (kind == 1 || kind == 2) {
      ProtectCreate(create, index, s, kind == 1 ? D::tdCreatePXMLIndex : D::tdCreateSecXMLIndex);
      any = true;
    }
  }
  return any;
}

// ---- Full-text indexes of a changed table ---------------------------------------------------

void TSQLSvr_MakeScriptEngine::ScriptFullTextIndex(TBaseObject* SourceTable,
                                                   TBaseObject* TargetTable, bool Alter,
                                                   bool Drop) {
  if (!FScripter)
    return;
  const D create = Alter ? D::tdAlterFullTextIndex : D::tdCreateFullTextIndex;
  auto* s = dynamic_cast<TBaseTable*>(SourceTable);
  TBasicObject* s_fti = s ? s->GetFTI() : nullptr;
  if (auto* t = dynamic_cast<TBaseTable*>(TargetTable)) {
    TBasicObject* t_fti = t->GetFTI();
    if (Drop)
      FScripter->NewScript(s_fti, s, t_fti, t, D::tdDropFullTextIndex, D::tdNone, false);
    FScripter->NewScript(s_fti, s, t_fti, t, D::tdNone, create, false);
    return;
  }
  if (s && s->PK() && CheckSourceTableItem(s->PK(), s))
    FScripter->NewScript(s_fti, s, nullptr, nullptr, D::tdNone, create, false);
}

bool TSQLSvr_MakeScriptEngine::FullTextIndexNeedsRecreate(const TBasicObject* Source,
                                                          const TBasicObject* Target) const {
  const auto* s = dynamic_cast<const TSQLFullTextIndex*>(Source);
  const auto* t = dynamic_cast<const TSQLFullTextIndex*>(Target);
  if (!s || !t)
    return false;
  if (s->Catalog != t->Catalog || s->UniqueIndex != t->UniqueIndex)
    return true;
  const TSQLSvrTableOptions* options = SqlTableOptions(FProject);
  if (options && !options->IgnoreChangeTracking && s->TrackChanges != t->TrackChanges)
    return true;
  if (typeid(*s) != typeid(*t))
    return true;
  if (const auto* s8 = dynamic_cast<const TSQL2008FullTextIndex*>(s)) {
    const auto* t8 = dynamic_cast<const TSQL2008FullTextIndex*>(t);
    if (s8->StopListOff != t8->StopListOff || s8->Stoplist != t8->Stoplist ||
        (!(options && options->IgnoreFileGroups) && s8->GetFileGroup() != t8->GetFileGroup()))
      return true;
  }
  if (const auto* s12 = dynamic_cast<const TSQL2012FullTextIndex*>(s))
    if (FTargetSchema && FTargetSchema->SchemaLevel() >= 2009)
      return s12->SearchPropertyList !=
             dynamic_cast<const TSQL2012FullTextIndex*>(t)->SearchPropertyList;
  return false;
}

} // namespace orv
