// Schema comparisons across kinds run by orvmain as a user's job runs them: a SQL Server or
// Oracle snapshot against a live MariaDB database. The script its save step writes is applied with the
// plain mariadb client, the target is checked by queries of the test's own, and a second run
// finds nothing left to do.

#include "core/manage_preferences.h"
#include "loader/mysql/mysql_test_database.h"
#include "project/project_classes.h"
#include "support/file_text.h"
#include "support/fixtures.h"
#include "support/settings_home_test.h"
#include "support/shell_text.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace orv {
namespace {

class CrossKindLiveTest : public test::TSettingsHomeTest {
protected:
  void SetUp() override {
    RegisterSettingsClasses();
    RegisterProjectClasses();
    FHome.Set("XDG_RUNTIME_DIR", (FHome.Root() / "run").string());
    ASSERT_NO_FATAL_FAILURE(LoadHomeSettings());
  }

  /// Command through the shell with the test's home; its status, both streams in Output.
  int Shell(const std::string& Command, std::string& Output) {
    std::string line = "env -u DISPLAY -u WAYLAND_DISPLAY";
    for (const auto& [name, value] : HomeVariables())
      line += " " + name + "=" + test::ShellQuoted(value);
    const fs::path out = FHome.Root() / "output.txt";
    line += " " + Command + " >" + test::ShellQuoted(out.string()) + " 2>&1";
    const int status = std::system(line.c_str());
    Output = test::ReadText(out);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string MariaDB(const test::TTestServer& Server, const std::string& Database) const {
    return "MYSQL_PWD=" + test::ShellQuoted(Server.Password) +
           " mariadb --no-defaults --protocol=tcp -h " + test::ShellQuoted(Server.Host) + " -P " +
           std::to_string(Server.Port) + " -u " + test::ShellQuoted(Server.User) + " " +
           test::ShellQuoted(Database);
  }

  std::string Rows(const test::TTestServer& Server, const std::string& Database,
                   const std::string& Sql) {
    std::string output;
    EXPECT_EQ(Shell(MariaDB(Server, Database) + " -N -B -e " + test::ShellQuoted(Sql), output), 0)
        << output;
    return output;
  }

  /// A project comparing Snapshot (a SQL Server one) with Database on Server, whose step saves
  /// the script as Script; its file.
  std::string SnapshotProject(const test::TTestServer& Server, const fs::path& Snapshot,
                              const std::string& Database, const fs::path& Script,
                              const std::string& MapOwner = "", int LoadType = 0) {
    const fs::path file = FHome.Root() / "projects" / "cross.xlp";
    fs::create_directories(file.parent_path());
    std::ofstream(file)
        << "<Project><ProjectName>Cross</ProjectName><ProjectType>0</ProjectType>"
           "<SourceType>TSnapshotConnection</SourceType><SourceConnection "
           "Class=\"SnapshotConnection\"><LoadType>"
        << LoadType << "</LoadType><Filename>"
        << Snapshot.string()
        << "</Filename></SourceConnection><TargetType>TMySQLConnection</TargetType>"
           "<TargetConnection Class=\"MySQLConnection\"><ServerName>"
        << Server.Host << "</ServerName><UserName>" << Server.User
        << "</UserName><SavePassword>0</SavePassword><Database>" << Database
        << "</Database><Port>" << Server.Port
        << "</Port></TargetConnection>" << OwnerMap(MapOwner, Database) << "<OnCompletion Class=\"OnCompletion\"><OnCompletion>"
           "<Active>1</Active><ActiveLog>1</ActiveLog></OnCompletion><OnCompletionItem "
           "Class=\"CompleteItem\"><ActionID>1</ActionID><ItemName>"
        << Script.string() << "</ItemName></OnCompletionItem></OnCompletion></Project>";
    return file.string();
  }

  /// The project's name map from Owner to Target; nothing for an empty Owner.
  static std::string OwnerMap(const std::string& Owner, const std::string& Target) {
    if (Owner.empty())
      return {};
    return "<MapList Class=\"MapList\"><MapList><Active>1</Active><ApplyAsFilter>0</ApplyAsFilter>"
           "</MapList><MapListItem Class=\"MapItem\"><SourceName>" +
           Owner + "</SourceName><SourceIsNew>0</SourceIsNew><TargetName>" + Target +
           "</TargetName><TargetIsNew>0</TargetIsNew><ObjectType>0</ObjectType></MapListItem>"
           "</MapList>";
  }

  int RunProject(const test::TTestServer& Server, const std::string& Project,
                 std::string& Output) {
    return Shell("ORV_TGT_PASSWORD=" + test::ShellQuoted(Server.Password) + " " +
                     test::ShellQuoted(ORV_ORVMAIN) + " /Q:2 " + test::ShellQuoted(Project),
                 Output);
  }

  // The plain client applies the saved Script to Database; a failure shows its output and the
  // script.
  void Apply(const test::TTestServer& Server, const std::string& Database, const fs::path& Script) {
    std::string output;
    ASSERT_EQ(Shell(MariaDB(Server, Database) + " < " + test::ShellQuoted(Script.string()), output), 0)
        << output << "\n--- script\n"
        << test::ReadText(Script);
  }

  // The script applied, the next run of Project finds nothing left to do (and saves no script).
  void ExpectConverged(const test::TTestServer& Server, const std::string& Project, const fs::path& Script) {
    fs::remove(Script);
    std::string output;
    EXPECT_EQ(RunProject(Server, Project, output), 0) << output << "\n--- script\n"
                                                      << test::ReadText(Script);
  }
};

// A SQL Server database of three tables, a trigger for two events and a procedure with loops
// (owner-qualified as dbo.p_flow, the snapshot naming no schema list) against a MariaDB
// database with the tables alone. The trigger becomes two MySQL triggers, each created by a
// statement of its own, and the procedure one of the target database, not of a database dbo;
// both then work on the target, and the next comparison finds nothing left to do.
TEST_F(CrossKindLiveTest, ASqlServerTriggerAndProcedureAreCreatedOnMariaDBAndWork) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase target(server, "_x");
  target.ExecAll({"CREATE TABLE orders (id INT NOT NULL, qty INT NOT NULL)",
                  "CREATE TABLE stock (id INT NOT NULL, n INT NOT NULL)",
                  "CREATE TABLE log (id INT NOT NULL)"});
  const fs::path script = FHome.Root() / "cross-sync.sql";
  const std::string project = SnapshotProject(
      server, test::FixturePath("app/cross_kind/sqlserver_orders.xml"), target.Name,
      script);

