#pragma once
// TVTHeaderDraw: draws the column headers and the grid lines of a tree used as a grid in the
// colours of the colour list (Grid.Header, Grid.HeaderHot), so that they follow the light and
// dark looks; keeps optional per-column colours, and sets a tree up the standard way. With
// it: the screen position of a pop-up under a cell, and whether a cell's text is cut off.
//
// The trees it serves implement TGridTree: the grid views' own row and tree lists.

#include "ui/theme/color_targets.h"
#include "ui/theme/color_types.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class QFont;
class QFontMetrics;
class QObject;
class QPainter;
class QWidget;

namespace orv::ui {

/// A programming error of the calling form.
class EProgrammingError : public std::logic_error {
public:
  using std::logic_error::logic_error;
};

/// The parts of a header the tree asks to have painted.
enum THeaderPaintElement : uint32_t {
  hpeBackground = 1, hpeDropMark = 2, hpeHeaderGlyph = 4, hpeSortGlyph = 8, hpeText = 16, hpeOverlay = 32,
};
using THeaderPaintElements = uint32_t;

/// What the tree hands over for one header column.
struct THeaderPaintInfo {
  QPainter* TargetCanvas = nullptr;
  QRect PaintRectangle;
  QRect TextRectangle;
  /// The column's index, -1 for the space right of the last column.
  int Column = -1;
  /// Where the column stands among the shown ones (0 the first).
  int Position = -1;
  bool IsHoverIndex = false;
  bool IsDownIndex = false;
};

struct THeaderColumnInfo {
  QString Text;
  /// Left, right or centred.
  Qt::Alignment CaptionAlignment = Qt::AlignLeft;
  bool WrapCaption = false;
  bool RightToLeft = false;
};

/// The paint information of a grid line.
struct TVTPaintInfo {
  QPainter* Canvas = nullptr;
};

// The tree's options, as sets.
enum TVTPaintOption : uint32_t {
  toHideFocusRect = 1u << 0, toShowButtons = 1u << 1, toShowDropmark = 1u << 2, toShowRoot = 1u << 3,
  toShowTreeLines = 1u << 4, toThemeAware = 1u << 5, toUseBlendedImages = 1u << 6,
  toUseExplorerTheme = 1u << 7, toHideTreeLinesIfThemed = 1u << 8, toShowHorzGridLines = 1u << 9,
  toShowVertGridLines = 1u << 10, toHotTrack = 1u << 11,
};
enum TVTMiscOption : uint32_t {
  toCheckSupport = 1u << 0, toInitOnSave = 1u << 1, toWheelPanning = 1u << 2,
  toVariableNodeHeight = 1u << 3, toGridExtensions = 1u << 4, toEditable = 1u << 5,
};
enum TVTAutoOption : uint32_t {
  toAutoDropExpand = 1u << 0, toAutoScrollOnExpand = 1u << 1, toAutoTristateTracking = 1u << 2,
  toAutoDeleteMovedNodes = 1u << 3, toAutoChangeScale = 1u << 4, toAutoSort = 1u << 5,
};
enum TVTSelectionOption : uint32_t {
  toFullRowSelect = 1u << 0, toMultiSelect = 1u << 1, toExtendedFocus = 1u << 2, toRightClickSelect = 1u << 3,
};

struct TVTOptions {
  uint32_t AnimationOptions = 0;
  uint32_t MiscOptions = 0;
  uint32_t AutoOptions = 0;
  uint32_t SelectionOptions = 0;
  uint32_t PaintOptions = 0;
};

/// A tree used as a grid, as the header drawing sees it. Nodes are numbers; -1 is none.
class TGridTree : public TColorGrid {
public:
  using THLineEvent = std::function<void(const TVTPaintInfo&, int Left, int Right, int Top)>;
  using TVLineEvent =
      std::function<void(const TVTPaintInfo&, int Top, int Bottom, int Left, bool* FixedColumn)>;

  THLineEvent OnDrawGridHLine;
  TVLineEvent OnDrawGridVLine;
  TVTOptions Options;
  QString FontName;
  int FontSize = 9;
  bool ParentFont = true;
  bool HeaderVisible = true;
  QString HeaderFontName;
  int HeaderFontSize = 9;
  bool HeaderParentFont = true;
  /// The tree's colours, as the colour list sets them.
  TGridColors Colors;
  TColor HeaderFontColor = clWindowText;
  TColor HeaderHotColor = clHighlight;
  bool HeaderHotTrack = false;
  bool HeaderEnabled = true;
  bool UseThemes = false;
  /// A style of the tree's own (not the application's).
  QString StyleName;

  TGridColors& GridColors() override { return Colors; }
  void GridColorsChanged() override {}
  /// The tree-line colour; the tree's default until the colour list sets one.
  TColor TreeLineColor() const { return Colors.TreeLineColor.value_or(clBtnShadow); }

