// The schema compare tab's filter drop-down on a SQL Server snapshot pair: the filter header,
// the result buttons with "Same" pressed, the object-type and schema trees, and a text filter.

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
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/projects/filter_row_panel.h"
#include "ui/schema/compare_filter_bar.h"
#include "ui/schema/compare_item.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"

#include "shot_registry.h"
#include "shot_window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <chrono>
#include <filesystem>
#include <memory>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

int ShootCompareFilter(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  shots::TShotWindow window(Master, Folder, Look);
  const fs::path fixtures = shots::UiFixtures() / "schema_compare";
  const std::string file = window.SaveSnapshotProject(TProjectType::ptSchemaCompare, "Sales to test",
                                                      fixtures / "sqlserver_source.xml", fixtures / "sqlserver_target.xml");
  if (file.empty()) {
    std::fprintf(stderr, "orv_screenshots: the filter project could not be saved\n");
    return 1;
  }
  auto* form = window.RunTab<TfSchemaCompare>("Sales to test", file, TProjectType::ptSchemaCompare);
  if (!form || !form->FilterBar()->CompareItem()) {
    std::fprintf(stderr, "orv_screenshots: the filter comparison did not complete\n");
    return 1;
  }

  // A filter to show: equal objects hidden, views filtered out, one text filter applied and a
  // second one being typed.
  TCompareFilterBar* bar = form->FilterBar();
  TfCompareItem* item = bar->CompareItem();
  item->bSame->click();
  TfDropPanelHolder* manager = item->FilterTree();
  for (int i = 0; i < manager->vtFilter->topLevelItemCount(); ++i)
    if (manager->vtFilter->topLevelItem(i)->text(2) == "Views")
      manager->vtFilter->topLevelItem(i)->setSelected(true);
  manager->ChangeFilterSelect(0);
  manager->bTextFilter->click();
  if (!manager->CalcItems().empty()) {
    manager->CalcItems().back()->eValue->setText("order");
    manager->CalcItems().back()->bApply->click();
  }
  manager->bTextFilter->click();
  bar->bFilter->ShowPanel();
  shots::Settle();
  // The drop-down is a window of its own over the tab: the window's picture holds it.
  const int blank = window.Shoot("schema_compare_filter");
  bar->bFilter->HidePanel();
  shots::Settle();
  return blank;
}

const bool registered = shots::RegisterShotSet("schema_compare_filter", ShootCompareFilter);

} // namespace
} // namespace orv::ui
