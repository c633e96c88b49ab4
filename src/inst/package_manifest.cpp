/*
 * Turns a package folder or manifest file into a filled and checked manifest.
 * ResolvePackageManifest finds the file and reads its bytes, ParsePackageManifest builds a tree of
 * JSON values and copies the known fields out of it, and ValidatePackageManifest decides whether
 * the result is accepted. The field readers are lenient about missing or oddly typed values, so
 * required fields are enforced in the validation. The first problem found ends the work, with
 * false returned and the reason in ValidationError.
 */
#include "inst/package_manifest.h"

#include "core/diagnostics.h"
#include "core/visible_text.h"
#include "inst/inst_text.h"
#include "inst/inst_process.h"
#include "inst/install_record.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace orv::inst {

namespace fs = std::filesystem;

// The loop runs to the end instead of stopping at a match, so the last of several equal keys wins:
// {"a":1,"a":2} gives 2. An array has no keys and finds nothing. The pointer leads into Items and
// is good only while this value lives unchanged.
const TJsonValue* TJsonValue::Find(const std::string& Key) const {
  const TJsonValue* found = nullptr;
  for (size_t i = 0; i < Keys.size() && i < Items.size(); ++i)
    if (Keys[i] == Key)
      found = &Items[i];
  return found;
}

namespace {

/// Builds the value tree from the SAX events, so that each number keeps the text it was
/// written with (1.5 stays "1.5", a long integer keeps every digit).
class TTreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
  TJsonValue Root;

  bool null() override { return Add(TJsonValue{}); }
  bool boolean(bool Value) override { return Add(Scalar(TJsonValue::TKind::jkBoolean, Value ? "true" : "false")); }
  // JSON allows no leading zeros or plus sign, so printing the parsed integer gives back the
  // digits that were written.
  bool number_integer(number_integer_t Value) override {
    return Add(Scalar(TJsonValue::TKind::jkNumber, std::to_string(Value)));
  }
  bool number_unsigned(number_unsigned_t Value) override {
    return Add(Scalar(TJsonValue::TKind::jkNumber, std::to_string(Value)));
  }
  // The parser also reports integers too long for 64 bits here, with their source text; keeping
  // that text instead of the rounded number saves the digits.
  bool number_float(number_float_t, const string_t& Text) override {
    return Add(Scalar(TJsonValue::TKind::jkNumber, Text));
  }
  bool string(string_t& Value) override { return Add(Scalar(TJsonValue::TKind::jkString, Value)); }
  // JSON text has no binary values, so this event is answered by stopping the parse.
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return Open(TJsonValue::TKind::jkObject); }
  // The name waits in the slot of the innermost open object until Add receives the value that
  // belongs to it.
  bool key(string_t& Value) override {
    FKeys.back() = Value;
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(TJsonValue::TKind::jkArray); }
  bool end_array() override { return Close(); }
  // Returning false makes sax_parse itself report failure, which ParseJsonText turns into an empty
  // result.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

private:
  static TJsonValue Scalar(TJsonValue::TKind Kind, std::string Text) {
    TJsonValue value;
    value.Kind = Kind;
    value.Text = std::move(Text);
    return value;
  }
  // Puts a finished value where it belongs: into the innermost open container, or into Root when
  // none is open. Keys and Items of an object grow together here, and Find relies on the two
  // matching by index.
  bool Add(TJsonValue Value) {
    if (FOpen.empty()) {
      Root = std::move(Value);
      return true;
    }
    TJsonValue& parent = FOpen.back();
    if (parent.Kind == TJsonValue::TKind::jkObject)
      parent.Keys.push_back(FKeys.back());
    parent.Items.push_back(std::move(Value));
    return true;
  }
  // An array gets a key slot too, though it never uses it, so that FOpen and FKeys stay equally
  // long. In {"files":[1]} the array's own slot is dropped at its end and "files" is on top again
  // when the array is added to the object.
  bool Open(TJsonValue::TKind Kind) {
    TJsonValue value;
    value.Kind = Kind;
    FOpen.push_back(std::move(value));
    FKeys.emplace_back();
    return true;
  }
  // The container is taken off both stacks before it is added; otherwise Add would see it as its
  // own parent.
  bool Close() {
    TJsonValue done = std::move(FOpen.back());
    FOpen.pop_back();
    FKeys.pop_back();
    return Add(std::move(done));
  }

  // Containers begun but not yet ended, outermost first, with one entry in FKeys for each.
  std::vector<TJsonValue> FOpen;
  std::vector<std::string> FKeys;
};

