#pragma once
// TCmdLineRunner: runs the projects named on the command line with no display, writes the
// command-line log lines into each project's log and merges every run's exit code into the
// record.

#include "core/cmd_line_data.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orv {

class TBaseProject;
class TManagePreferences;

class TCmdLineRunner {
public:
  TCmdLineRunner(TCmdLineData& Data, TManagePreferences& Preferences);

  /// Runs the record's project names (at once when they came as a group, else one after
  /// another), then its project files one after another. The merged code is left in the
  /// record's ExitErrorCode; HasCmdLine is cleared. Always true.
  bool HandleCmdLine();

  /// The log files written, each once, in the order first written.
  std::vector<std::string> LogFiles() const;

  /// Receives every failure line (the program writes them to standard error).
  std::function<void(const std::string&)> OnError;
  /// Called with a project's file name when its run starts and when it ends (tests watch
  /// groups run at the same time through it).
  std::function<void(const std::string&, bool /*Started*/)> OnRunState;

private:
  void RunProjectFile(const std::string& Name);
  void RunProjectFileUnguarded(const std::string& Name);
  /// The exit code of one loaded project's run.
  int32_t RunProject(TBaseProject& Project);
  int32_t RunSchemaCompare(TBaseProject& Project);
  int32_t RunSchemaView(TBaseProject& Project);
  void ApplyPasswords(TBaseProject& Project) const;
  void UpdateCmdLineExitCode(int32_t Code, const std::string& ProjectFile, bool AllowSoftReset);
  void RunFailed(TBaseProject& Project, const std::string& Text);
  /// A failure of a name or file: the text on the error channel and, with logging, alone on a
  /// line of LogFile.
  void FileError(const std::string& LogFile, const std::string& Text);
  void WriteCmdLogLine(const TBaseProject& Project, const std::string& Text, int Level);
  void RecordLogFile(const std::string& LogName);
  void AppendLine(const std::string& LogFile, const std::string& Line);
  void WriteExitStatus();

  TCmdLineData& FData;
  TManagePreferences& FPreferences;
  mutable std::mutex FLock; // guards the record's exit code, the log list and the log files
  std::vector<std::string> FLogFiles;
};

/// The local date and time as the command-line log writes it.
std::string CmdLogTimeStamp();

} // namespace orv
