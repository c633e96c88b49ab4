#pragma once
// The update package manifest "orvupdate-package.json": what a package is, which executables
// matter, whether it may be applied in place, and which payload file goes where.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orv::inst {

/// The manifest every package carries at its root.
inline constexpr const char* kUpdateManifestName = "orvupdate-package.json";

enum class TOrvupdatePackageFileKind { opfkUnknown = 0, opfkApp = 1, opfkUpdater = 2, opfkSupport = 3 };

struct TOrvupdatePackageFile {
  std::string SourcePath;
  std::string TargetPath;
  TOrvupdatePackageFileKind Kind = TOrvupdatePackageFileKind::opfkUnknown;
  /// Empty when the manifest gives none; the apply then refuses the package.
  std::string Sha256;
  int64_t Size = 0;
  /// Whether "size" was present: 0 is a size too.
  bool SizeGiven = false;
};
using TOrvupdatePackageFileArray = std::vector<TOrvupdatePackageFile>;

struct TOrvupdatePackageManifest {
  int32_t FormatVersion = 0;
  std::string PackageId;
  std::string PackageType;
  std::string ProductCode;
  std::string ProductName;
  std::string PackageVersion;
  std::string DisplayVersion;
  std::string Architecture;
  std::string ReleaseChannel;
  std::string ReleaseDateUtc;
  std::string PayloadRoot = "payload";
  std::string MainExecutable;
  std::string UpdaterExecutable = "orvupdate";
  std::string LaunchExecutable;
  std::string DefaultInstallSubdir = "SQL Larch";
  bool AllowInPlaceUpdate = true;
  std::string UpdateBlockMessage;
  TOrvupdatePackageFileArray Files;
  std::string ValidationError;
};

/// One JSON value as the manifest reader sees it; numbers keep their text as written.
struct TJsonValue {
  enum class TKind { jkNull, jkBoolean, jkNumber, jkString, jkObject, jkArray };
  TKind Kind = TKind::jkNull;
  /// A string's value, a number's text, "true" or "false".
  std::string Text;
  /// An array's elements; an object's member values, each beside its key in Keys (two
  /// vectors, as a pair holding this still incomplete type does not compile everywhere).
  std::vector<TJsonValue> Items;
  std::vector<std::string> Keys;
  /// The member of that exact key (the last one when repeated); nullptr when absent.
  const TJsonValue* Find(const std::string& Key) const;
};

/// The value tree of Text; nullopt when Text is not valid JSON.
std::optional<TJsonValue> ParseJsonText(const std::string& Text);

void InitPackageManifest(TOrvupdatePackageManifest& Manifest);
/// False when Path, made absolute, names neither a folder holding the manifest nor an
/// existing file called "orvupdate-package.json" or ending in ".json".
bool LocatePackageManifest(const std::string& Path, std::string& PackageRoot, std::string& ManifestPath);
/// Locate, read and parse; on false the manifest's ValidationError says why (a "files" key
/// that is not an array included).
bool ResolvePackageManifest(const std::string& Path, std::string& PackageRoot, std::string& ManifestPath,
                            TOrvupdatePackageManifest& Manifest);
bool ParsePackageManifest(const std::string& JsonText, TOrvupdatePackageManifest& Manifest);
bool ValidatePackageManifest(TOrvupdatePackageManifest& Manifest);
/// Whether Text holds a character that would end a line or start a terminal sequence where it
/// is shown (a control character but the tab, a Unicode line separator).
bool HoldsControlCharacter(const std::string& Text);
/// The relative-path rule: "\" reads as "/"; no drive or share prefix, no leading "/", no
/// empty, "." or ".." piece.
bool IsSafeRelativePath(const std::string& Text);
/// A manifest path as a path of this system ("\" read as "/").
std::string ManifestPathText(const std::string& Text);

bool TryReadJsonString(const TJsonValue& Object, const std::string& Key, std::string& Value);
bool TryReadJsonInteger(const TJsonValue& Object, const std::string& Key, int32_t& Value);
bool TryReadJsonInt64(const TJsonValue& Object, const std::string& Key, int64_t& Value);
bool TryReadJsonBoolean(const TJsonValue& Object, const std::string& Key, bool& Value);
TOrvupdatePackageFileKind ParsePackageFileKind(const std::string& Text);

/// The leading number of Text as the platform's integer conversion reads it, its success
/// ignored: blanks, a sign, then decimal digits or hexadecimal after "$" or "0x"; 0 without
/// digits.
int64_t LeadingInteger(const std::string& Text);
/// The whole of Text as such a number; nullopt when anything does not fit or it overflows
/// 32 bits.
std::optional<int64_t> StrictInteger32(const std::string& Text);

std::string DescribePackageManifest(const TOrvupdatePackageManifest& Manifest);
/// "x64", letter case ignored, not trimmed.
bool IsX64Package(const TOrvupdatePackageManifest& Manifest);

} // namespace orv::inst
