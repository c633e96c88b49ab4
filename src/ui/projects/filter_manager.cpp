/*
 * Keeps the filter items of CompareFilter in step with FRows, the screen state of the filter rows.
 * Row i stands for item i, and rows past the item count are not applied yet. Choices in the type
 * and owner trees become comma lists in system items at the head of the list, and typed rows
 * become user items behind them; both go through SetCompareFilter. Project must be set before
 * InitFilterMgr and CompareFilter before InitOwners. After items change, RefreshCalcList rebuilds
 * the rows from them, which drops rows that were not applied.
 */
#include "ui/projects/filter_manager.h"

#include "core/base_list.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"
#include "model/base_schema.h"
#include "model/filter_list.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "project/schema_compare_project.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace orv {

namespace {

using OT = TObjectType;

/// A caption, a type and whether the entry can be toggled one by one.
TFilterTypeEntry TypeAction(const char* Caption, OT Type, int Icon = -1, bool Enabled = true) {
  TFilterTypeEntry entry;
  entry.Caption = Caption;
  entry.Type = Type;
  // Without an icon of its own an entry uses the number of its type as icon index.
  entry.Icon = Icon >= 0 ? Icon : static_cast<int>(Type);
  entry.Enabled = Enabled;
  return entry;
}

std::string LowerText(const std::string& Text) { return LowerCaseAscii(Text); }

// Accepts null, so a missing item simply ends the run that LeadingSystemRows counts.
bool IsSystemRow(const TFilterItem* Item) { return Item && Item->SystemFilter; }

// Any ID other than the type and result ones maps to the schema name, so SetSystemFilter turns
// unknown IDs away before it calls this.
TFilterObject KindOf(int ID) {
  return ID == kTypeFilterID   ? TFilterObject::fioObjectType
         : ID == kResultFilterID ? TFilterObject::fioResult
                                 : TFilterObject::fioSchemaName;
}

/// The comma-separated parts of Text, each trimmed.
std::vector<std::string> CommaParts(const std::string& Text) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The test is <= so that a trailing comma still yields its empty last part: for "a," start
  // becomes 2, equal to the size, and the result is "a" and "". An empty text gives one empty
  // part, so callers have to expect empty strings.
  while (start <= Text.size()) {
    const size_t comma = Text.find(',', start);
    const size_t end = comma == std::string::npos ? Text.size() : comma;
    parts.push_back(TrimmedText(std::string_view(Text).substr(start, end - start)));
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  return parts;
}

} // namespace

// Built once, on the first call. The order here is the order of the type tree, though
// InitFilterMgr leaves out types the project does not have, so an index into FTypes is not an
// index into this list.
const std::vector<TFilterTypeEntry>& FilterTypeActions() {
  static const std::vector<TFilterTypeEntry> actions = {
      TypeAction("Tables", OT::otTable),
      TypeAction("Views", OT::otView),
      TypeAction("Stored Procedures", OT::otSP),
      TypeAction("Triggers", OT::otTrigger, -1, /*Enabled=*/false),
      TypeAction("Functions", OT::otFunction),
      TypeAction("Defaults", OT::otDefault),
      TypeAction("Rules", OT::otRule),
      TypeAction("User Defined Types", OT::otUDT),
      TypeAction("Users", OT::otUser),
      TypeAction("Roles", OT::otRole),
      TypeAction("Database Properties", OT::otDB),
      TypeAction("Catalogs", OT::otCatalog),
      TypeAction("Diagrams", OT::otDiagram),
      TypeAction("Synonyms", OT::otSynonym),
      TypeAction("DDL Triggers", OT::otDDLTrigger),
      TypeAction("Assemblies", OT::otAssembly),
      TypeAction("XML Schema Collections", OT::otXMLSchemaCollection),
      TypeAction("Message Types", OT::otMessageType),
      TypeAction("Contracts", OT::otContract),
      TypeAction("Queues", OT::otQueue),
      TypeAction("Services", OT::otService),
      TypeAction("Routes", OT::otRoute),
      TypeAction("Remote Service Bindings", OT::otRemoteServiceBinding),
      TypeAction("Schemas", OT::otSchema),
      TypeAction("Partition Functions", OT::otPartitionFunction),
      TypeAction("Partition Schemes", OT::otPartitionScheme),
      TypeAction("Certificates", OT::otCertificate),
      TypeAction("Asymmetric Keys", OT::otAsymmetricKey),
      TypeAction("Symmetric Keys", OT::otSymmetricKey),
      TypeAction("Event Notifications", OT::otEventNotification),
      TypeAction("Sequences", OT::otSequence),
      TypeAction("Packages", OT::otPackage),
      TypeAction("Stop Lists", OT::otStoplist),
      TypeAction("Plan Guides", OT::otPlanGuide),
      TypeAction("Broker Priorities", OT::otBrokerPriority),
      TypeAction("Index", OT::otIndex),
      TypeAction("Materialized Views", OT::otMaterializedView),
      TypeAction("Materialized Views Log", OT::otMaterializedViewLog),
      TypeAction("Unknown", OT::otUnknown, 39),
      TypeAction("Database", OT::otDatabase, 3),
      TypeAction("Header", OT::otHeader),
      TypeAction("Login", OT::otLogin),
      TypeAction("User Defined", OT::otUserDefined),
      TypeAction("Search Property Lists", OT::otSearchPropertyList),
      TypeAction("File Tables", OT::otFileTable),
      TypeAction("Master Encryptions", OT::otColumnKey),
      TypeAction("Column Encryptions", OT::otMasterKey),
      TypeAction("Security Policies", OT::otSecurityPolicy),
  };
  return actions;
}

