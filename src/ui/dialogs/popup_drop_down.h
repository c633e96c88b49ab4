#pragma once
// TDropDownPanel: the borderless top-most window that drops a panel down under a control,
// and closes it on Esc, on a click outside, or when the application loses activation. While
// it is down its handler is on top of the application's hook stack. TKivoDropPanel is a
// panel that hears its own drops and closes.

#include "ui/base/app_message_hook.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <functional>

namespace orv::ui {

using TNotifyEvent = std::function<void(QObject* Sender)>;
/// Selected: the user chose something (not Esc, not a click elsewhere).
using TPopCloseEvent = std::function<void(QObject* Sender, bool Selected)>;
using TPanelSizeEvent = std::function<void(QObject* Sender, int& XWidth, int& XHeight)>;

/// A control that opens drop-downs: the host tells it of each step.
class TDropDownOwner {
public:
  virtual ~TDropDownOwner() = default;
  virtual void PopupBeforeDrop() {}
  /// May change the size the panel drops with.
  virtual void PopupPanelSize(int& /*Width*/, int& /*Height*/) {}
  virtual void PopupDropped() {}
  virtual void PopupClosed() {}
};

class TDropDownPanel;

class TKivoDropPanel : public QFrame {
  Q_OBJECT
public:
  explicit TKivoDropPanel(QWidget* Parent = nullptr);

  TNotifyEvent OnBeforeDrop;
  TNotifyEvent OnDrop;
  TPopCloseEvent OnClose;

  QWidget* PopupControl() const { return FPopupControl; }
  void SetPopupControl(QWidget* Control) { FPopupControl = Control; }
  TDropDownPanel* DropDownPanel() const;
  void SetDropDownPanel(TDropDownPanel* Host);

  void DoOnBeforeDrop();
  void DoOnDrop();
  void DoOnClose(bool Selected);

private:
  QPointer<QWidget> FPopupControl;
  QPointer<QWidget> FDropDownPanel;
};

class TDropDownPanel : public QWidget, public TAppMessageHandler {
  Q_OBJECT
public:
  /// A hidden host; Owner (may be nullptr) owns it.
  explicit TDropDownPanel(QWidget* Owner = nullptr);
  ~TDropDownPanel() override;

  QWidget* PopupControl() const { return FPopupControl; }
  QWidget* DisplayPanel() const { return FDisplayPanel; }
  /// True while the host is being destroyed (its panel goes with it).
  bool Destroying() const { return FDestroying; }
  TNotifyEvent OnBeforeDrop;
  TNotifyEvent OnDrop;
  TPopCloseEvent OnClose;
  /// A click elsewhere gives the popup control the focus back (and is consumed).
  bool FocusOnClose = true;

  /// Drops at the screen point; nothing when already down. Without a popup control the
  /// active window becomes it.
  virtual void ShowPop(int X, int Y, int AWidth, int AHeight, bool FocusPopup);
  /// Below (or beside, IsVertical) the control; nothing unless it has a parent.
  virtual void ShowPop(QWidget* APopupControl, int AWidth, int AHeight, bool IsVertical,
                       bool FocusPopup);
  /// Moves the panel into the host and drops it below the control, as wide as the control
  /// when that is an edit or a combo box.
  virtual void ShowPop(QWidget* APopupControl, QWidget* ADisplayPanel, bool FocusPopup);
  virtual void ShowPop(int X, int Y, QWidget* ADisplayPanel, bool FocusPopup);
  /// Takes the handler off the stack, hides the host and fires the close events; the popup
  /// control gets the focus only with FocusParentControl and FocusOnClose.
  virtual void ClosePop(bool Selected, bool FocusParentControl);

protected:
  /// The handler while the host is down: closes it on Esc, on clicks outside and on the
  /// application's deactivation.
  virtual bool MessageHook(QObject* Target, QEvent* Event);
  virtual void DoDrop();
  virtual void DoClose(bool Selected);

  bool AppMessage(QObject* Target, QEvent* Event) override;
  bool event(QEvent* Event) override;

private:
  bool IsInHost(const QObject* Target) const;
  void PlaceDisplayPanel(QWidget* ADisplayPanel);

  QPointer<QWidget> FPopupControl;
  QPointer<QWidget> FDisplayPanel;
  bool FHooked = false;
  bool FDestroying = false;
};

} // namespace orv::ui
