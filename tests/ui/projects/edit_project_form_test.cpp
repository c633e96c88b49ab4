// The project editor offscreen, on the fixture project and on projects it writes: tabs per
// type and type changes, the connection card's swap and copy, the tab refusals and reminder,
// name checks, groups, saving a copy, running after a save, auto-save on close, duplicates and
// imports.

#include "core/preferences.h"
#include "core/trace_ids.h"
#include "model/connection.h"
#include "model/map_list.h"
#include "model/on_completion.h"
#include "model/oracle_connection.h"
#include "model/snapshot_connection.h"
#include "model/sql_connection.h"
#include "project/data_compare_project.h"
#include "project/options.h"
#include "project/project_files_manager.h"
#include "project/project_groups.h"
#include "project/schema_compare_project.h"
#include "project/view_projects.h"
#include "ui/base/window_events.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/std_dlg.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/data/data_wizard.h"
#include "ui/projects/connect_form.h"
#include "ui/projects/data_source_form.h"
#include "ui/projects/edit_project_form.h"
#include "ui/widgets/small_controls.h"
#include "ui/widgets/tab_bar.h"

#include "edit_project_fixture.h"

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include "ui/support/a11y_audit.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/support/hosted_page.h"

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace orv::ui {
namespace {

namespace fs = std::filesystem;
using TTabs = std::vector<TEditTab>;

// These tests drive the project editor offscreen, mostly through its own members, and check the
// project, the list entry and the files it leaves behind. A test usually builds a project with
// Fixture or Fresh, hands it to Open with a list entry, acts on Editor and reads the outcome
// through Project(), LastToast() or the trace list. Saves take one of two paths: the real
// controller, pumped until it ends, or the hook set by RecordSaves, where FinishSave decides when
// and how the save ends. That hook belongs to one editor, so it is set after Open, which replaces
// the editor.
class EditProjectFormTest : public test::EditProjectTest {
protected:
  // Auto-save starts switched off, so a test that closes the editor sees no save it did not ask
  // for. The auto-save tests switch the preference on again before they open their editor.
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartEditorViews(/*RealCommands=*/false)); }
  // Loads the fixture project through the same call that reads a user's project file. ORV_FIXTURES
  // must be set in the environment, since a std::string cannot be built from the null that getenv
  // returns otherwise.
  std::unique_ptr<TBaseProject> Fixture() {
    std::unique_ptr<TBaseProject> project;
    const std::string file = std::string(getenv("ORV_FIXTURES")) + "/project/finder/sales_compare.xlp";
    EXPECT_EQ(TBaseProject::CreateAndLoadProject(file, TProjectType::ptSchemaCompare, project,
                                                 FManager->Preferences()),
              TItemStatus::psNone);
    // Written projects go to the test's own folder.
    project->SetFilePath(FProjects);
    return project;
  }
  // Builds a project in memory with SQL Server connection types and no server or database. Tests
  // rely on those blanks: ValidateConnect fails, the map tab is refused and a connection test ends
  // in a warning until details are filled in. The cast gives null for a type that is not a
  // TSchemaCompareProject, and the target step is then skipped.
  std::unique_ptr<TBaseProject> Fresh(TProjectType Type, const std::string& Name) {
    std::unique_ptr<TBaseProject> project;
    TBaseProject::CreateProject(Type, project, FManager->Preferences());
    project->SetSourceType("TSQLConnection");
    if (auto* compare = dynamic_cast<TSchemaCompareProject*>(project.get()))
      compare->SetTargetType("TSQLConnection");
    project->SetProjectName(Name);
    return project;
  }
  // Needs a delivered load, as it dereferences the editor's current project. Ask for it again
  // after ChangeProjectTypeTo or another Open instead of keeping the reference, because the editor
  // may then hold a different project object.
  TBaseProject& Project() { return *Editor->GetCurrentProject(); }
  /// Records save commands instead of running them.
  void RecordSaves() {
    // Keeping Done without calling it leaves the save running from the editor's point of view. A
    // test can therefore look at the state between a save's start and its end, for as long as it
    // likes, before it calls FinishSave.
    Editor->StartSave = [this](TBaseProject& Copy, TControlCallback Done) {
      Saves.push_back(&Copy);
      SaveDone = std::move(Done);
    };
  }
  // Plays the controller's part by calling the callback kept by RecordSaves, so a save must have
  // been recorded first. The status alone decides whether the editor sees success or failure;
  // nothing is written to disk on this path.
  void FinishSave(TStatusResult Status) {
    bool cancel = false;
    TCommandData none;
    SaveDone(-1, TCUAction::taSaveProject, TConnectSide::csiBoth, none, nullptr, Status, cancel);
  }
  /// Saves through the real controller and waits for the end.
  void SaveAndWait() {
    // Save returning true says only that a save is under way, and the end of IsSaving says only
    // that it finished. An ASSERT here leaves this helper but not the calling test, so callers
    // check LastSaveStatus themselves.
    ASSERT_TRUE(Editor->Save());
    ASSERT_TRUE(PumpUntil([this] { return !Editor->IsSaving(); }));
  }
  // setText changes the text without emitting editingFinished, so the name check tied to leaving
  // the edit does not run. A test that wants that check emits the signal itself.
  void Type(const std::string& Name) { Editor->eProjectName->setText(QString::fromStdString(Name)); }
  // Binary mode keeps line ends as stored, so two results can be compared byte for byte. A file
  // that cannot be opened gives an empty string rather than an error.
  static std::string ReadFile(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Bare addresses of the copies given to StartSave, in order of the calls. The list owns nothing,
  // so a test reads through an entry before it calls FinishSave; the number of entries shows how
  // many saves were started.
  std::vector<TBaseProject*> Saves;
  // The completion callback of the latest recorded save; a further save replaces it. It lives in
  // the fixture and not in the editor, which lets a test end a save after its editor has been
  // freed.
  TControlCallback SaveDone;
};

TEST_F(EditProjectFormTest, FixtureOpensWithItsConnectionsAndFourTabs) {
  Open(Fixture(), Entry("Sales compare"));
  EXPECT_EQ(Editor->eProjectName->text(), "Sales compare");
  EXPECT_EQ(Editor->Caption(), "Edit Sales compare");
  // Each side appears as server:database, source first. Changing only the source server to "moved"
  // turns the first half into moved:sales, as the test of the connection message shows.
  EXPECT_EQ(Editor->Title(), "Project Details: srv-east:sales - srv-west:sales");
  EXPECT_TRUE(Editor->pProject->isVisible());
  EXPECT_EQ(Editor->VisibleTabs(), (TTabs{TEditTab::etConnection, TEditTab::etMap, TEditTab::etOptions,
                                          TEditTab::etOnCompletion}));
  const TLTabBarItem& on_completion = Editor->ProjectTabs->Tab(Editor->TabIndexOf(TEditTab::etOnCompletion));
  EXPECT_EQ("On Completion", on_completion.Caption);
  EXPECT_EQ("Actions performed when the project finishes", on_completion.Hint);
  // The panels are dereferenced just below, so a missing one has to end the test here; an EXPECT
  // would go on into a null pointer.
  ASSERT_NE(Editor->Source, nullptr);
  ASSERT_NE(Editor->Target, nullptr);
  EXPECT_EQ(Editor->Source->DSConnect()->ServerName(), "srv-east");
  EXPECT_EQ(Editor->Target->DSConnect()->ServerName(), "srv-west");
  // The length of the sound list depends on the project type: five entries for this comparison,
  // while a schema view offers two.
  EXPECT_EQ(Editor->cbPlay->count(), 5);
}

// Each page of the editor names its fields and buttons for a screen reader, and its tab bar
// reports its tabs.
TEST_F(EditProjectFormTest, EveryPageNamesItsFieldsAndButtons) {
  Open(Fixture(), Entry("Sales compare"));
  for (TEditTab tab : Editor->VisibleTabs()) {
    // The audit's text describes controls and not the page they are on, so the tab's number is
    // added to any failure inside this turn of the loop.
    SCOPED_TRACE(static_cast<int>(tab));
    Editor->SelectTab(tab);
    // A page may finish showing itself through a posted event, as the map page does. Running the
    // queue first means the audit looks at the page as the user would get it.
    QCoreApplication::processEvents();
    const auto faults = test::A11yFaults(Editor->Widget());
    EXPECT_TRUE(faults.empty()) << test::DescribeA11yFaults(faults);
  }
}

// The editor's commands and header as the user reads them: captions, hints and keys in one table.
TEST_F(EditProjectFormTest, CommandsAndHeaderShowTheirCaptionsHintsAndKeys) {
  Open(Fixture(), Entry("Sales compare"));
  // A null Hint means the tooltip is not checked, while an empty Keys string is checked and
  // demands that the action has no shortcut. Captions hold their ampersands because
  // QAction::text() returns them with the mnemonic marker.
  struct TCommand {
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* Keys;
  } commands[] = {
      {"aRunEdit", "Run", "Run the project in a separate tab\rThe project is automatically saved before running", "Ctrl+R"},
      {"aSaveProject", "Save", "Save project details.\rRunning the project will also save the project", "Ctrl+S"},
      {"aNewGroup", "Add New Group", "Create a new project list group", ""},
      {"aSwap", "S&wap", "Swap Source and Target details", ""},
      {"aCopy", "Cop&y", "Copy source details to target", ""},
      {"aChangeDataCompare", "Change Data Compare", "Change the project settings", ""},
      {"aChangeToSchemaCompare", "As Schema Compare Project", nullptr, ""},
      {"aChangeToDataCompare", "As Data Compare Project", nullptr, ""},
      {"aChangeToSchemaViewProject", "As Schema View Project", nullptr, ""},
      {"aTestSource", "Test", "Test Source Connection", ""},
      {"aTestTarget", "Test", "Test Target Connection", ""},
      {"aToggleDriver", "Toggle SQL Driver", nullptr, ""},
  };
  for (const TCommand& c : commands) {
    SCOPED_TRACE(c.Name);
    auto* action = Editor->Widget()->findChild<QAction*>(c.Name);
    // Fatal because the pointer is used at once. It also ends the loop, so rows after a missing
    // action are not looked at in that run.
    ASSERT_NE(nullptr, action);
    EXPECT_EQ(action->text().toStdString(), c.Caption);
    if (c.Hint) {
      // Action tooltips are compared with their carriage returns in place, as in "separate
      // tab\rThe project". The header controls further down need those removed before they match.
      EXPECT_EQ(action->toolTip().toStdString(), c.Hint);
    }
    EXPECT_EQ(action->shortcut().toString().toStdString(), c.Keys);
  }
  struct THeader {
    const char* Name;
    const char* Hint;
  } header[] = {
      {"cbProjectType", "Change type of project to:\r\nSchema Compare databases, \r\nData Compare databases or\r\n"
                        "View the schema of a database"},
      {"cbProjectGroup", "Assign this project to a group of projects"},
      {"lAutoSave", "Projects are automatically saved when closed.\r\nSee System Preferences to change this setting"
                    "\r\n\r\nExcludes Application shutdown.\r\nClick to switch off for this project"},
  };
  for (const THeader& h : header) {
    SCOPED_TRACE(h.Name);
    auto* widget = Editor->Widget()->findChild<QWidget*>(h.Name);
    ASSERT_NE(nullptr, widget);
    // A control's hint shows its line breaks as Qt's, without the carriage returns.
    EXPECT_EQ(widget->toolTip(), QString::fromUtf8(h.Hint).remove(QLatin1Char('\r')));
  }
  // Only labels with a buddy are collected, since that link is what lets a label's mnemonic move
  // the focus to its field. A caption drawn without a buddy would be missing from the list and
  // fail the check.
  std::vector<std::string> labels;
  for (QLabel* label : Editor->Widget()->findChildren<QLabel*>())
    if (label->buddy())
      labels.push_back(label->text().toStdString());
  for (const char* caption : {"Project &Type:", "Project &Name:", "Project &Group:", "Pla&y Sound:"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), caption), labels.end()) << caption;
  std::vector<std::string> types;
  for (int i = 0; i < Editor->cbProjectType->count(); ++i)
    types.push_back(Editor->cbProjectType->itemText(i).toStdString());
  // Comparing whole vectors fixes the order and the number of types as well as their names, so an
  // added or moved entry fails here too.
  EXPECT_EQ(types, (std::vector<std::string>{"Schema Compare", "Data Compare", "Schema View"}));
  EXPECT_EQ(Editor->cbProjectType->placeholderText().toStdString(), "Project Type");
}

