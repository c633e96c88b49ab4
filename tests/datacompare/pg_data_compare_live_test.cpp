// Data comparisons of PostgreSQL table pairs on the test server: the seeded differences are
// found exactly, and the data script, run on the target, leaves nothing to compare.

#include "dc_live_support.h"

#include "datacompare/pg_data_reader.h"
#include "datacompare/pg_data_script_engine.h"

#include "project/data_option_families.h"

#include "support/db/db_test_helpers.h"

#include <fmt/format.h>

#include <initializer_list>
#include <string>

namespace orv {
namespace {

const char* const kHostile = "Odd \"q\" [b] `c` ;x";

std::string Q(const std::string& Name) { return TPostgreSQL_Data_MakeScriptEngine::QuotePGName(Name); }

// The same tables on both sides; the target then loses, gains and changes rows.
std::string TablesSql() {
  return fmt::format(
      "create table all_types (id bigint primary key, c_int2 smallint, c_int4 integer, c_num numeric(30,8), "
      "c_money money, c_real real, c_dbl double precision, c_bool boolean, c_text text, c_vchar varchar(40), "
      "c_char char(6), c_bytea bytea, c_date date, c_time time(6), c_ts timestamp(6), c_tstz timestamptz, "
      "c_uuid uuid, c_json jsonb, c_bit bit(4), c_varbit varbit(10), c_interval interval, c_arr integer[], "
      "c_nan numeric);"
      "create table text_keys (k text primary key, v integer);"
      "create table composite (a varchar(20) not null, b integer not null, note text, primary key (a, b));"
      "create table nullable_key (a integer, b text, v integer, unique (a, b));"
      "create table {} (id integer primary key, {} text);",
      Q(kHostile), Q("col \"q\" ;"));
}

std::string CommonRowsSql() {
  return fmt::format(
      "insert into all_types select g, g % 300, g * 1000, g * 1.25 + 0.00000001, g * 2.5, g / 3.0, g / 7.0, g % 2 = 0, "
      "'text ' || g, 'v' || g, 'c' || (g % 10), decode(lpad(to_hex(g), 6, '0'), 'hex'), date '2024-01-01' + g, "
      "time '10:00:00.123456' + g * interval '1 second', timestamp '2024-01-01 10:00:00.654321' + g * interval "
      "'1 minute', timestamptz '2024-01-01 10:00:00.5+02' + g * interval '1 hour', md5(g::text)::uuid, "
      "jsonb_build_object('n', g), B'1010', B'101', g * interval '1 day', array[g, g + 1], 'NaN' "
      "from generate_series(1, 40) g;"
      "update all_types set c_real = 'Infinity', c_dbl = '-Infinity', c_num = -0.5 where id = 3;"
      "update all_types set c_text = repeat('L', 1100000) || E'\\n\\r\\t''\\\\' where id = 4;"
      "update all_types set c_text = '', c_vchar = null where id = 5;"
      "insert into text_keys values ('a', 1), ('B', 2), ('b', 3), ('é', 4), ('E', 5), ('e', 6), ('😀', 7), "
      "('Ω', 8), ('z', 9), ('', 10), (' a', 11);"
      "insert into composite select 'k' || (g % 4), g, 'n' || g from generate_series(1, 20) g;"
      "insert into nullable_key values (null, 'x', 1), (1, null, 2), (null, null, 3), (2, 'y', 4);"
      "insert into {} values (1, 'one'), (2, 'it''s'), (3, 'three');",
      Q(kHostile));
}

// The target's differences: 3 only in the source, 2 only in the target, the rest changed.
std::string TargetChangesSql() {
  return fmt::format(
      "delete from all_types where id in (10, 11, 12);"
      "insert into all_types (id, c_text) values (100, 'only here'), (101, null);"
      "update all_types set c_num = c_num + 0.00000001 where id = 1;"
      "update all_types set c_text = repeat('L', 1100000) || 'x' where id = 4;"
      "update all_types set c_text = null, c_vchar = '' where id = 5;"
      "update all_types set c_bytea = decode('00', 'hex'), c_bool = not c_bool where id = 6;"
      "update all_types set c_tstz = c_tstz + interval '1 microsecond', c_time = time '10:00:00' where id = 7;"
      "update all_types set c_real = 'NaN', c_money = 1.01 where id = 8;"
      "delete from text_keys where k in ('é', '😀');"
      "insert into text_keys values ('A', 20), ('ä', 21);"
      "update text_keys set v = 99 where k = 'b';"
      "delete from composite where a = 'k1' and b = 5;"
      "update composite set note = null where a = 'k2' and b = 2;"
      "delete from nullable_key where a is null and b = 'x';"
      "update nullable_key set v = 30 where a is null and b is null;"
      "update {} set {} = 'changed ;' where id = 2;",
      Q(kHostile), Q("col \"q\" ;"));
}

// A source and a target database on the test server ("<Prefix>_src", "<Prefix>_tgt"), each given
// the same commands, one Exec a text, in order.
struct TPgDatabasePair {
  TPgDatabasePair(const test::TTestServer& Server, const std::string& Prefix,
                  std::initializer_list<std::string> BothSql)
      : Source(Server, Prefix + "_src"), Target(Server, Prefix + "_tgt") {
    for (auto* database : {&Source, &Target})
      for (const std::string& sql : BothSql)
        database->Exec(sql);
  }
  test::TPgTestDatabase Source;
  test::TPgTestDatabase Target;
};

class PgDataCompareLiveTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterPostgreSQLLoader();
    RegisterOptionClasses();
    InstallDatacompareServices();
  }