// The position of a name is the number kept in a row's LookIn and cast to TFilterObject by
// SetUserFilter, so the order must follow that enum. The compare result entry has to stay last, at
// index 5: InitFilterMgr cuts it off by length and other methods test for 5.
const std::vector<std::string>& FilterLookInNames() {
  static const std::vector<std::string> names = {"Look in Object Type", "Look in Object Name", "Look in Name",
                                                 "Look in Schema",      "Look in Everything",  "Look in Compare Result"};
  return names;
}

// SetUserFilter casts a row's Operator number straight to TFilterOperator, so a position picked
// from this list is only right while the order follows that enum.
const std::vector<std::string>& FilterOperatorNames() {
  static const std::vector<std::string> names = {"Contains",      "Starts With",     "Ends With",  "Equals",
                                                 "Not Contains",  "Not Starts With", "Not Ends With",
                                                 "Not Equals",    "RegEx",           "In List",    "Not In List"};
  return names;
}

// A row's Result is a position in this list, from 0 to 3. It is stored in the item as a digit, so
// "1" stands for Different; reordering the names would change what stored filters mean.
const std::vector<std::string>& FilterResultNames() {
  static const std::vector<std::string> names = {"Not in Target", "Different", "Not in Source", "Equal"};
  return names;
}

// The flag is kept here as well as in the filter, because SetRemoteTextFilter reads it to override
// the operator it is given.
void TFilterManager::SetForceRegEx(bool Value) {
  FForceRegEx = Value;
  if (CompareFilter)
    CompareFilter->ForceRegEx = Value;
}

// Asks the source schema for the caption and falls back on the target schema of a schema
// comparison. With neither loaded, or no project, every type is called "Unknown". The filter
// stores types by these captions, so the same call must serve for writing the type row and for
// reading it back.
std::string TFilterManager::ObjectTypeCaption(TObjectType Type, bool Singular) const {
  const TSchema* schema = Project ? Project->SourceSchema() : nullptr;
  if (!schema)
    if (const auto* compare = dynamic_cast<const TSchemaCompareProject*>(Project))
      schema = compare->TargetSchema();
  if (!schema)
    return "Unknown";
  return schema->CvtObjectType(Type, AddAnS && !Singular, true);
}

// ---- Initialising ----

void TFilterManager::InitFilterMgr(bool HasCompareResult) {
  if (!Project)
    throw std::runtime_error("Internal Error !!! must set the project");
  // Index 0 means no restriction. Each type added below goes one place further on, so the type at
  // FTypes[i] has its entry at FApplyTo[i + 1].
  FApplyTo.assign(1, "Apply to All Objects");
  FRemoteID = -1;
  FilterChanged = false;
  const auto& look_in = FilterLookInNames();
  // Without a compare result there is nothing to match it against, so the sixth name is left out.
  FLookIn.assign(look_in.begin(), look_in.begin() + (HasCompareResult ? 6 : 5));

  // The type row's value names the filtered-out types by their captions.
  std::string type_row;
  if (CompareFilter)
    for (int i = 0; i < CompareFilter->Count(); ++i)
      if (const TFilterItem* item = CompareFilter->GetItem(i);
          item->SystemFilter && item->FilterObject == TFilterObject::fioObjectType) {
        // The commas around the list let whole captions be matched: "Tables,Views" becomes
        // ",tables,views,", in which ",views," is found. Without them "Functions" would also match
        // inside "Partition Functions".
        type_row = "," + LowerText(item->Value) + ",";
        break;
      }
  FTypes.clear();
  for (const TFilterTypeEntry& action : FilterTypeActions()) {
    if (!Project->PartOfSchema(static_cast<int>(action.Type)))
      continue;
    TFilterTypeEntry entry = action;
    const std::string caption = ObjectTypeCaption(action.Type, false);
    FApplyTo.push_back(fmt::format("Apply to {}", caption));
    // Checked means the type is named in the type row. The captions are compared in lower case, so
    // a stored value matches whatever its letter case.
    entry.Checked = !type_row.empty() && type_row.find("," + LowerText(caption) + ",") != std::string::npos;
    FTypes.push_back(std::move(entry));
  }
}