// The running flags are set by hand instead of pressing Test, so no connection command is started
// and each way of ending a test can be checked by itself: TestDone for the source, Escape for the
// target.
TEST_F(EditProjectFormTest, MenusTestEndAndEscapeDuringATest) {
  Open(Fixture(), Entry("Sales compare"));
  const QList<QMenu*> menus = Editor->MainMenus();
  ASSERT_EQ(menus.size(), 2);
  EXPECT_EQ(menus[0]->title(), "&File");
  EXPECT_EQ(menus[1]->title(), "&Edit");
  QStringList edit;
  // Separators are left out, so the comparison covers the order of the commands but not their
  // grouping. The menu words some of them more fully than the buttons do, for example "Cop&y
  // Source to Target" against "Cop&y".
  for (QAction* action : menus[1]->actions())
    if (!action->isSeparator())
      edit << action->text();
  EXPECT_EQ(edit, (QStringList{"As Schema Compare Project", "As Data Compare Project", "As Schema View Project",
                               "Cop&y Source to Target", "S&wap Source and Target", "Add New Group",
                               "Show Driver Selection"}));
  // The end of a test (message 11056) names the SQL Server driver on the side's button.
  Editor->RunningTestSrc = true;
  Editor->TestDone(TSide::tsSource);
  EXPECT_FALSE(Editor->RunningTestSrc);
  EXPECT_EQ(Editor->bSourceTest->toolTip(), "Test Source Connection - Driver ID: Auto");
  // Escape while a test runs ends it on the frame.
  Editor->RunningTestTgt = true;
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // The handler is called directly and its true result means it took the key. Escape must clear
  // the flag and also leave a reason on the connect form, so the user can tell a cancelled test
  // from one that is still running.
  EXPECT_TRUE(Editor->FormKeyDown(&escape));
  EXPECT_FALSE(Editor->RunningTestTgt);
  ASSERT_NE(Editor->Target->ActiveConnectForm, nullptr);
  EXPECT_EQ(Editor->Target->ActiveConnectForm->ConnectError(), "Canceled by user");
}

TEST_F(EditProjectFormTest, MessagesForAnotherProjectAreIgnored) {
  TProjectListItem* own = Entry("Sales compare");
  Open(Fixture(), own);
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etOptions));
  // Builds the event with the list entry's ID as its last argument. sendEvent delivers it before
  // returning, so the effect can be checked on the next line without running the event loop.
  auto send = [this](int Message, intptr_t LParam) {
    TWindowMessageEvent event(static_cast<TWindowMessage>(Message), 0, LParam);
    QCoreApplication::sendEvent(Editor->Widget(), &event);
  };
  // 11060: a connection changed; only the editor's own project counts.
  Editor->Source->DSConnect()->SetServerName("moved");
  // The server was changed on the panel's connection behind the frame's back; the refresh brings
  // the frame into line with it. The callback may be empty, hence the test before the call.
  if (Editor->Source->ActiveRefresh)
    Editor->Source->ActiveRefresh();
  // The list holds one entry, so its ID plus 100 belongs to no project here. The project still
  // says srv-east although the panel's connection says moved: the panel works on its own
  // connection, and its details reach the project only when the right message arrives.
  send(int(TEditMessage::emConnectChanged), own->ID + 100);
  EXPECT_EQ(Project().SourceConnection()->ServerName(), "srv-east");
  send(int(TEditMessage::emConnectChanged), own->ID);
  EXPECT_EQ(Project().SourceConnection()->ServerName(), "moved");
  EXPECT_EQ(Editor->Title(), "Project Details: moved:sales - srv-west:sales");
  // 11032 asks for the filter tab: for a comparison "Map & Filter" (only leaving the
  // connection card checks the details).
  send(int(TEditMessage::emShowFilterTab), own->ID + 100);
  // Starting from Options makes the two outcomes distinct: the ignored message leaves Options
  // selected, while the accepted one moves to the map tab.
  EXPECT_EQ(Editor->SelectedTab(), TEditTab::etOptions);
  send(int(TEditMessage::emShowFilterTab), own->ID);
  EXPECT_EQ(Editor->SelectedTab(), TEditTab::etMap);
}

