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
  // The list comes with the package: a name cannot end the line or start a terminal
  // sequence, and the install line takes only package names (it is a command users copy).
  EXPECT_EQ(MissingLibrariesMessage({{"liborv\x1b[2J.so", "pkg-a"}, {"liborv-f.so", "pkg-b; rm -rf ~"},
                                     {"liborv-g.so", "Pkg"}, {"liborv-h.so", "libqt6core6t64"}}),
            "SQL Orv needs shared libraries that are missing on this system: liborv\\001B[2J.so, liborv-f.so, "
            "liborv-g.so, liborv-h.so.\nsudo apt-get install libqt6core6t64 pkg-a");
  for (const auto& [name, valid] : std::vector<std::pair<std::string, bool>>{
           {"libc6", true}, {"g++", true}, {"libstdc++6", true}, {"a", false}, {"-x", false}, {"Pkg", false},
           {"pkg b", false}, {"pkg;b", false}, {"", false}})
    EXPECT_EQ(IsDebianPackageName(name), valid) << name;
  // An install without a list (an older package) has nothing to check.
  test::TTestFolder empty;
  EXPECT_TRUE(MissingLibraries(empty.Path(), TLibraryResolver()).empty());
}

} // namespace
} // namespace orv::installer

#include "installer/net_check.h"
#include "platform/settings_store.h"
#include "core/core_settings.h"

namespace orv::installer {
namespace {

TEST(NetCheck, RefusesWithoutAnHttpsServiceAddress) {
  test::TTestFolder folder;
  const std::string config = folder / "config";
  const auto env = [config](const std::string& Name) -> std::optional<std::string> {
    if (Name == "XDG_CONFIG_HOME")
      return config;
    if (Name == "HOME")
      return config;
    return std::nullopt;
  };
  EXPECT_EQ(TestLarchConnect(env, nullptr).Message, "Connection failed (the web service address is not set)");
  auto store = platform::TSettingsStore::ForUser(env);
  store.CreateKey(kLarchRegistryKey);
  store.WriteString(kLarchRegistryKey, "WebServiceURL", "http://plain.example/");
  store.Save();
  const TNetCheckResult plain = TestLarchConnect(env, nullptr);
  EXPECT_FALSE(plain.Connected);
  EXPECT_EQ(plain.Message, "Connection failed (the web service address \"http://plain.example/\" is not an https address)");
  // Nothing listens on this port: the failure carries the client's reason.
  store.WriteString(kLarchRegistryKey, "WebServiceURL", "https://127.0.0.1:1/");
  store.Save();
  const TNetCheckResult refused = TestLarchConnect(env, nullptr);
  EXPECT_FALSE(refused.Connected);
  EXPECT_EQ(refused.Message.rfind("Connection failed ", 0), 0u);
  EXPECT_GT(refused.Message.size(), std::string("Connection failed ").size());
}

} // namespace
} // namespace orv::installer
