// The schema view tab in the main window, offscreen, over the real controller on snapshot
// projects (SQL Server 2000, MySQL, Oracle-shaped): the waiting text, the tree and caption,
// owners first, the details tabs, Ctrl+click, the group list under a filter, the text size,
// the filter highlighting, the On Completion lock, the refresh question, "Not Found", and the
// snapshot save that nothing may reload under.

#include "app/run_services.h"
#include "app/tab_model.h"
#include "core/alert_list.h"
#include "core/cmd_line_data.h"
#include "core/log_file.h"
#include "core/core_settings.h"
#include "core/diagnostics.h"
#include "core/main_thread_queue.h"
#include "core/manage_preferences.h"
#include "core/preferences.h"
#include "core/settings_env.h"
#include "core/trace_ids.h"
#include "model/base_schema.h"
#include "model/filter_list.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_full_text.h"
#include "model/mysql/mysql_keys.h"
#include "model/postgres/pg_model_keys.h"
#include "model/postgres/pg_model_table.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_table.h"
#include "model/table.h"
#include "model/snapshot_connection.h"
#include "project/base_project.h"
#include "project/layouts.h"
#include "project/project_list.h"
#include "project/options.h"
#include "project/project_files_manager.h"
#include "project/schema_option_families.h"
#include "script/script_manager.h"
#include "project/sqlsvr_options.h"
#include "project/view_projects.h"
#include "model/sqlserver/sql_diagram.h"
#include "model/sqlserver/sql_schema.h"
#include "script/sqlserver/sqlsvr_script_manager.h"
#include "script/mysql/mysql_script_manager.h"
#include "script/oracle/oracle_script_manager.h"
#include "support/fixtures.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/find_replace_dlg.h"
#include "ui/dialogs/toast.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/schema/data_page.h"
#include "ui/schema/schema_details.h"
#include "ui/schema/schema_tree.h"
#include "ui/schema/schema_view.h"
#include "ui/schema/schema_view_panels.h"
#include "ui/shell/master_form.h"
#include "ui/support/dialog_answer.h"
#include "ui/support/master_window_test.h"
#include "ui/support/toast_texts.h"
#include "ui/widgets/syn_edit.h"
#include "ui/widgets/vt_table_setup.h"
#include "ui/widgets/vt_tree_setup.h"
#include "ui/widgets/tab_bar.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDataStream>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QHelpEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <gtest/gtest.h>

#include <stdexcept>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// The list is read at the moment of the call, so pump the messages that raise a toast before
// asking.
std::vector<std::string> ViewToasts() { return orv::test::VisibleToastTexts(); }

// The helpers build on one another in a fixed order: a project file is saved that names a
// snapshot, the main window starts, a list entry for the project is added, and the entry is run as
// a tab. OpenFixture does the four steps; the test of a failing run does them by hand because it
// must not wait for a finished form. Forms are borrowed from the tab's Form member, so a test must
// not use one after closing its tab or resetting FMaster.
class SchemaViewTabTest : public test::TMasterWindowTest {
protected:
  static fs::path Fixtures() { return orv::test::FixturesDir() / "ui"; }

  // Change lets a test set options on the project, and the opened view then works with them. The
  // returned string is the project's file, which Entry needs to add the list item.
  std::string SaveProject(const std::string& Name, const fs::path& Snapshot,
                          const std::function<void(TBaseProject&)>& Change = nullptr) {
    return SaveSnapshotProject(TProjectType::ptSchemaView, Name, Snapshot, {}, Change);
  }
  void Start() { StartMaster(); }
  // The source kind is set here by hand because the view takes it from the list item. Tests
  // overwrite SourceType later to make the same snapshot pass for another kind of source.
  TProjectListItem* Entry(const std::string& Name, const std::string& File) {
    TProjectListItem* entry = AddEntry(Name, File, TProjectType::ptSchemaView);
    entry->SourceType = TConnectType::ctSnapshot;
    return entry;
  }
  // Runs the entry as a tab and waits until the view has left its pending state. It returns null
  // when no tab opens or when the tab holds some other form, so callers assert on the result. The
  // checks inside are EXPECT and not ASSERT because a fatal Google Test assertion needs a function
  // that returns void.
  TfSchemaView* Open(TProjectListItem* Entry, std::string* WaitText = nullptr) {
    TTabItem* tab = FMaster->Tabs()->RunProjectTab(*Entry, false);
    if (!tab)
      return nullptr;
    auto* form = dynamic_cast<TfSchemaView*>(tab->Form.get());
    if (!form)
      return nullptr;
    // The waiting text must be taken before events are pumped, since it is empty again once the
    // load has finished.
    if (WaitText)
      *WaitText = form->WaitText();
    EXPECT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
    // One more round handles what is still queued when the wait ends, so the test starts from a
    // settled view.
    Pump();
    return form;
  }
  // The project is written before the main window starts, and the new item goes into FEntry. A
  // test that calls this twice therefore works on the second item from then on, and must keep what
  // it still needs of the first.
  TfSchemaView* OpenFixture(const std::string& Name, const fs::path& File, std::string* WaitText = nullptr,
                            const std::function<void(TBaseProject&)>& Change = nullptr) {
    const std::string project = SaveProject(Name, File, Change);
    Start();
    FEntry = Entry(Name, project);
    return Open(FEntry, WaitText);
  }
  TfSchemaView* OpenSQLServer(std::string* WaitText = nullptr) {
    return OpenFixture("Sales", Fixtures() / "schema_compare" / "sqlserver_source.xml", WaitText);
  }
  /// Selects the object of that display name in the tree.
  void Select(TfSchemaView& Form, const std::string& Name) {
    // FindItem moves the tree's focus as well as looking the name up, so this line is both the
    // check and the selection. A failing ASSERT leaves just this helper, and the calling test runs
    // on with the old selection.
    ASSERT_TRUE(Form.Tree()->FindItem(Name)) << Name;
    // The details follow the tree through the event loop, so without this pump a test would still
    // read the object shown before.
    Pump();
  }

  // The item of the view opened last, null until a test opens one. The tests reach the filter
  // list, the source kind and the load status through it.
  TProjectListItem* FEntry = nullptr;
};

TEST_F(SchemaViewTabTest, TheTabWaitsThenShowsTheTreeCaptionedByItsConnection) {
  std::string waiting;
  TfSchemaView* form = OpenSQLServer(&waiting);
  ASSERT_NE(nullptr, form) << "a schema view has a tab of its own";
  EXPECT_EQ("Waiting for schema results...", waiting);
  EXPECT_EQ("", form->WaitText());
  // rfind with start position 0 can match at the very beginning and nowhere else, so a result of 0
  // means that the caption starts with the prefix; any other text gives npos.
  EXPECT_EQ(0, form->Caption().rfind("SV: ", 0)) << form->Caption();
  EXPECT_EQ(0, form->Widget()->toolTip().toStdString().rfind("Schema View: ", 0)) << "the tab's hint names the connection";
  EXPECT_EQ("Sql01:sales", form->SourceLabel()->text().toStdString());
  auto* source_icon = form->Widget()->findChild<QLabel*>("iSource");
  ASSERT_NE(nullptr, source_icon);
  EXPECT_EQ("Snapshot Source", source_icon->toolTip().toStdString());
  EXPECT_FALSE(source_icon->pixmap().isNull()) << "the source kind has a picture";
  // Progress after the run changes nothing, but a cancel still reaches the worker.
  bool cancel = true;
  // The flag goes in as true and has to come back as false, which proves that Flow wrote its own
  // answer into it and did not merely leave it alone. The waiting text must stay empty, because a
  // late progress message may not cover a view that is already loaded.
  form->Flow(0, TCUAction::taRunProject, TConnectSide::csiSource, "late", nullptr, TStatusResult::srFlowProgress,
             cancel, 1, 2);
  EXPECT_FALSE(cancel);
  EXPECT_EQ("", form->WaitText());
  ASSERT_NE(nullptr, form->Tree());
  EXPECT_TRUE(form->Tree()->IsFirstConstants());
  EXPECT_GT(form->Tree()->TotalLevel1(), 3);
  EXPECT_TRUE(form->Action("aRefreshSchema")->isEnabled());
  EXPECT_FALSE(form->Button("bSnapshot")->isVisibleTo(form->Widget())) << "a snapshot source has no Snapshot";
  EXPECT_FALSE(form->Button("bNewQuery")->isVisibleTo(form->Widget()));
  EXPECT_EQ(TItemStatus::psLoadDone, FEntry->ItemStatus);
  auto* not_found = form->Widget()->findChild<QLabel*>("lNotFound");
  ASSERT_NE(nullptr, not_found);
  EXPECT_FALSE(not_found->isVisibleTo(form->Widget())) << "no search has missed yet";
  // The creation, the wait, the load and the caption with its source step leave their trace
  // points.
  const TAI trace = ProcessTraceList().Snapshot();
  // The points are looked for anywhere in the trace, so their order is not tested, and an earlier
  // view in the same process could have left them too.
  for (int32_t id : {3321, 3327, 3323, 3318, 3316})
    EXPECT_NE(trace.end(), std::find(trace.begin(), trace.end(), id)) << id;
}

// The source kind of the item names itself in the source picture's hint; a file source
// (snapshot, backup, folder) has neither Snapshot nor New Query, a live one shows both, in
// the row's order after Refresh.
TEST_F(SchemaViewTabTest, EachSourceKindHasItsHintAndAFileSourceNoSnapshotOrNewQuery) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  // One row for a kind of source: the expected hint of the picture, and whether the kind is a live
  // server, which decides on the two buttons Snapshot and New Query.
  struct TCase {
    TConnectType Type;
    const char* Hint;
    bool Live;
  };
  const TCase cases[] = {
      {TConnectType::ctSQLServer, "SQL Server Source", true}, {TConnectType::ctOracle, "Oracle Source", true},
      {TConnectType::ctMySQL, "MySQL Source", true},          {TConnectType::ctPostgres, "PostgreSQL Source", true},
      {TConnectType::ctSnapshot, "Snapshot Source", false},   {TConnectType::ctBackup, "Backup Source", false},
      {TConnectType::ctFolder, "Folder Source", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Hint);
    // The view reads the kind from its item at each load.
    FEntry->SourceType = c.Type;
    // Load builds the view again without a new run, so one opened snapshot serves all seven kinds
    // and just the item's SourceType differs between the rounds.
    form->Load();
    Pump();
    auto* source_icon = form->Widget()->findChild<QLabel*>("iSource");
    ASSERT_NE(nullptr, source_icon);
    EXPECT_EQ(c.Hint, source_icon->toolTip().toStdString());
    EXPECT_EQ(c.Live, form->Button("bSnapshot")->isVisibleTo(form->Widget()));
    EXPECT_EQ(c.Live, form->Button("bNewQuery")->isVisibleTo(form->Widget()));
    // The names are listed in the order the row should have, and the visible buttons are collected
    // in that order. The count then checks which buttons show, and the comparison of neighbours
    // checks how they are placed.
    std::vector<QWidget*> shown;
    for (const char* name : {"bRefresh", "bPrint", "bSnapshot", "bActions", "bNewQuery"}) {
      auto* button = form->Widget()->findChild<QWidget*>(name);
      ASSERT_NE(nullptr, button) << name;
      if (button->isVisibleTo(form->Widget()))
        shown.push_back(button);
    }
    // A file source keeps Refresh, Print and Actions, which makes three; a live one adds Snapshot
    // and New Query, which makes five.
    EXPECT_EQ(c.Live ? 5u : 3u, shown.size());
    // Starts at the second button and compares it with the one before, so three visible buttons
    // give two comparisons. The right edge must lie strictly left of the next left edge, which
    // also rules out buttons that overlap.
    for (size_t at = 1; at < shown.size(); ++at)
      EXPECT_LT(shown[at - 1]->geometry().right(), shown[at]->geometry().left())
          << shown[at]->objectName().toStdString() << " comes after " << shown[at - 1]->objectName().toStdString();
  }
}

// OpenFixture cannot serve here: it ends in Open, which waits on the form and returns it, while
// this run is expected to close the form's tab.
TEST_F(SchemaViewTabTest, AFailedRunClosesTheTabWithTheRunsText) {
  const std::string project = SaveProject("Broken", Fixtures() / "schema_view" / "no-such-snapshot.xml");
  Start();
  FEntry = Entry("Broken", project);
  TTabItem* tab = FMaster->Tabs()->RunProjectTab(*FEntry, false);
  ASSERT_NE(nullptr, tab);
  // The wait watches the list item and not the form, because the item outlives the closed tab and
  // is where the failure and its text are recorded.
  ASSERT_TRUE(PumpUntil([&] { return FEntry->ItemStatus == TItemStatus::psLoadFailed; }));
  Pump();
  TTabBarItem* bar = FMaster->Tabs()->FindTab(tab);
  // The bar may have dropped the tab or may merely hide it; both count as closed.
  EXPECT_TRUE(!bar || !bar->Visible) << "the failed run's tab closes";
  EXPECT_FALSE(FEntry->AlertMsg.empty()) << "the item keeps the run's text";
}

// The end of an Edit Project command closes the view and opens the project's edit tab.
TEST_F(SchemaViewTabTest, AnEditProjectEndClosesTheViewAndOpensTheEditTab) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  // The tab's address is kept for the lookup after the view has closed. Nothing is read through it
  // from then on, so it does not matter whether the object still exists.
  TTabItem* view_tab = FMaster->Tabs()->ActiveTabItem();
  ASSERT_NE(nullptr, view_tab);
  ASSERT_EQ(TTabType::ttSchemaView, view_tab->TabType);
  TCommandData data;
  bool cancel = false;
  // The end of the command is reported by hand with empty command data, so no editing run has to
  // take place. The tabs change through queued messages, which is why the result is read after a
  // pump.
  form->ThreadDone(0, TCUAction::taEditProject, TConnectSide::csiSource, data, form->GetCurrentProject(),
                   TStatusResult::srProjectDone, cancel);
  Pump();
  TTabItem* active = FMaster->Tabs()->ActiveTabItem();
  ASSERT_NE(nullptr, active);
  EXPECT_EQ(TTabType::ttProjectEdit, active->TabType) << "the edit tab is in front";
  TTabBarItem* bar = FMaster->Tabs()->FindTab(view_tab);
  EXPECT_TRUE(!bar || !bar->Visible) << "the view's tab closes";
}

// A drag of the splitter never leaves the details less than 160 pixels.
TEST_F(SchemaViewTabTest, TheTreeSideLeavesTheDetailsAtLeastOneHundredSixtyPixels) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  form->Widget()->window()->resize(1200, 800);
  Pump();
  QWidget* base = form->Widget()->findChild<QWidget*>("pBase");
  ASSERT_NE(nullptr, base);
  // The search stops at direct children, so a splitter nested deeper in the tree or in the details
  // cannot be picked up by mistake.
  auto* split = base->findChild<QSplitter*>("Splitter", Qt::FindDirectChildrenOnly);
  ASSERT_NE(nullptr, split);
  const int width = form->Widget()->width();
  split->setSizes({width - 20, 20});
  // QSplitter emits splitterMoved for a move of the handle by the user and not for setSizes, so
  // the signal is raised by hand. Its arguments are the new position and the index of the handle,
  // and handle 1 is the one between the two panes.
  QMetaObject::invokeMethod(split, "splitterMoved", Qt::DirectConnection, Q_ARG(int, width - 20), Q_ARG(int, 1));
  const TAI trace = ProcessTraceList().Snapshot();
  EXPECT_NE(trace.end(), std::find(trace.begin(), trace.end(), 3333)) << "the resize check's trace point";
  Pump();
  // The splitter's sizes do not include the handle, so the details may fall short of 160 by its
  // width. In a view 1100 pixels wide the request is 1080 for the tree and 20 for the details, and
  // the tree has to come back to 940 or less.
  EXPECT_GE(split->sizes().at(1), 160 - split->handleWidth()) << "the details keep their room";
  EXPECT_LE(split->sizes().at(0), width - 160);
}

