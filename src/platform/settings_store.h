#pragma once
// TSettingsStore: the per-user store of keys and named string values that survive between runs,
// kept as a text file under $XDG_CONFIG_HOME in place of a registry key.

#include "platform/environment.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv::platform {

/// The store file cannot be read (malformed line, unreadable file) or written.
class ESettingsStore : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// The folder of our per-user configuration: $XDG_CONFIG_HOME/orv, else $HOME/.config/orv;
/// nullopt when neither variable is set.
std::optional<std::filesystem::path> UserConfigFolder(const TEnvironment& Env);

/// Keys are paths such as "\Software\SQL Larch V6\SL_ORV" (leading and trailing "\" ignored,
/// ASCII case ignored, as registry keys are); each key holds named string values. The file is
/// "[key]" lines followed by "name=value" lines, with "\", "=" (in names), CR and LF escaped by
/// a backslash. Nothing is written until Save.
class TSettingsStore {
public:
  explicit TSettingsStore(std::filesystem::path FileName);
  /// The store of the current user: UserConfigFolder/"settings.ini". Throws ESettingsStore when
  /// neither $XDG_CONFIG_HOME nor $HOME is set.
  static TSettingsStore ForUser(const TEnvironment& Env);

  const std::filesystem::path& FileName() const { return FFileName; }

  /// Replaces the content with the file's; a missing file gives an empty store. Throws
  /// ESettingsStore naming the file and line for a malformed file.
  void Load();
  /// Writes the content to a temporary file beside the target and renames it over the target,
  /// creating the folder (mode 0700) when missing. Throws ESettingsStore on failure.
  void Save() const;

  bool KeyExists(std::string_view Key) const;
  /// Adds an empty key; an existing key keeps its values.
  void CreateKey(std::string_view Key);
  /// Removes the key and every key below it; false when it did not exist.
  bool DeleteKey(std::string_view Key);

  bool ValueExists(std::string_view Key, std::string_view Name) const;
  /// The value, or nullopt when the key or the value is missing. Value names ignore ASCII case.
  std::optional<std::string> ReadString(std::string_view Key, std::string_view Name) const;
  /// Stores a value, creating the key when missing.
  void WriteString(std::string_view Key, std::string_view Name, std::string_view Value);

private:
  struct TValue {
    std::string Name;
    std::string Data;
  };
  struct TKey {
    std::string Path; // as first written, without leading or trailing "\"
    std::vector<TValue> Values;
  };
  static std::string NormalKey(std::string_view Key);
  static std::string Fold(std::string_view Text);
  TKey* Find(std::string_view Key);
  const TKey* Find(std::string_view Key) const;

  std::filesystem::path FFileName;
  std::map<std::string, TKey> FKeys; // by folded key path
};

} // namespace orv::platform
