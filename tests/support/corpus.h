#pragma once
// The schemas that Debian packages ship, unpacked by scripts/corpus into ORV_CORPUS_DIR.

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace orv::test {

/// The file at `Relative` inside the unpacked package `Package` ("ejabberd",
/// "usr/share/ejabberd/sql/mysql.sql"); nullopt when ORV_CORPUS_DIR is unset or the
/// package or file is not there.
std::optional<std::filesystem::path> CorpusFile(const std::string& Package,
                                                const std::string& Relative);

/// The text of a corpus file; a name ending in ".gz" is unpacked. Throws
/// std::runtime_error naming the file when it cannot be read.
std::string ReadCorpusFile(const std::filesystem::path& File);

} // namespace orv::test

/// Declares `const std::filesystem::path var` for a corpus file, or skips the test with a
/// message naming the package and file when the corpus was not fetched.
#define ORV_REQUIRE_CORPUS_FILE(var, package, relative)                                    \
  const std::optional<std::filesystem::path> var##_lookup =                                 \
      ::orv::test::CorpusFile(package, relative);                                           \
  if (!var##_lookup)                                                                        \
    GTEST_SKIP() << "corpus file " << (package) << ": " << (relative)                       \
                 << " not found: run through scripts/test, which fetches it (scripts/corpus)"; \
  const std::filesystem::path var = *var##_lookup
