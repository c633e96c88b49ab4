#pragma once
// The compare panel's centre column as shapes: one icon per difference row the panes show, the
// outline of the row that navigation just found and the small bars of line-break differences.
// Geometry only; the panel paints the shapes.

#include "exec/report/line_rows.h"

#include <QtCore/QRect>

#include <vector>

namespace orv::ui {

/// The strip at the column's foot that holds the navigation buttons.
inline constexpr int kCenterButtonStrip = 16;

struct TCenterIcon {
  /// Which icon: added, changed or deleted.
  TLineMark Mark = TLineMark::lmEqual;
  QPoint Pos;
  /// The 1-based pane line of the row.
  int Line = 0;

  bool operator==(const TCenterIcon&) const = default;
};

struct TCenterInput {
  int Width = 0;
  int Height = 0;
  /// The left pane's first visible line (1-based), lines in window and line height.
  int TopLine = 1;
  int LinesInWindow = 0;
  int LineHeight = 16;
  const std::vector<TLineMark>* Marks = nullptr;
  /// Line-break marks per 0-based line: 1 at the left edge, 2 at the right edge.
  const std::vector<int32_t>* HiddenDiff = nullptr;
  /// The 1-based line navigation highlighted, -1 for none.
  int NoticeLine = -1;
  int ImageLeft = 5;
};

struct TCenterShapes {
  /// The background, less the button strip; the shapes are clipped to it.
  QRect Background;
  std::vector<TCenterIcon> Icons;
  /// The outline of the navigation's row (pen 0x00FFFF, width 2), when it is visible.
  std::vector<QRect> NoticeOutlines;
  /// The line-break bars (pen 0x5E6062, width 2).
  std::vector<QRect> BreakBars;
};

/// The shapes of the visible rows.
TCenterShapes CenterShapes(const TCenterInput& AInput);

} // namespace orv::ui
