// The setup pages of a data compare project end to end on the MariaDB test server: table pairs
// made by hand on the table mapping page, a stored filter the pages refuse to run, and a
// semi-adaptive and a fully adaptive project, a table left out on the table list page and a
// database changed on the connection card, each run from the editor.

#include "ui/data/data_setup_live_fixture.h"
#include "ui/data/data_tbl_list.h"
#include "ui/projects/data_source_form.h"
#include "ui/dialogs/popup_drop_controls.h"
#include "ui/projects/mysql_connect.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFocusEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

namespace orv::ui::test_script {
namespace {

// MariaDB: the source's orders has no table of its name in the target; "Map" on the table
// mapping page pairs it with orders_hist by hand, and the run compares that pair.
TEST_F(DataSetupLiveTest, OnMariaDBATablePairedByHandIsThePairTheRunCompares) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_sus");
  orv::test::TMySQLTestDatabase target(server, "_sut");
  source.Exec("create table orders (id integer primary key, v varchar(10))");
  target.Exec("create table orders_hist (id integer primary key, v varchar(10))");
  for (auto* db : {&source, &target})
    db->Exec("create table items (id integer primary key, v varchar(10))");
  source.Exec("insert into orders values (1, 'a'), (2, 'b'), (4, 'new')");
  target.Exec("insert into orders_hist values (2, 'b'), (3, 'c'), (4, 'old'), (5, 'e')");
  StartForSetup();
  OpenNewProject("My setup", "TMySQLConnection", server, source.Name, target.Name);
  ASSERT_NO_FATAL_FAILURE(WizardToTheTableCard());
  TfDataSelection& page = *Page();
  EXPECT_EQ(RowOf("orders"), -1) << "no target of its name";
  ASSERT_GE(RowOf("items"), 0);
  UncheckAll();

  TfDataObjectMap& map = *page.fDataObjMap;
  PopThrough(page.bObjectMapping, &map, [&] {
    auto click_entry = [](QListWidget& List, const QString& Text) {
      const QList<QListWidgetItem*> found = List.findItems(Text, Qt::MatchEndsWith);
      if (found.size() != 1)
        return false;
      List.setCurrentItem(found[0]);
      emit List.itemClicked(found[0]);
      return true;
    };
    ASSERT_TRUE(click_entry(*map.lbSrc, "orders")) << map.lbSrc->count();
    ASSERT_TRUE(click_entry(*map.lbTgt, "orders_hist")) << map.lbTgt->count();
    ASSERT_TRUE(map.bMap->isEnabled());
    map.bMap->click();
    EXPECT_EQ(map.lbSrc->count(), 0);
    EXPECT_EQ(map.lbTgt->count(), 0);
    map.bClose->click();
  });
  ASSERT_GE(RowOf("orders"), 0);
  const TDCTable& pair = Table("orders");
  EXPECT_EQ(pair.TgtTable, "orders_hist");
  EXPECT_TRUE(pair.Include);
  EXPECT_TRUE(pair.Selected()) << "a pair made by hand is checked";
  EXPECT_FALSE(Table("items").Selected());
  EXPECT_FALSE(page.vtMapped->isRowHidden(RowOf("orders"), QModelIndex()));

  ASSERT_NO_FATAL_FAILURE(FinishWizard());
  TfDataCompare* form = Run();
  ASSERT_NE(form, nullptr) << EntryItem->AlertMsg << ::testing::PrintToString(FServices.Toasts);
  const auto results = Results(*form);
  ASSERT_EQ(results.size(), 1u);
  ASSERT_TRUE(results.count("orders"));
  const TDC_Result& orders = *results.at("orders");
  EXPECT_EQ(orders.TgtName, "orders_hist");
  EXPECT_EQ(orders.InSource, 1) << "id 1";
  EXPECT_EQ(orders.Different, 1) << "id 4";
  EXPECT_EQ(orders.InTarget, 2) << "ids 3 and 5";
  EXPECT_EQ(orders.Identical, 1) << "id 2";

