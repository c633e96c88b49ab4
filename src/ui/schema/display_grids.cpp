/*
 * Turns the comparison result of two tables into the rows, cell texts, states and colours that a
 * source and a target grid show side by side. Reset picks what a mode lists: the result's pairs
 * when both sides have groups, or the parts of the one table present. It keeps plain pointers into
 * the result, so the result must live until the next Clear or Reset. Every text and state is
 * worked out on request, and Object is the gate each of them passes through. The free functions
 * supply the mode's columns, the group search, colours, icons, column widths and font steps.
 */
#include "ui/schema/display_grids.h"

#include "compare/compare_result.h"
#include "compare/compare_result_group.h"
#include "core/diagnostics.h"
#include "core/text_compare.h"
#include "model/column.h"
#include "model/constraint.h"
#include "model/dependency.h"
#include "model/extended_property.h"
#include "model/foreign_key.h"
#include "model/full_text.h"
#include "model/index.h"
#include "model/permission.h"
#include "model/sqlserver/sql_index.h"
#include "model/table.h"
#include "model/trigger.h"
#include "script/script_manager.h"

#include <algorithm>

namespace orv {

namespace {

// Returned for modes without columns of their own, so that GridColumns can hand out a reference in
// every case.
const std::vector<TGridColumnDef> kGridNoColumns;
// An entry's position in these tables is the column number the matching cell function switches on,
// so both change together. The flag is true for the same columns that IsImageColumn reports, and
// GridColumnWidths looks for the caption "Null" by its text.
const std::vector<TGridColumnDef> kColumnGrid = {
    {"Name", 175, false}, {"Data Type", 150, false}, {"Null", 35, true}, {"Default", 150, false},
    {"Other Details", 150, false}};
const std::vector<TGridColumnDef> kIndexGrid = {
    {"Index Name", 175, false}, {"Columns", 150, false}, {"Unique", 60, true}, {"Type", 150, false},
    {"Other Details", 150, false}};
const std::vector<TGridColumnDef> kForeignKeyGrid = {
    {"Key Name", 175, false}, {"Columns", 150, false}, {"Reference Table", 150, false},
    {"Ref Columns", 150, false}, {"Other Details", 150, false}};
const std::vector<TGridColumnDef> kConstraintGrid = {
    {"Name", 175, false}, {"Constraint Type", 150, false}, {"Column/Check", 150, false}, {"Other Details", 150, false}};
const std::vector<TGridColumnDef> kPropertyGrid = {
    {"Item", 175, false}, {"Type", 150, false}, {"Property Name", 150, false}, {"Value", 150, false}};
const std::vector<TGridColumnDef> kPermissionGrid = {
    {"Action", 175, false}, {"Protect Type", 150, false}, {"User", 150, false}, {"Column", 150, false}};

/// Whether an object is of the class a mode shows.
bool GridOfModeClass(const TBasicObject* Object, TGridDisplayMode Mode) {
  // A null object belongs to no mode, which lets callers pass list entries and pair sides
  // unchecked.
  if (!Object)
    return false;
  switch (Mode) {
  case TGridDisplayMode::gdmColumn: return dynamic_cast<const TColumn*>(Object) != nullptr;
  case TGridDisplayMode::gdmIndex: return dynamic_cast<const TIndex*>(Object) != nullptr;
  case TGridDisplayMode::gdmForeignKey: return dynamic_cast<const TForeignKey*>(Object) != nullptr;
  // Both constraint modes accept the same class, so this test cannot tell them apart;
  // FindGroupIndex separates them by group position.
  case TGridDisplayMode::gdmConstraint:
  case TGridDisplayMode::gdmCheckCons: return dynamic_cast<const TConstraint*>(Object) != nullptr;
  case TGridDisplayMode::gdmFullText: return dynamic_cast<const TFullTextIndex*>(Object) != nullptr;
  case TGridDisplayMode::gdmTriggers: return dynamic_cast<const TTrigger*>(Object) != nullptr;
  case TGridDisplayMode::gdmProperty: return dynamic_cast<const TExtendedProperty*>(Object) != nullptr;
  case TGridDisplayMode::gdmPermission: return dynamic_cast<const TPermission*>(Object) != nullptr;
  case TGridDisplayMode::gdmNA: return false;
  }
  return false;
}

// An index out of range, including the -1 of a failed search, gives null, which
// GridAddGroupResults ignores. Properties() is read without a test, so callers first make sure
// that the result has groups.
const TCompareResultGroup* GridGroupAt(const TCompareResult& CR, int Index) {
  const TBaseList& groups = CR.Properties();
  if (Index < 0 || Index >= groups.Count())
    return nullptr;
  return groups.As<TCompareResultGroup>(Index);
}

/// The first group listing the table's list of that name; -1 when there is none.
int GridNamedGroup(const TCompareResult& CR, const char* ListName) {
  const TBaseList& groups = CR.Properties();
  for (int i = 0; i < groups.Count(); ++i)
    if (const auto* group = groups.As<TCompareResultGroup>(i); group && group->ObjectType() == ListName)
      return i;
  return -1;
}

// Tests the pointer before Properties() is used, so a result without groups counts as 0.
int GridGroupCount(const TCompareResult& CR) { return CR.GetProperties() ? CR.Properties().Count() : 0; }

// Adds the pairs unfiltered, null ones too, so that row numbers match the group's order; Object
// later sorts out pairs of another class.
void GridAddGroupResults(const TCompareResultGroup* Group, std::vector<const TCompareResult*>& Into) {
  if (!Group)
    return;
  for (int i = 0; i < Group->GetResultCount(); ++i)
    Into.push_back(Group->Result(i));
}

// Unlike the pairs, list items are filtered here: null entries and objects of another class never
// become rows.
void GridAddListItems(const TBaseList& List, std::vector<const TBasicObject*>& Into, TGridDisplayMode Mode) {
  for (int i = 0; i < List.Count(); ++i)
    if (const auto* object = List.As<TBasicObject>(i); GridOfModeClass(object, Mode))
      Into.push_back(object);
}

// True for null as well, so only an object that is present and not a table fails.
bool GridIsTableOrNil(const TBasicObject* Object) { return !Object || dynamic_cast<const TBaseTable*>(Object); }

// Describe takes a non-const object while the grids hold const pointers, hence the cast. Without a
// manager or an object the text is empty.
std::string GridDescribe(TScriptManager* Manager, const TBasicObject* Object, TDescription What) {
  if (!Manager || !Object)
    return {};
  return Manager->Describe(const_cast<TBasicObject*>(Object), What);
}

std::string GridKeyColumns(const TConstraintObject& Object, const TBaseList* List) {
  return Object.DisplayColumns(List, /*UseBrackets=*/true, /*IgnoreSort=*/false);
}

// The words are put together from the index's traits: a filtered, non-clustered index gives
// "Filtered Non Clustered Index", filtered statistics give "Filtered Statistic". Types not listed
// give an empty text.
std::string GridIndexTypeText(const TIndex& Index) {
  switch (Index.IndexType) {
  case TIndexType::itPrimary: return "Primary Key";
  case TIndexType::itIndex: {
    std::string text;
    if (const auto* filtered = dynamic_cast<const TSQL2008Index*>(&Index); filtered && !filtered->FilterDefinition.empty())
      text = "Filtered ";
    if (Index.Statistic)
      return text + "Statistic";
    return text + (Index.IsClustered ? "Clustered Index" : "Non Clustered Index");
  }
  case TIndexType::itPXML:
  case TIndexType::itXML: {
    const auto* xml = dynamic_cast<const TSQL2005Index*>(&Index);
    if (!xml)
      return {};
    // An empty secondary type marks the primary XML index; otherwise the type is appended to the
    // text.
    return xml->XMLSecondaryType.empty() ? "Primary XML Index" : "Secondary XML Index on " + xml->XMLSecondaryType;
  }
  case TIndexType::itSpatial: return "Spatial";
  case TIndexType::itColumnStore: return "Column Store";
  case TIndexType::itClusterColumnStore: return "Clustered Column Store";
  case TIndexType::itHashIndex: return "Hash Index";
  default: return {};
  }
}

std::string GridConstraintTypeText(TConstraintType Type) {
  switch (Type) {
  case TConstraintType::ctUnique: return "Unique";
  case TConstraintType::ctCheck: return "Check";
  case TConstraintType::ctPrimary: return "Primary Key";
  default: return {};
  }
}

std::string GridColumnCell(const TColumn& Column, int ColumnIndex, TScriptManager* Manager) {
  switch (ColumnIndex) {
  case 0: return Column.ColName;
  case 1: return GridDescribe(Manager, &Column, TDescription::tdDataType);
  // Image columns carry "1" or "0" as their value. CellText hides it, but CellDiffers still
  // compares it.
  case 2: return Column.Nullable ? "1" : "0";
  case 3: return Column.DefaultValue;
  case 4: return GridDescribe(Manager, &Column, TDescription::tdCompareInfo);
  default: return {};
  }
}

std::string GridIndexCell(const TIndex& Index, int ColumnIndex, TScriptManager* Manager) {
  // Without a manager the whole index row is blank, also the cells that do not ask the manager;
  // property and permission rows follow the same rule. Column and foreign key rows lose only their
  // described cells.
  if (!Manager)
    return {};
  switch (ColumnIndex) {
  case 0: return Index.IndexName();
  case 1: return GridKeyColumns(Index, nullptr);
  case 2: return Index.IsUnique ? "1" : "0";
  case 3: return GridIndexTypeText(Index);
  case 4: return GridDescribe(Manager, &Index, TDescription::tdIndexCompareInfo);
  default: return {};
  }
}

std::string GridForeignKeyCell(const TForeignKey& Key, int ColumnIndex, TScriptManager* Manager) {
  switch (ColumnIndex) {
  case 0: return Key.KeyName;
  case 1: return GridKeyColumns(Key, nullptr);
  // Falls back to the stored name when the key has no referenced table object.
  case 2: return Key.RefTable ? Key.RefTable->GetName() : Key.RefTableName;
  // The same helper as for the key's own columns, this time given the list of references.
  case 3: return GridKeyColumns(Key, &Key.References());
  case 4: return GridDescribe(Manager, &Key, TDescription::tdFKCompareInfo);
  default: return {};
  }
}

std::string GridConstraintCell(const TConstraint& Constraint, int ColumnIndex) {
  switch (ColumnIndex) {
  case 0: return Constraint.ConstraintName;
  case 1: return GridConstraintTypeText(Constraint.ConstraintType);
  case 2:
    // A check constraint has its clause to show; the other types show their columns.
    return Constraint.ConstraintType == TConstraintType::ctCheck ? Constraint.CheckClause : GridKeyColumns(Constraint, nullptr);
  case 3: return ConstraintDetails(Constraint.NotTrusted, Constraint.NotReplicated, Constraint.Disabled);
  default: return {};
  }
}

std::string GridPropertyCell(const TExtendedProperty& Property, int ColumnIndex, TScriptManager* Manager) {
  if (!Manager)
    return {};
  switch (ColumnIndex) {
  case 0: return Property.PropName;
  case 1: return Property.TypeDesc;
  case 2: return Property.OwnerName;
  case 3: return Property.PropValue.ToString();
  default: return {};
  }
}

std::string GridPermissionCell(const TPermission& Permission, int ColumnIndex, TScriptManager* Manager) {
  if (!Manager)
    return {};
  switch (ColumnIndex) {
  case 0: return Permission.ActionName;
  case 1: return Permission.ProtectTypeAsString();
  case 2: return Permission.User;
  case 3: return Permission.Column;
  default: return {};
  }
}

} // namespace

const std::vector<TGridColumnDef>& GridColumns(TGridDisplayMode Mode) {
  switch (Mode) {
  case TGridDisplayMode::gdmColumn: return kColumnGrid;
  case TGridDisplayMode::gdmIndex: return kIndexGrid;
  case TGridDisplayMode::gdmForeignKey: return kForeignKeyGrid;
  case TGridDisplayMode::gdmConstraint: return kConstraintGrid;
  case TGridDisplayMode::gdmProperty: return kPropertyGrid;
  case TGridDisplayMode::gdmPermission: return kPermissionGrid;
  default: return kGridNoColumns;
  }
}

TGridDisplayMode GridModeOfTab(int TabID) {
  switch (TabID) {
  case dtColumns: return TGridDisplayMode::gdmColumn;
  case dtIndexes: return TGridDisplayMode::gdmIndex;
  case dtForeignKeys: return TGridDisplayMode::gdmForeignKey;
  case dtConstraints: return TGridDisplayMode::gdmConstraint;
  case dtProperties: return TGridDisplayMode::gdmProperty;
  case dtPermissions: return TGridDisplayMode::gdmPermission;
  default: return TGridDisplayMode::gdmNA;
  }
}

// Finds a mode's group by the class of the first result in each group, not by name or fixed
// position. Gives -1 when there is no result, no groups or no match.
int FindGroupIndex(const TCompareResult* CR, TGridDisplayMode Mode) {
  if (!CR || !CR->GetProperties())
    return -1;
  const TBaseList& groups = CR->Properties();
  const TBasicObject* sample = nullptr;
  for (int i = 0; i < groups.Count(); ++i) {
    const auto* group = groups.As<TCompareResultGroup>(i);
    const TCompareResult* first = group && group->GetResultCount() > 0 ? group->Result(0) : nullptr;
    // The source object is preferred; the target stands in when the first pair exists on the
    // target side only.
    if (first && first->Source())
      sample = first->Source();
    else if (first && first->Target())
      sample = first->Target();
    // For an empty group the sample is still that of an earlier group. That one has already failed
    // this test, so an empty group is never picked.
    if (!GridOfModeClass(sample, Mode))
      continue;
    if (Mode != TGridDisplayMode::gdmCheckCons)
      return i;
    // The checks are taken to be in the group right after the first constraint group: if that is
    // group 3 of 5, the answer is 4; if it is the last group, -1.
    return i + 1 < groups.Count() ? i + 1 : -1;
  }
  return -1;
}

// A row that exists on one side only is painted as different where the object is and as empty on
// the other side.
TGridRowColor GridRowColor(int State, TGridSide Side) {
  switch (State) {
  case grsTargetOnly: return Side == TGridSide::gsSource ? TGridRowColor::grcEmpty : TGridRowColor::grcDifferent;
  case grsSourceOnly: return Side == TGridSide::gsSource ? TGridRowColor::grcDifferent : TGridRowColor::grcEmpty;
  case grsModified: return TGridRowColor::grcDifferent;
  default: return TGridRowColor::grcNormal;
  }
}

// The state itself serves as the icon number, so the values from grsTargetOnly to grsModified must
// stay contiguous and in step with the pictures. Any other state gives 0, no icon.
int GridCentreIcon(int State) { return State >= grsTargetOnly && State <= grsModified ? State : 0; }

// FPresent is left as it is, because it is read only while FOneSided is true, and Reset sets both
// together.
void TDisplayGridRows::Clear() {
  FMode = TGridDisplayMode::gdmNA;
  FPairs.clear();
  FParts.clear();
  FOneSided = false;
  FGroup = -1;
}

// Starts from empty, so every early return below leaves a grid with no rows, with the mode already
// set. FGroup stays -1 unless a group is chosen, and it is not used in the one-sided case.
void TDisplayGridRows::Reset(const TCompareResult* CR, TGridDisplayMode Mode, bool UseNameOrder) {
  Clear();
  FMode = Mode;
  if (!CR)
    return;
  const TBasicObject* source = CR->Source();
  const TBasicObject* target = CR->Target();
  const int groups = GridGroupCount(*CR);
  if (source && target && groups > 0) {
    if (!GridIsTableOrNil(source) || !GridIsTableOrNil(target))
      return;
    switch (Mode) {
    case TGridDisplayMode::gdmColumn: {
      // The engine fills the name-ordered group only when a column differs; an equal table in
      // name order still lists its columns, by position.
      const TCompareResultGroup* by_name = UseNameOrder && groups >= 2 ? GridGroupAt(*CR, 1) : nullptr;
      // Group 1 is used only when name order is asked for, at least two groups exist and that
      // group has results; otherwise group 0 is.
      FGroup = by_name && by_name->GetResultCount() > 0 ? 1 : 0;
      GridAddGroupResults(GridGroupAt(*CR, FGroup), FPairs);
      break;
    }
    case TGridDisplayMode::gdmIndex: {
      const TCompareResultGroup* third = GridGroupAt(*CR, 2);
      // Index rows need a third group that has a result list. The group actually shown is then
      // searched by class, and a search that ends in -1 adds no rows.
      if (groups <= 2 || !third || !third->GetResults())
        return;
      FGroup = FindGroupIndex(CR, Mode);
      GridAddGroupResults(GridGroupAt(*CR, FGroup), FPairs);
      break;
    }
    case TGridDisplayMode::gdmConstraint: {
      // The constraint lists go by name: the engine's groups after the indexes differ by
      // dialect (a MySQL table has its foreign keys where a SQL Server one has its checks).
      const int plain = GridNamedGroup(*CR, "Constraints");
      const int checks = GridNamedGroup(*CR, "CheckConstraints");
      // With neither name found, position decides: four groups show group 3, five or more show
      // groups 3 and 4 one after the other, three or fewer show nothing.
      if (plain < 0 && checks < 0) {
        FGroup = groups > 3 ? 3 : -1;
        if (groups > 3)
          GridAddGroupResults(GridGroupAt(*CR, 3), FPairs);
        if (groups >= 5)
          GridAddGroupResults(GridGroupAt(*CR, 4), FPairs);
        break;
      }
      // FGroup names just one group although the rows may come from two. A name not found is -1
      // here and adds nothing below.
      FGroup = plain >= 0 ? plain : checks;
      GridAddGroupResults(GridGroupAt(*CR, plain), FPairs);
      GridAddGroupResults(GridGroupAt(*CR, checks), FPairs);
      break;
    }
    default:
      FGroup = FindGroupIndex(CR, Mode);
      GridAddGroupResults(GridGroupAt(*CR, FGroup), FPairs);
      break;
    }
    return;
  }
  // One side only (or a pair without groups): the present table's own lists, the target's when
  // both are there.
  const TBasicObject* present = target ? target : source;
  // A present object that is not a table leaves the grid empty.
  const auto* table = dynamic_cast<const TBaseTable*>(present);
  if (!table)
    return;
  FOneSided = true;
  // Remembers which side the parts belong to; Object answers null for the other side, which makes
  // every row one-sided.
  FPresent = target ? TGridSide::gsTarget : TGridSide::gsSource;
  switch (Mode) {
  case TGridDisplayMode::gdmColumn: GridAddListItems(table->Columns(), FParts, Mode); break;
  case TGridDisplayMode::gdmIndex: GridAddListItems(table->Indexes(), FParts, Mode); break;
  case TGridDisplayMode::gdmForeignKey: GridAddListItems(table->ForeignKeys(), FParts, Mode); break;
  case TGridDisplayMode::gdmConstraint:
    GridAddListItems(table->Constraints(), FParts, Mode);
    GridAddListItems(table->CheckConstraints(), FParts, Mode);
    break;
  case TGridDisplayMode::gdmProperty: GridAddListItems(table->Properties(), FParts, Mode); break;
  case TGridDisplayMode::gdmPermission: GridAddListItems(table->Permissions(), FParts, Mode); break;
  default: break;
  }
}

int TDisplayGridRows::RowCount() const {
  return static_cast<int>(FOneSided ? FParts.size() : FPairs.size());
}

// Gives null for a row out of range, a side that is absent, a null pair or an object of another
// class than the mode's. CellValue relies on this check for its static casts.
const TBasicObject* TDisplayGridRows::Object(int Row, TGridSide Side) const {
  if (Row < 0 || Row >= RowCount())
    return nullptr;
  if (FOneSided)
    return Side == FPresent ? FParts[static_cast<size_t>(Row)] : nullptr;
  const TCompareResult* pair = FPairs[static_cast<size_t>(Row)];
  if (!pair)
    return nullptr;
  const TBasicObject* object = Side == TGridSide::gsSource ? pair->Source() : pair->Target();
  return GridOfModeClass(object, FMode) ? object : nullptr;
}

// In one-sided mode one of the two objects is always null, so only real pairs reach the status
// test. A row with neither object counts as the same.
int TDisplayGridRows::RowState(int Row) const {
  const TBasicObject* source = Object(Row, TGridSide::gsSource);
  const TBasicObject* target = Object(Row, TGridSide::gsTarget);
  if (source && target) {
    const TCompareResult* pair = FOneSided ? nullptr : FPairs[static_cast<size_t>(Row)];
    return pair && pair->Status() == TObjectStatus::osModified ? grsModified : grsSame;
  }
  if (source)
    return grsSourceOnly;
  return target ? grsTargetOnly : grsSame;
}

// Column 2 is "Null" in the column grid and "Unique" in the index grid.
bool TDisplayGridRows::IsImageColumn(int Column) const {
  return (FMode == TGridDisplayMode::gdmColumn || FMode == TGridDisplayMode::gdmIndex) && Column == 2;
}

// Modes without a case here, such as triggers and full text, give empty cells.
std::string TDisplayGridRows::CellValue(int Row, int Column, TGridSide Side, TScriptManager* Manager) const {
  const TBasicObject* object = Object(Row, Side);
  if (!object)
    return {};
  try {
    switch (FMode) {
    case TGridDisplayMode::gdmColumn: return GridColumnCell(static_cast<const TColumn&>(*object), Column, Manager);
    case TGridDisplayMode::gdmIndex: return GridIndexCell(static_cast<const TIndex&>(*object), Column, Manager);
    case TGridDisplayMode::gdmForeignKey:
      return GridForeignKeyCell(static_cast<const TForeignKey&>(*object), Column, Manager);
    case TGridDisplayMode::gdmConstraint: return GridConstraintCell(static_cast<const TConstraint&>(*object), Column);
    case TGridDisplayMode::gdmProperty:
      return GridPropertyCell(static_cast<const TExtendedProperty&>(*object), Column, Manager);
    case TGridDisplayMode::gdmPermission:
      return GridPermissionCell(static_cast<const TPermission&>(*object), Column, Manager);
    default: return {};
    }
  } catch (const std::exception&) {
    // A script manager that cannot describe the part (or a column list it cannot quote), asked
    // while a grid paints: the cell stays empty and the failure is recorded.
    AddCaughtDiagnostic("schema compare", "A grid cell of the compare display could not be described");
    return {};
  }
}

// Blank for image columns so that no "1" or "0" is written there; CellValue still has the value.
std::string TDisplayGridRows::CellText(int Row, int Column, TGridSide Side, TScriptManager* Manager) const {
  return IsImageColumn(Column) ? std::string() : CellValue(Row, Column, Side, Manager);
}

bool TDisplayGridRows::CellDiffers(int Row, int Column, bool IgnoreCase, TScriptManager* Source,
                                   TScriptManager* Target) const {
  // With one side missing there is nothing to compare, so every cell of the row counts as
  // different.
  if (!Object(Row, TGridSide::gsSource) || !Object(Row, TGridSide::gsTarget))
    return true;
  // Compares CellValue rather than CellText; otherwise two columns differing only in Null would
  // look equal. Each side is described by its own manager.
  std::string left = CellValue(Row, Column, TGridSide::gsSource, Source);
  std::string right = CellValue(Row, Column, TGridSide::gsTarget, Target);
  if (IgnoreCase) {
    left = AnsiLowerCase(left);
    right = AnsiLowerCase(right);
  }
  return left != right;
}

std::string ConstraintDetails(bool NotTrusted, bool NotReplicated, bool Disabled) {
  std::string text;
  auto add = [&text](bool On, const char* Word) {
    if (!On)
      return;
    // Puts a comma without a space between words only: not trusted and disabled gives "Not
    // Trusted,Disabled", and no flag gives an empty text.
    if (!text.empty())
      text += ',';
    text += Word;
  };
  add(NotTrusted, "Not Trusted");
  add(NotReplicated, "Not Replicated");
  add(Disabled, "Disabled");
  return text;
}

// Shares the width evenly, then narrows "Null" to 50 and gives the last column what that frees.
// For the five captions of the column grid at 750, the share is 150 and the widths are 150, 150,
// 50, 150 and 250.
std::optional<std::vector<int>> GridColumnWidths(int ClientWidth, const std::vector<std::string>& Captions) {
  if (Captions.empty())
    return std::nullopt;
  const int share = ClientWidth / static_cast<int>(Captions.size());
  // No widths are given when a share falls under 50: five captions at 249 give 49 and no result,
  // at 250 they give 50. This also keeps the last width from dropping below 50.
  if (share < 50)
    return std::nullopt;
  std::vector<int> widths(Captions.size(), share);
  for (size_t i = 0; i < Captions.size(); ++i)
    if (Captions[i] == "Null")
      widths[i] = 50;
  // Set after the loop, so the last column gets this width whatever its caption.
  widths.back() = 2 * share - 50;
  return widths;
}

// Steps stay between 2 and 20: 19 grows to 20 and stops there, 3 shrinks to 2 and stops there. A
// size already outside that range is not pulled back in by a step away from it; only the reset
// returns it to 9.
int GridFontSize(int Current, TGridFontStep Step) {
  switch (Step) {
  case TGridFontStep::gfsLarger: return Current >= 20 ? Current : Current + 1;
  case TGridFontStep::gfsSmaller: return Current < 3 ? Current : Current - 1;
  case TGridFontStep::gfsReset: return 9;
  }
  return Current;
}

} // namespace orv
