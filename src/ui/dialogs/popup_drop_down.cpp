#include "ui/dialogs/popup_drop_down.h"

#include "ui/base/ui_log.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/popup_position.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <exception>

namespace orv::ui {

TKivoDropPanel::TKivoDropPanel(QWidget* Parent) : QFrame(Parent) {}

TDropDownPanel* TKivoDropPanel::DropDownPanel() const {
  return static_cast<TDropDownPanel*>(FDropDownPanel.data());
}

void TKivoDropPanel::SetDropDownPanel(TDropDownPanel* Host) { FDropDownPanel = Host; }

void TKivoDropPanel::DoOnBeforeDrop() {
  if (OnBeforeDrop)
    OnBeforeDrop(this);
}

void TKivoDropPanel::DoOnDrop() {
  if (OnDrop)
    OnDrop(this);
}

void TKivoDropPanel::DoOnClose(bool Selected) {
  if (OnClose)
    OnClose(this, Selected);
}

TDropDownPanel::TDropDownPanel(QWidget* Owner)
    : QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  // Shown without taking the activation from the window it drops from.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // White in the light look; a fixed white would leave the dark look's light texts unreadable.
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  hide();
}

TDropDownPanel::~TDropDownPanel() {
  RemoveAppMessageHook(this);
  // The panel moved in goes first, while the host is whole: whoever hears of its end can
  // still ask Destroying() and not free the host a second time.
  FDestroying = true;
  if (FDisplayPanel && FDisplayPanel->parent() == this)
    delete FDisplayPanel.data();
}

bool TDropDownPanel::IsInHost(const QObject* Target) const {
  // The parent chain crosses windows: the list a combo box of the panel opens is a window of
  // its own, and a click in it is a click in the panel.
  for (const auto* widget = qobject_cast<const QWidget*>(Target); widget; widget = widget->parentWidget())
    if (widget == this)
      return true;
  return false;
}

static bool DropIsInside(const QObject* Target, const QWidget* Control) {
  const auto* widget = qobject_cast<const QWidget*>(Target);
  return widget && Control && (widget == Control || Control->isAncestorOf(widget));
}

