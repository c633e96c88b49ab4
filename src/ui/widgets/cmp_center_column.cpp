/*
 * Turns the centre column's input into shapes for the visible rows. CenterShapes walks down from
 * TopLine, reads the mark of each line and adds icon, outline and bar independently, so one row
 * may get all three. Without marks only the background comes back.
 */
#include "ui/widgets/cmp_center_column.h"

namespace orv::ui {

namespace {

// Returns 0, which draws no bar, for a missing list or a line past its end, so HiddenDiff may be
// shorter than Marks.
int HiddenMark(const std::vector<int32_t>* HiddenDiff, int Line) {
  if (!HiddenDiff || Line < 1 || static_cast<size_t>(Line) > HiddenDiff->size())
    return 0;
  return (*HiddenDiff)[static_cast<size_t>(Line - 1)];
}

} // namespace

TCenterShapes CenterShapes(const TCenterInput& AInput) {
  TCenterShapes shapes;
  shapes.Background = QRect(0, 0, AInput.Width, std::max(AInput.Height - kCenterButtonStrip, 0));
  if (!AInput.Marks)
    return shapes;
  const int bottom = shapes.Background.height();
  int rows = AInput.LinesInWindow;
  // A partly shown row at the foot gets its icon too.
  if ((rows + 1) * kCenterButtonStrip < bottom)
    ++rows;
  const int count = static_cast<int>(AInput.Marks->size());
  const int right = AInput.Width;
  for (int r = 0; r < rows; ++r) {
    const int line = AInput.TopLine + r;
    if (line < 1 || line > count)
      break;
    const int y = r * AInput.LineHeight;
    const TLineMark mark = (*AInput.Marks)[static_cast<size_t>(line - 1)];
    if (mark != TLineMark::lmEqual)
      shapes.Icons.push_back({mark, QPoint(AInput.ImageLeft, y), line});
    // A QRect built from two points includes both corners: with y 32 and line height 16 the
    // outline spans pixels 32 to 48.
    if (line == AInput.NoticeLine)
      shapes.NoticeOutlines.push_back(QRect(QPoint(3, y), QPoint(right - 2, y + AInput.LineHeight)));
    const int hidden = HiddenMark(AInput.HiddenDiff, line);
    if (hidden == 1)
      shapes.BreakBars.push_back(QRect(QPoint(1, y + 2), QPoint(4, y + AInput.LineHeight - 2)));
    else if (hidden == 2)
      shapes.BreakBars.push_back(QRect(QPoint(right - 4, y + 2), QPoint(right - 1, y + AInput.LineHeight - 2)));
  }
  return shapes;
}

} // namespace orv::ui
