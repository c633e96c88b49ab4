#include "ui/widgets/panel_caption.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace orv::ui {

TPanelCaption::TPanelCaption(QWidget& Host, const QString& Caption, std::vector<QWidget*> Ignored)
    : QObject(&Host), FHost(Host) {
  for (QWidget* widget : Ignored)
    FIgnored.emplace_back(widget);
  FLabel = new QLabel(Caption, &Host);
  FLabel->setObjectName(Host.objectName() + "Caption");
  FLabel->setAlignment(Qt::AlignCenter);
  FLabel->setAccessibleName(Caption);
  if (auto* box = qobject_cast<QBoxLayout*>(Host.layout()))
    box->addWidget(FLabel, 1);
  for (QObject* child : Host.children())
    if (Counts(child))
      child->installEventFilter(this);
  Host.installEventFilter(this);
  Update();
}

bool TPanelCaption::Counts(const QObject* Child) const {
  if (Child == FLabel || !Child->isWidgetType())
    return false;
  return std::none_of(FIgnored.begin(), FIgnored.end(), [&](const QPointer<QWidget>& p) { return p == Child; });
}

void TPanelCaption::Update() {
  FQueued = false;
  bool covered = false;
  for (QObject* child : FHost.children())
    if (Counts(child) && !static_cast<QWidget*>(child)->isHidden())
      covered = true;
  FLabel->setVisible(!covered);
}

void TPanelCaption::UpdateLater() {
  // Show and hide events come while the child's state still changes: look once it settled.
  if (FQueued)
    return;
  FQueued = true;
  QTimer::singleShot(0, this, [this] { Update(); });
}

bool TPanelCaption::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
  case QEvent::ChildAdded:
    // A child being made has not settled whether it shows: look once it has.
    if (Watched == &FHost) {
      QObject* child = static_cast<QChildEvent*>(Event)->child();
      if (Counts(child))
        child->installEventFilter(this);
      UpdateLater();
    }
    break;
  case QEvent::ChildRemoved:
    // The child has left the list already, so the caption can show at once.
    if (Watched == &FHost)
      Update();
    break;
  case QEvent::ShowToParent:
  case QEvent::HideToParent:
    if (Watched != &FHost)
      Update();
    break;
  default: break;
  }
  return false;
}

} // namespace orv::ui
