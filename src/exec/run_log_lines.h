#pragma once
// Writes the summary lines of a finished comparison to its project's run log.

#include <string>
#include <vector>

namespace orv {

class TBaseProject;

/// Opens the project's log (reusing one already open; appending when the project appends or
/// ForceAppend asks), writes Lines and closes the log after the last. False when the log could
/// not be opened or written; never throws: a log never stops the run it tells of.
bool WriteRunLogLines(const TBaseProject& Project, const std::vector<std::string>& Lines, bool ForceAppend);

} // namespace orv
