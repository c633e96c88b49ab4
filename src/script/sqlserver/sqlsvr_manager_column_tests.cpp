// The SQL Server manager's column change tests (whether a column is written again in full, and
// which of its narrower settings changed), the matching of a target view to its source view,
// the schema-bound view lists of both sides and the DDL-trigger switching of a run.

#include "script/sqlserver/sqlsvr_script_manager.h"

#include "core/text_compare.h"
#include "model/base_schema.h"
#include "model/map_list.h"
#include "model/sqlserver/sql_column.h"
#include "model/trigger.h"
#include "model/view.h"
#include "project/options.h"
#include "project/sqlsvr_options.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv {

namespace {

/// Two texts differ as they stand, or case-blind under the locale with IgnoreCase.
bool Differ(bool IgnoreCase, std::string_view A, std::string_view B) {
  if (!IgnoreCase)
    return A != B;
  return AnsiLowerCase(A) != AnsiLowerCase(B);
}

bool IsSql2005Column(const TColumn& Column) {
  return dynamic_cast<const TSQL2005Column*>(&Column) ||
         dynamic_cast<const TSQLAzureColumn*>(&Column);
}

bool NamesBoundDefault(const std::string& Value) { return !Value.empty() && Value[0] == '['; }

bool HasRule(const TColumn& Column) {
  return !Column.RuleName.empty() || !Column.RuleOwner.empty();
}

} // namespace

bool TSQLScriptManager::ColumnNeedsAlter(const TColumn& Source, const TColumn& Target) {
  if (TScriptManager::ColumnNeedsAlter(Source, Target))
    return true;
  if (Source.Nullable != Target.Nullable || Source.Computed != Target.Computed)
    return true;
  if (Differ(IgnoreCase, Source.ComputedValue(), Target.ComputedValue()))
    return true;
  if (IsSql2005Column(Source)) {
    const auto* source = dynamic_cast<const TSQLColumn*>(&Source);
    const auto* target = dynamic_cast<const TSQLColumn*>(&Target);
    if (source && target && source->IsXMLDocument != target->IsXMLDocument)
      return true;
    if (Differ(IgnoreCase, Source.UDTOwner, Target.UDTOwner))
      return true;
  }
  return Source.Precision != Target.Precision || Source.Scale != Target.Scale;
}

int32_t TSQLScriptManager::ColumnDefaultChangeBits(const TColumn& Source, const TColumn& Target) {
  int32_t bits = 0;
  const auto* table = FOptions ? dynamic_cast<const TCustomSQLSvrTableOptions*>(
                                     FOptions->GetTableOptions())
                               : nullptr;
  auto pair = [&bits](bool InSource, bool InTarget, int32_t SourceBit, int32_t TargetBit) {
    if (InSource != InTarget)
      bits |= InSource ? SourceBit : TargetBit;
  };

  if (table && !table->IgnoreDefaults) {
    const bool names = !table->IgnoreDefaultNames;
    const std::string source_name = names ? Source.GetDefaultName() : std::string();
    const std::string target_name = names ? Target.GetDefaultName() : std::string();
    const bool changed =
        Differ(IgnoreCase, Source.DefaultValue, Target.DefaultValue) ||
        Differ(IgnoreCase, source_name, target_name) ||
        Differ(IgnoreCase, Source.GetDefaultOwner(), Target.GetDefaultOwner());
    if (changed) {
      auto has_default = [](const TColumn& Column) {
        return !Column.DefaultValue.empty() || !Column.GetDefaultName().empty() ||
               !Column.GetDefaultOwner().empty();
      };
      if (!has_default(Source))
        bits |= NamesBoundDefault(Target.DefaultValue) ? 0x20 : 0x10;
      else if (!has_default(Target))
        bits |= NamesBoundDefault(Source.DefaultValue) ? 0x4 : 0x2;
      else
        bits |= NamesBoundDefault(Source.DefaultValue) ? 0x80 : 0x40;
    }
  }

  if (Differ(IgnoreCase, Source.RuleName, Target.RuleName) ||
      Differ(IgnoreCase, Source.RuleOwner, Target.RuleOwner))
    bits |= HasRule(Source) ? 0x8 : 0x100;

  if (!Source.ColName.empty() && !Target.ColName.empty() &&
      Differ(IgnoreCase, Source.ColName, Target.ColName))
    bits |= 0x1;

  pair(Source.GUIDCol, Target.GUIDCol, 0x200, 0x400);

  if (table && !table->IgnoreReplicationSettings)
    pair(Source.NotForReplication, Target.NotForReplication, 0x800, 0x1000);

  if (IsSql2005Column(Source) && IsSql2005Column(Target)) {
    const auto& source = dynamic_cast<const TSQLColumn&>(Source);
    const auto& target = dynamic_cast<const TSQLColumn&>(Target);
    bool changed = Differ(IgnoreCase, source.CollectionName, target.CollectionName);
    if (!changed) {
      // The source owner is carried to the target side by the project's name map before the
      // two are compared, so a mapped owner is no change.
      const TMapList* map = MapList();
      const std::string source_owner =
          map ? map->MappedTargetValue(source.CollectionOwner, IgnoreCase)
              : source.CollectionOwner;
      changed = Differ(IgnoreCase, source_owner, target.CollectionOwner);
    }
    if (changed) {
      if (!source.CollectionName.empty())
        bits |= 0x100000;
      if (!target.CollectionName.empty())
        bits |= 0x200000;
    }
  }

  const auto* source2008 = dynamic_cast<const TSQL2008Column*>(&Source);
  const auto* target2008 = dynamic_cast<const TSQL2008Column*>(&Target);
  if (source2008 && target2008) {
    pair(source2008->IsSparse, target2008->IsSparse, 0x2000, 0x4000);
    pair(source2008->IsFilestream, target2008->IsFilestream, 0x8000, 0x10000);
    pair(source2008->IsColumnSet, target2008->IsColumnSet, 0x20000, 0x40000);
    if (Differ(IgnoreCase, source2008->MaskFunction, target2008->MaskFunction))
      bits |= source2008->IsMasked ? 0x2000000 : 0x4000000;
  }

  if (table && !table->IgnoreCollation && Differ(IgnoreCase, Source.Collation, Target.Collation))
    bits |= 0x80000;
  return bits;
}

