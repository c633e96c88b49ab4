// Faults the live setup runs showed, on fixture schemas offscreen: a check changed with Space
// or by the key panel's close lost the grid's focused row, so the next "Set Filters", "Select
// Index" or "Configure Columns" worked on the first table instead; the column, table list and
// table mapping pages, shown as modal pop-ups, never closed with "Done"; and the table mapping
// page took no clicks in its "Include" column and no double clicks.
#include "ui/data/data_selection.h"

#include "model/constraint_col.h"
#include "model/model_classes.h"
#include "model/mysql/mysql_column.h"
#include "model/mysql/mysql_keys.h"
#include "model/mysql/mysql_schema.h"
#include "model/mysql/mysql_table.h"
#include "project/data_compare_project.h"
#include "project/dc_tables.h"
#include "project/option_classes.h"
#include "ui/data/data_col_selection.h"
#include "ui/data/data_object_map.h"
#include "ui/data/data_sel_item.h"
#include "ui/data/data_tbl_list.h"
#include "ui/dialogs/popup_drop_down.h"
#include "ui/dialogs/std_dlg_types.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace orv::ui {
namespace {

/// A MySQL table of id (the primary key) and name.
void AddSetupFaultTable(TMySQLSchema& Schema, const std::string& Name) {
  auto table = std::make_unique<TMySQLTable>();
  table->SetName(Name);
  table->SetOwner("shop");
  int position = 1;
  for (const char* column_name : {"id", "name"}) {
    auto column = std::make_unique<TMySQLColumn>();
    column->ColName = column_name;
    column->BaseType = column->ColName == "id" ? "int" : "varchar";
    column->SetDataType(column->BaseType);
    column->ColPos = position++;
    table->Columns().Add(std::move(column));
  }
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

std::unique_ptr<TMySQLSchema> SetupFaultSchema() {
  auto schema = std::make_unique<TMySQLSchema>();
  for (const char* name : {"customers", "orders", "stock"})
    AddSetupFaultTable(*schema, name);
  return schema;
}

class DataSetupFaultsTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    RegisterOptionClasses();
    Project.SetSourceType("TMySQLConnection");
    Project.SetTargetType("TMySQLConnection");
    Project.CreateOptions();
    Project.SetUpdateMode(2);
    Page.resize(948, 672);
    Page.StartLoad = [this](TDataCompareProject&, TControlCallback Done, TFlowControlCallback) {
      Pending = std::move(Done);
    };
    Page.ValidateConnect = [] { return true; };
    Page.PopPage = [](QWidget*) { return 1; };
    Page.ShowToast = [](const std::string&) {};
    Page.SetCurrentProject(&Project);
    Page.Load();
    Page.show();
    Page.NowShow();
    ASSERT_TRUE(Pending);
    Project.SetSourceDataSchema(SetupFaultSchema());
    Project.SetTargetDataSchema(SetupFaultSchema());
    TCommandData none;
    bool cancel = false;
    Pending(-1, TCUAction::taLoadDataSchema, TConnectSide::csiBoth, none, &Project, TStatusResult::srLoadDone,
            cancel);
    ASSERT_EQ(Project.MappedTables().Count(), 3);
  }

  int RowOf(const std::string& Name) const {
    for (int row = 0; row < Project.MappedTables().Count(); ++row)
      if (Project.MappedTables().Items(row)->SrcTable == Name)
        return row;
    return -1;
  }

  TDataCompareProject Project{nullptr, nullptr};
  TfDataSelection Page;
  TControlCallback Pending;
};

