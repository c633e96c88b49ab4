// The setup pages of a data compare project end to end on the PostgreSQL test server (and, for
// a pair across the two kinds of server, on the MariaDB one too): a new persistent project in
// the project editor, through the wizard to the table card filled by a real schema load, the
// tables, keys, filters, columns and conversions chosen on the pages as a user would, then
// Run: the editor saves the project and the data compare tab shows what the pages set up.

#include "ui/data/data_setup_live_fixture.h"
#include "ui/data/data_tbl_list.h"

#include <QtCore/QPointer>

namespace orv::ui::test_script {
namespace {

// PostgreSQL: two tables of three are checked; the keyless one gets a custom key on the key
// panel and the row filter "WHERE id > 10", the other has a column unmapped and a conversion.
TEST_F(DataSetupLiveTest, OnPostgreSQLTheRunComparesWhatThePagesSetUp) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase source(server, "orv_setup_s");
  orv::test::TPgTestDatabase target(server, "orv_setup_t");
  for (auto* db : {&source, &target})
    db->Exec("create table orders (id int not null, v varchar(10)); "
             "create table customers (id int primary key, name varchar(20), note varchar(20)); "
             "create table audit_log (id int primary key, what varchar(20))");
  // orders: below the filter, id 3 is in the target only and id 5 differs; above it, id 11
  // differs and id 12 is in the source only.
  source.Exec("insert into orders select g, 'o' || g from generate_series(1, 12) g where g <> 3");
  target.Exec("insert into orders select g, case when g in (5, 11) then 'changed' else 'o' || g end "
              "from generate_series(1, 11) g");
  // customers: 1 differs only in case (upper-cased on the source by the conversion), 2 really
  // differs, 3 differs only in the unmapped note.
  source.Exec("insert into customers values (1, 'ABC', 'n'), (2, 'def', 'n'), (3, 'ghi', 'same')");
  target.Exec("insert into customers values (1, 'abc', 'n'), (2, 'xyz', 'n'), (3, 'ghi', 'other')");
  source.Exec("insert into audit_log values (1, 'a')");
  target.Exec("insert into audit_log values (1, 'b')");
  StartForSetup();
  OpenNewProject("Pg setup", "TPGConnection", server, source.Name(), target.Name());
  ASSERT_NO_FATAL_FAILURE(WizardToTheTableCard());
  ASSERT_GE(RowOf("orders"), 0);
  ASSERT_GE(RowOf("customers"), 0);
  ASSERT_GE(RowOf("audit_log"), 0);
  TfDataSelection& page = *Page();
  UncheckAll();
  ToggleRow("orders");
  EXPECT_FALSE(Table("orders").Selected()) << "a table without a key cannot be checked";

  // The key panel: "Custom Sort" is all a keyless table offers; chosen, it starts a key of no
  // columns, a click on id's "Pos" makes id the key, and closing the panel keeps it.
  page.SetFocusedRow(RowOf("orders"));
  page.bSortSelection->click();
  TfDataSelItem& item = *page.fDataSel;
  ASSERT_TRUE(item.dpIndexMap->isVisible());
  ASSERT_EQ(item.FndTable, &Table("orders"));
  ASSERT_EQ(item.cbSort->count(), 1);
  EXPECT_EQ(item.cbSort->itemText(0).toStdString(), "Custom Sort");
  item.cbSort->setCurrentIndex(0);
  int id_row = -1;
  for (int row = 0; row < item.vtMapCols->model()->rowCount(); ++row)
    if (item.vtMapCols->model()->index(row, 1).data().toString() == "id")
      id_row = row;
  ASSERT_GE(id_row, 0);
  item.ClickPos(id_row);
  EXPECT_EQ(item.vtMapCols->model()->index(id_row, 2).data().toString().toStdString(), "1");
  page.FDropPanel->ClosePop(true, false);
  EXPECT_TRUE(Table("orders").HasCustomIndex);
  ToggleRow("orders");
  EXPECT_TRUE(Table("orders").Selected());

