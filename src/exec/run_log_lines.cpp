#include "exec/run_log_lines.h"

#include "core/diagnostics.h"
#include "core/log_file.h"
#include "project/base_project.h"

namespace orv {

bool WriteRunLogLines(const TBaseProject& Project, const std::vector<std::string>& Lines, bool ForceAppend) {
  try {
    const std::string file = Project.LogFileName();
    if (file.empty() || !OpenLog(file, ForceAppend || Project.IsAppendLog(), false))
      return false;
    bool ok = true;
    for (size_t i = 0; i < Lines.size(); ++i)
      ok = WriteLogLine(Lines[i], i + 1 == Lines.size()) && ok;
    return ok;
  } catch (const std::exception&) {
    // The lines cannot be made or written: the log is closed, the answer says it failed, and
    // the reason is recorded.
    AddCaughtDiagnostic("log", "The comparison log could not be written");
    WriteLogLine("", true);
    return false;
  }
}

} // namespace orv
