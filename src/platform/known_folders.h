#pragma once
// The folders the system knows for the user and the machine: XDG user dirs, the XDG data
// folders and the install prefix.

#include "platform/environment.h"

#include <string>

namespace orv::platform {

/// Each folder ends with "/", or is empty when it cannot be worked out.
struct TKnownFolders {
  std::string Documents;       // XDG_DOCUMENTS_DIR of user-dirs.dirs, else $HOME
  std::string CommonDocuments; // XDG_PUBLICSHARE_DIR of user-dirs.dirs; empty when not set
  std::string UserAppData;     // $XDG_DATA_HOME, else $HOME/.local/share
  std::string MachineAppData;  // the first folder of $XDG_DATA_DIRS, else /usr/local/share
  std::string ProgramFiles;    // <prefix>/lib, prefix from $ORV_INSTALL_PREFIX or the build
  std::string ProgramFiles64;  // the same folder: one architecture per install
};

/// The known folders as the environment gives them; nothing is created.
TKnownFolders GetKnownFolders(const TEnvironment& Env);

/// The value of one XDG user dir ("XDG_DOCUMENTS_DIR") from $XDG_CONFIG_HOME/user-dirs.dirs
/// (else ~/.config/user-dirs.dirs), with "$HOME" expanded; empty when not set.
std::string XdgUserDir(const TEnvironment& Env, const std::string& Name);

/// The install prefix the program was built for, or $ORV_INSTALL_PREFIX when set.
std::string InstallPrefix(const TEnvironment& Env);

/// True when the machine's processor architecture is 64-bit (x86-64, AArch64, IA-64).
bool IsNative64Bit();

} // namespace orv::platform
