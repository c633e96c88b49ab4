/*
 * Puts a drop button on a push button and on a line edit, and lets each open a panel inside a
 * TDropDownPanel host that it creates as its own child. A click or key asks the host to show or
 * close; the host then calls back through TDropDownOwner, and those callbacks fire the public
 * events. The edit toggles on FShowing, which follows the callbacks, while the button asks the
 * host whether it is visible. A panel must be set before either control can drop anything. The
 * combo box at the end only filters one key.
 */
#include "ui/dialogs/popup_drop_controls.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

namespace orv::ui {

TKivoPanelButton::TKivoPanelButton(QWidget* Parent) : TNewButton(Parent) {}

void TKivoPanelButton::SetDropDownPanel(QWidget* Panel) {
  FPanel = Panel;
  // Setting nullptr later keeps the host, and ShowPanel then drops nothing.
  if (Panel && !FPanelForm)
    FPanelForm = new TDropDownPanel(this);
}

bool TKivoPanelButton::IsPanelVislble() const { return FPanelForm && FPanelForm->isVisible(); }

void TKivoPanelButton::ShowPanel() {
  if (FPanelForm && FPanel)
    FPanelForm->ShowPop(this, FPanel, SetFocusOnDrop);
  // With a panel set, one opening click gives two calls: PopupDropped has already fired during
  // ShowPop. Without a panel this is the single call.
  if (OnDropped)
    OnDropped(this);
}

void TKivoPanelButton::HidePanel() {
  if (FPanelForm)
    FPanelForm->ClosePop(/*Selected=*/false, /*FocusParentControl=*/true);
  if (OnClosed)
    OnClosed(this);
}

void TKivoPanelButton::mouseReleaseEvent(QMouseEvent* Event) {
  TNewButton::mouseReleaseEvent(Event);
  if (Event->button() != Qt::LeftButton)
    return;
  // The host's hook lets a press on its own popup control through without closing, so the panel is
  // still down here and the second click shuts it instead of reopening it.
  if (IsPanelVislble())
    HidePanel();
  else
    ShowPanel();
}

void TKivoPanelButton::PopupBeforeDrop() {
  if (OnBeforeDrop)
    OnBeforeDrop(this);
}

// Both values are references the host reads back, so a handler that changes them changes the size
// of the pop-up window.
void TKivoPanelButton::PopupPanelSize(int& Width, int& Height) {
  if (OnPanelSize)
    OnPanelSize(this, Width, Height);
}

void TKivoPanelButton::PopupDropped() {
  if (OnDropped)
    OnDropped(this);
}

void TKivoPanelButton::PopupClosed() {
  if (OnClosed)
    OnClosed(this);
}

TEditComboPanel::TEditComboPanel(QWidget* Parent) : QLineEdit(Parent) {
  setMouseTracking(true);
  UpdateMargins();
}

// The host is a child and is destroyed after this class's members are gone. Its panel's destroyed
// signal would then run the lambda from SetDropDownPanel on dead members, hence the disconnect
// here.
TEditComboPanel::~TEditComboPanel() {
  // The host and its panel go with the edit: nothing is left to clear.
  if (FDropDownPanel)
    disconnect(FDropDownPanel, nullptr, this, nullptr);
}

void TEditComboPanel::SetButtonWidth(int Value) {
  FButtonWidth = Value;
  UpdateMargins();
  update();
}

void TEditComboPanel::UpdateMargins() {
  if (layoutDirection() == Qt::RightToLeft)
    setTextMargins(FButtonWidth, 0, 0, 0);
  else
    setTextMargins(0, 0, FButtonWidth, 0);
}

void TEditComboPanel::SetDropDownPanel(QWidget* Panel) {
  // Without this, the end of a panel that was replaced earlier would clear the new one and free
  // the host.
  if (FDropDownPanel)
    disconnect(FDropDownPanel, nullptr, this, nullptr);
  FDropDownPanel = Panel;
  if (!Panel)
    return;
  if (!FPanelForm)
    FPanelForm = new TDropDownPanel(this);
  connect(Panel, &QObject::destroyed, this, [this] {
    FDropDownPanel = nullptr;
    FShowing = false;
    // Later: the panel is still ending inside the host.
    if (FPanelForm && !FPanelForm->Destroying())
      FPanelForm->deleteLater();
    // Cleared in both cases, so PanelForm() never returns a dying host and the next
    // SetDropDownPanel builds a new one.
    FPanelForm = nullptr;
  });
}

// QLineEdit::setReadOnly is not virtual; calling it directly would leave the old cursor until the
// next mouse move.
void TEditComboPanel::SetReadOnly(bool Value) {
  setReadOnly(Value);
  UpdateCursor(false);
}

QRect TEditComboPanel::ButtonRect() const {
  const QRect inner = rect().adjusted(2, 2, -2, -2);
  if (layoutDirection() == Qt::RightToLeft)
    return QRect(inner.left(), inner.top(), FButtonWidth, inner.height());
  // QRect::right() is the last pixel inside, hence the + 1. In a 200 by 30 edit with a 24-pixel
  // button, inner spans x 2 to 197 and the button x 174 to 197, 26 high.
  return QRect(inner.right() - FButtonWidth + 1, inner.top(), FButtonWidth, inner.height());
}

void TEditComboPanel::ShowPanel() {
  if (isReadOnly() || !FPanelForm || !FDropDownPanel)
    return;
  if (FShowing)
    FPanelForm->ClosePop(/*Selected=*/false, /*FocusParentControl=*/true);
  else
    FPanelForm->ShowPop(this, FDropDownPanel, SetFocusOnDrop);
}

void TEditComboPanel::HidePanel() {
  if (FShowing && FPanelForm)
    FPanelForm->ClosePop(/*Selected=*/false, /*FocusParentControl=*/true);
}

void TEditComboPanel::InvokePanel() {
  if (FDropDownPanel)
    ShowPanel();
  // Fires without a panel too, so an edit can use its button for something other than a drop-down.
  if (OnInvokePanel)
    OnInvokePanel(this);
}

void TEditComboPanel::PopupDropped() {
  FShowing = true;
  if (OnDropped)
    OnDropped(this);
}

void TEditComboPanel::PopupClosed() {
  FShowing = false;
  if (OnClosed)
    OnClosed(this);
}

void TEditComboPanel::paintEvent(QPaintEvent* Event) {
  QLineEdit::paintEvent(Event);
  QPainter painter(this);
  const QRect button = ButtonRect();
  const QPalette::ColorRole fill = FButtonDown         ? QPalette::Dark
                                   : FMouseOverButton ? QPalette::Button
                                                      : QPalette::Base;
  painter.fillRect(button, palette().color(fill));
  QStyleOption option;
  option.initFrom(this);
  // A quarter is cut from each side: a 24 by 26 button leaves 12 by 14 for the arrow.
  option.rect = button.adjusted(button.width() / 4, button.height() / 4, -button.width() / 4,
                                -button.height() / 4);
  option.state &= ~QStyle::State_HasFocus;
  if (FButtonDown)
    option.state |= QStyle::State_Sunken;
  if (FMouseOverButton)
    option.state |= QStyle::State_MouseOver;
  style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, this);
}

