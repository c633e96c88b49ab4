// The filter manager's panels of the drop panel container, offscreen: the type tree's check
// column, the text filter rows with their names and tags, Enter applying a row, the unapplied
// mark and the delete button.

#include "core/preferences.h"
#include "model/filter_list.h"
#include "model/sqlserver/sql_schema.h"
#include "model/sqlserver/sql_table.h"
#include "project/schema_compare_project.h"
#include "ui/projects/drop_panel_holder.h"
#include "ui/projects/filter_row_panel.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace orv::ui {
namespace {

// Each test drives the real widgets and then reads List, the filter list the panel writes to, so a
// check covers the path from click or key to stored filter. The source schema holds the single
// table dbo.orders and the target is empty, which is enough to give the type tree and the owner
// tree an entry each.
class DPFilterMgrTest : public ::testing::Test {
protected:
  void SetUp() override {
    Project = std::make_unique<TSchemaCompareProject>(nullptr, &Preferences);
    Project->SetSourceType("TSQLConnection");
    Project->SetTargetType("TSQLConnection");
    Project->CreateOptions();
    auto source = std::make_unique<TSQLSvrSchema>();
    auto table = std::make_unique<TSQLTable>();
    table->SetOwner("dbo");
    table->SetName("orders");
    table->SetObjectType(TObjectType::otTable);
    // The schema takes ownership here, so table is null afterwards and its owner, name and type
    // must be set before this line.
    source->Tables().Add(std::move(table));
    Project->SetSourceSchema(std::move(source), false);
    Project->SetTargetSchema(std::make_unique<TSQLSvrSchema>(), false);
    Host.resize(500, 600);
    Panel = new TfDropPanelHolder(&Host);
    Panel->Mgr().Project = Project.get();
    // The manager works on the fixture's own list through this pointer. Project and list are
    // handed over before the Init calls and DisplayFilterMgr, which work with them.
    Panel->Mgr().CompareFilter = &List;
    Panel->Mgr().AddAnS = true;
    // With this action, unchecking a type is stored as foNotInList, as the first test expects.
    Panel->Mgr().FilterActionIndex = 1;
    Panel->InitFilterMgr(true);
    Panel->InitOwners(false);
    Panel->DisplayFilterMgr();
    // The host shows the panels in its own drop-down.
    Panel->pFilterResults->setParent(&Host);
    // The two panels get areas that do not overlap, 400 pixels above and 200 below in a host 600
    // high, so that simulated clicks land on real positions.
    Panel->pFilterResults->setGeometry(0, 0, 500, 400);
    Panel->pObjectTree->setParent(&Host);
    Panel->pObjectTree->setGeometry(0, 400, 250, 200);
    // Shown only after the panels have moved in, since Qt does not by itself show a child added to
    // a parent that is already visible.
    Host.show();
  }

  // Members are destroyed in reverse order: Host goes first and deletes Panel, its Qt child, while
  // the List and Project that Panel points to still exist. Preferences comes first because Project
  // keeps using its address. Keep this order when adding members.
  TPreferences Preferences;
  std::unique_ptr<TSchemaCompareProject> Project;
  TFilterList List;
  QWidget Host;
  TfDropPanelHolder* Panel = nullptr;
};

TEST_F(DPFilterMgrTest, ACheckColumnClickFiltersOutTheTypeAndShowsTheExcludeMark) {
  QTreeWidget* tree = Panel->vtFilter;
  ASSERT_GT(tree->topLevelItemCount(), 0);
  ASSERT_EQ("Tables", tree->topLevelItem(0)->text(2).toStdString());
  const QRect cell = tree->visualItemRect(tree->topLevelItem(0));
  // Item rectangles are in viewport coordinates and item views take their mouse events there, so
  // the click goes to the viewport. An x of 8 falls in column 0, the check column, and y is the
  // middle of the row.
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(8, cell.center().y()));
  ASSERT_EQ(1, List.Count());
  EXPECT_EQ("Tables", List.GetItem(0)->Value);
  EXPECT_EQ(TFilterOperator::foNotInList, List.GetItem(0)->FilterOperator) << "under Include";
  EXPECT_TRUE(Panel->FilterChanged());
  ASSERT_EQ(1u, Panel->CalcItems().size());
  // isVisibleTo asks whether the mark would show if its row were shown, so the result does not
  // depend on the row being scrolled into view or on the window's state.
  EXPECT_TRUE(Panel->CalcItems()[0]->iLock->isVisibleTo(Panel->CalcItems()[0]));
  QTest::mouseClick(Panel->bIncludeAll, Qt::LeftButton);
  EXPECT_EQ(0, List.Count());
  EXPECT_TRUE(Panel->lNoFilter->isVisibleTo(Panel->SB->widget()));
}

