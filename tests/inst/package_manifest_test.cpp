// The package manifest: the relative-path rule, the reading rules of its keys, validation,
// and locating the file.

#include "inst/package_manifest.h"
#include "inst_test_folder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace orv::inst {
namespace {

// Slash and backslash both count as separators, so "..\\x" is refused like "../x". An empty
// component ("bin//x", "bin/"), a dot component or a drive prefix refuses the path even without a
// leading separator: "C:x" fails too. Blanks around a name do not matter, but a text of blanks
// alone counts as empty.
TEST(PackageManifest, RelativePathRule) {
  struct TCase {
    const char* Path;
    bool Safe;
  } cases[] = {
      {"bin/orvmain", true},  {"bin\\orvmain", true}, {" orvmain ", true},  {"a b/c", true},
      {"/bin/x", false},      {"bin//x", false},      {"bin/", false},      {"../x", false},
      {"..\\x", false},       {"bin/./x", false},     {"bin\\.\\x", false}, {"C:x", false},
      {"C:\\x", false},       {"\\\\server\\share\\x", false},              {"", false},
      {"   ", false},         {"bin/..", false},
  };
  for (const TCase& c : cases) {
    // The path is put into the failure message, since the expectation alone would not tell which
    // row broke.
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(IsSafeRelativePath(c.Path), c.Safe);
  }
}

/// A valid manifest with Extra spliced in before "files", and Files as its "files" value.
std::string Manifest(const std::string& Extra, const std::string& Files = R"([{"source":"bin/orvmain","target":"orvmain"}])") {
  // Extra lands directly before "files" and so has to end with its own comma. Files is pasted as
  // raw JSON, which lets a test pass a number, an object or null where the array belongs.
  return R"({"format_version":1,"package_id":"orv","package_version":"7.3.5.11","architecture":"x64",)"
         R"("payload_root":"payload",)" +
         Extra + R"("files":)" + Files + "}";
}

// The checks run in a fixed order and the first failure is the one reported. Each "no ..." row
// therefore supplies the fields checked before it: "no architecture" gives format_version,
// package_id and package_version, and stops at the next one. A format_version of "2" in quotes is
// accepted and the check moves on to package_id, while "abc" counts as missing.
TEST(PackageManifest, ValidationMessagesInOrder) {
  struct TCase {
    const char* Name;
    // Held as std::string because the UTF-16 row contains zero bytes. Its explicit length of 6
    // keeps them; a plain C string would end at the first one, after three bytes.
    std::string Json;
    const char* Error;
  } cases[] = {
      {"utf-16 text", std::string("\xFF\xFE{\0}\0", 6), "Package manifest is not valid JSON."},
      {"not json", "{", "Package manifest is not valid JSON."},
      {"array root", "[]", "Package manifest root must be a JSON object."},
      {"no format", R"({"package_id":"x"})", "Manifest field \"format_version\" is required."},
      {"format abc", R"({"format_version":"abc"})", "Manifest field \"format_version\" is required."},
      {"no id", R"({"format_version":"2"})", "Manifest field \"package_id\" is required."},
      {"blank version", R"({"format_version":1,"package_id":"p","package_version":" "})",
       "Manifest field \"package_version\" is required."},
      {"no architecture", R"({"format_version":1,"package_id":"p","package_version":"1"})",
       "Manifest field \"architecture\" is required."},
      {"no payload root", R"({"format_version":1,"package_id":"p","package_version":"1","architecture":"x64"})",
       "Manifest field \"payload_root\" must be a relative path."},
      {"no files", Manifest("", "[]"), "Manifest field \"files\" must contain at least one file."},
      {"numbered by objects only", Manifest("", R"([1,"x",{"source":"a","target":"a"},{"source":"../b","target":"b"}])"),
       "Manifest file entry 2 has an invalid source path."},
      {"bad target", Manifest("", R"([{"source":"a","target":"C:a"}])"),
       "Manifest file entry 1 has an invalid target path."},
  };
  // In the "numbered by objects only" row the array is 1, "x", then two objects. The first two
  // elements are passed over without a number, so the bad "../b" is the fourth element but is
  // reported as entry 2.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new manifest for each row, so a message left by the row before cannot satisfy the check.
    TOrvupdatePackageManifest manifest;
    EXPECT_FALSE(ParsePackageManifest(c.Json, manifest));
    EXPECT_EQ(manifest.ValidationError, c.Error);
  }
}