  void MapProject(TDataCompareProject& Project, const TPgDatabasePair& Pair) {
    const test::TTestServer& server = Pair.Source.Server();
    Project.SetSourceType("TPGConnection");
    Project.SetTargetType("TPGConnection");
    Project.CreateOptions();
    Project.SetSourceDataSchema(test::LoadPgSchema(server, Pair.Source.Name()));
    Project.SetTargetDataSchema(test::LoadPgSchema(server, Pair.Target.Name()));
    ASSERT_TRUE(Project.SourceDataSchema() && Project.TargetDataSchema());
    TDC_DataMapper mapper(&Project);
    ASSERT_TRUE(mapper.Map(false));
  }

  std::map<std::string, test::TTableCounts> Compare(TDataCompareProject& Project, const TPgDatabasePair& Pair,
                                                    std::string* Alerts) {
    const test::TPgTestDatabase& source = Pair.Source;
    const test::TPgTestDatabase& target = Pair.Target;
    return test::RunCompare(Project, std::make_unique<TPGDataReader>(source.Connect(source.Name()), db::TDbConnectParams{}),
                            std::make_unique<TPGDataReader>(target.Connect(target.Name()), db::TDbConnectParams{}),
                            Folder.Path(), Alerts);
  }

  // Writes the project's data script and runs it on the target; wrap in ASSERT_NO_FATAL_FAILURE.
  void ApplyDataScript(TDataCompareProject& Project, const TPgDatabasePair& Pair) {
    TPostgreSQL_Data_MakeScriptEngine engine(nullptr);
    std::string script_alerts;
    const std::string script = test::WriteDataScript(engine, Project, Folder / "sync.sql", &script_alerts);
    ASSERT_FALSE(script.empty()) << script_alerts;
    auto model = test::PgModelConnection(Pair.Target.Server(), Pair.Target.Name());
    TPostgreSQLPhysicalConnect connect;
    ASSERT_TRUE(connect.OpenConnection(model.get())) << connect.ErrorMsg();
    const std::vector<std::string> errors = test::RunScriptFile(connect, script);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
  }

  test::TTempFolder Folder;
};

TEST_F(PgDataCompareLiveTest, SeededDifferencesAreFoundAndTheScriptLeavesNone) {
  ORV_REQUIRE_POSTGRES(server);
  TPgDatabasePair pair(server, "orv_dc2", {TablesSql(), CommonRowsSql()});
  pair.Target.Exec(TargetChangesSql());

  TDataCompareProject project;
  MapProject(project, pair);
  ASSERT_EQ(5, project.MappedTables().Count());
  std::string alerts;
  const auto counts = Compare(project, pair, &alerts);
  using C = test::TTableCounts;
  const std::map<std::string, C> expected{
      {"all_types", C{31, 3, 2, 6, true}},
      {"text_keys", C{8, 2, 2, 1, true}},
      {"composite", C{18, 1, 0, 1, true}},
      {"nullable_key", C{2, 1, 0, 1, true}},
      {kHostile, C{2, 0, 0, 1, true}},
  };
  EXPECT_EQ(expected, counts) << alerts;

  ASSERT_NO_FATAL_FAILURE(ApplyDataScript(project, pair));

  TDataCompareProject again;
  MapProject(again, pair);
  const auto after = Compare(again, pair, &alerts);
  for (const auto& [table, count] : after) {
    SCOPED_TRACE(table);
    EXPECT_EQ(0, count.InSource + count.InTarget + count.Different) << count << alerts;
    EXPECT_TRUE(count.Completed);
  }
}

