// The project list maintenance window offscreen over a project folder and the real controller:
// the scan's results, missing projects marked for removal, duplicated IDs repaired without a
// toast, and replacements saved through the controller, a failed save included.

#include "ui/projects/repair_form.h"
#include "ui/widgets/small_controls.h"
#include "ui/dialogs/popup_drop_controls.h"

#include "project/project_test_support.h"

#include "app/control_unit.h"
#include "core/main_thread_queue.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "project/schema_compare_project.h"
#include "model/sql_connection.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtGui/QAction>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// Runs the repair window over real project files, a real list and a real controller. Only the
// question and the toast are replaced, by callbacks that record their texts in the fixture.
class RepairFormTest : public orv::test::TProjectFolderTest {
protected:
  // The base class comes first because it sets up the managers used here. The list gets its file
  // name before Load, and a failed load stops the test before its body runs.
  void SetUp() override {
    TProjectFolderTest::SetUp();
    FFiles = std::make_unique<TProjectFilesManager>(FManager.get(), &FQueue);
    FFiles->NewFilename = FProjects + "SLSS_ProjectList7.xml";
    ASSERT_TRUE(FFiles->Load());
    FControl = std::make_unique<TControlUnit>(FQueue, FCore.get(), FManager.get());
  }
  // Taken down in reverse order of use: the window works with the controller and the list files,
  // so it goes first, and the base class closes its settings last.
  void TearDown() override {
    FRepair.reset();
    FControl.reset();
    TProjectFilesManager::WaitAndFree(FFiles);
    TProjectFolderTest::TearDown();
  }

  // Writes a project file but adds nothing to the list, so tests can make file and list agree or
  // differ. The ID is set as given, duplicates included, and the returned path is the one the
  // project composed.
  std::string SaveProject(const std::string& Name, const std::string& Server, int32_t ProjectID) {
    TSchemaCompareProject p(nullptr, Prefs());
    p.SetProjectName(Name);
    p.SetFilePath(FProjects);
    p.SetSourceType("TSQLConnection");
    p.SourceConnection()->SetServerName(Server);
    p.SourceConnection()->SetDatabase("db");
    p.SetTargetType("TSQLConnection");
    p.TargetConnection()->SetServerName("target");
    p.TargetConnection()->SetDatabase("db");
    p.ProjectID = ProjectID;
    // EXPECT is used because a fatal ASSERT needs a void function. After a failure the test goes
    // on with the path, and the message gives the reason.
    EXPECT_TRUE(p.SaveProject(false)) << p.ProcessError();
    return p.FullFileName();
  }

  // Adds only the list entry and does not look at the file, which is how a missing project is
  // made: give it a path where nothing was saved. Server should match the one written to the
  // project file.
  TProjectListItem* AddEntry(const std::string& Name, const std::string& File, int32_t ID,
                             const std::string& Server = "srv") {
    TProjectListItem* e = FFiles->ProjectList()->Add();
    e->ProjectName = Name;
    e->ProjectFilename = File;
    e->ID = ID;
    e->SetSource(Server + ":db");
    e->SetTarget("target:db");
    e->SetLastSaved(1);
    return e;
  }

  /// Opens the window, scans, and waits for the scan and any saves it started.
  void Scan() {
    // Each scan gets a new window, which replaces the earlier one. Pointers to widgets or rows of
    // the old window are dead after this and must be fetched again, while FAsked and FToasts go on
    // collecting.
    FRepair = std::make_unique<TfRepair>(nullptr, *FControl, FQueue,
                                         TBulkFormServices{[this](const std::string& AText, const std::string&) {
                                                             FAsked.push_back(AText);
                                                             return FAnswer;
                                                           },
                                                           [this](const std::string& AText) {
                                                             FToasts.push_back(AText);
                                                           }});
    FRepair->FormInit(Prefs(), FFiles.get());
    Settle();
  }

  // Card 0 is shown until the scan has its results, so waiting for the thread alone could end too
  // early. The loop gives up after 2000 rounds of up to 5 ms, about 10 seconds, and the last pump
  // delivers what was queued at the very end.
  void Settle() {
    for (int i = 0; i < 2000 && (FRepair->ThreadRunning() || FRepair->Cards->currentIndex() == 0); ++i) {
      FQueue.WaitAndProcess(5);
      QCoreApplication::processEvents();
    }
    FQueue.WaitAndProcess(5);
    // A fatal failure here returns from Settle only. The calling test carries on, though it is
    // already marked as failed.
    ASSERT_FALSE(FRepair->ThreadRunning());
  }

