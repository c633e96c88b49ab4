// The bulk project loader offscreen over a copy of the finder fixture tree: the blank and
// empty searches, the checked-count label, the existing-name filter and the import with its
// confirmation and toasts.

#include "ui/projects/bulk_manager_form.h"

#include "project/project_test_support.h"

#include "core/main_thread_queue.h"
#include "project/base_project.h"
#include "project/project_files_manager.h"
#include "project/project_list.h"
#include "support/fixtures.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QGroupBox>
#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace orv::ui {
namespace {

// Runs the real form against a real files manager and project list under the fixture's own
// folders. Only the confirmation and the toast are replaced, by lambdas that record their text.
// The search runs on a thread and hands its results over through FQueue, so a test sees them only
// after pumping that queue.
class BulkManagerFormTest : public orv::test::TProjectFolderTest {
protected:
  void SetUp() override {
    TProjectFolderTest::SetUp();
    FFiles = std::make_unique<TProjectFilesManager>(FManager.get(), &FQueue);
    FFiles->NewFilename = FProjects + "SLSS_ProjectList7.xml";
    ASSERT_TRUE(FFiles->Load());
    // A recursive copy gives each test its own tree below the test home, away from the shared
    // fixture.
    FTree = FHome.Root() / "tree";
    fs::copy(orv::test::FixturePath("project/finder"), FTree, fs::copy_options::recursive);
    // The lambdas read the fixture's members at the time of the call, so a test can change FAnswer
    // between two imports.
    FBulk = std::make_unique<TfBulkManager>(nullptr, FQueue,
                                            TBulkFormServices{[this](const std::string& AText, const std::string&) {
                                                                FAsked.push_back(AText);
                                                                return FAnswer;
                                                              },
                                                              [this](const std::string& AText) {
                                                                FToasts.push_back(AText);
                                                              }});
    FBulk->OnImported = [this] { ++FRefreshes; };
  }
  void TearDown() override {
    // The form goes first because FormInit gave it a raw pointer to the files manager. The base's
    // TearDown comes last because the files manager was built on the base's FManager.
    FBulk.reset();
    TProjectFilesManager::WaitAndFree(FFiles);
    TProjectFolderTest::TearDown();
  }

  // Runs one search to its end on the test's thread, pumping both the form's queue and Qt's events
  // while the worker lives. Running out of the 4000 rounds is not reported here; it shows in what
  // the caller checks next.
  void Search(const std::string& AFolder) {
    FBulk->eFind->setText(QString::fromStdString(AFolder));
    FBulk->aApplyExecute();
    for (int i = 0; i < 4000 && FBulk->ThreadRunning(); ++i) {
      FQueue.WaitAndProcess(5);
      QCoreApplication::processEvents();
    }
    // One more round delivers whatever the worker queued between the last pump and its end.
    FQueue.WaitAndProcess(5);
    QCoreApplication::processEvents();
  }

  // Sorted, so that expectations do not depend on the order of the rows; duplicate names stay in
  // the list.
  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (TScanItem* item : FBulk->Rows()->Items())
      names.push_back(TScanRowsModel::NameText(*item, TScanRowsModel::TKind::kBulk));
    std::sort(names.begin(), names.end());
    return names;
  }

  // The first row with that name in the current order, so of the two "Sales compare" rows it finds
  // just one. It gives -1 for no match, and callers use the result as an index, so the name has to
  // be known to be there.
  int RowOf(const std::string& AName) const {
    const auto& items = FBulk->Rows()->Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (TScanRowsModel::NameText(*items[i], TScanRowsModel::TKind::kBulk) == AName)
        return int(i);
    return -1;
  }

  // Declared before the form that is given it, so that it is destroyed after the form.
  TMainThreadQueue FQueue;
  std::unique_ptr<TProjectFilesManager> FFiles;
  std::unique_ptr<TfBulkManager> FBulk;
  fs::path FTree;
  // Both lists grow through a whole test and are not cleared, so a test tells a new question or
  // toast by the size.
  std::vector<std::string> FAsked, FToasts;
  bool FAnswer = true;
  int FRefreshes = 0;
};

/// A press and release where the user would make them: on the topmost control under the
/// point of AWidget.
void UserClick(QWidget* AWidget, QPoint AAt) {
  // QTest sends a click straight to the widget it is given. Clicking the header itself would
  // therefore bypass the check box lying over it, so the topmost child is looked up through the
  // window first.
  QWidget* window = AWidget->window();
  const QPoint in_window = AWidget->mapTo(window, AAt);
  QWidget* target = window->childAt(in_window);
  // childAt gives null where no visible child lies under the point, so the form has to be shown
  // before this is used.
  ASSERT_NE(nullptr, target);
  QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, in_window));
  QCoreApplication::processEvents();
}

