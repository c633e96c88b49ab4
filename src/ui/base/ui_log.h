#pragma once
// The window's log lines: into the process log when one is open, else to the error output.

#include <string>

namespace orv::ui {

void LogUiMessage(const std::string& Text);

} // namespace orv::ui
