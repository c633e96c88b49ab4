#include "support/fixtures.h"

#include <cstdlib>

namespace orv::test {

std::filesystem::path FixturesDir() {
  if (const char* dir = std::getenv("ORV_FIXTURES"); dir && *dir)
    return dir;
  // Run by hand from the source tree.
  return std::filesystem::current_path() / "tests" / "fixtures";
}

std::filesystem::path FixturePath(const std::string& relative) { return FixturesDir() / relative; }

} // namespace orv::test
