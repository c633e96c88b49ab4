#pragma once
// TUpdateClient: the version check against the web service, the reading of its reply, and the
// download, check and extraction of an in-place update package for the updater.

#include "app/web/web_access.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orv {

struct TUpdatePackageArtifact {
  std::string Architecture;
  std::string Filename;
  std::string FileHash;
  int64_t FileSize = 0;
  std::string DownloadUrl;
  bool IsAvailable() const;
  /// An empty artefact of the architecture Key.
  static TUpdatePackageArtifact For(std::string Key) {
    TUpdatePackageArtifact artifact;
    artifact.Architecture = std::move(Key);
    return artifact;
  }
};

struct TVersionCheckState {
  std::string CurrentVersion;
  std::string LatestVersion;
  std::string AvailableVersion;
  bool UpdateAvailable = false;
  std::string ProductCode;
  std::string DownloadUrl;
  bool AllowInPlaceUpdate = false;
  std::string UpdateBlockMessage;
  TUpdatePackageArtifact PackageX86 = TUpdatePackageArtifact::For("x86");
  TUpdatePackageArtifact PackageX64 = TUpdatePackageArtifact::For("x64");
  void Clear() { *this = TVersionCheckState(); }
};

/// The response of one check: (kind, success, the service's or the failure's text).
using TRapidProc = std::function<void(TWebActionType Action, bool Success, const std::string& Text)>;

class TUpdateClient {
public:
  TUpdateClient(TMainThreadQueue& Queue, std::string VersionForWeb,
                TWebConfig Config = WebConfig());

  /// Starts a check; Response gets the outcome on the main thread.
  void CheckForVersion(TRapidProc Response);
  /// The time of the next automatic check (a TDateTime); now while none is set.
  double GetNextWebVersionCheck() const;
  void SetNextWebVersionCheck(double Value) { FNextVersionCheck = Value; }

  bool TryGetInPlaceUpdateArtifact(TUpdatePackageArtifact& AArtifact,
                                   std::string& AReasonText) const;
  /// Downloads the package of this architecture into a fresh folder (mode 0700) under
  /// $XDG_RUNTIME_DIR or $TMPDIR, checks its SHA-256, which must be published, extracts it
  /// below "<folder>/package" and checks the manifest. False with AErrorText; nothing is ever
  /// written outside the staging folder.
  bool TryStageInPlaceUpdatePackage(std::filesystem::path& APackageRoot, std::string& AErrorText);

  void ReadVersionState(const nlohmann::ordered_json& Reply);
  const TVersionCheckState& LastVersionState() const { return FLastVersionState; }
  int LastWebStatus() const { return FLastWebStatus; }
  const std::string& LastWebStatusText() const { return FLastWebStatusText; }
  static std::string GetArchitectureKey() { return "x64"; }

  /// The folder staging starts from; tests point it elsewhere.
  std::filesystem::path StagingParent;

private:
  TWebConfig FConfig;
  std::unique_ptr<TWebAccess2> FWebAccess;
  std::string FVersionForWeb;
  TRapidProc FRapidProc;
  TVersionCheckState FLastVersionState;
  int FLastWebStatus = 0;
  std::string FLastWebStatusText;
  double FNextVersionCheck = 0;
};

std::string NormalizeDownloadUrl(const std::string& Url);
/// The whole number in Text (trimmed); 0 when empty or not a whole number.
int64_t ParseInt64(const std::string& Text);
/// The text before a first "<a>" (letter case ignored), trimmed.
std::string TrimAtLink(const std::string& Text);

/// What the "Update Now" action shows after a check: visible, its hint, and the toast text.
struct TUpdateActionState {
  bool Visible = false;
  std::string Hint;
  /// Empty when nothing is to be shown.
  std::string Toast;
};
TUpdateActionState RefreshUpdateAction(const TUpdateClient* Client, bool ShowToast,
                                       const std::string& Message, bool OnlyIfAvailable);

/// What StartUpdater takes from the running program; tests give their own.
struct TUpdaterStartOptions {
  /// The folder of the running program; empty: the folder of /proc/self/exe.
  std::filesystem::path ProgramFolder;
  /// The process the updater waits for; 0: this one.
  uint32_t ParentPid = 0;
  /// Where the state folder is found ($XDG_STATE_HOME, $HOME) and the elevation command
  /// ($ORV_ELEVATION_COMMAND, else pkexec on $PATH); unset: the process environment.
  std::function<std::optional<std::string>(const std::string&)> Env;
  /// Whether this user may write the program folder; unset: its write permission.
  std::function<bool(const std::string& Folder)> CanWrite;
};

/// The environment variable through which the updater hands the program it starts again the
/// reason an update did not go ahead, to be shown as the window starts.
std::string UpdateMessageVariable();

/// The text shown when the program folder cannot be written and nothing can ask for the
/// rights to write it.
inline constexpr const char* kUpdateNeedsElevation =
    "SQL Larch needs permission to update files in this install folder, and no authentication prompt "
    "(pkexec) is installed to ask for it. Install the update with setup instead.";

/// Starts "<program folder>/orvupdate" in its own session with /update /caller=larch, the
/// package, the program folder, a log file in the private state folder
/// ("$XDG_STATE_HOME/SQL Larch/Logs", mode 0700), a session, /parentpid, /quiet and /restart,
/// each as one argument. False with ErrorText when it is not installed or cannot start, or
/// when the folder is not writable and no elevation command is found: the program then stays
/// open rather than close for an update that cannot be applied.
bool StartUpdater(const std::filesystem::path& PackageRoot, std::string& ErrorText,
                  const TUpdaterStartOptions& Options = {});
/// The log folder of the updater runs that the main program starts; empty when neither
/// $XDG_STATE_HOME nor $HOME is known.
std::string UpdaterLogFolder(const std::function<std::optional<std::string>(const std::string&)>& Env);

} // namespace orv