  std::string output;
  ASSERT_EQ(RunProject(server, project, output), 5) << output;
  const std::string text = test::ReadText(script);
  EXPECT_NE(text.find("CREATE TRIGGER `trg_ins` AFTER INSERT ON `orders`"), std::string::npos)
      << text;
  EXPECT_NE(text.find("CREATE TRIGGER `trg_upd` AFTER UPDATE ON `orders`"), std::string::npos)
      << text;
  ASSERT_NO_FATAL_FAILURE(Apply(server, target.Name, script));

  EXPECT_EQ(Rows(server, target.Name,
                 "SELECT TRIGGER_NAME, ACTION_TIMING, EVENT_MANIPULATION FROM "
                 "INFORMATION_SCHEMA.TRIGGERS WHERE TRIGGER_SCHEMA = DATABASE() ORDER BY 1"),
            "trg_ins\tAFTER\tINSERT\ntrg_upd\tAFTER\tUPDATE\n");
  Rows(server, target.Name,
       "INSERT INTO stock VALUES (1, 0); INSERT INTO orders VALUES (1, 5); "
       "UPDATE orders SET qty = 7");
  EXPECT_EQ(Rows(server, target.Name, "SELECT n FROM stock"), "12\n") << "both triggers fired";
  EXPECT_EQ(Rows(server, target.Name, "SELECT COUNT(*) FROM log"), "2\n");
  // The WHILE blocks, the nested IF and the one-statement WHILE run as the source's do.
  EXPECT_EQ(Rows(server, target.Name, "DELETE FROM log; CALL p_flow(3); SELECT id FROM log"),
            "2\n0\n");

  ExpectConverged(server, project, script);
}


// A SQL Server view, function and procedure, all owner-qualified (dbo.items, dbo.f_double in
// the procedure's body), and their table against an empty MariaDB database: the table is
// created without a partition clause, the view is scripted from its translated query (laid
// out, its N'' strings whole) and every name loses the owner, so that the script applies, the
// view and the procedure give what the T-SQL gives, and the next comparison finds nothing.
TEST_F(CrossKindLiveTest, ASqlServerViewFunctionAndProcedureAreCreatedOnMariaDBAndWork) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase target(server, "_v");
  const fs::path script = FHome.Root() / "cross-view.sql";
  const std::string project = SnapshotProject(
      server, test::FixturePath("app/cross_kind/sqlserver_shop.xml"), target.Name, script);

