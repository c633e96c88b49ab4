#include "app/web/update_client.h"

#include "core/text_compare.h"

#include "inst/update_archive.h"
#include "core/crypto.h"
#include "core/diagnostics.h"
#include "core/utility_text_formats.h"
#include "inst/inst_logging.h"
#include "inst/inst_process.h"
#include "inst/package_manifest.h"
#include "inst/updater_launch.h"
#include "platform/environment.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace orv {

static double NowAsDateTime() {
  using namespace std::chrono;
  const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
  return seconds / 86400.0 + 25569.0; // days from 1899-12-30
}

static std::string LocalStamp(const char* Format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, Format, &local);
  return text;
}

bool TUpdatePackageArtifact::IsAvailable() const {
  return !TrimmedText(Filename).empty() && !TrimmedText(DownloadUrl).empty();
}

std::string NormalizeDownloadUrl(const std::string& Url) {
  const std::string url = TrimmedText(Url);
  if (url.empty())
    return url;
  const std::string lower = LowerCaseAscii(url);
  if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0)
    return url;
  if (url.rfind("//", 0) == 0)
    return "https:" + url;
  return "https://" + url;
}

int64_t ParseInt64(const std::string& Text) {
  const std::string text = TrimmedText(Text);
  if (text.empty())
    return 0;
  try {
    size_t used = 0;
    const long long value = std::stoll(text, &used);
    return used == text.size() ? static_cast<int64_t>(value) : 0;
  } catch (const std::logic_error&) {
    // Not a whole number, or out of range (std::stoll's two errors): the size is only
    // informative, so it reads as unknown, and the reply's text is recorded.
    AddCaughtDiagnostic("updates", "A size in the update reply is not a whole number");
    return 0;
  }
}

std::string TrimAtLink(const std::string& Text) {
  const std::string text = TrimmedText(Text);
  const auto link = LowerCaseAscii(text).find("<a>");
  if (link == std::string::npos)
    return text;
  return TrimmedText(text.substr(0, link));
}

TUpdateClient::TUpdateClient(TMainThreadQueue& Queue, std::string VersionForWeb, TWebConfig Config)
    : FConfig(Config), FWebAccess(std::make_unique<TWebAccess2>(Queue, Config)),
      FVersionForWeb(std::move(VersionForWeb)) {}

void TUpdateClient::CheckForVersion(TRapidProc Response) {
  FRapidProc = std::move(Response);
  FWebAccess->OnRequestCompleted = [this](TNetCom&, const TLarchWebMsg& Msg,
                                          const nlohmann::ordered_json* Json) {
    FLastWebStatus = Msg.StatusCode;
    FLastWebStatusText = Msg.StatusText;
    std::string message;
    if (Json) {
      ReadVersionState(*Json);
      try {
        message = Utility::Helper::JsonReadText(*Json, "message");
      } catch (const std::exception&) {
        // A message that is no text, in a reply handled on the window's thread: it is not
        // shown, the check itself still answers, and the failure is recorded.
        AddCaughtDiagnostic("updates", "The update reply's message is not a text");
        message.clear();
      }
    }
    if (FRapidProc)
      FRapidProc(TWebActionType::watVerCheck, true, message);
  };
  FWebAccess->OnRequestError = [this](TNetCom&, const TLarchWebMsg& Msg,
                                      const nlohmann::ordered_json*) {
    FLastWebStatus = Msg.StatusCode;
    FLastWebStatusText = Msg.StatusText;
    if (FRapidProc)
      FRapidProc(TWebActionType::watVerCheck, false, Msg.StatusText);
  };
  try {
    FWebAccess->Prepare(FVersionForWeb);
    FWebAccess->SendRequestToLarch(TWebActionType::watVerCheck);
  } catch (const std::exception& error) {
    // The request cannot be made or sent: the caller's answer says why, as a failed check.
    if (FRapidProc)
      FRapidProc(TWebActionType::watVerCheck, false, error.what());
  }
}

double TUpdateClient::GetNextWebVersionCheck() const {
  return FNextVersionCheck == 0 ? NowAsDateTime() : FNextVersionCheck;
}

static std::string ReadText(const nlohmann::ordered_json& Reply, const std::string& Path) {
  return Utility::Helper::JsonReadText(Reply, Path);
}