  // The row filter of the row still focused after its check, typed on the source and copied
  // to the target.
  page.bFilters->click();
  ASSERT_TRUE(item.dpFilter->isVisible());
  item.eSrcWhere->SetText("WHERE id > 10");
  item.bCopy->click();
  page.FDropPanel->ClosePop(true, false);
  EXPECT_TRUE(item.lFilterFault->isHidden()) << item.lFilterFault->text().toStdString();
  EXPECT_EQ(Table("orders").SrcFilter, "id > 10");
  EXPECT_EQ(Table("orders").TgtFilter, "id > 10");

  // The column page of customers: note unmapped, an upper-casing conversion on the source name.
  ToggleRow("customers");
  ASSERT_TRUE(Table("customers").Selected());
  TfDataColSelection& columns = *page.fDataColSel;
  PopThrough(page.bColSelection, &columns, [&] {
    auto row_of = [&](const char* Name) {
      for (int row = 0; row < columns.vtMapCols->model()->rowCount(); ++row)
        if (Table("customers").MappedCols().Items(row)->SrcCol == Name)
          return row;
      return -1;
    };
    const int note = row_of("note");
    ASSERT_GE(note, 0);
    columns.vtMapCols->selectionModel()->select(columns.vtMapCols->model()->index(note, 1),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    columns.bUnmap->setEnabled(true);
    columns.bUnmap->click();
    EXPECT_EQ(columns.lbSrc->count(), 1);
    const int name = row_of("name");
    ASSERT_GE(name, 0);
    columns.ClickCell(name, 0);
    ASSERT_TRUE(columns.dpConvert->isVisible());
    columns.eDataConvert->SetText("upper(\"name\")");
    // Compared upper-cased, saved and shown as stored.
    columns.cbOnlyCompare->setChecked(true);
    EXPECT_TRUE(columns.CloseConversion());
    columns.bClose->click();
  });
  EXPECT_EQ(Table("customers").MappedCols().Count(), 2);
  EXPECT_TRUE(Table("customers").Selected()) << "the key column is still mapped";

  // Finish gives the cards back; Run saves and compares.
  ASSERT_NO_FATAL_FAILURE(FinishWizard());
  ASSERT_EQ(Editor->FDataWizard, nullptr);
  TfDataCompare* form = Run();
  ASSERT_NE(form, nullptr) << EntryItem->AlertMsg << ::testing::PrintToString(FServices.Toasts);
  const auto results = Results(*form);
  ASSERT_EQ(results.size(), 2u) << "the two checked tables only";
  ASSERT_TRUE(results.count("orders") && results.count("customers"));
  const TDC_Result& orders = *results.at("orders");
  EXPECT_EQ(orders.InSource, 1) << "id 12";
  EXPECT_EQ(orders.Different, 1) << "id 11; id 5 is filtered out";
  EXPECT_EQ(orders.InTarget, 0) << "id 3 is filtered out";
  EXPECT_EQ(orders.Identical, 0);
  const TDC_Result& customers = *results.at("customers");
  EXPECT_EQ(customers.Different, 1) << "only id 2: the conversion evens out 1, the unmapped note 3";
  EXPECT_EQ(customers.Identical, 2);
  EXPECT_EQ(customers.InSource + customers.InTarget, 0);

  // The row grid of customers has no column for the unmapped note.
  for (int row = 0; row < form->Model()->rowCount(); ++row)
    if (form->Model()->Result(row)->SrcName == "customers")
      form->DisplayCompare(row);
  TfDataCmp* grid = form->RowGrid();
  ASSERT_NE(grid, nullptr);
  std::string headers;
  for (int column = 0; column < grid->Model()->columnCount(); ++column)
    headers += grid->Model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString() + "|";
  EXPECT_NE(headers.find("name"), std::string::npos) << headers;
  EXPECT_EQ(headers.find("note"), std::string::npos) << headers;
  // The compare-only conversion leaves the stored value in the grid.
  std::string cells;
  for (int row = 0; row < grid->Model()->rowCount(); ++row)
    for (const std::string& cell : grid->Model()->Cells(row))
      cells += cell + "|";
  EXPECT_NE(cells.find("def"), std::string::npos) << cells;
  EXPECT_EQ(cells.find("DEF"), std::string::npos) << cells;

  // The synchronisation script (F9) works by the custom key and within the filter: id 11 is
  // updated, id 12 inserted, and nothing at or below 10 is touched.
  form->Action("aDataScript")->trigger();
  // The script tab opens once the row grid's checks are written, from the indexer's report.
  ASSERT_TRUE(PumpUntil([&] { return !form->SyncWaiting(); }));
  TTabItem* script_tab = Tabs().FindActiveTab(EntryItem, {TTabType::ttDataScript});
  auto* script = script_tab ? dynamic_cast<TfSvrSync*>(script_tab->Form.get()) : nullptr;
  ASSERT_NE(script, nullptr) << ::testing::PrintToString(FServices.Toasts);
  ASSERT_TRUE(PumpUntil([script] { return !script->Pending(); }));
  std::string text;
  EXPECT_TRUE(PumpUntil([&] {
    text = script->Runner()->Editor().Text();
    return text.find("Data Synchronization script") != std::string::npos &&
           text.find("Just a moment") == std::string::npos;
  }, 20));
  EXPECT_NE(text.find("\"id\"=11"), std::string::npos) << text;
  EXPECT_EQ(text.find("\"id\"=5"), std::string::npos) << text;
  EXPECT_EQ(text.find("\"id\"=3"), std::string::npos) << text;
  EXPECT_NE(text.find("INSERT INTO"), std::string::npos) << text;
  EXPECT_EQ(text.find("DELETE FROM"), std::string::npos) << text;
  EXPECT_EQ(text.find("note"), std::string::npos) << "the unmapped column is not scripted";
  EXPECT_NE(text.find("'def'"), std::string::npos) << "the compare-only conversion scripts the stored value";
  EXPECT_EQ(text.find("'DEF'"), std::string::npos) << text;

  // The saved project opened again in an editor tab of its own: the table card shows the two
  // checked tables with their key, filter and columns as they were set, without a reload.
  Editor.reset();
  TTabItem* edit = Tabs().EditProjectEditTab(EntryItem);
  ASSERT_NE(edit, nullptr);
  auto* reopened = dynamic_cast<TfEditProject*>(edit->Form.get());
  ASSERT_NE(reopened, nullptr);
  ASSERT_TRUE(PumpUntil([reopened] { return reopened->GetCurrentProject() != nullptr; }, 60));
  if (reopened->FDataWizard)
    reopened->FDataWizard->bCancel->click();
  TfDataSelection* card = reopened->DataSelection;
  ASSERT_NE(card, nullptr);
  auto& saved = *static_cast<TDataCompareProject*>(reopened->GetCurrentProject());
  std::map<std::string, const TDCTable*> checked;
  for (int row = 0; row < saved.MappedTables().Count(); ++row)
    if (saved.MappedTables().Items(row)->Selected())
      checked[saved.MappedTables().Items(row)->SrcTable] = saved.MappedTables().Items(row);
  ASSERT_EQ(checked.size(), 2u);
  ASSERT_TRUE(checked.count("orders") && checked.count("customers"));
  EXPECT_TRUE(checked["orders"]->HasCustomIndex);
  EXPECT_EQ(checked["orders"]->SrcFilter, "id > 10");
  EXPECT_EQ(checked["customers"]->MappedCols().Count(), 2);
  for (int row = 0; row < saved.MappedTables().Count(); ++row) {
    const std::string name = saved.MappedTables().Items(row)->SrcTable;
    auto cell = [&](int Column) {
      return card->vtMapped->model()->index(row, Column).data().toString().toStdString();
    };
    if (name == "orders") {
      EXPECT_EQ(cell(3), "Custom Sort");
      // The filter's mark is painted from the row's stored filter.
      EXPECT_FALSE(saved.MappedTables().Items(row)->SrcFilter.empty());
    }
    if (name == "customers") {
      EXPECT_EQ(cell(4), "2 of 2") << "the unmapped columns are not stored";
    }
  }
  reopened->SelectTab(TEditTab::etData);
  EXPECT_FALSE(card->ThreadRunning()) << "a persistent project's saved tables show without a reload";

  // "Reload Schema" keeps the persistent project's choices: note stays out of the pairs.
  card->bRefresh->click();
  ASSERT_TRUE(card->ThreadRunning());
  ASSERT_TRUE(PumpUntil([card] { return !card->ThreadRunning(); }, 120));
  ASSERT_TRUE(card->Loaded);
  checked.clear();
  for (int row = 0; row < saved.MappedTables().Count(); ++row)
    if (saved.MappedTables().Items(row)->Selected())
      checked[saved.MappedTables().Items(row)->SrcTable] = saved.MappedTables().Items(row);
  ASSERT_EQ(checked.size(), 2u);
  ASSERT_TRUE(checked.count("orders") && checked.count("customers"));
  EXPECT_TRUE(checked["orders"]->HasCustomIndex);
  EXPECT_EQ(checked["orders"]->SrcFilter, "id > 10");
  std::string mapped;
  for (int column = 0; column < checked["customers"]->MappedCols().Count(); ++column)
    mapped += checked["customers"]->MappedCols().Items(column)->SrcCol + " ";
  EXPECT_EQ(mapped, "id name ");
  EXPECT_EQ(checked["customers"]->UnMappedCols().Count(), 2) << "note, on each side";

  // The column page opens over the reopened editor as well, lists note as unmapped, and
  // closes with Done.
  for (int row = 0; row < saved.MappedTables().Count(); ++row)
    if (saved.MappedTables().Items(row)->SrcTable == "customers")
      card->SetFocusedRow(row);
  TfDataColSelection& columns_again = *card->fDataColSel;
  PopThrough(card->bColSelection, &columns_again, [&] {
    ASSERT_EQ(columns_again.lbSrc->count(), 1);
    EXPECT_EQ(columns_again.lbSrc->item(0)->text().toStdString().rfind("note (", 0), 0u);
    columns_again.bClose->click();
  });
}

// PostgreSQL: a column renamed in the target is left unmapped by the load; "Map" on the column
// page pairs it by hand, and the run compares the pair.
TEST_F(DataSetupLiveTest, OnPostgreSQLAColumnPairMadeByHandIsCompared) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase source(server, "orv_setup_cs");
  orv::test::TPgTestDatabase target(server, "orv_setup_ct");
  source.Exec("create table people (id int primary key, name varchar(20)); "
              "insert into people values (1, 'ann'), (2, 'bob'), (3, 'cid')");
  target.Exec("create table people (id int primary key, full_name varchar(20)); "
              "insert into people values (1, 'ann'), (2, 'rob'), (3, 'cid')");
  StartForSetup();
  OpenNewProject("Pg columns", "TPGConnection", server, source.Name(), target.Name());
  ASSERT_NO_FATAL_FAILURE(WizardToTheTableCard());
  TfDataSelection& page = *Page();
  ASSERT_GE(RowOf("people"), 0);
  ASSERT_EQ(Table("people").MappedCols().Count(), 1) << "id only";
  page.SetFocusedRow(RowOf("people"));
  if (!Table("people").Selected())
    page.ToggleCheckedSelected();
  ASSERT_TRUE(Table("people").Selected());
  TfDataColSelection& columns = *page.fDataColSel;
  PopThrough(page.bColSelection, &columns, [&] {
    ASSERT_EQ(columns.lbSrc->count(), 1);
    ASSERT_EQ(columns.lbTgt->count(), 1);
    EXPECT_EQ(columns.lbSrc->item(0)->text().toStdString().rfind("name (", 0), 0u)
        << columns.lbSrc->item(0)->text().toStdString();
    columns.lbSrc->item(0)->setSelected(true);
    columns.lbTgt->item(0)->setSelected(true);
    columns.bMap->click();
    EXPECT_EQ(columns.lbSrc->count(), 0);
    EXPECT_EQ(columns.vtMapCols->model()->rowCount(), 2);
    columns.bClose->click();
  });
  ASSERT_EQ(Table("people").MappedCols().Count(), 2);
  EXPECT_EQ(Table("people").MappedCols().Items(1)->TgtCol, "full_name");
  ASSERT_NO_FATAL_FAILURE(FinishWizard());
  TfDataCompare* form = Run();
  ASSERT_NE(form, nullptr) << EntryItem->AlertMsg << ::testing::PrintToString(FServices.Toasts);
  const auto results = Results(*form);
  ASSERT_TRUE(results.count("people"));
  EXPECT_EQ(results.at("people")->Different, 1) << "bob and rob";
  EXPECT_EQ(results.at("people")->Identical, 2);
}


// A page shown as a modal pop-up is handed to the main window when it closes; closing the
// editor frees the project and its mapped tables, and the pages go with it: none is left to
// answer or paint the freed table when the next tab dims the window.
TEST_F(DataSetupLiveTest, ClosingTheEditorTakesItsPopUpPagesAlongWithTheProject) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase source(server, "orv_setup_gs");
  orv::test::TPgTestDatabase target(server, "orv_setup_gt");
  for (auto* db : {&source, &target})
    db->Exec("create table people (id int primary key, name varchar(20), city varchar(20))");
  StartForSetup();
  OpenNewProject("Pg closed pages", "TPGConnection", server, source.Name(), target.Name());
  ASSERT_NO_FATAL_FAILURE(WizardToTheTableCard());
  TfDataSelection& page = *Page();
  ASSERT_GE(RowOf("people"), 0);
  page.SetFocusedRow(RowOf("people"));
  TfDataColSelection& columns = *page.fDataColSel;
  PopThrough(page.bColSelection, &columns, [&] {
    EXPECT_EQ(columns.vtMapCols->model()->rowCount(), 3);
    columns.bClose->click();
  });
  if (page.fDataObjMap && !Project().HideMapTables())
    PairByGuess();
  const QPointer<QWidget> pages[] = {page.fDataColSel, page.fDataObjMap, page.fDataTblList, page.fDataSel};
  EXPECT_FALSE(page.isAncestorOf(&columns)) << "a closed pop-up belongs to the main window";
  Editor.reset();
  // The column page's own questions, were it still there; then what the next tab's dimmer
  // does: a picture of the whole window.
  if (auto* column_page = dynamic_cast<TfDataColSelection*>(pages[0].data())) {
    EXPECT_EQ(column_page->vtMapCols->model()->rowCount(), 0);
    (void)column_page->grab();
  }
  (void)FMaster->grab();
  for (const QPointer<QWidget>& left : pages)
    EXPECT_TRUE(left.isNull()) << "a sub-page outlived the editor: " << left->objectName().toStdString();
}

