// Rebuilds of SQL Server 2005-and-later tables in one pass or two, column changes of these
// levels and the names a table depends on.

#include "sqlsvr_2005_fixture.h"

#include "model/sqlserver/sql_full_text.h"
#include "script/script_manager.h"

namespace orv::test {
namespace {

/// Every DROP TABLE of a rebuild (the copy flag aside) stands in a batch that first tests that
/// the copy before it succeeded.
void ExpectDropsWaitForTheCopy(const std::string& Script) {
  // The walk is line by line and carries one flag, so it shows that a guard was seen earlier in
  // the same batch as a drop.
  TStringList lines;
  AppendLines(lines, Script);
  bool tested = false;
  int drops = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    // An IF governs only statements of its own batch, so a guard seen before GO says nothing about
    // a drop after it.
    if (line == "GO")
      tested = false;
    // The match is anchored to the line start and needs IS NOT NULL. The IS NULL test that
    // switches NOEXEC on therefore does not count as a guard.
    if (line.find("IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NOT NULL") == 0)
      tested = true;
    if (line.find("DROP TABLE") != std::string::npos &&
        line.find("#LarchCopyDone") == std::string::npos) {
      ++drops;
      EXPECT_TRUE(tested) << "unguarded drop at line " << i << " of\n" << Script;
    }
  }
  // A script without any drop would pass the loop unnoticed, so at least one must have been seen.
  EXPECT_GT(drops, 0);
}

// Table is the wanted definition and Target the table it replaces; Items says which column feeds
// which. Rebuild hands all three to a fresh writer, so a test changes them first and then calls
// it.
class TSQLSvr2005Rebuilds : public TSQLSvr2005Base {
protected:
  void SetUp() override {
    // The base set-up must run first, because Table is dereferenced just below and is not made
    // here.
    TSQLSvr2005Base::SetUp();
    Target = MakeTable<TSQL2022Table>("dbo", "T");
    AddColumn(*Table, "Id", "int");
    AddColumn(*Target, "Id", "int");
    // SourceName is the bare name of the new column, quoted by the writer for the insert list.
    // TargetName is already quoted and is what the SELECT on the existing table reads.
    auto item = std::make_unique<TInsertColumn>();
    item->SourceName = "Id";
    item->TargetName = "[Id]";
    item->IsTargetDefined = true;
    Items.push_back(std::move(item));
  }
  // Expected is the answer wanted from DescribeAsReCreate: true for the one-pass rebuild, false
  // for the two-step one. Each call makes its own writer, so one test may call it repeatedly.
  std::string Rebuild(bool Expected = true, int Level = 2022) {
    auto writer = Writer(Table.get(), Level);
    // The writer gets plain pointers; Items keeps ownership and outlives it.
    for (auto& item : Items)
      writer->FInsertColumns.push_back(item.get());
    EXPECT_EQ(writer->DescribeAsReCreate(Target.get()), Expected);
    MemCount = writer->IsMemType();
    return Text(writer->Script());
  }

