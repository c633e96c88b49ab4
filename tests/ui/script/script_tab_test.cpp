// The script tab through the tab manager and the controller, on the example snapshots: its
// header and caption in both directions, what a data script shows, the failures that close
// it, printing with its log line.

#include "script_tab_fixture.h"

#include "core/alert_list.h"
#include "core/log_file.h"
#include "app/on_completion_host.h"
#include "exec/result_rows.h"
#include "loader/control_types.h"
#include "model/base_schema.h"
#include "model/mysql/mysql_schema.h"
#include "model/on_completion.h"
#include "project/data_compare_project.h"
#include "project/layouts.h"
#include "project/project_files_manager.h"
#include "ui/widgets/syn_edit.h"
#include "ui/theme/style_colors.h"
#include "ui/theme/color_list.h"
#include "ui/theme/qt_colors.h"
#include "ui/widgets/row_list.h"
#include "app/tab_closer.h"
#include "core/manage_preferences.h"
#include "project/base_project.h"

#include <QtCore/QPointer>

#include <QtWidgets/QLineEdit>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>

#include <fstream>
#include <sstream>

namespace orv::ui::test_script {
namespace {

namespace fs = std::filesystem;

class ScriptTabTest : public ScriptTabFixture {};

TEST_F(ScriptTabTest, ASchemaScriptShowsItsConnectionsAndCaption) {
  Start();
  TProjectListItem* entry = Entry("SnapScript", SnapshotProject("SnapScript"));
  TTabItem* tab = nullptr;
  TfSvrSync* form = OpenScriptTab(*entry, &tab);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(tab->TabType, TTabType::ttScript);
  EXPECT_EQ(FTagAtOpen, 21) << "tagged while the script is made";
  TTabBarItem* bar = Tabs().FindTab(tab);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Caption, form->Caption());
  TBaseProject* project = form->GetCurrentProject();
  ASSERT_NE(project, nullptr);
  const std::string source = project->SourceConnection()->DisplayName();
  const std::string target = project->TargetConnection()->DisplayName();
  EXPECT_EQ(form->ServerLabel()->text().toStdString(), "Using " + source + " : SOURCE");
  EXPECT_EQ(form->DatabaseLabel()->text().toStdString(), "To Update " + target + " : TARGET");
  // Over snapshots the tab keeps the project's caption, not the snapshot files' paths.
  EXPECT_EQ(form->Caption(), "Script SnapScript");
  EXPECT_EQ(tab->TabCaption, "Script SnapScript");
  EXPECT_FALSE(form->ModeWarning()->isVisibleTo(form));
  EXPECT_FALSE(form->ExecuteButton()->isEnabled()) << "a snapshot target cannot be run against";
  ASSERT_NE(form->Runner(), nullptr);
  EXPECT_GT(form->Runner()->Editor().LineCount(), 1) << "the script is in the editor";
  EXPECT_NE(form->Runner()->Editor().Text().find("CREATE"), std::string::npos);
  EXPECT_TRUE(form->AutoRefreshButton()->isEnabled());
  EXPECT_FALSE(form->SaveReveals());
  EXPECT_EQ(form->SaveButton()->text().toStdString(), "Save");
  EXPECT_EQ(form->SaveButton()->toolTip().toStdString(), "Save the script to file");

  // Printing: to the default printer, with its log line when the log is on.
  project->OnCompletion()->ActiveLog = true;
  fs::create_directories(fs::path(project->LogFileName()).parent_path());
  form->PrintSchemaScript(true);
  EXPECT_EQ(FServices.Prints, 1);
  EXPECT_TRUE(FServices.LastAutoSend);
  EXPECT_NE(ReadLogFile(project->LogFileName()).find("Sent Script to default printer"), std::string::npos)
      << project->LogFileName();