TEST_F(SchemaViewTabTest, AMySQLSourceReadsItsServerAndDatabase) {
  TfSchemaView* form = OpenFixture("Shop", Fixtures() / "schema_view" / "mysql_sales.xml");
  ASSERT_NE(nullptr, form);
  EXPECT_EQ("Mysrv:Sales", form->SourceLabel()->text().toStdString());
  EXPECT_TRUE(form->Tree()->IsFirstConstants());
}

// Group nodes wear the picture the shown schema gives their list (none where it gives none);
// an owner has the owner picture; a column reads its name, type and nullability.
TEST_F(SchemaViewTabTest, GroupsWearTheirSchemasListPicturesAndColumnsReadNameTypeAndNullability) {
  TfSchemaView* form = OpenFixture("HR", Fixtures() / "schema_view" / "oracle_hr.xml");
  ASSERT_NE(nullptr, form);
  QAbstractItemModel* model = form->Tree()->View()->model();
  const QModelIndex owner = model->index(0, 0);
  EXPECT_FALSE(owner.data(Qt::DecorationRole).isNull()) << "an owner has the owner picture";
  QModelIndex tables;
  for (int row = 0; row < model->rowCount(owner); ++row) {
    const QModelIndex group = model->index(row, 0, owner);
    const std::string name = group.data().toString().toStdString();
    SCOPED_TRACE(name);
    // Both sides are compared as yes or no: a list index of 0 or more in the schema means that a
    // picture must be there, and a negative one means that there must be none. A group without a
    // picture is thus checked as strictly as one with.
    EXPECT_EQ(form->Schema()->ListImageIndex(name) >= 0, !group.data(Qt::DecorationRole).isNull());
    if (name == "Tables")
      tables = group;
  }
  ASSERT_TRUE(tables.isValid());
  ASSERT_TRUE(model->hasChildren(tables));
  const QModelIndex table = model->index(0, 0, tables);
  EXPECT_TRUE(table.data(Qt::DecorationRole).isNull()) << "objects have none";
  ASSERT_TRUE(model->hasChildren(table));
  const std::string column = model->index(0, 0, table).data().toString().toStdString();
  // The length is asked first so that a bare nullability word does not pass; the words must follow
  // a blank and so stand behind something else.
  EXPECT_TRUE(column.size() > 5 && (column.ends_with(" Not Null") || column.ends_with(" Null"))) << column;
  // Counts the parts by their blanks, and takes the blank inside "Not Null" off so that it counts
  // as one part. For "id int Not Null" there are 3 blanks, less 1, plus 1, which gives 3; for
  // "note text Null" there are 2, plus 1, which gives 3 as well.
  EXPECT_EQ(3u, std::count(column.begin(), column.end(), ' ') - (column.ends_with(" Not Null") ? 1 : 0) + 1)
      << "name, type and nullability: " << column;
}

TEST_F(SchemaViewTabTest, OracleShowsOwnersFirstAndEveryGroupUnderEachOwner) {
  TfSchemaView* form = OpenFixture("HR", Fixtures() / "schema_view" / "oracle_hr.xml");
  ASSERT_NE(nullptr, form);
  EXPECT_EQ("Orcl1:HR (All Schema)", form->SourceLabel()->text().toStdString());
  TfSchemaTree* tree = form->Tree();
  // Owners come before the groups in this tree, so the first level of the model holds owner names
  // and the groups sit one level below. In the SQL Server fixture the groups themselves form the
  // first level.
  ASSERT_FALSE(tree->IsFirstConstants());
  QAbstractItemModel* model = tree->View()->model();
  ASSERT_EQ(2, model->rowCount());
  EXPECT_EQ("HR", model->index(0, 0).data().toString().toStdString());
  const QModelIndex scott = model->index(1, 0);
  EXPECT_EQ("SCOTT", scott.data().toString().toStdString());
  // Remembers that the group was met at all. Without the flag the loop would pass silently if the
  // second owner had no Views node.
  bool views = false;
  for (int row = 0; row < model->rowCount(scott); ++row)
    if (model->index(row, 0, scott).data().toString() == "Views") {
      views = true;
      EXPECT_FALSE(model->hasChildren(model->index(row, 0, scott)));
    }
  EXPECT_TRUE(views) << "an owner with no view still shows the group";
  // "Go to Item" drops the "#".
  ASSERT_TRUE(tree->FindItem("#SCOTT.emp"));
  EXPECT_EQ("emp", tree->GetNodeText(tree->FocusedNode()));
  // A search from the last object stops there.
  EXPECT_FALSE(tree->SearchItem("orders", {}));
}

// Walks from table to table to view and back, since the choice of tab depends on what was shown
// before. The second half changes the order of the tabs and the special characters and reads both
// back from the layout.
TEST_F(SchemaViewTabTest, DetailTabsFollowTheObjectAndKeepTheirPlace) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  TfSchemaDetails* details = form->Details();
  Select(*form, "dbo.orders");
  EXPECT_EQ(dtSQL, details->SelectedTabID());
  EXPECT_NE(std::string::npos, details->SQLText()->Text().find("orders"));
  EXPECT_FALSE(details->TabVisible(dtFullText)) << "SQL Server 2000 has no full text";
  EXPECT_FALSE(details->TabVisible(dtData)) << "a snapshot project has no data";
  // The chosen page must survive a change to another table, although that table may have no
  // foreign key to list.
  details->SelectTab(dtForeignKeys);
  Select(*form, "dbo.customers");
  EXPECT_EQ(dtForeignKeys, details->SelectedTabID()) << "Foreign Keys stays selected from table to table";
  Select(*form, "dbo.v_orders");
  EXPECT_EQ(dtSQL, details->SelectedTabID()) << "a view then shows SQL";
  EXPECT_FALSE(details->TabVisible(dtColumns));
  Select(*form, "dbo.orders");
  // The view made the panel fall back to SQL, and going back to a table does not bring Foreign
  // Keys back: the earlier choice is dropped and not remembered.
  EXPECT_EQ(dtSQL, details->SelectedTabID());
  details->SelectTab(dtColumns);
  EXPECT_GT(details->GridModel()->rowCount(), 0);
  EXPECT_EQ("Name", details->GridModel()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  EXPECT_TRUE(details->PropsVisible());
  // The order of the tabs is saved one digit per tab.
  details->SaveLayout();
  ASSERT_NE(nullptr, details->ViewLayout);
  EXPECT_EQ("01234567", details->ViewLayout->DetailTabOrder);
  // Dragging "Indexes" onto "SQL" keeps the new order in the layout at once.
  TLTabBar* bar = details->TabBar();
  form->Widget()->window()->resize(1200, 900);
  Pump();
  // The rectangles are read after the resize and the pump, because the bar lays its tabs out anew
  // when its width changes.
  const QPoint from = bar->Tab(2).DisplayRect.center();
  const QPoint to = bar->Tab(0).DisplayRect.center();
  // An empty rectangle would mean that the tab is not laid out, and the press below would land on
  // nothing.
  ASSERT_FALSE(bar->Tab(2).DisplayRect.isEmpty());
  QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, from);
  // A drag is a move with a button held down. Qt puts the held button into the last but one
  // argument, while the button that caused the event is NoButton for a move; the event is built by
  // hand to carry exactly that.
  QMouseEvent drag(QEvent::MouseMove, QPointF(to), bar->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(bar, &drag);
  QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, to);
  // The digit at a position is the place of the tab with that ID, and not the ID found at a place.
  // Indexes, ID 2, moved to place 0, so SQL with ID 0 went to place 1 and ID 1 to place 2, which
  // reads 1, 2, 0; a list of IDs by place would read 2, 0, 1.
  EXPECT_EQ("12034567", details->ViewLayout->DetailTabOrder) << "each ID's place: Indexes first, SQL second";

  // "Show Special Chars" reaches the SQL text's editor and is kept in the layout; a layout that
  // says so shows them from the start.
  QAction* special = details->MenuAction("mSpecialChars");
  ASSERT_NE(nullptr, special);
  ASSERT_FALSE(details->SQLText()->ShowSpecialChars);
  // Each trigger flips the tick, and editor and layout must follow at once, without a call of
  // SaveLayout.
  special->trigger();
  EXPECT_TRUE(special->isChecked());
  EXPECT_TRUE(details->SQLText()->ShowSpecialChars) << "the editor draws them";
  EXPECT_TRUE(details->ViewLayout->SpecialChars);
  special->trigger();
  EXPECT_FALSE(details->SQLText()->ShowSpecialChars);
  // Writing the field changes nothing on screen by itself; SetLayout is the step that carries the
  // layout's values into the editors.
  details->ViewLayout->SpecialChars = true;
  details->SetLayout();
  EXPECT_TRUE(details->SQLText()->ShowSpecialChars) << "from the layout";
}

// The replace dialog serves the query editor: bReplace and Ctrl+H / Ctrl+R there open it, with
// the replace options the layout keeps (and prompting on); they go back with a fifth "T". The
// structure grid takes back the height the layout kept for it.
// A new height of the details gives the structure grid two thirds of the panel; the layout's
// kept height comes back with the next object shown.
TEST_F(SchemaViewTabTest, ANewHeightGivesTheGridTwoThirdsUntilTheNextObject) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  TfSchemaDetails* details = form->Details();
  ASSERT_NE(nullptr, details->ViewLayout);
  // The height has to be in the layout before the objects below are shown, because it is applied
  // as they are selected and not when it is written.
  details->ViewLayout->SplitHeight = 150;
  form->Widget()->window()->resize(1200, 800);
  Pump();
  Select(*form, "dbo.orders");
  // Shows the grid once, goes back to SQL and on to another object, so that the grid opens anew
  // for a new object and takes the kept height from the layout.
  details->SelectTab(dtColumns);
  details->SelectTab(dtSQL);
  Select(*form, "dbo.customers");
  details->SelectTab(dtColumns);
  Pump();
  ASSERT_EQ(150, details->Grid()->height());
  // The width stays as it was and the height alone grows, so the change of height is what resizes
  // the grid.
  form->Widget()->window()->resize(1200, 950);
  Pump();
  // Two thirds is meant as 66 percent in whole numbers, with the fraction cut off: a panel 700
  // pixels high gives 462. The test has to use the same arithmetic or it could be off by a pixel.
  EXPECT_EQ(details->height() * 66 / 100, details->Grid()->height());
  Select(*form, "dbo.orders");
  Pump();
  EXPECT_EQ(150, details->Grid()->height()) << "the layout's height with the next object";
}

TEST_F(SchemaViewTabTest, TheReplaceDialogOpensWithTheLayoutsOptionsAndTheGridKeepsItsHeight) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  TfSchemaDetails* details = form->Details();
  ASSERT_NE(nullptr, details->ViewLayout);
  // The letters stand for case, whole words, backward, regular expression and prompt, in this
  // order. The last is F on purpose: the dialog must open with prompting on all the same, and
  // SaveLayout must then write the changed letter.
  details->ViewLayout->ReplaceOptions = "TFFTF";
  details->ViewLayout->SplitHeight = 200;
  form->Widget()->window()->resize(1200, 900);
  Pump();
  Select(*form, "dbo.orders");
  details->SelectTab(dtColumns);
  details->SelectTab(dtSQL);
  Select(*form, "dbo.customers");
  details->SelectTab(dtColumns);
  Pump();
  EXPECT_EQ(200, details->Grid()->height()) << "the grid's kept height";
  auto* button = details->findChild<QToolButton*>("bReplace");
  ASSERT_NE(nullptr, button);
  // The dialog is made on first use, so the panel has none until the button is clicked.
  ASSERT_EQ(nullptr, details->ReplaceDialog());
  button->click();
  TfReplaceDlg* dialog = details->ReplaceDialog();
  ASSERT_NE(nullptr, dialog) << "bReplace opens the replace dialog";
  EXPECT_FALSE(dialog->isHidden());
  EXPECT_TRUE(dialog->CaseBox()->isChecked());
  EXPECT_FALSE(dialog->WholeWordsBox()->isChecked());
  EXPECT_FALSE(dialog->BackwardButton()->isChecked());
  EXPECT_TRUE(dialog->RegExBox()->isChecked());
  EXPECT_TRUE(dialog->PromptBox()->isChecked()) << "prompting is added on opening";
  dialog->hide();
  auto* page = details->findChild<TDataPage*>("DataPage");
  ASSERT_NE(nullptr, page);
  // Both keys must bring back the dialog that already exists. It is hidden after each round, so
  // that the next key has to show it again to pass.
  for (const Qt::Key key : {Qt::Key_H, Qt::Key_R}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
    QCoreApplication::sendEvent(&page->Editor(), &press);
    EXPECT_TRUE(press.isAccepted());
    EXPECT_EQ(dialog, details->ReplaceDialog()) << "one dialog, kept";
    EXPECT_FALSE(dialog->isHidden()) << key;
    dialog->hide();
  }
  QKeyEvent plain(QEvent::KeyPress, Qt::Key_H, Qt::NoModifier, "h");
  QCoreApplication::sendEvent(&page->Editor(), &plain);
  EXPECT_TRUE(dialog->isHidden()) << "a plain h is text";
  details->SaveLayout();
  // The first four letters come back as they were set, and the fifth went from F to T because the
  // dialog was opened with prompting ticked.
  EXPECT_EQ("TFFTT", details->ViewLayout->ReplaceOptions);
}

// A table's checks sit on its Constraints page after its keys, wherever the loader keeps them;
// a MySQL table's full-text indexes are named on its FullText page; every dialect's indexes
// The structure grid has the standard set-up of a row list with one row selected at a time,
// in the panel's own font; the results grid of the data page has the grid's set-up.
TEST_F(SchemaViewTabTest, TheStructureGridIsARowListOfOneSelectedRowInThePanelsFont) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  details->SelectTab(dtColumns);
  Pump();
  QTreeView* grid = details->Grid();
  TVTTreeSetup* setup = TVTTreeSetup::Of(grid);
  ASSERT_NE(nullptr, setup) << "the layout applies the standard set-up";
  EXPECT_TRUE(setup->Options.SelectionOptions & toFullRowSelect);
  EXPECT_FALSE(setup->Options.SelectionOptions & toMultiSelect) << "multiple selection taken off";
  EXPECT_EQ(details->font().family(), grid->font().family());
  EXPECT_EQ(details->font().pointSize(), grid->font().pointSize());
  ASSERT_GE(details->GridModel()->rowCount(), 2);
  const QRect first = grid->visualRect(details->GridModel()->index(0, 0));
  const QRect second = grid->visualRect(details->GridModel()->index(1, 0));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
  // In a view with multiple selection this click would add the second row to the first and make
  // two. One selected row proves that the missing option is obeyed.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
  EXPECT_EQ(1, grid->selectionModel()->selectedRows().size()) << "a Ctrl+click moves the one selected row";
  // A plain click lets the Ctrl key go again: the application keeps the last event's keys.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
  auto* page = details->findChild<TDataPage*>("DataPage");
  ASSERT_NE(nullptr, page);
  // The page hands its grid out as a more general type, so the cast both gives access to the table
  // and checks that it is one.
  auto* results = dynamic_cast<QTableView*>(&page->Grid());
  ASSERT_NE(nullptr, results);
  TVTTableSetup* data_setup = TVTTableSetup::Of(results);
  ASSERT_NE(nullptr, data_setup);
  EXPECT_TRUE(data_setup->Options.PaintOptions & toShowHorzGridLines);
  EXPECT_TRUE(data_setup->Options.AutoOptions & toAutoSort);
}

