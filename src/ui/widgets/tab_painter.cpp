/*
 * Measures and paints the tabs of a TLTabBar in a classic look with its own colour pairs or in a
 * themed look through the bar's QStyle; ThemedActive chooses for drawing and measuring alike.
 * GetTabSize gives a tab's size, then DrawTab hands over to the routine of the active look, and
 * both routines place the button with GetCloseRect. A tab's Tag decides its close button and busy
 * fill. The base border and close picture sit in FCloseColors; the setters announce changes to
 * them with PainterChanged, while a write through CloseColors() does not.
 */
#include "ui/widgets/tab_painter.h"

#include "ui/theme/color_procs.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"
#include "ui/widgets/tab_bar.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPolygon>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionTab>

#include <algorithm>
#include <cmath>

namespace orv::ui {

int TabWidthFor(int ATextWidth, int AFixedTabSize, int AImageWidth, bool ACloseShown) {
  // A fixed size leaves image and close button out of the sum: with 80, a 100 pixel text gives
  // min(126, 120) = 120 and a 50 pixel text 76. Sized to content, 100 pixels of text, a 16 pixel
  // image and a close button give 100 + 16 + 20 + 20 = 156.
  if (AFixedTabSize > 0)
    return std::min(ATextWidth + 26, AFixedTabSize + 40);
  int width = AImageWidth > 0 ? ATextWidth + AImageWidth + 20 : ATextWidth + 18;
  if (ACloseShown)
    width += 20;
  return width;
}

TComplexColor ClassicTabColors(int ATag, bool ASelected, bool AHot, const TComplexColor& ATab,
                               const TComplexColor& AHotC, const TComplexColor& ASelectedC,
                               const TComplexColor& AState, const TComplexColor& AState2) {
  // Tested first, so a busy tab never takes the hot or selected pair; only its fill is lightened,
  // not its outline.
  if (ATag == kTabTagBusy || ATag == kTabTagBusy2) {
    TComplexColor busy = ATag == kTabTagBusy ? AState : AState2;
    // A busy tab keeps its state colour under the mouse; only selection shows it full.
    if (!ASelected)
      busy.Color = LightenColor(busy.Color, 75);
    return busy;
  }
  if (ASelected && !AHot)
    return ASelectedC;
  // Hot wins over selected; DrawClassicTab then puts the selected outline back on a tab that is
  // both.
  if (AHot)
    return AHotC;
  return ATab;
}

int BaseBorderShade(TColor ABaseBorder) {
  const int lightness = ColorRGBToHLS(ColorToRGB(ABaseBorder)).L;
  const int a = 255 - lightness;
  // At a = 30 the formula would give only 3, so light borders get a fixed 50. This also keeps zero
  // out of the logarithm.
  if (a <= 30)
    return 50;
  // 7.5 to the power ln(a) is a to the power ln(7.5), about 2.015, hence nearly the square.
  // Lightness 55 gives a = 200 and about 43286 / 255, cut to 169.
  return int(std::trunc(std::pow(7.5, std::log(double(a))))) / 255;
}

TJvTabBarWinXPainter::TJvTabBarWinXPainter(QObject* AOwner) : QObject(AOwner) {
  DisabledFont = Font;
}

void TJvTabBarWinXPainter::SetCloseImage(const QImage* AImage) {
  // Null keeps the present picture; an empty QImage clears it, and the classic look then draws no
  // close button.
  if (!AImage)
    return;
  FCloseColors.CloseImage = *AImage;
  Changed();
}

void TJvTabBarWinXPainter::SetBaseBorder(TColor V) {
  if (V == FCloseColors.BaseBorder)
    return;
  FCloseColors.BaseBorder = V;
  Changed();
}

void TJvTabBarWinXPainter::SetFixedTabSize(int V) {
  if (V == FFixedTabSize)
    return;
  FFixedTabSize = V;
  Changed();
}

// The panel is not owned, and null unlinks it. With WA_OpaquePaintEvent cleared, Qt fills the
// panel's background before it paints, so the colour set by DrawBackground can show.
void TJvTabBarWinXPainter::SetLinkedBtnPanel(QWidget* APanel) {
  FLinkedBtnPanel = APanel;
  if (APanel)
    APanel->setAttribute(Qt::WA_OpaquePaintEvent, false);
}

bool TJvTabBarWinXPainter::ThemedActive() const { return FUseThemes && !IsSystemStyleActive(); }

TColor TJvTabBarWinXPainter::GetBackroundColor() const {
  if (!ThemedActive())
    return FBackgroundColor.Color;
  return StyleElementFill(TTabSetElement::tbsBackground).value_or(FBackgroundColor.Color);
}

bool TJvTabBarWinXPainter::LightModeAsDarker() const {
  // True when the panel and the active tab's text are both light, where an even lighter selected
  // fill would make the text hard to read.
  return IsLightColor(StyleColor(TStyleColor::scPanel), 100) &&
         IsLightColor(StyleFontColor(TStyleFont::sfTabTextActiveNormal), 100);
}

// Selected is tested before hot, the reverse of the classic pairs. Tags 0 to 2 shift AInitBg: when
// it is light, a hot tab moves by -45 and a selected one by -65 or, without LightModeAsDarker, by
// 25. Busy tags ignore AInitBg and start from their state fill; other tags return it unchanged.
TColor TJvTabBarWinXPainter::GetTabBackgroundColor(const TLTabBarItem& ATab, bool ASelected,
                                                   bool AHot, TColor AInitBg) const {
  const int tag = ATab.Tag;
  if (tag >= 0 && tag <= 2) {
    const bool light = IsLightColor(AInitBg, 100);
    if (ASelected)
      return ColorAdjustLuma(AInitBg, light && LightModeAsDarker() ? -65 : 25);
    if (AHot)
      return ColorAdjustLuma(AInitBg, light ? -45 : 35);
    return AInitBg;
  }
  if (tag == kTabTagBusy || tag == kTabTagBusy2) {
    const TColor fill = tag == kTabTagBusy ? FTabStateColor.Color : FTabState2Color.Color;
    if (ASelected)
      return ColorAdjustLuma(fill, 25);
    if (AHot)
      return ColorAdjustLuma(fill, 45);
    return fill;
  }
  return AInitBg;
}

TComplexColor TJvTabBarWinXPainter::ClassicColorsOf(const TLTabBarItem& ATab) const {
  return ClassicTabColors(ATab.Tag, ATab.Selected(), ATab.Hot(), FTabColor, FTabHotColor,
                          FTabSelectColor, FTabStateColor, FTabState2Color);
}

// Does not ask whether the tab is hot or selected, though the button is painted only then: its
// room is kept all the time, so the tab does not change width as the mouse passes.
bool TJvTabBarWinXPainter::CloseShown(const TLTabBarItem& ATab) const {
  return ATab.Bar().CloseButton && ATab.Tag != kTabTagNoClose;
}

void TJvTabBarWinXPainter::DrawBottomLines(QPainter& ACanvas, const QRect& R) const {
  ACanvas.setPen(ToQColor(FCloseColors.BaseBorder));
  ACanvas.drawLine(R.left(), R.bottom() - 1, R.right(), R.bottom() - 1);
  ACanvas.setPen(ToQColor(GetHighLightColor(FCloseColors.BaseBorder, BaseBorderShade(FCloseColors.BaseBorder))));
  ACanvas.drawLine(R.left(), R.bottom(), R.right(), R.bottom());
}

void TJvTabBarWinXPainter::DrawBackground(QPainter& ACanvas, const TLTabBar& /*ABar*/,
                                          const QRect& R) const {
  if (!ThemedActive()) {
    ACanvas.fillRect(R, ToQColor(FBackgroundColor.Color));
    DrawBottomLines(ACanvas, R);
    return;
  }
  const QColor back = ToQColor(GetBackroundColor());
  ACanvas.fillRect(R, back);
  // The linked panel takes its colour from here, so a change of style reaches it with the bar's
  // next paint.
  if (FLinkedBtnPanel) {
    QPalette palette = FLinkedBtnPanel->palette();
    palette.setColor(QPalette::Window, back);
    FLinkedBtnPanel->setPalette(palette);
    FLinkedBtnPanel->setAutoFillBackground(true);
  }
  if (FCloseColors.BaseBorder == clNone)
    return;
  DrawBottomLines(ACanvas, R);
}

void TJvTabBarWinXPainter::DrawTab(QPainter& ACanvas, const TLTabBarItem& ATab,
                                   const QRect& R) const {
  // The classic routine leaves its clip rectangle, font and pen behind; without the restore the
  // next tab would be clipped to this one's caption.
  ACanvas.save();
  if (ThemedActive())
    DrawThemedTab(ACanvas, ATab, R);
  else
    DrawClassicTab(ACanvas, ATab, R);
  ACanvas.restore();
}

void TJvTabBarWinXPainter::DrawClassicTab(QPainter& ACanvas, const TLTabBarItem& ATab,
                                          const QRect& R) const {
  const TComplexColor colors = ClassicColorsOf(ATab);
  ACanvas.fillRect(R, ToQColor(colors.Color));
  const TColor border = ATab.Hot() && ATab.Selected() ? FTabSelectColor.Border : colors.Border;
  ACanvas.setPen(ToQColor(border));
  // No bottom edge: the selected tab stays open towards the content.
  ACanvas.drawLine(R.left(), R.bottom() - 1, R.left(), R.top());
  ACanvas.drawLine(R.left(), R.top(), R.right(), R.top());
  ACanvas.drawLine(R.right(), R.top(), R.right(), R.bottom() - 1);
  const bool close = CloseShown(ATab);
  const QRect close_rect = close ? GetCloseRect(ATab, R) : QRect();
  if (close && (ATab.Hot() || ATab.Selected()) && !FCloseColors.CloseImage.isNull())
    ACanvas.drawImage(QPoint(close_rect.left(), close_rect.top() - 1), FCloseColors.CloseImage);
  if (!ATab.Selected()) {
    ACanvas.setPen(ToQColor(FCloseColors.BaseBorder));
    ACanvas.drawLine(R.left(), R.bottom(), R.right(), R.bottom());
  }
  QRect inner = R.adjusted(1, 1, -1, -1);
  if (!close)
    inner.setLeft(inner.left() + 2);
  const std::vector<QImage>& images = ATab.Bar().Images;
  // An index outside Images counts as no image, here as in GetTabSize, so the drawing and the
  // width agree.
  if (ATab.ImageIndex >= 0 && ATab.ImageIndex < int(images.size())) {
    const QImage& image = images[std::size_t(ATab.ImageIndex)];
    inner.setLeft(inner.left() + 2);
    ACanvas.setOpacity(ATab.Enabled ? 1.0 : 0.5);
    ACanvas.drawImage(inner.left(), inner.top() + (inner.height() - image.height()) / 2, image);
    ACanvas.setOpacity(1.0);
    inner.setLeft(inner.left() + image.width() + 2);
  }
  TColor text_color = FontColor;
  if (!ATab.Enabled) {
    ACanvas.setFont(DisabledFont);
    text_color = DisabledFontColor;
  } else if (ATab.Selected()) {
    ACanvas.setFont(SelectedFont);
    text_color = SelectedFontColor;
  } else {
    ACanvas.setFont(Font);
  }
  QRect text(inner.left() + 3, inner.top() + 3, 0, 0);
  text.setBottom(inner.bottom());
  // With R at x 0 and 100 wide, no image and a close rectangle starting at 80, the caption runs
  // from 4 to 77. A longer one is cut by the clip rectangle, without an ellipsis.
  text.setRight(close ? close_rect.left() - 3 : inner.right() - 3);
  ACanvas.setPen(ToQColor(text_color));
  ACanvas.setClipRect(text);
  ACanvas.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromStdString(ATab.Caption));
}

