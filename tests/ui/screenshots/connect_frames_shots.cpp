// Screenshots of the connection frames in their data-source panel: SQL Server with its driver
// band, Oracle, a snapshot with its preview, and PostgreSQL on its SSL page.

#include "app/control_unit.h"
#include "app/tab_model.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "model/mysql/mysql_schema.h"
#include "model/oracle_connection.h"
#include "model/pg_connection.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"
#include "project/project_groups.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "ui/base/window_events.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/mysql_connect.h"
#include "ui/projects/oracle_connect.h"
#include "ui/projects/snapshot_connect.h"
#include "ui/projects/sql_server_connect.h"

#include "shot_registry.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

#include <filesystem>
#include <fstream>
#include <memory>

namespace orv::ui::shots {
namespace {

/// Settings in a home of their own and a tab manager whose commands go nowhere.
struct TConnectShotsEnv {
  TConnectShotsEnv() {
    std::filesystem::create_directories(Home.SuggestedProjectFolder());
    Core = std::make_unique<TLarchCoreSettings>("", "orvmain", Home.Env());
    Core->UpdateProjectFolder(Home.SuggestedProjectFolder());
    Manager = std::make_unique<TManagePreferences>(*Core);
    Manager->LoadSettings(Home.SuggestedProjectFolder());
    Control = std::make_unique<TControlUnit>(Queue, Core.get(), Manager.get());
    List = std::make_unique<TProjectList>(Manager.get());
    Tabs = std::make_unique<TTabManager>(*Control, Queue, *Manager, List.get());
    Tabs->SetCommandPort(&Port);
  }
  class TDroppedCommands : public TTabCommandPort {
  public:
    std::shared_ptr<TActionThread> CmdEvent(int, TCUAction, const std::string&, TProjectType, TConnectSide,
                                            TControlCallback, TFlowControlCallback) override {
      return nullptr;
    }
    std::shared_ptr<TActionThread> ReplayCmd(int, TCUAction, TBaseProject*, TConnectSide, TControlCallback,
                                             TFlowControlCallback) override {
      return nullptr;
    }
    void ConnectCommand(TCUAction, const TObject*, TControlCallback) override {}
  };
  /// A source panel of Kind over Original, laid out at the card's size.
  std::unique_ptr<TfDataSource> Panel(TConnectType Kind, TBaseConnection* Original) {
    auto panel = std::make_unique<TfDataSource>(Tabs.get(), nullptr);
    panel->SetProject(&Project);
    panel->SetServerList(&Servers);
    panel->SetSystemSettings(Manager->Preferences());
    panel->SetOriginalConnect(Original);
    panel->Load(TDSMode::dsmSource, Kind);
    panel->resize(430, 400);
    panel->show();
    return panel;
  }
  orv::test::TSettingsHome Home;
  std::unique_ptr<TLarchCoreSettings> Core;
  std::unique_ptr<TManagePreferences> Manager;
  TMainThreadQueue Queue;
  std::unique_ptr<TControlUnit> Control;
  std::unique_ptr<TProjectList> List;
  TDroppedCommands Port;
  std::unique_ptr<TTabManager> Tabs;
  TSchemaCompareProject Project;
  TServerList Servers;
};

int ShootSqlServerFrame(TConnectShotsEnv& Env, const std::string& Folder, const std::string& Look) {
  TSQLConnection saved;
  saved.SetServerName("sqlprod01");
  saved.SetAuthType(1);
  saved.SetUserName("sa");
  saved.SetDatabase("Sales");
  auto panel = Env.Panel(TConnectType::ctSQLServer, &saved);
  auto* frame = static_cast<TfSQLServerConnect*>(panel->ActiveConnectForm);
  SendWindowMessage(frame, wmDriverToggle);
  frame->cbDriverType->setCurrentIndex(0);
  frame->ePassword->setText("secret");
  frame->SetConnectError("OK|Connection to the Server was successful");
  Settle();
  return SavePicture(panel->grab().toImage(), Folder + "/connect_sqlserver_" + Look + ".png");
}

int ShootOracleFrame(TConnectShotsEnv& Env, const std::string& Folder, const std::string& Look) {
  TOracleConnection saved;
  saved.SetServerName("orahost.example");
  saved.ServiceName = "ORCLPDB1";
  saved.SetUserName("hr");
  auto panel = Env.Panel(TConnectType::ctOracle, &saved);
  panel->ActiveConnectForm->SetConnectError("Connection Error (More...)|Source ORA-12541: no listener");
  Settle();
  return SavePicture(panel->grab().toImage(), Folder + "/connect_oracle_" + Look + ".png");
}

int ShootSnapshotFrame(TConnectShotsEnv& Env, const std::string& Folder, const std::string& Look) {
  const std::string file = Env.Home.SuggestedProjectFolder() + "/sales snapshot.xml";
  std::ofstream(file) << "<snapshot/>";
  TSnapshotConnection saved;
  saved.Filename = file;
  auto panel = Env.Panel(TConnectType::ctSnapshot, &saved);
  auto* frame = static_cast<TfSnapshotConnect*>(panel->ActiveConnectForm);
  TMySQLSchema schema;
  schema.ServerVersion = "MariaDB 10.11.6";
  schema.ServerName = "db.example";
  schema.DatabaseName = "sales";
  schema.Created = 45280.625;
  schema.IsFiltered = true;
  TCommandData data(&schema);
  bool cancel = false;
  frame->DoLoadSnapPreview(-1, TCUAction::taLoadSchemaPreview, TConnectSide::csiSource, data, nullptr,
                           TStatusResult::srLoadDone, cancel);
  Settle();
  return SavePicture(panel->grab().toImage(), Folder + "/connect_snapshot_" + Look + ".png");
}

int ShootPostgresSslFrame(TConnectShotsEnv& Env, const std::string& Folder, const std::string& Look) {
  TPGConnection saved;
  saved.SetServerName("pg.example");
  saved.SetUserName("app");
  saved.SetDatabase("sales");
  saved.UseSSL = true;
  saved.CA = "/etc/ssl/certs/company-ca.pem";
  auto panel = Env.Panel(TConnectType::ctPostgres, &saved);
  auto* frame = static_cast<TfPostgreSQLConnect*>(panel->ActiveConnectForm);
  frame->ConnectTabs->setCurrentIndex(1);
  Settle();
  return SavePicture(panel->grab().toImage(), Folder + "/connect_postgres_ssl_" + Look + ".png");
}

int ShootConnectFrames(const std::string& Folder, const std::string& Look) {
  TConnectShotsEnv env;
  return ShootSqlServerFrame(env, Folder, Look) + ShootOracleFrame(env, Folder, Look) +
         ShootSnapshotFrame(env, Folder, Look) + ShootPostgresSslFrame(env, Folder, Look);
}

const bool registered = RegisterShotSet("connect_frames", ShootConnectFrames);

} // namespace
} // namespace orv::ui::shots
