#pragma once
// A schema view tab in the main window, offscreen, over the real controller on a snapshot
// project of the window's fixtures: saved, opened and loaded until the tab is ready.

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
#include "support/fixtures.h"
#include "ui/dialogs/toast.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view.h"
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

class TSchemaViewFixture : public ::testing::Test {
protected:
  void SetUp() override {
    InstallRunServices();
    FProjects = FHome.SuggestedProjectFolder();
    std::filesystem::create_directories(FProjects);
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FProjects);
    FManager = std::make_unique<TManagePreferences>(*FCore);
    ASSERT_TRUE(FManager->LoadSettings(FProjects));
    CloseViewToasts();
  }
  void TearDown() override {
    FMaster.reset();
    CloseViewToasts();
  }

  static std::filesystem::path SqlServerSnapshot() {
    return orv::test::FixturesDir() / "ui" / "schema_compare" / "sqlserver_source.xml";
  }
  static std::filesystem::path MySQLSnapshot() {
    return orv::test::FixturesDir() / "ui" / "schema_view" / "mysql_sales.xml";
  }

  /// Saves a schema view of Snapshot named Name, opens the window and loads it in its tab;
  /// nil when no tab came.
  TfSchemaView* OpenView(const std::string& Name, const std::filesystem::path& Snapshot,
                         const std::function<void(TBaseProject&)>& Change = nullptr) {
    std::unique_ptr<TBaseProject> p;
    TBaseProject::CreateProject(TProjectType::ptSchemaView, p, FManager->Preferences());
    p->SetProjectName(Name);
    p->SetFilePath(FProjects);
    p->SetSourceType("TSnapshotConnection");
    static_cast<TSnapshotConnection*>(p->SourceConnection())->Filename = Snapshot.string();
    p->CreateOptions();
    if (Change)
      Change(*p);
    EXPECT_TRUE(p->SaveProject(false)) << p->ProcessError();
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
    FEntry->ProjectFilename = p->FullFileName();
    FEntry->ProjectType = TProjectType::ptSchemaView;
    FEntry->SourceType = TConnectType::ctSnapshot;
    TTabItem* tab = FMaster->Tabs()->RunProjectTab(*FEntry, false);
    auto* form = tab ? dynamic_cast<TfSchemaView*>(tab->Form.get()) : nullptr;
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
  /// Selects the object of that display name in the tree.
  void Select(TfSchemaView& Form, const std::string& Name) {
    ASSERT_TRUE(Form.Tree()->FindItem(Name)) << Name;
    Pump();
  }
  static std::vector<std::string> ViewToasts() {
    std::vector<std::string> out;
    for (int i = 0; i < TfToast::StackCount(); ++i)
      if (TfToast* toast = TfToast::StackItem(i); toast && toast->isVisible())
        out.push_back(toast->MessageLabel()->text().toStdString());
    return out;
  }
  static bool Toasted(const std::string& Text) {
    const std::vector<std::string> toasts = ViewToasts();
    return std::find(toasts.begin(), toasts.end(), Text) != toasts.end();
  }
  static void CloseViewToasts() {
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