static TUpdatePackageArtifact ReadArtifact(const nlohmann::ordered_json& Reply,
                                           const std::string& Path, const std::string& Key) {
  TUpdatePackageArtifact artifact;
  artifact.Architecture = Key;
  artifact.Filename = ReadText(Reply, Path + ".filename");
  artifact.FileHash = ReadText(Reply, Path + ".file_hash");
  // The size may come as a number or as text; either way it is only kept.
  std::string size_text;
  const nlohmann::ordered_json* node = &Reply;
  for (const char* part : {"version_state", "package_artifacts", Key.c_str(), "file_size"}) {
    if (!node->is_object() || !node->contains(part)) {
      node = nullptr;
      break;
    }
    node = &node->at(part);
  }
  if (node)
    size_text = node->is_string() ? node->get<std::string>() : node->dump();
  artifact.FileSize = ParseInt64(size_text);
  artifact.DownloadUrl = NormalizeDownloadUrl(ReadText(Reply, Path + ".download_url"));
  return artifact;
}

void TUpdateClient::ReadVersionState(const nlohmann::ordered_json& Reply) {
  FLastVersionState.Clear();
  if (!Utility::Helper::JsonPathExists(Reply, "version_state"))
    return;
  try {
    auto& state = FLastVersionState;
    state.CurrentVersion = ReadText(Reply, "version_state.current_version");
    state.LatestVersion = ReadText(Reply, "version_state.latest_version");
    state.AvailableVersion = ReadText(Reply, "version_state.available_version");
    state.UpdateAvailable = Utility::Helper::JsonReadBool(Reply, "version_state.update_available");
    state.ProductCode = ReadText(Reply, "version_state.product_code");
    state.DownloadUrl = NormalizeDownloadUrl(ReadText(Reply, "version_state.download_url"));
    state.AllowInPlaceUpdate =
        Utility::Helper::JsonReadBool(Reply, "version_state.allow_inplace_update");
    state.UpdateBlockMessage = ReadText(Reply, "version_state.update_block_message");
    if (Utility::Helper::JsonPathExists(Reply, "version_state.package_artifacts.x86"))
      state.PackageX86 = ReadArtifact(Reply, "version_state.package_artifacts.x86", "x86");
    if (Utility::Helper::JsonPathExists(Reply, "version_state.package_artifacts.x64"))
      state.PackageX64 = ReadArtifact(Reply, "version_state.package_artifacts.x64", "x64");
  } catch (const std::exception&) {
    // A reply whose fields have the wrong types offers nothing: no update is shown from it,
    // and why is recorded.
    AddCaughtDiagnostic("updates", "The update reply's version state could not be read");
    FLastVersionState.Clear();
  }
}

bool TUpdateClient::TryGetInPlaceUpdateArtifact(TUpdatePackageArtifact& AArtifact,
                                                std::string& AReasonText) const {
  const std::string key = GetArchitectureKey();
  AArtifact = TUpdatePackageArtifact::For(key);
  AReasonText.clear();
  const auto& state = FLastVersionState;
  if (!state.UpdateAvailable) {
    AReasonText = "SQL Larch is already on the latest available release.";
    return false;
  }
  if (state.AllowInPlaceUpdate) {
    AArtifact = LowerCaseAscii(key) == "x64" ? state.PackageX64 : state.PackageX86;
    if (AArtifact.IsAvailable())
      return true;
    AReasonText = fmt::format(
        "The website did not publish a compatible {} update package for this release.", key);
    return false;
  }
  AReasonText = TrimmedText(state.UpdateBlockMessage);
  if (AReasonText.empty())
    AReasonText = "This release must be installed using setup rather than an in-place update.";
  return false;
}

/// The folder staging starts from: $XDG_RUNTIME_DIR, else $TMPDIR, else /tmp.
static std::filesystem::path DefaultStagingParent() {
  for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* value = std::getenv(name);
    if (value && *value)
      return value;
  }
  return "/tmp";
}

/// The artefact's file name without any folder part; empty when nothing usable is left.
static std::string PlainFileName(const std::string& Name) {
  std::string name = Name;
  const auto slash = name.find_last_of("/\\");
  if (slash != std::string::npos)
    name = name.substr(slash + 1);
  if (name == "." || name == "..")
    return {};
  return name;
}

