#pragma once
// What a user does by hand around a run: feeds a file to the plain `mariadb` client, and runs
// `orvmain` unattended on a project file with a home of its own.

#include "support/test_servers.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orv::test {

struct TClientRun {
  int Status = -1;
  /// What the client wrote to standard error (its refusal, with the line).
  std::string Errors;
  bool Ok() const { return Status == 0; }
};

/// Runs File through `mariadb` on Database of Server, as `mariadb db < file`; the password
/// goes through the environment, never the command line. Out of binary mode the client drops
/// the CR of every CR LF, inside quotes too; BinaryMode passes `--binary-mode`, which keeps it
/// (and reads no client command but DELIMITER). The client runs in WorkingFolder when given.
TClientRun RunMariaDBClient(const TTestServer& Server, const std::string& Database,
                            const std::filesystem::path& File, bool BinaryMode = false,
                            const std::filesystem::path& WorkingFolder = {});

/// The text of a file, byte for byte.
std::string ReadFileText(const std::filesystem::path& File);
void WriteFileText(const std::filesystem::path& File, const std::string& Text);

/// Runs orvmain with Args, its home, settings and run folder under Home (made when missing),
/// no display; its exit status, with standard output and error in Home/"stdout.txt" and
/// "stderr.txt".
int RunOrvmain(const std::filesystem::path& Home, const std::vector<std::string>& Args);

} // namespace orv::test
