#pragma once
// The one path by which the program writes a file: to a temporary name in the target's folder,
// every write, the flush, fsync and close checked, then renamed over the target. A failure names
// the file and the system's reason, removes the temporary file and leaves the older file intact.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv::platform {

/// The steps of a safe write, each of which can fail.
enum class TSafeWriteStep { swsCreate, swsWrite, swsFlush, swsSync, swsClose, swsRename };

/// A file could not be written: File is the file the user asked for (never the temporary name),
/// Reason the system's text for Errno.
class ESafeWriteError : public std::runtime_error {
public:
  ESafeWriteError(const std::filesystem::path& File, TSafeWriteStep Step, int Errno);
  const std::filesystem::path& File() const { return FFile; }
  TSafeWriteStep Step() const { return FStep; }
  int Errno() const { return FErrno; }
  std::string Reason() const;

private:
  std::filesystem::path FFile;
  TSafeWriteStep FStep;
  int FErrno;
};

/// Files that may hold a stored password are private to their owner; all others are the usual
/// world-readable kind. The process's umask still applies, and a file being replaced never gets
/// wider permissions than it had.
inline constexpr mode_t kPublicFileMode = 0644;
inline constexpr mode_t kPrivateFileMode = 0600;

/// Test seam: the Skip + 1-th next occurrence of Step in this process fails with Errno, once.
struct TSafeWriteFault {
  TSafeWriteStep Step = TSafeWriteStep::swsWrite;
  int Errno = 0;
  int Skip = 0;
};
/// Arms (or, with nullopt, disarms) the one injected failure.
void InjectSafeWriteFault(std::optional<TSafeWriteFault> Fault);
/// The errno a writer must fail Step with now, or 0. Writers of files that are not renamed into
/// place (result files) check it too, so that the same seam reaches them.
int InjectedFault(TSafeWriteStep Step);

/// A file being written: opened under a temporary name beside Target, moved over Target by
/// Commit. Destroyed without a commit, it removes the temporary file.
class TSafeFile {
public:
  /// Creates the temporary file (clearing stale ones of ours in the folder first). Throws
  /// ESafeWriteError naming Target.
  explicit TSafeFile(std::filesystem::path Target, mode_t Mode = kPublicFileMode);
  ~TSafeFile();
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;

  /// Appends Bytes (buffered). Throws ESafeWriteError.
  void Write(std::string_view Bytes);
  /// Writes Bytes at Offset, past the buffer (which is flushed first). Throws ESafeWriteError.
  void WriteAt(const void* Bytes, size_t Count, int64_t Offset);
  /// Writes the buffer out. Throws ESafeWriteError.
  void Flush();
  /// Flushes, syncs, closes and renames over Target. Throws ESafeWriteError; the temporary file
  /// is gone either way. With TReplace::rpKeepExisting a Target that exists is never replaced:
  /// the commit fails with EEXIST (the name is taken atomically).
  enum class TReplace { rpReplace, rpKeepExisting };
  void Commit(TReplace Replace = TReplace::rpReplace);
  /// Marks the file as the program's own state (settings, the project list and its companions),
  /// which a cancel signal does not stop: it is written whole like any other, and the window's
  /// close on a signal still keeps what the user arranged. Every other file is a run's output,
  /// which a cancelled run never puts in place.
  void KeepOnCancel() { FKeepOnCancel = true; }
  /// Narrows the new file's permissions to Mode (a file found to hold a password becomes private
  /// before it takes its name). Throws ESafeWriteError.
  void Restrict(mode_t Mode);
  /// Gives the new file exactly Mode, whatever the process's umask and the permissions of the
  /// file it replaces: what an install puts in place for every user keeps the platform's modes.
  /// Throws ESafeWriteError.
  void SetExactMode(mode_t Mode);
  /// Drops what was written and removes the temporary file.
  void Discard();

  int Handle() const { return FHandle; }
  const std::filesystem::path& Target() const { return FTarget; }
  const std::filesystem::path& TempPath() const { return FTemp; }

private:
  [[noreturn]] void Fail(TSafeWriteStep Step, int Errno);
  void WriteAll(const char* Bytes, size_t Count, int64_t Offset);

  std::filesystem::path FTarget;
  std::filesystem::path FTemp;
  int FHandle = -1;
  std::string FBuffer;
  int64_t FAppendAt = 0;
  bool FKeepOnCancel = false;
};

/// The files this process has put in place (each once, in the order first saved): a run that
/// is cancelled says which of its files were kept.
std::vector<std::filesystem::path> SavedFiles();

/// A saved file that is the program's own passing file, not a run's output (a deployment's
/// script, removed once it has run): it leaves the list, so that no message names it as kept.
void ForgetSavedFile(const std::filesystem::path& File);

/// A saved file that was moved to To afterwards (a rename): the list names To in From's place,
/// or adds To when From was never in it.
void NoteSavedFileMoved(const std::filesystem::path& From, const std::filesystem::path& To);

/// Writes Content to Target through TSafeFile. Throws ESafeWriteError.
void WriteFileAtomic(const std::filesystem::path& Target, std::string_view Content,
                     mode_t Mode = kPublicFileMode);
/// Writes Content to Target through TSafeFile as the program's own state, kept on a cancel
/// signal (see TSafeFile::KeepOnCancel). Throws ESafeWriteError.
void WriteStateFileAtomic(const std::filesystem::path& Target, std::string_view Content,
                          mode_t Mode = kPublicFileMode);

/// Appends Content to Target without ever leaving it half-appended: Target's bytes are copied to
/// a temporary file, Content follows, and the whole takes Target's place. A missing Target is
/// made. Throws ESafeWriteError (a Target that cannot be read fails as its creation would).
void AppendFileAtomic(const std::filesystem::path& Target, std::string_view Content,
                      mode_t Mode = kPublicFileMode);

/// Writes to Target a copy of Source through TSafeFile. Throws ESafeWriteError (naming Target;
/// a Source that cannot be read fails as a write would).
void CopyFileAtomic(const std::filesystem::path& Source, const std::filesystem::path& Target,
                    mode_t Mode = kPublicFileMode);

/// A temporary path beside Target ("name.tmp-<pid>-<n>"), unique within this process.
std::filesystem::path TempPathBeside(const std::filesystem::path& Target);

/// Removes, from Folder, the temporary files of our naming whose process no longer runs (owned
/// by this user, regular files only). Returns how many were removed; errors are ignored.
int RemoveStaleTemporaries(const std::filesystem::path& Folder);

/// Removes, from Folder, the files whose name OwnerOf gives a process id (0: not ours) of a
/// process that no longer runs (owned by this user, regular files only). Returns how many were
/// removed; errors are ignored.
int RemoveStaleFiles(const std::filesystem::path& Folder,
                     const std::function<pid_t(const std::string&)>& OwnerOf);

} // namespace orv::platform
