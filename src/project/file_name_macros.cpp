// The file-name macros of a project: GenerateFilename and the project's log file name.

#include "project/base_project.h"

#include "model/connection.h"

#include "core/preferences.h"
#include "core/utility_helper.h"

#include <fmt/format.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>

namespace orv {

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

static bool IsAllDots(const std::string& Text) {
  return !Text.empty() && Text.find_first_not_of('.') == std::string::npos;
}

/// A value from a name or a connection, made fit to stand inside one file name: no separator
/// survives, and a value of dots alone cannot name the folder above.
static std::string FileNamePart(const std::string& Value) {
  std::string part = MakeValidFileName(Value, /*AllowPath=*/false, /*RemoveDots=*/false);
  if (IsAllDots(part))
    part.assign(part.size(), '_');
  return part;
}

static char LowerAscii(char C) {
  return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

/// Whether Text holds Macro directly followed by a backslash, case ignored.
static bool HasFolderPair(const std::string& Text, char Macro) {
  for (size_t at = 0; at + 2 < Text.size(); ++at)
    if (Text[at] == '%' && LowerAscii(Text[at + 1]) == Macro && Text[at + 2] == '\\')
      return true;
  return false;
}

namespace {
/// What each macro stands for in one expansion, worked out before the text is scanned.
struct TMacroValues {
  std::string Project, Source, Target, Random;
  std::string ProjectFolder, ReportFolder, ScriptFolder, DocFolder;
  std::string Day, Month, Year, Hour, Minute, Second, Milli;
  bool HasProject = false;
};
} // namespace

/// The value of the macro of letter Letter (lower case), or nullptr when the letter is no macro
/// here and the text stays as it is.
static const std::string* MacroValue(const TMacroValues& V, char Letter) {
  switch (Letter) {
  case 'p':
    return V.HasProject ? &V.Project : nullptr;
  case 'a':
    return &V.Source;
  case 'b':
    return &V.Target;
  case '1':
    return &V.Random;
  case 'd':
    return &V.Day;
  case 'm':
    return &V.Month;
  case 'y':
    return &V.Year;
  case 'h':
    return &V.Hour;
  case 'n':
    return &V.Minute;
  case 's':
    return &V.Second;
  case 'z':
    return &V.Milli;
  default:
    return nullptr;
  }
}

static const std::string* FolderValue(const TMacroValues& V, char Letter) {
  switch (Letter) {
  case 'f':
    return &V.ProjectFolder;
  case 'r':
    return &V.ReportFolder;
  case 't':
    return &V.ScriptFolder;
  case 'o':
    return &V.DocFolder;
  default:
    return nullptr;
  }
}

/// One scan over Pattern: text that a macro inserts is never scanned again, so a name holding
/// "%d" stays a name. A folder macro followed by a backslash is replaced together with it, so
/// that the folder's own delimiter is the only one; when a pattern has such a pair, bare uses of
/// that folder macro stay as written.
static std::string ExpandMacros(const std::string& Pattern, const TMacroValues& V) {
  std::string out;
  for (size_t at = 0; at < Pattern.size(); ++at) {
    if (Pattern[at] != '%' || at + 1 == Pattern.size()) {
      out += Pattern[at];
      continue;
    }
    const char letter = LowerAscii(Pattern[at + 1]);
    if (const std::string* folder = FolderValue(V, letter)) {
      const bool paired = at + 2 < Pattern.size() && Pattern[at + 2] == '\\';
      if (paired || !HasFolderPair(Pattern, letter)) {
        out += *folder;
        at += paired ? 2 : 1;
        continue;
      }
    } else if (const std::string* value = MacroValue(V, letter)) {
      out += *value;
      ++at;
      continue;
    }
    out += Pattern[at];
  }
  return out;
}

std::string TBaseProject::GenerateFilename(const std::string& Value, const TCompleteItem* ACompItem,
                                           bool BlankSchemaInfo, bool NoFileStrip) const {
  (void)BlankSchemaInfo;
  (void)NoFileStrip;
  if (!FPreferences || !FPreferences->LarchFolders())
    throw std::runtime_error(
        "For OnCompletion and File naming you need preferences in the project");
  if (Value.empty())
    return "SQLLarchLog_";
  const TLarchFolders& folders = *FPreferences->LarchFolders();
  TMacroValues v;
  v.HasProject = !FFilename.empty();
  v.Project = FileNamePart(FProjectName);
  v.Source = FileNamePart(ServerAndDatabaseMacro(FSourceConnection.get()));
  v.Target = FileNamePart(ServerAndDatabaseMacro(TargetConnection()));
  v.Random = FileNamePart(ACompItem ? std::to_string(ACompItem->RandomNum()) : FLogRandom);
  v.ProjectFolder = WithDelimiter(folders.ProjectFolder);
  v.ReportFolder = WithDelimiter(folders.ReportFolder);
  v.ScriptFolder = WithDelimiter(folders.ScriptFolder);
  v.DocFolder = WithDelimiter(FPreferences->Suggested().MyDocFolder);

  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&secs, &local);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  v.Day = fmt::format("{:02}", local.tm_mday);
  v.Month = fmt::format("{:02}", local.tm_mon + 1);
  v.Year = fmt::format("{:04}", local.tm_year + 1900);
  v.Hour = fmt::format("{:02}", local.tm_hour);
  v.Minute = fmt::format("{:02}", local.tm_min);
  v.Second = fmt::format("{:02}", local.tm_sec);
  v.Milli = fmt::format("{:03}", millis);
  return ExpandMacros(Value, v);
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
