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
#include <optional>
#include <vector>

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

/// The code points of UTF-8 text; nullopt when it is not well-formed.
static std::optional<std::vector<char32_t>> CodePoints(std::string_view Text) {
  std::vector<char32_t> points;
  for (size_t at = 0; at < Text.size();) {
    const auto lead = static_cast<unsigned char>(Text[at]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || at + static_cast<size_t>(length) > Text.size())
      return std::nullopt;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(Text[at + static_cast<size_t>(i)]);
      if ((next >> 6) != 2)
        return std::nullopt;
      point = (point << 6) | (next & 0x3F);
    }
    points.push_back(point);
    at += static_cast<size_t>(length);
  }
  return points;
}

/// The writing system a typed character comes from, 0 for none a password is typed in. A key
/// that is not the one a value was saved with deciphers it into random UTF-16 units, which
/// fall all over the code space: control and private-use characters, unpaired surrogates,
/// noncharacters, and a new script nearly every character.
static int TypingScript(char32_t Point) {
  struct TRange {
    char32_t From, To;
    int Script;
  };
  // Latin letters, digits, punctuation and line breaks (1) and general symbols (2) go with any
  // other one.
  static constexpr TRange kRanges[] = {
      {0x09, 0x0A, 1},       {0x0D, 0x0D, 1},        {0x20, 0x7E, 1},       {0xA0, 0x24F, 1},       {0x1E00, 0x1EFF, 1},  {0x2000, 0x2BFF, 2},
      {0x370, 0x52F, 3},     {0x590, 0x6FF, 4},      {0x900, 0xDFF, 5},    {0xE00, 0xEFF, 6},
      {0x2E80, 0x2FDF, 7},   {0x3000, 0x31FF, 7},    {0x3400, 0x4DBF, 7},  {0x4E00, 0x9FFF, 7},
      {0xF900, 0xFAFF, 7},   {0xFF00, 0xFFEF, 7},    {0x1100, 0x11FF, 8},  {0x3130, 0x318F, 8},
      {0xAC00, 0xD7AF, 8},   {0x10000, 0x10FFFF, 9},
  };
  for (const TRange& range : kRanges)
    if (Point >= range.From && Point <= range.To)
      return (Point & 0xFFFE) == 0xFFFE ? 0 : range.Script;
  return 0;
}

/// Whether deciphered text can be a password somebody typed: well-formed, with no character
/// no keyboard gives, in Latin (with symbols) and at most one other script.
static bool ReadsAsTypedPassword(std::string_view Plain) {
  const std::optional<std::vector<char32_t>> points = CodePoints(Plain);
  if (!points || points->empty())
    return false;
  int other = 0;
  bool symbols = false;
  for (const char32_t point : *points) {
    const int script = TypingScript(point);
    if (script == 0)
      return false;
    symbols = symbols || script == 2;
    if (script <= 2)
      continue;
    if (other != 0 && other != script)
      return false;
    other = script;
  }
  // Arrows, box drawing and the like go with Latin text, hardly with another script's.
  return !(symbols && other != 0);
}

/// How a stored value deciphers: the password, or nothing when no key this process knows of
/// gives one (the value was saved under another key), and whether it was under the built-in key.
struct TDeciphered {
  std::optional<std::string> Password;
  bool UnderBuiltInKey = false;
};

static TDeciphered DecipherStored(std::string_view S) {
  const std::string key = PasswordKeyText();
  const std::string builtin = DefaultPasswordKeyText();
  std::string own = DecryptStored(S, key, kMime32Form, TCipherMode::cmCTSx);
  TWipe wipe_own{own};
  // A value under a key of the user's carries its mark: the right key gives it back.
  if (std::string_view(own).starts_with(kUserKeyMark))
    return {own.substr(kUserKeyMark.size()), false};
  std::string legacy = key == builtin ? own : DecryptStored(S, builtin, kMime32Form, TCipherMode::cmCTSx);
  TWipe wipe_legacy{legacy};
  // Unmarked: a file from before the user's key existed (built-in key), or from a key file set
  // by hand before values were marked. Neither reading as a password: the value was saved under
  // a key this process does not have.
  // The built-in key's values are by far the more common of the two.
  if (ReadsAsTypedPassword(legacy))
    return {legacy, true};
  if (key != builtin && ReadsAsTypedPassword(own))
    return {own, false};
  return {};
}

std::string DecryptPassword(std::string_view S) {
  if (!S.starts_with('!') || S.size() == 1 || !IsStoredPassword(S))
    return DecryptStored(S, {}, kMime32Form, TCipherMode::cmCTSx);
  TDeciphered deciphered = DecipherStored(S);
  // Garbage sent as a password fails the login (and locks accounts on servers that count):
  // the run stops before it connects, naming the key.
  if (!deciphered.Password)
    throw EPasswordKeyFile(UndecipherablePasswordText());
  return std::move(*deciphered.Password);
}

bool IsUnderBuiltInKey(std::string_view S) {
  if (!S.starts_with('!') || S.size() == 1 || !IsStoredPassword(S))
    return false;
  return DecipherStored(S).UnderBuiltInKey;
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
