// Screenshots of the project views: Map & Filter with mapped rows and both schema lists, the
// schema include list, the options grid with its help, the new database dialog's MySQL and
// script cards, and the server drop-down with a favourite.

#include "app/control_unit.h"
#include "app/tab_model.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "core/string_list.h"
#include "model/map_list.h"
#include "model/mysql_connection.h"
#include "project/options.h"
#include "project/project_groups.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "project/view_projects.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/dp_cntr.h"
#include "ui/projects/load_filter_form.h"
#include "ui/projects/map_and_filter_form.h"
#include "ui/projects/mapping_form.h"
#include "ui/projects/new_database_form.h"
#include "ui/projects/project_options_form.h"
#include "ui/projects/schema_filter_form.h"
#include "ui/projects/server_list_info.h"
#include "ui/widgets/syn_edit.h"

#include "shot_registry.h"

#include <QtGui/QPainter>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QVBoxLayout>

#include <filesystem>
#include <memory>

namespace orv::ui::shots {
namespace {

/// Settings in a home of their own and a tab manager whose commands go nowhere.
struct TViewsEnv {
  TViewsEnv() {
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
  /// Drops every command: the shots answer them by hand.
  class TNoCommands : public TTabCommandPort {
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
  orv::test::TSettingsHome Home;
  std::unique_ptr<TLarchCoreSettings> Core;
  std::unique_ptr<TManagePreferences> Manager;
  TMainThreadQueue Queue;
  std::unique_ptr<TControlUnit> Control;
  std::unique_ptr<TProjectList> List;
  TNoCommands Port;
  std::unique_ptr<TTabManager> Tabs;
};

void Answer(TfMapping& Page, TConnectSide Side, const std::string& Names) {
  TCommandData data(Names);
  bool cancel = false;
  Page.CompleteSchemaList(-1, TCUAction::taLoadSchemaNames, Side, data, nullptr,
                          TStatusResult::srCmdSuccess, cancel);
}

int ShootMapAndFilter(const std::string& Folder, const std::string& Look) {
  TViewsEnv env;
  TSchemaCompareProject project;
  project.SetSourceType("TMySQLConnection");
  project.SetTargetType("TMySQLConnection");
  for (TBaseConnection* side : {project.SourceConnection(), project.TargetConnection()}) {
    side->SetServerName("db.example");
    side->SetUserName("orv");
    side->SetDatabase("shop");
  }
  project.SetObjectLoadFilter("{Trigger},%tmp%,\"<table>%old \"");
  project.SetColumnLoadFilter("audit_%");
  TMapItem* main = project.MapList()->Add();
  main->SetSourceName("sales");
  main->SetTargetName("sales");
  project.MapList()->SetActive(true);
  TfMapAndFilter host(nullptr);
  host.UpdateProject(&project);
  host.Load(project.SourceConnection(), project.TargetConnection(), nullptr);
  host.Mapping->Commands = &env.Port;
  host.resize(1038, 652);
  host.show();
  host.Mapping->GetData();
  Answer(*host.Mapping, TConnectSide::csiSource, "dbo,sales,hr,archive,staging");
  Answer(*host.Mapping, TConnectSide::csiTarget, "dbo,sales,hr,reporting");
  host.Mapping->bAllMatch->click();
  host.Mapping->AddNewRow();
  Settle();
  return SavePicture(host.grab().toImage(), Folder + "/map_and_filter_" + Look + ".png");
}

int ShootSchemaFilter(const std::string& Folder, const std::string& Look) {
  TViewsEnv env;
  TSchemaViewProject project;
  project.SetSourceType("TPGConnection");
  project.SourceConnection()->SetServerName("pg.example");
  project.SourceConnection()->SetSchemaToInclude("'public','sales'");
  TfSchemaFilter page(*env.Tabs);
  page.UpdateProject(&project);
  page.Load(project.SourceConnection());
  page.resize(339, 352);
  page.show();
  page.SetFilter(true);
  TCommandData data(std::string("public,sales,hr,audit,reporting,staging"));
  bool cancel = false;
  page.DoLoadSchemaNames(-1, TCUAction::taLoadSchemaNames, TConnectSide::csiSource, data, nullptr,
                         TStatusResult::srCmdSuccess, cancel);
  Settle();
  return SavePicture(page.grab().toImage(), Folder + "/schema_filter_" + Look + ".png");
}

int ShootOptions(const std::string& Folder, const std::string& Look) {
  TViewsEnv env;
  TSchemaCompareProject project;
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  TOptions options;
  options.SetOptionsType(TOptionsType::otSSComp);
  TfProjectOptions page;
  page.SystemSettings = env.Manager->Preferences();
  page.Load();
  page.UpdateProject(&project);
  page.SetOptions(&options);
  page.resize(699, 624);
  page.show();
  page.NowShow();
  page.FocusRow(page.FindRow("TransactionIsolation"));
  page.VT->scrollTo(page.VT->currentIndex());
  Settle();
  return SavePicture(page.grab().toImage(), Folder + "/project_options_" + Look + ".png");
}

int ShootNewDatabase(const std::string& Folder, const std::string& Look) {
  TViewsEnv env;
  TMySQLConnection connection;
  connection.SetServerName("mariadb.example");
  TfNewDatabase dialog(*env.Tabs);
  dialog.SetDSConnect(&connection);
  dialog.SetTitle("Create New Database on mariadb.example");
  dialog.Load();
  dialog.LoadDefaults("utf8mb4 - UTF-8 Unicode;latin1 - cp1252 West European\r"
                      "utf8mb4_general_ci - UTF-8 Unicode;latin1_swedish_ci - cp1252 West European");
  dialog.eMyDatabase->setText("orv_sales");
  dialog.cbMyCharset->setCurrentIndex(1);
  dialog.show();
  Settle();
  int blank = SavePicture(dialog.grab().toImage(), Folder + "/new_database_mysql_" + Look + ".png");
  dialog.HaveRun = false;
  dialog.RequestScript(/*AsPreview=*/true);
  TCommandData script(std::string("CREATE DATABASE `orv_sales`\r\n   DEFAULT CHARACTER SET = utf8mb4\r\n;\r\n"));
  bool cancel = false;
  dialog.DoManageDatabase(-1, TCUAction::taMakeDatabase, TConnectSide::csiBoth, script, nullptr,
                          TStatusResult::srCmdSuccess, cancel);
  Settle();
  blank += SavePicture(dialog.grab().toImage(), Folder + "/new_database_script_" + Look + ".png");
  return blank;
}

int ShootServerDropDown(const std::string& Folder, const std::string& Look) {
  TServerList servers;
  const std::pair<const char*, const char*> entries[] = {
      {"sql-prod", "Sales"}, {"sql-prod", "Stock"}, {"sql-test", ""}, {"sql-dev", "Scratch"}};
  for (const auto& [server, db] : entries) {
    TServerListItem* item = servers.Add();
    item->ServerName = server;
    item->DatabaseName = db;
  }
  servers.Favourite(2);
  QWidget frame;
  auto* layout = new QVBoxLayout(&frame);
  auto* edit = new TEditComboPanel(&frame);
  edit->setText("sql-prod");
  layout->addWidget(edit);
  layout->addStretch(1);
  auto* container = new TfDPCntr(&frame);
  TServerListInfo* list = container->CreateSLI();
  list->ServerList = &servers;
  container->AttachServerEdit(edit, list);
  frame.resize(420, 320);
  frame.show();
  Settle();
  edit->ShowPanel();
  Settle();
  QImage picture = frame.grab().toImage();
  if (TDropDownPanel* host = edit->PanelForm(); host && host->isVisible()) {
    QPainter painter(&picture);
    const QPoint at = host->geometry().topLeft() - frame.mapToGlobal(QPoint(0, 0));
    painter.drawPixmap(at, host->grab());
    painter.setPen(Qt::gray);
    painter.drawRect(QRect(at, host->size()).adjusted(0, 0, -1, -1));
  }
  edit->HidePanel();
  return SavePicture(picture, Folder + "/server_dropdown_" + Look + ".png");
}

int ShootProjectViews(const std::string& Folder, const std::string& Look) {
  return ShootMapAndFilter(Folder, Look) + ShootSchemaFilter(Folder, Look) + ShootOptions(Folder, Look) +
         ShootNewDatabase(Folder, Look) + ShootServerDropDown(Folder, Look);
}

const bool registered = RegisterShotSet("project_views", ShootProjectViews);

} // namespace
} // namespace orv::ui::shots
