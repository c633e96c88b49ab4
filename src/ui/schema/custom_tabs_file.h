#pragma once
// The custom tab file of a schema view: its name per source server and database in the project
// folder, the older names still read, and the load and save of a manager's tabs through the
// JSON mapper. A file that cannot be read is kept aside, never overwritten.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

class TCustomTabMgr;

/// Where a database's tabs live: Current is read and written; the older forms are only read,
/// in order, while Current does not exist.
struct TCustomTabsFileNames {
  std::filesystem::path Current;
  std::vector<std::filesystem::path> Older;
};

/// Current: Folder + Prefix + server + "_" + database + ".json", each name trimmed and made a
/// valid file name in full; a hash of both names follows when cleaning changed a name, a name
/// holds "_", or the name would grow too long (the parts are then cut). Older: the form that
/// kept the first 16 characters of each name, and the one of Prefix and the raw database name,
/// each only when it stays a file of Folder. Throws std::invalid_argument without a database.
TCustomTabsFileNames CustomTabsFileNames(const std::filesystem::path& Folder,
                                         const std::string& Prefix, const std::string& ServerName,
                                         const std::string& DatabaseName);

/// The name to load from: Current when it exists, else the first older form that does, else
/// Current.
std::filesystem::path CustomTabsLoadName(const TCustomTabsFileNames& Names);

/// What a load or save found. Message is for the user (naming the file); empty on success and
/// for a missing file, which only means no tabs were saved yet.
struct TCustomTabsOutcome {
  bool Ok = true;
  std::string Message;
  /// Where an unreadable file was moved to ("<name>.unreadable-<stamp>"); empty otherwise.
  std::filesystem::path KeptAs;
};

/// The stamp of a kept file, "YYYYMMDD-HHMMSS" in UTC; tests give their own.
using TStampClock = std::function<std::string()>;
std::string UtcFileStamp();

/// Reads File into Manager: every saved tab becomes a new query tab (made on the main thread;
/// a manager without a host, as a worker reads into, gets items without tabs).
/// A corrupt or unparsable file loads no tabs (those made before the failure stay) and is moved
/// aside as "<name>.unreadable-<stamp>".
TCustomTabsOutcome LoadCustomTabs(TCustomTabMgr& Manager, const std::filesystem::path& File,
                                  const TStampClock& Stamp = UtcFileStamp);
/// What a save writes: the file's text, none when nothing changed or the tabs could not be
/// written out (Outcome then says why, naming File).
struct TCustomTabsSaveText {
  std::optional<std::string> Text;
  TCustomTabsOutcome Outcome;
};
/// Main thread: reads every panel back and, when anything changed, the text of File.
TCustomTabsSaveText CustomTabsSaveText(TCustomTabMgr& Manager, const std::filesystem::path& File);
/// Any thread: writes Text to File through a temporary file and a rename, mode 0600 (queries
/// may hold secrets).
TCustomTabsOutcome WriteCustomTabs(const std::filesystem::path& File, const std::string& Text);
/// Both, on the main thread.
TCustomTabsOutcome SaveCustomTabs(TCustomTabMgr& Manager, const std::filesystem::path& File);

} // namespace orv
