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
#include "ui/widgets/larch_cmp_panel.h"
#include "ui/schema/results_view.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"

#include "shot_registry.h"
#include "shot_window.h"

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

int ShootSchemaCompare(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  shots::TShotWindow window(Master, Folder, Look);
  const fs::path fixtures = shots::UiFixtures() / "schema_compare";
  const std::string file = window.SaveSnapshotProject(
      TProjectType::ptSchemaCompare, "Sales to test", fixtures / "sqlserver_source.xml", fixtures / "sqlserver_target.xml", [](TBaseProject& Project) {
        Project.SourceConnection()->SetServerName("sql01");
        Project.SourceConnection()->SetDatabase("sales");
        Project.TargetConnection()->SetServerName("sql01");
        Project.TargetConnection()->SetDatabase("sales_test");
      });
  if (file.empty()) {
    std::fprintf(stderr, "orv_screenshots: the schema compare project could not be saved\n");
    return 1;
  }
  int blank = 0;
  auto* form = window.RunTab<TfSchemaCompare>("Sales to test", file, TProjectType::ptSchemaCompare);
  if (!form) {
    std::fprintf(stderr, "orv_screenshots: the schema comparison did not complete\n");
    return 1;
  }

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
  blank += window.Shoot("schema_compare");

  // The side-by-side text of the changed table, its second difference reached by Next.
  if (TfCompareDisplay* display = form->Display(); display && display->Panel()) {
    display->SelectTab(dtSQL);
    display->Panel()->NextDiff();
    display->Panel()->NextDiff();
    blank += window.Shoot("compare_panel");
  }

  // The display options, dropped down over the window.
  if (TfCompareDisplay* display = form->Display()) {
    QMenu* menu = display->OptionsMenu();
    menu->popup(Master.mapToGlobal(QPoint(Master.width() - 320, Master.height() / 2)));
    blank += window.Shoot("schema_compare_display_options");
    menu->hide();
  }

  // The On Completion lock.
  form->LockForOmComp(false);
  form->ShowOnCStatus("Saving the sync script (step 1 of 2)", false);
  shots::Settle();
  blank += window.Shoot("schema_compare_oncompletion");
  form->LockForOmComp(true);

  // The reversed direction.
  form->ChangeDirection();
  window.PumpUntil([&] { return !form->CommandRunning(); });
  form->ExpandContract(0);
  form->MakeFirstFocusNode(true);
  QMetaObject::invokeMethod(&form->FocusTimer(), "timeout", Qt::DirectConnection);
  shots::Settle();
  blank += window.Shoot("schema_compare_switched");
  return blank;
}

const bool registered = shots::RegisterShotSet("schema_compare", ShootSchemaCompare);

} // namespace
} // namespace orv::ui
