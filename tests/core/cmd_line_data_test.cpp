#include "core/cmd_line_data.h"

#include "core/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

namespace orv {
namespace {

struct TRun {
  int32_t Code;
  const char* File;
  bool AllowSoftReset;
};

struct TMergeCase {
  const char* Name;
  std::vector<TRun> Runs;
  int32_t ExpectedCode;
  const char* ExpectedFile;
};

TEST(CmdLineDataTest, MergeExitCodeFollowsThePrecedence) {
  const TMergeCase cases[] = {
      {"5, 2, 5: the hard code with its file", {{5, "a", false}, {2, "b", false}, {5, "c", false}}, 2, "b"},
      {"2, 1: the first hard code stays", {{2, "a", false}, {1, "b", false}}, 2, "a"},
      {"9999, 5: 5", {{9999, "a", false}, {5, "b", false}}, 5, "b"},
      {"5, 9999: 5", {{5, "a", false}, {9999, "b", false}}, 5, "a"},
      {"5, 5: the first file stays", {{5, "a", false}, {5, "b", false}}, 5, "a"},
      {"0, 9999: 9999", {{0, "a", false}, {9999, "b", false}}, 9999, "b"},
      {"soft reset of the same file", {{5, "A.xlp", false}, {0, "a.XLP", true}}, 0, "a.XLP"},
      {"soft reset of 9999", {{9999, "a", false}, {0, "a", true}}, 0, "a"},
      {"soft reset of another file", {{5, "a.xlp", false}, {0, "b.xlp", true}}, 5, "a.xlp"},
      {"soft reset with an empty file", {{5, "a.xlp", false}, {0, "", true}}, 0, ""},
      {"soft reset after a hard code", {{2, "a", false}, {0, "a", true}}, 2, "a"},
      {"0 without soft reset", {{5, "a", false}, {0, "a", false}}, 5, "a"},
      {"3 script errors are hard", {{5, "a", false}, {3, "b", false}, {5, "c", false}}, 3, "b"},
      {"hard code after soft codes", {{9999, "a", false}, {5, "b", false}, {1, "c", false}}, 1, "c"},
  };
  for (const TMergeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TCmdLineData data;
    data.Reset();
    for (const TRun& run : c.Runs)
      data.MergeExitCode(run.Code, run.File, run.AllowSoftReset);
    EXPECT_EQ(data.ExitErrorCode, c.ExpectedCode);
    EXPECT_EQ(data.ExitProjectFile, c.ExpectedFile);
  }
}

TEST(CmdLineDataTest, ProcessExitStatusFitsEightBits) {
  const std::pair<int32_t, int> cases[] = {{0, 0},    {1, 1},  {2, 2},   {5, 5},      {9999, 9},
                                           {3, 3},    {4, 3},  {256, 3}, {100000, 3}, {-1, 3},
                                           {6, 3}};
  for (auto [code, status] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(ProcessExitStatus(code), status);
  }
  EXPECT_EQ(ExitStatusLogText(9999), "Exit code 9999 returned as process status 9");
  // The count behind a 3, and the status a cancelling signal gives, whatever the code was.
  EXPECT_EQ(ExitStatusLogText(kExitScriptErrors, 1), "Exit code 3 returned as process status 3 (1 failed statement "
                                                     "of the scripts run)");
  EXPECT_EQ(ExitStatusLogText(2, 0, SIGTERM),
            "Exit code 2 returned as process status 143 (the run was cancelled by signal 15)");
  EXPECT_EQ(RunProcessStatus(5, SIGINT), 130);
  EXPECT_EQ(RunProcessStatus(5, 0), 5);
}

// However many statements failed, the run's code is 3: one or two failures are never read as
// "a file was not found" or "could not be processed", five never as "differences found".
TEST(CmdLineDataTest, ScriptErrorsMergeAsThreeWithTheirCount) {
  for (const int64_t count : {1, 2, 5, 300}) {
    SCOPED_TRACE(count);
    TCmdLineData data;
    data.MergeExitCode(kExitDifferencesFound, "a", false);
    data.MergeScriptErrors(count, "a");
    data.MergeScriptErrors(0, "b");
    data.MergeExitCode(kExitNoDifferences, "a", true);
    EXPECT_EQ(data.ExitErrorCode, kExitScriptErrors);
    EXPECT_EQ(ProcessExitStatus(data.ExitErrorCode), 3);
    EXPECT_EQ(data.ScriptErrorCount, count);
  }
  TCmdLineData missing;
  missing.MergeExitCode(kExitFileNotFound, "x", false);
  missing.MergeScriptErrors(4, "a");
  EXPECT_EQ(missing.ExitErrorCode, kExitFileNotFound) << "the first hard code stays";
}

TEST(CmdLineDataTest, RunIdentifiersAndReset) {
  TCmdLineData data;
  data.Reset();
  EXPECT_TRUE(data.IsFirstTime);
  EXPECT_EQ(data.CmdLogLevel, -1);
  EXPECT_EQ(data.NewCLR_ID(42), 0);
  EXPECT_EQ(data.NewCLR_ID(7), 1);
  EXPECT_TRUE(data.HasCLR_ID(7));
  EXPECT_FALSE(data.HasCLR_ID(8));
  data.SrcPass = "only a password";
  data.UpdateIsTmpProject();
  EXPECT_FALSE(data.IsTmpProject) << "passwords alone make no temporary project";
  data.TgtDB = "other";
  data.UpdateIsTmpProject();
  EXPECT_TRUE(data.IsTmpProject);
}

TEST(CmdLineDataTest, PasswordsComeFromEnvironmentAndNeverReachTheLog) {
  TCmdLineData data;
  data.TgtPass = "given";
  data.TakePasswordsFromEnvironment([](const std::string& Name) -> std::optional<std::string> {
    if (Name == kSourcePasswordVariable)
      return "from env";
    if (Name == kTargetPasswordVariable)
      return "ignored";
    return std::nullopt;
  });
  EXPECT_EQ(data.SrcPass, "from env");
  EXPECT_EQ(data.TgtPass, "given") << "the command line wins";
  const std::string log = data.LogText();
  EXPECT_EQ(log.find("from env"), std::string::npos);
  EXPECT_EQ(log.find("given"), std::string::npos);
  EXPECT_NE(log.find("***"), std::string::npos);
}

TEST(CmdLineDataTest, PasswordFileMustBePrivate) {
  test::TTempFolder temp;
  const auto file = temp / "pass";
  test::WriteBytes(file, "s3cret\r\nsecond line\n");
  ::chmod(file.c_str(), 0644);
  EXPECT_THROW(ReadPasswordFile(file), EPasswordSource);
  ::chmod(file.c_str(), 0600);
  EXPECT_EQ(ReadPasswordFile(file), "s3cret");
  EXPECT_THROW(ReadPasswordFile(temp / "missing"), EPasswordSource);
  EXPECT_THROW(ReadPasswordFile(temp.Path()), EPasswordSource);
}

} // namespace
} // namespace orv