// PostgreSQL with "Include Views in table list": a view is offered on the table mapping page
// and paired there by hand; it has no index, so it gets a custom key on the key panel, and the
// run compares its rows.
TEST_F(DataSetupLiveTest, OnPostgreSQLAViewPairedByHandWithACustomKeyIsCompared) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase source(server, "orv_setup_vs");
  orv::test::TPgTestDatabase target(server, "orv_setup_vt");
  for (auto* db : {&source, &target})
    db->Exec("create table base (id int primary key, v varchar(10), hidden int); "
             "create view shown as select id, v from base where id < 100");
  source.Exec("insert into base values (1, 'a', 0), (2, 'b', 0), (500, 'x', 0)");
  target.Exec("insert into base values (1, 'a', 0), (2, 'changed', 0), (3, 'c', 0), (600, 'y', 0)");
  StartForSetup();
  OpenNewProject("Pg views", "TPGConnection", server, source.Name(), target.Name());
  ASSERT_NO_FATAL_FAILURE(WizardToTheTableCard(false, atcTablesAndColumns, /*IncludeViews=*/true));
  TfDataSelection& page = *Page();
  EXPECT_EQ(page.lTitle->text().toStdString().rfind("Select Tables & Views for Data Compare", 0), 0u)
      << page.lTitle->text().toStdString();
  EXPECT_EQ(RowOf("shown"), -1) << "a view is a candidate, never paired by itself";
  UncheckAll();
  TfDataObjectMap& map = *page.fDataObjMap;
  PopThrough(page.bObjectMapping, &map, [&] {
    const QList<QListWidgetItem*> found = map.lbSrc->findItems("shown", Qt::MatchEndsWith);
    ASSERT_EQ(found.size(), 1) << map.lbSrc->count();
    map.lbSrc->setCurrentItem(found[0]);
    emit map.lbSrc->itemClicked(found[0]);
    ASSERT_NE(map.lbTgt->currentItem(), nullptr) << "Auto Find Target";
    EXPECT_TRUE(map.lbTgt->currentItem()->text().endsWith("shown"));
    ASSERT_TRUE(map.bMap->isEnabled());
    map.bMap->click();
    map.bClose->click();
  });
  ASSERT_GE(RowOf("shown"), 0) << "the view is paired by hand";
  page.SetFocusedRow(RowOf("shown"));
  page.bSortSelection->click();
  TfDataSelItem& item = *page.fDataSel;
  ASSERT_TRUE(item.dpIndexMap->isVisible());
  ASSERT_EQ(item.cbSort->count(), 1) << "Custom Sort only";
  item.cbSort->setCurrentIndex(0);
  int id_row = -1;
  for (int row = 0; row < item.vtMapCols->model()->rowCount(); ++row)
    if (item.vtMapCols->model()->index(row, 1).data().toString() == "id")
      id_row = row;
  ASSERT_GE(id_row, 0);
  item.ClickPos(id_row);
  page.FDropPanel->ClosePop(true, false);
  if (!Table("shown").Selected())
    page.ToggleCheckedSelected();
  ASSERT_TRUE(Table("shown").Selected());
  EXPECT_TRUE(Table("shown").HasCustomIndex);
  ASSERT_NO_FATAL_FAILURE(FinishWizard());
  TfDataCompare* form = Run();
  ASSERT_NE(form, nullptr) << EntryItem->AlertMsg << ::testing::PrintToString(FServices.Toasts);
  const auto results = Results(*form);
  ASSERT_EQ(results.size(), 1u);
  ASSERT_TRUE(results.count("shown"));
  const TDC_Result& shown = *results.at("shown");
  EXPECT_EQ(shown.Identical, 1);
  EXPECT_EQ(shown.Different, 1);
  EXPECT_EQ(shown.InTarget, 1);
  EXPECT_EQ(shown.InSource, 0);
}


