// The table mapping page in a test window, on in-memory MySQL schemas: the target found for
// a source, pairing by hand and removing a pair, and what shows without schemas.
#include "ui/data/data_object_map.h"

#include "datacompare/data_mapper.h"
#include "model/constraint_col.h"
#include "model/model_classes.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "core/preferences.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "project/option_classes.h"

#include "ui/dialogs/std_dlg_types.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QAction>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace orv::ui {
namespace {

// Adds a table whose only column, the int "id", is also its only key, a unique PRIMARY index. Each
// part is filled before it is moved into its owner, because the local pointer is empty after the
// move; the table itself therefore goes into the schema last.
void AddKeyedTable(TMySQLSchema& Schema, const std::string& Owner, const std::string& Name) {
  auto table = std::make_unique<TMySQLTable>();
  table->SetName(Name);
  table->SetOwner(Owner);
  auto column = std::make_unique<TMySQLColumn>();
  column->ColName = "id";
  column->BaseType = "int";
  column->SetDataType("int");
  column->ColPos = 1;
  table->Columns().Add(std::move(column));
  auto index = std::make_unique<TMySQLIndex>();
  index->SetIndexName("PRIMARY");
  index->IndexType = TIndexType::itPrimary;
  index->IsUnique = true;
  auto key = std::make_unique<TMySQLConstraintCol>();
  key->ColName = "id";
  index->Columns().Add(std::move(key));
  table->Indexes().Add(std::move(index));
  Schema.Tables().Add(std::move(table));
}

// Puts a shown and loaded page over a project with two source tables, shop.orders and shop.audit,
// and three target tables, shop.orders_hist, a.audit and b.audit. The names are chosen so that
// orders has no target of its own name while audit has two. The tests count on these numbers and
// on the order.
class DataObjectMapTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterOptionClasses();
    Project.SetSourceType("TMySQLConnection");
    Project.SetTargetType("TMySQLConnection");
    Project.CreateOptions();
    // In this mode the page's note says that checked tables are added; the test of the texts
    // switches to mode 1 and loads again to get the automatic note.
    Project.SetUpdateMode(2);
    auto source = std::make_unique<TMySQLSchema>();
    auto target = std::make_unique<TMySQLSchema>();
    AddKeyedTable(*source, "shop", "orders");
    AddKeyedTable(*source, "shop", "audit");
    AddKeyedTable(*target, "shop", "orders_hist");
    AddKeyedTable(*target, "a", "audit");
    AddKeyedTable(*target, "b", "audit");
    Project.SetSourceDataSchema(std::move(source));
    Project.SetTargetDataSchema(std::move(target));
    // The unmapped candidates are entered by hand and have to name the same tables as the schemas
    // above. Their order here is the order of the rows in both lists, so a row number in a test
    // refers to it: target row 2 is b.audit.
    for (const auto& [owner, name, target_side] :
         {std::tuple{"shop", "orders", false}, std::tuple{"shop", "audit", false},
          std::tuple{"shop", "orders_hist", true}, std::tuple{"a", "audit", true}, std::tuple{"b", "audit", true}}) {
      // A candidate gets the names of its own side only. Its state tells which side is lacking, so
      // a target table is marked cmsNoSource and a source table cmsNoTarget.
      TDCTable& candidate = *Project.UnMappedTables().Add();
      (target_side ? candidate.TgtOwner : candidate.SrcOwner) = owner;
      (target_side ? candidate.TgtTable : candidate.SrcTable) = name;
      candidate.MapState = target_side ? TDCMapState::cmsNoSource : TDCMapState::cmsNoTarget;
    }
    // The page works on the fixture's project through plain pointers. They are set, and the
    // candidates entered, before Load() fills the grid and the lists.
    Page.Project = &Project;
    Page.MappedTables = &Project.MappedTables();
    Page.resize(853, 534);
    Page.show();
    Page.Load();
  }

  // Gives the texts in row order, so comparing with a vector checks the order as well as the
  // content.
  static std::vector<std::string> Entries(const QListWidget& List) {
    std::vector<std::string> entries;
    for (int row = 0; row < List.count(); ++row)
      entries.push_back(List.item(row)->text().toStdString());
    return entries;
  }

  // Project is declared before Page, so it is destroyed after it and the page's pointers stay
  // valid for the page's whole life.
  TDataCompareProject Project;
  TfDataObjectMap Page;
};

