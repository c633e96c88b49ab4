/*
 * Waits for processes, verifies and copies package payloads, and deletes what an install record
 * lists. Both payload passes put each manifest entry through the same resolving step, so the
 * check-only pass and the copying pass refuse an entry for the same reasons. Copying walks one
 * list of staged files twice: first every temporary is written and checked, then they are renamed
 * in order. Removal tests each recorded path against the install folder before unlinking it, then
 * clears the folders that this emptied. Payload and removal failures come back as false with a
 * text in Error, and nothing is kept between calls.
 */
#include "updater/install_files.h"

#include "core/visible_text.h"
#include "inst/install_record.h"
#include "inst/inst_process.h"
#include "inst/install_modes.h"
#include "inst/inst_text.h"
#include "platform/known_folders.h"
#include "platform/safe_file.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

namespace orv::updater {

namespace fs = std::filesystem;

// A pidfd turns readable when its process ends, so poll can sleep until then. Zero Milliseconds
// still makes one check, by poll or by the loop further down.
bool WaitForProcessExit(uint32_t ProcessId, int Milliseconds) {
  const auto pid = static_cast<pid_t>(ProcessId);
  const int handle = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (handle < 0 && errno == ESRCH)
    return true;
  if (handle >= 0) {
    pollfd watch{handle, POLLIN, 0};
    int result = 0;
    // The deadline is fixed once, so a signal does not restart the wait: interrupted after 2000 of
    // 5000 ms, the next poll gets about 3000.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
    do {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // Poll takes a negative timeout as "wait forever", so time that has already run out is
      // raised to 0.
      result = ::poll(&watch, 1, static_cast<int>(std::max<int64_t>(0, left.count())));
    } while (result < 0 && errno == EINTR);
    ::close(handle);
    // Poll gives 0 on timeout and -1 on an error; neither shows that the process ended.
    return result > 0;
  }
  // A process that cannot be watched may still run: only its absence counts as its end.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  while (true) {
    // Signal 0 delivers nothing and only tests for the process. Another error, such as EPERM for a
    // process of another user, means it exists, so the loop goes on.
    if (::kill(pid, 0) != 0 && errno == ESRCH)
      return true;
    // Tested after the probe, so a process that ended during the last sleep is still seen as
    // ended.
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool IsInsideFolder(const std::string& Path, const std::string& Folder) { return inst::IsPathInsideFolder(Path, Folder); }

bool SamePath(const std::string& Path1, const std::string& Path2) {
  // The emptiness test below keeps two paths that both normalise to nothing from counting as the
  // same.
  const std::string first = inst::NormalizeFolderPath(Path1);
  return !first.empty() && first == inst::NormalizeFolderPath(Path2);
}

namespace {

/// One payload file on its way into the install folder.
struct TStagedFile {
  std::string Source;
  std::string Target;
  // Empty until the copy is about to start and again after the rename, so a non-empty name marks a
  // file that cleanup has to unlink.
  std::string Temporary;
  // CopyPackagePayload replaces this default by TargetMode; the check-only pass never uses it.
  mode_t Mode = inst::kInstalledFileMode;
  // Points into the caller's Manifest.Files and is not owned, so the manifest must outlive the
  // staged list.
  const inst::TOrvupdatePackageFile* Entry = nullptr;
};

// SHA-256 has 32 bytes, hence 64 hex digits. Capitals pass because the manifest value is lowered
// before it is compared.
bool IsHexDigest(const std::string& Text) {
  return Text.size() == 64 && Text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
}

/// Programs get their execute bits back: the package archive does not keep them.
mode_t TargetMode(const inst::TOrvupdatePackageFile& File, const inst::TOrvupdatePackageManifest& Manifest) {
  // The kind alone is enough for these two; other entries count as programs only when the manifest
  // names their target as an executable.
  if (File.Kind == inst::TOrvupdatePackageFileKind::opfkApp || File.Kind == inst::TOrvupdatePackageFileKind::opfkUpdater)
    return inst::kInstalledProgramMode;
  const std::string target = inst::ManifestPathText(File.TargetPath);
  // Undeclared executables are skipped, so an empty field cannot match an entry. Both sides go
  // through ManifestPathText to be compared in the same form.
  for (const std::string* executable : {&Manifest.MainExecutable, &Manifest.UpdaterExecutable, &Manifest.LaunchExecutable})
    if (!executable->empty() && inst::ManifestPathText(*executable) == target)
      return inst::kInstalledProgramMode;
  return inst::kInstalledFileMode;
}

/// Writes Source to a new file Temporary while taking its SHA-256; the file is synced.
bool CopyWithDigest(const TStagedFile& File, std::string& Sha256, int64_t& Size, std::string& Error) {
  // The digest is taken from the very bytes that are written, so the caller's check covers this
  // copy and not an earlier reading of the source.
  Sha256.clear();
  Size = 0;
  const int in = ::open(File.Source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    Error = fmt::format("Failed copying \"{}\" to \"{}\": {}", File.Source, File.Target, std::strerror(errno));
    return false;
  }
  // O_EXCL fails on a name that already exists and O_NOFOLLOW on a link there, so the bytes go
  // only into a file that this call created.
  const int out = ::open(File.Temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, File.Mode);
  if (out < 0) {
    Error = fmt::format("Failed copying \"{}\" to \"{}\": {}", File.Source, File.Target, std::strerror(errno));
    ::close(in);
    return false;
  }
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
  // The buffer holds 1 MiB, so memory use does not grow with the file; a 2.5 MiB file needs at
  // least three reads with data and one that returns 0.
  std::vector<char> buffer(1 << 20);
  int failure = 0;
  while (failure == 0) {
    const ssize_t count = ::read(in, buffer.data(), buffer.size());
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0) {
      failure = errno;
      break;
    }
    if (count == 0)
      break;
    EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(count));
    Size += count;
    // A write may take less than it was given: with count 1000 and 600 written, the next round
    // starts at offset 600 and asks for 400.
    for (ssize_t done = 0; done < count;) {
      const ssize_t written = ::write(out, buffer.data() + done, static_cast<size_t>(count - done));
      if (written < 0 && errno == EINTR)
        continue;
      if (written <= 0) {
        // A write of 0 bytes sets no errno, so EIO stands in. The value must not be 0, because the
        // outer loop stops only on a non-zero failure and would otherwise read on past the gap.
        failure = written < 0 ? errno : EIO;
        break;
      }
      done += written;
    }
  }
  // The umask may have cut the mode given to open; fchmod sets exactly File.Mode, execute bits
  // included.
  if (failure == 0 && ::fchmod(out, File.Mode) != 0)
    failure = errno;
  // The data must reach the disk before the rename gives it the target's name, or a power loss
  // could leave that name on an incomplete file.
  if (failure == 0 && ::fsync(out) != 0)
    failure = errno;
  // Close can report a late write error, so it counts too, but it does not replace an earlier
  // failure.
  if (::close(out) != 0 && failure == 0)
    failure = errno;
  ::close(in);
  if (failure != 0) {
    Error = fmt::format("Failed copying \"{}\" to \"{}\": {}", File.Source, File.Target, std::strerror(failure));
    return false;
  }
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context.get(), digest, &length);
  // Each byte becomes two lower-case digits, so 0x0a gives "0a" and the whole digest 64
  // characters, the form that the lowered manifest value is compared with.
  for (unsigned int index = 0; index < length; ++index)
    Sha256 += fmt::format("{:02x}", digest[index]);
  return true;
}

