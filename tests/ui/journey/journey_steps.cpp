/*
 * Drives the application's main window through synthetic mouse clicks and key presses, and checks
 * what it shows after each step. WalkNewUsersPath strings the steps together: first start, project
 * manager, schema and data projects against whichever test servers are available, snapshot files,
 * then the small boxes. Steps pass state through the window itself, mainly its active tab, so
 * their order matters: a run step expects the editor that the step before it left selected. Waits
 * pump the event loop, and modal boxes are worked from timers. A fatal assertion leaves only the
 * helper it stands in, so callers go on unless they check for it.
 */
#include "journey_steps.h"

#include "app/tab_model.h"
#include "journey_checks.h"
#include "support/test_servers.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/toast.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_form.h"
#include "ui/projects/new_database_form.h"
#include "ui/data/data_object_map.h"
#include "ui/data/data_selection.h"
#include "ui/data/data_tbl_list.h"
#include "ui/data/data_wizard.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/postgres/pg_test_database.h"
#include "ui/projects/preferences_form.h"
#include "ui/shell/about_form.h"
#include "ui/shell/feedback_form.h"
#include "ui/shell/master_form.h"
#include "ui/shell/master_forms.h"
#include "ui/widgets/tab_bar.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtCore/QAbstractItemModel>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <functional>
#include <optional>
#include <string>

namespace orv::ui::journey {

namespace {

// Null while the window has no tab model or no tab is active, so polling conditions can call it
// during startup.
TTabItem* ActiveTab(TfMainWindow& Window) { return Window.Tabs() ? Window.Tabs()->ActiveTabItem() : nullptr; }

// Null when there is no tab, the tab has no form, or its form is of another type. That lets a wait
// poll it until the expected form becomes the active one.
template <class T>
T* ActiveForm(TfMainWindow& Window) {
  TTabItem* tab = ActiveTab(Window);
  return tab && tab->Form ? dynamic_cast<T*>(tab->Form.get()) : nullptr;
}

/// The posted messages of a selection and the layouts' passes run.
void Settle(int Ms = 400) { QTest::qWait(Ms); }

/// Picks the entry of a combo box that starts with Caption as the user does: opens its list
/// and clicks the entry.
void Choose(QComboBox* Combo, const QString& Caption) {
  ASSERT_NE(Combo, nullptr);
  // An entry that is already current is left alone: the list is not opened and the combo box sees
  // no click.
  if (Combo->currentText().startsWith(Caption))
    return;
  int index = -1;
  // The scan ends at the first match, so when several entries share the prefix the topmost one is
  // taken. The index stays -1 if none matches.
  for (int i = 0; i < Combo->count() && index < 0; ++i)
    if (Combo->itemText(i).startsWith(Caption))
      index = i;
  ASSERT_GE(index, 0) << WidgetPath(Combo) << " has no entry \"" << Caption.toStdString() << "\"";
  Combo->showPopup();
  QAbstractItemView* list = Combo->view();
  ASSERT_TRUE(PumpUntil([list] { return list->isVisible(); }, 5)) << WidgetPath(Combo) << ": its list did not open";
  // visualRect answers in the coordinates of the list's viewport, which is why the click goes to
  // the viewport and not to the view. The model column and root index are the combo's own, so the
  // rectangle is that of the entry as shown.
  const QRect entry = list->visualRect(list->model()->index(index, Combo->modelColumn(), list->rootIndex()));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, entry.center());
  // The result of this wait is not checked; the comparison of the current text below decides
  // whether the choice took effect.
  PumpUntil([list] { return !list->isVisible(); }, 5);
  EXPECT_TRUE(Combo->currentText().startsWith(Caption))
      << WidgetPath(Combo) << " shows \"" << Combo->currentText().toStdString() << "\"";
}

/// The visible widget of type T anywhere in the application's windows.
template <class T>
T* FindVisible(TfMainWindow& Window) {
  // Descendants of the main window are searched first, which includes dialogs parented to it. The
  // top-level widgets follow, for boxes that have no such parent.
  for (T* widget : Window.findChildren<T*>())
    if (widget->isVisible())
      return widget;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* widget = qobject_cast<T*>(top); widget && widget->isVisible())
      return widget;
  return nullptr;
}

