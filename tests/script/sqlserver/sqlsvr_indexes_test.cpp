// Primary keys, indexes and statistics with their drops, as golden texts.

#include "sqlsvr_fixture.h"

#include "model/constraint.h"
#include "model/constraint_col.h"
#include "model/dependency.h"
#include "model/index.h"
#include "model/sqlserver/sql_base_object.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_view.h"

namespace orv::test {
namespace {

// Builds small tables, indexes, partitions and a view in memory and compares the T-SQL written to
// create, drop, compress, disable or re-version them with exact expected text. The helpers hang
// indexes on one shared table and give out fresh writers for it; a test changes options or model
// fields and then asks for the next writer. Some writer methods return a statement, while others
// append finished batches to the Script, Indexes or Constraints list, and problems go to an alert
// list the test attaches. One test reads dependency steps instead of text. The last one replaces
// the constraint statement with a bare name, so that only headers and collection show.
class TSQLSvrIndexes : public ::testing::Test {
protected:
  // Runs before each test on a new fixture object, so options that one test changes do not reach
  // the next.
  void SetUp() override {
    // Guards are on by default here; tests that want the bare statement switch this off before
    // they ask for a writer.
    Fx.Script().AddNotExistCheck = true;
    // Storage is scripted in these cases (the factory setting leaves file groups out).
    Fx.Options.GetTableOptions()->IgnoreFileGroups = false;
    Table = std::make_unique<TSQL2008Table>();
    Table->SetOwner("dbo");
    Table->SetName("T");
  }
  // The table takes ownership. The returned pointer is for setting further fields and stays good
  // only as long as the table keeps the index.
  TSQL2008Index* AddIndex(TIndexType Type, const std::string& Name,
                          std::initializer_list<const char*> Columns) {
    auto index = std::make_unique<TSQL2008Index>();
    index->IndexType = Type;
    index->SetIndexName(Name);
    // The way back from index to table: the drop and versioning methods get just the index and
    // find the table through this pointer. Without it they write nothing and raise an alert.
    index->InTableView = Table.get();
    for (const char* column : Columns) {
      auto col = std::make_unique<TConstraintCol>();
      col->ColName = column;
      index->Columns().Add(std::move(col));
    }
    // Taken before the move, which leaves the unique_ptr empty.
    TSQL2008Index* raw = index.get();
    Table->Indexes().Add(std::move(index));
    return raw;
  }
  std::unique_ptr<TSQLSvrScript> Writer(int Level = 2008) {
    auto writer = Fx.Writer(Table.get());
    // Overrides the level that the fixture took from the target schema, so a test can ask for
    // older syntax.
    writer->GenScriptAs = Level;
    return writer;
  }
  static void AddPartition(TSQL2008Index& Index, int Number, TDataCompression Compression) {
    auto partition = std::make_unique<TSQLTablePartition>();
    partition->Partition = Number;
    partition->Compression = Compression;
    Index.Partitions().Add(std::move(partition));
  }

