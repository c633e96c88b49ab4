// The script views: the script tab with its notes pane and a coloured script, the same tab
// for a switched direction, and the runner after a run with errors.

#include "shot_registry.h"
#include "shot_window.h"
#include "ui/schema/schema_compare.h"
#include "ui/shell/master_forms.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>


#include "app/tab_model.h"
#include "app/tab_closer.h"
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

/// Script on the selected schema compare tab, as the user clicks it: the script tab it opened
/// once its script is made, nil when none came.
TfSvrSync* ScriptFromCompare(TShotWindow& Window, TfSchemaCompare& Compare) {
  QWidget* page = TabFormWidget(&Compare);
  auto* script = page ? page->findChild<QToolButton*>("bSync") : nullptr;
  if (!script || !script->isEnabled()) {
    std::fprintf(stderr, "orv_screenshots: the comparison's Script is %s\n", script ? "disabled" : "missing");
    return nullptr;
  }
  script->click();
  TfSvrSync* form = nullptr;
  Window.PumpUntil([&] {
    TTabItem* tab = Window.ActiveTab();
    form = tab && tab->TabType == TTabType::ttScript ? dynamic_cast<TfSvrSync*>(tab->Form.get()) : nullptr;
    return form && !tab->CommandRunning();
  });
  Settle(500);
  if (!form)
    std::fprintf(stderr, "orv_screenshots: Script left the tab \"%s\" selected\n",
                 Window.ActiveTab() ? Window.ActiveTab()->TabCaption.c_str() : "");
  return form;
}

int ShootScriptViews(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  TShotWindow window(Master, Folder, Look);
  const std::filesystem::path fixtures = UiFixtures() / "schema_compare";
  auto* compare = window.RunTab<TfSchemaCompare>(
      "Sales to test",
      window.SaveSnapshotProject(TProjectType::ptSchemaCompare, "Sales to test", fixtures / "sqlserver_source.xml",
                                 fixtures / "sqlserver_target.xml"),
      TProjectType::ptSchemaCompare);
  TTabItem* compare_tab = window.ActiveTab();
  TfSvrSync* form = compare ? ScriptFromCompare(window, *compare) : nullptr;
  if (!form) {
    std::fprintf(stderr, "orv_screenshots: Script of the comparison opened no script tab\n");
    return 1;
  }
  int blank = window.Shoot("script_tab");

  // The script's editor with a search typed into the tab's search box: its hits marked.
  QWidget* script_page = TabFormWidget(form);
  for (QLineEdit* box : script_page ? script_page->findChildren<QLineEdit*>() : QList<QLineEdit*>())
    if (box->isVisible() && box->placeholderText() == "Search Text") {
      TypeInto(box, "orders");
      break;
    }
  blank += window.Shoot("sql_editor");
  // The alerts of the script, its panel in view.
  form->ShowAlerts();
  blank += window.Shoot("alerts_panel");
  // The same comparison the other way round, and its script (the first script tab closed, as
  // the user closes it).
  Master.Tabs()->Closer().CloseSelectedTab();
  Settle();
  Master.Tabs()->SelectTabByItem(compare_tab);
  Settle();
  Settle(800);
  compare->ChangeDirection();
  // Script comes back once the closed script tab has reported and the switched compare stands.
  QWidget* compare_page = TabFormWidget(compare);
  auto* script_button = compare_page ? compare_page->findChild<QToolButton*>("bSync") : nullptr;
  window.PumpUntil([&] {
    return !compare->CommandRunning() && !compare->IsPending() && script_button && script_button->isEnabled();
  }, 30);
  Settle();
  TfSvrSync* switched = ScriptFromCompare(window, *compare);
  if (!switched) {
    std::fprintf(stderr, "orv_screenshots: Script of the switched comparison opened no script tab\n");
    return blank + 1;
  }
  blank += window.Shoot("script_tab_switched");
  // The runner after a run with errors, fed as an executor that runs statements itself.
  TStdDataDisplay& run = switched->Runner()->Runner();
  run.BeginProcessedScriptExecution(nullptr);
  run.AddProcessedScriptMessage("ALTER TABLE [dbo].[orders] ADD [note] varchar(50) NULL", false, 2);
  run.AddProcessedScriptMessage("There is already an object named 'regions' in the database. (Line: 3)", true, 3);
  run.AddProcessedScriptMessage("UPDATE [dbo].[orders] SET [placed] = GETDATE(): 12 rows", false, 9);
  run.AddProcessedScriptMessage("Invalid column name 'status'.\r\nwhile running line 9", true, 9);
  run.EndProcessedScriptExecution();
  switched->Runner()->FlushResultRows();
  blank += window.Shoot("script_runner_errors");

  return blank;
}

const bool registered = RegisterShotSet("script views", ShootScriptViews);

} // namespace
} // namespace orv::ui::shots