TEST_F(EditProjectFormTest, TabsFollowTheProjectTypeAndTypeChangesKeepWhatTheyCan) {
  Open(Fresh(TProjectType::ptDataCompare, "Rows"), Entry("Rows", TProjectType::ptDataCompare));
  EXPECT_EQ(Editor->VisibleTabs(), (TTabs{TEditTab::etConnection, TEditTab::etData, TEditTab::etMap,
                                          TEditTab::etOptions, TEditTab::etOnCompletion}));
  // A new data compare project starts in its wizard; leaving it gives the cards back.
  ASSERT_NE(Editor->FDataWizard, nullptr);
  Editor->FDataWizard->Cancel();
  EXPECT_TRUE(Editor->bChange->isEnabled()) << "Change opens the data compare settings";
  FHost->resize(1121, 900);
  // Host and editor both grow to 900, above the 715 that Open uses, and ConfigMainPosition then
  // lays the page out again. Whether the settings line shows depends on that layout, so the
  // failure text prints the size of the card.
  Editor->Widget()->resize(1121, 900);
  Editor->ConfigMainPosition();
  EXPECT_TRUE(Editor->pDCSettings->isVisible()) << Editor->ConnectCard->width() << "x" << Editor->ConnectCard->height();
  EXPECT_EQ(Editor->lDCInfo->text(), "Data Compare Project is set to Adaptive");
  Editor->PositionDataSource(Editor->Source, Editor->Target, /*IgnoreDC=*/true);
  EXPECT_FALSE(Editor->pDCSettings->isVisible()) << "the wizard's cards place the panels without the line";
  // Incomplete details fail validation but do not lock the editor: the next line can still go to
  // Options. Only some tabs insist on complete connections.
  EXPECT_FALSE(Editor->ValidateConnect()) << "no server named";
  EXPECT_TRUE(Editor->SelectTab(TEditTab::etOptions));
  // The group is set on the list entry and not on the project. Finding 3 in the project after the
  // type change shows that the group is taken over from the entry.
  Editor->CurPMItem->ProjectGroupID = 3;
  // Makes the two sides differ, so the checks after the change can tell a target that was carried
  // over (Oracle) from one that was created anew (SQL Server).
  Editor->Target->SetConnectType(TConnectType::ctOracle);
  Editor->ChangeProjectTypeTo(TProjectType::ptSchemaCompare);
  EXPECT_EQ(Project().ProjectType(), TProjectType::ptSchemaCompare);
  EXPECT_EQ(Project().ProjectName(), "Rows");
  EXPECT_EQ(Project().GroupID(), 3);
  EXPECT_NE(dynamic_cast<TSQLConnection*>(Project().SourceConnection()), nullptr);
  EXPECT_NE(dynamic_cast<TOracleConnection*>(Project().TargetConnection()), nullptr);
  EXPECT_EQ(Editor->Target->ConnectType(), TConnectType::ctOracle);
  // A type change returns to the connection tab although Options was selected before it. The tab
  // set changes with the type, here from five tabs to four because the data tab goes.
  EXPECT_EQ(Editor->SelectedTab(), TEditTab::etConnection);
  EXPECT_EQ(Editor->VisibleTabs().size(), 4u);
  // A view has one side: the target, Swap and Copy go; they come back with a compare type.
  Editor->ChangeProjectTypeTo(TProjectType::ptSchemaView);
  EXPECT_EQ(Editor->VisibleTabs(), (TTabs{TEditTab::etConnection, TEditTab::etFilter, TEditTab::etOptions,
                                          TEditTab::etOnCompletion}));
  EXPECT_TRUE(Editor->bSwap->isHidden());
  EXPECT_TRUE(Editor->bTargetTest->isHidden());
  Editor->ChangeProjectTypeTo(TProjectType::ptSchemaCompare);
  auto* compare = dynamic_cast<TSchemaCompareProject*>(&Project());
  ASSERT_NE(compare, nullptr);
  // The target was Oracle before the detour through the schema view. A view has no target to
  // remember it in, so going back to a comparison starts with a SQL Server target.
  EXPECT_EQ(compare->TargetType(), "TSQLConnection");
  EXPECT_FALSE(Editor->bSwap->isHidden());
  EXPECT_FALSE(Editor->bTargetTest->isHidden());
  const TBaseProject* before = &Project();
  Editor->ChangeProjectTypeTo(TProjectType::ptSchemaCompare);
  EXPECT_EQ(&Project(), before) << "the same type changes nothing";
}

TEST_F(EditProjectFormTest, LeavingTheConnectionForTheMapNeedsCompleteDetails) {
  Open(Fresh(TProjectType::ptSchemaCompare, "Blank"), Entry("Blank"));
  // SelectTab reports a refusal by returning false and leaves the selected tab as it was; the
  // reason goes to a toast. Options is reachable with the same blank details, so the refusal
  // depends on the tab asked for.
  EXPECT_FALSE(Editor->SelectTab(TEditTab::etMap));
  EXPECT_EQ(LastToast(), "Please finalize the connection details first");
  EXPECT_EQ(Editor->SelectedTab(), TEditTab::etConnection);
  EXPECT_TRUE(Editor->SelectTab(TEditTab::etOptions));
  // Complete details on both sides open the map.
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etConnection));
  // Both panels are filled, because a side left blank would keep the map closed. The values are
  // written to each panel's own connection and then shown in its frame by the refresh.
  for (TfDataSource* panel : {Editor->Source, Editor->Target}) {
    auto* sql = dynamic_cast<TSQLConnection*>(panel->DSConnect());
    ASSERT_NE(sql, nullptr);
    sql->SetServerName("srv");
    sql->SetDatabase("sales");
    sql->SetAuthType(0);
    if (panel->ActiveRefresh)
      panel->ActiveRefresh();
  }
  // Drops the ids recorded while opening and filling in the details, so those found below come
  // from this switch to the map tab.
  ProcessTraceList().Clear();
  EXPECT_TRUE(Editor->SelectTab(TEditTab::etMap));
  EXPECT_EQ(Editor->SelectedTab(), TEditTab::etMap);
  // The map page shows itself once the switch has painted, through the editor's message.
  QCoreApplication::sendPostedEvents();
  const TAI trace = ProcessTraceList().Snapshot();
  EXPECT_NE(std::find(trace.begin(), trace.end(), 7401), trace.end()) << "the host took the message";
  EXPECT_NE(std::find(trace.begin(), trace.end(), 3516), trace.end()) << "the mapping page was shown";
}

TEST_F(EditProjectFormTest, OnCompletionReminderShowsOnceOnLeavingAnInactiveList) {
  std::unique_ptr<TBaseProject> project = Fresh(TProjectType::ptSchemaCompare, "Steps");
  // A single step is enough to make the list worth a reminder; the list itself is left inactive.
  // It is added before Open so that the editor loads it as part of the project.
  project->OnCompletion()->Add()->ActionID = 6;
  Open(std::move(project), Entry("Steps"));
  const std::string reminder = "Just a reminder that On Completion is not Active yet.\r\nCheck Make On Completion Active";
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etOnCompletion));
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etOptions));
  EXPECT_EQ(LastToast(), reminder);
  // A second reminder would carry the same text, so LastToast could not tell it from the first.
  // Counting the toasts before and after the second visit does.
  const int toasts = TfToast::StackCount();
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etOnCompletion));
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etConnection));
  EXPECT_EQ(TfToast::StackCount(), toasts) << "once per editor";
}