  // A stored target filter of more than one expression, as a shared project file may carry
  // (no page stores one): the row-filter panel shows it unchanged and marked, closing the
  // panel keeps it, and the run reads nothing of the table and deletes nothing.
  // Back to the editor's tab and its table card.
  if (TTabItem* run = Tabs().FindActiveTab(EntryItem, {TTabType::ttDataCompare}); run && run->Form)
    test::HideHostedForm(*run->Form);
  test::ShowHostedForm(*Editor);
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etData));
  ASSERT_TRUE(page.isVisible());
  // The card reloads the schemas once (the wizard changed the project's kind), keeping the pair.
  ASSERT_TRUE(PumpUntil([&] { return !page.ThreadRunning(); }, 120));
  ASSERT_TRUE(page.Loaded) << ::testing::PrintToString(PageToasts);
  ASSERT_GE(RowOf("orders"), 0);
  EXPECT_EQ(Table("orders").TgtTable, "orders_hist");
  EXPECT_TRUE(Table("orders").Selected());
  const std::string crafted = "1=1; DELETE FROM orders_hist";
  Table("orders").TgtFilter = crafted;
  page.SetFocusedRow(RowOf("orders"));
  page.bFilters->click();
  TfDataSelItem& item = *page.fDataSel;
  ASSERT_TRUE(item.dpFilter->isVisible());
  EXPECT_EQ(item.eTgtWhere->Text(), crafted);
  EXPECT_FALSE(item.lFilterFault->isHidden());
  EXPECT_NE(item.lFilterFault->text().toStdString().find("The table is not compared until it is corrected"),
            std::string::npos)
      << item.lFilterFault->text().toStdString();
  page.FDropPanel->ClosePop(true, false);
  EXPECT_EQ(Table("orders").TgtFilter, crafted);
  // The run fails with the reason, naming the side and the table.
  Editor->aRunEdit->trigger();
  // The run starts from the save's end.
  ASSERT_TRUE(PumpUntil([this] { return !Editor->RunWaitsForSave(); }, 120));
  ASSERT_TRUE(PumpUntil([this] { return EntryItem->ItemStatus == TItemStatus::psLoadFailed; }, 120))
      << EntryItem->AlertMsg;
  EXPECT_NE(EntryItem->AlertMsg.find("Target row filter of table orders_hist refused, the table is not read"),
            std::string::npos)
      << EntryItem->AlertMsg;
  auto query = target.Admin().CreateQuery();
  query->SetSQL("SELECT COUNT(*) FROM orders_hist");
  query->Open();
  EXPECT_EQ(query->AsInt64(0), 4) << "nothing was deleted";
}


