// Table create, drop and rebuild scripts; a rebuild never drops the only copy of the rows.

#include "sqlsvr_fixture.h"

#include "model/extended_property.h"
#include "model/sqlserver/sql_permission.h"
#include "script/sqlserver/sqlsvr_table_script.h"

#include "model/constraint_col.h"
#include "model/sqlserver/sql_column.h"
#include "model/sqlserver/sql_index.h"
#include "model/sqlserver/sql_view.h"
#include "model/sqlserver/sql_full_text.h"
#include "model/foreign_key.h"
#include "model/map_list.h"
#include "core/alert_list.h"

#include <stdexcept>

namespace orv::test {
namespace {

// Source is the table as it should become and Target the existing table whose rows must survive.
// Both are named dbo.T, as in a rebuild, which builds a copy under a temporary name, fills it from
// the old table and swaps the two.
class TSQLSvrTables : public ::testing::Test {
protected:
  void SetUp() override {
    Source = MakeTable("dbo", "T");
    Target = MakeTable("dbo", "T");
    // Existence checks and transactions are off by default, so the expected texts hold the bare
    // statements. Tests that want either switch it on themselves.
    Fx.Script().AddNotExistCheck = false;
    Fx.Script().UseTransactions = false;
  }
  static std::unique_ptr<TSQL2017Table> MakeTable(const std::string& Owner,
                                                  const std::string& Name) {
    auto table = std::make_unique<TSQL2017Table>();
    table->SetOwner(Owner);
    table->SetName(Name);
    return table;
  }
  // The table takes over the column, and the returned pointer lets a test set further fields while
  // the table still holds it. Identity settings are filled in for each column but show in the
  // script just where Identity is true. A column is NOT NULL unless the test sets Nullable.
  static TSQL2008Column* AddColumn(TSQLTable& Table, const std::string& Name,
                                   const std::string& Type, bool Identity = false) {
    auto column = std::make_unique<TSQL2008Column>();
    column->ColName = Name;
    column->SetDataType(Type);
    column->BaseType = Type;
    column->SetRawSize(4);
    column->Identity = Identity;
    column->IdentitySettings = "(1, 1)";
    column->InTable = &Table;
    TSQL2008Column* raw = column.get();
    Table.Columns().Add(std::move(column));
    return raw;
  }
  // Describes one column of the rebuild's INSERT ... SELECT. TargetName is handed over already
  // quoted, SourceName as it is. A non-empty Cast takes the column's place in the SELECT list.
  // Items owns the entry, so it outlives the writer that gets a bare pointer to it.
  TInsertColumn* Copy(const std::string& Name, bool Identity = false,
                      const std::string& Cast = {}) {
    auto item = std::make_unique<TInsertColumn>();
    item->SourceName = Name;
    item->TargetName = TSqlQuoteIdentForTest(Name);
    item->IsTargetDefined = true;
    item->HasIdentity = Identity;
    item->CastValue = Cast;
    Items.push_back(std::move(item));
    return Items.back().get();
  }
  // Doubles the closing bracket alone, so a]b becomes [a]]b]. A quote is left as it is, because it
  // has a special meaning in string literals and not in brackets.
  static std::string TSqlQuoteIdentForTest(const std::string& Name) {
    std::string out = "[";
    for (char c : Name) {
      out += c;
      if (c == ']')
        out += ']';
    }
    return out + "]";
  }
  std::unique_ptr<TSQLSvrTableScript> Writer(TSQLTable* Table) {
    auto writer = Fx.Writer<TSQLSvrTableScript>(Table);
    writer->ShowHints = false;
    return writer;
  }
  // Runs one rebuild with a new writer and returns its main script, so it can be called repeatedly
  // with the same Items. The transaction setting is written on each call, which means a plain
  // Rebuild() also undoes an earlier Rebuild(true). EXPECT_TRUE is used because gtest's ASSERT
  // macros need a function that returns void.
  std::string Rebuild(bool Transactions = false) {
    Fx.Script().UseTransactions = Transactions;
    auto writer = Writer(Source.get());
    for (auto& item : Items)
      writer->FInsertColumns.push_back(item.get());
    EXPECT_TRUE(writer->DescribeAsReCreate(Target.get()));
    return Text(writer->Script());
  }

