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
#include "ui/projects/drop_panel_holder.h"
#include "ui/projects/load_filter_form.h"
#include "ui/projects/map_and_filter_form.h"
#include "ui/projects/mapping_form.h"
#include "ui/projects/new_database_form.h"
#include "ui/projects/project_options_form.h"
#include "ui/projects/schema_filter_form.h"
#include "ui/projects/server_list_info.h"
#include "ui/widgets/syn_edit.h"

#include "shot_registry.h"
#include "shot_window.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/edit_project_form.h"
#include "ui/projects/project_options_form.h"
#include "ui/shell/master_form.h"

#include <QtWidgets/QPushButton>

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

/// The editor of the saved Project, opened by the project manager's Edit; nil when it did not
/// load.
TfEditProject* EditSaved(TShotWindow& Window, TBaseProject& Project, TProjectType Type) {
  // The project is written to disk first, since the list entry is made from the path that
  // SaveProject returns. Callers therefore finish their settings before they call this.
  TProjectListItem* entry = Window.AddProject(Project.ProjectName(), Window.SaveProject(Project), Type);
  TTabItem* tab = entry ? Window.EditFromManager(*entry) : nullptr;
  // A null entry or tab is passed on as null, and a tab that holds another kind of form fails the
  // cast, so the one test below covers all three failures.
  auto* editor = tab ? dynamic_cast<TfEditProject*>(tab->Form.get()) : nullptr;
  if (!editor)
    std::fprintf(stderr, "orv_screenshots: the editor of \"%s\" did not open\n", Project.ProjectName().c_str());
  return editor;
}

/// A schema list as the server's answer hands it to the mapping page.
void Answer(TfMapping& Page, TConnectSide Side, const std::string& Names) {
  // Names is one comma-separated string. It goes straight to the page's completion handler with a
  // success status, so no server has to answer.
  TCommandData data(Names);
  bool cancel = false;
  Page.CompleteSchemaList(-1, TCUAction::taLoadSchemaNames, Side, data, nullptr, TStatusResult::srCmdSuccess, cancel);
}

/// A MySQL comparison on a server that is not there (its loads fail at once).
void MySqlSides(TSchemaCompareProject& Project) {
  // The types are set before the connections are fetched, so the loop fills the objects that stand
  // after the type change. Both sides get the same server, user and database.
  Project.SetSourceType("TMySQLConnection");
  Project.SetTargetType("TMySQLConnection");
  for (TBaseConnection* side : {Project.SourceConnection(), Project.TargetConnection()}) {
    side->SetServerName("127.0.0.1");
    side->SetUserName("orv");
    side->SetDatabase("shop");
  }
}

// Gives 1 when the page cannot be reached, otherwise the result of Shoot; the registered set adds
// these numbers up.
int ShootMapAndFilter(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  TShotWindow window(Master, Folder, Look);
  TSchemaCompareProject project(nullptr, window.Preferences().Preferences());
  project.SetProjectName("Shop mapping");
  MySqlSides(project);
  // Options are created once the connection types are set and before the project is saved, an
  // order that all four shots here keep.
  project.CreateOptions();
  // Three entries separated by commas, each of another form: one in braces, one with a percent
  // sign at both ends, and one in quotes that ends in a space.
  project.SetObjectLoadFilter("{Trigger},%tmp%,\"<table>%old \"");
  project.SetColumnLoadFilter("audit_%");
  TMapItem* main = project.MapList()->Add();
  main->SetSourceName("sales");
  main->SetTargetName("sales");
  project.MapList()->SetActive(true);
  TfEditProject* editor = EditSaved(window, project, TProjectType::ptSchemaCompare);
  // The tests run from left to right: the tab is selected before MapAndFilter is read, and each
  // pointer is tested before the next one is reached through it.
  if (!editor || !editor->SelectTab(TEditTab::etMap) || !editor->MapAndFilter || !editor->MapAndFilter->Mapping)
    return 1;
  // The page asks the servers for their schemas; these answers stand in for theirs.
  Settle(1000);
  TfMapping& mapping = *editor->MapAndFilter->Mapping;
  // The names dbo, sales and hr are in both lists, archive and staging only at the source and
  // reporting only at the target, so the page has schemas with and without a counterpart.
  Answer(mapping, TConnectSide::csiSource, "dbo,sales,hr,archive,staging");
  Answer(mapping, TConnectSide::csiTarget, "dbo,sales,hr,reporting");
  // Matching needs the names of both sides, so the click follows both answers. The new row is
  // added last and is not there yet when the click does its work.
  mapping.bAllMatch->click();
  mapping.AddNewRow();
  return window.Shoot("map_and_filter");
}

int ShootSchemaFilter(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  TShotWindow window(Master, Folder, Look);
  TSchemaViewProject project(nullptr, window.Preferences().Preferences());
  project.SetProjectName("Sales schemas");
  project.SetSourceType("TPGConnection");
  project.SourceConnection()->SetServerName("127.0.0.1");
  project.SourceConnection()->SetUserName("app");
  project.SourceConnection()->SetDatabase("sales");
  // The include list is quoted name by name, unlike the plain list the server's answer carries.
  // Its two names are among the six loaded below, so the page gets both included and other
  // schemas.
  project.SourceConnection()->SetSchemaToInclude("'public','sales'");
  project.CreateOptions();
  TfEditProject* editor = EditSaved(window, project, TProjectType::ptSchemaView);
  // A null editor also ends here, so a failed opening prints this message after the one from
  // EditSaved.
  if (!editor || !editor->SelectTab(TEditTab::etFilter) || !editor->SchemaFilter) {
    std::fprintf(stderr, "orv_screenshots: the schema view's editor shows no schema filter page\n");
    return 1;
  }
  Settle(1000);
  TfSchemaFilter& page = *editor->SchemaFilter;
  page.SetFilter(true);
  TCommandData data(std::string("public,sales,hr,audit,reporting,staging"));
  bool cancel = false;
  // The helper Answer takes only a TfMapping, so the same arguments are handed to this page's own
  // handler here.
  page.DoLoadSchemaNames(-1, TCUAction::taLoadSchemaNames, TConnectSide::csiSource, data, nullptr,
                         TStatusResult::srCmdSuccess, cancel);
  return window.Shoot("schema_filter");
}

