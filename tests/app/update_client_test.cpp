// The version-check reply, the in-place package choice and the staging of an update package.

#include "app/web/update_client.h"
#include "inst/update_archive.h"
#include "core/crypto.h"
#include "core/main_thread_queue.h"
#include "core/temp_folder.h"
#include "platform/safe_file.h"
#include "web_test_support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <zip.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>
#include <cstring>

namespace orv {
namespace {

using test::TTempFolder;

// Parsing throws on malformed JSON, so a typo in one of the literals below ends the test with an
// exception instead of handing the client an empty reply.
nlohmann::ordered_json Reply(const std::string& Text) { return nlohmann::ordered_json::parse(Text); }

TEST(UpdateReplyTest, ReadsTheStateAndNormalisesUrls) {
  TMainThreadQueue queue;
  TUpdateClient client(queue, "6.0.0", TWebConfig{});
  client.ReadVersionState(Reply(R"({"version_state": {
      "current_version": "6.0.0", "latest_version": "6.1.0", "available_version": "6.1.0",
      "update_available": true, "product_code": "ORV", "download_url": "//downloads.example/orv",
      "allow_inplace_update": true, "update_block_message": "line1\nline2",
      "package_artifacts": {
        "x64": {"filename": "orv-6.1.zip", "file_hash": "ABCDEF", "file_size": "1234",
                "download_url": "downloads.example/orv-6.1.zip"},
        "x86": {"filename": "orv32.zip", "file_size": 77, "download_url": "HTTP://old.example/a"}}}})"));
  const auto& state = client.LastVersionState();
  EXPECT_EQ("6.1.0", state.LatestVersion);
  EXPECT_TRUE(state.UpdateAvailable);
  EXPECT_EQ("https://downloads.example/orv", state.DownloadUrl);
  // The raw string holds a JSON escape, so the parser yields a bare line feed, and the client
  // turns it into CR LF.
  EXPECT_EQ("line1\r\nline2", state.UpdateBlockMessage);
  // The reply has no architecture field inside a package; the value matches the key the package
  // stands under.
  EXPECT_EQ("x64", state.PackageX64.Architecture);
  EXPECT_EQ("https://downloads.example/orv-6.1.zip", state.PackageX64.DownloadUrl);
  EXPECT_EQ(1234, state.PackageX64.FileSize);
  EXPECT_EQ("HTTP://old.example/a", state.PackageX86.DownloadUrl);
  EXPECT_EQ(77, state.PackageX86.FileSize);

