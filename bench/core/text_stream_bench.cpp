// Reading a large generated file through TLarchStream and through the block-wise text reader.

#include "core/larch_stream.h"
#include "core/text_file_encoding.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Measures how fast one generated UTF-8 file is read, as raw bytes through TLarchStream and as
// decoded blocks through TTextFileReader. Both benchmarks share the file, which BenchFile writes
// on its first call, before any timed loop. Each iteration opens it anew and checks what it read.
constexpr std::size_t kFileSize = 64u << 20;

// The generated file, removed when the program ends.
struct TBenchFile {
  std::filesystem::path Path;
  ~TBenchFile() {
    // The overload with an error code does not throw, so a failed removal cannot end the program
    // from a destructor.
    std::error_code ignored;
    std::filesystem::remove(Path, ignored);
  }
};

const std::filesystem::path& BenchFile() {
  // Initialised once. The output stream is closed when the lambda returns, so the data is written
  // out before anyone reads the file.
  static const TBenchFile file{[] {
    auto path = std::filesystem::temp_directory_path() / ("orv-stream-bench-" + std::to_string(::getpid()) + ".sql");
    std::ofstream out(path, std::ios::binary);
    out << "\xEF\xBB\xBF";
    const std::string line = "INSERT INTO t (id, name) VALUES (1, 'caf\xC3\xA9 \xE2\x82\xAC');\r\n";
    // Counting starts at 3 for the byte order mark. Only whole lines are written, so the file may
    // pass 64 MiB by part of a line.
    for (std::size_t written = 3; written < kFileSize; written += line.size())
      out << line;
    return path;
  }()};
  return file.Path;
}

void BM_LarchStreamRead(benchmark::State& state) {
  const auto& file = BenchFile();
  for (auto _ : state) {
    orv::TLarchStream stream(file, orv::TFileMode::fmOpenRead);
    stream.GetIsUnicode();
    stream.MoveToStart();
    char buffer[4096];
    std::size_t total = 0, n = 0;
    while ((n = stream.Read(buffer, sizeof buffer)) > 0)
      total += n;
    // The bytes before EncStart are not part of total and have to be added to reach the file size.
    if (total + stream.EncStart() != std::filesystem::file_size(file))
      state.SkipWithError("short read");
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_LarchStreamRead)->Unit(benchmark::kMillisecond);

void BM_TextFileReaderDecode(benchmark::State& state) {
  const auto& file = BenchFile();
  for (auto _ : state) {
    orv::TextFileEncoding::TTextFileReader reader(file);
    std::string block;
    std::size_t total = 0;
    while (reader.ReadBlock(block))
      total += block.size();
    if (reader.Encoding() != orv::TTextEncoding::teUTF8)
      state.SkipWithError("encoding not detected");
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(std::filesystem::file_size(file)));
}
BENCHMARK(BM_TextFileReaderDecode)->Unit(benchmark::kMillisecond);

} // namespace
