#include "core/hash_lookup3.h"

#include "core/text_encoding.h"

namespace orv::Hash {

namespace {

constexpr std::uint32_t Rot(std::uint32_t X, int K) { return (X << K) | (X >> (32 - K)); }

void Mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  a -= c; a ^= Rot(c, 4);  c += b;
  b -= a; b ^= Rot(a, 6);  a += c;
  c -= b; c ^= Rot(b, 8);  b += a;
  a -= c; a ^= Rot(c, 16); c += b;
  b -= a; b ^= Rot(a, 19); a += c;
  c -= b; c ^= Rot(b, 4);  b += a;
}

void Final(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
  c ^= b; c -= Rot(b, 14);
  a ^= c; a -= Rot(c, 11);
  b ^= a; b -= Rot(a, 25);
  c ^= b; c -= Rot(b, 16);
  a ^= c; a -= Rot(c, 4);
  b ^= a; b -= Rot(a, 14);
  c ^= b; c -= Rot(b, 24);
}

// Up to four bytes from K as a little-endian word.
std::uint32_t Word(const unsigned char* K, std::size_t Count) {
  std::uint32_t w = 0;
  for (std::size_t i = 0; i < Count; ++i)
    w |= std::uint32_t(K[i]) << (8 * i);
  return w;
}

} // namespace

std::uint32_t Lookup3(std::string_view Bytes, std::uint32_t InitVal) {
  const auto* k = reinterpret_cast<const unsigned char*>(Bytes.data());
  std::size_t length = Bytes.size();
  std::uint32_t a = 0xdeadbeef + static_cast<std::uint32_t>(length) + InitVal;
  std::uint32_t b = a;
  std::uint32_t c = a;
  while (length > 12) {
    a += Word(k, 4);
    b += Word(k + 4, 4);
    c += Word(k + 8, 4);
    Mix(a, b, c);
    length -= 12;
    k += 12;
  }
  if (length == 0)
    return c;
  a += Word(k, length < 4 ? length : 4);
  if (length > 4)
    b += Word(k + 4, length < 8 ? length - 4 : 4);
  if (length > 8)
    c += Word(k + 8, length - 8);
  Final(a, b, c);
  return c;
}

std::uint32_t Lookup3Utf16(std::string_view Text, std::uint32_t InitVal) {
  return Lookup3(Utf8ToUtf16Bytes(Text), InitVal);
}

} // namespace orv::Hash
