#include "installer/larch_conf_base.h"

#include "inst/inst_logging.h"
#include "inst/inst_process.h"
#include "inst/inst_text.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace orv::installer {

namespace {

constexpr std::array<const char*, 9> kEditionSuffixes{"_64RO", "_64BETA", "_64_RO", "_64_BETA", "_64",
                                                      "_RO",   "RO",      "_BETA",  "BETA"};
constexpr std::array<const char*, 10> kLegacyPatterns{".exe",      "RO.exe",     "BETA.exe",    "_RO.exe",
                                                      "_BETA.exe", "_64.exe",    "_64RO.exe",   "_64BETA.exe",
                                                      "_64_RO.exe", "_64_BETA.exe"};

bool EndsWithAscii(const std::string& Text, const std::string& Tail) {
  return Text.size() >= Tail.size() && inst::SameTextAscii(Text.substr(Text.size() - Tail.size()), Tail);
}

std::string WithoutOneTrailingSlash(std::string Path) {
  if (!Path.empty() && Path.back() == '/')
    Path.pop_back();
  return Path;
}

bool IsFolder(const std::string& Path) {
  std::error_code error;
  return !Path.empty() && fs::is_directory(Path, error);
}

std::string LastComponent(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

std::string ParentFolder(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  if (slash == std::string::npos)
    return {};
  return slash == 0 ? std::string("/") : Path.substr(0, slash);
}

std::string HexDigest(const unsigned char* Digest, size_t Size) {
  std::string text;
  for (size_t i = 0; i < Size; ++i)
    text += fmt::format("{:02x}", Digest[i]);
  return text;
}

struct TDigestCloser {
  void operator()(EVP_MD_CTX* Context) const { EVP_MD_CTX_free(Context); }
};

std::string Sha256Of(const std::string& Data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(Data.data(), Data.size(), digest, &size, EVP_sha256(), nullptr);
  return HexDigest(digest, size);
}

void PutUint64(std::string& Out, uint64_t Value) {
  for (int i = 0; i < 8; ++i)
    Out += static_cast<char>((Value >> (8 * i)) & 0xff);
}

uint64_t GetUint64(const char* Data) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(Data[i]);
  return value;
}

std::string RawDigest(const std::string& Hex) {
  std::string raw;
  for (size_t i = 0; i + 1 < Hex.size(); i += 2)
    raw += static_cast<char>(std::stoi(Hex.substr(i, 2), nullptr, 16));
  return raw;
}

} // namespace

std::string NormalizeFolder(const std::string& Folder) {
  std::string text = WithoutOneTrailingSlash(inst::TrimBlanks(Folder));
  if (text.empty())
    return text;
  return WithoutOneTrailingSlash(inst::AbsolutePath(text));
}

std::string DefaultProgramFolder(const platform::TEnvironment& Env, bool AsRoot) {
  if (AsRoot)
    return "/opt";
  const std::string home = inst::TrimBlanks(Env("HOME").value_or(""));
  return WithoutOneTrailingSlash(home.empty() ? std::string("/tmp") : home) + "/.local/opt";
}

std::string BaseInstallFolder(const std::string& Folder, const platform::TEnvironment& Env, bool AsRoot) {
  std::string folder = NormalizeFolder(Folder);
  if (folder.empty())
    return DefaultProgramFolder(Env, AsRoot);
  // The product folder's name is compared with ASCII case ignored: a user who typed ".../ORV"
  // means the product folder, not a new folder inside it.
  if (inst::SameTextAscii(LastComponent(folder), kProductFolderName))
    folder = WithoutOneTrailingSlash(ParentFolder(folder));
  return folder.empty() ? DefaultProgramFolder(Env, AsRoot) : folder;
}

std::string ProductInstallFolder(const std::string& Folder, const platform::TEnvironment& Env, bool AsRoot) {
  const std::string base = BaseInstallFolder(Folder, Env, AsRoot);
  if (inst::SameTextAscii(LastComponent(base), kProductFolderName))
    return base;
  return (base == "/" ? std::string() : base) + "/" + kProductFolderName;
}

