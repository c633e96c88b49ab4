#include "app/cmd_line_runner.h"

#include "core/text_compare.h"

#include "compare/compare_engine.h"
#include "compare/compare_results.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "loader/server.h"
#include "model/connection.h"
#include "model/on_completion.h"
#include "project/base_project.h"
#include "project/schema_compare_project.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace orv {

std::string CmdLogTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  char text[64];
  // The locale's short date and long time.
  const size_t size = std::strftime(text, sizeof text, "%x %X", &local);
  return std::string(text, size);
}

static bool OnCompletionDue(const TBaseProject& Project) {
  const TOnCompletion* steps = Project.OnCompletion();
  return steps && steps->Active && steps->Count() > 0;
}

TCmdLineRunner::TCmdLineRunner(TCmdLineData& Data, TManagePreferences& Preferences)
    : FData(Data), FPreferences(Preferences) {}

std::vector<std::string> TCmdLineRunner::LogFiles() const {
  std::lock_guard lock(FLock);
  return FLogFiles;
}

bool TCmdLineRunner::HandleCmdLine() {
  if (!FData.HasCmdLine)
    return true;
  if (FData.ProjectListIsGroup) {
    // Each name of a group runs at once on a thread of its own; the waits end when all did.
    std::vector<std::jthread> runs;
    for (const std::string& name : FData.ProjectList)
      runs.emplace_back([this, name] { RunProjectFile(name); });
  } else {
    for (const std::string& name : FData.ProjectList)
      RunProjectFile(name);
  }
  for (const std::string& name : FData.FileList)
    RunProjectFile(name);
  WriteExitStatus();
  FData.HasCmdLine = false;
  return true;
}

void TCmdLineRunner::RunProjectFile(const std::string& Name) {
  // A group's runs are threads of their own: nothing a run throws may end the program.
  try {
    RunProjectFileUnguarded(Name);
  } catch (const std::exception& e) {
    UpdateCmdLineExitCode(kExitCannotProcess, Name, /*AllowSoftReset=*/false);
    if (OnError)
      OnError("Cannot process project file " + Name + ": " + e.what());
  }
}

void TCmdLineRunner::RunProjectFileUnguarded(const std::string& Name) {
  fs::path path = TrimmedText(Name);
  if (!path.has_extension())
    path += kProjectFileExt;
  if (!path.has_parent_path())
    path = fs::path(FPreferences.Preferences()->LarchFolders()->ProjectFolder) / path;
  const std::string file = path.string();
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    UpdateCmdLineExitCode(kExitFileNotFound, file, /*AllowSoftReset=*/false);
    FileError(fs::path(path).replace_extension(".log").string(), "Cannot find project file " + file);
    return;
  }
  std::unique_ptr<TBaseProject> project;
  TPreferences* prefs = FPreferences.Preferences();
  TItemStatus status =
      TBaseProject::CreateAndLoadProject(file, TProjectType::ptSchemaCompare, project, prefs);
  // The caller's type chooses the class: a file of another type is read again as its own.
  if (status == TItemStatus::psNone && project &&
      project->ProjectType() != TProjectType::ptSchemaCompare) {
    const TProjectType type = project->ProjectType();
    project.reset();
    status = TBaseProject::CreateAndLoadProject(file, type, project, prefs);
  }
  if (status != TItemStatus::psNone || !project) {
    UpdateCmdLineExitCode(kExitCannotProcess, file, /*AllowSoftReset=*/false);
    std::string text = "Cannot process project file " + file;
    if (project && !project->ProcessError().empty())
      text += ": " + project->ProcessError();
    FileError(fs::path(path).replace_extension(".log").string(), text);
    return;
  }
  project->RunAsCmdLine = true;
  if (OnRunState)
    OnRunState(file, /*Started=*/true);
  int32_t code = kExitCannotProcess;
  try {
    code = RunProject(*project);
  } catch (const std::exception& e) {
    RunFailed(*project, e.what());
  }
  UpdateCmdLineExitCode(code, project->FullFileName(), /*AllowSoftReset=*/false);
  if (OnRunState)
    OnRunState(file, /*Started=*/false);
}

int32_t TCmdLineRunner::RunProject(TBaseProject& Project) {
  if (FData.IsAutoLog)
    RecordLogFile(Project.LogFileName());
  ApplyPasswords(Project);
  switch (Project.ProjectType()) {
  case TProjectType::ptSchemaCompare:
    return RunSchemaCompare(Project);
  case TProjectType::ptSchemaView:
    return RunSchemaView(Project);
  case TProjectType::ptNone:
  case TProjectType::ptDataCompare:
  case TProjectType::ptHelpBuilder:
  case TProjectType::ptSnapshot:
    break;
  }
  RunFailed(Project, "Project \"" + Project.ProjectName() + "\": this project type cannot run " +
                         "from the command line yet");
  return kExitCannotProcess;
}

/// Loads one side through the loader framework; the schema, or nothing with Error set.
static std::unique_ptr<TSchema> LoadSide(TBaseProject& Project, TBaseConnection* Connection,
                                         TConnectSide Side, TManagePreferences& Preferences,
                                         std::string& Error) {
  if (!Connection) {
    Error = "the project has no connection for this side";
    return nullptr;
  }
  TServer server(Connection, Side, &Preferences, &Project);
  server.OnCallback = [&](int, TCUAction, TConnectSide, void* Data, const TBaseProject*,
                          TStatusResult Status, bool&) {
    if (Status == TStatusResult::srCmdFail || Status == TStatusResult::srCmdFailErr ||
        Status == TStatusResult::srNotSupported)
      if (Data)
        Error = *static_cast<std::string*>(Data);
  };
  server.LoadSchema(/*AsDataLoad=*/false);
  std::unique_ptr<TSchema> schema = server.TakeSchema();
  if (!schema && Error.empty())
    Error = server.ErrorMsg().empty() ? "the load was cancelled" : server.ErrorMsg();
  return schema;
}