// Collects the owners into FOwners, sorted and each once, all shown at first, and then hides those
// named in the schema name system row. A data comparison supplies them from its table pairs,
// otherwise they come from the objects of the source schema and, in a schema comparison, of the
// target schema too. Throws when CompareFilter is not set.
void TFilterManager::InitOwners(bool AsDataSelect) {
  FOwners.clear();
  auto add = [this](const std::string& Owner) {
    if (Owner.empty())
      return;
    // Names are upper-cased before the search, so dbo and DBO share one entry. The binary search
    // relies on FOwners staying sorted, which inserting at the found place ensures.
    const std::string name = AnsiUpperCase(Owner);
    auto at = std::lower_bound(FOwners.begin(), FOwners.end(), name,
                               [](const TFilterOwnerEntry& E, const std::string& N) { return E.Name < N; });
    if (at == FOwners.end() || at->Name != name)
      FOwners.insert(at, TFilterOwnerEntry{name, true});
  };
  if (AsDataSelect) {
    if (const auto* data = dynamic_cast<const TDataCompareProject*>(Project))
      data->BaseListLoop(
          [&](TDC_Tables& Tables, void*, void*) {
            for (int i = 0; i < Tables.Count(); ++i) {
              const TDCTable* table = Tables.Items(i);
              if (!table || table->SrcOwner.empty())
                continue;
              add(table->SrcOwner);
              if (table->TgtOwner != table->SrcOwner)
                add(table->TgtOwner);
            }
            return true;
          },
          nullptr, nullptr);
  } else if (Project && Project->SourceSchema()) {
    auto walk = [&](TSchema* Schema) {
      // The object lists can only be walked on a TBaseSchema; for any other schema, or null, the
      // cast gives null and no owners are added.
      auto* base = dynamic_cast<TBaseSchema*>(Schema);
      if (!base)
        return;
      base->BaseListLoop(
          [&](TBaseList& List, void*, void*) {
            for (int i = 0; i < List.Count(); ++i)
              if (const auto* object = List.As<TBaseObject>(i))
                add(object->GetOwner());
            return true;
          },
          nullptr, nullptr);
    };
    walk(Project->SourceSchema());
    if (const auto* compare = dynamic_cast<const TSchemaCompareProject*>(Project))
      walk(compare->TargetSchema());
  }
  if (!CompareFilter)
    throw std::runtime_error("Internal error - no filter defined in initialise.");
  for (int i = 0; i < CompareFilter->Count(); ++i) {
    const TFilterItem* item = CompareFilter->GetItem(i);
    if (!item->SystemFilter || item->FilterObject != TFilterObject::fioSchemaName)
      continue;
    // Whole names only: DB beside DBO stays shown.
    for (const std::string& part : CommaParts(item->Value))
      for (TFilterOwnerEntry& owner : FOwners)
        if (!part.empty() && owner.Name == AnsiUpperCase(part))
          owner.Shown = false;
    // One system row at most holds the schema names, so the search ends at the first.
    break;
  }
}

// ---- The type and owner trees ----

void TFilterManager::ChangeFilterSelect(int Action, const std::vector<int>& Selected) {
  // Action 0 toggles the entries whose indexes are in Selected, 1 checks all and 2 clears all.
  // Whatever the action, the whole type row is then written again from the Checked marks, so the
  // tree and not the old value decides.
  for (int i = 0; i < static_cast<int>(FTypes.size()); ++i) {
    TFilterTypeEntry& entry = FTypes[i];
    if (Action == 0) {
      // An entry that is not Enabled, such as Triggers, cannot be toggled singly, but actions 1
      // and 2 still change it along with the rest.
      if (std::find(Selected.begin(), Selected.end(), i) == Selected.end() || !entry.Enabled)
        continue;
      entry.Checked = !entry.Checked;
      if (OnActExecute)
        OnActExecute();
    } else if (Action == 1) {
      entry.Checked = true;
    } else if (Action == 2) {
      entry.Checked = false;
    }
  }
  std::string text;
  for (const TFilterTypeEntry& entry : FTypes)
    if (entry.Checked)
      text = Utility::Helper::AppendWithSeparator(text, ObjectTypeCaption(entry.Type, false), ",");
  // With nothing checked the text is empty, which makes SetSystemFilter remove the type row.
  SetCompareFilter(text, kTypeFilterID, true);
}

