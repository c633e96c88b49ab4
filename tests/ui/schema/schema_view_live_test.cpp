// The schema view tab against the PostgreSQL test server: a schema view project loads its
// database, a table shows on "SQL", a PostgreSQL source leaves "Print" disabled after the
// On Completion lock, and "Save Source Snapshot" proposes its name and toasts when saved.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/cmd_line_data.h"
#include "core/core_settings.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/password_key.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "loader/postgres/pg_test_database.h"
#include "model/base_schema.h"
#include "model/link_settings.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/view_projects.h"
#include "support/test_servers.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/dialogs/toast.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/tab_bar.h"

#include <QtWidgets/QTreeView>
#include "ui/shell/master_form.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtGui/QContextMenuEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// Drives the real main window over a freshly created PostgreSQL database, as a user would, by tab,
// key and mouse. Each test creates its objects first, since the tab shows what the load finds,
// then lets Save write a project file and Start open the window. A project list entry that names
// the file is run as a tab, and PumpUntil works the queue until the form is no longer pending.
// Loads, queries and snapshots finish only while the test thread pumps, so a result is read after
// a pump and an in-between state before it. The window borrows the fixture's preferences and
// queue, which must outlive it.
class SchemaViewLiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    InstallRunServices();
    // This key is kept outside the fixture, so TearDown has to clear it or it would carry over
    // into the next test. It is set before Save stores a password in a project.
    Crypto::SetPasswordKeyText(std::string("schema-view-live-test-key"));
    FProjects = FHome.SuggestedProjectFolder();
    fs::create_directories(FProjects);
    // Built on the environment of FHome and pointed at FProjects, the same folder LoadSettings
    // reads and Save writes to.
    FCore = std::make_unique<TLarchCoreSettings>("", "orvmain", FHome.Env());
    FCore->UpdateProjectFolder(FProjects);
    FManager = std::make_unique<TManagePreferences>(*FCore);
    // A fatal failure in SetUp makes GoogleTest leave out the test body but still run TearDown, so
    // the tests may rely on FManager being loaded.
    ASSERT_TRUE(FManager->LoadSettings(FProjects));
    // Set after LoadSettings, so that loaded settings cannot replace it, and before Save hands
    // these preferences to a project.
    FManager->Preferences()->DBSettings()->UseCleanPostgreSQLLoader = true;
  }
  void TearDown() override {
    // The window goes first, while the queue and preferences it points to are still alive and the
    // password key is still set.
    FMaster.reset();
    Crypto::SetPasswordKeyText(std::nullopt);
  }
  // Builds a project through the project classes and returns the path of the file written, which
  // the test puts in its list entry. A failed save is reported with the project's own error but
  // does not stop the test, so the path comes back in that case too.
  std::string Save(const std::string& Name, const orv::test::TTestServer& Server, const std::string& Database) {
    std::unique_ptr<TBaseProject> p;
    TBaseProject::CreateProject(TProjectType::ptSchemaView, p, FManager->Preferences());
    p->SetProjectName(Name);
    p->SetFilePath(FProjects);
    // The source type comes before SourceConnection() is asked for, because the settings below are
    // made on the connection that belongs to that type.
    p->SetSourceType("TPGConnection");
    TBaseConnection* side = p->SourceConnection();
    side->SetServerName(Server.Host);
    // The port is a member of TLinkSettings, not of the base class. The cast is to a reference, so
    // a connection of another kind throws std::bad_cast here instead of giving a null pointer.
    dynamic_cast<TLinkSettings&>(*side).Port = Server.Port;
    side->SetUserName(Server.User);
    side->SetDatabase(Database);
    side->SetSavePassword(true);
    side->SetPassword(Server.Password);
    p->CreateOptions();
    EXPECT_TRUE(p->SaveProject(false)) << p->ProcessError();
    return p->FullFileName();
  }
  // Opens the window on the fixture's services. It is called after Save and before anything uses
  // FMaster, which is null until then.
  void Start() {
    TMasterServices services;
    services.Preferences = FManager.get();
    services.Queue = &FQueue;
    // Does nothing, so a request to terminate leaves the test process running.
    services.Terminate = [](int) {};
    FMaster = std::make_unique<TfMainWindow>(&FCmd, std::move(services));
    // Clicks at cell positions, focus checks and the grabbed picture all need a shown window with
    // a real size.
    FMaster->resize(1200, 800);
    FMaster->show();
    FQueue.ProcessPending();
    QCoreApplication::processEvents();
  }
  // Runs the queue and the Qt event loop in turn until Done holds or 90 seconds have passed. Both
  // are needed, as work may wait in either. The steady clock keeps a change of the system time
  // from moving the deadline. Done is asked once more at the end, so a condition met in the last
  // round still counts; it is therefore called at least twice and must have no side effects.
  bool PumpUntil(const std::function<bool()>& Done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!Done() && std::chrono::steady_clock::now() < deadline) {
      FQueue.WaitAndProcess(20);
      QCoreApplication::processEvents();
    }
    return Done();
  }
  // Looks for an exact match among the toasts on the stack at this moment, so it has to be asked
  // while the toast is still there. Empty stack slots are passed over.
  static bool Toasted(const std::string& Text) {
    for (int i = 0; i < TfToast::StackCount(); ++i)
      if (TfToast* toast = TfToast::StackItem(i); toast && toast->MessageLabel()->text().toStdString() == Text)
        return true;
    return false;
  }

  // The order of these members matters, because they are destroyed from last to first: the window
  // goes before the queue and the preferences, FManager before the FCore it was built on, and the
  // settings home last.
  orv::test::TSettingsHome FHome;
  std::string FProjects;
  std::unique_ptr<TLarchCoreSettings> FCore;
  std::unique_ptr<TManagePreferences> FManager;
  TMainThreadQueue FQueue;
  TCmdLineData FCmd;
  std::unique_ptr<TfMainWindow> FMaster;
};