// Best effort: unlink results are ignored, so the Error already set by the caller stays the one
// reported.
void DropTemporaries(const std::vector<TStagedFile>& Files) {
  for (const TStagedFile& file : Files)
    if (!file.Temporary.empty())
      ::unlink(file.Temporary.c_str());
}

/// The source and target of one manifest entry, each checked to stay inside its folder, the
/// source present and the entry carrying the digest and size it will be checked against.
bool ResolvePayloadEntry(const std::string& Payload, const std::string& Install, const inst::TOrvupdatePackageFile& File,
                         TStagedFile& Item, std::string& Error) {
  Item.Entry = &File;
  // The containment tests below work on the joined absolute paths, since those are what is opened
  // and renamed later, not on the manifest's own text.
  Item.Source = inst::AbsolutePath(Payload + "/" + inst::ManifestPathText(File.SourcePath));
  Item.Target = inst::AbsolutePath(Install + "/" + inst::ManifestPathText(File.TargetPath));
  if (!IsInsideFolder(Item.Source, Payload)) {
    Error = fmt::format("Package file \"{}\" resolves outside the payload root.", File.SourcePath);
    return false;
  }
  if (!IsInsideFolder(Item.Target, Install)) {
    Error = fmt::format("Package target \"{}\" resolves outside the install root.", File.TargetPath);
    return false;
  }
  // With an error code a missing or unreadable source yields false here instead of an exception.
  std::error_code error;
  if (!fs::is_regular_file(Item.Source, error)) {
    Error = fmt::format("Package file \"{}\" was not found.", Item.Source);
    return false;
  }
  // Without its digest and size a file cannot be told from a substituted one.
  if (!IsHexDigest(inst::TrimBlanks(File.Sha256)) || !File.SizeGiven) {
    Error = fmt::format("Package file \"{}\" has no SHA-256 digest and size in the manifest.", File.SourcePath);
    return false;
  }
  return true;
}