// PostgreSQL names that need quoting: a schema and a table of mixed case, a key column of mixed
// case in the filter, and a conversion on a mixed-case column.
TEST_F(DataSetupLiveTest, OnPostgreSQLMixedCaseNamesTakeTheirFilterAndConversion) {
  ORV_REQUIRE_POSTGRES(server);
  orv::test::TPgTestDatabase source(server, "orv_setup_qs");
  orv::test::TPgTestDatabase target(server, "orv_setup_qt");
  for (auto* db : {&source, &target})
    db->Exec("create schema \"Sales\"; "
             "create table \"Sales\".\"Orders\" (\"OrderId\" int primary key, \"Amount\" numeric(10,2))");
  source.Exec("insert into \"Sales\".\"Orders\" values (1, 1.00), (2, 2.40), (3, 3.00), (4, 4.00)");
  target.Exec("insert into \"Sales\".\"Orders\" values (1, 9.00), (2, 2.10), (3, 3.60), (4, 4.00)");
  StartForSetup();
  OpenNewProject("Pg quoted", "TPGConnection", server, source.Name(), target.Name());
  ASSERT_NO_FATAL_FAILURE(WizardToTheTableCard());
  TfDataSelection& page = *Page();
  ASSERT_GE(RowOf("Orders"), 0);
  EXPECT_EQ(Table("Orders").SrcOwner, "Sales");
  UncheckAll();
  ToggleRow("Orders");
  ASSERT_TRUE(Table("Orders").Selected());
  page.bFilters->click();
  TfDataSelItem& item = *page.fDataSel;
  ASSERT_TRUE(item.dpFilter->isVisible());
  item.eSrcWhere->SetText("where \"OrderId\" > 1");
  item.bCopy->click();
  page.FDropPanel->ClosePop(true, false);
  EXPECT_EQ(Table("Orders").SrcFilter, "\"OrderId\" > 1");
  TfDataColSelection& columns = *page.fDataColSel;
  PopThrough(page.bColSelection, &columns, [&] {
    int amount = -1;
    for (int row = 0; row < Table("Orders").MappedCols().Count(); ++row)
      if (Table("Orders").MappedCols().Items(row)->SrcCol == "Amount")
        amount = row;
    ASSERT_GE(amount, 0);
    for (int side : {0, 4}) {
      columns.ClickCell(amount, side);
      ASSERT_TRUE(columns.dpConvert->isVisible());
      columns.eDataConvert->SetText("round(\"Amount\", 0)");
      EXPECT_TRUE(columns.CloseConversion()) << columns.lConvertFault->text().toStdString();
    }
    columns.bClose->click();
  });
  ASSERT_NO_FATAL_FAILURE(FinishWizard());
  TfDataCompare* form = Run();
  ASSERT_NE(form, nullptr) << EntryItem->AlertMsg << ::testing::PrintToString(FServices.Toasts);
  const auto results = Results(*form);
  ASSERT_TRUE(results.count("Orders"));
  const TDC_Result& orders = *results.at("Orders");
  EXPECT_EQ(orders.Identical, 2) << "2.40 and 2.10 round alike, as 4 and 4 are";
  EXPECT_EQ(orders.Different, 1) << "3.00 and 3.60 do not; id 1 is filtered out";
  EXPECT_EQ(orders.InSource + orders.InTarget, 0);
}

