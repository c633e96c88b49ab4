/*
 * Works out folders from environment variables and the user-dirs.dirs file, and asks the kernel
 * for the processor architecture. GetKnownFolders draws on XdgUserDir and InstallPrefix, and fills
 * some gaps from HOME. All lookups go through the given Env, so a replaced one also decides which
 * user-dirs.dirs is read.
 */
#include "platform/known_folders.h"

#include "platform/install_paths.h"

#include <sys/utsname.h>

#include <fstream>
#include <string_view>

namespace orv::platform {

// Expands only a leading variable: with HOME=/home/u, "$HOME/Documents" drops its first 5
// characters and gives "/home/u/Documents". Without a home the result is empty, not a path cut
// short.
static std::string ExpandHome(std::string Value, const std::optional<std::string>& Home) {
  if (Value.rfind("$HOME", 0) == 0)
    return Home ? *Home + Value.substr(5) : std::string();
  if (Value.rfind("${HOME}", 0) == 0)
    return Home ? *Home + Value.substr(7) : std::string();
  return Value;
}

std::string XdgUserDir(const TEnvironment& Env, const std::string& Name) {
  std::string file;
  if (auto config = Env("XDG_CONFIG_HOME"))
    file = *config + "/user-dirs.dirs";
  else if (auto home = Env("HOME"))
    file = *home + "/.config/user-dirs.dirs";
  else
    return {};
  std::ifstream in(file);
  std::string line;
  std::string found;
  // The file is shell assignments: XDG_DOCUMENTS_DIR="$HOME/Documents"; the last one counts.
  while (std::getline(in, line)) {
    std::string_view l(line);
    while (!l.empty() && (l.front() == ' ' || l.front() == '\t'))
      l.remove_prefix(1);
    // The name is compared first: on a line shorter than Name the second substr would throw, and
    // || never reaches it.
    if (l.substr(0, Name.size()) != Name || l.substr(Name.size(), 1) != "=")
      continue;
    l.remove_prefix(Name.size() + 1);
    if (l.size() >= 2 && l.front() == '"' && l.back() == '"')
      l = l.substr(1, l.size() - 2);
    found = std::string(l);
  }
  if (found.empty())
    return {};
  return ExpandHome(found, Env("HOME"));
}

std::string InstallPrefix(const TEnvironment& Env) {
  if (auto prefix = Env("ORV_INSTALL_PREFIX"))
    return *prefix;
  return kInstallPrefix;
}

TKnownFolders GetKnownFolders(const TEnvironment& Env) {
  TKnownFolders f;
  auto home = Env("HOME");
  f.Documents = XdgUserDir(Env, "XDG_DOCUMENTS_DIR");
  if (f.Documents.empty() && home)
    f.Documents = *home;
  f.CommonDocuments = XdgUserDir(Env, "XDG_PUBLICSHARE_DIR");
  if (auto data = Env("XDG_DATA_HOME"))
    f.UserAppData = *data;
  else if (home)
    f.UserAppData = *home + "/.local/share";
  std::string dirs = Env("XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share");
  // Without a colon find gives npos, and substr then keeps the whole string.
  f.MachineAppData = dirs.substr(0, dirs.find(':'));
  f.ProgramFiles = WithTrailingSlash(InstallPrefix(Env)) + "lib";
  f.ProgramFiles64 = f.ProgramFiles;
  // The slash is added last, and an unknown folder stays empty instead of becoming "/".
  for (std::string* s : {&f.Documents, &f.CommonDocuments, &f.UserAppData, &f.MachineAppData,
                         &f.ProgramFiles, &f.ProgramFiles64})
    *s = WithTrailingSlash(*s);
  return f;
}

bool IsNative64Bit() {
  utsname info{};
  // Only when uname fails does the program's own pointer size decide.
  if (::uname(&info) != 0)
    return sizeof(void*) == 8;
  std::string_view machine(info.machine);
  return machine == "x86_64" || machine == "aarch64" || machine == "ia64" || machine == "arm64";
}

} // namespace orv::platform
