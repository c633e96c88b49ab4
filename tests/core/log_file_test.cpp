#include "core/log_file.h"
#include "core/text_encoding.h"
#include "core/trace_ids.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <thread>

using namespace orv;
using orv::test::ReadBytes;
using orv::test::TTempFolder;

namespace {

std::chrono::system_clock::time_point FixedTime() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 7;
  t.tm_sec = 9;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

std::string Utf16(const std::string& Text) { return Utf8ToUtf16Bytes(Text); }

const std::string kHeader = "SQL Larch Log File\r\n------------------\r\nLog Created : Mar-05-2024 14:07:09\r\n";

} // namespace

TEST(LogFileTest, NewLogHasMarkAndHeader) {
  TTempFolder dir;
  TLogFile log(FixedTime);
  const auto file = dir / "sub" / "deeper" / "run.log";
  EXPECT_FALSE(log.WriteLine("early", /*Close=*/false));
  ASSERT_TRUE(log.Open(file, /*Append=*/true, /*NoHeader=*/false)); // append on a missing file
  EXPECT_TRUE(log.WriteLine("caf\xC3\xA9", /*Close=*/false));
  EXPECT_TRUE(log.WriteLine("", /*Close=*/true));
  EXPECT_FALSE(log.IsOpen());
  EXPECT_EQ(ReadBytes(file), "\xFF\xFE" + Utf16(kHeader + "caf\xC3\xA9\r\n\r\n"));
  EXPECT_EQ(ReadLogFile(file), kHeader + "caf\xC3\xA9\r\n\r\n");
}

TEST(LogFileTest, AppendAndReplace) {
  TTempFolder dir;
  const auto file = dir / "run.log";
  TLogFile log(FixedTime);
  ASSERT_TRUE(log.Open(file, false, /*NoHeader=*/true));
  log.WriteLine("one", /*Close=*/true);
  ASSERT_TRUE(log.Open(file, /*Append=*/true, /*NoHeader=*/true));
  log.WriteLine("two", /*Close=*/true);
  EXPECT_EQ(ReadBytes(file), "\xFF\xFE" + Utf16("one\r\ntwo\r\n"));
  ASSERT_TRUE(log.Open(file, /*Append=*/false, /*NoHeader=*/true));
  log.WriteLine("new", /*Close=*/true);
  EXPECT_EQ(ReadBytes(file), "\xFF\xFE" + Utf16("new\r\n"));
}

// A disk that fills in the middle of a line (here: the process's file size limit, which cuts a
// write short and then refuses it): the part of the line written is taken back and the log
// ends, so that the file holds whole UTF-16 lines only and later lines cannot go out of step.
TEST(LogFileTest, ALineThatCannotBeWrittenWholeIsTakenBackAndTheLogEnds) {
  TTempFolder dir;
  const auto file = dir / "run.log";
  TLogFile log(FixedTime);
  ASSERT_TRUE(log.Open(file, /*Append=*/false, /*NoHeader=*/true));
  ASSERT_TRUE(log.WriteLine("first", /*Close=*/false));
  const std::string before = ReadBytes(file);
  rlimit was{};
  ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &was));
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = was;
  small.rlim_cur = before.size() + 7; // an odd count of bytes fits: half a UTF-16 character
  ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &small));
  const bool written = log.WriteLine("a line far longer than what still fits", /*Close=*/false);
  ::setrlimit(RLIMIT_FSIZE, &was);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(written);
  EXPECT_FALSE(log.IsOpen());
  EXPECT_FALSE(log.WriteLine("later", /*Close=*/false)) << "no line after a lost one";
  EXPECT_EQ(ReadBytes(file), before);
  // The next run's lines follow the last whole one.
  ASSERT_TRUE(log.Open(file, /*Append=*/true, /*NoHeader=*/true));
  EXPECT_TRUE(log.WriteLine("next run", /*Close=*/true));
  EXPECT_EQ(ReadLogFile(file), "first\r\nnext run\r\n");
}

TEST(LogFileTest, ASecondOpenSwitchesToTheNewLogInsteadOfWritingIntoTheFirst) {
  TTempFolder dir;
  TLogFile log(FixedTime);
  EXPECT_FALSE(log.Open("", false, false));
  ASSERT_TRUE(log.Open(dir / "a.log", false, true));
  log.WriteLine("first", false);
  EXPECT_TRUE(log.Open(dir / "a.log", true, true)) << "the same file stays open";
  EXPECT_TRUE(log.Open(dir / "b.log", false, true));
  log.WriteLine("x", true);
  EXPECT_EQ(ReadLogFile(dir / "a.log"), "first\r\n");
  EXPECT_EQ(ReadLogFile(dir / "b.log"), "x\r\n");
  EXPECT_FALSE(log.Open(dir.Path(), false, true)); // a folder cannot be a log
}

