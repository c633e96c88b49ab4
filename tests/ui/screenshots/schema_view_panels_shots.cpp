// The schema view's item filter panel on the SQL Server snapshot: the group list of the tables
// with one hidden by a filter (a plain line), the filter drop-down open with a type filter and a
// text filter in it, and the custom-tab drop-down.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "model/filter_list.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view.h"
#include "ui/schema/schema_view_panels.h"
#include "ui/shell/master_form.h"

#include "shot_registry.h"
#include "shot_window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>

#include <chrono>
#include <filesystem>
#include <memory>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

int ShootSInfoItem(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  shots::TShotWindow window(Master, Folder, Look);
  const fs::path fixtures = shots::UiFixtures();
  int blank = 0;
  auto shoot = [&](const char* Name) {
    blank += window.Shoot(Name);
  };
  auto open = [&](const std::string& Name, const fs::path& Snapshot) {
    return window.RunTab<TfSchemaView>(Name, window.SaveSnapshotProject(TProjectType::ptSchemaView, Name, Snapshot),
                                       TProjectType::ptSchemaView);
  };

  TfSchemaView* sales = open("Sales", fixtures / "schema_compare" / "sqlserver_source.xml");
  TfSchemaViewPanels* item = sales ? sales->Panels() : nullptr;
  if (!item || !item->FilterTree()) {
    std::fprintf(stderr, "orv_screenshots: the SQL Server schema view did not load its item filter panel\n");
    return 1;
  }
  // One table hidden by a text filter: the group list shows it as a plain line.
  TfDropPanelHolder* manager = item->FilterTree();
  item->SetRemoteTextFilter("customers", static_cast<int>(TFilterObject::fioObject),
                            static_cast<int>(TFilterOperator::foNotContains), false);
  sales->Search().ApplyFilter();
  sales->NodeSelected("Tables", nullptr, 0, false);
  // The pointer over dbo.orders: an object name tracks it; the hidden dbo.customers does not.
  if (TGroupInfoView* list = sales->GroupInfo())
    for (int row = 0; row < list->model()->rowCount(); ++row)
      if (list->RowText(row) == "dbo.orders")
      {
        const QPointF at = list->visualRect(list->model()->index(row, 0)).center();
        QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &move);
      }
  shoot("schema_view_group_info");

  // The drop-down: views filtered out and the text filter above, a second row being typed.
  for (int i = 0; i < manager->vtFilter->topLevelItemCount(); ++i)
    if (manager->vtFilter->topLevelItem(i)->text(2) == "Views")
      manager->vtFilter->topLevelItem(i)->setSelected(true);
  manager->ChangeFilterSelect(0);
  manager->bTextFilter->click();
  TKivoPanelButton* button = sales->FilterButton();
  button->ShowPanel();
  shots::Settle();
  blank += window.Shoot("schema_view_filter_dropdown");
  button->HidePanel();
  shots::Settle();

  return blank;
}

const bool registered = shots::RegisterShotSet("schema_view_item_filter", ShootSInfoItem);

} // namespace
} // namespace orv::ui