  // The same client reads a second reply, this time without version_state. The earlier update must
  // not linger, yet the package slots keep their architecture names.
  client.ReadVersionState(Reply(R"({"message": "no state"})"));
  EXPECT_FALSE(client.LastVersionState().UpdateAvailable);
  EXPECT_EQ("x86", client.LastVersionState().PackageX86.Architecture);
}

// Each input goes through three independent helpers, so a row also shows what a helper makes of
// text meant for another.
TEST(UpdateReplyTest, SmallTextRules) {
  struct TCase {
    std::string Input;
    std::string Url;
    int64_t Number;
    std::string BeforeLink;
  };
  const TCase cases[] = {
      {"", "", 0, ""},
      {" //h/p ", "https://h/p", 0, "//h/p"},
      {"host.example/x", "https://host.example/x", 0, "host.example/x"},
      {"HTTPS://H/X", "HTTPS://H/X", 0, "HTTPS://H/X"},
      {" 42 ", "https://42", 42, "42"},
      {"12abc", "https://12abc", 0, "12abc"},
      {"New release. <A>Read more</a>", "https://New release. <A>Read more</a>", 0, "New release."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Input);
    EXPECT_EQ(c.Url, NormalizeDownloadUrl(c.Input));
    EXPECT_EQ(c.Number, ParseInt64(c.Input));
    EXPECT_EQ(c.BeforeLink, TrimAtLink(c.Input));
  }
}

// The reason given for refusing an in-place update is also the hint of the update action, so both
// are checked from the same state.
TEST(UpdateReplyTest, InPlaceArtifactReasonsAndTheUpdateAction) {
  struct TCase {
    std::string StateJson;
    bool Available;
    std::string Reason;
  };
  // The rows show which reason wins. Without an update nothing else matters; a disallowed update
  // is reported before the missing package, with the site's own message trimmed and preferred over
  // the default text. An x86 package alone, or an x64 package with an empty URL, counts as no
  // package.
  const TCase cases[] = {
      {R"({"update_available": false})", false, "SQL Larch is already on the latest available release."},
      {R"({"update_available": true, "allow_inplace_update": false})", false,
       "This release must be installed using setup rather than an in-place update."},
      {R"({"update_available": true, "allow_inplace_update": false, "update_block_message": " Use setup. "})",
       false, "Use setup."},
      {R"({"update_available": true, "allow_inplace_update": true,
           "package_artifacts": {"x86": {"filename": "a.zip", "download_url": "h/a.zip"}}})",
       false, "The website did not publish a compatible x64 update package for this release."},
      {R"({"update_available": true, "allow_inplace_update": true,
           "package_artifacts": {"x64": {"filename": "a.zip", "download_url": ""}}})",
       false, "The website did not publish a compatible x64 update package for this release."},
      {R"({"update_available": true, "allow_inplace_update": true, "available_version": "6.2",
           "package_artifacts": {"x64": {"filename": "a.zip", "download_url": "h/a.zip"}}})",
       true, ""},
  };
  TMainThreadQueue queue;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.StateJson);
    TUpdateClient client(queue, "6.0.0", TWebConfig{});
    // A row holds just the inner object; the wrapper adds the key the client looks for.
    client.ReadVersionState(Reply("{\"version_state\": " + c.StateJson + "}"));
    TUpdatePackageArtifact artifact;
    std::string reason;
    EXPECT_EQ(c.Available, client.TryGetInPlaceUpdateArtifact(artifact, reason));
    EXPECT_EQ(c.Reason, reason);
    // The notes end in a link, which the toast must not show: it is cut at the tag, leaving
    // "Release notes".
    const auto action = RefreshUpdateAction(&client, /*ShowToast=*/true, "Release notes <a>link</a>",
                                            /*OnlyIfAvailable=*/false);
    EXPECT_EQ(c.Available, action.Visible);
    if (c.Available) {
      // The version in the hint comes from available_version; this row has no latest_version at
      // all.
      EXPECT_EQ("Download and install 6.2", action.Hint);
      EXPECT_EQ("Release notes\r\n\r\nUse Update Now to install this release in place.", action.Toast);
    } else {
      EXPECT_EQ(c.Reason, action.Hint);
      EXPECT_EQ("Release notes", action.Toast);
    }
  }
  // With no client there is no state to read, and the call must still return an action, here with
  // an empty toast.
  EXPECT_EQ("", RefreshUpdateAction(nullptr, true, "", false).Toast);
}

/// The updater is started from the program's own folder with each switch as one argument,
/// and logs to the private state folder; a folder without it is named in the message.
TEST(UpdateClientTest, StartUpdaterStartsTheFoldersUpdater) {
  test::TTempFolder folder;
  const std::filesystem::path program = folder.Path() / "my orv";
  std::filesystem::create_directories(program);
  TUpdaterStartOptions options;
  options.ProgramFolder = program;
  options.ParentPid = 4242;
  const std::string state = (folder.Path() / "state").string();
  // The lookup stands in for the real environment. It answers for one variable and reports others
  // as unset, so the log path depends on the test folder alone. The path is captured by value, so
  // the function does not depend on the local string.
  options.Env = [state](const std::string& Name) -> std::optional<std::string> {
    if (Name == "XDG_STATE_HOME")
      return state;
    return std::nullopt;
  };
  std::string error;
  // The program folder exists but is still empty, so this first start must fail before the stub is
  // written.
  EXPECT_FALSE(StartUpdater("/pkg", error, options));
  EXPECT_EQ("orvupdate is not installed in this SQL Larch folder.", error);

  const std::filesystem::path record = folder.Path() / "args.txt";
  {
    std::ofstream stub(program / "orvupdate");
    // The stub prints one argument per line, then its working directory, all to a .part file that
    // it finally renames. The record therefore appears complete or not at all, and the wait below
    // cannot read half of it.
    stub << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string() << ".part'\n"
         << "pwd >> '" << record.string() << ".part'\nmv '" << record.string() << ".part' '" << record.string() << "'\n";
  }
  std::filesystem::permissions(program / "orvupdate", std::filesystem::perms::owner_all);
  ASSERT_TRUE(StartUpdater("/pkg root", error, options)) << error;
  // The stub runs in its own process, so its record may come after StartUpdater returns. The wait
  // ends after 100 ticks of 50 ms, about five seconds; without a record the count check then fails
  // on an empty list.
  for (int tick = 0; tick < 100 && !std::filesystem::exists(record); ++tick)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(record);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);)
    args.push_back(line);
  // Nine switches and the line from pwd. Had the blank in "/pkg root" split its argument, there
  // would be eleven lines.
  ASSERT_EQ(args.size(), 10u);
  EXPECT_EQ(args[0], "/update");
  EXPECT_EQ(args[1], "/caller=larch");
  EXPECT_EQ(args[2], "/package=/pkg root");
  EXPECT_EQ(args[3], "/installpath=" + program.string());
  // rfind with position 0 tests for a prefix, because the rest of the log name and of the session
  // is not fixed by the test.
  EXPECT_EQ(args[4].rfind("/log=" + state + "/SQL Larch/Logs/orvupdate-", 0), 0u) << args[4];
  EXPECT_EQ(args[5].rfind("/session=larch-", 0), 0u) << args[5];
  EXPECT_EQ(args[6], "/parentpid=4242");
  EXPECT_EQ(args[7], "/quiet");
  EXPECT_EQ(args[8], "/restart");
  EXPECT_EQ(args[9], program.string()) << "it runs in the program folder";
  struct stat info {};
  ASSERT_EQ(0, ::stat((state + "/SQL Larch").c_str(), &info));
  EXPECT_EQ(0700u, info.st_mode & 0777) << "the update log folder is private";
}

