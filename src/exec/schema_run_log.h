#pragma once
// The summary lines a finished schema comparison appends to its project's run log, written by
// the compare tab after a run and by the command line's run without a tab.

#include "project/project_types.h"

#include <string>
#include <vector>

namespace orv {

class TBaseProject;

/// The summary lines: with AsNoScript the empty line, the counts and "has nothing to script";
/// else the empty line and five summary lines.
std::vector<std::string> SchemaRunLogLines(bool AsNoScript, const TBaseProject& Project,
                                           const TResultTotals& Totals);

/// Opens the project's log (reusing a log already open; appending when the project appends or
/// ForceAppend asks), writes the summary lines and closes the log. False when the log could
/// not be opened or written; never throws.
bool BuildLog(bool AsNoScript, const TBaseProject& Project, const TResultTotals& Totals, bool ForceAppend = false);

/// What a schema comparison of Project leaves out although its options ask for it, as lines
/// for the run's console and log, said once a run ("Project "P": ..."): the grants of a
/// MySQL/MariaDB side, which the load does not read, under IgnorePermissions 0. Empty when the
/// comparison leaves nothing out that way.
std::vector<std::string> LeftOutOfTheComparison(const TBaseProject& Project);

} // namespace orv
