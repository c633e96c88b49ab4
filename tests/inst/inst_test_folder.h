#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace orv::test {

class TTestFolder {
public:
  TTestFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orv-inst-test-XXXXXX";
    FPath = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TTestFolder() {
    std::error_code ignored;
    std::filesystem::permissions(FPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(FPath, ignored);
  }
  TTestFolder(const TTestFolder&) = delete;
  TTestFolder& operator=(const TTestFolder&) = delete;
  const std::string& Path() const { return FPath; }
  std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }
  /// Writes Content to the file Name below the folder, making its folders.
  std::string Write(const std::string& Name, const std::string& Content) const {
    const std::string path = *this / Name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << Content;
    return path;
  }

private:
  std::string FPath;
};

/// The process's umask set to Mask for a scope: a test whose files another user reads, or that
/// checks the modes of what it makes, says the umask it means rather than take the machine's.
class TUmask {
public:
  explicit TUmask(mode_t Mask) : FOld(::umask(Mask)) {}
  ~TUmask() { ::umask(FOld); }
  TUmask(const TUmask&) = delete;
  TUmask& operator=(const TUmask&) = delete;

private:
  mode_t FOld;
};

} // namespace orv::test