/// A value's text as the manifest reader takes it: objects and arrays read as empty.
std::string ValueText(const TJsonValue& Value) {
  switch (Value.Kind) {
  case TJsonValue::TKind::jkNull:
    return "null";
  case TJsonValue::TKind::jkObject:
  case TJsonValue::TKind::jkArray:
    return {};
  case TJsonValue::TKind::jkBoolean:
  case TJsonValue::TKind::jkNumber:
  case TJsonValue::TKind::jkString:
    break;
  }
  return Value.Text;
}

// -1 marks a character that is no digit. Letters give 10 to 15 whatever the base, so a decimal
// reader must also refuse values not below its base.
int HexDigit(char C) {
  if (C >= '0' && C <= '9')
    return C - '0';
  if (C >= 'a' && C <= 'f')
    return C - 'a' + 10;
  if (C >= 'A' && C <= 'F')
    return C - 'A' + 10;
  return -1;
}

/// Reads a number from Text at Pos; Digits counts the digits taken, Overflow tells of a value
/// past 64 bits (the value then stays at its limit).
int64_t ReadNumber(const std::string& Text, size_t& Pos, int& Digits, bool& Overflow) {
  Digits = 0;
  Overflow = false;
  // Only blanks before the sign are skipped. Accepted are an optional sign and then decimal
  // digits, or hexadecimal ones after "$" or "0x": "$1F" and "0x1F" both give 31.
  while (Pos < Text.size() && (Text[Pos] == ' ' || Text[Pos] == '\t'))
    ++Pos;
  bool negative = false;
  if (Pos < Text.size() && (Text[Pos] == '-' || Text[Pos] == '+')) {
    negative = Text[Pos] == '-';
    ++Pos;
  }
  int base = 10;
  if (Pos < Text.size() && Text[Pos] == '$') {
    base = 16;
    ++Pos;
  } else if (Pos + 1 < Text.size() && Text[Pos] == '0' && (Text[Pos + 1] == 'x' || Text[Pos + 1] == 'X')) {
    base = 16;
    Pos += 2;
  }
  uint64_t value = 0;
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  while (Pos < Text.size()) {
    const int digit = HexDigit(Text[Pos]);
    if (digit < 0 || digit >= base)
      break;
    if (!Overflow) {
      // Tests before multiplying, so the arithmetic cannot wrap. In base 10 the value
      // 922337203685477580 may still take the digit 7, which reaches the 64-bit limit exactly, but
      // 8 sets Overflow.
      if (value > (limit - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base)) {
        Overflow = true;
        value = limit;
      } else {
        value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
      }
    }
    // Digits past the limit are still consumed, so Pos ends after the whole number and the caller
    // can tell what follows it.
    ++Digits;
    ++Pos;
  }
  // The value is at most the positive limit, so negating it cannot overflow; the lowest result is
  // -9223372036854775807.
  const auto signed_value = static_cast<int64_t>(value);
  return negative ? -signed_value : signed_value;
}

// The character before the colon is not looked at, so any name with a colon in second place
// counts.
bool HasDrivePrefix(const std::string& Text) { return Text.size() >= 2 && Text[1] == ':'; }

} // namespace

std::optional<TJsonValue> ParseJsonText(const std::string& Text) {
  TTreeBuilder builder;
  bool ok = false;
  try {
    // Strict makes text after the first complete value an error, so Root is set once.
    ok = nlohmann::json::sax_parse(Text, &builder, nlohmann::json::input_format_t::json, /*strict=*/true);
  } catch (const nlohmann::json::exception&) {
    // The parser's own error on text that is no JSON: the empty answer is the error result
    // the callers report with the file's name, and the parser's reason is recorded.
    AddCaughtDiagnostic("install", "A JSON text could not be parsed");
    ok = false;
  }
  if (!ok)
    return std::nullopt;
  return std::move(builder.Root);
}

