// Against the test MariaDB: every function row into MySQL gives a call the server accepts, and
// a database's views, routines and triggers, renamed through the name map, are created again
// in a database of the new name.

#include "core/text_compare.h"
#include "db/db_query.h"
#include "loader/mysql/mysql_load.h"
#include "loader/mysql/mysql_physical_connect.h"
#include "mapping/map_parser.h"
#include "mapping/mapping_services.h"
#include "model/map_name.h"
#include "model/mysql/mysql_definitions.h"
#include "model/mysql/mysql_table.h"
#include "project/option_classes.h"
#include "project/options.h"
#include "project/schema_option_families.h"

#include "../loader/mysql/mysql_test_database.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace orv {
namespace {

// Statement has a default, so an entry that gives only the call, such as the one for len, is run
// inside SELECT.
struct TSample {
  const char* Call;
  bool Statement = false; // runs as a statement of its own, not inside SELECT
};

// One call of each source function, written as the source dialect writes it.
const std::map<std::string, TSample> kSqlServerSamples = {
    {"convert", {"CONVERT(int, '12')"}},
    {"date_format", {"date_format('2020-01-02', '%Y')"}},
    {"datediff", {"DATEDIFF(day, '2020-01-01', '2020-02-01')"}},
    {"atn2", {"atn2(1, 2)"}},
    {"ceiling", {"ceiling(1.5)"}},
    {"conv", {"conv(10, 10, 2)"}},
    {"log2", {"log2(8)"}},
    {"checksum", {"checksum('a')"}},
    {"hex", {"hex(255)"}},
    {"log", {"log(10)"}},
    {"power", {"power(2, 3)"}},
    {"trunc", {"trunc(1.55, 1)"}},
    {"date_add", {"DATE_ADD(s, 86400, '19700101')"}},
    {"getutcdate", {"GETUTCDATE()"}},
    {"sysdatetime", {"SYSDATETIME()"}},
    {"len", {"LEN('abc')"}},
    {"str", {"STR(12)"}},
    {"stuff", {"STUFF('abcdef', 2, 3, 'x')"}},
    {"isnull", {"ISNULL(NULL, 1)"}},
    {"db_name", {"DB_NAME()"}},
    {"@@identity", {"@@identity"}},
    {"@@rowcount", {"@@rowcount"}},
    {"@@spid", {"@@spid"}},
    {"@@servername", {"@@servername"}},
    {"@@version", {"@@version"}},
    {"current_user", {"current_user"}},
    {"print", {"PRINT 'x'", true}},
    {"go", {"GO", true}},
    {"getdate", {"getdate()"}},
    {"newid", {"newid()"}},
    {"newsequentialid", {"newsequentialid()"}},
    {"replicate", {"replicate('a', 3)"}},
    {"rowcount_big", {"rowcount_big()"}},
    {"charindex", {"charindex('b', 'abc')"}},
    {"replace", {"replace('abc', 'b', 'x')"}},
    {"dateadd", {"dateadd(dd, 1, '2020-01-01')"}},
    {"scope_identity", {"scope_identity()"}},
    {"suser_sname", {"suser_sname()"}},
    {"user", {"user"}},
    {"stdev", {"STDEV(1)"}},
};

// Kept apart from the SQL Server samples because one name can need another call: trunc has two
// arguments there and one here. Keys must be lower case in both tables, as the lookup uses the
// lowered row name.
const std::map<std::string, TSample> kOracleSamples = {
    {"chr", {"chr(65)"}},
    {"hex", {"hex(255)"}},
    {"initcap", {"initcap('abc')"}},
    {"length", {"length('abc')"}},
    {"lengthb", {"lengthb('abc')"}},
    {"trunc", {"trunc(1.5)"}},
    {"nvl", {"nvl(NULL, 1)"}},
    {"sys_guid", {"sys_guid()"}},
    {"sysdate", {"sysdate"}},
    {"systimestamp", {"systimestamp"}},
    {"user", {"user"}},
};

// The parser's own rows drive the loop, not the samples. A row added for a dialect therefore fails
// until it gets a sample, while a sample that no row uses goes unnoticed.
void RunEveryRow(test::TMySQLTestDatabase& Database, TProcessStyle From,
                 const std::map<std::string, TSample>& Samples) {
  TMapParser parser;
  parser.LoadFuncsFor(From, TProcessStyle::psMySQL);
  std::set<std::string> names;
  // Several rows may share a source name, or differ in case only. The set merges them, so a name
  // is run once with its single sample.
  for (int i = 0; i < parser.FuncMap().Count(); ++i)
    names.insert(LowerCaseAscii(parser.FuncMap().Items(i).CvtFrom));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto sample = Samples.find(name);
    // A failed ASSERT returns from this helper only. The remaining rows of this dialect are
    // skipped, but the calling test still goes on to its next dialect.
    ASSERT_NE(sample, Samples.end()) << "no sample call for this row";
    const std::string rewritten = parser.RewriteFunctionCalls(sample->second.Call, From,
                                                              TProcessStyle::psMySQL);
    SCOPED_TRACE(rewritten);
    // Only a statement may vanish, as GO does. If a function call became empty, the text sent
    // would be a bare SELECT, which the server refuses, so the row would fail as it must.
    if (sample->second.Statement && rewritten.empty())
      continue; // a batch separator becomes nothing
    const std::string sql = sample->second.Statement ? rewritten : "SELECT " + rewritten;
    auto query = Database.Admin().CreateQuery();
    query->SetSQL(sql);
    // Only acceptance by the server is tested. The value that comes back is not read, so a rewrite
    // that runs but gives another result passes here.
    EXPECT_NO_THROW({
      query->Open();
      query->Close();
    });
  }
}

