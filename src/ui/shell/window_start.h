#pragma once
// The start of the desktop window, for orvmain without projects.

namespace orv {
struct TWindowStartArgs;
}

namespace orv::ui {

/// Makes the application, registers the theme, loads the colour list of the project folder,
/// opens the main window on the hook stack, answers later starts (raise, monitor) and runs the
/// event loop until the window closes. The process's exit status.
int RunDesktopWindow(TWindowStartArgs& Args);

} // namespace orv::ui
