#include "ui/support/ui_test_support.h"
#include "ui/support/toast_texts.h"

#include "ui/dialogs/toast.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QEvent>
#include <QtCore/QThread>
#include <QtWidgets/QLabel>

namespace orv::ui::test {

bool ProcessEventsUntil(const std::function<bool()>& Done, int TimeoutMs) {
  QDeadlineTimer deadline(TimeoutMs);
  while (!Done()) {
    if (deadline.hasExpired())
      return Done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QThread::msleep(1);
  }
  return true;
}

void ProcessEventsNow() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace orv::ui::test

namespace orv::test {

std::vector<std::string> VisibleToastTexts() {
  using ui::TfToast;
  std::vector<std::string> out;
  for (int i = 0; i < TfToast::StackCount(); ++i)
    if (TfToast* toast = TfToast::StackItem(i); toast && toast->isVisible())
      out.push_back(toast->MessageLabel()->text().toStdString());
  return out;
}

void CloseAllToasts() {
  using ui::TfToast;
  for (int i = 0; i < TfToast::StackCount(); ++i)
    if (TfToast* toast = TfToast::StackItem(i))
      toast->close();
  QCoreApplication::processEvents();
}

} // namespace orv::test