// F3 in the query editor goes on with the last search the user made: the replace dialog's
// operation once the dialog was used, the search box's text again after a find from the box.
TEST_F(SchemaViewTabTest, FThreeInTheQueryEditorRepeatsTheReplaceUntilTheSearchBoxFinds) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  TfSchemaDetails* details = form->Details();
  auto* page = details->findChild<TDataPage*>("DataPage");
  ASSERT_NE(nullptr, page);
  TSynEdit& editor = page->Editor();
  editor.SetText("a x b x c x");
  // The caret at the start makes the first x the first hit, so the expected texts can be followed
  // from left to right.
  editor.SetCaretPos(0);
  auto f3 = [&] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    QCoreApplication::sendEvent(&editor, &press);
    EXPECT_TRUE(press.isAccepted());
    Pump();
  };
  QKeyEvent open(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier);
  QCoreApplication::sendEvent(&editor, &open);
  TfReplaceDlg* dialog = details->ReplaceDialog();
  ASSERT_NE(nullptr, dialog);
  dialog->FindBox()->setEditText("x");
  dialog->ReplaceBox()->setEditText("y");
  // With prompting on, the replacement would stop for a question; switched off, one click on the
  // button replaces one hit.
  dialog->PromptBox()->setChecked(false);
  dialog->ButtonByName("bFind")->click();
  Pump();
  EXPECT_EQ("a y b x c x", editor.Text());
  f3();
  EXPECT_EQ("a y b y c x", editor.Text()) << "F3 repeats the replace";
  // A find from the search box becomes the last search, so the F3 that follows looks for "a" and
  // must leave the third x alone. An F3 still tied to the dialog would have turned it into y.
  details->FindEdit()->setText("a");
  details->Find(false);
  f3();
  EXPECT_EQ("a y b y c x", editor.Text()) << "after a find from the box F3 finds, and replaces nothing";
}

// show their names, columns and uniqueness.
TEST_F(SchemaViewTabTest, TheStructurePagesNameChecksFullTextIndexesAndEveryDialectsIndexes) {
  TfSchemaView* form = OpenFixture("Shop", Fixtures() / "schema_view" / "mysql_sales.xml");
  ASSERT_NE(nullptr, form);
  TfSchemaDetails* details = form->Details();
  Select(*form, "customers");
  auto* customers = dynamic_cast<TBaseTable*>(details->Details());
  ASSERT_NE(nullptr, customers);
  // Counted before the check is added: keys come first on the page, so this number is also the row
  // in which the new check must appear.
  const int keys = customers->Constraints().Count();
  auto check = std::make_unique<TMySQLConstraint>();
  check->ConstraintName = "customers_name_check";
  check->ConstraintType = TConstraintType::ctCheck;
  check->CheckClause = "char_length(name) > 1";
  // The check points back at its table by hand, since it is built outside the loader. The list
  // then takes over ownership, so the local pointer is empty after the move.
  check->InTable = customers;
  customers->CheckConstraints().Add(std::move(check));
  // The page is filled when its tab is selected, so the objects must be added to the table first.
  details->SelectTab(dtConstraints);
  TStructureGridModel* grid = details->GridModel();
  ASSERT_EQ(keys + 1, grid->rowCount());
  EXPECT_EQ("customers_name_check", grid->Text(0, keys));
  EXPECT_EQ("1", grid->Text(1, keys)) << "a check";
  EXPECT_EQ("char_length(name) > 1", grid->Text(3, keys));
  // The properties belong to the current row, so the check's row has to be made current before its
  // first property can be read.
  details->Grid()->setCurrentIndex(grid->index(keys, 0));
  EXPECT_EQ("Not Trusted", details->PropList().GetItemName(0)) << "the check's properties";

  auto full_text = std::make_unique<TMySQLFullTextIndex>();
  full_text->IndexName = "customers_name_ft";
  customers->FullTextIndexes().Add(std::move(full_text));
  details->SelectTab(dtFullText);
  ASSERT_EQ(customers->FullTextIndexes().Count(), grid->rowCount());
  EXPECT_EQ("customers_name_ft", grid->Text(0, grid->rowCount() - 1));

  // A PostgreSQL table's index.
  TPostgreSQLModelTable table;
  // This table belongs to no schema and lives on the test's stack. It is handed straight to the
  // panel, which shows that the page needs nothing but the object, and that a panel opened for
  // MySQL can list a PostgreSQL index.
  table.SetName("orders");
  table.SetOwner("shop");
  auto index = std::make_unique<TPostgreSQLModelIndex>();
  index->SetIndexName("orders_placed_idx");
  index->IsUnique = true;
  table.Indexes().Add(std::move(index));
  details->SetObject(&table);
  details->SelectTab(dtIndexes);
  ASSERT_EQ(1, grid->rowCount());
  EXPECT_EQ("orders_placed_idx", grid->Text(0, 0));
  EXPECT_EQ("Yes", grid->Text(2, 0));
  EXPECT_EQ("", grid->Text(3, 0)) << "PostgreSQL has no index kind captions";
  // Puts an object of the loaded schema back into the panel, so that it no longer shows the local
  // table when that goes out of scope at the end of the test.
  Select(*form, "customers");
}

// The keys page names a key's columns and its referenced table and lists its four properties;
// the triggers page shows the owner's kind and name, and the trigger's text is written without
// the view's internal script options (their lower-case names); a SQL Server 2005
// table lists its first full-text index's columns, with no properties.
TEST_F(SchemaViewTabTest, TheStructurePagesShowKeysTriggersAndSQLServerFullTextColumns) {
  // The options type is set in the project before it is opened, so the view comes up with the
  // options of a MySQL view.
  TfSchemaView* form = OpenFixture("Shop", Fixtures() / "schema_view" / "mysql_sales.xml", nullptr, [](TBaseProject& Project) {
    Project.Options()->SetOptionsType(TOptionsType::otMySQLView);
  });
  ASSERT_NE(nullptr, form);
  TfSchemaDetails* details = form->Details();
  Select(*form, "orders");
  auto* orders = dynamic_cast<TBaseTable*>(details->Details());
  ASSERT_NE(nullptr, orders);
  TStructureGridModel* grid = details->GridModel();
  details->SelectTab(dtForeignKeys);
  // The fixture's orders table has a single foreign key, so row 0 is that key in the lines below.
  ASSERT_EQ(1, grid->rowCount());
  EXPECT_EQ("fk_orders_customer", grid->Text(0, 0));
  EXPECT_NE(std::string::npos, grid->Text(1, 0).find("customer_id"));
  EXPECT_NE(std::string::npos, grid->Text(2, 0).find("customers")) << "the referenced table";
  EXPECT_NE(std::string::npos, grid->Text(3, 0).find("id"));
  const std::vector<std::string> key_props = {"Not Trusted", "Not Replicated", "Disabled", "Force Trusted"};
  ASSERT_EQ(int(key_props.size()), details->PropList().CountNames());
  for (int i = 0; i < int(key_props.size()); ++i)
    EXPECT_EQ(key_props[size_t(i)], details->PropList().GetItemName(i));
  // The property list keeps the raw "0", while the properties tree, checked a few lines below on
  // its first row, shows the word "false".
  EXPECT_EQ("0", details->PropList().GetItemValue(3));
  QAbstractItemModel* props = details->Props()->model();
  ASSERT_NE(nullptr, props);
  EXPECT_EQ(4, props->rowCount());
  EXPECT_EQ("Property", props->headerData(0, Qt::Horizontal).toString().toStdString());
  EXPECT_EQ("Value", props->headerData(1, Qt::Horizontal).toString().toStdString());
  EXPECT_EQ("false", props->index(0, 1).data().toString().toStdString());

  ASSERT_NE(nullptr, form->GetCurrentProject());
  TOptions* options = form->GetCurrentProject()->Options();
  ASSERT_NE(nullptr, options);
  ASSERT_TRUE(options->UseInternalScriptOptions) << "the view writes with its internal options";
  ASSERT_NE(nullptr, options->InternalScriptOptions());
  // Lower case is switched on for the internal options alone. Together with the mixed-case name
  // given to the trigger below, it turns the case of a name in a script into a sign of which
  // options wrote it.
  options->InternalScriptOptions()->ForceLowercase = true;
  auto trigger = std::make_unique<TMySQLTrigger>();
  trigger->SetName("Orders_Stamp");
  trigger->OwnerName = "orders";
  // The trigger is disabled so that the Active column has to read "No"; a column that simply said
  // "Yes" for each trigger would not pass.
  trigger->Enabled = false;
  trigger->TriggerEvent = "INSERT";
  trigger->SetDefinition("SET NEW.placed = NOW()");
  orders->Triggers().Add(std::move(trigger));
  details->SelectTab(dtTriggers);
  ASSERT_EQ(1, grid->rowCount());
  EXPECT_EQ("Orders_Stamp", grid->Text(0, 0));
  EXPECT_EQ("No", grid->Text(1, 0));
  EXPECT_EQ("SQL", grid->Text(2, 0));
  EXPECT_EQ("Table", grid->Text(3, 0)) << "the owner's kind";
  EXPECT_EQ("orders", grid->Text(4, 0)) << "no owner's owner: the name alone";
  const std::string text = details->TriggerText()->Text();
  EXPECT_NE(std::string::npos, text.find("CREATE TRIGGER")) << text;
  EXPECT_NE(std::string::npos, text.find("Orders_Stamp")) << "not the view's internal lower-case names: " << text;
  // The internal options are taken off while the trigger's text is written, and the flag must be
  // on again afterwards, or the view's other texts would be written with the wrong options too.
  EXPECT_TRUE(options->UseInternalScriptOptions) << "switched back after the call";
  // F3 in the trigger text finds the search box's text there, not in the grid.
  TSynEdit* trigger_text = details->TriggerText();
  // The key must reach the editor that has the focus, and Qt gives a widget the focus only in the
  // active window, which an offscreen run has to set itself.
  QApplication::setActiveWindow(trigger_text->window());
  trigger_text->setFocus();
  // Starts the search at the first character, so that the hit lies ahead of the caret.
  trigger_text->SetCaretXY({1, 1});
  details->FindEdit()->setText("NEW.placed");
  QTest::keyClick(trigger_text, Qt::Key_F3);
  EXPECT_EQ("NEW.placed", trigger_text->SelectedText());
  // F3 could also have searched the grid above the trigger text, which would have moved its
  // current row.
  EXPECT_EQ(0, details->Grid()->currentIndex().row()) << "the grid's row stays";
  // The same script manager, called directly, writes the name in lower case. That proves that the
  // internal option was in force all along and that the page's own text left it aside on purpose.
  const std::string internal = details->ScriptManager()->Describe(dynamic_cast<TBasicObject*>(orders->Triggers().Get(0)));
  EXPECT_NE(std::string::npos, internal.find("orders_stamp")) << "the view's own texts follow them: " << internal;

  // A table of another dialect on the stack, shown directly and without any index at first, so
  // that the empty page with its headings is seen before the filled one.
  TSQL2005Table docs;
  docs.SetName("docs");
  docs.SetOwner("dbo");
  details->SetObject(&docs);
  details->SelectTab(dtFullText);
  EXPECT_EQ(6, grid->columnCount());
  EXPECT_EQ("Blob Type Column", grid->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
  EXPECT_EQ(0, grid->rowCount()) << "no full-text index";
  EXPECT_FALSE(details->PropsVisible());
  auto index = std::make_unique<TSQLFullTextIndex>();
  index->Active = true;
  index->Catalog = "ft_catalog";
  index->UniqueIndex = "pk_docs";
  auto column = std::make_unique<TSQLFullTextColumn>();
  column->ColName = "body";
  column->Language = 1031;
  column->TypeCol = "doc_type";
  index->FullTextColumns().Add(std::move(column));
  docs.FullTextIndexes().Add(std::move(index));
  // The page reads the index list when its tab is selected, so the tab is left and entered again
  // to pick up the index just added.
  details->SelectTab(dtSQL);
  details->SelectTab(dtFullText);
  ASSERT_EQ(1, grid->rowCount());
  // The first four cells come from the column and the flag: name, "Yes" for the active index, the
  // language as its plain number and the type column. The last two, catalog and unique index,
  // belong to the index.
  const std::vector<std::string> cells = {"body", "Yes", "1031", "doc_type", "ft_catalog", "pk_docs"};
  for (int c = 0; c < int(cells.size()); ++c)
    EXPECT_EQ(cells[size_t(c)], grid->Text(c, 0)) << c;
  EXPECT_FALSE(details->PropsVisible()) << "full-text rows have no properties";
  // The local table must be out of the panel before it goes out of scope.
  Select(*form, "customers");
}

// The details' search box sits beside the tabs only while the panel is wide enough for both;
// otherwise it goes to the row above, and no tab is ever cut off or covered.
TEST_F(SchemaViewTabTest, TheSearchBoxLeavesTheTabRowWhenTheTabsNeedItsRoom) {
  TfSchemaView* form = OpenFixture("Shop", Fixtures() / "schema_view" / "mysql_sales.xml");
  ASSERT_NE(nullptr, form);
  TfSchemaDetails* details = form->Details();
  Select(*form, "customers");
  // The box that moves is the edit's parent, which carries the edit and its surroundings together.
  // Its own parent then tells in which row it sits.
  QWidget* search = details->FindEdit()->parentWidget();
  // True when no visible tab sticks out of the bar. Hidden tabs are passed over, because they need
  // no room.
  const auto tabs_whole = [&] {
    TLTabBar* bar = details->TabBar();
    for (int i = 0; i < bar->Count(); ++i)
      if (bar->Tab(i).Visible && !bar->rect().contains(bar->Tab(i).DisplayRect))
        return false;
    return true;
  };
  // Wide, narrow and wide again, so that the way back into the tab row is tested as well as the
  // way out of it.
  for (const int width : {1900, 900, 1900}) {
    SCOPED_TRACE(width);
    FMaster->resize(width, 800);
    Pump();
    // Two conditions decide: the panel has at least 860 pixels, and tabs, box and a gap of 8 fit
    // into it. With a panel of 1000, tabs of 700 and a box of 250 the sum is 958 and the box stays
    // beside; with tabs of 760 it is 1018 and the box moves up.
    const bool beside = details->width() >= 860 &&
                        details->TabBar()->sizeHint().width() + search->sizeHint().width() + 8 <= details->width();
    EXPECT_EQ(beside ? "" : "pActions", search->parentWidget()->objectName().toStdString());
    EXPECT_TRUE(search->isVisible());
    EXPECT_TRUE(tabs_whole());
    // The expected place is computed from the live widths, so this line makes sure that the narrow
    // round really is a narrow one and that both outcomes get tested.
    if (width == 900) {
      EXPECT_FALSE(beside) << "the panel is narrow";
    }
  }
}

// After a search, an object shown while "Search in content" is ticked has the search text
// marked in its SQL text; with the box unticked nothing is marked for the search.
TEST_F(SchemaViewTabTest, AnObjectShownAfterADeepSearchMarksTheSearchText) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  TfSchemaDetails* details = form->Details();
  // Returns the terms the SQL text marks at this moment, in the editor's order.
  const auto marked = [&] {
    std::vector<std::string> terms;
    for (const auto& term : details->SQLText()->SearchHighlight().SearchList())
      terms.push_back(term.SearchValue.toStdString());
    return terms;
  };
  form->FindEdit()->setText("placed");
  form->Action("mDeepSearch")->setChecked(true);
  // Typing the text and ticking the box are not enough: a search must have been made, which is
  // what SearchActive reports, before shown objects get their marks.
  form->Search().FindNext(false);
  ASSERT_TRUE(form->Search().SearchActive());
  Select(*form, "dbo.orders");
  // The list must hold this one term and no other; the item has no filter here that could add
  // marks of its own.
  EXPECT_EQ(std::vector<std::string>{"placed"}, marked());
  form->Action("mDeepSearch")->setChecked(false);
  // Another object is selected because the marks are set as an object is shown; unticking the box
  // alone would leave the old ones in place.
  Select(*form, "dbo.customers");
  EXPECT_TRUE(marked().empty()) << "without a search in content the shown object keeps the filter's marks only";
}

