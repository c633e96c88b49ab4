#pragma once
// The process's peak resident memory, as the benchmarks report it.

#include <cstdlib>
#include <fstream>
#include <string>

namespace orv::bench {

/// The figure of one line of /proc/self/status (e.g. "VmHWM:"), in KiB; 0 where it does not tell.
inline std::size_t StatusKiB(const char* Key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = Key;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0)
      return std::strtoull(line.c_str() + key.size(), nullptr, 10);
  return 0;
}

/// The peak resident memory so far (VmHWM), in KiB; 0 where /proc does not tell.
inline std::size_t PeakResidentKiB() { return StatusKiB("VmHWM:"); }

/// The resident memory now (VmRSS), in KiB.
inline std::size_t ResidentKiB() { return StatusKiB("VmRSS:"); }

inline double PeakMemoryMiB() { return static_cast<double>(PeakResidentKiB()) / 1024.0; }

} // namespace orv::bench
