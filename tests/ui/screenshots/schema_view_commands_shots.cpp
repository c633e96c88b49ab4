// The schema view's commands on the SQL Server snapshot: the search and filter bar with a text
// filter applied and its summary, the Actions menu, the migration document tab and the
// dependency panel.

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
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view.h"
#include "ui/shell/master_form.h"

#include "shot_registry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <chrono>
#include <filesystem>
#include <memory>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

bool PumpCommandsViewUntil(TMainThreadQueue& Queue, const std::function<bool()>& Done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!Done() && std::chrono::steady_clock::now() < deadline) {
    Queue.WaitAndProcess(10);
    QCoreApplication::processEvents();
  }
  return Done();
}

int ShootSchemaViewCommands(const std::string& Folder, const std::string& Look) {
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
  std::unique_ptr<TBaseProject> p;
  TBaseProject::CreateProject(TProjectType::ptSchemaView, p, preferences.Preferences());
  p->SetProjectName("Sales");
  p->SetFilePath(projects);
  p->SetSourceType("TSnapshotConnection");
  static_cast<TSnapshotConnection*>(p->SourceConnection())->Filename = snapshot.string();
  p->CreateOptions();
  if (!p->SaveProject(false)) {
    std::fprintf(stderr, "orv_screenshots: the schema view project could not be saved\n");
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
  entry->ProjectFilename = p->FullFileName();
  entry->ProjectType = TProjectType::ptSchemaView;
  entry->SourceType = TConnectType::ctSnapshot;
  TTabItem* tab = master.Tabs()->RunProjectTab(*entry, false);
  auto* view = tab ? dynamic_cast<TfSchemaView*>(tab->Form.get()) : nullptr;
  if (!view || !PumpCommandsViewUntil(queue, [&] { return !view->IsPending(); })) {
    std::fprintf(stderr, "orv_screenshots: the SQL Server schema view did not load\n");
    return 1;
  }
  int blank = 0;
  auto shoot = [&](const char* Name) {
    shots::Settle();
    blank += shots::SavePicture(master.grab().toImage(), Folder + "/" + Name + "_" + Look + ".png");
  };

  // The search box filters the tree: the clear button and the summary above the tree show.
  view->FindEdit()->setText("order");
  view->bAddFilterClick(/*ShiftDown=*/true);
  PumpCommandsViewUntil(queue, [&] { return !view->FilterSummary().empty(); });
  view->Tree()->View()->expandAll();
  view->Tree()->FindItem("dbo.orders");
  shoot("schema_view_filter_bar");

  // The Actions menu, photographed as its own pop-up.
  QMenu* actions = view->ActionsMenu();
  actions->popup(view->Button("bActions")->mapToGlobal(QPoint(0, view->Button("bActions")->height() + 2)));
  shots::Settle();
  blank += shots::SavePicture(actions->grab().toImage(), Folder + "/schema_view_actions_menu_" + Look + ".png");
  actions->hide();

  view->eFindRightButtonClick();
  shots::Settle();
  view->Tree()->FindItem("dbo.orders");
  shots::Settle();
  view->GenerateLaravelMigration(/*ShiftDown=*/false);
  shoot("schema_view_migration_doc");

  view->Tree()->FindItem("dbo.orders");
  shots::Settle();
  view->GenerateDependsList();
  shoot("schema_view_dependency");
  return blank;
}

const bool registered = shots::RegisterShotSet("schema_view_commands", ShootSchemaViewCommands);

} // namespace
} // namespace orv::ui
