// A fixture database on the test MariaDB server, loaded live: its complex dependency list is the
// fixture's, and its foreign-key and trigger rows agree with the server's own catalog.

#include "compare/compare_services.h"

#include "compare/graph_depend_sorter.h"
#include "model/base_schema.h"
#include "model/dependency.h"

#include "core/base_list.h"
#include "db/db_query.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/server.h"
#include "model/schema.h"
#include "project/option_classes.h"
#include "project/options.h"

#include "../loader/mysql/mysql_test_database.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace orv {
namespace {

// Tables stand before the tables whose foreign keys name them, and views after what they read, so
// the statements can run in list order. Each statement is one element because the bodies contain
// semicolons of their own and could not be split at them. A change here also affects kExpectedRows
// and the object count of 10 in both tests.
const std::vector<std::string> kFixture = {
    "CREATE TABLE customers (id INT PRIMARY KEY, name VARCHAR(50)) ENGINE=InnoDB",
    "CREATE TABLE orders (id INT PRIMARY KEY, customer_id INT, amount DECIMAL(10,2), "
    "CONSTRAINT fk_orders_customer FOREIGN KEY (customer_id) REFERENCES customers (id)) "
    "ENGINE=InnoDB",
    "CREATE TABLE order_log (id INT AUTO_INCREMENT PRIMARY KEY, order_id INT, "
    "note VARCHAR(100)) ENGINE=InnoDB",
    "CREATE TABLE order_lines (id INT PRIMARY KEY, order_id INT, CONSTRAINT fk_lines_order "
    "FOREIGN KEY (order_id) REFERENCES orders (id)) ENGINE=InnoDB",
    "CREATE VIEW v_orders AS SELECT o.id, c.name FROM orders o JOIN customers c "
    "ON c.id = o.customer_id",
    "CREATE VIEW v_big_orders AS SELECT id FROM v_orders WHERE id > 10",
    "CREATE FUNCTION order_total(p_id INT) RETURNS DECIMAL(10,2) READS SQL DATA "
    "RETURN (SELECT SUM(amount) FROM orders WHERE customer_id = p_id)",
    "CREATE FUNCTION customer_score(p_id INT) RETURNS INT READS SQL DATA "
    "RETURN (SELECT COUNT(*) FROM order_lines) + order_total(p_id)",
    "CREATE PROCEDURE log_order(IN p_order INT) BEGIN "
    "INSERT INTO order_log (order_id, note) VALUES (p_order, 'logged'); END",
    "CREATE PROCEDURE report(IN p_id INT) BEGIN SELECT customer_score(p_id); "
    "CALL log_order(p_id); SELECT * FROM v_big_orders; END",
    "CREATE TRIGGER trg_orders_ai AFTER INSERT ON orders FOR EACH ROW "
    "INSERT INTO order_log (order_id, note) VALUES (NEW.id, 'new')",
    "CREATE TRIGGER trg_lines_bi BEFORE INSERT ON order_lines FOR EACH ROW BEGIN "
    "UPDATE orders SET amount = amount + 1 WHERE id = NEW.order_id; END",
};

// The form is "referencing>referenced:type". A trigger has two kinds of row: trg_lines_bi has a
// Std row to orders, which its body updates, and a Trigger row to order_lines, the table it is
// defined on.
const std::set<std::string> kExpectedRows = {
    "orders>customers:FK",
    "order_lines>orders:FK",
    "v_orders>orders:Std",
    "v_orders>customers:Std",
    "v_big_orders>v_orders:Std",
    "order_total>orders:Std",
    "customer_score>order_lines:Std",
    "customer_score>order_total:Std",
    "log_order>order_log:Std",
    "report>customer_score:Std",
    "report>log_order:Std",
    "report>v_big_orders:Std",
    "trg_orders_ai>order_log:Std",
    "trg_orders_ai>orders:Trigger",
    "trg_lines_bi>orders:Std",
    "trg_lines_bi>order_lines:Trigger",
};

// Keeps the rows that end with Type. The length is compared first so that the unsigned subtraction
// cannot wrap. For "orders>customers:FK" and ":FK" the lengths are 19 and 3, so the three
// characters from position 16 are compared. Passing the colon makes the whole type name match, not
// just its ending.
std::set<std::string> RowsOfType(const std::set<std::string>& Rows, const std::string& Type) {
  std::set<std::string> rows;
  for (const std::string& row : Rows)
    if (row.size() > Type.size() && row.compare(row.size() - Type.size(), Type.size(), Type) == 0)
      rows.insert(row);
  return rows;
}

/// Loads the fixture database live through the side driver, with the analysis installed.
std::unique_ptr<TSchema> LoadFixture(const test::TTestServer& server,
                                     test::TMySQLTestDatabase& database) {
  RegisterMySQLLoader();
  RegisterOptionClasses();
  InstallCompareServices();
  database.ExecAll(kFixture);
  // Declared before the server, which gets only a raw pointer to it; locals are destroyed in
  // reverse order, so the connection goes last.
  auto connection = database.Connection();
  TOptions options;
  TServer side(connection.get(), TConnectSide::csiSource, nullptr, &options);
  std::vector<std::string> errors;
  // Starts as a failure, so a load that never reports its end fails the expectation below.
  TStatusResult done = TStatusResult::srCmdFail;
  // Only the two end states are stored in done. Any other status except flow progress is treated
  // as a message when its data holds text, and is kept to explain a failed load.
  side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*,
                        TStatusResult Status, bool&) {
    if (Status == TStatusResult::srLoadDone || Status == TStatusResult::srLoadDoneNoDep)
      done = Status;
    else if (Status != TStatusResult::srFlowProgress && std::holds_alternative<std::string>(Data))
      errors.push_back(CommandText(Data));
  };
  side.LoadSchema(/*AsDataLoad=*/false);
  // Ownership moves to this function and then to the caller, so the schema lives on after the
  // server and the connection are destroyed.
  std::unique_ptr<TSchema> schema = side.TakeSchema();
  // The status srLoadDoneNoDep would also end a load, but it is not accepted here because the
  // tests need the dependency rows. EXPECT is used since the ASSERT macros return without a value
  // and do not fit a function that returns a schema; callers therefore check the pointer
  // themselves.
  EXPECT_EQ(done, TStatusResult::srLoadDone) << (errors.empty() ? "" : errors.front());
  (void)server;
  return schema;
}

