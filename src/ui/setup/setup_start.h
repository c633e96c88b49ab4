#pragma once
// orvsetup's start: the console switches, else the wizard, after the check that a display
// answers. The program runs it with its own surroundings; tests run the same start with theirs.

#include "installer/master_config.h"

#include <functional>

namespace orv::ui::setup {

class TfNewMain;

/// The whole program: 0 or the console modes' exit code; 2 when no window can open here (said
/// on standard error with the usage). Context names the installer's own file (its payloads)
/// and where it installs; Qt itself reads the process's environment.
int SetupMain(int& Argc, char** Argv, const installer::TSetupContext& Context);

/// Called with the wizard once the start has shown it, before its event loop runs; nullptr
/// takes the hook away.
void SetSetupWizardShownHook(std::function<void(TfNewMain&)> Hook);

} // namespace orv::ui::setup
