#pragma once
// TNewButton: the program's push button. It can hide its caption (an image-only button), size
// itself to its content, and recolour its SVG image while the mouse is over it or it is
// pressed. Also the base of the drop-down panel button.

#include "ui/theme/color_types.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QPushButton>

#include <string>

class QAbstractButton;

namespace orv::ui {

class TSVGIconCollection;

/// How the button stands while its image is drawn.
enum class TButtonImageState { bsNormal, bsHot, bsPressed };

class TNewButton : public QPushButton {
  Q_OBJECT
public:
  explicit TNewButton(QWidget* Parent = nullptr);
  explicit TNewButton(const QString& Caption, QWidget* Parent = nullptr);

  bool ShowCaption() const { return FShowCaption; }
  /// Stores the value; the next paint follows it.
  void SetShowCaption(bool Value);
  bool ShowFrame() const { return FShowFrame; }
  void SetShowFrame(bool Value);
  bool ShowFocusRect() const { return FShowFocusRect; }
  void SetShowFocusRect(bool Value) { FShowFocusRect = Value; }

  /// The image list; images are named, an empty name means no image.
  const TSVGIconCollection* Images() const { return FImages; }
  void SetImages(const TSVGIconCollection* Images);
  const std::string& ImageIndex() const { return FImageIndex; }
  void SetImageIndex(const std::string& Name);
  const std::string& DisabledIndex() const { return FDisabledIndex; }
  void SetDisabledIndex(const std::string& Name);
  /// The picture drawn when no image list is assigned.
  void SetGlyph(const QPixmap& Glyph);
  QSize ImageSize() const { return FImageSize; }
  void SetImageSize(QSize Size);
  /// Pixels between image and caption; pixels around the content.
  int Spacing() const { return FSpacing; }
  void SetSpacing(int Value) { FSpacing = Value; }
  int Margin() const { return FMargin; }
  void SetMargin(int Value) { FMargin = Value; }
  /// A theme-aware button takes its image colours from the active style.
  bool ThemeAware() const { return FThemeAware; }
  void SetThemeAware(bool Value) { FThemeAware = Value; }
  TColor HighlightColor() const { return FHighlightColor; }
  void SetHighlightColor(TColor Value) { FHighlightColor = Value; }

  /// The width the content needs: image (and spacing before a shown caption), the caption
  /// text × 1.5 when shown, the margin, and 2 for a frame or focus rectangle.
  int ContentWidth() const;
  /// Widens the button to its content; never narrows it, and a second call changes nothing.
  void ResizeToFit();
  /// A tool button's width from its caption (its current width without one), its icon (+ 4)
  /// and its left and right contents margins.
  static void ResizeButton(QAbstractButton* Button);
  /// The colour a monochrome image is drawn in while hot or pressed.
  static TColor HotImageColor(TColor FixedColor, TButtonImageState State, bool Themed,
                              TColor HighlightColor);

  /// Where the image goes in the client area; empty without an image or glyph.
  QRect ImageRect() const;

protected:
  void paintEvent(QPaintEvent* Event) override;
  bool event(QEvent* Event) override;

  TButtonImageState ImageState() const;

private:
  QString PlainCaption() const;
  int CaptionWidth() const;
  void DrawImage(class QPainter& Painter, const QRect& Rect) const;

  bool FShowCaption = true;
  bool FShowFrame = true;
  bool FShowFocusRect = true;
  const TSVGIconCollection* FImages = nullptr;
  std::string FImageIndex;
  std::string FDisabledIndex;
  QPixmap FGlyph;
  QSize FImageSize{16, 16};
  int FSpacing = 4;
  int FMargin = 8;
  bool FThemeAware = true;
  TColor FHighlightColor = clHighlight;
};

} // namespace orv::ui
