#pragma once
// The start of the desktop window, for orvmain without projects.

#include <functional>

namespace orv {
struct TWindowStartArgs;
}

namespace orv::ui {

class TfMainWindow;

/// Called with the main window once it is shown, before the event loop runs (a test that runs
/// orvmain's start in its own process walks the window from there); nil for none.
void SetWindowShownHook(std::function<void(TfMainWindow&)> Hook);

/// Makes the application, registers the theme, loads the colour list of the project folder,
/// opens the main window on the hook stack, answers later starts (raise, monitor) and runs the
/// event loop until the window closes. The process's exit status.
int RunDesktopWindow(TWindowStartArgs& Args);

} // namespace orv::ui