// What follows the number is ignored: "12abc" gives 12 and "1.5" gives 1. Text without a leading
// number gives 0, and a number too large stops at the 64-bit limit.
int64_t LeadingInteger(const std::string& Text) {
  size_t pos = 0;
  int digits = 0;
  bool overflow = false;
  const int64_t value = ReadNumber(Text, pos, digits, overflow);
  return digits == 0 ? 0 : value;
}

// Unlike LeadingInteger, the number must reach the end of the text: " 12" passes, "12 " does not.
// "0xFFFFFFFF" is 4294967295 and falls to the range test rather than becoming -1.
std::optional<int64_t> StrictInteger32(const std::string& Text) {
  size_t pos = 0;
  int digits = 0;
  bool overflow = false;
  const int64_t value = ReadNumber(Text, pos, digits, overflow);
  if (digits == 0 || overflow || pos != Text.size())
    return std::nullopt;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return value;
}

void InitPackageManifest(TOrvupdatePackageManifest& Manifest) { Manifest = TOrvupdatePackageManifest(); }

// False means only that the key is absent. An object or array under the key gives true with an
// empty text.
bool TryReadJsonString(const TJsonValue& Object, const std::string& Key, std::string& Value) {
  Value.clear();
  const TJsonValue* found = Object.Find(Key);
  if (!found)
    return false;
  Value = ValueText(*found);
  return true;
}

bool TryReadJsonInteger(const TJsonValue& Object, const std::string& Key, int32_t& Value) {
  int64_t wide = 0;
  const bool found = TryReadJsonInt64(Object, Key, wide);
  // Clamped rather than cut down, so 3000000000 becomes 2147483647 and not a negative number.
  Value = static_cast<int32_t>(std::clamp<int64_t>(wide, std::numeric_limits<int32_t>::min(),
                                                   std::numeric_limits<int32_t>::max()));
  return found;
}

// A value that is present but holds no number gives 0 with true, so the result tells of presence,
// not of a usable number.
bool TryReadJsonInt64(const TJsonValue& Object, const std::string& Key, int64_t& Value) {
  Value = 0;
  std::string text;
  if (!TryReadJsonString(Object, Key, text))
    return false;
  Value = LeadingInteger(text);
  return true;
}

// Value is false whenever the result is false, so a default the caller had set does not survive.
// The words are also taken as strings in any letter case; a number such as 1 is refused.
bool TryReadJsonBoolean(const TJsonValue& Object, const std::string& Key, bool& Value) {
  Value = false;
  const TJsonValue* found = Object.Find(Key);
  if (!found)
    return false;
  if (found->Kind == TJsonValue::TKind::jkBoolean) {
    Value = found->Text == "true";
    return true;
  }
  const std::string text = LowerAscii(TrimBlanks(ValueText(*found)));
  if (text == "true")
    Value = true;
  else if (text != "false")
    return false;
  return true;
}

// Letter case does not matter, but blanks do: " app" is unknown.
TOrvupdatePackageFileKind ParsePackageFileKind(const std::string& Text) {
  const std::string kind = LowerAscii(Text);
  if (kind == "app")
    return TOrvupdatePackageFileKind::opfkApp;
  if (kind == "updater")
    return TOrvupdatePackageFileKind::opfkUpdater;
  if (kind == "support")
    return TOrvupdatePackageFileKind::opfkSupport;
  return TOrvupdatePackageFileKind::opfkUnknown;
}

std::string ManifestPathText(const std::string& Text) { return ForwardSlashes(TrimBlanks(Text)); }

// Judges the text alone, so the file need not exist. "bin\app" passes as two pieces; "a//b", "a/",
// "./a" and "a/../b" are refused, the last even though it would stay inside. ReadInstallRecord
// applies the same rule to recorded paths.
bool IsSafeRelativePath(const std::string& Text) {
  const std::string path = ManifestPathText(Text);
  if (path.empty() || HasDrivePrefix(path) || path[0] == '/')
    return false;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    const std::string piece = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (piece.empty() || piece == "." || piece == "..")
      return false;
    if (slash == std::string::npos)
      return true;
    // After a closing slash this equals the length, which substr accepts; the empty piece is then
    // refused.
    start = slash + 1;
  }
}

