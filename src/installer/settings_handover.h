#pragma once
// What the wizard hands to the main program besides the folders: the proxy fields, the hints
// file and the current default project type's text. Kept free of widgets so that the rules are
// tested as tables.

#include <string>

namespace orv {
class TPreferences;
}

namespace orv::installer {

/// The hints file the main program reads: an empty list of shown hints.
inline constexpr const char* kHintsFileName = "LarchHints.json";
inline constexpr const char* kHintsFileContent = "{\"THintMgr\":[]}";

struct TProxyFields {
  bool UseProxy = false;
  std::string Server;
  std::string User;
  /// Empty: the stored password stays.
  std::string Password;
  int AuthIndex = 0;
  std::string PortText;
};

/// Copies ticked proxy fields into the preferences; true without change when not ticked. A
/// port that is not an integer leaves the port unchanged and gives false.
bool SetProxyData(TPreferences& Preferences, const TProxyFields& Fields);
/// Writes the hints file into HintsFolder only when it is missing (the user's hint state is
/// kept); every error is ignored. True when the file was written.
bool WriteHintsFile(const std::string& HintsFolder);
/// "Current set to Schema Compare" and the like for a stored default project type.
std::string CurrentProjectTypeText(int DefaultProjectType);

} // namespace orv::installer
