#pragma once
// TFindDialogPort: what a control of this folder asks of the find and replace dialog, which
// lives a layer above (ui/dialogs) and implements it. The control's host hands the control a
// maker of the dialog, so the control never names the dialog itself.

#include <functional>
#include <memory>

namespace orv::ui {

class TSearchTarget;

class TFindDialogPort {
public:
  virtual ~TFindDialogPort() = default;
  /// Shows the dialog over its search target.
  virtual void ShowFind() = 0;
  /// Searches again with the dialog's text and options.
  virtual void RepeatFind() = 0;
  /// Whether the dialog holds a text to find.
  virtual bool HasFindText() const = 0;
  virtual void ClearFindText() = 0;
};

/// Makes the find dialog of a control over Target; the control owns it.
using TFindDialogMaker = std::function<std::unique_ptr<TFindDialogPort>(TSearchTarget& Target)>;

} // namespace orv::ui
