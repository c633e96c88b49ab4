/*
 * Builds, writes and reads back the JSON record that an install leaves in its folder.
 * RegisterUninstall is the centre: the manifest and installer forms only gather arguments for it,
 * and it resolves the paths, measures the folder, digests the listed files and merges in the
 * earlier record before it writes. Writing and reading take their path from one function, so both
 * meet at the same file. Failures come back as false, and nothing is kept between calls.
 */
#include "inst/install_record.h"

#include "inst/inst_process.h"
#include "inst/install_modes.h"
#include "inst/inst_text.h"
#include "inst/updater_launch.h"
#include "platform/safe_file.h"

#include <fmt/format.h>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

namespace orv::inst {

namespace fs = std::filesystem;

bool IsX64Architecture(const std::string& Architecture) {
  const std::string arch = LowerAscii(TrimBlanks(Architecture));
  return arch == "x64" || arch == "win64";
}

std::string FilterKeyCharacters(const std::string& Text) {
  std::string result;
  for (char c : Text)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
      result += c;
  return result;
}

// For example, the code "{AB-1}" with the architecture " X64 " gives "AB-1-x64". A code made up
// only of dropped characters counts as missing, so the product name is tried next.
std::string UninstallKeyName(const std::string& ProductCode, const std::string& ProductName,
                             const std::string& Architecture) {
  std::string key = FilterKeyCharacters(ProductCode);
  if (key.empty())
    key = FilterKeyCharacters(ProductName);
  if (key.empty())
    key = "SQLLarch";
  const std::string arch = TrimBlanks(Architecture);
  if (!arch.empty())
    key += "-" + LowerAscii(arch);
  return key;
}

// "SQL Orv" with version "2.1" and architecture "win64" gives "SQL Orv 2.1 (64-bit)". A blank
// version adds no stray space.
std::string UninstallDisplayName(const std::string& ProductName, const std::string& Version,
                                 const std::string& Architecture) {
  std::string name = TrimBlanks(ProductName);
  if (name.empty())
    name = "SQL Orv";
  if (!TrimBlanks(Version).empty())
    name += " " + TrimBlanks(Version);
  if (IsX64Architecture(Architecture))
    name += " (64-bit)";
  return name;
}

// The chosen text comes back trimmed; the result is empty when both are blank.
std::string FirstNonEmpty(const std::string& Text1, const std::string& Text2) {
  const std::string first = TrimBlanks(Text1);
  return first.empty() ? TrimBlanks(Text2) : first;
}

// Pieces such as "." and ".." stay as they are; ResolveInstallFile and IsSafeRelativePath deal
// with them.
std::string NormalizeRelativePath(const std::string& Path) { return TrimBlanks(ForwardSlashes(Path)); }

// InstallFolder must already be normalised, since the inside test compares text. The file itself
// need not exist.
std::string ResolveInstallFile(const std::string& InstallFolder, const std::string& RelativePath) {
  const std::string relative = NormalizeRelativePath(RelativePath);
  if (relative.empty())
    return {};
  // ".." is worked out before the test: in "/opt/orv", "bin/../app" becomes "/opt/orv/app" and
  // passes, while "../app" becomes "/opt/app" and comes back empty.
  const std::string path = AbsolutePath(InstallFolder + "/" + relative);
  return IsPathInsideFolder(path, InstallFolder) ? path : std::string();
}

// The remaining request fields keep their defaults, so the request names no package, session or
// parent process.
std::string UninstallCommandLine(const std::string& UpdaterPath, bool Quiet) {
  TOrvupdateRequest request;
  request.Mode = TOrvupdateMode::oumUninstall;
  request.Caller = TOrvupdateCaller::oucWindowsUninstall;
  request.Quiet = Quiet;
  return ComposeUpdaterCommandLine(UpdaterPath, request);
}

std::optional<uint64_t> FolderSizeBytes(const std::string& Folder) {
  std::error_code error;
  if (Folder.empty() || !fs::is_directory(Folder, error))
    return std::nullopt;
  uint64_t total = 0;
  for (fs::recursive_directory_iterator it(Folder, error), end; it != end; it.increment(error)) {
    if (error)
      return std::nullopt;
    if (it->is_regular_file(error)) {
      const uintmax_t size = it->file_size(error);
      if (error)
        return std::nullopt;
      total += size;
    }
  }
  // A failed start or step turns the iterator into the end iterator, so the loop simply stops.
  // This check tells a broken walk from a finished one; without it a partial sum would pass as the
  // size.
  if (error)
    return std::nullopt;
  return total;
}

int64_t EstimatedSizeKB(const std::string& Folder) {
  const std::optional<uint64_t> bytes = FolderSizeBytes(Folder);
  if (!bytes)
    return 0;
  // Adding 1023 rounds up: 1 byte and 1024 bytes both give 1, 1025 bytes give 2. The cap comes
  // before the cast, so the result always fits a signed 32-bit number.
  return static_cast<int64_t>(std::min<uint64_t>((*bytes + 1023) / 1024, 2147483647));
}

// Normalising also resolves links, so a folder reached through a link leads to the same record as
// its real path.
std::string InstallRecordPath(const std::string& InstallFolder) {
  return WithoutTrailingSlash(NormalizeFolderPath(InstallFolder)) + "/" + kInstallRecordName;
}

std::string InstallRecordText(const TInstallRecord& Record) {
  // The ordered type keeps the members in the order they are set here; the plain json type would
  // sort them by name.
  nlohmann::ordered_json json;
  json["KeyName"] = Record.KeyName;
  json["DisplayName"] = Record.DisplayName;
  json["Publisher"] = Record.Publisher;
  json["InstallLocation"] = Record.InstallLocation;
  json["UninstallString"] = Record.UninstallString;
  json["QuietUninstallString"] = Record.QuietUninstallString;
  json["InstallDate"] = Record.InstallDate;
  json["NoModify"] = Record.NoModify;
  json["NoRepair"] = Record.NoRepair;
  // Values that are not known are left out rather than written empty; ReadInstallRecord turns a
  // missing member back into an unset or empty field.
  if (Record.EstimatedSize)
    json["EstimatedSize"] = *Record.EstimatedSize;
  if (!TrimBlanks(Record.DisplayVersion).empty())
    json["DisplayVersion"] = Record.DisplayVersion;
  if (!Record.DisplayIcon.empty())
    json["DisplayIcon"] = Record.DisplayIcon;
  json["version"] = Record.Version;
  json["prefix"] = Record.Prefix;
  // Written even when there are no entries, because ReadInstallRecord refuses a record without
  // "files".
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  for (const TInstalledFile& file : Record.Files)
    files.push_back({{"path", file.Path}, {"sha256", file.Sha256}, {"size", file.Size}});
  json["files"] = std::move(files);
  return json.dump(2) + "\n";
}

// Record is reset first and then filled field by field, so after a failure it may hold part of the
// values. Use it only when the result is true.
bool ReadInstallRecord(const std::string& InstallFolder, TInstallRecord& Record, std::string& Error) {
  Record = TInstallRecord();
  Error.clear();
  const std::string path = InstallRecordPath(InstallFolder);
  // Cleared so that an open which fails without setting errno does not report the reason of some
  // earlier call.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // The system's reason goes with the name: a missing record and a refused one differ.
    const int reason = errno;
    Error = reason ? fmt::format("The install record \"{}\" could not be read: {}.", path, std::strerror(reason))
                   : fmt::format("The install record \"{}\" could not be read.", path);
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const nlohmann::json json = nlohmann::json::parse(text.str());
    // Text members are read leniently: one that is missing or not a string becomes empty. An array
    // as root also gets through here, and then fails at "files".
    auto read_text = [&](const char* Key) {
      const auto it = json.find(Key);
      return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    Record.KeyName = read_text("KeyName");
    Record.DisplayName = read_text("DisplayName");
    Record.Publisher = read_text("Publisher");
    Record.InstallLocation = read_text("InstallLocation");
    Record.UninstallString = read_text("UninstallString");
    Record.QuietUninstallString = read_text("QuietUninstallString");
    Record.InstallDate = read_text("InstallDate");
    Record.DisplayVersion = read_text("DisplayVersion");
    Record.DisplayIcon = read_text("DisplayIcon");
    Record.Version = read_text("version");
    Record.Prefix = read_text("prefix");
    // An absent size stays unset, but one written as a string throws and makes the whole record
    // invalid.
    if (json.contains("EstimatedSize"))
      Record.EstimatedSize = json.at("EstimatedSize").get<int64_t>();
    for (const auto& file : json.at("files")) {
      TInstalledFile entry;
      // The path is required and throws when missing; digest and size fall back to empty and 0.
      entry.Path = file.at("path").get<std::string>();
      entry.Sha256 = file.value("sha256", "");
      entry.Size = file.value("size", int64_t{0});
      // A record that names a file outside its folder is not ours to follow.
      if (!IsSafeRelativePath(entry.Path))
        throw std::runtime_error("file path \"" + entry.Path + "\" is not a relative path");
      Record.Files.push_back(std::move(entry));
    }
  } catch (const std::exception& failure) {
    // JSON that does not parse or has fields of the wrong type: the error result names the file.
    Error = fmt::format("The install record \"{}\" is not valid: {}", path, failure.what());
    return false;
  }
  return true;
}

bool WriteInstallRecord(const std::string& InstallFolder, const TInstallRecord& Record, std::string& Error) {
  Error.clear();
  const std::string path = InstallRecordPath(InstallFolder);
  try {
    // The text is built inside the try as well, because the JSON library throws when it dumps a
    // string that is not valid UTF-8.
    WriteInstalledFile(path, InstallRecordText(Record));
  } catch (const std::exception& failure) {
    // The safe write fails (a full disk, no rights): the error result names the file.
    Error = fmt::format("Failed writing install record \"{}\": {}", path, failure.what());
    return false;
  }
  return true;
}

// On failure Sha256 is empty, but Size may already count the bytes read before it. An empty file
// is no failure: it gives size 0 and the digest of no bytes.
bool FileDigest(const std::string& File, std::string& Sha256, int64_t& Size) {
  Sha256.clear();
  Size = 0;
  std::ifstream in(File, std::ios::binary);
  if (!in)
    return false;
  // Owned by a smart pointer so that each return below frees the context.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
    return false;
  std::vector<char> buffer(1 << 20);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read usually comes up short and sets the fail flag although it delivered bytes, so
    // the count decides, not the stream's state.
    const std::streamsize count = in.gcount();
    if (count > 0) {
      EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(count));
      Size += count;
    }
  }
  // Reaching the end sets the eof and fail flags but not bad, so bad alone means a read error.
  if (in.bad())
    return false;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
    return false;
  static const char* hex = "0123456789abcdef";
  // The high half comes first, in lower case: byte 0xA7 appends "a7". The 32 bytes of SHA-256 make
  // 64 characters.
  for (unsigned int index = 0; index < length; ++index) {
    Sha256 += hex[digest[index] >> 4];
    Sha256 += hex[digest[index] & 15];
  }
  return true;
}

