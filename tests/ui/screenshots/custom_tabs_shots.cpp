// The schema view's custom tabs on the SQL Server snapshot: a query tab and a reference
// document on the bar, with the Tabs drop-down (dpTabsMgmt) open over them.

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
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/schema/custom_tabs.h"
#include "ui/schema/schema_view.h"
#include "ui/shell/master_form.h"

#include "shot_registry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QPainter>

#include <chrono>
#include <filesystem>
#include <memory>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

int ShootCustomTabs(const std::string& Folder, const std::string& Look) {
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
  const fs::path snapshot = fs::path(ORV_SOURCE_DIR) / "tests" / "fixtures" / "ui" / "schema_compare" /
                            "sqlserver_source.xml";
  std::unique_ptr<TBaseProject> project;
  TBaseProject::CreateProject(TProjectType::ptSchemaView, project, preferences.Preferences());
  project->SetProjectName("Sales");
  project->SetFilePath(projects);
  project->SetSourceType("TSnapshotConnection");
  static_cast<TSnapshotConnection*>(project->SourceConnection())->Filename = snapshot.string();
  project->CreateOptions();
  if (!project->SaveProject(false)) {
    std::fprintf(stderr, "orv_screenshots: the custom tabs project could not be saved\n");
    return 1;
  }
  TMasterServices services;
  services.Preferences = &preferences;
  services.Queue = &queue;
  services.Terminate = [](int) {};
  TfMaster7 master(&command_line, services);
  master.resize(1180, 760);
  master.show();
  shots::Settle();
  TProjectListItem* entry = master.ProjectFiles()->ProjectList()->Add();
  entry->ProjectName = "Sales";
  entry->ProjectFilename = project->FullFileName();
  entry->ProjectType = TProjectType::ptSchemaView;
  entry->SourceType = TConnectType::ctSnapshot;
  TTabItem* tab = master.Tabs()->RunProjectTab(*entry, false);
  auto* form = tab ? dynamic_cast<TfSchemaView*>(tab->Form.get()) : nullptr;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (form && (form->IsPending() || form->CustomTabsRunning()) && std::chrono::steady_clock::now() < deadline) {
    queue.WaitAndProcess(10);
    QCoreApplication::processEvents();
  }
  if (!form || form->IsPending() || !form->CustomTabs()) {
    std::fprintf(stderr, "orv_screenshots: the schema view for its custom tabs did not load\n");
    return 1;
  }
  form->CustomTabs()->CreateNewDocumentTab("Laravel 13 Doc - orders", "Schema::create('orders', ...);");
  form->CustomTabs()->CreateNewTab("Query", "select id, placed\r\nfrom dbo.orders\r\nwhere id > 10");
  form->CustomTabs()->SetLastTabAsSelected();
  auto* button = form->Widget()->findChild<TKivoPanelButton*>("bDisplayOptions");
  if (!button) {
    std::fprintf(stderr, "orv_screenshots: the schema view has no Tabs button\n");
    return 1;
  }
  button->ShowPanel();
  shots::Settle();
  QImage picture = master.grab().toImage();
  if (QWidget* drop = button->PanelForm(); drop && drop->isVisible()) {
    QPainter painter(&picture);
    painter.drawPixmap(drop->geometry().topLeft() - master.mapToGlobal(QPoint(0, 0)), drop->grab());
  }
  button->HidePanel();
  shots::Settle();
  return shots::SavePicture(picture, Folder + "/schema_view_tabs_mgmt_" + Look + ".png");
}

const bool registered = shots::RegisterShotSet("schema_view_tabs_mgmt", ShootCustomTabs);

} // namespace
} // namespace orv::ui
