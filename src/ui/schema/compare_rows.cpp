/*
 * Builds the row model of the schema compare tab and answers what its cells, sorting, checks,
 * hints and column layout need, without touching a widget. Build turns comparison results into
 * rows owned by FRows, while the group and flat lists hold raw pointers into them. A check is
 * stored twice, in the comparison result and in the row, and WantCheckRow updates both along with
 * the project entry's list of unselected keys. A new Build checks the differences afresh, so
 * ReinstateUnSelected has to follow it to bring back what the user unchecked. The remaining
 * functions compute their answer from a row or from plain values.
 */
#include "ui/schema/compare_rows.h"

#include "compare/compare_result_group.h"
#include "compare/compare_results.h"
#include "core/base_object.h"
#include "core/diagnostics.h"
#include "core/string_list.h"
#include "core/text_compare.h"
#include "model/column.h"
#include "model/sqlserver/sql_security.h"
#include "model/sqlserver/sql_table.h"
#include "model/table.h"
#include "project/project_list.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace orv {

namespace {

const TBaseObject* Named(const TBasicObject* Object) { return dynamic_cast<const TBaseObject*>(Object); }

/// A side that is present but no named schema object gets the result no row.
bool HasRow(const TCompareResult& Result) {
  // A null side is allowed, since an object may exist on one side only; what is refused is a side
  // whose cast to TBaseObject fails, and a result with both sides null.
  if (Result.Source() && !Named(Result.Source()))
    return false;
  if (Result.Target() && !Named(Result.Target()))
    return false;
  return Result.Source() || Result.Target();
}

bool IsSystemSchema(const TBasicObject* Object) {
  const auto* schema = dynamic_cast<const TDBSchema*>(Object);
  return schema && schema->IsSystem;
}

/// A "Different" pair of SQL Server 2016 tables of which exactly one is a temporal table: the
/// scripts may read the same while the table still changes.
int TemporalSpecial(const TCompareResult& Result) {
  if (Result.Status() != TObjectStatus::osModified)
    return 0;
  // The casts also filter: if either side is missing or is another kind of table, there is no
  // special mark.
  const auto* source = dynamic_cast<const TSQL2016Table*>(Result.Source());
  const auto* target = dynamic_cast<const TSQL2016Table*>(Result.Target());
  if (!source || !target)
    return 0;
  // Only a mismatch counts: 1 against 0 gives 1, while 1 against 1 or 0 against 0 gives 0.
  return (source->TemporalType == 1) != (target->TemporalType == 1) ? 1 : 0;
}

// A control character that is not expected inside an object name, so the parts of a key cannot run
// together.
constexpr char kKeySep = '\x1f';

/// "YYYY-MM-DD" of a day count from 1899-12-30.
std::string DateText(TDateTime Value) {
  // Civil-from-days (proleptic Gregorian), days counted from 0000-03-01; day 0 is 1899-12-30.
  const long days = static_cast<long>(std::floor(Value)) + 693899;
  // Division truncates toward zero, so negative day counts are shifted first to make it round
  // down. Day 0 gives days 693899, era 4 and doe 109511.
  const long era = (days >= 0 ? days : days - 146096) / 146097;
  const long doe = days - era * 146097;
  // Continuing with day 0: yoe is 299 and doy 304, counted from 1 March. That gives mp 9, hence
  // day 30 and month 12.
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long d = doy - (153 * mp + 2) / 5 + 1;
  const long m = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the year that began the previous March, so they need one added.
  // Day 0 is in December and stays 299 + 1600 = 1899.
  const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return fmt::format("{:04}-{:02}-{:02}", y, m, d);
}

} // namespace

bool TResult::CanCheck() const {
  const TObjectStatus status = ObjectStatus();
  // Equal objects and mere column order differences leave nothing to script, and unsupported
  // objects are excluded whatever their status.
  return !NotSupported && status != TObjectStatus::osSame && status != TObjectStatus::osColOrderDiffers;
}

// The names are joined with a separator and led by the object type, where a plain joining of
// the four names would let "ab"+"c" and "a"+"bc", or a table and a view of one name, share a key
// and a refresh would uncheck a row the user never unchecked.
std::string UnselectedKey(const TResult& Row) {
  // A row of type 2 with only a source "A" owned by "B" gives 2, A, B and two empty parts.
  // WantCheckRow stores this key and ReinstateUnSelected looks it up, so a change to its format
  // orphans keys already stored.
  std::string key = std::to_string(Row.TypeImgID);
  for (const std::string* part : {&Row.SourceName, &Row.SourceOwner, &Row.TargetName, &Row.TargetOwner}) {
    key += kKeySep;
    key += *part;
  }
  return key;
}

