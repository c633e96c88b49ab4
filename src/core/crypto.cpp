#include "core/crypto.h"

#include "core/diagnostics.h"
#include "core/hash_lookup3.h"
#include "core/hash_ripemd256.h"
#include "core/password_key.h"
#include "core/text_encoding.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <fstream>
#include <memory>

namespace orv::Crypto {

namespace {

constexpr int kMime32Form = 2;
constexpr int kHexLForm = -1;

// Wipes a secret held in a string when it goes out of scope.
struct TWipe {
  std::string& Text;
  ~TWipe() { OPENSSL_cleanse(Text.data(), Text.size()); }
};

std::string KeyBytes(std::string_view Key, TKeyForm KeyForm) {
  std::string bytes = EightBitForm(Key);
  if (KeyForm == TKeyForm::kfRaw)
    return bytes;
  TWipe wipe{bytes};
  const Hash::TRipemd256Digest digest = Hash::Ripemd256(bytes);
  return std::string(digest.begin(), digest.end());
}

// Whether Text (after the "!") is what the writer makes of a password: MIME32 characters only
// (fillers that readers skip allowed), as many as an even, non-zero number of bytes needs, with
// zero padding bits.
bool IsMime32CipherText(std::string_view Text) {
  if (!IsValidFormat(TTextFormat::tfMime32, Text))
    return false;
  std::size_t count = 0;
  std::size_t last = 0;
  for (char c : Text) {
    const auto v = kMime32Alphabet.find(c);
    if (v == std::string_view::npos)
      continue;
    ++count;
    last = v;
  }
  const std::size_t bytes = count * 5 / 8;
  if (bytes == 0 || bytes % 2 != 0 || (bytes * 8 + 4) / 5 != count)
    return false;
  const std::size_t padding = count * 5 - bytes * 8;
  return (last >> (5 - padding)) == 0;
}

bool IsHexCipherText(std::string_view Text) {
  return !Text.empty() && Text.size() % 4 == 0 && IsValidFormat(TTextFormat::tfHexL, Text);
}

std::string DecryptStored(std::string_view S, std::string_view KeyText, int FormNumber,
                          TCipherMode Mode) {
  if (!S.starts_with('!'))
    return std::string(S);
  const std::string_view rest = S.substr(1);
  if (rest.empty())
    return {};
  const bool cipher_text = Mode == TCipherMode::cmCTSx ? IsMime32CipherText(rest) : IsHexCipherText(rest);
  if (!cipher_text)
    return std::string(S);
  try {
    return DecryptString(rest, KeyText, TKeyForm::kfDigest, FormNumber, Mode);
  } catch (const std::exception&) {
    // The stored value reads as empty (a password asked for again); the log says so without
    // the value itself or the cipher's own text.
    AddDiagnostic("crypto", "A stored value could not be decrypted with the key set (another key file?); it reads as empty");
    return {};
  }
}

struct TMdContextFree {
  void operator()(EVP_MD_CTX* Ctx) const { EVP_MD_CTX_free(Ctx); }
};
using TMdContext = std::unique_ptr<EVP_MD_CTX, TMdContextFree>;

TMdContext NewSha256() {
  TMdContext ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
    throw ECipherError("SHA-256 is not available");
  return ctx;
}

std::string FinishSha256(EVP_MD_CTX* Ctx) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(Ctx, digest, &length) != 1)
    throw ECipherError("SHA-256 failed");
  return BytesToHexText(std::string_view(reinterpret_cast<const char*>(digest), length));
}

} // namespace

std::string EncryptString(std::string_view Source, std::string_view Key, TKeyForm KeyForm,
                          int FormNumber, TCipherMode Mode) {
  const TTextFormat format = FormatClassByIndex(FormNumber);
  if (Source.empty())
    return {};
  std::string key = KeyBytes(Key, KeyForm);
  TWipe wipe_key{key};
  const TBlowfishCipher cipher(key, Mode);
  std::string plain = Utf8ToUtf16Bytes(Source);
  TWipe wipe_plain{plain};
  return EncodeFormat(format, cipher.Encode(plain));
}

std::string DecryptString(std::string_view Text, std::string_view Key, TKeyForm KeyForm,
                          int FormNumber, TCipherMode Mode) {
  const TTextFormat format = FormatClassByIndex(FormNumber);
  std::string key = KeyBytes(Key, KeyForm);
  TWipe wipe_key{key};
  const TBlowfishCipher cipher(key, Mode);
  if (!IsValidFormat(format, Text))
    return {};
  const std::string bytes = DecodeFormat(format, Text);
  // Two bytes are one UTF-16 code unit: a one-character password is a password.
  if (bytes.empty() || bytes.size() % 2 != 0)
    return {};
  std::string plain = cipher.Decode(bytes);
  TWipe wipe_plain{plain};
  return Utf16BytesToUtf8(plain);
}

// Put before a password ciphered with a key of the user's: two noncharacters, which no typed
// password holds, so that a reader knows which key a value was made with. Files ciphered with
// the built-in key (or before the mark existed) carry none.
static constexpr std::string_view kUserKeyMark = "\xEF\xB7\x90\xEF\xB7\x91";

static std::string StripUserKeyMark(std::string Plain) {
  if (std::string_view(Plain).starts_with(kUserKeyMark))
    Plain.erase(0, kUserKeyMark.size());
  return Plain;
}