  TSqlSvrFixture Fx;
  std::unique_ptr<TSQL2017Table> Source;
  std::unique_ptr<TSQL2017Table> Target;
  std::vector<std::unique_ptr<TInsertColumn>> Items;
};

/// Every DROP TABLE of a rebuild stands in a batch that first tests the copy's flag.
void ExpectEveryDropTestsTheCopy(const std::string& Script) {
  TStringList lines;
  AppendLines(lines, Script);
  bool tested = false;
  int drops = 0;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    // The protection of an IF ends with its batch, so a test made before a GO does not count for a
    // drop after it.
    if (line == "GO")
      tested = false;
    // The line must begin with the IS NOT NULL test. The IS NULL form, which leads to SET NOEXEC
    // ON, does not count as a guard.
    if (line.find("IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NOT NULL") == 0)
      tested = true;
    // The flag is itself a temporary table and is dropped too; that line is left out of the count
    // because it does not touch any rows of the user.
    if (line.find("DROP TABLE") != std::string::npos &&
        line.find("#LarchCopyDone") == std::string::npos) {
      ++drops;
      EXPECT_TRUE(tested) << "unguarded drop at line " << i << " of\n" << Script;
    }
  }
  // Without this a script that contains no drop at all would pass.
  EXPECT_GT(drops, 0);
}

// The oldest servers have no memory-optimised tables: their table writer lets an index change
// of such a table pass with nothing written and the transaction left alone.
TEST_F(TSQLSvrTables, MemoryIndexChangeWritesNothingForTheOldestServers) {
  Source->IsMemoryOpt = true;
  auto index = std::make_unique<TSQL2025Index>();
  index->SetIndexName("IX");
  index->IndexType = TIndexType::itIndex;
  index->InTableView = Source.get();
  auto col = std::make_unique<TConstraintCol>();
  col->ColName = "Id";
  index->Columns().Add(std::move(col));
  // Set to a known value first, so that the last check would notice a writer that asks for the
  // transaction to stop.
  Fx.Manager->StopTransaction = false;
  for (const bool as_alter : {false, true}) {
    auto writer = Writer(Source.get());
    EXPECT_TRUE(writer->DescribeMemIndex(index.get(), as_alter));
    // AllText is read instead of the main script, so that text put in another section would also
    // be found.
    EXPECT_EQ(writer->Sections().AllText(), "");
  }
  EXPECT_FALSE(Fx.Manager->StopTransaction);
}

TEST_F(TSQLSvrTables, CreateScriptWithHostileNames) {
  auto table = MakeTable("a\"b", "a'b");
  AddColumn(*table, "a]b", "int");
  AddColumn(*table, "c", "int")->Nullable = true;
  auto writer = Writer(table.get());
  ASSERT_TRUE(writer->Describe());
  // Inside brackets the double and the single quote stay as they are and just the closing bracket
  // is doubled. The two columns also show both forms of nullability, and the comma after the first
  // but not after the last.
  EXPECT_EQ(Text(writer->Script()),
            "CREATE TABLE [a\"b].[a'b] (\r\n"
            "   [a]]b] [int] NOT NULL,\r\n"
            "   [c] [int] NULL\r\n"
            ")\r\nGO\r\n");
  ExpectRunnableTSql(Text(writer->Script()));

  Fx.Script().AddNotExistCheck = true;
  auto guarded = Writer(table.get());
  guarded->DescribeDrop(table.get());
  // The same name appears in two forms: a'b keeps its single quote in DROP TABLE and gets a
  // doubled one inside the OBJECT_ID literal.
  EXPECT_EQ(Text(guarded->Script()),
            "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[a\"b].[a''b]') )\r\n"
            "DROP TABLE [a\"b].[a'b]\r\nGO\r\n");

  auto select = Writer(table.get());
  select->DescribeColumns(true);
  EXPECT_EQ(Text(select->Script()), "SELECT\r\n   [a]]b],\r\n   [c]\r\nFROM [a\"b].[a'b]\r\n");
  // A table without columns would leave the SELECT list empty, which is not valid, so the writer
  // puts a star there.
  auto empty = MakeTable("dbo", "E");
  auto star = Writer(empty.get());
  star->DescribeColumns(true);
  EXPECT_EQ(Text(star->Script()), "SELECT\r\n*\r\nFROM [dbo].[E]\r\n");
}

TEST_F(TSQLSvrTables, RebuildWithIdentityKeepsTheOriginalUntilTheCopyIsIn) {
  AddColumn(*Source, "Id", "int", true);
  AddColumn(*Source, "a'b", "int");
  // Marking the entry as identity is what puts SET IDENTITY_INSERT ON and OFF around the copy; the
  // server refuses explicit values for an identity column without it.
  Copy("Id", true);
  Copy("a'b", false, "CAST([a'b] AS int)");
  const std::string script = Rebuild();
  // The whole text is compared because the order carries the protection. The INSERT and the
  // creation of #LarchCopyDone share a batch, so the flag exists just when the copy went in
  // without error. A temporary table outlives GO, where a variable would not, so later batches can
  // test it. If it is missing, SET NOEXEC ON stops the rest from being executed; if it is there,
  // the old table is dropped and the new one renamed. The new name is N'T' without brackets,
  // because sp_rename would make them part of the name.
  EXPECT_EQ(script,
            "CREATE TABLE [dbo].[_larch_xxx_T] (\r\n"
            "   [Id] [int] IDENTITY (1, 1) NOT NULL,\r\n"
            "   [a'b] [int] NOT NULL\r\n"
            ")\r\nGO\r\n"
            "SET IDENTITY_INSERT [dbo].[_larch_xxx_T] ON\r\nGO\r\n"
            "IF (@@ERROR = 0)\r\nBEGIN\r\n"
            "INSERT INTO [dbo].[_larch_xxx_T] \r\n"
            "      ([Id], [a'b])\r\n"
            "SELECT [Id], CAST([a'b] AS int)\r\n"
            "   FROM [dbo].[T]\r\n"
            "IF (@@ERROR = 0)\r\n  CREATE TABLE #LarchCopyDone (Done bit)\r\nEND\r\nGO\r\n"
            "SET IDENTITY_INSERT [dbo].[_larch_xxx_T] OFF\r\nGO\r\n"
            "DECLARE @SeedVal bigint\r\n"
            "SELECT @SeedVal = IDENT_CURRENT(N'[dbo].[_larch_xxx_T]')\r\n"
            "IF @SeedVal IS NOT NULL\r\n"
            "   DBCC CHECKIDENT(N'[dbo].[_larch_xxx_T]', RESEED, @SeedVal)\r\nGO\r\n"
            "IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NULL\r\n  SET NOEXEC ON\r\nGO\r\n"
            "IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NOT NULL\r\nBEGIN\r\n"
            "  DROP TABLE #LarchCopyDone\r\n  DROP TABLE [dbo].[T]\r\nEND\r\nGO\r\n"
            "IF (@@ERROR = 0)\r\n  exec sp_rename N'[dbo].[_larch_xxx_T]', N'T'\r\nGO\r\n");
  ExpectRunnableTSql(script);
  ExpectEveryDropTestsTheCopy(script);
  // Byte-identical on a second run.
  EXPECT_EQ(Rebuild(), script);
}

TEST_F(TSQLSvrTables, RebuildPathsAllTestTheCopyBeforeDropping) {
  AddColumn(*Source, "Id", "int");
  Copy("Id");
  const std::string inTransaction = Rebuild(true);
  // Inside a transaction both the copy and the drop also test @@TRANCOUNT. After a rollback the
  // count is 0, and a later batch would otherwise run outside any transaction.
  EXPECT_NE(inTransaction.find("IF (@@TRANCOUNT > 0) AND (@@ERROR = 0)\r\nBEGIN\r\nINSERT"),
            std::string::npos);
  EXPECT_NE(inTransaction.find("IF OBJECT_ID(N'tempdb..#LarchCopyDone') IS NOT NULL AND "
                               "(@@TRANCOUNT > 0)\r\nBEGIN"),
            std::string::npos);
  ExpectEveryDropTestsTheCopy(inTransaction);
  ExpectRunnableTSql(inTransaction);

  // A system-versioned target: versioning off and the history table dropped only after the
  // copy is in.
  auto versioned = std::make_unique<TSQL2017Table>();
  versioned->SetOwner("dbo");
  versioned->SetName("T");
  // The value 2 is the temporal_type that sys.tables reports for a system-versioned table. Such a
  // table cannot be dropped while versioning is on, so the rebuild has more to do before the swap.
  versioned->TemporalType = 2;
  versioned->HistoryTableOwner = "h]s";
  versioned->HistoryTableName = "T'History";
  Target = std::move(versioned);
  // Called without an argument, so this rebuild runs without transactions again, unlike the one
  // above.
  const std::string temporal = Rebuild();
  EXPECT_NE(temporal.find("-- Must remove the archive table first"), std::string::npos);
  EXPECT_NE(temporal.find("   DROP TABLE [h]]s].[T'History] "), std::string::npos);
  ExpectEveryDropTestsTheCopy(temporal);
  ExpectRunnableTSql(temporal);

  // Nothing to copy: the note, and the swap still follows.
  Items.clear();
  // Source still has its column; it is the list of columns to copy that is empty. Target is still
  // the versioned table from the step before.
  const std::string empty = Rebuild();
  EXPECT_NE(empty.find("-- No matching columns found to copy from target"), std::string::npos);
  EXPECT_NE(empty.find("exec sp_rename"), std::string::npos);
  ExpectRunnableTSql(empty);
}

// Owners ignored by the compare: the old table that the swap drops is still named with its
// owner, so that the drop cannot reach a table of the same name in another schema; a column
// that the old table lacks is filled with NULL.
TEST_F(TSQLSvrTables, SwapDropsTheOldTableByItsOwnerWhenOwnersAreIgnored) {
  Fx.Compare().IgnoreOwners = true;
  AddColumn(*Source, "Id", "int");
  AddColumn(*Source, "New", "int");
  Copy("Id");
  Copy("New")->IsTargetDefined = false;
  const std::string script = Rebuild();
  EXPECT_NE(script.find("SELECT [Id], NULL\r\n"), std::string::npos) << script;
  // The indent and the END that follows tie the match to the drop inside the flag's block, so a
  // drop elsewhere in the script would not satisfy it.
  EXPECT_NE(script.find("  DROP TABLE [dbo].[T]\r\nEND"), std::string::npos) << script;
  ExpectEveryDropTestsTheCopy(script);
  ExpectRunnableTSql(script);
}

TEST_F(TSQLSvrTables, TemporaryIndexNamesAreRenamedAfterTheSwap) {
  AddColumn(*Source, "Id", "int");
  auto index = std::make_unique<TSQL2008Index>();
  index->IndexType = TIndexType::itIndex;
  index->SetIndexName("I'x");
  auto col = std::make_unique<TConstraintCol>();
  col->ColName = "Id";
  index->Columns().Add(std::move(col));
  index->InTableView = Source.get();
  Source->Indexes().Add(std::move(index));
  Copy("Id");
  auto writer = Writer(Source.get());
  for (auto& item : Items)
    writer->FInsertColumns.push_back(item.get());
  // The name is registered before the rebuild starts, since the rebuild itself works through the
  // registered names. The table is given by its final name, because the renaming takes place after
  // the swap.
  writer->NewTempConstraint("[dbo].[T]", "I'x", 1);
  ASSERT_TRUE(writer->DescribeAsReCreate(Target.get()));
  const std::string script = Text(writer->Script());
  // The first argument is a quoted path inside a literal, so I'x appears there in brackets and
  // with its quote doubled. The new name has no brackets, for sp_rename takes it literally, and
  // N'INDEX' tells it what kind of object the path means.
  EXPECT_NE(script.find("exec sp_rename N'[dbo].[T].[_larch_xxx_I''x]', N'I''x', N'INDEX'"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("CREATE NONCLUSTERED INDEX [I'x] ON [dbo].[T] ([Id])"),
            std::string::npos);
  // The rebuild has used up the registered name, so nothing is left that a later step could rename
  // again.
  EXPECT_EQ(writer->GetNextTempConstraint(), nullptr);
}

TEST_F(TSQLSvrTables, SpecialDropsOfMemoryAndVersionedTables) {
  Target->IsMemoryOpt = true;
  Fx.Compare().IgnoreOwners = true;
  auto writer = Writer(Target.get());
  // Starts from false, so that the true below must come from the drop. Memory-optimised tables
  // cannot be changed inside a user transaction, which is why their drop asks for the transaction
  // to stop.
  Fx.Manager->StopTransaction = false;
  ASSERT_TRUE(writer->DescribeDrop(Target.get()));
  EXPECT_TRUE(Fx.Manager->StopTransaction);
  EXPECT_EQ(Text(writer->Script()), "IF (@@ERROR = 0)\r\nDROP TABLE [dbo].[T]\r\nGO\r\n");

  // The memory flag is cleared so that the second drop shows the steps for versioning alone. The
  // new writer starts with an empty script.
  Target->IsMemoryOpt = false;
  Target->TemporalType = 2;
  auto versioned = Writer(Target.get());
  versioned->DescribeDrop(Target.get());
  // Owners ignored: the versioning switch and its test name the table alike, without owner;
  // the drop carries the owner.
  EXPECT_EQ(Text(versioned->Script()),
            "IF EXISTS ( SELECT TOP 1 1 FROM [sys].[tables]\r\n"
            "            WHERE [name] = N'T' AND\r\n"
            "                 temporal_type = 2 )\r\n"
            "   ALTER TABLE [T] SET (SYSTEM_VERSIONING = OFF)\r\nGO\r\n"
            "IF (@@ERROR = 0)\r\nDROP TABLE [dbo].[T]\r\nGO\r\n");
  ExpectRunnableTSql(Text(versioned->Script()));
}

TEST_F(TSQLSvrTables, ItemsThatTravelWithTheTableOutsideScripts) {
  AddColumn(*Source, "Id", "int");
  auto property = std::make_unique<TExtendedProperty>();
  property->PropName = "MS_Description";
  property->PropValue = TVariant(std::string("it's"));
  property->ParentOwner = "dbo";
  property->OwnerType = "TABLE";
  property->OwnerName = "T";
  Source->Properties().Add(std::move(property));
  auto permission = std::make_unique<TSQLPermission>();
  permission->User = "u";
  permission->ActionName = "SELECT";
  // This value comes out as GRANT in the script expected below.
  permission->ProtectType = 205;
  Source->Permissions().Add(std::move(permission));
  auto writer = Writer(Source.get());
  // Display mode makes the create script carry the extended properties and permissions of the
  // table along with it.
  writer->GenScriptMode = TGenScriptMode::gsmDisplay;
  ASSERT_TRUE(writer->Describe());
  const std::string text = Text(writer->Script());
  // The quote in the value is doubled, so it's becomes N'it''s'. Both positions are first checked
  // against npos, so that the comparison of their order below says something about text that is
  // really there.
  const std::size_t prop = text.find("exec sp_addextendedproperty N'MS_Description', N'it''s', "
                                     "N'Schema', N'dbo', 'TABLE', N'T'\r\nGO\r\n");
  const std::size_t grant = text.find("GRANT SELECT ON [T] TO [u]\r\nGO\r\n");
  EXPECT_NE(prop, std::string::npos) << text;
  EXPECT_NE(grant, std::string::npos) << text;
  EXPECT_LT(prop, grant) << "properties before permissions";

  // This writer stays in the fixture's own mode and permissions are ignored as well, so no GRANT
  // may appear.
  Fx.Compare().IgnorePermissions = true;
  auto scripting = Writer(Source.get());
  ASSERT_TRUE(scripting->Describe());
  EXPECT_EQ(Text(scripting->Script()).find("GRANT"), std::string::npos);
}

TEST_F(TSQLSvrTables, VersioningOffAndOnAroundAChange) {
  Target->SetOwner("a'b");
  Target->SetName("T]1");
  Target->TemporalType = 2;
  auto pk = std::make_unique<TSQL2008Index>();
  pk->IndexType = TIndexType::itPrimary;
  pk->SetIndexName("PK");
  pk->InTableView = Target.get();
  Target->Indexes().Add(std::move(pk));
  auto writer = Writer(Target.get());
  writer->DescribeStopVersioning(Target.get(), nullptr, true);
  ASSERT_TRUE(writer->DescribeStartVersioning(Target.get()));
  // The existence test compares values, so T]1 keeps its single bracket and a'b gets a doubled
  // quote. The ALTER TABLE uses identifiers, where it is the other way round. The primary key is
  // dropped after versioning is switched off, because the server refuses that drop while it is on.
  EXPECT_EQ(Text(writer->Script()),
            "IF EXISTS ( SELECT TOP 1 1 FROM [sys].[tables]\r\n"
            "            WHERE [name] = N'T]1' AND SCHEMA_NAME(schema_id) = N'a''b' AND\r\n"
            "                 temporal_type = 2 )\r\n"
            "   ALTER TABLE [a'b].[T]]1] SET (SYSTEM_VERSIONING = OFF)\r\nGO\r\n"
            "ALTER TABLE [a'b].[T]]1] DROP CONSTRAINT [PK]\r\nGO\r\n"
            "ALTER TABLE [a'b].[T]]1] SET (SYSTEM_VERSIONING = ON)\r\nGO\r\n");
  ExpectRunnableTSql(Text(writer->Script()));

  // Memory-optimised without versioning: only the transaction stop, and the key kept.
  Target->TemporalType = 0;
  Target->IsMemoryOpt = true;
  // Reset so that the stop can be traced to this call. With TemporalType 0 there is no versioning
  // to switch off, and the script stays empty although the table still has its key.
  Fx.Manager->StopTransaction = false;
  auto memory = Writer(Target.get());
  memory->DescribeStopVersioning(Target.get(), nullptr, true);
  EXPECT_TRUE(memory->Script().Empty());
  EXPECT_TRUE(Fx.Manager->StopTransaction);
  EXPECT_EQ(memory->IsMemType(), 1);
  // False means that nothing was written: a table that is not versioned has nothing to switch back
  // on.
  EXPECT_FALSE(memory->DescribeStartVersioning(Target.get()));

  // A table of the 2000 model goes through the same call and leaves the script empty.
  TSQL2000Table old;
  auto older = Writer(&old);
  older->DescribeStopVersioning(&old, nullptr, true);
  EXPECT_TRUE(older->Script().Empty());
}

// What a table needs first: its schema (not dbo), its columns' types, defaults and rules,
// the tables its keys reference (unless keys are ignored), and its full-text catalog.
TEST_F(TSQLSvrTables, DependentItemsOfATable) {
  auto table = MakeTable("sales", "Orders");
  TSQL2008Column* id = AddColumn(*table, "Id", "int");
  id->RuleName = "r_id";
  id->RuleOwner = "dbo";
  auto referenced = MakeTable("dbo", "Customers");
  auto key = std::make_unique<TForeignKey>();
  key->KeyName = "FK";
  key->RefTable = referenced.get();
  table->ForeignKeys().Add(std::move(key));
  auto fti = std::make_unique<TSQLFullTextIndex>();
  fti->Catalog = "Cat";
  table->FullTextIndexes().Add(std::move(fti));
  auto writer = Writer(table.get());
  TStringList depends;
  ASSERT_TRUE(writer->GetDependentItems(depends, false));
  // The order is part of the expectation: schema, then what the columns need, then referenced
  // tables, then the catalog. The names are plain text without brackets, and the built-in type int
  // adds no entry.
  EXPECT_EQ(depends.ToVector(),
            (std::vector<std::string>{"sales", "dbo.r_id", "dbo.Customers", "Cat"}));
  TStringList without_keys;
  // The second argument leaves out the tables behind the foreign keys and nothing else, so
  // dbo.Customers is the one entry that goes.
  ASSERT_TRUE(writer->GetDependentItems(without_keys, true));
  EXPECT_EQ(without_keys.ToVector(), (std::vector<std::string>{"sales", "dbo.r_id", "Cat"}));
}

// Versioning back on names its history table when it has one, after its progress line.
TEST_F(TSQLSvrTables, VersioningOnNamesTheHistoryTable) {
  Target->TemporalType = 2;
  Target->HistoryTableOwner = "h]s";
  Target->HistoryTableName = "T'History";
  auto writer = Writer(Target.get());
  writer->ShowPrint = true;
  ASSERT_TRUE(writer->DescribeStartVersioning(Target.get()));
  // The history table is written as an identifier, so h]s becomes [h]]s] and the quote in
  // T'History stays single. The progress line has a batch of its own and names the table without
  // brackets.
  EXPECT_EQ(Text(writer->Script()),
            "PRINT N'Changing Versioning on dbo.T to ON'\r\nGO\r\n"
            "ALTER TABLE [dbo].[T] SET (SYSTEM_VERSIONING = ON (HISTORY_TABLE = "
            "[h]]s].[T'History]))\r\nGO\r\n");
  ExpectRunnableTSql(Text(writer->Script()));
}

// The indexes of a table or view but its primary key, each in its own batch, with the hint
// over them and each index's extended property after its index.
TEST_F(TSQLSvrTables, IndexesWithoutThePrimaryKeyOfTablesAndViews) {
  // The list and its holder are passed separately so that the same helper serves a table and a
  // view. Just the primary key is made clustered, which is why the other indexes are expected as
  // NONCLUSTERED.
  const auto add_index = [](TBaseList& Indexes, TBaseObject& Holder, TIndexType Type,
                            const char* Name) {
    auto index = std::make_unique<TSQL2008Index>();
    index->IndexType = Type;
    index->IsClustered = Type == TIndexType::itPrimary;
    index->SetIndexName(Name);
    index->InTableView = &Holder;
    auto column = std::make_unique<TConstraintCol>();
    column->ColName = "Id";
    index->Columns().Add(std::move(column));
    Indexes.Add(std::move(index));
  };
  // The property names its index through OwnerName, and it is kept in the list of the table or
  // view rather than with the index itself.
  const auto describe = [](TBaseList& Properties, const char* Index) {
    auto property = std::make_unique<TExtendedProperty>();
    property->PropName = "MS_Description";
    property->PropValue = TVariant(std::string("lookup"));
    property->ParentOwner = "dbo";
    property->OwnerType = "INDEX";
    property->OwnerName = Index;
    Properties.Add(std::move(property));
  };
  add_index(Source->Indexes(), *Source, TIndexType::itPrimary, "PK_T");
  add_index(Source->Indexes(), *Source, TIndexType::itIndex, "IX_T");
  describe(Source->Properties(), "IX_T");
  auto view = std::make_unique<TSQL2012View>();
  view->SetOwner("dbo");
  view->SetName("V");
  add_index(view->Indexes(), *view, TIndexType::itIndex, "IX_V");
  describe(view->Properties(), "IX_V");

  // The casts give the two pointers a common type, which the braced list needs. The same steps
  // then run for both holders, and the trace names the one that failed.
  for (TBaseObject* holder : {static_cast<TBaseObject*>(Source.get()),
                              static_cast<TBaseObject*>(view.get())}) {
    SCOPED_TRACE(holder->DisplayName());
    auto writer = Fx.Writer<TSQLSvrTableScript>(holder);
    writer->ShowHints = true;
    // Without extended properties switched on, the check below for sp_addextendedproperty would
    // have nothing to find.
    writer->FShowExtended = true;
    ASSERT_TRUE(writer->DescribeIndexesWithoutPK());
    const std::string text = Text(writer->Indexes());
    const std::string index = holder == Source.get() ? "IX_T" : "IX_V";
    // Position 0 means that the hint comes first and the expected index follows at once, so a
    // primary key written in front of it would be noticed. The text is read from the Indexes
    // section, not from the main script.
    EXPECT_EQ(text.find("-- Indexes\r\nCREATE NONCLUSTERED INDEX [" + index + "] ON [dbo].[" +
                        holder->GetName() + "] ([Id])\r\nGO\r\n"),
              0u)
        << text;
    EXPECT_EQ(text.find("PK_T"), std::string::npos);
    EXPECT_NE(text.find("sp_addextendedproperty"), std::string::npos) << text;
    EXPECT_LT(text.find("CREATE NONCLUSTERED INDEX"), text.find("sp_addextendedproperty"));
    ExpectRunnableTSql(text);
  }
}

// The statement heads by style: creates test "not exists", the others "exists"; the rebuild's
// head under a temporary name is never guarded.
TEST_F(TSQLSvrTables, StatementHeadsByStyle) {
  Fx.Script().AddNotExistCheck = true;
  const std::string notExists =
      "IF NOT EXISTS  ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[T]') )\r\n";
  const std::string exists =
      "IF EXISTS ( SELECT 1 FROM sys.objects WHERE object_id = OBJECT_ID('[dbo].[T]') )\r\n";
  struct TCase {
    int Style;
    bool Guard;
    std::string Head;
  };
  // Styles 0 and 4 both create and differ in the opening bracket after the name. Style 3 is the
  // test alone: with a guard it is the EXISTS line without its closing line break, hence the two
  // characters cut off, and without a guard it is empty. Style 5 has no test even though Guard is
  // true.
  const TCase cases[] = {
      {0, true, notExists + "CREATE TABLE [dbo].[T] ("},
      {1, true, exists + "ALTER TABLE [dbo].[T]"},
      {2, true, exists + "DROP TABLE [dbo].[T]"},
      {4, true, notExists + "CREATE TABLE [dbo].[T]"},
      {5, true, "CREATE TABLE [dbo].[T] ("},
      {3, true, exists.substr(0, exists.size() - 2)},
      {0, false, "CREATE TABLE [dbo].[T] ("},
      {1, false, "ALTER TABLE [dbo].[T]"},
      {3, false, ""},
  };
  // One writer serves all rows, since DescribeName returns its text and each row compares just
  // that.
  auto writer = Writer(Source.get());
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Style) + (c.Guard ? " guarded" : ""));
    EXPECT_EQ(writer->DescribeName(c.Style, c.Guard), c.Head);
  }
}

