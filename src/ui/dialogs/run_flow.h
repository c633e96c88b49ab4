#pragma once
// The progress of a tab's run: the text in the tab's dimmer, on the project list entry and in
// the project manager.

#include "loader/control_types.h"

#include <cstdint>
#include <string>

namespace orv {
class TProjectListItem;
class TTabManager;
} // namespace orv

namespace orv::ui {

class TfDimmer;

/// Shows Msg of a run's flow (start, progress, done or fail; other statuses show nothing) in
/// Dimmer, on Entry (nil: none) with its position, and in the project manager.
void ShowRunFlow(TTabManager& Tabs, TProjectListItem* Entry, TfDimmer& Dimmer, const std::string& Msg,
                 TStatusResult Status, int64_t CurPos, int64_t TotalCount);

} // namespace orv::ui
