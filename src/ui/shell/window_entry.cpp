// Compiled into orvmain itself: registers the desktop window as the start of a run without
// projects, and the browser tab of report and help tabs when the program has it, before main
// runs. Registering makes no Qt object: the paths without a window stay free of them.

#include "app/window_start.h"
#include "ui/shell/window_start.h"
#include "ui/start/qt_platform_check.h"

#ifdef ORV_HAVE_BROWSER_TAB
#include "ui/shell/browser/browser_tab_form.h"
#endif

namespace {

const bool GWindowStartRegistered =
    (orv::RegisterWindowStart(&orv::ui::RunDesktopWindow, &orv::ui::WindowPlatformProblem), true);
#ifdef ORV_HAVE_BROWSER_TAB
const bool GBrowserTabsRegistered = (orv::ui::RegisterBrowserTabSupport(), true);
#endif

} // namespace