// MariaDB, the target holding a table of the same name too: the automatic pair is removed on
// the table mapping page and orders paired with orders_hist instead; a schema reload keeps the
// pair made by hand, and the run compares it.
TEST_F(DataSetupLiveTest, OnMariaDBAPairMadeByHandInPlaceOfTheSameNameOutlivesAReload) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_sur");
  orv::test::TMySQLTestDatabase target(server, "_sug");
  source.Exec("create table orders (id integer primary key, v varchar(10))");
  target.Exec("create table orders (id integer primary key, v varchar(10))");
  target.Exec("create table orders_hist (id integer primary key, v varchar(10))");
  source.Exec("insert into orders values (1, 'a'), (2, 'b'), (4, 'new')");
  target.Exec("insert into orders values (1, 'a'), (2, 'b'), (4, 'new')");
  target.Exec("insert into orders_hist values (2, 'b'), (3, 'c'), (4, 'old'), (5, 'e')");
  StartForSetup();
  OpenNewProject("My rename", "TMySQLConnection", server, source.Name, target.Name);
  ASSERT_NO_FATAL_FAILURE(WizardToTheTableCard());
  TfDataSelection& page = *Page();
  ASSERT_GE(RowOf("orders"), 0);
  EXPECT_EQ(Table("orders").TgtTable, "orders");

  TfDataObjectMap& map = *page.fDataObjMap;
  PopThrough(page.bObjectMapping, &map, [&] {
    ASSERT_EQ(map.vtMap->model()->rowCount(), 1);
    map.vtMap->selectionModel()->select(map.vtMap->model()->index(0, 2),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    emit map.vtMap->clicked(map.vtMap->model()->index(0, 2));
    ASSERT_TRUE(map.bUnmap->isEnabled());
    map.bUnmap->click();
    EXPECT_EQ(map.vtMap->model()->rowCount(), 0);
    auto click_entry = [](QListWidget& List, const QString& Text) {
      const QList<QListWidgetItem*> found = List.findItems(Text, Qt::MatchExactly);
      if (found.size() != 1)
        return false;
      List.setCurrentItem(found[0]);
      emit List.itemClicked(found[0]);
      return true;
    };
    ASSERT_TRUE(click_entry(*map.lbSrc, "orders")) << map.lbSrc->count();
    ASSERT_NE(map.lbTgt->currentItem(), nullptr);
    EXPECT_EQ(map.lbTgt->currentItem()->text().toStdString(), "orders") << "Auto Find Target";
    ASSERT_TRUE(click_entry(*map.lbTgt, "orders_hist")) << map.lbTgt->count();
    map.bMap->click();
    EXPECT_EQ(map.lbSrc->count(), 0);
    ASSERT_EQ(map.lbTgt->count(), 1);
    EXPECT_EQ(map.lbTgt->item(0)->text().toStdString(), "orders");
    map.bClose->click();
  });
  ASSERT_GE(RowOf("orders"), 0);
  EXPECT_EQ(Table("orders").TgtTable, "orders_hist");
  EXPECT_TRUE(Table("orders").Selected());

  ASSERT_NO_FATAL_FAILURE(FinishWizard());
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etData));
  PumpUntil([&] { return !page.ThreadRunning(); }, 120);
  page.bRefresh->click();
  ASSERT_TRUE(PumpUntil([&] { return !page.ThreadRunning(); }, 120));
  ASSERT_TRUE(page.Loaded) << ::testing::PrintToString(PageToasts);
  std::string pairs;
  for (int row = 0; row < Project().MappedTables().Count(); ++row) {
    const TDCTable& table = *Project().MappedTables().Items(row);
    pairs += table.SrcTable + ">" + table.TgtTable + (table.Selected() ? "+" : "-") + " ";
  }
  EXPECT_EQ(pairs, "orders>orders_hist+ ") << "the reload keeps the pair made by hand";

  TfDataCompare* form = Run();
  ASSERT_NE(form, nullptr) << EntryItem->AlertMsg << ::testing::PrintToString(FServices.Toasts);
  const auto results = Results(*form);
  ASSERT_EQ(results.size(), 1u);
  ASSERT_TRUE(results.count("orders"));
  const TDC_Result& orders = *results.at("orders");
  EXPECT_EQ(orders.TgtName, "orders_hist");
  EXPECT_EQ(orders.InSource, 1);
  EXPECT_EQ(orders.Different, 1);
  EXPECT_EQ(orders.InTarget, 2);
  EXPECT_EQ(orders.Identical, 1);
}


// MariaDB, semi-adaptive with "Columns Only": the tables stay as checked, and a column added
// to a checked table after the project was saved is found and compared by the next run.
TEST_F(DataSetupLiveTest, OnMariaDBASemiAdaptiveRunComparesANewColumnOfTheCheckedTableOnly) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_sua");
  orv::test::TMySQLTestDatabase target(server, "_sub");
  for (auto* db : {&source, &target})
    db->ExecAll({"create table customers (id integer primary key, name varchar(10))",
                 "create table items (id integer primary key, v varchar(10))"});
  source.Exec("insert into customers values (1, 'a'), (2, 'b'), (3, 'c')");
  target.Exec("insert into customers values (1, 'a'), (2, 'b'), (3, 'c')");
  source.Exec("insert into items values (1, 'a')");
  target.Exec("insert into items values (1, 'changed')");
  StartForSetup();
  OpenNewProject("My semi", "TMySQLConnection", server, source.Name, target.Name);
  ASSERT_NO_FATAL_FAILURE(WizardToTheTableCard(/*SemiAdaptive=*/true, atcColumnsOnly));
  ASSERT_GE(RowOf("customers"), 0);
  ASSERT_GE(RowOf("items"), 0);
  UncheckAll();
  ToggleRow("customers");
  ASSERT_TRUE(Table("customers").Selected());
  ASSERT_FALSE(Table("items").Selected());
  ASSERT_NO_FATAL_FAILURE(FinishWizard());
  EXPECT_EQ(Project().UpdateMode(), 3);
  EXPECT_TRUE(Project().AutoNSWCol());
  EXPECT_FALSE(Project().AutoNTSTable());

  TfDataCompare* form = Run();
  ASSERT_NE(form, nullptr) << EntryItem->AlertMsg << ::testing::PrintToString(FServices.Toasts);
  auto results = Results(*form);
  ASSERT_EQ(results.size(), 1u);
  ASSERT_TRUE(results.count("customers"));
  EXPECT_EQ(results.at("customers")->Identical, 3);

  // A new column, differing in one row.
  for (auto* db : {&source, &target})
    db->Exec("alter table customers add column extra integer not null default 0");
  target.Exec("update customers set extra = 7 where id = 2");
  form = Run();
  ASSERT_NE(form, nullptr) << EntryItem->AlertMsg << ::testing::PrintToString(FServices.Toasts);
  results = Results(*form);
  ASSERT_EQ(results.size(), 1u) << "items stays unchecked";
  ASSERT_TRUE(results.count("customers"));
  EXPECT_EQ(results.at("customers")->Different, 1) << "the new column is compared";
  EXPECT_EQ(results.at("customers")->Identical, 2);
}

