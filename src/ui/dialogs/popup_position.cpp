#include "ui/dialogs/popup_position.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <climits>

namespace orv::ui {

// Right and bottom edges are exclusive: a pop-up may end exactly on them.
static int PopupRightEdge(const QRect& R) { return R.x() + R.width(); }
static int PopupBottomEdge(const QRect& R) { return R.y() + R.height(); }

QPoint PopupPositionOn(const TMonitorAt& MonitorAt, int X, int Y, int AWidth, int AHeight,
                       bool HasControl, const std::optional<QRect>& ControlBounds, bool IsVertical) {
  if (!HasControl) {
    const QRect monitor = MonitorAt(QPoint(X, Y));
    if (X + AWidth > PopupRightEdge(monitor))
      X -= AWidth;
    if (Y + AHeight > PopupBottomEdge(monitor))
      Y -= AHeight;
    return {X, Y};
  }
  if (!ControlBounds)
    return {0, 0};
  const QRect& control = *ControlBounds;
  if (!IsVertical) {
    QPoint at(control.x(), PopupBottomEdge(control));
    const QRect monitor = MonitorAt(at);
    if (at.x() + AWidth > PopupRightEdge(monitor))
      at.setX(std::min(PopupRightEdge(control), PopupRightEdge(monitor)) - AWidth);
    if (at.y() + AHeight > PopupBottomEdge(monitor))
      at.setY(control.y() - AHeight);
    return at;
  }
  QPoint at(PopupRightEdge(control), control.y());
  const QRect monitor = MonitorAt(at);
  if (at.x() + AWidth > PopupRightEdge(monitor))
    at.setX(control.x() - AWidth);
  if (at.y() + AHeight > PopupBottomEdge(monitor))
    at.setY(std::min(PopupBottomEdge(control), PopupBottomEdge(monitor)) - AHeight);
  return at;
}

QRect MonitorRectAt(QPoint Point) {
  if (QScreen* screen = QGuiApplication::screenAt(Point))
    return screen->geometry();
  QRect nearest;
  long best = LONG_MAX;
  for (QScreen* screen : QGuiApplication::screens()) {
    const QRect geometry = screen->geometry();
    const int dx = std::max({geometry.left() - Point.x(), 0, Point.x() - geometry.right()});
    const int dy = std::max({geometry.top() - Point.y(), 0, Point.y() - geometry.bottom()});
    const long distance = long(dx) * dx + long(dy) * dy;
    if (distance < best) {
      best = distance;
      nearest = geometry;
    }
  }
  if (nearest.isNull() && QGuiApplication::primaryScreen())
    nearest = QGuiApplication::primaryScreen()->geometry();
  return nearest;
}

QPoint PopupPosition(int X, int Y, int AWidth, int AHeight, const QWidget* PopupControl,
                     bool IsVertical) {
  std::optional<QRect> bounds;
  if (PopupControl && PopupControl->parentWidget())
    bounds = QRect(PopupControl->mapToGlobal(QPoint(0, 0)), PopupControl->size());
  return PopupPositionOn(MonitorRectAt, X, Y, AWidth, AHeight, PopupControl != nullptr, bounds,
                         IsVertical);
}

} // namespace orv::ui
