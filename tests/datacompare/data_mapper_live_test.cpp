// The data mapper on schemas loaded from the test MariaDB server.

#include "datacompare/data_mapper.h"

#include "core/string_list.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/server.h"
#include "loader/postgres/pg_load.h"
#include "loader/postgres/pg_physical_connect.h"
#include "model/pg_connection.h"
#include "../loader/postgres/pg_test_database.h"
#include "model/base_schema.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/option_classes.h"
#include "project/options.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Loads a schema the way a comparison side does, through TServer. The caller owns the result; null
// means that nothing was loaded or that the schema is no TBaseSchema. Error keeps the latest text
// that came with a status other than the two done ones, so it tells something only when the result
// is null.
std::unique_ptr<TBaseSchema> LoadLive(TBaseConnection& Connection, TOptions& Options, std::string& Error) {
  TServer side(&Connection, TConnectSide::csiSource, nullptr, &Options);
  side.OnCallback = [&](int, TCUAction, TConnectSide, TCommandData& Data, const TBaseProject*, TStatusResult Status,
                        bool&) {
    if (Status != TStatusResult::srLoadDone && Status != TStatusResult::srLoadDoneNoDep)
      Error = CommandText(Data);
  };
  side.LoadSchema(/*AsDataLoad=*/true);
  std::unique_ptr<TSchema> schema = side.TakeSchema();
  auto* base = dynamic_cast<TBaseSchema*>(schema.get());
  if (!base)
    return nullptr;
  // Ownership is given up only after the cast has succeeded. On a failed cast the unique_ptr still
  // holds the schema and deletes it on return.
  schema.release();
  return std::unique_ptr<TBaseSchema>(base);
}

TEST(DataMapperLiveTest, MariaDBTablesPairAndRefresh) {
  ORV_REQUIRE_MARIADB(server);
  RegisterMySQLLoader();
  RegisterOptionClasses();
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  // The two names differ in case and in underscore against space, so they pair only with all three
  // name options below. The binary column is there for the fourth option.
  source.Exec("CREATE TABLE `Order_Items` (id INT PRIMARY KEY, qty INT, photo VARBINARY(10))");
  source.Exec("CREATE TABLE only_here (id INT PRIMARY KEY)");
  target.Exec("CREATE TABLE `ORDER ITEMS` (id INT PRIMARY KEY, QTY INT, photo VARBINARY(10))");

  TDataCompareProject project;
  project.SetSourceType("TMySQLConnection");
  project.SetTargetType("TMySQLConnection");
  project.CreateOptions();
  auto& map_options = *project.Options()->DataMapOptions();
  map_options.IgnoreObjectNameCase = true;
  map_options.IgnoreUnderscore_inName = true;
  map_options.IgnoreSpace_inName = true;
  map_options.IgnoreBinary = true;
  // The connection ends with the lambda, so the schema handed to the project has to stand without
  // it.
  auto load = [&](test::TMySQLTestDatabase& Database) {
    auto connection = Database.Connection();
    std::string error;
    auto schema = LoadLive(*connection, *project.Options(), error);
    EXPECT_NE(nullptr, schema) << error;
    return schema;
  };
  project.SetSourceDataSchema(load(source));
  project.SetTargetDataSchema(load(target));
  ASSERT_TRUE(project.SourceDataSchema() && project.TargetDataSchema());

  {
    // Kept in a block of its own so that this mapper is gone before the target schema it worked on
    // is replaced.
    TDC_DataMapper mapper(&project);
    ASSERT_TRUE(mapper.Map(false));
  }
  ASSERT_EQ(1, project.MappedTables().Count());
  const TDCTable& pair = *project.MappedTables().Items(0);
  EXPECT_EQ("Order_Items", pair.SrcTable);
  EXPECT_EQ("ORDER ITEMS", pair.TgtTable);
  // Each pair becomes one string, so the single comparison checks names, order and the comparison
  // flag together.
  std::vector<std::string> columns;
  for (int k = 0; k < pair.MappedCols().Count(); ++k)
    columns.push_back(pair.MappedCols().Items(k)->SrcCol + "=" + pair.MappedCols().Items(k)->TgtCol +
                      (pair.MappedCols().Items(k)->Selected ? "" : " (not compared)"));
  EXPECT_EQ((std::vector<std::string>{"id=id", "qty=QTY", "photo=photo (not compared)"}), columns)
      << "the binary column is carried, not compared";
  ASSERT_EQ(1u, pair.IndexCols().size());
  EXPECT_EQ("id", pair.IndexCols()[0]->SrcCol);
  EXPECT_TRUE(pair.Selected());
  EXPECT_EQ(1, project.UnMappedTables().Count()) << "only_here has no partner";

  // A persistent project's run: the target loses a mapped column.
  project.SetUpdateMode(2);
  project.SetSelectionSetting(12, true); // IgnoreMissCol
  target.Exec("ALTER TABLE `ORDER ITEMS` DROP COLUMN QTY");
  // Only the target is loaded again; the source schema is the one from the first map and still has
  // qty.
  project.SetTargetDataSchema(load(target));
  TDC_DataMapper run(&project);
  run.Running = true;
  // Marks the stored pairs as not available before the refresh looks them up again.
  run.SetSrcMapNotAvail();
  // The run succeeds even though it leaves the table out; the lost column is no reason to stop.
  ASSERT_TRUE(run.Map(true));
  EXPECT_EQ(0, project.MappedTables().Count()) << "IgnoreMissCol skips a table whose mapped column went";
}


