#pragma once
// The theme registration of the program's start: the process-wide theme manager with the
// theme lists of the editors, the compare panel and the tab bars, and the icon colours.

namespace orv::ui {

/// Creates the manager (unless it exists) and registers the styled classes and the lists.
/// Main thread, after the QApplication. A second call does nothing.
void LarchThemeRegister();
/// Frees the manager; before the QApplication ends.
void LarchThemeUnregister();

} // namespace orv::ui