  std::unique_ptr<TSQL2022Table> Target;
  std::vector<std::unique_ptr<TInsertColumn>> Items;
  // Holds IsMemType of the writer used by the latest Rebuild, which is gone once that call
  // returns.
  int MemCount = 0;
};

TEST_F(TSQLSvr2005Rebuilds, OnePassWritesIndexesUnderTheTableNameAfterTheSwap) {
  AddIndex(*Table, TIndexType::itPrimary, "PK_T", {"Id"})->IsClustered = true;
  const std::string script = Rebuild();
  // The whole text is compared because the order carries the protection: the flag table is created
  // only if the INSERT left @@ERROR at 0, a missing flag turns NOEXEC on, and only then come drop
  // and rename. The key follows last, when the old table no longer holds the name PK_T.
  EXPECT_EQ(script,
            "CREATE TABLE [dbo].[_larch_xxx_T] (\r\n"
            "   [Id] [int] NOT NULL\r\n"
            ") \r\nGO\r\n"
            "IF (@@ERROR = 0)\r\nBEGIN\r\n"
            "INSERT INTO [dbo].[_larch_xxx_T] \r\n"
            "      ([Id])\r\n"
            "SELECT [Id]\r\n"
            "   FROM [dbo].[T]\r\n"
            "IF (@@ERROR = 0)\r\n  CREATE TABLE #LarchCopyDone (Done bit)\r\nEND\r\nGO\r\n"
            "IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NULL\r\n  SET NOEXEC ON\r\nGO\r\n"
            "IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NOT NULL\r\nBEGIN\r\n"
            "  DROP TABLE #LarchCopyDone\r\n  DROP TABLE [dbo].[T]\r\nEND\r\nGO\r\n"
            "IF (@@ERROR = 0)\r\n  exec sp_rename N'[dbo].[_larch_xxx_T]', N'T'\r\nGO\r\n"
            "ALTER TABLE [dbo].[T] ADD CONSTRAINT [PK_T] PRIMARY KEY CLUSTERED ([Id])\r\nGO\r\n");
  ExpectDropsWaitForTheCopy(script);
  ExpectRunnableTSql(script);
  // A second writer over the same tables must give the same text, so describing a rebuild may not
  // alter its input.
  EXPECT_EQ(Rebuild(), script);
}

TEST_F(TSQLSvr2005Rebuilds, FileStreamTableKeepsIndexesInlineUnderTemporaryNames) {
  Table->Columns().As<TSQL2008Column>(0)->IsFilestream = true;
  // The prefix goes inside the brackets and the bracket in the name is doubled, giving
  // [_larch_xxx_P]]K]. The rename back passes the new name as a plain string, N'P]K', where
  // nothing is doubled.
  AddIndex(*Table, TIndexType::itPrimary, "P]K", {"Id"});
  const std::string script = Rebuild();
  EXPECT_NE(script.find("   CONSTRAINT [_larch_xxx_P]]K] PRIMARY KEY NONCLUSTERED ([Id])\r\n)"),
            std::string::npos)
      << script;
  // The temporary key name gets its own name back after the swap.
  EXPECT_GT(script.find("exec sp_rename N'[dbo].[T].[_larch_xxx_P]]K]', N'P]K', N'INDEX'"),
            script.find("exec sp_rename N'[dbo].[_larch_xxx_T]', N'T'"));
  ExpectRunnableTSql(script);
}

TEST_F(TSQLSvr2005Rebuilds, MemoryTargetTakesTheTwoStepPath) {
  // Only the existing table is memory-optimised; that alone is enough to rule out the single pass.
  Target->IsMemoryOpt = true;
  // Cleared first, so that finding it true at the end shows the writer set it.
  Fx.Manager->StopTransaction = false;
  const std::string script = Rebuild(false);
  // Rows out into a plain table, the old table dropped, the new one created, rows back.
  const std::size_t out = script.find("INSERT INTO [dbo].[_larch_xxx_T]");
  const std::size_t dropOld = script.find("DROP TABLE [dbo].[T]");
  const std::size_t create = script.find("CREATE TABLE [dbo].[T] (");
  const std::size_t back = script.find("INSERT INTO [dbo].[T]");
  const std::size_t dropTemp = script.find("   DROP TABLE [dbo].[_larch_xxx_T]");
  // Asserting the last position covers the others too: npos is the largest value, so each
  // EXPECT_LT below fails if its left side was not found.
  ASSERT_NE(dropTemp, std::string::npos) << script;
  EXPECT_LT(out, dropOld);
  EXPECT_LT(dropOld, create);
  EXPECT_LT(create, back);
  EXPECT_LT(back, dropTemp);
  EXPECT_NE(script.find("SELECT [Id]\r\n   FROM [dbo].[_larch_xxx_T]"), std::string::npos);
  ExpectDropsWaitForTheCopy(script);
  ExpectRunnableTSql(script);
  EXPECT_TRUE(Fx.Manager->StopTransaction);
  EXPECT_GE(MemCount, 1);
}

TEST_F(TSQLSvr2005Rebuilds, TwoStepWithIdentityInsideTransactions) {
  Table->Columns().As<TSQL2008Column>(0)->Identity = true;
  Items[0]->HasIdentity = true;
  // This time the new table is the memory-optimised one, and the rebuild still takes two steps.
  Table->IsMemoryOpt = true;
  Table->DuraDesc = "SCHEMA_ONLY";
  // The guards and the identity switches must be there with either setting of XActState.
  for (bool xactState : {true, false}) {
    Fx.Script().UseTransactions = true;
    Fx.Db().XActState = xactState;
    const std::string script = Rebuild(false);
    // Both copies switch identity insert on and off around themselves.
    EXPECT_NE(script.find("SET IDENTITY_INSERT [dbo].[_larch_xxx_T] ON"), std::string::npos);
    // SQL Server lets a session have IDENTITY_INSERT on for one table at a time, so each copy has
    // to switch it off again.
    EXPECT_NE(script.find("SET IDENTITY_INSERT [dbo].[T] OFF"), std::string::npos);
    ExpectDropsWaitForTheCopy(script);
    ExpectRunnableTSql(script);
  }
}

TEST_F(TSQLSvr2005Rebuilds, TwoStepUnderMappedOwnerAndAfterVersioningOff) {
  // A system-versioned table cannot be dropped while versioning is on, hence the extra statement
  // before the drop.
  Target->TemporalType = 2;
  Items[0]->TargetName = "[Old]";
  // The cast belongs to the way out only: rows leave as CAST([Old] AS int), arrive in the
  // temporary column [Id], and return as plain [Id].
  Items[0]->CastValue = "CAST([Old] AS int)";
  const std::string script = Rebuild(false);
  // Versioning goes off only once the rows are out, and the drop waits for the copy.
  EXPECT_LT(script.find("IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NULL\r\n  SET NOEXEC ON"),
            script.find("SET (SYSTEM_VERSIONING = OFF)"));
  // The copy back reads the new columns, not the old names or casts.
  EXPECT_NE(script.find("SELECT [Id]\r\n   FROM [dbo].[_larch_xxx_T]"), std::string::npos);
  EXPECT_NE(script.find("SELECT CAST([Old] AS int)\r\n   FROM [dbo].[T]"), std::string::npos);
  ExpectDropsWaitForTheCopy(script);
  ExpectRunnableTSql(script);
}

TEST_F(TSQLSvr2005Rebuilds, AzureRebuildsInline) {
  // The key is written inside CREATE TABLE while the old table still owns the name PK, so it
  // starts under the prefixed one.
  AddIndex(*Table, TIndexType::itPrimary, "PK", {"Id"});
  Table->ChangesTrack = true;
  auto writer = Writer(Table.get(), 2013);
  for (auto& item : Items)
    writer->FInsertColumns.push_back(item.get());
  ASSERT_TRUE(writer->DescribeAsReCreate(Target.get()));
  const std::string script = Text(writer->Script());
  EXPECT_NE(script.find("   CONSTRAINT [_larch_xxx_PK] PRIMARY KEY NONCLUSTERED ([Id])\r\n) "),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("ENABLE CHANGE_TRACKING"), std::string::npos);
  ExpectDropsWaitForTheCopy(script);
  ExpectRunnableTSql(script);
  // The first generation takes no change tracking.
  auto first = Writer(Table.get(), 2006);
  first->DescribeAsReCreate(Target.get());
  EXPECT_EQ(Text(first->Script()).find("CHANGE_TRACKING"), std::string::npos);
}

TEST_F(TSQLSvr2005Rebuilds, ColumnChanges) {
  TSQL2008Column* column = Table->Columns().As<TSQL2008Column>(0);
  column->ColName = "a]b";
  Fx.Script().AddNotExistCheck = true;
  auto azure = Writer(Table.get(), 2006);
  // Mode 100 adds SPARSE, which this level refuses: the answer is false and the script stays
  // empty, so the same writer can go on with mode 0.
  EXPECT_FALSE(azure->DescribeColumnAlter(column, 100, {}));
  EXPECT_TRUE(azure->Script().Empty());
  ASSERT_TRUE(azure->DescribeColumnAlter(column, 0, {}));
  EXPECT_EQ(Text(azure->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[T]') )\r\n"
            "ALTER TABLE [dbo].[T]\r\n"
            "    ALTER COLUMN [a]]b] [int] NOT NULL\r\nGO\r\n");
  auto rename = Writer(Table.get());
  // Mode 300 renames. The old name is a quoted path, [a]]b], while the new one is a bare string
  // with its apostrophe doubled; no existence check is written although the option is on.
  rename->DescribeColumnAlter(column, 300, "n'ew");
  EXPECT_EQ(Text(rename->Script()),
            "exec sp_rename N'[dbo].[T].[a]]b]', N'n''ew', N'COLUMN'\r\nGO\r\n");
  auto sparse = Writer(Table.get());
  sparse->DescribeColumnAlter(column, 100, {});
  EXPECT_NE(Text(sparse->Script()).find("ALTER TABLE [dbo].[T]\r\n    ALTER COLUMN [a]]b] ADD SPARSE\r\nGO"),
            std::string::npos);
  // A change to a memory-optimised table runs outside a transaction.
  Table->IsMemoryOpt = true;
  Fx.Manager->StopTransaction = false;
  auto memory = Writer(Table.get());
  memory->DescribeColumnDrop(column);
  EXPECT_TRUE(Fx.Manager->StopTransaction);
  EXPECT_EQ(memory->IsMemType(), 1);
  EXPECT_FALSE(memory->DescribeColumnAlter(column, 7, {}));
}

TEST_F(TSQLSvr2005Rebuilds, DependencyListOfA2012Table) {
  auto index = std::make_unique<TSQL2012FullTextIndex>();
  index->Catalog = "Cat";
  index->Stoplist = "Stop";
  index->SetFileGroup("FTFG");
  index->SearchPropertyList = "Props";
  Table->FullTextIndexes().Add(std::move(index));
  // The partition column is listed among the dependencies beside the storage names.
  Table->PartitionCol = "Id";
  Table->SetFileGroupField("PS");
  Table->SetTextFileGroupField("TXT");
  auto writer = Writer<TSQLSvr2012TableScript>(Table.get());
  TStringList depends;
  ASSERT_TRUE(writer->GetDependentItems(depends, false));
  std::vector<std::string> names;
  for (int i = 0; i < depends.Count(); ++i)
    names.push_back(depends[i]);
  // The order is part of the check: the index's catalog leads, the table's own names follow, and
  // the index's stoplist, file group and property list close the list.
  EXPECT_EQ(names, (std::vector<std::string>{"Cat", "Id", "PS", "TXT", "Stop", "FTFG", "Props"}));
}

// What the column writers leave for after the table (a rule binding) is bound to the new table
// under its temporary name before the rows are copied into it.
TEST_F(TSQLSvr2005Rebuilds, ColumnBindingsComeBeforeTheCopy) {
  // SQL Server applies a rule to rows written after the binding and does not check those already
  // present, so a later binding would let copied rows past it.
  Table->Columns().As<TSQL2008Column>(0)->RuleName = "r";
  const std::string script = Rebuild(true, 2022);
  const std::size_t rule = script.find("exec sp_bindrule N'[r]', N'[dbo].[_larch_xxx_T].[Id]'");
  ASSERT_NE(rule, std::string::npos) << script;
  EXPECT_LT(rule, script.find("INSERT INTO"));
  ExpectRunnableTSql(script);
}

} // namespace
} // namespace orv::test