/// How much a deciphered text looks like a typed password: a wrong key gives random UTF-16
/// units, which are almost never printable ASCII and often control characters, replaced
/// (unpaired) units or noncharacters.
static int PasswordLikeness(std::string_view Plain) {
  int score = 0;
  for (unsigned char c : Plain) {
    if (c < 0x20 || c == 0x7F)
      score -= 100;
    else if (c < 0x7F)
      ++score;
  }
  for (std::string_view bad : {"\xEF\xBF\xBD", "\xEF\xB7"})
    for (size_t at = Plain.find(bad); at != std::string_view::npos; at = Plain.find(bad, at + 1))
      score -= 100;
  return score;
}

std::string EncryptPassword(std::string_view S) {
  // An empty password ciphers to "!" under any key: it needs no key, and makes no key file.
  if (S.empty())
    return "!";
  const std::string key = SavingPasswordKeyText();
  if (S.empty() || key == DefaultPasswordKeyText())
    return EncryptPassword(S, key);
  return EncryptPassword(std::string(kUserKeyMark) + std::string(S), key);
}

std::string EncryptPassword(std::string_view S, std::string_view KeyText) {
  return "!" + EncryptString(S, KeyText, TKeyForm::kfDigest, kMime32Form, TCipherMode::cmCTSx);
}

std::string DecryptPassword(std::string_view S) {
  if (!S.starts_with('!') || S.size() == 1 || !IsStoredPassword(S))
    return DecryptStored(S, {}, kMime32Form, TCipherMode::cmCTSx);
  const std::string key = PasswordKeyText();
  const std::string builtin = DefaultPasswordKeyText();
  const std::string own = DecryptStored(S, key, kMime32Form, TCipherMode::cmCTSx);
  if (std::string_view(own).starts_with(kUserKeyMark))
    return own.substr(kUserKeyMark.size());
  if (key == builtin)
    return own;
  // Unmarked: a file from before the user's key existed (built-in key) or from a key file set
  // by hand before values were marked; the key whose text reads as a password wins.
  const std::string legacy = DecryptStored(S, builtin, kMime32Form, TCipherMode::cmCTSx);
  return PasswordLikeness(legacy) > PasswordLikeness(own) ? legacy : own;
}

bool IsUnderBuiltInKey(std::string_view S) {
  if (!S.starts_with('!') || S.size() == 1 || !IsStoredPassword(S))
    return false;
  const std::string key = PasswordKeyText();
  if (key == DefaultPasswordKeyText())
    return true;
  // Values under the user's key carry its mark; an unmarked one is read as DecryptPassword
  // reads it, by which key gives text that reads as a password.
  const std::string own = DecryptStored(S, key, kMime32Form, TCipherMode::cmCTSx);
  if (std::string_view(own).starts_with(kUserKeyMark))
    return false;
  const std::string legacy = DecryptStored(S, DefaultPasswordKeyText(), kMime32Form, TCipherMode::cmCTSx);
  return PasswordLikeness(legacy) > PasswordLikeness(own);
}

std::string DecryptPassword(std::string_view S, std::string_view KeyText) {
  return StripUserKeyMark(DecryptStored(S, KeyText, kMime32Form, TCipherMode::cmCTSx));
}

std::string DecryptPasswordHexL(std::string_view S) {
  if (!S.starts_with('!') || S.size() == 1)
    return DecryptStored(S, {}, kHexLForm, TCipherMode::cmCBCx);
  return DecryptPasswordHexL(S, PasswordKeyText());
}

std::string DecryptPasswordHexL(std::string_view S, std::string_view KeyText) {
  return DecryptStored(S, KeyText, kHexLForm, TCipherMode::cmCBCx);
}

bool IsStoredPassword(std::string_view S) {
  return S == "!" || (S.starts_with('!') && IsMime32CipherText(S.substr(1)));
}

std::string DecryptText(std::string_view Text, std::string_view Key) {
  std::string result;
  try {
    result = DecryptString(Text, Key.empty() ? std::string_view(DefaultPassPhrase()) : Key,
                           TKeyForm::kfRaw, kHexLForm, TCipherMode::cmCTSx);
  } catch (const std::exception&) {
    result.clear();
  }
  return result.empty() ? "..." : result;
}

std::string EightBitForm(std::string_view Text) {
  bool replaced = false;
  std::string ansi = Utf8ToCp1252(Text, &replaced);
  if (!replaced)
    return ansi;
  return std::string(Text);
}

std::string SHA256OfText(std::string_view S) {
  const std::string bytes = EightBitForm(S);
  TMdContext ctx = NewSha256();
  EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size());
  return FinishSha256(ctx.get());
}

std::string SHA256OfFile(const std::filesystem::path& FileName) {
  std::error_code ec;
  if (!std::filesystem::exists(FileName, ec))
    return "File " + FileName.string() + " not found for hash";
  std::ifstream in(FileName, std::ios::binary);
  if (!in)
    return "File " + FileName.string() + " could not be read for hash";
  TMdContext ctx = NewSha256();
  std::string block(64 * 1024, '\0');
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    EVP_DigestUpdate(ctx.get(), block.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad())
    return "File " + FileName.string() + " could not be read for hash";
  return FinishSha256(ctx.get());
}

std::string BytesToHexText(std::string_view Bytes) { return EncodeFormat(TTextFormat::tfHexL, Bytes); }

std::int32_t TextHash32(std::string_view S) {
  return static_cast<std::int32_t>(Hash::Lookup3Utf16(S, 0));
}

} // namespace orv::Crypto
