// TDC_DataMapper's refresh of a stored map against newly loaded schemas: each mapped pair and
// column found again by its cleaned name, brought up to date and its changes told as alerts;
// pairs and columns that no longer exist leave the map with a message.
#include "datacompare/data_mapper.h"

#include "datacompare/data_mapper_sides.h"

#include "core/base_list.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "model/column.h"
#include "model/constraint_object.h"
#include "model/table.h"
#include "model/view.h"
#include "project/data_compare_project.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

namespace orv {

// Walks the list in order and returns the first column whose cleaned name equals the cleaned Name,
// so with options that ignore case and underscores, Order_ID finds orderid. A column that takes no
// part in data compare is passed over, which makes a mapped column that stops taking part look
// missing to UpdateMappedColumns. Position may be null; it receives the index in the list, not
// ColPos, and stays untouched when nothing matches.
const TColumn* TDC_DataMapper::FindSchemaColumn(const TBaseList& Columns, const std::string& Name, bool,
                                                int* Position) const {
  const std::string wanted = CleanName(Name);
  for (int k = 0; k < Columns.Count(); ++k) {
    const auto* column = dynamic_cast<const TColumn*>(Columns.Get(k));
    if (!column || !TakesPartInDataCompare(*column) || CleanName(column->ColName) != wanted)
      continue;
    if (Position)
      *Position = k;
    return column;
  }
  return nullptr;
}

// Brings one map column up to date from the schema column of each side given. A null side is
// skipped and keeps what it holds, which is how one-sided candidates are filled. Stored values are
// compared with the schema before FillColumnSide runs, because the alerts need the old ones.
void TDC_DataMapper::RefreshColumn(const TDCTable& MapItem, TDCColumn& Column, const TColumn* Source, int SourcePos,
                                   const TColumn* Target, int TargetPos, bool Warnings, int MapState, const std::string& SourceTable,
                                   const std::string& TargetTable) {
  for (bool target : {false, true}) {
    const TColumn* schema_column = target ? Target : Source;
    if (!schema_column)
      continue;
    const TSide& side = target ? *FTarget : *FSource;
    const std::string table_name = target ? TargetTable : SourceTable;
    const std::string type = side.Describer->DataTypeText(*schema_column);
    if (Warnings) {
      const std::string& stored_name = target ? Column.TgtCol : Column.SrcCol;
      if (stored_name != schema_column->ColName)
        FAlertList->Add(fmt::format("The column {} in {} had a name change however still meets the match criteria and has been updated.",
                                    schema_column->ColName, table_name));
      // Only the target's generated columns are left out: a value the source computes is
      // compared and written where the target holds it plainly.
      if (target && Column.TgtComputed != schema_column->Computed)
        FAlertList->Add(fmt::format("The column {} in {} has is now computed and will be ignored.", schema_column->ColName,
                                    table_name));
      if ((target ? Column.TgtType() : Column.SrcType()) != type)
        FAlertList->Add(fmt::format("The type for {} in {} has changed.", schema_column->ColName, table_name));
      // The base type is checked apart from the type text: a user-defined type can keep its name
      // while the type beneath it changes.
      if ((target ? Column.TgtBaseType : Column.SrcBaseType) != BaseTypeOf(*schema_column, side.Schema))
        FAlertList->Add(fmt::format("The type for {} in {} has changed.", schema_column->ColName, table_name));
    }
    // A stored conversion survives the refresh: it is saved before FillColumnSide and put back
    // after it. An empty one is not restored, so whatever the fill leaves there stands.
    const std::string kept_cvt = target ? Column.TgtCvt : Column.SrcCvt;
    FillColumnSide(Column, *schema_column, target, target ? TargetPos : SourcePos);
    if (!kept_cvt.empty())
      (target ? Column.TgtCvt : Column.SrcCvt) = kept_cvt;
    // Tested after the fill and regardless of Warnings, so a new candidate raises this alert too.
    if (target ? Column.IsTgtClr : Column.IsSrcClr)
      FAlertList->Add(fmt::format("The column {} in {} has a CLR column data type. The compare and scripting may not work as expected.",
                                  schema_column->ColName, table_name));
  }
  // The target's position takes precedence; the source's serves only a column without a target.
  // SortMapCols orders the mapped columns by their original position.
  if (Target)
    Column.OriginalColPos = TargetPos;
  else if (Source)
    Column.OriginalColPos = SourcePos;
  Column.MapState = static_cast<TDCMapState>(MapState);
  // This is the column's own test; the overload taking MapItem, used below, applies the project's
  // ignore options. Selected is not touched in this branch.
  if (Column.LeftOutOfCompare()) {
    Column.IgnoreCompare = true;
  } else if (Source && Target) {
    // Under these conditions the selection is set afresh, so a column deselected earlier is
    // selected again unless an ignore option excludes it. Otherwise the stored choice stays, and
    // the refresh can only switch it off.
    if ((!Running && (FProject->AutoNewTables() || FProject->Designtime())) || FProject->AutoNewCols() ||
        (FProject->UpdateModeType() == TDataCompareProjectType::dcptAdaptive && MayRebuildMap()))
      Column.Selected = !LeftOutOfCompare(MapItem, Column);
    else if (LeftOutOfCompare(MapItem, Column))
      // An ignore option switched on after the column was mapped reaches it all the same: a
      // stored map would otherwise keep comparing the timestamps (or binaries, identities, row
      // GUIDs) the options leave out. The column stays mapped, so inserted rows still carry it.
      Column.Selected = false;
  }
}

// Refreshes the mapped columns of a pair, then lists the schema columns left over as one-sided
// candidates. False comes back only when stop_on_missing is set and a mapped column is gone; the
// columns are then half refreshed, and UpdateMapped drops the pair.
bool TDC_DataMapper::UpdateMappedColumns(TDCTable& MapItem, TBaseObject& Source, TBaseObject& Target) {
  if (!HasColumnList(Source) || !HasColumnList(Target))
    return true;
  const TBaseList& source_cols = ColumnsOf(Source);
  const TBaseList& target_cols = ColumnsOf(Target);
  // Taken before any removal: with 10 mapped columns of which 2 are gone, this holds 10 while 8
  // remain.
  MapItem.LastColCount = MapItem.MappedCols().Count();
  std::vector<const TColumn*> found_source, found_target;
  const bool stop_on_missing =
      Running && FProject->UpdateModeType() == TDataCompareProjectType::dcptPeristent && FProject->IgnoreMissCol();
  // k advances only past a column that stays. After a delete the next column has moved into place
  // k and must be looked at there.
  for (int k = 0; k < MapItem.MappedCols().Count();) {
    TDCColumn& column = *MapItem.MappedCols().Items(k);
    int sp = -1, tp = -1;
    const TColumn* s = FindSchemaColumn(source_cols, column.SrcCol, false, &sp);
    const TColumn* t = FindSchemaColumn(target_cols, column.TgtCol, true, &tp);
    if (!s || !t) {
      // The message is built before Delete, since column refers to the item about to go. When both
      // sides are missing, only the source is named.
      FAlertList->Add(fmt::format("The column {} of {} was removed from the data map: it no longer exists on the {} side",
                                  !s ? column.SrcCol : column.TgtCol, MapItem.SrcTable, !s ? "source" : "target"));
      MapItem.MappedCols().Delete(k);
      if (stop_on_missing)
        return false;
      continue;
    }
    RefreshColumn(MapItem, column, s, s->ColPos - 1, t, t->ColPos, true, static_cast<int>(TDCMapState::cmsMapped),
                  Source.DisplayName(), Target.DisplayName());
    found_source.push_back(s);
    found_target.push_back(t);
    ++k;
  }
  // The surviving half of a pair removed above comes back here: if Price is gone from the target,
  // the source's Price is not in found_source and becomes a cmsNoTarget candidate, unless already
  // listed.
  for (bool target : {false, true}) {
    const TBaseList& list = target ? target_cols : source_cols;
    const auto& found = target ? found_target : found_source;
    for (int k = 0; k < list.Count(); ++k) {
      const auto* column = dynamic_cast<const TColumn*>(list.Get(k));
      if (!column || !TakesPartInDataCompare(*column) ||
          std::find(found.begin(), found.end(), column) != found.end())
        continue;
      bool known = false;
      for (int c = 0; c < MapItem.UnMappedCols().Count() && !known; ++c)
        known = SameText(target ? MapItem.UnMappedCols().Items(c)->TgtCol : MapItem.UnMappedCols().Items(c)->SrcCol,
                         column->ColName);
      if (known)
        continue;
      TDCColumn* candidate = MapItem.UnMappedCols().Add();
      // With one side null, RefreshColumn skips its selection step. Warnings are off because a new
      // candidate has no stored values to compare.
      RefreshColumn(MapItem, *candidate, target ? nullptr : column, column->ColPos - 1, target ? column : nullptr, column->ColPos,
                    false, static_cast<int>(target ? TDCMapState::cmsNoSource : TDCMapState::cmsNoTarget),
                    Source.DisplayName(), Target.DisplayName());
    }
  }
  // Pairing comes last because it needs the candidates gathered above. AutoNSWCol starts it too,
  // though it is not among the conditions under which RefreshColumn selects afresh.
  if (FProject->AutoNewCols() ||
      (FProject->UpdateModeType() == TDataCompareProjectType::dcptAdaptive && MayRebuildMap()) ||
      FProject->AutoNSWCol() || (!Running && (FProject->AutoNewTables() || FProject->Designtime())))
    AutoMapColumns(MapItem);
  return true;
}

// Checks each mapped pair against the loaded schemas, in order: both objects exist, neither is a
// partition, both have columns, the columns refresh, the key index is there. The first failure
// drops the pair.
bool TDC_DataMapper::UpdateMapped() {
  TDC_Tables& mapped = FProject->MappedTables();
  // Reset before the early return, so an empty map does not report the count of an earlier
  // refresh.
  FLeftOutTables = 0;
  if (mapped.Count() == 0)
    return true;
  FFoundTables.clear();
  mapped.LastTableCount = mapped.Count();
  const bool persistent_run = Running && FProject->UpdateModeType() == TDataCompareProjectType::dcptPeristent;
  for (int k = 0; k < mapped.Count();) {
    TDCTable& table = *mapped.Items(k);
    int sp = -1, tp = -1;
    TBaseObject* source = FindSchemaTable(table.SrcTable, table.SrcOwner, table.IsSrcView, false, &sp);
    TBaseObject* target = FindSchemaTable(table.TgtTable, table.TgtOwner, table.IsTgtView, true, &tp);
    // A copy of the stored names, taken before they are overwritten below, so messages show the
    // pair as the map knew it.
    const std::string pair_name = table.SrcOwner + "." + table.SrcTable;
    auto drop = [&](const std::string& Why, bool LeftOut = true) {
      // Every pair the refresh takes away is said, so a run never loses a table silently; one
      // the run was to compare counts as not compared.
      FAlertList->Add(fmt::format("The table {} was removed from the data map: {}", pair_name, Why));
      // Read before Delete, as table refers to the item being removed. After drop, the caller must
      // leave table alone and go on without advancing k.
      if (LeftOut && table.Selected())
        ++FLeftOutTables;
      mapped.Delete(k);
    };
    if (!source || !target) {
      drop(!source ? "the source object no longer exists" : "the target object no longer exists");
      // The pair is already removed and counted when the refresh stops here; the pairs after it
      // are left unrefreshed.
      if (persistent_run && FProject->StoponErr())
        return false;
      continue;
    }
    // A map made before partitions were known for what they are may pair one: its rows are
    // compared through its partitioned table, and would be twice.
    TBaseObject* root = PartitionRootOf(*source, FSource->Schema);
    if (!root)
      root = PartitionRootOf(*target, FTarget->Schema);
    if (root) {
      drop(fmt::format("it is a partition of {}, whose rows are compared through it", root->DisplayName()),
           /*LeftOut=*/false);
      continue;
    }
    // The HasColumnList tests come first so that ColumnsOf is reached only for objects that have a
    // column list.
    if (!HasColumnList(*source) || !HasColumnList(*target) || ColumnsOf(*source).Count() == 0 ||
        ColumnsOf(*target).Count() == 0) {
      drop("one side has no columns");
      continue;
    }
    table.SrcTable = source->GetName();
    table.SrcOwner = source->GetOwner();
    table.SrcPos = sp;
    table.TgtTable = target->GetName();
    table.TgtOwner = target->GetOwner();
    table.TgtPos = tp;
    table.SrcNotAvail = table.TgtNotAvail = false;
    table.MapState = TDCMapState::cmsMapped;
    // A result from an earlier comparison must not stand for the refreshed pair.
    table.CompareState = TCompareState::csNotStarted;
    if (!UpdateMappedColumns(table, *source, *target)) {
      drop("a mapped column no longer exists");
      continue;
    }
    // A pair without an index name skips this check. The name is looked up among the source's
    // indexes only.
    if (!table.IndexName.empty()) {
      bool same = false;
      TCustomList* list = dynamic_cast<TBaseTable*>(source)
                              ? static_cast<TCustomList*>(&static_cast<TBaseTable*>(source)->GetIndexList())
                              : &static_cast<TBaseView*>(source)->Indexes();
      for (int i = 0; i < list->Count(); ++i) {
        const auto* index = dynamic_cast<const TConstraintObject*>(list->Get(i));
        if (index && SameText(index->DisplayName(), table.IndexName)) {
          same = index->DisplayName() == table.IndexName;
          break;
        }
      }
      if (!same) {
        drop("its key index " + table.IndexName + " no longer exists");
        continue;
      }
    }
    // If no key columns result, the index name is cleared below, so a later refresh finding it
    // still empty skips the index check and keeps the pair.
    table.CalcIndexCols();
    // A table without key columns stays in the map: the comparison leaves it out and names it,
    // so that a run never loses it in silence.
    if (table.IndexCols().empty())
      table.IndexName.clear();
    // For a target view, TgtHasPK keeps its stored value.
    if (auto* target_table = dynamic_cast<TBaseTable*>(target))
      table.TgtHasPK = target_table->HasPK();
    // Only pairs that passed every check are recorded. These are plain pointers into the schemas,
    // valid only while the schema objects live.
    FFoundTables.push_back(source);
    FFoundTables.push_back(target);
    ++k;
  }
  return true;
}

} // namespace orv
