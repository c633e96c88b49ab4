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

// The record in short: only what differs from a fresh one.
std::string Describe(const TCmdLineData& D, const TCmdLineParse& P) {
  // Puts "|" between names so that a name with a space still reads as one: the argument [a , b,"c
  // d" ] comes out as a|b|c d.
  auto join = [](const TNames& Names) {
    std::string out;
    for (const std::string& n : Names)
      out += (out.empty() ? "" : "|") + n;
    return out;
  };
  std::string out;
  // Appends a part only when its condition holds, with a space before all but the first. The order
  // of the calls below is therefore the order of words in every expected string, so moving one
  // breaks the rows that combine those parts.
  auto add = [&](bool On, const std::string& Text) {
    if (On)
      out += (out.empty() ? "" : " ") + Text;
  };
  add(!D.ProjectList.empty(), "projects=" + join(D.ProjectList));
  add(!D.FileList.empty(), "files=" + join(D.FileList));
  add(D.ProjectListIsGroup, "group");
  add(D.IsSilentRunning, "silent");
  add(D.IsAutoLog, "log=" + std::to_string(D.CmdLogLevel));
  // A level other than -1 while logging is off is a state no row expects, so these words appearing
  // in the result fail the row.
  add(!D.IsAutoLog && D.CmdLogLevel != -1, "level without log");
  add(D.IsAutoRun, "autorun");
  add(D.DoHelp, "help");
  add(P.ShowVersion, "version");
  add(D.IsTmpProject, "tmp");
  add(D.IsChangeMonitor, "monitor=" + std::to_string(D.NewMonitor));
  add(!P.Error.empty(), "error=" + P.Error);
  // Problems are kept apart from the single error: "[ , ]" followed by p.xlp still yields the
  // file, plus one problem for the empty group.
  for (const std::string& problem : P.Problems)
    add(true, "problem=" + problem);
  return out;
}

TEST(CmdLineParseTest, ArgumentsFillTheRecord) {
  // Each row pairs the arguments with the whole text from Describe, so an unlisted side effect
  // fails the row too. Levels are held to 0 to 3: /Q:-4 gives 0 and /Q=9 gives 3. /Q2 has no
  // separator, so its digit is not read and the level is 1. The row for /SP:secret expects an
  // empty text because Describe prints no password and a source password alone does not set the
  // temporary project flag.
  const std::vector<std::pair<TNames, std::string>> cases = {
      {{"/q"}, "error=Unknown switch /q (see orvmain --help)"},
      {{"/Quiet"}, "silent log=1"},
      {{"/Q:2", "/L:3"}, "silent log=3"},
      {{"-Q:2", "-L:3"}, "silent log=3"},
      {{"/L:0"}, "log=0"},
      // A level or monitor that is no number, and an override without its value, are refused.
      {{"/Q:x"}, "silent log=1 error=The switch /Q:x gives no log level: /Q:0 to /Q:3 (see orvmain --help)"},
      {{"/L="}, "log=1 error=The switch /L= gives no log level: /L:0 to /L:3 (see orvmain --help)"},
      {{"/M:x"}, "monitor=0 error=The switch /M:x gives no monitor number (/M:n) (see orvmain --help)"},
      {{"/TD:"}, "error=The switch /TD: gives no target database (/TD:database) (see orvmain --help)"},
      {{"-SP="}, "error=The switch /SP= gives no source password (/SP:password) (see orvmain --help)"},
      {{"/SS"}, "error=The switch /SS gives no source server (/SS:server) (see orvmain --help)"},
      {{"/Q:-4"}, "silent log=0"},
      {{"/Q=9"}, "silent log=3"},
      {{"/Q2"}, "silent log=1"},
      {{"/M"}, "monitor=0"},
      {{"/M=2"}, "monitor=2"},
      {{"-M:-3"}, "monitor=0"},
      {{"My Project.xlp"}, "files=My Project.xlp"},
      {{"My Project.XLP"}, "projects=My Project.XLP"},
      {{"[a , b,\"c d\" ]"}, "projects=a|b|c d group"},
      {{"[a.xlp]"}, "projects=a.xlp group"},
      {{"[a,b]c"}, "projects=a|b|c group"},
      {{"[a"}, "projects=a"},
      {{"[a,b]/Z"}, "projects=a|b group"},
      {{"[ , ]", "p.xlp"}, "files=p.xlp problem=The project group [ , ] names no project"},
      {{"/SPF:"}, "error=The switch /SPF: names no password file (/SPF:file)"},
      {{"-TPF="}, "error=The switch /TPF= names no password file (/TPF:file)"},
      {{"\"it\"\"s.xlp\""}, "files=it\"s.xlp"},
      {{"'x'"}, "projects=x"},
      {{"/SS:srv"}, "tmp"},
      {{"/SP:secret"}, ""},
      {{"-TD=db"}, "tmp"},
      // Absolute paths are project files, never a switch that shares their first letter.
      {{"/home/u/p.xlp"}, "files=/home/u/p.xlp"},
      {{"/Reports/x.xlp"}, "files=/Reports/x.xlp"},
      {{"/Z"}, "error=Unknown switch /Z (see orvmain --help)"},
      {{"/Z", "p.xlp"}, "files=p.xlp error=Unknown switch /Z (see orvmain --help)"},
      {{"/p.xlp"}, "files=/p.xlp"},
      {{"/tmp"}, "projects=/tmp"},
      {{"\"/Z\""}, "projects=/Z"},
      // "/R" changes the target: only the switch as written, never a word that starts with it.
      {{"/Report"}, "error=Unknown switch /Report (see orvmain --help)"},
      {{"-Run"}, "error=Unknown switch -Run (see orvmain --help)"},
      {{"/R=yes"}, "error=The switch /R=yes takes no value (/R) (see orvmain --help)"},
      {{"/QR"}, "silent log=1"},
      {{"/R", "  p.xlp "}, "files=p.xlp autorun"},
      {{"-Z", "p.xlp"}, "files=p.xlp error=Unknown switch -Z (see orvmain --help)"},
      {{"--frobnicate"}, "error=Unknown switch --frobnicate (see orvmain --help)"},
      {{"--help"}, "help"},
      {{"-?"}, "help"},
      {{"/?"}, "help"},
      {{"--version"}, "version"},
  };
  for (const auto& [args, expected] : cases) {
    std::string trace;
    for (const std::string& a : args)
      trace += a + " ";
    SCOPED_TRACE(trace);
    // A new record for each row, because the parser fills the one it is given and values from an
    // earlier row would show up in the next.
    TCmdLineData data;
    const TCmdLineParse parse = ParseCmdLine(args, data);
    // Checked here because Describe leaves this flag out; it is set even when the arguments end in
    // an error.
    EXPECT_TRUE(data.HasCmdLine);
    EXPECT_EQ(Describe(data, parse), expected);
  }
}