/// Opens a modal box with Open; once a visible T shows, runs Inside over it (which must close
/// it). The box is failed when it never shows.
template <class T>
void WithModal(TfMainWindow& Window, const std::string& Step, const std::function<void()>& Open,
               const std::function<void(T&)>& Inside) {
  // Polled, not a single shot: the opening may run the event loop before the box shows.
  bool handled = false;
  // The clock starts before Open, so the 20 second limit in the timer includes the time the
  // opening itself takes.
  QElapsedTimer waited;
  waited.start();
  QTimer poll;
  poll.setInterval(100);
  // Open may block in the box's own event loop until the box closes, so Inside has to run from a
  // timer that this nested loop still serves. The lambda holds references to locals, which is
  // sound because the timer is a local too and takes the connection with it.
  QObject::connect(&poll, &QTimer::timeout, &Window, [&] {
    if (T* box = FindVisible<T>(Window)) {
      // Stopped before Settle, since Settle runs the event loop: a timer still ticking would find
      // the same visible box and enter Inside a second time.
      poll.stop();
      Settle();
      Inside(*box);
      handled = true;
    } else if (waited.elapsed() > 20000) {
      // The 20 second limit is shorter than the 30 seconds waited below, so an Open that has
      // returned gets this message, with the name of the modal widget, before the outer wait gives
      // up.
      poll.stop();
      ADD_FAILURE() << "[" << Step << "] the box did not open; modal: "
                    << (QApplication::activeModalWidget() ? WidgetPath(QApplication::activeModalWidget()) : "none");
      // Whatever did open is closed, so that the walk goes on.
      Dlg().SetCancelDialog(true);
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        modal->reject();
      // Set on failure as well, so that the outer wait ends at once and does not add a second
      // failure for the same box.
      handled = true;
    }
  });
  poll.start();
  Open();
  // After a blocking Open the flag is normally set already. The wait serves an Open that returns
  // before the box has shown or been worked.
  EXPECT_TRUE(PumpUntil([&] { return handled; }, 30)) << "[" << Step << "]";
  poll.stop();
}

// ---- The steps ----

void FirstStart(TfMainWindow& Window) {
  // Fatal, because the later steps need a tab bar to click. WalkNewUsersPath looks for this
  // failure and stops there.
  ASSERT_TRUE(PumpUntil([&] { return ActiveTab(Window) != nullptr && Window.TabBar()->isVisible(); }, 30))
      << "the window never showed its tabs; tabs " << (Window.Tabs() ? Window.Tabs()->TabCount() : -1)
      << ", modal: " << (QApplication::activeModalWidget() ? WidgetPath(QApplication::activeModalWidget()) : "none")
      << ", caption: " << Window.BasePanelCaption();
  Settle(800);
  AfterStep(Window, "01-first-start");
}

/// Clicks the main tab bar's tab of that caption.
void ClickTab(TfMainWindow& Window, const std::string& Caption) {
  TLTabBar* bar = Window.TabBar();
  // The caption must match exactly, and the first of several equal captions is clicked.
  // ShownTabPoint scrolls the tab into view first, so a tab beyond the bar's edge can be reached
  // as well.
  for (int i = 0; i < bar->Count(); ++i)
    if (bar->Tab(i).Caption == Caption) {
      QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ShownTabPoint(*bar, i));
      Settle();
      return;
    }
  ADD_FAILURE() << "no tab \"" << Caption << "\"";
}

// Goes by position, not caption: the tab at index 0 is clicked, and an empty bar fails before
// that.
void ProjectManager(TfMainWindow& Window) {
  TLTabBar* bar = Window.TabBar();
  ASSERT_GT(bar->Count(), 0);
  QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, ShownTabPoint(*bar, 0));
  Settle();
  AfterStep(Window, "02-project-manager");
}

/// The editor of a new project: the one the first start opened, else a new one.
TfEditProject* NewProjectEditor(TfMainWindow& Window) {
  // An open editor counts as new when its tab is not closed and its caption contains "Untitled"
  // anywhere. Reusing it saves opening a second editor.
  for (TTabItem* tab : Window.Tabs()->Tabs())
    if (auto* editor = tab->Form ? dynamic_cast<TfEditProject*>(tab->Form.get()) : nullptr;
        editor && !tab->Closed && tab->TabCaption.find("Untitled") != std::string::npos) {
      ClickTab(Window, tab->TabCaption);
      return editor;
    }
  // New Project of the project manager's tool bar, as the user clicks it.
  ClickTab(Window, "Project Manager");
  ClickButton(Window.findChild<QToolButton*>("bNewProject"));
  // The wait's result is dropped; if no editor appeared, the return below yields null, and callers
  // must assert on that.
  PumpUntil([&] { return ActiveForm<TfEditProject>(Window) != nullptr; }, 10);
  Settle();
  return ActiveForm<TfEditProject>(Window);
}