std::string FirstExistingFolder(const std::string& Preferred, const std::string& Other) {
  const std::string preferred = WithoutOneTrailingSlash(inst::TrimBlanks(Preferred));
  const std::string other = WithoutOneTrailingSlash(inst::TrimBlanks(Other));
  if (IsFolder(preferred))
    return preferred;
  if (IsFolder(other))
    return other;
  return preferred.empty() ? other : preferred;
}

std::string ExecutableBaseName(const std::string& FileName) {
  std::string name = fs::path(FileName).stem().string();
  for (const char* suffix : kEditionSuffixes) {
    if (EndsWithAscii(name, suffix)) {
      name.resize(name.size() - std::strlen(suffix));
      break;
    }
  }
  return name;
}

void AddUniqueName(const std::string& Name, std::vector<std::string>& List) {
  if (inst::TrimBlanks(Name).empty())
    return;
  for (const std::string& item : List)
    if (inst::SameTextAscii(item, Name))
      return;
  List.push_back(Name);
}

std::vector<std::string> BuildLegacyExecutableNames(const std::string& Exe32, const std::string& Exe64) {
  std::vector<std::string> bases;
  AddUniqueName(ExecutableBaseName(Exe32), bases);
  AddUniqueName(ExecutableBaseName(Exe64), bases);
  std::sort(bases.begin(), bases.end(),
            [](const std::string& A, const std::string& B) { return inst::LowerAscii(A) < inst::LowerAscii(B); });
  std::vector<std::string> names;
  for (const std::string& base : bases)
    for (const char* pattern : kLegacyPatterns)
      AddUniqueName(base + pattern, names);
  return names;
}

bool IsKeptSupportFile(const std::string& BareName) {
  return inst::SameTextAscii(BareName, "orvupdate.exe") || inst::SameTextAscii(BareName, "sl_chrome_sub.exe");
}

const std::vector<std::string>& LegacySupportFiles() {
  static const std::vector<std::string> files{
      "orvupdate.exe",      "WebView2Loader.dll",      "cef_sandbox.lib",  "chrome_100_percent.pak",
      "chrome_200_percent.pak", "chrome_elf.dll",        "d3dcompiler_47.dll", "icudtl.dat",
      "libcef.dll",         "libcef.lib",              "libEGL.dll",       "libGLESv2.dll",
      "resources.pak",      "snapshot_blob.bin",       "v8_context_snapshot.bin", "vk_swiftshader.dll",
      "vk_swiftshader_icd.json", "vulkan-1.dll",       "sl_chrome_sub.exe"};
  return files;
}

bool ParseSetupVersion(const std::string& SetupPath, std::string& Version) {
  Version.clear();
  // Only ".exe" counts as an extension: the setup program here has none, and its version's
  // dots would read as one.
  std::string name = inst::LowerAscii(fs::path(SetupPath).filename().string());
  if (EndsWithAscii(name, ".exe"))
    name.resize(name.size() - 4);
  size_t start = 0;
  while (start <= name.size()) {
    const size_t end = std::min(name.find('-', start), name.size());
    const std::string piece = name.substr(start, end - start);
    int parts = 0;
    bool all_numbers = true;
    size_t from = 0;
    while (from <= piece.size()) {
      const size_t dot = std::min(piece.find('.', from), piece.size());
      const std::string part = piece.substr(from, dot - from);
      if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos || part.size() > 9)
        all_numbers = false;
      ++parts;
      from = dot + 1;
    }
    if (all_numbers && parts == 4) {
      Version = piece;
      return true;
    }
    start = end + 1;
  }
  return false;
}

bool IsStableUpdateZipName(const std::string& Path) {
  const std::string name = inst::LowerAscii(fs::path(Path).filename().string());
  return name.find("-ro-") == std::string::npos && name.find("-beta-") == std::string::npos;
}