// Source row 1 is shop.audit, and the targets a.audit (row 1) and b.audit (row 2) both carry its
// name. The search does not stop at the first match, so row 2 ends as the current one.
TEST_F(DataObjectMapTest, TheLaterTargetOfTheSameNameEndsSelected) {
  EXPECT_EQ((std::vector<std::string>{"shop.orders", "shop.audit"}), Entries(*Page.lbSrc));
  EXPECT_EQ((std::vector<std::string>{"shop.orders_hist", "a.audit", "b.audit"}), Entries(*Page.lbTgt));
  Page.lbSrc->setCurrentRow(1);
  Page.AutoFindTarget();
  EXPECT_EQ(2, Page.lbTgt->currentRow());
  EXPECT_EQ("Checked Tables are added to project", Page.lCheckTables->text().toStdString());
}

// "Map" pairs the chosen candidates as a selected, included pair; "Remove Map" returns them.
TEST_F(DataObjectMapTest, MappingByHandAndRemovingThePair) {
  // Row 0 on both sides is shop.orders and shop.orders_hist: pairing by hand does not ask for
  // equal names.
  Page.lbSrc->setCurrentRow(0);
  Page.lbTgt->setCurrentRow(0);
  Page.MapSelected();
  ASSERT_EQ(1, Project.MappedTables().Count());
  const TDCTable& pair = *Project.MappedTables().Items(0);
  EXPECT_EQ("orders", pair.SrcTable);
  EXPECT_EQ("orders_hist", pair.TgtTable);
  EXPECT_TRUE(pair.Selected());
  EXPECT_TRUE(pair.Include);
  // Grid columns are Include, source owner, source, target and target owner, counted from 0, so 3
  // is the target's name.
  EXPECT_EQ("orders_hist", Page.vtMap->model()->index(0, 3).data().toString().toStdString());
  EXPECT_EQ((std::vector<std::string>{"shop.audit"}), Entries(*Page.lbSrc));
  EXPECT_EQ((std::vector<std::string>{"a.audit", "b.audit"}), Entries(*Page.lbTgt));

  // The Rows flag widens the one cell to its whole row. Selecting through the model leaves the
  // current index alone, so the removal has to go by the selection.
  Page.vtMap->selectionModel()->select(Page.vtMap->model()->index(0, 1),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  Page.UnmapSelected();
  EXPECT_EQ(0, Project.MappedTables().Count());
  EXPECT_EQ(0, Page.vtMap->model()->rowCount());
  // The target shop.orders_hist is back beside a.audit and b.audit, which were never mapped.
  EXPECT_EQ(3, Page.lbTgt->count());
  EXPECT_FALSE(Page.bUnmap->isEnabled());
}

// Both pairs mapped by hand: Space includes and excludes, the header sorts, the filter finds a
// target owner, "Clear All" unmaps everything and "Done" ends the pop-up.
TEST_F(DataObjectMapTest, IncludeSortFilterClearAllAndDone) {
  Page.lbSrc->setCurrentRow(0);
  Page.lbTgt->setCurrentRow(0);
  Page.MapSelected();
  // Mapping takes both candidates out of their lists, so row 0 now means the next ones: shop.audit
  // and a.audit. The target b.audit stays unmapped throughout.
  Page.lbSrc->setCurrentRow(0);
  Page.lbTgt->setCurrentRow(0);
  Page.MapSelected();
  ASSERT_EQ(2, Project.MappedTables().Count());
  TDCTable& second = *Project.MappedTables().Items(1);
  ASSERT_EQ("a", second.TgtOwner);
  // Space on the focused row toggles Include; excluding unchecks, including checks only when
  // the project says so.
  Page.vtMap->setCurrentIndex(Page.vtMap->model()->index(1, 1));
  // sendEvent delivers at once and does not take the event over, so one event on the stack can be
  // sent twice, and the grid needs no keyboard focus.
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QCoreApplication::sendEvent(Page.vtMap, &space);
  EXPECT_FALSE(second.Include);
  EXPECT_FALSE(second.Selected());
  QCoreApplication::sendEvent(Page.vtMap, &space);
  EXPECT_TRUE(second.Include);
  EXPECT_EQ(second.Selected(), Project.AutoCheckTables());
  // The target name column sorts, the direction flipping on the next click.
  Page.SortByHeader(3, false);
  // Sorting reorders the project's own list, not just the view: ascending, "audit" comes before
  // "orders_hist".
  EXPECT_EQ("audit", Project.MappedTables().Items(0)->TgtTable);
  Page.SortByHeader(3, false);
  // The descending order leaves shop.orders in row 0 and shop.audit in row 1, which the row
  // numbers of the filter checks below rely on.
  EXPECT_EQ("orders_hist", Project.MappedTables().Items(0)->TgtTable);
  // The target owner of a pair whose owners differ finds it.
  Page.eFilter->setText("a");
  // "Case sensitive" is the item of the left button's menu.
  ASSERT_NE(Page.FilterButtons.popFind, nullptr);
  EXPECT_TRUE(Page.FilterButtons.popFind->actions().contains(Page.mCaseSensitive));
  EXPECT_EQ(Page.mCaseSensitive->text().toStdString(), "Case sensitive");
  Page.mCaseSensitive->setChecked(true);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QCoreApplication::sendEvent(Page.eFilter, &enter);
  EXPECT_TRUE(Page.vtMap->isRowHidden(0, QModelIndex())) << "shop.orders / shop.orders_hist has no \"a\"";
  EXPECT_FALSE(Page.vtMap->isRowHidden(1, QModelIndex()));
  // The right button's caption names what its next click does: "Clear Filter" while the filter is
  // applied, "Search" while it is not. Clearing this way keeps the text, so the following click
  // can apply it again.
  EXPECT_EQ(Page.FilterButtons.Right->text().toStdString(), "Clear Filter") << "the right button shows the clear picture";
  Page.FilterButtons.Right->trigger();
  EXPECT_FALSE(Page.vtMap->isRowHidden(0, QModelIndex())) << "the right button again shows every row";
  EXPECT_EQ(Page.FilterButtons.Right->text().toStdString(), "Search");
  EXPECT_EQ(Page.eFilter->text().toStdString(), "a") << "the text stays";
  Page.FilterButtons.Right->trigger();
  EXPECT_TRUE(Page.vtMap->isRowHidden(0, QModelIndex())) << "and once more applies it";
  // True lifts the filter, where false applies the text of the edit.
  Page.ApplyFilterEdit(true);
  Page.ClearAll();
  EXPECT_EQ(0, Project.MappedTables().Count());
  EXPECT_EQ(2, Page.lbSrc->count());
  EXPECT_EQ(3, Page.lbTgt->count());
  // The result stays 0 until "Done" is clicked; mapping and clearing must not end the pop-up.
  EXPECT_EQ(0, ModalResult(&Page));
  Page.bClose->click();
  EXPECT_EQ(mrOk, ModalResult(&Page)) << "Done ends the pop-up over the editor";
}

// A mouse click in the Include column with both pairs selected toggles each of them and keeps
// the selection; it also lets "Remove Map" act on them.
TEST_F(DataObjectMapTest, AClickInTheIncludeColumnTogglesEverySelectedPair) {
  for (int pair = 0; pair < 2; ++pair) {
    Page.lbSrc->setCurrentRow(0);
    Page.lbTgt->setCurrentRow(0);
    Page.MapSelected();
  }
  ASSERT_EQ(2, Project.MappedTables().Count());
  // The click positions below come from the grid's laid out rows, so the window has to be on
  // screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page));
  TDCTable& first = *Project.MappedTables().Items(0);
  TDCTable& second = *Project.MappedTables().Items(1);
  // The two start with opposite values, which tells toggling each pair apart from giving both the
  // value of the clicked one: true and false must become false and true.
  first.Include = true;
  second.Include = false;
  QTreeView& grid = *Page.vtMap;
  grid.selectAll();
  // Disabled by hand, so that only the click can be what enables it again.
  Page.bUnmap->setEnabled(false);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(grid.model()->index(1, 0)).center());
  EXPECT_FALSE(first.Include);
  EXPECT_TRUE(second.Include);
  // A plain click in a Qt view normally reduces the selection to the clicked row; here both rows
  // have to stay selected.
  EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 2);
  EXPECT_TRUE(Page.bUnmap->isEnabled());
  // A double click there, as anywhere in the grid, removes the selected pairs' mapping.
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, grid.visualRect(grid.model()->index(1, 0)).center());
  // Both pairs go although the pointer was on row 1 only, so first and second must not be used
  // from here on.
  EXPECT_EQ(0, Project.MappedTables().Count());
}

