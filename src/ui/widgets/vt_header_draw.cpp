/*
 * Paints the column headers and grid lines of a TGridTree, gives a tree its starting options and
 * colours, and places popups next to its nodes. A header is painted in separate calls:
 * AdvHeaderDraw sends the background to DefAdvHeaderDraw and the caption to AdvHeaderDrawText.
 * Both take their colours from HeaderColorList, but a column registered with RegisterColumn brings
 * its own fill. The popup functions work out a wanted position first and then push it back into
 * the work area of a screen.
 */
#include "ui/widgets/vt_header_draw.h"

#include <QtWidgets/QWidget>

#include "ui/base/ui_log.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/theme/style_colors.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QScreen>

#include <algorithm>
#include <exception>

namespace orv::ui {

// The scheme the headers are painted from: the program's, or the built-in one before the
// main window has made it.
static const TColorList& HeaderColorList() {
  // Asked anew at each call, so the program's list takes over as soon as it exists. The built-in
  // list is made once, at the first call that needs it.
  if (const TColorList* list = ColorList())
    return *list;
  static const std::unique_ptr<TColorList> defaults = [] {
    auto list = std::make_unique<TColorList>("");
    list->SetDefaults();
    return list;
  }();
  return *defaults;
}

// ATree may be an object that is no TGridTree, or null: FTree is then null, captions are not drawn
// and grid lines fall back to a fixed grey.
TVTHeaderDraw::TVTHeaderDraw(QObject* ATree)
    : FDefault(std::make_unique<TColorData>()), FTree(dynamic_cast<TGridTree*>(ATree)) {
  if (!FTree)
    return;
  FDefault->Normal = FTree->HeaderFontColor;
  FDefault->Hot = FTree->HeaderHotColor;
  // A handler the tree already has is kept; only an empty slot is filled.
  if (!FTree->OnDrawGridHLine)
    FTree->OnDrawGridHLine = [this](const TVTPaintInfo& Info, int Left, int Right, int Top) {
      DrawGridHLine(Info, Left, Right, Top);
    };
  if (!FTree->OnDrawGridVLine)
    FTree->OnDrawGridVLine = [this](const TVTPaintInfo& Info, int Top, int Bottom, int Left, bool*) {
      DrawGridVLine(Info, Top, Bottom, Left);
    };
}

TVTHeaderDraw::~TVTHeaderDraw() { FTree = nullptr; }

void TVTHeaderDraw::RegisterColumn(int ARegisterColumn, TColor ANormal, TColor AHot) {
  // Duplicates are not checked: GetColumn returns the first match, so a second entry for the same
  // column has no effect until UnRegisterAll.
  FColList.push_back(std::make_unique<TColorData>(TColorData{ARegisterColumn, ANormal, AHot}));
}

const TColorData& TVTHeaderDraw::GetColumn(int FindColumn) const {
  for (const auto& entry : FColList)
    if (entry->Column == FindColumn)
      return *entry;
  // Returns the default record itself, not a copy: DefAdvHeaderDraw compares addresses to tell an
  // unregistered column.
  return *FDefault;
}

void TVTHeaderDraw::UnRegisterAll() { FColList.clear(); }

void TVTHeaderDraw::AdvHeaderDraw(const THeaderPaintInfo& PaintInfo, THeaderPaintElements Elements,
                                  bool DoBorder) const {
  // Compared for equality, not as a bit test: a value that combines several elements matches
  // neither branch and draws nothing.
  if (Elements == hpeBackground)
    DefAdvHeaderDraw(PaintInfo, Elements, DoBorder);
  else if (Elements == hpeText)
    AdvHeaderDrawText(PaintInfo);
}

// For a 100 by 20 rectangle at 0,0 the bottom line covers x 0 to 98 in row 19, the right line rows
// 1 to 19 in column 99 and the top line x 0 to 99. Only the first column adds a left line, rows 0
// to 18; the others have their neighbour's right line there.
std::vector<QRect> HeaderBorderSpans(const QRect& R, bool FirstColumn) {
  // Right and bottom are exclusive; each line stops one pixel short of its end point.
  const int left = R.x(), top = R.y(), right = R.x() + R.width(), bottom = R.y() + R.height();
  std::vector<QRect> spans;
  if (FirstColumn)
    spans.emplace_back(QPoint(left, top), QPoint(left, bottom - 2));
  spans.emplace_back(QPoint(left, bottom - 1), QPoint(right - 2, bottom - 1));
  spans.emplace_back(QPoint(right - 1, top + 1), QPoint(right - 1, bottom - 1));
  spans.emplace_back(QPoint(left, top), QPoint(right - 1, top));
  return spans;
}

void TVTHeaderDraw::DefAdvHeaderDraw(const THeaderPaintInfo& PaintInfo, THeaderPaintElements Elements,
                                     bool DoBorder) const {
  // A bit test this time, so text is refused in any combination, and before the canvas is looked
  // at.
  if (Elements & hpeText)
    throw EProgrammingError("If you are here then the calling form required FHeaderDraw.RegisterColumn "
                            "to allow coloring column headers");
  QPainter* canvas = PaintInfo.TargetCanvas;
  if (!canvas)
    return;
  const TColorList& colors = HeaderColorList();
  const bool hot = PaintInfo.IsHoverIndex && !PaintInfo.IsDownIndex;
  // A column registered with colours of its own (the row grid's key, not-compared and
  // compare-only columns) is filled in them, so that those columns stand out in the header;
  // every other column takes the look's header colours.
  const TColorData& entry = GetColumn(PaintInfo.Column);
  // A registered column with clNone as its normal colour still gets the look's fill; with clNone
  // only as its hot colour it keeps the normal one under the mouse.
  if (&entry != FDefault.get() && entry.Normal != clNone)
    canvas->fillRect(PaintInfo.PaintRectangle, ToQColor(hot && entry.Hot != clNone ? entry.Hot : entry.Normal));
  else
    canvas->fillRect(PaintInfo.PaintRectangle,
                     ToQColor(colors.PaintBGColor(hot ? "Grid.HeaderHot" : "Grid.Header")));
  if (!DoBorder)
    return;
  const QColor pen = ToQColor(IsInLightRange(384) ? 0xC0C0C0 : 0x808080);
  // In a rectangle one pixel wide the bottom line would end before it starts; such spans are
  // invalid and left out.
  for (const QRect& span : HeaderBorderSpans(PaintInfo.PaintRectangle, PaintInfo.Position == 0))
    if (span.isValid())
      canvas->fillRect(span, pen);
}

THeaderCaption HeaderCaptionLayout(const QFontMetrics& Metrics, const THeaderColumnInfo& Column,
                                   const QRect& TextRect) {
  THeaderCaption caption{Column.Text, 0};
  // A wrapping caption is not shortened, as it can go on in further lines.
  if (!Column.WrapCaption && Metrics.horizontalAdvance(caption.Text) > TextRect.width())
    caption.Text = Metrics.elidedText(caption.Text, Qt::ElideRight, TextRect.width());
  if (Column.CaptionAlignment & Qt::AlignRight)
    caption.Flags |= Qt::AlignRight;
  else if (Column.CaptionAlignment & Qt::AlignHCenter)
    caption.Flags |= Qt::AlignHCenter;
  else
    caption.Flags |= Qt::AlignLeft;
  caption.Flags |= Qt::AlignVCenter;
  if (Column.WrapCaption)
    caption.Flags |= Qt::TextWordWrap;
  return caption;
}

void TVTHeaderDraw::AdvHeaderDrawText(const THeaderPaintInfo& PaintInfo) const {
  QPainter* canvas = PaintInfo.TargetCanvas;
  if (!canvas || !FTree)
    return;
  // Errors are logged here because an exception must not pass through Qt's event handling.
  try {
    const THeaderColumnInfo column = FTree->HeaderColumn(PaintInfo.Column);
    // Stricter than the background's test: the caption turns hot only with hot tracking on and
    // themes off.
    const bool hot = PaintInfo.IsHoverIndex && FTree->HeaderHotTrack && !FTree->UseThemes;
    const THeaderCaption caption = HeaderCaptionLayout(canvas->fontMetrics(), column, PaintInfo.TextRectangle);
    canvas->save();
    canvas->setBackgroundMode(Qt::TransparentMode);
    // Under right-to-left Qt mirrors the left and right alignment flags.
    canvas->setLayoutDirection(column.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const TColorList& colors = HeaderColorList();
    if (FTree->HeaderEnabled || !FTree->StyleName.isEmpty()) {
      const char* name = FTree->HeaderEnabled && hot ? "Grid.HeaderHot" : "Grid.Header";
      canvas->setPen(ToQColor(colors.PaintFGColor(name)));
      canvas->drawText(PaintInfo.TextRectangle, caption.Flags, caption.Text);
    } else {
      // Embossed, as a disabled header of the system look.
      canvas->setPen(ToQColor(clBtnHighlight));
      canvas->drawText(PaintInfo.TextRectangle.translated(1, 1), caption.Flags, caption.Text);
      // The shadow text comes second so that it lies over the highlight, which shows one pixel
      // below and to the right.
      canvas->setPen(ToQColor(clBtnShadow));
      canvas->drawText(PaintInfo.TextRectangle, caption.Flags, caption.Text);
    }
    canvas->restore();
  } catch (const std::exception& error) {
    LogUiMessage(std::string("Drawing a header caption failed: ") + error.what());
  }
}

void TVTHeaderDraw::DrawGridHLine(const TVTPaintInfo& PaintInfo, int Left, int Right, int Top) const {
  if (!PaintInfo.Canvas)
    return;
  const TColor color = FTree ? FTree->TreeLineColor() : 0xC0C0C0;
  // Both ends are included and may come in either order: 10 and 50 give 41 pixels.
  PaintInfo.Canvas->fillRect(QRect(QPoint(std::min(Left, Right), Top), QPoint(std::max(Left, Right), Top)),
                             ToQColor(color));
}

void TVTHeaderDraw::DrawGridVLine(const TVTPaintInfo& PaintInfo, int Top, int Bottom, int Left) const {
  if (!PaintInfo.Canvas)
    return;
  const TColor color = FTree ? FTree->TreeLineColor() : 0xC0C0C0;
  PaintInfo.Canvas->fillRect(QRect(QPoint(Left, std::min(Top, Bottom)), QPoint(Left, std::max(Top, Bottom))),
                             ToQColor(color));
}

void TVTHeaderDraw::InitColors(TGridTree& ATree) {
  auto* object = dynamic_cast<QObject*>(&ATree);
  if (const TColorList* list = ColorList(); list && object) {
    list->GridColor("Grid", object);
    return;
  }
  // Before the program's list exists (or for a tree that is no object) the built-in colours
  // serve.
  TGridColors& colors = ATree.GridColors();
  // When the program's list exists but the tree is no QObject, this still returns the program's
  // list.
  const TColorList& defaults = HeaderColorList();
  colors.FontColor = defaults.PaintFGColor("Grid.Normal");
  colors.Color = defaults.PaintBGColor("Grid.Normal");
  ATree.GridColorsChanged();
}

// Replaces the tree's options instead of adding to them, so a caller's own changes belong after
// this call. AsRow wins when AsGrid is set too.
void TVTHeaderDraw::InitVirtualTree(TGridTree& ATree, bool AsGrid, bool WithSort, bool WithHot, bool AsRow) {
  InitColors(ATree);
  TVTOptions& options = ATree.Options;
  options.AnimationOptions = 0;
  options.MiscOptions = toCheckSupport | toInitOnSave | toWheelPanning | toVariableNodeHeight;
  options.AutoOptions = toAutoDropExpand | toAutoScrollOnExpand | toAutoTristateTracking |
                        toAutoDeleteMovedNodes | toAutoChangeScale;
  options.SelectionOptions = 0;
  ATree.FontName = "Calibri";
  ATree.FontSize = 11;
  if (AsRow) {
    options.PaintOptions = toHideFocusRect | toUseBlendedImages;
    options.MiscOptions |= toGridExtensions;
    options.SelectionOptions = toFullRowSelect | toMultiSelect;
  } else if (AsGrid) {
    options.PaintOptions = toShowHorzGridLines | toShowVertGridLines | toUseBlendedImages;
    options.MiscOptions |= toGridExtensions;
    options.SelectionOptions = toExtendedFocus | toMultiSelect;
  } else {
    options.PaintOptions = toHideFocusRect | toShowButtons | toShowDropmark | toShowRoot | toShowTreeLines |
                           toThemeAware | toUseBlendedImages | toUseExplorerTheme | toHideTreeLinesIfThemed;
  }
  // Added after the branches, each of which assigns PaintOptions afresh and would wipe the flag
  // out.
  if (WithHot)
    options.PaintOptions |= toHotTrack;
  if (WithSort)
    options.AutoOptions |= toAutoSort;
  if (ATree.HeaderVisible) {
    ATree.HeaderFontName = "Calibri";
    ATree.HeaderFontSize = 11;
    ATree.ParentFont = false;
  }
}

uint32_t TVTHeaderDraw::ChangeSelectTreeOptions(uint32_t CurrentOptions, uint32_t Change, bool AsExclude) {
  return AsExclude ? CurrentOptions & ~Change : CurrentOptions | Change;
}

QPoint NodePopupPosition(const TGridTree& Tree, int Node, int Column, QSize Popup, const QRect& WorkArea) {
  int sum = 0;
  QRect cell;
  // Adds up the heights of the visible nodes above Node: as the third node from the top with rows
  // of 20, it gives 40. If the walk never meets Node, the cell stays empty, x is the client
  // origin's and y lies below the last node.
  for (int walk = Tree.TopNode(); walk >= 0; walk = Tree.NextVisible(walk)) {
    if (walk == Node) {
      cell = Tree.DisplayRect(Node, Column);
      break;
    }
    sum += Tree.NodeHeight(walk);
  }
  const QPoint origin = Tree.ClientOrigin();
  return KeepPopupInWorkArea({cell.left() + origin.x(), sum + origin.y()}, Popup, WorkArea);
}

QPoint KeepPopupInWorkArea(QPoint At, QSize Popup, const QRect& WorkArea) {
  int top = At.y();
  int left = At.x();
  const int work_bottom = WorkArea.y() + WorkArea.height();
  const int work_right = WorkArea.x() + WorkArea.width();
  // With a work area ending at 1080, a popup 300 high at 900 would reach 1200 and moves up to 770.
  if (top + Popup.height() > work_bottom)
    top = work_bottom - Popup.height() - 10;
  // Applied last, so a popup too large for the area keeps its top edge in view and runs over at
  // the bottom.
  top = std::max(top, 5);
  if (left + Popup.width() > work_right)
    left = work_right - Popup.width() - 5;
  left = std::max(left, 5);
  return {left, top};
}

QPoint KeepPopupOnScreen(const QWidget* Anchor, QPoint At, QSize Popup) {
  QScreen* screen = Anchor ? Anchor->screen() : nullptr;
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  // Without any screen there is nothing to measure against, and the position is returned as it
  // came.
  if (!screen)
    return At;
  return KeepPopupInWorkArea(At, Popup, screen->availableGeometry());
}

QRect GetNodePopupRect(int Node, int Column, const TGridTree& Tree, QSize Popup) {
  const QPoint origin = Tree.ClientOrigin();
  // Stands in when there is no screen, large enough that ordinary positions are not pushed back
  // from the right or bottom.
  QRect work_area(0, 0, 1 << 20, 1 << 20);
  if (QScreen* screen = QGuiApplication::screenAt(origin))
    work_area = screen->availableGeometry();
  else if (QScreen* primary = QGuiApplication::primaryScreen())
    work_area = primary->availableGeometry();
  return QRect(NodePopupPosition(Tree, Node, Column, Popup, work_area), Popup);
}

bool IsCellTextTruncated(const QObject* Tree, int Node, int Column, const QString& Text) {
  const auto* tree = dynamic_cast<const TGridTree*>(Tree);
  if (!tree)
    return true;
  // Leaves 11 pixels of the cell for margins: in a cell 100 wide a text of 89 fits and one of 90
  // counts as truncated.
  return tree->TextWidth(Text) > tree->DisplayRect(Node, Column).width() - 11;
}

} // namespace orv::ui
