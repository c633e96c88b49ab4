#include "ui/schema/custom_tabs_file.h"

#include "ui/schema/custom_tabs.h"

#include "core/hash_lookup3.h"
#include "core/json_local.h"
#include "platform/safe_file.h"
#include "project/base_project.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace orv {

namespace fs = std::filesystem;

// Names longer than this (bytes) are cut and hashed: the file name must stay below the file
// system's 255 bytes with the prefix, the hash and ".json".
static constexpr std::size_t kTabNamePartMax = 96;

static std::string TrimTabName(const std::string& Text) {
  const auto first = Text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos)
    return {};
  return Text.substr(first, Text.find_last_not_of(" \t\r\n") - first + 1);
}

// The rule of the older form: trimmed, or the first 16 characters of the untrimmed name.
static std::string ShortTabName(const std::string& Text) {
  const std::string trimmed = TrimTabName(Text);
  return trimmed.size() > 16 ? Text.substr(0, 16) : trimmed;
}

// Cuts at a character boundary of UTF-8 text.
static std::string CutTabNameUtf8(const std::string& Text, std::size_t Max) {
  if (Text.size() <= Max)
    return Text;
  std::size_t end = Max;
  while (end > 0 && (static_cast<unsigned char>(Text[end]) & 0xC0) == 0x80)
    --end;
  return Text.substr(0, end);
}

// An older name is read only when it names a file right in the folder.
static bool TabFileStaysInFolder(const fs::path& Folder, const fs::path& File) {
  return File.lexically_normal().parent_path() == Folder.lexically_normal() &&
         File.filename() != ".." && File.filename() != ".";
}

TCustomTabsFileNames CustomTabsFileNames(const fs::path& Folder, const std::string& Prefix,
                                         const std::string& ServerName,
                                         const std::string& DatabaseName) {
  if (TrimTabName(DatabaseName).empty())
    throw std::invalid_argument("For Custom Tabs you must have a source schema with databasename");
  const fs::path folder = Folder / "";
  const std::string server = TrimTabName(ServerName);
  const std::string database = TrimTabName(DatabaseName);
  std::string server_part = MakeValidFileName(server, /*AllowPath=*/false, /*RemoveDots=*/false);
  std::string database_part =
      MakeValidFileName(database, /*AllowPath=*/false, /*RemoveDots=*/false);
  // Two databases whose cleaned names meet get distinct files through the hash of the raw names.
  const bool ambiguous = server_part != server || database_part != database ||
                         server.find('_') != std::string::npos ||
                         server_part.size() > kTabNamePartMax ||
                         database_part.size() > kTabNamePartMax;
  std::string name = Prefix + CutTabNameUtf8(server_part, kTabNamePartMax) + "_" +
                     CutTabNameUtf8(database_part, kTabNamePartMax);
  if (ambiguous)
    name += fmt::format("_{:08x}", Hash::Lookup3(server + '\0' + database));
  TCustomTabsFileNames names;
  names.Current = folder / (name + ".json");
  for (const std::string& older :
       {Prefix + ShortTabName(ServerName) + ShortTabName(DatabaseName) + ".json",
        Prefix + DatabaseName + ".json"}) {
    const fs::path path = folder.string() + older;
    if (TabFileStaysInFolder(folder.parent_path(), path) && path != names.Current)
      names.Older.push_back(path);
  }
  return names;
}

fs::path CustomTabsLoadName(const TCustomTabsFileNames& Names) {
  std::error_code error;
  if (fs::exists(Names.Current, error))
    return Names.Current;
  for (const fs::path& older : Names.Older)
    if (fs::is_regular_file(older, error))
      return older;
  return Names.Current;
}

std::string UtcFileStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Moves a file that could not be read out of the way of the next save.
static fs::path KeepUnreadableTabFile(const fs::path& File, const TStampClock& Stamp) {
  fs::path kept = File.string() + ".unreadable-" + Stamp();
  std::error_code error;
  for (int attempt = 2; fs::exists(kept, error); ++attempt)
    kept = File.string() + ".unreadable-" + Stamp() + "-" + std::to_string(attempt);
  fs::rename(File, kept, error);
  return error ? fs::path() : kept;
}

TCustomTabsOutcome LoadCustomTabs(TCustomTabMgr& Manager, const fs::path& File,
                                  const TStampClock& Stamp) {
  TJsonImport reader;
  reader.AddListReverter("CustomTabList",
                         [&Manager](TJsonRevertEvent&, TObject&, TObject& Owner,
                                    const std::string&) -> std::unique_ptr<TObject> {
                           if (&Owner != &Manager)
                             return nullptr;
                           return Manager.CreateJsonTab();
                         });
  // No version check is made: a later file's tabs load the same way.
  reader.AddFieldReverter("Version", [](TJsonRevertEvent&, const std::string&, TObject&,
                                        const std::string&) { return true; });
  std::error_code error;
  if (!fs::is_regular_file(File, error))
    return {};
  const bool loaded = reader.LoadJsonFileToObject(File.string(), &Manager, /*AllowPublic=*/false);
  Manager.FinishedAnyThreads();
  if (loaded)
    return {};
  TCustomTabsOutcome outcome;
  outcome.Ok = false;
  outcome.KeptAs = KeepUnreadableTabFile(File, Stamp);
  const std::string reason = reader.ErrorMsg();
  outcome.Message = reason.find(File.string()) == std::string::npos
                        ? reason + ": " + File.string()
                        : reason;
  if (!outcome.KeptAs.empty())
    outcome.Message += " (kept as " + outcome.KeptAs.filename().string() + ")";
  return outcome;
}

static TCustomTabsOutcome CustomTabsSaveFailed(const fs::path& File, const std::exception& Error) {
  // The file system's or the mapper's reason; the previous file is untouched.
  return {false, "Cannot save the custom tabs to " + File.string() + ": " + Error.what(), {}};
}

TCustomTabsSaveText CustomTabsSaveText(TCustomTabMgr& Manager, const fs::path& File) {
  Manager.SaveAllViews();
  if (!Manager.Changed())
    return {};
  TJsonExport writer;
  try {
    std::string text =
        writer.ObjectToJsonObject(&Manager, /*AllowPublic=*/false).dump(-1, ' ', /*ensure_ascii=*/true);
    // The version is written as the whole number older readers expect.
    if (text.rfind("{\"Version\":1.0,", 0) == 0)
      text.replace(0, 15, "{\"Version\":1,");
    return {std::move(text), {}};
  } catch (const std::exception& e) {
    return {std::nullopt, CustomTabsSaveFailed(File, e)};
  }
}

TCustomTabsOutcome WriteCustomTabs(const fs::path& File, const std::string& Text) {
  try {
    platform::WriteFileAtomic(File, Text, platform::kPrivateFileMode);
    return {};
  } catch (const std::exception& e) {
    return CustomTabsSaveFailed(File, e);
  }
}

TCustomTabsOutcome SaveCustomTabs(TCustomTabMgr& Manager, const fs::path& File) {
  const TCustomTabsSaveText save = CustomTabsSaveText(Manager, File);
  return save.Text ? WriteCustomTabs(File, *save.Text) : save.Outcome;
}

} // namespace orv