TEST(MariaDBMappingTest, EveryFunctionRowIntoMySQLGivesACallTheServerAccepts) {
  ORV_REQUIRE_MARIADB(server);
  test::TMySQLTestDatabase database(server);
  RunEveryRow(database, TProcessStyle::psSQLServer, kSqlServerSamples);
  RunEveryRow(database, TProcessStyle::psOracle, kOracleSamples);
}

// The parts point at one another: the physical connection at the connection, the loader at the
// physical connection and the options. Members are destroyed in reverse order, so the loader must
// stay declared last. An object must also stay where it was built, since it holds addresses of its
// own members.
class TFixtureLoad {
public:
  explicit TFixtureLoad(test::TMySQLTestDatabase& Database) : FConnection(Database.Connection()) {
    FOptions.SetOptionsType(TOptionsType::otMySQLComp);
    FPhysical.SetConnection(FConnection.get());
    FLoader = std::make_unique<TMySQLLoad>(&FPhysical, nullptr);
    FLoader->LoadOptions = &FOptions;
  }
  // A failed load is recorded with the loader's message but does not stop the test. The reference
  // cast throws std::bad_cast if the schema is of another class. Use the result only while this
  // object lives.
  TMySQLSchema& Load() {
    EXPECT_TRUE(FLoader->LoadSchema()) << FLoader->ErrorMsg();
    return dynamic_cast<TMySQLSchema&>(*FLoader->Schema());
  }

private:
  std::unique_ptr<TMySQLConnection> FConnection;
  TOptions FOptions;
  TMySQLPhysicalConnect FPhysical;
  std::unique_ptr<TMySQLLoad> FLoader;
};

// Gives the first column of the first row as text. No row and a NULL value both give "<null>",
// which matches none of the values expected below. Database supplies just the connection, so the
// queries name their database in full; that is how the source log can be counted through the
// target.
std::string Scalar(test::TMySQLTestDatabase& Database, const std::string& Sql) {
  auto query = Database.Admin().CreateQuery();
  query->SetSQL(Sql);
  query->Open();
  // Eof is asked first, so the column is not looked at when there is no row.
  std::string value = query->Eof() || query->IsNull(0) ? "<null>" : query->AsString(0);
  query->Close();
  return value;
}