void TDropDownPanel::ShowPop(int X, int Y, int AWidth, int AHeight, bool FocusPopup) {
  if (isVisible())
    return;
  if (!FPopupControl)
    FPopupControl = QApplication::activeWindow();
  AddAppMessageHook(this);
  FHooked = true;
  if (OnBeforeDrop)
    OnBeforeDrop(this);
  if (auto* panel = qobject_cast<TKivoDropPanel*>(FDisplayPanel.data()))
    panel->DoOnBeforeDrop();
  auto* owner = dynamic_cast<TDropDownOwner*>(FPopupControl.data());
  if (owner) {
    owner->PopupBeforeDrop();
    owner->PopupPanelSize(AWidth, AHeight);
  }
  // Placed by hand: a pop-up window placed under (or beside) the control it drops from.
  setGeometry(X, Y, AWidth + 1, AHeight + 1);
  // A host that is not to take the focus is a window the window system never activates, so
  // the window it drops from keeps its focus and its active look.
  const Qt::WindowFlags kind = FocusPopup ? Qt::Tool : Qt::ToolTip;
  if ((windowFlags() & Qt::WindowType_Mask) != kind)
    setWindowFlags(kind | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  show();
  raise();
  DoDrop();
  if (FocusPopup) {
    activateWindow();
    setFocus(Qt::PopupFocusReason);
  }
}

void TDropDownPanel::ShowPop(QWidget* APopupControl, int AWidth, int AHeight, bool IsVertical,
                             bool FocusPopup) {
  if (!APopupControl || !APopupControl->parentWidget())
    return;
  FPopupControl = APopupControl;
  const QPoint at = PopupPosition(0, 0, AWidth, AHeight, APopupControl, IsVertical);
  ShowPop(at.x(), at.y(), AWidth, AHeight, FocusPopup);
}

void TDropDownPanel::PlaceDisplayPanel(QWidget* ADisplayPanel) {
  FDisplayPanel = ADisplayPanel;
  if (auto* panel = qobject_cast<TKivoDropPanel*>(ADisplayPanel)) {
    panel->SetPopupControl(FPopupControl);
    panel->SetDropDownPanel(this);
  }
  // The panel keeps its own size inside the pop-up's one-pixel border, and the pop-up is sized
  // to it.
  const bool edit_width =
      qobject_cast<QLineEdit*>(FPopupControl.data()) || qobject_cast<QComboBox*>(FPopupControl.data());
  // Placed by hand: an edit's or a combo box's panel takes the control's width.
  if (FPopupControl && edit_width)
    ADisplayPanel->resize(FPopupControl->width(), ADisplayPanel->height());
  ADisplayPanel->setParent(this);
  ADisplayPanel->move(1, 1); // Placed by hand: inside the border.
  ADisplayPanel->show();
}

void TDropDownPanel::ShowPop(QWidget* APopupControl, QWidget* ADisplayPanel, bool FocusPopup) {
  if (!APopupControl || !ADisplayPanel)
    return;
  FPopupControl = APopupControl;
  PlaceDisplayPanel(ADisplayPanel);
  const QSize size = ADisplayPanel->size();
  const QPoint at = PopupPosition(0, 0, size.width(), size.height(), APopupControl, false);
  ShowPop(at.x(), at.y(), size.width(), size.height(), FocusPopup);
}

void TDropDownPanel::ShowPop(int X, int Y, QWidget* ADisplayPanel, bool FocusPopup) {
  if (!ADisplayPanel)
    return;
  FPopupControl = nullptr;
  PlaceDisplayPanel(ADisplayPanel);
  ShowPop(X, Y, ADisplayPanel->width(), ADisplayPanel->height(), FocusPopup);
}

void TDropDownPanel::ClosePop(bool Selected, bool FocusParentControl) {
  RemoveAppMessageHook(this);
  FHooked = false;
  if (!isVisible())
    return;
  QWidget* control = FPopupControl;
  if (control && FocusParentControl && FocusOnClose && control->isVisible() && control->isEnabled() &&
      control->focusPolicy() != Qt::NoFocus)
    control->setFocus(Qt::PopupFocusReason);
  hide();
  DoClose(Selected);
  FPopupControl = nullptr;
}

void TDropDownPanel::DoDrop() {
  if (OnDrop)
    OnDrop(this);
  if (auto* panel = qobject_cast<TKivoDropPanel*>(FDisplayPanel.data()))
    panel->DoOnDrop();
  if (auto* owner = dynamic_cast<TDropDownOwner*>(FPopupControl.data()))
    owner->PopupDropped();
}

void TDropDownPanel::DoClose(bool Selected) {
  if (OnClose)
    OnClose(this, Selected);
  if (!FDisplayPanel)
    return;
  if (auto* panel = qobject_cast<TKivoDropPanel*>(FDisplayPanel.data()))
    panel->DoOnClose(Selected);
  if (auto* owner = dynamic_cast<TDropDownOwner*>(FPopupControl.data()))
    owner->PopupClosed();
}

static bool DropIsButtonDown(QEvent::Type Type) {
  return Type == QEvent::MouseButtonPress || Type == QEvent::MouseButtonDblClick;
}

static bool DropIsNonClientButton(QEvent::Type Type) {
  return Type == QEvent::NonClientAreaMouseButtonPress ||
         Type == QEvent::NonClientAreaMouseButtonRelease ||
         Type == QEvent::NonClientAreaMouseButtonDblClick;
}

bool TDropDownPanel::MessageHook(QObject* Target, QEvent* Event) {
  const QEvent::Type type = Event->type();
  if (DropIsNonClientButton(type)) {
    if (IsInHost(Target))
      return false;
    ClosePop(/*Selected=*/false, /*FocusParentControl=*/true);
    return true;
  }
  if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
    // Closed once the key is done with, leaving the focus where it is.
    PostWindowMessage(this, wmDropDownClose, 0, 0);
    return true;
  }
  if (DropIsButtonDown(type)) {
    // Only widgets count: the window that carries a click hands it on to its widget.
    if (!qobject_cast<QWidget*>(Target) || QWidget::mouseGrabber() || IsInHost(Target))
      return false;
    const QWidget* control = FPopupControl;
    if (control && !control->isWindow() && DropIsInside(Target, control))
      return false; // the control's own toggle closes the panel
    const bool consumed = FocusOnClose;
    ClosePop(/*Selected=*/false, /*FocusParentControl=*/true);
    return consumed;
  }
  if (type == QEvent::ApplicationDeactivate ||
      (type == QEvent::ApplicationStateChange &&
       static_cast<QApplicationStateChangeEvent*>(Event)->applicationState() != Qt::ApplicationActive)) {
    PostWindowMessage(this, wmDropDownClose, 0, 0);
    return false;
  }
  return false;
}

bool TDropDownPanel::AppMessage(QObject* Target, QEvent* Event) {
  if (!isEnabled())
    return false;
  try {
    return MessageHook(Target, Event);
  } catch (const std::exception& error) {
    // This filters the application's events for Qt, which an exception must not cross: the
    // drop-down stays open, and the event goes on as if unseen.
    LogUiMessage(std::string("Drop-down message hook failed: ") + error.what());
  } catch (...) { // a foreign exception type from a hook: it must not cross Qt either
    LogUiMessage("Drop-down message hook failed with an unknown error");
  }
  return false;
}

bool TDropDownPanel::event(QEvent* Event) {
  if (Event->type() == EventType(wmDropDownClose)) {
    const auto* message = static_cast<TWindowMessageEvent*>(Event);
    ClosePop(message->WParam != 0, message->LParam != 0);
    return true;
  }
  if (Event->type() == EventType(wmDropDownRepaint)) {
    update();
    for (QWidget* child : findChildren<QWidget*>())
      child->update();
    return true;
  }
  return QWidget::event(Event);
}

} // namespace orv::ui
