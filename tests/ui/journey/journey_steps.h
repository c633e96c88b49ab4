#pragma once
// The steps of the journeys, each on the real window as the user walks it: widgets found by
// name, text typed with key clicks, buttons clicked. Each step ends with AfterStep (the checks
// and the picture, journey_checks.h) under the step's name.

#include <string>

namespace orv::ui {
class TfMaster7;
}

namespace orv::ui::journey {

/// The start has ended: the tabs are there and the loading caption has gone.
bool WindowStarted(TfMaster7& Window);
/// First start, the projects typed into the editor and run (when the test servers are there),
/// the preferences, About and Feedback.
void WalkNewUsersPath(TfMaster7& Window);
/// Closes the window as the user would, answering whatever it asks on the way.
void CloseWindow(TfMaster7& Window);

} // namespace orv::ui::journey
