/*
 * Draws grid lines over an item view and carries colours and header captions between the view, its
 * model and the caller. A child widget of the viewport holds the lines and runs a supplied
 * function on each paint. FollowViewport, fed by an event filter, keeps that child aligned with
 * the viewport. The two colour functions choose between the group a TColorGrid holds and the
 * caller's Own, so they need the same view and the same Own.
 */
#include "ui/widgets/vt_view_setup.h"

#include "ui/theme/qt_colors.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QHeaderView>

#include <utility>

namespace orv::ui {

TGridLineLayer::TGridLineLayer(QWidget* Viewport, std::function<void(QPainter&)> Paint)
    : QWidget(Viewport), FPaint(std::move(Paint)) {
  setObjectName("GridLines");
  // The layer covers the cells, so without this it would take the clicks meant for them.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
}

void TGridLineLayer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (FPaint)
    FPaint(painter);
}

void FollowViewport(QAbstractItemView* View, QWidget* Lines, QObject* Watched, QEvent* Event) {
  if (!View || !Lines)
    return;
  const QEvent::Type type = Event->type();
  if (Watched == View->viewport() && (type == QEvent::Resize || type == QEvent::Paint)) {
    // Placed by hand: the line layer covers the view's viewport, over the cells the view paints.
    if (Lines->geometry() != View->viewport()->rect())
      Lines->setGeometry(View->viewport()->rect());
    if (type == QEvent::Paint && Lines->isVisible())
      Lines->update();
  } else if (Watched == Lines && type == QEvent::Move && Lines->pos() != QPoint(0, 0)) {
    // Placed by hand: a scroll moves the viewport's children with it; the layer stays where it
    // is, over the cells.
    Lines->move(0, 0);
    Lines->update();
  }
}

TGridColors& ViewGridColors(QAbstractItemView* View, TGridColors& Own) {
  // The cast of a null view gives null, so no view also means Own.
  if (auto* grid = dynamic_cast<TColorGrid*>(View))
    return grid->GridColors();
  return Own;
}

void ViewGridColorsChanged(QAbstractItemView* View, TGridColors& Own, QWidget* Lines) {
  if (auto* grid = dynamic_cast<TColorGrid*>(View)) {
    // Own is brought level with the grid before the grid is told.
    Own = grid->GridColors();
    grid->GridColorsChanged();
  } else if (View) {
    // A plain view takes the group's text and background through its palette.
    QPalette palette = View->palette();
    // A colour that is not set leaves the palette's entry as it is.
    if (Own.Color)
      palette.setColor(QPalette::Base, ToQColor(*Own.Color));
    if (Own.FontColor)
      palette.setColor(QPalette::Text, ToQColor(*Own.FontColor));
    View->setPalette(palette);
  }
  if (Lines)
    Lines->update();
}

void EachColumnEdge(const QHeaderView& Header, int Left, int Right, const std::function<void(int)>& Draw) {
  for (int visual = 0; visual < Header.count(); ++visual) {
    const int logical = Header.logicalIndex(visual);
    if (Header.isSectionHidden(logical))
      continue;
    // The last pixel inside the section: one at x 100, 50 wide, ends at 149.
    const int right = Header.sectionViewportPosition(logical) + Header.sectionSize(logical) - 1;
    if (right >= Left && right <= Right)
      Draw(right);
  }
}

THeaderColumnInfo ViewHeaderColumn(const QAbstractItemView* View, int Column) {
  THeaderColumnInfo info;
  if (View && View->model()) {
    info.Text = View->model()->headerData(Column, Qt::Horizontal, Qt::DisplayRole).toString();
    const QVariant align = View->model()->headerData(Column, Qt::Horizontal, Qt::TextAlignmentRole);
    // Without an alignment from the model the default stays. The mask drops the vertical part, so
    // right plus vertical centre becomes right.
    if (align.isValid())
      info.CaptionAlignment = Qt::Alignment(align.toInt()) & Qt::AlignHorizontal_Mask;
  }
  return info;
}

} // namespace orv::ui