TEST_F(EditProjectFormTest, AcceleratorsOfHiddenTabsDoNothingAndAltArrowsWalkTheTabs) {
  Open(Fixture(), Entry("Sales compare"));
  // The key counts as handled even though its tab is hidden, so the return value alone proves
  // nothing; the selected tab has to be checked as well.
  EXPECT_TRUE(Editor->DialogChar(QLatin1Char('f')));
  EXPECT_EQ(Editor->SelectedTab(), TEditTab::etConnection) << "Schema Filter is hidden for a comparison";
  EXPECT_TRUE(Editor->DialogChar(QLatin1Char('o')));
  EXPECT_EQ(Editor->SelectedTab(), TEditTab::etOptions);
  // The visible order is Connection, Map, Options, On Completion. From Options, one step right
  // gives On Completion, the next wraps round to Connection, and one step left from there wraps
  // back to On Completion.
  QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::AltModifier);
  EXPECT_TRUE(Editor->FormKeyDown(&right));
  EXPECT_EQ(Editor->SelectedTab(), TEditTab::etOnCompletion);
  EXPECT_TRUE(Editor->FormKeyDown(&right));
  EXPECT_EQ(Editor->SelectedTab(), TEditTab::etConnection) << "wraps to the first tab";
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::AltModifier);
  EXPECT_TRUE(Editor->FormKeyDown(&left));
  EXPECT_EQ(Editor->SelectedTab(), TEditTab::etOnCompletion);
  // Typed in the name edit, Alt+C reaches the form before any control's shortcut.
  Editor->eProjectName->setFocus();
  QTest::keyClick(Editor->eProjectName, Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(Editor->SelectedTab(), TEditTab::etConnection);
  QTest::keyClick(Editor->eProjectName, Qt::Key_Y, Qt::AltModifier);
  // ForceMapRefresh serves as evidence of the copy, which sets it. Both the Copy button and the
  // "Pla&y Sound:" label claim Y, so a set flag shows which of them received the key.
  EXPECT_TRUE(Editor->ForceMapRefresh) << "Alt+Y copies, the sound label's mnemonic gives way";
}

TEST_F(EditProjectFormTest, SwapOfEqualKindsExchangesTheDetailsAndOfMixedKindsThePanels) {
  Open(Fixture(), Entry("Sales compare"));
  TfDataSource* source = Editor->Source;
  // With SQL Server on both sides there is no need to move the panels: srv-east and srv-west
  // change places inside them, and the saved pointer still matches Source.
  Editor->aSwapExecute();
  EXPECT_EQ(Editor->Source, source) << "equal kinds keep the panels in place";
  EXPECT_EQ(Project().SourceConnection()->ServerName(), "srv-west");
  EXPECT_EQ(Project().TargetConnection()->ServerName(), "srv-east");
  // Details move between the sides but the role does not. If IsTarget travelled with them, the
  // connection now on the source side would still claim to be the target.
  EXPECT_FALSE(Project().SourceConnection()->IsTarget);
  // An Oracle target: the panels change sides and the active map swaps.
  Editor->Target->SetConnectType(TConnectType::ctOracle);
  Project().MapList()->SetActive(true);
  TMapItem* item = Project().MapList()->Add();
  item->SetSourceName("dbo");
  item->SetTargetName("SALES");
  // Remembers the panel itself. Comparing addresses after the swap proves that this panel moved to
  // the source side, which a check of the connection kind alone would not.
  TfDataSource* oracle = Editor->Target;
  Editor->aSwapExecute();
  EXPECT_EQ(Editor->Source, oracle);
  EXPECT_EQ(Editor->Source->DataSourceMode(), TDSMode::dsmSource);
  EXPECT_EQ(Editor->Target->DataSourceMode(), TDSMode::dsmTarget);
  EXPECT_NE(dynamic_cast<TOracleConnection*>(Project().SourceConnection()), nullptr);
  EXPECT_NE(dynamic_cast<TSQLConnection*>(Project().TargetConnection()), nullptr);
  // The pair dbo to SALES has to become SALES to dbo along with the sides; otherwise the map would
  // look for the Oracle schema in SQL Server and the other way round.
  EXPECT_EQ(Project().MapList()->GetItem(0)->SourceName(), "SALES");
  EXPECT_EQ(Project().MapList()->GetItem(0)->TargetName(), "dbo");
}

TEST_F(EditProjectFormTest, DriverToggleIsOfferedWhileASideIsSQLServer) {
  Open(Fixture(), Entry("Sales compare"));
  // The command follows both sides together: it stays enabled with SQL Server on source and
  // target, and with MySQL on the source, and goes off only when the target has become PostgreSQL
  // too.
  EXPECT_TRUE(Editor->aToggleDriver->isEnabled());
  Editor->Source->SetConnectType(TConnectType::ctMySQL);
  EXPECT_TRUE(Editor->aToggleDriver->isEnabled()) << "the target is still SQL Server";
  Editor->Target->SetConnectType(TConnectType::ctPostgres);
  EXPECT_FALSE(Editor->aToggleDriver->isEnabled());
}

TEST_F(EditProjectFormTest, CopyFromAnOracleSourceTurnsTheTargetIntoOracle) {
  Open(Fixture(), Entry("Sales compare"));
  Editor->Source->SetConnectType(TConnectType::ctOracle);
  // The server is set after the kind has been changed, so it lands on the Oracle connection the
  // panel now shows.
  Editor->Source->DSConnect()->SetServerName("ora-east");
  if (Editor->Source->ActiveRefresh)
    Editor->Source->ActiveRefresh(); // the frame shows what the copy writes
  Editor->aCopyExecute();
  EXPECT_EQ(Editor->Target->ConnectType(), TConnectType::ctOracle);
  ASSERT_NE(dynamic_cast<TOracleConnection*>(Project().TargetConnection()), nullptr);
  EXPECT_EQ(Project().TargetConnection()->ServerName(), "ora-east");
  // Copying brings over the kind and the server, but the result keeps the target's role. The
  // copied connection must not take the source's false IsTarget with it.
  EXPECT_TRUE(Project().TargetConnection()->IsTarget);
  EXPECT_TRUE(Editor->ForceMapRefresh);
}

TEST_F(EditProjectFormTest, ASnapshotSideHasNoTestAndATestOfItRunsNothing) {
  Open(Fixture(), Entry("Sales compare"));
  Editor->Source->SetConnectType(TConnectType::ctSnapshot);
  auto* snapshot = dynamic_cast<TSnapshotConnection*>(Editor->Source->DSConnect());
  ASSERT_NE(snapshot, nullptr);
  snapshot->Filename = FProjects + "east.snp";
  if (Editor->Source->ActiveRefresh)
    Editor->Source->ActiveRefresh();
  // Visibility of the Test buttons is settled when the panels are placed, so this has to run after
  // the change to a snapshot. The source's button goes while the target, still a SQL Server, keeps
  // its own.
  Editor->PositionDataSource(Editor->Source, Editor->Target, false);
  EXPECT_TRUE(Editor->bSourceTest->isHidden());
  EXPECT_FALSE(Editor->bTargetTest->isHidden());
  // Opening the editor may already have made calls. Emptying the record first means that anything
  // found afterwards was caused by the button.
  FFake->Calls.clear();
  Editor->TestConnectButton(TSide::tsSource);
  EXPECT_TRUE(FFake->Calls.empty());
  EXPECT_FALSE(Editor->RunningTestSrc);
  EXPECT_FALSE(Editor->RunningTestTgt);
}