// Works like ChangeFilterSelect with the mark reversed: an owner is written to the filter when it
// is not Shown. Action 1 therefore hides all owners and puts all their names in the row, while
// action 2 shows them all and leaves an empty text, which removes the row.
void TFilterManager::ChangeOwnerSelect(int Action, const std::vector<int>& Selected) {
  for (int i = 0; i < static_cast<int>(FOwners.size()); ++i) {
    TFilterOwnerEntry& owner = FOwners[i];
    if (Action == 1)
      owner.Shown = false;
    else if (Action == 2)
      owner.Shown = true;
    else if (Action == 0 && std::find(Selected.begin(), Selected.end(), i) != Selected.end())
      owner.Shown = !owner.Shown;
  }
  std::string text;
  for (const TFilterOwnerEntry& owner : FOwners)
    if (!owner.Shown)
      text = Utility::Helper::AppendWithSeparator(text, owner.Name, ",");
  SetCompareFilter(text, kOwnerFilterID, true);
}

// ---- The writer ----

int TFilterManager::LeadingSystemRows() const {
  // The count is also the index where a new system row goes: behind the other system rows and
  // ahead of the user rows. CompareFilter must be set, as it is not tested here.
  int n = 0;
  while (n < CompareFilter->Count() && IsSystemRow(CompareFilter->GetItem(n)))
    ++n;
  return n;
}

// ID has two meanings. For a system filter it is one of the kind constants and FilterText is the
// value; for a user filter it is a row index, and FilterText is ignored because the value is taken
// from FRows.
bool TFilterManager::SetCompareFilter(const std::string& FilterText, int ID, bool IsSystemFilter) {
  return IsSystemFilter ? SetSystemFilter(FilterText, ID) : SetUserFilter(ID);
}

// Finds the system row of the given kind and gives it the text, inserts it if it is missing, or
// deletes it if the text is empty. Returns false without touching the items when there is no
// filter, when the ID is unknown, or when the list is empty and the text blank.
bool TFilterManager::SetSystemFilter(const std::string& FilterText, int ID) {
  if (!CompareFilter)
    return false;
  FilterChanged = true;
  if (CompareFilter->Count() == 0 && IsBlank(FilterText))
    return false;
  if (ID != kTypeFilterID && ID != kResultFilterID && ID != kOwnerFilterID)
    return false;
  const TFilterObject kind = KindOf(ID);
  // Only the leading run is searched, since system rows stand there; user rows with the same
  // look-in choice must not be taken for them.
  const int leading = LeadingSystemRows();
  int found = -1;
  for (int i = 0; i < leading && found < 0; ++i)
    if (CompareFilter->GetItem(i)->FilterObject == kind)
      found = i;
  bool inserted = false;
  if (found < 0 && !FilterText.empty()) {
    found = leading;
    TFilterItem* item = static_cast<TFilterItem*>(CompareFilter->Insert(found));
    item->FilterObject = kind;
    item->SystemFilter = true;
    item->IgnoreCase = !CompareFilter->GlobalCaseSensitive;
    item->IgnoreSpaces = false;
    // The first item has nothing before it to be joined to. Later ones are joined by or when
    // excluding, so that matching one list is enough to be left out, and by and otherwise.
    item->RowAction = found == 0 ? TFilterRowAction::fraNone
                      : CompareFilter->FilterAction != TFilterAction::faExclude ? TFilterRowAction::fraAnd
                                                                                 : TFilterRowAction::fraOr;
    if (ID == kResultFilterID)
      item->FilterOperator = FilterActionIndex == 0 || FilterActionIndex == 2 ? TFilterOperator::foInList
                                                                              : TFilterOperator::foNotInList;
    else
      item->FilterOperator = FilterActionIndex != 0 ? TFilterOperator::foNotInList : TFilterOperator::foInList;
    // The rows stand at the items: the new system row gets a row of its own.
    if (found <= static_cast<int>(FRows.size()))
      FRows.insert(FRows.begin() + found, TFilterRowState{});
    // The insertion moves the quick filter's row down by one if it stood at or behind this place,
    // so its remembered index moves too.
    if (FRemoteID >= found)
      ++FRemoteID;
    inserted = true;
  }
  if (found >= 0 && FilterText.empty()) {
    // An empty text means this kind filters nothing, so item and row go together.
    DeleteCompareFilter(found);
    RefreshPanelDisplay(false, false);
  } else if (found >= 0) {
    TFilterItem* item = CompareFilter->GetItem(found);
    item->Value = FilterText;
    if (ID == kResultFilterID)
      ParseResultFilter(FilterText, found);
    // A row action chosen on the second system row survives; a row just made keeps its own.
    if (ID != kTypeFilterID && !inserted && found < static_cast<int>(FRows.size()))
      item->RowAction = static_cast<TFilterRowAction>(FRows[found].RowAction + 1);
  }
  // Must run after the insertion and before the refresh, because the refresh copies the row
  // actions from the items into the rows.
  FixFirstUserRow();
  RefreshCalcList();
  return true;
}