TEST_F(BulkManagerFormTest, TheHeaderBoxTogglesEveryRowAndTheRestOfTheHeaderSorts) {
  FBulk->FormInit(Prefs(), FFiles.get());
  Search(FTree.string());
  ASSERT_EQ(1, FBulk->Cards->currentIndex());
  // The form is shown at a fixed size because isVisible and childAt depend on a window that is
  // shown and laid out.
  FBulk->resize(700, 500);
  FBulk->show();
  QCoreApplication::processEvents();
  QHeaderView* header = FBulk->vtList->header();
  const int sorted_before = header->sortIndicatorSection();
  ASSERT_TRUE(FBulk->HeaderCheck->isVisible());
  // The box stands inside the "Type" section, clear of its caption.
  const QRect box(FBulk->HeaderCheck->mapTo(header, QPoint(0, 0)), FBulk->HeaderCheck->size());
  EXPECT_LE(box.right(), header->sectionViewportPosition(0) + header->sectionSize(0));

  UserClick(header, box.center());
  EXPECT_EQ("3 Projects checked", FBulk->lSelected->text().toStdString()) << "a click on the box checks every row";
  EXPECT_EQ(sorted_before, header->sortIndicatorSection()) << "and does not sort";
  UserClick(header, box.center());
  EXPECT_EQ("None checked", FBulk->lSelected->text().toStdString());

  // Elsewhere on the header a click sorts, by the "Type" column too.
  UserClick(header, QPoint(header->sectionViewportPosition(1) + 20, header->height() / 2));
  EXPECT_EQ(1, header->sortIndicatorSection());
  // Six pixels inside the right edge of the first section, which is still that section but away
  // from the box at its left.
  UserClick(header, QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) - 6, header->height() / 2));
  EXPECT_EQ(0, header->sortIndicatorSection());
  EXPECT_EQ("None checked", FBulk->lSelected->text().toStdString());

  // A column widened or moved keeps the box in the first section.
  auto box_left = [&] { return FBulk->HeaderCheck->mapTo(header, QPoint(0, 0)).x(); };
  // Section 0 is swapped with its neighbour. sectionViewportPosition takes the logical index, so
  // it still gives the place of the "Type" column, and the box must lie 4 pixels inside it.
  header->resizeSection(0, 120);
  header->moveSection(header->visualIndex(0), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(header->sectionViewportPosition(0) + 4, box_left()) << "moved with its section";
  header->moveSection(1, 0);
  // A column of 900 is wider than the 700 of the form, which gives the scroll bar a range to move
  // in.
  FBulk->vtList->setColumnWidth(2, 900);
  FBulk->vtList->horizontalScrollBar()->setValue(50);
  QCoreApplication::processEvents();
  EXPECT_EQ(header->sectionViewportPosition(0) + 4, box_left()) << "scrolled with its section";
}

TEST_F(BulkManagerFormTest, BlankAndEmptySearchesStayOnTheSearchPage) {
  FBulk->FormInit(Prefs(), FFiles.get());
  Search("   ");
  EXPECT_EQ("A blank path is not allowed", FBulk->TimedMessage());
  // The folder exists but holds nothing, so the message is about missing projects and not about a
  // missing folder.
  const fs::path empty = FHome.Root() / "empty";
  fs::create_directories(empty);
  Search(empty.string());
  EXPECT_EQ("No project files found in " + empty.string(), FBulk->TimedMessage());
  // Page 0 is the search page and page 1 the list of found projects.
  EXPECT_EQ(0, FBulk->Cards->currentIndex());
  EXPECT_TRUE(FBulk->bScan->isEnabled());
}

