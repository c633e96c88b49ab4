/*
 * Sends a trigger through ExecuteAction, which tests suspension first, then asks the shared hook,
 * and emits Execute only when neither stops it.
 */
#include "ui/dialogs/dialog_services_action.h"

namespace orv::ui {

static TActionExecuteHook& ExecuteHook() {
  static TActionExecuteHook hook;
  return hook;
}

TActionExecuteHook SetActionExecuteHook(TActionExecuteHook Hook) {
  // A moved-from std::function holds an unspecified value, so the assignment below is needed even
  // when Hook is empty.
  TActionExecuteHook old = std::move(ExecuteHook());
  ExecuteHook() = std::move(Hook);
  return old;
}

TLarchAction::TLarchAction(const QString& Text, QObject* Parent) : QAction(Text, Parent) {
  connect(this, &QAction::triggered, this, [this] { ExecuteAction(); });
}

bool TLarchAction::ExecuteAction() {
  if (FSuspended)
    return false;
  // A copy: the hook may replace itself while it runs.
  if (const TActionExecuteHook hook = ExecuteHook(); hook && hook(this))
    return false;
  Q_EMIT Execute();
  return true;
}

} // namespace orv::ui