// A package is outside text: what it names reaches paths, the log and the terminal, so a line
// break or a terminal sequence in it refuses the package, whichever field it is in.
TEST(PackageManifest, ControlCharactersInWhatThePackageNamesRefuseIt) {
  struct TCase {
    const char* Name;
    std::string Json;
    const char* Error;
  } cases[] = {
      {"forged log line in the id",
       R"({"format_version":1,"package_id":"orv\r\n2026-01-01 00:00:00 [INSTALL] done","package_version":"1",)"
       R"("architecture":"x64","payload_root":"payload","files":[{"source":"a","target":"a"}]})",
       "Manifest field \"package_id\" holds a control character."},
      {"terminal sequence in the version", Manifest("").replace(Manifest("").find("7.3.5.11"), 8, "7\\u001b[31m"),
       "Manifest field \"package_version\" holds a control character."},
      {"line separator in the product name", Manifest(R"("product_name":"SQL\u2028Orv",)"),
       "Manifest field \"product_name\" holds a control character."},
      {"line feed inside the launch program", Manifest(R"("launch_executable":"orv\nmain",)"),
       "Manifest field \"launch_executable\" holds a control character."},
      {"line feed inside a target", Manifest("", R"([{"source":"a","target":"a"},{"source":"b","target":"b\nc"}])"),
       "Manifest file entry 2 holds a control character in its paths."},
      {"carriage return inside a source", Manifest("", R"([{"source":"bin\rx","target":"x"}])"),
       "Manifest file entry 1 holds a control character in its paths."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOrvupdatePackageManifest manifest;
    EXPECT_FALSE(ParsePackageManifest(c.Json, manifest));
    EXPECT_EQ(manifest.ValidationError, c.Error);
  }
  // A tab is no line break, and the kept texts nothing reads are not checked.
  TOrvupdatePackageManifest manifest;
  EXPECT_TRUE(ParsePackageManifest(Manifest(R"("product_name":"SQL\tOrv","release_channel":"a\nb",)"), manifest))
      << manifest.ValidationError;
}

// One manifest gathers the lenient readings: a UTF-8 byte order mark before the text is skipped,
// and booleans, kinds and sizes may be written loosely. The checks below pin how far that goes.
TEST(PackageManifest, ReadingRulesOfTheKeys) {
  TOrvupdatePackageManifest manifest;
  ASSERT_TRUE(ParsePackageManifest(
      "\xEF\xBB\xBF" +
          Manifest(R"("allow_inplace_update":" TRUE ","main_executable":"orvmain","launch_executable":"",)",
                   R"([{"source":"bin/orvmain","target":"orvmain","kind":"APP","sha256":"ab","size":"12abc"},)"
                   R"({"source":"x","target":"y","kind":" app","size":1.5}])"),
      manifest))
      << manifest.ValidationError;
  // The value was the string " TRUE ", so booleans given as text are trimmed and compared without
  // regard to case.
  EXPECT_TRUE(manifest.AllowInPlaceUpdate);
  // launch_executable was present but empty, so the main executable takes its place.
  EXPECT_EQ(manifest.LaunchExecutable, "orvmain");
  EXPECT_EQ(manifest.UpdaterExecutable, "") << "an absent key empties the field";
  ASSERT_EQ(manifest.Files.size(), 2u);
  EXPECT_EQ(manifest.Files[0].Kind, TOrvupdatePackageFileKind::opfkApp);
  // The size "12abc" keeps its leading digits. The second entry's 1.5 is cut to 1 in the same way,
  // not rounded up.
  EXPECT_EQ(manifest.Files[0].Size, 12);
  EXPECT_TRUE(manifest.Files[0].SizeGiven);
  EXPECT_EQ(manifest.Files[1].Kind, TOrvupdatePackageFileKind::opfkUnknown) << "kinds are not trimmed";
  EXPECT_EQ(manifest.Files[1].Size, 1);
  EXPECT_EQ(manifest.Files[1].Sha256, "");
  EXPECT_EQ(DescribePackageManifest(manifest),
            "Package Id: orv\r\nVersion: 7.3.5.11\r\nArchitecture: x64\r\nIn-Place Update: True\r\nFiles: 2");

  // Value is raw JSON, so the quotes in "\"yes\"" make it a string while 1 stays a number. Neither
  // means true; the word true does, bare or as text.
  struct TBool {
    const char* Value;
    bool Expected;
  } booleans[] = {{"true", true}, {"\"yes\"", false}, {"1", false}, {"\"False\"", false}, {"null", false}};
  // The manifest is reused from row to row. The first row leaves the flag on, so the "yes" row
  // also shows that a new parse replaces the old value.
  for (const TBool& b : booleans) {
    SCOPED_TRACE(b.Value);
    ASSERT_TRUE(ParsePackageManifest(Manifest(std::string("\"allow_inplace_update\":") + b.Value + ","), manifest));
    EXPECT_EQ(manifest.AllowInPlaceUpdate, b.Expected);
  }
  ASSERT_TRUE(ParsePackageManifest(Manifest(""), manifest));
  EXPECT_FALSE(manifest.AllowInPlaceUpdate) << "an absent key means false";
  // These 23 digits do not fit a 64-bit integer, and a double would lose the last ones. The
  // expected text can only come from keeping the number as written.
  ASSERT_TRUE(ParsePackageManifest(Manifest(R"("package_type":12345678901234567890123,)"), manifest));
  EXPECT_EQ(manifest.PackageType, "12345678901234567890123") << "numbers keep the text they were written with";
}

// LeadingInteger takes what it can from the front and gives 0 when there is nothing, as for "abc".
// StrictInteger32 needs the whole text to be a number that fits a signed 32-bit value: 4294967295
// is above 2147483647, so it has no strict value although the loose one is exact. Leading blanks
// and the hex prefixes $ and 0x are accepted by both, so "$1F" gives 16 + 15 = 31.
TEST(PackageManifest, NumberConversionTakesTheLeadingDigits) {
  struct TCase {
    const char* Text;
    int64_t Loose;
    bool Strict;
  } cases[] = {{"12abc", 12, false}, {"abc", 0, false}, {" 42", 42, true}, {"$1F", 31, true},
               {"0x10", 16, true},   {"-4", -4, true},  {"1.5", 1, false}, {"4294967295", 4294967295, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(LeadingInteger(c.Text), c.Loose);
    EXPECT_EQ(StrictInteger32(c.Text).has_value(), c.Strict);
  }
}

TEST(PackageManifest, FilesOfAnotherTypeAndExecutablesOutsideTheFolderAreRefused) {
  TOrvupdatePackageManifest manifest;
  // A wrong type gets its own message, apart from the one for an empty array, which is the right
  // type with nothing in it. Null counts as a wrong type here, not as an absent key.
  for (const char* files : {R"({"a":1})", "3", "\"bin/orvmain\"", "null"}) {
    SCOPED_TRACE(files);
    EXPECT_FALSE(ParsePackageManifest(Manifest("", files), manifest));
    EXPECT_EQ(manifest.ValidationError, "Manifest field \"files\" must be an array of file entries.");
  }
  struct TCase {
    const char* Key;
    const char* Value;
  } cases[] = {{"launch_executable", "../../outside/evil.sh"}, {"main_executable", "../../outside/evil.sh"},
               {"main_executable", "/usr/bin/evil"},           {"updater_executable", "bin/../../x"},
               {"launch_executable", "C:evil"}};
  // All three executable fields follow the relative-path rule, and the message repeats both the
  // key and the value as written. "bin/../../x" shows that a harmless first component does not
  // excuse a later "..".
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Key) + "=" + c.Value);
    EXPECT_FALSE(ParsePackageManifest(Manifest(fmt::format(R"("{}":"{}",)", c.Key, c.Value)), manifest));
    EXPECT_EQ(manifest.ValidationError, fmt::format("Manifest field \"{}\" must be a relative path inside the install "
                                                    "folder: \"{}\".",
                                                    c.Key, c.Value));
  }
  // A sub-folder is fine: the rule bars leaving the install folder, not naming a folder inside it.
  EXPECT_TRUE(ParsePackageManifest(Manifest(R"("launch_executable":"bin/orvmain",)"), manifest))
      << manifest.ValidationError;
}