// Gives a joining action to the first user item behind index 0 that has none. This arises when a
// system row is inserted at the head: the user item that was first carried fraNone and now stands
// second, so it needs an and or an or. Null is not tested, so the caller must have a filter.
void TFilterManager::FixFirstUserRow() {
  for (int i = 1; i < CompareFilter->Count(); ++i) {
    TFilterItem* item = CompareFilter->GetItem(i);
    if (item->SystemFilter || item->RowAction != TFilterRowAction::fraNone)
      continue;
    item->RowAction = CompareFilter->FilterAction == TFilterAction::faExclude ? TFilterRowAction::fraOr
                                                                              : TFilterRowAction::fraAnd;
    return;
  }
}

// Turns the comma list into the item's four result flags. They are cleared first, so results no
// longer named are switched off. For "not in target,different" flags 3 and 4 are set; the words
// are matched whatever their case, and unknown words are passed over.
void TFilterManager::ParseResultFilter(const std::string& Text, int Index) {
  if (!CompareFilter || Index < 0 || Index >= CompareFilter->Count())
    return;
  TFilterItem* item = CompareFilter->GetItem(Index);
  item->SetResultFilterItems("0000");
  for (const std::string& part : CommaParts(Text)) {
    const std::string word = LowerText(part);
    const int flag = word == "same" ? 1 : word == "not in source" ? 2 : word == "not in target" ? 3
                                        : word == "different"       ? 4
                                                                    : 0;
    if (flag > 0)
      item->SetResultFilters(flag, true);
  }
}

// Writes row ID into the filter item with the same index, adding the item if the row is the next
// new one. Returns false if the row does not exist or is not complete enough to apply.
bool TFilterManager::SetUserFilter(int ID) {
  if (ID < 0 || ID >= static_cast<int>(FRows.size()))
    return false;
  FilterChanged = true;
  // A copy, not a reference: the loop below erases rows from FRows, which would leave a reference
  // to the wrong row or to none.
  TFilterRowState tpl = FRows[ID];
  // A compare result row is edited through its list, so the chosen position becomes the value, for
  // example 2 becomes "2".
  if (tpl.LookIn == 5 && tpl.ResultVisible)
    tpl.Value = std::to_string(tpl.Result);
  // Unapplied rows before this one go: the applied row becomes an item or the next new one.
  while (CompareFilter && CompareFilter->Count() < ID) {
    // With 2 items and ID 4, rows 3 and 2 are erased in turn and the applied row ends up at index
    // 2, equal to the item count. Items are only appended at the end, so a gap between the last
    // item and this row cannot be kept.
    RemoveRow(ID - 1);
    --ID;
  }
  if (!CompareFilter || IsBlank(tpl.Value) || tpl.LookIn < 0 || tpl.Operator < 0)
    return false;
  // After the loop ID is at most the item count, so equality means a new item and anything lower
  // an existing one.
  if (ID == CompareFilter->Count())
    CompareFilter->Add();
  TFilterItem* item = CompareFilter->GetItem(ID);
  item->FilterObject = static_cast<TFilterObject>(tpl.LookIn);
  item->FilterOperator = static_cast<TFilterOperator>(tpl.Operator);
  item->Value = tpl.Value;
  // Rows count their choices from 0 for and, 1 for or, while the enum has fraNone in front, hence
  // the shift by one. SetTextFilterRow takes the one off again.
  item->RowAction = static_cast<TFilterRowAction>(tpl.RowAction + 1);
  item->ApplyTo.clear();
  // "Apply to" has 8 characters, so "Apply to Tables" leaves " Tables", trimmed to "Tables". Index
  // 0, all objects, leaves ApplyTo empty.
  if (tpl.ApplyTo > 0 && tpl.ApplyTo < static_cast<int>(FApplyTo.size()) && FApplyTo[tpl.ApplyTo].size() > 8)
    item->ApplyTo = TrimmedText(std::string_view(FApplyTo[tpl.ApplyTo]).substr(8));
  item->IgnoreCase = !CompareFilter->GlobalCaseSensitive;
  item->IgnoreSpaces = false;
  item->SystemFilter = false;
  item->RemoteFilter = ID == FRemoteID;
  FRows[ID].ApplyVisible = false;
  FRows[ID].NotActive = false;
  return true;
}

// ---- Rows ----

