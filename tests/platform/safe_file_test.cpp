#include "platform/safe_file.h"

#include "platform/cancel_signals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using orv::platform::WriteFileAtomic;
using orv::platform::WriteStateFileAtomic;

static std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class SafeFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orv-safe-file-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(SafeFileTest, ReplacesTargetAndLeavesNoTemporaryFile) {
  fs::path target = dir / "project.xlp";
  WriteFileAtomic(target, "first");
  WriteFileAtomic(target, "second");
  EXPECT_EQ(ReadAll(target), "second");
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
    ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(SafeFileTest, FailedWriteKeepsTheOldFile) {
  fs::path target = dir / "missing-folder" / "settings.xml";
  EXPECT_THROW(WriteFileAtomic(target, "x"), std::runtime_error);
  fs::path existing = dir / "keep.xml";
  WriteFileAtomic(existing, "old");
  // A directory in the way of the rename makes the commit fail after the temp file was written.
  fs::path blocked = dir / "blocked";
  fs::create_directories(blocked / "child");
  EXPECT_THROW(WriteFileAtomic(blocked, "new"), std::runtime_error);
  EXPECT_EQ(ReadAll(existing), "old");
  EXPECT_TRUE(fs::is_directory(blocked));
  int entries = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
    ++entries;
  EXPECT_EQ(entries, 2) << "the temporary file must be removed";
}

// A target whose name fills a directory entry still gets a temporary name that can be created.
TEST_F(SafeFileTest, LongTargetNamesGetAShortEnoughTemporaryName) {
  const fs::path target = dir / (std::string(250, 'a') + ".xlp");
  EXPECT_LE(orv::platform::TempPathBeside(target).filename().string().size(), 255u);
  WriteFileAtomic(target, "x");
  EXPECT_EQ(ReadAll(target), "x");
}

namespace {

using orv::platform::ESafeWriteError;
using orv::platform::InjectSafeWriteFault;
using orv::platform::TSafeFile;
using orv::platform::TSafeWriteFault;
using orv::platform::TSafeWriteStep;

std::vector<std::string> Names(const fs::path& Folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(Folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const fs::path& File) {
  struct stat st {};
  ::stat(File.c_str(), &st);
  return st.st_mode & 0777;
}

struct TFaultGuard {
  ~TFaultGuard() { InjectSafeWriteFault(std::nullopt); }
};

} // namespace

// Every step of a save can fail the way a full disk, a quota, a bad disk or a file size limit
// makes it fail: the error names the file and the system's reason, the older file stays, and no
// temporary file is left.
TEST_F(SafeFileTest, AFailureAtAnyStepKeepsTheOlderFileAndNamesFileAndReason) {
  TFaultGuard guard;
  const struct {
    TSafeWriteStep step;
    int err;
  } cases[] = {
      {TSafeWriteStep::swsCreate, EDQUOT}, {TSafeWriteStep::swsWrite, ENOSPC},
      {TSafeWriteStep::swsFlush, EFBIG},   {TSafeWriteStep::swsSync, EIO},
      {TSafeWriteStep::swsClose, EDQUOT},  {TSafeWriteStep::swsRename, ENOENT},
  };
  const fs::path target = dir / "sync script.sql";
  WriteFileAtomic(target, "older");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.err));
    InjectSafeWriteFault(TSafeWriteFault{c.step, c.err, 0});
    try {
      WriteFileAtomic(target, std::string(200000, 'n'));
      ADD_FAILURE() << "the save did not fail";
    } catch (const ESafeWriteError& e) {
      EXPECT_EQ(e.File(), target);
      EXPECT_EQ(e.Errno(), c.err);
      const std::string text = e.what();
      EXPECT_NE(text.find(target.string()), std::string::npos) << text;
      EXPECT_NE(text.find(std::strerror(c.err)), std::string::npos) << text;
    }
    EXPECT_EQ(ReadAll(target), "older");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"sync script.sql"});
  }
}

// A write failing part-way through a large file (the second buffer, not the first) is caught
// too, and a later write of the same file object does not pretend to succeed.
TEST_F(SafeFileTest, ALaterWriteFailureDropsTheWholeFile) {
  TFaultGuard guard;
  const fs::path target = dir / "report.html";
  InjectSafeWriteFault(TSafeWriteFault{TSafeWriteStep::swsWrite, ENOSPC, 1});
  TSafeFile file(target);
  file.Write(std::string(100000, 'a'));
  EXPECT_THROW(file.Write(std::string(100000, 'b')), ESafeWriteError);
  EXPECT_THROW(file.Commit(), ESafeWriteError);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(Names(dir).empty());
}

TEST_F(SafeFileTest, PrivateFilesStayPrivateAndAReplacedFileNeverWidens) {
  const fs::path secret = dir / "project.xlp";
  WriteFileAtomic(secret, "pw", orv::platform::kPrivateFileMode);
  EXPECT_EQ(ModeOf(secret), 0600u);
  WriteFileAtomic(secret, "still", orv::platform::kPublicFileMode);
  EXPECT_EQ(ModeOf(secret), 0600u);
  const fs::path plain = dir / "plain.xml";
  {
    TSafeFile file(plain);
    file.Write("x");
    file.Restrict(orv::platform::kPrivateFileMode);
    file.Commit();
  }
  EXPECT_EQ(ModeOf(plain), 0600u);
}