// A text panel shows its data page alone, its text in the layout's SQL font size.
TEST_F(SchemaViewTabTest, ATextPanelShowsItsTextInTheLayoutsFontSize) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  ASSERT_NE(nullptr, form->Details()->ViewLayout);
  // Set before the panel is made, because the new panel has to start with the layout's size.
  form->Details()->ViewLayout->SQLFontSize = 15;
  form->NewTxtPanel("Notes", "select 1");
  TLTabBar* bar = form->TabBar();
  // The new panel's tab is the selected one after NewTxtPanel, so the selected tab leads to the
  // panel just made.
  TfSchemaDetails* panel = form->TabForm(bar->SelectedTab());
  ASSERT_NE(nullptr, panel);
  EXPECT_TRUE(panel->TabBar()->isHidden()) << "no details tabs in a text panel";
  auto* page = panel->findChild<TDataPage*>("DataPage");
  ASSERT_NE(nullptr, page);
  EXPECT_EQ("select 1", page->Editor().Text());
  EXPECT_EQ(15, page->Editor().FontSize());
}

// NodeSelected is called directly with the Ctrl flag as an argument, so the test does not depend
// on the state of the keyboard. The same node goes in twice, and the flag is the one difference
// between keeping the object and replacing it.
TEST_F(SchemaViewTabTest, CtrlClickKeepsTheCurrentObject) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  // The address is kept for comparison: the panel must go on showing this very object and not
  // merely one of the same name.
  TBaseObject* shown = form->Details()->Details();
  ASSERT_NE(nullptr, shown);
  TfSchemaTree* tree = form->Tree();
  const int customers = tree->Nodes().FindItem("dbo.customers");
  form->NodeSelected("dbo.customers", tree->GetSchemaObject(customers), customers, /*CtrlOnly=*/true);
  EXPECT_EQ(shown, form->Details()->Details());
  form->NodeSelected("dbo.customers", tree->GetSchemaObject(customers), customers, /*CtrlOnly=*/false);
  EXPECT_NE(shown, form->Details()->Details());
}

// Ctrl+Enter in the search box finds the next object and shows it: Ctrl is down, but a find is
// no Ctrl+click.
TEST_F(SchemaViewTabTest, CtrlEnterFindsTheNextObjectAndShowsIt) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  QLineEdit* find = form->FindEdit();
  find->setFocus();
  // The search starts from dbo.orders, so landing on the view shows that the selection moved and
  // is not left over from before.
  QTest::keyClicks(find, "v_orders");
  QTest::keyClick(find, Qt::Key_Return, Qt::ControlModifier);
  // Qt Test's chord leaves Ctrl down in the application's modifier state; the user lets go.
  QTest::keyRelease(find, Qt::Key_Control);
  Pump();
  TBaseObject* shown = form->Details()->Details();
  ASSERT_NE(nullptr, shown);
  EXPECT_EQ("v_orders", shown->GetName());
  // The object's own name has no owner, while the tree's text for the same object has one; both
  // are checked, so panel and tree must agree on what was found.
  EXPECT_EQ("dbo.v_orders", form->Tree()->GetNodeText(form->Tree()->FocusedNode()));
}

TEST_F(SchemaViewTabTest, AGroupNodeListsHiddenObjectsAsPlainRowsUnderAnExcludeFilter) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  TFilterList* filter = FEntry->FilterList();
  ASSERT_NE(nullptr, filter);
  filter->FilterAction = TFilterAction::faExclude;
  // The rule reads: exclude objects whose name equals "orders". The compared name is the bare one,
  // as the row hidden below is dbo.orders.
  auto* row = static_cast<TFilterItem*>(filter->Add());
  row->FilterObject = TFilterObject::fioObjectName;
  row->FilterOperator = TFilterOperator::foEqual;
  row->Value = "orders";
  form->Search().ApplyFilter();
  // A null object marks the node as a group, and the name tells which list to show.
  form->NodeSelected("Tables", nullptr, 0, false);
  // The selection, the group level, the list built and the list matched leave their points.
  const TAI trace = ProcessTraceList().Snapshot();
  for (int32_t id : {3326, 3332, 3315, 3314})
    EXPECT_NE(trace.end(), std::find(trace.begin(), trace.end(), id)) << id;
  // The first row is the group's own name and the objects follow. An object the filter hides stays
  // in the list with "%%" in front of its name, which tells the view to draw it as plain text.
  const std::vector<std::string>& rows = form->GroupList();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ("Tables", rows.front());
  EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), "%%dbo.orders"));
  EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), "dbo.customers"));
  TGroupInfoView* list = form->GroupInfo();
  ASSERT_NE(nullptr, list);
  EXPECT_TRUE(list->isVisibleTo(form->Widget()));
  bool plain = false;
  // RowText gives the name without its mark, so the list's "%%dbo.orders" is found here as
  // "dbo.orders", and IsObjectRow tells whether the row can be clicked.
  for (int i = 0; i < list->model()->rowCount(); ++i)
    if (list->RowText(i) == "dbo.orders")
      plain = !list->IsObjectRow(i);
  EXPECT_TRUE(plain) << "a hidden object's row is not clickable";
  // Closing the tab empties a filter list that is not kept.
  ASSERT_FALSE(filter->Persist);
  form->Close();
  // The filter belongs to the list item, which lives on after the tab has closed, so it can still
  // be asked here.
  EXPECT_EQ(0, filter->Count());
}

TEST_F(SchemaViewTabTest, TextSizeStopsAndKeepFilterHighlightingOffClearsOnClick) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  // Thirty steps are more than the whole range from 3 to 21 in either direction, so each loop runs
  // on against its stop. A missing limit would show as a size beyond it.
  for (int i = 0; i < 30; ++i)
    details->ChangeTextSize(TTextSizeStep::tsDecrease);
  EXPECT_EQ(3, details->SQLText()->FontSize());
  for (int i = 0; i < 30; ++i)
    details->ChangeTextSize(TTextSizeStep::tsIncrease);
  EXPECT_EQ(21, details->SQLText()->FontSize());
  // The size goes into the layout as it changes, with no call of SaveLayout.
  EXPECT_EQ(21, details->ViewLayout->SQLFontSize);
  details->SetSearchHighlight("orders", false, true);
  ASSERT_TRUE(details->HighlightActive());
  // The handler is called directly while the option is ticked; further down a real click does the
  // same with the option off, so that the path from the mouse is covered as well.
  details->SQLTextPressed();
  EXPECT_TRUE(details->HighlightActive()) << "kept while Keep Filter Highlighting is ticked";
  details->MenuAction("mKeepHighlight")->setChecked(false);
  QTest::mouseClick(details->SQLText()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 10));
  EXPECT_FALSE(details->HighlightActive()) << "a click in the text clears the highlight";
}

TEST_F(SchemaViewTabTest, AtPositionsMoveTheCaretAndAMissShowsNotFoundForFiveSeconds) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  // The position is written as line and column, both counted from 1, so "@3:2" puts the caret on
  // the second character of the third line.
  details->FindEdit()->setText("@3:2");
  details->Find(false);
  EXPECT_EQ(3, details->SQLText()->CaretXY().Line);
  EXPECT_EQ(2, details->SQLText()->CaretXY().Char);
  details->FindEdit()->setText("no such text anywhere");
  details->Find(false);
  EXPECT_TRUE(details->SearchNotFound());
  EXPECT_TRUE(details->FindEdit()->styleSheet().contains("#ffd7d7")) << "the miss tints the box";
  EXPECT_EQ(5000, details->MsgTimer().interval());
  EXPECT_TRUE(details->MsgTimer().isActive());
  // The timeout is raised by hand, so the test checks what happens after five seconds without
  // waiting for them.
  QMetaObject::invokeMethod(&details->MsgTimer(), "timeout", Qt::DirectConnection);
  EXPECT_FALSE(details->SearchNotFound());
  EXPECT_FALSE(details->FindEdit()->styleSheet().contains("#ffd7d7"));
  // The tree's own search misses the same way.
  form->FindEdit()->setText("zzz_nothing");
  form->Search().FindNext(false);
  // The view has a timer and a label of its own, apart from the timer and the tinted box of the
  // details panel, so a miss in the tree leaves the panel's display alone.
  auto* timer = form->Widget()->findChild<QTimer*>("tNotFound");
  ASSERT_NE(nullptr, timer);
  EXPECT_EQ(5000, timer->interval());
  EXPECT_TRUE(timer->isActive());
  auto* not_found = form->Widget()->findChild<QLabel*>("lNotFound");
  EXPECT_TRUE(not_found->isVisibleTo(form->Widget()));
  QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
  EXPECT_FALSE(not_found->isVisibleTo(form->Widget())) << "the miss shows for five seconds";
}

TEST_F(SchemaViewTabTest, OnCompletionMessagesLockAndReleaseTheButtons) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  form->LockForOmComp(false);
  EXPECT_FALSE(form->Button("bRefresh")->isEnabled());
  EXPECT_EQ("Running On Completion Events", form->OnCText());
  // The status and the release travel as posted messages and take effect when the queue runs, so a
  // pump has to come before each check.
  form->ShowOnCStatus("Saving snapshot", false);
  Pump();
  EXPECT_EQ("Saving snapshot", form->OnCText()) << "message 11111";
  form->ScriptExecuted();
  Pump();
  EXPECT_TRUE(form->Button("bRefresh")->isEnabled()) << "message 11089 releases the lock";
  EXPECT_TRUE(form->PrintButton()->isEnabled()) << "a SQL Server source can print";
  EXPECT_EQ("", form->OnCText());
}

// The object tree's nodes are 22 pixels high; the node under the pointer is drawn in the hot
// blue; a node whose text the tree's width cuts off shows it whole as its hint, one that fits
// none; the unfocused selection keeps the tree's blue.
TEST_F(SchemaViewTabTest, TheTreesNodesHotColourCutTextHintAndUnfocusedSelection) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  QTreeView* view = form->Tree()->View();
  QAbstractItemModel* model = view->model();
  const QModelIndex group = model->index(0, 0);
  ASSERT_TRUE(group.isValid());
  // Row heights are measured on the view's own rectangles, which exist for rows that are laid out;
  // the object's row has one only after its group has been expanded.
  EXPECT_EQ(22, view->visualRect(group).height());
  view->expand(group);
  ASSERT_GT(model->rowCount(group), 0);
  const QModelIndex object = model->index(0, 0, group);
  EXPECT_EQ(22, view->visualRect(object).height());

  // The view reports the node under the pointer with this signal, so raising it stands in for a
  // mouse move. The node's colour then comes from the model's foreground role.
  emit view->entered(object);
  EXPECT_EQ(QColor(0, 128, 255), object.data(Qt::ForegroundRole).value<QColor>());
  QEvent leave(QEvent::Leave);
  // The event goes to the viewport, because in a Qt item view that is the widget the pointer is
  // over.
  QCoreApplication::sendEvent(view->viewport(), &leave);
  EXPECT_FALSE(object.data(Qt::ForegroundRole).isValid()) << "hot only while the pointer is over it";

  // Asks for a hint in the middle of a node and returns its text, or an empty string when none
  // shows. The old hint is hidden first, so that the hint of an earlier call is not taken for the
  // answer.
  const auto hint_at = [&](const QModelIndex& Index) {
    QToolTip::hideText();
    const QPoint at = view->visualRect(Index).center();
    QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &event);
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
  };
  view->resize(600, view->height());
  Pump();
  EXPECT_EQ("", hint_at(object)) << "a text that fits has no hint";
  // The same node at a tenth of the width is cut off, and its hint must now give the whole text.
  view->resize(60, view->height());
  Pump();
  EXPECT_EQ(object.data().toString().toStdString(), hint_at(object));
  QToolTip::hideText();

  EXPECT_EQ(QColor(0, 128, 255), view->palette().color(QPalette::Inactive, QPalette::Highlight));
}

// A deep search reads a definition's text and a table's, through the view's display script
// manager, and nothing of any other object: a diagram is found by its name, never by a deep
// search.
TEST_F(SchemaViewTabTest, ADeepSearchReadsDefinitionsAndTablesOnly) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  TBaseSchema* schema = form->Schema();
  ASSERT_NE(nullptr, schema);
  auto* sql = dynamic_cast<TSQLSvrBaseSchema*>(schema);
  ASSERT_NE(nullptr, sql);
  auto diagram = std::make_unique<TDiagram>();
  diagram->SetName("diag_reader");
  diagram->SetOwner("dbo");
  // The diagram is added to the loaded schema after the view's tree was built, so that tree does
  // not know it. The test therefore makes a second tree over the same schema.
  sql->Diagrams().Add(std::move(diagram));
  TfSchemaTree tree(nullptr);
  tree.Schema = schema;
  // The tree needs a script manager to write a table's text for a deep search; it borrows the
  // view's and does not own it.
  tree.ScriptManager = form->DisplayScriptManager();
  tree.Load();
  const TFindFeatures deep{TFindFeature::ffDeepSearch};
  ASSERT_TRUE(tree.SearchItem("id > 0", deep)) << "a view's body";
  EXPECT_EQ("dbo.v_orders", tree.GetNodeText(tree.FocusedNode()));
  // Searches go on from the focused node, so the focus is cleared to start the next one at the
  // top. Otherwise a miss could just mean that the diagram lay behind the starting point.
  tree.View()->setCurrentIndex({});
  EXPECT_FALSE(tree.SearchItem("diag_reader", deep)) << "a diagram has no text to search";
  tree.View()->setCurrentIndex({});
  // The counterpart of the miss above: the same word without the deep option finds the diagram, so
  // the miss was due to the kind of search and not to a diagram missing from the tree.
  ASSERT_TRUE(tree.SearchItem("diag_reader", {}));
  EXPECT_EQ("dbo.diag_reader", tree.GetNodeText(tree.FocusedNode()));
}

TEST_F(SchemaViewTabTest, RefreshWhileDataLoadsAsksAndDecliningKeepsTheView) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  TfSchemaTree* tree = form->Tree();
  // Pretends that data rows are loading, since a snapshot has no data to load and its Data tab
  // stays hidden.
  form->Details()->DataRowsActive = [] { return true; };
  std::string asked;
  // Takes the place of the dialog, keeps the question's text and answers false, which declines the
  // refresh.
  form->AskRefresh = [&](const std::string& Text) {
    asked = Text;
    return false;
  };
  form->Refresh();
  EXPECT_NE(std::string::npos, asked.find("The Data tab is currently loading"));
  EXPECT_FALSE(form->IsPending());
  EXPECT_EQ(tree, form->Tree()) << "declining keeps the view";
}