// The create script of a synchronisation script leaves the keys, checks and foreign keys to
// their own requests; a display of the table writes them with it. Anything but a table is
// left out with an alert and an empty script.
TEST_F(TSQLSvrTables, CreateInScriptsLeavesKeysToTheirOwnRequests) {
  AddColumn(*Source, "Id", "int");
  auto referenced = MakeTable("dbo", "R");
  auto key = std::make_unique<TForeignKey>();
  key->KeyName = "FK_T_R";
  // Both ends of the key are set, because the display has to name the table being altered as well
  // as the one referenced.
  key->FKTable = Source.get();
  key->RefTable = referenced.get();
  auto from = std::make_unique<TConstraintCol>();
  from->ColName = "Id";
  key->Columns().Add(std::move(from));
  auto to = std::make_unique<TConstraintCol>();
  to->ColName = "Id";
  key->References().Add(std::move(to));
  Source->ForeignKeys().Add(std::move(key));
  auto scripting = Writer(Source.get());
  ASSERT_TRUE(scripting->Describe());
  EXPECT_EQ(Text(scripting->Script()).find("FOREIGN KEY"), std::string::npos);
  auto display = Writer(Source.get());
  // The mode is the one difference from the writer above, so it alone decides whether the foreign
  // key is written with the table.
  display->GenScriptMode = TGenScriptMode::gsmDisplay;
  ASSERT_TRUE(display->Describe());
  EXPECT_NE(Text(display->Script()).find("ALTER TABLE [dbo].[T] ADD CONSTRAINT [FK_T_R] FOREIGN "
                                         "KEY ([Id]) REFERENCES [dbo].[R] ([Id])"),
            std::string::npos)
      << Text(display->Script());
  ExpectRunnableTSql(Text(display->Script()));

  TAlertList alerts;
  TSQL2012View view;
  view.SetOwner("dbo");
  view.SetName("V");
  auto wrong = Fx.Writer<TSQLSvrTableScript>(&view);
  wrong->SetAlerts(&alerts);
  EXPECT_FALSE(wrong->Describe());
  EXPECT_FALSE(wrong->DescribeAsReCreate(Target.get()));
  EXPECT_TRUE(wrong->Script().Empty());
  // At least one alert is asked for rather than an exact count, since two calls were refused. It
  // is an ASSERT because the next line reads the first entry.
  ASSERT_GE(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->ObjectName, "dbo.V");

  // Without SQL Server table options a create stops with the invariant's text.
  TOptions plain;
  // Options of the Oracle kind stand in place of the SQL Server ones. They are declared before the
  // writer that points to them and so are destroyed after it.
  plain.SetOptionsType(TOptionsType::otOraComp);
  auto unset = Writer(Source.get());
  unset->SetOptions(&plain);
  // Reaching ADD_FAILURE means that no exception came. The message is compared in full, so a
  // logic_error raised for another reason would not pass.
  try {
    unset->Describe();
    ADD_FAILURE() << "no stop";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "You must have assigned SQLSvr table options to describe a Table");
  }
}

