#pragma once
// TClickLabel: a label that reports a click, for the connection frames' result lines and icons.

#include <QtWidgets/QLabel>

#include <functional>
#include <string>

namespace orv::ui {

class TClickLabel : public QLabel {
  Q_OBJECT
public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
};

} // namespace orv::ui

class QIcon;

namespace orv::ui {

/// The icon's shape at Size pixels filled with Color (the frames' icon highlight).
QPixmap TintedPixmap(const QIcon& Icon, const QColor& Color, int Size);
/// The colour of a frame's result line: red for a fault, green for a success; lighter shades
/// in a dark look.
QColor ResultLineColor(bool Success);
/// A result line of a frame: red or green, underlined, cut with an ellipsis at its end.
void SetResultLine(QLabel* Line, const std::string& Text, const QColor& Color);

} // namespace orv::ui