// A program folder this user cannot write is left for the updater to ask for rights only when
// something can ask: pkexec on $PATH or $ORV_ELEVATION_COMMAND; else the window is told why.
TEST(UpdateClientTest, AnUnwritableFolderNeedsAnElevationCommand) {
  test::TTempFolder folder;
  const std::filesystem::path program = folder.Path() / "program";
  const std::filesystem::path bin = folder.Path() / "bin";
  std::filesystem::create_directories(program);
  std::filesystem::create_directories(bin);
  // The temporary stream is closed at the end of the statement, so the script is complete before
  // its mode is changed and before anything may run it.
  std::ofstream(program / "orvupdate") << "#!/bin/sh\n";
  std::filesystem::permissions(program / "orvupdate", std::filesystem::perms::owner_all);
  std::ofstream(bin / "pkexec") << "#!/bin/sh\n";
  std::filesystem::permissions(bin / "pkexec", std::filesystem::perms::owner_all);
  struct TCase {
    std::string Path, Command;
    bool Starts;
  };
  // The rows are: nobody to ask; pkexec found in the second PATH entry after a missing folder; a
  // configured command that does not exist, which fails even though pkexec is on PATH; and a
  // configured command that works with an empty PATH.
  for (const TCase& c : {TCase{"", "", false}, TCase{"/nonexistent:" + bin.string(), "", true},
                         TCase{bin.string(), "/nonexistent/elevate", false},
                         TCase{"", (bin / "pkexec").string(), true}}) {
    SCOPED_TRACE(c.Path + " | " + c.Command);
    TUpdaterStartOptions options;
    options.ProgramFolder = program;
    // The folder is really writable, so the answer is forced. Changing its mode instead would have
    // no effect when the tests run as root.
    options.CanWrite = [](const std::string&) { return false; };
    options.Env = [&](const std::string& Name) -> std::optional<std::string> {
      if (Name == "PATH")
        return c.Path;
      // An empty Command falls through to nullopt, so the variable looks unset rather than set to
      // an empty text.
      if (Name == "ORV_ELEVATION_COMMAND" && !c.Command.empty())
        return c.Command;
      if (Name == "XDG_STATE_HOME")
        return (folder.Path() / "state").string();
      return std::nullopt;
    };
    std::string error;
    EXPECT_EQ(c.Starts, StartUpdater("/pkg", error, options)) << error;
    EXPECT_EQ(c.Starts ? "" : kUpdateNeedsElevation, error);
  }
}

/// A ZIP archive with the given entries; a link entry gets the mode of a symbolic link.
struct TZipEntry {
  std::string Name;
  // For a link entry this is the link's target, which a ZIP archive stores as the entry's content.
  std::string Data;
  bool IsLink = false;
};

