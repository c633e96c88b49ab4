// The shared-library check: the linker cache is read without loading anything, and missing
// libraries are named with one apt-get line.

#include "installer/library_check.h"
#include "inst_test_folder.h"

#include <gtest/gtest.h>

namespace orv::installer {
namespace {

TEST(LibraryCheck, ResolvesThroughCacheAndDefaultFolders) {
  const TLibraryResolver resolver;
  EXPECT_TRUE(resolver.Resolves("libc.so.6"));
  EXPECT_FALSE(resolver.Resolves("liborv-never-there.so.9"));
  // Without the cache the default folders still find libc.
  TLibraryResolver folders_only;
  folders_only.CacheFile = "/nonexistent/ld.so.cache";
  EXPECT_TRUE(folders_only.Resolves("libc.so.6"));
  TLibraryResolver cache_only;
  cache_only.Folders.clear();
  EXPECT_TRUE(cache_only.Resolves("libc.so.6"));
  EXPECT_FALSE(ReadLinkerCache("/etc/ld.so.cache").empty());
}

TEST(LibraryCheck, MissingLibrariesAreNamedWithTheirPackages) {
  test::TTestFolder folder;
  folder.Write("orv-libraries.txt", "# needed\nlibc.so.6 libc6\nliborv-a.so.1 pkg-b\n\nliborv-c.so.2 pkg-a\n"
                                    "liborv-d.so.3 pkg-b\nliborv-e.so.4\n");
  const std::vector<TRequiredLibrary> missing = MissingLibraries(folder.Path(), TLibraryResolver());
  ASSERT_EQ(missing.size(), 4u);
  EXPECT_EQ(MissingLibrariesMessage(missing),
            "SQL Orv needs shared libraries that are missing on this system: liborv-a.so.1, liborv-c.so.2, "
            "liborv-d.so.3, liborv-e.so.4.\nsudo apt-get install pkg-a pkg-b");
  EXPECT_EQ(MissingLibrariesMessage({}), "");
  // An install without a list (an older package) has nothing to check.
  test::TTestFolder empty;
  EXPECT_TRUE(MissingLibraries(empty.Path(), TLibraryResolver()).empty());
}

} // namespace
} // namespace orv::installer