  // The desktop's printing, on a PDF printer.
  TScriptViewServices desktop;
  desktop.PrintToPdf = (fs::path(FProjects) / "script.pdf").string();
  std::string error;
  ASSERT_TRUE(desktop.Print(form->Runner()->Editor(), /*AutoSend=*/true, error)) << error;
  std::ifstream pdf(desktop.PrintToPdf, std::ios::binary);
  std::string head(4, '\0');
  pdf.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
}

// A change of look reaches the script tab: the connection labels take the look's own colour of
// the pair, the runner's editor its "Editor" colours, and the header the look's own ground.
TEST_F(ScriptTabTest, ANewLookRecoloursTheHeaderLabelsAndTheRunner) {
  Start();
  TProjectListItem* entry = Entry("LookScript", SnapshotProject("LookScript"));
  TfSvrSync* form = OpenScriptTab(*entry);
  ASSERT_NE(form, nullptr);
  const std::string style = ActiveStyleName();
  struct TLook {
    const char* Name;
    const char* ServerColour;
    bool Dark;
  } looks[] = {{kFusionDarkStyleName, "#96d696", true}, {kFusionLightStyleName, "#006600", false}};
  for (const TLook& look : looks) {
    SCOPED_TRACE(look.Name);
    ASSERT_TRUE(ApplyStyle(look.Name));
    Pump();
    EXPECT_TRUE(form->ServerLabel()->styleSheet().contains(look.ServerColour))
        << form->ServerLabel()->styleSheet().toStdString();
    const QColor ground = form->Runner()->Editor().palette().color(QPalette::Base);
    EXPECT_EQ(ground.lightness() < 128, look.Dark) << ground.name().toStdString();
    EXPECT_EQ(form->ServerLabel()->parentWidget()->palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Window))
        << "the header keeps no colour of the look before";
  }
  ApplyStyle(style.empty() ? kSystemStyleName : style);
  Pump();
}

TEST_F(ScriptTabTest, TheTabAndItsRunnerAnswerTheirMessagesByNumber) {
  Start();
  TProjectListItem* entry = Entry("SnapMessages", SnapshotProject("SnapMessages"));
  TfSvrSync* form = OpenScriptTab(*entry);
  ASSERT_NE(form, nullptr);
  TfStdDataDisplay* runner = form->Runner();
  ASSERT_NE(runner, nullptr);
  // 11104 through the Copy action: the whole script, and the caret stays where it was.
  runner->Editor().SetCaretXY({2, 2});
  form->CopyClick();
  QString script = QString::fromStdString(runner->Editor().Text());
  script.replace("\r\n", "\n");
  ASSERT_FALSE(script.isEmpty());
  EXPECT_EQ(FServices.ClipPlain, script.toStdString());
  EXPECT_FALSE(runner->Editor().SelAvail());
  EXPECT_EQ(runner->Editor().CaretXY(), (TBufferCoord{2, 2}));
  FServices.ClipPlain.clear();
  PostWindowMessage(runner, wmCopyScript);
  Pump();
  EXPECT_EQ(FServices.ClipPlain, script.toStdString()) << "the runner answers 11104 posted to it";
  // 11037 to the tab reaches the runner, whose editor takes the focus.
  runner->SearchBox()->setFocus();
  PostWindowMessage(form, wmPMSelected);
  Pump();
  Pump();
  EXPECT_EQ(runner->window()->focusWidget(), &runner->Editor());
  // 11064 stops only the tab's own entry.
  PostWindowMessage(form, wmStopScripting, std::intptr_t(0), reinterpret_cast<std::intptr_t>(entry) + 1);
  Pump();
  EXPECT_FALSE(runner->Runner().StopRequested());
  PostWindowMessage(form, wmStopScripting, std::intptr_t(0), reinterpret_cast<std::intptr_t>(entry));
  Pump();
  EXPECT_TRUE(runner->Runner().StopRequested());
}

// Closing the script tab keeps its editor's font size and search marks with the entry.
TEST_F(ScriptTabTest, ClosingTheTabStoresTheEditorSettingsWithTheEntry) {
  Start();
  TProjectListItem* entry = Entry("SnapSettings", SnapshotProject("SnapSettings"));
  TTabItem* tab = nullptr;
  TfSvrSync* form = OpenScriptTab(*entry, &tab);
  ASSERT_NE(form, nullptr);
  TfStdDataDisplay* runner = form->Runner();
  ASSERT_NE(runner, nullptr);
  const int size = runner->Editor().FontSize();
  runner->IncreaseTextSize();
  runner->CaseSensitive = true;
  runner->WholeWords = true;
  ASSERT_TRUE(form->CloseQuery());
  EXPECT_EQ(entry->ScriptFontSize(), size + 1);
  EXPECT_TRUE(entry->Script_CaseSens());
  EXPECT_TRUE(entry->Script_Whole());
}

