#pragma once
// A main window in which a schema comparison of two snapshot files runs in its tab, for the
// tests of the tab's panels and reports.

#include "app/control_unit.h"
#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "support/fixtures.h"
#include "ui/dialogs/toast.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::ui::test {

class TCompareTabFixture : public ::testing::Test {
protected:
  void SetUp() override {
    InstallRunServices();
    FProjects = FHome.SuggestedProjectFolder();
    std::filesystem::create_directories(FProjects);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FProjects);
    FManager = std::make_unique<TManagePreferences>(*FCore);
    ASSERT_TRUE(FManager->LoadSettings(FProjects));
    CloseTabToasts();
  }
  void TearDown() override {
    FMaster.reset();
    CloseTabToasts();
  }

  /// The SQL Server snapshot pair of the window's fixtures.
  static std::filesystem::path SqlPair(bool Target) {
    return orv::test::FixturesDir() / "ui" / "schema_compare" / (Target ? "sqlserver_target.xml" : "sqlserver_source.xml");
  }

  /// Saves the comparison of Source and Target, opens the window and runs it in its tab until
  /// the tab is ready; nil when no tab came.
  TfSchemaCompare* RunPair(const std::string& Name, const std::filesystem::path& Source,
                           const std::filesystem::path& Target,
                           const std::function<void(TSchemaCompareProject&)>& Change = nullptr) {
    std::unique_ptr<TBaseProject> p;
    TBaseProject::CreateProject(TProjectType::ptSchemaCompare, p, FManager->Preferences());
    auto* project = static_cast<TSchemaCompareProject*>(p.get());
    project->SetProjectName(Name);
    project->SetFilePath(FProjects);
    project->SetSourceType("TSnapshotConnection");
    static_cast<TSnapshotConnection*>(project->SourceConnection())->Filename = Source.string();
    project->SetTargetType("TSnapshotConnection");
    static_cast<TSnapshotConnection*>(project->TargetConnection())->Filename = Target.string();
    project->CreateOptions();
    if (Change)
      Change(*project);
    EXPECT_TRUE(project->SaveProject(false)) << project->ProcessError();

    TMasterServices services;
    services.Preferences = FManager.get();
    services.Queue = &FQueue;
    services.Terminate = [](int) {};
    FMaster = std::make_unique<TfMaster7>(&FCmd, std::move(services));
    FMaster->resize(1200, 800);
    FMaster->show();
    Pump();
    FEntry = FMaster->ProjectFiles()->ProjectList()->Add();
    FEntry->ProjectName = Name;
    FEntry->ProjectFilename = project->FullFileName();
    FEntry->ProjectType = TProjectType::ptSchemaCompare;
    TTabItem* tab = FMaster->Tabs()->RunProjectTab(*FEntry, false);
    auto* form = tab ? dynamic_cast<TfSchemaCompare*>(tab->Form.get()) : nullptr;
    if (!form)
      return nullptr;
    FTab = tab;
    EXPECT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
    Pump();
    return form;
  }
  void Pump() {
    for (int i = 0; i < 3; ++i) {
      FQueue.ProcessPending();
      QCoreApplication::processEvents();
    }
  }
  bool PumpUntil(const std::function<bool()>& Done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Done() && std::chrono::steady_clock::now() < deadline) {
      FQueue.WaitAndProcess(10);
      QCoreApplication::processEvents();
    }
    return Done();
  }
  static std::vector<std::string> TabToasts() {
    std::vector<std::string> out;
    for (int i = 0; i < TfToast::StackCount(); ++i)
      if (TfToast* toast = TfToast::StackItem(i); toast && toast->isVisible())
        out.push_back(toast->MessageLabel()->text().toStdString());
    return out;
  }
  static void CloseTabToasts() {
    for (int i = 0; i < TfToast::StackCount(); ++i)
      if (TfToast* toast = TfToast::StackItem(i))
        toast->close();
    QCoreApplication::processEvents();
  }

  orv::test::TSettingsHome FHome;
  std::string FProjects;
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
  TMainThreadQueue FQueue;
  TCmdLineData FCmd;
  std::unique_ptr<TfMaster7> FMaster;
  TProjectListItem* FEntry = nullptr;
  TTabItem* FTab = nullptr;
};

} // namespace orv::ui::test
