// The On Completion page on a project of each class: the kind list, adding and refusing steps,
// the re-sort suggestion, the settings panels storing their values as the drop-down closes
// (e-mail with attachments, script with its hash and wait, file names with colons, the log).

#include "model/on_completion.h"
#include "project/data_compare_project.h"
#include "project/schema_compare_project.h"
#include "project/view_projects.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/projects/on_completion_form.h"
#include "ui/widgets/syn_edit.h"

#include "project_views_fixture.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

namespace orv::ui {
namespace {

// Drives the page through its handlers and reads back the project's step list, which is where the
// page stores its edits. Kinds are passed as ActionID numbers, such as 1 for "Save Synchronize
// Script", 6 for "Email File" and 99 for "Close SQL Larch".
class OnCompletionFormTest : public test::ProjectViewsTest {
protected:
  void SetUp() override {
    StartViews(/*RealCommands=*/false);
    Page = new TfOnCompletion(FHost.get());
    Page->resize(836, 591);
    Page->show();
  }
  // The null stands for the project's own list entry. The test of the next-project panel passes a
  // real one, because that panel leaves the own project out.
  void LoadOn(TBaseProject& AProject) { Page->Load(&AProject, nullptr, FManager->Preferences()); }
  std::vector<std::string> KindTexts() const {
    std::vector<std::string> out;
    for (int i = 0; i < Page->cbType->count(); ++i)
      out.push_back(Page->cbType->itemText(i).toStdString());
    return out;
  }
  // Selecting a kind the project class does not offer fails here. The ASSERT leaves only this
  // helper, so the test goes on, but without a wrong step added.
  void Add(int32_t Kind) {
    ASSERT_TRUE(Page->SelectKind(Kind)) << Kind;
    Page->bAddObjClick();
  }
  // Row must exist, since topLevelItem returns null beyond the end.
  std::string Cell(int Row, int Column) const {
    return Page->VTComplete->topLevelItem(Row)->text(Column).toStdString();
  }
  /// Opens the settings of the step at Row.
  void Open(int Row) {
    // ChangeValue takes no row and works on the focused one, so the focus has to move first.
    Page->FocusRow(Row);
    Page->ChangeValue();
  }
  TSchemaCompareProject Project;
  TfOnCompletion* Page = nullptr;
};

// The page's own texts: its header, buttons with their hints, the log choices and hint, the
// grid's columns, and the active box's two captions.
TEST_F(OnCompletionFormTest, HeaderButtonsAndLogChoicesShowTheirTextsAndHints) {
  LoadOn(Project);
  std::vector<std::string> labels;
  // The header label is searched for among all labels by its text, so the test does not depend on
  // where it sits in the layout.
  for (QLabel* label : Page->findChildren<QLabel*>())
    labels.push_back(label->text().toStdString());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Execute these actions after running the project"), labels.end());
  struct TButton {
    QPushButton* Button;
    const char* Caption;
    const char* Hint;
  } buttons[] = {
      {Page->bReSort, "Re-Sort List", "Sort the list into common sequence"},
      {Page->bAddObj, "Add", "Add new action to completion list"},
      {Page->bOvrObj, "Replace", "Overwrite current row with selected action"},
      {Page->bDelRowObj, "Delete Row", "Remove selected row"},
      {Page->bDelAllObj, "Remove All", "Remove all on completion events"},
  };
  for (const TButton& b : buttons) {
    SCOPED_TRACE(b.Caption);
    EXPECT_EQ(b.Button->text().toStdString(), b.Caption);
    EXPECT_EQ(b.Button->toolTip().toStdString(), b.Hint);
  }
  EXPECT_FALSE(Page->bReSort->isVisible()) << "hidden until a re-sort is suggested";
  std::vector<std::string> logs;
  for (int i = 0; i < Page->cbLogAction->count(); ++i)
    logs.push_back(Page->cbLogAction->itemText(i).toStdString());
  EXPECT_EQ(logs, (std::vector<std::string>{"No Log File", "Create/Overwrite Log File", "Create/Append Log File"}));
  EXPECT_EQ(Page->cbLogAction->placeholderText().toStdString(), "Log Action");
  EXPECT_EQ(Page->cbType->placeholderText().toStdString(), "Select an action");
  EXPECT_EQ(Page->bLogFolder->toolTip().toStdString(), "Log file not set, default SQLLarchLog.txt will be used.");
  EXPECT_EQ(Page->VTComplete->headerItem()->text(0).toStdString(), "Action");
  EXPECT_EQ(Page->VTComplete->headerItem()->text(1).toStdString(), "Details");
  EXPECT_EQ(Page->cbActive->text().toStdString(), "Make On Completion Active");
  // One click changes the caption and the project's flag together, and the second click brings the
  // first caption back.
  Page->cbActive->click();
  EXPECT_EQ(Page->cbActive->text().toStdString(), "On Completion is Active");
  EXPECT_TRUE(Project.OnCompletion()->Active);
  Page->cbActive->click();
  EXPECT_EQ(Page->cbActive->text().toStdString(), "Make On Completion Active");
}

// Loads three projects into one page in turn. The list must be rebuilt on each Load: if entries
// were appended, the count of 11 after the seven of the view project would not hold.
TEST_F(OnCompletionFormTest, KindListFollowsTheProjectClass) {
  TSchemaViewProject view;
  LoadOn(view);
  EXPECT_EQ(KindTexts(), (std::vector<std::string>{"Generate Schema Report", "Email File", "Run Project after Load",
                                                   "Save Snapshot", "Close Tab", "Execute a Script",
                                                   "Close SQL Larch"}));
  TDataCompareProject data;
  LoadOn(data);
  EXPECT_EQ(Page->cbType->count(), 11);
  EXPECT_TRUE(Page->SelectKind(14)) << "a data comparison offers the bulk export";
  LoadOn(Project);
  // SelectKind returns false for a kind that is not in the list, so the bulk export of the data
  // comparison must be gone again here.
  EXPECT_FALSE(Page->SelectKind(14));
  EXPECT_TRUE(Page->SelectKind(11));
}

TEST_F(OnCompletionFormTest, StepsWithoutAKindDisappearAndTheListShowsNamesAndDetails) {
  // This step gets no ActionID, which is what marks it for removal on loading.
  Project.OnCompletion()->Add();
  TCompleteItem& mail = *Project.OnCompletion()->Add();
  mail.ActionID = 6;
  mail.EmailTo = "dba@example.com";
  Project.OnCompletion()->Add()->ActionID = 99;
  LoadOn(Project);
  // Three steps were added and two remain in the project itself, so Load changes the stored list
  // and not just the grid.
  ASSERT_EQ(Project.OnCompletion()->Count(), 2);
  ASSERT_EQ(Page->VTComplete->topLevelItemCount(), 2);
  EXPECT_EQ(Cell(0, 0), "Email File");
  EXPECT_EQ(Cell(0, 1), "Send email to dba@example.com");
  EXPECT_EQ(Cell(1, 0), "Close SQL Larch");
}

// Running another project and closing the program exclude each other. The test tries both orders,
// and each has its own message.
TEST_F(OnCompletionFormTest, AddReplaceAndTheRunCloseRefusals) {
  LoadOn(Project);
  Add(8);
  Add(99);
  EXPECT_EQ(LastToast(), "Adding a Close SQL Larch command when this project finishes is not "
                         "compatible with running another project");
  EXPECT_EQ(Project.OnCompletion()->Count(), 1);
  // Replace looks at every step, the replaced one included.
  Page->FocusRow(0);
  // The only conflicting step is the very one to be replaced, yet the replacement is refused and
  // step 0 stays at 8.
  Page->SelectKind(99);
  Page->bOvrObjClick();
  EXPECT_EQ(Project.OnCompletion()->GetItem(0)->ActionID, 8);
  // Going from 8 to 6 removes the conflict, so the following Add of 99 succeeds where it failed
  // before.
  Page->SelectKind(6);
  Page->bOvrObjClick();
  EXPECT_EQ(Project.OnCompletion()->GetItem(0)->ActionID, 6);
  Add(99);
  // Kind 9 is refused with the Run Project message, so the rule covers more than kind 8. The list
  // stays at two steps, 6 and 99.
  Add(9);
  EXPECT_EQ(LastToast(), "Adding a Run Project command is not compatible with closing SQL Larch "
                         "when this project finishes");
  EXPECT_EQ(Project.OnCompletion()->Count(), 2);
}

// Adding 6 alone is in order. Adding 1 after it is not, because saving the script belongs before
// mailing, so the button appears. The sort then turns 6, 1, 6 into 1, 6, 6.
TEST_F(OnCompletionFormTest, ReSortIsOfferedAndPutsTheStepsInOrder) {
  LoadOn(Project);
  Add(6);
  // isHidden reads the widget's own hidden state and, unlike isVisible, does not depend on whether
  // its parents are shown.
  EXPECT_TRUE(Page->bReSort->isHidden());
  Add(1);
  EXPECT_FALSE(Page->bReSort->isHidden());
  Add(6);
  Page->bReSortClick();
  EXPECT_TRUE(Page->bReSort->isHidden());
  EXPECT_EQ(Cell(0, 0), "Save Synchronize Script");
  EXPECT_EQ(Cell(1, 0), "Email File");
  EXPECT_EQ(Cell(2, 0), "Email File");
  // Remove All leaves the list's switch alone.
  Page->cbActive->click();
  EXPECT_EQ(Page->cbActive->text(), "On Completion is Active");
  Page->bDelAllObjClick();
  EXPECT_EQ(Project.OnCompletion()->Count(), 0);
  EXPECT_TRUE(Project.OnCompletion()->Active);
}

TEST_F(OnCompletionFormTest, EmailPanelKeepsEachAddressKindAndTheAttachments) {
  LoadOn(Project);
  Add(1);
  Add(6);
  // Kept for its OCID, the number by which the attachment list refers to this step.
  TCompleteItem& script = *Project.OnCompletion()->GetItem(0);
  script.ItemName = "sync.sql";
  Project.OnCompletion()->GetItem(1)->EmailTo = "first@x";
  Open(1);
  ASSERT_EQ(Page->OpenPanel(), Page->pEmail);
  EXPECT_EQ(Page->eAddress->text(), "first@x") << "the stored To address shows as the panel opens";
  EXPECT_EQ(Page->lTxtTitle->text(), "Email Details");
  Page->eAddress->setText("to@x");
  Page->cbTo->setCurrentIndex(1); // the To text is held when the kind changes
  Page->eAddress->setText("cc@x");
  // Going back to the To entry must bring back "to@x", so the panel holds one text for each
  // address kind while it is open.
  Page->cbTo->setCurrentIndex(0);
  EXPECT_EQ(Page->eAddress->text(), "to@x");
  Page->eSubject->setText("Nightly");
  // The attachment choices are filled as the list drops down. Only the earlier step with a file
  // name is offered, not the mail step itself.
  Page->cbAddAttachDropDown();
  ASSERT_EQ(Page->cbAddAttach->count(), 1);
  EXPECT_EQ(Page->cbAddAttach->itemText(0), "Item 0: sync.sql");
  Page->cbAddAttach->setCurrentIndex(0);
  Page->bAddAttachClick();
  // A typed path is added whole, the part before its colon included.
  Page->cbAddAttach->setEditText("C:/out/my report.html");
  EXPECT_TRUE(Page->bAddAttach->isEnabled());
  Page->bAddAttachClick();
  ASSERT_EQ(Page->lbListAttach->count(), 2);
  // The panel's values are written to the step on closing, so the project is checked only after
  // this call.
  Page->CloseDropDown();
  EXPECT_FALSE(Page->IsDropped());
  const TCompleteItem& mail = *Project.OnCompletion()->GetItem(1);
  EXPECT_EQ(mail.EmailTo, "to@x");
  EXPECT_EQ(mail.EmailCC, "cc@x");
  EXPECT_EQ(mail.Subject, "Nightly");
  // Entries are quoted and parted by commas. A step is stored as a blank, its file name and its
  // OCID in braces: with OCID 5 the first entry would be " sync.sql {5}". A typed path is stored
  // as it is.
  EXPECT_EQ(mail.AttachmentList,
            "\" sync.sql {" + std::to_string(script.OCID) + "}\",\"C:/out/my report.html\"");
  EXPECT_EQ(Cell(1, 1), "Send email to to@x");
}

// The boxes cannot show 9 or 5, so they fall back to entry 0. That fallback is for display only
// and must not overwrite the stored value when the panel closes.
TEST_F(OnCompletionFormTest, OutOfRangeStoredChoicesOpenAtTheFirstEntryAndAreKeptUntilPicked) {
  TCompleteItem& mail = *Project.OnCompletion()->Add();
  mail.ActionID = 6;
  mail.RunState = 9;
  TCompleteItem& script = *Project.OnCompletion()->Add();
  script.ActionID = 15;
  script.ExecScriptState = 5;
  LoadOn(Project);
  Open(0);
  EXPECT_EQ(Page->cbEmailState->currentIndex(), 0);
  Page->CloseDropDown();
  EXPECT_EQ(mail.RunState, 9) << "opening and closing keeps the stored value";
  Open(1);
  EXPECT_EQ(Page->cbExecStyle->currentIndex(), 0);
  Page->CloseDropDown();
  EXPECT_EQ(script.ExecScriptState, 5);
  Open(0);
  Page->cbEmailState->setCurrentIndex(2);
  // setCurrentIndex does not emit activated, which Qt sends for a user's choice only. The test
  // emits it so that the page takes the change for a real pick.
  emit Page->cbEmailState->activated(2);
  Page->CloseDropDown();
  EXPECT_EQ(mail.RunState, 2) << "a picked entry replaces it";
}

TEST_F(OnCompletionFormTest, OldScriptLogStepShowsTheLogPlaceholderBody) {
  // Kind 7 opens with this placeholder as its body, though nothing was stored for the body here.
  Project.OnCompletion()->Add()->ActionID = 7;
  LoadOn(Project);
  Open(0);
  EXPECT_EQ(Page->eBody->toPlainText(), "<Will Insert Log Here>");
  Page->CloseDropDown();
}

TEST_F(OnCompletionFormTest, ScriptPanelStoresTheHashAndTheWait) {
  LoadOn(Project);
  Add(15);
  Open(0);
  ASSERT_EQ(Page->OpenPanel(), Page->pExecScript);
  Page->mExecScript->SetText("UPDATE t SET a = 1;");
  Page->eExecWait->setText("-1");
  EXPECT_EQ(Page->eExecWait->text(), "-1") << "a leading minus is accepted";
  Page->CloseDropDown();
  TCompleteItem& step = *Project.OnCompletion()->GetItem(0);
  EXPECT_EQ(step.ExecScript, "UPDATE t SET a = 1;");
  EXPECT_EQ(step.ExecScriptWait, -1);
  // The stored hash must match one computed afresh from the step, so closing the panel has to
  // refresh it along with the text.
  EXPECT_EQ(step.ExecScriptHash, step.GetHashScript());
  Open(0);
  // An empty wait is stored as 60, not as 0 and not as the -1 from before.
  Page->eExecWait->setText("");
  Page->CloseDropDown();
  EXPECT_EQ(step.ExecScriptWait, 60);
}

// A step's editor opened from a row near the bottom of the screen is moved up, by the rule of
// every pop-up under a grid cell: it ends 10 pixels above the work area's bottom.
TEST_F(OnCompletionFormTest, AStepEditorNearTheScreensBottomEndsTenPixelsAboveIt) {
  const QRect work = FHost->screen()->availableGeometry();
  // Leaves 200 pixels between the host's top and the end of the work area, too little for the
  // panel to open below its row without being moved.
  FHost->move(work.x() + 10, work.y() + work.height() - 200);
  QApplication::processEvents();
  LoadOn(Project);
  Add(3);
  Open(0);
  ASSERT_EQ(Page->OpenPanel(), Page->pFile);
  // The pop-up is a window of its own, so its geometry is in screen coordinates and can be
  // compared with the work area.
  QWidget* drop = Page->dpEditText->window();
  ASSERT_TRUE(drop->isVisible());
  // Adds y and height because QRect::bottom() gives one less than the true edge. With a work area
  // ending at 1040, the pop-up must end at 1030.
  const int bottom = drop->geometry().y() + drop->geometry().height();
  const int work_bottom = work.y() + work.height();
  EXPECT_EQ(bottom, work_bottom - 10);
  Page->CloseDropDown();
}

TEST_F(OnCompletionFormTest, FileNamesAreCleanedAndUnusualColonsWarn) {
  LoadOn(Project);
  Add(3);
  Open(0);
  ASSERT_EQ(Page->OpenPanel(), Page->pFile);
  EXPECT_EQ(Page->lTxtTitle->text(), "Report Details");
  EXPECT_EQ(Page->cbPrint->currentText(), "Schema Source Details");
  // Entry 0 stands for paCompSchema, which is checked after the panel closes.
  Page->cbPrint->setCurrentIndex(0);
  // The angle brackets are removed and the colons kept, giving "reports:a:bx.html". Two colons are
  // more than a drive letter needs, so the name is stored but a warning is shown.
  Page->eFilename->setText("reports:a:b<x>.html");
  Page->CloseDropDown();
  const TCompleteItem& step = *Project.OnCompletion()->GetItem(0);
  EXPECT_EQ(step.ItemName, "reports:a:bx.html");
  EXPECT_EQ(step.PrintAction, TCompPrintAction::paCompSchema);
  ASSERT_NE(Dlg().TimerLabel(), nullptr);
  EXPECT_EQ(static_cast<QLabel*>(Dlg().TimerLabel())->text().toStdString(),
            "Too many colons (:) in the filename.\r\nAre you sure about that name");
}

// Cleaning must work on a whole path: the slashes and the %P macro stay, and only the angle
// brackets go.
TEST_F(OnCompletionFormTest, StepFilePathsKeepTheirFolderSeparators) {
  LoadOn(Project);
  Add(1);
  Open(0);
  Page->eFilename->setText("/home/u/out/%P-<x>.sql");
  Page->CloseDropDown();
  EXPECT_EQ(Project.OnCompletion()->GetItem(0)->ItemName, "/home/u/out/%P-x.sql");
}

TEST_F(OnCompletionFormTest, LogFilePanelWritesTheListsLogName) {
  LoadOn(Project);
  Page->bLogFolderClick();
  EXPECT_EQ(Page->lTxtTitle->text(), "Log File");
  // No step is being edited, since the log name belongs to the list as a whole. The same file
  // panel therefore writes to LogFileName on closing.
  EXPECT_EQ(Page->Editing(), nullptr);
  Page->eFilename->setText("C:/logs/%P.txt");
  Page->CloseDropDown();
  EXPECT_EQ(Project.OnCompletion()->LogFileName, "C:/logs/%P.txt");
  EXPECT_EQ(Page->bLogFolder->toolTip(), "Log file:C:/logs/%P.txt");
  // Entry 2 is "Create/Append Log File", so it has to switch on both flags, the log itself and
  // appending. The handler is then called directly.
  Page->cbLogAction->setCurrentIndex(2);
  Page->cbLogActionChange();
  EXPECT_TRUE(Project.OnCompletion()->ActiveLog);
  EXPECT_TRUE(Project.OnCompletion()->AppendLog);
}

// Steps 1, 3, 6 become 3, 1, 6. The attachment names its step by OCID and not by position, so the
// lookup must still find the script step, now at index 1.
TEST_F(OnCompletionFormTest, DraggingAStepKeepsItsAttachmentReference) {
  LoadOn(Project);
  Add(1);
  Add(3);
  Add(6);
  TCompleteItem& script = *Project.OnCompletion()->GetItem(0);
  const std::string ref = " sync.sql {" + std::to_string(script.OCID) + "}";
  Project.OnCompletion()->GetItem(2)->AttachmentList = "\"" + ref + "\"";
  Page->MoveRow(0, 1);
  EXPECT_EQ(Cell(0, 0), "Generate Compare Report");
  EXPECT_EQ(Project.OnCompletion()->GetItemFromOCID(script.OCID), Project.OnCompletion()->GetItem(1));
}

// The data report, bulk export and next-project panels open on the stored settings and store
// what was picked; the macro lists insert their macro at the caret; the columns share the width.
TEST_F(OnCompletionFormTest, ReportBulkAndNextProjectPanelsKeepTheirSettings) {
  // This first entry plays the loaded project itself and is passed to Load, so it must be missing
  // from the next-project choices.
  TProjectListItem* self = FList->Add();
  self->ProjectName = "Nightly data";
  FList->Add()->ProjectName = "Reports";
  FList->Add()->ProjectName = "Archive";
  TDataCompareProject data;
  TCompleteItem& report = *data.OnCompletion()->Add();
  report.ActionID = 5;
  report.PrintAction = TCompPrintAction::paDataDetail;
  TCompleteItem& bulk = *data.OnCompletion()->Add();
  bulk.ActionID = 14;
  // The mode is a set of bits: 17 is 16 + 1, which opens with both boxes checked. Clearing Side by
  // Side takes away the 1 and leaves 16, the value expected after closing.
  bulk.BulkExportMode = 17;
  bulk.BulkExportStyle = 9;
  TCompleteItem& next = *data.OnCompletion()->Add();
  next.ActionID = 8;
  next.ItemName = "Archive";
  next.ErrorAction = TCompErrorAction::caStopOnError;
  Page->Load(&data, self, FManager->Preferences());

  Open(0);
  // A data comparison's report step offers two choices, with entry 0 for paData and the stored
  // paDataDetail as the other.
  ASSERT_EQ(Page->cbPrint->count(), 2);
  EXPECT_EQ(Page->cbPrint->currentText(), "Data Compare Details");
  EXPECT_FALSE(Page->cbHideTab->isHidden()) << "a report step offers Hide Tab";
  Page->cbPrint->setCurrentIndex(0);
  Page->CloseDropDown();
  EXPECT_EQ(report.PrintAction, TCompPrintAction::paData);

  Open(1);
  ASSERT_EQ(Page->OpenPanel(), Page->pBulkExport);
  EXPECT_EQ(Page->lTxtTitle->text(), "Bulk Export Details");
  EXPECT_TRUE(Page->cbSideBySide->isChecked());
  EXPECT_TRUE(Page->cbHTML->isChecked());
  EXPECT_EQ(Page->cbExportStyle->currentIndex(), 0) << "a style out of range opens at the first";
  // The three clicks cover insertion at the end, the separator line and a selection. "out-"
  // becomes "out-%P", entry 11 adds nothing, and replacing the selected "out" gives "%Y-%P".
  Page->eExportFolder->setText("out-");
  Page->lbExportRandom->itemClicked(Page->lbExportRandom->item(0));
  Page->eExportFolder->setCursorPosition(0);
  Page->lbExportRandom->itemClicked(Page->lbExportRandom->item(11));
  Page->eExportFolder->setSelection(0, 3);
  Page->lbExportRandom->itemClicked(Page->lbExportRandom->item(6));
  EXPECT_EQ(Page->eExportFolder->text(), "%Y-%P") << "a macro replaces the selection; the line inserts nothing";
  // The style changes from the invalid 9 to 3 only because activated is emitted below; without a
  // pick the stored 9 would be kept.
  Page->cbSideBySide->setChecked(false);
  Page->cbExportStyle->setCurrentIndex(3);
  emit Page->cbExportStyle->activated(3);
  Page->CloseDropDown();
  EXPECT_EQ(bulk.BulkExportMode, 16);
  EXPECT_EQ(bulk.BulkExportStyle, 3);
  EXPECT_EQ(bulk.ItemName, "%Y-%P");

  Open(2);
  ASSERT_EQ(Page->OpenPanel(), Page->pProject);
  EXPECT_EQ(Page->lTxtTitle->text(), "Set Next Project");
  std::vector<std::string> names;
  for (int i = 0; i < Page->cbProject->count(); ++i)
    names.push_back(Page->cbProject->itemText(i).toStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"Reports", "Archive"})) << "every other project, in list order";
  EXPECT_EQ(Page->cbProject->currentText(), "Archive");
  EXPECT_EQ(Page->cbNextError->currentIndex(), int(TCompErrorAction::caStopOnError));
  // With the own project left out, entry 0 is "Reports". On closing it replaces the stored
  // "Archive" and also shows in the Details column.
  Page->cbProject->setCurrentIndex(0);
  Page->CloseDropDown();
  EXPECT_EQ(next.ItemName, "Reports");
  EXPECT_EQ(Cell(2, 1), "Next Project Reports");

  Page->resize(800, 591);
  // The resize reaches the grid through the event loop, so the events are handled before the width
  // is read.
  QApplication::processEvents();
  // The first column takes a quarter of the viewport, cut to a whole pixel: a width of 798 would
  // give 199.
  EXPECT_EQ(Page->VTComplete->columnWidth(0), int(Page->VTComplete->viewport()->width() * 0.25));
}

} // namespace
} // namespace orv::ui