  // Gives only the rows in the current view, in their order. A project that was saved or filtered
  // out has to be looked up in the scanner's full list instead.
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (TScanItem* item : FRepair->Rows()->Items())
      names.push_back(TScanRowsModel::NameText(*item, TScanRowsModel::TKind::kRepair));
    return names;
  }

  TMainThreadQueue FQueue;
  std::unique_ptr<TProjectFilesManager> FFiles;
  std::unique_ptr<TControlUnit> FControl;
  std::unique_ptr<TfRepair> FRepair;
  std::vector<std::string> FAsked, FToasts;
  // The answer the next question gets; it is read at the time of asking, so a test can change it
  // between two attempts.
  bool FAnswer = true;
};

TEST_F(RepairFormTest, AllFoundThenTwoMissingMarkedGreyAndGoneAfterTheSave) {
  Scan();
  auto* empty_text = FRepair->vtList->findChild<TEmptyListText*>();
  ASSERT_NE(nullptr, empty_text);
  EXPECT_EQ("No Projects Found", empty_text->Text().toStdString());
  EXPECT_TRUE(empty_text->IsShowing());
  EXPECT_EQ("No Projects Found", FRepair->vtList->accessibleDescription().toStdString());
  AddEntry("One", SaveProject("One", "srv", 1), 1);
  AddEntry("Two", SaveProject("Two", "srv", 2), 2);
  Scan();
  EXPECT_EQ(1, FRepair->Cards->currentIndex());
  EXPECT_EQ("All projects found", FRepair->lMissing->text().toStdString());
  EXPECT_TRUE(FRepair->bMissing->isHidden());
  EXPECT_TRUE(FRepair->bRemoveMissing->isHidden());
  EXPECT_EQ((std::vector<std::string>{"One", "Two"}), RowNames());
  // The second scan built a new window, so the empty-list text has to be found again; the first
  // pointer belongs to the window that is gone.
  empty_text = FRepair->vtList->findChild<TEmptyListText*>();
  EXPECT_FALSE(empty_text->IsShowing());
  EXPECT_EQ("", FRepair->vtList->accessibleDescription().toStdString());

  AddEntry("Gone A", FProjects + "gone_a.xlp", 3);
  AddEntry("Gone B", FProjects + "gone_b.xlp", 4);
  // The two entries point at files that were never written, so exactly these two of the four
  // listed projects count as missing.
  Scan();
  EXPECT_EQ("2 projects not found", FRepair->lMissing->text().toStdString());
  EXPECT_FALSE(FRepair->bRemoveMissing->isHidden());
  FRepair->aMissingExecute();
  ASSERT_EQ((std::vector<std::string>{"Gone A", "Gone B"}), RowNames());
  const TScanItem& gone = *FRepair->Rows()->Items()[0];
  EXPECT_EQ(0x0000FFu, TScanRowsModel::RowColor(gone, TScanRowsModel::TKind::kRepair));
  EXPECT_EQ(FProjects + "gone_a.xlp is missing", TScanRowsModel::HintText(gone, TScanRowsModel::TKind::kRepair));
  // This step only marks the rows. They stay in the view with another colour, which is why the
  // same item can be examined again, and the entries leave the file with the list's next save.
  FRepair->aRemoveMissingExecute();
  EXPECT_NE(0x0000FFu, TScanRowsModel::RowColor(gone, TScanRowsModel::TKind::kRepair)) << "marked rows turn grey";
  EXPECT_NE(0u, TScanRowsModel::RowColor(gone, TScanRowsModel::TKind::kRepair));
  FRepair.reset();
  ASSERT_TRUE(FFiles->Save(TListProtectType::ptAll));
  // A second manager reads the same file from disk, so the checks see what was written and not the
  // list still held in memory.
  TProjectFilesManager reread(FManager.get(), &FQueue);
  reread.NewFilename = FFiles->NewFilename;
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(nullptr, reread.ProjectList()->FindByName("Gone A"));
  EXPECT_EQ(nullptr, reread.ProjectList()->FindByName("Gone B"));
  EXPECT_NE(nullptr, reread.ProjectList()->FindByName("One"));
}

