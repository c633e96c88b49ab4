#pragma once
// Crypto: passwords kept in files as "!" + cipher text, and the small hashes of stored values.

#include "core/blowfish_cipher.h"
#include "core/crypto_format.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace orv::Crypto {

/// How a key text becomes cipher key bytes: its 8-bit form as it stands, or the RIPEMD-256
/// digest of that form.
enum class TKeyForm { kfRaw, kfDigest };

/// "!" + the password enciphered under the process's password key (Blowfish CTSx, key the
/// RIPEMD-256 digest of the key text, written as MIME32); "!" alone for the empty text. Throws
/// ECipherError when encryption fails and EPasswordKeyFile when the key setting is unusable, so
/// that a save can fail instead of storing an empty password.
std::string EncryptPassword(std::string_view S);
std::string EncryptPassword(std::string_view S, std::string_view KeyText);

/// The plain password of a stored one. A text without the leading "!", and one whose rest is
/// not well-formed cipher text (a plain password that happens to start with "!"), comes back
/// unchanged; "!" alone gives the empty text. A decipher failure gives the empty text. Throws
/// EPasswordKeyFile only when the key setting is unusable.
std::string DecryptPassword(std::string_view S);
std::string DecryptPassword(std::string_view S, std::string_view KeyText);

/// As DecryptPassword for the older form "!" + lower-case hex of Blowfish CBCx cipher bytes.
std::string DecryptPasswordHexL(std::string_view S);
std::string DecryptPasswordHexL(std::string_view S, std::string_view KeyText);

/// Whether S is a stored password: "!" alone, or "!" followed by well-formed MIME32 cipher text.
/// A writer uses it to tell an encrypted value from a plain one that starts with "!".
bool IsStoredPassword(std::string_view S);

/// Whether a stored password (the "!" form, not empty) is ciphered under the program's built-in
/// key, which anyone with the program can undo: written before the user's key existed, or while
/// none is set. Throws EPasswordKeyFile while the key setting is unusable.
bool IsUnderBuiltInKey(std::string_view S);

/// Text (lower-case hex, CTSx) deciphered with the 8-bit form of Key itself as key; an empty
/// Key means the default pass phrase. "..." when the result is empty or Text is not valid.
std::string DecryptText(std::string_view Text, std::string_view Key = {});

/// The UTF-16LE bytes of Source enciphered with Blowfish in Mode, in the text form of
/// FormNumber; empty for an empty Source. Throws ECipherError when the key or mode is refused,
/// std::logic_error for an unknown FormNumber.
std::string EncryptString(std::string_view Source, std::string_view Key, TKeyForm KeyForm,
                          int FormNumber, TCipherMode Mode);

/// The reverse of EncryptString. Empty when Text is not valid in its form, decodes to no bytes
/// or to an odd number of bytes. Throws as EncryptString does.
std::string DecryptString(std::string_view Text, std::string_view Key, TKeyForm KeyForm,
                          int FormNumber, TCipherMode Mode);

/// The 8-bit form of a key text or hashed text: Windows-1252 when every character has a byte
/// there, else the UTF-8 bytes (so that texts outside that code page never collapse to "?").
std::string EightBitForm(std::string_view Text);

/// SHA-256 of the 8-bit form of S as 64 lower-case hex digits.
std::string SHA256OfText(std::string_view S);
/// SHA-256 of a file's bytes as 64 lower-case hex digits; for a missing file the text
/// "File <name> not found for hash", for an unreadable one "File <name> could not be read for hash".
std::string SHA256OfFile(const std::filesystem::path& FileName);
/// Lower-case hex, two digits per byte; empty for no bytes.
std::string BytesToHexText(std::string_view Bytes);
/// lookup3 (hashlittle, initial value 0) over the UTF-16LE bytes of S, as a signed number.
std::int32_t TextHash32(std::string_view S);

} // namespace orv::Crypto
