#pragma once
// What the standard set-up shares between a tree view and a table view: the layer over the
// viewport that draws the grid lines after the cells and follows the viewport, the colours of
// a view that keeps none of its own, and the header's captions.

#include "ui/widgets/vt_header_draw.h"

#include <QtWidgets/QWidget>

class QHeaderView;

#include <functional>

class QAbstractItemView;
class QEvent;
class QObject;
class QPainter;

namespace orv::ui {

/// A transparent layer over a view's viewport; Paint draws the grid lines on it.
class TGridLineLayer : public QWidget {
public:
  TGridLineLayer(QWidget* Viewport, std::function<void(QPainter&)> Paint);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  std::function<void(QPainter&)> FPaint;
};

/// Keeps Lines over View's viewport as the viewport resizes or paints and as a scroll moves
/// the viewport's children; for the set-up's event filter on the viewport and the layer.
void FollowViewport(QAbstractItemView* View, QWidget* Lines, QObject* Watched, QEvent* Event);
/// The colours a view shows: a TColorGrid's own, else Own.
TGridColors& ViewGridColors(QAbstractItemView* View, TGridColors& Own);
/// New colours reach the view: a TColorGrid takes them itself, a plain view through its
/// palette; the lines are drawn again.
void ViewGridColorsChanged(QAbstractItemView* View, TGridColors& Own, QWidget* Lines);
/// Calls Draw with the right edge (viewport x) of every shown column of Header, in visual
/// order, whose edge falls within Left…Right: where a view's vertical grid lines go.
void EachColumnEdge(const QHeaderView& Header, int Left, int Right, const std::function<void(int)>& Draw);
/// A column's caption and alignment from the view's model.
THeaderColumnInfo ViewHeaderColumn(const QAbstractItemView* View, int Column);

} // namespace orv::ui