TEST_F(PgDataCompareLiveTest, AFilterCannotChangeTheDatabase) {
  ORV_REQUIRE_POSTGRES(server);
  TPgDatabasePair pair(server, "orv_dc2_ro",
                       {"create table t (id integer primary key); insert into t values (1), (2);"
                        "create function wipe() returns boolean language sql as 'delete from t; select true';"});
  TDataCompareProject project;
  MapProject(project, pair);
  ASSERT_EQ(1, project.MappedTables().Count());
  project.MappedTables().Items(0)->SrcFilter = "wipe()";
  std::string alerts;
  const auto counts = Compare(project, pair, &alerts);
  EXPECT_FALSE(counts.at("t").Completed);
  EXPECT_NE(std::string::npos, alerts.find("read-only")) << alerts;
  auto check = pair.Source.Connect(pair.Source.Name());
  EXPECT_EQ(2, test::OpenQuery(*check, "select count(*) from t")->AsInt64(0)) << "the rows are still there";
}

// A shared project's filter or conversion that is more than one expression fails its table
// with an alert that names the table and the side, and nothing of it is sent; an honest filter
// on the next table still narrows its rows.
TEST_F(PgDataCompareLiveTest, ACraftedFilterOrConversionFailsItsTableAndChangesNothing) {
  ORV_REQUIRE_POSTGRES(server);
  TPgDatabasePair pair(server, "orv_dc2_inj",
                       {"create table t1 (id integer primary key, v text);"
                        "create table t2 (id integer primary key, v text);"
                        "create table t3 (id integer primary key, v text);"
                        "insert into t1 select g, 'v' || g from generate_series(1, 20) g;"
                        "insert into t2 select * from t1; insert into t3 select * from t1;"});
  TDataCompareProject project;
  MapProject(project, pair);
  ASSERT_EQ(3, project.MappedTables().Count());
  for (int index = 0; index < project.MappedTables().Count(); ++index) {
    TDCTable& table = *project.MappedTables().Items(index);
    if (table.SrcTable == "t1")
      table.SrcFilter = "1=1; DELETE FROM t1";
    if (table.SrcTable == "t2")
      table.MappedCols().Items(1)->TgtCvt = "v FROM t2; DELETE FROM t2; SELECT v";
    if (table.SrcTable == "t3")
      table.SrcFilter = table.TgtFilter = "id > 10";
  }
  std::string alerts;
  const auto counts = Compare(project, pair, &alerts);
  EXPECT_FALSE(counts.at("t1").Completed);
  EXPECT_FALSE(counts.at("t2").Completed);
  EXPECT_EQ((test::TTableCounts{10, 0, 0, 0, true}), counts.at("t3")) << alerts;
  EXPECT_NE(std::string::npos,
            alerts.find("Source row filter of table t1 refused, the table is not read: it holds a \";\" at character 4"))
      << alerts;
  EXPECT_NE(std::string::npos, alerts.find("Target conversion of column v of table t2 refused")) << alerts;
  EXPECT_EQ(std::string::npos, alerts.find("read-only")) << "nothing of the crafted text reached the server: " << alerts;
  for (auto* database : {&pair.Source, &pair.Target}) {
    auto check = database->Connect(database->Name());
    const auto query = test::OpenQuery(*check, "select (select count(*) from t1) + (select count(*) from t2)");
    EXPECT_EQ(40, query->AsInt64(0)) << "the rows are still there";
  }
}

// A conversion on one side whose only AS is a CAST's still gets the column's name as its
// alias (its field would else be "lower" or "?column?", and the column be lost), while a
// conversion that names its field keeps that name alone.
TEST_F(PgDataCompareLiveTest, AOneSidedConversionWithACastKeepsItsColumnsName) {
  ORV_REQUIRE_POSTGRES(server);
  TPgDatabasePair pair(server, "orv_dc2_cast",
                       {"create table t (id integer primary key, v text, n integer);"
                        "insert into t select g, 'v' || g, g from generate_series(1, 6) g;"});
  pair.Target.Exec("update t set v = 'other' where id = 2; update t set n = 40 where id = 4;");
  TDataCompareProject project;
  MapProject(project, pair);
  ASSERT_EQ(1, project.MappedTables().Count());
  TDCTable& table = *project.MappedTables().Items(0);
  for (int k = 0; k < table.MappedCols().Count(); ++k) {
    TDCColumn& column = *table.MappedCols().Items(k);
    if (column.SrcCol == "v")
      column.SrcCvt = "lower(CAST(v AS text))";
    if (column.SrcCol == "n") {
      column.SrcCvt = "CAST(n AS bigint) + 0";
      column.TgtCvt = "CAST(n AS integer) AS n";
    }
  }
  std::string alerts;
  const auto counts = Compare(project, pair, &alerts);
  EXPECT_EQ((test::TTableCounts{4, 0, 0, 2, true}), counts.at("t")) << alerts;
  EXPECT_EQ(std::string::npos, alerts.find("not found")) << alerts;
}

