#pragma once
// THotRowDelegate: the row under the pointer in the colour layout's hot colour ("Grid.Hot"), for
// the plain item views of the schema view (the properties tree, the data page's rows).

#include <QtGui/QColor>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QStyledItemDelegate>

namespace orv::ui {

class THotRowDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  /// Invalid until the colour layout sets it: the view keeps its own look.
  QColor Hot;

  /// Gives View a delegate of this kind and the hover events it needs.
  static THotRowDelegate* Install(QAbstractItemView& View) {
    auto* delegate = new THotRowDelegate(&View);
    View.setItemDelegate(delegate);
    View.setMouseTracking(true);
    View.viewport()->setAttribute(Qt::WA_Hover);
    return delegate;
  }

protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override {
    QStyledItemDelegate::initStyleOption(Option, Index);
    if (Hot.isValid() && Option->state.testFlag(QStyle::State_MouseOver) &&
        !Option->state.testFlag(QStyle::State_Selected))
      Option->palette.setColor(QPalette::Text, Hot);
  }
};

} // namespace orv::ui
