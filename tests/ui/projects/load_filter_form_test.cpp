// The load filter page: entries typed and added, the family tokens, the switch that discards
// both filters, deleting rows, and the project's two texts after each change.

#include "core/trace_ids.h"
#include "project/schema_compare_project.h"
#include "ui/projects/load_filter_form.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace orv::ui {
namespace {

using TNames = std::vector<std::string>;

// Works the load filter page through its own widgets and then checks the two filter texts held by
// the project. The project and the page are shared by every step of a test: Load writes both texts
// into the project and lets the page read them, clicks and keys change the lists, and the page
// writes the result back at once, so no save call appears. Entries gives a list's rows, while the
// project's getters give the same content as delimited text. UpdateProject has to come before
// Load, which throws when the page has no project.
class LoadFilterFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    Page.UpdateProject(&Project);
    Page.show();
  }
  // The texts go into the project first because the page reads them from there. Two empty texts
  // mean no filter, so the page comes up with its switch off.
  void Load(const std::string& Objects, const std::string& Columns) {
    Project.SetObjectLoadFilter(Objects);
    Project.SetColumnLoadFilter(Columns);
    Page.Load();
  }
  // Declared before the page, so it is destroyed after it and the pointer handed over in SetUp
  // stays valid for the page's whole life.
  TSchemaCompareProject Project;
  TfLoadFilter Page;
};

TEST_F(LoadFilterFormTest, TypedEntriesLoseTheirCommasAndStoreByTheDelimitedRule) {
  Load("", "");
  EXPECT_FALSE(Page.pObjectFilter->isEnabled());
  Page.cbActive->click();
  ASSERT_TRUE(Page.pObjectFilter->isEnabled());
  Page.cbNewObj->setFocus();
  // The comma separates entries in the stored text, so an entry cannot keep one: "a,b" ends up as
  // the single entry "ab".
  QTest::keyClicks(Page.cbNewObj, "a,b");
  QTest::keyClick(Page.cbNewObj, Qt::Key_Return);
  EXPECT_EQ(TfLoadFilter::Entries(Page.lbObjList), (TNames{"ab"}));
  EXPECT_EQ(Page.cbNewObj->currentText(), "");

  Page.cbNewObj->setEditText("{Table}");
  Page.bAddObj->click();
  Page.cbNewObj->setEditText("%tmp ");
  Page.bAddObj->click();
  // Only the entry that ends in a blank is quoted. A blank outside quotes also separates entries,
  // so "%tmp " would otherwise lose its last character when read back.
  EXPECT_EQ(Project.ObjectLoadFilter(), "ab,{Table},\"%tmp \"");

  QTest::keyClicks(Page.eNewCol, "%_old");
  QTest::keyClick(Page.eNewCol, Qt::Key_Return);
  EXPECT_EQ(Page.eNewCol->text(), "%_old") << "the column edit keeps its text";
  EXPECT_EQ(Project.ColumnLoadFilter(), "%_old");

  // Replace needs a selected row and a text.
  Page.lbObjList->setCurrentRow(0);
  // Replace drops commas just as adding does: row 0 goes from "ab" to "xy", and the other two rows
  // keep their order and quoting.
  Page.cbNewObj->setEditText("x,y");
  Page.bOvrObj->click();
  EXPECT_EQ(Project.ObjectLoadFilter(), "xy,{Table},\"%tmp \"");
}

TEST_F(LoadFilterFormTest, AStoredTextReadsBackAndReplacesWhatThePageShowed) {
  Load("{Table},\"%tmp \"", "colA");
  EXPECT_TRUE(Page.cbActive->isChecked());
  EXPECT_EQ(TfLoadFilter::Entries(Page.lbObjList), (TNames{"{Table}", "%tmp "}));
  // A second load replaces the rows of the first. The unquoted blank splits this text into two
  // entries, whereas the quoted one above stayed whole.
  Load("alpha beta", "");
  EXPECT_EQ(TfLoadFilter::Entries(Page.lbObjList), (TNames{"alpha", "beta"}));
  EXPECT_TRUE(TfLoadFilter::Entries(Page.lbColList).empty()) << "no column filter: an empty list";
  // The field offers 36 family tokens, and loading the page twice has not added them twice.
  EXPECT_EQ(Page.cbNewObj->count(), 36);
}

TEST_F(LoadFilterFormTest, AddAllAddsEachFamilyOnce) {
  Load("{table}", "");
  Page.bAddAll->click();
  // The second click must find nothing to add: the one entry held plus the 35 missing tokens make
  // 36.
  Page.bAddAll->click();
  const TNames entries = TfLoadFilter::Entries(Page.lbObjList);
  ASSERT_EQ(entries.size(), 36u) << "{table} already held counts as {Table}";
  // The entry already there keeps its own spelling and its place; the added tokens follow it.
  EXPECT_EQ(entries[0], "{table}");
  EXPECT_EQ(entries[1], "{View}");
  EXPECT_EQ(entries[35], "{MaterializedViewLog}");
}

