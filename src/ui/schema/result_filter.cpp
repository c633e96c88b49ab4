/*
 * Applies the compare filter to result rows and finds the next row matching a search text.
 * TFilterRun works in slices: RunSlice handles rows until it is time to yield, the caller yields
 * and calls it again, and RunRow sets each row's selection and visibility and adds to the totals.
 * FindNextRow walks a list of rows from the focused one, asking RowMatches, which tests names,
 * owners and then definitions through TextFound. Both halves obtain definitions through callbacks,
 * only when asked for.
 */
#include "ui/schema/result_filter.h"

#include "compare/compare_result.h"
#include "core/base_object.h"
#include "core/text_compare.h"
#include "model/filter_list.h"
#include "model/schema.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "ui/schema/compare_rows.h"
#include "ui/schema/info_panel.h"

namespace orv {

namespace {

// Rows that are the same or differ only in column order are left out of the post-selection.
bool TakesPostSelection(const TResult& Row) {
  const TObjectStatus status = Row.ObjectStatus();
  return status != TObjectStatus::osSame && status != TObjectStatus::osColOrderDiffers;
}

/// Sets or clears the row's check by the row-checking rule: only a row that shows a box.
void SelectRow(TResult& Row, TSelectAction Action, TProjectListItem* Entry) {
  if (Action == TSelectAction::saNone)
    return;
  WantCheckRow(Row, 4, Action == TSelectAction::saDoCheck ? 1 : 2, Entry);
}

/// The pre-selection reaches every row that differs, a column-order difference too (it has no
/// box of its own, but "Check All Objects" sends it to the script, which rebuilds the table); a
/// kind the schema cannot script stays out, as it does at the start.
void PreSelectRow(TResult& Row, TSelectAction Action, TProjectListItem* Entry) {
  if (Action == TSelectAction::saNone || Row.NotSupported || Row.ObjectStatus() == TObjectStatus::osSame)
    return;
  Row.Selected = Action == TSelectAction::saDoCheck;
  if (!Entry)
    return;
  // The project entry records unselected rows, so selecting a row removes its key and clearing it
  // adds the key. Without an entry only the row changes.
  const std::string key = UnselectedKey(Row);
  if (Row.Selected)
    Entry->RemoveUnselected(key);
  else
    Entry->AddUnSelected(key, -1);
}

} // namespace

std::string FilterInfoText(const TFilterList& Filter, int TotalFiltered, int Total) {
  // One rule for the note, whether the load or a filter run writes it.
  return FilterNoteText(Filter.HasFilters(), TotalFiltered, Total, Filter.FilterAction);
}

// Returns false with Values untouched when the result, project, schema or object of that side is
// missing; RunRow relies on this to fill the gap from the other side.
bool FillSideValues(const TResult& Row, const TSchemaCompareProject* Project, bool FromTarget, bool WithData,
                    const std::function<std::string(const TResult&, bool FromTarget)>& Definition,
                    TFilterCompareValues& Values) {
  if (!Row.CResult || !Project)
    return false;
  const TSchema* schema = FromTarget ? Project->TargetSchema() : Project->SourceSchema();
  const auto* object =
      dynamic_cast<const TBaseObject*>(FromTarget ? Row.CResult->Target() : Row.CResult->Source());
  if (!schema || !object)
    return false;
  Values.ObjectType = schema->CvtObjectType(object->ObjectType(), true, true);
  Values.Name = object->DisplayName();
  Values.ObjectName = object->GetName();
  // A schema object serves as its own schema name, so a filter on the schema name can match it
  // too.
  Values.SchemaName = object->ObjectType() == TObjectType::otSchema ? object->GetName() : object->GetOwner();
  // The definition is fetched only when a data filter needs it.
  if (WithData && Definition)
    Values.Data = Definition(Row, FromTarget);
  return true;
}

// FWithData is computed from FHasRows, so FHasRows has to be declared before it in the class.
TFilterRun::TFilterRun(TFilterList& Filter, TFilterRunSource Source)
    : FFilter(Filter), FSource(std::move(Source)), FHasRows(Filter.HasFilters()),
      FWithData(FHasRows && Filter.HasDataFilter()) {}

bool TFilterRun::CancelledNow() {
  if (!FSource.Cancelled || !FSource.Cancelled())
    return false;
  FTotals.Cancelled = true;
  // Jumping to the end makes a further RunSlice call return false without touching a row.
  FNext = FSource.Rows.size();
  return true;
}

bool TFilterRun::RunSlice() {
  while (FNext < FSource.Rows.size()) {
    // FYielded marks a pause already taken for this row. Without it a YieldEvery of 1 would return
    // true again and again and never reach RunRow.
    if (FYielded) {
      // The window has had its turn: a Cancel pressed then stops the run before this row.
      FYielded = false;
      if (CancelledNow())
        return false;
    } else {
      if (CancelledNow())
        return false;
      // With FSinceYield at 0 and YieldEvery at 3, two rows run, the third pass returns true
      // before its row, and the next call runs that row without counting it.
      if (FSource.Yield && FSource.YieldEvery > 0 && ++FSinceYield >= FSource.YieldEvery) {
        FSinceYield = 0;
        FYielded = true;
        return true;
      }
    }
    RunRow(*FSource.Rows[FNext++]);
  }
  return false;
}

void TFilterRun::RunRow(TResult& Row) {
  TFilterCompareValues source_values, target_values;
  TFilterList::EmptySearchValues(source_values);
  TFilterList::EmptySearchValues(target_values);
  // Pre-selection comes first, so it applies even to rows the filter then hides, and a
  // post-selection can still override it.
  PreSelectRow(Row, FFilter.PreSelectAction, FSource.Entry);
  if (Row.CResult)
    Row.CResult->SetSelected(Row.Selected);
  // With no filter rows the row is shown, the totals stay as they are and no post-selection
  // happens.
  if (!FHasRows) {
    Row.Visible = true;
    return;
  }
  const bool has_source = FSource.Values && FSource.Values(Row, false, FWithData, source_values);
  const bool has_target = FSource.Values && FSource.Values(Row, true, FWithData, target_values);
  // A one-sided row is evaluated with the same values twice, so c and e do not differ merely
  // because a side is missing.
  if (!has_target && has_source)
    CopyFilterCompareValues(source_values, target_values);
  if (!has_source && has_target)
    CopyFilterCompareValues(target_values, source_values);
  for (TFilterCompareValues* values : {&source_values, &target_values}) {
    values->Result = Row.StateImgID + 1;
    values->Active = true;
  }
  const bool c = FFilter.Eval(source_values);
  const bool e = FFilter.Eval(target_values);
  // If only one side matches, include and exclude both show the row: exclude hides it only when
  // both match. The selection action needs both as well, and returns before the totals.
  switch (FFilter.FilterAction) {
  case TFilterAction::faSelection:
    Row.Visible = true;
    if (c && e && TakesPostSelection(Row))
      SelectRow(Row, FFilter.PostSelectAction, FSource.Entry);
    return;
  case TFilterAction::faInclude: Row.Visible = c || e; break;
  case TFilterAction::faExclude: Row.Visible = !(c && e); break;
  }
  if (!Row.Visible) {
    ++FTotals.TotalFiltered;
    return;
  }
  ++FTotals.TotalAfterFilter;
  if (TakesPostSelection(Row))
    SelectRow(Row, FFilter.PostSelectAction, FSource.Entry);
}

TFilterRunTotals RunCompareFilter(TFilterList& Filter, const TFilterRunSource& Source) {
  TFilterRun run(Filter, Source);
  // RunSlice returns true only when Yield is set, so the call needs no test of its own.
  while (run.RunSlice())
    Source.Yield();
  return run.Totals();
}

// ---- Find ----

namespace {

bool TextFound(const std::string& Value, const std::string& Text, const TFindRequest& Request, bool IgnoreCase,
               TFindMatcher& Matcher) {
  if (Value.empty())
    return false;
  // The pattern keeps its case: lower-casing it would turn \D into \d; the engine ignores case.
  if (Request.RegEx)
    if (std::optional<bool> hit = Matcher.Matches(Request.Text, Value, IgnoreCase))
      return *hit;
  const std::string subject = IgnoreCase ? AnsiLowerCase(Value) : Value;
  // Text was already lower-cased by FindNextRow when case is ignored, so only the value is
  // converted here.
  return subject.find(Text) != std::string::npos;
}

bool RowMatches(const TResult& Row, const std::string& Text, const TFindRequest& Request, bool IgnoreCase,
                TFindMatcher& Matcher) {
  auto found = [&](const std::string& Value) { return TextFound(Value, Text, Request, IgnoreCase, Matcher); };
  if (found(Row.SourceName) || found(Row.TargetName))
    return true;
  if (!(Request.Features & kFindIgnoreOwner) && (found(Row.SourceOwner) || found(Row.TargetOwner)))
    return true;
  if ((Request.Features & kFindDeepSearch) && Request.Definition)
    return found(Request.Definition(Row, false)) || found(Request.Definition(Row, true));
  return false;
}

} // namespace

int FindNextRow(const std::vector<const TResult*>& Nodes, int Focused, const TFindRequest& Request,
                TFindMatcher& Matcher) {
  if (IsBlank(Request.Text) || Nodes.empty())
    return -1;
  const bool ignore_case = !(Request.Features & kFindCaseSensitive);
  const std::string text = ignore_case ? AnsiLowerCase(Request.Text) : Request.Text;
  const bool backwards = (Request.Features & kFindBackwards) != 0;
  const int count = static_cast<int>(Nodes.size());
  const int step = backwards ? -1 : 1;
  int start = Focused >= 0 && Focused < count ? Focused : 0;
  start += step;
  // Only the step past the end starts again at the other end.
  if (start < 0 || start >= count)
    start = backwards ? count - 1 : 0;
  for (int i = start; i >= 0 && i < count; i += step)
    if (Nodes[i] && RowMatches(*Nodes[i], text, Request, ignore_case, Matcher))
      return i;
  return -1;
}

} // namespace orv