// The question comes in the program's dialog "Cannot Refresh at this time"; after OK the loads
// are asked to stop, and while they still run a second question decides: OK ends the refresh,
// Cancel goes on with it.
TEST_F(SchemaViewTabTest, RefreshWhileDataLoadsAsksTwiceWhenTheLoadsDoNotStop) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  TfSchemaTree* tree = form->Tree();
  form->Details()->DataRowsActive = [] { return true; };
  // The answer has to be prepared before Refresh, because the dialog is shown and closed within
  // that call. AskRefresh is left unset here, so the real dialog appears.
  auto seen = test::AnswerNextDialog(mrCancel);
  form->Refresh();
  ASSERT_TRUE(seen->Shown);
  EXPECT_EQ("Cannot Refresh at this time", seen->Title);
  EXPECT_NE(std::string::npos, seen->Text.find("Would you like to cancel the load and refresh?"));
  EXPECT_FALSE(form->IsPending());

  // The round that ends the refresh comes first, as it leaves the view untouched for the next one.
  // The round that goes on starts a reload, which is waited for after the loop.
  for (const bool go_on : {false, true}) {
    SCOPED_TRACE(go_on);
    std::vector<std::string> asked;
    form->AskRefresh = [&](const std::string& Text) {
      asked.push_back(Text);
      // The first question is answered with true in both rounds, so the loads are asked to stop.
      // The second answer has the opposite sense: true ends the refresh when go_on is false, and
      // false goes on with it when go_on is true.
      return asked.size() == 1 || !go_on;
    };
    form->Refresh();
    // The second question comes once the stop reports have had their turn; a refresh asked
    // for meanwhile adds nothing.
    EXPECT_EQ(1u, asked.size());
    form->Refresh();
    EXPECT_TRUE(PumpUntil([&] { return asked.size() >= 2; }));
    ASSERT_EQ(2u, asked.size());
    EXPECT_EQ("The load process have been asked to stop however this is taking a little longer than expected. "
              "Try refresh again in a few seconds",
              asked[1]);
    EXPECT_EQ(go_on, form->IsPending());
    if (!go_on) {
      EXPECT_EQ(tree, form->Tree()) << "OK on the second question ends the refresh";
    }
  }
  // The last round leaves a reload under way, and it must end before the test does.
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
}

TEST_F(SchemaViewTabTest, RefreshReloadsTheSchemaIntoANewTree) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  form->Refresh();
  EXPECT_TRUE(form->IsPending());
  EXPECT_EQ("Refreshing Schema", form->WaitText());
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  ASSERT_NE(nullptr, form->Tree());
  EXPECT_GT(form->Tree()->TotalLevel1(), 3);

  // A refresh whose run cannot start (the tabs start none for a cancelled tab) rebuilds the
  // view at once from the project the tab holds.
  TfSchemaTree* before = form->Tree();
  // With the tab marked as cancelled no run starts, so Refresh cannot wait for one and must have a
  // new tree ready when it returns. The mark is taken off again at once so that later steps are
  // not affected.
  form->SetCancelCmd(true);
  form->Refresh();
  form->SetCancelCmd(false);
  EXPECT_FALSE(form->IsPending());
  EXPECT_FALSE(form->ThreadRunning());
  ASSERT_NE(nullptr, form->Tree());
  EXPECT_NE(before, form->Tree()) << "a new tree over the same schema";
  EXPECT_GT(form->Tree()->TotalLevel1(), 3);
}

TEST_F(SchemaViewTabTest, ThePanelsCaptionsShowOnlyWhileNoFormCoversThem) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  auto* tree_caption = form->Widget()->findChild<QLabel*>("pTreeCaption");
  auto* info_caption = form->Widget()->findChild<QLabel*>("pSchemaInfoCaption");
  ASSERT_NE(nullptr, tree_caption);
  ASSERT_NE(nullptr, info_caption);
  // The labels keep their texts while they are hidden, so the wording can be checked without
  // emptying the panels.
  EXPECT_EQ("No Objects Found", tree_caption->text().toStdString());
  EXPECT_EQ("Select an Object to Display", info_caption->text().toStdString());
  Pump();
  EXPECT_TRUE(tree_caption->isHidden()) << "the tree covers its panel";
  EXPECT_TRUE(info_caption->isHidden()) << "the details panel covers its panel";
  // A refresh closes the tree and the details: the panels say so until the reload.
  form->Refresh();
  ASSERT_TRUE(form->IsPending());
  EXPECT_FALSE(tree_caption->isHidden());
  EXPECT_FALSE(info_caption->isHidden());
  ASSERT_TRUE(PumpUntil([&] { return !form->IsPending(); }));
  Pump();
  EXPECT_TRUE(tree_caption->isHidden());
  EXPECT_TRUE(info_caption->isHidden());
}

TEST_F(SchemaViewTabTest, ARefreshWaitOnAClosingViewTearsNothingDown) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  // Once CloseQuery has agreed, the view counts as closing although its forms still exist, and
  // that is the state this test needs.
  ASSERT_TRUE(form->CloseQuery());
  // Empties the log first, so that the line found below must come from the call of Pending that
  // follows.
  ClearDiagnostics();
  // Asks for the waiting state of a refresh. On an open view that would close tree and details;
  // here the request has to be turned down with a line in the diagnostics.
  form->Pending(true);
  EXPECT_NE(nullptr, form->Tree()) << "a closing view keeps its forms for its own close";
  EXPECT_NE(nullptr, form->Details());
  bool told = false;
  for (const TDiagnosticLine& line : DiagnosticLines())
    told = told || line.Text.find("Pending Refresh expects the IsTreeReady to be ready") != std::string::npos;
  EXPECT_TRUE(told);
}

TEST_F(SchemaViewTabTest, SnapshotSaveRunsTrackedSoNothingReloadsTheSchemaMeanwhile) {
  // Fault: the snapshot save ran untracked, so Refresh could reload the schema while the
  // snapshot worker read it.
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  std::string proposed;
  const fs::path out = fs::path(FProjects) / "snap_out.xml";
  // Stands in for the file dialog: it records the proposed name and returns the chosen path.
  form->AskSaveFile = [&](const std::string& Proposed) {
    proposed = Proposed;
    return out.string();
  };
  form->Snapshot();
  // The proposal is "Snap_" followed by server and database in lower case, joined by an
  // underscore: the source shown as Sql01:sales gives Snap_sql01_sales.
  EXPECT_EQ("Snap_sql01_sales", proposed);
  EXPECT_TRUE(form->SnapshotRunning());
  EXPECT_FALSE(form->Action("aRefreshSchema")->isEnabled());
  EXPECT_FALSE(form->Action("aSnapshot")->isEnabled());
  // The save is still running at this point, so the refresh below is asked for in the middle of
  // it; the tree's address shows afterwards whether anything was rebuilt.
  TfSchemaTree* tree = form->Tree();
  form->Refresh();
  EXPECT_FALSE(form->IsPending()) << "no refresh while the snapshot is written";
  EXPECT_EQ(tree, form->Tree());
  // The worker reports its end through the event loop, so the running flag falls only while events
  // are pumped.
  ASSERT_TRUE(PumpUntil([&] { return !form->SnapshotRunning(); }));
  Pump();
  EXPECT_TRUE(form->Action("aRefreshSchema")->isEnabled());
  EXPECT_EQ(tree, form->Tree()) << "its completion only toasts";
  const std::vector<std::string> toasts = ViewToasts();
  EXPECT_NE(toasts.end(), std::find(toasts.begin(), toasts.end(), "Source Snapshot saved"));
  EXPECT_TRUE(fs::exists(out));
  // The next save offers the file chosen this time.
  form->AskSaveFile = [&](const std::string& Proposed) {
    proposed = Proposed;
    // An empty name is the answer of a dialog that was cancelled.
    return std::string();
  };
  form->Snapshot();
  EXPECT_EQ(out.string(), proposed);
  EXPECT_FALSE(form->SnapshotRunning()) << "a cancelled dialog saves nothing";
}

// Closing the view empties the item's filter unless the user asked to persist it.
TEST_F(SchemaViewTabTest, ClosingEmptiesTheItemsFilterUnlessItPersists) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  TFilterList* filter = FEntry->FilterList();
  ASSERT_NE(nullptr, filter);
  // The persisting round comes first and leaves its row behind. The second round therefore starts
  // with 1 row, adds another to make 2, and must come down to 0, so a kept row is cleared along
  // with the new one.
  for (const bool persist : {true, false}) {
    SCOPED_TRACE(persist ? "persisted" : "not persisted");
    filter->Persist = persist;
    TFilterItem* row = filter->Add();
    row->FilterObject = TFilterObject::fioObjectName;
    row->FilterOperator = TFilterOperator::foEqual;
    row->Value = "orders";
    const int rows = filter->Count();
    ASSERT_TRUE(form->CloseQuery());
    // Close follows a CloseQuery that agreed. From here on the old form must not be used, and the
    // persisting round opens a new one from the same item for the round to come.
    form->Close();
    EXPECT_EQ(persist ? rows : 0, filter->Count());
    if (persist)
      form = Open(FEntry);
    ASSERT_NE(nullptr, form);
  }
}

TEST_F(SchemaViewTabTest, AnIncludeFilterMarksTheMissesAndAnOwnersGroupListsOnlyItsOwnersObjects) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  TFilterList* filter = FEntry->FilterList();
  ASSERT_NE(nullptr, filter);
  // The filter now keeps just the objects named "orders", so marked and unmarked rows change
  // places compared with an exclude filter of the same rule.
  filter->FilterAction = TFilterAction::faInclude;
  auto* row = static_cast<TFilterItem*>(filter->Add());
  row->FilterObject = TFilterObject::fioObjectName;
  row->FilterOperator = TFilterOperator::foEqual;
  row->Value = "orders";
  form->Search().ApplyFilter();
  form->NodeSelected("Tables", nullptr, 0, false);
  const std::vector<std::string>& rows = form->GroupList();
  ASSERT_FALSE(rows.empty());
  EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), "dbo.orders")) << "the match stays an object row";
  EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), "%%dbo.customers")) << "a miss is marked hidden";
  // The first view is closed before a second fixture is opened, because the second opening starts
  // the main window again and puts a new item into FEntry.
  form->Close();

  // Owners first (Oracle): the group under SCOTT lists SCOTT's objects only.
  TfSchemaView* oracle = OpenFixture("HR", Fixtures() / "schema_view" / "oracle_hr.xml");
  ASSERT_NE(nullptr, oracle);
  TfSchemaTree* tree = oracle->Tree();
  ASSERT_FALSE(tree->IsFirstConstants());
  ASSERT_TRUE(tree->FindItem("#SCOTT.emp"));
  const int emp = tree->FocusedNode();
  // The group is reached from one of its objects: the parent of SCOTT.emp is the group below
  // SCOTT, and not the one of the same name below HR.
  const int group = tree->Nodes().Node(emp).Parent;
  ASSERT_GE(group, 0);
  tree->FindSchemaNode(group);
  Pump();
  const std::vector<std::string>& list = oracle->GroupList();
  // The list must hold at least one object besides its heading, or the loop below would have
  // nothing to check and would pass.
  ASSERT_GT(list.size(), 1U);
  // Row 0 is the group's heading, so the objects start at 1, and each has to begin with the
  // owner's name and a dot.
  for (size_t i = 1; i < list.size(); ++i)
    EXPECT_EQ(0, list[i].rfind("SCOTT.", 0)) << list[i];
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaViewTabTest, AViewsDataQueryQuotesItsNameByTheDialect) {
  // Fault: a view's data query pasted the bare display name after "SELECT * FROM", so a name
  // with a blank failed and a crafted name changed the SQL that the Data tab runs by itself.
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  // The item is given a live source kind, because the Data tab stays hidden for a snapshot. No
  // server is contacted for it: the test reads the query's text.
  FEntry->SourceType = TConnectType::ctSQLServer;
  TfSchemaTree* tree = form->Tree();
  const int node = tree->Nodes().FindItem("dbo.v_orders");
  ASSERT_GE(node, 0);
  TBaseObject* view = tree->GetSchemaObject(node);
  // The new name holds a blank and a closing bracket, the character that would end a bracketed
  // name in SQL Server. The change touches just the object in memory.
  view->SetName("v x]; drop table t --");
  form->NodeSelected(view->DisplayName(), view, node, false);
  EXPECT_TRUE(form->Details()->TabVisible(dtData));
  // Inside brackets a closing bracket is written twice, so "v x]; drop" becomes "[v x]]; drop" and
  // the name ends at the last bracket. The whole text after the dot stays one name, and no second
  // statement comes out of it.
  EXPECT_EQ("SELECT * FROM [dbo].[v x]]; drop table t --]", form->Details()->DataQuery());
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaViewTabTest, TheColumnsGridSearchesItsCellsAndTheNullableCellIsAnImage) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  details->SelectTab(dtColumns);
  TStructureGridModel* grid = details->GridModel();
  ASSERT_EQ(4, grid->rowCount());
  EXPECT_EQ(0, details->Grid()->currentIndex().row()) << "the first row is focused";
  // Column 2 is Nullable. It carries a picture in place of a text, so its text role is empty and
  // its decoration role is filled.
  const QModelIndex nullable = grid->index(0, 2);
  EXPECT_TRUE(grid->data(nullable, Qt::DisplayRole).toString().isEmpty()) << "an image, no text";
  EXPECT_FALSE(grid->data(nullable, Qt::DecorationRole).isNull());
  // "datetime" is in the third row's type only; the search starts after the focused row.
  details->FindEdit()->setText("DATETIME");
  details->Find(false);
  // The search leaves the focused row 0 and passes row 1 without a match, so the first hit is row
  // 2. The capitals in the search text match the lower-case type because case is ignored here.
  EXPECT_EQ(2, details->Grid()->currentIndex().row()) << "any cell, ignoring case";
  details->MenuAction("mCaseSensitive")->setChecked(true);
  // The focus goes back to the first row, since it would otherwise still stand on the earlier hit,
  // and a miss could not be told from a match.
  details->Grid()->setCurrentIndex(grid->index(0, 0));
  details->Find(false);
  EXPECT_EQ(0, details->Grid()->currentIndex().row()) << "case sensitive: no row has DATETIME";
}

