#include "mysql_client.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include "support/shell_text.h"

namespace orv::test {

namespace fs = std::filesystem;

static int ExitStatus(int Status) { return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1; }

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
  const fs::path errors = fs::path(File.string() + ".client-errors");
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
  std::error_code ignored;
  fs::remove(errors, ignored);
  return run;
}

int RunOrvmain(const fs::path& Home, const std::vector<std::string>& Args) {
  fs::create_directories(Home / "home" / ".config");
  fs::create_directories(Home / "home" / "Documents");
  fs::create_directories(Home / "run");
  fs::permissions(Home / "run", fs::perms::owner_all);
  WriteFileText(Home / "home" / ".config" / "user-dirs.dirs",
                "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u ORV_SRC_PASSWORD -u ORV_TGT_PASSWORD";
  command += " HOME=" + ShellQuoted((Home / "home").string());
  command += " XDG_CONFIG_HOME=" + ShellQuoted((Home / "home" / ".config").string());
  command += " XDG_DATA_HOME=" + ShellQuoted((Home / "home" / ".local" / "share").string());
  command += " XDG_RUNTIME_DIR=" + ShellQuoted((Home / "run").string());
  command += " " + ShellQuoted(ORV_ORVMAIN);
  for (const std::string& arg : Args)
    command += " " + ShellQuoted(arg);
  command += " >" + ShellQuoted((Home / "stdout.txt").string()) + " 2>" +
             ShellQuoted((Home / "stderr.txt").string());
  return ExitStatus(std::system(command.c_str()));
}

} // namespace orv::test
