/*
 * Builds a throwaway folder tree and a matching environment lookup, so that an installer object
 * made from Context() finds its home, settings, data, state and temporary folders below the test
 * folder.
 */
#pragma once
// A private HOME with its XDG folders for one installer test, and the context that points the
// installer at it.

#include "inst_test_folder.h"
#include "installer/master_config.h"

#include <map>

namespace orv::test {

class TInstallerHome {
public:
  TInstallerHome() {
    FVars = {{"HOME", FFolder / "home"},
             {"XDG_CONFIG_HOME", FFolder / "home/.config"},
             {"XDG_DATA_HOME", FFolder / "home/.local/share"},
             {"XDG_STATE_HOME", FFolder / "home/.local/state"},
             {"TMPDIR", FFolder / "tmp"}};
    for (const auto& [name, path] : FVars)
      std::filesystem::create_directories(path);
  }
  const TTestFolder& Folder() const { return FFolder; }
  std::string Path(const std::string& Name) const { return FFolder / Name; }
  installer::TSetupContext Context(const std::string& SetupPath = "") const {
    installer::TSetupContext context;
    // The lookup holds its own copy of the map, so it does not refer back to this object. Names
    // outside the map come back unset, never from the real environment.
    const std::map<std::string, std::string> vars = FVars;
    context.Env = [vars](const std::string& Name) -> std::optional<std::string> {
      const auto it = vars.find(Name);
      if (it == vars.end())
        return std::nullopt;
      return it->second;
    };
    context.SetupPath = SetupPath.empty() ? FFolder / "orvsetup" : SetupPath;
    return context;
  }

private:
  TTestFolder FFolder;
  std::map<std::string, std::string> FVars;
};

} // namespace orv::test