std::string FindCompanionUpdateZip(const std::string& SetupPath) {
  const std::string folder = fs::path(inst::AbsolutePath(SetupPath)).parent_path().string();
  if (inst::TrimBlanks(folder).empty())
    return {};
  std::string version;
  std::error_code error;
  if (ParseSetupVersion(SetupPath, version)) {
    const std::string exact =
        fmt::format("{}/{}-{}-{}-update.zip", folder, kProductCodeLower, version, kArchitectureText);
    if (fs::is_regular_file(exact, error))
      return exact;
  }
  const std::string prefix = kProductCodeLower;
  const std::string tail = std::string("-") + kArchitectureText + "-update.zip";
  std::vector<fs::path> candidates;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!it->is_regular_file(error) || name.size() < prefix.size() + tail.size() ||
        !inst::SameTextAscii(name.substr(0, prefix.size()), prefix) || !EndsWithAscii(name, tail))
      continue;
    if (IsStableUpdateZipName(name))
      candidates.push_back(it->path());
  }
  // Directory order is arbitrary here: list by name so that a tie is decided the same way on
  // every run.
  std::sort(candidates.begin(), candidates.end());
  std::string best;
  fs::file_time_type best_time;
  for (const fs::path& candidate : candidates) {
    const fs::file_time_type time = fs::last_write_time(candidate, error);
    if (error)
      continue;
    if (best.empty() || time > best_time) {
      best = candidate.string();
      best_time = time;
    }
  }
  return best;
}

std::string NewSetupSessionId() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return std::string("setup-") + text;
}

std::string MakeStagingFolder(const std::string& SessionId, const platform::TEnvironment& Env, std::string& Error) {
  Error.clear();
  std::string root = inst::TrimBlanks(Env("XDG_RUNTIME_DIR").value_or(""));
  if (!IsFolder(root))
    root = inst::TrimBlanks(Env("TMPDIR").value_or(""));
  if (!IsFolder(root))
    root = "/tmp";
  std::string pattern = WithoutOneTrailingSlash(root) + "/orvsetup-" + SessionId + "-XXXXXX";
  // mkdtemp makes the folder 0700 under a name no one else can have picked in advance.
  if (!::mkdtemp(pattern.data())) {
    Error = fmt::format("Could not create the staging folder below \"{}\": {}.", root, std::strerror(errno));
    return {};
  }
  return pattern;
}

std::string SetupLogPath(const std::string& OwnExecutable, const platform::TEnvironment& Env, bool AsRoot) {
  return inst::LogRootFolder(OwnExecutable, Env, AsRoot) + "/SQL Larch/Logs/setup-install.log";
}

std::string ComposePayloadTrailer(const std::string& Package, const std::string& Updater) {
  std::string trailer = kPayloadMagic;
  PutUint64(trailer, Package.size());
  PutUint64(trailer, Updater.size());
  trailer += RawDigest(Sha256Of(Package));
  trailer += RawDigest(Sha256Of(Updater));
  return trailer;
}

