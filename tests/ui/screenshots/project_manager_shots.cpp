// Pictures of the project manager tab in the main window: grouped rows with an alert row and
// a running row, the filter panel, and the history pane.

#include "ui/screenshots/shot_registry.h"

#include "ui/projects/project_manager_form.h"
#include "ui/shell/master_form.h"
#include "ui/widgets/row_list.h"

#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "project/history_list.h"
#include "project/project_files_manager.h"
#include "project/project_groups.h"
#include "project/project_list.h"

#include <QtCore/QDir>

namespace orv::ui {
namespace {

void SeedProjects(TManagePreferences& APreferences) {
  TProjectFilesManager files(&APreferences);
  files.Load();
  TProjectGroups& groups = *files.ProjectGroups();
  groups.Clear();
  const char* group_names[] = {"Default", "Sales", "Warehouse"};
  for (int g = 0; g < 3; ++g) {
    TProjectGroup* group = groups.Add();
    group->GroupID = g;
    group->GroupName = group_names[g];
    group->Expanded = g != 2;
  }
  struct TSeed {
    const char* Name;
    TProjectType Type;
    int Group;
    const char* Source;
    const char* Target;
  } seeds[] = {
      {"Orders to test", TProjectType::ptSchemaCompare, 0, "pg-main:orders", "pg-test:orders"},
      {"Orders data", TProjectType::ptDataCompare, 0, "pg-main:orders", "pg-test:orders"},
      {"HR schema", TProjectType::ptSchemaView, 0, "maria-hr:hr", ""},
      {"Sales east to west", TProjectType::ptSchemaCompare, 1, "srv-east:sales", "srv-west:sales"},
      {"Sales prices", TProjectType::ptDataCompare, 1, "srv-east:sales", "srv-west:sales"},
      {"Sales snapshot", TProjectType::ptSchemaCompare, 1, "", ":"},
      {"Stock levels", TProjectType::ptSchemaCompare, 2, "wh1:stock", "wh2:stock"},
  };
  int n = 0;
  for (const TSeed& s : seeds) {
    TProjectListItem* e = files.ProjectList()->Add();
    e->ProjectName = s.Name;
    e->ProjectType = s.Type;
    e->ProjectGroupID = s.Group;
    e->SetSource(s.Source);
    e->SetTarget(s.Target);
    e->SetAskSrcPassword(n == 3);
    e->SetAskTgtPassword(false);
    e->LastRun = n == 2 ? 0 : 46000.5 + n;
    e->Favourite = n == 4 ? 1 : 0;
    e->HasOnCompletion = n == 4 || n == 1;
    e->Selected = n == 0;
    e->IsNew = false;
    THistoryItem* h = files.HistoryList()->Add();
    h->PID = e->ID;
    h->HistoryName = s.Name;
    h->ProjectType = static_cast<int32_t>(s.Type);
    h->ProjectDesc = e->SourceAndTarget();
    h->LastUsed = 46000.5 + n;
    h->Frequency = n + 1;
    ++n;
  }
  files.ProjectSettings()->SetGroupsOn(true);
  files.Save(TListProtectType::ptAll);
}

int ShootProjectManager(const std::string& Folder, const std::string& Look) {
  orv::test::TSettingsHome home;
  const std::string projects = home.SuggestedProjectFolder();
  QDir().mkpath(QString::fromStdString(projects));
  TLarchCoreSettings core("", "orvmain", home.Env());
  core.UpdateProjectFolder(projects);
  TManagePreferences preferences(core);
  preferences.LoadSettings(projects);
  SeedProjects(preferences);
  TMainThreadQueue queue;
  TCmdLineData command_line;
  TMasterServices services;
  services.Preferences = &preferences;
  services.Queue = &queue;
  int blank = 0;
  auto shoot = [&](const char* AName, QWidget& AWindow) {
    shots::Settle();
    blank += shots::SavePicture(AWindow.grab().toImage(), Folder + "/" + AName + "_" + Look + ".png");
  };
  TfMaster7 master(&command_line, services);
  master.resize(1280, 720);
  master.show();
  shots::Settle();
  auto* manager = dynamic_cast<TfProjectManager*>(master.Tabs()->ProjectMgr());
  if (!manager)
    return 1;
  TProjectList& list = *master.ProjectFiles()->ProjectList();
  TProjectListItem* failed = list.FindByName("Orders to test");
  failed->ItemStatus = TItemStatus::psCntFailed;
  failed->AlertMsg = "Connection to pg-test failed: password authentication failed for user \"orv\"|details";
  TProjectListItem* running = list.FindByName("Sales east to west");
  running->Running = true;
  running->StartedRun = 46010.25;
  running->UpdateMsg = "Loading tables|12";
  manager->RefreshProjectList();
  manager->FocusNode(list.FindByName("Orders data"), true);
  shoot("project_manager", master);
  manager->aFilterExecute();
  shoot("project_manager_filter", master);
  manager->aFilterExecute();
  manager->ShowHistory();
  shoot("project_manager_history", master);
  running->Running = false;
  return blank;
}

const bool registered = shots::RegisterShotSet("project_manager", ShootProjectManager);

} // namespace
} // namespace orv::ui