TEST_F(DataSetupFaultsTest, ACheckChangedOnARowLeavesItFocusedForTheNextCommand) {
  // Not the first row: losing the focus sends the next command to row 0.
  const int row = RowOf("stock") == 0 ? RowOf("orders") : RowOf("stock");
  TDCTable* table = Project.MappedTables().Items(row);
  Page.SetFocusedRow(row);
  Page.ToggleCheckedSelected();
  EXPECT_EQ(Page.FocusedRow(), row) << "Space";
  Page.SetFiltersClick();
  EXPECT_EQ(Page.fDataSel->FndTable, table) << "the row filter of the row toggled";
  Page.FDropPanel->ClosePop(true, false);

  // The header's check-all glyph, then the key panel and its close.
  const int left = Page.vtMapped->columnWidth(0) / 2 - 16;
  Page.HeaderClick(0, left + 8, false);
  EXPECT_EQ(Page.FocusedRow(), row) << "check all";
  Page.SelectIndexClick();
  ASSERT_EQ(Page.fDataSel->FndTable, table);
  Page.FDropPanel->ClosePop(true, false);
  EXPECT_EQ(Page.FocusedRow(), row) << "the key panel's close";
  Page.ConfigureColumnsClick();
  EXPECT_EQ(Page.fDataColSel->FndTable, table);
}

TEST_F(DataSetupFaultsTest, DoneEndsTheColumnTableListAndMappingPages) {
  Page.SetFocusedRow(0);
  TfDataColSelection& columns = *Page.fDataColSel;
  columns.MappedTables = &Project.MappedTables();
  columns.Project = &Project;
  columns.Load(0);
  SetModalResult(&columns, mrNone);
  columns.bClose->click();
  EXPECT_EQ(ModalResult(&columns), mrOk);

  TfDataObjectMap map;
  map.Project = &Project;
  map.MappedTables = &Project.MappedTables();
  map.Load();
  map.bClose->click();
  EXPECT_EQ(ModalResult(&map), mrOk);

  // Without a project both lists close at once.
  TfDataTblList list;
  list.bClose->click();
  EXPECT_EQ(ModalResult(&list), mrOk);
  TfDataObjectMap bare;
  bare.bClose->click();
  EXPECT_EQ(ModalResult(&bare), mrOk);
}