  TSqlSvrFixture Fx;
  // Owns the indexes from AddIndex, which point back to it, so it must stay in place while a test
  // uses them.
  std::unique_ptr<TSQL2008Table> Table;
};

// Fits only a key PK_T on [dbo].[T]. It ends in a line break, so the expected statement can be
// appended directly.
const char* const kPKGuard =
    "IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND "
    "name = N'PK_T' )\r\n";

TEST_F(TSQLSvrIndexes, PrimaryKeyByLevelAndInline) {
  TSQL2008Index* pk = AddIndex(TIndexType::itPrimary, "PK_T", {"Id"});
  pk->IsClustered = true;
  pk->FillFactor = 90;
  pk->PadIndex = true; // never written for a key
  // The group equals the default file group, so no ON clause is written; further down FG2 differs
  // from the default and gives ON [FG2].
  pk->IndexGroup = "PRIMARY";
  pk->DefaultFileGroup = "PRIMARY";
  EXPECT_EQ(Writer()->DescribeIndex(pk, "T", "dbo", false, 0, false),
            std::string(kPKGuard) +
                "ALTER TABLE [dbo].[T] ADD CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([Id]) "
                "WITH (FILLFACTOR = 90) ");
  // Level 2000 takes the option without parentheses, and this form also ends without the trailing
  // blank.
  EXPECT_EQ(Writer(2000)->DescribeIndex(pk, "T", "dbo", false, 0, false),
            std::string(kPKGuard) +
                "ALTER TABLE [dbo].[T] ADD CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([Id]) "
                "WITH FILLFACTOR = 90");
  // Inside a table body the key is a clause, not a statement: it has an indent but no guard and no
  // ALTER TABLE, even with the guard option on.
  EXPECT_EQ(Writer()->DescribeIndex(pk, "T", "dbo", true, 1, false),
            "   CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([Id]) WITH (FILLFACTOR = 90) ");
  // Key modes that do not take a key, and the forms the later writers write.
  for (int mode : {2, 3, 4})
    EXPECT_EQ(Writer()->DescribeIndex(pk, "T", "dbo", false, mode, false), "") << mode;

  pk->IndexGroup = "FG2";
  EXPECT_EQ(Writer()->DescribeIndex(pk, "T", "dbo", false, 0, false),
            std::string(kPKGuard) +
                "ALTER TABLE [dbo].[T] ADD CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([Id]) "
                "WITH (FILLFACTOR = 90) ON [FG2] ");
  // With a partition column the group is followed by that column in brackets, its own bracket
  // doubled: p]c becomes ([p]]c]).
  pk->PartitionCol = "p]c";
  EXPECT_NE(Writer()->DescribeIndex(pk, "T", "dbo", false, 0, false).find("ON [FG2] ([p]]c]) "),
            std::string::npos);
}

TEST_F(TSQLSvrIndexes, HostileNamesInIndexStatementsAndGuards) {
  // The names are set on the table as well as passed to DescribeIndex, because DescribeDropIndex
  // receives only the index and reads them from its table.
  Table->SetOwner("a\"b");
  Table->SetName("a'b");
  TSQL2008Index* index = AddIndex(TIndexType::itIndex, "a]b", {"c]d", "e'f"});
  index->IsUnique = true;
  index->PadIndex = true;
  index->IgnoreDupKey = true;
  // Page locks are allowed by default in SQL Server, so it is the false value that has to be
  // written, as ALLOW_PAGE_LOCKS = OFF.
  index->AllowPageLocks = false;
  index->Included().Add("g\"h");
  const std::string text = Writer()->DescribeIndex(index, "a'b", "a\"b", false, 0, false);
  // The same name is quoted in two ways. Index a]b is [a]]b] in the statement but N'a]b' in the
  // guard, while table a'b stays [a'b] in the statement and becomes a''b inside the OBJECT_ID
  // literal.
  EXPECT_EQ(text,
            "IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = "
            "OBJECT_ID('[a\"b].[a''b]') AND name = N'a]b' )\r\n"
            "CREATE UNIQUE NONCLUSTERED INDEX [a]]b] ON [a\"b].[a'b] ([c]]d], [e'f]) "
            "INCLUDE ([g\"h]) WITH (PAD_INDEX = ON, IGNORE_DUP_KEY = ON, ALLOW_PAGE_LOCKS = OFF) ");
  // DescribeIndex returns a statement without a separator, so the GO is added here before the text
  // is split.
  ExpectRunnableTSql(text + "\r\nGO\r\n");

  auto writer = Writer();
  // Unlike DescribeIndex, this appends to the writer's Script list and closes the batch with GO
  // itself.
  writer->DescribeDropIndex(index);
  EXPECT_EQ(Text(writer->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[a\"b].[a''b]') "
            "AND name = N'a]b' )\r\nDROP INDEX [a]]b] ON [a\"b].[a'b]\r\nGO\r\n");
}

// A key that is no SQL Server class of its own (as a foreign dialect's model hands over) still
// lists its columns by the SQL Server row: a "]" in a column name is doubled, and the statement
// parses.
TEST_F(TSQLSvrIndexes, PlainKeyColumnsDoubleTheirClosingBracket) {
  TIndex index;
  index.IndexType = TIndexType::itIndex;
  index.SetIndexName("ix");
  // The index only points at the table and is not in its list, which is enough for DescribeIndex.
  index.InTableView = Table.get();
  for (const char* name : {"c]d", "e"}) {
    auto col = std::make_unique<TConstraintCol>();
    col->ColName = name;
    index.Columns().Add(std::move(col));
  }
  const std::string text = Writer()->DescribeIndex(&index, "T", "dbo", false, 0, false);
  EXPECT_EQ(text, "IF NOT EXISTS  ( SELECT 1 FROM sys.indexes WHERE object_id = "
                  "OBJECT_ID('[dbo].[T]') AND name = N'ix' )\r\n"
                  "CREATE NONCLUSTERED INDEX [ix] ON [dbo].[T] ([c]]d], [e]) ");
  ExpectRunnableTSql(text + "\r\nGO\r\n");
}

TEST_F(TSQLSvrIndexes, StatisticsEmptyColumnsAndTemporaryNames) {
  TSQL2008Index* stat = AddIndex(TIndexType::itIndex, "s", {"c"});
  stat->Statistic = true;
  stat->NoRecompute = true;
  stat->FillFactor = 80; // a statistic takes no option list
  // A statistic is guarded through sys.stats, not sys.indexes, and its statement has no CLUSTERED
  // or NONCLUSTERED word.
  EXPECT_EQ(Writer()->DescribeIndex(stat, "T", "dbo", false, 0, false),
            "IF NOT EXISTS  ( SELECT 1 FROM sys.stats WHERE object_id = OBJECT_ID('[dbo].[T]') "
            "AND name = N's' )\r\nCREATE STATISTICS [s] ON [dbo].[T] ([c]) WITH NORECOMPUTE ");
  Fx.Options.GetTableOptions()->IgnoreStatistics = true;
  EXPECT_EQ(Writer()->DescribeIndex(stat, "T", "dbo", false, 0, false), "");
  Fx.Options.GetTableOptions()->IgnoreStatistics = false;

  // The remaining cases look at the statement alone.
  Fx.Script().AddNotExistCheck = false;
  // SQL Server refuses an index without columns: it is left out, said.
  TSQL2008Index* bare = AddIndex(TIndexType::itIndex, "IX", {});
  // Neither a fill factor nor an included column makes up for the missing key columns: the result
  // stays empty.
  bare->FillFactor = 70;
  bare->Included().Add("x");
  TAlertList alerts;
  auto bareWriter = Writer();
  bareWriter->SetAlerts(&alerts);
  EXPECT_EQ(bareWriter->DescribeIndex(bare, "T", "dbo", false, 2, false), "");
  // Asserted, not just expected, because the next lines read item 0 and would go wrong on an empty
  // list.
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esBad);
  EXPECT_NE(alerts.Items(0)->Header.find("has no columns"), std::string::npos);

  TSQL2008Index* plain = AddIndex(TIndexType::itIndex, "IX2", {"c"});
  auto writer = Writer();
  // The index is created under a prefixed name, and the writer remembers the real one: IX2 becomes
  // _larch_xxx_IX2 with Original still "IX2".
  writer->FUseTempName = true;
  EXPECT_EQ(writer->DescribeIndex(plain, "T", "dbo", false, 2, false),
            "CREATE NONCLUSTERED INDEX [_larch_xxx_IX2] ON [dbo].[T] ([c]) ");
  ASSERT_NE(writer->GetNextTempConstraint(), nullptr);
  // The second call must find the entry again, so asking for it does not take it away.
  EXPECT_EQ(writer->GetNextTempConstraint()->Original, "IX2");
}

TEST_F(TSQLSvrIndexes, CompressionByPartition) {
  TSQL2008Index* index = AddIndex(TIndexType::itIndex, "IX", {"c"});
  AddPartition(*index, 1, TDataCompression::dcPage);
  AddPartition(*index, 2, TDataCompression::dcPage);
  AddPartition(*index, 3, TDataCompression::dcNone);
  auto writer = Writer();
  // Each compressed partition gets a clause of its own: 1 and 2 are not merged although both use
  // PAGE, and partition 3, without compression, is not mentioned.
  EXPECT_EQ(writer->GetCompressionClause(index),
            "DATA_COMPRESSION = PAGE ON PARTITIONS (1), DATA_COMPRESSION = PAGE ON PARTITIONS (2)");
  // Data compression arrived with SQL Server 2008, so level 2005 gets no clause.
  EXPECT_EQ(Writer(2005)->GetCompressionClause(index), "");

  TSQL2008Index* single = AddIndex(TIndexType::itIndex, "IX2", {"c"});
  // With the single partition number 0 the clause covers the whole index and names no partitions.
  AddPartition(*single, 0, TDataCompression::dcRow);
  EXPECT_EQ(writer->GetCompressionClause(single), "DATA_COMPRESSION = ROW");
  // Ignoring file groups drops the clause that lists partitions but keeps the one for the whole
  // index, as the two checks below show.
  Fx.Options.GetTableOptions()->IgnoreFileGroups = true;
  auto ignoring = Writer();
  EXPECT_EQ(ignoring->GetCompressionClause(index), "");
  EXPECT_EQ(ignoring->GetCompressionClause(single), "DATA_COMPRESSION = ROW");
}

TEST_F(TSQLSvrIndexes, IndexListsIntoCollectedTextAndTableBody) {
  TSQL2008Index* pk = AddIndex(TIndexType::itPrimary, "PK_T", {"Id"});
  pk->IsClustered = true;
  AddIndex(TIndexType::itIndex, "IX", {"c"});
  Fx.Script().AddNotExistCheck = false;
  auto writer = Writer();
  writer->ShowHints = true;
  ASSERT_TRUE(writer->DescribeIndexes());
  // In the collected list the statements lose the trailing blank that DescribeIndex leaves, and
  // each is closed by its own GO.
  EXPECT_EQ(Text(writer->Indexes()),
            "-- Primary Key and Indexes\r\n"
            "ALTER TABLE [dbo].[T] ADD CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([Id])\r\nGO\r\n"
            "CREATE NONCLUSTERED INDEX [IX] ON [dbo].[T] ([c])\r\nGO\r\n");
  ExpectRunnableTSql(Text(writer->Indexes()));

  // The inline form continues a table body that is already in Script, so the test first writes the
  // opening line and one column.
  auto body = Writer();
  body->Script().Add("CREATE TABLE [dbo].[T] (");
  body->Script().Add("   [Id] int NOT NULL");
  ASSERT_TRUE(body->DescribeInlineIndexes());
  // The comma is added to the last line already there, so the method needs a column line before
  // it.
  EXPECT_EQ(body->Script()[1], "   [Id] int NOT NULL,");
  EXPECT_EQ(body->Script()[2], "   CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([Id])");
  // Only the key goes into the body. IX is left to DescribeNonInlineIndexes below, so between them
  // the two methods write each index once.
  EXPECT_EQ(body->Script().Count(), 3);

  auto separate = Writer();
  ASSERT_TRUE(separate->DescribeNonInlineIndexes());
  EXPECT_EQ(Text(separate->Indexes()), "CREATE NONCLUSTERED INDEX [IX] ON [dbo].[T] ([c])\r\nGO\r\n");

  // A view's indexes come under a hint of their own.
  TSQL2008View view;
  view.SetOwner("dbo");
  view.SetName("V");
  auto clustered = std::make_unique<TSQL2008Index>();
  clustered->IndexType = TIndexType::itIndex;
  clustered->IsUnique = true;
  // SQL Server wants the first index on a view to be both unique and clustered, hence the two
  // flags.
  clustered->IsClustered = true;
  clustered->SetIndexName("CX_V");
  clustered->InTableView = &view;
  auto col = std::make_unique<TConstraintCol>();
  col->ColName = "Id";
  clustered->Columns().Add(std::move(col));
  view.Indexes().Add(std::move(clustered));
  // The class's own Writer is bound to the table, so the fixture is asked directly for one on the
  // view.
  auto onView = Fx.Writer(&view);
  onView->ShowHints = true;
  ASSERT_TRUE(onView->DescribeIndexes());
  EXPECT_EQ(Text(onView->Indexes()),
            "-- View Indexes\r\nCREATE UNIQUE CLUSTERED INDEX [CX_V] ON [dbo].[V] ([Id])\r\nGO\r\n");

  // No hint over an empty list.
  TSQL2008Table empty;
  empty.SetName("E");
  auto none = Fx.Writer(&empty);
  none->ShowHints = true;
  // Nothing to write still counts as success; false is kept for real failures such as an index
  // without a table.
  ASSERT_TRUE(none->DescribeIndexes());
  EXPECT_TRUE(none->Indexes().Empty());
}

TEST_F(TSQLSvrIndexes, DisabledIndexFollowsInItsOwnBatch) {
  Fx.Script().AddNotExistCheck = false;
  TSQL2008Index* index = AddIndex(TIndexType::itIndex, "I'x", {"c"});
  index->Disabled = true;
  const std::string text = Writer()->DescribeIndex(index, "T", "dbo", false, 0, false);
  // ALTER INDEX comes after a GO, in a batch of its own. No GO follows it, so whoever adds this
  // text to a script has to close the last batch.
  EXPECT_EQ(text, "CREATE NONCLUSTERED INDEX [I'x] ON [dbo].[T] ([c]) \r\nGO\r\n"
                  "ALTER INDEX [I'x] ON [dbo].[T] DISABLE ");
  ExpectRunnableTSql(text);
}

TEST_F(TSQLSvrIndexes, DropsOfKeysStatisticsAndMemoryIndexes) {
  TSQL2008Index* pk = AddIndex(TIndexType::itPrimary, "PK_T", {"Id"});
  TSQL2008Index* stat = AddIndex(TIndexType::itIndex, "s", {"c"});
  stat->Statistic = true;
  auto writer = Writer();
  // Progress lines are batches of their own, each PRINT followed by GO. They show plain names
  // without brackets.
  writer->ShowPrint = true;
  // Gets the table, not the key, and finds the primary key among the table's indexes.
  writer->DescribeDropPK(Table.get());
  writer->DescribeDropIndex(stat);
  // A key is found through sys.indexes but dropped as a constraint of its table. A statistic is
  // checked in sys.stats and dropped by a three-part name, [dbo].[T].[s].
  EXPECT_EQ(Text(writer->Script()),
            "PRINT N'Dropping Constraint PK_T from dbo.T'\r\nGO\r\n"
            "IF EXISTS ( SELECT 1 FROM sys.indexes WHERE object_id = OBJECT_ID('[dbo].[T]') AND "
            "name = N'PK_T' )\r\nALTER TABLE [dbo].[T] DROP CONSTRAINT [PK_T]\r\nGO\r\n"
            "PRINT N'Dropping Statistic s from dbo.T'\r\nGO\r\n"
            "IF EXISTS ( SELECT 1 FROM sys.stats WHERE object_id = OBJECT_ID('[dbo].[T]') AND "
            "name = N's' )\r\nDROP STATISTICS [dbo].[T].[s]\r\nGO\r\n");
  ExpectRunnableTSql(Text(writer->Script()));
  EXPECT_FALSE(writer->FOverrideNoOwner);
  (void)pk;
  // With owners ignored the owner mapping gives nothing, even for a drop.
  Fx.Compare().IgnoreOwners = true;
  auto unowned = Writer();
  unowned->DescribeDropIndex(stat);
  EXPECT_NE(Text(unowned->Script()).find("DROP STATISTICS [T].[s]"), std::string::npos);
  Fx.Compare().IgnoreOwners = false;

  // With statistics ignored the statistic is left alone: DROP INDEX would fail on it.
  Fx.Options.GetTableOptions()->IgnoreStatistics = true;
  auto ignoring = Writer();
  // Leaving the statistic out is a success, so the call returns true with an empty script.
  ASSERT_TRUE(ignoring->DescribeDropIndex(stat));
  EXPECT_TRUE(ignoring->Script().Empty());

  // On a memory-optimized table an index is dropped through ALTER TABLE, not by a DROP INDEX
  // statement.
  Table->IsMemoryOpt = true;
  TSQL2008Index* hash = AddIndex(TIndexType::itIndex, "H", {"c"});
  auto memory = Writer();
  // Cleared first, so that the check below proves that this drop set it. SQL Server does not allow
  // such an ALTER TABLE inside a user transaction, and the manager carries the flag beyond the
  // single writer.
  Fx.Manager->StopTransaction = false;
  memory->DescribeDropIndex(hash);
  EXPECT_NE(Text(memory->Script()).find("ALTER TABLE [dbo].[T] DROP INDEX [H]\r\nGO"),
            std::string::npos);
  EXPECT_TRUE(Fx.Manager->StopTransaction);
  EXPECT_EQ(memory->IsMemType(), 1);

  // An index without its table writes nothing and says so.
  TSQL2008Index orphan;
  orphan.SetIndexName("Lost");
  TAlertList alerts;
  auto orphanWriter = Writer();
  orphanWriter->SetAlerts(&alerts);
  // False, an empty script and one alert belong together: the caller learns of the failure and no
  // half statement is left behind.
  EXPECT_FALSE(orphanWriter->DescribeDropIndex(&orphan));
  EXPECT_TRUE(orphanWriter->Script().Empty());
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esBad);
  EXPECT_EQ(alerts.Items(0)->ObjectName, "Lost");
}

TEST_F(TSQLSvrIndexes, VersioningAroundAKeyOfATemporalTable) {
  TSQL2008Index* pk = AddIndex(TIndexType::itPrimary, "PK_T", {"Id"});
  auto plain = Writer();
  // The second argument is the wanted state, false for OFF and true for ON. The table is not
  // temporal yet, so neither state would need a statement.
  plain->DescribeIndexVersioning(pk, false);
  EXPECT_TRUE(plain->Script().Empty());
  Table->TemporalType = 2;
  Table->HistoryTableOwner = "h]s";
  Table->HistoryTableName = "T'History";
  auto writer = Writer();
  // The two calls are meant to stand around a change of the key, because SQL Server refuses to
  // drop the primary key while system versioning is on.
  writer->DescribeIndexVersioning(pk, false);
  writer->DescribeIndexVersioning(pk, true);
  // The history table is written in brackets, not in a literal: the bracket in h]s is doubled and
  // the quote in T'History stays single.
  EXPECT_EQ(Text(writer->Script()),
            "ALTER TABLE [dbo].[T] SET (SYSTEM_VERSIONING = OFF)\r\nGO\r\n"
            "ALTER TABLE [dbo].[T] SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = "
            "[h]]s].[T'History]))\r\nGO\r\n");
  // Without a history table the versioning comes back on alone; progress lines say so.
  Table->HistoryTableName.clear();
  auto printing = Writer();
  printing->ShowPrint = true;
  printing->DescribeIndexVersioning(pk, true);
  EXPECT_EQ(Text(printing->Script()),
            "PRINT N'Changing Versioning on dbo.T to ON'\r\nGO\r\n"
            "ALTER TABLE [dbo].[T] SET (SYSTEM_VERSIONING = ON)\r\nGO\r\n");
  // A key without its table writes nothing and says so; an index that is no key is passed by.
  TSQL2008Index orphan;
  // The type matters: only a primary key gets as far as the missing table and its alert.
  orphan.IndexType = TIndexType::itPrimary;
  orphan.SetIndexName("Lost");
  TAlertList alerts;
  auto lone = Writer();
  lone->SetAlerts(&alerts);
  lone->DescribeIndexVersioning(&orphan, false);
  TSQL2008Index* other = AddIndex(TIndexType::itIndex, "IX", {"c"});
  // The table is still temporal here, so it is the index type alone that keeps this call silent.
  lone->DescribeIndexVersioning(other, false);
  EXPECT_TRUE(lone->Script().Empty());
  // A count of one after both calls shows that the ordinary index raised no alert.
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->ObjectName, "Lost");
}

// Dropping a primary key takes the XML and spatial indexes that need it down and up again;
// another index, or a key that is only altered, adds no step.
TEST_F(TSQLSvrIndexes, DroppedPrimaryKeyRebuildsTheIndexesThatNeedIt) {
  TSQL2008Index* pk = AddIndex(TIndexType::itPrimary, "PK_T", {"Id"});
  // XML and spatial indexes need the table's primary key in SQL Server, unlike IX_Name, which
  // stands between them as the one to be skipped.
  TSQL2008Index* xml = AddIndex(TIndexType::itPXML, "PXML_Doc", {"Doc"});
  TSQL2008Index* plain = AddIndex(TIndexType::itIndex, "IX_Name", {"Name"});
  TSQL2008Index* spatial = AddIndex(TIndexType::itSpatial, "SP_Shape", {"Shape"});
  TBaseList steps("Steps", TDependItem::StaticClass());
  auto writer = Writer();
  // The writer adds the steps it finds to this list, which belongs to the test.
  writer->SetDependentList(&steps);
  TDependItem drop_plain;
  drop_plain.TgtDepend = plain;
  // True here does not mean that a step was added, as the count of 0 further down shows.
  EXPECT_TRUE(writer->CheckForDependAction(&drop_plain, TDependStyle::dsDropping));
  TDependItem drop_pk;
  drop_pk.TgtDepend = pk;
  EXPECT_TRUE(writer->CheckForDependAction(&drop_pk, TDependStyle::dpAltering));
  EXPECT_EQ(steps.Count(), 0);
  EXPECT_TRUE(writer->CheckForDependAction(&drop_pk, TDependStyle::dsDropping));
  ASSERT_EQ(steps.Count(), 2);
  // The steps come in the order of the table's index list, with IX_Name left out.
  const TSQL2008Index* expected[] = {xml, spatial};
  for (int step_idx = 0; step_idx < 2; ++step_idx) {
    SCOPED_TRACE(expected[step_idx]->IndexName());
    const auto* step = steps.As<TDependItem>(step_idx);
    // Source and target are the same index, because it does not change: it is dropped before the
    // key goes and created again afterwards.
    EXPECT_EQ(step->SrcDepend, expected[step_idx]);
    EXPECT_EQ(step->TgtDepend, expected[step_idx]);
    EXPECT_EQ(step->SrcTable, Table.get());
    EXPECT_EQ(step->TgtTable, Table.get());
    EXPECT_EQ(step->DropAction, TDescription::tdDropTableItem);
    EXPECT_EQ(step->CreateAction, TDescription::tdCreateTableItem);
    EXPECT_TRUE(step->UseTarget);
  }
}

} // namespace
} // namespace orv::test