void TFilterManager::SetTextFilterRow(int ID, const std::string& PrepText, int PrepMode, int PrepOper) {
  // Fills a row's state from the item at ID, or from the Prep values when there is none. An ID of
  // -1 or past the last row appends a row. PrepMode and PrepOper are ignored for an existing item,
  // while a PrepText that is not empty takes precedence over the item's value.
  const int items = CompareFilter ? CompareFilter->Count() : 0;
  const bool existing = ID >= 0 && ID < items;
  const bool is_new_id = ID == -1;
  int row = ID;
  if (ID == -1 || ID >= static_cast<int>(FRows.size())) {
    FRows.emplace_back();
    row = static_cast<int>(FRows.size()) - 1;
    TFilterRowState& made = FRows[row];
    made.Top = row == 0 ? 2 : FRows[row - 1].Top + FRows[row - 1].Height + 2;
    made.Tag = row;
  }
  TFilterRowState& s = FRows[row];
  const TFilterItem* item = existing ? CompareFilter->GetItem(ID) : nullptr;
  const bool system = item && item->SystemFilter;

  // Starts from all objects, which also remains when the stored type is not among the project's
  // choices.
  s.ApplyTo = 0;
  if (item && !item->ApplyTo.empty()) {
    const std::string wanted = "Apply to " + item->ApplyTo;
    for (int i = 1; i < static_cast<int>(FApplyTo.size()); ++i)
      if (FApplyTo[i] == wanted)
        s.ApplyTo = i;
  }
  const int look_in_count = static_cast<int>(FLookIn.empty() ? 6 : FLookIn.size());
  // A look-in choice beyond the available list, such as 5 when compare results are left out, falls
  // back to 1, the object name.
  s.LookIn = item ? static_cast<int>(item->FilterObject) : PrepMode < look_in_count ? PrepMode : 1;
  s.Operator = item ? static_cast<int>(item->FilterOperator) : PrepOper;
  s.CombosEnabled = !system;
  if (item) {
    s.RowActionVisible = ID > 0;
    s.RowAction = item->RowAction == TFilterRowAction::fraAnd || item->RowAction == TFilterRowAction::fraOr
                      ? static_cast<int>(item->RowAction) - 1
                      : 0;
  } else {
    s.RowAction = 0;
    s.RowActionVisible = FRows.size() > 1;
  }
  // A system row has its combos locked, but in second place its and/or choice stays open, which
  // RowChanged writes to the item at once.
  s.RowActionEnabled = s.CombosEnabled || row == 1;

  const bool result_row = item && !system && item->FilterObject == TFilterObject::fioResult;
  s.ResultVisible = result_row;
  if (result_row) {
    const std::string& from = !PrepText.empty() && PrepText != item->Value ? PrepText : item->Value;
    // A value that is no number shows the first result entry.
    int value = 0;
    const auto [end, error] = std::from_chars(from.data(), from.data() + from.size(), value);
    // The whole text must be a number from 0 to 3. Both "2x" and "7" give 0, so Result is always a
    // valid position in FilterResultNames.
    s.Result = error == std::errc() && end == from.data() + from.size() && value >= 0 && value <= 3 ? value : 0;
  }
  s.DeleteVisible = !system;
  // Only a row asked for with -1 starts with its apply mark. Filling an existing row again clears
  // the mark, so a refresh ends a pending edit.
  s.ApplyVisible = is_new_id;
  if (result_row) {
    s.ValueVisible = false;
    s.Value = PrepText;
  } else {
    s.ValueVisible = true;
    s.ValueReadOnly = system;
    if (item)
      s.Value = !PrepText.empty() && PrepText != item->Value ? PrepText : item->Value;
    else {
      s.Value = PrepText;
      s.ValueHint = "Filter Value";
    }
  }
  s.LockVisible = system;
}

// Erases the row state alone. The filter item, FRemoteID and the positions of the other rows are
// left to the caller.
void TFilterManager::RemoveRow(int ID) {
  if (ID < 0 || ID >= static_cast<int>(FRows.size()))
    return;
  FRows.erase(FRows.begin() + ID);
}

void TFilterManager::DeleteCompareFilter(int ID) {
  // The larger of the two counts is the limit, because a row may exist without an item yet.
  if (!CompareFilter || ID < 0 || ID >= std::max<int>(static_cast<int>(FRows.size()), CompareFilter->Count()))
    return;
  // FRemoteID is an index, so it is forgotten when its own row goes and moves down when an earlier
  // one does.
  if (FRemoteID == ID)
    FRemoteID = -1;
  else if (FRemoteID > ID)
    --FRemoteID;
  FilterChanged = true;
  TimerRunning = false;
  RemoveRow(ID);
  if (ID < CompareFilter->Count())
    CompareFilter->Delete(ID);
  if (CompareFilter->Count() > 0)
    CompareFilter->GetItem(0)->RowAction = TFilterRowAction::fraNone;
  RefreshPanelDisplay(true, false);
}