int ShootOptions(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  TShotWindow window(Master, Folder, Look);
  TSchemaCompareProject project(nullptr, window.Preferences().Preferences());
  project.SetProjectName("Sales options");
  project.SetSourceType("TSQLConnection");
  project.SetTargetType("TSQLConnection");
  project.CreateOptions();
  TfEditProject* editor = EditSaved(window, project, TProjectType::ptSchemaCompare);
  if (!editor || !editor->SelectTab(TEditTab::etOptions) || !editor->POptions)
    return 1;
  Settle();
  TfProjectOptions& page = *editor->POptions;
  // The row is looked up by the option's name, so the shot does not depend on its position in the
  // grid. The scroll that follows brings the view's current row into sight before the picture is
  // taken.
  page.FocusRow(page.FindRow("TransactionIsolation"));
  page.VT->scrollTo(page.VT->currentIndex());
  return window.Shoot("project_options");
}

int ShootNewDatabase(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  TShotWindow window(Master, Folder, Look);
  TSchemaCompareProject project(nullptr, window.Preferences().Preferences());
  project.SetProjectName("Shop new database");
  MySqlSides(project);
  project.CreateOptions();
  TfEditProject* editor = EditSaved(window, project, TProjectType::ptSchemaCompare);
  // The button is searched by its object name below the source side's active connect form. A null
  // at any step of the chain gives a null button, so one message serves for them all.
  auto* plus = editor && editor->Source && editor->Source->ActiveConnectForm
                   ? editor->Source->ActiveConnectForm->findChild<QPushButton*>("bCreateDB")
                   : nullptr;
  if (!plus) {
    std::fprintf(stderr, "orv_screenshots: the MySQL frame has no \"+\"\n");
    return 1;
  }
  // Counts the failures of both pictures. The function below captures it by reference, so its
  // additions are still there after WithModal returns.
  int blank = 0;
  // The click is passed as a function because a modal panel can hold its caller until it closes;
  // the second function works on the panel in the meantime.
  const bool opened = window.WithModal([&] { plus->click(); }, [&](QWidget& Box) {
    // The box may be the dialog itself or a window that holds it, so the cast is tried first and
    // the search among its children second.
    auto* dialog = qobject_cast<TfNewDatabase*>(&Box);
    if (!dialog)
      dialog = Box.findChild<TfNewDatabase*>();
    if (!dialog) {
      ++blank;
      return;
    }
    // The server's character sets and collations, as its answer lists them.
    dialog->LoadDefaults("utf8mb4 - UTF-8 Unicode;latin1 - cp1252 West European\r"
                         "utf8mb4_general_ci - UTF-8 Unicode;latin1_swedish_ci - cp1252 West European");
    TypeInto(dialog->eMyDatabase, "orv_sales");
    // Index 1 is the second entry, latin1 in the order given to LoadDefaults. The script below
    // names the same character set and the database typed above, so the three have to be changed
    // together.
    dialog->cbMyCharset->setCurrentIndex(1);
    blank += window.Shoot("new_database_mysql");
    dialog->HaveRun = false;
    dialog->RequestScript(/*AsPreview=*/true);
    TCommandData script(std::string("CREATE DATABASE `orv_sales`\r\n   DEFAULT CHARACTER SET = latin1\r\n;\r\n"));
    bool cancel = false;
    // The script is handed over as the server's successful answer to the preview request, so the
    // card fills without a database being made.
    dialog->DoManageDatabase(-1, TCUAction::taMakeDatabase, TConnectSide::csiBoth, script, nullptr,
                             TStatusResult::srCmdSuccess, cancel);
    blank += window.Shoot("new_database_script");
    // Buttons are told apart by their text, and hidden ones are passed over. The loop stops after
    // the click, since that can close the dialog the remaining buttons belong to.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->text() == "Cancel" && button->isVisible()) {
        button->click();
        break;
      }
  });
  // Without a panel the second function has added nothing, so the failure is counted here.
  if (!opened) {
    std::fprintf(stderr, "orv_screenshots: the Create New Database panel did not open\n");
    ++blank;
  }
  return blank;
}

// The constant exists for its initialiser, which registers the set during static initialisation;
// its value is not read here.
const bool registered = RegisterShotSet("project_views", [](TfMainWindow& Master, const std::string& Folder,
                                                               const std::string& Look) {
  // C++ leaves the order in which the operands of + are evaluated open, so no shot may rely on
  // another having run. Each one makes its own TShotWindow and project.
  return ShootMapAndFilter(Master, Folder, Look) + ShootSchemaFilter(Master, Folder, Look) +
         ShootOptions(Master, Folder, Look) + ShootNewDatabase(Master, Folder, Look);
});

} // namespace
} // namespace orv::ui::shots
