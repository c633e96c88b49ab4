#pragma once
// Helpers of the window tests: running the event loop for a while or until a condition holds.

#include <functional>

namespace orv::ui::test {

/// Processes events until Done holds or TimeoutMs passed; Done's last value.
bool ProcessEventsUntil(const std::function<bool()>& Done, int TimeoutMs = 5000);
/// Processes the events that are due now, posted ones and deferred deletes included.
void ProcessEventsNow();

} // namespace orv::ui::test
