#pragma once
// The one temporary folder of a fuzzing process, for loaders that read only from a path: each
// input goes to the same file name in it, and the folder is removed when the process ends.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace orv::fuzz {

class TFuzzFolder {
public:
  /// The folder of this process, made on first use; the process aborts when it cannot be made,
  /// since every later input would fail the same way.
  static TFuzzFolder& Get() {
    static TFuzzFolder folder;
    return folder;
  }

  const std::filesystem::path& Path() const { return FPath; }

  /// Replaces the file Name in the folder by Bytes and gives its full name.
  std::string Write(const std::string& Name, std::string_view Bytes) const {
    const std::filesystem::path file = FPath / Name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
      std::abort();
    }
    return file.string();
  }

  TFuzzFolder(const TFuzzFolder&) = delete;
  TFuzzFolder& operator=(const TFuzzFolder&) = delete;

private:
  TFuzzFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    FPath = pattern;
  }
  ~TFuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }

  std::filesystem::path FPath;
};

} // namespace orv::fuzz
