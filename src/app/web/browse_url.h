#pragma once
// Opening an address in the user's browser.

#include <string>

namespace orv::TWebForWin {

/// Starts xdg-open with URL as its one argument (never through a shell). 0 when it started,
/// else the error number of the failed start.
int BrowseURL(const std::string& URL);

} // namespace orv::TWebForWin