TEST_F(RepairFormTest, ADuplicatedIDIsRepairedAndSavedWithoutAToast) {
  AddEntry("First", SaveProject("First", "srv", 5), 5);
  const std::string twinFile = SaveProject("Twin", "srv", 5);
  // Both the files and the entries carry ID 5. The first entry has to keep it and the later one
  // gets a new number.
  TProjectListItem* twin = AddEntry("Twin", twinFile, 5);
  // Taken before the scan, because the repair runs as part of it and without any question to the
  // user.
  const TDateTime changedBefore = FFiles->LastChanged();
  const auto written = fs::last_write_time(twinFile);
  Scan();
  EXPECT_NE(5, twin->ID);
  const TScanItem* saved = FRepair->Scanner()->FindItemByProject(nullptr);
  // The item is found through its list entry, since the duplicated ID could not tell the two
  // projects apart.
  for (const auto& item : FRepair->Scanner()->ScanList())
    if (item->FProjectItem == twin)
      saved = item.get();
  ASSERT_NE(nullptr, saved);
  // The new number must reach both the list entry and the project; if only one of them changed,
  // the two would disagree at the next scan.
  EXPECT_EQ(twin->ID, saved->FProject->ProjectID);
  EXPECT_EQ(TScanItem::TSaveState::ssSaved, saved->SaveState) << "its project went through the save";
  EXPECT_GT(fs::last_write_time(twinFile), written);
  EXPECT_EQ(5, FFiles->ProjectList()->FindByName("First")->ID);
  EXPECT_TRUE(FToasts.empty()) << (FToasts.empty() ? "" : FToasts.front());
  EXPECT_GT(FFiles->LastChanged(), changedBefore) << "the list is marked for its next save";
}

TEST_F(RepairFormTest, ReplaceSavesCheckedProjectsAndKeepsTheFailedOnesListed) {
  AddEntry("East", SaveProject("East", "old-east", 1), 1, "old-east");
  const std::string brokenFile = SaveProject("Broken", "old-west", 2);
  AddEntry("Broken", brokenFile, 2, "old-west");
  AddEntry("Other", SaveProject("Other", "keep", 3), 3, "keep");
  Scan();

  EXPECT_NE(qobject_cast<TNewKivoCombo*>(FRepair->cbAuthType), nullptr) << "the program's combo box";
  // Wrong use first.
  for (QAction* type : FRepair->TypeChecks)
    type->setChecked(false);
  FRepair->aApplyExecute();
  // This message appears in the window itself and not as a toast, so the count below sees only the
  // one from Replace.
  EXPECT_EQ("A filter is required to apply", FRepair->TimedMessage());
  for (QAction* type : FRepair->TypeChecks)
    type->setChecked(true);
  FRepair->aReplaceExecute();
  ASSERT_EQ(1u, FToasts.size());
  EXPECT_EQ("At least one item must be checked for Replace", FToasts[0]);
  // The check for ticked rows comes before the question, so the user is never asked to confirm a
  // replacement of nothing.
  EXPECT_TRUE(FAsked.empty());

  FRepair->eSearch->setText("old-");
  FRepair->aApplyExecute();
  // "Other" has the servers "keep" and "target", neither of which contains "old-", so it drops out
  // of the view.
  ASSERT_EQ((std::vector<std::string>{"East", "Broken"}), RowNames());
  FRepair->Rows()->CheckAll(true);
  FRepair->eReplaceServer->setText("new");
  // The broken project's file can no longer be written.
  fs::remove(brokenFile);
  // A folder now has the project's file name, so opening it for writing fails whatever rights the
  // test runs with.
  fs::create_directory(brokenFile);
  FAnswer = false;
  FRepair->aReplaceExecute();
  ASSERT_EQ(1u, FAsked.size());
  EXPECT_EQ("This will automatically update and save checked projects.\r\nContinue?", FAsked[0]);
  // Still the one toast from before: a No starts no save, so there is neither a failure nor an end
  // to report.
  EXPECT_EQ(1u, FToasts.size()) << "No changes nothing";
  FAnswer = true;
  FRepair->aReplaceExecute();
  Settle();
  ASSERT_EQ(2u, FToasts.size());
  EXPECT_NE(std::string::npos, FToasts[1].find("Broken: ")) << FToasts[1];
  // One failed save is enough to withhold the message of success, even though East was saved.
  EXPECT_EQ(std::string::npos, FToasts[1].find("Finished updating checked projects")) << FToasts[1];
  EXPECT_EQ((std::vector<std::string>{"Broken"}), RowNames()) << "the saved project leaves, the failed one stays";
  TScanItem* east = nullptr;
  // East has left the view, so it is looked up in the scanner's list, which still holds it with
  // its save state.
  for (const auto& item : FRepair->Scanner()->ScanList())
    if (item->FProjectItem && item->FProjectItem->ProjectName == "East")
      east = item.get();
  ASSERT_NE(nullptr, east);
  EXPECT_EQ(TScanItem::TSaveState::ssSaved, east->SaveState);
  TSchemaCompareProject reread(nullptr, Prefs());
  reread.SetFullFileName(east->FProject->FullFileName());
  ASSERT_TRUE(reread.LoadProject()) << reread.ProcessError();
  // Position 0 means the name starts with "new". That holds whether only the found "old-" or the
  // whole name was replaced, so the check does not fix which.
  EXPECT_EQ(0u, reread.SourceConnection()->ServerName().rfind("new", 0)) << reread.SourceConnection()->ServerName();

}

