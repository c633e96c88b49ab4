#pragma once
// TOnCompletionHost: runs the On Completion steps of finished runs through the execution
// layer's sequencer, serving it the tab model, the controller's commands and the command-line
// results of this program.

#include "app/on_completion_standin.h"

#include <functional>
#include <memory>

namespace orv {

class TBaseProject;
class TManagePreferences;
class TStdDataDisplay;
struct TOncTab;

/// Makes the runner a script step of the completion actions works with. The window gives one
/// that shows the runner; without one (nil) the steps use a runner without a display.
using TOncScriptTabMaker = std::function<TStdDataDisplay&(TOncTab& Parent, TBaseProject& Project)>;
void SetOnCompletionScriptTabs(TOncScriptTabMaker Maker);

/// Installs the sequencer as the On Completion handler of the runs. Idempotent.
void InstallOnCompletionHost(TManagePreferences& Preferences);

} // namespace orv
