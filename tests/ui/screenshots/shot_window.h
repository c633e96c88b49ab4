// The main window of a shot set over a settings home of its own: projects over the fixture
// snapshots are saved in its project folder and run in their tabs until they are ready.
#pragma once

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
#include "ui/shell/master_form.h"

#include "shot_registry.h"
#include "ui/support/master_window_test.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace orv::ui::shots {

/// The window's fixtures: tests/fixtures/ui of the source tree.
inline std::filesystem::path UiFixtures() { return std::filesystem::path(ORV_SOURCE_DIR) / "tests" / "fixtures" / "ui"; }

/// Lets the main-thread queue and the window work until Done holds, a minute at the most.
inline bool PumpQueueUntil(TMainThreadQueue& Queue, const std::function<bool()>& Done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Done() && std::chrono::steady_clock::now() < deadline) {
    Queue.WaitAndProcess(10);
    QCoreApplication::processEvents();
  }
  return Done();
}

class TShotWindow {
public:
  TShotWindow(int Width, int Height)
      : FProjects((InstallRunServices(), FHome.SuggestedProjectFolder())), FCore("", "orvmain", FHome.Env()),
        FPreferences(FCore) {
    QDir().mkpath(QString::fromStdString(FProjects));
    FCore.UpdateProjectFolder(FProjects);
    FPreferences.LoadSettings(FProjects);
    TMasterServices services;
    services.Preferences = &FPreferences;
    services.Queue = &FQueue;
    services.Terminate = [](int) {};
    FMaster = std::make_unique<TfMaster7>(&FCommandLine, std::move(services));
    FMaster->resize(Width, Height);
    FMaster->show();
    Settle();
  }

  TfMaster7& Master() { return *FMaster; }
  TMainThreadQueue& Queue() { return FQueue; }
  TManagePreferences& Preferences() { return FPreferences; }
  const std::string& ProjectFolder() const { return FProjects; }
  bool PumpUntil(const std::function<bool()>& Done) { return PumpQueueUntil(FQueue, Done); }

  /// A project of Type over snapshot files (no Target for a schema view) saved in the project
  /// folder; its full file name, empty when it could not be saved.
  std::string SaveSnapshotProject(TProjectType Type, const std::string& Name, const std::filesystem::path& Source,
                                  const std::filesystem::path& Target = {},
                                  const std::function<void(TBaseProject&)>& Change = nullptr) {
    return test::SaveSnapshotProjectIn(FPreferences, FProjects, Type, Name, Source, Target, Change);
  }

  /// Runs the saved project File in its tab until the tab's form is no longer pending; the
  /// form, nil when none came or it never ended.
  template <class TForm>
  TForm* RunTab(const std::string& Name, const std::string& File, TProjectType Type,
                TProjectListItem** Entry = nullptr) {
    if (File.empty())
      return nullptr;
    TProjectListItem* entry = FMaster->ProjectFiles()->ProjectList()->Add();
    entry->ProjectName = Name;
    entry->ProjectFilename = File;
    entry->ProjectType = Type;
    if (Type == TProjectType::ptSchemaView)
      entry->SourceType = TConnectType::ctSnapshot;
    if (Entry)
      *Entry = entry;
    TTabItem* tab = FMaster->Tabs()->RunProjectTab(*entry, false);
    auto* form = tab ? dynamic_cast<TForm*>(tab->Form.get()) : nullptr;
    if (!form || !PumpUntil([&] { return !form->IsPending(); }))
      return nullptr;
    Settle();
    return form;
  }

private:
  orv::test::TSettingsHome FHome;
  std::string FProjects;
  TLarchCoreSettings FCore;
  TManagePreferences FPreferences;
  TMainThreadQueue FQueue;
  TCmdLineData FCommandLine;
  std::unique_ptr<TfMaster7> FMaster;
};

} // namespace orv::ui::shots
