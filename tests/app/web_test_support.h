#pragma once
// Loopback servers for the web and e-mail tests: a CA made once per test program, the HTTPS
// stub and the SMTP sink started as child processes, and a wait that pumps the main-thread
// queue.

#include "core/main_thread_queue.h"
#include "support/fixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace orv::test {

inline const char* kSystemPython = "/usr/bin/python3";

inline std::filesystem::path AppSupportDir() { return FixturesDir().parent_path() / "app" / "support"; }

inline std::string ReadWholeFile(const std::filesystem::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// A child process whose first line of output is its port; killed when the object goes.
class TChildServer {
public:
  TChildServer(const std::vector<std::string>& Args) {
    int pipe_fds[2];
    if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
    std::vector<char*> argv;
    for (const auto& arg : Args)
      argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const int spawned = ::posix_spawn(&FPid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe_fds[1]);
    if (spawned != 0) {
      FPid = -1;
      ::close(pipe_fds[0]);
      return;
    }
    std::string line;
    pollfd poll_fd{pipe_fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      if (::poll(&poll_fd, 1, 200) <= 0)
        continue;
      char buffer[64];
      const ssize_t got = ::read(pipe_fds[0], buffer, sizeof buffer);
      if (got <= 0)
        break;
      line.append(buffer, static_cast<size_t>(got));
    }
    ::close(pipe_fds[0]);
    FPort = std::atoi(line.c_str());
  }
  ~TChildServer() {
    if (FPid <= 0)
      return;
    ::kill(FPid, SIGTERM);
    int status = 0;
    ::waitpid(FPid, &status, 0);
  }
  TChildServer(const TChildServer&) = delete;
  TChildServer& operator=(const TChildServer&) = delete;
  int Port() const { return FPort; }
  bool Running() const { return FPid > 0 && FPort > 0; }

private:
  pid_t FPid = -1;
  int FPort = 0;
};

/// A CA and server certificates made once per test program, in a folder of its own.
inline const std::filesystem::path& TestCertDir() {
  static const std::filesystem::path dir = [] {
    auto path = std::filesystem::temp_directory_path() / ("orv-web-certs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    const std::string command = "bash '" + (AppSupportDir() / "make_certs.sh").string() + "' '" +
                                path.string() + "'";
    if (std::system(command.c_str()) != 0)
      std::filesystem::remove_all(path);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("orv-web-certs-" + std::to_string(::getpid())),
                                  ignored);
    });
    return path;
  }();
  return dir;
}

inline bool HaveTestCerts() { return std::filesystem::exists(TestCertDir() / "server.pem"); }
inline bool HaveSystemPython(const char* Module) {
  const std::string command = std::string(kSystemPython) + " -c 'import " + Module + "' 2>/dev/null";
  return std::system(command.c_str()) == 0;
}

/// Pumps Queue until Done holds or TimeoutMs passes; true when Done held.
inline bool PumpUntil(TMainThreadQueue& Queue, const std::function<bool()>& Done, int TimeoutMs = 20000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(TimeoutMs);
  while (!Done()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    Queue.WaitAndProcess(50);
  }
  return true;
}

} // namespace orv::test
