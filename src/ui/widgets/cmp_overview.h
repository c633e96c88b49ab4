#pragma once
// The compare panel's overview column as bands: every line record as a coloured stripe scaled
// to the column's height (runs of lines share a stripe when there are more lines than pixels),
// and the band of the lines the panes show. Geometry only; the panel paints the bands.

#include "exec/report/line_rows.h"
#include "ui/widgets/graph_settings.h"

#include <vector>

namespace orv::ui {

/// One stripe across the column's full width.
struct TOverviewBand {
  int Top = 0;
  int Height = 0;
  TColor Color = 0;

  bool operator==(const TOverviewBand&) const = default;
};

/// What the overview is drawn from.
struct TOverviewInput {
  /// One mark per line record.
  const std::vector<TLineMark>* Marks = nullptr;
  /// The column's height in pixels.
  int Height = 0;
  /// The left pane's line count (the scale's divisor).
  int PaneLines = 0;
  /// The left pane's first visible line, 1-based, and how many lines it shows.
  int TopLine = 1;
  int LinesInWindow = 0;
};

/// The bands in drawing order, the visible window's band last when there are more lines than
/// pixels (otherwise the visible lines are drawn brighter in place). Empty when there are no
/// line records, no pane lines or no height.
std::vector<TOverviewBand> OverviewBands(const TOverviewInput& AInput, const TGraphColors& AColors);

/// The 0-based line record a press at height Y points at, kept inside the records; -1 when
/// there are none.
int OverviewLineAt(int Y, int Height, int RecordCount);

/// The colour of a mark in the overview.
TColor OverviewMarkColor(TLineMark AMark, const TGraphColors& AColors);

} // namespace orv::ui
