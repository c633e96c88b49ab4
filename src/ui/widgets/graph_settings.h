#pragma once
// TGraphSettings: the colours of the compare panel's overview column (background and equal
// lines, lines only one side has, changed lines, the visible window), as properties the theme
// lists reach by name.

#include "ui/theme/color_types.h"

#include <QtCore/QObject>

namespace orv::ui {

/// The overview colours as plain values, for the band geometry.
struct TGraphColors {
  TColor Different = 0x808080;
  TColor RightEmpty = 0xFF0000;
  TColor Scroller = 0x0000FF;
  TColor LeftEmpty = 0x008000;
  TColor GraphColor = 0xF0FBFF;

  bool operator==(const TGraphColors&) const = default;
};

class TGraphSettings : public QObject {
  Q_OBJECT
  Q_PROPERTY(int GraphColor READ GraphColor WRITE SetGraphColor)
  Q_PROPERTY(int LeftEmpty READ LeftEmpty WRITE SetLeftEmpty)
  Q_PROPERTY(int RightEmpty READ RightEmpty WRITE SetRightEmpty)
  Q_PROPERTY(int Different READ Different WRITE SetDifferent)
  Q_PROPERTY(int Scroller READ Scroller WRITE SetScroller)
public:
  explicit TGraphSettings(QObject* AParent = nullptr) : QObject(AParent) {}

  /// Copies all five colours.
  void Assign(const TGraphSettings& ASource);

  TColor GraphColor() const { return FColors.GraphColor; }
  TColor LeftEmpty() const { return FColors.LeftEmpty; }
  TColor RightEmpty() const { return FColors.RightEmpty; }
  TColor Different() const { return FColors.Different; }
  TColor Scroller() const { return FColors.Scroller; }
  void SetGraphColor(TColor AValue) { Set(FColors.GraphColor, AValue); }
  void SetLeftEmpty(TColor AValue) { Set(FColors.LeftEmpty, AValue); }
  void SetRightEmpty(TColor AValue) { Set(FColors.RightEmpty, AValue); }
  void SetDifferent(TColor AValue) { Set(FColors.Different, AValue); }
  void SetScroller(TColor AValue) { Set(FColors.Scroller, AValue); }

  const TGraphColors& Colors() const { return FColors; }

  /// The colour with its luminance (0 to 240) raised by 40; white stays white.
  static TColor AsBrighterColor(TColor AColor);

signals:
  /// A colour changed: the overview repaints.
  void Changed();

private:
  void Set(TColor& AField, TColor AValue);

  TGraphColors FColors;
};

} // namespace orv::ui