TEST_F(SchemaViewLiveTest, APostgreSQLViewLoadsAndSavesItsSourceSnapshot) {
  // The macro also brings `server` into scope, which the rest of the test uses.
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase db(server, "orv_sv_src");
  db.Exec("create table orders (id integer primary key, placed date not null, note varchar(20))");
  db.Exec("create view recent as select id from orders");
  const std::string file = Save("PgView", server, db.Name());
  Start();
  // The entry takes the place of a row in the user's project list. Its file, project type and
  // source type have to agree with what Save wrote.
  TProjectListItem* entry = FMaster->ProjectFiles()->ProjectList()->Add();
  entry->ProjectName = "PgView";
  entry->ProjectFilename = file;
  entry->ProjectType = TProjectType::ptSchemaView;
  entry->SourceType = TConnectType::ctPostgres;
  TTabItem* tab = FMaster->Tabs()->RunProjectTab(*entry, false);
  // A missing tab gives a null form, so the assertion below reports it instead of the test
  // crashing.
  auto* form = tab ? dynamic_cast<TfSchemaView*>(tab->Form.get()) : nullptr;
  ASSERT_NE(nullptr, form);
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  ASSERT_NE(nullptr, form->Tree());
  // FindItem does more than look the item up: the details checked next are those of the table it
  // found.
  ASSERT_TRUE(form->Tree()->FindItem("public.orders"));
  QCoreApplication::processEvents();
  EXPECT_EQ(dtSQL, form->Details()->SelectedTabID());
  EXPECT_NE(std::string::npos, form->Details()->SQLText()->Text().find("orders"));
  EXPECT_TRUE(form->Details()->TabVisible(dtData)) << "a live source has a Data tab";
  // Asks about visibility relative to the form, so the answer does not depend on whether the
  // form's own parents are shown.
  EXPECT_TRUE(form->Button("bSnapshot")->isVisibleTo(form->Widget()));
  // A PostgreSQL table's indexes are listed by name (no kind caption); its columns have no
  // properties.
  form->Details()->SelectTab(dtIndexes);
  // Must hold before the cells are read. With a single row, the first argument of Text can only be
  // the column and the second the row: Text(2, 0) is the third column of the first row.
  ASSERT_EQ(1, form->Details()->GridModel()->rowCount()) << "the primary key's index";
  EXPECT_EQ("orders_pkey", form->Details()->GridModel()->Text(0, 0));
  EXPECT_EQ("Yes", form->Details()->GridModel()->Text(2, 0));
  EXPECT_EQ("", form->Details()->GridModel()->Text(3, 0));
  form->Details()->SelectTab(dtColumns);
  // One row each for id, placed and note.
  EXPECT_EQ(3, form->Details()->GridModel()->rowCount());
  EXPECT_EQ(0, form->Details()->PropList().CountNames());
  form->Details()->SelectTab(dtSQL);

  // False locks the buttons and true releases them. The release is not a blanket enabling: Refresh
  // comes back, while Print stays off for this kind of source.
  form->LockForOmComp(false);
  form->LockForOmComp(true);
  EXPECT_FALSE(form->PrintButton()->isEnabled()) << "a PostgreSQL source has no printed report";
  EXPECT_TRUE(form->Button("bRefresh")->isEnabled());

  std::string proposed;
  const fs::path snapshot = fs::path(FProjects) / "source-snapshot.xml";
  // Stands in for the save dialog: it records the name offered and answers with a fixed path. It
  // holds references to locals of this test, so it must not be called after the test body ends.
  form->AskSaveFile = [&](const std::string& Proposed) {
    proposed = Proposed;
    return snapshot.string();
  };
  // trigger() runs the handler before it returns. The proposed name can thus be checked at once,
  // and the disabled refresh is seen before any pumping lets the snapshot finish.
  form->Action("aSnapshot")->trigger();
  // For a server "db1" and a database "shop" this would be "Snap_db1_shop". If the handler had not
  // been called, `proposed` would still be empty and the check would fail.
  EXPECT_EQ("Snap_" + form->Schema()->ServerName + "_" + form->Schema()->DatabaseName, proposed);
  EXPECT_NE(std::string::npos, proposed.find(db.Name()));
  EXPECT_FALSE(form->Action("aRefreshSchema")->isEnabled()) << "nothing reloads while the snapshot is written";
  ASSERT_TRUE(PumpUntil([&] { return !form->SnapshotRunning(); }));
  EXPECT_TRUE(Toasted("Source Snapshot saved"));
  EXPECT_TRUE(fs::exists(snapshot));
  EXPECT_TRUE(form->Action("aRefreshSchema")->isEnabled());
}

