// The installer's plain rules: program folders, legacy names, the setup version and companion
// archive, the switch grammar and the payload trailer.

#include "installer/larch_conf_base.h"
#include "inst_test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace orv::installer {
namespace {

namespace fs = std::filesystem;

// A fixed environment in which HOME is the one name set, so expected defaults such as
// "/home/ann/.local/opt" do not depend on the account that runs the test.
std::optional<std::string> HomeOnly(const std::string& Name) {
  if (Name == "HOME")
    return std::string("/home/ann");
  return std::nullopt;
}

TEST(FolderRules, BaseAndProductFolders) {
  struct TCase {
    const char* Input;
    bool AsRoot;
    const char* Base;
    const char* Product;
  };
  // The base is the input without a trailing product folder, and the product folder is that base
  // plus "/orv", so a path is never doubled to ".../orv/orv". For "  /srv/apps/SQL Larch V7/orv/ "
  // the blanks, the last slash and "orv" go, then "/orv" is added back. "orvx" is a different name
  // and stays. Blank input gives the default for the caller, "/opt" for root; "/orv" does too, as
  // cutting it would leave nothing but the root folder.
  const TCase cases[] = {
      {"/srv/apps/SQL Larch V7", false, "/srv/apps/SQL Larch V7", "/srv/apps/SQL Larch V7/orv"},
      {"/srv/apps/SQL Larch V7/", false, "/srv/apps/SQL Larch V7", "/srv/apps/SQL Larch V7/orv"},
      {"  /srv/apps/SQL Larch V7/orv/ ", false, "/srv/apps/SQL Larch V7", "/srv/apps/SQL Larch V7/orv"},
      // The product folder's name is compared with case ignored: "ORV" and "Orv" are it too.
      {"/srv/apps/ORV/", false, "/srv/apps", "/srv/apps/orv"},
      {"/srv/apps/Orv", false, "/srv/apps", "/srv/apps/orv"},
      {"/srv/apps/orvx", false, "/srv/apps/orvx", "/srv/apps/orvx/orv"},
      {"/srv/x/../apps/./y", false, "/srv/apps/y", "/srv/apps/y/orv"},
      {"", false, "/home/ann/.local/opt", "/home/ann/.local/opt/orv"},
      {"   ", true, "/opt", "/opt/orv"},
      {"/orv", false, "/home/ann/.local/opt", "/home/ann/.local/opt/orv"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    EXPECT_EQ(BaseInstallFolder(c.Input, HomeOnly, c.AsRoot), c.Base);
    EXPECT_EQ(ProductInstallFolder(c.Input, HomeOnly, c.AsRoot), c.Product);
  }
  // Normalizing alone fills in no default: a blank stays empty, and the default comes in at
  // BaseInstallFolder.
  EXPECT_EQ(NormalizeFolder("  "), "");
}

TEST(FolderRules, FirstExistingFolder) {
  test::TTestFolder folder;
  fs::create_directories(folder / "a");
  fs::create_directories(folder / "b");
  // Both folders exist here, so the order of the arguments decides; the result loses its trailing
  // slash.
  EXPECT_EQ(FirstExistingFolder(folder / "a/", folder / "b"), folder / "a");
  EXPECT_EQ(FirstExistingFolder(folder / "gone", folder / "b/"), folder / "b");
  // With neither folder present the first name that is not blank comes back, so a result does not
  // prove that the folder exists.
  EXPECT_EQ(FirstExistingFolder(folder / "gone/", folder / "gone2"), folder / "gone");
  EXPECT_EQ(FirstExistingFolder("  ", folder / "gone2/"), folder / "gone2");
}

TEST(FolderRules, ExecutableBaseNameCutsOneSuffix) {
  // A folder part and ".exe" are dropped, then one suffix, matched without regard to case. "_64RO"
  // and "_64_BETA" count as one suffix each, so "X_64RO.exe" gives "X", while "X_RO_64.exe" loses
  // just "_64" and gives "X_RO".
  const std::pair<const char*, const char*> cases[] = {
      {"SQLORV7_64.exe", "SQLORV7"}, {"SQLORV7.exe", "SQLORV7"},   {"X_64RO.exe", "X"},
      {"X_64_BETA.exe", "X"},        {"XBETA.exe", "X"},           {"/p/SQLORV7_ro.exe", "SQLORV7"},
      {"X_RO_64.exe", "X_RO"},       {"orvmain", "orvmain"}};
  for (const auto& [input, expected] : cases)
    EXPECT_EQ(ExecutableBaseName(input), expected) << input;
}

TEST(FolderRules, TenLegacyNames) {
  // Both arguments reduce to the base "SQLORV7", so the list holds one set of ten names rather
  // than twenty. The order is part of the check: five names without "_64", then five with it.
  const std::vector<std::string> names = BuildLegacyExecutableNames("SQLORV7.exe", "SQLORV7_64.exe");
  const std::vector<std::string> expected{"SQLORV7.exe",      "SQLORV7RO.exe",     "SQLORV7BETA.exe",
                                          "SQLORV7_RO.exe",   "SQLORV7_BETA.exe",  "SQLORV7_64.exe",
                                          "SQLORV7_64RO.exe", "SQLORV7_64BETA.exe", "SQLORV7_64_RO.exe",
                                          "SQLORV7_64_BETA.exe"};
  EXPECT_EQ(names, expected);
  // Two bases come sorted without regard to case, each with its ten names.
  const std::vector<std::string> two = BuildLegacyExecutableNames("zed.exe", "Alpha_64.exe");
  ASSERT_EQ(two.size(), 20u);
  // "Alpha_64.exe" was passed second but its base "Alpha" sorts first and fills places 0 to 9, so
  // "zed.exe" starts the second set at 10.
  EXPECT_EQ(two.front(), "Alpha.exe");
  EXPECT_EQ(two[10], "zed.exe");
  // A name goes in as given, once whatever its letter case; a blank one never.
  std::vector<std::string> list;
  for (const char* name : {" a.exe", "   ", " A.EXE", "b.exe"})
    AddUniqueName(name, list);
  EXPECT_EQ(list, (std::vector<std::string>{" a.exe", "b.exe"}));
  EXPECT_TRUE(IsKeptSupportFile("OrvUpdate.exe"));
  EXPECT_FALSE(IsKeptSupportFile("other.exe"));
}

TEST(FolderRules, ParseSetupVersion) {
  const std::pair<const char*, const char*> cases[] = {
      {"/d/orvsetup-7.3.5.11-x64", "7.3.5.11"}, {"ORVSETUP-7.3.5.11-X64.exe", "7.3.5.11"},
      {"orvsetup-7.3.5-x64", ""},               {"orvsetup-7.3.5.x-x64", ""},
      {"orvsetup-7.3.5.1.2-x64", ""},           {"orvsetup", ""},
      {"a-1..2.3-1.2.3.4", "1.2.3.4"}};
  for (const auto& [input, expected] : cases) {
    // Declared anew for each case, so a version found earlier cannot show up in a later one. An
    // empty expected text also stands for a false return.
    std::string version;
    EXPECT_EQ(ParseSetupVersion(input, version), *expected != '\0') << input;
    EXPECT_EQ(version, expected) << input;
  }
}

TEST(FolderRules, CompanionArchivePrefersExactThenNewestStable) {
  test::TTestFolder folder;
  // Sets each archive's age explicitly, so the choice does not hang on how fast the files are
  // written.
  const auto at = [&](const std::string& Name, int SecondsAgo) {
    const std::string path = folder.Write(Name, "zip");
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(SecondsAgo));
    return path;
  };
  const std::string old_one = at("orvsu-7.3.4.2-x64-update.zip", 300);
  const std::string newer = at("orvsu-7.3.5.0-x64-update.zip", 200);
  // These three are more recent and higher in version than the expected one, so each would win if
  // beta, read-only or foreign names were not left out.
  at("orvsu-7.4.0.1-beta-x64-update.zip", 10);
  at("orvsu-7.4.0.2-ro-x64-update.zip", 10);
  at("other-7.9.9.9-x64-update.zip", 1);
  EXPECT_EQ(FindCompanionUpdateZip(folder / "orvsetup"), newer);
  // The exact version wins although a newer stable archive lies beside it.
  EXPECT_EQ(FindCompanionUpdateZip(folder / "orvsetup-7.3.4.2-x64"), old_one);
  // A version without its archive falls back to the newest stable one.
  EXPECT_EQ(FindCompanionUpdateZip(folder / "orvsetup-7.3.9.9-x64"), newer);
  test::TTestFolder empty;
  EXPECT_EQ(FindCompanionUpdateZip(empty / "orvsetup"), "");
}

TEST(SwitchGrammar, ConsoleActions) {
  using K = TSetupAction::TKind;
  struct TCase {
    std::vector<std::string> Args;
    std::vector<std::pair<K, std::string>> Actions;
  };
  // Arguments are read from left to right, and each "/S" takes the package path known by then.
  // Every "=" is removed from the value, so "/p=/x=y" gives "/xy", and outer blanks are trimmed.
  // Switches match as a whole: "/Sx" and "/home/u/S" yield no action. Here an unknown switch just
  // gives an empty list; HandleSetupCommandLine is what refuses it with exit code 2.
  const TCase cases[] = {
      {{"/P=/pkg", "/S"}, {{K::sakSilentInstall, "/pkg"}}},
      {{"/P", "/pkg", "/S"}, {{K::sakSilentInstall, "/pkg"}}},
      // Too late: the package switch applies only to a later "/S".
      {{"/S", "/P", "/pkg"}, {{K::sakSilentInstall, ""}}},
      // A lone "=" is the value; removing "=" leaves nothing, so the carried package is used.
      {{"/package", "=", "/pkg", "/S"}, {{K::sakSilentInstall, ""}}},
      {{"/PACKAGE= /a b ", "/s"}, {{K::sakSilentInstall, "/a b"}}},
      {{"/p=/x=y", "/S"}, {{K::sakSilentInstall, "/xy"}}},
      {{"/U", "/S"}, {{K::sakUninstall, ""}, {K::sakSilentInstall, ""}}},
      {{"-u", "-P", "/pkg", "-S"}, {{K::sakUninstall, ""}, {K::sakSilentInstall, "/pkg"}}},
      {{"/X"}, {}},
      {{"/P"}, {}},
      {{"/Sx", "/home/u/S"}, {}},
  };
  for (const TCase& c : cases) {
    std::string trace;
    for (const std::string& arg : c.Args)
      trace += "[" + arg + "]";
    SCOPED_TRACE(trace);
    const std::vector<TSetupAction> actions = ParseSetupCommandLine(c.Args);
    // Must stop the test on a mismatch, since the loop below indexes the expected list by the
    // actual count.
    ASSERT_EQ(actions.size(), c.Actions.size());
    for (size_t i = 0; i < actions.size(); ++i) {
      EXPECT_EQ(actions[i].Kind, c.Actions[i].first);
      EXPECT_EQ(actions[i].PackagePath, c.Actions[i].second);
    }
  }
}

class PayloadTrailer : public ::testing::Test {
protected:
  // Lays the file out as program, package, updater, trailer. A non-empty Edit replaces the whole
  // body, trailer included.
  std::string Setup(const std::string& Package, const std::string& Updater, const std::string& Edit = {}) {
    std::string body = "#!program#" + Package + Updater + ComposePayloadTrailer(Package, Updater);
    if (!Edit.empty())
      body = Edit;
    return FFolder.Write("orvsetup", body);
  }
  test::TTestFolder FFolder;
};

TEST_F(PayloadTrailer, RoundTripAndDigestCheck) {
  const std::string setup = Setup("PK-archive", "updater-bytes");
  TSetupPayloads payloads;
  std::string error;
  ASSERT_TRUE(ReadSetupPayloads(setup, payloads, error)) << error;
  // "#!program#" is 10 bytes long, so the package starts at 10 and, being 10 bytes itself, puts
  // the updater at 20.
  EXPECT_EQ(payloads.PackageOffset, 10u);
  EXPECT_EQ(payloads.PackageSize, 10u);
  EXPECT_EQ(payloads.UpdaterSize, 13u);
  ASSERT_TRUE(SavePayloadToFile(setup, payloads.UpdaterOffset, payloads.UpdaterSize, payloads.UpdaterSha256,
                                FFolder / "orvupdate", true, error))
      << error;
  EXPECT_EQ((fs::status(FFolder / "orvupdate").permissions() & fs::perms::all), fs::perms::owner_all);
  std::ifstream in(FFolder / "orvupdate");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "updater-bytes");