// Including a pair checks it when the project's AutoCheckTables or the preferences'
// AutoCheckDM is on, else its check stays; excluding always unchecks.
TEST_F(DataObjectMapTest, IncludingChecksByTheProjectOrThePreferences) {
  Page.lbSrc->setCurrentRow(0);
  Page.lbTgt->setCurrentRow(0);
  Page.MapSelected();
  ASSERT_EQ(1, Project.MappedTables().Count());
  TDCTable& pair = *Project.MappedTables().Items(0);
  TPreferences prefs;
  Page.SystemSettings = &prefs;
  Page.vtMap->selectAll();
  struct Case {
    bool Project, Preferences, Checked;
  };
  for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
    // Both switches are set in every round, so no case inherits a value from the one before.
    Project.SetSelectionSetting(9, c.Project);
    prefs.GeneralSettings()->AutoCheckDM = c.Preferences;
    // The pair starts unchecked and is then excluded by ChangeSelect(2), so that ChangeSelect(1)
    // really changes Include. With both switches off the check must therefore stay off.
    pair.SetSelected(false);
    Page.ChangeSelect(2);
    EXPECT_FALSE(pair.Selected());
    Page.ChangeSelect(1);
    EXPECT_TRUE(pair.Include);
    EXPECT_EQ(pair.Selected(), c.Checked) << c.Project << c.Preferences;
  }
  // prefs is local to this test while the page lives on until the fixture is destroyed, so the
  // pointer is taken back before prefs goes.
  Page.SystemSettings = nullptr;
}