// The reader checks the key order on its own thread: a conversion of the key that the server
// still orders by the stored value (the alias is another name) gives the rows backwards, which
// the merge must refuse.
TEST_F(PgDataCompareLiveTest, RowsOutOfKeyOrderAreRefusedByTheReadingThread) {
  ORV_REQUIRE_POSTGRES(server);
  TPgDatabasePair pair(server, "orv_dc2_order",
                       {"create table t (id integer primary key, v text);"
                        "insert into t select g, 'v' || g from generate_series(1, 3000) g;"});
  for (const bool target_side : {false, true}) {
    SCOPED_TRACE(target_side ? "target" : "source");
    TDataCompareProject project;
    MapProject(project, pair);
    ASSERT_EQ(1, project.MappedTables().Count());
    TDCColumn& id = *project.MappedTables().Items(0)->MappedCols().Items(0);
    ASSERT_EQ("id", id.SrcCol);
    (target_side ? id.TgtCvt : id.SrcCvt) = "3001 - id AS flipped";
    std::string alerts;
    const auto counts = Compare(project, pair, &alerts);
    EXPECT_FALSE(counts.at("t").Completed);
    // The other side's 3000 rows all come first; the flipped side's second row is the first
    // that breaks the order, met at the merge's row 3001.
    EXPECT_NE(std::string::npos,
              alerts.find("The table/view public.t was not compared: its rows do not come in key order (at row 3001)"))
        << alerts;
  }
}

// A column compared on its own and scripted from a second field ("Only Compare" on both
// sides): a numeric column, which the reader selects as text under an alias, and a text column
// with a conversion; both read, differ where they should, and the script's round trip leaves
// no difference.
TEST_F(PgDataCompareLiveTest, OnlyCompareColumnsReadCompareAndScript) {
  ORV_REQUIRE_POSTGRES(server);
  TPgDatabasePair pair(server, "orv_dc2_oc",
                       {"create table t (id integer primary key, amount numeric(10,2), note text);"
                        "insert into t select g, g * 1.5, 'n' || g from generate_series(1, 5) g;"});
  pair.Target.Exec("update t set amount = 99.25 where id = 2; update t set note = 'N3' where id = 3;"
                   "update t set note = 'other' where id = 4;");
  TDataCompareProject project;
  MapProject(project, pair);
  ASSERT_EQ(1, project.MappedTables().Count());
  auto only_compare = [](TDataCompareProject& Project) {
    TDCTable& table = *Project.MappedTables().Items(0);
    for (int k = 0; k < table.MappedCols().Count(); ++k) {
      TDCColumn& column = *table.MappedCols().Items(k);
      if (column.SrcCol == "id")
        continue;
      column.SrcOC = column.TgtOC = true;
      if (column.SrcCol == "note")
        column.SrcCvt = column.TgtCvt = "lower(\"note\")";
    }
  };
  only_compare(project);
  std::string alerts;
  const auto counts = Compare(project, pair, &alerts);
  ASSERT_TRUE(counts.at("t").Completed) << alerts;
  EXPECT_EQ(2, counts.at("t").Different) << "row 2's amount and row 4's note; N3 is n3 lower-cased\n" << alerts;

  ASSERT_NO_FATAL_FAILURE(ApplyDataScript(project, pair));
  auto check = pair.Target.Connect(pair.Target.Name());
  const auto query = test::OpenQuery(*check, "select amount::text || '/' || note from t where id = 2");
  EXPECT_EQ("3.00/n2", query->AsString(0)) << "the written value is the raw one, not the compared one";

  TDataCompareProject again;
  MapProject(again, pair);
  only_compare(again);
  const auto after = Compare(again, pair, &alerts);
  EXPECT_EQ(0, after.at("t").InSource + after.at("t").InTarget + after.at("t").Different) << alerts;
}