TEST_F(ScriptTabTest, ASwitchedDirectionNamesTheOriginalSidesAndRunsNothingOnCompletion) {
  Start();
  TProjectListItem* entry = Entry("SnapSwitched", SnapshotProject("SnapSwitched"));
  entry->SwitchActive = true;
  entry->AutoRefresh = true;
  entry->SOC = TSyncOnComp::socRun;
  TfSvrSync* form = OpenScriptTab(*entry);
  ASSERT_NE(form, nullptr);
  TBaseProject* project = form->GetCurrentProject();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(form->ServerLabel()->text().toStdString(),
            "Using " + project->SourceConnection()->DisplayName() + " : ORIGINAL TARGET");
  EXPECT_EQ(form->DatabaseLabel()->text().toStdString(),
            "To Update " + project->TargetConnection()->DisplayName() + " : ORIGINAL SOURCE");
  EXPECT_TRUE(form->ServerLabel()->font().bold());
  EXPECT_EQ(form->Caption(), "Script SnapSwitched");
  EXPECT_TRUE(form->ModeWarning()->isVisibleTo(form));
  EXPECT_EQ(form->ModeWarning()->text().toStdString(),
            "Updating Source: this script deploys to the original source database");
  // The header's layouts: the connection lines and the notice end 14 px inside its right edge,
  // the notice under the database, its icon left of it; the buttons start 5 px in.
  QWidget* header = form->ModeWarning()->parentWidget();
  ASSERT_NE(header, nullptr);
  header->layout()->activate();
  QLabel* database = form->DatabaseLabel();
  for (QLabel* line : {form->ServerLabel(), database, form->ModeWarning()}) {
    SCOPED_TRACE(line->objectName().toStdString());
    EXPECT_EQ(line->geometry().right() + 1, header->width() - 14);
  }
  EXPECT_EQ(form->ServerLabel()->geometry().bottom() + 1, database->y());
  EXPECT_GT(form->ModeWarning()->y(), database->geometry().bottom());
  QLabel* icon = nullptr;
  for (QLabel* label : header->findChildren<QLabel*>())
    if (!label->pixmap().isNull())
      icon = label;
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(icon->isVisibleTo(form));
  EXPECT_EQ(icon->geometry().right() + 1 + 8, database->x());
  EXPECT_EQ(icon->y() + icon->height() / 2, database->y() + database->height() / 2);
  EXPECT_EQ(form->ExecuteButton()->pos(), QPoint(5, 5));
  EXPECT_FALSE(form->AutoRefreshButton()->isChecked());
  EXPECT_FALSE(form->AutoRefreshButton()->isEnabled());
  EXPECT_FALSE(entry->AutoRefresh);
  EXPECT_EQ(entry->SOC, TSyncOnComp::socNone) << "the requested run is dropped";
  EXPECT_FALSE(form->IsScripting());
  EXPECT_FALSE(form->Runner()->Running());
}

// The entry's requested action on completion of the script is done as soon as the script shows,
// in the normal direction: printing to the default printer, or saving to the next completion
// step's file, each with its log line.
TEST_F(ScriptTabTest, TheRequestedActionOnCompletionIsDoneWhenTheScriptShows) {
  Start();
  TProjectListItem* entry = Entry("SnapOnComp", SnapshotProject("SnapOnComp"));
  TfSvrSync* form = OpenScriptTab(*entry);
  ASSERT_NE(form, nullptr);
  // The comparison tab's load takes back any earlier request: the request is made as the script
  // is shown again.
  FServices.Prints = 0;
  entry->SOC = TSyncOnComp::socPrint;
  form->FinalizeDisplay();
  EXPECT_EQ(FServices.Prints, 1) << "printed once the script showed";
  EXPECT_TRUE(FServices.LastAutoSend) << "to the default printer";
  // Reversed, the same request is dropped.
  entry->SwitchActive = true;
  form->FinalizeDisplay();
  EXPECT_EQ(FServices.Prints, 1);
  EXPECT_EQ(entry->SOC, TSyncOnComp::socNone);
  entry->SwitchActive = false;
  form->FinalizeDisplay();

  TBaseProject* project = form->GetCurrentProject();
  ASSERT_NE(project, nullptr);
  project->OnCompletion()->ActiveLog = true;
  fs::create_directories(fs::path(project->LogFileName()).parent_path());
  const fs::path saved = fs::path(FProjects) / "on_completion_script.sql";
  TCompleteItem* step = project->OnCompletion()->Add();
  step->ItemName = saved.string();
  entry->SetNextOnCom(step);
  entry->SOC = TSyncOnComp::socSave;
  form->FinalizeDisplay();
  ASSERT_TRUE(fs::exists(saved)) << saved;
  std::ifstream file(saved, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("CREATE"), std::string::npos) << "the tab's script";
  EXPECT_NE(ReadLogFile(project->LogFileName()).find("Saved Deployment Script " + saved.string()), std::string::npos);
  EXPECT_EQ(FServices.Prints, 1) << "a save prints nothing";
  entry->SetNextOnCom(nullptr);
}

