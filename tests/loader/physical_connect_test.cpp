#include "loader/physical_connect.h"
#include "model/mysql_connection.h"

#include "db/connection_factory.h"
#include "db/recorded_connection.h"
#include "model/model_classes.h"
#include "model/sql_connection.h"
#include "support/db/db_test_helpers.h"
#include "support/test_servers.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace orv {

// A connection that opens its database from test parameters.
class TTestPhysicalConnect : public TBasePhysicalConnect {
public:
  TTestPhysicalConnect(std::unique_ptr<db::TDbConnection> DB, db::TDbConnectParams Params)
      : TBasePhysicalConnect(std::move(DB)), FParams(std::move(Params)) {}
  bool OpenConnection(TBaseConnection* AConnection) override {
    TBasePhysicalConnect::OpenConnection(AConnection);
    SetConnection(AConnection);
    FDB->Open(FParams);
    return true;
  }
  bool IsSupported() const override { return true; }
  std::string GetDriverDescription() const override { return "test driver"; }
  using TBasePhysicalConnect::DoScriptPrint;

private:
  db::TDbConnectParams FParams;
};

static db::TDbConnectParams RecordedParams(std::vector<db::TFixtureEntry> Entries,
                                           db::TDbConnection& Connection) {
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpRecorded;
  params.Options["dialect"] = "SQL Server";
  Connection.Open(params);
  dynamic_cast<db::TRecordedConnection&>(Connection).AddEntries(std::move(Entries));
  return params;
}

TEST(PhysicalConnect, ObjectFiltersBecomeWhereText) {
  RegisterModelClasses();
  TSQLConnection connection;
  TBasePhysicalConnect pc;
  pc.SetConnection(&connection);
  pc.SetObjFilter("tmp%,<View>v_old%,{Synonym}");
  pc.SchemaToInclude = "'dbo','sales'";
  EXPECT_EQ(pc.GetObjFilterQuery("o.name", "s.name", "Table"),
            "(ISNULL(o.name,'') NOT LIKE 'tmp%' ) AND ISNULL(s.name,'') IN ('dbo','sales')");
  EXPECT_EQ(pc.GetObjFilterQuery("o.name", "s.name", "View"),
            "(ISNULL(o.name,'') NOT LIKE 'tmp%'  AND ISNULL(o.name,'') NOT LIKE 'v_old%' ) AND "
            "ISNULL(s.name,'') IN ('dbo','sales')");
  EXPECT_TRUE(pc.IsStopLoad("Synonym"));
  EXPECT_TRUE(pc.IsStopLoad("synonym"));
  EXPECT_FALSE(pc.IsStopLoad("Synonyms"));

  pc.SchemaToInclude.clear();
  connection.SystemSchemaFilter = "'sys','INFORMATION_SCHEMA'";
  pc.SetObjFilter("");
  EXPECT_EQ(pc.GetObjFilterQuery("o.name", "s.name", "Table"),
            "ISNULL(s.name,'') NOT IN ('sys','INFORMATION_SCHEMA')");
  EXPECT_EQ(pc.GetObjFilterQuery("o.name", "", "Table"), "")
      << "a family without an owner column gets no schema term";
  connection.SystemSchemaFilter.clear();
  EXPECT_EQ(pc.GetObjFilterQuery("o.name", "s.name", "Table"), "");

  pc.SetObjFilter("o'brien%,\"My Table\",My Table");
  EXPECT_EQ(pc.ObjFilterList().Count(), 4) << "blanks separate unquoted entries";
  EXPECT_EQ(pc.GetObjFilterQuery("o.name", "", "Table").rfind("(ISNULL(o.name,'') NOT LIKE 'o''brien%' ", 0),
            0u) << "quotes in patterns are doubled";

  pc.SetColFilter("audit_%");
  EXPECT_EQ(pc.GetColFilterQuery("c.name"), " c.name NOT LIKE 'audit_%' ");
  pc.SchemaToInclude = "'dbo'";
  EXPECT_EQ(pc.GetColFilterQuery("c.name", "s.name"),
            " c.name NOT LIKE 'audit_%'  AND ISNULL(s.name,'') IN ('dbo')");
  TBasePhysicalConnect unbound;
  EXPECT_THROW(unbound.GetObjFilterQuery("o.name", "", "Table"), std::logic_error);
}