// True means the press belongs to the drop button and must not reach QLineEdit, which would move
// the caret or start a selection. A left press only arms the button; the release invokes it.
bool TEditComboPanel::PressButton(QMouseEvent* Event) {
  if (!ButtonRect().contains(Event->position().toPoint()))
    return false;
  if (Event->button() == Qt::LeftButton) {
    if (!hasFocus())
      setFocus(Qt::MouseFocusReason);
    FButtonDown = true;
    update();
  }
  // Other buttons over the drop button do nothing.
  return true;
}

void TEditComboPanel::mousePressEvent(QMouseEvent* Event) {
  if (!PressButton(Event))
    QLineEdit::mousePressEvent(Event);
}

// Qt sends a double click in place of the second press, so it must arm the button too, or every
// other fast click would be lost.
void TEditComboPanel::mouseDoubleClickEvent(QMouseEvent* Event) {
  if (!PressButton(Event))
    QLineEdit::mouseDoubleClickEvent(Event);
}

void TEditComboPanel::mouseReleaseEvent(QMouseEvent* Event) {
  if (!FButtonDown) {
    QLineEdit::mouseReleaseEvent(Event);
    return;
  }
  FButtonDown = false;
  update();
  // A press that slid off the button before the release is dropped.
  if (Event->button() == Qt::LeftButton && ButtonRect().contains(Event->position().toPoint()))
    InvokePanel();
}

