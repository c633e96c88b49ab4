#include "ui/base/empty_list_text.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>

namespace orv::ui {

TEmptyListText::TEmptyListText(QAbstractItemView* View, const QString& Text)
    : QObject(View), FView(View), FViewport(View->viewport()), FText(Text) {
  FViewport->installEventFilter(this);
  auto follow = [this] {
    if (!FViewport)
      return;
    FView->setAccessibleDescription(IsShowing() ? FText : QString());
    FViewport->update();
  };
  auto watch = [this, follow](QAbstractItemModel* Model) {
    if (!Model)
      return;
    connect(Model, &QAbstractItemModel::rowsInserted, this, follow);
    connect(Model, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(Model, &QAbstractItemModel::modelReset, this, follow);
    connect(Model, &QAbstractItemModel::layoutChanged, this, follow);
  };
  watch(View->model());
  follow();
}

bool TEmptyListText::IsShowing() const {
  const QAbstractItemModel* model = FView->model();
  return !model || model->rowCount() == 0;
}

bool TEmptyListText::eventFilter(QObject* Watched, QEvent* Event) {
  // Only paint events are read: the viewport also hears events while the view is taken down,
  // when the view must not be asked anything.
  if (Event->type() == QEvent::Paint && Watched == FViewport && IsShowing()) {
    QWidget* viewport = FViewport;
    QPainter painter(viewport);
    painter.setPen(QColor(128, 128, 128));
    const QRect band(0, 8, viewport->width(), painter.fontMetrics().height() + 8);
    painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, FText);
    return true;
  }
  return QObject::eventFilter(Watched, Event);
}

} // namespace orv::ui