// Space toggles the selected entries of either tree as a click on their check column does: the
// owner tree writes the owner row, the type tree the type row, and a second Space takes it away.
TEST_F(DPFilterMgrTest, SpaceTogglesTheSelectedEntryOfEitherTree) {
  struct TCase {
    QTreeWidget* Tree;
    TFilterObject Kind;
    const char* Value;
  };
  // The owner is expected as DBO although the schema was given dbo: the owner filter holds the
  // name in upper case.
  const TCase cases[] = {{Panel->vtOwner, TFilterObject::fioSchemaName, "DBO"},
                         {Panel->vtFilter, TFilterObject::fioObjectType, "Tables"}};
  // Both cases share one list, so each must leave it empty; a leftover filter would make the next
  // case fail at its count of 1.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    ASSERT_GT(c.Tree->topLevelItemCount(), 0);
    c.Tree->setCurrentItem(c.Tree->topLevelItem(0));
    // Whether setCurrentItem also selects the entry depends on the tree's selection mode, so the
    // selection is made explicitly.
    c.Tree->topLevelItem(0)->setSelected(true);
    c.Tree->setFocus();
    QTest::keyClick(c.Tree, Qt::Key_Space);
    ASSERT_EQ(1, List.Count());
    EXPECT_EQ(c.Kind, List.GetItem(0)->FilterObject);
    EXPECT_EQ(c.Value, List.GetItem(0)->Value);
    EXPECT_TRUE(List.GetItem(0)->SystemFilter);
    QTest::keyClick(c.Tree, Qt::Key_Space);
    EXPECT_EQ(0, List.Count()) << "the entry is shown again";
  }
}

TEST_F(DPFilterMgrTest, EnterInANewRowAppliesItAndARowKeepsItsNamesAndTag) {
  QTest::mouseClick(Panel->bTextFilter, Qt::LeftButton);
  ASSERT_EQ(1u, Panel->CalcItems().size());
  TFilterRowPanel* row = Panel->CalcItems()[0];
  EXPECT_EQ("pCalcItem0", row->objectName().toStdString());
  // A row's controls are found by prefix and row index: "eValue" and 0 give the object name
  // eValue0, and the Tag property carries the same index.
  auto* value = qobject_cast<QLineEdit*>(Panel->FindRowControl(0, "eValue"));
  ASSERT_NE(nullptr, value);
  EXPECT_EQ("eValue0", value->objectName().toStdString());
  EXPECT_EQ(0, value->property("Tag").toInt());
  EXPECT_EQ("Filter Value", value->placeholderText().toStdString());
  EXPECT_TRUE(row->bApply->isVisibleTo(row));
  // The label follows the rows on display, not the list: a new row hides it although nothing has
  // reached List yet.
  EXPECT_FALSE(Panel->lNoFilter->isVisibleTo(Panel->SB->widget()));
  value->setFocus();
  QTest::keyClicks(value, "ord");
  QTest::keyClick(value, Qt::Key_Return);
  ASSERT_EQ(1, List.Count());
  EXPECT_EQ("ord", List.GetItem(0)->Value);
  // The boxes were not touched, so these are a new row's defaults: look in the object name, with
  // Contains.
  EXPECT_EQ(TFilterObject::fioObject, List.GetItem(0)->FilterObject);
  EXPECT_EQ(TFilterOperator::foContains, List.GetItem(0)->FilterOperator);
  // The row is fetched again rather than reused, so the check holds even if applying replaces the
  // row panels.
  EXPECT_FALSE(Panel->CalcItems()[0]->bApply->isVisibleTo(Panel->CalcItems()[0]));
}

