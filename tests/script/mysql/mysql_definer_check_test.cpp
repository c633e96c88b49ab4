// A MariaDB schema script copies each routine's DEFINER as the source has it. A deploy user with
// every right on the target database but neither SET USER nor SUPER once stopped at ERROR 1227
// halfway through, after the target had lost its routines, its views and one of its foreign
// keys. The script now checks first that the account running it may name every DEFINER it
// writes, and stops there, before its first change, with the reason; a run of the program that
// can read the target with that account says so in an alert while it writes the script.

#include "mysql_client.h"
#include "orvmain_runs.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace orv::test {
namespace {

namespace fs = std::filesystem;

class MySQLDefinerCheckTest : public ::testing::Test, protected TOrvmainRuns {
protected:
  void SetUp() override { InstallMySQLTestServices(); }

  /// What a stopped script must leave: the target's routines, views, foreign keys and rows.
  static std::vector<std::string> State(TMySQLTestDatabase& Db) {
    return QueryRows(Db, "SELECT CONCAT('routine ', ROUTINE_NAME, ' ', DEFINER, ' ', MD5(ROUTINE_DEFINITION)) FROM "
                         "information_schema.ROUTINES WHERE ROUTINE_SCHEMA = DATABASE() UNION ALL SELECT CONCAT('view ', "
                         "TABLE_NAME) FROM information_schema.VIEWS WHERE TABLE_SCHEMA = DATABASE() UNION ALL SELECT "
                         "CONCAT('key ', CONSTRAINT_NAME) FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE "
                         "CONSTRAINT_SCHEMA = DATABASE() UNION ALL SELECT CONCAT('column ', TABLE_NAME, ' ', COLUMN_NAME, "
                         "' ', COLUMN_TYPE) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() ORDER BY 1");
  }
};

TEST_F(MySQLDefinerCheckTest, AScriptWhoseDefinersTheAccountMayNotNameStopsBeforeItsFirstChange) {
  ORV_REQUIRE_MARIADB(server);
  TMySQLTestDatabase source(server, "_ds");
  TMySQLTestDatabase target(server, "_dt");
  const std::vector<std::string> tables = {
      "CREATE TABLE customers (id INT PRIMARY KEY, name VARCHAR(100))",
      "CREATE TABLE orders (id INT PRIMARY KEY, customer_id INT, total DECIMAL(10,2), KEY ix_c (customer_id), "
      "CONSTRAINT fk_orders_customer FOREIGN KEY (customer_id) REFERENCES customers (id))",
      "CREATE TABLE invoices (id INT PRIMARY KEY, order_id INT, CONSTRAINT fk_invoices_order FOREIGN KEY "
      "(order_id) REFERENCES orders (id))",
      "CREATE VIEW v_orders AS SELECT id, total FROM orders"};
  source.ExecAll(tables);
  target.ExecAll(tables);
  // The source's routines were made by the server's administrator; the target's by another
  // hand, with other bodies, and a column of the source is wider.
  source.ExecAll({"ALTER TABLE customers MODIFY name VARCHAR(200)",
                  "CREATE DEFINER = `root`@`localhost` PROCEDURE p_total(IN c INT) SELECT SUM(total) FROM orders "
                  "WHERE customer_id = c",
                  "CREATE DEFINER = `root`@`localhost` FUNCTION f_twice(x INT) RETURNS INT DETERMINISTIC RETURN x * 2"});
  target.ExecAll({"CREATE PROCEDURE p_total(IN c INT) SELECT COUNT(*) FROM orders WHERE customer_id = c",
                  "CREATE FUNCTION f_twice(x INT) RETURNS INT DETERMINISTIC RETURN x + x",
                  "INSERT INTO customers VALUES (1, 'Ann')", "INSERT INTO orders VALUES (10, 1, 5.00)"});
  const std::string user = "orv_definer_" + std::to_string(::getpid());
  const std::string password = "Deploy-4321";
  target.Exec("CREATE USER '" + user + "'@'%' IDENTIFIED BY '" + password + "'");
  target.AtEnd("DROP USER IF EXISTS '" + user + "'@'%'");
  target.Exec("GRANT ALL ON `" + target.Name + "`.* TO '" + user + "'@'%'");
  const std::vector<std::string> before = State(target);

  // The project reads the target as the deploy user: the alert names what the script needs
  // and the account that lacks it.
  std::unique_ptr<TMySQLConnection> deployer = target.Connection();
  deployer->SetUserName(user);
  deployer->SetPassword(password);
  const fs::path script = FFolder / "sync.sql";
  const std::string project = SaveProject("Definers", source.Connection().get(), deployer.get(),
                                          {{TCompAction::caSyncSave, script}});
  EXPECT_EQ(RunOrvmain(FFolder / "orv", {"/Q:2", project}), 5) << ReadFileText(FFolder / "orv" / "stderr.txt");
  const std::string console = ReadFileText(FFolder / "orv" / "stderr.txt");
  for (const std::string& part : {std::string("with DEFINER=`root`@`localhost`: the account that runs it needs the SET "
                                              "USER (or SUPER) privilege to name another account"),
                                  "which the project's target account " + user + "@% has not"})
    EXPECT_NE(console.find(part), std::string::npos) << part << "\n" << console;
  ASSERT_TRUE(fs::exists(script)) << console;
  const std::string text = ReadFileText(script);
  const size_t check = text.find("SET USER");
  ASSERT_NE(check, std::string::npos) << text;
  EXPECT_LT(check, text.find("DROP PROCEDURE")) << "the check comes before the first change\n" << text;

  // The deploy user's plain client stops at the check, and the target is as it was.
  TTestServer as_deployer = server;
  as_deployer.User = user;
  as_deployer.Password = password;
  const TClientRun refused = RunMariaDBClient(as_deployer, target.Name, script);
  EXPECT_FALSE(refused.Ok());
  EXPECT_NE(refused.Errors.find("ERROR 1644"), std::string::npos) << refused.Errors;
  EXPECT_NE(refused.Errors.find("DEFINER=`root`@`localhost`"), std::string::npos) << refused.Errors;
  EXPECT_NE(refused.Errors.find("the script stopped before changing anything"), std::string::npos) << refused.Errors;
  EXPECT_EQ(State(target), before);

  // An account that may name the DEFINER runs it whole.
  const TClientRun applied = RunMariaDBClient(server, target.Name, script);
  EXPECT_TRUE(applied.Ok()) << applied.Errors << "\n" << text;
  EXPECT_EQ(QueryRows(target, "SELECT DISTINCT DEFINER FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = "
                              "DATABASE()"),
            std::vector<std::string>{"root@localhost"});
}

} // namespace
} // namespace orv::test