TEST(DependMariaDBTest, LiveFixtureGivesItsDependencyRows) {
  // The macro also brings the variable named server into scope, which the next line uses.
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  std::unique_ptr<TSchema> schema = LoadFixture(server, database);
  ASSERT_NE(schema, nullptr);
  // A set makes the comparison independent of the order of the rows. A row that occurs twice
  // collapses into one, so duplicates would not be noticed here.
  std::set<std::string> rows;
  for (TObject* item : schema->ComplexDependencyList()) {
    auto* row = static_cast<TDependency*>(item);
    // The first two characters of the enumerator's name are cut off, so dtStd becomes "Std" and
    // the row matches the form used in kExpectedRows.
    rows.insert(row->ReferencingName + ">" + row->ReferencedName + ":" +
                std::string(EnumName(row->DependType)).substr(2));
  }
  EXPECT_EQ(rows, kExpectedRows);

  // The server's own catalog states the same keys and triggers.
  std::set<std::string> catalog_fks, catalog_triggers;
  auto query = database.Admin().CreateQuery();
  // The information_schema views cover the databases on the server, so the query is narrowed to
  // this test's own database.
  query->SetSQL("SELECT TABLE_NAME, REFERENCED_TABLE_NAME FROM "
                "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = '" +
                database.Name + "'");
  for (query->Open(); !query->Eof(); query->Next())
    catalog_fks.insert(query->AsString(0) + ">" + query->AsString(1) + ":FK");
  // The same query object is used for the second statement, so it is closed before its SQL is
  // replaced.
  query->Close();
  query->SetSQL("SELECT TRIGGER_NAME, EVENT_OBJECT_TABLE FROM information_schema.TRIGGERS "
                "WHERE TRIGGER_SCHEMA = '" + database.Name + "'");
  for (query->Open(); !query->Eof(); query->Next())
    catalog_triggers.insert(query->AsString(0) + ">" + query->AsString(1) +
                            ":Trigger");
  query->Close();
  // The expected list is written by hand, so it could share a mistake with the analysis. The
  // server's answer is an independent source for these two types; it has no counterpart here for
  // the Std rows.
  EXPECT_EQ(RowsOfType(rows, ":FK"), catalog_fks);
  EXPECT_EQ(RowsOfType(rows, ":Trigger"), catalog_triggers);

  EXPECT_NE(schema->CreateDependSorter(), nullptr);
  EXPECT_NE(schema->DropDependSorter(), nullptr);
  // The two triggers of the fixture are not part of this count.
  EXPECT_EQ(schema->SchemaItemsList().Count(), 10); // 4 tables, 2 views, 4 routines
}

