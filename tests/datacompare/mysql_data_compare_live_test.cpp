// Data comparisons of MariaDB table pairs on the test server: the seeded differences are found
// exactly, and the data script, run on the target, leaves nothing to compare.

#include "dc_live_support.h"

#include "datacompare/mysql_data_reader.h"
#include "datacompare/oracle_data_reader.h"
#include "datacompare/pg_data_reader.h"
#include "datacompare/sqlsvr_data_reader.h"
#include "datacompare/mysql_data_script_engine.h"

#include "db/connection_factory.h"

#include <fmt/format.h>

namespace orv {
namespace {

const char* const kHostile = "Odd \"q\" [b] `c` ;x";


std::string QuoteMy(const std::string& Name) {
  std::string out = "`";
  for (char c : Name) {
    if (c == '`')
      out += '`';
    out += c;
  }
  return out + "`";
}

std::vector<std::string> TablesSql() {
  return {
      "CREATE TABLE all_types (id BIGINT PRIMARY KEY, c_tiny TINYINT, c_small SMALLINT, c_medium MEDIUMINT, "
      "c_uint INT UNSIGNED, c_ubig BIGINT UNSIGNED, c_dec DECIMAL(30,8), c_float FLOAT, c_double DOUBLE, "
      "c_bit BIT(5), c_bool BOOLEAN, c_date DATE, c_time TIME(6), c_dt DATETIME(6), c_ts TIMESTAMP(6) NULL, "
      "c_year YEAR, c_char CHAR(5), c_vchar VARCHAR(50), c_text TEXT, c_long LONGTEXT, c_bin BINARY(4), "
      "c_vbin VARBINARY(300), c_blob BLOB, c_enum ENUM('red','green','blue'), c_set SET('a','b','c'), "
      "c_json JSON)",
      "CREATE TABLE text_keys (k VARCHAR(20) COLLATE utf8mb4_bin PRIMARY KEY, v INT)",
      "CREATE TABLE composite (a VARCHAR(20) NOT NULL, b INT NOT NULL, note TEXT, PRIMARY KEY (a, b))",
      fmt::format("CREATE TABLE {} (id INT PRIMARY KEY, {} TEXT)", QuoteMy(kHostile), QuoteMy("col \"q\" `;")),
  };
}

std::vector<std::string> CommonRowsSql() {
  std::vector<std::string> sql;
  for (int g = 1; g <= 30; ++g)
    sql.push_back(fmt::format(
        "INSERT INTO all_types VALUES ({0}, {1}, {0} * 100, {0} * 1000, {0} * 100000, 18446744073709551000 + {0} % 10, "
        "{0} * 1.25 + 0.00000001, {0} / 3, {0} / 7, b'10101', {0} % 2, '2024-01-01' + INTERVAL {0} DAY, "
        "'10:00:00.123456', '2024-01-01 10:00:00.654321' + INTERVAL {0} MINUTE, '2024-01-01 10:00:00.5' + INTERVAL "
        "{0} HOUR, 2000 + {0}, 'c{0}', 'v{0}', 'text {0}', NULL, UNHEX(LPAD(HEX({0}), 8, '0')), REPEAT(UNHEX('AB'), "
        "{0} * 10), UNHEX('00FF0A'), 'green', 'a,c', '{{\"n\": {0}}}')",
        g, g % 120 - 60));
  sql.push_back("UPDATE all_types SET c_long = CONCAT(REPEAT('L', 1100000), '\\n\\r\\t''\\\\') WHERE id = 4");
  sql.push_back("UPDATE all_types SET c_vchar = CONCAT('a', CHAR(0), 'b'), c_text = '' WHERE id = 5");
  sql.push_back("UPDATE all_types SET c_vbin = REPEAT(UNHEX('0D'), 300) WHERE id = 6");
  sql.push_back("INSERT INTO text_keys VALUES ('a', 1), ('B', 2), ('b', 3), ('é', 4), ('E', 5), ('e', 6), "
                "('😀', 7), ('Ω', 8), ('z', 9), ('', 10), (' a', 11)");
  for (int g = 1; g <= 20; ++g)
    sql.push_back(fmt::format("INSERT INTO composite VALUES ('k{}', {}, 'n{}')", g % 4, g, g));
  sql.push_back(fmt::format("INSERT INTO {} VALUES (1, 'one'), (2, 'it''s'), (3, 'three')", QuoteMy(kHostile)));
  return sql;
}

std::vector<std::string> TargetChangesSql() {
  return {
      "DELETE FROM all_types WHERE id IN (10, 11, 12)",
      "INSERT INTO all_types (id, c_text) VALUES (100, 'only here'), (101, NULL)",
      "UPDATE all_types SET c_dec = c_dec + 0.00000001 WHERE id = 1",
      "UPDATE all_types SET c_long = CONCAT(REPEAT('L', 1100000), 'x') WHERE id = 4",
      "UPDATE all_types SET c_vchar = 'ab', c_text = NULL WHERE id = 5",
      "UPDATE all_types SET c_vbin = UNHEX('00'), c_bool = 1 - c_bool, c_bit = b'1' WHERE id = 6",
      "UPDATE all_types SET c_dt = c_dt + INTERVAL 1 MICROSECOND, c_time = '10:00:00' WHERE id = 7",
      "UPDATE all_types SET c_float = 1.5, c_enum = 'blue', c_set = '', c_json = '[1]' WHERE id = 8",
      "DELETE FROM text_keys WHERE k IN ('é', '😀')",
      "INSERT INTO text_keys VALUES ('A', 20), ('ä', 21)",
      "UPDATE text_keys SET v = 99 WHERE k = 'b'",
      "DELETE FROM composite WHERE a = 'k1' AND b = 5",
      "UPDATE composite SET note = NULL WHERE a = 'k2' AND b = 2",
      fmt::format("UPDATE {} SET {} = 'changed ;' WHERE id = 2", QuoteMy(kHostile), QuoteMy("col \"q\" `;")),
  };
}

class MySQLDataCompareLiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterMySQLLoader();
    RegisterOptionClasses();
    InstallDatacompareServices();
  }