  std::string output;
  ASSERT_EQ(RunProject(server, project, output), 5) << output;
  const std::string text = test::ReadText(script);
  EXPECT_EQ(text.find("PARTITION"), std::string::npos) << text;
  EXPECT_EQ(text.find("FROM dbo."), std::string::npos) << text;
  EXPECT_EQ(text.find("dbo.f_double"), std::string::npos) << text;
  EXPECT_NE(text.find("CREATE VIEW `v_items` AS\r\nSELECT\r\n   id,\r\n   IFNULL(name, N'none') AS nm,"),
            std::string::npos)
      << text;
  ASSERT_NO_FATAL_FAILURE(Apply(server, target.Name, script));

  Rows(server, target.Name,
       "INSERT INTO items (id, name, flag, price, created) VALUES "
       "(2, NULL, 1, 1, '2026-03-01'), (1, 'a', 1, 2, '2026-01-31'), (3, 'c', 0, 3, NULL)");
  EXPECT_EQ(Rows(server, target.Name, "SELECT id, nm, l, tomorrow, sid FROM v_items"),
            "1\ta\t1\t2026-02-01 00:00:00\t1\n2\tnone\tNULL\t2026-03-02 00:00:00\t2\n");
  EXPECT_EQ(Rows(server, target.Name, "CALL p_calc(4, @b); SELECT @b"), "11\n");

  ExpectConverged(server, project, script);
}


// The same with the project's name map taking dbo to the target database: the owner is not
// left as a database dbo but takes the mapped name, so the script applies and the next
// comparison finds nothing to do.
TEST_F(CrossKindLiveTest, AMappedSqlServerOwnerTakesTheTargetDatabaseInTranslatedDefinitions) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase target(server, "_m");
  const fs::path script = FHome.Root() / "cross-map.sql";
  const std::string project =
      SnapshotProject(server, test::FixturePath("app/cross_kind/sqlserver_shop.xml"),
                      target.Name, script, "dbo");

  std::string output;
  ASSERT_EQ(RunProject(server, project, output), 5) << output;
  const std::string text = test::ReadText(script);
  EXPECT_NE(text.find("FROM `" + target.Name + "`.`items`"), std::string::npos) << text;
  EXPECT_EQ(text.find("dbo.f_double"), std::string::npos) << text;
  ASSERT_NO_FATAL_FAILURE(Apply(server, target.Name, script));
  EXPECT_EQ(Rows(server, target.Name, "CALL p_calc(4, @b); SELECT @b"), "11\n");

  ExpectConverged(server, project, script);
}


// An Oracle snapshot's table, view (NVL, ||) and procedure, whose text the catalog keeps from
// PROCEDURE on, against an empty MariaDB database: the procedure is created by a CREATE
// PROCEDURE statement, and the script applies; the view and the procedure work there.
TEST_F(CrossKindLiveTest, AnOracleViewAndProcedureAreCreatedOnMariaDBAndWork) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase target(server, "_o");
  const fs::path script = FHome.Root() / "cross-oracle.sql";
  const std::string project = SnapshotProject(
      server, test::FixturePath("app/cross_kind/oracle_shop.xml"), target.Name, script);

  std::string output;
  ASSERT_EQ(RunProject(server, project, output), 5) << output;
  const std::string text = test::ReadText(script);
  EXPECT_NE(text.find("\r\nCREATE PROCEDURE P_CALC(IN A decimal(53),OUT B decimal(53))"),
            std::string::npos)
      << text;
  ASSERT_NO_FATAL_FAILURE(Apply(server, target.Name, script));
  Rows(server, target.Name, "INSERT INTO ITEMS VALUES (1, NULL), (2, 'b')");
  EXPECT_EQ(Rows(server, target.Name, "SELECT ID, NM, SHOUT FROM V_ITEMS ORDER BY ID"),
            "1\tnone\tNULL\n2\tb\tb!\n");
  EXPECT_EQ(Rows(server, target.Name, "CALL P_CALC(4, @b); SELECT @b"), "8\n");
}

// An Oracle snapshot whose owner SHOP the project's name map takes to the target database: the
// tables, the view and the procedure the first script created pair with their sources on the
// next run, which finds nothing to do, and the rows the target holds are never at stake. The
// same whether the snapshot's connection names its LoadType (Oracle, whose options give MariaDB
// objects their database as owner) or leaves it at the default, which chooses the options of
// another pair that give them none.
TEST_F(CrossKindLiveTest, AMappedOracleOwnerPairsWithTheMariaDBDatabaseOnTheNextRun) {
  ORV_REQUIRE_MARIADB(server);
  for (const int load_type : {1, 0}) {
    SCOPED_TRACE("LoadType " + std::to_string(load_type));
    test::TMySQLTestDatabase target(server, "_om" + std::to_string(load_type));
    const fs::path script = FHome.Root() / "cross-oracle-map.sql";
    const std::string project =
        SnapshotProject(server, test::FixturePath("app/cross_kind/oracle_shop.xml"),
                        target.Name, script, "SHOP", load_type);

    std::string output;
    ASSERT_EQ(RunProject(server, project, output), 5) << output;
    ASSERT_NO_FATAL_FAILURE(Apply(server, target.Name, script));
    Rows(server, target.Name, "INSERT INTO ITEMS VALUES (1, 'a')");

    ExpectConverged(server, project, script);
    EXPECT_EQ(Rows(server, target.Name, "SELECT ID, NAME FROM ITEMS"), "1\ta\n");
  }
}