// The check picture above the grid: its check half includes, its uncheck half excludes, the
// visible rows when fewer than two are selected, else the selected rows.
TEST_F(DataObjectMapTest, ThePictureIncludesOrExcludesTheVisibleOrTheSelectedRows) {
  for (int pair = 0; pair < 2; ++pair) {
    Page.lbSrc->setCurrentRow(0);
    Page.lbTgt->setCurrentRow(0);
    Page.MapSelected();
  }
  ASSERT_EQ(2, Project.MappedTables().Count());
  ASSERT_NE(Page.iCheckNoCheck, nullptr);
  EXPECT_EQ(QSize(32, 16), Page.iCheckNoCheck->size());
  TDCTable& first = *Project.MappedTables().Items(0);
  TDCTable& second = *Project.MappedTables().Items(1);
  ASSERT_EQ("a", second.TgtOwner);
  Page.eFilter->setText("audit");
  // The filter hides row 0, shop.orders, and leaves shop.audit as the only visible row, so a click
  // on the picture may change that pair alone.
  Page.ApplyFilterEdit(false);
  ASSERT_TRUE(Page.vtMap->isRowHidden(0, QModelIndex()));
  // A release on the uncheck half, as the mouse gives it.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 8), Page.iCheckNoCheck->mapToGlobal(QPointF(20, 8)),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Page.iCheckNoCheck, &release);
  EXPECT_TRUE(first.Include) << "hidden by the filter";
  EXPECT_FALSE(second.Include);
  EXPECT_FALSE(second.Selected());
  Page.ApplyFilterEdit(true);
  ASSERT_FALSE(Page.vtMap->isRowHidden(0, QModelIndex()));
  Page.vtMap->selectAll();
  // With two rows selected the selection decides. The positions 18 and 17 sit on either side of
  // the border between the halves: 18 still excludes and 17 already includes.
  Page.PictureReleased(18);
  EXPECT_FALSE(first.Include) << "both selected rows";
  Page.PictureReleased(17);
  EXPECT_TRUE(first.Include);
  EXPECT_TRUE(second.Include);
  EXPECT_EQ(second.Selected(), Project.AutoCheckTables()) << "an included table is checked only when the project says so";
}

