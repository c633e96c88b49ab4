#pragma once
// What the window installs for the script views while it lives: the desktop's run platform
// (the sleep inhibitor and the beep), and the runner forms that the completion actions' script
// steps load, save and name scripts with, on the tab manager's base panel.

class QWidget;

namespace orv {
class TTabManager;
}

namespace orv::ui {

void InstallScriptViews(TTabManager& Tabs, QWidget* BasePanel);
/// Puts the headless runners and the no-op platform back, and frees the runner forms.
void UninstallScriptViews();

} // namespace orv::ui