// A file put in place for every user (an install's) keeps the mode it is given, whatever the
// umask and the mode of the file it replaces.
TEST_F(SafeFileTest, AnExactModeHoldsWhateverTheUmaskAndTheReplacedFile) {
  const mode_t saved = ::umask(077);
  const fs::path shared = dir / "record.json";
  WriteFileAtomic(shared, "private", orv::platform::kPrivateFileMode);
  EXPECT_EQ(ModeOf(shared), 0600u);
  {
    TSafeFile file(shared, 0644);
    file.SetExactMode(0644);
    file.Write("for all");
    file.Commit();
  }
  const fs::path plain = dir / "plain.txt";
  WriteFileAtomic(plain, "x");
  ::umask(saved);
  EXPECT_EQ(ModeOf(shared), 0644u);
  EXPECT_EQ(ReadAll(shared), "for all");
  EXPECT_EQ(ModeOf(plain), 0600u) << "a plain save keeps to the umask";
}

TEST_F(SafeFileTest, KeepExistingNeverReplacesATakenName) {
  const fs::path page = dir / "page.html";
  WriteFileAtomic(page, "other report");
  TSafeFile file(page);
  file.Write("mine");
  try {
    file.Commit(TSafeFile::TReplace::rpKeepExisting);
    ADD_FAILURE() << "replaced";
  } catch (const ESafeWriteError& e) {
    EXPECT_EQ(e.Errno(), EEXIST);
  }
  EXPECT_EQ(ReadAll(page), "other report");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"page.html"});
}

// A process killed while it writes leaves its temporary file; the next save into that folder
// removes it, and leaves alone those of processes that still run and files not of our naming.
TEST_F(SafeFileTest, TheNextSaveClearsTheTemporaryFileOfAKilledWriter) {
  // A folder this process has not written to yet: each folder is swept on its first save.
  const fs::path folder = dir / "killed";
  fs::create_directories(folder);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    TSafeFile file(folder / "LarchOptions.xml");
    file.Write(std::string(1 << 17, 'x'));
    file.Flush();
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  const std::vector<std::string> left = Names(folder);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_NE(left[0].find("LarchOptions.xml.tmp-" + std::to_string(child) + "-"), std::string::npos);
  const std::string alive = "other.xml.tmp-" + std::to_string(::getppid()) + "-0";
  std::ofstream(folder / alive) << "x";
  std::ofstream(folder / "notes.tmp-x-1") << "x";
  WriteFileAtomic(folder / "LarchOptions.xml", "new");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"LarchOptions.xml", "notes.tmp-x-1", alive}));
}

// A real full disk: a small tmpfs (root only; skipped where mounting is refused).
TEST_F(SafeFileTest, ASaveOntoAFullDiskFailsWithTheSystemsReason) {
  const fs::path mount = dir / "small";
  fs::create_directories(mount);
  if (::geteuid() != 0 || ::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
  struct TUnmount {
    fs::path Path;
    ~TUnmount() { ::umount2(Path.c_str(), MNT_DETACH); }
  } unmount{mount};
  const fs::path script = mount / "sync.sql";
  WriteFileAtomic(script, "-- older script\n");
  try {
    WriteFileAtomic(script, std::string(1 << 20, 'x'));
    ADD_FAILURE() << "a 1 MB file fitted into 64 kB";
  } catch (const ESafeWriteError& e) {
    EXPECT_EQ(e.Errno(), ENOSPC);
    EXPECT_NE(std::string(e.what()).find(script.string()), std::string::npos) << e.what();
  }
  EXPECT_EQ(ReadAll(script), "-- older script\n");
  EXPECT_EQ(Names(mount), std::vector<std::string>{"sync.sql"});
}

// Once the run is cancelled none of its outputs is put in place; the program's own state (the
// settings, the lists) still is, whole.
TEST_F(SafeFileTest, NothingButTheProgramsOwnStateIsCommittedAfterACancellingSignal) {
  orv::platform::InstallCancelSignals(nullptr);
  ::raise(SIGHUP);
  struct TReset {
    ~TReset() { orv::platform::ResetCancelSignal(); }
  } reset;
  ASSERT_EQ(orv::platform::CancelSignal(), SIGHUP);
  const fs::path target = dir / "result.html";
  EXPECT_THROW(WriteFileAtomic(target, "x"), ESafeWriteError);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(Names(dir).empty());
  const fs::path settings = dir / "settings.ini";
  WriteStateFileAtomic(settings, "[folders]\n");
  EXPECT_EQ(ReadAll(settings), "[folders]\n");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"settings.ini"});
}

// The first signal only asks the run to stop; a second one ends the process at once, with the
// signal's own status.
TEST(CancelSignalsTest, TheFirstSignalCancelsAndTheSecondEndsTheProcess) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    orv::platform::ResetCancelSignal();
    orv::platform::InstallCancelSignals(nullptr);
    ::raise(SIGINT);
    // Still alive: the first signal is only recorded.
    const char byte = static_cast<char>(orv::platform::CancelSignal());
    [[maybe_unused]] ssize_t n = ::write(report[1], &byte, 1);
    ::raise(SIGTERM);
    ::_exit(0); // not reached
  }
  ::close(report[1]);
  char byte = 0;
  ASSERT_EQ(::read(report[0], &byte, 1), 1);
  EXPECT_EQ(byte, SIGINT);
  ::close(report[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(orv::platform::CancelledExitStatus(SIGINT), 130);
}
