/*
 * Keeps settings in memory as a map from folded key path to the key's values, with Load and Save
 * as the only steps that touch the file. The public methods that take a key reduce it through
 * NormalKey and Fold first, so differently written forms of one path meet in one entry, while the
 * entry itself keeps the first spelling for Save. Escape and Unescape mirror each other: a change
 * to the one needs its counterpart in the other, or saved files no longer read back.
 */
#include "platform/settings_store.h"

#include "platform/safe_file.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace orv::platform {

std::optional<std::filesystem::path> UserConfigFolder(const TEnvironment& Env) {
  if (auto config = Env("XDG_CONFIG_HOME"))
    return std::filesystem::path(*config) / "orv";
  if (auto home = Env("HOME"))
    return std::filesystem::path(*home) / ".config" / "orv";
  return std::nullopt;
}

TSettingsStore::TSettingsStore(std::filesystem::path FileName) : FFileName(std::move(FileName)) {}

TSettingsStore TSettingsStore::ForUser(const TEnvironment& Env) {
  auto folder = UserConfigFolder(Env);
  if (!folder)
    throw ESettingsStore("no settings folder: neither XDG_CONFIG_HOME nor HOME is set");
  return TSettingsStore(*folder / "settings.ini");
}

// Changes only the ASCII letters, whatever the locale, so the bytes of UTF-8 characters pass
// through unaltered.
std::string TSettingsStore::Fold(std::string_view Text) {
  std::string folded(Text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

// Strips backslashes at the two ends only; "\Software\X\" becomes "Software\X", and a text of
// nothing but backslashes becomes empty.
std::string TSettingsStore::NormalKey(std::string_view Key) {
  while (!Key.empty() && Key.front() == '\\')
    Key.remove_prefix(1);
  while (!Key.empty() && Key.back() == '\\')
    Key.remove_suffix(1);
  return std::string(Key);
}

TSettingsStore::TKey* TSettingsStore::Find(std::string_view Key) {
  auto it = FKeys.find(Fold(NormalKey(Key)));
  return it == FKeys.end() ? nullptr : &it->second;
}

const TSettingsStore::TKey* TSettingsStore::Find(std::string_view Key) const {
  auto it = FKeys.find(Fold(NormalKey(Key)));
  return it == FKeys.end() ? nullptr : &it->second;
}

static std::string Escape(std::string_view Text, bool IsName) {
  std::string out;
  for (char c : Text) {
    switch (c) {
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '=':
    case '[':
      // An "=" in a name would end it early, and a leading "[" would make the line read as a key;
      // in data both are harmless, since the name has already been split off.
      if (IsName) {
        out += '\\';
        out += c;
      } else {
        out += c;
      }
      break;
    default: out += c;
    }
  }
  return out;
}

// Reads an escaped text up to an unescaped Stop (or the end); Pos ends on the stop character.
static std::optional<std::string> Unescape(std::string_view Line, size_t& Pos, char Stop) {
  std::string out;
  while (Pos < Line.size() && Line[Pos] != Stop) {
    char c = Line[Pos++];
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash with nothing after it escapes nothing, so the text is refused.
    if (Pos >= Line.size())
      return std::nullopt;
    char e = Line[Pos++];
    // Other characters stand for themselves after a backslash: the line "a\=b=c" gives the name
    // "a=b" and the data "c".
    out += e == 'n' ? '\n' : e == 'r' ? '\r' : e;
  }
  return out;
}

void TSettingsStore::Load() {
  FKeys.clear();
  std::error_code ec;
  if (!std::filesystem::exists(FFileName, ec))
    return;
  std::ifstream in(FFileName, std::ios::binary);
  if (!in)
    throw ESettingsStore("settings file \"" + FFileName.string() + "\" cannot be read");
  std::string line;
  TKey* current = nullptr;
  int line_no = 0;
  auto fail = [&](const char* what) {
    throw ESettingsStore("settings file \"" + FFileName.string() + "\" line " +
                         std::to_string(line_no) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++line_no;
    // Accepts CRLF files; a CR that belongs to a value is stored as backslash and "r", so none is
    // lost here.
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#')
      continue;
    size_t pos = 0;
    if (line[0] == '[') {
      pos = 1;
      auto key = Unescape(line, pos, ']');
      // The closing bracket must be the last character: "[a]" stops at 2, which is size 3 minus 1,
      // while "[a] x" stops at 2 of 5 and fails.
      if (!key || pos != line.size() - 1)
        fail("a key line must be \"[key]\"");
      CreateKey(*key);
      // A repeated key line finds the existing entry, so its values are appended to the earlier
      // ones.
      current = Find(*key);
      continue;
    }
    if (!current)
      fail("a value before the first key");
    auto name = Unescape(line, pos, '=');
    if (!name || pos >= line.size())
      fail("a value line must be \"name=value\"");
    ++pos;
    // getline has removed the line feed, so this stop never matches and the data runs to the end
    // of the line, further "=" included.
    auto data = Unescape(line, pos, '\n');
    if (!data)
      fail("a value ends in a lone backslash");
    current->Values.push_back({*name, *data});
  }
  // The loop ends alike at end of file and on a read error; only bad() tells them apart.
  if (in.bad())
    throw ESettingsStore("settings file \"" + FFileName.string() + "\" cannot be read");
}

void TSettingsStore::Save() const {
  std::ostringstream out;
  out << "; orv settings: folders the program keeps between runs\n";
  for (const auto& [folded, key] : FKeys) {
    out << '[' << Escape(key.Path, /*IsName=*/false) << "]\n";
    for (const TValue& v : key.Values)
      out << Escape(v.Name, /*IsName=*/true) << '=' << Escape(v.Data, /*IsName=*/false) << '\n';
  }
  // Filesystem errors are rethrown as ESettingsStore, so callers have one type to catch.
  try {
    std::filesystem::path folder = FFileName.parent_path();
    if (!folder.empty() && !std::filesystem::exists(folder)) {
      std::filesystem::create_directories(folder);
      ::chmod(folder.c_str(), 0700);
    }
    WriteStateFileAtomic(FFileName, out.str());
  } catch (const std::exception& e) {
    throw ESettingsStore(std::string("settings file cannot be saved: ") + e.what());
  }
}

// As in a registry, a key exists also when only keys below it were written.
bool TSettingsStore::KeyExists(std::string_view Key) const {
  if (Find(Key))
    return true;
  const std::string prefix = Fold(NormalKey(Key)) + "\\";
  // The map is sorted, so if any path starts with the prefix, the first entry not less than it
  // does.
  auto it = FKeys.lower_bound(prefix);
  return it != FKeys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

void TSettingsStore::CreateKey(std::string_view Key) {
  std::string path = NormalKey(Key);
  FKeys.try_emplace(Fold(path), TKey{path, {}});
}

bool TSettingsStore::DeleteKey(std::string_view Key) {
  std::string folded = Fold(NormalKey(Key));
  bool found = false;
  // Walks the whole map because a key and its subkeys need not be neighbours: "a-b" sorts between
  // "a" and "a\b".
  for (auto it = FKeys.begin(); it != FKeys.end();) {
    const std::string& k = it->first;
    // The separator check keeps "software" when "soft" is deleted.
    bool below = k.size() > folded.size() && k.compare(0, folded.size(), folded) == 0 &&
                 k[folded.size()] == '\\';
    if (k == folded || below) {
      // Must precede the erase, which destroys the string k refers to.
      found = found || k == folded;
      it = FKeys.erase(it);
    } else {
      ++it;
    }
  }
  return found;
}

bool TSettingsStore::ValueExists(std::string_view Key, std::string_view Name) const {
  return ReadString(Key, Name).has_value();
}

std::optional<std::string> TSettingsStore::ReadString(std::string_view Key,
                                                      std::string_view Name) const {
  const TKey* key = Find(Key);
  if (!key)
    return std::nullopt;
  std::string folded = Fold(Name);
  for (const TValue& v : key->Values)
    if (Fold(v.Name) == folded)
      return v.Data;
  return std::nullopt;
}

void TSettingsStore::WriteString(std::string_view Key, std::string_view Name,
                                 std::string_view Value) {
  CreateKey(Key);
  // Not null, as CreateKey has just ensured an entry under the same folded path.
  TKey* key = Find(Key);
  std::string folded = Fold(Name);
  for (TValue& v : key->Values)
    if (Fold(v.Name) == folded) {
      v.Data = std::string(Value);
      return;
    }
  key->Values.push_back({std::string(Name), std::string(Value)});
}

} // namespace orv::platform