void TJvTabBarWinXPainter::DrawThemedTab(QPainter& ACanvas, const TLTabBarItem& ATab,
                                         const QRect& R) const {
  const TLTabBar& bar = ATab.Bar();
  QStyle* style = bar.style();
  const TColor panel = StyleColor(TStyleColor::scPanel);
  const QRect inner = R.adjusted(1, 1, -1, -1);
  QStyleOptionTab option;
  option.initFrom(&bar);
  option.rect = R;
  option.shape = QTabBar::RoundedNorth;
  // initFrom copies the bar's own state, mouse-over included, which would make each tab look hot;
  // the branches below set the flags again where they fit.
  option.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
  QStyle::State close_state = QStyle::State_Enabled | QStyle::State_AutoRaise;
  if (ATab.Selected()) {
    option.state |= QStyle::State_Selected;
    style->drawControl(QStyle::CE_TabBarTabShape, &option, &ACanvas, &bar);
    ACanvas.fillRect(inner, ToQColor(GetTabBackgroundColor(ATab, true, false, panel)));
  } else if (ATab.Hot()) {
    close_state |= QStyle::State_MouseOver | QStyle::State_Raised;
    option.state |= QStyle::State_MouseOver;
    style->drawControl(QStyle::CE_TabBarTabShape, &option, &ACanvas, &bar);
    ACanvas.fillRect(inner, ToQColor(GetTabBackgroundColor(ATab, false, true, panel)));
  } else {
    style->drawControl(QStyle::CE_TabBarTabShape, &option, &ACanvas, &bar);
  }
  if (ATab.Tag == kTabTagBusy || ATab.Tag == kTabTagBusy2) {
    // This busy state is redrawn on a plain tab shape; the other keeps the selected or hot shape
    // drawn above. The fill then covers the inside of both.
    if (ATab.Tag == kTabTagBusy) {
      option.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver);
      style->drawControl(QStyle::CE_TabBarTabShape, &option, &ACanvas, &bar);
    }
    ACanvas.fillRect(inner,
                     ToQColor(GetTabBackgroundColor(ATab, ATab.Selected(), ATab.Hot(), panel)));
  }
  if (ATab.Closing())
    close_state |= QStyle::State_Sunken;
  int left = R.left();
  const std::vector<QImage>& images = bar.Images;
  if (ATab.ImageIndex >= 0 && ATab.ImageIndex < int(images.size())) {
    const QImage& image = images[std::size_t(ATab.ImageIndex)];
    ACanvas.drawImage(left + 4, R.top() + (R.height() - image.height()) / 2, image);
    left += image.width() + 2;
  }
  const bool close = CloseShown(ATab);
  const QRect close_rect = close ? GetCloseRect(ATab, R) : QRect();
  QRect text(left + bar.Margin, R.top(), 0, R.height());
  text.setRight(close ? close_rect.left() - 3 : R.right() - 3);
  const QString caption = ACanvas.fontMetrics().elidedText(QString::fromStdString(ATab.Caption),
                                                           Qt::ElideRight, text.width());
  const QPalette::ColorRole role = QPalette::WindowText;
  style->drawItemText(&ACanvas, text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      option.palette, ATab.Enabled, caption, role);
  if (!close || !(ATab.Hot() || ATab.Selected()))
    return;
  if (FUseThemeClose) {
    QStyleOption close_option;
    close_option.initFrom(&bar);
    close_option.rect = close_rect;
    close_option.state = close_state;
    style->drawPrimitive(QStyle::PE_IndicatorTabClose, &close_option, &ACanvas, &bar);
    return;
  }
  // The tab is hot or selected at this point, so not selected means hot. The fill goes first
  // because transparent pixels of the picture let it show through.
  const TColor brush = GetTabBackgroundColor(ATab, ATab.Selected(), !ATab.Selected(),
                                             FromQColor(ACanvas.brush().color()));
  ACanvas.fillRect(QRect(close_rect.topLeft(), FCloseColors.CloseImage.size()), ToQColor(brush));
  ACanvas.drawImage(close_rect.topLeft(), FCloseColors.CloseImage);
}

