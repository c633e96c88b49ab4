/*
 * Finds, makes and caches the key text that stored passwords are ciphered with. A lookup takes a
 * path from the environment, tests whether anything is there, and reads that file or falls back to
 * the built-in text; a save may first make the file. The functions taking a TEnvLookup keep no
 * state, while the process-wide ones share one TProcessKey behind its lock and resolve through
 * SystemEnvironment. SetPasswordKeyText and SetCreateUserPasswordKey change what later calls to
 * those return.
 */
#include "core/password_key.h"

#include "core/crypto.h"

#include "platform/safe_file.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

namespace orv::Crypto {

namespace {

// The built-in key text, enciphered under the default pass phrase (lower-case hex, CTSx). Files
// written under another key cannot be read with this one.
constexpr const char* kKeyConstant =
    "f09ef9e6a7d8c71d0c258b589069934e83df001f0a1c936b4cb92fa023569d914353933d0c8aa39c655a66712ffc";

std::string KeyFileError(const std::filesystem::path& FileName, const std::string& Problem) {
  return "password key file \"" + FileName.string() + "\" " + Problem;
}

// Guarded by Lock. Text is empty until resolved; Explicit marks a text handed in by
// SetPasswordKeyText, which a save then does not replace; Created records that the saving key has
// been resolved, whether or not a file had to be made.
struct TProcessKey {
  std::mutex Lock;
  std::optional<std::string> Text;
  bool Explicit = false;
  bool CreateOnSave = false;
  bool Created = false;
};

// Two hex digits per byte, high half first, so 32 random bytes give 64 characters; byte 0xA7
// becomes "a7".
std::string RandomKeyText() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1)
    throw EPasswordKeyFile("no random bytes for a new password key");
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bytes) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

/// Makes the key file exclusively: written in full under a temporary name, then linked to its
/// name, which fails when another process made it first (its key then wins).
void CreateKeyFile(const std::filesystem::path& FileName) {
  const std::filesystem::path folder = FileName.parent_path();
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::exists(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (!ec)
      ::chmod(folder.c_str(), 0700);
  }
  // The temporary file sits beside the target because a hard link cannot cross file systems.
  const std::filesystem::path temp = platform::TempPathBeside(FileName);
  try {
    platform::WriteFileAtomic(temp, RandomKeyText() + "\n", platform::kPrivateFileMode);
  } catch (const platform::ESafeWriteError& e) {
    throw EPasswordKeyFile(KeyFileError(FileName, "cannot be made: " + e.Reason()));
  }
  const int linked = ::link(temp.c_str(), FileName.c_str());
  // Kept before unlink, which may overwrite errno. EEXIST counts as success: the caller goes on to
  // read whichever file holds the name.
  const int err = errno;
  ::unlink(temp.c_str());
  if (linked != 0 && err != EEXIST)
    throw EPasswordKeyFile(KeyFileError(FileName, std::string("cannot be made: ") + std::strerror(err)));
}

TProcessKey& ProcessKey() {
  static TProcessKey key;
  return key;
}

} // namespace

std::optional<std::string> SystemEnvironment(const std::string& Name) {
  const char* value = std::getenv(Name.c_str());
  // An empty value counts as unset, so an empty XDG_CONFIG_HOME falls through to HOME instead of
  // giving a relative path.
  if (!value || !*value)
    return std::nullopt;
  return std::string(value);
}

const std::string& DefaultPassPhrase() {
  static const std::string phrase = "5E0C7A1D-93B2-4F68-A4D1-2C7E90B3F615";
  return phrase;
}

std::string DefaultPasswordKeyText() { return DecryptText(kKeyConstant, DefaultPassPhrase()); }

std::optional<std::filesystem::path> UserPasswordKeyPath(const TEnvLookup& Env) {
  if (auto config = Env("XDG_CONFIG_HOME"))
    return std::filesystem::path(*config) / "orv" / "password.key";
  if (auto home = Env("HOME"))
    return std::filesystem::path(*home) / ".config" / "orv" / "password.key";
  return std::nullopt;
}