TEST_F(EditProjectFormTest, ActiveMapAsFilterWritesTheNamesAsHeld) {
  Open(Fixture(), Entry("Sales compare"));
  TMapList& map = *Project().MapList();
  // With the map active and used as a filter, each side's include list is built from the map's
  // names for that side. Names are put in single quotes with inner quotes doubled, so it's becomes
  // 'it''s', and their letter case is kept.
  map.SetActive(true);
  map.ApplyAsFilter = true;
  TMapItem* item = map.Add();
  item->SetSourceName("Sales");
  item->SetTargetName("it's");
  Editor->SetConnection(true);
  EXPECT_EQ(Project().SourceConnection()->GetSchemaToInclude(), "'Sales'");
  EXPECT_EQ(Project().TargetConnection()->GetSchemaToInclude(), "'it''s'");
  // The filter reaches the panel's own connection as well as the project's. The two are separate
  // objects, so a filter on only one of them would leave them disagreeing.
  EXPECT_EQ(Editor->Source->DSConnect()->GetSchemaToInclude(), "'Sales'");
  // Active without the filter: the lists empty, the map stays; inactive: the map goes too.
  map.ApplyAsFilter = false;
  Editor->SetConnection(true);
  EXPECT_EQ(Project().SourceConnection()->GetSchemaToInclude(), "");
  EXPECT_EQ(map.Count(), 1);
  map.SetActive(false);
  Editor->SetConnection(true);
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(Project().TargetConnection()->GetSchemaToInclude(), "");
}

TEST_F(EditProjectFormTest, SavingWithANameAnotherProjectHasUsesTheFirstFreeNumber) {
  Entry("Sales");
  Entry("Sales_1");
  TProjectListItem* own = Entry("Mine");
  Open(Fresh(TProjectType::ptSchemaCompare, "Mine"), own);
  RecordSaves();
  // The comparison ignores case. SALES clashes with "Sales", SALES_1 clashes with "Sales_1", and
  // SALES_2 is free, so that is used, with the capitals the user typed.
  Type("SALES");
  ASSERT_TRUE(Editor->Save());
  EXPECT_EQ(LastToast(), "Your project name already exists. Now using SALES_2");
  EXPECT_EQ(Project().ProjectName(), "SALES_2");
  EXPECT_EQ(Editor->lProjectError->text(), "Duplicate names are not allowed - name was adjusted");
  // The list entry takes the adjusted name when the save starts; FinishSave has not run yet.
  // IsNew, in contrast, is cleared only once the save has succeeded.
  EXPECT_EQ(own->ProjectName, "SALES_2");
  // A second Save while the first runs starts no second command.
  EXPECT_TRUE(Editor->Save());
  EXPECT_EQ(Saves.size(), 1u);
  FinishSave(TStatusResult::srSaved);
  EXPECT_FALSE(Editor->IsSaving());
  EXPECT_FALSE(own->IsNew);
}

// A long reason (a server's connect error) wraps inside the error strip at the window's
// minimum width instead of running past its right edge.
TEST_F(EditProjectFormTest, ALongErrorLineWrapsInsideItsStrip) {
  TProjectListItem* own = Entry("Wrap");
  Open(Fresh(TProjectType::ptSchemaCompare, "Wrap"), own);
  Editor->Widget()->resize(876, 650);
  Editor->Widget()->show();
  const std::string reason =
      "Source database connect failed: connection to server at \"db.example.com\" (10.1.2.3), port 5432 "
      "failed: FATAL: password authentication failed for user \"reporting_reader\"";
  Editor->SetProjectNameError(reason, false);
  // Lets the layout react to the new text; until then the label may still have the height it had
  // before and the measurements below would be stale.
  QCoreApplication::processEvents();
  QLabel* line = Editor->lProjectError;
  EXPECT_EQ(line->text().toStdString(), reason);
  EXPECT_EQ(line->toolTip().toStdString(), reason);
  EXPECT_TRUE(line->wordWrap());
  // The label's width is in its own coordinates. Mapping its right edge to the editor's widget
  // allows a comparison with the editor's width, whatever panels lie in between.
  const QPoint right = line->mapTo(Editor->Widget(), QPoint(line->width(), 0));
  EXPECT_LE(right.x(), Editor->Widget()->width()) << "the line ends inside the tab";
  // heightForWidth gives the height the wrapped text needs at the label's present width. A smaller
  // label would cut off its last lines even though nothing ran past the right edge.
  EXPECT_GE(line->height(), line->heightForWidth(line->width())) << "every wrapped line shows";
  Editor->Widget()->hide();
}

TEST_F(EditProjectFormTest, BlankAndUnusableNamesKeepAUsableName) {
  TProjectListItem* own = Entry("Keep");
  Open(Fresh(TProjectType::ptSchemaCompare, "Keep"), own);
  RecordSaves();
  Type("   ");
  EXPECT_FALSE(Editor->ValidateProjectName());
  EXPECT_EQ(Editor->eProjectName->text(), "Keep");
  EXPECT_EQ(Editor->lProjectError->text(), "The project name must contain some Alphanumeric characters");
  Type("???");
  ASSERT_TRUE(Editor->Save());
  EXPECT_EQ(LastToast(), "Your project name is not a valid filename, please change the name");
  EXPECT_EQ(Project().ProjectName(), "Keep");
  EXPECT_FALSE(Project().Filename().empty());
}

TEST_F(EditProjectFormTest, NameGivingAnotherProjectsFileIsNumberedAndNoFileIsOverwritten) {
  // "A" is saved first; "A?" gives the same file name.
  TProjectListItem* first = Entry("A");
  Open(Fresh(TProjectType::ptSchemaCompare, "A"), first);
  // Uses the real controller because the test depends on a file being there: the second project
  // must find the name taken on disk and in the list.
  SaveAndWait();
  ASSERT_EQ(Editor->LastSaveStatus(), TStatusResult::srSaved);
  const std::string a_file = Project().FullFileName();
  // Path and content are copied out now, since the next Open replaces the editor and Project()
  // then means the second project.
  const std::string a_text = ReadFile(a_file);
  TProjectListItem* second = Entry("B");
  Open(Fresh(TProjectType::ptSchemaCompare, "B"), second);
  Type("A?");
  SaveAndWait();
  // The question mark cannot be part of the file name, so "A?" would end up in the file of "A".
  // The number is added to the project name, which keeps its question mark, and the file name
  // becomes different with it.
  EXPECT_EQ(Project().ProjectName(), "A?_1");
  EXPECT_EQ(Editor->LastSaveStatus(), TStatusResult::srSaved);
  EXPECT_NE(Project().FullFileName(), a_file);
  EXPECT_TRUE(fs::exists(Project().FullFileName()));
  EXPECT_EQ(ReadFile(a_file), a_text);
}

TEST_F(EditProjectFormTest, AStoredSoundOutsideTheListIsKeptUntilOneIsPicked) {
  std::unique_ptr<TBaseProject> project = Fresh(TProjectType::ptSchemaView, "Quiet");
  project->SetSoundOnDone(static_cast<TSoundOnDone>(4)); // a view lists two sounds
  Open(std::move(project), Entry("Quiet", TProjectType::ptSchemaView));
  RecordSaves();
  // Value 4 has no row in a list of two, so the box shows the first row. Saving must not take that
  // row for a choice: had it stored the index, the 4 would have turned into 0.
  EXPECT_EQ(Editor->cbPlay->currentIndex(), 0);
  ASSERT_TRUE(Editor->Save());
  EXPECT_EQ(int(Project().SoundOnDone()), 4);
  FinishSave(TStatusResult::srSaved);
}

TEST_F(EditProjectFormTest, TheSaveThreadWritesACopyNotTheEditedProject) {
  Open(Fixture(), Entry("Sales compare"));
  RecordSaves();
  ASSERT_TRUE(Editor->Save());
  ASSERT_EQ(Saves.size(), 1u);
  EXPECT_NE(Saves[0], &Project());
  EXPECT_EQ(Saves[0]->ProjectName(), "Sales compare");
  // The copy has to carry the full file name too, or the save would go somewhere other than the
  // project's own file.
  EXPECT_EQ(Saves[0]->FullFileName(), Project().FullFileName());
  // Edits made while the save runs do not reach what it writes.
  Project().SourceConnection()->SetServerName("edited");
  EXPECT_EQ(Saves[0]->SourceConnection()->ServerName(), "srv-east");
  FinishSave(TStatusResult::srSaved);
}