// The window goes while the replacements it started are still being saved: it never waits for
// them, they still write every project, and their reports reach nothing of the window.
TEST_F(RepairFormTest, TheWindowClosedWhileItsSavesRunLeavesThemToFinish) {
  std::vector<std::string> files;
  // The IDs run from 1 to 4 without repeats, so the scan has nothing to repair and the only saves
  // are those Replace starts.
  for (int i = 1; i <= 4; ++i)
    files.push_back(SaveProject("P" + std::to_string(i), "old-" + std::to_string(i), i));
  for (int i = 1; i <= 4; ++i)
    AddEntry("P" + std::to_string(i), files[size_t(i - 1)], i, "old-" + std::to_string(i));
  Scan();
  FRepair->eSearch->setText("old-");
  FRepair->aApplyExecute();
  ASSERT_EQ(4u, RowNames().size());
  FRepair->Rows()->CheckAll(true);
  FRepair->eReplaceServer->setText("new");
  FRepair->aReplaceExecute();
  // Settle is left out on purpose. The queue is not pumped between starting the saves and this
  // check, and pumping it could let them finish before the window closes.
  ASSERT_TRUE(FRepair->ThreadRunning()) << "the saves run";
  FRepair->HideAndWait();
  EXPECT_TRUE(FRepair->isHidden());
  FRepair.reset();
  // With the window gone, only the controller can say when the saves are done. The loop allows
  // 4000 rounds of up to 5 ms, about 20 seconds.
  for (int i = 0; i < 4000 && FControl->RunningCount() > 0; ++i)
    FQueue.WaitAndProcess(5);
  ASSERT_EQ(0, FControl->RunningCount());
  EXPECT_TRUE(FToasts.empty()) << "no report reached the closed window: " << (FToasts.empty() ? "" : FToasts[0]);
  // Each file is read again from disk, since a save dropped along with the window would leave its
  // old server name there.
  for (const std::string& file : files) {
    TSchemaCompareProject reread(nullptr, Prefs());
    reread.SetFullFileName(file);
    ASSERT_TRUE(reread.LoadProject()) << reread.ProcessError();
    EXPECT_EQ(0u, reread.SourceConnection()->ServerName().rfind("new", 0)) << file;
  }
}

// An authentication type alone reaches only the SQL Server projects among those checked: the
// MySQL project matched by the same search is neither changed nor saved and stays listed, and
// the end of the saves is told.
TEST_F(RepairFormTest, AnAuthenticationAloneChangesOnlyTheSqlServerProjects) {
  const std::string sqlFile = SaveProject("Ess", "old-s", 1);
  // Built by hand because SaveProject makes SQL Server projects only.
  TSchemaCompareProject mysql(nullptr, Prefs());
  mysql.SetProjectName("Emm");
  mysql.SetFilePath(FProjects);
  mysql.SetSourceType("TMySQLConnection");
  mysql.SourceConnection()->SetServerName("old-m");
  mysql.SourceConnection()->SetDatabase("db");
  mysql.SetTargetType("TMySQLConnection");
  mysql.TargetConnection()->SetServerName("target");
  mysql.TargetConnection()->SetDatabase("db");
  mysql.ProjectID = 2;
  ASSERT_TRUE(mysql.SaveProject(false)) << mysql.ProcessError();
  AddEntry("Ess", sqlFile, 1, "old-s");
  TProjectListItem* emm = AddEntry("Emm", mysql.FullFileName(), 2, "old-m");
  // AddEntry does not set a connection type, so the entry is given the one its file has.
  emm->SourceType = TConnectType::ctMySQL;
  emm->TargetType = TConnectType::ctMySQL;
  const auto mysqlWritten = fs::last_write_time(mysql.FullFileName());
  Scan();

  FRepair->eSearch->setText("old-");
  FRepair->aApplyExecute();
  ASSERT_EQ((std::vector<std::string>{"Ess", "Emm"}), RowNames());
  FRepair->Rows()->CheckAll(true);
  // The text is checked before the index is used, so a changed order of choices fails here instead
  // of storing another authentication unnoticed.
  ASSERT_EQ("Active Directory Integrated Authentication", FRepair->cbAuthType->itemText(3).toStdString());
  FRepair->cbAuthType->setCurrentIndex(3);
  FRepair->aReplaceExecute();
  Settle();
  ASSERT_EQ(1u, FToasts.size());
  EXPECT_EQ("Finished updating checked projects", FToasts[0]);
  EXPECT_EQ((std::vector<std::string>{"Emm"}), RowNames()) << "the saved project leaves the view";

  TSchemaCompareProject reread(nullptr, Prefs());
  reread.SetFullFileName(sqlFile);
  ASSERT_TRUE(reread.LoadProject()) << reread.ProcessError();
  const auto* sql = dynamic_cast<const TSQLConnection*>(reread.SourceConnection());
  ASSERT_NE(nullptr, sql);
  // The first entry is "No Change", which has no stored value, so the stored number is one less
  // than the index: 3 becomes 2.
  EXPECT_EQ(2, sql->AuthType()) << "the third choice after No Change";
  EXPECT_EQ("old-s", sql->ServerName()) << "nothing but the authentication changes";
  // An unchanged write time shows that the file was not touched at all, not even rewritten with
  // the same content.
  EXPECT_EQ(mysqlWritten, fs::last_write_time(mysql.FullFileName())) << "the MySQL project is not saved";
}