namespace orv::test {
namespace {

// A writer whose constraint statement is just the constraint's name, to show the collection.
class TNamingWriter : public TSQLSvrScript {
public:
  using TSQLSvrScript::TSQLSvrScript;
  // Adds one line per constraint to the collected list and returns no text. The "inline " prefix
  // shows whether the caller forced the inline form.
  std::string DescribeConstraint(TConstraint* CItem, const std::string&, const std::string&,
                                 bool ForceInline, bool) override {
    Constraints().Add((ForceInline ? "inline " : "") + CItem->DisplayName());
    return {};
  }
};

TEST(TSQLSvrConstraintLists, HeadersAboveCollectedConstraints) {
  TSqlSvrFixture fx;
  auto table = MakeSqlTable("dbo", "a'b");
  auto unique = std::make_unique<TConstraint>();
  // Only this constraint goes into the general list; the check constraint has a list of its own,
  // which a different method walks.
  unique->ConstraintName = "UQ";
  table->Constraints().Add(std::move(unique));
  auto check = std::make_unique<TConstraint>();
  check->ConstraintName = "CK";
  table->CheckConstraints().Add(std::move(check));

  auto writer = fx.Writer<TNamingWriter>(table.get());
  writer->ShowHints = true;
  writer->ShowPrint = true;
  ASSERT_TRUE(writer->DescribeConstraints());
  // The quote in a'b is doubled because the PRINT text is a literal, and the progress batch comes
  // before the hint.
  EXPECT_EQ(Text(writer->Constraints()),
            "PRINT N'Creating Constraints for dbo.a''b'\r\nGO\r\n-- Constraints\r\nUQ\r\n");
  // The list is started anew by each call: UQ from the call before is gone, and only CK is left.
  ASSERT_TRUE(writer->DescribeCheckConstraints());
  EXPECT_EQ(Text(writer->Constraints()),
            "PRINT N'Creating Check Constraints for dbo.a''b'\r\nGO\r\n-- Check Constraints\r\nCK\r\n");
  // Leaves the writer in its inline state, so the next DescribeConstraints writes no header
  // although hints and progress lines are still on.
  ASSERT_TRUE(writer->DescribeNeededInlineConstraints());
  EXPECT_EQ(Text(writer->Constraints()), "inline UQ\r\n");
  // Inline, the table body carries the constraints and no header.
  ASSERT_TRUE(writer->DescribeConstraints());
  EXPECT_EQ(Text(writer->Constraints()), "UQ\r\n");

  // An index is given where a table is expected, so there is no list of check constraints to walk.
  // The call must return false, collect nothing and raise one alert.
  TSQL2008Index notATable;
  auto wrong = fx.Writer<TNamingWriter>(&notATable);
  TAlertList alerts;
  wrong->SetAlerts(&alerts);
  EXPECT_FALSE(wrong->DescribeCheckConstraints());
  EXPECT_TRUE(wrong->Constraints().Empty());
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->AlertType, TErrorState::esBad);
}

} // namespace
} // namespace orv::test