TEST_F(DPFilterMgrTest, AnEditLeftUnappliedIsMarkedWhenTheDropDownOpensAndTheDeleteButtonRemovesIt) {
  QTest::mouseClick(Panel->bTextFilter, Qt::LeftButton);
  auto* value = qobject_cast<QLineEdit*>(Panel->FindRowControl(0, "eValue"));
  QTest::keyClicks(value, "a");
  QTest::keyClick(value, Qt::Key_Return);
  // This key is added to the applied text, so the edit reads "ab" while the list still holds "a".
  // That difference is what makes the row count as unapplied.
  QTest::keyClicks(value, "b");
  EXPECT_TRUE(Panel->NotSetFilters());
  TFilterRowPanel* row = Panel->CalcItems()[0];
  EXPECT_TRUE(row->lNotActive->isVisibleTo(row));
  EXPECT_EQ(70, row->height());
  EXPECT_TRUE(Panel->tNotSet.isActive());
  EXPECT_EQ(5000, Panel->tNotSet.interval());
  // Calling the timer's handler directly takes the mark away without waiting the 5000 ms.
  Panel->tNotSetTimer();
  EXPECT_FALSE(Panel->CalcItems()[0]->lNotActive->isVisibleTo(Panel->CalcItems()[0]));
  EXPECT_EQ("a", List.GetItem(0)->Value) << "an edit that was not applied changes nothing";
  QTest::mouseClick(Panel->CalcItems()[0]->bDelete, Qt::LeftButton);
  EXPECT_EQ(0, List.Count());
  EXPECT_TRUE(Panel->CalcItems().empty());
}

TEST_F(DPFilterMgrTest, LookingInTheCompareResultSwapsTheValueForTheResultBox) {
  QTest::mouseClick(Panel->bTextFilter, Qt::LeftButton);
  TFilterRowPanel* row = Panel->CalcItems()[0];
  row->cbLookIn->setCurrentIndex(5);
  // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the test emits
  // it by hand. Index 5 is "Look in Compare Result", the last of the six entries.
  emit row->cbLookIn->activated(5);
  row = Panel->CalcItems()[0];
  EXPECT_TRUE(row->cbResult->isVisibleTo(row));
  EXPECT_FALSE(row->eValue->isVisibleTo(row));
  row->cbResult->setCurrentIndex(2);
  emit row->cbResult->activated(2);
  QTest::mouseClick(Panel->CalcItems()[0]->bApply, Qt::LeftButton);
  ASSERT_EQ(1, List.Count());
  EXPECT_EQ(TFilterObject::fioResult, List.GetItem(0)->FilterObject);
  // The filter stores the position in the result box as text, not its caption: entry 2, "Not in
  // Source", becomes "2". Reordering that box would change the meaning of stored filters.
  EXPECT_EQ("2", List.GetItem(0)->Value);
}

} // namespace
} // namespace orv::ui

