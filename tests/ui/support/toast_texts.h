#pragma once
// The toasts a window test saw: their texts, and closing them between tests.

#include <string>
#include <vector>

namespace orv::test {

/// The texts of the toasts now shown, oldest first.
std::vector<std::string> VisibleToastTexts();
/// Closes every toast and lets the closes happen.
void CloseAllToasts();

} // namespace orv::test