bool ReadSetupPayloads(const std::string& File, TSetupPayloads& Payloads, std::string& Error) {
  Payloads = TSetupPayloads();
  Error.clear();
  errno = 0;
  std::ifstream in(File, std::ios::binary);
  const int open_reason = errno;
  std::error_code code;
  const uintmax_t size = fs::file_size(File, code);
  if (!in || code) {
    const std::string reason = code ? code.message() : open_reason ? std::strerror(open_reason) : std::string();
    Error = reason.empty() ? fmt::format("Could not read the setup program \"{}\".", File)
                           : fmt::format("Could not read the setup program \"{}\": {}.", File, reason);
    return false;
  }
  if (size < kPayloadTrailerSize) {
    Error = fmt::format("The setup program \"{}\" carries no payload trailer.", File);
    return false;
  }
  std::string trailer(kPayloadTrailerSize, '\0');
  in.seekg(static_cast<std::streamoff>(size - kPayloadTrailerSize));
  in.read(trailer.data(), static_cast<std::streamsize>(trailer.size()));
  if (!in || trailer.compare(0, 16, kPayloadMagic) != 0) {
    Error = fmt::format("The setup program \"{}\" carries no payload trailer.", File);
    return false;
  }
  Payloads.PackageSize = GetUint64(trailer.data() + 16);
  Payloads.UpdaterSize = GetUint64(trailer.data() + 24);
  Payloads.PackageSha256 = HexDigest(reinterpret_cast<const unsigned char*>(trailer.data() + 32), 32);
  Payloads.UpdaterSha256 = HexDigest(reinterpret_cast<const unsigned char*>(trailer.data() + 64), 32);
  const uint64_t body = size - kPayloadTrailerSize;
  if (Payloads.PackageSize > body || Payloads.UpdaterSize > body - Payloads.PackageSize) {
    Error = fmt::format("The payload trailer of \"{}\" is damaged: its sizes do not fit the file.", File);
    return false;
  }
  Payloads.UpdaterOffset = body - Payloads.UpdaterSize;
  Payloads.PackageOffset = Payloads.UpdaterOffset - Payloads.PackageSize;
  return true;
}

bool SavePayloadToFile(const std::string& File, uint64_t Offset, uint64_t Size, const std::string& Sha256,
                       const std::string& Target, bool Executable, std::string& Error) {
  Error.clear();
  errno = 0;
  std::ifstream in(File, std::ios::binary);
  if (!in) {
    const int reason = errno;
    Error = reason ? fmt::format("Could not read the setup program \"{}\": {}.", File, std::strerror(reason))
                   : fmt::format("Could not read the setup program \"{}\".", File);
    return false;
  }
  in.seekg(static_cast<std::streamoff>(Offset));
  const std::string temporary = Target + ".part";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    Error = fmt::format("Could not write \"{}\": {}.", Target, std::strerror(errno));
    return false;
  }
  std::unique_ptr<EVP_MD_CTX, TDigestCloser> context(EVP_MD_CTX_new());
  EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
  std::vector<char> buffer(256 * 1024);
  uint64_t left = Size;
  bool ok = true;
  while (ok && left > 0) {
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
    in.read(buffer.data(), static_cast<std::streamsize>(chunk));
    if (static_cast<size_t>(in.gcount()) != chunk) {
      Error = fmt::format("The setup program \"{}\" ends inside its payload.", File);
      ok = false;
      break;
    }
    EVP_DigestUpdate(context.get(), buffer.data(), chunk);
    size_t written = 0;
    while (written < chunk) {
      const ssize_t got = ::write(fd, buffer.data() + written, chunk - written);
      if (got < 0) {
        Error = fmt::format("Could not write \"{}\": {}.", Target, std::strerror(errno));
        ok = false;
        break;
      }
      written += static_cast<size_t>(got);
    }
    left -= chunk;
  }
  if (ok && ::fsync(fd) != 0) {
    Error = fmt::format("Could not write \"{}\": {}.", Target, std::strerror(errno));
    ok = false;
  }
  ::close(fd);
  if (ok) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digest_size = 0;
    EVP_DigestFinal_ex(context.get(), digest, &digest_size);
    if (HexDigest(digest, digest_size) != inst::LowerAscii(Sha256)) {
      Error = fmt::format("The payload \"{}\" of \"{}\" does not match its SHA-256 digest.",
                          fs::path(Target).filename().string(), File);
      ok = false;
    }
  }
  if (ok && Executable && ::chmod(temporary.c_str(), 0700) != 0) {
    Error = fmt::format("Could not write \"{}\": {}.", Target, std::strerror(errno));
    ok = false;
  }
  if (ok && ::rename(temporary.c_str(), Target.c_str()) != 0) {
    Error = fmt::format("Could not write \"{}\": {}.", Target, std::strerror(errno));
    ok = false;
  }
  if (!ok)
    ::unlink(temporary.c_str());
  return ok;
}