// Each structure tab builds its grid with the mode's columns and widths (the last column takes
// the rest of the width); the check columns are centred, the nullable mark too.
TEST_F(SchemaViewTabTest, EachStructureTabHasItsColumnsAndWidths) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  form->Widget()->window()->resize(1600, 900);
  Pump();
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  // The expected heading and width of one column. A width of 0 marks the last column, which takes
  // what is left and is checked against a minimum only.
  struct TColumnWant {
    const char* Caption;
    int Width;
  };
  // CheckColumn is the index of the column that shows a mark in place of a text, or -1 for a page
  // without one.
  struct TCase {
    int Tab;
    std::vector<TColumnWant> Columns;
    int CheckColumn;
  };
  const TCase cases[] = {
      {dtColumns, {{"Name", 255}, {"Data Type", 150}, {"Nullable", 65}, {"Default", 150}, {"Comment", 0}}, 2},
      {dtIndexes, {{"Index Name", 255}, {"Columns", 200}, {"Unique", 60}, {"Type", 0}}, 2},
      {dtForeignKeys, {{"Key Name", 255}, {"Columns", 150}, {"Reference Table", 150}, {"Ref Columns", 0}}, -1},
      {dtConstraints, {{"Name", 255}, {"Constraint Type", 150}, {"Column/Check", 150}, {"Comment", 0}}, -1},
      {dtTriggers,
       {{"Trigger Name", 255}, {"Active", 60}, {"Trigger Type", 150}, {"Owner Type", 150}, {"Owner Name", 0}},
       1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Tab);
    // Selecting the tab rebuilds the grid's columns, so they are read after the selection and a
    // pump.
    details->SelectTab(c.Tab);
    Pump();
    QAbstractItemModel* grid = details->GridModel();
    ASSERT_EQ(int(c.Columns.size()), grid->columnCount());
    for (int column = 0; column < grid->columnCount(); ++column) {
      const TColumnWant& want = c.Columns[size_t(column)];
      SCOPED_TRACE(want.Caption);
      EXPECT_EQ(want.Caption, grid->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
      if (want.Width > 0)
        EXPECT_EQ(want.Width, details->Grid()->header()->sectionSize(column));
      else
        EXPECT_GE(details->Grid()->header()->sectionSize(column), 75) << "the last column springs";
    }
    // A page without rows has no cell to look at, so its headings and widths are all that is
    // checked.
    if (c.CheckColumn < 0 || grid->rowCount() == 0)
      continue;
    if (c.Tab != dtColumns) {
      const QVariant align = grid->data(grid->index(0, c.CheckColumn), Qt::TextAlignmentRole);
      EXPECT_TRUE(align.isValid() && (Qt::Alignment(align.toInt()) & Qt::AlignHCenter)) << "a check column is centred";
      continue;
    }
    // The nullable mark is drawn in the middle of its cell: the painted columns of the cell
    // (what differs from its empty corner) centre on the cell's centre.
    QTreeView& view = *details->Grid();
    // The second row: the first is selected, its focus frame would span the cell.
    ASSERT_GE(grid->rowCount(), 2);
    // The cell is trimmed by a few pixels on each side to leave out grid lines and borders, which
    // would otherwise count as part of the mark.
    const QRect cell = view.visualRect(grid->index(1, c.CheckColumn)).adjusted(2, 3, -2, -3);
    const QImage image = view.viewport()->grab().toImage();
    // The corner of the trimmed cell supplies the background colour, so the test works with
    // whatever colours are in use.
    const QColor blank = image.pixelColor(cell.topLeft());
    // Goes through the cell from left to right and leaves a pixel column at its first pixel that
    // differs from the background. At the end, first and last hold the outermost painted columns,
    // or -1 if nothing was painted.
    int first = -1;
    int last = -1;
    for (int x = cell.left(); x <= cell.right(); ++x)
      for (int y = cell.top(); y <= cell.bottom(); ++y)
        if (image.pixelColor(x, y) != blank) {
          first = first < 0 ? x : first;
          last = x;
          break;
        }
    ASSERT_GE(first, 0) << "a mark is drawn";
    // Compares the middle of the mark with the middle of the cell, with 4 pixels allowed for the
    // shape of the picture. In a cell from 400 to 460, a mark painted from 422 to 438 has its
    // middle at 430 and fits exactly.
    EXPECT_NEAR((first + last) / 2.0, cell.center().x(), 4.0) << "from " << first << " to " << last << " in " << cell.left()
                                                              << ".." << cell.right();
  }
}

TEST_F(SchemaViewTabTest, AnEmptyGridHidesThePropertiesAndTheNextOneShowsThem) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  details->SelectTab(dtColumns);
  EXPECT_TRUE(details->PropsVisible());
  EXPECT_EQ("Base Data Type", details->PropList().GetItemName(0));
  // The orders table of this fixture has no foreign key, so this page is empty, and with no row
  // there is nothing whose properties could be shown.
  details->SelectTab(dtForeignKeys);
  EXPECT_EQ(0, details->GridModel()->rowCount());
  EXPECT_FALSE(details->PropsVisible());
  details->SelectTab(dtColumns);
  EXPECT_TRUE(details->PropsVisible());
}

TEST_F(SchemaViewTabTest, AltRTogglesRegularExpressionsAndControlShiftWKeepsTheFirstTab) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  form->Tree()->View()->setFocus();
  // The events go straight into the form's key handler, whose result says whether the key was
  // used.
  QKeyEvent alt_r(QEvent::KeyPress, Qt::Key_R, Qt::AltModifier);
  EXPECT_TRUE(form->FormKeyDown(&alt_r));
  EXPECT_TRUE(form->Action("mRegEx")->isChecked());
  // The tick must also reach the node list, because that is where names are matched.
  EXPECT_TRUE(form->Tree()->Nodes().ForceRegEx);
  QKeyEvent close(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
  // With one tab open the key is still taken, but the tab stays.
  EXPECT_TRUE(form->FormKeyDown(&close));
  EXPECT_EQ(1, form->TabBar()->Count()) << "Schema Details never closes";

  // Alt+Right and Alt+Left step through the tabs, round from the last to the first and back;
  // Ctrl+Shift+W closes a tab that is not the first.
  form->NewTxtPanel("One", "first text");
  form->NewTxtPanel("Two", "second text");
  TLTabBar* bar = form->TabBar();
  ASSERT_EQ(3, bar->Count());
  // Gives the position of the selected tab, which changes both when another tab is chosen and when
  // one is closed.
  const auto selected = [&] { return bar->IndexOf(bar->SelectedTab()); };
  // Starts on the last of the three tabs, so that the first step to the right has to go round to
  // position 0.
  bar->SetSelectedTab(&bar->Tab(2));
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::AltModifier);
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
  EXPECT_TRUE(form->FormKeyDown(&right));
  EXPECT_EQ(0, selected()) << "from the last tab to the first";
  EXPECT_TRUE(form->FormKeyDown(&left));
  EXPECT_EQ(2, selected()) << "and back round";
  EXPECT_TRUE(form->FormKeyDown(&left));
  EXPECT_EQ(1, selected());
  // The selection stands on position 1, a text panel, so the same key that left the first tab
  // alone now closes this one and two tabs remain.
  EXPECT_TRUE(form->FormKeyDown(&close));
  EXPECT_EQ(2, bar->Count());
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaViewTabTest, GoToDefinitionFollowsTheNameAtTheCaretAndGoBackReturns) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.v_orders");
  TfSchemaDetails* details = form->Details();
  TSynEdit* text = details->SQLText();
  // A qualified name at the caret: "Go to Item" compares it with the display names.
  text->SetText("select id\r\n  from dbo.orders o");
  QApplication::setActiveWindow(FMaster.get());
  text->setFocus();
  // The pair is column and line. In the second line "  from dbo.orders o", column 12 is the first
  // letter of "orders", behind the dot, so the whole qualified name has to be gathered from both
  // sides of the caret.
  text->SetCaretXY({12, 2});
  QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
  QCoreApplication::sendEvent(text, &f12);
  Pump();
  TfSchemaTree* tree = form->Tree();
  ASSERT_NE(nullptr, tree->GetSchemaObject(tree->FocusedNode()));
  EXPECT_EQ("dbo.orders", tree->GetSchemaObject(tree->FocusedNode())->DisplayName());
  // The step to dbo.orders was recorded as the name was followed, so one step back leads to the
  // view from which it started.
  details->GotoBack();
  Pump();
  EXPECT_EQ("dbo.v_orders", tree->GetSchemaObject(tree->FocusedNode())->DisplayName());
}

TEST_F(SchemaViewTabTest, DropTextsAndTheItemRefreshMessage) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  TfSchemaTree* tree = form->Tree();
  const int orders = tree->Nodes().FindItem("dbo.orders");
  ASSERT_GE(orders, 0);
  // The first child of a table node is its first column.
  const int column = tree->Nodes().Child(orders, 0);
  EXPECT_EQ("dbo.orders", form->CalcDropNodeText(orders));
  EXPECT_EQ("id", form->CalcDropNodeText(column)) << "a column drops its name";
  EXPECT_EQ("Tables", form->CalcDropNodeText(0)) << "a group drops its own text";
  // A model's mimeData hands a new object to its caller, so the unique_ptr has to delete it.
  std::unique_ptr<QMimeData> data(tree->Model()->mimeData({tree->Model()->IndexOf(column)}));
  ASSERT_NE(nullptr, data);
  EXPECT_EQ("id", data->data(kSchemaNodeMime).toStdString());
  // A refresh request for another item changes nothing; one for this item stops selections.
  TfSchemaDetails* details = form->Details();
  // The item gets a known ID, since the message names its target by ID: 8 stands for some other
  // item and 7 for this one.
  FEntry->ID = 7;
  PostWindowMessage(details, wmPMItemRefresh, std::intptr_t(0), std::intptr_t(8));
  Pump();
  EXPECT_FALSE(details->DoingRefresh);
  PostWindowMessage(details, wmPMItemRefresh, std::intptr_t(0), std::intptr_t(7));
  Pump();
  EXPECT_TRUE(details->DoingRefresh);
  TBaseObject* shown = details->Details();
  // The tree moves on to another table, but the panel must keep what it shows while it is marked
  // as refreshing.
  Select(*form, "dbo.customers");
  EXPECT_EQ(shown, details->Details());
}

TEST_F(SchemaViewTabTest, TheDefaultLogGetsTheViewsHeader) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  // The log is written for an item that asks for it, so the flag has to be set before GenerateLog.
  FEntry->DoDefaultLog = true;
  form->GenerateLog();
  TBaseProject* project = form->GetCurrentProject();
  ASSERT_NE(nullptr, project);
  // Reads back the file the project itself names, so the path is tested along with the contents.
  const std::string log = ReadLogFile(project->LogFileName());
  EXPECT_NE(std::string::npos, log.find("Schema View Project: Sales ")) << log;
  EXPECT_NE(std::string::npos, log.find("Source: Sql01:sales"));
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// Each dialect's schema gets its own display script manager, in display mode, on the project's
// options with their internal script options; the view options' comments turn its hints into
// comments.
TEST_F(SchemaViewTabTest, EachDialectGetsItsDisplayScriptManagerInDisplayMode) {
  // Comments is what the project's view options are set to, and IsItsOwn checks the dialect by
  // trying a cast to that dialect's script manager.
  struct TCase {
    const char* Name;
    fs::path File;
    bool Comments;
    std::function<bool(TScriptManager*)> IsItsOwn;
  } cases[] = {
      {"Sales", Fixtures() / "schema_compare" / "sqlserver_source.xml", true,
       [](TScriptManager* M) { return dynamic_cast<TSQLScriptManager*>(M) != nullptr; }},
      {"Shop", Fixtures() / "schema_view" / "mysql_sales.xml", false,
       [](TScriptManager* M) { return dynamic_cast<TMySQLScriptManager*>(M) != nullptr; }},
      {"HR", Fixtures() / "schema_view" / "oracle_hr.xml", true,
       [](TScriptManager* M) { return dynamic_cast<TOracleScriptManager*>(M) != nullptr; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The comment option is set while the project is prepared, so it has to reach the view by way
    // of the opened project and is not set on the view itself.
    TfSchemaView* form = OpenFixture(c.Name, c.File, nullptr, [&](TBaseProject& P) {
      ASSERT_NE(nullptr, P.Options()->DisplayOptions());
      P.Options()->DisplayOptions()->AddComments = c.Comments;
    });
    ASSERT_NE(nullptr, form);
    TScriptManager* manager = form->DisplayScriptManager();
    ASSERT_NE(nullptr, manager);
    EXPECT_TRUE(c.IsItsOwn(manager));
    EXPECT_EQ(TGenScriptMode::gsmDisplay, manager->GenScriptMode);
    // The hint mode has to follow the option: comments on turns hints into comments, and comments
    // off leaves them out.
    EXPECT_EQ(c.Comments ? THintMode::hmAsComment : THintMode::hmNone, manager->ScriptHintMode);
    EXPECT_TRUE(form->GetCurrentProject()->Options()->UseInternalScriptOptions);
    // Takes the main window down before the next round starts another. The form goes with it, so
    // no pointer into it may be used past this line.
    FMaster.reset();
  }
}

TEST_F(SchemaViewTabTest, ASQLServerViewWritesItsTextsWithTheViewsBracketsAndBatchSeparators) {
  struct TCase {
    bool Brackets, Go;
  } cases[] = {{true, true}, {false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Brackets);
    TfSchemaView* form = OpenFixture("Sales", Fixtures() / "schema_compare" / "sqlserver_source.xml", nullptr,
                                     [&](TBaseProject& P) {
                                       // The cast also checks that a SQL Server project brings the
                                       // options of its own dialect, as the two switches below
                                       // exist there.
                                       auto* view = dynamic_cast<TSQLSvrViewOptions*>(P.Options()->DisplayOptions());
                                       ASSERT_NE(nullptr, view);
                                       view->ShowBrackets = c.Brackets;
                                       view->AddGO = c.Go;
                                     });
    ASSERT_NE(nullptr, form);
    Select(*form, "dbo.orders");
    const std::string text = form->Details()->SQLText()->Text();
    // Compared as equal to the flag, so the brackets must be present in one round and absent in
    // the other.
    EXPECT_EQ(c.Brackets, text.find("[orders]") != std::string::npos) << text;
    // The search begins with a line break, so it finds GO at the start of a line and not as part
    // of another word.
    EXPECT_EQ(c.Go, text.find("\nGO") != std::string::npos) << text;
    // The next round opens the same fixture again and needs a main window of its own.
    FMaster.reset();
  }
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaViewTabTest, TheAlertsButtonShowsOnlyWhenTheSchemaHasAlerts) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  EXPECT_FALSE(form->Button("bAlerts")->isVisibleTo(form->Widget()));
  // The alert is added to the schema the view already holds, and the button does not react by
  // itself; the Load that follows looks at the alerts again.
  form->Schema()->SchemaAlerts().AddAlert(TErrorState::esWarning, "Loaded with warnings", "detail", 0, "dbo.orders",
                                          false);
  form->Load();
  EXPECT_TRUE(form->Button("bAlerts")->isVisibleTo(form->Widget()));
  ASSERT_NE(nullptr, form->AlertsPanel());
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaViewTabTest, WrapSearchContinuesFromTheStartAndAMissingTextKeepsTheCaret) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  details->MenuAction("mWrapSearch")->setChecked(true);
  TSynEdit* text = details->SQLText();
  // The caret is put at the start of the last line, so that a search going forward has to pass the
  // end of the text.
  text->SetCaretXY({1, int(text->LineCount())});
  details->FindEdit()->setText("orders");
  details->Find(false);
  // Finds the first line with the word independently of the editor's own search. LineText counts
  // lines from 0 and the caret from 1, hence the added 1; a value of 0 means not found and also
  // keeps the loop going.
  int first_hit = 0;
  for (int64_t line = 0; line < text->LineCount() && !first_hit; ++line)
    if (text->LineText(line).find("orders") != std::string::npos)
      first_hit = int(line) + 1;
  EXPECT_EQ(first_hit, text->CaretXY().Line) << "past the last hit the search goes on from the start";
  // Kept as a value, so it can be compared after the search that misses.
  const TBufferCoord caret = text->CaretXY();
  details->FindEdit()->setText("nowhere in this text");
  details->Find(false);
  EXPECT_EQ(caret, text->CaretXY());
  EXPECT_FALSE(details->SearchNotFound()) << "with Wrap Search a miss is not shown";
}

