// Create scripts of SQL Server 2005-and-later tables: storage, options by level, graph,
// memory, temporal, ledger and stretched tables, lock escalation and change tracking.

#include "sqlsvr_2005_fixture.h"
#include "sqlsvr_golden.h"

#include "model/dependency.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/sqlserver/sql_schema_versions.h"
#include "script/script_registry.h"
#include "script/sqlserver/sqlsvr_script.h"
#include "script/sqlserver/sqlsvr_script_services.h"

namespace orv::test {
namespace {

// Adds nothing to the base; it only gives these tests a suite name of their own.
class TSQLSvr2005Tables : public TSQLSvr2005Base {};

TEST_F(TSQLSvr2005Tables, CreateWithStorageKeyAndHostileNames) {
  // Each name carries a character that one way of quoting must double. In brackets only the
  // closing bracket is doubled, so T'1 stays [T'1]; inside a string literal the apostrophe is
  // doubled as well, giving '[a]]b].[T''1]'. A double quote is left alone in both.
  auto table = MakeTable<TSQL2017Table>("a]b", "T'1");
  AddColumn(*table, "i\"d", "int");
  AddColumn(*table, "x", "xml")->Nullable = true;
  table->SetFileGroupField("F]G");
  table->SetTextFileGroupField("TXT");
  // The key of an ordinary table is not written inside CREATE TABLE but as an ALTER TABLE after
  // it, with an existence check of its own.
  AddIndex(*table, TIndexType::itPrimary, "P]K", {"i\"d"})->IsClustered = true;
  // Compression set on the table goes to the table's WITH list and is not repeated on the key.
  AddCompression(*table, TDataCompression::dcPage);
  Fx.Script().AddNotExistCheck = true;
  auto writer = Writer(table.get(), 2019);
  ASSERT_TRUE(writer->Describe());
  const std::string script = Text(writer->Script());
  EXPECT_EQ(script,
            "IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = "
            "OBJECT_ID('[a]]b].[T''1]') )\r\n"
            "CREATE TABLE [a]]b].[T'1] (\r\n"
            "   [i\"d] [int] NOT NULL,\r\n"
            "   [x] [xml] NULL\r\n"
            ") ON [F]]G] TEXTIMAGE_ON [TXT] \r\n"
            "WITH (\r\n"
            "   DATA_COMPRESSION = PAGE\r\n"
            ")\r\n"
            "GO\r\n"
            "IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = "
            "OBJECT_ID('[a]]b].[T''1]') AND name = N'P]K' )\r\n"
            "ALTER TABLE [a]]b].[T'1] ADD CONSTRAINT [P]]K] PRIMARY KEY CLUSTERED ([i\"d])\r\n"
            "GO\r\n");
  ExpectRunnableTSql(script);
}

TEST_F(TSQLSvr2005Tables, StorageClausesByLevelAndOptions) {
  auto table = MakeTable<TSQL2017Table>("dbo", "T");
  // SQL Server accepts TEXTIMAGE_ON only for a table with a large-value column, which the xml
  // column provides.
  AddColumn(*table, "x", "xml");
  table->SetFileGroupField("PS");
  table->SetTextFileGroupField("TXT");
  table->Filestream = "FS";
  struct TCase {
    int Level;
    bool Partitioned;
    const char* End;
  } cases[] = {
      {2019, false, ") ON [PS] TEXTIMAGE_ON [TXT] FILESTREAM_ON [FS] "},
      // A partitioned table names its scheme and column, and never TEXTIMAGE_ON.
      {2019, true, ") ON [PS] ([x]) FILESTREAM_ON [FS] "},
      // Azure 12 takes no FILESTREAM_ON, Azure of the first generation no storage at all.
      {2013, false, ") ON [PS] TEXTIMAGE_ON [TXT] "},
      {2006, false, ") "},
  };
  for (const TCase& c : cases) {
    // The same table serves each case, so the column is set or emptied every time. Its presence
    // alone turns [PS] from a file group into a partition scheme with [x] as its argument.
    table->PartitionCol = c.Partitioned ? "x" : "";
    auto writer = Writer(table.get(), c.Level);
    writer->Describe();
    const std::string script = Text(writer->Script());
    // The text is matched from the line break before the closing parenthesis up to GO, so a clause
    // too many fails as surely as one missing. At level 2013, for instance, a FILESTREAM_ON after
    // [TXT] would break the match.
    EXPECT_NE(script.find(std::string("\r\n") + c.End + "\r\nGO"), std::string::npos)
        << c.Level << "\n" << script;
  }
  table->PartitionCol.clear();
  // With file groups ignored, the storage, text and file-stream clauses all go, and the table ends
  // in a bare parenthesis.
  Fx.Options.GetTableOptions()->IgnoreFileGroups = true;
  Fx.Source = TSqlSvrFixture::MakeSchema<TSQL2019Schema>();
  auto hidden = Writer(table.get(), 2019);
  hidden->Describe();
  EXPECT_NE(Text(hidden->Script()).find("\r\n) \r\nGO"), std::string::npos);
  // The two file groups share one alert, and the file stream gets a second one after it.
  EXPECT_EQ(AlertHeaders(), (std::vector<std::string>{"File Groups Hidden", "File Stream Hidden"}));
  EXPECT_EQ(Alerts.Items(1)->AlertType, TErrorState::esBad);
}

TEST_F(TSQLSvr2005Tables, WithListOfMemoryAndVersionedTables) {
  AddColumn(*Table, "Id", "int");
  Table->IsMemoryOpt = true;
  Table->DuraDesc = "SCHEMA_AND_DATA";
  Table->TemporalType = 2;
  Table->HistoryTableOwner = "h]s";
  Table->HistoryTableName = "T_Hist";
  // The index type says hash and a separate flag makes it the primary key; together they give
  // PRIMARY KEY NONCLUSTERED HASH. It stands inside CREATE TABLE, unlike the key of an ordinary
  // table.
  AddIndex(*Table, TIndexType::itHashIndex, "PK_T", {"Id"})->IsPrimaryKey = true;
  Table->Indexes().As<TSQL2025Index>(0)->Bucket_count = 64;
  // Starts as false so that the check after the script can tell that this writer raised it.
  Fx.Manager->StopTransaction = false;
  auto writer = Writer(Table.get(), 2019);
  ASSERT_TRUE(writer->Describe());
  const std::string script = Text(writer->Script());
  // The memory options share the first line of the WITH list and versioning takes the next. The
  // history table's owner and name are quoted separately, so h]s becomes [h]]s].
  EXPECT_EQ(script, "CREATE TABLE [dbo].[T] (\r\n"
                    "   [Id] [int] NOT NULL,\r\n"
                    "   CONSTRAINT [PK_T] PRIMARY KEY NONCLUSTERED HASH ([Id]) WITH (BUCKET_COUNT = "
                    "64)\r\n"
                    ") \r\n"
                    "WITH (\r\n"
                    "   MEMORY_OPTIMIZED = ON, DURABILITY = SCHEMA_AND_DATA,\r\n"
                    "   SYSTEM_VERSIONING = ON (HISTORY_TABLE = [h]]s].[T_Hist], "
                    "DATA_CONSISTENCY_CHECK = ON)\r\n"
                    ")\r\n"
                    "GO\r\n");
  // A memory-optimised table is created outside a transaction.
  EXPECT_TRUE(Fx.Manager->StopTransaction);
  EXPECT_EQ(writer->IsMemType(), 1);

  // Level 2014 has memory tables but no system versioning.
  auto older = Writer(Table.get(), 2014);
  // The table still asks for versioning; the level alone keeps it out of the text.
  older->Describe();
  EXPECT_EQ(Text(older->Script()).find("SYSTEM_VERSIONING"), std::string::npos);
}

// Gives a plain bool, so a failed check does not show the text searched; the callers stream it
// themselves where it matters.
static bool Contains(const std::string& Text, const std::string& Part) { return Text.find(Part) != std::string::npos; }

// A temporal table that keeps its history for a time is created, switched on again after a
// rebuild, and changed in place with that time (SQL Server 2017 on, Azure SQL Database); one
// that keeps it for ever, an older level and a unit the option does not know write none.
TEST_F(TSQLSvr2005Tables, AHistoryRetentionIsWrittenWhereverVersioningIsSwitchedOn) {
  AddColumn(*Table, "Id", "int");
  Table->TemporalType = 2;
  Table->HistoryTableOwner = "dbo";
  Table->HistoryTableName = "T_H";
  Table->HistoryRetentionPeriod = 6;
  Table->HistoryRetentionUnit = "MONTH";
  // Captures by reference and makes a new writer for each call, so every change made to Table
  // further down shows in the next script.
  const auto created = [&](int Level) {
    auto writer = Writer(Table.get(), Level);
    writer->Describe();
    return Text(writer->Script());
  };
  // In a create script the retention comes last, after the history table and the consistency
  // check.
  EXPECT_TRUE(Contains(created(2019), "   SYSTEM_VERSIONING = ON (HISTORY_TABLE = [dbo].[T_H], DATA_CONSISTENCY_CHECK = ON, "
                                      "HISTORY_RETENTION_PERIOD = 6 MONTH)\r\n"))
      << created(2019);
  // Level 2013 means Azure SQL Database and does write the option, while 2016 does not. Levels
  // therefore cannot be compared as plain years when deciding who gets it.
  EXPECT_TRUE(Contains(created(2013), "HISTORY_RETENTION_PERIOD = 6 MONTH")) << "Azure SQL Database";
  EXPECT_FALSE(Contains(created(2016), "HISTORY_RETENTION")) << created(2016);
  auto again = Writer(Table.get(), 2022);
  // Switching versioning on again names the history table and the retention, but this form carries
  // no DATA_CONSISTENCY_CHECK.
  ASSERT_TRUE(again->DescribeStartVersioning(Table.get()));
  EXPECT_TRUE(Contains(Text(again->Script()), "ALTER TABLE [dbo].[T] SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = "
                                              "[dbo].[T_H], HISTORY_RETENTION_PERIOD = 6 MONTH))\r\nGO"))
      << Text(again->Script());
  auto changed = Writer(Table.get(), 2022);
  // A change in place gives the period alone; the history table is already attached and is not
  // named.
  ASSERT_TRUE(changed->DescribeHistoryRetention());
  EXPECT_TRUE(Contains(Text(changed->Script()),
                       "ALTER TABLE [dbo].[T] SET (SYSTEM_VERSIONING = ON (HISTORY_RETENTION_PERIOD = 6 MONTH))\r\nGO"))
      << Text(changed->Script());

  // The owner stays set, yet without a name no HISTORY_TABLE is written, and the parentheses
  // remain only because the retention still needs them.
  Table->HistoryTableName.clear();
  EXPECT_TRUE(Contains(created(2022), "   SYSTEM_VERSIONING = ON (HISTORY_RETENTION_PERIOD = 6 MONTH)\r\n"))
      << created(2022);
  // For ever: nothing at creation, INFINITE when a kept time is taken back.
  Table->HistoryRetentionPeriod = -1;
  // With neither a history table nor a period to list, the parentheses vanish too and the option
  // ends at ON.
  Table->HistoryRetentionUnit.clear();
  EXPECT_TRUE(Contains(created(2022), "   SYSTEM_VERSIONING = ON\r\n")) << created(2022);
  auto forever = Writer(Table.get(), 2022);
  // A create script can stay silent about unlimited history, but a change cannot: the table may
  // hold a finite period, so -1 is spelled out as INFINITE.
  ASSERT_TRUE(forever->DescribeHistoryRetention());
  EXPECT_TRUE(Contains(Text(forever->Script()), "SET (SYSTEM_VERSIONING = ON (HISTORY_RETENTION_PERIOD = INFINITE))"));
  // A unit from a file is no code.
  Table->HistoryRetentionPeriod = 3;
  // The unit is a bare keyword in the statement and cannot be quoted like a name, so text that is
  // not a recognised unit must not reach the script.
  Table->HistoryRetentionUnit = "DAY)); DROP TABLE x; --";
  EXPECT_FALSE(Contains(created(2022), "DROP TABLE x")) << created(2022);

  // Set up to match Table except for the case of the unit: 3 day against 3 DAY. One value is then
  // changed at a time.
  TSQL2017Table other;
  other.TemporalType = 2;
  other.HistoryRetentionPeriod = 3;
  other.HistoryRetentionUnit = "day";
  Table->HistoryRetentionUnit = "DAY";
  EXPECT_FALSE(HistoryRetentionDiffers(*Table, other)) << "the unit's case is no difference";
  other.HistoryRetentionPeriod = 4;
  EXPECT_TRUE(HistoryRetentionDiffers(*Table, other));
  other.HistoryRetentionPeriod = -1;
  // The periods are now 0 and -1 and both tables still carry a unit. Neither the different numbers
  // nor the left-over units count as a difference.
  Table->HistoryRetentionPeriod = 0;
  EXPECT_FALSE(HistoryRetentionDiffers(*Table, other)) << "both keep their history for ever";
}

TEST_F(TSQLSvr2005Tables, LedgerStretchAndSparseOptions) {
  AddColumn(*Table, "Id", "int");
  Table->TemporalType = 2;
  Table->HistoryTableOwner = "dbo";
  Table->HistoryTableName = "T_H";
  // Stretch is requested as well, so that its absence from the ledger table's script means
  // something.
  Table->Is_RDA_Enabled = true;
  // Type 2 goes with system versioning and writes both options, type 3 is append-only. The view
  // name is stored already quoted and copied as it stands, whereas the four column names are bare
  // and quoted by the writer: s]q becomes [s]]q].
  Table->LedgerType = 2;
  Table->LedgerViewName = "[dbo].[T_L]";
  Table->TransactionName = "tx";
  Table->SeqName = "s]q";
  Table->OperationName = "op";
  Table->OperationDescName = "od";
  auto ledger = Writer(Table.get());
  ledger->Describe();
  EXPECT_NE(Text(ledger->Script())
                .find("WITH (\r\n"
                      "   SYSTEM_VERSIONING = ON (HISTORY_TABLE = [dbo].[T_H]),\r\n"
                      "   LEDGER = ON (LEDGER_VIEW = [dbo].[T_L] (TRANSACTION_ID_COLUMN_NAME=[tx], "
                      "SEQUENCE_NUMBER_COLUMN_NAME=[s]]q],\r\n"
                      "   OPERATION_TYPE_COLUMN_NAME=[op], OPERATION_TYPE_DESC_COLUMN_NAME=[od]))\r\n"
                      ")\r\nGO"),
            std::string::npos)
      << Text(ledger->Script());
  EXPECT_EQ(Text(ledger->Script()).find("REMOTE_DATA_ARCHIVE"), std::string::npos);

  // Only the type changes; APPEND_ONLY then comes in front of the same view and column list.
  Table->LedgerType = 3;
  auto appendOnly = Writer(Table.get());
  appendOnly->Describe();
  EXPECT_NE(Text(appendOnly->Script()).find("LEDGER = ON (APPEND_ONLY= ON, LEDGER_VIEW = "),
            std::string::npos);

  // A paused stretched table with a filter; sparse columns take no compression.
  auto stretched = MakeTable<TSQL2017Table>("dbo", "S");
  // A sparse column and a compression request meet in one table, which SQL Server does not allow;
  // the compression is the one that gives way.
  AddColumn(*stretched, "Id", "int")->IsSparse = true;
  AddCompression(*stretched, TDataCompression::dcRow);
  stretched->Is_RDA_Enabled = true;
  // A true MigrationState is written as PAUSED, after the filter. The predicate is an expression
  // and is copied unquoted.
  stretched->MigrationState = true;
  stretched->FilterPredicate = "dbo.fn([Id])";
  auto writer = Writer(stretched.get(), 2017);
  writer->Describe();
  EXPECT_NE(Text(writer->Script())
                .find("WITH (\r\n   REMOTE_DATA_ARCHIVE = ON (FILTER_PREDICATE = dbo.fn([Id]), "
                      "MIGRATION_STATE = PAUSED)\r\n)"),
            std::string::npos)
      << Text(writer->Script());
  EXPECT_EQ(Text(writer->Script()).find("DATA_COMPRESSION"), std::string::npos);
}

TEST_F(TSQLSvr2005Tables, GraphTablesAndPeriod) {
  auto node = MakeTable<TSQL2017Table>("dbo", "N");
  node->IsGraphNode = true;
  auto empty = Writer(node.get(), 2019);
  empty->Describe();
  // A graph table may have no columns of its own. The parentheses are then left out altogether,
  // since an empty pair would not be valid.
  EXPECT_EQ(Text(empty->Script()), "CREATE TABLE [dbo].[N]\r\nAS NODE \r\nGO\r\n");
  AddColumn(*node, "Name", "int");
  // The node mark is removed before the edge mark is set, as a table is one or the other.
  node->IsGraphNode = false;
  node->IsGraphEdge = true;
  auto edge = Writer(node.get(), 2019);
  edge->Describe();
  EXPECT_NE(Text(edge->Script()).find("\r\n) AS EDGE \r\nGO"), std::string::npos);

  AddColumn(*Table, "From", "datetime2");
  AddColumn(*Table, "To", "datetime2");
  // The period names its columns from these two fields, not from the column list, and quotes them
  // itself: T]o is written as [T]]o].
  Table->PeriodName = "SYSTEM_TIME";
  Table->PerColumnStart = "From";
  Table->PerColumnEnd = "T]o";
  auto period = Writer(Table.get());
  period->Describe();
  // The period is the last entry inside the parentheses, so the match begins with the comma that
  // the final column must leave for it.
  EXPECT_NE(Text(period->Script()).find(",\r\n   PERIOD FOR SYSTEM_TIME ([From], [T]]o])\r\n)"),
            std::string::npos)
      << Text(period->Script());
  auto noTemporal = Writer(Table.get(), 2014);
  noTemporal->Describe();
  EXPECT_EQ(Text(noTemporal->Script()).find("PERIOD FOR"), std::string::npos);
  // Leaving the period out for 2014 must not go unnoticed. The list is exact, so the writer at the
  // default level raised no alert of its own.
  EXPECT_EQ(AlertLines(), (std::vector<std::string>{
                              "esWarning Period For System: Period For System_Time "
                              "\"SYSTEM_TIME\" could not be scripted for target"}));
}

// Stretch switched on for an existing table: one guarded ALTER TABLE ... SET with the stretch
// option; a table that is not stretched gets nothing.
TEST_F(TSQLSvr2005Tables, StretchStatementForAnExistingTable) {
  auto stretched = MakeTable<TSQL2017Table>("dbo", "S");
  AddColumn(*stretched, "Id", "int");
  stretched->Is_RDA_Enabled = true;
  stretched->MigrationState = true;
  stretched->FilterPredicate = "dbo.fn([Id])";
  for (const bool guarded : {false, true}) {
    SCOPED_TRACE(guarded ? "existence checks on" : "existence checks off");
    // The option is set through the shared script options before the writer is made, so each round
    // sees its own value.
    Fx.Options.GetScriptOptions()->AddNotExistCheck = guarded;
    auto writer = Writer(stretched.get(), 2017);
    EXPECT_TRUE(writer->DescribeStretchTableProperties(true));
    const std::string text = Text(writer->Script());
    const std::size_t alter = text.find(
        "ALTER TABLE [dbo].[S] SET (REMOTE_DATA_ARCHIVE = ON (FILTER_PREDICATE = dbo.fn([Id]), "
        "MIGRATION_STATE = PAUSED))\r\nGO\r\n");
    ASSERT_NE(alter, std::string::npos) << text;
    // Without the check the statement opens the script; with it, something must stand in front.
    EXPECT_EQ(alter == 0, !guarded) << text;
    if (guarded) {
      // rfind looks backwards from the ALTER and finds the nearest guard. Position 0 therefore
      // means that it also opens the script and that no second guard lies between.
      EXPECT_EQ(text.rfind("IF EXISTS", alter), 0u) << text;
    }
    EXPECT_EQ(text.find("ALTER TABLE", alter + 1), std::string::npos) << text;
  }
  auto plain = MakeTable<TSQL2017Table>("dbo", "P");
  AddColumn(*plain, "Id", "int");
  auto unstretched = Writer(plain.get(), 2017);
  // True does not promise any text: for a table that is not stretched, the call succeeds and
  // writes nothing.
  EXPECT_TRUE(unstretched->DescribeStretchTableProperties(true));
  EXPECT_EQ(Text(unstretched->Script()), "");
}

// A stretched table's migration direction, and the file stream a table keeps when file groups
// are ignored: left out of the script with an alert that names the table.
TEST_F(TSQLSvr2005Tables, MigrationDirectionsAndHiddenFileStreams) {
  // The numbers are the stored codes: 2 brings rows back from the remote side, 1 sends them out.
  const std::pair<int, const char*> directions[] = {{2, "MIGRATION_STATE = INBOUND"},
                                                    {1, "MIGRATION_STATE = OUTBOUND"}};
  for (const auto& [direction, expected] : directions) {
    SCOPED_TRACE(expected);
    auto stretched = MakeTable<TSQL2017Table>("dbo", "S");
    AddColumn(*stretched, "Id", "int");
    stretched->Is_RDA_Enabled = true;
    stretched->MigrationDir = direction;
    auto writer = Writer(stretched.get(), 2017);
    writer->Describe();
    // The direction is followed directly by the closing parenthesis, so without a filter it must
    // be the only option in the list.
    EXPECT_NE(Text(writer->Script()).find(std::string("REMOTE_DATA_ARCHIVE = ON (") + expected + ")"),
              std::string::npos)
        << Text(writer->Script());
  }
  AddColumn(*Table, "Id", "int");
  Table->Filestream = "FS";
  // The first writer is the control: with file groups respected the clause is there, so its later
  // absence is due to the option.
  auto kept = Writer(Table.get());
  kept->Describe();
  EXPECT_NE(Text(kept->Script()).find("FILESTREAM_ON [FS]"), std::string::npos);
  Fx.Options.GetTableOptions()->IgnoreFileGroups = true;
  // Empties the list so that the comparison below sees only what the second writer reports.
  Alerts.Clear();
  auto hidden = Writer(Table.get());
  hidden->Describe();
  EXPECT_EQ(Text(hidden->Script()).find("FILESTREAM_ON"), std::string::npos);
  EXPECT_EQ(AlertLines(), (std::vector<std::string>{
                              "esBad File Stream Hidden: File Groups and Streams have been "
                              "ignored and dbo.T uses a File Stream"}));
}

TEST_F(TSQLSvr2005Tables, LockEscalationStatement) {
  // TABLE is the server's default and is written only when forced, as when an existing table has
  // to be set back to it. A value that was never set also stays silent, but if forced it becomes
  // AUTO, not TABLE. DISABLE and AUTO need no forcing.
  struct TCase {
    TLockEscalation Value;
    bool Force;
    const char* Expected;
  } cases[] = {
      {TLockEscalation::leTable, false, ""},
      {TLockEscalation::leNotSet, false, ""},
      {TLockEscalation::leDisable, false, "ALTER TABLE [dbo].[T] SET (LOCK_ESCALATION = DISABLE)\r\nGO\r\n"},
      {TLockEscalation::leAuto, false, "ALTER TABLE [dbo].[T] SET (LOCK_ESCALATION = AUTO)\r\nGO\r\n"},
      {TLockEscalation::leTable, true, "ALTER TABLE [dbo].[T] SET (LOCK_ESCALATION = TABLE)\r\nGO\r\n"},
      {TLockEscalation::leNotSet, true, "ALTER TABLE [dbo].[T] SET (LOCK_ESCALATION = AUTO)\r\nGO\r\n"},
  };
  for (const TCase& c : cases) {
    Table->LockEscalation = c.Value;
    auto writer = Writer(Table.get());
    writer->DescribeTableProperties(c.Force);
    EXPECT_EQ(Text(writer->Script()), c.Expected) << EnumName(c.Value) << c.Force;
  }
}

TEST_F(TSQLSvr2005Tables, ChangeTrackingAsksOnceForTheDatabase) {
  // The target database is made without change tracking, so the first tracked table has to ask for
  // it to be switched on.
  Fx.Target = TSqlSvrFixture::MakeSchema<TSQL2019Schema>();
  AddColumn(*Table, "Id", "int");
  Table->ChangesTrack = true;
  Table->ChangesTrackColumn = true;
  auto other = MakeTable<TSQL2022Table>("dbo", "U");
  other->ChangesTrack = true;
  auto first = Writer(Table.get());
  first->Describe();
  EXPECT_NE(Text(first->Script())
                .find("ALTER TABLE [dbo].[T] ENABLE CHANGE_TRACKING  WITH (TRACK_COLUMNS_UPDATED = "
                      "ON)\r\nGO"),
            std::string::npos);
  auto second = Writer(other.get());
  // The second table leaves ChangesTrackColumn unset, which is written out as OFF. It finds the
  // database request already made and adds neither a step nor an alert.
  second->DescribeChangeTracking(false, false);
  EXPECT_NE(Text(second->Script()).find("TRACK_COLUMNS_UPDATED = OFF"), std::string::npos);
  // Must stop the test on failure, because the next line reads the first step.
  ASSERT_EQ(Steps.Count(), 1);
  EXPECT_EQ(Steps.As<TDependItem>(0)->DropAction, TDescription::tdAlterDBChangeTrack);
  EXPECT_EQ(AlertLines(), (std::vector<std::string>{
                              "esFatal Not Supported: Change Tracking required and will be "
                              "enabled on the target database."}));

  // Switching tracking off is written only when a change of the setting is scripted.
  auto off = Writer(Table.get());
  // The first argument asks for tracking to be switched off, whatever ChangesTrack says; the table
  // still has it set. The second marks a scripted change of the setting, and without it nothing is
  // written.
  off->DescribeChangeTracking(true, false);
  EXPECT_TRUE(off->Script().Empty());
  off->DescribeChangeTracking(true, true);
  EXPECT_EQ(Text(off->Script()), "ALTER TABLE [dbo].[T] DISABLE CHANGE_TRACKING \r\nGO\r\n");
  // The first Azure generation gets no change tracking in a create script.
  auto azure = Writer(Table.get(), 2006);
  azure->Describe();
  EXPECT_EQ(Text(azure->Script()).find("CHANGE_TRACKING"), std::string::npos);
}

TEST_F(TSQLSvr2005Tables, TransactionFlagAfterDisplayScriptAndFullTextRequest) {
  AddColumn(*Table, "Id", "int");
  auto index = std::make_unique<TSQL2012FullTextIndex>();
  index->Catalog = "Cat";
  // Taken before the move so that the request can be compared with the very index the table now
  // owns.
  TSQL2012FullTextIndex* raw = index.get();
  Table->FullTextIndexes().Add(std::move(index));
  Fx.Manager->StopTransaction = false;
  auto display = Writer(Table.get());
  // A display script shows the index itself. It goes to the part after the transaction, because
  // SQL Server does not run CREATE FULLTEXT INDEX inside a user transaction.
  display->GenScriptMode = TGenScriptMode::gsmDisplay;
  display->Describe();
  // The full-text writer set the flag; the create script puts it back.
  EXPECT_NE(Text(display->PostTransScript()).find("CREATE FULLTEXT INDEX ON [dbo].[T]"),
            std::string::npos);
  EXPECT_FALSE(Fx.Manager->StopTransaction);
  EXPECT_EQ(Steps.Count(), 0);

  // A synchronisation script asks for the index as a request of its own.
  auto scripter = Writer(Table.get());
  scripter->Describe();
  EXPECT_EQ(Text(scripter->PostTransScript()).find("FULLTEXT"), std::string::npos);
  ASSERT_EQ(Steps.Count(), 1);
  EXPECT_EQ(Steps.As<TDependItem>(0)->CreateAction, TDescription::tdCreateFullTextIndex);
  // The step points at the table's own index and is no copy, so the table has to outlive the list
  // of steps.
  EXPECT_EQ(Steps.As<TDependItem>(0)->SrcDepend, raw);
}

TEST_F(TSQLSvr2005Tables, WritersRegisteredByClassName) {
  // The registry is filled by this call, so it has to come before any lookup by name.
  InstallSqlServerScriptServices();
  for (const char* name : {"TSQLSvrTableScript", "TSQLSvr2005TableScript",
                           "TSQLSvr2008TableScript", "TSQLSvr2012TableScript",
                           "TSQLSvrFileTableScript"})
    EXPECT_TRUE(ScriptRegistry().HasWriter(TLoadType::ltSQLServer, name)) << name;
  // The writer is chosen by the class name that the table itself reports, the same route by which
  // a wrong name would surface.
  auto writer = ScriptRegistry().CreateWriter(TLoadType::ltSQLServer, Table->ScriptClass(),
                                              Fx.Source.get(), Fx.Target.get(), Table.get(),
                                              nullptr, Fx.Manager.get());
  EXPECT_NE(dynamic_cast<TSQLSvr2012TableScript*>(writer.get()), nullptr);
}

TEST_F(TSQLSvr2005Tables, SameInputSameBytes) {
  AddColumn(*Table, "Id", "int");
  AddIndex(*Table, TIndexType::itIndex, "IX", {"Id"});
  Table->LockEscalation = TLockEscalation::leDisable;
  // Both writers exist before either describes the table, so the first run must leave nothing
  // behind that shows in the second.
  auto a = Writer(Table.get());
  auto b = Writer(Table.get());
  a->Describe();
  b->Describe();
  EXPECT_EQ(Text(a->Script()), Text(b->Script()));
  ExpectRunnableTSql(Text(a->Script()));
}

// The most derived table writer class of Writer.
std::string WriterName(TBaseScript& Writer) {
  // dynamic_cast also succeeds for a base class, so the tests run from the most derived class
  // upwards. With TSQLSvrTableScript first, every writer derived from it would be reported under
  // that name.
  if (dynamic_cast<TSQLSvrFileTableScript*>(&Writer))
    return "TSQLSvrFileTableScript";
  if (dynamic_cast<TSQLSvr2012TableScript*>(&Writer))
    return "TSQLSvr2012TableScript";
  if (dynamic_cast<TSQLSvr2008TableScript*>(&Writer))
    return "TSQLSvr2008TableScript";
  if (dynamic_cast<TSQLSvr2005TableScript*>(&Writer))
    return "TSQLSvr2005TableScript";
  if (dynamic_cast<TSQLSvrTableScript*>(&Writer))
    return "TSQLSvrTableScript";
  // Matches no expected name, so an unrelated writer makes the comparison fail with a readable
  // value.
  return "another writer";
}

// Each table class names the writer of its generation, and the registry makes that writer.
TEST_F(TSQLSvr2005Tables, EachTableClassNamesTheWriterOfItsGeneration) {
  InstallSqlServerScriptServices();
  // Each case owns its table, which makes the struct movable but not copyable; the loop below has
  // to take it by reference.
  struct TCase {
    std::unique_ptr<TSQLTable> Table;
    const char* Writer;
  };
  // The year in a class name does not always give the writer: TSQLAzureTable and TUDTTable share
  // the 2005 writer, TSQLAzure12Table takes the 2008 one and TSQLAzure12MTable the 2012 one.
  TCase cases[] = {
      {std::make_unique<TSQLTable>(), "TSQLSvrTableScript"},
      {std::make_unique<TSQL2000Table>(), "TSQLSvrTableScript"},
      {std::make_unique<TSQL2005Table>(), "TSQLSvr2005TableScript"},
      {std::make_unique<TSQLAzureTable>(), "TSQLSvr2005TableScript"},
      {std::make_unique<TUDTTable>(), "TSQLSvr2005TableScript"},
      {std::make_unique<TSQL2008Table>(), "TSQLSvr2008TableScript"},
      {std::make_unique<TSQLAzure12Table>(), "TSQLSvr2008TableScript"},
      {std::make_unique<TSQL2012Table>(), "TSQLSvr2012TableScript"},
      {std::make_unique<TSQL2014Table>(), "TSQLSvr2012TableScript"},
      {std::make_unique<TSQL2016Table>(), "TSQLSvr2012TableScript"},
      {std::make_unique<TSQL2017Table>(), "TSQLSvr2012TableScript"},
      {std::make_unique<TSQL2022Table>(), "TSQLSvr2012TableScript"},
      {std::make_unique<TSQL2025Table>(), "TSQLSvr2012TableScript"},
      {std::make_unique<TSQLAzure12MTable>(), "TSQLSvr2012TableScript"},
      {std::make_unique<TSQLFileTable>(), "TSQLSvrFileTableScript"},
  };
  for (TCase& c : cases) {
    SCOPED_TRACE(c.Table->ClassName());
    EXPECT_EQ(c.Table->ScriptClass(), c.Writer);
    auto writer = ScriptRegistry().CreateWriter(TLoadType::ltSQLServer, c.Table->ScriptClass(),
                                                Fx.Source.get(), Fx.Target.get(), c.Table.get(),
                                                nullptr, Fx.Manager.get());
    // Stops here if the registry made nothing, since the next line dereferences the writer.
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(WriterName(*writer), c.Writer);
  }
}

// A transaction break handed to the writer comes once, in a synchronisation script only, in
// front of the new table's indexes; a table without indexes takes none.
TEST_F(TSQLSvr2005Tables, TransactionBreakBeforeTheIndexesOfANewTable) {
  AddColumn(*Table, "Id", "int");
  AddIndex(*Table, TIndexType::itIndex, "IX1", {"Id"});
  // A second index is needed to show that the break is not repeated for each of them.
  AddIndex(*Table, TIndexType::itIndex, "IX2", {"Id"});
  const auto script = [&](TGenScriptMode Mode) {
    auto writer = Writer(Table.get());
    writer->GenScriptMode = Mode;
    // The bottom text is written first and the top text second: it ends the running transaction,
    // then the next one begins for the indexes.
    writer->FBotTransScript = "COMMIT TRANSACTION";
    writer->FTopTransScript = "BEGIN TRANSACTION";
    EXPECT_TRUE(writer->Describe());
    return Text(writer->Script());
  };
  const std::string scripted = script(TGenScriptMode::gsmScripter);
  const std::size_t commit = scripted.find("COMMIT TRANSACTION\r\nBEGIN TRANSACTION\r\n");
  ASSERT_NE(commit, std::string::npos) << scripted;
  EXPECT_GT(commit, scripted.find("CREATE TABLE"));
  EXPECT_LT(commit, scripted.find("[IX1]"));
  // Searches on from just past the first hit, so any repetition further down would be found.
  EXPECT_EQ(scripted.find("COMMIT TRANSACTION", commit + 1), std::string::npos);
  EXPECT_EQ(script(TGenScriptMode::gsmDisplay).find("COMMIT"), std::string::npos);
  Table->Indexes().Clear();
  EXPECT_EQ(script(TGenScriptMode::gsmScripter).find("COMMIT"), std::string::npos);
}

// The internal columns of a graph table are the server's own and are not written; a table
// that is no graph table and has no column cannot be created and is left out with an alert.
TEST_F(TSQLSvr2005Tables, GraphInternalColumnsAndTablesWithoutColumns) {
  auto node = MakeTable<TSQL2017Table>("dbo", "N");
  node->IsGraphNode = true;
  TSQL2008Column* internal = AddColumn(*node, "$node_id", "nvarchar");
  // The graph type is what marks the column as internal; the writer then answers with an empty
  // string in place of a column line.
  internal->GraphType = 1;
  TSQL2008Column* own = AddColumn(*node, "Name", "int");
  auto writer = Writer(node.get());
  EXPECT_EQ(writer->DescribeColumn(internal), "");
  EXPECT_EQ(writer->DescribeColumn(own), "   [Name] [int] NOT NULL");

  auto bare = MakeTable<TSQL2017Table>("dbo", "E'1");
  auto empty = Writer(bare.get());
  // The call still reports success. The only sign that the table was left out is the alert, so
  // that has to be checked too.
  EXPECT_TRUE(empty->Describe());
  EXPECT_EQ(Text(empty->Script()).find("CREATE TABLE"), std::string::npos);
  ASSERT_EQ(Alerts.Count(), 1);
  EXPECT_EQ(Alerts.Items(0)->AlertType, TErrorState::esBad);
  EXPECT_NE(Alerts.Items(0)->Header.find("has no columns"), std::string::npos)
      << Alerts.Items(0)->Header;
}

// The create scripts of every table kind and option, the column attributes and the column and
// table-option statements, at the levels where they differ, read by the independent parser
// through the golden.
TEST_F(TSQLSvr2005Tables, TableFormsAsAGoldenScript) {
  // A system-versioned table with its period, hidden period columns, and columns of every kind.
  auto temporal = MakeTable<TSQL2022Table>("dbo", "Orders");
  AddColumn(*temporal, "Id", "int", true)->NotForReplication = true;
  TSQL2008Column* name = AddColumn(*temporal, "Name", "nvarchar");
  name->SetRawSize(100);
  name->Collation = "Latin1_General_CI_AS";
  name->IsMasked = true;
  name->MaskFunction = "partial(1,\"X\",0)";
  TSQL2008Column* note = AddColumn(*temporal, "Note", "varchar");
  note->SetRawSize(-1);
  // SQL Server requires a sparse column to be nullable, so the two flags go together.
  note->IsSparse = true;
  note->Nullable = true;
  TSQL2008Column* guid = AddColumn(*temporal, "RowId", "uniqueidentifier");
  guid->GUIDCol = true;
  TSQL2008Column* total = AddColumn(*temporal, "Total", "int");
  total->Computed = true;
  total->SetComputedValue("([Id]*(2))");
  total->Persisted = true;
  TSQL2008Column* from = AddColumn(*temporal, "ValidFrom", "datetime2");
  from->Scale = 7;
  // 1 marks the start column of the period and 2 the end column, so they must agree with the names
  // given to the period below.
  from->GenAlwaysType = 1;
  from->IsHidden = true;
  TSQL2008Column* to = AddColumn(*temporal, "ValidTo", "datetime2");
  to->Scale = 7;
  to->GenAlwaysType = 2;
  to->IsHidden = true;
  temporal->TemporalType = 2;
  temporal->PeriodName = "SYSTEM_TIME";
  temporal->PerColumnStart = "ValidFrom";
  temporal->PerColumnEnd = "ValidTo";
  temporal->HistoryTableOwner = "dbo";
  temporal->HistoryTableName = "OrdersHistory";
  temporal->LockEscalation = TLockEscalation::leDisable;
  temporal->ChangesTrack = true;
  AddIndex(*temporal, TIndexType::itPrimary, "PK_Orders", {"Id"})->IsClustered = true;
  AddCompression(*temporal, TDataCompression::dcPage);

  // A plain table on a partition scheme with its text and file-stream groups.
  auto stored = MakeTable<TSQL2022Table>("dbo", "Files");
  AddColumn(*stored, "Id", "int");
  TSQL2008Column* body = AddColumn(*stored, "Body", "varbinary");
  // A raw size of -1 is the catalogue's way of saying (max), and FILESTREAM is allowed only on
  // varbinary(max).
  body->SetRawSize(-1);
  body->IsFilestream = true;
  body->Nullable = true;
  TSQL2008Column* guidFiles = AddColumn(*stored, "RowId", "uniqueidentifier");
  // SQL Server wants a ROWGUIDCOL column in any table that stores FILESTREAM data.
  guidFiles->GUIDCol = true;
  stored->SetFileGroupField("FG1");
  stored->SetTextFileGroupField("TXT");
  stored->Filestream = "FS1";

  // Graph tables, a ledger table and a stretched table.
  auto node = MakeTable<TSQL2022Table>("dbo", "Person");
  AddColumn(*node, "Name", "int");
  node->IsGraphNode = true;
  auto edge = MakeTable<TSQL2022Table>("dbo", "Knows");
  edge->IsGraphEdge = true;
  auto ledger = MakeTable<TSQL2022Table>("dbo", "Accounts");
  AddColumn(*ledger, "Id", "int");
  ledger->LedgerType = 3;
  ledger->LedgerViewName = "[dbo].[Accounts_Ledger]";
  ledger->TransactionName = "tx";
  ledger->SeqName = "seq";
  ledger->OperationName = "op";
  ledger->OperationDescName = "op_desc";
  auto stretched = MakeTable<TSQL2017Table>("dbo", "Archive");
  AddColumn(*stretched, "Id", "int");
  stretched->Is_RDA_Enabled = true;
  stretched->MigrationDir = 1;

  Fx.Target = TSqlSvrFixture::MakeSchema<TSQL2019Schema>();
  // Tracking is already on in this database, so the tracked table need not ask for it. The cast is
  // to a reference and throws if the schema is not of that kind.
  dynamic_cast<TSQL2008Schema&>(*Fx.Target).ChangeTrackDB = true;
  Fx.Script().AddNotExistCheck = true;
  const std::string text = GoldenText(
      {{TGenScriptMode::gsmScripter, 2016},
       {TGenScriptMode::gsmScripter, 2022},
       {TGenScriptMode::gsmScripter, 2013}},
      [&](TGenScriptMode Mode, int Level) {
        std::string all;
        // The type is spelled out because the pointers are of different table classes, from which
        // a common element type cannot be deduced.
        for (TSQLTable* table : std::initializer_list<TSQLTable*>{
                 temporal.get(), stored.get(), node.get(), edge.get(), ledger.get(),
                 stretched.get()}) {
          // Ledger tables start with 2022. The comparison also skips the Azure level, whose number
          // is 2013.
          if (table == ledger.get() && Level < 2022)
            continue;
          auto writer = Writer(table, Level);
          writer->GenScriptMode = Mode;
          EXPECT_TRUE(writer->Describe());
          all += Text(writer->Script());
        }
        // One writer collects all the statements that follow, so the order of these calls is their
        // order in the golden text.
        auto changes = Writer(temporal.get(), Level);
        changes->GenScriptMode = Mode;
        changes->DescribeTableProperties(true);
        changes->DescribeChangeTracking(true, true);
        // Versioning is stopped before the columns change and started again after the last change,
        // as a real synchronisation would have to do.
        changes->DescribeStopVersioning(temporal.get(), nullptr, false);
        // Modes 1 and 2 go to RowId, the column marked as GUIDCol, and the rest to Name.
        for (int mode : {0, 1, 2, 10, 20, 100, 200, 400, 500})
          changes->DescribeColumnAlter(mode == 1 || mode == 2 ? guid : name, mode, {});
        // Mode 300 is the rename and the one call here that passes a new name.
        changes->DescribeColumnAlter(note, 300, "Remark");
        changes->DescribeStartVersioning(temporal.get());
        all += Text(changes->Script());
        auto stretch = Writer(stretched.get(), Level);
        stretch->GenScriptMode = Mode;
        stretch->DescribeStretchTableProperties(true);
        all += Text(stretch->Script());
        return all;
      });
  // The text of all levels is held in one golden, so a deliberate change to any of these
  // statements means renewing it.
  ExpectGolden("table_forms", text);
}

} // namespace
} // namespace orv::test