  void MapProject(TDataCompareProject& Project, test::TMySQLTestDatabase& Source, test::TMySQLTestDatabase& Target) {
    Project.SetSourceType("TMySQLConnection");
    Project.SetTargetType("TMySQLConnection");
    Project.CreateOptions();
    auto source = Source.Connection();
    auto target = Target.Connection();
    Project.SetSourceDataSchema(test::LoadMySchema(*source, *Project.Options()));
    Project.SetTargetDataSchema(test::LoadMySchema(*target, *Project.Options()));
    ASSERT_TRUE(Project.SourceDataSchema() && Project.TargetDataSchema());
    TDC_DataMapper mapper(&Project);
    ASSERT_TRUE(mapper.Map(false));
  }

  std::unique_ptr<TSqlDataReader> Reader(const test::TTestServer& Server, const std::string& Database) {
    db::TDbConnectParams params = test::MariaDBParams(Server);
    params.Database = Database;
    return std::make_unique<TMySQLDataReader>(db::CreateConnection(db::TDbProvider::dpMySQL), params);
  }

  test::TTempFolder Folder;
};

TEST_F(MySQLDataCompareLiveTest, SeededDifferencesAreFoundAndTheScriptLeavesNone) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  for (auto* database : {&source, &target}) {
    database->ExecAll(TablesSql());
    database->ExecAll(CommonRowsSql());
  }
  target.ExecAll(TargetChangesSql());

  TDataCompareProject project;
  MapProject(project, source, target);
  ASSERT_EQ(4, project.MappedTables().Count());
  std::string alerts;
  const auto counts = test::RunCompare(project, Reader(server, source.Name), Reader(server, target.Name),
                                       Folder.Path(), &alerts);
  using C = test::TTableCounts;
  const std::map<std::string, C> expected{
      {"all_types", C{21, 3, 2, 6, true}},
      {"text_keys", C{8, 2, 2, 1, true}},
      {"composite", C{18, 1, 0, 1, true}},
      {kHostile, C{2, 0, 0, 1, true}},
  };
  EXPECT_EQ(expected, counts) << alerts;

  TMySQL_Data_MakeScriptEngine engine(nullptr);
  std::string script_alerts;
  const std::string script = test::WriteDataScript(engine, project, Folder / "sync.sql", &script_alerts);
  ASSERT_FALSE(script.empty()) << script_alerts;

  auto model = target.Connection();
  TMySQLPhysicalConnect connect;
  ASSERT_TRUE(connect.OpenConnection(model.get())) << connect.ErrorMsg();
  const std::vector<std::string> errors = test::RunScriptFile(connect, script);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);

  TDataCompareProject again;
  MapProject(again, source, target);
  const auto after = test::RunCompare(again, Reader(server, source.Name), Reader(server, target.Name), Folder.Path(),
                                      &alerts);
  for (const auto& [table, count] : after) {
    SCOPED_TRACE(table);
    EXPECT_EQ(0, count.InSource + count.InTarget + count.Different) << count << alerts;
    EXPECT_TRUE(count.Completed);
  }
}

