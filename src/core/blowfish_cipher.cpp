/*
 * Runs whole blocks and then leftover bytes through Blowfish, chaining each step to the cipher
 * text before it. The constructor checks the key, expands it and derives the starting register;
 * Encode and Decode then share one routine that differs only by direction. Each call works on its
 * own copy of that register, so equal inputs under one key and mode give equal outputs.
 */
#include "core/blowfish_cipher.h"

// The BF_* functions are deprecated in OpenSSL 3 but still the plain block cipher we need; the
// EVP interface would need the legacy provider loaded for Blowfish anyway.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/crypto.h>

#include <array>
#include <cstring>

namespace orv::Crypto {

namespace {

constexpr std::size_t kBlock = 8;
constexpr std::size_t kMaxKey = 56;
using TBlock = std::array<unsigned char, kBlock>;

enum class TDirection { dEncode, dDecode };

} // namespace

struct TBlowfishCipher::TImpl {
  BF_KEY Key;
  TBlock Start; // E(FF FF FF FF FF FF FF FF)

  ~TImpl() { OPENSSL_cleanse(&Key, sizeof Key); }

  TBlock Encrypt(const TBlock& In) const {
    TBlock out;
    BF_ecb_encrypt(In.data(), out.data(), &Key, BF_ENCRYPT);
    return out;
  }
  TBlock Decrypt(const TBlock& In) const {
    TBlock out;
    BF_ecb_encrypt(In.data(), out.data(), &Key, BF_DECRYPT);
    return out;
  }

  std::string Run(std::string_view In, TCipherMode Mode, TDirection Direction) const;
};

// A 13-byte input takes one pass of the block loop for bytes 0 to 7 and five passes of the tail
// loop for the rest.
std::string TBlowfishCipher::TImpl::Run(std::string_view In, TCipherMode Mode,
                                        TDirection Direction) const {
  std::string out(In.size(), '\0');
  TBlock f = Start;
  std::size_t pos = 0;
  for (; pos + kBlock <= In.size(); pos += kBlock) {
    TBlock in;
    std::memcpy(in.data(), In.data() + pos, kBlock);
    TBlock result;
    if (Direction == TDirection::dEncode) {
      for (std::size_t i = 0; i < kBlock; ++i)
        in[i] ^= f[i];
      result = Encrypt(in);
    } else {
      result = Decrypt(in);
      for (std::size_t i = 0; i < kBlock; ++i)
        result[i] ^= f[i];
    }
    // Both directions must feed back the cipher text, or decoding would lose step with encoding.
    // When decoding that is the input block, which the XOR above left untouched.
    const TBlock& cipher = Direction == TDirection::dEncode ? result : in;
    for (std::size_t i = 0; i < kBlock; ++i)
      f[i] = Mode == TCipherMode::cmCTSx ? static_cast<unsigned char>(cipher[i] ^ f[i]) : cipher[i];
    std::memcpy(out.data() + pos, result.data(), kBlock);
  }
  // The tail is a byte-wise feedback of the chaining register.
  for (; pos < In.size(); ++pos) {
    // The tail encrypts the register in both directions, because XOR with the same key byte undoes
    // itself.
    const TBlock b = Encrypt(f);
    const auto in = static_cast<unsigned char>(In[pos]);
    const auto result = static_cast<unsigned char>(in ^ b[0]);
    const unsigned char cipher = Direction == TDirection::dEncode ? result : in;
    // The shift leaves the old last byte in place, so CTSx mixes the new cipher byte into it while
    // CBCx overwrites it.
    std::memmove(f.data(), f.data() + 1, kBlock - 1);
    if (Mode == TCipherMode::cmCTSx)
      f[kBlock - 1] ^= cipher;
    else
      f[kBlock - 1] = cipher;
    out[pos] = static_cast<char>(result);
  }
  OPENSSL_cleanse(f.data(), f.size());
  return out;
}

TBlowfishCipher::TBlowfishCipher(std::string_view Key, TCipherMode Mode)
    : FImpl(std::make_unique<TImpl>()), FMode(Mode) {
  if (Key.empty())
    throw ECipherError("No Keymaterial given (Security Issue)");
  if (Key.size() > kMaxKey)
    throw ECipherError("Keymaterial is too large for use (Security Issue)");
  if (Mode != TCipherMode::cmCTSx && Mode != TCipherMode::cmCBCx)
    throw ECipherError("Blowfish: chaining mode " + std::to_string(static_cast<int>(Mode)) +
                       " is not supported");
  // The key schedule must exist before the starting register can be encrypted with it.
  BF_set_key(&FImpl->Key, static_cast<int>(Key.size()),
             reinterpret_cast<const unsigned char*>(Key.data()));
  TBlock filler;
  filler.fill(0xFF);
  FImpl->Start = FImpl->Encrypt(filler);
}

// Defined here because unique_ptr needs the complete TImpl to delete it.
TBlowfishCipher::~TBlowfishCipher() = default;

std::string TBlowfishCipher::Encode(std::string_view Plain) const {
  return FImpl->Run(Plain, FMode, TDirection::dEncode);
}

std::string TBlowfishCipher::Decode(std::string_view Cipher) const {
  return FImpl->Run(Cipher, FMode, TDirection::dDecode);
}

} // namespace orv::Crypto
