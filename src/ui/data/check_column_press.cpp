/*
 * An event filter on the view's viewport sees mouse presses before the view does. When one lands
 * on a check cell it may take, it settles the selection, makes the row current and runs the
 * caller's callback. Other events pass on to the view. The viewport owns the filter, and with it
 * the callbacks.
 */
#include "ui/data/check_column_press.h"

#include <QtCore/QItemSelectionModel>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QAbstractItemView>

namespace orv::ui {

namespace {

class TCheckColumnPressFilter : public QObject {
public:
  TCheckColumnPressFilter(QAbstractItemView& View, int Column, std::function<bool(int)> Accepts,
                          std::function<void(int)> Toggle, std::function<void(int)> DoubleClick)
      : QObject(View.viewport()), FView(View), FColumn(Column), FAccepts(std::move(Accepts)),
        FToggle(std::move(Toggle)), FDoubleClick(std::move(DoubleClick)) {}

  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::MouseButtonPress && Event->type() != QEvent::MouseButtonDblClick)
      return QObject::eventFilter(Watched, Event);
    auto* mouse = static_cast<QMouseEvent*>(Event);
    const QModelIndex index = FView.indexAt(mouse->position().toPoint());
    // An empty Accepts takes the press on any valid row of the column.
    if (mouse->button() != Qt::LeftButton || !index.isValid() ||
        index.column() != FColumn || (FAccepts && !FAccepts(index.row())))
      return QObject::eventFilter(Watched, Event);
    // Without DoubleClick the second press falls through and runs Toggle again.
    if (Event->type() == QEvent::MouseButtonDblClick && FDoubleClick) {
      FDoubleClick(index.row());
      return true;
    }
    QItemSelectionModel* selection = FView.selectionModel();
    // Settled before Toggle runs, so a callback working over the selection sees the final rows:
    // with 2 to 5 selected, a press on 3 keeps all four, a press on 8 leaves only 8.
    if (!selection->isRowSelected(index.row(), index.parent()))
      selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the current row alone and leaves the selection just settled.
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    FToggle(index.row());
    return true;
  }

private:
  QAbstractItemView& FView;
  int FColumn;
  std::function<bool(int)> FAccepts;
  std::function<void(int)> FToggle;
  std::function<void(int)> FDoubleClick;
};

} // namespace

void TakeCheckColumnPresses(QAbstractItemView& View, int Column, std::function<bool(int Row)> Accepts,
                            std::function<void(int Row)> Toggle, std::function<void(int Row)> DoubleClick) {
  View.viewport()->installEventFilter(
      new TCheckColumnPressFilter(View, Column, std::move(Accepts), std::move(Toggle), std::move(DoubleClick)));
}

} // namespace orv::ui