// ---- TCompareRows ----

void TCompareRows::Clear() {
  // The rows are freed here, so a TResult pointer that a caller kept from before a Clear or Build
  // is dangling afterwards.
  FGroups.clear();
  FRows.clear();
  FGroupRows.clear();
  FFlatRows.clear();
  Total = TotalDiff = TotalNIS = TotalNIT = TotalSame = 0;
  FHasLogLines = false;
}

std::unique_ptr<TResult> TCompareRows::MakeRow(TCompareResult& Result, bool NotSupported) const {
  // The row keeps a plain pointer to Result, so the comparison results must outlive the rows. The
  // method is const for the row set but still writes the check into Result.
  auto row = std::make_unique<TResult>();
  if (const TBaseObject* source = Named(Result.Source())) {
    row->SourceName = source->OraName();
    row->SourceOwner = source->GetOwner();
    row->SrcModified = source->Modified();
    row->TypeImgID = static_cast<int>(source->ObjectType());
  }
  if (const TBaseObject* target = Named(Result.Target())) {
    row->TargetName = target->OraName();
    row->TargetOwner = target->GetOwner();
    row->TgtModified = target->Modified();
    // The source decides the type; the target's type is used only for an object that has no source
    // side.
    if (!Named(Result.Source()))
      row->TypeImgID = static_cast<int>(target->ObjectType());
  }
  row->StateImgID = static_cast<int>(Result.Status());
  row->PropertyList = Result.GetProperties();
  row->CResult = &Result;
  row->Visible = true;
  row->NotSupported = NotSupported;
  // NotSupported and the status must be set before this point, because CanCheck below depends on
  // them.
  row->Special = TemporalSpecial(Result);
  // Every real difference starts checked; the check lives in the result, mirrored here.
  row->Selected = row->CanCheck();
  Result.SetSelected(row->Selected);
  return row;
}

void TCompareRows::AddGroupResults(int ResultGroup, int GroupID, int Offset, std::vector<TResult*>& Into) {
  TCompareResultGroup* group = FResults->Group(ResultGroup);
  // Reset first, then taken from the first row made, so a group that yields no row keeps -1.
  // Callers that copy ObjectTypeID must do so after this call.
  group->ObjectTypeID = -1;
  int made = 0;
  for (int i = 0; i < group->GetResultCount(); ++i) {
    TCompareResult* result = group->Result(i);
    if (!result || !HasRow(*result))
      continue;
    auto row = MakeRow(*result, group->NotSupportedGroup);
    row->GroupID = GroupID;
    // IDs count the rows made, not the results read, so skipped results leave no gaps. With Offset
    // 3 the first two rows get 3 and 4.
    row->ID = Offset + made++;
    if (group->ObjectTypeID == -1)
      group->ObjectTypeID = row->TypeImgID;
    // The raw pointer is stored before ownership moves to FRows; the row itself does not move, so
    // the pointer stays good when FRows grows.
    Into.push_back(row.get());
    FRows.push_back(std::move(row));
  }
}

