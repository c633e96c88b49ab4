#include "platform/cancel_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <thread>

namespace orv::platform {

namespace {

std::atomic<int> g_signal{0};
// Written by the handler, read by the watcher thread: a pipe is the one way to wake a thread
// that async-signal-safe code has.
int g_pipe[2] = {-1, -1};

struct TWatcher {
  std::mutex Lock;
  std::function<void(int)> OnCancel;
  bool Started = false;
};

TWatcher& Watcher() {
  static TWatcher watcher;
  return watcher;
}

extern "C" void OnCancelSignal(int Signal) {
  int expected = 0;
  if (!g_signal.compare_exchange_strong(expected, Signal)) {
    // The second signal: the user means it. The default action ends the process with the
    // signal's status.
    ::signal(Signal, SIG_DFL);
    ::raise(Signal);
    return;
  }
  const int saved = errno;
  const char byte = static_cast<char>(Signal);
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
  errno = saved;
}

void WatchPipe() {
  char byte = 0;
  while (true) {
    const ssize_t n = ::read(g_pipe[0], &byte, 1);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return;
    std::function<void(int)> notify;
    {
      std::lock_guard guard(Watcher().Lock);
      notify = Watcher().OnCancel;
    }
    if (notify)
      notify(static_cast<unsigned char>(byte));
  }
}

} // namespace

void InstallCancelSignals(std::function<void(int)> OnCancel) {
  TWatcher& watcher = Watcher();
  std::lock_guard guard(watcher.Lock);
  watcher.OnCancel = std::move(OnCancel);
  if (watcher.Started)
    return;
  if (::pipe2(g_pipe, O_CLOEXEC) != 0)
    return;
  watcher.Started = true;
  // The watcher lives as long as the process; it holds nothing that needs releasing.
  std::thread(WatchPipe).detach();
  struct sigaction action {};
  action.sa_handler = OnCancelSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    ::sigaction(signal, &action, nullptr);
}

int CancelSignal() { return g_signal.load(); }

void ResetCancelSignal() { g_signal = 0; }

int CancelledExitStatus(int Signal) { return 128 + Signal; }

} // namespace orv::platform
