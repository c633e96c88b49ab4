// The schema compare tab's drop-down panels on a SQL Server snapshot pair whose project has a
// load filter (so the Alerts button shows): the display options, the print panel and the
// tab locked while its On Completion steps run.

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
#include "ui/schema/display_options.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"

#include "shot_registry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QToolButton>

#include <chrono>
#include <filesystem>
#include <memory>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

bool PanelsPumpUntil(TMainThreadQueue& Queue, const std::function<bool()>& Done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Done() && std::chrono::steady_clock::now() < deadline) {
    Queue.WaitAndProcess(10);
    QCoreApplication::processEvents();
  }
  return Done();
}

/// The window with a dropped panel painted where it stands (it is a window of its own).
QImage WithDropped(QWidget& Window, QWidget* Panel) {
  QImage picture = Window.grab().toImage();
  if (Panel && Panel->isVisible()) {
    QPainter painter(&picture);
    painter.drawPixmap(Panel->mapToGlobal(QPoint(0, 0)) - Window.mapToGlobal(QPoint(0, 0)), Panel->grab());
  }
  return picture;
}

int ShootSchemaComparePanels(const std::string& Folder, const std::string& Look) {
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
  project->SetObjectLoadFilter("{Audit}");
  project->CreateOptions();
  if (!project->SaveProject(false)) {
    std::fprintf(stderr, "orv_screenshots: the schema compare panels project could not be saved\n");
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
  if (!form || !PanelsPumpUntil(queue, [&] { return !form->IsPending(); })) {
    std::fprintf(stderr, "orv_screenshots: the schema comparison for the panels did not complete\n");
    return 1;
  }
  shots::Settle();
  form->ChangeGroupStyle(1);
  form->ExpandContract(0);
  form->MakeFirstFocusNode(true);
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  shots::Settle();

  // The display options, dropped under their button.
  form->ToggleDisplayOptions();
  shots::Settle();
  shoot("schema_compare_tab_display_options", WithDropped(master, form->DisplayOptions()));
  form->ToggleDisplayOptions();
  shots::Settle();

  // The print panel under Print.
  if (QToolButton* print = form->Button("bPrint")) {
    print->click();
    shots::Settle();
    shoot("schema_compare_tab_print", WithDropped(master, form->PrintPanel()));
    print->click();
    shots::Settle();
  }

  // Locked while the On Completion steps run: the tools off, the note in the information panel.
  form->LockForOmComp(false);
  form->ShowOnCStatus("Generating report", false);
  shots::Settle();
  shoot("schema_compare_tab_oncompletion_lock", master.grab().toImage());
  form->LockForOmComp(true);
  shots::Settle();
  return blank;
}

const bool registered = shots::RegisterShotSet("schema_compare_panels", ShootSchemaComparePanels);

} // namespace
} // namespace orv::ui