// Takes the package folder or the manifest file itself; for "/pkg/my.json" the root is "/pkg".
bool LocatePackageManifest(const std::string& Path, std::string& PackageRoot, std::string& ManifestPath) {
  PackageRoot.clear();
  ManifestPath.clear();
  if (TrimBlanks(Path).empty())
    return false;
  const std::string absolute = AbsolutePath(Path);
  std::error_code error;
  if (fs::is_directory(absolute, error)) {
    PackageRoot = WithoutTrailingSlash(absolute);
    ManifestPath = (fs::path(PackageRoot) / kUpdateManifestName).string();
    // Both paths are already set here, so they are filled even when the folder holds no manifest.
    return fs::is_regular_file(ManifestPath, error);
  }
  if (!fs::is_regular_file(absolute, error))
    return false;
  const fs::path file(absolute);
  // A file must have the manifest's name, in any letter case, or the extension ".json"; a package
  // archive is turned away here.
  if (!SameTextAscii(file.filename().string(), kUpdateManifestName) &&
      !SameTextAscii(file.extension().string(), ".json"))
    return false;
  ManifestPath = absolute;
  PackageRoot = WithoutTrailingSlash(file.parent_path().string());
  return true;
}

bool ResolvePackageManifest(const std::string& Path, std::string& PackageRoot, std::string& ManifestPath,
                            TOrvupdatePackageManifest& Manifest) {
  InitPackageManifest(Manifest);
  if (!LocatePackageManifest(Path, PackageRoot, ManifestPath)) {
    Manifest.ValidationError = fmt::format("Could not resolve package manifest from \"{}\".", Path);
    // The archive a package is published as is the likeliest wrong thing to be given.
    std::ifstream archive(AbsolutePath(Path), std::ios::binary);
    char magic[4] = {};
    // The length is given because the text is compared as four raw bytes; a file shorter than that
    // fails the read and gets no hint.
    if (!TrimBlanks(Path).empty() && archive.read(magic, 4) && std::string(magic, 4) == std::string("PK\x03\x04", 4))
      Manifest.ValidationError += " It is a ZIP archive: a package folder (the archive unpacked) is expected.";
    return false;
  }
  // Read with the C library so that the system's own reason (permission, I/O error) can be told.
  std::string text;
  int read_error = 0;
  errno = 0;
  if (std::FILE* in = std::fopen(ManifestPath.c_str(), "rb")) {
    char buffer[8192];
    std::size_t got = 0;
    // fread returns 0 at the end of the file as well as on an error, so ferror below has to tell
    // the two apart.
    while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
      text.append(buffer, got);
    // errno is saved before fclose, which may change it. EIO stands in when no reason was set, so
    // that a failure never looks like the 0 of success.
    if (std::ferror(in))
      read_error = errno ? errno : EIO;
    std::fclose(in);
  } else {
    read_error = errno ? errno : EIO;
  }
  if (read_error != 0) {
    Manifest.ValidationError = fmt::format("Package manifest \"{}\" could not be read: {}", ManifestPath,
                                           std::generic_category().message(read_error));
    return false;
  }
  if (ParsePackageManifest(text, Manifest))
    return true;
  // The file's name goes with the message, so that a bad package is found at once.
  Manifest.ValidationError += fmt::format(" (\"{}\")", ManifestPath);
  return false;
}