TEST(PhysicalConnect, SchemaListsAreQuotedByTheConnectionsOwnRules) {
  RegisterModelClasses();
  TMySQLConnection connection;
  // A name ending in a backslash: quote-doubling alone would let MySQL read \' as a quote
  // inside the literal and run the rest of the list as SQL.
  connection.SetSchemaToInclude("'a\\',') OR 1=1 -- '");
  auto recorded = db::CreateConnection(db::TDbProvider::dpRecorded);
  db::TDbConnectParams params;
  params.Provider = db::TDbProvider::dpRecorded;
  params.Options["dialect"] = "MySQL";
  TTestPhysicalConnect pc(std::move(recorded), params);
  ASSERT_TRUE(pc.OpenConnection(&connection));
  EXPECT_EQ(pc.GetObjFilterQuery("", "s.name", "Table"),
            "ISNULL(s.name,'') IN ('a\\\\',') OR 1=1 -- ')");
}

TEST(PhysicalConnect, TextHelpers) {
  TBasePhysicalConnect pc;
  std::string long_text(1200, 'x');
  long_text.replace(0, 3, "abc");
  long_text.replace(1197, 3, "xyz");
  std::string cut = pc.TruncateForMessage(long_text);
  EXPECT_EQ(cut.substr(0, 3), "abc");
  EXPECT_NE(cut.find("\r\n...[truncated]...\r\n"), std::string::npos);
  EXPECT_EQ(cut.size(), 500u + 21u + 500u);
  EXPECT_EQ(pc.TruncateForMessage("short"), "short");
  // Characters, not bytes: a statement of 1,200 two-byte characters keeps 500 whole ones each
  // side, and one of exactly 500 is kept whole.
  std::string accents;
  for (int i = 0; i < 1200; ++i)
    accents += i < 3 ? "a" : "\xC3\xA9";
  const std::string accent_cut = pc.TruncateForMessage(accents);
  EXPECT_EQ(accent_cut.size(), (3 + 497 * 2) + 21u + 500 * 2) << "no character split or lost";
  EXPECT_EQ(accent_cut.substr(0, 3), "aaa");
  EXPECT_EQ(pc.TruncateForMessage(accents.substr(0, 3 + 497 * 2)), accents.substr(0, 3 + 497 * 2));
  struct TCut {
    std::string Text;
    size_t Max;
    std::string First, Last;
  };
  const TCut cuts[] = {
      {"abc", 5, "abc", "abc"},
      {"abc", 2, "ab", "bc"},
      {"\xC3\xA9t\xE2\x82\xAC", 2, "\xC3\xA9t", "t\xE2\x82\xAC"},
      {"\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80", "x"},
      {"", 3, "", ""},
      {"ab", 0, "", ""},
  };
  for (const TCut& c : cuts) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(FirstCharacters(c.Text, c.Max), c.First);
    EXPECT_EQ(LastCharacters(c.Text, c.Max), c.Last);
  }
  EXPECT_EQ(BaseTypeToString(db::TFieldType::ftString), "String");
  EXPECT_EQ(BaseTypeToString(db::TFieldType::ftTimeStampOffset), "TimeStampOffset");
  EXPECT_EQ(BaseTypeToString(db::TFieldType::ftLargeUint), "");
  EXPECT_EQ(BytesToHex(std::string("\x01\xAB\xff", 3), 2), "01AB");
  EXPECT_EQ(DoubleQuotes("a\"b"), "a\"\"b");
}

