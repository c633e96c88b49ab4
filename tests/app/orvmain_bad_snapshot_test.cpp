// orvmain given bad snapshot files: each failure keeps its fixed text and adds the detail that
// names the file and, where the reader knows them, line and column, class, property or value.

#include "support/unattended_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened yields an empty string and no error, which is what SetUp tests to
// detect a missing example.
std::string ReadAll(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The temporary stream is closed at the end of the statement, so the content is on disk before
// orvmain starts. Empty Text still creates the file, as the empty.xml case needs.
void WriteAll(const fs::path& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
}

// Changes the first match only. When From is absent, the test is marked failed but goes on with
// the text unchanged, so a changed example shows up here and not just as a puzzling result from
// orvmain.
std::string Replaced(std::string Text, const std::string& From, const std::string& To) {
  const size_t at = Text.find(From);
  EXPECT_NE(at, std::string::npos) << From;
  if (at != std::string::npos)
    Text.replace(at, From.size(), To);
  return Text;
}

/// Standard output and standard error together.
using TRun = orv::test::TShellRun;

/// Runs orvmain on Source with the shipped target snapshot; paths hold no quote. As root,
/// AsOther runs it as the user nobody, whom file permissions still bind.
TRun RunMain(const fs::path& Source, bool AsOther = false) {
  // For a caller other than root the prefix stays empty even with AsOther, since file permissions
  // already bind that user.
  const std::string prefix = AsOther && ::geteuid() == 0
                                 ? "setpriv --reuid=65534 --regid=65534 --clear-groups "
                                 : "";
  // The target path is relative, so the tests must run in the folder that holds examples.
  const std::string command = prefix + "'" + ORV_MAIN_PROGRAM + "' '" + Source.string() +
                              "' 'examples/target.xml'";
  return orv::test::RunShell(command);
}

class OrvMainBadSnapshotTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Process id and test name together keep test processes running side by side out of each
    // other's folders.
    FDir = fs::temp_directory_path() /
           ("orv-badsnap-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(FDir);
    FGood = ReadAll("examples/source.xml");
    ASSERT_FALSE(FGood.empty()) << "examples/source.xml is missing";
  }
  void TearDown() override {
    // Most tests never create noread.xml; the error_code overload lets the permission reset fail
    // there without throwing.
    std::error_code ec;
    fs::permissions(FDir / "noread.xml", fs::perms::owner_all, ec);
    fs::remove_all(FDir);
  }

  fs::path FDir;
  std::string FGood;
};

TEST_F(OrvMainBadSnapshotTest, FailuresShowTheFixedTextAndTheDetail) {
  struct TCase {
    const char* Name;
    std::string Content;
    const char* Fixed;
    const char* Detail;
  };
  // A hand-written PostgreSQL wrapper, into which the wrong_family case puts a MySQL table.
  const std::string schema_open = "<Snapshot><Schema Class=\"PostgreSQLSchemaModel\"><Tables>";
  const std::string schema_close = "</Tables></Schema><LoadType>3</LoadType></Snapshot>";
  // The truncated case relies on the example being longer than 3000 characters, as substr would
  // otherwise return the whole valid file. The bad_ordinal case names "customers" because the
  // first ObjectType of 0 must belong to that table.
  const TCase cases[] = {
      {"truncated.xml", FGood.substr(0, 3000), "Failed to load schema", "line 1, column"},
      {"unknown_schema.xml", Replaced(FGood, "Class=\"MySQLMariaSchema\"", "Class=\"NoSuchSchema\""),
       "Failed to load schema", "the class \"NoSuchSchema\" is unknown"},
      {"unknown_table.xml",
       Replaced(FGood, "TablesItem Class=\"MySQLMariaTable\"", "TablesItem Class=\"NoSuchTable\""),
       "Failed to load schema",
       "Cannot find an expected object class (LOC=PLO) \"NoSuchTable\" in Tables"},
      {"wrong_family.xml",
       schema_open + "<TablesItem Class=\"MySQLTable\"><Name>t</Name></TablesItem>" +
           schema_close,
       "Failed to load schema",
       "Tables: TMySQLTable is of another dialect family than its schema "
       "TPostgreSQLSchemaModel"},
      {"bad_ordinal.xml",
       Replaced(FGood, "<ObjectType>0</ObjectType>", "<ObjectType>999</ObjectType>"),
       "Failed to load schema",
       "ObjectType of TMySQLMariaTable \"customers\": value 999 is out of range"},
      {"empty.xml", "", "Failed to load schema", "No data in XML file but the file exists"},
  };
  // The checks in the loop are EXPECTs, so one failing case does not hide the results of those
  // after it.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path file = FDir / c.Name;
    WriteAll(file, c.Content);
    const TRun run = RunMain(file);
    EXPECT_EQ(run.Status, 2) << run.Output;
    EXPECT_NE(run.Output.find(c.Fixed), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find(c.Detail), std::string::npos) << run.Output;
    // The path differs from run to run, so it is checked apart from the constant Detail.
    EXPECT_NE(run.Output.find(file.string()), std::string::npos) << run.Output;
  }
}

TEST_F(OrvMainBadSnapshotTest, AFolderIsNotAFileAndAMissingFileIsMissing) {
  // The folder's name ends in .xml, so its name alone does not give it away.
  fs::create_directories(FDir / "folder.xml");
  const TRun folder = RunMain(FDir / "folder.xml");
  EXPECT_EQ(folder.Status, 2);
  EXPECT_NE(folder.Output.find("Snapshot file " + (FDir / "folder.xml").string() + " is not a file"),
            std::string::npos)
      << folder.Output;
  const TRun missing = RunMain(FDir / "missing.xml");
  EXPECT_EQ(missing.Status, 2);
  EXPECT_NE(missing.Output.find("Snapshot file " + (FDir / "missing.xml").string() + " is missing"),
            std::string::npos)
      << missing.Output;
}

TEST_F(OrvMainBadSnapshotTest, AnUnreadableFileNamesTheFileAndTheReason) {
  const fs::path file = FDir / "noread.xml";
  WriteAll(file, FGood);
  // Permissions go only after the content is written, because an owner other than root could no
  // longer open the file for writing.
  fs::permissions(file, fs::perms::none);
  // The folder must let the other user in, to find the file it may not read.
  fs::permissions(FDir, fs::perms::owner_all | fs::perms::others_exec | fs::perms::group_exec);
  // Root would read the file despite its permissions, so the run has to switch user for the
  // failure to occur.
  const TRun run = RunMain(file, /*AsOther=*/true);
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Output.find("Failed to load schema"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("cannot open the file"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find(file.string()), std::string::npos) << run.Output;
}

// <ColPos>abc</ColPos> used to read silently as the value before: the side loads, and an alert
// names the file, the object, the property and the value.
TEST_F(OrvMainBadSnapshotTest, AnUnparsableNumberIsAnAlertNamingTheValue) {
  const fs::path file = FDir / "bad_number.xml";
  WriteAll(file, Replaced(FGood, "<ColPos>2</ColPos>", "<ColPos>abc</ColPos>"));
  const TRun run = RunMain(file);
  // Unlike the load failures above, which end with 2, this alert leaves the status at 0.
  EXPECT_EQ(run.Status, 0) << run.Output;
  // Path, property, column and value are matched as one string, so they must stand together in a
  // single message.
  EXPECT_NE(run.Output.find("\"" + file.string() + "\": ColPos of TMySQLMariaColumn \"name\": \"abc\" is "
                            "not a whole number"),
            std::string::npos)
      << run.Output;
}

} // namespace
