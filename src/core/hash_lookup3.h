#pragma once
// Bob Jenkins' lookup3 hash of a byte buffer (its little-endian function, hashlittle).

#include <cstdint>
#include <string_view>

namespace orv::Hash {

/// hashlittle over Bytes with the given initial value; the empty buffer gives 0xdeadbeef + InitVal.
std::uint32_t Lookup3(std::string_view Bytes, std::uint32_t InitVal = 0);

/// Lookup3 over the UTF-16 little-endian code units of UTF-8 Text, as object ids and text keys
/// are hashed.
std::uint32_t Lookup3Utf16(std::string_view Text, std::uint32_t InitVal = 0);

} // namespace orv::Hash
