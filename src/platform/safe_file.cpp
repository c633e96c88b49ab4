#include "platform/safe_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace orv::platform {

static std::runtime_error FileError(const std::string& what, const std::filesystem::path& path,
                                    int err) {
  return std::runtime_error(what + " \"" + path.string() + "\": " + std::strerror(err));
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
    size_t cut = kMaxName > suffix.size() ? kMaxName - suffix.size() : 0;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
      --cut;
    base.resize(cut);
  }
  return Target.parent_path() / (base + suffix);
}

static void SyncFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw FileError("cannot reopen", path, errno);
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  if (rc != 0)
    throw FileError("cannot flush", path, err);
}

void CommitTempFile(const std::filesystem::path& Temp, const std::filesystem::path& Target) {
  try {
    SyncFile(Temp);
    if (::rename(Temp.c_str(), Target.c_str()) != 0)
      throw FileError("cannot replace", Target, errno);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(Temp, ignored);
    throw;
  }
}

void WriteFileAtomic(const std::filesystem::path& Target, std::string_view Content) {
  const std::filesystem::path temp = TempPathBeside(Target);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0)
    throw FileError("cannot create", temp, errno);
  const char* data = Content.data();
  size_t left = Content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      int err = errno;
      ::close(fd);
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      throw FileError("cannot write", Target, err);
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    int err = errno;
    std::error_code ignored;
    std::filesystem::remove(temp, ignored);
    throw FileError("cannot write", Target, err);
  }
  CommitTempFile(temp, Target);
}

} // namespace orv::platform
