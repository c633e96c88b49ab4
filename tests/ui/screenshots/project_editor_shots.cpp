// Screenshots of the project editor: a MariaDB comparison on its connection card after a test,
// a data comparison's connection card with its settings line, and the On Completion page with
// the e-mail settings of a step dropped down.

#include "app/control_unit.h"
#include "app/tab_model.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/settings_env.h"
#include "model/connection.h"
#include "model/on_completion.h"
#include "project/data_compare_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_form.h"
#include "ui/projects/on_completion_form.h"

#include "shot_registry.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include <filesystem>
#include <memory>

namespace orv::ui::shots {
namespace {

/// Settings in a home of their own, a project list, and a tab manager whose commands go nowhere.
struct TEditorShotEnv {
  TEditorShotEnv() {
    std::filesystem::create_directories(Home.SuggestedProjectFolder());
    Core = std::make_unique<TLarchCoreSettings>("", "orvmain", Home.Env());
    Core->UpdateProjectFolder(Home.SuggestedProjectFolder());
    Manager = std::make_unique<TManagePreferences>(*Core);
    Manager->LoadSettings(Home.SuggestedProjectFolder());
    Control = std::make_unique<TControlUnit>(Queue, Core.get(), Manager.get());
    List = std::make_unique<TProjectList>(Manager.get());
    Tabs = std::make_unique<TTabManager>(*Control, Queue, *Manager, List.get());
    Tabs->SetCommandPort(&Port);
    Files = std::make_unique<TProjectFilesManager>(Manager.get(), &Queue);
    Files->Load();
    Tabs->ProjectFilesMgr = Files.get();
  }
  ~TEditorShotEnv() { Tabs->ProjectFilesMgr = nullptr; }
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
  std::unique_ptr<TProjectFilesManager> Files;
};

std::unique_ptr<TSchemaCompareProject> ShotProject(TEditorShotEnv& Env) {
  auto project = std::make_unique<TSchemaCompareProject>(nullptr, Env.Manager->Preferences());
  project->SetProjectName("Sales nightly");
  project->SetSourceType("TMySQLConnection");
  project->SetTargetType("TMySQLConnection");
  for (TBaseConnection* side : {project->SourceConnection(), project->TargetConnection()}) {
    side->SetServerName(side == project->SourceConnection() ? "maria-east" : "maria-west");
    side->SetUserName("orv");
    side->SetDatabase("sales");
  }
  TOnCompletion& steps = *project->OnCompletion();
  steps.Active = true;
  TCompleteItem& report = *steps.Add();
  report.ActionID = 3;
  report.ItemName = "%R\\%P-%Y%M%D.html";
  TCompleteItem& mail = *steps.Add();
  mail.ActionID = 6;
  mail.EmailTo = "dba@example.com";
  mail.Subject = "Nightly comparison of sales";
  mail.Body = "The comparison report is attached.";
  mail.AttachmentList = "\" %R\\%P.html {" + std::to_string(report.OCID) + "}\"";
  steps.Add()->ActionID = 13;
  return project;
}

/// The editor on Project; with AfterTest the source frame shows a successful test's result.
int ShootEditorOn(std::unique_ptr<TBaseProject> Project, TEditorShotEnv& env, bool AfterTest, int Height,
                  const std::string& File) {
  TProjectListItem* entry = env.List->Add();
  entry->ProjectName = Project->ProjectName();
  QWidget host;
  auto* layout = new QVBoxLayout(&host);
  layout->setContentsMargins(0, 0, 0, 0);
  TTabItem* tab = env.Tabs->MakeTabItem(TTabType::ttProjectEdit, "Edit", "");
  tab->PMItem = entry;
  TfEditProject editor(*env.Tabs, *tab, &host);
  host.resize(1121, Height);
  host.show();
  editor.FormInit(entry, env.Manager.get());
  editor.Show();
  TCommandData data = std::move(Project);
  bool cancel = false;
  editor.ThreadDone(tab->TabID, TCUAction::taEditProject, TConnectSide::csiBoth, data, nullptr,
                    TStatusResult::srCmdSuccess, cancel);
  Settle();
  editor.ConfigMainPosition();
  if (AfterTest && editor.Source && editor.Source->ActiveConnectForm)
    editor.Source->ActiveConnectForm->SetConnectError("OK|Connection to the Server was successful");
  Settle();
  int failed = SavePicture(host.grab().toImage(), File);
  editor.Close();
  return failed;
}

int ShootEditor(const std::string& Folder, const std::string& Look) {
  TEditorShotEnv env;
  return ShootEditorOn(ShotProject(env), env, /*AfterTest=*/true, 715, Folder + "/project_editor_" + Look + ".png");
}

int ShootDataCompareCard(const std::string& Folder, const std::string& Look) {
  TEditorShotEnv env;
  auto project = std::make_unique<TDataCompareProject>(nullptr, env.Manager->Preferences());
  project->SetProjectName("Orders rows");
  project->SetSourceType("TSQLConnection");
  project->SetTargetType("TSQLConnection");
  project->SetUpdateMode(2);
  project->SourceConnection()->SetServerName("sql-east");
  project->SourceConnection()->SetDatabase("orders");
  project->TargetConnection()->SetServerName("sql-west");
  project->TargetConnection()->SetDatabase("orders");
  // Tall enough for the settings line under the panels.
  return ShootEditorOn(std::move(project), env, /*AfterTest=*/false, 900,
                       Folder + "/data_compare_connection_" + Look + ".png");
}

int ShootOnCompletion(const std::string& Folder, const std::string& Look) {
  TEditorShotEnv env;
  std::unique_ptr<TSchemaCompareProject> project = ShotProject(env);
  TfOnCompletion page;
  page.resize(836, 591);
  page.show();
  page.Load(project.get(), nullptr, env.Manager->Preferences());
  Settle();
  page.FocusRow(1);
  page.ChangeValue();
  Settle();
  QImage picture = page.grab().toImage();
  if (TDropDownPanel* host = page.DropPanel; host && host->isVisible()) {
    QPainter painter(&picture);
    const QPoint at = host->geometry().topLeft() - page.mapToGlobal(QPoint(0, 0));
    painter.drawPixmap(at, host->grab());
    painter.setPen(Qt::gray);
    painter.drawRect(QRect(at, host->size()).adjusted(0, 0, -1, -1));
  }
  page.CloseDropDown();
  return SavePicture(picture, Folder + "/on_completion_email_" + Look + ".png");
}

int ShootProjectEditor(const std::string& Folder, const std::string& Look) {
  return ShootEditor(Folder, Look) + ShootDataCompareCard(Folder, Look) + ShootOnCompletion(Folder, Look);
}

const bool registered = RegisterShotSet("project_editor", ShootProjectEditor);

} // namespace
} // namespace orv::ui::shots
