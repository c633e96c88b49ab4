#pragma once
// A window test in a home of its own: the settings loaded there, the main window over them once
// StartMaster runs, the main-thread queue pumped, and projects over snapshot files saved into the
// project folder and entered in the window's project list.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "support/settings_home_test.h"
#include "ui/support/toast_texts.h"
#include "ui/shell/master_form.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace orv::ui::test {

/// A project of Type over snapshot files (no Target for a schema view) saved in Folder; its full
/// file name, empty when it could not be saved (and why in Error).
inline std::string SaveSnapshotProjectIn(TManagePreferences& Preferences, const std::string& Folder, TProjectType Type,
                                         const std::string& Name, const std::filesystem::path& Source,
                                         const std::filesystem::path& Target = {},
                                         const std::function<void(TBaseProject&)>& Change = nullptr,
                                         std::string* Error = nullptr) {
  std::unique_ptr<TBaseProject> project;
  TBaseProject::CreateProject(Type, project, Preferences.Preferences());
  project->SetProjectName(Name);
  project->SetFilePath(Folder);
  project->SetSourceType("TSnapshotConnection");
  static_cast<TSnapshotConnection*>(project->SourceConnection())->Filename = Source.string();
  if (auto* compare = dynamic_cast<TSchemaCompareProject*>(project.get()); compare && !Target.empty()) {
    compare->SetTargetType("TSnapshotConnection");
    static_cast<TSnapshotConnection*>(compare->TargetConnection())->Filename = Target.string();
  }
  project->CreateOptions();
  if (Change)
    Change(*project);
  if (!project->SaveProject(false)) {
    if (Error)
      *Error = project->ProcessError();
    return {};
  }
  return project->FullFileName();
}

class TMasterWindowTest : public orv::test::TSettingsHomeTest {
protected:
  void SetUp() override {
    InstallRunServices();
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
    orv::test::CloseAllToasts();
  }
  void TearDown() override {
    FMaster.reset();
    orv::test::CloseAllToasts();
  }

  /// Opens the main window at Width x Height and lets it settle.
  void StartMaster(int Width = 1200, int Height = 800) {
    TMasterServices services;
    services.Preferences = FManager.get();
    services.Queue = &FQueue;
    services.Terminate = [](int) {};
    FMaster = std::make_unique<TfMainWindow>(&FCmd, std::move(services));
    FMaster->resize(Width, Height);
    FMaster->show();
    Pump();
  }
  /// A few passes of the main-thread queue and the window's events.
  void Pump(int Passes = 3) {
    for (int i = 0; i < Passes; ++i) {
      FQueue.ProcessPending();
      QCoreApplication::processEvents();
    }
  }
  /// Pumps until Done holds, for Seconds at the most; whether it holds.
  bool PumpUntil(const std::function<bool()>& Done, int Seconds = 60) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(Seconds);
    while (!Done() && std::chrono::steady_clock::now() < deadline) {
      FQueue.WaitAndProcess(10);
      QCoreApplication::processEvents();
    }
    return Done();
  }

  /// A project of Type saved in the project folder over snapshot files (no Target for a schema
  /// view); its full file name.
  std::string SaveSnapshotProject(TProjectType Type, const std::string& Name, const std::filesystem::path& Source,
                                  const std::filesystem::path& Target = {},
                                  const std::function<void(TBaseProject&)>& Change = nullptr) {
    std::string error;
    const std::string file = SaveSnapshotProjectIn(*FManager, FProjects, Type, Name, Source, Target, Change, &error);
    EXPECT_FALSE(file.empty()) << error;
    return file;
  }
  /// A new entry of the window's project list for the saved project File.
  TProjectListItem* AddEntry(const std::string& Name, const std::string& File, TProjectType Type) {
    TProjectListItem* entry = FMaster->ProjectFiles()->ProjectList()->Add();
    entry->ProjectName = Name;
    entry->ProjectFilename = File;
    entry->ProjectType = Type;
    return entry;
  }

  TMainThreadQueue FQueue;
  TCmdLineData FCmd;
  std::unique_ptr<TfMainWindow> FMaster;
};

} // namespace orv::ui::test