// The same snapshot with no name map: the Oracle owner SHOP pairs with no MariaDB object (the
// target's are owned by their database), so the target's ITEMS, which holds a row, is reported
// as not in the source and the script drops it and creates SHOP.ITEMS anew. The run says so
// and names the map item that would pair them, besides the data-loss warning of the drop.
TEST_F(CrossKindLiveTest, AnUnmappedOracleOwnerIsToldBeforeItsTablesReplaceTheTargetOnes) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase target(server, "_ou");
  target.ExecAll({"CREATE TABLE ITEMS (ID decimal(10,0) NOT NULL, NAME varchar(50))",
                  "INSERT INTO ITEMS VALUES (1, 'a')"});
  const fs::path script = FHome.Root() / "cross-oracle-unmapped.sql";
  const std::string project = SnapshotProject(
      server, test::FixturePath("app/cross_kind/oracle_shop.xml"), target.Name, script, "", 1);
  std::string output;
  EXPECT_EQ(RunProject(server, project, output), 5) << output;
  EXPECT_NE(output.find("The source owner \"SHOP\" is mapped to no target database, so 1 of "
                        "its table(s) pair with none of the target's tables of the same name"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("Map \"SHOP\" to \"" + target.Name + "\" in the project's name map"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("DROP Table " + target.Name + ".ITEMS may cause loss of data"),
            std::string::npos)
      << output;
}

// A SQL Server table whose money column has the default ((0)), whose computed column doubles
// it and whose datetime column defaults to (getdate()), against an empty MariaDB database: the
// script creates it with each of them, written once, and the next run finds nothing, although
// MariaDB reports the default as 0.0000 and the expression in its own spelling.
TEST_F(CrossKindLiveTest, SqlServerDefaultsAndAComputedColumnConvergeOnMariaDB) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase target(server, "_d");
  const fs::path script = FHome.Root() / "cross-defaults.sql";
  const std::string project = SnapshotProject(
      server, test::FixturePath("app/cross_kind/sqlserver_defaults.xml"), target.Name, script);

  std::string output;
  ASSERT_EQ(RunProject(server, project, output), 5) << output;
  const std::string text = test::ReadText(script);
  ASSERT_NO_FATAL_FAILURE(Apply(server, target.Name, script));
  Rows(server, target.Name, "INSERT INTO prices (id, price) VALUES (1, 3)");
  EXPECT_EQ(Rows(server, target.Name,
                 "INSERT INTO prices (id) VALUES (2); SELECT id, price, total FROM prices ORDER BY id"),
            "1\t3.0000\t6.0000\n2\t0.0000\t0.0000\n")
      << text;

  ExpectConverged(server, project, script);
}

// A MariaDB column whose default differs from the converted SQL Server one is given the new
// default at the column's scale, and the next run finds nothing.
TEST_F(CrossKindLiveTest, AChangedMoneyDefaultConvergesOnMariaDB) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase target(server, "_a");
  target.ExecAll({"CREATE TABLE prices (id int NOT NULL, price decimal(19,4) NOT NULL DEFAULT 1, "
                  "total decimal(19,4) GENERATED ALWAYS AS (`price`*(2)) VIRTUAL, "
                  "created datetime DEFAULT NULL)"});
  const fs::path script = FHome.Root() / "cross-alter.sql";
  const std::string project = SnapshotProject(
      server, test::FixturePath("app/cross_kind/sqlserver_defaults.xml"), target.Name, script);
  std::string output;
  ASSERT_EQ(RunProject(server, project, output), 5) << output;
  const std::string text = test::ReadText(script);
  EXPECT_NE(text.find("MODIFY COLUMN `price` decimal(19, 4) NOT NULL DEFAULT 0.0000;"),
            std::string::npos)
      << text;
  ASSERT_NO_FATAL_FAILURE(Apply(server, target.Name, script));
  EXPECT_EQ(Rows(server, target.Name, "INSERT INTO prices (id) VALUES (1); SELECT price FROM prices"),
            "0.0000\n");

  ExpectConverged(server, project, script);
}

} // namespace
} // namespace orv