// A rebuild says what it builds, moves the bindings its columns left in the post section in
// front of the copy, reads a memory-optimised old table WITH (SNAPSHOT), leaves generated
// period columns out of the copy and does not reseed on Azure SQL.
TEST_F(TSQLSvrTables, RebuildDetails) {
  AddColumn(*Source, "Id", "int", true);
  AddColumn(*Source, "ValidFrom", "datetime2");
  TSQL2008Column* bound = AddColumn(*Source, "Qty", "int");
  // The rule gives the column a binding, which is a separate sp_bindrule call and cannot be part
  // of the CREATE TABLE.
  bound->RuleName = "r";
  Copy("Id", true);
  // Marked as a period column, whose values the server generates itself, so it must be missing
  // from both the INSERT and the SELECT list.
  Copy("ValidFrom")->IsTemporalType = true;
  // The same rebuild is run for two levels with a new writer each time, so that the scripts differ
  // by the level alone. The check that the post section is empty belongs here, because the
  // bindings must have been moved and not copied.
  const auto rebuild = [&](int Level) {
    auto writer = Writer(Source.get());
    writer->ShowPrint = true;
    writer->TargetIsMem = true;
    writer->GenScriptAs = Level;
    for (auto& item : Items)
      writer->FInsertColumns.push_back(item.get());
    EXPECT_TRUE(writer->DescribeAsReCreate(Target.get()));
    EXPECT_TRUE(writer->PostScript().Empty());
    return Text(writer->Script());
  };
  const std::string script = rebuild(2019);
  EXPECT_EQ(script.find("PRINT N'Generate _larch_xxx_T to Recreate [dbo].[T]'\r\nGO\r\n"), 0u)
      << script;
  const std::size_t bind = script.find("exec sp_bindrule N'[r]'");
  EXPECT_NE(bind, std::string::npos) << script;
  EXPECT_LT(bind, script.find("INSERT INTO"));
  // Both column lists are matched together with the FROM line, which shows that [Id] is the one
  // column copied and that the hint belongs to the old table.
  EXPECT_NE(script.find("      ([Id])\r\nSELECT [Id]\r\n   FROM [dbo].[T] WITH (SNAPSHOT)\r\n"),
            std::string::npos)
      << script;
  EXPECT_NE(script.find("SET IDENTITY_INSERT [dbo].[_larch_xxx_T] OFF"), std::string::npos);
  EXPECT_NE(script.find("CHECKIDENT"), std::string::npos);
  ExpectRunnableTSql(script);
  const std::string azure = rebuild(2013);
  EXPECT_NE(azure.find("SET IDENTITY_INSERT [dbo].[_larch_xxx_T] OFF"), std::string::npos);
  // The identity insert is still switched off at this level, as the line above checks; it is just
  // the reseed that is left out.
  EXPECT_EQ(azure.find("CHECKIDENT"), std::string::npos) << "no reseed on Azure SQL";
  ExpectRunnableTSql(azure);
}