TBaseView* TSQLScriptManager::FindSourceView(const TBaseView* TgtView) const {
  const auto* schema = dynamic_cast<const TBaseSchema*>(FSchema);
  if (!TgtView || !schema)
    return nullptr;
  const std::string name = TgtView->DisplayName();
  TBaseView* found = nullptr;
  for (TObject* item : schema->Views())
    if (auto* view = dynamic_cast<TBaseView*>(item); view && view->DisplayName() == name)
      found = view;
  return found;
}

// ---- Schema-bound view lists -----------------------------------------------------------------

namespace {

/// Whether ID stands as a whole entry of a list of IDs each followed by a comma.
bool ListsID(const std::string& Ids, int32_t ID) {
  const std::string entry = std::to_string(ID) + ",";
  for (std::size_t at = Ids.find(entry); at != std::string::npos; at = Ids.find(entry, at + 1))
    if (at == 0 || Ids[at - 1] == ',')
      return true;
  return false;
}

void FillSchemaBoundList(TSchemaBoundList& List, const TSchema* Schema,
                         const TBaseList* Dependencies) {
  const auto* schema = dynamic_cast<const TBaseSchema*>(Schema);
  if (!schema)
    return;
  // What each object references, from one pass over the dependency rows.
  std::unordered_map<int32_t, std::string> references;
  if (Dependencies)
    for (const TObject* item : *Dependencies)
      if (const auto* dependency = dynamic_cast<const TDependency*>(item))
        references[dependency->ReferencingID] += std::to_string(dependency->ReferencedID) + ",";
  for (TObject* item : schema->Views()) {
    auto* view = dynamic_cast<TBaseView*>(item);
    if (!view || !view->SchemaBound)
      continue;
    auto entry = std::make_unique<TSchemaBoundItem>();
    entry->View = view;
    if (auto found = references.find(view->ID()); found != references.end())
      entry->ContainsObjects = found->second;
    List.push_back(std::move(entry));
  }
  // Referenced views move ahead of the views that reference them, and each view's list takes
  // in what its referenced views reference, so a rebuild can see the whole chain.
  for (std::size_t position = 0; position < List.size();) {
    TSchemaBoundItem& examined = *List[position];
    if (examined.DependencyDone) {
      ++position;
      continue;
    }
    std::vector<std::size_t> ahead;
    for (std::size_t other = 0; other < List.size(); ++other) {
      if (other == position || !ListsID(examined.ContainsObjects, List[other]->View->ID()))
        continue;
      examined.ContainsObjects += List[other]->ContainsObjects;
      if (other > position)
        ahead.push_back(other);
    }
    // Moved in reverse so that each stays at the place its index names until it moves.
    for (auto it = ahead.rbegin(); it != ahead.rend(); ++it) {
      std::unique_ptr<TSchemaBoundItem> moved = std::move(List[*it]);
      List.erase(List.begin() + static_cast<std::ptrdiff_t>(*it));
      List.insert(List.begin() + static_cast<std::ptrdiff_t>(position), std::move(moved));
    }
    examined.DependencyDone = true;
  }
}

} // namespace

void TSQLScriptManager::GenerateSchemaBoundRefList() {
  ClearSBLists();
  FillSchemaBoundList(SourceSBList(), FSchema, SourceDependents());
  FillSchemaBoundList(TargetSBList(), FTargetSchema, TargetDependents());
}

void TSQLScriptManager::ClearSBLists() {
  SourceSBList().clear();
  TargetSBList().clear();
}

// ---- DDL triggers ----------------------------------------------------------------------------

void TSQLScriptManager::GenerateDDLTrigersDeps() {
  const TScriptOptions* script = FOptions ? FOptions->GetScriptOptions() : nullptr;
  const auto* source = dynamic_cast<const TBaseSchema*>(FSchema);
  if (!script || !FTargetSchema || !source || !script->DisableDDLTriggers)
    return;
  std::vector<TTrigger*> enabled;
  for (TObject* item : source->DDLTriggers())
    if (auto* trigger = dynamic_cast<TTrigger*>(item); trigger && trigger->Enabled)
      enabled.push_back(trigger);
  if (enabled.empty())
    return;
  // Every DDL trigger is switched off ahead of the script, and each one the source has
  // enabled is switched on again at its end. The switch-off names the database (the target
  // schema), not a trigger.
  NewDropScript(FTargetSchema, nullptr, TDescription::tdStopDDLTrigger);
  for (TTrigger* trigger : enabled)
    NewCreateScript(trigger, nullptr, TDescription::tdStartDDLTrigger);
}

} // namespace orv
