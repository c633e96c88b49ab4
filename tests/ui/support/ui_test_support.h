#pragma once
// Helpers of the window tests: running the event loop for a while or until a condition holds.

#include <functional>
#include <string>

class QFont;

namespace orv::ui::test {

/// Processes events until Done holds or TimeoutMs passed; Done's last value.
bool ProcessEventsUntil(const std::function<bool()>& Done, int TimeoutMs = 5000);
/// Processes the events that are due now, posted ones and deferred deletes included.
void ProcessEventsNow();

/// Why the font of an editor that counts columns is not the one it owes for the family Asked
/// at Points, or "" when it is. The editor owes Asked where this machine resolves it to a
/// fixed-pitch font, else the system's fixed font (and that is fixed-pitch wherever the
/// machine has one); the size is Points either way. What a family resolves to is the
/// machine's: a test states the rule, never one machine's answer.
std::string ColumnFontFault(const QFont& Font, const std::string& Asked, int Points);

} // namespace orv::ui::test