// The assertions return from this helper only, not from the test that called it; they also require
// it to return void.
void WriteZip(const std::filesystem::path& File, const std::vector<TZipEntry>& Entries) {
  int error = 0;
  // Truncating matters because the table tests write the same file again for each row; otherwise
  // entries of the previous row would remain.
  zip_t* zip = zip_open(File.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(nullptr, zip);
  for (const auto& entry : Entries) {
    // The last argument 0 leaves the buffer with the caller, and libzip does not copy it. The data
    // is read in zip_close, so Entries must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(zip, entry.Data.data(), entry.Data.size(), 0);
    const zip_int64_t index = zip_file_add(zip, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << zip_strerror(zip);
    // The Unix mode sits in the upper 16 bits of the external attributes: S_IFLNK | 0777 is
    // 0xA1FF, stored as 0xA1FF0000.
    if (entry.IsLink)
      zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
  }
  ASSERT_EQ(0, zip_close(zip));
}

class UpdateStagingTest : public ::testing::Test {
protected:
  // A skip in SetUp also keeps the test body from running, so Stage can rely on the certificates.
  void SetUp() override {
    if (!test::HaveTestCerts())
      GTEST_SKIP() << "openssl is missing: no test CA";
  }

  /// Serves Archive as /pkg.zip and stages it with the given published hash and URL scheme.
  bool Stage(const std::vector<TZipEntry>& Entries, const std::string& Hash, std::string& Error,
             std::filesystem::path& Root, const std::string& Scheme = "https") {
    const auto archive = FFolder / "served.zip";
    WriteZip(archive, Entries);
    nlohmann::json routes = {{"/pkg.zip", {{"file", archive.string()}, {"type", "application/zip"}}}};
    // The routes must be on disk before the server starts, as it gets the file's path on its
    // command line.
    std::ofstream(FFolder / "routes.json") << routes.dump();
    const auto certs = test::TestCertDir();
    test::TChildServer server({test::kSystemPython, (test::AppSupportDir() / "https_stub.py").string(),
                               (certs / "server.pem").string(), (certs / "server.key").string(),
                               (FFolder / "routes.json").string(), (FFolder / "requests.log").string()});
    EXPECT_TRUE(server.Running());
    TWebConfig config;
    // The stub's certificate is signed by the test CA, which the system store does not know, so
    // the client is pointed at it.
    config.CAFile = (certs / "ca.pem").string();
    TMainThreadQueue queue;
    TUpdateClient client(queue, "6.0.0", config);
    client.StagingParent = FFolder / "staging";
    std::filesystem::create_directories(client.StagingParent);
    // The word "right" is replaced by the hash of the archive just written; any other text, the
    // empty one included, is published as given.
    const std::string hash = Hash == "right" ? Crypto::SHA256OfFile(archive) : Hash;
    client.ReadVersionState(Reply(nlohmann::json{
        {"version_state",
         {{"update_available", true},
          {"allow_inplace_update", true},
          {"package_artifacts",
           {{"x64",
             {{"filename", "orv-6.1.zip"},
              {"file_hash", hash},
              {"download_url", Scheme + "://127.0.0.1:" + std::to_string(server.Port()) + "/pkg.zip"}}}}}}}}
                                      .dump()));
    // Root and Error are filled by the client and passed through, so the tests see exactly what it
    // reports.
    return client.TryStageInPlaceUpdatePackage(Root, Error);
  }

  /// Every file below the test folder that is not the served archive, the logs or a staged
  /// folder's content.
  void ExpectNothingOutsideStaging() {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FFolder.Path())) {
      const auto relative = std::filesystem::relative(entry.path(), FFolder.Path()).string();
      // The prefix accepts the staging folder and whatever lies in it, so a stray file inside it
      // needs a check of its own.
      const bool known = relative == "served.zip" || relative == "routes.json" ||
                         relative == "requests.log" || relative.rfind("staging", 0) == 0;
      EXPECT_TRUE(known) << relative;
    }
  }

  TTempFolder FFolder;
};

// The order matters to the fault test, which counts files as they are written: the manifest first,
// then orvmain. The folder entry between them does not count.
const std::vector<TZipEntry> kGoodPackage = {
    {"orvupdate-package.json", R"({"files": 1})"}, {"bin/", ""}, {"bin/orvmain", "binary"}};

TEST_F(UpdateStagingTest, AVerifiedPackageIsStagedInAPrivateFolder) {
  std::string error;
  std::filesystem::path root;
  ASSERT_TRUE(Stage(kGoodPackage, "right", error, root)) << error;
  EXPECT_EQ("package", root.filename());
  EXPECT_EQ("binary", test::ReadWholeFile(root / "bin" / "orvmain"));
  // The returned root is the package folder inside the staging folder, so the private mode is
  // checked on its parent.
  struct stat info {};
  ASSERT_EQ(0, ::stat(root.parent_path().c_str(), &info));
  EXPECT_EQ(0700u, info.st_mode & 0777u);
  // The folder name carries the published file name without .zip, followed by a dash and a part
  // the test leaves open.
  EXPECT_NE(std::string::npos, root.parent_path().filename().string().find("SQLLarch-Update-orv-6.1-"));
}