// Replacement texts with no search applied match no side: nothing changes and nothing is saved,
// and no end of saves is told.
TEST_F(RepairFormTest, AReplaceWithoutASearchChangesNothing) {
  const std::string file = SaveProject("Solo", "old-s", 1);
  AddEntry("Solo", file, 1, "old-s");
  const auto written = fs::last_write_time(file);
  Scan();
  FRepair->Rows()->CheckAll(true);
  FRepair->eReplaceServer->setText("new");
  FRepair->aReplaceExecute();
  Settle();
  // The question depends only on a row being ticked. That no side matches comes out after the Yes,
  // so the user is asked although nothing follows.
  EXPECT_EQ(1u, FAsked.size()) << "the user is asked first";
  EXPECT_TRUE(FToasts.empty()) << (FToasts.empty() ? "" : FToasts[0]);
  EXPECT_EQ(written, fs::last_write_time(file));
  EXPECT_EQ((std::vector<std::string>{"Solo"}), RowNames());
}

// More shows the authentication, user and password rows and reads Less; Clear empties every
// replacement and sets the authentication back to No Change.
TEST_F(RepairFormTest, MoreShowsEveryReplacementAndClearEmptiesThem) {
  Scan();
  FRepair->resize(591, 822);
  // isVisible() is false for the children of a window that is not shown, so this test shows it;
  // the tests that leave it hidden ask isHidden() instead.
  FRepair->show();
  QCoreApplication::processEvents();
  EXPECT_EQ("More", FRepair->bMore->text().toStdString());
  EXPECT_TRUE(FRepair->eReplaceServer->isVisible());
  EXPECT_TRUE(FRepair->eReplaceDatabase->isVisible());
  EXPECT_FALSE(FRepair->eReplaceUser->isVisible()) << "collapsed: server and database only";
  EXPECT_FALSE(FRepair->cbAuthType->isVisible());
  // Measured after the events are processed, when the layout has settled, so it serves as the base
  // for the comparison with the expanded box.
  const int collapsed = FRepair->gbReplace->height();
  FRepair->bMore->click();
  QCoreApplication::processEvents();
  EXPECT_EQ("Less", FRepair->bMore->text().toStdString());
  EXPECT_TRUE(FRepair->eReplaceUser->isVisible());
  EXPECT_TRUE(FRepair->eReplacePassword->isVisible());
  EXPECT_TRUE(FRepair->cbAuthType->isVisible());
  EXPECT_GT(FRepair->gbReplace->height(), collapsed);
  EXPECT_EQ(QLineEdit::Password, FRepair->eReplacePassword->echoMode());

  // All four edits and the choice are filled first, so a Clear that forgot one of them would leave
  // a value behind.
  for (QLineEdit* edit : {FRepair->eReplaceServer, FRepair->eReplaceDatabase, FRepair->eReplaceUser,
                          FRepair->eReplacePassword})
    edit->setText("x");
  FRepair->cbAuthType->setCurrentIndex(2);
  FRepair->bClear->click();
  for (QLineEdit* edit : {FRepair->eReplaceServer, FRepair->eReplaceDatabase, FRepair->eReplaceUser,
                          FRepair->eReplacePassword})
    EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
  EXPECT_EQ("No Change", FRepair->cbAuthType->currentText().toStdString());
  FRepair->bMore->click();
  QCoreApplication::processEvents();
  EXPECT_EQ("More", FRepair->bMore->text().toStdString());
  EXPECT_FALSE(FRepair->eReplaceUser->isVisible());
}

} // namespace
} // namespace orv::ui