TEST(GeneralQuery, TypedAccessorsTurnNullIntoTheDefault) {
  auto db = db::CreateConnection(db::TDbProvider::dpRecorded);
  db::TFixtureEntry entry;
  entry.Sql = "select a, b, c, flag";
  for (auto [name, type] : {std::pair{"a", db::TFieldType::ftInteger},
                             {"b", db::TFieldType::ftString},
                             {"c", db::TFieldType::ftInteger},
                             {"flag", db::TFieldType::ftInteger}}) {
    db::TFieldDef def;
    def.Name = name;
    def.DataType = type;
    entry.Columns.push_back(def);
  }
  entry.Rows = {{{false, "7"}, {true, ""}, {false, "2"}, {false, "1"}}};
  RecordedParams({entry}, *db);
  TGeneralQuery q(db->CreateQuery());
  q.SetSQL("select a, b, c, flag");
  q.Open();
  EXPECT_EQ(q.FieldAsInt(0, -1), 7);
  EXPECT_EQ(q.FieldAsString(1, " x ", /*AutoTrim=*/true), "x");
  EXPECT_EQ(q.FieldAsInt(4, -5), -5) << "a position at the field count counts as null";
  EXPECT_FALSE(q.IsField(2, true)) << "2 is not 1";
  EXPECT_TRUE(q.IsField(3, false));
  EXPECT_EQ(q.FieldByNameAsInt("A", 0), 7);
  try {
    q.FieldByNameAsInt("missing", 0);
    FAIL();
  } catch (const EFieldNotFound& e) {
    EXPECT_STREQ(e.what(), "Expected to locate the field by name but not found: missing");
  }
}

// A connection that records the batches its scripts send, on a packet limit of its own.
class TBatchRecorder : public TBasePhysicalConnect {
public:
  std::vector<size_t> Sizes;

protected:
  void DoRunScript(const std::string& Script, bool, bool&, int64_t, std::string&) override {
    Sizes.push_back(Script.size());
  }
};

// Merged data-change batches stay below 90 % of a server's packet limit above 1024 bytes; a
// limit of 1024 or less, or one whose 90 % is above the splitter's own size, leaves that size.
TEST(PhysicalConnect, MergedBatchesStayBelowTheServersPacketLimit) {
  RegisterModelClasses();
  std::string script;
  for (int row = 0; row < 1200; ++row)
    script += fmt::format("INSERT INTO t VALUES ({})\n", row);
  script += "GO\n";
  struct TCase {
    int Packet;
    size_t Largest;
  };
  // 1200 statements of about 25 bytes go in batches of at most 502 without a limit.
  for (const TCase& c : {TCase{-1, 30000}, TCase{1024, 30000}, TCase{4096, 3686}, TCase{2000, 1800}, TCase{1025, 922},
                         TCase{64 * 1024 * 1024, 30000}}) {
    SCOPED_TRACE(c.Packet);
    TSQLConnection connection;
    connection.SetLoadType(TLoadType::ltSQLServer);
    TBatchRecorder pc;
    pc.SetConnection(&connection);
    pc.MaxPacketSize = c.Packet;
    pc.ProcessScriptBlock(script);
    ASSERT_FALSE(pc.Sizes.empty());
    size_t largest = 0;
    for (size_t size : pc.Sizes)
      largest = std::max(largest, size);
    // The size is compared before each further statement is added: a batch passes the bound
    // by its last statement at most (28 characters here).
    EXPECT_LE(largest, c.Largest + 28);
    if (c.Largest < 30000)
      EXPECT_GT(pc.Sizes.size(), 8u) << "the limit cuts the batches smaller";
    else
      EXPECT_EQ(pc.Sizes.size(), 3u) << "the splitter's own size";
  }
}

