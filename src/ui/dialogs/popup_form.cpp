/*
 * Runs a pop-up form that closes itself when the user presses a mouse button outside it or the
 * focus leaves it. It is a tool window or, after EmbedIn, a child widget, and positions are
 * handled differently for the two. ShowPopup puts the form on the application's message hook and
 * an accepted close takes it off. The hook watches for outside clicks and also drags an embedded
 * form by its top bar. FTopMouseActive, set during such a drag, and FIgnoreCMExit both hold back
 * the automatic closing.
 */
#include "ui/dialogs/popup_form.h"

#include "ui/base/ui_log.h"
#include "ui/theme/qt_colors.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <exception>

namespace orv::ui {

TAutoForm::TAutoForm(QWidget* Owner) : QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint) {
  connect(qApp, &QApplication::focusChanged, this, &TAutoForm::FocusChanged);
}

// QWidget's destructor, which runs after this one, moves the focus away from the form's
// children: the focus signal must no longer reach a form that is already half destroyed.
TAutoForm::~TAutoForm() {
  disconnect(qApp, &QApplication::focusChanged, this, &TAutoForm::FocusChanged);
  RemoveHook();
}

// The new flags replace Qt::Tool, so isWindow() turns false. Qt hides a widget when its parent is
// set, so the form must be shown again afterwards.
void TAutoForm::EmbedIn(QWidget* Parent) { setParent(Parent, Qt::Widget); }

// ShowPopup and SetTopBar both come here; the flag keeps the handler from being added twice.
void TAutoForm::InstallHook() {
  if (FHooksInstalled)
    return;
  AddAppMessageHook(this);
  FHooksInstalled = true;
}

void TAutoForm::RemoveHook() {
  if (!FHooksInstalled)
    return;
  RemoveAppMessageHook(this);
  FHooksInstalled = false;
}

void TAutoForm::ShowPopup(QPoint Origin) {
  InstallHook();
  if (isWindow()) {
    const QWidget* owner = parentWidget();
    // Origin is relative to the owner: with the owner's corner at screen (100, 50), an Origin of
    // (10, 20) puts the window at (110, 70). An embedded form moves in its parent's coordinates
    // already.
    move(owner ? owner->mapToGlobal(Origin) : Origin);
  } else {
    move(Origin);
  }
  raise();
  show();
}

void TAutoForm::ShowPopup() {
  const QWidget* reference = isWindow() ? QApplication::activeWindow() : parentWidget();
  QPoint origin;
  if (reference && reference != this) {
    const QSize client = reference->contentsRect().size();
    // Centred across, a quarter of the free height down: a 300 by 200 form in an 800 by 600 area
    // lands at (250, 100). For a form larger than the area, max gives 1 and the division 0, so it
    // starts at the corner.
    origin = QPoint(std::max(client.width() - width(), 1) / 2,
                    (std::max(client.height() - height(), 1) / 2) / 2);
    // ShowPopup(Origin) adds the owner's position, so a point in another window is first made
    // relative to the owner. Without an owner it stays a screen point.
    if (isWindow() && reference != parentWidget())
      origin = reference->mapToGlobal(origin) - (parentWidget() ? parentWidget()->mapToGlobal(QPoint())
                                                                : QPoint());
  }
  ShowPopup(origin);
}

bool TAutoForm::Close() { return close(); }

void TAutoForm::closeEvent(QCloseEvent* Event) {
  // A refused close leaves the hook on, so the next click outside asks again.
  if (!CloseQuery()) {
    Event->ignore();
    return;
  }
  FTopMouseActive = false;
  RemoveHook();
  Event->accept();
}

void TAutoForm::SetShowBorder(bool Value) {
  FShowBorder = Value;
  update();
}

void TAutoForm::SetBorderColor(TColor Value) {
  FBorderColor = Value;
  update();
}

