#pragma once
// The process's peak resident memory, as the benchmarks report it.

#include <cstdlib>
#include <fstream>
#include <string>

namespace orv::bench {

/// The peak resident memory so far (VmHWM), in KiB; 0 where /proc does not tell.
inline std::size_t PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0)
      return std::strtoull(line.c_str() + 6, nullptr, 10);
  return 0;
}

inline double PeakMemoryMiB() { return static_cast<double>(PeakResidentKiB()) / 1024.0; }

} // namespace orv::bench