// Both passes take the payload root from here, so they look at the same folder.
std::string PayloadFolder(const std::string& PackageRoot, const inst::TOrvupdatePackageManifest& Manifest) {
  return inst::AbsolutePath(inst::AbsolutePath(PackageRoot) + "/" + inst::ManifestPathText(Manifest.PayloadRoot));
}

std::string DigestMismatch(const inst::TOrvupdatePackageFile& File) {
  return fmt::format("Package file \"{}\" does not match the SHA-256 digest and size of its manifest entry.",
                     File.SourcePath);
}

} // namespace

bool VerifyPackagePayload(const std::string& PackageRoot, const std::string& InstallFolder,
                          const inst::TOrvupdatePackageManifest& Manifest, std::string& Error) {
  Error.clear();
  const std::string payload = PayloadFolder(PackageRoot, Manifest);
  std::error_code error;
  if (!fs::is_directory(payload, error)) {
    Error = fmt::format("Package payload folder \"{}\" was not found.", payload);
    return false;
  }
  const std::string install = inst::NormalizeFolderPath(InstallFolder);
  for (const inst::TOrvupdatePackageFile& file : Manifest.Files) {
    TStagedFile item;
    // Resolving needs no write, so a bad entry ends the check with the install folder untouched.
    if (!ResolvePayloadEntry(payload, install, file, item, Error))
      return false;
    std::string digest;
    int64_t size = 0;
    // Cleared first because a failed digest need not set errno; a value left by an earlier call
    // would be reported as the reason.
    errno = 0;
    if (!inst::FileDigest(item.Source, digest, size)) {
      const int reason = errno;
      Error = reason ? fmt::format("Package file \"{}\" could not be read: {}.", item.Source, std::strerror(reason))
                     : fmt::format("Package file \"{}\" could not be read.", item.Source);
      return false;
    }
    // The manifest digest is trimmed and lowered, so "AB12..." with blanks around it still matches
    // "ab12...".
    if (size != file.Size || digest != inst::LowerAscii(inst::TrimBlanks(file.Sha256))) {
      Error = DigestMismatch(file);
      return false;
    }
  }
  return true;
}

