#pragma once
// TAutoForm: the base of the program's small pop-up forms (preferences, about, find and
// replace, …). It closes itself when the user clicks elsewhere or the focus leaves it, and a
// form placed inside a control can be dragged by its top bar.
//
// Use: derive, build the content, then ShowPopup() (centred on the parent or the active
// window) or ShowPopup(Origin). SetIgnoreCMExit(true) keeps it open while the user works
// elsewhere (a find dialog beside its editor). Close() asks CloseQuery() first.

#include "ui/base/app_message_hook.h"
#include "ui/theme/color_types.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace orv::ui {

class TAutoForm : public QWidget, public TAppMessageHandler {
  Q_OBJECT
public:
  /// A frameless window of Owner's (nullptr: of no one's); EmbedIn places it in a control.
  explicit TAutoForm(QWidget* Owner = nullptr);
  ~TAutoForm() override;

  /// Makes the form a child of Parent: origins are then Parent's client coordinates, and the
  /// top bar drags it.
  void EmbedIn(QWidget* Parent);
  bool HasParentControl() const { return !isWindow(); }

  /// Top-left at Origin: Parent's client coordinates when embedded, else the owner's
  /// (converted to the screen; screen coordinates without an owner).
  void ShowPopup(QPoint Origin);
  /// Centred across and in the upper part of the parent, or of the active window.
  void ShowPopup();
  /// Closes when CloseQuery allows; the handler leaves the stack. False when refused.
  bool Close();

  bool ShowBorder() const { return FShowBorder; }
  void SetShowBorder(bool Value);
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  int BorderWidth() const { return FBorderWidth; }
  /// The content sits this far inside the form's edges.
  void SetBorderWidth(int Value);
  QWidget* TopBar() const { return FTopBar; }
  /// The drag handle; also puts the handler on the stack.
  void SetTopBar(QWidget* Bar);
  bool IgnoreCMExit() const { return FIgnoreCMExit; }
  /// Stays open on clicks elsewhere and when the focus leaves.
  void SetIgnoreCMExit(bool Value) { FIgnoreCMExit = Value; }
  bool Dragging() const { return FTopMouseActive; }

  /// Outside clicks close; a press on the top bar (not on a button) starts a drag.
  virtual bool AppOnMessageHook(QObject* Target, QEvent* Event);

protected:
  /// Whether the form may close now.
  virtual bool CloseQuery() { return true; }

  bool AppMessage(QObject* Target, QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

private:
  void InstallHook();
  void RemoveHook();
  bool IsInForm(const QObject* Target) const;
  void FocusChanged(QWidget* Old, QWidget* Now);

  bool FHooksInstalled = false;
  TColor FBorderColor = clHighlight;
  bool FShowBorder = false;
  int FBorderWidth = 0;
  QPointer<QWidget> FTopBar;
  bool FTopMouseActive = false;
  QPoint FLastPos;
  bool FIgnoreCMExit = false;
};

} // namespace orv::ui
