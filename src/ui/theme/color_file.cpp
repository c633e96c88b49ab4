// The colour file of the colour list: "LarchColors.json", its ".jbak" and time-stamped
// backups, the default-set dump, and the start-up list.

#include "ui/theme/color_list.h"

#include "platform/safe_file.h"
#include "ui/base/ui_log.h"
#include "ui/theme/theme_item.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace orv::ui {

namespace {

using TJson = nlohmann::ordered_json;

/// "yyyymmdd-hhnnsszzz" of the local time now.
std::string TimeStamp() {
  // One clock reading serves both the seconds and the milliseconds; two readings could straddle a
  // second and give a stamp that never was.
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const int millis = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_year counts from 1900 and tm_mon from 0. The padding keeps the width fixed: 5 March 2024,
  // 09:07:02 and 45 ms gives "20240305-090702045", so names sort by local time.
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}{:03}", local.tm_year + 1900, local.tm_mon + 1,
                     local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
}

/// The file is ASCII: every other character becomes "?".
std::string AsAscii(const std::string& Text) {
  std::string ascii;
  ascii.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(Text[i]);
    if (byte < 0x80) {
      ascii += Text[i];
      continue;
    }
    ascii += '?';
    // The rest of a UTF-8 sequence belongs to the same character.
    while (i + 1 < Text.size() && (static_cast<unsigned char>(Text[i + 1]) & 0xC0) == 0x80)
      ++i;
  }
  return ascii;
}

// The keys are the file format and must match those in EntryFromJson, including the spelling
// "isAllForegound". Names pass through AsAscii first, as dump throws on text that is not valid
// UTF-8.
TJson EntryJson(const TColorLayout& E) {
  TJson entry = TJson::object();
  entry["name"] = AsAscii(E.Name);
  entry["groupName"] = AsAscii(E.GroupName);
  entry["darkForeground"] = E.DarkForeground;
  entry["lightForeground"] = E.LightForeground;
  entry["darkBackground"] = E.DarkBackground;
  entry["lightBackground"] = E.LightBackground;
  entry["useTheme"] = E.UseTheme;
  entry["themeItem"] = E.ThemeItem;
  entry["isAllForegound"] = E.IsAllForegound;
  return entry;
}

std::string ListJson(const std::vector<std::unique_ptr<TColorLayout>>& Entries) {
  TJson list = TJson::array();
  for (const auto& entry : Entries)
    list.push_back(EntryJson(*entry));
  TJson file = TJson::object();
  file["ownsObjects"] = true;
  file["listHelper"] = std::move(list);
  // Compact: earlier versions of the program ignore a colour file of 16 KiB or more.
  return file.dump();
}

// A missing or null member leaves Field at its default, so files without newer members still load.
// A value of the wrong type throws, and ReadFile then treats the whole file as damaged.
template <typename T>
void ReadMember(const TJson& Object, const char* Name, T& Field) {
  if (auto found = Object.find(Name); found != Object.end() && !found->is_null())
    Field = found->get<T>();
}

std::unique_ptr<TColorLayout> EntryFromJson(const TJson& Object) {
  if (!Object.is_object())
    throw std::invalid_argument("an entry is not an object");
  auto entry = std::make_unique<TColorLayout>();
  ReadMember(Object, "name", entry->Name);
  ReadMember(Object, "groupName", entry->GroupName);
  ReadMember(Object, "darkForeground", entry->DarkForeground);
  ReadMember(Object, "lightForeground", entry->LightForeground);
  ReadMember(Object, "darkBackground", entry->DarkBackground);
  ReadMember(Object, "lightBackground", entry->LightBackground);
  ReadMember(Object, "useTheme", entry->UseTheme);
  ReadMember(Object, "themeItem", entry->ThemeItem);
  ReadMember(Object, "isAllForegound", entry->IsAllForegound);
  return entry;
}

/// The entry objects: those of "listHelper", or, in the older form whose "listHelper" holds
/// only the count, those of "items".
const TJson& EntryArray(const TJson& File) {
  // Static because a reference to it is returned. The other results point into File, which must
  // outlive their use.
  static const TJson kNone = TJson::array();
  const auto helper = File.find("listHelper");
  if (helper == File.end() || !helper->is_array())
    return kNone;
  // A current file with a single entry is not mistaken for the older form: its one element is an
  // object, not a number.
  const bool older = helper->size() == 1 && (*helper)[0].is_number();
  if (!older)
    return *helper;
  const auto items = File.find("items");
  return items != File.end() && items->is_array() ? *items : kNone;
}

} // namespace

