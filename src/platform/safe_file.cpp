/*
 * Writes files by filling a temporary file beside the target and moving it into place once its
 * data is synced. A TSafeFile owns the temporary name and its descriptor: the constructor creates
 * both, Write and WriteAt fill the file, and Commit must come last, since destruction without it
 * discards everything. Once the file is open, the class's own failing steps go through Fail, which
 * cleans up before it throws. The injected fault, the set of swept folders and the list of saved
 * files are shared by the whole process, each behind its own mutex.
 */
#include "platform/safe_file.h"

#include "platform/cancel_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace orv::platform {

namespace {

constexpr size_t kBufferSize = 1 << 16;

const char* StepText(TSafeWriteStep Step) {
  switch (Step) {
  case TSafeWriteStep::swsCreate:
    return "Cannot create";
  case TSafeWriteStep::swsWrite:
    return "Cannot write";
  case TSafeWriteStep::swsFlush:
    return "Cannot write";
  case TSafeWriteStep::swsSync:
    return "Cannot flush to disk";
  case TSafeWriteStep::swsClose:
    return "Cannot finish writing";
  case TSafeWriteStep::swsRename:
    return "Cannot replace";
  }
  return "Cannot write";
}

// Armed repeats outside the lock whether Fault is set, so that a writer with no fault armed pays
// for one atomic load and no mutex. Fault itself is read and changed only under Lock.
struct TFaultSeam {
  std::mutex Lock;
  std::optional<TSafeWriteFault> Fault;
  std::atomic<bool> Armed{false};
};

TFaultSeam& Seam() {
  static TFaultSeam seam;
  return seam;
}

// An empty path means there is no temporary file to remove.
void RemoveQuietly(const std::filesystem::path& Path) {
  if (!Path.empty())
    ::unlink(Path.c_str());
}

/// The pid of a temporary name of ours ("….tmp-<pid>-<n>"), or 0.
pid_t TemporaryOwner(const std::string& Name) {
  // The last mark counts, as the target's own name may contain ".tmp-" too.
  const size_t mark = Name.rfind(".tmp-");
  if (mark == std::string::npos)
    return 0;
  const std::string rest = Name.substr(mark + 5);
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size())
    return 0;
  // The first non-digit must be the dash, and only digits may follow it: "123-4" gives 123,
  // "12x-4" gives 0. At most nine digits are taken, so the number fits a 32-bit pid_t.
  if (rest.find_first_not_of("0123456789") != dash ||
      rest.find_first_not_of("0123456789", dash + 1) != std::string::npos || dash > 9)
    return 0;
  return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

// Signal 0 delivers nothing and only tests the pid. EPERM means the process exists under another
// user, so only ESRCH counts as gone.
bool ProcessIsGone(pid_t Pid) { return ::kill(Pid, 0) != 0 && errno == ESRCH; }

/// Each folder is swept once per process: a stale file can only come from a process that ended,
/// and sweeping a folder of report pictures before every picture would cost more than it finds.
void SweepOnce(const std::filesystem::path& Folder) {
  static std::mutex lock;
  static std::set<std::filesystem::path> swept;
  const std::filesystem::path key = Folder.empty() ? std::filesystem::path(".") : Folder;
  {
    // The folder is marked before it is swept, and the lock is released before the scan, so other
    // threads neither repeat the sweep nor wait for it.
    std::lock_guard guard(lock);
    if (!swept.insert(key).second)
      return;
  }
  RemoveStaleTemporaries(key);
}

void SyncFolder(const std::filesystem::path& Target) {
  // The rename is only durable once the folder's entry is: a failure here cannot undo it, and
  // some file systems refuse fsync on folders, so it is not an error.
  const std::filesystem::path folder = Target.has_parent_path() ? Target.parent_path() : ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return;
  ::fsync(fd);
  ::close(fd);
}

// Keeps only the permissions that both Mode and the file being replaced have: 0644 asked for over
// a 0600 file gives 0600. A target that is missing or not a regular file leaves Mode as it is.
mode_t ModeFor(const std::filesystem::path& Target, mode_t Mode) {
  struct stat st {};
  if (::stat(Target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
    return Mode & st.st_mode & 0777;
  return Mode;
}

} // namespace

ESafeWriteError::ESafeWriteError(const std::filesystem::path& File, TSafeWriteStep Step, int Errno)
    : std::runtime_error(std::string(StepText(Step)) + " \"" + File.string() + "\": " +
                         std::strerror(Errno)),
      FFile(File), FStep(Step), FErrno(Errno) {}

std::string ESafeWriteError::Reason() const { return std::strerror(FErrno); }

void InjectSafeWriteFault(std::optional<TSafeWriteFault> Fault) {
  TFaultSeam& seam = Seam();
  std::lock_guard guard(seam.Lock);
  seam.Fault = Fault;
  seam.Armed = Fault.has_value();
}

int InjectedFault(TSafeWriteStep Step) {
  TFaultSeam& seam = Seam();
  if (!seam.Armed.load(std::memory_order_relaxed))
    return 0;
  std::lock_guard guard(seam.Lock);
  if (!seam.Fault || seam.Fault->Step != Step)
    return 0;
  // With Skip = 2 the first two matching calls see 2 and 1 and pass; the third sees 0 and fails.
  // Calls for other steps have returned above and do not count.
  if (seam.Fault->Skip-- > 0)
    return 0;
  const int err = seam.Fault->Errno;
  seam.Fault.reset();
  seam.Armed = false;
  return err;
}

std::filesystem::path TempPathBeside(const std::filesystem::path& Target) {
  static std::atomic<unsigned> counter{0};
  const std::string suffix =
      ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  // A target whose name already nearly fills a directory entry still gets a temporary name
  // that can be created: its own name is shortened, never cut inside a UTF-8 sequence.
  constexpr size_t kMaxName = 255;
  std::string base = Target.filename().string();
  if (base.size() + suffix.size() > kMaxName) {
    // The suffix ".tmp-1234-0" has 11 bytes, so 244 of the name are kept. base[cut] is the first
    // byte dropped: while it continues a UTF-8 sequence, the cut moves back to that sequence's
    // start.
    size_t cut = kMaxName > suffix.size() ? kMaxName - suffix.size() : 0;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
      --cut;
    base.resize(cut);
  }
  return Target.parent_path() / (base + suffix);
}

int RemoveStaleFiles(const std::filesystem::path& Folder,
                     const std::function<pid_t(const std::string&)>& OwnerOf) {
  std::error_code ec;
  std::filesystem::directory_iterator it(Folder.empty() ? std::filesystem::path(".") : Folder, ec);
  if (ec)
    return 0;
  int removed = 0;
  for (const auto& entry : it) {
    const pid_t pid = OwnerOf(entry.path().filename().string());
    // This process's own temporaries may still be in use, perhaps by another thread.
    if (pid <= 0 || pid == ::getpid())
      continue;
    // lstat does not follow links, so a symbolic link fails the regular file test and stays.
    struct stat st {};
    if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
      continue;
    if (ProcessIsGone(pid) && ::unlink(entry.path().c_str()) == 0)
      ++removed;
  }
  return removed;
}

int RemoveStaleTemporaries(const std::filesystem::path& Folder) {
  return RemoveStaleFiles(Folder, TemporaryOwner);
}

TSafeFile::TSafeFile(std::filesystem::path Target, mode_t Mode) : FTarget(std::move(Target)) {
  SweepOnce(FTarget.parent_path());
  FTemp = TempPathBeside(FTarget);
  int err = InjectedFault(TSafeWriteStep::swsCreate);
  if (err == 0) {
    // O_EXCL makes open fail on a name that already exists, so another file is never truncated or
    // shared.
    FHandle = ::open(FTemp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     ModeFor(FTarget, Mode));
    err = FHandle < 0 ? errno : 0;
  }
  if (err != 0) {
    // The destructor does not run when a constructor throws, and here no file was created that
    // would need removing.
    FTemp.clear();
    throw ESafeWriteError(FTarget, TSafeWriteStep::swsCreate, err);
  }
}

TSafeFile::~TSafeFile() { Discard(); }

// Can be called in any state and more than once: a closed handle is -1 and a removed or renamed
// temporary file has an empty path. This is why the destructor does nothing after a successful
// Commit.
void TSafeFile::Discard() {
  if (FHandle >= 0)
    ::close(FHandle);
  FHandle = -1;
  FBuffer.clear();
  RemoveQuietly(FTemp);
  FTemp.clear();
}

// The caller passes errno by value, before Discard's close and unlink can change it.
void TSafeFile::Fail(TSafeWriteStep Step, int Errno) {
  Discard();
  throw ESafeWriteError(FTarget, Step, Errno);
}

void TSafeFile::WriteAll(const char* Bytes, size_t Count, int64_t Offset) {
  if (FHandle < 0)
    Fail(TSafeWriteStep::swsWrite, EBADF);
  if (const int err = InjectedFault(TSafeWriteStep::swsWrite))
    Fail(TSafeWriteStep::swsWrite, err);
  while (Count > 0) {
    // pwrite may take fewer bytes than asked: if 60 of 100 go out at offset 0, the next round
    // writes the other 40 at offset 60.
    const ssize_t n = ::pwrite(FHandle, Bytes, Count, Offset);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      Fail(TSafeWriteStep::swsWrite, errno);
    // Zero bytes written counts as a full disk; going on would loop forever.
    if (n == 0)
      Fail(TSafeWriteStep::swsWrite, ENOSPC);
    Bytes += n;
    Count -= static_cast<size_t>(n);
    Offset += n;
  }
}

void TSafeFile::Restrict(mode_t Mode) {
  struct stat st {};
  if (FHandle < 0 || ::fstat(FHandle, &st) != 0)
    return;
  // The mask can only take permissions away: 0600 restricted to 0644 stays 0600.
  if (::fchmod(FHandle, st.st_mode & Mode & 0777) != 0)
    Fail(TSafeWriteStep::swsCreate, errno);
}

void TSafeFile::SetExactMode(mode_t Mode) {
  if (FHandle < 0)
    Fail(TSafeWriteStep::swsCreate, EBADF);
  // fchmod ignores the umask, and 07777 also lets the setuid, setgid and sticky bits through.
  if (::fchmod(FHandle, Mode & 07777) != 0)
    Fail(TSafeWriteStep::swsCreate, errno);
}

void TSafeFile::Write(std::string_view Bytes) {
  // Emptying the buffer first keeps the bytes in order. With 60000 buffered, 10000 more would pass
  // 65536, so the 60000 go out and the 10000 are buffered. A block of 65536 or more always finds
  // the buffer empty and is written directly.
  if (FBuffer.size() + Bytes.size() > kBufferSize)
    Flush();
  if (Bytes.size() >= kBufferSize) {
    WriteAll(Bytes.data(), Bytes.size(), FAppendAt);
    FAppendAt += static_cast<int64_t>(Bytes.size());
    return;
  }
  FBuffer.append(Bytes);
}

void TSafeFile::WriteAt(const void* Bytes, size_t Count, int64_t Offset) {
  // Bytes still buffered belong before this write; flushed later, they could overwrite it.
  Flush();
  WriteAll(static_cast<const char*>(Bytes), Count, Offset);
  // Appending goes on after the furthest byte: with FAppendAt at 1000, 16 bytes at offset 0 leave
  // it there, while 16 at 2000 move it to 2016.
  FAppendAt = std::max(FAppendAt, Offset + static_cast<int64_t>(Count));
}

void TSafeFile::Flush() {
  // Checked before the test for an empty buffer, so an injected flush fault also strikes when
  // nothing is waiting.
  if (const int err = InjectedFault(TSafeWriteStep::swsFlush))
    Fail(TSafeWriteStep::swsFlush, err);
  if (FBuffer.empty())
    return;
  WriteAll(FBuffer.data(), FBuffer.size(), FAppendAt);
  FAppendAt += static_cast<int64_t>(FBuffer.size());
  FBuffer.clear();
}

namespace {

struct TSavedFiles {
  std::mutex Lock;
  std::vector<std::filesystem::path> Files;
};

TSavedFiles& SavedFileList() {
  static TSavedFiles list;
  return list;
}

void RecordSavedFile(const std::filesystem::path& File) {
  TSavedFiles& list = SavedFileList();
  std::lock_guard guard(list.Lock);
  if (std::find(list.Files.begin(), list.Files.end(), File) == list.Files.end())
    list.Files.push_back(File);
}

} // namespace

void NoteSavedFileMoved(const std::filesystem::path& From, const std::filesystem::path& To) {
  TSavedFiles& list = SavedFileList();
  std::lock_guard guard(list.Lock);
  // To leaves the list first, so that a file replaced by the move is not named twice. The search
  // for From must follow, since erasing invalidates iterators.
  std::erase(list.Files, To);
  const auto at = std::find(list.Files.begin(), list.Files.end(), From);
  if (at == list.Files.end())
    list.Files.push_back(To);
  else
    *at = To;
}

void ForgetSavedFile(const std::filesystem::path& File) {
  TSavedFiles& list = SavedFileList();
  std::lock_guard guard(list.Lock);
  std::erase(list.Files, File);
}

std::vector<std::filesystem::path> SavedFiles() {
  TSavedFiles& list = SavedFileList();
  std::lock_guard guard(list.Lock);
  return list.Files;
}

void TSafeFile::Commit(TReplace Replace) {
  Flush();
  // A cancelled run writes nothing more: whatever it was about to put in place is dropped. The
  // program's own state is not a run's output and is still kept whole.
  if (!FKeepOnCancel && CancelSignal() != 0)
    Fail(TSafeWriteStep::swsRename, ECANCELED);
  // The data must be on disk before the rename; otherwise a crash could leave the target's name on
  // an incomplete file.
  int err = InjectedFault(TSafeWriteStep::swsSync);
  if (err == 0 && ::fsync(FHandle) != 0)
    err = errno;
  if (err != 0)
    Fail(TSafeWriteStep::swsSync, err);
  err = InjectedFault(TSafeWriteStep::swsClose);
  const int handle = FHandle;
  // Cleared before the close, so that Discard cannot close the same number again after another
  // thread has been given it.
  FHandle = -1;
  // A close that fails (NFS, quota) may mean the data never reached the disk.
  if (::close(handle) != 0 && err == 0 && errno != EINTR)
    err = errno;
  if (err != 0)
    Fail(TSafeWriteStep::swsClose, err);
  err = InjectedFault(TSafeWriteStep::swsRename);
  if (err == 0 && Replace == TReplace::rpKeepExisting) {
    // link() refuses a taken name atomically, where a rename would silently replace it.
    if (::link(FTemp.c_str(), FTarget.c_str()) != 0)
      err = errno;
    else
      RemoveQuietly(FTemp);
  } else if (err == 0 && ::rename(FTemp.c_str(), FTarget.c_str()) != 0) {
    err = errno;
  }
  if (err != 0)
    Fail(TSafeWriteStep::swsRename, err);
  // The temporary name no longer exists, and with the path empty the destructor has nothing to
  // remove.
  FTemp.clear();
  SyncFolder(FTarget);
  // Reached only once the file is in place, so a failed commit is never listed as saved.
  RecordSavedFile(FTarget);
}

void WriteFileAtomic(const std::filesystem::path& Target, std::string_view Content, mode_t Mode) {
  TSafeFile file(Target, Mode);
  file.Write(Content);
  file.Commit();
}

void WriteStateFileAtomic(const std::filesystem::path& Target, std::string_view Content, mode_t Mode) {
  TSafeFile file(Target, Mode);
  // Must come before Commit, which reads the flag.
  file.KeepOnCancel();
  file.Write(Content);
  file.Commit();
}

namespace {

/// Copies the file open as Source into File; false with errno when Source cannot be read.
bool CopyInto(int Source, TSafeFile& File) {
  std::string block(kBufferSize, '\0');
  for (;;) {
    const ssize_t got = ::read(Source, block.data(), block.size());
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return false;
    if (got == 0)
      return true;
    // A full block is as large as the write buffer and goes straight to the file; only shorter
    // reads are buffered.
    File.Write(std::string_view(block.data(), static_cast<size_t>(got)));
  }
}

/// Source's bytes into File; throws ESafeWriteError naming Target at Step when Source cannot be
/// opened or read. A missing Source copies nothing when Missing allows it.
enum class TMissing { msFail, msEmpty };
void CopyFileInto(const std::filesystem::path& Source, TSafeFile& File, TSafeWriteStep Step,
                  TMissing Missing) {
  const int fd = ::open(Source.c_str(), O_RDONLY | O_CLOEXEC);
  // Only a missing file counts as empty. One that exists but cannot be opened still fails, or an
  // append would replace it with the new content alone.
  if (fd < 0 && errno == ENOENT && Missing == TMissing::msEmpty)
    return;
  if (fd < 0)
    throw ESafeWriteError(File.Target(), Step, errno);
  // Closes Source also when File.Write throws.
  struct TCloser {
    int Fd;
    ~TCloser() { ::close(Fd); }
  } closer{fd};
  if (!CopyInto(fd, File))
    throw ESafeWriteError(File.Target(), Step, errno);
}

} // namespace

void AppendFileAtomic(const std::filesystem::path& Target, std::string_view Content, mode_t Mode) {
  TSafeFile file(Target, Mode);
  // The whole old file is copied on each append, so the cost grows with its size.
  CopyFileInto(Target, file, TSafeWriteStep::swsCreate, TMissing::msEmpty);
  file.Write(Content);
  file.Commit();
}

void CopyFileAtomic(const std::filesystem::path& Source, const std::filesystem::path& Target,
                    mode_t Mode) {
  TSafeFile file(Target, Mode);
  // Source is opened only after the temporary file exists; if that fails, the destructor of file
  // removes it.
  CopyFileInto(Source, file, TSafeWriteStep::swsWrite, TMissing::msFail);
  file.Commit();
}

} // namespace orv::platform