// Besides filling the rows, this changes Results: system schemas are deleted from its lists and
// the selected flags are set anew. A null Results leaves an empty set.
void TCompareRows::Build(TCompareResults* Results, TGroupStyle Style) {
  Clear();
  FResults = Results;
  FStyle = Style;
  if (!Results)
    return;
  const int group_count = Results->ResultGroups().Count();
  for (int g = 0; g < group_count; ++g) {
    TCompareResultGroup* group = Results->Group(g);
    if (!group)
      continue;
    TCustomList& list = group->Results();
    // Walking backwards keeps the indexes still to be visited valid after a Delete.
    for (int i = list.Count() - 1; i >= 0; --i) {
      const TCompareResult* result = group->Result(i);
      if (result && (IsSystemSchema(result->Source()) || IsSystemSchema(result->Target())))
        list.Delete(i);
    }
  }
  FHasLogLines = Results->LogFile() && Results->LogFile()->Count() > 0;

  // The counts of the whole comparison: supported groups only; a column-order difference
  // counts in the total alone.
  for (int g = 0; g < group_count; ++g) {
    TCompareResultGroup* group = Results->Group(g);
    if (!group || group->NotSupportedGroup || group->GetResultCount() == 0)
      continue;
    // Must run after the system schemas are gone, or they would be counted. The object grouping
    // below reads the totals computed here.
    group->CalcTotals();
    Total += group->TotalSame + group->TotalDifferent;
    TotalDiff += group->TotalModified;
    TotalNIT += group->TotalNotInTarget;
    TotalNIS += group->TotalNotInSource;
    TotalSame += group->TotalSame;
  }

  switch (Style) {
  case TGroupStyle::gsNone:
    for (int g = 0; g < group_count; ++g) {
      TCompareResultGroup* group = Results->Group(g);
      // The flat list leaves unsupported groups out altogether. GroupID -1 marks its rows, which
      // is how PositionOf knows to search FFlatRows.
      if (group && !group->NotSupportedGroup && group->GetResultCount() > 0)
        AddGroupResults(g, -1, 0, FFlatRows);
    }
    break;
  case TGroupStyle::gsObjects: {
    std::vector<int> unsupported;
    for (int g = 0; g < group_count; ++g) {
      TCompareResultGroup* group = Results->Group(g);
      if (!group || group->GetResultCount() == 0)
        continue;
      // Set aside until the loop ends, so that these groups share one closing group instead of
      // appearing among the supported ones.
      if (group->NotSupportedGroup) {
        unsupported.push_back(g);
        continue;
      }
      TResultGroup record;
      record.GroupID = GroupCount();
      record.GroupName = group->ObjectType();
      record.GroupType = 0;
      record.Total = group->TotalSame + group->TotalDifferent;
      record.NotInSource = group->TotalNotInSource;
      record.NotInTarget = group->TotalNotInTarget;
      record.Different = group->TotalModified;
      record.Same = group->TotalSame;
      // FGroups and FGroupRows grow in step, since a GroupID is used as an index into FGroupRows.
      // The reference passed on the next line holds because nothing is appended to FGroupRows
      // during that call.
      FGroupRows.emplace_back();
      AddGroupResults(g, record.GroupID, 0, FGroupRows.back());
      record.Children = static_cast<int>(FGroupRows.back().size());
      record.GroupObjectType = group->ObjectTypeID;
      FGroups.push_back(record);
    }
    if (!unsupported.empty()) {
      TResultGroup record;
      record.GroupID = GroupCount();
      record.GroupName = "Not Supported Objects";
      record.NotSupported = true;
      record.Total = Results->Group(unsupported.front())->GetResultCount();
      FGroupRows.emplace_back();
      // The current size serves as the offset, so IDs run on across the merged groups: if the
      // first gives 3 rows, the second starts at 3.
      for (int g : unsupported)
        AddGroupResults(g, record.GroupID, static_cast<int>(FGroupRows.back().size()), FGroupRows.back());
      record.Children = static_cast<int>(FGroupRows.back().size());
      record.GroupObjectType = Results->Group(unsupported.front())->ObjectTypeID;
      FGroups.push_back(record);
    }
    break;
  }
  case TGroupStyle::gsDifferences: {
    static const char* const kNames[] = {"Not in Target", "Different", "Not in Source", "Same",
                                         "Not Supported"};
    // The five groups are created in a fixed order before any row exists, because the status
    // switch below addresses them by index. A group without rows stays in the list with a zero
    // count.
    for (int i = 0; i < 5; ++i) {
      TResultGroup record;
      record.GroupID = i;
      record.GroupName = kNames[i];
      record.GroupType = 1;
      record.NotSupported = i == 4;
      FGroups.push_back(record);
    }
    FGroupRows.assign(5, {});
    bool any_unsupported = false;
    for (int g = 0; g < group_count; ++g) {
      TCompareResultGroup* group = Results->Group(g);
      if (!group)
        continue;
      any_unsupported = any_unsupported || group->NotSupportedGroup;
      for (int i = 0; i < group->GetResultCount(); ++i) {
        TCompareResult* result = group->Result(i);
        if (!result || !HasRow(*result))
          continue;
        // Index 4 holds for a whole unsupported group, whatever the status of its results. In
        // supported groups osDeleted goes to 0, "Not in Target", and a column order difference
        // falls to the default, "Same".
        int into = 4;
        if (!group->NotSupportedGroup) {
          switch (result->Status()) {
          case TObjectStatus::osDeleted: into = 0; break;
          case TObjectStatus::osModified: into = 1; break;
          case TObjectStatus::osAdded: into = 2; break;
          default: into = 3; break;
          }
        }
        auto row = MakeRow(*result, group->NotSupportedGroup);
        row->GroupID = into;
        // The count before the increment is the row's position, so the first row gets ID 0 and
        // Children ends as the number of rows.
        row->ID = FGroups[into].Children++;
        ++FGroups[into].Total;
        FGroupRows[into].push_back(row.get());
        FRows.push_back(std::move(row));
      }
    }
    // Only the last group can be dropped without shifting the indexes of the others. It stays if
    // an unsupported group exists, even one that gave no rows.
    if (!any_unsupported) {
      FGroups.pop_back();
      FGroupRows.pop_back();
    }
    break;
  }
  }
}