// Scripts against the real PostgreSQL: events in order, errors with their line, row limits.
class ScriptRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    ORV_REQUIRE_POSTGRES(server);
    const db::TDbConnectParams params = test::PostgresParams(server);
    pc = std::make_unique<TTestPhysicalConnect>(db::CreateConnection(params.Provider), params);
    connection.SetLoadType(TLoadType::ltPostgres);
    pc->OpenConnection(&connection);
    pc->ExecDelim = "go";
    pc->OnDataHeader = [this](TObject*, std::unique_ptr<TRowHeader> h, TDataStatus&) {
      events.push_back("header:" + std::to_string(h->ColHeader.size()));
    };
    pc->OnDataLoad = [this](TObject*, std::unique_ptr<TRowData> r, int64_t, TDataStatus& s) {
      events.push_back(s == TDataStatus::dsDone ? "done-marker"
                                                : "row:" + (r->ColData.empty() ? "" : r->ColData[0]));
    };
    pc->OnDataExecute = [this](TObject*, const std::string& msg, int64_t, TDataStatus& s,
                               std::unique_ptr<TRowData>) {
      events.push_back((s == TDataStatus::dsError ? "error:" : "exec:") + msg);
    };
    pc->OnDataComplete = [this](TObject*, int64_t, TDataStatus& s, std::unique_ptr<TRowData>) {
      events.push_back(s == TDataStatus::dsDone ? "complete" : "cancelled");
    };
  }
  test::TTestServer server;
  TSQLConnection connection;
  std::unique_ptr<TTestPhysicalConnect> pc;
  std::vector<std::string> events;
};

TEST_F(ScriptRunTest, AFailingStatementIsReportedWithItsLineAndTheNextOneRuns) {
  const std::string table = fmt::format("orv_script_{}", ::getpid());
  pc->ProcessScriptBlock(fmt::format("create temporary table {0} (a int)\ngo\n"
                                     "insert into no_such_table values (1)\ngo\n"
                                     "insert into {0} values (1), (2)\ngo\n"
                                     "select a from {0} order by a\ngo\n",
                                     table));
  ASSERT_EQ(events.size(), 8u) << ::testing::PrintToString(events);
  EXPECT_EQ(events[0], "exec:Command executed");
  EXPECT_EQ(events[1].rfind("error:", 0), 0u);
  EXPECT_NE(events[1].find("no_such_table"), std::string::npos);
  EXPECT_NE(events[1].find("(Line:"), std::string::npos);
  EXPECT_NE(events[1].find("In: insert into no_such_table"), std::string::npos);
  EXPECT_EQ(events[2], "exec:Command executed");
  EXPECT_EQ(events[3], "header:1");
  EXPECT_EQ(events[4], "row:1");
  EXPECT_EQ(events[5], "row:2");
  EXPECT_EQ(events[6], "done-marker");
  EXPECT_EQ(events[7], "complete");
}

TEST_F(ScriptRunTest, AResultThatFailsPartWayIsToldAndTheScriptGoesOn) {
  pc->ProcessScriptBlock("select 10 / (3 - g) from generate_series(1, 5) g\ngo\nselect 7\ngo\n");
  // The rows before the failure are shown; the failure is an error record; the next
  // statement still runs.
  ASSERT_GE(events.size(), 6u) << ::testing::PrintToString(events);
  EXPECT_EQ(events[0], "header:1");
  EXPECT_EQ(events[1], "row:5");
  EXPECT_EQ(events[2], "row:10");
  EXPECT_EQ(events[3].rfind("error:Query Failed\r\n", 0), 0u) << events[3];
  EXPECT_NE(events[3].find("division by zero"), std::string::npos) << events[3];
  EXPECT_EQ(events[4], "header:1");
  EXPECT_EQ(events[5], "row:7");
  EXPECT_EQ(events.back(), "complete");
}

