#pragma once
// Where the tests find their fixture files.

#include <filesystem>
#include <string>

namespace orv::test {

/// The folder tests/fixtures of the source tree; ctest passes it in ORV_FIXTURES.
std::filesystem::path FixturesDir();

/// A fixture file below tests/fixtures, by its relative path.
std::filesystem::path FixturePath(const std::string& relative);

} // namespace orv::test