TEST_F(SchemaViewLiveTest, TheDataTabShowsTheRowsOfTheSelectedTableAndAQuotedView) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase db(server, "orv_sv_data");
  db.Exec("create table t (id integer primary key, note varchar(20))");
  // Three rows, 'row 1' to 'row 3'. The view below selects from the same table, so both objects
  // are expected to show three.
  db.Exec("insert into t select g, 'row ' || g from generate_series(1, 3) g");
  // A view whose name reaches the query unquoted would fail, or run what follows the ";".
  db.Exec("create view \"v;drop table t\" as select id from t");
  const std::string file = Save("PgData", server, db.Name());
  Start();
  TProjectListItem* entry = FMaster->ProjectFiles()->ProjectList()->Add();
  entry->ProjectName = "PgData";
  // The tests that fetch rows or run queries give the password in the entry as well; those that
  // only read the loaded schema do without it.
  entry->SourcePassword = server.Password;
  entry->ProjectFilename = file;
  entry->ProjectType = TProjectType::ptSchemaView;
  entry->SourceType = TConnectType::ctPostgres;
  TTabItem* tab = FMaster->Tabs()->RunProjectTab(*entry, false);
  auto* form = tab ? dynamic_cast<TfSchemaView*>(tab->Form.get()) : nullptr;
  ASSERT_NE(nullptr, form);
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  TfSchemaDetails* details = form->Details();
  if (!details->DataPage())
    GTEST_SKIP() << "this build has no data page";
  // Gives -1 when there is no grid or no model yet, which keeps that case apart from an empty
  // result of 0.
  auto shown_rows = [&] {
    auto* grid = details->DataPage()->findChild<QAbstractItemView*>();
    return grid && grid->model() ? grid->model()->rowCount() : -1;
  };
  for (const char* name : {"public.t", "public.v;drop table t"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(form->Tree()->FindItem(name));
    details->SelectTab(dtData);
    // Fires the focus timer now instead of waiting for its interval. The direct connection runs
    // the connected slots inside this call, so whatever they start is under way when the pump
    // first looks.
    QMetaObject::invokeMethod(&details->FocusTimer(), "timeout", Qt::DirectConnection);
    // Waits for both conditions, as a row count alone does not tell that fetching has ended.
    EXPECT_TRUE(PumpUntil([&] { return !details->AnyActiveDataRows() && shown_rows() == 3; }));
    auto* count = details->DataPage()->findChild<QLabel*>("lCount");
    ASSERT_NE(nullptr, count);
    EXPECT_EQ("Rows: 3", count->text().toStdString());
  }
  EXPECT_EQ(3, shown_rows());
  db.Exec("select count(*) from t"); // table t still exists

  // Alt+E in the grid opens its Actions menu, not the mnemonic of the tab's "&Edit" menu in
  // the window's menu bar.
  QApplication::setActiveWindow(FMaster.get());
  auto* grid = details->DataPage()->findChild<QAbstractItemView*>("vtData");
  ASSERT_NE(nullptr, grid);
  grid->setFocus();
  // A widget has the focus only in the active window, which is why the window is activated first.
  ASSERT_TRUE(grid->hasFocus());
  QTest::keyClick(grid, Qt::Key_E, Qt::AltModifier);
  auto* actions = details->DataPage()->findChild<QMenu*>("pDataActions");
  ASSERT_NE(nullptr, actions);
  EXPECT_TRUE(actions->isVisible());
  // An open popup menu takes the keyboard, so it is closed before the next keys are sent.
  actions->hide();
  // And in a query tab's editor the editor menu.
  form->NewQry("select 1");
  QCoreApplication::processEvents();
  TfSchemaDetails* panel = form->TabForm(form->TabBar()->SelectedTab());
  ASSERT_NE(nullptr, panel);
  // Gives null both for a missing page and for a page of another class, so one assertion covers
  // the two.
  auto* query_page = qobject_cast<TDataPage*>(panel->DataPage());
  ASSERT_NE(nullptr, query_page);
  TSynEdit* editor = &query_page->Editor();
  QApplication::setActiveWindow(FMaster.get());
  editor->setFocus();
  ASSERT_TRUE(editor->hasFocus());
  QTest::keyClick(editor, Qt::Key_E, Qt::AltModifier);
  EXPECT_TRUE(panel->TextActions()->isVisible());
  panel->TextActions()->hide();
  // Lets go of the Alt held for the key clicks, so that it does not affect the input that follows.
  QTest::keyRelease(editor, Qt::Key_Alt);

  // Esc in the search box empties it and gives the focus back to the page shown: the query.
  auto* query = details->DataPage()->findChild<QWidget*>("DataSQL");
  ASSERT_NE(nullptr, query);
  // Some text has to be there first, or an empty box after Esc would prove nothing.
  details->FindEdit()->setText("id");
  details->FindEdit()->setFocus();
  QTest::keyClick(details->FindEdit(), Qt::Key_Escape);
  EXPECT_TRUE(details->FindEdit()->text().isEmpty());
  EXPECT_TRUE(query->hasFocus());
}

