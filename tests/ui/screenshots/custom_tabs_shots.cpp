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
#include "shot_window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QPainter>

#include <chrono>
#include <filesystem>
#include <memory>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

int ShootCustomTabs(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  shots::TShotWindow window(Master, Folder, Look);
  // Saving comes first because the tab is run from the saved project file, here with a single
  // snapshot as its source.
  const std::string file = window.SaveSnapshotProject(TProjectType::ptSchemaView, "Sales",
                                                      shots::UiFixtures() / "schema_compare" / "sqlserver_source.xml");
  auto* form = window.RunTab<TfSchemaView>("Sales", file, TProjectType::ptSchemaView);
  if (form)
    window.PumpUntil([&] { return !form->CustomTabsRunning(); });
  // The form is tested again because a null form skips the wait above. The custom tabs are asked
  // for only once they have stopped running.
  if (!form || !form->CustomTabs()) {
    std::fprintf(stderr, "orv_screenshots: the schema view for its custom tabs did not load\n");
    return 1;
  }
  form->CustomTabs()->CreateNewDocumentTab("Laravel 13 Doc - orders", "Schema::create('orders', ...);");
  form->CustomTabs()->CreateNewTab("Query", "select id, placed\r\nfrom dbo.orders\r\nwhere id > 10");
  // The query tab was created last, so it becomes the selected one and the document tab stays
  // beside it on the bar.
  form->CustomTabs()->SetLastTabAsSelected();
  // The button is found by its object name and type; a change to either ends the shot here with 1.
  auto* button = form->Widget()->findChild<TKivoPanelButton*>("bDisplayOptions");
  if (!button) {
    std::fprintf(stderr, "orv_screenshots: the schema view has no Tabs button\n");
    return 1;
  }
  // The panel must be open and settled before the picture is taken, or the drop-down would be
  // missing from it.
  button->ShowPanel();
  shots::Settle();
  // The result is kept in a variable because the panel still has to be closed and settled before
  // returning.
  const int blank = window.Shoot("schema_view_tabs_mgmt");
  button->HidePanel();
  shots::Settle();
  return blank;
}

const bool registered = shots::RegisterShotSet("schema_view_tabs_mgmt", ShootCustomTabs);

} // namespace
} // namespace orv::ui
