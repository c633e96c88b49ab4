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

int ShootSchemaCompare(const std::string& Folder, const std::string& Look) {
  shots::TShotWindow window(1180, 760);
  TfMaster7& master = window.Master();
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
  auto shoot = [&](const char* Name, const QImage& Picture) {
    blank += shots::SavePicture(Picture, Folder + "/" + Name + "_" + Look + ".png");
  };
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
  window.PumpUntil([&] { return !form->CommandRunning(); });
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
