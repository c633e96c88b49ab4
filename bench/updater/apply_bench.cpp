// Verifying and applying a package payload of 500 MB (ten files of 50 MB, generated in a
// temporary folder at run time): each file is written beside its target while its SHA-256 is
// taken, checked against the manifest, and renamed into place. ORV_BENCH_PAYLOAD_MB, when set,
// replaces the size.

#include "inst/install_record.h"
#include "inst/package_manifest.h"
#include "updater/install_files.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

/// The generated package and its manifest; removed with its folder at the end.
struct TBenchPackage {
  fs::path Root;
  orv::inst::TOrvupdatePackageManifest Manifest;
  int64_t Bytes = 0;

  explicit TBenchPackage(int64_t Megabytes) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orv-apply-bench-XXXXXX";
    Root = ::mkdtemp(pattern.data()) ? pattern : std::string();
    fs::create_directories(Root / "pkg/payload/bin");
    Manifest.PayloadRoot = "payload";
    const int files = 10;
    const int64_t each = Megabytes * 1024 * 1024 / files;
    std::mt19937_64 random(7);
    std::string block(1 << 20, '\0');
    for (int index = 0; index < files; ++index) {
      const std::string name = "file" + std::to_string(index) + ".bin";
      std::ofstream out(Root / "pkg/payload/bin" / name, std::ios::binary);
      for (int64_t written = 0; written < each; written += static_cast<int64_t>(block.size())) {
        for (size_t pos = 0; pos + 8 <= block.size(); pos += 8) {
          const uint64_t value = random();
          std::memcpy(block.data() + pos, &value, 8);
        }
        out.write(block.data(), static_cast<std::streamsize>(std::min<int64_t>(each - written, block.size())));
      }
      out.close();
      orv::inst::TOrvupdatePackageFile file;
      file.SourcePath = "bin/" + name;
      file.TargetPath = "lib/" + name;
      orv::inst::FileDigest((Root / "pkg/payload/bin" / name).string(), file.Sha256, file.Size);
      file.SizeGiven = true;
      Bytes += file.Size;
      Manifest.Files.push_back(file);
    }
  }
  ~TBenchPackage() {
    std::error_code ignored;
    fs::remove_all(Root, ignored);
  }
};

int64_t PayloadMegabytes() {
  const char* value = std::getenv("ORV_BENCH_PAYLOAD_MB");
  return value && *value ? std::atoll(value) : 500;
}

void BM_VerifyAndApplyPayload(benchmark::State& State) {
  static TBenchPackage package(PayloadMegabytes());
  const std::string install = (package.Root / "install").string();
  int copied = 0;
  int skipped = 0;
  std::string error;
  // The result is checked before anything is timed: every file arrives whole.
  if (!orv::updater::CopyPackagePayload((package.Root / "pkg").string(), install, package.Manifest, "", copied,
                                        skipped, error) ||
      copied != static_cast<int>(package.Manifest.Files.size())) {
    State.SkipWithError(("the apply failed: " + error).c_str());
    return;
  }
  for (auto _ : State) {
    const bool applied = orv::updater::CopyPackagePayload((package.Root / "pkg").string(), install, package.Manifest,
                                                          "", copied, skipped, error);
    benchmark::DoNotOptimize(applied);
    if (!applied) {
      State.SkipWithError(error.c_str());
      return;
    }
  }
  State.SetBytesProcessed(State.iterations() * package.Bytes);
  State.counters["MB"] = static_cast<double>(package.Bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_VerifyAndApplyPayload)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
