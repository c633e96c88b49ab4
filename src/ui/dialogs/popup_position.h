#pragma once
// Where a pop-up opens: at a point, below a control or beside it, kept on the monitor nearest
// to that place by opening it to the other side where it would run past the right or the
// bottom edge. The left and top edges play no part.

#include <QtCore/QPoint>
#include <QtCore/QRect>

#include <functional>
#include <optional>

class QWidget;

namespace orv::ui {

/// The monitor rectangle nearest to a screen point.
using TMonitorAt = std::function<QRect(QPoint)>;

/// The screen point of a pop-up of AWidth × AHeight. Without a control: (X, Y), moved left or
/// up by the pop-up's size past the monitor's right or bottom edge. With a control (its
/// screen bounds; nullopt when it has no parent, which gives (0, 0)): below it, or beside it
/// when IsVertical.
QPoint PopupPositionOn(const TMonitorAt& MonitorAt, int X, int Y, int AWidth, int AHeight,
                       bool HasControl, const std::optional<QRect>& ControlBounds, bool IsVertical);

/// The same on the real screens, for PopupControl (nullptr: none).
QPoint PopupPosition(int X, int Y, int AWidth, int AHeight, const QWidget* PopupControl,
                     bool IsVertical);

/// The geometry of the screen nearest to Point; the primary screen's when there is none.
QRect MonitorRectAt(QPoint Point);

} // namespace orv::ui