// A shared project's filter or conversion that is more than one expression fails its table
// with an alert that names the table and the side, and nothing of it is sent; an honest filter
// on the next table still narrows its rows.
TEST_F(MySQLDataCompareLiveTest, ACraftedFilterOrConversionFailsItsTableAndChangesNothing) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_s");
  test::TMySQLTestDatabase target(server, "_t");
  for (auto* database : {&source, &target})
    database->ExecAll({"CREATE TABLE t1 (id INT PRIMARY KEY, v VARCHAR(10))",
                       "CREATE TABLE t2 (id INT PRIMARY KEY, v VARCHAR(10))",
                       "CREATE TABLE t3 (id INT PRIMARY KEY, v VARCHAR(10))",
                       "INSERT INTO t1 WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 20) "
                       "SELECT n, CONCAT('v', n) FROM g",
                       "INSERT INTO t2 SELECT * FROM t1", "INSERT INTO t3 SELECT * FROM t1"});
  TDataCompareProject project;
  MapProject(project, source, target);
  ASSERT_EQ(3, project.MappedTables().Count());
  for (int index = 0; index < project.MappedTables().Count(); ++index) {
    TDCTable& table = *project.MappedTables().Items(index);
    if (table.SrcTable == "t1")
      table.TgtFilter = "1=1; DELETE FROM t1";
    if (table.SrcTable == "t2")
      table.MappedCols().Items(1)->SrcCvt = "v FROM t2 # the rest is gone";
    if (table.SrcTable == "t3")
      table.SrcFilter = table.TgtFilter = "id > 10";
  }
  std::string alerts;
  const auto counts =
      test::RunCompare(project, Reader(server, source.Name), Reader(server, target.Name), Folder.Path(), &alerts);
  EXPECT_FALSE(counts.at("t1").Completed);
  EXPECT_FALSE(counts.at("t2").Completed);
  EXPECT_EQ((test::TTableCounts{10, 0, 0, 0, true}), counts.at("t3")) << alerts;
  EXPECT_NE(std::string::npos,
            alerts.find("Target row filter of table t1 refused, the table is not read: it holds a \";\" at character 4"))
      << alerts;
  EXPECT_NE(std::string::npos,
            alerts.find("Source conversion of column v of table t2 refused, the table is not read: it holds a comment"))
      << alerts;
  for (auto* database : {&source, &target}) {
    auto query = database->Admin().CreateQuery();
    query->SetSQL("SELECT (SELECT COUNT(*) FROM t1) + (SELECT COUNT(*) FROM t2)");
    query->Open();
    EXPECT_EQ(40, query->AsInt64(0)) << "the rows are still there";
  }
}