// MariaDB, fully adaptive: the wizard's type, "Use Defaults" to the connection card and Finish
// there; the run maps and checks every pair by itself.
TEST_F(DataSetupLiveTest, OnMariaDBAnAdaptiveProjectComparesEveryPairByItself) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_suf");
  orv::test::TMySQLTestDatabase target(server, "_sud");
  for (auto* db : {&source, &target})
    db->ExecAll({"create table a (id integer primary key, v varchar(10))",
                 "create table b (id integer primary key, v varchar(10))"});
  source.ExecAll({"insert into a values (1, 'x')", "insert into b values (1, 'y')"});
  target.ExecAll({"insert into a values (1, 'x')", "insert into b values (1, 'changed')"});
  StartForSetup();
  OpenNewProject("My adaptive", "TMySQLConnection", server, source.Name, target.Name);
  TfDataWizard* wizard = Editor->FDataWizard;
  ASSERT_NE(wizard, nullptr);
  wizard->bAdaptiveSelect->click();
  EXPECT_EQ(wizard->CurrentCard(), wcExecuteSettings);
  wizard->bUseDefaults->click();
  ASSERT_EQ(wizard->CurrentCard(), wcConnection);
  EXPECT_FALSE(wizard->bNext->isVisible()) << "an adaptive project has no table card";
  wizard->bFinish->click();
  ASSERT_EQ(Editor->FDataWizard, nullptr);
  EXPECT_EQ(Project().UpdateMode(), 1);

  TfDataCompare* form = Run();
  ASSERT_NE(form, nullptr) << EntryItem->AlertMsg << ::testing::PrintToString(FServices.Toasts);
  const auto results = Results(*form);
  ASSERT_EQ(results.size(), 2u);
  ASSERT_TRUE(results.count("a") && results.count("b"));
  EXPECT_EQ(results.at("a")->Identical, 1);
  EXPECT_EQ(results.at("b")->Different, 1);
}

// MariaDB: the target database changed on the connection card after the tables were chosen;
// back on the table card the change is marked, and Reload Schema maps the new database's
// tables.
TEST_F(DataSetupLiveTest, OnMariaDBAChangedDatabaseIsMarkedOnTheTableCardAndReloaded) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_suc");
  orv::test::TMySQLTestDatabase target(server, "_sue");
  orv::test::TMySQLTestDatabase other(server, "_suo");
  for (auto* db : {&source, &target})
    db->ExecAll({"create table t1 (id integer primary key, v varchar(10))",
                 "create table t2 (id integer primary key, v varchar(10))"});
  other.Exec("create table t2 (id integer primary key, v varchar(10))");
  StartForSetup();
  OpenNewProject("My moved", "TMySQLConnection", server, source.Name, target.Name);
  // Typed into the frame's database box: a FocusIn, the text, a FocusOut.
  auto type_database = [this](const std::string& Name) {
    auto* frame = dynamic_cast<TfMySQLConnect*>(Editor->Target->ActiveConnectForm);
    ASSERT_NE(frame, nullptr);
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(frame->cbDatabase, &in);
    frame->cbDatabase->setText(QString::fromStdString(Name));
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(frame->cbDatabase, &out);
  };
  // In the wizard the database is typed, changed and typed back before the tables load.
  ASSERT_NO_FATAL_FAILURE(WizardToTheTableCard(false, atcTablesAndColumns, false, [&] {
    type_database(other.Name);
    type_database(target.Name);
  }));

  TfDataSelection& page = *Page();
  ASSERT_GE(RowOf("t1"), 0);
  ASSERT_GE(RowOf("t2"), 0);
  UncheckAll();
  ToggleRow("t2");
  ASSERT_NO_FATAL_FAILURE(FinishWizard());
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etData));
  ASSERT_TRUE(PumpUntil([&] { return !page.ThreadRunning(); }, 120));
  EXPECT_FALSE(page.lDBChanged->isVisible()) << "what was typed before the load is no change";
  ASSERT_GE(RowOf("t1"), 0);
  EXPECT_FALSE(Table("t1").Selected()) << "the tables are not reset as for a changed database";
  EXPECT_TRUE(Table("t2").Selected());
  EXPECT_EQ(Project().TargetConnection()->Database(), target.Name);

  // The target database typed anew on the connection card.
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etConnection));
  type_database(other.Name);
  ASSERT_TRUE(Editor->SelectTab(TEditTab::etData));
  PumpUntil([&] { return !page.ThreadRunning(); }, 120);
  EXPECT_EQ(Project().TargetConnection()->Database(), other.Name);
  EXPECT_TRUE(page.lDBChanged->isVisible());
  EXPECT_EQ(page.lDBChanged->text().toStdString(), "Database Changed - Tables may not exist");

  page.bRefresh->click();
  ASSERT_TRUE(PumpUntil([&] { return !page.ThreadRunning(); }, 120));
  ASSERT_TRUE(page.Loaded) << ::testing::PrintToString(PageToasts);
  EXPECT_FALSE(page.lDBChanged->isVisible());
  EXPECT_EQ(RowOf("t1"), -1) << "not in the new target";
  EXPECT_GE(RowOf("t2"), 0);
}