TEST(CmdLineParseTest, OverridesKeepTheirValues) {
  TCmdLineData data;
  // Mixes "/" with "-" and ":" with "=" to show that they are interchangeable, and surrounds one
  // value with spaces that must be trimmed: "-SU= me " is stored as "me".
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
  // Needs its own record, since the flag is already true in the first one; an empty argument list
  // must leave it false.
  TCmdLineData none;
  ParseCmdLine({}, none);
  EXPECT_FALSE(none.HasCmdLine);
}

class CmdLinePasswordTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    FFolder = std::filesystem::temp_directory_path() /
              ("orv_cmdline_pw_" + std::to_string(::getpid()));
    std::filesystem::create_directories(FFolder);
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }
  // Sets the mode explicitly after writing, because the mode of a newly created file depends on
  // the umask. The unnamed stream is closed at the end of its statement, so the text is on file
  // before the mode changes or the path is returned.
  std::string Write(const std::string& Name, const std::string& Text, mode_t Mode) {
    const auto file = FFolder / Name;
    std::ofstream(file) << Text;
    ::chmod(file.c_str(), Mode);
    return file.string();
  }
  std::filesystem::path FFolder;
};

TEST_F(CmdLinePasswordTest, FilesThenVariablesAndASwitchWins) {
  // Only the first line counts as the password, without its line end; the second is there to prove
  // that it is dropped.
  const std::string src = Write("src.pw", "from-file\nignored\n", 0600);
  const std::string tgt = Write("tgt.pw", "tgt-file\n", 0600);
  // Passed in place of the real environment, so the result does not depend on variables set where
  // the tests run. Both variables have a value here, which lets the test show what takes
  // precedence over them.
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
  // Parsing only notes the file name; the file is read in this second step, which needs both the
  // parse result and the record. The source takes its file over src-var, while the target has
  // neither switch nor file and falls back to tgt-var.
  ResolveCmdLinePasswords(parse, data, env);
  EXPECT_EQ(data.SrcPass, "from-file");
  EXPECT_EQ(data.TgtPass, "tgt-var");
  EXPECT_FALSE(data.IsTmpProject);

  TCmdLineData both;
  // The typed source password must survive the resolving step although a variable is set, and the
  // target's file must win over its variable.
  parse = ParseCmdLine({"/SP:typed", "-TPF=" + tgt}, both);
  ResolveCmdLinePasswords(parse, both, env);
  EXPECT_EQ(both.SrcPass, "typed");
  EXPECT_EQ(both.TgtPass, "tgt-file");
}

TEST_F(CmdLinePasswordTest, AFileOthersMayReadIsRefused) {
  const std::string open = Write("open.pw", "x\n", 0644);
  TCmdLineData data;
  // Parsed outside the expectation, so that only the resolving step can satisfy it. Mode 0644 lets
  // group and others read the file, which is the reason for the refusal.
  const TCmdLineParse parse = ParseCmdLine({"/TPF:" + open}, data);
  EXPECT_THROW(ResolveCmdLinePasswords(parse, data, [](const std::string&) {
                 return std::optional<std::string>();
               }),
               EPasswordSource);
}

TEST(CmdLineParseTest, HelpNamesTheProgramAndTheLinuxForms) {
  const std::string help = CmdLineHelpText();
  // With a start position of 0, rfind can match only at the very beginning, so 0 means the help
  // starts with this heading.
  EXPECT_EQ(help.rfind("\n\nSQL Larch Options\n", 0), 0u);
  EXPECT_NE(help.find("orvmain {{[}"), std::string::npos);
  EXPECT_NE(help.find("--version"), std::string::npos);
}

} // namespace
} // namespace orv
