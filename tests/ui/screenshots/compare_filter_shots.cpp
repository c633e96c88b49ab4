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
#include "ui/projects/dp_cntr.h"
#include "ui/projects/filter_row_panel.h"
#include "ui/schema/compare_filter_bar.h"
#include "ui/schema/compare_item.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_form.h"

#include "shot_registry.h"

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

int ShootCompareFilter(const std::string& Folder, const std::string& Look) {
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
  project->SetTargetType("TSnapshotConnection");
  static_cast<TSnapshotConnection*>(project->TargetConnection())->Filename = (fixtures / "sqlserver_target.xml").string();
  project->CreateOptions();
  if (!project->SaveProject(false)) {
    std::fprintf(stderr, "orv_screenshots: the filter project could not be saved\n");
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
  entry->ProjectName = project->ProjectName();
  entry->ProjectFilename = project->FullFileName();
  entry->ProjectType = TProjectType::ptSchemaCompare;
  TTabItem* tab = master.Tabs()->RunProjectTab(*entry, false);
  auto* form = tab ? dynamic_cast<TfSchemaCompare*>(tab->Form.get()) : nullptr;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (form && form->IsPending() && std::chrono::steady_clock::now() < deadline) {
    queue.WaitAndProcess(10);
    QCoreApplication::processEvents();
  }
  if (!form || form->IsPending() || !form->FilterBar()->CompareItem()) {
    std::fprintf(stderr, "orv_screenshots: the filter comparison did not complete\n");
    return 1;
  }
  shots::Settle();

  // A filter to show: equal objects hidden, views filtered out, one text filter applied and a
  // second one being typed.
  TCompareFilterBar* bar = form->FilterBar();
  TfCompareItem* item = bar->CompareItem();
  item->bSame->click();
  TfDPCntr* manager = item->FilterTree();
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
  QImage picture = master.grab().toImage();
  if (QWidget* drop = bar->bFilter->PanelForm(); drop && drop->isVisible()) {
    QPainter painter(&picture);
    painter.drawPixmap(drop->geometry().topLeft() - master.mapToGlobal(QPoint(0, 0)), drop->grab());
  }
  bar->bFilter->HidePanel();
  shots::Settle();
  return shots::SavePicture(picture, Folder + "/schema_compare_filter_" + Look + ".png");
}

const bool registered = shots::RegisterShotSet("schema_compare_filter", ShootCompareFilter);

} // namespace
} // namespace orv::ui
