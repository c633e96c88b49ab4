#pragma once
// A generated SQL script file of the benchmarks' target size, removed when the process ends.

#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace orv::bench {

/// The script's size: 200 MiB, or ORV_BENCH_SCRIPT_MB MiB when that is set.
inline std::size_t ScriptBytes() {
  const char* size = std::getenv("ORV_BENCH_SCRIPT_MB");
  const std::size_t mib = size && *size ? std::strtoull(size, nullptr, 10) : 200;
  return mib << 20;
}

/// A script in the temporary folder, named Stem and this process's id: Head, then the lines
/// LineOf(0), LineOf(1), ... (each with its line break) until it holds ScriptBytes().
class TBenchScriptFile {
public:
  template <class TLineOf>
  TBenchScriptFile(const std::string& Stem, std::string_view Head, TLineOf LineOf)
      : Path(std::filesystem::temp_directory_path() / (Stem + "-" + std::to_string(::getpid()) + ".sql")) {
    std::ofstream out(Path, std::ios::binary);
    out << Head;
    std::size_t written = Head.size();
    const std::size_t target = ScriptBytes();
    for (std::size_t i = 0; written < target; ++i) {
      const std::string line = LineOf(i);
      out << line;
      written += line.size();
      ++Lines;
    }
  }
  ~TBenchScriptFile() {
    std::error_code ignored;
    std::filesystem::remove(Path, ignored);
  }
  TBenchScriptFile(const TBenchScriptFile&) = delete;
  TBenchScriptFile& operator=(const TBenchScriptFile&) = delete;

  std::filesystem::path Path;
  std::size_t Lines = 0;
};

} // namespace orv::bench
