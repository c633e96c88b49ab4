#pragma once
// The summary lines a finished data comparison appends to its project's run log: written by the
// data compare tab after a run and when nothing is left to script, and by the command line's
// run without a tab.

#include "project/project_types.h"

#include <string>
#include <vector>

namespace orv {

class TBaseProject;

/// The summary of a data comparison: the project, both databases, and the tables and rows of
/// each outcome; pluralised by each count.
std::vector<std::string> DataRunLogLines(const TBaseProject& Project, const TResultTotals& Totals);

/// What the tab knows when a data script is asked for but no row differs.
struct TNothingToScriptCounts {
  std::string Source;
  std::string Target;
  int64_t Tables = 0;
  int64_t Differences = 0;
};
std::vector<std::string> NothingToScriptLogLines(const TBaseProject& Project, const TNothingToScriptCounts& Counts);

/// The summary of a data comparison, written to the project's log (see WriteRunLogLines).
bool BuildDataCompareLog(const TBaseProject& Project, const TResultTotals& Totals, bool ForceAppend = false);

} // namespace orv
