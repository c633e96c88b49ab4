/*
 * Tests the cipher, the text forms and the password helpers layered on them. ReferenceEncode
 * rebuilds the two chaining modes on OpenSSL's raw Blowfish block call, so TBlowfishCipher is
 * compared with a second implementation and not merely with its own inverse. The later tests go up
 * the layers: the form numbers checked in FormNumbers are the ones EncryptString takes, and
 * EncryptPassword puts "!" before the mime32 text of the enciphered 16-bit code units. The tests
 * share the constant kKey and otherwise build their own data, so none depends on another having
 * run.
 */
#include "core/crypto.h"
#include "core/hash_lookup3.h"
#include "core/password_key.h"

#include "temp_folder.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

using namespace orv;
using namespace orv::Crypto;

namespace {

const std::string kKey = "a test key text";

// The chaining modes written out from their definition, over OpenSSL's block function.
std::string ReferenceEncode(std::string_view Key, std::string_view Plain, TCipherMode Mode) {
  BF_KEY key;
  BF_set_key(&key, static_cast<int>(Key.size()), reinterpret_cast<const unsigned char*>(Key.data()));
  std::array<unsigned char, 8> f, b;
  f.fill(0xFF);
  // The start vector is not random: it is eight FF bytes enciphered with the key. The same key and
  // text therefore give the same cipher text each time, which is what lets a test compare whole
  // strings.
  BF_ecb_encrypt(f.data(), f.data(), &key, BF_ENCRYPT);
  std::string out;
  std::size_t pos = 0;
  for (; pos + 8 <= Plain.size(); pos += 8) {
    std::array<unsigned char, 8> p;
    for (int i = 0; i < 8; ++i)
      p[i] = static_cast<unsigned char>(Plain[pos + i]) ^ f[i];
    BF_ecb_encrypt(p.data(), b.data(), &key, BF_ENCRYPT);
    for (int i = 0; i < 8; ++i) {
      out += static_cast<char>(b[i]);
      // The modes differ in what is carried to the next block. cmCBCx carries the cipher block
      // alone, cmCTSx the cipher block XORed with the old feedback, so there f[i] must be read
      // before it is overwritten.
      f[i] = Mode == TCipherMode::cmCTSx ? b[i] ^ f[i] : b[i];
    }
  }
  // The last one to seven bytes are enciphered singly, so the output is as long as the input and
  // needs no padding. Each byte is XORed with the first byte of the enciphered feedback, and the
  // feedback then moves on by one byte.
  for (; pos < Plain.size(); ++pos) {
    BF_ecb_encrypt(f.data(), b.data(), &key, BF_ENCRYPT);
    const auto c = static_cast<unsigned char>(Plain[pos] ^ b[0]);
    std::memmove(f.data(), f.data() + 1, 7);
    // The memmove leaves f[7] untouched, so it still holds the old last byte, and cmCTSx mixes the
    // new cipher byte into it where cmCBCx replaces it.
    f[7] = Mode == TCipherMode::cmCTSx ? f[7] ^ c : c;
    out += static_cast<char>(c);
  }
  return out;
}

std::string Bytes(std::size_t N) {
  std::string s;
  // The step 37 is odd, so the first 256 bytes are all different and a swapped or skipped byte
  // shows up. Values wrap modulo 256: i = 7 gives 270, stored as 14.
  for (std::size_t i = 0; i < N; ++i)
    s += static_cast<char>(i * 37 + 11);
  return s;
}

} // namespace

TEST(BlowfishCipherTest, ModesFollowTheirDefinitionForEveryLength) {
  for (TCipherMode mode : {TCipherMode::cmCTSx, TCipherMode::cmCBCx}) {
    const TBlowfishCipher cipher(kKey, mode);
    // Lengths 0 to 25 cover the empty text, one to three whole blocks, and each possible tail of
    // one to seven bytes; 25 is three blocks and one byte.
    for (std::size_t n = 0; n <= 25; ++n) {
      SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " length " << n);
      const std::string plain = Bytes(n);
      const std::string encoded = cipher.Encode(plain);
      EXPECT_EQ(encoded, ReferenceEncode(kKey, plain, mode));
      EXPECT_EQ(cipher.Decode(encoded), plain);
    }
  }
}

