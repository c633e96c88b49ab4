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
#include "shot_window.h"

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

int ShootSchemaViewCommands(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  shots::TShotWindow window(Master, Folder, Look);
  const fs::path snapshot = shots::UiFixtures() / "schema_compare" / "sqlserver_source.xml";
  auto* view = window.RunTab<TfSchemaView>(
      "Sales", window.SaveSnapshotProject(TProjectType::ptSchemaView, "Sales", snapshot), TProjectType::ptSchemaView);
  if (!view) {
    std::fprintf(stderr, "orv_screenshots: the SQL Server schema view did not load\n");
    return 1;
  }
  int blank = 0;
  auto shoot = [&](const char* Name) { blank += window.Shoot(Name); };

  // The search box filters the tree: the clear button and the summary above the tree show.
  view->FindEdit()->setText("order");
  view->Search().bAddFilterClick(/*ShiftDown=*/true);
  window.PumpUntil([&] { return !view->Search().FilterSummary().empty(); });
  view->Tree()->View()->expandAll();
  view->Tree()->FindItem("dbo.orders");
  shoot("schema_view_filter_bar");

  // The Actions menu, dropped from its button over the window.
  QMenu* actions = view->ActionsMenu();
  actions->popup(view->Button("bActions")->mapToGlobal(QPoint(0, view->Button("bActions")->height() + 2)));
  shoot("schema_view_actions_menu");
  actions->hide();

  view->Search().eFindRightButtonClick();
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