// A table that cannot be read (dropped after the mapping) fails alone: the query's alert names
// the connection, and the table's alert names the side and the table.
// What the reader selects: an exact number as its own text and money as the text of its
// number, under a marked name, never written back as the column's conversion; a text key in
// code point order (the C collation), NULLs first where the key may hold them; names quoted
// with inner quotes doubled; the probe reads one row; a table without a key is read in no
// order and deselected.
TEST_F(PgDataCompareLiveTest, TheSelectOfEachTableQuotesNamesAndOrdersTextKeysByCodePoint) {
  ORV_REQUIRE_POSTGRES(server);
  TPgDatabasePair pair(server, "orv_dc2_sel",
                       {"create table \"a\"\"b\" (code varchar(9) primary key, amt numeric(10,2), cash money);"
                        "insert into \"a\"\"b\" values ('x', 2.5, 3);"
                        "create table loose (v integer); insert into loose values (1);"
                        "create table num (id integer primary key);"});
  TDataCompareProject project;
  MapProject(project, pair);
  TDCTable* quoted = nullptr;
  TDCTable* loose = nullptr;
  TDCTable* num = nullptr;
  for (int k = 0; k < project.MappedTables().Count(); ++k) {
    TDCTable* table = project.MappedTables().Items(k);
    (table->SrcTable == "loose" ? loose : table->SrcTable == "num" ? num : quoted) = table;
  }
  ASSERT_TRUE(quoted && loose && num);
  TAlertList alerts;
  TPGDataReader reader(pair.Source.Connect(pair.Source.Name()), db::TDbConnectParams{});
  reader.DataAlerts = &alerts;
  reader.LoadOptions = project.Options();
  ASSERT_TRUE(reader.ValidateConnection()) << test::AlertsText(alerts);
  reader.ExactRowCount = true;
  ASSERT_TRUE(reader.Probe(*quoted)) << test::AlertsText(alerts);
  // The row total for the progress, here counted (by default the catalog's estimate).
  EXPECT_TRUE(reader.TotalRowsAvail);
  EXPECT_EQ(1, reader.CurTotalRows);
  // Money as the number it holds: its own text is the session's locale's.
  const std::string select = "SELECT \"code\",CAST(\"amt\" AS text) AS \"__LNum__amt\",CAST(CAST(\"cash\" AS numeric) "
                             "AS text) AS \"__LNum__cash\" FROM ONLY \"public\".\"a\"\"b\" ORDER BY \"code\" COLLATE \"C\"";
  EXPECT_EQ(select + " LIMIT 1", reader.CurQuery());
  ASSERT_TRUE(reader.OpenProbed()) << test::AlertsText(alerts);
  EXPECT_EQ(select, reader.CurQuery());
  // The mapper's own text stays (the quoted name, which counts as no conversion).
  for (int k = 0; k < quoted->MappedCols().Count(); ++k) {
    const TDCColumn& column = *quoted->MappedCols().Items(k);
    EXPECT_EQ("\"" + column.SrcCol + "\"", column.SrcCvt) << column.SrcCol;
  }
  EXPECT_TRUE(quoted->Selected());
  // A key that is not text sorts as the server sorts it: no collation, and no NULLS FIRST for a
  // key that cannot be NULL.
  ASSERT_TRUE(reader.Probe(*num)) << test::AlertsText(alerts);
  EXPECT_EQ("SELECT \"id\" FROM ONLY \"public\".\"num\" ORDER BY \"id\" LIMIT 1", reader.CurQuery());
  // The mapper makes every column the key of a table without one; a user may clear it.
  for (int k = 0; k < loose->MappedCols().Count(); ++k)
    loose->MappedCols().Items(k)->IndexPos = -1;
  loose->CalcIndexCols(TKeyChoice::kcAsMarked);
  if (reader.Prepare(*loose)) {
    EXPECT_EQ("SELECT \"v\" FROM ONLY \"public\".\"loose\"", reader.CurQuery());
  }
  EXPECT_FALSE(loose->Selected()) << "a table without a key cannot be merged";
  reader.EndReader();
}

TEST_F(PgDataCompareLiveTest, AQueryThatCannotBeOpenedNamesTheConnection) {
  ORV_REQUIRE_POSTGRES(server);
  TPgDatabasePair pair(server, "orv_dc2_qf",
                       {"create table gone (id integer primary key); create table kept (id integer primary key);"
                        "insert into kept values (1);"});
  TDataCompareProject project;
  MapProject(project, pair);
  ASSERT_EQ(2, project.MappedTables().Count());
  pair.Source.Exec("drop table gone;");
  std::string alerts;
  const auto counts = Compare(project, pair, &alerts);
  EXPECT_FALSE(counts.at("gone").Completed);
  EXPECT_TRUE(counts.at("kept").Completed) << alerts;
  EXPECT_NE(std::string::npos, alerts.find("Cannot open query to ")) << alerts;
  EXPECT_NE(std::string::npos, alerts.find("Source query failed for ")) << alerts;
}

} // namespace
} // namespace orv