// A script run in a query tab moves the editor's caret to each statement it reports as run (so
// it stands on the last one when the run ends), and a right click in the query editor opens the
// text actions where the pointer is.
TEST_F(SchemaViewLiveTest, AScriptRunMovesTheCaretToItsStatementsAndARightClickOpensTheTextActions) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase db(server, "orv_sv_caret");
  db.Exec("create table t (id integer primary key)");
  const std::string file = Save("PgCaret", server, db.Name());
  Start();
  TProjectListItem* entry = FMaster->ProjectFiles()->ProjectList()->Add();
  entry->ProjectName = "PgCaret";
  entry->SourcePassword = server.Password;
  entry->ProjectFilename = file;
  entry->ProjectType = TProjectType::ptSchemaView;
  entry->SourceType = TConnectType::ctPostgres;
  TTabItem* tab = FMaster->Tabs()->RunProjectTab(*entry, false);
  auto* form = tab ? dynamic_cast<TfSchemaView*>(tab->Form.get()) : nullptr;
  ASSERT_NE(nullptr, form);
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  // Statements on lines 1, 3 and 5, two lines of comment after the last.
  form->NewQry("insert into t values (1);\n\ninsert into t values (2);\n\ninsert into t values (3);\n-- done\n-- done");
  QCoreApplication::processEvents();
  TfSchemaDetails* panel = form->TabForm(form->TabBar()->SelectedTab());
  ASSERT_NE(nullptr, panel);
  auto* page = qobject_cast<TDataPage*>(panel->DataPage());
  ASSERT_NE(nullptr, page);
  TSynEdit& editor = page->Editor();
  editor.SetCaretXY({1, 1});
  QApplication::setActiveWindow(FMaster.get());
  editor.setFocus();
  // F6 runs the whole script: the wait below expects one "Command executed" for each of the three
  // inserts.
  QTest::keyClick(&editor, Qt::Key_F6);
  ASSERT_TRUE(PumpUntil([&] { return !page->AnyActiveDataRows() && page->Messages().count("Command executed") == 3; }))
      << page->Messages().toStdString();
  EXPECT_EQ(5, editor.CaretXY().Line) << "on the last statement run";
  db.Exec("select count(*) from t");

  // The menu must be closed beforehand, or its being visible later would not be due to the click.
  ASSERT_FALSE(panel->TextActions()->isVisible());
  QWidget* viewport = editor.viewport();
  // The editor's viewport receives its mouse input, so the event goes there, with the same point
  // given in viewport and in screen coordinates.
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
  QCoreApplication::sendEvent(viewport, &click);
  QCoreApplication::processEvents();
  EXPECT_TRUE(panel->TextActions()->isVisible()) << "the right click opens the text actions";
  panel->TextActions()->hide();
}

