// The side-by-side display of the schema compare tab on the SQL Server snapshot pair: the
// Columns grid of a changed table, and the SQL page with its find bar after a failed find and
// the extended text strip.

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
#include "ui/schema/display_search.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"

#include "shot_registry.h"
#include "shot_window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QLineEdit>

#include <chrono>
#include <filesystem>
#include <memory>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;

int ShootCompareDisplayGrids(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  shots::TShotWindow window(Master, Folder, Look);
  const fs::path fixtures = shots::UiFixtures() / "schema_compare";
  const std::string file = window.SaveSnapshotProject(
      TProjectType::ptSchemaCompare, "Sales columns", fixtures / "sqlserver_source.xml", fixtures / "sqlserver_target.xml");
  if (file.empty()) {
    std::fprintf(stderr, "orv_screenshots: the display grids project could not be saved\n");
    return 1;
  }
  int blank = 0;
  auto* form = window.RunTab<TfSchemaCompare>("Sales columns", file, TProjectType::ptSchemaCompare);
  if (!form) {
    std::fprintf(stderr, "orv_screenshots: the display grids comparison did not complete\n");
    return 1;
  }
  for (const auto& row : form->Rows().AllRows())
    if (row->TypeImgID == 0 && row->SourceName == "orders")
      form->SetNewFocusNode(row.get());
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  shots::Settle();
  TfCompareDisplay* display = form->Display();
  if (!display) {
    std::fprintf(stderr, "orv_screenshots: the compare display did not open\n");
    return 1;
  }

  // The Columns grid: a changed type in both grids, a column only the source has.
  display->SelectTab(dtColumns);
  shots::Settle();
  blank += window.Shoot("compare_display_columns");

  // The SQL page: the extended text strip, and the find bar after a find that failed.
  display->SelectTab(dtSQL);
  TDisplaySearch* search = display->Search();
  search->SetExtendedTextVisible(true);
  search->ShowExtText(1);
  search->OpenFind();
  search->FindEdit()->setText("no such text");
  search->FindInBoth(search->FindEdit()->text(), /*Forwards=*/true, /*Init=*/true);
  shots::Settle();
  blank += window.Shoot("compare_display_find");
  return blank;
}

const bool registered = shots::RegisterShotSet("compare_display_grids", ShootCompareDisplayGrids);

} // namespace
} // namespace orv::ui
