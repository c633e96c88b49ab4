// The script views: the script tab with its notes pane and a coloured script, the same tab
// for a switched direction, and the runner after a run with errors.

#include "shot_registry.h"

#include "app/tab_model.h"
#include "core/alert_list.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "loader/control_types.h"
#include "model/connection.h"
#include "model/mysql/mysql_schema.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "ui/script/std_data_display_form.h"
#include "ui/script/svr_sync_form.h"
#include "ui/shell/master_form.h"

#include <QtCore/QDir>

namespace orv::ui::shots {
namespace {

constexpr const char* kScript =
    "-- Bring sales_test in line with sales\n"
    "ALTER TABLE `orders` ADD COLUMN `shipped` DATE NULL;\n"
    "CREATE TABLE `customer_notes` (\n"
    "  `id` INT NOT NULL AUTO_INCREMENT,\n"
    "  `customer_id` INT NOT NULL,\n"
    "  `note` VARCHAR(400) NOT NULL DEFAULT 'none',\n"
    "  PRIMARY KEY (`id`)\n"
    ");\n"
    "UPDATE `orders` SET `status` = 'open' WHERE `status` IS NULL;\n"
    "SELECT COUNT(*) FROM `orders`;\n";

std::unique_ptr<TSchemaCompareProject> MakeProject(TManagePreferences& Preferences) {
  auto project = std::make_unique<TSchemaCompareProject>(nullptr, Preferences.Preferences());
  project->SetProjectName("Sales to test");
  project->SetSourceType("TMySQLConnection");
  project->SetTargetType("TMySQLConnection");
  project->SourceConnection()->SetServerName("db1.example");
  project->SourceConnection()->SetDatabase("sales");
  project->TargetConnection()->SetServerName("db2.example");
  project->TargetConnection()->SetDatabase("sales_test");
  project->SetSourceSchema(std::make_unique<TMySQLSchema>(), false);
  project->SetTargetSchema(std::make_unique<TMySQLSchema>(), false);
  project->CreateOptions();
  return project;
}

int ShootScriptViews(const std::string& Folder, const std::string& Look) {
  orv::test::TSettingsHome home;
  const std::string projects = home.SuggestedProjectFolder();
  QDir().mkpath(QString::fromStdString(projects));
  TLarchCoreSettings core("", "orvmain", home.Env());
  core.UpdateProjectFolder(projects);
  TManagePreferences preferences(core);
  preferences.LoadSettings(projects);
  TMainThreadQueue queue;
  TCmdLineData command_line;
  TMasterServices services;
  services.Preferences = &preferences;
  services.Queue = &queue;
  int blank = 0;
  auto shoot = [&](const char* Name, QWidget& Form) {
    Settle();
    blank += SavePicture(Form.grab().toImage(), Folder + "/" + Name + "_" + Look + ".png");
  };
  TfMaster7 master(&command_line, services);
  master.resize(1100, 700);
  master.show();
  Settle();
  TTabManager& tabs = *master.Tabs();
  TProjectList* list = master.ProjectFiles()->ProjectList();
  for (const bool switched : {false, true}) {
    TProjectListItem* entry = list->Add();
    entry->ProjectName = "Sales to test";
    entry->SwitchActive = switched;
    TTabItem* tab = tabs.MakeTabItem(TTabType::ttScript, "Script Sales to test", "");
    tab->PMItem = entry;
    std::unique_ptr<TSchemaCompareProject> project = MakeProject(preferences);
    TfSvrSync form(tabs, *tab, master.BasePanel());
    form.FormInit(entry, &preferences);
    auto result = std::make_unique<TMakeScriptResult>();
    result->ActiveScript = kScript;
    result->FAlerts = std::make_unique<TAlertList>();
    result->FAlerts->AddAlert(TErrorState::esWarning, "Tables", "Column orders.status changes from NULL to NOT NULL",
                              0, "orders", false);
    result->FAlerts->AddAlert(TErrorState::esSuggestion, "Tables", "customer_notes has no foreign key to customers",
                              0, "customer_notes", false);
    TCommandData data = std::move(result);
    bool cancel = false;
    form.ThreadDone(tab->TabID, TCUAction::taMakeScript, TConnectSide::csiBoth, data, project.get(),
                    TStatusResult::srProjectDone, cancel);
    form.resize(1000, 620);
    form.setWindowFlag(Qt::Window);
    form.Show();
    shoot(switched ? "script_tab_switched" : "script_tab", form);
    if (!switched) {
      // The runner after a run with errors, fed as an executor that runs statements itself.
      TStdDataDisplay& run = form.Runner()->Runner();
      run.BeginProcessedScriptExecution(nullptr);
      run.AddProcessedScriptMessage("ALTER TABLE `orders` ADD COLUMN `shipped` DATE NULL", false, 2);
      run.AddProcessedScriptMessage("Table 'customer_notes' already exists (Line: 3)", true, 3);
      run.AddProcessedScriptMessage("UPDATE `orders` SET `status` = 'open': 12 rows", false, 9);
      run.AddProcessedScriptMessage("Unknown column 'status' in 'where clause'\r\nwhile running line 9", true, 9);
      run.EndProcessedScriptExecution();
      form.Runner()->FlushResultRows();
      shoot("script_runner_errors", form);
    }
    form.ConfirmCloseTab = true;
  }
  return blank;
}

const bool registered = RegisterShotSet("script views", ShootScriptViews);

} // namespace
} // namespace orv::ui::shots
