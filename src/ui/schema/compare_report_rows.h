#pragma once
// The print requests of the schema compare tab, without a display: the results rows copied for
// a report, and the request each report button sends. The copy is made on the window's thread
// and travels with the request, so the print command never reads the tab's own rows, which the
// tab changes as the user works and frees when it closes.

#include "exec/report/base_print.h"
#include "project/project_types.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace orv {

class TCompareRows;
struct TResult;

/// The results rows as the report reads them, in display order (group rows left out): column 1
/// and 2 the source owner and name, 5 and 6 the target name and owner, the names as the
/// objects give them (the report matches its objects by those). Visible is whether the filter
/// shows the row.
class TCompareReportRows : public TReportTree {
public:
  struct TRow {
    std::array<std::string, 7> Texts;
    bool Visible = true;
  };

  /// Copies every item row of Rows; Focused, when it is one of them, becomes FocusedNode.
  static std::shared_ptr<TCompareReportRows> Copy(const TCompareRows& Rows, const TResult* Focused);

  int ColumnCount() const override { return 7; }
  int NodeCount() const override { return static_cast<int>(FRows.size()); }
  bool NodeVisible(int Node) const override;
  std::string Text(int Node, int Column) const override;

  const std::vector<TRow>& AllRows() const { return FRows; }
  /// The node of the focused row; -1 when no row had the focus.
  int FocusedNode = -1;

private:
  std::vector<TRow> FRows;
};

/// The two options of the print panel.
struct TComparePrintOptions {
  /// "Only Checked": the report leaves out the unchecked results.
  bool OnlyChecked = false;
  /// "Ignore Filters": the report lists the results the filters hide as well.
  bool IgnoreFilters = false;
};

/// The request of one report button. The comparison reports (summary, details, selected object)
/// carry a copy of Rows, which the request keeps alive; the selected object's also carries the
/// focused row, none when no row has the focus.
TPrintData ComparePrintRequest(TTabPrintAction Action, const TComparePrintOptions& Options, const TCompareRows& Rows,
                               const TResult* Focused);

} // namespace orv
