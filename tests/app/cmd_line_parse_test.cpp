// The command line read into the record: the grammar's edge cases and the Linux forms.

#include "app/cmd_line_parse.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace orv {
namespace {

using TNames = std::vector<std::string>;

struct TParseCase {
  TNames Args;
  TNames Projects;
  TNames Files;
  bool Group = false;
  int32_t Level = -1;
  bool Silent = false;
  bool AutoRun = false;
  bool Help = false;
  bool Version = false;
  bool TmpProject = false;
  int32_t Monitor = -1; // -1: no monitor request
  std::string Error;
};

TEST(CmdLineParseTest, ArgumentsFillTheRecord) {
  const std::vector<TParseCase> cases = {
      {.Args = {"/q"}, .Projects = {"/q"}},
      {.Args = {"/Quiet"}, .Level = 1, .Silent = true},
      {.Args = {"/Q:2", "/L:3"}, .Level = 3, .Silent = true},
      {.Args = {"-Q:2", "-L:3"}, .Level = 3, .Silent = true},
      {.Args = {"/L:0"}, .Level = 0},
      {.Args = {"/Q:x"}, .Level = 1, .Silent = true},
      {.Args = {"/Q:-4"}, .Level = 0, .Silent = true},
      {.Args = {"/Q=9"}, .Level = 3, .Silent = true},
      {.Args = {"/Q2"}, .Level = 1, .Silent = true},
      {.Args = {"/M"}, .Monitor = 0},
      {.Args = {"/M=2"}, .Monitor = 2},
      {.Args = {"-M:-3"}, .Monitor = 0},
      {.Args = {"My Project.xlp"}, .Files = {"My Project.xlp"}},
      {.Args = {"My Project.XLP"}, .Projects = {"My Project.XLP"}},
      {.Args = {"[a , b,\"c d\" ]"}, .Projects = {"a", "b", "c d"}, .Group = true},
      {.Args = {"[a.xlp]"}, .Projects = {"a.xlp"}, .Group = true},
      {.Args = {"[a,b]c"}, .Projects = {"a", "b", "c"}, .Group = true},
      {.Args = {"[a"}, .Projects = {"a"}},
      {.Args = {"[a,b]/Z"}, .Projects = {"a", "b"}, .Group = true},
      {.Args = {"\"it\"\"s.xlp\""}, .Files = {"it\"s.xlp"}},
      {.Args = {"'x'"}, .Projects = {"x"}},
      {.Args = {"/SS:srv"}, .TmpProject = true},
      {.Args = {"/SP:secret"}},
      {.Args = {"-TD=db"}, .TmpProject = true},
      // Absolute paths are project files, never a switch that shares their first letter.
      {.Args = {"/home/u/p.xlp"}, .Files = {"/home/u/p.xlp"}},
      {.Args = {"/Reports/x.xlp"}, .Files = {"/Reports/x.xlp"}},
      {.Args = {"/Z"}, .Projects = {"/Z"}},
      {.Args = {"/R", "  p.xlp "}, .Files = {"p.xlp"}, .AutoRun = true},
      {.Args = {"-Z", "p.xlp"}, .Files = {"p.xlp"}, .Error = "Unknown switch -Z (see orvmain --help)"},
      {.Args = {"--frobnicate"}, .Error = "Unknown switch --frobnicate (see orvmain --help)"},
      {.Args = {"--help"}, .Help = true},
      {.Args = {"-?"}, .Help = true},
      {.Args = {"/?"}, .Help = true},
      {.Args = {"--version"}, .Version = true},
  };
  for (const TParseCase& c : cases) {
    std::string trace;
    for (const std::string& a : c.Args)
      trace += a + " ";
    SCOPED_TRACE(trace);
    TCmdLineData data;
    const TCmdLineParse parse = ParseCmdLine(c.Args, data);
    EXPECT_TRUE(data.HasCmdLine);
    EXPECT_EQ(data.ProjectList, c.Projects);
    EXPECT_EQ(data.FileList, c.Files);
    EXPECT_EQ(data.ProjectListIsGroup, c.Group);
    EXPECT_EQ(data.CmdLogLevel, c.Level);
    EXPECT_EQ(data.IsSilentRunning, c.Silent);
    EXPECT_EQ(data.IsAutoLog, c.Level >= 0);
    EXPECT_EQ(data.IsAutoRun, c.AutoRun);
    EXPECT_EQ(data.DoHelp, c.Help);
    EXPECT_EQ(parse.ShowVersion, c.Version);
    EXPECT_EQ(data.IsTmpProject, c.TmpProject);
    EXPECT_EQ(data.IsChangeMonitor, c.Monitor >= 0);
    if (c.Monitor >= 0)
      EXPECT_EQ(data.NewMonitor, c.Monitor);
    EXPECT_EQ(parse.Error, c.Error);
  }
}

TEST(CmdLineParseTest, OverridesKeepTheirValues) {
  TCmdLineData data;
  ParseCmdLine({"/SS:srv", "-SU= me ", "/SP:pw", "/SD=sdb", "/TS:t", "/TU:tu", "-TP:tp", "/TD:tdb"},
               data);
  EXPECT_EQ(data.SrcServer, "srv");
  EXPECT_EQ(data.SrcUser, "me");
  EXPECT_EQ(data.SrcPass, "pw");
  EXPECT_EQ(data.SrcDB, "sdb");
  EXPECT_EQ(data.TgtServer, "t");
  EXPECT_EQ(data.TgtUser, "tu");
  EXPECT_EQ(data.TgtPass, "tp");
  EXPECT_EQ(data.TgtDB, "tdb");
  EXPECT_EQ(data.HasCmdLine, true);
  TCmdLineData none;
  ParseCmdLine({}, none);
  EXPECT_FALSE(none.HasCmdLine);
}

class CmdLinePasswordTest : public ::testing::Test {
protected:
  void SetUp() override {
    FFolder = std::filesystem::temp_directory_path() /
              ("orv_cmdline_pw_" + std::to_string(::getpid()));
    std::filesystem::create_directories(FFolder);
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }
  std::string Write(const std::string& Name, const std::string& Text, mode_t Mode) {
    const auto file = FFolder / Name;
    std::ofstream(file) << Text;
    ::chmod(file.c_str(), Mode);
    return file.string();
  }
  std::filesystem::path FFolder;
};

TEST_F(CmdLinePasswordTest, FilesThenVariablesAndASwitchWins) {
  const std::string src = Write("src.pw", "from-file\nignored\n", 0600);
  const std::string tgt = Write("tgt.pw", "tgt-file\n", 0600);
  auto env = [](const std::string& Name) -> std::optional<std::string> {
    if (Name == kTargetPasswordVariable)
      return "tgt-var";
    if (Name == kSourcePasswordVariable)
      return "src-var";
    return std::nullopt;
  };
  TCmdLineData data;
  TCmdLineParse parse = ParseCmdLine({"/SPF:" + src}, data);
  EXPECT_TRUE(data.SrcPass.empty()) << "a password file is not the /SP switch";
  ResolveCmdLinePasswords(parse, data, env);
  EXPECT_EQ(data.SrcPass, "from-file");
  EXPECT_EQ(data.TgtPass, "tgt-var");
  EXPECT_FALSE(data.IsTmpProject);

  TCmdLineData both;
  parse = ParseCmdLine({"/SP:typed", "-TPF=" + tgt}, both);
  ResolveCmdLinePasswords(parse, both, env);
  EXPECT_EQ(both.SrcPass, "typed");
  EXPECT_EQ(both.TgtPass, "tgt-file");
}

TEST_F(CmdLinePasswordTest, AFileOthersMayReadIsRefused) {
  const std::string open = Write("open.pw", "x\n", 0644);
  TCmdLineData data;
  const TCmdLineParse parse = ParseCmdLine({"/TPF:" + open}, data);
  EXPECT_THROW(ResolveCmdLinePasswords(parse, data, [](const std::string&) {
                 return std::optional<std::string>();
               }),
               EPasswordSource);
}

TEST(CmdLineParseTest, HelpNamesTheProgramAndTheLinuxForms) {
  const std::string help = CmdLineHelpText();
  EXPECT_EQ(help.rfind("\n\nSQL Larch Options\n", 0), 0u);
  EXPECT_NE(help.find("orvmain {{[}"), std::string::npos);
  EXPECT_NE(help.find("--version"), std::string::npos);
}

} // namespace
} // namespace orv
