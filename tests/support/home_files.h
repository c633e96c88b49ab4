#pragma once
// Finding what a run wrote somewhere under the test's home: a file by its name, wherever the
// run put it, and the logs of a project.

#include "core/log_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orv::test {

/// Every file under Folder whose name is Name, in the order the folders list them; none: empty.
inline std::vector<std::filesystem::path> FilesNamed(const std::filesystem::path& Folder, const std::string& Name) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder))
    if (entry.path().filename() == Name)
      found.push_back(entry.path());
  return found;
}

/// The first file under Folder whose name is Name; empty when there is none.
inline std::filesystem::path FindUnderHome(const std::filesystem::path& Folder, const std::string& Name) {
  const std::vector<std::filesystem::path> found = FilesNamed(Folder, Name);
  return found.empty() ? std::filesystem::path() : found.front();
}

/// The name of the log orvmain keeps for the project Name.
inline std::string ProjectLogName(const std::string& Name) { return "SQLLarchLog_" + Name + ".log"; }

/// Every log of the project Name under Folder, each read as UTF-8 whatever it was written in,
/// joined; empty when there is none.
inline std::string ProjectLogUnder(const std::filesystem::path& Folder, const std::string& Name) {
  std::string text;
  for (const std::filesystem::path& log : FilesNamed(Folder, ProjectLogName(Name)))
    text += ReadLogFile(log);
  return text;
}

} // namespace orv::test