TEST(BlowfishCipherTest, RefusesBadKeysAndModes) {
  EXPECT_THROW(TBlowfishCipher("", TCipherMode::cmCTSx), ECipherError);
  // The key limit is 56 bytes: 57 is refused and 56, on the next line, is accepted.
  EXPECT_THROW(TBlowfishCipher(std::string(57, 'k'), TCipherMode::cmCTSx), ECipherError);
  EXPECT_NO_THROW(TBlowfishCipher(std::string(56, 'k'), TCipherMode::cmCTSx));
  EXPECT_THROW(TBlowfishCipher(kKey, TCipherMode::cmOFB8), ECipherError);
  try {
    // The throw itself is asserted above; this block is there to pin the message text.
    TBlowfishCipher("", TCipherMode::cmCTSx);
  } catch (const ECipherError& e) {
    EXPECT_STREQ(e.what(), "No Keymaterial given (Security Issue)");
  }
}

TEST(CryptoFormatTest, FormNumbers) {
  EXPECT_EQ(FormatClassByIndex(0), TTextFormat::tfHex);
  EXPECT_EQ(FormatClassByIndex(1), TTextFormat::tfHexL);
  // 1 and -1 both mean lower-case hex, but 2 and -2 are different forms, so the sign cannot simply
  // be dropped.
  EXPECT_EQ(FormatClassByIndex(-1), TTextFormat::tfHexL);
  EXPECT_EQ(FormatClassByIndex(2), TTextFormat::tfMime32);
  EXPECT_EQ(FormatClassByIndex(-2), TTextFormat::tfCopy);
  for (int bad : {7, -3, 100}) {
    SCOPED_TRACE(bad);
    try {
      FormatClassByIndex(bad);
      ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "Unknown Index for FormatClass");
    }
  }
}

TEST(CryptoFormatTest, KnownEncodings) {
  // The UU row starts with "#" because a uuencoded line begins with its byte count plus 32: three
  // bytes give 35, the code of "#".
  struct TCase {
    TTextFormat format;
    std::string bytes;
    std::string text;
  } cases[] = {
      {TTextFormat::tfHex, "\x0a\xff", "0AFF"},
      {TTextFormat::tfHexL, "\x0a\xff", "0aff"},
      {TTextFormat::tfMime32, std::string("\0", 1), "aa"},
      {TTextFormat::tfMime32, "\xff", "9h"},   // low five bits first, then the last three
      {TTextFormat::tfMime32, "\x21", "bb"},   // 00001, then 001
      {TTextFormat::tfBase64, "Man", "TWFu"},
      {TTextFormat::tfBase64, "Ma", "TWE="},
      {TTextFormat::tfBase64, "M", "TQ=="},
      {TTextFormat::tfUU, "Cat", "#0V%T"},
      {TTextFormat::tfCopy, "x\0y", "x\0y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EncodeFormat(c.format, c.bytes), c.text);
    EXPECT_EQ(DecodeFormat(c.format, EncodeFormat(c.format, c.bytes)), c.bytes);
  }
}

TEST(CryptoFormatTest, EveryFormRoundTrips) {
  for (TTextFormat format : {TTextFormat::tfHex, TTextFormat::tfHexL, TTextFormat::tfMime32,
                             TTextFormat::tfBase64, TTextFormat::tfRadix64, TTextFormat::tfUU,
                             TTextFormat::tfXX, TTextFormat::tfCopy}) {
    // 0 to 5 leave every remainder for the groups of three bytes (base64 and its kin) and of five
    // (mime32). 44 to 46 surround the 45 bytes that a full uuencoded line carries.
    for (std::size_t n : {0u, 1u, 2u, 3u, 4u, 5u, 44u, 45u, 46u, 100u}) {
      SCOPED_TRACE(testing::Message() << "form " << int(format) << " length " << n);
      const std::string text = EncodeFormat(format, Bytes(n));
      // The validity check has to accept whatever the encoder itself puts out, the empty text
      // included.
      EXPECT_TRUE(IsValidFormat(format, text));
      EXPECT_EQ(DecodeFormat(format, text), Bytes(n));
    }
  }
}

TEST(CryptoFormatTest, Mime32Validity) {
  EXPECT_TRUE(IsValidFormat(TTextFormat::tfMime32, "ab 9\r\n=$()[]{},;:-_\\*\"'\t"));
  EXPECT_FALSE(IsValidFormat(TTextFormat::tfMime32, "abm"));
  EXPECT_FALSE(IsValidFormat(TTextFormat::tfMime32, "ab0"));
  EXPECT_FALSE(IsValidFormat(TTextFormat::tfMime32, "ab!"));
  EXPECT_FALSE(IsValidFormat(TTextFormat::tfHexL, "abc")); // odd
  // Separators are skipped in decoding as well as tolerated by the check, so they do not shift the
  // five-bit groups.
  EXPECT_EQ(DecodeFormat(TTextFormat::tfMime32, "a a"), DecodeFormat(TTextFormat::tfMime32, "aa"));
}

TEST(CryptoTest, PasswordRoundTripForEveryLength) {
  const std::string texts[] = {"x", "xy", "abc", "abcd", "abcde", "0123456789",
                               "p\xC3\xA4ssw\xC3\xB6rd", "\xF0\x9F\x94\x91 key", std::string(40, 'q')};
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    const std::string stored = EncryptPassword(text, kKey);
    ASSERT_TRUE(stored.starts_with('!'));
    EXPECT_TRUE(IsStoredPassword(stored));
    EXPECT_EQ(DecryptPassword(stored, kKey), text);
    // A wrong key is not reported as an error; it just yields some other text.
    EXPECT_NE(DecryptPassword(stored, "another key"), text);
  }
}

