#include "inst/updater_launch.h"

#include "inst/inst_process.h"

#include <fmt/format.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace orv::inst {

std::string QuoteSwitch(const std::string& Name, const std::string& Value) {
  std::string text = "/" + Name + "=" + Value;
  if (Value.find(' ') != std::string::npos)
    text = "\"" + text + "\"";
  return text;
}

/// The switches, each with its quoting rule applied or not.
static std::vector<std::string> Switches(const TOrvupdateRequest& Request, bool Quote) {
  std::vector<std::string> parts;
  parts.push_back("/" + UpdateModeToText(Request.Mode));
  if (Request.Caller != TOrvupdateCaller::oucUnknown)
    parts.push_back("/caller=" + UpdateCallerToText(Request.Caller));
  const std::pair<const char*, const std::string*> valued[] = {{"package", &Request.PackagePath},
                                                               {"installpath", &Request.InstallPath},
                                                               {"log", &Request.LogPath},
                                                               {"session", &Request.SessionId}};
  for (const auto& [name, value] : valued)
    if (!value->empty())
      parts.push_back(Quote ? QuoteSwitch(name, *value) : "/" + std::string(name) + "=" + *value);
  if (Request.ParentPid != 0)
    parts.push_back("/parentpid=" + std::to_string(Request.ParentPid));
  if (Request.Quiet)
    parts.push_back("/quiet");
  if (Request.Restart)
    parts.push_back("/restart");
  return parts;
}

std::string ComposeUpdaterArguments(const TOrvupdateRequest& Request) {
  std::string text;
  for (const std::string& part : Switches(Request, /*Quote=*/true))
    text += (text.empty() ? "" : " ") + part;
  return text;
}

std::vector<std::string> ComposeUpdaterArgv(const TOrvupdateRequest& Request) {
  return Switches(Request, /*Quote=*/false);
}

std::string ComposeUpdaterCommandLine(const std::string& UpdaterPath, const TOrvupdateRequest& Request) {
  return "\"" + AbsolutePath(UpdaterPath) + "\" " + ComposeUpdaterArguments(Request);
}

std::string UpdaterPathBeside(const std::string& File) {
  const std::filesystem::path folder = std::filesystem::path(AbsolutePath(File)).parent_path();
  return WithoutTrailingSlash(folder.string()) + "/" + kUpdaterFileName;
}

bool SpawnDetached(const std::string& Program, const std::vector<std::string>& Args,
                   const std::string& Folder, pid_t& Pid, std::string& Error) {
  Pid = 0;
  Error.clear();
  std::vector<char*> argv;
  for (const std::string& arg : Args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_init(&actions);
  // Its own session: the started program outlives a caller that ends or is killed with its group.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  if (!Folder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, Folder.c_str());
  const int result = posix_spawn(&Pid, Program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (result != 0) {
    Error = fmt::format("\"{}\" could not be started: {}", Program, std::strerror(result));
    Pid = 0;
    return false;
  }
  return true;
}

bool RunAndWait(const std::string& Program, const std::vector<std::string>& Args,
                const std::string& Folder, int& ExitCode, std::string& Error, bool* Exited) {
  ExitCode = -1;
  if (Exited)
    *Exited = false;
  pid_t pid = 0;
  if (!SpawnDetached(Program, Args, Folder, pid, Error))
    return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      Error = fmt::format("Waiting for \"{}\" did not complete successfully.", Program);
      return false;
    }
  }
  ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (Exited)
    *Exited = WIFEXITED(status);
  return true;
}

bool RunUpdaterAndWait(const std::string& UpdaterPath, const TOrvupdateRequest& Request, uint32_t& ExitCode,
                       std::string& Error) {
  Error.clear();
  ExitCode = 4294967295u;
  const std::string program = AbsolutePath(UpdaterPath);
  struct stat info {};
  if (program.empty() || ::stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    Error = fmt::format("Could not locate Orvupdate executable \"{}\".", UpdaterPath);
    return false;
  }
  std::vector<std::string> args{program};
  const std::vector<std::string> switches = ComposeUpdaterArgv(Request);
  args.insert(args.end(), switches.begin(), switches.end());
  int code = -1;
  bool exited = false;
  std::string error;
  if (!RunAndWait(program, args, std::filesystem::path(program).parent_path().string(), code, error, &exited)) {
    Error = error.rfind("Waiting", 0) == 0 ? "Waiting for Orvupdate did not complete successfully."
                                            : fmt::format("Failed launching Orvupdate \"{}\".", UpdaterPath);
    return false;
  }
  // An updater ended by a signal has no exit code; a made-up one could read as an outcome.
  if (!exited) {
    Error = "Could not read the Orvupdate exit code.";
    return false;
  }
  ExitCode = static_cast<uint32_t>(code);
  return true;
}

} // namespace orv::inst
