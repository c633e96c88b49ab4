// The logs of the On Completion run: command-line lines, run-log lines, the script log after a
// step that executed a script, its error file, and the masking of passwords in what is sent.

#include "exec/on_completion.h"

#include "core/cmd_line_data.h"
#include "core/log_file.h"
#include "core/preferences.h"
#include "core/utility_helper.h"
#include "core/web_settings.h"
#include "model/connection.h"
#include "model/on_completion.h"
#include "platform/safe_file.h"
#include "project/base_project.h"
#include "project/options.h"
#include "project/project_list.h"
#include "project/schema_option_families.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <regex>

namespace orv {

namespace fs = std::filesystem;

namespace {

std::string Trim(std::string_view Text) { return std::string(Utility::Helper::TrimText(Text)); }

// Each line opens, appends to and closes the project's own file: two projects running at once
// never write into each other's log.
void AppendLines(const std::string& FileName, const std::vector<std::string>& Lines, bool Header = false) {
  if (FileName.empty() || Lines.empty())
    return;
  // Best effort: a log that cannot be written loses its lines (never half of one), not the run.
  TLogFile log;
  if (!log.Open(FileName, /*Append=*/true, /*NoHeader=*/!Header))
    return;
  for (size_t i = 0; i < Lines.size(); ++i)
    log.WriteLine(Lines[i], i + 1 == Lines.size());
}


std::vector<std::string> ErrorTexts(const std::string& Joined) {
  std::vector<std::string> texts;
  size_t start = 0;
  while (start <= Joined.size()) {
    const size_t end = Joined.find("\r\n", start);
    const std::string text = Joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!text.empty())
      texts.push_back(text);
    if (end == std::string::npos)
      break;
    start = end + 2;
  }
  return texts;
}

} // namespace

int LogScriptErrorsOption(const TBaseProject& Project) {
  TOptions* options = Project.Options();
  if (!options)
    return 0;
  if (Project.ProjectType() == TProjectType::ptDataCompare)
    return options->GetDataScriptOptions() ? options->GetDataScriptOptions()->LogScriptErrors : 0;
  return options->GetScriptOptions() ? options->GetScriptOptions()->LogScriptErrors : 0;
}

std::string MaskSecrets(const std::string& Text, const std::vector<std::string>& Secrets) {
  std::string out = Text;
  for (const auto& secret : Secrets) {
    if (secret.size() < 3)
      continue; // masking every "a" or "12" would destroy the log and reveal nothing
    for (size_t at = out.find(secret); at != std::string::npos; at = out.find(secret, at + 8))
      out.replace(at, secret.size(), "********");
  }
  static const std::regex assignment(R"(((?:password|passwd|pwd)\s*[=:]\s*)("[^"]*"|'[^']*'|[^\s;,]+))",
                                     std::regex::icase);
  return std::regex_replace(out, assignment, "$1********");
}

std::vector<std::string> TOnCHandler::Secrets(const TBaseProject& Project, const TOncTab* Tab) const {
  std::vector<std::string> secrets;
  if (const TProjectListItem* item = Tab ? Tab->PMItem : nullptr)
    for (const std::string* value : {&item->SourcePassword, &item->TargetPassword, &item->OverrideSrcPassword,
                                     &item->OverrideTgtPassword})
      if (!value->empty())
        secrets.push_back(*value);
  for (const TBaseConnection* connection : {Project.SourceConnection(), Project.TargetConnection()})
    if (connection && !connection->Password().empty())
      secrets.push_back(connection->Password());
  if (FPreferences && FPreferences->Email()) {
    const std::string smtp = FPreferences->Email()->GetPlainPassword();
    if (!smtp.empty())
      secrets.push_back(smtp);
  }
  return secrets;
}

void TOnCHandler::CliLogLine(const TBaseProject& Project, const std::string& Text, int Level) {
  CliLogLineTo(Trim(Project.LogFileName()), Text, Level);
}

void TOnCHandler::CliLogLineTo(const std::string& LogFile, const std::string& Text, int Level) {
  const TCmdLineData* cmd = FController.CurrentCmdLine();
  if (!cmd || !cmd->IsAutoLog || cmd->CmdLogLevel < Level)
    return;
  AppendLines(LogFile, {Now() + " CLI " + Text});
}