int32_t TCmdLineRunner::RunSchemaCompare(TBaseProject& Project) {
  auto& compare = static_cast<TSchemaCompareProject&>(Project);
  std::string error;
  auto source = LoadSide(Project, Project.SourceConnection(), TConnectSide::csiSource,
                         FPreferences, error);
  if (!source) {
    RunFailed(Project, "Source: " + error);
    return kExitCannotProcess;
  }
  auto target = LoadSide(Project, compare.TargetConnection(), TConnectSide::csiTarget,
                         FPreferences, error);
  if (!target) {
    RunFailed(Project, "Target: " + error);
    return kExitCannotProcess;
  }
  compare.SetSourceSchema(std::move(source), /*DoingSwitch=*/false);
  compare.SetTargetSchema(std::move(target), /*DoingSwitch=*/false);
  TCompareEngine engine(&compare);
  if (!engine.CompareSchemas()) {
    RunFailed(Project, engine.ErrorMsg().empty() ? "the comparison stopped" : engine.ErrorMsg());
    return kExitCannotProcess;
  }
  if (!OnCompletionDue(Project))
    WriteCmdLogLine(Project, "Compare completed for project \"" + Project.ProjectName() + "\"", 2);
  const TCompareResults* results = engine.CompareResults();
  return results && results->HasDifference() ? kExitDifferencesFound : kExitNoDifferences;
}

int32_t TCmdLineRunner::RunSchemaView(TBaseProject& Project) {
  std::string error;
  auto source = LoadSide(Project, Project.SourceConnection(), TConnectSide::csiSource,
                         FPreferences, error);
  if (!source) {
    RunFailed(Project, "Source: " + error);
    return kExitCannotProcess;
  }
  Project.SetSourceSchema(std::move(source), /*DoingSwitch=*/false);
  if (OnCompletionDue(Project))
    return kExitNoDifferences;
  WriteCmdLogLine(Project, "Compare completed for project \"" + Project.ProjectName() + "\"", 2);
  return kExitNothingCompared;
}

/// The command line's server, user and database for one side, each only when given.
static void ApplyOverrides(TBaseConnection* Connection, const std::string& Server,
                           const std::string& User, const std::string& Database) {
  if (!Connection)
    return;
  if (!Server.empty())
    Connection->SetServerName(Server);
  if (!User.empty())
    Connection->SetUserName(User);
  if (!Database.empty())
    Connection->SetDatabase(Database);
}

void TCmdLineRunner::ApplyPasswords(TBaseProject& Project) const {
  // The runner never saves the project, so what is set here lasts for this run only.
  if (FData.IsTmpProject) {
    ApplyOverrides(Project.SourceConnection(), FData.SrcServer, FData.SrcUser, FData.SrcDB);
    ApplyOverrides(Project.TargetConnection(), FData.TgtServer, FData.TgtUser, FData.TgtDB);
  }
  // As a typed password: used for the side's connection of any kind, also without an override.
  if (!FData.SrcPass.empty() && Project.SourceConnection())
    Project.SourceConnection()->SetPassword(FData.SrcPass);
  if (!FData.TgtPass.empty() && Project.TargetConnection())
    Project.TargetConnection()->SetPassword(FData.TgtPass);
}

void TCmdLineRunner::UpdateCmdLineExitCode(int32_t Code, const std::string& ProjectFile,
                                           bool AllowSoftReset) {
  std::lock_guard lock(FLock);
  FData.MergeExitCode(Code, ProjectFile, AllowSoftReset);
}

void TCmdLineRunner::RunFailed(TBaseProject& Project, const std::string& Text) {
  const std::string line = "Project \"" + Project.ProjectName() + "\" (" +
                           Project.FullFileName() + ") failed: " + Text;
  if (OnError)
    OnError(line);
  WriteCmdLogLine(Project, line, 0);
}

void TCmdLineRunner::FileError(const std::string& LogFile, const std::string& Text) {
  if (OnError)
    OnError(Text);
  if (!FData.IsAutoLog)
    return;
  RecordLogFile(LogFile);
  AppendLine(LogFile, Text);
}

void TCmdLineRunner::WriteCmdLogLine(const TBaseProject& Project, const std::string& Text,
                                     int Level) {
  if (!FData.IsAutoLog || FData.CmdLogLevel < Level)
    return;
  const std::string log = TrimmedText(Project.LogFileName());
  if (log.empty())
    return;
  AppendLine(log, CmdLogTimeStamp() + " CLI " + Text);
}

void TCmdLineRunner::RecordLogFile(const std::string& LogName) {
  const std::string name = TrimmedText(LogName);
  std::lock_guard lock(FLock);
  if (name.empty() || std::find(FLogFiles.begin(), FLogFiles.end(), name) != FLogFiles.end())
    return;
  FLogFiles.push_back(name);
}

void TCmdLineRunner::AppendLine(const std::string& LogFile, const std::string& Line) {
  std::lock_guard lock(FLock);
  std::error_code ec;
  fs::create_directories(fs::path(LogFile).parent_path(), ec);
  // A log that cannot be opened gets no line; the run goes on.
  std::ofstream out(LogFile, std::ios::app);
  if (out)
    out << Line << '\n';
}

void TCmdLineRunner::WriteExitStatus() {
  if (!FData.IsAutoLog)
    return;
  const std::string line = CmdLogTimeStamp() + " CLI " + ExitStatusLogText(FData.ExitErrorCode);
  for (const std::string& log : LogFiles())
    AppendLine(log, line);
}

} // namespace orv