// The script command's progress reaches the entry and the waiting panel; once the tab asked to
// cancel, the next report is answered with the cancel and changes nothing; a script that
// arrives is announced in the project manager.
TEST_F(ScriptTabTest, TheScriptCommandsProgressReachesTheEntryAndACancelIsAnswered) {
  Start();
  TProjectListItem* entry = Entry("SnapFlow", SnapshotProject("SnapFlow"));
  TTabItem* tab = nullptr;
  TfSvrSync* form = OpenScriptTab(*entry, &tab);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Tabs().ActiveTabItem(), tab) << "the script that arrived is selected";
  form->Pending(entry);
  Pump();
  EXPECT_EQ(form->WaitLabel()->text().toStdString(), "Waiting for script...");
  bool cancel = false;
  form->Flow(tab->TabID, TCUAction::taMakeScript, TConnectSide::csiBoth, "Scripting tables",
             form->GetCurrentProject(), TStatusResult::srFlowProgress, cancel, 3, 10);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(entry->UpdateMsg, "Scripting tables");
  EXPECT_EQ(entry->ProgressPosition, 3);
  EXPECT_EQ(entry->ProgressTotal, 10);
  EXPECT_EQ(form->WaitLabel()->text().toStdString(), "Scripting tables");
  form->SetCancelCmd(true);
  form->Flow(tab->TabID, TCUAction::taMakeScript, TConnectSide::csiBoth, "Later",
             form->GetCurrentProject(), TStatusResult::srFlowProgress, cancel, 4, 10);
  EXPECT_TRUE(cancel) << "the cancel is answered";
  EXPECT_EQ(entry->UpdateMsg, "Scripting tables") << "and the report changes nothing";
}

TEST_F(ScriptTabTest, FailedScriptsCloseTheTab) {
  Start();
  TProjectListItem* entry = Entry("SnapFail", SnapshotProject("SnapFail"));
  TTabItem* tab = nullptr;
  TfSvrSync* form = OpenScriptTab(*entry, &tab);
  ASSERT_NE(form, nullptr);
  TTabBarItem* bar = Tabs().FindTab(tab);
  ASSERT_TRUE(bar->Visible);
  // The same tab told of a script whose project has lost its schemas.
  TSchemaCompareProject empty(nullptr, FManager->Preferences());
  TCommandData data = std::make_unique<TMakeScriptResult>();
  bool cancel = false;
  form->ThreadDone(tab->TabID, TCUAction::taMakeScript, TConnectSide::csiBoth, data, &empty,
                   TStatusResult::srProjectDone, cancel);
  EXPECT_EQ(entry->ItemStatus, TItemStatus::psLoadFailed);
  EXPECT_EQ(entry->AlertMsg, "Schema no longer exists in project");
  EXPECT_FALSE(bar->Visible) << "the alert closes the tab";
  // The reason is shown in the window too, not only in the project lists.
  ASSERT_FALSE(FServices.Toasts.empty());
  EXPECT_EQ(FServices.Toasts.back(), "Schema no longer exists in project");
}

TEST_F(ScriptTabTest, ARefusedScriptShowsTheCommandsReasonWhereTheUserAskedForIt) {
  Start();
  TProjectListItem* entry = Entry("SnapRefused", SnapshotProject("SnapRefused"));
  TTabItem* tab = nullptr;
  TfSvrSync* form = OpenScriptTab(*entry, &tab);
  ASSERT_NE(form, nullptr);
  FServices.Toasts.clear();
  const std::string reason = "PostgreSQL target: the preview refuses ALTER TYPE ... DROP VALUE";
  TCommandData data = reason;
  bool cancel = false;
  form->ThreadDone(tab->TabID, TCUAction::taMakeScript, TConnectSide::csiBoth, data, form->GetCurrentProject(),
                   TStatusResult::srCmdFail, cancel);
  EXPECT_EQ(entry->AlertMsg, reason);
  ASSERT_EQ(FServices.Toasts.size(), 1u);
  EXPECT_EQ(FServices.Toasts[0], reason) << "the command line's words, over the window";
  // A failure without a reason still says that the script was not made.
  TProjectListItem* other = Entry("SnapRefused2", SnapshotProject("SnapRefused2"));
  TfSvrSync* second = OpenScriptTab(*other, &tab);
  ASSERT_NE(second, nullptr);
  FServices.Toasts.clear();
  TCommandData none = std::string();
  second->ThreadDone(tab->TabID, TCUAction::taMakeScript, TConnectSide::csiBoth, none, second->GetCurrentProject(),
                     TStatusResult::srCmdFailErr, cancel);
  ASSERT_EQ(FServices.Toasts.size(), 1u);
  EXPECT_EQ(FServices.Toasts[0], "The script could not be made");
}

