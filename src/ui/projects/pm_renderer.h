#pragma once
// TPMRenderer: paints a project row or a group row from its presentation record with a
// QPainter. No state: everything a paint needs comes with the record.

#include "ui/projects/pm_icons.h"
#include "ui/projects/pm_rows.h"

#include <QtCore/QRect>

#include <cstdint>
#include <string>

class QFont;
class QPainter;

namespace orv::ui {

QRect ToQRect(const TPMRect& R);

class TPMRenderer {
public:
  TPMRenderer() = delete;
  static void PaintItemRow(QPainter& ACanvas, const TPMItemPresentation& AData, const TPMRowState& AState,
                           const QFont* ABaseFont, const TPMIconCache& ARowIcons);
  static void PaintGroupRow(QPainter& ACanvas, const TPMGroupPresentation& AData,
                            const TPMRowState& AState, const QFont* ABaseFont,
                            const TPMIconCache& AGroupIcons);
  /// Single line, vertically centred, left-aligned, cut with an ellipsis; "&" stays as it is.
  static void DrawRowText(QPainter& ACanvas, const QRect& ARect, const std::string& AText);
  /// The first size from AStartSize down (while above AMinSize) at which the text fits.
  static int FitFontSize(QPainter& ACanvas, const std::string& AText, int AAvailWidth, int AStartSize,
                         int AMinSize);
  /// Determinate from the counters, else a segment moving one pixel per 6 ms.
  static void DrawProgressBar(QPainter& ACanvas, const QRect& ARect, const TPMItemPresentation& AData,
                              const TPMRunProgressColors& AColors, int64_t ATickMs);
};

} // namespace orv::ui