TEST(CryptoTest, StoredLengthFollowsTheCodeUnits) {
  for (std::size_t n : {1u, 2u, 3u, 5u, 10u}) {
    SCOPED_TRACE(n);
    const std::string stored = EncryptPassword(std::string(n, 'a'), kKey);
    // Each "a" is one 16-bit code unit and each mime32 character holds five bits, rounded up, plus
    // one for the mark. Ten letters give 160 bits, 32 characters and a stored length of 33; one
    // letter gives 16 bits, 4 characters and a length of 5.
    EXPECT_EQ(stored.size(), 1 + (16 * n + 4) / 5);
  }
  EXPECT_EQ(EncryptPassword(std::string(10, 'a'), kKey).size(), 33u);
}

TEST(CryptoTest, EmptyPasswordIsTheBareMarker) {
  EXPECT_EQ(EncryptPassword("", kKey), "!");
  EXPECT_EQ(DecryptPassword("!", kKey), "");
  EXPECT_TRUE(IsStoredPassword("!"));
}

// Fixed fault: a one-character password (two cipher bytes) used to read back empty.
TEST(CryptoTest, OneAndTwoCharacterPasswordsSurviveASaveAndLoad) {
  // These are one or two code units, so two or four cipher bytes, and go through the byte-by-byte
  // tail without a whole block. The plain password "!" must also stay distinct from the bare mark
  // that stands for an empty one.
  for (const char* text : {"a", "Z9", "\xC3\xA9", "!"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DecryptPassword(EncryptPassword(text, kKey), kKey), text);
  }
}

// Fixed fault: a plain value that starts with "!" but is no cipher text came back empty.
TEST(CryptoTest, PlainTextStartingWithMarkIsKept) {
  // One code unit gives four characters after the mark and two give seven, so "!abc" and "!12345"
  // have lengths that no encryption produces.
  const char* plain[] = {"!secret!", "!abc", "!mov", "!a b", "!12345", "!aaaz"}; // the last: padding bits set
  for (const char* text : plain) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(IsStoredPassword(text));
    EXPECT_EQ(DecryptPassword(text, kKey), text);
  }
  // Without the mark nothing is deciphered, even when it looks like cipher text.
  const std::string stored = EncryptPassword("hello", kKey);
  EXPECT_EQ(DecryptPassword(stored.substr(1), kKey), stored.substr(1));
}

