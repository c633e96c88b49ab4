// The data mapper on schemas loaded from the test MariaDB server.

#include "datacompare/data_mapper.h"

#include "core/string_list.h"
#include "loader/mysql/mysql_loader_registration.h"
#include "loader/mysql/mysql_test_database.h"
#include "loader/server.h"
#include "model/base_schema.h"
#include "project/data_compare_project.h"
#include "project/data_option_families.h"
#include "project/option_classes.h"
#include "project/options.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

std::unique_ptr<TBaseSchema> LoadLive(TBaseConnection& Connection, TOptions& Options, std::string& Error) {
  TServer side(&Connection, TConnectSide::csiSource, nullptr, &Options);
  side.OnCallback = [&](int, TCUAction, TConnectSide, void* Data, const TBaseProject*, TStatusResult Status,
                        bool&) {
    if (Status != TStatusResult::srLoadDone && Status != TStatusResult::srLoadDoneNoDep)
      Error = *static_cast<std::string*>(Data);
  };
  side.LoadSchema(/*AsDataLoad=*/true);
  std::unique_ptr<TSchema> schema = side.TakeSchema();
  auto* base = dynamic_cast<TBaseSchema*>(schema.get());
  if (!base)
    return nullptr;
  schema.release();
  return std::unique_ptr<TBaseSchema>(base);
}

TEST(DataMapperLiveTest, MariaDBTablesPairAndRefresh) {
  ORV_REQUIRE_MARIADB(server);
  RegisterMySQLLoader();
  RegisterOptionClasses();
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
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
    TDC_DataMapper mapper(&project);
    ASSERT_TRUE(mapper.Map(false));
  }
  ASSERT_EQ(1, project.MappedTables().Count());
  const TDCTable& pair = *project.MappedTables().Items(0);
  EXPECT_EQ("Order_Items", pair.SrcTable);
  EXPECT_EQ("ORDER ITEMS", pair.TgtTable);
  std::vector<std::string> columns;
  for (int k = 0; k < pair.MappedCols().Count(); ++k)
    columns.push_back(pair.MappedCols().Items(k)->SrcCol + "=" + pair.MappedCols().Items(k)->TgtCol);
  EXPECT_EQ((std::vector<std::string>{"id=id", "qty=QTY"}), columns) << "the binary column stays unmapped";
  ASSERT_EQ(1u, pair.IndexCols().size());
  EXPECT_EQ("id", pair.IndexCols()[0]->SrcCol);
  EXPECT_TRUE(pair.Selected());
  EXPECT_EQ(1, project.UnMappedTables().Count()) << "only_here has no partner";

  // A persistent project's run: the target loses a mapped column.
  project.SetUpdateMode(2);
  project.SetSelectionSetting(12, true); // IgnoreMissCol
  target.Exec("ALTER TABLE `ORDER ITEMS` DROP COLUMN QTY");
  project.SetTargetDataSchema(load(target));
  TDC_DataMapper run(&project);
  run.Running = true;
  run.SetSrcMapNotAvail();
  ASSERT_TRUE(run.Map(true));
  EXPECT_EQ(0, project.MappedTables().Count()) << "IgnoreMissCol skips a table whose mapped column went";
}

} // namespace
} // namespace orv
