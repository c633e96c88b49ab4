/*
 * Pumps the Qt event loop by hand for window tests, judges an editor's font, and reads or closes
 * the toasts on TfToast's static stack. Both pumps send DeferredDelete events themselves, because
 * processEvents leaves deleteLater requests pending when no event loop is running. The toast
 * helpers skip null stack items, so an index may come back empty.
 */
#include "ui/support/ui_test_support.h"
#include "ui/support/toast_texts.h"

#include "ui/dialogs/toast.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QEvent>
#include <QtCore/QThread>
#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtWidgets/QLabel>

namespace orv::ui::test {

bool ProcessEventsUntil(const std::function<bool()>& Done, int TimeoutMs) {
  QDeadlineTimer deadline(TimeoutMs);
  while (!Done()) {
    // Done is asked again after the deadline, so a condition that turned true late still counts.
    // TimeoutMs 0 gives no event a chance to run, and a negative value never expires.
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

std::string ColumnFontFault(const QFont& Font, const std::string& Asked, int Points) {
  QFont asked(QString::fromStdString(Asked));
  asked.setPointSize(Points);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  const bool asked_fixed = QFontInfo(asked).fixedPitch();
  // Families are compared by the name asked for, not by what it resolves to; if Asked resolves to
  // a proportional font, the system fixed font's name is owed instead.
  const std::string owed = asked_fixed ? Asked : fixed.family().toStdString();
  const std::string family = Font.family().toStdString();
  if (family != owed)
    return "the family is \"" + family + "\" where \"" + owed + "\" is owed (\"" + Asked +
           "\" resolves to \"" + QFontInfo(asked).family().toStdString() + "\", " +
           (asked_fixed ? "fixed-pitch)" : "not fixed-pitch)");
  if (Font.pointSize() != Points)
    return "the size is " + std::to_string(Font.pointSize()) + " points, not " + std::to_string(Points);
  if (!QFontInfo(Font).fixedPitch() && QFontInfo(fixed).fixedPitch())
    return "the font \"" + QFontInfo(Font).family().toStdString() + "\" is not fixed-pitch";
  return {};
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