// A table that cannot be read (dropped after the mapping) fails alone, with one alert that
// names the side, the table and, on its second line, the connection and the server's reason.
TEST_F(MySQLDataCompareLiveTest, AQueryThatCannotBeOpenedNamesTheConnection) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_qf_s");
  test::TMySQLTestDatabase target(server, "_qf_t");
  for (auto* database : {&source, &target})
    database->ExecAll({"CREATE TABLE gone (id INT PRIMARY KEY)", "CREATE TABLE kept (id INT PRIMARY KEY)",
                       "INSERT INTO kept VALUES (1)"});
  TDataCompareProject project;
  MapProject(project, source, target);
  ASSERT_EQ(2, project.MappedTables().Count());
  source.ExecAll({"DROP TABLE gone"});
  std::string alerts;
  const auto counts =
      test::RunCompare(project, Reader(server, source.Name), Reader(server, target.Name), Folder.Path(), &alerts);
  EXPECT_FALSE(counts.at("gone").Completed);
  EXPECT_TRUE(counts.at("kept").Completed) << alerts;
  const size_t at = alerts.find("Source query failed for gone\r\nCannot open query to ");
  EXPECT_NE(std::string::npos, at) << alerts;
  EXPECT_EQ(std::string::npos, alerts.find("Cannot open query to ", at + 40)) << "told once\n" << alerts;
}

TDCTable& TableNamed(TDataCompareProject& Project, const std::string& Name) {
  for (int k = 0; k < Project.MappedTables().Count(); ++k)
    if (Project.MappedTables().Items(k)->SrcTable == Name)
      return *Project.MappedTables().Items(k);
  throw std::runtime_error("no mapped table " + Name);
}

TDCColumn& ColumnNamed(TDCTable& Table, const std::string& Name) {
  for (int k = 0; k < Table.MappedCols().Count(); ++k)
    if (Table.MappedCols().Items(k)->SrcCol == Name)
      return *Table.MappedCols().Items(k);
  throw std::runtime_error("no mapped column " + Name);
}

// What the reader selects: against SQL Server or Oracle an exact number comes as its text under
// a marked name (kept as the column's conversion), against MySQL as it is; the probe reads one
// row; a column left out of the compare is not read; a conversion of the user's own goes in as
// written, under the column's name; a table without a key is read in no order and deselected.
TEST_F(MySQLDataCompareLiveTest, TheSelectOfEachTableFollowsThePartnerAndTheMapping) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_sel_s");
  test::TMySQLTestDatabase target(server, "_sel_t");
  for (auto* database : {&source, &target})
    database->ExecAll({"CREATE TABLE amounts (id INT PRIMARY KEY, amt DECIMAL(10,2), skipped INT, name VARCHAR(9))",
                       "INSERT INTO amounts VALUES (1, 2.50, 3, 'Ann')", "CREATE TABLE loose (a INT)",
                       "INSERT INTO loose VALUES (1)"});
  for (const TCvtTo convert : {TCvtTo::cvtSQLSvr, TCvtTo::cvtOracle, TCvtTo::cvtNone}) {
    SCOPED_TRACE(static_cast<int>(convert));
    TDataCompareProject project;
    MapProject(project, source, target);
    TDCTable& amounts = TableNamed(project, "amounts");
    ColumnNamed(amounts, "skipped").IgnoreCompare = true;
    ColumnNamed(amounts, "name").SrcCvt = "UPPER(`name`)";
    TAlertList alerts;
    auto reader = Reader(server, source.Name);
    reader->DataAlerts = &alerts;
    reader->LoadOptions = project.Options();
    reader->ConvertTo = convert;
    ASSERT_TRUE(reader->ValidateConnection()) << test::AlertsText(alerts);
    ASSERT_TRUE(reader->Probe(amounts)) << test::AlertsText(alerts);
    // The catalog's estimate gives the progress its total before any row is read.
    EXPECT_TRUE(reader->TotalRowsAvail);
    EXPECT_GE(reader->CurTotalRows, 0);
    const std::string cast = "CAST(`amt` AS CHAR(40)) AS `__LNum__amt`";
    const std::string amt = convert == TCvtTo::cvtNone ? "`amt`" : cast;
    const std::string list = "`id`," + amt + ",UPPER(`name`) AS `name`";
    // A MySQL table has no owner in the mapping: it is read in the connection's database.
    EXPECT_EQ(reader->CurQuery(), "SELECT " + list + " FROM `amounts` ORDER BY `id` LIMIT 1");
    ASSERT_TRUE(reader->OpenProbed()) << test::AlertsText(alerts);
    EXPECT_EQ(reader->CurQuery(), "SELECT " + list + " FROM `amounts` ORDER BY `id`");
    // Against MySQL the mapper's own text stays: the quoted name, which counts as no conversion.
    EXPECT_EQ(ColumnNamed(amounts, "amt").SrcCvt, convert == TCvtTo::cvtNone ? "`amt`" : cast);
    EXPECT_TRUE(amounts.Selected());

    // The mapper makes every column the key of a table without one; a user may clear it.
    TDCTable& loose = TableNamed(project, "loose");
    for (int k = 0; k < loose.MappedCols().Count(); ++k)
      loose.MappedCols().Items(k)->IndexPos = -1;
    loose.CalcIndexCols(TKeyChoice::kcAsMarked);
    if (reader->Prepare(loose)) {
      EXPECT_EQ(reader->CurQuery(), "SELECT `a` FROM `loose`");
    }
    EXPECT_FALSE(loose.Selected()) << "a table without a key cannot be merged";
    reader->EndReader();
  }
}

