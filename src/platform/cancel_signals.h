#pragma once
// SIGINT, SIGTERM and SIGHUP as a cancel of the run: the first one is recorded and reported to
// a watcher, a second one ends the process at once.

#include <functional>

namespace orv::platform {

/// Installs the handlers. OnCancel runs once, on a thread of its own, after the first signal;
/// it must only post work to the run (never block). Installing again replaces OnCancel.
void InstallCancelSignals(std::function<void(int /*Signal*/)> OnCancel);

/// The first cancelling signal received, or 0.
int CancelSignal();

/// Forgets a received signal (tests).
void ResetCancelSignal();

/// The process status of a run ended by Signal, as shells report it: 128 + Signal.
int CancelledExitStatus(int Signal);

} // namespace orv::platform