// The local date as eight digits, year first, which fit the buffer together with the closing zero.
static std::string TodayStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%Y%m%d", &local);
  return stamp;
}

// KeyName is set once the updater has been found, so it is filled even if the write at the end
// fails; after an earlier failure it is empty.
bool RegisterUninstall(const std::string& InstallFolder, const std::string& LaunchRelativePath,
                       const std::string& UpdaterRelativePath, const std::string& ProductCode,
                       const std::string& ProductName, const std::string& DisplayVersion,
                       const std::string& PackageVersion, const std::string& Architecture,
                       const std::vector<std::string>& Targets, std::string& KeyName, std::string& Warning) {
  KeyName.clear();
  Warning.clear();
  // Normalised before anything else, because ResolveInstallFile compares against this form and the
  // record stores it as both location and prefix.
  const std::string folder = NormalizeFolderPath(InstallFolder);
  if (folder.empty()) {
    Warning = "An install path is required for uninstall registration.";
    return false;
  }
  // Both uninstall commands start this file, so no record is written unless it lies in the folder
  // and exists.
  const std::string updater = ResolveInstallFile(folder, UpdaterRelativePath);
  std::error_code error;
  if (updater.empty() || !fs::is_regular_file(updater, error)) {
    Warning = "The installed Orvupdate executable was not found for uninstall registration.";
    return false;
  }
  const std::string icon = ResolveInstallFile(folder, LaunchRelativePath);
  const std::string version = FirstNonEmpty(DisplayVersion, PackageVersion);
  TInstallRecord record;
  record.KeyName = KeyName = UninstallKeyName(ProductCode, ProductName, Architecture);
  record.DisplayName = UninstallDisplayName(ProductName, version, Architecture);
  record.Publisher = kPublisherName;
  record.InstallLocation = folder;
  record.UninstallString = UninstallCommandLine(updater, /*Quiet=*/false);
  record.QuietUninstallString = UninstallCommandLine(updater, /*Quiet=*/true);
  record.InstallDate = TodayStamp();
  if (const int64_t size = EstimatedSizeKB(folder); size > 0)
    record.EstimatedSize = size;
  record.DisplayVersion = version;
  record.DisplayIcon = icon;
  record.Version = TrimBlanks(PackageVersion);
  record.Prefix = folder;
  std::set<std::string> listed;
  // Lists a file only if its path stays inside the folder, is not listed yet and can be read; any
  // other is passed over without failing the registration. The path is normalised first, so
  // "bin\app" and "bin/app" make one entry.
  auto add = [&](const std::string& Relative) {
    TInstalledFile file;
    file.Path = NormalizeRelativePath(Relative);
    const std::string path = ResolveInstallFile(folder, file.Path);
    if (path.empty() || listed.count(file.Path) || !FileDigest(path, file.Sha256, file.Size))
      return;
    listed.insert(file.Path);
    record.Files.push_back(std::move(file));
  };
  for (const std::string& target : Targets)
    add(target);
  // Files an earlier version installed stay listed while they are there, so that the
  // uninstall still removes them.
  TInstallRecord earlier;
  std::string ignored;
  // This must come before the write below, which replaces the earlier record. Its files are
  // digested again, so their entries hold what is on disk now. Without a readable record, as on a
  // first install, nothing is added.
  if (ReadInstallRecord(folder, earlier, ignored))
    for (const TInstalledFile& file : earlier.Files)
      add(file.Path);
  if (!WriteInstallRecord(folder, record, Warning))
    return false;
  return true;
}