// RightTrimColumns leaves trailing blanks out of the comparison of variable-length text too;
// off, a value with trailing blanks differs from the one without.
TEST_F(MySQLDataCompareLiveTest, RightTrimColumnsComparesTextWithoutItsTrailingBlanks) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_rt_s");
  test::TMySQLTestDatabase target(server, "_rt_t");
  source.ExecAll({"CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(9))", "INSERT INTO t VALUES (1, 'a  ')"});
  target.ExecAll({"CREATE TABLE t (id INT PRIMARY KEY, v VARCHAR(9))", "INSERT INTO t VALUES (1, 'a')"});
  for (const bool trim : {true, false}) {
    SCOPED_TRACE(trim);
    TDataCompareProject project;
    MapProject(project, source, target);
    project.Options()->GetDataCompareOptions()->RightTrimColumns = trim;
    std::string alerts;
    const auto counts =
        test::RunCompare(project, Reader(server, source.Name), Reader(server, target.Name), Folder.Path(), &alerts);
    EXPECT_EQ(trim ? 1 : 0, counts.at("t").Identical) << alerts;
    EXPECT_EQ(trim ? 0 : 1, counts.at("t").Different) << alerts;
  }
}

// A connection the server dropped while one table was read (a restart, a timeout, a killed
// session) is opened again for the next table, which is read whole.
TEST_F(MySQLDataCompareLiveTest, ADroppedConnectionIsOpenedAgainForTheNextTable) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_dr_s");
  test::TMySQLTestDatabase target(server, "_dr_t");
  for (auto* database : {&source, &target})
    database->ExecAll({"CREATE TABLE t1 (id INT PRIMARY KEY)", "CREATE TABLE t2 (id INT PRIMARY KEY)",
                       "INSERT INTO t1 VALUES (1)", "INSERT INTO t2 VALUES (7), (8)"});
  TDataCompareProject project;
  MapProject(project, source, target);
  ASSERT_EQ(2, project.MappedTables().Count());
  TAlertList alerts;
  auto reader = Reader(server, source.Name);
  reader->DataAlerts = &alerts;
  reader->LoadOptions = project.Options();
  ASSERT_TRUE(reader->ValidateConnection()) << test::AlertsText(alerts);
  TDCTable* first = project.MappedTables().Items(0);
  TDCTable* second = project.MappedTables().Items(1);
  ASSERT_TRUE(reader->Prepare(*first)) << test::AlertsText(alerts);
  auto id = reader->DB()->CreateQuery();
  id->SetSQL("SELECT CONNECTION_ID()");
  id->Open();
  const int64_t session = id->AsInt64(0);
  id.reset();
  source.ExecAll({fmt::format("KILL CONNECTION {}", session)});
  ASSERT_TRUE(reader->Prepare(*second)) << test::AlertsText(alerts);
  TLarchRow row;
  reader->RecData = &row;
  int rows = 0;
  while (!reader->GetEOF()) {
    // The row's stored length: its field header and value bytes (an INT: 4).
    ASSERT_EQ(static_cast<int64_t>(kFieldHeaderSize + 4), reader->FillRecData());
    ASSERT_EQ(1u, row.size());
    EXPECT_EQ(4u, row[0].Value.size());
    ++rows;
    reader->Next();
  }
  EXPECT_EQ(2, rows);
  EXPECT_EQ(0, alerts.Count()) << test::AlertsText(alerts);
  reader->EndReader();
}

