// Runs a fuzz target over every file of a seed folder, and over truncations and byte flips of
// each seed, so that the seeds are checked by every test run without a fuzzing engine.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size);

static void Run(const std::string& Input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Input.data()), Input.size());
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SEED_FOLDER\n", argv[0]);
    return 2;
  }
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
    if (!entry.is_regular_file())
      continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++seeds;
    Run(seed);
    const size_t step = seed.size() / 64 + 1;
    for (size_t cut = 0; cut < seed.size(); cut += step)
      Run(seed.substr(0, cut));
    for (size_t at = 0; at < seed.size(); at += step) {
      for (unsigned char flip : {0x00, 0x3C, 0x3E, 0x26, 0x22, 0xFF}) {
        std::string mutated = seed;
        mutated[at] = static_cast<char>(flip);
        Run(mutated);
      }
    }
  }
  std::printf("%d seeds replayed\n", seeds);
  return seeds > 0 ? 0 : 1;
}