std::string ReadPasswordKeyFile(const std::filesystem::path& FileName) {
  struct stat st {};
  if (::stat(FileName.c_str(), &st) != 0)
    throw EPasswordKeyFile(KeyFileError(FileName, std::string("cannot be read: ") + std::strerror(errno)));
  if (!S_ISREG(st.st_mode))
    throw EPasswordKeyFile(KeyFileError(FileName, "is not a regular file"));
  // Any of the six group and other bits refuses the file: 0640 & 077 is 040, so 0640 fails while
  // 0600 and 0400 pass. stat follows links, so the mode judged is the target's.
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    throw EPasswordKeyFile(KeyFileError(FileName, std::string("is open to group or others (mode ") +
                                                      mode + "); set its mode to 0600"));
  }
  std::ifstream in(FileName, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  // An empty file sets the fail bit on content, not on in, so it gets past this test and is
  // reported as empty below.
  if (!in)
    throw EPasswordKeyFile(KeyFileError(FileName, "cannot be read"));
  std::string key = content.str();
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r'))
    key.pop_back();
  if (key.empty())
    throw EPasswordKeyFile(KeyFileError(FileName, "is empty"));
  return key;
}

std::optional<std::filesystem::path> PasswordKeyPath(const TEnvLookup& Env) {
  if (auto named = Env(kPasswordKeyFileVariable))
    return std::filesystem::path(*named);
  return UserPasswordKeyPath(Env);
}

// lstat sees a dangling link as existing, and an error other than ENOENT also counts as existing.
// The path then goes to ReadPasswordKeyFile, which reports the trouble; answering no would quietly
// switch to the built-in key.
static bool KeyFileExists(const std::filesystem::path& FileName) {
  struct stat st {};
  return ::lstat(FileName.c_str(), &st) == 0 || errno != ENOENT;
}

std::string ResolvePasswordKeyText(const TEnvLookup& Env) {
  const auto path = PasswordKeyPath(Env);
  if (path && KeyFileExists(*path))
    return ReadPasswordKeyFile(*path);
  return DefaultPasswordKeyText();
}

std::string ResolveSavingPasswordKeyText(const TEnvLookup& Env) {
  const auto path = PasswordKeyPath(Env);
  if (!path)
    return DefaultPasswordKeyText();
  if (!KeyFileExists(*path))
    CreateKeyFile(*path);
  return ReadPasswordKeyFile(*path);
}

std::string PasswordKeyText() {
  TProcessKey& key = ProcessKey();
  std::lock_guard guard(key.Lock);
  if (!key.Text)
    key.Text = ResolvePasswordKeyText(SystemEnvironment);
  return *key.Text;
}

std::string SavingPasswordKeyText() {
  TProcessKey& key = ProcessKey();
  std::lock_guard guard(key.Lock);
  // Runs once per setting. It replaces a text PasswordKeyText may have cached, so both functions
  // then return the saving key. If resolving throws, Created stays false and the next save tries
  // again.
  if (!key.Explicit && key.CreateOnSave && !key.Created) {
    key.Text = ResolveSavingPasswordKeyText(SystemEnvironment);
    key.Created = true;
  }
  if (!key.Text)
    key.Text = ResolvePasswordKeyText(SystemEnvironment);
  return *key.Text;
}

std::string UndecipherablePasswordText() {
  bool explicit_key = false;
  {
    TProcessKey& key = ProcessKey();
    std::lock_guard guard(key.Lock);
    explicit_key = key.Explicit;
  }
  const std::string remedy = "put back the key file the password was saved with";
  if (explicit_key)
    return "a stored password does not decipher with the password key set for this run; " + remedy;
  const std::optional<std::filesystem::path> path = PasswordKeyPath(SystemEnvironment);
  if (!path)
    return "a stored password does not decipher with the program's built-in key, and no key file can be named "
           "(neither XDG_CONFIG_HOME nor HOME is set); " + remedy;
  if (KeyFileExists(*path))
    return "a stored password does not decipher with the " + KeyFileError(*path, "") +
           "(the file holds another key than the one the password was saved with, or it was cut short or "
           "overwritten); " + remedy;
  return "a stored password was saved with a password key file, and there is none: it was looked for at \"" +
         path->string() + "\" (" + kPasswordKeyFileVariable +
         ", else $XDG_CONFIG_HOME/orv/password.key or ~/.config/orv/password.key); " + remedy;
}

void SetPasswordKeyText(std::optional<std::string> KeyText) {
  TProcessKey& key = ProcessKey();
  std::lock_guard guard(key.Lock);
  key.Explicit = KeyText.has_value();
  // Lets a later save resolve, and if needed make, the user's key again once an explicit text is
  // withdrawn.
  key.Created = false;
  key.Text = std::move(KeyText);
}

void SetCreateUserPasswordKey(bool Create) {
  TProcessKey& key = ProcessKey();
  std::lock_guard guard(key.Lock);
  key.CreateOnSave = Create;
}

} // namespace orv::Crypto