TEST(DependMariaDBTest, LiveFixtureSortersOrderByTheRows) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  std::unique_ptr<TSchema> schema = LoadFixture(server, database);
  ASSERT_NE(schema, nullptr);
  // The create sorter puts every table before the views and routines that read it, although
  // the steps arrive routines first.
  auto* sorter = dynamic_cast<TDependSorter3*>(schema->CreateDependSorter());
  // The steps below need the TDependSorter3 interface, so a sorter of another class stops the test
  // here.
  ASSERT_NE(sorter, nullptr);
  auto& base = dynamic_cast<TBaseSchema&>(*schema);
  TDependItemList steps;
  for (TBaseList* list : {&base.Procedures(), &base.Functions(), &base.Views(), &base.Tables()})
    for (TObject* item : *list) {
      // A create step is described by its source fields, SrcDepend and CreateAction. It refers to
      // an object that the schema owns, so the schema must outlive the steps.
      auto step = std::make_unique<TDependItem>();
      step->SrcDepend = dynamic_cast<TBasicObject*>(item);
      step->CreateAction = TDescription::tdCreateObject;
      steps.push_back(std::move(step));
    }
  // The order of calls matters: the steps are registered, then ordered, and only then written back
  // into the same list by SetFinalDependList. The status is checked before the write-back, so a
  // failed ordering is not read as a result.
  sorter->AddCreateList(steps);
  sorter->MakeCreate();
  ASSERT_TRUE(sorter->Successful()) << EnumName(sorter->Status());
  sorter->SetFinalDependList(steps);
  std::map<std::string, std::size_t> position;
  for (std::size_t index = 0; index < steps.size(); ++index)
    position[steps[index]->SourceName()] = index;
  // Ten different names show that no step was lost. A lost or doubled step would leave fewer
  // entries in the map.
  ASSERT_EQ(position.size(), 10u);
  for (TObject* item : schema->ComplexDependencyList()) {
    auto* row = static_cast<TDependency*>(item);
    // Rows of triggers are left out because no step was made for them, and foreign-key rows
    // because only dtStd rows are compared. The count checks also protect the comparison below:
    // operator[] would insert an unknown name with position 0 and give a false answer.
    if (row->DependType != TDepType::dtStd || !position.count(row->ReferencedName) ||
        !position.count(row->ReferencingName))
      continue;
    EXPECT_LT(position[row->ReferencedName], position[row->ReferencingName])
        << row->ReferencingName << " reads " << row->ReferencedName;
  }

  // The drop sorter does the opposite: every reader goes before what it reads.
  auto* drop_sorter = dynamic_cast<TDependSorter3*>(schema->DropDependSorter());
  ASSERT_NE(drop_sorter, nullptr);
  TDependItemList drops;
  // The tables are entered first this time, which is the wrong order for dropping, so a sorter
  // that left the list alone would fail.
  for (TBaseList* list : {&base.Tables(), &base.Views(), &base.Functions(), &base.Procedures()})
    for (TObject* item : *list) {
      auto step = std::make_unique<TDependItem>();
      // Drop steps use the target fields, and their name is therefore read back with TargetName
      // instead of SourceName.
      step->TgtDepend = dynamic_cast<TBasicObject*>(item);
      step->DropAction = TDescription::tdDropObject;
      drops.push_back(std::move(step));
    }
  drop_sorter->AddDropList(drops);
  drop_sorter->MakeDrop();
  ASSERT_TRUE(drop_sorter->Successful()) << EnumName(drop_sorter->Status());
  drop_sorter->SetFinalDependList(drops);
  std::map<std::string, std::size_t> drop_position;
  for (std::size_t index = 0; index < drops.size(); ++index)
    drop_position[drops[index]->TargetName()] = index;
  ASSERT_EQ(drop_position.size(), 10u);
  for (TObject* item : schema->ComplexDependencyList()) {
    auto* row = static_cast<TDependency*>(item);
    if (row->DependType != TDepType::dtStd || !drop_position.count(row->ReferencedName) ||
        !drop_position.count(row->ReferencingName))
      continue;
    // The comparison is turned round from the create side: v_big_orders reads v_orders, so
    // v_big_orders must have the smaller position.
    EXPECT_LT(drop_position[row->ReferencingName], drop_position[row->ReferencedName])
        << row->ReferencingName << " reads " << row->ReferencedName;
  }
}

} // namespace
} // namespace orv
