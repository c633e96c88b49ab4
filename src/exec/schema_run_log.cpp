#include "exec/schema_run_log.h"

#include "core/alert_list.h"
#include "core/diagnostics.h"
#include "exec/run_log_lines.h"
#include "model/connection.h"
#include "model/schema.h"
#include "project/base_options.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/schema_compare_project.h"

#include <fmt/format.h>

namespace orv {

std::vector<std::string> SchemaRunLogLines(bool AsNoScript, const TBaseProject& Project,
                                           const TResultTotals& Totals) {
  // The difference count is the real one also when nothing was checked for a script: a run
  // whose differences were left unscripted must not read as one without differences.
  const int64_t different = Totals.FTotalTotal - Totals.FSame;
  std::vector<std::string> lines{""};
  if (AsNoScript) {
    lines.push_back(fmt::format("Compare Complete: Located {} Objects, {} Different and {} Equal",
                                Totals.FTotalTotal, different, Totals.FSame));
    lines.push_back(fmt::format("Schema Compare Project: {} has nothing to script", Project.ProjectName()));
    return lines;
  }
  const TBaseConnection* source = Project.SourceConnection();
  const TBaseConnection* target = Project.TargetConnection();
  lines.push_back(fmt::format("Schema Compare Project: {} ", Project.ProjectName()));
  lines.push_back(fmt::format("Source: {}, Target: {} ", source ? source->DisplayName() : std::string(),
                              target ? target->DisplayName() : std::string()));
  lines.push_back(fmt::format("Compare Complete: Located {} Objects, {} Different and {} Equal",
                              Totals.FTotalTotal, different, Totals.FSame));
  lines.push_back(fmt::format("Not found in Source Total: {}  Different Total: {}  Not found in Target Total: {}",
                              Totals.FInSource, Totals.FDifferent, Totals.FInTarget));
  const auto* compare = dynamic_cast<const TSchemaCompareProject*>(&Project);
  const TSchema* source_schema = Project.SourceSchema();
  const TSchema* target_schema = compare ? compare->TargetSchema() : nullptr;
  lines.push_back(fmt::format("Total Source Alerts: {}  Total Target Alerts: {} ",
                              source_schema ? source_schema->SchemaAlerts().Count() : 0,
                              target_schema ? target_schema->SchemaAlerts().Count() : 0));
  return lines;
}

bool BuildLog(bool AsNoScript, const TBaseProject& Project, const TResultTotals& Totals, bool ForceAppend) {
  try {
    return WriteRunLogLines(Project, SchemaRunLogLines(AsNoScript, Project, Totals), ForceAppend);
  } catch (const std::exception&) {
    // The lines could not be made (a connection or schema that cannot answer): the log is left
    // as it was and the answer says it failed, with the reason recorded.
    AddCaughtDiagnostic("log", "The comparison log could not be written");
    return false;
  }
}

std::vector<std::string> LeftOutOfTheComparison(const TBaseProject& Project) {
  const auto* compare = dynamic_cast<const TSchemaCompareProject*>(&Project);
  if (!compare || Project.ProjectType() != TProjectType::ptSchemaCompare || !Project.Options())
    return {};
  const TBaseCompareOptions* options = Project.Options()->GetCompareOptions();
  const TSchema* source = compare->SourceSchema();
  const TSchema* target = compare->TargetSchema();
  const bool mysql = (source && source->GetSchemaType() == TLoadType::ltMySQL) ||
                     (target && target->GetSchemaType() == TLoadType::ltMySQL);
  if (!options || options->IgnorePermissions || !mysql)
    return {};
  return {fmt::format("Project \"{}\": MySQL/MariaDB grants are not read, so this comparison and its script leave "
                      "them out, although IgnorePermissions is 0",
                      Project.ProjectName())};
}

} // namespace orv
