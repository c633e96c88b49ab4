#pragma once
// The kinds, buttons and size classes of the program's own message dialogs, and the modal
// result that any form shown as a pop-up carries (no Qt here: every view includes it).

#include <cstdint>
#include <initializer_list>

class QWidget;

namespace orv::ui {

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

/// The buttons, in the order a dialog lays them out from left to right.
enum TMsgDlgBtn {
  mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,
  mbClose
};
inline constexpr int kMsgDlgBtnCount = 12;

/// A set of buttons: bit b for button b.
class TMsgDlgButtons {
public:
  constexpr TMsgDlgButtons() = default;
  constexpr TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> Buttons) {
    for (TMsgDlgBtn b : Buttons)
      FBits |= 1u << b;
  }
  constexpr bool Has(TMsgDlgBtn B) const { return (FBits >> B) & 1u; }
  constexpr int Count() const { return __builtin_popcount(FBits); }
  constexpr bool operator==(const TMsgDlgButtons&) const = default;

private:
  uint32_t FBits = 0;
};

/// The size class of a dialog: small and medium dialogs grow to fit their text.
enum TfHintType { htSmall, htMedium, htSemiLarge, htLarge };

/// Modal results as the dialogs give them.
enum TModalResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
  mrClose = 8, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14
};
/// Added to a hint dialog's result when "Don't show again" was ticked.
inline constexpr int kIgnoreFlag = 1024;

/// The modal result of a form shown as a pop-up: its property "ModalResult", 0 when unset.
int ModalResult(const QWidget* Form);
void SetModalResult(QWidget* Form, int Value);

} // namespace orv::ui