TEST_F(UpdateStagingTest, RefusedPackages) {
  struct TCase {
    std::string Name;
    std::vector<TZipEntry> Entries;
    std::string Hash;
    std::string Scheme;
    std::string Expected;
  };
  // The rows with bad entries publish the right hash, so they pass verification and are refused
  // for their content. Plain http does so too, which leaves the scheme as the sole reason.
  const TCase cases[] = {
      {"wrong hash", kGoodPackage, std::string(64, '0'), "https",
       "The downloaded update package failed the SHA-256 validation check."},
      {"empty hash", kGoodPackage, "", "https",
       "The update package has no published SHA-256 hash and cannot be verified."},
      {"plain http", kGoodPackage, "right", "http",
       "The update package is not offered over HTTPS and cannot be downloaded."},
      {"parent folder", {{"orvupdate-package.json", "{}"}, {"../x", "evil"}}, "right", "https",
       "The update package could not be extracted. "},
      {"absolute entry", {{"orvupdate-package.json", "{}"}, {"/tmp/orv-evil", "evil"}}, "right", "https",
       "has an absolute path"},
      {"link", {{"orvupdate-package.json", "{}"}, {"bin/link", "/etc/passwd", true}}, "right", "https",
       "is a link"},
      {"no manifest", {{"bin/orvmain", "binary"}}, "right", "https",
       "The downloaded update package is missing its manifest and cannot be applied."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string error;
    std::filesystem::path root;
    EXPECT_FALSE(Stage(c.Entries, c.Hash, error, root, c.Scheme));
    EXPECT_NE(std::string::npos, error.find(c.Expected)) << error;
    EXPECT_TRUE(root.empty());
    // An entry ../x would land beside the package folder, still below staging, where this check
    // accepts everything; the search for x that follows covers that case.
    ExpectNothingOutsideStaging();
    // A refused archive never wrote its payload anywhere in the staging folders either.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(FFolder / "staging"))
      EXPECT_NE("x", entry.path().filename()) << entry.path();
  }
  // This path lies outside the test folder, so the scans above cannot see it. A file left there by
  // an earlier run would fail the check as well.
  EXPECT_FALSE(std::filesystem::exists("/tmp/orv-evil"));
}

// The disk fails while the package is downloaded or while it is unpacked: the error names the
// file and the system's reason, and the staging folder goes with everything in it.
TEST_F(UpdateStagingTest, AFailedWriteLeavesNoStagingFolder) {
  using platform::TSafeWriteStep;
  // Skip is how many steps of the given kind succeed before the fault strikes. For writes, 0 hits
  // the download and 1 the manifest; for closes, 2 lets the download and the manifest through and
  // hits orvmain.
  const struct {
    const char* Name;
    TSafeWriteStep Step;
    int Errno;
    int Skip;
    const char* File;
  } cases[] = {
      {"download written", TSafeWriteStep::swsWrite, ENOSPC, 0, "orv-6.1.zip"},
      {"download synced", TSafeWriteStep::swsSync, EIO, 0, "orv-6.1.zip"},
      {"download named", TSafeWriteStep::swsRename, EDQUOT, 0, "orv-6.1.zip"},
      {"manifest unpacked", TSafeWriteStep::swsWrite, ENOSPC, 1, "orvupdate-package.json"},
      {"program unpacked", TSafeWriteStep::swsClose, EFBIG, 2, "orvmain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string error;
    std::filesystem::path root;
    // The fault is set before Stage, whose own archive and routes are written through libzip and
    // std::ofstream and do not use up the count.
    platform::InjectSafeWriteFault(platform::TSafeWriteFault{c.Step, c.Errno, c.Skip});
    EXPECT_FALSE(Stage(kGoodPackage, "right", error, root));
    // Cleared before the checks, so that no fault is left for the next row or a later test.
    platform::InjectSafeWriteFault(std::nullopt);
    EXPECT_NE(std::string::npos, error.find(c.File)) << error;
    EXPECT_NE(std::string::npos, error.find(std::strerror(c.Errno))) << error;
    EXPECT_TRUE(root.empty());
    // Stage creates the staging parent itself, so that folder stays; what must be gone is the
    // client's folder inside it.
    EXPECT_TRUE(std::filesystem::is_empty(FFolder / "staging"));
  }
}

TEST(UpdateArchiveTest, NotAZipFileIsNamed) {
  TTempFolder folder;
  std::ofstream(folder / "junk.zip") << "not a zip";
  try {
    inst::ExtractUpdateArchive(folder / "junk.zip", folder / "out");
    // Reached only if extraction did not throw. An exception of another type is not caught here,
    // and GoogleTest reports it as a failure.
    FAIL() << "expected a refusal";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string::npos, std::string(error.what()).find("junk.zip")) << error.what();
    EXPECT_NE(std::string::npos, std::string(error.what()).find("not a readable ZIP archive"));
  }
}

} // namespace
} // namespace orv