TEST_F(EditProjectFormTest, AnEditorClosedWhileItSavesLeavesTheSaveToFinish) {
  Open(Fresh(TProjectType::ptSchemaCompare, "Leaving"), Entry("Leaving"));
  // Taken while the editor still exists, because Project() cannot be used once the editor has been
  // freed.
  const std::string file = Project().FullFileName();
  ASSERT_TRUE(Editor->Save());
  Editor.reset(); // the copy the save writes stays with the command
  // With no editor left to ask, the controller's count of running commands is what tells that the
  // save is over.
  ASSERT_TRUE(PumpUntil([this] { return FControl->RunningCount() == 0; }));
  EXPECT_TRUE(fs::exists(file));
}

TEST_F(EditProjectFormTest, NewGroupNamedLikeAnExistingOneIsRefused) {
  TProjectGroup* group = FFiles->ProjectGroups()->Add();
  group->GroupName = "Nightly";
  TProjectListItem* own = Entry("Grouped");
  Open(Fresh(TProjectType::ptSchemaCompare, "Grouped"), own);
  EXPECT_EQ(Editor->cbProjectGroup->count(), 1);
  EXPECT_NE(qobject_cast<TNewKivoCombo*>(Editor->cbProjectGroup), nullptr) << "the program's combo box";
  // Stands in for the dialog that asks for a name. Returning true means the user confirmed; the
  // name comes back through the reference.
  Editor->AskGroupName = [](std::string& Name) {
    Name = "NIGHTLY";
    return true;
  };
  Editor->aNewGroupExecute();
  // NIGHTLY clashes with the existing "Nightly", so group names are compared without regard to
  // case. The next attempt ends with two groups in the box, which shows that the refused name was
  // not added.
  EXPECT_EQ(LastToast(), "The new group name NIGHTLY already exists.");
  Editor->AskGroupName = [](std::string& Name) {
    Name = "Weekly";
    return true;
  };
  Editor->aNewGroupExecute();
  EXPECT_EQ(Editor->cbProjectGroup->count(), 2);
  EXPECT_EQ(Editor->cbProjectGroup->currentText(), "Weekly");
  // The new group is also selected for this project, so the entry is marked as having changed
  // groups.
  EXPECT_TRUE(own->IsGroupChanged);
}

TEST_F(EditProjectFormTest, RunIsRefusedWhileScriptingAndSavesNothing) {
  TProjectListItem* own = Entry("Busy");
  Open(Fresh(TProjectType::ptSchemaCompare, "Busy"), own);
  RecordSaves();
  own->Scripting = true;
  Editor->aRunEditExecute();
  EXPECT_EQ(LastToast(), "This project is currently scripting and cannot be run at this time. Try again when "
                         "the scripting process is complete");
  EXPECT_TRUE(Saves.empty());
  // The first flag is cleared before the second is set, so the second message can only come from
  // Running. In both cases the refusal comes before the save, which is why nothing was recorded.
  own->Scripting = false;
  own->Running = true;
  Editor->aRunEditExecute();
  EXPECT_EQ(LastToast(), "This project is currently running and cannot be re-run at this time. Try again when "
                         "the process is complete");
  EXPECT_TRUE(Saves.empty());
}

TEST_F(EditProjectFormTest, RunStartsTheRunOnlyAfterASuccessfulSave) {
  TProjectListItem* own = Entry("Runner");
  Open(Fresh(TProjectType::ptSchemaCompare, "Runner"), own);
  // The save ends at once with the status given, as a fast controller would.
  TStatusResult status = TStatusResult::srSaveFailed;
  // The callback runs before StartSave has even returned, the earliest a save can end. Status is
  // captured by reference, so the same hook fails the first save and lets the second succeed.
  Editor->StartSave = [&status](TBaseProject&, TControlCallback Done) {
    bool cancel = false;
    TCommandData none;
    Done(-1, TCUAction::taSaveProject, TConnectSide::csiBoth, none, nullptr, status, cancel);
  };
  Editor->aRunEditExecute();
  // The run goes on from a later turn of the event loop and not inside the callback, so even a
  // save that ends at once has to be waited for.
  ASSERT_TRUE(PumpUntil([this] { return !Editor->RunWaitsForSave(); }));
  EXPECT_FALSE(own->Running) << "a failed save runs nothing";
  EXPECT_EQ(LastToast(), "Your project " + Project().FullFileName() + " failed to save");
  status = TStatusResult::srSaved;
  // The run of a project without connections may end within the same turns as its start:
  // its start is recorded as it happens rather than read back afterwards.
  bool started = false;
  FTabs->OnRunState = [&started](const std::string&, bool Running) { started = started || Running; };
  Editor->aRunEditExecute();
  ASSERT_TRUE(PumpUntil([this] { return !Editor->RunWaitsForSave(); }));
  EXPECT_TRUE(own->Running || started) << "the run tab started the run";
  // The history is read only after the run has ended. The run must also be over before the test
  // finishes, as it works on the tabs that TearDown takes down.
  ASSERT_TRUE(PumpUntil([this] { return !FTabs->AnyRunning(); }));
  ASSERT_NE(FFiles->HistoryList()->FindByID(own->ID), nullptr);
  EXPECT_EQ(FFiles->HistoryList()->FindByID(own->ID)->HistoryName, "Runner");
  EXPECT_EQ(FFiles->ProjectSettings()->LastActive, own->ID);
  // The handler refers to a local variable of this test, while the tabs live on into TearDown.
  // Removing it keeps a late state change from writing to a variable that is gone.
  FTabs->OnRunState = nullptr;
}

TEST_F(EditProjectFormTest, CloseIsRefusedWhileTheProjectLoads) {
  TProjectListItem* own = Entry("Loading");
  // The steps of Open are written out because Open delivers the load at once. Stopping before that
  // delivery leaves the editor in the waiting state this test is about.
  Tab = FTabs->MakeTabItem(TTabType::ttProjectEdit, "Edit", "");
  Editor = std::make_unique<TfEditProject>(*FTabs, *Tab, FHost.get());
  Editor->FormInit(own, FManager.get());
  Editor->SetThreadRunning(true);
  EXPECT_FALSE(Editor->CloseQuery());
  EXPECT_EQ(Editor->lBaseCaption->text(), "Waiting for project to load...");
}

TEST_F(EditProjectFormTest, AutoSaveOnCloseAndNoneAfterSwitchingItOff) {
  FManager->Preferences()->GeneralSettings()->AutoSaveProject = true;
  Open(Fresh(TProjectType::ptSchemaCompare, "Auto"), Entry("Auto"));
  EXPECT_TRUE(Editor->lAutoSave->isVisible());
  // The close goes on from the save's end: asked again meanwhile, it still waits.
  EXPECT_FALSE(Editor->CloseQuery());
  EXPECT_TRUE(Editor->CloseWaitsForSave());
  EXPECT_FALSE(Editor->CloseQuery());
  ASSERT_TRUE(PumpUntil([this] { return !Editor->CloseWaitsForSave(); }));
  EXPECT_EQ(Editor->LastSaveStatus(), TStatusResult::srSaved);
  EXPECT_TRUE(fs::exists(Project().FullFileName()));
  EXPECT_TRUE(Editor->CloseQuery()) << "the saved editor closes without another save";

  Open(Fresh(TProjectType::ptSchemaCompare, "Manual"), Entry("Manual"));
  RecordSaves();
  // Switches auto-save off for this project only; the preference set above stays on. The empty
  // list of saves then shows that the close looked at the project's switch.
  Editor->lAutoSaveClick();
  EXPECT_EQ(Editor->lAutoSave->text(), "Auto Save OFF");
  EXPECT_TRUE(Editor->CloseQuery());
  EXPECT_TRUE(Saves.empty());
}

