#include "app/window_start.h"

#include <atomic>

namespace orv {

// Set once by a static registration before main, read by main: an atomic, not a plain global.
static std::atomic<TWindowStart> GWindowStart{nullptr};

void RegisterWindowStart(TWindowStart Start) { GWindowStart = Start; }

TWindowStart RegisteredWindowStart() { return GWindowStart.load(); }

} // namespace orv