// Manifest is reset on entry, so nothing of an earlier parse remains.
bool ParsePackageManifest(const std::string& JsonText, TOrvupdatePackageManifest& Manifest) {
  InitPackageManifest(Manifest);
  std::string text = JsonText;
  // A UTF-8 byte order mark is not part of the JSON and is removed before parsing.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0)
    text.erase(0, 3);
  const std::optional<TJsonValue> root = ParseJsonText(text);
  if (!root) {
    Manifest.ValidationError = "Package manifest is not valid JSON.";
    return false;
  }
  if (root->Kind != TJsonValue::TKind::jkObject) {
    Manifest.ValidationError = "Package manifest root must be a JSON object.";
    return false;
  }
  TOrvupdatePackageManifest& m = Manifest;
  // The readers' results can be ignored: a missing field is left empty, 0 or false, and the
  // validation refuses the required ones. A manifest without "allow_inplace_update" therefore does
  // not allow it.
  TryReadJsonInteger(*root, "format_version", m.FormatVersion);
  TryReadJsonString(*root, "package_id", m.PackageId);
  TryReadJsonString(*root, "package_type", m.PackageType);
  TryReadJsonString(*root, "product_code", m.ProductCode);
  TryReadJsonString(*root, "product_name", m.ProductName);
  TryReadJsonString(*root, "package_version", m.PackageVersion);
  TryReadJsonString(*root, "display_version", m.DisplayVersion);
  TryReadJsonString(*root, "architecture", m.Architecture);
  TryReadJsonString(*root, "release_channel", m.ReleaseChannel);
  TryReadJsonString(*root, "release_date_utc", m.ReleaseDateUtc);
  TryReadJsonString(*root, "payload_root", m.PayloadRoot);
  TryReadJsonString(*root, "main_executable", m.MainExecutable);
  TryReadJsonString(*root, "updater_executable", m.UpdaterExecutable);
  TryReadJsonString(*root, "launch_executable", m.LaunchExecutable);
  TryReadJsonString(*root, "default_install_subdir", m.DefaultInstallSubdir);
  TryReadJsonBoolean(*root, "allow_inplace_update", m.AllowInPlaceUpdate);
  TryReadJsonString(*root, "update_block_message", m.UpdateBlockMessage);
  // A missing "files" passes here and is refused by the validation as an empty list.
  if (const TJsonValue* files = root->Find("files")) {
    if (files->Kind != TJsonValue::TKind::jkArray) {
      Manifest.ValidationError = "Manifest field \"files\" must be an array of file entries.";
      return false;
    }
    for (const TJsonValue& item : files->Items) {
      if (item.Kind != TJsonValue::TKind::jkObject)
        continue;
      TOrvupdatePackageFile file;
      TryReadJsonString(item, "source", file.SourcePath);
      TryReadJsonString(item, "target", file.TargetPath);
      std::string kind;
      TryReadJsonString(item, "kind", kind);
      file.Kind = ParsePackageFileKind(kind);
      TryReadJsonString(item, "sha256", file.Sha256);
      // Keeps a stated size of 0 apart from no size at all, since both leave Size at 0.
      file.SizeGiven = TryReadJsonInt64(item, "size", file.Size);
      m.Files.push_back(std::move(file));
    }
  }
  return ValidatePackageManifest(m);
}

// Tests by comparison: whatever VisibleText would rewrite counts, so a change to that function
// also changes which packages are accepted.
bool HoldsControlCharacter(const std::string& Text) { return VisibleText(Text) != Text; }

