#pragma once
// TSingleInstance: whether this process is the first running orvmain of the user, by a lock
// file in the user's runtime folder (held until the process ends).

#include "platform/environment.h"

#include <memory>
#include <string>

namespace orv {

class TSingleInstance {
public:
  /// Takes the lock in $XDG_RUNTIME_DIR/orv (made 0700; without the variable a folder of the
  /// user's own under the temp folder). When the folder cannot be used the process counts as
  /// the first instance, so that a run is never refused for it.
  explicit TSingleInstance(const platform::TEnvironment& Env);
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

  bool IsFirstTime() const { return FIsFirstTime; }
  const std::string& LockFile() const { return FLockFile; }

private:
  int FHandle = -1;
  bool FIsFirstTime = true;
  std::string FLockFile;
};

} // namespace orv