// Auto Map and Guess pair the candidates and refill the grid and the lists; Clear Auto returns
// the pairs made so; Remove Map unmaps every selected row.
TEST_F(DataObjectMapTest, AutoMapGuessClearAutoAndRemovingThreeSelectedRows) {
  // Each source is either in the list or in a pair, so the two numbers add up to the fixture's 2
  // sources whatever the buttons matched. This holds only until the test adds a third source
  // below.
  const auto shown_as_mapped = [&] {
    EXPECT_EQ(Page.vtMap->model()->rowCount(), Project.MappedTables().Count());
    EXPECT_EQ(Page.lbSrc->count() + Project.MappedTables().Count(), 2);
  };
  // The button is found by its caption and clicked, so the check covers its connection to the page
  // as well as the matching.
  for (QPushButton* button : Page.findChildren<QPushButton*>())
    if (button->text() == "Guess")
      button->click();
  ASSERT_GE(Project.MappedTables().Count(), 1) << "shop.audit and an audit of the target";
  shown_as_mapped();
  EXPECT_EQ("audit", Project.MappedTables().Items(0)->TgtTable);
  for (QPushButton* button : Page.findChildren<QPushButton*>())
    if (button->text() == "Clear Auto")
      button->click();
  shown_as_mapped();
  Page.ClearAll();
  for (QPushButton* button : Page.findChildren<QPushButton*>())
    if (button->text() == "Auto Map")
      button->click();
  shown_as_mapped();

  Page.ClearAll();
  // A third source gives each of the three targets a partner. It is entered in the project
  // directly, so ShowUnmapped() has to refill the lists before the loop can choose it.
  TDCTable& source = *Project.UnMappedTables().Add();
  source.SrcOwner = "shop";
  source.SrcTable = "extra";
  source.MapState = TDCMapState::cmsNoTarget;
  Page.ShowUnmapped();
  for (int pair = 0; pair < 3; ++pair) {
    Page.lbSrc->setCurrentRow(0);
    Page.lbTgt->setCurrentRow(0);
    Page.MapSelected();
  }
  ASSERT_EQ(3, Project.MappedTables().Count());
  Page.vtMap->selectAll();
  // click() does nothing on a disabled button, so it is enabled first, whatever selectAll() did to
  // it.
  Page.bUnmap->setEnabled(true);
  Page.bUnmap->click();
  EXPECT_EQ(0, Project.MappedTables().Count());
  EXPECT_EQ(0, Page.vtMap->model()->rowCount()) << "three rows fewer";
  EXPECT_EQ(3, Page.lbSrc->count());
  EXPECT_EQ(3, Page.lbTgt->count());
}