TEST_F(ScriptTabTest, ADataScriptShowsItsFileRevealsItAndItsNotes) {
  Start();
  const fs::path file = fs::path(FProjects) / "data_script.sql";
  std::ofstream(file) << "update t set a = 1;\n";
  TProjectListItem* entry = Entry("DataScript", "", TProjectType::ptDataCompare);
  TTabItem* tab = Tabs().MakeTabItem(TTabType::ttDataScript, "Script DataScript", "");
  tab->PMItem = entry;
  TfSvrSync form(Tabs(), *tab, FMaster->BasePanel());
  form.FormInit(entry, FManager.get());
  EXPECT_TRUE(form.Pending());
  EXPECT_EQ(form.WaitLabel()->text().toStdString(), "Waiting for script...");

  struct TCase {
    std::vector<std::string> Notes;
    bool NotesShown;
  };
  for (const TCase& c : {TCase{{}, false}, TCase{{"A table was skipped", "No key"}, true}}) {
    TDataCompareProject project(nullptr, FManager->Preferences());
    project.SetSourceType("TSnapshotConnection");
    project.SetTargetType("TSnapshotConnection");
    project.SetTargetDataSchema(std::make_unique<TBaseSchema>());
    for (const std::string& note : c.Notes)
      project.Notes().Add(note);
    auto result = std::make_unique<TMakeScriptResult>();
    result->ActiveScriptFileName = file.string();
    TCommandData data = std::move(result);
    bool cancel = false;
    form.ThreadDone(tab->TabID, TCUAction::taGenDataScript, TConnectSide::csiBoth, data, &project,
                    TStatusResult::srProjectDone, cancel);
    ASSERT_FALSE(form.Pending());
    EXPECT_EQ(form.ScriptFileLabel()->text().toStdString(), "Script File: " + file.string());
    EXPECT_TRUE(form.ScriptFileLabel()->isVisibleTo(&form));
    EXPECT_EQ(form.NotesButton()->isVisibleTo(&form), c.NotesShown);
    EXPECT_TRUE(form.AutoDeleteButton()->isVisibleTo(&form));
    EXPECT_TRUE(form.SaveReveals());
    EXPECT_EQ(form.SaveButton()->text().toStdString(), "Show") << "Save carries the Show action";
    EXPECT_EQ(form.SaveButton()->toolTip().toStdString(), "Show the file in the file manager");
    ASSERT_TRUE(PumpUntil([&] { return form.Runner()->Runner().PagesLoaded; }));
    EXPECT_EQ(form.Runner()->Editor().LineText(0), "update t set a = 1;");
    EXPECT_TRUE(form.Runner()->Editor().ReadOnly()) << "a data script opens read-only";
    FServices.Reveals.clear();
    form.SaveClick();
    EXPECT_EQ(FServices.Reveals, (std::vector<std::string>{file.string()})) << "Save reveals the file";
  }

  // A data script without a file name fails.
  TDataCompareProject project(nullptr, FManager->Preferences());
  project.SetTargetDataSchema(std::make_unique<TBaseSchema>());
  TCommandData data = std::make_unique<TMakeScriptResult>();
  bool cancel = false;
  form.ThreadDone(tab->TabID, TCUAction::taGenDataScript, TConnectSide::csiBoth, data, &project,
                  TStatusResult::srProjectDone, cancel);
  EXPECT_EQ(entry->ItemStatus, TItemStatus::psLoadFailed);
  EXPECT_EQ(entry->AlertMsg, "The script filename is blank");
  // Auto Delete goes to the entry as the button stands.
  form.AutoDeleteButton()->click();
  EXPECT_EQ(entry->AutoDeleteDS, form.AutoDeleteButton()->isChecked());
  form.AutoDeleteButton()->click();
  EXPECT_EQ(entry->AutoDeleteDS, form.AutoDeleteButton()->isChecked());
  form.ConfirmCloseTab = true;
}

