#pragma once
// Bob Jenkins' lookup3 hash (hashlittle) of a byte buffer.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orv {

/// hashlittle over Length bytes at Key, with InitVal as seed; the value is the same on every
/// machine (the bytes are read as little-endian words).
uint32_t HashLittle(const void* Key, size_t Length, uint32_t InitVal);

inline uint32_t HashLittle(std::string_view Bytes, uint32_t InitVal = 0) {
  return HashLittle(Bytes.data(), Bytes.size(), InitVal);
}

} // namespace orv
