#pragma once
// TJvTabBarWinXPainter: draws a tab bar in the classic look (its own colour pairs, under the
// system style) or in the themed look (the active QStyle's tab elements), with two busy
// states of a tab and a close button from the style or from the colour list's picture.

#include "ui/theme/color_types.h"
#include "ui/theme/tab_close_colors.h"

#include <QtCore/QObject>
#include <QtCore/QRect>
#include <QtGui/QFont>

class QPainter;
class QWidget;

namespace orv::ui {

class TLTabBar;
class TLTabBarItem;

/// A fill and its outline.
struct TComplexColor {
  TColor Color = clBtnFace;
  TColor Border = clActiveBorder;
  friend bool operator==(const TComplexColor&, const TComplexColor&) = default;
};

/// The Tag values a tab's painter shows.
inline constexpr int kTabTagNoClose = 1;
inline constexpr int kTabTagBusy = 20;
inline constexpr int kTabTagBusy2 = 21;

/// Width of a tab from its caption's text width (Algorithms of the tab size): fixed size 0 or
/// less sizes to content, above 0 caps the width at AFixedTabSize + 40.
int TabWidthFor(int ATextWidth, int AFixedTabSize, int AImageWidth, bool ACloseShown);
/// The classic look's colour pair of a tab (busy fills are lightened when not selected).
TComplexColor ClassicTabColors(int ATag, bool ASelected, bool AHot, const TComplexColor& ATab,
                               const TComplexColor& AHotC, const TComplexColor& ASelectedC,
                               const TComplexColor& AState, const TComplexColor& AState2);
/// The shade of the bottom highlight line under BaseBorder: about (255 − L)² / 255.
int BaseBorderShade(TColor ABaseBorder);

class TJvTabBarWinXPainter : public QObject, public TTabClosePainter {
  Q_OBJECT
public:
  explicit TJvTabBarWinXPainter(QObject* AOwner = nullptr);

  TTabCloseColors& CloseColors() override { return FCloseColors; }

  // The painter's slots, as the bar calls them.
  void DrawBackground(QPainter& ACanvas, const TLTabBar& ABar, const QRect& R) const;
  void DrawTab(QPainter& ACanvas, const TLTabBarItem& ATab, const QRect& R) const;
  void DrawMoveDivider(QPainter& ACanvas, const TLTabBarItem& ATab, const QRect& R,
                       bool AMoveLeft) const;
  int GetDividerWidth() const { return ThemedActive() ? 4 : 3; }
  QSize GetTabSize(const TLTabBarItem& ATab) const;
  QRect GetCloseRect(const TLTabBarItem& ATab, const QRect& R) const;

  /// True when UseThemes is set and a style other than the system style is active.
  bool ThemedActive() const;
  TColor GetBackroundColor() const;
  TColor GetTabBackgroundColor(const TLTabBarItem& ATab, bool ASelected, bool AHot,
                               TColor AInitBg) const;
  bool LightModeAsDarker() const;
  /// The classic look's pair for ATab in its bar's state.
  TComplexColor ClassicColorsOf(const TLTabBarItem& ATab) const;

  int TabTopMargin() const { return FTabTopMargin; }
  void SetTabTopMargin(int V) { FTabTopMargin = V; Changed(); }
  const QImage& CloseImage() const { return FCloseColors.CloseImage; }
  void SetCloseImage(const QImage* AImage);
  const TComplexColor& TabStateColor() const { return FTabStateColor; }
  void SetTabStateColor(const TComplexColor& V) { FTabStateColor = V; Changed(); }
  TColor BaseBorder() const { return FCloseColors.BaseBorder; }
  void SetBaseBorder(TColor V);
  const TComplexColor& Background() const { return FBackgroundColor; }
  void SetBackground(const TComplexColor& V) { FBackgroundColor = V; Changed(); }
  const TComplexColor& TabSelectColor() const { return FTabSelectColor; }
  void SetTabSelectColor(const TComplexColor& V) { FTabSelectColor = V; Changed(); }
  const TComplexColor& TabColor() const { return FTabColor; }
  void SetTabColor(const TComplexColor& V) { FTabColor = V; Changed(); }
  const TComplexColor& TabState2Color() const { return FTabState2Color; }
  void SetTabState2Color(const TComplexColor& V) { FTabState2Color = V; Changed(); }
  const TComplexColor& TabHotColor() const { return FTabHotColor; }
  void SetTabHotColor(const TComplexColor& V) { FTabHotColor = V; Changed(); }
  int FixedTabSize() const { return FFixedTabSize; }
  void SetFixedTabSize(int V);
  bool UseThemes() const { return FUseThemes; }
  void SetUseThemes(bool V) { FUseThemes = V; Changed(); }
  bool UseThemeClose() const { return FUseThemeClose; }
  void SetUseThemeClose(bool V) { FUseThemeClose = V; Changed(); }
  QWidget* LinkedBtnPanel() const { return FLinkedBtnPanel; }
  void SetLinkedBtnPanel(QWidget* APanel);

  QFont Font;
  QFont SelectedFont;
  QFont DisabledFont;
  TColor FontColor = clWindowText;
  TColor SelectedFontColor = clWindowText;
  TColor DisabledFontColor = clGrayText;
  TColor MoveDividerColor = clBlack;

signals:
  /// A property changed: the bars that use this painter repaint.
  void PainterChanged();

private:
  void Changed() { emit PainterChanged(); }
  void DrawClassicTab(QPainter& ACanvas, const TLTabBarItem& ATab, const QRect& R) const;
  void DrawThemedTab(QPainter& ACanvas, const TLTabBarItem& ATab, const QRect& R) const;
  void DrawBottomLines(QPainter& ACanvas, const QRect& R) const;
  bool CloseShown(const TLTabBarItem& ATab) const;

  int FTabTopMargin = 0;
  TComplexColor FTabStateColor;
  TComplexColor FBackgroundColor;
  TComplexColor FTabSelectColor;
  TComplexColor FTabColor;
  TComplexColor FTabState2Color;
  TComplexColor FTabHotColor;
  int FFixedTabSize = 0;
  bool FUseThemes = true;
  QWidget* FLinkedBtnPanel = nullptr;
  bool FUseThemeClose = true;
  // The colour list's SetTabCloseImage writes the base border and the close picture here;
  // the painter draws from the same record, so what it prepares is what the tabs show.
  TTabCloseColors FCloseColors;
};

} // namespace orv::ui