// The header's buttons with their captions, hints and keys; Auto Refresh reaching both the
// entry and the project; a script arriving for a tab whose entry has gone is told and closes it.
TEST_F(ScriptTabTest, TheHeaderButtonsSayWhatTheyDoAndALostEntryClosesTheTab) {
  Start();
  TProjectListItem* entry = Entry("HeaderScript", SnapshotProject("HeaderScript"));
  TTabItem* tab = nullptr;
  TfSvrSync* form = OpenScriptTab(*entry, &tab);
  ASSERT_NE(form, nullptr);
  // In order along the header; a hint's carriage return shows as a line break.
  std::vector<std::string> buttons;
  for (QToolButton* b : form->ExecuteButton()->parentWidget()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
    buttons.push_back(b->text().toStdString() + " | " + b->toolTip().toStdString() + " | " +
                      b->shortcut().toString().toStdString());
  const std::vector<std::string> want = {
      "Execute | Run Script on target server updating the database.\nPlease backup target before running "
      "this script | F6",
      "Print | Print the script | Ctrl+P",
      "Save | Save the script to file | ",
      "Copy | Save the script to clipboard\nVery large scripts may impact system resources. | ",
      "Auto Refresh | On closing the this tab the compare will be refreshed if the script has been executed | ",
      "Notes | Display alerts relating to the load or compare | ",
      "Auto Delete | Automatically delete the script file on close | ",
  };
  EXPECT_EQ(buttons, want);

  TBaseProject* project = form->GetCurrentProject();
  ASSERT_NE(project, nullptr);
  ASSERT_TRUE(form->AutoRefreshButton()->isEnabled());
  for (int click = 0; click < 2; ++click) {
    form->AutoRefreshButton()->click();
    EXPECT_EQ(entry->AutoRefresh, form->AutoRefreshButton()->isChecked());
    EXPECT_EQ(project->AutoRefreshAfterCompare(), form->AutoRefreshButton()->isChecked());
  }

  FServices.Toasts.clear();
  QPointer<TfSvrSync> alive = form;
  // The tab made again for an entry that is gone (the entry list was reloaded under it).
  form->FormInit(nullptr, FManager.get());
  TCommandData data = std::make_unique<TMakeScriptResult>();
  bool cancel = false;
  form->ThreadDone(tab->TabID, TCUAction::taMakeScript, TConnectSide::csiBoth, data, project,
                   TStatusResult::srProjectDone, cancel);
  Pump();
  EXPECT_EQ(FServices.Toasts, (std::vector<std::string>{"Project manager connection for script tab unexpectedly broken"}));
  EXPECT_TRUE(alive.isNull() || !alive->isVisible()) << "the tab closes";
}

TEST_F(ScriptTabTest, TheNotesPaneTakesTheLayoutsHeightAndMovingTheSplitterStoresIt) {
  Start();
  const fs::path file = fs::path(FProjects) / "noted_script.sql";
  std::ofstream(file) << "update t set a = 1;\n";
  TProjectListItem* entry = Entry("NotedScript", "", TProjectType::ptDataCompare);
  TTabItem* tab = Tabs().MakeTabItem(TTabType::ttDataScript, "Script NotedScript", "");
  tab->PMItem = entry;
  // A window of its own, so that nothing else shares its height.
  TfSvrSync form(Tabs(), *tab, nullptr);
  form.resize(900, 700);
  form.show();
  form.FormInit(entry, FManager.get());
  TDataCompareProject project(nullptr, FManager->Preferences());
  project.SetTargetDataSchema(std::make_unique<TBaseSchema>());
  project.Notes().Add("A table was skipped");
  auto result = std::make_unique<TMakeScriptResult>();
  result->ActiveScriptFileName = file.string();
  TCommandData data = std::move(result);
  bool cancel = false;
  form.ThreadDone(tab->TabID, TCUAction::taGenDataScript, TConnectSide::csiBoth, data, &project,
                  TStatusResult::srProjectDone, cancel);
  ASSERT_TRUE(PumpUntil([&] { return form.Runner()->Runner().PagesLoaded; }));
  TCompareLayout* layout = form.CompareLayout();
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout, FMaster->ProjectFiles()->SysLayout()->CompareLayoutsList()->FindLayout(entry->ID))
      << "the entry's layout of the layout file";
  const int base = form.MainSplit()->height();
  const int fifth = std::max(45, form.height() / 5);
  const struct {
    int Stored;
    int Pane;
  } cases[] = {{0, fifth}, {150, 150}, {base * 4 / 5 + 1, fifth}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stored);
    layout->ScriptSplitHeight = c.Stored;
    form.ClearAlertDisplay();
    form.ShowAlerts();
    Pump();
    ASSERT_TRUE(form.AlertPane()->isVisible());
    EXPECT_EQ(form.MainSplit()->sizes().value(0), c.Pane);
    EXPECT_EQ(layout->ScriptSplitHeight, c.Stored) << "showing the pane stores nothing";
  }
  // Until then a new size of the tab sizes the pane again (here without a stored height).
  layout->ScriptSplitHeight = 0;
  form.resize(900, 800);
  Pump();
  EXPECT_EQ(form.MainSplit()->sizes().value(0), 160);
  form.resize(900, 700);
  Pump();
  EXPECT_EQ(form.MainSplit()->sizes().value(0), fifth);
  // A drag of the splitter stores the pane's new height.
  QSplitterHandle* handle = form.MainSplit()->handle(1);
  const QPoint from(handle->width() / 2, handle->height() / 2);
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, 60)), handle->mapToGlobal(QPointF(from + QPoint(0, 60))),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(handle, &move);
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 60));
  EXPECT_EQ(layout->ScriptSplitHeight, fifth + 60);
  EXPECT_EQ(form.MainSplit()->sizes().value(0), fifth + 60);
  // Then the pane keeps its height when the tab grows; the script takes the rest.
  const int script = form.MainSplit()->sizes().value(1);
  form.resize(900, 800);
  Pump();
  EXPECT_EQ(form.MainSplit()->sizes().value(0), fifth + 60);
  EXPECT_EQ(form.MainSplit()->sizes().value(1), script + 100);
  form.ConfirmCloseTab = true;
}