int TCompareRows::RowCount(int Group) const {
  // A negative group means the flat list, which is empty when the rows are grouped. A group past
  // the end counts as having no rows.
  if (Group < 0)
    return static_cast<int>(FFlatRows.size());
  if (Group >= static_cast<int>(FGroupRows.size()))
    return 0;
  return static_cast<int>(FGroupRows[Group].size());
}

TResult* TCompareRows::Row(int Group, int Position) const {
  const std::vector<TResult*>* rows = nullptr;
  if (Group < 0)
    rows = &FFlatRows;
  else if (Group < static_cast<int>(FGroupRows.size()))
    rows = &FGroupRows[Group];
  // An unknown group or a position outside the list gives null, so callers may probe without
  // checking the counts first.
  if (!rows || Position < 0 || Position >= static_cast<int>(rows->size()))
    return nullptr;
  return (*rows)[Position];
}

int TCompareRows::PositionOf(const TResult* Row) const {
  if (!Row)
    return -1;
  // The row's own GroupID picks the list, then a linear search finds its present place. ID cannot
  // serve for this, because SortRows moves rows without renumbering them.
  const std::vector<TResult*>* rows = Row->GroupID < 0 ? &FFlatRows
                                      : Row->GroupID < static_cast<int>(FGroupRows.size())
                                          ? &FGroupRows[Row->GroupID]
                                          : nullptr;
  if (!rows)
    return -1;
  auto it = std::find(rows->begin(), rows->end(), Row);
  return it == rows->end() ? -1 : static_cast<int>(it - rows->begin());
}

void TCompareRows::SortRows(const std::function<bool(const TResult&, const TResult&)>& Less) {
  auto by = [&](const TResult* a, const TResult* b) { return Less(*a, *b); };
  // Rows that compare equal keep their previous relative order. Less must be a strict ordering,
  // false for equal rows. Only the pointer lists are sorted, so AllRows stays in build order and
  // rows never change group.
  std::stable_sort(FFlatRows.begin(), FFlatRows.end(), by);
  for (auto& rows : FGroupRows)
    std::stable_sort(rows.begin(), rows.end(), by);
}

// ---- Checks ----

bool WantCheckRow(TResult& Row, int Column, int Action, TProjectListItem* Entry) {
  if (Column < 0 || !Row.CResult)
    return false;
  // Column 3 acts as a switch for auto mapping, on source tables with mapped columns only. It
  // ignores Action and leaves the check alone.
  if (Column == 3) {
    const auto* table = dynamic_cast<const TBaseTable*>(Row.CResult->Source());
    if (table && table->IsSchemaMapped) {
      Row.CResult->StopAutoMap = !Row.CResult->StopAutoMap;
      return true;
    }
    return false;
  }
  if (Column != 4 || !Row.CanCheck())
    return false;
  bool value = Row.CResult->Selected();
  // Action 0 toggles the result's flag. From 1 to 8 odd numbers check and even ones uncheck, so 3
  // checks and 4 unchecks; CheckScope pairs the same numbers with the rows they reach.
  if (Action == 0)
    value = !value;
  else if (Action >= 1 && Action <= 8)
    value = Action % 2 == 1;
  else
    return false;
  // Compared before the row's copy is overwritten; afterwards the two would be equal and no change
  // could be reported.
  const bool changed = value != Row.Selected;
  Row.CResult->SetSelected(value);
  Row.Selected = value;
  // The entry remembers exceptions only: checking a row removes its key and unchecking adds it.
  // Without an entry the change lasts until the next Build.
  if (Entry) {
    const std::string key = UnselectedKey(Row);
    if (value)
      Entry->RemoveUnselected(key);
    else
      Entry->AddUnSelected(key, -1);
  }
  return changed;
}