// The mapping page unpairs tables, which frees them: the column page, shown on one of them
// before, lets go of it, or the window's next picture would ask it about the freed table.
TEST_F(DataSetupFaultsTest, APairUnmappedOnTheMappingPageIsNoLongerShownByTheColumnPage) {
  const int row = RowOf("orders");
  Page.SetFocusedRow(row);
  Page.ConfigureColumnsClick();
  TfDataColSelection& columns = *Page.fDataColSel;
  ASSERT_EQ(columns.FndTable, Project.MappedTables().Items(row));
  ASSERT_EQ(columns.vtMapCols->model()->rowCount(), 2);
  int unmapped = 0;
  Page.PopPage = [&](QWidget* Shown) {
    TfDataObjectMap& map = *Page.fDataObjMap;
    if (Shown != &map || !map.Mapper)
      return 1;
    map.vtMap->selectionModel()->select(map.vtMap->model()->index(row, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const int before = Project.MappedTables().Count();
    map.UnmapSelected();
    unmapped = before - Project.MappedTables().Count();
    return 1;
  };
  Page.SelectTablesClick();
  ASSERT_EQ(unmapped, 1) << "the pair was unmapped on the mapping page";
  EXPECT_EQ(columns.FndTable, nullptr);
  EXPECT_EQ(columns.vtMapCols->model()->rowCount(), 0);
  (void)columns.grab();
}

// The table mapping page took no clicks in its "Include" column, no Space and no double
// clicks: a pair could not be left out there, and the page's own hint to double-click did
// nothing.
TEST_F(DataSetupFaultsTest, TheMappingPageIncludesOnAClickAndMapsOrUnmapsOnADoubleClick) {
  TfDataObjectMap& map = *Page.fDataObjMap;
  map.MappedTables = &Project.MappedTables();
  map.Project = &Project;
  map.resize(853, 534);
  map.show();
  map.Load();
  ASSERT_EQ(map.vtMap->model()->rowCount(), 3);
  const QModelIndex include = map.vtMap->model()->index(1, 0);
  TDCTable& pair = *Project.MappedTables().Items(1);
  pair.Include = true;
  pair.SetSelected(true);
  map.vtMap->setCurrentIndex(include);
  const auto click_include = [&] {
    QTest::mouseClick(map.vtMap->viewport(), Qt::LeftButton, Qt::NoModifier, map.vtMap->visualRect(include).center());
  };
  click_include();
  EXPECT_FALSE(pair.Include);
  EXPECT_FALSE(pair.Selected()) << "an excluded pair is unchecked";
  click_include();
  EXPECT_TRUE(pair.Include);
  EXPECT_EQ(map.vtMap->model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  // Space toggles the selected pairs as well.
  map.vtMap->selectionModel()->select(include, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QCoreApplication::sendEvent(map.vtMap, &space);
  EXPECT_FALSE(pair.Include);
  QCoreApplication::sendEvent(map.vtMap, &space);
  EXPECT_TRUE(pair.Include);

  // A double click on the grid unmaps the selected pair, one in a list maps the candidates.
  const std::string name = pair.SrcTable;
  map.vtMap->selectionModel()->select(include, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  emit map.vtMap->doubleClicked(map.vtMap->model()->index(1, 2));
  ASSERT_EQ(map.vtMap->model()->rowCount(), 2);
  ASSERT_EQ(map.lbSrc->count(), 1);
  ASSERT_EQ(map.lbTgt->count(), 1);
  map.lbSrc->setCurrentRow(0);
  map.lbTgt->setCurrentRow(0);
  emit map.lbTgt->itemDoubleClicked(map.lbTgt->item(0));
  EXPECT_EQ(map.vtMap->model()->rowCount(), 3);
  EXPECT_EQ(map.lbSrc->count(), 0);
  EXPECT_GE(RowOf(name), 0);
}

// Space on the table list page's grid includes or excludes the selected rows; a change of
// Include rebuilt the grid, so the selection and the text filter's hidden rows were lost.
TEST_F(DataSetupFaultsTest, SpaceOnTheTableListIncludesOrExcludesTheSelectedRowsAndKeepsTheFilter) {
  TfDataTblList& list = *Page.fDataTblList;
  list.MappedTables = &Project.MappedTables();
  list.Project = &Project;
  list.resize(853, 534);
  list.show();
  list.Load();
  const int row = RowOf("stock");
  TDCTable& table = *Project.MappedTables().Items(row);
  table.Include = true;
  list.eFilter->setText("stock");
  list.ApplyTextFilter(false);
  list.vtMap->selectionModel()->select(list.vtMap->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QCoreApplication::sendEvent(list.vtMap, &space);
  EXPECT_FALSE(table.Include);
  EXPECT_FALSE(table.Selected());
  QCoreApplication::sendEvent(list.vtMap, &space);
  EXPECT_TRUE(table.Include);
  EXPECT_TRUE(list.vtMap->isRowHidden(RowOf("orders"), QModelIndex())) << "the filter still hides it";
}

// A check changed on a grid narrowed by the text filter showed every row again.
TEST_F(DataSetupFaultsTest, ACheckChangedOnAFilteredGridKeepsTheFilter) {
  auto shown = [this] {
    std::vector<std::string> names;
    const std::vector<bool> visible = Page.VisibleRows();
    for (int row = 0; row < int(visible.size()); ++row)
      if (visible[size_t(row)])
        names.push_back(Project.MappedTables().Items(row)->SrcTable);
    return names;
  };
  for (int row = 0; row < Project.MappedTables().Count(); ++row) {
    Project.MappedTables().Items(row)->Include = true;
    Project.MappedTables().Items(row)->SetSelected(true);
  }
  Page.eFilter->setText("cust");
  Page.ApplyFilterEdit(false);
  ASSERT_EQ(shown(), std::vector<std::string>{"customers"});
  Page.SetFocusedRow(RowOf("customers"));
  Page.ToggleCheckedSelected();
  EXPECT_EQ(shown(), std::vector<std::string>{"customers"}) << "Space";
  const int left = Page.vtMapped->columnWidth(0) / 2 - 16;
  Page.HeaderClick(0, left + 24, false);
  EXPECT_EQ(shown(), std::vector<std::string>{"customers"}) << "uncheck all";
  EXPECT_TRUE(Project.MappedTables().Items(RowOf("orders"))->Selected()) << "a row the filter hides keeps its check";
  Page.SelectIndexClick();
  Page.FDropPanel->ClosePop(true, false);
  EXPECT_EQ(shown(), std::vector<std::string>{"customers"}) << "the key panel's close";
}

} // namespace
} // namespace orv::ui
