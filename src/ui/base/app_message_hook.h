#pragma once
// The application's message hook: one event filter on the application that hands every event
// to the installed handler, and the stack of handlers that pop-ups push while they are open.
// Only the top handler receives events; a handler lower down is reached again once every
// handler above it is gone.

class QEvent;
class QObject;

namespace orv::ui {

/// One handler of the application's events, before they reach their receiver.
class TAppMessageHandler {
public:
  virtual ~TAppMessageHandler() = default;
  /// True when the event is handled: it then goes no further.
  virtual bool AppMessage(QObject* Target, QEvent* Event) = 0;
};

/// Installs the filter on the running application (once; main thread, QApplication made).
void InstallAppMessageFilter();
/// The handler that receives the events now; nullptr when none.
TAppMessageHandler* InstalledAppMessageHook();
/// Installs Handler directly, as a handler that wraps the one it replaced does; the stack is
/// rebased on it when a pop-up pushes next.
void InstallAppMessageHook(TAppMessageHandler* Handler);
/// Empties the stack and makes Handler its base and the installed handler.
void SetBaseAppMessageHook(TAppMessageHandler* Handler);
/// Pushes Handler and installs it. When only the base is on the stack and another handler has
/// been installed over it meanwhile, the stack is first rebased on that one.
void AddAppMessageHook(TAppMessageHandler* Handler);
/// Takes Handler off the stack (not the base; nothing when it is not there); when it was the
/// top, the new top is installed.
void RemoveAppMessageHook(TAppMessageHandler* Handler);
/// How many handlers the stack holds, the base included.
int AppMessageHookCount();

} // namespace orv::ui