  // One byte changed inside the package: refused, and nothing is left under either name.
  std::ifstream whole(setup, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(whole), {});
  // Offset 12 is the third byte of the package, its "-". Length and trailer stay the same, so
  // ReadSetupPayloads still succeeds; the digest is compared when the payload is saved.
  bytes[12] = 'X';
  const std::string tampered = FFolder.Write("tampered", bytes);
  ASSERT_TRUE(ReadSetupPayloads(tampered, payloads, error));
  EXPECT_FALSE(SavePayloadToFile(tampered, payloads.PackageOffset, payloads.PackageSize, payloads.PackageSha256,
                                 FFolder / "pkg.zip", false, error));
  EXPECT_NE(error.find("does not match its SHA-256 digest"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(FFolder / "pkg.zip"));
  EXPECT_FALSE(fs::exists(FFolder / "pkg.zip.part"));
}

TEST_F(PayloadTrailer, DamagedOrMissingTrailer) {
  TSetupPayloads payloads;
  std::string error;
  EXPECT_FALSE(ReadSetupPayloads(Setup("", "", "short"), payloads, error));
  EXPECT_NE(error.find("carries no payload trailer"), std::string::npos);
  // Sizes larger than the file.
  std::string trailer = ComposePayloadTrailer(std::string(5000, 'a'), "b");
  // The trailer is well formed but claims 5001 payload bytes, while a single byte stands before
  // it.
  EXPECT_FALSE(ReadSetupPayloads(Setup("", "", "x" + trailer), payloads, error));
  EXPECT_NE(error.find("is damaged"), std::string::npos) << error;
  EXPECT_FALSE(ReadSetupPayloads(FFolder / "missing", payloads, error));
  EXPECT_EQ(error.rfind("Could not read the setup program \"" + (FFolder / "missing") + "\": ", 0), 0u)
      << "with the system's reason: " << error;
}

TEST(Staging, PrivateFreshFolder) {
  test::TTestFolder folder;
  const auto env = [&](const std::string& Name) -> std::optional<std::string> {
    if (Name == "TMPDIR")
      return folder.Path();
    return std::nullopt;
  };
  std::string error;
  const std::string one = MakeStagingFolder("setup-1", env, error);
  // The same session id twice must still give two folders, so the id alone does not make the name.
  const std::string two = MakeStagingFolder("setup-1", env, error);
  ASSERT_FALSE(one.empty()) << error;
  EXPECT_NE(one, two);
  EXPECT_EQ(fs::path(one).parent_path(), fs::path(folder.Path()));
  EXPECT_EQ(fs::status(one).permissions() & fs::perms::all, fs::perms::owner_all);
  // The id changes with the clock, so its length is compared: 6 + 8 + 1 + 6 = 21 characters.
  EXPECT_EQ(NewSetupSessionId().size(), std::string("setup-yyyymmdd-hhnnss").size());
}

} // namespace
} // namespace orv::installer