// Each dialect's reader adds its own code into the load type of the result index: the source's
// code plus ten times the target's, so that a result file tells which pair of servers it holds.
TEST(DCReaderLoadTypeTest, EachDialectReaderCarriesItsCodesForTheResultIndex) {
  using db::TDbProvider;
  const struct {
    std::unique_ptr<TSqlDataReader> Reader;
    int Source, Target;
  } cases[] = {
      {std::make_unique<TSQLSvrDataReader>(db::CreateConnection(TDbProvider::dpSQLServer), db::TDbConnectParams{}), 0, 0},
      {std::make_unique<TMySQLDataReader>(db::CreateConnection(TDbProvider::dpMySQL), db::TDbConnectParams{}), 1, 10},
      {std::make_unique<TOracleDataReader>(db::CreateConnection(TDbProvider::dpOracle), db::TDbConnectParams{}), 2, 20},
      {std::make_unique<TPGDataReader>(db::CreateConnection(TDbProvider::dpPostgres), db::TDbConnectParams{}), 3, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Source);
    EXPECT_EQ(c.Source, c.Reader->AsSrcLoadType);
    EXPECT_EQ(c.Target, c.Reader->AsTgtLoadType);
  }
}

// The PostgreSQL reader's values that the comparison takes as text: the narrow and wide texts,
// the large texts, variants and GUIDs; numbers, dates and bytes are not.
TEST(DCReaderLoadTypeTest, ThePostgreSQLReaderNamesItsTextCodes) {
  const TPGDataReader reader(db::CreateConnection(db::TDbProvider::dpPostgres), db::TDbConnectParams{});
  for (int code = 0; code < 256; ++code) {
    const bool text = code == 1 || code == 2 || code == 3 || code == 4 || code == 31 || code == 32 || code == 33 ||
                      code == 34 || code == 39;
    EXPECT_EQ(text, reader.KnownStrTypes(static_cast<uint8_t>(code))) << code;
  }
}

// Against SQL Server or Oracle a zero date-time reads as their zero day and a text's lone line
// feeds as CR LF, as those servers keep them; against MySQL both stay as they are.
TEST_F(MySQLDataCompareLiveTest, AZeroDateTimeAndLoneLineFeedsReadAsAStrictPartnerKeepsThem) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase source(server, "_zd_s");
  test::TMySQLTestDatabase target(server, "_zd_t");
  const std::string table = "CREATE TABLE t (id INT PRIMARY KEY, dt DATETIME(3), body TEXT)";
  source.ExecAll({"SET SESSION sql_mode = ''", table, "INSERT INTO t VALUES (1, '0000-00-00 00:00:00', 'a\\nb\\r\\nc')"});
  target.ExecAll({table, "INSERT INTO t VALUES (1, '1899-12-30 00:00:00', 'a\\r\\nb\\r\\nc')"});
  for (const TCvtTo convert : {TCvtTo::cvtSQLSvr, TCvtTo::cvtOracle, TCvtTo::cvtNone}) {
    SCOPED_TRACE(static_cast<int>(convert));
    TDataCompareProject project;
    MapProject(project, source, target);
    auto reader = Reader(server, source.Name);
    reader->ConvertTo = convert;
    std::string alerts;
    const auto counts = test::RunCompare(project, std::move(reader), Reader(server, target.Name), Folder.Path(), &alerts);
    const test::TTableCounts& t = counts.at("t");
    EXPECT_TRUE(t.Completed) << alerts;
    EXPECT_EQ(convert == TCvtTo::cvtNone ? 0 : 1, t.Identical) << t << alerts;
    EXPECT_EQ(convert == TCvtTo::cvtNone ? 1 : 0, t.Different) << t << alerts;
  }
}

} // namespace
} // namespace orv
