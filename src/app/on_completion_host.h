#pragma once
// TOnCompletionHost: runs the On Completion steps of finished runs through the execution
// layer's sequencer, serving it the tab model, the controller's commands and the command-line
// results of this program.

#include "app/on_completion_standin.h"

#include <memory>

namespace orv {

class TManagePreferences;

/// Installs the sequencer as the On Completion handler of the runs. Idempotent.
void InstallOnCompletionHost(TManagePreferences& Preferences);

} // namespace orv
