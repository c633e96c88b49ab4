// Compiled into orvmain itself: registers the desktop window as the start of a run without
// projects, before main runs.

#include "app/window_start.h"
#include "ui/shell/window_start.h"

namespace {

const bool GWindowStartRegistered = (orv::RegisterWindowStart(&orv::ui::RunDesktopWindow), true);

} // namespace