TEST_F(BulkManagerFormTest, CheckCountsExistingNamesAndTheImport) {
  // Shares only its name with a project in the tree; its file is another one, so the clash found
  // below rests on the name alone.
  TProjectListItem* existing = FFiles->ProjectList()->Add();
  existing->ProjectName = "Stock view";
  existing->ProjectFilename = FProjects + "elsewhere.xlp";
  existing->IsNew = false;
  FBulk->FormInit(Prefs(), FFiles.get());
  Search(FTree.string());
  ASSERT_EQ(1, FBulk->Cards->currentIndex());
  EXPECT_FALSE(FBulk->bBack->isHidden());
  ASSERT_EQ((std::vector<std::string>{"Sales compare", "Sales compare", "Stock view"}), RowNames());
  const TScanItem& clash = *FBulk->Rows()->Items()[size_t(RowOf("Stock view"))];
  EXPECT_EQ(0x0000FFu, TScanRowsModel::RowColor(clash, TScanRowsModel::TKind::kBulk));
  EXPECT_NE(std::string::npos, TScanRowsModel::HintText(clash, TScanRowsModel::TKind::kBulk)
                                   .find("\r\nProject name already exists"));

  EXPECT_EQ("None checked", FBulk->lSelected->text().toStdString());
  // With nothing checked, Add gives a toast and asks nothing, which the single question counted
  // further down confirms.
  FBulk->aAddExecute();
  EXPECT_EQ(std::vector<std::string>{"At least one project must be checked for Add"}, FToasts);
  FBulk->Rows()->SetChecked(RowOf("Sales compare"), true);
  EXPECT_EQ("1 Project checked", FBulk->lSelected->text().toStdString());
  FBulk->Rows()->SetChecked(RowOf("Stock view"), true);
  EXPECT_EQ("2 Projects checked", FBulk->lSelected->text().toStdString());

  // Hiding existing names drops the clash and clears the checks.
  FBulk->cbIgnoreExists->setChecked(true);
  // Three rows become two. The check on "Sales compare" goes as well, although that row stays in
  // the list.
  FBulk->aFilterExecute();
  EXPECT_EQ((std::vector<std::string>{"Sales compare", "Sales compare"}), RowNames());
  EXPECT_EQ("None checked", FBulk->lSelected->text().toStdString());
  EXPECT_FALSE(FBulk->bReset->isHidden());

  // A name search with only Name ticked, whatever the type.
  FBulk->cbIgnoreExists->setChecked(false);
  FBulk->cbServer->setChecked(false);
  FBulk->cbDatabase->setChecked(false);
  // Lower case on purpose: it has to find "Stock view", so the search ignores case.
  FBulk->eSearch->setText("stock");
  FBulk->aFilterExecute();
  EXPECT_EQ(std::vector<std::string>{"Stock view"}, RowNames());
  FBulk->cbName->setChecked(false);
  FBulk->aFilterExecute();
  EXPECT_TRUE(RowNames().empty()) << "a search text with nowhere to look finds nothing";

  FBulk->aResetExecute();
  ASSERT_EQ(3u, RowNames().size());
  FBulk->HeaderCheck->click();
  EXPECT_EQ("3 Projects checked", FBulk->lSelected->text().toStdString()) << "the header box checks every row";
  FBulk->HeaderCheck->click();
  EXPECT_EQ("None checked", FBulk->lSelected->text().toStdString());
  FBulk->Rows()->SetChecked(RowOf("Sales compare"), true);
  FAnswer = false;
  FBulk->aAddExecute();
  // The first question of the test, as the earlier Add with nothing checked never got this far.
  ASSERT_EQ(1u, FAsked.size());
  EXPECT_EQ("This will automatically add checked projects.\r\nContinue?", FAsked[0]);
  EXPECT_EQ(nullptr, FFiles->ProjectList()->FindByName("Sales compare")) << "No adds nothing";
  FAnswer = true;
  // The row is not checked again: declining left its check in place, so this Add imports exactly
  // one project.
  FBulk->aAddExecute();
  ASSERT_EQ(2u, FToasts.size());
  EXPECT_EQ("Imported 1 project", FToasts[1]);
  EXPECT_NE(nullptr, FFiles->ProjectList()->FindByName("Sales compare"));
  // The declined and the empty Add did not call OnImported; only the import that added a project
  // did.
  EXPECT_EQ(1, FRefreshes);

  // The other project of that name cannot be imported: the import says why and adds nothing.
  const int count = FFiles->ProjectList()->Count();
  // One click checks every row and the next clears them, so the count asserted below comes from
  // the loop alone.
  FBulk->HeaderCheck->click();
  FBulk->HeaderCheck->click();
  // Picks the "Sales compare" row that is not yet saved and whose full file name is not in the
  // list. That leaves the second of the two, whose name is now taken by the first.
  for (int row = 0; row < int(FBulk->Rows()->Items().size()); ++row)
    if (FBulk->Rows()->Items()[size_t(row)]->SaveState == TScanItem::TSaveState::ssNone &&
        TScanRowsModel::NameText(*FBulk->Rows()->Items()[size_t(row)], TScanRowsModel::TKind::kBulk) ==
            "Sales compare" &&
        FFiles->ProjectList()->FindByFilename(FBulk->Rows()->Items()[size_t(row)]->FProjectPath +
                                              FBulk->Rows()->Items()[size_t(row)]->FProjectFileName) == nullptr)
      FBulk->Rows()->SetChecked(row, true);
  ASSERT_EQ("1 Project checked", FBulk->lSelected->text().toStdString());
  FBulk->aAddExecute();
  ASSERT_EQ(3u, FToasts.size());
  // rfind from position 0 tests for a prefix; the file name that follows it is left out of the
  // comparison.
  EXPECT_EQ(0u, FToasts[2].rfind("Import failed with Cannot import file ", 0)) << FToasts[2];
  EXPECT_NE(std::string::npos, FToasts[2].find("already has a project named \"Sales compare\"")) << FToasts[2];
  EXPECT_EQ(count, FFiles->ProjectList()->Count());
}

