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
#include "shot_window.h"
#include "ui/projects/edit_project_form.h"
#include "ui/shell/master_form.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

#include <filesystem>
#include <fstream>
#include <memory>

namespace orv::ui::shots {
namespace {

/// The source side of a new project's editor, its connection type chosen from its Type list as
/// the user chooses it; the frame that shows, nil when none.
TfConnectForm* SourceFrame(TfEditProject& Editor, const QString& Kind) {
  TfDataSource* side = Editor.Source;
  // The null test has to come first, since the type list is looked up through the side.
  if (!side || !Choose(side->findChild<QComboBox*>("cbType"), Kind))
    return nullptr;
  // Choosing the type decides which frame is active, so the frame is read only after the window
  // has settled.
  Settle();
  return side->ActiveConnectForm;
}

// The cast gives null both when no frame shows and when the frame is of another type. Either way
// the result is 1, which the caller adds up like a blank picture, and the other frames are still
// tried.
int ShootSqlServerFrame(TShotWindow& Window, TfEditProject& Editor) {
  auto* frame = dynamic_cast<TfSQLServerConnect*>(SourceFrame(Editor, "SQL Server"));
  if (!frame)
    return 1;
  TypeInto(frame->findChild<QLineEdit*>("cbServer"), "sqlprod01");
  // The authentication type is chosen and settled before the user and password are typed, so the
  // text goes into the fields as that choice leaves them.
  Choose(frame->findChild<QComboBox*>("cbAuthType"), "SQL Server");
  Settle();
  TypeInto(frame->findChild<QLineEdit*>("eUser"), "sa");
  TypeInto(frame->findChild<QLineEdit*>("ePassword"), "secret");
  SendWindowMessage(frame, wmDriverToggle);
  frame->cbDriverType->setCurrentIndex(0);
  // The answer of a successful Test.
  frame->SetConnectError("OK|Connection to the Server was successful");
  return Window.Shoot("connect_sqlserver");
}

// The base form type is enough here, as the fields are found by object name and the answer is set
// through the base.
int ShootOracleFrame(TShotWindow& Window, TfEditProject& Editor) {
  TfConnectForm* frame = SourceFrame(Editor, "Oracle");
  if (!frame)
    return 1;
  TypeInto(frame->findChild<QLineEdit*>("ddHost"), "orahost.example");
  TypeInto(frame->findChild<QLineEdit*>("eServiceName"), "ORCLPDB1");
  TypeInto(frame->findChild<QLineEdit*>("eUser"), "hr");
  // The answer of a Test that found no listener.
  frame->SetConnectError("Connection Error (More...)|Source ORA-12541: no listener");
  return Window.Shoot("connect_oracle");
}

int ShootSnapshotFrame(TShotWindow& Window, TfEditProject& Editor) {
  auto* frame = dynamic_cast<TfSnapshotConnect*>(SourceFrame(Editor, "Snapshot"));
  if (!frame)
    return 1;
  const std::string file = Window.ProjectFolder() + "/sales snapshot.xml";
  // The stream is a temporary that closes at the end of this statement, so the file is complete on
  // disk before its path is typed.
  std::ofstream(file) << "<snapshot/>";
  if (QLineEdit* edit = frame->cbSnapshot->lineEdit())
    TypeInto(edit, file);
  // The preview's answer for a MariaDB snapshot.
  TMySQLSchema schema;
  schema.ServerVersion = "MariaDB 10.11.6";
  schema.ServerName = "db.example";
  schema.DatabaseName = "sales";
  schema.Created = 45280.625;
  schema.IsFiltered = true;
  // The command data is built on the address of the local schema, so the schema must live until
  // the preview call below has returned.
  TCommandData data(&schema);
  bool cancel = false;
  // The handler is called directly with a finished load, so the preview's values come from the
  // schema filled above and not from the file, which holds just an empty root element.
  frame->DoLoadSnapPreview(-1, TCUAction::taLoadSchemaPreview, TConnectSide::csiSource, data, nullptr,
                           TStatusResult::srLoadDone, cancel);
  return Window.Shoot("connect_snapshot");
}

int ShootPostgresSslFrame(TShotWindow& Window, TfEditProject& Editor) {
  auto* frame = dynamic_cast<TfPostgreSQLConnect*>(SourceFrame(Editor, "PostgreSQL"));
  if (!frame)
    return 1;
  TypeInto(frame->findChild<QLineEdit*>("cbServer"), "pg.example");
  TypeInto(frame->findChild<QLineEdit*>("eUser"), "app");
  TypeInto(frame->findChild<QLineEdit*>("cbDatabase"), "sales");
  frame->ConnectTabs->setCurrentIndex(1);
  Settle();
  // A click toggles the box, so it is sent only when the box is unchecked; otherwise it would turn
  // SSL off.
  if (auto* ssl = frame->findChild<QCheckBox*>("cbUseSSL"); ssl && !ssl->isChecked())
    ssl->click();
  return Window.Shoot("connect_postgres_ssl");
}

int ShootConnectFrames(TfMainWindow& Master, const std::string& Folder, const std::string& Look) {
  TShotWindow window(Master, Folder, Look);
  TTabItem* tab = window.NewFromManager();
  // A missing tab and a tab with another kind of form both end as a null editor, so one test
  // covers them.
  auto* editor = tab ? dynamic_cast<TfEditProject*>(tab->Form.get()) : nullptr;
  if (!editor) {
    std::fprintf(stderr, "orv_screenshots: New Project opened no editor\n");
    return 1;
  }
  // All four share one editor, and C++ does not fix the order in which the operands of + are
  // evaluated. This works because each function first chooses its own connection type and does not
  // rely on the frame another one left. The results add up: two missing frames and two good
  // pictures give 2.
  return ShootSqlServerFrame(window, *editor) + ShootOracleFrame(window, *editor) +
         ShootSnapshotFrame(window, *editor) + ShootPostgresSslFrame(window, *editor);
}

// The initializer runs at program start, which is what enters the set in the registry; nothing
// here reads the variable.
const bool registered = RegisterShotSet("connect_frames", ShootConnectFrames);

} // namespace
} // namespace orv::ui::shots