// The data grid marks the cell of the focused column in each row as the row is selected: a row
// picked at its second column and another at its first keep those cells marked, painted in the
// focused-selection colour even once the grid has lost the focus; a row that leaves the
// selection forgets its mark.
TEST_F(SchemaViewLiveTest, TheDataGridMarksTheFocusedCellOfEachSelectedRow) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase db(server, "orv_sv_marks");
  db.Exec("create table t (id integer primary key, note varchar(20))");
  db.Exec("insert into t select g, 'row ' || g from generate_series(1, 3) g");
  const std::string file = Save("PgMarks", server, db.Name());
  Start();
  TProjectListItem* entry = FMaster->ProjectFiles()->ProjectList()->Add();
  entry->ProjectName = "PgMarks";
  entry->SourcePassword = server.Password;
  entry->ProjectFilename = file;
  entry->ProjectType = TProjectType::ptSchemaView;
  entry->SourceType = TConnectType::ctPostgres;
  TTabItem* tab = FMaster->Tabs()->RunProjectTab(*entry, false);
  auto* form = tab ? dynamic_cast<TfSchemaView*>(tab->Form.get()) : nullptr;
  ASSERT_NE(nullptr, form);
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  TfSchemaDetails* details = form->Details();
  ASSERT_TRUE(form->Tree()->FindItem("public.t"));
  details->SelectTab(dtData);
  QMetaObject::invokeMethod(&details->FocusTimer(), "timeout", Qt::DirectConnection);
  auto* page = qobject_cast<TDataPage*>(details->DataPage());
  ASSERT_NE(nullptr, page);
  ASSERT_TRUE(PumpUntil([&] { return !details->AnyActiveDataRows() && page->ShownRowCount() == 3; }));
  auto* grid = qobject_cast<QTableView*>(&page->Grid());
  ASSERT_NE(nullptr, grid);
  QApplication::setActiveWindow(FMaster.get());
  // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
  // grid itself. The rectangle is worked out at each call and thus follows any change of layout
  // between clicks.
  const auto click = [&](int Row, int Column, Qt::KeyboardModifiers Mods) {
    const QRect cell = grid->visualRect(grid->model()->index(Row, Column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Mods, cell.center());
    QCoreApplication::processEvents();
  };
  // The plain click selects row 0 alone; the Ctrl click then adds row 2 without dropping row 0.
  // The expected marks are (0, 1) and (2, 0), with row 1 between them never selected.
  click(0, 1, Qt::NoModifier);
  click(2, 0, Qt::ControlModifier);
  EXPECT_TRUE(page->CellMarked(0, 1));
  EXPECT_FALSE(page->CellMarked(0, 0)) << "the row was picked at its second column";
  EXPECT_TRUE(page->CellMarked(2, 0));
  EXPECT_FALSE(page->CellMarked(1, 0)) << "a row not selected";

  // Painted in the focused-selection colour, with the focus elsewhere.
  form->Tree()->setFocus();
  QCoreApplication::processEvents();
  ASSERT_FALSE(grid->hasFocus());
  // The palette keeps one highlight for the active state and another for the inactive one. The
  // marked cell must use the active colour although the tree now has the focus.
  const QColor focused = grid->palette().color(QPalette::Active, QPalette::Highlight);
  const QImage picture = grid->viewport()->grab().toImage();
  const QRect marked = grid->visualRect(grid->model()->index(0, 1));
  // Sampled three pixels in from the corner, to stay off the cell's edge.
  EXPECT_EQ(focused, picture.pixelColor(marked.left() + 3, marked.top() + 3));
  const QColor unfocused = grid->palette().color(QPalette::Inactive, QPalette::Highlight);
  // Where the palette uses one colour for both states, the two cells could not be told apart, so
  // the comparison is left out.
  if (unfocused != focused) {
    const QRect plain = grid->visualRect(grid->model()->index(0, 0));
    EXPECT_EQ(unfocused, picture.pixelColor(plain.left() + 3, plain.top() + 3)) << "the row's unmarked cell";
  }

  // Row 0 leaves the selection: its mark goes.
  click(0, 0, Qt::ControlModifier);
  // A Ctrl click on a selected row takes it out of the selection. The click was on column 0 while
  // the mark stood in column 1, so the mark goes with the row and not with the cell clicked.
  EXPECT_FALSE(grid->selectionModel()->isRowSelected(0, {}));
  EXPECT_FALSE(page->CellMarked(0, 1));
  EXPECT_TRUE(page->CellMarked(2, 0));
  // The test's Ctrl goes up again, or the next test's clicks would toggle rows.
  QTest::keyRelease(grid, Qt::Key_Control);
}