// The panel is placed in a plain widget first, so it finds no schema view around it, and both ways
// of binding are expected to throw with their exact text.
TEST_F(SchemaViewTabTest, BindingThroughTheHostNeedsASchemaViewHost) {
  QWidget host;
  TfSchemaDetails loose(&host, nullptr);
  try {
    loose.SetScriptMgr(nullptr);
    // Reached only when the call above returned without throwing. An exception of a type other
    // than logic_error is not caught here and would fail the test as well.
    ADD_FAILURE() << "a panel outside a schema view has no display script manager to take";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ("Internal Error: SetScriptMgr requires SchemaView owner", e.what());
  }
  // A schema of none of the four dialects has no highlighter to take.
  TBaseSchema neutral;
  try {
    loose.BindScriptManager(&neutral, nullptr);
    ADD_FAILURE() << "a neutral schema binds";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ("Internal Error: Unknown schema class", e.what());
  }
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  ASSERT_NE(nullptr, form->Details());
  // Inside a real view the same call finds its host. Binding a second time to the schema already
  // shown must be allowed, and the panel has to work afterwards.
  EXPECT_NO_THROW(form->Details()->SetScriptMgr(form->Details()->MasterSchema()));
  Select(*form, "dbo.orders");
  EXPECT_NE(std::string::npos, form->Details()->SQLText()->Text().find("orders"))
      << "bound through the host, the panel still describes its objects";
}

TEST_F(SchemaViewTabTest, WithoutALayoutTheSearchOptionsStayUntickedAndNothingIsSaved) {
  QWidget host;
  TfSchemaDetails details(&host, nullptr);
  // The panel has no layout in a plain widget, so loading and saving must both cope with a missing
  // one. The ticks are read afterwards to show that nothing was set from nowhere.
  details.SetLayout();
  details.SaveLayout();
  for (const char* name : {"mCaseSensitive", "mWholeWords", "mWrapSearch", "mUseRegEx", "mKeepHighlight"})
    EXPECT_FALSE(details.MenuAction(name)->isChecked()) << name;
  EXPECT_EQ(25, details.TextActions()->actions().size());
}

TEST_F(SchemaViewTabTest, TheEditorOptionsSetTheQueryEditorAndTheOtherItemsTheEditorShown) {
  QWidget host;
  TfSchemaDetails details(&host, nullptr);
  TSynEdit query(&host);
  // The query editor is made by the test and attached to the panel, which has to happen before any
  // of the menu items can act on it.
  details.AttachScriptFiles(query, {}, {});
  details.SelectTab(dtSQL);
  TSynEdit& sql = *details.SQLText();
  sql.SetText("a\nb");
  sql.SetCaretXY({1, 2});
  query.SetText("q");
  // The options reach the query editor even while the SQL text is the one shown.
  details.MenuAction("mBeyondEOL")->trigger();
  details.MenuAction("mWordWrap")->trigger();
  EXPECT_TRUE(query.ScrollPastEol());
  EXPECT_TRUE(query.WordWrap());
  EXPECT_FALSE(sql.ScrollPastEol());
  EXPECT_FALSE(sql.WordWrap());
  // The other items act on the editor shown.
  details.MenuAction("mToggleBookmark1")->trigger();
  // Lines count from 1 here, and 0 means that the bookmark is not set; the query editor must stay
  // at 0 while the SQL text has the mark.
  EXPECT_EQ(2, sql.BookmarkLine(1));
  EXPECT_EQ(0, query.BookmarkLine(1));
  sql.SetCaretXY({1, 1});
  details.MenuAction("mGotoBookmark1")->trigger();
  EXPECT_EQ(2, sql.CaretXY().Line);
  // Formatted Paste pastes a program-source string expression as the text it stands for.
  sql.SetReadOnly(false);
  sql.SetText("");
  // The clipboard holds quoted pieces joined by plus signs. In the first piece a doubled quote
  // stands for one quote, which gives SELECT 'x'; #13#10 is a line break, and 'GO' is the last
  // piece, so the paste makes two lines.
  QGuiApplication::clipboard()->setText("'SELECT ''x''' + #13#10 + 'GO'");
  details.MenuAction("mFormattedPaste")->trigger();
  EXPECT_EQ(sql.LineText(0), "SELECT 'x'");
  EXPECT_EQ(sql.LineText(1), "GO");
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// A right click in the SQL text opens the text actions menu.
TEST_F(SchemaViewTabTest, ARightClickInTheSqlTextOpensTheTextActions) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  QWidget* viewport = details->SQLText()->viewport();
  ASSERT_FALSE(details->TextActions()->isVisible());
  // The event goes to the viewport, the widget a real click would hit, and carries the position
  // both in that widget and on the screen.
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20), viewport->mapToGlobal(QPoint(20, 20)));
  QCoreApplication::sendEvent(viewport, &click);
  Pump();
  EXPECT_TRUE(details->TextActions()->isVisible()) << "the right click opens the text actions";
  // The menu is a popup that would stay open and could catch the events of a later test.
  details->TextActions()->hide();
}

// Ctrl+C in a structure grid does what Edit > Copy does there: the selected row in the grid's
// own format, not the item view's copy of one cell as text.
TEST_F(SchemaViewTabTest, CtrlCInAStructureGridCopiesTheRowAsEditCopyDoes) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  details->SelectTab(dtColumns);
  Pump();
  TStructureGridModel* grid = details->GridModel();
  ASSERT_GE(grid->rowCount(), 2);
  details->Grid()->setCurrentIndex(grid->index(1, 0));
  details->Grid()->setFocus();
  // The model's first format is its own; the test asks for it by name and does not need to know
  // what it is called.
  const QString format = grid->mimeTypes().value(0);
  ASSERT_FALSE(format.isEmpty());
  // A known text goes into the clipboard before each copy, so content left over from an earlier
  // step cannot pass for the result.
  QGuiApplication::clipboard()->setText("before");
  details->MenuAction("mCopy")->trigger();
  ASSERT_NE(nullptr, QGuiApplication::clipboard()->mimeData());
  // The bytes are copied out, because the clipboard's data object is replaced when the clipboard
  // is set again.
  const QByteArray by_menu = QGuiApplication::clipboard()->mimeData()->data(format);
  ASSERT_FALSE(by_menu.isEmpty());

  QGuiApplication::clipboard()->setText("before");
  QTest::keyClick(details->Grid(), Qt::Key_C, Qt::ControlModifier);
  const QMimeData* by_key = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(nullptr, by_key);
  EXPECT_TRUE(by_key->hasFormat(format)) << "the grid's own format";
  EXPECT_FALSE(by_key->hasText()) << "not one cell's text";
  EXPECT_EQ(by_menu, by_key->data(format)) << "the same row as Edit > Copy";
  // The test's Ctrl goes up again, or the next test's clicks would toggle rows.
  QTest::keyRelease(details->Grid(), Qt::Key_Control);
}

// The details wear the layout's colours: "Editor" (with its brackets and search hits) on the
// SQL text, the trigger text and the query editor, "Grid" on the properties and the data rows,
// "Editor.Normal" behind the data page's messages and "Editor.Find" on "Read Only".
// The properties tree draws the row under the pointer in the layout's "Grid.Hot" text colour.
TEST_F(SchemaViewTabTest, ThePropertiesRowUnderThePointerTakesTheHotColour) {
  QTemporaryDir folder;
  auto owned = std::make_unique<TColorList>(folder.path().toStdString());
  owned->SetDefaults();
  // These colour numbers keep red in the lowest byte and blue in the highest, so 0x0000FF is red
  // and not blue.
  owned->Color("Grid.Hot").LightForeground = 0x0000FF; // red
  // The colours must be in place before the view opens, because its controls are coloured while
  // they are built. The list now belongs to the program-wide holder.
  SetColorList(std::move(owned));
  // Takes the colours away again however the test ends, including by a failed ASSERT, so that
  // later tests do not inherit them. It is declared after the folder and is thus destroyed before
  // it.
  struct TDropColours {
    ~TDropColours() { SetColorList(nullptr); }
  } drop;
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  details->SelectTab(dtColumns);
  details->Grid()->setCurrentIndex(details->Grid()->model()->index(0, 0));
  Pump();
  QTreeView* props = details->Props();
  ASSERT_TRUE(props->isVisible());
  ASSERT_GT(props->model()->rowCount(), 0);
  const QRect row = props->visualRect(props->model()->index(0, 0));
  // Counts the pixels in the first row that are clearly red: much red and little green and blue.
  // The limits leave room for the softened edges of drawn letters.
  const auto red_pixels = [&] {
    const QImage image = props->viewport()->grab().toImage().copy(row);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        count += c.red() > 150 && c.green() < 90 && c.blue() < 90 ? 1 : 0;
      }
    return count;
  };
  // A count of zero first shows that nothing else in the row is red, so red pixels after the move
  // must come from the hot colour.
  EXPECT_EQ(0, red_pixels()) << "not hot before the pointer comes";
  // Only the event's position matters here, so it is the centre of the same row whose pixels are
  // counted.
  QHoverEvent move(QEvent::HoverMove, row.center(), row.center(), QPoint());
  QCoreApplication::sendEvent(props->viewport(), &move);
  Pump();
  EXPECT_GT(red_pixels(), 0);
}

TEST_F(SchemaViewTabTest, TheDetailsWearTheLayoutsEditorAndGridColours) {
  QTemporaryDir folder;
  auto owned = std::make_unique<TColorList>(folder.path().toStdString());
  owned->SetDefaults();
  // The list moves into the global holder below, but the object stays the same one, so this
  // pointer can be used until the guard at the end of the test drops it.
  TColorList* colours = owned.get();
  // The three colours differ from one another and from ordinary defaults, so a control that took
  // the wrong entry would show it.
  colours->Color("Editor.Normal").LightBackground = 0x00FFFF; // yellow
  colours->Color("Editor.Find").LightForeground = 0x0000FF;   // red
  colours->Color("Grid.Normal").LightBackground = 0xFFFF00;   // cyan
  SetColorList(std::move(owned));
  struct TDropColours {
    ~TDropColours() { SetColorList(nullptr); }
  } drop;
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  ASSERT_NE(nullptr, details);
  const TColor editor_back = colours->BGColor("Editor", "Normal");
  for (const char* name : {"SQLText", "seTrigger"}) {
    auto* editor = details->findChild<TSynEdit*>(name);
    ASSERT_NE(nullptr, editor) << name;
    // The editor's colour is optional, and it must be set before it can be read in the next line.
    ASSERT_TRUE(editor->EditorColors().Color.has_value()) << name;
    EXPECT_EQ(editor_back, *editor->EditorColors().Color) << name;
    EXPECT_EQ(ToQColor(colours->BGColor("Editor.BracketHighlight")), editor->BracketBack) << name;
    EXPECT_EQ(ToQColor(colours->FGColor("Editor.Find")), editor->SearchHighlight().Attribute()->Foreground()) << name;
  }
  EXPECT_EQ(ToQColor(colours->BGColor("Grid.Normal")), details->Props()->palette().color(QPalette::Base));
  auto* read_only = details->findChild<QLabel*>("lRO");
  ASSERT_NE(nullptr, read_only);
  // The layout's 0x0000FF keeps red in its low byte, and a style sheet writes red first, so the
  // same colour reads #ff0000 here.
  EXPECT_NE(std::string::npos, read_only->styleSheet().toStdString().find("#ff0000"));
  auto* page = details->findChild<TDataPage*>("DataPage");
  ASSERT_NE(nullptr, page);
  ASSERT_TRUE(page->Editor().EditorColors().Color.has_value());
  EXPECT_EQ(editor_back, *page->Editor().EditorColors().Color);
  EXPECT_EQ(ToQColor(colours->FGColor("Editor.Find")), page->Editor().SearchHighlight().Attribute()->Foreground());
  EXPECT_EQ(ToQColor(colours->BGColor("Grid.Normal")), page->Grid().palette().color(QPalette::Base));
  auto* message = page->findChild<QPlainTextEdit*>();
  ASSERT_NE(nullptr, message);
  // The yellow set at the top as 0x00FFFF, here given as red, green and blue.
  EXPECT_EQ(QColor(255, 255, 0), message->palette().color(QPalette::Base));
}

TEST_F(SchemaViewTabTest, AGroupWhoseObjectsAreAllFilteredOutIsDrawnPlain) {
  QTemporaryDir folder;
  auto owned = std::make_unique<TColorList>(folder.path().toStdString());
  owned->SetDefaults();
  owned->Color("Grid.Normal").LightForeground = 0x0000FF; // red: not the style's grey
  SetColorList(std::move(owned));
  struct TDropColours {
    ~TDropColours() { SetColorList(nullptr); }
  } drop;
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  QAbstractItemModel* model = form->Tree()->View()->model();
  const QModelIndex tables = model->index(0, 0);
  ASSERT_EQ("Tables", tables.data().toString().toStdString());
  // Without a filter the model supplies no colour for the group and leaves it to the view, so a
  // colour found after filtering must come from the filter.
  EXPECT_FALSE(tables.data(Qt::ForegroundRole).isValid());
  TFilterList* filter = FEntry->FilterList();
  filter->FilterAction = TFilterAction::faExclude;
  auto* row = static_cast<TFilterItem*>(filter->Add());
  row->FilterObject = TFilterObject::fioSchemaName;
  row->FilterOperator = TFilterOperator::foEqual;
  // Excluding the owner dbo takes the objects out of the Tables group without naming them one by
  // one.
  row->Value = "dbo";
  // The filter is applied by the tab's own posted message (35073).
  PostWindowMessage(form->Widget(), wmApplyFilter);
  Pump();
  EXPECT_FALSE(form->Tree()->View()->isRowHidden(0, {})) << "groups stay without type rows";
  // The object row below the group is hidden while the group's own row stays, which is what makes
  // it a group with nothing to open.
  EXPECT_TRUE(form->Tree()->View()->isRowHidden(0, tables));
  EXPECT_EQ(ToQColor(ColorList()->PaintFGColor("Grid.Normal")), tables.data(Qt::ForegroundRole).value<QColor>())
      << "the plain group takes the grid's plain colour";
  // The tree itself wears the "Grid" colours of the layout.
  EXPECT_EQ(ToQColor(ColorList()->BGColor("Grid.Normal")), form->Tree()->View()->palette().color(QPalette::Base));
  EXPECT_EQ(ToQColor(ColorList()->FGColor("Grid.Normal")), form->Tree()->View()->palette().color(QPalette::Text));
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaViewTabTest, TheCaptionNamesTheProjectWhenTheTabsShowProjectNames) {
  // The preference is set before the tab opens, because the caption is made during the load.
  FManager->Preferences()->GeneralSettings()->TabDisplay = 1;
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  EXPECT_EQ("SV: Sales", form->Caption());
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaViewTabTest, CtrlDownWalksToTheNextObjectAndShowsIt) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.customers");
  // The tree needs the keyboard focus for the key, and for that its window has to be the active
  // one.
  QApplication::setActiveWindow(FMaster.get());
  form->Tree()->View()->setFocus();
  QTest::keyClick(form->Tree()->View(), Qt::Key_Down, Qt::ControlModifier);
  Pump();
  ASSERT_NE(nullptr, form->Details()->Details());
  // The panel has moved from customers to the next table, so the walk really selected a node
  // although Ctrl was down.
  EXPECT_EQ("dbo.orders", form->Details()->Details()->DisplayName()) << "Ctrl with a walking key is no Ctrl+click";
  // The application keeps the keys of the last event: let Ctrl go, or the next test's
  // selections read as Ctrl+clicks.
  QTest::keyRelease(form->Tree()->View(), Qt::Key_Control);
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaViewTabTest, TheSearchOptionsComeFromTheLayoutsLettersAndGoBackAsFour) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  ASSERT_NE(nullptr, form->Details());
  TViewLayout* layout = form->Details()->ViewLayout;
  ASSERT_NE(nullptr, layout);
  // Search in content and ignore schema (the second letter only counts when there is one);
  // the case option is the filter list's own once the load applies the filters.
  const struct {
    // The letters stand for case, search in content, ignore schema and regular expression. An
    // absent second letter leaves search in content on, which is why "F" still expects true while
    // "TF" expects false. Ignore schema is the third letter, and when it is absent the option is
    // off.
    const char* Options;
    bool Deep, IgnoreSchema;
  } cases[] = {{"", true, false},   {"T", true, false},  {"F", true, false},
               {"TF", false, false}, {"FTT", true, true}, {"TFTT", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Options);
    layout->FilterOptions = c.Options;
    form->Load();
    // The case option is read from the view and not expected from the letters, as the filter list
    // has its own say in it. The saved first letter then has to match what the view shows.
    const bool case_on = form->Action("mCase")->isChecked();
    EXPECT_EQ(c.Deep, form->Action("mDeepSearch")->isChecked());
    EXPECT_EQ(c.IgnoreSchema, form->Action("mIgnoreSchema")->isChecked());
    form->SaveLayout();
    // However few letters came in, four go out, so even the empty string is written back complete.
    ASSERT_EQ(4u, layout->FilterOptions.size()) << layout->FilterOptions;
    EXPECT_EQ(std::string(case_on ? "T" : "F") + (c.Deep ? "T" : "F") + (c.IgnoreSchema ? "T" : "F"),
              layout->FilterOptions.substr(0, 3));
    EXPECT_EQ(form->Action("mRegEx")->isChecked() ? 'T' : 'F', layout->FilterOptions[3]);
  }
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(SchemaViewTabTest, TheFirstTabNamesWhatItShowsAndACtrlClickLeavesItsName) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  ASSERT_NE(nullptr, form->DetailsTab());
  // Chords of earlier tests may leave modifiers down in the application's state; the user has
  // let go of them.
  for (const Qt::Key key : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt})
    QTest::keyRelease(form->Tree()->View(), key);
  TfSchemaTree* tree = form->Tree();
  Select(*form, "dbo.orders");
  // The name is kept as the tab's hint, so the tests read the tab and not the panel.
  EXPECT_EQ("Details of dbo.orders", form->DetailsTab()->Hint);
  EXPECT_TRUE(form->Details()->toolTip().isEmpty()) << "the tab carries the name, not the whole panel";
  const int customers = tree->Nodes().FindItem("dbo.customers");
  form->NodeSelected("dbo.customers", tree->GetSchemaObject(customers), customers, /*CtrlOnly=*/true);
  EXPECT_EQ("Details of dbo.orders", form->DetailsTab()->Hint) << "a Ctrl+click changes nothing shown";
  // A group node: the tab names the group whose list it shows.
  const int group = tree->Nodes().Node(customers).Parent;
  ASSERT_GE(group, 0);
  const std::string name = tree->GetNodeText(group);
  form->NodeSelected(name, nullptr, group, /*CtrlOnly=*/false);
  EXPECT_EQ("Details of " + name, form->DetailsTab()->Hint);
  EXPECT_TRUE(form->TabBar()->toolTip().isEmpty());
  // A Ctrl+click on an object then hides the group's list, though it shows no other details.
  ASSERT_NE(form->GroupInfo(), nullptr);
  ASSERT_FALSE(form->GroupInfo()->isHidden());
  form->NodeSelected("dbo.customers", tree->GetSchemaObject(customers), customers, /*CtrlOnly=*/true);
  // The Ctrl+click changes two things in different ways: the list goes away, but the tab's name
  // stays that of the group, because no new details were shown.
  EXPECT_TRUE(form->GroupInfo()->isHidden());
  EXPECT_EQ("Details of " + name, form->DetailsTab()->Hint);
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