TEST_F(ScriptRunTest, ARowLimitDeliversExactlyThatManyRows) {
  connection.MaxRecords = 10;
  pc->ProcessScriptBlock("select g from generate_series(1, 50) g");
  int rows = 0;
  for (const std::string& e : events)
    rows += e.rfind("row:", 0) == 0;
  EXPECT_EQ(rows, 10);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], "done-marker");
  connection.MaxRecords = 0;
  events.clear();
  pc->ProcessScriptBlock("select g from generate_series(1, 50) g");
  rows = 0;
  for (const std::string& e : events)
    rows += e.rfind("row:", 0) == 0;
  EXPECT_EQ(rows, 0) << "a limit of 0 delivers no rows";
  connection.MaxRecords = -1;
  events.clear();
  pc->ProcessScriptBlock("select g from generate_series(1, 50) g");
  rows = 0;
  for (const std::string& e : events)
    rows += e.rfind("row:", 0) == 0;
  EXPECT_EQ(rows, 50);
}

// A cell is cut at 102,400 characters, never inside a character: 80,001 two-byte characters
// arrive whole, 102,401 as their first 102,400.
TEST_F(ScriptRunTest, ALongCellIsCutByCharactersNotBytes) {
  std::vector<std::string> cells;
  pc->OnDataLoad = [&](TObject*, std::unique_ptr<TRowData> Row, int64_t, TDataStatus& Status) {
    if (Status != TDataStatus::dsDone && Row && !Row->ColData.empty())
      cells.push_back(Row->ColData[0]);
  };
  connection.MaxRecords = -1;
  pc->ProcessScriptBlock("select repeat(chr(233), 80001)\ngo\nselect repeat(chr(233), 102401)\ngo\n");
  ASSERT_EQ(cells.size(), 2u) << ::testing::PrintToString(events);
  std::string accent = "\xC3\xA9";
  auto repeated = [&](size_t Count) {
    std::string text;
    for (size_t i = 0; i < Count; ++i)
      text += accent;
    return text;
  };
  EXPECT_EQ(cells[0].size(), 80001u * 2);
  EXPECT_EQ(cells[0], repeated(80001));
  EXPECT_EQ(cells[1].size(), 102400u * 2);
  EXPECT_EQ(cells[1], repeated(102400));
}

TEST_F(ScriptRunTest, AMissingScriptFileIsNamedAndRaisesNoEvent) {
  pc->ProcessScriptFile("/no/such/script.sql");
  EXPECT_EQ(pc->ErrorMsg(), "Script File \"/no/such/script.sql\" was not found");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(connection.LastErrorMsg(), pc->ErrorMsg()) << "the description carries the error";
}

TEST_F(ScriptRunTest, AStopRequestEndsTheScriptAsCancelled) {
  pc->OnDataLoad = [this](TObject*, std::unique_ptr<TRowData>, int64_t, TDataStatus&) {
    pc->SetStopDataLoad(true);
  };
  pc->ProcessScriptBlock("select g from generate_series(1, 5) g\ngo\nselect 1\ngo\n");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "cancelled");
}

