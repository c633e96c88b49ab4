#include "ui/projects/connect_frame_rules.h"

#include "core/text_compare.h"
#include "db/client_defaults.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace orv::ui {

const std::vector<std::string>& SqlAuthEntries() {
  static const std::vector<std::string> entries{
      "Windows Authentication",          "SQL Server Authentication",
      "Microsoft Entra Integrated",      "Microsoft Entra Interactive",
      "Microsoft Entra Password (depr)", "Microsoft Entra Managed Identity",
      "Microsoft Entra Service Principal", "Microsoft Entra Default"};
  return entries;
}

// The sign-in kinds as stored.
enum : int {
  kAuthWindows = 0,
  kAuthSqlServer = 1,
  kAuthEntraIntegrated = 2,
  kAuthEntraInteractive = 3,
  kAuthEntraPassword = 4,
  kAuthEntraManaged = 5,
  kAuthEntraPrincipal = 6,
  kAuthAccessToken = 7,
  kAuthEntraDefault = 8,
};
constexpr int kEntraDefaultEntry = 7;

int SqlAuthEntryToValue(int Entry) {
  if (Entry < 0 || Entry > kEntraDefaultEntry)
    return -1;
  return Entry == kEntraDefaultEntry ? kAuthEntraDefault : Entry;
}

TSqlAuthFields SqlAuthFields(int Value) {
  switch (Value < 0 ? kAuthWindows : Value) {
  case kAuthWindows:
  case kAuthEntraIntegrated: return {false, false, true, false};
  case kAuthSqlServer:
  case kAuthEntraPassword:
  case kAuthEntraPrincipal: return {true, true, false, false};
  case kAuthEntraInteractive:
  case kAuthEntraManaged: return {true, false, false, true};
  default: return {false, false, false, false};
  }
}

bool SqlAuthNeedsUser(int Value) {
  return Value == kAuthSqlServer || Value == kAuthEntraPassword || Value == kAuthEntraPrincipal;
}

int OracleStyleEntry(int StoredStyle) { return StoredStyle == 1 ? 1 : 0; }

int OracleStyleToStore(int StoredStyle, int Entry, bool Picked) {
  return Picked && Entry >= 0 ? Entry : StoredStyle;
}

int PortFromText(const std::string& Text, int Fallback) {
  const std::string trimmed = TrimmedText(Text);
  int value = 0;
  const char* first = trimmed.data();
  const char* last = first + trimmed.size();
  const auto [end, error] = std::from_chars(first, last, value);
  if (trimmed.empty() || error != std::errc() || end != last)
    return Fallback;
  return value;
}

std::string ValidateLinkDetails(db::TDbProvider Provider, const std::string& Server,
                                const std::string& User, bool UseTunnel, const std::string& URL) {
  using db::TClientValue;
  if (TrimmedText(Server).empty() && !db::ClientLibraryProvides(Provider, TClientValue::cvHost))
    return "Server Name not defined";
  if (TrimmedText(User).empty() && !db::ClientLibraryProvides(Provider, TClientValue::cvUser))
    return "User Name not defined";
  if (!UseTunnel)
    return {};
  const std::string url = LowerCaseAscii(TrimmedText(URL));
  if (url.empty())
    return "HTTP Tunnel|Enter the URL of the UniDAC HTTP tunnel endpoint.";
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
    return "HTTP Tunnel|The tunnel URL must begin with http:// or https://.";
  return {};
}

TSslProbeReport SslProbeReport(const std::string& TlsLibrary) {
  if (TrimmedText(TlsLibrary).empty())
    return {"OpenSSL libraries not found", ""};
  return {"OpenSSL libraries found", TlsLibrary};
}

std::vector<std::string> SplitSnapshotList(const std::string& Setting) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= Setting.size()) {
    const size_t bar = Setting.find('|', start);
    const size_t end = bar == std::string::npos ? Setting.size() : bar;
    std::string name = Setting.substr(start, end - start);
    if (!TrimmedText(name).empty())
      names.push_back(std::move(name));
    if (bar == std::string::npos)
      break;
    start = bar + 1;
  }
  return names;
}

TSnapshotPathCheck ValidateSnapshotPath(const std::string& Value, const std::string& ProjectFolder) {
  namespace fs = std::filesystem;
  if (Value.empty())
    return {};
  std::error_code error;
  const fs::path path(Value);
  if (fs::is_regular_file(path, error))
    return {Value, false};
  const fs::path folder = path.parent_path();
  if (!folder.empty() && fs::is_directory(folder, error))
    return {};
  if (ProjectFolder.empty() || path.filename().empty())
    return {};
  const fs::path moved = fs::path(ProjectFolder) / path.filename();
  if (fs::is_regular_file(moved, error))
    return {moved.string(), true};
  return {};
}

} // namespace orv::ui