// Gives nullopt for a missing, empty or damaged file, but an empty list for a valid JSON object
// without entries. Although const, it renames a damaged file on disk.
std::optional<TColorList::TEntries> TColorList::ReadFile() const {
  std::error_code error;
  if (!fs::is_regular_file(FFileName, error))
    return std::nullopt;
  std::string problem;
  std::string text;
  const auto size = fs::file_size(FFileName, error);
  if (error) {
    problem = "its size cannot be read";
  } else if (size == 0) {
    return std::nullopt;
  } else if (size > kMaxFileSize) {
    problem = fmt::format("it holds {} bytes, more than a colour file can", size);
  } else {
    std::ifstream in(FFileName, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
      problem = "it cannot be read";
  }
  if (problem.empty()) {
    try {
      // A syntax error, a wrong type or an entry that is no object throws inside this block, so
      // one bad entry rejects the file; no partial list is returned.
      const TJson file = TJson::parse(AsAscii(text));
      if (!file.is_object())
        throw std::invalid_argument("the text is not a JSON object");
      TEntries entries;
      for (const TJson& object : EntryArray(file))
        entries.push_back(EntryFromJson(object));
      return entries;
    } catch (const std::exception& e) {
      problem = e.what();
    }
  }
  // Damaged: kept under a name of its own, so that the defaults written next lose nothing.
  const std::string kept = FPath + "LarchColors.unreadable-" + TimeStamp() + ".json";
  // If the rename fails, the file stays where it is and the message leaves out the new name. Save
  // then still copies it to the ".jbak" before writing over it.
  fs::rename(FFileName, kept, error);
  LogUiMessage(fmt::format("The colour file {} could not be read ({}); the default colours are "
                           "used{}",
                           FFileName, problem, error ? "" : " and the file is kept as " + kept));
  return std::nullopt;
}

// On false the current list is untouched. On success the old entries are destroyed, so pointers to
// them must not be kept across a call.
bool TColorList::Load() {
  std::optional<TEntries> entries = ReadFile();
  if (!entries || entries->empty())
    return false;
  FColorList = std::move(*entries);
  SortList();
  return true;
}

void TColorList::Merge() {
  std::optional<TEntries> entries = ReadFile();
  if (!entries || entries->empty())
    return;
  // Defaults go in first and the file's entries over them: an entry found in both takes the file's
  // values, and one found only in the defaults keeps the built-in colours. Without a usable file
  // the list stays as it was.
  SetDefaults();
  for (const auto& entry : *entries) {
    if (const TColorLayout* same = Find(entry->GroupName, entry->Name)) {
      // The cast is sound because the entry belongs to this list, which is not const here.
      const_cast<TColorLayout*>(same)->Assign(*entry);
      continue;
    }
    Add(entry->Name, entry->GroupName)
        .SetColors(entry->LightForeground, entry->LightBackground, entry->DarkForeground,
                   entry->DarkBackground);
  }
}

static bool WriteColorFile(const std::string& File, const std::string& Json) {
  try {
    std::error_code error;
    // A failure here is ignored on purpose: the write that follows fails too if the folder is
    // really missing.
    fs::create_directories(fs::path(File).parent_path(), error);
    platform::WriteFileAtomic(File, Json);
    return true;
  } catch (const std::exception& e) {
    LogUiMessage(e.what());
    return false;
  }
}

// The backup is written before the new file, and a failed backup ends the save, so the previous
// colours remain on disk in at least one place.
bool TColorList::Save() {
  std::error_code error;
  if (fs::is_regular_file(FFileName, error)) {
    // The previous file becomes the ".jbak", replaced whole or not at all.
    std::ifstream in(FFileName, std::ios::binary);
    const std::string previous((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && !in)
      return false;
    if (!WriteColorFile(FPath + "LarchColors.jbak", previous))
      return false;
  }
  return WriteColorFile(FFileName, ListJson(FColorList));
}

// Writes the list in memory, which may differ from the file. "LarchColors.json" gives a name like
// "LarchColors.backup-20240305-090702045.json". ABackupFileName is empty after a failure.
bool TColorList::BackupCurrentSettings(std::string& ABackupFileName) const {
  const std::string name = fs::path(FFileName).replace_extension().string() + ".backup-" +
                           TimeStamp() + ".json";
  ABackupFileName.clear();
  if (!WriteColorFile(name, ListJson(FColorList)))
    return false;
  ABackupFileName = name;
  return true;
}

void TColorList::SaveAsDefaultText() const {
  std::string text;
  for (size_t i = 0; i < FColorList.size(); ++i) {
    const TColorLayout& entry = *FColorList[i];
    // Starts each group with a blank line. Only neighbours are compared, so the entries of a group
    // must stand together.
    if (i == 0 || entry.GroupName != FColorList[i - 1]->GroupName)
      text += "\r\n";
    if (entry.UseTheme)
      text += fmt::format("Add('{}','{}').SetColors({});\r\n", entry.Name, entry.GroupName,
                          entry.AsThemeItem());
    else
      text += fmt::format("Add('{}','{}').SetColors({}, {}, {}, {});\r\n", entry.Name,
                          entry.GroupName, entry.FGLightAsStr(), entry.BGLightAsStr(),
                          entry.FGDarkAsStr(), entry.BGDarkAsStr());
  }
  // Unlike Save, nothing is caught here: an exception from the write reaches the caller.
  platform::WriteFileAtomic(FPath + "NewSetDefault.txt", text);
}

// Replaces this list's entries with the defaults before comparing, so colours not yet saved are
// lost. A missing or damaged file counts as an empty list and yields just the message about the
// sizes.
std::vector<std::string> TColorList::Check() {
  std::vector<std::string> messages;
  SetDefaults();
  TEntries loaded = ReadFile().value_or(TEntries{});
  // The walk below moves through both lists side by side, so the loaded entries need an order by
  // key.
  std::stable_sort(loaded.begin(), loaded.end(),
                   [](const auto& A, const auto& B) { return A->GetKey() < B->GetKey(); });
  if (loaded.size() != FColorList.size())
    messages.push_back(fmt::format("Your lists differ Default: {} Loaded: {}", FColorList.size(), loaded.size()));
  size_t default_idx = 0, loaded_idx = 0;
  while (default_idx < FColorList.size() && loaded_idx < loaded.size()) {
    const TColorLayout& wanted = *FColorList[default_idx];
    const TColorLayout& found = *loaded[loaded_idx];
    if (!SameTextIgnoringCase(wanted.GroupName, found.GroupName)) {
      messages.push_back(fmt::format("Your group is missing in loaded Looking: {} and Found: {}",
                                     wanted.GroupName, found.GroupName));
      // Only the loaded side moves on: with defaults A, B and loaded A, X, B, the X is reported
      // and B still finds its match.
      ++loaded_idx;
    } else if (wanted.Name != found.Name) {
      messages.push_back(fmt::format("Your name is missing in loaded Looking: {} and Found: {}",
                                     wanted.GetKey(), found.GetKey()));
      ++loaded_idx;
    } else {
      ++default_idx;
      ++loaded_idx;
    }
  }
  return messages;
}

static std::unique_ptr<TColorList>& ProcessColorList() {
  static std::unique_ptr<TColorList> list;
  return list;
}

// Null until SetColorList has been given a list, and again after SetColorList(nullptr).
TColorList* ColorList() { return ProcessColorList().get(); }

// Destroys the previous list, so a pointer taken earlier from ColorList() is no longer valid.
void SetColorList(std::unique_ptr<TColorList> AList) { ProcessColorList() = std::move(AList); }

std::unique_ptr<TColorList> MakeStartColorList(const std::string& AProjectFolder) {
  auto list = std::make_unique<TColorList>(AProjectFolder);
  if (list->Load()) {
    // Merge reads the file a second time and rebuilds the list on the defaults, which adds entries
    // an older file lacks. They reach the disk with the next Save.
    list->Merge();
    return list;
  }
  list->SetDefaults();
  // The file exists after the first start; a folder that cannot take it changes nothing else.
  list->Save();
  return list;
}

} // namespace orv::ui
