/*
 * Drives the command-line programs the tests depend on and moves whole files in and out as bytes.
 * The client run goes through one shell command: input comes from the file, normal output is
 * discarded, and errors land in a side file that is read back into the result. The orvmain run
 * hands its arguments to a shared launcher and keeps only the status.
 */
#include "mysql_client.h"

#include "support/run_orvmain.h"
#include "support/shell_text.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace orv::test {

namespace fs = std::filesystem;

// Decodes a wait status: exit code 1 gives 1, while death by a signal gives -1, so it can't pass
// for success.
static int ExitStatus(int Status) { return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1; }

// A file that can't be opened reads as an empty string, the same as an empty file.
std::string ReadFileText(const fs::path& File) {
  std::ifstream in(File, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFileText(const fs::path& File, const std::string& Text) {
  std::ofstream out(File, std::ios::binary | std::ios::trunc);
  out << Text;
}

TClientRun RunMariaDBClient(const TTestServer& Server, const std::string& Database,
                            const fs::path& File, bool BinaryMode, const fs::path& WorkingFolder) {
  // The shell opens both redirections after any cd, but this process reads the errors from its own
  // folder, so File must be absolute when WorkingFolder is given.
  const fs::path errors = fs::path(File.string() + ".client-errors");
  // The client accepts --no-defaults only as its first option; it keeps the machine's option files
  // out of the run.
  std::string command = (WorkingFolder.empty() ? std::string() : "cd " + ShellQuoted(WorkingFolder.string()) + " && ") +
                        "MYSQL_PWD=" + ShellQuoted(Server.Password) +
                        " mariadb --no-defaults " + (BinaryMode ? "--binary-mode " : "") +
                        "--protocol=TCP -h " + ShellQuoted(Server.Host) +
                        " -P " + std::to_string(Server.Port) + " -u " + ShellQuoted(Server.User) +
                        " -D " + ShellQuoted(Database) + " <" + ShellQuoted(File.string()) +
                        " >/dev/null 2>" + ShellQuoted(errors.string());
  TClientRun run;
  run.Status = ExitStatus(std::system(command.c_str()));
  run.Errors = ReadFileText(errors);
  // With an error code, remove reports failure without throwing, so a missing side file doesn't
  // lose the result.
  std::error_code ignored;
  fs::remove(errors, ignored);
  return run;
}

int RunOrvmain(const fs::path& Home, const std::vector<std::string>& Args) {
  TUnattended how;
  how.Home = HomeUnder(Home);
  how.Unset = {"ORV_SRC_PASSWORD", "ORV_TGT_PASSWORD"};
  how.Console = Home;
  return RunOrvmain(Args, how).Status;
}

} // namespace orv::test