/// Types one side of a project: its connection type, then the frame's server, port, user,
/// password and database.
void TypeSide(TfDataSource* Side, const QString& Kind, const test::TTestServer& Server, const std::string& Database) {
  ASSERT_NE(Side, nullptr);
  // The type comes first and is left to settle, because the active connection frame depends on it.
  // Reading ActiveConnectForm earlier could give the frame of the previous type, and the text
  // would go into the wrong fields.
  Choose(Side->findChild<QComboBox*>("cbType"), Kind);
  Settle();
  QWidget* frame = Side->ActiveConnectForm;
  ASSERT_NE(frame, nullptr) << "no connection frame for " << Kind.toStdString();
  TypeInto(frame->findChild<QLineEdit*>("cbServer"), Server.Host);
  TypeInto(frame->findChild<QLineEdit*>("ePort"), std::to_string(Server.Port));
  TypeInto(frame->findChild<QLineEdit*>("eUser"), Server.User);
  TypeInto(frame->findChild<QLineEdit*>("ePassword"), Server.Password);
  TypeInto(frame->findChild<QLineEdit*>("cbDatabase"), Database);
}

/// The "+" beside the database opens the Create New Database panel over the editor; Cancel
/// closes it.
void CreateDatabasePanel(TfMainWindow& Window, TfDataSource* Side, const std::string& Step) {
  // A missing side, a missing frame and a missing button all end as null here, so a single
  // assertion covers the three.
  auto* plus = Side && Side->ActiveConnectForm ? Side->ActiveConnectForm->findChild<QPushButton*>("bCreateDB") : nullptr;
  ASSERT_NE(plus, nullptr) << "[" << Step << "] no \"+\" beside the database";
  ASSERT_TRUE(plus->isVisible() && plus->isEnabled()) << "[" << Step << "] the \"+\" cannot be clicked";
  WithModal<TfNewDatabase>(
      Window, Step, [&] { ClickButton(plus); },
      [&](TfNewDatabase& Panel) {
        AfterStep(Window, Step);
        // Larger than the frame it drops from, the panel is a window of its own, whole on screen.
        EXPECT_TRUE(Panel.isWindow()) << "[" << Step << "] the panel opened inside its frame";
        if (const QScreen* screen = Panel.screen()) {
          // frameGeometry includes the window's title bar and borders, and availableGeometry
          // leaves out areas the desktop reserves, so a panel partly under a task bar fails too.
          EXPECT_TRUE(screen->availableGeometry().contains(Panel.frameGeometry()))
              << "[" << Step << "] the panel lies partly off the screen";
        }
        QPushButton* cancel = nullptr;
        // The button is found by its text, so a change of that caption breaks this step.
        for (QPushButton* button : Panel.findChildren<QPushButton*>())
          if (button->text() == "Cancel")
            cancel = button;
        // Returns from the lambda only, not from the whole step.
        ASSERT_NE(cancel, nullptr);
        ClickButton(cancel);
      });
  Settle();
}

} // namespace

// Leaves the saved project's editor as the active tab, which RunAndScript relies on when it is
// called next. Kind is the start of a connection type's caption and is used for both sides.
void NewSchemaProject(TfMainWindow& Window, const std::string& Step, const std::string& Name, const QString& Kind,
                      const test::TTestServer& Server, const std::string& SourceDb, const std::string& TargetDb) {
  TfEditProject* editor = NewProjectEditor(Window);
  ASSERT_NE(editor, nullptr) << "[" << Step << "] no editor";
  QWidget* root = editor->Widget();
  AfterStep(Window, Step + "-editor");
  Choose(root->findChild<QComboBox*>("cbProjectType"), "Schema Compare");
  Settle();
  TypeInto(root->findChild<QLineEdit*>("eProjectName"), Name);
  TypeSide(editor->Source, Kind, Server, SourceDb);
  TypeSide(editor->Target, Kind, Server, TargetDb);
  Settle();
  AfterStep(Window, Step + "-typed");
  // Test of the source: the frame says how it went.
  ClickButton(root->findChild<QPushButton*>("bSourceTest"));
  // A test still running after 30 seconds does not fail the step by itself. Nor is the outcome of
  // the test asserted here.
  PumpUntil([&] { return !editor->RunningTestSrc; }, 30);
  Settle();
  AfterStep(Window, Step + "-tested");
  // The PostgreSQL frame has no "+": its databases are made on the server.
  if (Kind != "PostgreSQL")
    CreateDatabasePanel(Window, editor->Source, Step + "-create-database");
  ClickButton(root->findChild<QPushButton*>("bSave"));
  Settle();
  AfterStep(Window, Step + "-saved");
}

