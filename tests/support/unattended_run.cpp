/*
 * Runs commands and programs for tests, with a time limit for shell lines. RunUnattended builds a
 * shell line with a controlled environment and passes it to RunShell, which collects output
 * through a pipe and kills the process group at the deadline. StartProgram starts a program
 * without a shell, and WaitStatus later collects its status.
 */
#include "support/unattended_run.h"

#include "support/file_text.h"
#include "support/shell_text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <thread>

namespace orv::test {

namespace fs = std::filesystem;
using TClock = std::chrono::steady_clock;

/// Child's wait status once it ends; nullopt when Deadline came first (its process group is
/// killed then) or it cannot be waited for.
static std::optional<int> WaitUntil(pid_t Child, TClock::time_point Deadline) {
  int status = 0;
  // The pause doubles from 1 ms up to 50 ms, so short runs are noticed quickly and long ones cost
  // little.
  for (auto pause = std::chrono::milliseconds(1);; pause = std::min(pause * 2, std::chrono::milliseconds(50))) {
    const pid_t done = ::waitpid(Child, &status, WNOHANG);
    if (done == Child)
      return status;
    if (done < 0 && errno != EINTR)
      return std::nullopt;
    if (TClock::now() >= Deadline)
      break;
    std::this_thread::sleep_for(pause);
  }
  ::kill(-Child, SIGKILL);
  // The killed child still has to be collected, or it would remain as a zombie.
  while (::waitpid(Child, &status, 0) < 0 && errno == EINTR) {
  }
  return std::nullopt;
}

/// Reads Fd to its end, or until Deadline; false when Deadline came first.
static bool ReadUntil(int Fd, TClock::time_point Deadline, std::string& Output) {
  char buffer[65536];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - TClock::now()).count();
    if (left <= 0)
      return false;
    pollfd ready{Fd, POLLIN, 0};
    // Waits at most a second at a time, after which the loop checks the deadline again.
    const int polled = ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, 1000)));
    if (polled <= 0)
      continue; // nothing yet, or a signal
    const ssize_t got = ::read(Fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR)
      continue;
    // Zero bytes mean that every holder of the pipe's write end has closed it; a read error ends
    // the loop too.
    if (got <= 0)
      return true;
    Output.append(buffer, static_cast<size_t>(got));
  }
}

TShellRun RunShell(const std::string& Command, std::chrono::seconds Limit) {
  TShellRun run;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "no pipe for the shell line: " << Command;
    return run;
  }
  // Parent and child both call setpgid, so the group exists whichever runs first; the kill in
  // WaitUntil depends on it.
  const pid_t child = ::fork();
  if (child == 0) {
    // A group of its own, so that a run that hangs is stopped with everything it started.
    ::setpgid(0, 0);
    ::dup2(fds[1], STDOUT_FILENO);
    ::dup2(fds[1], STDERR_FILENO);
    ::execl("/bin/sh", "sh", "-c", Command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  if (child < 0) {
    ::close(fds[0]);
    ADD_FAILURE() << "cannot start the shell line: " << Command;
    return run;
  }
  ::setpgid(child, child);
  const TClock::time_point deadline = TClock::now() + Limit;
  // Reading comes before waiting, because a child that fills the pipe would block and never end.
  // The parent has closed its own write end, without which the end of the output would never come.
  ReadUntil(fds[0], deadline, run.Output);
  ::close(fds[0]);
  const std::optional<int> status = WaitUntil(child, deadline);
  if (!status) {
    ADD_FAILURE() << "stopped after " << Limit.count() << " s: " << Command << "\n" << run.Output;
    return run;
  }
  run.Signal = WIFSIGNALED(*status) ? WTERMSIG(*status) : 0;
  // Follows the shell's convention: exit code 3 stays 3, death by signal 9 becomes 137.
  run.Status = WIFEXITED(*status) ? WEXITSTATUS(*status) : 128 + run.Signal;
  return run;
}

TUnattendedRun RunUnattended(const std::string& Line, const TUnattended& How) {
  std::string command = How.Folder.empty() ? std::string() : "cd " + ShellQuoted(How.Folder.string()) + " && ";
  command += "env -u DISPLAY -u WAYLAND_DISPLAY";
  for (const std::string& name : How.Unset)
    command += " -u " + name;
  // Added without a separator, so a non-empty value must begin with a blank. The options to env
  // have to come before these assignments.
  command += How.Variables;
  for (const auto& [name, value] : How.Home)
    command += " " + name + "=" + ShellQuoted(value);
  // The shell opens these files after its cd, so Console should be absolute whenever Folder is
  // set.
  const fs::path out = How.Console / "stdout.txt";
  const fs::path err = How.Console / "stderr.txt";
  command += " " + Line + " >" + ShellQuoted(out.string()) + " 2>" + ShellQuoted(err.string());
  TUnattendedRun run;
  run.Command = command;
  const TShellRun shell = RunShell(command, How.Limit);
  run.Status = shell.Status;
  run.Signal = shell.Signal;
  run.StdOut = ReadText(out);
  run.StdErr = ReadText(err);
  return run;
}

TRunVariables HomeUnder(const fs::path& Folder) {
  const fs::path home = Folder / "home";
  fs::create_directories(home / ".config");
  fs::create_directories(home / "Documents");
  fs::create_directories(Folder / "run");
  // The XDG rules require the runtime folder to be accessible to its owner alone.
  fs::permissions(Folder / "run", fs::perms::owner_all);
  // "$HOME" is written literally, for the program that reads the file to expand.
  std::ofstream(home / ".config" / "user-dirs.dirs", std::ios::binary | std::ios::trunc)
      << "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n";
  return {{"HOME", home.string()},
          {"XDG_CONFIG_HOME", (home / ".config").string()},
          {"XDG_DATA_HOME", (home / ".local" / "share").string()},
          {"XDG_RUNTIME_DIR", (Folder / "run").string()}};
}

pid_t StartProgram(const std::string& Program, const std::vector<std::string>& Args,
                   const std::vector<std::string>& Env, const fs::path& Out, const fs::path& Err) {
  // Everything the child needs is made before the fork: after it only calls that are safe in
  // a copy of a process with threads.
  std::vector<char*> argv{const_cast<char*>(Program.c_str())};
  for (const std::string& arg : Args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // This becomes the program's entire environment; nothing is inherited from the test. Like argv,
  // it only borrows the callers' strings, which stay alive up to the execve.
  std::vector<char*> envp;
  for (const std::string& entry : Env)
    envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  const std::string out_file = Out.string();
  const std::string err_file = Err.empty() ? out_file : Err.string();
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out >= 0)
      ::dup2(out, STDOUT_FILENO);
    // With one file for both, the descriptor is shared and so is its write position; a second open
    // would let the two streams overwrite each other.
    const int err = err_file == out_file ? out : ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (err >= 0)
      ::dup2(err, STDERR_FILENO);
    ::execve(Program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  // Returned unchecked: -1 means that the fork failed, which WaitStatus accepts. A program that
  // cannot be executed shows up later as status 127.
  return child;
}

int WaitStatus(pid_t Child) {
  if (Child <= 0)
    return -1; // never started: -1 would wait for any child at all
  int status = 0;
  while (::waitpid(Child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace orv::test