// Besides checking, this fills in a blank launch executable, so callers should use the manifest as
// it is afterwards.
bool ValidatePackageManifest(TOrvupdatePackageManifest& Manifest) {
  auto fail = [&](std::string Message) {
    Manifest.ValidationError = std::move(Message);
    return false;
  };
  // Covers a missing version, which reads as 0, and a negative one; any positive number is
  // accepted.
  if (Manifest.FormatVersion <= 0)
    return fail("Manifest field \"format_version\" is required.");
  if (TrimBlanks(Manifest.PackageId).empty())
    return fail("Manifest field \"package_id\" is required.");
  if (TrimBlanks(Manifest.PackageVersion).empty())
    return fail("Manifest field \"package_version\" is required.");
  if (TrimBlanks(Manifest.Architecture).empty())
    return fail("Manifest field \"architecture\" is required.");
  // What the package names reaches paths, the log and the terminal: a control character there
  // (a line break that would forge a log entry, a terminal sequence) refuses the package.
  for (const auto& [key, value] : {std::pair<const char*, const std::string*>{"package_id", &Manifest.PackageId},
                                   {"package_version", &Manifest.PackageVersion},
                                   {"display_version", &Manifest.DisplayVersion},
                                   {"architecture", &Manifest.Architecture},
                                   {"product_code", &Manifest.ProductCode},
                                   {"product_name", &Manifest.ProductName},
                                   {"payload_root", &Manifest.PayloadRoot},
                                   {"main_executable", &Manifest.MainExecutable},
                                   {"updater_executable", &Manifest.UpdaterExecutable},
                                   {"launch_executable", &Manifest.LaunchExecutable}})
    if (HoldsControlCharacter(*value))
      return fail(fmt::format("Manifest field \"{}\" holds a control character.", key));
  // An empty root is refused too, and so is ".", so the payload has to lie in a named subfolder.
  if (!IsSafeRelativePath(Manifest.PayloadRoot))
    return fail("Manifest field \"payload_root\" must be a relative path.");
  if (Manifest.Files.empty())
    return fail("Manifest field \"files\" must contain at least one file.");
  for (size_t index = 0; index < Manifest.Files.size(); ++index) {
    // Comes before the other path checks because a later message quotes the target, and that text
    // must not carry control characters into a log.
    if (HoldsControlCharacter(Manifest.Files[index].SourcePath) || HoldsControlCharacter(Manifest.Files[index].TargetPath))
      return fail(fmt::format("Manifest file entry {} holds a control character in its paths.", index + 1));
    if (!IsSafeRelativePath(Manifest.Files[index].SourcePath))
      return fail(fmt::format("Manifest file entry {} has an invalid source path.", index + 1));
    if (!IsSafeRelativePath(Manifest.Files[index].TargetPath))
      return fail(fmt::format("Manifest file entry {} has an invalid target path.", index + 1));
    // The install record is the updater's own: what it lists is what an uninstall removes and
    // an update checks. A payload that wrote it would decide both.
    const std::string target = ManifestPathText(Manifest.Files[index].TargetPath);
    // The second test is for a prefix: "orv-install.json.bak" is refused as well, while
    // "sub/orv-install.json" passes because the record lies directly in the install folder.
    if (target == kInstallRecordName || target.rfind(std::string(kInstallRecordName) + ".", 0) == 0)
      return fail(fmt::format("Manifest file entry {} targets \"{}\", the updater's own install record.", index + 1,
                              Manifest.Files[index].TargetPath));
  }
  // The executables are started and pointed at from outside the package (restart, desktop
  // entry, uninstall command): each one that is named must stay inside the install folder.
  for (const auto& [key, value] : {std::pair<const char*, const std::string*>{"main_executable", &Manifest.MainExecutable},
                                   {"updater_executable", &Manifest.UpdaterExecutable},
                                   {"launch_executable", &Manifest.LaunchExecutable}})
    if (!TrimBlanks(*value).empty() && !IsSafeRelativePath(TrimBlanks(*value)))
      return fail(fmt::format("Manifest field \"{}\" must be a relative path inside the install folder: \"{}\".", key,
                              *value));
  // Filled in after the executables were checked, so the copied main path has already passed the
  // same test. Both stay blank when neither was named.
  if (TrimBlanks(Manifest.LaunchExecutable).empty())
    Manifest.LaunchExecutable = Manifest.MainExecutable;
  Manifest.ValidationError.clear();
  return true;
}

// Lines end in CR and LF, with no line break after the last.
std::string DescribePackageManifest(const TOrvupdatePackageManifest& Manifest) {
  return fmt::format("Package Id: {}\r\nVersion: {}\r\nArchitecture: {}\r\nIn-Place Update: {}\r\nFiles: {}",
                     Manifest.PackageId, Manifest.PackageVersion, Manifest.Architecture,
                     Manifest.AllowInPlaceUpdate ? "True" : "False", Manifest.Files.size());
}

// Narrower than IsX64Architecture: letter case is ignored, but "win64" and surrounding blanks do
// not match.
bool IsX64Package(const TOrvupdatePackageManifest& Manifest) { return SameTextAscii(Manifest.Architecture, "x64"); }

} // namespace orv::inst