std::vector<TResult*> CheckScope(const TCompareRows& Rows, int Action,
                                 const std::vector<TResult*>& Selection, int Group) {
  std::vector<TResult*> scope;
  // Actions 0 to 2 reach the selection, 3 and 4 the whole set, 5 and 6 one group, each limited to
  // visible rows. Only 7 and 8 include rows hidden by the filter. Any other action gives an empty
  // scope.
  switch (Action) {
  case 0:
  case 1:
  case 2:
    for (TResult* row : Selection)
      if (row && row->Visible)
        scope.push_back(row);
    break;
  case 3:
  case 4:
    for (const auto& row : Rows.AllRows())
      if (row->Visible)
        scope.push_back(row.get());
    break;
  case 5:
  case 6:
    for (int i = 0; i < Rows.RowCount(Group); ++i)
      if (TResult* row = Rows.Row(Group, i); row && row->Visible)
        scope.push_back(row);
    break;
  case 7:
  case 8:
    for (const auto& row : Rows.AllRows())
      scope.push_back(row.get());
    break;
  default:
    break;
  }
  return scope;
}

void CheckRows(const TCompareRows& Rows, int Action, const std::vector<TResult*>& Selection, int Group,
               TProjectListItem* Entry) {
  // The scope may contain rows that cannot be checked; WantCheckRow refuses those, so no filtering
  // is needed here.
  for (TResult* row : CheckScope(Rows, Action, Selection, Group))
    WantCheckRow(*row, 4, Action, Entry);
}

void ReinstateUnSelected(const TCompareRows& Rows, TProjectListItem* Entry) {
  if (!Entry)
    return;
  // Action 4 is used for its even number, meaning uncheck. Keys that match no row are left in the
  // entry, so they still apply if the object turns up in a later comparison.
  for (const auto& row : Rows.AllRows())
    if (Entry->IsUnselected(UnselectedKey(*row)))
      WantCheckRow(*row, 4, 4, Entry);
}

TCheckedCount CountChecked(const TCompareRows& Rows) {
  TCheckedCount count;
  int differing = 0;
  const int all = static_cast<int>(Rows.AllRows().size());
  for (const auto& row : Rows.AllRows()) {
    if (row->Selected)
      ++count.Checked;
    if (row->ObjectStatus() != TObjectStatus::osSame)
      ++differing;
  }
  // The order of the tests matters, with the empty set first. Of 5 rows with 3 differing, 2
  // checked gives "2 Selected of 3", 3 gives "All 3 Selected" and 0 gives "None Selected of 3".
  // With no difference the text is "5 Objects are Equal".
  if (all == 0)
    count.Text.clear();
  else if (differing > 0 && count.Checked == differing)
    count.Text = fmt::format("All {} Selected", differing);
  else if (differing > 0 && count.Checked == 0)
    count.Text = fmt::format("None Selected of {}", differing);
  else if (differing > 0)
    count.Text = fmt::format("{} Selected of {}", count.Checked, differing);
  else
    count.Text = fmt::format("{} Objects are Equal", all);
  return count;
}

// ---- Sorting ----

int SortKeyColumn(int Key) {
  // Indexed by the position in SortKeyNames, so the two lists must keep the same order. Keys 8 and
  // 9, the modified dates, map to name columns 2 and 6, since they have no column of their own. A
  // key out of range is returned as it is.
  static const int kColumns[] = {0, 0, 1, 2, 3, 4, 5, 6, 2, 6};
  return Key >= 0 && Key <= 9 ? kColumns[Key] : Key;
}

const std::vector<std::string>& SortKeyNames() {
  static const std::vector<std::string> kNames = {
      "Default",         "Type",     "Source Owner", "Source Name",     "Difference State",
      "Selected",        "Target Owner", "Target Name", "Source Modified", "Target Modified"};
  return kNames;
}

TSortChoice ChooseSort(int HitCol, bool Desc, bool FromClick) {
  TSortChoice choice;
  // A click gives a column and the key is one higher, since key 0 is "Default". Otherwise HitCol
  // is already a key: a click on column 2 and a chosen key 3 both mean "Source Name".
  if (FromClick) {
    choice.ActiveSortCol = HitCol + 1;
    choice.Column = HitCol;
  } else {
    choice.ActiveSortCol = HitCol;
    choice.Column = SortKeyColumn(HitCol);
  }
  choice.Desc = Desc;
  // The sign carries the direction, and adding 1 lets key 0 have one too. Key 3 is stored as 4
  // ascending and -4 descending.
  choice.Stored = Desc ? -(choice.ActiveSortCol + 1) : choice.ActiveSortCol + 1;
  return choice;
}

