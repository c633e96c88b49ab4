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
#include "shot_window.h"
#include "core/preferences.h"
#include "ui/shell/master_form.h"

#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QVBoxLayout>

#include <filesystem>
#include <memory>

namespace orv::ui::shots {
namespace {

// Builds two projects in memory, saves each one and opens it through the project manager's Edit,
// then photographs the editor that comes up. ShotProject makes the schema comparison with its
// completion steps, and EditSaved carries either project from saving to an open editor. Each
// project gets its own block and its own TShotWindow, so the first window is gone before the
// second is made. No connection test is run: the success message on the source card is set by
// hand. The result counts blank pictures, plus one for an editor or page that is missing.
std::unique_ptr<TSchemaCompareProject> ShotProject(TPreferences* Preferences) {
  auto project = std::make_unique<TSchemaCompareProject>(nullptr, Preferences);
  project->SetProjectName("Sales nightly");
  project->SetSourceType("TMySQLConnection");
  project->SetTargetType("TMySQLConnection");
  for (TBaseConnection* side : {project->SourceConnection(), project->TargetConnection()}) {
    // The two sides differ only in server name, so comparing the pointer with the source
    // connection is enough to tell them apart.
    side->SetServerName(side == project->SourceConnection() ? "maria-east" : "maria-west");
    side->SetUserName("orv");
    side->SetDatabase("sales");
  }
  project->CreateOptions();
  TOnCompletion& steps = *project->OnCompletion();
  steps.Active = true;
  TCompleteItem& report = *steps.Add();
  report.ActionID = 3;
  report.ItemName = "%R\\%P-%Y%M%D.html";
  TCompleteItem& mail = *steps.Add();
  // This is the second step added, so it stands in row 1 of the On Completion page, the row
  // ShootProjectEditor focuses; a step inserted before it would shift that row.
  mail.ActionID = 6;
  mail.EmailTo = "dba@example.com";
  mail.Subject = "Nightly comparison of sales";
  mail.Body = "The comparison report is attached.";
  // The attachment refers to the report step by its OCID, so that step has to be added first. With
  // an OCID of 5 the text reads " %R\%P.html {5}", with the quotes and the leading space included.
  mail.AttachmentList = "\" %R\\%P.html {" + std::to_string(report.OCID) + "}\"";
  steps.Add()->ActionID = 13;
  return project;
}

/// The editor of the saved Project, opened by the project manager's Edit; nil when it did not
/// load.
TfEditProject* EditSaved(TShotWindow& Window, TBaseProject& Project, TProjectType Type) {
  // The project is saved while the arguments are evaluated, so the list entry is made from the
  // saved result. The editor returned still belongs to the tab's form, and callers must not delete
  // it.
  TProjectListItem* entry = Window.AddProject(Project.ProjectName(), Window.SaveProject(Project), Type);
  TTabItem* tab = entry ? Window.EditFromManager(*entry) : nullptr;
  auto* editor = tab ? dynamic_cast<TfEditProject*>(tab->Form.get()) : nullptr;
  if (!editor)
    std::fprintf(stderr, "orv_screenshots: the editor of \"%s\" did not open\n", Project.ProjectName().c_str());
  return editor;
}

int ShootProjectEditor(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  int blank = 0;
  {
    TShotWindow window(Master, Folder, Look);
    // Made after the window whose preferences it points to, and therefore destroyed before it.
    std::unique_ptr<TSchemaCompareProject> project = ShotProject(window.Preferences().Preferences());
    TfEditProject* editor = EditSaved(window, *project, TProjectType::ptSchemaCompare);
    if (!editor)
      return 1;
    // The source frame after a successful Test, as the test's answer shows it.
    if (editor->Source && editor->Source->ActiveConnectForm)
      editor->Source->ActiveConnectForm->SetConnectError("OK|Connection to the Server was successful");
    blank += window.Shoot("project_editor");

    // The On Completion page, the e-mail step's settings dropped down.
    editor->SelectTab(TEditTab::etOnCompletion);
    Settle();
    if (TfOnCompletion* page = editor->OnCompletion) {
      // Rows count from zero, so 1 is the e-mail step. The drop-down has to stay open until the
      // picture is taken and is closed afterwards, before the block ends and the window goes.
      page->FocusRow(1);
      page->ChangeValue();
      blank += window.Shoot("on_completion_email");
      page->CloseDropDown();
    } else {
      std::fprintf(stderr, "orv_screenshots: the editor has no On Completion page\n");
      // A missing page costs one picture and the set goes on to the data comparison, whereas a
      // missing editor above ends it.
      ++blank;
    }
  }
  {
    TShotWindow window(Master, Folder, Look);
    TDataCompareProject project(nullptr, window.Preferences().Preferences());
    project.SetProjectName("Orders rows");
    project.SetSourceType("TSQLConnection");
    project.SetTargetType("TSQLConnection");
    project.SetUpdateMode(2);
    project.SourceConnection()->SetServerName("sql-east");
    project.SourceConnection()->SetDatabase("orders");
    project.TargetConnection()->SetServerName("sql-west");
    project.TargetConnection()->SetDatabase("orders");
    project.CreateOptions();
    // Only the null test matters here, because the picture is taken of the whole window. The early
    // return adds one to the count so that blanks from the first block are not lost.
    if (!EditSaved(window, project, TProjectType::ptDataCompare))
      return blank + 1;
    blank += window.Shoot("data_compare_connection");
  }
  return blank;
}

// The set is registered as a side effect of initialising this constant.
const bool registered = RegisterShotSet("project_editor", ShootProjectEditor);

} // namespace
} // namespace orv::ui::shots
