// The schema compare tab on a SQL Server snapshot pair: grouped by difference with a table's
// definitions side by side, the display options, the reversed direction and the On Completion
// lock.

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
#include "ui/schema/compare_display.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"

#include "shot_registry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

#include <chrono>
#include <filesystem>
#include <memory>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

bool PumpUntil(TMainThreadQueue& Queue, const std::function<bool()>& Done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Done() && std::chrono::steady_clock::now() < deadline) {
    Queue.WaitAndProcess(10);
    QCoreApplication::processEvents();
  }
  return Done();
}

int ShootSchemaCompare(const std::string& Folder, const std::string& Look) {
  InstallRunServices();
  orv::test::TSettingsHome home;
  const std::string projects = home.SuggestedProjectFolder();
  QDir().mkpath(QString::fromStdString(projects));
  TLarchCoreSettings core("", "orvmain", home.Env());
  core.UpdateProjectFolder(projects);
  TManagePreferences preferences(core);
  preferences.LoadSettings(projects);
  TMainThreadQueue queue;
  TCmdLineData command_line;

  const fs::path fixtures = fs::path(ORV_SOURCE_DIR) / "tests" / "fixtures" / "ui" / "schema_compare";
  std::unique_ptr<TBaseProject> p;
  TBaseProject::CreateProject(TProjectType::ptSchemaCompare, p, preferences.Preferences());
  auto* project = static_cast<TSchemaCompareProject*>(p.get());
  project->SetProjectName("Sales to test");
  project->SetFilePath(projects);
  project->SetSourceType("TSnapshotConnection");
  static_cast<TSnapshotConnection*>(project->SourceConnection())->Filename = (fixtures / "sqlserver_source.xml").string();
  project->SourceConnection()->SetServerName("sql01");
  project->SourceConnection()->SetDatabase("sales");
  project->SetTargetType("TSnapshotConnection");
  static_cast<TSnapshotConnection*>(project->TargetConnection())->Filename = (fixtures / "sqlserver_target.xml").string();
  project->TargetConnection()->SetServerName("sql01");
  project->TargetConnection()->SetDatabase("sales_test");
  project->CreateOptions();
  if (!project->SaveProject(false)) {
    std::fprintf(stderr, "orv_screenshots: the schema compare project could not be saved\n");
    return 1;
  }

  TMasterServices services;
  services.Preferences = &preferences;
  services.Queue = &queue;
  services.Terminate = [](int) {};
  int blank = 0;
  auto shoot = [&](const char* Name, const QImage& Picture) {
    blank += shots::SavePicture(Picture, Folder + "/" + Name + "_" + Look + ".png");
  };
  TfMaster7 master(&command_line, services);
  master.resize(1180, 760);
  master.show();
  shots::Settle();
  TProjectListItem* entry = master.ProjectFiles()->ProjectList()->Add();
  entry->ProjectName = project->ProjectName();
  entry->ProjectFilename = project->FullFileName();
  entry->ProjectType = TProjectType::ptSchemaCompare;
  TTabItem* tab = master.Tabs()->RunProjectTab(*entry, false);
  auto* form = tab ? dynamic_cast<TfSchemaCompare*>(tab->Form.get()) : nullptr;
  if (!form || !PumpUntil(queue, [&] { return !form->IsPending(); })) {
    std::fprintf(stderr, "orv_screenshots: the schema comparison did not complete\n");
    return 1;
  }
  shots::Settle();

  // Grouped by difference, a changed table focused, its SQL side by side.
  form->ChangeGroupStyle(2);
  form->ExpandContract(0);
  const TResult* table = nullptr;
  for (const auto& row : form->Rows().AllRows())
    if (row->TypeImgID == 0 && row->ObjectStatus() == TObjectStatus::osModified)
      table = row.get();
  if (table)
    form->SetNewFocusNode(table);
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  shots::Settle();
  shoot("schema_compare", master.grab().toImage());

  // The display options, dropped down over the window.
  if (TfCompareDisplay* display = form->Display()) {
    QMenu* menu = display->OptionsMenu();
    menu->popup(master.mapToGlobal(QPoint(master.width() - 320, master.height() / 2)));
    shots::Settle();
    QImage picture = master.grab().toImage();
    if (menu->isVisible()) {
      QPainter painter(&picture);
      painter.drawPixmap(menu->geometry().topLeft() - master.mapToGlobal(QPoint(0, 0)), menu->grab());
    }
    menu->hide();
    shoot("schema_compare_display_options", picture);
  }

  // The On Completion lock.
  form->LockForOmComp(false);
  form->ShowOnCStatus("Saving the sync script (step 1 of 2)", false);
  shots::Settle();
  shoot("schema_compare_oncompletion", master.grab().toImage());
  form->LockForOmComp(true);

  // The reversed direction.
  form->ChangeDirection();
  PumpUntil(queue, [&] { return !form->CommandRunning(); });
  form->ExpandContract(0);
  form->MakeFirstFocusNode(true);
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  shots::Settle();
  shoot("schema_compare_switched", master.grab().toImage());
  return blank;
}

const bool registered = shots::RegisterShotSet("schema_compare", ShootSchemaCompare);

} // namespace
} // namespace orv::ui