// The magnifying glass drops the search options down; the SQL text's and the query editor's own
// keys Shift+Alt+C and Alt+W tick and untick two of them without saving the layout, and a search
// follows them.
// The text actions menu: its 25 top-level entries (separators counted) in order, with their
// captions and the shortcuts shown; the search options with theirs; the search box's syntax
// hint; the bookmark entries.
TEST_F(SchemaViewTabTest, TheTextActionsAndSearchMenusListTheirEntriesAndKeys) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  TfSchemaDetails* details = form->Details();
  // An entry with an empty caption stands for a separator, and one with an empty key for an item
  // that shows no shortcut.
  struct TEntry {
    const char* Caption;
    QKeySequence Key;
  };
  const TEntry text_actions[] = {
      {"Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
      {"Redo", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z)},
      {"", {}},
      {"Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
      {"Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
      {"Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
      {"Formatted Paste", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_V)},
      {"Select All", QKeySequence(Qt::CTRL | Qt::Key_A)},
      {"", {}},
      {"Move Line Up", QKeySequence(Qt::ALT | Qt::Key_Up)},
      {"Move Line Down", QKeySequence(Qt::ALT | Qt::Key_Down)},
      {"Duplicate Line", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_D)},
      {"Toggle Case", {}},
      {"", {}},
      {"Editor Options", {}},
      {"Bookmarks", {}},
      {"Toggle Comment", QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Slash))},
      {"Keep Filter Highlighting", {}},
      {"", {}},
      {"Focus Tree", form->Action("aFocusTree")->shortcut()},
      {"Switch Window Pane", QKeySequence(Qt::Key_F7)},
      {"Goto Definition", QKeySequence(Qt::Key_F12)},
      {"", {}},
      {"Import File", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"Save", QKeySequence(Qt::CTRL | Qt::Key_S)},
  };
  const QList<QAction*> items = details->TextActions()->actions();
  // Fatal on a wrong count, because the loop below reads the expected table by the menu's index.
  ASSERT_EQ(25, items.size());
  for (int at = 0; at < items.size(); ++at) {
    const TEntry& want = text_actions[at];
    SCOPED_TRACE(std::to_string(at) + " " + want.Caption);
    EXPECT_EQ(*want.Caption == 0, items[at]->isSeparator());
    EXPECT_EQ(want.Caption, items[at]->text().toStdString());
    EXPECT_EQ(want.Key, items[at]->shortcut());
  }
  const TEntry search[] = {
      {"Case Sensitive", QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_C)},
      {"Whole Words", QKeySequence(Qt::ALT | Qt::Key_W)},
      {"Use Regular Expression", QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_R)},
      {"Wrap Search", {}},
  };
  const QList<QAction*> options = details->SearchMenu()->actions();
  ASSERT_EQ(4, options.size());
  for (int at = 0; at < options.size(); ++at) {
    SCOPED_TRACE(search[at].Caption);
    EXPECT_EQ(search[at].Caption, options[at]->text().toStdString());
    EXPECT_EQ(search[at].Key, options[at]->shortcut());
    EXPECT_TRUE(options[at]->isCheckable());
  }
  EXPECT_EQ("Click RegEx button to search using regular expressions.\n@{num} to goto an ordinal position in text "
            "e.g. @500\n@{num}:{num} goto a row,col in text starting 1,1 e.g. @3:2",
            details->SearchOptionsButton()->toolTip().toStdString());
  // Qt numbers the digit keys one after the other, so adding n to the key for 0 gives the key for
  // n: n = 3 is Key_3, for which Shift+Ctrl+3 toggles the mark and Ctrl+3 goes to it.
  for (int n = 0; n <= 9; ++n) {
    const Qt::Key key = Qt::Key(Qt::Key_0 + n);
    const std::string digit = std::to_string(n);
    SCOPED_TRACE(digit);
    ASSERT_NE(nullptr, details->MenuAction("mToggleBookmark" + digit));
    EXPECT_EQ("Bookmark " + digit, details->MenuAction("mToggleBookmark" + digit)->text().toStdString());
    EXPECT_EQ(QKeySequence(Qt::SHIFT | Qt::CTRL | key), details->MenuAction("mToggleBookmark" + digit)->shortcut());
    EXPECT_EQ("Goto Bookmark " + digit, details->MenuAction("mGotoBookmark" + digit)->text().toStdString());
    EXPECT_EQ(QKeySequence(Qt::CTRL | key), details->MenuAction("mGotoBookmark" + digit)->shortcut());
  }
}

TEST_F(SchemaViewTabTest, TheSearchBoxDropsItsOptionsAndTheEditorsKeysTickThemUnsaved) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  ASSERT_NE(nullptr, details->SearchOptionsButton());
  ASSERT_FALSE(details->SearchMenu()->isVisible());
  details->SearchOptionsButton()->trigger();
  Pump();
  ASSERT_TRUE(details->SearchMenu()->isVisible()) << "the leading button pops the options up";
  // Each entry is put down as its caption, a bar and its shortcut, so one comparison covers texts,
  // keys and order; "Wrap Search|" has no key.
  QStringList entries;
  for (QAction* entry : details->SearchMenu()->actions())
    entries << entry->text() + "|" + entry->shortcut().toString();
  const auto key = [](QKeyCombination Key) { return QKeySequence(Key).toString(); };
  EXPECT_EQ(QStringList({"Case Sensitive|" + key(Qt::SHIFT | Qt::ALT | Qt::Key_C), "Whole Words|" + key(Qt::ALT | Qt::Key_W),
                         "Use Regular Expression|" + key(Qt::SHIFT | Qt::ALT | Qt::Key_R), "Wrap Search|"}),
            entries);
  details->SearchMenu()->hide();

  TViewLayout* layout = details->ViewLayout;
  ASSERT_NE(nullptr, layout);
  // A copy of the letters, taken before the keys are pressed, to show afterwards that the layout
  // was not written.
  const std::string saved = layout->SearchOptions;
  // The keys flip the ticks, so both options must be off at the start for the checks below to mean
  // that a key switched them on.
  ASSERT_FALSE(details->MenuAction("mCaseSensitive")->isChecked());
  ASSERT_FALSE(details->MenuAction("mWholeWords")->isChecked());
  details->SQLText()->setFocus();
  QTest::keyClick(details->SQLText(), Qt::Key_C, Qt::ShiftModifier | Qt::AltModifier);
  QTest::keyClick(details->SQLText(), Qt::Key_W, Qt::AltModifier);
  EXPECT_TRUE(details->MenuAction("mCaseSensitive")->isChecked());
  EXPECT_TRUE(details->MenuAction("mWholeWords")->isChecked());
  EXPECT_EQ(saved, layout->SearchOptions) << "the keys leave the layout as it was";
  EXPECT_FALSE(form->Action("mCase")->isChecked()) << "the view's own filter option stays as it was";
  // Case sensitive: "ORDERS" is not in the SQL text's lower-case "orders".
  details->FindEdit()->setText("ORDERS");
  details->Find(false);
  EXPECT_TRUE(details->SearchNotFound());
  QTest::keyClick(details->SQLText(), Qt::Key_C, Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_FALSE(details->MenuAction("mCaseSensitive")->isChecked()) << "a second press unticks";
  // The modifiers are let go by hand, because the application would go on treating them as held in
  // the next test.
  for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_Alt})
    QTest::keyRelease(details->SQLText(), key);
}

// The SQL text reads only: its editing entries show disabled there, and in the data page's query
// editor enabled while it takes edits; on the structure pages Copy and Select All act on the
// grid, and Import File is off.
TEST_F(SchemaViewTabTest, TheTextActionsEditWhereTheEditorTakesEditsAndActOnTheGridOnTheStructurePages) {
  TfSchemaView* form = OpenSQLServer();
  ASSERT_NE(nullptr, form);
  Select(*form, "dbo.orders");
  TfSchemaDetails* details = form->Details();
  // The entries are enabled or disabled as the menu is about to open, so the signal is raised
  // before each look; reading the action alone could give the state of an earlier page.
  const auto enabled_when_shown = [&](const char* Name) {
    emit details->TextActions()->aboutToShow();
    return details->MenuAction(Name)->isEnabled();
  };
  const char* const editing[] = {"mUndo",          "mRedo",        "mCut",          "mPaste",
                                 "mFormattedPaste", "mMoveLineUp", "mMoveLineDown", "mDuplicateLine",
                                 "mToggleCase",     "mToggleComment"};
  details->SelectTab(dtSQL);
  // The read-only state is what the disabled entries depend on, so it is checked before them.
  ASSERT_TRUE(details->SQLText()->ReadOnly());
  for (const char* name : editing)
    EXPECT_FALSE(enabled_when_shown(name)) << name << " on the read-only SQL text";
  EXPECT_TRUE(enabled_when_shown("mCopy"));
  EXPECT_TRUE(enabled_when_shown("mSelectAll"));

  details->SelectTab(dtColumns);
  EXPECT_FALSE(enabled_when_shown("mImportFile")) << "the structure pages import nothing";
  for (const char* name : editing)
    EXPECT_FALSE(enabled_when_shown(name)) << name << " on a structure page";
  TStructureGridModel* grid = details->GridModel();
  ASSERT_GE(grid->rowCount(), 2);
  // Row 1 is chosen and not row 0, so that a copy which simply took the first row would be
  // noticed.
  details->Grid()->setCurrentIndex(grid->index(1, 0));
  QGuiApplication::clipboard()->setText("before");
  details->MenuAction("mCopy")->trigger();
  const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(nullptr, copied);
  const QStringList formats = grid->mimeTypes();
  ASSERT_EQ(1, formats.size());
  ASSERT_TRUE(copied->hasFormat(formats[0])) << "the grid's own format";
  EXPECT_FALSE(copied->hasText()) << "the only format the grid offers";
  QByteArray bytes = copied->data(formats[0]);
  // This is the format in which Qt's item models stream themselves: for each cell its row, its
  // column and a map from role to value, one after the other until the data ends.
  QDataStream stream(&bytes, QIODevice::ReadOnly);
  QStringList cells;
  while (!stream.atEnd()) {
    int row = 0, column = 0;
    QMap<int, QVariant> roles;
    stream >> row >> column >> roles;
    EXPECT_EQ(1, row);
    cells << roles.value(Qt::DisplayRole).toString();
  }
  ASSERT_EQ(grid->columnCount(), cells.size());
  // The cells arrive in column order, so the first one is the name in column 0 of the copied row.
  EXPECT_EQ(QString::fromStdString(grid->Text(0, 1)), cells[0]) << "the selected row's cells";
  details->MenuAction("mSelectAll")->trigger();
  const QModelIndexList rows = details->Grid()->selectionModel()->selectedRows();
  // Select All has nothing more to select in a grid that allows a single row, and the row already
  // chosen must not be lost by it.
  ASSERT_EQ(1, rows.size()) << "the grid keeps its one selected row";
  EXPECT_EQ(1, rows[0].row());

  // The data page's query editor takes edits, until a file it holds opens read-only.
  QWidget host;
  TfSchemaDetails loose(&host, nullptr);
  TSynEdit query(&host);
  loose.AttachScriptFiles(query, {}, {});
  // Shows the page of the data side by hand, as a panel without a view has no object whose tabs
  // could lead there. The search panel is set to match before the menu is asked.
  loose.Pages()->setCurrentIndex(1);
  loose.SetSearchPanel(0);
  const auto loose_enabled = [&](const char* Name) {
    emit loose.TextActions()->aboutToShow();
    return loose.MenuAction(Name)->isEnabled();
  };
  EXPECT_TRUE(loose_enabled("mImportFile"));
  for (const char* name : editing)
    EXPECT_TRUE(loose_enabled(name)) << name << " in the query editor";
  // The same editor on the same page, closed to edits: the entries must follow the editor's state
  // and not the page it is on.
  query.SetReadOnly(true);
  for (const char* name : editing)
    EXPECT_FALSE(loose_enabled(name)) << name << " in a read-only query editor";
}

} // namespace
} // namespace orv::ui