// Loads through the PostgreSQL connect and load classes directly. A failed connect or load is
// recorded as a test failure with its message and gives null, which the caller's assertion on both
// schemas then catches.
std::unique_ptr<TBaseSchema> LoadPostgres(const test::TTestServer& Server, const test::TPgTestDatabase& Database) {
  auto connection = std::make_unique<TPGConnection>();
  connection->SetServerName(Server.Host);
  connection->Port = Server.Port;
  connection->SetUserName(Server.User);
  connection->SetPassword(Server.Password);
  connection->SetDatabase(Database.Name());
  connection->SetSchemaToInclude("public");
  TPostgreSQLPhysicalConnect connect;
  if (!connect.OpenConnection(connection.get())) {
    ADD_FAILURE() << connect.ErrorMsg();
    return nullptr;
  }
  // Works on the connect object by pointer, so it is declared after it and destroyed first.
  TPostgreSQLLoad load(&connect, nullptr);
  if (!load.LoadSchema()) {
    ADD_FAILURE() << load.ErrorMsg();
    return nullptr;
  }
  std::unique_ptr<TSchema> schema = load.TakeSchema();
  auto* base = dynamic_cast<TBaseSchema*>(schema.get());
  if (!base)
    return nullptr;
  schema.release();
  return std::unique_ptr<TBaseSchema>(base);
}

TEST(DataMapperLiveTest, PostgreSQLTablesPairWithTheFirstMatchAndAUniqueKey) {
  ORV_REQUIRE_POSTGRES(server);
  RegisterPostgreSQLLoader();
  RegisterOptionClasses();
  test::TPgTestDatabase source(server, "orv_dcmap_src");
  test::TPgTestDatabase target(server, "orv_dcmap_tgt");
  // PostgreSQL folds unquoted names to lower case, so the target really has two tables,
  // ORDER_ITEMS and order_items, that differ in case alone. The source's id is unique and not null
  // but no primary key, so the key has to come from the unique constraint.
  source.Exec("create table order_items (id integer not null unique, qty integer, note text);"
              "create table \"Mixed\" (k integer primary key)");
  target.Exec("create table \"ORDER_ITEMS\" (id integer primary key, qty integer);"
              "create table order_items (id integer primary key, qty integer, note text);"
              "create table mixed (k integer primary key)");
  TDataCompareProject project;
  project.SetSourceType("TPGConnection");
  project.SetTargetType("TPGConnection");
  project.CreateOptions();
  ASSERT_NE(nullptr, project.Options()->DataMapOptions());
  project.Options()->DataMapOptions()->IgnoreObjectNameCase = true;
  project.SetSourceDataSchema(LoadPostgres(server, source));
  project.SetTargetDataSchema(LoadPostgres(server, target));
  ASSERT_TRUE(project.SourceDataSchema() && project.TargetDataSchema());
  TDC_DataMapper mapper(&project);
  ASSERT_TRUE(mapper.Map(false));
  std::vector<std::string> pairs;
  for (int k = 0; k < project.MappedTables().Count(); ++k) {
    const TDCTable& table = *project.MappedTables().Items(k);
    pairs.push_back(table.SrcTable + "=" + table.TgtTable);
    if (table.SrcTable == "order_items") {
      ASSERT_EQ(1u, table.IndexCols().size()) << "the unique constraint gives the key";
      EXPECT_EQ("id", table.IndexCols()[0]->SrcCol);
    }
  }
  // The load order of the tables is not fixed here. Sorting by bytes puts the capital M before the
  // small o, so Mixed comes first.
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(2u, pairs.size());
  EXPECT_EQ("Mixed=mixed", pairs[0]) << "names paired without their case";
  // rfind with position 0 tests how the string begins. Which of the two namesakes was paired stays
  // open, as it depends on the load order.
  EXPECT_EQ(0u, pairs[1].rfind("order_items=", 0));
  // Five tables in two pairs leave one over.
  EXPECT_EQ(1, project.UnMappedTables().Count()) << "one of the two namesakes stays unmapped";
}

} // namespace
} // namespace orv
