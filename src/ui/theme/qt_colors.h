#pragma once
// Between stored colours and Qt's: a system colour resolves through the active palette.

#include "ui/theme/color_types.h"
#include "ui/theme/style_colors.h"

#include <QtGui/QColor>

namespace orv::ui {

/// clNone and clDefault give an invalid colour: the control's own.
inline QColor ToQColor(TColor C) {
  if (C == clNone || C == clDefault)
    return {};
  const TColor rgb = ColorToRGB(C);
  return QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

inline TColor FromQColor(const QColor& C) { return RGBColor(C.red(), C.green(), C.blue()); }

} // namespace orv::ui
