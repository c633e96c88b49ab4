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

} // namespace orv::ui