TEST_F(ScriptTabTest, TheWindowInstallsItsRunPlatformAndCompletionRunnersOnTheBasePanel) {
  InstallOnCompletionHost(*FManager);
  Start();
  EXPECT_NE(dynamic_cast<TDesktopRunPlatform*>(&RunPlatform()), nullptr);
  // A comparison whose completion actions save its script.
  const fs::path saved = fs::path(FProjects) / "Script" / "completion_saved.sql";
  const fs::path examples = fs::path(ORV_SOURCE_DIR) / "examples";
  std::unique_ptr<TBaseProject> p;
  TBaseProject::CreateProject(TProjectType::ptSchemaCompare, p, FManager->Preferences());
  p->SetProjectName("SnapCompletion");
  p->SetFilePath(FProjects);
  p->SetSourceType("TSnapshotConnection");
  static_cast<TSnapshotConnection*>(p->SourceConnection())->Filename = (examples / "source.xml").string();
  static_cast<TSchemaCompareProject*>(p.get())->SetTargetType("TSnapshotConnection");
  static_cast<TSnapshotConnection*>(p->TargetConnection())->Filename = (examples / "target.xml").string();
  p->CreateOptions();
  p->OnCompletion()->Active = true;
  TCompleteItem* step = p->OnCompletion()->Add();
  step->SetAnAction(TCompAction::caSyncSave);
  step->ItemName = saved.string();
  ASSERT_TRUE(p->SaveProject(false)) << p->ProcessError();
  TProjectListItem* entry = Entry("SnapCompletion", p->FullFileName());
  ASSERT_NE(Tabs().RunProjectTab(*entry, false), nullptr);
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(saved); }, 30)) << "the completion step saves the script";
  const auto runners = FMaster->BasePanel()->findChildren<TfStdDataDisplay*>();
  ASSERT_FALSE(runners.empty()) << "through a runner form on the base panel";
  EXPECT_NE(ReadLogFile(saved).find("CREATE"), std::string::npos);
  FMaster.reset();
  EXPECT_EQ(dynamic_cast<TDesktopRunPlatform*>(&RunPlatform()), nullptr) << "the window takes it away again";
  // The completion host keeps its commands; it goes while this test's queue still exists.
  SetOnCompletionService(nullptr);
  SetReportService(nullptr);
}

/// A snapshot comparison saved with its completion steps switched on: each an action and its name.
std::string WithSteps(const std::string& file, TManagePreferences& Manager,
                      const std::vector<std::pair<TCompAction, std::string>>& Steps) {
  std::unique_ptr<TBaseProject> p;
  EXPECT_EQ(TBaseProject::CreateAndLoadProject(file, TProjectType::ptSchemaCompare, p, Manager.Preferences()),
            TItemStatus::psNone);
  p->OnCompletion()->Active = true;
  for (const auto& [action, item] : Steps)
    p->OnCompletion()->Add()->SetAnAction(action).ItemName = item;
  EXPECT_TRUE(p->SaveProject(false)) << p->ProcessError();
  return file;
}