TEST_F(LoadFilterFormTest, SwitchingTheFilterOffDiscardsBothFilters) {
  Load("{View},%x", "c1");
  // The loaded texts switched the filter on, so this click switches it off. The project's texts go
  // at once, with no further step to store the change.
  Page.cbActive->click();
  EXPECT_EQ(Project.ObjectLoadFilter(), "");
  EXPECT_EQ(Project.ColumnLoadFilter(), "");
  EXPECT_EQ(Page.lbObjList->count(), 0);
  EXPECT_FALSE(Page.pColFilter->isEnabled());
  Page.cbActive->click();
  EXPECT_EQ(Page.lbObjList->count(), 0) << "on again, it starts empty";
}

TEST_F(LoadFilterFormTest, DeletingARowKeepsTheSelectionInPlaceOrOnTheNewLastRow) {
  struct TCase {
    int Selected;
    TNames Left;
    int SelectedAfter;
  };
  // Deleting "b" at row 1 moves "c" up into row 1, which stays selected. Deleting the last row, 2,
  // leaves no row there, so the selection falls back to row 1.
  const TCase cases[] = {{1, {"a", "c"}, 1}, {2, {"a", "b"}, 1}, {0, {"b", "c"}, 0}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Selected);
    Load("a,b,c", "");
    Page.lbObjList->setCurrentRow(c.Selected);
    Page.bDelRowObj->click();
    EXPECT_EQ(TfLoadFilter::Entries(Page.lbObjList), c.Left);
    EXPECT_EQ(Page.lbObjList->currentRow(), c.SelectedAfter);
    // A list widget keeps its current row apart from its selection, so both are checked.
    EXPECT_TRUE(Page.lbObjList->currentItem()->isSelected());
    EXPECT_EQ(Project.ObjectLoadFilter(), c.Left[0] + "," + c.Left[1]);
  }
  // Nothing selected: nothing deleted; the Delete key works as the button.
  Load("a", "");
  // clearSelection leaves the current row as it is, so this shows that Delete Row goes by the
  // selection.
  Page.lbObjList->clearSelection();
  Page.bDelRowObj->click();
  EXPECT_EQ(Page.lbObjList->count(), 1);
  Page.lbObjList->setCurrentRow(0);
  QTest::keyClick(Page.lbObjList, Qt::Key_Delete);
  EXPECT_EQ(Page.lbObjList->count(), 0);
  EXPECT_EQ(Project.ObjectLoadFilter(), "");
}

// Uses a page of its own, because the fixture's page is given a project in SetUp.
TEST(LoadFilterFormLoadTest, LoadingWithoutAProjectSaysSo) {
  TfLoadFilter page;
  try {
    page.Load();
    FAIL() << "no exception";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Edit Project nil at mapping load");
  }
}

// The two panels share the width under the header, 5 apart, and leave 35 pixels below them for
// the note and the page's border line; the showing and the Enter key record their trace ids.
TEST_F(LoadFilterFormTest, ThePanelsShareTheWidthAboveTheNoteAndTheBorderLine) {
  Page.resize(700, 300);
  QCoreApplication::processEvents();
  // At 700 pixels each panel is 340 wide; with the gap of 5 they take 685, and 15 remain for the
  // sides.
  const int width = (700 - 20) / 2;
  EXPECT_EQ(Page.pObjectFilter->width(), width);
  EXPECT_EQ(Page.pColFilter->width(), width);
  EXPECT_EQ(Page.pColFilter->x(), Page.pObjectFilter->x() + width + 5);
  auto* header = Page.findChild<QWidget*>(QStringLiteral("sHead"));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(Page.pObjectFilter->y(), header->height() + 2);
  // The 35 includes the gap of 2 under the header, so the panel's bottom edge lies at 267 whatever
  // the header's height.
  EXPECT_EQ(Page.pObjectFilter->height(), 300 - header->height() - 35);
  auto* border = Page.findChild<QWidget*>(QStringLiteral("Shape2"));
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->geometry(), QRect(0, 299, 700, 1));
  EXPECT_EQ(border->palette().color(border->backgroundRole()), QColor(0xA0, 0xCA, 0xE9));
  // Both filter lists have rows of 18 pixels.
  Load("a,b", "c");
  Page.show();
  QCoreApplication::processEvents();
  for (QListWidget* list : {Page.lbObjList, Page.lbColList}) {
    // item(0) is null for an empty list, so the row height is measured only once a row is known to
    // exist.
    ASSERT_GT(list->count(), 0) << list->objectName().toStdString();
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(), 18) << list->objectName().toStdString();
  }
  auto* note = Page.findChild<QLabel*>(QStringLiteral("Label4"));
  ASSERT_NE(note, nullptr);
  EXPECT_GE(note->y(), Page.pObjectFilter->geometry().bottom());

  Load("", "");
  Page.cbActive->click();
  // Cleared after the switch is clicked, so the ids found below come from the showing and the
  // Enter key alone. Their order is not checked.
  ProcessTraceList().Clear();
  Page.NowShow();
  Page.cbNewObj->setFocus();
  QTest::keyClicks(Page.cbNewObj, "x");
  QTest::keyClick(Page.cbNewObj, Qt::Key_Return);
  const TAI trace = ProcessTraceList().Snapshot();
  for (const int32_t id : {7518, 7512, 7513, 7502, 7519})
    EXPECT_NE(std::find(trace.begin(), trace.end(), id), trace.end()) << id;
}

