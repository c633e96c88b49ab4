#pragma once
// The installer's plain rules: the program folders (base folder, the "orv" product folder, the
// default), the legacy layout of earlier releases, the setup file's version and companion
// archive, the private staging folder, the payloads carried at the end of orvsetup, and the
// command-line grammar.

#include "platform/environment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::installer {

/// The product sub-folder of a base folder; compared exactly.
inline constexpr const char* kProductFolderName = "orv";
inline constexpr const char* kProductCodeLower = "orvsu";
inline constexpr const char* kArchitectureText = "x64";
/// The main executable of a package install.
inline constexpr const char* kMainExecutableName = "orvmain";
/// The main executables of earlier releases, which sat straight in the base folder.
inline constexpr const char* kLegacyAppName = "SQLORV7.exe";
inline constexpr const char* kLegacyApp64Name = "SQLORV7_64.exe";

/// Trimmed, one trailing "/" removed, made absolute and lexically normal, again without a
/// trailing "/". Empty stays empty.
std::string NormalizeFolder(const std::string& Folder);
/// The folder normalised, its parent when its last component is "orv"; the default program
/// folder when that leaves nothing. Never empty.
std::string BaseInstallFolder(const std::string& Folder, const platform::TEnvironment& Env, bool AsRoot);
/// The base folder + "/orv" (unchanged when it already ends so).
std::string ProductInstallFolder(const std::string& Folder, const platform::TEnvironment& Env, bool AsRoot);
/// $HOME/.local/opt for a user, /opt for root.
std::string DefaultProgramFolder(const platform::TEnvironment& Env, bool AsRoot);
/// The preferred folder when it exists, else the other when it exists, else the preferred when
/// not empty, else the other; each trimmed and without one trailing "/".
std::string FirstExistingFolder(const std::string& Preferred, const std::string& Other);
/// The file name without folder and extension, with at most one edition suffix cut off.
std::string ExecutableBaseName(const std::string& FileName);
/// Adds Name (untrimmed) when it is not blank and not in List (ASCII case ignored).
void AddUniqueName(const std::string& Name, std::vector<std::string>& List);
/// Every legacy file name of the two executables: base names sorted (case ignored, no
/// duplicates), each followed by the 10 edition patterns.
std::vector<std::string> BuildLegacyExecutableNames(const std::string& Exe32, const std::string& Exe64);
bool IsKeptSupportFile(const std::string& BareName);
const std::vector<std::string>& LegacySupportFiles();

/// The first "-" piece of the setup file's name (extension dropped) that is four integers
/// joined by ".".
bool ParseSetupVersion(const std::string& SetupPath, std::string& Version);
/// False for names holding "-ro-" or "-beta-" (case ignored).
bool IsStableUpdateZipName(const std::string& Path);
/// "orvsu-<version>-x64-update.zip" beside the setup file when its version is known and the
/// file exists; else the newest stable "orvsu*-x64-update.zip" there (first listed on a tie);
/// empty when none.
std::string FindCompanionUpdateZip(const std::string& SetupPath);

/// "setup-" + local time "yyyymmdd-hhnnss".
std::string NewSetupSessionId();
/// A new private folder (0700) "orvsetup-<session>-XXXXXX" under $XDG_RUNTIME_DIR, else
/// $TMPDIR, else /tmp. Empty with Error when it cannot be made.
std::string MakeStagingFolder(const std::string& SessionId, const platform::TEnvironment& Env, std::string& Error);
/// The installer's log: the servicing log root + "/SQL Larch/Logs/setup-install.log".
std::string SetupLogPath(const std::string& OwnExecutable, const platform::TEnvironment& Env, bool AsRoot);

/// What orvsetup carries at its end: the package archive, then orvupdate, then a trailer with
/// both sizes and SHA-256 digests.
struct TSetupPayloads {
  uint64_t PackageOffset = 0;
  uint64_t PackageSize = 0;
  std::string PackageSha256;
  uint64_t UpdaterOffset = 0;
  uint64_t UpdaterSize = 0;
  std::string UpdaterSha256;
};
/// The trailer's fixed size and its magic text.
inline constexpr size_t kPayloadTrailerSize = 16 + 8 + 8 + 32 + 32;
inline constexpr const char* kPayloadMagic = "ORVSETUP-PAYLD01";
/// The trailer of File; false with Error when it has none or its sizes do not fit the file.
bool ReadSetupPayloads(const std::string& File, TSetupPayloads& Payloads, std::string& Error);
/// The trailer for two payloads of these contents (what the build appends).
std::string ComposePayloadTrailer(const std::string& Package, const std::string& Updater);
/// Copies Size bytes at Offset of File to Target (mode 0600, or 0700 when Executable), checking
/// their SHA-256 against Sha256 before the target gets its name. False with Error otherwise.
bool SavePayloadToFile(const std::string& File, uint64_t Offset, uint64_t Size, const std::string& Sha256,
                       const std::string& Target, bool Executable, std::string& Error);

/// One console action of the command line.
struct TSetupAction {
  enum class TKind { sakUninstall, sakSilentInstall };
  TKind Kind;
  /// The package path in force for a silent install.
  std::string PackagePath;
};
/// The console actions of Arguments (the program not among them) in order; "-" is read as "/"
/// for the switches. Empty: the wizard runs.
std::vector<TSetupAction> ParseSetupCommandLine(const std::vector<std::string>& Arguments);

/// Whether the command line asks for the usage (--help, -h, -?, /?, /H).
bool IsSetupHelpRequest(const std::vector<std::string>& Arguments);
/// Whether the command line asks for the version (--version, /version).
bool IsSetupVersionRequest(const std::vector<std::string>& Arguments);
/// The first argument that is no switch of the installer's (nor the value after "/P"), or
/// empty: a command line with one is refused with the usage, never taken for the wizard.
std::string UnknownSetupArgument(const std::vector<std::string>& Arguments);
/// The console usage of orvsetup, with where an install goes.
std::string SetupUsageText();

} // namespace orv::installer
