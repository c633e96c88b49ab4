/*
 * Computes the overview column's stripes and maps a press back to a line record. OverviewBands
 * derives the scale, pixels per pane line, and takes one of two ways: from one pixel per line up,
 * each record gets its own stripe; below that, runs of equal marks are merged and the window's
 * band is laid on top. All positions are rounded to whole pixels.
 */
#include "ui/widgets/cmp_overview.h"

#include <algorithm>
#include <cmath>

namespace orv::ui {

namespace {

// Rounded to the nearest integer, halves to the even neighbour.
int Nearest(double X) { return static_cast<int>(std::nearbyint(X)); }

// Lines from First on that carry Mark, up to the end of the records.
size_t RunEnd(const std::vector<TLineMark>& Marks, size_t First, TLineMark Mark) {
  size_t end = First;
  while (end < Marks.size() && Marks[end] == Mark)
    ++end;
  return end;
}

// Every line its own stripe, the visible lines brighter.
void AddScaledLines(const TOverviewInput& AInput, double S, const TGraphColors& AColors,
                    std::vector<TOverviewBand>& Bands) {
  const std::vector<TLineMark>& marks = *AInput.Marks;
  for (size_t i = 0; i < marks.size(); ++i) {
    TColor color = OverviewMarkColor(marks[i], AColors);
    const int line = static_cast<int>(i) + 1;
    if (line >= AInput.TopLine && line <= AInput.TopLine + AInput.LinesInWindow)
      color = color == AColors.GraphColor ? AColors.Scroller : TGraphSettings::AsBrighterColor(color);
    // The extra pixel closes gaps left by rounding. At a scale of 2.5 the tops are 0, 2 and 5;
    // with height 2 pixel 4 would stay bare, with height 3 the stripes meet.
    Bands.push_back({Nearest(static_cast<double>(i) * S), Nearest(S) + 1, color});
  }
}

// Runs of equal, added, changed and deleted lines, each one stripe; after a difference run
// the lines that would fall onto the same pixel are passed over.
void AddCompressedRuns(const std::vector<TLineMark>& Marks, double S, const TGraphColors& AColors,
                       std::vector<TOverviewBand>& Bands) {
  // At a scale of 0.25 four lines share a pixel, so 3 lines are passed over after a difference
  // run. Differences among them get no stripe of their own.
  const size_t skip = static_cast<size_t>(std::max(Nearest(1 / S) - 1, 0));
  const auto band = [&](size_t First, size_t End, TColor Color) {
    const int top = Nearest(static_cast<double>(First) * S);
    Bands.push_back({top, Nearest(static_cast<double>(End) * S) + 1 - top, Color});
  };
  static constexpr TLineMark kDifferences[] = {TLineMark::lmAdded, TLineMark::lmChanged, TLineMark::lmDeleted};
  size_t i = 0;
  // Each pass consumes at least one line, because the equal run and the three difference runs
  // together cover the four marks; the loop's end depends on that.
  while (i < Marks.size()) {
    const size_t equal_end = RunEnd(Marks, i, TLineMark::lmEqual);
    if (equal_end > i)
      band(i, equal_end, AColors.GraphColor);
    i = equal_end;
    for (TLineMark mark : kDifferences) {
      const size_t end = RunEnd(Marks, i, mark);
      if (end == i)
        continue;
      band(i, end, OverviewMarkColor(mark, AColors));
      i = std::min(end + skip, Marks.size());
    }
  }
}

// The visible window as one band, coloured by its first difference.
TOverviewBand WindowBand(const TOverviewInput& AInput, double S, const TGraphColors& AColors) {
  const std::vector<TLineMark>& marks = *AInput.Marks;
  const size_t first = static_cast<size_t>(std::max(AInput.TopLine - 1, 0));
  // When the first visible line lies past the records, last is smaller than first, the loop does
  // not run and the band keeps the Scroller colour.
  const size_t last = std::min(first + static_cast<size_t>(std::max(AInput.LinesInWindow, 0)), marks.size());
  TColor color = AColors.Scroller;
  for (size_t i = first; i < last; ++i) {
    if (marks[i] == TLineMark::lmEqual)
      continue;
    color = TGraphSettings::AsBrighterColor(OverviewMarkColor(marks[i], AColors));
    break;
  }
  return {Nearest(static_cast<double>(first) * S), Nearest(S) + 1, color};
}

} // namespace

TColor OverviewMarkColor(TLineMark AMark, const TGraphColors& AColors) {
  switch (AMark) {
  case TLineMark::lmEqual:
    return AColors.GraphColor;
  case TLineMark::lmAdded:
    return AColors.LeftEmpty;
  case TLineMark::lmChanged:
    return AColors.Different;
  case TLineMark::lmDeleted:
    return AColors.RightEmpty;
  }
  return AColors.GraphColor;
}

std::vector<TOverviewBand> OverviewBands(const TOverviewInput& AInput, const TGraphColors& AColors) {
  std::vector<TOverviewBand> bands;
  if (!AInput.Marks || AInput.Marks->empty() || AInput.PaneLines <= 0 || AInput.Height <= 0)
    return bands;
  const double s = static_cast<double>(AInput.Height) / AInput.PaneLines;
  if (s >= 1) {
    AddScaledLines(AInput, s, AColors, bands);
    return bands;
  }
  AddCompressedRuns(*AInput.Marks, s, AColors, bands);
  bands.push_back(WindowBand(AInput, s, AColors));
  return bands;
}

int OverviewLineAt(int Y, int Height, int RecordCount) {
  if (RecordCount <= 0 || Height <= 0)
    return -1;
  // With height 200 and 50 records, Y 100 gives record 25. Y 200 gives 50, which the clamp brings
  // to 49, and a press above the column gives 0.
  const auto line = static_cast<int>(std::trunc(static_cast<double>(Y) / Height * RecordCount));
  return std::clamp(line, 0, RecordCount - 1);
}

} // namespace orv::ui