// The column list's own paths and a double click on either list, each handler recording its
// trace id before it acts: a double-clicked row comes back into the field to be edited, the
// column list's Delete Row leaves no row selected, Remove All empties a list and its text.
TEST_F(LoadFilterFormTest, EachHandlerRecordsItsTraceIdAndTheColumnListsOwnPaths) {
  // Emits the signal directly, so no row has to be visible or hit by the mouse, and the current
  // row does not move.
  auto dbl_click = [](QListWidget* List, int Row) {
    emit List->itemDoubleClicked(List->item(Row));
  };
  // The cases run in order on one page, and each builds on what the last one left. The switch goes
  // off, on, off and on again before c1, c2 and c3 are added; Replace makes that c1, c9, c3, and
  // Delete Row leaves c9, c3 for Remove All. Moving or dropping a case changes the rows the later
  // ones act on.
  struct TCase {
    const char* Name;
    std::function<void()> Act;
    int Id;
  } cases[] = {
      {"the page loads", [&] { Load("o1,o2", "c1,c2"); }, 7517},
      {"the switch is clicked", [&] { Page.cbActive->click(); }, 7509},
      {"the panels follow the switch", [&] { Page.cbActive->click(); }, 7520},
      {"the switch off clears both filters", [&] { Page.cbActive->click(); }, 7510},
      {"the filters are stored", [&] { Page.cbActive->click(); Page.eNewCol->setText("c1"); Page.bAddCol->click(); }, 7519},
      {"Add (column)", [&] { Page.eNewCol->setText("c2"); Page.bAddCol->click(); }, 7501},
      {"Enter in the column field", [&] { Page.eNewCol->setText("c3"); QTest::keyClick(Page.eNewCol, Qt::Key_Return); }, 7511},
      {"a column row double clicked", [&] { dbl_click(Page.lbColList, 0); }, 7515},
      {"Replace (column)", [&] { Page.lbColList->setCurrentRow(1); Page.eNewCol->setText("c9"); Page.bOvrCol->click(); }, 7507},
      {"Delete Row (column)", [&] { Page.lbColList->setCurrentRow(0); Page.bDelRowCol->click(); }, 7505},
      {"Remove All (column)", [&] { Page.bDelAllCol->click(); }, 7503},
      {"Add (object)", [&] { Page.cbNewObj->setEditText("o1"); Page.bAddObj->click(); Page.cbNewObj->setEditText("o2"); Page.bAddObj->click(); }, 7502},
      {"an object row double clicked", [&] { dbl_click(Page.lbObjList, 1); }, 7516},
      {"Replace (object)", [&] { Page.lbObjList->setCurrentRow(0); Page.cbNewObj->setEditText("o9"); Page.bOvrObj->click(); }, 7508},
      {"Delete Row (object)", [&] { Page.lbObjList->setCurrentRow(0); Page.bDelRowObj->click(); }, 7506},
      {"Remove All (object)", [&] { Page.bDelAllObj->click(); }, 7504},
      {"the page resizes", [&] { Page.resize(Page.width() + 30, Page.height()); QCoreApplication::processEvents(); }, 7514},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Emptied before each case, or an id recorded by an earlier step would let a later one pass.
    ProcessTraceList().Clear();
    c.Act();
    const TAI trace = ProcessTraceList().Snapshot();
    EXPECT_NE(std::find(trace.begin(), trace.end(), c.Id), trace.end()) << c.Id;
  }

  // What those steps left: each list emptied by its Remove All, with the project's texts.
  EXPECT_EQ(Page.lbColList->count(), 0);
  EXPECT_EQ(Page.lbObjList->count(), 0);
  EXPECT_EQ(Project.ColumnLoadFilter(), "");
  EXPECT_EQ(Project.ObjectLoadFilter(), "");

  // A double click brings the row back into its field; the column list's Delete Row selects
  // nothing afterwards.
  Load("{View},o2", "c1,c2,c3");
  dbl_click(Page.lbObjList, 0);
  EXPECT_EQ(Page.cbNewObj->currentText(), "{View}");
  dbl_click(Page.lbColList, 2);
  EXPECT_EQ(Page.eNewCol->text(), "c3");
  // Deletes "c2" from the middle. The object list would select the row that moves up, but here
  // nothing stays selected.
  Page.lbColList->setCurrentRow(1);
  Page.bDelRowCol->click();
  EXPECT_EQ(TfLoadFilter::Entries(Page.lbColList), (TNames{"c1", "c3"}));
  EXPECT_TRUE(Page.lbColList->selectedItems().isEmpty());
  EXPECT_EQ(Project.ColumnLoadFilter(), "c1,c3");
}

} // namespace
} // namespace orv::ui
