/*
 * Answers the compare panel's navigation, zoom, gutter and wheel questions from plain values. The
 * free functions keep no state; only TWheelAccumulator remembers something between calls, the part
 * of a notch not yet used.
 */
#include "ui/widgets/cmp_navigation.h"

#include <algorithm>

namespace orv::ui {

namespace {

bool IsDiff(TLineMark AMark) { return AMark != TLineMark::lmEqual; }

} // namespace

TNavHit FindNextDiff(const std::vector<TLineMark>& AMarks, int ACaretLine) {
  const int count = static_cast<int>(AMarks.size());
  const int start = ACaretLine + 1;
  if (start > count)
    return {TNavOutcome::noAtEnd, 0};
  for (int line = std::max(start, 1); line <= count; ++line)
    if (IsDiff(AMarks[static_cast<size_t>(line - 1)]))
      return {TNavOutcome::noFound, line};
  return {};
}

TNavHit FindPrevDiff(const std::vector<TLineMark>& AMarks, int ACaretLine) {
  const int count = static_cast<int>(AMarks.size());
  const int start = ACaretLine - 1;
  if (start < 1)
    return {TNavOutcome::noAtEnd, 0};
  // A caret past the records starts the search at the last record, which keeps the index in range.
  for (int line = std::min(start, count); line >= 1; --line)
    if (IsDiff(AMarks[static_cast<size_t>(line - 1)]))
      return {TNavOutcome::noFound, line};
  return {};
}

int ZoomedFontSize(int ASize, int AAmount) {
  if (AAmount < 0 && ASize <= 3)
    return ASize;
  return std::max(ASize + AAmount, 1);
}

std::string CmpGutterText(const TLineRow& ARow, TPaneSide ASide, int APaneLine, bool AShowOnlyDiffs) {
  const bool left = ASide == TPaneSide::psLeft;
  const TLineMark placeholder = left ? TLineMark::lmAdded : TLineMark::lmDeleted;
  // An added row has no line on the left and a deleted one none on the right, so that side stays
  // blank in both views.
  if (ARow.Mark == placeholder)
    return {};
  if (!AShowOnlyDiffs)
    return std::to_string(APaneLine);
  const int32_t line = left ? ARow.LeftLine : ARow.RightLine;
  return line > 0 ? std::to_string(line) : std::string();
}

int TWheelAccumulator::Add(int ADelta) {
  FRemainder += ADelta;
  // Division and remainder both cut towards zero, so the sign is kept: -150 gives -1 notch and
  // leaves -30.
  const int notches = FRemainder / 120;
  FRemainder %= 120;
  return notches;
}

int WheelLinesPerNotch(int ASystemLines, int ALinesInWindow) {
  if (ASystemLines < 0 || ASystemLines > ALinesInWindow)
    return std::max(ALinesInWindow, 1);
  return ASystemLines;
}

} // namespace orv::ui
