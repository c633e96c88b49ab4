// The new database dialog with its commands recorded: the create information of each card,
// the name check, the script card, and how the run's reports decide whether it closes.

#include "model/mysql_connection.h"
#include "model/sql_connection.h"
#include "ui/dialogs/dialog_services.h"
#include "ui/dialogs/std_dlg_types.h"
#include "ui/projects/new_database_form.h"
#include "ui/theme/color_list.h"
#include "ui/theme/color_targets.h"
#include "ui/widgets/syn_edit.h"

#include "project_views_fixture.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>

namespace orv::ui {
namespace {

/// Records the script runs; the test then plays their reports.
class TRecordingInteract : public TInteractService {
public:
  // Query and database are copied out of the connection at the moment of the call, so a change the
  // dialog makes to the connection later does not alter what was recorded. The unnamed string
  // argument is ignored, and nothing is reported until the test calls Play.
  void Interact(int ID, const TBaseConnection& Connection, const std::string&,
                TInteractCallback Callback) override {
    Runs.push_back({ID, Connection.ObjectQuery, Connection.Database(), std::move(Callback), false});
  }
  // Differs from Interact only in the final flag. The connection's database is still recorded
  // here, so a test can check what it was set to for a server-only run.
  void InteractToServer(int ID, const TBaseConnection& Connection, TInteractCallback Callback) override {
    Runs.push_back({ID, Connection.ObjectQuery, Connection.Database(), std::move(Callback), true});
  }
  // Filled by position in both Interact methods, so the order of the members must match the braces
  // there.
  struct TRun {
    int ID;
    std::string Query, Database;
    TInteractCallback Callback;
    /// Run on the server alone: checked without a database.
    bool ServerOnly;
  };
  // Sends one report to the newest run. A run must have been recorded first, because back() on an
  // empty vector is undefined. The callback's cancel answer is dropped, so a test cannot see it
  // through this helper.
  void Play(TDataStatus Status, std::vector<std::string> Row, std::optional<std::string> Msg = {}) {
    TInteractReport report;
    report.Status = Status;
    // An empty Row leaves report.Row null instead of pointing to a row without cells. The dialog
    // has to cope with that null, as when a run reports an error through Msg alone.
    if (!Row.empty()) {
      report.Row = std::make_unique<TRowData>();
      report.Row->ColData = std::move(Row);
    }
    report.Msg = std::move(Msg);
    bool cancel = false;
    Runs.back().Callback(Runs.back().ID, report, cancel);
  }
  // The closing report of a run, with neither row nor message. The dialog has to decide from the
  // reports before it whether the run succeeded.
  void End() { Play(TDataStatus::dsDone, {}); }
  std::vector<TRun> Runs;
};

// The connections and the recorder are fixture members because the dialogs hold raw pointers to
// them. A dialog kept in a local unique_ptr is destroyed before the fixture, so those pointers
// outlive their use.
class NewDatabaseFormTest : public test::ProjectViewsTest {
protected:
  // Without real commands each request lands in FFake->Calls and stays pending until a test
  // answers it.
  void SetUp() override { StartViews(/*RealCommands=*/false); }
  // Sets the recorder and the connection before Load. The connection decides which card is shown:
  // Card1 for FSql, Card2 for FMy. No defaults are requested here, so a test that needs them feeds
  // LoadDefaults or starts the request itself.
  std::unique_ptr<TfNewDatabase> Open(TBaseConnection& Connection) {
    auto dialog = std::make_unique<TfNewDatabase>(*FTabs, FHost.get());
    dialog->Interact = &FInteract;
    dialog->SetDSConnect(&Connection);
    dialog->Load();
    dialog->show();
    return dialog;
  }
  /// Delivers the newest recorded command's result.
  void Answer(TStatusResult Status, const std::string& Text) {
    // Needs at least one recorded call: with none, the unsigned size() - 1 would wrap to a huge
    // index.
    FFake->Deliver(FFake->Calls.size() - 1, Status, nullptr, TCommandData(Text));
  }
  TSQLConnection FSql;
  TMySQLConnection FMy;
  TRecordingInteract FInteract;
};

// Covers the packing order, which is name, then two fields that differ by card, then collation. On
// the SQL Server card the middle fields are data path and log path; on the MySQL card the second
// stays NONE and the third is the character set.
TEST_F(NewDatabaseFormTest, EachCardPacksItsCreateInformation) {
  struct TCase {
    const char* Name;
    const char* Path;
    const char* Log;
    const char* Collation;
    const char* Expected;
  };
  // The three rows pin the packing rules. Empty paths and "System Default" become NONE, " Sales "
  // loses its outer blanks, and a value with a comma or a blank is quoted, so "Sales, EU" stays
  // one field while D:\Data goes in bare.
  const TCase cases[] = {
      {"Sales", "", "", "System Default", "Sales,NONE,NONE,NONE"},
      {" Sales ", "D:\\Data", "L:\\Log", "Latin1_General_CI_AS",
       "Sales,D:\\Data,L:\\Log,Latin1_General_CI_AS"},
      {"Sales, EU", "D:\\My Data", "", "System Default", "\"Sales, EU\",\"D:\\My Data\",NONE,NONE"},
  };
  auto dialog = Open(FSql);
  EXPECT_EQ(dialog->Cards->currentWidget(), dialog->Card1);
  EXPECT_EQ(NewDatabaseCollations().size(), 105u);
  // One dialog serves all the cases, so each case sets all four inputs; otherwise a path from the
  // row before would leak into the next result.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expected);
    dialog->eDatabase->setText(c.Name);
    dialog->ePath->setText(c.Path);
    dialog->eLog->setText(c.Log);
    dialog->cbCollation->setCurrentText(c.Collation);
    EXPECT_EQ(dialog->BuildCreateInfo(), c.Expected);
  }

