#pragma once
// RIPEMD-256 digest (Dobbertin, Bosselaers and Preneel), which the password key is derived with.

#include <array>
#include <cstdint>
#include <string_view>

namespace orv::Hash {

using TRipemd256Digest = std::array<std::uint8_t, 32>;

/// The RIPEMD-256 digest of Bytes.
TRipemd256Digest Ripemd256(std::string_view Bytes);

} // namespace orv::Hash
