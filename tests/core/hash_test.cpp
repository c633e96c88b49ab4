/*
 * Checks the two hash functions against fixed published results. Lookup3 is also tested for its
 * seed, for its two-bytes-per-character variant and for sensitivity to the last byte at different
 * lengths; the RIPEMD-256 digests go through Hex to be compared as text.
 */
#include "core/hash_lookup3.h"
#include "core/hash_ripemd256.h"

#include <gtest/gtest.h>

#include <string>

using namespace orv;

static std::string Hex(const Hash::TRipemd256Digest& D) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (auto b : D) {
    // The high four bits come first, so byte 0x02 prints as "02" and keeps its leading zero.
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

TEST(HashTest, Lookup3PublishedValues) {
  struct TCase {
    std::string text;
    std::uint32_t init;
    std::uint32_t hash;
  } cases[] = {
      {"", 0, 0xdeadbeef},
      {"", 0xdeadbeef, 0xbd5b7dde},
      {"Four score and seven years ago", 0, 0x17770551},
      {"Four score and seven years ago", 1, 0xcd628161},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // For an empty text the seed is simply added, modulo 2^32: 0xdeadbeef twice is 0x1bd5b7dde,
    // which leaves 0xbd5b7dde.
    EXPECT_EQ(Hash::Lookup3(c.text, c.init), c.hash);
  }
  EXPECT_EQ(Hash::Lookup3Utf16("abc"), Hash::Lookup3(std::string("a\0b\0c\0", 6)));
}

// Lengths around the 12-byte blocks must all reach every byte.
TEST(HashTest, Lookup3UsesEveryByteOfEveryLength) {
  std::string text = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (std::size_t len = 1; len <= 26; ++len) {
    SCOPED_TRACE(len);
    std::string changed = text.substr(0, len);
    // Flipping one bit of the last byte is the smallest change there is. Lengths up to 26 put that
    // byte at each position of a 12-byte block.
    changed.back() ^= 1;
    EXPECT_NE(Hash::Lookup3(text.substr(0, len)), Hash::Lookup3(changed));
  }
}

TEST(HashTest, Ripemd256PublishedValues) {
  struct TCase {
    std::string text;
    const char* digest;
  } cases[] = {
      {"", "02ba4c4e5f8ecd1877fc52d64d30e37a2d9774fb1e5d026380ae0168e3c5522d"},
      {"a", "f9333e45d857f5d90a91bab70a1eba0cfb1be4b0783c9acfcd883a9134692925"},
      {"abc", "afbd6e228b9d8cbbcef5ca2d03e6dba10ac0bc7dcbe4680e1e42d2e975459b65"},
      {"message digest", "87e971759a1ce47a514d5c914c392c9018c7c46bc14465554afcdf54a5070c0e"},
      {"abcdefghijklmnopqrstuvwxyz", "649d3034751ea216776bf9a18acc81bc7896118a5197968782dd1fd97d8d5133"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "3843045583aac6c8c8d9128573e7a9809afb2a0f34ccc36ea9e72f16f6368e3f"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "5740a408ac16b720b84424ae931cbb1fe363d1d0bf4017f1a89f7ea6de77a0b8"},
  };
  // The 56- and 62-byte texts leave no room in a 64-byte block for the padding and length, so they
  // need a second one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Hex(Hash::Ripemd256(c.text)), c.digest);
  }
  // A million bytes are exactly 15625 blocks, so the padding forms a block of its own.
  EXPECT_EQ(Hex(Hash::Ripemd256(std::string(1000000, 'a'))),
            "ac953744e10e31514c150d4d8d7b677342e33399788296e43ae4850ce4f97978");
}