bool IsSetupHelpRequest(const std::vector<std::string>& Arguments) {
  for (const std::string& argument : Arguments) {
    const std::string text = inst::UpperAscii(argument);
    if (text == "--HELP" || text == "-H" || text == "-?" || text == "/?" || text == "/H" || text == "-HELP")
      return true;
  }
  return false;
}

bool IsSetupVersionRequest(const std::vector<std::string>& Arguments) {
  for (const std::string& argument : Arguments) {
    const std::string text = inst::UpperAscii(argument);
    if (text == "--VERSION" || text == "-VERSION" || text == "/VERSION")
      return true;
  }
  return false;
}

std::string UnknownSetupArgument(const std::vector<std::string>& Arguments) {
  for (size_t i = 0; i < Arguments.size(); ++i) {
    std::string text = inst::UpperAscii(Arguments[i]);
    if (!text.empty() && text[0] == '-' && text.rfind("--", 0) != 0)
      text[0] = '/';
    if (text == "/U" || text == "/S" || text.rfind("/P=", 0) == 0 || text.rfind("/PACKAGE=", 0) == 0)
      continue;
    if (text == "/P" || text == "/PACKAGE") {
      ++i; // its value, whatever it looks like
      continue;
    }
    return Arguments[i];
  }
  return {};
}

std::string SetupUsageText() {
  return "Usage: orvsetup [switches]\n"
         "  (none)           open the setup wizard (needs a display)\n"
         "  /S               install silently, without a display\n"
         "  /P <folder>      with /S: install from this unpacked update package\n"
         "  /U               uninstall\n"
         "  --help, /?       show this text\n"
         "  --version        show the version\n"
         "Switches may start with \"-\" instead of \"/\".\n"
         "Run as root, orvsetup installs for all users: /opt/orv, desktop entry in\n"
         "/usr/share/applications, log in /var/log/SQL Larch/Logs. Run as any other user, it\n"
         "installs for that user: ~/.local/opt/orv, desktop entry in\n"
         "~/.local/share/applications ($XDG_DATA_HOME/applications), log in\n"
         "~/.local/state/SQL Larch/Logs. $XDG_STATE_HOME, when set, holds the log for either.\n"
         "It says where before it installs and again when it has.\n";
}

std::vector<TSetupAction> ParseSetupCommandLine(const std::vector<std::string>& Arguments) {
  std::vector<TSetupAction> actions;
  std::string package;
  auto switch_text = [](const std::string& Argument) {
    std::string text = inst::UpperAscii(Argument);
    if (!text.empty() && text[0] == '-')
      text[0] = '/';
    return text;
  };
  auto set_package = [&package](const std::string& Value) {
    std::string value = inst::TrimBlanks(Value);
    value.erase(std::remove(value.begin(), value.end(), '='), value.end());
    package = inst::TrimBlanks(value);
  };
  for (size_t i = 0; i < Arguments.size(); ++i) {
    const std::string text = switch_text(Arguments[i]);
    if (text == "/U") {
      actions.push_back({TSetupAction::TKind::sakUninstall, {}});
    } else if (text == "/S") {
      actions.push_back({TSetupAction::TKind::sakSilentInstall, package});
    } else if (text == "/P" || text == "/PACKAGE") {
      // The value is examined again as an argument of its own on the next turn.
      set_package(i + 1 < Arguments.size() ? Arguments[i + 1] : Arguments[i]);
    } else if (text.rfind("/PACKAGE=", 0) == 0) {
      set_package(Arguments[i].substr(9));
    } else if (text.rfind("/P=", 0) == 0) {
      set_package(Arguments[i].substr(3));
    }
  }
  return actions;
}

} // namespace orv::installer