void TJvTabBarWinXPainter::DrawMoveDivider(QPainter& ACanvas, const TLTabBarItem& /*ATab*/,
                                           const QRect& R, bool AMoveLeft) const {
  // The right marker sits at the tab's right end, at the left marker's height.
  const int x = AMoveLeft ? R.left() - 5 : R.right();
  // For an R whose last row is 29 the tip is at row 21 and the base at row 26: a triangle pointing
  // up.
  const int tip = R.bottom() + 1 - 9;
  ACanvas.save();
  ACanvas.setPen(ToQColor(MoveDividerColor));
  ACanvas.setBrush(ToQColor(MoveDividerColor));
  ACanvas.drawPolygon(QPolygon({QPoint(x, tip), QPoint(x - 5, tip + 5), QPoint(x + 5, tip + 5)}));
  ACanvas.restore();
}

QSize TJvTabBarWinXPainter::GetTabSize(const TLTabBarItem& ATab) const {
  const TLTabBar& bar = ATab.Bar();
  QFont font = bar.font();
  // Same order as in DrawClassicTab (disabled, selected, normal), so the width fits the font
  // drawn. Selecting a tab can change its width when the fonts differ.
  if (!ThemedActive())
    font = !ATab.Enabled ? DisabledFont : ATab.Selected() ? SelectedFont : Font;
  const int text_width = QFontMetrics(font).horizontalAdvance(QString::fromStdString(ATab.Caption));
  int image_width = 0;
  if (ATab.ImageIndex >= 0 && ATab.ImageIndex < int(bar.Images.size()))
    image_width = bar.Images[std::size_t(ATab.ImageIndex)].width();
  return {TabWidthFor(text_width, FFixedTabSize, image_width, CloseShown(ATab)),
          bar.height() - FTabTopMargin};
}

QRect TJvTabBarWinXPainter::GetCloseRect(const TLTabBarItem& ATab, const QRect& R) const {
  // The platform's rectangles end past their last pixel; these formulas are written so.
  const int right = R.x() + R.width() - 5;
  const int bottom = R.y() + R.height();
  if (FUseThemeClose) {
    const TLTabBar& bar = ATab.Bar();
    const int width = bar.style()->pixelMetric(QStyle::PM_TabCloseIndicatorWidth, nullptr, &bar);
    const int top = R.top() + bottom / 2 - 10;
    return {right - width, top, width, 15};
  }
  const int top = R.top() + bottom / 2 - 8;
  // Ends 5 pixels before the tab's right end: for a tab at x 0, 100 wide, it covers columns 80 to
  // 94.
  return {right - 15, top, 15, 15};
}

} // namespace orv::ui
