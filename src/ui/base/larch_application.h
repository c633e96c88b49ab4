#pragma once
// TLarchApplication: the program's QApplication. An error that escapes an event handler would
// end the process; here it is caught where Qt delivers the event, logged, and shown once.

#include <QtWidgets/QApplication>

#include <functional>
#include <set>
#include <string>

namespace orv::ui {

class TLarchApplication : public QApplication {
public:
  /// Shows a handler's error to the user; by default a message box, opened after the event.
  using TErrorView = std::function<void(const std::string& Text)>;

  TLarchApplication(int& Argc, char** Argv);

  bool notify(QObject* Receiver, QEvent* Event) override;

  void SetErrorView(TErrorView View) { FErrorView = std::move(View); }
  /// Takes every handler error after it is logged, repeated texts included (the main window's
  /// rule of what to show); while set, the error view is not used.
  void SetErrorHandler(TErrorView Handler) { FErrorHandler = std::move(Handler); }
  /// Logs Text (the process log when one is open, and the error output) and shows it, each
  /// distinct text once per run.
  void ReportHandlerError(const std::string& Text);
  int ErrorCount() const { return FErrorCount; }

private:
  TErrorView FErrorView;
  TErrorView FErrorHandler;
  std::set<std::string> FShown;
  int FErrorCount = 0;
};

/// The running TLarchApplication, or nullptr (no application, or a plain QApplication).
TLarchApplication* LarchApp();

} // namespace orv::ui