// A log that ends in a part of a line (a run killed mid-line, text another tool appended, a
// UTF-16 character cut in half) still gets each appended entry on a line of its own, and a whole
// last line gets no blank line after it.
TEST(LogFileTest, AnAppendedEntryStartsALineOfItsOwn) {
  struct TCase {
    const char* Name;
    std::string Before;
    std::string After;
  };
  const std::string mark = "\xFF\xFE";
  const std::vector<TCase> cases = {
      {"a whole UTF-16 line", mark + Utf16("one\r\n"), mark + Utf16("one\r\nnext\r\n")},
      {"a UTF-16 part-line", mark + Utf16("one\r\ntw"), mark + Utf16("one\r\ntw\r\nnext\r\n")},
      {"a UTF-16 character cut in half", mark + Utf16("one") + "t",
       mark + Utf16("one") + std::string("t\0", 2) + Utf16("\r\nnext\r\n")},
      {"the mark alone", mark, mark + Utf16("next\r\n")},
      {"a whole UTF-8 line", "one\r\n", "one\r\nnext\r\n"},
      {"a UTF-8 line ended LF", "one\n", "one\nnext\r\n"},
      {"a UTF-8 part-line", "one", "one\r\nnext\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTempFolder dir;
    test::WriteBytes(dir / "run.log", c.Before);
    TLogFile log(FixedTime);
    ASSERT_TRUE(log.Open(dir / "run.log", /*Append=*/true, /*NoHeader=*/true));
    EXPECT_TRUE(log.WriteLine("next", /*Close=*/true));
    EXPECT_EQ(ReadBytes(dir / "run.log"), c.After);
  }
}

// Whatever a caller hands the log, an entry is one line: its control characters and line
// breaks are written escaped, so that a name can neither forge a line nor drive a terminal.
TEST(LogFileTest, AnEntryIsOneLineWithItsControlsEscaped) {
  TTempFolder dir;
  const auto file = dir / "run.log";
  TLogFile log(FixedTime);
  ASSERT_TRUE(log.Open(file, /*Append=*/false, /*NoHeader=*/true));
  EXPECT_TRUE(log.WriteLine("name \x1b[2J\r\nforged\x07\ttab \xC2\x9B \xE2\x80\xA8 \\001B end", /*Close=*/true));
  EXPECT_EQ(ReadLogFile(file), "name \\001B[2J\\000D\\000Aforged\\0007\ttab \\009B \\2028 \\001B end\r\n");
}

// The log's path is the program's own: a link planted there by another process is not
// followed, whether it points at a file of the user's or at none yet; the failure names the path.
TEST(LogFileTest, APlantedLinkAtTheLogsPathIsNotWrittenThrough) {
  TTempFolder dir;
  const auto victim = dir / "victim.txt";
  const auto log_path = dir / "run.log";
  std::vector<std::string> said;
  for (const bool append : {true, false}) {
    SCOPED_TRACE(append ? "append" : "replace");
    said.clear();
    // Each failure is said once per file; a handler set anew forgets the files said.
    SetLogFailureHandler([&](const std::string& Text) { said.push_back(Text); });
    std::filesystem::remove(log_path);
    { std::ofstream(victim, std::ios::binary | std::ios::trunc) << "the user's own text\n"; }
    std::filesystem::create_symlink(victim, log_path);
    TLogFile log(FixedTime);
    EXPECT_FALSE(log.Open(log_path, append, /*NoHeader=*/false));
    EXPECT_FALSE(log.WriteLine("a line", /*Close=*/true));
    EXPECT_EQ(ReadBytes(victim), "the user's own text\n");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(log_path.string()), std::string::npos) << said[0];
    EXPECT_NE(said[0].find("symbolic link"), std::string::npos) << said[0];
  }
  // A link to nothing yet: the file it names is not made.
  std::filesystem::remove(log_path);
  std::filesystem::create_symlink(dir / "made-elsewhere.txt", log_path);
  TLogFile log(FixedTime);
  EXPECT_FALSE(log.Open(log_path, /*Append=*/true, /*NoHeader=*/false));
  EXPECT_FALSE(std::filesystem::exists(dir / "made-elsewhere.txt"));
  SetLogFailureHandler(nullptr);
}

TEST(LogFileTest, ReadLogFileErrorsAndEncodings) {
  TTempFolder dir;
  test::WriteBytes(dir / "empty.log", "");
  EXPECT_EQ(ReadLogFile(dir / "empty.log"), "Error reading log file " + (dir / "empty.log").string());
  EXPECT_EQ(ReadLogFile(dir / "none.log"), "Error reading log file " + (dir / "none.log").string());
  test::WriteBytes(dir / "ansi.log", "caf\xE9");
  EXPECT_EQ(ReadLogFile(dir / "ansi.log"), "caf\xC3\xA9");
  test::WriteBytes(dir / "utf8.log", "\xEF\xBB\xBF" "caf\xC3\xA9");
  EXPECT_EQ(ReadLogFile(dir / "utf8.log"), "caf\xC3\xA9");
}

TEST(TraceIdsTest, ListIsBoundedAndDropsTheOldest) {
  TTraceList list;
  for (std::int32_t id = 1; id <= 50000; ++id)
    ASSERT_EQ(list.Add(id), static_cast<std::size_t>(id));
  EXPECT_EQ(list.Add(50001), 40001u);
  const TAI ids = list.Snapshot();
  EXPECT_EQ(ids.front(), 10001);
  EXPECT_EQ(ids.back(), 50001);

  TAI own;
  for (std::int32_t id = 1; id <= 50001; ++id)
    AddTraceTo(id, own);
  EXPECT_EQ(own, ids);
}

TEST(TraceIdsTest, ConcurrentRecordingLosesNothing) {
  TTraceList list;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&list] {
      for (int i = 0; i < 5000; ++i)
        list.Add(i);
    });
  for (auto& t : threads)
    t.join();
  EXPECT_EQ(list.Count(), 20000u);
  const std::size_t before = ProcessTraceList().Count();
  EXPECT_EQ(AddTrace(760), before + 1);
}
