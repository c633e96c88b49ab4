#pragma once
// The program's small general-purpose controls: a progress bar with a marquee switch, a panel
// with a painted title band, and an edit with image buttons at its edges.

#include "ui/base/empty_list_text.h"
#include "ui/theme/color_types.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QToolButton>

#include <string>

namespace orv::ui {

class TSVGIconCollection;

class TKivoProgress : public QProgressBar {
  Q_OBJECT
public:
  explicit TKivoProgress(QWidget* Parent = nullptr);
  bool ShowMarquee() const { return FShowMarquee; }
  /// Marquee: the bar runs without a position; off again, the range it had returns.
  void SetShowMarquee(bool Value);

private:
  bool FShowMarquee = false;
  int FMinimum = 0;
  int FMaximum = 100;
};

/// A panel whose top TitleHeight pixels are a title band; its children sit below it.
class TTitlePanel : public QFrame {
  Q_OBJECT
public:
  explicit TTitlePanel(QWidget* Parent = nullptr);

  bool ShowCropBorder() const { return FShowCropBorder; }
  void SetShowCropBorder(bool Value);
  const QString& Title() const { return FTitle; }
  void SetTitle(const QString& Value);
  TColor TitleColor() const { return FTitleColor; }
  void SetTitleColor(TColor Value);
  int TitleHeight() const { return FTitleHeight; }
  /// Changes the area left to the children.
  void SetTitleHeight(int Value);
  bool TitleWithTheme() const { return FTitleWithTheme; }
  void SetTitleWithTheme(bool Value);
  Qt::Alignment Alignment() const { return FAlignment; }
  void SetAlignment(Qt::Alignment Value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  /// Inset of the title text.
  static constexpr int kTextMargin = 4;

  /// The band's fill: the style's panel colour when TitleWithTheme is on and the style gives
  /// one, else TitleColor.
  TColor BandColor() const;

protected:
  void paintEvent(QPaintEvent* Event) override;

private:
  void UpdateMargins();

  bool FShowCropBorder = true;
  QString FTitle;
  TColor FTitleColor = 0xFFD78A;
  int FTitleHeight = 27;
  bool FTitleWithTheme = false;
  Qt::Alignment FAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  TColor FBorderColor = clBtnShadow;
};

/// An image button of the edit; the images it shows in each state, by name.
class TFixEditButton : public QToolButton {
  Q_OBJECT
public:
  explicit TFixEditButton(QWidget* Parent = nullptr);
  std::string ImageIndex, DisabledImageIndex, HotImageIndex, PressedImageIndex;
  /// Draws the image of the button's state from the edit's list.
  void UpdateGlyph(const TSVGIconCollection* Images, QSize Size);

protected:
  bool event(QEvent* Event) override;

private:
  const TSVGIconCollection* FImages = nullptr;
  QSize FSize;
};

enum class TEditSide { esLeft, esRight };

class TNewCustomEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit TNewCustomEdit(QWidget* Parent = nullptr);

  const TSVGIconCollection* Images() const { return FImages; }
  void SetImages(const TSVGIconCollection* Images);
  QSize ImageSize() const { return FImageSize; }
  TFixEditButton* LeftButton() const { return FLeft; }
  TFixEditButton* RightButton() const { return FRight; }
  /// Shows or hides a button; the text margins follow.
  void SetButtonVisible(TEditSide Side, bool Visible);
  /// The normal, disabled, hot and pressed image of one button.
  void SetAllImageIndex(const std::string& Index, TEditSide Side);
  /// Margins: image width + 4 on each side whose button shows, with images assigned.
  void UpdateEditMargins();

protected:
  void focusInEvent(QFocusEvent* Event) override;
  // Placed by hand: the buttons lie over the text margins at the edit's ends.
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;

private:
  void PlaceButtons();
  void RefreshGlyphs();

  const TSVGIconCollection* FImages = nullptr;
  QSize FImageSize{16, 16};
  TFixEditButton* FLeft;
  TFixEditButton* FRight;
};

class TNewEdit : public TNewCustomEdit {
  Q_OBJECT
public:
  using TNewCustomEdit::TNewCustomEdit;
};

} // namespace orv::ui