TEST_F(EditProjectFormTest, FailedAutoSaveKeepsTheTabOpen) {
  FManager->Preferences()->GeneralSettings()->AutoSaveProject = true;
  Open(Fresh(TProjectType::ptSchemaCompare, "Blocked"), Entry("Blocked"));
  // The project's folder is a file: the save cannot be written.
  const std::string blocker = FProjects + "blocker";
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // save tries to use its path as a folder.
  std::ofstream(blocker) << "x";
  Project().SetFilePath(blocker);
  // The answer is the same as for a save that will succeed, because the outcome is not known yet.
  // The failure shows only after the wait, in the status and the toast, and the tab stays open so
  // the edits are not lost.
  EXPECT_FALSE(Editor->CloseQuery());
  ASSERT_TRUE(PumpUntil([this] { return !Editor->CloseWaitsForSave(); }));
  EXPECT_EQ(Editor->LastSaveStatus(), TStatusResult::srSaveFailed);
  EXPECT_EQ(LastToast(), "Your project " + Project().FullFileName() + " failed to save");
  // Switching auto-save off lets the tab close without it.
  Editor->lAutoSaveClick();
  EXPECT_TRUE(Editor->CloseQuery());
}

// The close's save ends after the user asked for a run: the close wins and nothing runs; an
// editor freed before its save's end is never reached by it.
TEST_F(EditProjectFormTest, WhatWaitsForTheSaveGoesOnOnlyWhileTheEditorLives) {
  FManager->Preferences()->GeneralSettings()->AutoSaveProject = true;
  TProjectListItem* own = Entry("Waits");
  Open(Fresh(TProjectType::ptSchemaCompare, "Waits"), own);
  RecordSaves();
  EXPECT_FALSE(Editor->CloseQuery());
  // The close has a save running, so the run joins the wait and starts no second one. When that
  // save ends, both are settled in one go: the close proceeds and the pending run is dropped, as
  // its tab is about to go.
  Editor->aRunEditExecute();
  EXPECT_EQ(Saves.size(), 1u) << "the run waits for the close's save";
  EXPECT_TRUE(Editor->RunWaitsForSave());
  FinishSave(TStatusResult::srSaved);
  ASSERT_TRUE(PumpUntil([this] { return !Editor->CloseWaitsForSave(); }));
  EXPECT_FALSE(Editor->RunWaitsForSave());
  EXPECT_FALSE(own->Running) << "the close went on, not the run";
  EXPECT_TRUE(Editor->CloseQuery());

  TProjectListItem* gone = Entry("Gone");
  Open(Fresh(TProjectType::ptSchemaCompare, "Gone"), gone);
  RecordSaves();
  Saves.clear();
  Editor->aRunEditExecute();
  ASSERT_EQ(Saves.size(), 1u);
  // The editor goes while its run still waits. FinishSave can be called all the same, because the
  // fixture holds the callback; the callback has to notice that its editor no longer exists.
  Editor.reset();
  FinishSave(TStatusResult::srSaved);
  // Something that must not happen offers no event to wait for, so the queue gets a few turns in
  // which a wrongly started run would show itself.
  for (int i = 0; i < 5; ++i)
    FQueue.WaitAndProcess(5);
  EXPECT_FALSE(gone->Running) << "the run of a freed editor never starts";
}

TEST_F(EditProjectFormTest, ADuplicateOpensAsACopyAndIsSavedAtOnce) {
  TProjectListItem* original = Entry("Sales compare");
  TProjectListItem* copy = FList->Add();
  copy->IsDup = true;
  NewEditor(copy, TTabType::ttProjectDup);
  // The editor is given the entry to read from, while its tab already belongs to the new entry.
  // After the load the editor has to have changed over to the new one, which the checks of
  // CurPMItem and ProjectID confirm.
  Editor->FormInit(original, FManager.get());
  DeliverLoad(Fixture(), TCUAction::taDupProject);
  EXPECT_EQ(Project().ProjectName(), "Sales compare_Copy");
  EXPECT_EQ(copy->ProjectName, "Sales compare_Copy");
  EXPECT_EQ(Editor->CurPMItem, copy);
  EXPECT_EQ(Project().ProjectID, copy->ID);
  // No Save was called here: delivering a load for a duplicate starts one by itself. Without a
  // recording hook it runs on the real controller and the file appears.
  ASSERT_TRUE(PumpUntil([this] { return !Editor->IsSaving(); }));
  EXPECT_EQ(Editor->LastSaveStatus(), TStatusResult::srSaved);
  EXPECT_TRUE(fs::exists(Project().FullFileName()));
}

TEST_F(EditProjectFormTest, AnImportedScriptStepKeepsItsStoredHash) {
  std::unique_ptr<TBaseProject> project = Fresh(TProjectType::ptSchemaCompare, "Imported");
  TCompleteItem& step = *project->OnCompletion()->Add();
  step.ActionID = 15;
  step.ExecScript = "DELETE FROM audit;";
  // The hash is set directly and not derived from the script text. Had the editor computed it
  // afresh while loading or saving, this value would be missing from the written file.
  step.ExecScriptHash = "0BADC0DE";
  Open(std::move(project), Entry("Imported"), TCUAction::taImportProject);
  // Opening the tab puts the step through its page, where a stored value could be overwritten. A
  // save without this visit would prove less.
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etOnCompletion));
  SaveAndWait();
  ASSERT_EQ(Editor->LastSaveStatus(), TStatusResult::srSaved);
  EXPECT_NE(ReadFile(Project().FullFileName()).find("0BADC0DE"), std::string::npos);
}

// The editor's handlers record their trace ids first: its creation, the Test buttons (then the
// connection test itself), a tab switch.
TEST_F(EditProjectFormTest, ItsHandlersRecordTheirTraceIds) {
  ProcessTraceList().Clear();
  Open(Fixture(), Entry("Sales compare"));
  // Searches a snapshot for an id anywhere in it, so these checks say that a handler ran, not
  // when. The Test buttons below are checked by position instead.
  auto recorded = [](int32_t AId) {
    const TAI trace = ProcessTraceList().Snapshot();
    return std::find(trace.begin(), trace.end(), AId) != trace.end();
  };
  EXPECT_TRUE(recorded(924)) << "the form's creation";
  EXPECT_TRUE(recorded(952)) << "LoadTypeAndSound";
  EXPECT_TRUE(recorded(954)) << "the type the cards are set up for";
  ProcessTraceList().Clear();
  // The size must differ from the 1121 by 715 that Open sets, as an unchanged size brings no
  // resize event.
  Editor->Widget()->resize(1300, 800);
  QCoreApplication::sendPostedEvents();
  QApplication::processEvents();
  EXPECT_TRUE(recorded(925)) << "a resize lays the card out again";
  // A test of the side already runs, so the press records its ids and starts nothing.
  Editor->RunningTestSrc = Editor->RunningTestTgt = true;
  for (auto [action, id] : {std::pair{Editor->aTestSource, 905}, std::pair{Editor->aTestTarget, 907}}) {
    ProcessTraceList().Clear();
    action->trigger();
    const TAI test = ProcessTraceList().Snapshot();
    // The first two entries are read by index below, so a shorter trace must end the test before
    // that.
    ASSERT_GE(test.size(), 2u);
    EXPECT_EQ(id, test[0]) << "the button's own id first";
    EXPECT_EQ(958, test[1]) << "then the connection test's";
  }
  // The flags were set by hand and no test will end to clear them, so they are put back before the
  // editor is used further.
  Editor->RunningTestSrc = Editor->RunningTestTgt = false;
  ProcessTraceList().Clear();
  Editor->SelectTab(TEditTab::etOptions);
  EXPECT_TRUE(recorded(945) && recorded(943) && recorded(962));
}