bool CopyPackagePayload(const std::string& PackageRoot, const std::string& InstallFolder,
                        const inst::TOrvupdatePackageManifest& Manifest, const std::string& ProtectedPath,
                        int& CopiedCount, int& SkippedCount, std::string& Error) {
  Error.clear();
  // Rises with each finished rename, while the skipped count is handed out only on success.
  CopiedCount = 0;
  SkippedCount = 0;
  const std::string payload = PayloadFolder(PackageRoot, Manifest);
  std::error_code error;
  if (!fs::is_directory(payload, error)) {
    Error = fmt::format("Package payload folder \"{}\" was not found.", payload);
    return false;
  }
  const std::string install = inst::NormalizeFolderPath(InstallFolder);
  std::vector<TStagedFile> staged;
  int skipped = 0;
  for (const inst::TOrvupdatePackageFile& file : Manifest.Files) {
    TStagedFile item;
    // All entries are resolved before the first temporary is written, so returning here leaves
    // nothing to clean up.
    if (!ResolvePayloadEntry(payload, install, file, item, Error))
      return false;
    // Tested after resolving, so even the protected file's entry must have a source, a digest and
    // a size.
    if (SamePath(item.Target, ProtectedPath)) {
      ++skipped;
      continue;
    }
    item.Mode = TargetMode(file, Manifest);
    staged.push_back(std::move(item));
  }
  // Every file is written beside its target and checked before the first one takes its place.
  for (TStagedFile& item : staged) {
    // The result is not looked at here: if the folder is missing, opening the temporary inside it
    // fails and is reported.
    inst::MakeInstalledFolders(fs::path(item.Target).parent_path().string(), error);
    // A rename cannot put a file over a folder. Finding this now stops the run before any target
    // has been replaced.
    if (fs::is_directory(item.Target, error)) {
      Error = fmt::format("Failed copying \"{}\" to \"{}\": the target is a folder", item.Source, item.Target);
      DropTemporaries(staged);
      return false;
    }
    // Being beside the target keeps it on the same file system, which rename needs. It is set
    // before copying so that a half-written file is dropped as well.
    item.Temporary = platform::TempPathBeside(item.Target).string();
    std::string digest;
    int64_t size = 0;
    if (!CopyWithDigest(item, digest, size, Error)) {
      DropTemporaries(staged);
      return false;
    }
    if (size != item.Entry->Size || digest != inst::LowerAscii(inst::TrimBlanks(item.Entry->Sha256))) {
      Error = DigestMismatch(*item.Entry);
      DropTemporaries(staged);
      return false;
    }
  }
  for (size_t index = 0; index < staged.size(); ++index) {
    TStagedFile& item = staged[index];
    // Rename swaps the name in one step: a reader finds the old file or the new one, and a program
    // that has the old one open keeps it.
    if (::rename(item.Temporary.c_str(), item.Target.c_str()) != 0) {
      Error = fmt::format("Failed copying \"{}\" to \"{}\": {}", item.Source, item.Target, std::strerror(errno));
      // Entries before index are already in place and have no temporary. A failure at index 2 of 5
      // drops the temporaries of 2, 3 and 4.
      DropTemporaries(std::vector<TStagedFile>(staged.begin() + static_cast<std::ptrdiff_t>(index), staged.end()));
      return false;
    }
    item.Temporary.clear();
    ++CopiedCount;
  }
  SkippedCount = skipped;
  return true;
}

std::string RefusedUninstallFolder(const std::string& Folder, const TServicingContext& Context) {
  const std::string folder = inst::NormalizeFolderPath(Folder);
  // Only exact matches are refused, not what lies below them: with HOME=/home/u,
  // "/home/u/.local/share" is refused, while "/home/u/.local/share/app" passes unless a variable
  // read below names it.
  std::set<std::string> refused{"/"};
  const std::string home = Context.Value("HOME");
  auto add = [&](const std::string& Path) {
    // An unset or blank variable adds nothing to the set.
    if (!inst::TrimBlanks(Path).empty())
      refused.insert(inst::NormalizeFolderPath(Path));
  };
  add(home);
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "TMPDIR"})
    add(Context.Value(name));
  // Without HOME these tails would turn into paths directly under "/", such as "/.config".
  if (!home.empty())
    for (const char* tail : {"/.local", "/.local/share", "/.local/state", "/.config", "/.cache", "/.local/opt"})
      add(home + tail);
  for (const char* name : {"XDG_DESKTOP_DIR", "XDG_DOCUMENTS_DIR", "XDG_DOWNLOAD_DIR", "XDG_MUSIC_DIR",
                           "XDG_PICTURES_DIR", "XDG_PUBLICSHARE_DIR", "XDG_TEMPLATES_DIR", "XDG_VIDEOS_DIR"})
    add(platform::XdgUserDir(Context.Env, name));
  for (const char* path : {"/usr", "/opt", "/etc", "/var", "/tmp", "/home"})
    add(path);
  // A folder that normalises to nothing is refused with the same message.
  if (folder.empty() || refused.count(folder))
    return fmt::format("Refusing to uninstall from \"{}\": it is not a folder that an install owns.", Folder);
  return {};
}

