/*
 * Folds a byte buffer into 32 bits through three running words. HashLittle adds the key twelve
 * bytes at a time and stirs with Mix, then adds the tail and lets Final carry it into c, the
 * result.
 */
#include "core/lookup3.h"

namespace orv {

// k has to stay within 1 to 31, as a shift by 32 is undefined; the calls here pass 4 to 25.
static inline uint32_t Rot(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

static inline void Mix(uint32_t& a, uint32_t& b, uint32_t& c) {
  a -= c; a ^= Rot(c, 4);  c += b;
  b -= a; b ^= Rot(a, 6);  a += c;
  c -= b; c ^= Rot(b, 8);  b += a;
  a -= c; a ^= Rot(c, 16); c += b;
  b -= a; b ^= Rot(a, 19); a += c;
  c -= b; c ^= Rot(b, 4);  b += a;
}

static inline void Final(uint32_t& a, uint32_t& b, uint32_t& c) {
  c ^= b; c -= Rot(b, 14);
  a ^= c; a -= Rot(c, 11);
  b ^= a; b -= Rot(a, 25);
  c ^= b; c -= Rot(b, 16);
  a ^= c; a -= Rot(c, 4);
  b ^= a; b -= Rot(a, 14);
  c ^= b; c -= Rot(b, 24);
}

// The byte-at-a-time form of hashlittle: the same result as the word-reading forms on a
// little-endian machine, independent of alignment.
uint32_t HashLittle(const void* Key, size_t Length, uint32_t InitVal) {
  const uint8_t* k = static_cast<const uint8_t*>(Key);
  uint32_t a, b, c;
  a = b = c = 0xdeadbeefu + static_cast<uint32_t>(Length) + InitVal;
  // A full last block is left to the switch: a 24-byte key takes one Mix round, then case 12 and
  // Final.
  while (Length > 12) {
    a += k[0] + (uint32_t{k[1]} << 8) + (uint32_t{k[2]} << 16) + (uint32_t{k[3]} << 24);
    b += k[4] + (uint32_t{k[5]} << 8) + (uint32_t{k[6]} << 16) + (uint32_t{k[7]} << 24);
    c += k[8] + (uint32_t{k[9]} << 8) + (uint32_t{k[10]} << 16) + (uint32_t{k[11]} << 24);
    Mix(a, b, c);
    Length -= 12;
    k += 12;
  }
  // Each case adds its byte and falls to the next lower one, so a 3-byte tail changes only a.
  switch (Length) {
  case 12: c += uint32_t{k[11]} << 24; [[fallthrough]];
  case 11: c += uint32_t{k[10]} << 16; [[fallthrough]];
  case 10: c += uint32_t{k[9]} << 8; [[fallthrough]];
  case 9: c += k[8]; [[fallthrough]];
  case 8: b += uint32_t{k[7]} << 24; [[fallthrough]];
  case 7: b += uint32_t{k[6]} << 16; [[fallthrough]];
  case 6: b += uint32_t{k[5]} << 8; [[fallthrough]];
  case 5: b += k[4]; [[fallthrough]];
  case 4: a += uint32_t{k[3]} << 24; [[fallthrough]];
  case 3: a += uint32_t{k[2]} << 16; [[fallthrough]];
  case 2: a += uint32_t{k[1]} << 8; [[fallthrough]];
  case 1: a += k[0]; break;
  // Reached only for an empty key, which yields 0xdeadbeef + InitVal unstirred.
  case 0: return c;
  }
  Final(a, b, c);
  return c;
}

} // namespace orv
