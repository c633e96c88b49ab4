#include "app/window_start.h"

#include <atomic>

namespace orv {

// Set once by a static registration before main, read by main: an atomic, not a plain global.
static std::atomic<TWindowStart> GWindowStart{nullptr};
static std::atomic<TWindowProbe> GWindowProbe{nullptr};

void RegisterWindowStart(TWindowStart Start, TWindowProbe Probe) {
  GWindowProbe = Probe;
  GWindowStart = Start;
}

TWindowStart RegisteredWindowStart() { return GWindowStart.load(); }

TWindowProbe RegisteredWindowProbe() { return GWindowProbe.load(); }

} // namespace orv
