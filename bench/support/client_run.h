#pragma once
// Plain clients (psql, pg_dump, mariadb) run beside the program as the floor a benchmark sets it
// against: several at once, their output thrown away, timed from the first start to the last end.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace orv::bench {

/// The environment of a plain client: this process's, with Variable set to Value.
inline std::vector<std::string> ClientEnvironment(const std::string& Variable, const std::string& Value) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry)
    if (!std::string_view(*entry).starts_with(Variable + "="))
      environment.emplace_back(*entry);
  environment.push_back(Variable + "=" + Value);
  return environment;
}

struct TClientTimes {
  double WallSeconds = 0;
  /// The clients' own processor time, user and system, summed.
  double CpuSeconds = 0;
};

/// Runs the commands at once (searched on the PATH), each with its standard output thrown away;
/// nullopt when one cannot be started or fails.
inline std::optional<TClientTimes> RunClientsAtOnce(std::vector<std::vector<std::string>> Commands,
                                                    std::vector<std::string> Environment) {
  std::vector<char*> env;
  for (std::string& entry : Environment)
    env.push_back(entry.data());
  env.push_back(nullptr);
  const auto started = std::chrono::steady_clock::now();
  std::vector<pid_t> children;
  bool ok = true;
  for (std::vector<std::string>& args : Commands) {
    std::vector<char*> argv;
    for (std::string& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), env.data()) == 0)
      children.push_back(child);
    else
      ok = false;
    posix_spawn_file_actions_destroy(&actions);
  }
  TClientTimes times;
  for (pid_t child : children) {
    int status = 0;
    rusage usage{};
    ok = wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
    times.CpuSeconds += static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  times.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (!ok)
    return std::nullopt;
  return times;
}

/// The median of Values; 0 for none.
inline double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  const size_t n = Values.size();
  return n == 0 ? 0 : n % 2 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

} // namespace orv::bench
