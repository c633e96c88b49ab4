#pragma once
// TfMaster7: the program's one main window, here its frame: caption, size, the tab panel
// along the top and the base panel that hosts the tab forms. The main window's own handler is
// the base of the application's message hook stack.

#include "ui/base/app_message_hook.h"

#include <QtWidgets/QMainWindow>

class QTabBar;
class QWidget;

namespace orv {
struct TCmdLineData;
}

namespace orv::ui {

class TfMaster7 : public QMainWindow, public TAppMessageHandler {
  Q_OBJECT
public:
  /// CmdLine is the process's command-line record; it must outlive the window.
  explicit TfMaster7(TCmdLineData* CmdLine, QWidget* Parent = nullptr);
  ~TfMaster7() override;

  TCmdLineData* CmdLineData() const { return FCmdLineData; }
  QTabBar* TabBar() const { return FTabBar; }
  QWidget* BasePanel() const { return FBasePanel; }

  /// Shows the window (restored when minimised) in front of the others.
  void BringToFront();
  /// Moves the window to monitor Monitor (0 the primary; one past the last counts as it).
  void MoveToMonitor(int Monitor);

  bool AppMessage(QObject* Target, QEvent* Event) override;

protected:
  bool event(QEvent* Event) override;

private:
  TCmdLineData* FCmdLineData;
  QWidget* FTabPanel = nullptr;
  QTabBar* FTabBar = nullptr;
  QWidget* FBasePanel = nullptr;
};

} // namespace orv::ui
