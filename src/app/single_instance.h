#pragma once
// TSingleInstance: whether this process is the first running orvmain of the user, by a lock
// file in the user's runtime folder (held until the process ends), and the local socket beside
// it through which a second start hands its monitor request to the first, or asks the first's
// window to come to the front.

#include "platform/environment.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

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
  const std::string& SocketFile() const { return FSocketFile; }

  /// The first instance: listens for requests of later starts and calls Handler (on a thread
  /// of its own) with each monitor number, and Raise for each request to show the window; a
  /// raise is confirmed only when Raise exists and returns True. False when the socket cannot
  /// be made.
  bool Listen(std::function<void(int /*Monitor*/)> Handler, std::function<bool()> Raise = {});
  /// A second instance: hands the monitor number to the first. False when no instance listens
  /// or it did not confirm within a second.
  bool SendMonitor(int Monitor) const;
  /// A second instance: asks the first to bring its window to the front. False when no
  /// instance listens, it has no window, or it did not confirm within a second.
  bool SendRaise() const;

private:
  void Serve(std::stop_token Stop);
  bool SendRequest(const std::string& Request) const;

  int FHandle = -1;
  bool FIsFirstTime = true;
  std::string FLockFile;
  std::string FSocketFile;
  int FListener = -1;
  std::function<void(int)> FHandler;
  std::function<bool()> FRaise;
  std::jthread FServer;
};

} // namespace orv
