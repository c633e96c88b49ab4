#pragma once
// Running a shell line, or the program, as an unattended job does: no display, a home of the
// test's own, the console caught, and a time limit after which the run is stopped and the test
// fails. orvmain itself is run through run_orvmain.h, which knows where the build put it.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

/// How long one run may take before it is stopped: well under ctest's limit for a whole test,
/// so that a run that hangs fails with its own command line.
inline constexpr std::chrono::seconds kRunLimit{300};

/// Variables by name and value, in the order the run is given them.
using TRunVariables = std::vector<std::pair<std::string, std::string>>;

/// What a shell line left: its exit status and what it wrote.
struct TShellRun {
  /// The exit status, 128 + the signal when a signal ended it; -1 when it could not be started
  /// or was stopped at its time limit.
  int Status = -1;
  /// The signal that ended it; 0 when it exited.
  int Signal = 0;
  /// Standard output and standard error together, in the order they were written.
  std::string Output;
};

/// Runs Command through /bin/sh with both output streams caught. After Limit its whole process
/// group is killed, the test fails naming the command, and Status is -1.
TShellRun RunShell(const std::string& Command, std::chrono::seconds Limit = kRunLimit);

/// How a line is run unattended.
struct TUnattended {
  /// The home's variables (HOME, XDG_CONFIG_HOME, ...), each set for the run; an empty value
  /// sets the variable empty.
  TRunVariables Home{};
  /// More of the run's environment as shell words, each " NAME=value" with its value quoted.
  std::string Variables{};
  /// Variables taken out of the run's environment, besides DISPLAY and WAYLAND_DISPLAY.
  std::vector<std::string> Unset{};
  /// The folder it runs in; empty: the test's own.
  std::filesystem::path Folder{};
  /// The folder whose "stdout.txt" and "stderr.txt" take its two output streams (they stay
  /// there after the run).
  std::filesystem::path Console{};
  std::chrono::seconds Limit = kRunLimit;
};

/// What an unattended run left.
struct TUnattendedRun {
  /// As TShellRun's.
  int Status = -1;
  int Signal = 0;
  std::string StdOut;
  std::string StdErr;
  /// The shell line that ran, for a failure's message.
  std::string Command;
};

/// Runs Line (a shell command whose words are quoted already) as How says: `env` takes the
/// display variables and How.Unset out, then sets How.Variables and How.Home.
TUnattendedRun RunUnattended(const std::string& Line, const TUnattended& How);

/// A home for the program under Folder, made when missing: Folder/"home" with its settings and
/// documents folders, Folder/"run" (the owner's only) as its runtime folder; its variables
/// HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR.
TRunVariables HomeUnder(const std::filesystem::path& Folder);

/// Starts Program with Args and exactly the environment Env ("NAME=value" each), its standard
/// output written to the file Out and its standard error to Err (empty: to Out as well); its
/// process id, -1 when it could not be started.
pid_t StartProgram(const std::string& Program, const std::vector<std::string>& Args,
                   const std::vector<std::string>& Env, const std::filesystem::path& Out,
                   const std::filesystem::path& Err = {});

/// Waits for Child to end; its exit status, or 128 + the signal that ended it; -1 for a Child
/// that was never started.
int WaitStatus(pid_t Child);

} // namespace orv::test