// A step that saves the script shows it in a "Script <project>" tab of its own, right after
// its comparison's tab, as the runner with the script; the selection stays with the user.
TEST_F(ScriptTabTest, ACompletionStepsScriptOpensInAScriptTabAfterItsComparison) {
  InstallOnCompletionHost(*FManager);
  Start();
  const fs::path saved = fs::path(FProjects) / "Script" / "step_tab.sql";
  TProjectListItem* entry =
      Entry("StepTab", WithSteps(SnapshotProject("StepTab"), *FManager, {{TCompAction::caSyncSave, saved.string()}}));
  TTabItem* run = Tabs().RunProjectTab(*entry, false);
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(saved) && !entry->IsActive(); }, 30));
  TTabItem* script = Tabs().FindActiveTab(entry, {TTabType::ttScript});
  ASSERT_NE(script, nullptr) << "no Script tab";
  EXPECT_EQ(script->TabCaption, "Script StepTab");
  EXPECT_EQ(script->TabHint, "Script StepTab");
  EXPECT_EQ(script->ParentTab, run);
  TTabBarView& bar = *Tabs().TabBar();
  EXPECT_EQ(bar.IndexOf(Tabs().FindTab(script)), bar.IndexOf(Tabs().FindTab(run)) + 1);
  auto* page = dynamic_cast<QWidget*>(script->Form.get());
  ASSERT_NE(page, nullptr);
  const auto runners = page->findChildren<TfStdDataDisplay*>();
  ASSERT_EQ(runners.size(), 1);
  EXPECT_NE(runners.front()->Editor().Text().find("CREATE"), std::string::npos);
  EXPECT_NE(Tabs().ActiveTabItem(), script) << "the Script tab took the selection";
  // Selected, it shows its runner; closed, its runner stays for the steps that may name it.
  bar.SetSelectedTab(Tabs().FindTab(script));
  Pump();
  EXPECT_TRUE(runners.front()->isVisible());
  QPointer<TfStdDataDisplay> runner = runners.front();
  // Closing asks the runner, which keeps its editor's settings with the entry.
  entry->SetScriptFontSize(0);
  Tabs().Closer().CloseTabItem(Tabs().FindTab(script), /*DoWait=*/true);
  Pump();
  EXPECT_FALSE(runner.isNull());
  EXPECT_EQ(entry->ScriptFontSize(), runner->Editor().FontSize()) << "the runner was not asked before the tab closed";
  EXPECT_GT(entry->ScriptFontSize(), 0);
  // The step's runner follows a change of look: its message list takes the look's grid colour.
  SetColorList(MakeStartColorList(FProjects));
  const std::string style = ActiveStyleName();
  for (const char* look : {kFusionDarkStyleName, kFusionLightStyleName}) {
    SCOPED_TRACE(look);
    ASSERT_TRUE(ApplyStyle(look));
    Pump();
    EXPECT_EQ(runner->ResultView().palette().color(QPalette::Base),
              ToQColor(ColorList()->PaintBGColor("ProjectGrid.Normal")));
  }
  ApplyStyle(style.empty() ? kSystemStyleName : style);
  Pump();
  FMaster.reset();
  SetColorList(nullptr);
  SetOnCompletionService(nullptr);
  SetReportService(nullptr);
}

// A close-tab step closes its comparison's tab in the window (and the Script tab with it); a
// quit step after it closes the window as the user's close does.
TEST_F(ScriptTabTest, CloseTabAndQuitStepsCloseTheTabAndTheWindow) {
  InstallOnCompletionHost(*FManager);
  Start();
  TProjectListItem* entry = Entry("StepClose", WithSteps(SnapshotProject("StepClose"), *FManager, {{TCompAction::caCloseTab, ""}}));
  TTabItem* run = Tabs().RunProjectTab(*entry, false);
  ASSERT_NE(run, nullptr);
  const int id = run->TabID;
  ASSERT_TRUE(PumpUntil([&] {
    TTabItem* tab = Tabs().FindTab(id);
    return !tab || tab->Closed;
  }, 30)) << "the close-tab step left the tab open";
  EXPECT_EQ(Tabs().FindActiveTab(entry, {TTabType::ttSchemaCompare}), nullptr);
  EXPECT_TRUE(FMaster->isVisible()) << "a close-tab step alone closed the window";

  TProjectListItem* quitting =
      Entry("StepQuit", WithSteps(SnapshotProject("StepQuit"), *FManager, {{TCompAction::caCloseTab, ""}, {TCompAction::caQuit, ""}}));
  ASSERT_NE(Tabs().RunProjectTab(*quitting, false), nullptr);
  EXPECT_TRUE(PumpUntil([&] { return FMaster->IsAppCloseRequested(); }, 30)) << "the quit step left the window open";
  FMaster.reset();
  SetOnCompletionService(nullptr);
  SetReportService(nullptr);
}

} // namespace
} // namespace orv::ui::test_script