  virtual THeaderColumnInfo HeaderColumn(int Column) const = 0;
  virtual int TopNode() const = 0;
  /// The next visible node after Node, or -1.
  virtual int NextVisible(int Node) const = 0;
  virtual int NodeHeight(int Node) const = 0;
  virtual QRect DisplayRect(int Node, int Column) const = 0;
  /// The client area's top-left corner on the screen.
  virtual QPoint ClientOrigin() const = 0;
  /// The width of Text in the tree's font.
  virtual int TextWidth(const QString& Text) const = 0;
};

/// One registered header column and its colours.
struct TColorData {
  int Column = -1;
  TColor Normal = clNone;
  TColor Hot = clNone;
};

class TVTHeaderDraw {
public:
  /// Remembers ATree when it is a TGridTree, and installs the grid-line drawing into each of
  /// its events that has no handler yet.
  explicit TVTHeaderDraw(QObject* ATree);
  /// The tree's events are left as they are.
  ~TVTHeaderDraw();

  TGridTree* Tree() const { return FTree; }
  /// Appends an entry; the same column twice is found first as registered.
  void RegisterColumn(int ARegisterColumn, TColor ANormal, TColor AHot);
  /// The first entry of the column; the default entry (the tree's header colours) otherwise.
  const TColorData& GetColumn(int FindColumn) const;
  void UnRegisterAll();
  int RegisteredCount() const { return static_cast<int>(FColList.size()); }

  /// Exactly the background: DefAdvHeaderDraw; exactly the text: AdvHeaderDrawText; anything
  /// else: nothing.
  void AdvHeaderDraw(const THeaderPaintInfo& PaintInfo, THeaderPaintElements Elements, bool DoBorder) const;
  /// Paints the background in Grid.Header (Grid.HeaderHot under the mouse), or in a registered
  /// column's own colours, with its border.
  /// Throws EProgrammingError when asked for the text.
  void DefAdvHeaderDraw(const THeaderPaintInfo& PaintInfo, THeaderPaintElements Elements, bool DoBorder) const;
  /// Paints the caption; errors are swallowed.
  void AdvHeaderDrawText(const THeaderPaintInfo& PaintInfo) const;
  void DrawGridHLine(const TVTPaintInfo& PaintInfo, int Left, int Right, int Top) const;
  void DrawGridVLine(const TVTPaintInfo& PaintInfo, int Top, int Bottom, int Left) const;

  /// The standard set-up: colours, options, "Calibri" 11 for the tree and a shown header.
  static void InitVirtualTree(TGridTree& ATree, bool AsGrid, bool WithSort, bool WithHot, bool AsRow);
  /// The colour list's Grid colours.
  static void InitColors(TGridTree& ATree);
  static uint32_t ChangeSelectTreeOptions(uint32_t CurrentOptions, uint32_t Change, bool AsExclude);

private:
  std::vector<std::unique_ptr<TColorData>> FColList;
  std::unique_ptr<TColorData> FDefault;
  TGridTree* FTree = nullptr;
};

/// The pixel runs of a header's border: bottom, right and top, and the left edge only for the
/// column at position 0, so neighbours share one line.
std::vector<QRect> HeaderBorderSpans(const QRect& R, bool FirstColumn);

/// The caption as drawn: shortened with an ellipsis to the text rectangle unless the column
/// wraps, and the text flags (no mnemonics; right, centred or left; right to left).
struct THeaderCaption {
  QString Text;
  int Flags = 0;
};
THeaderCaption HeaderCaptionLayout(const QFontMetrics& Metrics, const THeaderColumnInfo& Column,
                                   const QRect& TextRect);

/// A pop-up of size Popup wanted with its top-left at At: moved up to end 10 pixels above the
/// work area's bottom, or left to end 5 pixels inside its right edge, when it would pass them;
/// never above or left of 5.
QPoint KeepPopupInWorkArea(QPoint At, QSize Popup, const QRect& WorkArea);
/// The same in the work area of the screen that shows Anchor (the primary one when none does).
QPoint KeepPopupOnScreen(const QWidget* Anchor, QPoint At, QSize Popup);
/// The pop-up's top-left under a cell, kept 5 pixels inside the work area (10 from its bottom).
QPoint NodePopupPosition(const TGridTree& Tree, int Node, int Column, QSize Popup, const QRect& WorkArea);
/// The same on the screen that holds the tree's client origin.
QRect GetNodePopupRect(int Node, int Column, const TGridTree& Tree, QSize Popup);
/// True when the text is wider than the cell less 11 pixels; always True for a tree that is
/// not a TGridTree.
bool IsCellTextTruncated(const QObject* Tree, int Node, int Column, const QString& Text);

} // namespace orv::ui