// MariaDB with the table mapping hidden: "Select Tables" opens the table list page, where a
// table is left out with a click in its "Include" column; the run compares the others only.
TEST_F(DataSetupLiveTest, OnMariaDBATableLeftOutOnTheTableListIsNotCompared) {
  ORV_REQUIRE_MARIADB(server);
  orv::test::TMySQLTestDatabase source(server, "_sul");
  orv::test::TMySQLTestDatabase target(server, "_sum");
  for (auto* db : {&source, &target})
    db->ExecAll({"create table a (id integer primary key, v varchar(10))",
                 "create table b (id integer primary key, v varchar(10))"});
  source.ExecAll({"insert into a values (1, 'x')", "insert into b values (1, 'y')"});
  target.ExecAll({"insert into a values (1, 'changed')", "insert into b values (1, 'changed')"});
  StartForSetup();
  OpenNewProject("My list", "TMySQLConnection", server, source.Name, target.Name);
  ASSERT_NO_FATAL_FAILURE(WizardToTheTableCard(false, atcTablesAndColumns, false, {}, /*HideMapping=*/true));
  TfDataSelection& page = *Page();
  ASSERT_TRUE(Project().HideMapTables());
  ASSERT_GE(RowOf("a"), 0);
  ASSERT_GE(RowOf("b"), 0);
  for (const char* name : {"a", "b"})
    if (!Table(name).Selected())
      ToggleRow(name);
  ASSERT_TRUE(Table("a").Selected() && Table("b").Selected());

  TfDataTblList& list = *page.fDataTblList;
  PopThrough(page.bObjectMapping, &list, [&] {
    const QModelIndex include = list.vtMap->model()->index(RowOf("b"), 0);
    list.vtMap->selectionModel()->select(include, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list.vtMap->setCurrentIndex(include);
    QTest::mouseClick(list.vtMap->viewport(), Qt::LeftButton, Qt::NoModifier, list.vtMap->visualRect(include).center());
    EXPECT_FALSE(Table("b").Include);
    list.bClose->click();
  });
  EXPECT_FALSE(Table("b").Selected()) << "a table left out is unchecked";
  EXPECT_TRUE(page.vtMapped->isRowHidden(RowOf("b"), QModelIndex())) << "and not listed";
  ASSERT_NO_FATAL_FAILURE(FinishWizard());
  TfDataCompare* form = Run();
  ASSERT_NE(form, nullptr) << EntryItem->AlertMsg << ::testing::PrintToString(FServices.Toasts);
  const auto results = Results(*form);
  ASSERT_EQ(results.size(), 1u);
  ASSERT_TRUE(results.count("a"));
  EXPECT_EQ(results.at("a")->Different, 1);
}

} // namespace
} // namespace orv::ui::test_script
