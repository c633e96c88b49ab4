#pragma once
// What a servicing run takes from its surroundings: the environment, whether it runs as root,
// and the command that asks for elevated rights. Tests pass their own.

#include "platform/environment.h"

#include <functional>
#include <string>

namespace orv::updater {

/// How long a run or a copy waits for the program that started it to end.
inline constexpr int kParentWaitMs = 30000;

/// Between a report's head line and its detail.
inline constexpr const char* kTwoBreaks = "\r\n\r\n";

struct TServicingContext {
  platform::TEnvironment Env = platform::ProcessEnvironment;
  bool AsRoot = false;
  /// How long a package apply waits for the program that started it (ParentPid) to end.
  int ParentWaitMs = kParentWaitMs;
  /// Whether this process may write the install folder; unset: the folder's (or its nearest
  /// existing parent's) write permission for this process.
  std::function<bool(const std::string& Folder)> CanWrite;
  /// The program that re-runs the updater with the rights to write the install folder:
  /// $ORV_ELEVATION_COMMAND, else "pkexec".
  std::string ElevationCommand() const;
  std::string Value(const char* Name) const;
};

/// The context of this process.
TServicingContext ProcessContext();

} // namespace orv::updater
