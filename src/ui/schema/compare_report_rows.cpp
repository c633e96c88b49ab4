/*
 * Turns the schema compare results into a detached copy that a print request can carry.
 * ComparePrintRequest fills in the options and, for the three comparison reports, calls
 * TCompareReportRows::Copy, which walks the rows in their present order and converts them one by
 * one. The request then holds both raw pointers into the copy and a shared pointer that keeps it
 * alive.
 */
#include "ui/schema/compare_report_rows.h"

#include "compare/compare_result.h"
#include "core/base_object.h"
#include "ui/schema/compare_rows.h"

namespace orv {

namespace {

const TBaseObject* ReportNamed(const TBasicObject* Object) { return dynamic_cast<const TBaseObject*>(Object); }

// The row's stored names are the fallback; where a side has a named object, its GetName replaces
// the OraName text that TCompareRows put in the row. Columns 0, 3 and 4 stay empty.
TCompareReportRows::TRow CopyReportRow(const TResult& Row) {
  TCompareReportRows::TRow copy;
  copy.Visible = Row.Visible;
  copy.Texts[1] = Row.SourceOwner;
  copy.Texts[2] = Row.SourceName;
  copy.Texts[5] = Row.TargetName;
  copy.Texts[6] = Row.TargetOwner;
  if (Row.CResult) {
    if (const TBaseObject* source = ReportNamed(Row.CResult->Source())) {
      copy.Texts[1] = source->GetOwner();
      copy.Texts[2] = source->GetName();
    }
    if (const TBaseObject* target = ReportNamed(Row.CResult->Target())) {
      copy.Texts[5] = target->GetName();
      copy.Texts[6] = target->GetOwner();
    }
  }
  return copy;
}

} // namespace

std::shared_ptr<TCompareReportRows> TCompareReportRows::Copy(const TCompareRows& Rows, const TResult* Focused) {
  auto copy = std::make_shared<TCompareReportRows>();
  auto add = [&](const TResult* Row) {
    if (!Row)
      return;
    // Taken before the push, so the size is the index this row is about to get: with 4 rows
    // copied, the focused one becomes node 4.
    if (Row == Focused)
      copy->FocusedNode = static_cast<int>(copy->FRows.size());
    copy->FRows.push_back(CopyReportRow(*Row));
  };
  // Grouped rows are reached through their group; the flat list answers to group -1.
  if (Rows.Grouped()) {
    for (int group = 0; group < Rows.GroupCount(); ++group)
      for (int i = 0; i < Rows.RowCount(group); ++i)
        add(Rows.Row(group, i));
  } else {
    for (int i = 0; i < Rows.RowCount(-1); ++i)
      add(Rows.Row(-1, i));
  }
  return copy;
}

bool TCompareReportRows::NodeVisible(int Node) const {
  return Node >= 0 && Node < NodeCount() && FRows[static_cast<size_t>(Node)].Visible;
}

std::string TCompareReportRows::Text(int Node, int Column) const {
  if (Node < 0 || Node >= NodeCount() || Column < 0 || Column >= ColumnCount())
    return {};
  return FRows[static_cast<size_t>(Node)].Texts[static_cast<size_t>(Column)];
}

TPrintData ComparePrintRequest(TTabPrintAction Action, const TComparePrintOptions& Options, const TCompareRows& Rows,
                               const TResult* Focused) {
  TPrintData request;
  request.PrintAction = Action;
  request.AsHTML = false;
  request.IgnoreFilters = Options.IgnoreFilters;
  // The panel's option is the inverse of the request's flag.
  request.IgnoreChecked = !Options.OnlyChecked;
  const bool with_rows = Action == TTabPrintAction::tpaSCCompareSummary ||
                         Action == TTabPrintAction::tpaSCCompareDetails ||
                         Action == TTabPrintAction::tpaSCSelectedObject;
  if (!with_rows)
    return request;
  std::shared_ptr<TCompareReportRows> copy =
      TCompareReportRows::Copy(Rows, Action == TTabPrintAction::tpaSCSelectedObject ? Focused : nullptr);
  request.ATree = copy.get();
  // ANode points into the copy, so it stays valid only as long as Keep holds that copy. Without a
  // focused row it is left unset.
  if (Action == TTabPrintAction::tpaSCSelectedObject && copy->FocusedNode >= 0)
    request.ANode = &copy->FocusedNode;
  request.Keep = copy;
  return request;
}

} // namespace orv