// Relies on the mouse tracking set in the constructor to hear moves with no button held. While the
// drop button is armed, QLineEdit gets no moves, so dragging selects no text.
void TEditComboPanel::mouseMoveEvent(QMouseEvent* Event) {
  const bool over = ButtonRect().contains(Event->position().toPoint());
  if (over != FMouseOverButton) {
    FMouseOverButton = over;
    update();
  }
  UpdateCursor(over);
  if (!FButtonDown)
    QLineEdit::mouseMoveEvent(Event);
}

void TEditComboPanel::UpdateCursor(bool OverButton) {
  setCursor(OverButton || isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void TEditComboPanel::leaveEvent(QEvent* Event) {
  QLineEdit::leaveEvent(Event);
  FMouseOverButton = FButtonDown = false;
  update();
}

void TEditComboPanel::focusOutEvent(QFocusEvent* Event) {
  QLineEdit::focusOutEvent(Event);
  FMouseOverButton = FButtonDown = false;
  update();
}

QAbstractItemView* TEditComboPanel::ShownList() const {
  if (!FShowing || !FDropDownPanel)
    return nullptr;
  // Searches all levels below the panel and takes the first view that is visible, so a list on a
  // hidden page is passed over.
  for (QAbstractItemView* view : FDropDownPanel->findChildren<QAbstractItemView*>())
    if (view->isVisible())
      return view;
  return nullptr;
}

void TEditComboPanel::keyPressEvent(QKeyEvent* Event) {
  // While the panel is down and the focus stays here, the keys that move in a list and pick
  // from it go to the panel's list: Down+Enter picks the row below, as in a combo box.
  const int key = Event->key();
  const bool list_key = key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown ||
                        key == Qt::Key_PageUp || key == Qt::Key_Return || key == Qt::Key_Enter;
  // A panel without a list shown (none, or still loading) opens and shuts with them as before.
  if (FShowing && list_key && Event->modifiers() == Qt::NoModifier) {
    if (QAbstractItemView* list = ShownList()) {
      // The list gets its own copy, so whether it accepts the key does not alter the edit's event.
      QKeyEvent copy(Event->type(), key, Event->modifiers(), Event->text());
      QCoreApplication::sendEvent(list, &copy);
      return;
    }
  }
  switch (key) {
  case Qt::Key_Down:
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // These keys stop here: QLineEdit does not see Return, so returnPressed is not emitted. With
    // the panel down and no list in it, the same call closes it.
    InvokePanel();
    return;
  case Qt::Key_Escape:
    HidePanel();
    return;
  default:
    QLineEdit::keyPressEvent(Event);
  }
}

void TEditComboPanel::changeEvent(QEvent* Event) {
  QLineEdit::changeEvent(Event);
  if (Event->type() == QEvent::LayoutDirectionChange)
    UpdateMargins();
}

void TNewKivoCombo::keyPressEvent(QKeyEvent* Event) {
  // Ctrl is tested as a bit, so Ctrl+Shift+F4 is swallowed as well. Accepting the event keeps Qt
  // from offering it to the parent widget.
  if (Event->key() == Qt::Key_F4 && (Event->modifiers() & Qt::ControlModifier)) {
    Event->accept();
    return;
  }
  QComboBox::keyPressEvent(Event);
}

} // namespace orv::ui
