#pragma once
// A layout whose children go where a sizing rule puts them. Some panels follow rules a box or
// grid layout cannot state (a card 95 % wide below 1600 px and half the width above 1920 px,
// frames whose share depends on what they hold); the layout runs the rule whenever Qt lays the
// widget out (shown, resized, invalidated), so no form places children from its resize handler.

#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

#include <functional>
#include <utility>

namespace orv::ui {

class TRuleLayout final : public QLayout {
public:
  /// Place is given the widget's contents rectangle and sets its children's geometry.
  TRuleLayout(QWidget* Parent, std::function<void(const QRect&)> Place)
      : QLayout(Parent), FPlace(std::move(Place)) {
    setContentsMargins(0, 0, 0, 0);
  }

  // Placed by hand: this is the layout itself, Qt's own call that hands it the widget's room.
  void setGeometry(const QRect& Rect) override {
    QLayout::setGeometry(Rect);
    if (FPlace && Rect.isValid())
      FPlace(Rect);
  }
  /// Runs the rule now, for a change the layout cannot see (a frame that wants other room).
  void Replace() {
    if (QWidget* host = parentWidget(); host && FPlace)
      FPlace(host->contentsRect());
  }

  // The rule places widgets it knows itself; the layout holds no items.
  void addItem(QLayoutItem* Item) override { delete Item; }
  QLayoutItem* itemAt(int) const override { return nullptr; }
  QLayoutItem* takeAt(int) override { return nullptr; }
  int count() const override { return 0; }
  QSize sizeHint() const override { return {0, 0}; }
  QSize minimumSize() const override { return {0, 0}; }
  Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }

private:
  std::function<void(const QRect&)> FPlace;
};

} // namespace orv::ui