bool RegisterUninstallFromManifest(const std::string& InstallFolder, const TOrvupdatePackageManifest& Manifest,
                                   std::string& KeyName, std::string& Warning) {
  // The targets keep the manifest's order and come ahead of files carried over from an earlier
  // record.
  std::vector<std::string> targets;
  for (const TOrvupdatePackageFile& file : Manifest.Files)
    targets.push_back(file.TargetPath);
  const std::string launch = FirstNonEmpty(Manifest.LaunchExecutable, Manifest.MainExecutable);
  return RegisterUninstall(InstallFolder, launch, Manifest.UpdaterExecutable, Manifest.ProductCode,
                           Manifest.ProductName, FirstNonEmpty(Manifest.DisplayVersion, Manifest.PackageVersion),
                           Manifest.PackageVersion, Manifest.Architecture, targets, KeyName, Warning);
}

bool RegisterSetupUninstall(const std::string& InstallFolder, const std::string& LaunchRelativePath,
                            const std::string& UpdaterRelativePath, bool Is64Bit, std::string& KeyName,
                            std::string& Warning) {
  std::vector<std::string> targets;
  // Blank paths are dropped here; one path given for both is listed once by RegisterUninstall.
  for (const std::string& path : {LaunchRelativePath, UpdaterRelativePath})
    if (!NormalizeRelativePath(path).empty())
      targets.push_back(NormalizeRelativePath(path));
  // With Is64Bit the key becomes "ORVSU-x64" and the display name "SQL Orv (64-bit)"; otherwise
  // they are "ORVSU-x86" and "SQL Orv".
  return RegisterUninstall(InstallFolder, LaunchRelativePath, UpdaterRelativePath, "ORVSU", "SQL Orv", "", "",
                           Is64Bit ? "x64" : "x86", targets, KeyName, Warning);
}

} // namespace orv::inst
