#pragma once
// Relative font sizes: a heading "4 points larger" than the font it starts from, whether that
// font is sized in points or in pixels (whose pointSize() is -1, so "+4" on it would give a
// font 3 points high).

#include <QtGui/QFont>

#include <algorithm>
#include <cmath>

namespace orv::ui {

/// Font grown by Steps points (shrunk when negative), in the unit it is sized in: a pixel-sized
/// font grows by the pixels those points take at 96 dots per inch. Never below 1.
inline QFont RelativeFont(QFont Font, int Steps) {
  if (Font.pixelSize() > 0)
    Font.setPixelSize(std::max(1, Font.pixelSize() + int(std::lround(Steps * 96.0 / 72.0))));
  else if (Font.pointSizeF() > 0)
    Font.setPointSizeF(std::max(1.0, Font.pointSizeF() + Steps));
  return Font;
}

/// A font's size in points, whichever unit it is sized in (pixels count at 96 dots per inch);
/// 0 when it has no size at all.
inline int FontPoints(const QFont& Font) {
  if (Font.pixelSize() > 0)
    return std::max(1, int(std::lround(Font.pixelSize() * 72.0 / 96.0)));
  return Font.pointSize() > 0 ? Font.pointSize() : 0;
}

/// Font sized to Points points, kept in the unit it is sized in, never below 1.
inline QFont WithFontPoints(QFont Font, int Points) {
  Points = std::max(1, Points);
  if (Font.pixelSize() > 0)
    Font.setPixelSize(std::max(1, int(std::lround(Points * 96.0 / 72.0))));
  else
    Font.setPointSize(Points);
  return Font;
}

/// Font scaled by Factor (0.7 for a small mark), in its own unit, never below MinPoints points.
inline QFont ScaledFont(QFont Font, double Factor, double MinPoints) {
  if (Font.pixelSize() > 0)
    Font.setPixelSize(std::max(int(std::lround(MinPoints * 96.0 / 72.0)), int(std::lround(Font.pixelSize() * Factor))));
  else if (Font.pointSizeF() > 0)
    Font.setPointSizeF(std::max(MinPoints, Font.pointSizeF() * Factor));
  return Font;
}

} // namespace orv::ui