TEST(PackageManifest, LocatingTheManifest) {
  test::TTestFolder folder;
  folder.Write("pkg/orvupdate-package.json", Manifest(""));
  folder.Write("other/custom.json", Manifest(""));
  folder.Write("other/notes.txt", "x");
  std::string root;
  std::string path;
  // A folder is searched for the manifest under its fixed name, and the trailing slash is dropped
  // from the root that comes back.
  EXPECT_TRUE(LocatePackageManifest(folder / "pkg/", root, path));
  EXPECT_EQ(root, folder / "pkg");
  EXPECT_EQ(path, folder / "pkg/orvupdate-package.json");
  // A file named directly may have a name of its own; its folder becomes the package root.
  EXPECT_TRUE(LocatePackageManifest(folder / "other/custom.json", root, path));
  EXPECT_EQ(root, folder / "other");
  // The file exists, so it is refused for what it is called and not for being absent.
  EXPECT_FALSE(LocatePackageManifest(folder / "other/notes.txt", root, path));
  EXPECT_FALSE(LocatePackageManifest(" ", root, path));

  TOrvupdatePackageManifest manifest;
  // The folder does hold custom.json, but a search by folder accepts the fixed name alone.
  EXPECT_FALSE(ResolvePackageManifest(folder / "other", root, path, manifest));
  EXPECT_EQ(manifest.ValidationError, "Could not resolve package manifest from \"" + (folder / "other") + "\".");
  folder.Write("bad/orvupdate-package.json", "{}");
  EXPECT_FALSE(ResolvePackageManifest(folder / "bad", root, path, manifest));
  EXPECT_EQ(manifest.ValidationError,
            "Manifest field \"format_version\" is required. (\"" + (folder / "bad/orvupdate-package.json") + "\")")
      << "a bad manifest is named";
  // A manifest that is there but cannot be read says why, in the system's words.
  std::filesystem::create_directories(folder / "eio");
  // On Linux this file opens, but reading it from offset 0 fails with EIO because nothing is
  // mapped at that address. That gives a read error after a successful open, which removing
  // permissions would not do, least of all for root.
  std::filesystem::create_symlink("/proc/self/mem", folder / "eio/orvupdate-package.json");
  EXPECT_FALSE(ResolvePackageManifest(folder / "eio", root, path, manifest));
  EXPECT_EQ(manifest.ValidationError, "Package manifest \"" + (folder / "eio/orvupdate-package.json") +
                                          "\" could not be read: " + std::generic_category().message(EIO));
  // A validation message gets the manifest's path appended in brackets, whereas the read error
  // above already has the path inside its sentence.
  folder.Write("cast/orvupdate-package.json", Manifest("", "{}"));
  EXPECT_FALSE(ResolvePackageManifest(folder / "cast", root, path, manifest));
  EXPECT_EQ(manifest.ValidationError, "Manifest field \"files\" must be an array of file entries. (\"" +
                                          (folder / "cast/orvupdate-package.json") + "\")");
}

} // namespace
} // namespace orv::inst
