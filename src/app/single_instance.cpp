#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace orv {

/// The folder of the lock, made private to the user; empty when it cannot be.
static std::string RuntimeFolder(const platform::TEnvironment& Env) {
  std::string base = Env("XDG_RUNTIME_DIR").value_or("");
  if (base.empty())
    base = std::filesystem::temp_directory_path().string() + "/orv-" + std::to_string(::getuid());
  const std::string folder = base + "/orv";
  for (const std::string& dir : {base, folder}) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
      return {};
  }
  struct stat st {};
  // Another user's folder, or one others may write to, is not ours to trust.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
      (st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    return {};
  return folder;
}

TSingleInstance::TSingleInstance(const platform::TEnvironment& Env) {
  const std::string folder = RuntimeFolder(Env);
  if (folder.empty())
    return;
  FLockFile = folder + "/orvmain.lock";
  FHandle = ::open(FLockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (FHandle < 0)
    return;
  if (::flock(FHandle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    FIsFirstTime = false;
}

TSingleInstance::~TSingleInstance() {
  if (FHandle >= 0)
    ::close(FHandle);
}

} // namespace orv