// The page's texts, and the note of a project in automatic mode.
TEST_F(DataObjectMapTest, TheButtonsAndNotesCarryTheirTexts) {
  std::map<std::string, std::string> hints;
  for (QPushButton* button : Page.findChildren<QPushButton*>())
    hints[button->text().toStdString()] = button->toolTip().toStdString();
  const std::map<std::string, std::string> expected = {
      {"Done", "Finalize Table selection and mapping"},
      {"Clear Auto", "Clear Auto Map Items or fresh Auto Map items"},
      {"Guess", "Match tables based on best guess"},
      {"Auto Map", "Automatically map objects with matching names"},
      {"Map", "Map Selected Source and Target Objects"},
      {"Remove Map", "Removing mapping from selected objects"},
      {"Clear All", "Clear all mapped objects"}};
  // Indexing the map with a caption that no button has gives an empty hint, so a missing button
  // fails here under its caption.
  for (const auto& [caption, hint] : expected)
    EXPECT_EQ(hint, hints[caption]) << caption;
  EXPECT_EQ("Automatically select target object when selecting a source of the same name",
            Page.cbAuto->toolTip().toStdString());
  std::vector<std::string> labels;
  for (QLabel* label : Page.findChildren<QLabel*>())
    labels.push_back(label->text().toStdString());
  for (const char* text : {"Mapped and Unmapped Tables and Views", "Double Click Mapped object to Unmap",
                           "Unmapped Source", "Unmapped Target"})
    EXPECT_NE(std::find(labels.begin(), labels.end(), text), labels.end()) << text;
  // "Owner" stands twice: column 1 is the source's owner and column 4 the target's.
  const std::vector<std::string> captions = {"Include", "Owner", "Source", "Target", "Owner"};
  for (int column = 0; column < 5; ++column)
    EXPECT_EQ(captions[static_cast<size_t>(column)],
              Page.vtMap->model()->headerData(column, Qt::Horizontal).toString().toStdString());
  Project.SetUpdateMode(1);
  Page.Load();
  EXPECT_EQ("Automatic mode active, all available tables will be added.", Page.lCheckTables->text().toStdString());
}

// "Auto Find Target" gives way to "Auto" when the page is too narrow for the buttons' row.
TEST_F(DataObjectMapTest, ANarrowPageShortensTheAutoFindCaption) {
  QWidget host;
  host.resize(1400, 600);
  // setParent() hides a widget, so the page is shown again after it has its new parent.
  Page.setParent(&host);
  host.show();
  Page.show();
  Page.resize(1400, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(Page.cbAuto->text().toStdString(), "Auto Find Target");
  EXPECT_EQ(Page.cbAuto->width(), 122);
  // No layout ties the page to its host, so both are resized; the events are then processed for
  // the caption and the width to follow.
  host.resize(520, 600);
  Page.resize(520, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(Page.cbAuto->text().toStdString(), "Auto");
  EXPECT_EQ(Page.cbAuto->width(), 55);
  EXPECT_TRUE(Page.cbAuto->isChecked()) << "the same check box";
  Page.hide();
  // A QWidget deletes its children when it is destroyed, and Page is a member of the fixture, not
  // a heap object. It has to leave host before host goes out of scope, so nothing above may return
  // early; that is why the checks are EXPECT and not ASSERT.
  Page.setParent(nullptr);
}

// Runs without the fixture, on a project that was given neither schemas nor candidates: Load() has
// to cope with that and put the failure text in lLoad. Here too the project is declared first, so
// that it outlives the page.
TEST(DataObjectMapEmptyTest, WithoutSchemasOnlyTheFailureShows) {
  TDataCompareProject project;
  TfDataObjectMap page;
  page.Project = &project;
  page.MappedTables = &project.MappedTables();
  page.Load();
  EXPECT_EQ("Schema load failed - Please try again later", page.lLoad->text().toStdString());
}

} // namespace
} // namespace orv::ui