bool TOnCHandler::ShouldLog(const TBaseProject& Project, const TOncTab* Tab) const {
  if (!Tab || !Tab->PMItem)
    return false;
  const TOnCompletion* completion = Project.OnCompletion();
  return Tab->PMItem->DoDefaultLog || (completion && completion->Active && completion->ActiveLog);
}

void TOnCHandler::SimpleLog(const std::string& Text, const TBaseProject& Project, const TOncTab* Tab) {
  if (ShouldLog(Project, Tab))
    AppendLines(Trim(Project.LogFileName()), {Text});
}

void TOnCHandler::WriteErrorFile(const std::string& FileName, const TOncTab& Tab) {
  std::string content;
  for (const auto& text : ErrorTexts(Tab.OnCErrors))
    content += text + "\r\n";
  try {
    platform::WriteFileAtomic(FileName, content);
    FLastErrorFile = FileName;
  } catch (const std::exception&) {
    FLastErrorFile.clear();
  }
}

void TOnCHandler::LogExecScript(TBaseProject& Project, TOncTab& Tab, const TCompleteItem& Step) {
  Tab.OnCDoLog = false;
  const std::string log = Trim(Project.LogFileName());
  if (!ShouldLog(Project, &Tab) || log.empty())
    return;
  Tab.LogName = log;
  FController.RecordLogFile(log);
  // A script whose server went away did not complete: the line above this says where it stopped.
  std::vector<std::string> lines{(Tab.OnCScriptLost ? "Deployment Script stopped, its server gone, at "
                                                    : "Completed Deployment Script at ") +
                                 Now()};
  // Only the sync script step speaks for the selection: a custom script on a comparison with
  // nothing selected ran all the same, and its own errors belong in the log.
  const bool sync_step = Step.Action() == TCompAction::caExecuteSync;
  if (sync_step && Tab.Form && Tab.Form->Kind() == TProjectType::ptSchemaCompare &&
      Tab.Form->CurrentTotalSelected() == 0) {
    // A schema comparison counts its differences by kind; FNumDiff is a data comparison's count
    // and stays 0 here, which would call databases with differences equal.
    const TResultTotals totals = Project.GetCompareTotals();
    const int64_t differences = totals.FInSource + totals.FDifferent + totals.FInTarget;
    if (differences < 1)
      lines.push_back("Databases are equal or at least nothing is scriptable");
    else
      lines.push_back(fmt::format("No items were selected to script however there are {} {}", differences,
                                  Utility::Helper::Pluralize("difference", differences)));
    AppendLines(log, lines);
    return;
  }
  const int errors = Tab.OnCScriptErrors;
  if (errors == 0) {
    lines.push_back("No Errors occurred during deployment");
    AppendLines(log, lines);
    return;
  }
  lines.push_back(fmt::format("{} Error{} occurred during deployment", errors, errors == 1 ? "" : "s"));
  // The error file is a file of its own beside the log, named once and written once per log.
  const fs::path log_path(log);
  const std::string error_file = (log_path.parent_path() / (log_path.stem().string() + "_errors.txt")).string();
  bool error_file_written = false;
  auto refer_to_error_file = [&] {
    if (error_file_written)
      return;
    lines.push_back(fmt::format("See {} for script errors", error_file));
    WriteErrorFile(error_file, Tab);
    error_file_written = true;
  };
  if (LogScriptErrorsOption(Project) == 0) {
    lines.push_back("Logging Script Errors switched off (see project options/script)");
    if (errors < 10) {
      lines.push_back("Less than 10 errors and they are included the results below...");
      for (const auto& text : ErrorTexts(Tab.OnCErrors))
        lines.push_back(text);
    } else {
      refer_to_error_file();
    }
  }
  refer_to_error_file();
  if (errors > Step.ErrorThreshold)
    lines.push_back(fmt::format("Total Error count of {} exceeded {} threshold", errors, Step.ErrorThreshold));
  else
    lines.push_back("");
  AppendLines(log, lines);
}

} // namespace orv