namespace orv::ui {
namespace {

TEST_F(DPFilterMgrTest, ThePanelsAndARowCarryTheirCaptionsAndHints) {
  auto text = [&](const char* Name) -> std::string {
    for (QWidget* root : {static_cast<QWidget*>(Panel), static_cast<QWidget*>(&Host)})
      if (auto* label = root->findChild<QLabel*>(Name))
        return label->text().toStdString();
    return "<none>";
  };
  EXPECT_EQ(text("lGroupFilter"), "Display Checked Objects");
  EXPECT_EQ(text("lSchemaGroup"), "Display Checked Schema");
  EXPECT_EQ(text("Label8"), "Filters:");
  EXPECT_EQ(text("lNoFilter"), "No filters defined");
  EXPECT_EQ(Panel->bTextFilter->text().toStdString(), "&Add Text Filter");
  EXPECT_EQ(Panel->bTextFilter->toolTip().toStdString(), "Create one or more text filters.");
  const std::string msg_hint = Panel->lMsg->toolTip().toStdString();
  EXPECT_EQ(msg_hint, "Changing the Filter Action inverses the way the filter is applied\n"
                      "however your Text Filters are not changed automatically so the\n"
                      "filter may display in an unexpected way.\n"
                      "Click here to automatically change your Text filters");
  auto* tree = Host.findChild<QTreeWidget*>("vtFilter");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->headerItem()->text(0).toStdString(), "Check");
  EXPECT_EQ(tree->headerItem()->text(1).toStdString(), "Pic");
  EXPECT_EQ(tree->headerItem()->text(2).toStdString(), "Name");

  // A new row: its boxes and buttons with their entries and hints.
  QTest::mouseClick(Panel->bTextFilter, Qt::LeftButton);
  ASSERT_EQ(1u, Panel->CalcItems().size());
  EXPECT_FALSE(Panel->lNoFilter->isVisibleTo(Panel->SB->widget()));
  // Returns the entries of a box in row 0, in order. A missing control, or one that is not a combo
  // box, gives an empty vector, and the comparison then fails without a crash.
  auto entries = [&](const char* Prefix) {
    std::vector<std::string> items;
    if (auto* box = qobject_cast<QComboBox*>(Panel->FindRowControl(0, Prefix)))
      for (int i = 0; i < box->count(); ++i)
        items.push_back(box->itemText(i).toStdString());
    return items;
  };
  // The order matters as well as the words, because other code addresses these entries by index,
  // as the compare result test does with 5.
  EXPECT_EQ(entries("cbLookIn"), (std::vector<std::string>{"Look in Object Type", "Look in Object Name", "Look in Name",
                                                            "Look in Schema", "Look in Everything",
                                                            "Look in Compare Result"}));
  EXPECT_EQ(entries("cbOperator"),
            (std::vector<std::string>{"Contains", "Starts With", "Ends With", "Equals", "Not Contains", "Not Starts With",
                                      "Not Ends With", "Not Equals", "RegEx", "In List", "Not In List"}));
  EXPECT_EQ(entries("cbRowAction"), (std::vector<std::string>{"And", "Or"}));
  EXPECT_EQ(entries("cbResult"), (std::vector<std::string>{"Not in Target", "Different", "Not in Source", "Equal"}));
  const std::vector<std::string> apply_to = entries("cbApplyTo");
  // This must stop the test when it fails, since front() on an empty vector is undefined.
  ASSERT_FALSE(apply_to.empty());
  EXPECT_EQ(apply_to.front(), "Apply to All Objects");
  EXPECT_NE(std::find(apply_to.begin(), apply_to.end(), "Apply to Tables"), apply_to.end());
  TFilterRowPanel* row = Panel->CalcItems()[0];
  EXPECT_EQ(row->bApply->toolTip().toStdString(), "Apply Text Filter Changes");
  EXPECT_EQ(row->bDelete->toolTip().toStdString(), "Delete this filter");
  EXPECT_EQ(Panel->FindRowControl(0, "cbOperator")->toolTip().toStdString(), "Operation");
  // Escape in the value goes no further (the drop-down stays), and applies nothing.
  auto* value = qobject_cast<QLineEdit*>(Panel->FindRowControl(0, "eValue"));
  ASSERT_NE(value, nullptr);
  QTest::keyClicks(value, "ord");
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  escape.ignore();
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack and
  // the checks can follow directly.
  QCoreApplication::sendEvent(value, &escape);
  // Typed text stays in the row until it is applied, so the list is still empty while the edit
  // keeps "ord".
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(value->text().toStdString(), "ord");
}

} // namespace
} // namespace orv::ui
