#pragma once
// TLarchAction: the action class of the program's forms. Its Execute signal runs through one
// process-wide execute hook (the hints stop an action there) and not at all while the dimmer of
// a pop-up suspends the form's actions.

#include <QtGui/QAction>

#include <functional>

namespace orv::ui {

/// Returns true when it handled the action: the action then does not run.
using TActionExecuteHook = std::function<bool(QAction* Action)>;
/// Installs Hook (an empty one removes it) and returns the one it replaced.
TActionExecuteHook SetActionExecuteHook(TActionExecuteHook Hook);

class TLarchAction : public QAction {
  Q_OBJECT
public:
  explicit TLarchAction(const QString& Text, QObject* Parent = nullptr);

  /// While suspended, triggering does nothing.
  bool Suspended() const { return FSuspended; }
  void SetSuspended(bool Value) { FSuspended = Value; }
  /// Runs the action as a trigger does; false when it did not run (suspended, or stopped by the
  /// execute hook).
  bool ExecuteAction();

Q_SIGNALS:
  void Execute();

private:
  bool FSuspended = false;
};

} // namespace orv::ui
