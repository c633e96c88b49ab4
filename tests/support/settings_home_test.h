#pragma once
// A test that runs orvmain or its window in a home of its own: the temporary HOME and XDG
// folders, the project folder they suggest, the settings loaded there, and projects of live
// sides saved into that folder.

#include "core/core_settings.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "model/link_settings.h"
#include "project/base_project.h"
#include "project/data_compare_project.h"
#include "project/schema_compare_project.h"
#include "support/test_servers.h"
#include "support/unattended_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::test {

/// How SaveLiveProject saves a project beyond its sides.
struct TLiveProject {
  TProjectType Type = TProjectType::ptSchemaCompare;
  /// Another user for the target side; empty: the server's.
  std::string TargetUser{};
  /// The password saved with both sides; empty: none is saved (the run is given it).
  std::string StoredPassword{};
  /// Changes made to the project before it is saved (its options, its On Completion steps).
  std::function<void(TBaseProject&)> Adjust{};
};

class TSettingsHomeTest : public ::testing::Test {
protected:
  /// Makes the suggested project folder and loads the settings of the home there; a failure
  /// is fatal to the test (call it through ASSERT_NO_FATAL_FAILURE).
  void LoadHomeSettings() {
    FProjects = FHome.SuggestedProjectFolder();
    std::filesystem::create_directories(FProjects);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FProjects);
    FManager = std::make_unique<TManagePreferences>(*FCore);
    ASSERT_TRUE(FManager->LoadSettings(FProjects));
  }

  /// The home's variables as orvmain is to be given them, each with its value ("" where the
  /// home leaves it unset).
  std::vector<std::pair<std::string, std::string>> HomeVariables() const {
    std::vector<std::pair<std::string, std::string>> vars;
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_RUNTIME_DIR"})
      vars.emplace_back(name, FHome.Env()(name).value_or(""));
    return vars;
  }

  /// How orvmain runs unattended in this home: its variables, the console in the home's
  /// "stdout.txt" and "stderr.txt", Variables (" NAME=value" shell words) added.
  TUnattended InHome(const std::string& Variables = "") const {
    TUnattended how;
    how.Home = HomeVariables();
    how.Variables = Variables;
    how.Console = FHome.Root();
    return how;
  }

  /// A project saved in the project folder whose two sides of ConnectionType are Server's
  /// databases SourceDb and TargetDb; its full file name. A data comparison has every table
  /// pair of the run selected, as a new adaptive project has it.
  std::string SaveLiveProject(const std::string& Name, const std::string& ConnectionType,
                              const TTestServer& Server, const std::string& SourceDb,
                              const std::string& TargetDb, const TLiveProject& How = {}) {
    std::unique_ptr<TBaseProject> p;
    TBaseProject::CreateProject(How.Type, p, FManager->Preferences());
    auto* project = static_cast<TSchemaCompareProject*>(p.get());
    project->SetProjectName(Name);
    project->SetFilePath(FProjects);
    project->SetSourceType(ConnectionType);
    project->SetTargetType(ConnectionType);
    const std::pair<TBaseConnection*, std::string> sides[] = {
        {project->SourceConnection(), SourceDb}, {project->TargetConnection(), TargetDb}};
    for (const auto& [side, database] : sides) {
      side->SetServerName(Server.Host);
      dynamic_cast<TLinkSettings&>(*side).Port = Server.Port;
      side->SetUserName(Server.User);
      side->SetDatabase(database);
      side->SetSavePassword(!How.StoredPassword.empty());
      if (!How.StoredPassword.empty())
        side->SetPassword(How.StoredPassword);
    }
    if (!How.TargetUser.empty())
      project->TargetConnection()->SetUserName(How.TargetUser);
    project->CreateOptions();
    if (auto* data = dynamic_cast<TDataCompareProject*>(project))
      data->SetUpdateMode(1);
    if (How.Adjust)
      How.Adjust(*project);
    EXPECT_TRUE(project->SaveProject(false)) << project->ProcessError();
    return project->FullFileName();
  }

  TSettingsHome FHome;
  std::string FProjects;
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
};

} // namespace orv::test