bool TUpdateClient::TryStageInPlaceUpdatePackage(std::filesystem::path& APackageRoot,
                                                 std::string& AErrorText) {
  APackageRoot.clear();
  AErrorText.clear();
  TUpdatePackageArtifact artifact;
  if (!TryGetInPlaceUpdateArtifact(artifact, AErrorText))
    return false;
  const std::string file_name = PlainFileName(TrimmedText(artifact.Filename));
  if (file_name.empty()) {
    AErrorText = "The update package has no usable file name.";
    return false;
  }
  // A package without a published hash cannot be told from a substituted one.
  if (TrimmedText(artifact.FileHash).empty()) {
    AErrorText = "The update package has no published SHA-256 hash and cannot be verified.";
    return false;
  }
  if (LowerCaseAscii(TrimmedText(artifact.DownloadUrl)).rfind("https://", 0) != 0) {
    AErrorText = "The update package is not offered over HTTPS and cannot be downloaded.";
    return false;
  }
  const std::filesystem::path parent = StagingParent.empty() ? DefaultStagingParent() : StagingParent;
  const std::string stem = std::filesystem::path(file_name).stem().string();
  std::string pattern = (parent / fmt::format("SQLLarch-Update-{}-{}-XXXXXX", stem,
                                              LocalStamp("%Y%m%d-%H%M%S")))
                            .string();
  if (!::mkdtemp(pattern.data())) {
    AErrorText = "The update staging folder could not be created under \"" + parent.string() + "\".";
    return false;
  }
  const std::filesystem::path staging = pattern;
  // A package that is not staged to its end leaves nothing: no part-download, no half package.
  struct TDropUnlessKept {
    std::filesystem::path Folder;
    bool Keep = false;
    ~TDropUnlessKept() {
      std::error_code ignored;
      if (!Keep)
        std::filesystem::remove_all(Folder, ignored);
    }
  } drop{staging};
  const std::filesystem::path archive = staging / file_name;
  const std::filesystem::path package_root = staging / "package";
  std::string download_error;
  if (!FWebAccess->DownloadToFile(artifact.DownloadUrl, archive, download_error,
                                  "sqllarch-updater")) {
    AErrorText = download_error.empty()
                     ? "Failed to download the update package."
                     : "Failed to download the update package. " + download_error;
    return false;
  }
  std::error_code error;
  if (!std::filesystem::is_regular_file(archive, error) ||
      std::filesystem::file_size(archive, error) == 0) {
    AErrorText = "The update package download did not produce a usable archive.";
    return false;
  }
  if (LowerCaseAscii(Crypto::SHA256OfFile(archive)) != LowerCaseAscii(TrimmedText(artifact.FileHash))) {
    AErrorText = "The downloaded update package failed the SHA-256 validation check.";
    return false;
  }
  try {
    inst::ExtractUpdateArchive(archive, package_root);
  } catch (const std::exception& failure) {
    // The archive cannot be read or written out: the error text tells the user why.
    AErrorText = std::string("The update package could not be extracted. ") + failure.what();
    return false;
  }
  if (!std::filesystem::is_regular_file(package_root / inst::kUpdateManifestName, error)) {
    AErrorText = "The downloaded update package is missing its manifest and cannot be applied.";
    return false;
  }
  APackageRoot = package_root;
  drop.Keep = true;
  return true;
}

TUpdateActionState RefreshUpdateAction(const TUpdateClient* Client, bool ShowToast,
                                       const std::string& Message, bool OnlyIfAvailable) {
  TUpdateActionState state;
  std::string reason;
  if (Client) {
    TUpdatePackageArtifact artifact;
    if (Client->TryGetInPlaceUpdateArtifact(artifact, reason)) {
      state.Visible = true;
      const std::string version = TrimmedText(Client->LastVersionState().AvailableVersion);
      state.Hint = version.empty() ? "Download and install the latest SQL Larch update"
                                   : "Download and install " + version;
    } else {
      state.Hint = reason;
    }
  }
  if (!ShowToast || (OnlyIfAvailable && !state.Visible))
    return state;
  std::string text = TrimAtLink(Message);
  if (text.empty())
    text = reason;
  if (state.Visible && !TrimmedText(text).empty())
    text += "\r\n\r\nUse Update Now to install this release in place.";
  if (!TrimmedText(text).empty())
    state.Toast = text;
  return state;
}