// PostgreSQL rows against MariaDB rows: the pages pair the tables across the two kinds of
// server, with a filter checked in each side's own dialect, and the run compares the values.
TEST_F(DataSetupLiveTest, APostgreSQLTableAgainstAMariaDBTableIsSetUpAndCompared) {
  ORV_REQUIRE_POSTGRES(pg);
  ORV_REQUIRE_MARIADB(my);
  orv::test::TPgTestDatabase source(pg, "orv_setup_xs");
  orv::test::TMySQLTestDatabase target(my, "_sux");
  source.Exec("create table items (id int primary key, v varchar(10), amount numeric(8,2)); "
              "insert into items values (1, 'a', 1.50), (2, 'b', 2.00), (3, 'c', 3.25), (20, 'z', 0)");
  target.ExecAll({"create table items (id int primary key, v varchar(10), amount decimal(8,2))",
                  "insert into items values (1, 'a', 1.50), (2, 'B', 2.00), (4, 'd', 4.00), (20, 'y', 0)"});
  StartForSetup();
  OpenNewProject("Cross", {"TPGConnection", &pg, source.Name()}, {"TMySQLConnection", &my, target.Name});
  ASSERT_NO_FATAL_FAILURE(WizardToTheTableCard());
  TfDataSelection& page = *Page();
  // The owners differ (public against none), so the pair is made by "Guess", by name alone.
  EXPECT_EQ(RowOf("items"), -1);
  EXPECT_EQ(PairByGuess(), 1);
  ASSERT_GE(RowOf("items"), 0);
  UncheckAll();
  ToggleRow("items");
  ASSERT_TRUE(Table("items").Selected());
  page.bFilters->click();
  TfDataSelItem& item = *page.fDataSel;
  ASSERT_TRUE(item.dpFilter->isVisible());
  item.eSrcWhere->SetText("\"id\" < 10");
  item.eTgtWhere->SetText("`id` < 10");
  page.FDropPanel->ClosePop(true, false);
  EXPECT_EQ(Table("items").SrcFilter, "\"id\" < 10") << item.lFilterFault->text().toStdString();
  EXPECT_EQ(Table("items").TgtFilter, "`id` < 10");
  ASSERT_NO_FATAL_FAILURE(FinishWizard());
  TfDataCompare* form = Run();
  ASSERT_NE(form, nullptr) << EntryItem->AlertMsg << ::testing::PrintToString(FServices.Toasts);
  const auto results = Results(*form);
  ASSERT_TRUE(results.count("items"));
  const TDC_Result& items = *results.at("items");
  EXPECT_EQ(items.Identical, 1) << "id 1";
  EXPECT_EQ(items.Different, 1) << "id 2: b and B";
  EXPECT_EQ(items.InSource, 1) << "id 3";
  EXPECT_EQ(items.InTarget, 1) << "id 4; id 20 is filtered out";
}

