#pragma once
// The compare panel's rules over its line records that need no painting: finding the next or
// previous difference from the caret, the zoom step, the gutter's number of a row and the
// wheel's whole notches.

#include "exec/report/line_rows.h"

#include <string>
#include <vector>

namespace orv::ui {

enum class TNavOutcome {
  /// A difference row was found at Line.
  noFound,
  /// The caret is at the end the search would start past: the panel beeps.
  noAtEnd,
  /// No difference row lies that way: nothing happens.
  noNone,
};

struct TNavHit {
  TNavOutcome Outcome = TNavOutcome::noNone;
  /// The 1-based pane line found.
  int Line = 0;

  bool operator==(const TNavHit&) const = default;
};

/// The first row with mark 1, 2 or 3 after the 1-based caret line.
TNavHit FindNextDiff(const std::vector<TLineMark>& AMarks, int ACaretLine);
/// The nearest such row before the caret line.
TNavHit FindPrevDiff(const std::vector<TLineMark>& AMarks, int ACaretLine);

/// The font size before any zoom.
inline constexpr int kCmpDefaultFontSize = 9;
/// The size a zoom by Amount gives: a shrink stops at 3 (at 3 or less it does nothing), and
/// never goes below 1.
int ZoomedFontSize(int ASize, int AAmount);

enum class TPaneSide { psLeft, psRight };

/// The gutter's text for a row on one side: a placeholder side shows none. In the full listing
/// the pane's own line number; in the differences-only view the row's line in its own text, so
/// that every shown line keeps the number it has in the file, whatever is painted first.
std::string CmpGutterText(const TLineRow& ARow, TPaneSide ASide, int APaneLine, bool AShowOnlyDiffs);

/// The wheel's turned amount kept between events: whole notches (120 each) are taken, the rest
/// stays for the next event.
class TWheelAccumulator {
public:
  /// The whole notches after adding ADelta, positive towards the start.
  int Add(int ADelta);
  int Remainder() const { return FRemainder; }

private:
  int FRemainder = 0;
};

/// Lines one notch scrolls: the system's wheel lines, or a page when the system asks for pages
/// (-1) or for more than a page.
int WheelLinesPerNotch(int ASystemLines, int ALinesInWindow);

} // namespace orv::ui
