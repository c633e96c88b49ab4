#include "ui/base/larch_application.h"

#include "ui/base/accessible_names.h"
#include "ui/base/ui_log.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QMessageBox>

#include <exception>

namespace orv::ui {

TLarchApplication::TLarchApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
  setApplicationName("SQL Larch");
  // Every window's fields and buttons get names for assistive tools as they are shown.
  TAccessibleNaming::Install();
  FErrorView = [](const std::string& Text) {
    // After the event that failed: a box opened inside a handler would run its loop there.
    QTimer::singleShot(0, [Text] {
      QMessageBox::critical(QApplication::activeWindow(), "SQL Larch", QString::fromStdString(Text));
    });
  };
}

bool TLarchApplication::notify(QObject* Receiver, QEvent* Event) {
  try {
    return QApplication::notify(Receiver, Event);
  } catch (const std::exception& e) {
    ReportHandlerError(e.what());
  } catch (...) {
    // Qt's event loop must not be crossed by an exception, and an event handler may raise
    // anything (foreign code's own types too): it ends here, reported, and the loop goes on.
    ReportHandlerError("An unexpected error occurred");
  }
  return false;
}

void TLarchApplication::ReportHandlerError(const std::string& Text) {
  ++FErrorCount;
  LogUiMessage("Error: " + Text);
  if (FErrorHandler) {
    try {
      FErrorHandler(Text);
    } catch (const std::exception& e) {
      // The handler keeps its own failures; one that escapes it would leave the event handler
      // this runs in, across Qt.
      LogUiMessage(std::string("The error handler failed: ") + e.what());
    } catch (...) { // a foreign exception type from the handler, for the same reason
      LogUiMessage("The error handler failed");
    }
    return;
  }
  if (!FShown.insert(Text).second || !FErrorView)
    return;
  // Showing must not raise again from where the first error was caught: a failure to show is
  // logged beside the error itself.
  try {
    FErrorView(Text);
  } catch (const std::exception& e) {
    LogUiMessage(std::string("The error could not be shown: ") + e.what());
  } catch (...) { // a foreign exception type from the view, which must not cross Qt either
    LogUiMessage("The error could not be shown: the view failed with an unknown error");
  }
}

TLarchApplication* LarchApp() { return dynamic_cast<TLarchApplication*>(QCoreApplication::instance()); }

} // namespace orv::ui