// The group over the search shows how far it is, the two page buttons move between the pages
// once a search has found projects, and Cancel ends a search with its reason on the search page.
TEST_F(BulkManagerFormTest, ProgressPagesAndCancel) {
  FBulk->FormInit(Prefs(), FFiles.get());
  TFinder* finder = FBulk->Finder();
  ASSERT_NE(nullptr, finder);
  // Progress is fed to the finder directly, so the title can be checked without a running search.
  finder->DoFlowProgress(TScanTask::stFindCheck, 2, 7);
  EXPECT_EQ(" Processing - Checking 2 of 7 ", FBulk->gbAction->title().toStdString());
  finder->DoFlowProgress(TScanTask::stFind, 0, -1);
  EXPECT_EQ(" Processing - Checking 2 of 7 ", FBulk->gbAction->title().toStdString()) << "a position of 0 shows nothing";

  // While another holder has the project list, the search walks the folders and then waits to
  // look its first valid project's name up: it is cancelled there.
  ASSERT_NE(nullptr, FFiles->GetAndLockProjectList("the test"));
  FBulk->eFind->setText(QString::fromStdString(FTree.string()));
  // Started without the Search helper, which would wait for an end that cannot come while the list
  // is locked.
  FBulk->aApplyExecute();
  EXPECT_FALSE(FBulk->gbAction->isHidden());
  EXPECT_FALSE(FBulk->bScan->isEnabled());
  for (int i = 0; i < 4000 && FBulk->gbAction->title() != " Processing - Found 7 files "; ++i) {
    FQueue.WaitAndProcess(5);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(" Processing - Found 7 files ", FBulk->gbAction->title().toStdString()) << "the seven project files outside the hidden folder";
  // Cancel comes before the lock is released. The other way round, the worker could look its names
  // up and finish before the cancel reached it.
  FBulk->bCancel->click();
  // Gives back the lock taken above, so that the waiting worker can go on and notice the cancel.
  FFiles->ExitMgr(TListProtectType::ptProject);
  for (int i = 0; i < 4000 && FBulk->ThreadRunning(); ++i) {
    FQueue.WaitAndProcess(5);
    QCoreApplication::processEvents();
  }
  ASSERT_FALSE(FBulk->ThreadRunning());
  EXPECT_EQ("Canceled by user", FBulk->TimedMessage());
  EXPECT_EQ(0, FBulk->Cards->currentIndex());
  EXPECT_TRUE(FBulk->gbAction->isHidden());
  EXPECT_TRUE(FBulk->bScan->isEnabled());

  // A full search after the cancelled one shows that the form can be used again, and gives the
  // page buttons projects to move to.
  Search(FTree.string());
  ASSERT_EQ(1, FBulk->Cards->currentIndex());
  EXPECT_FALSE(FBulk->bBack->isHidden());
  EXPECT_TRUE(FBulk->bForward->isHidden());
  FBulk->bBack->click();
  EXPECT_EQ(0, FBulk->Cards->currentIndex());
  EXPECT_TRUE(FBulk->bBack->isHidden());
  EXPECT_FALSE(FBulk->bForward->isHidden()) << "the finder holds projects";
  // Forward returns to the projects already found, with no new search started.
  FBulk->bForward->click();
  EXPECT_EQ(1, FBulk->Cards->currentIndex());
  EXPECT_FALSE(FBulk->bBack->isHidden());
  EXPECT_TRUE(FBulk->bForward->isHidden());
}

} // namespace
} // namespace orv::ui
