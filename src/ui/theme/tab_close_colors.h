#pragma once
// TTabCloseColors: the colours and the close picture that the colour list prepares for the
// tab painter (which holds the record and paints its close buttons from it).

#include "ui/theme/color_types.h"

#include <QtGui/QImage>

namespace orv::ui {

struct TTabCloseColors {
  TColor BaseBorder = clBlack;
  TColor CloseCrossColor = clBlack;
  TColor CloseColor = clWhite;
  TColor CloseColorSelected = clWhite;
  TColor CloseCrossColorSelected = clBlack;
  /// 12 × 12: the close colour with the cross over it.
  QImage CloseImage;
};

/// The tab painter, as the colour list sees it.
class TTabClosePainter {
public:
  virtual ~TTabClosePainter() = default;
  virtual TTabCloseColors& CloseColors() = 0;
};

} // namespace orv::ui
