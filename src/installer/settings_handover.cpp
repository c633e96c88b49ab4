#include "installer/settings_handover.h"

#include "core/diagnostics.h"
#include "core/preferences.h"
#include "core/web_settings.h"
#include "inst/inst_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <filesystem>

namespace orv::installer {

bool SetProxyData(TPreferences& Preferences, const TProxyFields& Fields) {
  if (!Fields.UseProxy)
    return true;
  try {
    TLarchWebSettings& proxy = *Preferences.Proxy();
    proxy.Server = Fields.Server;
    proxy.User = Fields.User;
    // The wizard never shows the stored password: an empty field means "keep it".
    if (!Fields.Password.empty())
      proxy.SetPassword(Fields.Password);
    proxy.ProxyAuthType = Fields.AuthIndex;
    const std::string port = inst::TrimBlanks(Fields.PortText);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || error != std::errc() || end != port.data() + port.size())
      return false;
    proxy.Port = value;
    return true;
  } catch (const std::exception&) {
    // A password the store refuses (too long, std::invalid_argument) or no memory for the
    // fields: the answer says the proxy was not taken, and the reason is recorded.
    AddCaughtDiagnostic("install", "The proxy settings could not be taken");
    return false;
  }
}

bool WriteHintsFile(const std::string& HintsFolder) {
  if (inst::TrimBlanks(HintsFolder).empty())
    return false;
  std::string folder = HintsFolder;
  if (folder.back() != '/')
    folder += '/';
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // O_EXCL: an existing file, with the hints the user has already seen, is never replaced.
  const std::string path = folder + kHintsFileName;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  const size_t size = std::strlen(kHintsFileContent);
  const bool ok = ::write(fd, kHintsFileContent, size) == static_cast<ssize_t>(size);
  ::close(fd);
  if (!ok)
    ::unlink(path.c_str());
  return ok;
}

std::string CurrentProjectTypeText(int DefaultProjectType) {
  switch (DefaultProjectType) {
  case 1:
    return "Current set to Schema Compare";
  case 2:
    return "Current set to Data Compare";
  case 3:
  case 4:
    return "Current set to Schema View";
  default:
    return "Current set to Not Defined";
  }
}

} // namespace orv::installer
