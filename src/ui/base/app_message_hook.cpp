#include "ui/base/app_message_hook.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <algorithm>
#include <vector>

namespace orv::ui {

namespace {

// The main thread's hook state: the window's one stack, touched by the main thread only.
struct THookState {
  std::vector<TAppMessageHandler*> Stack;
  TAppMessageHandler* Installed = nullptr;
  QPointer<QObject> Filter;
};

THookState& HookState() {
  static THookState state;
  return state;
}

class TAppMessageFilter : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    TAppMessageHandler* handler = HookState().Installed;
    return handler && handler->AppMessage(Watched, Event);
  }
};

} // namespace

void InstallAppMessageFilter() {
  QCoreApplication* app = QCoreApplication::instance();
  THookState& state = HookState();
  if (!app || state.Filter)
    return;
  // Owned by the application, and gone with it.
  state.Filter = new TAppMessageFilter(app);
  app->installEventFilter(state.Filter);
}

TAppMessageHandler* InstalledAppMessageHook() { return HookState().Installed; }

void InstallAppMessageHook(TAppMessageHandler* Handler) { HookState().Installed = Handler; }

void SetBaseAppMessageHook(TAppMessageHandler* Handler) {
  THookState& state = HookState();
  state.Stack.clear();
  state.Stack.push_back(Handler);
  state.Installed = Handler;
}

void AddAppMessageHook(TAppMessageHandler* Handler) {
  THookState& state = HookState();
  if (state.Stack.size() <= 1 && (state.Stack.empty() || state.Installed != state.Stack.front()))
    SetBaseAppMessageHook(state.Installed);
  state.Stack.push_back(Handler);
  state.Installed = Handler;
}

void RemoveAppMessageHook(TAppMessageHandler* Handler) {
  THookState& state = HookState();
  auto found = std::find(state.Stack.begin(), state.Stack.end(), Handler);
  if (found == state.Stack.end() || found == state.Stack.begin())
    return;
  const bool was_top = found + 1 == state.Stack.end();
  state.Stack.erase(found);
  if (was_top)
    state.Installed = state.Stack.back();
}

int AppMessageHookCount() { return static_cast<int>(HookState().Stack.size()); }

} // namespace orv::ui