// A load that fails leaves the base panel with the command's text (or a plain one) and no card;
// a loaded project's tabs carry a marker while what they edit is active.
TEST_F(EditProjectFormTest, AFailedLoadShowsItsTextAndTabsMarkWhatIsActive) {
  // The empty text covers a command that fails without a reason; the panel then falls back to its
  // own sentence so that it is not left blank.
  for (const std::string& text : {std::string("The file is damaged"), std::string()}) {
    TProjectListItem* entry = Entry("Broken");
    NewEditor(entry);
    Editor->FormInit(entry, FManager.get());
    test::ShowHostedForm(*Editor);
    EXPECT_EQ(Editor->lBaseCaption->text(), "Waiting for project to load...");
    DeliverLoad(text, TCUAction::taEditProject, TStatusResult::srCmdFail);
    EXPECT_EQ(Editor->lBaseCaption->text().toStdString(), text.empty() ? "Failed to load project" : text);
    EXPECT_TRUE(Editor->pProject->isHidden());
  }

  Open(Fixture(), Entry("Sales compare"));
  auto marker = [this](TEditTab Id) { return Editor->ProjectTabs->Tab(Editor->TabIndexOf(Id)).ImageIndex; };
  // Everything that could mark either tab is switched off first, so a marker seen later can be
  // traced to the one setting that was changed.
  Project().SetObjectLoadFilter("");
  Project().SetColumnLoadFilter("");
  Project().MapList()->SetActive(false);
  Project().OnCompletion()->Active = false;
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etOptions));
  EXPECT_EQ(marker(TEditTab::etMap), -1);
  EXPECT_EQ(marker(TEditTab::etOnCompletion), -1);
  Project().SetColumnLoadFilter("dbo.orders.notes");
  Project().OnCompletion()->Active = true;
  // The settings are changed on the project directly, which the tab bar does not see. Changing
  // tabs makes the editor work out its markers again, so each check follows a SelectTab.
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etConnection));
  EXPECT_EQ(marker(TEditTab::etMap), 24) << "a column load filter marks the map tab";
  EXPECT_EQ(marker(TEditTab::etOnCompletion), 24);
}

// The header's error line: 150 high with a red name border while it shows, 118 with the hint and
// a blue border once cleared (also by a click on its icon); leaving the name edit checks the name
// on a later turn; Save records its ids in order.
TEST_F(EditProjectFormTest, TheErrorLineAndTheNameCheckOnLeavingTheEdit) {
  TProjectListItem* own = Entry("Lined");
  Open(Fresh(TProjectType::ptSchemaCompare, "Lined"), own);
  RecordSaves();
  Editor->SetProjectNameError("Bad", false);
  EXPECT_EQ(Editor->pHead->height(), 150);
  EXPECT_FALSE(Editor->pProjectError->isHidden());
  EXPECT_TRUE(Editor->lHint->isHidden());
  EXPECT_TRUE(Editor->eProjectName->styleSheet().contains("red"));
  auto* icon = Editor->pProjectError->findChild<QPushButton*>(QStringLiteral("iError"));
  ASSERT_NE(icon, nullptr);
  icon->click();
  EXPECT_EQ(Editor->pHead->height(), 118);
  EXPECT_TRUE(Editor->pProjectError->isHidden());
  EXPECT_FALSE(Editor->lHint->isHidden());
  EXPECT_TRUE(Editor->eProjectName->styleSheet().contains("#0080FF"));

  Type("  ");
  // Emitted by hand because offscreen text entry through Type does not leave the edit. The check
  // is only queued here, so the error line is still hidden on the next line and appears once the
  // posted events are sent.
  emit Editor->eProjectName->editingFinished();
  EXPECT_TRUE(Editor->pProjectError->isHidden()) << "the check waits for the next turn";
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(Editor->lProjectError->text(), "The project name must contain some Alphanumeric characters");
  EXPECT_EQ(Editor->eProjectName->text(), "Lined");

  ProcessTraceList().Clear();
  Editor->aSaveProject->trigger();
  const TAI trace = ProcessTraceList().Snapshot();
  // Gives the position of an id's first appearance, or the trace's length if it is absent. The
  // bound on 947 therefore proves it was recorded, and with the comparison before it that 946 was
  // too.
  const auto at = [&trace](int32_t Id) { return std::find(trace.begin(), trace.end(), Id) - trace.begin(); };
  ASSERT_EQ(Saves.size(), 1u);
  EXPECT_EQ(at(902), 0) << "the Save action first";
  EXPECT_LT(at(946), at(947)) << "Save, then the list entry's copy";
  EXPECT_LT(at(947), std::ptrdiff_t(trace.size()));
  EXPECT_TRUE(Editor->pProjectError->isHidden()) << "Save clears the error line";
  FinishSave(TStatusResult::srSaved);
}

// The panels reach the project with the load options' timeouts and encryption on both sides; a
// second Test of a side whose test runs starts nothing, and a test of a side without a panel
// says why.
TEST_F(EditProjectFormTest, SetConnectionCarriesTheLoadOptionsAndASecondTestWaits) {
  Open(Fixture(), Entry("Sales compare"));
  // A reference into the project's own options, so the values set below are those SetConnection
  // finds. Both sides must end up with 45, 90 and encryption on, although neither panel was given
  // them.
  TBaseLoadOptions& load = *Project().Options()->LoadOptions();
  load.ConnectionTimeout = 45;
  load.CommandTimeout = 90;
  load.EncryptedConnection = true;
  ASSERT_TRUE(Editor->SetConnection(true));
  for (TBaseConnection* side : {Project().SourceConnection(), Project().TargetConnection()}) {
    EXPECT_EQ(side->ConnectionTimeOut(), 45);
    EXPECT_EQ(side->CommandTimeout(), 90);
    EXPECT_TRUE(side->Encrypt);
  }
  FFake->Calls.clear();
  Editor->RunningTestSrc = true;
  Editor->TestConnectButton(TSide::tsSource);
  EXPECT_TRUE(FFake->Calls.empty());
  EXPECT_TRUE(Editor->RunningTestSrc) << "the running test keeps its flag";
  Editor->RunningTestSrc = false;
  // Takes the panel away and keeps its address in one step. It is put back at the end so that the
  // editor is whole again when it is torn down.
  TfDataSource* target = std::exchange(Editor->Target, nullptr);
  Editor->TestConnectButton(TSide::tsTarget);
  EXPECT_EQ(LastToast(), "Core information unavailable");
  EXPECT_FALSE(Editor->RunningTestTgt);
  Editor->Target = target;
}

// A Test of a side whose details are incomplete says so in a warning and leaves both sides
// testable again.
TEST_F(EditProjectFormTest, ATestOfIncompleteDetailsWarnsAndFreesBothSides) {
  Open(Fresh(TProjectType::ptSchemaCompare, "Empty"), Entry("Empty"));
  std::string title, text;
  // TestConnectButton does not return while its warning is open, so the dialog has to be answered
  // from a timer that runs in the dialog's own event loop. The function holds a shared pointer to
  // itself in order to reschedule, and clearing it at the end breaks that cycle.
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [&, poll] {
    TfStdDlg* dialog = Dlg().DialogForm();
    // The dialog may not be up yet on the first turn, so the poll tries again every 5 ms until it
    // is visible.
    if (!dialog || !dialog->isVisible()) {
      QTimer::singleShot(5, *poll);
      return;
    }
    // Title and text are copied out before the dialog is closed, and the checks come after the
    // button call has returned.
    title = dialog->windowTitle().toStdString();
    for (QLabel* label : dialog->findChildren<QLabel*>())
      text += label->text().toStdString();
    SetModalResult(dialog, mrOk);
    *poll = nullptr;
  };
  // Has to be scheduled before the button is pressed: once the warning is open, this function gets
  // no further until the poll has closed it.
  QTimer::singleShot(0, *poll);
  FFake->Calls.clear();
  Editor->TestConnectButton(TSide::tsTarget);
  EXPECT_EQ(title, "Validation Error");
  EXPECT_NE(text.find("Cannot validate your Target Connection"), std::string::npos) << text;
  EXPECT_TRUE(FFake->Calls.empty());
  EXPECT_FALSE(Editor->RunningTestSrc);
  EXPECT_FALSE(Editor->RunningTestTgt);
}

} // namespace
} // namespace orv::ui
