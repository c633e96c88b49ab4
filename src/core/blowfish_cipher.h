#pragma once
// Blowfish in the two chaining modes of stored values: cipher-text stealing (CTSx) and CBCx.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orv::Crypto {

/// Chaining modes by their stored numbers; stored values use cmCTSx and cmCBCx only.
enum class TCipherMode { cmCTSx = 0, cmCBCx, cmCFB8, cmCFBx, cmOFB8, cmOFBx, cmCFS8, cmCFSx, cmECBx, cmGCM };

/// A cipher that cannot be set up or run (key of a wrong size, a mode that is not supported).
class ECipherError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Blowfish under one key. There is no initial vector: the chaining register starts as the
/// encryption of eight 0xFF bytes. Output has as many bytes as input; a final partial block is
/// enciphered byte by byte. The key schedule is wiped when the object goes.
class TBlowfishCipher {
public:
  /// Throws ECipherError for an empty key ("No Keymaterial given (Security Issue)"), one of more
  /// than 56 bytes ("Keymaterial is too large for use (Security Issue)"), or a mode other than
  /// cmCTSx and cmCBCx.
  TBlowfishCipher(std::string_view Key, TCipherMode Mode);
  ~TBlowfishCipher();
  TBlowfishCipher(const TBlowfishCipher&) = delete;
  TBlowfishCipher& operator=(const TBlowfishCipher&) = delete;

  std::string Encode(std::string_view Plain) const;
  std::string Decode(std::string_view Cipher) const;

private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
  TCipherMode FMode;
};

} // namespace orv::Crypto