// A script stopped between statements inside its own transaction leaves the target as it was:
// the open transaction is rolled back before the end is reported, and the connection says so.
// One stopped outside a transaction keeps what it ran.
TEST_F(ScriptRunTest, AScriptStoppedInsideItsTransactionIsRolledBack) {
  const std::string table = fmt::format("orv_rollback_{}", ::getpid());
  struct TCase {
    const char* Name;
    std::string Script;
    bool RolledBack;
    bool TableKept;
  };
  const TCase cases[] = {
      {"in a transaction",
       fmt::format("begin\ngo\ncreate table {0} (a int)\ngo\ninsert into {0} values (1)\ngo\n"
                   "insert into {0} values (2)\ngo\ncommit\ngo\n",
                   table),
       true, false},
      {"without one",
       fmt::format("create table {0} (a int)\ngo\ninsert into {0} values (1)\ngo\ninsert into {0} values (2)\ngo\n",
                   table),
       false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    events.clear();
    int executed = 0;
    // The stop comes with the third statement's report, as a cancel between statements does.
    pc->OnDataExecute = [&](TObject*, const std::string&, int64_t, TDataStatus&, std::unique_ptr<TRowData>) {
      if (++executed == 3)
        pc->SetStopDataLoad(true);
    };
    pc->ProcessScriptBlock(c.Script);
    pc->SetStopDataLoad(false);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "cancelled");
    EXPECT_EQ(executed, 3) << "the script stopped between statements";
    EXPECT_EQ(pc->RolledBackOnStop(), c.RolledBack);
    bool kept = false;
    pc->OnDataLoad = [&](TObject*, std::unique_ptr<TRowData> Row, int64_t, TDataStatus& Status) {
      if (Status != TDataStatus::dsDone && Row && !Row->ColData.empty())
        kept = Row->ColData[0] != "0";
    };
    connection.MaxRecords = -1;
    pc->ProcessScriptBlock(fmt::format("select count(*) from pg_tables where tablename = '{}'", table));
    EXPECT_EQ(kept, c.TableKept);
    pc->ProcessScriptBlock(fmt::format("drop table if exists {}", table));
  }
}

// The records a consumer of a script's rows receives, over the recorded driver: the header's
// column facts, the cells as the query views show them, a slow result switching to rows shown as
// they come, and the texts of failures and messages.
class RecordedRowsTest : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterModelClasses();
    auto db = db::CreateConnection(db::TDbProvider::dpRecorded);
    db::TFixtureEntry rows;
    rows.Sql = "select id, note, raw from orders;";
    for (auto [name, type] : {std::pair{"id", db::TFieldType::ftInteger},
                               {"note", db::TFieldType::ftString},
                               {"raw", db::TFieldType::ftVarBytes}}) {
      db::TFieldDef def;
      def.Name = name;
      def.DataType = type;
      def.Size = name == std::string("note") ? 40 : 0;
      rows.Columns.push_back(def);
    }
    for (int i = 1; i <= 4; ++i)
      rows.Rows.push_back({db::TDbCell{false, std::to_string(i)},
                           i == 1 ? db::TDbCell{true, ""} : db::TDbCell{false, i == 2 ? "" : "n"},
                           db::TDbCell{false, std::string("\x01\xab", 2)}});
    const db::TDbConnectParams params = RecordedParams({rows}, *db);
    pc = std::make_unique<TTestPhysicalConnect>(std::move(db), params);
    connection.SetLoadType(TLoadType::ltMySQL);
    connection.MaxRecords = -1;
    pc->OpenConnection(&connection);
    pc->OnDataHeader = [this](TObject*, std::unique_ptr<TRowHeader> H, TDataStatus& S) {
      EXPECT_EQ(S, TDataStatus::dsHeader);
      header = std::move(H);
    };
    pc->OnDataLoad = [this](TObject*, std::unique_ptr<TRowData> R, int64_t, TDataStatus& S) {
      statuses.push_back(S);
      cells.push_back(R->ColData);
      now += step; // each row takes this long to arrive
    };
    pc->OnDataExecute = [this](TObject*, const std::string& Msg, int64_t, TDataStatus& S,
                               std::unique_ptr<TRowData> R) {
      messages.push_back(Msg + "|" + R->ColData.at(1) + "|" + std::string(EnumName(S)));
    };
    pc->TickCount = [this] { return now; };
  }

  TMySQLConnection connection;
  std::unique_ptr<TTestPhysicalConnect> pc;
  std::unique_ptr<TRowHeader> header;
  std::vector<TDataStatus> statuses;
  std::vector<std::vector<std::string>> cells;
  std::vector<std::string> messages;
  uint32_t now = 5000;
  uint32_t step = 0;
};