// Every object list of the schema is a group of the tree, each object under its list's group;
// a table's triggers are on its Triggers page, the database's event triggers in "DDL Triggers".
TEST_F(SchemaViewLiveTest, TheTreeGroupsEveryKindOfObjectAndATablesTriggersAreOnItsPage) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase db(server, "orv_sv_kinds");
  db.Exec("create table orders (id integer primary key, note varchar(20))");
  db.Exec("create view recent as select id from orders");
  db.Exec("create sequence order_numbers");
  // The trigger functions must exist before the triggers that name them.
  db.Exec("create function stamp() returns trigger language plpgsql as $$ begin return new; end $$");
  db.Exec("create trigger orders_stamp before insert on orders for each row execute function stamp()");
  db.Exec("create function on_ddl() returns event_trigger language plpgsql as $$ begin end $$");
  const std::string event_trigger = db.Name() + "_ddl";
  // Created last, so the statements above do not fire it. PostgreSQL asks for a superuser here,
  // and the function it calls has an empty body.
  db.Exec("create event trigger " + event_trigger + " on ddl_command_start execute function on_ddl()");
  const std::string file = Save("PgKinds", server, db.Name());
  Start();
  TProjectListItem* entry = FMaster->ProjectFiles()->ProjectList()->Add();
  entry->ProjectName = "PgKinds";
  entry->ProjectFilename = file;
  entry->ProjectType = TProjectType::ptSchemaView;
  entry->SourceType = TConnectType::ctPostgres;
  TTabItem* tab = FMaster->Tabs()->RunProjectTab(*entry, false);
  auto* form = tab ? dynamic_cast<TfSchemaView*>(tab->Form.get()) : nullptr;
  ASSERT_NE(nullptr, form);
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  // The schema is already loaded, so the tree still holds the event trigger and the check for it
  // below is unaffected by the drop.
  db.Exec("drop event trigger " + event_trigger);
  ASSERT_NE(nullptr, form->Tree());
  QAbstractItemModel& tree = *form->Tree()->Model();
  // Maps each group's caption to the names of the objects under it, copied from the two levels of
  // the tree.
  std::map<std::string, std::vector<std::string>> groups;
  for (int row = 0; row < tree.rowCount(); ++row) {
    const QModelIndex group = tree.index(row, 0);
    // operator[] adds the group even when it has no children, so the later check on "Triggers"
    // covers an empty group too. The reference stays valid because a std::map does not move its
    // values.
    std::vector<std::string>& names = groups[tree.data(group, Qt::DisplayRole).toString().toStdString()];
    for (int child = 0; child < tree.rowCount(group); ++child)
      names.push_back(tree.data(tree.index(child, 0, group), Qt::DisplayRole).toString().toStdString());
  }
  // False for a missing group as well as for a missing name. It uses find, since operator[] would
  // add the group asked for and spoil the count check below.
  auto holds = [&](const std::string& Group, const std::string& Name) {
    const auto found = groups.find(Group);
    return found != groups.end() && std::find(found->second.begin(), found->second.end(), Name) != found->second.end();
  };
  // A summary such as "Tables(1) Views(1) " that is printed with each failed group check.
  std::string shown;
  for (const auto& [group, names] : groups)
    shown += group + "(" + std::to_string(names.size()) + ") ";
  EXPECT_TRUE(holds("Tables", "public.orders")) << shown;
  EXPECT_TRUE(holds("Views", "public.recent")) << shown;
  EXPECT_TRUE(holds("Sequences", "public.order_numbers")) << shown;
  // Either form of the caption is accepted, with or without the argument list.
  EXPECT_TRUE(holds("Functions", "public.stamp") || holds("Functions", "public.stamp()")) << shown;
  EXPECT_TRUE(holds("DDL Triggers", event_trigger)) << shown;
  EXPECT_EQ(groups.count("Triggers"), 0u) << "no schema list holds the tables' triggers: " << shown;

  ASSERT_TRUE(form->Tree()->FindItem("public.orders"));
  QCoreApplication::processEvents();
  ASSERT_TRUE(form->Details()->TabVisible(dtTriggers));
  form->Details()->SelectTab(dtTriggers);
  ASSERT_EQ(1, form->Details()->GridModel()->rowCount()) << "the table's trigger on its Triggers page";
  // The trigger row shows the trigger's text below the grid instead of properties.
  auto* trigger_text = form->Details()->findChild<TSynEdit*>("seTrigger");
  ASSERT_NE(nullptr, trigger_text);
  // isHidden tells only whether the widget itself was hidden, whatever the state of its parents,
  // so it shows which of the two panes was chosen.
  EXPECT_FALSE(trigger_text->isHidden());
  EXPECT_TRUE(form->Details()->Props()->isHidden());
  EXPECT_NE(std::string::npos, trigger_text->Text().find("orders_stamp")) << trigger_text->Text();
}

} // namespace
} // namespace orv::ui