/// Removes Path's parent folders that are empty, up to but not including Top. A folder that is
/// empty and still cannot be removed stops the cleanup with its full path.
static bool RemoveEmptyParents(const fs::path& Path, const std::string& Top, int& RemovedCount,
                               std::string& Error) {
  std::error_code error;
  for (fs::path folder = Path.parent_path(); IsInsideFolder(folder.string(), Top); folder = folder.parent_path()) {
    // The first folder that still holds something ends the climb, since its parents hold it and
    // cannot be empty either. If "bin/plugins/a.so" was the last file, "plugins" goes first and
    // then "bin".
    if (!fs::is_directory(folder, error) || !fs::is_empty(folder, error))
      return true;
    if (::rmdir(folder.c_str()) != 0) {
      Error = fmt::format("Failed deleting directory \"{}\".", VisibleText(folder.string()));
      return false;
    }
    ++RemovedCount;
  }
  return true;
}

bool CleanInstallFolder(const std::string& InstallFolder, const inst::TInstallRecord& Record,
                        const std::string& ProtectedPath, int& RemovedCount, std::string& Error) {
  RemovedCount = 0;
  Error.clear();
  const std::string folder = inst::NormalizeFolderPath(InstallFolder);
  if (folder.empty()) {
    Error = "An install path is required for file cleanup.";
    return false;
  }
  std::error_code error;
  // A folder that is already gone counts as cleaned, with RemovedCount 0.
  if (!fs::exists(folder, error))
    return true;
  for (const inst::TInstalledFile& file : Record.Files) {
    const std::string path = inst::AbsolutePath(folder + "/" + inst::ManifestPathText(file.Path));
    // Recorded paths outside the folder and the protected program are passed over without an
    // error.
    if (!IsInsideFolder(path, folder) || SamePath(path, ProtectedPath))
      continue;
    // Looks at the link itself and not at its target, so a link whose target is gone is still
    // found and deleted.
    const fs::file_status status = fs::symlink_status(path, error);
    // A file that is already missing is no failure, so a cleanup that stopped halfway can be run
    // again.
    if (!fs::exists(status) || fs::is_directory(status))
      continue;
    if (::unlink(path.c_str()) != 0) {
      // The record's names are read from a file: shown, they end no line of the report.
      Error = fmt::format("Failed deleting file \"{}\".", VisibleText(path));
      return false;
    }
    ++RemovedCount;
    // Done after each deletion, so a folder goes with its last file; folders that held no deleted
    // file are left alone.
    if (!RemoveEmptyParents(path, folder, RemovedCount, Error))
      return false;
  }
  return true;
}

bool RemoveInstallFolder(const std::string& InstallFolder, const inst::TInstallRecord& Record,
                         const std::string& ProtectedPath, int& RemovedCount, std::string& Error) {
  // The record is deleted only after all its files were dealt with; a failed cleanup keeps the
  // list for the next attempt.
  if (!CleanInstallFolder(InstallFolder, Record, ProtectedPath, RemovedCount, Error))
    return false;
  const std::string folder = inst::NormalizeFolderPath(InstallFolder);
  std::error_code error;
  if (!fs::exists(folder, error))
    return true;
  const std::string record = inst::InstallRecordPath(folder);
  if (fs::exists(fs::symlink_status(record, error))) {
    if (::unlink(record.c_str()) != 0) {
      Error = fmt::format("Failed deleting file \"{}\".", VisibleText(record));
      return false;
    }
    ++RemovedCount;
  }
  // The protected program still lies in the folder, so the folder has to stay, and that counts as
  // success.
  if (!ProtectedPath.empty() && IsInsideFolder(ProtectedPath, folder))
    return true;
  if (!fs::is_empty(folder, error)) {
    Error = fmt::format("Install directory \"{}\" is not empty after cleanup.", folder);
    return false;
  }
  if (!fs::remove(folder, error)) {
    Error = fmt::format("Failed deleting install directory \"{}\".", folder);
    return false;
  }
  // The total includes the record and the folder itself: three files without subfolders give 5.
  ++RemovedCount;
  return true;
}

} // namespace orv::updater
