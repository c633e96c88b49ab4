// The file-name macros of a project: GenerateFilename and the project's log file name.

#include "project/base_project.h"

#include "model/connection.h"

#include "core/preferences.h"
#include "core/text_compare.h"
#include "core/utility_helper.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace orv {

/// Every occurrence of What in Text, ASCII case ignored, replaced by With.
static std::string ReplaceAllText(const std::string& Text, const std::string& What,
                                  const std::string& With) {
  if (What.empty())
    return Text;
  const std::string lower_text = LowerCaseAscii(Text);
  const std::string lower_what = LowerCaseAscii(What);
  std::string out;
  size_t from = 0;
  for (size_t at = lower_text.find(lower_what); at != std::string::npos;
       at = lower_text.find(lower_what, from)) {
    out.append(Text, from, at - from);
    out += With;
    from = at + What.size();
  }
  out.append(Text, from, std::string::npos);
  return out;
}

static std::string ServerAndDatabaseMacro(const TBaseConnection* Connection) {
  std::string text;
  if (Connection) {
    text = std::string(Utility::Helper::TrimText(Connection->ServerName()));
    std::string database(Utility::Helper::TrimText(Connection->Database()));
    if (!Connection->Database().empty())
      text += "_" + database;
  }
  return text.empty() ? "NoServer_NoDB" : text;
}

static std::string WithDelimiter(std::string Folder) {
  if (!Folder.empty() && Folder.back() != '/')
    Folder += '/';
  return Folder;
}

/// A folder macro followed by a backslash is replaced together with it, so that the folder's
/// own delimiter is the only one; otherwise every bare macro is replaced.
static std::string ReplaceFolderMacro(const std::string& Text, const std::string& Macro,
                                      const std::string& Folder) {
  const std::string folder = WithDelimiter(Folder);
  const std::string pair = Macro + "\\";
  if (ContainsText(Text, pair))
    return ReplaceAllText(Text, pair, folder);
  return ReplaceAllText(Text, Macro, folder);
}

std::string TBaseProject::GenerateFilename(const std::string& Value, const TCompleteItem* ACompItem,
                                           bool BlankSchemaInfo, bool NoFileStrip) const {
  (void)BlankSchemaInfo;
  (void)NoFileStrip;
  std::string result;
  if (Value.empty()) {
    result = "SQLLarchLog_";
  } else {
    result = Value;
    if (!FFilename.empty())
      result = ReplaceAllText(result, "%p", FProjectName);
    if (ContainsText(result, "%a"))
      result = ReplaceAllText(result, "%a", ServerAndDatabaseMacro(FSourceConnection.get()));
    if (ContainsText(result, "%b"))
      result = ReplaceAllText(result, "%b", ServerAndDatabaseMacro(TargetConnection()));
  }
  if (!FPreferences || !FPreferences->LarchFolders())
    throw std::runtime_error(
        "For OnCompletion and File naming you need preferences in the project");
  const TLarchFolders& folders = *FPreferences->LarchFolders();
  result = ReplaceFolderMacro(result, "%f", folders.ProjectFolder);
  result = ReplaceFolderMacro(result, "%r", folders.ReportFolder);
  result = ReplaceFolderMacro(result, "%t", folders.ScriptFolder);
  result = ReplaceFolderMacro(result, "%o", FPreferences->Suggested().MyDocFolder);
  result =
      ReplaceAllText(result, "%1", ACompItem ? std::to_string(ACompItem->RandomNum()) : FLogRandom);

  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  result = ReplaceAllText(result, "%d", fmt::format("{:02}", local.tm_mday));
  result = ReplaceAllText(result, "%m", fmt::format("{:02}", local.tm_mon + 1));
  result = ReplaceAllText(result, "%y", fmt::format("{:04}", local.tm_year + 1900));
  result = ReplaceAllText(result, "%h", fmt::format("{:02}", local.tm_hour));
  result = ReplaceAllText(result, "%n", fmt::format("{:02}", local.tm_min));
  result = ReplaceAllText(result, "%s", fmt::format("{:02}", local.tm_sec));
  result = ReplaceAllText(result, "%z", fmt::format("{:03}", millis));
  return result;
}

std::string TBaseProject::GetLogFileName() const {
  // The bare name is fixed on first use, so that one run writes one log.
  if (FLogFileName.empty()) {
    if (FOnCompletion && !FOnCompletion->LogFileName.empty())
      FLogFileName = FOnCompletion->ActualLogFilename();
    else
      FLogFileName = MakeValidFileName("SQLLarchLog_" + FProjectName, /*AllowPath=*/false,
                                       /*RemoveDots=*/false);
  }
  std::string script, report;
  if (FPreferences && FPreferences->LarchFolders()) {
    script = FPreferences->LarchFolders()->ScriptFolder;
    report = FPreferences->LarchFolders()->ReportFolder;
  }
  std::string name = Utility::Helper::BuildFilePath(FLogFileName, script, report);
  if (!std::filesystem::path(name).has_extension())
    name += ".log";
  return name;
}

} // namespace orv
