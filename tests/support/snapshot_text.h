#pragma once
// Comparing the texts of two saved snapshots in tests: the file's bytes, the text without its
// time of creation, and the place where two texts first differ.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace orv::test {

inline std::string ReadFile(const std::filesystem::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// The snapshot text without its time of creation.
inline std::string WithoutCreated(std::string Text) {
  // The snapshot's own time stamp follows the schema, whose objects may have Created fields.
  const size_t start = Text.rfind("<Created>");
  const size_t end = Text.rfind("</Created>");
  if (start != std::string::npos && end != std::string::npos)
    Text.erase(start, end - start);
  return Text;
}

/// Empty when the texts are equal, else both texts around the first place where they differ.
inline std::string FirstDifference(const std::string& A, const std::string& B) {
  size_t at = 0;
  while (at < A.size() && at < B.size() && A[at] == B[at])
    ++at;
  if (at == A.size() && at == B.size())
    return {};
  const size_t from = at > 200 ? at - 200 : 0;
  return "at " + std::to_string(at) + ":\n" + A.substr(from, 400) + "\n" + B.substr(from, 400);
}

} // namespace orv::test
