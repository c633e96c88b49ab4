#include "exec/data_run_log.h"

#include "core/diagnostics.h"
#include "exec/run_log_lines.h"
#include "model/connection.h"
#include "project/base_project.h"

#include <fmt/format.h>

namespace orv {

namespace {

const char* TablesVerb(int64_t Count) { return Count == 1 ? " has" : "s have"; }
const char* PluralS(int64_t Count) { return Count == 1 ? "" : "s"; }

std::string OutcomeLine(int64_t Tables, int64_t Rows, const char* What) {
  return fmt::format("{} Table{} {} {} row{}", Tables, TablesVerb(Tables), Rows, What, PluralS(Rows));
}

std::string EqualRowsLine(const TResultTotals& Totals, int64_t TableCount) {
  if (Totals.FSame == 0)
    return "No tables have equal rows or one or more tables are empty";
  if (Totals.FNumSame == 0 && TableCount == 1)
    return fmt::format("One table has {} row{} that are equal", Totals.FSame, PluralS(Totals.FSame));
  if (Totals.FNumSame == 0)
    return fmt::format("One or more tables combined have {} row{} that are equal", Totals.FSame,
                       PluralS(Totals.FSame));
  return fmt::format("{} table{} the same and combined {} row{} equal", Totals.FNumSame,
                     Totals.FNumSame == 1 ? " is" : "s are", Totals.FSame, Totals.FSame == 1 ? " is" : "s are");
}

std::string ConnectionName(const TBaseConnection* Connection) {
  return Connection ? Connection->DisplayName() : std::string();
}

} // namespace

std::vector<std::string> DataRunLogLines(const TBaseProject& Project, const TResultTotals& Totals) {
  // A table with rows of several outcomes counts once for each.
  const int64_t tables = Totals.FNumInSource + Totals.FNumDiff + Totals.FNumInTarget + Totals.FNumSame;
  std::vector<std::string> lines = {
      "",
      fmt::format("Data Compare Project: {} ", Project.ProjectName()),
      fmt::format("Source: {}, Target: {} ", ConnectionName(Project.SourceConnection()),
                  ConnectionName(Project.TargetConnection())),
      "",
      "Data Compare Results ",
      fmt::format("{} Table{} a combined total of {} difference{}", tables, TablesVerb(tables),
                  Totals.FTotalTotal, PluralS(Totals.FTotalTotal)),
      OutcomeLine(Totals.FNumInSource, Totals.FInSource, "In Source only"),
      OutcomeLine(Totals.FNumDiff, Totals.FDifferent, "Different"),
      OutcomeLine(Totals.FNumInTarget, Totals.FInTarget, "In Target only"),
      EqualRowsLine(Totals, tables),
  };
  // Tables that failed are said after the summary, so that a log whose counts read as "no
  // differences" never hides a table that was not compared at all.
  if (Totals.FNumNotCompared > 0)
    lines.push_back(fmt::format("{} Table{} could not be compared", Totals.FNumNotCompared,
                                PluralS(Totals.FNumNotCompared)));
  return lines;
}

std::vector<std::string> NothingToScriptLogLines(const TBaseProject& Project, const TNothingToScriptCounts& Counts) {
  return {
      "",
      fmt::format("Data Compare Project: {} ", Project.ProjectName()),
      fmt::format("Source: {}, Target: {} ", Counts.Source, Counts.Target),
      "Data Compare Complete with...",
      fmt::format("{} Table{} a total of {} differences", Counts.Tables, TablesVerb(Counts.Tables),
                  Counts.Differences),
      fmt::format("Data Compare Project: {} has nothing to script", Project.ProjectName()),
  };
}

bool BuildDataCompareLog(const TBaseProject& Project, const TResultTotals& Totals, bool ForceAppend) {
  try {
    return WriteRunLogLines(Project, DataRunLogLines(Project, Totals), ForceAppend);
  } catch (const std::exception&) {
    // The lines could not be made (a connection that cannot name itself): the log is left as
    // it was and the answer says it failed, with the reason recorded.
    AddCaughtDiagnostic("log", "The data comparison log could not be written");
    return false;
  }
}

} // namespace orv
