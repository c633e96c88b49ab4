#include "ui/shell/master_form.h"

#include "ui/base/window_events.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

namespace orv::ui {

TfMaster7::TfMaster7(TCmdLineData* CmdLine, QWidget* Parent)
    : QMainWindow(Parent), FCmdLineData(CmdLine) {
  setObjectName("fMaster7");
  setWindowTitle("SQL Orv Summit");
  setMinimumSize(876, 650);
  resize(1173, 650);
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  FTabPanel = new QWidget(central);
  FTabPanel->setObjectName("gpTabPanel");
  FTabPanel->setFixedHeight(32);
  auto* row = new QHBoxLayout(FTabPanel);
  row->setContentsMargins(8, 0, 120, 0);
  FTabBar = new QTabBar(FTabPanel);
  FTabBar->setObjectName("tbMaster");
  FTabBar->setAccessibleName("Tabs");
  FTabBar->setMovable(true);
  // Shown once the tabs exist.
  FTabBar->hide();
  row->addWidget(FTabBar);
  row->addStretch();
  FBasePanel = new QWidget(central);
  FBasePanel->setObjectName("pBasePanel");
  FBasePanel->hide();
  column->addWidget(FTabPanel);
  column->addWidget(FBasePanel, 1);
  column->addStretch();
  setCentralWidget(central);
}

TfMaster7::~TfMaster7() {
  if (InstalledAppMessageHook() == this)
    SetBaseAppMessageHook(nullptr);
}

void TfMaster7::BringToFront() {
  if (isMinimized())
    showNormal();
  else
    show();
  raise();
  activateWindow();
}

void TfMaster7::MoveToMonitor(int Monitor) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  QScreen* screen = Monitor > 0 && Monitor < screens.size() ? screens[Monitor]
                                                            : QGuiApplication::primaryScreen();
  if (!screen)
    return;
  const QRect area = screen->availableGeometry();
  QRect frame = frameGeometry();
  frame.moveCenter(area.center());
  move(frame.topLeft().x() < area.left() ? area.left() : frame.topLeft().x(),
       frame.topLeft().y() < area.top() ? area.top() : frame.topLeft().y());
  BringToFront();
}

bool TfMaster7::AppMessage(QObject*, QEvent*) { return false; }

bool TfMaster7::event(QEvent* Event) {
  if (Event->type() == EventType(wmChangeMonitor)) {
    MoveToMonitor(static_cast<int>(static_cast<TWindowMessageEvent*>(Event)->WParam));
    return true;
  }
  return QMainWindow::event(Event);
}

} // namespace orv::ui