TSortChoice RestoreSort(int ResultsSort) {
  // Reverses the stored form: -4 gives key 3, descending, on column 2. A stored 0 gives key and
  // column -1, which is no column.
  return ChooseSort(std::abs(ResultsSort) - 1, ResultsSort < 0, false);
}

std::string CellText(const TResult& Row, int Column, bool ShowModDate,
                     const std::function<std::string(const TResult&)>& TypeName) {
  auto with_date = [&](const std::string& Name, TDateTime Stamp) {
    // A stamp of 0 means no date is known, so the name stands alone instead of showing day 0.
    if (!ShowModDate || Stamp == 0)
      return Name;
    return Name + "\r\nModified: " + DateText(Stamp);
  };
  switch (Column) {
  case 0: return TypeName ? TypeName(Row) : std::string();
  case 1: return Row.SourceOwner;
  case 2: return with_date(Row.SourceName, Row.SrcModified);
  case 5: return Row.TargetOwner;
  case 6: return with_date(Row.TargetName, Row.TgtModified);
  default: return {};
  }
}

std::string CellAccessibleText(const TResult& Row, int Column, bool ShowModDate,
                               const std::function<std::string(const TResult&)>& TypeName) {
  switch (Column) {
  case 3: return ObjectStatusName(Row.ObjectStatus());
  case 4: {
    // An empty text for a row that cannot be checked, so no check action is announced for it.
    if (!Row.CanCheck())
      return {};
    // An object found only in the target has no source name, so the target's is read out instead.
    const std::string& name = Row.SourceName.empty() ? Row.TargetName : Row.SourceName;
    return "Check " + (TypeName ? TypeName(Row) + " " : std::string()) + name;
  }
  default: break;
  }
  std::string text = CellText(Row, Column, ShowModDate, TypeName);
  // The second line (the modified date) is read after a comma.
  if (const size_t cr = text.find("\r\n"); cr != std::string::npos)
    text.replace(cr, 2, ", ");
  return text;
}

int CompareRowsFor(const TResult& A, const TResult& B, int Column, int ActiveSortCol,
                   const std::function<std::string(const TResult&)>& TypeName) {
  auto cmp = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
  // Columns 2 and 6 each serve two sort keys, and only ActiveSortCol tells the date from the name.
  // The dates are compared as numbers.
  if (Column == 2 && ActiveSortCol == 8)
    return cmp(A.SrcModified, B.SrcModified);
  if (Column == 6 && ActiveSortCol == 9)
    return cmp(A.TgtModified, B.TgtModified);
  if (Column == 3)
    return CompareText(std::to_string(A.StateImgID), std::to_string(B.StateImgID));
  // "false" sorts before "true", so unchecked rows come first in ascending order. The direction
  // itself is not applied in this function.
  if (Column == 4)
    return CompareText(A.Selected ? "true" : "false", B.Selected ? "true" : "false");
  // Dates are switched off here so that showing them cannot alter the order by name.
  return AnsiCompareText(CellText(A, Column, false, TypeName), CellText(B, Column, false, TypeName));
}

// ---- Columns and tools ----

TColumnWidths EvenColumns(int ClientWidth, bool WithoutOwners, int& SessionColZero) {
  TColumnWidths widths;
  const int owner = static_cast<int>((ClientWidth - 20) * 0.15);
  int type = 40;
  // Above 1024 the type column takes the session's width, and the caller's variable is raised from
  // 40 to 140 the first time. Narrower windows use 40 and leave the variable untouched.
  if (ClientWidth > 1024) {
    if (SessionColZero == 40)
      SessionColZero = 140;
    type = SessionColZero;
  }
  // The name columns share what is left. At width 1000 the owners get 147 each, so a name gets
  // (1000 - 294 - 40 - 104) / 2 = 281; without owners it gets 428.
  const int name = WithoutOwners ? (ClientWidth - type - 104) / 2 : (ClientWidth - 2 * owner - type - 104) / 2;
  widths.Widths[0] = type;
  widths.Widths[1] = widths.Widths[5] = WithoutOwners ? 0 : owner;
  widths.OwnersVisible = !WithoutOwners;
  widths.Widths[2] = widths.Widths[6] = name;
  widths.Widths[3] = widths.Widths[4] = 40;
  return widths;
}

