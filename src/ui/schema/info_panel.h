#pragma once
// The schema compare tab's information panel without a display: the hints of the two side
// icons by connection kind, the filter note and the panel's height.

#include "model/connection.h"
#include "model/filter_list.h"

#include <string>

namespace orv {

/// "SQL Server Source", "Snapshot Target", ...: the hint of a side's icon.
std::string SideIconHint(TConnectType Kind, bool Target);

/// The filter note: empty (no note) unless the filter has rows and either hid some results or
/// only changes the selection; "Everything has been filtered out" when it hid them all.
std::string FilterNoteText(bool FilterHasRows, int TotalFiltered, int Total, TFilterAction Action);

/// The panel's height: 55 while the direction is switched, else 40 while the On Completion
/// note shows, else 28.
int InfoPanelHeight(bool Switched, bool OnCompletion);

} // namespace orv