std::string UpdaterLogFolder(const std::function<std::optional<std::string>(const std::string&)>& Env) {
  auto value = [&](const char* Name) { return Env ? Env(Name).value_or("") : std::string(); };
  std::string root = value("XDG_STATE_HOME");
  if (root.empty() && !value("HOME").empty())
    root = value("HOME") + "/.local/state";
  if (root.empty())
    return {};
  return inst::NormalizeLogFolder(root) + "/SQL Larch/Logs";
}

std::string UpdateMessageVariable() { return inst::kUpdateMessageVariable; }

/// Whether the command the updater asks for rights with ($ORV_ELEVATION_COMMAND, else pkexec)
/// is an executable file, named by its path or found on $PATH.
static bool ElevationCommandFound(const std::function<std::optional<std::string>(const std::string&)>& Env) {
  const auto value = [&](const char* Name) { return Env ? Env(Name).value_or("") : std::string(); };
  std::string command = value("ORV_ELEVATION_COMMAND");
  if (command.empty())
    command = "pkexec";
  const auto runnable = [](const std::string& Path) {
    std::error_code error;
    return std::filesystem::is_regular_file(Path, error) && ::access(Path.c_str(), X_OK) == 0;
  };
  if (command.find('/') != std::string::npos)
    return runnable(command);
  const std::string path = value("PATH");
  size_t start = 0;
  while (start <= path.size()) {
    const size_t colon = std::min(path.find(':', start), path.size());
    const std::string dir = path.substr(start, colon - start);
    if (!dir.empty() && runnable(dir + "/" + command))
      return true;
    start = colon + 1;
  }
  return false;
}

bool StartUpdater(const std::filesystem::path& PackageRoot, std::string& ErrorText,
                  const TUpdaterStartOptions& Options) {
  ErrorText.clear();
  std::string folder = Options.ProgramFolder.string();
  if (folder.empty())
    folder = std::filesystem::path(inst::OwnExecutablePath()).parent_path().string();
  folder = inst::WithoutTrailingSlash(folder);
  const std::string updater = folder + "/" + inst::kUpdaterFileName;
  std::error_code error;
  if (!std::filesystem::is_regular_file(updater, error)) {
    ErrorText = "orvupdate is not installed in this SQL Larch folder.";
    return false;
  }
  const auto env = Options.Env ? Options.Env : platform::TEnvironment(platform::ProcessEnvironment);
  const bool writable = Options.CanWrite ? Options.CanWrite(folder) : ::access(folder.c_str(), W_OK) == 0;
  if (!writable && !ElevationCommandFound(env)) {
    ErrorText = kUpdateNeedsElevation;
    return false;
  }
  // The log goes to the user's private state folder, never to a shared temporary one.
  const std::string log_folder = UpdaterLogFolder(env);
  std::string log_file;
  if (!log_folder.empty() && inst::MakePrivateFolders(log_folder))
    log_file = log_folder + "/orvupdate-" + LocalStamp("%Y%m%d-%H%M%S") + ".log";
  inst::TOrvupdateRequest request;
  request.Mode = inst::TOrvupdateMode::oumUpdate;
  request.Caller = inst::TOrvupdateCaller::oucLarch;
  request.PackagePath = PackageRoot.string();
  request.InstallPath = folder;
  request.LogPath = log_file;
  request.SessionId = "larch-" + LocalStamp("%Y%m%d%H%M%S");
  request.ParentPid = Options.ParentPid != 0 ? Options.ParentPid : static_cast<uint32_t>(::getpid());
  request.Quiet = true;
  request.Restart = true;
  std::vector<std::string> argv{updater};
  for (std::string& part : inst::ComposeUpdaterArgv(request))
    argv.push_back(std::move(part));
  pid_t pid = 0;
  std::string spawn_error;
  if (!inst::SpawnDetached(updater, argv, folder, pid, spawn_error)) {
    ErrorText = "SQL Larch could not start orvupdate to continue the update.";
    return false;
  }
  return true;
}

} // namespace orv