TColumnsLayout ReadColumnsLayout(const std::string& Order, const std::string& Align, const std::string& Widths,
                                 const TColumnsLayout& Current) {
  TColumnsLayout columns = Current;
  for (int i = 0; i < 7; ++i) {
    // One digit per column; a missing or non-digit character falls back to the column's own index.
    // An unknown alignment letter keeps the value from Current.
    columns.Position[i] = i < int(Order.size()) && Order[i] >= '0' && Order[i] <= '9' ? Order[i] - '0' : i;
    const char a = i < int(Align.size()) ? Align[i] : ' ';
    if (a == 'C' || a == 'L' || a == 'R')
      columns.Align[i] = a;
    columns.Width[i] = 0;
  }
  columns.StoredTotal = 0;
  if (!Widths.empty()) {
    size_t start = 0;
    for (int i = 0; i < 7 && start <= Widths.size(); ++i) {
      const size_t comma = Widths.find(',', start);
      const std::string piece = Widths.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      // "40,100," gives 40 and 100, then an empty last piece ends the loop. The other columns keep
      // 0 and StoredTotal is 140. An empty piece between two commas does not stop the loop and
      // takes the default width.
      if (piece.empty() && comma == std::string::npos)
        break; // the closing comma ends the list
      int width = 10;
      try {
        size_t used = 0;
        const int value = std::stoi(piece, &used);
        // The whole piece must be a number, so "12px" also gets the default 10.
        if (used == piece.size())
          width = value;
      } catch (const std::logic_error&) {
        // Not a number, or out of range (std::stoi's two errors): a stored layout that was
        // edited by hand keeps its default width there rather than failing the whole layout.
        AddCaughtDiagnostic("schema compare", "A stored column width is not a number");
      }
      columns.Width[i] = width;
      columns.StoredTotal += width;
      if (comma == std::string::npos)
        break;
      start = comma + 1;
    }
  }
  return columns;
}

void WriteColumnsLayout(const TColumnsLayout& Columns, std::string& Order, std::string& Align, std::string& Widths) {
  Order.clear();
  Align.clear();
  Widths.clear();
  for (int i = 0; i < 7; ++i) {
    // The clamp keeps a position to one character, which ReadColumnsLayout relies on when it takes
    // the character's index as the column.
    Order += char('0' + std::clamp(Columns.Position[i], 0, 9));
    Align += Columns.Align[i] == 'R' || Columns.Align[i] == 'C' ? Columns.Align[i] : 'L';
    Widths += std::to_string(Columns.Width[i]) + ",";
  }
}

bool UseStoredWidths(const std::string& Order, bool IsNew, bool ManualColumnsSz, int StoredTotal, int ClientWidth) {
  // Stored widths must fill at least 80 percent of the window: at width 1000 a total of 800 is
  // accepted and 790 is not. Otherwise a layout saved in a small window would leave much of a
  // large one empty.
  return Order.size() == 7 && !IsNew && ManualColumnsSz && StoredTotal >= static_cast<int>(ClientWidth * 0.8);
}

TToolStates ToolStates(int ClientWidth, bool AlertsVisible, bool LogVisible) {
  TToolStates states;
  const int w = ClientWidth;
  const bool both = AlertsVisible && LogVisible;
  const bool one = AlertsVisible != LogVisible;
  // The more of the two optional buttons are visible, the wider the window must be to avoid
  // compact mode: 1008 with none, 1038 with one, 1058 with both.
  states.Compact = (both && w < 1058) || (one && w < 1038) || w < 1008;
  // Tests run from narrow to wide and the first match wins. With both visible, 978 gives class 2
  // and 990 gives class 1; class 0 keeps all the captions below.
  if (both)
    states.OtherClass = w < 880 ? 7 : w < 976 ? 3 : w < 980 ? 2 : w < 1000 ? 1 : 0;
  else if (one)
    states.OtherClass = w < 910 ? 6 : w >= 960 ? 0 : 4;
  else
    states.OtherClass = w > 885 ? 0 : 6;
  const int c = states.OtherClass;
  states.DependCaptions = !states.Compact;
  // Captions go in steps as space shrinks. Class 1 loses only the log caption, 2 and 4 lose the
  // alerts caption as well, and 3, 6 and 7 lose all three.
  states.SingleCaption = c != 3 && c != 6 && c != 7;
  states.AlertsCaption = !(c == 2 || c == 3 || c == 4 || c == 6 || c == 7);
  states.LogCaption = c == 0;
  return states;
}

// ---- Hints ----