  auto my = Open(FMy);
  EXPECT_EQ(my->Cards->currentWidget(), my->Card2);
  // For MySQL a carriage return parts the character sets from the collations, and semicolons part
  // the entries. Two sets arrive here, and with the leading "System Default" the box holds three.
  my->LoadDefaults("utf8mb4 - UTF-8 Unicode;latin1 - cp1252 West European\rutf8mb4_bin - x;latin1_swedish_ci");
  EXPECT_EQ(my->cbMyCharset->count(), 3);
  EXPECT_EQ(my->cbMyCharset->itemText(0), "System Default");
  EXPECT_EQ(my->cbMyCharset->currentIndex(), -1) << "nothing chosen after the defaults";
  my->eMyDatabase->setText("name");
  // An index of -1 packs as NONE, the same as an explicit default would.
  EXPECT_EQ(my->BuildCreateInfo(), "name,NONE,NONE,NONE");
  // Entry 1 reads "utf8mb4 - UTF-8 Unicode", but only the part before " - " goes into the create
  // information.
  my->cbMyCharset->setCurrentIndex(1);
  EXPECT_EQ(my->BuildCreateInfo(), "name,NONE,utf8mb4,NONE");
  // The dialog does not check that the collation fits the character set: utf8mb4 and
  // latin1_swedish_ci are packed together as picked.
  my->cbMyCollation->setCurrentIndex(2);
  EXPECT_EQ(my->BuildCreateInfo(), "name,NONE,utf8mb4,latin1_swedish_ci");
}

// NONE is refused as a name because the create information uses the same word for a field that is
// not set.
TEST_F(NewDatabaseFormTest, ANameThatIsEmptyOrNoneStartsNothing) {
  auto dialog = Open(FSql);
  EXPECT_FALSE(dialog->bCreate->isEnabled());
  for (const char* name : {"   ", "NONE"}) {
    SCOPED_TRACE(name);
    dialog->eDatabase->setText(name);
    // Called directly, not through the button, so the test reaches the name check inside the
    // request itself and does not rest on the button being disabled.
    dialog->RequestScript(/*AsPreview=*/false);
    EXPECT_TRUE(FFake->Calls.empty());
    EXPECT_FALSE(dialog->HaveRun);
    // qobject_cast gives null when the widget is not a label, so the assertion after it covers
    // both a missing and an unexpected widget before the text is read.
    auto* label = qobject_cast<QLabel*>(Dlg().TimerLabel());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Please enter a Database Name");
  }
  dialog->eDatabase->setText("Sales");
  EXPECT_TRUE(dialog->bCreate->isEnabled());
  EXPECT_TRUE(dialog->bPreview->isEnabled());
}

TEST_F(NewDatabaseFormTest, AnEditedPreviewRunsAsEditedAtServerLevelAndClosesOnlyWhenEveryStatementRan) {
  // A current database is set on purpose: the run recorded further down must carry an empty one
  // instead of "master".
  FSql.SetDatabase("master");
  auto dialog = Open(FSql);
  dialog->eDatabase->setText("Sales");
  dialog->RequestScript(/*AsPreview=*/true);
  ASSERT_EQ(FFake->Calls.size(), 1u);
  EXPECT_EQ(FFake->Calls[0].Action, TCUAction::taMakeDatabase);
  EXPECT_EQ(FSql.CreateInfo, "Sales,NONE,NONE,NONE");
  // The first request is still unanswered. A second one must not be sent, so the call count stays
  // at 1.
  dialog->RequestScript(true);
  EXPECT_EQ(FFake->Calls.size(), 1u) << "one request per showing";

  // A successful answer to a preview switches to the script card and stops there. Create stays on
  // to run the text, while Preview goes off because the script is already shown.
  Answer(TStatusResult::srCmdSuccess, "CREATE DATABASE [Sales]\r\nGO\r\n");
  EXPECT_EQ(dialog->Cards->currentWidget(), dialog->Card3);
  EXPECT_TRUE(dialog->bCreate->isEnabled());
  EXPECT_FALSE(dialog->bPreview->isEnabled());

  // The edit names another database than the name field does. The run must take its text from the
  // editor, not from the answer received or the packed name.
  dialog->DataSQL->SetText("CREATE DATABASE [Sales2]\r\nGO\r\nALTER DATABASE [Sales2] SET x\r\nGO\r\n");
  dialog->bCreate->click();
  ASSERT_EQ(FInteract.Runs.size(), 1u);
  // The first 24 characters are exactly the edited opening statement, so the check does not depend
  // on how the rest is laid out.
  EXPECT_EQ(FInteract.Runs[0].Query.substr(0, 24), "CREATE DATABASE [Sales2]");
  EXPECT_EQ(FInteract.Runs[0].Database, "");
  EXPECT_TRUE(FInteract.Runs[0].ServerOnly) << "the database does not exist yet: a server-only run";
  EXPECT_FALSE(dialog->bCreate->isEnabled());

  // The first statement ran, the second failed: the dialog stays on the script.
  FInteract.Play(TDataStatus::dsExecute, {"1"});
  // A modal result of 0 means the dialog is still open. One executed statement is not enough to
  // close it, since more reports may follow.
  EXPECT_EQ(ModalResult(dialog.get()), 0);
  // Here the error text arrives as the first cell of the row, not in Msg.
  FInteract.Play(TDataStatus::dsError, {"Incorrect syntax near 'x'"});
  EXPECT_EQ(LastToast(), "Incorrect syntax near 'x'");
  // The run ends normally after the error, yet the failure seen earlier keeps the dialog open and
  // Create comes back on for another try.
  FInteract.End();
  EXPECT_EQ(ModalResult(dialog.get()), 0);
  EXPECT_TRUE(dialog->bCreate->isEnabled());
  EXPECT_EQ(dialog->Cards->currentWidget(), dialog->Card3);

  // Again, with the statement mended.
  dialog->DataSQL->SetText("CREATE DATABASE [Sales2]\r\nGO\r\n");
  // Starts a second run, and Play now addresses that one. The error of the first run must have
  // been forgotten, or the result could not become mrOk.
  dialog->bCreate->click();
  FInteract.Play(TDataStatus::dsExecute, {"1"});
  FInteract.End();
  EXPECT_EQ(ModalResult(dialog.get()), mrOk);
}

// Covers failures that carry no row: one with a message only, one with nothing at all.
TEST_F(NewDatabaseFormTest, ARunThatNeverStartedSaysWhyAndStaysOpen) {
  auto dialog = Open(FSql);
  dialog->eDatabase->setText("Sales");
  // With AsPreview false the answer itself starts the run, without a click on Create.
  dialog->RequestScript(/*AsPreview=*/false);
  Answer(TStatusResult::srCmdSuccess, "CREATE DATABASE [Sales]\r\nGO\r\n");
  ASSERT_EQ(FInteract.Runs.size(), 1u) << "a direct create runs at once";
  FInteract.Play(TDataStatus::dsError, {}, std::string("The target could not be connected"));
  FInteract.End();
  EXPECT_EQ(ModalResult(dialog.get()), 0);
  EXPECT_EQ(LastToast(), "The target could not be connected");
  EXPECT_TRUE(dialog->bCreate->isEnabled());

  // A report with no row and no message still says something.
  dialog->bCreate->click();
  // A stop without a closing dsDone report is enough to count as a failure, and the fixed text
  // stands in for the missing message.
  FInteract.Play(TDataStatus::dsStopped, {});
  EXPECT_EQ(ModalResult(dialog.get()), 0);
  EXPECT_EQ(LastToast(), "Failed to create database");
}

// The failed answer still moves to the script card, where the editor shows the failure in place of
// a script. Both buttons are off, as there is nothing to run.
TEST_F(NewDatabaseFormTest, AFailedScriptLeavesBothButtonsOffAndTheDefaultsFillOrCancel) {
  auto dialog = Open(FSql);
  dialog->eDatabase->setText("Sales");
  dialog->RequestScript(/*AsPreview=*/true);
  Answer(TStatusResult::srCmdFail, "no writer");
  EXPECT_EQ(dialog->DataSQL->Text().substr(0, 37), "Create script could not be generated");
  EXPECT_FALSE(dialog->bCreate->isEnabled());
  EXPECT_FALSE(dialog->bPreview->isEnabled());
  EXPECT_EQ(dialog->Cards->currentWidget(), dialog->Card3);

  auto fresh = Open(FSql);
  // For SQL Server the same method reads two folders parted by a carriage return, first data, then
  // log.
  fresh->LoadDefaults("C:\\SQL\\Data\rC:\\SQL\\Log");
  EXPECT_EQ(fresh->ePath->text(), "C:\\SQL\\Data");
  EXPECT_EQ(fresh->eLog->text(), "C:\\SQL\\Log");
  // This one word in place of the folders closes the dialog with mrCancel and says why in the
  // toast.
  fresh->LoadDefaults("AZURE");
  EXPECT_EQ(ModalResult(fresh.get()), mrCancel);
  EXPECT_EQ(LastToast(), "Cannot create a new Database on the Azure Platform");
}

// Cancel is treated differently for two pending requests: it is refused while the defaults are
// fetched, but accepted while a script is pending, and that request is then dropped.
TEST_F(NewDatabaseFormTest, TheDialogStaysWhileTheDefaultsAreComingAndForgetsItsOwnRequests) {
  // The defaults request belongs to this separate owner, not to the dialog, as when a frame opens
  // the dialog.
  test::TVisibleOwner frame;
  auto dialog = Open(FSql);
  // Open does not raise this flag. It has to be set by hand for the dialog to know that the
  // request below is on its way.
  dialog->FIsGettingDefaults = true;
  // The lambda captures the local dialog by reference, which holds because the answer is delivered
  // while this test is still running.
  FTabs->RunCmdAction(&frame, TCUAction::taServerDefaults, &FSql,
                      [&](int Tab, TCUAction Action, TConnectSide Side, TCommandData& Data,
                          const TBaseProject* Project, TStatusResult Status, bool& DoCancel) {
                        dialog->DoManageDatabase(Tab, Action, Side, Data, Project, Status, DoCancel);
                      });
  dialog->bCancel->click();
  EXPECT_EQ(ModalResult(dialog.get()), 0) << "refused while the defaults are fetched";
  // A failed answer ends the wait too: the note goes, and Cancel works again further down.
  Answer(TStatusResult::srCmdFail, "");
  EXPECT_EQ(LastToast(), "Could not discover server defaults for new database");
  EXPECT_FALSE(dialog->lWait->isVisible());

  dialog->eDatabase->setText("Sales");
  dialog->RequestScript(/*AsPreview=*/true);
  dialog->bCancel->click();
  EXPECT_EQ(ModalResult(dialog.get()), mrCancel);
  EXPECT_EQ(FTabs->RunCmdCount(), 0u) << "its pending script request is dropped";
}

// The SQL Server card waits for the server's defaults with its note, offers the 105 collations
// with "System Default" first, and an emptied script is refused rather than run.
TEST_F(NewDatabaseFormTest, TheWaitNoteTheCollationsAndAnEmptiedScript) {
  auto dialog = Open(FSql);
  EXPECT_TRUE(dialog->lWait->isVisible());
  EXPECT_EQ(dialog->lWait->text(), "Waiting for server to provide default values..");
  // The count includes "System Default", so the last entry sits at index 104.
  ASSERT_EQ(dialog->cbCollation->count(), 105);
  EXPECT_EQ(dialog->cbCollation->itemText(0), "System Default");
  EXPECT_EQ(dialog->cbCollation->itemText(104), "SQL_EBCDIC297_CP1_CS_AS");
  EXPECT_EQ(dialog->cbCollation->currentIndex(), 0);

  dialog->eDatabase->setText("Sales");
  dialog->RequestScript(/*AsPreview=*/true);
  Answer(TStatusResult::srCmdSuccess, "CREATE DATABASE [Sales]\r\nGO\r\n");
  EXPECT_FALSE(dialog->lWait->isVisible()) << "every answer hides the note";
  dialog->DataSQL->SetText("");
  // Create is still clickable with an empty editor. The check comes at the click, and no run is
  // recorded.
  dialog->bCreate->click();
  EXPECT_EQ(LastToast(), "Create Script is invalid");
  EXPECT_TRUE(FInteract.Runs.empty());
}

// The shown dialog: the name edit of its card has the focus, the script editor starts with its
// waiting text in the colour layout's "Editor" colours, and Ctrl+/ comments the line the caret
// is on.
TEST_F(NewDatabaseFormTest, TheShownDialogFocusesTheNameAndItsScriptEditorTakesTheEditorColours) {
  // The colour list is shared by the whole process. It is set before the dialog is built and reset
  // to null at the end, so later tests do not see it.
  SetColorList(MakeStartColorList(FProjects));
  auto dialog = Open(FMy);
  // Showing a widget and giving it the focus finish through queued events, so they are handled
  // before anything is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->focusWidget(), dialog->eMyDatabase) << "the MySQL card's name";
  EXPECT_EQ(dialog->DataSQL->Text(), "Waiting for script...");
  const TEditorColors& colors = dialog->DataSQL->EditorColors();
  ASSERT_TRUE(colors.Color.has_value());
  EXPECT_EQ(*colors.Color, ColorList()->BGColor("Editor", "Normal"));
  ASSERT_TRUE(colors.FontColor.has_value());
  EXPECT_EQ(*colors.FontColor, ColorList()->FGColor("Editor", "Normal"));

  dialog->DataSQL->SetText("CREATE DATABASE `x`;");
  dialog->DataSQL->setFocus();
  QTest::keyClick(dialog->DataSQL, Qt::Key_Slash, Qt::ControlModifier);
  // rfind with position 0 can match only at the start, so a result of 0 means that the text begins
  // with the comment mark.
  EXPECT_EQ(dialog->DataSQL->Text().rfind("--", 0), 0u) << dialog->DataSQL->Text();
  SetColorList(nullptr);
}

} // namespace
} // namespace orv::ui
