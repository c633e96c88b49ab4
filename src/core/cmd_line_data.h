#pragma once
// TCmdLineData: what the command line asked for and what the unattended runs produced, with the
// rule that merges the exit codes of several runs, and the 8-bit process status of a code.

#include "platform/environment.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv {

class TClass;

/// The exit codes of a run. 0, 5 and 9999 are soft; every other code (1, 2, 3) is hard.
inline constexpr int32_t kExitNoDifferences = 0;
inline constexpr int32_t kExitFileNotFound = 1;
inline constexpr int32_t kExitCannotProcess = 2;
/// A script ran on a target and statements of it failed, however many: their count goes to
/// the log, never into the code, where one or two failures would read as 1 or 2 and five as
/// "differences found".
inline constexpr int32_t kExitScriptErrors = 3;
inline constexpr int32_t kExitDifferencesFound = 5;
inline constexpr int32_t kExitNothingCompared = 9999;

/// The process statuses that stand for codes that do not fit in 8 bits.
inline constexpr int kStatusScriptErrors = 3;
inline constexpr int kStatusNothingCompared = 9;

bool IsSoftExitCode(int32_t Code);

/// The 8-bit process status of an exit code: 0, 1, 2, 3 and 5 as they stand, 9999 as 9, and
/// every other code (none arises; a negative one) as 3. The full code goes to the log.
int ProcessExitStatus(int32_t Code);

/// The status a run ends with: 128 + Signal when a signal cancelled it (as shells report a
/// program the signal ended), else the code's.
int RunProcessStatus(int32_t Code, int Signal);

/// The log line that records what is behind the process status: the code, the count of failed
/// script statements behind a 3, and the signal that cancelled the run (0: none).
std::string ExitStatusLogText(int32_t Code, int64_t ScriptErrors = 0, int Signal = 0);

/// A password file or variable that cannot be used; the message names it.
class EPasswordSource : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// The variables the command line takes the source and target passwords from when no password
/// was given on it.
inline constexpr const char* kSourcePasswordVariable = "ORV_SRC_PASSWORD";
inline constexpr const char* kTargetPasswordVariable = "ORV_TGT_PASSWORD";

/// The first line of a password file, without its line break. Throws EPasswordSource when the
/// file is missing, unreadable, not a regular file, or may be read by group or others (it must
/// be mode 0600 or stricter, as a password on a shared machine would otherwise leak).
std::string ReadPasswordFile(const std::filesystem::path& FileName);

struct TCmdLineData {
  bool HasCmdLine = false;
  bool IsFirstTime = true;
  std::vector<std::string> ProjectList;
  bool ProjectListIsGroup = false;
  std::vector<std::string> FileList;
  bool FileListIsGroup = false;
  bool IsSilentRunning = false;
  bool IsAutoRun = false;
  bool IsAutoLog = false;
  int32_t CmdLogLevel = -1;
  bool IsChangeMonitor = false;
  int32_t NewMonitor = 0;
  bool IsAutoQuit = false;
  bool DoHelp = false;
  bool DoQuit = false;
  std::string SrcServer, TgtServer;
  std::string SrcUser, TgtUser;
  std::string SrcPass, TgtPass;
  std::string SrcDB, TgtDB;
  bool IsTmpProject = false;
  uint64_t FoundWnd = 0;
  uint64_t HMutex = 0;
  const TClass* MainWindowClass = nullptr;
  uint32_t ConsoleID = 0;
  int32_t ExitErrorCode = 0;
  std::string ExitProjectFile;
  /// The failed statements of every script the runs ran on a target.
  int64_t ScriptErrorCount = 0;
  /// The process status the end of the runs decided (and their logs recorded); -1 before.
  int EndStatus = -1;
  /// Scripts that stopped part-way on a target, having run statements there: the project and
  /// how far each got, for the run's last word.
  std::vector<std::string> StoppedScripts;
  bool ThreadRunnig = false;
  std::vector<int32_t> CmdLineRunning;

  /// The state the start-up gives the record before it reads the arguments.
  void Reset();

  bool HasCLR_ID(int32_t Id) const;
  /// Appends Id and returns its index.
  int NewCLR_ID(int32_t Id);
  /// Merges one run's code: the first hard code stays; then 5; then 9999; then 0. A 0 lowers a
  /// soft code only with AllowSoftReset and for the same project file (letter case ignored).
  void MergeExitCode(int32_t Code, const std::string& ProjectFile, bool AllowSoftReset);
  /// Merges a script run of Count failed statements (none: nothing): the code 3, the count added
  /// to ScriptErrorCount.
  void MergeScriptErrors(int64_t Count, const std::string& ProjectFile);

  /// Sets IsTmpProject from the override texts (passwords alone do not count).
  void UpdateIsTmpProject();
  /// Fills SrcPass and TgtPass, when empty, from ORV_SRC_PASSWORD and ORV_TGT_PASSWORD.
  void TakePasswordsFromEnvironment(const platform::TEnvironment& Env);
  /// The record as text for a log, with both passwords masked.
  std::string LogText() const;
};

} // namespace orv
