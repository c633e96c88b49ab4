#include "core/hash_ripemd256.h"

#include <cstring>

namespace orv::Hash {

namespace {

constexpr std::uint32_t Rol(std::uint32_t X, int N) { return (X << N) | (X >> (32 - N)); }

// The four boolean functions, by round; the right line uses them in reverse order.
std::uint32_t F(int Round, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  switch (Round) {
  case 0:
    return x ^ y ^ z;
  case 1:
    return (x & y) | (~x & z);
  case 2:
    return (x | ~y) ^ z;
  default:
    return (x & z) | (y & ~z);
  }
}

constexpr std::uint32_t kLeftK[4] = {0x00000000, 0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC};
constexpr std::uint32_t kRightK[4] = {0x50A28BE6, 0x5C4DD124, 0x6D703EF3, 0x00000000};

constexpr int kLeftR[64] = {
    0, 1, 2,  3,  4,  5,  6,  7,  8,  9, 10, 11, 12, 13, 14, 15,
    7, 4, 13, 1,  10, 6,  15, 3,  12, 0, 9,  5,  2,  14, 11, 8,
    3, 10, 14, 4, 9,  15, 8,  1,  2,  7, 0,  6,  13, 11, 5,  12,
    1, 9, 11, 10, 0,  8,  12, 4,  13, 3, 7,  15, 14, 5,  6,  2};
constexpr int kRightR[64] = {
    5,  14, 7,  0, 9, 2,  11, 4,  13, 6,  15, 8,  1,  10, 3,  12,
    6,  11, 3,  7, 0, 13, 5,  10, 14, 15, 8,  12, 4,  9,  1,  2,
    15, 5,  1,  3, 7, 14, 6,  9,  11, 8,  12, 2,  10, 0,  4,  13,
    8,  6,  4,  1, 3, 11, 15, 0,  5,  12, 2,  13, 9,  7,  10, 14};
constexpr int kLeftS[64] = {
    11, 14, 15, 12, 5,  8,  7,  9,  11, 13, 14, 15, 6,  7,  9, 8,
    7,  6,  8,  13, 11, 9,  7,  15, 7,  12, 15, 9,  11, 7,  13, 12,
    11, 13, 6,  7,  14, 9,  13, 15, 14, 8,  13, 6,  5,  12, 7,  5,
    11, 12, 14, 15, 14, 15, 9,  8,  9,  14, 5,  6,  8,  6,  5,  12};
constexpr int kRightS[64] = {
    8,  9,  9,  11, 13, 15, 15, 5,  7,  7,  8,  11, 14, 14, 12, 6,
    9,  13, 15, 7,  12, 8,  9,  11, 7,  7,  12, 7,  6,  15, 13, 11,
    9,  7,  15, 11, 8,  6,  6,  14, 12, 13, 5,  14, 13, 13, 7,  5,
    15, 5,  8,  11, 14, 14, 6,  14, 6,  9,  12, 9,  12, 5,  15, 8};

void Compress(std::uint32_t (&H)[8], const unsigned char* Block) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i)
    x[i] = std::uint32_t(Block[4 * i]) | std::uint32_t(Block[4 * i + 1]) << 8 |
           std::uint32_t(Block[4 * i + 2]) << 16 | std::uint32_t(Block[4 * i + 3]) << 24;
  std::uint32_t l[4] = {H[0], H[1], H[2], H[3]};
  std::uint32_t r[4] = {H[4], H[5], H[6], H[7]};
  for (int step = 0; step < 64; ++step) {
    const int round = step / 16;
    std::uint32_t t = Rol(l[0] + F(round, l[1], l[2], l[3]) + x[kLeftR[step]] + kLeftK[round], kLeftS[step]);
    l[0] = l[3]; l[3] = l[2]; l[2] = l[1]; l[1] = t;
    t = Rol(r[0] + F(3 - round, r[1], r[2], r[3]) + x[kRightR[step]] + kRightK[round], kRightS[step]);
    r[0] = r[3]; r[3] = r[2]; r[2] = r[1]; r[1] = t;
    // After each round the two lines trade one register: A, then B, C and D.
    if (step % 16 == 15)
      std::swap(l[round], r[round]);
  }
  for (int i = 0; i < 4; ++i) {
    H[i] += l[i];
    H[4 + i] += r[i];
  }
}

} // namespace

TRipemd256Digest Ripemd256(std::string_view Bytes) {
  std::uint32_t h[8] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476,
                        0x76543210, 0xFEDCBA98, 0x89ABCDEF, 0x01234567};
  const auto* data = reinterpret_cast<const unsigned char*>(Bytes.data());
  std::size_t left = Bytes.size();
  while (left >= 64) {
    Compress(h, data);
    data += 64;
    left -= 64;
  }
  unsigned char tail[128] = {};
  std::memcpy(tail, data, left);
  tail[left] = 0x80;
  const std::size_t tail_size = left < 56 ? 64 : 128;
  const std::uint64_t bits = std::uint64_t(Bytes.size()) * 8;
  for (int i = 0; i < 8; ++i)
    tail[tail_size - 8 + i] = static_cast<unsigned char>(bits >> (8 * i));
  Compress(h, tail);
  if (tail_size == 128)
    Compress(h, tail + 64);
  TRipemd256Digest digest{};
  for (int i = 0; i < 8; ++i)
    for (int b = 0; b < 4; ++b)
      digest[4 * i + b] = static_cast<std::uint8_t>(h[i] >> (8 * b));
  return digest;
}

} // namespace orv::Hash
