#pragma once
// A temporary home for settings tests: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME and the documents
// folder all live in a temp folder, handed to the code as its environment.

#include "core/temp_folder.h"
#include "platform/environment.h"

#include <map>
#include <string>

namespace orv::test {

class TSettingsHome {
public:
  TSettingsHome() {
    FVars["HOME"] = (FTemp.Path() / "home").string();
    FVars["XDG_CONFIG_HOME"] = (FTemp.Path() / "home" / ".config").string();
    FVars["XDG_DATA_HOME"] = (FTemp.Path() / "home" / ".local" / "share").string();
    FVars["XDG_DATA_DIRS"] = (FTemp.Path() / "machine").string();
    FVars["ORV_INSTALL_PREFIX"] = (FTemp.Path() / "prefix").string();
    std::filesystem::create_directories(FTemp.Path() / "home" / ".config");
    std::filesystem::create_directories(Documents());
    WriteBytes(FTemp.Path() / "home" / ".config" / "user-dirs.dirs",
               "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n");
  }

  platform::TEnvironment Env() const {
    return [vars = FVars](const std::string& Name) -> std::optional<std::string> {
      auto it = vars.find(Name);
      if (it == vars.end() || it->second.empty())
        return std::nullopt;
      return it->second;
    };
  }
  void Set(const std::string& Name, const std::string& Value) { FVars[Name] = Value; }

  std::filesystem::path Root() const { return FTemp.Path(); }
  std::filesystem::path Home() const { return FTemp.Path() / "home"; }
  std::filesystem::path Documents() const { return Home() / "Documents"; }
  std::filesystem::path StoreFile() const { return Home() / ".config" / "orv" / "settings.ini"; }
  /// The project folder the suggested folders lead to, with a trailing slash.
  std::string SuggestedProjectFolder() const { return (Documents() / "SQL Orv").string() + "/"; }

private:
  TTempFolder FTemp;
  std::map<std::string, std::string> FVars;
};

} // namespace orv::test