TEST(CryptoTest, OlderHexFormReadsBack) {
  for (const char* text : {"a", "abcd", "abcdefghij"}) {
    SCOPED_TRACE(text);
    // Form -1 is lower-case hex. The texts make 2, 8 and 20 cipher bytes: a tail alone, one whole
    // block, and two blocks with a tail of four.
    const std::string stored = "!" + EncryptString(text, kKey, TKeyForm::kfDigest, -1, TCipherMode::cmCBCx);
    EXPECT_EQ(DecryptPasswordHexL(stored, kKey), text);
  }
  EXPECT_EQ(DecryptPasswordHexL("plain", kKey), "plain");
  EXPECT_EQ(DecryptPasswordHexL("!not hex", kKey), "!not hex");
}

// Fixed fault: a failed encryption used to give "!", which a save stored as an empty password.
TEST(CryptoTest, EncryptionFailureIsReported) {
  // kfRaw uses the key text as it is, so 57 characters run into the cipher's 56-byte limit.
  EXPECT_THROW(EncryptString("x", std::string(57, 'k'), TKeyForm::kfRaw, 2, TCipherMode::cmCTSx), ECipherError);
  EXPECT_THROW(EncryptString("x", kKey, TKeyForm::kfDigest, 2, TCipherMode::cmGCM), ECipherError);
  // 9 is no known form number, so this fails in the form lookup with std::logic_error and not with
  // ECipherError.
  EXPECT_THROW(EncryptString("x", kKey, TKeyForm::kfDigest, 9, TCipherMode::cmCTSx), std::logic_error);
  EXPECT_EQ(EncryptString("", kKey, TKeyForm::kfDigest, 2, TCipherMode::cmCTSx), "");
}

TEST(CryptoTest, DecryptText) {
  // Text enciphered under these defaults can be read only while they stay the same, so a change to
  // either must fail here.
  EXPECT_EQ(DefaultPassPhrase().size(), 36u);
  EXPECT_EQ(DefaultPasswordKeyText(), "ORV stored secrets 6.0!");
  const std::string hidden = EncryptString("web secret", "phrase", TKeyForm::kfRaw, -1, TCipherMode::cmCTSx);
  EXPECT_EQ(DecryptText(hidden, "phrase"), "web secret");
  const std::string by_default = EncryptString("x", DefaultPassPhrase(), TKeyForm::kfRaw, -1, TCipherMode::cmCTSx);
  EXPECT_EQ(DecryptText(by_default), "x");
  EXPECT_EQ(DecryptText("abc"), "...");  // odd length
  EXPECT_EQ(DecryptText(""), "...");
  // Bad input of whatever kind gives "..." and no exception.
  EXPECT_EQ(DecryptText("zz"), "...");   // not hex
}

TEST(CryptoTest, Hashes) {
  // This is 0xdeadbeef, the Lookup3 value of an empty text, read as a signed 32-bit number.
  EXPECT_EQ(TextHash32(""), -559038737);
  // TextHash32 works on two bytes per character, low byte first. The explicit length 6 keeps the
  // zero bytes, at which the literal would otherwise end.
  EXPECT_EQ(TextHash32("abc"), static_cast<std::int32_t>(Hash::Lookup3(std::string("a\0b\0c\0", 6))));
  EXPECT_EQ(SHA256OfText(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(SHA256OfText("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_NE(SHA256OfText("\xE4\xB8\xAD"), SHA256OfText("\xE6\x96\x87")); // no collapse to "?"
  EXPECT_EQ(BytesToHexText("\x0a\xff"), "0aff");
  EXPECT_EQ(BytesToHexText(""), "");

  test::TTempFolder dir;
  test::WriteBytes(dir / "f.bin", "abc");
  EXPECT_EQ(SHA256OfFile(dir / "f.bin"), SHA256OfText("abc"));
  // The 8-bit form of a text: "é" hashes as the single Windows-1252 byte E9.
  test::WriteBytes(dir / "e9.bin", "\xE9");
  EXPECT_EQ(SHA256OfText("\xC3\xA9"), SHA256OfFile(dir / "e9.bin"));
  // A missing file gives a message in place of the digest, so a caller that compares digests sees
  // a mismatch and no exception.
  EXPECT_EQ(SHA256OfFile(dir / "none.bin"), "File " + (dir / "none.bin").string() + " not found for hash");
}