// Text keys across the two kinds of server: both readers sort them by code point with their
// letter case, and the run compares the pair instead of refusing it as out of key order.
TEST_F(DataSetupLiveTest, APostgreSQLTableAgainstAMariaDBTableWithTextKeysIsCompared) {
  ORV_REQUIRE_POSTGRES(pg);
  ORV_REQUIRE_MARIADB(my);
  orv::test::TPgTestDatabase source(pg, "orv_setup_xk");
  orv::test::TMySQLTestDatabase target(my, "_suk");
  source.Exec("create table codes (code varchar(10) primary key, v int); "
              "insert into codes values ('a', 1), ('B', 2), ('c', 3), ('D', 4), ('_x', 5), ('Z', 6)");
  target.ExecAll({"create table codes (code varchar(10) primary key, v int)",
                  "insert into codes values ('a', 1), ('B', 2), ('c', 30), ('D', 4), ('_x', 5), ('Z', 6)"});
  StartForSetup();
  OpenNewProject("Cross keys", {"TPGConnection", &pg, source.Name()}, {"TMySQLConnection", &my, target.Name});
  ASSERT_NO_FATAL_FAILURE(WizardToTheTableCard());
  PairByGuess();
  ASSERT_GE(RowOf("codes"), 0);
  if (!Table("codes").Selected())
    ToggleRow("codes");
  ASSERT_TRUE(Table("codes").Selected());
  ASSERT_NO_FATAL_FAILURE(FinishWizard());
  TfDataCompare* form = Run();
  ASSERT_NE(form, nullptr) << EntryItem->AlertMsg << ::testing::PrintToString(FServices.Toasts);
  const auto results = Results(*form);
  ASSERT_TRUE(results.count("codes"));
  const TDC_Result& codes = *results.at("codes");
  EXPECT_TRUE(codes.Completed);
  EXPECT_EQ(codes.Identical, 5);
  EXPECT_EQ(codes.Different, 1) << "c";
  EXPECT_EQ(codes.InSource + codes.InTarget, 0);
}

} // namespace
} // namespace orv::ui::test_script