// Follows the same course as NewSchemaProject but types only the source side, since one database
// is viewed and nothing is compared. It saves the project and does not run it.
void NewSchemaViewProject(TfMainWindow& Window, const std::string& Step, const std::string& Name, const QString& Kind,
                          const test::TTestServer& Server, const std::string& Database) {
  TfEditProject* editor = NewProjectEditor(Window);
  ASSERT_NE(editor, nullptr) << "[" << Step << "] no editor";
  QWidget* root = editor->Widget();
  Choose(root->findChild<QComboBox*>("cbProjectType"), "Schema View");
  Settle();
  TypeInto(root->findChild<QLineEdit*>("eProjectName"), Name);
  TypeSide(editor->Source, Kind, Server, Database);
  Settle();
  AfterStep(Window, Step + "-typed");
  ClickButton(root->findChild<QPushButton*>("bSourceTest"));
  PumpUntil([&] { return !editor->RunningTestSrc; }, 30);
  Settle();
  AfterStep(Window, Step + "-tested");
  ClickButton(root->findChild<QPushButton*>("bSave"));
  Settle();
  AfterStep(Window, Step + "-saved");
}

namespace {

void RunAndScript(TfMainWindow& Window, const std::string& Step) {
  // Precondition: the project to run is the selected tab. The editor is taken from there and not
  // passed in.
  auto* editor = ActiveForm<TfEditProject>(Window);
  ASSERT_NE(editor, nullptr) << "[" << Step << "] the editor is not the selected tab";
  ClickButton(editor->Widget()->findChild<QPushButton*>("bRun"));
  // Tab type and end of command are tested together: the editor tab is still active right after
  // the click, and the comparison tab may appear well before its work ends.
  ASSERT_TRUE(PumpUntil(
      [&] {
        TTabItem* tab = ActiveTab(Window);
        return tab && tab->TabType == TTabType::ttSchemaCompare && !tab->CommandRunning();
      },
      120))
      << "[" << Step << "] the comparison did not end";
  Settle(800);
  AfterStep(Window, Step + "-compare");
  SelectObjectsFromMenu(Window, Step + "-select");
  QWidget* page = TabFormWidget(ActiveTab(Window)->Form.get());
  auto* script = page ? page->findChild<QToolButton*>("bSync") : nullptr;
  ASSERT_NE(script, nullptr);
  // A disabled script button ends the step without a failure, leaving the comparison tab active. A
  // caller that needs a script must check the active tab's type itself, as SnapshotProjectScript
  // does.
  if (!script->isEnabled())
    return;
  ClickButton(script);
  // Not asserted: after 120 seconds the step goes on with whatever tab is active.
  PumpUntil(
      [&] {
        TTabItem* tab = ActiveTab(Window);
        return tab && tab->TabType == TTabType::ttScript && !tab->CommandRunning();
      },
      120);
  Settle(800);
  AfterStep(Window, Step + "-script");
}

/// A new data compare project through the wizard: persistent, Next to the connection card,
/// both sides typed, Next to the tables (their load run to its end), Finish; then Run.
void NewDataProject(TfMainWindow& Window, const std::string& Step, const QString& Kind, const test::TTestServer& Server,
                    const std::string& SourceDb, const std::string& TargetDb) {
  // Clicks New Project every time and does not reuse an untitled editor, unlike NewProjectEditor.
  ClickTab(Window, "Project Manager");
  ClickButton(Window.findChild<QToolButton*>("bNewProject"));
  ASSERT_TRUE(PumpUntil([&] { return ActiveForm<TfEditProject>(Window) != nullptr; }, 10))
      << "[" << Step << "] New Project opened no editor";
  Settle();
  TfEditProject* editor = ActiveForm<TfEditProject>(Window);
  QWidget* root = editor->Widget();
  Choose(root->findChild<QComboBox*>("cbProjectType"), "Data Compare");
  Settle();
  // Read only after Data Compare has been chosen and settled, and asserted because the rest of the
  // step works through the wizard.
  TfDataWizard* wizard = editor->FDataWizard;
  ASSERT_NE(wizard, nullptr) << "[" << Step << "] no wizard for a new data compare project";
  AfterStep(Window, Step + "-wizard");
  ClickButton(wizard->bPersistSelect);
  Settle();
  AfterStep(Window, Step + "-wizard-options");
  // Presses Next until the connection card shows, so the number of cards before it need not be
  // known. A disabled Next or eight presses end the loop as well, and the assertion below then
  // reports the card reached.
  for (int guard = 0; guard < 8 && wizard->CurrentCard() < wcConnection && wizard->bNext->isEnabled(); ++guard) {
    ClickButton(wizard->bNext);
    Settle();
  }
  ASSERT_EQ(wizard->CurrentCard(), wcConnection) << "[" << Step << "]";
  TypeSide(editor->Source, Kind, Server, SourceDb);
  TypeSide(editor->Target, Kind, Server, TargetDb);
  Settle();
  AfterStep(Window, Step + "-wizard-connection");
  ASSERT_TRUE(wizard->bNext->isEnabled()) << "[" << Step << "] both sides are typed, yet Next is disabled";
  // Only the exact value "1" leaves the rest out; an unset variable or a value such as "true" runs
  // the step in full.
  if (const char* skip = std::getenv("ORV_JOURNEY_SKIP_DATA_LOAD"); skip && std::string(skip) == "1") {
    // The tables' load from the typed frames, Finish and the data run wait for the frames to
    // hand every typed field to the connection.
    std::fprintf(stderr, "journey: ORV_JOURNEY_SKIP_DATA_LOAD=1: the table load, Finish and the data run are left out\n");
    return;
  }
  ClickButton(wizard->bNext);
  TfDataSelection* tables = editor->DataSelection;
  ASSERT_NE(tables, nullptr);
  // Both conditions are needed: the tables must be marked as loaded and the loading thread must
  // have ended before the grid is touched.
  ASSERT_TRUE(PumpUntil([&] { return tables->Loaded && !tables->ThreadRunning(); }, 120))
      << "[" << Step << "] the tables did not load; card " << wizard->CurrentCard() << ": "
      << tables->lLoad->text().toStdString();
  Settle(800);
  AfterStep(Window, Step + "-wizard-tables");
  // A persistent project compares only the tables the user picks: Select Tables, include every
  // table listed, Done, then check them in the card's grid (a run with none checked is refused).
  // The list opens as a modal pop-up over the dimmed window: it is worked from a timer.
  bool picked = false;
  QTimer poll;
  poll.setInterval(100);
  // Either of two lists may open, the object map or the table list, and the tick does nothing
  // until one is visible. With the editor's widget as context, the connection ends if that widget
  // is destroyed.
  QObject::connect(&poll, &QTimer::timeout, root, [&] {
    const bool map = tables->fDataObjMap && tables->fDataObjMap->isVisible();
    const bool list = tables->fDataTblList && tables->fDataTblList->isVisible();
    if (!map && !list)
      return;
    // Stopped before Settle pumps events, or another tick would work the same list again.
    poll.stop();
    Settle();
    AfterStep(Window, Step + "-select-tables");
    if (map) {
      // ChangeSelect follows selectAll because it is meant for the selected rows; in the other
      // order there would be no full selection for it to work on.
      tables->fDataObjMap->vtMap->selectAll();
      tables->fDataObjMap->ChangeSelect(1);
      ClickButton(tables->fDataObjMap->bClose);
    } else {
      tables->fDataTblList->vtMap->selectAll();
      tables->fDataTblList->ChangeSelect(1);
      ClickButton(tables->fDataTblList->bClose);
    }
    picked = true;
  });
  poll.start();
  ClickButton(tables->bObjectMapping);
  ASSERT_TRUE(PumpUntil([&] { return picked; }, 30)) << "[" << Step << "] Select Tables showed no table list";
  poll.stop();
  Settle();
  QAbstractItemModel* grid = tables->vtMapped->model();
  ASSERT_GT(grid->rowCount(), 0) << "[" << Step << "] no table in the grid after Select Tables";
  // The toggle would clear boxes that are already checked, so it runs only when the first row is
  // unchecked. That row stands for the whole grid, here and in the check that follows.
  if (grid->data(grid->index(0, 0), Qt::CheckStateRole).toInt() != Qt::Checked) {
    tables->vtMapped->selectAll();
    tables->ToggleCheckedSelected();
  }
  Settle();
  EXPECT_EQ(grid->data(grid->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked) << "[" << Step << "]";
  AfterStep(Window, Step + "-tables-checked");
  ClickButton(wizard->bFinish);
  Settle();
  AfterStep(Window, Step + "-wizard-finished");
  ClickButton(root->findChild<QPushButton*>("bRun"));
  // Kept in a variable so that a picture of the unfinished state can be taken before the fatal
  // assertion leaves the function.
  const bool ended = PumpUntil(
      [&] {
        TTabItem* tab = ActiveTab(Window);
        return tab && tab->TabType == TTabType::ttDataCompare && !tab->CommandRunning();
      },
      180);
  if (!ended)
    TakePicture(Window, Step + "-run-unfinished");
  ASSERT_TRUE(ended)
      << "[" << Step << "] the data comparison did not end; selected tab: "
      << (ActiveTab(Window) ? ActiveTab(Window)->TabCaption + " (type " +
                                  std::to_string(static_cast<int>(ActiveTab(Window)->TabType)) + ", command " +
                                  (ActiveTab(Window)->CommandRunning() ? "running" : "ended") + ")"
                            : std::string("none"));
  Settle(1000);
  AfterStep(Window, Step + "-run");
}

/// A schema comparison of the two shipped snapshot files, typed into the editor's snapshot
/// frames and run; its script tab takes the project's caption, not the files' paths.
void SnapshotProjectScript(TfMainWindow& Window, const std::string& Step) {
  // HOME must be set by now, as MakeEmptyHome does; the files are copied beneath it.
  const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "Documents" / "snapshots";
  std::filesystem::create_directories(folder);
  // The "examples" folder is relative to the working directory, and copy_file throws if a file is
  // missing there. Overwriting lets the step run again in the same home.
  for (const char* file : {"source.xml", "target.xml"})
    std::filesystem::copy_file(std::filesystem::path("examples") / file, folder / file,
                               std::filesystem::copy_options::overwrite_existing);
  TfEditProject* editor = NewProjectEditor(Window);
  ASSERT_NE(editor, nullptr) << "[" << Step << "] no editor";
  QWidget* root = editor->Widget();
  Choose(root->findChild<QComboBox*>("cbProjectType"), "Schema Compare");
  Settle();
  TypeInto(root->findChild<QLineEdit*>("eProjectName"), "Snapshot journey");
  for (auto [side, file] : {std::pair{editor->Source, "source.xml"}, std::pair{editor->Target, "target.xml"}}) {
    ASSERT_NE(side, nullptr);
    Choose(side->findChild<QComboBox*>("cbType"), "Snapshot");
    Settle();
    // lineEdit() is null for a combo box that is not editable, so the assertion also makes sure a
    // path can be typed.
    auto* name = side->ActiveConnectForm ? side->ActiveConnectForm->findChild<QComboBox*>("cbSnapshot") : nullptr;
    ASSERT_TRUE(name && name->lineEdit()) << "[" << Step << "] the snapshot frame has no file name";
    TypeInto(name->lineEdit(), (folder / file).string());
  }
  Settle();
  AfterStep(Window, Step + "-typed");
  ClickButton(root->findChild<QPushButton*>("bSave"));
  Settle();
  RunAndScript(Window, Step + "-run");
  TTabItem* tab = ActiveTab(Window);
  ASSERT_TRUE(tab && tab->TabType == TTabType::ttScript) << "[" << Step << "] the script tab did not open";
  // The project name typed above is "Snapshot journey", so the expected caption is "Script "
  // followed by that name.
  EXPECT_EQ(tab->TabCaption, "Script Snapshot journey") << "[" << Step << "]";
  TLTabBar* bar = Window.TabBar();
  bool shown = false;
  // The tab model and the tab bar hold captions separately, so the bar is searched as well as the
  // model.
  for (int i = 0; i < bar->Count(); ++i)
    shown = shown || bar->Tab(i).Caption == tab->TabCaption;
  EXPECT_TRUE(shown) << "[" << Step << "] the tab bar does not show \"" << tab->TabCaption << "\"";
}

void Preferences(TfMainWindow& Window) {
  // The box is rejected, so the step does not accept any settings.
  WithModal<TfPreferences>(
      Window, "20-preferences", [&] { Window.Action("aPreferences")->trigger(); },
      [&](TfPreferences& Box) {
        AfterStep(Window, "20-preferences");
        Box.reject();
      });
}

void About(TfMainWindow& Window) {
  WithModal<TfAbout>(
      Window, "21-about", [&] { Window.Action("aAbout")->trigger(); },
      [&](TfAbout& Box) {
        AfterStep(Window, "21-about");
        ClickButton(Box.CloseButton());
      });
  Settle();
}

void Feedback(TfMainWindow& Window) {
  // Worked directly and not through WithModal: the form is awaited after the action has returned.
  Window.Action("aFeedback")->trigger();
  ASSERT_TRUE(PumpUntil([&] { return Window.FeedbackForm() && Window.FeedbackForm()->isVisible(); }, 10));
  Settle();
  AfterStep(Window, "22-feedback");
  QTest::keyClick(Window.FeedbackForm()->CommentBox(), Qt::Key_Escape);
  Settle();
  // The form is asked for again after Escape, since it may be gone by then. If Escape left it
  // open, it is closed here.
  if (Window.FeedbackForm() && Window.FeedbackForm()->isVisible())
    Window.FeedbackForm()->Close();
}

} // namespace

// Choose and TypeSide have internal linkage, so this function and the next make them callable from
// other source files.
void ChooseComboEntry(QComboBox* Combo, const QString& Caption) { Choose(Combo, Caption); }

void TypeConnectionSide(TfDataSource* Side, const QString& Kind, const test::TTestServer& Server,
                        const std::string& Database) {
  TypeSide(Side, Kind, Server, Database);
}

// Needs an active tab and an empty base panel caption; while that caption has text, the window
// does not count as started.
bool WindowStarted(TfMainWindow& Window) {
  return Window.Tabs() && Window.Tabs()->ActiveTabItem() && Window.BasePanelCaption().empty();
}

void WalkNewUsersPath(TfMainWindow& Window) {
  Window.resize(1180, 860);
  Settle();
  FirstStart(Window);
  // An assertion in FirstStart returns only from FirstStart, so the failure has to be asked for
  // here. Later steps have no such check: a failure in one is recorded and the walk continues.
  if (::testing::Test::HasFatalFailure())
    return;
  ProjectManager(Window);
  if (const std::optional<test::TTestServer> maria = test::MariaDBTestServer()) {
    // Both objects must outlive the steps below, which connect to their databases by name; they go
    // out of scope at the end of this block.
    test::TMySQLTestDatabase source(*maria, "_js");
    test::TMySQLTestDatabase target(*maria, "_jt");
    // Gives the comparison two kinds of difference: customer lacks city and has a shorter name in
    // the target (20 against 40), and orders exists only in the source.
    source.Exec("create table customer (id integer primary key, name varchar(40), city varchar(40))");
    source.Exec("create table orders (id integer primary key, customer_id integer)");
    target.Exec("create table customer (id integer primary key, name varchar(20))");
    NewSchemaProject(Window, "03-mariadb", "Maria journey", "MySQL", *maria, source.Name, target.Name);
    RunAndScript(Window, "04-mariadb-run");
    WalkScriptTabAndExecute(Window, "05-mariadb-script", /*CanExecute=*/true);
  } else {
    std::fprintf(stderr, "journey: no MariaDB test server (ORV_MY_*): its steps are left out\n");
  }
  if (const std::optional<test::TTestServer> pg = test::PostgresTestServer()) {
    test::TPgTestDatabase source(*pg, "orv_journey_s");
    test::TPgTestDatabase target(*pg, "orv_journey_t");
    // The data covers three cases: row 1 is equal, row 2 differs ('two' against 'zwei'), and row 3
    // exists only in the source.
    source.Exec("create table item (id integer primary key, name text); "
                "insert into item values (1, 'one'), (2, 'two'), (3, 'three')");
    target.Exec("create table item (id integer primary key, name text); "
                "insert into item values (1, 'one'), (2, 'zwei')");
    // A schema compare of its own on two more scratch databases: its script is made, but the
    // window runs no PostgreSQL script itself, so Execute stays disabled.
    test::TPgTestDatabase schema_source(*pg, "orv_journey_ss");
    test::TPgTestDatabase schema_target(*pg, "orv_journey_st");
    schema_source.Exec("create table customer (id integer primary key, name varchar(40), city varchar(40)); "
                       "create table orders (id integer primary key, customer_id integer)");
    schema_target.Exec("create table customer (id integer primary key, name varchar(20))");
    NewSchemaProject(Window, "06-postgres-schema", "Postgres journey", "PostgreSQL", *pg, schema_source.Name(),
                     schema_target.Name());
    RunAndScript(Window, "07-postgres-run");
    WalkScriptTabAndExecute(Window, "08-postgres-script", /*CanExecute=*/false, [&](const std::filesystem::path& File) {
      // ON_ERROR_STOP makes psql exit with a nonzero status on a failed statement; without it a
      // script with errors could still return 0 and pass the check below. -X skips the user's
      // psqlrc, and the output goes to stderr.
      const std::string command = "PGPASSWORD='" + pg->Password + "' psql -X -q -v ON_ERROR_STOP=1 -h '" + pg->Host +
                                  "' -p " + std::to_string(pg->Port) + " -U '" + pg->User + "' -d '" +
                                  schema_target.Name() + "' -f '" + File.string() + "' >&2";
      EXPECT_EQ(std::system(command.c_str()), 0) << "[08-postgres-script] psql could not run the saved script";
    });
    NewDataProject(Window, "09-postgres-data", "PostgreSQL", *pg, source.Name(), target.Name());
  } else {
    std::fprintf(stderr, "journey: no PostgreSQL test server (ORV_PG_*): its steps are left out\n");
  }
  // Runs whether or not the servers above were found, as do the steps after it.
  WalkDataCompareJourneys(Window);
  SnapshotProjectScript(Window, "40-snapshots");
  Preferences(Window);
  About(Window);
  Feedback(Window);
}

void CloseWindow(TfMainWindow& Window) {
  // Whatever the close asks (save an edited project?) is answered with its default.
  QTimer answers;
  // Window.close() can block in a modal box's event loop, so the answer has to come from a timer.
  // Every 200 ms the active modal dialog is rejected, which also handles several questions in a
  // row.
  QObject::connect(&answers, &QTimer::timeout, [] {
    if (QWidget* modal = QApplication::activeModalWidget())
      if (auto* box = qobject_cast<QDialog*>(modal))
        box->reject();
  });
  answers.start(200);
  Window.close();
  if (!PumpUntil([&] { return !Window.isVisible(); }, 20)) {
    ADD_FAILURE() << "the window did not close";
    // Asks the event loop to end with code 3, so a window that refuses to close does not keep the
    // program running.
    QCoreApplication::exit(3);
  }
}

// Before is the StackCount taken ahead of the action. With Before 2 and a count of 3, the item at
// index 2 is read; with a count still at 2, the result is empty. A toast without a label also
// gives an empty string.
std::string NewestToastSince(int Before) {
  const int count = TfToast::StackCount();
  if (count <= Before)
    return {};
  TfToast* toast = TfToast::StackItem(count - 1);
  return toast && toast->MessageLabel() ? toast->MessageLabel()->text().toStdString() : std::string();
}

// Accepts the direct result of a findChild: a null button fails here with an assertion. Hidden and
// disabled buttons fail too, so a click that could have no effect does not pass unnoticed.
void ClickButton(QAbstractButton* Button) {
  ASSERT_NE(Button, nullptr);
  ASSERT_TRUE(Button->isVisible() && Button->isEnabled()) << WidgetPath(Button) << " cannot be clicked";
  QTest::mouseClick(Button, Qt::LeftButton, Qt::NoModifier, Button->rect().center());
}

QPoint ShownTabPoint(TLTabBar& Bar, int Index) {
  // Reads the geometry anew on each call, since every scroll click moves the tabs. The usable
  // width ends at the scroll-left button when it is visible. QRect::right() is left + width - 1,
  // so in a bar 400 wide without scroll buttons a tab at 350 fits with width 50 (right 399) but
  // not with 51.
  auto shown = [&] {
    const QRect r = Bar.Tab(Index).DisplayRect;
    const int end = Bar.ScrollLeftButton() && Bar.ScrollLeftButton()->isVisible()
                        ? Bar.ScrollLeftButton()->geometry().left()
                        : Bar.width();
    return !r.isEmpty() && r.left() >= 0 && r.right() < end;
  };
  // Scrolls left when the first shown tab lies past the wanted one, else right. The limit keeps a
  // bar that never shows the tab from looping forever: with 5 tabs it is 20 clicks.
  for (int clicks = 0; clicks < 4 * Bar.Count() && !shown(); ++clicks) {
    QToolButton* button = Bar.FirstShownTab() > Index ? Bar.ScrollLeftButton() : Bar.ScrollRightButton();
    if (!button || !button->isVisible() || !button->isEnabled())
      break;
    QTest::mouseClick(button, Qt::LeftButton);
  }
  EXPECT_TRUE(shown()) << "the tab \"" << Bar.Tab(Index).Caption << "\" cannot be scrolled into view";
  // Returned even when the expectation above failed, so the caller's click still happens, possibly
  // outside the visible part. Index must be a valid tab.
  return Bar.Tab(Index).DisplayRect.center();
}

/// Replaces an edit's text by typing Text into it, then leaves it with Tab.
void TypeInto(QLineEdit* Edit, const std::string& Text) {
  ASSERT_NE(Edit, nullptr);
  Edit->setFocus(Qt::TabFocusReason);
  // Select all and Delete clear the old text first, so an empty Text leaves the field empty. The
  // closing Tab moves the focus on, which lets handlers tied to leaving the field run.
  QTest::keyClick(Edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Edit, Qt::Key_Delete);
  QTest::keyClicks(Edit, QString::fromStdString(Text));
  QTest::keyClick(Edit, Qt::Key_Tab);
}

std::optional<std::filesystem::path> MakeEmptyHome(const std::string& Prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer. The
  // pointer it returns refers to that buffer, and the path built below takes a copy.
  const char* made = mkdtemp(pattern.data());
  // On failure the environment has not been touched yet, and the caller gets an empty optional.
  if (!made) {
    std::perror("mkdtemp");
    return std::nullopt;
  }
  const std::filesystem::path root = made;
  const std::filesystem::path home = root / "home";
  std::filesystem::create_directories(home / "Documents");
  std::filesystem::create_directories(root / "run");
  // Owner-only access is what the XDG convention asks of a runtime directory.
  std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all);
  // Call this before anything that reads these variables, such as Qt's standard paths, or that
  // code may already have used the real home. The settings apply to the whole process and are
  // inherited by programs it starts.
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
  unsetenv("XDG_DATA_DIRS");
  // The returned path is the home inside the temporary root; the root, which also holds the
  // runtime directory, is its parent. Nothing here deletes it.
  return home;
}

} // namespace orv::ui::journey