// With a name map the existence test looks for the table under the mapped owner that the ALTER
// TABLE names, so the switch is never skipped for a table that exists only under that name.
TEST_F(TSQLSvrTables, VersioningOffTestsTheMappedOwnerItAlters) {
  TMapList map;
  map.SetActive(true);
  TMapItem* item = map.Add();
  // Maps the owner dbo to m'1, a name with a quote, so the result shows both that the map was used
  // and that the mapped name was escaped.
  item->SetSourceName("dbo");
  item->SetTargetName("m'1");
  Target->TemporalType = 2;
  // The writer is built directly here so that the map can be passed to it, and therefore mode,
  // level and options have to be set by hand before the call.
  TSQLSvrTableScript writer(Fx.Source.get(), Fx.Target.get(), Target.get(), &map,
                            Fx.Manager.get());
  writer.GenScriptMode = TGenScriptMode::gsmScripter;
  writer.GenScriptAs = 2019;
  writer.SetOptions(&Fx.Options);
  writer.ShowHints = false;
  writer.DescribeStopVersioning(Target.get(), nullptr, false);
  // The mapped owner appears in two forms, as the value N'm''1' in the test and as the identifier
  // [m'1] in the ALTER TABLE. The table name itself has no mapping and stays T.
  EXPECT_EQ(Text(writer.Script()),
            "IF EXISTS ( SELECT TOP 1 1 FROM [sys].[tables]\r\n"
            "            WHERE [name] = N'T' AND SCHEMA_NAME(schema_id) = N'm''1' AND\r\n"
            "                 temporal_type = 2 )\r\n"
            "   ALTER TABLE [m'1].[T] SET (SYSTEM_VERSIONING = OFF)\r\nGO\r\n");
  ExpectRunnableTSql(Text(writer.Script()));
}

} // namespace
} // namespace orv::test
