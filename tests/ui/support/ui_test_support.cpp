#include "ui/support/ui_test_support.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QEvent>
#include <QtCore/QThread>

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