// Makes FRows match the items one to one: extra rows are cut off, and the others are filled again
// from their items. Anything typed but not applied is lost.
void TFilterManager::RefreshCalcList() {
  const int items = CompareFilter ? CompareFilter->Count() : 0;
  if (static_cast<int>(FRows.size()) > items)
    FRows.resize(items);
  // Runs upwards so that each missing row is appended at exactly its item's index. The mode 1 and
  // operator 0 passed here have no effect, since an item exists for every i.
  for (int i = 0; i < items; ++i)
    SetTextFilterRow(i, "", 1, 0);
  RefreshPanelDisplay(false, false);
}

// Stacks the rows with gaps of 2 and numbers their tags. With heights of 55 the tops are 2, 59 and
// 116. ForInsert starts the tags at 1 and leaves a number free behind a locked first row, giving
// 1, 3, 4 instead of 0, 1, 2.
void TFilterManager::RefreshPanelDisplay(bool ForceResize, bool ForInsert) {
  int top = 2;
  int n = ForInsert ? 1 : 0;
  for (int i = 0; i < static_cast<int>(FRows.size()); ++i) {
    TFilterRowState& row = FRows[i];
    if (ForceResize)
      row.Height = 55;
    row.Top = top;
    top += row.Height + 2;
    row.Tag = n;
    ++n;
    if (i == 0 && ForInsert && row.LockVisible)
      ++n;
  }
}

// Takes note of an edit in a row. The item stays as it is until SetUserFilter applies the row;
// here the row only gets its apply mark.
void TFilterManager::RowChanged(int Row, bool ChangedLookIn) {
  if (Row < 0 || Row >= static_cast<int>(FRows.size()))
    return;
  TFilterRowState& s = FRows[Row];
  if (ChangedLookIn) {
    // The result list and the value box take turns: look-in 5 shows the list, started at its first
    // entry, and any other choice shows the box.
    s.ResultVisible = s.LookIn == 5;
    s.ValueVisible = !s.ResultVisible;
    if (s.ResultVisible)
      s.Result = 0;
  }
  if (!CompareFilter || Row >= CompareFilter->Count())
    return;
  TFilterItem* item = CompareFilter->GetItem(Row);
  // A system row has no apply step, so its and/or choice goes straight to the item. This is the
  // choice SetTextFilterRow leaves open on the second row.
  if (Row == 1 && item->SystemFilter) {
    item->RowAction = static_cast<TFilterRowAction>(s.RowAction + 1);
    FilterChanged = true;
    return;
  }
  s.ApplyVisible = true;
}

// ---- Display action, clearing, unapplied rows ----

void TFilterManager::ChangeFilterAction(int Index) {
  if (!CompareFilter)
    return;
  // The index is kept even when the filter's action does not change, because SetSystemFilter picks
  // the operator of new system rows by it.
  FilterActionIndex = Index;
  FilterChanged = true;
  if (Index < 0 || Index > 2 || Index == static_cast<int>(CompareFilter->FilterAction))
    return;
  const auto action = static_cast<TFilterAction>(Index);
  CompareFilter->FilterAction = action;
  const int count = CompareFilter->Count();
  if (count > 0 && CompareFilter->GetItem(0)->SystemFilter) {
    // The system lists name what is to be left out, so the operator turns with the action: in the
    // list when excluding, not in the list otherwise. The row state is set along with it, as no
    // refresh follows.
    CompareFilter->GetItem(0)->FilterOperator =
        action == TFilterAction::faExclude ? TFilterOperator::foInList : TFilterOperator::foNotInList;
    if (!FRows.empty())
      FRows[0].Operator = static_cast<int>(CompareFilter->GetItem(0)->FilterOperator);
  }
  if (count > 1 && CompareFilter->GetItem(1)->SystemFilter) {
    TFilterItem* second = CompareFilter->GetItem(1);
    const bool include = action == TFilterAction::faInclude;
    second->FilterOperator = include ? TFilterOperator::foNotInList : TFilterOperator::foInList;
    second->RowAction = include ? TFilterRowAction::fraAnd : TFilterRowAction::fraOr;
    if (FRows.size() > 1) {
      FRows[1].Operator = static_cast<int>(second->FilterOperator);
      FRows[1].RowAction = static_cast<int>(second->RowAction) - 1;
    }
  }
  // User rows are not changed here. A joining action that does not suit the new mode only brings
  // up a message, and ApplyMsgChange makes the change if it is called. Item 0 is skipped, having
  // nothing before it.
  for (int i = 1; i < count; ++i) {
    const TFilterRowAction row_action = CompareFilter->GetItem(i)->RowAction;
    if (action == TFilterAction::faExclude && row_action == TFilterRowAction::fraAnd) {
      MsgVisible = true;
      MsgText = kChangeAndToOr;
    } else if (action == TFilterAction::faInclude && row_action == TFilterRowAction::fraOr) {
      MsgVisible = true;
      MsgText = kChangeOrToAnd;
    }
  }
}

