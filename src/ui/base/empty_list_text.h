#pragma once
// The grey text an item view shows while it lists nothing.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QAbstractItemView>

namespace orv::ui {

/// Paints Text in grey near the top of View's viewport while its model has no rows, the way
/// a list says that it is empty; the text is also the view's accessible description then.
class TEmptyListText : public QObject {
  Q_OBJECT
public:
  TEmptyListText(QAbstractItemView* View, const QString& Text);
  const QString& Text() const { return FText; }
  bool IsShowing() const;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  QAbstractItemView* FView;
  // Gone first when the view is taken down: a model the view owns is deleted after it, and
  // its last reset must find nothing to repaint.
  QPointer<QWidget> FViewport;
  QString FText;
};

} // namespace orv::ui