TEST(MariaDBMappingTest, DefinitionsMappedToAnotherDatabaseNameAreCreatedThere) {
  ORV_REQUIRE_MARIADB(server);
  InstallMappingServices();
  test::TMySQLTestDatabase source(server, "_src");
  test::TMySQLTestDatabase target(server, "_tgt");
  const std::string src = "`" + source.Name + "`";
  const std::vector<std::string> tables = {
      "CREATE TABLE t (id INT PRIMARY KEY, amount DECIMAL(10,2))",
      "CREATE TABLE log (id INT AUTO_INCREMENT PRIMARY KEY, note VARCHAR(100))"};
  // Both databases need the tables before the other objects: the source to create them, the target
  // so that the mapped definitions find a t and a log of their own.
  source.ExecAll(tables);
  target.ExecAll(tables);
  // The view mixes dots that follow a database name with dots that do not: the alias in t.amount,
  // the number 1.5 and the literal 'a.b'. Only the database name may change.
  source.ExecAll({
      "CREATE VIEW v AS SELECT t.id, t.amount * 2 AS twice, 'a.b' AS dotted FROM " + src +
          ".t AS t WHERE t.amount > 1.5",
      "CREATE PROCEDURE p(IN n INT)\nBEGIN\n  INSERT INTO " + src +
          ".log (note) VALUES (CONCAT('p ', n));\n  SELECT COUNT(*) FROM " + src + ".t;\nEND",
      "CREATE FUNCTION f(x INT) RETURNS INT DETERMINISTIC READS SQL DATA\nRETURN (SELECT "
      "COUNT(*) FROM " + src + ".t WHERE id > x)",
      "CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW INSERT INTO " + src +
          ".log (note) VALUES ('trigger')",
  });

  TFixtureLoad load(source);
  TMySQLSchema& schema = load.Load();
  ASSERT_EQ(schema.Views().Count(), 1);
  ASSERT_EQ(schema.Procedures().Count(), 1);
  ASSERT_EQ(schema.Functions().Count(), 1);
  auto* table = dynamic_cast<TMySQLTable*>(schema.Tables().GetDict("t"));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Triggers().Count(), 1);

  TMapName names;
  TMapNameItem* item = names.Add();
  item->SrcName = source.Name;
  item->TgtName = target.Name;
  TMapParser parser;
  // Beyond mapping, this checks that the source name is gone from the whole text. One reference
  // left behind would still run, as both databases are on the same server, and would quietly use
  // the old tables.
  auto map = [&](const std::string& Definition) {
    std::string mapped =
        parser.ConvertForMap(Definition, TProcessStyle::psMySQL, false, &names, nullptr);
    EXPECT_FALSE(ContainsText(mapped, source.Name)) << mapped;
    return mapped;
  };
  // View and trigger definitions are loaded as the body only, so the CREATE part is put in front
  // by hand. The procedure and function definitions are run as they come from the mapping.
  const std::string view = map(schema.Views().As<TMySQLView>(0)->Definition());
  target.Exec("CREATE VIEW v AS " + view);
  target.Exec(map(schema.Procedures().As<TMySQLStoredProcedure>(0)->Definition()));
  target.Exec(map(schema.Functions().As<TMySQLUserFunction>(0)->Definition()));
  target.Exec("CREATE TRIGGER tr BEFORE INSERT ON t FOR EACH ROW " +
              map(table->Triggers().As<TMySQLTrigger>(0)->Definition()));

  // The objects now work on the new database's tables only.
  const std::string tgt = "`" + target.Name + "`";
  // The trigger fires once for each of the two rows, which makes 2 log rows, and the call of p
  // adds the third. The source log must stay at 0, or some definition still writes there.
  target.Exec("INSERT INTO " + tgt + ".t VALUES (1, 1.0), (2, 3.0)");
  target.Exec("CALL " + tgt + ".p(7)");
  EXPECT_EQ(Scalar(target, "SELECT COUNT(*) FROM " + tgt + ".log"), "3");
  EXPECT_EQ(Scalar(target, "SELECT COUNT(*) FROM " + src + ".log"), "0");
  // The function counts ids above its argument, and of the ids 1 and 2 only 2 is above 1.
  EXPECT_EQ(Scalar(target, "SELECT " + tgt + ".f(1)"), "1");
  // Only the row with amount 3.0 passes the filter of 1.5, and doubled it is 6.00. The literal
  // must still read a.b after the mapping.
  EXPECT_EQ(Scalar(target, "SELECT CONCAT(twice, '|', dotted) FROM " + tgt + ".v"), "6.00|a.b");
  EXPECT_TRUE(ContainsText(Scalar(target, "SELECT VIEW_DEFINITION FROM "
                                          "INFORMATION_SCHEMA.VIEWS WHERE TABLE_SCHEMA = '" +
                                              target.Name + "'"),
                           target.Name));

  // Loading the target anew shows that the created objects can be read back by the same loader.
  TFixtureLoad reload(target);
  TMySQLSchema& again = reload.Load();
  EXPECT_EQ(again.Views().Count(), 1);
  EXPECT_EQ(again.Procedures().Count(), 1);
  EXPECT_EQ(again.Functions().Count(), 1);
}

} // namespace
} // namespace orv
