#pragma once
// The controls that open drop-down panels: a button (TKivoPanelButton), an edit with a drop
// button at its edge (TEditComboPanel), and the views' combo box (TNewKivoCombo).

#include "ui/dialogs/popup_drop_down.h"
#include "ui/dialogs/new_button.h"

#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
class QAbstractItemView;

namespace orv::ui {

/// A button that drops its panel on release and closes it on the next.
class TKivoPanelButton : public TNewButton, public TDropDownOwner {
  Q_OBJECT
public:
  explicit TKivoPanelButton(QWidget* Parent = nullptr);

  QWidget* DropDownPanel() const { return FPanel; }
  /// Keeps the panel; the host is made on the first one.
  void SetDropDownPanel(QWidget* Panel);
  TDropDownPanel* PanelForm() const { return FPanelForm; }
  QWidget* FocusControl() const { return FFocusControl; }
  void SetFocusControl(QWidget* Control) { FFocusControl = Control; }
  bool SetFocusOnDrop = false;

  TNotifyEvent OnBeforeDrop;
  TPanelSizeEvent OnPanelSize;
  TNotifyEvent OnDropped;
  TNotifyEvent OnClosed;

  /// Drops the panel under the button, then fires OnDropped once more.
  void ShowPanel();
  /// Closes the panel (focus back to the button), then fires OnClosed once more, also when
  /// it was not down.
  void HidePanel();
  bool IsPanelVislble() const;

protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void PopupBeforeDrop() override;
  void PopupPanelSize(int& Width, int& Height) override;
  void PopupDropped() override;
  void PopupClosed() override;

private:
  QPointer<QWidget> FPanel;
  TDropDownPanel* FPanelForm = nullptr;
  QPointer<QWidget> FFocusControl;
};

class TPanelNewButton : public TKivoPanelButton {
  Q_OBJECT
public:
  using TKivoPanelButton::TKivoPanelButton;
};

/// An edit with a drop button at its right edge (left for right-to-left text).
class TEditComboPanel : public QLineEdit, public TDropDownOwner {
  Q_OBJECT
public:
  explicit TEditComboPanel(QWidget* Parent = nullptr);
  ~TEditComboPanel() override;

  int ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int Value);
  QWidget* DropDownPanel() const { return FDropDownPanel; }
  /// Destroying the panel clears it and frees the host.
  void SetDropDownPanel(QWidget* Panel);
  TDropDownPanel* PanelForm() const { return FPanelForm; }
  bool SetFocusOnDrop = false;
  /// True while the panel is down.
  bool Showing() const { return FShowing; }
  void SetReadOnly(bool Value);

  TNotifyEvent OnInvokePanel;
  TNotifyEvent OnDropped;
  TNotifyEvent OnClosed;

  /// The drop button, in the edit's coordinates.
  QRect ButtonRect() const;
  bool ButtonDown() const { return FButtonDown; }
  bool MouseOverButton() const { return FMouseOverButton; }

  /// Toggles the panel; nothing in a read-only edit.
  void ShowPanel();
  void HidePanel();
  /// ShowPanel when a panel is set, then OnInvokePanel.
  void InvokePanel();

protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseDoubleClickEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;
  void changeEvent(QEvent* Event) override;
  void PopupDropped() override;
  void PopupClosed() override;

private:
  void UpdateMargins();
  /// The visible item list of the panel while it is down; nil otherwise.
  QAbstractItemView* ShownList() const;
  void UpdateCursor(bool OverButton);
  bool PressButton(QMouseEvent* Event);

  QPointer<QWidget> FDropDownPanel;
  TDropDownPanel* FPanelForm = nullptr;
  int FButtonWidth = 24;
  bool FMouseOverButton = false;
  bool FButtonDown = false;
  bool FShowing = false;
};

/// The views' combo box: Ctrl+F4 is swallowed, so it neither drops down nor closes a tab.
class TNewKivoCombo : public QComboBox {
  Q_OBJECT
public:
  using QComboBox::QComboBox;

protected:
  void keyPressEvent(QKeyEvent* Event) override;
};

} // namespace orv::ui
