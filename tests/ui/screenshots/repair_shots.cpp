// Pictures of the project list maintenance window after a scan with two missing projects, its
// replace options open, and of the bulk loader's results with one name already in the list.

#include "ui/screenshots/shot_registry.h"

#include "ui/projects/bulk_manager_form.h"
#include "ui/projects/repair_form.h"

#include "app/control_unit.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

namespace orv::ui {
namespace {

int ShootRepair(const std::string& Folder, const std::string& Look) {
  orv::test::TSettingsHome home;
  const std::string projects = home.SuggestedProjectFolder();
  QDir().mkpath(QString::fromStdString(projects));
  TLarchCoreSettings core("", "orvmain", home.Env());
  core.UpdateProjectFolder(projects);
  TManagePreferences preferences(core);
  preferences.LoadSettings(projects);
  TMainThreadQueue queue;
  TProjectFilesManager files(&preferences, &queue);
  files.Load();
  struct TSeed {
    const char* Name;
    const char* Server;
    bool Saved;
  } seeds[] = {{"Orders to test", "pg-main", true}, {"Sales east to west", "srv-east", true},
               {"Stock levels", "wh1", false},      {"HR schema", "maria-hr", true},
               {"Old archive", "legacy", false}};
  int id = 1;
  for (const TSeed& s : seeds) {
    std::string file = projects + s.Name + ".xlp";
    if (s.Saved) {
      TSchemaCompareProject p(nullptr, preferences.Preferences());
      p.SetProjectName(s.Name);
      p.SetFilePath(projects);
      p.SetSourceType("TSQLConnection");
      p.SourceConnection()->SetServerName(s.Server);
      p.SourceConnection()->SetDatabase("sales");
      p.SetTargetType("TSQLConnection");
      p.TargetConnection()->SetServerName("test-server");
      p.TargetConnection()->SetDatabase("sales");
      p.SaveProject(false);
      file = p.FullFileName();
    }
    TProjectListItem* e = files.ProjectList()->Add();
    e->ProjectName = s.Name;
    e->ProjectFilename = file;
    e->ID = id++;
    e->SetSource(std::string(s.Server) + ":sales");
    e->SetTarget("test-server:sales");
    e->SetLastSaved(1);
  }
  TControlUnit control(queue, &core, &preferences);
  TfRepair repair(nullptr, control, queue);
  repair.resize(591, 822);
  repair.show();
  repair.FormInit(preferences.Preferences(), &files);
  for (int i = 0; i < 2000 && (repair.ThreadRunning() || repair.Cards->currentIndex() == 0); ++i) {
    queue.WaitAndProcess(5);
    QCoreApplication::processEvents();
  }
  repair.bMore->setChecked(true);
  repair.aMoreExecute();
  shots::Settle();
  const int blank = shots::SavePicture(repair.grab().toImage(), Folder + "/repair_results_" + Look + ".png");
  repair.hide();
  return blank;
}

int ShootBulk(const std::string& Folder, const std::string& Look) {
  orv::test::TSettingsHome home;
  const std::string projects = home.SuggestedProjectFolder();
  QDir().mkpath(QString::fromStdString(projects));
  TLarchCoreSettings core("", "orvmain", home.Env());
  core.UpdateProjectFolder(projects);
  TManagePreferences preferences(core);
  preferences.LoadSettings(projects);
  TMainThreadQueue queue;
  TProjectFilesManager files(&preferences, &queue);
  files.Load();
  const std::string found = (home.Root() / "shared" / "projects").string() + "/";
  QDir().mkpath(QString::fromStdString(found + "archive"));
  const char* const names[][2] = {{"Orders to test", "pg-main"}, {"Sales east to west", "srv-east"},
                                  {"Stock levels", "wh1"},       {"Payroll", "hr-db"}};
  int n = 0;
  for (const auto& [name, server] : names) {
    TSchemaCompareProject p(nullptr, preferences.Preferences());
    p.SetProjectName(name);
    p.SetFilePath(n % 2 ? found + "archive/" : found);
    p.SetSourceType("TSQLConnection");
    p.SourceConnection()->SetServerName(server);
    p.SourceConnection()->SetDatabase("sales");
    p.SetTargetType("TSQLConnection");
    p.TargetConnection()->SetServerName("test-server");
    p.TargetConnection()->SetDatabase("sales");
    p.SaveProject(false);
    ++n;
  }
  TProjectListItem* existing = files.ProjectList()->Add();
  existing->ProjectName = "Payroll";
  existing->IsNew = false;
  TfBulkManager bulk(nullptr, queue);
  bulk.resize(591, 831);
  bulk.show();
  bulk.FormInit(preferences.Preferences(), &files);
  bulk.eFind->setText(QString::fromStdString(found));
  bulk.aApplyExecute();
  for (int i = 0; i < 4000 && bulk.ThreadRunning(); ++i) {
    queue.WaitAndProcess(5);
    QCoreApplication::processEvents();
  }
  queue.WaitAndProcess(5);
  if (bulk.Rows()->rowCount() > 1) {
    bulk.Rows()->SetChecked(0, true);
    bulk.Rows()->SetChecked(1, true);
  }
  shots::Settle();
  const int blank = shots::SavePicture(bulk.grab().toImage(), Folder + "/bulk_results_" + Look + ".png");
  bulk.hide();
  return blank;
}

const bool registered = shots::RegisterShotSet("repair", ShootRepair);
const bool registered_bulk = shots::RegisterShotSet("bulk", ShootBulk);

} // namespace
} // namespace orv::ui