void TAutoForm::SetBorderWidth(int Value) {
  FBorderWidth = std::max(Value, 0);
  // The margins keep a layout's children off the border that paintEvent draws.
  setContentsMargins(FBorderWidth, FBorderWidth, FBorderWidth, FBorderWidth);
  update();
}

void TAutoForm::SetTopBar(QWidget* Bar) {
  FTopBar = Bar;
  // Presses on the bar go to the bar or its children, not to the form, so dragging needs the hook.
  InstallHook();
  if (Bar)
    Bar->setCursor(Qt::PointingHandCursor);
}

bool TAutoForm::IsInForm(const QObject* Target) const {
  const auto* widget = qobject_cast<const QWidget*>(Target);
  return widget && (widget == this || isAncestorOf(widget));
}

static bool AutoFormIsButtonPress(const QEvent* Event) {
  if (Event->type() != QEvent::MouseButtonPress && Event->type() != QEvent::MouseButtonDblClick)
    return false;
  const Qt::MouseButton button = static_cast<const QMouseEvent*>(Event)->button();
  return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

bool TAutoForm::AppOnMessageHook(QObject* Target, QEvent* Event) {
  // The window that carries a mouse event hands it on to its widget: widgets only.
  if (!qobject_cast<QWidget*>(Target))
    return false;
  if (!IsInForm(Target)) {
    // The closing click is not consumed; it still reaches the widget it was meant for.
    if (AutoFormIsButtonPress(Event) && !FTopMouseActive && !FIgnoreCMExit && isVisible())
      Close();
    return false;
  }
  const QEvent::Type type = Event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return false;
  const auto* mouse = static_cast<QMouseEvent*>(Event);
  const QPoint at = mapFromGlobal(mouse->globalPosition().toPoint());
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    const QWidget* under = childAt(at);
    // childAt gives the deepest child, so the parent is checked too: a label inside a button
    // counts as the button and starts no drag.
    const bool on_button = under && (qobject_cast<const QAbstractButton*>(under) ||
                                     (under->parentWidget() &&
                                      qobject_cast<const QAbstractButton*>(under->parentWidget())));
    if (FTopBar && !on_button && QRect(FTopBar->mapTo(this, QPoint()), FTopBar->size()).contains(at)) {
      FTopMouseActive = true;
      FLastPos = at;
    }
    return false;
  }
  if (type == QEvent::MouseMove && FTopMouseActive) {
    // A window of its own keeps its place: the window manager moves windows.
    if (HasParentControl())
      move(pos() + (at - FLastPos));
    return true;
  }
  if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
    FTopMouseActive = false;
  return false;
}

bool TAutoForm::AppMessage(QObject* Target, QEvent* Event) {
  try {
    return AppOnMessageHook(Target, Event);
  } catch (const std::exception& error) {
    // The failure is logged and the event goes on as unhandled, instead of the exception passing
    // into Qt's event delivery.
    LogUiMessage(std::string("Pop-up form message hook failed: ") + error.what());
  }
  return false;
}

void TAutoForm::FocusChanged(QWidget* Old, QWidget* Now) {
  // Now is null when the whole application loses the focus; the form stays open then.
  if (!isVisible() || FTopMouseActive || FIgnoreCMExit || !Now)
    return;
  if (IsInForm(Old) && !IsInForm(Now))
    Close();
}

void TAutoForm::paintEvent(QPaintEvent* Event) {
  QWidget::paintEvent(Event);
  if (!FShowBorder)
    return;
  QPainter painter(this);
  const int pen_width = std::max(FBorderWidth, 1);
  QPen pen(ToQColor(FBorderColor));
  pen.setWidth(pen_width);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const int inset = pen_width / 2;
  // Qt centres the stroke on the rectangle's edge, so it is inset to stay inside the form. A
  // 3-pixel pen gives inset 1 and takes 2 off the right and bottom; a 2-pixel pen takes 1 off each
  // side.
  painter.drawRect(rect().adjusted(inset, inset, -inset - (pen_width % 2), -inset - (pen_width % 2)));
}

} // namespace orv::ui
