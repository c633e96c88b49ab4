#pragma once
// orvmain run by the tests as a user's job runs it (see unattended_run.h), from where the build
// put it: the test program's target defines ORV_ORVMAIN.

#include "support/shell_text.h"
#include "support/unattended_run.h"

#include <string>
#include <vector>

#ifndef ORV_ORVMAIN
#error "the test program's target defines ORV_ORVMAIN as orvmain's path"
#endif

namespace orv::test {

/// orvmain with Args, as one shell line.
inline std::string OrvmainLine(const std::vector<std::string>& Args) {
  std::string line = ShellQuoted(ORV_ORVMAIN);
  for (const std::string& arg : Args)
    line += " " + ShellQuoted(arg);
  return line;
}

/// orvmain with Args, run unattended as How says.
inline TUnattendedRun RunOrvmain(const std::vector<std::string>& Args, const TUnattended& How) {
  return RunUnattended(OrvmainLine(Args), How);
}

/// orvmain started with Args and exactly the environment Env, its standard output in the file
/// Out and its standard error in Err (empty: in Out as well); its process id (see WaitStatus).
inline pid_t StartOrvmain(const std::vector<std::string>& Args, const std::vector<std::string>& Env,
                          const std::filesystem::path& Out, const std::filesystem::path& Err = {}) {
  return StartProgram(ORV_ORVMAIN, Args, Env, Out, Err);
}

} // namespace orv::test