TEST_F(RecordedRowsTest, HeaderAndCellsAreWhatTheViewsShow) {
  pc->ProcessScriptBlock("select id, note, raw from orders;");
  ASSERT_NE(header, nullptr) << ::testing::PrintToString(messages);
  EXPECT_EQ(header->SQLConnect, "test driver");
  ASSERT_EQ(header->ColHeader.size(), 3u);
  EXPECT_EQ(header->ColHeader[1].ColPos, 1);
  EXPECT_EQ(header->ColHeader[1].ColName, "note");
  EXPECT_EQ(header->ColHeader[1].ColSize, 40);
  EXPECT_EQ(header->ColHeader[1].ColTypeString, "String");
  EXPECT_EQ(header->ColHeader[1].DisplayWidth, -1);
  EXPECT_EQ(header->ColHeader[2].ColType, static_cast<int>(db::TFieldType::ftVarBytes));
  ASSERT_EQ(cells.size(), 5u);
  EXPECT_EQ(cells[0], (std::vector<std::string>{"1", "(null)", "0x01AB"})) << "a Null shows (null)";
  EXPECT_EQ(cells[1][1], "") << "an empty text shows empty";
  EXPECT_TRUE(cells[4].empty()) << "the end-of-result marker has no columns";
  EXPECT_EQ(statuses.back(), TDataStatus::dsDone);
  EXPECT_EQ(statuses[0], TDataStatus::dsRow);
}

TEST_F(RecordedRowsTest, AStopWhileARowIsFilledDeliversNoRecordForIt) {
  pc->OnDataHeader = [this](TObject*, std::unique_ptr<TRowHeader>, TDataStatus&) {
    pc->SetStopDataLoad(true);
  };
  pc->ProcessScriptBlock("select id, note, raw from orders;");
  EXPECT_TRUE(cells.empty());
  EXPECT_EQ(pc->ErrorMsg(), "Cancelled by user");
}

TEST_F(RecordedRowsTest, ASlowResultIsShownAsItsRowsCome) {
  step = 1500; // the third row comes more than two seconds after the first
  pc->ProcessScriptBlock("select id, note, raw from orders;");
  EXPECT_EQ(statuses, (std::vector<TDataStatus>{TDataStatus::dsRow, TDataStatus::dsRow,
                                                 TDataStatus::dsHeader, TDataStatus::dsHeader,
                                                 TDataStatus::dsDone}));
}

TEST_F(RecordedRowsTest, FailuresAndMessagesReachTheConsumerAsTextRecords) {
  const std::string long_statement = "update orders set note = '" + std::string(1200, 'x') + "';";
  pc->ProcessScriptBlock("select 'step one';\nselect id from missing;\n" + long_statement);
  ASSERT_EQ(messages.size(), 3u) << ::testing::PrintToString(messages);
  EXPECT_EQ(messages[0], "select step one|0|dsPrint") << "a MySQL progress select is a message";
  EXPECT_EQ(messages[1].rfind("Query Failed\r\n", 0), 0u) << messages[1];
  EXPECT_NE(messages[1].find("|1|dsError"), std::string::npos) << messages[1];
  // The failed statement is named by its line, cut to its first and last 500 characters.
  EXPECT_NE(messages[2].find(" (Line:3)\r\nIn: update orders set note = 'xxx"), std::string::npos)
      << messages[2];
  EXPECT_NE(messages[2].find("\r\n...[truncated]...\r\n"), std::string::npos);
  EXPECT_NE(messages[2].find("xxx';|1|dsError"), std::string::npos);

  // A merged batch's note is its own kind of message; a print inside an IF block is not shown.
  messages.clear();
  bool go_on = true;
  pc->DoScriptPrint("-- Processed 501 rows of a batch DML statement", false, go_on, 0);
  pc->DoScriptPrint("inside", /*InIfBlock=*/true, go_on, 0);
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "-- Processed 501 rows of a batch DML statement|0|dsBatchPrint"}));
  EXPECT_TRUE(go_on);
}

} // namespace orv
