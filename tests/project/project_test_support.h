#pragma once
// A project folder of its own for each test, with preferences, core settings and a password key
// that live only as long as the test.

#include "project/project_classes.h"

#include "core/core_settings.h"
#include "core/crypto.h"
#include "core/manage_preferences.h"
#include "core/password_key.h"
#include "core/settings_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orv::test {

class TProjectFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    Crypto::SetPasswordKeyText("project test key");
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FProjects = (FHome.Root() / "projects").string() + "/";
    std::filesystem::create_directories(FProjects);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FProjects);
    FManager = std::make_unique<TManagePreferences>(*FCore);
    ASSERT_TRUE(FManager->LoadSettings(FProjects));
    TLarchFolders& folders = *Prefs()->LarchFolders();
    folders.ProjectFolder = FProjects;
    folders.ScriptFolder = FProjects + "Script/";
    folders.ReportFolder = FProjects + "Reports/";
    std::filesystem::create_directories(folders.ScriptFolder);
  }
  void TearDown() override { Crypto::SetPasswordKeyText(std::nullopt); }

  TPreferences* Prefs() const { return FManager->Preferences(); }
  std::string File(const std::string& Name) const { return FProjects + Name; }

  TSettingsHome FHome;
  std::string FProjects;
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
};

/// The names of the direct children of the root element of an XML text, in order.
inline std::vector<std::string> TopLevelElements(const std::string& Xml) {
  std::vector<std::string> names;
  int depth = 0;
  for (size_t at = Xml.find('<'); at != std::string::npos; at = Xml.find('<', at + 1)) {
    size_t end = Xml.find('>', at);
    if (end == std::string::npos)
      break;
    const bool closing = Xml[at + 1] == '/';
    const bool empty = Xml[end - 1] == '/';
    if (closing) {
      --depth;
      continue;
    }
    std::string name = Xml.substr(at + 1, end - at - 1 - (empty ? 1 : 0));
    name = name.substr(0, name.find(' '));
    if (depth == 1)
      names.push_back(name);
    // A value element closes on the same line; only elements with children go deeper.
    size_t close = Xml.find("</" + name + ">", end);
    size_t next_open = Xml.find('<', end);
    const bool value_element = !empty && close != std::string::npos && close == next_open;
    if (!empty && !value_element)
      ++depth;
    if (value_element)
      at = close;
  }
  return names;
}

} // namespace orv::test