// Carries out the change the message proposed. MsgText tells the direction, so it must still hold
// the text set by ChangeFilterAction. System rows are left out because that method has already set
// them.
bool TFilterManager::ApplyMsgChange() {
  MsgVisible = false;
  if (!CompareFilter)
    return false;
  bool changed = false;
  for (int i = 0; i < CompareFilter->Count(); ++i) {
    TFilterItem* item = CompareFilter->GetItem(i);
    if (item->SystemFilter)
      continue;
    if (MsgText == kChangeAndToOr && item->RowAction == TFilterRowAction::fraAnd) {
      item->RowAction = TFilterRowAction::fraOr;
      changed = true;
    } else if (MsgText == kChangeOrToAnd && item->RowAction == TFilterRowAction::fraOr) {
      item->RowAction = TFilterRowAction::fraAnd;
      changed = true;
    }
  }
  if (changed) {
    FilterChanged = true;
    // The rows hold copies of the row actions, so they are filled again once the items have
    // changed.
    RefreshCalcList();
  }
  return changed;
}

void TFilterManager::ClearAll() {
  if (!CompareFilter)
    return;
  // Clearing through the trees first resets their marks as well as removing their system rows;
  // deleting the items alone would leave types checked and owners hidden with no filter behind
  // them.
  ChangeFilterSelect(2);
  ChangeOwnerSelect(2);
  while (CompareFilter->Count() > 0)
    DeleteCompareFilter(0);
  // Cuts off the rows that never became items, which leaves FRows empty.
  RefreshCalcList();
}

// Marks the rows with unapplied edits and returns whether there were any. A marked row grows to
// 70, so the tops are laid out again in the same pass. TimerRunning is set so that NotSetTimer can
// later take the marks away.
bool TFilterManager::NotSetFilters() {
  if (!CompareFilter)
    return false;
  bool marked = false;
  int top = 2;
  for (TFilterRowState& row : FRows) {
    if (row.ApplyVisible) {
      row.Height = 70;
      row.NotActive = true;
      marked = true;
    }
    row.Top = top;
    top += row.Height + 2;
  }
  if (marked)
    TimerRunning = true;
  return marked;
}

void TFilterManager::NotSetTimer() {
  TimerRunning = false;
  if (!CompareFilter)
    return;
  // Removes only the highlight; ApplyVisible stays set, so the rows still count as unapplied. The
  // forced resize brings them back to 55.
  for (TFilterRowState& row : FRows)
    row.NotActive = false;
  RefreshPanelDisplay(true, false);
}

// ---- The quick filter ----

int TFilterManager::GetRemoteID() const {
  // Reads the RemoteFilter mark on the items, so it finds an applied quick filter only. Returns -1
  // if there is none or no filter is set, which lets GetRemoteFilter and ClearRemoteFilter do
  // without a null test.
  if (!CompareFilter)
    return -1;
  for (int i = 0; i < CompareFilter->Count(); ++i)
    if (CompareFilter->GetItem(i)->RemoteFilter)
      return i;
  return -1;
}

std::string TFilterManager::GetRemoteFilter() const {
  const int id = GetRemoteID();
  return id < 0 ? std::string() : CompareFilter->GetItem(id)->Value;
}

bool TFilterManager::SetRemoteTextFilter(const std::string& FilterValue, int FilterType, int OperType) {
  const int oper = FForceRegEx ? static_cast<int>(TFilterOperator::foRegEx) : OperType;
  const int remote = GetRemoteID();
  if (remote >= 0) {
    // The item is updated before the row is filled, since SetTextFilterRow takes the look-in
    // choice, and with it the visible result list, from an existing item.
    TFilterItem* item = CompareFilter->GetItem(remote);
    item->FilterOperator = static_cast<TFilterOperator>(oper);
    item->FilterObject = static_cast<TFilterObject>(FilterType);
    item->IgnoreCase = !CompareFilter->GlobalCaseSensitive;
  }
  SetTextFilterRow(remote, FilterValue, FilterType, oper);
  // With no quick filter so far, -1 made SetTextFilterRow append a row, so the new one is the
  // last.
  const int row = remote >= 0 ? remote : static_cast<int>(FRows.size()) - 1;
  // The box's own choices stand on the row before it is written.
  FRows[row].Value = FilterValue;
  FRows[row].LookIn = FilterType;
  FRows[row].Operator = oper;
  FRemoteID = row;
  SetCompareFilter("", FRemoteID, false);
  return true;
}

void TFilterManager::ClearRemoteFilter() {
  const int remote = GetRemoteID();
  if (remote < 0)
    return;
  DeleteCompareFilter(remote);
  // The deletion has already closed the gap in items and rows; this fills the rows again, so that
  // the new first one loses its and/or choice.
  RefreshCalcList();
}

} // namespace orv
