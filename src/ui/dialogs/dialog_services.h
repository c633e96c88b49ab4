#pragma once
// TDlg: the one service record through which every view shows messages, questions, input
// prompts, hint dialogs, timed field messages and toasts. A dialog is not application-modal:
// it sits inside a dimmed region of one window while a local event loop waits for it, so other
// regions (tabs) stay usable, and several regions can hold a pop-up at once.

#include "ui/dialogs/std_dlg_types.h"

#include <memory>
#include <string>

class QObject;
class QPoint;
class QRect;
class QWidget;

namespace orv::ui {

class TfDimmer;
class TfStdDlg;

class TDlg {
public:
  TDlg();
  ~TDlg();
  TDlg(const TDlg&) = delete;
  TDlg& operator=(const TDlg&) = delete;

  int Msg(QWidget* ARegion, const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
          const std::string& ATitle = "");
  /// Msg at the short height (200 instead of 340 pixels).
  int MsgShort(QWidget* ARegion, const std::string& Msg, TMsgDlgType DlgType,
               TMsgDlgButtons Buttons, const std::string& ATitle = "");
  int MsgOk(QWidget* ARegion, const std::string& Msg, const std::string& ATitle);
  int MsgOk(QWidget* ARegion, const std::string& Msg, TMsgDlgType DlgType,
            const std::string& ATitle);
  /// Shown as MsgOk shows it; ErrState does not change the dialog.
  void ShowError(QWidget* ARegion, const std::string& Msg, const std::string& ATitle,
                 int ErrState);
  /// An input dialog with one edit line; the text is read afterwards with FirstResponse.
  int PopEdit(QWidget* ARegion, const std::string& Msg, const std::string& ATitle,
              const std::string& InputHint, const std::string& InputValue);
  /// The first value entered in the last standard dialog; empty when none.
  std::string FirstResponse() const;
  /// A hint dialog with a rich-text body sized by its type; a ticked "Don't show again" adds
  /// 1024 to the result.
  int HintMain(QWidget* ARegion, const std::string& Msg, const std::string& ATitle,
               TMsgDlgButtons Buttons, TfHintType HintType, bool WithIgnore);
  /// A small non-modal hint under ARegion that closes by itself after 20 seconds; always 0.
  /// OnClose, when given, is called with the hint window as it closes.
  int HintPop(QWidget* ARegion, const std::string& Msg, TfHintType HintType, bool WithIgnore,
              void* HintPtr = nullptr, void (*OnClose)(TfStdDlg*) = nullptr);
  /// A toast of the plain text of AMsg; callers use 6000 ms.
  void Toast(const std::string& AMsg, int Duration);

  /// A timed label 3 pixels under ALinkedControl; a second one hides the first at once.
  void ShowTimerMsg(QWidget* ALinkedControl, const std::string& AMsg, int ADuration,
                    unsigned FontColor);
  void ClearTimerMsg(QObject* Sender);
  void ClearActiveTimer();
  /// The label of the timed message now shown, or nullptr.
  QWidget* TimerLabel() const;

  /// Shows PopDlg over the dimmed ARegion (centred on its owner without one) and runs a local
  /// loop until it has a result: -2 without a dialog; 3 when the region or the dialog is
  /// destroyed, the pop-up is cancelled or the application ends.
  int PopWithDim(QWidget* ARegion, QWidget* PopDlg, QWidget* PopFocusControl = nullptr);
  /// Ends the matching pop-up with 3 (both nil: every pop-up).
  void CancelPop(QWidget* ARegion, QWidget* PopDlg);
  void CancelPop();
  /// Ends every active pop-up of the region; true when there was one; false for nil.
  bool CancelPopsForRegion(QWidget* ARegion);
  bool IsDimActive() const;
  /// The first pop-up entry of the region, -1 when none.
  int FindDlg(QWidget* ARegion) const;
  int DlgCount() const;

  TfDimmer* MakeDim(QWidget* ARegionItem, QWidget* ABaseForm);
  TfDimmer* Dim(QWidget* ARegionItem, QWidget* ABaseForm, QWidget* APopFrm);
  TfDimmer* DimWithMsg(QWidget* ARegionItem, const std::string& AMsg, bool WithStateManagement);
  /// The newest dimmer made here, or nullptr.
  TfDimmer* GetDimmer() const;
  /// Ends the pop-up on ADimmer (nil: the newest), or closes a dimmer without one.
  void ClearDim(TfDimmer* ADimmer = nullptr);
  /// Where a rectangle of ARect's size stands centred in the newest dimmer (while a pop-up is
  /// active) or in the main form.
  QPoint GetCenterInDim(const QRect& ARect, bool AdjustHigher) const;

  /// Locks (Disabled) or unlocks the main menu of ARegion when it is a window.
  void SetOnHoldMenu(QWidget* ARegion, bool Disabled);
  /// Hides or shows the panel's direct children (and their actions) whose Tag is not 27.
  static void HideButtons(QWidget* ABtnPanel, bool IsHide);

  bool CancelDialog() const;
  /// True ends the running pop-up loops with the abort result.
  void SetCancelDialog(bool Value);
  /// The standard dialog of the current Msg, PopEdit, HintMain or HintPop call, or nullptr.
  TfStdDlg* DialogForm() const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};

/// The program's one instance.
TDlg& Dlg();

} // namespace orv::ui
