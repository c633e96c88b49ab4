#pragma once
// Where the key of stored passwords comes from: a key file the user or administrator sets, else
// the program's built-in default.

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace orv::Crypto {

/// A key file that is set but cannot be used; the message names the file and what to do.
class EPasswordKeyFile : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Environment lookup, injectable so that tests never depend on the machine.
using TEnvLookup = std::function<std::optional<std::string>(const std::string& Name)>;

/// The process environment; an unset or empty variable gives nullopt.
std::optional<std::string> SystemEnvironment(const std::string& Name);

/// The variable that names a key file explicitly.
inline constexpr const char* kPasswordKeyFileVariable = "ORV_PASSWORD_KEY_FILE";

/// The default pass phrase under which the built-in key text is kept (and which DecryptText
/// uses when given no key).
const std::string& DefaultPassPhrase();

/// The built-in password key text, deciphered from its build constant.
std::string DefaultPasswordKeyText();

/// The per-user key file: $XDG_CONFIG_HOME/orv/password.key, else ~/.config/orv/password.key;
/// nullopt when neither variable is set.
std::optional<std::filesystem::path> UserPasswordKeyPath(const TEnvLookup& Env);

/// The key text of a key file: its contents without trailing line breaks. Throws
/// EPasswordKeyFile when the file is missing or unreadable, is not a regular file, is empty, or
/// may be read or written by group or others (it must be mode 0600 or stricter).
std::string ReadPasswordKeyFile(const std::filesystem::path& FileName);

/// Where the key setting puts the key file: the file named by ORV_PASSWORD_KEY_FILE, else the
/// per-user key file; nullopt when neither can be named.
std::optional<std::filesystem::path> PasswordKeyPath(const TEnvLookup& Env);

/// The key text as set: the file named by ORV_PASSWORD_KEY_FILE, else the per-user key file, when
/// it exists (it must be usable), else the built-in default, which files written before any key
/// file existed were ciphered with. Throws EPasswordKeyFile.
std::string ResolvePasswordKeyText(const TEnvLookup& Env);

/// The key text a save ciphers with: as ResolvePasswordKeyText, but where no key file exists a
/// random key is made in the place PasswordKeyPath names (mode 0600, folders 0700), so that no
/// password is stored under the built-in key. Two processes making it at once agree on one key.
/// With no place to name, the built-in default. Throws EPasswordKeyFile when it cannot be made.
std::string ResolveSavingPasswordKeyText(const TEnvLookup& Env);

/// The key text of this process, resolved from the real environment on first use and kept.
/// Throws EPasswordKeyFile while the setting is unusable.
std::string PasswordKeyText();

/// The key text this process ciphers stored passwords with: PasswordKeyText, or, once the program
/// has allowed it (SetCreateUserPasswordKey), the user's key made on first use.
std::string SavingPasswordKeyText();

/// Why a stored password did not decipher to one, naming where this process's key came from:
/// the key file (another key than the password was saved with, or damaged), the place a key
/// file was looked for and not found, or the key set for the process.
std::string UndecipherablePasswordText();

/// Replaces the process's key text (at start-up or in tests); nullopt resolves it again.
void SetPasswordKeyText(std::optional<std::string> KeyText);

/// Lets this process make the user's key file when a save first stores a password (the program
/// does at start-up; libraries and their tests never touch a user's key files on their own).
void SetCreateUserPasswordKey(bool Create);

} // namespace orv::Crypto