std::string AutoMapHint(const TBaseTable& Table, bool StopAutoMap) {
  std::string hint = StopAutoMap ? "Auto Map is Disabled\r\nTable contains auto mapped columns"
                                 : "Table contains auto mapped columns";
  // GetColList is not a const method, hence the cast; the list is only read here.
  const TBaseViewList& columns = const_cast<TBaseTable&>(Table).GetColList();
  for (int i = 0; i < columns.Count(); ++i) {
    const auto* column = dynamic_cast<const TColumn*>(columns.Get(i));
    if (!column)
      continue;
    // A recreated column decides the hint for the whole table, so the lines gathered so far are
    // dropped and no click text is added.
    if (column->IsRecreate)
      return StopAutoMap ? "Table will be recreated - Auto Map is Disabled\r\nSome data may not be copied."
                         : "Table will be recreated using mapped column(s)";
    if (column->IsSchemaMapped) {
      if (!hint.empty())
        hint += "\r\n";
      hint += fmt::format("{} maps to {}", column->ColName, column->ReverseName());
    }
  }
  hint += StopAutoMap ? "\r\nClick to enable" : "\r\nClick to disable";
  return hint;
}

std::string StatusHint(const TResult& Row, bool Switched) {
  // Tested before the status, because the ordinary text for a modified object would not explain a
  // script that reads the same.
  if (Row.Special == 1)
    return "Temporal Table difference detected. The script may appear the same however the table "
           "will be changed.";
  switch (Row.ObjectStatus()) {
  case TObjectStatus::osSame: return "Source and Target are the same";
  case TObjectStatus::osAdded:
    return Switched ? "Object in Source and will be DROPPED" : "Object found in Target only - it will be dropped";
  case TObjectStatus::osDeleted:
    return Switched ? "Object Not in Source - it will be Created in Source"
                    : "Object found in Source only - it will be created";
  case TObjectStatus::osModified: {
    if (Switched)
      return "Object found in both - Source will be altered";
    // Reached only when not switched. The mapping text comes before the ForceDropCreate text, so a
    // mapped table with both shows its column mappings.
    const auto* table = Row.CResult ? dynamic_cast<const TBaseTable*>(Row.CResult->Source()) : nullptr;
    if (table && table->IsSchemaMapped)
      return AutoMapHint(*table, Row.CResult->StopAutoMap);
    if (Row.CResult && Row.CResult->ForceDropCreate)
      return "Object found in both: This object will be Dropped and Recreated - Any data is copied to new table";
    return "Object found in both: it will be altered or drop/created";
  }
  case TObjectStatus::osColOrderDiffers:
    return "Source and Target the same.\r\nHowever the order of columns is different\r\nSee Project "
           "options, Preserve Column order to change.";
  }
  return {};
}

TStatusImages StatusImages(const TResult& Row, bool Switched) {
  TStatusImages images;
  images.Status = Row.StateImgID;
  // Switched, what is missing from the target is what the source will lose.
  if (Switched && Row.ObjectStatus() == TObjectStatus::osDeleted)
    images.Status = 79;
  if (Row.Special == 1)
    images.Status = 90;
  // Only one badge fits, and a forced drop and create takes precedence over mapping. For a mapped
  // table 89 means auto mapping is stopped and 87 that it is active.
  if (Row.CResult && Row.CResult->ForceDropCreate)
    images.Badge = 60;
  else if (const auto* table = Row.CResult ? dynamic_cast<const TBaseTable*>(Row.CResult->Source()) : nullptr;
           table && table->IsSchemaMapped)
    images.Badge = Row.CResult->StopAutoMap ? 89 : 87;
  return images;
}

// 6 is checked, 5 is unchecked but can be checked, and 7 cannot be checked.
int CheckImage(const TResult& Row) { return Row.Selected ? 6 : Row.CanCheck() ? 5 : 7; }

std::string CheckHint(const TResult& Row, bool DependIgnored) {
  const TObjectStatus status = Row.ObjectStatus();
  if (Row.Selected) {
    if (status == TObjectStatus::osDeleted)
      return "Generate script to deploy object changes";
    if (status == TObjectStatus::osAdded)
      return "Generate script to drop the object";
    return "Generate script to change the object";
  }
  // These rows have no check to explain, so they get no hint. An unsupported row with another
  // status still reaches the text below.
  if (status == TObjectStatus::osSame || status == TObjectStatus::osColOrderDiffers)
    return {};
  return DependIgnored ? "Object deployment ignored" : "Object deployment ignored unless a dependent object";
}

} // namespace orv
